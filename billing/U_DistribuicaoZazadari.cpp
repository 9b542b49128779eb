/*
 * Splits the products of a load list's orders among clients of the order's agent; each share is a
 * distribution with its own items and payment condition. Four queries hold the orders, the
 * products still to distribute, the distribution and its items, and are reopened from the current
 * order and the numbers in the edits. The add, change and remove buttons first save the
 * distribution through Grava, then pass the item query to the detail window.
 * sequencial_distribuicao carries the saved number to new items, so Grava has to run before an
 * item is inserted. Leaving deletes distributions without items.
 */
#include "billing/U_DistribuicaoZazadari.h"

#include "billing/Clientes.h"
#include "billing/Teclas.h"
#include "billing/U_DistribuicaoZazadariDetalhe.h"
#include "billing/U_Faturamento.h"
#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Database.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;
namespace consulta = U_KALDO::detail;

namespace {


// Reads a null field as 0, so sums and comparisons need no null test of their own.
double numero(const data::Field& f) { return f.isNull() ? 0 : f.asFloat(); }

// The payment conditions allowed for the situation of client :CODIGO_CLIENTE.
const char* kCondicoesDoCliente =
    "  FROM KALDO_VEN.CONDICAO_PAGAMENTO CP"
    "  JOIN KALDO_FIN.CONDICAO_SITUACAO CS ON CS.SEQUENCIAL_CONDICAO_PAGAMENTO = CP.SEQUENCIAL_CONDICAO_PAGAMENTO"
    "  JOIN KALDO_FIN.CLIENTE C ON C.SEQUENCIAL_SITUACAO_CLIENTE = CS.SEQUENCIAL_SITUACAO_CLIENTE"
    " WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE";

} // namespace

TF_DistribuicaoZazadari::TF_DistribuicaoZazadari(ui::Component* owner, TF_Faturamento& faturamento)
    : TF_DistribuicaoZazadari(owner, faturamento, false) {}

// Builds the controls, queries and handlers for both variants of the form. With peso true the
// items get a weight column, but the product grid gets no columns and the detail window is not
// created here. The add, change and remove handlers below dereference
// F_DistribuicaoZazadariDetalhe, so it has to be set before they run.
TF_DistribuicaoZazadari::TF_DistribuicaoZazadari(ui::Component* owner, TF_Faturamento& faturamento, bool peso)
    : TF_Single_Form(owner), f_(faturamento) {
    setCaption("Distribuição");
    b_executa = create<ui::Button>("b_executa", ToolBar1);
    b_executa->setHint("Atualizar [F9]");
    b_adiciona = create<ui::Button>("b_adiciona", ToolBar1, "&Adiciona");
    b_modifica = create<ui::Button>("b_modifica", ToolBar1, "&Modifica");
    b_exclui = create<ui::Button>("b_exclui", ToolBar1, "&Exclui");
    b_desfaz = create<ui::Button>("b_desfaz", ToolBar1, "&Desfazer Distribuição");
    auto* atualiza = PopupMenu3->addItem("Atualiza1", "Atualiza", ui::key::F9);

    auto* topo = create<ui::Panel>("Panel1", this);
    topo->setAlign(ui::Align::Top);
    create<ui::Label>("Label1", topo, "Pedido");
    DBText1 = create<ui::DbLabel>("DBText1", topo);
    create<ui::Label>("Label2", topo, "Agente");
    DBText3 = create<ui::DbLabel>("DBText3", topo);
    create<ui::Label>("Label3", topo, "Cond. Pagamento");
    DBText2 = create<ui::DbLabel>("DBText2", topo);
    create<ui::Label>("Label4", topo, "Cliente");
    Edit_Cliente = create<ui::Edit>("Edit_Cliente", topo);
    Edit_Cliente->setNumbersOnly(true);
    b_cliente = create<ui::Button>("b_cliente", topo);
    Label_Cliente = create<ui::Label>("Label_Cliente", topo);
    create<ui::Label>("Label5", topo, "Cond. Pagamento");
    Edit_Condicao = create<ui::Edit>("Edit_Condicao", topo);
    Edit_Condicao->setNumbersOnly(true);
    // "0" is the value for no condition: Edit_CondicaoExit does nothing while the field shows it.
    Edit_Condicao->setText("0");
    b_Condicao = create<ui::Button>("b_Condicao", topo);
    Label_Condicao = create<ui::Label>("Label_Condicao", topo);
    Label_Distribuicao = create<ui::Label>("Label_Distribuicao", topo, "Distribuição");
    Edit_Distribuicao = create<ui::Edit>("Edit_Distribuicao", topo);
    Edit_Distribuicao->setNumbersOnly(true);
    Edit_Distribuicao->setText("0");
    b_distribuicao = create<ui::Button>("b_distribuicao", topo);

    auto* lista = create<ui::GroupBox>("gbDistribuir", this, "A Distribuir");
    lista->setAlign(ui::Align::Top);
    grdProduto = create<ui::Grid>("grdProduto", lista);
    grdProduto->setAlign(ui::Align::Client);
    grdItens = create<ui::Grid>("grdItens", this);
    grdItens->setAlign(ui::Align::Client);

    Q_Pedido = create<data::Query>("Q_Pedido");
    Q_Pedido->sql = {"/*PRG# 4405*/ SELECT P.NUMERO_PEDIDO, P.SEQUENCIAL_PEDIDO, P.CODIGO_CLIENTE, P.CODIGO_REPRESENTANTE,",
                     "       P.CODIGO_REPRESENTANTE || ' - ' || E.FANTASIA NOME_FANTASIA_REPRESENTANTE,",
                     "       CP.CODIGO_CONDICAO_PAGAMENTO, CP.DESCRICAO",
                     "  FROM KALDO_VEN.PEDIDO P",
                     "  LEFT JOIN KALDO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE",
                     "  LEFT JOIN KALDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE",
                     "  LEFT JOIN KALDO_VEN.CONDICAO_PAGAMENTO CP",
                     "    ON CP.SEQUENCIAL_CONDICAO_PAGAMENTO = P.SEQUENCIAL_CONDICAO_PAGAMENTO",
                     " WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
                     " ORDER BY P.SEQUENCIAL_PEDIDO"};
    DS_Pedido = create<data::DataSource>("DS_Pedido");
    DS_Pedido->setDataSet(Q_Pedido);
    for (auto [rotulo, campo] : {std::pair{DBText1, "NUMERO_PEDIDO"}, {DBText3, "NOME_FANTASIA_REPRESENTANTE"},
                                 {DBText2, "DESCRICAO"}}) {
        rotulo->setDataSource(DS_Pedido);
        rotulo->setDataField(campo);
    }

    Q_Produto = create<data::Query>("Q_Produto");
    DS_Produto = create<data::DataSource>("DS_Produto");
    DS_Produto->setDataSet(Q_Produto);

    Q_Distribuicao = create<data::Query>("Q_Distribuicao");
    Q_Distribuicao->sql = {
        "/*PRG# 4405*/ SELECT D.ID_DISTRIBUICAO_ZAZADARI, D.CODIGO_CLIENTE, D.SEQUENCIAL_PEDIDO, D.SEQUENCIAL_ROMANEIO,",
        "       D.SEQUENCIAL_CONDICAO_PAGAMENTO, D.ID_ESPECIE_COBRANCA",
        "  FROM KALDO_VEN.DISTRIBUICAO_ZAZADARI D",
        " WHERE D.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO",
        "   AND D.ID_DISTRIBUICAO_ZAZADARI = :ID_DISTRIBUICAO_ZAZADARI AND D.CODIGO_CLIENTE = :CODIGO_CLIENTE",
        " ORDER BY D.ID_DISTRIBUICAO_ZAZADARI"};
    // With cached updates a post stays in memory until applyUpdates runs the statements of
    // Upd_Distribuicao. That lets AplicaDistribuicao put the whole write in one transaction.
    Q_Distribuicao->setCachedUpdates(true);
    Upd_Distribuicao = create<data::UpdateSql>("Upd_Distribuicao");
    // The order and the load list are not among the updated columns: a distribution stays with the
    // ones it was inserted with, and only its client, condition and charge type can change.
    Upd_Distribuicao->modifySql = {"UPDATE KALDO_VEN.DISTRIBUICAO_ZAZADARI SET CODIGO_CLIENTE = :CODIGO_CLIENTE,",
                                   "       SEQUENCIAL_CONDICAO_PAGAMENTO = :SEQUENCIAL_CONDICAO_PAGAMENTO,",
                                   "       ID_ESPECIE_COBRANCA = :ID_ESPECIE_COBRANCA",
                                   " WHERE ID_DISTRIBUICAO_ZAZADARI = :OLD_ID_DISTRIBUICAO_ZAZADARI"};
    Upd_Distribuicao->insertSql = {
        "INSERT INTO KALDO_VEN.DISTRIBUICAO_ZAZADARI (ID_DISTRIBUICAO_ZAZADARI, CODIGO_CLIENTE, SEQUENCIAL_PEDIDO,",
        "       SEQUENCIAL_ROMANEIO, SEQUENCIAL_CONDICAO_PAGAMENTO, ID_ESPECIE_COBRANCA)",
        "VALUES (:ID_DISTRIBUICAO_ZAZADARI, :CODIGO_CLIENTE, :SEQUENCIAL_PEDIDO, :SEQUENCIAL_ROMANEIO,",
        "       :SEQUENCIAL_CONDICAO_PAGAMENTO, :ID_ESPECIE_COBRANCA)"};
    Upd_Distribuicao->deleteSql = {"DELETE FROM KALDO_VEN.DISTRIBUICAO_ZAZADARI",
                                   " WHERE ID_DISTRIBUICAO_ZAZADARI = :OLD_ID_DISTRIBUICAO_ZAZADARI"};
    Q_Distribuicao->setUpdateObject(Upd_Distribuicao);
    DS_Distribuicao = create<data::DataSource>("DS_Distribuicao");
    DS_Distribuicao->setDataSet(Q_Distribuicao);

    Q_ItemDistribuicao = create<data::Query>("Q_ItemDistribuicao");
    // The code, description and unit come from the product table for display only. The three
    // statements of Upd_ItemDistribuicao write the item table alone, so a new display column needs
    // no change there.
    Q_ItemDistribuicao->sql = {
        "/*PRG# 4405*/ SELECT DI.ID_DISTRIBUICAO_ZAZADARI_ITEM, DI.ID_DISTRIBUICAO_ZAZADARI, DI.SEQUENCIAL_PRODUTO,",
        "       DI.QUANTIDADE, DI.VALOR_UNITARIO, DI.PESO_ZAZADARI, PR.CODIGO_PRODUTO, PR.DESCRICAO,",
        "       PR.CODIGO_UNIDADE_MEDIDA",
        "  FROM KALDO_VEN.DISTRIBUICAO_ZAZADARI_ITEM DI",
        "  LEFT JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = DI.SEQUENCIAL_PRODUTO",
        " WHERE DI.ID_DISTRIBUICAO_ZAZADARI = :ID_DISTRIBUICAO_ZAZADARI",
        " ORDER BY DI.ID_DISTRIBUICAO_ZAZADARI_ITEM"};
    Q_ItemDistribuicao->setCachedUpdates(true);
    Upd_ItemDistribuicao = create<data::UpdateSql>("Upd_ItemDistribuicao");
    Upd_ItemDistribuicao->modifySql = {
        "UPDATE KALDO_VEN.DISTRIBUICAO_ZAZADARI_ITEM SET SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO,",
        "       QUANTIDADE = :QUANTIDADE, VALOR_UNITARIO = :VALOR_UNITARIO, PESO_ZAZADARI = :PESO_ZAZADARI",
        " WHERE ID_DISTRIBUICAO_ZAZADARI_ITEM = :OLD_ID_DISTRIBUICAO_ZAZADARI_ITEM"};
    Upd_ItemDistribuicao->insertSql = {
        "INSERT INTO KALDO_VEN.DISTRIBUICAO_ZAZADARI_ITEM (ID_DISTRIBUICAO_ZAZADARI_ITEM, ID_DISTRIBUICAO_ZAZADARI,",
        "       SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR_UNITARIO, PESO_ZAZADARI)",
        "VALUES (:ID_DISTRIBUICAO_ZAZADARI_ITEM, :ID_DISTRIBUICAO_ZAZADARI, :SEQUENCIAL_PRODUTO, :QUANTIDADE,",
        "       :VALOR_UNITARIO, :PESO_ZAZADARI)"};
    // The delete also matches the parent distribution, so an item is removed only under the
    // distribution it was read from.
    Upd_ItemDistribuicao->deleteSql = {"DELETE FROM KALDO_VEN.DISTRIBUICAO_ZAZADARI_ITEM",
                                       " WHERE ID_DISTRIBUICAO_ZAZADARI_ITEM = :OLD_ID_DISTRIBUICAO_ZAZADARI_ITEM",
                                       "   AND ID_DISTRIBUICAO_ZAZADARI = :OLD_ID_DISTRIBUICAO_ZAZADARI"};
    Q_ItemDistribuicao->setUpdateObject(Upd_ItemDistribuicao);
    DS_ItemDistribuicao = create<data::DataSource>("DS_ItemDistribuicao");
    DS_ItemDistribuicao->setDataSet(Q_ItemDistribuicao);

    grdProduto->setDataSource(DS_Produto);
    grdProduto->setReadOnly(true);
    grdItens->setDataSource(DS_ItemDistribuicao);
    for (auto [campo, rotulo] : {std::pair{"CODIGO_PRODUTO", "Código"}, {"DESCRICAO", "Produto"},
                                 {"CODIGO_UNIDADE_MEDIDA", "Unidade"}, {"QUANTIDADE", "Quantidade"}})
        grdItens->addColumn(campo, rotulo);
    if (peso) grdItens->addColumn("PESO_ZAZADARI", "Peso")->displayFormat = "##,##0.000";
    grdItens->addColumn("VALOR_UNITARIO", "Vlr Unit.");
    grdItens->setReadOnly(true);
    if (!peso) {
        for (auto [campo, rotulo] : {std::pair{"CODIGO_PRODUTO", "Código"}, {"DESCRICAO", "Produto"},
                                     {"UNID_MEDIDA", "Unidade"}, {"QUANTIDADE", "Quantidade"},
                                     {"VALOR_UNITARIO", "Vlr Unit"}, {"PESO", "Peso Médio"}})
            grdProduto->addColumn(campo, rotulo);
        F_DistribuicaoZazadariDetalhe = new TF_DistribuicaoZazadariDetalhe(this, *this);
    }

    // findField lets one list of formats serve queries with different columns: a column the query
    // does not have is skipped.
    auto formatos = [](data::Dataset& q, std::initializer_list<std::pair<const char*, const char*>> l) {
        for (auto [campo, formato] : l)
            if (data::Field* f = q.findField(campo)) f->setDisplayFormat(formato);
    };
    // Runs at every opening because AbreProdutos assigns the SQL again and the formats belong to
    // the fields of the opened query.
    Q_Produto->afterOpen = [this, formatos, peso](data::Dataset& q) {
        if (peso)
            formatos(q, {{"QUANTIDADE", "0.##"},
                         {"VALOR_UNITARIO", "###,##0.00"},
                         {"PESO", ",0.00"},
                         {"PESO_MEDIO_PRODUTO", ",0.00"},
                         {"PESO_DISTRIBUICAO", ",0.00"},
                         {"PESO_A_DISTRIBUIR", ",0.00"},
                         {"PESO_MEDIO_EMBARCADO", ",0.00"},
                         {"PESO_MEDIO_DISTRIBUIR", ",0.00"}});
        else
            formatos(q, {{"PESO", ",0.000"}, {"QUANTIDADE", ",0.000"}, {"VALOR_UNITARIO", "###,##0.00"}});
        // Nothing can be added once every product of the order is fully distributed, as
        // SqlProdutos then returns no row.
        b_adiciona->setEnabled(!q.isEmpty());
    };
    Q_ItemDistribuicao->afterOpen = [formatos](data::Dataset& q) {
        formatos(q, {{"QUANTIDADE", ",0.000"}, {"VALOR_UNITARIO", "###,##0.00"}});
    };
    Q_ItemDistribuicao->afterInsert = [this](data::Dataset&) { Q_ItemDistribuicaoAfterInsert(); };
    Q_ItemDistribuicao->beforePost = [this](data::Dataset&) { Q_ItemDistribuicaoBeforePost(); };
    Q_ItemDistribuicao->afterPost = [this](data::Dataset&) { Q_ItemDistribuicaoAfterPost(); };
    Q_Distribuicao->beforePost = [this](data::Dataset&) { Q_DistribuicaoBeforePost(); };

    onShow = [this] { FormShow(); };
    onClose = [this](ui::CloseAction& a) { FormClose(a); };
    Edit_Cliente->onExit = [this] { Edit_ClienteExit(); };
    Edit_Condicao->onExit = [this] { Edit_CondicaoExit(); };
    Edit_Distribuicao->onExit = [this] { Edit_DistribuicaoExit(); };
    billing::teclaF3(*Edit_Cliente, [this] { b_cliente->click(); });
    billing::teclaF3(*Edit_Condicao, [this] { b_Condicao->click(); });
    // F3 opens the lookup and sets the key to 0 so that it is not handled further. Enter loads the
    // typed distribution and goes straight on to adding an item.
    Edit_Distribuicao->onKeyDown = [this](int& key, ui::ShiftState) {
        if (key == ui::key::F3) {
            key = 0;
            b_distribuicao->click();
        } else if (key == ui::key::Enter) {
            Edit_DistribuicaoEnter();
        }
    };
    b_cliente->onClick = [this] { b_clienteClick(); };
    b_Condicao->onClick = [this] { b_CondicaoClick(); };
    b_distribuicao->onClick = [this] { b_distribuicaoClick(); };
    b_executa->onClick = [this] { b_executaClick(); };
    atualiza->onClick = [this] { b_executa->click(); };
    b_adiciona->onClick = [this] { b_adicionaClick(); };
    b_modifica->onClick = [this] { b_modificaClick(); };
    grdItens->view()->onDblClick = [this] { b_modifica->click(); };
    b_exclui->onClick = [this] { b_excluiClick(); };
    b_desfaz->onClick = [this] { b_desfazClick(); };
    B_Sair->onClick = [this] { B_SairClick(); };
}

void TF_DistribuicaoZazadari::aviso(const std::string& texto) { ui::messageDlg(texto, MsgType::Warning, ui::Buttons_OK); }

// Gives 0 instead of null when the order query is closed or the list has no orders, so callers can
// bind the result as a parameter without a test.
Value TF_DistribuicaoZazadari::Pedido() const {
    return Q_Pedido->active() && !Q_Pedido->isEmpty() ? Q_Pedido->fieldValue("SEQUENCIAL_PEDIDO") : Value(0);
}

// An empty or non-numeric text reads as 0, which the callers take as no client informed.
double TF_DistribuicaoZazadari::Cliente() const { return rtl::strToFloatDef(rtl::trim(Edit_Cliente->text()), 0); }

// 0 means that no existing distribution is selected; Grava then looks for one of the client or
// creates it.
double TF_DistribuicaoZazadari::Numero() const { return rtl::strToFloatDef(rtl::trim(Edit_Distribuicao->text()), 0); }

void TF_DistribuicaoZazadari::focaCliente() {
    if (Edit_Cliente->canFocus()) Edit_Cliente->setFocus();
}

// Builds the list of products with what is still to distribute: the order's quantity per product
// less what its distributions already hold. janelaItem picks the quantity column for products
// without a composition, I.QUANTIDADE when true and I.QUANTIDADE_FATURAR when false. The only
// parameter is :SEQUENCIAL_PEDIDO, used in several places.
std::vector<std::string> TF_DistribuicaoZazadari::SqlProdutos(bool janelaItem) const {
    // A composed product is distributed as its components.
    const std::string direta = janelaItem ? "I.QUANTIDADE" : "I.QUANTIDADE_FATURAR";
    // Say an order has 3 units of product A and 5 of a composed product holding 2 of A each. The
    // two branches of the union give 3 and 10, the grouping 13, and with 4 already distributed the
    // row shows 9. A component takes the unit price of its composed product, and the highest price
    // wins when a product comes from several lines. At 0 the row disappears; a negative balance
    // would still be listed.
    return {"/*PRG# 4405*/ SELECT Z.* FROM (",
            "SELECT Y.SEQUENCIAL_PRODUTO, PR.CODIGO_PRODUTO, PR.DESCRICAO, PR.CODIGO_UNIDADE_MEDIDA UNID_MEDIDA,",
            "       PR.PESO_BRUTO PESO, Y.QUANTIDADE - " + DistribuidoDoPedido("QUANTIDADE") + " QUANTIDADE,",
            "       Y.VALOR_UNITARIO",
            "  FROM (SELECT X.SEQUENCIAL_PRODUTO, SUM(X.QUANTIDADE) QUANTIDADE, MAX(X.VALOR_UNITARIO) VALOR_UNITARIO",
            "          FROM (SELECT I.SEQUENCIAL_PRODUTO, " + direta + " QUANTIDADE, I.VALOR_UNITARIO",
            "                  FROM KALDO_VEN.ITEM_PEDIDO I",
            "                 WHERE I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO",
            "                   AND NOT EXISTS (SELECT 1 FROM KALDO_VEN.COMPOSICAO C",
            "                                    WHERE C.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO)",
            "                UNION ALL",
            "                SELECT C.SEQUENCIAL_PRODUTO_FILHO, I.QUANTIDADE * C.QUANTIDADE, I.VALOR_UNITARIO",
            "                  FROM KALDO_VEN.ITEM_PEDIDO I",
            "                  JOIN KALDO_VEN.COMPOSICAO C ON C.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
            "                 WHERE I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO) X",
            "         GROUP BY X.SEQUENCIAL_PRODUTO) Y",
            "  JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = Y.SEQUENCIAL_PRODUTO",
            ") Z WHERE Z.QUANTIDADE <> 0",
            " ORDER BY Z.CODIGO_PRODUTO"};
}

// The text is a correlated subquery: it works only inside a statement that has an alias Y with
// SEQUENCIAL_PRODUTO and binds :SEQUENCIAL_PEDIDO. NVL matters because without it a product not
// yet distributed would give a null balance, and the test for a quantity other than 0 would drop
// it from the list. coluna is pasted into the SQL, so it must be a column name of the item table.
std::string TF_DistribuicaoZazadari::DistribuidoDoPedido(const std::string& coluna) {
    return "NVL((SELECT SUM(DI." + coluna + ") FROM KALDO_VEN.DISTRIBUICAO_ZAZADARI_ITEM DI"
           "  JOIN KALDO_VEN.DISTRIBUICAO_ZAZADARI D ON D.ID_DISTRIBUICAO_ZAZADARI = DI.ID_DISTRIBUICAO_ZAZADARI"
           " WHERE D.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND DI.SEQUENCIAL_PRODUTO = Y.SEQUENCIAL_PRODUTO), 0)";
}

// Depends on the current order alone, not on the client or distribution typed, so the balance
// covers the distributions of all the order's clients.
void TF_DistribuicaoZazadari::AbreProdutos() {
    Q_Produto->close();
    Q_Produto->sql = SqlProdutos(false);
    Q_Produto->paramByName("SEQUENCIAL_PEDIDO").setValue(Pedido());
    Q_Produto->open();
}

// Order, number and client must all match the row. For a new distribution the query therefore
// opens empty, and Grava appends to it in that state.
void TF_DistribuicaoZazadari::AbreDistribuicao() {
    Q_Distribuicao->close();
    Q_Distribuicao->paramByName("SEQUENCIAL_PEDIDO").setValue(Pedido());
    Q_Distribuicao->paramByName("ID_DISTRIBUICAO_ZAZADARI").setFloat(Numero());
    Q_Distribuicao->paramByName("CODIGO_CLIENTE").setFloat(Cliente());
    Q_Distribuicao->open();
}

// Reads the number from the edit, so the edit has to be filled before the call.
void TF_DistribuicaoZazadari::AbreItensDistribuicao() {
    Q_ItemDistribuicao->close();
    Q_ItemDistribuicao->paramByName("ID_DISTRIBUICAO_ZAZADARI").setFloat(Numero());
    Q_ItemDistribuicao->open();
}

// The order query is opened first because the three openings after it take their order from
// Pedido(). The load list is the current row of the billing form's Q_Romaneio at the moment of
// showing.
void TF_DistribuicaoZazadari::FormShow() {
    focaCliente();
    Label_Cliente->setText("");
    Label_Condicao->setText("");
    b_desfaz->setEnabled(false);
    Q_Pedido->close();
    Q_Pedido->paramByName("SEQUENCIAL_ROMANEIO").setValue(f_.Q_Romaneio->fieldValue("SEQUENCIAL_ROMANEIO"));
    Q_Pedido->open();
    AbreDistribuicao();
    AbreProdutos();
    AbreItensDistribuicao();
}

// The clients of one agent that are not blocked. The lookup and the check in Edit_ClienteExit
// share this text, so a typed code is accepted only if the lookup would offer it. Callers must
// bind :CODIGO_REPRESENTANTE, and the check relies on the "Código" column title.
std::string TF_DistribuicaoZazadari::SqlClientes() const {
    return "/*PRG# 4405*/ SELECT DISTINCT E.CODIGO_ENTIDADE \"Código\", E.FANTASIA \"Fantasia\", E.NOME \"Razão Social\","
           "       E.CPF_CNPJ \"CNPJ\""
           "  FROM KALDO_FIN.CLIENTE C"
           "  JOIN KALDO_FIN.CLIENTE_REPRESENTANTE CR ON CR.CODIGO_CLIENTE = C.CODIGO_CLIENTE"
           "  JOIN KALDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE"
           " WHERE CR.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE"
           "   AND " + billing::condicaoClienteNaoBloqueado() +
           " ORDER BY 2";
}

void TF_DistribuicaoZazadari::b_clienteClick() {
    TF_PesquisaGlobal2 d(this);
    d.Valores = {{"CODIGO_REPRESENTANTE", Q_Pedido->isEmpty() ? Value() : Q_Pedido->fieldValue("CODIGO_REPRESENTANTE")},
                 {"CODIGO_CLIENTE", Q_Pedido->isEmpty() ? Value() : Q_Pedido->fieldValue("CODIGO_CLIENTE")}};
    Value v = d.Open(SqlClientes(), 1, 2, 1, pgWordSearch);
    if (v.isNull()) return;
    Edit_Cliente->setText(data::valueAsString(v));
    // Called directly so that a picked client goes through the same check and loading as a typed
    // one.
    Edit_ClienteExit();
}

// Checks the client and loads its distribution of the current order, or clears the form for a new
// one. The number is reset first because a distribution belongs to one client: keeping the old
// number with a new client would match no row in AbreDistribuicao.
void TF_DistribuicaoZazadari::Edit_ClienteExit() {
    Edit_Distribuicao->setText("0");
    if (Cliente() <= 0) return;
    auto oferecidos = consulta::abre({"SELECT * FROM (" + SqlClientes() + ") X WHERE X.\"Código\" = :CODIGO"},
                                     {{"CODIGO_REPRESENTANTE", Q_Pedido->isEmpty() ? Value() : Q_Pedido->fieldValue("CODIGO_REPRESENTANTE")},
                                      {"CODIGO", Value(Cliente())}});
    // The Abort after the message stops whatever followed, such as b_clienteClick, before any list
    // is reopened for a refused client.
    if (oferecidos->isEmpty()) {
        ui::messageDlg("Cliente bloqueado ou não pertence a este Agente!", MsgType::Error, ui::Buttons_OK);
        focaCliente();
        throw rtl::Abort();
    }
    Label_Cliente->setText(data::valueAsString(
        U_KALDO::RetornaCampo("KALDO_FIN.CLIENTE", "nome_fantazia", "CODIGO_CLIENTE", "", Value(Cliente()))));
    // When a distribution is found, the edits and all lists have already been filled; going on
    // would wipe the condition and the number again.
    if (LocalizaDistribuicaoCliente()) return;
    AbreProdutos();
    AbreDistribuicao();
    AbreItensDistribuicao();
    Edit_Condicao->setText("0");
    Label_Condicao->setText("");
    Edit_Distribuicao->setText("0");
}

// Looks for a distribution of this client in the current order and, if there is one, makes it the
// current one. With several it takes the lowest number: of 12 and 15 it loads 12. It returns false
// without touching the edits or the queries, and both Grava and Edit_ClienteExit branch on that.
bool TF_DistribuicaoZazadari::LocalizaDistribuicaoCliente() {
    auto d = consulta::abre({"/*PRG# 4405*/ SELECT D.ID_DISTRIBUICAO_ZAZADARI, CP.CODIGO_CONDICAO_PAGAMENTO, CP.DESCRICAO,",
                             "       CP.SEQUENCIAL_CONDICAO_PAGAMENTO",
                             "  FROM KALDO_VEN.DISTRIBUICAO_ZAZADARI D",
                             "  JOIN KALDO_VEN.CONDICAO_PAGAMENTO CP",
                             "    ON CP.SEQUENCIAL_CONDICAO_PAGAMENTO = D.SEQUENCIAL_CONDICAO_PAGAMENTO",
                             " WHERE D.CODIGO_CLIENTE = :CODIGO_CLIENTE AND D.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO",
                             " ORDER BY D.ID_DISTRIBUICAO_ZAZADARI"},
                            {{"CODIGO_CLIENTE", Value(Cliente())}, {"SEQUENCIAL_PEDIDO", Pedido()}});
    if (d->isEmpty()) return false;
    if (!d->fieldByName("CODIGO_CONDICAO_PAGAMENTO").isNull()) {
        Edit_Condicao->setText(d->fieldByName("CODIGO_CONDICAO_PAGAMENTO").asString());
        Label_Condicao->setText(d->fieldByName("DESCRICAO").asString());
        sequencial_condicao = d->fieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO").asFloat();
    }
    Edit_Distribuicao->setText(d->fieldByName("ID_DISTRIBUICAO_ZAZADARI").asString());
    sequencial_distribuicao = d->fieldByName("ID_DISTRIBUICAO_ZAZADARI").asFloat();
    // Has to come after the number is in the edit, since the queries it reopens read the number
    // from there.
    b_executaClick();
    return true;
}

void TF_DistribuicaoZazadari::Edit_CondicaoExit() {
    // Only while the item query reports no affected rows (an opened list reports none).
    if (rtl::trim(Edit_Condicao->text()) == "0" || Q_ItemDistribuicao->rowsAffected() != 0) return;
    ConfereCondicao(true);
}

// Turns the typed condition code into its key, then asks whether the client's situation allows
// that condition. The key is kept in sequencial_condicao, which FormClose later compares with the
// row being edited.
void TF_DistribuicaoZazadari::ConfereCondicao(bool exigeCliente) {
    // Nvl gives 0 for an unknown code, so the query that follows finds nothing and the notice is
    // shown.
    sequencial_condicao = data::valueAsFloat(
        U_KALDO::Nvl(U_KALDO::RetornaCampo("KALDO_VEN.CONDICAO_PAGAMENTO", "SEQUENCIAL_CONDICAO_PAGAMENTO",
                                           "CODIGO_CONDICAO_PAGAMENTO", "", Value(rtl::trim(Edit_Condicao->text()))),
                     Value(0)));
    if (exigeCliente) ExigeCliente("Por favor Informe um cliente!");
    // kCondicoesDoCliente starts at FROM and ends inside the WHERE, so the caller puts its own
    // column list in front and may add further AND terms. It needs :CODIGO_CLIENTE bound.
    Value descricao = consulta::valor({"/*PRG# 4405*/ SELECT CP.DESCRICAO" + std::string(kCondicoesDoCliente),
                                       "   AND CP.SEQUENCIAL_CONDICAO_PAGAMENTO = :SEQUENCIAL_CONDICAO_PAGAMENTO"},
                                      {{"CODIGO_CLIENTE", Value(Cliente())},
                                       {"SEQUENCIAL_CONDICAO_PAGAMENTO", Value(sequencial_condicao)}});
    if (descricao.isNull())
        aviso("Condição de Pagamento inexistente ou não permitida para este cliente ! ");
    else
        Label_Condicao->setText(data::valueAsString(descricao));
}

// Guard for the actions that need a client. It returns normally only for a code above 0; otherwise
// the Abort ends the caller's work, so callers have no result to test.
void TF_DistribuicaoZazadari::ExigeCliente(const std::string& aviso_) {
    if (Cliente() > 0) return;
    aviso(aviso_);
    focaCliente();
    throw rtl::Abort();
}

void TF_DistribuicaoZazadari::b_CondicaoClick() {
    ExigeCliente("Por favor Informe um cliente!");
    PesquisaCondicao();
}

void TF_DistribuicaoZazadari::PesquisaCondicao() {
    TF_PesquisaGlobal2 d(this);
    d.Valores = {{"CODIGO_CLIENTE", Value(Cliente())}};
    Value v = d.Open("/*PRG# 4405*/ SELECT CP.CODIGO_CONDICAO_PAGAMENTO \"Código\", CP.DESCRICAO \"Descrição\"" +
                         std::string(kCondicoesDoCliente),
                     1, 2, 1, pgWordSearch);
    if (v.isNull()) return;
    Edit_Condicao->setText(data::valueAsString(v));
    // The picked code is checked the same way as a typed one, under the same conditions as leaving
    // the field.
    Edit_CondicaoExit();
}

// Lists the order's distributions for every client, so the user can reach one without typing its
// client first. The left joins keep those whose client or condition has no match.
std::string TF_DistribuicaoZazadari::SqlDistribuicoes() const {
    return "/*PRG# 4405*/ SELECT D.ID_DISTRIBUICAO_ZAZADARI \"Código Distribuição\", D.CODIGO_CLIENTE \"Código_Cliente\","
           "       C.RAZAO_SOCIAL \"Razão Social\", CP.CODIGO_CONDICAO_PAGAMENTO \"Cond. Pagamento\""
           "  FROM KALDO_VEN.DISTRIBUICAO_ZAZADARI D"
           "  LEFT JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = D.CODIGO_CLIENTE"
           "  LEFT JOIN KALDO_VEN.CONDICAO_PAGAMENTO CP"
           "    ON CP.SEQUENCIAL_CONDICAO_PAGAMENTO = D.SEQUENCIAL_CONDICAO_PAGAMENTO"
           " WHERE D.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO";
}

void TF_DistribuicaoZazadari::b_distribuicaoClick() {
    TF_PesquisaGlobal2 d(this);
    d.Valores = {{"SEQUENCIAL_PEDIDO", Pedido()}, {"CODIGO_CLIENTE", Value(Cliente())}};
    Value v = d.Open(SqlDistribuicoes(), 1, 3, 1, pgWordSearch);
    if (v.isNull()) return;
    Edit_Distribuicao->setText(data::valueAsString(v));
    Edit_DistribuicaoExit();
}

// Only the order's own distributions are found.
void TF_DistribuicaoZazadari::Edit_DistribuicaoExit() {
    // With 0 there is no distribution to look up, and the client and condition already typed are
    // kept.
    if (Numero() == 0) return;
    auto d = consulta::abre({"/*PRG# 4405*/ SELECT D.ID_DISTRIBUICAO_ZAZADARI, D.CODIGO_CLIENTE, C.RAZAO_SOCIAL,",
                             "       CP.CODIGO_CONDICAO_PAGAMENTO, CP.DESCRICAO, D.SEQUENCIAL_CONDICAO_PAGAMENTO",
                             "  FROM KALDO_VEN.DISTRIBUICAO_ZAZADARI D",
                             "  LEFT JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = D.CODIGO_CLIENTE",
                             "  LEFT JOIN KALDO_VEN.CONDICAO_PAGAMENTO CP",
                             "    ON CP.SEQUENCIAL_CONDICAO_PAGAMENTO = D.SEQUENCIAL_CONDICAO_PAGAMENTO",
                             " WHERE D.ID_DISTRIBUICAO_ZAZADARI = :ID AND D.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"},
                            {{"ID", Value(Numero())}, {"SEQUENCIAL_PEDIDO", Pedido()}});
    if (d->isEmpty()) {
        aviso("Distribuição não Cadastrada. Por Favor Verifique!");
        return;
    }
    Edit_Cliente->setText(d->fieldByName("CODIGO_CLIENTE").asString());
    Label_Cliente->setText(d->fieldByName("RAZAO_SOCIAL").asString());
    // A distribution without a condition shows "0", the value Edit_CondicaoExit ignores, so
    // leaving the field does not start a check.
    Edit_Condicao->setText(d->fieldByName("CODIGO_CONDICAO_PAGAMENTO").isNull()
                               ? std::string("0")
                               : d->fieldByName("CODIGO_CONDICAO_PAGAMENTO").asString());
    Label_Condicao->setText(d->fieldByName("DESCRICAO").asString());
    sequencial_condicao = numero(d->fieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO"));
    sequencial_distribuicao = d->fieldByName("ID_DISTRIBUICAO_ZAZADARI").asFloat();
    b_desfaz->setEnabled(true);
    // Compares the number the item list was opened with to the one in the edit. With the list on
    // 12, typing 15 reloads everything while typing 12 again does not. -1 marks a closed list, so
    // that it counts as different.
    double atual = Q_ItemDistribuicao->active() ? Q_ItemDistribuicao->paramByName("ID_DISTRIBUICAO_ZAZADARI").asFloat() : -1;
    if (atual != Numero()) b_executaClick();
}

// Loads the distribution only if the item list is on another number, then clicks the add button,
// so Enter goes from the number to a new item in one step.
void TF_DistribuicaoZazadari::Edit_DistribuicaoEnter() {
    double atual = Q_ItemDistribuicao->active() ? Q_ItemDistribuicao->paramByName("ID_DISTRIBUICAO_ZAZADARI").asFloat() : -1;
    if (atual != Numero()) Edit_DistribuicaoExit();
    b_adiciona->click();
}

// Reopens products, distribution and items from what the edits hold now. The undo button is
// enabled only when the distribution has items to undo.
void TF_DistribuicaoZazadari::b_executaClick() {
    ExigeCliente(AvisoSemCliente());
    AbreProdutos();
    AbreDistribuicao();
    AbreItensDistribuicao();
    b_desfaz->setEnabled(!Q_ItemDistribuicao->isEmpty());
}

// Writes the pending change of the distribution in one transaction and reopens the row. A
// transaction that is already open is joined, and it is committed or rolled back here too, so
// callers should not expect it to stay open.
void TF_DistribuicaoZazadari::AplicaDistribuicao() {
    data::Database& db = data::Database::byName("Data_Base");
    if (!db.inTransaction()) db.startTransaction();
    try {
        // applyUpdates sends only posted changes, so a row still being edited or inserted has to
        // be posted first; this also runs the beforePost handler.
        if (Q_Distribuicao->state() == data::DatasetState::Edit || Q_Distribuicao->state() == data::DatasetState::Insert)
            Q_Distribuicao->post();
        Q_Distribuicao->applyUpdates();
        Q_Distribuicao->commitUpdates();
        AbreDistribuicao();
        if (db.inTransaction()) db.commit();
    } catch (...) {
        if (db.inTransaction()) db.rollback();
        // Drops the changes left in the cache, otherwise the next save would send the failed ones
        // again. The rethrow then keeps the button handlers from opening the detail window for a
        // distribution that was not saved.
        if (Q_Distribuicao->active()) Q_Distribuicao->cancelUpdates();
        throw;
    }
}

// Saves the distribution before its items are touched and leaves its number in
// sequencial_distribuicao. There are three cases: a number in the edit updates that row, a client
// that already has a distribution in this order reuses it, and otherwise a new row is inserted.
// With client 300 and number 0, an existing distribution 12 of that client is taken instead of
// creating a second one.
void TF_DistribuicaoZazadari::Grava() {
    ExigeCliente("Por favor Informe um cliente!");
    Value condicao = U_KALDO::RetornaCampo("KALDO_VEN.CONDICAO_PAGAMENTO", "SEQUENCIAL_CONDICAO_PAGAMENTO",
                                           "CODIGO_CONDICAO_PAGAMENTO", "", Value(rtl::trim(Edit_Condicao->text())));
    if (Numero() != 0) {
        // The row is read again before the edit, so the change starts from what the database holds
        // now; an unknown number stops the save.
        AbreDistribuicao();
        if (Q_Distribuicao->isEmpty()) {
            aviso("Distribuição não Cadastrada. Por Favor Verifique!");
            throw rtl::Abort();
        }
        Q_Distribuicao->edit();
        Q_Distribuicao->fieldByName("CODIGO_CLIENTE").setFloat(Cliente());
        Q_Distribuicao->fieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO").setValue(condicao);
        sequencial_distribuicao = Q_Distribuicao->fieldByName("ID_DISTRIBUICAO_ZAZADARI").asFloat();
    } else if (LocalizaDistribuicaoCliente()) {
        // LocalizaDistribuicaoCliente has already loaded the row, its number and its condition, so
        // no field is assigned here.
        Q_Distribuicao->edit();
    } else {
        // append needs the query open. LocalizaDistribuicaoCliente opens nothing when it finds
        // nothing, so this relies on an earlier opening, as FormShow and Edit_ClienteExit do.
        Q_Distribuicao->append();
        // The number is taken from the sequence before the insert, because the items need it as
        // their parent while the edit still shows 0.
        sequencial_distribuicao = double(U_KALDO::ProximoSequencial("KALDO_VEN.SQ_DISTRIBUICAO_ZAZADARI"));
        Q_Distribuicao->fieldByName("ID_DISTRIBUICAO_ZAZADARI").setFloat(sequencial_distribuicao);
        Q_Distribuicao->fieldByName("SEQUENCIAL_PEDIDO").setValue(Pedido());
        Q_Distribuicao->fieldByName("SEQUENCIAL_ROMANEIO").setValue(f_.Q_Romaneio->fieldValue("SEQUENCIAL_ROMANEIO"));
        Q_Distribuicao->fieldByName("CODIGO_CLIENTE").setFloat(Cliente());
        Q_Distribuicao->fieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO").setValue(condicao);
    }
    AplicaDistribuicao();
}

// Keeps distributions from being left without items, in two ways. When closing, it covers the
// whole order, ignores distribuicao and deletes the empty ones after a message. Otherwise it
// checks only the given distribution and, if it is empty, warns, reloads and aborts the caller.
void TF_DistribuicaoZazadari::ValidaItensDistribuicao(double distribuicao, bool fechando) {
    if (fechando) {
        auto c = consulta::abre({"/*PRG# 4405*/ SELECT COUNT(D.ID_DISTRIBUICAO_ZAZADARI) DISTRIBUICOES,",
                                 "       COUNT(DI.ID_DISTRIBUICAO_ZAZADARI_ITEM) ITENS",
                                 "  FROM KALDO_VEN.DISTRIBUICAO_ZAZADARI D",
                                 "  LEFT JOIN KALDO_VEN.DISTRIBUICAO_ZAZADARI_ITEM DI",
                                 "    ON DI.ID_DISTRIBUICAO_ZAZADARI = D.ID_DISTRIBUICAO_ZAZADARI",
                                 " WHERE D.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"},
                                {{"SEQUENCIAL_PEDIDO", Pedido()}});
        // The left join gives one row per item and a single row for a distribution without items,
        // which only the first count includes. One distribution with 2 items and another with none
        // give 3 against 2, so there is something to delete; when every distribution has items the
        // counts are equal.
        if (c->fieldByName("DISTRIBUICOES").asInteger() <= c->fieldByName("ITENS").asInteger()) return;
        ui::messageDlg("Não é permitido distribuição sem itens. As distribuições sem itens serão excluídas.",
                       MsgType::Information, ui::Buttons_OK);
        consulta::executa({"/*PRG# 4405*/ BEGIN",
                           "  DELETE FROM KALDO_VEN.DISTRIBUICAO_ZAZADARI D",
                           "   WHERE D.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO",
                           "     AND NOT EXISTS (SELECT 1 FROM KALDO_VEN.DISTRIBUICAO_ZAZADARI_ITEM DI",
                           "                      WHERE DI.ID_DISTRIBUICAO_ZAZADARI = D.ID_DISTRIBUICAO_ZAZADARI);",
                           "  COMMIT;",
                           "END;"},
                          {{"SEQUENCIAL_PEDIDO", Pedido()}});
        return;
    }
    if (!consulta::valor({"/*PRG# 4405*/ SELECT 1 FROM KALDO_VEN.DISTRIBUICAO_ZAZADARI_ITEM",
                          " WHERE ID_DISTRIBUICAO_ZAZADARI = :ID"},
                         {{"ID", Value(distribuicao)}})
             .isNull())
        return;
    ui::messageDlg("A distribuição de código " + rtl::floatToStr(distribuicao) + " não possue itens. Verifique.",
                   MsgType::Information, ui::Buttons_OK);
    if (NumeroVisivel() && Edit_Distribuicao->canFocus()) Edit_Distribuicao->setFocus();
    else focaCliente();
    b_executaClick();
    throw rtl::Abort();
}

// Saves the distribution, adds items through the detail window and then refreshes the balance. The
// number goes into the edit before the items are reopened, since AbreItensDistribuicao reads it
// there. If no item was saved, the check at the end warns and aborts.
void TF_DistribuicaoZazadari::b_adicionaClick() {
    Grava();
    quantidade = 0;
    F_DistribuicaoZazadariDetalhe->NovoRegistro(*Q_ItemDistribuicao);
    AbreProdutos();
    Edit_Distribuicao->setText(rtl::floatToStr(sequencial_distribuicao));
    if (ReabreItensAoAdicionar()) AbreItensDistribuicao();
    focaCliente();
    ValidaItensDistribuicao(sequencial_distribuicao, false);
}

void TF_DistribuicaoZazadari::b_modificaClick() {
    Grava();
    // Records the quantity of the item before the change; the add handler sets 0 in its place, as
    // a new item has none yet.
    quantidade = numero(Q_ItemDistribuicao->fieldByName("QUANTIDADE"));
    F_DistribuicaoZazadariDetalhe->AlteraRegistro(*Q_ItemDistribuicao);
    AbreProdutos();
    ValidaItensDistribuicao(sequencial_distribuicao, false);
}

void TF_DistribuicaoZazadari::b_excluiClick() {
    Grava();
    F_DistribuicaoZazadariDetalhe->ExcluiRegistro(*Q_ItemDistribuicao);
    AbreProdutos();
    // Removing the last item triggers the warning about an empty distribution. The distribution
    // row itself stays until the user undoes it or leaves the form through B_SairClick.
    ValidaItensDistribuicao(sequencial_distribuicao, false);
}

// Deletes the current distribution with its items after a confirmation, which returns their
// quantities to the products still to distribute.
void TF_DistribuicaoZazadari::b_desfazClick() {
    if (ui::messageDlg("Deseja desfazer a Distribuição " + rtl::floatToStr(Numero()) + " ?", MsgType::Confirmation,
                       ui::Buttons_YesNo) != ui::Result_Yes)
        return;
    // The items must go first: their delete checks that the distribution belongs to this order,
    // and with that row already gone the EXISTS would fail and the items would remain. Both
    // deletes are committed together.
    consulta::executa({"/*PRG# 4405*/ BEGIN",
                       "  DELETE FROM KALDO_VEN.DISTRIBUICAO_ZAZADARI_ITEM WHERE ID_DISTRIBUICAO_ZAZADARI = :ID",
                       "     AND EXISTS (SELECT 1 FROM KALDO_VEN.DISTRIBUICAO_ZAZADARI D",
                       "                  WHERE D.ID_DISTRIBUICAO_ZAZADARI = :ID AND D.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO);",
                       "  DELETE FROM KALDO_VEN.DISTRIBUICAO_ZAZADARI",
                       "   WHERE ID_DISTRIBUICAO_ZAZADARI = :ID AND SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO;",
                       "  COMMIT;",
                       "END;"},
                      {{"ID", Value(Numero())}, {"SEQUENCIAL_PEDIDO", Pedido()}});
    // Cleared before the reload, so that the lists open without the deleted number and the undo
    // button is disabled.
    Edit_Distribuicao->setText("0");
    b_executaClick();
}

// The balance is read again so the question rests on current data. Answering no returns to the
// client field and changes nothing. Answering yes accepts the undistributed rest, but
// distributions without items are still removed before the base class does its own exit.
void TF_DistribuicaoZazadari::B_SairClick() {
    AbreProdutos();
    if (!Q_Produto->isEmpty() &&
        ui::messageDlg("Não foram distribuídos todos os itens deste Pedido. Deseja sair? ", MsgType::Information,
                       ui::Buttons_YesNo) != ui::Result_Yes) {
        focaCliente();
        return;
    }
    ValidaItensDistribuicao(0, true);
    TF_Single_Form::B_SairClick();
}

// Settles an edit still pending when the form closes. It is saved only if the condition chosen on
// screen differs from the one in the row; any other edit or insert is discarded.
void TF_DistribuicaoZazadari::FormClose(ui::CloseAction&) {
    auto estado = Q_Distribuicao->state();
    if (estado == data::DatasetState::Edit &&
        numero(Q_Distribuicao->fieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO")) != sequencial_condicao) {
        Grava();
    } else if (estado == data::DatasetState::Edit || estado == data::DatasetState::Insert) {
        // cancel drops the row being edited and cancelUpdates the changes already posted to the
        // cache but not applied.
        Q_Distribuicao->cancel();
        Q_Distribuicao->cancelUpdates();
        AbreDistribuicao();
    }
}

Value TF_DistribuicaoZazadari::ValorUnitarioProduto(const std::string& codigo) const {
    return consulta::valor({"/*PRG# 4405*/ SELECT MAX(X.VALOR_UNITARIO) FROM (",
                            "SELECT I.VALOR_UNITARIO FROM KALDO_VEN.ITEM_PEDIDO I",
                            "  JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
                            " WHERE I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND PR.CODIGO_PRODUTO LIKE :CODIGO",
                            "   AND NOT EXISTS (SELECT 1 FROM KALDO_VEN.COMPOSICAO C WHERE C.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO)",
                            "UNION ALL",
                            "SELECT I.VALOR_UNITARIO FROM KALDO_VEN.ITEM_PEDIDO I",
                            "  JOIN KALDO_VEN.COMPOSICAO C ON C.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
                            "  JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = C.SEQUENCIAL_PRODUTO_FILHO",
                            " WHERE I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND PR.CODIGO_PRODUTO LIKE :CODIGO",
                            ") X"},
                           {{"SEQUENCIAL_PEDIDO", Pedido()}, {"CODIGO", Value(codigo)}});
}

// ---------------------------------------------------------------- the item query's events

void TF_DistribuicaoZazadari::Q_ItemDistribuicaoAfterInsert() {
    // The key is set as soon as the row is inserted, since the insert statement sends it as a
    // plain value.
    Q_ItemDistribuicao->fieldByName("ID_DISTRIBUICAO_ZAZADARI_ITEM")
        .setInteger(U_KALDO::ProximoSequencial("KALDO_VEN.SQ_DISTRIBUICAO_ZAZADARI_ITEM"));
    // Uses the member set by Grava and not the edit, which still shows 0 for a new distribution
    // until b_adicionaClick fills it in.
    Q_ItemDistribuicao->fieldByName("ID_DISTRIBUICAO_ZAZADARI").setFloat(sequencial_distribuicao);
}

// Aborting here stops the post, so no item reaches the cache without a positive quantity. An empty
// quantity reads as 0 and is refused as well, while 0.5 passes.
void TF_DistribuicaoZazadari::Q_ItemDistribuicaoBeforePost() {
    if (numero(Q_ItemDistribuicao->fieldByName("QUANTIDADE")) <= 0) {
        aviso("Quantidade Informada deve ser maior que zero!");
        throw rtl::Abort();
    }
}
