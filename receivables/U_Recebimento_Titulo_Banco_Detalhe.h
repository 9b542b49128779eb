#pragma once
// "Detalhes Recebimento Título": one settlement line of the settlement window's line list:
// gross and net values, two additions and two deductions with their ledger accounts, the
// date and a note. Its Tag tells the opener the outcome: 1 after "Grava", 0 after "Sair".
#include "framework/bases/U_DetailGrid.h"
#include <vector>

#include "platform/ui/DbControls.h"

class TF_Recebimento_Titulo;

class TF_Recebimento_Titulo_Banco_Detalhe : public TF_DetailGrid2 {
public:
    TF_Recebimento_Titulo_Banco_Detalhe(ui::Component* owner, TF_Recebimento_Titulo& recebimento);

    // Off when reviewing a settled line: "Grava" confirms and the line is left as stored.
    // On, "Grava" stores the line only when the user changed it; a line confirmed untouched
    // keeps the values the settlement prepared.
    bool gravaLinha = true;

    ui::DbLabel *L_Especie, *L_Titulo, *L_Vencimento, *L_Valor, *L_ValorAberto;
    ui::DbDateEdit* DATA;
    ui::RadioGroup* rgValor;   // "&Bruto" / "&Líquido": which of the two is typed
    ui::DbEdit *VALOR_BRUTO, *VALOR_LIQUIDO;
    ui::DbEdit *ACRESCIMO1, *ACRESCIMO2, *DESCONTO1, *DESCONTO2;
    ui::DbEdit *CONTA_CA1, *CONTA_CA2, *CONTA_CD1, *CONTA_CD2;
    ui::Button *b_ca1, *b_ca2, *b_cd1, *b_cd2;
    ui::Label *L_CA1, *L_CA2, *L_CD1, *L_CD2;
    ui::DbMemo* OBSERVACAO;

    void Verifica_Opcao();
    void Atualiza_Valor();
    void B_GravaClick();
    void B_SairClick();

private:
    struct Conta {
        const char* valor;
        ui::DbEdit* montante;
        ui::DbEdit* campo;
        ui::Button* botao;
        ui::Label* descricao;
        const char* falta;
    };
    Conta contas_[4];
    void FormShow();
    bool alterada() const;
    std::vector<data::Value> original_;
    void ContaExit(const Conta& c);
    void ContaPesquisa(const Conta& c);
    // The company of the switches and accounts: the local selector's, else the open title's.
    data::Value empresaContas() const;
    TF_Recebimento_Titulo& recebimento_;
};
