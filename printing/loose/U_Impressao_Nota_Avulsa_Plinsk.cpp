// Plinsk loose invoices: 100 x 165 form at 8 lines per inch shown in the preview after
// the window's print dialog; products and services in two areas, continuation forms.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "framework/routines/Sessao.h"
#include "framework/routines/SqlTexto.h"
#include "framework/routines/Texto.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"
#include "printing/loose/NotaAvulsa.h"

namespace printing {

namespace {

using namespace avulsa;
using frame::fmt;

// Prints loose invoices whose products and services fill two separate areas of the same form,
// opening continuation forms when either area runs out of room. The entry function opens the
// header, asks for confirmation, and builds a fresh state object per invoice holding the two item
// cursors, row counters and running totals. An estimate pass runs first, then heading and
// instalments, then the item loop, and last the lower part with observations, taxes and carrier.
// The item loop prints a product and calls the page control, which prints services and decides
// whether to break the form. Database marking is put off until the job has closed and reports that
// it was printed.
const char* const MOEDA = "###,###,##0.00";

// Derives the product query from the shared item query by text replacement: it adds a constant
// type column, takes the item's own unit and restricts the rows to type P. The searched pieces,
// including the line break after :SEQ_NOTA, must match the shared text exactly, so a change of
// spacing there affects this query too.
std::string sqlProdutos()
{
    std::string s = U_KALDO::SubstituiTexto(sqlItens(), "SELECT I.CODIGO_PRODUTO, I.DESCRICAO,",
                                            "SELECT I.CODIGO_PRODUTO, 'I' TIPO, I.DESCRICAO,");
    s = U_KALDO::SubstituiTexto(s, "NVL(P.CODIGO_UNIDADE_PESO, I.CODIGO_UNIDADE_MEDIDA) CODIGO_UNIDADE_MEDIDA",
                                "I.CODIGO_UNIDADE_MEDIDA");
    return U_KALDO::SubstituiTexto(s, " WHERE I.SEQUENCIAL_NOTA_SAIDA = :SEQ_NOTA\n",
                                   " WHERE I.SEQUENCIAL_NOTA_SAIDA = :SEQ_NOTA AND I.TIPO = 'P'\n");
}

// Returns the services under the column names used for products, with constants for the two
// classification columns. Quantity and unit price become zero when the unit is '0', while the
// total keeps its value. An operation code equal to its own TRUNC is formatted without a decimal,
// others with one.
const char* const SQL_SERVICOS =
    "SELECT TO_CHAR(NS.SEQUENCIAL_ITEM_NOTA_SERVICO) SEQUENCIAL_ITEM_NOTA_SERVICO, 'I' TIPO, NS.CODIGO_PRODUTO,\n"
    "       NS.DESCRICAO, DECODE(NS.CODIGO_UNIDADE_MEDIDA,'0',0,NS.QUANTIDADE) QUANTIDADE,\n"
    "       DECODE(NS.CODIGO_NATUREZA_OPERACAO, TRUNC(NS.CODIGO_NATUREZA_OPERACAO),\n"
    "              TO_CHAR(NS.CODIGO_NATUREZA_OPERACAO, '9999'), TO_CHAR(NS.CODIGO_NATUREZA_OPERACAO, '9999.9'))\n"
    "         CODIGO_NATUREZA_OPERACAO,\n"
    "       NS.PESO, CASE WHEN NS.CODIGO_UNIDADE_MEDIDA <> '0' THEN NS.VALOR_UNITARIO ELSE 0 END VALOR_UNITARIO,\n"
    "       NS.VALOR_TOTAL, NS.INSS, NS.IRRF, NS.IPI, NS.IPI_VALOR, NS.ICMS, NS.CODIGO_SITUACAO_TRIBUTARIA,\n"
    "       NS.CODIGO_UNIDADE_MEDIDA, 0 Codigo_Classificacao, '' Classificacao_Fiscal\n"
    "  FROM KALDO_MAT.ITEM_NOTA_SERVICO NS\n"
    " WHERE NS.SEQUENCIAL_NOTA_SAIDA = :SEQ_NOTA AND NS.TIPO = 'S' ORDER BY NS.SEQUENCIAL_ITEM_NOTA_SERVICO";

// Division rounded up: 91 characters in lines of 45 give (91 + 44) / 45 = 3, 90 give 2, and an
// empty text gives 0. largura must not be zero.
int pedacos(int tamanho, int largura) { return (tamanho + largura - 1) / largura; }

// State of one invoice across its forms. The two item cursors are part of that state: their
// position says what is still to be printed, so moving them elsewhere would skip or repeat items.
struct Plinsk {
    print::MatrixPrinter& p;
    const data::Query& q;
    data::Query& produtos;
    data::Query& servicos;
    double numero = 0;

    // The rows are the next places to print in each area, while the page counters measure how full
    // each area of the current form is.
    int linha = 0, linhaServico = 0, paginaProdutos = 0, paginaServicos = 0;
    // conta fills the first two before printing starts, and the item loop counts them down. The
    // third counts observation lines for the limit in parteInferior.
    int estimativa = 0, servicosRestantes = 0, linhasObservacao = 0;
    // These run over the whole invoice and are not reset at a page break, which is what makes the
    // carried-forward amounts cumulative.
    double totalProdutos = 0, totalServicos = 0, retido = 0;
    // The part of the current service's description not yet printed. While it is not empty, the
    // service cursor stays on that service.
    std::string resto{};
    bool continua = false;
    bool produtoRetido = false;

    bool temProduto() const { return !produtos.eof(); }
    bool temServico() const { return !servicos.eof(); }

    // Needs numero to be set beforehand. A continuation form repeats the client box and adds the
    // server's time, which the first form does not show.
    void cabecalho(bool continuacao)
    {
        p.Imp(7, 102, "XX");
        p.ImpF(5, 100, numeroNota(numero), {print::expandido});
        imprimeCaixaCliente(p, q, {{12, 12}, {12, 58},
                                    {15, 12}, {15, 110}, {15, 144},
                                    {17, 12}, {17, 86}, {17, 120}, {17, 144},
                                    {19, 12}, {19, 80}, {19, 97}, {19, 104}}, false);
        if (continuacao) p.Imp(19, 114, rtl::formatDateTime("hh:nn:ss", U_KALDO::ServerDateTime()));
    }

    // Called once per invoice, for the first form only. Continuation forms leave rows 26 to 29
    // free of instalments, which is why their products can start at row 26.
    void vencimentos()
    {
        auto v = abreVencimentos(q.fieldValue("SEQUENCIAL_NOTA_SAIDA"), sqlVencimentos());
        const int colunas[4] = {59, 85, 113, 139};
        int k = 0;
        for (v->first(); !v->eof() && k < 4; v->next(), ++k) {
            p.Imp(26, colunas[k], Rotinas::PadLeftSpaces(frame::texto(*v, "numero_titulo"), 20));
            p.Imp(28, colunas[k], Rotinas::PadLeftSpaces(frame::data(*v, "data_vencimento"), 20));
            p.Imp(29, colunas[k], Rotinas::PadLeftSpaces(fmt(MOEDA, v->fieldByName("VALOR").asFloat()), 20));
        }
    }

    // Estimates the lines needed before anything is printed. A product counts 1, plus its pieces
    // when the description exceeds 45 characters: 100 characters add 3, giving 4. A service adds
    // to the estimate only when its description is that long, and is counted separately in
    // servicosRestantes.
    void conta()
    {
        for (produtos.first(); !produtos.eof(); produtos.next()) {
            ++estimativa;
            int n = rtl::length(produtos.fieldByName("DESCRICAO").asString());
            if (n > 45) estimativa += std::min(pedacos(n, 45), 4);
        }
        for (servicos.first(); !servicos.eof(); servicos.next()) {
            ++servicosRestantes;
            int n = rtl::length(servicos.fieldByName("DESCRICAO").asString());
            if (n > 45) estimativa += pedacos(n, 45);
        }
        // The counting loops leave both cursors at the end. Without this rewind temProduto and
        // temServico would be false and the item loop would print nothing.
        produtos.first();
        servicos.first();
    }

    void produto()
    {
        const auto& i = produtos;
        // Added before the description is printed, so if the form breaks halfway through the
        // description the carried amount already includes this product.
        totalProdutos += i.fieldByName("VALOR_TOTAL").asFloat();
        if (!i.fieldByName("CODIGO_PRODUTO").isNull())
            p.Imp(linha, 7, alinhado("#####", i.fieldByName("CODIGO_PRODUTO").asFloat(), 7));
        p.Imp(linha, 64, alinhado("00#.###", i.fieldByName("QUANTIDADE").asFloat(), 7));
        p.Imp(linha, 73, frame::texto(i, "CODIGO_CLASSIFICACAO", 4));
        p.Imp(linha, 78, frame::texto(i, "CODIGO_SITUACAO_TRIBUTARIA"));
        p.Imp(linha, 84, frame::texto(i, "CODIGO_UNIDADE_MEDIDA", 3));
        p.Imp(linha, 91, alinhado("#####.00", i.fieldByName("PESO").asFloat(), 6));
        p.Imp(linha, 104, alinhado(MOEDA, i.fieldByName("VALOR_UNITARIO").asFloat(), 9));
        p.Imp(linha, 125, alinhado(MOEDA, i.fieldByName("VALOR_TOTAL").asFloat(), 10));
        p.Imp(linha, 139, fmt("#0", i.fieldByName("ICMS").asFloat()));
        p.Imp(linha, 144, fmt("#0.0", i.fieldByName("IPI").asFloat()));
        ++paginaProdutos;
        std::string d = descricaoItem(i);
        p.Imp(linha, 16, pedaco(d, 1, 45));
        // Up to three more lines follow the first, so at most 180 characters are printed. With 100
        // characters k = 1 and k = 2 pass (100 > 45, 100 > 90) and k = 3 fails, giving three
        // lines.
        for (int k = 1; k < 4 && rtl::length(d) > 45 * k; ++k) {
            ++linha;
            ++paginaProdutos;
            // Must run before the piece is printed: it may close the form and reset linha, and the
            // piece then goes on the new form. The cursor has not moved yet, so temProduto still
            // holds during the call.
            ControlaPagina();
            p.Imp(linha, 16, pedaco(d, 45 * k + 1, 45));
        }
        produtos.next();
        ++linha;
        --estimativa;
    }

    // Prints one service, or the next part of one, and sets fim to end the services pass on this
    // form.
    void passoServico(bool& fim)
    {
        const auto& s = servicos;
        // While products remain, the last service is held back, so the services area still has
        // something to print on the form where the products end.
        if (temProduto() && servicosRestantes == 1) {
            fim = true;
            return;
        }
        ++paginaServicos;
        // An empty resto means a new service starts, so amounts are printed and totalled here
        // once. A continued description skips this block and prints text only.
        if (resto.empty()) {
            totalServicos += s.fieldByName("VALOR_TOTAL").asFloat();
            p.Imp(linhaServico, 8, alinhado("00#.###", s.fieldByName("QUANTIDADE").asFloat(), 7));
            p.Imp(linhaServico, 108, alinhado(MOEDA, s.fieldByName("VALOR_UNITARIO").asFloat(), 9));
            p.Imp(linhaServico, 125, alinhado(MOEDA, s.fieldByName("VALOR_TOTAL").asFloat(), 10));
            resto = descricaoItem(s);
        }
        p.Imp(linhaServico, 20, pedaco(resto, 1, 80));
        resto = rtl::copy(resto, 81, rtl::length(resto));
        if (!resto.empty()) {
            // The fifth line is the last for this area. The text still in resto waits for the next
            // form, where the pass resumes the same service.
            if (paginaServicos == 5) {
                ++linhaServico;
                continua = true;
                fim = true;
                return;
            }
            ++linhaServico;
            ++paginaServicos;
            p.Imp(linhaServico, 20, Rotinas::RemoveAcentos(pedaco(resto, 1, 80)));
            resto = rtl::copy(resto, 81, rtl::length(resto));
        }
        double irrf = s.fieldByName("IRRF").asFloat();
        if (irrf > 0) {
            ++linhaServico;
            // retido accumulates over the invoice: 1% on 1,000.00 and then 1% on 500.00 print
            // 10.00 and 15.00.
            retido += irrf / 100 * s.fieldByName("VALOR_TOTAL").asFloat();
            p.ImpF(linhaServico, 8,
                   "Imposto de Renda Retido na Fonte " + fmt("#0", irrf) + "% : " + fmt(MOEDA, retido),
                   {print::comp12});
        }
        // The cursor moves on only when the description is finished. With 200 characters two lines
        // take 160, and the other 40 stay for the next step on the same service.
        if (resto.empty()) servicos.next();
        ++linhaServico;
        --servicosRestantes;
    }

    // A continued form voids its own ISS, totals, carrier and volume fields.
    void asteriscos()
    {
        auto estrelas = [](int n) { return Rotinas::ReplicateChar(U'*', n); };
        // The service boxes are starred only for invoices that have services, matching
        // parteInferior, which fills them under the same condition. The positions here must stay
        // in step with the ones printed there.
        if (!servicos.isEmpty())
            for (int l : {56, 59, 62}) p.Imp(l, 144, estrelas(10));
        for (int l : {66, 68})
            for (int c : {23, 52, 83, 111, 141}) p.Imp(l, c, estrelas(10));
        for (int c : {12, 98, 130}) p.Imp(71, c, estrelas(10));
        p.Imp(71, 93, "*");
        for (int c : {12, 87, 133}) p.Imp(73, c, estrelas(10));
        p.Imp(73, 114, "**");
        for (int c : {15, 30, 116, 141}) p.Imp(75, c, estrelas(10));
    }

    // Called after each round of the item loop and before each extra description line. Services
    // are printed only once products have run out, ten product lines are used, or a product is
    // held back; otherwise the form simply goes on filling.
    void ControlaPagina()
    {
        if (!temProduto() || paginaProdutos >= 10 || produtoRetido) {
            paginaServicos = 0;
            bool fim = false;
            while (!fim && temServico() && paginaServicos < 5) passoServico(fim);
            // The form continues if a product, a service or a piece of description is left. This
            // replaces whatever passoServico put in continua.
            continua = !(!temProduto() && !temServico() && resto.empty());
        }
        if (!continua) return;
        // The carried totals and the asterisks belong to the form being closed, so they must be
        // printed before Novapagina.
        if (totalProdutos > 0) p.Imp(linha, 28, "A TRANSPORTAR....    " + fmt("##,###,##0.00", totalProdutos));
        if (totalServicos > 0)
            p.Imp(linhaServico, 28, "A TRANSPORTAR....    " + fmt("##,###,##0.00", totalServicos));
        asteriscos();
        p.Novapagina();
        cabecalho(true);
        linha = 26;
        linhaServico = 52;
        continua = false;
        if (totalProdutos > 0) {
            p.Imp(26, 8, "DE TRANSPORTE ..... " + fmt(MOEDA, totalProdutos));
            ++linha;
        }
        if (totalServicos > 0) {
            p.Imp(52, 2, "DE TRANSPORTE ..... " + fmt(MOEDA, totalServicos));
            ++linhaServico;
        }
        // The brought-forward line takes one of the ten product lines of the new form, so the
        // count starts at 1 when it was printed.
        paginaProdutos = totalProdutos > 0 ? 1 : 0;
    }

    void itens()
    {
        linha = 30;
        linhaServico = 52;
        paginaProdutos = paginaServicos = 0;
        continua = false;
        resto.clear();
        while (temProduto() || temServico()) {
            // A product held back for the services left goes on after a services pass.
            produtoRetido = false;
            // The last product waits when the estimate is down to 1 and more than 12 services
            // remain. With 13 left it is held, the page control prints services and opens a new
            // form, and the choice is made again.
            if (temProduto() && (estimativa > 1 || (estimativa == 1 && servicosRestantes <= 12))) produto();
            else produtoRetido = temProduto();
            ControlaPagina();
        }
        ++linha;
    }

    void parteInferior(data::Query& observacoesIcms, ui::Component* owner)
    {
        // Splits a text into at most n lines of 133 characters and advances the shared row for
        // those printed. The body text gets 2 lines, so 266 characters, and an ICMS observation 3,
        // so 399.
        auto imprimePedacos = [&](const std::string& t, int n) {
            for (int k = 0; k < n; ++k) {
                std::string s = pedaco(t, 133 * k + 1, 133);
                if (s.empty()) continue;
                p.Imp(linha, 16, s);
                ++linha;
                ++linhasObservacao;
            }
        };
        imprimePedacos(U_KALDO::TextoEmLinhaUnica(frame::texto(q, "OBSERVACOES_CORPO")), 2);
        for (observacoesIcms.first(); !observacoesIcms.eof(); observacoesIcms.next())
            imprimePedacos(U_KALDO::TextoEmLinhaUnica(frame::texto(observacoesIcms, "OBSERVACAO")), 3);
        if (linhasObservacao > 20) frame::itensDemais();

        const data::Value seq = q.fieldValue("SEQUENCIAL_NOTA_SAIDA");
        // Asks whether the query has rows, not whether any are left: the item loop has already run
        // the cursor to its end, so temServico would be false here.
        if (!servicos.isEmpty()) {
            auto totais = abreLivre("SELECT SUM(I.valor_total) valor_total_servico, MAX(I.iss) aliquota_iss "
                                    "FROM KALDO_MAT.ITEM_NOTA_SERVICO I WHERE I.sequencial_nota_saida = :Sequencial "
                                    "AND tipo = 'S'",
                                    seq);
            auto iss = abreLivre("Select SUM(NVL(IMPOSTO_DEBITADO,0)) Valor_ISS FROM KALDO_FIS.TRIBUTACAO_SAIDA "
                                 "WHERE SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA AND CODIGO_TIPO_IMPOSTO = 11",
                                 seq);
            p.Imp(56, 144, alinhado("#0.0", totais->fieldByName("ALIQUOTA_ISS").asFloat(), 10));
            p.Imp(59, 144, alinhado(MOEDA, iss->fieldByName("VALOR_ISS").asFloat(), 10));
            p.Imp(62, 144, alinhado(MOEDA, totais->fieldByName("VALOR_TOTAL_SERVICO").asFloat(), 10));
        }
        auto valor = [&](const char* campo) { return fmt(MOEDA, q.fieldByName(campo).asFloat()); };
        p.Imp(66, 23, valor("BASE_ICMS"));
        p.Imp(66, 52, valor("IMPOSTO_ICMS"));
        p.Imp(66, 83, "0,00");
        p.Imp(66, 111, "0,00");
        p.Imp(66, 141, valor("TOTAL_PRODUTOS"));
        p.Imp(68, 23, caixaFrete(q));
        p.Imp(68, 52, "0,00");
        p.Imp(68, 83, valor("DESPESAS_ACESSORIAS"));
        p.Imp(68, 111, valor("VALOR_TOTAL_IPI"));
        p.Imp(68, 141, valor("VALOR_TOTAL"));
        imprimeTransportadora(p, q, {{71, 12}, {71, 93}, {71, 98}, {71, 130},
                                      {73, 12}, {73, 87}, {73, 114}, {73, 133},
                                      {75, 15}, {75, 30}, false});
        p.Imp(75, 116, fmt("###.000", q.fieldByName("PESO_BRUTO").asFloat()));
        p.Imp(75, 141, fmt("###.000", q.fieldByName("PESO_LIQUIDO").asFloat()));
        if (!q.fieldByName("OBSERVACOES_ADICIONAIS").isNull()) {
            std::string o = U_KALDO::TextoEmLinhaUnica(frame::texto(q, "OBSERVACOES_ADICIONAIS"));
            int l = 78;
            // Six pieces of 70 characters go on rows 78 to 83; text beyond 420 characters is not
            // printed.
            for (int k = 0; k < 6; ++k) {
                std::string s = pedaco(o, 70 * k + 1, 70);
                if (!s.empty()) p.Imp(l++, 12, s);
            }
        }
        data::Query* trib = abreDetalhe(owner, "Q_Tributacao", sqlTributacao(), seq);
        if (!trib->isEmpty()) {
            p.Imp(80, 92, "Nat. Op. Base Calc. ICMS             Valor do ICMS  Aliquota");
            imprimeTributacao(p, *trib, 78, {93, 97, 111, 129, 146});
        }
        data::Query* ncm = abreDetalhe(owner, "Q_Ncm", sqlNcm(), seq);
        imprimeNcm(p, *ncm, 85, {91, 107, 123, 139});
    }
};

} // namespace

void Impressao_Nota_Avulsa_Plinsk(ui::Component* owner, print::MatrixPrinter* printer)
{
    auto& p = *printer;
    data::Query* q = abreCabecalho(owner, sqlCabecalhoEmpresaOpcional());
    // Declining the dialog returns before the printer is prepared or opened.
    if (!confirma(owner)) return;
    preparaPagina(p, {100, 165, print::Oito, print::S20cpp, std::nullopt});
    p.OpcoesPreview.Preview = true;
    p.Abrir();
    // The job goes to the preview: its invoices are marked only when printed from there.
    std::vector<Impressa> marcar;
    while (!q->eof()) {
        const data::Value seq = q->fieldValue("SEQUENCIAL_NOTA_SAIDA");
        data::Query* produtos = abreDetalhe(owner, "Q_Produtos", sqlProdutos(), seq);
        data::Query* servicos = abreDetalhe(owner, "Q_Servicos", SQL_SERVICOS, seq);
        // A new object per invoice starts totals, counters and pending text from zero, so nothing
        // carries over from the previous invoice.
        Plinsk r{p, *q, *produtos, *servicos};
        r.numero = q->fieldByName("NOTA_SAIDA").asFloat();
        // Has to run before itens, whose choice to print or hold back the last product depends on
        // these estimates.
        r.conta();
        r.cabecalho(false);
        r.vencimentos();
        r.itens();
        data::Query* obs = abreDetalhe(owner, "Q_Observacao", sqlObservacoesIcms(), seq);
        r.parteInferior(*obs, owner);
        // An invoice already marked as printed is left out of the list, so a reprint does not mark
        // it again. The values are collected now because the header query is closed before
        // marking.
        if (!frame::jaImpressa(*q))
            marcar.push_back({seq, data::Value(std::int64_t(std::llround(r.numero))), q->fieldValue("CODIGO_EMPRESA")});
        q->next();
        // A new form is opened only when another invoice follows, so the job does not end with a
        // blank one.
        if (!q->eof()) p.Novapagina();
    }
    q->close();
    p.Fechar();
    // lastJobPrinted is asked after Fechar. If it is false, no invoice of the run is marked.
    if (p.lastJobPrinted()) marcaImpressas(owner, marcar, sqlMarcacao());
}

BRENVO_ENTRADA_NOTA_AVULSA(ex_impressao_nota_avulsa_plinsk, Impressao_Nota_Avulsa_Plinsk)

} // namespace printing
