// Velmora forms: Velmora (86 lines), Velmora_Kestov and Velmora_Ombrel (96 lines);
// one job per invoice, an item area of 20 lines.
#include <string>

#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/SqlTexto.h"
#include "framework/routines/Texto.h"
#include "platform/rtl/Extenso.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/FormularioVelmora.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"

namespace printing {
namespace velmora {

using namespace frame;
using print::Fonte;

namespace {

// Prints outgoing invoices on single-sheet forms whose positions come mostly from a Formulario, so
// one Composicao serves three layouts. imprime opens the form and runs nota for each remaining row
// of Q_Imprime_Nota. nota writes header, titles, items, observations, totals, additional data and
// foot in that order, and its steps share the line cursor, the entry counter and the window's
// datasets. areaItens leaves the item query open, and pauta and rodape walk it again, so both must
// come later. The plain Velmora entry first lets passaAdiante hand the invoice to the form of
// company 4 or 5.
constexpr int LIMITE_ITENS = 20;
const char* const MOEDA = "###,###,##0.00";

// Working state of one print run. The references are filled by position in imprime's aggregate
// initialisation, so their order here matters. The object is reused for every invoice of the run;
// linha and itens are reset by extensoEDuplicatas and areaItens, not by nota.
struct Composicao {
    NotaFaturada& j;
    const Formulario& f;
    print::MatrixPrinter& p;
    Numerador& numerador;
    // Inside the item loop this is the line being written; once areaItens has returned it is the
    // next free line.
    int linha = 0;
    // Lines used in the item area, including the extra lines of multi-line texts and the freight
    // line, but not the blank line before the freight.
    int itens = 0;

    void imp(Pos pos, const std::string& t)
    {
        if (pos.l) p.Imp(pos.l, pos.c, t);
    }

    // One observation on one line, in slices (at most three).
    void Imprime_Observacao(const std::string& observacao)
    {
        std::string t = U_KALDO::TextoEmLinhaUnica(observacao);
        // Slices start at 1, 1 + size and 1 + 2 x size: a size of 100 gives 1, 101 and 201, and
        // text from 301 on is not printed. An empty slice uses no line, so an empty observation
        // leaves the cursor where it was.
        for (int i = 0; i < 3; ++i) {
            std::string parte = rtl::copy(t, 1 + i * f.fatiaObservacao, f.fatiaObservacao);
            if (parte.empty()) continue;
            p.Imp(linha, f.colunaTexto, parte);
            ++linha;
            ++itens;
        }
    }

    // A text cut at its carriage returns; the part after the last one stays on its line.
    void Imprime_Texto_Linhas(const std::string& texto)
    {
        // Line feeds are dropped first, so a CR LF pair counts as one break.
        std::string t = U_KALDO::SubstituiTexto(Rotinas::RemoveCaracteresEspeciais(texto), "\n", "");
        std::size_t inicio = 0, cr;
        // The caller has already counted the first line, so only the breaks add to itens:
        // "A\rB\rC" adds two, making three with the caller's one, and leaves the cursor on the
        // line of C.
        while ((cr = t.find('\r', inicio)) != std::string::npos) {
            p.Imp(linha, f.colunaTexto, t.substr(inicio, cr - inicio));
            ++linha;
            ++itens;
            inicio = cr + 1;
        }
        p.Imp(linha, f.colunaTexto, t.substr(inicio));
    }

    void cabecalho(double nota)
    {
        auto& q = j.Q_Imprime_Nota;
        bool estrangeiro = texto(q, "TIPO_PESSOA") == "E";
        imp(f.xx, "XX");
        p.ImpF(f.numero.l, f.numero.c, fmt("000000", nota), {Fonte::expandido});
        std::string natureza = texto(q, "DESCRICAO_NATUREZA_OPERACAO", 40);
        // Only the plain branch goes through imp, so a form that sets naturezaComp17 must also
        // give natureza a line.
        if (f.naturezaComp17)
            p.ImpF(f.natureza.l, f.natureza.c, natureza, {Fonte::comp17});
        else
            imp(f.natureza, natureza);
        caixaCliente(p, q, f);
        imp(f.hora, texto(q, "HORA_SAIDA"));
        imp(f.ie, estrangeiro ? "ISENTO" : texto(q, "INSCRICAO_ESTADUAL_CLIENTE"));
    }

    // Writes the total in words, when the form has room for it, and then the titles. nota calls it
    // after atualizaTitulos, so Q_Fatura is opened once the titles have been updated.
    void extensoEDuplicatas()
    {
        auto& q = j.Q_Imprime_Nota;
        if (f.linhaExtenso) {
            j.extenso = rtl::upperAccents(rtl::extenso(q.fieldByName("valor_total").asFloat()));
            linha = f.linhaExtenso;
            p.Imp(linha, f.colunaExtenso, Rotinas::RemoveCaracteresEspeciais(rtl::copy(j.extenso, 1, 80)));
            // Up to 240 characters in three lines of 80. Special characters are removed after the
            // cut, so the slices are measured on the raw text and a printed line may come out
            // shorter.
            for (int inicio : {81, 161}) {
                std::string parte = rtl::copy(j.extenso, inicio, 80);
                if (parte.empty()) continue;
                ++linha;
                p.Imp(linha, f.colunaExtenso, Rotinas::RemoveCaracteresEspeciais(parte));
            }
        } else {
            linha = f.linhaDuplicatas;
        }
        auto& d = j.Q_Fatura;
        d.close();
        d.paramByName("sequencial_nota_saida").setValue(q.fieldValue("SEQUENCIAL_NOTA_SAIDA"));
        d.open();
        std::size_t n = 0;
        // The form's title slots set the limit; titles beyond the last slot are not printed.
        for (d.first(); !d.eof() && n < f.duplicatas.size(); d.next(), ++n) {
            const Duplicata& s = f.duplicatas[n];
            // Slot lines are offsets from the cursor, so the titles move down with the words above
            // them. With linhaExtenso 30 and 120 characters of words the cursor ends on 31, and a
            // slot with offset 2 prints on 33.
            int l = linha + s.linha;
            p.Imp(l, s.numero, texto(d, "numero_titulo"));
            p.Imp(l, s.vencimento, data(d, "data_vencimento"));
            p.Imp(l, s.valor, direita(MOEDA, d.fieldByName("valor").asFloat(), 10));
        }
    }

    // Returns the freight type of the item query's last row.
    data::Value areaItens(bool isento)
    {
        auto& i = j.Q_Item_Nota;
        i.close();
        // The query takes its text from Q_Item_Nota_Frig, so it is closed before the change and
        // its parameter is set afterwards.
        i.sql = j.Q_Item_Nota_Frig.sql;
        i.paramByName("sequencial_nota_saida").setValue(j.Q_Imprime_Nota.fieldValue("SEQUENCIAL_NOTA_SAIDA"));
        i.open();
        // The loop advances before it prints, so inicioItens is the line above the first item.
        linha = f.inicioItens;
        itens = 0;
        data::Value tipoFrete;
        const ColunasProduto& c = f.produto;
        for (i.first(); !i.eof(); i.next()) {
            ++linha;
            ++itens;
            // Overwritten on each row, so the last one wins; with no rows the default value is
            // returned to nota, which passes it to abreFrete.
            tipoFrete = i.fieldValue("tipo_frete");
            bool produto = !i.fieldByName("CODIGO_PRODUTO").isNull();
            bool corpo = !i.fieldByName("OBSERVACAO_CORPO").isNull();
            // The two null tests separate three kinds of row: a plain description, a body text
            // that may span several lines, and a product.
            if (!produto && !corpo) {
                p.Imp(linha, f.colunaTexto, texto(i, "DESCRICAO", 50));
                if (i.fieldByName("TOTAL_ITEM").asFloat() > 0)
                    p.Imp(linha, f.colunaValor, direita(MOEDA, i.fieldByName("TOTAL_ITEM").asFloat(), 10));
            } else if (!produto) {
                Imprime_Texto_Linhas(i.fieldByName("OBSERVACAO_CORPO").asString());
                // Printed after the text, so the discount stands beside its last line.
                if (i.fieldByName("DESCONTO_SUFRAMA").asFloat() != 0)
                    p.Imp(linha, f.colunaValor, direita(MOEDA, i.fieldByName("DESCONTO_SUFRAMA").asFloat(), 10));
            } else {
                double quantidade = i.fieldByName("QUANTIDADE").asFloat();
                p.Imp(linha, c.codigo, direita("#######", i.fieldByName("CODIGO_PRODUTO").asFloat(), 7));
                p.Imp(linha, c.descricao, texto(i, "DESCRICAO", 40));
                if (quantidade != 0) p.Imp(linha, c.quantidade, direita("00#.###", quantidade, 7));
                // Column 0 means that the form has no classification column.
                if (c.classificacao) p.Imp(linha, c.classificacao, texto(i, "CODIGO_CLASSIFICACAO", 5));
                p.Imp(linha, c.cst, texto(i, "CODIGO_SITUACAO_TRIBUTARIA"));
                p.Imp(linha, c.unidade, texto(i, "CODIGO_UNIDADE_MEDIDA", 3));
                // The weight column shows the net weight, unless the row has an invoicing unit;
                // then it repeats the quantity.
                if (i.fieldByName("CODIGO_UNIDADE_MEDIDA_FATURAM").isNull())
                    p.Imp(linha, c.peso, direita("#####.00", i.fieldByName("PESO_LIQUIDO").asFloat(), 7));
                else
                    p.Imp(linha, c.peso, direita("00#.###", quantidade, 7));
                p.Imp(linha, c.unitario, direita(MOEDA, i.fieldByName("VALOR_UNITARIO").asFloat(), 10));
                p.Imp(linha, c.total, direita(MOEDA, i.fieldByName("TOTAL_ITEM").asFloat(), 10));
                if (!isento) p.Imp(linha, c.aliquota, fmt("#0.0", i.fieldByName("ALIQUOTA_ICMS").asFloat()));
            }
        }
        // Steps past the last item, because the observations print first and advance afterwards.
        ++linha;
        return tipoFrete;
    }

    void observacoesEFrete()
    {
        auto& q = j.Q_Imprime_Nota;
        abreObservacao(j, q.fieldValue("SEQUENCIAL_NOTA_SAIDA"));
        for (j.Q_Observacao.first(); !j.Q_Observacao.eof(); j.Q_Observacao.next())
            Imprime_Observacao(j.Q_Observacao.fieldByName("OBSERVACAO").asString());
        // Keeps the freight line inside the area. The cursor stands at inicioItens + itens + 1, so
        // with 18 entries the blank line moves the freight to the 20th line, and with 19 it is
        // already there.
        if (itens < 19) ++linha;
        if (q.fieldByName("FRETE").asFloat() > 0) {
            ++itens;
            p.Imp(linha, f.colunaTexto,
                  "VENDA SOB. CLAUSULA CIF. FRETE INCLUSO NO VALOR DA MERCADORIA......FRETE R$ " +
                      fmt("#,###,##0.00", q.fieldByName("FRETE").asFloat()));
        }
        // Tested after the freight has been counted: 20 entries pass, 21 call itensDemais.
        if (itens > LIMITE_ITENS) itensDemais();
    }

    // Fills the totals, carrier and volume boxes at fixed positions, whatever line the item area
    // ended on. nota calls abreFrete before it.
    void totais()
    {
        auto& q = j.Q_Imprime_Nota;
        caixaTotais(p, j, f.totais1, f.totais2, std::to_array(f.colunasTotais), f.substituicao);
        imp(f.transportadora, texto(q, "razao_social_transportadora"));
        imp(f.tipoFrete, texto(q, "tipo_frete"));
        if (f.placaComp12)
            p.ImpF(f.placa.l, f.placa.c, texto(q, "PLACA_VEICULO"), {Fonte::comp12});
        else
            imp(f.placa, texto(q, "PLACA_VEICULO"));
        imp(f.cgcTransp, texto(q, "cgc_transportadora"));
        imp(f.enderecoTransp, texto(q, "endereco_transportadora"));
        imp(f.cidadeTransp, texto(q, "cidade_transportadora"));
        imp(f.ufTransp, texto(q, "uf_transportadora"));
        imp(f.ieTransp, texto(q, "inscricao_estadual_transp"));
        // A quantity of zero leaves the box blank instead of printing 0.
        if (q.fieldByName("quantidade_volumes").asFloat() != 0) imp(f.volumes, texto(q, "quantidade_volumes"));
        imp(f.especie, texto(q, "especie_volumes"));
        imp(f.marca, texto(q, "marca"));
        imp(f.pesoBruto, fmt("###.00", q.fieldByName("peso_bruto").asFloat()));
        imp(f.pesoLiquido, fmt("###.00", q.fieldByName("peso_liquido").asFloat()));
        imp(f.pedido, "Pedido No. - " + texto(q, "Numero_Pedido"));
    }

    void origem()
    {
        auto& n = j.Q_Nota_Fiscal;
        // Whether the query is open is tested first, then whether it has a row, and only then is
        // the field read. Without a SIF there is no origin line.
        if (!n.active() || n.isEmpty() || n.fieldByName("SIF").isNull()) return;
        std::int64_t empresa = n.fieldByName("CODIGO_EMPRESA").asInteger();
        // Companies 2 and 6 print a fixed name; the others print the name held in the query.
        std::string firma = empresa == 2   ? "FRIGORIFICO Tolmira S/A"
                            : empresa == 6 ? "IND. COM. ALIM. Brevasco LTDA"
                                           : n.fieldByName("RAZAO_SOCIAL_EMPRESA").asString();
        std::string t = "MERCADORIA PRODUZIDA POR " + firma + " SIF " + n.fieldByName("SIF").asString();
        // A slice size of 0 means the form takes the sentence on one line; otherwise it is cut
        // into at most three slices on consecutive lines.
        if (!f.fatiaOrigem) {
            imp(f.origem, t);
            return;
        }
        t = U_KALDO::TextoEmLinhaUnica(t);
        int l = f.origem.l;
        for (int i = 0; i < 3; ++i) {
            std::string parte = rtl::copy(t, 1 + i * f.fatiaOrigem, f.fatiaOrigem);
            if (parte.empty()) continue;
            p.Imp(l++, f.origem.c, parte);
        }
    }

    void resumo()
    {
        auto& r = j.Q_Resumo;
        r.close();
        r.paramByName("Sequencial_nota_saida").setValue(j.Q_Imprime_Nota.fieldValue("SEQUENCIAL_NOTA_SAIDA"));
        r.open();
        // Five columns, in the order code, base, note, tax and rate; each row of the query takes
        // one line from linhaResumo down.
        const int* c = f.colunasResumo;
        int l = f.linhaResumo;
        for (r.first(); !r.eof(); r.next(), ++l) {
            p.Imp(l, c[0], NotaFaturada::RetRec(texto(r, "CODIGO_NATUREZA_OPERACAO"), 7));
            p.Imp(l, c[1], direita("#,###,##0.00", r.fieldByName("BASE_CALCULO").asFloat(), 12));
            p.Imp(l, c[2], Rotinas::PadRightSpaces(texto(r, "OBSERVACAO"), f.larguraObsResumo));
            p.Imp(l, c[3], direita("#,###,##0.00", r.fieldByName("IMPOSTO_DEBITADO").asFloat(), 12));
            p.Imp(l, c[4], fmt("##0.00", r.fieldByName("Aliquota").asFloat()));
        }
    }

    // Products whose pauta price is above the invoiced price, four per column.
    void pauta()
    {
        // The price table is read once, before the loop, and then used for the lookup of each
        // item.
        data::Value tabela = U_KALDO::detail::valor({"/*PRG# " + std::string(f.prg) + "*/ SELECT C.tabela_pauta FROM kaldo.config_kaldo C"});
        auto& i = j.Q_Item_Nota;
        auto& v = j.Q_VerificaPauta;
        int entradas = 0;
        int colProduto = f.pautaProduto, colValor = f.pautaValor;
        bool titulo = false;
        linha = f.pautaCabecalho;
        for (i.first(); !i.eof(); i.next()) {
            v.close();
            v.paramByName("Sequencial_Produto").setValue(i.fieldValue("SEQUENCIAL_PRODUTO"));
            v.paramByName("Sequencial_Tabela_Preco").setValue(tabela);
            v.open();
            // An equal price is not listed, and an item without a price in the table is skipped
            // before PRECO is read.
            if (v.isEmpty() || v.fieldByName("PRECO").asFloat() <= i.fieldByName("VALOR_UNITARIO").asFloat()) continue;
            ++entradas;
            // The entry limit is needed besides the line limit, because linha goes back up at each
            // column change and would otherwise let a fourth column begin.
            if (linha >= f.pautaUltima || entradas > 12) continue;
            // The cursor on the heading line marks the start of a column. The title above is
            // printed once, and not at all when no product qualifies.
            if (linha == f.pautaCabecalho) {
                if (!titulo) {
                    p.Imp(f.pautaCabecalho - 1, f.pautaProduto, "Pauta Fiscal:");
                    titulo = true;
                }
                p.Imp(f.pautaCabecalho, colProduto, "Produto   Valor Pauta");
            }
            ++linha;
            p.Imp(linha, colProduto, NotaFaturada::RetRec(texto(i, "CODIGO_PRODUTO"), 7));
            p.Imp(linha, colValor, direita("#,###,##0.00", v.fieldByName("PRECO").asFloat(), 12));
            // The column is full once the cursor reaches pautaUltima; the cursor goes back to
            // pautaRetorno and both columns move right by pautaPasso.
            if (linha + 1 > f.pautaUltima) {
                linha = f.pautaRetorno;
                colProduto += f.pautaPasso;
                colValor += f.pautaPasso;
            }
        }
    }

    // Lists the distinct classifications of the invoice's products, so several items sharing one
    // give a single entry.
    void classificacoes()
    {
        auto c = U_KALDO::detail::abre(
            {"/*PRG# " + std::string(f.prg) + "*/ SELECT DISTINCT CF.Codigo_Classificacao, CF.CODIGO_NCM Classificacao_Fiscal",
             "  FROM Kaldo_Fis.Classificacao_Fiscal CF",
             "  JOIN KALDO_VEN.PRODUTO P ON P.Id_Classificacao_Fiscal = CF.Id_Classificacao_Fiscal",
             "  JOIN KALDO_VEN.ITEM_SAIDA_PRODUTO NS ON NS.Sequencial_Produto = P.Sequencial_Produto",
             " WHERE NS.SEQUENCIAL_NOTA_SAIDA = :SEQ_NOTA"},
            {{"SEQ_NOTA", j.Q_Imprime_Nota.fieldValue("SEQUENCIAL_NOTA_SAIDA")}});
        int n = 0;
        // Eight entries at most, four per line: entry n = 5 goes to the second line, column index
        // 1.
        for (c->first(); !c->eof() && n < 8; c->next(), ++n)
            p.Imp(f.linhaClassificacao + n / 4, f.colunasClassificacao[n % 4],
                  texto(*c, "Codigo_Classificacao") + "-" + texto(*c, "Classificacao_Fiscal"));
    }

    void motorista()
    {
        auto m = U_KALDO::detail::abre(
            {"/*PRG# " + std::string(f.prg) + "*/ SELECT R.SEQUENCIAL_ROMANEIO, R.CODIGO_MOTORISTA, F.NOME NOME_MOTORISTA",
             "  FROM KALDO_VEN.ROMANEIO R JOIN KALDO_RH.FUNCIONARIO F ON R.CODIGO_MOTORISTA = F.CODIGO_FUNCIONARIO",
             " WHERE R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO"},
            {{"SEQUENCIAL_ROMANEIO", j.Q_Imprime_Nota.fieldValue("SEQUENCIAL_ROMANEIO")}});
        // The cut counts the 11 characters of the label as well, so a limit of 80 leaves 69 for
        // the name. An invoice whose delivery list finds no driver prints nothing.
        if (!m->isEmpty()) imp(f.motorista, rtl::copy("Motorista: " + texto(*m, "NOME_MOTORISTA"), 1, f.corteMotorista));
    }

    // Must run after areaItens, because pauta walks the item query that areaItens opened.
    void dadosAdicionais(bool isento)
    {
        auto& q = j.Q_Imprime_Nota;
        origem();
        // An exempt invoice shows only its registration, if it has one. The summary and pauta
        // lists need a customer state, and the summary is also left out when PERCENTUAL_BASE is
        // not zero.
        if (isento) {
            if (!q.fieldByName("SUFRAMA").isNull()) imp(f.suframa, "CADASTRO SUFRAMA Nº " + texto(q, "SUFRAMA"));
        } else if (!texto(q, "UF_CLIENTE").empty()) {
            if (j.Q_Parametros.isEmpty() || j.Q_Parametros.fieldByName("PERCENTUAL_BASE").asFloat() == 0) resumo();
            pauta();
        }
        classificacoes();
        motorista();
    }

    void rodape(double nota)
    {
        auto& q = j.Q_Imprime_Nota;
        imp(f.rodapeEmissao, data(q, "DATA_EMISSAO"));
        imp(f.rodapeCliente, rtl::copy("Cliente: " + texto(q, "NOME_CLIENTE"), 1, f.corteCliente));
        imp(f.rodapeValor, "Valor Total: " + fmt(MOEDA, q.fieldByName("valor_total").asFloat()));
        // ImpF does not pass through imp, so the missing-field test is repeated here.
        if (f.rodapeNumero.l) p.ImpF(f.rodapeNumero.l, f.rodapeNumero.c, fmt("000000", nota), {Fonte::expandido});
        // The rest is the stub, printed at fixed positions and only on forms that have one.
        if (!f.canhoto) return;
        p.Imp(70, 11, texto(q, "NOME_CLIENTE", 52));
        p.Imp(70, 75, rtl::copy(texto(q, "SEQUENCIAL_ROMANEIO") + "/" + fmt("000000", nota), 1, 52));
        p.Imp(70, 114, data(q, "DATA_EMISSAO"));
        auto& i = j.Q_Item_Nota;
        linha = 71;
        for (i.first(); !i.eof(); i.next()) {
            ++linha;
            // The line has already been advanced, so a text row leaves a gap: product, text,
            // product print on 72, blank 73 and 74.
            if (i.fieldByName("CODIGO_PRODUTO").isNull()) continue;
            p.Imp(linha, 9, direita("#######", i.fieldByName("CODIGO_PRODUTO").asFloat(), 7));
            p.Imp(linha, 17, texto(i, "DESCRICAO", 70));
            p.Imp(linha, 101, direita("#####.00", i.fieldByName("PESO_LIQUIDO").asFloat(), 7));
            p.Imp(linha, 108, direita(MOEDA, i.fieldByName("VALOR_UNITARIO").asFloat(), 10));
            p.Imp(linha, 122, direita(MOEDA, i.fieldByName("TOTAL_ITEM").asFloat(), 10));
        }
    }

    // Composes and closes one invoice as its own job. The item query must be opened by areaItens
    // before dadosAdicionais and rodape use it, and the number must be known before the header.
    void nota()
    {
        auto& q = j.Q_Imprime_Nota;
        // One flag decides on the numbering, the titles and the final mark, so the three agree.
        // jaImpressa is asked only when iniciaNota returns true.
        bool grava = iniciaNota(p) && !jaImpressa(q);
        double numero = numeroNota(j, numerador, grava);
        cabecalho(numero);
        bool isento = isentoSuframa(q);
        // Titles take the number only when the invoice will be marked with it.
        if (grava) atualizaTitulos(j, numerador, numero);
        extensoEDuplicatas();
        data::Value tipoFrete = areaItens(isento);
        observacoesEFrete();
        abreFrete(j, q.fieldValue("SEQUENCIAL_NOTA_SAIDA"), tipoFrete);
        totais();
        dadosAdicionais(isento);
        rodape(numero);
        // Marked with its number and titles in one transaction, committed as the job goes out.
        if (grava) marcaNotaC(j, numerador, numero);
        p.Fechar();
    }
};

} // namespace

void imprime(NotaFaturada& j, const Formulario& f)
{
    U_KALDO::ConfigValue("calculo_faturamento");
    auto& p = j.RDprint;
    abreFormulario(j, f.linhas, f.colunas, print::Oito);
    auto& q = j.Q_Imprime_Nota;
    // One numerator serves all invoices of the run; Composicao keeps a reference to it, so it must
    // outlive c.
    Numerador numerador(p, f.prgNumero);
    Composicao c{j, f, p, numerador};
    // There is no first() here, so printing starts at the row where the query stands after
    // abreFormulario.
    for (; !q.eof(); q.next()) c.nota();
    q.close();
}

// Returns true when the invoice belongs to company 4 or 5 and has been printed on that company's
// form. It reads the invoice from Q_Nota_Fiscal and is also called by the continuous forms.
bool passaAdiante(void* F_Nota_Faturada)
{
    NotaFaturada& j = janelaDe(F_Nota_Faturada);
    data::Value empresa = U_KALDO::detail::valor(
        {"/*PRG# 6197*/ SELECT CODIGO_EMPRESA FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :nota_saida"},
        {{"nota_saida", j.Q_Nota_Fiscal.fieldValue("SEQUENCIAL_NOTA_SAIDA")}});
    if (empresa.isNull()) return false;
    switch (data::valueAsInteger(empresa)) {
    // The two entries called here go straight to imprime without coming back to this test, so
    // there is no loop.
    case 4: Impressao_Nota_Saida_Velmora_Kestov(F_Nota_Faturada); return true;
    case 5: Impressao_Nota_Saida_Velmora_Ombrel(F_Nota_Faturada); return true;
    default: return false;
    }
}

} // namespace velmora

void Impressao_Nota_Saida_Velmora(void* F_Nota_Faturada)
{
    // The abort has to end the call, since the next statement would print the same invoice again
    // on this form.
    if (velmora::passaAdiante(F_Nota_Faturada)) frame::abortaSilencioso();
    velmora::imprime(janelaDe(F_Nota_Faturada), velmora::Velmora);
}

void Impressao_Nota_Saida_Velmora_Kestov(void* F_Nota_Faturada)
{
    velmora::imprime(janelaDe(F_Nota_Faturada), velmora::Kestov);
}

void Impressao_Nota_Saida_Velmora_Ombrel(void* F_Nota_Faturada)
{
    velmora::imprime(janelaDe(F_Nota_Faturada), velmora::Ombrel);
}

} // namespace printing
