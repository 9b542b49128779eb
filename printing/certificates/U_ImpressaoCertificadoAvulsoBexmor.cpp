/*
 * Prints the product rows through ListaBloco, then the memo as one run of text cut into lines of
 * 150 characters, and fills the rest of the body with asterisks before the closing totals. The
 * observation loop moves lista.L itself, so rows, text and filler share one line counter.
 */
#include "framework/routines/SqlTexto.h"
#include "platform/rtl/Text.h"
#include "printing/certificates/Certificados.h"
#include "printing/certificates/ListaBloco.h"

namespace printing {

void ImpressaoCertificadoAvulsoBexmor(JanelaCertificado* F_Rel_Nota_Avulsa_Certificado_Inspecao)
{
    TF_Rel_Nota_Avulsa_Certificado_Inspecao& w = **F_Rel_Nota_Avulsa_Certificado_Inspecao;
    const int S = 15, C = -5, N = 22, largura = 150;
    ListaBloco lista(w, {S, C, N, 12, 98, 118, 135, 125}, [&w] { w.ImprimeTotaisCertificadoSanitarioBexmor(); });
    lista.produtos();

    std::string texto = rtl::trim(U_KALDO::TextoEmLinhaUnica(rtl::trim(w.Memo1->text())));
    if (!texto.empty()) texto = "OBS: " + texto;
    const print::FontSet comp17{print::comp17};
    int& L = lista.L;
    while (!texto.empty()) {
        if (L - S == N) {
            // Observations only: a new sheet without "CONTINUA...".
            w.ImprimeTotaisGuiaTransitoBexmor();
            L = S;
            w.RDprint1.Novapagina();
        }
        // A text of 200 characters gives one full line, then 50 characters followed by 100
        // asterisks.
        w.RDprint1.ImpF(L, C + 12, rtl::padRight(rtl::copy(texto, 1, largura), largura, U'*'), comp17);
        texto = rtl::copy(texto, largura + 1, rtl::length(texto));
        ++L;
    }
    for (; L - S < N; ++L) w.RDprint1.ImpF(L, C + 12, rtl::stringOfChar(U'*', largura), comp17);
    w.ImprimeTotaisCertificadoSanitarioBexmor();
}

} // namespace printing
