/*
 * Turns a supplier's NF-e or CT-e into rows a clerk can check: items mapped to own materials and
 * tax codes, payable titles and referenced documents, all held in memory tables. ExecutaWS parses
 * the XML into doc and must come before the form is shown, because FormShow loads issuer, titles
 * and references from it. Leaving the category field then maps the items once, and every write to
 * a mapped field runs the same events that a clerk's typing does. Three flags steer those events:
 * Confere switches the code checks on, mapeando_ marks the mapping, and aplicandoMaterial_ stops a
 * material from applying itself again. The policy given to the constructor decides where the V1,
 * V2 and V3 forms differ.
 */
#include "supplierimport/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"

#include <algorithm>

#include "framework/bases/U_Pesquisa.h"
#include "framework/bases/U_Preview.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/files/Folders.h"
#include "platform/files/Shell.h"
#include "platform/net/Http.h"
#include "platform/rtl/CpfCnpj.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "platform/ui/NumberKinds.h"
#include "purchases/Importacao.h"
#include "supplierimport/CamposForm.h"
#include "supplierimport/RegrasLancamento.h"
#include "purchases/RegraImpostoEntrada.h"
#include "supplierimport/U_Nota_Entrada_Detalhe_Item_RegrasImposto.h"
#include "supplierimport/U_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3.h"

using data::Value;
using U_KALDO::detail::abre;
using namespace supplierimport;

// Set only when the policy's generation is V3. The V1 and V2 forms derive from this class but
// register in pointers of their own, so this one does not point at them.
TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo* F_Nota_Entrada_DE_PARA_Produtos_V3_Novo = nullptr;

namespace {



// The codes come from the CASE expressions of CarregaDadosNotaFiscal: 2 for an entity that opted
// for the Simples, 1 for a final consumer, 0 for the rest. Any other code gives a null pointer,
// and the caller then leaves its description as it was.
const char* descricaoEnquadramento(int v) {
    switch (v) {
    case 0: return "Nulo";
    case 1: return "Consumidor";
    case 2: return "Simples Nacional";
    }
    return nullptr;
}

// The code is the index into the array, so the order of the names is part of the stored data's
// meaning. Outside 0 to 4 the result is null, which the caller tests before assigning it to a
// string.
const char* descricaoNatureza(int v) {
    static const char* n[] = {"Nulo", "Distribuidor", "Fabricante", "Operador Logístico", "Importador"};
    return v >= 0 && v <= 4 ? n[v] : nullptr;
}

// Whole number of an edit's text; 0 when it is no number.
int inteiro(const std::string& s) {
    // The conversion to int cuts a fraction off toward zero. Callers treat 0 as "no category" or
    // "no code", so an empty text, a word and a typed 0 all have the same effect.
    double v = 0;
    return rtl::tryStrToFloat(rtl::trim(s), v) ? int(v) : 0;
}

} // namespace

// The public way in for the current form: it delegates with the V3 policy, while the derived forms
// call the other constructor with theirs.
TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo(ui::Component* owner)
    : TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo(owner, PoliticaV3()) {}

// Builds the whole form in code: the header first, then the tables, the grids and the category
// panels, and the event handlers last. The policy is copied into the form before anything reads
// it, because caption, columns and handlers all depend on it.
TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo(ui::Component* owner,
                                                                                   const PoliticaFormulario& p)
    : TF_DetailGrid5(owner), politica(p) {
    setName(politica.nome);
    setCaption(politica.titulo);
    setWindowState(ui::WindowState::Maximized);
    // The inherited New button becomes the button of the divergence report and starts hidden; the
    // menu entry that belongs to it is hidden too, so neither offers to add a row.
    B_Novo->setCaption("&Imprimir Divergencias");
    B_Novo->setVisible(false);
    Novo1->visible = false;
    B_Novo->onClick = [this] { B_NovoClick(); };
    B_Grava->setCaption("&Importar");
    B_Grava->onClick = [this] { B_GravaClick(); };

    pnlCabecalho = create<ui::Panel>("pnlCabecalho", this);
    pnlCabecalho->setAlign(ui::Align::Top);
    pnlCabecalho->setHeight(130);
    create<ui::Label>("lbRemetente", pnlCabecalho, "Emitente:");
    L_Remetente = create<ui::Label>("L_Remetente", pnlCabecalho);
    create<ui::Label>("lbDocumento", pnlCabecalho, "Documento:");
    L_Documento = create<ui::Label>("L_Documento", pnlCabecalho);
    create<ui::Label>("lbValor", pnlCabecalho, "Valor:");
    L_Valor = create<ui::Label>("L_Valor", pnlCabecalho);
    create<ui::Label>("lbDataEmi", pnlCabecalho, "Data Emissão");
    edt_DataEmi = create<ui::DateEdit>("edt_DataEmi", pnlCabecalho);
    create<ui::Label>("lbData", pnlCabecalho, "Data Entrada");
    edt_Data = create<ui::DateEdit>("edt_Data", pnlCabecalho);
    create<ui::Label>("lbCategoria", pnlCabecalho, "Categoria Entrada");
    edt_CategoriaEntrada = create<ui::Edit>("edt_CategoriaEntrada", pnlCabecalho);
    edt_CategoriaEntrada->setNumbersOnly(true);
    b_Pesquisa = create<ui::Button>("b_Pesquisa", pnlCabecalho, "...");
    b_Pesquisa->setHint("Pesquisar categorias de entrada (F3)");
    lblCategoria = create<ui::Label>("lblCategoria", pnlCabecalho);
    lbPreenchimento = create<ui::Label>("lbPreenchimento", pnlCabecalho,
                                        "* Preencher a Data de Entrada e Categoria para os ítens serem exibidos");
    lbPreenchimento->setFontColor(ui::clRed);
    btnVisualizaRegrasImpostos = create<ui::Button>("btnVisualizaRegrasImpostos", pnlCabecalho, "...");
    btnVisualizaRegrasImpostos->setHint("Visualizar Regras de Impostos");
    btnVisualizaRegrasImpostos->setVisible(false);
    btnVisualizaRegrasImpostos->onClick = [this] { btnVisualizaRegrasImpostosClick(); };
    // The rule viewer is created once with the form and kept; btnVisualizaRegrasImpostosClick only
    // passes it the three rule ids of the current row.
    F_Nota_Entrada_Detalhe_Item_RegrasImposto = create<TF_Nota_Entrada_Detalhe_Item_RegrasImposto>(
        "F_Nota_Entrada_Detalhe_Item_RegrasImposto", this);
    btnPreview = create<ui::Button>("btnPreview", pnlCabecalho, "&DANFE");
    btnPreview->onClick = [this] { btnPreviewClick(); };
    // the groups a category shows take this room: the header's fields do not move for them
    pnlVinculos = create<ui::Panel>("pnlVinculos", pnlCabecalho);
    pnlVinculos->setAlign(ui::Align::Right);
    pnlVinculos->setWidth(460);
    // The entry date comes first in the tab order. The mapping reads vImpostoEntradaAutomatico
    // when the category field is left, and that flag depends on the date, so a date typed after
    // the mapping no longer changes the codes already written.
    FirstTabField = edt_Data;

    // The tables have to exist before the grids: criaGrade binds its views to the data sources
    // made in criaTabelas and stores pointers to RxMemoryData and RxMTitulos in its lookup
    // buttons.
    criaTabelas();
    criaGrade();
    criaDistribuicao();
    criaVinculos();
    criaOrdensCompra();
    criaContrato();
    criaRelatorio();

    pnlGerandoNota = create<ui::Panel>("pnlGerandoNota", this, "Aguarde, criando nota!");
    pnlGerandoNota->setVisible(false);

    // The costly work hangs on leaving the field, not on each keystroke: the exit queries the
    // category, maps the rows and builds the titles, while the change handler just refreshes the
    // hint.
    edt_CategoriaEntrada->onExit = [this] { edt_CategoriaEntradaExit(); };
    edt_CategoriaEntrada->onChange = [this] { edt_CategoriaEntradaChange(); };
    // F3 presses the search button instead of calling the search itself, so key and mouse take the
    // same path.
    edt_CategoriaEntrada->onKeyDown = [this](int& k, ui::ShiftState) {
        if (k == ui::key::F3) b_Pesquisa->click();
    };
    // the V2 form decides the automatic taxes only when shown
    edt_Data->onChange = [this] {
        atualizaDica();
        if (politica.geracao == Geracao::V3) HabilitaDesabilitaImpostoEntradaAutomatico();
    };
    b_Pesquisa->onClick = [this] { b_PesquisaClick(); };
    onShow = [this] { FormShow(); };
    // The flag is shared by all instances, and each new form resets it. A caller that imports
    // unattended therefore has to set it after construction; with it on, refusals are thrown with
    // their text instead of being shown in a box.
    ImportacaoMultiCTeOculta = false;
    // The derived forms share this constructor, so without the test a V1 or V2 form would take
    // over the V3 pointer as well.
    if (politica.geracao == Geracao::V3) F_Nota_Entrada_DE_PARA_Produtos_V3_Novo = this;
    created();
}

TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::~TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo() {
    // The comparison matters when two forms overlap: if a second one has registered itself
    // meanwhile, destroying the first must not clear the pointer to the second.
    if (F_Nota_Entrada_DE_PARA_Produtos_V3_Novo == this) F_Nota_Entrada_DE_PARA_Produtos_V3_Novo = nullptr;
}

// Creates the three memory tables for items, titles and referenced documents, plus the queries for
// advances and for the category. The fields are added first, since formats and events are attached
// through fieldByName and need the field to be there.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::criaTabelas() {
    using data::FieldType;
    RxMemoryData = create<data::MemTable>("RxMemoryData");
    // tamanho is the length of a text field; numeric fields carry 0 there.
    struct Campo {
        const char* nome;
        FieldType tipo;
        int tamanho;
    };
    // The pairs ending in De and Para hold the supplier's code and the company's own. Codes are
    // text, not numbers, so that leading zeros survive: ReducaoIcmsValidate compares IcmsPara with
    // "020" and "070". The three id_parametro fields remember which automatic rule filled the row,
    // for the rule viewer.
    static const Campo itens[] = {
        {"ProdutoDe", FieldType::String, 20},          {"ProdutoDescricao", FieldType::String, 40},
        {"ProdutoQtde", FieldType::Float, 0},          {"ProdutoUnitario", FieldType::Float, 0},
        {"ProdutoValor", FieldType::Float, 0},         {"ProdutoValorLiquido", FieldType::Float, 0},
        {"UnidadeMedida", FieldType::String, 20},      {"ProdutoPara", FieldType::String, 20},
        {"DescricaoProdutoPara", FieldType::String, 60}, {"NotaRemessa", FieldType::Integer, 0},
        {"UnidadeMaterial", FieldType::String, 20},    {"QtdeCxPc", FieldType::Integer, 0},
        {"QuantidadeCompra", FieldType::Float, 0},     {"FatorConversao", FieldType::Float, 0},
        {"UnidadeEstoque", FieldType::String, 20},     {"QuantidadeConvertida", FieldType::Float, 0},
        {"AplicacaoDireta", FieldType::Integer, 0},    {"CodigoAlmoxarifado", FieldType::Float, 0},
        {"AgruparMaterial", FieldType::String, 20},    {"CfopDe", FieldType::String, 20},
        {"CfopPara", FieldType::String, 20},           {"IcmsDe", FieldType::String, 20},
        {"IcmsPara", FieldType::String, 20},           {"AliquotaIcms", FieldType::Float, 0},
        {"ReducaoIcms", FieldType::Float, 0},          {"FORMATO_ICMS_ST_RETIDO", FieldType::Float, 0},
        {"BASE_CALCULO_ICMS_ST_RETIDO", FieldType::Float, 0}, {"ALIQUOTA_ICMS_ST_RETIDO", FieldType::Float, 0},
        {"VALOR_ICMS_ST_RETIDO", FieldType::Float, 0}, {"ALIQUOTA_RED_ICMS_ST_RETIDO", FieldType::Float, 0},
        {"IpiDe", FieldType::String, 20},              {"IpiPara", FieldType::String, 20},
        {"AliquotaIPI", FieldType::Float, 0},          {"CofinsDe", FieldType::String, 20},
        {"CofinsPara", FieldType::String, 20},         {"AliquotaPis", FieldType::Float, 0},
        {"AliquotaCofins", FieldType::Float, 0},       {"BaseCalculoIcms", FieldType::Float, 0},
        {"ValorIcms", FieldType::Float, 0},            {"BaseCalculoIcmsST", FieldType::Float, 0},
        {"AliquotaIcmsST", FieldType::Float, 0},       {"ValorIcmsST", FieldType::Float, 0},
        {"BaseCalculoIPI", FieldType::Float, 0},       {"ValorIPI", FieldType::Float, 0},
        {"BaseCalculoPIS", FieldType::Float, 0},       {"BaseCalculoCofins", FieldType::Float, 0},
        {"ValorPIS", FieldType::Float, 0},             {"ValorCofins", FieldType::Float, 0},
        {"DescontoItem", FieldType::Float, 0},         {"ValorFrete", FieldType::Float, 0},
        {"DespesasAcessorias", FieldType::Float, 0},   {"id_item", FieldType::Integer, 0},
        {"SequencialNotaSaida", FieldType::Integer, 0}, {"PctReducaoAliq", FieldType::Integer, 0},
        {"id_parametro_imp_ent_ICMS", FieldType::Float, 0}, {"id_parametro_imp_ent_IPI", FieldType::Float, 0},
        {"id_parametro_imp_ent_PISCOFINS", FieldType::Float, 0},
    };
    for (const Campo& c : itens) RxMemoryData->addField(c.nome, c.tipo, c.tamanho);
    // Display formats change what the grid shows and not what is stored. The three decimals given
    // to the quantities below match the rounding done when the conversion factor changes.
    for (const char* n : {"ProdutoQtde"}) RxMemoryData->fieldByName(n).setDisplayFormat("#,###,##0.00");
    for (const char* n : {"ProdutoUnitario", "ProdutoValor", "ProdutoValorLiquido"})
        RxMemoryData->fieldByName(n).setDisplayFormat("###,###,###,##0.00");
    for (const char* n : {"QuantidadeCompra", "QuantidadeConvertida"})
        RxMemoryData->fieldByName(n).setDisplayFormat("#,0.000");
    for (const char* n : {"AliquotaIcms", "AliquotaIPI"}) RxMemoryData->fieldByName(n).setDisplayFormat(",0.00");   // a rate of 7: "7,00", not "07,00"
    for (const char* n : {"AliquotaPis", "AliquotaCofins"}) RxMemoryData->fieldByName(n).setDisplayFormat(",0.0000");
    // A new row starts with its rates at 0, so an item whose document names no rate carries 0 and
    // not an empty field. The mapping later writes only the rates that the document really brings.
    RxMemoryData->onNewRecord = [](data::Dataset& d) {
        for (const char* n : {"AliquotaIPI", "AliquotaPis", "AliquotaCofins", "AliquotaIcms", "AliquotaIcmsST"})
            d.fieldByName(n).setFloat(0);
    };
    // Every write to the own material, typed, looked up or mapped, leads to aplicaMaterial, which
    // fills description, units, factor and warehouse. That method also posts the row, so code that
    // goes on writing after setting ProdutoPara has to reopen it.
    RxMemoryData->fieldByName("ProdutoPara").onChange = [this](data::Field&) { aplicaMaterial(); };
    // The factor drives both quantities. The purchase quantity repeats the document's, and the
    // stock quantity is that quantity times the factor, rounded to three decimals: 7 with a factor
    // of 0.3333 gives 2.3331 and is stored as 2.333. An empty factor leaves both as they were.
    RxMemoryData->fieldByName("FatorConversao").onChange = [this](data::Field& f) {
        if (f.isNull()) return;
        data::Dataset& d = *RxMemoryData;
        d.fieldByName("QuantidadeCompra").setFloat(numero(d, "ProdutoQtde"));
        d.fieldByName("QuantidadeConvertida").setFloat(rtl::roundTo(numero(d, "ProdutoQtde") * f.asFloat(), -3));
    };
    // For the code fields the work is split: the validate handlers refuse a wrong code by
    // throwing, and the change handlers open or lock the rate columns and zero the rates of
    // untaxed codes. Code that writes a tax code and its rate must therefore write the code first.
    RxMemoryData->fieldByName("CfopPara").onValidate = [this](data::Field& f) { CfopParaValidate(f); };
    RxMemoryData->fieldByName("IcmsPara").onValidate = [this](data::Field& f) { IcmsParaValidate(f); };
    RxMemoryData->fieldByName("IcmsPara").onChange = [this](data::Field& f) { IcmsParaChange(f); };
    RxMemoryData->fieldByName("IpiPara").onValidate = [this](data::Field& f) { IpiParaValidate(f); };
    RxMemoryData->fieldByName("IpiPara").onChange = [this](data::Field& f) { IpiParaChange(f); };
    RxMemoryData->fieldByName("CofinsPara").onValidate = [this](data::Field& f) { CofinsParaValidate(f); };
    RxMemoryData->fieldByName("CofinsPara").onChange = [this](data::Field& f) { CofinsParaChange(f); };
    RxMemoryData->fieldByName("ReducaoIcms").onValidate = [this](data::Field& f) { ReducaoIcmsValidate(f); };
    RxMemoryData->fieldByName("NotaRemessa").onValidate = [this](data::Field& f) { NotaRemessaValidate(f); };
    RxMemoryData->fieldByName("UnidadeMaterial").onValidate = [this](data::Field& f) { UnidadeMaterialValidate(f); };
    DS_RxMemoryData = create<data::DataSource>("DS_RxMemoryData");
    DS_RxMemoryData->setDataSet(RxMemoryData);

    RxMTitulos = create<data::MemTable>("RxMTitulos");
    RxMTitulos->addField("Fornecedor", FieldType::Float);
    RxMTitulos->addField("RazaoSocial", FieldType::String, 100);
    // Seven characters is all the field takes, which is why insereTitulo and insereAdiantamento
    // cut the number before writing it.
    RxMTitulos->addField("NumeroDuplicata", FieldType::String, 7);
    RxMTitulos->addField("Valor", FieldType::Float).setDisplayFormat("###,###,###,##0.00");
    RxMTitulos->addField("Sequencial", FieldType::Integer);
    RxMTitulos->addField("DataVencimento", FieldType::Date);
    RxMTitulos->addField("Aprovado", FieldType::Integer);
    // 1 marks an advance that was attached to the note, 0 an ordinary title. The flag decides the
    // blue colour, blocks editing, and selects the rows that ofereceAdiantamentos adds up.
    RxMTitulos->addField("Adiantamento", FieldType::Integer);
    RxMTitulos->addField("SequencialTitulo", FieldType::Float);
    // Calculated from Adiantamento and not stored, so the remark shown to the clerk cannot drift
    // away from the flag.
    RxMTitulos->addField("AdiantamentoDescricao", FieldType::String, 40, data::FieldKind::Calculated);
    // Rows inserted without saying otherwise are ordinary titles with no sequence number, which is
    // what a title added by hand starts as.
    RxMTitulos->onNewRecord = [](data::Dataset& d) {
        d.fieldByName("Adiantamento").setInteger(0);
        d.fieldByName("Sequencial").setInteger(0);
    };
    RxMTitulos->onCalcFields = [](data::Dataset& d) {
        d.fieldByName("AdiantamentoDescricao")
            .setString(d.fieldByName("Adiantamento").asInteger() == 1 ? "Adiantamento" : "");
    };
    // Writing the supplier also fetches its registered name into RazaoSocial. Code that wants
    // another name there must write it after the supplier, or the lookup replaces it.
    RxMTitulos->fieldByName("Fornecedor").onChange = [this](data::Field& f) { fornecedorTituloChange(f); };
    DS_RxMTitulos = create<data::DataSource>("DS_RxMTitulos");
    DS_RxMTitulos->setDataSet(RxMTitulos);

    RxMemoryDocRelacionados = create<data::MemTable>("RxMemoryDocRelacionados");
    RxMemoryDocRelacionados->addField("Nota", FieldType::Float);
    // The issue date is text here because the older forms copy it from the CT-e exactly as the
    // document gives it, without converting it.
    RxMemoryDocRelacionados->addField("DataEmissao", FieldType::String, 100);
    RxMemoryDocRelacionados->addField("especie", FieldType::String, 7);
    RxMemoryDocRelacionados->addField("serie", FieldType::String, 19);
    // The width is that of a full access key, 44 digits; insereDocumentoReferenciado cuts series,
    // number and model out of it by position.
    RxMemoryDocRelacionados->addField("chaveacesso", FieldType::String, 44);
    RxMemoryDocRelacionados->addField("Mod", FieldType::String, 20);
    RxMemoryDocRelacionados->addField("Valor", FieldType::String, 20);
    // 1 when the key was found in neither the entry nor the issued notes; the row then shows what
    // could be read from the key itself.
    RxMemoryDocRelacionados->addField("NotaNaoEncontrada", FieldType::Integer);
    RxMemoryDocRelacionados->addField("sequencial_nota", FieldType::Float);
    RxMemoryDocRelacionados->addField("tipo_doc", FieldType::String, 10);
    RxMemoryDocRelacionados->addField("situacao", FieldType::String, 30);
    DS_RxMemoryDocRelacionados = create<data::DataSource>("DS_RxMemoryDocRelacionados");
    DS_RxMemoryDocRelacionados->setDataSet(RxMemoryDocRelacionados);

    // Lists the supplier's advances and contract titles that still have money open. The open value
    // is the title less what was paid, compensated and refunded: 1000 with 300 paid and 200
    // compensated leaves 500. The supplier is matched by its own registration, its head office or
    // a sister branch, and the company likewise through its branches. PAGO is null while nothing
    // was paid, so such titles come in through the first outer condition, which also wants no
    // entry note linked to them.
    Q_Titulo_Adiantamento = create<data::Query>("Q_Titulo_Adiantamento");
    Q_Titulo_Adiantamento->sql = {
        "/*PRG 1766*/ SELECT * FROM (SELECT T.CODIGO_EMPRESA, T.SEQUENCIAL_TITULO_PAGAR, T.DATA_EMISSAO, T.NUMERO_TITULO,",
        "       T.DATA_VENCIMENTO, T.VALOR,",
        "       T.VALOR - (NVL((SELECT SUM(V.VALOR_PAGO) FROM KALDO_MAT.VENCIMENTOS_NOTA V",
        "                        WHERE V.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR), 0)",
        "                + NVL(KALDO_FIN.PKG_TITULO_PAGAR.ValorCompensacaoAdiantamento(T.SEQUENCIAL_TITULO_PAGAR), 0)",
        "                + NVL(KALDO_FIN.PKG_ADIANTAMENTO_FORNECEDOR.VALOR_RESSARCIMENTO(A.ID_ADIANTAMENTO_FORNECEDOR), 0)) "
        "VALOR_ABERTO,",
        "       NVL((SELECT SUM(KALDO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(R.SEQUENCIAL_TITULO_RECEBER, SYSDATE))",
        "              FROM KALDO_FIN.ADIANTAMENTO_RESARCIMENTO R",
        "             WHERE R.ID_ADIANTAMENTO_FORNECEDOR = A.ID_ADIANTAMENTO_FORNECEDOR), 0) RESSARCIMENTO_ABERTO,",
        "       T.DATA_BAIXA,",
        "       CASE T.ORIGEM WHEN 'M' THEN 'Materiais' WHEN 'T' THEN 'Contratos' WHEN 'A' THEN 'Adiantamento'",
        "                     WHEN 'D' THEN 'Diversos' WHEN 'P' THEN 'Previsões' END DESCRICAO_ORIGEM,",
        "       T.CODIGO_FORNECEDOR, F.RAZAO_SOCIAL RAZAO_SOCIAL_FORNECEDOR,",
        "       CASE WHEN T.SITUACAO_APROVACAO = 'A' THEN 1 ELSE 0 END SITUACAO_APROVACAO,",
        "       CASE WHEN NVL(A.ANO_ORDEM_COMPRA, 0) <> 0 AND NVL(A.NUMERO_ORDEM_COMPRA, 0) <> 0",
        "            THEN A.ANO_ORDEM_COMPRA || '/' || A.NUMERO_ORDEM_COMPRA END OC,",
        "       A.ANO_ORDEM_COMPRA, A.NUMERO_ORDEM_COMPRA,",
        "       (SELECT SUM(V.VALOR_PAGO) FROM KALDO_MAT.VENCIMENTOS_NOTA V",
        "         WHERE V.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR) PAGO,",
        "       (SELECT COUNT(*) FROM KALDO_MAT.VENCIMENTOS_NOTA V",
        "         WHERE V.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR) VENCIMENTOS,",
        "       T.SEQUENCIAL_NOTA_ENTRADA,",
        "       NVL(KALDO_FIN.PKG_ADIANTAMENTO_FORNECEDOR.VALOR_RESSARCIMENTO(A.ID_ADIANTAMENTO_FORNECEDOR), 0) RESSARCIDO",
        "  FROM KALDO_FIN.TITULO_PAGAR T",
        "  JOIN KALDO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR",
        "  LEFT JOIN KALDO_FIN.ADIANTAMENTO_FORNECEDOR A ON A.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR",
        " WHERE T.ORIGEM IN ('A', 'T')",
        "   AND T.SEQUENCIAL_TITULO_PAGAR NOT IN (SELECT C.NUMERO FROM KALDO.CLAUSULA_IN C WHERE C.CHAVE = 1)",
        "   AND (F.CGC = :CGC_FORNECEDOR OR F.CGC_MATRIZ = :CGC_FORNECEDOR",
        "        OR EXISTS (SELECT 1 FROM KALDO_MAT.FORNECEDOR E WHERE E.CGC = :CGC_FORNECEDOR",
        "                      AND E.CGC_MATRIZ IS NOT NULL AND (F.CGC_MATRIZ = E.CGC_MATRIZ OR F.CGC = E.CGC_MATRIZ)))",
        "   AND (T.CODIGO_EMPRESA = :CODIGO_EMPRESA",
        "        OR T.CODIGO_EMPRESA IN (SELECT L.CODIGO_EMPRESA_FILIAL FROM KALDO_FIS.FILIAL L",
        "                                 WHERE L.CODIGO_EMPRESA = :CODIGO_EMPRESA)",
        "        OR T.CODIGO_EMPRESA IN (SELECT L.CODIGO_EMPRESA FROM KALDO_FIS.FILIAL L",
        "                                 WHERE L.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA)",
        "        OR T.CODIGO_EMPRESA IN (SELECT L2.CODIGO_EMPRESA_FILIAL FROM KALDO_FIS.FILIAL L",
        "                                 JOIN KALDO_FIS.FILIAL L2 ON L2.CODIGO_EMPRESA = L.CODIGO_EMPRESA",
        "                                 WHERE L.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA))) X",
        " WHERE ((X.VENCIMENTOS = 0 AND X.SEQUENCIAL_NOTA_ENTRADA IS NULL)",
        "        OR X.VALOR > X.PAGO + X.RESSARCIDO)",
        "   AND X.VALOR_ABERTO > 0",
        " ORDER BY X.ANO_ORDEM_COMPRA, X.NUMERO_ORDEM_COMPRA"};
    // The formats are set after opening because that is when the columns of the SELECT can be
    // found by name.
    Q_Titulo_Adiantamento->afterOpen = [](data::Dataset& d) {
        for (const char* c : {"VALOR", "VALOR_ABERTO", "RESSARCIMENTO_ABERTO"}) d.fieldByName(c).setDisplayFormat(",0.00");
    };

    // The settings of one entry category. Most flags pass through NVL, so that an unset one reads
    // as 0 and a plain comparison with 1 is enough in edt_CategoriaEntradaExit.
    q_CategoriaEntrada = create<data::Query>("q_CategoriaEntrada");
    q_CategoriaEntrada->sql = {
        "/*PRG# 1754*/ SELECT C.SEQUENCIAL_CATEGORIA_ENTRADA \"Código\", C.DESCRICAO \"Descrição\",",
        "       C.RELACIONAR_DOCUMENTOS, NVL(C.DEVOLUCAO, 0) DEVOLUCAO, NVL(C.REALIZAR_APONTAMENTO_RET_REM, 0) "
        "REALIZAR_APONTAMENTO_RET_REM,",
        "       C.UTILIZA_QUANTIDADE_CAIXA, NVL(C.NOTA_COMPLEMENTO, 0) NOTA_COMPLEMENTO, NVL(C.SERVICOS, 0) SERVICOS,",
        "       C.ID_MODALIDADE_TRANSPORTE, NVL(C.SOLICITAR_BOLETIM_OCORRENCIA, 0) SOLICITAR_BOLETIM_OCORRENCIA,",
        "       NVL(C.CONTRATO_DESPESA, 0) CONTRATO_DESPESA, NVL(C.EXIGE_ORDEM_COMPRA_ANIMAIS, 0) "
        "EXIGE_ORDEM_COMPRA_ANIMAIS,",
        "       NVL(C.IMPRIME_NOTA_DEVOLUCAO, 0) IMPRIME_NOTA_DEVOLUCAO, NVL(C.FRETE, 0) FRETE,",
        "       NVL(C.PERMITIR_TRANSP_INTERESTADUAL, 0) PERMITIR_TRANSP_INTERESTADUAL, C.EMPENHO_FRETE, C.OBJETO_CUSTO_FRETE,",
        "       NVL(C.OBTER_CONTA_DOC_REFERENCIADO, 0) OBTER_CONTA_DOC_REFERENCIADO,",
        "       NVL(C.INFORMAR_QTDE_AUX_MOV_ESTOQUE, 0) INFORMAR_QTDE_AUX_MOV_ESTOQUE",
        "  FROM KALDO_MAT.CATEGORIA_NOTA_ENTRADA C",
        " WHERE C.SEQUENCIAL_CATEGORIA_ENTRADA = :sequencial_categoria_entrada"};
}

// Builds the three grids and their columns, lookup buttons and colours. Visibility and read-only
// state set here are only the starting point: the category, the tax code handlers and the
// automatic rules change them later by field name, so a column must keep its name even where it is
// hidden.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::criaGrade() {
    grpDocReferenciados = create<ui::GroupBox>("grpDocReferenciados", this, "Documentos Referenciados");
    grpDocReferenciados->setAlign(ui::Align::Bottom);
    cxGrid3 = create<ui::Grid>("cxGrid3", grpDocReferenciados);
    cxGrid3->setAlign(ui::Align::Client);
    cxGrid3DBTableView1 = create<ui::GridView>("cxGrid3DBTableView1");
    cxGrid3->setView(cxGrid3DBTableView1);
    cxGrid3DBTableView1->setDataSource(DS_RxMemoryDocRelacionados);
    for (auto [c, t] : {std::pair{"Mod", "Modelo"}, {"Nota", "Nota"}, {"DataEmissao", "Data Emissão"},
                        {"especie", "Espécie"}, {"serie", "Série"}, {"chaveacesso", "Chave Acesso"}})
        cxGrid3DBTableView1->addColumn(c, t);
    // The column stays in the view without being shown, since the clerk sees the same fact in
    // words under "Tipo Doc.".
    cxGrid3DBTableView1->addColumn("NotaNaoEncontrada", "NotaNaoEncontrada")->visible = false;
    cxGrid3DBTableView1->addColumn("tipo_doc", "Tipo Doc.");
    cxGrid3DBTableView1->onCustomDrawCell = [this](ui::CellDraw& c) { cxGridDBTableView1CustomDrawCell(c); };
    // Both warning panels start hidden here, and FormShow hides them again at each showing so that
    // no warning of an earlier document remains.
    pnlDocRefNaoEncontrado = create<ui::Panel>("pnlDocRefNaoEncontrado", grpDocReferenciados);
    pnlDocRefNaoEncontrado->setAlign(ui::Align::Bottom);
    lbDocRefNaoEncontrado = create<ui::Label>("lbDocRefNaoEncontrado", pnlDocRefNaoEncontrado);
    lbDocRefNaoEncontrado->setFontColor(ui::clRed);
    pnlDocRefNaoEncontradoSaida = create<ui::Panel>("pnlDocRefNaoEncontradoSaida", grpDocReferenciados);
    pnlDocRefNaoEncontradoSaida->setAlign(ui::Align::Bottom);
    create<ui::Label>("lbDocRefNaoEncontradoSaida", pnlDocRefNaoEncontradoSaida,
                      "Documento referenciado como Nota de Saída não autorizado.")
        ->setFontColor(ui::clBlue);
    for (ui::Panel* p : {pnlDocRefNaoEncontrado, pnlDocRefNaoEncontradoSaida}) p->setVisible(false);

    grpTitulos = create<ui::GroupBox>("grpTitulos", this, "Títulos a Pagar");
    grpTitulos->setAlign(ui::Align::Bottom);
    pTituloPagar = create<ui::Panel>("pTituloPagar", grpTitulos);
    pTituloPagar->setAlign(ui::Align::Left);
    sbInserirTitulo = create<ui::Button>("sbInserirTitulo", pTituloPagar, "+");
    sbInserirTitulo->setHint("Inclui Titulo");
    sbExcluirTitulo = create<ui::Button>("sbExcluirTitulo", pTituloPagar, "-");
    sbExcluirTitulo->setHint("Exclui Titulo");
    sbInserirTitulo->onClick = [this] { sbInserirTituloClick(); };
    sbExcluirTitulo->onClick = [this] { sbExcluirTituloClick(); };
    cxGrid2 = create<ui::Grid>("cxGrid2", grpTitulos);
    cxGrid2->setAlign(ui::Align::Client);
    cxGrid2->setPopupMenu(PopupMenu2);
    Modifica1->visible = false;
    // The popup entries press the buttons instead of repeating their code, so both ways of adding
    // or deleting a title go through one handler.
    Adiciona1->onClick = [this] { sbInserirTitulo->click(); };
    Exclui1->onClick = [this] { sbExcluirTitulo->click(); };
    cxGrid2DBTableView1 = create<ui::GridView>("cxGrid2DBTableView1");
    cxGrid2->setView(cxGrid2DBTableView1);
    cxGrid2DBTableView1->setDataSource(DS_RxMTitulos);
    cxGrid2DBTableView1->goToNextCellOnEnter = true;
    for (auto [c, t] : {std::pair{"Fornecedor", "Fornecedor"}, {"RazaoSocial", "Razão Social"},
                        {"DataVencimento", "Data Vencimento"}, {"Valor", "Valor"}})
        cxGrid2DBTableView1->addColumn(c, t);
    // the clerk edits a title's supplier, due date and value; the name follows the supplier
    cxGrid2DBTableView1->columnByFieldName("RazaoSocial")->readOnly = true;
    // These three are working values: approval, the key of the advance's title, and the mark of an
    // advance. The drawing handler below reads the mark although the clerk does not see its
    // column.
    for (const char* c : {"Aprovado", "SequencialTitulo", "Adiantamento"}) cxGrid2DBTableView1->addColumn(c, c)->visible = false;
    cxGrid2DBTableView1->addColumn("AdiantamentoDescricao", "Observação")->readOnly = true;
    // A footer with the sum lets the clerk compare the titles with the document's total in the
    // header; the V1 form has none.
    if (politica.geracao != Geracao::V1) {
        ui::GridColumn* valor = cxGrid2DBTableView1->columnByFieldName("Valor");
        valor->footerKind = ui::SummaryKind::Sum;
        valor->footerFormat = "###,###,###,##0.00";
        cxGrid2DBTableView1->showFooter = true;
    }
    // an attached advance stays as it is, in blue
    cxGrid2DBTableView1->onEditing = [this](ui::GridColumn*, bool& permite) {
        // The check looks at the table's current record, which is the row being edited. Any other
        // row keeps the permission the grid came with.
        if (RxMTitulos->fieldByName("Adiantamento").asInteger() == 1) permite = false;
    };
    cxGrid2DBTableView1->onCustomDrawCell = [](ui::CellDraw& c) {
        c.fontColor = ui::clWindowText;
        if (c.selected) {
            // no highlight: black on the window colour
            c.fontColor = ui::clBlack;
            c.brush = ui::clWindow;
        }
        // This test comes after the colours for a selected row, so an advance stays blue even when
        // selected. The null test comes first because a row may be drawn before the mark has a
        // value.
        if (!c.valueOf("Adiantamento").isNull() && data::valueAsInteger(c.valueOf("Adiantamento")) == 1)
            c.fontColor = ui::clBlue;
    };

    cxGrid1 = create<ui::Grid>("cxGrid1", this);
    cxGrid1->setAlign(ui::Align::Client);
    cxGrid1DBBandedTableView1 = create<ui::GridView>("cxGrid1DBBandedTableView1");
    cxGrid1->setView(cxGrid1DBBandedTableView1);
    ui::GridView* v = cxGrid1DBBandedTableView1;
    v->setDataSource(DS_RxMemoryData);
    v->goToNextCellOnEnter = true;
    // The columns refer to these bands by position, 0 to 6, and the older forms hide the band at
    // index 4. A band inserted in the middle would shift both, so a new one belongs at the end or
    // needs the indexes adjusted.
    v->bands = {{"Itens", 0, true}, {"Material", 0, true}, {"CFOP", 0, true}, {"ICMS", 0, true},
                {"ICMS ST", 0, true}, {"IPI", 0, true},      {"PIS/COFINS", 0, true}};
    struct Coluna {
        const char* campo;
        const char* titulo;
        int banda;
        bool somenteLeitura;
    };
    // The last value is the state the column starts in. The own tax codes are locked later when
    // automatic rules apply, the rates are opened or locked by the chosen code, and the two
    // quantities are opened by the category.
    static const Coluna colunas[] = {
        {"ProdutoDe", "Código", 0, true},          {"ProdutoDescricao", "Descrição", 0, false},
        {"ProdutoQtde", "Qtde", 0, true},          {"ProdutoUnitario", "Unitário", 0, true},
        {"ProdutoValor", "Valor Bruto", 0, true},  {"ProdutoValorLiquido", "Valor Líquido", 0, true},
        {"UnidadeMedida", "Und", 0, false},        {"ProdutoPara", "Código", 1, false},
        {"DescricaoProdutoPara", "Descrição", 1, true}, {"UnidadeMaterial", "Und", 1, false},
        {"QuantidadeCompra", "Qtde Compra", 1, true}, {"FatorConversao", "Fator", 1, false},
        {"UnidadeEstoque", "Und Estoque", 1, true}, {"QuantidadeConvertida", "Qtde Estoque", 1, true},
        {"AplicacaoDireta", "Ap.D", 1, true},      {"CodigoAlmoxarifado", "Almox", 1, false},
        {"AgruparMaterial", "Agrupar Qtde*", 1, false}, {"QtdeCxPc", "Qtde Cx/Pç", 1, false},
        {"NotaRemessa", "Nota Remessa", 1, false},
        {"CfopDe", "DE", 2, true},
        {"CfopPara", "PARA", 2, false},            {"IcmsDe", "DE", 3, true},
        {"IcmsPara", "PARA", 3, false},            {"AliquotaIcms", "Alíq.", 3, false},
        {"ReducaoIcms", "% Redução", 3, false},    {"FORMATO_ICMS_ST_RETIDO", "Formato", 4, false},
        {"BASE_CALCULO_ICMS_ST_RETIDO", "Base Cálculo", 4, false}, {"ALIQUOTA_ICMS_ST_RETIDO", "Alíq.", 4, false},
        {"VALOR_ICMS_ST_RETIDO", "Valor", 4, false}, {"ALIQUOTA_RED_ICMS_ST_RETIDO", "Alíq Red.", 4, false},
        {"IpiDe", "DE", 5, true},                  {"IpiPara", "PARA", 5, false},
        {"AliquotaIPI", "Alíq.", 5, false},        {"CofinsDe", "DE", 6, true},
        {"CofinsPara", "PARA", 6, false},          {"AliquotaPis", "Alíq.PIS", 6, false},
        {"AliquotaCofins", "Alíq.COF", 6, false},
    };
    for (const Coluna& c : colunas) {
        ui::GridColumn* col = v->addColumn(c.campo, c.titulo);
        col->band = c.banda;
        col->readOnly = c.somenteLeitura;
    }
    // the forms of a retained ST, chosen from their list
    Q_FormatoST = create<data::MemTable>("Q_FormatoST");
    Q_FormatoST->addField("ID", data::FieldType::Float);
    Q_FormatoST->addField("DESCRICAO", data::FieldType::String, 60);
    Q_FormatoST->open();
    // The first row has no key, so the clerk can choose it to take the format back. Key 1 is the
    // one mapeiaFiscalNFe writes when the document brings a value of withheld ST.
    Q_FormatoST->appendRecord({Value(), Value(std::string())});
    Q_FormatoST->appendRecord({Value(1.0), Value(std::string("ICMS Retido por ST"))});
    Q_FormatoST->appendRecord({Value(2.0), Value(std::string("ICMS/ST Apurado no Momento da Entrada no Estabelecimento"))});
    DS_FormatoST = create<data::DataSource>("DS_FormatoST");
    DS_FormatoST->setDataSet(Q_FormatoST);
    // The field keeps the numeric key while the cell shows the description found for it in the
    // list.
    if (ui::GridColumn* formato = v->columnByFieldName("FORMATO_ICMS_ST_RETIDO")) {
        formato->kind = ui::ColumnKind::LookupCombo;
        formato->listSource = DS_FormatoST;
        formato->listKeyField = "ID";
        formato->listField = "DESCRICAO";
    }
    for (auto [campo, largura] : {std::pair{"ProdutoDescricao", 220}, {"DescricaoProdutoPara", 220},
                                  {"ProdutoValor", 90}, {"ProdutoValorLiquido", 90}, {"QuantidadeCompra", 80},
                                  {"QuantidadeConvertida", 80}, {"UnidadeEstoque", 70}, {"AgruparMaterial", 80}})
        v->columnByFieldName(campo)->width = largura;
    for (auto [campo, largura] : {std::pair{"RazaoSocial", 260}, {"DataVencimento", 90}, {"Valor", 90}})
        cxGrid2DBTableView1->columnByFieldName(campo)->width = largura;
    cxGrid3DBTableView1->columnByFieldName("chaveacesso")->width = 320;
    // tipo selects the case of abrePesquisa that supplies the values. mantemEdicao leaves the row
    // in edit after the choice, where otherwise botaoPesquisa posts it at once.
    struct Botao {
        ui::GridView* view;
        data::Dataset* dados;
        const char* campo;
        int tipo;
        bool mantemEdicao;
    };
    // Types 1 to 4 are the tax codes, and botaoPesquisa refuses exactly these while automatic
    // rules are on. The last entry belongs to the title grid, so each entry names its own view and
    // table.
    const Botao botoes[] = {{v, RxMemoryData, "ProdutoPara", 0, false},   {v, RxMemoryData, "CfopPara", 1, false},
                            {v, RxMemoryData, "IcmsPara", 2, false},      {v, RxMemoryData, "IpiPara", 3, false},
                            {v, RxMemoryData, "CofinsPara", 4, false},    {v, RxMemoryData, "CodigoAlmoxarifado", 5, true},
                            {v, RxMemoryData, "UnidadeMaterial", 7, false}, {v, RxMemoryData, "NotaRemessa", 10, false}, {cxGrid2DBTableView1, RxMTitulos, "Fornecedor", 6, true}};
    for (const Botao& b : botoes) {
        ui::GridColumn* c = b.view->columnByFieldName(b.campo);
        c->buttons = {"..."};
        // F3 acts as the button in the mapping and supplier columns, not in the warehouse,
        // unit and shipment-note ones
        const std::string campo = b.campo;
        if (campo != "CodigoAlmoxarifado" && campo != "UnidadeMaterial" && campo != "NotaRemessa")
            c->buttonKey = ui::key::F3;
        // The handler copies b instead of referring to it, because the array is local and gone
        // once this method returns. A reference would dangle by the time a button is pressed.
        c->onButtonClick = [this, b](int) { botaoPesquisa(*b.dados, b.campo, b.tipo, b.mantemEdicao); };
    }
    // a typed material: every mapped row applied again first, the typed one after
    v->columnByFieldName("ProdutoPara")->onValidate = [this](data::Value& novo, bool&, std::string&) {
        // Clearing the code asks for nothing; only a typed material starts the update of the other
        // rows.
        if (!data::valueAsString(novo).empty()) AtualizaProdutosItens();
    };
    // The box count and the shipment note appear only when the chosen category asks for them, so
    // both start out of sight.
    v->columnByFieldName("QtdeCxPc")->visible = false;
    v->columnByFieldName("NotaRemessa")->visible = false;
    // The older forms' grids: no reduction and no withheld ST (band "ICMS ST"); the V1 form
    // neither groups quantities nor shows net value, purchase quantity, stock unit or rates,
    // and names the gross value and the stock quantity its own way.
    auto esconde = [v](const char* campo) {
        // A hidden column is also made read-only, so nothing can be entered into a value this form
        // does not show.
        ui::GridColumn* c = v->columnByFieldName(campo);
        c->visible = false;
        c->readOnly = true;
    };
    if (politica.geracao != Geracao::V3) {
        for (const char* c : {"ReducaoIcms", "FORMATO_ICMS_ST_RETIDO", "BASE_CALCULO_ICMS_ST_RETIDO",
                              "ALIQUOTA_ICMS_ST_RETIDO", "VALOR_ICMS_ST_RETIDO", "ALIQUOTA_RED_ICMS_ST_RETIDO"})
            esconde(c);
        v->bands[4].visible = false;
    }
    if (politica.geracao == Geracao::V1) {
        for (const char* c : {"AgruparMaterial", "ProdutoValorLiquido", "QuantidadeCompra", "UnidadeEstoque",
                              "AliquotaIcms", "AliquotaIPI", "AliquotaPis", "AliquotaCofins"})
            esconde(c);
        v->columnByFieldName("ProdutoValor")->setCaption("Valor");
        v->columnByFieldName("QuantidadeConvertida")->setCaption("Quantidade");
    }
    // The grouping mark is text in the table, so the check box has to be told which words stand
    // for its two states. Code that tests the field must compare with exactly these spellings.
    ui::GridColumn* agrupa = v->columnByFieldName("AgruparMaterial");
    agrupa->kind = ui::ColumnKind::CheckBox;
    agrupa->valueChecked = "True";
    agrupa->valueUnchecked = "False";
    ui::GridColumn* liquido = v->columnByFieldName("ProdutoValorLiquido");
    liquido->footerKind = ui::SummaryKind::Sum;
    liquido->footerFormat = "###,###,###,##0.00";
}

// ---------------------------------------------------------------- binding and load

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::ExecutaWS(const std::string& sEspecie) {
    // Any species other than "NFE" is read as a CT-e. The result feeds the whole form, and the
    // issuer's registration copied below is what the load, the material links and the advance
    // search use to find the supplier.
    doc = LeDocumento(XMLDocument1.XML, sEspecie == "NFE" ? "NFE" : "CTE", politica.geracao);
    CNPJDestinatario = doc.CNPJDestinatario;
    CNPJEmitente = doc.CNPJEmitente;
    // The V1 form additionally keeps who takes the freight service, its registration and its role,
    // for a CT-e.
    if (politica.geracao == Geracao::V1 && !doc.nfe) {
        CNPJEmitenteCTe = doc.Tomador.cnpj;
        CNPJTipoCTe = doc.Tomador.tipo;
    }
}

// The base class shows first, then the automatic rules are decided and the document is loaded. The
// service mark is cleared at the end, because the load empties the category and no category is in
// force until the clerk enters one.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::FormShow() {
    TF_DetailGrid5::FormShow();
    for (ui::Panel* p : {pnlDocRefNaoEncontrado, pnlDocRefNaoEncontradoSaida}) p->setVisible(false);
    HabilitaDesabilitaImpostoEntradaAutomatico();
    CarregaDadosNotaFiscal();
    vCategoriaServico = 0;
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::btnVisualizaRegrasImpostosClick() {
    data::Dataset& d = *RxMemoryData;
    // Without a current row there are no rule ids to show. On a row filled without automatic rules
    // the id fields have no value, since only the three aplicaRegra methods write them.
    if (!d.active() || d.isEmpty() || !F_Nota_Entrada_Detalhe_Item_RegrasImposto) return;
    F_Nota_Entrada_Detalhe_Item_RegrasImposto->ChamaTela(numero(d, "id_parametro_imp_ent_ICMS"),
                                                        numero(d, "id_parametro_imp_ent_IPI"),
                                                        numero(d, "id_parametro_imp_ent_PISCOFINS"));
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::HabilitaDesabilitaImpostoEntradaAutomatico() {
    // The flag is rebuilt from scratch and ends up true only if the policy uses rules, a start
    // date is configured, and the entry date is filled and not before it. An entry on the start
    // day itself counts, because the time of day is dropped before comparing.
    vImpostoEntradaAutomatico = false;
    std::optional<rtl::DateTime> inicio =
        politica.regrasAutomaticas ? InicioImpostoEntradaAutomatico() : std::optional<rtl::DateTime>();
    if (inicio && edt_Data->date() && edt_Data->date()->dateOnly().value >= inicio->value)
        vImpostoEntradaAutomatico = true;
    // The button that explains the rules follows the flag, as do the own tax code columns.
    btnVisualizaRegrasImpostos->setVisible(vImpostoEntradaAutomatico);
    colunasImpostoAutomatico();
}

// With the rules the own tax codes are theirs; the supplier's stay read-only anyway.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::colunasImpostoAutomatico() {
    // This locks only what the clerk types: the mapping and the rule steps go on writing these
    // fields directly. With the flag off the same loop opens the columns again, so it has to run
    // after every change of the flag.
    for (const char* c : {"CfopPara", "IcmsPara", "IpiPara", "CofinsPara"})
        cxGrid1DBBandedTableView1->columnByFieldName(c)->readOnly = vImpostoEntradaAutomatico;
}

// Loads everything that does not depend on the category: issuer, dates, company state, totals,
// titles and references. The item rows stay empty until a category is entered. The order counts,
// since the titles need the supplier found further up and tables that are already open.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::CarregaDadosNotaFiscal() {
    edt_CategoriaEntrada->setText("");
    edt_DataEmi->clear();
    // From here on the species has just two spellings, "NFe" and "CTe", and the rest of the form
    // compares with these and not with nEspecie.
    especieDocumento = nEspecie == "NFE" ? "NFe" : "CTe";
    cxGrid1->setHeight(especieDocumento == "NFe" ? politica.alturaGradeNFe : politica.alturaGradeCTe);
    pTituloPagar->setVisible(especieDocumento == "CTe");
    // With the category query closed, edt_CategoriaEntradaExit finds it inactive and does not act
    // on the settings of an earlier document.
    q_CategoriaEntrada->close();
    // Closing and reopening is how the form empties its memory tables; it does the same with the
    // titles, costs, references and orders below.
    RxMemoryData->close();
    RxMemoryData->open();
    btnPreview->setVisible(especieDocumento == "NFe");
    grpDocReferenciados->setVisible(especieDocumento == "CTe");

    std::unique_ptr<data::Query> e;
    // One SELECT serves both searches, and only the last condition differs. Opting for the Simples
    // outranks being a final consumer: an entity that is both gets 2 as a customer, not 1. As a
    // supplier it is either 2 or 0.
    const std::vector<std::string> sql = {
        "/*PRG# 1754*/ SELECT E.ID_ENTIDADE, E.NOME, E.UF, E.CODIGO_ENTIDADE, F.CODIGO_FORNECEDOR,",
        "       NVL(F.NATUREZA_ESTABELECIMENTO, 0) NATUREZA_ESTABELECIMENTO,",
        "       CASE WHEN NVL(E.OPTANTE_SIMPLES, 0) = 1 THEN 2 WHEN NVL(C.CONSUMIDOR_FINAL, 0) = 1 THEN 1 ELSE 0 END "
        "ENQUADRAMENTO_CLIENTE,",
        "       CASE WHEN NVL(E.OPTANTE_SIMPLES, 0) = 1 THEN 2 ELSE 0 END ENQUADRAMENTO_FORNECEDOR",
        "  FROM KALDO_VEN.ENTIDADE E",
        "  LEFT JOIN KALDO_MAT.FORNECEDOR F ON F.ID_ENTIDADE = E.ID_ENTIDADE",
        "  LEFT JOIN KALDO_FIN.CLIENTE C ON C.ID_ENTIDADE = E.ID_ENTIDADE"};
    // A supplier code already known wins over the registration in the document. Only when it is 0
    // is the issuer looked up by its own number, and the code found then is kept for the lookups
    // that follow.
    if (codigo_fornecedor != 0)
        e = abre({sql[0], sql[1], sql[2], sql[3], sql[4], sql[5], sql[6], " WHERE F.CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR"},
                 {{"CODIGO_FORNECEDOR", Value(codigo_fornecedor)}});
    else
        e = abre({sql[0], sql[1], sql[2], sql[3], sql[4], sql[5], sql[6], " WHERE E.CPF_CNPJ = :CNPJ"},
                 {{"CNPJ", Value(CNPJEmitente)}});
    // Without a registered entity there is no supplier code, state or tax profile to work with.
    // The user is told and the load ends here, before titles or references are built.
    if (e->isEmpty()) {
        ui::messageBox("Entidade não cadastrada", "Importação XML",
                       ui::MsgType::Information);
        throw rtl::Abort();
    }
    codFornec = numero(*e, "CODIGO_FORNECEDOR");
    IdEntidade = numero(*e, "ID_ENTIDADE");
    // Three fields take the same supplier code. The titles, the lookups and the rest of the form
    // read different ones, so they must be set together.
    codigo_fornecedor = codFornecNf = codFornec;
    UF = texto(*e, "UF");
    nomeEmitente = texto(*e, "NOME");
    L_Remetente->setCaption(nomeEmitente);
    NaturezaEstabelecimento = int(numero(*e, "NATUREZA_ESTABELECIMENTO"));
    EnquadramentoCliente = int(numero(*e, "ENQUADRAMENTO_CLIENTE"));
    EnquadramentoFornecedor = int(numero(*e, "ENQUADRAMENTO_FORNECEDOR"));
    // The descriptions are used in the text of a missing rule. A code without a description leaves
    // the earlier one in place, since a null pointer must not be assigned to a string.
    if (auto d = descricaoNatureza(NaturezaEstabelecimento)) NaturezaEstabelecimentoDescricao = d;
    if (auto d = descricaoEnquadramento(EnquadramentoCliente)) EnquadramentoClienteDescricao = d;
    if (auto d = descricaoEnquadramento(EnquadramentoFornecedor)) EnquadramentoFornecedorDescricao = d;

    // "//" is what a document without an issue date leaves in the field. Only then may the user
    // enter a date; a date from the document is shown and locked.
    if (doc.DataEmissao != "//") {
        edt_DataEmi->setText(doc.DataEmissao);
        edt_DataEmi->setEnabled(false);
    } else {
        edt_DataEmi->setEnabled(true);
    }
    // The state comes from the company's own record and not from the document. The CFOP checks
    // compare it with the supplier's state to tell an operation inside the state from one outside.
    UfDestinatario = data::valueAsString(U_KALDO::detail::valor(
        {"/*PRG# 1754*/ SELECT UF FROM KALDO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :codigo"},
        {{"codigo", Value(CodigoEmpresa)}}));
    L_Documento->setCaption(doc.NumeroNota);
    L_Valor->setCaption(ui::moneyText(ValorXmlOuZero(doc.ValorTotal)));
    // The total is kept as a number for the advances: it caps how much of one advance is used and
    // decides whether any title of the document is left.
    nValotTotalNF = ValorXmlOuZero(doc.ValorTotal);

    RxMTitulos->close();
    RxMTitulos->open();
    RxMDistribuicaoCusto->close();
    RxMDistribuicaoCusto->open();
    RxMemoryDocRelacionados->close();
    RxMemoryDocRelacionados->open();
    for (data::MemTable* t : {RxMemoryOrdemCompra, RxMemoryBO, RxMemoryOcAnimais}) {
        t->close();
        t->open();
    }
    // the older forms keep their order memo in sight for an NF-e
    if (!politica.vinculosCategoria) gbOrdemCompra->setVisible(especieDocumento == "NFe");
    // Needs codFornec, nomeEmitente and nValotTotalNF, all set above, and an open RxMTitulos. It
    // may ask the user about advances, so a dialog can appear in the middle of the load.
    preencheTitulos();
    if (especieDocumento == "CTe") preencheDocumentosReferenciados();
    // the rows stay in the document's order: a material typed into one moves no row under the
    // clerk's pointer (the booking sorts them by material itself)
    RxMemoryData->setIndexFieldNames("");
    // Set at the end of the load. Until then the validators of the tax codes return at once; from
    // now on they check every code, including those written by the mapping that starts with the
    // category.
    Confere = true;
    atualizaDica();
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::insereTitulo(std::optional<double> valor, const std::string& duplicata,
                                                           std::optional<rtl::DateTime> vencimento,
                                                           const std::string& razaoSocial, int sequencial, int aprovado) {
    // An absent value or due date leaves the field empty, which is not the same as 0 or today. The
    // number is cut to the seven characters of its field: "12345678" becomes "1234567".
    data::Dataset& t = *RxMTitulos;
    t.append();
    if (valor) t.fieldByName("Valor").setFloat(*valor);
    t.fieldByName("NumeroDuplicata").setString(duplicata.substr(0, 7));
    if (vencimento) t.fieldByName("DataVencimento").setDateTime(*vencimento);
    // The supplier goes in before the name, because its change handler looks up the registered
    // name and writes it. A name given by the caller then replaces that one.
    t.fieldByName("Fornecedor").setFloat(codFornec);
    // without a name (a supplier that is no registered carrier) the supplier's stays
    if (!razaoSocial.empty()) t.fieldByName("RazaoSocial").setString(razaoSocial);
    t.fieldByName("Sequencial").setInteger(sequencial);
    t.fieldByName("Aprovado").setInteger(aprovado);
    t.post();
}

std::optional<rtl::DateTime> TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::dataEmissao() const {
    // Returns nothing for a document without a date and also for a text that cannot be read as
    // one. Callers then leave the due date empty instead of stopping.
    rtl::DateTime d;
    if (doc.DataEmissao == "//" || !rtl::tryStrToDate(doc.DataEmissao, d)) return std::nullopt;
    return d;
}

std::unique_ptr<data::Query> TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::regraTransportadora(const Value& categoria) {
    // Returns one row for each instalment of the carrier's payment rule, or a single row with
    // empty instalment fields when there is no rule. The automatic mark is 1 only if the category
    // is freight, the carrier has a rule and the general settings use the freight closing. The
    // order by instalment number matters, because titulosDaRegra gives the last one what is left.
    return abre({"/*PRG# 1754*/ SELECT CASE WHEN NVL(C.FRETE, 0) = 1 AND NVL(T.ID_TRANSP_PARAMETROS_REGRAS, 0) > 0",
                 "            AND NVL(K.UTILIZA_FECHAMENTO_FIN_FRETE, 0) = 1 THEN 1 ELSE 0 END GERA_TITULO_FRETE_AUTO,",
                 "       P.NUMERO, P.PERCENTUAL, P.DIAS_VENCIMENTO, T.RAZAO_SOCIAL,",
                 "       NVL(T.CRITERIO_APROVACAO_PARCELAS, 'T') CRITERIO_APROVACAO_PARCELAS,",
                 "       (SELECT MAX(P2.NUMERO) FROM KALDO_VEN.TRANSP_PARAMETROS_PARCELAS P2",
                 "         WHERE P2.ID_TRANSP_PARAMETROS_REGRAS = T.ID_TRANSP_PARAMETROS_REGRAS) ULTIMA_PARCELA",
                 "  FROM KALDO_MAT.CATEGORIA_NOTA_ENTRADA C",
                 "  JOIN KALDO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = :codigo_fornecedor",
                 "  LEFT JOIN KALDO_VEN.TRANSPORTADORA T ON T.ID_ENTIDADE = F.ID_ENTIDADE",
                 "  LEFT JOIN KALDO_VEN.TRANSP_PARAMETROS_PARCELAS P ON P.ID_TRANSP_PARAMETROS_REGRAS = "
                 "T.ID_TRANSP_PARAMETROS_REGRAS",
                 "  LEFT JOIN (SELECT MAX(UTILIZA_FECHAMENTO_FIN_FRETE) UTILIZA_FECHAMENTO_FIN_FRETE FROM KALDO.CONFIG_KALDO) K",
                 "    ON 1 = 1",
                 " WHERE C.SEQUENCIAL_CATEGORIA_ENTRADA = :sequencial_categoria_entrada",
                 " ORDER BY P.NUMERO"},
                {{"codigo_fornecedor", Value(codFornec)}, {"sequencial_categoria_entrada", categoria}});
}

// The carrier's instalments over the total: each its share (halves away from zero), the last
// one the rest (at the load only for carriers that approve by instalments).
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::titulosDaRegra(data::Query& r, bool naCarga, double adiantado) {
    // The advances come off the total before it is split, so each percentage applies to what is
    // really still to be paid.
    const double total = ValorXmlOuZero(doc.ValorTotal) - adiantado;
    double acumulado = 0;
    int sequencial = 0;
    for (r.first(); !r.eof(); r.next()) {
        // "S" marks carriers that approve by instalments. With naCarga set, only these get the
        // special last instalment and the approved first one; once the category is confirmed,
        // every carrier does.
        const bool porCriterio = texto(r, "CRITERIO_APROVACAO_PARCELAS") == "S";
        const double numeroParcela = numero(r, "NUMERO"), ultima = numero(r, "ULTIMA_PARCELA");
        double v;
        // The last instalment takes the remainder, so the rounded shares add up to the total. With
        // 100.00 in three parts of 33.33 percent, the first two are 33.33 each and the last is
        // 33.34 instead of a third 33.33.
        if ((!naCarga || porCriterio) && numeroParcela == ultima) {
            v = total - acumulado;
        } else {
            v = rtl::simpleRoundTo(numero(r, "PERCENTUAL") * total / 100, -2);
            acumulado += v;
        }
        // A share of zero or less makes no title. The sequence number is raised only inside the
        // insertion below, so a skipped instalment leaves no gap in the numbering.
        if (v <= 0) continue;
        std::optional<rtl::DateTime> vencimento = dataEmissao();
        // A DateTime counts in days, so the rule's term is simply added to the issue date. Without
        // an issue date the title has no due date.
        if (vencimento) vencimento = rtl::DateTime(vencimento->value + numero(r, "DIAS_VENCIMENTO"));
        // The first of several instalments is inserted as approved; a rule with just one
        // instalment leaves its title unapproved.
        const bool aprova = (!naCarga || porCriterio) && numeroParcela == 1 && ultima > 1;
        // During the load the title shows the issuer's name; for the confirmed category it shows
        // the carrier's registered one. If that is empty, insereTitulo keeps the supplier's.
        insereTitulo(v, doc.NumeroNota, vencimento, naCarga ? nomeEmitente : texto(r, "RAZAO_SOCIAL"), ++sequencial,
                     aprova ? 1 : 0);
    }
}

// NF-e: one title per duplicata; CT-e: the carrier's payment rule, else one per billing element.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::abreTitulosAdiantamento() {
    // The query is closed first so that the new parameters take effect when it opens. Both names
    // occur several times in the SQL text but are set once.
    Q_Titulo_Adiantamento->close();
    Q_Titulo_Adiantamento->paramByName("CGC_FORNECEDOR").setValue(Value(CNPJEmitente));
    Q_Titulo_Adiantamento->paramByName("CODIGO_EMPRESA").setValue(Value(CodigoEmpresa));
    Q_Titulo_Adiantamento->open();
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::insereAdiantamento(data::Dataset& q, double total, double fornecedor,
                                                                const std::string& razaoSocial) {
    data::Dataset& t = *RxMTitulos;
    // An advance is used up to the document's total and no further: 800 open against a note of 500
    // adds a title of 500, while 300 open is taken whole.
    const double aberto = numero(q, "VALOR_ABERTO");
    t.append();
    t.fieldByName("Valor").setFloat(aberto > total ? total : aberto);
    t.fieldByName("NumeroDuplicata").setString(texto(q, "NUMERO_TITULO").substr(0, 7));
    t.fieldByName("DataVencimento").setValue(q.fieldByName("DATA_VENCIMENTO").value());
    // As in insereTitulo, the name follows the supplier so that the name given by the caller is
    // the one that stays.
    t.fieldByName("Fornecedor").setFloat(fornecedor);
    t.fieldByName("RazaoSocial").setString(razaoSocial);
    // For an advance both sequence fields hold the key of the payable title it comes from, not a
    // running number as the document's own titles have.
    t.fieldByName("Sequencial").setInteger(int(numero(q, "SEQUENCIAL_TITULO_PAGAR")));
    t.fieldByName("Aprovado").setInteger(int(numero(q, "SITUACAO_APROVACAO")));
    t.fieldByName("SequencialTitulo").setFloat(numero(q, "SEQUENCIAL_TITULO_PAGAR"));
    t.fieldByName("Adiantamento").setInteger(1);
    t.post();
}

// Returns the sum of the advances now among the titles, which preencheTitulos takes off the
// document's own. Refusing the offer, or having none to offer, gives 0.
double TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::ofereceAdiantamentos() {
    // The list of excluded titles under key 1 is emptied before the query opens, since the query
    // leaves out every title named there and an old list would hide advances.
    U_KALDO::LimpaClausulaIn(1);
    abreTitulosAdiantamento();
    data::Query& q = *Q_Titulo_Adiantamento;
    const int n = q.recordCount();
    // One advance needs a plain yes or no, several need a choice in a window of their own. The
    // dialogs name no amount, because the open value is settled only when the title is inserted.
    if (n == 1) {
        if (ui::messageDlg("Foi localizado um título de adiantamento lançado para esse fornecedor. Deseja adicionar esse "
                           "título na Nota Entrada?",
                           ui::MsgType::Confirmation, ui::Buttons_YesNo) == ui::Result_Yes) {
            q.first();
            insereAdiantamento(q, nValotTotalNF, codFornec, nomeEmitente);
        }
    } else if (n > 1) {
        if (ui::messageDlg("Foram localizados adiantamentos lançados para esse fornecedor. Deseja selecionar os títulos "
                           "para adicionar na Nota Entrada?",
                           ui::MsgType::Confirmation, ui::Buttons_YesNo) == ui::Result_Yes) {
            TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3 picker(nullptr, *this);
            picker.rVALOR_TOTAL = nValotTotalNF;
            picker.showModal();
        }
    }
    // The sum is read back from the title table, not from the answers, so it holds whatever was
    // really added and with the amounts already capped.
    double soma = 0;
    data::Dataset& t = *RxMTitulos;
    for (t.first(); !t.eof(); t.next())
        if (numero(t, "Adiantamento") == 1) soma += numero(t, "Valor");
    return soma;
}

// Builds the titles at load time: advances first, then what the document still asks for. An NF-e
// uses its duplicatas; a CT-e uses the carrier's rule if that is automatic, and its billing
// elements otherwise.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::preencheTitulos() {
    int sequencial = 1;
    const double adiantado = politica.adiantamentos ? ofereceAdiantamentos() : 0;
    // advances that cover a non-zero total leave no title of the document
    if (nValotTotalNF != 0 && nValotTotalNF <= adiantado) {
        RxMTitulos->first();
        return;
    }
    // the advances are taken off the titles in the document's order, once in all
    double aDeduzir = adiantado;
    // Spends the advances title by title. With 150 to take off and two titles of 100, the first
    // comes down to 0 and uses up 100, and the second becomes 50. An empty text means the document
    // gave no value: it stays empty and uses up nothing. The counter is captured by reference, so
    // each call goes on from the previous one.
    auto menos = [&aDeduzir](const std::string& v) {
        if (v.empty()) return std::optional<double>();
        const double bruto = ValorXml(v), deduz = std::min(bruto, aDeduzir);
        aDeduzir -= deduz;
        return std::optional<double>(R(bruto - deduz));
    };
    if (especieDocumento == "NFe") {
        for (const DuplicataDocumento& d : doc.duplicatas) {
            const std::optional<double> v = menos(d.vDup);
            // The test on the advances keeps apart two kinds of zero: a duplicata the document
            // itself gives as 0 still becomes a title when no advance was attached.
            if (adiantado > 0 && v && *v == 0) continue;   // covered by the advances
            // a duplicata without a due date (the layout allows it) leaves it empty; a text
            // that is no date stops the load
            std::optional<rtl::DateTime> venc;
            if (!d.dVenc.empty()) venc = rtl::strToDate(DataXmlTexto(d.dVenc));
            insereTitulo(v, d.nDup, venc, nomeEmitente, sequencial++, 0);
        }
    } else {
        // The rule is looked up for the category held in SeqCategoriaEntrada and not for the edit,
        // which CarregaDadosNotaFiscal has just cleared.
        auto regra = regraTransportadora(SeqCategoriaEntrada);
        const bool automatica = !regra->isEmpty() && numero(*regra, "GERA_TITULO_FRETE_AUTO") == 1;
        // the load sets the buttons only; the grid's own editing follows the category
        sbInserirTitulo->setEnabled(!automatica);
        sbExcluirTitulo->setEnabled(!automatica);
        if (automatica) {
            // The advances go in as an amount here, because the rule splits the whole total. The
            // branch below takes them off each billing element instead.
            titulosDaRegra(*regra, true, adiantado);
        } else {
            for (const CobrancaCTe& c : doc.cobrancaCTe) {
                // without its original value the V3 form takes the first price component's
                const bool componente = c.vOrig.empty() && politica.geracao == Geracao::V3;
                // The value goes through the same deduction as an NF-e's duplicata, so whichever
                // text is chosen meets the advances only once.
                const std::optional<double> v = menos(componente ? doc.vCompPrimeiro : c.vOrig);
                if (adiantado > 0 && v && *v == 0) continue;
                insereTitulo(v, doc.NumeroNota, dataEmissao(),
                             nomeEmitente, sequencial++, 0);
            }
        }
    }
    RxMTitulos->first();
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::habilitaTitulos(bool livre) {
    // The buttons and the grid are switched together, so titles made by the carrier's rule can be
    // neither added to, deleted nor edited.
    sbInserirTitulo->setEnabled(livre);
    sbExcluirTitulo->setEnabled(livre);
    cxGrid2DBTableView1->readOnly = !livre;
}

// A CT-e's titles again for the confirmed category (an NF-e keeps its duplicatas).
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::geraTitulosAutomaticos() {
    // Runs at every confirmed category. For a CT-e the titles are thrown away and built again, so
    // lines typed by hand before the category was left are replaced.
    if (especieDocumento == "NFe") return;
    auto regra = regraTransportadora(Value(inteiro(edt_CategoriaEntrada->text())));
    RxMTitulos->close();
    RxMTitulos->open();
    // An empty result means the category or the supplier was not found, and the titles then come
    // from the document. The emptiness test must come first, since the mark can only be read from
    // a row.
    const bool automatica = !regra->isEmpty() && numero(*regra, "GERA_TITULO_FRETE_AUTO") == 1;
    habilitaTitulos(!automatica);
    if (automatica) {
        titulosDaRegra(*regra, false);
    } else {
        // Without a row there is no registered carrier name, so the issuer's serves. A row with an
        // empty name is left for insereTitulo to handle.
        const std::string razao = regra->isEmpty() ? nomeEmitente : texto(*regra, "RAZAO_SOCIAL");
        int sequencial = 0;
        // Here an element without an original value gives a title with an empty amount for the
        // clerk to fill in; the fallback to the first price component exists only in
        // preencheTitulos.
        for (const CobrancaCTe& c : doc.cobrancaCTe)
            insereTitulo(c.vOrig.empty() ? std::nullopt : std::optional<double>(ValorXml(c.vOrig)), doc.NumeroNota,
                         dataEmissao(), razao, ++sequencial, 0);
    }
    RxMTitulos->first();
}

// Titles by hand: a CT-e's only (an NF-e's are its duplicatas).
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::sbInserirTituloClick() {
    // The panel with the buttons is hidden for an NF-e, but the popup menu of the title grid leads
    // here as well, so the species is tested again.
    if (especieDocumento != "CTe") return;
    data::Dataset& t = *RxMTitulos;
    t.append();
    t.fieldByName("Valor").setFloat(0);
    t.fieldByName("NumeroDuplicata").setString("0");
    // The due date starts as the issue date, or empty when the document has none. Supplier and
    // name start as the issuer's, and the clerk changes what differs.
    if (auto emissao = dataEmissao()) t.fieldByName("DataVencimento").setDateTime(*emissao);
    t.fieldByName("Fornecedor").setFloat(codFornec);
    t.fieldByName("RazaoSocial").setString(L_Remetente->caption());
    t.fieldByName("Aprovado").setInteger(0);
    t.post();
    // The cursor goes to the supplier cell only if the grid can take the focus; this is a
    // convenience of the V3 form and changes nothing in the data.
    if (politica.geracao == Geracao::V3 && cxGrid2->canFocus()) {
        cxGrid2->setFocus();
        cxGrid2DBTableView1->setFocusedColumn(cxGrid2DBTableView1->columnByFieldName("Fornecedor"));
    }
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::sbExcluirTituloClick() {
    if (especieDocumento != "CTe") return;
    // Deleting needs a current row, so a closed or empty table is left alone.
    if (RxMTitulos->active() && !RxMTitulos->isEmpty()) RxMTitulos->deleteRecord();
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::insereDocumentoReferenciado(const std::string& chave,
                                                                          const char* especieNaoEncontrada) {
    // Looks for the key among the company's entry notes and its issued notes at once. Only the
    // first row is used, and since the order is by type, "E" comes before "S": a key present in
    // both is shown as an entry. The model comes from the note itself, or from its category when
    // the note has none.
    auto q = abre({"/*PRG# 1754*/ SELECT * FROM (",
                   "SELECT 'E' TIPO, 'Entrada' TIPO_DOC, N.SEQUENCIAL_NOTA_ENTRADA SEQUENCIAL_NOTA, N.ESPECIE, N.SERIE,",
                   "       N.NOTA_ENTRADA DOCUMENTO, N.DATA_EMISSAO, N.VALOR_TOTAL, NVL(M.CODIGO_MODELO, MC.CODIGO_MODELO) "
                   "CODIGO_MODELO_DOCUMENTO, N.CHAVE_ACESSO_NFE, N.SITUACAO",
                   "  FROM KALDO_MAT.NOTA_ENTRADA N",
                   "  LEFT JOIN KALDO_FIS.MODELO_DOCUMENTO_EFD M ON M.ID_MODELO_DOCUMENTO_EFD = N.ID_MODELO_DOCUMENTO_EFD",
                   "  JOIN KALDO_MAT.CATEGORIA_NOTA_ENTRADA C ON C.SEQUENCIAL_CATEGORIA_ENTRADA = "
                   "N.SEQUENCIAL_CATEGORIA_ENTRADA",
                   "  LEFT JOIN KALDO_FIS.MODELO_DOCUMENTO_EFD MC ON MC.ID_MODELO_DOCUMENTO_EFD = C.ID_MODELO_DOCUMENTO_EFD",
                   " WHERE N.CODIGO_EMPRESA = :codigo_empresa AND N.CHAVE_ACESSO_NFE = :chave_acesso",
                   "UNION ALL",
                   "SELECT 'S' TIPO, 'Saida' TIPO_DOC, S.SEQUENCIAL_NOTA_SAIDA, S.ESPECIE, S.SERIE, S.NOTA_SAIDA, "
                   "S.DATA_EMISSAO,",
                   "       S.VALOR_TOTAL, NVL(NF.MODELO, CP.MODELO_DOCUMENTO), NF.CHAVE_ACESSO, S.SITUACAO",
                   "  FROM KALDO_MAT.NOTA_SAIDA S",
                   "  JOIN KALDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = S.ID_NOTA_FISCAL",
                   "  JOIN KALDO_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = "
                   "S.SEQUENCIAL_CATEGORIA_PEDIDO",
                   " WHERE S.CODIGO_EMPRESA = :codigo_empresa AND NF.CHAVE_ACESSO = :chave_acesso) X",
                   " ORDER BY TIPO"},
                  {{"chave_acesso", Value(chave)}, {"codigo_empresa", Value(CodigoEmpresa)}});
    data::Dataset& r = *RxMemoryDocRelacionados;
    r.append();
    // The row is added whether or not the note is found, so the clerk sees every reference of the
    // document, with its key at least.
    r.fieldByName("chaveacesso").setString(chave);
    if (!q->isEmpty()) {
        r.fieldByName("DataEmissao").setString(texto(*q, "DATA_EMISSAO"));
        r.fieldByName("serie").setString(texto(*q, "SERIE"));
        r.fieldByName("Nota").setValue(q->fieldByName("DOCUMENTO").value());
        r.fieldByName("Mod").setString(texto(*q, "CODIGO_MODELO_DOCUMENTO"));
        r.fieldByName("Valor").setString(texto(*q, "VALOR_TOTAL"));
        r.fieldByName("especie").setString(texto(*q, "ESPECIE"));
        r.fieldByName("sequencial_nota").setValue(q->fieldByName("SEQUENCIAL_NOTA").value());
        r.fieldByName("NotaNaoEncontrada").setInteger(0);
        r.fieldByName("tipo_doc").setString(texto(*q, "TIPO_DOC"));
        r.fieldByName("situacao").setString(texto(*q, "SITUACAO"));
    } else {
        // An access key has fixed positions: counted from zero, the model is at 20, the series at
        // 22 and the number at 25. A key with "55", "001" and "000001234" there gives model 55,
        // series 001 and note 1234. The length test returns an empty text for a short key, where
        // substr alone would throw.
        auto parte = [&chave](size_t de, size_t n) { return de < chave.size() ? chave.substr(de, n) : std::string(); };
        r.fieldByName("NotaNaoEncontrada").setInteger(1);
        r.fieldByName("serie").setString(parte(22, 3));
        double nota = 0;
        // Reading the nine digits as a number drops the leading zeros. If they are no number, the
        // note field stays empty and the row is still kept.
        if (rtl::tryStrToFloat(parte(25, 9), nota)) r.fieldByName("Nota").setFloat(nota);
        r.fieldByName("Mod").setString(parte(20, 2));
        r.fieldByName("especie").setString(especieNaoEncontrada);
        // 0 stands for "no note in the database", so the field can be read as a number in every
        // row of this form's list.
        r.fieldByName("sequencial_nota").setFloat(0);
        r.fieldByName("tipo_doc").setString("Não Encon.");
    }
    r.post();
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::preencheDocumentosReferenciados() {
    if (politica.geracao != Geracao::V3) {
        preencheDocumentosReferenciadosAnteriores();
        return;
    }
    // The invoices the freight refers to come first, then the CT-e that this one complements, if
    // any. The species passed along is used only when the key is not found, because a note that is
    // found brings its own.
    for (const std::string& chave : doc.chavesNFeReferenciadas) insereDocumentoReferenciado(chave, "NFe");
    if (!doc.chaveCTeComplementado.empty()) insereDocumentoReferenciado(doc.chaveCTeComplementado, "CTe");
}

// The older forms: the CT-e's paper invoices as it gives them, then its keyed invoices with
// what the company's electronic documents know of them.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::preencheDocumentosReferenciadosAnteriores() {
    data::Dataset& r = *RxMemoryDocRelacionados;
    // A paper invoice has no access key, so nothing is looked up and its texts are copied as they
    // are. Only the number is converted, and it stays empty when it is not numeric.
    for (const NotaPapelCTe& n : doc.notasPapel) {
        r.append();
        r.fieldByName("chaveacesso").setString("");
        r.fieldByName("DataEmissao").setString(n.dEmi);
        r.fieldByName("serie").setString(n.serie);
        double nota = 0;
        if (rtl::tryStrToFloat(n.nDoc, nota)) r.fieldByName("Nota").setFloat(nota);
        r.fieldByName("Mod").setString(n.mod);
        r.fieldByName("Valor").setString(n.vNF);
        // Both spellings of the model are accepted, with and without the leading zero: "01" and
        // "1" give NF, "04" and "4" give NFP. Any other model leaves the species empty.
        r.fieldByName("especie").setString(n.mod == "01" || n.mod == "1" ? "NF" : n.mod == "04" || n.mod == "4" ? "NFP" : "");
        r.post();
    }
    for (const std::string& chave : doc.chavesNFeReferenciadas) {
        // Only the company's own electronic documents are searched, and the oldest by id is used
        // when a key occurs more than once. A key that is not found still makes a row, with the
        // species and model fixed below.
        auto q = abre({"/*PRG# 1754*/ SELECT ID_NOTA_FISCAL, TIPO_DOCUMENTO, SERIE, NUMERO_DOCUMENTO, DATA_EMISSAO",
                       "  FROM KALDO_NFE.NOTA_FISCAL WHERE CODIGO_EMPRESA = :codigo_empresa AND CHAVE_ACESSO = :chave",
                       " ORDER BY ID_NOTA_FISCAL"},
                      {{"codigo_empresa", Value(CodigoEmpresa)}, {"chave", Value(chave)}});
        r.append();
        r.fieldByName("chaveacesso").setString(chave);
        if (!q->isEmpty()) {
            r.fieldByName("DataEmissao").setString(texto(*q, "DATA_EMISSAO"));
            r.fieldByName("serie").setString(texto(*q, "SERIE"));
            r.fieldByName("Nota").setValue(q->fieldByName("NUMERO_DOCUMENTO").value());
        }
        r.fieldByName("especie").setString("NFe");
        r.fieldByName("Mod").setString("NFe");
        r.post();
    }
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::atualizaDica() {
    // The hint stays until both the entry date and a category are there. A category of 0 or a text
    // that is no number counts as missing.
    lbPreenchimento->setVisible(edt_Data->isNull() || inteiro(edt_CategoriaEntrada->text()) == 0);
}

// ---------------------------------------------------------------- entry category

// A title's supplier, typed: it must exist, and its name follows it.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::fornecedorTituloChange(data::Field& f) {
    // 0: the load of a document whose issuer is not registered
    if (f.isNull() || f.asFloat() == 0) return;
    // The lookup returns no record for an unknown code; when there is one, its only column is the
    // supplier's name, read below at index 0.
    auto fornecedor = U_KALDO::RetornaRegistro("KALDO_MAT.FORNECEDOR", "RAZAO_SOCIAL", "CODIGO_FORNECEDOR", "",
                                              Value(f.asFloat()));
    if (!fornecedor) {
        const std::string t = "Fornecedor não existe!";
        // Forms whose policy does not use boxes, and every unattended import, get an exception
        // carrying the text. The others show the box first and then stop silently, so the message
        // does not appear twice.
        if (!politica.caixaEmVezDeErro || ImportacaoMultiCTeOculta) throw rtl::Exception(t);
        ui::messageBox(politica.texto(nNF, t), "Títulos", ui::MsgType::Information);
        throw rtl::Abort();
    }
    data::Dataset& t = *RxMTitulos;
    // The name can only be written with the row in edit. When a title is being inserted the row is
    // already open, and editing is not started again.
    if (t.state() == data::DatasetState::Browse) t.edit();
    t.fieldByName("RazaoSocial").setString((*fornecedor)[0].asString());
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::edt_CategoriaEntradaChange() { atualizaDica(); }

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::b_PesquisaClick() {
    Value r = PesquisaGlobal5().Open("SELECT SEQUENCIAL_CATEGORIA_ENTRADA \"Código\", DESCRICAO \"Descrição\" "
                                            "FROM KALDO_MAT.CATEGORIA_NOTA_ENTRADA ORDER BY DESCRICAO",
                                            1, 2, 3, pgWordSearch, "");
    // Closing the search without a choice leaves the category and everything built from it
    // untouched.
    if (r.isNull()) return;
    edt_CategoriaEntrada->setText(data::valueAsString(r));
    // Setting the text in code does not stand for leaving the field, so the exit handler is called
    // directly to map the rows for the chosen category.
    edt_CategoriaEntradaExit();
}

// The centre of the form: validates the category, maps the document's items the first time, reads
// the category's settings and adapts the columns, panels and titles. The order matters, because
// the mapping needs SeqCategoriaEntrada, and the column switches at the end need the settings read
// before them.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::edt_CategoriaEntradaExit() {
    // Both settings are reset before the category is read, so an empty category does not leave the
    // shipment note column of the previous one in place.
    vRealizaApontamentoRetornoNotaRemessa = 0;
    vIdModalidadeTransporte = 0;
    const int categoria = inteiro(edt_CategoriaEntrada->text());
    // The description is looked up even for 0 or an unknown code, which clears the name of an
    // earlier category from the header.
    lblCategoria->setCaption(data::valueAsString(U_KALDO::RetornaCampo(
        "KALDO_MAT.CATEGORIA_NOTA_ENTRADA", "DESCRICAO", "SEQUENCIAL_CATEGORIA_ENTRADA", "", Value(categoria))));
    if (categoria > 0 && politica.geracao != Geracao::V3 && old_Categoria != 0) {
        // the older forms keep the category of their first mapping
        geraTitulosAutomaticos();
    } else if (categoria > 0) {
        // The permission to edit PIS/COFINS rates was granted by the mapping of one category, so
        // it ends when another is entered. old_Categoria holds the category that was mapped, not
        // the one entered last.
        if (categoria != old_Categoria) permiteAlterarAliqPISCOFINS = false;
        q_CategoriaEntrada->close();
        q_CategoriaEntrada->paramByName("sequencial_categoria_entrada").setValue(Value(categoria));
        q_CategoriaEntrada->open();
        // the older forms' grids have no box-count, shipment-note or reduction column to show
        const bool v3 = politica.geracao == Geracao::V3;
        cxGrid1DBBandedTableView1->columnByFieldName("QtdeCxPc")->visible =
            v3 && !q_CategoriaEntrada->isEmpty() && numero(*q_CategoriaEntrada, "UTILIZA_QUANTIDADE_CAIXA") == 1;
        // An unknown category stops here, before SeqCategoriaEntrada changes, so the rows and the
        // codes found for the earlier category stay as they are. The focus goes back to the field
        // for another try.
        if (q_CategoriaEntrada->isEmpty()) {
            edt_CategoriaEntrada->setFocus();
            const std::string t = "Categoria de entrada não cadastrada";
            // the older forms: in a box, then a silent stop
            if (!politica.caixaEmVezDeErro || ImportacaoMultiCTeOculta) throw rtl::Exception(t);
            ui::messageBox(politica.texto(nNF, t), ".:: Informação ::.", ui::MsgType::Information);
            throw rtl::Abort();
        }
        // Set before the mapping, because the code translations below bind this value, and not the
        // text of the edit, in their queries.
        SeqCategoriaEntrada = Value(double(categoria));
        // The rows are mapped once per load: buscaDeParaCategoria sets old_Categoria, and after
        // that another category changes settings and titles but not the item rows. This protects
        // the corrections the clerk has already made in the grid.
        if (old_Categoria == 0) {
            buscaDeParaCategoria();
            consolidaOrdensCompra();
        }
        data::Query& c = *q_CategoriaEntrada;
        vRealizaApontamentoRetornoNotaRemessa = v3 ? int(numero(c, "REALIZAR_APONTAMENTO_RET_REM")) : 0;
        vCategoriaServico = int(numero(c, "SERVICOS"));
        vIdModalidadeTransporte = int(numero(c, "ID_MODALIDADE_TRANSPORTE"));
        vPermiteTrasporteInterestadual = int(numero(c, "PERMITIR_TRANSP_INTERESTADUAL"));
        // only the V3 form has quantity settings: the older ones keep the quantities locked
        const bool quantidadeEditavel = politica.geracao == Geracao::V3 &&
                                        (numero(c, "DEVOLUCAO") == 1 || numero(c, "NOTA_COMPLEMENTO") == 1);
        for (const char* n : {"QuantidadeConvertida", "QuantidadeCompra"})
            cxGrid1DBBandedTableView1->columnByFieldName(n)->readOnly = !quantidadeEditavel;
        // Comes after the mapping and the settings, and builds a CT-e's titles from the category
        // in the edit. For an NF-e it returns without doing anything.
        geraTitulosAutomaticos();
    }
    // This part needs both a row and a known category, since it reads the ICMS code of the current
    // row. Before the first mapping there is no row, and the column keeps its state.
    if (politica.geracao == Geracao::V3 && RxMemoryData->active() && !RxMemoryData->isEmpty() &&
        q_CategoriaEntrada->active() && !q_CategoriaEntrada->isEmpty()) {
        // "% Redução" for a taxed ICMS situation with a base reduction, by the current row's
        auto st = abre({"/*PRG# 1754*/ SELECT CODIGO_TIPO_TRIBUTACAO TIPO_TRIBUTACAO_ICMS, CODIGO_TIPO_REDUCAO "
                        "TIPO_REDUCAO_ICMS",
                        "  FROM KALDO_FIS.SITUACAO_TRIBUTARIA WHERE TO_NUMBER(CODIGO_SITUACAO_TRIBUTARIA) = :situacao_icms"},
                       {{"situacao_icms", Value(double(inteiro(texto(*RxMemoryData, "IcmsDe"))))}});
        cxGrid1DBBandedTableView1->columnByFieldName("ReducaoIcms")->visible =
            !st->isEmpty() && numero(*st, "TIPO_TRIBUTACAO_ICMS") == 1 && numero(*st, "TIPO_REDUCAO_ICMS") != 0;
        if (politica.vinculosCategoria) {
            // The links of the previous category are emptied before the panels for the new one are
            // arranged, so nothing chosen for the old category is carried over unseen.
            limpaVinculosCategoria();
            configuraPaineisCategoria();
        }
    }
    // From here on the steps run for an empty category too, so that columns and hint go back to
    // their plain state.
    exibeColunaNotaRemessa();
    atualizaDica();
    // The V3 form decides the flag anew from the entry date. The older forms only apply the flag
    // they already have to the columns, because they decide it when the form is shown.
    if (politica.geracao == Geracao::V3) HabilitaDesabilitaImpostoEntradaAutomatico();
    else colunasImpostoAutomatico();
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::exibeColunaNotaRemessa() {
    // Must run after the category's settings are read, since it shows the column by the value they
    // left in this field.
    cxGrid1DBBandedTableView1->columnByFieldName("NotaRemessa")->visible = vRealizaApontamentoRetornoNotaRemessa == 1;
}

namespace {

// Issued storage shipments to the supplier's entity holding the material.
const char* const kNotasRemessa =
    " FROM KALDO_MAT.NOTA_SAIDA S"
    " JOIN KALDO_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = S.SEQUENCIAL_CATEGORIA_PEDIDO"
    " JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = S.CODIGO_CLIENTE"
    " JOIN KALDO_MAT.FORNECEDOR F ON F.ID_ENTIDADE = C.ID_ENTIDADE"
    " WHERE S.SITUACAO = 'I' AND CP.REMESSA_ARMAZENAGEM = 1 AND F.CODIGO_FORNECEDOR = :fornecedor"
    " AND EXISTS (SELECT 1 FROM KALDO_VEN.ITEM_SAIDA_PRODUTO I JOIN KALDO_VEN.PRODUTO P"
    " ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO WHERE I.SEQUENCIAL_NOTA_SAIDA = S.SEQUENCIAL_NOTA_SAIDA"
    " AND P.CODIGO_MATERIAL = :material)";

} // namespace

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::NotaRemessaValidate(data::Field& f) {
    data::Dataset& d = *RxMemoryData;
    // An emptied note also drops the link to the issued note, so no key of a note that is no
    // longer shown remains in the row.
    if (f.isNull() || f.asString().empty()) {
        d.fieldByName("SequencialNotaSaida").clear();
        return;
    }
    // Translates the typed number into the key of an issued storage shipment that went to this
    // supplier and holds the row's material. Should several match, the lowest key is used. The own
    // material therefore has to be chosen before the note, as a row without one is searched with
    // material 0.
    const Value s = U_KALDO::detail::valor(
        {std::string("/*PRG# 1754*/ SELECT MIN(S.SEQUENCIAL_NOTA_SAIDA)") + kNotasRemessa + " AND S.NOTA_SAIDA = :nota"},
        {{"fornecedor", Value(codigo_fornecedor)},
         {"material", Value(double(inteiro(texto(d, "ProdutoPara"))))},
         {"nota", Value(f.asFloat())}});
    if (s.isNull()) {
        // The old key is cleared before stopping, so a refused number does not leave the row tied
        // to the note given before.
        d.fieldByName("SequencialNotaSaida").clear();
        ui::messageBox("Nota Remessa inválido ou não localizada.", "Nota Remessa", ui::MsgType::Information);
        throw rtl::Abort();
    }
    d.fieldByName("SequencialNotaSaida").setValue(s);
}

// Creates the item rows for the first category: one per NF-e item, one per price component of a
// CT-e where the policy wants that, and otherwise a single freight row with the document's total.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::buscaDeParaCategoria() {
    double categoria = 0;
    rtl::tryStrToFloat(rtl::trim(edt_CategoriaEntrada->text()), categoria);
    if (categoria <= 0) return;
    old_Categoria = categoria;
    // Puts mapeando_ back to false when the method ends, also when a row's mapping throws. While
    // it is true, UnidadeMaterialValidate and ReducaoIcmsValidate accept what the mapping writes.
    // The assignment in the initialiser yields the member itself, so the reference binds to it and
    // not to a copy.
    struct Mapeando {
        bool& b;
        ~Mapeando() { b = false; }
    } mapeando{mapeando_ = true};
    if (especieDocumento == "NFe") {
        for (const ItemDocumento& item : doc.itens) {
            mapeiaItemNFe(item);
            // An item that names its purchase order adds that order to the list. The same order
            // may be named by several items; consolidaOrdensCompra runs right after the mapping.
            if (politica.ordensDoDocumento && !item.xPed.empty())
                RxMemoryOrdemCompra->appendRecord({Value(item.xPed), Value(), Value(), Value()});
        }
    } else if (politica.linhaPorComponenteCTe && !doc.componentes.empty()) {
        // The position becomes id_item, starting at 0, so the rows of the components stay
        // distinguishable.
        int i = 0;
        for (const ComponenteCTe& c : doc.componentes) mapeiaFreteCTe(c.xNome, c.vComp, i++);
    } else {
        // "FRETE" is more than a caption: mapeiaFreteCTe looks up the stored parameter by this
        // description. The same row is used when the policy wants components but the document
        // lists none.
        mapeiaFreteCTe("FRETE", doc.ValorTotal, 0);
    }
}

// ---------------------------------------------------------------- own material of a row

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::atualizaFatorConversao(const std::string& unidade) {
    data::Dataset& d = *RxMemoryData;
    Value f = U_KALDO::detail::valor({"/*PRG# 1754*/ SELECT FATOR_CONVERSAO FROM KALDO_MAT.CONVERSAO_UNIDADE",
                                      " WHERE CODIGO_MATERIAL = :material AND UNIDADE_MEDIDA_CONVERSAO = :unidade"},
                                     {{"material", Value(texto(d, "ProdutoPara"))},
                                      {"unidade", Value(politica.maiusculasUnidade ? rtl::upper(unidade) : unidade)}});
    // Without a conversion for this unit the present factor stays, which lets aplicaMaterial try
    // one unit and then another and keep the last hit.
    if (f.isNull()) return;
    // The row may have been posted meanwhile, so it is put into edit before the write. Writing the
    // factor recalculates both quantities through its change handler.
    editando(d);
    d.fieldByName("FatorConversao").setValue(f);
}

// Completes a row from its own material: description, units, factor, warehouse and direct
// application. It is the change handler of ProdutoPara and ends with the row posted, so callers
// reopen the row to write more.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::aplicaMaterial() {
    data::Dataset& d = *RxMemoryData;
    const std::string codigo = texto(d, "ProdutoPara");
    // The method writes ProdutoPara itself when the material is refused, which would start it
    // again; the flag stops that. An empty code leaves the other columns as they are.
    if (codigo.empty() || aplicandoMaterial_) return;
    // Works like the guard in buscaDeParaCategoria: the flag returns to false on every way out,
    // including the exception for a blocked material. While it is set, the unit check also lets
    // the units found here pass.
    struct Guarda {
        bool& b;
        ~Guarda() { b = false; }
    } guarda{aplicandoMaterial_ = true};
    // Where the policy says so, the document's unit is raised to capitals, because the unit is
    // compared exactly and "cx" would not match a conversion stored as "CX".
    const std::string unidadeDoc =
        politica.maiusculasUnidade ? rtl::upper(texto(d, "UnidadeMedida")) : texto(d, "UnidadeMedida");
    // Only materials in situation "D" are accepted. The unit is the document's if the material has
    // a conversion for it, else its main unit: one kept in KG and bought as CX shows CX when that
    // conversion exists, and KG when not. Without a warehouse of its own, the material takes the
    // lowest-numbered one among its stock records.
    auto m = abre({"/*PRG# 1754*/ SELECT M.DESCRICAO NOME, M.CODIGO_UNIDADE_MEDIDA UNIDADE_MEDIDA_PRINCIPAL,",
                   "       NVL((SELECT MAX(C.UNIDADE_MEDIDA_CONVERSAO) FROM KALDO_MAT.CONVERSAO_UNIDADE C",
                   "             JOIN KALDO_MAT.UNIDADE_MEDIDA U ON U.CODIGO_UNIDADE_MEDIDA = C.UNIDADE_MEDIDA_CONVERSAO",
                   "            WHERE C.CODIGO_MATERIAL = M.CODIGO_MATERIAL AND C.UNIDADE_MEDIDA_CONVERSAO = :unidade),",
                   "           M.CODIGO_UNIDADE_MEDIDA) CODIGO_UNIDADE_MEDIDA,",
                   "       NVL(M.APLICACAO_DIRETA, 0) APLICACAO_DIRETA,",
                   "       NVL(M.CODIGO_ALMOXARIFADO, (SELECT MIN(E.CODIGO_ALMOXARIFADO) FROM KALDO_MAT.ESTOQUE E",
                   "                                    WHERE E.CODIGO_MATERIAL = M.CODIGO_MATERIAL)) CODIGO_ALMOXARIFADO",
                   "  FROM KALDO_MAT.MATERIAL M",
                   " WHERE M.CODIGO_MATERIAL = :material AND M.SITUACAO = 'D'"},
                  {{"material", Value(codigo)}, {"unidade", Value(unidadeDoc)}});
    editando(d);
    if (m->isEmpty()) {
        // A refused code is removed from the row together with its description before anything is
        // reported, so the grid does not keep a material that cannot be used.
        d.fieldByName("ProdutoPara").clear();
        d.fieldByName("DescricaoProdutoPara").clear();
        // the older forms tell it in a box and go on
        if (politica.geracao != Geracao::V3 && !ImportacaoMultiCTeOculta) {
            ui::messageBox(politica.texto(nNF, "Material não existe ou está bloqueado!"), "Material",
                           ui::MsgType::Information);
            return;
        }
        throw rtl::Exception("Material não existe ou está bloqueado!");
    }
    d.fieldByName("DescricaoProdutoPara").setString(texto(*m, "NOME"));
    d.fieldByName("UnidadeEstoque").setString(texto(*m, "UNIDADE_MEDIDA_PRINCIPAL"));
    // the V1 form counts in the material's main unit; its factor comes from the document's unit alone
    if (politica.geracao == Geracao::V1) {
        d.fieldByName("UnidadeMaterial").setString(texto(*m, "UNIDADE_MEDIDA_PRINCIPAL"));
    } else {
        d.fieldByName("UnidadeMaterial").setString(texto(*m, "CODIGO_UNIDADE_MEDIDA"));
        atualizaFatorConversao(texto(*m, "CODIGO_UNIDADE_MEDIDA"));
    }
    verificaOrdemCompraDireta();
    const OrigemMaterial o = origemMaterial(rtl::strToFloat(codigo), false);
    // Written after the order check above, so for these two fields the values from origemMaterial
    // are the ones that stay in this method.
    d.fieldByName("CodigoAlmoxarifado").setValue(o.almoxarifado);
    d.fieldByName("AplicacaoDireta").setInteger(o.aplicacaoDireta);
    d.post();
    // The document's unit is tried last: if the material has a conversion for it, that factor
    // replaces the one found before, and if not, the earlier factor stays.
    atualizaFatorConversao(unidadeDoc);
    // The factor update may or may not have reopened the row, depending on whether a conversion
    // was found. Only an open row can be posted again.
    if (d.state() != data::DatasetState::Browse) d.post();
}

// ---------------------------------------------------------------- mapping of the rows

std::string TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::deParaCfop(const std::string& de) {
    // Translates the supplier's CFOP into the entry CFOP registered for this category. No
    // registration gives an empty text, which leaves the own code blank for the clerk.
    return data::valueAsString(U_KALDO::detail::valor(
        {"/*PRG# 1754*/ SELECT CODIGO_NATUREZA_OPERACAO_PARA FROM KALDO_MAT.DEPARA_NATUREZA_OPERACAO",
         " WHERE SEQUENCIAL_CATEGORIA_ENTRADA = :categoria AND CODIGO_NATUREZA_OPERACAO_DE = :de"},
        {{"categoria", SeqCategoriaEntrada}, {"de", Value(de)}}));
}

std::string TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::deParaIcms(const std::string& de) {
    // The same translation for the ICMS situation. The code is searched exactly as the caller
    // passes it, without padding or removing anything, so the table must hold the document's
    // spelling.
    return data::valueAsString(U_KALDO::detail::valor(
        {"/*PRG# 1754*/ SELECT CODIGO_ST_PARA FROM KALDO_MAT.DEPARA_SITUACAO_TRIBUTARIA",
         " WHERE SEQUENCIAL_CATEGORIA_ENTRADA = :categoria AND CODIGO_ST_DE = :de"},
        {{"categoria", SeqCategoriaEntrada}, {"de", Value(de)}}));
}

// Turns one item of the NF-e into a row. Quantity and unit go in before the own material, because
// setting the material applies its factor to the quantity and looks for a conversion of that unit.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::mapeiaItemNFe(const ItemDocumento& item) {
    data::Dataset& d = *RxMemoryData;
    d.append();
    d.fieldByName("ProdutoDe").setString(item.cProd);
    d.fieldByName("ProdutoDescricao").setString(item.xProd);
    d.fieldByName("id_item").setInteger(int(ValorXml(item.nItem)));
    d.fieldByName("ProdutoQtde").setFloat(ValorXml(item.qCom));
    d.fieldByName("UnidadeMedida").setString(item.uCom);
    d.fieldByName("ProdutoUnitario").setFloat(ValorXml(item.vUnCom));
    d.fieldByName("ProdutoValor").setFloat(ValorXml(item.vProd));
    // The three amounts are optional in the document. Where one is missing the field stays empty,
    // so the row still shows that the document said nothing.
    if (!item.vFrete.empty()) d.fieldByName("ValorFrete").setFloat(ValorXml(item.vFrete));
    if (!item.vDesc.empty()) d.fieldByName("DescontoItem").setFloat(ValorXml(item.vDesc));
    if (!item.vOutro.empty()) d.fieldByName("DespesasAcessorias").setFloat(ValorXml(item.vOutro));
    // The net value is the gross less the discount plus the other expenses: 100 with 10 off and 5
    // of expenses gives 95. Freight is kept in its own field and not added here; the V3 form adds
    // the IPI later in mapeiaFiscalNFe.
    double liquido = numero(d, "ProdutoValor");
    if (numero(d, "DescontoItem") > 0) liquido -= numero(d, "DescontoItem");
    if (numero(d, "DespesasAcessorias") > 0) liquido += numero(d, "DespesasAcessorias");
    d.fieldByName("ProdutoValorLiquido").setFloat(liquido);

    // Finds the own material by the supplier's product code among the suppliers with the issuer's
    // registration. If the code is linked more than once, the oldest link is used, as only the
    // first row is read.
    auto link = abre({"/*PRG# 1754*/ SELECT MF.CODIGO_MATERIAL, M.DESCRICAO, MF.CODIGO_FORNECEDOR, M.ID_CLASSIFICACAO_FISCAL",
                      "  FROM KALDO_MAT.MATERIAL_FORNECEDOR MF",
                      "  JOIN KALDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = MF.CODIGO_MATERIAL",
                      " WHERE MF.CODIGO_MATERIAL_FORNECEDOR = :produto",
                      "   AND MF.CODIGO_FORNECEDOR IN (SELECT F.CODIGO_FORNECEDOR FROM KALDO_MAT.FORNECEDOR F",
                      "                                 WHERE F.CGC = :cnpj)",
                      " ORDER BY MF.SEQUENCIAL_MATERIAL_FORNECEDOR"},
                     {{"produto", Value(item.cProd)}, {"cnpj", Value(CNPJEmitente)}});
    Value fornecedorLink, materialLink;
    if (!link->isEmpty()) {
        // Kept in the form and not in the row: the automatic rules called for this item read it as
        // a key. It must therefore be set before mapeiaFiscalNFe, and back to 0 for an item
        // without a link, or the previous item's class would be used.
        IdClassificacaoFiscal = int(numero(*link, "ID_CLASSIFICACAO_FISCAL"));
        fornecedorLink = link->fieldByName("CODIGO_FORNECEDOR").value();
        materialLink = link->fieldByName("CODIGO_MATERIAL").value();
        d.fieldByName("ProdutoPara").setString(texto(*link, "CODIGO_MATERIAL"));
        // Setting ProdutoPara above ran aplicaMaterial, which posted the row. Without reopening
        // it, the tax fields written next would find no row in edit.
        editando(d);
    } else {
        IdClassificacaoFiscal = 0;
        // An item without a link stays in the list with its material columns empty, for the clerk
        // to choose one.
        for (const char* n : {"ProdutoPara", "DescricaoProdutoPara", "CodigoAlmoxarifado", "AplicacaoDireta"})
            d.fieldByName(n).clear();
    }
    mapeiaFiscalNFe(item, fornecedorLink, materialLink);
    d.post();
}

// Fills the tax side of an NF-e row. With automatic rules on, the own codes and rates come from
// the rules and the method ends early. Otherwise the codes are translated by the category's tables
// and the amounts are copied from the document.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::mapeiaFiscalNFe(const ItemDocumento& item, const Value& fornecedorLink,
                                                              const Value& materialLink) {
    data::Dataset& d = *RxMemoryData;
    // An empty text means the document has no such element, and the field is then left alone. That
    // keeps an earlier value, such as a default rate, which writing 0 would wipe out.
    auto poe = [&d](const char* campo, const std::string& valor) {
        if (!valor.empty()) d.fieldByName(campo).setFloat(ValorXml(valor));
    };
    // CFOP and ICMS
    d.fieldByName("CfopDe").setString(item.CFOP);
    const std::string cfopPara = deParaCfop(item.CFOP);
    // "-1" is how a missing code arrives here, so it is removed and the column stays blank. The
    // same is done for IPI and PIS further down.
    d.fieldByName("IcmsDe").setString(Substitui(item.icms.CstICMS, "-1", ""));
    if (vImpostoEntradaAutomatico) {
        // The supplier's codes are still written next to the rules' codes so that the clerk can
        // compare the two. true asks for the document's own figures of the withheld ST, which only
        // an NF-e passes on.
        regraIcms(true, item.icms);
        d.fieldByName("IpiDe").setString(Substitui(item.ipi.CstIPI, "-1", ""));
        regraIpi();
        d.fieldByName("CofinsDe").setString(Substitui(item.pis.Cst, "-1", ""));
        regraPisCofins();
        return;
    }
    d.fieldByName("CfopPara").setString(cfopPara);
    d.fieldByName("IcmsPara").setString(deParaIcms(item.icms.CstICMS));
    // IPI
    d.fieldByName("IpiDe").setString(Substitui(item.ipi.CstIPI, "-1", ""));
    // The code is looked up without dots and through Zeros3, so an item without IPI is searched as
    // 000 and can still have a translation of its own.
    d.fieldByName("IpiPara").setString(data::valueAsString(U_KALDO::detail::valor(
        {"/*PRG# 1754*/ SELECT CODIGO_SITUACAO_IPI_PARA FROM KALDO_MAT.DEPARA_SITUACAO_TRIBUTARIA_IPI",
         " WHERE SEQUENCIAL_CATEGORIA_ENTRADA = :CODIGO_CATEGORIA_ENTRADA AND CODIGO_SITUACAO_IPI_DE = :de"},
        {{"CODIGO_CATEGORIA_ENTRADA", SeqCategoriaEntrada}, {"de", Value(Zeros3(Substitui(item.ipi.CstIPI, ".", "")))}})));
    // the V3 form: an item without IPI takes the IPI situation of an earlier entry
    const bool v3 = politica.geracao == Geracao::V3;
    // The search is tied to the linked supplier and material, so it makes sense only for an item
    // that has a link. What it finds replaces the translation made above.
    if (v3 && item.ipi.CstIPI.empty() && !fornecedorLink.isNull()) {
        // With no entry CFOP translated for the category, the operation stays 0.
        double operacao = 0;
        rtl::tryStrToFloat(cfopPara, operacao);
        auto u = abre({"/*PRG# 1754*/ SELECT IE.SITUACAO_TRIBUTARIA_IPI, IE.CODIGO_SITUACAO_TRIBUTARIA "
                       "SITUACAO_TRIBUTARIA_ICMS, IE.SITUACAO_TRIBUTARIA_PIS",
                       "  FROM KALDO_MAT.NOTA_ENTRADA NE",
                       "  JOIN KALDO_MAT.ITEM_ENTRADA IE ON IE.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA",
                       " WHERE IE.CODIGO_MATERIAL = :material AND IE.CODIGO_NATUREZA_OPERACAO = :operacao",
                       "   AND NE.CODIGO_FORNECEDOR = :fornecedor AND ROWNUM = 1",
                       " ORDER BY NE.DATA_ENTRADA"},
                      {{"material", materialLink}, {"operacao", Value(operacao)}, {"fornecedor", fornecedorLink}});
        if (!u->isEmpty()) d.fieldByName("IpiPara").setString(texto(*u, "SITUACAO_TRIBUTARIA_IPI"));
    }
    // PIS/COFINS: the PIS code stays in the column
    d.fieldByName("CofinsDe").setString(Substitui(item.pis.Cst, "-1", ""));
    poe("AliquotaCofins", item.cofins.Aliquota);
    poe("BaseCalculoCofins", item.cofins.Base);
    poe("ValorCofins", item.cofins.Valor);
    poe("AliquotaPis", item.pis.Aliquota);
    poe("BaseCalculoPIS", item.pis.Base);
    poe("ValorPIS", item.pis.Valor);
    // The default rates depend on how the receiving company pays these taxes: an unset regime
    // counts as 1 and takes the non-cumulative rates, any other value the cumulative ones. The
    // translation is searched by the COFINS code, while the grid column shows the PIS one.
    auto pc = abre({"/*PRG# 1754*/ SELECT PIS.CODIGO_ST_PIS_COFINS_PARA,",
                    "       CASE WHEN NVL(E.INCIDENCIA_TRIB_PIS_COFINS, 1) = 1 THEN ST.ALIQ_PIS_NAO_CUMULATIVO",
                    "            ELSE ST.ALIQ_PIS_CUMULATIVO END ALIQ_PIS_DEFAULT,",
                    "       CASE WHEN NVL(E.INCIDENCIA_TRIB_PIS_COFINS, 1) = 1 THEN ST.ALIQ_COFINS_NAO_CUMULATIVO",
                    "            ELSE ST.ALIQ_COFINS_CUMULATIVO END ALIQ_COFINS_DEFAULT",
                    "  FROM KALDO_MAT.DEPARA_ST_PIS_COFINS PIS",
                    "  LEFT JOIN KALDO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS ST",
                    "    ON ST.CODIGO_SITUACAO_PIS_COFINS = PIS.CODIGO_ST_PIS_COFINS_PARA",
                    "  JOIN KALDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = :empresa",
                    " WHERE PIS.SEQUENCIAL_CATEGORIA_ENTRADA = :CODIGO_CATEGORIA_ENTRADA",
                    "   AND PIS.CODIGO_ST_PIS_COFINS_DE = :de"},
                   {{"empresa", Value(CodigoEmpresa)}, {"CODIGO_CATEGORIA_ENTRADA", SeqCategoriaEntrada},
                    {"de", Value(item.cofins.Cst)}});
    if (!pc->isEmpty() && !v3) {
        // the older forms: the mapped code alone
        d.fieldByName("CofinsPara").setString(texto(*pc, "CODIGO_ST_PIS_COFINS_PARA"));
    } else if (!pc->isEmpty()) {
        // A default rate above 0 replaces the document's. The base is kept if there is one, else
        // the net value serves, and the amount is worked out again: a rate of 1.65 on 200.00 gives
        // 3.30. Having used a default also opens the rate columns to the clerk, through
        // permiteAlterarAliqPISCOFINS.
        auto padrao = [&](const char* coluna, const char* aliquota, const char* base, const char* valor) {
            double a = numero(*pc, coluna);
            if (a <= 0) return;
            d.fieldByName(aliquota).setFloat(a);
            if (numero(d, base) == 0) d.fieldByName(base).setFloat(numero(d, "ProdutoValorLiquido"));
            d.fieldByName(valor).setFloat(R(a * numero(d, base) / 100));
            permiteAlterarAliqPISCOFINS = true;
        };
        padrao("ALIQ_PIS_DEFAULT", "AliquotaPis", "BaseCalculoPIS", "ValorPIS");
        padrao("ALIQ_COFINS_DEFAULT", "AliquotaCofins", "BaseCalculoCofins", "ValorCofins");
        // Written after the defaults, because the change handler of this field reads the
        // permission they set and opens the two rate columns by it.
        d.fieldByName("CofinsPara").setString(texto(*pc, "CODIGO_ST_PIS_COFINS_PARA"));
    } else {
        // Without a translation the own code is left empty, and the rates copied from the document
        // stay for reference.
        d.fieldByName("CofinsPara").clear();
    }
    // document values of ICMS and IPI
    const TributosICMS& i = item.icms;
    // Copied after the own codes, so that a code's change handler cannot undo a figure taken from
    // the document.
    poe("AliquotaIcms", i.AliquotaICMS);
    poe("AliquotaIcmsST", i.AliquotaICMSST);
    poe("AliquotaIPI", item.ipi.AliquotaIPI);
    poe("BaseCalculoIcms", i.BaseICMS);
    poe("BaseCalculoIcmsST", i.BaseICMSST);
    poe("BaseCalculoIPI", item.ipi.BaseIPI);
    poe("ValorIcms", i.ValorICMS);
    poe("ValorIcmsST", i.ValorICMSST);
    if (!v3) {
        // the older forms: no reduction, no retained ST, and the IPI stays out of the net value
        if (!item.ipi.ValorIPI.empty()) d.fieldByName("ValorIPI").setFloat(ValorXml(item.ipi.ValorIPI));
        return;
    }
    poe("ReducaoIcms", i.AliquotaICMSReducao);
    // The withheld ST columns take the document's ST figures, and so do the plain ST fields above.
    // The first are what the grid shows, in the band the older forms hide.
    poe("VALOR_ICMS_ST_RETIDO", i.ValorICMSST);
    poe("ALIQUOTA_ICMS_ST_RETIDO", i.AliquotaICMSST);
    poe("ALIQUOTA_RED_ICMS_ST_RETIDO", i.AliquotaICMSReducaoST);
    poe("BASE_CALCULO_ICMS_ST_RETIDO", i.BaseICMSST);
    // Key 1 is "ICMS Retido por ST" in the list filled by criaGrade. An item without an ST value
    // has no format at all.
    if (!i.ValorICMSST.empty() && i.ValorICMSST != "0") d.fieldByName("FORMATO_ICMS_ST_RETIDO").setFloat(1);
    else d.fieldByName("FORMATO_ICMS_ST_RETIDO").clear();
    if (!item.ipi.ValorIPI.empty()) {
        const double ipi = ValorXml(item.ipi.ValorIPI);
        d.fieldByName("ValorIPI").setFloat(ipi);
        // In the V3 form the IPI is part of what the item costs, so it is added to the net value:
        // 95 with 5 of IPI becomes 100. This comes after the default rates, which used the net
        // value without it as their base.
        d.fieldByName("ProdutoValorLiquido").setFloat(numero(d, "ProdutoValorLiquido") + ipi);
        if (numero(d, "BaseCalculoPIS") != 0)
            d.fieldByName("BaseCalculoPIS").setFloat(numero(d, "BaseCalculoPIS") + ipi);
    }
}

// The CT-e's freight line, with the stored CT-e parameter of the category when there is one.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::mapeiaFreteCTe(const std::string& descricao,
                                                              const std::string& valorTexto, int item) {
    // The freight has no product code and counts as one unit, so unit price, gross and net value
    // are all the same amount.
    data::Dataset& d = *RxMemoryData;
    d.append();
    d.fieldByName("ProdutoDe").clear();
    d.fieldByName("id_item").setInteger(item);
    d.fieldByName("ProdutoDescricao").setString(descricao);
    const double valor = ValorXml(valorTexto);
    d.fieldByName("ProdutoUnitario").setFloat(valor);
    d.fieldByName("ProdutoValor").setFloat(valor);
    d.fieldByName("ProdutoValorLiquido").setFloat(valor);
    // The stored parameter is matched by category and by the description in capitals, so "Frete"
    // and "FRETE" find the same one. Among several, the one with the lowest id is used.
    auto p = abre({"/*PRG# 1754*/ SELECT P.*, M.ID_CLASSIFICACAO_FISCAL FROM KALDO_MAT.PARAMETRO_IMPORT_XML_CTE P",
                   "  JOIN KALDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = P.CODIGO_MATERIAL",
                   " WHERE P.SEQUENCIAL_CATEGORIA_ENTRADA = :categoria AND UPPER(P.MATERIAL_DESCRICAO_DE) = :descricao",
                   " ORDER BY P.ID_PARAMETRO_IMPORT_XML_CTE"},
                  {{"categoria", SeqCategoriaEntrada}, {"descricao", Value(rtl::upper(descricao))}});
    d.fieldByName("CfopDe").setString(doc.CFOPCTe);
    const std::string cfopPara = deParaCfop(doc.CFOPCTe);
    d.fieldByName("IcmsDe").setString(Substitui(doc.icmsCTe.CstICMS, "-1", ""));
    const std::string icmsPara = deParaIcms(doc.icmsCTe.CstICMS);
    // The quantity has to be in place before the material, because applying the material
    // multiplies this quantity by the conversion factor.
    d.fieldByName("ProdutoQtde").setFloat(1);
    // The three rule steps for a freight row. false leaves the withheld ST of the CT-e out; the
    // fiscal class they search by is set before each call.
    auto regras = [this] {
        regraIcms(false, doc.icmsCTe);
        regraIpi();
        regraPisCofins();
    };
    if (!p->isEmpty()) {
        IdClassificacaoFiscal = int(numero(*p, "ID_CLASSIFICACAO_FISCAL"));
        // The parameter's unit goes in first, since aplicaMaterial reads it to choose the unit and
        // the factor as soon as the material is written.
        d.fieldByName("UnidadeMedida").setString(texto(*p, "UNIDADE_MEDIDA"));
        d.fieldByName("ProdutoPara").setString(texto(*p, "CODIGO_MATERIAL"));
        // Applying the material has posted the row, so it is opened again for the description and
        // the taxes.
        editando(d);
        // Replaces the name of the own material with the description under which the parameter is
        // stored.
        d.fieldByName("DescricaoProdutoPara").setString(texto(*p, "MATERIAL_DESCRICAO_DE"));
        // Automatic rules outrank the stored parameter: of the latter only the unit, material and
        // description remain.
        if (vImpostoEntradaAutomatico) {
            regras();
            d.post();
            return;
        }
        d.fieldByName("IcmsPara").setString(texto(*p, "CST_ICMS"));
        d.fieldByName("IpiPara").setString(texto(*p, "CST_IPI"));
        d.fieldByName("CofinsPara").setString(texto(*p, "CST_PIS_COFINS"));
        // The rates follow the codes, because for a CT-e the code's change handler sets the rate
        // of an untaxed situation to 0. In the other order that handler would erase the
        // parameter's rate.
        for (auto [de, para] : {std::pair{"ALIQUOTA_IPI", "AliquotaIPI"}, {"ALIQUOTA_PIS", "AliquotaPis"},
                                {"ALIQUOTA_COFINS", "AliquotaCofins"}, {"ALIQUOTA_ICMS", "AliquotaIcms"}})
            d.fieldByName(para).setValue(p->fieldByName(de).value());
        d.fieldByName("CfopPara").setString(cfopPara);
        // A translation of the document's own ICMS code outranks the parameter's. Writing it runs
        // the change handler again, so an untaxed code here also takes the ICMS rate back to 0.
        if (!icmsPara.empty()) d.fieldByName("IcmsPara").setString(icmsPara);
        d.post();
        return;
    }
    // No parameter is stored: the row has no material or fiscal class, and the clerk has to
    // choose. The document's ICMS figures are still brought in below.
    IdClassificacaoFiscal = 0;
    d.fieldByName("UnidadeMedida").clear();
    d.fieldByName("ProdutoPara").clear();
    d.fieldByName("DescricaoProdutoPara").clear();
    d.fieldByName("AplicacaoDireta").clear();
    if (vImpostoEntradaAutomatico) {
        d.fieldByName("IpiDe").clear();
        regras();
        // A freight service brings none of these amounts, so they are set to 0 explicitly and not
        // left empty.
        for (const char* n : {"BaseCalculoCofins", "ValorCofins", "BaseCalculoPIS", "ValorPIS", "ValorFrete", "DescontoItem",
                              "DespesasAcessorias"})
            d.fieldByName(n).setFloat(0);
        d.post();
        return;
    }
    d.fieldByName("CfopPara").setString(cfopPara);
    d.fieldByName("IcmsPara").setString(icmsPara);
    // the V1 form gives the freight the IPI code 053; the others leave it empty and look up 000
    const std::string ipiDe = politica.geracao == Geracao::V1 ? "053" : "";
    d.fieldByName("IpiDe").setString(ipiDe);
    Value ipiPara = U_KALDO::detail::valor(
        {"/*PRG# 1754*/ SELECT CODIGO_SITUACAO_IPI_PARA FROM KALDO_MAT.DEPARA_SITUACAO_TRIBUTARIA_IPI",
         " WHERE SEQUENCIAL_CATEGORIA_ENTRADA = :categoria AND CODIGO_SITUACAO_IPI_DE = :de"},
        {{"categoria", SeqCategoriaEntrada}, {"de", Value(Zeros3(ipiDe))}});
    // With no translation for this code, the own IPI code stays empty.
    if (!ipiPara.isNull()) d.fieldByName("IpiPara").setValue(ipiPara);
    d.fieldByName("CofinsDe").clear();
    for (const char* n : {"AliquotaIPI", "BaseCalculoIPI", "ValorIPI", "AliquotaCofins", "BaseCalculoCofins", "ValorCofins",
                          "AliquotaPis", "BaseCalculoPIS", "ValorPIS"})
        d.fieldByName(n).setFloat(0);
    d.fieldByName("CofinsPara").clear();
    const TributosICMS& i = doc.icmsCTe;
    auto poe = [&d](const char* campo, const std::string& valor) {
        if (!valor.empty()) d.fieldByName(campo).setFloat(ValorXml(valor));
    };
    // The ICMS figures come from the CT-e itself and are written after the own code, whose change
    // handler may have set the rate to 0.
    poe("AliquotaIcms", i.AliquotaICMS);
    poe("AliquotaIcmsST", i.AliquotaICMSST);
    poe("BaseCalculoIcms", i.BaseICMS);
    poe("BaseCalculoIcmsST", i.BaseICMSST);
    poe("ValorIcms", i.ValorICMS);
    poe("ValorIcmsST", i.ValorICMSST);
    for (const char* n : {"ValorFrete", "DescontoItem", "DespesasAcessorias"}) d.fieldByName(n).setFloat(0);
    d.post();
}


// ---------------------------------------------------------------- tax codes of a grid row

// The entry CFOPs a row may take: for an NF-e (any document in the V2 form; none in the V1
// form) those of the direction of the supplier's CFOP; otherwise by the supplier's state
// against the company's, unless the category's interstate exception applies (V3 form).
bool TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::cfopPermitido(const std::string& cfop) {
    const std::string de = texto(*RxMemoryData, "CfopDe");
    const char direcao = de.empty() ? 0 : de[0];
    const bool porDirecao = politica.geracao == Geracao::V2 || (politica.geracao == Geracao::V3 && especieDocumento == "NFe");
    // The first digit gives the direction. A supplier's 5, 6 or 7 calls for an own CFOP starting
    // with 1, 2 or 3, four less: 6102 allows only entry codes that start with 2. Any other first
    // character, or no CFOP at all, falls through to the rule by state. The result is kept in a
    // member, not in a local.
    ExisteRegraNFE = porDirecao && direcao >= '5' && direcao <= '7';
    if (ExisteRegraNFE)
        return !U_KALDO::detail::valor({"/*PRG# 1754*/ SELECT 1 FROM KALDO_MAT.NATUREZA_OPERACAO",
                                        " WHERE OPERACAO = 'E' AND CODIGO_NATUREZA_OPERACAO = :cfop",
                                        "   AND SUBSTR(TO_CHAR(CODIGO_NATUREZA_OPERACAO), 1, 1) = :digito"},
                                       {{"cfop", Value(cfop)}, {"digito", Value(std::string(1, char(direcao - 4)))}})
                    .isNull();
    // The supplier's state is read from its record by the issuer's registration, not taken from
    // UF, which comes from the entity.
    const std::string ufFornecedor = data::valueAsString(U_KALDO::detail::valor(
        {"/*PRG# 1754*/ SELECT UF FROM KALDO_MAT.FORNECEDOR WHERE CGC = :cnpj ORDER BY CODIGO_FORNECEDOR"},
        {{"cnpj", Value(CNPJEmitente)}}));
    // The exception needs all three: a policy with category links, a category that allows
    // interstate transport, and an entry for the company's state under the category in the edit.
    // The query runs only if the first two hold.
    const bool excecao =
        politica.vinculosCategoria && vPermiteTrasporteInterestadual == 1 &&
        !U_KALDO::detail::valor({"/*PRG# 1754*/ SELECT 1 FROM KALDO_MAT.CATEGORIA_EXCECAO_UF_CFOP",
                                 " WHERE UF = :uf AND SEQUENCIAL_CATEGORIA_ENTRADA = :categoria"},
                                {{"uf", Value(UfDestinatario)}, {"categoria", Value(inteiro(edt_CategoriaEntrada->text()))}})
             .isNull();
    // "DE" stands for an operation inside the state and "FE" for one outside it, by comparing the
    // two states. The exception switches off just this comparison: the code must still exist and
    // be an entry operation.
    return !U_KALDO::detail::valor({"/*PRG# 1754*/ SELECT 1 FROM KALDO_MAT.NATUREZA_OPERACAO",
                                    " WHERE OPERACAO = 'E' AND CODIGO_NATUREZA_OPERACAO = :cfop",
                                    "   AND (:todas = 1 OR TIPO_NATUREZA = :tipo)"},
                                   {{"cfop", Value(cfop)},
                                    {"todas", Value(excecao ? 1 : 0)},
                                    {"tipo", Value(std::string(ufFornecedor == UfDestinatario ? "DE" : "FE"))}})
                .isNull();
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::CfopParaValidate(data::Field& f) {
    // An emptied code is accepted, and so is everything before the load has finished. The
    // mapping's codes do pass through here, since Confere is on by then.
    if (!Confere || f.isNull()) return;
    if (cfopPermitido(f.asString())) {
        // the V1 form: a CFOP with a default IPI situation brings it
        if (politica.geracao == Geracao::V1) {
            Value ipi = U_KALDO::detail::valor({"/*PRG# 1754*/ SELECT CST_PADRAO_IPI FROM KALDO_MAT.NATUREZA_OPERACAO",
                                                " WHERE CODIGO_NATUREZA_OPERACAO = :cfop"},
                                               {{"cfop", Value(f.asString())}});
            // Writing the IPI code here runs its own validation and change handlers, so the
            // default must itself be a registered entry code.
            if (!ipi.isNull()) RxMemoryData->fieldByName("IpiPara").setString(data::valueAsString(ipi));
        }
        return;
    }
    // unattended, the refusal is the text itself
    auto recusa = [](const std::string& t, bool aviso, const char* titulo) {
        // Each way through this helper ends in an exception, so nothing after a call to it runs.
        // The three refusals below depend on that, having no return of their own.
        if (ImportacaoMultiCTeOculta) throw rtl::Exception(t);
        if (aviso) ui::messageDlg(t, ui::MsgType::Warning, ui::Buttons_OK);
        else ui::messageBox(t, titulo, ui::MsgType::Information);
        throw rtl::Abort();
    };
    // The V1 form has a single text for every reason and does not look into the direction or the
    // state.
    if (politica.geracao == Geracao::V1) recusa("CFOP inválido.", false, "CFOP");
    if (politica.geracao == Geracao::V2) {
        // the V2 form's own direction check: by the supplier's CFOP, a warning without prefix
        if (auto r = RecusaCfopEntrada(true, texto(*RxMemoryData, "CfopDe"), f.asString(), UF, UfDestinatario, false, ""))
            recusa(r->substr(r->find("O CFOP")), true, "");
    } else if (auto r = RecusaCfopEntrada(especieDocumento == "NFe", texto(*RxMemoryData, "CfopDe"), f.asString(), UF,
                                          UfDestinatario, false, nNF)) {
        // The V3 form throws the detailed reason as it stands, with the note's number in front,
        // instead of going through the helper.
        throw rtl::Exception(*r);
    }
    // Reached when the detailed check has no objection but the code was not found among the
    // permitted ones, as with a number that is not registered.
    recusa("CFOP Inválido, ou não cadastrado!", true, "");
}

// A unit the user gives the material must be one of its conversions (the material's own
// application writes the units it found).
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::UnidadeMaterialValidate(data::Field& f) {
    // Besides the usual exemptions, the two flags let the units written by the mapping and by
    // aplicaMaterial pass, such as a main unit with no conversion to itself.
    if (!Confere || f.isNull() || aplicandoMaterial_ || mapeando_) return;
    // The pair of material and unit must exist in the conversions. A row without a material is
    // searched with 0.
    if (!U_KALDO::detail::valor({"/*PRG# 1754*/ SELECT 1 FROM KALDO_MAT.CONVERSAO_UNIDADE",
                                 " WHERE CODIGO_MATERIAL = :material AND UNIDADE_MEDIDA_CONVERSAO = :unidade"},
                                {{"material", Value(rtl::strToFloatDef(texto(*RxMemoryData, "ProdutoPara"), 0))},
                                 {"unidade", Value(f.asString())}})
             .isNull())
        return;
    if (ImportacaoMultiCTeOculta) throw rtl::Exception("Unidade de Medida não cadastrada para este material!");
    ui::messageBox("Unidade de Medida não cadastrada para este material!", "Atenção", ui::MsgType::Information);
    throw rtl::Abort();
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::recusaCodigo(const char* texto, const char* titulo) {
    // In an unattended import the reason is replaced by one general text; at the screen the
    // specific text is shown and the edit stops silently. Either way the method does not return,
    // and callers rely on that.
    if (ImportacaoMultiCTeOculta) throw rtl::Exception("Multi CTe importado com inconsistências.");
    ui::messageBox(politica.texto(nNF, texto), titulo, ui::MsgType::Information);
    throw rtl::Abort();
}

// Type of taxation of an ICMS, IPI or PIS/COFINS situation; null when not registered.
Value TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::tipoTributacao(const char* tabela, const char* coluna,
                                                            const std::string& codigo, bool entrada) {
    // Null means the code is not registered, and 0 means it is registered without a type; NVL
    // keeps the two apart. Table and column names are joined into the text and so must be
    // constants of the program, while the code is bound. entrada limits the search to entry
    // operations.
    return U_KALDO::detail::valor(
        {std::string("/*PRG# 1754*/ SELECT NVL(CODIGO_TIPO_TRIBUTACAO, 0) FROM ") + tabela + " WHERE " + coluna +
         " = :codigo" + (entrada ? " AND OPERACAO = 'E'" : "")},
        {{"codigo", Value(codigo)}});
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::abreAliquota(const char* campo, bool aberta) {
    // The lock belongs to the whole column and not to one cell, so it follows the row whose code
    // was changed last.
    cxGrid1DBBandedTableView1->columnByFieldName(campo)->readOnly = !aberta;
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::IcmsParaValidate(data::Field& f) {
    if (!Confere || f.isNull()) return;
    // The ICMS table is searched without the limit to entry operations that the IPI and PIS/COFINS
    // checks apply.
    if (tipoTributacao("KALDO_FIS.SITUACAO_TRIBUTARIA", "CODIGO_SITUACAO_TRIBUTARIA", f.asString(), false).isNull())
        recusaCodigo("ICMS inválido.", "ICMS");
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::IcmsParaChange(data::Field& f) {
    if (politica.geracao == Geracao::V1) return;   // no rate columns
    // For an NF-e the rate is the document's and stays locked whatever the code. Only a CT-e goes
    // on to the decision by type of taxation.
    if (especieDocumento == "NFe") return abreAliquota("AliquotaIcms", false);
    Value tipo = tipoTributacao("KALDO_FIS.SITUACAO_TRIBUTARIA", "CODIGO_SITUACAO_TRIBUTARIA", f.asString(), false);
    // Type 1 is the taxed one: it opens the rate for typing. Any other type, and an emptied or
    // unknown code, sets the rate to 0 and locks the column, so no untaxed row carries a rate.
    const bool tributada = !tipo.isNull() && data::valueAsInteger(tipo) == 1;
    if (!tributada) RxMemoryData->fieldByName("AliquotaIcms").setFloat(0);
    abreAliquota("AliquotaIcms", tributada);
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::IpiParaValidate(data::Field& f) {
    if (!Confere || f.isNull()) return;
    // Here the code must be registered for entry operations; one that exists only for outgoing
    // notes is refused.
    if (tipoTributacao("KALDO_FIS.SITUACAO_TRIBUTARIA_IPI", "CODIGO_SITUACAO_IPI", f.asString(), true).isNull())
        recusaCodigo("IPI inválido.", "IPI");
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::IpiParaChange(data::Field& f) {
    if (!Confere) return;
    // The type is needed for the rate further down, and the same result also tells an unknown
    // code, so the change handler checks existence again by itself.
    Value tipo = tipoTributacao("KALDO_FIS.SITUACAO_TRIBUTARIA_IPI", "CODIGO_SITUACAO_IPI", f.asString(), true);
    if (!f.isNull() && tipo.isNull()) {
        // the older forms show it in a box and stop
        if (politica.geracao != Geracao::V3) recusaCodigo("IPI inválido.", "IPI");
        throw rtl::Exception("IPI inválido.");
    }
    if (politica.geracao == Geracao::V1) return;   // no rate columns
    if (especieDocumento == "NFe") return abreAliquota("AliquotaIPI", false);
    // As with the ICMS: only type 1 lets the clerk type a rate on a CT-e, everything else means 0
    // and a locked column.
    const bool tributada = !tipo.isNull() && data::valueAsInteger(tipo) == 1;
    if (!tributada) RxMemoryData->fieldByName("AliquotaIPI").setFloat(0);
    abreAliquota("AliquotaIPI", tributada);
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::CofinsParaValidate(data::Field& f) {
    if (!Confere || f.isNull()) return;
    auto st = abre({"/*PRG# 1754*/ SELECT NVL(CODIGO_TIPO_TRIBUTACAO, 0) TIPO,",
                    "       NVL(ALIQ_PIS_NAO_CUMULATIVO, ALIQ_PIS_CUMULATIVO) PIS,",
                    "       NVL(ALIQ_COFINS_NAO_CUMULATIVO, ALIQ_COFINS_CUMULATIVO) COFINS",
                    "  FROM KALDO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS",
                    " WHERE CODIGO_SITUACAO_PIS_COFINS = :codigo AND OPERACAO = 'E'"},
                   {{"codigo", Value(f.asString())}});
    // The refusal throws, so the code below can count on a row being there.
    if (st->isEmpty()) recusaCodigo("PIS/Cofins inválido.", "PIS/Cofins");
    // only the V3 form brings the code's default rates
    if (politica.geracao != Geracao::V3) return;
    data::Dataset& d = *RxMemoryData;
    const bool tipo1 = numero(*st, "TIPO") == 1;
    // Brings in the default rate of the typed code. With no default, a taxed code (type 1) keeps
    // the rate the row has, and any other code sets it to 0. A base of 0 is filled with the net
    // value once there is a rate, so that the tax has something to apply to.
    auto padrao = [&](const char* coluna, const char* aliquota, const char* base) {
        Value v = st->fieldByName(coluna).value();
        if (v.isNull() && tipo1) return;
        d.fieldByName(aliquota).setFloat(v.isNull() ? 0 : data::valueAsFloat(v));
        if (numero(d, base) == 0 && numero(d, aliquota) > 0) d.fieldByName(base).setFloat(numero(d, "ProdutoValorLiquido"));
    };
    padrao("PIS", "AliquotaPis", "BaseCalculoPIS");
    padrao("COFINS", "AliquotaCofins", "BaseCalculoCofins");
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::CofinsParaChange(data::Field& f) {
    if (politica.geracao == Geracao::V1) return;   // no rate columns
    // Closed is the starting point, and for an NF-e it usually stays that way. A CT-e opens both
    // rates for a code of type 1 and zeroes them for any other.
    bool aberta = false;
    if (especieDocumento != "NFe") {
        Value tipo = tipoTributacao("KALDO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS", "CODIGO_SITUACAO_PIS_COFINS",
                                    f.asString(), true);
        aberta = !tipo.isNull() && data::valueAsInteger(tipo) == 1;
        if (!aberta) {
            RxMemoryData->fieldByName("AliquotaCofins").setFloat(0);
            RxMemoryData->fieldByName("AliquotaPis").setFloat(0);
        }
    }
    // A default rate used by the mapping is open to correction in the V3 form, even for an NF-e.
    // edt_CategoriaEntradaExit withdraws the permission when the category changes.
    if (permiteAlterarAliqPISCOFINS && politica.geracao == Geracao::V3) aberta = true;
    abreAliquota("AliquotaPis", aberta);
    abreAliquota("AliquotaCofins", aberta);
}

// A reduction the user types (the mapping writes the document's or the rule's).
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::ReducaoIcmsValidate(data::Field& f) {
    // An empty value passes, which also means that clearing the field after a refusal does not
    // start a second one.
    if (f.isNull() || mapeando_) return;
    // Only the ICMS codes 020 and 070 accept a reduction. The comparison is of texts, so the code
    // must be in its three-digit form.
    const std::string icms = texto(*RxMemoryData, "IcmsPara");
    std::string m;
    if (icms.empty()) m = "Para informar uma % Redução é necessário informar o ICMS. Por Favor, Verifique!";
    else if (icms != "020" && icms != "070")
        m = "Não é possível informar o % Redução para o ICMS Informado. Por Favor, Verifique!";
    if (m.empty()) return;
    // Unattended, the text is thrown. At the screen the method shows it and goes on to the
    // clean-up below instead of stopping with an exception.
    if (ImportacaoMultiCTeOculta) throw rtl::Exception(m);
    ui::messageDlg(m, ui::MsgType::Error, ui::Buttons_OK);
    // the refused reduction leaves none behind; the clerk goes back to the ICMS code
    f.clear();
    cxGrid1DBBandedTableView1->setFocusedColumn(cxGrid1DBBandedTableView1->columnByFieldName("IcmsPara"));
}

// ---------------------------------------------------------------- lookups

std::string TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::executaPesquisa(const std::string& sql, int colunaPadrao) {
    // Returns the chosen key as text, or an empty text when the window is closed without a choice;
    // callers treat the latter as "change nothing".
    Value r = PesquisaGlobal5().Open(sql, 1, colunaPadrao, 3, pgWordSearch, "");
    return r.isNull() ? std::string() : data::valueAsString(r);
}

std::string TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::materialDaLinha() {
    double m = 0;
    // Passing the code through a number means only digits reach the SQL text of a lookup: "00123"
    // becomes "123", and anything that is no number gives an empty text, on which the lookups do
    // not open.
    return rtl::tryStrToFloat(texto(*RxMemoryData, "ProdutoPara"), m) ? std::to_string(std::int64_t(m)) : std::string();
}

// Values of the document and of the grid are looked up first with bound parameters: the
// lookup's text holds only program constants and whole numbers.
std::string TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::abrePesquisa(int tipo) {
    // The numbers are the ones criaGrade gives its buttons. Every case returns the chosen key, or
    // an empty text when nothing was chosen or the row lacks what the search needs.
    switch (tipo) {
    case 0: {
        // The listed purchase orders decide the form of the search: with orders, their materials
        // are offered with the order number beside them.
        const std::vector<std::string> ordens = ordensListadas();
        if (!ordens.empty()) {
            // the listed orders' materials first, then every material
            return executaPesquisa(
                "SELECT * FROM (SELECT I.CODIGO_MATERIAL \"Código\", I.ANO_ORDEM_COMPRA || '/' || I.NUMERO_ORDEM_COMPRA "
                "\"Ordem Compra\", M.DESCRICAO \"Descrição\" FROM KALDO_MAT.ITEM_COMPRA I JOIN KALDO_MAT.MATERIAL M "
                "ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL WHERE I.ANO_ORDEM_COMPRA || '/' || I.NUMERO_ORDEM_COMPRA IN " +
                    listaOrdens() + " UNION ALL SELECT M.CODIGO_MATERIAL, "
                "NULL, M.DESCRICAO FROM KALDO_MAT.MATERIAL M WHERE M.SITUACAO = 'D') X ORDER BY 2, 1",
                2);
        }
        if (politica.geracao != Geracao::V3)
            return executaPesquisa("SELECT M.CODIGO_MATERIAL \"Código\", M.DESCRICAO \"Descrição\" FROM "
                                   "KALDO_MAT.MATERIAL M WHERE M.SITUACAO = 'D' ORDER BY 1",
                                   2);
        // An occurrence bulletin of a return narrows the list to the materials of its own items.
        // It takes a category that asks for the bulletin and a bulletin already chosen; otherwise
        // all released materials are offered.
        std::string boletim;
        if (solicita_boletim_ocorrencia == 1 && RxMemoryBO->active() && !RxMemoryBO->isEmpty() &&
            numero(*RxMemoryBO, "ID_BOLETIM_OCORRENCIA_DEV") > 0)
            boletim = " AND M.CODIGO_MATERIAL IN (SELECT P.CODIGO_MATERIAL FROM KALDO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM B "
                      "JOIN KALDO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = B.SEQUENCIAL_PRODUTO WHERE "
                      "B.ID_BOLETIM_OCORRENCIA = " +
                      rtl::floatToStr(numero(*RxMemoryBO, "ID_BOLETIM_OCORRENCIA_DEV")) + ")";
        return executaPesquisa("SELECT M.CODIGO_MATERIAL \"Código Material\", M.CODIGO_PRODUTO_IMPORTACAO \"Código "
                               "Produto\", M.DESCRICAO \"Descrição\" FROM KALDO_MAT.MATERIAL M WHERE M.SITUACAO = "
                               "'D'" + boletim + " ORDER BY 1",
                               3);
    }
    case 1: {
        // Follows the same reasoning as cfopPermitido, so that the list offers codes the
        // validation will accept: by direction where the form uses it, else by state.
        const std::string de = texto(*RxMemoryData, "CfopDe");
        const char direcao = de.empty() ? 0 : de[0];
        std::string condicao;
        const bool porDirecao =
            politica.geracao == Geracao::V2 || (politica.geracao == Geracao::V3 && especieDocumento == "NFe");
        if (porDirecao && direcao >= '5' && direcao <= '7') {
            // The digit is computed from a character already known to lie between 5 and 7, so only
            // 1, 2 or 3 can get into the text.
            condicao = " AND SUBSTR(TO_CHAR(CODIGO_NATUREZA_OPERACAO), 1, 1) = '" + std::string(1, char(direcao - 4)) + "'";
        } else {
            // the general rule: by the supplier's state, unless the category's exception applies
            // the older forms know the supplier by its own CGC and have no category exception
            const bool v3 = politica.geracao == Geracao::V3;
            const std::string ufFornecedor = data::valueAsString(U_KALDO::detail::valor(
                {v3 ? "/*PRG# 1754*/ SELECT F.UF FROM KALDO_MAT.FORNECEDOR F JOIN KALDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = "
                      "F.ID_ENTIDADE WHERE E.CPF_CNPJ = :cnpj ORDER BY F.CODIGO_FORNECEDOR"
                    : "/*PRG# 1754*/ SELECT F.UF FROM KALDO_MAT.FORNECEDOR F WHERE F.CGC = :cnpj ORDER BY "
                      "F.CODIGO_FORNECEDOR"},
                {{"cnpj", Value(CNPJEmitente)}}));
            // When the exception applies the condition stays empty, and all entry CFOPs are
            // listed.
            const bool excecao =
                v3 && vPermiteTrasporteInterestadual == 1 &&
                !U_KALDO::detail::valor({"/*PRG# 1754*/ SELECT 1 FROM KALDO_MAT.CATEGORIA_EXCECAO_UF_CFOP",
                                         " WHERE UF = :uf AND SEQUENCIAL_CATEGORIA_ENTRADA = :categoria"},
                                        {{"uf", Value(UfDestinatario)},
                                         {"categoria", Value(inteiro(edt_CategoriaEntrada->text()))}})
                     .isNull();
            // A supplier whose state is not known is treated as one from outside the state.
            if (!excecao)
                condicao = std::string(" AND TIPO_NATUREZA = '") +
                           (!ufFornecedor.empty() && ufFornecedor == UfDestinatario ? "DE" : "FE") + "'";
        }
        return executaPesquisa("SELECT CODIGO_NATUREZA_OPERACAO \"Código\", NOME \"Descrição\" FROM "
                               "KALDO_MAT.NATUREZA_OPERACAO WHERE OPERACAO = 'E'" + condicao + " ORDER BY 1",
                               2);
    }
    case 2:
        // Lists all ICMS situations, since IcmsParaValidate sets no limit to entry operations
        // either; the next two searches do.
        return executaPesquisa("SELECT CODIGO_SITUACAO_TRIBUTARIA \"Código\", DESCRICAO \"Descrição\" FROM "
                               "KALDO_FIS.SITUACAO_TRIBUTARIA ORDER BY 1",
                               2);
    case 3:
        return executaPesquisa("SELECT CODIGO_SITUACAO_IPI \"Código\", DESCRICAO \"Descrição\" FROM "
                               "KALDO_FIS.SITUACAO_TRIBUTARIA_IPI WHERE OPERACAO = 'E' ORDER BY 1",
                               2);
    case 4:
        return executaPesquisa("SELECT CODIGO_SITUACAO_PIS_COFINS \"Código\", DESCRICAO \"Descrição\" FROM "
                               "KALDO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS WHERE OPERACAO = 'E' ORDER BY 1",
                               2);
    case 5: {
        // The list depends on the material of the row, so without one there is nothing to open.
        // Company and material go into the text as whole numbers.
        const std::string m = materialDaLinha();
        if (m.empty()) return {};
        // the company's warehouses that stock the material
        return executaPesquisa("SELECT A.ID_ALMOXARIFADO \"Código\", A.DESCRICAO \"Descrição\" FROM "
                               "KALDO_MAT.V_ALMOXARIFADO A WHERE A.CODIGO_EMPRESA = " +
                                   std::to_string(std::int64_t(CodigoEmpresa)) +
                                   " AND EXISTS (SELECT 1 FROM KALDO_MAT.ESTOQUE E WHERE "
                                   "E.CODIGO_ALMOXARIFADO = A.ID_ALMOXARIFADO AND E.CODIGO_MATERIAL = " + m +
                                   ") ORDER BY 1",
                               2);
    }
    case 6:
        return executaPesquisa("SELECT CODIGO_FORNECEDOR \"Código\", RAZAO_SOCIAL \"Razão Social\" FROM "
                               "KALDO_MAT.FORNECEDOR ORDER BY 1",
                               2);
    case 7: {
        // Offers exactly the units that UnidadeMaterialValidate accepts, namely those with a
        // conversion for this material.
        const std::string m = materialDaLinha();
        if (m.empty()) return {};
        return executaPesquisa("SELECT U.CODIGO_UNIDADE_MEDIDA \"Código\", U.DESCRICAO \"Descrição\" FROM "
                               "KALDO_MAT.UNIDADE_MEDIDA U WHERE EXISTS (SELECT 1 FROM KALDO_MAT.CONVERSAO_UNIDADE C "
                               "WHERE C.UNIDADE_MEDIDA_CONVERSAO = U.CODIGO_UNIDADE_MEDIDA AND C.CODIGO_MATERIAL = " + m +
                                   ") ORDER BY 1",
                               2);
    }
    case 10: {
        const std::string m = materialDaLinha();
        if (m.empty()) return {};
        // the lookup's text holds numbers only
        std::string sql = std::string("SELECT S.NOTA_SAIDA \"Nota Saída\", S.DATA_SAIDA \"Data Saída\"") + kNotasRemessa +
                          " ORDER BY S.DATA_SAIDA";
        // The shared condition is written with bind names, but the search window takes a finished
        // text. The names are therefore replaced by the supplier's and the material's numbers.
        sql = Substitui(sql, ":fornecedor", rtl::floatToStr(codigo_fornecedor));
        sql = Substitui(sql, ":material", m);
        return executaPesquisa(sql, 2);
    }
    case 8: {
        // the budget accounts the material's group allows
        const std::string m = materialDaLinha();
        if (m.empty()) return {};
        // The material's group decides which accounts are offered: all of them if it says so, else
        // its one account if it has one, else the list kept for the group.
        auto g = abre({"/*PRG# 1754*/ SELECT G.CODIGO_FAMILIA, G.CODIGO_GRUPO, G.CODIGO_EMPENHO,",
                       "       NVL(G.PERMITE_TODAS_CONTAS_CONSUMO, 0) PERMITE_TODAS",
                       "  FROM KALDO_MAT.MATERIAL M JOIN KALDO_MAT.GRUPO G ON G.CODIGO_FAMILIA = M.CODIGO_FAMILIA",
                       "   AND G.CODIGO_GRUPO = M.CODIGO_GRUPO WHERE M.CODIGO_MATERIAL = :material"},
                      {{"material", Value(double(inteiro(m)))}});
        std::string condicao;
        // A material without a registered group has no accounts to offer, so the window does not
        // open.
        if (g->isEmpty())
            return {};
        if (numero(*g, "PERMITE_TODAS") != 1) {
            if (!g->fieldByName("CODIGO_EMPENHO").isNull())
                condicao = " AND E.CODIGO_EMPENHO = " + rtl::floatToStr(numero(*g, "CODIGO_EMPENHO"));
            else
                condicao = " AND E.CODIGO_EMPENHO IN (SELECT O.CODIGO_EMPENHO FROM KALDO_MAT.GRUPO_OBJETO_EMPENHO O "
                           "WHERE O.CODIGO_FAMILIA = " + rtl::floatToStr(numero(*g, "CODIGO_FAMILIA")) +
                           " AND O.CODIGO_GRUPO = " + rtl::floatToStr(numero(*g, "CODIGO_GRUPO")) + ")";
        }
        return executaPesquisa("SELECT E.CODIGO_EMPENHO \"Conta Contábil\", E.DESCRICAO \"Descrição\" FROM "
                               "KALDO_GER.EMPENHO E JOIN KALDO_GER.GRUPO_EMPENHO GE ON GE.CODIGO_GRUPO_EMPENHO = "
                               "E.CODIGO_GRUPO_EMPENHO WHERE E.ATIVO = 1 AND GE.TIPO IN ('D', 'I')" + condicao +
                                   " ORDER BY 1",
                               2);
    }
    case 9: {
        // the user's cost objects; only the account's own when it has several
        std::string condicao;
        // The account of the current cost row limits the cost objects. It is matched in the
        // company itself or in one to which the company belongs as a branch.
        const double conta = numero(*RxMDistribuicaoCusto, "CodigoContaContabil");
        auto c = abre({"/*PRG# 1754*/ SELECT MIN(C.CODIGO_CONTA_CONTABIL) CODIGO_CONTA_CONTABIL,",
                       "       (SELECT COUNT(*) FROM KALDO_FIS.CONTA_CONTABIL_OBJETO_CUSTO O",
                       "         WHERE O.CODIGO_CONTA_CONTABIL = MIN(C.CODIGO_CONTA_CONTABIL)) POSSUI_OBJETO_CUSTO",
                       "  FROM KALDO_FIS.CONTA_CONTABIL C",
                       " WHERE C.CONTA = :codigo_empenho AND (C.CODIGO_EMPRESA = :codigo_empresa OR C.CODIGO_EMPRESA IN",
                       "   (SELECT F.CODIGO_EMPRESA FROM KALDO_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = "
                       ":codigo_empresa))"},
                      {{"codigo_empenho", Value(conta)}, {"codigo_empresa", Value(CodigoEmpresa)}});
        // With several cost objects tied to the account, only those are offered. With one or none
        // the list is not narrowed, and in every case the user sees just the objects assigned to
        // him.
        if (!c->isEmpty() && numero(*c, "POSSUI_OBJETO_CUSTO") > 1)
            condicao = " AND O.CODIGO_OBJETO_CUSTO IN (SELECT CO.CODIGO_OBJETO_CUSTO FROM "
                       "KALDO_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO WHERE CO.CODIGO_CONTA_CONTABIL = " +
                       rtl::floatToStr(numero(*c, "CODIGO_CONTA_CONTABIL")) + ")";
        return executaPesquisa("SELECT O.CODIGO_OBJETO_CUSTO \"Código\", O.DESCRICAO \"Descrição\" FROM "
                               "KALDO_GER.OBJETO_CUSTO O WHERE O.ATIVO = 1 AND EXISTS (SELECT 1 FROM "
                               "KALDO_GER.OBJETO_CUSTO_FUNCIONARIO OF JOIN KALDO_RH.FUNCIONARIO F ON "
                               "F.CODIGO_FUNCIONARIO = OF.CODIGO_FUNCIONARIO WHERE OF.CODIGO_OBJETO_CUSTO = "
                               "O.CODIGO_OBJETO_CUSTO AND F.USERNAME = USER)" + condicao + " ORDER BY 1",
                               2);
    }
    }
    // A type without a case opens nothing and counts as no choice.
    return {};
}

// The common path of all lookup buttons: choose, write the field, and post if the column asks for
// it. Writing the field runs its validation just as typing does, so a choice can still be refused.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::botaoPesquisa(data::Dataset& d, const char* campo, int tipo,
                                                            bool mantemEdicao) {
    // While the rules decide the taxes, the buttons for CFOP, ICMS, IPI and PIS/COFINS do nothing,
    // matching the locked columns.
    if (tipo >= 1 && tipo <= 4 && vImpostoEntradaAutomatico) return;
    if (!d.active() || d.isEmpty()) return;
    const std::string r = abrePesquisa(tipo);
    if (r.empty()) return;
    editando(d);
    d.fieldByName(campo).setString(r);
    // A newly chosen unit needs its own factor, which in turn recalculates the stock quantity. The
    // row is still in edit here, so both go into one post.
    if (tipo == 7) atualizaFatorConversao(r);
    // For a material the change handler has already posted the row, hence the look at the state
    // before posting.
    if (!mantemEdicao && d.state() != data::DatasetState::Browse) d.post();
    // The comparison of the tables makes sure that only a material of the item grid continues
    // here. The V1 form does not follow up the choice with the purchase orders.
    if (tipo == 0 && &d == RxMemoryData && politica.geracao != Geracao::V1) materialEscolhido(r);
}

// A material chosen by its button: its own direct application, or the listed orders' when
// their process asked for it as a direct application; the cost rows of the orders.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::materialEscolhido(const std::string& codigo) {
    data::Dataset& d = *RxMemoryData;
    const double material = rtl::strToFloatDef(codigo, 0);
    // Null means that the material does not exist, and it then counts as not applied directly.
    const Value propria = U_KALDO::detail::valor(
        {"/*PRG# 1754*/ SELECT NVL(APLICACAO_DIRETA, 0) FROM KALDO_MAT.MATERIAL WHERE CODIGO_MATERIAL = :material"},
        {{"material", Value(material)}});
    int direta = propria.isNull() ? 0 : int(data::valueAsInteger(propria));
    // Remembered before the V2 form fills the order table below, so the later tests still speak of
    // the orders that were there at the start.
    const bool comOrdens = !RxMemoryOrdemCompra->isEmpty();
    // A material that is not of direct application by itself becomes so when a purchase request of
    // type 2 for it lies behind one of the listed orders of this supplier. Without orders the
    // question is not asked.
    if (direta == 0 && comOrdens) {
        if (!U_KALDO::detail::valor(
                 {"/*PRG# 1754*/ SELECT 1 FROM KALDO_MAT.ORDEM_COMPRA O",
                  "  JOIN KALDO_MAT.SOLICITACAO_COMPRA S ON S.ANO_PROCESSO = O.ANO_PROCESSO",
                  "   AND S.NUMERO_PROCESSO = O.NUMERO_PROCESSO",
                  " WHERE O.ANO_ORDEM_COMPRA || '/' || O.NUMERO_ORDEM_COMPRA IN " + listaOrdens(),
                  "   AND O.CODIGO_FORNECEDOR = :fornecedor AND S.TIPO = 2 AND S.CODIGO_MATERIAL = :material"},
                 {{"fornecedor", Value(codigo_fornecedor)}, {"material", Value(material)}})
                 .isNull())
            direta = 1;
    }
    // aplicaMaterial has posted the row by the time this runs, so it is reopened to correct the
    // value that method wrote.
    editando(d);
    d.fieldByName("AplicacaoDireta").setInteger(direta);
    d.post();
    // the V2 form takes the memo's orders into its empty order table and seeds the costs from
    // the memo whatever the table holds
    const bool v2 = politica.geracao == Geracao::V2;
    if (direta == 1 && v2 && !comOrdens)
        for (const std::string& l : Memo_OrdemCompra->lines())
            if (!rtl::trim(l).empty()) RxMemoryOrdemCompra->appendRecord({Value(l), Value(), Value(), Value()});
    // The costs are spread only for a direct application.
    if (direta == 1 && (comOrdens || v2)) DistribuiCustoOrdemCompra(material);
    RxMemoryDataAfterScroll();
}

// ---------------------------------------------------------------- automatic entry taxes

namespace {

std::string semDecimais(double v) { return rtl::floatToStr(v); }

} // namespace

std::string TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::faltaRegra(const char* imposto, bool comEstados) {
    data::Dataset& d = *RxMemoryData;
    // On a return category the other party is described as a customer, otherwise as a supplier,
    // just as enquadramentoRegra chooses the code for the search.
    const bool devolucao = q_CategoriaEntrada->active() && numero(*q_CategoriaEntrada, "DEVOLUCAO") == 1;
    std::string t = std::string("Não foi encontrado uma Regra de impostos de ") + imposto + " para entrada desse produto: \r" +
                    " Produto: " + texto(d, "ProdutoPara") + " - " + texto(d, "ProdutoDescricao") + "\r" +
                    " Categoria: " + data::valueAsString(SeqCategoriaEntrada) + " - " + lblCategoria->caption() + "\r";
    // The message names the keys the search used. ICMS and PIS/COFINS show the states, nature and
    // tax profile; the IPI, searched by supplier, date and fiscal class, shows these instead.
    if (comEstados)
        return t + " UF Origem: " + UF + "\r UF Destino: " + UfEmpresa + "\r Natureza: " +
               semDecimais(NaturezaEstabelecimento) + "\r Enquadramento: " +
               (devolucao ? EnquadramentoClienteDescricao : EnquadramentoFornecedorDescricao);
    return t + " Fornecedor: " + semDecimais(IdEntidade) + " - " + L_Remetente->caption() + "\r Data Entrada: " +
           edt_Data->text() + "\rClassificação Fiscal: " + semDecimais(IdClassificacaoFiscal);
}

int TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::enquadramentoRegra() {
    // The closed query is tested first, because before a category is entered there is no row to
    // read. A return is judged by the customer profile of the issuer, any other entry by its
    // supplier profile.
    const bool devolucao = q_CategoriaEntrada->active() && numero(*q_CategoriaEntrada, "DEVOLUCAO") == 1;
    return devolucao ? EnquadramentoCliente : EnquadramentoFornecedor;
}

// A rule step's failure (no rule, a code the grid refuses, a database error) comes under the
// step's own words; a silent stop stays silent.
template <class Passo>
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::passoRegra(const char* imposto, Passo passo) {
    // Abort has to be caught before the general handler. It carries no message, and wrapped in the
    // text below a silent stop would turn into an error box.
    try {
        passo();
    } catch (const rtl::Abort&) {
        throw;
    } catch (const std::exception& e) {
        // The step's name is put in front of the original text, which stays readable after it.
        // Errors thrown by the field validators while a rule's code is being written come through
        // here too.
        throw rtl::Exception(std::string("Ocorreu um erro ao buscar as Regras de Impostos de ") + imposto + ": \r" +
                             e.what());
    }
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::regraIcms(bool retidoDoDocumento, const TributosICMS& icms) {
    passoRegra("ICMS", [&] { aplicaRegraIcms(retidoDoDocumento, icms); });
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::regraIpi() {
    passoRegra("IPI", [&] { aplicaRegraIpi(); });
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::regraPisCofins() {
    passoRegra("PISCOFINS", [&] { aplicaRegraPisCofins(); });
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::aplicaRegraIcms(bool retidoDoDocumento, const TributosICMS& icms) {
    data::Dataset& d = *RxMemoryData;
    // The ICMS rule is searched by category, both states, the supplier's nature and tax profile,
    // the fiscal class and the entry date. The result is a row of values read by position below: 0
    // the rule's id, 8 the CFOP, 9 the ICMS code, 10 the rate, 11 the reduction, 25 the ST format.
    TRetornaRegra r = purchases::RetornaRegraICMS(inteiro(data::valueAsString(SeqCategoriaEntrada)), UF, UfEmpresa,
                                       NaturezaEstabelecimento, enquadramentoRegra(), IdClassificacaoFiscal,
                                       edt_Data->dateOr());
    if (!purchases::RegraEncontrada(r)) {
        std::string m = faltaRegra("ICMS", true) + "\r Data Entrada: " + edt_Data->text();
        throw rtl::Exception(m);
    }
    // The id is kept in the row so that the viewer can show later which rule was applied.
    d.fieldByName("id_parametro_imp_ent_ICMS").setValue(r[0]);
    d.fieldByName("CfopPara").setString(data::valueAsString(r[8]));
    // Code before rate: on a CT-e the change handler zeroes the rate of an untaxed code, and the
    // rule's rate must have the last word.
    d.fieldByName("IcmsPara").setString(data::valueAsString(r[9]));
    d.fieldByName("AliquotaIcms").setValue(r[10]);
    // the V2 form takes the codes and the rate alone
    if (politica.geracao != Geracao::V3) return;
    d.fieldByName("ReducaoIcms").setValue(r[11]);
    d.fieldByName("FORMATO_ICMS_ST_RETIDO").setValue(r[25]);
    // Only an NF-e brings withheld ST figures of its own. For a freight row the method ends with
    // what the rule gave.
    if (!retidoDoDocumento) return;
    auto poe = [&d](const char* campo, const std::string& valor) {
        if (!valor.empty()) d.fieldByName(campo).setFloat(ValorXml(valor));
    };
    poe("ALIQUOTA_ICMS_ST_RETIDO", icms.AliquotaICMSST);
    poe("BASE_CALCULO_ICMS_ST_RETIDO", icms.BaseICMSST);
    poe("ALIQUOTA_RED_ICMS_ST_RETIDO", icms.AliquotaICMSReducaoST);
    poe("VALOR_ICMS_ST_RETIDO", icms.ValorICMSST);
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::aplicaRegraIpi() {
    data::Dataset& d = *RxMemoryData;
    // The IPI rule depends on category, fiscal class, entity and date, but not on the states. Its
    // result has other positions: 5 is the code and 6 the rate.
    TRetornaRegra r = purchases::RetornaRegraIPI(inteiro(data::valueAsString(SeqCategoriaEntrada)), IdClassificacaoFiscal,
                                      int(IdEntidade), edt_Data->dateOr());
    if (!purchases::RegraEncontrada(r)) throw rtl::Exception(faltaRegra("IPI", false));
    d.fieldByName("id_parametro_imp_ent_IPI").setValue(r[0]);
    d.fieldByName("IpiPara").setString(data::valueAsString(r[5]));
    d.fieldByName("AliquotaIPI").setValue(r[6]);
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::aplicaRegraPisCofins() {
    data::Dataset& d = *RxMemoryData;
    // This rule takes the tax profile and the entity but no states. The positions differ again: 8
    // is the code, 9 the PIS rate and 10 the COFINS rate.
    TRetornaRegra r = purchases::RetornaRegraPISCOFINS(inteiro(data::valueAsString(SeqCategoriaEntrada)), IdClassificacaoFiscal,
                                            enquadramentoRegra(), int(IdEntidade), edt_Data->dateOr());
    if (!purchases::RegraEncontrada(r)) throw rtl::Exception(faltaRegra("PISCOFINS", true));
    d.fieldByName("id_parametro_imp_ent_PISCOFINS").setValue(r[0]);
    // The code goes first, because its validation in the V3 form writes the code's default rates.
    // The rule's rates below then replace them.
    d.fieldByName("CofinsPara").setString(data::valueAsString(r[8]));
    d.fieldByName("AliquotaPis").setValue(r[9]);
    d.fieldByName("AliquotaCofins").setValue(r[10]);
}

// ---------------------------------------------------------------- preview

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::btnPreviewClick() {
    // The connection is handed in from outside, so the preview works only where one was given;
    // otherwise the user gets a plain message.
    if (!conexaoEDoc) throw rtl::Exception("A conexão com o Manager eDoc não foi configurada.");
    // The file name is derived from the access key, so each note has its own file in the temporary
    // folder and a repeated preview uses the same path.
    const std::filesystem::path arquivo = files::tempFolder() / (files::safeFileName(nChaveAcesso) + ".pdf");
    // the manager answers with the address of the PDF
    const std::string endereco =
        rtl::trim(conexaoEDoc->busca("/ManagerAPIWeb/nfe/imprime?ChaveNota=" + net::urlEncode(nChaveAcesso) + "&Url=1"));
    // The answer is used for a download only if it starts like a web address; an error text or an
    // empty answer is not requested.
    if (endereco.rfind("http://", 0) == 0 || endereco.rfind("https://", 0) == 0) {
        try {
            net::Request r;
            r.url = endereco;
            r.service = "Manager eDoc";
            r.downloadTo = arquivo.string();
            net::send(r);
        } catch (const std::exception&) {
        }
    }
    files::openFile(arquivo);
}

// ---------------------------------------------------------------- divergence report

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::criaRelatorio() {
    using report::BandKind;
    // Builds the divergence report once with the form; its query stays closed until B_NovoClick
    // gives it a company and a day.
    Q_Divergencia = create<data::Query>("Q_Divergencia");
    Q_Divergencia->sql = {"/*PRG# 1754*/ SELECT X.DATA_IMPORTACAO, X.USUARIO_IMPORTACAO, X.CHAVE_NFE, X.CODIGO_EMPRESA,",
                          "       X.CODIGO_RETORNO_SEFAZ, S.DESCRICAO_SEFAZ, E.RAZAO_SOCIAL",
                          "  FROM KALDO_MAT.DIVERGENCIA_XML X",
                          "  JOIN KALDO_MAT.DIVERGENCIAS_SEFAZ S ON S.CODIGO_RETORNO_SEFAZ = X.CODIGO_RETORNO_SEFAZ",
                          "  JOIN KALDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = X.CODIGO_EMPRESA",
                          " WHERE E.CODIGO_EMPRESA = :CODIGO_EMPRESA AND X.DATA_IMPORTACAO = :DATA_IMPORTACAO"};
    // The pipeline works on the query, and the report gets only a plain pointer to the pipeline.
    // It is held in a member so that it lives as long as the report can be printed.
    pipeline_ = std::make_unique<report::DatasetPipeline>(*Q_Divergencia);
    auto& r = ppRDivergencia;
    r.title = "RELATÓRIO DE DIVERGENCIAS DA IMPORTAÇÃO DO XML DA NFe - ENTRADA";
    r.page = report::PageSetup::a4();
    r.page.marginLeft = r.page.marginTop = r.page.marginRight = r.page.marginBottom = 6.35;
    r.pipeline = pipeline_.get();
    auto& cab = r.addBand(BandKind::PageHeader, "ppHeaderBand1", 34);
    report::Item logo;
    logo.kind = report::ItemKind::Image;
    logo.name = "ppImageLogo";
    logo.width = 42.9;
    logo.height = 14.8;
    // The address of the item inside the band is kept, not that of the local copy, so that the
    // picture can be put in just before printing.
    logo_ = &cab.add(logo);
    auto& titulo = cab.label("lblTitulo", 60, 0, 137, 6, "RELATÓRIO DE DIVERGENCIAS DA IMPORTAÇÃO DO XML DA NFe - ENTRADA");
    titulo.font.bold = true;
    titulo.font.size = 10;
    titulo.align = report::Align::Right;
    cab.label("lblEmpresa", 0, 17, 20, 5, "Empresa:").font.bold = true;
    cab.dataText("RAZAO_SOCIAL", 20, 17, 150, 5, "RAZAO_SOCIAL");
    struct Coluna {
        const char *titulo, *campo;
        double x, largura;
    };
    // Position and width serve both the caption in the header and the value in the detail band,
    // which keeps the two aligned.
    static const Coluna colunas[] = {{"Data Importação", "DATA_IMPORTACAO", 0, 28},
                                     {"Usuário", "USUARIO_IMPORTACAO", 29, 30},
                                     {"Cód. Divergencia", "CODIGO_RETORNO_SEFAZ", 60, 25},
                                     {"Descrição Divergencia", "DESCRICAO_SEFAZ", 86, 60},
                                     {"Chave NFe", "CHAVE_NFE", 147, 50}};
    // rules under the title, the company and the column captions, across the page
    for (auto [nome, topo] : {std::pair{"ppLineTitulo", 15.5}, {"ppLineEmpresa", 23.0}, {"ppLineColunas", 33.0}}) {
        report::Item regua;
        regua.kind = report::ItemKind::Line;
        regua.name = nome;
        regua.top = topo;
        regua.width = 197;
        cab.add(regua);
    }
    auto& d = r.addBand(BandKind::Detail, "ppDetailBand1", 5);
    for (const Coluna& c : colunas) {
        cab.label(std::string("lbl") + c.campo, c.x, 27, c.largura, 5, c.titulo).font.bold = true;
        d.dataText(c.campo, c.x, 0, c.largura, 4.5, c.campo);
    }
    auto& rod = r.addBand(BandKind::PageFooter, "ppFooterBand1", 8);
    rod.label("lblSistema", 0, 1, 50, 4.5, "Sistemas Corporativos - KALDO");
    rod.label("lblUsuario", 55, 1, 15, 4.5, "Usuário:");
    // Starts empty and is filled before each printing through the pointer kept here.
    usuario_ = &rod.label("lblUsuarioNome", 70, 1, 40, 4.5, "");
    rod.label("lblEmissao", 112, 1, 16, 4.5, "Emissão:");
    rod.sysData("ppSystemVariableEmissao", report::SysDataKind::DateTime, 128, 1, 35, 4.5).displayFormat = "dd/mm/yyyy h:nn";
    rod.sysData("ppSystemVariablePagina", report::SysDataKind::PageNofM, 165, 1, 30, 4.5).align = report::Align::Right;
    // Logo and user are fetched when the report starts and not when the form is built, so opening
    // the form needs neither.
    r.beforeStart = [this](report::Report&) { ppRDivergenciaBeforePrint(); };
}

// The logo once per report; the user at every printing.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::ppRDivergenciaBeforePrint() {
    // The mark is set before the attempt, so a logo that cannot be loaded is not asked for again.
    // The failure is swallowed on purpose of the report going on: it prints without the picture.
    if (logo_->visible && !logoCarregado_) {
        logoCarregado_ = true;
        try {
            if (auto l = U_KALDO::LogotipoEmpresa()) logo_->image = *l;
        } catch (...) {
        }
    }
    usuario_->text = "Usuário: " + U_KALDO::UsuarioAtual();
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::B_NovoClick() {
    // The query is closed to take new parameters, so each printing reads the divergences afresh.
    Q_Divergencia->close();
    Q_Divergencia->paramByName("CODIGO_EMPRESA").setValue(Value(CodigoEmpresa));
    // The time is removed because the query compares for equality: only divergences recorded under
    // today's plain date are printed.
    Q_Divergencia->paramByName("DATA_IMPORTACAO").setValue(Value(rtl::now().dateOnly()));
    Q_Divergencia->open();
    ui::Released<TF_Preview> preview(new TF_Preview(this));
    preview->Execute(ppRDivergencia);
}
