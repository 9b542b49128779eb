#pragma once
// Transit-guide layouts: each prints its sheets on the certificate window's open job.
#include "printing/certificates/U_Rel_Nota_Avulsa_Certificado_Inspecao.h"

namespace printing {

using JanelaGuia = TF_Rel_Nota_Avulsa_Certificado_Inspecao*;

void Impressao_Guia_Transito_Avulso_Velmora(JanelaGuia* F_Rel_Nota_Avulsa_Certificado_Inspecao);
void Impressao_Guia_Transito_Avulso_Velmora_Fannor(JanelaGuia* F_Rel_Nota_Avulsa_Certificado_Inspecao);
void ImpressaoGuiaTransitoAvulsoVelmoraDolvik(JanelaGuia* F_Rel_Nota_Avulsa_Certificado_Inspecao);

} // namespace printing
