#pragma once
// What the bank-movement and cheque settlement dialogs share: the receiving account with its
// name, bank and agency, and the grid of the settlement lines.
#include <string>

#include "framework/bases/U_Filtro.h"
#include "platform/ui/Grid.h"

class TF_Recebimento_Titulo;

class JanelaContaRecebimento : public TFilter {
public:
    ui::Button* b_conta;
    ui::Label *L_NomeConta, *L_Banco, *L_NomeBanco, *L_Agencia, *L_NomeAgencia;

protected:
    // `nomeConta`: the name of the account field.
    JanelaContaRecebimento(ui::Component* owner, TF_Recebimento_Titulo& recebimento, const std::string& nomeConta);
    ui::Panel* PainelConta;   // the top panel: the account and the dialog's own fields
    ui::Edit* conta_;
    // The typed account shown in the labels; its key. Not valid: "Número de Conta Corrente
    // Inválido !" (only when the exit came from the user), focus back, aborted.
    double validaConta(bool doUsuario);
    // The lookup: true when an account was chosen (it is in the field, not yet validated).
    bool pesquisaConta(bool comBanco = false);
    // The settlement lines in a grid under `pai`; `bruto` is the gross column's title.
    ui::Grid* gradeLinhas(const std::string& nome, ui::Control* pai, const char* bruto);
    TF_Recebimento_Titulo& recebimento_;
};
