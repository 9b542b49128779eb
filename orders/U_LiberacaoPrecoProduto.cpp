/*
 * Builds a grid of products with released prices for one header (company, client, representative,
 * price table, condition and period) and writes changed rows straight to LIBERACAO_PRECO. The
 * header is resolved in a chain: the exit of the client field fills the representative and the
 * table, and the exit of the table field proposes a condition, whose exit reloads the grid. Typed
 * codes are turned into internal keys held in v_ members, where 0 stands for none, and both the
 * grid query and the writes bind those keys. The grid query is a grouped union, so saving a row
 * happens in the before-post event through a separate PL/SQL block. Refusals raise rtl::Abort, and
 * gravaPendente turns that into a yes or no for the actions that must save the open row first.
 */
#include "orders/U_LiberacaoPrecoProduto.h"

#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "orders/RegrasLiberacaoPreco.h"
#include "orders/SqlPedido.h"
#include "orders/U_LiberacaoPrecoProdutoPadrao.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::DatasetState;
using data::Value;
using ui::MsgType;
namespace consulta = U_KALDO::detail;

namespace {

// Shown under the grid while the VENDA_LIBERADA column has the focus; DTVProdutoFocusedItemChanged
// switches it.
const char* kLegenda =
    "* Forçar Venda Liberada: A Venda para o produto ficará liberada independentemente de estar bloqueada na tabela de preço";

// A release of the header: company, parties, table, condition (none as 0) and a validity
// period holding both days of the header's period.
const char* kLiberacaoDoCabecalho =
    "L.CODIGO_EMPRESA = :CODIGO_EMPRESA AND L.CODIGO_CLIENTE = :CODIGO_CLIENTE"
    " AND L.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE AND L.SEQUENCIAL_TABELA_PRECO = :SEQUENCIAL_TABELA_PRECO"
    " AND NVL(L.SEQUENCIAL_CONDICAO_PAGAMENTO, 0) = :SEQUENCIAL_CONDICAO_PAGAMENTO"
    " AND :DATA_INICIAL BETWEEN L.DATA_VENCIMENTO AND NVL(L.DATA_VENCIMENTO_FINAL, L.DATA_VENCIMENTO)"
    " AND :DATA_FINAL BETWEEN L.DATA_VENCIMENTO AND NVL(L.DATA_VENCIMENTO_FINAL, L.DATA_VENCIMENTO)";

// Builds one branch of the grid's union, for releases that match the header. With `padrao` 1 the
// origin already joins the standard product list; with 0 a NOT EXISTS leaves out the products of
// that list, so a product cannot come from both branches. Several matching releases of a product
// fold into one row with the lowest prices and the highest commission and weight: released prices
// of 9.00 and 9.50 show as 9.00. Rows still split by VENDA_LIBERADA, as it is part of the
// grouping. Column order must agree with the hand-written middle branch in the constructor.
std::string agrupadas(const std::string& origem, int padrao) {
    return "/*PRG #6575*/ SELECT P.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, P.DESCRICAO,"
           " TO_NUMBER(KALDO.SO_NUMERO(SUBSTR(P.CODIGO_PRODUTO, 1, 50))) ORDEM,"
           " MIN(L.PRECO_ANTERIOR) PRECO_ANTERIOR, MIN(L.PRECO_LIBERADO) PRECO_LIBERADO,"
           " MAX(L.ALTERA_COMISSAO) ALTERA_COMISSAO, MAX(L.COMISSAO) COMISSAO,"
           " MAX(L.PESO_MINIMO_LIBERACAO) PESO_MINIMO_LIBERACAO, L.SEQUENCIAL_CONDICAO_PAGAMENTO,"
           " NVL(L.VENDA_LIBERADA, 0) VENDA_LIBERADA, " +
           std::to_string(padrao) + " PADRAO " + origem + " WHERE " + kLiberacaoDoCabecalho +
           (padrao == 1 ? std::string()
                        : " AND NOT EXISTS (SELECT 1 FROM KALDO_VEN.LIBERACAO_PRECO_PRODUTO D"
                          " WHERE D.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO)") +
           " GROUP BY P.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, P.DESCRICAO, L.SEQUENCIAL_CONDICAO_PAGAMENTO,"
           " NVL(L.VENDA_LIBERADA, 0)";
}

// The client's sales region, for the minimum price.
const char* kRegiaoCliente =
    "(SELECT C.SEQUENCIAL_REGIAO_VENDA FROM KALDO_FIN.CLIENTE C WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE)";

// Shows the message, then leaves the running event by exception, so nothing after the call runs in
// the caller. Keys that must not survive the refusal have to be cleared before calling it.
[[noreturn]] void recusa(const char* texto, MsgType tipo) {
    ui::messageDlg(texto, tipo, ui::Buttons_OK);
    throw rtl::Abort();
}

} // namespace

// Creates the controls, prepares the SQL and wires the events, without opening a query; FormShow
// does that once the header has its first values. The events are connected last, when the controls
// and queries they use exist.
TF_LiberacaoPrecoProduto::TF_LiberacaoPrecoProduto(ui::Component* owner) : TF_Single_Form5(owner) {
    setCaption("Planilha de Liberação");
    setName("F_LiberacaoPrecoProduto");
    b_execute = create<ui::Button>("b_execute", ToolBar1, "Executa");
    B_Adiciona = create<ui::Button>("B_Adiciona", ToolBar1, "&Incluir");
    B_Exclui = create<ui::Button>("B_Exclui", ToolBar1, "&Excluir");
    b_produtos = create<ui::Button>("b_produtos", ToolBar1, "&Produtos Padrão");
    b_produtos->setWidth(120);
    b_produtos->setHint("Produtos Padrão");
    b_produtos->setShowHint(true);
    PopupMenu1 = create<ui::Menu>("PopupMenu1");
    Execute1 = PopupMenu1->addItem("Execute1", "Execute", ui::key::F9);
    Incluir1 = PopupMenu1->addItem("Incluir1", "&Incluir", ui::shortCut(ui::key::Insert, ui::ssCtrl));
    Excluir1 = PopupMenu1->addItem("Excluir1", "&Excluir", ui::shortCut(ui::key::Delete, ui::ssCtrl));
    ProdutosPadrao1 = PopupMenu1->addItem("ProdutosPadrao1", "&Produtos Padrão");
    setPopupMenu(PopupMenu1);

    pnlCabecalho = create<ui::Panel>("pnlCabecalho", this);
    pnlCabecalho->setAlign(ui::Align::Top);
    auto* empresa = create<ui::Panel>("pnlEmpresa", pnlCabecalho);
    create<ui::Label>("lblEmpresa", empresa, "Empresa")->setWidth(110);
    dblEmpresa = create<ui::DbLookupCombo>("dblEmpresa", empresa);
    dblEmpresa->setWidth(320);
    QEmpresa = create<data::Query>("QEmpresa");
    // Lists the companies the user has permission for, plus a row with key 0 for all of them.
    // empresaCaixa gives the same 0 when nothing is chosen.
    QEmpresa->sql = {"/*PRG #6575*/ SELECT CODIGO_EMPRESA, RAZAO_SOCIAL FROM (",
                     "SELECT E.CODIGO_EMPRESA, '(' || TO_CHAR(E.CODIGO_EMPRESA, 'FM09') || ') ' || E.RAZAO_SOCIAL RAZAO_SOCIAL",
                     "  FROM KALDO_FIS.EMPRESA E WHERE KALDO.PERMISSAO_EMPRESA(E.CODIGO_EMPRESA) = 1",
                     "UNION ALL SELECT 0, '<Todas>' FROM DUAL) ORDER BY RAZAO_SOCIAL"};
    DS_Empresa = create<data::DataSource>("DS_Empresa", QEmpresa);
    dblEmpresa->listSource = DS_Empresa;
    dblEmpresa->keyField = "CODIGO_EMPRESA";
    dblEmpresa->listField = "RAZAO_SOCIAL";

    // Builds one header line: label, edit, search button and a label for the name found. The edit,
    // button and label come in as references to pointers, so the lambda fills the form's own
    // members. `numero` limits typing to digits, which is set for the client and the
    // representative but not for the table and the condition.
    auto linha = [this](const char* nome, const char* rotulo, ui::Edit*& edit, const char* nomeEdit, ui::Button*& botao,
                        const char* nomeBotao, const char* dica, ui::Label*& texto, const char* nomeTexto, bool numero) {
        auto* p = create<ui::Panel>(nome, pnlCabecalho);
        create<ui::Label>(std::string("lbl") + nomeEdit, p, rotulo)->setWidth(110);
        edit = create<ui::Edit>(nomeEdit, p);
        edit->setWidth(90);
        edit->setNumbersOnly(numero);
        botao = create<ui::Button>(nomeBotao, p, "...");
        botao->setKind(ui::ButtonKind::Speed);
        botao->setHint(dica);
        botao->setShowHint(true);
        texto = create<ui::Label>(nomeTexto, p);
        texto->setWidth(320);
    };
    // The numbers in the control names do not follow the screen order: NumEdit2 holds the client
    // and NumEdit1, on the next line, the representative.
    linha("pnlCliente", "Cliente", NumEdit2, "NumEdit2", SpeedButton8, "SpeedButton8", "Pesquisa Clientes", Label5, "Label5",
          true);
    linha("pnlRepresentante", "Representante", NumEdit1, "NumEdit1", SpeedButton2, "SpeedButton2", "Pesquisa Representantes",
          Label2, "Label2", true);
    linha("pnlTabela", "Tabela de Preço", NumEdit3, "NumEdit3", SpeedButton3, "SpeedButton3", "Pesquisa Tabela de Preços",
          Label6, "Label6", false);
    linha("pnlCondicao", "Condição", NumEdit4, "NumEdit4", SpeedButton4, "SpeedButton4", "Pesquisa Condições de Pagamento",
          Label9, "Label9", false);
    auto* periodo = create<ui::Panel>("pnlPeriodo", pnlCabecalho);
    CheckBox1 = create<ui::CheckBox>("CheckBox1", periodo, "Rede");
    create<ui::Label>("lblData", periodo, "Data");
    AdrockDateTimeEdit1 = create<ui::DateEdit>("AdrockDateTimeEdit1", periodo);
    AdrockDateTimeEdit2 = create<ui::DateEdit>("AdrockDateTimeEdit2", periodo);

    Q_Produtos = create<data::Query>("Q_Produtos");
    // Three branches make up the grid: standard products with a matching release, standard
    // products without one, and released products outside the standard list. The middle branch has
    // no release to read, so it takes the minimum price from the package and zeros for the other
    // figures, with PADRAO 1. Column names come from the first branch, and ORDER BY 4 sorts by the
    // number drawn from the product code, so that code 9 comes before code 10.
    Q_Produtos->sql = {
        agrupadas("FROM KALDO_VEN.LIBERACAO_PRECO_PRODUTO D JOIN KALDO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = D.SEQUENCIAL_PRODUTO"
                  " JOIN KALDO_VEN.LIBERACAO_PRECO L ON L.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO",
                  1),
        "UNION ALL",
        "SELECT P.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, P.DESCRICAO, TO_NUMBER(KALDO.SO_NUMERO(SUBSTR(P.CODIGO_PRODUTO, 1, 50))),",
        "       KALDO_VEN.PKG_TABELA_PRECO.PRECO_MINIMO(:SEQUENCIAL_TABELA_PRECO, P.SEQUENCIAL_PRODUTO, :CODIGO_EMPRESA,",
        "         :CODIGO_CLIENTE, :SEQUENCIAL_CONDICAO_PAGAMENTO, :DATA_INICIAL, P.SEQUENCIAL_LINHA,",
        std::string("         ") + kRegiaoCliente + ", :CODIGO_REPRESENTANTE),",
        "       0, 0, 0, 0, 0, 0, 1",
        "  FROM KALDO_VEN.LIBERACAO_PRECO_PRODUTO D JOIN KALDO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = D.SEQUENCIAL_PRODUTO",
        std::string(" WHERE NOT EXISTS (SELECT 1 FROM KALDO_VEN.LIBERACAO_PRECO L WHERE L.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO"
                    " AND ") + kLiberacaoDoCabecalho + ")",
        "UNION ALL",
        agrupadas("FROM KALDO_VEN.LIBERACAO_PRECO L JOIN KALDO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO", 0),
        " ORDER BY 4"};
    DS_Produtos = create<data::DataSource>("DS_Produtos", Q_Produtos);

    Q_Parametros = create<data::Query>("Q_Parametros");
    // The NVL makes an unset parameter count as 0, which quantidadeLivre reads as not allowed.
    Q_Parametros->sql = {"/*PRG #6575*/ SELECT NVL(LIBERAR_PRECO_ACORDO_QTDE_NEG, 0) LIBERAR_PRECO_ACORDO_QTDE_NEG",
                         "  FROM KALDO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"};
    Q_Entidade = create<data::Query>("Q_Entidade");
    Q_Entidade->sql = {"/*PRG #6575*/ SELECT ID_ENTIDADE, FANTASIA FROM KALDO_VEN.ENTIDADE WHERE CODIGO_ENTIDADE = :CODIGO"};
    // One posted row: the matching releases of the product are updated, or one is inserted.
    Q_Atualiza = create<data::Query>("Q_Atualiza");
    // A released price of 0 writes nothing, so a row that was only looked at or filled without a
    // price leaves no release behind. Otherwise the update comes first, and the insert runs only
    // if it touched no row. The update's WHERE sees the old dates while SET stores the header's: a
    // release valid from the 1st to the 31st, saved under a header of the 10th to the 12th, ends
    // up valid from the 10th to the 12th. A condition of 0 is stored as NULL, which is why the
    // match compares through NVL. With `rede` 1 the weight is stored as NULL. The block commits by
    // itself, so a saved row cannot be undone by a later rollback.
    Q_Atualiza->sql = {
        "/*PRG #6575*/ BEGIN",
        "  IF :preco_liberado <> 0 THEN",
        "    UPDATE KALDO_VEN.LIBERACAO_PRECO",
        "       SET PRECO_ANTERIOR = :preco_anterior, PRECO_LIBERADO = :preco_liberado,",
        "           PESO_MINIMO_LIBERACAO = DECODE(:rede, 1, NULL, :peso_minimo_liberacao),",
        "           DATA_VENCIMENTO = :data_vencimento, DATA_VENCIMENTO_FINAL = :data_vencimento_final,",
        "           COMISSAO = :comissao, ALTERA_COMISSAO = :altera_comissao, REDE = :rede,",
        "           VENDA_LIBERADA = :venda_liberada, LIBERADO_PRECO_FORA_ALCADA = :liberado_preco_fora_alcada",
        "     WHERE CODIGO_EMPRESA = :codigo_empresa AND CODIGO_CLIENTE = :codigo_cliente",
        "       AND CODIGO_REPRESENTANTE = :codigo_representante AND SEQUENCIAL_TABELA_PRECO = :sequencial_tabela_preco",
        "       AND NVL(SEQUENCIAL_CONDICAO_PAGAMENTO, 0) = :sequencial_condicao_pagamento",
        "       AND SEQUENCIAL_PRODUTO = :sequencial_produto",
        "       AND :data_vencimento BETWEEN DATA_VENCIMENTO AND NVL(DATA_VENCIMENTO_FINAL, DATA_VENCIMENTO)",
        "       AND :data_vencimento_final BETWEEN DATA_VENCIMENTO AND NVL(DATA_VENCIMENTO_FINAL, DATA_VENCIMENTO);",
        "    IF SQL%ROWCOUNT = 0 THEN",
        "      INSERT INTO KALDO_VEN.LIBERACAO_PRECO (ID_LIBERACAO_PRECO, CODIGO_EMPRESA, CODIGO_CLIENTE, CODIGO_REPRESENTANTE,",
        "             SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO, SEQUENCIAL_PRODUTO, PRECO_ANTERIOR, PRECO_LIBERADO,",
        "             PESO_MINIMO_LIBERACAO, DATA_VENCIMENTO, DATA_VENCIMENTO_FINAL, COMISSAO, ALTERA_COMISSAO, REDE,",
        "             VENDA_LIBERADA, LIBERADO_PRECO_FORA_ALCADA)",
        "      VALUES (:id_liberacao_preco, :codigo_empresa, :codigo_cliente, :codigo_representante,",
        "             :sequencial_tabela_preco, DECODE(:sequencial_condicao_pagamento, 0, NULL, :sequencial_condicao_pagamento),",
        "             :sequencial_produto, :preco_anterior, :preco_liberado, DECODE(:rede, 1, NULL, :peso_minimo_liberacao),",
        "             :data_vencimento, :data_vencimento_final, :comissao, :altera_comissao, :rede, :venda_liberada,",
        "             :liberado_preco_fora_alcada);",
        "    END IF;",
        "  END IF;",
        "  COMMIT;",
        "END;"};

    cxGrid1 = create<ui::Grid>("cxGrid1", this);
    cxGrid1->setAlign(ui::Align::Client);
    DTVProduto = cxGrid1->view();
    DTVProduto->setDataSource(DS_Produtos);
    DTVProduto->showFooter = true;
    // The grid offers an empty row for typing a new product; Q_ProdutosBeforePost drops it again
    // if it is left without a code.
    DTVProduto->newItemRow = true;
    DTVProduto->goToNextCellOnEnter = true;
    auto coluna = [this](const char* campo, const char* titulo, bool somenteLeitura) {
        ui::GridColumn* c = DTVProduto->addColumn(campo, titulo);
        c->readOnly = somenteLeitura;
        return c;
    };
    DTVProdutoCODIGO_PRODUTO = coluna("CODIGO_PRODUTO", "Código", false);
    DTVProdutoCODIGO_PRODUTO->buttons = {"..."};
    DTVProdutoDESCRICAO_PRODUTO = coluna("DESCRICAO", "Descrição", true);
    DTVProdutoDESCRICAO_PRODUTO->width = 260;
    DTVProdutoPESO_MINIMO = coluna("PESO_MINIMO_LIBERACAO", "Peso Mínimo", false);
    DTVProdutoPESO_MINIMO->displayFormat = "###,##0.000";
    DTVProdutoPESO_MINIMO->width = 90;
    // The table price is read-only for the user; it is filled by CarregaProduto and, for tables
    // priced by quantity, by the validation of the weight column.
    DTVProdutoPRECO_ANTERIOR = coluna("PRECO_ANTERIOR", "Preço Tabela", true);
    DTVProdutoPRECO_ANTERIOR->width = 90;
    DTVProdutoPRECO_LIBERADO = coluna("PRECO_LIBERADO", "Preço Liberado", false);
    DTVProdutoPRECO_LIBERADO->width = 90;
    DTVProdutoVENDA_LIBERADA = coluna("VENDA_LIBERADA", "Forçar Venda Liberada", false);
    DTVProdutoVENDA_LIBERADA->width = 130;
    DTVProdutoVENDA_LIBERADA->kind = ui::ColumnKind::CheckBox;
    DTVProdutoVENDA_LIBERADA->immediatePost = false;
    DTVProdutoALTERA_COMISSAO = coluna("ALTERA_COMISSAO", " ", false);   // no caption
    DTVProdutoALTERA_COMISSAO->width = 24;
    DTVProdutoALTERA_COMISSAO->kind = ui::ColumnKind::CheckBox;
    DTVProdutoALTERA_COMISSAO->immediatePost = false;
    DTVProdutoCOMISSAO = coluna("COMISSAO", "Comissão", false);
    lblLegenda = create<ui::Label>("lblLegenda", this);
    lblLegenda->setAlign(ui::Align::Bottom);

    NumEdit2->onExit = [this] { NumEdit2Exit(); };
    NumEdit1->onExit = [this] { NumEdit1Exit(); };
    NumEdit3->onExit = [this] { NumEdit3Exit(); };
    NumEdit4->onExit = [this] { NumEdit4Exit(); };
    // F3 in a header edit presses the search button beside it. The button pointer is copied into
    // each lambda, since the handlers run long after the loop variables are gone.
    for (auto [edit, botao] : {std::pair{NumEdit2, SpeedButton8}, std::pair{NumEdit1, SpeedButton2},
                               std::pair{NumEdit3, SpeedButton3}, std::pair{NumEdit4, SpeedButton4}})
        edit->onKeyDown = [b = botao](int& key, ui::ShiftState) {
            if (key == ui::key::F3) b->click();
        };
    SpeedButton8->onClick = [this] { SpeedButton8Click(); };
    SpeedButton2->onClick = [this] { SpeedButton2Click(); };
    SpeedButton3->onClick = [this] { SpeedButton3Click(); };
    SpeedButton4->onClick = [this] { SpeedButton4Click(); };
    CheckBox1->onClick = [this] { CheckBox1Click(); };
    // Leaving the end date reloads the grid; the start date has no exit handler of its own, so a
    // change to it takes effect at the next reload.
    AdrockDateTimeEdit2->onExit = [this] { b_executeClick(); };
    dblEmpresa->onCloseUp = [this] { b_executeClick(); };
    b_execute->onClick = [this] { b_executeClick(); };
    Execute1->onClick = [this] { b_executeClick(); };
    B_Adiciona->onClick = [this] { B_AdicionaClick(); };
    Incluir1->onClick = [this] { B_AdicionaClick(); };
    B_Exclui->onClick = [this] { B_ExcluiClick(); };
    Excluir1->onClick = [this] { B_ExcluiClick(); };
    b_produtos->onClick = [this] { b_produtosClick(); };
    ProdutosPadrao1->onClick = [this] { b_produtosClick(); };
    B_Sair->onClick = [this] { B_SairClick(); };
    // Parameters are bound in the before-open event, so any code may simply close and open the
    // query without repeating the bindings.
    Q_Produtos->beforeOpen = [this](data::Dataset&) { Q_ProdutosBeforeOpen(); };
    Q_Produtos->afterOpen = [this](data::Dataset&) { Q_ProdutosAfterOpen(); };
    Q_Produtos->afterScroll = [this](data::Dataset&) { Q_ProdutosAfterScroll(); };
    Q_Produtos->afterInsert = [this](data::Dataset&) { Q_ProdutosAfterInsert(); };
    Q_Produtos->beforePost = [this](data::Dataset&) { Q_ProdutosBeforePost(); };
    DTVProdutoCODIGO_PRODUTO->onButtonClick = [this](int) { DTVProdutoCODIGO_PRODUTOPropertiesButtonClick(); };
    // The two extra arguments of the validation event are not used: an unknown code is handled in
    // CarregaProduto by a message and by dropping the row.
    DTVProdutoCODIGO_PRODUTO->onValidate = [this](Value& v, bool&, std::string&) { DTVProdutoCODIGO_PRODUTOPropertiesValidate(v); };
    DTVProdutoPESO_MINIMO->onValidate = [this](Value& v, bool&, std::string&) { DTVProdutoPESO_MINIMOPropertiesValidate(v); };
    cxGrid1->onKeyDown = [this](int& key, ui::ShiftState) { DTVProdutoKeyDown(key); };
    // Moving to another record and clicking a cell both lead to the same check of the focused
    // column, so the legend follows either way of moving.
    DTVProduto->onFocusedRecordChanged = [this] { DTVProdutoFocusedItemChanged(); };
    DTVProduto->onCellClick = [this](int, ui::GridColumn*) { DTVProdutoFocusedItemChanged(); };
    onKeyUp = [this](int& key, ui::ShiftState) { FormKeyUp(key); };
    onShow = [this] { FormShow(); };
}

// True while a row has changes not yet posted, whether it is new or existing. Handlers that set
// fields test this first, because edit() is needed only when the row is still being browsed.
bool TF_LiberacaoPrecoProduto::editando() const {
    return Q_Produtos->state() == DatasetState::Edit || Q_Produtos->state() == DatasetState::Insert;
}

// Company chosen in the combo, with 0 instead of null so that it can always be bound and matches
// the row for all companies.
Value TF_LiberacaoPrecoProduto::empresaCaixa() const {
    Value v = dblEmpresa->keyValue();
    return v.isNull() ? Value(0) : v;
}

// Reads the parameters of the company now in the combo. It closes first, because the new parameter
// value counts only when the query is opened again.
void TF_LiberacaoPrecoProduto::abreParametros() {
    Q_Parametros->close();
    Q_Parametros->paramByName("CODIGO_EMPRESA").setValue(empresaCaixa());
    Q_Parametros->open();
}

// The weight may be typed when Rede is not ticked and the company's parameter is 1. A closed query
// or a company without a parameter row counts as not allowed, so this can be called before the
// first load.
bool TF_LiberacaoPrecoProduto::quantidadeLivre() const {
    return !CheckBox1->checked() && Q_Parametros->active() && !Q_Parametros->isEmpty() &&
           Q_Parametros->fieldByName("LIBERAR_PRECO_ACORDO_QTDE_NEG").asInteger() == 1;
}

// The order matters: Q_ProdutosBeforeOpen reads the two dates and the combo's company, so these
// are set before Q_Produtos is opened, and the company list is opened before a key is selected in
// it.
void TF_LiberacaoPrecoProduto::FormShow() {
    const Value empresa = U_KALDO::Nvl(U_KALDO::CurrentCompany(), Value(0));
    v_codigo_empresa = data::valueAsFloat(empresa);
    // Today comes from the server without the time of day, so that the header period is compared
    // with the validity dates as whole days.
    const rtl::DateTime hoje = U_KALDO::ServerDateTime().dateOnly();
    AdrockDateTimeEdit1->setDate(hoje);
    AdrockDateTimeEdit2->setDate(hoje);
    QEmpresa->close();
    QEmpresa->open();
    dblEmpresa->setKeyValue(empresa);
    Q_Produtos->close();
    Q_Produtos->open();
    if (dblEmpresa->canFocus()) dblEmpresa->setFocus();
    abreParametros();
    lblLegenda->setCaption("");
}

// ---- header ------------------------------------------------------------------------

void TF_LiberacaoPrecoProduto::escolhe(ui::Edit* edit, const Value& escolhido) {
    // A search closed without a choice gives null, and the field and its key stay as they were.
    if (escolhido.isNull()) return;
    edit->setText(data::valueAsString(escolhido));
    // Setting the text alone would leave the old key in place; running the exit handler resolves
    // the new code just as if it had been typed.
    edit->exit();
}

// Offers clients that still have a representative link not marked as deleted. DISTINCT is needed
// because a client linked to three representatives would otherwise appear three times.
void TF_LiberacaoPrecoProduto::SpeedButton8Click() {
    Value v = orders::pesquisa("/*PRG #6575*/ SELECT DISTINCT E.CODIGO_ENTIDADE \"Código\", E.FANTASIA \"Fantasia\","
                               " E.NOME \"Razão Social\", E.CPF_CNPJ \"CNPJ\" FROM KALDO_FIN.CLIENTE_REPRESENTANTE CR"
                               " JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = CR.CODIGO_CLIENTE"
                               " JOIN KALDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE"
                               " WHERE CR.DATA_EXCLUSAO IS NULL AND CR.USUARIO_EXCLUSAO IS NULL ORDER BY 2",
                               1, 3, 2);
    escolhe(NumEdit2, v);
}

// Offers just the representatives linked to the current client, so the client has to be resolved
// first; with a client key of 0 the search runs for client 0.
void TF_LiberacaoPrecoProduto::SpeedButton2Click() {
    Value v = orders::pesquisa("/*PRG #6575*/ SELECT DISTINCT E.CODIGO_ENTIDADE \"Código\", E.FANTASIA \"Fantasia\","
                               " E.NOME \"Razão Social\", E.CPF_CNPJ \"CNPJ\" FROM KALDO_FIN.CLIENTE_REPRESENTANTE CR"
                               " JOIN KALDO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = CR.CODIGO_REPRESENTANTE"
                               " JOIN KALDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE"
                               " WHERE CR.CODIGO_CLIENTE = :CODIGO_CLIENTE"
                               " AND CR.DATA_EXCLUSAO IS NULL AND CR.USUARIO_EXCLUSAO IS NULL ORDER BY 2",
                               1, 3, 2, {{"CODIGO_CLIENTE", Value(v_codigo_cliente)}});
    escolhe(NumEdit1, v);
}

// Limits the tables to those of the chosen representative and company that are not cancelled, so
// it depends on both already being set.
void TF_LiberacaoPrecoProduto::SpeedButton3Click() {
    Value v = orders::pesquisa("/*PRG #6575*/ SELECT T.NUMERO_TABELA \"Número Tabela\", T.DESCRICAO \"Descrição\""
                               " FROM KALDO_VEN.TABELA_PRECO T JOIN KALDO_VEN.TABELA_PRECO_REPRESENTANTE TR"
                               " ON TR.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO"
                               " WHERE TR.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE AND T.CODIGO_EMPRESA = :CODIGO_EMPRESA"
                               " AND NVL(T.CANCELADO, 0) <> 1",
                               1, 3, 1,
                               {{"CODIGO_REPRESENTANTE", Value(v_codigo_representante)}, {"CODIGO_EMPRESA", empresaCaixa()}});
    escolhe(NumEdit3, v);
}

// The list of allowed conditions is bound to the client and the table. NumEdit4Exit checks the
// code again with CondicaoPermitida, since a condition can also be typed without the search.
void TF_LiberacaoPrecoProduto::SpeedButton4Click() {
    Value v = orders::pesquisa(orders::SqlCondicoesPermitidas(), 2, 3, 1,
                               {{"CODIGO_CLIENTE", Value(v_codigo_cliente)},
                                {"SEQUENCIAL_TABELA_PRECO", Value(v_sequencial_tabela_preco)}});
    escolhe(NumEdit4, v);
}

// Goes from the typed entity code to the entity's id and from there to the client key, then sets
// the rest of the header. An empty or unreadable code becomes 0. The edits hold codes for the
// user, while the queries need the keys, so v_codigo_cliente is what the later steps use.
void TF_LiberacaoPrecoProduto::NumEdit2Exit() {
    Q_Entidade->close();
    Q_Entidade->paramByName("CODIGO").setValue(Value(rtl::strToIntDef(NumEdit2->text(), 0)));
    Q_Entidade->open();
    const Value entidade = Q_Entidade->isEmpty() ? Value() : Q_Entidade->fieldValue("ID_ENTIDADE");
    // Cleared before the lookup, so an unknown code does not leave the previous client's key in
    // force.
    v_codigo_cliente = 0;
    if (!entidade.isNull())
        v_codigo_cliente = data::valueAsFloat(
            U_KALDO::Nvl(U_KALDO::RetornaCampo("KALDO_FIN.CLIENTE", "CODIGO_CLIENTE", "ID_ENTIDADE", "", entidade), Value(0)));
    Label5->setCaption(Q_Entidade->isEmpty() ? std::string() : Q_Entidade->fieldByName("FANTASIA").asString());
    // The key is zeroed before the refusal because recusa does not return; the representative and
    // the table are then not looked up.
    if (!entidade.isNull() && data::valueAsInteger(entidade) != 0 && U_KALDO::EntidadeAtiva(data::valueAsInteger(entidade)) == 0) {
        v_codigo_cliente = 0;
        recusa("Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ", MsgType::Error);
    }
    // Representatives are sorted by entity code from the highest down and the first is proposed:
    // with links to 12 and 40, the field gets 40.
    auto reps = consulta::abre({"/*PRG #6575*/ SELECT E.CODIGO_ENTIDADE FROM KALDO_FIN.CLIENTE_REPRESENTANTE CR",
                                "  JOIN KALDO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = CR.CODIGO_REPRESENTANTE",
                                "  JOIN KALDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE",
                                " WHERE CR.CODIGO_CLIENTE = :cliente AND CR.DATA_EXCLUSAO IS NULL AND CR.USUARIO_EXCLUSAO IS NULL",
                                " ORDER BY E.CODIGO_ENTIDADE DESC"},
                               {{"cliente", Value(v_codigo_cliente)}});
    // A client without any live representative link stops here, before the representative and
    // table fields are changed.
    if (reps->isEmpty())
        recusa("Atenção! O cliente informado não está parametrizado em nenhum Representante. Por favor, verifique!",
               MsgType::Error);
    NumEdit1->setText(reps->fieldByName("CODIGO_ENTIDADE").asString());
    // Called directly, since writing the text does not resolve the code. It has to come before the
    // table lookup, which binds v_codigo_representante. If the representative is inactive, its
    // refusal passes through here and the table is not proposed.
    NumEdit1Exit();
    // Proposes a table of this representative in the chosen company that is not cancelled.
    // NumEdit3Exit then resolves the number, and also deals with the case where none was found by
    // trying the client's own table.
    Value tabela = consulta::valor({"/*PRG #6575*/ SELECT T.NUMERO_TABELA FROM KALDO_VEN.TABELA_PRECO T",
                                    "  JOIN KALDO_VEN.TABELA_PRECO_REPRESENTANTE TR ON TR.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO",
                                    " WHERE TR.CODIGO_REPRESENTANTE = :rep AND T.CODIGO_EMPRESA = :empresa AND NVL(T.CANCELADO, 0) <> 1"},
                                   {{"rep", Value(v_codigo_representante)}, {"empresa", empresaCaixa()}});
    NumEdit3->setText(data::valueAsString(tabela));
    NumEdit3Exit();
}

// Resolves the representative in the same two steps as the client: entity code to entity id, then
// to the representative's key. It does not touch the table or reload the grid; when the client
// field drives it, NumEdit2Exit goes on with the table.
void TF_LiberacaoPrecoProduto::NumEdit1Exit() {
    Q_Entidade->close();
    Q_Entidade->paramByName("CODIGO").setValue(Value(rtl::strToIntDef(NumEdit1->text(), 0)));
    Q_Entidade->open();
    const Value entidade = Q_Entidade->isEmpty() ? Value() : Q_Entidade->fieldValue("ID_ENTIDADE");
    v_codigo_representante = 0;
    Value rep = entidade.isNull() ? Value()
                                  : U_KALDO::RetornaCampo("KALDO_FIN.REPRESENTANTE", "CODIGO_REPRESENTANTE", "ID_ENTIDADE", "",
                                                          entidade);
    Label2->setCaption(Q_Entidade->isEmpty() ? std::string() : Q_Entidade->fieldByName("FANTASIA").asString());
    // An entity that is unknown or is not a representative leaves the key at 0 without a message.
    if (rep.isNull()) return;
    v_codigo_representante = data::valueAsFloat(rep);
    if (U_KALDO::EntidadeAtiva(data::valueAsInteger(entidade)) == 0) {
        // Zeroed again before the refusal, so that an inactive representative cannot be used by
        // the queries that follow.
        v_codigo_representante = 0;
        recusa("Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ", MsgType::Error);
    }
}

// Finds the table by its number within the chosen company, since the key, the quantity behaviour
// and the use of a condition all depend on it. When the number is unknown it tries the client's
// own table, and the key is 0 if there is none either.
void TF_LiberacaoPrecoProduto::NumEdit3Exit() {
    v_sequencial_tabela_preco = 0;
    auto t = consulta::abre({"/*PRG #6575*/ SELECT SEQUENCIAL_TABELA_PRECO, DESCRICAO, TIPO_PRECO,",
                             "       NVL(VARIACAO_UNIDADE_VENDIDA, 0) VARIACAO_UNIDADE_VENDIDA",
                             "  FROM KALDO_VEN.TABELA_PRECO WHERE NUMERO_TABELA = :numero AND CODIGO_EMPRESA = :empresa"},
                            {{"numero", Value(rtl::trim(NumEdit3->text()))}, {"empresa", empresaCaixa()}});
    if (t->isEmpty()) {
        // The client's own table takes the place of an unknown number.
        auto c = consulta::abre({"/*PRG #6575*/ SELECT T.SEQUENCIAL_TABELA_PRECO, T.NUMERO_TABELA, T.DESCRICAO",
                                 "  FROM KALDO_FIN.CLIENTE C JOIN KALDO_VEN.TABELA_PRECO T",
                                 "    ON T.SEQUENCIAL_TABELA_PRECO = C.SEQUENCIAL_TABELA_PRECO",
                                 " WHERE C.CODIGO_CLIENTE = :cliente AND NVL(T.CANCELADO, 0) <> 1"},
                                {{"cliente", Value(v_codigo_cliente)}});
        v_sequencial_tabela_preco = c->isEmpty() ? 0 : c->fieldByName("SEQUENCIAL_TABELA_PRECO").asFloat();
        NumEdit3->setText(c->isEmpty() ? std::string() : c->fieldByName("NUMERO_TABELA").asString());
        Label6->setCaption(c->isEmpty() ? std::string() : c->fieldByName("DESCRICAO").asString());
        return;
    }
    v_sequencial_tabela_preco = t->fieldByName("SEQUENCIAL_TABELA_PRECO").asFloat();
    Label6->setCaption(t->fieldByName("DESCRICAO").asString());
    // Kept for the grid: any value other than 0 opens the weight column, and 1 also makes that
    // column a quantity from which the table price is looked up.
    v_variacao_unidade_vendida = t->fieldByName("VARIACAO_UNIDADE_VENDIDA").asFloat();
    // A table of type UN takes no condition, so the field and its button are disabled; any other
    // type enables them again, which matters when the user moves from one kind of table to the
    // other.
    const bool unica = t->fieldByName("TIPO_PRECO").asString() == "UN";
    NumEdit4->setEnabled(!unica);
    SpeedButton4->setEnabled(!unica);
    if (unica) {
        NumEdit4->setText("");
        // Key 0 makes the query and the saving look for releases stored without a condition, as
        // both compare through NVL with 0.
        v_sequencial_condicao_pagamento = 0;
        return;
    }
    // The first condition of the client's situation is proposed.
    Value condicao = consulta::valor({"/*PRG #6575*/ SELECT CP.CODIGO_CONDICAO_PAGAMENTO FROM KALDO_FIN.CLIENTE C",
                                      "  JOIN KALDO_FIN.CONDICAO_SITUACAO CS ON CS.SEQUENCIAL_SITUACAO_CLIENTE = C.SEQUENCIAL_SITUACAO_CLIENTE",
                                      "  JOIN KALDO_VEN.CONDICAO_PAGAMENTO CP",
                                      "    ON CP.SEQUENCIAL_CONDICAO_PAGAMENTO = CS.SEQUENCIAL_CONDICAO_PAGAMENTO",
                                      " WHERE C.CODIGO_CLIENTE = :cliente"},
                                     {{"cliente", Value(v_codigo_cliente)}});
    NumEdit4->setText(data::valueAsString(condicao));
    // Resolves the proposed code, checks that it is allowed and, if it is, reloads the grid, which
    // ends the chain started by the client field.
    NumEdit4Exit();
}

// Turns the condition code into its key, checks it against client and table and reloads the grid.
// The problems found here give a message and a plain return rather than an Abort, so the exit
// handlers that called this one finish normally.
void TF_LiberacaoPrecoProduto::NumEdit4Exit() {
    v_sequencial_condicao_pagamento = 0;
    const std::string codigo = rtl::trim(NumEdit4->text());
    // No code means no condition: the key stays 0 and the grid is not reloaded from here.
    if (codigo.empty()) return;
    Value seq = U_KALDO::RetornaCampo("KALDO_VEN.CONDICAO_PAGAMENTO", "SEQUENCIAL_CONDICAO_PAGAMENTO",
                                      "CODIGO_CONDICAO_PAGAMENTO", "", Value(codigo));
    if (seq.isNull()) {
        ui::messageBox("Condição não informada ou não cadastrada!", "Atenção", MsgType::Warning);
        if (NumEdit4->canFocus()) NumEdit4->setFocus();
        return;
    }
    v_sequencial_condicao_pagamento = data::valueAsFloat(seq);
    if (!orders::CondicaoPermitida(Value(v_codigo_cliente), Value(v_sequencial_tabela_preco), seq)) {
        ui::messageDlg(orders::kCondicaoNaoPermitida, MsgType::Warning, ui::Buttons_OK);
        // The table is chosen again: until then every posted row is refused by the condition check.
        v_sequencial_tabela_preco = 0;
        if (NumEdit4->canFocus()) NumEdit4->setFocus();
        Label9->setCaption("");
        return;
    }
    Label9->setCaption(data::valueAsString(U_KALDO::RetornaCampo("KALDO_VEN.CONDICAO_PAGAMENTO", "DESCRICAO",
                                                                 "SEQUENCIAL_CONDICAO_PAGAMENTO", "", seq)));
    // Reached only with a known and allowed condition, so the grid is loaded for a header that has
    // passed these checks.
    b_executeClick();
}

// ---- grid --------------------------------------------------------------------------

bool TF_LiberacaoPrecoProduto::gravaPendente() {
    // Saves the open row before an action that would lose it, and tells the caller whether to go
    // on. With nothing being edited it answers true at once. Only Abort is caught; a database
    // error from the save passes on to the caller.
    if (!Q_Produtos->active() || !editando()) return true;
    try {
        Q_Produtos->post();
    } catch (const rtl::Abort&) {
        // An Abort can mean two things, told apart by the state left behind. An empty row was
        // cancelled, so the dataset is back in browse and the action may go on; a refused price or
        // condition leaves the row in edit or insert, and the result is false so that the user can
        // correct it.
        return Q_Produtos->state() == DatasetState::Browse;   // an empty row was dropped
    }
    return true;
}

// Reloads the grid for the current header. Closing would throw away an open row, so it is saved
// first, and it is written with the header keys as they are at this moment. A refused row keeps
// the grid as it is.
void TF_LiberacaoPrecoProduto::b_executeClick() {
    if (!gravaPendente()) return;
    Q_Produtos->close();
    Q_Produtos->open();
}

// Binds the header to the parameters shared by the three branches of the union. The dates go in
// without a time of day, to agree with the stored validity period.
void TF_LiberacaoPrecoProduto::Q_ProdutosBeforeOpen() {
    data::Query& q = *Q_Produtos;
    q.paramByName("CODIGO_EMPRESA").setValue(empresaCaixa());
    q.paramByName("CODIGO_CLIENTE").setValue(Value(v_codigo_cliente));
    q.paramByName("CODIGO_REPRESENTANTE").setValue(Value(v_codigo_representante));
    q.paramByName("SEQUENCIAL_TABELA_PRECO").setValue(Value(v_sequencial_tabela_preco));
    q.paramByName("SEQUENCIAL_CONDICAO_PAGAMENTO").setValue(Value(v_sequencial_condicao_pagamento));
    q.paramByName("DATA_INICIAL").setValue(Value(AdrockDateTimeEdit1->dateOr().dateOnly()));
    q.paramByName("DATA_FINAL").setValue(Value(AdrockDateTimeEdit2->dateOr().dateOnly()));
    // The company may have changed since the last load, and Q_ProdutosAfterOpen reads its
    // parameter through quantidadeLivre, so it is refreshed before the rows arrive.
    abreParametros();
}

// Fits the grid to the header just loaded: adding and editing are possible only when pronto()
// holds, and the weight column takes the caption, format and lock that the table and the company
// call for.
void TF_LiberacaoPrecoProduto::Q_ProdutosAfterOpen() {
    data::Query& q = *Q_Produtos;
    B_Adiciona->setEnabled(pronto());
    Incluir1->enabled = pronto();
    cxGrid1->setEnabled(pronto());
    // Called by hand so that the delete button is right after every load, including one that gives
    // no rows.
    Q_ProdutosAfterScroll();
    for (const char* f : {"PRECO_ANTERIOR", "PRECO_LIBERADO", "COMISSAO"}) q.fieldByName(f).setDisplayFormat(",0.00");
    q.fieldByName("PESO_MINIMO_LIBERACAO").setDisplayFormat(",0.000");
    // Either source is enough to open the column: the company's parameter with Rede not ticked, or
    // a table with a variation other than 0. A table with variation 1 therefore stays open even
    // where the parameter is 0.
    const bool livre = quantidadeLivre() || v_variacao_unidade_vendida != 0;
    // The lock is set on both the field and the grid column, and the two have to be changed
    // together, as CheckBox1Click also does.
    q.fieldByName("PESO_MINIMO_LIBERACAO").setReadOnly(!livre);
    DTVProdutoPESO_MINIMO->readOnly = !livre;
    // With variation 1 the column holds an expected quantity, so it is renamed and shown without
    // decimals; otherwise, where the parameter allows it, it is a weight with three decimals.
    if (v_variacao_unidade_vendida == 1) {
        DTVProdutoPESO_MINIMO->setCaption("Qtde Prevista");
        q.fieldByName("PESO_MINIMO_LIBERACAO").setDisplayFormat(",0");
    } else if (quantidadeLivre()) {
        DTVProdutoPESO_MINIMO->setCaption("Peso Mínimo");
        q.fieldByName("PESO_MINIMO_LIBERACAO").setDisplayFormat(",0.000");
    }
}

// Ticking Rede makes quantidadeLivre false and locks the weight, in keeping with the save, which
// stores NULL as the weight for such releases. Nothing happens while the grid is closed, since its
// fields may not exist yet.
void TF_LiberacaoPrecoProduto::CheckBox1Click() {
    if (!Q_Produtos->active()) return;
    const bool livre = quantidadeLivre();
    Q_Produtos->fieldByName("PESO_MINIMO_LIBERACAO").setReadOnly(!livre);
    DTVProdutoPESO_MINIMO->readOnly = !livre;
}

// Runs on each row change. Deleting is offered for rows with PADRAO 0, those outside the standard
// list; a standard product would come back with the next load through the union's middle branch,
// even without a release.
void TF_LiberacaoPrecoProduto::Q_ProdutosAfterScroll() {
    const bool exclui = pronto() && !Q_Produtos->isEmpty() && Q_Produtos->fieldByName("PADRAO").asInteger() == 0;
    B_Exclui->setEnabled(exclui);
    Excluir1->enabled = exclui;
}

// A row added by hand gets PADRAO 0, which marks it as outside the standard list and so open to
// deletion. The two check boxes start as 0 rather than null.
void TF_LiberacaoPrecoProduto::Q_ProdutosAfterInsert() {
    for (const char* f : {"PADRAO", "ALTERA_COMISSAO", "VENDA_LIBERADA"}) Q_Produtos->fieldByName(f).setInteger(0);
}

// Checks the row and writes it to the database. The checks come before the write, and any Abort
// raised here stops the post. The dataset cannot save by itself in a useful way, because a grid
// row may stand for several grouped releases.
void TF_LiberacaoPrecoProduto::Q_ProdutosBeforePost() {
    data::Query& q = *Q_Produtos;
    if (rtl::trim(q.fieldByName("CODIGO_PRODUTO").asString()).empty()) {
        // Cancelling before the Abort brings the dataset back to browse, which is the sign
        // gravaPendente uses to tell a dropped row from a refused one.
        q.cancel();
        throw rtl::Abort();
    }
    // Without a released price there is no release to carry a commission, so both commission
    // fields are reset.
    if (q.fieldByName("PRECO_LIBERADO").asFloat() == 0) {
        q.fieldByName("COMISSAO").setInteger(0);
        q.fieldByName("ALTERA_COMISSAO").setInteger(0);
    }
    // The condition is checked again at every save, because the client or the table may have
    // changed since it was typed. A condition of 0 needs no permission.
    if (v_sequencial_condicao_pagamento != 0 &&
        !orders::CondicaoPermitida(Value(v_codigo_cliente), Value(v_sequencial_tabela_preco),
                                   Value(v_sequencial_condicao_pagamento)))
        recusa(orders::kCondicaoNaoPermitida, MsgType::Warning);
    int foraAlcada = 0;
    const double anterior = q.fieldByName("PRECO_ANTERIOR").asFloat(), liberado = q.fieldByName("PRECO_LIBERADO").asFloat();
    // The band is checked only for a price below the table price: 10.00 released at 9.00 is
    // checked, at 10.00 or 11.00 it is not and the flag stays 0. A refusal keeps the row open for
    // correction, and a price outside the band that is permitted is saved with the flag set to 1.
    if (anterior > liberado) {
        switch (orders::VerificaFaixaLiberacao(anterior, liberado, orders::ModoFaixa::Bloqueio)) {
        case orders::Alcada::Recusado: throw rtl::Abort();
        case orders::Alcada::ForaPermitido: foraAlcada = 1; break;
        case orders::Alcada::Dentro: break;
        }
    }
    data::Query& a = *Q_Atualiza;
    // The block decides inside the database whether it inserts, so a new id is fetched for each
    // save; when the update finds a release, that id goes unused and leaves a gap.
    a.paramByName("id_liberacao_preco").setValue(Value(U_KALDO::ProximoSequencial("KALDO_VEN.SQ_LIBERACAO_PRECO")));
    a.paramByName("codigo_empresa").setValue(Value(v_codigo_empresa));
    a.paramByName("codigo_cliente").setValue(Value(v_codigo_cliente));
    a.paramByName("codigo_representante").setValue(Value(v_codigo_representante));
    a.paramByName("sequencial_tabela_preco").setValue(Value(v_sequencial_tabela_preco));
    a.paramByName("sequencial_condicao_pagamento").setValue(Value(v_sequencial_condicao_pagamento));
    // Parameter names are the field names in lower case, so upper-casing one gives the field to
    // read: preco_liberado takes its value from PRECO_LIBERADO. A new name in this list needs both
    // a field in the grid query and a parameter in the block.
    for (const char* f : {"sequencial_produto", "preco_anterior", "preco_liberado", "peso_minimo_liberacao", "comissao",
                          "altera_comissao", "venda_liberada"})
        a.paramByName(f).setValue(q.fieldValue(rtl::upper(f)));
    a.paramByName("data_vencimento").setValue(Value(AdrockDateTimeEdit1->dateOr().dateOnly()));
    a.paramByName("data_vencimento_final").setValue(Value(AdrockDateTimeEdit2->dateOr().dateOnly()));
    a.paramByName("rede").setValue(Value(CheckBox1->checked() ? 1 : 0));
    a.paramByName("liberado_preco_fora_alcada").setValue(Value(foraAlcada));
    // An error here leaves the event before the post completes, so the row stays open with what
    // the user typed.
    a.execSql();
}

// The open row is saved first; if it is refused, no new row is started and the user stays on the
// one to correct.
void TF_LiberacaoPrecoProduto::B_AdicionaClick() {
    if (!gravaPendente()) return;
    Q_Produtos->append();
    if (cxGrid1->canFocus()) cxGrid1->setFocus();
}

void TF_LiberacaoPrecoProduto::B_ExcluiClick() {
    // Repeats the check made by Q_ProdutosAfterScroll at the point of action, so that the handler
    // does nothing when deletion is not on offer, whichever control calls it.
    if (!B_Exclui->enabled()) return;
    if (ui::messageDlg("Deseja excluir registro?", MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes) return;
    data::Query& q = *Q_Produtos;
    if (q.state() == DatasetState::Insert) q.cancel();
    else if (q.state() == DatasetState::Edit) q.post();
    // Uses the same header condition as the grid query, so all the releases folded into the
    // displayed row are removed together. Releases of the product for another condition, or with a
    // period that does not hold both header dates, stay.
    consulta::executa({"/*PRG #6575*/ DELETE FROM KALDO_VEN.LIBERACAO_PRECO L",
                       std::string(" WHERE L.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO AND ") + kLiberacaoDoCabecalho},
                      {{"SEQUENCIAL_PRODUTO", q.fieldValue("SEQUENCIAL_PRODUTO")},
                       {"CODIGO_EMPRESA", Value(v_codigo_empresa)},
                       {"CODIGO_CLIENTE", Value(v_codigo_cliente)},
                       {"CODIGO_REPRESENTANTE", Value(v_codigo_representante)},
                       {"SEQUENCIAL_TABELA_PRECO", Value(v_sequencial_tabela_preco)},
                       {"SEQUENCIAL_CONDICAO_PAGAMENTO", Value(v_sequencial_condicao_pagamento)},
                       {"DATA_INICIAL", Value(AdrockDateTimeEdit1->dateOr().dateOnly())},
                       {"DATA_FINAL", Value(AdrockDateTimeEdit2->dateOr().dateOnly())}});
    // Makes the deletion permanent before the grid is read again; unlike the save block, the
    // DELETE carries no COMMIT of its own.
    if (data::Database* db = data::Database::find("Data_Base")) db->commit();
    q.close();
    q.open();
}

void TF_LiberacaoPrecoProduto::b_produtosClick() {
    ui::Released<TF_LiberacaoPrecoProdutoPadrao> padrao(new TF_LiberacaoPrecoProdutoPadrao(this));
    padrao->showModal();
    // The standard products are read from their table when the grid opens, so a reload is needed
    // for changes to that list to show.
    b_executeClick();
}

void TF_LiberacaoPrecoProduto::DTVProdutoCODIGO_PRODUTOPropertiesButtonClick() {
    // Products of the standard list are left out of the search because the grid already shows
    // them, with or without a release.
    Value codigo = orders::pesquisa("/*PRG #6575*/ SELECT P.CODIGO_PRODUTO \"Código\", P.DESCRICAO \"Descrição\""
                                    " FROM KALDO_VEN.PRODUTO P WHERE NOT EXISTS (SELECT 1 FROM KALDO_VEN.LIBERACAO_PRECO_PRODUTO D"
                                    " WHERE D.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO)",
                                    1, 1, 2);
    if (codigo.isNull()) return;
    // Fields can be set only in edit or insert state; a new row is already there, an existing one
    // has to be opened.
    if (!editando()) Q_Produtos->edit();
    Q_Produtos->fieldByName("CODIGO_PRODUTO").setValue(codigo);
    // The code is written to the field directly, not typed into the cell, so the product's data is
    // loaded by an explicit call.
    CarregaProduto();
}

// A value typed into a cell: the row is being edited.
void TF_LiberacaoPrecoProduto::DTVProdutoCODIGO_PRODUTOPropertiesValidate(Value& valor) {
    if (!editando()) Q_Produtos->edit();
    // Goes into the field before CarregaProduto runs, because that method reads the code from the
    // dataset and not from the cell.
    Q_Produtos->fieldByName("CODIGO_PRODUTO").setValue(valor);
    CarregaProduto();
}

void TF_LiberacaoPrecoProduto::DTVProdutoKeyDown(int& key) {
    // F3 opens the product search only in the code column; in the other columns the key is left
    // alone.
    if (key == ui::key::F3 && DTVProduto->focusedColumn() == DTVProdutoCODIGO_PRODUTO)
        DTVProdutoCODIGO_PRODUTOPropertiesButtonClick();
}

// Fills the row from the product code in it: description, key and the minimum price for the
// current header, taken at the start date. Both the search and the typed code end up here.
void TF_LiberacaoPrecoProduto::CarregaProduto() {
    data::Query& q = *Q_Produtos;
    auto p = consulta::abre(
        {"/*PRG #6575*/ SELECT P.SEQUENCIAL_PRODUTO, P.DESCRICAO,",
         "       KALDO_VEN.PKG_TABELA_PRECO.PRECO_MINIMO(:SEQUENCIAL_TABELA_PRECO, P.SEQUENCIAL_PRODUTO, :CODIGO_EMPRESA,",
         "         :CODIGO_CLIENTE, :SEQUENCIAL_CONDICAO_PAGAMENTO, :DATA_INICIAL, P.SEQUENCIAL_LINHA,",
         std::string("         ") + kRegiaoCliente + ") PRECO_MINIMO",
         "  FROM KALDO_VEN.PRODUTO P WHERE P.CODIGO_PRODUTO = :CODIGO_PRODUTO"},
        {{"SEQUENCIAL_TABELA_PRECO", Value(v_sequencial_tabela_preco)},
         {"CODIGO_EMPRESA", Value(v_codigo_empresa)},
         {"CODIGO_CLIENTE", Value(v_codigo_cliente)},
         {"SEQUENCIAL_CONDICAO_PAGAMENTO", Value(v_sequencial_condicao_pagamento)},
         {"DATA_INICIAL", Value(AdrockDateTimeEdit1->dateOr().dateOnly())},
         {"CODIGO_PRODUTO", Value(rtl::trim(q.fieldByName("CODIGO_PRODUTO").asString()))}});
    if (p->isEmpty()) {
        ui::messageDlg("Produto não encontrado!", MsgType::Error, ui::Buttons_OK);
        q.fieldByName("CODIGO_PRODUTO").clear();
        // With the code cleared, the post meets the empty-code rule in Q_ProdutosBeforePost, which
        // cancels the row; the Abort is absorbed in gravaPendente.
        gravaPendente();   // a row without product is dropped
        return;
    }
    q.fieldByName("DESCRICAO").setValue(p->fieldValue("DESCRICAO"));
    q.fieldByName("SEQUENCIAL_PRODUTO").setValue(p->fieldValue("SEQUENCIAL_PRODUTO"));
    q.fieldByName("PRECO_ANTERIOR").setValue(p->fieldValue("PRECO_MINIMO"));
    // Figures typed for a previous product must not carry over to the new one. With a released
    // price of 0 the row also writes no release until the user enters a price.
    for (const char* f : {"PRECO_LIBERADO", "COMISSAO", "ALTERA_COMISSAO"}) q.fieldByName(f).setInteger(0);
}

// For tables with variation 1 the table price depends on the quantity, so each new quantity
// fetches the price again: typing 50 puts the price for 50 units in PRECO_ANTERIOR, which the band
// check at saving then compares with. Other tables keep the price loaded with the product.
void TF_LiberacaoPrecoProduto::DTVProdutoPESO_MINIMOPropertiesValidate(Value& valor) {
    if (v_variacao_unidade_vendida != 1) return;
    if (!editando()) Q_Produtos->edit();
    // Text that is not a number counts as quantity 0.
    const double quantidade = rtl::strToFloatDef(data::valueAsString(valor), 0);
    auto preco = orders::PrecoTabelaProduto(Value(v_sequencial_tabela_preco), Q_Produtos->fieldValue("SEQUENCIAL_PRODUTO"),
                                            Value(v_sequencial_condicao_pagamento), quantidade);
    // When no price is found for the quantity, the table price already in the row is kept.
    if (!preco) return;
    Q_Produtos->fieldByName("PRECO_ANTERIOR").setFloat(preco->preco);
    Q_Produtos->fieldByName("PESO_MINIMO_LIBERACAO").setFloat(quantidade);
}

void TF_LiberacaoPrecoProduto::DTVProdutoFocusedItemChanged() {
    // Compares with the focused column each time, so the legend disappears as soon as another
    // column is focused.
    lblLegenda->setCaption(DTVProduto->focusedColumn() == DTVProdutoVENDA_LIBERADA ? kLegenda : "");
}

// Lets products be typed one after another: Tab or Enter in the commission column of a new row
// saves it and opens the next one at the code column. Existing rows being edited are not affected,
// as the state must be Insert.
void TF_LiberacaoPrecoProduto::FormKeyUp(int& key) {
    if ((key != ui::key::Tab && key != ui::key::Enter) || DTVProduto->focusedColumn() != DTVProdutoCOMISSAO ||
        Q_Produtos->state() != DatasetState::Insert)
        return;
    // Posts directly rather than through gravaPendente, so a refusal leaves by Abort and no
    // further row is added.
    Q_Produtos->post();
    Q_Produtos->append();
    DTVProduto->setFocusedColumn(DTVProdutoCODIGO_PRODUTO);
}

void TF_LiberacaoPrecoProduto::B_SairClick() {
    // A refused row keeps the form open, so that what was typed is not lost without notice.
    if (!gravaPendente()) return;
    close();
}
