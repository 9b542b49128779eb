/*
 * Shows the weights and limits the caller placed in dadosJustificativa, requires a written
 * justification, stores the release and then notifies the supervisors. The caller must fill
 * dadosJustificativa before showing the form, because FormShow copies it into the labels. Saving
 * runs in a fixed order: check the text, update and commit, set the OK result, send the mail. By
 * the time the mail is prepared the release is already stored, so trouble with the mail does not
 * undo it.
 */
#include "billing/U_PesagemJustificativaDivergenciaCarregamento.h"

#include <cmath>

#include "billing/Faturar.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Database.h"
#include "platform/net/Mail.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;
namespace consulta = U_KALDO::detail;

TF_PesagemJustificativaDivergenciaCarregamento::TF_PesagemJustificativaDivergenciaCarregamento(ui::Component* owner)
    : TF_Single_Form5(owner) {
    setCaption("Justificativa Diferença de Peso");
    btnGravar = create<ui::Button>("btnGravar", ToolBar1, "&Gravar");
    btnGravar->setHint("Gravar Justificativa");
    pnlMensagem = create<ui::Panel>("pnlMensagem", this);
    pnlMensagem->setAlign(ui::Align::Top);
    lblMensagem = create<ui::Label>("lblMensagem", pnlMensagem);
    lblMensagem->setFontStyle(ui::fsBold);
    pnlTitulos = create<ui::Panel>("pnlTitulos", this);
    pnlTitulos->setAlign(ui::Align::Top);
    pnlValores = create<ui::Panel>("pnlValores", this);
    pnlValores->setAlign(ui::Align::Top);
    // The order of these titles must match the order of valores in FormShow, since title and value
    // are paired by index alone.
    const char* titulos[5] = {"Pesagem Caminhão", "Peso Carregamento", "Diferença", "Limite Maior", "Limite Menor"};
    for (int i = 0; i < 5; ++i) {
        lblTitulo[i] = create<ui::Label>("lblTitulo" + std::to_string(i + 1), pnlTitulos, titulos[i]);
        lblValor[i] = create<ui::Label>("lblValor" + std::to_string(i + 1), pnlValores);
    }
    lblJustifique = create<ui::Label>("lblJustifique", this, "Justifique a diferença para continuar!");
    lblJustifique->setAlign(ui::Align::Top);
    create<ui::Label>("lblJustificativa", this, "Justificativa")->setAlign(ui::Align::Top);
    mmJustificativa = create<ui::Memo>("mmJustificativa", this);
    mmJustificativa->setAlign(ui::Align::Client);
    mmJustificativa->setMaxLength(1020);

    onShow = [this] { FormShow(); };
    onResize = [this] { FormResize(); };
    btnGravar->onClick = [this] { btnGravarClick(); };
}

void TF_PesagemJustificativaDivergenciaCarregamento::FormShow() {
    const auto& d = dadosJustificativa;
    lblMensagem->setText(d.strMensagem);
    // The scale weight and the limits are shown without decimals, the dispatched weight and the
    // difference with three. The upper limit comes before the lower one, as in the titles.
    const std::pair<const char*, double> valores[5] = {{"###,###,##0", d.pesagem1},     {"###,###,##0.000", d.pesagem2},
                                                       {"###,###,##0.000", d.diferenca}, {"###,###,##0", d.limiteMaior},
                                                       {"###,###,##0", d.limiteMenor}};
    for (int i = 0; i < 5; ++i) lblValor[i]->setText(rtl::formatFloat(valores[i].first, valores[i].second) + " Kg");
    // Places the cells at once instead of waiting for the first resize.
    FormResize();
}

void TF_PesagemJustificativaDivergenciaCarregamento::FormResize() {
    // Both rows are split by the same rule, so with panels of equal width each value stands right
    // under its title.
    for (ui::Panel* linha : {pnlTitulos, pnlValores}) {
        ui::Label** celulas = linha == pnlTitulos ? lblTitulo : lblValor;
        // Dividing by 5.0 keeps the fraction for the rounding. The last cell takes whatever is
        // left, so the five always fill the panel exactly: at width 1003 the first four get 201
        // and the last 199, at 1002 they get 200 and 202.
        int largura = int(std::lround(linha->width() / 5.0));
        for (int i = 0; i < 5; ++i) {
            int w = i < 4 ? largura : linha->width() - 4 * largura;
            celulas[i]->setBounds(i * largura, 0, w, linha->height());
        }
    }
}

void TF_PesagemJustificativaDivergenciaCarregamento::btnGravarClick() {
    // A result here means the text was refused, and it carries the message and its type. The form
    // stays open with the focus back on the memo.
    if (auto r = billing::validaJustificativa(mmJustificativa->text())) {
        ui::messageDlg(r->texto, r->tipo, ui::Buttons_OK);
        mmJustificativa->setFocus();
        return;
    }
    // This trimmed copy is what the mail quotes; the update below binds the memo's text as it was
    // typed.
    dadosJustificativa.strJustificativa = rtl::trim(mmJustificativa->text());
    data::Database& db = data::Database::byName("Data_Base");
    try {
        // A transaction already open is joined, and the commit below then ends it.
        if (!db.inTransaction()) db.startTransaction();
        // The condition is the weighing and not one load list, so each load list of that weighing
        // gets the same release. The time is the database's own, through SYSDATE.
        consulta::executa({"UPDATE /*PRG#8978*/ KALDO_VEN.ROMANEIO",
                           "   SET DATA_LIBERACAO_PESO = SYSDATE,",
                           "       USUARIO_LIBERACAO_PESO = :USUARIO,",
                           "       JUSTIFICATIVA_LIBERACAO_PESO = :JUSTIFICATIVA",
                           " WHERE ID_PESAGEM = :ID_PESAGEM"},
                          {{"USUARIO", Value(dadosJustificativa.usuario)},
                           {"JUSTIFICATIVA", Value(mmJustificativa->text())},
                           {"ID_PESAGEM", Value(dadosJustificativa.idPesagem)}});
        db.commit();
    } catch (const std::exception& e) {
        // After a failed save the form stays open without a modal result, and the typed
        // justification is still there for another attempt.
        if (db.inTransaction()) db.rollback();
        ui::messageDlg(std::string("Operação Cancelada! Erro ao gravar justificativa. \r") + e.what(), ui::MsgType::Error,
                       ui::Buttons_OK);
        return;
    }
    // Set only after the commit, so a caller that sees OK can rely on the release being stored.
    setModalResult(ui::Result_OK);
    AvisaSupervisores();
}

void TF_PesagemJustificativaDivergenciaCarregamento::AvisaSupervisores() {
    const auto& d = dadosJustificativa;
    // NVL turns an unset SSL or authentication option into 0, which is passed on as off.
    auto e = consulta::abre({"SELECT SMTP, POP3, MAIL_FATURAMENTO_SAIDA, SENHA_FATURAMENTO, PORTA,",
                             "       NVL(POSSUI_CONEXAO_SEGURA_SSL, 0) POSSUI_CONEXAO_SEGURA_SSL,",
                             "       NVL(UTILIZA_AUTENTICACAO_SERVIDOR, 0) UTILIZA_AUTENTICACAO_SERVIDOR",
                             "  FROM KALDO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :codigo_empresa"},
                            {{"codigo_empresa", Value(d.codigoEmpresa)}});
    // Server and sender address are both required, and a value made only of spaces counts as
    // missing. The notice is then skipped without a message, as the release itself is complete.
    if (e->isEmpty() || rtl::trim(e->fieldByName("SMTP").asString()).empty() ||
        rtl::trim(e->fieldByName("MAIL_FATURAMENTO_SAIDA").asString()).empty())
        return;
    // F is the user who released, FS links that user as a subordinate, and SUP is the superior
    // whose addresses are read. A superior with two matching addresses gives two rows, and a user
    // with several superiors reaches all of them.
    auto s = consulta::abre({"SELECT EE.EMAIL FROM KALDO_RH.FUNCIONARIO F",
                             "  JOIN KALDO_RH.FUNCIONARIO_SUBORDINADO FS ON FS.CODIGO_SUBORDINADO = F.CODIGO_FUNCIONARIO",
                             "  JOIN KALDO_RH.FUNCIONARIO SUP ON SUP.CODIGO_FUNCIONARIO = FS.CODIGO_FUNCIONARIO",
                             "  JOIN KALDO_VEN.ENTIDADE_EMAIL EE ON EE.ID_ENTIDADE = SUP.ID_ENTIDADE",
                             " WHERE F.USERNAME = :usuario AND EE.TIPO_MAIL = 'PE' AND EE.EMAIL IS NOT NULL"},
                            {{"usuario", Value(rtl::trim(d.usuario))}});
    std::string destinatarios;
    // Each address is followed by a semicolon, so two rows give "a;b;" and no rows leave the
    // string empty, which ends the method.
    for (s->first(); !s->eof(); s->next()) destinatarios += s->fieldByName("EMAIL").asString() + ";";
    if (destinatarios.empty()) return;

    // The database builds the text, so to_char does the formatting of date and weights. The values
    // are bound rather than joined into the statement, so a quote mark in the justification cannot
    // break it.
    Value corpo = consulta::valor(
        {"select 'Em ' || to_char(:data, 'dd/mm/yyyy hh24:mi:ss') || ' o usuário ' || :usuario ||', liberou para "
         "faturamento o romaneio ' || :romaneio || ' que apresenta uma diferença de pesagem no Balanção de ' || "
         "to_char(:diferenca, '999999D999') || ' kg. ' || CHR(13) ||",
         "CHR(13) ||",
         "'Peso Balanção:     ' || to_char(:balancao, '999999') || ' kg '|| CHR(13) ||",
         "'Peso Carregamento: ' || to_char(:carregamento, '999999D999') || ' kg ' || CHR(13) ||",
         "CHR(13) ||",
         "'Justificativa da liberação: ' || :justificativa || CHR(13) ||",
         "CHR(13) ||",
         "'Para maiores detalhes sobre as diferenças apresentadas, utilizar o  \"Relatório de Divergências Balanção X "
         "Carregamento\"' corpo from dual"},
        {{"data", Value(U_KALDO::ServerDateTime())},
         {"usuario", Value(d.usuario)},
         {"romaneio", Value(d.romaneio)},
         {"diferenca", Value(d.diferenca)},
         {"balancao", Value(d.pesagem1)},
         {"carregamento", Value(d.pesagem2)},
         {"justificativa", Value(d.strJustificativa)}});

    std::string smtp = e->fieldByName("SMTP").asString(), conta = e->fieldByName("MAIL_FATURAMENTO_SAIDA").asString(),
                senha = e->fieldByName("SENHA_FATURAMENTO").asString();
    // POP3 is read as text; anything that is not a number becomes 0.
    int pop = int(rtl::strToFloatDef(e->fieldByName("POP3").asString(), 0));
    // EMPRESA gives one host, account and password, so the same values go in beside the POP3
    // number and again beside PORTA.
    net::Enviar(smtp, pop, conta, senha, smtp, int(e->fieldByName("PORTA").asInteger()), conta, senha, conta, "",
                destinatarios, "Liberação Romaneio " + d.romaneio + " com divergência de peso", "",
                data::valueAsString(corpo), int(e->fieldByName("UTILIZA_AUTENTICACAO_SERVIDOR").asInteger()),
                int(e->fieldByName("POSSUI_CONEXAO_SEGURA_SSL").asInteger()), "text/plain", 0, 1);
}
