#include "printing/certificates/ListaBloco.h"

#include "framework/routines/Texto.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"

namespace printing {

void ListaBloco::quebra()
{
    bloco_();
    L = g_.S;
    w_.RDprint1.ImpF(ultima_, g_.C + g_.continua, "CONTINUA...", {print::comp17});
    w_.RDprint1.Novapagina();
    quantidade_ = peso_ = 0;
}

void ListaBloco::produtos()
{
    data::Query& q = *w_.Q_Relatorio;
    q.first();
    std::string consignatario = q.fieldByName("CONSIGNATARIO").asString();
    std::string destino = q.fieldByName("DESTINO").asString();
    L = g_.S;
    ultima_ = g_.S;
    quantidade_ = peso_ = 0;
    const print::FontSet comp17{print::comp17};
    while (!q.eof()) {
        if (L - g_.S == g_.N) quebra();
        double peso = q.fieldByName("PESO").asFloat(), quantidade = q.fieldByName("QUANTIDADE").asFloat();
        w_.RDprint1.ImpF(L, g_.C + g_.descricao, q.fieldByName("DESCRICAO").asString(), comp17);
        w_.RDprint1.ImpF(L, g_.C + g_.peso, Rotinas::PadLeftSpaces(rtl::formatFloat(",0.000", peso), 15), comp17);
        w_.RDprint1.ImpF(L, g_.C + g_.quantidade,
                         Rotinas::PadLeftSpaces(rtl::formatFloat(",0.00", quantidade), 10), comp17);
        w_.RDprint1.ImpF(L, g_.C + g_.natureza, q.fieldByName("NATUREZA_VOLUME").asString(), comp17);
        quantidade_ += quantidade;
        peso_ += peso;
        q.next();
        ultima_ = L;
        ++L;
        w_.Consignatario_Ini = consignatario;
        w_.Destino_Ini = destino;
        w_.Total_Quantidade = quantidade_;
        w_.Total_Peso = peso_;
        w_.VerificaDiversos();
    }
}

} // namespace printing
