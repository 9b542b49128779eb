/*
 * Builds and shows a modal warning that names each missing tax rule and the values it was looked
 * up by. The constructor creates the controls once and keeps references to the item and invoice
 * datasets. ChamaTela then decides which rule boxes are visible, fills the captions from the
 * current records of those datasets and blocks until the window closes. texto and inteiro read the
 * fields, so an absent or null field gives an empty text or 0 instead of an error.
 */
#include "purchases/U_MsgRegraNaoLocalizada.h"

#include "platform/data/Field.h"
#include "purchases/ItemEntrada.h"

namespace {

// findField is tested for null before use, so a dataset without the column gives the same empty
// string as a null value.
std::string texto(data::Dataset& d, const char* campo) {
    data::Field* f = d.findField(campo);
    return f && !f->isNull() ? f->asString() : std::string();
}

// Absent and null fields both come back as 0, so the caller can't tell them from a stored 0.
int inteiro(data::Dataset& d, const char* campo) {
    data::Field* f = d.findField(campo);
    return f && !f->isNull() ? int(f->asInteger()) : 0;
}

} // namespace

// Both datasets are kept by reference and read again on each ChamaTela call, so they must outlive
// this form.
TF_MsgRegraNaoLocalizada::TF_MsgRegraNaoLocalizada(ui::Component* owner, data::Dataset& item, data::Dataset& nota)
    : ui::Form(owner), item_(item), nota_(nota) {
    setName("F_MsgRegraNaoLocalizada");
    setCaption("ATENÇÃO");
    position = ui::FormPosition::ScreenCenter;
    borderStyle = ui::BorderStyle::Single;
    minimizeIcon = maximizeIcon = false;
    pnTop = create<ui::Panel>("pnTop", this);
    pnTop->setAlign(ui::Align::Top);
    pnTop->setEnabled(false);
    create<ui::Image>("Image1", pnTop)->glyph = ui::glyph::Aviso;
    create<ui::Label>("lbMensagem", pnTop,
                      "Não foram localizadas todas as Regras de Impostos necessárias para realizar a entrada desse "
                      "produto.");
    gbItem = create<ui::GroupBox>("gbItem", pnTop, " Ítem da Nota Entrada ");
    // each key under its own caption
    auto valor = [this](const char* nome, ui::Control* pai, const char* titulo) {
        // The caption label takes the value label's name plus a suffix, so lbNCM_IPI sits beside
        // lbNCM_IPI_Titulo. Only the value label is returned, still without text.
        create<ui::Label>(std::string(nome) + "_Titulo", pai, titulo);
        return create<ui::Label>(nome, pai);
    };
    lbProduto = valor("lbProduto", gbItem, "Produto");
    lbCategoria = valor("lbCategoria", gbItem, "Categoria");
    lbDataEntrada = valor("lbDataEntrada", gbItem, "Data Entrada");

    pnICMS = create<ui::Panel>("pnICMS", this);
    pnICMS->setAlign(ui::Align::Client);
    gbICMS = create<ui::GroupBox>("gbICMS", pnICMS, " Regra de ICMS não localizada ");
    gbICMS->setEnabled(false);
    lbUFOrigem = valor("lbUFOrigem", gbICMS, "UF Origem");
    lbUFDestino = valor("lbUFDestino", gbICMS, "UF Destino");
    create<ui::Label>("lbNatureza", gbICMS, "Natureza");
    DBEdit6 = create<ui::Edit>("DBEdit6", gbICMS);
    create<ui::Label>("lbEnquadramentoICMS", gbICMS, "Enquadramento");
    DBEdit7 = create<ui::Edit>("DBEdit7", gbICMS);
    lbNCM_ICMS = valor("lbNCM_ICMS", gbICMS, "NCM");
    gbIPI = create<ui::GroupBox>("gbIPI", pnICMS, " Regra de IPI não localizada ");
    gbIPI->setEnabled(false);
    lbFornecedorIPI = valor("lbFornecedorIPI", gbIPI, "Fornecedor");
    lbNCM_IPI = valor("lbNCM_IPI", gbIPI, "NCM");
    gbPISCOFINS = create<ui::GroupBox>("gbPISCOFINS", pnICMS, " Regra de PIS/COFINS não localizada ");
    gbPISCOFINS->setEnabled(false);
    lbFornecedorPIS = valor("lbFornecedorPIS", gbPISCOFINS, "Fornecedor");
    lbNCM_PIS = valor("lbNCM_PIS", gbPISCOFINS, "NCM");
    create<ui::Label>("lbEnquadramentoPIS", gbPISCOFINS, "Enquadramento");
    DBEdit15 = create<ui::Edit>("DBEdit15", gbPISCOFINS);
    // These three boxes show texts worked out by ChamaTela and are not bound to a field, so typing
    // in them would change nothing in the invoice.
    for (ui::Edit* e : {DBEdit6, DBEdit7, DBEdit15}) e->setReadOnly(true);

    pnBotom = create<ui::Panel>("pnBotom", this);
    pnBotom->setAlign(ui::Align::Bottom);
    cxButton1 = create<ui::Button>("cxButton1", pnBotom, "OK");
    cxButton1->onClick = [this] { close(); };
}

// The flags only control visibility: ChamaTela(true, false, false) shows the ICMS box alone, yet
// the captions of all three are filled.
void TF_MsgRegraNaoLocalizada::ChamaTela(bool FaltaICMS, bool FaltaIPI, bool FaltaPISCOFINS) {
    gbICMS->setVisible(FaltaICMS);
    gbIPI->setVisible(FaltaIPI);
    gbPISCOFINS->setVisible(FaltaPISCOFINS);
    // The separator is added whatever the fields hold, so code 15 with a null name reads "15 - ".
    lbProduto->setCaption(texto(item_, "CODIGO_MATERIAL") + " - " + texto(item_, "NOME_MATERIAL"));
    lbCategoria->setCaption(texto(nota_, "SEQUENCIAL_CATEGORIA_ENTRADA") + " - " + texto(nota_, "NOME_CATEGORIA"));
    lbDataEntrada->setCaption(texto(nota_, "DATA_ENTRADA"));
    lbUFOrigem->setCaption(texto(nota_, "UF_CLIENTE_FORNECEDOR"));
    lbUFDestino->setCaption(texto(nota_, "UF_EMPRESA"));
    std::string fornecedor = texto(nota_, "CODIGO_FORNECEDOR") + " - " + texto(nota_, "RAZAO_SOCIAL_FORNECEDOR");
    lbFornecedorIPI->setCaption(fornecedor);
    lbFornecedorPIS->setCaption(fornecedor);
    for (ui::Label* l : {lbNCM_ICMS, lbNCM_IPI, lbNCM_PIS}) l->setCaption(texto(item_, "CODIGO_NCM"));
    DBEdit6->setText(purchases::TextoNaturezaEstabelecimento(inteiro(nota_, "NATUREZA_ESTABELECIMENTO")));
    // The invoice has one ENQUADRAMENTO, so its text is worked out once and shown in both the ICMS
    // and the PIS/COFINS box.
    std::string enquadramento = purchases::TextoEnquadramento(inteiro(nota_, "ENQUADRAMENTO"));
    DBEdit7->setText(enquadramento);
    DBEdit15->setText(enquadramento);
    showModal();
}
