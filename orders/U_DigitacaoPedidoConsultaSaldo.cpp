/*
 * Shows, in a grid and a printed report, how much of each product is allocated, sold and left for
 * one company and day. A company parameter read in FormShow sets modo, which decides between the
 * sales region and the sales team. That choice picks one of two prepared queries, and grid and
 * report both read from it, so FormShow has to run before printing. The filter values come from
 * the order list, which must outlive this window because it is held by reference.
 */
#include "orders/U_DigitacaoPedidoConsultaSaldo.h"

#include "framework/bases/U_Preview.h"
#include "framework/routines/Sessao.h"
#include "orders/U_DigitacaoPedido.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"

using data::Value;
using report::BandKind;

namespace {

// Availability of the company's day by region ("R") or by sales team ("E").
std::vector<std::string> sqlSaldo(bool regiao) {
    // The inner query names ESTOQUE and VENDIDOS, and the outer one can then subtract them. With
    // 100 initial, 20 reallocated and 30 sold, ESTOQUE is 120 and DISPONIVEL 90; nulls count as 0.
    // The two variants differ in table alias and in the REGIAO_VENDA or EQUIPE_VENDA column, which
    // the report looks up by name.
    std::vector<std::string> l = {
        "/*PRG# 0263*/ SELECT X.*, X.ESTOQUE - X.VENDIDOS DISPONIVEL FROM (",
        "SELECT USER USUARIO, V.DATA,",
        regiao ? "       TO_CHAR(R.SEQUENCIAL_REGIAO_VENDA, '000') || ' - ' || RV.NOME REGIAO_VENDA,"
               : "       E.CODIGO_EQUIPE_VENDA || ' - ' || EQ.DESCRICAO EQUIPE_VENDA,",
        "       SUBSTR(TO_CHAR(PR.CODIGO_PRODUTO, '000000') || '-' || SUBSTR(PR.DESCRICAO, 1, 200), 1, 210) DESCRICAO_PRODUTO,",
        std::string("       NVL(") + (regiao ? "R" : "E") + ".QUANTIDADE_INICIAL, 0) + NVL(" + (regiao ? "R" : "E") +
            ".QUANTIDADE_REALOCADA, 0) ESTOQUE,",
        std::string("       NVL(") + (regiao ? "R" : "E") + ".VENDIDO, 0) VENDIDOS, PR.DESCRICAO",
        "  FROM KALDO_VEN.DISPONIBILIDADE_VENDA V",
        "  JOIN KALDO_VEN.DISPONIBILIDADE_PRODUTO P ON P.ID_DISPONIBILIDADE_VENDA = V.ID_DISPONIBILIDADE_VENDA",
        "  JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO"};
    // Rows need an initial quantity above 0, so a product that has only a reallocated quantity
    // doesn't appear. A region without a name record still shows through the LEFT JOIN, while a
    // team without one drops out.
    if (regiao) {
        l.push_back("  JOIN KALDO_VEN.DISPONIBILIDADE_REGIAO R ON R.ID_DISPONIBILIDADE_PRODUTO = P.ID_DISPONIBILIDADE_PRODUTO");
        l.push_back("  LEFT JOIN KALDO_FIN.REGIAO_VENDA RV ON RV.SEQUENCIAL_REGIAO_VENDA = R.SEQUENCIAL_REGIAO_VENDA");
        l.push_back(" WHERE R.SEQUENCIAL_REGIAO_VENDA = :REGIAO AND R.QUANTIDADE_INICIAL > 0");
    } else {
        l.push_back("  JOIN KALDO_VEN.DISPONIBILIDADE_EQUIPE_VENDA E ON E.ID_DISPONIBILIDADE_PRODUTO = P.ID_DISPONIBILIDADE_PRODUTO");
        l.push_back("  JOIN KALDO_VEN.EQUIPE_VENDA EQ ON EQ.CODIGO_EQUIPE_VENDA = E.CODIGO_EQUIPE_VENDA");
        l.push_back(" WHERE E.CODIGO_EQUIPE_VENDA = :EQUIPE AND E.QUANTIDADE_INICIAL > 0");
    }
    // TRUNC on both sides compares whole days, so a time of day in either date makes no
    // difference.
    l.push_back("   AND V.CODIGO_EMPRESA = :EMPRESA AND TRUNC(V.DATA) = TRUNC(:DATA)");
    l.push_back(") X ORDER BY X.DESCRICAO");
    return l;
}

} // namespace

TF_DigitacaoPedidoConsultaSaldo::TF_DigitacaoPedidoConsultaSaldo(ui::Component* owner, TF_DigitacaoPedido& lista)
    : TF_Single_Form5(owner), lista_(lista) {
    setCaption("Consulta Saldo Estoque");
    SpeedButton1 = create<ui::Button>("SpeedButton1", ToolBar1, "&Imprime");
    Q_ConsultaEstoqueR = create<data::Query>("Q_ConsultaEstoqueR");
    Q_ConsultaEstoqueR->sql = sqlSaldo(true);
    Q_ConsultaEstoqueE = create<data::Query>("Q_ConsultaEstoqueE");
    Q_ConsultaEstoqueE->sql = sqlSaldo(false);
    DS_ConsultaEstoque = create<data::DataSource>("DS_ConsultaEstoque");
    cxGrid1 = create<ui::Grid>("cxGrid1", this);
    cxGrid1->setAlign(ui::Align::Client);
    ui::GridView* v = cxGrid1->view();
    // The grid hangs on the data source rather than on a query, so FormShow can attach whichever
    // of the two applies.
    v->setDataSource(DS_ConsultaEstoque);
    for (auto [campo, titulo] : {std::pair{"DESCRICAO_PRODUTO", "Descrição Produto"}, std::pair{"ESTOQUE", "Alocado "},
                                 std::pair{"VENDIDOS", "Vendidos"}, std::pair{"DISPONIVEL", "Saldo p/ Venda"}})
        v->addColumn(campo, titulo)->readOnly = true;
    // The balance column is shaded.
    v->onCustomDrawCell = [](ui::CellDraw& c) {
        // The focused cell is left out, so it keeps its normal highlight.
        if (c.column && c.column->fieldName == "DISPONIVEL" && !c.focused) c.brush = ui::rgb(220, 220, 220);
    };
    SpeedButton1->onClick = [this] { SpeedButton1Click(); };
    onShow = [this] { FormShow(); };
}

// Gives the query for modo, or null for any other value, including the empty text before FormShow.
// Callers have to test for null.
data::Query* TF_DigitacaoPedidoConsultaSaldo::consulta() const {
    return modo == "R" ? Q_ConsultaEstoqueR : modo == "E" ? Q_ConsultaEstoqueE : nullptr;
}

// Loads the mode, then binds, fills and opens its query. For a parameter other than "R" or "E" it
// stops early: the grid stays without data and printing does nothing.
void TF_DigitacaoPedidoConsultaSaldo::FormShow() {
    modo = data::valueAsString(
        U_KALDO::RetornaCampo("KALDO_VEN.PARAMETROS", "FILTRO_DIGITACAO_PEDIDO", "CODIGO_EMPRESA", "", lista_.empresaSelecionada()));
    data::Query* q = consulta();
    if (!q) return;
    DS_ConsultaEstoque->setDataSet(q);
    // Closed first, so that showing the window again runs the query with the list's present values
    // instead of keeping old rows.
    q->close();
    q->paramByName("EMPRESA").setValue(lista_.empresaSelecionada());
    q->paramByName("DATA").setDate(lista_.Data());
    // Each query has only its own filter parameter. The region is bound as a number, the team as
    // text with outer blanks removed.
    if (modo == "R") q->paramByName("REGIAO").setInteger(rtl::strToInt(lista_.RegVenda()));
    else q->paramByName("EQUIPE").setString(rtl::trim(lista_.EqpVenda()));
    q->open();
}

// Builds the report anew on each call and needs a modo of "R" or "E", because the query is
// dereferenced unchecked. The returned reference is valid until the next call or until the window
// is destroyed.
report::Report& TF_DigitacaoPedidoConsultaSaldo::relatorio() {
    // Report and pipeline are members because the report keeps a bare pointer to the pipeline. The
    // old report is replaced first, so it never outlives the pipeline it points to.
    relatorio_ = std::make_unique<report::Report>();
    pipeline_ = std::make_unique<report::DatasetPipeline>(*consulta());
    report::Report& r = *relatorio_;
    r.title = "Saldo Estoque";
    r.page = report::PageSetup::a4();
    r.pipeline = pipeline_.get();
    const bool regiao = modo == "R";
    auto& cab = r.addBand(BandKind::PageHeader, "ppHeaderBand1", 34);
    report::Item logo;
    logo.kind = report::ItemKind::Image;
    logo.name = "ppImage1";
    logo.width = 30;
    logo.height = 14;
    // The flag is set before the attempt, so a logo that fails to load is not tried again on later
    // prints. The error is swallowed, and the report goes out without the picture.
    if (!logoCarregado_) {
        logoCarregado_ = true;
        try {
            if (auto b = U_KALDO::LogotipoEmpresa()) logo_ = *b;
        } catch (...) {
        }
    }
    logo.image = logo_;
    cab.add(logo);
    auto& t = cab.label("lblTitulo", 40, 2, 110, 7, "Saldo Estoque");
    t.font.bold = true;
    t.font.size = 14;
    t.align = report::Align::Center;
    cab.label("lblRegiao", 0, 17, 35, 4, regiao ? "Região de Venda:" : "Equipe de Venda:").font.bold = true;
    // Region or team and the date can stand in the page header because the query is limited to a
    // single one of each.
    cab.dataText(regiao ? "REGIAO_VENDA" : "EQUIPE_VENDA", 36, 17, 100, 4, regiao ? "REGIAO_VENDA" : "EQUIPE_VENDA");
    cab.label("lblData", 140, 17, 12, 4, "Data:").font.bold = true;
    cab.dataText("DATA", 152, 17, 30, 4, "DATA", "dd/mm/yyyy");
    struct Coluna {
        const char* campo;
        const char* titulo;
        double x, largura;
    };
    const Coluna colunas[] = {{"DESCRICAO_PRODUTO", "Produto", 0, 100},
                              {"ESTOQUE", "Alocado", 102, 28},
                              {"VENDIDOS", "Vendido", 132, 28},
                              {"DISPONIVEL", "Saldo para Venda", 162, 28}};
    auto& d = r.addBand(BandKind::Detail, "ppDetailBand1", 5);
    report::Item fundo;
    fundo.kind = report::ItemKind::Shape;
    fundo.name = "shpFundo";
    fundo.width = 190;
    fundo.height = 5;
    fundo.filled = true;
    fundo.fillColor = 0xDBDBDB;   // light grey
    fundo.penWidth = 0;
    // The background is added before the texts of the line, so that they are drawn over it.
    d.add(fundo);
    for (const Coluna& c : colunas) {
        // Each entry of the table yields a heading in the page header and a value in the detail
        // line at the same x and width, which keeps them aligned. The product is text; the other
        // three are right-aligned with three decimals.
        auto& l = cab.label(std::string("lbl") + c.campo, c.x, 28, c.largura, 4, c.titulo);
        l.font.bold = true;
        auto& i = d.dataText(c.campo, c.x, 0.5, c.largura, 4, c.campo, std::string(c.campo) == "DESCRICAO_PRODUTO" ? "" : "#,0.000");
        if (std::string(c.campo) != "DESCRICAO_PRODUTO") {
            i.align = report::Align::Right;
            l.align = report::Align::Right;
        }
    }
    // Lines alternate between white and light grey.
    auto linha = std::make_shared<int>(0);
    r.beforeStart = [linha](report::Report&) { *linha = 0; };
    // Counting starts at 0, so the first line stays white, the second is grey and the third white
    // again. The reset in beforeStart makes each run begin the same way.
    d.beforePrint = [linha](report::Band& b, int) { b.item("shpFundo").visible = (*linha)++ % 2 == 1; };
    auto& rodape = r.addBand(BandKind::PageFooter, "ppFooterBand1", 8);
    rodape.label("lblSistema", 0, 2, 70, 4, "Kaldo - Sistemas Corporativos - RB");
    rodape.label("lblEmissao", 72, 2, 16, 4, "Emissão:");
    rodape.sysData("ppSystemVariable1", report::SysDataKind::DateTime, 88, 2, 40, 4);
    rodape.label("lblPagina", 130, 2, 12, 4, "Pag.:");
    rodape.sysData("ppSystemVariable2", report::SysDataKind::PageNumber, 142, 2, 10, 4);
    rodape.label("lblUsuario", 154, 2, 16, 4, "Usuário:");
    rodape.dataText("USUARIO", 170, 2, 25, 4, "USUARIO");
    return r;
}

void TF_DigitacaoPedidoConsultaSaldo::SpeedButton1Click() {
    // Without a valid mode there is no query, and relatorio() would dereference null.
    if (!consulta()) return;
    report::Report& r = relatorio();
    auto* p = new TF_Preview(ui::application());
    // Releases the preview when Execute returns or throws. The report itself stays with this
    // window.
    struct Libera {
        TF_Preview* p;
        ~Libera() { p->release(); }
    } libera{p};
    p->Execute(r);
}
