#include "purchases/U_Nota_Entrada_Detalhe_Item_Novo.h"

#include <algorithm>
#include <cmath>

#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Driver.h"
#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Controles.h"
#include "framework/routines/IcmsEntrada.h"
#include "framework/routines/SqlTexto.h"
#include "purchases/Importacao.h"
#include "purchases/TributosEntrada.h"
#include "purchases/ItemEntrada.h"
#include "purchases/U_Nota_Entrada_Detalhe_Novo.h"
#include "purchases/U_MsgRegraNaoLocalizada.h"
#include "purchases/U_Nota_Entrada_Detalhe_Item_NovoInterno.h"

using data::Value;
using namespace item_entrada;

namespace {

bool regraEncontrada(const TRetornaRegra& r) { return r.size() > 1 && comoNumero(r[0]) > 0; }

Value coluna(const TRetornaRegra& r, size_t i) { return i < r.size() ? r[i] : Value(); }

} // namespace

std::vector<std::string> SqlTotalLoteItem() {
    return {"/*PRG #1757*/ SELECT NVL(SUM(Q), 0) QUANTIDADE FROM (",
            "  SELECT KALDO_VEN.PKG_CONTA_CORRENTE_PRODUTO.QUANTIDADE_CONVERTIDA(L.SEQUENCIAL_PRODUTO, L.QUANTIDADE) Q",
            "    FROM KALDO_MAT.LOTE_VALIDADE L",
            "   WHERE L.SEQUENCIAL_ITEM_ENTRADA = :SEQUENCIAL_ITEM_ENTRADA",
            "     AND NOT EXISTS (SELECT 1 FROM KALDO_MAT.LOTE_VALIDADE_TRANSFERENCIA T",
            "                      WHERE T.ID_LOTE_VALIDADE = L.ID_LOTE_VALIDADE",
            "                        AND T.SEQUENCIAL_ITEM_ENTRADA = L.SEQUENCIAL_ITEM_ENTRADA)",
            "  UNION ALL",
            "  SELECT KALDO_VEN.PKG_CONTA_CORRENTE_PRODUTO.QUANTIDADE_CONVERTIDA(L.SEQUENCIAL_PRODUTO, T.QUANTIDADE)",
            "    FROM KALDO_MAT.LOTE_VALIDADE_TRANSFERENCIA T",
            "    JOIN KALDO_MAT.LOTE_VALIDADE L ON L.ID_LOTE_VALIDADE = T.ID_LOTE_VALIDADE",
            "   WHERE T.SEQUENCIAL_ITEM_ENTRADA = :SEQUENCIAL_ITEM_ENTRADA)"};
}

TF_Nota_Entrada_Detalhe_Item_Novo::TF_Nota_Entrada_Detalhe_Item_Novo(ui::Component* owner, data::Dataset& nota,
                                                                     data::Dataset* config,
                                                                     RegrasImpostoEntrada regras)
    : TF_DetailGrid2(owner), nota_(nota), config_(config), regras_(std::move(regras)) {
    setName("F_Nota_Entrada_Detalhe_Item_Novo");
    setCaption("Detalhes Item Entrada");
    setHeight(kAltura);
    setWidth(900);

    DS_Item = create<data::DataSource>("DS_Item");
    Upd_Item_Entrada = create<data::UpdateSql>("Upd_Item_Entrada");
    Q_Categoria = create<data::Query>("Q_Categoria");
    Q_Categoria->sql = {"/*PRG #1757*/ SELECT CONTROLE_PATRIMONIAL, OPERACAO_CONTROLE_PATRIMONIAL,",
                        "       SOLICITAR_BOLETIM_OCORRENCIA, NOTA_COMPLEMENTO, IMPORTACAO, NOTA_TRANSFERENCIA_ICMS,",
                        "       NVL(POSSUI_REGIME_ESPECIAL, 0) POSSUI_REGIME_ESPECIAL, ESTOQUE, DEVOLUCAO,",
                        "       OBJETO_CUSTO_ITEM_NOTA_ENTRADA, UTILIZA_QUANTIDADE_CAIXA, CREDITA_ICMS, CREDITA_IPI,",
                        "       REALIZAR_APONTAMENTO_RET_REM, NVL(INFORMAR_EQUIPAMENTO_ITEM, 0) INFORMAR_EQUIPAMENTO_ITEM,",
                        "       EXIGE_OS_MNT_APLICACAO_DIRETA, TIPO_OS_APLICACAO_DIRETA",
                        "  FROM KALDO_MAT.CATEGORIA_NOTA_ENTRADA",
                        " WHERE SEQUENCIAL_CATEGORIA_ENTRADA = :CODIGO_CATEGORIA"};
    Q_ValidaNotaAlmoxarifado = create<data::Query>("Q_ValidaNotaAlmoxarifado");
    Q_ValidaNotaAlmoxarifado->sql = {
        "SELECT /*PRG #1757*/ IRP.ID_RECEPCAO_PRODUTO, IRP.CODIGO_ALMOXARIFADO ALMOXARIFADO_RECEPCAO,",
        "       NE.SEQUENCIAL_NOTA_ENTRADA, NE.NOTA_ENTRADA, NE.SERIE, NE.CODIGO_EMPRESA, NE.CODIGO_FORNECEDOR,",
        "       NE.DATA_EMISSAO, IE.SEQUENCIAL_NOTA_ENTRADA, IE.CODIGO_MATERIAL, ALM.DESCRICAO NOME_ALMOXARIFADO",
        "  FROM KALDO_VEN.ITEM_RECEPCAO_PRODUTO IRP, KALDO_MAT.NOTA_ENTRADA NE, KALDO_MAT.ITEM_ENTRADA IE,",
        "       KALDO_MAT.ALMOXARIFADO ALM",
        " WHERE NE.CODIGO_EMPRESA = :CODIGO_EMPRESA",
        "   AND NE.SEQUENCIAL_NOTA_ENTRADA = IE.SEQUENCIAL_NOTA_ENTRADA",
        "   AND IRP.CODIGO_ALMOXARIFADO = IE.CODIGO_ALMOXARIFADO",
        "   AND IRP.CODIGO_ALMOXARIFADO = ALM.ID_ALMOXARIFADO",
        "   AND NE.NOTA_ENTRADA = :NOTA_ENTRADA",
        "   AND NE.SERIE = :SERIE",
        "   AND NE.CODIGO_FORNECEDOR = :ENTIDADE"};
    F_RegrasImposto = create<TF_Nota_Entrada_Detalhe_Item_RegrasImposto>("F_Nota_Entrada_Detalhe_Item_RegrasImposto",
                                                                         this);
    F_Nota_Entrada_Detalhe_Item_RegrasImposto = F_RegrasImposto;
    Q_TotalLote = create<data::Query>("Q_TotalLote");
    Q_TotalLote->sql = SqlTotalLoteItem();

    Panel1 = create<ui::Panel>("Panel1", this);
    Panel1->setAlign(ui::Align::Top);
    pnlCodigo = create<ui::Panel>("pnlCodigo", Panel1);
    DBEdit1 = campo(*this, "DBEdit1", pnlCodigo, "Material", DS_Item, "CODIGO_MATERIAL");
    b_fornecedor = create<ui::Button>("b_fornecedor", pnlCodigo, "...");
    b_fornecedor->setKind(ui::ButtonKind::Speed);
    DBText1 = create<ui::DbLabel>("DBText1", pnlCodigo);
    DBText1->setDataSource(DS_Item);
    DBText1->setDataField("NOME_MATERIAL");
    DBEdit11 = campo(*this, "DBEdit11", pnlCodigo, "Almoxarifado", DS_Item, "CODIGO_ALMOXARIFADO");
    b_almoxarifado = create<ui::Button>("b_almoxarifado", pnlCodigo, "...");
    b_almoxarifado->setKind(ui::ButtonKind::Speed);
    DBText3 = create<ui::DbLabel>("DBText3", pnlCodigo);
    pnlCodigoProduto = create<ui::Panel>("pnlCodigoProduto", pnlCodigo);
    pnlNotaSaida = create<ui::Panel>("pnlNotaSaida", pnlCodigo);
    edtNotaRemessa = campo(*this, "edtNotaRemessa", pnlNotaSaida, "Nota Remessa", DS_Item, "NOTA_REMESSA");
    btnNotaRemessa = create<ui::Button>("btnNotaRemessa", pnlNotaSaida, "...");
    btnNotaRemessa->setKind(ui::ButtonKind::Speed);
    pnlFabricante = create<ui::Panel>("pnlFabricante", pnlCodigo);
    create<ui::Label>("lb_Edit1", pnlFabricante, "Código Fabricante");
    Edit1 = create<ui::Edit>("Edit1", pnlFabricante);
    pnlAplicacaoDireta = create<ui::Panel>("pnlAplicacaoDireta", pnlCodigo);
    cbTipoAplicacao = caixa(*this, "cbTipoAplicacao", pnlAplicacaoDireta, "Aplicação Direta", DS_Item,
                            "APLICACAO_DIRETA");
    DBMemo1 = create<ui::DbMemo>("DBMemo1", pnlAplicacaoDireta);
    DBMemo1->setDataSource(DS_Item);
    DBMemo1->setDataField("DETALHES");
    DBMemo1->setHeight(40);
    btnVisualizaRegrasImpostos =
        create<ui::Button>("btnVisualizaRegrasImpostos", pnlCodigo, "Visualizar Regras de Impostos");
    btnVisualizaRegrasImpostos->setVisible(false);

    pnlValores = create<ui::Panel>("pnlValores", Panel1);
    Label23 = create<ui::Label>("Label23", pnlValores, "Quantidade Caixas / Peças");
    DBEdit19 = campo(*this, "DBEdit19", pnlValores, nullptr, DS_Item, "QUANTIDADE_CAIXA");
    DBEdit13 = campo(*this, "DBEdit13", pnlValores, "Quantidade Compra", DS_Item, "QUANTIDADE_CONVERSAO");
    Q_Unidade = create<data::Query>("Q_Unidade");
    Q_Unidade->sql = {"SELECT /*PRG #1757*/ C.UNIDADE_MEDIDA_CONVERSAO CODIGO_UNIDADE_MEDIDA, U.DESCRICAO",
                      "  FROM KALDO_MAT.CONVERSAO_UNIDADE C",
                      "  JOIN KALDO_MAT.UNIDADE_MEDIDA U ON U.CODIGO_UNIDADE_MEDIDA = C.UNIDADE_MEDIDA_CONVERSAO",
                      " WHERE C.CODIGO_MATERIAL = :material",
                      " ORDER BY C.UNIDADE_MEDIDA_CONVERSAO"};
    DS_Unidade = create<data::DataSource>("DS_Unidade", Q_Unidade);
    DBLookupComboBox1 = create<ui::DbLookupCombo>("DBLookupComboBox1", pnlValores);
    DBLookupComboBox1->setDataSource(DS_Item);
    DBLookupComboBox1->setDataField("CODIGO_UNIDADE_MEDIDA");
    DBLookupComboBox1->listSource = DS_Unidade;
    DBLookupComboBox1->keyField = "CODIGO_UNIDADE_MEDIDA";
    DBLookupComboBox1->listField = "DESCRICAO";
    DBTxtQdtEstoque = campo(*this, "DBTxtQdtEstoque", pnlValores, "Quantidade Estoque", DS_Item, "QUANTIDADE_UND");
    DBTxtDescUnidadeEntrada = create<ui::DbLabel>("DBTxtDescUnidadeEntrada", pnlValores);
    DBTxtDescUnidadeEntrada->setDataSource(DS_Item);
    DBTxtDescUnidadeEntrada->setDataField("UNIDADE_ENTRADA");
    DBEdit3 = campo(*this, "DBEdit3", pnlValores, "Valor Unitário", DS_Item, "VALOR_UNITARIO_ITEM");
    DBEdit12 = campo(*this, "DBEdit12", pnlValores, "Desconto %", DS_Item, "PERCENTUAL_DESCONTO_ITEM");
    DBEdit17 = campo(*this, "DBEdit17", pnlValores, nullptr, DS_Item, "VALOR_DESCONTO_ITEM");
    DBEdit14 = campo(*this, "DBEdit14", pnlValores, "Valor Total", DS_Item, "VALOR_MERCADORIA");
    DBEdit15 = campo(*this, "DBEdit15", pnlValores, "Valor IPI", DS_Item, "VALOR_IPI");
    DBEdit46 = campo(*this, "DBEdit46", pnlValores, "Frete", DS_Item, "VALOR_FRETE");
    cbNaoConsideraDesconto = caixa(*this, "cbNaoConsideraDesconto", pnlValores,
                                   "Não Considerar Desconto nos Impostos", DS_Item, "NAO_CONSIDERA_DESCONTO");
    GroupBox2 = create<ui::GroupBox>("GroupBox2", pnlValores, "Estoque");
    Label10 = create<ui::Label>("Label10", GroupBox2, "Custo Médio Unitário");
    DBEdit10 = campo(*this, "DBEdit10", GroupBox2, nullptr, DS_Item, "VALOR_UNITARIO");
    cbIcms = caixa(*this, "cbIcms", GroupBox2, "ICMS (-)", DS_Item, "CREDITA_ICMS");
    cbIpi = caixa(*this, "cbIpi", GroupBox2, "IPI (-)", DS_Item, "CREDITA_IPI");
    cbPis = caixa(*this, "cbPis", GroupBox2, "PIS (-)", DS_Item, "CREDITA_PIS");
    cbCofins = caixa(*this, "cbCofins", GroupBox2, "COFINS (-)", DS_Item, "CREDITA_COFINS");
    CBICMSST = caixa(*this, "CBICMSST", GroupBox2, "ICMS ST (+)", DS_Item, "CREDITA_ICMS_ST");
    cbxDifAliquota = caixa(*this, "cbxDifAliquota", GroupBox2, "DIF (+)", DS_Item, "CREDITA_DIFERENCIAL_ALIQUOTA");

    GroupBox1 = create<ui::GroupBox>("GroupBox1", this, "Tributação");
    GroupBox1->setAlign(ui::Align::Top);
    PageControl4 = create<ui::PageControl>("PageControl4", GroupBox1);
    auto aba = [this](const char* nome, ui::PageControl* pc, const char* titulo) {
        auto* t = create<ui::TabSheet>(nome, pc, titulo);
        t->setPageControl(pc);
        return t;
    };
    TabICMS = aba("TabICMS", PageControl4, "ICMS");
    TabICMSST = aba("TabICMSST", PageControl4, "ICMS ST");
    TabIPI = aba("TabIPI", PageControl4, "IPI");
    TabPISCOFINS = aba("TabPISCOFINS", PageControl4, "PIS/COFINS");
    TabISS = aba("TabISS", PageControl4, "ISS");
    TabIVA = aba("TabIVA", PageControl4, "IVA");
    tbDifal = aba("tbDifal", PageControl4, "DIFAL");
    DBEdit18 = campo(*this, "DBEdit18", TabICMS, "CFOP", DS_Item, "CODIGO_NATUREZA_OPERACAO");
    b_cfop = create<ui::Button>("b_cfop", TabICMS, "...");
    b_cfop->setKind(ui::ButtonKind::Speed);
    DBText5 = create<ui::DbLabel>("DBText5", TabICMS);
    DBEdit20 = campo(*this, "DBEdit20", TabICMS, "Situação Tributária", DS_Item, "CODIGO_SITUACAO_TRIBUTARIA");
    b_STributaria = create<ui::Button>("b_STributaria", TabICMS, "...");
    b_STributaria->setKind(ui::ButtonKind::Speed);
    DBEdit4 = campo(*this, "DBEdit4", TabICMS, "Alíquota ICMS", DS_Item, "ICMS");
    DBEdit16 = campo(*this, "DBEdit16", TabICMS, "Redução", DS_Item, "REDUCAO_ICMS");
    edtIcmsDiferido = campo(*this, "edtIcmsDiferido", TabICMS, "Diferimento", DS_Item, "ICMS_DIFERIDO");
    GroupBoxDifal = create<ui::GroupBox>("GroupBoxDifal", TabICMS, "Diferencial de Alíquota");
    DBEdit45 = campo(*this, "DBEdit45", GroupBoxDifal, "Diferencial Alíquota", DS_Item, "DIFERENCIAL_ALIQUOTA");
    Edt_AliquotaEstadoOrigem =
        campo(*this, "Edt_AliquotaEstadoOrigem", GroupBoxDifal, "Alíquota Estado Origem", DS_Item, "ALIQUOTA_ESTADO_ORIGEM");
    DBEdit37 = campo(*this, "DBEdit37", GroupBoxDifal, "Alíquota ICMS Interno", DS_Item, "ALIQUOTA_ICMS_INTERNO");
    gbAproveitamentoICMSST = create<ui::GroupBox>("gbAproveitamentoICMSST", TabICMSST, "Aproveitamento de Crédito");
    gbSAproveitamentoICMSST =
        create<ui::GroupBox>("gbSAproveitamentoICMSST", TabICMSST, "Sem Aproveitamento de Crédito");
    DbEdtBaseAproveitamentoICMSST = campo(*this, "DbEdtBaseAproveitamentoICMSST", gbAproveitamentoICMSST,
                                          "Base Cálculo", DS_Item, "BASE_CALCULO_ICMS_ST");
    DbEdtAliquotaRedAproveitamentoICMSST = campo(*this, "DbEdtAliquotaRedAproveitamentoICMSST", gbAproveitamentoICMSST,
                                                 "Redução Aproveitamento", DS_Item, "ALIQUOTA_REDUCAO_ICMS_ST");
    DbEdtAliquotaAproveitamentoICMSST = campo(*this, "DbEdtAliquotaAproveitamentoICMSST", gbAproveitamentoICMSST,
                                              "Alíquota Aproveitamento", DS_Item, "ALIQUOTA_ICMS_ST");
    DBEdit38 = campo(*this, "DBEdit38", TabIPI, "Situação Tributária", DS_Item, "SITUACAO_TRIBUTARIA_IPI");
    SpeedButton11 = create<ui::Button>("SpeedButton11", TabIPI, "...");
    SpeedButton11->setKind(ui::ButtonKind::Speed);
    DBEdit5 = campo(*this, "DBEdit5", TabIPI, "Alíquota IPI", DS_Item, "IPI");
    DBEdit49 = campo(*this, "DBEdit49", TabPISCOFINS, "Base Crédito", DS_Item, "CODIGO_BASE_CREDITO");
    b_base_credito = create<ui::Button>("b_base_credito", TabPISCOFINS, "...");
    b_base_credito->setKind(ui::ButtonKind::Speed);
    DBText14 = create<ui::DbLabel>("DBText14", TabPISCOFINS);
    DBEdit50 = campo(*this, "DBEdit50", TabPISCOFINS, "Tipo Crédito", DS_Item, "CODIGO_TIPO_CREDITO");
    b_tipo_credito = create<ui::Button>("b_tipo_credito", TabPISCOFINS, "...");
    b_tipo_credito->setKind(ui::ButtonKind::Speed);
    DBText15 = create<ui::DbLabel>("DBText15", TabPISCOFINS);
    DBEdit51 = campo(*this, "DBEdit51", TabPISCOFINS, "Situação Tributária", DS_Item, "SITUACAO_TRIBUTARIA_PIS");
    b_sit_pis_cofins = create<ui::Button>("b_sit_pis_cofins", TabPISCOFINS, "...");
    b_sit_pis_cofins->setKind(ui::ButtonKind::Speed);
    DBEdit53 = campo(*this, "DBEdit53", TabPISCOFINS, "Alíquota PIS", DS_Item, "ALIQUOTA_PERCENTUAL_PIS");
    DBEdit54 = campo(*this, "DBEdit54", TabPISCOFINS, "Alíquota COFINS", DS_Item, "ALIQUOTA_PERCENTUAL_COFINS");
    CriaTributos();
    CriaPrevidencia();

    PageControl1 = create<ui::PageControl>("PageControl1", this);
    PageControl1->setAlign(ui::Align::Client);
    TabSheet2 = aba("TabSheet2", PageControl1, "Distribuição Financeira");
    TabLoteValidade = aba("TabLoteValidade", PageControl1, "Lote Validade");
    TabPatrimonio = aba("TabPatrimonio", PageControl1, "Patrimônio");
    TS_Importacao = aba("TS_Importacao", PageControl1, "Importação");
    CriaLotes();
    CriaPatrimonio();
    CriaImportacao();
    CriaDistribuicao();
    // the apportionment table of the distribution tab, in its own panel
    Panel5 = create<ui::Panel>("Panel5", pnlDistribuicao);
    for (ui::Control* c : std::initializer_list<ui::Control*>{Label28, Edit2, SpeedButton1, SpeedButton2, Label29})
        c->setParent(Panel5);
    // the location grid's "Adiciona" and "Exclui" (the grid's own menu when it has one)
    PopupMenuLocalizacao = cxGrid1->popupMenu();
    if (!PopupMenuLocalizacao || PopupMenuLocalizacao->items().size() < 2) {
        PopupMenuLocalizacao = create<ui::Menu>("PopupMenuLocalizacao");
        PopupMenuLocalizacao->addItem("MenuItem1", "Adiciona")->onClick = [this] { b_AdicionaHistorico->click(); };
        PopupMenuLocalizacao->addItem("MenuItem2", "Exclui")->onClick = [this] { b_ExcluiHistorico->click(); };
        cxGrid1->setPopupMenu(PopupMenuLocalizacao);
    }
    MenuItem1 = PopupMenuLocalizacao->items()[0];
    MenuItem2 = PopupMenuLocalizacao->items()[1];

    codigosRegra_ = {DBEdit18, b_cfop, DBEdit20, b_STributaria, DBEdit4, DBEdit16, edtIcmsDiferido, DBEdit45,
                     DbEdtAliquotaRedAproveitamentoICMSST, DbEdtAliquotaAproveitamentoICMSST, Edt_AliquotaEstadoOrigem,
                     DBLCBFormatoICMSST,
                     DBEdit37, DBEdit38, SpeedButton11, DBEdit5, DBEdit49, b_base_credito, DBEdit50, b_tipo_credito,
                     DBEdit51, b_sit_pis_cofins, DBEdit53, DBEdit54};

    // The item's columns the window writes (QUANTIDADE follows the stock quantity).
    static const char* const kColunas[] = {
        "CODIGO_MATERIAL", "CODIGO_ALMOXARIFADO", "QUANTIDADE_CAIXA", "QUANTIDADE_CONVERSAO", "QUANTIDADE_UND",
        "VALOR_UNITARIO_ITEM", "PERCENTUAL_DESCONTO_ITEM", "VALOR_DESCONTO_ITEM", "VALOR_MERCADORIA",
        "VALOR_IPI", "VALOR_FRETE", "VALOR_TOTAL", "VALOR_UNITARIO", "NAO_CONSIDERA_DESCONTO",
        "CODIGO_NATUREZA_OPERACAO", "CODIGO_SITUACAO_TRIBUTARIA", "ICMS", "REDUCAO_ICMS", "ICMS_DIFERIDO",
        "DIFERENCIAL_ALIQUOTA", "ALIQUOTA_ESTADO_ORIGEM", "ALIQUOTA_ICMS_INTERNO", "ALIQUOTA_REDUCAO_ICMS_ST",
        "ALIQUOTA_ICMS_ST", "SITUACAO_TRIBUTARIA_IPI", "IPI", "CODIGO_BASE_CREDITO", "CODIGO_TIPO_CREDITO",
        "SITUACAO_TRIBUTARIA_PIS", "ALIQUOTA_PERCENTUAL_PIS", "ALIQUOTA_PERCENTUAL_COFINS", "CREDITA_ICMS",
        "CREDITA_ICMS_ST", "CREDITA_DIFERENCIAL_ALIQUOTA", "CREDITA_IPI", "CREDITA_PIS", "CREDITA_COFINS",
        "ID_PARAMETRO_IMP_ENT_ICMS", "ID_PARAMETRO_IMP_ENT_IPI", "ID_PARAMETRO_IMP_ENT_PISCOFINS",
        "ID_CLASSIFICACAO_FISCAL", "UTILIZA_LOTE_VALIDADE", "APLICACAO_DIRETA", "UTILIZACAO", "NOTA_REMESSA",
        "SEQUENCIAL_NOTA_SAIDA", "CODIGO_MATERIAL_FORNECEDOR", "PERCENTUAL_DESCONTO",
        "CODIGO_TIPO_IMPOSTO", "CODIGO_TIPO_SERVICO", "BASE_CALCULO_ICMS", "VALOR_ICMS_NFE", "DESPESAS_ACESSORIAS",
        "DESCONTO_NOTA", "CODIGO_TIPO_TRIBUTACAO", "BASE_CALCULO_IPI", "VALOR_IPI_NFE", "BASE_CALCULO_PIS",
        "BASE_CALCULO_COFINS", "VALOR_PIS_NFE", "VALOR_COFINS_NFE", "BASE_CALCULO_ISS", "VALOR_ISS",
        "VALOR_ICMS_DESTACADO_NFE", "UNIDADE_ENTRADA", "CODIGO_UNIDADE_MEDIDA", "CODIGO_NCM",
        "FORMATO_ICMS_ST_RETIDO", "VALOR_ICMS_ST", "VALOR_ICMS_ST_RETIDO", "BASE_CALCULO_ICMS_ST",
        "BASE_CALCULO_ICMS_ST_RETIDO", "ALIQUOTA_ICMS_ST_RETIDO", "ALIQUOTA_RED_ICMS_ST_RETIDO", "ALIQUOTA_ISS",
        "LIBERADO_VALOR_ICMS_NFE", "LIBERADO_VALOR_IPI_NFE", "TRIBUTACAO_ALTERADA_MANUAL", "LIBERADO_VALOR_PIS_NFE",
        "LIBERADO_VALOR_COFINS_NFE", "LIBERADO_VALOR_ISS", "LIBERA_VALOR_DESONERACAO", "ALIQUOTA_DESONERACAO",
        "VALOR_DESONERACAO", "MOTIVO_DESONERACAO_ICMS", "COD_AJUSTE_ICMS_DESONERADO", "BASE_DIFERENCIAL_ALIQUOTA",
        "LIBERA_BASE_DIF_ALIQUOTA", "VALOR_DIFERENCIAL_ALIQUOTA", "FORMA_CALCULO_DIFAL", "DIFAL_BASE_ICMS_DESTINO",
        "DIFAL_ALIQUOTA_ICMS_DESTINO", "DIFAL_PERCENTUAL_PARTILHA", "DIFAL_ALIQUOTA_REDUCAO_DESTINO",
        "DIFAL_ALIQUOTA_INTERESTADUAL", "DIFAL_VALOR_ICMS_INICIO", "DIFAL_VALOR_ICMS_DESTINO",
        "DIFAL_PERCENTUAL_POBREZA", "DIFAL_VALOR_COMBATE_POBREZA", "IVA_INCISO", "IVA_CAIXA", "IMPRIME_OBS_LIVROS",
        "IMPRIME_OBS_CST_ICMS_NOTA", "IMPRIME_OBS_ALIQUOTA_ICMS", "IMPRIME_OBS_ALIQUOTA_REDUCAO",
        "IMPRIME_OBS_BASE_CALCULO_ICMS", "IMPRIME_OBS_VALOR_ICMS", "VALOR_UNITARIO_PAUTA", "MODALIDADE_ICMS",
        "MODALIDADE_ICMS_ST", "TOTAL_PRODUTOS_NOTA", "DESCONTOS_NOTA", "DESPESAS_ACESSORIAS_NOTA", "FRETE_NOTA",
        "CODIGO_EMPRESA", "TIPO_DI", "NUMERO_DI", "NUMERO_ACDRAW", "DATA_REGISTRO_DI", "UF_DESEMBARACO",
        "LOCAL_DESEMBARACO", "DATA_DESEMBARACO", "CODIGO_FORNECEDOR_EXPORTADOR", "ID_ENTIDADE_EXPORTADOR",
        "BASE_CALCULO_IMPORTACAO", "DESPESAS_ADUANEIRAS", "VALOR_IMPOSTO_IMPORTACAO", "IOF",
        "IMPORT_TIPO_INTERMEDIADOR", "IMPORT_ID_ENTIDADE_INTER", "TPVIA_TRANSPORTE_INTERMEDIARIO",
        "IMPORT_VALOR_ADICIONAL_RENOV", "DETALHES", "PREV_POSSUI_CONTRIBUICAO", "PREV_BASE_CALCULO", "PREV_ALIQUOTA",
        "PREV_RETENCAO_SUBCONTRATADO", "PREV_BASE_15_ANOS", "PREV_BASE_20_ANOS", "PREV_BASE_25_ANOS",
        "PREV_ALIQUOTA_15_ANOS", "PREV_ALIQUOTA_20_ANOS", "PREV_ALIQUOTA_25_ANOS", "PREV_RETENCAO_PRINCIPAL",
        "PREV_RETENCAO_ADICIONAL", "LIBERA_RETENCAO_PRINCIPAL", "LIBERA_RETENCAO_ADICIONAL", "CODIGO_BEM_INICIAL",
        "CODIGO_BEM", "ID_BEM", "DESCRICAO_BEM", "COMPLEMENTO_BEM", "ID_CATEGORIA_BEM", "CODIGO_MARCA_BEM", "ID_MARCA_BEM",
        "CODIGO_MODELO_BEM", "ID_MODELO_BEM", "VALOR_BASE_DEPRECIACAO_BEM", "TAXA_DEPRECIACAO_BEM", "VIDA_UTIL_BEM",
        "VALOR_DEPRECIACAO_ACUMULADA", "CODIGO_AGREGADO", "ID_AGREGADO", "NUMERO_SERIE_BEM", "CODIGO_OBJETO_CUSTO_BEM",
        "ID_LOCAL_BEM", "RESPONSAVEL_BEM", "OBSERVACAO_LOCAL_BEM", "GERAR_CIAP_BEM", "VALOR_BASE_CIAP_BEM",
        "NUMERO_PARCELA_CIAP_BEM", "VALOR_ORIGINAL_CIAP_BEM", "CALCULAR_DEPRECIACAO", "OPERACAO_ST_DIEF",
        "POSSUI_EXCECAO_BASE_PIS_COFINS", "DEDUZ_ICMS_BASE_PIS", "DEDUZ_ICMS_BASE_COFINS", "DEDUZ_FECP_BASE_PIS",
        "DEDUZ_FECP_BASE_COFINS",
        "DESC_UNIDADE_ENTRADA", "NCM", "POSSUI_COMPOSICAO", "DESTACA_IPI_BASE_CALCULO_ICMS",
    };
    // On a change these store 0 for null; the ICMS and IPI rates are also the NF-e's.
    static const char* const kZeroNaAlteracao[] = {
        "VALOR_TOTAL", "ICMS", "IPI", "QUANTIDADE", "QUANTIDADE_CONFERIDA", "VALOR_UNITARIO", "PERCENTUAL_DESCONTO",
        "PERCENTUAL_ACRESCIMO", "VALOR_DESCONTO", "VALOR_ACRESCIMO", "REDUCAO_ICMS", "CREDITA_ICMS", "CREDITA_IPI",
        "QUANTIDADE_CONVERSAO", "VALOR_MERCADORIA", "VALOR_IPI", "QUANTIDADE_UND",
    };
    std::string sets = "  ALIQUOTA_ICMS_NFE = :ICMS, ALIQUOTA_IPI_NFE = :IPI",
                nomes = "SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, QUANTIDADE",
                valores = ":SEQUENCIAL_ITEM_ENTRADA, :SEQUENCIAL_NOTA_ENTRADA, :QUANTIDADE";
    for (const char* c : kZeroNaAlteracao) sets += std::string(", ") + c + " = NVL(:" + c + ", 0)";
    for (const char* c : kColunas) {
        if (std::find_if(std::begin(kZeroNaAlteracao), std::end(kZeroNaAlteracao),
                         [c](const char* z) { return std::string_view(z) == c; }) == std::end(kZeroNaAlteracao))
            sets += std::string(", ") + c + " = :" + c;
        nomes += std::string(", ") + c;
        valores += std::string(", :") + c;
    }
    Upd_Item_Entrada->modifySql = {"/*PRG #1757*/ UPDATE KALDO_MAT.ITEM_ENTRADA SET", sets,
                                   " WHERE SEQUENCIAL_ITEM_ENTRADA = :OLD_SEQUENCIAL_ITEM_ENTRADA"};
    Upd_Item_Entrada->insertSql = {"/*PRG #1757*/ INSERT INTO KALDO_MAT.ITEM_ENTRADA (" + nomes + ")",
                                   " VALUES (" + valores + ")"};
    Upd_Item_Entrada->deleteSql = {
        "/*PRG #1757*/ DELETE FROM KALDO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_ITEM_ENTRADA = :OLD_SEQUENCIAL_ITEM_ENTRADA"};

    DBEdit1->onExit = [this] { DBEdit1Exit(); };
    DBEdit11->onExit = [this] { DBEdit11Exit(); };
    edtNotaRemessa->onExit = [this] { edtNotaRemessaExit(); };
    b_almoxarifado->onClick = [this] { b_almoxarifadoClick(); };
    b_fornecedor->onClick = [this] { b_fornecedorClick(); };
    Edit1->onExit = [this] { Edit1Exit(); };
    btnVisualizaRegrasImpostos->onClick = [this] { btnVisualizaRegrasImpostosClick(); };
    btnNotaRemessa->onClick = [this] { btnNotaRemessaClick(); };
    edtNotaRemessa->onKeyDown = [this](int& key, ui::ShiftState) {
        if (key == 114) btnNotaRemessa->click();
    };
    DBEdit3->onExit = [this] { DBEdit3Exit(); };
    DBEdit12->onExit = [this] { DBEdit12Exit(); };
    DBEdit13->onExit = [this] { DBEdit13Exit(); };
    // a new unit converts the quantity again, on every key as well
    DBLookupComboBox1->onCloseUp = [this] { DBEdit13Exit(DBLookupComboBox1); };
    DBLookupComboBox1->onExit = [this] { DBEdit13Exit(DBLookupComboBox1); };
    DBLookupComboBox1->onKeyUp = [this](int&, ui::ShiftState) { DBEdit13Exit(DBLookupComboBox1); };
    DBEdit14->onExit = [this] { DBEdit14Exit(); };
    DBEdit15->onExit = [this] { DBEdit15Exit(); };
    DBEdit17->onExit = [this] { DBEdit17Exit(); };
    DBEdit46->onExit = [this] { DBEdit46Exit(); };
    DBEdit3->onEnter = [this] {
        verificaBoletimNotaEntrada();
        valor_unitario_Old = num("VALOR_UNITARIO_ITEM");
    };
    DBEdit12->onEnter = [this] { desconto_Old = num("PERCENTUAL_DESCONTO_ITEM"); };
    DBEdit13->onEnter = [this] {
        verificaBoletimNotaEntrada();
        quantidade_Old = DBEdit13->text().empty() ? 0 : num("QUANTIDADE_CONVERSAO");
        quantidade_new = quantidade_Old;
        qtd_estoque_old = num("QUANTIDADE_UND");
    };
    DBEdit14->onEnter = [this] {
        verificaBoletimNotaEntrada();
        valor_total_Old = num("VALOR_MERCADORIA");
    };
    cbNaoConsideraDesconto->onClick = [this] { cbNaoConsideraDescontoClick(); };
    DBEdit15->onEnter = [this] { valor_ipi_Old = num("VALOR_IPI"); };
    DBEdit17->onEnter = [this] { valorDescontoOld = num("VALOR_DESCONTO_ITEM"); };
    DBEdit19->onEnter = [this] { qtde_caixas_Old = num("QUANTIDADE_CAIXA"); };
    DBEdit19->onExit = [this] {
        if (podeSair(DBEdit19)) qtde_caixas_New = num("QUANTIDADE_CAIXA");
    };
    DBEdit46->onEnter = [this] { valor_frete_Old = num("VALOR_FRETE"); };
    DBEdit18->onEnter = [this] { Cfop_Old = num("CODIGO_NATUREZA_OPERACAO"); };
    DBEdit20->onEnter = [this] { sit_trib_Old = f("CODIGO_SITUACAO_TRIBUTARIA").asString(); };
    DBEdit38->onEnter = [this] { sitTribIPIOld = f("SITUACAO_TRIBUTARIA_IPI").asString(); };
    DBEdit51->onEnter = [this] { sit_trib_pis_cofins_old = f("SITUACAO_TRIBUTARIA_PIS").asString(); };
    DBEdit18->onExit = [this] { DBEdit18Exit(); };
    DBEdit20->onExit = [this] { DBEdit20Exit(); };
    DBEdit38->onExit = [this] { DBEdit38Exit(); };
    DBEdit51->onExit = [this] { DBEdit51Exit(); };
    DBEdit20->onKeyPress = [](char32_t& k) {
        if (!(k >= U'0' && k <= U'9') && k != 8) k = 0;
    };
    auto f3 = [](ui::Button* b) {
        return [b](int& key, ui::ShiftState) {
            if (key == 114 && b->enabled()) b->click();
        };
    };
    DBEdit1->onKeyDown = f3(b_fornecedor);
    DBEdit11->onKeyDown = f3(b_almoxarifado);
    LigaTributos();
    B_Grava->onClick = [this] { B_GravaClick(); };
    B_Novo->onClick = [this] { B_NovoClick(); };
    B_Sair->onClick = [this] { B_SairClick(); };
    onShow = [this] { FormShow(); };
    onClose = [this](ui::CloseAction& a) { FormClose(a); };
    onMove = [this] { WMMove(); };
}

// ---- Small routines ---------------------------------------------------------------------

data::Field& TF_Nota_Entrada_Detalhe_Item_Novo::f(const char* nome) const { return item().fieldByName(nome); }

void TF_Nota_Entrada_Detalhe_Item_Novo::poe(const char* nome, double valor) {
    // an unchanged value (null read as 0) leaves the record as it was
    if (num(nome) != valor || (f(nome).isNull() && valor != 0)) f(nome).setFloat(valor);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::zera(const char* nome) {
    if (f(nome).isNull() || num(nome) != 0) f(nome).setFloat(0);
}

double TF_Nota_Entrada_Detalhe_Item_Novo::num(const char* nome) const {
    data::Field* c = item().findField(nome);
    return c && !c->isNull() ? c->asFloat() : 0;
}

bool TF_Nota_Entrada_Detalhe_Item_Novo::editando() const {
    return MainTable && (item().state() == data::DatasetState::Edit || inserindo());
}

bool TF_Nota_Entrada_Detalhe_Item_Novo::inserindo() const {
    return MainTable && item().state() == data::DatasetState::Insert;
}

std::string TF_Nota_Entrada_Detalhe_Item_Novo::situacao() const {
    data::Field* s = nota_.findField("SITUACAO");
    return s ? s->asString() : std::string();
}

int TF_Nota_Entrada_Detalhe_Item_Novo::categoria(const char* coluna) {
    if (!Q_Categoria->active()) {
        Q_Categoria->paramByName("CODIGO_CATEGORIA").setValue(nota_.fieldByName("SEQUENCIAL_CATEGORIA_ENTRADA").value());
        Q_Categoria->open();
    }
    if (Q_Categoria->isEmpty()) return 0;
    data::Field& c = Q_Categoria->fieldByName(coluna);
    return c.isNull() ? 0 : int(comoNumero(c.value()));
}

int TF_Nota_Entrada_Detalhe_Item_Novo::Estoque() {
    auto* detalhe = dynamic_cast<TF_Nota_Entrada_Detalhe_Novo*>(owner());
    return detalhe ? detalhe->Estoque : categoria("ESTOQUE");
}

int TF_Nota_Entrada_Detalhe_Item_Novo::RealizaApontamentoRetornoNotaRemessa() {
    auto* detalhe = dynamic_cast<TF_Nota_Entrada_Detalhe_Novo*>(owner());
    return detalhe ? detalhe->vRealizaApontamentoRetornoNotaRemessa : categoria("REALIZAR_APONTAMENTO_RET_REM");
}

int TF_Nota_Entrada_Detalhe_Item_Novo::SolicitaBoletimOcorrencia() {
    auto* detalhe = dynamic_cast<TF_Nota_Entrada_Detalhe_Novo*>(owner());
    return detalhe ? detalhe->solicita_boletim_ocorrencia : categoria("SOLICITAR_BOLETIM_OCORRENCIA");
}

int TF_Nota_Entrada_Detalhe_Item_Novo::paisEmpresa() const {
    if (!config_ || !config_->active()) return 0;
    data::Field* p = config_->findField("CODIGO_PAIS_EMPRESA");
    return p && !p->isNull() ? int(p->asFloat()) : 0;
}

double TF_Nota_Entrada_Detalhe_Item_Novo::Redonda(int casas, double valor) {
    data::Query q;
    q.sql = {"select /*PRG #1757*/ round(:valor,:casas_decimais) valor from dual"};
    q.paramByName("valor").setValue(valor);
    q.paramByName("casas_decimais").setValue(casas);
    q.open();
    return comoNumero(q.fieldByName("VALOR").value());
}

double TF_Nota_Entrada_Detalhe_Item_Novo::RedondaValores(int casas, double valor) {
    return purchases::RedondaValores(casas, valor);
}

// ---- Opening, showing, saving, closing ----------------------------------------------------

void TF_Nota_Entrada_Detalhe_Item_Novo::Abre(data::Query& itens, bool novo) {
    if (!itens.updateObject()) {
        itens.setUpdateObject(Upd_Item_Entrada);
        itens.setCachedUpdates(true);
    }
    DS_Item->setDataSet(&itens);
    DBText3->setDataSource(DS_Item);
    DBText3->setDataField("NOME_ALMOXARIFADO");
    Q_Categoria->close();
    if (novo)
        NovoRegistro(itens);
    else
        AlteraRegistro(itens);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::FormShow() {
    Q_FormatoICMSSTRetido->close();
    Q_FormatoICMSSTRetido->open();
    vCalculaQtdeEstoque = true;
    Q_Categoria->close();
    data::Dataset& it = item();
    std::string sit = situacao();
    bool travada = sit == "C" || sit == "F" || sit == "O" || sit == "R";
    if (inserindo() && f("SEQUENCIAL_ITEM_ENTRADA").isNull()) {
        data::Query seq;
        seq.sql = {"SELECT /*PRG #1757*/ KALDO_MAT.SQ_ITEM_ENTRADA.NEXTVAL SEQ FROM DUAL"};
        seq.open();
        f("SEQUENCIAL_ITEM_ENTRADA").setValue(seq.fieldByName("SEQ").value());
        f("SEQUENCIAL_NOTA_ENTRADA").setValue(nota_.fieldByName("SEQUENCIAL_NOTA_ENTRADA").value());
    }

    executaVerificaSituacao = false;
    V_CodigoTipoTributacao = V_Diferimento = V_CodigoTipoReducao = 0;
    V_CodigoSituacaoTributaria.clear();
    // Auxiliary stock quantity: derived from the purchase quantity only while the invoice's
    // occurrence reports have order items shipped by the reader.
    auto* detalhe = dynamic_cast<TF_Nota_Entrada_Detalhe_Novo*>(owner());
    if (detalhe && detalhe->vInformarQtdeAuxMovEstoque == 1) {
        data::Query* pedido = detalhe->Q_ItemPedidoBO;
        pedido->close();
        pedido->paramByName("SEQUENCIAL_NOTA_ENTRADA").setValue(nota_.fieldByName("SEQUENCIAL_NOTA_ENTRADA").value());
        pedido->open();
        if (pedido->isEmpty()) vCalculaQtdeEstoque = false;
    }
    const bool qtdeEstoqueDerivada = vCalculaQtdeEstoque;
    V_Categoria_CreditaICMS = V_Categoria_CreditaIPI = 0;
    BuscaCreditosCategoria(V_Categoria_CreditaICMS, V_Categoria_CreditaIPI);
    if (editando() && f("ALIQUOTA_ESTADO_ORIGEM").isNull() && num("ALIQUOTAESTADOORIGEM") > 0)
        f("ALIQUOTA_ESTADO_ORIGEM").setFloat(num("ALIQUOTAESTADOORIGEM"));
    valor_total_Old = valor_total_New = num("VALOR_MERCADORIA");
    valor_frete_Old = valor_frete_New = num("VALOR_FRETE");
    quantidade_Old = quantidade_new = num("QUANTIDADE_CONVERSAO");
    qtd_compra_old = num("QUANTIDADE_CONVERSAO");
    qtd_estoque_old = num("QUANTIDADE_UND");
    valor_unitario_Old = valor_unitario_new = num("VALOR_UNITARIO_ITEM");
    valor_ipi_Old = valor_ipi_New = num("VALOR_IPI");
    desconto_Old = desconto_New = num("PERCENTUAL_DESCONTO_ITEM");
    valorDescontoOld = valorDescontoNew = num("VALOR_DESCONTO_ITEM");
    qtde_caixas_Old = qtde_caixas_New = num("QUANTIDADE_CAIXA");
    sit_trib_Old = sit_trib_New = f("CODIGO_SITUACAO_TRIBUTARIA").asString();
    sitTribIPIOld = sitTribIPINew = f("SITUACAO_TRIBUTARIA_IPI").asString();
    sit_trib_pis_cofins_old = sit_trib_pis_cofins_new = f("SITUACAO_TRIBUTARIA_PIS").asString();
    valorBaseCiapOld = valorBaseCiapNew = num("VALOR_BASE_CIAP_BEM");
    Custo_medio_unit_old = Custo_medio_unit_new = num("VALOR_UNITARIO");
    for (auto [velho, campo] : std::initializer_list<std::pair<double*, const char*>>{
             {&base_Old, "BASE_CALCULO_ICMS"}, {&aliq_Old, "ICMS"}, {&aliq_red_Old, "REDUCAO_ICMS"},
             {&aliq_Desoneracao_Old, "ALIQUOTA_DESONERACAO"}, {&aliq_estado_origem_old, "ALIQUOTA_ESTADO_ORIGEM"},
             {&aliq_icms_interno_old, "ALIQUOTA_ICMS_INTERNO"}})
        *velho = num(campo);
    base_New = base_Old, aliq_New = aliq_Old, aliq_red_New = aliq_red_Old;
    aliq_Desoneracao_New = aliq_Desoneracao_Old, aliq_estado_origem_new = aliq_estado_origem_old;
    aliq_icms_interno_new = aliq_icms_interno_old;
    V_CodigoTipoTributacao = sit_trib_Old.empty() ? -1 : int(num("CODIGO_TIPO_TRIBUTACAO"));
    executaVerificaSituacao = true;
    HabilitaIcmsDestacadoNfe(V_CodigoTipoTributacao);
    // price-list bases only where the category asks for occurrence reports
    for (ui::Control* c : std::initializer_list<ui::Control*>{ckbBaseICMSPauta, ckbBaseICMSSTPauta})
        c->setVisible(categoria("SOLICITAR_BOLETIM_OCORRENCIA") == 1);
    if (it.state() == data::DatasetState::Edit) {
        verifica_situacao(sit_trib_Old, sitTribIPIOld, sit_trib_pis_cofins_old, {});
        dbCheckImprimeObsLivrosClick();
    }
    sit_trib_iva_old = sit_trib_Old;
    Cfop_Old = CFOP_new = num("CODIGO_NATUREZA_OPERACAO");
    codBemOld = codBemNew = f("CODIGO_BEM_INICIAL").asString();
    V_CteDifal = VerificaDifalCTe();
    HabilitaAbaDifal();

    // Edit states by import and situation: an imported invoice keeps its codes and values,
    // apart from the box quantity and the IPI value.
    if (cabecalho("IMPORTADA") == 1 && !travada) {
        U_KALDO::HabilitaControles(*pnlCodigo, false);
        U_KALDO::HabilitaControles(*pnlValores, false);
        for (ui::Control* e : std::initializer_list<ui::Control*>{DBLookupComboBox1, DBEdit19, DBEdit15}) {
            e->setEnabled(true);
            e->setReadOnly(false);
        }
    } else if (!travada) {
        for (ui::Control* c : std::initializer_list<ui::Control*>{Panel1, PageControl1, pnlCodigo, pnlValores})
            U_KALDO::HabilitaControles(*c, true);
        DBLCBFormatoICMSST->setReadOnly(false);
        MenuItem1->enabled = MenuItem2->enabled = true;
    }

    // Country of the company: Paraguay keeps only its VAT tab.
    bool paraguai = paisEmpresa() == 5860;
    for (ui::Control* c : std::initializer_list<ui::Control*>{cbIcms, cbIpi, cbPis, cbCofins, CBICMSST, cbxDifAliquota})
        c->setVisible(!paraguai);
    Label10->setTop(paraguai ? 17 : 68);
    DBEdit10->setTop(paraguai ? 13 : 64);
    GroupBox2->setHeight(paraguai ? 45 : 89);
    for (ui::TabSheet* t : {TabICMS, TabICMSST, TabIPI, TabPISCOFINS, TabISS}) t->setTabVisible(!paraguai);
    TabIVA->setTabVisible(paraguai);
    PageControl4->setActivePage(paraguai ? TabIVA : TabICMS);

    // The distribution's account column by the chart of accounts.
    Value unificado = U_KALDO::ConfigValue("PLANO_CONTAS_UNIFICADO");
    plano_contas_unificado = unificado.isNull() ? 0 : int(comoNumero(unificado));
    Panel5->setVisible(plano_contas_unificado == 1);
    if (ui::GridColumn* c = cxGridDistribuicao->view()->columnByFieldName("CODIGO_EMPENHO"))
        c->setCaption(plano_contas_unificado == 1 ? "Conta Contábil" : "Empenho");

    // Material and warehouse.
    // a stored item's box keeps the state it was left in
    if (it.state() != data::DatasetState::Edit) cbTipoAplicacao->setEnabled(true);
    DBEdit1->setEnabled(true);
    if (SolicitaBoletimOcorrencia() == 0) {
        estado(DBEdit11, inserindo());
        b_almoxarifado->setEnabled(inserindo());
    }

    // A category without stock takes no quantities or values, unless the invoice has delivered
    // purchase orders or occurrence reports.
    auto vazia = [](data::Query* q) { return !q || !q->active() || q->isEmpty(); };
    bool semEstoque = Estoque() == 0 &&
                      (!detalhe || (vazia(detalhe->tela().Q_Ordem_Compra_Entregue) && vazia(detalhe->tela().Q_BO)));
    for (ui::Control* c : std::initializer_list<ui::Control*>{DBEdit19, DBEdit13, DBEdit3, DBEdit12, DBEdit17})
        estado(c, !semEstoque);
    if (semEstoque && editando())
        for (const char* c : {"QUANTIDADE_CAIXA", "QUANTIDADE_CONVERSAO", "QUANTIDADE_UND", "VALOR_UNITARIO_ITEM",
                              "PERCENTUAL_DESCONTO_ITEM", "VALOR_DESCONTO_ITEM"})
            f(c).setFloat(0);

    // the box quantity as the category has it, before the focus looks at it
    bool caixas = categoria("UTILIZA_QUANTIDADE_CAIXA") == 1;
    Label23->setVisible(caixas);
    DBEdit19->setVisible(caixas);
    AbreDistribuicao();
    PrimeiroFoco();
    if (inserindo()) {
        HabilitaObservacaoIcms(false);
        dbCheckImprimeObsLivros->setEnabled(false);
    }

    if (editando() && f("UTILIZACAO").asString().empty()) f("UTILIZACAO").setString("C");

    // Tabs.
    Novo = false;
    TabSheet2->setTabVisible(categoria("OBJETO_CUSTO_ITEM_NOTA_ENTRADA") != 0 || cbTipoAplicacao->checked());
    if (TabSheet2->tabVisible()) TabSheet2Show();
    // the details of a stored item are typed for a service only
    if (it.state() == data::DatasetState::Edit) {
        data::Query tipo;
        tipo.sql = {"SELECT /*PRG #1757*/ TIPO_MATERIAL FROM KALDO_MAT.MATERIAL WHERE CODIGO_MATERIAL = :material"};
        tipo.paramByName("material").setValue(f("CODIGO_MATERIAL").value());
        tipo.open();
        estado(DBMemo1, !tipo.isEmpty() && tipo.fieldByName("TIPO_MATERIAL").asString() == "S");
    }
    std::string transf = nota_.findField("TRANSFERENCIA") ? nota_.fieldByName("TRANSFERENCIA").asString() : "";
    TabLoteValidade->setTabVisible(f("UTILIZA_LOTE_VALIDADE").asString() == "S" && (transf.empty() || transf == "0") &&
                                   sit != "C" && sit != "R" && sit != "O");
    AbreLotes();
    ClickAdiciona = false;
    // A returned invoice's lots only take their expiry date.
    bool retorno = cabecalhoTexto("ORIGEM") == "R";
    Panel1->setEnabled(!retorno);
    TabSheet2->setEnabled(!retorno);
    b_AdicionaLote->setEnabled(!retorno);
    b_ExcluiLote->setEnabled(!retorno);
    b_ModificaLote->setEnabled(true);
    for (int i = 0; i < DBGrid2->view()->columnCount(); ++i) DBGrid2->view()->column(i)->readOnly = i <= 2;
    BloqueiaColunasLote(retorno);
    if (retorno)
        Upd_LoteValidade->modifySql = {"/*PRG #1757*/ UPDATE KALDO_MAT.LOTE_VALIDADE SET DATA_VALIDADE = :DATA_VALIDADE",
                                       " WHERE ID_LOTE_VALIDADE = :OLD_ID_LOTE_VALIDADE"};
    else
        Upd_LoteValidade->modifySql = {
            "/*PRG #1757*/ UPDATE KALDO_MAT.LOTE_VALIDADE SET SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO,",
            "       QUANTIDADE = :QUANTIDADE, DATA_VALIDADE = :DATA_VALIDADE, NUMERO_LOTE_FABRICA = :NUMERO_LOTE_FABRICA,",
            "       DOCUMENTO = :DOCUMENTO, REFERENCIA = :REFERENCIA, REFERENCIA2 = :REFERENCIA2",
            " WHERE ID_LOTE_VALIDADE = :OLD_ID_LOTE_VALIDADE"};
    controle_patrimonial = categoria("CONTROLE_PATRIMONIAL");
    TabPatrimonio->setTabVisible(controle_patrimonial == 1);
    vOperacaoControlePatrimonial.clear();
    if (controle_patrimonial == 1) {
        std::string op = Q_Categoria->fieldByName("OPERACAO_CONTROLE_PATRIMONIAL").asString();
        vOperacaoControlePatrimonial = op.substr(0, 1);
    }
    AjustaPatrimonio();
    TS_Importacao->setTabVisible(categoria("IMPORTACAO") == 1);
    Q_Localizacao_Bem->close();
    Q_Localizacao_Bem->paramByName("sequencial_item_entrada").setValue(f("SEQUENCIAL_ITEM_ENTRADA").value());
    Q_Localizacao_Bem->open();
    AbreAdicoes();
    AbreUnidades();
    Qtde_Old = Redonda(4, num("QUANTIDADE_CONVERSAO"));
    UNIDADE_MEDIDA_OLD = f("CODIGO_UNIDADE_MEDIDA").asString();
    LeProcessosRetencao();
    TotalizaRetencaoPrevidencia();
    pcPrevidencia->setActivePage(tbPrincipal);
    if (situacao() != "F") chkPossuiContribuicaoClick();
    chkLiberaRetencaoPrincipal->setEnabled(num("PREV_POSSUI_CONTRIBUICAO") == 1);
    chkLiberaRetencaoAdicional->setEnabled(num("PREV_POSSUI_CONTRIBUICAO") == 1);
    if (tsObjetoCusto->tabVisible()) pcLocalizacao->setActivePage(tsObjetoCusto);
    if (TabSheet2->tabVisible()) PageControl1->setActivePage(TabSheet2);

    // The CIAP instalment count as stored.
    if (editando() && !f("SEQUENCIAL_ITEM_ENTRADA").isNull()) {
        data::Query q;
        q.sql = {"select /*PRG #1757*/ numero_parcela_ciap_bem from kaldo_mat.item_entrada",
                 " where sequencial_item_entrada = :item_entrada"};
        q.paramByName("item_entrada").setValue(f("SEQUENCIAL_ITEM_ENTRADA").value());
        q.open();
        if (!q.isEmpty()) {
            Value parcelas = q.fieldByName("NUMERO_PARCELA_CIAP_BEM").value();
            if (!(parcelas.isNull() && f("NUMERO_PARCELA_CIAP_BEM").isNull()) &&
                comoNumero(parcelas) != num("NUMERO_PARCELA_CIAP_BEM"))
                f("NUMERO_PARCELA_CIAP_BEM").setValue(parcelas);
        }
    }

    // Tax group for Brazil and Paraguay only.
    data::Field* pais = nota_.findField("CODIGO_PAIS");
    int codigoPais = pais && !pais->isNull() ? int(pais->asFloat()) : 0;
    GroupBox1->setVisible(codigoPais == 55 || paraguai);

    // Locks of the invoice's situation.
    bool semGravar = sit == "F" || sit == "O";
    Panel1->setReadOnly(semGravar);
    PageControl1->setReadOnly(semGravar);
    // the format combo: editable on an open invoice, read-only on a closed one
    if (!travada && cabecalho("IMPORTADA") != 1) DBLCBFormatoICMSST->setReadOnly(false);
    if (semGravar) DBLCBFormatoICMSST->setReadOnly(true);
    for (ui::Control* c : std::initializer_list<ui::Control*>{B_Novo, B_Grava, lblPrevProcessoPrincipal,
                                                             lblPrevProcessoAdicional})
        c->setEnabled(!semGravar);
    Novo1->enabled = !semGravar;
    Grava1->enabled = !semGravar;
    if (semGravar) MenuItem1->enabled = MenuItem2->enabled = false;

    // the item's series and plates, once it exists
    if (!inserindo()) {
        Q_SeriePlaca->close();
        Q_SeriePlaca->paramByName("SEQUENCIAL_ITEM_ENTRADA").setValue(f("SEQUENCIAL_ITEM_ENTRADA").value());
        Q_SeriePlaca->open();
    }

    FirstTabField = DBEdit1->enabled() ? static_cast<ui::Control*>(DBEdit1)
                    : DBEdit11->enabled() ? static_cast<ui::Control*>(DBEdit11)
                                          : static_cast<ui::Control*>(DBEdit13);
    TF_DetailGrid2::FormShow();

    old_total_item = new_total_item = inserindo() ? 0 : num("VALOR_MERCADORIA");
    // The item's discounts only while the invoice has no discount of its own.
    if (detalhe) {
        ui::DbEdit* desconto = detalhe->tela().DBEdit8;
        bool livre = !desconto->enabled() || comoNumero(nota_.fieldByName("DESCONTOS").value()) == 0;
        for (ui::Control* c : std::initializer_list<ui::Control*>{DBEdit12, DBEdit17}) c->setEnabled(livre);
    }
    PosicionaPaineisNotaRemessa();
    VerificaAplicacaoDireta();
    AjustaForm();
    validaBaseCiap = true;
    // import intermediary: what the two radio groups show
    bool maritima = rgViaTransporteIntermediador->itemIndex() == 0;
    DBEValorAdicionalRenovacao->setVisible(maritima);
    lbValorAdicionalRenovacao->setVisible(maritima);
    bool terceiro = rgTipoIntermediador->itemIndex() == 1 || rgTipoIntermediador->itemIndex() == 2;
    for (ui::Control* c : std::initializer_list<ui::Control*>{lbIntermediador, DBIntermediador, b_Intermediador,
                                                              DBTxtIntermediador})
        c->setVisible(terceiro);
    btnDespesa->setEnabled(b_exc_obj_custo_empenho->enabled());
    AparenciaQtdeEstoque(qtdeEstoqueDerivada);
    // the release boxes replayed on the item as it opens
    for (ui::DbCheckBox* c : {chkLiberadaBaseICMS, chkLiberadoICMS, chkLiberadoIPI, chkLiberadoPIS, chkLiberadoCOFINS,
                              chkLiberadoISS})
        chkLiberadoICMSClick(c);
    CKLIBERABASEDIFClick();
    chkLiberadoICMSClick(chkLiberadaValorDesoneracao);
    if (DBEdit1->canFocus()) DBEdit1->setFocus();
    // and the exits of the three situation codes
    DBEdit20Exit();
    DBEdit38Exit();
    DBEdit51Exit();
    HabilitaAbaDifal();
    VerificaImpostoEntradaAutomatico();
    AtualizaIcmsDestacadoNfe();
    HabilitaCamposDesoneracao(Edt_AliquotaDesoneracao, Edt_ValorDesoneracao, chkLiberadaValorDesoneracao,
                              categoria("POSSUI_REGIME_ESPECIAL"));
    Edt_ValorDiferencialAliquota->setEnabled(false);
    Edt_ValorDiferencialAliquota->setColor(ui::clInactiveBorder);
    CalculaDiferencialAliquotaItem();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::PrimeiroFoco() {
    Value grade = U_KALDO::ConfigValue("COMPRA_GRADE");
    bool compraGrade = !grade.isNull() && comoNumero(grade) == 1;
    bool semDistribuicao = !Q_Objeto_Custo_Empenho->active() || Q_Objeto_Custo_Empenho->isEmpty();
    auto foca = [](ui::Control* c) {
        if (c->canFocus()) c->setFocus();
    };
    if (compraGrade && !inserindo()) {
        // a purchase grid keeps the material of an existing item
        estado(DBEdit1, false);
        b_fornecedor->setEnabled(false);
        foca(DBEdit11->enabled() ? static_cast<ui::Control*>(DBEdit11) : DBEdit13);
        return;
    }
    DBEdit1->setEnabled(semDistribuicao);
    DBEdit1->setColor(ui::clWindow);
    b_fornecedor->setEnabled(compraGrade || !f("CODIGO_MATERIAL").readOnly());
    if (inserindo()) {
        if (!compraGrade) DBEdit1->setEnabled(true);
        b_fornecedor->setEnabled(true);
        foca(DBEdit1);
        return;
    }
    if (compraGrade) return;
    bool estoque = Estoque() == 1;
    if (DBEdit19->visible())
        foca(estoque ? static_cast<ui::Control*>(DBEdit19) : DBLookupComboBox1);
    else if (cabecalhoTexto("ORIGEM") != "R")
        foca(estoque ? static_cast<ui::Control*>(DBEdit13) : DBLookupComboBox1);
    else if (TabLoteValidade->tabVisible())
        PageControl1->setActivePage(TabLoteValidade);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::AparenciaQtdeEstoque(bool derivada) {
    ui::DbEdit* q = DBTxtQdtEstoque;
    ui::Font fonte = q->font();
    if (derivada) {
        // read as a label beside the unit
        q->setBounds(q->left(), DBTxtDescUnidadeEntrada->top(), q->width(), DBTxtDescUnidadeEntrada->height());
        q->setReadOnly(true);
        q->setTabStop(false);
        q->setColor(ui::clBtnFace);
        q->setBorder(false);
        fonte.color = ui::clNavy;
        fonte.style = ui::fsBold;
        q->setFont(fonte);
        vCalculaQtdeEstoque = true;
        return;
    }
    // typed by the clerk, without boxes
    q->setBounds(q->left(), DBTxtDescUnidadeEntrada->top() - 4, q->width(), 21);
    q->setReadOnly(false);
    q->setTabStop(true);
    q->setColor(ui::clWindow);
    q->setBorder(true);
    fonte.color = ui::clWindowText;
    fonte.style = 0;
    q->setFont(fonte);
    Label23->setVisible(false);
    DBEdit19->setVisible(false);
    if (editando() && !f("QUANTIDADE_CAIXA").isNull()) f("QUANTIDADE_CAIXA").clear();
    qtde_caixas_Old = qtde_caixas_New = num("QUANTIDADE_CAIXA");
    vCalculaQtdeEstoque = false;
}

void TF_Nota_Entrada_Detalhe_Item_Novo::WMMove() {
    ui::Driver::ScreenSize tela = ui::driver().screenSize();
    purchases::Posicao p = purchases::MantemNaTela({left(), top()}, width(), height(), tela.width, tela.height, 0);
    if (p.left != left()) setLeft(p.left);
    if (p.top != top()) setTop(p.top);
}

std::string TF_Nota_Entrada_Detalhe_Item_Novo::RetornaSituacaoMaterial(const std::string& codigo) {
    data::Query q;
    q.sql = {"SELECT /*PRG #1757*/ SITUACAO FROM KALDO_MAT.MATERIAL WHERE CODIGO_MATERIAL = :CODIGO_MATERIAL"};
    q.paramByName("CODIGO_MATERIAL").setValue(Value(codigo));
    q.open();
    return q.isEmpty() ? std::string() : q.fieldByName("SITUACAO").asString();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::BloqueiaColunasLote(bool bloqueia) {
    if (!bloqueia) return;
    for (int i = 0; i < DBGrid2->view()->columnCount(); ++i) {
        ui::GridColumn* c = DBGrid2->view()->column(i);
        c->readOnly = c->fieldName != "DATA_VALIDADE";
    }
}

void TF_Nota_Entrada_Detalhe_Item_Novo::AjustaForm() {
    bool abas = TabSheet2->tabVisible() || TabLoteValidade->tabVisible() || TabPatrimonio->tabVisible() ||
                TS_Importacao->tabVisible();
    // The flowed layout needs 790 pixels for the whole tax group (a fixed 515 cut it); the
    // lower tabs add their 227 pixels on top.
    setHeight(abas ? kAlturaComAbas : kAltura);
    ui::Driver::ScreenSize tela = ui::driver().screenSize();
    purchases::Posicao p =
        purchases::MantemNaTela({left(), top()}, width(), height(), tela.width, tela.height, 30);
    setLeft(p.left);
    setTop(p.top);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::B_GravaClick() {
    Valor_Total();
    Valor_Unitario();
    if (auto* detalhe = dynamic_cast<TF_Nota_Entrada_Detalhe_Novo*>(owner())) {
        data::Query* total = detalhe->tela().Q_Total_Custo;
        total->close();
        total->paramByName("SEQUENCIAL_NOTA_ENTRADA").setValue(nota_.fieldByName("SEQUENCIAL_NOTA_ENTRADA").value());
        total->open();
    }
    if (chkPossuiContribuicao->checked() && (num("CODIGO_TIPO_IMPOSTO") == 0 || num("CODIGO_TIPO_SERVICO") == 0)) {
        ui::messageDlg("Atenção! Esta Nota exige que seja informado o Tipo Imposto e Tipo Serviço do item da Nota de "
                       "Entrada!",
                       ui::MsgType::Warning, {ui::Button_OK});
        throw rtl::Abort();
    }
    TF_DetailGrid2::B_GravaClick();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::B_NovoClick() {
    Novo = true;
    cbGerarCIAP->setTag(0);
    struct Fim {
        bool& n;
        ~Fim() { n = false; }
    } fim{Novo};
    TF_DetailGrid2::B_NovoClick();
    estado(DBEdit11, true);
    b_almoxarifado->setEnabled(true);
    if (MainTable) f("CODIGO_MATERIAL").setReadOnly(false);
    b_fornecedor->setEnabled(true);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::B_SairClick() {
    if (!B_Grava->enabled() && MainTable) {
        if (item().state() != data::DatasetState::Browse) item().cancel();
        item().cancelUpdates();
    }
    close();
}

bool TF_Nota_Entrada_Detalhe_Item_Novo::ValidaLotes() {
    std::string sit = situacao();
    std::string transf = nota_.findField("TRANSFERENCIA") ? nota_.fieldByName("TRANSFERENCIA").asString() : "";
    if (f("UTILIZA_LOTE_VALIDADE").asString() != "S" || !(transf.empty() || transf == "0") || sit == "C" || sit == "R")
        return true;
    Q_TotalLote->close();
    Q_TotalLote->paramByName("SEQUENCIAL_ITEM_ENTRADA").setValue(f("SEQUENCIAL_ITEM_ENTRADA").value());
    Q_TotalLote->open();
    if (std::fabs(comoNumero(Q_TotalLote->fieldByName("QUANTIDADE").value()) - num("QUANTIDADE_UND")) > 1e-9) {
        ui::messageDlg("Quantidade da Nota divergente da Quantidade do Lote!", ui::MsgType::Error, {ui::Button_OK});
        if (item().state() == data::DatasetState::Browse) item().edit();
        return false;
    }
    if (Q_LoteValidade->active() && (Q_LoteValidade->state() == data::DatasetState::Edit ||
                                     Q_LoteValidade->state() == data::DatasetState::Insert))
        Q_LoteValidade->post();
    data::Query apaga;
    apaga.sql = {"/*PRG #1757*/ DELETE FROM KALDO_MAT.LOTE_VALIDADE",
                 " WHERE SEQUENCIAL_ITEM_ENTRADA = :SEQUENCIAL_ITEM_ENTRADA AND QUANTIDADE = 0"};
    apaga.paramByName("SEQUENCIAL_ITEM_ENTRADA").setValue(f("SEQUENCIAL_ITEM_ENTRADA").value());
    U_KALDO::detail::semTransacao([&] { apaga.execSql(); });   // at once
    return true;
}

void TF_Nota_Entrada_Detalhe_Item_Novo::FormClose(ui::CloseAction& action) {
    if (!MainTable || SomenteLeitura()) return;
    struct Tag {
        ui::DbCheckBox* caixa;
        ~Tag() { caixa->setTag(0); }
    } tag{cbGerarCIAP};
    if (!validaSomaParcelaCIAPBem()) {
        action = ui::CloseAction::None;
        return;
    }
    if (controle_patrimonial == 1 && TabPatrimonio->tabVisible() && tsLocalizacao->tabVisible() &&
        tsObjetoCusto->tabVisible()) {
        // the footer's sum exists once the list has rows
        bool comLocais = Q_Localizacao_Bem->active() && !Q_Localizacao_Bem->isEmpty();
        if (comLocais) {
            data::Query soma;
            soma.sql = {"/*PRG #1757*/ SELECT SUM(QUANTIDADE) Q FROM KALDO_FIS.LOCALIZACAO_BEM",
                        " WHERE SEQUENCIAL_ITEM_ENTRADA = :sequencial_item_entrada"};
            soma.paramByName("sequencial_item_entrada").setValue(f("SEQUENCIAL_ITEM_ENTRADA").value());
            soma.open();
            qtde_objeto = comoNumero(soma.fieldByName("Q").value());
        }
        if (comLocais && !f("QUANTIDADE_CONVERSAO").isNull() && qtde_objeto != num("QUANTIDADE_CONVERSAO") &&
            ui::messageDlg("A soma das quantidades informada na aba Patrimônio->Localização->Objeto Custo deverá ser "
                           "igual a quantidade Compra do Item da Nota! Deseja continuar?",
                           ui::MsgType::Confirmation, ui::Buttons_YesNo) == ui::Result_No) {
            action = ui::CloseAction::None;
            return;
        }
        DistribuiBens();
    }
    if (!ValidaLotes()) {
        action = ui::CloseAction::None;
        return;
    }
    if (!item().updatesPending() && !editando()) return;
    ui::ModalResult r =
        ui::messageDlg("Dados alterados. Deseja gravar o registro?", ui::MsgType::Confirmation, ui::Buttons_YesNoCancel);
    if (r == ui::Result_Cancel) {
        action = ui::CloseAction::None;
    } else if (r == ui::Result_Yes) {
        try {
            Grava();
        } catch (const rtl::Abort&) {
            action = ui::CloseAction::None;
        }
    } else {
        if (item().updatesPending() || item().state() == data::DatasetState::Edit) {
            // an item in the database keeps its distribution complete even when the changes go
            if ((categoria("OBJETO_CUSTO_ITEM_NOTA_ENTRADA") == 1 || num("APLICACAO_DIRETA") == 1) &&
                verificaRateioItem && !verificaRateioItem(item())) {
                if (item().state() == data::DatasetState::Browse) item().edit();
                action = ui::CloseAction::None;
                return;
            }
        } else if (inserindo()) {
            // a new item that never reached the database leaves no material behind
            f("CODIGO_MATERIAL").clear();
        }
        Cancela();
    }
}

// ---- Material and warehouse -------------------------------------------------------------

void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit1Exit() {
    if (!editando() || DBEdit1->text().empty()) return;
    double material = num("CODIGO_MATERIAL");
    entidadeEmitente_ = 0;   // known only after the material's checks
    if (U_KALDO::RegistroAlterado(MainTable)) {
        data::Query existe;
        existe.sql = {"SELECT /*PRG #1757*/ 1 FROM KALDO_MAT.MATERIAL WHERE CODIGO_MATERIAL = :P_CODIGO_MATERIAL"};
        existe.paramByName("P_CODIGO_MATERIAL").setValue(material);
        existe.open();
        if (existe.isEmpty()) {
            ui::messageDlg("Código Informado não é um material cadastrado!", ui::MsgType::Error, {ui::Button_OK});
            if (DBEdit1->canFocus()) DBEdit1->setFocus();
            throw rtl::Abort();
        }
        if (RetornaSituacaoMaterial(f("CODIGO_MATERIAL").asString()) == "B")
            ui::messageDlg("Código informado pertence a um material Bloqueado, verifique!", ui::MsgType::Information,
                           {ui::Button_OK});
        data::Query q;
        // the product descriptions of the material in this invoice's occurrence reports (the
        // export one only for products loaded in a container of the report's order)
        const char* const produtoBoletim =
            "(SELECT MIN(P2.SEQUENCIAL_PRODUTO) FROM KALDO_VEN.PRODUTO P2"
            "   JOIN KALDO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM BI ON BI.SEQUENCIAL_PRODUTO = P2.SEQUENCIAL_PRODUTO"
            "   JOIN KALDO_VEN.BOLETIM_OCORRENCIA_DEV B ON B.ID_BOLETIM_OCORRENCIA_DEV = BI.ID_BOLETIM_OCORRENCIA"
            "  WHERE P2.CODIGO_MATERIAL = M.CODIGO_MATERIAL AND B.SEQUENCIAL_NOTA_ENTRADA = :V_SEQ_NOTA_ENTRADA";
        q.sql = {"SELECT /*PRG #1757*/ M.DESCRICAO, M.CODIGO_UNIDADE_MEDIDA, M.ID_CLASSIFICACAO_FISCAL,",
                 "       M.CODIGO_ALMOXARIFADO, M.UTILIZA_LOTE_VALIDADE, M.TIPO_MATERIAL, NVL(M.APLICACAO_DIRETA, 0) AD,",
                 "       M.DESTACA_IPI_BASE_CALCULO_ICMS, C.CODIGO_NCM, KALDO.SO_NUMERO(C.CODIGO_NCM) NCM,",
                 "       CASE WHEN EXISTS (SELECT 1 FROM KALDO_VEN.PRODUTO PC",
                 "                           JOIN KALDO_VEN.COMPOSICAO CO ON CO.SEQUENCIAL_PRODUTO = PC.SEQUENCIAL_PRODUTO",
                 "                          WHERE PC.CODIGO_MATERIAL = M.CODIGO_MATERIAL) THEN 1 ELSE 0 END POSSUI_COMPOSICAO,",
                 "       (SELECT P.DESCRICAO_EXPORTACAO FROM KALDO_VEN.PRODUTO P WHERE P.SEQUENCIAL_PRODUTO = ",
                 std::string(produtoBoletim) +
                     "    AND EXISTS (SELECT 1 FROM KALDO_VEN.CONTAINER_PRODUTO CP"
                     "                  JOIN KALDO_VEN.CONTAINER CT ON CT.ID_CONTAINER = CP.ID_CONTAINER"
                     "                 WHERE CP.SEQUENCIAL_PRODUTO = P2.SEQUENCIAL_PRODUTO"
                     "                   AND CT.SEQUENCIAL_PEDIDO = B.SEQUENCIAL_PEDIDO))) DESC_EXPORTACAO,",
                 "       (SELECT P.DESCRICAO_FATURAMENTO FROM KALDO_VEN.PRODUTO P WHERE P.SEQUENCIAL_PRODUTO = ",
                 std::string(produtoBoletim) + ")) DESCRICAO_FATURAMENTO",
                 "  FROM KALDO_MAT.MATERIAL M",
                 "  LEFT JOIN KALDO_FIS.CLASSIFICACAO_FISCAL C ON C.ID_CLASSIFICACAO_FISCAL = M.ID_CLASSIFICACAO_FISCAL",
                 " WHERE M.CODIGO_MATERIAL = :P_CODIGO_MATERIAL"};
        q.paramByName("P_CODIGO_MATERIAL").setValue(material);
        q.paramByName("V_SEQ_NOTA_ENTRADA").setValue(f("SEQUENCIAL_NOTA_ENTRADA").value());
        q.open();
        if (q.isEmpty()) throw rtl::Abort();   // removed meanwhile
        // an invoice answering an occurrence report names the item as the report's product
        auto* detalhe = dynamic_cast<TF_Nota_Entrada_Detalhe_Novo*>(owner());
        data::Query* bo = detalhe ? detalhe->tela().Q_BO : nullptr;
        bool comBoletim = bo && bo->active() && !bo->isEmpty() &&
                          comoNumero(bo->fieldByName("ID_BOLETIM_OCORRENCIA_DEV").value()) > 0;
        std::string exportacao = q.fieldByName("DESC_EXPORTACAO").asString();
        std::string faturamento = q.fieldByName("DESCRICAO_FATURAMENTO").asString();
        f("NOME_MATERIAL").setString(comBoletim && !exportacao.empty()    ? exportacao
                                     : comBoletim && !faturamento.empty() ? faturamento
                                                                          : q.fieldByName("DESCRICAO").asString());
        Value unidade = q.fieldByName("CODIGO_UNIDADE_MEDIDA").value();
        if (data::Field* u = item().findField("UNIDADE_ENTRADA")) u->setValue(unidade);
        if (data::Field* d = item().findField("DESC_UNIDADE_ENTRADA"))
            d->setValue(U_KALDO::RetornaCampo("KALDO_MAT.UNIDADE_MEDIDA", "DESCRICAO", "CODIGO_UNIDADE_MEDIDA", "",
                                              unidade));
        for (const char* c : {"DESTACA_IPI_BASE_CALCULO_ICMS", "CODIGO_NCM", "NCM", "POSSUI_COMPOSICAO",
                              "ID_CLASSIFICACAO_FISCAL"})
            if (data::Field* d = item().findField(c)) d->setValue(q.fieldByName(c).value());
        // a material with a composition counts its boxes in fractions
        if (data::Field* caixa = item().findField("QUANTIDADE_CAIXA"))
            caixa->setDisplayFormat(comoNumero(q.fieldByName("POSSUI_COMPOSICAO").value()) != 0 ? ",0.00" : ",0");
        entidadeEmitente_ = EntidadeEmitente();

        if (paisEmpresa() == 5860) IvaDoMaterial(material);
        UnidadeCompra();
        AbreUnidades();

        if (inserindo() && material != 0) AlmoxarifadoDoMaterial(material);
        if (inserindo()) DescontoCusto(material);

        // Lot tab and direct application.
        std::string transf = nota_.findField("TRANSFERENCIA") ? nota_.fieldByName("TRANSFERENCIA").asString() : "";
        if (transf.empty() || transf == "0") {
            std::string lote = q.fieldByName("UTILIZA_LOTE_VALIDADE").asString();
            TabLoteValidade->setTabVisible(lote == "S");
            f("UTILIZA_LOTE_VALIDADE").setString(lote);
            if (q.fieldByName("TIPO_MATERIAL").asString() == "S") f("APLICACAO_DIRETA").setInteger(1);
            cbTipoAplicacao->setEnabled(num("APLICACAO_DIRETA") != 1);
        }
    }
    VerificaImpostoEntradaAutomatico();
    // a missing rule has been reported and its fields cleared: the exit ends there
    if (vImpostoEntradaAutomatico && !AplicaRegras()) return;
    VerificaAplicacaoDireta();
    AjustaForm();
    if (inserindo() && TabSheet2->tabVisible()) {
        PageControl1->setActivePage(TabSheet2);
        Q_SeriePlaca->close();
    }
    CalculaDiferencialAliquotaItem();
    MarcaCreditoDifal();
}

int TF_Nota_Entrada_Detalhe_Item_Novo::EntidadeEmitente() {
    // the supplier's entity, or the customer's when the invoice has no supplier
    double forn = cabecalho("CODIGO_FORNECEDOR");
    data::Query q;
    q.sql = {"SELECT /*PRG #1757*/ E.ID_ENTIDADE FROM KALDO_VEN.ENTIDADE E",
             forn != 0 ? " JOIN KALDO_MAT.FORNECEDOR F ON F.ID_ENTIDADE = E.ID_ENTIDADE WHERE F.CODIGO_FORNECEDOR = :CODIGO"
                       : " JOIN KALDO_FIN.CLIENTE C ON C.ID_ENTIDADE = E.ID_ENTIDADE WHERE C.CODIGO_CLIENTE = :CODIGO"};
    q.paramByName("CODIGO").setValue(Value(forn != 0 ? forn : cabecalho("CODIGO_CLIENTE")));
    try {
        q.open();
        return q.isEmpty() ? 0 : int(comoNumero(q.fieldByName("ID_ENTIDADE").value()));
    } catch (const std::exception&) {
        return 0;
    }
}

void TF_Nota_Entrada_Detalhe_Item_Novo::IvaDoMaterial(double material) {
    data::Query q;
    q.sql = {"SELECT /*PRG #1757*/ IVA_CODIGO_CFOP, IVA_RUBRO, IVA_INCISO, IVA_CAIXA, IVA_ALIQUOTA",
             "  FROM KALDO_MAT.MATERIAL",
             " WHERE CODIGO_MATERIAL = :CODIGO_MATERIAL AND IVA_CODIGO_CFOP IS NOT NULL AND IVA_RUBRO IS NOT NULL",
             "   AND IVA_INCISO IS NOT NULL AND IVA_CAIXA IS NOT NULL AND IVA_ALIQUOTA IS NOT NULL"};
    q.paramByName("CODIGO_MATERIAL").setValue(material);
    q.open();
    if (q.isEmpty()) {
        ui::messageDlg("ATENÇÃO! \rO Produto informado " + comoTexto(Value(material)) + " - " +
                           f("NOME_MATERIAL").asString() + "\r" +
                           " não possui Parametros IVA cadastrado para o mesmo! Por favor, verifique!",
                       ui::MsgType::Error, {ui::Button_OK});
        if (DBEdit1->canFocus()) DBEdit1->setFocus();
        return;
    }
    f("CODIGO_NATUREZA_OPERACAO").setValue(q.fieldByName("IVA_CODIGO_CFOP").value());
    f("CODIGO_SITUACAO_TRIBUTARIA").setString(q.fieldByName("IVA_RUBRO").asString());
    f("IVA_INCISO").setString(q.fieldByName("IVA_INCISO").asString());
    f("IVA_CAIXA").setString(q.fieldByName("IVA_CAIXA").asString());
    f("ICMS").setValue(q.fieldByName("IVA_ALIQUOTA").value());
    DBEdit18Exit();
    DBEditRubroExit();
    for (ui::Control* c : std::initializer_list<ui::Control*>{DBEdit18, b_cfop, DBEditRubro, B_Rubro, DBEditInciso,
                                                             DBEditCasilla, DBEditBaseIVA, DBEditAliquotaIVA,
                                                             DBEditImpostoIVA})
        c->setEnabled(false);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::UnidadeCompra() {
    // the purchase unit only fills an empty unit; a failure leaves it as it is
    try {
        data::Query q;
        q.sql = {"SELECT /*PRG #1757*/ KALDO_MAT.F_UNIDADE_COMPRA(:SEQUENCIAL_NOTA_ENTRADA, :CODIGO_MATERIAL) UNIDADE",
                 "  FROM DUAL"};
        q.paramByName("SEQUENCIAL_NOTA_ENTRADA").setValue(nota_.fieldByName("SEQUENCIAL_NOTA_ENTRADA").value());
        q.paramByName("CODIGO_MATERIAL").setValue(f("CODIGO_MATERIAL").value());
        q.open();
        if (f("CODIGO_UNIDADE_MEDIDA").isNull()) f("CODIGO_UNIDADE_MEDIDA").setValue(q.fieldByName("UNIDADE").value());
    } catch (const std::exception&) {
    }
}

void TF_Nota_Entrada_Detalhe_Item_Novo::AlmoxarifadoDoMaterial(double material) {
    Value empresa = nota_.fieldByName("CODIGO_EMPRESA").value();
    data::Query q;
    q.sql = {"SELECT /*PRG #1757*/ NVL(M.CODIGO_ALMOXARIFADO, -1) ALMOX FROM KALDO_MAT.MATERIAL M",
             "  JOIN KALDO_MAT.V_ALMOXARIFADO A ON A.ID_ALMOXARIFADO = M.CODIGO_ALMOXARIFADO",
             " WHERE M.CODIGO_MATERIAL = :CODIGO_MATERIAL AND A.CODIGO_EMPRESA = :EMPRESA"};
    q.paramByName("CODIGO_MATERIAL").setValue(material);
    q.paramByName("EMPRESA").setValue(empresa);
    q.open();
    Value almox;
    if (!q.isEmpty()) {
        if (comoNumero(q.fieldByName("ALMOX").value()) == -1) return;
        almox = q.fieldByName("ALMOX").value();
    } else {
        // the first active stock of the company (or of no company), else the material's own
        data::Query e;
        e.sql = {"SELECT /*PRG #1757*/ NVL((SELECT MIN(E.CODIGO_ALMOXARIFADO) FROM KALDO_MAT.ESTOQUE E",
                 "                          LEFT JOIN KALDO_MAT.V_ALMOXARIFADO A ON A.ID_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO",
                 "                         WHERE E.CODIGO_MATERIAL = M.CODIGO_MATERIAL AND E.ATIVO = 1",
                 "                           AND (A.CODIGO_EMPRESA = :EMPRESA OR A.CODIGO_EMPRESA IS NULL)),",
                 "           M.CODIGO_ALMOXARIFADO) ALMOX",
                 "  FROM KALDO_MAT.MATERIAL M WHERE M.CODIGO_MATERIAL = :CODIGO_MATERIAL"};
        e.paramByName("EMPRESA").setValue(empresa);
        e.paramByName("CODIGO_MATERIAL").setValue(material);
        e.open();
        if (!e.isEmpty()) almox = e.fieldByName("ALMOX").value();
        if (almox.isNull()) {
            ui::messageDlg("Este material não possui almoxarifado !", ui::MsgType::Error, {ui::Button_OK});
            if (DBEdit1->canFocus()) DBEdit1->setFocus();
            throw rtl::Abort();
        }
    }
    f("CODIGO_ALMOXARIFADO").setValue(almox);
    DBEdit11Exit();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::DescontoCusto(double material) {
    data::Query q;
    q.sql = {"SELECT /*PRG #1757*/ NVL(P.SUBSTITUICAO_PIS_COFINS, 0) SUBSTITUICAO_PIS_COFINS,",
             "       PM.DESCONTO_AUTOMATICO_CUSTO, PM.PERCENTUAL_DESCONTO_CUSTO",
             "  FROM KALDO_VEN.PRODUTO P",
             "  JOIN KALDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = P.CODIGO_MATERIAL",
             "   AND M.CODIGO_UNIDADE_MEDIDA = P.CODIGO_UNIDADE_MEDIDA",
             "  JOIN KALDO_MAT.PARAMETRO_MATERIAIS PM ON PM.CODIGO_EMPRESA = :EMPRESA",
             " WHERE M.CODIGO_MATERIAL = :CODIGO_MATERIAL",
             " ORDER BY P.SEQUENCIAL_PRODUTO"};
    q.paramByName("EMPRESA").setValue(nota_.fieldByName("CODIGO_EMPRESA").value());
    q.paramByName("CODIGO_MATERIAL").setValue(material);
    q.open();
    if (q.isEmpty() || comoNumero(q.fieldByName("DESCONTO_AUTOMATICO_CUSTO").value()) != 1) return;
    // a product under PIS/COFINS substitution takes no cost discount
    f("PERCENTUAL_DESCONTO")
        .setFloat(comoNumero(q.fieldByName("SUBSTITUICAO_PIS_COFINS").value()) != 0
                      ? 0
                      : comoNumero(q.fieldByName("PERCENTUAL_DESCONTO_CUSTO").value()));
}

std::string TF_Nota_Entrada_Detalhe_Item_Novo::ValidaAlmoxarifado(double almoxarifado, double empresa,
                                                                   double material) {
    data::Query q;
    q.sql = {"SELECT /*PRG #1757*/ A.DESCRICAO NOME, NVL(E.ATIVO, 0) ATIVO",
             "  FROM KALDO_MAT.V_ALMOXARIFADO A",
             "  JOIN KALDO_MAT.ESTOQUE E ON E.CODIGO_ALMOXARIFADO = A.ID_ALMOXARIFADO",
             " WHERE A.ID_ALMOXARIFADO = :ALMOXARIFADO AND A.CODIGO_EMPRESA = :EMPRESA",
             "   AND E.CODIGO_MATERIAL = :MATERIAL"};
    q.paramByName("ALMOXARIFADO").setValue(almoxarifado);
    q.paramByName("EMPRESA").setValue(empresa);
    q.paramByName("MATERIAL").setValue(material);
    q.open();
    auto n = [](double v) { return std::to_string((long long)v); };
    if (q.isEmpty()) {
        ui::messageDlg("ATENÇÃO: O almoxarifado " + n(almoxarifado) + " não pertence a empresa " + n(empresa) +
                           ", ou não pertence ao material " + n(material) + "! Por favor, verifique! ",
                       ui::MsgType::Error, {ui::Button_OK});
        return {};
    }
    if (comoNumero(q.fieldByName("ATIVO").value()) == 0) {
        ui::messageDlg("Operação não permitida! Almoxarifado " + n(almoxarifado) + " desativado para o Material " +
                           n(material) + "! Verifique o cadastro de Materiais!",
                       ui::MsgType::Error, {ui::Button_OK});
        return {};
    }
    return q.fieldByName("NOME").asString();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit11Exit() {
    if (!DBEdit11->enabled() || DBEdit11->readOnly() || !editando()) return;
    double empresa = inserindo() || !item().findField("CODIGO_EMPRESA")
                         ? comoNumero(nota_.fieldByName("CODIGO_EMPRESA").value())
                         : num("CODIGO_EMPRESA");
    std::string nome;
    if (num("CODIGO_ALMOXARIFADO") > 0) {
        nome = ValidaAlmoxarifado(num("CODIGO_ALMOXARIFADO"), empresa, num("CODIGO_MATERIAL"));
        if (nome.empty()) throw rtl::Abort();
    }
    if (data::Field* c = item().findField("NOME_ALMOXARIFADO")) c->setString(nome);
    DBText3->setCaption(nome);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::PosicionaPaineisNotaRemessa() {
    bool remessa = RealizaApontamentoRetornoNotaRemessa() == 1;
    pnlNotaSaida->setVisible(remessa);
    int direita = pnlCodigoProduto->left() + pnlCodigoProduto->width();
    if (remessa) {
        pnlNotaSaida->setLeft(direita);
        direita += pnlNotaSaida->width();
    }
    pnlFabricante->setLeft(direita);
    pnlAplicacaoDireta->setLeft(direita + pnlFabricante->width());
}

namespace {

// The outgoing invoices that are storage remittances to the supplier with the material.
const char* const kRemessas =
    "  FROM KALDO_MAT.NOTA_SAIDA NS"
    "  JOIN KALDO_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = NS.SEQUENCIAL_CATEGORIA_PEDIDO"
    "  JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NS.CODIGO_CLIENTE"
    "  JOIN KALDO_MAT.FORNECEDOR F ON F.ID_ENTIDADE = C.ID_ENTIDADE"
    " WHERE NS.SITUACAO = 'I' AND CP.REMESSA_ARMAZENAGEM = 1 AND F.CODIGO_FORNECEDOR = :FORNECEDOR"
    "   AND EXISTS (SELECT 1 FROM KALDO_VEN.ITEM_SAIDA_PRODUTO I"
    "                 JOIN KALDO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO"
    "                WHERE I.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA AND P.CODIGO_MATERIAL = :MATERIAL)";

} // namespace

void TF_Nota_Entrada_Detalhe_Item_Novo::btnNotaRemessaClick() {
    if (!btnNotaRemessa->enabled()) return;
    if (edtNotaRemessa->canFocus()) edtNotaRemessa->setFocus();
    TF_PesquisaGlobal2 p(this);
    p.Valores = {{"FORNECEDOR", nota_.fieldByName("CODIGO_FORNECEDOR").value()},
                 {"MATERIAL", f("CODIGO_MATERIAL").value()}};
    Value v = p.Open(std::string("SELECT DISTINCT /*PRG #1757*/ NS.NOTA_SAIDA \"Nota Saída\", NS.DATA_SAIDA \"Data Saída\"") +
                         kRemessas + " ORDER BY 2",
                     1, 1, 1, pgWordSearch);
    if (v.isNull()) return;
    if (!editando()) item().edit();
    f("NOTA_REMESSA").setString(data::valueAsString(v));
    edtNotaRemessaExit();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::edtNotaRemessaExit() {
    if (edtNotaRemessa->text().empty()) {
        f("SEQUENCIAL_NOTA_SAIDA").clear();
        return;
    }
    // the outgoing invoices that are storage remittances to this supplier with this material
    data::Query q;
    q.sql = {"SELECT /*PRG #1757*/ NS.SEQUENCIAL_NOTA_SAIDA", kRemessas, "   AND NS.NOTA_SAIDA = :NOTA_REMESSA",
             " ORDER BY NS.DATA_SAIDA"};
    q.paramByName("FORNECEDOR").setValue(nota_.fieldByName("CODIGO_FORNECEDOR").value());
    q.paramByName("NOTA_REMESSA").setValue(f("NOTA_REMESSA").asString());
    q.paramByName("MATERIAL").setValue(f("CODIGO_MATERIAL").value());
    q.open();
    if (q.isEmpty()) {
        ui::messageDlg("Atenção! Nota Remessa não localizada. Por favor verifique.", ui::MsgType::Information,
                       {ui::Button_OK});
        f("SEQUENCIAL_NOTA_SAIDA").clear();
        throw rtl::Abort();
    }
    f("SEQUENCIAL_NOTA_SAIDA").setValue(q.fieldByName("SEQUENCIAL_NOTA_SAIDA").value());
}

void TF_Nota_Entrada_Detalhe_Item_Novo::CorGridPesquisa(ui::CellDraw& c) {
    if (c.selected && c.focused)
        c.fontColor = ui::clWhite;
    else if (data::valueAsString(c.valueOf("Situação")) == "Bloqueado")
        c.fontColor = ui::clRed;
}

void TF_Nota_Entrada_Detalhe_Item_Novo::b_fornecedorClick() {
    if (DBEdit1->canFocus()) DBEdit1->setFocus();
    const char* situacao = " DECODE(M.SITUACAO, 'D', 'Desbloqueado', 'B', 'Bloqueado') \"Situação\"";
    Value usa = U_KALDO::ConfigValue("UTILIZA_MATERIAL_FORNECEDOR");
    bool doFornecedor = !usa.isNull() && comoNumero(usa) == 1 && cabecalho("CODIGO_FORNECEDOR") != 0;
    TF_PesquisaGlobal2 p(this);
    std::string sql;
    if (doFornecedor) {
        sql = std::string("SELECT /*PRG #1757*/ M.DESCRICAO \"Nome\", M.CODIGO_MATERIAL \"Código\",") +
              " MF.CODIGO_MATERIAL_FORNECEDOR \"Código Fornecedor\", P.CODIGO_PRODUTO \"Código Produto\"," + situacao +
              " FROM KALDO_MAT.MATERIAL M"
              " LEFT JOIN KALDO_MAT.MATERIAL_FORNECEDOR MF ON MF.CODIGO_MATERIAL = M.CODIGO_MATERIAL"
              " LEFT JOIN KALDO_VEN.PRODUTO P ON P.CODIGO_MATERIAL = M.CODIGO_MATERIAL"
              " WHERE (MF.CODIGO_FORNECEDOR = :FORNECEDOR OR MF.CODIGO_FORNECEDOR IS NULL)";
        p.Valores = {{"FORNECEDOR", Value(cabecalho("CODIGO_FORNECEDOR"))}};
    } else {
        sql = std::string("SELECT /*PRG #1757*/ M.DESCRICAO \"Nome\", M.CODIGO_MATERIAL \"Código\",") +
              " P.CODIGO_PRODUTO \"Código Produto\"," + situacao +
              " FROM KALDO_MAT.MATERIAL M"
              " LEFT JOIN KALDO_VEN.PRODUTO P ON P.CODIGO_MATERIAL = M.CODIGO_MATERIAL WHERE 1 = 1";
    }
    // an occurrence-report category takes only the materials of the reports' products
    if (categoria("SOLICITAR_BOLETIM_OCORRENCIA") == 1)
        sql += " AND M.CODIGO_MATERIAL IN (SELECT PB.CODIGO_MATERIAL FROM KALDO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM BI"
               " JOIN KALDO_VEN.PRODUTO PB ON PB.SEQUENCIAL_PRODUTO = BI.SEQUENCIAL_PRODUTO)";
    p.DBGrid1->view()->onCustomDrawCell = [this](ui::CellDraw& c) { CorGridPesquisa(c); };
    Value v = p.Open(sql, 2, 1, 1, pgWordSearch);
    p.DBGrid1->view()->onCustomDrawCell = nullptr;
    if (v.isNull() || f("CODIGO_MATERIAL").readOnly()) return;
    if (!editando()) item().edit();
    f("CODIGO_MATERIAL").setValue(v);
    DBEdit1Exit();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::Edit1Exit() {
    std::string codigo = Edit1->text();
    if (codigo.empty() || !editando()) return;
    data::Query q;
    q.sql = {"SELECT /*PRG #1757*/ M.CODIGO_MATERIAL, M.DESCRICAO FROM KALDO_MAT.MATERIAL M",
             "  JOIN KALDO_MAT.MATERIAL_FORNECEDOR MF ON MF.CODIGO_MATERIAL = M.CODIGO_MATERIAL",
             " WHERE MF.CODIGO_FORNECEDOR = :FORNECEDOR AND MF.CODIGO_MATERIAL_FORNECEDOR = :CODIGO"};
    q.paramByName("FORNECEDOR").setValue(nota_.fieldByName("CODIGO_FORNECEDOR").value());
    q.paramByName("CODIGO").setValue(Value(codigo));
    q.open();
    if (!q.isEmpty()) {
        if (!f("CODIGO_MATERIAL").readOnly()) {
            f("NOME_MATERIAL").setValue(q.fieldByName("DESCRICAO").value());
            f("CODIGO_MATERIAL").setValue(q.fieldByName("CODIGO_MATERIAL").value());
        }
        ui::Control* foco = DBEdit19->visible() ? static_cast<ui::Control*>(DBEdit19) : DBEdit13;
        if (foco->canFocus()) foco->setFocus();
    } else {
        ui::messageDlg("Código Material Fornecedor não Cadastrado !", ui::MsgType::Error, {ui::Button_OK});
        if (DBEdit1->canFocus()) DBEdit1->setFocus();
    }
    // the material's unit and the typed code; a failure here changes nothing more
    try {
        Value unidade = U_KALDO::RetornaCampo("KALDO_MAT.MATERIAL", "CODIGO_UNIDADE_MEDIDA", "CODIGO_MATERIAL", "",
                                              f("CODIGO_MATERIAL").value());
        if (data::Field* u = item().findField("UNIDADE_ENTRADA")) u->setValue(unidade);
        if (data::Field* d = item().findField("DESC_UNIDADE_ENTRADA"))
            d->setValue(U_KALDO::RetornaCampo("KALDO_MAT.UNIDADE_MEDIDA", "DESCRICAO", "CODIGO_UNIDADE_MEDIDA", "",
                                              unidade));
        if (data::Field* c = item().findField("CODIGO_MATERIAL_FORNECEDOR")) c->setString(codigo);
    } catch (const std::exception&) {
    }
    UnidadeCompra();
    AbreUnidades();
    if (inserindo() && num("CODIGO_MATERIAL") != 0) {
        data::Query a;
        a.sql = {"SELECT /*PRG #1757*/ NVL(CODIGO_ALMOXARIFADO, 0) ALMOX FROM KALDO_MAT.MATERIAL",
                 " WHERE CODIGO_MATERIAL = :MATERIAL"};
        a.paramByName("MATERIAL").setValue(f("CODIGO_MATERIAL").value());
        a.open();
        if (a.isEmpty()) {
            ui::messageDlg("Este material não possui almoxarifado !", ui::MsgType::Error, {ui::Button_OK});
            throw rtl::Abort();
        }
        f("CODIGO_ALMOXARIFADO").setValue(a.fieldByName("ALMOX").value());
    }
}

void TF_Nota_Entrada_Detalhe_Item_Novo::b_almoxarifadoClick() {
    if (DBEdit11->canFocus()) DBEdit11->setFocus();
    TF_PesquisaGlobal d(this);
    d.Query->sql = {"SELECT /*PRG #1757*/ A.DESCRICAO \"Nome\", A.ID_ALMOXARIFADO \"Código\"",
                    "  FROM KALDO_MAT.V_ALMOXARIFADO A",
                    " WHERE A.CODIGO_EMPRESA = :empresa",
                    "   AND EXISTS (SELECT 1 FROM KALDO_MAT.ESTOQUE E WHERE E.CODIGO_ALMOXARIFADO = A.ID_ALMOXARIFADO",
                    "                  AND E.CODIGO_MATERIAL = :codigo_material AND E.ATIVO = 1)",
                    " ORDER BY 1"};
    d.Query->paramByName("empresa").setValue(nota_.fieldByName("CODIGO_EMPRESA").value());
    d.Query->paramByName("codigo_material").setValue(f("CODIGO_MATERIAL").value());
    d.ResultField = 2;
    Value v = d.Open();
    if (v.isNull()) return;
    f("CODIGO_ALMOXARIFADO").setValue(v);
    DBEdit11Exit();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::btnVisualizaRegrasImpostosClick() {
    F_RegrasImposto->ChamaTela(num("ID_PARAMETRO_IMP_ENT_ICMS"), num("ID_PARAMETRO_IMP_ENT_IPI"),
                               num("ID_PARAMETRO_IMP_ENT_PISCOFINS"));
}

bool TF_Nota_Entrada_Detalhe_Item_Novo::ValidaNotaAlmoxarifado() {
    Q_ValidaNotaAlmoxarifado->close();
    Q_ValidaNotaAlmoxarifado->paramByName("CODIGO_EMPRESA").setValue(nota_.fieldByName("CODIGO_EMPRESA").value());
    Q_ValidaNotaAlmoxarifado->paramByName("NOTA_ENTRADA").setValue(Value(nota_.fieldByName("NOTA_ENTRADA").asString()));
    Q_ValidaNotaAlmoxarifado->paramByName("SERIE").setValue(Value(nota_.fieldByName("SERIE").asString()));
    Q_ValidaNotaAlmoxarifado->paramByName("ENTIDADE").setValue(nota_.fieldByName("CODIGO_FORNECEDOR").value());
    Q_ValidaNotaAlmoxarifado->open();
    // only the first row counts; no row reads as 0 everywhere
    bool vazio = Q_ValidaNotaAlmoxarifado->isEmpty();
    auto n = [&](const char* c) { return vazio ? 0.0 : comoNumero(Q_ValidaNotaAlmoxarifado->fieldByName(c).value()); };
    auto t = [&](const char* c) { return vazio ? std::string("0") : Q_ValidaNotaAlmoxarifado->fieldByName(c).asString(); };
    if (f("CODIGO_MATERIAL").isNull() || num("CODIGO_ALMOXARIFADO") == n("ALMOXARIFADO_RECEPCAO") ||
        num("CODIGO_MATERIAL") != n("CODIGO_MATERIAL"))
        return true;
    std::string emissao = "0";
    if (!vazio && !Q_ValidaNotaAlmoxarifado->fieldByName("DATA_EMISSAO").isNull())
        emissao = rtl::dateToStr(Q_ValidaNotaAlmoxarifado->fieldByName("DATA_EMISSAO").asDateTime());
    ui::messageDlg("O Almoxarifado: " + DBEdit11->text() + " - " + DBText3->text() +
                       " está Divergente do Almoxarifado " + t("ALMOXARIFADO_RECEPCAO") + " - " +
                       t("NOME_ALMOXARIFADO") + " Informado nos Itens da Nota: " + t("NOTA_ENTRADA") +
                       " Série: " + t("SERIE") + " Emitida Dia: " + emissao + " Por Favor, Verifique o Almoxarifado!",
                   ui::MsgType::Error, {ui::Button_OK});
    return false;
}

bool TF_Nota_Entrada_Detalhe_Item_Novo::ExisteOrdemCompraEntregue(double material, double nota) {
    data::Query q;
    q.sql = {"SELECT /*PRG #1757*/ 1 FROM KALDO_MAT.V_ORDEM_COMPRA_ENTREGUE V",
             "  JOIN KALDO_MAT.ITEM_COMPRA I ON I.NUMERO_ORDEM_COMPRA = V.NUMERO_ORDEM_COMPRA",
             "   AND I.ANO_ORDEM_COMPRA = V.ANO_ORDEM_COMPRA",
             " WHERE V.SEQUENCIAL_NOTA_ENTRADA = :NOTA AND I.APROVADO = 1 AND I.CODIGO_MATERIAL = :MATERIAL"};
    q.paramByName("NOTA").setValue(nota);
    q.paramByName("MATERIAL").setValue(material);
    q.open();
    return !q.isEmpty();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::VerificaAplicacaoDireta() {
    data::Query q;
    q.sql = {"SELECT /*PRG #1757*/ NVL(APLICACAO_DIRETA, 0) APLICACAO_DIRETA, TIPO_MATERIAL FROM KALDO_MAT.MATERIAL",
             " WHERE CODIGO_MATERIAL = :MATERIAL"};
    q.paramByName("MATERIAL").setValue(f("CODIGO_MATERIAL").value());
    q.open();
    if (q.isEmpty()) return;
    std::string tipo = q.fieldByName("TIPO_MATERIAL").asString();
    if (tipo == "P" && cbTipoAplicacao->checked()) {
        ui::messageDlg("ATENÇÃO! Não é possível selecionar a opção Aplicação Direta pois se trata de um produto e "
                       "Aplicação Direta somente é permitido para Material e Serviço. Por favor verifique.",
                       ui::MsgType::Error, {ui::Button_OK});
        cbTipoAplicacao->setChecked(false);
        throw rtl::Abort();
    }
    if (tipo == "M" && editando() &&
        !ExisteOrdemCompraEntregue(num("CODIGO_MATERIAL"), comoNumero(nota_.fieldByName("SEQUENCIAL_NOTA_ENTRADA").value()))) {
        if (comoNumero(q.fieldByName("APLICACAO_DIRETA").value()) == 1) {
            f("APLICACAO_DIRETA").setInteger(1);
            cbTipoAplicacao->setEnabled(false);
        } else {
            cbTipoAplicacao->setEnabled(true);
        }
    }
}

// ---- Automatic entry taxes ---------------------------------------------------------------

void TF_Nota_Entrada_Detalhe_Item_Novo::VerificaImpostoEntradaAutomatico() {
    vImpostoEntradaAutomatico = false;
    btnVisualizaRegrasImpostos->setVisible(false);
    if (categoria("DEVOLUCAO") != 0) return;
    if (!regras_.icms || !ImpostoEntradaAutomaticoAtivo()) return;
    std::optional<rtl::DateTime> inicio = InicioImpostoEntradaAutomatico();
    if (!inicio) return;
    vDataImpostoEntradaAutomatico = *inicio;
    double entrada = std::floor(nota_.fieldByName("DATA_ENTRADA").asDateTime().value);
    if (entrada < std::floor(inicio->value)) return;
    vImpostoEntradaAutomatico = true;
    btnVisualizaRegrasImpostos->setVisible(true);
    DesabilitaCodigosTributacao();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::DesabilitaCodigosTributacao() {
    for (ui::Control* c : codigosRegra_) c->setEnabled(false);
    for (ui::Control* c : std::initializer_list<ui::Control*>{cbIcms, cbIpi, cbPis, cbCofins, CBICMSST, cbxDifAliquota})
        c->setEnabled(false);
    CorCodigosTributacao(ui::clBtnFace);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::LimpaCodigosTributacao() {
    for (const char* c : {"CODIGO_NATUREZA_OPERACAO", "DESCRICAO_NATUREZA_OPERACAO", "CODIGO_SITUACAO_TRIBUTARIA",
                          "DESCRICAO_SITUACAO_TRIBUTARIA", "ICMS", "REDUCAO_ICMS", "ICMS_DIFERIDO",
                          "DIFERENCIAL_ALIQUOTA", "ALIQUOTA_ICMS_INTERNO", "ALIQUOTA_REDUCAO_ICMS_ST", "ALIQUOTA_ICMS_ST",
                          "ALIQUOTA_ESTADO_ORIGEM", "FORMATO_ICMS_ST_RETIDO", "SITUACAO_TRIBUTARIA_IPI",
                          "DESCRICAO_SITUACAO_IPI", "IPI", "CODIGO_BASE_CREDITO", "DESCRICAO_BASE_CREDITO",
                          "CODIGO_TIPO_CREDITO", "DESCRICAO_TIPO_CREDITO", "SITUACAO_TRIBUTARIA_PIS",
                          "DESCRICAO_SITUACAO_PIS_COFINS", "ALIQUOTA_PERCENTUAL_PIS", "ALIQUOTA_PERCENTUAL_COFINS",
                          "CREDITO_PRESUMIDO_PIS_COFINS"})
        if (data::Field* c2 = item().findField(c)) c2->clear();
    for (ui::Control* c : codigosRegra_) c->setEnabled(false);
    CorCodigosTributacao(ui::clBtnFace);
}

bool TF_Nota_Entrada_Detalhe_Item_Novo::AplicaRegras() {
    int cat = int(comoNumero(nota_.fieldByName("SEQUENCIAL_CATEGORIA_ENTRADA").value()));
    int classe = int(num("ID_CLASSIFICACAO_FISCAL"));
    rtl::DateTime entrada = nota_.fieldByName("DATA_ENTRADA").asDateTime();
    auto h = [this](const char* c) { return int(comoNumero(nota_.fieldByName(c).value())); };
    auto t = [this](const char* c) { return nota_.fieldByName(c).asString(); };
    int entidade = entidadeEmitente_;

    // A rule column into its field as if the user typed it: the edit's enter handler (when
    // `entra`), the value, its exit handler (when `sai`). A filled value locks the controls,
    // an empty one frees them (or leaves them as they are when `liberaVazio` is false).
    enum Digita { Nada, Sai, EntraSai };
    auto aplica = [this](const char* campo, const Value& v, bool texto, ui::Control* edit, Digita modo,
                         std::initializer_list<ui::Control*> outros = {}, bool liberaVazio = true) {
        bool preenchido = texto ? !comoTexto(v).empty() : comoNumero(v) > 0;
        if (preenchido) {
            if (modo == EntraSai) edit->enter();
            if (texto)
                f(campo).setString(comoTexto(v));
            else
                f(campo).setFloat(comoNumero(v));
            if (modo != Nada) edit->exit();
        }
        if (!preenchido && !liberaVazio) return;
        edit->setEnabled(!preenchido);
        for (ui::Control* c : outros) c->setEnabled(!preenchido);
    };
    // A credit flag is always written; only a credit recomputes the cost and locks its box.
    auto credito = [this](const char* campo, const Value& v, ui::Control* caixa) {
        long long n = (long long)comoNumero(v);
        f(campo).setInteger(n);
        if (n <= 0) return;
        Valor_Unitario();
        caixa->setEnabled(false);
    };
    // A failure while a found rule is applied clears and locks every rule-fed field.
    auto falha = [this](const std::string& texto, const std::exception& e, bool foco) {
        ui::messageDlg(texto + e.what(), ui::MsgType::Error, {ui::Button_OK});
        LimpaCodigosTributacao();
        if (foco && DBEdit1->canFocus()) DBEdit1->setFocus();
        throw rtl::Abort();
    };

    bool faltaICMS = false, faltaIPI = false, faltaPIS = false;
    TRetornaRegra r;
    try {
        r = regras_.icms(cat, t("UF_CLIENTE_FORNECEDOR"), t("UF_EMPRESA"), h("NATUREZA_ESTABELECIMENTO"),
                         h("ENQUADRAMENTO"), classe, entrada);
    } catch (const std::exception&) {
        r = {Value(0)};
    }
    if (!regraEncontrada(r)) {
        faltaICMS = true;
    } else try {
        f("ID_PARAMETRO_IMP_ENT_ICMS").setFloat(comoNumero(r[0]));
        aplica("CODIGO_NATUREZA_OPERACAO", coluna(r, 8), false, DBEdit18, EntraSai, {b_cfop});
        aplica("CODIGO_SITUACAO_TRIBUTARIA", coluna(r, 9), true, DBEdit20, EntraSai, {b_STributaria});
        aplica("ICMS", coluna(r, 10), false, DBEdit4, EntraSai);
        aplica("REDUCAO_ICMS", coluna(r, 11), false, DBEdit16, EntraSai);
        aplica("ICMS_DIFERIDO", coluna(r, 15), false, edtIcmsDiferido, Sai);
        aplica("DIFERENCIAL_ALIQUOTA", coluna(r, 21), false, DBEdit45, Sai, {}, false);
        aplica("ALIQUOTA_REDUCAO_ICMS_ST", coluna(r, 14), false, DbEdtAliquotaRedAproveitamentoICMSST, Nada);
        aplica("ALIQUOTA_ICMS_ST", coluna(r, 13), false, DbEdtAliquotaAproveitamentoICMSST, Nada);
        credito("CREDITA_ICMS", coluna(r, 22), cbIcms);
        credito("CREDITA_ICMS_ST", coluna(r, 23), CBICMSST);
        credito("CREDITA_DIFERENCIAL_ALIQUOTA", coluna(r, 24), cbxDifAliquota);
        std::string formato = comoTexto(coluna(r, 25));
        if (data::Field* fm = item().findField("FORMATO_ICMS_ST_RETIDO")) {
            if (formato.empty()) {
                fm->clear();
            } else {
                fm->setString(formato);
                DBLCBFormatoICMSSTCloseUp();
                DBLCBFormatoICMSST->setEnabled(false);
            }
        }
        aplica("ALIQUOTA_ESTADO_ORIGEM", coluna(r, 26), false, Edt_AliquotaEstadoOrigem, Nada, {}, false);
        aplica("ALIQUOTA_ICMS_INTERNO", coluna(r, 27), false, DBEdit37, Nada, {}, false);
    } catch (const std::exception& e) {
        falha("Ocorreu um erro ao buscar as Regras de Impostos de ICMS para entrada desse produto: \r", e, true);
    }
    try {
        r = regras_.ipi ? regras_.ipi(cat, classe, entidade, entrada) : TRetornaRegra{Value(0)};
    } catch (const std::exception&) {
        r = {Value(0)};
    }
    if (!regraEncontrada(r)) {
        faltaIPI = true;
    } else try {
        f("ID_PARAMETRO_IMP_ENT_IPI").setFloat(comoNumero(r[0]));
        aplica("SITUACAO_TRIBUTARIA_IPI", coluna(r, 5), true, DBEdit38, EntraSai, {SpeedButton11});
        aplica("IPI", coluna(r, 6), false, DBEdit5, EntraSai);
        credito("CREDITA_IPI", coluna(r, 12), cbIpi);
    } catch (const std::exception& e) {
        falha("Ocorreu um erro ao buscar as Regras de impostos de IPI para entrada desse produto: \r", e, false);
    }
    try {
        r = regras_.pisCofins ? regras_.pisCofins(cat, classe, h("ENQUADRAMENTO"), entidade, entrada)
                              : TRetornaRegra{Value(0)};
    } catch (const std::exception&) {
        r = {Value(0)};
    }
    if (!regraEncontrada(r)) {
        faltaPIS = true;
    } else try {
        f("ID_PARAMETRO_IMP_ENT_PISCOFINS").setFloat(comoNumero(r[0]));
        aplica("CODIGO_BASE_CREDITO", coluna(r, 6), false, DBEdit49, Sai, {b_base_credito});
        aplica("CODIGO_TIPO_CREDITO", coluna(r, 7), false, DBEdit50, Sai, {b_tipo_credito});
        aplica("SITUACAO_TRIBUTARIA_PIS", coluna(r, 8), true, DBEdit51, EntraSai, {b_sit_pis_cofins});
        aplica("ALIQUOTA_PERCENTUAL_PIS", coluna(r, 9), false, DBEdit53, EntraSai);
        aplica("ALIQUOTA_PERCENTUAL_COFINS", coluna(r, 10), false, DBEdit54, EntraSai);
        credito("CREDITA_PIS", coluna(r, 17), cbPis);
        credito("CREDITA_COFINS", coluna(r, 18), cbCofins);
    } catch (const std::exception& e) {
        falha("Ocorreu um erro ao buscar as Regras de impostos de PIS/COFINS para entrada desse produto: \r", e,
              true);
    }
    if (faltaICMS || faltaIPI || faltaPIS) {
        {
            ui::Released<TF_MsgRegraNaoLocalizada> msg(new TF_MsgRegraNaoLocalizada(this, item(), nota_));
            msg->ChamaTela(faltaICMS, faltaIPI, faltaPIS);
        }
        LimpaCodigosTributacao();
        if (DBEdit1->canFocus()) DBEdit1->setFocus();
        return false;
    }
    return true;
}

// ---- Quantities and values ---------------------------------------------------------------

void TF_Nota_Entrada_Detalhe_Item_Novo::Valor_Total_Item() {
    double total = Redonda(2, num("QUANTIDADE_CONVERSAO") * num("VALOR_UNITARIO_ITEM"));
    if (num("VALOR_DESCONTO_ITEM") > total) {
        ui::messageDlg("O Valor do Desconto não pode ser maior que o Total de Produtos/Serviços.",
                       ui::MsgType::Warning, {ui::Button_OK});
        f("VALOR_DESCONTO_ITEM").setFloat(0);
        if (DBEdit17->canFocus()) DBEdit17->setFocus();
    }
    if (total != 0)
        f("VALOR_MERCADORIA")
            .setFloat(purchases::ValorMercadoria(total, num("PERCENTUAL_DESCONTO_ITEM"), num("VALOR_DESCONTO_ITEM")));
}

void TF_Nota_Entrada_Detalhe_Item_Novo::Valor_Total() {
    if (!editando()) return;
    f("VALOR_TOTAL").setFloat(num("VALOR_IPI") + num("VALOR_MERCADORIA") + num("VALOR_ICMS_ST"));
    old_total_item = new_total_item;
    new_total_item = num("VALOR_TOTAL");
}

void TF_Nota_Entrada_Detalhe_Item_Novo::Valor_Unitario_Item() {
    if (num("VALOR_MERCADORIA") <= 0 || num("VALOR_UNITARIO_ITEM") > 0) return;
    f("VALOR_UNITARIO_ITEM")
        .setFloat(purchases::ValorUnitarioDaMercadoria(num("VALOR_MERCADORIA"), num("QUANTIDADE_CONVERSAO"),
                                                       num("PERCENTUAL_DESCONTO_ITEM"), num("VALOR_DESCONTO_ITEM")));
}

void TF_Nota_Entrada_Detalhe_Item_Novo::Libera(std::initializer_list<ui::CheckBox*> caixas) {
    for (ui::CheckBox* c : caixas)
        if (auto* d = dynamic_cast<ui::DbCheckBox*>(c))
            ResetaLiberacao(d);
        else
            c->setChecked(false);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::verificaBoletimNotaEntrada() {
    auto* detalhe = dynamic_cast<TF_Nota_Entrada_Detalhe_Novo*>(owner());
    if ((detalhe ? detalhe->FsolicitarBoletimOcorrencia : categoria("SOLICITAR_BOLETIM_OCORRENCIA")) != 1) return;
    data::Query* bo = detalhe ? detalhe->tela().Q_BO : nullptr;
    bool comBoletim = bo && bo->active() && !bo->isEmpty();
    if (comBoletim)
        ui::messageDlg("Não é possível alterar o \"Valor Produtos\", pois existe Boletim de Ocorrencia vinculado na "
                       "Nota de Entrada ",
                       ui::MsgType::Warning, {ui::Button_OK});
    for (ui::Control* c : std::initializer_list<ui::Control*>{DBEdit13, DBEdit3, DBEdit14}) c->setEnabled(!comBoletim);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::cbNaoConsideraDescontoClick() {
    if (!visible() || !editando()) return;
    LiberaSeis();
    FlagsVerificaSituacao v;
    v.pergunta = v.atualiza_base = v.atualiza_valor_imposto = v.atualiza_base_ipi = v.atualiza_valor_ipi =
        v.atualiza_base_pis_cofins = v.atualiza_base_iss = v.atualiza_valor_pis = v.atualiza_valor_cofins =
            v.atualiza_valor_iss = true;
    verifica_situacao(f("CODIGO_SITUACAO_TRIBUTARIA").asString(), f("SITUACAO_TRIBUTARIA_IPI").asString(),
                      f("SITUACAO_TRIBUTARIA_PIS").asString(), v);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::LiberaSeis() {
    Libera({chkLiberadaBaseICMS, chkLiberadoICMS, chkLiberadoIPI, chkLiberadoCOFINS, chkLiberadoPIS, chkLiberadoISS});
}

FlagsVerificaSituacao TF_Nota_Entrada_Detalhe_Item_Novo::flagsValores(bool mudou) const {
    FlagsVerificaSituacao v;
    v.atualiza_base = !chkLiberadaBaseICMS->checked();
    v.atualiza_valor_imposto = !chkLiberadoICMS->checked();
    v.atualiza_base_ipi = mudou;
    v.atualiza_valor_ipi = !chkLiberadoIPI->checked();
    v.atualiza_base_pis_cofins = mudou;
    v.atualiza_base_iss = mudou;
    v.atualiza_valor_pis = !chkLiberadoPIS->checked();
    v.atualiza_valor_cofins = !chkLiberadoCOFINS->checked();
    v.atualiza_valor_iss = !chkLiberadoISS->checked();
    return v;
}

void TF_Nota_Entrada_Detalhe_Item_Novo::verificaComCodigos(const FlagsVerificaSituacao& v) {
    verifica_situacao(f("CODIGO_SITUACAO_TRIBUTARIA").asString(), f("SITUACAO_TRIBUTARIA_IPI").asString(),
                      f("SITUACAO_TRIBUTARIA_PIS").asString(), v);
}

bool TF_Nota_Entrada_Detalhe_Item_Novo::podeSair(ui::DbEdit* edit) const {
    return edit->enabled() && !edit->readOnly() && editando();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit3Exit() {
    if (!podeSair(DBEdit3)) return;
    valor_unitario_new = num("VALOR_UNITARIO_ITEM");
    Valor_Total_Item();
    Valor_Total();
    Valor_Unitario();
    bool mudou = valor_unitario_new != valor_unitario_Old;
    if (mudou)
        Libera({chkLiberadaBaseICMS, chkLiberadoICMS, chkLiberadoIPI, chkLiberadoCOFINS, chkLiberadoPIS, chkLiberadoISS,
                chkLiberadaValorDesoneracao});
    verificaComCodigos(flagsValores(mudou));
}

void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit12Exit() {
    if (!podeSair(DBEdit12)) return;
    Valor_Total_Item();
    Valor_Total();
    Valor_Unitario();
    desconto_New = num("PERCENTUAL_DESCONTO_ITEM");
    bool mudou = desconto_New != desconto_Old;
    if (mudou) LiberaSeis();
    verificaComCodigos(flagsValores(mudou));
}

void TF_Nota_Entrada_Detalhe_Item_Novo::AbreUnidades() {
    Q_Unidade->close();
    Q_Unidade->paramByName("material").setValue(Value((long long)num("CODIGO_MATERIAL")));
    Q_Unidade->open();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit13Exit(ui::Control* sender) {
    ui::Control* c = sender ? sender : DBEdit13;
    if (!c->enabled() || c->readOnly() || !editando()) return;
    if (vCalculaQtdeEstoque) {
        data::Query q;
        q.sql = {"SELECT /*PRG #1757*/ kaldo_mat.f_fator_conversao_compra(:cod_material,:unidade) FATOR_CONVERSAO",
                 "  FROM Dual"};
        q.paramByName("cod_material").setValue(f("CODIGO_MATERIAL").value());
        q.paramByName("unidade").setValue(f("CODIGO_UNIDADE_MEDIDA").value());
        q.open();
        Qtde_Conv = comoNumero(q.fieldByName("FATOR_CONVERSAO").value()) * num("QUANTIDADE_CONVERSAO");
        f("QUANTIDADE_UND").setFloat(Qtde_Conv);
    }
    Valor_Total_Item();
    Valor_Unitario();
    Valor_Total();
    qtd_estoque_new = num("QUANTIDADE_UND");
    qtd_compra_new = DBEdit13->text().empty() ? 0 : num("QUANTIDADE_CONVERSAO");
    quantidade_new = num("QUANTIDADE_CONVERSAO");
    bool mudou = quantidade_new != quantidade_Old;
    if (mudou) LiberaSeis();
    verificaComCodigos(flagsValores(mudou));
    // one unit of an aggregating category is added to an existing asset
    categoria("DEVOLUCAO");
    std::string operacao =
        Q_Categoria->isEmpty() ? std::string() : Q_Categoria->fieldByName("OPERACAO_CONTROLE_PATRIMONIAL").asString();
    tsAgregado->setTabVisible(num("QUANTIDADE_CONVERSAO") == 1 && operacao == "A");
    quantidade_Old = quantidade_new;
}

void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit14Exit() {
    if (!podeSair(DBEdit14)) return;
    Valor_Total();
    Valor_Unitario();
    Valor_Unitario_Item();
    valor_total_New = num("VALOR_MERCADORIA");
    bool mudou = valor_total_New != valor_total_Old;
    if (mudou) LiberaSeis();
    verificaComCodigos(flagsValores(mudou));
}

void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit15Exit() {
    if (!podeSair(DBEdit15)) return;
    Valor_Total();
    Valor_Unitario();
    valor_ipi_New = num("VALOR_IPI");
    bool mudou = valor_ipi_New != valor_ipi_Old;
    if (mudou) Libera({chkLiberadaBaseICMS, chkLiberadoICMS, chkLiberadoIPI});
    FlagsVerificaSituacao v;
    v.atualiza_base = !chkLiberadaBaseICMS->checked();
    v.atualiza_valor_imposto = !chkLiberadoICMS->checked();
    v.atualiza_base_ipi = mudou;
    v.atualiza_valor_ipi = !chkLiberadoIPI->checked();
    verificaComCodigos(v);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::configurarCampoDesconto(const std::string& gravar_valor, double desconto_item,
                                                               double sequencial_item_entrada) {
    // the invoice window holds the discount edit and the header
    if (auto* detalhe = dynamic_cast<TF_Nota_Entrada_Detalhe_Novo*>(owner()))
        detalhe->configurarCampoDesconto(gravar_valor, desconto_item, sequencial_item_entrada);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit17Exit() {
    if (!podeSair(DBEdit17)) return;
    valorDescontoNew = num("VALOR_DESCONTO_ITEM");
    bool mudou = valorDescontoNew != valorDescontoOld;
    if (mudou) {
        configurarCampoDesconto("S", valorDescontoNew, num("SEQUENCIAL_ITEM_ENTRADA"));
        Valor_Total_Item();
        Valor_Total();
        Valor_Unitario();
        LiberaSeis();
    }
    verificaComCodigos(flagsValores(mudou));
}

void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit46Exit() {
    if (!podeSair(DBEdit46)) return;
    Valor_Total();
    Valor_Unitario();
    valor_frete_New = num("VALOR_FRETE");
    bool mudou = valor_frete_New != valor_frete_Old;
    if (mudou) LiberaSeis();
    verificaComCodigos(flagsValores(mudou));
}

// ---- Tax codes and the recalculation --------------------------------------------------------

void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit18Exit() {
    // the DIFAL tab follows the CFOP however the exit ends
    struct AoFim {
        TF_Nota_Entrada_Detalhe_Item_Novo* j;
        ~AoFim() {
            try {
                j->HabilitaAbaDifal();
            } catch (...) {
            }
        }
    } aoFim{this};
    CFOP_new = num("CODIGO_NATUREZA_OPERACAO");
    if (DBEdit18->text().empty()) {
        if (editando()) f("CODIGO_NATUREZA_OPERACAO").clear();
        throw rtl::Abort();
    }
    auto recusa = [this](const std::string& texto) {
        ui::messageDlg(texto, ui::MsgType::Error, {ui::Button_OK});
        if (DBEdit18->canFocus()) DBEdit18->setFocus();
        throw rtl::Abort();
    };
    bool paraguai = paisEmpresa() == 5860;
    if (!paraguai) {
        if (!purchases::ValidaCFOPEntrada(CFOP_new)) {
            if (DBEdit18->canFocus()) DBEdit18->setFocus();
            throw rtl::Abort();
        }
        // the CFOP's default PIS/COFINS credit base and type
        Q_BaseCreditoCFOP->close();
        Q_BaseCreditoCFOP->paramByName("CFOP").setValue(Value(CFOP_new));
        Q_BaseCreditoCFOP->open();
        if (Q_BaseCreditoCFOP->isEmpty() || Q_BaseCreditoCFOP->fieldByName("CODIGO_BASE_CREDITO").isNull() ||
            Q_BaseCreditoCFOP->fieldByName("CODIGO_TIPO_CREDITO").isNull()) {
            if (editando())
                for (const char* c : {"CODIGO_BASE_CREDITO", "DESCRICAO_BASE_CREDITO", "CODIGO_TIPO_CREDITO",
                                      "DESCRICAO_TIPO_CREDITO"})
                    if (data::Field* x = item().findField(c)) x->clear();
            recusa("É necessário parametrizar a Base de Crédito e o Tipo de Crédito no cadastro de Natureza de "
                   "Operação, para o CFOP " +
                   comoTexto(Value(CFOP_new)) + "! Por favor, verifique!");
        }
        if (!editando()) item().edit();
        auto copia = [this](const char* codigo, const char* descricao) {
            if (Cfop_Old != CFOP_new || f(codigo).isNull()) {
                f(codigo).setValue(Q_BaseCreditoCFOP->fieldByName(codigo).value());
                if (data::Field* d = item().findField(descricao))
                    d->setValue(Q_BaseCreditoCFOP->fieldByName(descricao).value());
            }
        };
        copia("CODIGO_BASE_CREDITO", "DESCRICAO_BASE_CREDITO");
        copia("CODIGO_TIPO_CREDITO", "DESCRICAO_TIPO_CREDITO");
    }
    if (!f("CODIGO_NATUREZA_OPERACAO").isNull()) {
        data::Query q;
        q.sql = {"SELECT /*PRG #1757*/ TIPO_NATUREZA, NOME FROM KALDO_MAT.NATUREZA_OPERACAO",
                 " WHERE CODIGO_NATUREZA_OPERACAO = :CFOP"};
        q.paramByName("CFOP").setValue(CFOP_new);
        q.open();
        if (q.isEmpty()) recusa("CFOP inexistente !");
        data::Field* frete = nota_.findField("EH_FRETE");
        if (!(frete && !frete->isNull() && frete->asFloat() != 0)) {
            std::string tipo = q.fieldByName("TIPO_NATUREZA").asString();
            std::string ufEmpresa = nota_.fieldByName("UF_EMPRESA").asString();
            std::string ufEmitente = nota_.fieldByName("UF_CLIENTE_FORNECEDOR").asString();
            if (!paraguai) {
                if (ufEmpresa == ufEmitente && tipo != "DE")
                    recusa("Não pode utilizar este CFOP, pois não é de Dentro do Estado!");
                if (ufEmitente == "EX" && tipo != "EI")
                    recusa("Não pode utilizar esta CFOP, pois não é Exportação/Importação !");
                if (ufEmpresa != ufEmitente && tipo != "FE" && ufEmitente != "EX")
                    recusa("Não pode utilizar este CFOP, pois não é Fora do Estado!");
            }
            if (data::Field* d = item().findField("DESCRICAO_NATUREZA_OPERACAO"); d && editando())
                d->setValue(q.fieldByName("NOME").value());
        }
    }
    Valor_Unitario();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit20Exit() {
    if (DBEdit20->text().empty()) {
        if (data::Field* d = item().findField("DESCRICAO_SITUACAO_TRIBUTARIA"); d && editando()) d->clear();
        return;
    }
    sit_trib_New = f("CODIGO_SITUACAO_TRIBUTARIA").asString();
    bool mudou = sit_trib_New != sit_trib_Old;
    std::string velho = sit_trib_Old;
    if (mudou) ResetaLiberacao(chkLiberadoICMS);
    int regime = categoria("POSSUI_REGIME_ESPECIAL");
    bool noventa = (categoria("NOTA_TRANSFERENCIA_ICMS") == 1 || regime == 1) && sit_trib_New == "090";
    if (noventa) {
        if (!vImpostoEntradaAutomatico) {
            vHabilitaCheck = true;
            estado(DBEdit4, true);
            estado(DBEdit43, true);
        }
    } else if (!purchases::ValidaSituacaoTributariaICMS(sit_trib_New, false, DBEdit4,
                                                        categoria("NOTA_TRANSFERENCIA_ICMS"), DBEdit44, chkLiberadoICMS,
                                                        nota_.fieldByName("SEQUENCIAL_CATEGORIA_ENTRADA").asString(),
                                                        regime)) {
        vHabilitaCheck = false;
        if (paisEmpresa() != 5860) {
            PageControl4->setActivePage(TabICMS);
            if (DBEdit20->canFocus()) DBEdit20->setFocus();
            return;
        }
    }
    HabilitaCamposDesoneracao(Edt_AliquotaDesoneracao, Edt_ValorDesoneracao, chkLiberadaValorDesoneracao, regime);
    auto tipoDe = [](const std::string& codigo) {
        data::Query q;
        q.sql = {"SELECT /*PRG #1757*/ DESCRICAO, CODIGO_TIPO_TRIBUTACAO FROM KALDO_FIS.SITUACAO_TRIBUTARIA",
                 " WHERE CODIGO_SITUACAO_TRIBUTARIA = :CODIGO"};
        q.paramByName("CODIGO").setValue(codigo);
        q.open();
        return std::pair<Value, Value>{q.isEmpty() ? Value() : q.fieldByName("DESCRICAO").value(),
                                       q.isEmpty() ? Value() : q.fieldByName("CODIGO_TIPO_TRIBUTACAO").value()};
    };
    auto [descricao, tipo] = tipoDe(sit_trib_New);
    if (data::Field* d = item().findField("DESCRICAO_SITUACAO_TRIBUTARIA"); d && editando()) d->setValue(descricao);
    V_CodigoTipoTributacao = int(comoNumero(tipo));
    // the book observation box
    if (situacao() != "F") {
        dbCheckImprimeObsLivros->setEnabled(!vHabilitaCheck);
        if (mudou) {
            if (velho.empty()) {
                dbCheckImprimeObsLivrosClick();
            } else {
                std::string tVelho = comoTexto(tipoDe(velho).second), tNovo = comoTexto(tipo);
                if (tVelho != "1" && tNovo == "1") {
                    if (editando() && !vHabilitaCheck) dbCheckImprimeObsLivros->setChecked(true);
                } else if (tVelho == "1" && tNovo != "1") {
                    dbCheckImprimeObsLivrosClick();
                }
            }
        }
    } else {
        dbCheckImprimeObsLivros->setEnabled(false);
    }
    if (mudou && editando()) f("VALOR_ICMS_DESTACADO_NFE").setFloat(0);
    FlagsVerificaSituacao v;
    v.atualiza_valor_imposto = !chkLiberadoICMS->checked();
    verificaComCodigos(v);
    Valor_Unitario();
    CalculaDifalItem();
    HabilitaIcmsDestacadoNfe(V_CodigoTipoTributacao);
    if (mudou && PossuiLiminarExclusaoIcmsPis(cabecalho("CODIGO_FORNECEDOR")) == 1) {
        FlagsVerificaSituacao p;
        p.atualiza_base_pis_cofins = true;
        p.atualiza_valor_pis = !chkLiberadoPIS->checked();
        p.atualiza_valor_cofins = !chkLiberadoCOFINS->checked();
        verificaComCodigos(p);
    }
    if (mudou) CalculaDesoneracaoIcms();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit38Exit() {
    sitTribIPINew = f("SITUACAO_TRIBUTARIA_IPI").asString();
    if (DBEdit38->text().empty()) {
        if (data::Field* d = item().findField("DESCRICAO_SITUACAO_IPI"); d && editando()) d->clear();
        return;
    }
    bool mudou = sitTribIPINew != sitTribIPIOld;
    if (mudou) ResetaLiberacao(chkLiberadoIPI);
    if (!purchases::ValidaSituacaoTributariaIPI(sitTribIPINew, false, DBEdit5, DBEdit48, chkLiberadoIPI) &&
        paisEmpresa() != 5860) {
        PageControl4->setActivePage(TabIPI);
        if (DBEdit38->canFocus()) DBEdit38->setFocus();
        return;
    }
    if (data::Field* d = item().findField("DESCRICAO_SITUACAO_IPI"); d && editando())
        d->setValue(U_KALDO::RetornaCampo("KALDO_FIS.SITUACAO_TRIBUTARIA_IPI", "DESCRICAO", "CODIGO_SITUACAO_IPI", "",
                                          Value(sitTribIPINew)));
    sitTribIPINew = f("SITUACAO_TRIBUTARIA_IPI").asString();
    FlagsVerificaSituacao v;
    v.atualiza_valor_ipi = !chkLiberadoIPI->checked();
    v.atualiza_base_ipi = mudou;
    verificaComCodigos(v);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit51Exit() {
    if (DBEdit51->text().empty()) {
        if (data::Field* d = item().findField("DESCRICAO_SITUACAO_PIS_COFINS"); d && editando()) d->clear();
        return;
    }
    sit_trib_pis_cofins_new = f("SITUACAO_TRIBUTARIA_PIS").asString();
    bool mudou = sit_trib_pis_cofins_new != sit_trib_pis_cofins_old;
    if (mudou) {
        ResetaLiberacao(chkLiberadoPIS);
        ResetaLiberacao(chkLiberadoCOFINS);
    }
    if (!purchases::ValidaSituacaoTributariaPisCofins(sit_trib_pis_cofins_new, false, DBEdit53, DBEdit56, DBEdit54,
                                                      DBEdit57, chkLiberadoPIS, chkLiberadoCOFINS) &&
        paisEmpresa() != 5860) {
        PageControl4->setActivePage(TabPISCOFINS);
        if (DBEdit51->canFocus()) DBEdit51->setFocus();
        return;
    }
    if (data::Field* d = item().findField("DESCRICAO_SITUACAO_PIS_COFINS"); d && editando())
        d->setValue(U_KALDO::RetornaCampo("KALDO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS", "DESCRICAO",
                                          "CODIGO_SITUACAO_PIS_COFINS", "OPERACAO = 'E'",
                                          Value(sit_trib_pis_cofins_new)));
    // the code's stock credit, base exceptions and, for a new code, its default rates
    if (editando() && situacao() != "F") {
        data::Query q;
        q.sql = {"SELECT /*PRG #1757*/ S.CODIGO_TIPO_TRIBUTACAO, NVL(S.INCIDE_CUSTO_MEDIO, 0) INCIDE_CUSTO_MEDIO,",
                 "       NVL(S.POSSUI_EXCECAO_BASE_PIS_COFINS, 0) POSSUI_EXCECAO_BASE_PIS_COFINS,",
                 "       NVL(S.DEDUZ_ICMS_BASE_PIS, 0) DEDUZ_ICMS_BASE_PIS,",
                 "       NVL(S.DEDUZ_ICMS_BASE_COFINS, 0) DEDUZ_ICMS_BASE_COFINS,",
                 "       NVL(S.DEDUZ_FECP_BASE_PIS, 0) DEDUZ_FECP_BASE_PIS,",
                 "       NVL(S.DEDUZ_FECP_BASE_COFINS, 0) DEDUZ_FECP_BASE_COFINS,",
                 "       CASE WHEN NVL(E.INCIDENCIA_TRIB_PIS_COFINS, 1) = 1 THEN S.ALIQ_PIS_NAO_CUMULATIVO",
                 "            ELSE S.ALIQ_PIS_CUMULATIVO END ALIQUOTA_PIS,",
                 "       CASE WHEN NVL(E.INCIDENCIA_TRIB_PIS_COFINS, 1) = 1 THEN S.ALIQ_COFINS_NAO_CUMULATIVO",
                 "            ELSE S.ALIQ_COFINS_CUMULATIVO END ALIQUOTA_COFINS",
                 "  FROM KALDO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS S",
                 "  JOIN KALDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = :EMPRESA",
                 " WHERE TO_NUMBER(S.CODIGO_SITUACAO_PIS_COFINS) = :CODIGO"};
        q.paramByName("EMPRESA").setValue(Value(cabecalho("CODIGO_EMPRESA")));
        q.paramByName("CODIGO").setValue(Value(rtl::strToFloatDef(sit_trib_pis_cofins_new, -1)));
        q.open();
        if (!q.isEmpty()) {
            bool credita = comoNumero(q.fieldByName("CODIGO_TIPO_TRIBUTACAO").value()) == 1 &&
                           comoNumero(q.fieldByName("INCIDE_CUSTO_MEDIO").value()) == 1;
            cbPis->setChecked(credita);
            cbCofins->setChecked(credita);
            cbPis->setEnabled(false);
            cbCofins->setEnabled(false);
            for (const char* c : {"POSSUI_EXCECAO_BASE_PIS_COFINS", "DEDUZ_ICMS_BASE_PIS", "DEDUZ_ICMS_BASE_COFINS",
                                  "DEDUZ_FECP_BASE_PIS", "DEDUZ_FECP_BASE_COFINS"})
                if (data::Field* x = item().findField(c)) x->setValue(q.fieldByName(c).value());
            if (mudou) {
                f("ALIQUOTA_PERCENTUAL_PIS").setValue(q.fieldByName("ALIQUOTA_PIS").value());
                f("ALIQUOTA_PERCENTUAL_COFINS").setValue(q.fieldByName("ALIQUOTA_COFINS").value());
            }
        }
    }
    FlagsVerificaSituacao v;
    v.atualiza_base_pis_cofins = mudou;
    v.atualiza_valor_pis = !chkLiberadoPIS->checked();
    v.atualiza_valor_cofins = !chkLiberadoCOFINS->checked();
    verificaComCodigos(v);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::verifica_situacao(const std::string& situacao_icms,
                                                         const std::string& situacao_ipi,
                                                         const std::string& situacao_pis_cofins,
                                                         const FlagsVerificaSituacao& v) {
    if (!executaVerificaSituacao || situacao() == "F" || !editando()) return;
    bool noventa = (categoria("NOTA_TRANSFERENCIA_ICMS") == 1 || categoria("POSSUI_REGIME_ESPECIAL") == 1) &&
                   situacao_icms == "090";
    double r0 = noventa ? aliq_New : 0;   // the rate last typed

    auto le = [](const char* sql, const char* param, const std::string& codigo, const char* col) {
        data::Query q;
        q.sql = {sql};
        q.paramByName(param).setValue(codigo);
        q.open();
        return q.isEmpty() ? 0 : int(comoNumero(q.fieldByName(col).value()));
    };
    const char* sqlIcms = "SELECT /*PRG #1757*/ NVL(CODIGO_TIPO_TRIBUTACAO, 0) T, NVL(SUBSTITUICAO_TRIBUTARIA, 0) S,"
                          " NVL(CODIGO_TIPO_REDUCAO, 0) RT, NVL(DIFERIMENTO, 0) D FROM KALDO_FIS.SITUACAO_TRIBUTARIA"
                          " WHERE CODIGO_SITUACAO_TRIBUTARIA = :CODIGO";
    int t = le(sqlIcms, "CODIGO", situacao_icms, "T");
    int rt = le(sqlIcms, "CODIGO", situacao_icms, "RT");
    int s = le(sqlIcms, "CODIGO", situacao_icms, "S");
    V_Diferimento = le(sqlIcms, "CODIGO", situacao_icms, "D");
    int ti = le("SELECT /*PRG #1757*/ NVL(CODIGO_TIPO_TRIBUTACAO, 0) T FROM KALDO_FIS.SITUACAO_TRIBUTARIA_IPI"
                " WHERE CODIGO_SITUACAO_IPI = :CODIGO",
                "CODIGO", situacao_ipi, "T");
    const char* sqlPis = "SELECT /*PRG #1757*/ NVL(CODIGO_TIPO_TRIBUTACAO, 0) T, NVL(INCIDE_CUSTO_MEDIO, 0) M"
                         " FROM KALDO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS WHERE CODIGO_SITUACAO_PIS_COFINS = :CODIGO";
    int tp = le(sqlPis, "CODIGO", situacao_pis_cofins, "T");
    int m = le(sqlPis, "CODIGO", situacao_pis_cofins, "M");
    V_CodigoTipoTributacao = t;
    V_CodigoTipoReducao = rt;
    V_CodigoSituacaoTributaria = situacao_icms;

    // Rate-difference edits: open for an interstate item (or a CT-e with DIFAL).
    std::string tipoNatureza;
    if (!f("CODIGO_NATUREZA_OPERACAO").isNull()) {
        data::Query n;
        n.sql = {"SELECT /*PRG #1757*/ TIPO_NATUREZA FROM KALDO_MAT.NATUREZA_OPERACAO",
                 " WHERE CODIGO_NATUREZA_OPERACAO = :CFOP"};
        n.paramByName("CFOP").setValue(f("CODIGO_NATUREZA_OPERACAO").value());
        n.open();
        if (!n.isEmpty()) tipoNatureza = n.fieldByName("TIPO_NATUREZA").asString();
    }
    bool interestadual = tipoNatureza == "FE" || V_CteDifal;
    auto pinta = [](ui::Control* c, bool ligado) {
        c->setEnabled(ligado);
        c->setColor(ligado ? ui::clWindow : ui::clInactiveBorder);
    };
    if (!vImpostoEntradaAutomatico) {
        pinta(DBEdit45, false);
        for (ui::Control* c : std::initializer_list<ui::Control*>{DBEdit37, Edt_AliquotaEstadoOrigem})
            pinta(c, interestadual);
    }
    pinta(DBEditBASEDIFERENCIAL, interestadual);
    pinta(CKLIBERABASEDIF, interestadual);

    if (!vImpostoEntradaAutomatico) {
        if (t != 1) {
            DBEdit16->setEnabled(false);
            poe("ICMS", r0);
            poe("REDUCAO_ICMS", 0);
        } else if (rt != 0) {
            DBEdit16->setEnabled(true);
        } else {
            DBEdit16->setEnabled(false);
            poe("REDUCAO_ICMS", 0);
        }
    }

    // ICMS ST with credit, or without it by the retained-ST format.
    bool comCredito = s == 1;
    bool automatico = vImpostoEntradaAutomatico;
    gbAproveitamentoICMSST->setEnabled(comCredito);
    estado(DbEdtBaseAproveitamentoICMSST, comCredito);
    estado(DbEdtValorAproveitamentoICMSST, comCredito);
    if (!automatico) {
        estado(DbEdtAliquotaAproveitamentoICMSST, comCredito);
        estado(DbEdtAliquotaRedAproveitamentoICMSST, comCredito);
    }
    ui::DbEdit* semCredito[] = {DbEdtBaseSAproveitamentoICMSST, DbEdtAliquotaSAproveitamentoICMSST,
                                DbEdtAliquotaRedSAproveitamentoICMSST, DbEdtValorSAproveitamentoICMSST};
    if (comCredito) {
        gbSAproveitamentoICMSST->setEnabled(false);
        DBLCBFormatoICMSST->setEnabled(false);
        for (ui::DbEdit* e : semCredito) estado(e, false);
        if (!f("FORMATO_ICMS_ST_RETIDO").isNull()) f("FORMATO_ICMS_ST_RETIDO").clear();
        for (const char* c : {"BASE_CALCULO_ICMS_ST_RETIDO", "ALIQUOTA_ICMS_ST_RETIDO", "ALIQUOTA_RED_ICMS_ST_RETIDO"})
            poe(c, 0);
    } else {
        for (const char* c : {"BASE_CALCULO_ICMS_ST", "ALIQUOTA_ICMS_ST", "ALIQUOTA_REDUCAO_ICMS_ST"}) poe(c, 0);
        gbSAproveitamentoICMSST->setEnabled(true);
        DBLCBFormatoICMSST->setEnabled(true);
        estado(DbEdtValorSAproveitamentoICMSST, true);
        int formato = int(num("FORMATO_ICMS_ST_RETIDO"));
        bool retido = formato == 1 || formato == 2;
        for (ui::DbEdit* e : semCredito) estado(e, retido);
        if (retido) {
            DbEdtValorSAproveitamentoICMSST->setDataField("VALOR_ICMS_ST_RETIDO");
            if (num("VALOR_ICMS_ST_RETIDO") == 0) poe("VALOR_ICMS_ST", 0);
        }
    }
    U_KALDO::HabilitaIcmsDiferido(situacao_icms, *edtIcmsDiferido, V_Diferimento);

    double e = 0, q = 0;
    data::Field* ciap = nota_.findField("CREDITO_CIAP");
    if (!ciap || ciap->isNull() || ciap->asFloat() == 0) {
        double aliquota = num("ICMS"), reducao = num("REDUCAO_ICMS"), base = num("BASE_CALCULO_ICMS"), valor = 0;
        double pauta = num("VALOR_UNITARIO_PAUTA") > 0 ? Redonda(2, num("QUANTIDADE_CONVERSAO") * num("VALOR_UNITARIO_PAUTA")) : 0;
        double ipiBase = num("DESTACA_IPI_BASE_CALCULO_ICMS") == 1 ? num("VALOR_IPI") : 0;
        auto h = [this](const char* c) {
            data::Field* x = nota_.findField(c);
            return x && !x->isNull() ? x->asFloat() : 0.0;
        };
        double descNota = descontoNota ? descontoNota() : 0;
        U_KALDO::CalculaICMSItemEntrada(
            aliquota, reducao, base, valor, e, q, num("VALOR_MERCADORIA"), num("VALOR_DESCONTO_ITEM"), descNota,
            h("DESPESAS_ACESSORIAS"), h("TOTAL_PRODUTOS") + h("VALOR_SERVICO"), num("VALOR_FRETE"), ipiBase, t,
            noventa ? 1 : 0, num("NAO_CONSIDERA_DESCONTO") == 1 ? 1 : 0, pauta, int(num("MODALIDADE_ICMS")),
            num("ICMS_DIFERIDO"), (std::int64_t)num("SEQUENCIAL_ITEM_ENTRADA"), (std::int64_t)h("SEQUENCIAL_NOTA_ENTRADA"),
            1, v.atualiza_base ? 1 : 0, 1);
        poe("ICMS", aliquota);
        poe("REDUCAO_ICMS", reducao);
        if (BuscaBaseICMS() || num("BASE_CALCULO_ICMS") == 0) poe("BASE_CALCULO_ICMS", base);
        if (v.atualiza_valor_imposto) poe("VALOR_ICMS_NFE", valor);
        poe("DESPESAS_ACESSORIAS", e);
        poe("DESCONTO_NOTA", q);
        poe("CODIGO_TIPO_TRIBUTACAO", t);
        AtualizaDifalItem();
    }

    purchases::ImpostosItem i;
    i.mercadoria = num("VALOR_MERCADORIA");
    i.frete = num("VALOR_FRETE");
    i.despesas = e;
    i.desconto = q;
    i.valorIpi = num("VALOR_IPI");
    i.aliquotaIpi = num("IPI");
    i.baseIpi = num("BASE_CALCULO_IPI");
    i.valorIpiNfe = num("VALOR_IPI_NFE");
    i.aliquotaPis = num("ALIQUOTA_PERCENTUAL_PIS");
    i.aliquotaCofins = num("ALIQUOTA_PERCENTUAL_COFINS");
    i.basePis = num("BASE_CALCULO_PIS");
    i.baseCofins = num("BASE_CALCULO_COFINS");
    i.valorPis = num("VALOR_PIS_NFE");
    i.valorCofins = num("VALOR_COFINS_NFE");
    i.aliquotaIss = num("ALIQUOTA_ISS");
    i.baseIss = num("BASE_CALCULO_ISS");
    i.valorIss = num("VALOR_ISS");
    i.icmsDestacado = num("VALOR_ICMS_DESTACADO_NFE");
    data::Field* complemento = nota_.findField("CATEGORIA_NOTA_COMPLEMENTO");
    bool naoConsidera = num("NAO_CONSIDERA_DESCONTO") == 1;
    bool eComplemento = complemento && !complemento->isNull() && complemento->asFloat() != 0;
    // bases first, then the injunction's exception on the PIS/COFINS bases, then the values
    purchases::RecalculaImpostosItem(i, ti, tp, naoConsidera, eComplemento,
                                     {v.atualiza_base_ipi, v.atualiza_valor_ipi, v.atualiza_base_pis_cofins, false,
                                      false, v.atualiza_base_iss, v.atualiza_valor_iss});
    if (i.icmsDestacado > 0) {
        // the injunction's bases leave the discount share out like the IPI and ISS bases
        purchases::ImpostosItem x = i;
        if (naoConsidera) x.desconto = 0;
        AplicaExcecaoBasePisCofins(x);
        i.basePis = x.basePis;
        i.baseCofins = x.baseCofins;
    }
    purchases::RecalculaImpostosItem(i, ti, tp, naoConsidera, eComplemento,
                                     {false, false, false, v.atualiza_valor_pis, v.atualiza_valor_cofins, false, false});
    poe("IPI", i.aliquotaIpi);
    poe("BASE_CALCULO_IPI", i.baseIpi);
    poe("VALOR_IPI_NFE", i.valorIpiNfe);
    poe("ALIQUOTA_PERCENTUAL_PIS", i.aliquotaPis);
    poe("ALIQUOTA_PERCENTUAL_COFINS", i.aliquotaCofins);
    poe("BASE_CALCULO_PIS", i.basePis);
    poe("BASE_CALCULO_COFINS", i.baseCofins);
    poe("VALOR_PIS_NFE", i.valorPis);
    poe("VALOR_COFINS_NFE", i.valorCofins);
    poe("BASE_CALCULO_ISS", i.baseIss);
    poe("VALOR_ISS", i.valorIss);

    // Stock credits follow a changed code unless the automatic rules set them.
    if (situacao_icms != sit_trib_Old || situacao_ipi != sitTribIPIOld ||
        situacao_pis_cofins != sit_trib_pis_cofins_old)
        AtualizaCreditosEstoque(t, s, m, tp, ti);
    sit_trib_Old = situacao_icms;
    sitTribIPIOld = situacao_ipi;
    sit_trib_pis_cofins_old = situacao_pis_cofins;

    // Relief of a special-regime category.
    if (v.atualiza_valor_desoneracao && categoria("POSSUI_REGIME_ESPECIAL") == 1) {
        V_Valor_ICMS = V_Valor_Desonerado = 0;
        if (num("ALIQUOTA_DESONERACAO") > 0) {
            purchases::IcmsDesonerado d =
                purchases::CalculaIcmsDesonerado(num("BASE_CALCULO_ICMS"), num("ICMS"), num("ALIQUOTA_DESONERACAO"));
            V_Valor_ICMS = d.valorIcms;
            V_Valor_Desonerado = d.valorDesonerado;
            poe("VALOR_ICMS_NFE", d.valorIcms);
            poe("VALOR_DESONERACAO", d.valorDesonerado);
        } else if (num("VALOR_DESONERACAO") > 0) {
            poe("VALOR_DESONERACAO", 0);
        }
    }
}

void TF_Nota_Entrada_Detalhe_Item_Novo::AplicaExcecaoBasePisCofins(purchases::ImpostosItem& i) {
    if (PossuiLiminarExclusaoIcmsPis(cabecalho("CODIGO_FORNECEDOR")) != 1) return;
    // the item's own deduction flags when it has an exception, else the company's
    double icmsPis, icmsCofins, fecpPis, fecpCofins;
    if (num("POSSUI_EXCECAO_BASE_PIS_COFINS") == 1) {
        icmsPis = num("DEDUZ_ICMS_BASE_PIS"), icmsCofins = num("DEDUZ_ICMS_BASE_COFINS");
        fecpPis = num("DEDUZ_FECP_BASE_PIS"), fecpCofins = num("DEDUZ_FECP_BASE_COFINS");
    } else {
        data::Query q;
        q.sql = {"SELECT /*PRG #1757*/ NVL(DEDUZ_ICMS_PIS, 0) ICMS_PIS, NVL(DEDUZ_ICMS_COFINS, 0) ICMS_COFINS,",
                 "       NVL(DEDUZ_FECP_BASE_PIS, 0) FECP_PIS, NVL(DEDUZ_FECP_BASE_COFINS, 0) FECP_COFINS",
                 "  FROM KALDO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :empresa"};
        q.paramByName("empresa").setValue(nota_.fieldByName("CODIGO_EMPRESA").value());
        q.open();
        auto c = [&](const char* n) { return q.isEmpty() ? 0.0 : comoNumero(q.fieldByName(n).value()); };
        icmsPis = c("ICMS_PIS"), icmsCofins = c("ICMS_COFINS"), fecpPis = c("FECP_PIS"), fecpCofins = c("FECP_COFINS");
    }
    double base = i.mercadoria + i.despesas - i.desconto + i.frete;
    double fecp = num("DIFAL_VALOR_COMBATE_POBREZA");
    i.basePis = std::max(0.0, base - (icmsPis == 1 ? i.icmsDestacado : 0) - (fecpPis == 1 ? fecp : 0));
    i.baseCofins = std::max(0.0, base - (icmsCofins == 1 ? i.icmsDestacado : 0) - (fecpCofins == 1 ? fecp : 0));
}

TF_Nota_Entrada_Detalhe_Item_Novo& JanelaItemNotaEntrada(TF_Nota_Entrada_Detalhe_Novo& detalhe, data::Dataset* config) {
    auto* janela = dynamic_cast<TF_Nota_Entrada_Detalhe_Item_Novo*>(detalhe.findComponent("F_Nota_Entrada_Detalhe_Item_Novo"));
    if (!janela) {
        janela = new TF_Nota_Entrada_Detalhe_Item_Novo(&detalhe, detalhe.NotaAtual(), config,
                                                  {purchases::RetornaRegraICMS, purchases::RetornaRegraIPI,
                                                   purchases::RetornaRegraPISCOFINS});
        ui::DbEdit* desconto = detalhe.tela().DBEdit8;
        janela->verificaRateioItem = [&detalhe](data::Dataset& item) { return detalhe.Verifica_RateioItem(item); };
        janela->descontoNota = [desconto, &detalhe] {
            double d = comoNumero(detalhe.NotaAtual().fieldByName("DESCONTOS").value());
            return desconto->enabled() && d != 0 ? d : 0.0;
        };
    }
    return *janela;
}

void AbreItemNotaEntrada(TF_Nota_Entrada_Detalhe_Novo& detalhe, data::Dataset* config, data::Query& itens, bool novo) {
    JanelaItemNotaEntrada(detalhe, config).Abre(itens, novo);
}
