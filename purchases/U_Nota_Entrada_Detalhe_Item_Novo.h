#pragma once
// "Detalhes Item Entrada": the record window of one purchase-invoice item (the current row
// of the item list it is opened on), over the invoice header of the browser. Material and
// warehouse, quantities and values, the automatic entry-tax rules, the item's tax codes and
// the checks of saving and closing.
#include <functional>
#include <string>
#include <vector>

#include "framework/bases/U_DetailGrid.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"
#include "purchases/RegraImpostoEntrada.h"


// The lookups of the automatic entry-tax rules the window applies.
struct RegrasImpostoEntrada {
    std::function<TRetornaRegra(int categoria, const std::string& ufOrigem, const std::string& ufDestino,
                                int natureza, int enquadramento, int classificacaoFiscal, rtl::DateTime entrada)>
        icms;
    std::function<TRetornaRegra(int categoria, int classificacaoFiscal, int entidade, rtl::DateTime entrada)> ipi;
    std::function<TRetornaRegra(int categoria, int classificacaoFiscal, int enquadramento, int entidade,
                                rtl::DateTime entrada)>
        pisCofins;
};

// What the item-tax recalculation recomputes (a released value is kept).
struct FlagsVerificaSituacao {
    bool pergunta = false, atualiza_base = false, atualiza_valor_imposto = false, atualiza_base_ipi = false,
         atualiza_valor_ipi = false, atualiza_base_pis_cofins = false, atualiza_base_iss = false,
         atualiza_valor_pis = false, atualiza_valor_cofins = false, atualiza_valor_iss = false,
         atualiza_valor_desoneracao = false;
};

// The window's controls and queries under their names.
struct TelaItemEntrada {
    ui::Panel *Panel1, *pnlCodigo, *pnlValores, *pnlCodigoProduto, *pnlNotaSaida, *pnlFabricante, *pnlAplicacaoDireta;
    ui::DbEdit *DBEdit1, *DBEdit11, *edtNotaRemessa;
    ui::DbLabel *DBText1, *DBText3;
    ui::Button *b_fornecedor, *b_almoxarifado, *btnNotaRemessa, *btnVisualizaRegrasImpostos;
    ui::Edit* Edit1;
    ui::CheckBox* cbTipoAplicacao;
    ui::GroupBox* GroupBox2;
    ui::Label *Label23, *Label10;
    ui::DbEdit *DBEdit19, *DBEdit13, *DBTxtQdtEstoque, *DBEdit3, *DBEdit12, *DBEdit17, *DBEdit14, *DBEdit15,
        *DBEdit46, *DBEdit10;
    ui::DbCheckBox* cbNaoConsideraDesconto;
    ui::DbCheckBox *cbIcms, *cbIpi, *cbPis, *cbCofins, *CBICMSST, *cbxDifAliquota;

    ui::GroupBox* GroupBox1;
    ui::PageControl* PageControlImpostos;
    ui::TabSheet *TabICMS, *TabICMSST, *TabIPI, *TabPISCOFINS, *TabISS, *TabIVA;
    ui::DbEdit *DBEdit18, *DBEdit20, *DBEdit4, *DBEdit16, *edtIcmsDiferido, *DBEdit45, *Edt_AliquotaEstadoOrigem,
        *DBEdit37, *DbEdtAliquotaRedAproveitamentoICMSST, *DbEdtAliquotaAproveitamentoICMSST, *DBEdit38, *DBEdit5,
        *DBEdit49, *DBEdit50, *DBEdit51, *DBEdit53, *DBEdit54;
    ui::Button *b_cfop, *b_STributaria, *SpeedButton11, *b_base_credito, *b_tipo_credito, *b_sit_pis_cofins;
    ui::CheckBox *chkLiberadaBaseICMS, *chkLiberadoICMS, *chkLiberadoIPI, *chkLiberadoPIS, *chkLiberadoCOFINS,
        *chkLiberadoISS, *chkLiberadaValorDesoneracao;
    ui::CheckBox* chkPossuiContribuicao;

    ui::PageControl* PageControl1;
    ui::TabSheet *TabSheet2, *TabLoteValidade, *TabPatrimonio, *TabImportacao;

    data::DataSource* DS_Item;
    data::UpdateSql* Upd_Item_Entrada;
    data::Query *Q_Categoria, *Q_TotalLote;
};

class TF_Nota_Entrada_Detalhe_Item_Novo : public TF_DetailGrid2, private TelaItemEntrada {
public:
    // `nota`: the invoice header; `config`: the configuration row (CODIGO_PAIS_EMPRESA), may be null.
    TF_Nota_Entrada_Detalhe_Item_Novo(ui::Component* owner, data::Dataset& nota, data::Dataset* config,
                                      RegrasImpostoEntrada regras = {});

    const TelaItemEntrada& tela() const { return *this; }
    TelaItemEntrada& tela() { return *this; }

    // Opens the window on the item list: a new item (true) or the current one. Items are
    // saved through the window's own update statements when the list has none.
    void Abre(data::Query& itens, bool novo);

    /// @name Commands
    void FormShow();
    void FormClose(ui::CloseAction& action);
    void B_GravaClick();
    void B_NovoClick();
    void B_SairClick();
    void AjustaForm();
    void DBEdit1Exit();
    void DBEdit11Exit();
    // The warehouse's name when it belongs to the company and is active for the material; "" after a message.
    std::string ValidaAlmoxarifado(double almoxarifado, double empresa, double material);
    void b_almoxarifadoClick();
    void PosicionaPaineisNotaRemessa();
    void edtNotaRemessaExit();
    void btnVisualizaRegrasImpostosClick();
    void DBEdit3Exit();
    void DBEdit12Exit();
    void DBEdit13Exit();
    void DBEdit14Exit();
    void DBEdit15Exit();
    void DBEdit17Exit();
    void DBEdit46Exit();
    void DBEdit18Exit();
    void DBEdit20Exit();
    void DBEdit38Exit();
    void DBEdit51Exit();
    // Recomputes the item's ICMS, IPI, PIS/COFINS and ISS from the three situation codes.
    void verifica_situacao(const std::string& situacao_icms, const std::string& situacao_ipi,
                           const std::string& situacao_pis_cofins, const FlagsVerificaSituacao& v);
    void Valor_Total_Item();
    void Valor_Total();
    void Valor_Unitario_Item();

    /// @name Rounding: in the database (half away from zero) and in memory (ties to even)
    double Redonda(int casas, double valor);
    static double RedondaValores(int casas, double valor);

    /// @name State
    bool Novo = false;
    bool vImpostoEntradaAutomatico = false;
    rtl::DateTime vDataImpostoEntradaAutomatico{};
    bool vCalculaQtdeEstoque = true;
    int controle_patrimonial = 0;
    std::string vOperacaoControlePatrimonial;
    double old_total_item = 0, new_total_item = 0;
    bool executaVerificaSituacao = false;
    int V_CodigoTipoTributacao = 0, V_Diferimento = 0, V_CodigoTipoReducao = 0;
    std::string V_CodigoSituacaoTributaria;
    int V_Categoria_CreditaICMS = 0, V_Categoria_CreditaIPI = 0;
    double valor_unitario_Old = 0, valor_unitario_new = 0, desconto_Old = 0, desconto_New = 0, valorDescontoOld = 0,
           valorDescontoNew = 0, quantidade_Old = 0, quantidade_new = 0, qtd_estoque_old = 0, valor_total_Old = 0,
           valor_total_New = 0, valor_ipi_Old = 0, valor_ipi_New = 0, valor_frete_Old = 0, valor_frete_New = 0,
           qtde_caixas_Old = 0, qtde_caixas_New = 0, Cfop_Old = 0, CFOP_new = 0;
    std::string sit_trib_Old, sit_trib_New, sitTribIPIOld, sitTribIPINew, sit_trib_pis_cofins_old,
        sit_trib_pis_cofins_new;
    // The invoice-level discount that goes into the ICMS share (the detail window's, when it has one).
    std::function<double()> descontoNota;

private:
    data::Dataset& item() const { return *MainTable; }
    data::Field& f(const char* nome) const;
    double num(const char* nome) const;
    void poe(const char* nome, double valor);
    bool editando() const;
    bool inserindo() const;
    std::string situacao() const;
    int categoria(const char* coluna);
    int paisEmpresa() const;
    void VerificaImpostoEntradaAutomatico();
    void VerificaAplicacaoDireta();
    bool ExisteOrdemCompraEntregue(double material, double nota);
    void AplicaRegras();
    void LimpaCodigosTributacao();
    void DesabilitaCodigosTributacao();
    void Libera(std::initializer_list<ui::CheckBox*> caixas);
    void saiValor(ui::DbEdit* edit, const char* campo, double velho, const std::function<void()>& recalcula,
                  std::initializer_list<ui::CheckBox*> caixas);
    bool ValidaLotes();
    bool podeSair(ui::DbEdit* edit) const;
    FlagsVerificaSituacao flagsValores(bool mudou) const;
    void verificaComCodigos(const FlagsVerificaSituacao& v);
    // Clears the six value releases (ICMS base and value, IPI, COFINS, PIS, ISS).
    void LiberaSeis();

    data::Dataset& nota_;
    data::Dataset* config_;
    RegrasImpostoEntrada regras_;
    std::vector<ui::Control*> codigosRegra_;
    double entrada_ = 0;
};


class TF_Nota_Entrada_Detalhe_Novo;
// The purchase-invoice window's item list opens its one item window (created on first use,
// owned by that window): a new item (true) or the current one.
void AbreItemNotaEntrada(TF_Nota_Entrada_Detalhe_Novo& detalhe, data::Dataset* config, data::Query& itens, bool novo);
