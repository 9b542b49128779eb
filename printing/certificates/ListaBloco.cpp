/*
 * Fills a sheet's body with product rows and then memo text, using L as the next free line,
 * counted from g_.S. When g_.N lines are used, the sheet break prints the caller's block and
 * starts a new sheet. The last sheet is left open, so the caller must print its block after the
 * last call.
 */
#include "printing/certificates/ListaBloco.h"

#include "framework/routines/Texto.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"

namespace printing {

// The block runs before the sums are cleared because it may read them, and the mark is printed on
// the last product row's line before the new page starts.
void ListaBloco::quebra()
{
    bloco_();
    L = g_.S;
    w_.RDprint1.ImpF(ultima_, g_.C + g_.continua, "CONTINUA...", {print::comp17});
    w_.RDprint1.Novapagina();
    quantidade = peso = 0;
}

void ListaBloco::produtos()
{
    data::Query& q = *w_.Q_Relatorio;
    q.first();
    std::string consignatario = q.fieldByName("CONSIGNATARIO").asString();
    std::string destino = q.fieldByName("DESTINO").asString();
    L = g_.S;
    ultima_ = g_.S;
    quantidade = peso = 0;
    const print::FontSet comp17{print::comp17};
    while (!q.eof()) {
        // Tested before a row is printed, so a list that exactly fills the sheet causes no break:
        // with S 14 and N 10, the eleventh row finds L at 24.
        if (L - g_.S == g_.N) quebra();
        double p = q.fieldByName("PESO").asFloat(), qt = q.fieldByName("QUANTIDADE").asFloat();
        w_.RDprint1.ImpF(L, g_.C + g_.descricao, q.fieldByName("DESCRICAO").asString(), comp17);
        w_.RDprint1.ImpF(L, g_.C + g_.peso, Rotinas::PadLeftSpaces(rtl::formatFloat(",0.000", p), 15), comp17);
        w_.RDprint1.ImpF(L, g_.C + g_.quantidade, Rotinas::PadLeftSpaces(rtl::formatFloat(",0.00", qt), 10), comp17);
        w_.RDprint1.ImpF(L, g_.C + g_.natureza, q.fieldByName("NATUREZA_VOLUME").asString(), comp17);
        quantidade += qt;
        peso += p;
        q.next();
        ultima_ = L;
        ++L;
        if (escreveJanela) {
            w_.Consignatario_Ini = consignatario;
            w_.Destino_Ini = destino;
            w_.Total_Quantidade = quantidade;
            w_.Total_Peso = peso;
        }
        w_.VerificaDiversos();
    }
}

void ListaBloco::observacoes(int asteriscos, int coluna)
{
    if (w_.Memo1->lineCount() >= 1 || L - g_.S < g_.N) {
        if (L - g_.S == g_.N) quebra();
        // After a break L is back at the first body line, and no asterisks are printed there.
        if (L != g_.S) {
            w_.RDprint1.ImpF(L, coluna, rtl::stringOfChar(U'*', asteriscos), {print::normal});
            ++L;
        }
    }
    std::string texto = w_.Memo1->text();
    int tamanho = rtl::length(rtl::trim(texto));
    for (int inicio : {1, 127, 253}) {
        if (tamanho < inicio) break;
        if (L - g_.S == g_.N) quebra();
        w_.RDprint1.ImpF(L, coluna, w_.RemoveChar(rtl::trim(rtl::copy(texto, inicio, 126))), {print::comp17});
        ++L;
    }
}

} // namespace printing
