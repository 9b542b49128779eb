/*
 * Builds in code a dialog that edits the current toll voucher through the data source the caller
 * passes in. The edits and lookup combos bind to fields of that source, so typed values go to the
 * caller's dataset and are not copied into members here. Each combo takes its choices from a query
 * of its own, created in the constructor but opened only when the form is shown.
 */
#include "billing/U_Faturamento_Detalhe_RomaneioValePedagio.h"

TF_Faturamento_Detalhe_RomaneioValePedagio::TF_Faturamento_Detalhe_RomaneioValePedagio(ui::Component* owner,
                                                                                       data::DataSource* vales,
                                                                                       const std::string& mascaraCnpj)
    : TF_DetailGrid5(owner) {
    setCaption("Detalhes CT-e Vale Pedagio");
    auto* painel = create<ui::Panel>("Panel1", this);
    painel->setAlign(ui::Align::Client);
    auto edit = [&](const char* nome, const char* legenda, const char* campo) {
        create<ui::Label>(std::string("lbl") + nome, painel, legenda);
        auto* e = create<ui::DbEdit>(nome, painel);
        e->setCharCase(ui::CharCase::Upper);   // before the binding: setting it rewrites the text
        e->setDataSource(vales);
        e->setDataField(campo);
        return e;
    };
    edtFornecedorCNPJ = edit("edtFornecedorCNPJ", "CNPJ Fornecedor", "FORNECEDOR_CNPJ");
    edtFornecedorCNPJ->setEditMask(mascaraCnpj);
    edtNumComprovante = edit("edtNumComprovante", "Número Comprovante", "NUM_COMPROVANTE");
    edtResponsavelCNPJ = edit("edtResponsavelCNPJ", "CNPJ Responsável Pagamento", "RESPONSAVEL_CNPJ");
    edtResponsavelCNPJ->setEditMask(mascaraCnpj);
    edtValor = edit("edtValor", "Valor Vale Pedágio", "VALOR");
    // q and ds are references to the pointer members, so one call fills both and returns the
    // combo. With "Tipo" it creates Q_ViewTipo, DS_ViewTipo, lblTipo and cmbTipo. The combo has
    // two sources: vales holds the edited field, ds the list of choices.
    auto lista = [&](const char* nome, const char* legenda, const char* campo, const char* visao, data::Query*& q,
                     data::DataSource*& ds) {
        q = create<data::Query>(std::string("Q_View") + nome);
        // The view name is joined into the text because SQL cannot bind a table name as a
        // parameter, so pass only fixed names. The alias TIPO, such as "1 - ABC", is the display
        // column for both combos.
        q->sql = {std::string("/*PRG#4407*/ SELECT CODIGO, DESCRICAO, CODIGO || ' - ' || DESCRICAO TIPO FROM ") + visao,
                  " ORDER BY CODIGO"};
        ds = create<data::DataSource>(std::string("DS_View") + nome, q);
        create<ui::Label>(std::string("lbl") + nome, painel, legenda);
        auto* c = create<ui::DbLookupCombo>(std::string("cmb") + nome, painel);
        c->setDataSource(vales);
        c->setDataField(campo);
        c->listSource = ds;
        c->keyField = "CODIGO";
        c->listField = "TIPO";
        return c;
    };
    cmbTipo = lista("Tipo", "Tipo", "TIPO", "KALDO_FIS.V_TIPO_VALE_PEDAGIO", Q_ViewTipo, DS_ViewTipo);
    cmbCombinacaoVeicular = lista("CombinacaoVeicular", "Combinação Veicular", "COMBINACAO_VEICULAR",
                                  "KALDO_FIS.V_COMBINACAO_VEICULAR", Q_ViewCombinacaoVeicular, DS_ViewCombinacaoVeicular);
    onCreate = [this] {
        TF_DetailGridBase::FormCreate();
        FirstTabField = edtFornecedorCNPJ;
    };
    onShow = [this] { FormShow(); };
}

void TF_Faturamento_Detalhe_RomaneioValePedagio::FormShow() {
    TF_DetailGrid5::FormShow();
    // Closing first makes each show run both lookups again, so rows changed since the last show
    // appear.
    for (auto* q : {Q_ViewTipo, Q_ViewCombinacaoVeicular}) {
        q->close();
        q->open();
    }
}
