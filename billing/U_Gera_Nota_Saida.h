#pragma once
// "Gera Nota Fiscal": outgoing invoices made by hand for the billing window's current load
// list, one client at a time, with items whose weights come from the list's weighed
// batches. Closing deletes invoices left without items and undoes the list's billing when
// it ends up without any invoice.
#include <string>
#include <vector>

#include "framework/bases/U_Global_Form.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Grid.h"

class TF_Faturamento;
class TF_Gera_Nota_Saida_Produto;

class TF_Gera_Nota_Saida : public TF_Single_Form {
public:
    TF_Gera_Nota_Saida(ui::Component* owner, TF_Faturamento& faturamento);
    ~TF_Gera_Nota_Saida() override;

    double nota_saida = 0;           // invoice being built; 0 until the first one is generated
    double item_saida = 0;           // item being removed
    double item_saida_produto = 0;   // item being saved
    double peso_bruto = 0, peso_liquido = 0;
    int utiliza_nfe = 0, tipo_ambiente = 0;

    ui::Label* Label8;               // invoice number
    ui::DbLabel* DBText1;            // load list
    ui::DbLabel* DBText2;            // weight distributed on the list
    ui::Edit* Edit2;                 // client
    ui::Button* b_cliente;
    ui::Label* Label4;
    ui::Edit* Edit3;                 // order category
    ui::Button* b_categoria;
    ui::Label* Label7;
    ui::CheckBox* CheckBox1;         // "Utiliza Pauta"
    ui::DateEdit* AdrockDateTimeEdit2;   // issue
    ui::DateEdit* AdrockDateTimeEdit1;   // exit
    ui::Button* b_executa;           // "&Gerar Nota"
    ui::Button* SpeedButton1;        // "&Adiciona"
    ui::Button* SpeedButton2;        // "&Remove"
    ui::Button* SpeedButton3;        // "&Nova Nota"
    ui::Button* b_Detalhe;
    ui::MenuItem* GerarNota1;
    ui::Grid* DBGrid1;               // goods left to invoice
    ui::Grid* DBGrid2;               // items of the invoice
    ui::DbLabel* DBTextTotalPecas;
    ui::DbLabel* DBTextTotalQuilos;

    data::Query* Q_Pedido;           // the list's orders; the first one counts
    data::Query* Q_Item_Pedido;      // goods left, per order item or per product (pooled list)
    data::DataSource* DS_Item_Pedido;
    data::Query* Q_Item_Saida;       // items of `nota_saida`
    data::UpdateSql* Upd_Item_Saida;
    data::DataSource* DS_Item_Saida;
    data::Query* Q_Peso_Romaneio;
    data::DataSource* DS_Peso_Romaneio;
    data::Query* Q_Parametros;
    data::Query* Q_CategoriaPedido;

    // The list's goods are pooled per product (ROMANEIO.DISTRIBUIR = 'C').
    bool distribuicao() const;
    double romaneio() const;
    TF_Faturamento& faturamento() { return f_; }
    // The item window of the action running (nullptr between actions).
    TF_Gera_Nota_Saida_Produto* produto() const { return produto_; }

    void FormShow();
    void FormCloseQuery(bool& canClose);
    void Edit2Exit();
    void Edit3Exit();
    void b_clienteClick();
    void b_categoriaClick();
    void b_executaClick();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void b_DetalheClick();
    void AtivaQuery();
    void Atualiza_Totais();
    void Atualiza_Pesos();

    void Q_Item_SaidaAfterInsert();
    void Q_Item_SaidaBeforePost();
    void Q_Item_SaidaAfterPost();
    void Q_Item_SaidaAfterDelete();
    // Commit hook of the item window's save: marks the batches claimed by the item.
    void MarcaLotesDistribuidos(bool exclusao);

private:
    void fecha();
    double empresaParametros() const;
    TF_Faturamento& f_;
    TF_Gera_Nota_Saida_Produto* produto_ = nullptr;
    std::string sqlItemPedido_, sqlItemPedidoDistribuir_;
    // Batches claimed by the item being saved, and their weights, until it is committed.
    std::vector<data::Value> lotes_;
    double brutoPendente_ = 0, liquidoPendente_ = 0;
};

// The invoice-generation window while it exists (the billed-invoice window asks).
extern TF_Gera_Nota_Saida* F_Gera_Nota_Saida;
