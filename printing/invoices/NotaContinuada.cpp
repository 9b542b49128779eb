/*
 * Prints one invoice over as many sheets as its item rows need, carrying a running total from
 * sheet to sheet. nota() drives the run: header, items, observations, order note and closing part,
 * then the end of the job and the marking of the invoice. itens() first simulates the breaks to
 * learn the number of sheets and then prints, calling quebra() at each break. The methods share
 * the print cursor linha, the sum total and the sheet counters, so their order matters.
 */
#include "printing/invoices/NotaContinuada.h"

#include "framework/routines/Consulta.h"
#include "framework/routines/SqlTexto.h"
#include "framework/routines/Texto.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"

namespace printing {

using namespace frame;

std::string NotaContinuada::dinheiro(const char* campo) { return fmt("###,###,##0.00", num(campo)); }

std::string NotaContinuada::dois(int n) { return fmt("00", n); }

// Closed or empty parameters count as no seal, and so does any value other than exactly 1.
bool NotaContinuada::seloFiscal()
{
    auto& par = j.Q_Parametros;
    return par.active() && !par.isEmpty() && par.fieldByName("utiliza_selo_fiscal").asFloat() == 1;
}

bool NotaContinuada::comEstado() { return !rtl::trim(texto(q(), "UF_CLIENTE")).empty(); }

// The text is flattened to one line and cut into slices of 143 characters starting at 1, 144 and
// 287, so at most 429 are printed. A text of 150 characters takes two lines, the second with 7; an
// empty one takes none and leaves the cursor where it was.
void NotaContinuada::ImprimeObservacao(const std::string& texto)
{
    std::string t = U_KALDO::TextoEmLinhaUnica(texto);
    for (int inicio : {1, 144, 287}) {
        std::string parte = rtl::copy(t, inicio, 143);
        if (parte.empty()) continue;
        p.Imp(linha, colunaTexto, parte);
        ++linha;
    }
}

void NotaContinuada::ImprimeTextoQuebrado(const std::string& texto)
{
    linha += textoQuebrado(p, linha, colunaTexto, texto);
}

// A zero or negative value leaves the amount column blank, yet itens() still adds it to the
// running total.
void NotaContinuada::linhaDesconto(data::Query& i)
{
    p.Imp(linha, 12, texto(i, "DESCRICAO", 40));
    double v = i.fieldByName("TOTAL_ITEM").asFloat();
    if (v > 0) p.Imp(linha, 120, direita("###,###,##0.00", v, 10));
}

// Has to run before letras() and before the NCM line of nota(), which both read the list it loads.
void NotaContinuada::abreClassificacoes()
{
    classificacoes = classificacoesDaNota(q(), prg);
}

// Closes the current sheet and opens the next. The carried total goes below the last row while the
// old sheet is still current, and folha is already raised when fechaFolha runs. total itself is
// not reset, as it runs through the whole invoice.
void NotaContinuada::quebra()
{
    // Makes itens() print the carried total above the next row.
    transporta = "S";
    ++linha;
    p.Imp(linha, 28, "A TRANSPORTAR....    " + fmt("##,###,##0.00", total));
    ++folha;
    fechaFolha();
    p.Novapagina();
    cabecalho(false);
    // One line above the first row, because itens() advances the cursor before it prints.
    linha = primeiraLinha - 1;
    --restantes;
    noFolha = 0;
}

// The first row of the query is kept even when ignorada would reject it. itens() and
// quebrasPrevistas() both use this test, so the forecast and the printing walk the same rows.
bool NotaContinuada::pulada(data::Query& i, bool primeira) { return !primeira && ignorada(i); }

// Replays the break rule of itens() without printing, with pendente in the role of transporta and
// seguida in that of continuacao; a change to one must be made in the other. With N = 10, 25 rows
// and positive amounts, breaks fall after rows 10 and 19, since the carried total takes one row's
// place from the second sheet on. The result is 2 breaks, hence 3 sheets.
int NotaContinuada::quebrasPrevistas(data::Query& i, int linhas)
{
    int quebras = 0, naFolha = 0, seguida = 0;
    bool pendente = false;
    double soma = 0;
    bool primeira = true;
    for (i.first(); !i.eof(); i.next(), primeira = false) {
        if (pulada(i, primeira)) continue;
        // As in printing, the carry line takes a place only once the sum is above zero; until then
        // the sheet keeps its full count.
        if (pendente && soma > 0) {
            seguida = 1;
            pendente = false;
        }
        ++naFolha;
        soma += i.fieldByName("TOTAL_ITEM").asFloat();
        if (naFolha >= N - seguida && linhas > N) {
            pendente = true;
            ++quebras;
            naFolha = 0;
        }
    }
    return quebras;
}

// Returns the freight kind for abreFrete, or an empty value when there are no rows. Q_Item_Nota is
// left open, and pauta() walks it again.
data::Value NotaContinuada::itens()
{
    auto& i = j.Q_Item_Nota;
    i.close();
    i.sql.clear();
    i.sql = j.Q_Item_Nota_Frig.sql;
    i.paramByName("sequencial_nota_saida").setValue(q().fieldValue("SEQUENCIAL_NOTA_SAIDA"));
    i.open();
    int linhas = 0;
    for (i.first(); !i.eof(); i.next())
        if (!ignorada(i)) ++linhas;
    // A full sheet is closed also after the last row; the sheets are counted from the breaks
    // the rows will make, so the last sheet shows the total and each earlier one its own number.
    totalFolhas = linhas > 0 ? 1 + quebrasPrevistas(i, linhas) : 0;
    restantes = totalFolhas;
    linha = primeiraLinha - 1;
    data::Value tipoFrete;
    bool primeira = true;
    for (i.first(); !i.eof(); i.next(), primeira = false) {
        if (pulada(i, primeira)) continue;
        ++linha;
        // With a total of zero or less no carry line is printed and the mark stays set, so the
        // test is repeated at the next row. continuacao is not reset here, so each later sheet
        // holds one row less.
        if (transporta == "S" && total > 0) {
            p.Imp(linha, 10, "DE TRANSPORTE .....  " + fmt("###,###,##0.00", total));
            continuacao = 1;
            transporta = "N";
            ++linha;
        }
        ++noFolha;
        // The row's kind follows from its nulls: a product code makes a product row, neither code
        // nor body text a description row with its amount, and body text alone a wrapped text.
        if (!i.fieldByName("CODIGO_PRODUTO").isNull())
            linhaProduto(i);
        else if (i.fieldByName("OBSERVACAO_CORPO").isNull())
            linhaDesconto(i);
        else
            ImprimeTextoQuebrado(i.fieldByName("OBSERVACAO_CORPO").asString());
        // Added before the break test, so the carried total includes the row just printed.
        total += i.fieldByName("TOTAL_ITEM").asFloat();
        // The test on linhas keeps an invoice of exactly N rows on one sheet; without it the last
        // row would trigger a break.
        if (noFolha >= N - continuacao && linhas > N && restantes != 0) quebra();
    }
    // The freight kind of the query's last row, a row the loop skipped too.
    if (!i.isEmpty()) {
        // The loop leaves the cursor past the end, so it has to be moved back to a row before
        // reading.
        i.last();
        tipoFrete = i.fieldValue("TIPO_FRETE");
    }
    return tipoFrete;
}

// The Zazadari text is used as soon as either verification count is above zero. A closed query
// counts as 0, so the plain text is the default.
std::string NotaContinuada::sqlObservacao()
{
    auto contagem = [](data::Query& c, const char* campo) { return c.active() ? c.fieldByName(campo).asFloat() : 0.0; };
    if (contagem(j.Q_VerificaZazadari, "quantidade") <= 0 && contagem(j.Q_VerificaDistribuicao, "Quantidade") <= 0)
        return j.Q_Observacao_MetodoC.sql.text();
    return j.Q_ObservacaoZazadari.sql.text();
}

// The chosen text is copied into Q_Observacao, and its parameter is bound only after that because
// it belongs to the new text. Printing starts at linhaObservacao wherever the items ended, and
// each row can take up to three lines.
void NotaContinuada::observacoes()
{
    auto& o = j.Q_Observacao;
    o.close();
    o.sql.clear();
    o.sql.setText(sqlObservacao());
    o.paramByName("sequencial_nota_saida").setValue(q().fieldValue("SEQUENCIAL_NOTA_SAIDA"));
    o.open();
    linha = linhaObservacao;
    for (o.first(); !o.eof(); o.next()) ImprimeObservacao(o.fieldByName("OBSERVACAO").asString());
}

// Fills the boxes that totais() would print, at the same positions, so the column list of the
// totals must stay equal in both. The freight mark has a column of its own in asteriscoFrete, and
// the MARCA box gets no stars.
void NotaContinuada::asteriscos()
{
    for (int l : {t.impostos, t.valores})
        for (int c : {12, 44, 80, 110, 138}) p.Imp(l, c, "******");
    p.Imp(t.transportadora, t.transp[0], "****************");
    p.Imp(t.transportadora, t.asteriscoFrete, "**");
    p.Imp(t.transportadora, t.transp[2], "********");
    p.Imp(t.transportadora, t.transp[3], "********");
    p.Imp(t.endereco, t.end[0], "****************");
    p.Imp(t.endereco, t.end[1], "****************");
    p.Imp(t.endereco, t.end[2], "***");
    p.Imp(t.endereco, t.end[3], "*********");
    p.Imp(t.volumes, t.vol[0], "***");
    p.Imp(t.volumes, t.vol[1], "*****");
    p.Imp(t.volumes, t.vol[3], "*******");
    p.Imp(t.volumes, t.vol[4], "*******");
}

void NotaContinuada::totais()
{
    if (!q().fieldByName("OBSERVACOES").isNull()) p.Imp(38, 40, texto(q(), "OBSERVACOES"));
    caixaTotais(p, j, t.impostos, t.valores, {12, 44, 80, 110, 138}, false);
    caixaTransportadora(p, q(), t.transportadora, std::to_array(t.transp), t.endereco, std::to_array(t.end),
                        texto(q(), "CGC_TRANSPORTADORA"));
    // Zero volumes leave the box blank instead of printing a 0.
    if (num("QUANTIDADE_VOLUMES") != 0) p.Imp(t.volumes, t.vol[0], texto(q(), "QUANTIDADE_VOLUMES"));
    p.Imp(t.volumes, t.vol[1], texto(q(), "ESPECIE_VOLUMES"));
    std::string especie = rtl::trim(texto(q(), "ESPECIE"));
    std::string categoria = rtl::trim(texto(q(), "CATEGORIA_PEDIDO_NOTA"));
    // MARCA is printed only if none of the four holds: ESPECIE NS or NA, category 99 or 150.
    if (especie != "NS" && especie != "NA" && categoria != "99" && categoria != "150")
        p.Imp(t.volumes, t.vol[2], texto(q(), "MARCA"));
    p.Imp(t.volumes, t.vol[3], fmt("###.00", num("PESO_BRUTO")));
    p.Imp(t.volumes, t.vol[4], fmt("###.00", num("PESO_LIQUIDO")));
    p.Imp(t.linhaPedido, t.colunaPedido, "Pedido No. - " + texto(q(), "NUMERO_PEDIDO"));
}

// Printed only while PERCENTUAL_BASE is 0, which closed or empty parameters count as. The heading
// appears even when the summary has no rows, and linha ends on the last row printed.
void NotaContinuada::resumo(int linhaTitulo, int colunaTitulo)
{
    auto& par = j.Q_Parametros;
    double percentualBase = par.active() && !par.isEmpty() ? par.fieldByName("PERCENTUAL_BASE").asFloat() : 0;
    if (percentualBase != 0) return;
    p.Imp(linhaTitulo, colunaTitulo, "Nat. Op. Base Calculo ICMS                     Valor do ICMS  Aliquota");
    linha = linhaTitulo;
    auto& r = j.Q_Resumo;
    r.close();
    r.paramByName("Sequencial_nota_saida").setValue(q().fieldValue("SEQUENCIAL_NOTA_SAIDA"));
    r.open();
    for (r.first(); !r.eof(); r.next()) {
        ++linha;
        p.Imp(linha, 2, Rotinas::PadLeftSpaces(r.fieldByName("CODIGO_NATUREZA_OPERACAO").asString(), 7));
        p.Imp(linha, 11, direita("#,###,##0.00", r.fieldByName("BASE_CALCULO").asFloat(), 12));
        p.Imp(linha, 24, Rotinas::PadRightSpaces(r.fieldByName("OBSERVACAO").asString(), 22));
        p.Imp(linha, 49, direita("#,###,##0.00", r.fieldByName("IMPOSTO_DEBITADO").asFloat(), 12));
        p.Imp(linha, 66, fmt("##0.00", r.fieldByName("Aliquota").asFloat()));
    }
}

// Lists the items sold below their pauta price and the ICMS on the difference. With a price of 10,
// 100 of net weight, an item total of 800, a reduction of 20 and a rate of 18, the base is (1000 -
// 800) * 0.8 = 160 and the ICMS 28.80. Needs the items left open by itens().
void NotaContinuada::pauta(int titulo, int limite)
{
    data::Value tabela =
        U_KALDO::detail::valor({"SELECT /*PRG#" + prg + "*/ C.tabela_pauta  ", "  FROM kaldo.config_kaldo C"});
    linha = titulo;
    bool primeira = true;
    auto& i = j.Q_Item_Nota;
    for (i.first(); !i.eof(); i.next()) {
        auto& red = j.Q_VerificaReducao;
        red.close();
        red.paramByName("Sequencial_Produto").setValue(i.fieldValue("SEQUENCIAL_PRODUTO"));
        red.paramByName("Sequencial_Pedido").setValue(q().fieldValue("SEQUENCIAL_PEDIDO"));
        red.open();
        auto& tab = j.Q_VerificaPauta;
        tab.close();
        tab.paramByName("Sequencial_Produto").setValue(i.fieldValue("SEQUENCIAL_PRODUTO"));
        tab.paramByName("Sequencial_Tabela_Preco").setValue(tabela);
        tab.open();
        if (tab.isEmpty()) continue;
        double preco = tab.fieldByName("PRECO").asFloat();
        // A price equal to the item's is skipped too. Rows fill the lines from titulo + 1 to
        // limite; later items are still read but not printed.
        if (preco <= i.fieldByName("VALOR_UNITARIO").asFloat() || linha >= limite) continue;
        ++linha;
        double basePauta = i.fieldByName("PESO_LIQUIDO").asFloat() * preco;
        double reducao = 0, aliquota = 0;
        // Reduction and rate count only together: if either is null both stay 0, so the base is
        // not reduced and the ICMS comes out as 0.
        if (!red.isEmpty() && !red.fieldByName("reducao").isNull() && !red.fieldByName("aliquota").isNull()) {
            reducao = red.fieldByName("reducao").asFloat() / 100;
            aliquota = red.fieldByName("aliquota").asFloat() / 100;
        }
        double base = (basePauta - i.fieldByName("TOTAL_ITEM").asFloat()) * (1 - reducao);
        // Printed with the first row found, so an invoice without such items shows no heading.
        if (primeira) p.Imp(titulo, 2, "Pauta Fiscal:   Produto   Base Calculo   ICMS");
        primeira = false;
        p.Imp(linha, 16, NotaFaturada::RetRec(fmt("#######", i.fieldByName("CODIGO_PRODUTO").asFloat()), 7));
        p.Imp(linha, 28, direita("#,###,##0.00", base, 12));
        p.Imp(linha, 35, direita("#,###,##0.00", base * aliquota, 12));
    }
}

void NotaContinuada::contrato(int l, int c)
{
    data::Value numero = U_KALDO::detail::valor(
        {"SELECT /*PRG#" + prg + "*/ KALDO_PCP.NUMERO_CONTRATO(N.SEQUENCIAL_NOTA_SAIDA) NUMERO_CONTRATO ",
         "  FROM KALDO_MAT.NOTA_SAIDA N", " WHERE N.SEQUENCIAL_NOTA_SAIDA =:seq_nota_saida"},
        {{"seq_nota_saida", q().fieldValue("SEQUENCIAL_NOTA_SAIDA")}});
    p.Imp(l, c, data::valueAsString(numero));
}

// Prints the order's note in pieces of 73 characters, one per line and at most pecas of them; the
// rest is cut off. A text of 150 characters with three pieces gives 73, 73 and 4. The first piece
// is printed even when empty, the others only if the text reaches them.
void NotaContinuada::notaPedido(int l, int pecas)
{
    auto nota = U_KALDO::detail::abre(
        {" select /*PRG#" + prg + "*/ REPLACE(observacao_nota,CHR(13),'') observacao from kaldo_ven.pedido ",
         "  where sequencial_pedido = :sequencial "},
        {{"sequencial", q().fieldValue("SEQUENCIAL_PEDIDO")}});
    if (nota->isEmpty()) return;
    std::string t = nota->fieldByName("observacao").asString();
    int tamanho = rtl::length(t);
    for (int k = 0; k < pecas; ++k)
        if (k == 0 || tamanho > 73 * k) p.Imp(l + k, 2, rtl::copy(t, 1 + 73 * k, 73));
}

// The join with the container's products can return the same quotation several times, so only the
// first row is read. Without a matching container nothing is printed.
void NotaContinuada::cotacao(int l)
{
    auto c = U_KALDO::detail::abre(
        {"           SELECT /*PRG#" + prg + "*/ ",
         "                  'COTACAO ' || m.descricao || ' R$' desc_cotacao,   ",
         "                                   C.valor_taxa_cambio valor_cotacao   ",
         "                              FROM kaldo_ven.container_produto CP,     ",
         "                                   kaldo_ven.invoice I,                ",
         "                                   kaldo_ven.container C,               ",
         "                                   kaldo_ven.ordem_venda O,             ",
         "                                   kaldo_fin.indice m                   ",
         "                             WHERE CP.id_container       = C.id_container  ",
         "                               AND I.id_invoice          = C.id_invoice    ",
         "                               AND i.id_ordem_venda      = O.id_ordem_venda ",
         "                               AND o.codigo_moeda        = m.codigo_indice   ",
         "                               AND C.sequencial_pedido   = :sequencial_pedido "},
        {{"sequencial_pedido", q().fieldValue("SEQUENCIAL_PEDIDO")}});
    if (!c->isEmpty())
        p.Imp(l, 2, c->fieldByName("desc_cotacao").asString() +
                        fmt("###,###,##0.000", c->fieldByName("valor_cotacao").asFloat()));
}

// Up to eight classifications, four to a line: index 5 falls on line l + 1 in the second column.
// colunas must hold four values once there are four classifications.
void NotaContinuada::letras(int l, std::initializer_list<int> colunas)
{
    std::vector<int> c(colunas);
    for (std::size_t k = 0; k < classificacoes.size() && k < 8; ++k)
        p.Imp(l + int(k / 4), c[k % 4], classificacoes[k].first + "-" + classificacoes[k].second);
}

void NotaContinuada::nota()
{
    // The port has to be chosen before the job is opened on it.
    if (portaPorTipo) portaDoTipoFaturamento(j, p, prg);
    p.Abrir();
    // A form without set-up counts as confirmed; the result only decides whether the invoice is
    // marked at the end.
    bool confirmada = comSetup ? p.Setup() : true;
    j.numero_nota_inicial = num("NOTA_SAIDA");
    cabecalho(true);
    abreClassificacoes();
    data::Value tipoFrete = itens();
    ++linha;
    std::string ncm;
    // Joins the classifications with a slash between them; the test for an empty text keeps one
    // from leading the line.
    for (const auto& [codigo, classificacao] : classificacoes) ncm += (ncm.empty() ? "" : " / ") + classificacao;
    p.Imp(linha, 2, "NCM: " + ncm);
    observacoes();
    try {
        auto o = U_KALDO::detail::abre(
            {"SELECT /*PRG#" + prg +
             "*/ SUBSTR(REPLACE(PEDIDO.OBSERVACAO_CORPO_NOTA,CHR(13),''),1," + std::to_string(tamanhoNota) +
                 ") OBSERVACAO   "
             "FROM KALDO_VEN.PEDIDO                                                 , KALDO_MAT.NOTA_SAIDA     "
             "                                    WHERE NOTA_SAIDA.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO "
             "       AND NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA = :Sequencial_Nota_Saida   "},
            {{"Sequencial_Nota_Saida", q().fieldValue("SEQUENCIAL_NOTA_SAIDA")}});
        linha = linhaNota;
        for (o->first(); !o->eof(); o->next()) ImprimeObservacao(o->fieldByName("OBSERVACAO").asString());
    } catch (const std::exception&) {
        // The order's note is optional on these forms.
    }
    // totalFolhas is known only after itens(), so the notice cannot be printed with the first
    // header.
    if (emissaoAutorizada && totalFolhas > 1)
        p.Imp(linhaEmissao, 88, "EMISSAO AUTORIZADA PELA PORTARIA CAT No. 32/96 ARTIGO 32");
    // Needs the freight kind that itens() returned, and so has to follow it.
    abreFrete(j, q().fieldValue("SEQUENCIAL_NOTA_SAIDA"), tipoFrete);
    fimDaNota();
    // A company without a series is told before the job ends, so nothing of the invoice is
    // printed. The invoice is marked once its job printed, also from the preview; a cancelled
    // set-up or a preview closed without printing leaves it as it was.
    const data::Value serie = serieDaEmpresa(j, Serie::Obrigatoria, prg);
    p.Fechar();
    if (confirmada && p.lastJobPrinted()) marcaPropria(j, serie, prg);
}

} // namespace printing
