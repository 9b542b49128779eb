/*
 * Shows the reasons of sales returns of one state, active or inactive, in a read-only grid. The
 * grid, the record window and the three record buttons all work on the single dataset
 * Q_MotivoDevolucao, so the window edits the row the list stands on. The state chosen in the radio
 * group becomes the :ATIVO parameter, and each change of it reopens the query. The record window
 * calls the same reopening when it closes, so the list then shows what the database holds.
 */
#include "returns/U_MotivoDevolucao.h"

#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "returns/U_MotivoDevolucaoDetalhe.h"

using data::Value;

namespace {

// Same rule as the DECODE in the query: 0 gives "Não", any other value "Sim".
const char* simNao(double v) { return v != 0 ? "Sim" : "Não"; }

} // namespace

TF_MotivoDevolucao::TF_MotivoDevolucao(ui::Component* owner) : TF_EntryGrid2(owner) {
    setCaption("Motivo Devolução");
    setWidth(760);
    setHeight(480);
    Q_MotivoDevolucao = create<data::Query>("Q_MotivoDevolucao");
    // The two DESCRICAO_ columns made by DECODE exist only for the grid. Columns such as
    // GERA_ENTRADA_ESTOQUE are read here but are in neither the insert nor the update below, so a
    // change to them would not reach the table.
    Q_MotivoDevolucao->sql = {
        "SELECT /*PRG#5134*/ M.CODIGO_MOTIVO_DEVOLUCAO_VENDA, M.DESCRICAO, M.GERA_ENTRADA_ESTOQUE,",
        "       M.EFETUA_ABATIMENTO_TITULO, M.CODIGO_BAIXA_DEVOLUCAO, M.DEDUZIR_COTA_VENDA,",
        "       M.GERA_DEBITO_COMISSAO_AGENTE, M.INSTRUCAO_COBRANCA_COM_ENVIO, M.INSTRUCAO_COBRANCA_SEM_ENVIO,",
        "       M.QUEBRA_PESO, DECODE(M.QUEBRA_PESO, 0, 'Não', 'Sim') DESCRICAO_QUEBRA_PESO,",
        "       M.CONFIRMAR_MOTIVO, DECODE(M.CONFIRMAR_MOTIVO, 0, 'Não', 'Sim') DESCRICAO_CONFIRMAR,",
        "       M.ID_SETOR_OCORRENCIA_DEVOLUCAO, M.ATIVO",
        "  FROM KALDO_VEN.MOTIVO_DEVOLUCAO_VENDA M",
        " WHERE M.ATIVO = :ATIVO",
        " ORDER BY M.CODIGO_MOTIVO_DEVOLUCAO_VENDA"};
    // With cached updates a posted row is not written at once; UpdateSQL1 supplies the statements
    // used when the changes are applied.
    Q_MotivoDevolucao->setCachedUpdates(true);
    UpdateSQL1 = create<data::UpdateSql>("UpdateSQL1");
    UpdateSQL1->insertSql = {
        "INSERT INTO KALDO_VEN.MOTIVO_DEVOLUCAO_VENDA (CODIGO_MOTIVO_DEVOLUCAO_VENDA, DESCRICAO, QUEBRA_PESO,",
        "  CONFIRMAR_MOTIVO, ID_SETOR_OCORRENCIA_DEVOLUCAO, ATIVO)",
        "VALUES (:CODIGO_MOTIVO_DEVOLUCAO_VENDA, :DESCRICAO, :QUEBRA_PESO, :CONFIRMAR_MOTIVO,",
        "  :ID_SETOR_OCORRENCIA_DEVOLUCAO, :ATIVO)"};
    // The key is matched by its OLD_ value and is absent from the SET list, so an edit never
    // renumbers a reason.
    UpdateSQL1->modifySql = {
        "UPDATE KALDO_VEN.MOTIVO_DEVOLUCAO_VENDA SET DESCRICAO = :DESCRICAO, QUEBRA_PESO = :QUEBRA_PESO,",
        "  CONFIRMAR_MOTIVO = :CONFIRMAR_MOTIVO, ID_SETOR_OCORRENCIA_DEVOLUCAO = :ID_SETOR_OCORRENCIA_DEVOLUCAO,",
        "  ATIVO = :ATIVO",
        " WHERE CODIGO_MOTIVO_DEVOLUCAO_VENDA = :OLD_CODIGO_MOTIVO_DEVOLUCAO_VENDA"};
    UpdateSQL1->deleteSql = {"DELETE FROM KALDO_VEN.MOTIVO_DEVOLUCAO_VENDA",
                             " WHERE CODIGO_MOTIVO_DEVOLUCAO_VENDA = :OLD_CODIGO_MOTIVO_DEVOLUCAO_VENDA"};
    Q_MotivoDevolucao->setUpdateObject(UpdateSQL1);
    // The number is taken as soon as the row is inserted, so the record window can show it before
    // saving. The two texts are set by hand along with their flags, because DECODE only fills rows
    // that come from the database.
    Q_MotivoDevolucao->afterInsert = [](data::Dataset& q) {
        q.fieldByName("CODIGO_MOTIVO_DEVOLUCAO_VENDA")
            .setInteger(U_KALDO::ProximoSequencial("Kaldo_Ven.Sq_Motivo_Devolucao_Venda"));
        q.fieldByName("QUEBRA_PESO").setInteger(0);
        q.fieldByName("CONFIRMAR_MOTIVO").setInteger(1);
        q.fieldByName("DESCRICAO_CONFIRMAR").setString("Sim");
        q.fieldByName("DESCRICAO_QUEBRA_PESO").setString("Não");
        q.fieldByName("ATIVO").setInteger(1);
    };
    // Brings the grid texts in line with flags changed in the record window: QUEBRA_PESO ticked to
    // 1 turns its text from "Não" to "Sim" without rereading the row.
    Q_MotivoDevolucao->beforePost = [](data::Dataset& q) {
        q.fieldByName("DESCRICAO_QUEBRA_PESO").setString(simNao(q.fieldByName("QUEBRA_PESO").asFloat()));
        q.fieldByName("DESCRICAO_CONFIRMAR").setString(simNao(q.fieldByName("CONFIRMAR_MOTIVO").asFloat()));
    };
    MainTable = Q_MotivoDevolucao;
    DS_MainTable = create<data::DataSource>("DS_MainTable", Q_MotivoDevolucao);

    rdgAtivos = create<ui::RadioGroup>("rdgAtivos", this, "Situação");
    rdgAtivos->setAlign(ui::Align::Top);
    rdgAtivos->setHeight(44);
    rdgAtivos->columns = 2;
    rdgAtivos->setItems({"Ativo", "Inativo"});
    rdgAtivos->values = {"1", "0"};
    // Set before onClick is assigned, so this first choice cannot run the handler.
    rdgAtivos->setItemIndex(0);
    rdgAtivos->onClick = [this] { rdgAtivosClick(); };

    DBGrid1 = create<ui::Grid>("DBGrid1", this);
    DBGrid1->setAlign(ui::Align::Client);
    DBGrid1->setDataSource(DS_MainTable);
    DBGrid1->view()->readOnly = true;
    DBGrid1->addColumn("CODIGO_MOTIVO_DEVOLUCAO_VENDA", "Código")->width = 70;
    DBGrid1->addColumn("DESCRICAO", "Descrição")->width = 380;
    DBGrid1->addColumn("DESCRICAO_QUEBRA_PESO", "Quebra de Peso")->width = 110;
    DBGrid1->addColumn("DESCRICAO_CONFIRMAR", "Confirmar Motivo")->width = 120;
    // A double click goes through the button, so it takes the same path as pressing it.
    DBGrid1->view()->onDblClick = [this] { B_Altera->click(); };
    Grid = DBGrid1;

    B_Novo->onClick = [this] { B_NovoClick(); };
    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
    onDestroy = [this] { FormDestroy(); };
    created();
}

// The record window binds its controls to DS_MainTable while it is being constructed, so the data
// source has to exist by now. If its construction throws, the pointer stays null: the list still
// works and the record buttons skip the window.
void TF_MotivoDevolucao::FormCreate() {
    TF_EntryGridBase::FormCreate();
    try {
        F_MotivoDevolucaoDetalhe = new TF_MotivoDevolucaoDetalhe(this, *this);
    } catch (const std::exception&) {
        F_MotivoDevolucaoDetalhe = nullptr;
    }
}

// The parameter is changed while the query is closed, so that the new result follows it. Index 1
// ("Inativo") gives 0; index 0, or no choice at all, gives 1.
void TF_MotivoDevolucao::reabre() {
    Q_MotivoDevolucao->close();
    Q_MotivoDevolucao->paramByName("ATIVO").setValue(Value(rdgAtivos->itemIndex() == 1 ? 0 : 1));
    Q_MotivoDevolucao->open();
}

void TF_MotivoDevolucao::FormShow() {
    // Set before the base handler runs, so that a query opened there already has its filter.
    Q_MotivoDevolucao->paramByName("ATIVO").setValue(Value(rdgAtivos->itemIndex() == 1 ? 0 : 1));
    TF_EntryGrid2::FormShow();
}

void TF_MotivoDevolucao::FormDestroy() {
    TF_EntryGrid2::FormDestroy();
    if (F_MotivoDevolucaoDetalhe) F_MotivoDevolucaoDetalhe->release();
    // Cleared after the release, so the null checks in the button handlers also hold from here on.
    F_MotivoDevolucaoDetalhe = nullptr;
}

void TF_MotivoDevolucao::B_NovoClick() {
    if (F_MotivoDevolucaoDetalhe) F_MotivoDevolucaoDetalhe->NovoRegistro(*Q_MotivoDevolucao);
}

// The base handler runs first, then the record window receives the dataset at its current row.
void TF_MotivoDevolucao::B_AlteraClick() {
    TF_EntryGrid2::B_AlteraClick();
    if (F_MotivoDevolucaoDetalhe) F_MotivoDevolucaoDetalhe->AlteraRegistro(*Q_MotivoDevolucao);
}

void TF_MotivoDevolucao::B_ExcluiClick() {
    TF_EntryGrid2::B_ExcluiClick();
    if (F_MotivoDevolucaoDetalhe) F_MotivoDevolucaoDetalhe->ExcluiRegistro(*Q_MotivoDevolucao);
}

void TF_MotivoDevolucao::rdgAtivosClick() {
    // While the list is not open there is nothing to refresh; FormShow reads the chosen state
    // itself.
    if (!Q_MotivoDevolucao->active()) return;
    reabre();
    if (DBGrid1->canFocus()) DBGrid1->setFocus();
}
