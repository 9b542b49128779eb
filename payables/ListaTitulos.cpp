#include "payables/ListaTitulos.h"

#include "framework/routines/SqlTexto.h"
#include "payables/Regras.h"
#include "platform/data/Field.h"

namespace pagar {

const std::vector<std::string>& CriteriosSituacao() {
    static const std::vector<std::string> linhas = {
        "   /*CRITERIO-A(R) AND T.DATA_BAIXA IS NULL CRITERIO-A(R)*/",
        "   /*CRITERIO-B(R) AND T.DATA_VENCIMENTO >= ::HOJE CRITERIO-B(R)*/",
        "   /*CRITERIO-C(R) AND T.DATA_VENCIMENTO < ::HOJE CRITERIO-C(R)*/",
        "   /*CRITERIO-D(R) AND T.DATA_BAIXA > TO_DATE('01/01/1500', 'DD/MM/YYYY') CRITERIO-D(R)*/",
        "   /*CRITERIO-F(R) AND (T.DATA_VENCIMENTO >= ::HOJE OR T.DATA_BAIXA > TO_DATE('01/01/1500', 'DD/MM/YYYY')) "
        "CRITERIO-F(R)*/",
        "   /*CRITERIO-U(R) AND T.USUARIO_CRIACAO = ::USUARIO CRITERIO-U(R)*/",
        "   /*CRITERIO-E(R) AND T.CODIGO_EMPRESA = ::EMPRESA CRITERIO-E(R)*/",
    };
    return linhas;
}

void AtivaSituacao(data::Query& q) {
    auto texto = [&](const char* p) {
        const data::Value v = q.paramByName(p).value();
        return v.isNull() ? std::string() : data::valueAsString(v);
    };
    auto blocos = BlocosSituacao(texto("ABERTO"), texto("LIQUIDADO"), texto("VENCIDO"));
    if (!blocos.empty()) U_KALDO::AtivaBlocoSQL(q, blocos, true);
}

} // namespace pagar
