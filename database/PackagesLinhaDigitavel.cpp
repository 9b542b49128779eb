// The typeable line of the boletos written onto the NF-e of a billed load list, for the DANFE.
#include "database/Rotina.h"
#include "database/StandIn.h"

namespace standin {

namespace {
using data::ParamDir;
using data::Value;
using sqlite::RoutineCall;

// The column holds 100 characters: the lines of the invoice's titles in due order, as many
// whole lines as fit, separated by " / ".
std::string juntaLinhas(const data::ResultSet& r) {
    std::string s;
    for (const auto& l : r.rows) {
        std::string linha = apoio::texto(l[0]);
        if (linha.empty()) continue;
        std::string junto = s.empty() ? linha : s + " / " + linha;
        if (junto.size() > 100) break;
        s = junto;
    }
    return s;
}
} // namespace

void installPackagesLinhaDigitavel(sqlite::Session& s) {
    s.addRoutine(routine(
        "KALDO_NFE.PKG_NOTA_FISCAL.ATUALIZA_LINHA_DIGITAVEL",
        {{"P_SEQUENCIAL_ROMANEIO", ParamDir::In}, {"P_CODIGO_EMPRESA", ParamDir::In}}, false, [](RoutineCall& c) {
            auto notas = select(c,
                                "SELECT NS.SEQUENCIAL_NOTA_SAIDA, NS.ID_NOTA_FISCAL FROM KALDO_MAT.NOTA_SAIDA NS "
                                "JOIN KALDO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = NS.SEQUENCIAL_ROMANEIO "
                                "WHERE NVL(R.SEQUENCIAL_ROMANEIO_MESTRE, R.SEQUENCIAL_ROMANEIO) = :r "
                                "AND NS.CODIGO_EMPRESA = :e AND NS.ID_NOTA_FISCAL IS NOT NULL",
                                params({{"r", c.arg(0)}, {"e", c.arg(1)}}));
            for (const auto& n : notas.rows) {
                auto linhas = select(c,
                                     "SELECT T.LINHA_DIGITAVEL_BOLETO FROM KALDO_FIN.TITULO_RECEBER T "
                                     "JOIN KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER RT "
                                     "ON RT.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER "
                                     "WHERE RT.SEQUENCIAL_NOTA_SAIDA = :n AND T.LINHA_DIGITAVEL_BOLETO IS NOT NULL "
                                     "ORDER BY T.DATA_VENCIMENTO, T.SEQUENCIAL_TITULO_RECEBER",
                                     params({{"n", n[0]}}));
                std::string l = juntaLinhas(linhas);
                if (l.empty()) continue;   // an invoice without boletos keeps what it had
                data::Params p = params({{"id", n[1]}, {"l", Value(l)}});
                c.session.execute("UPDATE KALDO_NFE.NOTA_FISCAL SET LINHA_DIGITAVEL = :l WHERE ID_NOTA_FISCAL = :id", p);
            }
            return Value();
        }));
}

} // namespace standin
