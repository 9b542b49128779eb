// Helvant loose invoices: pages of 36 text lines written to "Nota.txt" with a few ESC/P
// codes and sent to the printer port PRN (a configured printer); no printer component.
#include <string>
#include <vector>

#include "framework/routines/Sessao.h"
#include "framework/routines/SqlTexto.h"
#include "framework/routines/Texto.h"
#include "platform/print/Output.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"
#include "printing/loose/NotaAvulsa.h"

namespace printing {

namespace {

using namespace avulsa;
using frame::fmt;

// Writes the selected invoices as fixed-column text into one file and sends that file to the
// printer port once it is closed. For each header row a new Helvant is built over the shared file
// and query; it writes the header, the detail rows and the footer, and its line counters make the
// parts add up to a page of 36 lines. The detail rows are walked twice, first to count them for
// the page allowance and then to print them. The header query must stay on its row until the
// footer is written, because the footer reads it too.
const std::string ESC = "\x1b";

// The invoices are those listed under key 0 in CLAUSULA_IN, with ORIGEM 'M'. The left joins keep
// an invoice that has no carrier or client type, while the inner join drops one without a client
// row. There is no ORDER BY, so the order of the invoices in the file is not fixed.
const char* const SQL_CABECALHO =
    "SELECT NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA.NOTA_SAIDA, NOTA_SAIDA.DATA_EMISSAO, NOTA_SAIDA.VALOR_TOTAL,\n"
    "       NOTA_SAIDA.SITUACAO, NOTA_SAIDA.OBSERVACOES_CORPO OBSERVACAO_NOTA,\n"
    "       CASE WHEN NOTA_SAIDA.TIPO_FRETE = 'C' THEN '1' ELSE '2' END TIPO_FRETE,\n"
    "       CLIENTE.CODIGO_CLIENTE, CLIENTE.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE,\n"
    "       CLIENTE.ENDERECO || ' ' || CLIENTE.NUMERO ENDERECO_CLIENTE, CLIENTE.BAIRRO BAIRRO_CLIENTE,\n"
    "       CLIENTE.CGC CGC_CLIENTE, CLIENTE.INSCRICAO_ESTADUAL INSCRICAO_ESTADUAL_CLIENTE,\n"
    "       CLIENTE.CIDADE CIDADE_CLIENTE, CLIENTE.CEP CEP_CLIENTE, CLIENTE.TIPO_PESSOA, CLIENTE.UF UF_CLIENTE,\n"
    "       TIPO_CLIENTE.DESCRICAO RAMO_ATIVIDADE,\n"
    "       CASE WHEN NOTA_SAIDA.SEQUENCIAL_TRANSPORTADORA IS NULL THEN 'O PROPRIO'\n"
    "            ELSE TRANSPORTADORA.RAZAO_SOCIAL END RAZAO_SOCIAL_TRANSPORTADORA,\n"
    "       KALDO_VEN.CODIGO_NATUREZA(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) CODIGO_NATUREZA_OPERACAO,\n"
    "       KALDO_VEN.DESCRICAO_NATUREZA(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) DESCRICAO_NATUREZA_OPERACAO,\n"
    "       KALDO_FIS.BASE_ICMS(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) BASE_ICMS,\n"
    "       KALDO_FIS.VALOR_ICMS(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) IMPOSTO_ICMS,\n"
    "       KALDO_FIS.VALOR_IPI(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) VALOR_TOTAL_IPI\n"
    "  FROM KALDO_MAT.NOTA_SAIDA NOTA_SAIDA\n"
    "  JOIN KALDO_FIN.CLIENTE CLIENTE ON CLIENTE.CODIGO_CLIENTE = NOTA_SAIDA.CODIGO_CLIENTE\n"
    "  LEFT JOIN KALDO_VEN.TRANSPORTADORA TRANSPORTADORA\n"
    "         ON TRANSPORTADORA.SEQUENCIAL_TRANSPORTADORA = NOTA_SAIDA.SEQUENCIAL_TRANSPORTADORA\n"
    "  LEFT JOIN KALDO_FIN.TIPO_CLIENTE TIPO_CLIENTE\n"
    "         ON TIPO_CLIENTE.SEQUENCIAL_TIPO_CLIENTE = CLIENTE.SEQUENCIAL_TIPO_CLIENTE\n"
    " WHERE NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 0)\n"
    "   AND NOTA_SAIDA.ORIGEM = 'M'";

// Items, discounts and due dates of the invoice; an item worth nothing has no discount
// percentage instead of a division by zero.
const char* const SQL_ITENS =
    "SELECT 'I' TIPO, I.DESCRICAO, I.QUANTIDADE, I.VALOR_UNITARIO, I.VALOR_TOTAL, I.INSS, I.IRRF, I.IPI, I.ICMS,\n"
    "       CASE WHEN I.DESCONTO_PERCENTUAL <> 0 OR I.DESCONTO_PERCENTUAL IS NULL THEN I.DESCONTO_PERCENTUAL\n"
    "            WHEN I.QUANTIDADE * I.VALOR_UNITARIO = 0 THEN 0\n"
    "            ELSE ROUND(I.DESCONTO_VALOR * 100 / (I.QUANTIDADE * I.VALOR_UNITARIO), 2) END\n"
    "         PERCENTUAL_DESCONTO,\n"
    "       (SELECT SUM(CASE WHEN X.IPI_VALOR = 0 THEN ROUND(X.VALOR_TOTAL * X.IPI / 100, 2)\n"
    "                        ELSE X.IPI_VALOR END)\n"
    "          FROM KALDO_MAT.ITEM_NOTA_SERVICO X WHERE X.SEQUENCIAL_NOTA_SAIDA = :SEQ_NOTA) VALOR_IPI\n"
    "  FROM KALDO_MAT.ITEM_NOTA_SERVICO I WHERE I.SEQUENCIAL_NOTA_SAIDA = :SEQ_NOTA\n"
    "UNION ALL\n"
    "SELECT 'D' TIPO, CASE D.TIPO WHEN 'PR' THEN 'DESCONTO PROMOCIONAL' WHEN 'ES' THEN '(#) DESCONTO ESPECIAL'\n"
    "                             WHEN 'CO' THEN 'DESCONTO CONCEDIDO' WHEN 'TR' THEN 'DESCONTO PROMOCIONAL **'\n"
    "                             ELSE '' END DESCRICAO,\n"
    "       0, D.PERCENTUAL, D.VALOR, 0, 0, 0, 0, 0, 0\n"
    "  FROM KALDO_MAT.NOTA_SAIDA_DESCONTO D WHERE D.SEQUENCIAL_NOTA_SAIDA = :SEQ_NOTA\n"
    "UNION ALL\n"
    "SELECT 'T' TIPO, NVL(TO_CHAR(T.DATA_VENCIMENTO, 'DD/MM/YYYY'), 'C/APRES') DESCRICAO,\n"
    "       0, NVL(T.VALOR, 0), 0, 0, 0, 0, 0, 0, 0\n"
    "  FROM KALDO_FIN.TITULO_RECEBER T\n"
    "  JOIN KALDO_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_NOTA_SAIDA = T.SEQUENCIAL_NOTA_SAIDA\n"
    " WHERE T.SEQUENCIAL_NOTA_SAIDA = :SEQ_NOTA\n"
    " GROUP BY T.DATA_VENCIMENTO, T.VALOR";

// Gives exactly largura characters: with width 5, "AB" gets three blanks and "ABCDEFG" is cut to
// "ABCDE". Whatever follows on the line therefore keeps its column.
std::string AlinhaEsquerda(const std::string& texto, int largura)
{
    return rtl::copy(rtl::padRight(texto, largura), 1, largura);
}

std::string brancos(int n) { return Rotinas::Espacos(n); }

// State of one invoice while it is written. The file and the query belong to the caller; building
// a new object per invoice is what resets the counters and flags.
struct Helvant {
    print::PortTextFile& f;
    const data::Query& q;
    double numero = 0;
    // Position on the form, not a count of lines written: the header writes 16 lines and sets this
    // to 21.
    int linha = 0;
    // Body lines on the current page, including the carried-over line and the due date heading.
    int paginaLinhas = 0;
    // Page breaks still allowed; the caller sets it and each break takes one away.
    double orcamento = 0;
    // Sum of VALOR_TOTAL over the item rows, for the carry lines; discounts and due dates do not
    // enter it.
    double transportado = 0;
    // "S" from a full page until the DE TRANSPORTE line is written, otherwise "N".
    std::string transporte = "N";
    bool cabecalhoVencimentos = true;

    void LinhasEmBranco(int n)
    {
        for (int i = 0; i < n; ++i) f.writeLine();
    }

    // Writes 16 lines, on the first page and on continuation pages alike. Adding or removing a
    // line here upsets the 36-line page and the value given to linha at the end.
    void cabecalho()
    {
        // Each control code sits on a line of its own and so uses up paper. ESC 0 selects 1/8 inch
        // line spacing, ESC 2 goes back to 1/6 inch, and ESC G to ESC H prints the number in
        // double strike.
        f.writeLine(ESC + "0");
        f.writeLine(ESC + "2");
        f.writeLine(ESC + "G");
        f.writeLine(ESC + "\x12" + brancos(69) + AlinhaDireita(fmt("#######0", numero), 8));
        f.writeLine(ESC + "H");
        f.writeLine();
        f.writeLine(brancos(60) + AlinhaEsquerda(frame::texto(q, "CODIGO_NATUREZA_OPERACAO"), 7));
        f.writeLine(brancos(60) + frame::data(q, "DATA_EMISSAO"));
        f.writeLine();
        f.writeLine();
        // The widths in these rows line up the right-hand block: 8 + 44 + 4, 8 + 35 + 13 and 8 +
        // 27 + 21 all give 56 characters before it.
        f.writeLine(brancos(8) + AlinhaEsquerda(frame::texto(q, "RAZAO_SOCIAL_CLIENTE"), 44) + brancos(4) +
                    frame::texto(q, "CEP_CLIENTE"));
        f.writeLine(brancos(8) + AlinhaEsquerda(frame::texto(q, "ENDERECO_CLIENTE"), 35) + brancos(13) +
                    AlinhaEsquerda(frame::texto(q, "BAIRRO_CLIENTE"), 17));
        f.writeLine(brancos(8) + AlinhaEsquerda(frame::texto(q, "CIDADE_CLIENTE"), 27) + brancos(21) +
                    frame::texto(q, "UF_CLIENTE"));
        f.writeLine(brancos(8) +
                    AlinhaEsquerda(frame::documentoCliente(frame::texto(q, "TIPO_PESSOA"), frame::texto(q, "CGC_CLIENTE"), false),
                                   23) +
                    brancos(24) + AlinhaEsquerda(frame::texto(q, "INSCRICAO_ESTADUAL_CLIENTE"), 16));
        LinhasEmBranco(2);
        linha = 21;
    }

    // The row type decides the layout and also what VALOR_UNITARIO means: a unit price for I, the
    // discount percentage for D and the title's amount for a due date, because the UNION puts them
    // in the same column.
    void linhaCorpo(const data::Query& i)
    {
        std::string tipo = frame::texto(i, "TIPO");
        if (tipo == "I") {
            f.writeLine(brancos(1) + AlinhaDireita(fmt("#,###,##0", i.fieldByName("QUANTIDADE").asFloat()), 8) +
                        brancos(1) + AlinhaEsquerda(frame::texto(i, "DESCRICAO"), 38) + brancos(1) +
                        AlinhaDireita(fmt("##,###,##0.0000", i.fieldByName("VALOR_UNITARIO").asFloat()), 9) +
                        brancos(2) + AlinhaDireita(fmt("#,###,##0.00", i.fieldByName("VALOR_TOTAL").asFloat()), 10));
            transportado += i.fieldByName("VALOR_TOTAL").asFloat();
        } else if (tipo == "D") {
            std::string t = frame::texto(i, "DESCRICAO") + " (" +
                            AlinhaDireita(fmt("##0.00", i.fieldByName("VALOR_UNITARIO").asFloat()) + "%", 7) + " )";
            f.writeLine(brancos(2) + AlinhaEsquerda(t, 40) + brancos(16) +
                        AlinhaDireita(fmt("##,###,##0.00", i.fieldByName("VALOR_TOTAL").asFloat()), 12));
        } else {
            // The heading is written once per invoice, before the first due date, and is a line of
            // its own, so both counters must move with it.
            if (cabecalhoVencimentos) {
                cabecalhoVencimentos = false;
                f.writeLine(brancos(12) + "VENCIMENTO(s):");
                ++paginaLinhas;
                ++linha;
            }
            f.writeLine(brancos(13) + frame::texto(i, "DESCRICAO") + "  -  " +
                        AlinhaDireita(fmt("##,###,##0.00", i.fieldByName("VALOR_UNITARIO").asFloat()), 12));
        }
    }

    void corpo(data::Query& itens)
    {
        // Rewinds the query, which the caller has already walked to its end to count the rows.
        for (itens.first(); !itens.eof(); itens.next()) {
            if (transporte == "S" && transportado != 0) {
                f.writeLine(brancos(7) + "DE TRANSPORTE" + brancos(40) +
                            AlinhaDireita(fmt("##,###,##0.00", transportado), 12));
                transportado = 0;
                transporte = "N";
                // linha is not raised for this line: the increment at the end of the loop, run
                // just after the header reset it to 21, has already made room for it.
                ++paginaLinhas;
            }
            ++paginaLinhas;
            linhaCorpo(itens);
            // A full page has 16 header lines, 12 body lines, the A TRANSPORTAR line and 7 blank
            // ones, which makes 36, so the next header starts at the top of a form.
            if (paginaLinhas >= 12) {
                transporte = "S";
                f.writeLine(ESC + "\x12" + brancos(5) + "A TRANSPORTAR" + brancos(40) +
                            AlinhaDireita(fmt("##,###,##0.00", transportado), 12));
                if (orcamento != 0) {
                    LinhasEmBranco(7);
                    cabecalho();
                    orcamento -= 1;
                    paginaLinhas = 0;
                }
            }
            ++linha;
        }
    }

    // Fills the page to 36 lines. With three item rows linha is 24, so 11 blank lines bring it to
    // 35, three footer lines follow, and linha goes to 41 and gets three more blanks: 16 + 3 + 11
    // + 3 + 3 = 36.
    void rodape()
    {
        while (linha <= 34) {
            f.writeLine();
            ++linha;
        }
        std::string o = U_KALDO::TextoEmLinhaUnica(frame::texto(q, "OBSERVACAO_NOTA"));
        std::string total = AlinhaDireita(fmt("#,###,##0.00", q.fieldByName("VALOR_TOTAL").asFloat()), 12);
        if (!o.empty()) {
            // The note is cut into three pieces of 55 characters, and text after character 165 is
            // not printed. The invoice total shares the third line, so both branches must write
            // three lines.
            f.writeLine(brancos(1) + pedaco(o, 1, 55));
            f.writeLine(brancos(1) + AlinhaEsquerda(pedaco(o, 56, 55), 55));
            f.writeLine(brancos(1) + AlinhaEsquerda(pedaco(o, 111, 55), 55) + brancos(1) + total);
        } else {
            f.writeLine();
            f.writeLine();
            f.writeLine(brancos(58) + total);
        }
        // Adds 6 for three written lines because linha follows the form's scale, on which the
        // closing loop ends at 44.
        linha += 6;
        while (linha <= 43) {
            f.writeLine();
            ++linha;
        }
    }
};

} // namespace

// Writes all the invoices, sends the file, then marks them. An exception while writing or sending
// leaves before the updates, so no invoice is marked by that run.
void Impressao_Nota_Avulsa_Helvant(ui::Component* owner, print::MatrixPrinter* /*printer*/)
{
    print::PortTextFile arquivo("Nota.txt");
    data::Query* q = abreCabecalho(owner, SQL_CABECALHO);
    // Every invoice of key 0 goes into the file, one after the other.
    std::vector<data::Value> escritas;
    for (; !q->eof(); q->next()) {
        Helvant h{arquivo, *q};
        // The form shows the invoice's own number.
        h.numero = q->fieldByName("NOTA_SAIDA").asFloat();
        auto itens = abreLivre(SQL_ITENS, q->fieldValue("SEQUENCIAL_NOTA_SAIDA"));
        int linhas = 0;
        for (itens->first(); !itens->eof(); itens->next()) ++linhas;
        // Rows divided by 12, rounded up: 12 rows give 1, 13 give 2 and none give 0.
        h.orcamento = linhas / 12 + (linhas % 12 ? 1 : 0);
        h.cabecalho();
        h.corpo(*itens);
        h.rodape();
        escritas.push_back(q->fieldValue("SEQUENCIAL_NOTA_SAIDA"));
    }
    q->close();
    // Closed before sending, because the file is sent by name and its text must be completely
    // written by then.
    arquivo.close();
    // The file goes to the printer port before any invoice is marked.
    print::sendFileToPort("Nota.txt", "PRN");
    // When numbering does not happen at print time, SITUACAO is left as it was.
    if (!numeraNaImpressao()) return;
    for (const auto& seq : escritas) {
        auto* m = novaConsulta(owner, "Q_Marca", "UPDATE KALDO_MAT.NOTA_SAIDA SET SITUACAO = 'I' "
                                                 "WHERE SEQUENCIAL_NOTA_SAIDA = :1");
        m->params()[0].setInteger(data::valueAsInteger(seq));
        m->execSql();
    }
}

BRENVO_ENTRADA_NOTA_AVULSA(ex_impressao_nota_avulsa_helvant, Impressao_Nota_Avulsa_Helvant)

} // namespace printing
