/*
 * Turns the goods of one load list into outgoing invoices, one client at a time. b_executaClick
 * checks the client, numbers the invoice and commits its header; items are then added through a
 * separate item window, whose posts run Q_Item_SaidaBeforePost to pick batches, weight, price and
 * taxes. The key in nota_saida ties the steps together, zero meaning that no invoice was made yet.
 * Weights are gathered in memory and written by Atualiza_Pesos, whereas Atualiza_Totais sums the
 * stored items. Closing goes through fecha, which removes invoices without items and compares
 * invoices with orders.
 */
#include "billing/U_Gera_Nota_Saida.h"

#include "billing/Clientes.h"
#include "billing/GeraNotaSaida.h"
#include "billing/Teclas.h"
#include "billing/U_Faturamento.h"
#include "billing/U_Gera_Nota_Saida_Produto.h"
#include "billing/U_Nota_Faturada.h"
#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Chaves.h"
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

// What is sent through here stands on its own: an error later in the same click does not take back
// totals, weights or taxes already stored.
void semTransacao(const std::function<void()>& passo) { data::Database::byName("Data_Base").runAutoCommit(passo); }

} // namespace

namespace {

// The text is shown before the throw, so the Abort only has to end the action; FormCloseQuery
// swallows it without a second message. Being noreturn, it may close a switch case without a
// break.
[[noreturn]] void recusa(const std::string& texto, MsgType tipo) {
    ui::messageDlg(texto, tipo, ui::Buttons_OK);
    throw rtl::Abort();
}

// The invoiced quantity of a product on the list's invoices, as a column of an item of
// order item I (or of product X in the pooled list).
std::string faturado(const char* produto) {
    // NVL matters here: with nothing invoiced yet the sum is null, 10 shipped minus null would be
    // null, and the `<> 0` filter in restantes would drop the row. With it the result is 10 - 0 =
    // 10. `produto` is joined in as SQL text, so it must be a column expression.
    return std::string("NVL((SELECT SUM(S.QUANTIDADE) FROM KALDO_VEN.ITEM_SAIDA_PRODUTO S") +
           " JOIN KALDO_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_NOTA_SAIDA = S.SEQUENCIAL_NOTA_SAIDA" +
           " WHERE N.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO AND S.SEQUENCIAL_PRODUTO = " + produto + "), 0)";
}

// Goods left to invoice, as rows X with their totals, only those not fully invoiced.
std::string restantes(const std::string& linhas) {
    // The filter acts before the window sums, and each row carries the totals of the rows that are
    // left. Remainders of 5, 0 and 3 give two rows, both with TOTAL_PECAS 8. The inner select has
    // to name its columns QUANTIDADE, VALOR_TOTAL and NOME.
    return "/*PRG#4492*/ SELECT X.*, SUM(X.QUANTIDADE) OVER () TOTAL_PECAS, SUM(X.VALOR_TOTAL) OVER () TOTAL_VALOR"
           "  FROM (" + linhas + ") X WHERE X.QUANTIDADE <> 0 ORDER BY X.NOME";
}

// Shared by both lists of goods. It must end inside its WHERE clause, without an ORDER BY, because
// the pooled list appends a GROUP BY to it. The aliases I, P and PR are used by the column lists
// placed before it.
const char* kItensDoRomaneio =
    "  FROM KALDO_VEN.ITEM_PEDIDO I"
    "  JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO"
    "  JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO"
    " WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO AND I.SEQUENCIAL_ITEM_PEDIDO > 0";

// A null counts as zero, so that sums and subtractions on lookups that found nothing still work.
double numero(const Value& v) { return v.isNull() ? 0 : data::valueAsFloat(v); }

} // namespace

TF_Gera_Nota_Saida* F_Gera_Nota_Saida = nullptr;

// Builds the controls, the SQL and the event wiring but opens no query; FormShow does that once
// the load list is known. The billing window is kept by reference, so it has to outlive this one,
// and its DS_Romaneio must exist already.
TF_Gera_Nota_Saida::TF_Gera_Nota_Saida(ui::Component* owner, TF_Faturamento& faturamento)
    : TF_Single_Form(owner), f_(faturamento) {
    F_Gera_Nota_Saida = this;
    setCaption("Gera Nota Fiscal");
    b_executa = create<ui::Button>("b_executa", ToolBar1, "&Gerar Nota");
    b_executa->setHint("Gerar Nota [F9]");
    b_Detalhe = create<ui::Button>("b_Detalhe", ToolBar1, "&Detalhes");
    GerarNota1 = PopupMenu3->addItem("GerarNota1", "Gerar Nota", ui::key::F9);

    auto* topo = create<ui::Panel>("Panel1", this);
    topo->setAlign(ui::Align::Top);
    create<ui::Label>("Label1", topo, "Romaneio");
    DBText1 = create<ui::DbLabel>("DBText1", topo);
    DBText1->setDataSource(f_.DS_Romaneio);
    DBText1->setDataField("SEQUENCIAL_ROMANEIO");
    create<ui::Label>("Label9", topo, "Peso Total Distribuído");
    DBText2 = create<ui::DbLabel>("DBText2", topo);
    DBText2->setFontColor(ui::clRed);
    create<ui::Label>("Label2", topo, "Número");
    Label8 = create<ui::Label>("Label8", topo);
    create<ui::Label>("Label3", topo, "Cliente");
    Edit2 = create<ui::Edit>("Edit2", topo);
    Edit2->setNumbersOnly(true);
    b_cliente = create<ui::Button>("b_cliente", topo);
    Label4 = create<ui::Label>("Label4", topo);
    create<ui::Label>("Label5", topo, "Categoria Nota");
    Edit3 = create<ui::Edit>("Edit3", topo);
    Edit3->setNumbersOnly(true);
    b_categoria = create<ui::Button>("b_categoria", topo);
    Label7 = create<ui::Label>("Label7", topo);
    CheckBox1 = create<ui::CheckBox>("CheckBox1", topo, "Utiliza Pauta");
    CheckBox1->setChecked(true);
    create<ui::Label>("Label6", topo, "Emissão");
    AdrockDateTimeEdit2 = create<ui::DateEdit>("AdrockDateTimeEdit2", topo);
    create<ui::Label>("Label10", topo, "Saída");
    AdrockDateTimeEdit1 = create<ui::DateEdit>("AdrockDateTimeEdit1", topo);

    DBGrid1 = create<ui::Grid>("DBGrid1", this);
    DBGrid1->setAlign(ui::Align::Top);
    auto* botoes = create<ui::Panel>("Panel2", this);
    botoes->setAlign(ui::Align::Top);
    SpeedButton1 = create<ui::Button>("SpeedButton1", botoes, "&Adiciona");
    SpeedButton2 = create<ui::Button>("SpeedButton2", botoes, "&Remove");
    SpeedButton3 = create<ui::Button>("SpeedButton3", botoes, "&Nova Nota");
    DBGrid2 = create<ui::Grid>("DBGrid2", this);
    DBGrid2->setAlign(ui::Align::Client);
    auto* rodape = create<ui::Panel>("Panel3", this);
    rodape->setAlign(ui::Align::Bottom);
    create<ui::Label>("Label11", rodape, "Total Peças");
    DBTextTotalPecas = create<ui::DbLabel>("DBTextTotalPecas", rodape);
    create<ui::Label>("Label12", rodape, "Total Quilos");
    DBTextTotalQuilos = create<ui::DbLabel>("DBTextTotalQuilos", rodape);

    Q_Pedido = create<data::Query>("Q_Pedido");
    Q_Pedido->sql = {"/*PRG#4492*/ SELECT V.* FROM KALDO_VEN.V_PEDIDO V",
                     " WHERE V.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
                     " ORDER BY V.ORDEM_CARREGAMENTO"};

    // One row for each order item, with the price and discount of its order. It returns the same
    // column names as the pooled list below, so the grid and the rest of the code can work with
    // either one.
    sqlItemPedido_ = restantes(
        "SELECT I.SEQUENCIAL_ITEM_PEDIDO, I.SEQUENCIAL_PEDIDO, I.SEQUENCIAL_PRODUTO,"
        " I.QUANTIDADE_EXPEDIDO - " + faturado("I.SEQUENCIAL_PRODUTO") + " QUANTIDADE,"
        " I.VALOR_UNITARIO VALOR, I.DESCONTO, PR.CODIGO_UNIDADE_MEDIDA TIPO_UNIDADE_MEDIDA, PR.CODIGO_PRODUTO,"
        " PR.DESCRICAO NOME, I.SEQUENCIAL_LINHA, I.ESPECIE_VOLUME, I.MARCA, I.QUANTIDADE_PESO PESO,"
        " CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN ROUND(I.QUANTIDADE_EXPEDIDO * PR.PESO_BRUTO * I.VALOR_UNITARIO, 2)"
        "      ELSE ROUND(I.QUANTIDADE_EXPEDIDO * I.VALOR_UNITARIO, 2) END VALOR_TOTAL" +
        std::string(kItensDoRomaneio));
    // One row for each product, adding up its order items: shipments of 4, 6 and 10 of one product
    // become a single row of 20, less what was invoiced. No single order or price belongs to such
    // a row, hence the zeros for order, item, price and discount. Q_Item_SaidaBeforePost searches
    // batches by product in this case, since the item number 0 leads nowhere.
    sqlItemPedidoDistribuir_ = restantes(
        "SELECT 0 SEQUENCIAL_ITEM_PEDIDO, 0 SEQUENCIAL_PEDIDO, Y.SEQUENCIAL_PRODUTO,"
        " Y.QUANTIDADE - " + faturado("Y.SEQUENCIAL_PRODUTO") + " QUANTIDADE,"
        " 0 VALOR, 0 DESCONTO, Y.TIPO_UNIDADE_MEDIDA, Y.CODIGO_PRODUTO, Y.NOME, 0 SEQUENCIAL_LINHA, Y.ESPECIE_VOLUME,"
        " Y.MARCA, Y.PESO, 0 VALOR_TOTAL FROM ("
        "SELECT I.SEQUENCIAL_PRODUTO, SUM(I.QUANTIDADE_EXPEDIDO) QUANTIDADE, MAX(PR.CODIGO_UNIDADE_MEDIDA) "
        "TIPO_UNIDADE_MEDIDA, MAX(PR.CODIGO_PRODUTO) CODIGO_PRODUTO, MAX(PR.DESCRICAO) NOME, MAX(I.ESPECIE_VOLUME) "
        "ESPECIE_VOLUME, MAX(I.MARCA) MARCA, SUM(I.QUANTIDADE_PESO) PESO" +
        std::string(kItensDoRomaneio) + " GROUP BY I.SEQUENCIAL_PRODUTO) Y");
    Q_Item_Pedido = create<data::Query>("Q_Item_Pedido");
    Q_Item_Pedido->sql.setText(sqlItemPedido_);
    DS_Item_Pedido = create<data::DataSource>("DS_Item_Pedido");
    DS_Item_Pedido->setDataSet(Q_Item_Pedido);

    // Type 'U' is priced by quantity and the others by weight; the discount is a percentage. An
    // item of 12.5 in weight at 10.00 with 5 percent off gives 12.5 * 9.50 = 118.75.
    // Atualiza_Totais repeats this formula, rounding each item before summing, so both must change
    // together or the window and the stored invoice will differ.
    const std::string valorItem =
        "ROUND(DECODE(I.TIPO_UNIDADE_MEDIDA, 'U', I.QUANTIDADE, I.PESO) * (I.VALOR_UNITARIO - I.VALOR_UNITARIO * "
        "NVL(I.DESCONTO, 0) / 100), 2)";
    Q_Item_Saida = create<data::Query>("Q_Item_Saida");
    // The totals are window sums repeated in each row, which lets the footer labels show them from
    // whichever row is current.
    Q_Item_Saida->sql = {
        "/*PRG#4492*/ SELECT I.ID_ITEM_SAIDA_PRODUTO, I.SEQUENCIAL_NOTA_SAIDA, I.SEQUENCIAL_PRODUTO, I.QUANTIDADE,",
        "       I.VALOR_UNITARIO, I.TIPO_UNIDADE_MEDIDA, I.DESCONTO, I.PESO, I.VALOR_UNITARIO_PAUTA,",
        "       I.CODIGO_SITUACAO_TRIBUTARIA, I.CODIGO_NATUREZA_OPERACAO,",
        "       DECODE(I.TIPO_UNIDADE_MEDIDA, 'U', 'Unidade', 'Peso') DESCRICAO_TIPO_UNIDADE,",
        "       PR.CODIGO_PRODUTO, PR.DESCRICAO DESCRICAO_PRODUTO, PR.ESPECIE_VOLUME, PR.MARCA,",
        "       " + valorItem + " VALOR_TOTAL,",
        "       SUM(I.QUANTIDADE) OVER () TOTAL_PECAS, SUM(" + valorItem + ") OVER () VALOR_TOTAL_GERAL,",
        "       SUM(I.PESO) OVER () PESO_TOTAL_GERAL",
        "  FROM KALDO_VEN.ITEM_SAIDA_PRODUTO I",
        "  JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
        " WHERE I.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA",
        " ORDER BY I.ID_ITEM_SAIDA_PRODUTO"};
    Q_Item_Saida->setCachedUpdates(true);
    // The select joins the product and computes columns, so the statements that write an item are
    // given explicitly and touch just the item table's own columns.
    Upd_Item_Saida = create<data::UpdateSql>("Upd_Item_Saida");
    Upd_Item_Saida->insertSql = {
        "INSERT INTO KALDO_VEN.ITEM_SAIDA_PRODUTO (ID_ITEM_SAIDA_PRODUTO, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PRODUTO,",
        "       QUANTIDADE, VALOR_UNITARIO, TIPO_UNIDADE_MEDIDA, DESCONTO, PESO, VALOR_UNITARIO_PAUTA,",
        "       CODIGO_SITUACAO_TRIBUTARIA, CODIGO_NATUREZA_OPERACAO)",
        "VALUES (:ID_ITEM_SAIDA_PRODUTO, :SEQUENCIAL_NOTA_SAIDA, :SEQUENCIAL_PRODUTO, :QUANTIDADE, :VALOR_UNITARIO,",
        "       :TIPO_UNIDADE_MEDIDA, :DESCONTO, :PESO, :VALOR_UNITARIO_PAUTA, nvl(:CODIGO_SITUACAO_TRIBUTARIA,'040'),",
        "       :CODIGO_NATUREZA_OPERACAO)"};
    Upd_Item_Saida->deleteSql = {"DELETE FROM KALDO_VEN.ITEM_SAIDA_PRODUTO",
                                 " WHERE ID_ITEM_SAIDA_PRODUTO = :OLD_ID_ITEM_SAIDA_PRODUTO"};
    Upd_Item_Saida->modifySql = {"/* os itens não são alterados */"};
    Q_Item_Saida->setUpdateObject(Upd_Item_Saida);
    DS_Item_Saida = create<data::DataSource>("DS_Item_Saida");
    DS_Item_Saida->setDataSet(Q_Item_Saida);

    Q_Peso_Romaneio = create<data::Query>("Q_Peso_Romaneio");
    // Covers the whole load list and not just the invoice at hand, leaving out invoices in
    // situation 'C' or 'R'. NVL makes an empty list show zero.
    Q_Peso_Romaneio->sql = {"/*PRG#4492*/ SELECT NVL(SUM(I.PESO), 0) PESO FROM KALDO_VEN.ITEM_SAIDA_PRODUTO I",
                            "  JOIN KALDO_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_NOTA_SAIDA = I.SEQUENCIAL_NOTA_SAIDA",
                            " WHERE N.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
                            "   AND N.SITUACAO NOT IN ('C', 'R')"};
    DS_Peso_Romaneio = create<data::DataSource>("DS_Peso_Romaneio");
    DS_Peso_Romaneio->setDataSet(Q_Peso_Romaneio);
    DBText2->setDataSource(DS_Peso_Romaneio);
    DBText2->setDataField("PESO");

    Q_Parametros = create<data::Query>("Q_Parametros");
    Q_Parametros->sql = {"/*PRG#4492*/ SELECT UTILIZA_ORDEM_CARREGAMENTO, CONSULTA_SINTEGRA, CONSULTA_SINTEGRA_ZAZADARI,",
                         "       UTILIZA_FRETE_PEDIDO, SERIE, ESPECIE",
                         "  FROM KALDO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"};
    Q_CategoriaPedido = create<data::Query>("Q_CategoriaPedido");
    Q_CategoriaPedido->sql = {"/*PRG#4492*/ SELECT C.GERA_DOC_SEM_VALIDADE_FISCAL, C.SERIE, C.ESPECIE",
                              "  FROM KALDO_VEN.CATEGORIA_PEDIDO C",
                              "  JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_CATEGORIA_PEDIDO = C.SEQUENCIAL_CATEGORIA_PEDIDO",
                              " WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO"};

    DBGrid1->setDataSource(DS_Item_Pedido);
    for (auto [campo, rotulo] : {std::pair{"CODIGO_PRODUTO", "Código"}, {"NOME", "Produto"},
                                 {"TIPO_UNIDADE_MEDIDA", "Unidade"}, {"QUANTIDADE", "Quantidade"}, {"PESO", "Peso"},
                                 {"VALOR", "Valor"}, {"DESCONTO", "Desconto"}, {"VALOR_TOTAL", "Valor Total"}})
        DBGrid1->addColumn(campo, rotulo);
    DBGrid1->setReadOnly(true);
    DBGrid2->setDataSource(DS_Item_Saida);
    for (auto [campo, rotulo] :
         {std::pair{"CODIGO_PRODUTO", "Código"}, {"DESCRICAO_PRODUTO", "Produto"}, {"DESCRICAO_TIPO_UNIDADE", "Tipo"},
          {"QUANTIDADE", "Quantidade"}, {"PESO", "Peso"}, {"VALOR_UNITARIO", "Valor Unitário"},
          {"DESCONTO", "Desconto"}, {"VALOR_TOTAL", "Valor Total"}})
        DBGrid2->addColumn(campo, rotulo);
    DBGrid2->setReadOnly(true);
    DBTextTotalPecas->setDataSource(DS_Item_Saida);
    DBTextTotalPecas->setDataField("TOTAL_PECAS");
    DBTextTotalQuilos->setDataSource(DS_Item_Saida);
    DBTextTotalQuilos->setDataField("PESO_TOTAL_GERAL");

    // Fields a query does not have are skipped. The handlers below capture this lambda by copy,
    // because the local one is gone when the constructor returns and the handlers run later.
    auto formatos = [](data::Dataset& q, std::initializer_list<std::pair<const char*, const char*>> l) {
        for (auto [campo, formato] : l)
            if (data::Field* f = q.findField(campo)) f->setDisplayFormat(formato);
    };
    Q_Item_Saida->afterOpen = [formatos](data::Dataset& q) {
        formatos(q, {{"QUANTIDADE", "0"},
                     {"TOTAL_PECAS", "0"},
                     {"VALOR_UNITARIO", ",0.00"},
                     {"VALOR_TOTAL", ",0.00"},
                     {"PESO", ",0.00"},
                     {"PESO_TOTAL_GERAL", ",0.00"},
                     {"DESCONTO", ",0.000"}});
    };
    Q_Item_Pedido->afterOpen = [formatos](data::Dataset& q) {
        formatos(q, {{"PESO", ",0.00"}, {"TOTAL_PECAS", ",0.000"}, {"QUANTIDADE", "0"}});
    };
    Q_Peso_Romaneio->afterOpen = [formatos](data::Dataset& q) { formatos(q, {{"PESO", ",0.00"}}); };
    // These four events carry the rules of an item: key and defaults on insert, batches and checks
    // before the post, moving on after it, and release of batches after a delete. They fire for
    // changes made by the item window too, since it works on this same query.
    Q_Item_Saida->afterInsert = [this](data::Dataset&) { Q_Item_SaidaAfterInsert(); };
    Q_Item_Saida->beforePost = [this](data::Dataset&) { Q_Item_SaidaBeforePost(); };
    Q_Item_Saida->afterPost = [this](data::Dataset&) { Q_Item_SaidaAfterPost(); };
    Q_Item_Saida->afterDelete = [this](data::Dataset&) { Q_Item_SaidaAfterDelete(); };

    onShow = [this] { FormShow(); };
    onCloseQuery = [this](bool& pode) { FormCloseQuery(pode); };
    Edit2->onExit = [this] { Edit2Exit(); };
    Edit3->onExit = [this] { Edit3Exit(); };
    billing::teclaF3(*Edit2, [this] { b_cliente->click(); });
    billing::teclaF3(*Edit3, [this] { b_categoria->click(); });
    b_cliente->onClick = [this] { b_clienteClick(); };
    b_categoria->onClick = [this] { b_categoriaClick(); };
    b_executa->onClick = [this] { b_executaClick(); };
    // The menu item follows the button's state. Otherwise F9 could create a second header while
    // the button is disabled after an invoice was generated.
    GerarNota1->onClick = [this] {
        if (b_executa->enabled()) b_executa->click();
    };
    SpeedButton1->onClick = [this] { SpeedButton1Click(); };
    SpeedButton2->onClick = [this] { SpeedButton2Click(); };
    SpeedButton3->onClick = [this] { SpeedButton3Click(); };
    b_Detalhe->onClick = [this] { b_DetalheClick(); };
}

TF_Gera_Nota_Saida::~TF_Gera_Nota_Saida() {
    // The pointer is cleared only if it still points here, so destroying an older window does not
    // wipe the pointer to a newer one.
    if (F_Gera_Nota_Saida == this) F_Gera_Nota_Saida = nullptr;
}

// Read from the billing window's current row at each call, nothing being kept here. That row has
// to stay put while this window is open, or later steps would work on another load list.
double TF_Gera_Nota_Saida::romaneio() const { return f_.Q_Romaneio->fieldByName("SEQUENCIAL_ROMANEIO").asFloat(); }

// Tells whether the goods of all orders are pooled by product instead of being invoiced order item
// by order item. It queries the database at each call.
bool TF_Gera_Nota_Saida::distribuicao() const {
    return data::valueAsString(U_KALDO::RetornaCampo("KALDO_VEN.ROMANEIO", "DISTRIBUIR", "SEQUENCIAL_ROMANEIO", "",
                                                     Value(romaneio()))) == "C";
}

// The billing window's company; its load list's when the window shows every company.
double TF_Gera_Nota_Saida::empresaParametros() const {
    // A selection that is not a number also reads as 0 and falls back to the load list's company.
    double e = f_.combo_empresas->itemIndex() >= 0 && !f_.combo_empresas->values.empty()
                   ? rtl::strToFloatDef(f_.combo_empresas->values[size_t(f_.combo_empresas->itemIndex())], 0)
                   : 0;
    return e != 0 ? e : f_.Q_Romaneio->fieldByName("CODIGO_EMPRESA").asFloat();
}

// Starts a session on the current load list: reads the electronic invoice settings, loads the
// orders, proposes client and category from the first order, and zeroes the invoice state before
// the lists are opened.
void TF_Gera_Nota_Saida::FormShow() {
    auto nfe = consulta::abre({"/*PRG#4492*/ SELECT UTILIZA_NFE, IDENTIFICACAO_AMBIENTE_NFE FROM KALDO_VEN.PARAMETROS",
                               " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"},
                              {{"CODIGO_EMPRESA", U_KALDO::CurrentCompany()}});
    // Without a parameter row both values are 0, and b_executaClick then skips the category query
    // when it gathers the numbering data.
    utiliza_nfe = nfe->isEmpty() ? 0 : int(nfe->fieldByName("UTILIZA_NFE").asInteger());
    tipo_ambiente = nfe->isEmpty() ? 0 : int(nfe->fieldByName("IDENTIFICACAO_AMBIENTE_NFE").asInteger());

    Q_Pedido->close();
    Q_Pedido->paramByName("SEQUENCIAL_ROMANEIO").setValue(Value(romaneio()));
    Q_Pedido->open();
    // With no orders there is nothing to invoice, and b_executaClick reads its first order from
    // this query.
    b_executa->setEnabled(!Q_Pedido->isEmpty());
    if (distribuicao()) {
        CheckBox1->setChecked(true);
        CheckBox1->setEnabled(false);
        // A pooled list can hold orders of several representatives. They are gathered under key 0,
        // emptied first to drop an earlier list, and b_clienteClick offers the clients of them
        // all.
        U_KALDO::LimpaClausulaIn(0);
        int rep = Q_Pedido->fieldByName("CODIGO_REPRESENTANTE").index();
        for (int r = 0; r < Q_Pedido->recordCount(); ++r)
            if (!Q_Pedido->valueAt(r, rep).isNull()) U_KALDO::InsereClausulaIn(0, Q_Pedido->valueAt(r, rep));
    }
    // This has to come before AtivaQuery, which opens the item list for whatever invoice
    // nota_saida names. A key left from an earlier showing would bring that invoice's items back.
    nota_saida = peso_bruto = peso_liquido = 0;
    AdrockDateTimeEdit2->setDate(f_.DataFaturamentoEscolhida());
    AdrockDateTimeEdit1->setDate(f_.DataFaturamentoEscolhida());
    for (ui::Button* b : {SpeedButton1, SpeedButton2, SpeedButton3}) b->setEnabled(false);
    Edit2->setText(Q_Pedido->isEmpty() ? "" : Q_Pedido->fieldByName("CODIGO_CLIENTE").asString());
    // The text was set from code, so the exit handler is called by hand to show the client's name;
    // the same goes for the category below.
    Edit2Exit();
    Edit3->setText(Q_Pedido->isEmpty() ? "" : Q_Pedido->fieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").asString());
    Edit3Exit();
    if (Edit2->canFocus()) Edit2->setFocus();
    AtivaQuery();
    Q_Peso_Romaneio->close();
    Q_Peso_Romaneio->paramByName("SEQUENCIAL_ROMANEIO").setValue(Value(romaneio()));
    Q_Peso_Romaneio->open();
}

void TF_Gera_Nota_Saida::Edit2Exit() {
    std::string t = rtl::trim(Edit2->text());
    // An empty or zero code leaves Label4 untouched, which is why SpeedButton3Click empties the
    // label itself.
    if (t.empty() || t == "0") return;
    Label4->setText(data::valueAsString(
        U_KALDO::RetornaCampo("KALDO_VEN.ENTIDADE", "FANTASIA", "CODIGO_ENTIDADE", "", Value(t))));
}

void TF_Gera_Nota_Saida::Edit3Exit() {
    std::string t = rtl::trim(Edit3->text());
    Label7->setText(t.empty() ? std::string()
                              : data::valueAsString(U_KALDO::RetornaCampo("KALDO_VEN.CATEGORIA_PEDIDO", "DESCRICAO",
                                                                          "SEQUENCIAL_CATEGORIA_PEDIDO", "", Value(t))));
}

// Limits the search to clients of the orders' representatives: all those gathered by FormShow for
// a pooled list, otherwise the one of the current order. The chosen code is put in the field and
// its name looked up as if it had been typed.
void TF_Gera_Nota_Saida::b_clienteClick() {
    std::string representante = distribuicao()
                                    ? "CR.CODIGO_REPRESENTANTE IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 0 )"
                                    : "CR.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE";
    TF_PesquisaGlobal2 d(this);
    if (!Q_Pedido->isEmpty()) d.Valores = {{"CODIGO_REPRESENTANTE", Q_Pedido->fieldValue("CODIGO_REPRESENTANTE")}};
    Value v = d.Open("/*PRG#4492*/ SELECT DISTINCT E.CODIGO_ENTIDADE \"Código\", E.FANTASIA \"Fantasia\", "
                     "E.NOME \"Razão Social\", E.CPF_CNPJ \"CNPJ\""
                     "  FROM KALDO_FIN.CLIENTE C"
                     "  JOIN KALDO_FIN.CLIENTE_REPRESENTANTE CR ON CR.CODIGO_CLIENTE = C.CODIGO_CLIENTE"
                     "  JOIN KALDO_VEN.ENTIDADE E ON C.ID_ENTIDADE = E.ID_ENTIDADE"
                     " WHERE " + representante + " ORDER BY 2",
                     1, 2, 1, pgWordSearch);
    if (v.isNull()) return;
    Edit2->setText(data::valueAsString(v));
    Edit2Exit();
}

void TF_Gera_Nota_Saida::b_categoriaClick() {
    TF_PesquisaGlobal2 d(this);
    Value v = d.Open("/*PRG#4492*/ SELECT DESCRICAO \"Descrição\", SEQUENCIAL_CATEGORIA_PEDIDO \"Código\""
                     "  FROM KALDO_VEN.CATEGORIA_PEDIDO",
                     2, 1, 1, pgWordSearch);
    if (v.isNull()) return;
    Edit3->setText(data::valueAsString(v));
    Edit3Exit();
}

// Creates the invoice header in numbered steps. Checks 1 to 4 write nothing, so a refusal there
// leaves no trace. The header is committed in step 6, before it has any item, and the item window
// opens right after it. If the user adds nothing, the empty header stays until fecha removes it.
void TF_Gera_Nota_Saida::b_executaClick() {
    // 1. Client and category.
    if (rtl::trim(Edit2->text()).empty() || rtl::trim(Edit3->text()).empty()) {
        ui::messageDlg("É necessário digitar os parâmetros corretamente! ", MsgType::Error, ui::Buttons_OK);
        if (Edit2->canFocus()) Edit2->setFocus();
        throw rtl::Abort();
    }
    std::int64_t cliente = rtl::strToInt64Def(rtl::trim(Edit2->text()), 0);
    std::int64_t categoria = rtl::strToInt64Def(rtl::trim(Edit3->text()), 0);
    // 2. Blocked client.
    if (billing::clienteBloqueado(Value(cliente)))
        recusa("Não é possível realizar esta operação com um Cliente Bloqueado!", MsgType::Error);
    // 3. Registry query of the trader's order.
    double empresa = f_.Q_Romaneio->fieldByName("CODIGO_EMPRESA").asFloat();
    Q_Parametros->close();
    Q_Parametros->paramByName("CODIGO_EMPRESA").setValue(Value(empresaParametros()));
    Q_Parametros->open();
    Value primeiroPedido = Q_Pedido->fieldValue("SEQUENCIAL_PEDIDO");
    // The order number is looked for in characters 39 to 46 of the attachment's text. Stripping
    // digits from "12345" leaves nothing, which Oracle treats as null, so to_number runs; "12A45"
    // leaves "A45" and the CASE gives null. Without that guard one free-text attachment would make
    // the whole query fail.
    if (!Q_Parametros->isEmpty() && Q_Parametros->fieldByName("CONSULTA_SINTEGRA_ZAZADARI").asInteger() == 1 &&
        consulta::valor({"/*PRG#4492*/ SELECT 1 FROM KALDO_FIN.ANEXO_CLIENTE A",
                         " WHERE A.CODIGO_CLIENTE = :CODIGO_CLIENTE",
                         // an attachment whose text has no order number there is not one of these
                         "   AND CASE WHEN LTRIM(trim(substr(A.OBSERVACAO, 39,8)), '0123456789') IS NULL",
                         "            THEN to_number(trim(substr(A.OBSERVACAO, 39,8))) END = :SEQUENCIAL_PEDIDO"},
                        {{"CODIGO_CLIENTE", Value(cliente)}, {"SEQUENCIAL_PEDIDO", primeiroPedido}})
            .isNull())
        recusa("Cliente sem consulta no Sintegra para este Pedido!", MsgType::Error);
    // 4. Another invoice of the client on the same day.
    rtl::DateTime emissao = AdrockDateTimeEdit2->dateOr(f_.DataFaturamentoEscolhida()).dateOnly();
    rtl::DateTime saida = AdrockDateTimeEdit1->dateOr(f_.DataFaturamentoEscolhida()).dateOnly();
    // The question appears only when an invoice was found. Any answer but yes ends the action
    // before a number is taken.
    if (!consulta::valor({"/*PRG#4492*/ SELECT 1 FROM KALDO_MAT.NOTA_SAIDA",
                          " WHERE CODIGO_CLIENTE = :CODIGO_CLIENTE AND DATA_EMISSAO = :DATA_EMISSAO"},
                         {{"CODIGO_CLIENTE", Value(cliente)}, {"DATA_EMISSAO", Value(emissao)}})
             .isNull() &&
        ui::messageDlg("Já existe Nota para o cliente nesta data! Deseja continuar?", MsgType::Confirmation,
                       ui::Buttons_YesNo) != ui::Result_Yes)
        throw rtl::Abort();

    // 5. Number, species and series.
    Label8->setText("");
    const std::string maiorNF = "SELECT NVL(MAX(NOTA_SAIDA), 0) + 200 FROM KALDO_MAT.NOTA_SAIDA"
                                " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA AND ESPECIE = 'NF'";
    // This is a preview for the user. Another user may save an invoice meanwhile, so the number is
    // worked out again during the insert and the label is refreshed from the stored row.
    Label8->setText(data::valueAsString(
        consulta::valor({"/*PRG#4492*/ " + maiorNF}, {{"CODIGO_EMPRESA", Value(empresa)}})));
    billing::DadosNumeracao dn;
    dn.utilizaNfe = utiliza_nfe;
    dn.tipoAmbiente = tipo_ambiente;
    if (!Q_Parametros->isEmpty()) {
        dn.especieParametro = Q_Parametros->fieldByName("ESPECIE").asString();
        dn.serieParametro = Q_Parametros->fieldByName("SERIE").asString();
    }
    // The category's species, series and fiscal flag are gathered only when both settings are 1;
    // otherwise these fields of `dn` keep their initial values.
    if (utiliza_nfe == 1 && tipo_ambiente == 1) {
        Q_CategoriaPedido->close();
        Q_CategoriaPedido->paramByName("SEQUENCIAL_ROMANEIO").setValue(Value(romaneio()));
        Q_CategoriaPedido->open();
        if (!Q_CategoriaPedido->isEmpty()) {
            dn.geraDocSemValidadeFiscal = int(Q_CategoriaPedido->fieldByName("GERA_DOC_SEM_VALIDADE_FISCAL").asInteger());
            dn.especieCategoria = Q_CategoriaPedido->fieldByName("ESPECIE").asString();
            dn.serieCategoria = Q_CategoriaPedido->fieldByName("SERIE").asString();
        }
    }
    dn.controlaFormulario = int(data::valueAsInteger(U_KALDO::ConfigValue("controla_formulario")));
    billing::NumeracaoNota num = billing::numeracaoNota(dn);
    // The number is read and written under the table's lock in one block, so two users
    // never give the same number to two invoices.
    std::string numero = ":NOTA_SAIDA";
    // Stays null unless the number comes from the database function. In the other two cases the
    // number is a subquery inside the insert, and the text has no :NOTA_SAIDA parameter at all.
    Value numeroNfe;
    if (num.origem == billing::NumeracaoNota::Origem::NFe)
        numeroNfe = consulta::valor({"/*PRG #4486*/ SELECT KALDO_MAT.GERAR_NUMERO_NFE(:CODIGO_EMPRESA, 'NS') FROM DUAL"},
                                    {{"CODIGO_EMPRESA", Value(empresa)}});
    else if (num.origem == billing::NumeracaoNota::Origem::Categoria)
        numero = "(SELECT NVL(MAX(NOTA_SAIDA), 0) + 1 FROM KALDO_MAT.NOTA_SAIDA WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"
                 " AND ESPECIE = :ESPECIE AND SERIE = :SERIE)";
    else
        numero = "(" + maiorNF + ")";

    // 6. The header.
    Value seq(U_KALDO::ProximoSequencial("kaldo_mat.sq_nota_saida"));
    data::Query q;
    // The lock lasts until the COMMIT, which also makes the header permanent. Totals, weights and
    // freight start at zero and are filled in by Atualiza_Totais and Atualiza_Pesos as items come
    // in.
    q.sql = {"/*PRG#4492*/ BEGIN",
             "  LOCK TABLE KALDO_MAT.NOTA_SAIDA IN EXCLUSIVE MODE;",
             "  INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SEQUENCIAL_PEDIDO, CODIGO_EMPRESA,",
             "         ESPECIE, SERIE, DATA_SAIDA, DATA_EMISSAO, TOTAL_PRODUTOS, VALOR_TOTAL, QUANTIDADE_VOLUMES,",
             "         ESPECIE_VOLUMES, MARCA, SITUACAO, SEQUENCIAL_ROMANEIO, PESO_BRUTO, PESO_LIQUIDO, CODIGO_CLIENTE,",
             "         SEQUENCIAL_TRANSPORTADORA, TIPO_FRETE, FRETE, SEQUENCIAL_CATEGORIA_PEDIDO)",
             "  VALUES (:SEQUENCIAL_NOTA_SAIDA, " + numero + ", :SEQUENCIAL_PEDIDO, :CODIGO_EMPRESA, :ESPECIE, :SERIE,",
             "         TRUNC(:DATA_SAIDA), TRUNC(:DATA_EMISSAO), 0, 0, 0, :ESPECIE_VOLUMES, :MARCA, 'G',",
             "         :SEQUENCIAL_ROMANEIO, 0, 0, :CODIGO_CLIENTE, :SEQUENCIAL_TRANSPORTADORA, 'C', 0,",
             "         :SEQUENCIAL_CATEGORIA_PEDIDO);",
             "  COMMIT;",
             "END;"};
    // Volume species and brand come from the current row of the goods still to be invoiced; with
    // no such row they are stored as null.
    auto atual = [this](const char* campo) {
        return Q_Item_Pedido->active() && !Q_Item_Pedido->isEmpty() ? Q_Item_Pedido->fieldValue(campo) : Value();
    };
    // One list serves all numbering cases. The lookup by name skips :NOTA_SAIDA when the number is
    // a subquery and the parameter does not exist.
    for (auto& [nome, v] : std::initializer_list<std::pair<const char*, Value>>{
             {"SEQUENCIAL_NOTA_SAIDA", seq},
             {"SEQUENCIAL_PEDIDO", primeiroPedido},
             {"CODIGO_EMPRESA", Value(empresa)},
             {"ESPECIE", num.especie.empty() ? Value() : Value(num.especie)},
             {"SERIE", num.serie.empty() ? Value() : Value(num.serie)},
             {"DATA_SAIDA", Value(saida)},
             {"DATA_EMISSAO", Value(emissao)},
             {"ESPECIE_VOLUMES", atual("ESPECIE_VOLUME")},
             {"MARCA", atual("MARCA")},
             {"SEQUENCIAL_ROMANEIO", Value(romaneio())},
             {"CODIGO_CLIENTE", Value(cliente)},
             {"SEQUENCIAL_TRANSPORTADORA", f_.Q_Romaneio->fieldValue("SEQUENCIAL_TRANSPORTADORA")},
             {"SEQUENCIAL_CATEGORIA_PEDIDO", Value(categoria)},
             {"NOTA_SAIDA", numeroNfe}})
        if (auto* p = q.params().find(nome)) p->setValue(v);
    q.execSql();
    // Set only after the insert went through. From here on the totals, weights, taxes and new
    // items refer to this invoice.
    nota_saida = data::valueAsFloat(seq);
    Label8->setText(data::valueAsString(
        U_KALDO::RetornaCampo("KALDO_MAT.NOTA_SAIDA", "NOTA_SAIDA", "SEQUENCIAL_NOTA_SAIDA", "", seq)));

    // 7.
    if (Q_Item_Pedido->active()) Q_Item_Pedido->first();
    SpeedButton1->setEnabled(true);
    SpeedButton2->setEnabled(true);
    // Keeps a second click from creating another header; SpeedButton3Click enables the button
    // again for the next client.
    b_executa->setEnabled(false);
    // Opens the item list for the new key before the item window needs it to insert a row.
    AtivaQuery();
    SpeedButton1Click();
}

// Adds items through the item window and then stores the invoice's totals and weights. The weights
// were raised in memory by MarcaLotesDistribuidos, so Atualiza_Pesos has to run after the window
// is done.
void TF_Gera_Nota_Saida::SpeedButton1Click() {
    {
        ui::Released<TF_Gera_Nota_Saida_Produto> p(new TF_Gera_Nota_Saida_Produto(this, *this));
        // Resets produto_ when the block ends, even through an exception. Declared after `p`, it
        // is destroyed before it, so the pointer is already null when the window goes away.
        struct Acao {
            TF_Gera_Nota_Saida_Produto*& atual;
            ~Acao() { atual = nullptr; }
        } acao{produto_};
        // Must be set before the record is created: with a null produto_, Q_Item_SaidaBeforePost
        // returns at once and the item would get no batches, weight or tax data.
        produto_ = p.get();
        p->NovoRegistro(*Q_Item_Saida);
    }
    Atualiza_Totais();
    Atualiza_Pesos();
    AtivaQuery();
    Q_Peso_Romaneio->close();
    Q_Peso_Romaneio->open();
}

// Removing an item gives its batches back and takes its weights off the invoice.
void TF_Gera_Nota_Saida::SpeedButton2Click() {
    if (!Q_Item_Saida->active() || Q_Item_Saida->isEmpty()) return;
    // Q_Item_SaidaAfterDelete uses this key to find the batches to release, so it has to be set
    // before the deletion.
    item_saida = Q_Item_Saida->fieldByName("ID_ITEM_SAIDA_PRODUTO").asFloat();
    // Both weights are read before the deletion. Afterwards the row is gone and its batches no
    // longer carry the item's key, so their sum would be zero.
    double liquido = Q_Item_Saida->fieldByName("PESO").asFloat();
    double bruto = numero(consulta::valor({"/*PRG#4492*/ SELECT NVL(SUM(PESO), 0) FROM KALDO_VEN.ITEM_PEDIDO_LOTE",
                                           " WHERE ID_ITEM_SAIDA_PRODUTO = :ID AND DISTRIBUIDO = 1"},
                                          {{"ID", Value(item_saida)}}));
    {
        ui::Released<TF_Gera_Nota_Saida_Produto> p(new TF_Gera_Nota_Saida_Produto(this, *this));
        p->ExcluiRegistro(*Q_Item_Saida);
    }
    // Asks the database whether the item is really gone, since opening the window does not prove
    // that the deletion took place. An invoice of 300 gross and 285 net that loses an item of 100
    // and 95 goes to 200 and 190; if the item is still there, the weights stay.
    bool removido = consulta::valor({"/*PRG#4492*/ SELECT 1 FROM KALDO_VEN.ITEM_SAIDA_PRODUTO",
                                     " WHERE ID_ITEM_SAIDA_PRODUTO = :ID"},
                                    {{"ID", Value(item_saida)}})
                        .isNull();
    if (removido) {
        peso_bruto -= bruto;
        peso_liquido -= liquido;
        Atualiza_Totais();
        Atualiza_Pesos();
    }
    AtivaQuery();
}

// Finishes the current invoice by computing its taxes and prepares the window for another client
// of the same load list. The category is proposed again from the order, while the client has to be
// chosen.
void TF_Gera_Nota_Saida::SpeedButton3Click() {
    if (nota_saida != 0)
        semTransacao([&] {
            consulta::executa({"/*PRG#4492*/ BEGIN KALDO_VEN.PKG_NOTA_SAIDA.TRIBUTACAO(:SEQUENCIAL_NOTA_SAIDA); END;"},
                              {{"SEQUENCIAL_NOTA_SAIDA", Value(nota_saida)}});
        });
    // The weights belong to a single invoice and start over for the next. The add and remove
    // buttons are disabled below, so these zeros are not written over the finished invoice.
    peso_bruto = peso_liquido = 0;
    AdrockDateTimeEdit2->setDate(f_.DataFaturamentoEscolhida());
    AdrockDateTimeEdit1->setDate(f_.DataFaturamentoEscolhida());
    Label4->setText("");
    Edit2->setText("");
    Edit3->setText(Q_Pedido->isEmpty() ? "" : Q_Pedido->fieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").asString());
    Edit3Exit();
    Q_Item_Saida->close();
    for (ui::Button* b : {SpeedButton1, SpeedButton2, SpeedButton3}) b->setEnabled(false);
    if (Edit2->canFocus()) Edit2->setFocus();
    b_executa->setEnabled(!Q_Pedido->isEmpty());
}

// The billed-invoice window of the billing window's list, its taxes brought up to date first.
void TF_Gera_Nota_Saida::b_DetalheClick() {
    f_.distribuido = true;
    semTransacao([&] {
        consulta::executa({"/*PRG#4492*/ BEGIN KALDO_VEN.PKG_NOTA_SAIDA.TRIBUTACAO(:sequencial_nota_saida); END;"},
                          {{"sequencial_nota_saida", Value(nota_saida)}});
    });
    // The billed-invoice window is shown only if it exists; the taxes are computed either way.
    if (F_Nota_Faturada) F_Nota_Faturada->showModal();
    AtivaQuery();
}

// Reads both lists again: the goods left and the items of the current invoice. It is called after
// each change of either one, and also decides whether a new invoice may be started.
void TF_Gera_Nota_Saida::AtivaQuery() {
    Value produto;
    // The product under the cursor is noted before closing, so that the user finds the same place
    // again. Once that product is fully invoiced it has left the list and there is no row to
    // return to.
    if (Q_Item_Pedido->active() && !Q_Item_Pedido->isEmpty()) produto = Q_Item_Pedido->fieldValue("SEQUENCIAL_PRODUTO");
    Q_Item_Pedido->close();
    // The SQL is chosen at each opening, as the two kinds of load list need different selects.
    Q_Item_Pedido->sql.setText(distribuicao() ? sqlItemPedidoDistribuir_ : sqlItemPedido_);
    Q_Item_Pedido->paramByName("SEQUENCIAL_ROMANEIO").setValue(Value(romaneio()));
    Q_Item_Pedido->open();
    if (!produto.isNull()) Q_Item_Pedido->locate("SEQUENCIAL_PRODUTO", produto);
    Q_Item_Saida->close();
    Q_Item_Saida->paramByName("SEQUENCIAL_NOTA_SAIDA").setValue(Value(nota_saida));
    Q_Item_Saida->open();
    // A new invoice can be started only after the current one has an item.
    SpeedButton3->setEnabled(!Q_Item_Saida->isEmpty());
}

// The invoice's totals, weights and taxes are stored as they are sent (no enclosing transaction).
void TF_Gera_Nota_Saida::Atualiza_Totais() {
    // Without an invoice there is no row to update.
    if (nota_saida == 0) return;
    Value frete = Q_Pedido->isEmpty() ? Value(0) : Q_Pedido->fieldValue("VALOR_FRETE");
    // Works from the stored items, so it has to run after they are saved. Items of 118.75 and
    // 50.00 give TOTAL_PRODUTOS 168.75; with invoice discounts of 8.75 and a freight of 20.00,
    // VALOR_TOTAL is 168.75 - 8.75 + 20.00 = 180.00. The NVLs keep an invoice without items or
    // discounts from getting a null total.
    semTransacao([&] { consulta::executa(
        {"/*PRG#4492*/ UPDATE KALDO_MAT.NOTA_SAIDA N",
         "   SET TOTAL_PRODUTOS = (SELECT NVL(SUM(ROUND(DECODE(I.TIPO_UNIDADE_MEDIDA, 'U', I.QUANTIDADE, I.PESO) *",
         "                                (I.VALOR_UNITARIO - I.VALOR_UNITARIO * NVL(I.DESCONTO, 0) / 100), 2)), 0)",
         "                          FROM KALDO_VEN.ITEM_SAIDA_PRODUTO I",
         "                         WHERE I.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA),",
         "       VALOR_TOTAL = (SELECT NVL(SUM(ROUND(DECODE(I.TIPO_UNIDADE_MEDIDA, 'U', I.QUANTIDADE, I.PESO) *",
         "                             (I.VALOR_UNITARIO - I.VALOR_UNITARIO * NVL(I.DESCONTO, 0) / 100), 2)), 0)",
         "                       FROM KALDO_VEN.ITEM_SAIDA_PRODUTO I",
         "                      WHERE I.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA)",
         "                   - (SELECT NVL(SUM(D.VALOR), 0) FROM KALDO_MAT.NOTA_SAIDA_DESCONTO D",
         "                       WHERE D.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA)",
         "                   + NVL(:VALOR_FRETE, 0)",
         " WHERE N.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA"},
        {{"VALOR_FRETE", frete}, {"SEQUENCIAL_NOTA_SAIDA", Value(nota_saida)}}); });
}

// Writes the weights kept in memory as absolute values and does not add them up from the items.
// They are right only while each saved or removed item also adjusts peso_bruto and peso_liquido.
void TF_Gera_Nota_Saida::Atualiza_Pesos() {
    if (nota_saida == 0) return;
    semTransacao([&] {
        consulta::executa({"/*PRG#4492*/ UPDATE KALDO_MAT.NOTA_SAIDA SET PESO_LIQUIDO = :PESO_LIQUIDO, PESO_BRUTO = :PESO_BRUTO",
                           " WHERE SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA"},
                          {{"PESO_LIQUIDO", Value(peso_liquido)},
                           {"PESO_BRUTO", Value(peso_bruto)},
                           {"SEQUENCIAL_NOTA_SAIDA", Value(nota_saida)}});
    });
}

void TF_Gera_Nota_Saida::FormCloseQuery(bool& canClose) {
    // Refuses by default: the window may close only if fecha runs to its end. An Abort keeps it
    // open without a word, as the user already saw the reason. Other errors go to the
    // application's handler and also keep it open, or are thrown on when no handler is set.
    canClose = false;
    try {
        fecha();
        canClose = true;
    } catch (const rtl::Abort&) {
    } catch (const std::exception& e) {
        if (!ui::exceptionHandler()) throw;
        ui::exceptionHandler()(e);
    }
}

// Runs the closing steps in a fixed order: confirmation, taxes of the last invoice, removal of
// empty invoices, then the comparison with the orders. It returns normally only when the window
// may close.
void TF_Gera_Nota_Saida::fecha() {
    if (ui::messageBox("Deseja Sair?", "Confirmação", MsgType::Confirmation, ui::Buttons_YesNo, ui::Result_No) !=
        ui::Result_Yes)
        throw rtl::Abort();
    if (nota_saida != 0)
        semTransacao([&] {
            consulta::executa({"/*PRG#4492*/ BEGIN KALDO_VEN.PKG_NOTA_SAIDA.TRIBUTACAO(:SEQUENCIAL_NOTA_SAIDA); END;"},
                              {{"SEQUENCIAL_NOTA_SAIDA", Value(nota_saida)}});
        });
    // Invoices left without items, each in its own transaction.
    Value rom(romaneio());
    // Clears headers without items from the whole load list, not just the one made last. It comes
    // before the figures below are read, so that they are taken without the empty headers. The
    // commits inside the loop make the removal final even if closing is refused afterwards.
    consulta::executa({"/*PRG#4492*/ BEGIN",
                       "  FOR N IN (SELECT NS.SEQUENCIAL_NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA NS",
                       "             WHERE NS.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
                       "               AND NOT EXISTS (SELECT 1 FROM KALDO_VEN.ITEM_SAIDA_PRODUTO I",
                       "                                WHERE I.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA)) LOOP",
                       "    DELETE FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA;",
                       "    COMMIT;",
                       "  END LOOP;",
                       "END;"},
                      {{"SEQUENCIAL_ROMANEIO", rom}});
    auto q = consulta::abre({"/*PRG#4492*/ SELECT KALDO_VEN.QUANTIDADE_NOTAS_ROMANEIO(:SEQUENCIAL_ROMANEIO) NOTAS,",
                             "       KALDO_VEN.QUANTIDADE_PEDIDOS_ROMANEIO(:SEQUENCIAL_ROMANEIO) PEDIDOS FROM DUAL"},
                            {{"SEQUENCIAL_ROMANEIO", rom}});
    // The outcome depends on both figures: undo the billing of the load list, refuse to close, or
    // close.
    switch (billing::fechamento(q->fieldByName("NOTAS").asInteger(), q->fieldByName("PEDIDOS").asInteger())) {
    case billing::Fechamento::DesfazFaturamento:
        consulta::executa({"/*PRG#4492*/ BEGIN",
                           "  KALDO_VEN.PKG_NOTA_SAIDA.DESFAZER_FATURAMENTO(:SEQUENCIAL_ROMANEIO);",
                           "  COMMIT;",
                           "END;"},
                          {{"SEQUENCIAL_ROMANEIO", rom}});
        break;
    case billing::Fechamento::Recusa:
        // No break is needed, since recusa throws; FormCloseQuery catches it and the window stays
        // open for the remaining invoices.
        recusa("Quantidade de Notas inferior à Quantidade de Pedidos! ", MsgType::Error);
    case billing::Fechamento::Fecha:
        break;
    }
}

// ---------------------------------------------------------------- the item query's events

void TF_Gera_Nota_Saida::Q_Item_SaidaAfterInsert() {
    auto& q = *Q_Item_Saida;
    // The key is taken when the row is created, not when it is saved, because the batches are tied
    // to the item by this key.
    q.fieldByName("ID_ITEM_SAIDA_PRODUTO").setInteger(U_KALDO::ProximoSequencial("kaldo_ven.sq_item_saida_produto"));
    q.fieldByName("SEQUENCIAL_NOTA_SAIDA").setValue(Value(nota_saida));
    // Zeros instead of nulls let the item's amounts be calculated before the user has typed
    // anything.
    for (const char* campo : {"VALOR_UNITARIO", "QUANTIDADE", "DESCONTO"}) q.fieldByName(campo).setFloat(0);
}

namespace {

// Batches picked for one item. `peso` is the gross sum, `embalagem` the packaging included in it,
// and the net weight is their difference. Each batch row counts as one piece.
struct Lotes {
    std::vector<Value> ids;
    double peso = 0, embalagem = 0;
    int quantos() const { return int(ids.size()); }
};

// At most `limite` claimable batch rows of the condition (any of them: no order is imposed).
Lotes lotesLivres(const std::string& condicao, std::initializer_list<consulta::Bind> binds, double limite) {
    // Only reads: the rows stay free until MarcaLotesDistribuidos marks them. The condition is
    // joined into the SQL, so it must refer to the batch table as L and use just the parameters
    // given in `binds`.
    Lotes l;
    // Substitutes ask for the pieces still missing, which may be none; the query is then spared.
    if (limite <= 0) return l;
    std::vector<consulta::Bind> b(binds);
    data::Query q;
    q.sql = {"/*PRG#4492*/ SELECT L.ID_ITEM_PEDIDO_LOTE, NVL(L.PESO, 0) PESO, NVL(L.PESO_EMBALAGEM, 0) PESO_EMBALAGEM",
             "  FROM KALDO_VEN.ITEM_PEDIDO_LOTE L",
             " WHERE L.DISTRIBUIDO = 0 AND L.ID_ITEM_SAIDA_PRODUTO IS NULL",
             "   AND " + condicao,
             "   AND ROWNUM <= :LIMITE"};
    for (auto& [nome, v] : b) q.paramByName(nome).setValue(v);
    q.paramByName("LIMITE").setFloat(limite);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        l.ids.push_back(q.fieldValue("ID_ITEM_PEDIDO_LOTE"));
        l.peso += q.fieldByName("PESO").asFloat();
        l.embalagem += q.fieldByName("PESO_EMBALAGEM").asFloat();
    }
    return l;
}

// Keeps the ids and the two sums in step, so that the weights remain those of exactly the listed
// batches.
void junta(Lotes& a, const Lotes& b) {
    a.ids.insert(a.ids.end(), b.ids.begin(), b.ids.end());
    a.peso += b.peso;
    a.embalagem += b.embalagem;
}

// Accepts batches of the product from any order of the load list. Used where no single order item
// can be named: pooled lists, components and substitutes. Both of its parameters must be bound by
// the caller.
const char* kLotesDoRomaneio =
    "EXISTS (SELECT 1 FROM KALDO_VEN.ITEM_PEDIDO I JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO"
    " WHERE I.SEQUENCIAL_ITEM_PEDIDO = L.SEQUENCIAL_ITEM_PEDIDO AND P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO)"
    " AND L.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO";

} // namespace

// Completes and checks a new item before it is stored: picks its batches, sets the net weight,
// checks the balance, and fills in the list price and the tax data. A refusal throws, and the
// picked batches are handed on only at the end, once all checks have passed.
void TF_Gera_Nota_Saida::Q_Item_SaidaBeforePost() {
    auto& q = *Q_Item_Saida;
    // Only new items opened through the item window are handled; other posts pass unchanged.
    if (q.state() != data::DatasetState::Insert || !produto_) return;
    TF_Gera_Nota_Saida_Produto& p = *produto_;
    // Drops what an earlier item left pending, so that a refusal below leaves neither batches nor
    // weights for MarcaLotesDistribuidos to take.
    lotes_.clear();
    brutoPendente_ = liquidoPendente_ = 0;

    // 1.
    if (!p.Q_Produto->active() || p.Q_Produto->isEmpty())
        recusa("Este produto não pertence a este pedido! ", MsgType::Error);
    // While the field still has the focus, its typed text may not have reached the record. Without
    // this step the quantity read below could be the old one.
    if (p.DBEdit2->focused()) p.DBEdit2->updateRecord();
    double n = q.fieldByName("QUANTIDADE").asFloat();
    // Kept for MarcaLotesDistribuidos, which ties the batches to this item after the save.
    item_saida_produto = q.fieldByName("ID_ITEM_SAIDA_PRODUTO").asFloat();
    Value produto = q.fieldValue("SEQUENCIAL_PRODUTO");
    Value rom(romaneio());

    // 2. Batches of the pieces.
    Lotes lotes;
    // Finds rows only for products marked to be listed by their components. Such a product has no
    // batches of its own here; those of its components are taken instead.
    auto componentes = consulta::abre(
        {"/*PRG#4492*/ SELECT C.SEQUENCIAL_PRODUTO_FILHO, NVL(C.QUANTIDADE, 0) QUANTIDADE FROM KALDO_VEN.COMPOSICAO C",
         "  JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = C.SEQUENCIAL_PRODUTO",
         " WHERE C.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO AND NVL(PR.ROMANEIO_COMPOSICAO, 0) = 1",
         " ORDER BY C.SEQUENCIAL_PRODUTO_FILHO"},
        {{"SEQUENCIAL_PRODUTO", produto}});
    if (!componentes->isEmpty()) {
        // Each component is searched with its own limit: 3 pieces of a product made of 2 of one
        // component and 1 of another take up to 6 and up to 3 batches.
        for (componentes->first(); !componentes->eof(); componentes->next())
            junta(lotes, lotesLivres(kLotesDoRomaneio,
                                     {{"SEQUENCIAL_ROMANEIO", rom},
                                      {"SEQUENCIAL_PRODUTO", componentes->fieldValue("SEQUENCIAL_PRODUTO_FILHO")}},
                                     n * componentes->fieldByName("QUANTIDADE").asFloat()));
    } else {
        // A pooled row has 0 as its order item, so its batches are sought by product over the
        // whole load list. Otherwise they must come from the very order item chosen.
        if (distribuicao())
            lotes = lotesLivres(kLotesDoRomaneio,
                                {{"SEQUENCIAL_ROMANEIO", rom}, {"SEQUENCIAL_PRODUTO", p.Q_Produto->fieldValue("SEQUENCIAL_PRODUTO")}},
                                n);
        else
            lotes = lotesLivres("L.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO",
                                {{"SEQUENCIAL_ITEM_PEDIDO", p.Q_Produto->fieldValue("SEQUENCIAL_ITEM_PEDIDO")}}, n);
        // The test is on the weight, so batches that weigh nothing count as none and also lead to
        // the substitutes.
        if (lotes.peso == 0) {
            // Substitutes: together they give at most the item's pieces.
            auto substitutos = consulta::abre({"/*PRG#4492*/ SELECT PRODUTO_SUBSTITUIDO FROM KALDO_VEN.GRUPO_PRODUTO",
                                               " WHERE SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO",
                                               " ORDER BY PRODUTO_SUBSTITUIDO"},
                                              {{"SEQUENCIAL_PRODUTO", produto}});
            Lotes trocados;
            // The limit shrinks as pieces are found: for 10 pieces, a first substitute with 6
            // batches leaves 4 for the next. Once it reaches zero, the remaining substitutes give
            // nothing.
            for (substitutos->first(); !substitutos->eof(); substitutos->next())
                junta(trocados, lotesLivres(kLotesDoRomaneio,
                                            {{"SEQUENCIAL_ROMANEIO", rom},
                                             {"SEQUENCIAL_PRODUTO", substitutos->fieldValue("PRODUTO_SUBSTITUIDO")}},
                                            n - trocados.quantos()));
            // When substitutes are registered, their batches replace the first search even if none
            // was found; without any, the first result stands.
            if (!substitutos->isEmpty()) lotes = trocados;
        }
    }

    // 3.
    q.fieldByName("PESO").setFloat(lotes.peso - lotes.embalagem);
    // Follows the weight, so that the total is worked out with the new net value in place.
    p.CalculaTotal();

    // 4. Balance of the product on the list.
    if (auto r = billing::validaSaldoItem(p.QuantidadeFaturada(produto), n, p.Q_Produto->fieldByName("QUANTIDADE").asFloat()))
        recusa(r->texto, r->tipo);

    // 5. Price list.
    Value preco = consulta::valor({"/*PRG#4492*/ SELECT IP.PRECO FROM KALDO_VEN.ITEM_PRECO IP",
                                   " WHERE IP.SEQUENCIAL_TABELA_PRECO = (SELECT MAX(TABELA_PAUTA) FROM KALDO.CONFIG_KALDO)",
                                   "   AND IP.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO AND IP.PRECO > 0"},
                                  {{"SEQUENCIAL_PRODUTO", produto}});
    // Without a positive list price the field is set to 0, whatever it held. With a price of 7.50,
    // an empty field becomes 7.50 but a value of 6.00 already there is kept.
    if (preco.isNull())
        q.fieldByName("VALOR_UNITARIO_PAUTA").setFloat(0);
    else if (q.fieldByName("VALOR_UNITARIO_PAUTA").isNull())
        q.fieldByName("VALOR_UNITARIO_PAUTA").setValue(preco);

    // 6. Tax situation and nature of operation.
    auto icms = consulta::abre(
        {"/*PRG#4492*/ SELECT IG.CODIGO_SITUACAO_TRIBUTARIA, IG.CODIGO_NATUREZA_OPERACAO",
         "  FROM KALDO_VEN.ITEM_GRUPO_ICMS IG",
         "  JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_GRUPO_ICMS = IG.SEQUENCIAL_GRUPO_ICMS",
         " WHERE PR.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO",
         "   AND IG.SEQUENCIAL_CATEGORIA_PEDIDO = :SEQUENCIAL_CATEGORIA_PEDIDO",
         "   AND IG.DESTINO = (SELECT E.CODIGO_REGIAO_UF FROM KALDO_MAT.ESTADO E",
         "                       JOIN KALDO_FIN.CLIENTE C ON C.UF = E.UF",
         "                      WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE)"},
        {{"SEQUENCIAL_PRODUTO", produto},
         {"SEQUENCIAL_CATEGORIA_PEDIDO", Value(rtl::strToInt64Def(rtl::trim(Edit3->text()), 0))},
         {"CODIGO_CLIENTE", Value(rtl::strToInt64Def(rtl::trim(Edit2->text()), 0))}});
    // The tax data depends on the product's tax group, the category typed in this window and the
    // region of the client's state. An item without a matching row is refused, since there is no
    // other source for the two codes set below.
    if (icms->isEmpty())
        recusa("Não existe Item Grupo ICMS cadastrado para o produto e categoria informada ! ", MsgType::Error);
    q.fieldByName("CODIGO_SITUACAO_TRIBUTARIA").setValue(icms->fieldValue("CODIGO_SITUACAO_TRIBUTARIA"));
    q.fieldByName("CODIGO_NATUREZA_OPERACAO").setValue(icms->fieldValue("CODIGO_NATUREZA_OPERACAO"));

    // 7. The invoice's weights grow once the item is saved.
    lotes_ = lotes.ids;
    // Held back until the save has succeeded. Batches of 100 gross with 5 of packaging wait here
    // as 100 and 95.
    brutoPendente_ = lotes.peso;
    liquidoPendente_ = lotes.peso - lotes.embalagem;
}

void TF_Gera_Nota_Saida::Q_Item_SaidaAfterPost() {
    // Moves to the next product still to be invoiced, so the user can enter items one after
    // another without choosing each in the list.
    if (Q_Item_Pedido->active() && !Q_Item_Pedido->eof()) Q_Item_Pedido->next();
    Q_Peso_Romaneio->close();
    Q_Peso_Romaneio->open();
}

// Claims the batches picked before the post and adds their weights to the invoice. It must run
// after the item is stored, because it writes the item's key into the batches. For a deletion it
// does nothing: Q_Item_SaidaAfterDelete releases the batches and SpeedButton2Click takes off the
// weights.
void TF_Gera_Nota_Saida::MarcaLotesDistribuidos(bool exclusao) {
    if (exclusao) return;
    for (const Value& lote : lotes_)
        consulta::executa({"/*PRG#4492*/ BEGIN",
                           "  UPDATE KALDO_VEN.ITEM_PEDIDO_LOTE SET DISTRIBUIDO = 1,",
                           "         ID_ITEM_SAIDA_PRODUTO = :ID_ITEM_SAIDA_PRODUTO",
                           "   WHERE ID_ITEM_PEDIDO_LOTE = :ID_ITEM_PEDIDO_LOTE;",
                           "END;"},
                          {{"ID_ITEM_SAIDA_PRODUTO", Value(item_saida_produto)}, {"ID_ITEM_PEDIDO_LOTE", lote}});
    // Emptied together with the pending weights below, so a second call would not claim the
    // batches or count their weight twice.
    lotes_.clear();
    peso_bruto += brutoPendente_;
    peso_liquido += liquidoPendente_;
    brutoPendente_ = liquidoPendente_ = 0;
}

void TF_Gera_Nota_Saida::Q_Item_SaidaAfterDelete() {
    // Undoes both marks made by MarcaLotesDistribuidos. lotesLivres asks for DISTRIBUIDO = 0 and
    // an empty item key, so a batch with only one of them reset could not be picked again.
    consulta::executa({"/*PRG#4492*/ UPDATE KALDO_VEN.ITEM_PEDIDO_LOTE SET DISTRIBUIDO = 0, ID_ITEM_SAIDA_PRODUTO = NULL",
                       " WHERE ID_ITEM_SAIDA_PRODUTO = :ID_ITEM_SAIDA_PRODUTO AND DISTRIBUIDO = 1"},
                      {{"ID_ITEM_SAIDA_PRODUTO", Value(item_saida)}});
}
