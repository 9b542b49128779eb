#pragma once
// "Planilha de Liberação": prices of many products released at once to one client, agent,
// table and condition for a period; each product row is written the moment it is posted.
#include "framework/bases/U_Global_Form.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Grid.h"

class TF_LiberacaoPrecoProduto : public TF_Single_Form5 {
public:
    explicit TF_LiberacaoPrecoProduto(ui::Component* owner);

    ui::Panel* pnlCabecalho;
    ui::DbLookupCombo* dblEmpresa;
    data::Query* QEmpresa;
    data::DataSource* DS_Empresa;
    ui::Edit *NumEdit2, *NumEdit1, *NumEdit3, *NumEdit4;
    ui::Button *SpeedButton8, *SpeedButton2, *SpeedButton3, *SpeedButton4;
    ui::Label *Label5, *Label2, *Label6, *Label9;
    ui::CheckBox* CheckBox1;
    ui::DateEdit *AdrockDateTimeEdit1, *AdrockDateTimeEdit2;
    ui::Button *b_execute, *B_Adiciona, *B_Exclui, *b_produtos;
    ui::Menu* PopupMenu1;
    ui::MenuItem *Execute1, *Incluir1, *Excluir1, *ProdutosPadrao1;
    ui::Grid* cxGrid1;
    ui::GridView* DTVProduto;
    ui::GridColumn *DTVProdutoCODIGO_PRODUTO, *DTVProdutoDESCRICAO_PRODUTO, *DTVProdutoPESO_MINIMO,
        *DTVProdutoPRECO_ANTERIOR, *DTVProdutoPRECO_LIBERADO, *DTVProdutoVENDA_LIBERADA, *DTVProdutoALTERA_COMISSAO,
        *DTVProdutoCOMISSAO;
    ui::Label* lblLegenda;
    data::Query *Q_Produtos, *Q_Parametros, *Q_Entidade, *Q_Atualiza;
    data::DataSource* DS_Produtos;

    void FormShow();
    void SpeedButton8Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void NumEdit2Exit();
    void NumEdit1Exit();
    void NumEdit3Exit();
    void NumEdit4Exit();
    void b_executeClick();
    void CheckBox1Click();
    void Q_ProdutosBeforeOpen();
    void Q_ProdutosAfterOpen();
    void Q_ProdutosAfterScroll();
    void Q_ProdutosAfterInsert();
    void Q_ProdutosBeforePost();
    void B_AdicionaClick();
    void B_ExcluiClick();
    void b_produtosClick();
    void DTVProdutoCODIGO_PRODUTOPropertiesButtonClick();
    void DTVProdutoCODIGO_PRODUTOPropertiesValidate(data::Value& valor);
    void DTVProdutoKeyDown(int& key);
    void DTVProdutoPESO_MINIMOPropertiesValidate(data::Value& valor);
    void DTVProdutoFocusedItemChanged();
    void FormKeyUp(int& key);
    void B_SairClick();
    void CarregaProduto();

    // The header's keys (0: not chosen).
    double v_codigo_empresa = 0, v_codigo_cliente = 0, v_codigo_representante = 0, v_sequencial_tabela_preco = 0,
           v_sequencial_condicao_pagamento = 0, v_variacao_unidade_vendida = 0;

private:
    bool pronto() const { return v_codigo_representante != 0 && v_codigo_cliente != 0 && v_sequencial_tabela_preco != 0; }
    bool editando() const;
    // A value chosen in a header lookup goes into the edit and the edit's exit runs.
    void escolhe(ui::Edit* edit, const data::Value& escolhido);
    // Posts the row being typed (and so writes it); false when it was refused.
    bool gravaPendente();
    void abreParametros();
    bool quantidadeLivre() const;
    data::Value empresaCaixa() const;
};
