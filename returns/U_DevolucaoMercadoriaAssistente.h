#pragma once
// "Assistente - Devolução Mercadoria": the steps after a return of goods was entered in the
// return window. It asks the reason, books the return (its record and every returned item
// of the order, in one transaction) and leads, by kind of return, through the follow-ups:
// collection instruction, settlement, replacement order with its shipped boxes, receivable
// or payable title, or the sales order on which the return is abated. It reads and writes
// the return in progress through F_DevolucaoMercadoria.
#include <array>
#include <string>

#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/StoredProc.h"
#include "platform/data/UpdateSql.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "returns/DevolucaoMercadoria.h"
#include "returns/PedidoDevolucao.h"

// Kinds of return (ContextoDevolucao::tipo_operacao).
enum TipoDevolucao {
    tdDevolucao = 0,
    tdRefaturamento = 1,
    tdInstrucoes = 2,
    tdBonificacao = 3,
    tdRetornoBonificacao = 4,
    tdRejeitada = 5,
    tdClassificacao = 6,
    tdTituloPagar = 7,
    tdAbatimentoOutraVenda = 8,
};

// The letter the booking passes for a kind ("Q" for a weight loss, whatever the kind).
std::string LetraDevolucao(int tipo, bool quebraPeso);

// The instruction the instruction step proposes, by kind, extent and weight loss: the
// column of the company's parameters, "" when none.
std::string ColunaInstrucaoDevolucao(int tipo, int extensao, bool quebraPeso);

class TF_DevolucaoMercadoriaAssistente : public ui::Form {
public:
    explicit TF_DevolucaoMercadoriaAssistente(ui::Component* owner);

    /// @name Own fields
    int v_controla_numeracao_pedido = 0;
    double pedido = 0;                         // the replacement order inserted last
    double sequencial_pedido_abatimento = 0;   // 0: none
    bool titulo_devolucao = false;             // while the receivable-title step runs
    bool atualiza_item = false;                // the booking succeeded
    double gerou_titulo = 0;                   // payable title made by the wizard; 0: none
    std::string tipo_devolucao;                // letter of the booking

    /// @name The replacement-order record
    data::Query* Q_Pedido;
    data::DataSource* DS_Pedido;
    data::UpdateSql* UPD_Pedido;
    data::Query* I_OcorrenciaPedido;
    ContextoPedidoDevolucao contextoPedido;    // what the return lends to the order, taken when it opens
    PedidoDevolucao* RegistroPedido;

    /// @name Booking and lookups
    data::StoredProc* StoredProc1;
    data::Query *Q_PedidoAgrupado, *Q_Verifica_Categoria, *Q_ValidaPedido;

    /// @name Pages and their controls
    ui::PageControl* Notebook1;
    std::array<ui::TabSheet*, 12> Paginas{};
    ui::Button* B_GerarPedido;                 // 0
    ui::Button *SpeedButton25, *SpeedButton1, *SpeedButton2;
    ui::Button* B_Instrucao;                   // 1
    ui::Button *SpeedButton26, *SpeedButton5, *SpeedButton3;
    ui::Button* SpeedButton6;                  // 2
    ui::Button *SpeedButton28, *SpeedButton9, *SpeedButton7;
    ui::Button* B_BaixaTitulo;                 // 3
    ui::Button *SpeedButton29, *SpeedButton12, *SpeedButton10;
    ui::Button* b_Pedido;                      // 4
    ui::Button *SpeedButton27, *SpeedButton16, *SpeedButton15;
    ui::Button* SpeedButton4;                  // 5
    ui::Button *SpeedButton30, *SpeedButton11, *SpeedButton8;
    ui::NumberEdit* CurrencyEdit1;             // 6
    ui::Label* Label16;
    ui::Button *SpeedButton17, *SpeedButton21;
    ui::Button *SpeedButton13, *SpeedButton14;
    ui::Button* SpeedButton20;                 // 7
    ui::Button *SpeedButton31, *SpeedButton19, *SpeedButton18;
    ui::Button *SpeedButton22, *b_ExpManual;   // 8
    ui::Button *SpeedButton32, *SpeedButton24, *SpeedButton23;
    ui::Button *SpeedButton33, *SpeedButton37; // 9
    ui::Button *SpeedButton36, *SpeedButton35, *SpeedButton34;
    ui::NumberEdit* CurrencyEdit2;             // 10
    ui::Button* SpeedButton38;
    ui::Button *SpeedButton41, *SpeedButton40, *SpeedButton39;
    ui::RadioGroup* cxRadioGroup1;             // 11
    ui::Button *SpeedButton44, *SpeedButton43, *SpeedButton42;

    int pagina() const { return Notebook1->activePageIndex(); }

    /// @name Handlers
    void FormShow();
    void CurrencyEdit1Exit();
    void SpeedButton17Click();
    void SpeedButton21Click();
    void SpeedButton14Click();
    void B_GerarPedidoClick();
    void SpeedButton2Click();
    void SpeedButton1Click();
    void SpeedButton3Click();
    void VoltarInstrucaoClick();               // Voltar of pages 1, 5 and 9
    void SpeedButton7Click();
    void SpeedButton9Click();
    void SpeedButton10Click();
    void SpeedButton12Click();
    void SpeedButton15Click();
    void SpeedButton16Click();
    void SpeedButton8Click();
    void SpeedButton18Click();
    void SpeedButton19Click();
    void SpeedButton23Click();
    void SpeedButton24Click();
    void SpeedButton34Click();
    void SpeedButton39Click();
    void SpeedButton40Click();
    void SpeedButton42Click();
    void SpeedButton43Click();
    void SpeedButton25Click();                 // Cancelar of every page but 6
    void SpeedButton13Click();                 // Cancelar of page 6

    /// @name Follow-ups
    void B_InstrucaoClick();                   // pages 1, 5 and 9
    void SpeedButton6Click();                  // page 2
    void B_BaixaTituloClick();
    void b_PedidoClick();
    void SpeedButton22Click();
    void b_ExpManualClick();
    void SpeedButton20Click();
    void SpeedButton37Click();
    void SpeedButton38Click();
    void CurrencyEdit2Exit();
    // The payable title for the client and its link to the return; true when one was made.
    bool GeraTituloPagar();

private:
    ContextoDevolucao& ctx() const;
    void vaiPara(int pagina);
    void conclui();
    void cancela();
    ui::TabSheet* criaPagina(int i, std::initializer_list<const char*> instrucao);
    ui::Button* botao(const char* nome, ui::Control* pai, const char* legenda, int esquerda, int topo, int largura = 90);
    // Cancelar, Voltar and Avançar/Concluir of a page.
    void barra(ui::TabSheet* p, ui::Button*& cancelar, const char* nCancelar, ui::Button*& voltar, const char* nVoltar,
               ui::Button*& avancar, const char* nAvancar, const char* legendaAvancar);
    double pedidoDasInstrucoes();
    data::Value gravaDevolucao(const data::Value& motivo, const data::Value& abatimento);
    // The collection-instruction window in return mode on the open titles of `pedido`, with
    // the proposed instruction; `travaSelecao` also locks the title selection.
    void abreInstrucao(double pedido, const std::string& colunaInstrucao, bool travaSelecao);
    // The return's values the replacement order takes.
    void atualizaContextoPedido();
    data::Value pedidoAgrupado(const char* coluna, double padrao);
};
