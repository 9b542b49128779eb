/*
 * Builds and runs the dialog that edits one freight payment together with its two detail lists,
 * the components and the instalments. The payment fields are bound to a data source owned by the
 * parent detail form, while both lists have their own cached-update queries keyed by the payment's
 * ID. Showing the form opens the lookups and lists first and then applies the field rules, because
 * those rules read the open lists. After that, control comes from exit, change and click handlers,
 * which put the payment into edit before writing to it and keep dependent fields, tabs and enabled
 * states consistent. Closing compares the payment with the totals stored in the database and can
 * be refused.
 */
#include "billing/U_Faturamento_Detalhe_RomaneioPagamentoFrete.h"

#include "billing/RegrasDetalheRomaneio.h"
#include "billing/U_Faturamento_Detalhe_Romaneio.h"
#include "billing/U_Faturamento_Detalhe_RomaneioCompPagFrete.h"
#include "billing/U_Faturamento_Detalhe_RomaneioInfoPagPrazo.h"
#include "billing/U_Faturamento_Detalhe_RomaneioInterno.h"
#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Controles.h"
#include "framework/routines/Sessao.h"
#include "platform/rtl/Text.h"

using data::Value;
using ui::MsgType;
using namespace detalhe_romaneio;

namespace {

// Text made only of spaces counts as blank, so the mandatory and mutual-exclusion checks below
// cannot be satisfied by typing spaces.
bool branco(const data::Field& f) { return rtl::trim(f.asString()).empty(); }

// Enabled with the window colour, or disabled with the menu colour.
void habilita(ui::Control* c, bool sim) {
    c->setEnabled(sim);
    c->setColor(sim ? ui::clWindow : ui::clMenu);
}

// Add (0), change (1) or delete (2) a row of a detail list through its record dialog.
template <class Dialogo>
void operaDetalhe(ui::Component* dono, data::Query& q, data::DataSource* ds, int operacao) {
    // The dialog works on the same query and data source as the grid behind it, so it starts from
    // the row currently selected there.
    ui::Released<Dialogo> d(new Dialogo(dono, ds));
    // Any code other than 0 or 1 falls through to deletion, so a new operation needs its own
    // branch here.
    if (operacao == 0) d->NovoRegistro(q);
    else if (operacao == 1) d->AlteraRegistro(q);
    else d->ExcluiRegistro(q, true, ui::Result_Yes);
    // Reopening runs the select again with the parameter values already set. That refreshes
    // columns the dialog does not store itself, such as the joined DESCRITIVO, and fires
    // afterOpen, which sets the change and delete buttons for the new row count.
    q.close();
    q.open();
}

} // namespace

// Creates controls, queries and handlers but opens no query. That order matters: the afterOpen
// handlers use the change and delete buttons, which are created further down, so opening a list
// before the buttons exist would go through unset pointers.
TF_Faturamento_Detalhe_RomaneioPagamentoFrete::TF_Faturamento_Detalhe_RomaneioPagamentoFrete(
    ui::Component* owner, TF_Faturamento_Detalhe_Romaneio& detalhe)
    : TF_DetailGrid5(owner), detalhe_(detalhe) {
    setCaption("Detalhes Pagamento de Frete");
    // The parent form owns this data source, so what is typed here goes into the parent's payment
    // row and not into a copy.
    data::DataSource* ds = detalhe.DS_PagamentoFrete;
    auto* painel = create<ui::Panel>("Panel1", this);
    painel->setAlign(ui::Align::Top);
    // Creates a label and its bound edit as a pair; the label takes the edit's name with "lbl" in
    // front, so edtBanco gets lbledtBanco. Capturing by reference is fine because the lambda is
    // used only while the constructor runs.
    auto edit = [&](const char* nome, const char* legenda, const char* campo) {
        create<ui::Label>(std::string("lbl") + nome, painel, legenda);
        auto* e = create<ui::DbEdit>(nome, painel);
        e->setDataSource(ds);
        e->setDataField(campo);
        return e;
    };
    // Bound labels show the names that belong to a typed code. The exit handlers fill those
    // fields, and the user cannot type in them.
    auto rotulo = [&](const char* nome, const char* campo) {
        auto* l = create<ui::DbLabel>(nome, painel);
        l->setDataSource(ds);
        l->setDataField(campo);
        return l;
    };
    edtResponsavel = edit("edtResponsavel", "Responsável Pagamento", "ID_RESPONSAVEL_PAGAMENTO");
    btnResponsavel = create<ui::Button>("btnResponsavel", painel);
    btnResponsavel->setKind(ui::ButtonKind::Speed);
    btnResponsavel->setCaption("...");
    lblFantasia = rotulo("lblFantasia", "FANTASIA");
    create<ui::Label>("lblTipo", painel, "Tipo do Pagamento");
    cmbTipo = create<ui::DbLookupCombo>("cmbTipo", painel);
    cmbTipo->setDataSource(ds);
    cmbTipo->setDataField("TIPO_PAGAMENTO");
    edtValorTotal = edit("edtValorTotal", "Valor Total do Frete", "VALOR_TOTAL_FRETE");
    edtCNPJ = edit("edtCNPJ", "CNPJ da IPEF", "CNPJ_EPEF");
    edtBanco = edit("edtBanco", "Banco", "CODIGO_BANCO");
    btnBanco = create<ui::Button>("btnBanco", painel);
    btnBanco->setKind(ui::ButtonKind::Speed);
    btnBanco->setCaption("...");
    lblNomeBanco = rotulo("lblNomeBanco", "NOME_BANCO");
    edtAgencia = edit("edtAgencia", "Agencia", "AGENCIA");
    edtDigito = edit("edtDigito", "Digito", "DIGITO_AGENCIA");
    edtChavePix = edit("edtChavePix", "Chave PIX", "CHAVE_PIX");
    edtChavePix->setMaxLength(60);
    edtValorContrato = edit("edtValorContrato", "Valor Contrato", "VALOR_CONTRATO");
    edtValorAdiantamento = edit("edtValorAdiantamento", "Valor Adiantamento", "VALOR_ADIANTAMENTO");
    create<ui::Label>("lblAntecipacao", painel, "Antecipação Parcela");
    cmbAntecipacao = create<ui::DbLookupCombo>("cmbAntecipacao", painel);
    cmbAntecipacao->setDataSource(ds);
    cmbAntecipacao->setDataField("ANTECIPACAO_PARCELA");
    chkAltoDesempenho = create<ui::DbCheckBox>("chkAltoDesempenho", painel, "Operação de Transporte de Alto Desempenho");
    chkAltoDesempenho->setDataSource(ds);
    chkAltoDesempenho->setDataField("TRANSPORTE_ALTO_DESEMPENHO");
    chkPermiteAntecipar = create<ui::DbCheckBox>("chkPermiteAntecipar", painel, "Permite antecipar o Adiantamento");
    chkPermiteAntecipar->setDataSource(ds);
    chkPermiteAntecipar->setDataField("PERMITE_ANTECIPAR_ADIANTAMENTO");
    // Starts disabled because it depends on an advance being present; RegraAdiantamento enables it
    // once VALOR_ADIANTAMENTO is above zero.
    chkPermiteAntecipar->setEnabled(false);

    Q_Tipo = create<data::Query>("Q_Tipo");
    // DESCRITIVO joins code and description for the drop-down, so code 1 is listed as "1 - "
    // followed by its description, while CODIGO is what gets stored in the payment.
    Q_Tipo->sql = {"/*PRG#4407*/ SELECT CODIGO, DESCRICAO, CODIGO || ' - ' || DESCRICAO DESCRITIVO",
                   "  FROM KALDO_FIS.V_TIPO_PAGAMENTO_FRETE ORDER BY CODIGO"};
    DS_Tipo = create<data::DataSource>("DS_Tipo", Q_Tipo);
    cmbTipo->listSource = DS_Tipo;
    cmbTipo->keyField = "CODIGO";
    cmbTipo->listField = "DESCRITIVO";
    QR_AntecipacaoParcela = create<data::Query>("QR_AntecipacaoParcela");
    // A fixed list of three options served as a query so that the lookup combo can use it. Only
    // the first SELECT names the columns; keyField and listField rely on those names, and ORDER BY
    // 1 sorts by the code.
    QR_AntecipacaoParcela->sql = {"/*PRG#4407*/ SELECT 0 CODIGO, 'Não permite antecipar ' DESCRICAO FROM KALDO.DUAL",
                                  "UNION ALL SELECT 1, 'Permite antecipar as parcelas' FROM KALDO.DUAL",
                                  "UNION ALL SELECT 2, 'Permite antecipar as parcelas mediante confirmação' FROM KALDO.DUAL",
                                  " ORDER BY 1"};
    DS_AntecipacaoParcela = create<data::DataSource>("DS_AntecipacaoParcela", QR_AntecipacaoParcela);
    cmbAntecipacao->listSource = DS_AntecipacaoParcela;
    cmbAntecipacao->keyField = "CODIGO";
    cmbAntecipacao->listField = "DESCRICAO";

    // Components and instalments.
    Q_ComponentesPagFrete = create<data::Query>("Q_ComponentesPagFrete");
    // The inner join returns components only when their payment row is already stored. The left
    // join keeps a component in the list even if its type is not found in the view.
    Q_ComponentesPagFrete->sql = {
        "/*PRG#4407*/ SELECT C.ID_ROM_COMPONENTES_PAG_FRETE, C.ID_ROMANEIO_PAGAMENTO_FRETE, C.TIPO_COMPONENTE,",
        "       C.VALOR_COMPONENTE, C.DESCRICAO, T.CODIGO || ' - ' || T.DESCRICAO DESCRITIVO",
        "  FROM KALDO_FIS.ROM_COMPONENTES_PAG_FRETE C",
        "  JOIN KALDO_FIS.ROMANEIO_PAGAMENTO_FRETE P ON P.ID_ROMANEIO_PAGAMENTO_FRETE = C.ID_ROMANEIO_PAGAMENTO_FRETE",
        "  LEFT JOIN KALDO_FIS.V_TIPO_COMPONENTE_FRETE T ON T.CODIGO = C.TIPO_COMPONENTE",
        " WHERE C.ID_ROMANEIO_PAGAMENTO_FRETE = :ID_PAGAMENTO_FRETE ORDER BY C.ID_ROM_COMPONENTES_PAG_FRETE"};
    // Posted changes stay in memory until applyUpdates sends them through the statements of the
    // update object below.
    Q_ComponentesPagFrete->setCachedUpdates(true);
    UPD_ComponentesPagFrete = create<data::UpdateSql>("UPD_ComponentesPagFrete");
    UPD_ComponentesPagFrete->insertSql = {
        "INSERT INTO KALDO_FIS.ROM_COMPONENTES_PAG_FRETE (ID_ROM_COMPONENTES_PAG_FRETE, ID_ROMANEIO_PAGAMENTO_FRETE,",
        "  TIPO_COMPONENTE, VALOR_COMPONENTE, DESCRICAO) VALUES (:ID_ROM_COMPONENTES_PAG_FRETE,",
        "  :ID_ROMANEIO_PAGAMENTO_FRETE, :TIPO_COMPONENTE, :VALOR_COMPONENTE, :DESCRICAO)"};
    // The payment ID is not among the updated columns, so a component stays with the payment it
    // was created for. The OLD_ parameter finds the row by the key it had when it was read.
    UPD_ComponentesPagFrete->modifySql = {
        "UPDATE KALDO_FIS.ROM_COMPONENTES_PAG_FRETE SET TIPO_COMPONENTE = :TIPO_COMPONENTE,",
        "  VALOR_COMPONENTE = :VALOR_COMPONENTE, DESCRICAO = :DESCRICAO",
        " WHERE ID_ROM_COMPONENTES_PAG_FRETE = :OLD_ID_ROM_COMPONENTES_PAG_FRETE"};
    UPD_ComponentesPagFrete->deleteSql = {
        "DELETE FROM KALDO_FIS.ROM_COMPONENTES_PAG_FRETE WHERE ID_ROM_COMPONENTES_PAG_FRETE = :OLD_ID_ROM_COMPONENTES_PAG_FRETE"};
    Q_ComponentesPagFrete->setUpdateObject(UPD_ComponentesPagFrete);
    DS_ComponentesPagFrete = create<data::DataSource>("DS_ComponentesPagFrete", Q_ComponentesPagFrete);
    // Key and parent link are filled in as soon as the record is created, so the user never enters
    // them. The number is requested at that moment, not at saving, so an abandoned record can
    // leave a gap in the keys.
    Q_ComponentesPagFrete->onNewRecord = [this](data::Dataset& d) {
        d.fieldByName("ID_ROM_COMPONENTES_PAG_FRETE")
            .setInteger(U_KALDO::ProximoSequencial("KALDO_FIS.SQ_ROM_COMPONENTES_PAG_FRETE"));
        d.fieldByName("ID_ROMANEIO_PAGAMENTO_FRETE").setValue(P().fieldValue("ID_ROMANEIO_PAGAMENTO_FRETE"));
    };
    // Type and value are mandatory, and type "99" also requires a description. The value is tested
    // for null only, so a component of 0.00 passes here, unlike an instalment, which must be above
    // zero.
    Q_ComponentesPagFrete->beforePost = [](data::Dataset& d) {
        if (branco(d.fieldByName("TIPO_COMPONENTE")))
            recusa("É necessário informar o Tipo do Componente. Por favor, verifique!", MsgType::Error);
        if (d.fieldByName("VALOR_COMPONENTE").isNull())
            recusa("É necessário informar o Valor do Componente. Por favor, verifique!", MsgType::Error);
        if (d.fieldByName("TIPO_COMPONENTE").asString() == "99" && branco(d.fieldByName("DESCRICAO")))
            recusa("É necessário informar a Descrição. Por favor, verifique!", MsgType::Error);
    };

    Q_InformacoesPagPrazo = create<data::Query>("Q_InformacoesPagPrazo");
    // Sorting by due date and then by key keeps instalments that fall on the same day in a stable
    // order.
    Q_InformacoesPagPrazo->sql = {
        "/*PRG#4407*/ SELECT ID_ROMANEIO_PAGAMENTO_PRAZO, ID_ROMANEIO_PAGAMENTO_FRETE, DATA_VENCIMENTO, VALOR_PARCELA",
        "  FROM KALDO_FIS.ROMANEIO_PAGAMENTO_PRAZO WHERE ID_ROMANEIO_PAGAMENTO_FRETE = :ID_ROMANEIO_PAGAMENTO_FRETE",
        " ORDER BY DATA_VENCIMENTO, ID_ROMANEIO_PAGAMENTO_PRAZO"};
    Q_InformacoesPagPrazo->setCachedUpdates(true);
    UPD_InformacoesPagPrazo = create<data::UpdateSql>("UPD_InformacoesPagPrazo");
    UPD_InformacoesPagPrazo->insertSql = {
        "INSERT INTO KALDO_FIS.ROMANEIO_PAGAMENTO_PRAZO (ID_ROMANEIO_PAGAMENTO_PRAZO, ID_ROMANEIO_PAGAMENTO_FRETE,",
        "  DATA_VENCIMENTO, VALOR_PARCELA) VALUES (:ID_ROMANEIO_PAGAMENTO_PRAZO, :ID_ROMANEIO_PAGAMENTO_FRETE,",
        "  :DATA_VENCIMENTO, :VALOR_PARCELA)"};
    // Only date and value can change; like a component, an instalment keeps its original payment.
    UPD_InformacoesPagPrazo->modifySql = {
        "UPDATE KALDO_FIS.ROMANEIO_PAGAMENTO_PRAZO SET DATA_VENCIMENTO = :DATA_VENCIMENTO, VALOR_PARCELA = :VALOR_PARCELA",
        " WHERE ID_ROMANEIO_PAGAMENTO_PRAZO = :OLD_ID_ROMANEIO_PAGAMENTO_PRAZO"};
    UPD_InformacoesPagPrazo->deleteSql = {
        "DELETE FROM KALDO_FIS.ROMANEIO_PAGAMENTO_PRAZO WHERE ID_ROMANEIO_PAGAMENTO_PRAZO = :OLD_ID_ROMANEIO_PAGAMENTO_PRAZO"};
    Q_InformacoesPagPrazo->setUpdateObject(UPD_InformacoesPagPrazo);
    DS_InformacoesPagPrazo = create<data::DataSource>("DS_InformacoesPagPrazo", Q_InformacoesPagPrazo);
    Q_InformacoesPagPrazo->onNewRecord = [this](data::Dataset& d) {
        d.fieldByName("ID_ROMANEIO_PAGAMENTO_PRAZO")
            .setInteger(U_KALDO::ProximoSequencial("KALDO_FIS.SQ_ROMANEIO_PAGAMENTO_PRAZO"));
        d.fieldByName("ID_ROMANEIO_PAGAMENTO_FRETE").setValue(P().fieldValue("ID_ROMANEIO_PAGAMENTO_FRETE"));
    };
    Q_InformacoesPagPrazo->beforePost = [this](data::Dataset&) { Q_InformacoesPagPrazoBeforePost(); };
    // Both lists share one handler body. The pointer q is captured by value, so each handler keeps
    // its own query after the loop ends and can tell which column and buttons belong to it.
    for (auto* q : {Q_ComponentesPagFrete, Q_InformacoesPagPrazo})
        q->afterOpen = [this, q](data::Dataset& d) {
            const char* valor = q == Q_ComponentesPagFrete ? "VALOR_COMPONENTE" : "VALOR_PARCELA";
            // The format is set again after each opening; it groups thousands and shows two
            // decimals without changing the stored value.
            d.fieldByName(valor).setDisplayFormat(",0.00");
            // Changing and deleting need a selected row, so an empty list leaves only the add
            // button usable.
            bool linhas = !d.isEmpty();
            (q == Q_ComponentesPagFrete ? btnModComponente : btnModParcela)->setEnabled(linhas);
            (q == Q_ComponentesPagFrete ? btnExcComponente : btnExcParcela)->setEnabled(linhas);
        };

    PageControl1 = create<ui::PageControl>("PageControl1", this);
    PageControl1->setAlign(ui::Align::Client);
    tabComponentes = create<ui::TabSheet>("tabComponentes", PageControl1, "Componentes do Pagamento do Frete");
    tabParcelas = create<ui::TabSheet>("tabParcelas", PageControl1, "Informações do Pagamento a Prazo");
    PageControl1->setActivePage(tabComponentes);
    grdComponentes = create<ui::Grid>("grdComponentes", tabComponentes);
    grdComponentes->setDataSource(DS_ComponentesPagFrete);
    grdComponentes->addColumn("DESCRITIVO", "Tipo");
    grdComponentes->addColumn("VALOR_COMPONENTE", "Valor");
    grdComponentes->setReadOnly(true);
    grdParcelas = create<ui::Grid>("grdParcelas", tabParcelas);
    grdParcelas->setDataSource(DS_InformacoesPagPrazo);
    grdParcelas->addColumn("DATA_VENCIMENTO", "Data Vencimento");
    grdParcelas->addColumn("VALOR_PARCELA", "Valor Parcela");
    grdParcelas->setReadOnly(true);
    // The three pointers are passed by reference, so the lambda fills the form's own button
    // members. The handlers assigned below depend on both calls having run.
    auto botoes = [this](ui::TabSheet* aba, const char* sufixo, ui::Button*& add, ui::Button*& mod, ui::Button*& exc) {
        auto* p = create<ui::Panel>(std::string("pnlBotoes") + sufixo, aba);
        p->setAlign(ui::Align::Right);
        add = create<ui::Button>(std::string("btnAdd") + sufixo, p, "Inclui");
        mod = create<ui::Button>(std::string("btnMod") + sufixo, p, "Altera");
        exc = create<ui::Button>(std::string("btnExc") + sufixo, p, "Exclui");
    };
    botoes(tabComponentes, "Componente", btnAddComponente, btnModComponente, btnExcComponente);
    botoes(tabParcelas, "Parcela", btnAddParcela, btnModParcela, btnExcParcela);
    // The numbers are the operation codes that operaDetalhe expects: 0 adds, 1 changes, 2 deletes.
    btnAddComponente->onClick = [this] { Componente(0); };
    btnModComponente->onClick = [this] { Componente(1); };
    btnExcComponente->onClick = [this] { Componente(2); };
    btnAddParcela->onClick = [this] { Parcela(0); };
    btnModParcela->onClick = [this] { Parcela(1); };
    btnExcParcela->onClick = [this] { Parcela(2); };
    // A double click goes through the change button, so grid and button share one path.
    grdComponentes->view()->onDblClick = [this] { btnModComponente->click(); };
    grdParcelas->view()->onDblClick = [this] { btnModParcela->click(); };

    onShow = [this] { FormShow(); };
    onClose = [this](ui::CloseAction& a) { FormClose(a); };
    edtResponsavel->onExit = [this] { ResponsavelExit(); };
    btnResponsavel->onClick = [this] { btnResponsavelClick(); };
    // The bank code is checked first. An unknown bank raises Abort inside BancoExit, so the
    // exclusion rule, which could clear the CNPJ, does not run for a code that was rejected.
    edtBanco->onExit = [this] {
        BancoExit();
        DadosBancariosExit(edtBanco);
    };
    btnBanco->onClick = [this] { btnBancoClick(); };
    edtAgencia->onExit = [this] { DadosBancariosExit(edtAgencia); };
    edtDigito->onExit = [this] { DadosBancariosExit(edtDigito); };
    edtCNPJ->onExit = [this] { CNPJExit(); };
    // The same rule runs on change and again on exit, so it must stay repeatable: a second run
    // with the same type finds the instalments already deleted or the type already put back.
    cmbTipo->onChange = [this] { TipoPagamentoChange(); };
    cmbTipo->onExit = [this] { TipoPagamentoChange(); };
    edtValorAdiantamento->onExit = [this] {
        // The earlier state is kept so that focus moves only when the checkbox has just become
        // available. Going from an advance of 0 to 100 jumps to it; going from 100 to 200 leaves
        // the focus alone.
        bool antes = chkPermiteAntecipar->enabled();
        RegraAdiantamento();
        if (!antes && chkPermiteAntecipar->enabled() && chkPermiteAntecipar->canFocus()) chkPermiteAntecipar->setFocus();
    };
}

// Without a table the answer is false, and the null test has to come first because the table is
// dereferenced next.
bool TF_Faturamento_Detalhe_RomaneioPagamentoFrete::editandoPagamento() const { return MainTable && editando(*MainTable); }

// Binds both lists to the current payment, closing each one before its parameter changes so that
// no rows of a previous payment remain. The two queries use different parameter names for the same
// ID.
void TF_Faturamento_Detalhe_RomaneioPagamentoFrete::AbreDetalhes() {
    Value id = P().fieldValue("ID_ROMANEIO_PAGAMENTO_FRETE");
    Q_ComponentesPagFrete->close();
    Q_ComponentesPagFrete->paramByName("ID_PAGAMENTO_FRETE").setValue(id);
    Q_ComponentesPagFrete->open();
    Q_InformacoesPagPrazo->close();
    Q_InformacoesPagPrazo->paramByName("ID_ROMANEIO_PAGAMENTO_FRETE").setValue(id);
    Q_InformacoesPagPrazo->open();
}

void TF_Faturamento_Detalhe_RomaneioPagamentoFrete::FormShow() {
    TF_DetailGrid5::FormShow();
    edtCNPJ->setEditMask(detalhe_.MASK_CNPJ);
    Q_Tipo->close();
    Q_Tipo->open();
    QR_AntecipacaoParcela->close();
    QR_AntecipacaoParcela->open();
    // The lists must be open before TipoPagamentoChange runs, since it looks for existing
    // instalments to decide whether to ask for confirmation.
    AbreDetalhes();
    // Checks the stored responsible party again and refreshes its trade name. As on a normal exit,
    // this puts the payment into edit if it is not there yet.
    if (!branco(P().fieldByName("ID_RESPONSAVEL_PAGAMENTO"))) ResponsavelExit();
    TipoPagamentoChange();
    // Setting the bank controls before calling CNPJExit also protects the focus: CNPJExit then
    // finds them already in their final state and sees no change from disabled to enabled, so it
    // does not move the cursor to the bank field.
    bool semCnpj = branco(P().fieldByName("CNPJ_EPEF"));
    for (ui::Control* c : std::initializer_list<ui::Control*>{edtBanco, edtAgencia, edtDigito, btnBanco})
        habilita(c, semCnpj);
    CNPJExit();
    habilita(edtCNPJ, branco(P().fieldByName("CODIGO_BANCO")));
}

// The payment's checks come before the base's closing; they read the row as edited and the
// components and instalments as stored.
void TF_Faturamento_Detalhe_RomaneioPagamentoFrete::FormClose(ui::CloseAction& action) {
    // Nothing is checked when the closing has already been cancelled or there is no table to read.
    if (action == ui::CloseAction::None || !MainTable) return;
    // Three scalar subqueries give one row even when the payment has no details. NVL around each
    // SUM turns the null of an empty set into 0, so a payment without components or instalments is
    // compared as zero totals.
    auto guardado = abre({"/*PRG#4407*/ SELECT",
                          "       (SELECT NVL(SUM(NVL(C.valor_componente, 0)), 0) FROM KALDO_FIS.ROM_COMPONENTES_PAG_FRETE C",
                          "         WHERE C.ID_ROMANEIO_PAGAMENTO_FRETE = :ID) COMPONENTES,",
                          "       (SELECT COUNT(*) FROM KALDO_FIS.ROMANEIO_PAGAMENTO_PRAZO Z",
                          "         WHERE Z.ID_ROMANEIO_PAGAMENTO_FRETE = :ID) PARCELAS,",
                          "       (SELECT NVL(SUM(NVL(Z.valor_parcela, 0)), 0) FROM KALDO_FIS.ROMANEIO_PAGAMENTO_PRAZO Z",
                          "         WHERE Z.ID_ROMANEIO_PAGAMENTO_FRETE = :ID) VALOR_PARCELAS",
                          "  FROM DUAL"},
                         {{"ID", P().fieldValue("ID_ROMANEIO_PAGAMENTO_FRETE")}});
    billing::FechamentoPagamento f;
    f.tipoPagamento = int(P().fieldByName("TIPO_PAGAMENTO").asInteger());
    f.valorContrato = P().fieldByName("VALOR_CONTRATO").asFloat();
    f.valorAdiantamento = P().fieldByName("VALOR_ADIANTAMENTO").asFloat();
    f.somaComponentes = guardado->fieldByName("COMPONENTES").asFloat();
    f.parcelas = int(guardado->fieldByName("PARCELAS").asInteger());
    f.somaParcelas = guardado->fieldByName("VALOR_PARCELAS").asFloat();
    // A returned value is the text of the refusal. The payment then goes back into edit and the
    // action becomes None, so the form stays open for correction and the base closing is not
    // reached.
    if (auto recusa = billing::RecusaFechamentoPagamento(f)) {
        ui::messageDlg(*recusa, MsgType::Error, ui::Buttons_OK);
        if (!editandoPagamento()) Altera();
        action = ui::CloseAction::None;
        return;
    }
    TF_DetailGridBase::FormClose(action);
}

void TF_Faturamento_Detalhe_RomaneioPagamentoFrete::ResponsavelExit() {
    data::Field& codigo = P().fieldByName("ID_RESPONSAVEL_PAGAMENTO");
    if (branco(codigo)) return;
    Value fantasia = U_KALDO::RetornaCampo("KALDO_VEN.ENTIDADE", "FANTASIA", "ID_ENTIDADE", "", codigo.value());
    if (!editandoPagamento()) Altera();
    // Existence is tested with the ID and not with the trade name fetched above, because an entity
    // can exist with an empty FANTASIA and must still be accepted.
    if (U_KALDO::RetornaCampo("KALDO_VEN.ENTIDADE", "ID_ENTIDADE", "ID_ENTIDADE", "", codigo.value()).isNull()) {
        ui::messageDlg("Entidade não encontrada. Por favor, verifique!", MsgType::Error, ui::Buttons_OK);
        codigo.clear();
        P().fieldByName("FANTASIA").clear();
        // Focus returns to the field before Abort is raised. Abort ends the operation without a
        // further message and also stops the caller, so code after a call to this method runs only
        // for a blank or valid party.
        if (edtResponsavel->canFocus()) edtResponsavel->setFocus();
        throw rtl::Abort();
    }
    P().fieldByName("FANTASIA").setValue(fantasia);
}

void TF_Faturamento_Detalhe_RomaneioPagamentoFrete::btnResponsavelClick() {
    TF_PesquisaGlobal5 pesquisa(this);
    Value v = pesquisa.Open("SELECT ID_ENTIDADE \"Código\", NOME \"Nome\", FANTASIA \"Nome Fantasia\" FROM KALDO_VEN.ENTIDADE"
                            " ORDER BY ID_ENTIDADE",
                            1, 2, 1, pgWordSearch, "");
    // Null means nothing was chosen, and the payment is left as it was without entering edit.
    if (v.isNull()) return;
    if (!editandoPagamento()) Altera();
    P().fieldByName("ID_RESPONSAVEL_PAGAMENTO").setValue(v);
    // Writing the field from code does not involve leaving the edit, so the exit rule is called by
    // hand to check the choice and fill in FANTASIA.
    ResponsavelExit();
}

void TF_Faturamento_Detalhe_RomaneioPagamentoFrete::BancoExit() {
    data::Field& codigo = P().fieldByName("CODIGO_BANCO");
    // Edit mode comes before the blank test because both outcomes write NOME_BANCO: a blank code
    // clears the name, so that no name of a former bank stays beside it.
    if (!editandoPagamento()) Altera();
    if (branco(codigo)) {
        P().fieldByName("NOME_BANCO").clear();
        return;
    }
    // One lookup both tests the code and supplies the name, so a null name counts as bank not
    // found.
    Value nome = U_KALDO::RetornaCampo("KALDO_FIN.BANCO", "NOME", "CODIGO_BANCO", "", codigo.value());
    if (nome.isNull()) {
        ui::messageDlg("Banco não encontrado. Por favor, verifique!", MsgType::Error, ui::Buttons_OK);
        codigo.clear();
        P().fieldByName("NOME_BANCO").clear();
        if (edtBanco->canFocus()) edtBanco->setFocus();
        throw rtl::Abort();
    }
    P().fieldByName("NOME_BANCO").setValue(nome);
}

void TF_Faturamento_Detalhe_RomaneioPagamentoFrete::btnBancoClick() {
    TF_PesquisaGlobal5 pesquisa(this);
    Value v = pesquisa.Open("SELECT CODIGO_BANCO \"Código\", NOME \"Nome\" FROM KALDO_FIN.BANCO ORDER BY CODIGO_BANCO", 1, 2,
                            1, pgWordSearch, "");
    if (v.isNull()) return;
    if (!editandoPagamento()) Altera();
    P().fieldByName("CODIGO_BANCO").setValue(v);
    // Repeats the sequence of leaving the bank field by hand, including its order: check the bank
    // first, then apply the exclusion with the CNPJ.
    BancoExit();
    DadosBancariosExit(edtBanco);
}

// Bank data and the payment institution's CNPJ exclude each other.
void TF_Faturamento_Detalhe_RomaneioPagamentoFrete::DadosBancariosExit(ui::DbEdit* edit) {
    data::Field& cnpj = P().fieldByName("CNPJ_EPEF");
    // The field just left wins, provided it holds something. With a CNPJ filled in, typing an
    // agency clears the CNPJ; leaving an empty agency field clears nothing.
    if (editandoPagamento() && edit->field() && !branco(*edit->field()) && !branco(cnpj)) cnpj.clear();
    // All three bank fields must be blank before the CNPJ is offered again, so removing the bank
    // code while an agency remains keeps it disabled.
    bool semBanco = branco(P().fieldByName("CODIGO_BANCO")) && branco(P().fieldByName("AGENCIA")) &&
                    branco(P().fieldByName("DIGITO_AGENCIA"));
    habilita(edtCNPJ, semBanco);
}

// Counterpart of DadosBancariosExit: a filled CNPJ clears the bank fields, with NOME_BANCO
// included because it only describes the code being removed. The bank controls are then enabled
// only while the CNPJ is blank.
void TF_Faturamento_Detalhe_RomaneioPagamentoFrete::CNPJExit() {
    data::Field& cnpj = P().fieldByName("CNPJ_EPEF");
    if (editandoPagamento() && !branco(cnpj) &&
        (!branco(P().fieldByName("CODIGO_BANCO")) || !branco(P().fieldByName("AGENCIA")) ||
         !branco(P().fieldByName("DIGITO_AGENCIA"))))
        for (const char* f : {"CODIGO_BANCO", "NOME_BANCO", "AGENCIA", "DIGITO_AGENCIA"}) P().fieldByName(f).clear();
    // Read before the loop below changes it; the focus test at the end needs the former state.
    bool antes = edtBanco->enabled();
    bool semCnpj = branco(cnpj);
    for (ui::Control* c : std::initializer_list<ui::Control*>{edtBanco, edtAgencia, edtDigito, btnBanco})
        habilita(c, semCnpj);
    // Clearing a CNPJ moves the user on to the bank field that has just opened up. If the bank was
    // already enabled, or the form is not visible, the focus stays where it is.
    if (!antes && semCnpj && edtBanco->canFocus() && visible()) edtBanco->setFocus();
}

void TF_Faturamento_Detalhe_RomaneioPagamentoFrete::TipoPagamentoChange() {
    data::Field& tipo = P().fieldByName("TIPO_PAGAMENTO");
    // Type 1 is payment by instalments; a null type is treated as not being so. This one flag
    // controls both the instalment tab and the advance field.
    bool prazo = tipo.asInteger() == 1 && !tipo.isNull();
    tabParcelas->setTabVisible(prazo);
    U_KALDO::HabilitaCampo(*edtValorAdiantamento, prazo ? 1 : 0);
    // Type 0 has no instalments and no advance, so existing ones must go. This happens only while
    // the payment is in edit, so merely displaying a stored row deletes nothing.
    if (!tipo.isNull() && tipo.asInteger() == 0 && editandoPagamento()) {
        if (Q_InformacoesPagPrazo->active() && !Q_InformacoesPagPrazo->isEmpty()) {
            if (ui::messageDlg("Deseja realmente Mudar o Tipo Pagamento? Pois Existe Lançamentos de Parcela. Se Continuar "
                               "Será Apagada.",
                               MsgType::Confirmation, ui::Buttons_YesNo) == ui::Result_Yes) {
                // Each deletion is applied at once, before the payment row itself is saved. Going
                // back to the first row every time means the loop does not depend on where the
                // cursor lands after a delete.
                while (!Q_InformacoesPagPrazo->isEmpty()) {
                    Q_InformacoesPagPrazo->first();
                    Q_InformacoesPagPrazo->deleteRecord();
                    Q_InformacoesPagPrazo->applyUpdates();
                    Q_InformacoesPagPrazo->commitUpdates();
                }
            } else {
                // On refusal the type returns to 1, and the tab and advance field, already
                // switched off above, have to be switched on again.
                tipo.setInteger(1);
                tabParcelas->setTabVisible(true);
                U_KALDO::HabilitaCampo(*edtValorAdiantamento, 1);
            }
        }
        // The type is read again because a refusal may just have put it back to 1. With an advance
        // of 500, accepting the change sets it to 0, while refusing keeps the 500.
        if (tipo.asInteger() == 0 && P().fieldByName("VALOR_ADIANTAMENTO").asFloat() > 0)
            P().fieldByName("VALOR_ADIANTAMENTO").setFloat(0);
    }
    // Must run last, since it reads the advance that may just have been zeroed.
    RegraAdiantamento();
}

// Permission to anticipate an advance makes sense only when there is one. The checkbox follows the
// amount in any state, but the stored flag is reset from 1 to 0 only while the payment is in edit,
// as it writes to the row.
void TF_Faturamento_Detalhe_RomaneioPagamentoFrete::RegraAdiantamento() {
    bool adianta = P().fieldByName("VALOR_ADIANTAMENTO").asFloat() > 0;
    chkPermiteAntecipar->setEnabled(adianta);
    if (!adianta && P().fieldByName("PERMITE_ANTECIPAR_ADIANTAMENTO").asInteger() == 1 && editandoPagamento())
        P().fieldByName("PERMITE_ANTECIPAR_ADIANTAMENTO").setInteger(0);
}

// Checks an instalment before it is posted. Missing or non-positive data is refused first, so the
// database is queried only for a complete row.
void TF_Faturamento_Detalhe_RomaneioPagamentoFrete::Q_InformacoesPagPrazoBeforePost() {
    data::Query& q = *Q_InformacoesPagPrazo;
    if (q.fieldByName("DATA_VENCIMENTO").isNull())
        recusa("É necessário informar a Data de Vencimento. Por favor, verifique!", MsgType::Error);
    if (q.fieldByName("VALOR_PARCELA").isNull())
        recusa("É necessário informar o Valor Parcela. Por favor, verifique!", MsgType::Error);
    if (q.fieldByName("VALOR_PARCELA").asFloat() <= 0)
        recusa("O Valor Parcela deve ser maior que Zero. Por favor, verifique!", MsgType::Error);
    data::Field& vencimento = q.fieldByName("DATA_VENCIMENTO");
    // A new row always has its date checked; an existing one only if the date differs from the
    // value originally read. Correcting just the amount therefore skips the query below.
    bool mudou = q.state() == data::DatasetState::Insert || vencimento.value() != vencimento.oldValue();
    Value pagamento = q.fieldValue("ID_ROMANEIO_PAGAMENTO_FRETE");
    if (!mudou || data::valueAsFloat(pagamento) <= 0) return;
    // Looks for another stored instalment of this payment that falls due later; the row's own key
    // is excluded so that it is not compared with itself. With instalments at 30 and 60 days, one
    // at 45 is refused because 60 is later, while 60 or 90 passes, since the comparison is strict.
    Value posterior = valor({"/*PRG#4407*/ SELECT 1 FROM KALDO_FIS.ROMANEIO_PAGAMENTO_PRAZO",
                             " WHERE ID_ROMANEIO_PAGAMENTO_FRETE = :PAGAMENTO AND id_ROMANEIO_PAGAMENTO_PRAZO <> :PARCELA",
                             "   AND data_vencimento > :VENCIMENTO"},
                            {{"PAGAMENTO", pagamento},
                             {"PARCELA", q.fieldValue("ID_ROMANEIO_PAGAMENTO_PRAZO")},
                             {"VENCIMENTO", vencimento.value()}});
    if (!posterior.isNull())
        recusa("A Data de Vencimento da Parcela precisa ser Maior que o Vencimento Anterior. Por favor, verifique!",
               MsgType::Error);
}

void TF_Faturamento_Detalhe_RomaneioPagamentoFrete::Componente(int operacao) {
    // A new component refers to the payment's ID, so a payment still being edited goes through
    // Grava first and then back into edit. The lists are reopened afterwards, so that they are
    // bound to the ID the payment has at that point.
    if (operacao == 0 && editandoPagamento()) {
        Grava();
        Altera();
        AbreDetalhes();
    }
    // With no row there is nothing to change or delete; this guard holds whatever the state of the
    // buttons.
    if (operacao != 0 && Q_ComponentesPagFrete->isEmpty()) return;
    operaDetalhe<TF_Faturamento_Detalhe_RomaneioCompPagFrete>(this, *Q_ComponentesPagFrete, DS_ComponentesPagFrete,
                                                              operacao);
}

// Follows the same steps as Componente for the instalment list: save the payment and reopen the
// lists before adding, and ignore a change or deletion when the list is empty.
void TF_Faturamento_Detalhe_RomaneioPagamentoFrete::Parcela(int operacao) {
    if (operacao == 0 && editandoPagamento()) {
        Grava();
        Altera();
        AbreDetalhes();
    }
    if (operacao != 0 && Q_InformacoesPagPrazo->isEmpty()) return;
    operaDetalhe<TF_Faturamento_Detalhe_RomaneioInfoPagPrazo>(this, *Q_InformacoesPagPrazo, DS_InformacoesPagPrazo,
                                                              operacao);
}
