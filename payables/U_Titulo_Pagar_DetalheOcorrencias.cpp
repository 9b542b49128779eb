// The title editor's "Ocorrências" and "Anexos" tabs: the occurrence history of the title
// (with the reload of the title an occurrence may change) and its attached files.
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "payables/Anexos.h"
#include "payables/DetalheComum.h"
#include "payables/Satelites.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "payables/U_Titulo_Pagar_Detalhe_Anexos.h"
#include "payables/U_Titulo_Pagar_Detalhe_Ocorrencia.h"
#include "payables/U_Titulo_Pagar_Ocorrencia.h"
#include "platform/data/Field.h"
#include "platform/files/FileIO.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using namespace pagar::detalhe;
using data::Value;
using U_KALDO::detail::abre;
using U_KALDO::detail::valor;

namespace {

// Never returns, so callers use it as a guard without a return after it. If it came back, the
// delete and post handlers would run on past their own refusals.
[[noreturn]] void recusa(const std::string& texto, ui::MsgType tipo) {
    ui::messageDlg(texto, tipo, ui::Buttons_OK);
    throw rtl::Abort();
}

// Null counts as 0, which means that a missing permission reads as no permission and a missing
// logistics link as no link.
long long inteiro(const Value& v) { return v.isNull() ? 0 : data::valueAsInteger(v); }

// The columns of the stored title that the reload copies into the record.
const char* kColunasTitulo =
    "T.SEQUENCIAL_TITULO_PAGAR, T.CODIGO_OBJETO_CUSTO, T.CODIGO_EMPENHO, T.CODIGO_FORNECEDOR, T.DATA_EMISSAO,"
    " T.DATA_VENCIMENTO_ORIGINAL, T.DATA_VENCIMENTO, T.VALOR, T.NUMERO_TITULO, T.MULTA, T.MORA_DIARIA, T.DESCONTO,"
    " T.DATA_DESCONTO, T.DATA_BAIXA, T.VALOR_PAGO, T.SEQUENCIAL_ESPECIE_TITULO, T.ORIGEM, T.JUSTIFICATIVA, T.USUARIO_BAIXA,"
    " T.ABATIMENTO, T.DESPESAS, T.CODIGO_EMPRESA, T.CODIGO_INDICE, T.NUMERO_TITULO_BANCO, T.CODIGO_TIPO_BAIXA,"
    " T.NUMERO_RECNO_DATAFLEX, T.CODIGO_USUARIO, T.CODIGO_BANCO, T.DESCONTO_DIARIO, T.SEQUENCIAL_NOTA_ENTRADA, T.JUROS_MULTA,"
    " T.JUROS_MORA, T.FINALIDADE_CHEQUE, T.OBSERVACAO, T.FINALIDADE_TITULO, T.CODIGO_REPRESENTANTE, T.CODIGO_CLIENTE,"
    " T.PEDIDO_CHEQUE, T.CODIGO_BANCO_FORNECEDOR, T.CODIGO_AGENCIA_FORNECEDOR, T.DIGITO_AGENCIA_FORNECEDOR,"
    " T.CONTA_CORRENTE_FORNECEDOR, T.DIGITO_CONTA_FORNECEDOR, T.NOSSO_NUMERO, T.ANO_NOSSO_NUMERO, T.STATUS_PAGFOR,"
    " T.DATA_BAIXA_PAGFOR, T.CARTEIRA, T.VALOR_DOCUMENTO, T.FATOR_VENCIMENTO, T.MODALIDADE_PAGAMENTO, T.CAMPO_LIVRE,"
    " T.FINALIDADE_DOC, T.DIGITO_CODIGO_BARRA, T.TIPO_DOCUMENTO, T.USUARIO_APROVACAO_PAGTO, T.DATA_APROVACAO_PAGTO,"
    " T.INSTRUCAO, T.ID_CONTRATO, T.VALOR_JUROS, T.SITUACAO_APROVACAO, T.DOCUMENTO, T.USUARIO_CRIACAO,"
    " T.CODIGO_EMPRESA_LOCAL, T.TIPO_CONTA, T.USUARIO_REDIRECIONAMENTO, T.DATA_INTEGRACAO, T.DATA_ENVIO, T.DATA_CRIACAO,"
    " T.RAZAO_SOCIAL_FAVORECIDO, T.TIPO_PESSOA_FAVORECIDO, T.CNPJ_CPF_FAVORECIDO, T.VALOR_CARTEIRA, T.EXCLUIR_FLUXO_CAIXA,"
    " T.DATA_REDIRECIONAMENTO, T.TAXA_BOLETO, T.TIPO_DESCONTO, T.DATA_FECHAMENTO_CAMBIO, T.VALOR_FECHAMENTO_CAMBIO,"
    " T.COMPRA_GADO_APROVADA, T.ID_INTEGRACAO_CONTABIL, T.ID_BOLETIM_OCORRENCIA_DEV, T.ID_BOLETIM_OCORRENCIA_GNRE,"
    " T.SEQUENCIAL_TRIBUTACAO_ENTRADA, T.CODIGO_FAVORECIDO, T.ID_CTE_VIAGEM, T.TITULO_ICMS_FRETE,"
    " T.ID_ADIANTAMENTO_FORNECEDOR, T.PAGAMENTO_ANTECIPADO_LIBERADO, T.SEQUENCIAL_ROMANEIO, T.OBSERVACAO_PAGFOR,"
    " E.CODIGO_ESPECIE";

} // namespace

// Builds the tab and connects its dataset to the handlers below; the history is read later, once
// the title key is known.
void TF_Titulo_Pagar_Detalhe::CriaAbaOcorrencias() {
    TabSheet5 = create<ui::TabSheet>("TabSheet5", PageControl1, "Ocorrências");
    Q_HistoricoOcorrencia = create<data::Query>("Q_HistoricoOcorrencia", "Data_Base");
    // The left join keeps occurrences that have no logistics record; for them
    // ID_OCORRENCIA_LOGISTICA is null. OBSERVACAO_MOSTRAR is the observation cut to 250 characters
    // for the grid.
    Q_HistoricoOcorrencia->sql = {
        "/*PRG #4044*/ SELECT H.ID_HISTORICO_OCORRENCIA, H.ID_OCORRENCIA_PAGAR, H.SEQUENCIAL_TITULO_PAGAR, H.DATA,",
        "       H.USUARIO, H.COMPLEMENTO, H.OBSERVACAO, H.DATA_CRIACAO, H.SEQUENCIAL_NOTA_ENTRADA, H.ORIGEM,",
        "       O.DESCRICAO DESCRICAO_OCORRENCIA, O.CAMPO_MODIFICACAO, SUBSTR(H.OBSERVACAO, 1, 250) OBSERVACAO_MOSTRAR,",
        "       OL.ID_OCORRENCIA_LOGISTICA",
        "  FROM KALDO_FIN.HISTORICO_OCORRENCIA H",
        "  JOIN KALDO_FIN.OCORRENCIA_PAGAR O ON O.ID_OCORRENCIA_PAGAR = H.ID_OCORRENCIA_PAGAR",
        "  LEFT JOIN KALDO_FIN.OCORRENCIA_LOGISTICA OL ON OL.ID_HISTORICO_OCORRENCIA = H.ID_HISTORICO_OCORRENCIA",
        " WHERE H.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR",
        " ORDER BY H.DATA_CRIACAO, H.SEQUENCIAL_TITULO_PAGAR"};
    Upd_HistoricoOcorrencia = create<data::UpdateSql>("Upd_HistoricoOcorrencia");
    // TRUNC drops the time from DATA, while DATA_CRIACAO keeps it for the creation order. The
    // descriptions and the logistics key come from joins and are not written.
    Upd_HistoricoOcorrencia->insertSql = {
        "/*PRG #4044*/ INSERT INTO KALDO_FIN.HISTORICO_OCORRENCIA (ID_HISTORICO_OCORRENCIA, ID_OCORRENCIA_PAGAR,",
        "  SEQUENCIAL_TITULO_PAGAR, DATA, USUARIO, COMPLEMENTO, OBSERVACAO, DATA_CRIACAO)",
        "VALUES (:ID_HISTORICO_OCORRENCIA, :ID_OCORRENCIA_PAGAR, :SEQUENCIAL_TITULO_PAGAR, TRUNC(:DATA), :USUARIO,",
        "  :COMPLEMENTO, :OBSERVACAO, :DATA_CRIACAO)"};
    // DATA_CRIACAO is left out on purpose of the SET list's effect: an edit keeps the creation
    // moment, and Q_HistoricoOcorrenciaBeforeDelete relies on that order.
    Upd_HistoricoOcorrencia->modifySql = {
        "/*PRG #4044*/ UPDATE KALDO_FIN.HISTORICO_OCORRENCIA SET ID_OCORRENCIA_PAGAR = :ID_OCORRENCIA_PAGAR,",
        "  SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR, DATA = TRUNC(:DATA), USUARIO = :USUARIO,",
        "  COMPLEMENTO = :COMPLEMENTO, OBSERVACAO = :OBSERVACAO",
        " WHERE ID_HISTORICO_OCORRENCIA = :OLD_ID_HISTORICO_OCORRENCIA"};
    Upd_HistoricoOcorrencia->deleteSql = {
        "/*PRG #4044*/ DELETE FROM KALDO_FIN.HISTORICO_OCORRENCIA WHERE ID_HISTORICO_OCORRENCIA = :OLD_ID_HISTORICO_OCORRENCIA"};
    Q_HistoricoOcorrencia->setCachedUpdates(true);
    Q_HistoricoOcorrencia->setUpdateObject(Upd_HistoricoOcorrencia);
    DS_HistoricoOcorrencia = create<data::DataSource>("DS_HistoricoOcorrencia", Q_HistoricoOcorrencia);

    auto* barra = create<ui::Panel>("PanelOcorrencias", TabSheet5);
    barra->setAlign(ui::Align::Top);
    b_add_ocorrencia = create<ui::Button>("b_add_ocorrencia", barra, "Adiciona");
    b_del_ocorrencia = create<ui::Button>("b_del_ocorrencia", barra, "Exclui");
    DBGrid4 = create<ui::Grid>("DBGrid4", TabSheet5);
    DBGrid4->setAlign(ui::Align::Client);
    DBGrid4->setDataSource(DS_HistoricoOcorrencia);
    DBGrid4->setReadOnly(true);
    // DBGrid4CellClick recognises its column by position, so inserting or moving an entry in this
    // list changes which cell opens the observation.
    for (auto [c, t] : std::initializer_list<std::pair<const char*, const char*>>{
             {"ID_HISTORICO_OCORRENCIA", "Chave"},
             {"DATA", "Data"},
             {"USUARIO", "Usuário"},
             {"ID_OCORRENCIA_PAGAR", "Ocorrência"},
             {"DESCRICAO_OCORRENCIA", "Descrição"},
             {"COMPLEMENTO", "Complemento"},
             {"OBSERVACAO_MOSTRAR", "Observação"}})
        DBGrid4->addColumn(c, t);
    PopupOcorrencia = create<ui::Menu>("PopupOcorrencia");
    Adiciona2 = PopupOcorrencia->addItem("Adiciona2", "Adiciona");
    Exclui2 = PopupOcorrencia->addItem("Exclui2", "Exclui");
    DBGrid4->setPopupMenu(PopupOcorrencia);

    Q_HistoricoOcorrencia->afterInsert = [this](data::Dataset&) { Q_HistoricoOcorrenciaAfterInsert(); };
    Q_HistoricoOcorrencia->beforePost = [this](data::Dataset&) { Q_HistoricoOcorrenciaBeforePost(); };
    Q_HistoricoOcorrencia->afterPost = [this](data::Dataset&) { Q_HistoricoOcorrenciaAfterPost(); };
    Q_HistoricoOcorrencia->beforeDelete = [this](data::Dataset&) { Q_HistoricoOcorrenciaBeforeDelete(); };
    b_add_ocorrencia->onClick = [this] { b_add_ocorrenciaClick(); };
    b_del_ocorrencia->onClick = [this] { b_del_ocorrenciaClick(); };
    // The menu items test the button's state first, so an action that is disabled on the bar
    // cannot be started from the menu.
    Adiciona2->onClick = [this] {
        if (b_add_ocorrencia->enabled()) b_add_ocorrencia->click();
    };
    Exclui2->onClick = [this] {
        if (b_del_ocorrencia->enabled()) b_del_ocorrencia->click();
    };
    DBGrid4->view()->onCellClick = [this](int row, ui::GridColumn* c) { DBGrid4CellClick(row, c); };
}

void TF_Titulo_Pagar_Detalhe::CriaAbaAnexos() {
    tabAnexos = create<ui::TabSheet>("tabAnexos", PageControl1, "Anexos");
    Q_TituloPagarAnexos = create<data::Query>("Q_TituloPagarAnexos", "Data_Base");
    // The file content is not selected, so listing the attachments does not load them.
    // AbreArquivoAnexo reads the content when it is needed, and Q_TituloPagarAnexosAfterPost
    // writes it.
    Q_TituloPagarAnexos->sql = {"/*PRG #4044*/ SELECT ID_TITULO_PAGAR_ANEXOS, SEQUENCIAL_TITULO_PAGAR, DESCRICAO, NOME_ARQUIVO",
                                "  FROM KALDO_FIN.TITULO_PAGAR_ANEXOS WHERE SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR",
                                " ORDER BY ID_TITULO_PAGAR_ANEXOS"};
    UPD_TituloPagarAnexos = create<data::UpdateSql>("UPD_TituloPagarAnexos");
    UPD_TituloPagarAnexos->insertSql = {
        "/*PRG #4044*/ INSERT INTO KALDO_FIN.TITULO_PAGAR_ANEXOS (ID_TITULO_PAGAR_ANEXOS, SEQUENCIAL_TITULO_PAGAR,",
        "  DESCRICAO, NOME_ARQUIVO) VALUES (:ID_TITULO_PAGAR_ANEXOS, :SEQUENCIAL_TITULO_PAGAR, :DESCRICAO, :NOME_ARQUIVO)"};
    UPD_TituloPagarAnexos->modifySql = {
        "/*PRG #4044*/ UPDATE KALDO_FIN.TITULO_PAGAR_ANEXOS SET SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR,",
        "  DESCRICAO = :DESCRICAO, NOME_ARQUIVO = :NOME_ARQUIVO",
        " WHERE ID_TITULO_PAGAR_ANEXOS = :OLD_ID_TITULO_PAGAR_ANEXOS"};
    UPD_TituloPagarAnexos->deleteSql = {
        "/*PRG #4044*/ DELETE FROM KALDO_FIN.TITULO_PAGAR_ANEXOS WHERE ID_TITULO_PAGAR_ANEXOS = :OLD_ID_TITULO_PAGAR_ANEXOS"};
    Q_TituloPagarAnexos->setCachedUpdates(true);
    Q_TituloPagarAnexos->setUpdateObject(UPD_TituloPagarAnexos);
    DS_TituloPagarAnexos = create<data::DataSource>("DS_TituloPagarAnexos", Q_TituloPagarAnexos);

    auto* barra = create<ui::Panel>("PanelAnexos", tabAnexos);
    barra->setAlign(ui::Align::Top);
    B_AdicionaAnexos = create<ui::Button>("B_AdicionaAnexos", barra, "&Adiciona");
    B_ModificaAnexos = create<ui::Button>("B_ModificaAnexos", barra, "&Modifica");
    B_ExcluiAnexos = create<ui::Button>("B_ExcluiAnexos", barra, "E&xclui");
    cxGridAnexos = create<ui::Grid>("cxGridAnexos", tabAnexos);
    cxGridAnexos->setAlign(ui::Align::Client);
    cxGridAnexos->setDataSource(DS_TituloPagarAnexos);
    ui::GridView* v = cxGridAnexos->view();
    v->readOnly = true;
    v->addColumn("DESCRICAO", "Descrição")->readOnly = true;
    ui::GridColumn* arquivo = v->addColumn("NOME_ARQUIVO", "Arquivo");
    arquivo->readOnly = true;
    arquivo->kind = ui::ColumnKind::Button;
    arquivo->buttons = {"Abrir"};
    // The button in the cell opens the file of the current record, which is why the handler
    // ignores the button's index.
    arquivo->onButtonClick = [this](int) { AbreArquivoAnexo(); };
    PopupAnexos = create<ui::Menu>("PopupAnexos");
    MenuItem4 = PopupAnexos->addItem("MenuItem4", "&Adiciona");
    MenuItem5 = PopupAnexos->addItem("MenuItem5", "&Modifica");
    MenuItem7 = PopupAnexos->addItem("MenuItem7", "E&xclui");
    cxGridAnexos->setPopupMenu(PopupAnexos);

    // Each opening sets the buttons again, so they follow the list after an attachment is added or
    // removed.
    Q_TituloPagarAnexos->afterOpen = [this](data::Dataset&) { HabilitaBotoesAnexos(); };
    Q_TituloPagarAnexos->afterInsert = [this](data::Dataset&) { Q_TituloPagarAnexosAfterInsert(); };
    Q_TituloPagarAnexos->beforePost = [this](data::Dataset&) { Q_TituloPagarAnexosBeforePost(); };
    Q_TituloPagarAnexos->afterPost = [this](data::Dataset&) { Q_TituloPagarAnexosAfterPost(); };
    B_AdicionaAnexos->onClick = [this] { B_AdicionaAnexosClick(); };
    B_ModificaAnexos->onClick = [this] { B_ModificaAnexosClick(); };
    B_ExcluiAnexos->onClick = [this] { B_ExcluiAnexosClick(); };
    // The menu items and the double click go through the buttons, whose handlers test for
    // themselves whether the action is allowed.
    MenuItem4->onClick = [this] { B_AdicionaAnexos->click(); };
    MenuItem5->onClick = [this] { B_ModificaAnexos->click(); };
    MenuItem7->onClick = [this] { B_ExcluiAnexos->click(); };
    v->onDblClick = [this] { B_ModificaAnexos->click(); };
}

// ---- occurrences

void TF_Titulo_Pagar_Detalhe::b_add_ocorrenciaClick() {
    // Pending edits are stored first because RecarregaTitulo later replaces the record with the
    // stored row and would drop them. A new title also needs its row in the database before an
    // occurrence can refer to it. A settled title that is only being edited is not saved here.
    if ((campo("DATA_BAIXA").isNull() && T().state() == data::DatasetState::Edit) || inserindo()) {
        gravaTitulo();
        editaTitulo();
    }
    F_Titulo_Pagar_Detalhe_Ocorrencia->NovoRegistro(*Q_HistoricoOcorrencia);
    // The occurrence may have changed the title in the database, so the record is refreshed before
    // editing goes on; otherwise a later save could write the old values back.
    RecarregaTitulo();
    editaTitulo();
    reabre(*Q_HistoricoOcorrencia, "SEQUENCIAL_TITULO_PAGAR", campo("SEQUENCIAL_TITULO_PAGAR").value());
}

void TF_Titulo_Pagar_Detalhe::Q_HistoricoOcorrenciaAfterInsert() {
    data::Query& h = *Q_HistoricoOcorrencia;
    h.fieldByName("ID_HISTORICO_OCORRENCIA").setInteger(U_KALDO::ProximoSequencial("KALDO_FIN.SQ_HISTORICO_OCORRENCIA"));
    h.fieldByName("SEQUENCIAL_TITULO_PAGAR").setValue(campo("SEQUENCIAL_TITULO_PAGAR").value());
    h.fieldByName("USUARIO").setString(U_KALDO::UsuarioAtual());
    // The server time is read once for both fields, so the day in DATA and the moment in
    // DATA_CRIACAO cannot fall on different sides of midnight.
    rtl::DateTime agora = U_KALDO::ServerDateTime();
    h.fieldByName("DATA").setDateTime(agora.dateOnly());
    h.fieldByName("DATA_CRIACAO").setDateTime(agora);
}

// Runs before each post of an occurrence, new or edited, and stops it by throwing Abort. The
// permission of the user is asked for the chosen type of occurrence, so it is checked again if the
// type was changed.
void TF_Titulo_Pagar_Detalhe::Q_HistoricoOcorrenciaBeforePost() {
    data::Query& h = *Q_HistoricoOcorrencia;
    auto tipo = abre({"/*PRG #4044*/ SELECT TIPO_COMPLEMENTO, DESCRICAO, CAMPO_MODIFICACAO, COMPLEMENTO,",
                      "       KALDO_FIN.PKG_OCORRENCIA_PAGAR.PERMISSAO_USUARIO(ID_OCORRENCIA_PAGAR) PERMISSAO",
                      "  FROM KALDO_FIN.OCORRENCIA_PAGAR WHERE ID_OCORRENCIA_PAGAR = :ID"},
                     {{"ID", h.fieldByName("ID_OCORRENCIA_PAGAR").value()}});
    // Called after the message box is closed, so that the focus ends up in the occurrence field
    // and not in the dialog.
    auto foca = [this] { F_Titulo_Pagar_Detalhe_Ocorrencia->FocaOcorrencia(); };
    if (!tipo->isEmpty() && tipo->fieldByName("PERMISSAO").asInteger() == 0) {
        ui::messageDlg("Operação não permitida! Usuário: \"" + U_KALDO::UsuarioAtual() +
                           "\", não tem permissão na oocorrencia a pagar: \"" + tipo->fieldByName("DESCRICAO").asString() +
                           "\".  Por favor, verifique!",
                       ui::MsgType::Error, ui::Buttons_OK);
        foca();
        throw rtl::Abort();
    }
    // A complement made only of spaces counts as missing.
    if (rtl::trim(h.fieldByName("COMPLEMENTO").asString()).empty()) {
        ui::messageDlg("Por Favor informe o Complemento!", ui::MsgType::Warning, ui::Buttons_OK);
        foca();
        throw rtl::Abort();
    }
}

void TF_Titulo_Pagar_Detalhe::Q_HistoricoOcorrenciaAfterPost() {
    // An empty date gives an empty text, and an empty amount is written as zero, so the log line
    // keeps the same shape for each title.
    auto data = [&](const char* c) { return campo(c).isNull() ? std::string() : rtl::dateToStr(campo(c).asDateTime()); };
    auto v = [&](const char* c) { return rtl::formatFloat("###,###,##0.00", campo(c).isNull() ? 0 : campo(c).asFloat()); };
    // Leaves a summary of the title in the list form. The values are those in the record at this
    // moment, before RecarregaTitulo brings in what the occurrence changed.
    lista_.Log_Kaldo = "Chave: " + campo("SEQUENCIAL_TITULO_PAGAR").asString() + "; Emissao: " + data("DATA_EMISSAO") +
                       "; Vencimento: " + data("DATA_VENCIMENTO") + "; Valor: " + v("VALOR") + "; Baixa: " + data("DATA_BAIXA") +
                       "; Valor Pago: " + v("VALOR_PAGO") + "; Local de cobrança: " + campo("CODIGO_EMPRESA_LOCAL").asString();
}

// Passes through several refusals before deleting: the user's general right, the right for this
// type of occurrence, the link to logistics, and finally the checks of
// Q_HistoricoOcorrenciaBeforeDelete once the deletion starts.
void TF_Titulo_Pagar_Detalhe::b_del_ocorrenciaClick() {
    data::Query& h = *Q_HistoricoOcorrencia;
    if (!h.active() || h.isEmpty()) return;
    // One row answers both questions: whether the logged-in database user may delete occurrences
    // at all, and whether the user has rights on this type.
    auto p = abre({"/*PRG #4044*/ SELECT PERMITE_EXCLUIR_OCORRENCIA,",
                   "       KALDO_FIN.PKG_OCORRENCIA_PAGAR.PERMISSAO_USUARIO(:ID_OCORRENCIA_PAGAR) PERMISSAO",
                   "  FROM KALDO_RH.FUNCIONARIO WHERE USERNAME = TRIM(USER)"},
                  {{"ID_OCORRENCIA_PAGAR", h.fieldByName("ID_OCORRENCIA_PAGAR").value()}});
    // A user without an employee record gets no row and is refused like one whose flag is 0 or
    // null.
    if (p->isEmpty() || inteiro(p->field(0).value()) == 0)
        recusa("Usuário não possui permissão para excluir a Ocorrência !", ui::MsgType::Information);
    if (inteiro(p->field(1).value()) == 0)
        recusa("Operação não permitida! Usuário: \"" + U_KALDO::UsuarioAtual() +
                   "\", não tem permissão na Ocorrência à pagar.  Por favor, verifique!",
               ui::MsgType::Error);
    // Saves the edits of an open title before the reload at the end replaces them. The save comes
    // before the logistics check, so it stands even if that check refuses the deletion.
    if (campo("DATA_BAIXA").isNull() && T().state() == data::DatasetState::Edit) {
        gravaTitulo();
        editaTitulo();
    }
    // An occurrence without a logistics record gives 0 and passes; any positive key means it
    // belongs to logistics and has to be removed there.
    long long logistica = inteiro(h.fieldByName("ID_OCORRENCIA_LOGISTICA").value());
    if (logistica > 0)
        recusa("Operação não permitida! A Ocorrência pertence a Ocorrência de Logística (" + std::to_string(logistica) +
                   "). Por favor, efetue a exclusão pela tela de Ocorrência de Logística.",
               ui::MsgType::Information);
    if (modoDevolucao()) h.deleteRecord();
    else F_Titulo_Pagar_Detalhe_Ocorrencia->ExcluiRegistro(h);
    // Deleting may also change the stored title, so the record is read again just as after an
    // insert.
    RecarregaTitulo();
    editaTitulo();
}

// Protects two kinds of occurrence: those generated by the fixed due date rule, and those that
// updated the title and are not the latest of their kind.
void TF_Titulo_Pagar_Detalhe::Q_HistoricoOcorrenciaBeforeDelete() {
    data::Query& h = *Q_HistoricoOcorrencia;
    // All three marks are needed: an entry note, origin "A", and an observation starting with
    // "(CVF)". The copy starts at 1 and takes 5 characters, exactly the length of that mark.
    if (!h.fieldByName("SEQUENCIAL_NOTA_ENTRADA").isNull() && h.fieldByName("ORIGEM").asString() == "A" &&
        rtl::copy(h.fieldByName("OBSERVACAO").asString(), 1, 5) == "(CVF)")
        recusa("Operação não Permitida. A Ocorrência foi gerada automaticamente conforme Regra de Vencimento em dias Fixo. "
               "Por favor verifique.",
               ui::MsgType::Error);
    Value atualiza = valor({"/*PRG #4044*/ SELECT ATUALIZA_TITULO FROM KALDO_FIN.OCORRENCIA_PAGAR WHERE ID_OCORRENCIA_PAGAR = :ID"},
                           {{"ID", h.fieldByName("ID_OCORRENCIA_PAGAR").value()}});
    // Types that do not update the title can be deleted in any order.
    if (inteiro(atualiza) != 1) return;
    // Only occurrences that update the title take part in the order, so a later one of another
    // type does not block this deletion.
    Value ultima = valor({"/*PRG #4044*/ SELECT MAX(H.DATA_CRIACAO) FROM KALDO_FIN.HISTORICO_OCORRENCIA H",
                          "  JOIN KALDO_FIN.OCORRENCIA_PAGAR O ON O.ID_OCORRENCIA_PAGAR = H.ID_OCORRENCIA_PAGAR",
                          " WHERE H.SEQUENCIAL_TITULO_PAGAR = :S AND O.ATUALIZA_TITULO = 1"},
                         {{"S", h.fieldByName("SEQUENCIAL_TITULO_PAGAR").value()}});
    // The creation moments must match exactly. With updating occurrences created at 09:00 and
    // 10:00, the one from 09:00 is refused until the one from 10:00 is gone. If no stored one is
    // found, nothing is compared.
    if (!ultima.isNull() && data::valueAsDateTime(ultima).value != h.fieldByName("DATA_CRIACAO").asDateTime().value)
        recusa("Exclusão Não Permitida! As instruções que estão configuradas para atualizar dados do titulo devem ser "
               "excluídas de acordo com a ordem de criação das mesmas, a última criada deverá ser a primeira a ser excluída.",
               ui::MsgType::Error);
}

// An occurrence may change the title in the database: the record takes the stored row
// without writing anything back.
void TF_Titulo_Pagar_Detalhe::RecarregaTitulo() {
    data::UpdateSql& upd = *lista_.UPD_TituloPagar;
    // Keeps a copy of the real UPDATE, which is replaced further down for a single apply.
    data::Strings guardado = upd.modifySql;
    struct Volta {
        TF_Titulo_Pagar_Detalhe* w;
        data::UpdateSql& upd;
        data::Strings& sql;
        ~Volta() {
            upd.modifySql = sql;
            // An exception leaving a destructor would end the program, so errors while refreshing
            // the screen are dropped here.
            try {
                w->AposRecarregar();
            } catch (...) {
            }
        }
    } volta{this, upd, guardado};
    // Both calculated amounts come from the same database function for today's date, so
    // VALOR_LIQUIDO and VALOR_ATUALIZADO are equal after a reload. Their aliases match the
    // record's field names, which is how the loop below pairs them.
    auto r = abre({std::string("/*PRG #4043*/ SELECT ") + kColunasTitulo + ",",
                   "       KALDO_FIN.PKG_TITULO_PAGAR.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_PAGAR, TRUNC(SYSDATE)) VALOR_LIQUIDO,",
                   "       KALDO_FIN.PKG_TITULO_PAGAR.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_PAGAR, TRUNC(SYSDATE)) VALOR_ATUALIZADO",
                   "  FROM KALDO_FIN.ESPECIE_TITULO E, KALDO_FIN.TITULO_PAGAR T",
                   " WHERE T.SEQUENCIAL_TITULO_PAGAR = :S AND E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO"},
                  {{"S", campo("SEQUENCIAL_TITULO_PAGAR").value()}});
    // If the title is no longer found, the record stays as it is; the guard object still refreshes
    // the screen.
    if (r->isEmpty()) return;
    editaTitulo();
    // Applying the changes needs a statement that runs without touching the title. This one sets
    // the single row of DUAL to its own value, so the record can be marked as stored while the
    // database keeps what the occurrence wrote.
    upd.modifySql = {"UPDATE DUAL SET DUMMY = DUMMY"};
    // Fields are paired by name, and a column the record does not have is skipped. Only values
    // that differ are assigned, so unchanged fields are not marked as modified.
    for (data::Field* f : r->fields())
        if (data::Field* destino = T().findField(f->fieldName()))
            if (destino->value() != f->value()) destino->setValue(f->value());
    // Sends the copied values through the neutral statement and then clears the pending changes,
    // so a later save starts from the stored values.
    T().applyUpdates();
    T().commitUpdates();
}

// Called by the guard object in RecarregaTitulo, also when no row was read or the reload failed,
// so it works with whatever the record holds.
void TF_Titulo_Pagar_Detalhe::AposRecarregar() {
    reabre(*Q_Custo_Titulo_Pagar, "SEQUENCIAL_TITULO_PAGAR", campo("SEQUENCIAL_TITULO_PAGAR").value());
    // A title handled through an entry note gets only the refreshed cost list; its fields and tabs
    // keep their state.
    if (porNotaEntrada()) return;
    // The identifying fields of the title are locked again, so only the other fields stay open to
    // changes after the reload.
    habilita({RG_Origem, DBEdit20, b_Empresa, DBEdit15, B_Especie, DBEdit1, DBDateEdit2, DBDateEdit3, DBEdit4, b_indice,
              DBEdit7, DBEdit2, b_Fornecedor},
             false);
    std::string o = campo("ORIGEM").asString();
    // Origins M, T and A show the label and the extra tab; any other origin, including an empty
    // one, hides both.
    bool comNota = o == "M" || o == "T" || o == "A";
    Label32->setVisible(comNota);
    TabSheet6->setTabVisible(comNota);
}

void TF_Titulo_Pagar_Detalhe::DBGrid4CellClick(int row, ui::GridColumn* c) {
    // Only the column at index 4 reacts, and a click without a column or a data row is ignored.
    if (!c || c->index() != 4 || row < 0) return;
    // The text comes from the shortened column of the query, so the window shows at most the first
    // 250 characters.
    std::string texto = data::valueAsString(DBGrid4->view()->value(row, "OBSERVACAO_MOSTRAR"));
    if (texto.empty()) return;
    {
        // The braces limit the life of the window: it is released when the block ends, before the
        // dataset changes state below.
        ui::Released<TF_Titulo_Pagar_Ocorrencia> o(new TF_Titulo_Pagar_Ocorrencia(this));
        o->mObservacao->addLine(texto);
        o->showModal();
    }
    // Editing starts only from the browse state, so a row already being inserted or edited is left
    // alone.
    if (Q_HistoricoOcorrencia->state() == data::DatasetState::Browse) Q_HistoricoOcorrencia->edit();
}

// ---- attachments

void TF_Titulo_Pagar_Detalhe::HabilitaBotoesAnexos() {
    // An inactive dataset is tested first and counts as empty, so both buttons are disabled before
    // the first opening.
    bool tem = Q_TituloPagarAnexos->active() && !Q_TituloPagarAnexos->isEmpty();
    B_ModificaAnexos->setEnabled(tem);
    B_ExcluiAnexos->setEnabled(tem);
}

void TF_Titulo_Pagar_Detalhe::B_AdicionaAnexosClick() {
    if (!B_AdicionaAnexos->enabled()) return;
    // The attachment stores the key of its title, so a new title is saved before the attachment is
    // created.
    if (inserindo()) {
        gravaTitulo();
        editaTitulo();
    }
    // In this mode the dataset is put into insert here and the window only shows it; otherwise the
    // window's own NovoRegistro controls the insert.
    if (modoDevolucao()) {
        Q_TituloPagarAnexos->insert();
        F_Titulo_Pagar_Detalhe_Anexos->showModal();
    } else {
        F_Titulo_Pagar_Detalhe_Anexos->NovoRegistro(*Q_TituloPagarAnexos);
    }
    if (!v_nota_entrada_fechado) editaTitulo();
    // The list is read again from the database, which also runs HabilitaBotoesAnexos.
    reabre(*Q_TituloPagarAnexos, "SEQUENCIAL_TITULO_PAGAR", campo("SEQUENCIAL_TITULO_PAGAR").value());
}

void TF_Titulo_Pagar_Detalhe::B_ModificaAnexosClick() {
    // The double click and the menu arrive here too, so both the button's state and the empty list
    // are tested.
    if (!B_ModificaAnexos->enabled() || Q_TituloPagarAnexos->isEmpty()) return;
    if (inserindo()) {
        gravaTitulo();
        editaTitulo();
    }
    if (modoDevolucao()) {
        Q_TituloPagarAnexos->edit();
        F_Titulo_Pagar_Detalhe_Anexos->showModal();
    } else {
        F_Titulo_Pagar_Detalhe_Anexos->AlteraRegistro(*Q_TituloPagarAnexos);
    }
}

void TF_Titulo_Pagar_Detalhe::B_ExcluiAnexosClick() {
    if (!B_ExcluiAnexos->enabled() || Q_TituloPagarAnexos->isEmpty()) return;
    if (modoDevolucao()) Q_TituloPagarAnexos->deleteRecord();
    else F_Titulo_Pagar_Detalhe_Anexos->ExcluiRegistro(*Q_TituloPagarAnexos, true, ui::Result_Yes);
    // After the last attachment is deleted, this opening finds no rows and disables "Modifica" and
    // "Exclui".
    reabre(*Q_TituloPagarAnexos, "SEQUENCIAL_TITULO_PAGAR", campo("SEQUENCIAL_TITULO_PAGAR").value());
}

void TF_Titulo_Pagar_Detalhe::Q_TituloPagarAnexosAfterInsert() {
    data::Query& a = *Q_TituloPagarAnexos;
    // The key is known from the moment of the insert, and Q_TituloPagarAnexosAfterPost later uses
    // it to store the file content in the right row.
    a.fieldByName("ID_TITULO_PAGAR_ANEXOS").setInteger(U_KALDO::ProximoSequencial("KALDO_FIN.SQ_TITULO_PAGAR_ANEXOS"));
    a.fieldByName("SEQUENCIAL_TITULO_PAGAR").setValue(campo("SEQUENCIAL_TITULO_PAGAR").value());
}

// Both the file and the description are required, and text made only of spaces counts as missing.
// The file is checked first, so with both missing the user sees just that message.
void TF_Titulo_Pagar_Detalhe::Q_TituloPagarAnexosBeforePost() {
    data::Query& a = *Q_TituloPagarAnexos;
    if (rtl::trim(a.fieldByName("NOME_ARQUIVO").asString()).empty())
        recusa("OPERAÇÃO NÃO PERMITIDA! É Obrigatório anexar um arquivo. Por favor verifique.", ui::MsgType::Error);
    if (rtl::trim(a.fieldByName("DESCRICAO").asString()).empty())
        recusa("OPERAÇÃO NÃO PERMITIDA! É Obrigatório informar a Descrição do Arquivo. Por favor verifique.",
               ui::MsgType::Error);
}

void TF_Titulo_Pagar_Detalhe::Q_TituloPagarAnexosAfterPost() {
    data::Query& a = *Q_TituloPagarAnexos;
    // The key is kept before the changes are applied, so the UPDATE below does not depend on the
    // record's state afterwards.
    Value id = a.fieldByName("ID_TITULO_PAGAR_ANEXOS").value();
    // The row has to be in the database before its content can be stored, because the statement
    // below is an UPDATE and would find nothing for a new attachment.
    a.applyUpdates();
    a.commitUpdates();
    // A reference to the path held by the window, so clearing it at the end clears it there as
    // well.
    std::string& arquivo = F_Titulo_Pagar_Detalhe_Anexos->arquivoAnexado;
    // No path means that no new file was chosen, as when only the description was changed; the
    // stored content then stays.
    if (arquivo.empty()) return;
    data::Query u("Data_Base");
    u.sql = {"/*PRG #4044*/ UPDATE KALDO_FIN.TITULO_PAGAR_ANEXOS SET ARQUIVO = :ARQUIVO",
             " WHERE ID_TITULO_PAGAR_ANEXOS = :ID_TITULO_PAGAR_ANEXOS"};
    u.paramByName("ARQUIVO").setBlob(files::readFile(arquivo));
    u.paramByName("ID_TITULO_PAGAR_ANEXOS").setValue(id);
    u.execSql();
    // Cleared only after the content is stored. If the path remained, the next post would write
    // this file into another attachment.
    arquivo.clear();
}

void TF_Titulo_Pagar_Detalhe::AbreArquivoAnexo() {
    if (!Q_TituloPagarAnexos->active() || Q_TituloPagarAnexos->isEmpty()) return;
    // The content is read from the database only now, for the current attachment, since the list
    // does not carry it. Field 0 is the file name and field 1 the content, in the order of the
    // SELECT.
    auto q = abre({"/*PRG #4044*/ SELECT NOME_ARQUIVO, ARQUIVO FROM KALDO_FIN.TITULO_PAGAR_ANEXOS",
                   " WHERE ID_TITULO_PAGAR_ANEXOS = :ID"},
                  {{"ID", Q_TituloPagarAnexos->fieldByName("ID_TITULO_PAGAR_ANEXOS").value()}});
    if (q->isEmpty()) return;
    pagar::AbreAnexo(q->field(0).asString(), q->field(1).asBlob());
}
