#pragma once
// What sets the three generations of the supplier-document import form apart. The form's
// machinery is one (TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo); each generation is that form
// with its policy, and the form asks the policy wherever the generations differ.
#include <string>

#include "supplierimport/DocumentoFornecedor.h"

namespace supplierimport {

struct PoliticaFormulario {
    Geracao geracao;
    const char* nome;     // the form's name
    const char* titulo;   // its caption
    int alturaGradeNFe, alturaGradeCTe;

    /// @name Load and mapping
    bool regrasAutomaticas;       // automatic entry taxes can apply
    bool adiantamentos;           // the supplier's open advances are offered and linked
    bool linhaPorComponenteCTe;   // a CT-e row per vPrest component (else one "FRETE" row)
    bool ordensDoDocumento;       // the items' xPed are listed as purchase orders
    bool vinculosCategoria;       // order list, contract, occurrence reports, cattle orders, referenced-document colours
    bool maiusculasUnidade;       // the document's unit upper-cased to find its conversion

    /// @name Booking
    bool prefixoMensagens;        // the checks' texts begin with nNF and " - "
    bool caixaEmVezDeErro;        // a failing check shows its text in a box, then stops silently
    bool conferenciaCfop;         // the CFOP direction is checked
    bool cfopCTePorEstado;        // a CT-e's CFOP direction follows the states (else the supplier's CFOP)
    bool cfopQuatroDigitos;       // an own CFOP shorter than 4 digits is refused
    bool conferenciaPorInteiro;   // titles and cost distribution compared in whole numbers (else cents)
    bool titulosContraItens;      // the titles against the items' values, unrounded (else the document total)
    bool custoComImpostos;        // an order's cost share takes IPI and withheld ST too
    bool custosAutomaticosCTe;    // freight-category and unattended CT-e cost rows
    bool fechaNota;               // the new invoice is closed in the purchase-invoice window
    bool quantidadeEmDevolucao;   // the quantity check applies to return categories too

    // The titles' sum against the document total (or against the items' values).
    bool titulosConferem(double titulos, double totalDocumento, double itens) const;
    // The failure text of a booking.
    std::string falha(const std::string& numeroNota, const std::string& motivo) const;
    // A check's text with the generation's prefix.
    std::string texto(const std::string& nNF, const std::string& t) const { return prefixoMensagens ? nNF + " - " + t : t; }
};

const PoliticaFormulario& PoliticaV3();
const PoliticaFormulario& PoliticaV2();
const PoliticaFormulario& PoliticaV1();

} // namespace supplierimport
