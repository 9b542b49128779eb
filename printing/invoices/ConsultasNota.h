#pragma once
// The billed-invoice window's design texts over a set of sources: the header of each
// invoice, its items and text rows, observations, freight, the company, the ICMS
// summary and pauta prices. Whoever holds a NotaFaturada outside the window (a host,
// the tests) fills it here over its own tables or views.
#include <string>

#include "printing/invoices/NotaFaturada.h"

namespace printing {

// Table or view names (SCHEMA.NAME); an empty one leaves its queries without text.
struct FontesNota {
    std::string cabecalho;     // SEQUENCIAL_NOTA_SAIDA and the header columns of the print query
    std::string itens;         // SEQUENCIAL_NOTA_SAIDA, ORDEM and the item columns
    std::string itensLustav;   // SEQ_NOTA, ORDEM and the Lustav item columns
    std::string observacoes;   // SEQUENCIAL_NOTA_SAIDA, ORDEM, OBSERVACAO
    std::string fretes;        // SEQUENCIAL_NOTA_SAIDA, TIPO_FRETE, FRETE, ALIQUOTA_ICMS
    std::string empresas;      // CODIGO_EMPRESA, RAZAO_SOCIAL_EMPRESA, SIF
    std::string resumos;       // SEQUENCIAL_NOTA_SAIDA and the summary columns
    std::string pautas;        // SEQUENCIAL_PRODUTO, SEQUENCIAL_TABELA_PRECO, PRECO
};

// Sets sql_impressao and the item, observation, freight, summary, weight and pauta
// queries, Q_Nota_Fiscal over the invoices of key 0, and opens the two verification
// queries (no Zazadari distribution).
void preencheConsultas(NotaFaturada& j, const FontesNota& f);

// The window's own design texts over the invoice tables: the invoices of a load list
// (Q_Nota_Fiscal, parameter romaneio), sql_impressao and the item, observation, freight,
// summary, weight, pauta, reduction and company-state queries.
void preencheConsultasJanela(NotaFaturada& j);

// Reopens Q_Nota_Fiscal on the invoices of key 0, the cursor on the first.
void reabreNotas(NotaFaturada& j);

} // namespace printing
