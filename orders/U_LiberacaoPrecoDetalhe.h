#pragma once
// "Detalhes da Liberação de Preço": the current release of the release list, with lookups,
// the suggested table and condition, the table price, the commercial agreement and the
// release-band warning; an order hands its item over to be prefilled and locked.
#include "orders/C_LiberacaoPrecoDetalhe.h"

class TF_LiberacaoPreco;

class TF_LiberacaoPrecoDetalhe : public TCF_LiberacaoPrecoDetalhe {
public:
    TF_LiberacaoPrecoDetalhe(ui::Component* owner, TF_LiberacaoPreco& lista);

    // Set between showing and closing; the check-box handlers do nothing outside that time.
    bool Ativo = false;

    void FormShow();
    void FormClose(ui::CloseAction& action);
    void SpeedButton2Click();
    void SpeedButton8Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton1Click();
    void DBEdit3Exit();
    void DBEdit1Exit();
    void DBEdit5Exit();
    void DBEdit6Exit();
    void DBEdit2Exit();
    void AdrockDBDateTimeEdit1Exit();
    void DBEdit9Exit() { AdrockDBDateTimeEdit1Exit(); }
    void DBEdit4Exit();
    void AdrockDBCheckBox1Click();
    void cxDBCheckBox1Click();

    void SugereTabelaCondicao();
    void SugereTabelaPreco();
    void SugereCondicaoPagamento();
    void HabilitaCondicaoPagamento(bool editavel);
    void ExibeQuantidadePrevista(bool varia);
    void CarregaAcordoComercial();
    void ExibeValorTabela(double anterior, double descontoFixo, int acrescido);
    void PreencheDadosPedido();

private:
    data::Query& m() { return *MainTable; }
    bool editando() const;
    bool descentralizada();
    // The party's key and trade name from its entity code (representative or client).
    void parte(const char* campoEntidade, const char* tabela, const char* campoChave, const char* campoNome,
               const char* naoCadastrado, const char* inativo, ui::DbEdit* edit);
    // A chosen lookup value goes into the field and the edit's exit runs.
    void escolhe(ui::DbEdit* edit, const char* campo, const data::Value& escolhido);
    // An edit and its lookup button writable (window colour) or locked (`cor`).
    void libera(ui::DbEdit* edit, ui::Button* botao, bool livre, ui::Color cor);
    void segue(ui::DbEdit* edit, ui::CheckBox* caixa, const char* campo);

    TF_LiberacaoPreco& lista_;
    bool variaQuantidade_ = false;
};
