#pragma once
// "Recebimento Título": settles the lines of a settlement run by one movement of the receiving
// bank account and one settlement row per line tying its title to the movement, in one
// transaction that OK commits.
#include <string>

#include "platform/data/Query.h"
#include "receivables/U_Recebimento_Titulo_Conta.h"

class TF_Recebimento_Titulo;
class TF_Recebimento_Titulo_Banco_Detalhe;

class TF_Recebimento_Titulo_Banco : public JanelaContaRecebimento {
public:
    TF_Recebimento_Titulo_Banco(ui::Component* owner, TF_Recebimento_Titulo& recebimento);

    double seq_conta = 0;
    double seq_movimento_bancario = 0;
    std::string operacao;

    ui::Edit* Edit3;   // account number
    ui::Edit* Edit5;   // bank history
    ui::Label* L_Historico;
    ui::Button* b_historico;
    ui::Edit* Edit6;   // movement species
    ui::Button* b_especie;
    ui::Edit* Edit7;   // document
    ui::DateEdit* DateEdit1;
    ui::Label* Label9;    // total
    ui::Label* Label14;   // the company's index
    ui::Grid* DBGrid1;
    ui::Button *b_modifica, *b_exclui;
    data::Query* Q_Work_Recebimento;
    TF_Recebimento_Titulo_Banco_Detalhe* F_Detalhe;

    // `doUsuario`: the exit comes from a control, so a refusal is shown.
    void Edit3Exit(bool doUsuario = true);
    void Edit5Exit(bool doUsuario = true);
    void Edit7Exit();
    void b_contaClick();
    void b_historicoClick();
    void b_especieClick();
    void b_modificaClick();
    void b_excluiClick();
    void B_OKClick();
    void B_CancelaClick();

private:
    void FormShow();
    void totaliza();
};
