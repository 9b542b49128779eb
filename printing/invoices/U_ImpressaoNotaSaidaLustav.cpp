// Lustav and LustavNovo layouts: 68 x 80 form at 17 cpi and 8 lpi, one job for the run,
// 20 item rows per sheet with the total carried forward; the invoice is numbered and
// marked before its sheets are composed.
#include <cmath>
#include <string>
#include <vector>

#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/SqlTexto.h"
#include "platform/data/Database.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/PostoFiscalLustav.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"

namespace printing {

using namespace frame;

namespace {

// Money mask shared by the item rows, the tax boxes and the carried-forward line.
const char* const MOEDA = "###,###,##0.00";
constexpr int ITENS_FOLHA = 20;

// The window's print query (its columns after the replaced ones, which are found
// first by name) with the address of the invoice's rural property, when it
// has one, in place of the customer's; a customer of state "EX" prints none.
void abreImpressaoLustav(NotaFaturada& j, const std::vector<std::int64_t>& notas, bool novo)
{
    // Builds one replaced column. The first argument is the column of the window's query and the
    // alias cabecalho() reads, the second is its counterpart in PROPRIEDADE_RURAL. An invoice
    // without a customer row has a null CL.UF, so the 'EX' test fails and the property or the
    // window's value is used.
    auto campo = [](const char* coluna, const char* propriedade) {
        return std::string("       CASE WHEN CL.UF = 'EX' THEN NULL WHEN PR.ID_PROPRIEDADE_RURAL IS NOT NULL THEN PR.") +
               propriedade + " ELSE NOTA_SAIDA." + coluna + " END " + coluna + ",";
    };
    auto& q = j.Q_Imprime_Nota;
    q.close();
    q.sql.clear();
    q.sql.add("/*PRG# 4492*/ SELECT");
    q.sql.add(campo("ENDERECO_CLIENTE", "ENDERECO"));
    q.sql.add(campo("BAIRRO_CLIENTE", "BAIRRO"));
    q.sql.add(campo("CIDADE_CLIENTE", "CIDADE"));
    q.sql.add(campo("CEP_CLIENTE", "CEP"));
    q.sql.add(campo("UF_CLIENTE", "UF"));
    q.sql.add(campo("FONE_CLIENTE", "FONE"));
    q.sql.add(campo("CGC_CLIENTE", "CGC"));
    q.sql.add(campo("INSCRICAO_ESTADUAL_CLIENTE", "INSCRICAO_ESTADUAL"));
    // Both layouts return a CNPJ_PR column, so cabecalho() can read the field in either case; the
    // older layout gets it as null.
    q.sql.add(novo ? "       PR.CGC CNPJ_PR," : "       NULL CNPJ_PR,");
    q.sql.add("       CL.TIPO_PESSOA TIPO_PESSOA_CADASTRO,");
    // The wildcard brings back the window's own address columns under the same names, so the CASE
    // columns must stay ahead of it to be the ones found by name.
    q.sql.add("       NOTA_SAIDA.*");
    q.sql.add("  FROM (" + j.sql_impressao + ") NOTA_SAIDA");
    // The wrapped query is joined back to the table to reach the property id and the customer code
    // of each invoice.
    q.sql.add("  JOIN KALDO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA");
    // Left joins keep an invoice that has no rural property or no customer row; an inner join
    // would drop it from the run without a message.
    q.sql.add("  LEFT JOIN KALDO_COOP.PROPRIEDADE_RURAL PR ON PR.ID_PROPRIEDADE_RURAL = NS.ID_PROPRIEDADE_RURAL");
    q.sql.add("  LEFT JOIN KALDO_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = NS.CODIGO_CLIENTE");
    q.sql.add(" WHERE 1 = 1");
    q.sql.add(" AND NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA IN (" + listaDeNotas(notas) + ")");
    q.sql.add(" ORDER BY NOTA_SAIDA.NOTA_SAIDA");
    // Binding comes after the last line of SQL has been added and before open(), because it works
    // on the finished statement.
    ligaNotas(q, notas);
    q.open();
    q.first();
}

// Composes the sheets of one invoice at a time. imprimeNota() fixes the number, opens and counts
// the items, then prints header, items and closing footer; itens() itself breaks to a new sheet,
// with the continuation footer and a repeated header. The sheet counters, the carried total and
// the number are members because these methods share them, and one object serves the whole run, so
// whatever belongs to an invoice must be reset in imprimeNota().
struct Lustav {
    NotaFaturada& j;
    print::MatrixPrinter& p;
    Numerador& numerador;
    bool novo;
    // Number of the current invoice, set by numeraEMarca() and read by numeroTexto() for header,
    // title line and footer.
    double nota = 0;
    // Last form line used in the item area; itens() advances it before printing a row.
    int linha = 0;
    // Row slots used on the current sheet. Rows that are not products count as two.
    int itensFolha = 0;
    // Sheets estimated from the number of item rows, at 20 a sheet; it stays fixed while the
    // invoice prints and enables carrying only when above 1.
    int folhas = 0;
    // Sheet breaks still allowed. It starts at the full estimate and not one less, because the
    // carried line takes a slot on later sheets and may push rows onto an extra sheet.
    int folhasRestantes = 0;
    // Set at a sheet break and cleared once the carried line has been printed at the top of the
    // next sheet.
    bool transporta = false;
    // Stays true from the first carried line to the end of the invoice, and lowers the sheet limit
    // from 20 slots to 19.
    bool transporteOcupou = false;
    // Running sum of the product rows, carried from sheet to sheet. It is separate from the
    // invoice's total fields, which rodapeFinal() prints from the query.
    double total = 0;

    std::string numeroTexto() const
    {
        std::string s = rtl::intToStr(static_cast<std::int64_t>(nota));
        // The number box holds six digits, so a longer number keeps its last six: 1234567 has
        // length 7, the copy starts at position 2 and gives 234567.
        return rtl::length(s) > 6 ? rtl::copy(s, rtl::length(s) - 5, 6) : s;
    }

    // Number and marking in one transaction, before the sheets are composed.
    void numeraEMarca()
    {
        auto& q = j.Q_Imprime_Nota;
        // Under form control the number comes from the window, and the method returns before any
        // marking or confirmation.
        if (j.controla_formulario != 0) {
            nota = j.numero_nota_inicial;
            return;
        }
        // A reprint keeps the number stored with the invoice and takes no new one from the
        // sequence.
        if (jaImpressa(q)) {
            nota = q.fieldByName("nota_saida").asFloat();
            return;
        }
        // A preview shows the number the invoice would take and marks nothing.
        const bool marca = !p.OpcoesPreview.Preview;
        nota = numeroNota(j, numerador, marca, Numeracao::SequenciaSemMilhao);
        if (!marca) return;
        marcaNota(j, numerador, nota);
        // Confirmation follows the marking, so a failure in marcaNota() never reaches it and no
        // sheet of this invoice has been composed yet.
        numerador.confirma();
    }

    // Runs once for each sheet, so every continuation sheet repeats the number and the customer;
    // the title line goes only on the first.
    void cabecalho(bool primeira)
    {
        auto& q = j.Q_Imprime_Nota;
        p.Imp(3, 130, numeroTexto());
        p.Imp(3, 104, "X");
        p.Imp(8, 24, texto(q, "DESCRICAO_NATUREZA_OPERACAO", 25));
        p.Imp(8, 50, texto(q, "CODIGO_NATUREZA_OPERACAO"));
        p.Imp(11, 24, texto(q, "CODIGO_CLIENTE") + "- " + texto(q, "RAZAO_SOCIAL_CLIENTE"));
        std::string tipo = texto(q, "TIPO_PESSOA_CADASTRO");
        // CGC_CLIENTE already holds the property's number when there is a property. A customer
        // registered as a person may own a property with a company number, so the type is switched
        // to "J" for the document to be formatted as a company's.
        if (novo && tipo != "J" && !texto(q, "CNPJ_PR").empty()) tipo = "J";
        p.Imp(11, 101, documentoCliente(tipo, texto(q, "CGC_CLIENTE")));
        p.Imp(11, 126, data(q, "DATA_EMISSAO"));
        p.Imp(13, 24, texto(q, "ENDERECO_CLIENTE"));
        p.Imp(13, 81, texto(q, "BAIRRO_CLIENTE"));
        p.Imp(13, 109, texto(q, "CEP_CLIENTE"));
        const auto& saida = q.fieldByName("DATA_SAIDA");
        // Date and time are cut from one text: characters 1 to 10 fill the date box and the rest,
        // from position 11, the time box two lines below. This depends on a ten-character date. A
        // null departure leaves both boxes empty.
        std::string saidaTexto = saida.isNull() ? std::string() : rtl::dateTimeToStr(saida.asDateTime());
        p.Imp(13, 126, rtl::copy(saidaTexto, 1, 10));
        p.Imp(15, 24, texto(q, "CIDADE_CLIENTE"));
        p.Imp(15, 75, texto(q, "FONE_CLIENTE"));
        p.Imp(15, 92, texto(q, "UF_CLIENTE"));
        p.Imp(15, 102, texto(q, "INSCRICAO_ESTADUAL_CLIENTE"));
        p.Imp(15, 126, rtl::copy(saidaTexto, 11, 20));
        if (primeira) primeiroTitulo();
    }

    // Prints one title of the invoice's order, the one that falls due first, and nothing when the
    // order has no titles.
    void primeiroTitulo()
    {
        auto& q = j.Q_Imprime_Nota;
        // The setting changes only which due date is printed. The query still sorts by the current
        // due date, so the same title is chosen either way.
        bool original = rtl::trim(data::valueAsString(U_KALDO::ConfigValue("impressao_vencimento_fat"))) == "O";
        auto t = U_KALDO::detail::abre(
            {"SELECT T.NUMERO_TITULO, T.VALOR,",
             original ? "       T.DATA_VENCIMENTO_ORIGINAL VENCIMENTO" : "       T.DATA_VENCIMENTO VENCIMENTO",
             "  FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER R",
             "  JOIN KALDO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER",
             " WHERE R.SEQUENCIAL_PEDIDO = :sequencial_pedido",
             " ORDER BY T.DATA_VENCIMENTO"},
            {{"sequencial_pedido", q.fieldValue("SEQUENCIAL_PEDIDO")}});
        if (t->isEmpty()) return;
        std::string numero = texto(*t, "NUMERO_TITULO");
        int traco = rtl::pos("-", numero);
        // The instalment is what follows the first hyphen of the title number: for "123-2" the
        // hyphen is at position 4 and the copy from 5 gives "2". Without a hyphen it is empty. The
        // printed title joins this suffix to the invoice number and leaves out the title's own
        // prefix.
        std::string parcela = traco ? rtl::copy(numero, traco + 1, rtl::length(numero)) : std::string();
        p.Imp(16, 45, "Titulo : " + numeroTexto() + "-" + parcela + "  VENC : " + data(*t, "VENCIMENTO") +
                          " Valor : " + rtl::floatToStr(t->fieldByName("VALOR").asFloat()));
    }

    void pedidoCliente(int linhaRef)
    {
        std::string pedido = texto(j.Q_Imprime_Nota, "PEDIDO_cliente");
        // "S/N" and "-" are placeholders for an order without a customer reference, so they print
        // nothing.
        if (pedido != "S/N" && pedido != "-") p.Imp(linhaRef, 55, "Ref. Pedido Nº " + pedido);
    }

    // Footer fields that do not depend on totals, printed on continuation sheets and on the last
    // one alike.
    void comuns()
    {
        auto& q = j.Q_Imprime_Nota;
        p.Imp(50, 64, "DIVERSAS");
        p.Imp(50, 83, texto(q, "Numero_Pedido"));
        pedidoCliente(51);
        p.Imp(53, 78, linhaPostoFiscalLustav());
        p.Imp(59, 78, texto(q, "Representante_Fantasia"));
        p.Imp(64, 124, numeroTexto());
    }

    // Footer of a sheet that is followed by another: asterisks fill the total, carrier and volume
    // boxes, so that amounts appear only on the last sheet.
    void rodapeContinua()
    {
        for (int c : {24, 52, 72, 94, 115}) p.Imp(41, c, "******");
        for (int c : {24, 52, 94, 115}) p.Imp(43, c, "******");
        p.Imp(46, 24, "****************");
        p.Imp(46, 95, "*******");
        p.Imp(46, 114, "********");
        p.Imp(48, 24, "****************");
        p.Imp(48, 81, "*******");
        p.Imp(48, 114, "*********");
        p.Imp(50, 30, "***");
        p.Imp(50, 46, "*****");
        p.Imp(50, 102, "*******");
        p.Imp(50, 119, "*******");
        comuns();
    }

    void rodapeFinal()
    {
        auto& q = j.Q_Imprime_Nota;
        auto valor = [&](const char* campo, int largura) {
            return direita(MOEDA, q.fieldByName(campo).asFloat(), largura);
        };
        if (!q.fieldByName("OBSERVACOES").isNull()) p.Imp(39, 45, texto(q, "OBSERVACOES"));
        p.Imp(41, 24, valor("base_icms", 15));
        p.Imp(41, 41, valor("imposto_icms", 15));
        p.Imp(41, 72, valor("base_icms_substituicao", 15));
        p.Imp(41, 94, valor("imposto_icms_substituicao", 15));
        p.Imp(41, 105, valor("total_produtos", 21));
        p.Imp(43, 24, valor("frete", 15));
        p.Imp(43, 52, "0,00");
        p.Imp(43, 94, "0,00");
        p.Imp(43, 105, valor("valor_total", 21));
        // A carrier of type "PR" prints the own-cargo text in place of the freight type code; the
        // remaining carrier fields print in both cases.
        bool propria = texto(q, "tipo_transporte") == "PR";
        if (propria) p.Imp(44, 65, "CARGA PROPRIA");
        p.Imp(46, 24, texto(q, "razao_social_transportadora"));
        if (!propria) p.Imp(46, 91, texto(q, "tipo_frete"));
        p.Imp(46, 95, texto(q, "placa_veiculo"));
        p.Imp(46, 109, texto(q, "uf_transportadora"));
        p.Imp(46, 114, texto(q, "cgc_transportadora"));
        p.Imp(48, 24, texto(q, "endereco_transportadora"));
        p.Imp(48, 81, texto(q, "cidade_transportadora"));
        p.Imp(48, 114, texto(q, "inscricao_estadual_transp"));
        p.Imp(50, 30, texto(q, "quantidade_volumes"));
        p.Imp(50, 46, texto(q, "especie_volumes"));
        p.Imp(50, 102, direita("#,##0.000", q.fieldByName("Peso_Bruto").asFloat(), 9));
        p.Imp(50, 119, direita("#,##0.000", q.fieldByName("Peso_Liquido").asFloat(), 9));
        const auto& icmsFrete = q.fieldByName("valor_icms_frete");
        // Null and zero both mean there is no freight ICMS to declare, and the two-line note is
        // left out.
        if (!icmsFrete.isNull() && icmsFrete.asFloat() != 0) {
            p.Imp(58, 24, "ICMS do Frete R$ " + fmt(MOEDA, icmsFrete.asFloat()) + " , a ser recolhido em conta");
            p.Imp(59, 24, " grafica.");
        }
        comuns();
    }

    void itens()
    {
        auto& i = j.Q_Item_Nota_Lustav;
        int c[5] = {89, 93, 95, 107, 122};   // CST, unit, weight, price, total
        if (novo) {
            // The newer form shifts these columns left to make room for the ICMS rate, IPI rate
            // and IPI value on the right. Its total starts at 111 with a width of 11 and ends at
            // 121, just before the rate at 123; on the older form it starts at 122 and ends at
            // 132, before the rate at 133.
            int n[5] = {80, 88, 89, 96, 111};
            std::copy(n, n + 5, c);
        }
        linha = 18;
        itensFolha = 0;
        for (i.first(); !i.eof(); i.next()) {
            ++linha;
            // The carried line is printed when the next row arrives, as the first line of the
            // sheet, and the row itself moves one line down. A zero total prints no carried line.
            if (transporta && total != 0) {
                p.Imp(linha, 32, "DE TRANSPORTE .....  " + fmt(MOEDA, total));
                transporteOcupou = true;
                transporta = false;
                ++linha;
            }
            ++itensFolha;
            // Three kinds of row come from the same query: a product with an item id, a named
            // charge without one, and a free observation.
            if (i.fieldByName("Id_Item_Saida_Produto").asFloat() != 0) {
                const auto& aliquota = i.fieldByName("ALIQUOTA_ICMS");
                p.Imp(linha, 20, texto(i, "CODIGO_GRUPO"));
                p.Imp(linha, 24, direita("######", i.fieldByName("CODIGO_PRODUTO").asFloat(), 7));
                p.Imp(linha, 33, texto(i, "NOME_PRODUTO", 25));
                p.Imp(linha, 60, direita("###", i.fieldByName("QUANTIDADE").asFloat(), 3));
                p.Imp(linha, 65, "PC");
                p.Imp(linha, c[0], texto(i, "CODIGO_SITUACAO_TRIBUTARIA"));
                p.Imp(linha, c[1], texto(i, "CODIGO_UNIDADE_MEDIDA"));
                p.Imp(linha, c[2], direita("##0.000#", i.fieldByName("PESO_LIQUIDO").asFloat(), 10));
                p.Imp(linha, c[3], direita(MOEDA, i.fieldByName("VALOR_UNITARIO").asFloat(), 10));
                p.Imp(linha, c[4], direita(MOEDA, i.fieldByName("VALOR_TOTAL_PRODUTO").asFloat(), 11));
                if (novo) {
                    const auto& ipi = i.fieldByName("ALIQUOTA_IPI");
                    // A null rate uses a mask without a 0 placeholder, which keeps it apart from a
                    // rate stored as zero.
                    p.Imp(linha, 123, direita(aliquota.isNull() ? "##%" : "0%", aliquota.asFloat(), 3));
                    p.Imp(linha, 127, direita(ipi.isNull() ? "##%" : "0%", ipi.asFloat(), 3));
                    p.Imp(linha, 129, direita("###,##0.00", i.fieldByName("VALOR_IPI").asFloat(), 9));
                } else {
                    p.Imp(linha, 133, direita(aliquota.isNull() ? "###%" : "0%", aliquota.asFloat(), 5));
                }
                // Only product rows feed the carried total.
                total += i.fieldByName("VALOR_TOTAL_PRODUTO").asFloat();
            } else if (i.fieldByName("Observacao").isNull()) {
                p.Imp(linha, 33, texto(i, "NOME_PRODUTO", 35));
                p.Imp(linha, 101, direita(MOEDA, i.fieldByName("VALOR_TOTAL_PRODUTO").asFloat(), 11));
                ++itensFolha;
            } else {
                p.Imp(linha, 24, U_KALDO::TextoEmLinhaUnica(i.fieldByName("Observacao").asString()));
                ++itensFolha;
                // An observation takes two form lines as well as two slots, so the next row starts
                // below a blank line.
                ++linha;
            }
            // With 40 product rows the estimate is 2 sheets. The first break comes after row 20;
            // the second sheet opens with the carried line, so its limit is 19 and it breaks after
            // row 39; row 40 goes on a third sheet. A one-sheet estimate never breaks here.
            if (itensFolha >= ITENS_FOLHA - (transporteOcupou ? 1 : 0) && folhas > 1) {
                transporta = true;
                ++linha;
                p.Imp(linha, 32, "A TRANSPORTAR....    " + fmt("##,###,##0.00", total));
                if (folhasRestantes > 0) {
                    // The order matters: the continuation footer must go on the sheet being left,
                    // before the page changes and the header is printed on the new one.
                    rodapeContinua();
                    p.Novapagina();
                    cabecalho(false);
                    linha = 18;
                    --folhasRestantes;
                    itensFolha = 0;
                }
            }
        }
    }

    void imprimeNota()
    {
        auto& q = j.Q_Imprime_Nota;
        // Carry state from the previous invoice of the run must not reach this one.
        transporta = false;
        transporteOcupou = false;
        total = 0;
        // Must come before cabecalho(), which prints the number.
        numeraEMarca();
        auto& i = j.Q_Item_Nota_Lustav;
        i.close();
        i.paramByName("seq_nota").setValue(q.fieldValue("SEQUENCIAL_NOTA_SAIDA"));
        i.open();
        int linhas = 0;
        // The row count is needed before the first item prints, so the query is walked once here
        // and rewound by itens().
        for (i.first(); !i.eof(); i.next()) ++linhas;
        // Rounds up: 20 rows give 1 sheet, 21 give 2. With no rows the result is 0 and one sheet
        // with header and footer is still printed.
        folhas = (linhas + ITENS_FOLHA - 1) / ITENS_FOLHA;
        folhasRestantes = folhas;
        cabecalho(true);
        itens();
        if (!q.fieldByName("Observacao_Nota").isNull()) {
            // The invoice's observation follows the last item line actually used, so it moves with
            // the number of rows.
            ++linha;
            p.Imp(linha, 24, U_KALDO::TextoEmLinhaUnica(q.fieldByName("Observacao_Nota").asString()));
            ++linha;
        }
        rodapeFinal();
    }
};

void imprime(void* F_Nota_Faturada, bool novo)
{
    NotaFaturada& j = janelaDe(F_Nota_Faturada);
    auto& p = j.RDprint1;
    p.FonteTamanhoPadrao = print::S17cpp;
    p.TamanhoQteColunas = 80;
    p.TamanhoQteLinhas = 68;
    p.TamanhoQteLPP = print::Oito;
    if (novo) p.UsaGerenciadorImpr = true;
    // The run is taken from the window's invoice list, and is read before the job opens so that an
    // empty list can leave early.
    std::vector<std::int64_t> notas = notasDaLista(j.clausula_in);
    // An empty list composes no page and changes nothing.
    if (notas.empty()) return;
    abreImpressaoLustav(j, notas, novo);
    auto& q = j.Q_Imprime_Nota;
    p.Abrir();
    Numerador numerador(p);
    // The layout keeps references to the window, printer and numbering object, all of which
    // outlive it in this function.
    Lustav layout{j, p, numerador, novo};
    porNota(p, q, [&] { layout.imprimeNota(); });
}

} // namespace

void Impressao_Nota_Saida_Lustav(void* F_Nota_Faturada) { imprime(F_Nota_Faturada, false); }

void ImpressaoNotaSaidaLustavNovo(void* F_Nota_Faturada) { imprime(F_Nota_Faturada, true); }

} // namespace printing
