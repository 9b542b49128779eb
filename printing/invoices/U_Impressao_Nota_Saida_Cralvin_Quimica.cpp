// Cralvin_Quimica layout: 66 x 166 form after the print dialog, invoice already
// numbered, continuation sheets of 15 item rows (14 after the first), IPI per item and
// the due dates of the titles.
#include "printing/invoices/U_Impressao_Nota_Saida_Cralvin_Quimica.h"

#include <vector>

#include "framework/routines/Consulta.h"
#include "framework/routines/SqlTexto.h"
#include "framework/routines/Texto.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/NotaContinuada.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"

namespace printing {

using namespace frame;
using print::Fonte;

namespace {

// Lays out invoices for the chemical company's form, using the same NotaContinuada flow as the
// ordinary Cralvin form but with its own positions, observation query and due date line. The
// constructor fills the layout values, and nota() then works through the overrides, which print at
// fixed rows or at the shared linha. Besides the current invoice row, sqlObservacao depends on two
// other queries of the window, whose state decides which customer the tax observations are looked
// up for.
class CralvinQuimica : public NotaContinuada {
public:
    // The base constructor runs first, so these assignments replace its values; a setting not
    // listed here keeps what the base gave it.
    CralvinQuimica(NotaFaturada& janela, print::MatrixPrinter& impressora) : NotaContinuada(janela, impressora)
    {
        N = 15;
        // With one row per item, 15 items starting at row 20 end at row 34, which leaves row 35
        // free before the observations at 36. Change N, this row and linhaObservacao together.
        primeiraLinha = 20;
        colunaTexto = 3;
        linhaObservacao = 36;
        linhaNota = 37;
        tamanhoNota = 140;
        // The same number as the PRG tag in the SQL texts of this class.
        prg = "6811";
        portaPorTipo = false;
        emissaoAutorizada = false;
        t.transp[0] = 4;
        t.transp[1] = 100;
        t.transp[2] = 104;
        t.asteriscoFrete = 100;
        t.end[0] = 4;
        t.end[1] = 84;
        t.end[2] = 122;
        // Index 0 is not set here and so keeps the base's column.
        t.vol[1] = 22;
        t.vol[2] = 52;
        t.vol[3] = 118;
        t.vol[4] = 144;
        t.linhaPedido = 50;
    }

protected:
    // Pieces of 150, 145 and 150 characters; the third one indented.
    void ImprimeObservacao(const std::string& texto) override
    {
        // The text is put on a single line before cutting, because the pieces are counted in
        // characters and each takes one printed row. This local t hides the member t that holds
        // the layout columns.
        std::string t = U_KALDO::TextoEmLinhaUnica(texto);
        struct Peca {
            int inicio, tamanho, coluna;
        };
        // The pieces join without gap or overlap: 1 to 150, 151 to 295 and 296 to 445. Anything
        // from character 446 on is not printed.
        for (Peca pc : {Peca{1, 150, 3}, Peca{151, 145, 3}, Peca{296, 150, 6}}) {
            std::string parte = rtl::copy(t, pc.inicio, pc.tamanho);
            // An empty piece uses no row: a text of 200 characters prints 150 and 50 and moves
            // linha by two. On return linha is the row after the last piece.
            if (parte.empty()) continue;
            p.Imp(linha, pc.coluna, parte);
            ++linha;
        }
    }

    // The seal row of a load list whose seal number is a single point.
    bool ignorada(data::Query& i) override
    {
        // The match is exact, including the dots and the two blanks before the point, so a row
        // with a real seal number does not match.
        return i.fieldByName("DESCRICAO").asString() == "NUMERO DO LACRE..........:  .";
    }

    // The sheet flag is unused: each sheet gets the same header, and this form has no fiscal seal
    // line.
    void cabecalho(bool) override
    {
        bool estrangeiro = texto(q(), "TIPO_PESSOA") == "E";
        p.Imp(4, 108, "XX");
        p.ImpF(4, 144, fmt("000000", j.numero_nota_inicial), {Fonte::expandido});
        p.ImpF(9, 5, texto(q(), "DESCRICAO_NATUREZA_OPERACAO", 40), {Fonte::comp17});
        p.Imp(9, 50, naturezaFormatada(texto(q(), "CODIGO_NATUREZA_OPERACAO")));
        p.Imp(12, 5, texto(q(), "NOME_CLIENTE"));
        p.Imp(12, 105, estrangeiro ? "00.000.000/0000-00"
                                   : documentoCliente(texto(q(), "TIPO_PESSOA"), texto(q(), "CGC_CLIENTE")));
        p.Imp(12, 148, data(q(), "DATA_EMISSAO"));
        p.Imp(14, 5, texto(q(), "ENDERECO_CLIENTE"));
        p.Imp(14, 90, texto(q(), "BAIRRO_CLIENTE"));
        p.Imp(14, 124, texto(q(), "CEP_CLIENTE"));
        p.Imp(14, 148, data(q(), "DATA_SAIDA"));
        p.Imp(16, 5, texto(q(), "CIDADE_CLIENTE"));
        p.Imp(16, 66, texto(q(), "FONE_CLIENTE"));
        p.Imp(16, 96, texto(q(), "UF_CLIENTE"));
        p.Imp(16, 106, estrangeiro ? "ISENTO" : texto(q(), "INSCRICAO_ESTADUAL_CLIENTE"));
    }

    // Like the other form's version it leaves linha unchanged, and a zero quantity leaves its
    // column blank.
    void linhaProduto(data::Query& i) override
    {
        p.Imp(linha, 6, NotaFaturada::RetRec(fmt("#######", i.fieldByName("CODIGO_PRODUTO").asFloat()), 7));
        p.Imp(linha, 22, texto(i, "DESCRICAO", 40));
        p.Imp(linha, 63, texto(i, "CODIGO_CLASSIFICACAO", 4));
        p.Imp(linha, 67, texto(i, "CODIGO_SITUACAO_TRIBUTARIA"));
        p.Imp(linha, 75, texto(i, "CODIGO_UNIDADE_MEDIDA", 3));
        if (i.fieldByName("QUANTIDADE").asFloat() != 0)
            p.Imp(linha, 82, direita("00#.###", i.fieldByName("QUANTIDADE").asFloat(), 7));
        p.Imp(linha, 97, direita("###,###,##0.00", i.fieldByName("VALOR_UNITARIO").asFloat(), 10));
        p.Imp(linha, 112, direita("###,###,##0.00", i.fieldByName("TOTAL_ITEM").asFloat(), 10));
        // Both rates print without decimals, while the ordinary form shows the ICMS rate with one.
        p.Imp(linha, 135, fmt("#0", i.fieldByName("ALIQUOTA_ICMS").asFloat()));
        p.Imp(linha, 142, fmt("#0", i.fieldByName("ALIQUOTA_IPI").asFloat()));
        p.Imp(linha, 150, fmt("###,###,##0.00", i.fieldByName("VALOR_IPI").asFloat()));
    }

    void rodape(bool) override
    {
        // The label's 9 characters count towards the 60, so the text ends by column 90, before the
        // total at 96.
        p.Imp(61, 31, rtl::copy("Cliente: " + texto(q(), "NOME_CLIENTE"), 1, 60));
        p.Imp(61, 96, "Valor Total: " + dinheiro("VALOR_TOTAL"));
        if (!q().fieldByName("FILIAL_LOCAL_ENTREGA").isNull())
            p.Imp(62, 31, Rotinas::RemoveCaracteresEspeciais(
                              rtl::copy("Local de Entrega: " + texto(q(), "FILIAL_LOCAL_ENTREGA"), 1, 70)));
        p.ImpF(62, 142, fmt("000000", j.numero_nota_inicial), {Fonte::expandido});
    }

    // Used for sheets that have a successor; the last sheet gets its number from fimDaNota.
    void fechaFolha() override
    {
        p.Imp(56, 3, "Folha " + dois(folha) + " / " + dois(totalFolhas) + " - Continua...");
        asteriscos();
        rodape(false);
    }

    // Returns only the SQL text. The caller has to bind SEQUENCIAL_NOTA_SAIDA and read the rows
    // from the column OBSERVACAO, an alias both variants keep.
    std::string sqlObservacao() override
    {
        // A query that is not open counts as zero, so its field is not touched.
        auto contagem = [](data::Query& c, const char* campo) {
            return c.active() ? c.fieldByName(campo).asFloat() : 0.0;
        };
        // Both counts must be zero or less for the invoice's own customer to be used. With 0 in
        // the first query and 2 in the second, the customer of the order is taken instead. Both
        // queries must therefore already reflect the invoice being printed.
        bool clienteDaNota =
            contagem(j.Q_VerificaZazadari, "quantidade") <= 0 && contagem(j.Q_VerificaDistribuicao, "Quantidade") <= 0;
        // Shared by both SELECTs, so a table added here must go into both FROM lists. The joins
        // are inner ones: an invoice without an order yields no observations. Group rows with the
        // decree flag at 1 count only for customers who also have it at 1, while rows with 0 count
        // for any customer. The std::string around the conditional is needed because two character
        // literals cannot be added with +.
        const std::string condicoes =
            " WHERE ITEM_SAIDA_PRODUTO.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA\n"
            "   AND PRODUTO.SEQUENCIAL_PRODUTO = ITEM_SAIDA_PRODUTO.SEQUENCIAL_PRODUTO\n"
            "   AND NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA = ITEM_SAIDA_PRODUTO.SEQUENCIAL_NOTA_SAIDA\n"
            "   AND PEDIDO.SEQUENCIAL_PEDIDO = NOTA_SAIDA.SEQUENCIAL_PEDIDO\n"
            "   AND ESTADO.UF = CLIENTE.UF\n"
            "   AND ITEM_GRUPO_ICMS.SEQUENCIAL_CATEGORIA_PEDIDO = PEDIDO.SEQUENCIAL_CATEGORIA_PEDIDO\n"
            "   AND ITEM_GRUPO_ICMS.SEQUENCIAL_GRUPO_ICMS = PRODUTO.SEQUENCIAL_GRUPO_ICMS\n"
            "   AND ITEM_GRUPO_ICMS.DESTINO = ESTADO.CODIGO_REGIAO_UF\n" +
            std::string(clienteDaNota ? "   AND CLIENTE.CODIGO_CLIENTE = NOTA_SAIDA.CODIGO_CLIENTE\n"
                                      : "   AND CLIENTE.CODIGO_CLIENTE = PEDIDO.CODIGO_CLIENTE\n") +
            "   AND RTRIM(ITEM_GRUPO_ICMS.OBSERVACAO) IS NOT NULL\n"
            "  AND (((ITEM_GRUPO_ICMS.REGIME_RICMS_DECRETO_49113 = 1) AND (CLIENTE.REGIME_RICMS_DECRETO_49113 = 1))\n"
            "         OR (ITEM_GRUPO_ICMS.REGIME_RICMS_DECRETO_49113 = 0))";
        // The two texts name the same seven tables in a different order; the real difference, the
        // source of the customer, is already inside condicoes. DISTINCT makes items with the same
        // observation give one row.
        if (clienteDaNota)
            return "SELECT /*PRG#6811*/ distinct(REPLACE(SUBSTR(ITEM_GRUPO_ICMS.OBSERVACAO,1,150),CHR(13),'')) OBSERVACAO\n"
                   "  FROM KALDO_VEN.ITEM_GRUPO_ICMS, KALDO_MAT.ESTADO, KALDO_VEN.ITEM_SAIDA_PRODUTO, KALDO_MAT.NOTA_SAIDA,\n"
                   "       KALDO_VEN.PEDIDO, KALDO_FIN.CLIENTE, KALDO_VEN.PRODUTO\n" +
                   condicoes;
        return "SELECT /*PRG#6811*/ DISTINCT REPLACE(SUBSTR(ITEM_GRUPO_ICMS.OBSERVACAO,1,150),CHR(13),'') OBSERVACAO\n"
               "  FROM KALDO_MAT.ESTADO, KALDO_VEN.PRODUTO, KALDO_FIN.CLIENTE, KALDO_VEN.PEDIDO, KALDO_MAT.NOTA_SAIDA,\n"
               "       KALDO_VEN.ITEM_SAIDA_PRODUTO, KALDO_VEN.ITEM_GRUPO_ICMS\n" +
               condicoes;
    }

    // "Data Vencimento: " with the date of a lone title (or nothing without titles), else each
    // due date after " / ", also when all the titles fall due on one date.
    void vencimentos()
    {
        // The left joins keep the invoice row even without titles: it then comes back once, with a
        // null date and a count of 1, since COUNT(*) counts rows and not titles.
        auto v = U_KALDO::detail::abre(
            {"SELECT /*PRG#6811*/ tr.Data_Vencimento, COUNT(*) num",
             "  FROM KALDO_MAT.nota_saida ns",
             "  LEFT JOIN kaldo_fin.relacionamento_titulo_receber rtr",
             "    ON rtr.SEQUENCIAL_NOTA_SAIDA = ns.SEQUENCIAL_NOTA_SAIDA",
             "  LEFT JOIN kaldo_fin.titulo_receber tr ON tr.sequencial_titulo_receber = rtr.sequencial_titulo_receber",
             " WHERE ns.codigo_empresa = :codigo_empresa AND ns.sequencial_nota_saida = :sequencial_nota_saida",
             " GROUP BY tr.Data_Vencimento",
             " ORDER BY tr.Data_Vencimento"},
            {{"codigo_empresa", q().fieldValue("CODIGO_EMPRESA")},
             {"sequencial_nota_saida", q().fieldValue("SEQUENCIAL_NOTA_SAIDA")}});
        std::vector<std::string> datas;
        double titulos = 0;
        for (v->first(); !v->eof(); v->next()) {
            datas.push_back(data(*v, "Data_Vencimento"));
            titulos += v->fieldByName("num").asFloat();
        }
        std::string t = "Data Vencimento: ";
        // The number of rows alone is not enough: two titles due on one date give a single row
        // with num 2, which must take the branch with the separator. No rows at all also goes
        // there and leaves just the label.
        if (datas.size() == 1 && titulos <= 1)
            t += datas[0];
        else
            for (const auto& d : datas) t += " / " + d;
        // The label takes 17 of the 60 characters. With dates of ten characters each entry adds
        // 13, so three fit whole (17 + 39 = 56) and a fourth is cut.
        p.Imp(56, 5, rtl::copy(t, 1, 60));
    }

    void fimDaNota() override
    {
        totais();
        bool estado = comEstado();
        if (estado) {
            resumo(51, 3);
            // Relies on linha as it stands after resumo: 52 moves the start to 53, any other value
            // starts at 52. With more than one sheet the second argument is 55, ahead of the Folha
            // line on row 56.
            pauta(linha == 52 ? 53 : 52, totalFolhas > 1 ? 55 : 56);
            vencimentos();
        } else {
            contrato(50, 60);
            notaPedido(51, 2);
            cotacao(53);
        }
        // Shares row 56 with the due dates, which start at column 5, hence the start further
        // right.
        if (totalFolhas > 1) p.Imp(56, 45, "Folha " + dois(totalFolhas) + " / " + dois(totalFolhas));
        letras(57, {3, 18, 34, 50});
        rodape(true);
    }
};

} // namespace

void Impressao_Nota_Saida_Cralvin_Quimica(void* F_Nota_Faturada)
{
    NotaFaturada& j = janelaDe(F_Nota_Faturada);
    // Cancelling leaves before the form is opened or an invoice row is read; control then goes
    // back to the caller.
    if (!j.PrintDialog1.Execute()) return;
    auto& p = j.RDprint;
    abreFormulario(j, 66, 166, print::Seis);
    auto& q = j.Q_Imprime_Nota;
    // Each invoice gets its own object, so the constructor's layout and fresh counters apply to
    // each one.
    for (; !q.eof(); q.next()) CralvinQuimica(j, p).nota();
    q.close();
}

} // namespace printing
