// Yarvo loose invoices: 66 x 160 form at 6 lines per inch after the window's print
// dialog; items and the body observation as body lines over continuation forms.
#include <memory>
#include <string>

#include "framework/routines/SqlTexto.h"
#include "framework/routines/Texto.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"
#include "printing/loose/NotaAvulsa.h"

namespace printing {

namespace {

using namespace avulsa;
using frame::fmt;

// Prints the selected invoices on the Yarvo form and marks them when the run is not a preview. The
// entry function adapts the shared header query, then for each row builds a fresh Yarvo, which
// holds the row counters and running total of that one invoice. Items and pieces of the body
// observation arrive from a single query and pass through AvancaLinha(), which turns the form when
// the body is full. Tax notes, totals, tax table, additional notes and the stub follow at the foot
// of the last form, and marking comes after all of them.
const char* const PRG = "/*PRG#7593*/";
const char* const MOEDA = "###,###,##0.00";

// Builds the header query by editing the shared statement as text. The searched pieces must match
// that statement to the character, spaces and line ends included, so a change in its wording has
// to be repeated here.
std::string sqlCabecalhoYarvo()
{
    std::string s = sqlCabecalho(PRG);
    // The company columns and the EMPRESA join go out together; removing the join alone would
    // leave columns with no table behind them.
    for (const char* fora : {"       TO_CHAR(SYSDATE, 'HH24:MI:SS') HORA_SAIDA,",
                             "       EMPRESA.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA, EMPRESA.SIF,\n",
                             "       KALDO_FIS.BASE_ICMS_SUBSTITUICAO(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) BASE_ICMS_SUBSTITUICAO,\n",
                             "       KALDO_FIS.VALOR_ICMS_SUBSTITUICAO(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) IMPOSTO_ICMS_SUBSTITUICAO,\n",
                             "  JOIN KALDO_FIS.EMPRESA EMPRESA ON EMPRESA.CODIGO_EMPRESA = NOTA_SAIDA.CODIGO_EMPRESA\n"})
        s = U_KALDO::SubstituiTexto(s, fora, "");
    s = U_KALDO::SubstituiTexto(s, "NOTA_SAIDA.DATA_SAIDA,\n NOTA_SAIDA.DATA_EMISSAO", "NOTA_SAIDA.DATA_SAIDA, NOTA_SAIDA.DATA_EMISSAO");
    // Adds the carrier's person type, which documentoTransportadora() reads. Its alias exists only
    // through the join inserted below, so the two edits belong together.
    s = U_KALDO::SubstituiTexto(s, "TIPO_CLIENTE.DESCRICAO RAMO_ATIVIDADE,",
                                "TIPO_CLIENTE.DESCRICAO RAMO_ATIVIDADE, "
                                "ENTIDADE_TRANSPORTADORA.TIPO_ENTIDADE TIPO_PESSOA_TRANSP,");
    // A left join, so an invoice whose carrier has no entity, or which has no carrier, is still
    // returned with a null person type.
    return U_KALDO::SubstituiTexto(s, "  JOIN KALDO_VEN.CATEGORIA_PEDIDO CATEGORIA_PEDIDO\n",
                                   "  LEFT JOIN KALDO_VEN.ENTIDADE ENTIDADE_TRANSPORTADORA\n"
                                   "         ON ENTIDADE_TRANSPORTADORA.ID_ENTIDADE = TRANSPORTADORA.ID_ENTIDADE\n"
                                   "  JOIN KALDO_VEN.CATEGORIA_PEDIDO CATEGORIA_PEDIDO\n");
}

// Items, then the body observation in pieces of 130 characters, in piece order.
std::string sqlItensYarvo()
{
    std::string obs;
    // Pieces start at characters 1, 131 and 261, and the later two are asked for only if the text
    // is longer than 130 or 260. A text of 300 characters gives rows of 130, 130 and 40; anything
    // past 390 is not fetched.
    for (int k = 0; k < 3; ++k) {
        std::string inicio = std::to_string(130 * k + 1);
        // Each branch must give the same 18 columns in the same order as the item select below.
        // The null product code is what tells the print loop that the row is not an item.
        obs += "UNION ALL\n"
               "SELECT NULL, NULL, 0, NULL, 0, 0, 0, 0, 0, 0, 0, NULL, NULL, NULL, NULL,\n"
               "       SUBSTR(N.OBSERVACOES_CORPO, " + inicio + ", 130), NULL, " + std::to_string(k + 1) + "\n"
               "  FROM KALDO_MAT.NOTA_SAIDA N WHERE N.SEQUENCIAL_NOTA_SAIDA = :SEQ_NOTA\n"
               "   AND N.OBSERVACOES_CORPO IS NOT NULL" +
               (k ? " AND LENGTH(N.OBSERVACOES_CORPO) > " + std::to_string(130 * k) : std::string()) + "\n";
    }
    // Observation rows have a null item sequence, which Oracle sorts last in ascending order, so
    // they follow all the items. ORDEM_OBSERVACAO then keeps their pieces in order.
    return std::string("SELECT ") + PRG + " TMP.* FROM (\n"
           "SELECT I.CODIGO_PRODUTO, I.DESCRICAO,\n"
           "       CASE WHEN I.CODIGO_UNIDADE_MEDIDA = '0' THEN 0 ELSE I.QUANTIDADE END QUANTIDADE, I.PESO,\n"
           "       CASE WHEN I.CODIGO_UNIDADE_MEDIDA <> '0' THEN I.VALOR_UNITARIO ELSE 0 END VALOR_UNITARIO,\n"
           "       I.VALOR_TOTAL, I.INSS, I.IRRF, I.IPI, I.IPI_VALOR, I.ICMS, I.CODIGO_SITUACAO_TRIBUTARIA,\n"
           "       I.CODIGO_UNIDADE_MEDIDA, C.CODIGO_CLASSIFICACAO Codigo_Classificacao,\n"
           "       P.CLASSIFICACAO_FISCAL Classificacao_Fiscal, NULL OBSERVACAO_CORPO,\n"
           "       I.SEQUENCIAL_ITEM_NOTA_SERVICO, 0 ORDEM_OBSERVACAO\n"
           "  FROM KALDO_MAT.ITEM_NOTA_SERVICO I\n"
           "  LEFT JOIN KALDO_VEN.PRODUTO P ON P.CODIGO_PRODUTO = I.CODIGO_PRODUTO\n"
           "  LEFT JOIN KALDO_FIS.CLASSIFICACAO_FISCAL C ON C.ID_CLASSIFICACAO_FISCAL = P.ID_CLASSIFICACAO_FISCAL\n"
           " WHERE I.SEQUENCIAL_NOTA_SAIDA = :SEQ_NOTA\n" +
           obs + ") TMP ORDER BY TMP.SEQUENCIAL_ITEM_NOTA_SERVICO, TMP.ORDEM_OBSERVACAO";
}

// Made anew for each invoice, so counters, running total and carry flags start from the defaults
// below. The query is held by reference and always shows its current row.
struct Yarvo {
    print::MatrixPrinter& p;
    const data::Query& q;
    double numero = 0;
    int linha = 0;
    // Body lines used on the current form; back to 0 when AvancaLinha() turns it.
    int paginaLinhas = 0;
    // Body lines of the whole invoice: first the number of query rows, then raised for each
    // wrapped line.
    double itemLinhas = 0;
    // Forms still allowed by the first count of rows, lowered by one at each turn. At 0 the form
    // is no longer turned.
    double orcamento = 0;
    double transportado = 0;
    // "S" from the moment a carry line is printed until the matching line opens the next part,
    // otherwise "N".
    std::string transporte = "N";
    // Becomes 1 with the first "DE TRANSPORTE" line and stays so for the invoice, because that
    // line takes one of the 17 body rows of a continuation form.
    int marcaTransporte = 0;

    void cabecalho()
    {
        p.ImpF(3, 103, "XX", {print::comp12});
        p.ImpF(3, 144, numeroNota(numero), {print::comp12});
        imprimeCaixaCliente(p, q, {{8, 1}, {8, 56},
                                    {11, 1}, {11, 104}, {11, 146},
                                    {13, 1}, {13, 80}, {13, 124}, {13, 146},
                                    {15, 1}, {15, 66}, {15, 97}, {15, 106}}, false);
    }

    void canhoto()
    {
        p.Imp(63, 40, frame::texto(q, "NOME_CLIENTE", 60));
        p.Imp(63, 105, "Valor Total: " + fmt(MOEDA, q.fieldByName("VALOR_TOTAL").asFloat()));
        p.ImpF(63, 144, numeroNota(numero), {print::expandido});
    }

    // Covers the fields that totais() fills on the last form, so the positions of both have to
    // move together.
    void asteriscos()
    {
        for (int c : {12, 44, 80, 110, 138}) {
            p.Imp(42, c, "******");
            p.Imp(44, c, "******");
        }
        // Qualified because inside the struct the plain name would find this member instead of the
        // shared function.
        avulsa::asteriscos(p, {{47, 2, 16}, {47, 94, 2}, {47, 102, 8}, {47, 128, 8}, {49, 2, 16},
                               {49, 82, 16}, {49, 120, 3}, {49, 128, 9}, {51, 5, 3}, {51, 20, 5},
                               {51, 116, 7}, {51, 142, 7}});
    }

    // Moves to the next body row, turning the form first if it is full. With 20 short items the
    // first form holds 17 on rows 19 to 35 and the carry line on 36. The next form starts with "DE
    // TRANSPORTE" on row 19 and continues with item 18 on row 20; its limit of 16 again ends at
    // row 35.
    void AvancaLinha()
    {
        // An invoice of 17 lines or fewer never gets a carry line, however full the form is.
        if (paginaLinhas >= 17 - marcaTransporte && itemLinhas > 17) {
            transporte = "S";
            ++linha;
            p.Imp(linha, 28, "A TRANSPORTAR....    " + fmt("##,###,##0.00", transportado));
            if (orcamento != 0) {
                asteriscos();
                canhoto();
                p.Novapagina();
                cabecalho();
                // Same starting row as in the entry function; the increment below makes 19 the
                // first row used.
                linha = 18;
                orcamento -= 1;
                paginaLinhas = 0;
            }
        }
        ++linha;
        // The opening line is printed only if the amount carried is above zero.
        if (transporte == "S" && transportado > 0) {
            p.Imp(linha, 10, "DE TRANSPORTE .....  " + fmt(MOEDA, transportado));
            marcaTransporte = 1;
            transporte = "N";
            ++linha;
        }
    }

    // Prints on the row AvancaLinha() has already reached, and calls it again for each further
    // piece of the description.
    void item(const data::Query& i)
    {
        ++paginaLinhas;
        std::string unidade = frame::texto(i, "CODIGO_UNIDADE_MEDIDA");
        double quantidade = i.fieldByName("QUANTIDADE").asFloat();
        p.Imp(linha, 2, AlinhaDireita(frame::texto(i, "CODIGO_PRODUTO"), 7));
        // Goods sold by "KG" show the quantity at column 58 and the weight at 91. Other units show
        // only the quantity, at 94, and nothing there when it is zero.
        if (unidade == "KG") {
            p.Imp(linha, 58, alinhado("00#.###", quantidade, 7));
            p.Imp(linha, 91, alinhado("#,###,###.000", i.fieldByName("PESO").asFloat(), 12));
        } else if (quantidade != 0) {
            p.Imp(linha, 94, alinhado("00#.###", quantidade, 7));
        }
        p.Imp(linha, 70, frame::texto(i, "CODIGO_CLASSIFICACAO", 4));
        p.Imp(linha, 77, frame::texto(i, "CODIGO_SITUACAO_TRIBUTARIA"));
        p.Imp(linha, 85, rtl::copy(unidade, 1, 3));
        p.Imp(linha, 106, alinhado("###,###,##0.0000", i.fieldByName("VALOR_UNITARIO").asFloat(), 10));
        p.Imp(linha, 126, alinhado(MOEDA, i.fieldByName("VALOR_TOTAL").asFloat(), 10));
        p.Imp(linha, 140, fmt("#0.0", i.fieldByName("ICMS").asFloat()));
        p.Imp(linha, 146, fmt("#0.0", i.fieldByName("IPI").asFloat()));
        p.Imp(linha, 150, alinhado(MOEDA, i.fieldByName("IPI_VALOR").asFloat(), 8));
        // Added before the description wraps, so a carry line printed in the middle of this item
        // includes its value.
        transportado += i.fieldByName("VALOR_TOTAL").asFloat();
        std::string d = descricaoItem(i);
        p.Imp(linha, 14, pedaco(d, 1, 40));
        // Up to five rows of 40, so 200 characters. One of 95 characters takes three rows, as 95 >
        // 40 and 95 > 80 but not 120.
        for (int k = 1; k < 5 && rtl::length(d) > 40 * k; ++k) {
            ++paginaLinhas;
            ++itemLinhas;
            AvancaLinha();
            p.Imp(linha, 14, pedaco(d, 40 * k + 1, 40));
        }
    }

    // Splits the text at carriage returns and skips line feeds, so a CR LF pair counts as one
    // break. For "AB", a return and "CD", AB is printed when the return is met and CD after the
    // loop. Two returns in a row use up an empty row.
    void ImprimeObservacaoCorpo(const std::string& texto)
    {
        // Takes back the row the caller has just advanced, since the lines below move forward by
        // themselves.
        --linha;
        std::string juntos;
        auto imprime = [&] {
            if (!juntos.empty()) p.Imp(linha, 1, juntos);
            juntos.clear();
        };
        for (char c : texto) {
            if (c == '\n') continue;
            if (c != '\r') {
                juntos += c;
                continue;
            }
            AvancaLinha();
            ++paginaLinhas;
            ++itemLinhas;
            imprime();
        }
        // What follows the last return takes the next row directly, without the page check made
        // for the other lines. A text with no return is printed wholly here, on the row the caller
        // had reached.
        if (!juntos.empty()) {
            ++paginaLinhas;
            ++linha;
            imprime();
        }
    }

    // A document of "." is returned as it is. "J" and "F" choose the CNPJ or CPF format, and any
    // other type, including that of a carrier with no entity, leaves the stored text unformatted.
    std::string documentoTransportadora() const
    {
        std::string cgc = frame::texto(q, "CGC_TRANSPORTADORA");
        if (cgc == ".") return cgc;
        std::string tipo = frame::texto(q, "TIPO_PESSOA_TRANSP");
        if (tipo == "J") return Rotinas::FormataCNPJ(cgc);
        if (tipo == "F") return Rotinas::FormataCPF(cgc);
        return cgc;
    }

    void totais()
    {
        auto valor = [&](const char* campo) { return fmt(MOEDA, q.fieldByName(campo).asFloat()); };
        p.Imp(42, 12, valor("BASE_ICMS"));
        p.Imp(42, 44, valor("IMPOSTO_ICMS"));
        // Constant amounts: the substitution fields were cut from the header query by
        // sqlCabecalhoYarvo(), so they cannot be read here.
        p.Imp(42, 80, "0,00");
        p.Imp(42, 110, "0,00");
        p.Imp(42, 138, valor("TOTAL_PRODUTOS"));
        p.Imp(44, 12, valor("FRETE"));
        p.Imp(44, 44, "0,00");
        p.Imp(44, 80, valor("DESPESAS_ACESSORIAS"));
        p.Imp(44, 110, valor("VALOR_TOTAL_IPI"));
        p.Imp(44, 138, valor("VALOR_TOTAL"));
        p.Imp(47, 1, frame::texto(q, "RAZAO_SOCIAL_TRANSPORTADORA"));
        p.Imp(47, 94, frame::texto(q, "TIPO_FRETE"));
        p.ImpF(47, 102, frame::texto(q, "PLACA_VEICULO"), {print::comp12});
        p.Imp(47, 128, documentoTransportadora());
        p.Imp(49, 1, frame::texto(q, "ENDERECO_TRANSPORTADORA"));
        p.Imp(49, 82, frame::texto(q, "CIDADE_TRANSPORTADORA"));
        p.Imp(49, 120, frame::texto(q, "UF_TRANSPORTADORA"));
        p.Imp(49, 128, frame::texto(q, "INSCRICAO_ESTADUAL_TRANSP"));
        p.Imp(51, 5, frame::texto(q, "QUANTIDADE_VOLUMES"));
        p.Imp(51, 20, frame::texto(q, "ESPECIE_VOLUMES"));
        p.Imp(51, 116, fmt("###.000", q.fieldByName("PESO_BRUTO").asFloat()));
        p.Imp(51, 142, fmt("###.000", q.fieldByName("PESO_LIQUIDO").asFloat()));
    }

    // Starts at the row the caller left in linha, which depends on the number of tax rows above.
    void adicionais()
    {
        if (q.fieldByName("OBSERVACOES_ADICIONAIS").isNull()) return;
        std::string o =
            U_KALDO::TextoEmLinhaUnica(Rotinas::RemoveCaracteresEspeciais(frame::texto(q, "OBSERVACOES_ADICIONAIS")));
        int n = rtl::length(o);
        if (n <= 78) {
            p.Imp(linha, 1, o);
            return;
        }
        p.Imp(linha, 1, pedaco(o, 1, 79));
        // Brings the total to four rows of 79, or 316 characters.
        for (int k = 1; k < 4 && n > 79 * k; ++k) p.Imp(++linha, 1, pedaco(o, 79 * k + 1, 79));
        // A fifth piece is printed only if it lands no lower than row 59. Starting at 54 the first
        // four use rows 54 to 57 and it goes to 58; starting at 57 they reach row 60 and it is
        // left out.
        if (n > 316 && linha < 59) p.Imp(++linha, 1, pedaco(o, 317, 79));
    }
};

} // namespace

// Runs the whole job. The header query is opened before the dialog, while the printer is opened
// only once the dialog is accepted.
void Impressao_Nota_Avulsa_Yarvo(ui::Component* owner, print::MatrixPrinter* printer)
{
    auto& p = *printer;
    data::Query* q = abreCabecalho(owner, sqlCabecalhoYarvo());
    if (!confirma(owner)) return;
    preparaPagina(p, {66, 160, print::Seis, print::S20cpp, std::nullopt});
    p.Abrir();
    // A cancelled set-up prints and marks nothing; a preview marks nothing.
    if (!p.Setup()) return;
    const bool marcar = !p.OpcoesPreview.Preview;
    // Puts the program tag into the shared marking statement; this too depends on an exact match
    // of its text.
    const std::string marcacao = U_KALDO::SubstituiTexto(sqlMarcacao(), "  UPDATE KALDO_MAT.NOTA_SAIDA SET",
                                                         std::string("  UPDATE ") + PRG + " KALDO_MAT.NOTA_SAIDA SET");
    while (!q->eof()) {
        const data::Value seq = q->fieldValue("SEQUENCIAL_NOTA_SAIDA");
        Yarvo r{p, *q};
        r.numero = q->fieldByName("NOTA_SAIDA").asFloat();
        data::Query* itens = abreDetalhe(owner, "Q_Itens", sqlItensYarvo(), seq);
        int linhas = 0;
        for (itens->first(); !itens->eof(); itens->next()) ++linhas;
        r.itemLinhas = linhas;
        // Rounds up to whole forms of 17 rows: 17 rows give 1, 20 give 2 and none gives 0.
        // Observation pieces are counted as rows, wrapped descriptions are not known yet.
        r.orcamento = linhas / 17 + (linhas % 17 ? 1 : 0);
        r.cabecalho();
        r.linha = 18;
        for (itens->first(); !itens->eof(); itens->next()) {
            // Called before each row whatever its kind; ImprimeObservacaoCorpo() relies on this
            // when it steps back one row.
            r.AvancaLinha();
            if (!itens->fieldByName("CODIGO_PRODUTO").isNull()) r.item(*itens);
            else if (!itens->fieldByName("OBSERVACAO_CORPO").isNull())
                r.ImprimeObservacaoCorpo(itens->fieldByName("OBSERVACAO_CORPO").asString());
        }
        data::Query* obs = abreDetalhe(owner, "Q_Observacao", sqlObservacoesIcms(PRG), seq);
        // The first row below the body, whose carry line can stand on row 36. Each note takes up
        // to three rows of 152 characters.
        r.linha = 37;
        for (obs->first(); !obs->eof(); obs->next()) {
            std::string o = U_KALDO::TextoEmLinhaUnica(frame::texto(*obs, "OBSERVACAO"));
            for (int k = 0; k < 3; ++k) {
                std::string t = pedaco(o, 152 * k + 1, 152);
                if (t.empty()) continue;
                p.Imp(r.linha++, 1, t);
            }
        }
        r.totais();
        r.linha = 54;
        data::Query* trib = abreDetalhe(owner, "Q_Tributacao", sqlTributacao(PRG), seq);
        if (!trib->isEmpty()) {
            p.Imp(54, 2, "Nat. Op. Base Calculo ICMS" + std::string(21, ' ') + "Valor do ICMS  Aliquota");
            imprimeTributacao(p, *trib, 54, {2, 11, 24, 49, 66});
            int n = 0;
            for (trib->first(); !trib->eof(); trib->next()) ++n;
            // The table is walked again just to count it. Two tax rows give 54 + 2 + 1 = 57 as the
            // first row for the additional notes; with no tax rows they start at 54.
            r.linha = 54 + n + 1;
        }
        r.adicionais();
        data::Query* ncm = abreDetalhe(owner, "Q_Ncm", sqlNcm(PRG), seq);
        imprimeNcm(p, *ncm, 59, {1, 18, 34, 50});
        r.canhoto();
        // Done after the whole invoice has been sent and before next(), since the marking is given
        // the current row.
        if (marcar) marca(owner, *q, r.numero, marcacao);
        q->next();
        if (!q->eof()) p.Novapagina();
    }
    q->close();
    p.Fechar();
}

BRENVO_ENTRADA_NOTA_AVULSA(ex_impressao_nota_avulsa_yarvo, Impressao_Nota_Avulsa_Yarvo)

} // namespace printing
