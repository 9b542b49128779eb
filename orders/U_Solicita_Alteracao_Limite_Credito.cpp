/*
 * Lists the credit limit requests of a period and client in a grid, and hands creating, changing
 * and deleting them to F_Detalhe, which works on the same MainTable. abreLista copies the filter
 * controls into the query's parameters and reloads the list, both on show and from the search
 * button. A new record gets its starting values in MainTableAfterInsert. Showing the window also
 * checks the user's permission, and the window closes itself when that is refused.
 */
#include "orders/U_Solicita_Alteracao_Limite_Credito.h"

#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Sessao.h"
#include "orders/U_Solicita_Alteracao_Limite_Credito_Detalhe.h"
#include "platform/data/Field.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;

namespace {

const char* kSqlClientes =
    "/*PRG# 9086*/ SELECT CODIGO_CLIENTE \"Código\", RAZAO_SOCIAL \"Razão Social\", CGC \"CNPJ\""
    " FROM KALDO_FIN.CLIENTE ORDER BY RAZAO_SOCIAL";

} // namespace

TF_Solicita_Alteracao_Limite_Credito::TF_Solicita_Alteracao_Limite_Credito(ui::Component* owner) : TF_EntryGrid5(owner) {
    setCaption("Solicitação de Limite de Crédito");
    setName("F_Solicita_Alteracao_Limite_Credito");
    pnlFiltro = create<ui::Panel>("pnlFiltro", this);
    pnlFiltro->setAlign(ui::Align::Top);
    create<ui::Label>("lblPeriodo", pnlFiltro, "Período");
    edtDataInicial = create<ui::DateEdit>("edtDataInicial", pnlFiltro);
    create<ui::Label>("lblA", pnlFiltro, "a");
    edtDataFinal = create<ui::DateEdit>("edtDataFinal", pnlFiltro);
    create<ui::Label>("lblCliente", pnlFiltro, "Cliente");
    edtCliente = create<ui::NumberEdit>("edtCliente", pnlFiltro);
    edtCliente->setDisplayFormat("0");
    edtCliente->setValue(0);
    B_ClienteSolicitaLimite = create<ui::Button>("B_ClienteSolicitaLimite", pnlFiltro);
    lblNomeCliente = create<ui::Label>("lblNomeCliente", pnlFiltro, "< Todos >");

    // A client of 0 or null matches every client. The + 1 takes in the whole last day, because
    // DATA carries a time: with day 10 in both boxes the range runs from day 10 at 00:00 to day 11
    // at 00:00, both ends included.
    MainTable->sql = {
        "/*PRG# 9086*/ SELECT S.ID_LIMITE_SOLICITACAO, S.CODIGO_CLIENTE, S.DATA, S.USUARIO, S.VALOR_SOLICITADO, S.MOTIVO,",
        "       S.SITUACAO, DECODE(S.SITUACAO, 'P', 'Pendente', 'E', 'Em Avaliação', 'A', 'Aprovada', 'C', 'Recusada')",
        "         INFO_SITUACAO, S.ORIGEM,",
        "       DECODE(S.ORIGEM, 'MA', 'Manual', 'TE', 'Telemarketing', 'EN', 'Entidade Novo', 'ES', 'Entidade Solicitação',",
        "              'PD', 'Pedido Desktop', 'PW', 'Pedido Web', 'FC', 'Perfil Cliente') ORIGEM_SOLICITACAO,",
        "       S.DATA_SITUACAO, S.VALOR_ANTERIOR, S.VALOR_APROVADO, S.VALOR_RECOMENDADO, S.OBSERVACAO,",
        "       S.SEQUENCIAL_SITUACAO_CLIENTE, S.SITUACAO_APROVADA, S.DATA_APROVACAO, S.USUARIO_APROVACAO,",
        "       C.TIPO_PESSOA, C.CGC, C.RAZAO_SOCIAL, C.NOME_FANTAZIA",
        "  FROM KALDO_FIN.LIMITE_SOLICITACAO S",
        "  LEFT JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = S.CODIGO_CLIENTE",
        " WHERE (NVL(:codigo_cliente, 0) = 0 OR S.CODIGO_CLIENTE = :codigo_cliente)",
        "   AND S.DATA BETWEEN :DATA_INICIO AND :DATA_FINAL + 1",
        " ORDER BY S.DATA"};
    // The client's name and CNPJ also sit in the record, but they belong to CLIENTE and are there
    // for display, so they are not written here.
    UPD_MainTable->insertSql = {
        "INSERT INTO KALDO_FIN.LIMITE_SOLICITACAO (ID_LIMITE_SOLICITACAO, CODIGO_CLIENTE, DATA, USUARIO, MOTIVO,",
        "  VALOR_SOLICITADO, SITUACAO, ORIGEM)",
        "VALUES (:ID_LIMITE_SOLICITACAO, :CODIGO_CLIENTE, :DATA, :USUARIO, :MOTIVO, :VALOR_SOLICITADO, :SITUACAO, :ORIGEM)"};
    // Only the reason and the requested value are saved on a change. Other fields altered in the
    // record, the client code among them, do not reach the table.
    UPD_MainTable->modifySql = {"UPDATE KALDO_FIN.LIMITE_SOLICITACAO SET MOTIVO = :MOTIVO, VALOR_SOLICITADO = :VALOR_SOLICITADO",
                                " WHERE ID_LIMITE_SOLICITACAO = :OLD_ID_LIMITE_SOLICITACAO"};
    UPD_MainTable->deleteSql = {"DELETE FROM KALDO_FIN.LIMITE_SOLICITACAO WHERE ID_LIMITE_SOLICITACAO = :OLD_ID_LIMITE_SOLICITACAO"};

    Q_ValidaUsuario = create<data::Query>("Q_ValidaUsuario");
    Q_ValidaUsuario->sql = {
        "/*PRG# 9086*/ SELECT NVL(P.ATIVAR_CONTROLE_ANALI_CREDITO, 0) ATIVAR_CONTROLE_ANALI_CREDITO,",
        "       NVL(A.SOLICITAR_CREDITO, 0) SOLICITAR_CREDITO",
        "  FROM KALDO_VEN.PARAMETROS P",
        "  JOIN KALDO_VEN.PERMISSAO_ANALISE_CREDITO A ON A.USERNAME = :USUARIO AND A.CODIGO_EMPRESA = P.CODIGO_EMPRESA",
        " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA"};

    gridManutencaoCredito = create<ui::Grid>("gridManutencaoCredito", this);
    gridManutencaoCredito->setAlign(ui::Align::Client);
    auto* v = gridManutencaoCreditoDBBandedTableView1 = gridManutencaoCredito->view();
    v->setDataSource(DS_MainTable);
    // The banda number of each column below is an index into this list: 0 is the request, 1 the
    // approval. The band is what tells apart the two columns titled "Valor", "Data" and "Usuário".
    v->bands = {ui::GridBand{"Solicitação", 0, true}, ui::GridBand{"Aprovação", 0, true}};
    struct Coluna {
        const char* campo;
        const char* titulo;
        int banda;
    };
    for (auto [campo, titulo, banda] :
         {Coluna{"ID_LIMITE_SOLICITACAO", "ID", 0}, Coluna{"ORIGEM_SOLICITACAO", "Origem", 0},
          Coluna{"CODIGO_CLIENTE", "Código Cliente", 0}, Coluna{"RAZAO_SOCIAL", "Razão Social", 0}, Coluna{"DATA", "Data", 0},
          Coluna{"USUARIO", "Usuário", 0}, Coluna{"MOTIVO", "Motivo", 0}, Coluna{"VALOR_SOLICITADO", "Valor", 0},
          Coluna{"VALOR_APROVADO", "Valor", 1}, Coluna{"DATA_APROVACAO", "Data", 1}, Coluna{"USUARIO_APROVACAO", "Usuário", 1},
          Coluna{"INFO_SITUACAO", "Situação", 1}}) {
        ui::GridColumn* c = v->addColumn(campo, titulo);
        c->band = banda;
        // Records are changed in the detail window, not in the cells.
        c->readOnly = true;
    }
    for (const char* f : {"VALOR_SOLICITADO", "VALOR_APROVADO"})
        if (auto* c = v->columnByFieldName(f)) c->displayFormat = "###,###,##0.00";
    cxGridBandTV = v;
    // Pending requests in red; the selected row white on dark blue.
    v->onCustomDrawCell = [](ui::CellDraw& c) {
        // Tested first, so a pending row turns white instead of red while it is selected.
        if (c.focused) {
            c.brush = ui::rgb(10, 36, 106);
            c.fontColor = ui::clWhite;
        } else if (data::valueAsString(c.valueOf("INFO_SITUACAO")) == "Pendente") {
            c.fontColor = ui::clRed;
        }
    };
    v->onDblClick = [this] { B_Altera->click(); };

    // Both ends start at today, so the first list holds only today's requests, of every client.
    rtl::DateTime hoje = rtl::now().dateOnly();
    edtDataInicial->setDate(hoje);
    edtDataFinal->setDate(hoje);
    // Created once and shown again for each record, so whatever it disables for one record it must
    // enable again when it closes.
    F_Detalhe = new TF_Solicita_Alteracao_Limite_Credito_Detalhe(this, *this);

    B_Novo->onClick = [this] { B_NovoClick(); };
    B_Altera->onClick = [this] { B_AlteraClick(); };
    B_Exclui->onClick = [this] { B_ExcluiClick(); };
    B_Localiza->onClick = [this] { B_LocalizaClick(); };
    B_Print->onClick = [this] { B_PrintClick(); };
    B_ClienteSolicitaLimite->onClick = [this] { B_ClienteSolicitaLimiteClick(); };
    edtCliente->onExit = [this] { edtClienteExit(); };
    edtCliente->onKeyDown = [this](int& key, ui::ShiftState) {
        if (key == ui::key::F3) B_ClienteSolicitaLimite->click();
    };
    MainTable->afterInsert = [this](data::Dataset&) { MainTableAfterInsert(); };
    onShow = [this] { FormShow(); };
}

// The parameters are read when the query opens, so a changed filter shows only after this close,
// set and open. An empty client box counts as 0, every client.
void TF_Solicita_Alteracao_Limite_Credito::abreLista() {
    MainTable->close();
    MainTable->paramByName("codigo_cliente").setValue(Value(edtCliente->valueOr(0)));
    MainTable->paramByName("DATA_INICIO").setDate(edtDataInicial->dateOr());
    MainTable->paramByName("DATA_FINAL").setDate(edtDataFinal->dateOr());
    MainTable->open();
}

void TF_Solicita_Alteracao_Limite_Credito::FormShow() {
    abreLista();
    TF_EntryGrid5::FormShow();
    // The result is not needed here: on a refusal the check has already shown its message and
    // requested the close.
    ValidaPermissaoSolicitacao();
}

bool TF_Solicita_Alteracao_Limite_Credito::ValidaPermissaoSolicitacao() {
    Q_ValidaUsuario->close();
    Q_ValidaUsuario->paramByName("USUARIO").setString(U_KALDO::UsuarioAtual());
    Q_ValidaUsuario->paramByName("CODIGO_EMPRESA").setValue(U_KALDO::CurrentCompany());
    Q_ValidaUsuario->open();
    // isEmpty is tested before the field is read; no row counts as 0.
    const bool controle = !Q_ValidaUsuario->isEmpty() && Q_ValidaUsuario->fieldByName("ATIVAR_CONTROLE_ANALI_CREDITO").asInteger() != 0;
    // A user without a permission row reads as the control being off.
    const bool solicita = !Q_ValidaUsuario->isEmpty() && Q_ValidaUsuario->fieldByName("SOLICITAR_CREDITO").asInteger() != 0;
    if (controle && solicita) return true;
    // Control on (1) and no right to ask (0) gives the message about the user's permission.
    // Control off (0) gives the one about the parameter, whatever the user's right is.
    ui::messageDlg(controle ? "Atenção! Usuário concectado não possui permissão para Solicitar Crédito! Por favor, verifique em "
                              "Parâmetros de Vendas, abas Crédito e Cobrança, Análise de Crédito."
                            : "Atenção! Só é permitido utilizar esse programa se o Parâmetro de Vendas \"Ativar Controle de "
                              "Análise de Crédito\" estiver marcado. Por favor, verifique!",
                   MsgType::Error, ui::Buttons_OK);
    postClose();
    return false;
}

void TF_Solicita_Alteracao_Limite_Credito::B_LocalizaClick() {
    TF_EntryGrid5::B_LocalizaClick();
    abreLista();
    // Called directly so that the name shown belongs to the client just used in the filter.
    edtClienteExit();
}

// Turns the code in the box into the client's name. Zero and empty both mean all clients and need
// no lookup. An unknown code gives a warning, empties the box and returns the focus to it.
void TF_Solicita_Alteracao_Limite_Credito::edtClienteExit() {
    double codigo = edtCliente->valueOr(0);
    if (codigo == 0) {
        lblNomeCliente->setCaption("< Todos >");
        return;
    }
    Value nome = U_KALDO::RetornaCampo("KALDO_FIN.CLIENTE", "RAZAO_SOCIAL", "CODIGO_CLIENTE", "", Value(codigo));
    if (nome.isNull()) {
        ui::messageDlg("Cliente não Cadastrado no Sistema!", MsgType::Warning, ui::Buttons_OK);
        // An empty box reads back as 0 through valueOr(0), so the next search takes every client,
        // as the caption below says.
        edtCliente->setValue(std::nullopt);
        if (edtCliente->canFocus()) edtCliente->setFocus();
        lblNomeCliente->setCaption("< Todos >");
        return;
    }
    lblNomeCliente->setCaption(data::valueAsString(nome));
}

Value TF_Solicita_Alteracao_Limite_Credito::PesquisaCliente() {
    return PesquisaGlobal5().Open(kSqlClientes, 1, 2, 3, pgWordSearch, "");
}

void TF_Solicita_Alteracao_Limite_Credito::B_ClienteSolicitaLimiteClick() {
    Value v = PesquisaCliente();
    // Nothing chosen leaves the filter and the name as they were.
    if (v.isNull()) return;
    edtCliente->setValue(data::valueAsFloat(v));
    // Setting the value from code is not leaving the box, so the name has to be refreshed by this
    // call.
    edtClienteExit();
}

// Runs on every insert into MainTable, the append in the detail window's DadosCliente included, so
// starting values belong here and not in a button's handler. The ID is drawn from the sequence now
// because insertSql binds it.
void TF_Solicita_Alteracao_Limite_Credito::MainTableAfterInsert() {
    MainTable->fieldByName("ID_LIMITE_SOLICITACAO").setInteger(U_KALDO::ProximoSequencial("KALDO_FIN.SQ_LIMITE_SOLICITACAO"));
    // The server's time, which the period filter and the order of the list are later based on.
    MainTable->fieldByName("DATA").setDateTime(U_KALDO::ServerDateTime());
    MainTable->fieldByName("USUARIO").setString(U_KALDO::UsuarioAtual());
    MainTable->fieldByName("SITUACAO").setString("P");
    // The SELECT computes this text, so a new record has to be given it by hand. It must stay the
    // same word as the DECODE gives for 'P', since the grid and the detail window compare with it
    // to colour pending requests red.
    MainTable->fieldByName("INFO_SITUACAO").setString("Pendente");
    // The default origin; DadosCliente replaces it after its append.
    MainTable->fieldByName("ORIGEM").setString("MA");
}

void TF_Solicita_Alteracao_Limite_Credito::B_NovoClick() {
    F_Detalhe->NovoRegistro(*MainTable);
    // Reloads the list with the current filter, so the new request shows only if its date and
    // client fall within it.
    B_Localiza->click();
}

void TF_Solicita_Alteracao_Limite_Credito::B_AlteraClick() { F_Detalhe->AlteraRegistro(*MainTable); }

void TF_Solicita_Alteracao_Limite_Credito::B_ExcluiClick() { F_Detalhe->ExcluiRegistro(*MainTable, true, ui::Result_Yes); }

void TF_Solicita_Alteracao_Limite_Credito::B_PrintClick() {
    // The constructor already stored this view; setting it again makes the base's print start from
    // this grid.
    cxGridBandTV = gridManutencaoCreditoDBBandedTableView1;
    TF_EntryGrid5::B_PrintClick();
}
