// Zentrel and Corvash return invoices: items with the order's billing unit and text, the
// reverse nature and Suframa rows, continued on further pages with the carried total,
// asterisks in the boxes, a page count and the stub. Zentrel prints after the window's
// print dialog on a narrow 72 x 83 form with ICMS notes; Corvash on a wide 96 x 175 form
// that goes to the preview.
#include <cmath>

#include "framework/routines/Consulta.h"
#include "framework/routines/SqlTexto.h"
#include "framework/routines/Texto.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"
#include "printing/returninvoices/FormularioContinuado.h"

namespace printing {

namespace {

using namespace devolucao;

// Prints returns in two layouts from one class: a flag given to the constructor chooses the narrow
// Zentrel form or the wide Corvash form. imprime prints the header, lets itensComQuebra walk the
// items and break the pages, and then writes totals, carrier data, references and the stub on the
// last page. montaItens supplies one list in which product, discount and Suframa rows are mixed; a
// null product code tells the last two from the first. The methods share the print row linha, the
// page counters and the first outgoing invoice, which the ICMS notes need later.
const char* const MOEDA = "###,###,##0.00";

// The parentheses matter: with braces std::string would take 10 and '*' as a list of two
// characters and not as a count and a filler.
std::string dez() { return std::string(10, '*'); }
std::string vinte() { return std::string(20, '*'); }

class Zentrel : public Devolucoes {
public:
    // The flag is fixed for the life of the object, so a job cannot mix the two geometries.
    Zentrel(JanelaDevolucao& w, print::MatrixPrinter& p, bool corvash) : Devolucoes(w, p), c(corvash) {}

protected:
    // The entry hour and the substitution amounts are switched off, and no method below reads
    // them. The Suframa validity is requested in addition.
    ColunasPrincipal colunasPrincipal() const override
    {
        return {.horaETipo = false, .substituicao = false, .validadeSuframa = true};
    }

    // Corvash's job goes to the preview whatever the set-up chose: its preview is on.
    void abreJob() override
    {
        Devolucoes::abreJob();
        // Set after the base call, so that whatever the set-up stored is overwritten.
        if (c) p.OpcoesPreview.Preview = true;
    }

    // Builds the three-part item query. The unions match columns by position and take their names
    // from the first SELECT, so a new column has to be added at the same place in all three parts,
    // as NULL or 0 where it has no meaning. Discounts come with an amount but no code; the Suframa
    // row has neither. Discounts of type ES are left out, and the Suframa row appears only if its
    // validity reaches the invoice's issue date.
    void montaItens(data::Query& q) override
    {
        // The line total follows the billing unit, taken from the order and otherwise from the
        // product: 10 pieces weighing 2.5 kg in all at 4.00 give 10.00 for KG and 40.00 for other
        // units. The reverse nature drops an empty decimal: 132 times 10 leaves no remainder by 10
        // and prints as 132, while 132.1 leaves 1 and keeps its decimal. The sort added below for
        // Zentrel uses column positions, 11 for the product code and 1 for the item, so columns
        // inserted before them would change the order.
        q.sql = {
            "SELECT DISTINCT DCI.ID_DEVOLUCAO_CLIENTE_ITEM, DCI.ID_DEVOLUCAO_CLIENTE_NOTA, DCI.SEQUENCIAL_PRODUTO,",
            "       DCI.QUANTIDADE, DCI.VALOR_UNITARIO, DCI.CODIGO_ALMOXARIFADO, DCI.SEQUENCIAL_CONTA_CORRENTE, DCI.PESO,",
            "       DCI.SEQUENCIAL_CONTA_CORRENTE_CANC,",
            "       DECODE(NVL(IP.UNIDADE_MEDIDA_FATURAMENTO, PRODUTO.CODIGO_UNIDADE_MEDIDA), 'KG',",
            "              DCI.PESO * DCI.VALOR_UNITARIO, DCI.QUANTIDADE * DCI.VALOR_UNITARIO) VALOR_TOTAL_PRODUTO,",
            "       PRODUTO.CODIGO_PRODUTO, NVL(IP.DESCRICAO_FATURAMENTO, PRODUTO.DESCRICAO_FATURAMENTO) DESCRICAO_PRODUTO,",
            "       NVL(ISP.CODIGO_UNIDADE_MEDIDA, PRODUTO.CODIGO_UNIDADE_MEDIDA) CODIGO_UNIDADE_MEDIDA,",
            "       DECODE(MOD(NA.CODIGO_NATUREZA_REVERSA * 10, 10), 0, TO_CHAR(NA.CODIGO_NATUREZA_REVERSA, '9999'),",
            "              TO_CHAR(NA.CODIGO_NATUREZA_REVERSA, '9999.9')) CODIGO_NATUREZA_OPERACAO,",
            "       CF.CODIGO_CLASSIFICACAO CLASSIFICACAO_FISCAL, DCN.SEQUENCIAL_NOTA_SAIDA,",
            "       IGI.CODIGO_SITUACAO_TRIBUTARIA, IGI.OBSERVACAO, PRODUTO.EMBALAGEM, ISP.DESCONTO,",
            "       IGI.ALIQUOTA ALIQUOTA_ICMS, NOTA_SAIDA.NOTA_SAIDA, 0 VALOR_DESCONTO",
            "  FROM KALDO_VEN.DEVOLUCAO_CLIENTE_ITEM DCI",
            "  JOIN KALDO_VEN.DEVOLUCAO_CLIENTE_NOTA DCN ON DCN.ID_DEVOLUCAO_CLIENTE_NOTA = DCI.ID_DEVOLUCAO_CLIENTE_NOTA",
            "  JOIN KALDO_VEN.PRODUTO PRODUTO ON PRODUTO.SEQUENCIAL_PRODUTO = DCI.SEQUENCIAL_PRODUTO",
            "  JOIN KALDO_VEN.ITEM_SAIDA_PRODUTO ISP ON ISP.SEQUENCIAL_NOTA_SAIDA = DCN.SEQUENCIAL_NOTA_SAIDA",
            "   AND ISP.SEQUENCIAL_PRODUTO = DCI.SEQUENCIAL_PRODUTO",
            "  JOIN KALDO_MAT.NOTA_SAIDA NOTA_SAIDA ON NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA = ISP.SEQUENCIAL_NOTA_SAIDA",
            "  JOIN KALDO_VEN.ITEM_PEDIDO IP ON IP.SEQUENCIAL_PEDIDO = NOTA_SAIDA.SEQUENCIAL_PEDIDO",
            "   AND ISP.SEQUENCIAL_PRODUTO = NVL(IP.SEQUENCIAL_PRODUTO_FATURAMENTO, IP.SEQUENCIAL_PRODUTO)",
            "  JOIN KALDO_FIN.CLIENTE CLIENTE ON CLIENTE.CODIGO_CLIENTE = NOTA_SAIDA.CODIGO_CLIENTE",
            "  JOIN KALDO_MAT.ESTADO ESTADO ON ESTADO.UF = CLIENTE.UF",
            "  JOIN KALDO_VEN.GRUPO_ICMS GI ON GI.SEQUENCIAL_GRUPO_ICMS = PRODUTO.SEQUENCIAL_GRUPO_ICMS",
            "  JOIN KALDO_VEN.ITEM_GRUPO_ICMS IGI ON IGI.SEQUENCIAL_GRUPO_ICMS = GI.SEQUENCIAL_GRUPO_ICMS",
            "   AND IGI.DESTINO = ESTADO.CODIGO_REGIAO_UF",
            "   AND IGI.SEQUENCIAL_CATEGORIA_PEDIDO = NOTA_SAIDA.SEQUENCIAL_CATEGORIA_PEDIDO",
            "  JOIN KALDO_MAT.NATUREZA_OPERACAO NA ON NA.CODIGO_NATUREZA_OPERACAO = IGI.CODIGO_NATUREZA_OPERACAO",
            "  LEFT JOIN KALDO_FIS.CLASSIFICACAO_FISCAL CF ON CF.ID_CLASSIFICACAO_FISCAL = PRODUTO.ID_CLASSIFICACAO_FISCAL",
            " WHERE DCN.ID_DEVOLUCAO_CLIENTE = :ID_DEVOLUCAO_CLIENTE",
            "UNION ALL ",
            "SELECT NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NSD.VALOR, NULL,",
            "       DECODE(NSD.TIPO, 'PR', 'DESCONTO PROMOCIONAL.....:  ', 'CO', 'DESCONTO CONCEDIDO.......:  ',",
            "              'SF', 'DESCONTO DE ') || TRIM(TO_CHAR(NSD.PERCENTUAL, '990.00')) || '% ' ||",
            "       DECODE(NSD.TIPO, 'SF', '(Art. 84 do anexo I do RICMS)'),",
            "       NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0",
            "  FROM KALDO_MAT.NOTA_SAIDA_DESCONTO NSD",
            "  JOIN KALDO_VEN.DEVOLUCAO_CLIENTE_NOTA DCN ON DCN.SEQUENCIAL_NOTA_SAIDA = NSD.SEQUENCIAL_NOTA_SAIDA",
            " WHERE DCN.ID_DEVOLUCAO_CLIENTE = :ID_DEVOLUCAO_CLIENTE",
            "   AND NSD.TIPO <> 'ES'",
            "UNION ALL ",
            "SELECT NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,",
            "       'Cod. Suframa: ' || CLIENTE.SUFRAMA,",
            "       NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0",
            "  FROM KALDO_MAT.NOTA_SAIDA NOTA_SAIDA, KALDO_VEN.PEDIDO PEDIDO, KALDO_FIN.CLIENTE CLIENTE,",
            "       KALDO_VEN.CATEGORIA_PEDIDO CATEGORIA_PEDIDO, KALDO_VEN.DEVOLUCAO_CLIENTE_NOTA DCN",
            " WHERE DCN.ID_DEVOLUCAO_CLIENTE = :ID_DEVOLUCAO_CLIENTE",
            "   AND NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA = DCN.SEQUENCIAL_NOTA_SAIDA",
            "   AND CLIENTE.CODIGO_CLIENTE = NOTA_SAIDA.CODIGO_CLIENTE",
            "   AND NOTA_SAIDA.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO",
            "   AND NOTA_SAIDA.SEQUENCIAL_CATEGORIA_PEDIDO = CATEGORIA_PEDIDO.SEQUENCIAL_CATEGORIA_PEDIDO",
            "   AND CATEGORIA_PEDIDO.VALIDA_SUFRAMA = 1",
            "   AND CLIENTE.SUFRAMA IS NOT NULL",
            "   AND CLIENTE.DATA_VALIDADE_SUFRAMA >= NOTA_SAIDA.DATA_EMISSAO",
        };
        // Products by code and item, the other rows after them.
        if (!c) q.sql.add("ORDER BY 11 NULLS LAST, 1 NULLS LAST");
    }

    // The entry invoice's state decides.
    bool deveMarcar() const override
    {
        std::string situacao = texto("SITUACAO");
        return situacao != "I" && situacao != "C";
    }

    // Lets shared code name a compressed font that only the narrow form uses; on the wide form the
    // font argument is ignored.
    void imp(int l, int col, const std::string& t, print::Fonte f)
    {
        if (c)
            p.Imp(l, col, t);
        else
            p.ImpF(l, col, t, {f});
    }

    // Person type E changes three things: the document and the state registration get fixed texts
    // in the header, and the gross weight is printed among the volumes.
    bool estrangeiro() const { return texto("TIPO_PESSOA") == "E"; }

    // Called for the first page and again after each page break. Values that both forms show are
    // prepared first; the wide form then prints its own positions and returns, so the lines after
    // that block belong to the narrow form.
    void cabecalho()
    {
        std::string doc = estrangeiro() ? "00.000.000/0000-00"
                                        : frame::documentoCliente(texto("TIPO_PESSOA"), texto("CGC_CLIENTE"));
        std::string inscricao = estrangeiro() ? "ISENTO" : texto("INSCRICAO_ESTADUAL_CLIENTE");
        std::string natureza = frame::naturezaFormatada(texto("CODIGO_NATUREZA_OPERACAO"));
        if (c) {
            p.Imp(4, 125, "XX");
            p.Imp(4, 155, mascara("000000", nota));
            p.Imp(11, 2, texto("DESCRICAO_NATUREZA_OPERACAO", 40));
            p.Imp(11, 62, natureza);
            p.Imp(15, 2, texto("RAZAO_SOCIAL_CLIENTE"));
            p.Imp(15, 110, doc);
            p.Imp(15, 151, frame::data(principal, "DATA_EMISSAO"));
            p.Imp(17, 2, texto("ENDERECO_CLIENTE"));
            p.Imp(17, 90, texto("BAIRRO_CLIENTE"));
            p.Imp(17, 130, texto("CEP_CLIENTE"));
            p.Imp(17, 151, frame::data(principal, "DATA_ENTRADA"));
            p.Imp(20, 2, texto("CIDADE_CLIENTE"));
            p.Imp(20, 75, texto("FONE_CLIENTE"));
            p.Imp(20, 103, texto("UF_CLIENTE"));
            p.Imp(20, 115, inscricao);
            return;
        }
        p.Imp(6, 61, "XX");
        p.ImpF(6, 70, mascara("000000", nota), {print::expandido});
        p.ImpF(11, 2, texto("DESCRICAO_NATUREZA_OPERACAO", 40), {print::comp17});
        p.ImpF(11, 28, natureza, {print::comp20});
        p.ImpF(14, 2, texto("RAZAO_SOCIAL_CLIENTE", 94), {print::comp17});
        p.Imp(14, 53, doc);
        p.Imp(14, 73, frame::data(principal, "DATA_EMISSAO"));
        p.ImpF(16, 2, texto("ENDERECO_CLIENTE", 77), {print::comp17});
        p.ImpF(16, 49, texto("BAIRRO_CLIENTE", 23), {print::comp17});
        p.Imp(16, 62, texto("CEP_CLIENTE"));
        p.Imp(16, 73, frame::data(principal, "DATA_ENTRADA"));
        p.Imp(18, 2, texto("CIDADE_CLIENTE"));
        p.ImpF(18, 38, texto("FONE_CLIENTE"), {print::comp17});
        p.Imp(18, 49, texto("UF_CLIENTE"));
        p.Imp(18, 53, inscricao);
    }

    // Gives "01 / 03" for page 1 of 3. It needs totalFolhas, which itensComQuebra sets before the
    // first break.
    std::string pagina(double n) const { return mascara("00", n) + " / " + mascara("00", totalFolhas); }

    // Printed on every page, by continuacao for the continued ones and by imprime for the last.
    // The narrow stub shows the client and the whole invoice total even on a page that is
    // continued.
    void canhoto()
    {
        if (c) {
            p.Imp(90, 151, mascara("000000", nota));
            return;
        }
        p.ImpF(69, 24, texto("RAZAO_SOCIAL_CLIENTE", 60), {print::comp17});
        p.Imp(69, 57, direita("#0.00", valor("VALOR_TOTAL"), 10));
        p.ImpF(69, 71, mascara("000000", nota), {print::expandido});
    }

    // Closes a page that has a successor by filling its amount and carrier boxes with asterisks.
    // The rows are the ones imprime uses for the real values (60, 63, 67, 69 and 72, or 47, 49,
    // 52, 54 and 56), so both methods have to be changed together. It prints the current folha,
    // which the caller must have raised already.
    void continuacao()
    {
        if (c) {
            for (int l : {60, 63})
                for (int col : {3, 40, 77, 115, 145}) p.Imp(l, col, dez());
            p.Imp(67, 3, vinte());
            p.Imp(67, 89, "**");
            p.Imp(67, 105, dez());
            p.Imp(67, 124, "**");
            p.Imp(67, 135, dez());
            p.Imp(69, 3, vinte());
            p.Imp(69, 75, vinte());
            p.Imp(69, 124, "**");
            p.Imp(69, 135, dez());
            p.Imp(72, 3, "**");
            for (int col : {30, 45, 75, 105, 150}) p.Imp(72, col, dez());
            p.Imp(89, 153, pagina(folha));
        } else {
            p.Imp(37, 8, "EMISSAO AUTORIZADA PELA PORTARIA CAT No. 32/96 ARTIGO 32");
            for (int l : {47, 49})
                for (int col : {2, 20, 36, 50, 67}) p.Imp(l, col, dez());
            p.Imp(52, 2, vinte());
            p.Imp(52, 53, dez());
            p.Imp(52, 63, "**");
            p.Imp(52, 67, dez());
            p.Imp(54, 2, vinte());
            p.Imp(54, 44, vinte());
            p.Imp(54, 63, "**");
            p.Imp(54, 67, dez());
            p.Imp(56, 2, "**");
            for (int col : {15, 33, 44, 57, 71}) p.Imp(56, col, dez());
            p.Imp(65, 13, "Folha " + pagina(folha) + " - Continua...");
        }
        canhoto();
    }

    void itemLinha() override
    {
        bool kg = textoItem("CODIGO_UNIDADE_MEDIDA") == "KG";
        // True when the client has no Suframa code. The ICMS rate is printed only then; for a
        // client with a code its column stays blank.
        bool suframa = rtl::trim(texto("SUFRAMA")).empty();
        auto f = print::comp12;
        // The wide form has separate columns for weight and quantity, so it needs no special case
        // for KG.
        if (c) {
            p.Imp(linha, 1, direita("#####", valorItem("CODIGO_PRODUTO"), 5));
            p.Imp(linha, 11, textoItem("DESCRICAO_PRODUTO", 27));
            p.Imp(linha, 69, direita("##,###.000", valorItem("PESO"), 12));
            p.Imp(linha, 87, textoItem("CLASSIFICACAO_FISCAL", 4));
            p.Imp(linha, 93, textoItem("CODIGO_SITUACAO_TRIBUTARIA"));
            p.Imp(linha, 100, textoItem("CODIGO_UNIDADE_MEDIDA", 2));
            p.Imp(linha, 103, direita("##,###.000", valorItem("QUANTIDADE"), 12));
            p.Imp(linha, 122, direita(MOEDA, valorItem("VALOR_UNITARIO"), 9));
            p.Imp(linha, 145, direita(MOEDA, valorItem("VALOR_TOTAL_PRODUTO"), 10));
            if (suframa) p.Imp(linha, 160, mascara("#0", valorItem("ALIQUOTA_ICMS")));
            return;
        }
        imp(linha, 2, direita("#####", valorItem("CODIGO_PRODUTO"), 5), f);
        // The narrow form has a single amount column. For KG that column shows the weight, so the
        // quantity is added behind a description limited to 20 characters.
        imp(linha, 8,
            kg ? textoItem("DESCRICAO_PRODUTO", 20) + " - " + mascara("00#.###", valorItem("QUANTIDADE"))
               : textoItem("DESCRICAO_PRODUTO", 27),
            f);
        imp(linha, 31, textoItem("CODIGO_NATUREZA_OPERACAO", 25), f);
        imp(linha, 36, textoItem("CLASSIFICACAO_FISCAL", 4), f);
        imp(linha, 40, textoItem("CODIGO_SITUACAO_TRIBUTARIA"), f);
        imp(linha, 44, textoItem("CODIGO_UNIDADE_MEDIDA", 2), f);
        // Takes the amount that belongs to the unit printed just before it: the weight for KG, the
        // quantity otherwise.
        imp(linha, 45, direita("##,###.000", valorItem(kg ? "PESO" : "QUANTIDADE"), 12), f);
        imp(linha, 55, direita(MOEDA, valorItem("VALOR_UNITARIO"), 9), f);
        imp(linha, 65, direita(MOEDA, valorItem("VALOR_TOTAL_PRODUTO"), 10), f);
        if (suframa) imp(linha, 76, mascara("#0", valorItem("ALIQUOTA_ICMS")), f);
    }

    // Prints the rows without a product code. A discount shows its amount in the total column,
    // while the Suframa row has a null amount and shows only its text.
    void outraLinha()
    {
        imp(linha, c ? 11 : 8, textoItem("DESCRICAO_PRODUTO", 50), print::comp12);
        if (!itens.fieldByName("VALOR_TOTAL_PRODUTO").isNull())
            imp(linha, c ? 145 : 65, direita(MOEDA, valorItem("VALOR_TOTAL_PRODUTO"), 10), print::comp12);
    }

    void itensComQuebra()
    {
        abreItens();
        int linhas = 0;
        // The full count is needed before the first row is printed, both for the page total and to
        // know whether another row follows a full page.
        for (; !itens.eof(); itens.next()) ++linhas;
        itens.first();
        // Taken while the cursor is on the first record, because the loop below leaves it at the
        // end. Zentrel's sort puts rows without a product code last, so a product row, which
        // carries the invoice, comes first. An empty list leaves a null value.
        primeiraNota = itens.isEmpty() ? data::Value() : itens.fieldValue("SEQUENCIAL_NOTA_SAIDA");
        // The start is the row above the first item, since linha is raised before printing: eleven
        // items fill rows 25 to 35 on the narrow form's first page, fifteen fill 32 to 46 on the
        // wide one.
        int capacidade = c ? 15 : 11, inicio = c ? 31 : 24;
        // The cast keeps the fraction for the rounding: 12 rows on the narrow form give 1.09 and
        // so 2 pages, where an integer division would give 1.
        totalFolhas = std::ceil(double(linhas) / capacidade);
        folha = 0;
        linha = inicio;
        int naFolha = 0, lidas = 0;
        bool pendente = false;
        double transportado = 0;
        // Both labels have 13 characters; with 43 dots they run from column 8 to column 63 and
        // stop short of the amount.
        std::string pontos(43, '.');
        for (; !itens.eof(); itens.next()) {
            ++lidas;
            ++linha;
            // The carried-in line moves the items down one row but is not counted in naFolha. Each
            // page therefore keeps its full capacity and the page total holds: 23 rows on the
            // narrow form split into 11, 11 and 1, which is 3 pages.
            if (pendente && transportado > 0) {
                p.Imp(linha, 8, "DE TRANSPORTE" + pontos);
                p.Imp(linha, 65, direita(MOEDA, transportado, 10));
                pendente = false;
                ++linha;
            }
            ++naFolha;
            if (!itens.fieldByName("CODIGO_PRODUTO").isNull())
                itemLinha();
            else
                outraLinha();
            // Added after printing and not reset at a break, so the carried amount covers the rows
            // from the first page on.
            transportado += valorItem("VALOR_TOTAL_PRODUTO");
            // The second condition prevents an empty last page: with exactly 11 rows on the narrow
            // form the eleventh is the last, and no break follows.
            if (naFolha >= capacidade && lidas < linhas) {
                pendente = true;
                ++linha;
                p.Imp(linha, 8, "A TRANSPORTAR" + pontos);
                // Nine characters from column 66 end on column 74, as do the ten from column 65 in
                // the carried-in line, so the two amounts line up on the right.
                p.Imp(linha, 66, direita("##,###,##0.00", transportado, 9));
                // The number is raised before continuacao prints it, and the page is closed before
                // the printer moves on. The header and the reset row belong to the new page.
                ++folha;
                continuacao();
                p.Novapagina();
                cabecalho();
                linha = inicio;
                naFolha = 0;
            }
        }
    }

    std::string documentoTransportadora() const
    {
        std::string cgc = texto("CGC_TRANSPORTADORA");
        // A document without digits ("." or none) prints as stored.
        if (Rotinas::SomenteNumeros(cgc).empty()) return cgc;
        return Rotinas::FormataCNPJ(cgc);
    }

    // Three pieces of 70 characters of a note, each on a line of its own.
    void ImprimeObservacao(const std::string& t)
    {
        // The text is made a single line first, so that a line break inside it cannot upset the
        // fixed rows. Pieces start at 1, 71 and 141, so characters after the 210th are not
        // printed.
        std::string unica = U_KALDO::TextoEmLinhaUnica(t);
        for (int inicio : {1, 71, 141}) {
            std::string peca = rtl::copy(unica, inicio, 70);
            // An empty piece uses no row: a note of 100 characters prints 70 and 30 and moves
            // linha down by two.
            if (peca.empty()) continue;
            p.ImpF(linha, 2, peca, {print::comp17});
            ++linha;
        }
    }

    // Prints the ICMS notes of the first outgoing invoice from the current linha on, so the caller
    // has to place that row first. DISTINCT keeps a note shared by several products from being
    // repeated, and a null invoice is looked up as 0.
    void notasIcms()
    {
        auto q = U_KALDO::detail::abre(
            {" SELECT DISTINCT ",
             "        (REPLACE(SUBSTR(ITEM_GRUPO_ICMS.OBSERVACAO,1,450),CHR(13),'')) OBSERVACAO ",
             "   FROM KALDO_VEN.ITEM_GRUPO_ICMS ITEM_GRUPO_ICMS, KALDO_MAT.ESTADO ESTADO,",
             "        KALDO_VEN.ITEM_SAIDA_PRODUTO ITEM_SAIDA_PRODUTO, KALDO_MAT.NOTA_SAIDA NOTA_SAIDA,",
             "        KALDO_VEN.PEDIDO PEDIDO, KALDO_FIN.CLIENTE CLIENTE, KALDO_VEN.PRODUTO PRODUTO",
             "  WHERE ITEM_SAIDA_PRODUTO.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA",
             "    AND PRODUTO.SEQUENCIAL_PRODUTO = ITEM_SAIDA_PRODUTO.SEQUENCIAL_PRODUTO",
             "    AND NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA = ITEM_SAIDA_PRODUTO.SEQUENCIAL_NOTA_SAIDA",
             "    AND ESTADO.UF = CLIENTE.UF",
             "    AND ITEM_GRUPO_ICMS.SEQUENCIAL_CATEGORIA_PEDIDO = PEDIDO.SEQUENCIAL_CATEGORIA_PEDIDO",
             "    AND ITEM_GRUPO_ICMS.SEQUENCIAL_GRUPO_ICMS = PRODUTO.SEQUENCIAL_GRUPO_ICMS",
             "    AND CLIENTE.CODIGO_CLIENTE = NOTA_SAIDA.CODIGO_CLIENTE",
             "    AND ITEM_GRUPO_ICMS.DESTINO = ESTADO.CODIGO_REGIAO_UF",
             "    AND NOTA_SAIDA.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO",
             "    AND RTRIM(ITEM_GRUPO_ICMS.OBSERVACAO)           IS NOT NULL"},
            {{"SEQUENCIAL_NOTA_SAIDA", primeiraNota.isNull() ? data::Value(0) : primeiraNota}});
        // The notes are printed only when the taxed base differs from the product total: 500
        // against 500 prints none, 500 against 300 prints them.
        if (valor("TOTAL_PRODUTOS") == valor("BASE_ICMS")) return;
        for (q->first(); !q->eof(); q->next()) ImprimeObservacao(q->fieldByName("OBSERVACAO").asString());
    }

    void referenciasZentrel(int primeira, int limite)
    {
        // Closed first so that reopening runs the query for the current return and not for an
        // earlier parameter value.
        notas.close();
        notas.paramByName("ID_DEVOLUCAO_CLIENTE").setValue(principal.fieldValue("ID_DEVOLUCAO_CLIENTE"));
        notas.open();
        notas.first();
        // Set before the empty test because the narrow form goes on printing from linha even when
        // there are no references.
        linha = primeira;
        if (notas.isEmpty()) return;
        p.Imp(linha, 2, "ENTRADA DEVOLUCAO REFERENTE A:");
        ++linha;
        // The limit row itself is not used. Rows 59 and 63 give the title and up to three invoices
        // on 60 to 62; rows 50 and 57 give the title and up to six.
        for (; linha < limite && !notas.eof(); ++linha, notas.next())
            p.Imp(linha, 2,
                  "NOTA FISCAL Nro. " + notas.fieldByName("NOTA_SAIDA").asString() + " EMITIDA EM: " +
                      frame::data(notas, "DATA_EMISSAO"));
    }

    // Everything after the item loop is written at fixed rows of the last page, where that loop
    // has left the printer. Paired numbers in the conditional expressions are the wide form's
    // position first, the narrow form's second.
    void imprime() override
    {
        cabecalho();
        itensComQuebra();
        int t1 = c ? 60 : 47, t2 = c ? 63 : 49;
        p.Imp(t1, 3, direita(MOEDA, valor("BASE_ICMS"), 10));
        p.Imp(t1, c ? 40 : 20, direita(MOEDA, valor("IMPOSTO_ICMS"), 10));
        p.Imp(t1, c ? 145 : 70, direita(MOEDA, valor("TOTAL_PRODUTOS"), 10));
        p.Imp(t2, 3, direita(MOEDA, valor("FRETE"), 10));
        p.Imp(t2, c ? 40 : 36, direita(MOEDA, valor("DESPESAS_ACESSORIAS"), 10));
        p.Imp(t2, c ? 110 : 50, direita(MOEDA, valor("VALOR_TOTAL_IPI"), 10));
        p.Imp(t2, c ? 145 : 70, direita(MOEDA, valor("VALOR_TOTAL"), 10));
        int c1 = c ? 67 : 52, c2 = c ? 69 : 54;
        p.Imp(c1, 2, texto("RAZAO_SOCIAL_TRANSPORTADORA"));
        p.Imp(c1, c ? 89 : 50, texto("TIPO_FRETE"));
        imp(c1, c ? 105 : 53, texto("PLACA_VEICULO"), print::comp12);
        p.Imp(c1, c ? 135 : 65, documentoTransportadora());
        p.Imp(c2, 2, texto("ENDERECO_TRANSPORTADORA"));
        p.Imp(c2, c ? 75 : 44, texto("CIDADE_TRANSPORTADORA"));
        p.Imp(c2, c ? 124 : 63, texto("UF_TRANSPORTADORA"));
        p.Imp(c2, c ? 135 : 66, texto("INSCRICAO_ESTADUAL_TRANSP"));
        int v = c ? 72 : 56;
        p.Imp(v, 6, texto("QUANTIDADE_VOLUMES"));
        p.Imp(v, c ? 30 : 19, texto("ESPECIE_VOLUMES"));
        // The gross weight is shown for foreign clients only; the net weight below is printed for
        // everyone.
        if (estrangeiro()) p.Imp(v, c ? 90 : 56, direita("###.00", valor("PESO_BRUTO"), 10));
        p.Imp(v, c ? 150 : 70, direita("###.00", valor("PESO_LIQUIDO"), 10));
        // With a single page no count is printed. Otherwise the last page uses the same position
        // as the continued ones, without "Continua".
        if (totalFolhas > 1) {
            if (c)
                p.Imp(89, 153, pagina(totalFolhas));
            else
                p.Imp(65, 13, "Folha " + pagina(totalFolhas));
        }
        if (c) {
            referenciasZentrel(50, 57);
        } else {
            referenciasZentrel(59, 63);
            // Leaves one blank row between the references and the notes: with one invoice on row
            // 60 linha stands at 61, and the notes start on 62.
            ++linha;
            notasIcms();
        }
        canhoto();
    }

private:
    // True for the wide Corvash form, false for the narrow Zentrel one.
    bool c;
    // Filled by itensComQuebra; pagina and imprime must not rely on them before it has run.
    double totalFolhas = 0, folha = 0;
    // Written by itensComQuebra and read by notasIcms, which therefore has to come later.
    data::Value primeiraNota;
};

} // namespace

void Impressao_Nota_Devolucao_Zentrel(JanelaDevolucao* Owner, print::MatrixPrinter* RDprint)
{
    // Both pointers are tested before Owner is used to reach the dialog.
    if (!Owner || !RDprint) throw rtl::Exception("Janela de devoluções ou impressora não informada.");
    // Nothing is opened, printed or written unless the user confirms the dialog.
    if (!Owner->PrintDialog1.Execute()) return;
    // 72 rows at six lines per inch make 12 inches, the same page height as Corvash's 96 rows at
    // eight.
    Zentrel(*Owner, *RDprint, false).executa({72, 83, print::Seis, print::S10cpp});
}

void Impressao_Nota_Devolucao_Corvash(JanelaDevolucao* Owner, print::MatrixPrinter* RDprint)
{
    if (!Owner || !RDprint) throw rtl::Exception("Janela de devoluções ou impressora não informada.");
    // The job goes to the component's preview; it is marked only when printed from there.
    RDprint->OpcoesPreview.Preview = true;
    // The true selects the wide layout, and with it the repeated preview setting in abreJob, which
    // comes after the set-up.
    Zentrel(*Owner, *RDprint, true).executa({96, 175, print::Oito, print::S20cpp});
}

} // namespace printing
