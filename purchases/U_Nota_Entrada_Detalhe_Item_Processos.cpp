/*
 * Shows and edits the administrative or judicial process suspensions tied to one invoice item and
 * one type, each with its withheld value. The constructor builds the dataset, its update
 * statements, the grid and the handlers, and FormShow then binds the parameters and opens the
 * query. Rows are added through a search that fills the current row, and the user types the value
 * in the grid. Every successful post or delete goes on to the database through the dataset's own
 * events, so the buttons only drive the dataset. The same open dataset feeds the total that
 * valorTotalDosProcessos returns.
 */
#include "purchases/U_Nota_Entrada_Detalhe_Item_Processos.h"

#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Driver.h"

using data::Value;

namespace {

// The processes of the company's head office (the company itself when it is no branch).
const char* const kEmpresaMatriz =
    "NVL((SELECT MIN(FI.CODIGO_EMPRESA) FROM KALDO_FIS.FILIAL FI WHERE FI.CODIGO_EMPRESA_FILIAL = :codigo_empresa"
    " AND NVL(FI.COLIGADA, 0) = 0), :codigo_empresa)";

} // namespace

TF_Nota_Entrada_Detalhe_Item_Processos::TF_Nota_Entrada_Detalhe_Item_Processos(ui::Component* owner,
                                                                               double codigoEmpresa,
                                                                               const std::string& tipo,
                                                                               double sequencialItemEntrada)
    : TF_Single_Form5(owner), FSequencialItemEntrada(sequencialItemEntrada), FCodigoEmpresa(codigoEmpresa),
      FTipo(tipo) {
    setName("F_Nota_Entrada_Detalhe_Item_Processos");
    setCaption("Valores não retidos por Processos Administrativos/Judiciais");
    qryItemProcesso = create<data::Query>("qryItemProcesso");
    // Inner joins drop a row whose suspension or process cannot be found, while the left joins
    // keep a row that merely lacks a description. Item and type pick the rows, and the company
    // condition further limits them to processes registered under the head office.
    qryItemProcesso->sql = {
        "/*PRG #1757*/ SELECT P.NUMERO_PROCESSO, P.CODIGO_TIPO_PROCESSO, TP.DESCRICAO DESCRICAO_TIPO_PROCESSO,",
        "       S.CODIGO_SUSPENSAO, S.CODIGO_INDICATIVO_SUSPENSAO, IND.DESCRICAO DESCRICAO_INDICATIVO_SUSPENSAO,",
        "       S.DATA_DECISAO, I.VALOR, I.ID_ITEM_ENTRADA_PROCESSO, I.ID_REINF_PROCESSO_SUSPENSAO, I.TIPO,",
        "       I.SEQUENCIAL_ITEM_ENTRADA",
        "  FROM KALDO_MAT.ITEM_ENTRADA_PROCESSO I",
        "  JOIN KALDO_FIS.REINF_PROCESSO_SUSPENSAO S ON S.ID_REINF_PROCESSO_SUSPENSAO = I.ID_REINF_PROCESSO_SUSPENSAO",
        "  JOIN KALDO_FIS.REINF_PROCESSO P ON P.ID_REINF_PROCESSO = S.ID_REINF_PROCESSO",
        "  LEFT JOIN KALDO_FIS.V_REINF_TIPO_PROCESSO TP ON TP.CODIGO = P.CODIGO_TIPO_PROCESSO",
        "  LEFT JOIN KALDO_FIS.V_REINF_INDICATIVO_SUSPENSAO IND ON IND.CODIGO = S.CODIGO_INDICATIVO_SUSPENSAO",
        " WHERE I.SEQUENCIAL_ITEM_ENTRADA = :sequencial_item_entrada AND I.TIPO = :tipo",
        "   AND P.CODIGO_EMPRESA = " + std::string(kEmpresaMatriz),
        " ORDER BY I.ID_ITEM_ENTRADA_PROCESSO"};
    updItemProcesso = create<data::UpdateSql>("updItemProcesso");
    // Only the table's own five columns are written. The process number, descriptions and decision
    // date come from joins and serve for display, so changing them in the dataset never alters the
    // process records.
    updItemProcesso->insertSql = {"/*PRG #1757*/ INSERT INTO KALDO_MAT.ITEM_ENTRADA_PROCESSO (VALOR, ID_ITEM_ENTRADA_PROCESSO,",
                                  "       ID_REINF_PROCESSO_SUSPENSAO, TIPO, SEQUENCIAL_ITEM_ENTRADA)",
                                  " VALUES (:VALOR, :ID_ITEM_ENTRADA_PROCESSO, :ID_REINF_PROCESSO_SUSPENSAO, :TIPO,",
                                  "         :SEQUENCIAL_ITEM_ENTRADA)"};
    // The OLD_ parameter carries the key as it was read, so the row is still found even if the key
    // field was changed in memory.
    updItemProcesso->modifySql = {"/*PRG #1757*/ UPDATE KALDO_MAT.ITEM_ENTRADA_PROCESSO SET VALOR = :VALOR,",
                                  "       ID_REINF_PROCESSO_SUSPENSAO = :ID_REINF_PROCESSO_SUSPENSAO, TIPO = :TIPO,",
                                  "       SEQUENCIAL_ITEM_ENTRADA = :SEQUENCIAL_ITEM_ENTRADA",
                                  " WHERE ID_ITEM_ENTRADA_PROCESSO = :OLD_ID_ITEM_ENTRADA_PROCESSO"};
    updItemProcesso->deleteSql = {"/*PRG #1757*/ DELETE FROM KALDO_MAT.ITEM_ENTRADA_PROCESSO",
                                  " WHERE ID_ITEM_ENTRADA_PROCESSO = :OLD_ID_ITEM_ENTRADA_PROCESSO"};
    qryItemProcesso->setUpdateObject(updItemProcesso);
    // With cached updates a post stays in memory until applyUpdates runs; the afterPost and
    // afterDelete handlers below make that call.
    qryItemProcesso->setCachedUpdates(true);
    dsItemProcesso = create<data::DataSource>("dsItemProcesso");
    dsItemProcesso->setDataSet(qryItemProcesso);

    pnlBotoes = create<ui::Panel>("pnlBotoes", this);
    pnlBotoes->setAlign(ui::Align::Top);
    b_add_obj_custo_empenho = create<ui::Button>("b_add_obj_custo_empenho", pnlBotoes, "Adiciona");
    b_exc_obj_custo_empenho = create<ui::Button>("b_exc_obj_custo_empenho", pnlBotoes, "Exclui");
    grdProcessos = create<ui::Grid>("grdProcessos", this);
    grdProcessos->setAlign(ui::Align::Client);
    grdProcessos->setDataSource(dsItemProcesso);
    // Only VALOR can be typed in. The field name is wrapped in std::string so that the test
    // compares text, not pointers.
    for (auto [campo, titulo] : std::initializer_list<std::pair<const char*, const char*>>{
             {"NUMERO_PROCESSO", "Processo"}, {"DESCRICAO_TIPO_PROCESSO", "Tipo"},
             {"CODIGO_SUSPENSAO", "Código Indicativo"}, {"DESCRICAO_INDICATIVO_SUSPENSAO", "Indicativo de Suspensão"},
             {"DATA_DECISAO", "Data Decisão"}, {"VALOR", "Valor Retido"}})
        grdProcessos->addColumn(campo, titulo)->readOnly = std::string(campo) != "VALOR";
    ui::GridColumn* valor = grdProcessos->view()->columnByFieldName("VALOR");
    valor->footerKind = ui::SummaryKind::Sum;
    valor->footerFormat = "R$ ,0.00";
    ui::GridColumn* processo = grdProcessos->view()->columnByFieldName("NUMERO_PROCESSO");
    processo->kind = ui::ColumnKind::Button;
    processo->buttons = {"..."};
    // The guard matters because PesquisaProcesso puts the current row into edit mode, and an empty
    // grid has no row to edit.
    processo->onButtonClick = [this](int) {
        if (!qryItemProcesso->isEmpty()) PesquisaProcesso();
    };

    qryItemProcesso->afterOpen = [](data::Dataset& d) {
        // The mask splits twenty digits into groups of 7, 2, 4, 1, 2 and 4: 12345678920238260100
        // shows as 1234567.89.2023.8.26.0100. The 0 after the first semicolon keeps the dots out
        // of the stored text.
        d.fieldByName("NUMERO_PROCESSO").setEditMask("9999999\\.99\\.9999\\.9\\.99\\.9999;0;_");
        d.fieldByName("VALOR").setDisplayFormat("R$ ,0.00");
    };
    // Fills the key and the two columns that tie the row to this item and type; the reload filters
    // on those two, so a row without them would not come back.
    qryItemProcesso->afterInsert = [this](data::Dataset& d) {
        d.fieldByName("ID_ITEM_ENTRADA_PROCESSO")
            .setValue(Value(double(U_KALDO::ProximoSequencial("KALDO_MAT.SQ_ITEM_ENTRADA_PROCESSO"))));
        d.fieldByName("SEQUENCIAL_ITEM_ENTRADA").setValue(Value(FSequencialItemEntrada));
        d.fieldByName("TIPO").setString(FTipo);
    };
    // The value is demanded only once a suspension is chosen: null, 0 or a negative is refused,
    // 0.01 passes. Abort cancels the post and also unwinds the caller, so B_SairClick does not
    // reach close() and the form stays open on the row.
    qryItemProcesso->beforePost = [](data::Dataset& d) {
        data::Field& v = d.fieldByName("VALOR");
        if (!d.fieldByName("ID_REINF_PROCESSO_SUSPENSAO").isNull() && (v.isNull() || v.asFloat() <= 0)) {
            ui::messageDlg("O valor retido não foi informado", ui::MsgType::Error, {ui::Button_OK});
            throw rtl::Abort();
        }
    };
    // applyUpdates must come first, since it sends the pending changes and commitUpdates then
    // clears them from the cache. The cast holds because these handlers are attached only to
    // qryItemProcesso, which is a Query.
    auto aplica = [](data::Dataset& d) {
        auto& q = static_cast<data::Query&>(d);
        q.applyUpdates();
        q.commitUpdates();
    };
    qryItemProcesso->afterPost = aplica;
    qryItemProcesso->afterDelete = aplica;
    b_add_obj_custo_empenho->onClick = [this] { b_add_obj_custo_empenhoClick(); };
    b_exc_obj_custo_empenho->onClick = [this] { b_exc_obj_custo_empenhoClick(); };
    B_Sair->onClick = [this] { B_SairClick(); };
    onShow = [this] { FormShow(); };
}

// The query is closed first so that each showing reads the rows afresh with the parameters set
// here.
void TF_Nota_Entrada_Detalhe_Item_Processos::FormShow() {
    qryItemProcesso->close();
    qryItemProcesso->paramByName("sequencial_item_entrada").setValue(Value(FSequencialItemEntrada));
    qryItemProcesso->paramByName("codigo_empresa").setValue(Value(FCodigoEmpresa));
    qryItemProcesso->paramByName("tipo").setValue(Value(FTipo));
    qryItemProcesso->open();
}

// Saves a changed row that is still being edited before leaving; an untouched one is not posted.
void TF_Nota_Entrada_Detalhe_Item_Processos::B_SairClick() {
    if (qryItemProcesso->state() != data::DatasetState::Browse && qryItemProcesso->modified()) qryItemProcesso->post();
    close();
}

// A row still being edited is posted first, so a missing value on it stops the addition before a
// new row is appended. The search then runs on the new row.
void TF_Nota_Entrada_Detalhe_Item_Processos::b_add_obj_custo_empenhoClick() {
    if (qryItemProcesso->state() != data::DatasetState::Browse) qryItemProcesso->post();
    qryItemProcesso->append();
    PesquisaProcesso();
}

// Serves both the add button, with a freshly inserted row, and the grid's button, with an existing
// one. The dataset's state tells the two apart.
void TF_Nota_Entrada_Detalhe_Item_Processos::PesquisaProcesso() {
    TF_PesquisaGlobal5 p(this);
    p.Valores = {{"codigo_empresa", Value(FCodigoEmpresa)}};
    Value id = p.Open(
        "/*PRG #1757*/ SELECT S.ID_REINF_PROCESSO_SUSPENSAO \"ID\", P.NUMERO_PROCESSO \"Numero Processo\","
        " IND.DESCRICAO \"Indicativo Suspensão\", TP.DESCRICAO \"Tipo Processo\","
        " P.INICIO_VALIDADE \"Inicio Validade\", P.FIM_VALIDADE \"Fim Validade\""
        " FROM KALDO_FIS.REINF_PROCESSO_SUSPENSAO S JOIN KALDO_FIS.REINF_PROCESSO P ON P.ID_REINF_PROCESSO = S.ID_REINF_PROCESSO"
        " LEFT JOIN KALDO_FIS.V_REINF_TIPO_PROCESSO TP ON TP.CODIGO = P.CODIGO_TIPO_PROCESSO"
        " LEFT JOIN KALDO_FIS.V_REINF_INDICATIVO_SUSPENSAO IND ON IND.CODIGO = S.CODIGO_INDICATIVO_SUSPENSAO"
        " WHERE P.CODIGO_EMPRESA = " + std::string(kEmpresaMatriz),
        1, 2, 1, pgWordSearch, "");
    // Without a choice, a row just appended is dropped. If an existing row was being edited, its
    // unposted changes, such as a typed value, are discarded too; in Browse state nothing changes.
    if (id.isNull()) {
        if (qryItemProcesso->state() != data::DatasetState::Browse) qryItemProcesso->cancel();
        return;
    }
    // The joined columns are filled only when the main query opens, so they are read here for the
    // chosen suspension and copied into the row, which shows them without a reload.
    data::Query q;
    q.sql = {"/*PRG #1757*/ SELECT P.NUMERO_PROCESSO, TP.DESCRICAO DESCRICAO_TIPO_PROCESSO, S.CODIGO_SUSPENSAO,",
             "       IND.DESCRICAO DESCRICAO_INDICATIVO_SUSPENSAO, S.DATA_DECISAO",
             "  FROM KALDO_FIS.REINF_PROCESSO_SUSPENSAO S",
             "  JOIN KALDO_FIS.REINF_PROCESSO P ON P.ID_REINF_PROCESSO = S.ID_REINF_PROCESSO",
             "  LEFT JOIN KALDO_FIS.V_REINF_TIPO_PROCESSO TP ON TP.CODIGO = P.CODIGO_TIPO_PROCESSO",
             "  LEFT JOIN KALDO_FIS.V_REINF_INDICATIVO_SUSPENSAO IND ON IND.CODIGO = S.CODIGO_INDICATIVO_SUSPENSAO",
             " WHERE S.ID_REINF_PROCESSO_SUSPENSAO = :id"};
    q.paramByName("id").setValue(id);
    q.open();
    // A row in insert or edit state is already writable; only a browsed one has to be switched.
    if (qryItemProcesso->state() == data::DatasetState::Browse) qryItemProcesso->edit();
    qryItemProcesso->fieldByName("ID_REINF_PROCESSO_SUSPENSAO").setValue(id);
    // The row is left unposted so that the user can still enter the value, which beforePost
    // checks. If the lookup finds nothing, the display columns are cleared.
    for (const char* c : {"NUMERO_PROCESSO", "DESCRICAO_TIPO_PROCESSO", "CODIGO_SUSPENSAO",
                          "DESCRICAO_INDICATIVO_SUSPENSAO", "DATA_DECISAO"})
        qryItemProcesso->fieldByName(c).setValue(q.isEmpty() ? Value() : q.fieldByName(c).value());
}

// The deletion reaches the database at once through afterDelete, with no separate save step.
void TF_Nota_Entrada_Detalhe_Item_Processos::b_exc_obj_custo_empenhoClick() {
    if (qryItemProcesso->isEmpty()) return;
    qryItemProcesso->deleteRecord();
    if (grdProcessos->canFocus()) grdProcessos->setFocus();
}

// Sums the rows held in the dataset, with null counting as zero: 100.00, null and 50.50 give
// 150.50. A dataset that is not open gives 0. The loop moves the current row and leaves it at the
// end.
double TF_Nota_Entrada_Detalhe_Item_Processos::valorTotalDosProcessos() {
    double total = 0;
    if (!qryItemProcesso->active()) return total;
    qryItemProcesso->first();
    while (!qryItemProcesso->eof()) {
        data::Field& v = qryItemProcesso->fieldByName("VALOR");
        total += v.isNull() ? 0 : v.asFloat();
        qryItemProcesso->next();
    }
    return total;
}
