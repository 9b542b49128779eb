#pragma once
// The purchase-invoice browser "Notas Entrada" and owner of the purchase-invoice record
// (Q_Nota_Entrada): the company's invoices, the fiscal documents received for it with the
// recipient's manifestation, and the transport platform's CT-e awaiting booking, behind
// one search bar. The record's dataset events are the rules of every purchase invoice,
// whichever window writes it. Each tab lives in its own source file
// (U_Nota_Entrada_Novo*.cpp).
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "framework/bases/U_EntryGrid.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/StoredProc.h"
#include "platform/data/UpdateSql.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Driver.h"
#include "platform/ui/Grid.h"
#include "purchases/ConexaoEDoc.h"
#include "purchases/DocumentoRecebido.h"
#include "purchases/JanelaNotaEntrada.h"
#include "purchases/PesquisaNotaEntrada.h"
#include "purchases/RegrasNotaEntrada.h"

// The browser's controls under their names.
struct TelaNotaEntradaNovo {
    ui::Button *BtneDoc, *btn_ExportaExcelNotaEntrada;
    ui::MenuItem *eDoc1, *ImportaXML1, *ExecutaConsulta1, *Localizar1;

    // Search bar.
    ui::Panel* pnPesquisa;
    ui::DbLookupCombo* Combo_Empresa;
    ui::ComboBox *ComboCampo, *ComboOperador;
    ui::Edit* Word_Search;
    ui::Label* lbEmitente;
    ui::Button *btnPesquisaEmitente, *btnLocaliza;

    ui::PageControl* pgPrincipal;
    ui::TabSheet *tsNotasEntrada, *tsImportacaoXML, *tsMultiCte;

    // "Notas de Entrada".
    ui::Label *lbPeriodoEntrada, *lbSituacao;
    ui::DateEdit *DataInicialEd, *DataFinalEd;
    ui::CheckBox *CkbAbertas, *CkbDivergentes, *CkbFechadas, *CkbAdvertencia, *CkbCanceladas, *CkbDenegadas,
        *ChkAgAnalise, *ChkAnalisado;
    ui::Grid* grd_NotasEntrada;
    ui::GridView* view_NotasEntrada;

    // "Importação XML".
    ui::Label* lbPeriodoEmissao;
    ui::DateEdit *cxDataInicial, *cxDataFinal;
    ui::Button *b_mde, *btnForcarDownloadXML, *btnIgnorarImportacao, *btnDesfazerIgnorarImportacao, *cxButton2,
        *b_importa_nota, *cxButton1, *b_download, *b_SelecionarTodos, *b_DesmarcarTodos, *b_InverterSelecao,
        *btnExportaExcel;
    ui::CheckBox* cbExibiDocumentosImportacaoXmllgnorada;
    ui::Grid* grd_ImportacaoXml;
    ui::GridView* view_ImportacaoXml;
    ui::Label *lbPendente, *lbManifestado, *lbManifestadoConfirmado, *lbManifestadoDesconhecimento, *lbXmlBaixado;
    ui::Memo* redtResultado;
    ui::ProgressBar* ProgressBar1;
    ui::OpenDialog* OpenDialog1;

    // "Multi CTe".
    ui::Label* lbPeriodoMultiCTE;
    ui::DateEdit *cxDataInicialMultiCTE, *cxDataFinalMultiCTE;
    ui::Button *btnImportarMultiCTE, *btnPosicinarInconcistencia;
    ui::Grid* grd_MultiCTE;
    ui::GridView* view_MultiCTE;
    ui::Panel* pnlGerandoNota;

    // Queries of the lists and their parameters.
    data::DataSource *DS_Nota_Entrada, *DS_Empresa, *DS_ImportaXML, *DS_MultiCTE;
    data::UpdateSql *Upd_Nota_Entrada, *UpImportaXML, *UpMultiCTE;
    data::Query *Q_ImportaXML, *Q_MultiCTE, *Q_ParametroMultiCte, *Q_ParametrosEDoc, *Q_ResultadoCiencia,
        *Q_ConsultaNota, *Q_BuscaNFOrigem, *qryFluxoEntrada;
    data::StoredProc* SP_DESCRICAO_SITUACAO_TELAS;
};

class TF_Nota_Entrada_Novo : public TF_EntryGrid2, private TelaNotaEntradaNovo {
public:
    explicit TF_Nota_Entrada_Novo(ui::Component* owner);
    ~TF_Nota_Entrada_Novo() override;

    const TelaNotaEntradaNovo& tela() const { return *this; }
    TelaNotaEntradaNovo& tela() { return *this; }

    /// @name What the purchase-invoice window, its satellites and the imports use
    data::Query* Q_Nota_Entrada;
    data::Query* Q_Empresa;
    data::Query* Q_ConfigKaldo;
    data::Query* Q_NotaEntradaParametro;
    // The e-document manager's connection (ConectaEDoc prepares it).
    ConexaoEDoc IdHTTP1;
    int utiliza_nfe = 0, tipo_ambiente = 0, tipo_emissor = 0;
    std::string vCalculoFaturamento;
    std::string vFluxoEntrada;
    bool v_ExibeMensagem = false, v_AprovacaoTituloPagar = false, encontrouDivergencia = false,
         geraCustoMedio = false, telaChamadaNotaEntrada = false;
    std::string v_numero_titulo;
    // The purchase-invoice window (nullptr until its unit registers it).
    JanelaNotaEntrada* F_Nota_Entrada_Detalhe_Novo = nullptr;

    void FormShow();
    void B_AlteraClick() override;
    // The error log of a transport-platform CT-e, by its protocol; "" clears it.
    void GravaLogErroMultiCTE(const std::string& protocolo, const std::string& mensagem);

    /// @name Commands of the "Notas de Entrada" tab
    void B_NovoClick();
    void B_ExcluiClick() override;
    void BtneDocClick();
    void btn_ExportaExcelNotaEntradaClick();
    // The e-document console's entry on one NF-e (replaceable; the console by default).
    std::function<void(std::int64_t idNotaFiscal)> abreConsoleNFe;

    /// @name Search bar
    void btnLocalizaClick(bool comRemetente = true);
    void ComboCampoCloseUp();
    void ComboOperadorCloseUp();
    void Word_SearchChange();
    void Word_SearchExit();
    void Word_SearchKeyDown(int& key, ui::ShiftState shift);
    void btnPesquisaEmitenteClick();
    void Combo_EmpresaCloseUp();

    /// @name "Importação XML"
    void ConectaEDoc();
    void LogResultado(const std::string& texto, ui::Color cor, unsigned estilo = 0);
    void MarcarTodos(int valor);
    void InverterSelecao();
    int QtdeSelecionadas();
    int QtdeSelecionadasAutorizadas();
    void ValidaEspecieSelecionada(const std::string& especie);
    void b_mdeClick();
    void EnviaManifestacao(const std::string& especie, const std::vector<std::string>& chaves, int evento,
                           const std::string& justificativa);
    void btnForcarDownloadXMLClick();
    void btnIgnorarImportacaoClick();
    void btnDesfazerIgnorarImportacaoClick();
    void cbExibiDocumentosImportacaoXmllgnoradaClick();
    void cxEditRepository1ButtonItem1PropertiesButtonClick();
    void cxButton2Click();
    void b_importa_notaClick();
    // Reads the stored XML of a key, checks it and opens the supplier-document import on it;
    // false (the reason in the log) when the document was refused.
    bool ImportaXMLNotaEntrada(const data::Value& empresa, const std::string& chave, const std::string& especie,
                               const data::Value& numero);
    std::string VersaoXML(const std::string& xml, const std::string& especie);
    bool PreparaImportacaoCTe(const std::string& xml);
    // What the supplier-document import gets of a checked received document.
    struct ImportacaoDocumento {
        data::Value empresa;
        std::string ufEmpresa, chave, especie;
        data::Value numero;
        std::string xml;
        purchases::DocumentoRecebido documento;
        data::Value codigoFornecedor;   // NF-e: the issuer's supplier
    };
    // Opens the supplier-document import on the document: the import registered at load
    // (ImportacaoRegistrada); tests put their own here.
    std::function<void(const ImportacaoDocumento&)> abreImportacaoDocumento;
    // How the supplier-document import registers its window for every browser.
    using AberturaImportacao = std::function<void(TF_Nota_Entrada_Novo&, const ImportacaoDocumento&)>;
    static AberturaImportacao& ImportacaoRegistrada();
    // The same for the hidden booking of a transport-platform CT-e.
    static AberturaImportacao& ImportacaoOcultaRegistrada();
    std::string ValidaSituacaoDocumento(const std::string& situacao);
    void cxButton1Click();
    void btnExportaExcelClick();

    /// @name "Multi CTe"
    void btnImportarMultiCTEClick();
    void btnPosicinarInconcistenciaClick();
    void NotificarErroMultiCTE(const std::exception& e);
    void ImportaXMLMultiCTe(const data::Value& empresa, const std::string& chave, const data::Value& numero);
    // The hidden booking of a checked CT-e through the supplier-document import registered at
    // load (ImportacaoOcultaRegistrada); its failures go to the CT-e's error log.
    std::function<void(const ImportacaoDocumento&)> importaCTeOculto;

    /// @name Record events
    void Q_Nota_EntradaBeforeOpen(data::Dataset&);
    void Q_Nota_EntradaAfterOpen(data::Dataset&);
    void Q_Nota_EntradaAfterInsert(data::Dataset&);
    void Q_Nota_EntradaBeforePost(data::Dataset&);
    void Q_Nota_EntradaAfterPost(data::Dataset&);
    void Q_Nota_EntradaAfterScroll(data::Dataset&);
    void Q_Nota_EntradaBeforeDelete(data::Dataset&);
    // The first invoice of a chain of complement invoices (Q_BuscaNFOrigem step by step).
    purchases::TRetornoNFOrigem BuscaNFOrigem(const purchases::TRetornoNFOrigem& nf);
    // The near-duplicate check: another invoice with the issuer, number, series, origin and
    // the species but for its case asks whether to save. The purchase-invoice window asks it
    // before each save's transaction (antesDaGravacao); a post inside a write asks only for
    // data new or changed and not answered yet, so no box waits over the write.
    void ConfirmaQuaseDuplicada(data::Dataset& nota, bool antesDaGravacao);

    // The window is enabled by configuration (ATIVA_NOTA_ENTRADA_UNIFICADA).
    bool vAtivaCadNotaEntrada = false;
    // The design text of the three lists, restored before every search.
    std::string SQLOriginalNotaEntrada, SQLOriginalImportaXML, SQLOriginalMultiCTE;
    std::string ServerURL, e_delimitador = "|";
    data::Value codEmpresa;
    bool vLimpaMemo = true;
    double id_categoria_MultiCTe = 0;

    // The purchase-invoice window in use (the registered one or the defaults).
    JanelaNotaEntrada& janela();

private:
    void FormCreate();
    void FormDestroy();
    void pgPrincipalChange();
    void criaPesquisa();
    void criaNotasEntrada();
    void criaImportacaoXML();
    void criaMultiCTe();
    void legendasSituacao();
    void datasDoPeriodo();
    void leParametroNotaEntrada(const data::Value& empresa);
    std::int64_t empresaSelecionada() const;
    void posicionaEmpresaAtual();
    bool empresaEhTodas();
    purchases::AbaNotaEntrada abaAtiva() const;
    void aplicaCondicao(data::Query& lista, purchases::AbaNotaEntrada aba);
    bool preparaValor();
    void pesquisaNotasEntrada();
    void pesquisaLista(purchases::AbaNotaEntrada aba, bool comRemetente);
    void refresca();
    void formataRegistro(data::Query& q);
    void coresNotasEntrada(ui::CellDraw& c);
    void coresImportacao(ui::CellDraw& c);
    void importaXmlCalcFields(data::Dataset& d);
    std::string xmlArmazenado(const std::string& chave);

    // The record's checks before posting (U_Nota_Entrada_NovoChecagens.cpp).
    class Checagens;

    std::map<std::string, std::string> xmlCte_;   // CT-e XML by key, for the list's columns
    std::string quaseDuplicadaConfirmada_;          // the data the clerk saved in spite of a near-duplicate
};

// The one browser instance (nullptr when none); set by the constructor, cleared by the destructor.
extern TF_Nota_Entrada_Novo* F_Nota_Entrada_Novo;
