#include "transport/freight/U_Fretes_CTRC_Titulo.h"

#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "transport/freight/U_Fretes_CTRC.h"

using data::Value;
using ui::MsgType;
using U_KALDO::detail::valor;

TF_Fretes_CTRC_Titulo::TF_Fretes_CTRC_Titulo(TF_Fretes_CTRC* lista) : TFilter(lista), Lista(lista) {
    setCaption("Informações para o Título");
    auto edita = [this](const char* nome, ui::Control* pai, const char* titulo, ui::Label*& rotulo) {
        create<ui::Label>(std::string("lbl_") + nome, pai, titulo);
        auto* e = create<ui::Edit>(nome, pai);
        rotulo = create<ui::Label>(std::string("lblDesc_") + nome, pai);
        return e;
    };
    gbPagar = create<ui::GroupBox>("gbPagar", this, "Título a Pagar");
    gbPagar->setAlign(ui::Align::Top);
    edtObjetoCusto = edita("edtObjetoCusto", gbPagar, "Objeto de Custo", lblObjetoCusto);
    create<ui::Label>("lblObservacao", gbPagar, "Observação");
    memObservacao = create<ui::Memo>("memObservacao", gbPagar);
    memObservacao->setMaxLength(1024);
    lblVencimentoPagar = create<ui::Label>("lblVencimentoPagar", gbPagar, "Vencimento");
    dtVencimentoPagar = create<ui::DateEdit>("dtVencimentoPagar", gbPagar);
    edtContaPagar = edita("edtContaPagar", gbPagar, "Conta Contábil", lblContaPagar);
    gbReceber = create<ui::GroupBox>("gbReceber", this, "Título a Receber");
    gbReceber->setAlign(ui::Align::Client);
    edtObjetoCustoReceber = edita("edtObjetoCustoReceber", gbReceber, "Objeto de Custo", lblObjetoCustoReceber);
    edtEspecieCobranca = edita("edtEspecieCobranca", gbReceber, "Espécie Cobrança", lblEspecieCobranca);
    create<ui::Label>("lblVencimentoReceber", gbReceber, "Vencimento");
    dtVencimentoReceber = create<ui::DateEdit>("dtVencimentoReceber", gbReceber);
    create<ui::Label>("lblObservacaoReceber", gbReceber, "Observação");
    memObservacaoReceber = create<ui::Memo>("memObservacaoReceber", gbReceber);
    memObservacaoReceber->setMaxLength(1024);
    edtContaReceber = edita("edtContaReceber", gbReceber, "Conta Contábil", lblContaReceber);
    lblTituloContaReceber = dynamic_cast<ui::Label*>(findComponent("lbl_edtContaReceber"));

    Q_Parametro_Receber = create<data::Query>("Q_Parametro_Receber");
    Q_Parametro_Receber->sql = {"/*PRG# 6758*/ SELECT OBJETO_CUSTO_RECEBER_FRETE, ESPECIE_COBRANCA_FRETE,",
                                "       EMPENHO_RECEBER_DE_FRETE, EMPENHO_RECEBER_FE_FRETE, EMPENHO_FRETE",
                                "  FROM KALDO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :EMPRESA"};
    Q_FreteCTRC = create<data::Query>("Q_FreteCTRC");
    Q_FreteCTRC->sql = {"/*PRG# 6758*/ SELECT ER.CODIGO_REGIAO_UF REGIAO_UF_REMETENTE, ED.CODIGO_REGIAO_UF REGIAO_UF_DESTINATARIO",
                        "  FROM KALDO_PEC.FRETE_CTRC F",
                        "  JOIN KALDO_VEN.ENTIDADE R ON R.ID_ENTIDADE = F.ID_ENTIDADE_REMETENTE",
                        "  JOIN KALDO_VEN.ENTIDADE D ON D.ID_ENTIDADE = F.ID_ENTIDADE_DESTINATARIO",
                        "  JOIN KALDO_MAT.ESTADO ER ON ER.UF = R.UF",
                        "  JOIN KALDO_MAT.ESTADO ED ON ED.UF = D.UF",
                        " WHERE F.ID_FRETE_CTRC = :ID_FRETE_CTRC"};
    Q_NaturezaCarga = create<data::Query>("Q_NaturezaCarga");
    Q_NaturezaCarga->sql = {"/*PRG# 6758*/ SELECT INCLUI_TITULO_PAGAR, CODIGO_EMPENHO_PAGAR, CODIGO_EMPENHO_RECEBER,",
                            "       OBJETO_CUSTO_PAGAR, OBJETO_CUSTO_RECEBER",
                            "  FROM KALDO_PEC.NATUREZA_CARGA WHERE ID_NATUREZA_CARGA = :ID_NATUREZA_CARGA"};

    edtObjetoCusto->onExit = [this] { ObjetoCustoExit(edtObjetoCusto, lblObjetoCusto); };
    edtObjetoCustoReceber->onExit = [this] { ObjetoCustoExit(edtObjetoCustoReceber, lblObjetoCustoReceber); };
    edtEspecieCobranca->onExit = [this] { EspecieCobrancaExit(); };
    edtContaPagar->onExit = [this] { ContaExit(edtContaPagar, lblContaPagar); };
    edtContaReceber->onExit = [this] { ContaExit(edtContaReceber, lblContaReceber); };
    dtVencimentoPagar->onExit = [this] { VencimentoExit(dtVencimentoPagar); };
    dtVencimentoReceber->onExit = [this] { VencimentoExit(dtVencimentoReceber); };
    B_OK->onClick = [this] { B_OKClick(); };
    B_Cancela->onClick = [this] { setModalResult(ui::Result_Cancel); };
    onShow = [this] { FormShow(); };
    created();
}

bool TF_Fretes_CTRC_Titulo::IncluiTituloPagar() const {
    return Q_NaturezaCarga->active() && !Q_NaturezaCarga->isEmpty() &&
           Q_NaturezaCarga->fieldByName("INCLUI_TITULO_PAGAR").asInteger() == 1;
}

void TF_Fretes_CTRC_Titulo::trava(ui::Edit* campo, const Value& v) {
    bool fixo = !v.isNull();
    if (fixo) campo->setText(data::valueAsString(v));
    campo->setEnabled(!fixo);
    campo->setColor(fixo ? ui::clMenu : ui::clWindow);
}

void TF_Fretes_CTRC_Titulo::FormShow() {
    plano_contas_unificado = int(data::valueAsInteger(U_KALDO::ConfigValue("plano_contas_unificado")));
    if (lblTituloContaReceber) lblTituloContaReceber->setCaption(plano_contas_unificado == 1 ? "Conta Contábil" : "Empenho");
    auto& f = Lista->Q_Fretes;
    Q_Parametro_Receber->close();
    Q_Parametro_Receber->paramByName("EMPRESA").setValue(Value(Lista->Empresa()));
    Q_Parametro_Receber->open();
    if (!Q_Parametro_Receber->isEmpty()) {
        auto t = [this](const char* c) { return Q_Parametro_Receber->fieldByName(c).asString(); };
        edtObjetoCustoReceber->setText(t("OBJETO_CUSTO_RECEBER_FRETE"));
        edtEspecieCobranca->setText(t("ESPECIE_COBRANCA_FRETE"));
        dtVencimentoReceber->setDate(Lista->vencimento_receber);
        edtContaPagar->setText(t("EMPENHO_FRETE"));
        Q_FreteCTRC->close();
        Q_FreteCTRC->paramByName("ID_FRETE_CTRC").setValue(f.fieldValue("ID_FRETE_CTRC"));
        Q_FreteCTRC->open();
        if (!Q_FreteCTRC->isEmpty())
            edtContaReceber->setText(Q_FreteCTRC->fieldByName("REGIAO_UF_REMETENTE").asString() != "DE"
                                         ? t("EMPENHO_RECEBER_FE_FRETE")
                                         : t("EMPENHO_RECEBER_DE_FRETE"));
    }
    Q_NaturezaCarga->close();
    Q_NaturezaCarga->paramByName("ID_NATUREZA_CARGA").setValue(f.fieldValue("ID_NATUREZA_CARGA"));
    Q_NaturezaCarga->open();
    auto nat = [this](const char* c) { return Q_NaturezaCarga->isEmpty() ? Value() : Q_NaturezaCarga->fieldValue(c); };
    trava(edtContaPagar, nat("CODIGO_EMPENHO_PAGAR"));
    trava(edtObjetoCusto, nat("OBJETO_CUSTO_PAGAR"));
    trava(edtContaReceber, nat("CODIGO_EMPENHO_RECEBER"));
    trava(edtObjetoCustoReceber, nat("OBJETO_CUSTO_RECEBER"));
    ObjetoCustoExit(edtObjetoCusto, lblObjetoCusto);
    ObjetoCustoExit(edtObjetoCustoReceber, lblObjetoCustoReceber);
    EspecieCobrancaExit();
    lblContaReceber->setCaption(data::valueAsString(
        valor({"SELECT DESCRICAO FROM KALDO_GER.EMPENHO WHERE CODIGO_EMPENHO = :c"}, {{"c", Value(edtContaReceber->text())}})));
    lblContaPagar->setCaption(data::valueAsString(
        valor({"SELECT DESCRICAO FROM KALDO_GER.EMPENHO WHERE CODIGO_EMPENHO = :c"}, {{"c", Value(edtContaPagar->text())}})));

    bool gerarTitulo = data::valueAsInteger(U_KALDO::ConfigValue("gerar_titulo_frete_ctrc")) == 1;
    if (gerarTitulo || Lista->PagadorColigado()) {
        gbPagar->setVisible(IncluiTituloPagar());
        setHeight(IncluiTituloPagar() ? 399 : 242);
        if (!gerarTitulo) {
            gbReceber->hide();
            dtVencimentoPagar->hide();
            lblVencimentoPagar->hide();
            gbPagar->setCaption("Nota de Entrada");
            setHeight(242);
        } else {
            gbReceber->show();
            dtVencimentoPagar->show();
            lblVencimentoPagar->show();
            dtVencimentoPagar->setDate(Lista->vencimento_pagar);
            gbPagar->setCaption("Título a Pagar");
        }
    }
    if (Lista->PagadorTerceiro()) {
        gbPagar->hide();
        gbReceber->show();
        setHeight(239);
    }
}

void TF_Fretes_CTRC_Titulo::ObjetoCustoExit(ui::Edit* campo, ui::Label* rotulo) {
    std::string t = rtl::trim(campo->text());
    if (t.empty()) {
        rotulo->setCaption("");
        return;
    }
    Value d = valor({"SELECT DESCRICAO FROM KALDO_GER.OBJETO_CUSTO WHERE CODIGO_OBJETO_CUSTO = :c"}, {{"c", Value(t)}});
    if (d.isNull()) campo->setText("");
    rotulo->setCaption(data::valueAsString(d));
}

void TF_Fretes_CTRC_Titulo::EspecieCobrancaExit() {
    std::string t = rtl::trim(edtEspecieCobranca->text());
    if (t.empty()) {
        lblEspecieCobranca->setCaption("");
        return;
    }
    Value d = valor({"SELECT DESCRICAO FROM KALDO_FIN.ESPECIE_COBRANCA WHERE ID_ESPECIE_COBRANCA = :c"}, {{"c", Value(t)}});
    if (d.isNull()) edtEspecieCobranca->setText("");
    lblEspecieCobranca->setCaption(data::valueAsString(d));
}

void TF_Fretes_CTRC_Titulo::ContaExit(ui::Edit* campo, ui::Label* rotulo) {
    std::string t = rtl::trim(campo->text());
    if (t.empty()) return;
    auto c = U_KALDO::detail::abre({"SELECT DESCRICAO, NVL(ATIVO, 0) ATIVO, NVL(TIPO_EMPENHO_FINANCEIRO, 0) FINANCEIRO",
                                    "  FROM KALDO_GER.EMPENHO WHERE CODIGO_EMPENHO = :c"},
                                   {{"c", Value(t)}});
    if (c->isEmpty()) campo->setText("");
    rotulo->setCaption(c->isEmpty() ? "" : c->fieldByName("DESCRICAO").asString());
    bool unificado = plano_contas_unificado != 0;
    if (c->isEmpty() || c->fieldByName("ATIVO").asInteger() != 1) {
        ui::messageDlg(unificado ? "Conta Contábil Desativada!!" : "Empenho Desativado!!", MsgType::Warning, ui::Buttons_OK);
        campo->setFocus();
    }
    if (c->isEmpty() || c->fieldByName("FINANCEIRO").asInteger() != 1) {
        ui::messageDlg(unificado ? "Conta Contábil não ativada para Financeiro!!" : "Empenho não ativado para Financeiro!!",
                       MsgType::Warning, ui::Buttons_OK);
        campo->setFocus();
    }
}

void TF_Fretes_CTRC_Titulo::VencimentoExit(ui::DateEdit* data) {
    if (!data->isNull() && data->dateOr() < U_KALDO::ServerDateTime()) {
        ui::messageDlg("Data Inválida para o Vencimento", MsgType::Information, ui::Buttons_OK);
        data->setFocus();
    }
}

void TF_Fretes_CTRC_Titulo::B_OKClick() {
    Lista->objeto_custo = edtObjetoCusto->text();
    Lista->observacao = memObservacao->text();
    Lista->vencimento_pagar = dtVencimentoPagar->dateOr(Lista->vencimento_pagar);
    Lista->empenho_pagar = edtContaPagar->text();
    Lista->objeto_custo_receber = edtObjetoCustoReceber->text();
    Lista->especie_cobranca_receber = edtEspecieCobranca->text();
    Lista->vencimento_receber = dtVencimentoReceber->dateOr(Lista->vencimento_receber);
    Lista->observacao_receber = memObservacaoReceber->text();
    Lista->empenho_receber = edtContaReceber->text();
    setModalResult(ui::Result_OK);
}
