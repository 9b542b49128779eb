/*
 * Builds and drives the detail form that ties a purchase invoice to one document it references:
 * another purchase invoice, an outgoing invoice, a producer note with its cattle receipt, a
 * producer note typed by hand, or a CT-e. Each kind has its own tab, but the tabs edit the same
 * dataset row, so fields such as NUMERO_DOCUMENTO, SERIE and CHAVE_ACESSO are shared between them.
 * The parent invoice is only read, for the document type, the keys and the search filters. A
 * search button or F3 puts the picked key in the bound field, and that field's exit handler then
 * fills the descriptive fields from the database. The enter handlers, the search clicks and the
 * member result pass state to the exit handlers, so the order of focus, search and exit matters.
 */
#include "purchases/U_Nota_entrada_Detalhe_Documento_Referenciados_Novo.h"

#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

// Points at the form built last. It becomes null when that form is destroyed, even if an earlier
// instance is still alive.
TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo* F_Nota_entrada_Detalhe_Documento_Referenciados_Novo = nullptr;

using data::Value;
using U_KALDO::detail::abre;

namespace {

// Creates an edit together with its label, which is named "lb_" plus the edit's name; the
// constructor relies on that name to find a label again. Passing a null data source leaves the
// edit unbound, so the caller can set properties before attaching the row.
ui::DbEdit* campo(ui::Component& dono, const char* nome, ui::Control* pai, const char* rotulo, data::DataSource* ds,
                  const char* field) {
    auto* l = dono.create<ui::Label>(std::string("lb_") + nome, pai, rotulo);
    auto* e = dono.create<ui::DbEdit>(nome, pai);
    l->focusControl = e;
    e->setDataSource(ds);
    e->setDataField(field);
    return e;
}

// The caller still has to assign onClick, and the edit and button pair must be added to the F3
// table in the constructor for the key to work.
ui::Button* lupa(ui::Component& dono, const char* nome, ui::Control* pai) {
    auto* b = dono.create<ui::Button>(nome, pai, "...");
    b->setKind(ui::ButtonKind::Speed);
    return b;
}

// Turns null into an empty string, so comparisons such as tipoDocumentos() == "NE" simply fail for
// a missing value.
std::string texto(const Value& v) { return v.isNull() ? std::string() : data::valueAsString(v); }

// The species of each fiscal model of a typed producer note.
const char* especieDoModelo(std::int64_t modelo) {
    // The cases must agree with the keys offered by Q_modeloDocumentoFiscal, which are internal
    // numbers: key 5 is the entry displayed as "55".
    switch (modelo) {
    case 5: return "NFe";
    case 6: return "NF";
    case 7: return "GTA";
    // Keys 1 and 4 of the list both end here, as does a number outside the list.
    default: return "NFP";
    }
}

// Load lists carried by the supplier's carrier entity, or with invoices to the supplier's
// client entity (or, without a supplier row for the client, to the client of that code).
const char* kRomaneioDoFornecedor =
    "(EXISTS (SELECT 1 FROM KALDO_VEN.TRANSPORTADORA T JOIN KALDO_MAT.FORNECEDOR F ON F.ID_ENTIDADE = T.ID_ENTIDADE"
    "          WHERE T.SEQUENCIAL_TRANSPORTADORA = R.SEQUENCIAL_TRANSPORTADORA AND F.CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR)"
    " OR EXISTS (SELECT 1 FROM KALDO_MAT.NOTA_SAIDA S JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = S.CODIGO_CLIENTE"
    "          LEFT JOIN KALDO_MAT.FORNECEDOR F ON F.ID_ENTIDADE = C.ID_ENTIDADE"
    "          WHERE S.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO"
    "            AND (F.CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR"
    "                 OR (F.CODIGO_FORNECEDOR IS NULL AND C.CODIGO_CLIENTE = :CODIGO_FORNECEDOR))))";

} // namespace

// Creates the controls tab by tab, binds them to referencias, and only then attaches the handlers,
// so binding cannot run them. The dataset behind referencias must exist by the time a handler
// runs, because linha() dereferences it. The nota dataset may be null; nota(c) then yields a null
// Value.
TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo(
    ui::Component* owner, data::DataSource* referencias, data::Dataset* nota)
    : TF_DetailGrid5(owner), referencias_(referencias), nota_(nota) {
    setCaption("Detalhes Documentos Relacionados");
    setName("F_Nota_entrada_Detalhe_Documento_Referenciados_Novo");
    F_Nota_entrada_Detalhe_Documento_Referenciados_Novo = this;
    data::DataSource* ds = referencias;

    pc_Notas = create<ui::PageControl>("pc_Notas", this);
    pc_Notas->setAlign(ui::Align::Client);
    ts_nota_entrada = create<ui::TabSheet>("ts_nota_entrada", pc_Notas, "Nota Entrada");
    ts_nota_saida = create<ui::TabSheet>("ts_nota_saida", pc_Notas, "Nota Saída");
    TabNFP = create<ui::TabSheet>("TabNFP", pc_Notas, "Recebimento de Gado");
    TabNP = create<ui::TabSheet>("TabNP", pc_Notas, "Nota Fiscal Produtor");
    TabCTe = create<ui::TabSheet>("TabCTe", pc_Notas, "CT-e");

    DBTextEmpresaEntrada = create<ui::Label>("DBTextEmpresaEntrada", ts_nota_entrada);
    edt_fornecedor_cliente_ne = campo(*this, "edt_fornecedor_cliente_ne", ts_nota_entrada, "Fornecedor/Cliente", ds,
                                      "CODIGO_FORNECEDOR");
    b_fornecedor_cliente_ne = lupa(*this, "b_fornecedor_cliente_ne", ts_nota_entrada);
    edt_numero_nota_ne = campo(*this, "edt_numero_nota_ne", ts_nota_entrada, "Nº Nota", ds, "NUMERO_DOCUMENTO");
    b_numero_nota_ne = lupa(*this, "b_numero_nota_ne", ts_nota_entrada);
    // These edits only display what the exit handlers write to the row. The name prefix keeps them
    // apart from the ns_ and ct_ edits, which show some of the same fields, such as SERIE.
    for (auto [f, r] : {std::pair{"CLIENTE_FORNECEDOR", "Razão Social"}, {"ESPECIE", "Espécie"}, {"SERIE", "Série"},
                        {"DATA_ENTRADA", "Data Entrada"}, {"CHAVE_ACESSO", "Chave de Acesso"}})
        campo(*this, (std::string("ne_") + f).c_str(), ts_nota_entrada, r, ds, f)->setReadOnly(true);
    DBEditValorRateio = campo(*this, "DBEditValorRateio", ts_nota_entrada, "Valor Rateio", ds, "VALOR_RATEIO");
    // campo returns only the edit, so the label is fetched by the name campo gave it. Renaming the
    // edit without changing this string would leave the pointer null, and FormShow uses it for
    // invoices of type NE.
    lblValorRateio = dynamic_cast<ui::Label*>(findComponent("lb_DBEditValorRateio"));

    DBTextEmpresaSaida = create<ui::Label>("DBTextEmpresaSaida", ts_nota_saida);
    edt_romaneio_ns = campo(*this, "edt_romaneio_ns", ts_nota_saida, "Romaneio", ds, "SEQUENCIAL_ROMANEIO");
    b_romaneio_ns = lupa(*this, "b_romaneio_ns", ts_nota_saida);
    edt_numero_nota_ns = campo(*this, "edt_numero_nota_ns", ts_nota_saida, "Nº Nota", ds, "NUMERO_DOCUMENTO");
    b_numero_nota_ns = lupa(*this, "b_numero_nota_ns", ts_nota_saida);
    // Not bound to a field: edt_numero_nota_nsExit writes the client's name here, and the exit
    // handlers on this tab blank it when the invoice no longer applies.
    txt_numero_documento_ns = create<ui::Label>("txt_numero_documento_ns", ts_nota_saida);
    for (auto [f, r] : {std::pair{"ESPECIE", "Espécie"}, {"SERIE", "Série"}, {"CHAVE_ACESSO", "Chave de Acesso"}})
        campo(*this, (std::string("ns_") + f).c_str(), ts_nota_saida, r, ds, f)->setReadOnly(true);

    DBTextEmpresaNFP = create<ui::Label>("DBTextEmpresaNFP", TabNFP);
    edtforn = campo(*this, "edtforn", TabNFP, "Fornecedor", ds, "CODIGO_FORNECEDOR");
    B_FORN = lupa(*this, "B_FORN", TabNFP);
    campo(*this, "rg_DESCRICAO_FORNECEDOR", TabNFP, "", ds, "DESCRICAO_FORNECEDOR")->setReadOnly(true);
    EDTnfp = campo(*this, "EDTnfp", TabNFP, "Nota", ds, "ID_NOTA_FISCAL_PRODUTOR");
    BT_NFP = lupa(*this, "BT_NFP", TabNFP);
    campo(*this, "rg_DESCRICAO_NOTA", TabNFP, "", ds, "DESCRICAO_NOTA")->setReadOnly(true);
    edtSerie = campo(*this, "edtSerie", TabNFP, "Série", ds, "SERIE");
    campo(*this, "rg_VALOR_TOTAL", TabNFP, "Valor", ds, "VALOR_TOTAL")->setReadOnly(true);
    edtRecebimento = campo(*this, "edtRecebimento", TabNFP, "Recebimento", ds, "ID_RECEBIMENTO_GADO");
    b_recebimento = lupa(*this, "b_recebimento", TabNFP);
    Editvalor = campo(*this, "Editvalor", TabNFP, "Valor Frete", ds, "VALOR_FRETE");

    Q_modeloDocumentoFiscal = create<data::Query>("Q_modeloDocumentoFiscal");
    // A fixed list selected from DUAL, so no table is behind it. The number is what gets stored in
    // NP_MODELO_DOCUMENTO_FISCAL and what especieDoModelo switches on. The query is opened by
    // FormShow, and only for invoices of type NP.
    Q_modeloDocumentoFiscal->sql = {
        "SELECT 1 MODELO_DOCUMENTO_FISCAL, '1B - Nota Fiscal Avulsa' DESCRICAO_DOCUMENTO_FISCAL FROM DUAL",
        "UNION ALL SELECT 4, '04 - Nota Fiscal de Produtor' FROM DUAL",
        "UNION ALL SELECT 5, '55 - Nota Fiscal Eletrônica' FROM DUAL",
        "UNION ALL SELECT 6, '01 - Nota Fiscal Modelo 1' FROM DUAL",
        "UNION ALL SELECT 7, 'GTA - Guia Trânsito Animal' FROM DUAL"};
    DS_modeloDocumentoFiscal = create<data::DataSource>("DS_modeloDocumentoFiscal");
    DS_modeloDocumentoFiscal->setDataSet(Q_modeloDocumentoFiscal);
    DBLookupComboBox1 = create<ui::DbLookupCombo>("DBLookupComboBox1", TabNP);
    // The combo stores keyField in the row and displays listField, so the user sees the
    // description while the row keeps the number.
    DBLookupComboBox1->listSource = DS_modeloDocumentoFiscal;
    DBLookupComboBox1->keyField = "MODELO_DOCUMENTO_FISCAL";
    DBLookupComboBox1->listField = "DESCRICAO_DOCUMENTO_FISCAL";
    DBLookupComboBox1->setDataSource(ds);
    DBLookupComboBox1->setDataField("NP_MODELO_DOCUMENTO_FISCAL");
    DBEdit10ChaveAcesso = campo(*this, "DBEdit10ChaveAcesso", TabNP, "Chave de Acesso", ds, "CHAVE_ACESSO");
    // length and case before the binding, which would otherwise edit the row
    DBEdit1 = campo(*this, "DBEdit1", TabNP, "Número", nullptr, "NUMERO_DOCUMENTO");
    DBEdit1->setMaxLength(9);
    // The field name is already in place, so attaching the source completes the binding.
    DBEdit1->setDataSource(ds);
    DBEdit8 = campo(*this, "DBEdit8", TabNP, "Série / Sub-Série", nullptr, "SERIE");
    DBEdit8->setCharCase(ui::CharCase::Upper);
    DBEdit8->setDataSource(ds);
    campo(*this, "np_ESPECIE", TabNP, "Espécie", ds, "ESPECIE")->setReadOnly(true);
    // The user works with CODIGO_ENTIDADE; DBEdit2Exit resolves it to NP_ID_ENTIDADE, the key that
    // the property lookups need.
    DBEdit2 = campo(*this, "DBEdit2", TabNP, "Pecuarista", ds, "CODIGO_ENTIDADE");
    SpeedButton3 = lupa(*this, "SpeedButton3", TabNP);
    SpeedButton3->setHint("Pesquisa Proprietários");
    campo(*this, "np_CLIENTE_FORNECEDOR", TabNP, "", ds, "CLIENTE_FORNECEDOR")->setReadOnly(true);
    DBEdit3 = campo(*this, "DBEdit3", TabNP, "Propriedade Rural", ds, "NP_ID_PROPRIEDADE_RURAL");
    SpeedButton12 = lupa(*this, "SpeedButton12", TabNP);
    SpeedButton12->setHint("Pesquisa Propriedades Rurais");
    campo(*this, "np_DESC_PROPRIEDADE_RURAL", TabNP, "", ds, "DESC_PROPRIEDADE_RURAL")->setReadOnly(true);
    AdrockDBDateTimeEdit2 = create<ui::DbDateEdit>("AdrockDBDateTimeEdit2", TabNP);
    AdrockDBDateTimeEdit2->setDataSource(ds);
    AdrockDBDateTimeEdit2->setDataField("DATA_EMISSAO");

    edtNumeroCTe = campo(*this, "edtNumeroCTe", TabCTe, "CT-e", ds, "ID_CTE");
    spbBuscaCTe = lupa(*this, "spbBuscaCTe", TabCTe);
    for (auto [f, r] : {std::pair{"ESPECIE", "Espécie"}, {"SERIE", "Série"}, {"DATA_EMISSAO", "Data Emissão"},
                        {"CHAVE_ACESSO", "Chave de Acesso"}})
        campo(*this, (std::string("ct_") + f).c_str(), TabCTe, r, ds, f)->setReadOnly(true);

    // Entering an edit remembers its text; leaving it acts on a change.
    edt_fornecedor_cliente_ne->onEnter = [this] {
        cgc_anterior = edt_fornecedor_cliente_ne->text();
        result = Value();
    };
    edt_fornecedor_cliente_ne->onExit = [this] { edt_fornecedor_cliente_neExit(); };
    edt_numero_nota_ne->onEnter = [this] {
        // A non-null result tells edt_numero_nota_neExit that a key has just been picked in the
        // search. It is dropped on entry so that a number typed now is not taken for the earlier
        // pick.
        result = Value();
        seq_anterior = edt_numero_nota_ne->text();
    };
    edt_numero_nota_ne->onExit = [this] { edt_numero_nota_neExit(); };
    edt_romaneio_ns->onEnter = [this] { rom_anterior = edt_romaneio_ns->text(); };
    edt_romaneio_ns->onExit = [this] { edt_romaneio_nsExit(); };
    edt_numero_nota_ns->onEnter = [this] { seq_anterior = edt_numero_nota_ns->text(); };
    edt_numero_nota_ns->onExit = [this] { edt_numero_nota_nsExit(); };
    // No old text is kept for this edit or the next two, so their handlers work from the row's
    // value on each exit, changed or not.
    edtforn->onExit = [this] { edtfornExit(); };
    EDTnfp->onExit = [this] { EDTnfpExit(); };
    edtRecebimento->onExit = [this] { edtRecebimentoExit(); };
    // The old code is read from the row as a number, because DBEdit2Exit compares numbers rather
    // than text.
    DBEdit2->onEnter = [this] { vPecuaristaOld = data::valueAsInteger(linha().fieldValue("CODIGO_ENTIDADE")); };
    DBEdit2->onExit = [this] { DBEdit2Exit(); };
    DBEdit3->onExit = [this] { DBEdit3Exit(); };
    DBLookupComboBox1->onCloseUp = [this] { DBLookupComboBox1CloseUp(); };
    // Runs on exit as well as on close-up, so a model chosen without dropping the list down still
    // updates the species and the access key. Running it twice gives the same row values.
    DBLookupComboBox1->onExit = [this] { DBLookupComboBox1CloseUp(); };
    edtNumeroCTe->onEnter = [this] { seq_anterior = edtNumeroCTe->text(); };
    edtNumeroCTe->onExit = [this] { edtNumeroCTeExit(); };

    b_fornecedor_cliente_ne->onClick = [this] { b_fornecedor_cliente_neClick(); };
    b_numero_nota_ne->onClick = [this] { b_numero_nota_neClick(); };
    b_romaneio_ns->onClick = [this] { b_romaneio_nsClick(); };
    b_numero_nota_ns->onClick = [this] { b_numero_nota_nsClick(); };
    B_FORN->onClick = [this] { B_FORNClick(); };
    BT_NFP->onClick = [this] { BT_NFPClick(); };
    b_recebimento->onClick = [this] { b_recebimentoClick(); };
    SpeedButton3->onClick = [this] { SpeedButton3Click(); };
    SpeedButton12->onClick = [this] { SpeedButton12Click(); };
    spbBuscaCTe->onClick = [this] { spbBuscaCTeClick(); };
    // F3 in a code edit presses its lookup button.
    const std::pair<ui::DbEdit*, ui::Button*> f3[] = {
        {edt_fornecedor_cliente_ne, b_fornecedor_cliente_ne}, {edt_numero_nota_ne, b_numero_nota_ne},
        {edt_romaneio_ns, b_romaneio_ns}, {edt_numero_nota_ns, b_numero_nota_ns}, {edtforn, B_FORN},
        {EDTnfp, BT_NFP}, {edtRecebimento, b_recebimento}, {DBEdit2, SpeedButton3}, {DBEdit3, SpeedButton12},
        {edtNumeroCTe, spbBuscaCTe}};
    // The init-capture copies the button pointer into the handler, which outlives this loop; C++17
    // also does not allow a structured binding to be captured by its plain name.
    for (auto [edit, botao] : f3)
        edit->onKeyDown = [botao = botao](int& key, ui::ShiftState) {
            if (key == ui::key::F3) botao->click();
        };
    // The tabs share row fields, so without this a number or series entered on one tab would show
    // up on the next.
    pc_Notas->onChange = [this] { limparCampos(); };
    B_Grava->setCaption("&Grava");
    B_Grava->onClick = [this] { B_GravaClick(); };
    B_Novo->onClick = [this] { B_NovoClick(); };
    onShow = [this] { FormShow(); };
    created();
}

TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::~TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo() {
    // The test leaves the pointer alone when a newer form has already taken it over.
    if (F_Nota_entrada_Detalhe_Documento_Referenciados_Novo == this)
        F_Nota_entrada_Detalhe_Documento_Referenciados_Novo = nullptr;
}

// Returns the dataset itself, not a copy of a row: a reference kept in a handler follows later
// edits, state changes and cursor moves.
data::Dataset& TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::linha() const { return *referencias_->dataSet(); }

Value TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::nota(const char* c) const {
    // Gives null when there is no dataset, when it is closed and when it has no rows, so callers
    // need no checks of their own. The document type then reads as an empty string and FormShow
    // takes none of its type branches.
    return nota_ && nota_->active() && !nota_->isEmpty() ? nota_->fieldValue(c) : Value();
}

std::string TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::tipoDocumentos() const {
    return texto(nota("TIPO_DOCUMENTOS_RELACIONADOS"));
}

// True only while the row is being inserted; a row in Edit or Browse state counts as existing.
bool TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::linhaNova() const {
    return linha().state() == data::DatasetState::Insert;
}

void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::mostraSo(ui::TabSheet* aba) {
    // Visibility is settled first, so the tab made active is one that is already showing.
    for (ui::TabSheet* t : {ts_nota_entrada, ts_nota_saida, TabNFP, TabNP, TabCTe}) t->setTabVisible(t == aba);
    pc_Notas->setActivePage(aba);
}

void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::habilita(ui::DbEdit* e, bool sim) {
    // The colour follows the enabled state, so a locked edit looks locked. Code that changes one
    // should go through here to keep the two in step.
    e->setEnabled(sim);
    e->setColor(sim ? ui::clWindow : ui::clMenu);
}

// ---------------------------------------------------------------- show, new, save, tabs

void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::FormShow() {
    // After the base class, the work goes in three passes: all tabs are hidden, the row's state
    // then selects tabs and locks or unlocks controls, and the invoice's document type comes last
    // and overrides the tab choice. With an unrecognised type the result of the second pass
    // stands.
    TF_DetailGrid5::FormShow();
    for (ui::TabSheet* t : {ts_nota_entrada, ts_nota_saida, TabNFP, TabNP, TabCTe}) t->setTabVisible(false);
    data::Dataset& r = linha();
    // A link column counts as unset when it is null or 0. The null test comes first, so the
    // conversion to a number only sees a real value.
    auto vazio = [&r](const char* c) { return r.fieldByName(c).isNull() || data::valueAsFloat(r.fieldValue(c)) == 0; };
    // For an existing row the one link column that is set tells its kind, provided the other two
    // are unset. For example, NOTA_SAIDA_RELACIONADA = 812 with a null NOTA_ENTRADA_RELACIONADA
    // and ID_NOTA_FISCAL_PRODUTOR = 0 opens the outgoing invoice tab. A row with no link set
    // reaches the producer note tab only if the invoice's type is NP.
    if (r.state() == data::DatasetState::Edit) {
        if (!vazio("ID_NOTA_FISCAL_PRODUTOR") && vazio("NOTA_SAIDA_RELACIONADA") && vazio("NOTA_ENTRADA_RELACIONADA")) {
            mostraSo(TabNFP);
            B_Grava->setEnabled(true);
            B_Novo->setEnabled(true);
        } else if (!vazio("NOTA_SAIDA_RELACIONADA") && vazio("ID_NOTA_FISCAL_PRODUTOR") && vazio("NOTA_ENTRADA_RELACIONADA")) {
            mostraSo(ts_nota_saida);
            // An existing link to an outgoing invoice is locked: save, new, both code edits and
            // their search buttons are all switched off.
            B_Grava->setEnabled(false);
            B_Novo->setEnabled(false);
            habilita(edt_romaneio_ns, false);
            habilita(edt_numero_nota_ns, false);
            b_romaneio_ns->setEnabled(false);
            b_numero_nota_ns->setEnabled(false);
        } else if (!vazio("NOTA_ENTRADA_RELACIONADA") && vazio("ID_NOTA_FISCAL_PRODUTOR") && vazio("NOTA_SAIDA_RELACIONADA")) {
            mostraSo(ts_nota_entrada);
            // Unlike the outgoing case, B_Grava and DBEditValorRateio are left as they were; only
            // the choice of the linked invoice is locked.
            B_Novo->setEnabled(false);
            habilita(edt_fornecedor_cliente_ne, false);
            habilita(edt_numero_nota_ne, false);
            b_fornecedor_cliente_ne->setEnabled(false);
            b_numero_nota_ne->setEnabled(false);
        } else if (tipoDocumentos() == "NP") {
            mostraSo(TabNP);
            B_Grava->setEnabled(true);
            B_Novo->setEnabled(true);
        }
    }
    // Besides offering tabs, this undoes the locks that an earlier show on an existing row may
    // have left on these controls.
    if (linhaNova()) {
        for (ui::TabSheet* t : {ts_nota_entrada, ts_nota_saida, TabNFP}) t->setTabVisible(true);
        B_Grava->setEnabled(true);
        B_Novo->setEnabled(true);
        for (ui::DbEdit* e : {edt_romaneio_ns, edt_numero_nota_ns, edt_fornecedor_cliente_ne, edt_numero_nota_ne,
                              DBEditValorRateio})
            habilita(e, true);
        for (ui::Button* b : {b_romaneio_ns, b_numero_nota_ns, b_fornecedor_cliente_ne, b_numero_nota_ne})
            b->setEnabled(true);
        // Must come before the type pass below, which writes ESPECIE for a new NP row; clearing
        // afterwards would lose that default.
        for (const char* c : {"ID_NOTA_FISCAL_PRODUTOR", "NUMERO_DOCUMENTO", "SEQUENCIAL_ROMANEIO", "CODIGO_FORNECEDOR",
                              "SERIE", "CHAVE_ACESSO", "ESPECIE"})
            r.fieldByName(c).clear();
    }
    const std::string tipo = tipoDocumentos();
    if (tipo == "NE") {
        mostraSo(ts_nota_entrada);
        // The apportioned amount is shown only when the parent invoice has RATEIO_MANUAL equal to
        // 1; null or another value hides both the edit and its label.
        const bool rateio = data::valueAsInteger(nota("RATEIO_MANUAL")) == 1;
        lblValorRateio->setVisible(rateio);
        DBEditValorRateio->setVisible(rateio);
    } else if (tipo == "NS") {
        mostraSo(ts_nota_saida);
    } else if (tipo == "RG") {
        mostraSo(TabNFP);
    } else if (tipo == "CT") {
        mostraSo(TabCTe);
    } else if (tipo == "NP") {
        mostraSo(TabNP);
        Q_modeloDocumentoFiscal->close();
        Q_modeloDocumentoFiscal->open();
        vPecuaristaOld = 0;
        if (linhaNova()) {
            // Defaults for a new typed note: the server's date without its time, and model 4 with
            // species NFP. These agree with especieDoModelo(4), and the access key starts locked
            // just as DBLookupComboBox1CloseUp would leave it.
            r.fieldByName("DATA_EMISSAO").setDateTime(U_KALDO::ServerDateTime().dateOnly());
            r.fieldByName("ESPECIE").setString("NFP");
            r.fieldByName("NP_MODELO_DOCUMENTO_FISCAL").setInteger(4);
            habilita(DBEdit10ChaveAcesso, false);
        } else {
            // On an existing row the species stands in for the model: only NFe, which belongs to
            // model 5, carries an access key that can be edited.
            habilita(DBEdit10ChaveAcesso, r.fieldByName("ESPECIE").asString() == "NFe");
            if (r.state() == data::DatasetState::Browse) r.edit();
        }
    }
    // The NP and CT tabs have no entry here, so the pointer stays null and focus is left where it
    // is.
    ui::DbEdit* primeiro = pc_Notas->activePage() == ts_nota_entrada ? edt_fornecedor_cliente_ne
                           : pc_Notas->activePage() == ts_nota_saida ? edt_romaneio_ns
                           : pc_Notas->activePage() == TabNFP        ? edtforn
                                                                     : nullptr;
    // A locked edit, as on an existing outgoing link, is passed over instead of being given focus.
    if (primeiro && primeiro->enabled() && primeiro->canFocus()) primeiro->setFocus();
    const std::string empresa = texto(nota("RAZAO_SOCIAL_EMPRESA"));
    for (ui::Label* l : {DBTextEmpresaEntrada, DBTextEmpresaSaida, DBTextEmpresaNFP}) l->setCaption(empresa);
}

// Empties what belongs to the chosen document when the user changes tabs. A row in Browse state is
// left untouched, so paging through the tabs of a stored row neither edits it nor loses data.
void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::limparCampos() {
    data::Dataset& r = linha();
    if (r.state() == data::DatasetState::Browse) return;
    for (const char* c : {"ID_NOTA_FISCAL_PRODUTOR", "NUMERO_DOCUMENTO", "SEQUENCIAL_ROMANEIO", "CODIGO_FORNECEDOR",
                          "SERIE", "CHAVE_ACESSO", "ESPECIE", "ID_RECEBIMENTO_GADO", "DESCRICAO_FORNECEDOR",
                          "DESCRICAO_NOTA", "VALOR_FRETE", "CLIENTE_FORNECEDOR", "DATA_ENTRADA", "ID_CTE"})
        if (data::Field* f = r.findField(c)) f->clear();
    // These keys live outside the row, so clearing fields does not reach them; left alone, they
    // would still name the document of the previous tab.
    nota_entrada_relacionada = Value();
    nota_saida_relacionada = Value();
}

void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::B_NovoClick() {
    ui::DbEdit* primeiro = pc_Notas->activePage() == ts_nota_entrada ? edt_fornecedor_cliente_ne
                           : pc_Notas->activePage() == ts_nota_saida ? edt_romaneio_ns
                           : pc_Notas->activePage() == TabNFP        ? edtforn
                                                                     : nullptr;
    // Focus moves before the base class acts, so an exit handler set off by the move still works
    // on the current row.
    if (primeiro && primeiro->enabled() && primeiro->canFocus()) primeiro->setFocus();
    TF_DetailGrid5::B_NovoClick();
}

void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::B_GravaClick() {
    // The key is read before the base class saves, because the dataset's state and position cannot
    // be relied on afterwards. The row's own key comes first, and the parent invoice's key is the
    // fallback when the row has none yet.
    Value sequencial = linha().fieldValue("SEQUENCIAL_NOTA_ENTRADA");
    if (sequencial.isNull()) sequencial = nota("SEQUENCIAL_NOTA_ENTRADA");
    TF_DetailGrid5::B_GravaClick();
    // Only outgoing references have rows to tidy. The delete takes this invoice's rows whose
    // NOTA_SAIDA_RELACIONADA is null or 0; a row linked to invoice 812 stays.
    if (tipoDocumentos() != "NS") return;
    // the placeholder rows of a load list expanded into one row per outgoing invoice
    U_KALDO::detail::executa({"/* PRG# 1753 */ DELETE FROM KALDO_MAT.NOTA_ENTRADA_DOCUMENTOS",
                              " WHERE SEQUENCIAL_NOTA_ENTRADA = :sequencial AND NVL(NOTA_SAIDA_RELACIONADA, 0) = 0"},
                             {{"sequencial", sequencial}});
    data::Database& db = data::Database::byName("Data_Base");
    // Inside an open transaction the delete is left for whoever opened it to commit or roll back.
    if (!db.inTransaction()) db.commit();
}

// ---------------------------------------------------------------- lookups

void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::b_pesquisaClick(
    ui::DbEdit* edit, const std::string& sql, ui::Component* sender, int resultField,
    std::vector<std::pair<std::string, Value>> valores) {
    // Shared path of most search buttons: open the search, keep the picked key in result, write it
    // to the edit's field and run that edit's exit handler by hand. resultField counts the
    // SELECT's columns from 1, so changing the column order of a query means changing the number
    // its caller passes.
    sql_busca = sql;
    TF_PesquisaGlobal2 pesquisa(this);
    pesquisa.Valores = std::move(valores);
    result = pesquisa.Open(sql, resultField, 1, 1, pgWordSearch);
    data::Field* f = edit->field();
    // An edit that is not bound to a field gets nothing written, though result already holds the
    // pick.
    if (!f) return;
    if (linha().state() == data::DatasetState::Browse) linha().edit();
    // A search that returns nothing empties the field, so the earlier code does not stay behind.
    // The exit handler is not called from here in that case.
    if (result.isNull()) {
        f->clear();
        return;
    }
    // For invoices this first puts the internal key in NUMERO_DOCUMENTO, and the exit handler
    // replaces it with the printed number. Picking the invoice with key 48210 and number 1532
    // writes 48210 here and 1532 a moment later.
    f->setValue(result);
    // The outgoing invoice handler has to know that a button started it, because it then reads the
    // value as a key and not as a number. The plain onExit handler passes no sender.
    if (edit == edt_numero_nota_ns) edt_numero_nota_nsExit(sender);
    else if (edit->onExit) edit->onExit();
}

void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::b_fornecedor_cliente_neClick() {
    if (edt_fornecedor_cliente_ne->canFocus()) edt_fornecedor_cliente_ne->setFocus();
    // Taken again here for the case where the edit already had focus and no enter event came. The
    // exit handler compares against this text to notice the pick.
    cgc_anterior = edt_fornecedor_cliente_ne->text();
    // Column 2, the CNPJ, is the result, not the code: on this tab CODIGO_FORNECEDOR holds the tax
    // number, and the exit handler searches by CGC. The list offers only clients and suppliers
    // that have a purchase invoice, and UNION drops identical rows.
    b_pesquisaClick(edt_fornecedor_cliente_ne,
                    "SELECT C.RAZAO_SOCIAL \"Razão Social\", C.CGC \"CNPJ\", C.CODIGO_CLIENTE \"Código\""
                    "  FROM KALDO_FIN.CLIENTE C WHERE EXISTS (SELECT 1 FROM KALDO_MAT.NOTA_ENTRADA N"
                    "   WHERE N.CODIGO_CLIENTE = C.CODIGO_CLIENTE)"
                    " UNION SELECT F.RAZAO_SOCIAL, F.CGC, F.CODIGO_FORNECEDOR FROM KALDO_MAT.FORNECEDOR F"
                    "  WHERE EXISTS (SELECT 1 FROM KALDO_MAT.NOTA_ENTRADA N WHERE N.CODIGO_FORNECEDOR = F.CODIGO_FORNECEDOR)",
                    b_fornecedor_cliente_ne, 2);
}

void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::edt_fornecedor_cliente_neExit() {
    cgc_atual = edt_fornecedor_cliente_ne->text();
    // Unchanged text stops here, so merely passing through the edit does not wipe the invoice
    // already chosen.
    if (cgc_atual == cgc_anterior) return;
    data::Dataset& r = linha();
    if (r.state() == data::DatasetState::Browse) r.edit();
    // The number, series and key belong to the former partner's invoice, so they go with it. A
    // blank tax number ends after this clearing.
    for (const char* c : {"CLIENTE_FORNECEDOR", "NUMERO_DOCUMENTO", "SERIE", "ESPECIE", "CHAVE_ACESSO", "DATA_ENTRADA"})
        r.fieldByName(c).clear();
    if (rtl::trim(cgc_atual).empty()) return;
    // The tax number may belong to a client or a supplier, so both tables are asked. When neither
    // knows it, the name simply stays cleared.
    auto q = abre({"/* PRG# 1753 */ SELECT RAZAO_SOCIAL FROM KALDO_FIN.CLIENTE WHERE CGC = :cgc",
                   " UNION SELECT RAZAO_SOCIAL FROM KALDO_MAT.FORNECEDOR WHERE CGC = :cgc"},
                  {{"cgc", Value(cgc_atual)}});
    if (!q->isEmpty()) r.fieldByName("CLIENTE_FORNECEDOR").setValue(q->fieldValue("RAZAO_SOCIAL"));
}

namespace {
// Purchase invoices of clients and of suppliers that the current invoice may reference.
std::string notasEntradaReferenciaveis(bool porNumero) {
    // Leaves out situations R and C, the current invoice itself and invoices it already
    // references. NVL to -1 is needed because a single null in a NOT IN list would keep the test
    // from ever being true and empty the result. A null :cgc switches the partner filter off.
    std::string filtro =
        " AND N.SITUACAO NOT IN ('R', 'C') AND N.SEQUENCIAL_NOTA_ENTRADA <> :sequencial_nota_entrada"
        " AND N.SEQUENCIAL_NOTA_ENTRADA NOT IN (SELECT NVL(D.NOTA_ENTRADA_RELACIONADA, -1)"
        "   FROM KALDO_MAT.NOTA_ENTRADA_DOCUMENTOS D WHERE D.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada)"
        " AND (:cgc IS NULL OR P.CGC = :cgc)";
    // The :nota_entrada parameter exists only in this form, so it is bound only by the caller that
    // passes true.
    if (porNumero) filtro += " AND N.NOTA_ENTRADA = :nota_entrada";
    // Builds one half of the UNION. The join works because the key column has the same name in
    // NOTA_ENTRADA and in the partner table.
    auto parte = [&](const char* tabela, const char* chave) {
        // "Sequencial" must stay the fifth column, as b_numero_nota_neClick asks the search for
        // column 5; edt_numero_nota_neExit reads it by its alias.
        return std::string("SELECT N.NOTA_ENTRADA \"Número Documento\", N.SERIE \"Série\", N.ESPECIE \"Espécie\", "
                           "P.RAZAO_SOCIAL \"Fornecedor/Cliente\", N.SEQUENCIAL_NOTA_ENTRADA \"Sequencial\", "
                           "N.DATA_ENTRADA \"Data\" FROM KALDO_MAT.NOTA_ENTRADA N JOIN ") +
               tabela + " P ON P." + chave + " = N." + chave + " WHERE 1 = 1" + filtro;
    };
    return parte("KALDO_FIN.CLIENTE", "CODIGO_CLIENTE") + " UNION " + parte("KALDO_MAT.FORNECEDOR", "CODIGO_FORNECEDOR");
}
} // namespace

void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::b_numero_nota_neClick() {
    std::string cgc = rtl::trim(edt_fornecedor_cliente_ne->text());
    // Focus has to move before the search: the enter handler clears result, so moving it
    // afterwards would throw away the picked key.
    if (edt_numero_nota_ne->canFocus()) edt_numero_nota_ne->setFocus();
    seq_anterior = edt_numero_nota_ne->text();
    // A blank tax number is passed as null, which lists the invoices of all partners.
    b_pesquisaClick(edt_numero_nota_ne, notasEntradaReferenciaveis(false), b_numero_nota_ne, 5,
                    {{"sequencial_nota_entrada", nota("SEQUENCIAL_NOTA_ENTRADA")},
                     {"cgc", cgc.empty() ? Value() : Value(cgc)}});
}

void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::edt_numero_nota_neExit() {
    seq_atual = edt_numero_nota_ne->text();
    data::Dataset& r = linha();
    std::string cgc = rtl::trim(edt_fornecedor_cliente_ne->text());
    // Reached with a typed number, since a pick already fills result. The same number can occur
    // with several partners, so it is resolved only when the tax number is known too. If more than
    // one invoice still matches, for example with different series, the first row returned is
    // taken.
    if (result.isNull() && !rtl::trim(seq_atual).empty() && !cgc.empty()) {
        auto q = abre({"/* PRG# 1753 */ " + notasEntradaReferenciaveis(true)},
                      {{"sequencial_nota_entrada", nota("SEQUENCIAL_NOTA_ENTRADA")},
                       {"cgc", Value(cgc)},
                       {"nota_entrada", Value(seq_atual)}});
        if (!q->isEmpty()) result = q->fieldValue("Sequencial");
    }
    // With the same text and no key there is nothing new. After a pick, the handler goes on even
    // if the text has not changed.
    if (seq_atual == seq_anterior && result.isNull()) return;
    nota_entrada_relacionada = result;
    if (r.state() == data::DatasetState::Browse) r.edit();
    // The number could not be tied to an invoice: the descriptive fields are cleared, but what the
    // user typed stays.
    if (result.isNull()) {
        for (const char* c : {"SERIE", "ESPECIE", "CHAVE_ACESSO", "DATA_ENTRADA"}) r.fieldByName(c).clear();
        return;
    }
    // The first half reads the partner as a client, and only when the invoice has no supplier; the
    // second reads it as a supplier. An invoice carrying both codes therefore yields one row, the
    // supplier's. The left joins keep invoices without an electronic record, whose access key
    // comes back null.
    auto q = abre({"/* PRG# 1753 */ SELECT P.CGC, P.RAZAO_SOCIAL, N.NOTA_ENTRADA, N.SERIE, N.ESPECIE,",
                   "       NF.CHAVE_ACESSO, N.DATA_ENTRADA",
                   "  FROM KALDO_MAT.NOTA_ENTRADA N JOIN KALDO_FIN.CLIENTE P ON P.CODIGO_CLIENTE = N.CODIGO_CLIENTE",
                   "  LEFT JOIN KALDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL",
                   " WHERE N.SEQUENCIAL_NOTA_ENTRADA = :s AND N.CODIGO_FORNECEDOR IS NULL",
                   "UNION SELECT P.CGC, P.RAZAO_SOCIAL, N.NOTA_ENTRADA, N.SERIE, N.ESPECIE,",
                   "       NF.CHAVE_ACESSO, N.DATA_ENTRADA",
                   "  FROM KALDO_MAT.NOTA_ENTRADA N JOIN KALDO_MAT.FORNECEDOR P ON P.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR",
                   "  LEFT JOIN KALDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL",
                   " WHERE N.SEQUENCIAL_NOTA_ENTRADA = :s"},
                  {{"s", result}});
    if (q->isEmpty()) return;
    // The tax number goes into CODIGO_FORNECEDOR, matching what the partner edit on this tab
    // expects.
    r.fieldByName("CODIGO_FORNECEDOR").setValue(q->fieldValue("CGC"));
    r.fieldByName("CLIENTE_FORNECEDOR").setValue(q->fieldValue("RAZAO_SOCIAL"));
    r.fieldByName("NUMERO_DOCUMENTO").setValue(q->fieldValue("NOTA_ENTRADA"));
    for (const char* c : {"SERIE", "ESPECIE", "CHAVE_ACESSO", "DATA_ENTRADA"}) r.fieldByName(c).setValue(q->fieldValue(c));
    // Filling CODIGO_FORNECEDOR may have changed the partner edit's text. The snapshot follows it,
    // so that this is not mistaken for a change by the user, which would clear the invoice just
    // loaded.
    cgc_anterior = edt_fornecedor_cliente_ne->text();
}

void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::b_romaneio_nsClick() {
    if (edt_romaneio_ns->canFocus()) edt_romaneio_ns->setFocus();
    rom_anterior = edt_romaneio_ns->text();
    // ORDER BY 2 refers to the truncated date, so the newest load lists come first. The supplier
    // filter takes its code from the parent invoice, not from the row.
    b_pesquisaClick(edt_romaneio_ns,
                    std::string("SELECT R.SEQUENCIAL_ROMANEIO \"Romaneio\", TRUNC(R.DATA) \"Data\", "
                                "R.PLACA_VEICULO || ' / ' || R.UF_PLACA \"Placa / U.F.\" FROM KALDO_VEN.ROMANEIO R WHERE ") +
                        kRomaneioDoFornecedor + " ORDER BY 2 DESC",
                    b_romaneio_ns, 1, {{"CODIGO_FORNECEDOR", nota("CODIGO_FORNECEDOR")}});
}

void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::edt_romaneio_nsExit() {
    rom_atual = edt_romaneio_ns->text();
    data::Dataset& r = linha();
    // A non-blank load list is checked on each exit, changed or not, with the same condition as
    // the search, so a typed number passes only if the search would have offered it.
    if (!rtl::trim(rom_atual).empty()) {
        auto q = abre({std::string("/* PRG# 1753 */ SELECT 1 FROM KALDO_VEN.ROMANEIO R"
                                   " WHERE R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO AND ") +
                       kRomaneioDoFornecedor},
                      {{"CODIGO_FORNECEDOR", nota("CODIGO_FORNECEDOR")}, {"SEQUENCIAL_ROMANEIO", Value(rom_atual)}});
        if (q->isEmpty()) {
            ui::messageDlg("O Romaneio informado não foi transportado pela transportadora informada na nota \r\nou não "
                           "possue nenhum nota saída para o fornecedor informado na nota! Por Favor verifique!",
                           ui::MsgType::Error, ui::Buttons_OK);
            if (r.state() == data::DatasetState::Browse) r.edit();
            r.fieldByName("SEQUENCIAL_ROMANEIO").clear();
            if (edt_romaneio_ns->canFocus()) edt_romaneio_ns->setFocus();
            // Leaves the handler at once, so the comparison below is not reached; when the search
            // button started this, the exception passes through b_pesquisaClick as well.
            throw rtl::Abort();
        }
    }
    // The invoice fields were chosen from the former load list, so a different one empties them.
    // Clearing the load list counts as a change too.
    if (rom_atual != rom_anterior) {
        if (r.state() == data::DatasetState::Browse) r.edit();
        for (const char* c : {"NUMERO_DOCUMENTO", "SERIE", "ESPECIE"}) r.fieldByName(c).clear();
        txt_numero_documento_ns->setCaption("");
    }
}

namespace {
// condicao is appended after an AND, and callers may add further ANDs, so it must be a single term
// or stand in parentheses. The left join keeps invoices without a load list, though a condition on
// R then excludes them. "Sequencial" must stay the sixth column, which b_numero_nota_nsClick asks
// for.
std::string notasSaida(const std::string& condicao) {
    return "SELECT S.NOTA_SAIDA \"Número Documento\", C.RAZAO_SOCIAL \"Cliente\", S.SEQUENCIAL_ROMANEIO \"Romaneio\","
           " S.SERIE \"Série\", S.ESPECIE \"Espécie\", S.SEQUENCIAL_NOTA_SAIDA \"Sequencial\""
           "  FROM KALDO_MAT.NOTA_SAIDA S JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = S.CODIGO_CLIENTE"
           "  LEFT JOIN KALDO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = S.SEQUENCIAL_ROMANEIO"
           " WHERE S.SITUACAO NOT IN ('R', 'C')"
           "   AND S.SEQUENCIAL_NOTA_SAIDA NOT IN (SELECT NVL(D.NOTA_SAIDA_RELACIONADA, -1)"
           "     FROM KALDO_MAT.NOTA_ENTRADA_DOCUMENTOS D WHERE D.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada)"
           "   AND " + condicao;
}
// Includes load lists grouped under the given one. If list 301 has 300 as its master, asking for
// 300 finds the invoices of both, while asking for 301 finds only its own.
const char* kDoRomaneio = "(R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO OR R.SEQUENCIAL_ROMANEIO_MESTRE = :SEQUENCIAL_ROMANEIO)";
// The invoice's load list was carried by the supplier's carrier entity.
const char* kTransportadaPeloFornecedor =
    "EXISTS (SELECT 1 FROM KALDO_VEN.TRANSPORTADORA T JOIN KALDO_MAT.FORNECEDOR F ON F.ID_ENTIDADE = T.ID_ENTIDADE"
    "         WHERE T.SEQUENCIAL_TRANSPORTADORA = R.SEQUENCIAL_TRANSPORTADORA AND F.CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR)";
// The invoice's client is the supplier's entity (or, without a supplier row, the client of that code).
const char* kClienteDoFornecedor =
    "(EXISTS (SELECT 1 FROM KALDO_MAT.FORNECEDOR F WHERE F.ID_ENTIDADE = C.ID_ENTIDADE"
    "          AND F.CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR)"
    " OR (NOT EXISTS (SELECT 1 FROM KALDO_MAT.FORNECEDOR F WHERE F.ID_ENTIDADE = C.ID_ENTIDADE)"
    "     AND C.CODIGO_CLIENTE = :CODIGO_FORNECEDOR))";
// The lookup's two sources, one after the other.
std::string notasSaidaDoFornecedor() {
    // Do not append a condition to this text: after a UNION ALL it would apply to the second half
    // only. notaSaidaDoFornecedor exists for that purpose.
    return notasSaida(kTransportadaPeloFornecedor) + " UNION ALL " + notasSaida(kClienteDoFornecedor);
}
// One invoice, carried by the supplier or to it.
std::string notaSaidaDoFornecedor() {
    // The outer parentheses keep the OR together, so an AND added afterwards restricts both
    // alternatives.
    return notasSaida(std::string("(") + kTransportadaPeloFornecedor + " OR " + kClienteDoFornecedor + ")");
}
} // namespace

void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::b_numero_nota_nsClick() {
    // The row's load list is preferred; text that is in the edit but has not reached the row is
    // used next. With neither, the search falls back to invoices carried by the supplier or issued
    // to it.
    Value romaneio = linha().fieldValue("SEQUENCIAL_ROMANEIO");
    const bool semRomaneio = romaneio.isNull() && rtl::trim(edt_romaneio_ns->text()).empty();
    if (romaneio.isNull() && !semRomaneio) romaneio = Value(rtl::trim(edt_romaneio_ns->text()));
    if (edt_numero_nota_ns->canFocus()) edt_numero_nota_ns->setFocus();
    b_pesquisaClick(edt_numero_nota_ns, semRomaneio ? notasSaidaDoFornecedor() : notasSaida(kDoRomaneio),
                    b_numero_nota_ns, 6,
                    {{"sequencial_nota_entrada", nota("SEQUENCIAL_NOTA_ENTRADA")},
                     {"CODIGO_FORNECEDOR", nota("CODIGO_FORNECEDOR")},
                     {"SEQUENCIAL_ROMANEIO", romaneio}});
}

// Serves two callers that differ in what result holds. From the search button it is the internal
// key, compared with SEQUENCIAL_NOTA_SAIDA; from a plain exit it is the typed number, compared
// with NOTA_SAIDA. Picking the invoice with key 9001 and number 455 therefore searches for 9001
// and leaves 455 in the edit.
void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::edt_numero_nota_nsExit(ui::Component* sender) {
    seq_atual = edt_numero_nota_ns->text();
    const bool botao = sender == b_numero_nota_ns;
    // A pick is processed even when the text looks unchanged, because the field then holds a key
    // that must be replaced by the number.
    if (seq_atual == seq_anterior && !botao) return;
    data::Dataset& r = linha();
    if (!botao) result = r.fieldValue("NUMERO_DOCUMENTO");
    if (r.state() == data::DatasetState::Browse) r.edit();
    if (result.isNull()) {
        for (const char* c : {"SERIE", "ESPECIE"}) r.fieldByName(c).clear();
        txt_numero_documento_ns->setCaption("");
        return;
    }
    Value romaneio = r.fieldValue("SEQUENCIAL_ROMANEIO");
    if (romaneio.isNull() && !rtl::trim(edt_romaneio_ns->text()).empty()) romaneio = Value(rtl::trim(edt_romaneio_ns->text()));
    // Both forms accept the extra AND because their conditions are in parentheses.
    std::string sql = (romaneio.isNull() ? notaSaidaDoFornecedor() : notasSaida(kDoRomaneio)) +
                      (botao ? " AND S.SEQUENCIAL_NOTA_SAIDA = :valor" : " AND S.NOTA_SAIDA = :valor");
    data::Query q;
    // The invoice query is wrapped so the access key can be added without touching its columns. S2
    // goes back to the same invoice to reach ID_NOTA_FISCAL, and the left joins keep invoices that
    // have no access key. The quoted aliases are case-sensitive.
    q.sql = {"/* PRG# 1753 */ SELECT X.*, NF.CHAVE_ACESSO FROM (" + sql + ") X",
             "  LEFT JOIN KALDO_MAT.NOTA_SAIDA S2 ON S2.SEQUENCIAL_NOTA_SAIDA = X.\"Sequencial\"",
             "  LEFT JOIN KALDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = S2.ID_NOTA_FISCAL"};
    q.paramByName("sequencial_nota_entrada").setValue(nota("SEQUENCIAL_NOTA_ENTRADA"));
    q.paramByName("CODIGO_FORNECEDOR").setValue(nota("CODIGO_FORNECEDOR"));
    q.paramByName("valor").setValue(result);
    // The parameter appears only in the load-list form of the query, so it is set under the same
    // test that chose that form.
    if (!romaneio.isNull()) q.paramByName("SEQUENCIAL_ROMANEIO").setValue(romaneio);
    q.open();
    if (q.isEmpty()) return;
    nota_saida_relacionada = q.fieldValue("Sequencial");
    // Takes the invoice's own load list, which may differ from the one entered: a search under
    // master 300 can put 301 here.
    r.fieldByName("SEQUENCIAL_ROMANEIO").setValue(q.fieldValue("Romaneio"));
    r.fieldByName("NUMERO_DOCUMENTO").setValue(q.fieldValue("Número Documento"));
    r.fieldByName("SERIE").setValue(q.fieldValue("Série"));
    r.fieldByName("ESPECIE").setValue(q.fieldValue("Espécie"));
    r.fieldByName("CHAVE_ACESSO").setValue(q.fieldValue("CHAVE_ACESSO"));
    txt_numero_documento_ns->setCaption(texto(q.fieldValue("Cliente")));
    // The edit now shows the number instead of the key. Remembering that number keeps the next
    // plain exit from searching for it again.
    seq_anterior = texto(q.fieldValue("Número Documento"));
}

void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::B_FORNClick() {
    if (edtforn->canFocus()) edtforn->setFocus();
    b_pesquisaClick(edtforn,
                    "SELECT 0 \"Código\", '<Todos>' \"Razão Social\", NULL \"Fantasia\" FROM DUAL UNION ALL "
                    "SELECT CODIGO_FORNECEDOR, RAZAO_SOCIAL, NOME_FANTASIA FROM KALDO_MAT.FORNECEDOR ORDER BY 1",
                    B_FORN, 1);
}

void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::edtfornExit() {
    data::Dataset& r = linha();
    if (r.state() == data::DatasetState::Browse) r.edit();
    std::string codigo = texto(r.fieldValue("CODIGO_FORNECEDOR"));
    if (!codigo.empty() && codigo != "0") {
        r.fieldByName("DESCRICAO_FORNECEDOR")
            .setValue(U_KALDO::RetornaCampo("KALDO_MAT.FORNECEDOR", "RAZAO_SOCIAL", "CODIGO_FORNECEDOR", "", Value(codigo)));
    } else {
        r.fieldByName("CODIGO_FORNECEDOR").setString("0");
        r.fieldByName("DESCRICAO_FORNECEDOR").setString("<Todos>");
    }
}

void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::BT_NFPClick() {
    if (EDTnfp->canFocus()) EDTnfp->setFocus();
    Value fornecedor = Value(data::valueAsInteger(linha().fieldValue("CODIGO_FORNECEDOR")));
    std::string recebimento = rtl::trim(edtRecebimento->text());
    // The note and the receipt meet through their purchase order, and only orders with TIPO_FRETE
    // 'C' count. Supplier 0 or a blank receipt turns its own filter off. The supplier code is
    // translated to ID_ENTIDADE, the column notes carry, and notes already referenced by this
    // invoice are left out.
    b_pesquisaClick(
        EDTnfp,
        "SELECT P.ID_NOTA_FISCAL_PRODUTOR \"Código\", P.NUMERO \"Número\", TRUNC(P.DATA_EMISSAO) \"Data\", "
        "P.ESPECIE \"Espécie\" FROM KALDO_PEC.NOTA_FISCAL_PRODUTOR P"
        "  JOIN KALDO_PEC.ORDEM_COMPRA_GADO O ON O.ID_ORDEM_COMPRA_GADO = P.ID_ORDEM_COMPRA_GADO AND O.TIPO_FRETE = 'C'"
        " WHERE EXISTS (SELECT 1 FROM KALDO_PEC.RECEBIMENTO_GADO R WHERE R.ID_ORDEM_COMPRA_GADO = O.ID_ORDEM_COMPRA_GADO"
        "               AND (:recebimento IS NULL OR R.ID_RECEBIMENTO_GADO = :recebimento))"
        "   AND (:fornecedor = 0 OR P.ID_ENTIDADE = (SELECT F.ID_ENTIDADE FROM KALDO_MAT.FORNECEDOR F"
        "                                            WHERE F.CODIGO_FORNECEDOR = :fornecedor))"
        "   AND P.ID_NOTA_FISCAL_PRODUTOR NOT IN (SELECT NVL(D.ID_NOTA_FISCAL_PRODUTOR, -1)"
        "     FROM KALDO_MAT.NOTA_ENTRADA_DOCUMENTOS D WHERE D.SEQUENCIAL_NOTA_ENTRADA = :sequencial)"
        " ORDER BY 3 DESC",
        BT_NFP, 1,
        {{"fornecedor", fornecedor},
         {"recebimento", recebimento.empty() ? Value() : Value(recebimento)},
         {"sequencial", nota("SEQUENCIAL_NOTA_ENTRADA")}});
}

void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::EDTnfpExit() {
    data::Dataset& r = linha();
    Value id = r.fieldValue("ID_NOTA_FISCAL_PRODUTOR");
    if (id.isNull()) return;
    // The left join lets a note load even when its order has no receipt; the freight is then 0 and
    // the receipt null. An order with several receipts returns several rows, of which the first is
    // used.
    auto q = abre({"/* PRG# 1753 */ SELECT P.ID_NOTA_FISCAL_PRODUTOR, P.NUMERO, TO_CHAR(TRUNC(P.DATA_EMISSAO), 'DD/MM/YYYY') DATA,",
                   "       P.SERIE, NVL(P.VALOR_TOTAL, 0) VALOR_TOTAL, NVL(R.VALOR_FRETE, 0) VALOR_FRETE, R.ID_RECEBIMENTO_GADO",
                   "  FROM KALDO_PEC.NOTA_FISCAL_PRODUTOR P",
                   "  LEFT JOIN KALDO_PEC.RECEBIMENTO_GADO R ON R.ID_ORDEM_COMPRA_GADO = P.ID_ORDEM_COMPRA_GADO",
                   " WHERE P.ID_NOTA_FISCAL_PRODUTOR = :id"},
                  {{"id", id}});
    if (q->isEmpty()) return;
    if (r.state() == data::DatasetState::Browse) r.edit();
    r.fieldByName("DESCRICAO_NOTA").setString(texto(q->fieldValue("NUMERO")) + " - " + texto(q->fieldValue("DATA")));
    r.fieldByName("SERIE").setValue(q->fieldValue("SERIE"));
    // The series, and the freight below, now come from the database, so both edits are locked
    // against typing.
    habilita(edtSerie, false);
    r.fieldByName("VALOR_TOTAL").setValue(q->fieldValue("VALOR_TOTAL"));
    r.fieldByName("VALOR_FRETE").setValue(q->fieldValue("VALOR_FRETE"));
    habilita(Editvalor, false);
    // A receipt already entered is kept; only a blank one is filled from the note's order.
    if (rtl::trim(edtRecebimento->text()).empty()) r.fieldByName("ID_RECEBIMENTO_GADO").setValue(q->fieldValue("ID_RECEBIMENTO_GADO"));
    b_recebimento->setEnabled(false);
}

void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::b_recebimentoClick() {
    if (edtRecebimento->canFocus()) edtRecebimento->setFocus();
    std::string nfp = rtl::trim(EDTnfp->text());
    // Mirrors the note search: with a note entered, only receipts of that note's order are listed,
    // and with none, receipts of any order that has a note and TIPO_FRETE 'C'.
    b_pesquisaClick(edtRecebimento,
                    "SELECT R.ID_RECEBIMENTO_GADO \"Código\", R.DATA_EMISSAO \"Data Emissão\", R.VALOR \"Valor\""
                    "  FROM KALDO_PEC.RECEBIMENTO_GADO R JOIN KALDO_PEC.ORDEM_COMPRA_GADO O"
                    "    ON O.ID_ORDEM_COMPRA_GADO = R.ID_ORDEM_COMPRA_GADO AND O.TIPO_FRETE = 'C'"
                    " WHERE EXISTS (SELECT 1 FROM KALDO_PEC.NOTA_FISCAL_PRODUTOR P"
                    "   WHERE P.ID_ORDEM_COMPRA_GADO = O.ID_ORDEM_COMPRA_GADO"
                    "     AND (:nfp IS NULL OR P.ID_NOTA_FISCAL_PRODUTOR = :nfp))"
                    " ORDER BY 1 DESC",
                    b_recebimento, 1, {{"nfp", nfp.empty() ? Value() : Value(nfp)}});
}

void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::edtRecebimentoExit() {
    data::Dataset& r = linha();
    Value id = r.fieldValue("ID_RECEBIMENTO_GADO");
    if (id.isNull()) return;
    // The freight is read for the chosen receipt itself and replaces whatever the note had brought
    // in.
    Value frete = U_KALDO::detail::valor(
        {"/* PRG# 1753 */ SELECT VALOR_FRETE FROM KALDO_PEC.RECEBIMENTO_GADO WHERE ID_RECEBIMENTO_GADO = :id"}, {{"id", id}});
    if (r.state() == data::DatasetState::Browse) r.edit();
    r.fieldByName("VALOR_FRETE").setValue(frete);
}

// ---------------------------------------------------------------- producer note typed by hand

namespace {
// Used both as the search list and as the check for typed codes, so the two accept the same
// entities. ID_ENTIDADE has no alias because DBEdit2Exit joins on that name.
const char* kPecuaristas =
    "SELECT E.CODIGO_ENTIDADE \"Entidade\", E.NOME \"Nome\", E.CPF_CNPJ \"CPF/CNPJ\", E.ID_ENTIDADE"
    "  FROM KALDO_VEN.ENTIDADE E"
    " WHERE EXISTS (SELECT 1 FROM KALDO_VEN.RELACIONAMENTO_ENTIDADE RE"
    "   JOIN KALDO_VEN.TIPO_ENTIDADE T ON T.ID_TIPO_ENTIDADE = RE.ID_TIPO_ENTIDADE"
    "  WHERE RE.ID_ENTIDADE = E.ID_ENTIDADE AND T.CODIGO_TIPO_ENTIDADE = 5)";
}

void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::SpeedButton3Click() {
    if (DBEdit2->canFocus()) DBEdit2->setFocus();
    // Remembered before the pick, so that DBEdit2Exit can tell whether the code changed.
    vPecuaristaOld = data::valueAsInteger(linha().fieldValue("CODIGO_ENTIDADE"));
    TF_PesquisaGlobal2 pesquisa(this);
    Value v = pesquisa.Open(kPecuaristas, 1, 2, 3, pgWordSearch);
    // Unlike b_pesquisaClick, a search that returns nothing leaves the current code as it is.
    if (v.isNull()) return;
    if (linha().state() == data::DatasetState::Browse) linha().edit();
    linha().fieldByName("CODIGO_ENTIDADE").setValue(v);
    DBEdit2Exit();
}

void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::DBEdit2Exit() {
    data::Dataset& r = linha();
    std::int64_t codigo = data::valueAsInteger(r.fieldValue("CODIGO_ENTIDADE"));
    if (r.state() == data::DatasetState::Browse) r.edit();
    // No code: only the name is cleared, without a message.
    if (codigo == 0) {
        r.fieldByName("CLIENTE_FORNECEDOR").clear();
        return;
    }
    auto e = abre({"/* PRG# 1753 */ SELECT X.NOME, X.ID_ENTIDADE FROM (", kPecuaristas, ") P",
                   "  JOIN KALDO_VEN.ENTIDADE X ON X.ID_ENTIDADE = P.ID_ENTIDADE WHERE X.CODIGO_ENTIDADE = :codigo"},
                  {{"codigo", Value(codigo)}});
    // The code stays in the edit for correction, with focus returned to it; only the name is
    // cleared.
    if (e->isEmpty()) {
        ui::messageDlg("O Código selecionado não é um pecuarista válido! ", ui::MsgType::Information, ui::Buttons_OK);
        if (DBEdit2->canFocus()) DBEdit2->setFocus();
        r.fieldByName("CLIENTE_FORNECEDOR").clear();
        return;
    }
    r.fieldByName("CLIENTE_FORNECEDOR").setValue(e->fieldValue("NOME"));
    // The internal key is stored with the name because SpeedButton12Click and DBEdit3Exit restrict
    // properties by it.
    r.fieldByName("NP_ID_ENTIDADE").setValue(e->fieldValue("ID_ENTIDADE"));
    // A property is proposed only for a new row whose code has changed, so a property chosen
    // earlier is not overwritten. Going from code 120 to 135 on a new row, where 135 has
    // properties 7 and 9, proposes 7, the lowest key.
    if (!linhaNova() || codigo == vPecuaristaOld) return;
    auto p = abre({"/* PRG# 1753 */ SELECT ID_PROPRIEDADE_RURAL, DESCRICAO FROM KALDO_PEC.PROPRIEDADE_RURAL",
                   " WHERE ID_ENTIDADE = :entidade ORDER BY ID_PROPRIEDADE_RURAL"},
                  {{"entidade", e->fieldValue("ID_ENTIDADE")}});
    // Without a property the choice is refused: a message appears, focus goes back to the code,
    // and the name and any former property are cleared.
    if (p->isEmpty()) {
        ui::messageDlg("Não existe Propriedade Rural cadastrada para o Pecuarista! ", ui::MsgType::Information,
                       ui::Buttons_OK);
        if (DBEdit2->canFocus()) DBEdit2->setFocus();
        for (const char* c : {"CLIENTE_FORNECEDOR", "DESC_PROPRIEDADE_RURAL", "NP_ID_PROPRIEDADE_RURAL"})
            r.fieldByName(c).clear();
        return;
    }
    r.fieldByName("NP_ID_PROPRIEDADE_RURAL").setValue(p->fieldValue("ID_PROPRIEDADE_RURAL"));
    r.fieldByName("DESC_PROPRIEDADE_RURAL").setValue(p->fieldValue("DESCRICAO"));
}

void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::SpeedButton12Click() {
    if (DBEdit3->canFocus()) DBEdit3->setFocus();
    TF_PesquisaGlobal2 pesquisa(this);
    // Lists only properties of the entity that DBEdit2Exit resolved, so the rancher has to be
    // entered first.
    pesquisa.Valores = {{"entidade", linha().fieldValue("NP_ID_ENTIDADE")}};
    Value v = pesquisa.Open("SELECT ID_PROPRIEDADE_RURAL \"Propriedade Rural\", INSCRICAO_PRODUTOR \"Inscrição Produtor\","
                            " CEP \"Cep\", CNPJ_PROPRIEDADE \"CNPJ\", ENDERECO || ' ' || NUMERO \"Endereço\","
                            " TELEFONE \"Telefone\" FROM KALDO_PEC.PROPRIEDADE_RURAL WHERE ID_ENTIDADE = :entidade",
                            1, 2, 3, pgWordSearch);
    if (v.isNull()) return;
    if (linha().state() == data::DatasetState::Browse) linha().edit();
    linha().fieldByName("NP_ID_PROPRIEDADE_RURAL").setValue(v);
    DBEdit3Exit();
}

void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::DBEdit3Exit() {
    data::Dataset& r = linha();
    Value propriedade = r.fieldValue("NP_ID_PROPRIEDADE_RURAL");
    if (propriedade.isNull()) return;
    if (r.state() == data::DatasetState::Browse) r.edit();
    // Looks the property up together with its entity, so a key belonging to another rancher does
    // not bring in that property's description.
    r.fieldByName("DESC_PROPRIEDADE_RURAL")
        .setValue(U_KALDO::detail::valor({"/* PRG# 1753 */ SELECT DESCRICAO FROM KALDO_PEC.PROPRIEDADE_RURAL",
                                          " WHERE ID_PROPRIEDADE_RURAL = :p AND ID_ENTIDADE = :e"},
                                         {{"p", propriedade}, {"e", r.fieldValue("NP_ID_ENTIDADE")}}));
}

// Keeps species, access key and model consistent. Model 5 gives NFe, opens the access key and
// moves focus to it; model 7, for example, gives GTA, and the key is cleared and locked.
void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::DBLookupComboBox1CloseUp() {
    data::Dataset& r = linha();
    if (r.state() == data::DatasetState::Browse) r.edit();
    std::int64_t modelo = data::valueAsInteger(r.fieldValue("NP_MODELO_DOCUMENTO_FISCAL"));
    r.fieldByName("ESPECIE").setString(especieDoModelo(modelo));
    if (modelo == 5) {
        habilita(DBEdit10ChaveAcesso, true);
        if (DBEdit10ChaveAcesso->canFocus()) DBEdit10ChaveAcesso->setFocus();
    } else {
        r.fieldByName("CHAVE_ACESSO").clear();
        habilita(DBEdit10ChaveAcesso, false);
    }
}

// ---------------------------------------------------------------- CT-e

std::int64_t TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::entidadeParceira() const {
    // The supplier wins when the invoice carries both codes; the client is asked only when the
    // supplier code is not positive. With neither, the result is 0.
    if (data::valueAsInteger(nota("CODIGO_FORNECEDOR")) > 0)
        return data::valueAsInteger(U_KALDO::RetornaCampo("KALDO_MAT.FORNECEDOR", "ID_ENTIDADE", "CODIGO_FORNECEDOR", "",
                                                          nota("CODIGO_FORNECEDOR")));
    if (data::valueAsInteger(nota("CODIGO_CLIENTE")) > 0)
        return data::valueAsInteger(
            U_KALDO::RetornaCampo("KALDO_FIN.CLIENTE", "ID_ENTIDADE", "CODIGO_CLIENTE", "", nota("CODIGO_CLIENTE")));
    return 0;
}

namespace {
// Authorised CT-e of the partner entity that no other purchase invoice references.
const char* kCTeDoParceiro =
    "SELECT C.ID_CTE \"CTE\", C.NUMERO_DOCUMENTO \"Número Documento\", C.SERIE \"Série\", C.ESPECIE \"Espécie\","
    " E.NOME \"Fornecedor/Cliente\", C.DATA_EMISSAO \"Data Emissão\", C.CHAVE_ACESSO \"Chave Acesso\""
    "  FROM KALDO_FIS.CTE C JOIN KALDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = :entidade"
    " WHERE C.SITUACAO = 'A'"
    "   AND :entidade IN (C.EMITENTE_ID_ENTIDADE, C.REMETENTE_ID_ENTIDADE, C.DESTINATARIO_ID_ENTIDADE,"
    "                     C.TOMADOR_ID_ENTIDADE, C.EXPEDIDOR_ID_ENTIDADE)"
    "   AND NOT EXISTS (SELECT 1 FROM KALDO_MAT.NOTA_ENTRADA_DOCUMENTOS D"
    "                    WHERE D.ID_CTE = C.ID_CTE AND D.SEQUENCIAL_NOTA_ENTRADA <> :sequencial)";
}

void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::spbBuscaCTeClick() {
    if (edtNumeroCTe->canFocus()) edtNumeroCTe->setFocus();
    seq_anterior = edtNumeroCTe->text();
    // Column 1 is ID_CTE, which is also what the edit shows and stores, so here the exit handler
    // has no key to swap for a number.
    b_pesquisaClick(edtNumeroCTe, kCTeDoParceiro, spbBuscaCTe, 1,
                    {{"entidade", Value(entidadeParceira())}, {"sequencial", nota("SEQUENCIAL_NOTA_ENTRADA")}});
}

void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::edtNumeroCTeExit() {
    seq_atual = edtNumeroCTe->text();
    // Also ends the handler when the search returned the CT-e that was already there.
    if (seq_atual == seq_anterior) return;
    data::Dataset& r = linha();
    if (r.state() == data::DatasetState::Browse) r.edit();
    if (rtl::trim(seq_atual).empty()) {
        for (const char* c : {"SERIE", "ESPECIE", "CHAVE_ACESSO", "DATA_EMISSAO", "TIPO"}) r.fieldByName(c).clear();
        return;
    }
    // Filters the search's own query by the typed id, so a CT-e is accepted only if the search
    // would list it for this partner. One referenced by this same invoice still qualifies, because
    // only references from other invoices exclude it.
    auto q = abre({"/* PRG# 1753 */ SELECT * FROM (", kCTeDoParceiro, ") X WHERE X.\"CTE\" = :id"},
                  {{"entidade", Value(entidadeParceira())},
                   {"sequencial", nota("SEQUENCIAL_NOTA_ENTRADA")},
                   {"id", Value(rtl::trim(seq_atual))}});
    if (q->isEmpty()) return;
    r.fieldByName("CLIENTE_FORNECEDOR").setValue(q->fieldValue("Fornecedor/Cliente"));
    r.fieldByName("NUMERO_DOCUMENTO").setValue(q->fieldValue("Número Documento"));
    r.fieldByName("SERIE").setValue(q->fieldValue("Série"));
    r.fieldByName("ESPECIE").setValue(q->fieldValue("Espécie"));
    r.fieldByName("CHAVE_ACESSO").setValue(q->fieldValue("Chave Acesso"));
    r.fieldByName("DATA_EMISSAO").setValue(q->fieldValue("Data Emissão"));
    // Marks the row as a CT-e reference; blanking the CT-e clears the mark along with the other
    // fields.
    r.fieldByName("TIPO").setString("C");
}
