// The item window's lots and validity: the item's lots (own and transferred to it), added
// by product, checked and written one by one, never beyond the item's stock quantity.
#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Driver.h"
#include "purchases/U_Nota_Entrada_Detalhe_Item_Novo.h"
#include "purchases/U_Nota_Entrada_Detalhe_Item_NovoInterno.h"

using data::Value;
using namespace item_entrada;

namespace {

// Positions in DBGrid2, counted from 0 in the order CriaLotes adds the columns: ID_LOTE_VALIDADE
// is 0, so QUANTIDADE is 4 and REFERENCIA2 is 9. A column added or moved there means changing
// these too, since FocaColunaLote and DBGrid2ColExit work by index.
constexpr int kColunaQuantidade = 4, kColunaValidade = 5, kColunaLoteFabrica = 6, kColunaGerminacao = 9;

} // namespace

// Builds the lot page and hangs the posting rules on the dataset's events, so a post from the
// grid, a button or a column exit meets the same checks. Q_TotalLote is used but not created here,
// so it must exist before this runs.
void TF_Nota_Entrada_Detalhe_Item_Novo::CriaLotes() {
    pnlLote = create<ui::Panel>("pnlLote", TabLoteValidade);
    pnlLote->setAlign(ui::Align::Top);
    b_AdicionaLote = create<ui::Button>("b_AdicionaLote", pnlLote, "Adiciona");
    b_ModificaLote = create<ui::Button>("b_ModificaLote", pnlLote, "Modifica");
    b_ExcluiLote = create<ui::Button>("b_ExcluiLote", pnlLote, "Exclui");
    create<ui::Label>("lbTotalLote", pnlLote, "Total do Lote");
    DS_TotalLote = create<data::DataSource>("DS_TotalLote");
    DS_TotalLote->setDataSet(Q_TotalLote);
    DBText2 = create<ui::DbLabel>("DBText2", pnlLote);
    DBText2->setDataSource(DS_TotalLote);
    DBText2->setDataField("QUANTIDADE");
    // the stock unit the total is in
    auto* unidade = create<ui::DbLabel>("DBTextUnidadeLote", pnlLote);
    unidade->setDataSource(DS_Item);
    unidade->setDataField("UNIDADE_ENTRADA");

    Q_LoteValidade = create<data::Query>("Q_LoteValidade");
    // Shared by both halves of the union, which must return the same columns in the same order.
    // The item's key and the quantity are appended apart because each half takes them from
    // different places.
    const char* colunas = "L.ID_LOTE_VALIDADE, L.SEQUENCIAL_PRODUTO, L.DATA_VALIDADE, L.NUMERO_LOTE_FABRICA, "
                          "L.DOCUMENTO, L.REFERENCIA, L.ID_ITEM_COMPRA, L.ID_DEVOLUCAO_CLIENTE_ITEM, "
                          "L.ETIQUETA_IMPRESSA, L.REFERENCIA2, P.CODIGO_PRODUTO, P.DESCRICAO, "
                          "U.DESCRICAO DESCRICAO_UNIDADE_MEDIDA";
    // The first half takes the lots the item owns, less those with a transfer row to this same
    // item; the second takes the transferred lots with the transferred quantity. NOT EXISTS keeps
    // a lot that meets both from showing twice: a lot of 100 with a transfer row of 30 for the
    // item shows once, as 30.
    Q_LoteValidade->sql = {
        "/*PRG #1757*/ SELECT * FROM (",
        std::string("SELECT ") + colunas + ", L.SEQUENCIAL_ITEM_ENTRADA, L.QUANTIDADE",
        "  FROM KALDO_MAT.LOTE_VALIDADE L",
        "  LEFT JOIN KALDO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO",
        "  LEFT JOIN KALDO_MAT.UNIDADE_MEDIDA U ON U.CODIGO_UNIDADE_MEDIDA = P.CODIGO_UNIDADE_MEDIDA",
        " WHERE L.SEQUENCIAL_ITEM_ENTRADA = :SEQUENCIAL_ITEM_ENTRADA",
        "   AND NOT EXISTS (SELECT 1 FROM KALDO_MAT.LOTE_VALIDADE_TRANSFERENCIA T",
        "                    WHERE T.ID_LOTE_VALIDADE = L.ID_LOTE_VALIDADE",
        "                      AND T.SEQUENCIAL_ITEM_ENTRADA = L.SEQUENCIAL_ITEM_ENTRADA)",
        "UNION ALL",
        std::string("SELECT ") + colunas + ", NVL(L.SEQUENCIAL_ITEM_ENTRADA, T.SEQUENCIAL_ITEM_ENTRADA), T.QUANTIDADE",
        "  FROM KALDO_MAT.LOTE_VALIDADE_TRANSFERENCIA T",
        "  JOIN KALDO_MAT.LOTE_VALIDADE L ON L.ID_LOTE_VALIDADE = T.ID_LOTE_VALIDADE",
        "  LEFT JOIN KALDO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO",
        "  LEFT JOIN KALDO_MAT.UNIDADE_MEDIDA U ON U.CODIGO_UNIDADE_MEDIDA = P.CODIGO_UNIDADE_MEDIDA",
        " WHERE T.SEQUENCIAL_ITEM_ENTRADA = :SEQUENCIAL_ITEM_ENTRADA",
        ") ORDER BY ID_LOTE_VALIDADE"};
    // The select joins several tables, so the writes have their own statements on LOTE_VALIDADE
    // alone. The product's code, description and unit are in the dataset for display and are not
    // written.
    Upd_LoteValidade = create<data::UpdateSql>("Upd_LoteValidade");
    Upd_LoteValidade->insertSql = {
        "/*PRG #1757*/ INSERT INTO KALDO_MAT.LOTE_VALIDADE (ID_LOTE_VALIDADE, SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_PRODUTO,",
        "       QUANTIDADE, DATA_VALIDADE, NUMERO_LOTE_FABRICA, DOCUMENTO, REFERENCIA, REFERENCIA2)",
        " VALUES (:ID_LOTE_VALIDADE, :SEQUENCIAL_ITEM_ENTRADA, :SEQUENCIAL_PRODUTO, :QUANTIDADE, :DATA_VALIDADE,",
        "         :NUMERO_LOTE_FABRICA, :DOCUMENTO, :REFERENCIA, :REFERENCIA2)"};
    Upd_LoteValidade->modifySql = {
        "/*PRG #1757*/ UPDATE KALDO_MAT.LOTE_VALIDADE SET SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO,",
        "       QUANTIDADE = :QUANTIDADE, DATA_VALIDADE = :DATA_VALIDADE, NUMERO_LOTE_FABRICA = :NUMERO_LOTE_FABRICA,",
        "       DOCUMENTO = :DOCUMENTO, REFERENCIA = :REFERENCIA, REFERENCIA2 = :REFERENCIA2",
        " WHERE ID_LOTE_VALIDADE = :OLD_ID_LOTE_VALIDADE"};
    Upd_LoteValidade->deleteSql = {"/*PRG #1757*/ DELETE FROM KALDO_MAT.LOTE_VALIDADE",
                                   " WHERE ID_LOTE_VALIDADE = :OLD_ID_LOTE_VALIDADE"};
    Q_LoteValidade->setUpdateObject(Upd_LoteValidade);
    // With cached updates a post stays in memory until applyUpdates, which afterPost and
    // afterDelete call; without those calls no lot would reach the database.
    Q_LoteValidade->setCachedUpdates(true);
    DS_LoteValidade = create<data::DataSource>("DS_LoteValidade");
    DS_LoteValidade->setDataSet(Q_LoteValidade);

    DBGrid2 = create<ui::Grid>("DBGrid2", TabLoteValidade);
    DBGrid2->setAlign(ui::Align::Client);
    DBGrid2->setDataSource(DS_LoteValidade);
    int i = 0;
    for (auto [campo, titulo] : std::initializer_list<std::pair<const char*, const char*>>{
             {"ID_LOTE_VALIDADE", "Nº Lote"}, {"CODIGO_PRODUTO", "Código"}, {"DESCRICAO", "Produto"},
             {"DESCRICAO_UNIDADE_MEDIDA", "Unidade"}, {"QUANTIDADE", "Qtde"}, {"DATA_VALIDADE", "Validade"},
             {"NUMERO_LOTE_FABRICA", "N° Lote Fábrica"}, {"DOCUMENTO", "At./Cert."}, {"REFERENCIA", "Pureza"},
             {"REFERENCIA2", "Germinação"}})
        DBGrid2->addColumn(campo, titulo)->readOnly = i++ <= 2;

    auto formatos = [](data::Dataset& d) {
        d.fieldByName("QUANTIDADE").setDisplayFormat("###,###,##0.000");
        d.fieldByName("DATA_VALIDADE").setEditMask("!99/99/0000;1;_");
    };
    Q_LoteValidade->afterOpen = formatos;
    Q_LoteValidade->afterInsert = formatos;
    Q_TotalLote->afterOpen = [](data::Dataset& d) { d.fieldByName("QUANTIDADE").setDisplayFormat("###,###,##0.000"); };
    // Refuses an insert until tagLote is 1, which is set after the item has been saved, because a
    // lot needs a saved item to belong to.
    Q_LoteValidade->beforeInsert = [this](data::Dataset&) {
        if (tagLote != 1) throw rtl::Abort();
    };
    Q_LoteValidade->beforePost = [this](data::Dataset& d) {
        // Shows the reason, moves the focus to the column concerned and stops the post. As it
        // throws, the first check that fails is the one the user sees.
        auto recusa = [this](const char* texto, int coluna) {
            ui::messageDlg(texto, ui::MsgType::Error, {ui::Button_OK});
            FocaColunaLote(coluna);
            throw rtl::Abort();
        };
        // A lot added by the button is posted with quantity 0 and no validity or factory lot, so
        // these checks would refuse it at once. They apply while the flag is off, as
        // b_ModificaLoteClick leaves it.
        if (!ClickAdiciona) {
            data::Field& q = d.fieldByName("QUANTIDADE");
            if (q.isNull() || q.asFloat() == 0) recusa("Quantidade do Lote não pode ser zero! ", kColunaQuantidade);
            if (d.fieldByName("DATA_VALIDADE").isNull())
                recusa("Data de Validade não pode ser nula! ", kColunaValidade);
            if (d.fieldByName("NUMERO_LOTE_FABRICA").isNull())
                recusa("Número do Lote não pode ser nulo! ", kColunaLoteFabrica);
            // Strictly later than the server's clock, not the workstation's. A validity typed as
            // today has no time part and counts as midnight, so tomorrow is the earliest date
            // accepted.
            if (!(d.fieldByName("DATA_VALIDADE").asDateTime().value > U_KALDO::ServerDateTime().value))
                recusa("Data de Validade tem que ser maior que a Data Atual !", kColunaValidade);
        }
        // Outside the flag's test, so lots from the button are checked too: without this key the
        // queries by item would not find the lot.
        if (d.fieldByName("SEQUENCIAL_ITEM_ENTRADA").isNull()) {
            ui::messageDlg("Sequencial Item Entrada não pode ser nulo !", ui::MsgType::Error, {ui::Button_OK});
            throw rtl::Abort();
        }
    };
    Q_LoteValidade->afterPost = [this](data::Dataset& d) {
        if (d.fieldByName("CODIGO_PRODUTO").isNull()) {
            d.deleteRecord();
            throw rtl::Abort();
        }
        // The total query reads the database, so the lot is applied before the sum is taken.
        // commitUpdates then clears the cached change so that it is not sent again.
        Q_LoteValidade->applyUpdates();
        Q_LoteValidade->commitUpdates();
        Q_TotalLote->close();
        Q_TotalLote->paramByName("SEQUENCIAL_ITEM_ENTRADA").setValue(f("SEQUENCIAL_ITEM_ENTRADA").value());
        Q_TotalLote->open();
        // The margin absorbs floating-point noise: lots of 0.1 and 0.2 pass against a quantity of
        // 0.3, while 10.001 against 10 brings the message.
        if (comoNumero(Q_TotalLote->fieldByName("QUANTIDADE").value()) > num("QUANTIDADE_UND") + 1e-9) {
            ui::messageDlg("Quantidade do Lote não pode ser maior que a Quantidade da Nota !", ui::MsgType::Error,
                           {ui::Button_OK});
            throw rtl::Abort();
        }
    };
    Q_LoteValidade->afterDelete = [this](data::Dataset&) {
        Q_LoteValidade->applyUpdates();
        Q_LoteValidade->commitUpdates();
    };
    PopupMenuLote = create<ui::Menu>("PopupMenuLote");
    Adiciona2 = PopupMenuLote->addItem("Adiciona2", "Adiciona", ui::key::Insert);
    Exclui2 = PopupMenuLote->addItem("Exclui2", "Exclui", ui::shortCut(ui::key::Delete, ui::ssCtrl));
    DBGrid2->setPopupMenu(PopupMenuLote);
    // Going through the buttons makes the menu and its shortcuts do nothing while
    // PageControl1Change keeps those buttons disabled.
    Adiciona2->onClick = [this] { if (b_AdicionaLote->enabled()) b_AdicionaLote->click(); };
    Exclui2->onClick = [this] { if (b_ExcluiLote->enabled()) b_ExcluiLote->click(); };
    b_AdicionaLote->onClick = [this] { b_AdicionaLoteClick(); };
    b_ModificaLote->onClick = [this] { b_ModificaLoteClick(); };
    b_ExcluiLote->onClick = [this] { b_ExcluiLoteClick(); };
    // Exits caused by FocaColunaLote are ignored. Otherwise a refused post would move the focus,
    // that exit would post again, and the refusal would repeat.
    DBGrid2->view()->onColumnExit = [this](ui::GridColumn* c) {
        if (focandoColunaLote_) return;
        const auto& cols = DBGrid2->columns();
        DBGrid2ColExit(int(std::find(cols.begin(), cols.end(), c) - cols.begin()));
    };
    PageControl1->onChange = [this] { PageControl1Change(); };
}

// The join pairs each product of the material with each one-piece product in the material's own
// unit, so the count is one number times the other: 3 products of which 1 qualifies give 3, a lone
// qualifying product gives 1, and none qualifying gives 0. Hence the caller tests for more than 1.
double TF_Nota_Entrada_Detalhe_Item_Novo::QuantidadeProdutosCaixaUnitaria() {
    data::Query q;
    q.sql = {"/*PRG #1757*/ SELECT COUNT(PR.SEQUENCIAL_PRODUTO) \"Produto\"",
             "  FROM KALDO_VEN.PRODUTO PR",
             "  JOIN KALDO_VEN.PRODUTO P ON P.CODIGO_MATERIAL = PR.CODIGO_MATERIAL",
             "  JOIN KALDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = P.CODIGO_MATERIAL",
             " WHERE PR.CODIGO_MATERIAL = :p_codigo_material AND P.QUANTIDADE_CAIXA = 1",
             "   AND P.CODIGO_UNIDADE_MEDIDA = M.CODIGO_UNIDADE_MEDIDA"};
    q.paramByName("p_codigo_material").setValue(f("CODIGO_MATERIAL").value());
    q.open();
    return q.isEmpty() ? 0 : comoNumero(q.fields().at(0)->value());
}

void TF_Nota_Entrada_Detalhe_Item_Novo::FocaColunaLote(int coluna) {
    focandoColunaLote_ = true;
    // The destructor resets the flag even if setFocusedColumn throws; left on, it would stop lots
    // from being posted when a column is left.
    struct Fim {
        bool& b;
        ~Fim() { b = false; }
    } fim{focandoColunaLote_};
    DBGrid2->view()->setFocusedColumn(DBGrid2->columns()[size_t(coluna)]);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::AbreLotes() {
    // Both queries are closed and bound again because an open result still belongs to the item
    // bound before. The total is a query of its own, so it is reopened along with the list.
    Q_LoteValidade->close();
    Q_LoteValidade->paramByName("SEQUENCIAL_ITEM_ENTRADA").setValue(f("SEQUENCIAL_ITEM_ENTRADA").value());
    Q_LoteValidade->open();
    Q_TotalLote->close();
    Q_TotalLote->paramByName("SEQUENCIAL_ITEM_ENTRADA").setValue(f("SEQUENCIAL_ITEM_ENTRADA").value());
    Q_TotalLote->open();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::PageControl1Change() {
    // Lots refer to the item by its key, so a new item is saved on a page change, put back into
    // edit if the save left it browsing, and then allowed to receive lots.
    if (inserindo()) {
        Grava();
        if (!editando()) item().edit();
        tagLote = 1;
    }
    if (PageControl1->activePage() != TabLoteValidade) return;
    std::string transf = cabecalhoTexto("TRANSFERENCIA");
    std::string sit = situacao();
    // The lots are opened when the material uses them, the invoice is no transfer (empty and "0"
    // both count as none) and the situation is neither C nor R. Otherwise nothing on the page is
    // touched.
    if (f("UTILIZA_LOTE_VALIDADE").asString() != "S" || !(transf.empty() || transf == "0") || sit == "C" || sit == "R")
        return;
    DBGrid2->setEnabled(true);
    bool botoes = cabecalhoTexto("ORIGEM") != "R";
    for (ui::Button* b : {b_AdicionaLote, b_ModificaLote, b_ExcluiLote}) b->setEnabled(botoes);
    AbreLotes();
    // An item without lots has them generated by the database package, in a block that commits by
    // itself. The list is then read again, as the first read came before the lots existed.
    if (Q_LoteValidade->isEmpty()) {
        data::Query q;
        q.sql = {"/*PRG #1757*/ BEGIN", "  KALDO_MAT.PKG_LOTE_VALIDADE.GERA_LOTE_VALIDADE(:sequencial_item, :codigo_material);",
                 "  COMMIT;", "END;"};
        q.paramByName("sequencial_item").setValue(f("SEQUENCIAL_ITEM_ENTRADA").value());
        q.paramByName("codigo_material").setValue(f("CODIGO_MATERIAL").value());
        q.execSql();
        AbreLotes();
        if (!Q_LoteValidade->isEmpty() && DBGrid2->canFocus()) {
            DBGrid2->setFocus();
            FocaColunaLote(0);
        }
    }
}

void TF_Nota_Entrada_Detalhe_Item_Novo::b_AdicionaLoteClick() {
    // the lots posted from here on come from the button, until "Modifica" or the next show
    ClickAdiciona = true;
    if (!editando()) return;
    Grava();
    if (!editando()) item().edit();
    tagLote = 1;
    // with a one-piece product in the material's unit among others, only the other units' products
    bool caixas = QuantidadeProdutosCaixaUnitaria() > 1;
    std::vector<std::string> sql = {
        caixas ? "/*PRG #1757*/ SELECT P.CODIGO_PRODUTO \"Codigo\", P.DESCRICAO \"Descrição\","
               : "/*PRG #1757*/ SELECT P.CODIGO_PRODUTO \"Código\", P.DESCRICAO \"Descrição\",",
        "       U.DESCRICAO \"Unidade Medida\"",
        "  FROM KALDO_VEN.PRODUTO P",
        "  LEFT JOIN KALDO_MAT.UNIDADE_MEDIDA U ON U.CODIGO_UNIDADE_MEDIDA = P.CODIGO_UNIDADE_MEDIDA",
        " WHERE P.CODIGO_MATERIAL = :material AND UPPER(P.DESCRICAO) LIKE :WordSearch"};
    if (caixas)
        sql.push_back("   AND P.CODIGO_UNIDADE_MEDIDA <> (SELECT M.CODIGO_UNIDADE_MEDIDA FROM KALDO_MAT.MATERIAL M"
                      " WHERE M.CODIGO_MATERIAL = :material)");
    sql.push_back(" ORDER BY P.DESCRICAO");
    TF_PesquisaGlobal p(this);
    p.Query->sql = sql;
    p.Query->paramByName("material").setValue(f("CODIGO_MATERIAL").value());
    // The first column of the select, the product code, is the value the next query binds as
    // :produto.
    p.ResultField = 1;
    p.WordSearch = true;
    Value produto = p.Open();
    if (!produto.isNull()) {
        data::Query q;
        // The lot's key is drawn from the sequence in the same select, so it is known before the
        // insert and can locate the row again after AbreLotes.
        q.sql = {"/*PRG #1757*/ SELECT P.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, P.DESCRICAO, U.DESCRICAO UNIDADE,",
                 "       KALDO_MAT.SQ_LOTE_VALIDADE.NEXTVAL ID",
                 "  FROM KALDO_VEN.PRODUTO P",
                 "  LEFT JOIN KALDO_MAT.UNIDADE_MEDIDA U ON U.CODIGO_UNIDADE_MEDIDA = P.CODIGO_UNIDADE_MEDIDA",
                 " WHERE P.CODIGO_PRODUTO = :produto AND P.CODIGO_MATERIAL = :material"};
        q.paramByName("produto").setValue(produto);
        q.paramByName("material").setValue(f("CODIGO_MATERIAL").value());
        q.open();
        if (!q.isEmpty()) {
            Q_LoteValidade->append();
            Q_LoteValidade->fieldByName("SEQUENCIAL_ITEM_ENTRADA").setValue(f("SEQUENCIAL_ITEM_ENTRADA").value());
            Q_LoteValidade->fieldByName("ID_LOTE_VALIDADE").setValue(q.fieldByName("ID").value());
            Q_LoteValidade->fieldByName("SEQUENCIAL_PRODUTO").setValue(q.fieldByName("SEQUENCIAL_PRODUTO").value());
            Q_LoteValidade->fieldByName("CODIGO_PRODUTO").setValue(q.fieldByName("CODIGO_PRODUTO").value());
            Q_LoteValidade->fieldByName("DESCRICAO").setValue(q.fieldByName("DESCRICAO").value());
            Q_LoteValidade->fieldByName("DESCRICAO_UNIDADE_MEDIDA").setValue(q.fieldByName("UNIDADE").value());
            // Posted at once with zero, so the lot is in the database before the user fills it in;
            // beforePost lets it through because ClickAdiciona is on.
            Q_LoteValidade->fieldByName("QUANTIDADE").setFloat(0);
            Q_LoteValidade->post();
            Value id = q.fieldByName("ID").value();
            AbreLotes();
            if (Q_LoteValidade->locate("ID_LOTE_VALIDADE", id)) Q_LoteValidade->edit();
            Q_LoteValidade->last();
            if (DBGrid2->canFocus()) DBGrid2->setFocus();
        }
    }
    if (!Q_LoteValidade->isEmpty()) FocaColunaLote(kColunaQuantidade);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::b_ModificaLoteClick() {
    ClickAdiciona = false;
    if (!Q_LoteValidade->isEmpty()) Q_LoteValidade->edit();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::b_ExcluiLoteClick() {
    if (Q_LoteValidade->isEmpty()) return;
    if (ui::messageDlg("Deseja excluir registro?", ui::MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes)
        return;
    // afterDelete writes the deletion at once, so the total reopened next already leaves the lot
    // out. Its parameter still holds the item bound earlier.
    Q_LoteValidade->deleteRecord();
    Q_TotalLote->close();
    Q_TotalLote->open();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::DBGrid2ColExit(int coluna) {
    if (Q_LoteValidade->isEmpty()) throw rtl::Abort();
    bool emEdicao = Q_LoteValidade->state() != data::DatasetState::Browse;
    // Leaving the factory lot or the last column posts the lot even if it is incomplete, and
    // leaves the verdict to beforePost.
    if (coluna == kColunaLoteFabrica || coluna == kColunaGerminacao) {
        if (Q_LoteValidade->fieldByName("CODIGO_PRODUTO").isNull()) {
            Q_LoteValidade->deleteRecord();
            throw rtl::Abort();
        }
        if (emEdicao) Q_LoteValidade->post();
    } else if ((coluna == kColunaQuantidade || coluna == kColunaValidade) &&
               Q_LoteValidade->state() == data::DatasetState::Edit) {
        // Leaving quantity or validity posts only when all three values are present. With quantity
        // 10 and a validity but no factory lot, nothing is posted, and the user can move on to
        // that column without an error message.
        if (!Q_LoteValidade->fieldByName("DATA_VALIDADE").isNull() &&
            !Q_LoteValidade->fieldByName("QUANTIDADE").isNull() &&
            !Q_LoteValidade->fieldByName("NUMERO_LOTE_FABRICA").isNull())
            Q_LoteValidade->post();
    }
}
