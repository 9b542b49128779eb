// Yarvo layout: 66 x 160 continuous form, 17 item lines per sheet with the total carried
// forward, the invoice's own number, one job per invoice.
#include <cmath>
#include <string>

#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/SqlTexto.h"
#include "framework/routines/Texto.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"

namespace printing {

using namespace frame;
using print::Fonte;

namespace {

// Composes each invoice of the already open Q_Imprime_Nota by absolute form line and column:
// header, items, observations, totals, tax summary or export data, classifications and footer. One
// layout object serves the whole run, and areaItens resets its counters, works out the number of
// sheets and hands back the freight kind, so it has to run before the steps that use them. Page
// breaks are made in Verifica_Quebra_Pagina, which closes a sheet with asterisks in its total
// boxes and opens the next with a repeated header. The member linha is the cursor that one step
// leaves for the next. The invoice is marked only once its job has closed as printed.
const char* const MOEDA = "###,###,##0.00";
constexpr int LINHAS_FOLHA = 17;

std::string AlinhaDireita(const std::string& texto, int largura) { return NotaFaturada::RetRec(texto, largura); }

// Lines a body text takes in the item area: one per carriage return, one for the rest.
int linhasTexto(const std::string& texto)
{
    int linhas = 0;
    // True while characters stand after the last carriage return. "AB\r\nCD" gives 2, "AB\r\n"
    // gives 1, "\r\r" gives 2 and an empty text gives 0. Imprime_Texto_Linhas splits by the same
    // rule, so the two have to change together or the sheet count goes wrong.
    bool pendente = false;
    for (char c : texto) {
        if (c == '\n') continue;
        if (c == '\r') {
            ++linhas;
            pendente = false;
        } else {
            pendente = true;
        }
    }
    return linhas + (pendente ? 1 : 0);
}

// Holds references to the window and its printer, so both must outlive it. The counters describe
// one invoice at a time and are set again in areaItens, while nota is set in imprimeNota.
struct Yarvo {
    NotaFaturada& j;
    print::MatrixPrinter& p;
    double nota = 0;
    // Verifica_Quebra_Pagina moves this on before an item is printed. The steps after the item
    // area set it to fixed lines and go on from there.
    int linha = 0;
    int registros = 0;     // rows of the item query plus the extra lines of body texts
    // Item lines used on the current sheet, back to 0 after each break.
    int linhasPagina = 0;
    int folhas = 0;
    // Allowance of page breaks: each break takes one, and at 0 no new sheet is started.
    int folhasRestantes = 0;
    // Number of the sheet being closed. It is raised just before the sheet's closing is printed,
    // so the first closed sheet reads 01.
    int folha = 0;
    // Sum of the rows already printed. It runs over the whole invoice and is not cleared at a page
    // break.
    double transportado = 0;
    int transporte = 0;    // 1 once a total was brought forward: one line less per sheet
    // Set when a sheet is closed and cleared once the total has been printed on the following one.
    bool marcaTransporte = false;

    void cabecalho(bool continuacao)
    {
        auto& q = j.Q_Imprime_Nota;
        // A customer of kind "E" gets a fixed all-zero document and "ISENTO" in place of the
        // values in the query.
        bool estrangeiro = texto(q, "TIPO_PESSOA") == "E";
        p.ImpF(3, 103, "XX", {Fonte::comp12});
        p.ImpF(3, 144, fmt("000000", nota), {Fonte::expandido});
        p.ImpF(8, 1, texto(q, "DESCRICAO_NATUREZA_OPERACAO", 40), {Fonte::comp17});
        p.Imp(8, 56, naturezaFormatada(texto(q, "CODIGO_NATUREZA_OPERACAO")));
        p.Imp(11, 1, texto(q, "NOME_CLIENTE"));
        p.Imp(11, 104, estrangeiro ? "00.000.000/0000-00" : documentoCliente(texto(q, "TIPO_PESSOA"), texto(q, "CGC_CLIENTE")));
        p.Imp(11, continuacao ? 148 : 146, data(q, "DATA_EMISSAO"));
        p.Imp(13, 1, texto(q, "ENDERECO_CLIENTE"));
        p.Imp(13, 80, texto(q, "BAIRRO_CLIENTE"));
        p.Imp(13, 124, texto(q, "CEP_CLIENTE"));
        p.Imp(13, 146, data(q, "DATA_SAIDA"));
        p.Imp(15, 1, texto(q, "CIDADE_CLIENTE"));
        p.Imp(15, 66, texto(q, "FONE_CLIENTE"));
        p.Imp(15, 97, texto(q, "UF_CLIENTE"));
        p.Imp(15, 106, estrangeiro ? "ISENTO" : texto(q, "INSCRICAO_ESTADUAL_CLIENTE"));
        // A continuation sheet has the same header but not the fiscal seal line, which belongs to
        // the first sheet alone.
        if (continuacao) return;
        auto& par = j.Q_Parametros;
        if (par.active() && !par.isEmpty() && par.fieldByName("utiliza_selo_fiscal").asFloat() == 1)
            p.Imp(16, 10, "ESTA NF ACOMPANHA SELO FISCAL N. " + texto(q, "SELO_FISCAL"));
    }

    void rodape()
    {
        auto& q = j.Q_Imprime_Nota;
        p.Imp(63, 40, rtl::copy("Cliente: " + texto(q, "NOME_CLIENTE"), 1, 60));
        p.Imp(63, 105, "Valor Total: " + fmt(MOEDA, q.fieldByName("valor_total").asFloat()));
        p.ImpF(63, 144, fmt("000000", nota), {Fonte::expandido});
    }

    void fechamentoFolha()
    {
        p.Imp(39, 12, "EMISSAO AUTORIZADA PELA PORTARIA CAT No. 32/96 ARTIGO 32");
        struct { int l, c, n; } estrelas[] = {
            {42, 12, 6}, {42, 44, 6}, {42, 80, 6}, {42, 110, 6}, {42, 138, 6}, {44, 12, 6}, {44, 44, 6},
            {44, 80, 6}, {44, 110, 6}, {44, 138, 6}, {47, 2, 16}, {47, 94, 2}, {47, 102, 8}, {47, 128, 8},
            {49, 2, 16}, {49, 82, 16}, {49, 120, 3}, {49, 128, 9}, {51, 5, 3}, {51, 20, 5}, {51, 116, 7},
            {51, 142, 7}};
        for (auto e : estrelas) p.Imp(e.l, e.c, std::string(std::size_t(e.n), '*'));
        p.Imp(59, 2, "Folha " + fmt("00", folha) + " / " + fmt("00", folhas) + " - Continua...");
        rodape();
    }

    void Verifica_Quebra_Pagina()
    {
        if (linhasPagina >= LINHAS_FOLHA - transporte && registros > LINHAS_FOLHA) {
            marcaTransporte = true;
            ++linha;
            p.Imp(linha, 28, "A TRANSPORTAR....    " + fmt("##,###,##0.00", transportado));
            if (folhasRestantes != 0) {
                ++folha;
                fechamentoFolha();
                p.Novapagina();
                cabecalho(true);
                // One above the first item line, because the increment below runs after a break as
                // well.
                linha = 18;
                --folhasRestantes;
                linhasPagina = 0;
            }
        }
        ++linha;
        if (marcaTransporte && transportado > 0) {
            p.Imp(linha, 10, "DE TRANSPORTE .....  " + fmt(MOEDA, transportado));
            transporte = 1;
            marcaTransporte = false;
            ++linha;
        }
    }

    void Imprime_Texto_Linhas(const std::string& texto)
    {
        // Takes back the step areaItens made for this row, since each text line below advances the
        // cursor itself. Without it a blank line would stand above the text.
        --linha;
        std::string pendente;
        for (char c : texto) {
            if (c == '\n') continue;
            if (c != '\r') {
                pendente += c;
                continue;
            }
            Verifica_Quebra_Pagina();
            ++linhasPagina;
            ++registros;
            // An empty line in the text prints nothing but has already taken its place on the
            // sheet.
            if (!pendente.empty()) p.Imp(linha, 1, pendente);
            pendente.clear();
        }
        if (!pendente.empty()) {
            ++linhasPagina;
            ++linha;
            p.Imp(linha, 1, pendente);
        }
    }

    void Imprime_Observacao(const std::string& observacao)
    {
        std::string t = U_KALDO::TextoEmLinhaUnica(observacao);
        // Three slices of 152 characters: a text of 200 prints 152 and then 48, and whatever
        // follows character 456 is dropped. Each printed slice moves linha, so the next
        // observation continues below.
        for (int inicio : {1, 153, 305}) {
            std::string parte = rtl::copy(t, inicio, 152);
            if (parte.empty()) continue;
            p.Imp(linha, 1, parte);
            ++linha;
        }
    }

    data::Value areaItens()
    {
        auto& i = j.Q_Item_Nota;
        i.close();
        // The window's item query runs with the text of Q_Item_Nota_Frig, so that query's columns
        // are the ones read below.
        i.sql = j.Q_Item_Nota_Frig.sql;
        i.paramByName("sequencial_nota_saida").setValue(j.Q_Imprime_Nota.fieldValue("SEQUENCIAL_NOTA_SAIDA"));
        i.open();
        int linhas = 0, rows = 0;
        // The first pass only counts. A row without a product but with a body text takes as many
        // lines as its text, and any other row takes one.
        for (i.first(); !i.eof(); i.next(), ++rows)
            linhas += i.fieldByName("CODIGO_PRODUTO").isNull() && !i.fieldByName("OBSERVACAO_CORPO").isNull()
                          ? linhasTexto(i.fieldByName("OBSERVACAO_CORPO").asString())
                          : 1;
        // The sheets the lines really take: 17 on the first, 16 on the others.
        int alem = linhas - LINHAS_FOLHA;
        // Rounds the lines beyond the first sheet up to whole sheets of 16. With 34 lines alem is
        // 17 and (17 + 15) / 16 is 2, so 3 sheets are needed: 17, 16 and 1. Dividing 34 by 17
        // would give only 2, because it ignores the line lost to the total brought forward.
        int necessarias = alem <= 0 ? (rows ? 1 : 0) : 1 + (alem + LINHAS_FOLHA - 2) / (LINHAS_FOLHA - 1);
        folhas = std::max((rows + LINHAS_FOLHA - 1) / LINHAS_FOLHA, necessarias);
        folhasRestantes = folhas;
        registros = rows;
        linha = 18;
        linhasPagina = 0;
        folha = 0;
        transportado = 0;
        transporte = 0;
        marcaTransporte = false;
        // Ends up with the value of the last row, and stays empty when the invoice has no items.
        data::Value tipoFrete;
        for (i.first(); !i.eof(); i.next()) {
            Verifica_Quebra_Pagina();
            tipoFrete = i.fieldValue("tipo_frete");
            bool produto = !i.fieldByName("CODIGO_PRODUTO").isNull();
            bool corpo = !i.fieldByName("OBSERVACAO_CORPO").isNull();
            double total = i.fieldByName("TOTAL_ITEM").asFloat();
            if (!produto && !corpo) {
                p.Imp(linha, 14, texto(i, "DESCRICAO", 40));
                if (total > 0) p.Imp(linha, 126, AlinhaDireita(fmt(MOEDA, total), 10));
                ++linhasPagina;
            } else if (!produto) {
                Imprime_Texto_Linhas(i.fieldByName("OBSERVACAO_CORPO").asString());
            } else {
                // For goods in KG the quantity moves into the description and the net weight takes
                // the quantity column. For other units the quantity is printed there, unless it is
                // zero.
                bool kg = texto(i, "CODIGO_UNIDADE_MEDIDA") == "KG";
                double quantidade = i.fieldByName("QUANTIDADE").asFloat();
                p.Imp(linha, 2, direita("#######", i.fieldByName("CODIGO_PRODUTO").asFloat(), 7));
                p.Imp(linha, 14, kg ? texto(i, "DESCRICAO", 40) + " - " + fmt("00#.###", quantidade)
                                    : texto(i, "DESCRICAO", 40));
                p.Imp(linha, 70, texto(i, "CODIGO_CLASSIFICACAO", 4));
                p.Imp(linha, 77, texto(i, "CODIGO_SITUACAO_TRIBUTARIA"));
                p.Imp(linha, 85, texto(i, "CODIGO_UNIDADE_MEDIDA", 3));
                if (kg)
                    p.Imp(linha, 91, direita("#,###,###.000", i.fieldByName("PESO_LIQUIDO").asFloat(), 12));
                else if (quantidade != 0)
                    p.Imp(linha, 94, direita("00#.###", quantidade, 7));
                p.Imp(linha, 106, direita("###,###,##0.0000", i.fieldByName("VALOR_UNITARIO").asFloat(), 10));
                p.Imp(linha, 126, direita(MOEDA, total, 10));
                p.Imp(linha, 140, fmt("#0.0", i.fieldByName("ALIQUOTA_ICMS").asFloat()));
                ++linhasPagina;
            }
            // Added after the row is printed, so a break before the next row carries exactly what
            // the closed sheets show.
            transportado += total;
        }
        return tipoFrete;
    }

    void totais()
    {
        auto& q = j.Q_Imprime_Nota;
        caixaTotais(p, j, 42, 44, {12, 44, 80, 110, 138}, false);
        caixaTransportadora(p, q, 47, {1, 94, 102, 128}, 49, {1, 82, 120, 128}, cgcTransportadora(j.Q_Imprime_Nota));
        caixaVolumes(p, q, 51, {5, 20, 54, 116, 142});
        p.Imp(52, 30, "Pedido No. - " + texto(q, "Numero_Pedido"));
    }

    void exportacaoOuResumo()
    {
        auto& q = j.Q_Imprime_Nota;
        // An empty state selects the export form: contract number and order observation instead of
        // the ICMS summary.
        if (texto(q, "UF_CLIENTE").empty()) {
            linha = 54;
            data::Value contrato = U_KALDO::detail::valor(
                {"/*PRG# 7592*/ SELECT KALDO_PCP.NUMERO_CONTRATO(N.SEQUENCIAL_NOTA_SAIDA) NUMERO_CONTRATO",
                 "  FROM KALDO_MAT.NOTA_SAIDA N WHERE N.SEQUENCIAL_NOTA_SAIDA = :seq_nota_saida"},
                {{"seq_nota_saida", q.fieldValue("SEQUENCIAL_NOTA_SAIDA")}});
            p.Imp(52, 60, data::valueAsString(contrato));
            auto obs = U_KALDO::detail::abre(
                {"/*PRG# 7592*/ SELECT REPLACE(observacao_nota, CHR(13), '') observacao",
                 "  FROM kaldo_ven.pedido WHERE sequencial_pedido = :sequencial"},
                {{"sequencial", q.fieldValue("SEQUENCIAL_PEDIDO")}});
            if (!obs->isEmpty()) {
                std::string t = U_KALDO::TextoEmLinhaUnica(
                    Rotinas::RemoveCaracteresEspeciais(obs->fieldByName("observacao").asString()));
                for (int k = 0; k < 5 && k * 79 < rtl::length(t); ++k) p.Imp(linha + k, 1, rtl::copy(t, 1 + k * 79, 79));
            }
            linha = 58;
            return;
        }
        auto& par = j.Q_Parametros;
        if (!par.isEmpty() && par.fieldByName("PERCENTUAL_BASE").asFloat() != 0) return;
        p.Imp(54, 1, "Nat. Op. Base Calculo ICMS                     Valor do ICMS  Aliquota");
        linha = 54;
        auto& r = j.Q_Resumo;
        r.close();
        r.paramByName("Sequencial_nota_saida").setValue(q.fieldValue("SEQUENCIAL_NOTA_SAIDA"));
        r.open();
        for (r.first(); !r.eof(); r.next()) {
            ++linha;
            p.Imp(linha, 1, NotaFaturada::RetRec(texto(r, "CODIGO_NATUREZA_OPERACAO"), 7));
            p.Imp(linha, 10, direita("#,###,##0.00", r.fieldByName("BASE_CALCULO").asFloat(), 12));
            p.Imp(linha, 23, Rotinas::PadRightSpaces(texto(r, "OBSERVACAO"), 22));
            p.Imp(linha, 48, direita("#,###,##0.00", r.fieldByName("IMPOSTO_DEBITADO").asFloat(), 12));
            p.Imp(linha, 65, fmt("##0.00", r.fieldByName("Aliquota").asFloat()));
        }
    }

    void classificacoes()
    {
        ++linha;
        auto c = U_KALDO::detail::abre(
            {"/*PRG# 7592*/ SELECT DISTINCT CF.Codigo_Classificacao, CF.CODIGO_NCM Classificacao_Fiscal",
             "  FROM Kaldo_Fis.Classificacao_Fiscal CF",
             "  JOIN KALDO_VEN.PRODUTO P ON P.Id_Classificacao_Fiscal = CF.Id_Classificacao_Fiscal",
             "  JOIN KALDO_VEN.ITEM_SAIDA_PRODUTO NS ON NS.Sequencial_Produto = P.Sequencial_Produto",
             " WHERE NS.SEQUENCIAL_NOTA_SAIDA = :SEQ_NOTA"},
            {{"SEQ_NOTA", j.Q_Imprime_Nota.fieldValue("SEQUENCIAL_NOTA_SAIDA")}});
        const int colunas[4] = {1, 18, 34, 50};
        // Four to a line and eight at most: the sixth, with n = 5, goes on the second line at
        // column 18.
        int n = 0;
        for (c->first(); !c->eof() && n < 8; c->next(), ++n)
            p.Imp(linha + n / 4, colunas[n % 4], texto(*c, "Codigo_Classificacao") + "-" + texto(*c, "Classificacao_Fiscal"));
    }

    void imprimeNota()
    {
        auto& q = j.Q_Imprime_Nota;
        p.Abrir();
        nota = q.fieldByName("NOTA_SAIDA").asFloat();
        j.numero_nota_inicial = nota;
        cabecalho(false);
        data::Value tipoFrete = areaItens();
        linha = 37;
        auto& o = j.Q_Observacao;
        o.close();
        o.sql = j.Q_Observacao_MetodoC.sql;
        o.paramByName("sequencial_nota_saida").setValue(q.fieldValue("SEQUENCIAL_NOTA_SAIDA"));
        o.open();
        // The observations are printed only when the ICMS base differs from the product total.
        if (q.fieldByName("total_produtos").asFloat() != q.fieldByName("BASE_ICMS").asFloat())
            for (o.first(); !o.eof(); o.next()) Imprime_Observacao(o.fieldByName("OBSERVACAO").asString());
        if (folhas > 1) p.Imp(39, 12, "EMISSAO AUTORIZADA PELA PORTARIA CAT No. 32/96 ARTIGO 32");
        // Takes the freight kind read from the item rows, which is why it comes after areaItens.
        abreFrete(j, q.fieldValue("SEQUENCIAL_NOTA_SAIDA"), tipoFrete);
        totais();
        exportacaoOuResumo();
        if (folhas > 1) p.Imp(linha, 2, "Folha " + fmt("00", folhas) + " / " + fmt("00", folhas));
        classificacoes();
        rodape();
        // The job ends before the marking: an invoice that did not reach the printer stays
        // unmarked; one printed from its preview is marked.
        p.Fechar();
        if (p.lastJobPrinted()) marcaPropria(j, Serie::ControlaNumeracao);
    }
};

} // namespace

void Impressao_Nota_Saida_Yarvo(void* F_Nota_Faturada)
{
    NotaFaturada& j = janelaDe(F_Nota_Faturada);
    U_KALDO::ConfigValue("calculo_faturamento");
    // A cancelled dialog returns before the form is opened and leaves the invoice query open and
    // unmoved.
    if (!j.PrintDialog1.Execute()) return;
    auto& p = j.RDprint;
    abreFormulario(j, 66, 160, print::Seis);
    auto& q = j.Q_Imprime_Nota;
    Yarvo layout{j, p};
    // Starts from the row the query stands on, without going back to the first. Each pass opens
    // and closes a job of its own.
    for (; !q.eof(); q.next()) layout.imprimeNota();
    q.close();
}

} // namespace printing
