// The item window's social-security withholding (REINF): tax type and service
// classification, the principal and additional retentions computed by the database, their
// releases, totals and the values not withheld because of processes.
#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/data/StoredProc.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "purchases/U_Nota_Entrada_Detalhe_Item_Novo.h"
#include "purchases/U_Nota_Entrada_Detalhe_Item_NovoInterno.h"
#include "purchases/U_Nota_Entrada_Detalhe_Item_Processos.h"

using data::Value;
using namespace item_entrada;

namespace {

// Background of a retention edit whose release box is ticked and whose amount can be typed; the
// same edit goes back to clBtnFace once the box is cleared.
constexpr ui::Color kAmareloClaro = ui::rgb(255, 255, 174);

// The REINF tax types of entries allowed for the category (:categoria).
const char* const kTiposImposto =
    " FROM KALDO_FIS.TIPO_IMPOSTO T"
    " WHERE T.ENTRADA = 1 AND T.REINF_RETENCAO_PREVIDENCIARIA = 1"
    "   AND (NVL(T.PERMITIR_TODAS_CATEGORIAS, 1) = 1 OR EXISTS (SELECT 1 FROM KALDO_FIS.TIPO_IMPOSTO_CATEGORIA_ENTRADA C"
    "        WHERE C.CODIGO_TIPO_IMPOSTO = T.CODIGO_TIPO_IMPOSTO AND C.SEQUENCIAL_CATEGORIA_ENTRADA = :categoria))";

} // namespace

// Builds the page in two passes: first the controls, bound to the item through DS_Item, then their
// handlers. The order matters because the handlers copy the control pointers when they are made,
// so f3(btnTipoImposto) needs the button to exist already. The page ends up switched off until
// chkPossuiContribuicao is clicked.
void TF_Nota_Entrada_Detalhe_Item_Novo::CriaPrevidencia() {
    auto* ds = DS_Item;
    tbPrevidencia = create<ui::TabSheet>("tbPrevidencia", PageControl4, "Previdência");
    tbPrevidencia->setPageControl(PageControl4);
    chkPossuiContribuicao = caixa(*this, "chkPossuiContribuicao", tbPrevidencia,
                                  "Possui Retenção da Contribuição Previdenciária", ds, "PREV_POSSUI_CONTRIBUICAO");
    pnlPrevClient = create<ui::Panel>("pnlPrevClient", tbPrevidencia);
    edtTipoImposto = campo(*this, "edtTipoImposto", pnlPrevClient, "Tipo Imposto", ds, "CODIGO_TIPO_IMPOSTO");
    btnTipoImposto = create<ui::Button>("btnTipoImposto", pnlPrevClient, "...");
    lblTipoImposto = create<ui::Label>("lblTipoImposto", pnlPrevClient, "");
    edtTipoServico = campo(*this, "edtTipoServico", pnlPrevClient, "Tipo Serviço", ds, "CODIGO_TIPO_SERVICO");
    btnTipoServico = create<ui::Button>("btnTipoServico", pnlPrevClient, "...");
    lblTipoServico = create<ui::Label>("lblTipoServico", pnlPrevClient, "");
    pcPrevidencia = create<ui::PageControl>("pcPrevidencia", tbPrevidencia);
    tbPrincipal = create<ui::TabSheet>("tbPrincipal", pcPrevidencia, "Retenção Principal");
    tbPrincipal->setPageControl(pcPrevidencia);
    tbAdicional = create<ui::TabSheet>("tbAdicional", pcPrevidencia, "Retenção Adicional");
    tbAdicional->setPageControl(pcPrevidencia);
    edtPrevBaseCalculo = campo(*this, "edtPrevBaseCalculo", tbPrincipal, "Base Cálculo", ds, "PREV_BASE_CALCULO");
    edtPrincipalAliq = campo(*this, "edtPrincipalAliq", tbPrincipal, "Alíquota", ds, "PREV_ALIQUOTA");
    edtPrincipalSub =
        campo(*this, "edtPrincipalSub", tbPrincipal, "Ret. Subcontratados (-)", ds, "PREV_RETENCAO_SUBCONTRATADO");
    edtPrincipalRetApurada =
        campo(*this, "edtPrincipalRetApurada", tbPrincipal, "Retenção Apurada (+)", ds, "PREV_RETENCAO_PRINCIPAL");
    chkLiberaRetencaoPrincipal = caixa(*this, "chkLiberaRetencaoPrincipal", tbPrincipal, "", ds,
                                       "LIBERA_RETENCAO_PRINCIPAL");
    lblPrevProcessoPrincipal = create<ui::Label>("lblPrevProcessoPrincipal", tbPrincipal, "Detalhes");
    lblTotalPrincipal = create<ui::Label>("lblTotalPrincipal", tbPrincipal, "");
    edt15Anos = campo(*this, "edt15Anos", tbAdicional, "Base 15 Anos", ds, "PREV_BASE_15_ANOS");
    edtAliq15Anos = campo(*this, "edtAliq15Anos", tbAdicional, "Alíquota", ds, "PREV_ALIQUOTA_15_ANOS");
    edt20anos = campo(*this, "edt20anos", tbAdicional, "Base 20 Anos", ds, "PREV_BASE_20_ANOS");
    edtAliq20Anos = campo(*this, "edtAliq20Anos", tbAdicional, "Alíquota", ds, "PREV_ALIQUOTA_20_ANOS");
    edt25Anos = campo(*this, "edt25Anos", tbAdicional, "Base 25 Anos", ds, "PREV_BASE_25_ANOS");
    edtAliq25Anos = campo(*this, "edtAliq25Anos", tbAdicional, "Alíquota", ds, "PREV_ALIQUOTA_25_ANOS");
    edtAdicionalApurada =
        campo(*this, "edtAdicionalApurada", tbAdicional, "Retenção Apurada (+)", ds, "PREV_RETENCAO_ADICIONAL");
    chkLiberaRetencaoAdicional = caixa(*this, "chkLiberaRetencaoAdicional", tbAdicional, "", ds,
                                       "LIBERA_RETENCAO_ADICIONAL");
    lblPrevProcessoAdicional = create<ui::Label>("lblPrevProcessoAdicional", tbAdicional, "Detalhes");
    lblTotalAdicional = create<ui::Label>("lblTotalAdicional", tbAdicional, "");
    pnlTotalPrev = create<ui::Panel>("pnlTotalPrev", tbPrevidencia);
    create<ui::Label>("lbTotalRetencao", pnlTotalPrev, "Total Retenção");
    lblTotalGeral = create<ui::Label>("lblTotalGeral", pnlTotalPrev, "");

    // Makes a key handler that turns F3 (key code 114) into a click on the lookup button beside
    // the edit. A disabled button ignores the key, so the shortcut can't get past
    // HabilitaPrevidencia.
    auto f3 = [](ui::Button* b) {
        return [b](int& key, ui::ShiftState) {
            if (key == 114 && b->enabled()) b->click();
        };
    };
    edtTipoImposto->onKeyDown = f3(btnTipoImposto);
    edtTipoServico->onKeyDown = f3(btnTipoServico);
    edtTipoImposto->onExit = [this] { edtTipoImpostoExit(); };
    edtTipoServico->onExit = [this] { edtTipoServicoExit(); };
    // The subcontracted retention is not an input of the database calculation, yet it belongs in
    // this list: the recalculation finishes in TotalizaRetencaoPrevidencia, which subtracts it
    // from the principal total.
    for (ui::DbEdit* e : {edtPrevBaseCalculo, edtPrincipalSub, edt15Anos, edt20anos, edt25Anos, edtPrincipalAliq,
                          edtAliq15Anos, edtAliq20Anos, edtAliq25Anos})
        e->onExit = [this] { CalculaRetencaoPrevidencia(); };
    // A retention typed by hand is a result, not an input of the stored procedure, so leaving
    // these edits just refreshes the totals.
    for (ui::DbEdit* e : {edtPrincipalRetApurada, edtAdicionalApurada})
        e->onExit = [this] { TotalizaRetencaoPrevidencia(); };
    chkPossuiContribuicao->onClick = [this] { chkPossuiContribuicaoClick(); };
    // Pairs each release box with the retention edit it opens. The lambda copies both names with
    // initialisers because structured bindings can't be captured plainly in C++17, and the loop
    // variables are gone by the time of the click.
    for (auto [caixaLib, edit] : std::initializer_list<std::pair<ui::DbCheckBox*, ui::DbEdit*>>{
             {chkLiberaRetencaoPrincipal, edtPrincipalRetApurada}, {chkLiberaRetencaoAdicional, edtAdicionalApurada}})
        caixaLib->onClick = [this, caixaLib = caixaLib, edit = edit] {
            bool marcado = caixaLib->checked();
            edit->setEnabled(marcado);
            edit->setReadOnly(!marcado);
            edit->setColor(marcado ? kAmareloClaro : ui::clBtnFace);
            edit->setFontColor(marcado ? ui::clBlack : ui::clGray);
            // Clearing the box gives the amount back to the calculation, which overwrites the
            // typed value because the box now reads unchecked. The MainTable test skips this when
            // the window has no table assigned.
            if (!marcado && MainTable) CalculaRetencaoPrevidencia();
        };
    tbPrevidencia->onShow = [this] { tbPrevidenciaShow(); };
    HabilitaPrevidencia(false);
}

// Switches the whole page on or off: lookup and detail handlers, enabled state, read-only state
// and colour. It writes nothing to the item, so amounts entered earlier survive switching off.
void TF_Nota_Entrada_Detalhe_Item_Novo::HabilitaPrevidencia(bool ligado) {
    btnTipoImposto->onClick = ligado ? std::function<void()>([this] { btnTipoImpostoClick(); }) : nullptr;
    btnTipoServico->onClick = ligado ? std::function<void()>([this] { btnTipoServicoClick(); }) : nullptr;
    lblPrevProcessoPrincipal->onClick =
        ligado ? std::function<void()>([this] {
            // Company and item number are read inside the lambda, at the moment of the click, so
            // the window opens for the current item and not for the one present when the handler
            // was attached.
            AbreProcessosRetencao(0, "PREV_VALOR_PROCESSO_PRINCIPAL", cabecalho("CODIGO_EMPRESA"),
                                  num("SEQUENCIAL_ITEM_ENTRADA"));
        })
               : nullptr;
    lblPrevProcessoAdicional->onClick =
        ligado ? std::function<void()>([this] {
            AbreProcessosRetencao(1, "PREV_VALOR_PROCESSO_ADICIONAL", cabecalho("CODIGO_EMPRESA"),
                                  num("SEQUENCIAL_ITEM_ENTRADA"));
        })
               : nullptr;
    // Walks the direct children of these four containers. chkPossuiContribuicao sits on
    // tbPrevidencia itself and is therefore left alone; if it were disabled here, the page could
    // not be switched on again.
    for (ui::Control* pai : std::initializer_list<ui::Control*>{pnlPrevClient, pnlTotalPrev, tbPrincipal, tbAdicional})
        for (ui::Control* c : pai->controls()) {
            // The release boxes are set by chkPossuiContribuicaoClick after this routine returns.
            if (c == chkLiberaRetencaoPrincipal || c == chkLiberaRetencaoAdicional) continue;
            c->setEnabled(ligado);
        }
    // Rates and calculated retentions are missing from this list on purpose of their own rules:
    // tbPrevidenciaShow decides whether rates can be typed, and the release boxes decide for the
    // retentions.
    for (ui::DbEdit* e : {edtTipoImposto, edtTipoServico, edtPrevBaseCalculo, edtPrincipalSub, edt15Anos, edt20anos,
                          edt25Anos}) {
        e->setReadOnly(!ligado);
        e->setColor(ligado ? ui::clWhite : ui::clBtnFace);
    }
}

// Reacts to the main box of the page. Outside edit mode the click has no effect, and in situation
// "F" it ends with Abort before a control or field is touched.
void TF_Nota_Entrada_Detalhe_Item_Novo::chkPossuiContribuicaoClick() {
    if (!editando()) return;
    if (situacao() == "F") throw rtl::Abort();
    bool ligado = chkPossuiContribuicao->checked();
    HabilitaPrevidencia(ligado);
    // Proposes a base only while it is zero, so a base already typed is kept. With merchandise
    // 1000, accessory expenses 50 and discount 30 the proposal is 1020, or 1050 when
    // cbNaoConsideraDesconto is ticked.
    if (ligado && num("PREV_BASE_CALCULO") == 0)
        poe("PREV_BASE_CALCULO", num("VALOR_MERCADORIA") + num("DESPESAS_ACESSORIAS") -
                                     (cbNaoConsideraDesconto->checked() ? 0 : num("DESCONTO_NOTA")));
    chkLiberaRetencaoPrincipal->setEnabled(ligado);
    chkLiberaRetencaoAdicional->setEnabled(ligado);
}

// Offers the tax types through the same kTiposImposto filter that edtTipoImpostoExit uses to check
// a typed code, so list and check agree on the category. The exit routine is called directly
// because writing the field does not leave the edit.
void TF_Nota_Entrada_Detalhe_Item_Novo::btnTipoImpostoClick() {
    TF_PesquisaGlobal2 p(this);
    p.Valores = {{"categoria", Value(cabecalho("SEQUENCIAL_CATEGORIA_ENTRADA"))}};
    Value v = p.Open("SELECT /*PRG #1757*/ T.CODIGO_TIPO_IMPOSTO \"Código\", T.DESCRICAO \"Nome\"" +
                         std::string(kTiposImposto),
                     1, 2, 1, pgWordSearch);
    if (v.isNull() || !editando()) return;
    f("CODIGO_TIPO_IMPOSTO").setValue(v);
    edtTipoImpostoExit();
}

// Loads everything that depends on the tax type: description, the four rates, missing bases, the
// retentions and the permission to change rates. An empty code clears the description alone and
// leaves rates and amounts as they were.
void TF_Nota_Entrada_Detalhe_Item_Novo::edtTipoImpostoExit() {
    if (!editando()) return;
    if (f("CODIGO_TIPO_IMPOSTO").isNull()) {
        descreve(lblTipoImposto, "DESCRICAO_TIPO_IMPOSTO", Value());
        return;
    }
    data::Query q;
    q.sql = {"SELECT /*PRG #1757*/ T.*" + std::string(kTiposImposto), "   AND T.CODIGO_TIPO_IMPOSTO = :codigo"};
    q.paramByName("categoria").setValue(Value(cabecalho("SEQUENCIAL_CATEGORIA_ENTRADA")));
    q.paramByName("codigo").setValue(f("CODIGO_TIPO_IMPOSTO").value());
    q.open();
    // An unknown code, or one not allowed for the category, stays in the field with its
    // description cleared and the focus sent back. The rates of the previous type are not
    // replaced.
    if (q.isEmpty()) {
        descreve(lblTipoImposto, "DESCRICAO_TIPO_IMPOSTO", Value());
        ui::messageDlg("Código tipo imposto informado não foi encontrado.\r Verifique o cadastro de Tipo Imposto!",
                       ui::MsgType::Warning, {ui::Button_OK});
        if (edtTipoImposto->canFocus()) edtTipoImposto->setFocus();
        return;
    }
    descreve(lblTipoImposto, "DESCRICAO_TIPO_IMPOSTO", q.fieldByName("DESCRICAO").value());
    // A supplier flagged with 1 takes the CPRB rate as the principal rate; a null flag or another
    // value takes the ordinary principal rate. The three additional rates don't depend on this
    // flag.
    Value cprb = U_KALDO::RetornaCampo("KALDO_MAT.FORNECEDOR", "PREVIDENCIA_SOBRE_RECEITA_BRU", "CODIGO_FORNECEDOR", "",
                                       Value(cabecalho("CODIGO_FORNECEDOR")));
    bool receitaBruta = !cprb.isNull() && data::valueAsFloat(cprb) == 1;
    f("PREV_ALIQUOTA").setValue(q.fieldByName(receitaBruta ? "REINF_ALIQUOTA_CPRB" : "REINF_ALIQUOTA_PRINCIPAL").value());
    f("PREV_ALIQUOTA_15_ANOS").setValue(q.fieldByName("REINF_ALIQUOTA_15_ANOS").value());
    f("PREV_ALIQUOTA_20_ANOS").setValue(q.fieldByName("REINF_ALIQUOTA_20_ANOS").value());
    f("PREV_ALIQUOTA_25_ANOS").setValue(q.fieldByName("REINF_ALIQUOTA_25_ANOS").value());
    // Fills nulls with 0 and keeps amounts that are already there, so changing the tax type does
    // not erase typed bases.
    for (const char* c : {"PREV_BASE_CALCULO", "PREV_RETENCAO_SUBCONTRATADO", "PREV_BASE_15_ANOS", "PREV_BASE_20_ANOS",
                          "PREV_BASE_25_ANOS", "PREV_RETENCAO_ADICIONAL"})
        if (f(c).isNull()) f(c).setFloat(0);
    CalculaRetencaoPrevidencia();
    // The permission goes to the member and, where the item has the field, to the field too. Both
    // must be written before tbPrevidenciaShow, which reloads the member from the field and would
    // otherwise bring back the previous type's permission.
    permitirAliquotasDiversas = comoNumero(q.fieldByName("PERMITIR_ALIQUOTAS_DIVERSAS").value()) != 0;
    if (data::Field* x = item().findField("PERMITIR_ALIQUOTAS_DIVERSAS")) x->setValue(q.fieldByName("PERMITIR_ALIQUOTAS_DIVERSAS").value());
    tbPrevidenciaShow();
}

// Opens or locks the four rate edits. When the item carries the permission field its value wins;
// without the field the member keeps what the last tax type set.
void TF_Nota_Entrada_Detalhe_Item_Novo::tbPrevidenciaShow() {
    if (data::Field* x = MainTable ? item().findField("PERMITIR_ALIQUOTAS_DIVERSAS") : nullptr)
        permitirAliquotasDiversas = comoNumero(x->value()) != 0;
    for (ui::DbEdit* e : {edtPrincipalAliq, edtAliq15Anos, edtAliq20Anos, edtAliq25Anos}) {
        e->setReadOnly(!permitirAliquotasDiversas);
        e->setColor(permitirAliquotasDiversas ? ui::clWindow : ui::clBtnFace);
    }
}

// Lists the whole service classification view, with no category filter, and hands the chosen code
// to edtTipoServicoExit for its description.
void TF_Nota_Entrada_Detalhe_Item_Novo::btnTipoServicoClick() {
    TF_PesquisaGlobal2 p(this);
    Value v = p.Open("SELECT /*PRG #1757*/ CODIGO \"Código\", DESCRICAO \"Descrição\""
                     " FROM KALDO_FIS.V_REINF_CLASSIFICACAO_SERVICOS",
                     1, 2, 1, pgWordSearch);
    if (v.isNull() || !editando()) return;
    f("CODIGO_TIPO_SERVICO").setValue(v);
    edtTipoServicoExit();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::edtTipoServicoExit() {
    if (!editando()) return;
    if (f("CODIGO_TIPO_SERVICO").isNull()) {
        descreve(lblTipoServico, "DESCRICAO_TIPO_SERVICO", Value());
        return;
    }
    Value d = U_KALDO::RetornaCampo("KALDO_FIS.V_REINF_CLASSIFICACAO_SERVICOS", "DESCRICAO", "CODIGO", "",
                                    f("CODIGO_TIPO_SERVICO").value());
    // Runs before the null test so that an unknown code also wipes the description left by the
    // previous one.
    descreve(lblTipoServico, "DESCRICAO_TIPO_SERVICO", d);
    if (d.isNull()) {
        ui::messageDlg("Código tipo serviço informado não foi encontrado.", ui::MsgType::Warning, {ui::Button_OK});
        if (edtTipoServico->canFocus()) edtTipoServico->setFocus();
    }
}

// Lets the database compute both retentions from the bases and rates, then stores them and
// refreshes the totals. Outside edit mode the results are dropped and the total labels stay
// unchanged.
void TF_Nota_Entrada_Detalhe_Item_Novo::CalculaRetencaoPrevidencia() {
    data::StoredProc p;
    p.storedProcName = "KALDO_MAT.PKG_ITEM_ENTRADA.CALCULAR_IMPOSTOS_PREVIDENCIA";
    // Parameter names are derived from the field names, PREV_BASE_15_ANOS becoming
    // p_prev_base_15_anos, so renaming a field here also changes the parameter sent to the
    // procedure.
    for (const char* c : {"PREV_BASE_CALCULO", "PREV_ALIQUOTA", "PREV_BASE_15_ANOS", "PREV_ALIQUOTA_15_ANOS",
                          "PREV_BASE_20_ANOS", "PREV_ALIQUOTA_20_ANOS", "PREV_BASE_25_ANOS", "PREV_ALIQUOTA_25_ANOS"})
        p.paramByName(std::string("p_") + rtl::lower(c)).setValue(Value(num(c)));
    p.addParam("p_valor_principal", data::ParamDir::InOut).setValue(Value(0.0));
    p.addParam("p_valor_adicional", data::ParamDir::InOut).setValue(Value(0.0));
    p.execProc();
    if (!editando()) return;
    // A released retention keeps the amount typed by the user; the computed one is discarded. Each
    // box protects its own amount.
    if (!chkLiberaRetencaoPrincipal->checked())
        poe("PREV_RETENCAO_PRINCIPAL", comoNumero(p.paramByName("p_valor_principal").value()));
    if (!chkLiberaRetencaoAdicional->checked())
        poe("PREV_RETENCAO_ADICIONAL", comoNumero(p.paramByName("p_valor_adicional").value()));
    TotalizaRetencaoPrevidencia();
}

// Computes net totals from the item and the process amounts held in members. With principal 110,
// subcontracted 10 and process 20 the principal is 80; additional 30 less process 5 is 25; the
// general total is 105. The members keep the unformatted values, and negative totals are not cut
// to zero.
void TF_Nota_Entrada_Detalhe_Item_Novo::TotalizaRetencaoPrevidencia() {
    PREV_TOTAL_PRINCIPAL = num("PREV_RETENCAO_PRINCIPAL") - num("PREV_RETENCAO_SUBCONTRATADO") -
                           PREV_VALOR_PROCESSO_PRINCIPAL;
    PREV_TOTAL_ADICIONAL = num("PREV_RETENCAO_ADICIONAL") - PREV_VALOR_PROCESSO_ADICIONAL;
    PREV_TOTAL_GERAL = PREV_TOTAL_PRINCIPAL + PREV_TOTAL_ADICIONAL;
    lblTotalPrincipal->setCaption(rtl::formatFloat(",0.00", PREV_TOTAL_PRINCIPAL));
    lblTotalAdicional->setCaption(rtl::formatFloat(",0.00", PREV_TOTAL_ADICIONAL));
    lblTotalGeral->setCaption(rtl::formatFloat(",0.00", PREV_TOTAL_GERAL));
}

// Sums the values not withheld, "P" for principal and "A" for additional. An aggregate without
// GROUP BY returns one row even for an item with no processes, and NVL makes it 0. The labels are
// not updated here; that needs TotalizaRetencaoPrevidencia afterwards.
void TF_Nota_Entrada_Detalhe_Item_Novo::LeProcessosRetencao() {
    data::Query q;
    q.sql = {"/*PRG #1757*/ SELECT NVL(SUM(DECODE(TIPO, 'P', VALOR, 0)), 0) P, NVL(SUM(DECODE(TIPO, 'A', VALOR, 0)), 0) A",
             "  FROM KALDO_MAT.ITEM_ENTRADA_PROCESSO WHERE SEQUENCIAL_ITEM_ENTRADA = :item"};
    q.paramByName("item").setValue(f("SEQUENCIAL_ITEM_ENTRADA").value());
    q.open();
    PREV_VALOR_PROCESSO_PRINCIPAL = comoNumero(q.fieldByName("P").value());
    PREV_VALOR_PROCESSO_ADICIONAL = comoNumero(q.fieldByName("A").value());
}

// Opens the process window for one retention, 0 meaning principal and other values additional,
// then takes its total into the member chosen by campo and recalculates.
void TF_Nota_Entrada_Detalhe_Item_Novo::AbreProcessosRetencao(int tipo, const char* campo, double empresa,
                                                              double sequencialItem) {
    PreGravaItemDistribuicao();
    // The item number argument was read before PreGravaItemDistribuicao ran. If it was 0, the
    // number is read again from the item at this point.
    TF_Nota_Entrada_Detalhe_Item_Processos janela(this, empresa, tipo == 0 ? "P" : "A",
                                                  sequencialItem != 0 ? sequencialItem : num("SEQUENCIAL_ITEM_ENTRADA"));
    janela.showModal();
    double total = janela.valorTotalDosProcessos();
    (std::string(campo) == "PREV_VALOR_PROCESSO_PRINCIPAL" ? PREV_VALOR_PROCESSO_PRINCIPAL
                                                            : PREV_VALOR_PROCESSO_ADICIONAL) = total;
    // The total is copied to the item only where that field exists and the item is being edited;
    // the member set above is what the totals use.
    if (data::Field* x = item().findField(campo); x && editando()) x->setFloat(total);
    CalculaRetencaoPrevidencia();
}
