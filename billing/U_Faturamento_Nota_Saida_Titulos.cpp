// The page "Tít&ulos" of the invoice detail window: the invoice's receivable titles, their
// generation by the database package from an agent, a charging species and a payment
// condition, and the hand-over to the receivable-title window.
#include "billing/Pesquisas.h"
#include "billing/TitulosNotaSaida.h"
#include "billing/Faturar.h"
#include "billing/U_Faturamento_Nota_Saida.h"
#include "billing/U_Nota_Faturada.h"
#include "framework/routines/Consulta.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;

namespace {

// Shows the warning, moves the focus to the field at fault when that field can take it, and ends
// the action by throwing. Callers need no return after it: what follows a call runs only when the
// check passed. `foco` may be null.
[[noreturn]] void recusa(const std::string& texto, ui::Control* foco) {
    ui::messageDlg(texto, MsgType::Warning, ui::Buttons_OK);
    if (foco && foco->canFocus()) foco->setFocus();
    throw rtl::Abort();
}

} // namespace

// Puts the page in one of two modes each time the list of titles opens. With titles, the first
// one's charging species and agent are shown and the generation controls are locked. Without
// titles, the controls are open and whatever was typed stays.
void TF_Faturamento_Nota_Saida::Q_TitulosAfterOpen() {
    // The cast is unchecked, so the data set behind DS_Titulos has to be a data::Query.
    auto* q = static_cast<data::Query*>(DS_Titulos->dataSet());
    if (!q) return;
    // The value as its index shows money.
    auto* valor = grdTitulos->view()->columnByFieldName("VALOR");
    // The mask is read from the row being drawn, so titles of different currencies can stand in
    // one column. The handler keeps the raw column pointer and is set again at each opening.
    valor->onGetDisplayText = [this, valor](int linha, std::string& texto) {
        data::Value mascara = grdTitulos->view()->value(linha, "MASCARA");
        texto = rtl::formatFloat(data::valueAsString(mascara), data::valueAsFloat(grdTitulos->view()->value(linha, valor)));
    };
    bool tem = !q->isEmpty();
    if (tem) {
        q->first();
        edtEspecieCobranca->setValue(q->fieldByName("ID_ESPECIE_COBRANCA").asFloat());
        edtAgente->setValue(q->fieldByName("CODIGO_REPRESENTANTE").asFloat());
        // Setting a value from code is not leaving the field, so the exit handlers are called by
        // hand to fill the two captions.
        edtEspecieCobrancaExit();
        edtAgenteExit();
    }
    // One condition drives the button, the fields and their search buttons together, so titles
    // cannot be generated a second time from here while the invoice has some.
    for (ui::Control* c : std::initializer_list<ui::Control*>{b_GerarTitulos, edtEspecieCobranca, edtAgente,
                                                               edtCondicaoPagamento, b_especie, b_agente, b_condicao})
        c->setEnabled(!tem);
    GerarTitulos1->enabled = !tem;
}

void TF_Faturamento_Nota_Saida::b_especieClick() {
    Value v = billing::PesquisaSimples(this,
                                       {"/*PRG#4492*/ SELECT DESCRICAO \"Descrição\", ID_ESPECIE_COBRANCA \"Código\"",
                                        "  FROM KALDO_FIN.ESPECIE_COBRANCA WHERE UPPER(DESCRICAO) LIKE :wordsearch",
                                        " ORDER BY 1"},
                                       2);
    // A null choice leaves the current code and caption as they were.
    if (v.isNull()) return;
    edtEspecieCobranca->setValue(data::valueAsFloat(v));
    edtEspecieCobrancaExit();
}

void TF_Faturamento_Nota_Saida::b_agenteClick() {
    Value v = billing::PesquisaSimples(this,
                                       {"/*PRG#4492*/ SELECT RAZAO_SOCIAL \"Razão Social\", CODIGO_REPRESENTANTE \"Código\"",
                                        "  FROM KALDO_FIN.REPRESENTANTE WHERE UPPER(RAZAO_SOCIAL) LIKE :wordsearch",
                                        " ORDER BY 1"},
                                       2);
    if (v.isNull()) return;
    edtAgente->setValue(data::valueAsFloat(v));
    edtAgenteExit();
}

// Offers only the payment conditions linked to the situation of the invoice's client: client, then
// its situation, then the conditions of that situation. The client code is formatted without
// decimals because it is joined into the SQL text instead of being bound.
void TF_Faturamento_Nota_Saida::b_condicaoClick() {
    Value v = billing::PesquisaSimples(
        this,
        {"/*PRG#4492*/ SELECT CP.DESCRICAO \"Descrição\", CP.CODIGO_CONDICAO_PAGAMENTO \"Código\"",
         "  FROM KALDO_VEN.CONDICAO_PAGAMENTO CP",
         "  JOIN KALDO_FIN.CONDICAO_SITUACAO CS ON CS.SEQUENCIAL_CONDICAO_PAGAMENTO = CP.SEQUENCIAL_CONDICAO_PAGAMENTO",
         "  JOIN KALDO_FIN.CLIENTE C ON C.SEQUENCIAL_SITUACAO_CLIENTE = CS.SEQUENCIAL_SITUACAO_CLIENTE",
         " WHERE C.CODIGO_CLIENTE = " + rtl::formatFloat("0", MainTable->fieldByName("CODIGO_CLIENTE").asFloat()),
         "   AND UPPER(CP.DESCRICAO) LIKE :wordsearch",
         " ORDER BY 1"},
        2);
    if (v.isNull()) return;
    edtCondicaoPagamento->setText(data::valueAsString(v));
    edtCondicaoPagamentoExit();
}

// A zero or empty code returns before the lookup, so the caption keeps its last text.
void TF_Faturamento_Nota_Saida::edtEspecieCobrancaExit() {
    double e = edtEspecieCobranca->valueOr(0);
    if (e == 0) return;
    lblEspecieCobranca->setCaption(data::valueAsString(U_KALDO::detail::valor(
        {"/*PRG#4492*/ SELECT DESCRICAO FROM KALDO_FIN.ESPECIE_COBRANCA WHERE ID_ESPECIE_COBRANCA = :e"}, {{"e", Value(e)}})));
}

void TF_Faturamento_Nota_Saida::edtAgenteExit() {
    double a = edtAgente->valueOr(0);
    if (a == 0) return;
    lblAgente->setCaption(data::valueAsString(U_KALDO::detail::valor(
        {"/*PRG#4492*/ SELECT RAZAO_SOCIAL FROM KALDO_FIN.REPRESENTANTE WHERE CODIGO_REPRESENTANTE = :a"},
        {{"a", Value(a)}})));
}

// The code is handled as text and compared through TO_CHAR, so letters typed in the field find no
// row instead of raising a number conversion error. "0" stands for no condition chosen.
void TF_Faturamento_Nota_Saida::edtCondicaoPagamentoExit() {
    std::string c = rtl::trim(edtCondicaoPagamento->text());
    if (c == "0") return;
    lblCondicaoPagamento->setCaption(data::valueAsString(U_KALDO::detail::valor(
        {"/*PRG#4492*/ SELECT DESCRICAO FROM KALDO_VEN.CONDICAO_PAGAMENTO WHERE TO_CHAR(CODIGO_CONDICAO_PAGAMENTO) = :c"},
        {{"c", Value(c)}})));
}

// Both callers need the agent and the species. The agent is checked first, so with both empty only
// the agent's message appears.
void TF_Faturamento_Nota_Saida::ValidaAgenteEspecie() {
    if (edtAgente->valueOr(0) == 0) recusa("Agente de Vendas deve ser informado!", edtAgente);
    if (edtEspecieCobranca->valueOr(0) == 0) recusa("Espécie de cobrança deve ser informada!", edtEspecieCobranca);
}

void TF_Faturamento_Nota_Saida::b_GerarTitulosClick() {
    ValidaAgenteEspecie();
    std::string codigo = rtl::trim(edtCondicaoPagamento->text());
    if (codigo == "0") recusa("Condição de Pagamento deve ser informada!", edtCondicaoPagamento);
    // The user types the condition's visible code, while the package takes its internal key. The
    // lookup translates one into the other and also proves that the condition exists.
    Value condicao = U_KALDO::detail::valor({"/*PRG#4492*/ SELECT SEQUENCIAL_CONDICAO_PAGAMENTO FROM KALDO_VEN.CONDICAO_PAGAMENTO",
                                             " WHERE TO_CHAR(CODIGO_CONDICAO_PAGAMENTO) = :codigo"},
                                            {{"codigo", Value(codigo)}});
    if (condicao.isNull()) recusa("Condição de Pagamento não cadastrada!", edtCondicaoPagamento);
    // The block commits by itself, so the titles are stored before the list is read again.
    U_KALDO::detail::executa({"/*PRG#4492*/ BEGIN",
                              "  KALDO_VEN.PKG_NOTA_SAIDA.GERA_TITULO(:sequencial_nota_saida, :agente, :especie, :condicao);",
                              "  COMMIT;",
                              "END;"},
                             {{"sequencial_nota_saida", MainTable->fieldValue("SEQUENCIAL_NOTA_SAIDA")},
                              {"agente", Value(edtAgente->valueOr(0))},
                              {"especie", Value(edtEspecieCobranca->valueOr(0))},
                              {"condicao", condicao}});
    AbreTitulos();
}

void TF_Faturamento_Nota_Saida::b_AdicionarTitulosClick() {
    // A title refers to the invoice by its key, so an invoice still being inserted is saved first.
    // The record then goes back to editing so that the user can carry on with it.
    if (MainTable->state() == data::DatasetState::Insert) {
        Grava();
        MainTable->edit();
    }
    ValidaAgenteEspecie();
    // The title is typed in the receivable-title window of the receivables.
    const billing::JanelaTitulosNota& janela = billing::janelaTitulosNota();
    if (!janela) {
        billing::avisaNaoDisponivel("Adicionar Títulos");
        return;
    }
    billing::TituloDaNota t;
    t.notaSaida = MainTable->fieldValue("SEQUENCIAL_NOTA_SAIDA");
    t.pedido = MainTable->fieldValue("SEQUENCIAL_PEDIDO");
    t.empresa = MainTable->fieldValue("CODIGO_EMPRESA");
    t.cliente = MainTable->fieldValue("CODIGO_CLIENTE");
    t.emissao = MainTable->fieldValue("DATA_EMISSAO");
    t.especieCobranca = Value(edtEspecieCobranca->valueOr(0));
    t.agente = Value(edtAgente->valueOr(0));
    // Only in this case are value and number suggested. Invoice 1234 whose current title row has
    // the counter 2 gives "1234-2".
    if (FrigSoap()) {
        t.valor = MainTable->fieldValue("VALOR_TOTAL");
        data::Dataset* q = DS_Titulos->dataSet();
        // The first title of the invoice is the bare "-": the list has no counter yet.
        const std::string contador = q && q->active() && !q->isEmpty() && q->findField("CONTADOR")
                                         ? q->fieldByName("CONTADOR").asString()
                                         : "";
        t.numero = Value(MainTable->fieldByName("NOTA_SAIDA").asString() + "-" + contador);
    }
    janela(this, t);
    AbreTitulos();
}

// Passes just the keys of the title and its invoice, and takes the company from the title's row
// rather than from the invoice. The window's availability is tested before the list, so the user
// is told about it even when there is no title to change.
void TF_Faturamento_Nota_Saida::b_ModificarTitulosClick() {
    const billing::JanelaTitulosNota& janela = billing::janelaTitulosNota();
    data::Dataset* q = DS_Titulos->dataSet();
    if (!janela) {
        billing::avisaNaoDisponivel("Modificar Títulos");
        return;
    }
    if (!q || !q->active() || q->isEmpty()) return;
    billing::TituloDaNota t;
    t.notaSaida = MainTable->fieldValue("SEQUENCIAL_NOTA_SAIDA");
    t.pedido = MainTable->fieldValue("SEQUENCIAL_PEDIDO");
    t.titulo = q->fieldByName("SEQUENCIAL_TITULO_RECEBER").value();
    t.empresa = q->fieldByName("CODIGO_EMPRESA").value();
    janela(this, t);
    AbreTitulos();
}
