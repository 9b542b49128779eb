#include "transport/freight/U_ManifestoCarga.h"

#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Database.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "transport/freight/RegrasFrete.h"

using data::Value;
using ui::MsgType;

TF_ManifestoCarga::TF_ManifestoCarga(ui::Component* owner) : TF_EntryGrid2(owner) {
    setCaption("Emissão de Manifesto Carga ");
    Q_Empresa = create<data::Query>("Q_Empresa");
    // Lists just the companies for which the database function PERMISSAO_EMPRESA returns 1, so the
    // combo limits which manifests can be reached here.
    Q_Empresa->sql = {"SELECT CODIGO_EMPRESA, RAZAO_SOCIAL FROM KALDO_FIS.EMPRESA",
                      " WHERE KALDO.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1 ORDER BY RAZAO_SOCIAL"};
    DS_Empresa = create<data::DataSource>("DS_Empresa");
    DS_Empresa->setDataSet(Q_Empresa);
    auto* filtro = create<ui::Panel>("pnlFiltro", this);
    filtro->setAlign(ui::Align::Top);
    cbEmpresa = create<ui::DbLookupCombo>("cbEmpresa", filtro);
    cbEmpresa->listSource = DS_Empresa;
    cbEmpresa->keyField = "CODIGO_EMPRESA";
    cbEmpresa->listField = "RAZAO_SOCIAL";
    cbGeradas = create<ui::CheckBox>("cbGeradas", filtro, "Geradas");
    cbGeradas->setChecked(true);
    cbImpressos = create<ui::CheckBox>("cbImpressos", filtro, "Impressos");
    cbCancelados = create<ui::CheckBox>("cbCancelados", filtro, "Cancelados");
    B_Liberar = create<ui::Button>("B_Liberar", ToolBar1, "Liberar");
    B_Cancelar = create<ui::Button>("B_Cancelar", ToolBar1, "Cancelar");

    Q_ManifestoCarga.name = "Q_ManifestoCarga";
    // The left joins keep a manifest in the list even when its freight or either party is absent.
    // NUMERO_CTRC, VALOR_TOTAL and the two names come from the joins and are for display: the
    // insert and update statements below don't write them.
    Q_ManifestoCarga.sql = {
        "SELECT M.*, F.NUMERO_CTRC, F.VALOR_TOTAL, ER.NOME REMETENTE, ED.NOME DESTINATARIO",
        "  FROM KALDO_PEC.MANIFESTO_CARGA M",
        "  LEFT JOIN KALDO_PEC.FRETE_CTRC F ON F.ID_FRETE_CTRC = M.ID_FRETE_CTRC",
        "  LEFT JOIN KALDO_VEN.ENTIDADE ER ON ER.ID_ENTIDADE = F.ID_ENTIDADE_REMETENTE",
        "  LEFT JOIN KALDO_VEN.ENTIDADE ED ON ED.ID_ENTIDADE = F.ID_ENTIDADE_DESTINATARIO",
        " WHERE M.CODIGO_EMPRESA = :CODIGO_EMPRESA AND M.SITUACAO IN (:Geradas, :Impressos, :Cancelados)",
        " ORDER BY M.NUMERO_MANIFESTO"};
    // Edits stay in memory until updates are applied, and are then written through the statements
    // of UPD_ManifestoCarga, because a joined query has no single table to write to.
    Q_ManifestoCarga.setCachedUpdates(true);
    // The order of these columns must match the VALUES list of the insert below; a column added
    // here needs its parameter at the same position there.
    const char* cols = "ID_MANIFESTO_CARGA, NUMERO_MANIFESTO, DATA_EMISSAO, SITUACAO, USUARIO_EMISSAO, "
                       "USUARIO_CANCELAMENTO, DATA_CANCELAMENTO, MOTIVO_CANCELAMENTO, USUARIO_REEMISSAO, OBSERVACAO, "
                       "ID_FRETE_CTRC, CODIGO_EMPRESA";
    UPD_ManifestoCarga.name = "UPD_ManifestoCarga";
    UPD_ManifestoCarga.insertSql = {
        std::string("INSERT INTO KALDO_PEC.MANIFESTO_CARGA (") + cols + ")",
        " VALUES (:ID_MANIFESTO_CARGA, :NUMERO_MANIFESTO, TRUNC(:DATA_EMISSAO), :SITUACAO, :USUARIO_EMISSAO,",
        "  :USUARIO_CANCELAMENTO, :DATA_CANCELAMENTO, :MOTIVO_CANCELAMENTO, :USUARIO_REEMISSAO, UPPER(:OBSERVACAO),",
        "  :ID_FRETE_CTRC, :CODIGO_EMPRESA)"};
    // The row is found by the OLD_ value of the key, while the SET list takes the current values.
    // TRUNC drops the time of day from the issue date, as in the insert.
    UPD_ManifestoCarga.modifySql = {
        "UPDATE KALDO_PEC.MANIFESTO_CARGA SET NUMERO_MANIFESTO = :NUMERO_MANIFESTO, DATA_EMISSAO = TRUNC(:DATA_EMISSAO),",
        "  SITUACAO = :SITUACAO, USUARIO_EMISSAO = :USUARIO_EMISSAO, USUARIO_CANCELAMENTO = :USUARIO_CANCELAMENTO,",
        "  DATA_CANCELAMENTO = :DATA_CANCELAMENTO, MOTIVO_CANCELAMENTO = :MOTIVO_CANCELAMENTO,",
        "  USUARIO_REEMISSAO = :USUARIO_REEMISSAO, OBSERVACAO = UPPER(:OBSERVACAO), ID_FRETE_CTRC = :ID_FRETE_CTRC,",
        "  CODIGO_EMPRESA = :CODIGO_EMPRESA WHERE ID_MANIFESTO_CARGA = :OLD_ID_MANIFESTO_CARGA"};
    UPD_ManifestoCarga.deleteSql = {"DELETE FROM KALDO_PEC.MANIFESTO_CARGA WHERE ID_MANIFESTO_CARGA = :OLD_ID_MANIFESTO_CARGA"};
    Q_ManifestoCarga.setUpdateObject(&UPD_ManifestoCarga);
    DS_ManifestoCarga.setDataSet(&Q_ManifestoCarga);
    MainTable = &Q_ManifestoCarga;

    DBGrid1 = create<ui::Grid>("DBGrid1", this);
    DBGrid1->setAlign(ui::Align::Client);
    DBGrid1->setDataSource(&DS_ManifestoCarga);
    Grid = DBGrid1;
    for (auto [c, t] : {std::pair{"NUMERO_MANIFESTO", "Manifesto"}, std::pair{"NUMERO_CTRC", "Número Frete"},
                        std::pair{"DATA_EMISSAO", "Data Emissão"}, std::pair{"REMETENTE", "Remetente"},
                        std::pair{"DESTINATARIO", "Destinatário"}, std::pair{"VALOR_TOTAL", "Valor Total"}})
        DBGrid1->addColumn(c, t);
    DBGrid1->view()->onCustomDrawCell = [](ui::CellDraw& d) {
        if (d.selected || d.focused) return;
        std::string s = data::valueAsString(d.valueOf("SITUACAO"));
        d.fontColor = s == "G" ? ui::clBlue : s == "I" ? ui::clBlack : ui::clRed;
    };
    // A double click obeys the edit button's state, so it does nothing on a manifest whose
    // situation isn't G.
    DBGrid1->view()->onDblClick = [this] { if (B_Altera->enabled()) B_AlteraClick(); };

    B_Novo->onClick = [this] { Novo(); };
    B_Liberar->onClick = [this] { B_LiberarClick(); };
    B_Cancelar->onClick = [this] { B_CancelarClick(); };
    // The showing() test keeps a change of a check box from running the query before the window is
    // on screen; onShow loads the list then.
    for (ui::CheckBox* c : {cbGeradas, cbImpressos, cbCancelados}) c->onClick = [this] { if (showing()) Atualizar(); };
    // The format is set on the field after each open, so it is applied again whenever Atualizar
    // reopens the query.
    Q_ManifestoCarga.afterOpen = [](data::Dataset& d) { d.fieldByName("VALOR_TOTAL").setDisplayFormat(",0.00"); };
    Q_ManifestoCarga.afterInsert = [this](data::Dataset&) { Q_ManifestoCargaAfterInsert(); };
    Q_ManifestoCarga.beforePost = [this](data::Dataset&) { Q_ManifestoCargaBeforePost(); };
    Q_ManifestoCarga.afterScroll = [this](data::Dataset&) { Q_ManifestoCargaAfterScroll(); };
    onShow = [this] {
        TF_EntryGrid2::FormShow();
        Q_Empresa->close();
        Q_Empresa->open();
        Atualizar();
    };
    created();
}

// Starts a manifest for a given freight. The company is set before Atualizar, which reads it from
// the combo, and frete and NumeroFrete are set before Novo, because the after-insert handler reads
// them.
void TF_ManifestoCarga::IniciaManifestoFrete(double empresa, const Value& numeroFrete) {
    Q_Empresa->close();
    Q_ManifestoCarga.close();
    Q_Empresa->open();
    cbEmpresa->setKeyValue(Value(empresa));
    Atualizar();
    frete = 1;
    NumeroFrete = numeroFrete;
    Novo();
}

// Reloads the list from the current filters. An unticked box binds null, and null inside an SQL IN
// list matches no row: with Geradas and Cancelados ticked the test is IN ('G', NULL, 'C'), which
// leaves out I. With the three unticked the list is empty.
void TF_ManifestoCarga::Atualizar() {
    Q_ManifestoCarga.close();
    Q_ManifestoCarga.paramByName("Geradas").setValue(cbGeradas->checked() ? Value("G") : Value());
    Q_ManifestoCarga.paramByName("Impressos").setValue(cbImpressos->checked() ? Value("I") : Value());
    Q_ManifestoCarga.paramByName("Cancelados").setValue(cbCancelados->checked() ? Value("C") : Value());
    Q_ManifestoCarga.paramByName("CODIGO_EMPRESA").setValue(cbEmpresa->keyValue());
    Q_ManifestoCarga.open();
}

// The record window gets the list's own dataset, not a copy, so what it inserts or changes is the
// list's current record. The holder releases the window when the method ends.
void TF_ManifestoCarga::Novo() {
    ui::Released<TF_ManifestoCargaDetalhe> d(new TF_ManifestoCargaDetalhe(this));
    d->NovoRegistro(Q_ManifestoCarga);
}

void TF_ManifestoCarga::B_AlteraClick() {
    if (Q_ManifestoCarga.isEmpty()) return;
    ui::Released<TF_ManifestoCargaDetalhe> d(new TF_ManifestoCargaDetalhe(this));
    d->AlteraRegistro(Q_ManifestoCarga);
}

// Gives the new record its key at insert time, not at post, so the record window can already use
// it to open the items. The freight number filled in here isn't saved itself; LeFrete later turns
// it into ID_FRETE_CTRC.
void TF_ManifestoCarga::Q_ManifestoCargaAfterInsert() {
    Q_ManifestoCarga.fieldByName("ID_MANIFESTO_CARGA")
        .setValue(Value(U_KALDO::ProximoSequencial("KALDO_PEC.SQ_MANIFESTO_CARGA")));
    if (frete == 1) Q_ManifestoCarga.fieldByName("NUMERO_CTRC").setValue(NumeroFrete);
}

// Stamps new records only, so editing a manifest keeps its situation, company and issuing user.
// The company comes from the list's filter combo, which therefore decides where a new manifest
// belongs.
void TF_ManifestoCarga::Q_ManifestoCargaBeforePost() {
    if (Q_ManifestoCarga.state() != data::DatasetState::Insert || Q_ManifestoCarga.fieldByName("ID_MANIFESTO_CARGA").isNull())
        return;
    Q_ManifestoCarga.fieldByName("SITUACAO").setValue(Value("G"));
    Q_ManifestoCarga.fieldByName("CODIGO_EMPRESA").setValue(cbEmpresa->keyValue());
    Q_ManifestoCarga.fieldByName("USUARIO_EMISSAO").setValue(Value(U_KALDO::UsuarioAtual()));
}

void TF_ManifestoCarga::Q_ManifestoCargaAfterScroll() {
    std::string s = Q_ManifestoCarga.isEmpty() ? "" : Q_ManifestoCarga.fieldByName("SITUACAO").asString();
    for (ui::Button* b : {B_Altera, B_Exclui, B_Print}) b->setEnabled(s == "G");
    B_Liberar->setEnabled(!s.empty() && s != "G");
    B_Cancelar->setEnabled(!s.empty() && s != "C");
}

void TF_ManifestoCarga::B_CancelarClick() {
    if (Q_ManifestoCarga.isEmpty() ||
        ui::messageDlg("Deseja Realmente Cancelar o MANIFESTO ??", MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes)
        return;
    // Writes straight to the table, with the date and user taken from the database session, not
    // from this program. The cached row doesn't see the change until Atualizar reopens the query.
    U_KALDO::detail::executa({"UPDATE KALDO_PEC.MANIFESTO_CARGA SET SITUACAO = 'C', DATA_CANCELAMENTO = SYSDATE,",
                              "  USUARIO_CANCELAMENTO = USER WHERE ID_MANIFESTO_CARGA = :id"},
                             {{"id", Q_ManifestoCarga.fieldValue("ID_MANIFESTO_CARGA")}});
    // Before :: C++ looks up only namespaces, types and templates, so this names the namespace
    // frete although the class has a data member of the same name.
    frete::confirma();
    Atualizar();
}

// Puts a printed or cancelled manifest back to G. After the reload the row's new situation makes
// edit, delete and print available again.
void TF_ManifestoCarga::B_LiberarClick() {
    if (Q_ManifestoCarga.isEmpty() ||
        ui::messageDlg("Deseja Voltar o MANIFESTO para a Situação Gerada ??", MsgType::Confirmation, ui::Buttons_YesNo) !=
            ui::Result_Yes)
        return;
    U_KALDO::detail::executa({"UPDATE KALDO_PEC.MANIFESTO_CARGA SET SITUACAO = 'G' WHERE ID_MANIFESTO_CARGA = :id"},
                             {{"id", Q_ManifestoCarga.fieldValue("ID_MANIFESTO_CARGA")}});
    frete::confirma();
    Atualizar();
}

// ---------------------------------------------------------------- record window

TF_ManifestoCargaDetalhe::TF_ManifestoCargaDetalhe(TF_ManifestoCarga* lista) : TF_DetailGrid2(lista), Lista(lista) {
    setCaption("Manifesto Carga Detalhe");
    // The header controls bind to the list's data source, so typing here changes the list's
    // record; just the items have a dataset of their own.
    data::DataSource* ds = &Lista->DS_ManifestoCarga;
    auto* topo = create<ui::Panel>("pnlTopo", this);
    topo->setAlign(ui::Align::Top);
    create<ui::Label>("lblNumero", topo, "Número Manifesto");
    DBNumEdit1 = create<ui::DbEdit>("DBNumEdit1", topo);
    DBNumEdit1->setDataSource(ds);
    DBNumEdit1->setDataField("NUMERO_MANIFESTO");
    create<ui::Label>("lblEmissao", topo, "Data Emissão");
    DBDateEdit1 = create<ui::DbDateEdit>("DBDateEdit1", topo);
    DBDateEdit1->setDataSource(ds);
    DBDateEdit1->setDataField("DATA_EMISSAO");
    create<ui::Label>("lblObservacao", topo, "Observação");
    DBMemo1 = create<ui::DbMemo>("DBMemo1", topo);
    DBMemo1->setDataSource(ds);
    DBMemo1->setDataField("OBSERVACAO");
    // Matches the UPPER in the list's insert and update statements, so the text on screen is the
    // text that gets stored.
    DBMemo1->setCharCase(ui::CharCase::Upper);
    create<ui::Label>("lblFrete", topo, "Frete CTRC");
    DBNumEdit2 = create<ui::DbEdit>("DBNumEdit2", topo);
    DBNumEdit2->setDataSource(ds);
    DBNumEdit2->setDataField("NUMERO_CTRC");
    SpeedButton1 = create<ui::Button>("SpeedButton1", topo, "");
    SpeedButton1->setKind(ui::ButtonKind::Speed);
    SpeedButton1->glyph = ui::glyph::Localizar;
    SpeedButton2 = create<ui::Button>("SpeedButton2", topo, "");
    SpeedButton2->setKind(ui::ButtonKind::Speed);
    SpeedButton2->glyph = ui::glyph::Adicionar;
    DBGrid1 = create<ui::Grid>("DBGrid1", this);
    DBGrid1->setAlign(ui::Align::Client);
    DBGrid1->setDataSource(&DS_ManifestoCargaItem);
    DBGrid1->addColumn("NOTA_SAIDA", "Nota Fiscal");
    DBGrid1->addColumn("VALOR_NOTA", "Valor Total");
    DBGrid1->addColumn("CLIENTE", "Cliente");
    b_Exclui = create<ui::Button>("b_Exclui", ToolBar1, "&Exclui");
    b_Exclui->setHint("Exclui Registro");

    Q_Numero = create<data::Query>("Q_Numero");
    // Proposes the next number over the whole table, whatever the company. If the highest is 41 it
    // gives 42; NVL makes an empty table give 1.
    Q_Numero->sql = {"SELECT NVL(MAX(NUMERO_MANIFESTO), 0) + 1 NUMERO FROM KALDO_PEC.MANIFESTO_CARGA"};
    Q_ManifestoCargaItem.name = "Q_ManifestoCargaItem";
    Q_ManifestoCargaItem.sql = {"SELECT I.*, N.NOTA_SAIDA, C.RAZAO_SOCIAL CLIENTE FROM KALDO_PEC.ITEM_MANIFESTO_CARGA I",
                                "  JOIN KALDO_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_NOTA_SAIDA = I.SEQUENCIAL_NOTA_SAIDA",
                                "  LEFT JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE",
                                " WHERE I.ID_MANIFESTO_CARGA = :ID_MANIFESTO_CARGA ORDER BY N.NOTA_SAIDA"};
    Q_ManifestoCargaItem.setCachedUpdates(true);
    UPD_ManifestoCargaItem.name = "UPD_ManifestoCargaItem";
    // Deletion is the one statement the item dataset needs, because CarregaNotas inserts items
    // with its own SQL.
    UPD_ManifestoCargaItem.deleteSql = {
        "DELETE FROM KALDO_PEC.ITEM_MANIFESTO_CARGA WHERE ID_ITEM_MANIFESTO_CARGA = :OLD_ID_ITEM_MANIFESTO_CARGA"};
    Q_ManifestoCargaItem.setUpdateObject(&UPD_ManifestoCargaItem);
    DS_ManifestoCargaItem.setDataSet(&Q_ManifestoCargaItem);
    Q_PesquisaNotas = create<data::Query>("Q_PesquisaNotas");
    Q_PesquisaNotas->sql = {"SELECT NOTAS_MANIFESTO, ID_FRETE_CTRC FROM KALDO_PEC.FRETE_CTRC WHERE NUMERO_CTRC = :NUMERO"};
    // Gets no SQL here: AbrePesquisa builds the text each time, since its number of parameters
    // varies.
    Q_Pesquisa = create<data::Query>("Q_Pesquisa");

    SpeedButton1->onClick = [this] { SpeedButton1Click(); };
    SpeedButton2->onClick = [this] { CarregaNotas(); };
    b_Exclui->onClick = [this] { b_ExcluiClick(); };
    DBNumEdit2->onExit = [this] { DBNumEdit2Exit(); };
    DBNumEdit2->onKeyDown = [this](int& k, ui::ShiftState) {
        if (k == ui::key::F3) SpeedButton1Click();
    };
    // Lets the window see keys before the focused control does, so F8 loads the invoices from any
    // field, while F3 works in the freight box alone.
    setKeyPreview(true);
    onKeyDown = [this](int& k, ui::ShiftState) {
        if (k == ui::key::F8) CarregaNotas();
    };
    onShow = [this] { FormShow(); };
    // The list reloads after the base close handling, because Atualizar closes the dataset this
    // window is bound to. The reload also fills in the joined freight columns.
    onClose = [this](ui::CloseAction& a) {
        TF_DetailGridBase::FormClose(a);
        Lista->Atualizar();
    };
    created();
}

void TF_ManifestoCargaDetalhe::FormShow() {
    FirstTabField = DBNumEdit1;
    TF_DetailGridBase::FormShow();
    auto& m = Lista->Q_ManifestoCarga;
    // A manifest number is proposed for a new record only; an existing one keeps its number.
    if (m.state() == data::DatasetState::Insert) {
        Q_Numero->close();
        Q_Numero->open();
        m.fieldByName("NUMERO_MANIFESTO").setValue(Q_Numero->fieldValue("NUMERO"));
    }
    AbreItens();
    // Fills in today's date, without the time, where there is none, so an existing issue date is
    // kept.
    if (m.fieldByName("DATA_EMISSAO").isNull()) m.fieldByName("DATA_EMISSAO").setValue(Value(rtl::now().dateOnly()));
}

// Nothing links the item query to the manifest automatically: it must be reopened here whenever
// the manifest or its stored items change. A new manifest already has its key, so the query simply
// finds no items.
void TF_ManifestoCargaDetalhe::AbreItens() {
    Q_ManifestoCargaItem.close();
    Q_ManifestoCargaItem.paramByName("ID_MANIFESTO_CARGA").setValue(Lista->Q_ManifestoCarga.fieldValue("ID_MANIFESTO_CARGA"));
    Q_ManifestoCargaItem.open();
}

void TF_ManifestoCargaDetalhe::SpeedButton1Click() {
    TF_PesquisaGlobal2 pesquisa(this);
    Value v = pesquisa.Open(
        "SELECT F.ID_FRETE_CTRC \"Chave\", F.NUMERO_CTRC \"Número\", F.DATA_EMISSAO \"Data Emissão\","
        " ER.NOME \"Remetente\", ED.NOME \"Destinatário\", F.PESO_FRETE \"Peso Frete\", F.VALOR_TOTAL \"Valor Total\","
        " DECODE(F.QUEMPAGA, 0, 'Pago', 'A Pagar') \"Situção\""
        " FROM KALDO_PEC.FRETE_CTRC F"
        " LEFT JOIN KALDO_VEN.ENTIDADE ER ON ER.ID_ENTIDADE = F.ID_ENTIDADE_REMETENTE"
        " LEFT JOIN KALDO_VEN.ENTIDADE ED ON ED.ID_ENTIDADE = F.ID_ENTIDADE_DESTINATARIO"
        " ORDER BY F.DATA_EMISSAO DESC, F.NUMERO_CTRC DESC",
        2, 2, 3, pgWordSearch);
    // A null result means no freight was picked, and the record stays as it was.
    if (v.isNull()) return;
    auto& m = Lista->Q_ManifestoCarga;
    // Edit mode is entered from browse only, so an insert or edit already under way carries on.
    if (m.state() == data::DatasetState::Browse) m.edit();
    m.fieldByName("NUMERO_CTRC").setValue(v);
    // Setting the field from code doesn't move the focus, so the box's exit handler is called by
    // hand to look the freight up.
    DBNumEdit2Exit();
}

// Looks the freight up by its number, keeps its invoice list in notas for AbrePesquisa and stores
// its key in the manifest. An unknown number leaves notas empty and stores 0 as the key.
void TF_ManifestoCargaDetalhe::LeFrete() {
    auto& m = Lista->Q_ManifestoCarga;
    Q_PesquisaNotas->close();
    Q_PesquisaNotas->paramByName("NUMERO").setValue(m.fieldValue("NUMERO_CTRC"));
    Q_PesquisaNotas->open();
    notas = Q_PesquisaNotas->isEmpty() ? "" : Q_PesquisaNotas->fieldByName("NOTAS_MANIFESTO").asString();
    if (m.state() == data::DatasetState::Browse) m.edit();
    m.fieldByName("ID_FRETE_CTRC").setValue(Q_PesquisaNotas->isEmpty() ? Value(0) : Q_PesquisaNotas->fieldValue("ID_FRETE_CTRC"));
}

// The outgoing invoices whose numbers the list names; entries that are no number are passed over.
void TF_ManifestoCargaDetalhe::AbrePesquisa() {
    // Worked example: "101, 102A,,103" yields 101 and 103, the SQL gets IN (:N0, :N1), and the
    // values are bound by those names. A number listed twice still returns its invoice once, since
    // IN only tests membership.
    std::vector<Value> numeros;
    std::string resto = notas;
    while (!resto.empty()) {
        size_t v = resto.find(',');
        std::string n = rtl::trim(resto.substr(0, v));
        // The npos test ends the loop after the last entry: npos + 1 wraps to 0, so without it
        // substr would return the same text forever.
        resto = v == std::string::npos ? "" : resto.substr(v + 1);
        // Digits alone pass, so "-5" and "1.5" are skipped and the conversion never meets a sign
        // or separator.
        if (!n.empty() && n.find_first_not_of("0123456789") == std::string::npos) numeros.push_back(Value(rtl::strToFloat(n)));
    }
    std::string lista;
    for (size_t i = 0; i < numeros.size(); ++i) lista += (i ? ", :N" : ":N") + std::to_string(i);
    Q_Pesquisa->close();
    // With no usable number the list becomes IN (NULL), which is valid SQL and finds nothing,
    // where an empty IN () would be a syntax error.
    Q_Pesquisa->sql = {"SELECT N.SEQUENCIAL_NOTA_SAIDA, N.NOTA_SAIDA, N.VALOR_TOTAL, C.RAZAO_SOCIAL CLIENTE",
                       "  FROM KALDO_MAT.NOTA_SAIDA N LEFT JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE",
                       " WHERE N.NOTA_SAIDA IN (" + (lista.empty() ? std::string("NULL") : lista) + ") ORDER BY N.NOTA_SAIDA"};
    for (size_t i = 0; i < numeros.size(); ++i) Q_Pesquisa->paramByName("N" + std::to_string(i)).setValue(numeros[i]);
    Q_Pesquisa->open();
}

// The order matters: LeFrete fills notas, which AbrePesquisa then reads. This only prepares the
// search; items are added by CarregaNotas.
void TF_ManifestoCargaDetalhe::DBNumEdit2Exit() {
    LeFrete();
    AbrePesquisa();
}

void TF_ManifestoCargaDetalhe::CarregaNotas() {
    Grava();
    Altera();
    // The freight is read again because F8 can be pressed while its box still has the focus,
    // before the exit handler has run.
    LeFrete();
    // Stops on a blank list. A list with text but no usable number gets past this test, and the
    // loop below then finds no rows to insert.
    if (rtl::trim(notas).empty()) {
        ui::messageDlg("Nenhuma Nota Fiscal Encontrada para o Frete Informado!", MsgType::Information, ui::Buttons_OK);
        return;
    }
    AbrePesquisa();
    auto& m = Lista->Q_ManifestoCarga;
    // Items are added only while the manifest is in situation G; otherwise the method just reloads
    // the grid.
    if (m.fieldByName("SITUACAO").asString() == "G") {
        Value manifesto = m.fieldValue("ID_MANIFESTO_CARGA");
        for (Q_Pesquisa->first(); !Q_Pesquisa->eof(); Q_Pesquisa->next()) {
            // Invoices already on the manifest are not looked for: loading again adds them again.
            U_KALDO::detail::executa(
                {"INSERT INTO KALDO_PEC.ITEM_MANIFESTO_CARGA (ID_ITEM_MANIFESTO_CARGA, SEQUENCIAL_NOTA_SAIDA, VALOR_NOTA,",
                 "  ID_MANIFESTO_CARGA) VALUES (KALDO_PEC.SQ_ITEM_MANIFESTO_CARGA.NEXTVAL, :n, :v, :m)"},
                {{"n", Q_Pesquisa->fieldValue("SEQUENCIAL_NOTA_SAIDA")},
                 {"v", Q_Pesquisa->fieldValue("VALOR_TOTAL")},
                 {"m", manifesto}});
            frete::confirma();   // each item is written at once: those before a failure stay
        }
    }
    // The inserts went around the item dataset, so it is reopened to show them.
    AbreItens();
}

// Deletes the selected item after confirmation. The record leaves the cache first, applyUpdates
// sends the DELETE within the transaction, and a failure on the way undoes both sides before the
// error is passed on.
void TF_ManifestoCargaDetalhe::b_ExcluiClick() {
    if (Q_ManifestoCargaItem.isEmpty()) return;
    if (ui::messageDlg("Deseja excluir registro?", MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes) return;
    data::Database& db = Q_ManifestoCargaItem.database();
    db.startTransaction();
    try {
        Q_ManifestoCargaItem.deleteRecord();
        Q_ManifestoCargaItem.applyUpdates();
        db.commit();
    } catch (...) {
        // The rollback runs only if a transaction is still open, so that it can't raise a second
        // error in place of the first. cancelUpdates then brings the row back into the dataset.
        if (db.inTransaction()) db.rollback();
        Q_ManifestoCargaItem.cancelUpdates();
        throw;
    }
    // Clears the pending change from the cache once the database has committed; a failure never
    // gets here, because the handler rethrows.
    Q_ManifestoCargaItem.commitUpdates();
}
