#include "framework/routines/Sessao.h"
#include "platform/rtl/Text.h"
#include "printing/certificates/Certificados.h"
#include "printing/certificates/ListaBloco.h"

namespace printing {

void Impressao_Certificado_Avulso_Wendal(JanelaCertificado* F_Rel_Nota_Avulsa_Certificado_Inspecao)
{
    TF_Rel_Nota_Avulsa_Certificado_Inspecao& w = **F_Rel_Nota_Avulsa_Certificado_Inspecao;
    data::Value metodo = U_KALDO::ConfigValue("calculo_faturamento");
    bool metodoC = !metodo.isNull() && metodo.string() == "METODO_C";
    const int S = metodoC ? 13 : 12, C = metodoC ? -10 : 0, N = 10;
    ListaBloco lista(w, {S, C, N, 15, 76, 97, 113, 125}, [&w] { w.ImprimeTotaisCertificadoSanitario(); });
    lista.produtos();

    int& L = lista.L;
    if (w.Memo1->lineCount() >= 1 || L - S < N) {
        if (L - S == N) lista.quebra();
        if (L != S) {
            w.RDprint1.ImpF(L, C + 15, rtl::stringOfChar(U'*', 70), {print::normal});
            ++L;
        }
    }
    std::string texto = w.Memo1->text();
    int tamanho = rtl::length(rtl::trim(texto));
    // Three pieces of 126 characters at most.
    for (int inicio : {1, 127, 253}) {
        if (tamanho < inicio) break;
        if (L - S == N) lista.quebra();
        w.RDprint1.ImpF(L, C + 15, w.RemoveChar(rtl::trim(rtl::copy(texto, inicio, 126))), {print::comp17});
        ++L;
    }
    w.ImprimeTotaisCertificadoSanitario();
}

} // namespace printing
