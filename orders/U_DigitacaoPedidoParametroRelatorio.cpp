/*
 * Prints the orders chosen in the order list, either through one of three banded report layouts or
 * as text lines on a dot-matrix printer. B_ImprimeClick drives both paths: it copies the list's
 * parameters into Q_Pedidos, opens it, then calls imprimeMatricial or has relatorio build a report
 * to preview or print. Both paths rely on reabreItens, which reloads Q_ItemPedido for the current
 * row of Q_Pedidos and sets qtdeDecimal_, on which the price formats depend. Q_Pedidos must
 * therefore be open and on a row before items are read. The report callbacks run after relatorio
 * has returned and work on these shared queries through the form.
 */
#include "orders/U_DigitacaoPedidoParametroRelatorio.h"

#include <algorithm>

#include "framework/bases/U_Preview.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/SqlTexto.h"
#include "framework/routines/Texto.h"
#include "orders/U_DigitacaoPedido.h"
#include "platform/data/Field.h"
#include "platform/report/Format.h"
#include "platform/report/Output.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;
using report::BandKind;

namespace {

const char* kValor = "#,0.00";
const char* kPeso = "#,0.000";
// Acts as a marker in this code: a Campo carrying it becomes a plain label instead of a data-bound
// text, and the header's beforePrint fills that label through Rotinas::FormataCNPJ.
const char* kCnpj = "99.999.999/9999-99;0;_";
const char* kDivergencia = "* Divergência: Favor Verificar ! Produto com problemas cadastrais (Ex: Grupo de ICMS)";

// Value of an item as the database computes it (I the item, PR its product).
const char* kValorItem =
    "KALDO_VEN.PKG_ITEM_PEDIDO.CALCULAR_VALOR_TOTAL(I.EXPEDIDO, I.TIPO_UNIDADE_MEDIDA, I.QUANTIDADE_PESO,"
    " I.VALOR_UNITARIO, I.QUANTIDADE_EXPEDIDO, I.QUANTIDADE, I.PESO_MEDIO_ESTOQUE, PR.CODIGO_UNIDADE_PESO,"
    " PR.CODIGO_UNIDADE_MEDIDA, PR.PESO_LIQUIDO, NULL, NULL, NULL, 2)";

// The ICMS rule of the item's product for the order's category and the client's tax region,
// looked up only when the client's sales region is the order's.
const char* kRegraIcms =
    " FROM KALDO_VEN.ITEM_GRUPO_ICMS G WHERE G.SEQUENCIAL_GRUPO_ICMS = PR.SEQUENCIAL_GRUPO_ICMS"
    " AND G.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO AND G.DESTINO = EST.CODIGO_REGIAO_UF"
    " AND C.SEQUENCIAL_REGIAO_VENDA = P.SEQUENCIAL_REGIAO_VENDA";

// Wraps the list's own query as the inline view L, so the printed orders follow the same columns
// and conditions as the list, and joins the address, company, agent and observation fields that
// only the printout needs.
std::vector<std::string> sqlPedidos() {
    // PAR_PEDIDOS numbers the orders in pairs for the two-per-page format: ranks 1 and 2 give
    // TRUNC(0/2) and TRUNC(1/2), both 0, while ranks 3 and 4 give 1. DENSE_RANK keeps repeated
    // rows of one order in the same pair.
    std::vector<std::string> l = {
        "/*PRG# 0263*/ SELECT L.*, C.CIDADE CLIENTE_CIDADE, C.UF CLIENTE_UF, C.CEP CLIENTE_CEP,",
        "       C.ENDERECO || ' - ' || C.NUMERO || ' - ' || C.BAIRRO ENDERECO_CLIENTE,",
        "       C.ENDERECO || ', ' || C.NUMERO CLIENTE_ENDERECO_NUMERO, C.BAIRRO CLIENTE_BAIRRO, C.FONE FONE_CLIENTE,",
        "       E.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA, E.CGC CNPJ_EMPRESA, R.RAZAO_SOCIAL RAZAO_SOCIAL_REPRESENTANTE,",
        "       EC.TIPO ESPECIE_COBRANCA, P.IMPRESSO, P.OBSERVACAO_PEDIDO OBS_PEDIDO,",
        "       P.OBSERVACAO OBS_EXPEDICAO, P.OBSERVACAO_NOTA OBS_FATURAMENTO,",
        "       TRUNC((DENSE_RANK() OVER (ORDER BY L.SEQUENCIAL_PEDIDO) - 1) / 2) PAR_PEDIDOS",
        "  FROM ("};
    // Each line is compared whole, including its three leading spaces, so a change to the spacing
    // of these markers in the list's SQL would stop them from being recognised here.
    for (std::string s : TF_DigitacaoPedido::SqlListaPedidos()) {
        // The list's own outer marker is not this query's; its order branches take the keys.
        if (s == "   /*FILTRO*/") continue;
        // With the outer marker dropped and this one renamed, the markers called FILTRO that
        // remain are those inside the order branches.
        if (s == "   /*FILTRO_PEDIDO*/") s = "   /*FILTRO*/";
        l.push_back(s);
    }
    // Closes the parenthesis opened above. The left joins keep an order whose client, company,
    // agent or charge type is not found. FILTRO_IMPRESSO is an ordinary SQL comment until
    // B_ImprimeClick replaces it, and it stands where a complete WHERE clause fits.
    for (const char* s : {") L",
                          "  JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = L.SEQUENCIAL_PEDIDO",
                          "  LEFT JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = L.CODIGO_CLIENTE",
                          "  LEFT JOIN KALDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = L.CODIGO_EMPRESA",
                          "  LEFT JOIN KALDO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = L.CODIGO_REPRESENTANTE",
                          "  LEFT JOIN KALDO_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = L.ID_ESPECIE_COBRANCA",
                          " /*FILTRO_IMPRESSO*/",
                          " ORDER BY L.SEQUENCIAL_PEDIDO"})
        l.push_back(s);
    return l;
}

// The query is nested because a column computed at one level can only be used by name at the next.
// X yields the item values, W adds their sum, Y shares out the freight, Z adds the IPI and the
// outermost level adds up TOTAL_ITEM. Moving a column between levels means checking what it reads.
std::vector<std::string> sqlItens() {
    // Worked example for freight type C: items of 300 and 100 with freight 40 get shares of 30 and
    // 10. With IPI at 5% the first item carries 15 on its value plus 1.50 on its share, so
    // VALOR_IPI is 16.50 and TOTAL_ITEM is 346.50. SOMA_ITENS is tested for zero before the
    // division. An item with no matching ICMS rule gets '*' in PROBLEMA_CADASTRAL and zero for
    // both tax rates.
    return {
        "/*PRG# 0263*/ SELECT Z.*, Z.VALOR_TOTAL + Z.VALOR_IPI + Z.RATEIO_FRETE TOTAL_ITEM FROM (",
        "SELECT Y.*, Y.VALOR_TOTAL * Y.ALIQ_IPI / 100 + CASE WHEN Y.ALIQ_IPI <> 0 AND Y.TIPO_FRETE = 'C'",
        "         THEN ROUND(Y.RATEIO_FRETE * Y.ALIQ_IPI / 100, 2) ELSE 0 END VALOR_IPI FROM (",
        "SELECT W.*, CASE WHEN W.TIPO_FRETE = 'C' AND W.SOMA_ITENS <> 0",
        "         THEN ROUND(W.VALOR_TOTAL / W.SOMA_ITENS * NVL(W.VALOR_FRETE, 0), 2) ELSE 0 END RATEIO_FRETE",
        "  FROM (SELECT X.*, SUM(X.VALOR_TOTAL) OVER () SOMA_ITENS FROM (",
        "SELECT I.SEQUENCIAL_ITEM_PEDIDO, PR.CODIGO_PRODUTO, PR.DESCRICAO NOME, PR.CODIGO_PRODUTO || ' ' || PR.DESCRICAO COD_NOME_PRODUTO,",
        "       DECODE(I.TIPO_UNIDADE_MEDIDA, 'U', 'Und', 'Peso') TIPO_UNIDADE,",
        "       CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN DECODE(PR.TIPO_CLASSIFICACAO, 'CCO', 'PC', 'CX')",
        "            ELSE PR.CODIGO_UNIDADE_PESO END TIPO_UNIDADE_MEDIDA_PRODUTO,",
        "       NVL(I.QUANTIDADE, 0) QUANTIDADE,",
        "       CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN NVL(PR.PESO_LIQUIDO, 0) * NVL(I.QUANTIDADE, 0)",
        "            ELSE NVL(I.QUANTIDADE, 0) END PESO_LIQUIDO,",
        "       CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN NVL(PR.PESO_BRUTO, 0) * NVL(I.QUANTIDADE, 0)",
        "            ELSE I.QUANTIDADE_PESO_BRUTO END PESO_BRUTO,",
        "       I.VALOR_UNITARIO,",
        "       CASE WHEN NVL(I.EXPEDIDO, 0) = 0 AND PR.CODIGO_UNIDADE_PESO = 'KG'",
        "            THEN ROUND(CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN NVL(PR.PESO_LIQUIDO, 0) * NVL(I.QUANTIDADE, 0)",
        "                            ELSE NVL(I.QUANTIDADE, 0) END * NVL(I.VALOR_UNITARIO, 0), 2)",
        std::string("            ELSE ROUND(") + kValorItem + ", 2) END VALOR_TOTAL,",
        std::string("       NVL((SELECT MAX(G.ALIQUOTA)") + kRegraIcms + "), 0) ALIQ_ICMS,",
        std::string("       CASE WHEN EXISTS (SELECT 1") + kRegraIcms + ")",
        "             AND (SELECT MAX(RECUPERA_IPI) FROM KALDO.CONFIG_KALDO) = 1 AND NVL(E.INCIDE_IPI, 0) = 1",
        "            THEN NVL(CF.ALIQUOTA_IPI, 0) ELSE 0 END ALIQ_IPI,",
        std::string("       CASE WHEN EXISTS (SELECT 1") + kRegraIcms + ") THEN NULL ELSE '*' END PROBLEMA_CADASTRAL,",
        "       P.TIPO_FRETE, P.VALOR_FRETE",
        "  FROM KALDO_VEN.ITEM_PEDIDO I",
        "  JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
        "  JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO",
        "  LEFT JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE",
        "  LEFT JOIN KALDO_MAT.ESTADO EST ON EST.UF = C.UF",
        "  LEFT JOIN KALDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = P.CODIGO_EMPRESA",
        "  LEFT JOIN KALDO_FIS.CLASSIFICACAO_FISCAL CF ON CF.ID_CLASSIFICACAO_FISCAL = PR.ID_CLASSIFICACAO_FISCAL",
        " WHERE I.SEQUENCIAL_PEDIDO = :sequencial_pedido",
        ") X) W) Y) Z ORDER BY Z.SEQUENCIAL_ITEM_PEDIDO"};
}

// Digits after the decimal comma of a price written in full.
int casasDecimais(double v) {
    // The format has no thousands separator and drops trailing zeros, so the first comma or point
    // found is the decimal one. 12.5 gives 1, 7 gives 0, and digits beyond the tenth decimal are
    // not counted.
    std::string t = rtl::formatFloat("0.##########", v);
    // Both characters are accepted, so the count does not depend on which decimal separator the
    // formatting uses.
    auto p = t.find_first_of(",.");
    return p == std::string::npos ? 0 : int(t.size() - p - 1);
}

// One caption and value pair of the order header. x is where the caption starts; the value starts
// 32 further right, and largura is the width of the value alone.
struct Campo {
    const char* rotulo;
    const char* campo;
    double x, y, largura;
    const char* formato = "";
};

// One column of the items table. The same x and largura place the title, the detail value and, for
// summed fields, the total, which keeps the three aligned.
struct Coluna {
    const char* titulo;
    const char* campo;
    double x, largura;
    const char* formato = "";
    bool direita = false;
};

// Right-aligned at column 80 of a dot-matrix line.
int alinhaDireita(const std::string& texto) { return 80 - rtl::length(texto) + 1; }

} // namespace

// The observations of an order, each part only when it has text.
std::string observacoesConcatenadas(const std::string& pedido, const std::string& expedicao, const std::string& faturamento) {
    std::string r;
    // Trimming is only for the emptiness test; the text is appended with its own spaces. The blank
    // line is added only when something precedes it, so "A", blank and "C" give "PEDIDO: A", an
    // empty line and "FATURAMENTO: C".
    auto junta = [&r](const char* rotulo, const std::string& t) {
        if (rtl::trim(t).empty()) return;
        if (!r.empty()) r += "\r\n\r\n";
        r += rotulo + t;
    };
    junta("PEDIDO: ", pedido);
    junta("EXPEDIÇÃO: ", expedicao);
    junta("FATURAMENTO: ", faturamento);
    return r;
}

TF_DigitacaoPedidoParametroRelatorio::TF_DigitacaoPedidoParametroRelatorio(ui::Component* owner) : TF_Print_Form5(owner) {
    setCaption("Impressão de Pedidos");
    Label1 = create<ui::Label>("Label1", this, "Empresa");
    Label2 = create<ui::Label>("Label2", this);
    RadioGroup1 = create<ui::RadioGroup>("RadioGroup1", this, "Layout");
    // Other methods test these positions by number: 0 sales, 1 dot-matrix, 2 distribution.
    // Positions 0 and 2 match the Layout values, while 1 has none because it does not go through
    // relatorio.
    RadioGroup1->setItems({"Venda", "Venda (Matricial)", "Distribuição"});
    RadioGroup1->setItemIndex(0);
    RadioGroup2 = create<ui::RadioGroup>("RadioGroup2", this, "Formato Página");
    // The positions are used as numbers too: 0 continuous, 1 one order per page, 2 two orders per
    // page. Reordering the items would change the page breaks and the dot-matrix page length.
    RadioGroup2->setItems({"Contínuo", "Um por Página", "Dois por Página"});
    RadioGroup2->setItemIndex(0);
    CheckBox2 = create<ui::CheckBox>("CheckBox2", this, "Somente Pedidos não Impressos");
    Q_Pedidos = create<data::Query>("Q_Pedidos");
    Q_Pedidos->sql = sqlPedidos();
    Q_ItemPedido = create<data::Query>("Q_ItemPedido");
    Q_ItemPedido->sql = sqlItens();
    // The pipelines are built over the queries, so both queries have to be created first.
    pedidos_ = std::make_unique<report::DatasetPipeline>(*Q_Pedidos);
    itens_ = std::make_unique<report::DatasetPipeline>(*Q_ItemPedido);
    Matricial.Titulo = "Impressão de Pedidos";
    // The handlers are attached after the initial selections, so setting those cannot run them.
    RadioGroup1->onClick = [this] { RadioGroup1Click(); };
    RadioGroup2->onClick = [this] { RadioGroup2Click(); };
    B_Visualiza->onClick = [this] { B_ImprimeClick(true); };
    B_Imprime->onClick = [this] { B_ImprimeClick(false); };
    onShow = [this] { FormShow(); };
}

// Tells whether the company parameter imposes the model B layout. The parameter is read only when
// the list form exists and its main query is active; otherwise the answer is false and the user's
// choices apply.
bool TF_DigitacaoPedidoParametroRelatorio::modeloB() const {
    return F_DigitacaoPedido && F_DigitacaoPedido->MainTable->active() &&
           data::valueAsString(F_DigitacaoPedido->parametro("MODELO_IMPRESSAO_PEDIDO")) == "B";
}

void TF_DigitacaoPedidoParametroRelatorio::FormShow() {
    TF_Print_Form5::FormShow();
    if (F_DigitacaoPedido) {
        data::Query& e = *F_DigitacaoPedido->Q_Empresa;
        // The locate moves the cursor of the list's own company query. When that query is closed
        // or the company is not found, the caption is left as it was.
        if (e.active() && e.locate("CODIGO_EMPRESA", F_DigitacaoPedido->empresaSelecionada()))
            Label2->setCaption(e.fieldByName("RAZAO_SOCIAL").asString());
    }
    if (modeloB()) {
        // Model B fixes the layout, so both groups are set to sales, one order per page, and
        // locked. The actual choice of layout is still made through modeloB when printing.
        RadioGroup1->setItemIndex(0);
        RadioGroup2->setItemIndex(1);
        RadioGroup1->setEnabled(false);
        RadioGroup2->setEnabled(false);
    }
    // The not-yet-printed filter applies to the distribution layout alone; RadioGroup1Click
    // enables the box when that layout is picked.
    CheckBox2->setEnabled(false);
}

void TF_DigitacaoPedidoParametroRelatorio::RadioGroup1Click() {
    CheckBox2->setEnabled(RadioGroup1->itemIndex() == 2);
    // The dot-matrix output has no continuous format, so choosing it moves the page format to two
    // per page, which RadioGroup2Click accepts.
    if (RadioGroup1->itemIndex() == 1) RadioGroup2->setItemIndex(2);
}

void TF_DigitacaoPedidoParametroRelatorio::RadioGroup2Click() {
    // Refuses the continuous format for the dot-matrix layout and falls back to two per page. With
    // index 2 this condition is false, so the correction cannot trigger the message again.
    if (RadioGroup1->itemIndex() == 1 && RadioGroup2->itemIndex() == 0) {
        ui::messageDlg("Opção não permitida para \"Venda (Matricial)\"", ui::MsgType::Information, ui::Buttons_OK);
        RadioGroup2->setItemIndex(2);
    }
}

// Loads the items of the order Q_Pedidos is on and measures their prices. It has to run again
// whenever Q_Pedidos moves, otherwise items and decimals of the previous order would be used.
void TF_DigitacaoPedidoParametroRelatorio::reabreItens() {
    Q_ItemPedido->close();
    Q_ItemPedido->paramByName("sequencial_pedido").setValue(Q_Pedidos->fieldValue("SEQUENCIAL_PEDIDO"));
    Q_ItemPedido->open();
    // Reset for each order, so one order with long prices does not widen the prices of the next.
    // Prices of 10, 2.5 and 1.375 leave the value at 3.
    qtdeDecimal_ = 0;
    for (Q_ItemPedido->first(); !Q_ItemPedido->eof(); Q_ItemPedido->next())
        qtdeDecimal_ = std::max(qtdeDecimal_, casasDecimais(Q_ItemPedido->fieldByName("VALOR_UNITARIO").asFloat()));
    // The scan ends past the last row, so the cursor goes back to the start for whoever reads the
    // items next.
    Q_ItemPedido->first();
}

// Builds a fresh report for the layout. The form owns both the main report and the items
// subreport, so the returned reference is valid only until the next call replaces them.
report::Report& TF_DigitacaoPedidoParametroRelatorio::relatorio(Layout l) {
    principal_ = std::make_unique<report::Report>();
    subItens_ = std::make_unique<report::Report>();
    // These pointers refer to labels of the report just replaced and must not outlive it.
    notasDivergencia_.clear();
    report::Report& r = *principal_;
    r.title = "Pedidos de Venda";
    r.page = report::PageSetup::a4();
    r.pipeline = pedidos_.get();

    auto& cab = r.addBand(BandKind::PageHeader, "ppHeaderBand1", 16);
    report::Item logo;
    logo.kind = report::ItemKind::Image;
    logo.name = "ppImage1";
    logo.width = 30;
    logo.height = 14;
    report::Item& imagem = cab.add(logo);
    auto& titulo = cab.label("ppLabelTitulo", 40, 3, 110, 7, "Pedidos de Venda");
    titulo.font.bold = true;
    titulo.font.size = 14;
    titulo.align = report::Align::Center;
    // The logo is fetched when a report first starts, not when it is built, and is then kept in
    // logo_ for later reports of this form.
    r.beforeStart = [this, &imagem](report::Report&) {
        if (!logoCarregado_) {
            // Set before the attempt, so a failed load is not repeated. The exception is swallowed
            // because the orders can be printed without a logo.
            logoCarregado_ = true;
            try {
                if (auto b = U_KALDO::LogotipoEmpresa()) logo_ = *b;
            } catch (...) {
            }
        }
        imagem.image = logo_;
    };

    // Page formats: one order per page, or a new page after every second order.
    const int formato = RadioGroup2->itemIndex();
    // Model B breaks the page per order whatever the format group says.
    if (l == ModeloB || formato == 1) {
        r.addGroup("SEQUENCIAL_PEDIDO", 0, 0).newPage = true;
    } else if (formato == 2) {
        // Grouping by the pair number breaks after orders 2, 4 and so on: five orders give pages
        // with 2, 2 and 1, apart from any that overflow. The continuous format adds neither of
        // these groups.
        r.addGroup("PAR_PEDIDOS", 0, 0).newPage = true;
    }
    // The header height follows the fields placed below: the last distribution row starts at 11
    // and is 4 high, ending at 15 within 20, while the other layouts end at 40 within 42. A new
    // row of fields needs more height here.
    auto& g = r.addGroup("NUMERO_PEDIDO", l == Distribuicao ? 20 : 42, 22);
    g.keepTogether = true;
    auto& gh = *g.header;
    // CNPJ fields are labels filled from the row with the CNPJ mask.
    auto campo = [&gh](const Campo& c) {
        // The caption is named with the prefix "lbl" and the value takes the bare field name,
        // which is how beforePrint finds the CNPJ items later.
        auto& rotulo = gh.label(std::string("lbl") + c.campo, c.x, c.y, 32, 4, c.rotulo);
        rotulo.font.bold = true;
        rotulo.font.size = 8;
        auto& valor = std::string(c.formato) == kCnpj ? gh.label(c.campo, c.x + 32, c.y, c.largura, 4, "")
                                                       : gh.dataText(c.campo, c.x + 32, c.y, c.largura, 4, c.campo, c.formato);
        valor.font.size = 8;
    };
    if (l == Distribuicao) {
        for (const Campo& c : {Campo{"Número Pedido:", "NUMERO_PEDIDO", 0, 1, 30}, Campo{"Cliente:", "NOME_CLIENTE", 64, 1, 94},
                               Campo{"Data Emissão:", "DATA_EMISSAO", 0, 6, 30}, Campo{"Cidade:", "CLIENTE_CIDADE", 64, 6, 30},
                               Campo{"UF:", "CLIENTE_UF", 142, 6, 10}, Campo{"CEP:", "CLIENTE_CEP", 0, 11, 30},
                               Campo{"Data Entrega:", "DATA_ENTREGA", 64, 11, 30},
                               Campo{"Data Embarque:", "DATA_FATURAMENTO", 128, 11, 30}})
            campo(c);
    } else {
        // Between sales and model B only some captions of this header differ; fields and positions
        // are the same.
        const bool b = l == ModeloB;
        for (const Campo& c :
             {Campo{"Número Pedido:", "NUMERO_PEDIDO", 0, 1, 30}, Campo{"Situação:", "SITUACAO_PED", 64, 1, 30},
              Campo{"Empresa:", "RAZAO_SOCIAL_EMPRESA", 0, 6, 70}, Campo{"CNPJ:", "CNPJ_EMPRESA", 128, 6, 30, kCnpj},
              Campo{"Cliente:", "NOME_CLIENTE", 0, 11, 70}, Campo{"CNPJ:", "CGC_CLIENTE", 128, 11, 30, kCnpj},
              Campo{"Endereço:", "ENDERECO_CLIENTE", 0, 16, 90}, Campo{"Cidade:", "CLIENTE_CIDADE", 0, 21, 50},
              Campo{"UF:", "CLIENTE_UF", 82, 21, 10}, Campo{"CEP:", "CLIENTE_CEP", 128, 21, 30},
              Campo{b ? "Emissão:" : "Data Emissão:", "DATA_EMISSAO", 0, 26, 30},
              Campo{"Data Entrega:", "DATA_ENTREGA", 64, 26, 30}, Campo{"Agente:", "RAZAO_SOCIAL_REPRESENTANTE", 128, 26, 30},
              Campo{b ? "Ordem Entrega:" : "Ordem de Entrega:", "ORDEM_CARREGAMENTO", 0, 31, 30},
              Campo{"Romaneio:", "SEQUENCIAL_ROMANEIO", 64, 31, 30}, Campo{"Categoria:", "DESCRICAO_CATEGORIA", 128, 31, 30},
              Campo{b ? "Tabela de Preço:" : "Tabela Preço:", "DESCRICAO_TABELA_PRECO", 0, 36, 30},
              Campo{"Condição Pgto:", "DESCRICAO_CONDICAO_PAGAMENTO", 64, 36, 30},
              Campo{"Espécie Pgto:", "DESCRICAO_ESPECIE_COBRANCA", 128, 36, 30}})
            campo(c);
    }

    // The order's items, reopened each time its header prints.
    subItens_->pipeline = itens_.get();
    subItens_->beforeStart = [this](report::Report&) { reabreItens(); };
    auto& th = subItens_->addBand(BandKind::Title, "ppTitleItens", 5);
    auto& td = subItens_->addBand(BandKind::Detail, "ppDetailItens", 4.5);
    auto& ts = subItens_->addBand(BandKind::Summary, "ppSummaryItens", 6);
    std::vector<Coluna> colunas;
    std::vector<std::pair<const char*, const char*>> totais;   // summed fields and their formats
    if (l == Distribuicao) {
        colunas = {{"Produto", "CODIGO_PRODUTO", 0, 20},
                   {"Descrição", "NOME", 22, 100},
                   {"Qtde. Solicitada", "QUANTIDADE", 124, 30, kPeso, true},
                   {"Unid.", "TIPO_UNIDADE", 158, 15}};
        totais = {{"QUANTIDADE", kPeso}};
    } else if (l == Venda) {
        colunas = {{"Produto", "CODIGO_PRODUTO", 0, 16},       {"Descrição", "NOME", 17, 60},
                   {"Quantidade", "QUANTIDADE", 78, 20, kPeso, true}, {"Un.", "TIPO_UNIDADE", 99, 10},
                   {"Val.Unitário", "VALOR_UNITARIO", 110, 22, kValor, true},
                   {"Valor Total", "VALOR_TOTAL", 133, 22, kValor, true}, {"Peso", "PESO_LIQUIDO", 156, 22, kPeso, true},
                   {"Div", "PROBLEMA_CADASTRAL", 180, 8}};
        totais = {{"VALOR_TOTAL", kValor}, {"PESO_LIQUIDO", kPeso}, {"QUANTIDADE", kPeso}};
    } else {
        colunas = {{"Item", "ITEM", 0, 8},
                   {"Produto", "COD_NOME_PRODUTO", 9, 45},
                   {"Quantidade", "QUANTIDADE", 55, 14, "#,0.00", true},
                   {"", "TIPO_UNIDADE", 70, 8},
                   {"Valor Un.", "VALOR_UNITARIO", 79, 14, kValor, true},
                   {"Total Produto", "VALOR_TOTAL", 94, 16, kValor, true},
                   {"IPI (%)", "ALIQ_IPI", 111, 9, kValor, true},
                   {"ICMS (%)", "ALIQ_ICMS", 121, 9, kValor, true},
                   {"Valor IPI", "VALOR_IPI", 131, 12, kValor, true},
                   {"Total Item", "TOTAL_ITEM", 144, 15, kValor, true},
                   {"Div", "PROBLEMA_CADASTRAL", 160, 5},
                   {"Peso Bruto", "PESO_BRUTO", 166, 12, kPeso, true},
                   {"Peso Líquido", "PESO_LIQUIDO", 179, 12, kPeso, true}};
        totais = {{"VALOR_TOTAL", kValor}, {"TOTAL_ITEM", kValor}, {"VALOR_IPI", kValor}, {"PESO_BRUTO", kPeso},
                  {"PESO_LIQUIDO", kPeso}};
    }
    for (const Coluna& c : colunas) {
        auto& t = th.label(std::string("lbl") + c.campo, c.x, 0, c.largura, 4, c.titulo);
        t.font.bold = true;
        t.font.size = 7;
        if (c.direita) t.align = report::Align::Right;
        // ITEM is not a column of the query. It gets an empty label, which the detail callback
        // fills with a running number, and skips the data-bound text below.
        if (std::string(c.campo) == "ITEM") {
            td.label("ITEM", c.x, 0, c.largura, 4, "");
            continue;
        }
        auto& d = td.dataText(c.campo, c.x, 0, c.largura, 4, c.campo, c.formato);
        if (c.direita) d.align = report::Align::Right;
    }
    ts.label("lblTotal", 0, 1, 20, 4, "TOTAL").font.bold = true;
    // Each total goes under the column that shows the same field. A field listed in totais must
    // also be in colunas, or no label is created for the summary callback to fill.
    for (auto [f, formato] : totais)
        for (const Coluna& c : colunas)
            if (std::string(c.campo) == f) {
                auto& t = ts.label(std::string("TOTAL_") + f, c.x, 1, c.largura, 4, "");
                t.align = report::Align::Right;
                t.font.bold = true;
            }
    // Unit prices show four decimals when any price of the order needs three or more; the
    // model-B items are numbered.
    auto numeroItem = std::make_shared<int>(0);
    // The counter is held by a shared pointer because this callback and beforeStart both use it
    // after relatorio has returned. An order with a price of 12.345 has three decimals, so it
    // prints 12.3450 and a price of 10 beside it prints 10.0000. Layouts without these columns are
    // covered by the null result of find.
    td.beforePrint = [this, numeroItem](report::Band& b, int) {
        if (report::Item* u = b.find("VALOR_UNITARIO")) u->displayFormat = qtdeDecimal_ < 3 ? "#,0.00" : "#,0.0000";
        if (report::Item* i = b.find("ITEM")) i->text = rtl::formatFloat("00", ++*numeroItem);
    };
    // Numbering restarts for each order, so its first item prints as 01.
    subItens_->beforeStart = [this, numeroItem](report::Report&) {
        *numeroItem = 0;
        reabreItens();
    };
    // Sums the fields by walking the whole item query again. This leaves the cursor at the end,
    // which is harmless only because the summary comes after the detail rows. totais is copied
    // into the callback since the local vector is gone by the time it runs.
    ts.beforePrint = [this, totais](report::Band& b, int) {
        for (auto [f, formato] : totais) {
            double soma = 0;
            for (Q_ItemPedido->first(); !Q_ItemPedido->eof(); Q_ItemPedido->next())
                soma += Q_ItemPedido->fieldByName(f).asFloat();
            b.item(std::string("TOTAL_") + f).text = report::formatFloat(soma, formato);
        }
    };
    // The distribution layout has neither field, so find returns null and nothing happens. An
    // empty number prints as blank instead of being passed to the formatter.
    gh.beforePrint = [this](report::Band& b, int) {
        for (const char* f : {"CNPJ_EMPRESA", "CGC_CLIENTE"})
            if (report::Item* i = b.find(f)) {
                std::string cnpj = Q_Pedidos->fieldByName(f).asString();
                i->text = cnpj.empty() ? std::string() : Rotinas::FormataCNPJ(cnpj);
            }
    };
    // The header keeps only a raw pointer, so subItens_ must live as long as the main report is in
    // use.
    gh.subReport = subItens_.get();

    auto& gf = *g.footer;
    gf.label("lblObservacoes", 0, 1, 30, 4, l == Distribuicao ? "Observações:" : "Observações").font.bold = true;
    report::Item memo;
    memo.kind = report::ItemKind::Memo;
    memo.name = "observacoes_concatenadas";
    memo.left = 0;
    memo.top = 6;
    memo.width = 190;
    memo.height = 4;
    gf.add(memo);
    // The note is remembered so that B_ImprimeClick can show or hide it once the report is built.
    // The distribution layout has no such note and leaves the list empty.
    if (l != Distribuicao) {
        auto& nota = gf.label("lblDivergencia", 0, 12, 190, 4, kDivergencia);
        notasDivergencia_.push_back(&nota);
    }
    // The memo has no field of its own; its text is put together from the current order each time
    // the footer prints.
    gf.beforePrint = [this](report::Band& b, int) {
        b.item("observacoes_concatenadas").text =
            observacoesConcatenadas(Q_Pedidos->fieldByName("OBS_PEDIDO").asString(),
                                    Q_Pedidos->fieldByName("OBS_EXPEDICAO").asString(),
                                    Q_Pedidos->fieldByName("OBS_FATURAMENTO").asString());
    };

    auto& rodape = r.addBand(BandKind::PageFooter, "ppFooterBand1", 8);
    rodape.label("lblSistema", 0, 2, 60, 4, "VARQUEL Software");
    rodape.sysData("ppSystemVariable1", report::SysDataKind::DateTime, 70, 2, 50, 4);
    if (l == ModeloB) rodape.dataText("USUARIO_DIGITACAO", 120, 2, 40, 4, "USUARIO_DIGITACAO");
    rodape.sysData("ppSystemVariable2", report::SysDataKind::PageNofM, 160, 2, 30, 4).align = report::Align::Right;
    if (l == ModeloB) rodape.label("lblUsuario", 105, 2, 15, 4, "Usuário: ");
    return r;
}

// Handles both buttons: true shows a preview and false prints.
void TF_DigitacaoPedidoParametroRelatorio::B_ImprimeClick(bool visualiza) {
    // The orders, bound as the list reads them (no period or search of its own).
    Q_Pedidos->close();
    data::QueryParams& ps = Q_Pedidos->params();
    // Parameters are matched by name with the list's main query. One that the list does not have,
    // or all of them when the list form is absent, is set to a null value.
    for (int i = 0; i < ps.count(); ++i) {
        data::QueryParam& p = ps[i];
        data::QueryParam* daLista = F_DigitacaoPedido ? F_DigitacaoPedido->MainTable->params().find(p.name()) : nullptr;
        p.setValue(daLista ? daLista->value() : Value());
    }
    // These two override what was just copied: the list's restriction to orders awaiting release
    // is switched off, and the company is the one selected at this moment.
    if (data::QueryParam* p = ps.find("SOMENTE_AGUARDANDO_LIBERACAO")) p->setInteger(0);
    if (data::QueryParam* p = ps.find("CODIGO_EMPRESA"); p && F_DigitacaoPedido)
        p->setValue(F_DigitacaoPedido->empresaSelecionada());
    // The text is replaced before the query opens, so the filter takes part in this run. Model B
    // is excluded because its layout choice is locked.
    if (RadioGroup1->itemIndex() == 2 && CheckBox2->checked() && !modeloB())
        U_KALDO::SubstituiTextoSQL(*Q_Pedidos, "/*FILTRO_IMPRESSO*/", " WHERE P.IMPRESSO = 0");
    Q_Pedidos->open();
    Q_Pedidos->first();
    if (!Q_Pedidos->isEmpty()) reabreItens();
    bool divergencia = false;
    if (Q_ItemPedido->active())
        for (Q_ItemPedido->first(); !Q_ItemPedido->eof(); Q_ItemPedido->next())
            if (Q_ItemPedido->fieldByName("PROBLEMA_CADASTRAL").asString() == "*") divergencia = true;

    // The dot-matrix path writes its lines directly from the queries, so no report is built for
    // it.
    if (!modeloB() && RadioGroup1->itemIndex() == 1) {
        imprimeMatricial(visualiza);
        return;
    }
    // Model B takes precedence over the radio group.
    Layout l = modeloB() ? ModeloB : RadioGroup1->itemIndex() == 2 ? Distribuicao : Venda;
    report::Report& r = relatorio(l);
    // The labels exist only after relatorio has built them, which is why the flag is applied here,
    // before the report runs.
    for (report::Item* n : notasDivergencia_) n->visible = divergencia;
    if (visualiza) {
        Preview(this, r);
    } else {
        report::printDocument(r.run());
    }
}

// Writes the orders by line and column, with every position of an order counted from base, the
// first line of its part of the sheet.
void TF_DigitacaoPedidoParametroRelatorio::imprimeMatricial(bool visualiza) {
    print::MatrixPrinter& p = Matricial;
    // The one-per-page format uses a form of 33 lines, half of the 66 lines that hold two orders.
    p.TamanhoQteLinhas = RadioGroup2->itemIndex() == 1 ? 33 : 66;
    p.TamanhoQteColunas = 80;
    p.OpcoesPreview.Preview = visualiza;
    p.Abrir();
    const std::string regua(80, '-');
    auto texto = [](data::Dataset& d, const char* f) { return d.fieldByName(f).asString(); };
    int base = 1;
    bool primeiro = true;
    for (Q_Pedidos->first(); !Q_Pedidos->eof(); Q_Pedidos->next()) {
        // Nothing is done before the first order, so the output does not begin with an empty page.
        // In the two-per-page format the orders alternate: the first uses base 1, the second base
        // 35, the third a new page with base 1 again.
        if (!primeiro) {
            // Page format 1: every order on its own page; 2: two orders on each sheet.
            if (RadioGroup2->itemIndex() == 2 && base == 1) {
                base = 35;
            } else {
                p.Novapagina();
                base = 1;
            }
        }
        primeiro = false;
        // Has to follow the move to this order and precede the choice of the price format, which
        // reads qtdeDecimal_.
        reabreItens();
        data::Dataset& q = *Q_Pedidos;
        int l = base + 1;
        p.Imp(l, 2, "PEDIDO " + texto(q, "NUMERO_PEDIDO"));
        std::string data = "DATA " + rtl::formatDateTime("dd/mm/yyyy", q.fieldByName("DATA_EMISSAO").asDateTime());
        p.Imp(l, alinhaDireita(data), data);
        p.Imp(++l, 1, regua);
        p.Imp(++l, 2,
              rtl::copy("CLIENTE    " + texto(q, "CODIGO_CLIENTE") + " - " + texto(q, "NOME_CLIENTE"), 1, 49));
        p.Imp(l, 50, rtl::copy("VENDEDOR " + texto(q, "NOME_FANTASIA_REPRESENTANTE"), 1, 40));
        p.Imp(++l, 2, "ENDERECO   " + texto(q, "CLIENTE_ENDERECO_NUMERO"));
        p.Imp(l, 50, "BAIRRO   " + texto(q, "CLIENTE_BAIRRO"));
        p.Imp(++l, 2, "CIDADE     " + texto(q, "CLIENTE_CIDADE") + "-" + texto(q, "CLIENTE_UF"));
        p.Imp(l, 50, "FONE     " + texto(q, "FONE_CLIENTE"));
        p.Imp(++l, 2, "COND PAGTO " + texto(q, "DESCRICAO_CONDICAO_PAGAMENTO") + " - " + texto(q, "ESPECIE_COBRANCA"));
        p.Imp(++l, 1, regua);
        p.Imp(++l, 2, "PRODUTO");
        p.Imp(l, 10, "DESCRIÇÃO");
        p.Imp(l, 52, "UNID.");
        p.Imp(l, 60, "QTDE");
        // The eight letters of this title start at 80 - 8 + 1 = 73 and end at column 80, where the
        // prices printed below also end.
        p.Imp(l, alinhaDireita("UNITÁRIO"), "UNITÁRIO");
        p.Imp(++l, 1, regua);
        // The threshold is the one the report layouts use. From three decimals up, prices show at
        // least four digits and at most five; below that, two digits are shown, since the optional
        // third has nothing to print.
        const char* formatoPreco = qtdeDecimal_ >= 3 ? ",0.0000#" : ",0.00#";
        for (Q_ItemPedido->first(); !Q_ItemPedido->eof(); Q_ItemPedido->next()) {
            if (l + 1 > base + 28) {
                p.Imp(27, alinhaDireita("**Continua**"), "**Continua**");
                p.Novapagina();
                l = base + 10;
            }
            data::Dataset& i = *Q_ItemPedido;
            ++l;
            p.Imp(l, 2, texto(i, "CODIGO_PRODUTO"));
            // Cutting the name to 40 characters ends it at column 49, clear of the unit that
            // starts at 52.
            p.Imp(l, 10, rtl::copy(texto(i, "NOME"), 1, 40));
            p.Imp(l, 52, texto(i, "TIPO_UNIDADE_MEDIDA_PRODUTO"));
            p.Imp(l, 60, rtl::formatFloat(",0.00#", i.fieldByName("QUANTIDADE").asFloat()));
            std::string preco = rtl::formatFloat(formatoPreco, i.fieldByName("VALOR_UNITARIO").asFloat());
            p.Imp(l, alinhaDireita(preco), preco);
        }
        p.Imp(base + 28, 3, "FAVOR CONFERIR A MERCADORIA NO ATO DA ENTREGA");
        p.Imp(base + 29, 3, "NAO ACEITAREMOS RECLAMACOES POSTERIORES");
    }
    p.Fechar();
}
