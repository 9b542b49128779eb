#pragma once
// "Detalhes Instrução": the record window of one collection instruction of a receivable
// title (a row of the title window's instruction list), and "Observação Instrução", which
// shows the whole observation of one.
#include "framework/bases/U_DetailGrid.h"
#include "framework/bases/U_Filtro.h"
#include "platform/data/DataSource.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"

class TF_Titulo_Receber_Novo_Detalhe_Instrucao : public TF_DetailGrid2 {
public:
    // `ds`: the title window's instruction list; `tituloInserindo` tells whether the title
    // itself is new.
    TF_Titulo_Receber_Novo_Detalhe_Instrucao(ui::Component* owner, data::DataSource* ds,
                                             std::function<data::DatasetState()> estadoTitulo);

    ui::DbDateEdit* DBDateEdit1;
    ui::DbEdit *DBEdit1, *DBEdit2;
    ui::DbLabel* DBText3;
    ui::DbMemo* DBMemo1;
    ui::Button* b_instrucao;

    void Novo() override;          // appends the row
    void B_NovoClick();
    void DBEdit1Exit();
    void b_instrucaoClick();

private:
    void FormShow();
    data::DataSource* ds_;
    std::function<data::DatasetState()> estadoTitulo_;
};

class TF_Titulo_Receber_Novo_Observacao_Instrucao : public TFilter {
public:
    TF_Titulo_Receber_Novo_Observacao_Instrucao(ui::Component* owner, data::DataSource* ds);
    ui::DbMemo* DBMemo1;

private:
    void FormShow();
};
