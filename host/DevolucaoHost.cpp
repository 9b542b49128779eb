/*
 * Builds the return window and carries one order from the typed number to the return wizard.
 * carregaPedido fills the context and an in-memory item table, the clerk lowers quantities in the
 * grid, and B_AssistenteClick drops the rows not returned, totals the rest and lends context and
 * datasets to the wizard through the global F_DevolucaoMercadoria. The sequence number of the
 * invoice in the context doubles as the sign that an order is loaded. A transaction still open
 * after the wizard is settled here.
 */
#include "host/DevolucaoHost.h"

#include <cstdint>

#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "returns/U_DevolucaoMercadoriaAssistente.h"

namespace host {

namespace {

void aviso(const std::string& texto) { ui::messageDlg(texto, ui::MsgType::Warning, ui::Buttons_OK); }

} // namespace

TF_DevolucaoMercadoria::TF_DevolucaoMercadoria(ui::Component* owner) : ui::Form(owner) {
    setName("F_DevolucaoMercadoria");
    setCaption("Devolução de Produtos");
    setBounds(0, 0, 900, 560);   // the kinds of return in three columns, whole
    auto* topo = create<ui::Panel>("pnlPedido", this);
    topo->setAlign(ui::Align::Top);
    auto* rotulo = create<ui::Label>("lblPedido", topo, "&Pedido");
    E_Pedido = create<ui::Edit>("E_Pedido", topo);
    E_Pedido->setNumbersOnly(true);
    rotulo->focusControl = E_Pedido;
    L_Cliente = create<ui::Label>("L_Cliente", topo, "");
    L_Nota = create<ui::Label>("L_Nota", topo, "");
    RG_Tipo = create<ui::RadioGroup>("RG_Tipo", topo, "Tipo");
    // The position in this list is what the wizard receives as tipo_operacao (0 for "Devolução", 3
    // for "Bonificação"), so reordering or inserting an item changes the meaning of the choice.
    RG_Tipo->setItems({"Devolução", "Refaturamento", "Instruções", "Bonificação", "Retorno de Bonificação",
                       "Devolução Rejeitada", "Classificação", "Devolução com Título a Pagar",
                       "Devolução com Abatimento Outra Venda"});
    RG_Tipo->columns = 3;
    RG_Tipo->setItemIndex(0);
    RG_Extensao = create<ui::RadioGroup>("RG_Extensao", topo, "Devolução");
    // Also passed on by position, as parcial_integral: 0 is "Parcial", 1 is "Integral".
    RG_Extensao->setItems({"Parcial", "Integral"});
    RG_Extensao->columns = 2;
    RG_Extensao->setItemIndex(0);
    CB_QuebraPeso = create<ui::CheckBox>("CB_QuebraPeso", topo, "Quebra de Peso");

    // carregaPedido appends its values in the order of these fields, so the two lists must change
    // together.
    Q_WorkItemPedido.addField("SEQUENCIAL_PRODUTO", data::FieldType::Float);
    Q_WorkItemPedido.addField("CODIGO_PRODUTO", data::FieldType::String, 20);
    Q_WorkItemPedido.addField("DESCRICAO", data::FieldType::String, 70);
    Q_WorkItemPedido.addField("VALOR_UNITARIO", data::FieldType::Float);
    Q_WorkItemPedido.addField("QUANTIDADE", data::FieldType::Float);
    Q_WorkItemPedido.addField("DESCONTO", data::FieldType::Float);   // the value returned
    Q_WorkItemPedido.createTable();
    G_Itens = create<ui::Grid>("G_Itens", this);
    G_Itens->setAlign(ui::Align::Client);
    G_Itens->setDataSource(&DS_WorkItemPedido);
    // Only the returned quantity can be typed; the value beside it is worked out from quantity and
    // price when the wizard is called.
    for (auto [campo, titulo, editavel] : {std::tuple{"CODIGO_PRODUTO", "Produto", false},
                                           std::tuple{"DESCRICAO", "Descrição", false},
                                           std::tuple{"VALOR_UNITARIO", "Valor Unitário", false},
                                           std::tuple{"QUANTIDADE", "Quantidade Devolvida", true},
                                           std::tuple{"DESCONTO", "Valor Devolvido", false}}) {
        ui::GridColumn* c = G_Itens->addColumn(campo, titulo);
        c->readOnly = !editavel;
    }
    G_Itens->view()->columnByFieldName("VALOR_UNITARIO")->displayFormat = ",0.00";
    G_Itens->view()->columnByFieldName("DESCONTO")->displayFormat = ",0.00";
    G_Itens->view()->columnByFieldName("QUANTIDADE")->displayFormat = ",0.000";

    auto* barra = create<ui::Panel>("pnlBotoes", this);
    barra->setAlign(ui::Align::Bottom);
    B_Assistente = create<ui::Button>("B_Assistente", barra, "&Assistente");
    B_Sair = create<ui::Button>("B_Sair", barra, "&Sair");
    B_Sair->cancel = true;
    B_Sair->modalResult = ui::Result_Cancel;
    // An empty number lets the clerk leave the field. A number that fails to load brings the focus
    // back, and Abort stops the rest of the action, the message having been shown by
    // carregaPedido.
    E_Pedido->onExit = [this] {
        if (!rtl::trim(E_Pedido->text()).empty() && !carregaPedido()) {
            E_Pedido->setFocus();
            throw rtl::Abort();
        }
    };
    B_Assistente->onClick = [this] { B_AssistenteClick(); };

    // Only the text is set here; the query is opened in B_AssistenteClick, once the order has told
    // which company it belongs to.
    Q_Parametros.sql = {"SELECT CODIGO_INSTRUCAO_PARCIAL, CODIGO_INSTRUCAO_INTEGRAL, CODIGO_BONIFICACAO,",
                        "       CLASSIFICACAO_SEM_ENVIO, DEVOLUCAO_OUTRA_VENDA_S_ENVIO, DEVOLUCAO_OUTRA_VENDA_C_ENVIO",
                        "  FROM KALDO_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :EMPRESA"};
}

// Everything from the previous order is cleared before the new number is checked, so a failed load
// cannot leave the old invoice or items behind for the wizard.
bool TF_DevolucaoMercadoria::carregaPedido() {
    std::int64_t numero = 0;
    Q_WorkItemPedido.close();
    Q_WorkItemPedido.createTable();
    devolucao_ = ContextoDevolucao{};
    L_Cliente->setCaption("");
    L_Nota->setCaption("");
    if (!rtl::tryStrToInt64(rtl::trim(E_Pedido->text()), numero) || numero <= 0) {
        aviso("Pedido inválido!");
        return false;
    }
    // the order's last invoice that stands (not cancelled nor denied)
    data::Query nota;
    // The invoice's conditions stand in the join and not in the WHERE, so an order without a valid
    // invoice still returns a row with null invoice columns. That is how "not found" and "not
    // invoiced" get different messages below. With invoices 500 and 520 on the order, the
    // descending sort puts 520 on the first row, the one read.
    nota.sql = {"SELECT P.SEQUENCIAL_PEDIDO, P.CODIGO_EMPRESA, P.CODIGO_CLIENTE, C.RAZAO_SOCIAL,",
                "       N.SEQUENCIAL_NOTA_SAIDA, N.NOTA_SAIDA",
                "  FROM KALDO_VEN.PEDIDO P",
                "  LEFT JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE",
                "  LEFT JOIN KALDO_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO",
                "   AND N.SEQUENCIAL_NOTA_SAIDA > 0 AND N.SITUACAO NOT IN ('C', 'R')",
                " WHERE P.NUMERO_PEDIDO = :PEDIDO",
                " ORDER BY N.SEQUENCIAL_NOTA_SAIDA DESC"};
    nota.paramByName("PEDIDO").setInteger(numero);
    nota.open();
    if (nota.isEmpty()) {
        aviso("Pedido " + std::to_string(numero) + " não encontrado!");
        return false;
    }
    if (nota.fieldByName("SEQUENCIAL_NOTA_SAIDA").isNull()) {
        aviso("O pedido " + std::to_string(numero) + " não possui nota fiscal faturada!");
        return false;
    }
    devolucao_.sequencial_nota_saida = nota.fieldByName("SEQUENCIAL_NOTA_SAIDA").asFloat();
    devolucao_.sequencial_pedido = nota.fieldByName("SEQUENCIAL_PEDIDO").asFloat();
    devolucao_.codigo_empresa = nota.fieldByName("CODIGO_EMPRESA").value();
    devolucao_.codigo_cliente = nota.fieldByName("CODIGO_CLIENTE").asFloat();
    L_Cliente->setCaption(nota.fieldByName("CODIGO_CLIENTE").asString() + " - " +
                          nota.fieldByName("RAZAO_SOCIAL").asString());
    // The invoice is found by its sequence number, so one that has no printed number yet is still
    // accepted.
    L_Nota->setCaption("Nota Fiscal: " + (nota.fieldByName("NOTA_SAIDA").isNull()
                                              ? std::string("sem número")
                                              : nota.fieldByName("NOTA_SAIDA").asString()));
    data::Query itens;
    // NVL keeps the items whose ROTULO is null: comparing null with 'CANCELADO' is not true in
    // SQL, and the row would be lost.
    itens.sql = {"SELECT I.SEQUENCIAL_PRODUTO, PR.CODIGO_PRODUTO, PR.DESCRICAO, I.VALOR_UNITARIO, I.QUANTIDADE",
                 "  FROM KALDO_VEN.ITEM_PEDIDO I JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
                 " WHERE I.SEQUENCIAL_PEDIDO = :PEDIDO AND NVL(I.ROTULO, ' ') <> 'CANCELADO'",
                 " ORDER BY I.SEQUENCIAL_ITEM_PEDIDO"};
    itens.paramByName("PEDIDO").setValue(data::Value(devolucao_.sequencial_pedido));
    itens.open();
    // every item comes back whole unless the clerk types less
    for (itens.first(); !itens.eof(); itens.next()) {
        const double quantidade = itens.fieldByName("QUANTIDADE").asFloat();
        const double unitario = itens.fieldByName("VALOR_UNITARIO").asFloat();
        Q_WorkItemPedido.appendRecord({itens.fieldValue("SEQUENCIAL_PRODUTO"), itens.fieldValue("CODIGO_PRODUTO"),
                                       itens.fieldValue("DESCRICAO"), data::Value(unitario), data::Value(quantidade),
                                       data::Value(rtl::roundTo(quantidade * unitario, -2))});
    }
    Q_WorkItemPedido.first();
    return true;
}

// Can be called again for the same order, but rows removed for having no quantity come back only
// when carregaPedido reads the order again.
void TF_DevolucaoMercadoria::B_AssistenteClick() {
    // Without a loaded invoice the number is tried once more, which covers a click made with the
    // field still empty: carregaPedido then shows its message and nothing else happens.
    if (devolucao_.sequencial_nota_saida == 0 && !carregaPedido()) throw rtl::Abort();
    // A quantity still being edited in the grid is posted first, otherwise the loop would not work
    // on a settled row.
    if (Q_WorkItemPedido.state() != data::DatasetState::Browse) Q_WorkItemPedido.post();
    // the items that come back, each with the value returned
    double total = 0;
    // The loop header has no step because deleting already leaves the cursor on the following row;
    // a next() after it would skip one. With quantities 0, 2 and 1 at prices 8.00, 10.00 and 5.50,
    // the first row goes, the others get 20.00 and 5.50, and the total is 25.50.
    for (Q_WorkItemPedido.first(); !Q_WorkItemPedido.eof();) {
        const double quantidade = Q_WorkItemPedido.fieldByName("QUANTIDADE").asFloat();
        if (quantidade <= 0) {
            Q_WorkItemPedido.deleteRecord();
            continue;
        }
        // Rounded per item before adding, so the total equals the sum of the values shown in the
        // grid.
        const double valor = rtl::roundTo(quantidade * Q_WorkItemPedido.fieldByName("VALOR_UNITARIO").asFloat(), -2);
        Q_WorkItemPedido.edit();
        Q_WorkItemPedido.fieldByName("DESCONTO").setFloat(valor);
        Q_WorkItemPedido.post();
        total += valor;
        Q_WorkItemPedido.next();
    }
    if (Q_WorkItemPedido.isEmpty()) {
        aviso("Informe a quantidade devolvida de ao menos um produto!");
        throw rtl::Abort();
    }
    Q_WorkItemPedido.first();
    // Closed and reopened on each call, because the company can change with the order.
    Q_Parametros.close();
    Q_Parametros.paramByName("EMPRESA").setValue(devolucao_.codigo_empresa);
    Q_Parametros.open();
    devolucao_.tipo_operacao = RG_Tipo->itemIndex();
    devolucao_.parcial_integral = RG_Extensao->itemIndex();
    devolucao_.quebra_peso = CB_QuebraPeso->checked();
    devolucao_.valor_devolucao = total;
    devolucao_.total_geral = total;
    // The context holds pointers to this form's own datasets, so the wizard works on the same rows
    // as the grid, and the form must outlive it.
    devolucao_.Q_WorkItemPedido = &Q_WorkItemPedido;
    devolucao_.Q_Parametros = &Q_Parametros;
    devolucao_.sqlInstrucaoTitulo = kSqlInstrucaoTitulo;
    devolucao_.removeItem = [this] { Q_WorkItemPedido.deleteRecord(); };
    // Cleared before each run: a value left from an earlier concluded return would turn a later
    // cancellation into a commit.
    devolucao_.concluido = false;
    // The destructor resets the global on every way out, exceptions included, so it does not keep
    // pointing at this form's context. Being declared before the wizard, it runs after the
    // wizard's holder has gone.
    struct Volta {
        ~Volta() { F_DevolucaoMercadoria = nullptr; }
    } volta;
    F_DevolucaoMercadoria = &devolucao_;
    {
        // The inner block ends the wizard's life before the transaction is looked at below.
        ui::Released<TF_DevolucaoMercadoriaAssistente> assistente(new TF_DevolucaoMercadoriaAssistente(nullptr));
        assistente->showModal();
    }
    // what the wizard's follow-ups left open (a settlement of titles) ends with it: kept when
    // the return was concluded, undone when it was cancelled
    data::Database& db = data::Database::byName("Data_Base");
    if (db.inTransaction()) devolucao_.concluido ? db.commit() : db.rollback();
}

} // namespace host
