#pragma once
// Certificate layouts: each prints its sheets on the certificate window's open job.
#include "printing/certificates/U_Rel_Nota_Avulsa_Certificado_Inspecao.h"

namespace printing {

using JanelaCertificado = TF_Rel_Nota_Avulsa_Certificado_Inspecao*;

void ImpressaoCertificadoAvulsoBexmor(JanelaCertificado* F_Rel_Nota_Avulsa_Certificado_Inspecao);
void Impressao_Certificado_Avulso_Wendal(JanelaCertificado* F_Rel_Nota_Avulsa_Certificado_Inspecao);

} // namespace printing
