#pragma once
// "Detalhes Documentos Relacionados": one reference row of a purchase invoice (another
// purchase invoice, an outgoing invoice or a whole load list, a producer note of a cattle
// purchase, a producer note typed by hand, or a CT-e), one tab per kind. The window edits
// the current row of the purchase-invoice window's reference list; that list's post reads
// the remembered keys and the number edits below while the row is saved.
#include <string>

#include "framework/bases/U_DetailGrid.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"

class TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo : public TF_DetailGrid5 {
public:
    // `referencias`: the reference rows (the window edits its current row); `nota`: the
    // purchase invoice that holds them.
    TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo(ui::Component* owner, data::DataSource* referencias,
                                                         data::Dataset* nota);
    ~TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo() override;

    ui::PageControl* pc_Notas;
    ui::TabSheet *ts_nota_entrada, *ts_nota_saida, *TabNFP, *TabNP, *TabCTe;
    ui::Label *DBTextEmpresaEntrada, *DBTextEmpresaSaida, *DBTextEmpresaNFP;
    // "Nota Entrada"
    ui::DbEdit *edt_fornecedor_cliente_ne, *edt_numero_nota_ne, *DBEditValorRateio;
    ui::Button *b_fornecedor_cliente_ne, *b_numero_nota_ne;
    ui::Label* lblValorRateio;
    // "Nota Saída"
    ui::DbEdit *edt_romaneio_ns, *edt_numero_nota_ns;
    ui::Button *b_romaneio_ns, *b_numero_nota_ns;
    ui::Label* txt_numero_documento_ns;
    // "Recebimento de Gado"
    ui::DbEdit *edtforn, *EDTnfp, *edtRecebimento, *edtSerie, *Editvalor;
    ui::Button *B_FORN, *BT_NFP, *b_recebimento;
    // "Nota Fiscal Produtor"
    data::Query* Q_modeloDocumentoFiscal;
    data::DataSource* DS_modeloDocumentoFiscal;
    ui::DbLookupCombo* DBLookupComboBox1;
    ui::DbEdit *DBEdit10ChaveAcesso, *DBEdit1, *DBEdit8, *DBEdit2, *DBEdit3;
    ui::DbDateEdit* AdrockDBDateTimeEdit2;
    ui::Button *SpeedButton3, *SpeedButton12;
    // "CT-e"
    ui::DbEdit* edtNumeroCTe;
    ui::Button* spbBuscaCTe;

    /// @name State the reference list's post reads
    std::string sql_busca;
    data::Value result;
    std::string seq_anterior, seq_atual, cgc_anterior, cgc_atual, rom_anterior, rom_atual;
    data::Value nota_entrada_relacionada, nota_saida_relacionada;
    std::int64_t vPecuaristaOld = 0;

    void FormShow();
    void limparCampos();
    // The reference row being edited.
    data::Dataset& linhaReferencia() const { return linha(); }
    // The common lookup: the search dialog's value goes into the edit's field and the edit's
    // exit runs (from the button); a cancelled search clears the edit.
    void b_pesquisaClick(ui::DbEdit* edit, const std::string& sql, ui::Component* sender, int resultField,
                         std::vector<std::pair<std::string, data::Value>> valores = {});

    void edt_fornecedor_cliente_neExit();
    void b_fornecedor_cliente_neClick();
    void b_numero_nota_neClick();
    void edt_numero_nota_neExit();
    void edt_romaneio_nsExit();
    void b_romaneio_nsClick();
    void b_numero_nota_nsClick();
    void edt_numero_nota_nsExit(ui::Component* sender = nullptr);
    void B_FORNClick();
    void edtfornExit();
    void BT_NFPClick();
    void EDTnfpExit();
    void b_recebimentoClick();
    void edtRecebimentoExit();
    void SpeedButton3Click();
    void DBEdit2Exit();
    void SpeedButton12Click();
    void DBEdit3Exit();
    void DBLookupComboBox1CloseUp();
    void spbBuscaCTeClick();
    void edtNumeroCTeExit();
    void B_GravaClick();
    void B_NovoClick();

private:
    data::Dataset& linha() const;
    data::Value nota(const char* campo) const;
    std::string tipoDocumentos() const;
    std::int64_t entidadeParceira() const;
    void mostraSo(ui::TabSheet* aba);
    void habilita(ui::DbEdit* e, bool sim);
    bool linhaNova() const;

    data::DataSource* referencias_;
    data::Dataset* nota_;
};

// The window while it is open (the reference list's post reads it).
extern TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo* F_Nota_entrada_Detalhe_Documento_Referenciados_Novo;
