#pragma once
// "Adicionar Títulos a Receber": the open receivable titles of the invoice's partner as a
// client; the ones picked are offset against the purchase invoice.
#include "framework/bases/U_Global_Form.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"

class TF_Nota_Entrada_Detalhe_Titulos_Compensacao : public TF_Single_Form {
public:
    explicit TF_Nota_Entrada_Detalhe_Titulos_Compensacao(ui::Component* owner);

    data::Value vSequencialNotaEntrada;
    bool InseriuCompensacao = false;
    // Parameters CODIGO_CLIENTE, CODIGO_EMPRESA and MOEDA (0 or null: any company or currency).
    data::Query* Q_Titulo_Compensacao;
    data::DataSource* DS_Titulo_Compensacao;
    ui::Grid* grdTitulo;
    ui::GridView* view_Titulo;
    ui::Button *btnSelecionarTodos, *btnDesmarcarTodos, *btnInverterSelecao, *btnAdiciona;

    // Opens the list (the invoice's titles already offset are left out).
    void Abre(const data::Value& cliente, const data::Value& empresa, const data::Value& moeda);
    void FormShow();
    // 1 all, 0 none, -1 inverts.
    void Marca(int como);
    void btnAdicionaClick();
    void B_SairClick();
};
