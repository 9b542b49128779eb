// Kestov return invoices: 96 x 150 continuous form, one page per return, items limited
// to 20 rows, a stub with the number and a second listing of the items.
#include "framework/routines/Texto.h"
#include "platform/rtl/Exceptions.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"
#include "printing/returninvoices/U_Impressao_Nota_Devolucao.h"

namespace printing {

namespace {

using namespace devolucao;

// Prints a return on Kestov's form in one pass: header, items, totals, carrier, references, stub
// and then a second item listing. The entry function rejects null pointers and passes the page
// geometry to executa. The main item block goes through the inherited blocoItens and itemLinha,
// which share the row linha; the second listing walks the same itens cursor again with a row
// counter of its own. It therefore has to come after blocoItens.
const char* const MOEDA = "###,###,##0.00";
const char* const PESO = "#,###,###.000";

class Kestov : public Devolucoes {
public:
    using Devolucoes::Devolucoes;

protected:
    void imprime() override
    {
        // Formatted once because the number is printed twice, in the header on row 3 and on the
        // stub on row 66.
        std::string numero = mascara("000000", nota);
        p.Imp(3, 100, "XX");
        p.ImpF(3, 120, numero, {print::expandido});
        p.Imp(8, 5, texto("DESCRICAO_NATUREZA_OPERACAO", 40));
        p.Imp(8, 48, texto("CODIGO_NATUREZA_OPERACAO"));
        p.Imp(11, 5, texto("RAZAO_SOCIAL_CLIENTE"));
        p.Imp(11, 92, frame::documentoCliente(texto("TIPO_PESSOA"), texto("CGC_CLIENTE")));
        p.Imp(11, 123, frame::data(principal, "DATA_EMISSAO"));
        p.Imp(13, 5, texto("ENDERECO_CLIENTE"));
        p.Imp(13, 81, texto("BAIRRO_CLIENTE"));
        p.Imp(13, 104, texto("CEP_CLIENTE"));
        p.Imp(13, 123, frame::data(principal, "DATA_ENTRADA"));
        p.Imp(15, 5, texto("CIDADE_CLIENTE"));
        p.Imp(15, 61, texto("FONE_CLIENTE"));
        p.Imp(15, 83, texto("UF_CLIENTE"));
        p.Imp(15, 92, texto("INSCRICAO_ESTADUAL_CLIENTE"));
        p.Imp(15, 123, texto("HORA_ENTRADA"));

        // Counting from row 22, twenty rows end on row 41, one row clear of the totals on row 43.
        // More rows would run into the totals, hence the limit on the next line.
        blocoItens({.primeira = 22, .texto = 16, .desconto = 122, .linhas = 16, .observacao = 16, .largura = 122});
        confereLimite(20);

        p.Imp(43, 21, mascara(MOEDA, valor("BASE_ICMS")));
        p.Imp(43, 46, mascara(MOEDA, valor("IMPOSTO_ICMS")));
        p.Imp(43, 75, mascara(MOEDA, valor("BASE_ICMS_SUBSTITUICAO")));
        p.Imp(43, 101, mascara(MOEDA, valor("IMPOSTO_ICMS_SUBSTITUICAO")));
        p.Imp(43, 126, mascara(MOEDA, valor("TOTAL_PRODUTOS")));
        // The freight box of this form always shows zero.
        p.Imp(45, 21, mascara(MOEDA, 0));
        p.Imp(45, 46, "0,00");
        p.Imp(45, 75, mascara(MOEDA, valor("DESPESAS_ACESSORIAS")));
        p.Imp(45, 101, mascara(MOEDA, valor("VALOR_TOTAL_IPI")));
        p.Imp(45, 126, mascara(MOEDA, valor("VALOR_TOTAL")));

        p.Imp(48, 5, texto("RAZAO_SOCIAL_TRANSPORTADORA"));
        p.Imp(48, 89, texto("TIPO_FRETE"));
        p.ImpF(48, 92, texto("PLACA_VEICULO"), {print::comp12});
        p.Imp(48, 120, texto("CGC_TRANSPORTADORA"));
        p.Imp(50, 5, texto("ENDERECO_TRANSPORTADORA"));
        p.Imp(50, 74, texto("CIDADE_TRANSPORTADORA"));
        p.Imp(50, 102, texto("UF_TRANSPORTADORA"));
        p.Imp(50, 120, texto("INSCRICAO_ESTADUAL_TRANSP"));
        p.Imp(52, 11, texto("QUANTIDADE_VOLUMES"));
        p.Imp(52, 32, texto("ESPECIE_VOLUMES"));
        p.Imp(52, 100, Rotinas::PadLeftSpaces(mascara("#,##0.000", valor("PESO_BRUTO")), 9));
        p.Imp(52, 120, Rotinas::PadLeftSpaces(mascara("#,##0.000", valor("PESO_LIQUIDO")), 9));

        referencias(55, 60, 5);
        p.ImpF(66, 118, numero, {print::expandido});

        // The counter is raised before printing, so the first item lands on row 72. Twenty rows
        // reach row 91, within the 96 of the form.
        int l = 71;
        // The item block has already walked this cursor, so the second listing has to go back to
        // the first record.
        for (itens.first(); !itens.eof(); itens.next()) {
            ++l;
            // A row without a product code, such as a discount, is left out but still uses up its
            // row. If the third record is one, row 74 stays blank and the fourth goes on row 75,
            // in step with the record order.
            if (itens.fieldByName("CODIGO_PRODUTO").isNull()) continue;
            p.Imp(l, 9, direita("#######", valorItem("CODIGO_PRODUTO"), 7));
            p.Imp(l, 17, textoItem("DESCRICAO_PRODUTO", 40));
            p.Imp(l, 101, direita(PESO, valorItem("PESO"), 7));
            p.Imp(l, 108, direita(MOEDA, valorItem("VALOR_UNITARIO"), 10));
            p.Imp(l, 122, direita(MOEDA, valorItem("VALOR_TOTAL_PRODUTO"), 10));
        }
    }

    // Writes one product at linha and leaves the row as it was; moving down is the caller's task.
    // The columns differ from those of the second listing, which has no quantity, unit or tax
    // rate, so a change here does not reach it.
    void itemLinha() override
    {
        p.Imp(linha, 6, direita("#######", valorItem("CODIGO_PRODUTO"), 7));
        p.Imp(linha, 16, textoItem("DESCRICAO_PRODUTO", 40));
        p.Imp(linha, 68, direita("00#.###", valorItem("QUANTIDADE"), 7));
        p.Imp(linha, 78, textoItem("CODIGO_SITUACAO_TRIBUTARIA"));
        p.Imp(linha, 82, textoItem("CODIGO_UNIDADE_MEDIDA", 3));
        p.Imp(linha, 91, direita(PESO, valorItem("PESO"), 7));
        p.Imp(linha, 104, direita(MOEDA, valorItem("VALOR_UNITARIO"), 10));
        p.Imp(linha, 122, direita(MOEDA, valorItem("VALOR_TOTAL_PRODUTO"), 10));
        p.Imp(linha, 134, mascara("#0.0", valorItem("ALIQUOTA_ICMS")));
    }
};

} // namespace

void Impressao_Nota_Devolucao_Velmora_Kestov(JanelaDevolucao* Owner, print::MatrixPrinter* RDprint)
{
    if (!Owner || !RDprint) throw rtl::Exception("Janela de devoluções ou impressora não informada.");
    // The first two numbers are rows and columns: 96 rows at eight lines per inch make a 12-inch
    // page.
    Kestov(*Owner, *RDprint).executa({96, 150, print::Oito, print::S20cpp});
}

} // namespace printing
