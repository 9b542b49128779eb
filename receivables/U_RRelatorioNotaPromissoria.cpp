/*
 * Lays out a promissory note per selected title, with a sub-report listing the titles it refers
 * to. The constructor creates both queries and places the items once; Imprime and Visualiza then
 * reopen Q_Nota and run the same layout, to a document or to a preview. While the report runs,
 * DetailBand1BeforePrint reopens Q_Titulos for the current note and writes the date and the amount
 * in words into labels that start out empty. The titles come from KALDO.CLAUSULA_IN under key 0,
 * so those rows must be in place before either method is called.
 */
#include "receivables/U_RRelatorioNotaPromissoria.h"

#include "framework/bases/U_Preview.h"
#include "platform/data/Field.h"
#include "platform/rtl/Extenso.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Form.h"

using report::BandKind;

namespace {

// Zero or a negative count gives an empty string.
std::string repete(const char* s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

} // namespace

// The queries are created inside the initializers because each pipeline is built from its query
// and needs it to exist by then.
TF_RRelatorioNotaPromissoria::TF_RRelatorioNotaPromissoria(ui::Component* owner)
    : TF_Relatorio_Default(owner, 1),
      pipeline_(*(Q_Nota = create<data::Query>("Q_Nota", "Data_Base"))),
      pipelineTitulos_(*(Q_Titulos = create<data::Query>("Q_Titulos", "Data_Base"))) {
    setName("F_RRelatorioNotaPromissoria");
    // The month name comes from DECODE and not from a date format, so it is Portuguese whatever
    // the language of the session. December is the default branch, reached by '12'.
    Q_Nota->sql = {
        "/*PRG #4053*/ SELECT T.SEQUENCIAL_TITULO_RECEBER, TO_CHAR(T.DATA_VENCIMENTO, 'DD') DIA_VENCIMENTO,",
        "       DECODE(TO_CHAR(T.DATA_VENCIMENTO, 'MM'), '01', 'JANEIRO', '02', 'FEVEREIRO', '03', 'MARÇO', '04', 'ABRIL',",
        "              '05', 'MAIO', '06', 'JUNHO', '07', 'JULHO', '08', 'AGOSTO', '09', 'SETEMBRO', '10', 'OUTUBRO',",
        "              '11', 'NOVEMBRO', 'DEZEMBRO') MES_VENCIMENTO,",
        "       TO_CHAR(T.DATA_VENCIMENTO, 'YYYY') ANO_VENCIMENTO, T.NUMERO_TITULO, T.VALOR,",
        "       E.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA, E.CGC CGC_EMPRESA, E.CIDADE || '/' || E.UF CIDADE_UF,",
        "       C.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE, C.CGC CGC_CLIENTE, 'RG: ' || C.INSCRICAO_ESTADUAL RG_CLIENTE,",
        "       C.ENDERECO || ' ' || C.NUMERO || ' - ' || C.BAIRRO || ' - ' || C.CIDADE || '/' || C.UF ENDERECO_CLIENTE,",
        "       E.CIDADE || '/' || E.UF || ', ' || TO_CHAR(T.DATA_EMISSAO, 'DD/MM/YYYY') DATA_EMISSAO",
        "  FROM KALDO_FIN.TITULO_RECEBER T",
        "  JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = T.CODIGO_CLIENTE",
        "  JOIN KALDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = T.CODIGO_EMPRESA",
        " WHERE T.SEQUENCIAL_TITULO_RECEBER IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 0)",
        " ORDER BY T.SEQUENCIAL_TITULO_RECEBER"};
    // Follows the receipts linked to the note and lists the titles they settled, with the face
    // value beside the net value received. The parameter is set anew for each note.
    Q_Titulos->sql = {"/*PRG #4053*/ SELECT T.NUMERO_TITULO, T.VALOR, R.VALOR_LIQUIDO",
                      "  FROM KALDO_FIN.LINK_RECEBIMENTO_NOTA L",
                      "  JOIN KALDO_FIN.RECEBIMENTO_TITULO R ON R.ID_RECEBIMENTO_TITULO = L.ID_RECEBIMENTO_TITULO",
                      "  JOIN KALDO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER",
                      " WHERE L.SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER",
                      " ORDER BY T.NUMERO_TITULO"};

    report::Report& r = QuickRep;
    r.title = "Nota Promissória";
    // With margins of 10 the usable width is 210.08 - 20 = 190.08. The items below therefore end
    // at 190 at most, such as VALOR at 140 with a width of 50; keep to that when moving them.
    r.page = report::PageSetup::custom(210.08, 137.58);
    r.page.marginLeft = r.page.marginTop = r.page.marginRight = r.page.marginBottom = 10;
    r.printIfEmpty = true;
    r.pipeline = &pipeline_;
    // The inherited bands are not wanted on the note: this one shrinks to a height of 1 with its
    // items hidden, and the footer is switched off.
    QRBand2->height = 1;
    for (const auto& i : QRBand2->items()) i->visible = false;
    QRBandRodape->visible = false;

    auto& d = r.addBand(BandKind::Detail, "DetailBand1", 95);
    DetailBand1 = &d;
    // Returns the item it was given, so an alignment can be set in the same statement.
    auto negrito = [](report::Item& i) -> report::Item& {
        i.font.bold = true;
        return i;
    };
    d.label("lblVencimento", 100, 2, 25, 5, "Vencimento");
    d.dataText("DIA_VENCIMENTO", 125, 2, 8, 5, "DIA_VENCIMENTO");
    d.label("lblDe1", 133, 2, 6, 5, "de");
    d.dataText("MES_VENCIMENTO", 139, 2, 28, 5, "MES_VENCIMENTO");
    d.label("lblDe2", 167, 2, 6, 5, "de");
    d.dataText("ANO_VENCIMENTO", 173, 2, 14, 5, "ANO_VENCIMENTO");
    d.label("lblNumero", 0, 10, 8, 5, "Nº");
    negrito(d.dataText("NUMERO_TITULO", 8, 10, 60, 5, "NUMERO_TITULO"));
    negrito(d.dataText("VALOR", 140, 10, 50, 5, "VALOR", ",0.00")).align = report::Align::Right;
    d.label("lblAos", 0, 18, 14, 5, "Ao (s)");
    // The due date in words takes two lines. Both labels are empty here and are found by name
    // before printing, so renaming them means changing DetailBand1BeforePrint too.
    d.label("lblData1", 14, 18, 176, 5, "");
    d.label("lblData2", 0, 24, 98, 5, "");
    d.label("lblPagarei", 100, 24, 90, 5, "pagarei por esta única via de NOTA PROMISSÓRIA").align = report::Align::Right;
    // One item serves for the three ruled lines. Just the name and position change between them,
    // so the pen width of 0.1 and the height of 0 carry over.
    report::Item linha;
    linha.kind = report::ItemKind::Line;
    linha.penWidth = 0.1;
    linha.name = "linhaData1";
    linha.left = 14, linha.top = 23, linha.width = 176, linha.height = 0;
    d.add(linha);
    linha.name = "linhaData2";
    linha.left = 0, linha.top = 29, linha.width = 100;
    d.add(linha);
    d.label("lblAo", 0, 32, 8, 5, "ao");
    d.dataText("RAZAO_SOCIAL_EMPRESA", 8, 32, 110, 5, "RAZAO_SOCIAL_EMPRESA");
    d.label("lblCnpjEmpresa", 120, 32, 20, 5, "CPF/CNPJ");
    d.dataText("CGC_EMPRESA", 140, 32, 50, 5, "CGC_EMPRESA");
    d.label("lblQuantia", 0, 40, 55, 5, "ou à sua ordem, a quantia de");
    // The amount in words starts here, after the printed phrase, and continues in lblValor2 on the
    // next line. This width of 135 decides where the text breaks.
    d.label("lblValor1", 55, 40, 135, 5, "");
    d.label("lblValor2", 0, 46, 190, 5, "");
    d.label("lblPagavel", 0, 54, 75, 5, "em moeda corrente deste país, pagável em ");
    d.dataText("CIDADE_UF", 82, 54, 80, 5, "CIDADE_UF");
    d.dataText("DATA_EMISSAO", 110, 62, 80, 5, "DATA_EMISSAO").align = report::Align::Right;
    linha.name = "linhaAssinatura";
    linha.left = 110, linha.top = 74, linha.width = 80;
    d.add(linha);
    d.label("lblEmitente", 0, 76, 20, 5, "Emitente:");
    d.dataText("RAZAO_SOCIAL_CLIENTE", 20, 76, 120, 5, "RAZAO_SOCIAL_CLIENTE");
    d.label("lblCnpjCliente", 0, 82, 20, 5, "CPF/CNPJ:");
    d.dataText("CGC_CLIENTE", 20, 82, 50, 5, "CGC_CLIENTE");
    d.dataText("RG_CLIENTE", 75, 82, 60, 5, "RG_CLIENTE");
    d.label("lblEndereco", 0, 88, 20, 5, "Endereço:");
    d.dataText("ENDERECO_CLIENTE", 20, 88, 170, 5, "ENDERECO_CLIENTE");
    // Runs for each note before its band is drawn, early enough for the sub-report attached below
    // to find its own rows.
    d.beforePrint = [this](report::Band&, int) { DetailBand1BeforePrint(); };
    d.subReport = &SubTitulos;

    SubTitulos.pipeline = &pipelineTitulos_;
    // A note without linked receipts gets no table, while the main report prints even when empty.
    SubTitulos.printIfEmpty = false;
    auto& h = SubTitulos.addBand(BandKind::ColumnHeader, "ColumnHeaderTitulos", 6);
    ColumnHeaderTitulos = &h;
    negrito(h.label("lblNumeroTitulo", 80, 0, 35, 5, "Número Título"));
    negrito(h.label("lblValorTitulo", 115, 0, 35, 5, "Valor Título")).align = report::Align::Right;
    negrito(h.label("lblValorLiquidado", 150, 0, 40, 5, "Valor Liquidado")).align = report::Align::Right;
    // The header comes before the rows of each note's table, so resetting the flag here makes the
    // introductory text appear again for the next note.
    h.beforePrint = [this](report::Band&, int) { primeiraLinha_ = true; };
    auto& t = SubTitulos.addBand(BandKind::Detail, "DetailTitulos", 5);
    DetailTitulos = &t;
    t.label("lblReferente", 0, 0, 80, 5, "Nota Promissória referente ao(s) Título(s) :");
    t.dataText("NUMERO_TITULO", 80, 0, 35, 5, "NUMERO_TITULO");
    t.dataText("VALOR", 115, 0, 35, 5, "VALOR", ",0.00").align = report::Align::Right;
    t.dataText("VALOR_LIQUIDO", 150, 0, 40, 5, "VALOR_LIQUIDO", ",0.00").align = report::Align::Right;
    // The introductory label sits in the row band but shows on the first row only: with three
    // titles it is visible, hidden, hidden.
    t.beforePrint = [this](report::Band& b, int) {
        b.item("lblReferente").visible = primeiraLinha_;
        primeiraLinha_ = false;
    };
}

TF_RRelatorioNotaPromissoria::~TF_RRelatorioNotaPromissoria() = default;

// Splits a phrase into exactly two lines and fills the unused space with asterisks, so nothing can
// be written in after the words. Text beyond the second line is not returned.
std::vector<std::string> TF_RRelatorioNotaPromissoria::DuasLinhas(const std::string& frase, const report::Item& linha) {
    // The 300 fillers make even a short phrase run on into a second line.
    const std::vector<std::string> l = report::wrapText(frase + repete(" *", 300), linha.width, linha.font);
    // the line shows what fits: the filler is cut at the line's end
    auto cabe = [&](std::string t) {
        // Wrapping can leave a line short, so more filler is added and then trimmed from the end
        // until it fits. If 20 equal characters fit, "dez reais" (9) grows to 169 and is cut back
        // to 20. The loop removes asterisks and spaces only, so a word is never cut.
        t += repete(" *", 80);
        while (!t.empty() && report::textWidth(t, linha.font) > linha.width && (t.back() == '*' || t.back() == ' '))
            t.pop_back();
        return t;
    };
    // A line that wrapping did not produce is treated as empty text and becomes pure filler.
    return {cabe(l.size() > 0 ? l[0] : std::string()), cabe(l.size() > 1 ? l[1] : std::string())};
}

// Closing first is needed to run the query again with the key of the current note; otherwise the
// table would keep the previous note's titles.
void TF_RRelatorioNotaPromissoria::DetailBand1BeforePrint() {
    Q_Titulos->close();
    Q_Titulos->paramByName("SEQUENCIAL_TITULO_RECEBER").setValue(Q_Nota->fieldValue("SEQUENCIAL_TITULO_RECEBER"));
    Q_Titulos->open();
    for (const char* f : {"VALOR", "VALOR_LIQUIDO"}) Q_Titulos->fieldByName(f).setDisplayFormat(",0.00");
    // Day and year are numbers, not money, so they are spelled out with a blank currency. The
    // amount further down uses the default one.
    const rtl::ExtensoCurrency branco = rtl::blankCurrency();
    const std::string data = rtl::extenso(Q_Nota->fieldByName("DIA_VENCIMENTO").asFloat(), branco) +
                             " dia(s) do mês de " + Q_Nota->fieldByName("MES_VENCIMENTO").asString() + " do ano de " +
                             rtl::extenso(Q_Nota->fieldByName("ANO_VENCIMENTO").asFloat(), branco);
    report::Band& d = *DetailBand1;
    // The label supplies the width and font for the split. Both lines are overwritten for each
    // note, so no words of the previous one remain.
    const auto datas = DuasLinhas(data, d.item("lblData1"));
    d.item("lblData1").text = datas[0];
    d.item("lblData2").text = datas[1];
    const auto valores = DuasLinhas(rtl::extenso(Q_Nota->fieldByName("VALOR").asFloat()), d.item("lblValor1"));
    d.item("lblValor1").text = valores[0];
    d.item("lblValor2").text = valores[1];
}

// Reopening reads the selected titles again, so the same object can be run for a new selection.
// The display format is set after the open and before the report reads the field.
report::Document TF_RRelatorioNotaPromissoria::Imprime() {
    Q_Nota->close();
    Q_Nota->open();
    Q_Nota->fieldByName("VALOR").setDisplayFormat(",0.00");
    return Gera();
}

// Prepares the query just as Imprime does, but hands the report itself to the preview form instead
// of returning a document.
void TF_RRelatorioNotaPromissoria::Visualiza() {
    Q_Nota->close();
    Q_Nota->open();
    Q_Nota->fieldByName("VALOR").setDisplayFormat(",0.00");
    ui::Released<TF_Preview> preview(new TF_Preview(nullptr));
    preview->Execute(QuickRep);
}
