#pragma once
// Transit-guide layouts: each prints its sheets on the certificate window's open job.
#include <functional>
#include <string>

#include "printing/certificates/U_Rel_Certificado_Sanitario.h"

namespace printing {

using JanelaGuia = TF_Rel_Nota_Avulsa_Certificado_Inspecao*;

void Impressao_Guia_Transito_Avulso_Velmora(JanelaGuia* F_Rel_Nota_Avulsa_Certificado_Inspecao);
void Impressao_Guia_Transito_Avulso_Velmora_Fannor(JanelaGuia* F_Rel_Nota_Avulsa_Certificado_Inspecao);
void ImpressaoGuiaTransitoAvulsoVelmoraDolvik(JanelaGuia* F_Rel_Nota_Avulsa_Certificado_Inspecao);
void Impressao_Guia_Transito_Avulso_Murvane(JanelaGuia* F_Rel_Nota_Avulsa_Certificado_Inspecao);
void impressaoGuiaTransitoAvulsoXimber(JanelaGuia* F_Rel_Nota_Avulsa_Certificado_Inspecao);
void ImpressaoGuiaTransitoAvulsoBexmor(JanelaGuia* F_Rel_Nota_Avulsa_Certificado_Inspecao);
void impressaoGuiaTransitoAvulsoXimberVastrel(JanelaGuia* F_Rel_Nota_Avulsa_Certificado_Inspecao);
void Impressao_Guia_Transito_Avulso_Dolvik(JanelaGuia* F_Rel_Nota_Avulsa_Certificado_Inspecao);
void Impressao_Guia_Transito_Avulso_Sardion(JanelaGuia* F_Rel_Nota_Avulsa_Certificado_Inspecao);
void Impressao_Guia_Transito_Avulso_Quenlor(JanelaGuia* F_Rel_Nota_Avulsa_Certificado_Inspecao);
void ImpressaoGuiaTransitoAvulsoStrovak(JanelaGuia* F_Rel_Nota_Avulsa_Certificado_Inspecao);
void ImpressaoGuiaTransitoAvulsoPelquaAlimentos(JanelaGuia* F_Rel_Nota_Avulsa_Certificado_Inspecao);
void ImpressaoGuiaTransitoAvulsoGandrel(JanelaGuia* F_Rel_Nota_Avulsa_Certificado_Inspecao);
void ImpressaoGuiaTransitoAvulsoTavesk(JanelaGuia* F_Rel_Nota_Avulsa_Certificado_Inspecao);

namespace guia {

// The window behind the address an entry point receives.
TF_Rel_Nota_Avulsa_Certificado_Inspecao& janela(JanelaGuia* endereco);

// Lines and columns of a product-list guide.
struct Constantes {
    int S, N;                                  // first body line, body lines per sheet
    int descricao, peso, quantidade, natureza;
    int continua;                              // "CONTINUA..." after a full sheet of products
    int continuaObservacao;                    // the same before the separator
    int asteriscos, colunaSeparador;           // separator of asterisks (none: 0)
    int colunaObservacao;
};

// Product rows of Q_Relatorio, sheet by sheet, with the form's page block at each break.
struct ListaProdutos {
    TF_Rel_Nota_Avulsa_Certificado_Inspecao& w;
    Constantes c;
    std::function<void()> bloco;
    int L = 0, ultima = 0;
    double peso = 0, quantidade = 0;

    void imprime();
    // The block, back to the first body line, "CONTINUA..." on the last product line, next sheet.
    void quebra(int colunaContinua, bool continua = true);
    void imp(int linha, int coluna, const std::string& texto);
    // Separator and up to three observation pieces of `largura` characters, then the block.
    void observacoes(int largura, int antesDaPrimeira, int antesDasOutras);
};

} // namespace guia

} // namespace printing
