#include "payables/U_Titulo_Pagar_Detalhe_Custo.h"

#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "payables/ContaContabil.h"
#include "payables/DetalheComum.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;
using pagar::detalhe::liga;

TF_Titulo_Pagar_Detalhe_Custo::TF_Titulo_Pagar_Detalhe_Custo(ui::Component* owner, TF_Titulo_Pagar_Detalhe& editor)
    : JanelaCustoTituloPagar(owner), editor_(editor) {
    setName("F_Titulo_Pagar_Detalhe_Custo");
    setCaption("Distribuição Financeira");
    data::DataSource* ds = editor.DS_Custo_Titulo_Pagar;
    auto* topo = create<ui::Panel>("Panel1", this);
    topo->setAlign(ui::Align::Top);
    create<ui::Label>("Label1", topo, "Valor");
    DBEdit1 = liga(create<ui::DbEdit>("DBEdit1", topo), ds, "VALOR");
    create<ui::Label>("Label6", topo, "Distribuído");
    liga(create<ui::DbLabel>("DBTextDistribuido", topo), editor.DS_Total_Custo, "VALOR_DISTRIBUIDO");
    create<ui::Label>("Label7", topo, "A Distribuir");
    liga(create<ui::DbLabel>("DBTextADistribuir", topo), editor.DS_Total_Custo, "A_DISTRIBUIR");
    gbDestino = create<ui::GroupBox>("gbDestino", this, "Destino");
    gbDestino->setAlign(ui::Align::Client);
    lblEmpenho = create<ui::Label>("lblEmpenho", gbDestino, "Empenho");
    edtEmpenho = liga(create<ui::DbEdit>("edtEmpenho", gbDestino), ds, "CODIGO_EMPENHO");
    btnEmpenho = create<ui::Button>("btnEmpenho", gbDestino, "...");
    btnEmpenho->setKind(ui::ButtonKind::Speed);
    liga(create<ui::DbLabel>("dbtEmpenho", gbDestino), ds, "DESCRICAO_EMPENHO");
    create<ui::Label>("lblObjetoCusto", gbDestino, "Objeto Custo");
    edtObjetoCusto = liga(create<ui::DbEdit>("edtObjetoCusto", gbDestino), ds, "CODIGO_OBJETO_CUSTO");
    btnObjetoCusto = create<ui::Button>("btnObjetoCusto", gbDestino, "...");
    btnObjetoCusto->setKind(ui::ButtonKind::Speed);
    liga(create<ui::DbLabel>("dbtObjetoCusto", gbDestino), ds, "DESCRICAO_OBJETO_CUSTO");
    lblConta = create<ui::Label>("lblConta", gbDestino, "");
    pnlHistorico = create<ui::Panel>("pnlHistorico", gbDestino);
    create<ui::Label>("lblHistorico", pnlHistorico, "Histórico");
    edtHistorico = liga(create<ui::DbEdit>("edtHistorico", pnlHistorico), ds, "CODIGO_HISTORICO");
    btnHistorico = create<ui::Button>("btnHistorico", pnlHistorico, "...");
    btnHistorico->setKind(ui::ButtonKind::Speed);
    liga(create<ui::DbLabel>("dbtHistorico", pnlHistorico), ds, "DESCRICAO_HISTORICO");
    create<ui::Label>("lblObservacao", gbDestino, "Observaçâo");
    liga(create<ui::DbMemo>("DBMemo1", gbDestino), ds, "OBSERVACAO")->setMaxLength(500);
    Q_ContaContabil = create<data::Query>("Q_ContaContabil", "Data_Base");

    auto f3 = [](ui::Button* b, bool sempre) {
        return [b, sempre](int& k, ui::ShiftState) {
            if (k != ui::key::F3 || (!sempre && !b->enabled())) return;
            k = 0;
            b->click();
        };
    };
    edtEmpenho->onKeyDown = f3(btnEmpenho, true);
    edtObjetoCusto->onKeyDown = f3(btnObjetoCusto, false);
    edtHistorico->onKeyDown = f3(btnHistorico, false);
    btnEmpenho->onClick = [this] { EmpenhoClick(); };
    btnObjetoCusto->onClick = [this] { ObjetoCustoClick(); };
    btnHistorico->onClick = [this] { HistoricoClick(); };
    edtEmpenho->onExit = [this] { EmpenhoExit(); };
    edtObjetoCusto->onExit = [this] { ObjetoCustoExit(); };
    edtHistorico->onExit = [this] { HistoricoExit(); };
    onShow = [this] { FormShow(); };
    onClose = [this](ui::CloseAction& a) { FormClose(a); };
}

data::Query& TF_Titulo_Pagar_Detalhe_Custo::linha() const { return *editor_.Q_Custo_Titulo_Pagar; }

Value TF_Titulo_Pagar_Detalhe_Custo::empresa() const {
    return editor_.Lista().Q_TituloPagar->fieldByName("CODIGO_EMPRESA").value();
}

bool TF_Titulo_Pagar_Detalhe_Custo::editando() const {
    return linha().state() == data::DatasetState::Edit || linha().state() == data::DatasetState::Insert;
}

bool TF_Titulo_Pagar_Detalhe_Custo::devolucao() const { return editor_.Lista().utiliza_devolucao == 1; }

void TF_Titulo_Pagar_Detalhe_Custo::FormShow() {
    FirstTabField = DBEdit1;
    MainTable = &linha();
    TF_DetailGrid2::FormShow();
    B_Grava->setEnabled(true);
    Grava1->enabled = true;
    B_Novo->setEnabled(!devolucao());
    plano_contas_unificado = int(data::valueAsInteger(U_KALDO::ConfigValue("plano_contas_unificado")));
    bool livre = linha().fieldByName("ORIGEM").asString() != "A";
    pagar::detalhe::habilita({edtEmpenho, btnEmpenho, edtObjetoCusto, btnObjetoCusto}, livre);
    if (linha().state() == data::DatasetState::Insert) lblConta->setCaption("");
    else MostraConta();
    if (linha().state() == data::DatasetState::Edit && plano_contas_unificado == 1)
        verifica_conta_contabil(linha().fieldByName("CODIGO_EMPENHO").value());
    lblEmpenho->setCaption(plano_contas_unificado == 1 ? "Conta Contábil" : "Empenho");
    lblConta->setVisible(plano_contas_unificado != 1);
    Value historico = U_KALDO::detail::valor(
        {"/*PRG #6101*/ SELECT VALOR_N FROM KALDO_FIS.PARAMETRO_CONTABIL WHERE NOME = 'p$_visualiza_historico_titulo_pagar'"});
    pnlHistorico->setVisible(!historico.isNull() && data::valueAsInteger(historico) == 1);
    if (editor_.v_nota_entrada_fechado == 1) {
        for (ui::Control* c : {static_cast<ui::Control*>(edtEmpenho), static_cast<ui::Control*>(btnEmpenho),
                               static_cast<ui::Control*>(edtObjetoCusto), static_cast<ui::Control*>(btnObjetoCusto),
                               static_cast<ui::Control*>(edtHistorico), static_cast<ui::Control*>(btnHistorico)})
            c->setEnabled(false);
        gbDestino->setEnabled(false);
        DBEdit1->setEnabled(false);
        B_Novo->setEnabled(false);
        B_Grava->setEnabled(false);
    }
}

void TF_Titulo_Pagar_Detalhe_Custo::verifica_conta_contabil(const Value& empenho) {
    Q_ContaContabil->close();
    Q_ContaContabil->sql = {"/*PRG #4046*/ SELECT NVL(CC.POSSUI_CENTRO_CUSTO, 0) possui_centro_custo,",
                            "       (SELECT COUNT(*) FROM kaldo_fis.conta_contabil_objeto_custo E",
                            "         WHERE E.CODIGO_CONTA_CONTABIL = CC.CODIGO_CONTA_CONTABIL) possui_objeto_custo,",
                            "       (SELECT MIN(E.CODIGO_OBJETO_CUSTO) FROM kaldo_fis.conta_contabil_objeto_custo E",
                            "         WHERE E.CODIGO_CONTA_CONTABIL = CC.CODIGO_CONTA_CONTABIL) CODIGO_OBJETO_CUSTO,",
                            "       (SELECT MIN(O.DESCRICAO) FROM kaldo_fis.conta_contabil_objeto_custo E",
                            "          JOIN KALDO_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = E.CODIGO_OBJETO_CUSTO",
                            "         WHERE E.CODIGO_CONTA_CONTABIL = CC.CODIGO_CONTA_CONTABIL) DESCRICAO,",
                            "       CC.CODIGO_CONTA_CONTABIL, CC.CONTA",
                            "  FROM KALDO_FIS.CONTA_CONTABIL CC",
                            "  JOIN KALDO_GER.EMPENHO EP ON EP.CODIGO_EMPENHO = CC.CONTA",
                            " WHERE EP.CODIGO_EMPENHO = :EMPENHO AND " + pagar::ContaDaEmpresaSql("CC")};
    Q_ContaContabil->paramByName("EMPENHO").setValue(empenho);
    Q_ContaContabil->paramByName("EMPRESA").setValue(empresa());
    Q_ContaContabil->open();
    if (!editando()) linha().edit();
    bool origemA = linha().fieldByName("ORIGEM").asString() == "A";
    long long centro = Q_ContaContabil->isEmpty() ? 0 : Q_ContaContabil->fieldByName("possui_centro_custo").asInteger();
    long long objetos = Q_ContaContabil->isEmpty() ? 0 : Q_ContaContabil->fieldByName("possui_objeto_custo").asInteger();
    if (centro == 1 && objetos == 1) {
        linha().fieldByName("CODIGO_OBJETO_CUSTO").setValue(Q_ContaContabil->fieldByName("CODIGO_OBJETO_CUSTO").value());
        linha().fieldByName("DESCRICAO_OBJETO_CUSTO").setString(Q_ContaContabil->fieldByName("DESCRICAO").asString());
        pagar::detalhe::habilita({edtObjetoCusto, btnObjetoCusto}, false);
    } else if (centro != 0) {
        if (!origemA) pagar::detalhe::habilita({edtObjetoCusto, btnObjetoCusto}, true);
    } else {
        linha().fieldByName("CODIGO_OBJETO_CUSTO").clear();
        linha().fieldByName("DESCRICAO_OBJETO_CUSTO").clear();
        pagar::detalhe::habilita({edtObjetoCusto, btnObjetoCusto}, false);
    }
}

std::vector<std::string> TF_Titulo_Pagar_Detalhe_Custo::SqlEmpenho(const Value& codigo) const {
    return pagar::SqlEmpenhosCusto(plano_contas_unificado != 0, !codigo.isNull());
}

std::vector<std::string> TF_Titulo_Pagar_Detalhe_Custo::SqlObjetoCusto() const {
    return pagar::SqlObjetosCusto(plano_contas_unificado != 0);
}

void TF_Titulo_Pagar_Detalhe_Custo::EmpenhoClick() {
    auto sql = SqlEmpenho(Value());
    std::string texto;
    for (const auto& l : sql) texto += l + "\n";
    PesquisaGlobal2().Valores = {{"EMPRESA", empresa()}};
    Value v = PesquisaGlobal2().Open(texto, 2, 1, 1, pgWordSearch);
    if (v.isNull()) return;
    if (!editando()) linha().edit();
    linha().fieldByName("CODIGO_EMPENHO").setValue(v);
    EmpenhoExit();
}

void TF_Titulo_Pagar_Detalhe_Custo::EmpenhoExit() {
    if (!edtEmpenho->enabled() || rtl::trim(edtEmpenho->text()).empty()) return;
    Value codigo = linha().fieldByName("CODIGO_EMPENHO").value();
    if (plano_contas_unificado == 1) verifica_conta_contabil(codigo);
    auto sql = SqlEmpenho(codigo);
    auto q = std::make_unique<data::Query>("Data_Base");
    q->sql = sql;
    q->paramByName("CODIGO").setValue(codigo);
    q->paramByName("EMPRESA").setValue(empresa());
    q->open();
    if (q->isEmpty()) {
        ui::messageDlg(plano_contas_unificado != 0
                           ? "Esta conta contábil pode não estar cadastrada, pode não estar ativa ou não estar marcada como "
                             "visível para o módulo financeiro! Verifique o cadastro de Conta Contábil!"
                           : "Este empenho pode não estar cadastrado ou então não permitido para o usuário, pode não estar "
                             "ativo ou não ser um empenho financeiro! Verifique no cadastro de empenho!",
                       ui::MsgType::Warning, ui::Buttons_OK);
        if (edtEmpenho->canFocus()) edtEmpenho->setFocus();
        throw rtl::Abort();
    }
    linha().fieldByName("DESCRICAO_EMPENHO").setString("(" + rtl::trim(data::valueAsString(codigo)) + ") " +
                                                       rtl::trim(q->field(0).asString()));
}

void TF_Titulo_Pagar_Detalhe_Custo::ObjetoCustoClick() {
    if (plano_contas_unificado == 1) verifica_conta_contabil(linha().fieldByName("CODIGO_EMPENHO").value());
    std::string texto;
    for (const auto& l : SqlObjetoCusto()) texto += l + "\n";
    bool conta = Q_ContaContabil->active() && !Q_ContaContabil->isEmpty();
    if (plano_contas_unificado != 0)
        PesquisaGlobal2().Valores = {
            {"OBJETOS", conta ? Q_ContaContabil->fieldByName("possui_objeto_custo").value() : Value()},
            {"CONTA", conta ? Q_ContaContabil->fieldByName("CODIGO_CONTA_CONTABIL").value() : Value()}};
    else
        PesquisaGlobal2().Valores = {{"EMPENHO", linha().fieldByName("CODIGO_EMPENHO").value()}, {"EMPRESA", empresa()}};
    Value v = PesquisaGlobal2().Open(texto, 2, 1, 1, pgWordSearch);
    if (v.isNull()) return;
    if (!editando()) linha().edit();
    linha().fieldByName("CODIGO_OBJETO_CUSTO").setValue(v);
    ObjetoCustoExit();
}

void TF_Titulo_Pagar_Detalhe_Custo::ObjetoCustoExit() {
    if (!edtObjetoCusto->enabled()) return MostraConta();
    if (rtl::trim(edtObjetoCusto->text()).empty()) return;
    if (plano_contas_unificado == 1) verifica_conta_contabil(linha().fieldByName("CODIGO_EMPENHO").value());
    auto q = std::make_unique<data::Query>("Data_Base");
    q->sql = SqlObjetoCusto();
    q->sql.add("   AND O.CODIGO_OBJETO_CUSTO = :OBJETO");
    auto liga = [&](const char* p, const Value& v) {
        if (q->params().find(p)) q->paramByName(p).setValue(v);
    };
    bool conta = Q_ContaContabil->active() && !Q_ContaContabil->isEmpty();
    liga("OBJETOS", conta ? Q_ContaContabil->fieldByName("possui_objeto_custo").value() : Value());
    liga("CONTA", conta ? Q_ContaContabil->fieldByName("CODIGO_CONTA_CONTABIL").value() : Value());
    liga("EMPENHO", linha().fieldByName("CODIGO_EMPENHO").value());
    liga("EMPRESA", empresa());
    liga("OBJETO", linha().fieldByName("CODIGO_OBJETO_CUSTO").value());
    q->open();
    if (q->isEmpty()) {
        ui::messageDlg(plano_contas_unificado != 0
                           ? "Este objeto de custo pode não estar cadastrado ou então não permitido para o usuário, pode não "
                             "estar ativo ou não pertencer a esta conta contábil! Verifique o cadastro de Conta Contábil!"
                           : "Este objeto de custo pode não estar cadastrado ou então não permitido para o usuário, pode não "
                             "estar ativo ou não pertencer a este empenho! Verifique no cadastro de empenho!",
                       ui::MsgType::Warning, ui::Buttons_OK);
        if (edtObjetoCusto->canFocus()) edtObjetoCusto->setFocus();
        throw rtl::Abort();
    }
    linha().fieldByName("DESCRICAO_OBJETO_CUSTO").setString(q->field(0).asString());
    MostraConta();
}

// The account of the commitment and cost object for the title's company.
void TF_Titulo_Pagar_Detalhe_Custo::MostraConta() {
    Value conta = U_KALDO::detail::valor(
        {"/*PRG #4046*/ SELECT CC.CONTA || ' - ' || CC.DESCRICAO FROM KALDO_FIS.CONTA_CONTABIL CC",
         " WHERE CC.CONTA = KALDO_FIN.PROCURA_CONTA_EMPENHO(:EMPENHO, :EMPRESA, :OBJETO)"},
        {{"EMPENHO", linha().fieldByName("CODIGO_EMPENHO").value()},
         {"EMPRESA", empresa()},
         {"OBJETO", linha().fieldByName("CODIGO_OBJETO_CUSTO").value()}});
    lblConta->setCaption(data::valueAsString(conta));
}

void TF_Titulo_Pagar_Detalhe_Custo::HistoricoClick() {
    Value v = PesquisaGlobal2().Open("/*PRG #4046*/ SELECT CODIGO_HISTORICO \"Código\", DESCRICAO \"Descrição\" "
                                      "FROM KALDO_FIS.HISTORICO ORDER BY DESCRICAO",
                                      1, 2, 3, pgWordSearch);
    if (v.isNull()) return;
    if (!editando()) linha().edit();
    linha().fieldByName("CODIGO_HISTORICO").setValue(v);
    HistoricoExit();
}

void TF_Titulo_Pagar_Detalhe_Custo::HistoricoExit() {
    if (!editando()) return;
    auto q = U_KALDO::detail::abre({"/*PRG #4046*/ SELECT ID_HISTORICO, DESCRICAO FROM KALDO_FIS.HISTORICO",
                                    " WHERE CODIGO_HISTORICO = :CODIGO"},
                                   {{"CODIGO", linha().fieldByName("CODIGO_HISTORICO").value()}});
    linha().fieldByName("ID_HISTORICO").setValue(q->isEmpty() ? Value() : q->field(0).value());
    linha().fieldByName("DESCRICAO_HISTORICO").setValue(q->isEmpty() ? Value() : q->field(1).value());
}

void TF_Titulo_Pagar_Detalhe_Custo::Grava() {
    if (rtl::trim(edtEmpenho->text()).empty() && linha().fieldByName("CODIGO_EMPENHO").isNull()) {
        ui::messageDlg("Cadastre um empenho válido!", ui::MsgType::Information, ui::Buttons_OK);
        if (edtEmpenho->canFocus()) edtEmpenho->setFocus();
        throw rtl::Abort();
    }
    if (!devolucao()) return JanelaCustoTituloPagar::Grava();
    try {
        if (editando()) linha().post();
        linha().applyUpdates();
    } catch (...) {
        if (!editando()) linha().edit();
        throw;
    }
}

void TF_Titulo_Pagar_Detalhe_Custo::FormClose(ui::CloseAction& action) {
    if (devolucao()) {
        if (editando() || linha().updatesPending())
            if (ui::messageDlg("Dados alterados. Deseja gravar o registro?", ui::MsgType::Confirmation, ui::Buttons_YesNo) ==
                ui::Result_Yes)
                Grava();
    } else {
        TF_DetailGrid2::FormClose(action);
    }
    editor_.ReabreTotalCusto();
}
