#pragma once
// "Detalhes Recebimento" of a settlement by conversion: the origin lines of the settlement
// window are replaced by new receivable titles of the same customer for the same total; a
// promissory note can be printed for each new title.
#include <memory>

#include "framework/bases/U_DetailGrid.h"
#include "framework/bases/U_Filtro.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Grid.h"

class TF_Recebimento_Titulo;

// The record window of one new title.
class TF_Recebimento_Titulo_Conversao_Detalhe : public TF_DetailGrid2 {
public:
    TF_Recebimento_Titulo_Conversao_Detalhe(ui::Component* owner, data::DataSource* ds);
    int plano_contas_unificado = 0;

    ui::DbEdit *DBEdit_Local, *DBEdit_Empresa, *DBEdit_Especie, *DBEdit_Numero, *DBEdit_Representante, *DBEdit_Empenho,
        *DBEdit_EspecieCobranca, *DBEdit_Banco, *DBEdit_Indice, *DBEdit_Valor, *DBEdit_Multa, *DBEdit_Mora,
        *DBEdit_Desconto, *DBEdit_Despesas, *DBEdit_Abatimento;
    ui::DbDateEdit *DBDate_Emissao, *DBDate_VencimentoOriginal, *DBDate_Vencimento, *DBDate_Desconto;
    ui::DbMemo* DBMemo_Observacao;
    ui::Button *b_Local, *b_empresa, *B_Especie, *b_representante, *b_empenho, *b_Especie_Cobranca, *b_banco, *b_indice;
    ui::Label *lbCliente, *lbEmpresa, *lbBanco, *lbEmpenho;
    ui::DbLabel *DBText_Local, *DBText_Especie, *DBText_Representante, *DBText_Empenho, *DBText_EspecieCobranca,
        *DBText_Indice;

    void RetornaCampo(ui::DbEdit* box);
    void DataVencimentoOriginalExit();

private:
    void FormShow();
    void pesquisa(ui::DbEdit* box);
    data::DataSource* ds_;
};

class TF_Recebimento_Titulo_Conversao : public TFilter {
public:
    TF_Recebimento_Titulo_Conversao(ui::Component* owner, TF_Recebimento_Titulo& recebimento);
    // As the settlement window opens it: the destination list reopened, shown, released.
    static ui::ModalResult Executa(TF_Recebimento_Titulo& recebimento);

    double valor_novo_titulo = 0;
    ui::Label *lbCliente, *lbTotal, *lbTotalTitulo;
    ui::Grid *DBGrid1, *DBGrid2;
    ui::Button *b_exclui_origem, *b_adiciona, *b_modifica, *b_exclui, *B_Imprime;
    ui::Menu *PopupOrigem, *PopupDestino;
    ui::MenuItem *ExcluiOrigem1, *Adiciona1, *Modifica1, *Exclui1;
    data::Query *Q_Total, *Q_Titulo_Destino;
    data::UpdateSql* Upd_Titulo_Destino;
    data::DataSource* DS_Titulo_Destino;
    TF_Recebimento_Titulo_Conversao_Detalhe* F_Recebimento_Titulo_Conversao_Detalhe;

    void AbreDestino();
    void b_exclui_origemClick();
    void b_adicionaClick();
    void b_modificaClick();
    void b_excluiClick();
    void B_OKClick();
    void B_CancelaClick();
    void B_ImprimeClick();
    double TotalOrigem();
    double TotalDestino();

private:
    void FormShow();
    void Q_Titulo_DestinoBeforePost();
    void Q_Titulo_DestinoAfterInsert();
    void atualizaTotais();
    TF_Recebimento_Titulo& recebimento_;
};
