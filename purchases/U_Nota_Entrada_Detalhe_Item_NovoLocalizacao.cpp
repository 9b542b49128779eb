// The item window's series, plates and location of its assets: the serial and plate of each
// asset slot, how many assets go to which cost object (given to the assets at the close) and
// the general location data of the item's asset.
#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Driver.h"
#include "purchases/U_Nota_Entrada_Detalhe_Item_Novo.h"
#include "purchases/U_Nota_Entrada_Detalhe_Item_NovoInterno.h"

using data::Value;
using namespace item_entrada;

// Builds and runs the sheets for the item's assets, with three kinds of data: asset slots in
// Q_SeriePlaca, quantities per cost object in Q_Localizacao_Bem and general location fields on the
// item itself through DS_Item. CriaLocalizacao has to run before the other methods. Slots and
// quantities are sent to the database as soon as a row is posted, and each change of a quantity
// row recalculates the total and compares it with the item's quantity. DistribuiBens finally reads
// the stored quantities and hands the cost objects out to the assets one by one.
void TF_Nota_Entrada_Detalhe_Item_Novo::CriaLocalizacao() {
    Q_SeriePlaca = create<data::Query>("Q_SeriePlaca");
    // ROWNUM is taken outside the ordered subquery so that SEQ follows ID_ITEM_ENTRADA_BEM; taken
    // inside, it would number the rows before they are sorted. The left join keeps slots that have
    // no asset yet, with CODIGO_BEM null.
    Q_SeriePlaca->sql = {
        "/*PRG #1757*/ SELECT ROWNUM SEQ, X.* FROM (",
        "SELECT I.ID_ITEM_ENTRADA_BEM, B.CODIGO_BEM, I.SEQUENCIAL_ITEM_ENTRADA, I.ID_BEM, I.NUMERO_SERIE,",
        "       I.NUMERO_PLACA_REGISTRO",
        "  FROM KALDO_MAT.ITEM_ENTRADA_BEM I",
        "  LEFT JOIN KALDO_FIS.BEM B ON B.ID_BEM = I.ID_BEM",
        " WHERE I.SEQUENCIAL_ITEM_ENTRADA = :SEQUENCIAL_ITEM_ENTRADA",
        " ORDER BY I.ID_ITEM_ENTRADA_BEM) X"};
    UPD_SeriePlaca = create<data::UpdateSql>("UPD_SeriePlaca");
    // SEQ and CODIGO_BEM are not written: the first is worked out by the select and the second
    // belongs to the asset's own table.
    UPD_SeriePlaca->modifySql = {
        "/*PRG #1757*/ UPDATE KALDO_MAT.ITEM_ENTRADA_BEM SET ID_ITEM_ENTRADA_BEM = :ID_ITEM_ENTRADA_BEM,",
        "       SEQUENCIAL_ITEM_ENTRADA = :SEQUENCIAL_ITEM_ENTRADA, ID_BEM = :ID_BEM, NUMERO_SERIE = :NUMERO_SERIE,",
        "       NUMERO_PLACA_REGISTRO = :NUMERO_PLACA_REGISTRO",
        " WHERE ID_ITEM_ENTRADA_BEM = :OLD_ID_ITEM_ENTRADA_BEM"};
    UPD_SeriePlaca->insertSql = {
        "/*PRG #1757*/ INSERT INTO KALDO_MAT.ITEM_ENTRADA_BEM (ID_ITEM_ENTRADA_BEM, SEQUENCIAL_ITEM_ENTRADA, ID_BEM,",
        "       NUMERO_SERIE, NUMERO_PLACA_REGISTRO)",
        " VALUES (:ID_ITEM_ENTRADA_BEM, :SEQUENCIAL_ITEM_ENTRADA, :ID_BEM, :NUMERO_SERIE, :NUMERO_PLACA_REGISTRO)"};
    UPD_SeriePlaca->deleteSql = {
        "/*PRG #1757*/ DELETE FROM KALDO_MAT.ITEM_ENTRADA_BEM WHERE ID_ITEM_ENTRADA_BEM = :OLD_ID_ITEM_ENTRADA_BEM"};
    Q_SeriePlaca->setUpdateObject(UPD_SeriePlaca);
    Q_SeriePlaca->setCachedUpdates(true);
    // Aborting here and in beforeDelete keeps the number of slots fixed: the user can fill in
    // serial and plate, but cannot add or remove rows through this query.
    Q_SeriePlaca->beforeInsert = [](data::Dataset&) { throw rtl::Abort(); };
    Q_SeriePlaca->beforeDelete = [](data::Dataset&) { throw rtl::Abort(); };
    // Each posted slot is tied again to the current item, whatever the row held before.
    Q_SeriePlaca->beforePost = [this](data::Dataset& d) {
        d.fieldByName("SEQUENCIAL_ITEM_ENTRADA").setValue(f("SEQUENCIAL_ITEM_ENTRADA").value());
    };
    // A posted row goes to the database at once. commitUpdates comes after applyUpdates because it
    // clears the pending changes, which have to be sent first and must not be sent again at the
    // next post.
    Q_SeriePlaca->afterPost = [this](data::Dataset&) {
        Q_SeriePlaca->applyUpdates();
        Q_SeriePlaca->commitUpdates();
    };
    DS_SeriePlaca = create<data::DataSource>("DS_SeriePlaca");
    DS_SeriePlaca->setDataSet(Q_SeriePlaca);
    dbgSeriePlaca = create<ui::Grid>("dbgSeriePlaca", tsSeriePlaca);
    dbgSeriePlaca->setAlign(ui::Align::Client);
    dbgSeriePlaca->setDataSource(DS_SeriePlaca);
    // SEQ and CODIGO_BEM are read-only because the statements above store neither; only serial and
    // plate can be typed.
    dbgSeriePlaca->addColumn("SEQ", "Seq")->readOnly = true;
    dbgSeriePlaca->addColumn("CODIGO_BEM", "Código Bem")->readOnly = true;
    dbgSeriePlaca->addColumn("NUMERO_SERIE", "Número de Série");
    dbgSeriePlaca->addColumn("NUMERO_PLACA_REGISTRO", "Número Placa (Registro)");

    pcLocalizacao = create<ui::PageControl>("pcLocalizacao", tsLocalizacao);
    pcLocalizacao->setAlign(ui::Align::Client);
    tsObjetoCusto = create<ui::TabSheet>("tsObjetoCusto", pcLocalizacao, "Objeto Custo");
    tsObjetoCusto->setPageControl(pcLocalizacao);
    tsGeral = create<ui::TabSheet>("tsGeral", pcLocalizacao, "Geral");
    tsGeral->setPageControl(pcLocalizacao);
    auto* barra = create<ui::Panel>("pnlLocalizacao", tsObjetoCusto);
    barra->setAlign(ui::Align::Top);
    b_AdicionaHistorico = create<ui::Button>("b_AdicionaHistorico", barra, "Adiciona");
    b_ExcluiHistorico = create<ui::Button>("b_ExcluiHistorico", barra, "Exclui");
    Q_Localizacao_Bem = create<data::Query>("Q_Localizacao_Bem");
    // The left join keeps a quantity row even when its cost object is empty or not found;
    // DESCRICAO is then null.
    Q_Localizacao_Bem->sql = {"/*PRG #1757*/ SELECT L.*, O.DESCRICAO FROM KALDO_FIS.LOCALIZACAO_BEM L",
                              "  LEFT JOIN KALDO_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = L.CODIGO_OBJETO_CUSTO",
                              " WHERE L.SEQUENCIAL_ITEM_ENTRADA = :sequencial_item_entrada"};
    Upd_Localizacao_Bem = create<data::UpdateSql>("Upd_Localizacao_Bem");
    // DESCRICAO comes from the joined table, so it appears in neither the insert nor the update.
    Upd_Localizacao_Bem->insertSql = {
        "/*PRG #1757*/ INSERT INTO KALDO_FIS.LOCALIZACAO_BEM (ID_LOCALIZACAO_BEM, SEQUENCIAL_ITEM_ENTRADA,",
        "       CODIGO_OBJETO_CUSTO, QUANTIDADE)",
        " VALUES (:ID_LOCALIZACAO_BEM, :SEQUENCIAL_ITEM_ENTRADA, :CODIGO_OBJETO_CUSTO, :QUANTIDADE)"};
    Upd_Localizacao_Bem->modifySql = {
        "/*PRG #1757*/ UPDATE KALDO_FIS.LOCALIZACAO_BEM SET CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO,",
        "       QUANTIDADE = :QUANTIDADE WHERE ID_LOCALIZACAO_BEM = :OLD_ID_LOCALIZACAO_BEM"};
    Upd_Localizacao_Bem->deleteSql = {
        "/*PRG #1757*/ DELETE FROM KALDO_FIS.LOCALIZACAO_BEM WHERE ID_LOCALIZACAO_BEM = :OLD_ID_LOCALIZACAO_BEM"};
    Q_Localizacao_Bem->setUpdateObject(Upd_Localizacao_Bem);
    Q_Localizacao_Bem->setCachedUpdates(true);
    // The key and the item's number are set as soon as the row is inserted, so the user has only
    // the cost object and the quantity to enter.
    Q_Localizacao_Bem->afterInsert = [this](data::Dataset& d) {
        d.fieldByName("ID_LOCALIZACAO_BEM").setFloat(double(U_KALDO::ProximoSequencial("kaldo_fis.sq_localizacao_bem")));
        d.fieldByName("SEQUENCIAL_ITEM_ENTRADA").setValue(f("SEQUENCIAL_ITEM_ENTRADA").value());
    };
    // Shared by posting and deleting, so that both reach the database immediately. The total comes
    // last, when the change has been sent.
    auto grava = [this](data::Dataset&) {
        Q_Localizacao_Bem->applyUpdates();
        Q_Localizacao_Bem->commitUpdates();
        TotalLocalizacao();
    };
    Q_Localizacao_Bem->afterPost = grava;
    Q_Localizacao_Bem->afterDelete = grava;
    // the footer's sum is checked whenever it is worked out, the opening's included
    Q_Localizacao_Bem->afterOpen = [this](data::Dataset&) { TotalLocalizacao(); };
    DS_Localizacao_Bem = create<data::DataSource>("DS_Localizacao_Bem");
    DS_Localizacao_Bem->setDataSet(Q_Localizacao_Bem);
    cxGrid1 = create<ui::Grid>("cxGrid1", tsObjetoCusto);
    cxGrid1->setAlign(ui::Align::Client);
    cxGrid1->setDataSource(DS_Localizacao_Bem);
    cxGrid1->addColumn("CODIGO_OBJETO_CUSTO", "Objeto Custo");
    cxGrid1->addColumn("DESCRICAO", "Descrição")->readOnly = true;
    ui::GridColumn* quantidade = cxGrid1->addColumn("QUANTIDADE", "Quantidade");
    // This sum is more than display: TotalLocalizacao reads it back from the footer to check the
    // quantities, so without it the check has no figure to work on.
    quantidade->footerKind = ui::SummaryKind::Sum;
    cxGrid1->view()->showFooter = true;
    auto* menu = create<ui::Menu>("PopupMenuLocalizacao");
    // The menu entries call the same methods as the two buttons of the bar.
    menu->addItem("Adiciona1", "Adiciona")->onClick = [this] { b_AdicionaHistoricoClick(); };
    menu->addItem("Exclui1", "Exclui")->onClick = [this] { b_ExcluiHistoricoClick(); };
    cxGrid1->setPopupMenu(menu);

    PnlLocalizacaoObjetoGeral = create<ui::Panel>("PnlLocalizacaoObjetoGeral", tsGeral);
    PnlLocalizacaoObjetoGeral->setAlign(ui::Align::Top);
    // The fields of this sheet belong to the item's record and are saved with it, unlike the rows
    // of the cost object sheet, which have a query of their own.
    DBEdit23 = campo(*this, "DBEdit23", PnlLocalizacaoObjetoGeral, "Objeto Custo", DS_Item, "CODIGO_OBJETO_CUSTO_BEM");
    SpeedButton7 = create<ui::Button>("SpeedButton7", PnlLocalizacaoObjetoGeral, "...");
    DBEdit28 = campo(*this, "DBEdit28", tsGeral, "Local", DS_Item, "ID_LOCAL_BEM");
    SpeedButton5 = create<ui::Button>("SpeedButton5", tsGeral, "...");
    DBEdit33 = campo(*this, "DBEdit33", tsGeral, "Responsável", DS_Item, "RESPONSAVEL_BEM");
    SpeedButton6 = create<ui::Button>("SpeedButton6", tsGeral, "...");
    create<ui::Label>("lbObservacoes", tsGeral, "Observações");
    DBMemo3 = create<ui::DbMemo>("DBMemo3", tsGeral);
    DBMemo3->setDataSource(DS_Item);
    DBMemo3->setDataField("OBSERVACAO_LOCAL_BEM");

    Q_Bens = create<data::Query>("Q_Bens");
    // Only the key is needed: DistribuiBens walks this list once and updates each asset by its id.
    Q_Bens->sql = {"/*PRG #1757*/ SELECT b.id_bem FROM KALDO_FIS.BEM b",
                   " WHERE b.sequencial_item_entrada = :sequencial_item_entrada"};

    b_AdicionaHistorico->onClick = [this] { b_AdicionaHistoricoClick(); };
    b_ExcluiHistorico->onClick = [this] { b_ExcluiHistoricoClick(); };
    DBEdit23->onExit = [this] { DBEdit23Exit(); };
    DBEdit28->onExit = [this] { DBEdit28Exit(); };
    SpeedButton7->onClick = [this] { SpeedButton7Click(); };
    SpeedButton5->onClick = [this] { SpeedButton5Click(); };
    SpeedButton6->onClick = [this] { SpeedButton6Click(); };
    // The button is captured by pointer value, so the handler remains valid after this method
    // returns; a disabled button ignores the key as well.
    auto f3 = [](ui::Button* b) {
        return [b](int& key, ui::ShiftState) {
            if (key == 114 && b->enabled()) b->click();
        };
    };
    DBEdit23->onKeyDown = f3(SpeedButton7);
    DBEdit28->onKeyDown = f3(SpeedButton5);
    DBEdit33->onKeyDown = f3(SpeedButton6);
}

// Lists the active cost objects by description and stores the chosen code. DBEdit23Exit filters by
// ATIVO = 1 too, so the choice is found again when its description is read.
void TF_Nota_Entrada_Detalhe_Item_Novo::SpeedButton7Click() {
    TF_PesquisaGlobal2 p(this);
    Value v = p.Open("SELECT /*PRG #1757*/ DESCRICAO \"Objeto Custo\", CODIGO_OBJETO_CUSTO \"Código\" "
                     "FROM KALDO_GER.OBJETO_CUSTO WHERE ATIVO = 1 ORDER BY 1",
                     2, 1, 1, pgWordSearch);
    // With no choice, or with an item that is not being edited, nothing changes.
    if (v.isNull() || !editando()) return;
    f("CODIGO_OBJETO_CUSTO_BEM").setFloat(comoNumero(v));
    DBEdit23Exit();
}

// Offers the places that suit the item's cost objects, and always those tied to no cost object at
// all.
void TF_Nota_Entrada_Detalhe_Item_Novo::SpeedButton5Click() {
    TF_PesquisaGlobal2 p(this);
    std::string filtro;
    // With the single cost object enabled, places are matched to that one: for object 5, those of
    // 5 and those without any. If the item's object is null the comparison is never true in SQL,
    // and only places without an object are listed.
    if (DBEdit23->enabled()) {
        filtro = "(L.CODIGO_OBJETO_CUSTO = :objeto OR L.CODIGO_OBJETO_CUSTO IS NULL)";
        p.Valores = {{"objeto", f("CODIGO_OBJETO_CUSTO_BEM").value()}};
    } else {
        // Otherwise the objects come from the item's stored quantity rows: with rows for 5 and 8,
        // the places of 5, of 8 and those without any are listed.
        filtro = "(L.CODIGO_OBJETO_CUSTO IS NULL OR EXISTS (SELECT 1 FROM KALDO_FIS.LOCALIZACAO_BEM LB "
                 "WHERE LB.SEQUENCIAL_ITEM_ENTRADA = :item AND LB.CODIGO_OBJETO_CUSTO = L.CODIGO_OBJETO_CUSTO))";
        p.Valores = {{"item", f("SEQUENCIAL_ITEM_ENTRADA").value()}};
    }
    // Only the fixed filter text is joined to the statement; the values travel as the parameters
    // set in Valores.
    Value v = p.Open("SELECT /*PRG #1757*/ L.DESCRICAO \"Local\", L.ID_LOCAL \"Código\" FROM KALDO_FIS.LOCAL L WHERE " +
                         filtro + " ORDER BY 1",
                     2, 1, 1, pgWordSearch);
    if (v.isNull() || !editando()) return;
    f("ID_LOCAL_BEM").setFloat(comoNumero(v));
    // Reads the description of the place just chosen, as leaving the field would.
    DBEdit28Exit();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::SpeedButton6Click() {
    TF_PesquisaGlobal2 p(this);
    Value v = p.Open("SELECT /*PRG #1757*/ CODIGO_FUNCIONARIO \"Código\", NOME \"Nome\" FROM KALDO_RH.FUNCIONARIO "
                     "ORDER BY 2",
                     2, 2, 1, pgWordSearch);
    if (v.isNull() || !editando()) return;
    // The code is stored as text, and comoTexto keeps a numeric 42 as "42" without decimals. No
    // description is looked up afterwards.
    f("RESPONSAVEL_BEM").setString(comoTexto(v));
}

// Opens the slots of the current item and has them made if there are none yet.
void TF_Nota_Entrada_Detalhe_Item_Novo::AbreSeriePlaca() {
    auto abre = [this] {
        Q_SeriePlaca->close();
        Q_SeriePlaca->paramByName("SEQUENCIAL_ITEM_ENTRADA").setValue(f("SEQUENCIAL_ITEM_ENTRADA").value());
        Q_SeriePlaca->open();
    };
    abre();
    // The slots are created only while the item is being edited; an item that is merely viewed
    // shows an empty grid. The query is then opened again because its first result was read before
    // GravaItemPatrimonio ran.
    if (Q_SeriePlaca->isEmpty() && editando()) {
        GravaItemPatrimonio();
        abre();
    }
    // Set at every opening, since the grid is shared by all items: situation "F" locks it and any
    // other unlocks it.
    dbgSeriePlaca->setReadOnly(situacao() == "F");
}

// Calls PreGravaItem before inserting, so the pending item is dealt with before a row that refers
// to its number is made.
void TF_Nota_Entrada_Detalhe_Item_Novo::b_AdicionaHistoricoClick() {
    if (editando()) PreGravaItem();
    // An insert needs an open query. One that is already open is left alone, so the rows on screen
    // and the position are kept.
    if (!Q_Localizacao_Bem->active()) {
        Q_Localizacao_Bem->paramByName("sequencial_item_entrada").setValue(f("SEQUENCIAL_ITEM_ENTRADA").value());
        Q_Localizacao_Bem->open();
    }
    if (cxGrid1->canFocus()) cxGrid1->setFocus();
    // Fires afterInsert, which gives the row its key and its item; nothing is sent until the row
    // is posted.
    Q_Localizacao_Bem->insert();
}

// Deletes the current row after a Yes, provided the query is open and has rows. afterDelete then
// sends the deletion and recalculates the total.
void TF_Nota_Entrada_Detalhe_Item_Novo::b_ExcluiHistoricoClick() {
    if (editando()) PreGravaItem();
    if (ui::messageDlg("Deseja excluir registro?", ui::MsgType::Confirmation, {ui::Button_Yes, ui::Button_No}) ==
            ui::Result_Yes &&
        Q_Localizacao_Bem->active() && !Q_Localizacao_Bem->isEmpty())
        Q_Localizacao_Bem->deleteRecord();
}

// Takes the sum from the grid's footer and passes it to the check. It runs after each opening,
// post and deletion of quantity rows.
void TF_Nota_Entrada_Detalhe_Item_Novo::TotalLocalizacao() {
    ui::GridColumn* quantidade = cxGrid1->view()->columnByFieldName("QUANTIDADE");
    if (!quantidade) return;
    Value soma = cxGrid1->view()->footerValue(quantidade);
    // A footer with no value gives an empty text here, and the check takes the null sum as 0.
    std::string texto = soma.isNull() ? std::string() : data::valueAsString(soma);
    cxGrid1DBTableView1TcxGridDBDataControllerTcxDataSummaryFooterSummaryItems0GetText(soma, texto);
}

// Keeps the latest sum in qtde_objeto and warns when it is above the item's QUANTIDADE_CONVERSAO.
// The text argument is not used.
void TF_Nota_Entrada_Detalhe_Item_Novo::cxGrid1DBTableView1TcxGridDBDataControllerTcxDataSummaryFooterSummaryItems0GetText(
    const Value& valor, std::string&) {
    double soma = comoNumero(valor);
    qtde_objeto = soma;
    // Reaching the quantity exactly is allowed: with 10 converted units, a sum of 10 passes and 11
    // brings the message. A sum of 0 stays silent whatever the item's quantity.
    if (soma > 0 && soma > num("QUANTIDADE_CONVERSAO")) {
        ui::messageDlg("A soma das quantidades não poderá ultrapassar a quantidade Compra do Item da Nota! ",
                       ui::MsgType::Error, {ui::Button_OK});
        // The user is taken back to the grid to correct the rows; the sum already kept in
        // qtde_objeto stays as it is.
        if (cxGrid1->canFocus()) cxGrid1->setFocus();
    }
}

// Brings the description of an active cost object into DESC_OBJETO_CUSTO, if the item list has
// that column. A null code ends the method before any search.
void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit23Exit() {
    if (f("CODIGO_OBJETO_CUSTO_BEM").isNull()) return;
    Value d = U_KALDO::RetornaCampo("KALDO_GER.OBJETO_CUSTO", "DESCRICAO", "CODIGO_OBJETO_CUSTO", "ATIVO = 1",
                                    f("CODIGO_OBJETO_CUSTO_BEM").value());
    if (data::Field* c = item().findField("DESC_OBJETO_CUSTO")) c->setValue(d);
}

// Does the same for the place, with an empty extra condition in place of the ATIVO test.
void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit28Exit() {
    if (f("ID_LOCAL_BEM").isNull()) return;
    Value d = U_KALDO::RetornaCampo("KALDO_FIS.LOCAL", "DESCRICAO", "ID_LOCAL", "", f("ID_LOCAL_BEM").value());
    if (data::Field* c = item().findField("DESC_LOCAL")) c->setValue(d);
}

// Hands the item's assets out to the cost objects in the quantities entered. With rows of 2 for
// object A and 3 for object B and five assets, the first two get A and the next three get B.
void TF_Nota_Entrada_Detalhe_Item_Novo::DistribuiBens() {
    Value seq = f("SEQUENCIAL_ITEM_ENTRADA").value();
    // Both queries are opened afresh, so the distribution uses what is stored now. Opening this
    // one also fires afterOpen, so the total is checked and its warning can appear here.
    Q_Localizacao_Bem->close();
    Q_Localizacao_Bem->paramByName("sequencial_item_entrada").setValue(seq);
    Q_Localizacao_Bem->open();
    Q_Bens->close();
    Q_Bens->paramByName("sequencial_item_entrada").setValue(seq);
    Q_Bens->open();
    Q_Localizacao_Bem->first();
    Q_Bens->first();
    // the assets' cost objects are stored as they are sent
    U_KALDO::detail::semTransacao([&] {
    // Q_Bens is not rewound between rows: each row goes on from the asset where the previous one
    // stopped. Once the assets run out, the remaining rows update nothing.
    while (!Q_Localizacao_Bem->eof()) {
        // The count starts again at 0 for each row, as it measures that row's quantity alone.
        double conta = 0, quantidade = comoNumero(Q_Localizacao_Bem->fieldByName("QUANTIDADE").value());
        while (!Q_Bens->eof()) {
            data::Query u;
            u.sql = {"/*PRG #1757*/ UPDATE KALDO_FIS.BEM SET codigo_objeto_custo = :objeto WHERE id_bem = :id"};
            u.paramByName("objeto").setValue(Q_Localizacao_Bem->fieldByName("CODIGO_OBJETO_CUSTO").value());
            u.paramByName("id").setValue(Q_Bens->fieldByName("ID_BEM").value());
            u.execSql();
            conta += 1;
            // The move to the next asset comes before the break; the other way round, the last
            // asset of one row would also be the first of the next and have its cost object
            // overwritten.
            Q_Bens->next();
            // Ends the row when its quantity has been given. Assets beyond the sum of the rows
            // keep their cost object: with rows of 2 and 2 and five assets, the fifth is not
            // updated.
            if (conta == quantidade) break;
        }
        Q_Localizacao_Bem->next();
    }
    });
}
