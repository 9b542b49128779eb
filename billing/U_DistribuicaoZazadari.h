#pragma once
// "Distribuição": the goods of a carcass trader's order on the billing window's current
// load list split among clients of the trader; each distribution names a buyer and a
// payment condition and lists products with quantities and unit values.
#include <string>
#include <vector>

#include "framework/bases/U_Global_Form.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Grid.h"

class TF_Faturamento;
class TF_DistribuicaoZazadariDetalhe;

class TF_DistribuicaoZazadari : public TF_Single_Form {
public:
    TF_DistribuicaoZazadari(ui::Component* owner, TF_Faturamento& faturamento);

    double quantidade = 0;               // quantity of the item being changed; 0 while adding
    double sequencial_condicao = 0;      // payment condition typed
    double sequencial_distribuicao = 0;  // distribution being edited

    ui::DbLabel* DBText1;                // order number
    ui::DbLabel* DBText3;                // agent
    ui::DbLabel* DBText2;                // the order's payment condition
    ui::Edit* Edit_Cliente;
    ui::Button* b_cliente;
    ui::Label* Label_Cliente;
    ui::Edit* Edit_Condicao;
    ui::Button* b_Condicao;
    ui::Label* Label_Condicao;
    ui::Label* Label_Distribuicao;
    ui::Edit* Edit_Distribuicao;
    ui::Button* b_distribuicao;
    ui::Button* b_executa;
    ui::Button* b_adiciona;
    ui::Button* b_modifica;
    ui::Button* b_exclui;
    ui::Button* b_desfaz;
    ui::Grid* grdProduto;                // "A Distribuir"
    ui::Grid* grdItens;

    data::Query* Q_Pedido;               // the load list's orders; the first one counts
    data::DataSource* DS_Pedido;
    data::Query* Q_Produto;              // what is left to distribute
    data::DataSource* DS_Produto;
    data::Query* Q_Distribuicao;
    data::UpdateSql* Upd_Distribuicao;
    data::DataSource* DS_Distribuicao;
    data::Query* Q_ItemDistribuicao;
    data::UpdateSql* Upd_ItemDistribuicao;
    data::DataSource* DS_ItemDistribuicao;
    TF_DistribuicaoZazadariDetalhe* F_DistribuicaoZazadariDetalhe = nullptr;

    void FormShow();
    void FormClose(ui::CloseAction& action);
    virtual void Edit_ClienteExit();
    virtual void Edit_CondicaoExit();
    virtual void Edit_DistribuicaoExit();
    virtual void Edit_DistribuicaoEnter();
    void b_clienteClick();
    virtual void b_CondicaoClick();
    // The search of the conditions allowed for the client; the chosen one's exit runs.
    void PesquisaCondicao();
    // The typed condition: its key into `sequencial_condicao`, its description shown, or the
    // notice that the client's situation does not allow it.
    void ConfereCondicao(bool exigeCliente);
    void b_distribuicaoClick();
    void b_executaClick();
    void b_adicionaClick();
    void b_modificaClick();
    void b_excluiClick();
    void b_desfazClick();
    void B_SairClick();

    // The trader's order (first row of the load list's orders).
    data::Value Pedido() const;
    double Cliente() const;
    // The list to distribute, for the main list or for one product of the item window.
    virtual std::vector<std::string> SqlProdutos(bool janelaItem) const;
    // What the order's distributions already hold of product Y (sum of a column of their items).
    static std::string DistribuidoDoPedido(const std::string& coluna);
    void AbreProdutos();
    void AbreDistribuicao();
    void AbreItensDistribuicao();
    // The client's first distribution of the order (with a payment condition); false when none.
    bool LocalizaDistribuicaoCliente();
    // Saves the distribution header of the client and condition typed.
    virtual void Grava();
    // Refusal when the distribution has no item (`fechando`: removes every distribution
    // of the order without items instead, after telling the user).
    void ValidaItensDistribuicao(double distribuicao, bool fechando);
    // The highest unit value of the order's items of a product code (LIKE), direct or
    // through a composition.
    data::Value ValorUnitarioProduto(const std::string& codigo) const;

    // The window's notices: warning boxes here, plain messages in the distribution by weight.
    virtual void aviso(const std::string& texto);

protected:
    TF_DistribuicaoZazadari(ui::Component* owner, TF_Faturamento& faturamento, bool peso);
    virtual std::string SqlClientes() const;
    virtual std::string SqlDistribuicoes() const;
    virtual bool NumeroVisivel() const { return true; }
    virtual std::string AvisoSemCliente() const { return "Por favor Informe um cliente!"; }
    virtual bool ReabreItensAoAdicionar() const { return true; }
    // Aborts with the notice when no client is typed.
    void ExigeCliente(const std::string& aviso);
    void Q_ItemDistribuicaoAfterInsert();
    virtual void Q_ItemDistribuicaoBeforePost();
    virtual void Q_ItemDistribuicaoAfterPost() {}
    virtual void Q_DistribuicaoBeforePost() {}
    // Applies the header's cached change in a transaction and reopens it.
    void AplicaDistribuicao();
    double Numero() const;
    void focaCliente();
    TF_Faturamento& f_;
};
