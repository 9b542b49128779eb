// The user's printer for printing through the manager: loaded when the console is shown,
// stored every time it closes.
#include "edoc/U_eDoc.h"

#include "framework/routines/Consulta.h"
#include "platform/data/Field.h"

using data::Value;

namespace {

// The preference row in editing (a new row when the user has none).
void emEdicao(data::Query& q) {
    // An edit or insert already open is kept as it is, so the callers can run this before any
    // write without losing values set on the row earlier.
    if (q.state() == data::DatasetState::Edit || q.state() == data::DatasetState::Insert) return;
    if (q.isEmpty()) q.append();
    else q.edit();
}

} // namespace

void TF_eDoc::carregarPreferenciasImpressao() {
    ComboBoxImpressoras->clearItems();
    // MAX with NVL gives one row even when the login matches no employee, and the entity is then
    // 0.
    Value entidade = U_KALDO::detail::valor(
        {"SELECT NVL(MAX(ID_ENTIDADE), 0) FROM KALDO_RH.FUNCIONARIO WHERE UPPER(USERNAME) = TRIM(USER)"});
    Q_UsuarioPreferencias->close();
    Q_UsuarioPreferencias->paramByName("id_entidade").setValue(entidade);
    Q_UsuarioPreferencias->open();
    // Read before emEdicao, which appends a row to an empty query; afterwards a user without a
    // stored preference could no longer be told apart.
    bool nova = Q_UsuarioPreferencias->isEmpty();
    emEdicao(*Q_UsuarioPreferencias);
    // Kept for gravarPreferenciasImpressao, which stamps it on the row before the post; an
    // appended row has no owner until then.
    idEntidadeUsuario = data::valueAsInteger(entidade);
    if (nova || Q_UsuarioPreferencias->fieldByName("UTILIZA_IMPRESSAO_EDOC").asInteger() == 0) {
        if (CheckUtilizaImpressaoEdoc->checked()) CheckUtilizaImpressaoEdoc->setChecked(false);
        ComboBoxImpressoras->hide();
    } else if (CheckUtilizaImpressaoEdoc->checked()) {
        // The box already shows the right state and needs no change, so the handler is called
        // directly to show the combo and load the printers.
        CheckUtilizaImpressaoEdocClick();
    } else {
        CheckUtilizaImpressaoEdoc->setChecked(true);
    }
}

void TF_eDoc::CheckUtilizaImpressaoEdocClick() {
    // The box can change while the preference query is closed, and there is then no row to write
    // to.
    if (!Q_UsuarioPreferencias->active()) return;
    emEdicao(*Q_UsuarioPreferencias);
    if (CheckUtilizaImpressaoEdoc->checked()) {
        ComboBoxImpressoras->show();
        Q_UsuarioPreferencias->fieldByName("UTILIZA_IMPRESSAO_EDOC").setInteger(1);
        std::string lista = Q_Parametros->active() && !Q_Parametros->isEmpty()
                                ? Q_Parametros->fieldByName("IMPRESSORAS_EDOC").asString()
                                : std::string();
        carregarImpressoras(lista, Q_UsuarioPreferencias->fieldByName("IMPRESSORA").asString());
    } else {
        ComboBoxImpressoras->clearItems();
        ComboBoxImpressoras->hide();
        Q_UsuarioPreferencias->fieldByName("UTILIZA_IMPRESSAO_EDOC").setInteger(0);
    }
}

void TF_eDoc::carregarImpressoras(const std::string& lista, const std::string& preferida) {
    // Names are added after those already in the combo, so the fallback is the first name of this
    // list. With an empty combo and the list A, B, C, the preferred B selects index 1 and an
    // unknown X selects 0; an empty list leaves -1, no selection. A name listed twice is selected
    // at its last position.
    int primeira = int(ComboBoxImpressoras->items().size());
    int escolhida = -1;
    for (const std::string& nome : edoc::listaSeparada(lista)) {
        ComboBoxImpressoras->addItem(nome);
        if (nome == preferida) escolhida = int(ComboBoxImpressoras->items().size()) - 1;
    }
    int n = int(ComboBoxImpressoras->items().size());
    if (escolhida < 0 && n > primeira) escolhida = primeira;
    ComboBoxImpressoras->setItemIndex(escolhida);
}

void TF_eDoc::ComboBoxImpressorasCloseUp() {
    if (!Q_UsuarioPreferencias->active()) return;
    emEdicao(*Q_UsuarioPreferencias);
    Q_UsuarioPreferencias->fieldByName("IMPRESSORA").setString(ComboBoxImpressoras->text());
}

void TF_eDoc::gravarPreferenciasImpressao() {
    if (!Q_UsuarioPreferencias->active() || preferenciaFalhou_) return;
    try {
        emEdicao(*Q_UsuarioPreferencias);
        data::Dataset& q = *Q_UsuarioPreferencias;
        if (CheckUtilizaImpressaoEdoc->checked()) {
            q.fieldByName("UTILIZA_IMPRESSAO_EDOC").setInteger(1);
            // With no text in the combo the stored printer stays, whereas an unticked box clears
            // it.
            if (!ComboBoxImpressoras->text().empty()) q.fieldByName("IMPRESSORA").setString(ComboBoxImpressoras->text());
        } else {
            q.fieldByName("UTILIZA_IMPRESSAO_EDOC").setInteger(0);
            q.fieldByName("IMPRESSORA").clear();
        }
        q.fieldByName("ID_ENTIDADE").setInteger(idEntidadeUsuario);
        q.post();
    } catch (...) {
        // This closing is refused; the next one closes without storing the preference.
        preferenciaFalhou_ = true;
        // A failed post leaves the row in edit or insert; cancelling drops those changes before
        // the error goes on to the caller.
        if (Q_UsuarioPreferencias->state() != data::DatasetState::Browse) Q_UsuarioPreferencias->cancel();
        throw;
    }
}

std::string TF_eDoc::impressoraEdocSelecionada() const {
    if (CheckUtilizaImpressaoEdoc->checked() && ComboBoxImpressoras->itemIndex() > 0) return ComboBoxImpressoras->text();
    return {};
}
