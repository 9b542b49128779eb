/*
 * Shows the recorded failure messages of one title in a read-only grid. The constructor builds the
 * query, its data source and the grid, and hides the buttons for adding and saving. The rows are
 * read when the window is shown, with the key taken from the current row of the global titles
 * list.
 */
#include "receivables/U_Titulo_Receber_Inconsistencias.h"

#include "platform/data/Field.h"
#include "receivables/U_Titulo_Receber_Novo.h"

TF_Titulo_Receber_Inconsistencias::TF_Titulo_Receber_Inconsistencias(ui::Component* owner) : TCF_DetailGrid7(owner) {
    setName("F_Titulo_Receber_Inconsistencias");
    setCaption("Detalhes Inconsistência");
    B_Novo->setVisible(false);
    B_Grava->setVisible(false);
    Q_Inconsistencias = create<data::Query>("Q_Inconsistencias", "Data_Base");
    Q_Inconsistencias->sql = {"/*PRG #4049*/ SELECT id_titulo_receb_inconsistencia, sequencial_titulo_receber, mensagem",
                              "  FROM kaldo_fin.titulo_receb_inconsistencia",
                              " WHERE sequencial_titulo_receber = :sequencial_titulo_receber",
                              " ORDER BY id_titulo_receb_inconsistencia"};
    DS_Inconsistencias = create<data::DataSource>("DS_Inconsistencias", Q_Inconsistencias);
    DBGrid1 = create<ui::Grid>("DBGrid1", this);
    DBGrid1->setAlign(ui::Align::Client);
    DBGrid1->setDataSource(DS_Inconsistencias);
    DBGrid1->setReadOnly(true);
    auto* coluna = DBGrid1->view()->addColumn("MENSAGEM", "Inconsistência");
    coluna->kind = ui::ColumnKind::Memo;
    DBGrid1->view()->columnAutoWidth = true;
    DBGrid1->view()->cellAutoHeight = true;
    onShow = [this] { FormShow(); };
    created();
}

void TF_Titulo_Receber_Inconsistencias::FormShow() {
    Q_Inconsistencias->close();
    // Stays null when the list window does not exist or its query is closed; the equality in the
    // SQL then matches no row, and the grid opens empty instead of failing.
    data::Value chave;
    if (F_Titulo_Receber_Novo && F_Titulo_Receber_Novo->Q_Titulo_Receber->active())
        chave = F_Titulo_Receber_Novo->Q_Titulo_Receber->fieldValue("SEQUENCIAL_TITULO_RECEBER");
    Q_Inconsistencias->paramByName("sequencial_titulo_receber").setValue(chave);
    Q_Inconsistencias->open();
}
