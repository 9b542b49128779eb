// Continuous Velmora forms (Velmora_Continuo, Velmora_Fannor, Velmora_Wistral): 88 lines
// by 165 columns, one job per invoice, items carried to further pages.
#include <string>

#include "framework/routines/Consulta.h"
#include "framework/routines/SqlTexto.h"
#include "framework/routines/Texto.h"
#include "platform/rtl/Extenso.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/FormularioContinuo.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"

namespace printing {
namespace continuo {

using namespace frame;
using print::Fonte;

namespace {

// Prints outgoing invoices on continuous forms, where an item area that fills up goes on to
// another page. Items, observations, the freight line and the later lines of a long text each
// claim their place through entrada, which counts it and breaks the page when the limit is passed.
// The break carries the running total over and prints the header again. Totals, carrier and
// additional data follow at the form's own positions, on the last page only. Before opening the
// form, imprime may hand the invoice to the form of company 4 or 5.
const char* const MOEDA = "###,###,##0.00";

// Working state of one print run, filled by position in imprime's aggregate initialisation: the
// four references and ufEmpresa must stay first and in this order. The object serves every invoice
// of the run, so imprimeNota sets nota, and areaItens resets the cursor, the page counter and the
// total.
struct Composicao {
    NotaFaturada& j;
    const Formulario& f;
    print::MatrixPrinter& p;
    Numerador& numerador;
    // Stays empty on forms that do not read the state, and linhaFrete then never takes its MS
    // branch.
    std::string ufEmpresa;
    // Kept as a member because each page break prints the header, and with it the number, again.
    double nota = 0;
    int linha = 0;
    int pagina = 0;     // entries on the current page
    double total = 0;   // running total of the printed products and descriptions

    void imp(Pos pos, const std::string& t)
    {
        if (pos.l) p.Imp(pos.l, pos.c, t);
    }

    // Runs for the first page and again after each break, so nota must be set beforehand. It also
    // puts the cursor back above the item area and clears the page counter.
    void Imprime_Cabecalho()
    {
        auto& q = j.Q_Imprime_Nota;
        bool estrangeiro = texto(q, "TIPO_PESSOA") == "E";
        imp(f.xx, "XX");
        p.ImpF(f.numero.l, f.numero.c, fmt("000000", nota), {Fonte::expandido});
        p.ImpF(f.natureza.l, f.natureza.c, texto(q, "DESCRICAO_NATUREZA_OPERACAO", 40), {f.fonteNatureza});
        velmora::caixaCliente(p, q, f);
        imp(f.ie, estrangeiro ? "ISENTO" : texto(q, "INSCRICAO_ESTADUAL_CLIENTE"));
        imp(f.hora, texto(q, "HORA_SAIDA"));
        p.ImpF(f.numeroPe.l, f.numeroPe.c, fmt("000000", nota), {Fonte::expandido});
        linha = f.cursorCabecalho;
        pagina = 0;
    }

    // Called only at a page break, so these marks appear on the pages that are carried over and
    // not on the last one.
    void Imprime_Asteriscos()
    {
        for (const Asterisco& a : f.asteriscos) p.Imp(a.l, a.c, a.marca);
    }

    void Verifica_Quebra_Pagina()
    {
        // entrada has already counted the new entry, so a page takes limitePagina entries and the
        // next one breaks it.
        if (pagina <= f.limitePagina) return;
        // The carry line takes the place meant for the new entry. The total does not include that
        // entry yet, because areaItens adds its value after entrada returns.
        p.Imp(linha, 10, "A TRANSPORTAR....           " + fmt("##,###,##0.00", total));
        Imprime_Asteriscos();
        // Everything for the old page must be written before this call; the header that follows
        // belongs to the new page.
        p.Novapagina();
        Imprime_Cabecalho();
        ++linha;
        p.Imp(linha, 10, "DE TRANSPORTE....           " + fmt("##,###,##0.00", total));
        // Counts the carry line and the entry about to be printed. With a limit of 30, entry 31
        // breaks the page, goes on the second line of the next one, and 28 more fit after it.
        pagina = 2;
        ++linha;
    }

    // The next line of the item area, on this page or, when it is full, on the next.
    void entrada()
    {
        ++linha;
        ++pagina;
        Verifica_Quebra_Pagina();
    }

    void Imprime_Texto_Linhas(const std::string& texto)
    {
        std::string t = U_KALDO::SubstituiTexto(Rotinas::RemoveCaracteresEspeciais(texto), "\n", "");
        std::size_t inicio = 0, cr;
        bool primeira = true;
        while (true) {
            cr = t.find('\r', inicio);
            // The caller has claimed the line for the first piece, and each further piece claims
            // its own, so a long text can break the page in the middle. "A\rB" prints A on the
            // current line and B after one entrada.
            if (!primeira) entrada();
            p.Imp(linha, f.colunaTexto, t.substr(inicio, cr == std::string::npos ? std::string::npos : cr - inicio));
            primeira = false;
            // No return left means this was the last piece. An empty text still passes once,
            // prints an empty piece and ends here.
            if (cr == std::string::npos) break;
            inicio = cr + 1;
        }
    }

    void extensoEDuplicatas()
    {
        auto& q = j.Q_Imprime_Nota;
        // Zero means that the form does not print the total in words, and j.extenso is then left
        // as it was.
        if (f.cursorExtenso) {
            j.extenso = rtl::upperAccents(rtl::extenso(q.fieldByName("valor_total").asFloat()));
            std::string resto = j.extenso;
            linha = f.cursorExtenso;
            // Advances before printing, so cursorExtenso is the line above the first. 170
            // characters take three lines of 80, 80 and 10; the trim keeps trailing blanks from
            // taking a line of their own.
            while (!rtl::trim(resto).empty()) {
                ++linha;
                p.Imp(linha, f.colunaExtenso, Rotinas::RemoveCaracteresEspeciais(rtl::copy(resto, 1, 80)));
                resto = rtl::deleteChars(resto, 1, 80);
            }
        }
        auto& d = j.Q_Fatura;
        d.close();
        d.paramByName("sequencial_nota_saida").setValue(q.fieldValue("SEQUENCIAL_NOTA_SAIDA"));
        d.open();
        std::size_t n = 0;
        // Extra titles are dropped once the form's slots are used up. Slot lines are absolute
        // here, so the length of the words above does not move them.
        for (d.first(); !d.eof() && n < f.duplicatas.size(); d.next(), ++n) {
            const Duplicata& s = f.duplicatas[n];
            p.Imp(s.linha, s.numero, texto(d, "numero_titulo"));
            p.Imp(s.linha, s.vencimento, data(d, "data_vencimento"));
            p.Imp(s.linha, s.valor, direita(MOEDA, d.fieldByName("valor").asFloat(), 10));
        }
    }

    // Prints the item rows and returns the freight type of the last one, or a default value when
    // there are none. The query stays open afterwards, because pauta walks it again.
    data::Value areaItens(bool isento)
    {
        auto& i = j.Q_Item_Nota;
        i.close();
        // The query text comes from Q_Item_Nota_Frig, so the dataset is closed before the change
        // and its parameter is set after it.
        i.sql = j.Q_Item_Nota_Frig.sql;
        i.paramByName("sequencial_nota_saida").setValue(j.Q_Imprime_Nota.fieldValue("SEQUENCIAL_NOTA_SAIDA"));
        i.open();
        // Set again although the header did so, because the words of the total may have moved the
        // cursor since.
        linha = f.cursorCabecalho;
        pagina = 0;
        total = 0;
        data::Value tipoFrete;
        const ColunasProduto& c = f.produto;
        for (i.first(); !i.eof(); i.next()) {
            // Must come before anything of the row is printed: it may change page, and it sets the
            // line used below.
            entrada();
            tipoFrete = i.fieldValue("tipo_frete");
            bool produto = !i.fieldByName("CODIGO_PRODUTO").isNull();
            bool corpo = !i.fieldByName("OBSERVACAO_CORPO").isNull();
            double valor = i.fieldByName("TOTAL_ITEM").asFloat();
            if (!produto && !corpo) {
                p.Imp(linha, f.colunaDescricao, texto(i, "DESCRICAO", 50));
                if (valor > 0) p.Imp(linha, f.colunaValor, direita(MOEDA, valor, 10));
                // Added even when the value was not printed. The body text branch below does not
                // touch the total, so its discount stays out of the carried amount.
                total += valor;
            } else if (!produto) {
                Imprime_Texto_Linhas(i.fieldByName("OBSERVACAO_CORPO").asString());
                if (i.fieldByName("DESCONTO_SUFRAMA").asFloat() != 0)
                    p.Imp(linha, f.colunaValor, direita(MOEDA, i.fieldByName("DESCONTO_SUFRAMA").asFloat(), 10));
            } else {
                double quantidade = i.fieldByName("QUANTIDADE").asFloat();
                p.Imp(linha, c.codigo, direita("#######", i.fieldByName("CODIGO_PRODUTO").asFloat(), 7));
                p.Imp(linha, c.descricao, texto(i, "DESCRICAO", 40));
                if (quantidade != 0) p.Imp(linha, c.quantidade, direita("00#.###", quantidade, f.larguraQuantidade));
                p.Imp(linha, c.classificacao, texto(i, "CODIGO_CLASSIFICACAO", 5));
                p.Imp(linha, c.cst, texto(i, "CODIGO_SITUACAO_TRIBUTARIA"));
                p.Imp(linha, c.unidade, texto(i, "CODIGO_UNIDADE_MEDIDA", 3));
                // Rows without an invoicing unit show the net weight; the others repeat the
                // quantity in the weight column.
                if (i.fieldByName("CODIGO_UNIDADE_MEDIDA_FATURAM").isNull())
                    p.Imp(linha, c.peso, direita("#####.00", i.fieldByName("PESO_LIQUIDO").asFloat(), f.larguraPeso));
                else
                    p.Imp(linha, c.peso, direita("00#.###", quantidade, f.larguraQuantidade));
                p.Imp(linha, c.unitario, direita(MOEDA, i.fieldByName("VALOR_UNITARIO").asFloat(), 10));
                p.Imp(linha, c.total, direita(MOEDA, valor, 10));
                if (!isento) p.Imp(linha, c.aliquota, fmt("#0.0", i.fieldByName("ALIQUOTA_ICMS").asFloat()));
                total += valor;
            }
        }
        return tipoFrete;
    }

    void observacoes()
    {
        abreObservacao(j, j.Q_Imprime_Nota.fieldValue("SEQUENCIAL_NOTA_SAIDA"));
        // This blank line moves the cursor only; it is not counted in pagina.
        if (f.linhaAntesObservacao) ++linha;
        auto& o = j.Q_Observacao;
        for (o.first(); !o.eof(); o.next()) {
            std::string resto = U_KALDO::TextoEmLinhaUnica(o.fieldByName("OBSERVACAO").asString());
            // No limit on the number of lines: 300 characters take three, of 143, 143 and 14, each
            // one able to break the page. A blank observation takes none.
            while (!rtl::trim(resto).empty()) {
                entrada();
                p.Imp(linha, f.colunaObservacao, rtl::copy(resto, 1, 143));
                resto = rtl::deleteChars(resto, 1, 143);
            }
        }
    }

    // Writes the freight as the last entry of the item area. imprimeNota calls abreFrete first,
    // because the rate is read from Q_Frete here.
    void linhaFrete()
    {
        auto& q = j.Q_Imprime_Nota;
        double frete = q.fieldByName("FRETE").asFloat();
        if (f.frete == Frete::Nenhum || frete <= 0) return;
        entrada();
        // For a company in MS, a form set to CifOuMS shows base, tax and rate: freight 500 at 12
        // gives 12 x 500 / 100 = 60. An empty Q_Frete counts as rate 0. The other cases print the
        // CIF sentence.
        if (f.frete == Frete::CifOuMS && ufEmpresa == "MS") {
            double aliquota = j.Q_Frete.isEmpty() ? 0 : j.Q_Frete.fieldByName("ALIQUOTA_ICMS").asFloat();
            p.Imp(linha, 11, "Base Cálculo FRETE:");
            p.Imp(linha, 30, direita("#,###,##0.00", frete, 9));
            p.Imp(linha, 42, "Valor ICMS Frete:");
            p.Imp(linha, 58, direita("##,##0.00", aliquota * frete / 100, 9));
            p.Imp(linha, 67, " Aliq:");
            p.Imp(linha, 74, fmt("##0.00", aliquota));
        } else {
            p.Imp(linha, 11,
                  "VENDA SOB. CLAUSULA CIF. FRETE INCLUSO NO VALOR DA MERCADORIA......FRETE R$ " +
                      fmt("#,###,##0.00", frete));
        }
    }

    // Runs once, after the last entry, so the boxes are filled on the page where the items,
    // observations and freight ended.
    void ultimaPagina()
    {
        auto& q = j.Q_Imprime_Nota;
        caixaTotais(p, j, f.totais1, std::to_array(f.colunasTotais1), f.totais2, std::to_array(f.colunasTotais2), true);
        imp(f.transportadora, texto(q, "razao_social_transportadora"));
        imp(f.tipoFrete, texto(q, "tipo_frete"));
        p.ImpF(f.placa.l, f.placa.c, texto(q, "PLACA_VEICULO"), {Fonte::comp12});
        imp(f.cgcTransp, texto(q, "cgc_transportadora"));
        imp(f.enderecoTransp, texto(q, "endereco_transportadora"));
        imp(f.cidadeTransp, texto(q, "cidade_transportadora"));
        imp(f.ufTransp, texto(q, "uf_transportadora"));
        imp(f.ieTransp, texto(q, "inscricao_estadual_transp"));
        // A quantity of zero leaves the box blank.
        if (q.fieldByName("quantidade_volumes").asFloat() != 0) imp(f.volumes, texto(q, "quantidade_volumes"));
        imp(f.especie, texto(q, "especie_volumes"));
        imp(f.marca, texto(q, "marca"));
        imp(f.pesoBruto, direita("###.00", q.fieldByName("peso_bruto").asFloat(), 10));
        imp(f.pesoLiquido, direita("###.00", q.fieldByName("peso_liquido").asFloat(), 10));
        imp(f.pedido, "Pedido No. - " + texto(q, "Numero_Pedido"));
    }

    void origem()
    {
        auto& n = j.Q_Nota_Fiscal;
        // The order matters: an inactive or empty query is ruled out before its field is read.
        if (!n.active() || n.isEmpty() || n.fieldByName("SIF").isNull()) return;
        std::int64_t empresa = n.fieldByName("CODIGO_EMPRESA").asInteger();
        // Companies 2 and 6 have fixed names, company 9 only on forms that set firmaZormel; the
        // others use the name held in the query.
        std::string firma = empresa == 2                    ? "FRIGORIFICO Tolmira S/A"
                            : empresa == 6                  ? "IND. COM. ALIM. Brevasco LTDA"
                            : empresa == 9 && f.firmaZormel ? "Zormel IND. COM. ALIM. LTDA."
                                                            : n.fieldByName("RAZAO_SOCIAL_EMPRESA").asString();
        imp(f.origem, "MERCADORIA PRODUZIDA POR " + firma + " SIF " + n.fieldByName("SIF").asString());
    }

    void resumo()
    {
        auto& r = j.Q_Resumo;
        r.close();
        r.paramByName("Sequencial_nota_saida").setValue(j.Q_Imprime_Nota.fieldValue("SEQUENCIAL_NOTA_SAIDA"));
        r.open();
        const int* c = f.colunasResumo;
        // Starts at the form's own line and uses a local cursor, so linha is not disturbed.
        int l = f.linhaResumo;
        for (r.first(); !r.eof(); r.next(), ++l) {
            p.Imp(l, c[0], NotaFaturada::RetRec(texto(r, "CODIGO_NATUREZA_OPERACAO"), 7));
            p.Imp(l, c[1], direita("#,###,##0.00", r.fieldByName("BASE_CALCULO").asFloat(), 12));
            p.Imp(l, c[2], Rotinas::PadRightSpaces(texto(r, "OBSERVACAO"), 22));
            p.Imp(l, c[3], direita("#,###,##0.00", r.fieldByName("IMPOSTO_DEBITADO").asFloat(), 12));
            p.Imp(l, c[4], fmt("##0.00", r.fieldByName("Aliquota").asFloat()));
        }
    }

    // Products above their pauta price: three columns of four from line 74.
    void pauta()
    {
        // Read once for the whole list; every item is then looked up in this table.
        data::Value tabela = U_KALDO::detail::valor({"/*PRG# 7780*/ SELECT C.tabela_pauta FROM kaldo.config_kaldo C"});
        auto& i = j.Q_Item_Nota;
        auto& v = j.Q_VerificaPauta;
        const int cabecalho = 73, ultima = 77;
        int entradas = 0, colProduto = 3, colValor = 11;
        bool titulo = false;
        linha = cabecalho;
        for (i.first(); !i.eof(); i.next()) {
            v.close();
            v.paramByName("Sequencial_Produto").setValue(i.fieldValue("SEQUENCIAL_PRODUTO"));
            v.paramByName("Sequencial_Tabela_Preco").setValue(tabela);
            v.open();
            // Keeps the products whose table price is above the invoiced unit price; equal prices
            // and products missing from the table are passed over.
            if (v.isEmpty() || v.fieldByName("PRECO").asFloat() <= i.fieldByName("VALOR_UNITARIO").asFloat()) continue;
            ++entradas;
            // After the twelfth entry linha is back on 73 and the columns have moved to 75 and 83,
            // so the entry count is what stops a fourth column.
            if (linha >= ultima || entradas > 12) continue;
            if (linha == cabecalho) {
                if (!titulo) {
                    p.Imp(72, 3, "Pauta Fiscal:");
                    titulo = true;
                }
                p.Imp(cabecalho, colProduto, "Produto   Valor Pauta");
            }
            ++linha;
            p.Imp(linha, colProduto, NotaFaturada::RetRec(texto(i, "CODIGO_PRODUTO"), 7));
            p.Imp(linha, colValor, direita("#,###,##0.00", v.fieldByName("PRECO").asFloat(), 12));
            if (linha + 1 > ultima) {
                linha = cabecalho;
                colProduto += 24;
                colValor += 24;
            }
        }
    }

    void classificacoes()
    {
        auto c = U_KALDO::detail::abre(
            {"/*PRG# 7780*/ SELECT DISTINCT CF.Codigo_Classificacao, CF.CODIGO_NCM Classificacao_Fiscal",
             "  FROM Kaldo_Fis.Classificacao_Fiscal CF",
             "  JOIN KALDO_VEN.PRODUTO P ON P.Id_Classificacao_Fiscal = CF.Id_Classificacao_Fiscal",
             "  JOIN KALDO_VEN.ITEM_SAIDA_PRODUTO NS ON NS.Sequencial_Produto = P.Sequencial_Produto",
             " WHERE NS.SEQUENCIAL_NOTA_SAIDA = :SEQ_NOTA"},
            {{"SEQ_NOTA", j.Q_Imprime_Nota.fieldValue("SEQUENCIAL_NOTA_SAIDA")}});
        // Sets the cursor itself, since pauta may have left it anywhere in its own block.
        linha = f.linhaClassificacao;
        int coluna = 88;
        for (c->first(); !c->eof(); c->next()) {
            std::string t = texto(*c, "Codigo_Classificacao") + "-" + texto(*c, "Classificacao_Fiscal");
            // Forms without columns get one entry per line from column 3.
            if (!f.classificacaoEmColunas) {
                p.Imp(linha++, 3, t);
                continue;
            }
            // Columns run 88, 104, 120 and 136; the next would be 152, so the fifth entry starts a
            // new line at 88.
            if (coluna > 136) {
                ++linha;
                coluna = 88;
            }
            p.Imp(linha, coluna, t);
            coluna += 16;
        }
    }

    void dadosAdicionais(bool isento)
    {
        auto& q = j.Q_Imprime_Nota;
        origem();
        if (isento && !q.fieldByName("SUFRAMA").isNull()) imp(f.suframa, "CADASTRO SUFRAMA Nº " + texto(q, "SUFRAMA"));
        if (!isento && !texto(q, "UF_CLIENTE").empty()) {
            // The summary is printed when there is no parameter row or its base percentage is
            // zero. Like pauta, it needs an invoice that is not exempt and a customer with a
            // state.
            if (j.Q_Parametros.isEmpty() || j.Q_Parametros.fieldByName("PERCENTUAL_BASE").asFloat() == 0) resumo();
            if (f.pauta) pauta();
        }
        classificacoes();
        auto m = U_KALDO::detail::abre(
            {"/*PRG# 7780*/ SELECT R.SEQUENCIAL_ROMANEIO, R.CODIGO_MOTORISTA, F.NOME NOME_MOTORISTA",
             "  FROM KALDO_VEN.ROMANEIO R JOIN KALDO_RH.FUNCIONARIO F ON R.CODIGO_MOTORISTA = F.CODIGO_FUNCIONARIO",
             " WHERE R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO"},
            {{"SEQUENCIAL_ROMANEIO", q.fieldValue("SEQUENCIAL_ROMANEIO")}});
        // Both cuts include the label: 80 leaves 69 characters for the driver's name, and the 60
        // below leaves 51 for the customer's.
        if (!m->isEmpty()) imp(f.motorista, rtl::copy("Motorista: " + texto(*m, "NOME_MOTORISTA"), 1, 80));
        imp(f.cliente, rtl::copy("Cliente: " + texto(q, "NOME_CLIENTE"), 1, 60));
        imp(f.valorTotal, "Valor Total: " + fmt(MOEDA, q.fieldByName("valor_total").asFloat()));
        imp(f.numeroRodape, fmt("000000", nota));
    }

    // Composes one invoice and closes its job. The number is fixed before the header, the titles
    // are updated before they are printed, and the items are read before the additional data.
    void imprimeNota()
    {
        auto& q = j.Q_Imprime_Nota;
        // The same flag governs the numbering, the titles and the final mark. jaImpressa is asked
        // only when iniciaNota returns true.
        bool grava = iniciaNota(p) && !jaImpressa(q);
        nota = numeroNota(j, numerador, grava);
        Imprime_Cabecalho();
        bool isento = isentoSuframa(q);
        // Titles take the number only when the invoice will be marked with it.
        if (grava) atualizaTitulos(j, numerador, nota);
        extensoEDuplicatas();
        data::Value tipoFrete = areaItens(isento);
        observacoes();
        abreFrete(j, q.fieldValue("SEQUENCIAL_NOTA_SAIDA"), tipoFrete);
        linhaFrete();
        ultimaPagina();
        dadosAdicionais(isento);
        // Marked with its number and titles in one transaction, committed as the job goes out.
        if (grava) marcaNotaC(j, numerador, nota);
        p.Fechar();
    }
};

// Company 4 and 5 print on their own forms; the state of the company decides the freight line.
bool passaAdiante(void* F_Nota_Faturada, std::string& ufEmpresa)
{
    NotaFaturada& j = janelaDe(F_Nota_Faturada);
    auto q = U_KALDO::detail::abre(
        {"/*PRG# 6197*/ SELECT ns.codigo_empresa, e.uf FROM kaldo_mat.nota_saida ns",
         "  JOIN kaldo_fis.empresa e ON e.codigo_empresa = ns.codigo_empresa",
         " WHERE ns.sequencial_nota_saida = :nota_saida"},
        {{"nota_saida", j.Q_Nota_Fiscal.fieldValue("SEQUENCIAL_NOTA_SAIDA")}});
    // No row means that this form prints the invoice, with ufEmpresa left as the caller had it.
    if (q->isEmpty()) return false;
    // Read before the company is tested, because the caller needs it when the invoice stays on
    // this form.
    ufEmpresa = texto(*q, "uf");
    switch (q->fieldByName("codigo_empresa").asInteger()) {
    case 4: Impressao_Nota_Saida_Velmora_Kestov(F_Nota_Faturada); return true;
    case 5: Impressao_Nota_Saida_Velmora_Ombrel(F_Nota_Faturada); return true;
    default: return false;
    }
}

} // namespace

// Common entry of the continuous forms. leUf chooses the test that also reads the company's state;
// the other one looks only at the company.
void imprime(void* F_Nota_Faturada, const Formulario& f, bool leUf)
{
    std::string uf;
    if (leUf) {
        // Redirection comes before abreFormulario, so an invoice sent to another form does not
        // open this one. The abort has to end the call, or the invoice would be printed twice.
        if (passaAdiante(F_Nota_Faturada, uf)) abortaSilencioso();
    } else if (velmora::passaAdiante(F_Nota_Faturada)) {
        abortaSilencioso();
    }
    NotaFaturada& j = janelaDe(F_Nota_Faturada);
    auto& p = j.RDprint;
    abreFormulario(j, 88, 165, print::Oito);
    auto& q = j.Q_Imprime_Nota;
    Numerador numerador(p);
    Composicao c{j, f, p, numerador, uf};
    // Goes on from the row where the query stands after abreFormulario; c and its numerator are
    // shared by all the invoices.
    for (; !q.eof(); q.next()) c.imprimeNota();
    q.close();
}

} // namespace continuo

void Impressao_Nota_Saida_Velmora_Continuo(void* F_Nota_Faturada)
{
    // The only entry that asks for the state, so the only one that can reach the MS branch of
    // linhaFrete.
    continuo::imprime(F_Nota_Faturada, continuo::Continuo, true);
}

void Impressao_Nota_Saida_Velmora_Fannor(void* F_Nota_Faturada)
{
    continuo::imprime(F_Nota_Faturada, continuo::Fannor, false);
}

void Impressao_Nota_Saida_Velmora_Wistral(void* F_Nota_Faturada)
{
    continuo::imprime(F_Nota_Faturada, continuo::Wistral, false);
}

} // namespace printing
