#pragma once
// What the outgoing-invoice print routines read and change of the billed-invoice
// window: its queries, the SQL texts it holds, its printer components and the
// fields that carry the numbering between the window and the routine. The
// billed-invoice window provides these members; an entry point receives the
// address of the variable that holds it.
//
// The marking blocks, Q_Fatura and Q_Parametros come with their texts; the window
// fills the others with its own design texts (sql_impressao, the item, observation,
// freight, summary, weight and pauta queries) and keeps Q_Nota_Fiscal open on the
// invoice under its cursor (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, SIF,
// RAZAO_SOCIAL_EMPRESA) and Q_VerificaZazadari and Q_VerificaDistribuicao open.
#include <functional>
#include <string>

#include "platform/data/Query.h"
#include "platform/print/MatrixPrinter.h"
#include "platform/print/Output.h"

namespace printing {

// The window's printer dialog.
struct DialogoImpressora {
    // Answers the dialog; unset: the interaction driver's print dialog.
    std::function<bool()> onExecute;
    bool Execute();
};

class NotaFaturada {
public:
    NotaFaturada();
    virtual ~NotaFaturada() = default;
    NotaFaturada(const NotaFaturada&) = delete;
    NotaFaturada& operator=(const NotaFaturada&) = delete;

    // The invoice list of the load list, on the invoice under the cursor.
    data::Query Q_Nota_Fiscal;
    // One row per invoice to print.
    data::Query Q_Imprime_Nota;
    // Items of one invoice and the texts the routines copy into it.
    data::Query Q_Item_Nota;
    data::Query Q_Item_Nota_Frig;
    data::Query Q_Item_Nota_MetodoC;
    data::Query Q_Item_Nota_Lustav;
    data::Query Q_Item_Nota_Zentrel;
    data::Query Q_Item_Nota_Geral;
    // Items of an invoice by product with their observations, then its text rows
    // (ID_ITEM_SAIDA_PRODUTO 0), the invoice's titles and the observations of the
    // Mivrel layout; parameters SEQ_NOTA, SEQUENCIAL_NOTA_SAIDA and SEQ_NOTA.
    data::Query Q_Item_Pedido;
    data::Query Q_TituloNota;
    data::Query Q_Obs_Mivrel;
    // Titles, observations and the values that choose the observation text.
    data::Query Q_Fatura;
    data::Query Q_Observacao;
    data::Query Q_Observacao_MetodoC;
    data::Query Q_ObservacaoZazadari;
    data::Query Q_VerificaZazadari;
    data::Query Q_VerificaDistribuicao;
    data::Query Q_Parametros;
    data::Query Q_Frete;
    data::Query Q_Resumo;
    data::Query Q_PesoNota;
    data::Query Q_VerificaPauta;
    data::Query Q_VerificaReducao;   // ICMS rate and reduction of an order's product
    data::Query Q_PesquisaEmpresa;   // states of the company and of the invoice
    // Blocks that mark an invoice printed and renumber its titles; the run that numbers the
    // invoice moves the company's counter and commits them (Numerador).
    data::Query Q_Atualiza_NotaC;
    data::Query Q_Atualiza_Nota;
    data::Query Q_Atualiza_Titulo;

    std::string sql_impressao;      // design text of Q_Imprime_Nota
    std::string clausula_in;        // comma list of invoices outside key 0
    std::string extenso;            // amount in words of the last invoice
    double controla_formulario = 0;
    double numero_nota_inicial = 0;

    print::MatrixPrinter RDprint{72, 170, print::Seis, print::S20cpp};
    print::MatrixPrinter RDprint1{64, 80, print::Oito, print::S17cpp};
    print::MatrixPrinter RDprint2{66, 80, print::Seis, print::S17cpp};
    print::MatrixPrinter RDprint3{66, 80, print::Seis, print::S12cpp};
    print::MatrixPrinter RDprint4{66, 80, print::Seis, print::S10cpp};
    DialogoImpressora PrintDialog1;

    // Rec preceded by blanks up to quant characters; a longer Rec unchanged.
    static std::string RetRec(const std::string& Rec, int quant);
    // The same with zeros.
    static std::string RetZero(const std::string& Rec, int quant);
    // Rec followed by blanks and cut to exactly quant characters.
    static std::string RetSpace(const std::string& Rec, int quant);

    // The text file of the routines that write the page for the printer port, and the
    // number of empty lines pula_linha writes to it.
    print::PortTextFile* F = nullptr;
    int num = 0;
    void pula_linha();
};

// The window behind the address an entry point receives.
NotaFaturada& janelaDe(void* enderecoVariavel);

} // namespace printing
