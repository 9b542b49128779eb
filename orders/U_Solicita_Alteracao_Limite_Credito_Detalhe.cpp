/*
 * Shows one credit limit request, bound to the list window's MainTable, so what is typed goes into
 * the list's current record. DBE_CodigoExit copies the client's data into that record and
 * refreshes the labels. FormShow opens Q_Situacao_Cliente, whose afterOpen handler fills the
 * "Cliente" and "Rede" columns. DadosCliente is a way in of its own: it appends a request for a
 * given client and shows the window modally. Controls disabled on these paths are enabled again in
 * FormClose, because the window is reused.
 */
#include "orders/U_Solicita_Alteracao_Limite_Credito_Detalhe.h"

#include "framework/routines/Consulta.h"
#include "orders/U_Solicita_Alteracao_Limite_Credito.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"

using data::DatasetState;
using data::Value;
namespace consulta = U_KALDO::detail;

namespace {
const char* kDinheiro = "#,###,###,##0.00";
}

TF_Solicita_Alteracao_Limite_Credito_Detalhe::TF_Solicita_Alteracao_Limite_Credito_Detalhe(
    ui::Component* owner, TF_Solicita_Alteracao_Limite_Credito& lista)
    : TF_DetailGrid5(owner), lista_(lista) {
    setCaption("Detalhes Solicitação de Limite de Crédito");
    DS_Solicitacao = create<data::DataSource>("DS_Solicitacao");
    auto* dados = create<ui::Panel>("pnlDados", this);
    dados->setAlign(ui::Align::Top);
    lblCodigo = create<ui::Label>("lblCodigo", dados, "Cliente");
    DBE_Codigo = create<ui::DbEdit>("DBE_Codigo", dados);
    B_ProcuraCliente = create<ui::Button>("B_ProcuraCliente", dados);
    B_ProcuraCliente->setKind(ui::ButtonKind::Speed);
    lblCGC = create<ui::Label>("lblCGC", dados, "CNPJ");
    DBE_CGC = create<ui::DbEdit>("DBE_CGC", dados);
    lblRazaoSocial = create<ui::Label>("lblRazaoSocial", dados, "Razão Social");
    DBE_RazaoSocial = create<ui::DbEdit>("DBE_RazaoSocial", dados);
    lblNomeFantasia = create<ui::Label>("lblNomeFantasia", dados, "Nome Fantasia");
    DBE_NomeFantasia = create<ui::DbEdit>("DBE_NomeFantasia", dados);
    // These three are filled by DBE_CodigoExit from the client's record, not typed.
    for (ui::DbEdit* e : {DBE_CGC, DBE_RazaoSocial, DBE_NomeFantasia}) e->setReadOnly(true);
    create<ui::Label>("lblValorSolicitado", dados, "Limite Solicitado");
    DBE_ValorSolicitado = create<ui::DbEdit>("DBE_ValorSolicitado", dados);
    create<ui::Label>("lblMotivo", dados, "Motivo");
    DBM_Motivo = create<ui::DbMemo>("DBM_Motivo", dados);
    DBM_Motivo->setMaxLength(128);
    const std::pair<ui::DataAware*, const char*> campos[] = {
        {DBE_Codigo, "CODIGO_CLIENTE"},   {DBE_CGC, "CGC"},
        {DBE_RazaoSocial, "RAZAO_SOCIAL"}, {DBE_NomeFantasia, "NOME_FANTAZIA"},
        {DBE_ValorSolicitado, "VALOR_SOLICITADO"}, {DBM_Motivo, "MOTIVO"}};
    // DS_Solicitacao has no dataset yet; the controls get their data once DadosCliente or FormShow
    // gives it MainTable.
    for (auto [c, f] : campos) {
        c->setDataSource(DS_Solicitacao);
        c->setDataField(f);
    }

    gbSolicitacao = create<ui::GroupBox>("gbSolicitacao", this, "Esta Solicitação");
    gbSolicitacao->setAlign(ui::Align::Top);
    // Each tuple carries the address of a label member, so the loop can store the label it creates
    // there. The heading beside it, such as "lblOrigemTitulo", is not kept, since its text does
    // not change.
    for (auto [l, nome, rotulo] : {std::tuple{&lblSituacao, "lblSituacao", "Situação"},
                                   std::tuple{&lblSolicitadoPor, "lblSolicitadoPor", "Solicitado Por"},
                                   std::tuple{&lblAprovadoPor, "lblAprovadoPor", "Aprovado Por"},
                                   std::tuple{&lblOrigem, "lblOrigem", "Origem"}}) {
        create<ui::Label>(std::string(nome) + "Titulo", gbSolicitacao, rotulo);
        *l = create<ui::Label>(nome, gbSolicitacao);
    }

    gbSituacaoCliente = create<ui::GroupBox>("gbSituacaoCliente", this, "Situação do Cliente");
    gbSituacaoCliente->setAlign(ui::Align::Client);
    auto* titulos = create<ui::Panel>("pnlTitulos", gbSituacaoCliente);
    titulos->setAlign(ui::Align::Left);
    for (const char* t : {"Saldo", "Débito", "Limite Crédito", "Tolerância Categ.", "Limite p/ Pedido", "Pedidos Pendentes"})
        create<ui::Label>(std::string("lbl") + t, titulos, t);
    pnlCliente = create<ui::Panel>("pnlCliente", gbSituacaoCliente);
    pnlCliente->setAlign(ui::Align::Left);
    pnlRede = create<ui::Panel>("pnlRede", gbSituacaoCliente);
    pnlRede->setAlign(ui::Align::Left);
    // Builds one column of six figures and stores each label in the member whose address is in ls.
    // The suffix keeps the component names apart: "lblSaldo" and "Rede" give "lblSaldoRede". The
    // order of ls must match nomes and the titles created above, or a figure ends up beside the
    // wrong title.
    auto coluna = [this](ui::Panel* p, const char* titulo, const char* sufixo, std::array<ui::Label**, 6> ls) {
        create<ui::Label>(std::string("lblTitulo") + sufixo, p, titulo);
        const char* nomes[] = {"lblSaldo", "lblDebito", "lblLimiteCredito", "lblTolerancia", "lblLimitePedido",
                               "lblPedidosPendentes"};
        for (size_t i = 0; i < ls.size(); ++i) *ls[i] = create<ui::Label>(std::string(nomes[i]) + sufixo, p);
    };
    coluna(pnlCliente, "Cliente", "",
           {&lblSaldo, &lblDebito, &lblLimiteCredito, &lblTolerancia, &lblLimitePedido, &lblPedidosPendentes});
    coluna(pnlRede, "Rede", "Rede",
           {&lblSaldoRede, &lblDebitoRede, &lblLimiteCreditoRede, &lblToleranciaRede, &lblLimitePedidoRede,
            &lblPedidosPendentesRede});
    lblDescricaoSituacao = create<ui::Label>("lblDescricaoSituacao", gbSituacaoCliente);

    Q_Situacao_Cliente = create<data::Query>("Q_Situacao_Cliente");
    // The inner SELECT works out the amounts once, and the outer one combines them by name.
    // Available credit is limit plus tolerance minus debt minus pending orders: a limit of 10000
    // with a 10% tolerance (1000), a debt of 4000 and pending orders of 2000 leaves 5000. NVL
    // keeps one missing amount from making the whole sum null.
    Q_Situacao_Cliente->sql = {
        "/*PRG# 9086*/ SELECT X.*,",
        "       NVL(X.VALOR_CREDITO_TOTAL, 0) + NVL(X.VALOR_TOLERANCIA_CTG, 0) - NVL(X.VALOR_DEBITO_FINANCEIRO, 0)",
        "         - NVL(X.VALOR_DEBITO_PED_EXIBICAO, 0) VALOR_DISPONIVEL_EXIBICAO,",
        "       NVL(X.VALOR_DEBITO_FINANCEIRO, 0) + NVL(X.VALOR_DEBITO_PED_EXIBICAO, 0) VALOR_DEBITO_TOTAL",
        "  FROM (SELECT KALDO_FIN.PKG_CLIENTE.LIMITE_CREDITO(C.CODIGO_CLIENTE) VALOR_CREDITO_TOTAL,",
        "               KALDO_FIN.PKG_CLIENTE.VALOR_DEBITO(C.CODIGO_CLIENTE) VALOR_DEBITO_FINANCEIRO,",
        "               KALDO_FIN.PKG_CLIENTE.PEDIDOS_PENDENTES(C.CODIGO_CLIENTE, 0, 0) VALOR_DEBITO_PED_EXIBICAO,",
        "               NVL(C.LIMITE_PEDIDO, 0) VALOR_LIMITE_PEDIDO,",
        "               NVL((SELECT MAX(M.LIMITE_PEDIDO) FROM KALDO_FIN.CLIENTE M WHERE M.CGC = C.CGC_MATRIZ), 0)",
        "                 VALOR_LIMITE_PEDIDO_REDE,",
        "               NVL(KALDO_FIN.PKG_CLIENTE.LIMITE_CREDITO(C.CODIGO_CLIENTE) * (SELECT MAX(CP.TOLERANCIA)",
        "                 FROM KALDO_VEN.CATEGORIA_PEDIDO CP WHERE CP.SEQUENCIAL_CATEGORIA_PEDIDO = :SEQUENCIAL_CATEGORIA_PEDIDO)",
        "                 / 100, 0) VALOR_TOLERANCIA_CTG,",
        "               SC.DESCRICAO_SITUACAO, C.CGC_MATRIZ",
        "          FROM KALDO_FIN.CLIENTE C",
        "          LEFT JOIN KALDO_FIN.SITUACAO_CLIENTE SC ON SC.SEQUENCIAL_SITUACAO_CLIENTE = C.SEQUENCIAL_SITUACAO_CLIENTE",
        "         WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE) X"};
    Q_Situacao_Cliente->afterOpen = [this](data::Dataset&) { Q_Situacao_ClienteAfterOpen(); };

    DBE_Codigo->onExit = [this] { DBE_CodigoExit(); };
    B_ProcuraCliente->onClick = [this] { B_ProcuraClienteClick(); };
    onShow = [this] { FormShow(); };
    onClose = [this](ui::CloseAction& a) { FormClose(a); };
}

// Any other type, including the empty text passed for an unknown client, leaves the captions and
// the mask as they are.
void TF_Solicita_Alteracao_Limite_Credito_Detalhe::ConfiguraTipoPessoa(const std::string& tipo) {
    if (tipo == "F") {
        lblCGC->setCaption("CPF ");
        lblRazaoSocial->setCaption("Nome ");
        DBE_CGC->setEditMask("999.999.999-99;0;_");
    } else if (tipo == "J") {
        lblCGC->setCaption("CNPJ ");
        lblRazaoSocial->setCaption("Razão Social ");
        DBE_CGC->setEditMask("99.999.999/9999-99;0;_");
    }
}

void TF_Solicita_Alteracao_Limite_Credito_Detalhe::DadosCliente(const double& ACodigoCliente, const std::string& AOrigem) {
    // Taken from the list here because this path does not go through the list's buttons, which
    // pass their MainTable along.
    MainTable = lista_.MainTable;
    DS_Solicitacao->setDataSet(MainTable);
    MainTable->close();
    MainTable->open();
    MainTable->append();
    // Both fields are set after append, because MainTableAfterInsert runs during it and writes
    // 'MA' into ORIGEM; the caller's origin has to come later to remain.
    MainTable->fieldByName("CODIGO_CLIENTE").setFloat(ACodigoCliente);
    MainTable->fieldByName("ORIGEM").setString(AOrigem);
    // Reads CODIGO_CLIENTE from the record, so it must follow the assignment above.
    DBE_CodigoExit();
    // FormShow locks these controls only for a record in Edit state. This one is being inserted,
    // so the client is fixed here, before the window is shown.
    B_Novo->setEnabled(false);
    Novo1->enabled = false;
    DBE_Codigo->setEnabled(false);
    B_ProcuraCliente->setEnabled(false);
    showModal();
    fechaPendente();
}

void TF_Solicita_Alteracao_Limite_Credito_Detalhe::FormShow() {
    DS_Solicitacao->setDataSet(MainTable);
    TF_DetailGrid5::FormShow();
    data::Query& q = *MainTable;
    ConfiguraTipoPessoa(q.fieldByName("TIPO_PESSOA").asString());
    // An existing request keeps its client: the list's modifySql would not save another code.
    if (q.state() == DatasetState::Edit) {
        DBE_Codigo->setEnabled(false);
        B_ProcuraCliente->setEnabled(false);
        B_Novo->setEnabled(false);
        Novo1->enabled = false;
        // 'A' is an approved request, which can only be viewed: value, reason and save button are
        // locked. The other statuses, such as 'P' or 'E', leave them open.
        if (q.fieldByName("SITUACAO").asString() == "A") {
            DBE_ValorSolicitado->setEnabled(false);
            DBM_Motivo->setEnabled(false);
            B_Grava->setEnabled(false);
        }
    }
    // Closing first makes open() run again for this record's client and call the afterOpen
    // handler, which fills both columns.
    Q_Situacao_Cliente->close();
    Q_Situacao_Cliente->paramByName("CODIGO_CLIENTE").setValue(q.fieldValue("CODIGO_CLIENTE"));
    // No order category applies here. With null the subquery on CATEGORIA_PEDIDO matches no row,
    // its MAX is null, and the outer NVL turns the tolerance into 0.
    Q_Situacao_Cliente->paramByName("SEQUENCIAL_CATEGORIA_PEDIDO").setValue(Value());
    Q_Situacao_Cliente->open();
    lblSituacao->setCaption(q.fieldByName("INFO_SITUACAO").asString());
    lblSituacao->setFontColor(q.fieldByName("INFO_SITUACAO").asString() == "Pendente" ? ui::clRed : ui::clNavy);
    if (DBE_Codigo->enabled() && DBE_Codigo->canFocus()) DBE_Codigo->setFocus();
    // A record still in Browse state gets its labels and client data here. The call also moves the
    // record to Edit, since it writes to its fields.
    if (q.state() == DatasetState::Browse) DBE_CodigoExit();
    ConfiguraMascaraValorSolicitado();
}

// Does nothing when there is no MainTable or the query lacks the field. A null value leaves the
// box empty instead of showing 0.00, so "not filled in" stays distinct from a request for zero.
void TF_Solicita_Alteracao_Limite_Credito_Detalhe::ConfiguraMascaraValorSolicitado() {
    if (data::Field* f = MainTable ? MainTable->findField("VALOR_SOLICITADO") : nullptr) {
        f->setDisplayFormat("###,###,##0.00");
        DBE_ValorSolicitado->setText(f->isNull() ? std::string() : rtl::formatFloat("###,###,##0.00", f->asFloat()));
    }
}

// Fills both columns from the single row of the query. The network column reads the same fields as
// the client column, except for the order limit, which comes from VALOR_LIMITE_PEDIDO_REDE.
void TF_Solicita_Alteracao_Limite_Credito_Detalhe::Q_Situacao_ClienteAfterOpen() {
    data::Query& s = *Q_Situacao_Cliente;
    // Without a row, as for a code not in CLIENTE, the captions become empty, so no figures of the
    // client shown before remain.
    auto valor = [&s](const char* f) { return s.isEmpty() ? std::string() : rtl::formatFloat(kDinheiro, s.fieldByName(f).asFloat()); };
    const std::pair<ui::Label*, const char*> cliente[] = {
        {lblSaldo, "VALOR_DISPONIVEL_EXIBICAO"}, {lblDebito, "VALOR_DEBITO_FINANCEIRO"},
        {lblLimiteCredito, "VALOR_CREDITO_TOTAL"}, {lblTolerancia, "VALOR_TOLERANCIA_CTG"},
        {lblLimitePedido, "VALOR_LIMITE_PEDIDO"},  {lblPedidosPendentes, "VALOR_DEBITO_PED_EXIBICAO"},
        {lblSaldoRede, "VALOR_DISPONIVEL_EXIBICAO"}, {lblDebitoRede, "VALOR_DEBITO_FINANCEIRO"},
        {lblLimiteCreditoRede, "VALOR_CREDITO_TOTAL"}, {lblToleranciaRede, "VALOR_TOLERANCIA_CTG"},
        {lblLimitePedidoRede, "VALOR_LIMITE_PEDIDO_REDE"}, {lblPedidosPendentesRede, "VALOR_DEBITO_PED_EXIBICAO"}};
    for (auto [l, f] : cliente) l->setCaption(valor(f));
    lblDescricaoSituacao->setCaption(s.isEmpty() ? std::string() : s.fieldByName("DESCRICAO_SITUACAO").asString());
    // The network column only for a client with a head office.
    pnlRede->setVisible(!s.isEmpty() && !s.fieldByName("CGC_MATRIZ").isNull());
}

// Brings the labels and the client's data in line with the record's client code. It is called both
// on leaving the code box and from code, so it takes the code from the record and not from the
// box.
void TF_Solicita_Alteracao_Limite_Credito_Detalhe::DBE_CodigoExit() {
    data::Query& q = *MainTable;
    auto c = consulta::abre({"SELECT CODIGO_CLIENTE, CGC, RAZAO_SOCIAL, NOME_FANTAZIA, TIPO_PESSOA FROM KALDO_FIN.CLIENTE",
                             " WHERE CODIGO_CLIENTE = :codigo"},
                            {{"codigo", q.fieldValue("CODIGO_CLIENTE")}});
    // Fields can be written only in Edit or Insert state, so this must come before the setValue
    // calls below. A record being inserted is left in its state.
    if (q.state() == DatasetState::Browse) q.edit();
    lblSolicitadoPor->setCaption(q.fieldByName("USUARIO").asString() + " " + q.fieldByName("DATA_SITUACAO").asString());
    lblAprovadoPor->setCaption(q.fieldByName("USUARIO_APROVACAO").asString());
    lblOrigem->setCaption(q.fieldByName("ORIGEM").asString());
    lblSituacao->setCaption(q.fieldByName("INFO_SITUACAO").asString());
    // An unknown code writes nulls, which clears the data of the client entered before. These
    // fields are for display: neither insertSql nor modifySql saves them.
    for (const char* f : {"CGC", "RAZAO_SOCIAL", "NOME_FANTAZIA"})
        q.fieldByName(f).setValue(c->isEmpty() ? Value() : c->fieldValue(f));
    ConfiguraTipoPessoa(c->isEmpty() ? std::string() : c->fieldByName("TIPO_PESSOA").asString());
}

void TF_Solicita_Alteracao_Limite_Credito_Detalhe::B_ProcuraClienteClick() {
    if (DBE_Codigo->enabled() && DBE_Codigo->canFocus()) DBE_Codigo->setFocus();
    Value v = TF_Solicita_Alteracao_Limite_Credito::PesquisaCliente();
    // Leaving the lookup without a choice keeps the current client and does not put the record
    // into Edit.
    if (v.isNull()) return;
    if (MainTable->state() == DatasetState::Browse) MainTable->edit();
    MainTable->fieldByName("CODIGO_CLIENTE").setValue(v);
    // Writing the field from code does not count as leaving the box, so the client's data is
    // fetched by this call.
    DBE_CodigoExit();
}

// The same window serves the next record, so every control that FormShow or DadosCliente may have
// disabled is enabled again here. A control that gets disabled in a new place must be added to
// this list, or it stays locked for the records that follow.
void TF_Solicita_Alteracao_Limite_Credito_Detalhe::FormClose(ui::CloseAction& action) {
    TF_DetailGrid5::FormClose(action);
    DBE_Codigo->setEnabled(true);
    B_ProcuraCliente->setEnabled(true);
    B_ProcuraCliente->setVisible(true);
    B_Novo->setEnabled(true);
    Novo1->enabled = true;
    DBE_ValorSolicitado->setEnabled(true);
    DBM_Motivo->setEnabled(true);
    B_Grava->setEnabled(true);
}
