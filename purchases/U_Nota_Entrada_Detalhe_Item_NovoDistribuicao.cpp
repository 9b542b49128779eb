// The item window's financial distribution: the item's lines (cost object, accounting
// account, equipment, fuel), their totals, and adding, changing and deleting a line.
#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Sessao.h"
#include <algorithm>

#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "payables/ContaContabil.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Driver.h"
#include "purchases/CalculosItemEntrada.h"
#include "purchases/U_Nota_Entrada_Detalhe_Item_Despesa_Novo.h"
#include "purchases/U_Nota_Entrada_Detalhe_Item_Novo.h"
#include "purchases/U_Nota_Entrada_Detalhe_Item_NovoInterno.h"
#include "purchases/U_Nota_Entrada_Detalhe_Novo.h"

using data::Value;
using namespace item_entrada;

namespace {

// Shows the message and then throws rtl::Abort, so it does not return. Callers use it as the last
// word of a failed check: in ValidaLinhaDistribuicao the throw leaves beforePost before the line
// is posted, and in a click handler it skips the remaining steps.
[[noreturn]] void recusa(const char* texto, ui::MsgType tipo = ui::MsgType::Warning) {
    ui::messageDlg(texto, tipo, {ui::Button_OK});
    throw rtl::Abort();
}

// Runs a one-value query and returns the first column of the first row. Null has two meanings
// here: no row was found, or the row's column is null. Existence checks therefore select the
// constant 1, while the DATA_BAIXA checks rely on null covering both "no such row" and "no date".
Value primeiro(std::vector<std::string> sql, std::initializer_list<std::pair<const char*, Value>> params) {
    data::Query q;
    q.sql = std::move(sql);
    for (const auto& [n, v] : params) q.paramByName(n).setValue(v);
    q.open();
    return q.isEmpty() ? Value() : q.fields().at(0)->value();
}

} // namespace

// Builds the whole distribution tab: controls first, then queries, grid, detail window, dataset
// events and click handlers. The order matters where one object is handed to another, such as the
// query to its data source and the data source to the grid. Nothing is opened here;
// AbreDistribuicao does that once the item's keys are known.
void TF_Nota_Entrada_Detalhe_Item_Novo::CriaDistribuicao() {
    pnlDistribuicao = create<ui::Panel>("pnlDistribuicao", TabSheet2);
    pnlDistribuicao->setAlign(ui::Align::Top);
    b_add_obj_custo_empenho = create<ui::Button>("b_add_obj_custo_empenho", pnlDistribuicao, "Adiciona");
    b_modify_obj_custo_empenho = create<ui::Button>("b_modify_obj_custo_empenho", pnlDistribuicao, "Modifica");
    b_exc_obj_custo_empenho = create<ui::Button>("b_exc_obj_custo_empenho", pnlDistribuicao, "Exclui");
    btnDespesa = create<ui::Button>("btnDespesa", pnlDistribuicao, "Despesa");
    btnDespesa->setHint("Incluir despesas de viagem");
    Label28 = create<ui::Label>("Label28", pnlDistribuicao, "Tabela");
    Edit2 = create<ui::Edit>("Edit2", pnlDistribuicao);
    SpeedButton1 = create<ui::Button>("SpeedButton1", pnlDistribuicao, "...");
    SpeedButton2 = create<ui::Button>("SpeedButton2", pnlDistribuicao, "Aplicar");
    Label29 = create<ui::Label>("Label29", pnlDistribuicao, "");

    // The joins bring in descriptions and codes for display. NUM_OS_SERVICO merges the two kinds
    // of service order into one column, taking the fleet order when it is filled and the
    // industrial maintenance order otherwise.
    Q_Objeto_Custo_Empenho = create<data::Query>("Q_Objeto_Custo_Empenho");
    Q_Objeto_Custo_Empenho->sql = {
        "/*PRG #1757*/ SELECT O.*, E.DESCRICAO DESCRICAO_EMPENHO, OC.DESCRICAO DESCRICAO_OBJETO_CUSTO,",
        "       B.CODIGO_BEM, B.DESCRICAO DESCRICAO_BEM,",
        "       NVL(O.NUM_OS_FROTAS, O.NUM_OS_MANUTENCAO_INDUSTRIAL) NUM_OS_SERVICO,",
        "       SUBSTR(CASE WHEN O.NUM_OS_FROTAS IS NOT NULL THEN TO_CHAR(FO.DATA_ABERTURA)",
        "                   ELSE MO.DESCRICAO_ORDEM_SERVICO END, 1, 255) DESC_ORDEM_SERVICO",
        "  FROM KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA O",
        "  JOIN KALDO_GER.EMPENHO E ON E.CODIGO_EMPENHO = O.CODIGO_EMPENHO",
        "  LEFT JOIN KALDO_GER.OBJETO_CUSTO OC ON OC.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO",
        "  LEFT JOIN KALDO_FIS.BEM B ON B.ID_BEM = O.ID_BEM",
        "  LEFT JOIN KALDO_FRO.ORDEM_SERVICO FO ON FO.SEQUENCIAL_ORDEM_SERVICO = O.NUM_OS_FROTAS",
        "  LEFT JOIN KALDO_MAN.ORDEM_SERVICO MO ON MO.SEQUENCIAL_ORDEM_SERVICO = O.NUM_OS_MANUTENCAO_INDUSTRIAL",
        " WHERE O.CODIGO_MATERIAL = :MATERIAL AND O.CODIGO_ALMOXARIFADO = :ALMOXARIFADO",
        "   AND O.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA",
        " ORDER BY O.ID_OBJETO_CUSTO_ITEM_ENTRADA"};
    // Columns written back to the table. A joined column such as CODIGO_BEM must stay out, because
    // it does not belong to OBJETO_CUSTO_ITEM_ENTRADA; what is stored for the equipment is ID_BEM,
    // which ValidaLinhaDistribuicao fills from CODIGO_BEM.
    static const char* const kColunas[] = {"ID_OBJETO_CUSTO_ITEM_ENTRADA", "SEQUENCIAL_NOTA_ENTRADA", "CODIGO_MATERIAL",
                                           "CODIGO_ALMOXARIFADO", "CODIGO_OBJETO_CUSTO", "CODIGO_EMPENHO", "VALOR",
                                           "ID_BEM", "QUANTIDADE_COMBUSTIVEL", "KM_ATUAL",
                                           "NUM_OS_MANUTENCAO_INDUSTRIAL", "QUANTIDADE_OS_MANUTENCAO", "NUM_OS_FROTAS"};
    std::string nomes, valores, sets;
    // One list feeds three texts, so the column names and the parameters cannot drift out of step.
    // After the first two columns, nomes is "ID_OBJETO_CUSTO_ITEM_ENTRADA,
    // SEQUENCIAL_NOTA_ENTRADA", valores is the same with a colon before each name, and sets holds
    // "NAME = :NAME" pairs.
    for (const char* c : kColunas) {
        nomes += std::string(nomes.empty() ? "" : ", ") + c;
        valores += std::string(valores.empty() ? ":" : ", :") + c;
        sets += std::string(sets.empty() ? "" : ", ") + c + " = :" + c;
    }
    // The query joins several tables, so the statements that write a line are spelled out here
    // instead of being left to the dataset.
    UPD_Objeto_Custo_Empenho = create<data::UpdateSql>("UPD_Objeto_Custo_Empenho");
    UPD_Objeto_Custo_Empenho->insertSql = {"/*PRG #1757*/ INSERT INTO KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA (" + nomes +
                                               ")",
                                           " VALUES (" + valores + ")"};
    // The key is part of the SET list too, so the WHERE uses the OLD_ parameter, which holds the
    // key as it was read.
    UPD_Objeto_Custo_Empenho->modifySql = {"/*PRG #1757*/ UPDATE KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA SET " + sets,
                                           " WHERE ID_OBJETO_CUSTO_ITEM_ENTRADA = :OLD_ID_OBJETO_CUSTO_ITEM_ENTRADA"};
    UPD_Objeto_Custo_Empenho->deleteSql = {
        "/*PRG #1757*/ DELETE FROM KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA",
        " WHERE ID_OBJETO_CUSTO_ITEM_ENTRADA = :OLD_ID_OBJETO_CUSTO_ITEM_ENTRADA"};
    Q_Objeto_Custo_Empenho->setUpdateObject(UPD_Objeto_Custo_Empenho);
    Q_Objeto_Custo_Empenho->setCachedUpdates(true);
    DS_Objeto_Custo_Empenho = create<data::DataSource>("DS_Objeto_Custo_Empenho");
    DS_Objeto_Custo_Empenho->setDataSet(Q_Objeto_Custo_Empenho);

    Q_Viagem_Despesa = create<data::Query>("Q_Viagem_Despesa");
    Q_Viagem_Despesa->sql = {"/*PRG #1757*/ SELECT ID_CTE_VIAGEM, ID_CTE_VIAGEM_DESPESA FROM KALDO_FIS.CTE_VIAGEM_DESPESA",
                             " WHERE ID_OBJETO_CUSTO_ITEM_ENTRADA = :id_objeto_custo_item_entrada"};
    // The id parameter is not set anywhere by hand: it comes from the current line of the
    // distribution through this data source. The query thus shows the travel expense tied to that
    // line, which beforeDelete depends on.
    Q_Viagem_Despesa->setDataSource(DS_Objeto_Custo_Empenho);

    Q_Total_Custo = create<data::Query>("Q_Total_Custo");
    // Computes what is still to distribute: item total plus accessory expenses and freight, less
    // the item's share of the invoice discount, less the lines already stored. With invoice
    // products of 1000, an invoice discount of 50 and an item of 200, the share is 50 * 20 / 100 =
    // 10; 190 is due, and with 120 distributed 70 remains. When the items carry discounts of their
    // own, the invoice discount is not shared out. This item's discount comes in as
    // :VALOR_DESCONTO and the other items' from the table, so the current item is not counted
    // twice.
    Q_Total_Custo->sql = {
        "/*PRG #1757*/ SELECT VALOR_DISTRIBUIDO, VALOR_TOTAL, PERC_DESCONTO, DESCONTO_NOTA,",
        "       NVL(ROUND(DECODE(PERC_DESCONTO, 0, VALOR_TOTAL + FRETE, VALOR_TOTAL + FRETE - DESCONTO_NOTA), 2)",
        "           - VALOR_DISTRIBUIDO, 0) A_DISTRIBUIR",
        "  FROM (SELECT NVL((SELECT SUM(O.VALOR) FROM KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA O",
        "                     WHERE O.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA",
        "                       AND O.CODIGO_MATERIAL = I.CODIGO_MATERIAL), 0) VALOR_DISTRIBUIDO,",
        "               NVL(I.VALOR_TOTAL, 0) + NVL(I.DESPESAS_ACESSORIAS, 0) VALOR_TOTAL, NVL(I.VALOR_FRETE, 0) FRETE,",
        "               CASE WHEN DESC_ITENS > 0 THEN 0",
        "                    WHEN T = 0 OR NVL(N.DESCONTOS, 0) = 0 THEN 0",
        "                    ELSE N.DESCONTOS * 100 / T END PERC_DESCONTO,",
        "               CASE WHEN DESC_ITENS > 0 OR T = 0 THEN 0",
        "                    ELSE ROUND(NVL(N.DESCONTOS, 0) * (NVL(I.VALOR_MERCADORIA, 0) * 100 / T) / 100, 2) END",
        "                    DESCONTO_NOTA",
        "          FROM (SELECT X.*, ROWNUM R FROM KALDO_MAT.ITEM_ENTRADA X",
        "                 WHERE X.CODIGO_MATERIAL = :MATERIAL AND X.SEQUENCIAL_NOTA_ENTRADA = :NOTA_ENTRADA) I",
        "          JOIN (SELECT N0.*, NVL(N0.TOTAL_PRODUTOS, 0) + NVL(N0.VALOR_SERVICO, 0) T,",
        "                       NVL((SELECT SUM(NVL(Y.VALOR_DESCONTO_ITEM, 0)) FROM KALDO_MAT.ITEM_ENTRADA Y",
        "                             WHERE Y.SEQUENCIAL_NOTA_ENTRADA = N0.SEQUENCIAL_NOTA_ENTRADA",
        "                               AND Y.SEQUENCIAL_ITEM_ENTRADA <> :ITEM), 0) + NVL(:VALOR_DESCONTO, 0) DESC_ITENS",
        "                  FROM KALDO_MAT.NOTA_ENTRADA N0) N ON N.SEQUENCIAL_NOTA_ENTRADA = I.SEQUENCIAL_NOTA_ENTRADA",
        "         WHERE I.R = 1)"};
    Q_VerificaOrdemServicoIndustrial = create<data::Query>("Q_VerificaOrdemServicoIndustrial");
    // Walks from the invoice to its purchase orders, their purchase process, the requests of that
    // process and so to the service orders. A null or zero :ordem lists them all; another number
    // narrows the result to that order.
    Q_VerificaOrdemServicoIndustrial->sql = {
        "/*PRG #1757*/ SELECT DISTINCT S.SEQUENCIAL_ORDEM_SERVICO FROM KALDO_MAT.ORDEM_COMPRA_ENTREGUE E",
        "  JOIN KALDO_MAT.ORDEM_COMPRA OC ON OC.NUMERO_ORDEM_COMPRA = E.NUMERO_ORDEM_COMPRA",
        "   AND OC.ANO_ORDEM_COMPRA = E.ANO_ORDEM_COMPRA",
        "  JOIN KALDO_MAT.PROCESSO_COMPRA P ON P.ANO_PROCESSO = OC.ANO_PROCESSO AND P.NUMERO_PROCESSO = OC.NUMERO_PROCESSO",
        "  JOIN KALDO_MAT.SOLICITACAO_COMPRA S ON S.ANO_PROCESSO = P.ANO_PROCESSO AND S.NUMERO_PROCESSO = P.NUMERO_PROCESSO",
        " WHERE E.SEQUENCIAL_NOTA_ENTRADA = :nota AND S.SEQUENCIAL_ORDEM_SERVICO IS NOT NULL",
        "   AND (NVL(:ordem, 0) = 0 OR S.SEQUENCIAL_ORDEM_SERVICO = :ordem)",
        " ORDER BY 1"};
    DS_Total_Custo = create<data::DataSource>("DS_Total_Custo");
    DS_Total_Custo->setDataSet(Q_Total_Custo);

    cxGridDistribuicao = create<ui::Grid>("cxGridDistribuicao", TabSheet2);
    cxGridDistribuicao->setAlign(ui::Align::Client);
    cxGridDistribuicao->setDataSource(DS_Objeto_Custo_Empenho);
    // Lines are not typed into the grid. Adding and changing go through the detail window, reached
    // from the buttons, the menu or a double click.
    cxGridDistribuicao->view()->readOnly = true;
    for (auto [campo, titulo] : std::initializer_list<std::pair<const char*, const char*>>{
             {"CODIGO_OBJETO_CUSTO", "Objeto Custo"}, {"DESCRICAO_OBJETO_CUSTO", "Descrição"},
             {"CODIGO_EMPENHO", "Empenho"}, {"DESCRICAO_EMPENHO", "Descrição"}, {"CODIGO_BEM", "Bem"},
             {"VALOR", "Valor"}, {"QUANTIDADE_COMBUSTIVEL", "Qtde. Comb"}, {"KM_ATUAL", "Km Atual"},
             {"NUM_OS_SERVICO", "OS"}, {"QUANTIDADE_OS_MANUTENCAO", "Qtde. OS"}})
        cxGridDistribuicao->addColumn(campo, titulo);
    cxGridDistribuicao->view()->columnByFieldName("VALOR")->footerKind = ui::SummaryKind::Sum;
    Despesa1 = PopupMenu2->addItem("Despesa1", "Despesa");
    cxGridDistribuicao->setPopupMenu(PopupMenu2);

    // Built once and reused for adding, changing and deleting. ValidaLinhaDistribuicao also reads
    // its chart-of-accounts data and moves the focus inside it, so it has to exist before a line
    // can be posted. The unique_ptr owns it, as no owner is passed.
    F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo =
        std::make_unique<TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo>(nullptr, *this);

    Q_Objeto_Custo_Empenho->afterOpen = [](data::Dataset& d) {
        for (auto [c, formato] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"VALOR", ",0.00"}, {"QUANTIDADE_COMBUSTIVEL", "##,###,##0.00"}, {"KM_ATUAL", "##,###,##0"},
                 {"QUANTIDADE_OS_MANUTENCAO", "###,###,##0.00"}})
            if (data::Field* x = d.findField(c)) x->setDisplayFormat(formato);
    };
    Q_Total_Custo->afterOpen = [](data::Dataset& d) {
        for (const char* c : {"VALOR_DISTRIBUIDO", "A_DISTRIBUIR"})
            if (data::Field* x = d.findField(c)) x->setDisplayFormat(",0.00");
    };
    // Prepares a new line. The key is drawn from the sequence straight away because the balance
    // check at post time excludes the line by its id. The value proposed is the whole remaining
    // balance, 70 when 190 is due and 120 is distributed, or zero when the totals are closed or
    // empty. The item's keys are copied from the current item.
    Q_Objeto_Custo_Empenho->afterInsert = [this](data::Dataset& d) {
        d.fieldByName("ID_OBJETO_CUSTO_ITEM_ENTRADA")
            .setValue(Value(U_KALDO::ProximoSequencial("KALDO_MAT.SQ_OBJETO_CUSTO_ITEM_ENTRADA")));
        d.fieldByName("VALOR").setValue(Q_Total_Custo->active() && !Q_Total_Custo->isEmpty()
                                            ? Q_Total_Custo->fieldByName("A_DISTRIBUIR").value()
                                            : Value(0.0));
        for (const char* c : {"CODIGO_MATERIAL", "CODIGO_ALMOXARIFADO", "SEQUENCIAL_NOTA_ENTRADA"})
            d.fieldByName(c).setValue(f(c).value());
    };
    Q_Objeto_Custo_Empenho->beforePost = [this](data::Dataset& d) { ValidaLinhaDistribuicao(d); };
    // Before a line goes, the travel expense pointing at it is detached, so the expense survives
    // and can be tied to another line. A line with no expense needs nothing. The block has no
    // COMMIT of its own, unlike the ones in cbTipoAplicacaoClick and SpeedButton2Click.
    Q_Objeto_Custo_Empenho->beforeDelete = [this](data::Dataset&) {
        if (!Q_Viagem_Despesa->active() || Q_Viagem_Despesa->isEmpty()) return;
        data::Query q;
        q.sql = {"/*PRG #1757*/ BEGIN",
                 "  UPDATE KALDO_FIS.CTE_VIAGEM_DESPESA SET ID_OBJETO_CUSTO_ITEM_ENTRADA = NULL",
                 "   WHERE ID_CTE_VIAGEM_DESPESA = :ID_CTE_VIAGEM_DESPESA;",
                 "END;"};
        q.paramByName("ID_CTE_VIAGEM_DESPESA").setValue(Q_Viagem_Despesa->fieldByName("ID_CTE_VIAGEM_DESPESA").value());
        q.execSql();
    };

    b_add_obj_custo_empenho->onClick = [this] { b_add_obj_custo_empenhoClick(); };
    b_modify_obj_custo_empenho->onClick = [this] { b_modify_obj_custo_empenhoClick(); };
    b_exc_obj_custo_empenho->onClick = [this] { b_exc_obj_custo_empenhoClick(); };
    // The double click and the menu items go through the button's click, so each action has one
    // entry point and the enabled test at the top of its handler applies to them as well.
    cxGridDistribuicao->onDblClick = [this] { b_modify_obj_custo_empenho->click(); };
    Adiciona1->onClick = [this] { b_add_obj_custo_empenho->click(); };
    Modifica1->onClick = [this] { b_modify_obj_custo_empenho->click(); };
    Exclui1->onClick = [this] { b_exc_obj_custo_empenho->click(); };
    // btnDespesaClick does not test whether its button is enabled, so the menu item has to do it
    // here.
    Despesa1->onClick = [this] {
        if (btnDespesa->enabled()) btnDespesa->click();
    };
    TabSheet2->onShow = [this] { TabSheet2Show(); };
    cbTipoAplicacao->onClick = [this] { cbTipoAplicacaoClick(); };
    btnDespesa->onClick = [this] { btnDespesaClick(); };
    SpeedButton1->onClick = [this] { SpeedButton1Click(); };
    SpeedButton2->onClick = [this] { SpeedButton2Click(); };
    Edit2->onExit = [this] { Edit2Exit(); };
    Edit2->onKeyDown = [this](int& key, ui::ShiftState) {
        if (key == 114 && SpeedButton1->enabled()) SpeedButton1->click();
    };
}

// Reacts to the direct application box. The distribution tab is shown when the category uses cost
// objects, whatever the box says, or when the box is ticked; otherwise the tab is hidden and the
// item's stored lines are deleted.
void TF_Nota_Entrada_Detalhe_Item_Novo::cbTipoAplicacaoClick() {
    // An existing item that already has lines cannot be unticked. The tick is put back before
    // recusa throws, otherwise the box would stay unticked while the lines remain. A new item is
    // let through, and its lines may then be removed by the last branch below.
    if (!cbTipoAplicacao->checked() && Q_Objeto_Custo_Empenho->active() && !Q_Objeto_Custo_Empenho->isEmpty() &&
        visible() && !Novo) {
        cbTipoAplicacao->setChecked(true);
        recusa("Não é possível desabilitar esta opção, pois existe uma ou mais distribuições financeiras relacionadas !",
               ui::MsgType::Error);
    }
    // While the window is not yet visible, a change of the box must not touch the tab or delete
    // any lines.
    if (!visible()) return;
    VerificaAplicacaoDireta();
    if (categoria("OBJETO_CUSTO_ITEM_NOTA_ENTRADA") != 0) {
        TabSheet2->setTabVisible(true);
        TabSheet2Show();
    } else if (cbTipoAplicacao->checked()) {
        TabSheet2->setTabVisible(true);
        TabSheet2Show();
        estado(DBMemo1, true);
    } else {
        TabSheet2->setTabVisible(false);
        estado(DBMemo1, false);
        data::Query q;
        // Removes the item's lines directly in the database, past the grid's dataset and its
        // beforeDelete. The COMMIT makes this final at once, along with any other pending work in
        // the same session, so cancelling the window later does not bring the lines back.
        q.sql = {"/*PRG #1757*/ BEGIN",
                 "  DELETE FROM KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA",
                 "   WHERE SEQUENCIAL_NOTA_ENTRADA = :nota AND CODIGO_MATERIAL = :material",
                 "     AND CODIGO_ALMOXARIFADO = :almoxarifado;",
                 "  COMMIT;",
                 "END;"};
        q.paramByName("nota").setValue(f("SEQUENCIAL_NOTA_ENTRADA").value());
        q.paramByName("material").setValue(f("CODIGO_MATERIAL").value());
        q.paramByName("almoxarifado").setValue(f("CODIGO_ALMOXARIFADO").value());
        q.execSql();
        // The delete did not pass through the dataset, so the grid and the totals are read again.
        AbreDistribuicao();
    }
    AjustaForm();
}

// Saves the item first, then opens the travel expense window filtered by the invoice's company and
// supplier. The distribution is reloaded afterwards because that window may have changed its
// lines.
void TF_Nota_Entrada_Detalhe_Item_Novo::btnDespesaClick() {
    PreGravaItemDistribuicao();
    auto* janela = new TF_Nota_Entrada_Detalhe_Item_Despesa_Novo(this, item());
    // Releases the window and reloads the distribution on every way out, including a failure while
    // opening the query. The reload goes through runGuarded because an exception escaping a
    // destructor would end the program.
    struct Fim {
        TF_Nota_Entrada_Detalhe_Item_Novo& j;
        TF_Nota_Entrada_Detalhe_Item_Despesa_Novo* w;
        ~Fim() {
            w->release();
            ui::runGuarded([this] { j.AbreDistribuicao(); });
        }
    } fim{*this, janela};
    janela->Q_ViagemDespesa->close();
    janela->Q_ViagemDespesa->paramByName("codigo_empresa").setValue(Value(cabecalho("CODIGO_EMPRESA")));
    janela->Q_ViagemDespesa->paramByName("codigo_fornecedor").setValue(Value(cabecalho("CODIGO_FORNECEDOR")));
    janela->Q_ViagemDespesa->open();
    janela->showModal();
}

// Lets the user pick an apportionment table. A null result means nothing was picked and the field
// is left as it was. Edit2Exit is called by hand because setting the text from code does not make
// the field lose focus, and the description would not follow.
void TF_Nota_Entrada_Detalhe_Item_Novo::SpeedButton1Click() {
    TF_PesquisaGlobal2 p(this);
    Value v = p.Open("SELECT /*PRG #1757*/ ID_TABELA_RATEIO \"Tabela\", DESCRICAO \"Descrição\" FROM KALDO_GER.TABELA_RATEIO",
                     1, 2, 1, pgWordSearch);
    if (v.isNull()) return;
    Edit2->setText(data::valueAsString(v));
    Edit2Exit();
}

// Looks up the description of the typed table and puts it in Label29, which SpeedButton2Click
// quotes in its question. A code that is not found blanks the label.
void TF_Nota_Entrada_Detalhe_Item_Novo::Edit2Exit() {
    if (rtl::trim(Edit2->text()).empty()) return;
    Value d = U_KALDO::RetornaCampo("KALDO_GER.TABELA_RATEIO", "DESCRICAO", "ID_TABELA_RATEIO", "", Value(Edit2->text()));
    Label29->setCaption(d.isNull() ? std::string() : data::valueAsString(d));
}

// Creates the item's lines from an apportionment table. The work is done by a database package
// that receives just the keys, so the item is saved beforehand for the package to find its current
// values.
void TF_Nota_Entrada_Detalhe_Item_Novo::SpeedButton2Click() {
    PreGravaItemDistribuicao();
    if (Edit2->text().empty()) return;
    if (ui::messageDlg("Deseja incluir a Distribuição Financeira com base na Tabela " + Label29->caption() + "?",
                       ui::MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes)
        return;
    double tabela = rtl::strToFloat(Edit2->text());
    data::Query q;
    // The COMMIT inside the block makes the new lines permanent immediately. They are written
    // outside the dataset, hence the reload that follows.
    q.sql = {"/*PRG #1757*/ BEGIN",
             "  KALDO_GER.PKG_TABELA_RATEIO_ITEM.INCLUIR_DISTRIBUICAO_ENTRADA(:tabela, :almoxarifado, :material, :nota);",
             "  COMMIT;",
             "END;"};
    q.paramByName("tabela").setValue(Value(tabela));
    q.paramByName("almoxarifado").setValue(f("CODIGO_ALMOXARIFADO").value());
    q.paramByName("material").setValue(f("CODIGO_MATERIAL").value());
    q.paramByName("nota").setValue(f("SEQUENCIAL_NOTA_ENTRADA").value());
    q.execSql();
    AbreDistribuicao();
}

// Reloads the lines, the travel expense and the totals for the current item. The lines must be
// opened before Q_Viagem_Despesa, which takes its parameter from the current line. Call this after
// any change made to the lines by direct SQL.
void TF_Nota_Entrada_Detalhe_Item_Novo::AbreDistribuicao() {
    Q_Objeto_Custo_Empenho->close();
    Q_Objeto_Custo_Empenho->paramByName("MATERIAL").setValue(f("CODIGO_MATERIAL").value());
    Q_Objeto_Custo_Empenho->paramByName("ALMOXARIFADO").setValue(f("CODIGO_ALMOXARIFADO").value());
    Q_Objeto_Custo_Empenho->paramByName("SEQUENCIAL_NOTA_ENTRADA").setValue(f("SEQUENCIAL_NOTA_ENTRADA").value());
    Q_Objeto_Custo_Empenho->open();
    Q_Viagem_Despesa->close();
    Q_Viagem_Despesa->open();
    AbreTotalCusto();
}

// Recomputes the balance alone, without moving the grid. The discount is taken from the item being
// edited and not from its stored row, so the figure follows what the window currently holds.
void TF_Nota_Entrada_Detalhe_Item_Novo::AbreTotalCusto() {
    Q_Total_Custo->close();
    Q_Total_Custo->paramByName("MATERIAL").setValue(f("CODIGO_MATERIAL").value());
    Q_Total_Custo->paramByName("NOTA_ENTRADA").setValue(f("SEQUENCIAL_NOTA_ENTRADA").value());
    Q_Total_Custo->paramByName("ITEM").setValue(f("SEQUENCIAL_ITEM_ENTRADA").value());
    Q_Total_Custo->paramByName("VALOR_DESCONTO").setValue(f("VALOR_DESCONTO_ITEM").value());
    Q_Total_Custo->open();
}

// True when the material's group and family are both the ones set as fuel in the fleet parameters
// of the invoice's company. A match on the group alone is not enough, and a company without
// parameters gives false.
bool TF_Nota_Entrada_Detalhe_Item_Novo::MaterialFamiliaCombustivel() {
    Value v = primeiro({"/*PRG #1757*/ SELECT 1 FROM KALDO_MAT.MATERIAL M",
                        "  JOIN KALDO_FRO.PARAMETRO_EMPRESA P ON P.CODIGO_GRUPO_COMBUSTIVEL = M.CODIGO_GRUPO",
                        "   AND P.CODIGO_FAMILIA_COMBUSTIVEL = M.CODIGO_FAMILIA",
                        " WHERE M.CODIGO_MATERIAL = :material AND P.CODIGO_EMPRESA = :empresa"},
                       {{"material", f("CODIGO_MATERIAL").value()}, {"empresa", Value(cabecalho("CODIGO_EMPRESA"))}});
    return !v.isNull();
}

// Chooses the columns that make sense for this item. The fuel columns need both a fuel material
// and a category that asks for equipment, the same pair of conditions under which
// ValidaLinhaDistribuicao demands them. The service order columns follow the invoice's
// requirement.
void TF_Nota_Entrada_Detalhe_Item_Novo::TabSheet2Show() {
    bool combustivel = MaterialFamiliaCombustivel() && categoria("INFORMAR_EQUIPAMENTO_ITEM") == 1;
    bool os = cabecalho("EXIGE_OS_MNT_APLICACAO_DIRETA") == 1;
    for (ui::GridColumn* c : cxGridDistribuicao->view()->columns()) {
        const std::string& n = c->fieldName;
        if (n == "QUANTIDADE_COMBUSTIVEL" || n == "KM_ATUAL") c->visible = combustivel;
        if (n == "NUM_OS_SERVICO" || n == "QUANTIDADE_OS_MANUTENCAO") c->visible = os;
    }
}

// Collects the service orders reachable from the invoice's purchase orders. Zero in "ordem" asks
// for all of them. An empty list means no order is linked to the invoice, which the caller treats
// as "no restriction" and not as an error.
std::vector<double> TF_Nota_Entrada_Detalhe_Item_Novo::OrdensServicoDaNota() {
    Q_VerificaOrdemServicoIndustrial->close();
    Q_VerificaOrdemServicoIndustrial->paramByName("nota").setValue(f("SEQUENCIAL_NOTA_ENTRADA").value());
    Q_VerificaOrdemServicoIndustrial->paramByName("ordem").setValue(Value(0.0));
    Q_VerificaOrdemServicoIndustrial->open();
    std::vector<double> ordens;
    for (Q_VerificaOrdemServicoIndustrial->first(); !Q_VerificaOrdemServicoIndustrial->eof();
         Q_VerificaOrdemServicoIndustrial->next())
        ordens.push_back(comoNumero(Q_VerificaOrdemServicoIndustrial->fields().at(0)->value()));
    Q_VerificaOrdemServicoIndustrial->first();
    return ordens;
}

// Saves the item and leaves it in edit mode, so the user can go on working in the window. Volta
// restores the edit state whether Grava returns or throws.
void TF_Nota_Entrada_Detalhe_Item_Novo::PreGravaItem() {
    if (!editando()) item().edit();
    struct Volta {
        TF_Nota_Entrada_Detalhe_Item_Novo& j;
        ~Volta() {
            if (!j.editando()) j.item().edit();
        }
    } volta{*this};
    Grava();
}

// Saves the item before its lines are handled. The item's beforePost is taken off during the save,
// and the invoice window's item checks are called directly in its place. Otherwise the
// distribution would be checked before the user had a chance to complete it.
void TF_Nota_Entrada_Detalhe_Item_Novo::PreGravaItemDistribuicao() {
    if (!editando()) item().edit();
    // The handler is kept in a member, so this method must not be entered again while it runs: an
    // inner call would store the emptied handler over the real one, and the original would be
    // lost.
    eventoBefore = item().beforePost;
    item().beforePost = nullptr;
    // Puts the handler back and returns to edit mode on every way out, including a refused check.
    // Were the handler not restored, later saves would go without it. The catch is empty because
    // this may run while another exception is unwinding, and a second one leaving the destructor
    // would end the program.
    struct Volta {
        TF_Nota_Entrada_Detalhe_Item_Novo& j;
        ~Volta() {
            j.item().beforePost = std::move(j.eventoBefore);
            j.eventoBefore = nullptr;
            try {
                if (!j.editando()) j.item().edit();
            } catch (const std::exception&) {
            }
        }
    } volta{*this};
    // the invoice window's item checks, without its distribution check
    if (auto* detalhe = dynamic_cast<TF_Nota_Entrada_Detalhe_Novo*>(owner())) detalhe->BeforePostItemEntrada(item());
    Grava();
}

// Adds a line in this order: warehouse check, saving the item, fresh totals, balance check, then
// the detail window. The totals must be reopened after the save, as afterInsert proposes the value
// from them.
void TF_Nota_Entrada_Detalhe_Item_Novo::b_add_obj_custo_empenhoClick() {
    if (!b_add_obj_custo_empenho->enabled()) return;
    // A warehouse of zero or less skips this check. When ValidaAlmoxarifado comes back empty, no
    // line is added and direct application is unticked.
    if (num("CODIGO_ALMOXARIFADO") > 0 &&
        ValidaAlmoxarifado(num("CODIGO_ALMOXARIFADO"), cabecalho("CODIGO_EMPRESA"), num("CODIGO_MATERIAL")).empty()) {
        if (DBEdit1->canFocus()) DBEdit1->setFocus();
        cbTipoAplicacao->setChecked(false);
        return;
    }
    PreGravaItemDistribuicao();
    AbreTotalCusto();
    double aDistribuir = comoNumero(Q_Total_Custo->fieldByName("A_DISTRIBUIR").value());
    double distribuido = comoNumero(Q_Total_Custo->fieldByName("VALOR_DISTRIBUIDO").value());
    // Zero left is a refusal just when something has been distributed: 190 due and 190 distributed
    // stops here. An item with nothing due and nothing distributed still gets its first line.
    if (aDistribuir == 0 && distribuido > 0) recusa("Não há mais Saldo a ser Distribuído!!!");
    if (!ValidaNotaAlmoxarifado()) throw rtl::Abort();
    F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo->NovoRegistro(*Q_Objeto_Custo_Empenho);
    // If the detail window closed with the line still being inserted or edited, the line is
    // dropped, so the dataset goes back to browsing and the test for lines below sees the real
    // state.
    if (Q_Objeto_Custo_Empenho->state() != data::DatasetState::Browse) Q_Objeto_Custo_Empenho->cancel();
    // DBEdit1 and b_fornecedor can be used just while the item has no lines. The delete handler
    // applies the same rule, so removing the last line unlocks them again.
    bool semLinhas = Q_Objeto_Custo_Empenho->isEmpty();
    DBEdit1->setEnabled(semLinhas);
    b_fornecedor->setEnabled(semLinhas);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::b_modify_obj_custo_empenhoClick() {
    if (!b_modify_obj_custo_empenho->enabled()) return;
    PreGravaItemDistribuicao();
    // The button is tested a second time because saving the item may have changed its state.
    if (b_modify_obj_custo_empenho->enabled())
        F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo->AlteraRegistro(*Q_Objeto_Custo_Empenho);
}

// Unlike adding and changing, deleting does not save the item first. Detaching the travel expense
// is left to the dataset's beforeDelete.
void TF_Nota_Entrada_Detalhe_Item_Novo::b_exc_obj_custo_empenhoClick() {
    if (!b_exc_obj_custo_empenho->enabled()) return;
    F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo->ExcluiRegistro(*Q_Objeto_Custo_Empenho);
    bool semLinhas = Q_Objeto_Custo_Empenho->isEmpty();
    DBEdit1->setEnabled(semLinhas);
    b_fornecedor->setEnabled(semLinhas);
}

// Last check of a line, run by beforePost for new and changed lines alike. The first rule broken
// shows its message and throws, so the line is not posted. It also changes the line on the way: it
// fills ID_BEM and may clear the cost object, which is possible because the dataset is still in
// edit or insert mode.
void TF_Nota_Entrada_Detalhe_Item_Novo::ValidaLinhaDistribuicao(data::Dataset& d) {
    // Reads a number with null counted as zero, so the "required" tests below treat a blank and a
    // zero the same way.
    auto n = [&d](const char* c) { return d.fieldByName(c).isNull() ? 0.0 : comoNumero(d.fieldByName(c).value()); };
    // 1. balance of the item
    double outras = comoNumero(primeiro({"/*PRG #1757*/ SELECT NVL(SUM(VALOR), 0) FROM KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA",
                                         " WHERE CODIGO_MATERIAL = :material AND CODIGO_ALMOXARIFADO = :almoxarifado",
                                         "   AND SEQUENCIAL_NOTA_ENTRADA = :nota AND ID_OBJETO_CUSTO_ITEM_ENTRADA <> :id"},
                                        {{"material", d.fieldByName("CODIGO_MATERIAL").value()},
                                         {"almoxarifado", d.fieldByName("CODIGO_ALMOXARIFADO").value()},
                                         {"nota", d.fieldByName("SEQUENCIAL_NOTA_ENTRADA").value()},
                                         {"id", d.fieldByName("ID_OBJETO_CUSTO_ITEM_ENTRADA").value()}}));
    // Mind the argument order: the sum of the other lines sits between the freight and the ICMS
    // ST. All are plain numbers, so a swap would compile and give a wrong balance.
    if (!purchases::LinhaCabeNoSaldo(num("VALOR_MERCADORIA"), num("DESPESAS_ACESSORIAS"), num("VALOR_IPI"),
                                     num("VALOR_FRETE"), outras, num("VALOR_ICMS_ST"), n("VALOR")))
        recusa("Valor maior que saldo a ser Distribuído!!!");
    // 2. equipment
    bool equipamento = categoria("INFORMAR_EQUIPAMENTO_ITEM") == 1;
    if (equipamento) {
        // The user works with CODIGO_BEM but the table stores ID_BEM, so the id is looked up again
        // on each post. A blank or unknown code gives null, which also wipes an id left from an
        // earlier choice.
        std::string codigo = d.fieldByName("CODIGO_BEM").asString();
        Value id = codigo.empty() ? Value()
                                  : primeiro({"/*PRG #1757*/ SELECT ID_BEM FROM KALDO_FIS.BEM WHERE CODIGO_BEM = :codigo"},
                                             {{"codigo", d.fieldByName("CODIGO_BEM").value()}});
        d.fieldByName("ID_BEM").setValue(id);
        if (id.isNull()) {
            // recusa is not used here because the focus has to move to the equipment field between
            // the message and the throw.
            ui::messageDlg("É obrigatório a escolha um patrimônio.!", ui::MsgType::Warning, {ui::Button_OK});
            auto* janela = F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo.get();
            if (janela->DBEdit4->canFocus()) janela->DBEdit4->setFocus();
            throw rtl::Abort();
        }
        // The asset is known to exist at this point, so null can mean just one thing: it has no
        // write-off date.
        if (!primeiro({"/*PRG #1757*/ SELECT DATA_BAIXA FROM KALDO_FIS.BEM WHERE ID_BEM = :id"}, {{"id", id}}).isNull())
            recusa("OPERAÇÃO NÃO PERMITIDA! O Bem informado já foi baixado. Por favor verifique.", ui::MsgType::Error);
        // The cost object is checked through the asset tied to it. One with no asset gives null
        // and passes; when several share it, the first by CODIGO_BEM decides.
        if (!d.fieldByName("CODIGO_OBJETO_CUSTO").isNull() &&
            !primeiro({"/*PRG #1757*/ SELECT DATA_BAIXA FROM KALDO_FIS.BEM WHERE CODIGO_OBJETO_CUSTO = :objeto",
                       " ORDER BY CODIGO_BEM"},
                      {{"objeto", d.fieldByName("CODIGO_OBJETO_CUSTO").value()}})
                 .isNull())
            recusa("OPERAÇÃO NÃO PERMITIDA! O Objeto de Custo informado está vinculado a um Bem que já foi baixado. Por "
                   "favor verifique.",
                   ui::MsgType::Error);
    }
    // 3. accounting account of the unified chart
    auto* janela = F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo.get();
    if (janela->plano_contas_unificado == 1) {
        // Must come first: the ContaContabil reads below use the account this call looks up for
        // the line's CODIGO_EMPENHO.
        janela->verifica_conta_contabil(d.fieldByName("CODIGO_EMPENHO").value());
        if (janela->ContaContabilNumero("POSSUI_OBJETO_CUSTO") >= 1) {
            // The cost object has to be active and linked to the account. A line with no cost
            // object finds no row and is refused as well, so this also makes the field mandatory
            // for such accounts.
            Value ok = primeiro({"/*PRG #1757*/ SELECT 1 FROM KALDO_GER.OBJETO_CUSTO O",
                                 "  JOIN KALDO_FIS.CONTA_CONTABIL_OBJETO_CUSTO C ON C.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO",
                                 " WHERE O.CODIGO_OBJETO_CUSTO = :objeto AND O.ATIVO = 1",
                                 "   AND C.CODIGO_CONTA_CONTABIL = :conta"},
                                {{"objeto", d.fieldByName("CODIGO_OBJETO_CUSTO").value()},
                                 {"conta", janela->ContaContabil("CODIGO_CONTA_CONTABIL")}});
            if (ok.isNull())
                recusa("Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! ",
                       ui::MsgType::Error);
        }
        // An account without cost centre does not refuse the line; the cost object is cleared and
        // the line is stored without it. The description is cleared too, so the grid does not show
        // the text of a removed code.
        if (janela->ContaContabilNumero("POSSUI_CENTRO_CUSTO") == 0) {
            d.fieldByName("CODIGO_OBJETO_CUSTO").clear();
            if (data::Field* x = d.findField("DESCRICAO_OBJETO_CUSTO")) x->clear();
        }
        if (!d.fieldByName("CODIGO_EMPENHO").isNull()) {
            data::Query q;
            // Asks the payables query for this one CODIGO_EMPENHO, with the item's own restriction
            // added. A row means the account may be used by this company; no row means refusal.
            std::vector<std::string> sql = pagar::SqlEmpenhosCusto(
                true, true,
                purchases::kContaDoGrupoDoEmpenho + purchases::RestricaoReferenciadaItem("CC.CODIGO_CONTA_CONTABIL", false));
            // The old tag is cut off by its length without being compared, so the first line
            // returned by SqlEmpenhosCusto must begin with exactly that tag. A longer or shorter
            // one would damage the SELECT.
            sql[0] = "/*PRG #1757*/" + sql[0].substr(std::string("/*PRG #4046*/").size());   // the item window's number
            q.sql = sql;
            q.paramByName("CODIGO").setValue(d.fieldByName("CODIGO_EMPENHO").value());
            q.paramByName("EMPRESA").setValue(Value(cabecalho("CODIGO_EMPRESA")));
            // These parameters belong to the condition added by RestricaoReferenciadaItem, so the
            // two must change together: each name returned here has to exist in the SQL text.
            for (const auto& [nome, valor] : purchases::ParametrosReferenciada(
                     nota_.fieldByName("SEQUENCIAL_NOTA_ENTRADA").value(), d.fieldByName("CODIGO_MATERIAL").value(),
                     nota_.fieldByName("CODIGO_EMPRESA").value()))
                q.paramByName(nome).setValue(valor);
            q.open();
            if (q.isEmpty())
                recusa("Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo Financeiro! É "
                       "necessário configurá-la no cadastro de Plano de Contas! ",
                       ui::MsgType::Error);
        }
    }
    // 4. fuel
    if (equipamento && MaterialFamiliaCombustivel() && (n("QUANTIDADE_COMBUSTIVEL") <= 0 || n("KM_ATUAL") < 1))
        recusa("O Material pertence a um Grupo da Família combustível. \rOs campos Quantidade e KM Atual são "
               "obrigatórios!");
    // 5. industrial maintenance order asked by the category
    data::Query cat;
    // The requirement is read again from the invoice's category, together with the type of order.
    // The rule applies when the order is required, its type is "M" and the invoice's status is not
    // "F".
    cat.sql = {"/*PRG #1757*/ SELECT C.EXIGE_OS_MNT_APLICACAO_DIRETA, C.TIPO_OS_APLICACAO_DIRETA",
               "  FROM KALDO_MAT.CATEGORIA_NOTA_ENTRADA C WHERE C.SEQUENCIAL_CATEGORIA_ENTRADA = :categoria"};
    cat.paramByName("categoria").setValue(Value(cabecalho("SEQUENCIAL_CATEGORIA_ENTRADA")));
    cat.open();
    if (!cat.isEmpty() && comoNumero(cat.fieldByName("EXIGE_OS_MNT_APLICACAO_DIRETA").value()) == 1 &&
        cat.fieldByName("TIPO_OS_APLICACAO_DIRETA").asString() == "M" && situacao() != "F") {
        if (n("NUM_OS_MANUTENCAO_INDUSTRIAL") == 0)
            recusa("Atenção! A categoria exige que seja informada a ordem de serviço na distribuição financeira do "
                   "item!");
        if (n("QUANTIDADE_OS_MANUTENCAO") == 0)
            recusa("Atenção! A categoria exige que seja informada a quantidade executada da ordem de serviço na "
                   "distribuição financeira do item!");
        // When the invoice's purchase orders lead to service orders, the line must name one of
        // them: with 812 and 815 found, 815 passes and 900 is refused. With none found, any order
        // number is accepted.
        std::vector<double> ordens = OrdensServicoDaNota();
        if (!ordens.empty() &&
            std::find(ordens.begin(), ordens.end(), n("NUM_OS_MANUTENCAO_INDUSTRIAL")) == ordens.end())
            recusa("Atenção! A categoria exige que seja informada a ordem de serviço na distribuição financeira do "
                   "item que esteja relacionado com as Orden(s) de Compra(s) informado(s) na Nota de Entrada!");
    }
}
