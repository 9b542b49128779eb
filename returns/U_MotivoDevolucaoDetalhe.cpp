/*
 * Edits one return reason through controls bound to the list's own data source, so what is typed
 * goes straight into the current row of the list's dataset. The only query of its own fills the
 * sector combo and is open just while the window is shown. Closing hands control back to the list,
 * which is reread and focused, unless the close was refused.
 */
#include "returns/U_MotivoDevolucaoDetalhe.h"

#include "platform/data/Field.h"
#include "returns/U_MotivoDevolucao.h"

// The list is kept by reference and its DS_MainTable is read here, so it must be fully built
// before this window and must outlive it.
TF_MotivoDevolucaoDetalhe::TF_MotivoDevolucaoDetalhe(ui::Component* owner, TF_MotivoDevolucao& lista)
    : TF_DetailGrid2(owner), lista_(lista) {
    setCaption("Motivo Devolução Detalhe");
    setWidth(560);
    setHeight(300);
    qrySetorOcorrenciaDevolucao = create<data::Query>("qrySetorOcorrenciaDevolucao");
    qrySetorOcorrenciaDevolucao->sql = {"SELECT ID_SETOR_OCORRENCIA_DEVOLUCAO, DESCRICAO",
                                        "  FROM KALDO_VEN.SETOR_OCORRENCIA_DEVOLUCAO ORDER BY DESCRICAO"};
    dsSetorOcorrenciaDevolucao = create<data::DataSource>("dsSetorOcorrenciaDevolucao", qrySetorOcorrenciaDevolucao);

    auto* ds = lista.DS_MainTable;
    // Labels sit 3 pixels below the top of their field to line up with its text: a field at 50 has
    // its label at 53.
    auto rotulo = [this](const char* nome, const char* texto, int topo) {
        create<ui::Label>(nome, this, texto)->setBounds(16, topo + 3, 110, 20);
    };
    auto edit = [this, ds](const char* nome, const char* campo, int topo, int largura) {
        auto* e = create<ui::DbEdit>(nome, this);
        e->setBounds(130, topo, largura, 22);
        e->setDataSource(ds);
        e->setDataField(campo);
        return e;
    };
    rotulo("lblCodigo", "Código", 50);
    edtCodigo = edit("edtCodigo", "CODIGO_MOTIVO_DEVOLUCAO_VENDA", 50, 90);
    // The code comes from the list's afterInsert and is the key of the update, so it can be seen
    // but not typed, and Tab passes it by.
    edtCodigo->setReadOnly(true);
    edtCodigo->setTabStop(false);
    rotulo("lblDescricao", "Descrição", 80);
    DBEdit1 = edit("DBEdit1", "DESCRICAO", 80, 400);
    auto caixa = [this, ds](const char* nome, const char* texto, const char* campo, int topo) {
        auto* c = create<ui::DbCheckBox>(nome, this, texto);
        c->setBounds(130, topo, 380, 22);
        // The same 1 and 0 the list filters on and turns into "Sim" and "Não".
        c->valueChecked = "1";
        c->valueUnchecked = "0";
        c->setDataSource(ds);
        c->setDataField(campo);
        return c;
    };
    ckbQuebraPeso = caixa("ckbQuebraPeso", "Quebra de Peso", "QUEBRA_PESO", 110);
    ckbConfirmar = caixa("ckbConfirmar", "Confirmar Motivo na Recepção Física", "CONFIRMAR_MOTIVO", 136);
    ckbAtivo = caixa("ckbAtivo", "Ativo", "ATIVO", 162);
    rotulo("lblSetor", "Setor Ocorrência", 194);
    cbxSetorOcorrencia = create<ui::DbLookupCombo>("cbxSetorOcorrencia", this);
    cbxSetorOcorrencia->setBounds(130, 194, 400, 22);
    cbxSetorOcorrencia->listSource = dsSetorOcorrenciaDevolucao;
    // The combo shows the sector's description but stores its id in the reason's field of the same
    // name.
    cbxSetorOcorrencia->keyField = "ID_SETOR_OCORRENCIA_DEVOLUCAO";
    cbxSetorOcorrencia->listField = "DESCRICAO";
    cbxSetorOcorrencia->setDataSource(ds);
    cbxSetorOcorrencia->setDataField("ID_SETOR_OCORRENCIA_DEVOLUCAO");
    FirstTabField = DBEdit1;

    onShow = [this] { FormShow(); };
    onClose = [this](ui::CloseAction& a) { FormClose(a); };
    created();
}

void TF_MotivoDevolucaoDetalhe::FormShow() {
    TF_DetailGrid2::FormShow();
    // A reason once marked as a weight loss keeps the mark.
    bool novo = MainTable && MainTable->state() == data::DatasetState::Insert;
    // Worked out again at each showing, since one window serves all the reasons. An existing row
    // with QUEBRA_PESO 1 locks the box; one with 0, or a row being inserted, leaves it free, and a
    // tick made now can still be removed until the window is next shown.
    ckbQuebraPeso->setReadOnly(!novo && MainTable && MainTable->fieldByName("QUEBRA_PESO").asInteger() == 1);
    // Closed first so that each showing rereads the sectors, including any added meanwhile.
    qrySetorOcorrenciaDevolucao->close();
    qrySetorOcorrenciaDevolucao->open();
}

void TF_MotivoDevolucaoDetalhe::FormClose(ui::CloseAction& action) {
    // The base handler goes first because it may change the action, which the test below relies
    // on.
    TF_DetailGrid2::FormClose(action);
    // a close that was refused keeps the reason being typed
    if (action == ui::CloseAction::None) return;
    qrySetorOcorrenciaDevolucao->close();
    // Rereading also drops a reason that no longer fits the filter: one saved with ATIVO 0
    // disappears while "Ativo" is chosen.
    lista_.reabre();
    if (lista_.DBGrid1->canFocus()) lista_.DBGrid1->setFocus();
}
