/*
 * Edits one invoice that a freight bill transports, working on the note dataset held by the detail
 * window. The constructor builds alternative panels and binds their fields through that window's
 * data source. MostraPaineis picks the panel to show from MODELO_NF and NOTA_FISCAL_PROPRIA, so it
 * runs on show and again after a click on either choice. The search button stores the chosen
 * outgoing note and then runs the same key lookup as leaving the number field. On close the detail
 * window reloads its notes.
 */
#include "transport/freight/U_Frete_CTRC_Nota.h"

#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Consulta.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "transport/freight/U_Fretes_CTRC_Detalhe.h"


using data::Value;

TF_Frete_CTRC_Nota::TF_Frete_CTRC_Nota(TF_Fretes_CTRC_Detalhe* detalhe) : TF_DetailGrid2(detalhe), Detalhe(detalhe) {
    setCaption("Frete CTRC - Notas Fiscais Transportadas");
    data::DataSource* ds = &detalhe->DS_FreteCTRCNota;
    // Holds a copy of the data source pointer, so each control bound through it works on the
    // detail window's note row and not on a copy.
    auto liga = [ds](ui::DataAware* c, const char* coluna) {
        c->setDataSource(ds);
        c->setDataField(coluna);
    };
    rgEspecie = create<ui::DbRadioGroup>("rgEspecie", this, "  Espécie  ");
    rgEspecie->setAlign(ui::Align::Top);
    rgEspecie->setItems({"NFe", "NF Modelo 1A"});
    // Runs parallel to the items above: "NFe" stores 55 and "NF Modelo 1A" stores 1A, the text
    // MostraPaineis compares with. Keep the order of both lists equal.
    rgEspecie->values = {"55", "1A"};
    liga(rgEspecie, "MODELO_NF");
    pnlNFe = create<ui::Panel>("pnlNFe", this);
    pnlNFe->setAlign(ui::Align::Client);
    cbPropria = create<ui::DbCheckBox>("cbPropria", pnlNFe, "Nota Fiscal Própria");
    liga(cbPropria, "NOTA_FISCAL_PROPRIA");
    pnlPropria = create<ui::Panel>("pnlPropria", pnlNFe);
    create<ui::Label>("lblNotaSaida", pnlPropria, "Nota Saída");
    DBEditNotaSaida = create<ui::DbEdit>("DBEditNotaSaida", pnlPropria);
    liga(DBEditNotaSaida, "NUMERO_DOCUMENTO");
    b_nota_saida = create<ui::Button>("b_nota_saida", pnlPropria, "");
    b_nota_saida->setKind(ui::ButtonKind::Speed);
    b_nota_saida->glyph = ui::glyph::Localizar;
    lblChaveAcesso = create<ui::Label>("lblChaveAcesso", pnlPropria);
    pnlTerceiros = create<ui::Panel>("pnlTerceiros", pnlNFe);
    create<ui::Label>("lblChave", pnlTerceiros, "Chave Acesso NFe");
    DBEditChave = create<ui::DbEdit>("DBEditChave", pnlTerceiros);
    liga(DBEditChave, "CHAVE_ACESSO_NFE");
    pnl1A = create<ui::Panel>("pnl1A", this);
    pnl1A->setAlign(ui::Align::Client);
    // The column also names the label and the edit, so it must be unique within this list.
    // NUMERO_DOCUMENTO is bound in the own-note panel too: both edits share one column.
    for (auto [titulo, coluna] : {std::pair{"Data Emissão", "DATA_EMISSAO"}, std::pair{"CFOP", "CODIGO_NATUREZA_OPERACAO"},
                                  std::pair{"Série", "SERIE"}, std::pair{"Documento", "NUMERO_DOCUMENTO"},
                                  std::pair{"BC Cálculo ICMS", "BASE_CALCULO_ICMS"}, std::pair{"ICMS", "VALOR_ICMS"},
                                  std::pair{"BC Cálculo ICMS ST", "BASE_CALCULO_ICMS_ST"}, std::pair{"ICMS ST", "VALOR_ICMS_ST"},
                                  std::pair{"Total Produtos", "VALOR_PRODUTOS"}, std::pair{"Total NF", "VALOR_TOTAL_NF"}}) {
        create<ui::Label>(std::string("lbl1A_") + coluna, pnl1A, titulo);
        liga(create<ui::DbEdit>(std::string("DBEdit1A_") + coluna, pnl1A), coluna);
    }
    rgEspecie->onClick = [this] {
        // Clears only while the window is showing and the row is being edited or inserted, so
        // looking at a stored note does not wipe it.
        if (showing() && Detalhe->Q_FreteCTRCNota.state() != data::DatasetState::Browse) LimparCampos();
        MostraPaineis();
    };
    cbPropria->onClick = [this] { MostraPaineis(); };
    b_nota_saida->onClick = [this] { b_nota_saidaClick(); };
    DBEditNotaSaida->onExit = [this] { DBEditNotaSaidaExit(); };
    onShow = [this] { FormShow(); };
    onClose = [this](ui::CloseAction& a) {
        // The base class closes first; the note list is reopened afterwards.
        TF_DetailGridBase::FormClose(a);
        Detalhe->AbreNotas();
    };
    created();
}

void TF_Frete_CTRC_Nota::FormShow() {
    TF_DetailGridBase::FormShow();
    MostraPaineis();
}

// MODELO_NF "1A" shows the printed invoice panel at height 300, whatever NOTA_FISCAL_PROPRIA says.
// Any other model, null included, counts as NF-e at height 200, where 1 in NOTA_FISCAL_PROPRIA
// shows the own-note panel and anything else the access key panel. A closed dataset shows the
// access key panel.
void TF_Frete_CTRC_Nota::MostraPaineis() {
    auto& q = Detalhe->Q_FreteCTRCNota;
    bool nfe = !q.active() || q.fieldByName("MODELO_NF").asString() != "1A";
    bool propria = q.active() && q.fieldByName("NOTA_FISCAL_PROPRIA").asInteger() == 1;
    pnlNFe->setVisible(nfe);
    pnl1A->setVisible(!nfe);
    pnlPropria->setVisible(nfe && propria);
    pnlTerceiros->setVisible(nfe && !propria);
    setHeight(nfe ? 200 : 300);
}

// MODELO_NF and NOTA_FISCAL_PROPRIA stay out of the list, so the choice just made survives the
// clearing. The caller makes sure the dataset is not browsing.
void TF_Frete_CTRC_Nota::LimparCampos() {
    auto& q = Detalhe->Q_FreteCTRCNota;
    for (const char* c : {"DATA_EMISSAO", "CODIGO_NATUREZA_OPERACAO", "NUMERO_DOCUMENTO", "SEQUENCIAL_NOTA_SAIDA",
                          "CHAVE_ACESSO_NFE", "SERIE", "BASE_CALCULO_ICMS", "VALOR_ICMS", "BASE_CALCULO_ICMS_ST",
                          "VALOR_ICMS_ST", "VALOR_PRODUTOS", "VALOR_TOTAL_NF"})
        q.fieldByName(c).clear();
}

void TF_Frete_CTRC_Nota::b_nota_saidaClick() {
    TF_PesquisaGlobal2 pesquisa(this);
    Value v = pesquisa.Open(
        "SELECT NF.NUMERO_DOCUMENTO \"Nota Saida\", NF.SERIE \"Série\", NF.DATA_EMISSAO \"Data Emissão\","
        " NF.CHAVE_ACESSO \"Chave de Acesso\", NS.SEQUENCIAL_NOTA_SAIDA \"Sequencial\""
        " FROM KALDO_NFE.NOTA_FISCAL NF JOIN KALDO_MAT.NOTA_SAIDA NS ON NS.ID_NOTA_FISCAL = NF.ID_NOTA_FISCAL"
        " WHERE (NF.SITUACAO = 'A' OR NF.FORMA_EMISSAO = 2)",
        5, 2, 1, pgWordSearch);
    // A search left without a choice changes nothing, not even the dataset state.
    if (v.isNull()) return;
    auto& q = Detalhe->Q_FreteCTRCNota;
    // Fields can be written only while editing; a row already in insert or edit keeps its state.
    if (q.state() == data::DatasetState::Browse) q.edit();
    q.fieldByName("SEQUENCIAL_NOTA_SAIDA").setValue(v);
    q.fieldByName("NUMERO_DOCUMENTO")
        .setValue(U_KALDO::detail::valor({"SELECT NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :s"},
                                         {{"s", v}}));
    DBEditNotaSaidaExit();
}

void TF_Frete_CTRC_Nota::DBEditNotaSaidaExit() {
    auto& q = Detalhe->Q_FreteCTRCNota;
    const std::string t = DBEditNotaSaida->text();
    Value chave = U_KALDO::detail::valor(
        {"SELECT CHAVE_ACESSO FROM KALDO_NFE.NOTA_FISCAL WHERE NUMERO_DOCUMENTO = :n ORDER BY ID_NOTA_FISCAL"},
        {{"n", Value(rtl::strToInt(t))}});
    // While browsing, the key found goes to the label alone, as the row takes no writes in that
    // state.
    if (q.state() != data::DatasetState::Browse) q.fieldByName("CHAVE_ACESSO").setValue(chave);
    lblChaveAcesso->setCaption(data::valueAsString(chave));
}
