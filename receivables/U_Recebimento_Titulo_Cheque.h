#pragma once
// "Detalhes Recebimento": settles the lines of a settlement run by pre-dated cheques. The
// cheques are entered (typed or read by the cheque reader) and saved one by one; OK checks
// that cheques and titles add up to the same amount and records which cheques pay which
// titles, in one transaction. Cancela removes the cheques of the operation again.
#include <string>

#include "receivables/U_Recebimento_Titulo_Conta.h"

class TF_Recebimento_Titulo;
class TF_Recebimento_Titulo_Banco_Detalhe;
class TF_Recebimento_Titulo_Cheque_Detalhe;

class TF_Recebimento_Titulo_Cheque : public JanelaContaRecebimento {
public:
    TF_Recebimento_Titulo_Cheque(ui::Component* owner, TF_Recebimento_Titulo& recebimento);
    ~TF_Recebimento_Titulo_Cheque() override;

    std::string operacao_cheque;   // "N": a new settlement
    std::string operacao;          // "N" adding a cheque, "A" changing one

    ui::Edit* Edit1;   // the account that receives the cheques
    ui::Grid* DBGrid1;   // titles
    ui::Button *b_modifica_titulo, *b_exclui_titulo;
    ui::Label* L_TotalTitulos;
    ui::Grid* DBGrid2;   // cheques
    ui::Button *b_adiciona, *b_modifica_cheque, *b_exclui_cheque;
    ui::Menu *PopupTitulos, *PopupCheques;
    ui::MenuItem *ModificaTitulo1, *ExcluiTitulo1, *AdicionaCheque1, *ModificaCheque1, *ExcluiCheque1;
    ui::Label* L_TotalCheques;
    TF_Recebimento_Titulo_Banco_Detalhe* F_Titulo;
    TF_Recebimento_Titulo_Cheque_Detalhe* F_Detalhe;

    void Valor_Total_Cheque();
    void Cancelar_Operacao();
    void Edit1Exit(bool doUsuario = true);
    void b_contaClick();
    void b_modifica_tituloClick();
    void b_exclui_tituloClick();
    void b_adicionaClick();
    void b_modifica_chequeClick();
    void b_exclui_chequeClick();
    void B_OKClick();
    void B_CancelaClick();
    // Adiciona only while the operation may still take a cheque.
    void regraCheque();
    // Starts a transaction when none is open.
    void transacao();

private:
    void FormShow();
    void totalTitulos();
    std::string condicaoConta() const;
};
