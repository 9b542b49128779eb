/*
 * Prints the certificate through a ListaBloco that handles products and observations, with the
 * window's totals block given as its callback and printed once more at the end.
 */
#include "framework/routines/Sessao.h"
#include "printing/certificates/Certificados.h"
#include "printing/certificates/ListaBloco.h"

namespace printing {

void Impressao_Certificado_Avulso_Wendal(JanelaCertificado* F_Rel_Nota_Avulsa_Certificado_Inspecao)
{
    TF_Rel_Nota_Avulsa_Certificado_Inspecao& w = **F_Rel_Nota_Avulsa_Certificado_Inspecao;
    data::Value metodo = U_KALDO::ConfigValue("calculo_faturamento");
    bool metodoC = !metodo.isNull() && metodo.string() == "METODO_C";
    // With METODO_C the observations get -10 + 15 = 5 as their second argument, otherwise 15.
    const int S = metodoC ? 13 : 12, C = metodoC ? -10 : 0, N = 10;
    ListaBloco lista(w, {S, C, N, 15, 76, 97, 113, 125}, [&w] { w.ImprimeTotaisCertificadoSanitario(); });
    lista.produtos();

    lista.observacoes(70, C + 15);
    w.ImprimeTotaisCertificadoSanitario();
}

} // namespace printing
