// Velmora return invoices: companies 4 and 5 go to their plants' layouts; the others
// print on the 86 x 160 form, items from line 33.
#include "framework/routines/Texto.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Driver.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"
#include "printing/returninvoices/U_Impressao_Nota_Devolucao.h"

namespace printing {

namespace {

using namespace devolucao;

// Prints a return on Velmora's general form, or hands it to the Kestov or Ombrel layout according
// to the company. The entry functions check both pointers before they look up the company, because
// the lookup dereferences the window. On the general path a Velmora object is built and executa
// receives the page geometry. imprime then places header, items, totals, carrier and references at
// fixed positions, while itemLinha writes one product on the inherited row linha. The second entry
// function chooses between the two plant layouts only.
const char* const MOEDA = "###,###,##0.00";
const char* const PESO = "#,###,###.000";

class Velmora : public Devolucoes {
public:
    using Devolucoes::Devolucoes;

protected:
    // Writes the page from top to bottom at literal row and column pairs. The totals stay on row
    // 56 however few items there are, so the item block has to end above that row.
    void imprime() override
    {
        p.ImpF(4, 117, mascara("000000", nota), {print::expandido});
        p.Imp(6, 116, "XX");
        p.ImpF(12, 1, texto("DESCRICAO_NATUREZA_OPERACAO", 40), {print::comp17});
        p.Imp(12, 51, texto("CODIGO_NATUREZA_OPERACAO"));
        p.Imp(16, 1, texto("RAZAO_SOCIAL_CLIENTE"));
        p.Imp(16, 96, frame::documentoCliente(texto("TIPO_PESSOA"), texto("CGC_CLIENTE")));
        p.Imp(16, 140, frame::data(principal, "DATA_EMISSAO"));
        p.Imp(19, 1, texto("ENDERECO_CLIENTE"));
        p.Imp(19, 83, texto("BAIRRO_CLIENTE"));
        p.Imp(19, 112, texto("CEP_CLIENTE"));
        p.Imp(19, 140, frame::data(principal, "DATA_ENTRADA"));
        p.Imp(21, 1, texto("CIDADE_CLIENTE"));
        p.Imp(21, 61, texto("FONE_CLIENTE"));
        p.Imp(21, 89, texto("UF_CLIENTE"));
        p.Imp(21, 96, texto("INSCRICAO_ESTADUAL_CLIENTE"));
        p.Imp(21, 140, texto("HORA_ENTRADA"));

        // Designated initialisers must keep the order in which the struct declares its members.
        // Counting from row 33, twenty rows end on row 52, which leaves rows 53 to 55 free before
        // the totals.
        blocoItens({.primeira = 33, .texto = 11, .desconto = 135, .linhas = 8, .observacao = 11, .largura = 141});
        confereLimite(20);

        p.Imp(56, 19, mascara(MOEDA, valor("BASE_ICMS")));
        p.Imp(56, 50, mascara(MOEDA, valor("IMPOSTO_ICMS")));
        p.Imp(56, 85, mascara(MOEDA, valor("BASE_ICMS_SUBSTITUICAO")));
        p.Imp(56, 115, mascara(MOEDA, valor("IMPOSTO_ICMS_SUBSTITUICAO")));
        p.Imp(56, 145, mascara(MOEDA, valor("TOTAL_PRODUTOS")));
        // The freight box always shows zero; the insurance zero and the other expenses
        // share the form's positions, the expenses written last.
        p.Imp(59, 19, mascara(MOEDA, 0));
        p.Imp(59, 54, "0,00");
        p.Imp(59, 50, mascara(MOEDA, valor("DESPESAS_ACESSORIAS")));
        p.Imp(59, 115, mascara(MOEDA, valor("VALOR_TOTAL_IPI")));
        p.Imp(59, 145, mascara(MOEDA, valor("VALOR_TOTAL")));

        p.Imp(63, 2, texto("RAZAO_SOCIAL_TRANSPORTADORA"));
        p.Imp(63, 95, texto("TIPO_FRETE"));
        p.ImpF(63, 100, texto("PLACA_VEICULO"), {print::comp12});
        p.Imp(63, 126, texto("CGC_TRANSPORTADORA"));
        p.Imp(65, 2, texto("ENDERECO_TRANSPORTADORA"));
        p.Imp(65, 90, texto("CIDADE_TRANSPORTADORA"));
        p.Imp(65, 120, texto("UF_TRANSPORTADORA"));
        p.Imp(65, 126, texto("INSCRICAO_ESTADUAL_TRANSP"));
        p.Imp(68, 11, texto("QUANTIDADE_VOLUMES"));
        p.Imp(68, 20, texto("ESPECIE_VOLUMES"));
        // The mask gives 12.5 six characters, so padding to 9 puts three blanks in front and keeps
        // the last digits of both weights in a fixed column.
        p.Imp(68, 120, Rotinas::PadLeftSpaces(mascara("#,##0.000", valor("PESO_BRUTO")), 9));
        p.Imp(68, 146, Rotinas::PadLeftSpaces(mascara("#,##0.000", valor("PESO_LIQUIDO")), 9));

        referencias(72, 78, 2);
    }

    // Prints at linha without advancing it; the caller owns the row. A description of 40
    // characters from column 11 ends on column 50, clear of the quantity at 60.
    void itemLinha() override
    {
        p.Imp(linha, 1, direita("#######", valorItem("CODIGO_PRODUTO"), 7));
        p.Imp(linha, 11, textoItem("DESCRICAO_PRODUTO", 40));
        p.Imp(linha, 60, direita("00#.###", valorItem("QUANTIDADE"), 7));
        p.Imp(linha, 69, textoItem("CLASSIFICACAO_FISCAL", 5));
        p.Imp(linha, 76, textoItem("CODIGO_SITUACAO_TRIBUTARIA"));
        p.Imp(linha, 84, textoItem("CODIGO_UNIDADE_MEDIDA", 3));
        p.Imp(linha, 97, direita(PESO, valorItem("PESO"), 7));
        p.Imp(linha, 113, direita(MOEDA, valorItem("VALOR_UNITARIO"), 10));
        p.Imp(linha, 135, direita(MOEDA, valorItem("VALOR_TOTAL_PRODUTO"), 10));
        p.Imp(linha, 148, mascara("#0.0", valorItem("ALIQUOTA_ICMS")));
    }
};

} // namespace

void Impressao_Nota_Devolucao_Velmora(JanelaDevolucao* Owner, print::MatrixPrinter* RDprint)
{
    if (!Owner || !RDprint) throw rtl::Exception("Janela de devoluções ou impressora não informada.");
    double empresa = empresaDaDevolucao(*Owner);
    // Neither plant branch has a return of its own. It relies on abortaSilencioso to leave the
    // function; if that call came back, the general form below would be printed as well.
    if (empresa == 4) {
        Impressao_Nota_Devolucao_Velmora_Kestov(Owner, RDprint);
        frame::abortaSilencioso();
    }
    if (empresa == 5) {
        Impressao_Nota_Devolucao_Velmora_Ombrel(Owner, RDprint);
        frame::abortaSilencioso();
    }
    Velmora(*Owner, *RDprint).executa({86, 160, print::Oito, print::S20cpp});
}

void Impressao_Nota_Devolucao_Velmora_Continuo(JanelaDevolucao* Owner, print::MatrixPrinter* RDprint)
{
    if (!Owner || !RDprint) throw rtl::Exception("Janela de devoluções ou impressora não informada.");
    // Zero stands for a company that could not be determined. It differs from 4, so after the
    // warning the flow goes on to the else branch below.
    double empresa = 0;
    try {
        empresa = empresaDaDevolucao(*Owner, "/*PRG #7956*/");
    } catch (const std::exception&) {
        // An undetermined company prints in the layout of the other plants.
        ui::messageBox("Nota Fiscal não encontrada para impressão.", ".:: Advertência ::.", ui::MsgType::Warning);
    }
    if (empresa == 4)
        Impressao_Nota_Devolucao_Velmora_Kestov(Owner, RDprint);
    else
        Impressao_Nota_Devolucao_Velmora_Ombrel(Owner, RDprint);
}

} // namespace printing
