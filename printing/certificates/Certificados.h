#pragma once
// Certificate layouts: each prints its sheets on the certificate window's open job.
#include "printing/certificates/U_Rel_Certificado_Sanitario.h"

#include <string>

namespace printing {

// Inspection labels printed for a blank mark: the plant's SIF, a setting of the installation.
inline std::string SifGandrel = "SIF 0000";
inline std::string SifTavesk = "SIF 0000";

// Company name of company 3, printed as the sender on its forms; empty when missing.
std::string razaoSocialEmpresa3();

using JanelaCertificado = TF_Rel_Nota_Avulsa_Certificado_Inspecao*;

void ImpressaoCertificadoAvulsoBexmor(JanelaCertificado* F_Rel_Nota_Avulsa_Certificado_Inspecao);
void Impressao_Certificado_Avulso_Wendal(JanelaCertificado* F_Rel_Nota_Avulsa_Certificado_Inspecao);
void Impressao_Certificado_Avulso_Velmora(JanelaCertificado* F_Rel_Nota_Avulsa_Certificado_Inspecao);
void Impressao_Certificado_Avulso_Velmora_Fannor(JanelaCertificado* F_Rel_Nota_Avulsa_Certificado_Inspecao);
void Impressao_Certificado_Avulso_Velmora_Wistral(JanelaCertificado* F_Rel_Nota_Avulsa_Certificado_Inspecao);
void ImpressaoCertificadoAvulsoVelmoraDolvik(JanelaCertificado* F_Rel_Nota_Avulsa_Certificado_Inspecao);
void Impressao_Certificado_Avulso_Orvask(JanelaCertificado* F_Rel_Nota_Avulsa_Certificado_Inspecao);
void Impressao_Certificado_Avulso_Quenlor(JanelaCertificado* F_Rel_Nota_Avulsa_Certificado_Inspecao);
void Impressao_Certificado_Avulso_QuenlorNorte(JanelaCertificado* F_Rel_Nota_Avulsa_Certificado_Inspecao);
void Impressao_Certificado_Avulso_Cralvin(JanelaCertificado* F_Rel_Nota_Avulsa_Certificado_Inspecao);
void Impressao_Certificado_Avulso_Drubix(JanelaCertificado* F_Rel_Nota_Avulsa_Certificado_Inspecao);
void Impressao_Certificado_Avulso_Zentrel(JanelaCertificado* F_Rel_Nota_Avulsa_Certificado_Inspecao);
void ImpressaoCertificadoAvulsoStrovak(JanelaCertificado* F_Rel_Nota_Avulsa_Certificado_Inspecao);
void ImpressaoCertificadoAvulsoPelquaAlimentos(JanelaCertificado* F_Rel_Nota_Avulsa_Certificado_Inspecao);
void ImpressaoCertificadoAvulsoGandrel(JanelaCertificado* F_Rel_Nota_Avulsa_Certificado_Inspecao);
void ImpressaoCertificadoAvulsoTavesk(JanelaCertificado* F_Rel_Nota_Avulsa_Certificado_Inspecao);

} // namespace printing
