#pragma once
// "Importação de XML CTe 3.00 e NFe 4.00": a supplier's NF-e 4.00 or CT-e beside the
// plant's own codes. The creator gives the inputs and the XML text and binds it
// (ExecutaWS); showing the form loads the header (CarregaDadosNotaFiscal); the entry date
// and category read and map the items (edt_CategoriaEntradaExit); "&Importar" books the
// purchase invoice in one transaction (B_GravaClick).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/bases/U_DetailGrid.h"
#include "platform/data/DataSource.h"
#include "platform/data/MemTable.h"
#include "platform/data/Query.h"
#include "platform/report/DatasetPipeline.h"
#include "platform/report/Report.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"
#include "purchases/ConexaoEDoc.h"
#include "supplierimport/DocumentoFornecedor.h"
#include "supplierimport/PoliticaFormulario.h"
#include "supplierimport/RegrasLancamento.h"

class TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo : public TF_DetailGrid5 {
public:
    explicit TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo(ui::Component* owner);
    ~TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo() override;
    // What this generation of the form does its own way.
    const supplierimport::PoliticaFormulario& politica;

    /// @name Inputs set by the creator
    double CodigoEmpresa = 0;
    std::string UfEmpresa;
    std::string nChaveAcesso;
    std::string nEspecie;
    double codigo_fornecedor = 0;
    // The cost distribution of an unattended CT-e import: account and cost object.
    double MultiCte_CONTA = 0, MultiCte_OBJETO_CUSTO = 0;
    std::string MultiCte_DESCR_CONTA_CONTABIL_MC, MultiCte_DESCR_OBJETO_CUSTO_MC;
    struct {
        std::string XML;   // the document's text (UTF-8)
    } XMLDocument1;
    // The purchase-invoice browser's connection to the e-document manager (the preview's).
    const ConexaoEDoc* conexaoEDoc = nullptr;

    /// @name Binding and loading
    // Binds the XML text as an NF-e ("NFE") or a CT-e (any other kind) and keeps the
    // recipient's and the issuer's CNPJ (else CPF). Raises the parser's error.
    void ExecutaWS(const std::string& sEspecie);
    // Reads the header, finds the issuer and fills the titles and referenced documents;
    // "Entidade não cadastrada" and a silent abort when the issuer is not registered.
    void CarregaDadosNotaFiscal();
    // Whether automatic entry taxes apply to this document (configured and the entry date
    // on or after their start).
    void HabilitaDesabilitaImpostoEntradaAutomatico();

    // "Visualizar Regras de Impostos": the rules of the current item (shown while they apply).
    ui::Button* btnVisualizaRegrasImpostos;
    void btnVisualizaRegrasImpostosClick();

    /// @name Mapping by entry category
    void edt_CategoriaEntradaExit();
    void edt_CategoriaEntradaChange();
    void fornecedorTituloChange(data::Field& f);
    void b_PesquisaClick();
    void buscaDeParaCategoria();

    /// @name Lookups of the grids
    // The chosen code of a lookup kind (0 material, 1 CFOP, 2 ICMS, 3 IPI, 4 PIS/COFINS,
    // 5 warehouse, 6 supplier, 7 unit, 8 budget account, 9 cost object, 10 storage shipment
    // note) as text; "" when cancelled or for another kind.
    std::string abrePesquisa(int tipo);
    std::string executaPesquisa(const std::string& sql, int colunaPadrao);

    /// @name Payable titles
    // A CT-e's titles again for the confirmed category.
    void geraTitulosAutomaticos();
    void sbInserirTituloClick();
    void sbExcluirTituloClick();
    // The supplier's open advance titles (payable titles of origin 'A' or 'T' of the company,
    // its branches and head companies, not yet attached through the picker).
    data::Query* Q_Titulo_Adiantamento;
    void abreTitulosAdiantamento();
    // An advance of the list as a title of the invoice, capped at the invoice total.
    void insereAdiantamento(data::Dataset& q, double total, double fornecedor, const std::string& razaoSocial);

    /// @name Cost distribution of direct-application items
    // Shows the rows of the current item's material when it is of direct application.
    void RxMemoryDataAfterScroll();
    void BIncluirDistribuicaoClick();
    void BExcluirDistribuicaoClick();
    data::MemTable* RxMDistribuicaoCusto;
    data::MemTable* RxMDistribuicaoCustoAux;
    data::DataSource* DS_RxMDistribuicaoCusto;
    ui::GroupBox* grpDistribuicao;
    ui::Button *BIncluirDistribuicao, *BExcluirDistribuicao;
    ui::Grid* cxGrid5;
    ui::GridView* cxGrid5DBTableView1;

    /// @name Links of the category
    // Cattle purchase orders ("Ordem Compra Animais"), when the category requires them.
    void btnAdicionaOcAnimaisClick();
    void btnExcluiOcAnimaisClick();
    // Every link dropped and the category's flags cleared; then the panels and flags of
    // the category.
    void limpaVinculosCategoria();
    void configuraPaineisCategoria();
    int solicita_boletim_ocorrencia = 0, contrato_despesa = 0, ordem_compra_animais = 0;
    // Occurrence reports ("Boletim Ocorrência") of a customer's return, of the customer the
    // issuer is; the refund rule ("Regra Financeira") from the new financial return on.
    void btnAdicionaBOClick();
    void btnExcluiBOClick();
    bool usaNovaDevolucaoFinanceira();
    // Whether a report answered by the invoice belongs to a sales order paid by card.
    bool verificaBoletimPedidoCartao(double sequencial);
    double ClienteBOCodigo = 0;
    std::string ClienteBOCnpj;
    data::MemTable* RxMemoryBO;
    data::MemTable* Q_FormatoST;
    data::DataSource* DS_FormatoST;
    data::DataSource* DS_RxMemoryBO;
    ui::GroupBox *gbBoletimOcorrencia, *GRB_RegraFinanceira;
    ui::RadioGroup* cxDB_RegraFinanceira;
    ui::Button *btnAdicionaBO, *btnExcluiBO;
    ui::Grid* cxGridBO;
    data::MemTable* RxMemoryOcAnimais;
    data::DataSource* DS_RxMemoryOcAnimais;
    ui::GroupBox* gbOrdemCompraAnimais;
    ui::Button *btnAdicionaOcAnimais, *btnExcluiOcAnimais;
    ui::Grid* cxGridOcAnimais;

    /// @name Purchase orders ("Ordem Compra", NF-e)
    // The chosen orders; the memo mirrors them one a line as year "/" number, and every
    // later step reads the orders from the memo.
    data::MemTable* RxMemoryOrdemCompra;
    data::DataSource* DS_RxMemoryOrdemCompra;
    ui::GroupBox* gbOrdemCompra;
    ui::Button *b_add_ordem, *b_exclui_ordem;
    ui::Grid* cxGridOrdemCompra;
    ui::Memo* Memo_OrdemCompra;
    // The older forms: the memo itself, an order appended by the lookup, the memo cleared.
    ui::Button *B_OrdemCompra, *B_LimpaOC;
    void B_OrdemCompraClick();
    void B_LimpaOCClick();
    // The V1 form's "Itens Compra": the items of the memo's orders (key list 0).
    ui::GroupBox* grpItensCompra;
    data::Query* qryItensCompra;
    data::DataSource* DS_qryItensCompra;
    void atualizaItensOrdemCompra();
    // 1 when the first listed order read is a direct order.
    int ordemCompraDireta = 0;
    void b_add_ordemClick();
    void b_exclui_ordemClick();
    void atualizaMemoOrdemCompra();
    void verificaOrdemCompraDireta();
    bool categoriaExigeOrdemCompra(double categoria);
    // The memo again from what the user typed and the list's orders (by their own number).
    void consolidaOrdensCompra();
    std::string retornaNumeroOrdem(const std::string& ordem);
    // The open orders of the issuer's supplier family for the company; the chosen order as
    // year "/" number (null when cancelled).
    data::Value pesquisaOrdemCompra(double empresa);
    // The memo's orders: its lines trimmed, blank ones left out.
    std::vector<std::string> ordensListadas() const;
    // The listed orders put in a key list; the subquery that reads them (year "/" number).
    std::string listaOrdens();
    // Every mapped row applied again (the current row stays current).
    void AtualizaProdutosItens();
    // Cost rows of a direct-application material from the listed orders' items.
    void DistribuiCustoOrdemCompra(double material);

    /// @name Expense contract ("Contrato Despesas")
    ui::GroupBox* gbContratoDespesas;
    ui::Edit *edtContrato, *edtParcela;
    ui::Button *btnContrato, *btnParcela;
    ui::Label *txtContrato, *txtValor;
    ui::DateEdit* edtDataVencimento;
    std::string NumeroTitulo;
    double SeqTituloPagar = 0;
    // The purchase-invoice window's instalment title number (set by the creator).
    std::string* v_numero_titulo = nullptr;
    void btnContratoClick();
    void edtContratoExit();
    void btnParcelaClick();
    void edtParcelaExit();
    void edtDataVencimentoExit();

    /// @name Referenced documents of a CT-e
    ui::Panel *pnlDocRefNaoEncontrado, *pnlDocRefNaoEncontradoSaida;
    ui::Label* lbDocRefNaoEncontrado;
    void cxGridDBTableView1CustomDrawCell(ui::CellDraw& c);

    /// @name Preview and report
    // "&DANFE": the document's PDF as the e-document manager prints it, opened on the desktop.
    void btnPreviewClick();
    // "&Imprimir Divergencias" (hidden, as "&Novo"): the tax authority's divergences of the
    // NF-e imported today for the company, in the report viewer.
    void B_NovoClick();
    data::Query* Q_Divergencia;
    report::Report ppRDivergencia;

    /// @name Booking
    void B_GravaClick();
    // The CFOP direction of the item grid's current row; raises the refusal.
    void validaCfopEntrada();
    // The unit cost for average costing of each item of the invoice, by the purchase-invoice
    // item window's routine over the invoice's own header; nothing unless a booked item got a
    // tax credit (geraCustoMedio).
    void atualizaDadosCustoMedioUnitario(double sequencial);

    /// @name State that ExecutaWS and the load leave
    std::string CNPJDestinatario, CNPJEmitente;
    // The V1 form's CT-e taker and its role.
    std::string CNPJEmitenteCTe, CNPJTipoCTe;
    supplierimport::Documento doc;
    std::string especieDocumento;   // "NFe" or "CTe"
    std::string nNF;                // prefix of the raised texts (stays empty)
    double codFornec = 0, codFornecNf = 0, IdEntidade = 0;
    std::string UF, UfDestinatario, nomeEmitente;
    int NaturezaEstabelecimento = 0, EnquadramentoCliente = 0, EnquadramentoFornecedor = 0;
    std::string NaturezaEstabelecimentoDescricao, EnquadramentoClienteDescricao, EnquadramentoFornecedorDescricao;
    bool Confere = false;
    double nValotTotalNF = 0;

    /// @name Category state
    data::Value SeqCategoriaEntrada;
    double old_Categoria = 0;
    int vRealizaApontamentoRetornoNotaRemessa = 0, vCategoriaServico = 0, vIdModalidadeTransporte = 0,
        vPermiteTrasporteInterestadual = 0;
    bool permiteAlterarAliqPISCOFINS = false;
    bool ExisteRegraNFE = false;
    int IdClassificacaoFiscal = 0;
    bool vImpostoEntradaAutomatico = false;
    bool geraCustoMedio = false;
    // The new invoice of the last booking (0 before).
    double SequencialNotaEntrada = 0;
    // The purchase-invoice windows when the browser opened the form: `mostra` lists exactly
    // the new invoice and hands it to the detail window, `fecha` closes it there (raises
    // when it cannot), `edita` opens the detail window on it.
    struct JanelasNota {
        std::function<void(double sequencial)> mostra;
        std::function<void()> fecha, edita;
    } janelasNota;

    /// @name Controls
    ui::Panel* pnlCabecalho;
    // the header's right side: the category's link groups, one at a time, in a room of their own
    ui::Panel* pnlVinculos;
    ui::Label *L_Remetente, *L_Documento, *L_Valor, *lblCategoria, *lbPreenchimento;
    ui::DateEdit *edt_DataEmi, *edt_Data;
    ui::Edit* edt_CategoriaEntrada;
    ui::Button *b_Pesquisa, *btnPreview;
    ui::Grid* cxGrid1;
    ui::GridView* cxGrid1DBBandedTableView1;
    ui::GroupBox* grpTitulos;
    ui::Panel* pTituloPagar;
    ui::Button *sbInserirTitulo, *sbExcluirTitulo;
    ui::Grid* cxGrid2;
    ui::GridView* cxGrid2DBTableView1;
    ui::GroupBox* grpDocReferenciados;
    ui::Grid* cxGrid3;
    ui::GridView* cxGrid3DBTableView1;
    ui::Panel* pnlGerandoNota;

    /// @name In-memory tables and queries
    data::MemTable* RxMemoryData;
    data::DataSource* DS_RxMemoryData;
    data::MemTable* RxMTitulos;
    data::DataSource* DS_RxMTitulos;
    data::MemTable* RxMemoryDocRelacionados;
    data::DataSource* DS_RxMemoryDocRelacionados;
    data::Query* q_CategoriaEntrada;

protected:
    TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo(ui::Component* owner, const supplierimport::PoliticaFormulario& p);

private:
    void FormShow();
    void criaTabelas();
    void criaGrade();
    void preencheTitulos();
    // Offers the supplier's open advances at the load; their sum.
    double ofereceAdiantamentos();
    void insereTitulo(std::optional<double> valor, const std::string& duplicata, std::optional<rtl::DateTime> vencimento,
                      const std::string& razaoSocial, int sequencial, int aprovado);
    std::optional<rtl::DateTime> dataEmissao() const;
    std::unique_ptr<data::Query> regraTransportadora(const data::Value& categoria);
    void titulosDaRegra(data::Query& regra, bool naCarga, double adiantado = 0);
    void habilitaTitulos(bool livre);
    void preencheDocumentosReferenciados();
    void preencheDocumentosReferenciadosAnteriores();
    void UnidadeMaterialValidate(data::Field& f);
    [[noreturn]] void recusaDistribuicao(const std::string& texto, bool caixaDeErro = false);
    void insereDocumentoReferenciado(const std::string& chave, const char* especieNaoEncontrada);
    void atualizaDica();
    void colunasImpostoAutomatico();
    // Applying an own material to the current row (name, units, factor, warehouse).
    void aplicaMaterial();
    void atualizaFatorConversao(const std::string& unidade);
    void mapeiaItemNFe(const supplierimport::ItemDocumento& item);
    // A CT-e row: its description and value (a component's, or the whole service as "FRETE").
    void mapeiaFreteCTe(const std::string& descricao, const std::string& valor, int item);
    void mapeiaFiscalNFe(const supplierimport::ItemDocumento& item, const data::Value& fornecedorLink,
                         const data::Value& materialLink);
    std::string deParaCfop(const std::string& de);
    std::string deParaIcms(const std::string& de);
    // The booking's steps (the transaction part raises; the caller rolls back).
    bool verificaAntesDeGravar();
    void entregaNota();
    void gravaArquivoXML(double sequencial);
    void gravaNota();
    void gravaParametrosCte(double material, const std::string& unidade, const std::string& cstIcms, double aliqIcms,
                            const std::string& cstIpi, double aliqIpi, const std::string& cstPisCofins, double aliqPis,
                            double aliqCofins);
    void gravaDocumentosReferenciados(double sequencial);
    std::vector<supplierimport::LinhaItem> linhasGrade();
    supplierimport::LinhaItem linhaAtual();
    // The cost rows the booking adds to the grid: the unattended CT-e's and the freight
    // category's (by the referenced invoice's stock accounts when the category says so).
    struct Custo {
        int id_item = 0;
        std::string ProdutoPara;
        double CodigoAlmoxarifado = 0, CodigoContaContabil = 0, Valor = 0;
        std::optional<double> CodigoObjetoCusto;
        std::string ContaContabil, ObjetoCusto;
    };
    void adicionaCusto(const Custo& c);
    void geraDistribuicaoMultiCte();
    void geraDistribuicaoFrete(const std::vector<supplierimport::LinhaItem>& linhas);
    // The sum of each direct-application material's cost rows against its items; raises.
    void confereDistribuicao(const std::vector<supplierimport::LinhaItem>& linhas);
    std::optional<std::string> confereDistribuicaoPorInteiro(const std::vector<supplierimport::LinhaItem>& linhas);
    void gravaDistribuicao(double sequencial, double ultimoAlmoxarifado);
    // A group box with "+" and "-" buttons beside a grid over `dados` (hidden at first).
    struct PainelLista {
        ui::GroupBox* grupo;
        ui::Button *inclui, *exclui;
        ui::Grid* grade;
    };
    PainelLista criaPainelLista(const std::string& nome, ui::Control* pai, const std::string& titulo,
                                const std::string& inclui, const std::string& exclui, const std::string& grade,
                                data::DataSource* dados);
    // A cost row on the item grid's first row.
    Custo custoDaPrimeiraLinha();
    void criaDistribuicao();
    void criaVinculos();
    void criaOrdensCompra();
    void criaContrato();
    void limpaContrato();
    // Warehouse and direct application of a material by the listed orders, else its own.
    struct OrigemMaterial {
        data::Value almoxarifado;
        bool escreveAlmoxarifado = true;   // false: the row keeps the warehouse it has
        int aplicacaoDireta = 0;
    };
    OrigemMaterial origemMaterial(double material, bool reaplicando);
    void geraDistribuicaoOrdemCompra(const std::vector<supplierimport::LinhaItem>& linhas);
    // The listed orders' cost groups of a material (commitment, cost object) with each one's
    // share (RATEIO); none without listed orders.
    std::unique_ptr<data::Query> rateioOrdens(double material);
    // The older form's cost rows of a booked direct-application item: its value apportioned
    // by the listed orders' groups, each share rounded on its own.
    void gravaRateioItem(double sequencial, const supplierimport::LinhaItem& item);
    void gravaOrdensCompra(double sequencial);
    // Sum of the pending instalments of a contract (not settled, not another invoice's).
    double valorPendenteContrato(double contrato);
    void gravaOrdensCompraAnimais(double sequencial);
    void gravaBoletinsOcorrencia(double sequencial);
    void RxMDistribuicaoCustoCodigoContaContabilChange(data::Field& f);
    void RxMDistribuicaoCustoCodigoObjetoCustoChange(data::Field& f);
    void RxMDistribuicaoCustoBeforePost();
    // Checks and follow-ups of the tax codes of a grid row (armed by Confere).
    bool cfopPermitido(const std::string& cfop);
    void CfopParaValidate(data::Field& f);
    void IcmsParaValidate(data::Field& f);
    void IcmsParaChange(data::Field& f);
    void IpiParaValidate(data::Field& f);
    void IpiParaChange(data::Field& f);
    void CofinsParaValidate(data::Field& f);
    void CofinsParaChange(data::Field& f);
    void ReducaoIcmsValidate(data::Field& f);
    // The storage shipment the row answers (own issued invoice of a storage category to the
    // supplier's entity, holding the row's material).
    void NotaRemessaValidate(data::Field& f);
    void exibeColunaNotaRemessa();
    [[noreturn]] void recusaCodigo(const char* texto, const char* titulo);
    data::Value tipoTributacao(const char* tabela, const char* coluna, const std::string& codigo, bool entrada);
    void abreAliquota(const char* campo, bool aberta);
    // The rule steps of the automatic entry taxes on the current row; a missing rule raises
    // its text.
    void regraIcms(bool retidoDoDocumento, const supplierimport::TributosICMS& icms);
    void regraIpi();
    void regraPisCofins();
    template <class Passo>
    void passoRegra(const char* imposto, Passo passo);
    void aplicaRegraIcms(bool retidoDoDocumento, const supplierimport::TributosICMS& icms);
    void aplicaRegraIpi();
    void aplicaRegraPisCofins();
    std::string faltaRegra(const char* imposto, bool comEstados);
    int enquadramentoRegra();
    // A grid button: the lookup's answer into the field (posted unless `mantemEdicao`).
    void botaoPesquisa(data::Dataset& d, const char* campo, int tipo, bool mantemEdicao);
    // The current item row's own material as a number ("" when it is none).
    std::string materialDaLinha();
    void materialEscolhido(const std::string& codigo);

    bool aplicandoMaterial_ = false;
    void criaRelatorio();
    void ppRDivergenciaBeforePrint();
    std::unique_ptr<report::DatasetPipeline> pipeline_;
    report::Item *logo_ = nullptr, *usuario_ = nullptr;
    bool logoCarregado_ = false;
    bool mapeando_ = false;
    // A CT-e parameter was written by the current booking.
    bool ParametroCteGravado = false;
};

// The form of the current V3 import (one at a time).
extern TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo* F_Nota_Entrada_DE_PARA_Produtos_V3_Novo;
