/*
 * Lists the prescriptions issued for a set of invoices and passes the selected ones on for
 * printing. Both ends go through KALDO.CLAUSULA_IN: the query reads the invoice numbers under key
 * 1, and printing leaves the chosen prescription ids under key 0. The constructor only sets the
 * query text, so key 1 must be filled before the query is opened. F_Nota_Faturada must exist when
 * the print command runs.
 */
#include "billing/U_Receituarios.h"

#include "billing/U_Nota_Faturada.h"
#include "framework/routines/Chaves.h"
#include "platform/data/Database.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Driver.h"

TF_Receituarios::TF_Receituarios(ui::Component* owner) : TF_Single_Form(owner) {
    setCaption("Receituarios");
    btSelecionaTodos = create<ui::Button>("btSelecionaTodos", ToolBar1, "&Selecionar Todos");
    b_imprimir = create<ui::Button>("b_imprimir", ToolBar1, "&Imprimir");
    Q_ReceituarioB = create<data::Query>("Q_ReceituarioB");
    // The inner joins drop a prescription without an item, invoice or product. The left joins keep
    // it when the client, property, crop, pest or agronomist is missing, with those columns empty.
    Q_ReceituarioB->sql = {
        "/*PRG#4492*/ SELECT ER.NUMERO_RECEITA, 'Nota Fiscal Nr. ' || N.NOTA_SAIDA NOTA_SAIDA,",
        "       PR.DESCRICAO PRODUTO, C.RAZAO_SOCIAL CLIENTE, PRO.NOME PROPRIEDADE, CU.DESCRICAO CULTURA,",
        "       PG.NOME_VULGAR PRAGA, R.DOSE, R.CODIGO_UNIDADE_DOSE, R.NUMERO_APLICACAO, R.EPOCA_APLICACAO,",
        "       AG.NOME AGRONOMO, ER.ID_EMISSAO_RECEITUARIO",
        "  FROM KALDO_AGR.EMISSAO_RECEITUARIO ER",
        "  JOIN KALDO_VEN.ITEM_SAIDA_PRODUTO I ON I.ID_ITEM_SAIDA_PRODUTO = ER.ID_ITEM_SAIDA_PRODUTO",
        "  JOIN KALDO_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_NOTA_SAIDA = I.SEQUENCIAL_NOTA_SAIDA",
        "  JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
        "  LEFT JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE",
        "  LEFT JOIN KALDO_AGR.PROPRIEDADE_RURAL PRO ON PRO.ID_PROPRIEDADE_RURAL = N.ID_PROPRIEDADE_RURAL",
        "  LEFT JOIN KALDO_AGR.RECEITUARIO R ON R.ID_RECEITUARIO = ER.ID_RECEITUARIO",
        "  LEFT JOIN KALDO_AGR.CULTURA CU ON CU.ID_CULTURA = R.ID_CULTURA",
        "  LEFT JOIN KALDO_AGR.PRAGA PG ON PG.ID_PRAGA = R.ID_PRAGA",
        "  LEFT JOIN KALDO_AGR.AGRONOMO_ART ART ON ART.ID_AGRONOMO_ART = ER.ID_AGRONOMO_ART",
        "  LEFT JOIN KALDO_AGR.AGRONOMO AG ON AG.ID_AGRONOMO = ART.ID_AGRONOMO",
        " WHERE N.SEQUENCIAL_NOTA_SAIDA IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 1)",
        " ORDER BY N.NOTA_SAIDA, ER.NUMERO_RECEITA"};
    DS_ReceituarioB = create<data::DataSource>("DS_ReceituarioB", Q_ReceituarioB);
    DBGrid1 = create<ui::Grid>("DBGrid1", this);
    DBGrid1->setAlign(ui::Align::Client);
    DBGrid1->setDataSource(DS_ReceituarioB);
    // Several rows can be marked at once, which b_imprimirClick relies on when it walks the
    // selected bookmarks.
    DBGrid1->view()->multiSelect = true;
    DBGrid1->view()->readOnly = true;
    for (auto [campo, titulo] : {std::pair{"NUMERO_RECEITA", "Receita"}, {"NOTA_SAIDA", "Nota Fiscal"},
                                 {"PRODUTO", "Produto"}, {"CLIENTE", "Cliente"}, {"PROPRIEDADE", "Propriedade"},
                                 {"CULTURA", "Cultura"}, {"PRAGA", "Praga"}, {"DOSE", "Dose"},
                                 {"NUMERO_APLICACAO", "Aplicações"}, {"AGRONOMO", "Agrônomo"}})
        DBGrid1->addColumn(campo, titulo);
    PopupMenu1 = create<ui::Menu>("PopupMenu1");
    Imprimir1 = PopupMenu1->addItem("Imprimir1", "Imprimir", ui::shortCut('P', ui::ssCtrl));
    DBGrid1->setPopupMenu(PopupMenu1);
    btSelecionaTodos->onClick = [this] { btSelecionaTodosClick(); };
    b_imprimir->onClick = [this] { b_imprimirClick(); };
    // The menu item, also reached with Ctrl+P, runs the same handler as the button, so both go
    // through the same selection check.
    Imprimir1->onClick = [this] { b_imprimirClick(); };
}

void TF_Receituarios::btSelecionaTodosClick() {
    auto* v = DBGrid1->view();
    // Each step moves the dataset and then marks the row the grid has focused. This depends on the
    // grid following the cursor, so the controls must stay enabled during the walk. With three
    // rows, they are marked one after another; an empty list marks nothing.
    for (Q_ReceituarioB->first(); !Q_ReceituarioB->eof(); Q_ReceituarioB->next())
        v->selectRow(v->focusedDataRow(), true);
}

void TF_Receituarios::b_imprimirClick() {
    auto* v = DBGrid1->view();
    // Each statement is stored as it is sent: nothing is left open while a box waits.
    data::Database& db = data::Database::byName("Data_Base");
    // Key 0 is emptied before the selection is checked, so ids from an earlier print are gone even
    // when this one is refused.
    db.runAutoCommit([] { U_KALDO::LimpaClausulaIn(0); });
    int atual = v->focusedDataRow();
    // A selection alone is not enough: the focused row must be part of it. With rows 2 and 3
    // marked and the focus on row 5, printing is refused. The test for a negative row comes before
    // isSelected, which therefore never gets such an index.
    if (v->selectedCount() == 0 || atual < 0 || !v->isSelected(atual)) {
        ui::messageDlg("ATENÇÃO: É necessário selecionar o(s) receituario(s) !", ui::MsgType::Information, ui::Buttons_OK);
        if (DBGrid1->canFocus()) DBGrid1->setFocus();
        // The exception, unlike a plain return, also stops a caller from carrying on as if the
        // print had been made.
        throw rtl::Abort();
    }
    // The loop below moves the cursor from record to record. With the controls disabled the grid
    // does not follow, and the bookmark lets the user's row be restored afterwards.
    Q_ReceituarioB->disableControls();
    data::Bookmark volta = Q_ReceituarioB->bookmark();
    try {
        db.runAutoCommit([&] {
            for (const auto& b : v->selectedBookmarks()) {
                Q_ReceituarioB->gotoBookmark(b);
                U_KALDO::InsereClausulaIn(0, Q_ReceituarioB->fieldValue("ID_EMISSAO_RECEITUARIO"));
            }
        });
    } catch (...) {
        // The failing path restores the same things as the normal one below: first the position,
        // then the controls, so the grid wakes up on the row where it was.
        Q_ReceituarioB->gotoBookmark(volta);
        Q_ReceituarioB->enableControls();
        throw;
    }
    Q_ReceituarioB->gotoBookmark(volta);
    Q_ReceituarioB->enableControls();
    // Comes last because key 0 must already hold the complete list of ids when printing starts.
    F_Nota_Faturada->Imprime_Receituario();
}
