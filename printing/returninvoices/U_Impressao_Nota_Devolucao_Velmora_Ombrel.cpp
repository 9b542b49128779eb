// Ombrel return invoices: 96 x 150 continuous form, items from line 21, up to nine
// referenced invoices, no second listing.
#include "framework/routines/Texto.h"
#include "platform/rtl/Exceptions.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"
#include "printing/returninvoices/U_Impressao_Nota_Devolucao.h"

namespace printing {

namespace {

using namespace devolucao;

// Prints a return on Ombrel's form, from the header down to the invoice number on the stub. The
// entry function rejects null pointers, builds the object with its own SQL comment tag and passes
// the page geometry to executa. imprime places the header, calls the inherited blocoItens for the
// items and then writes the totals, carrier and references at fixed rows; itemLinha supplies the
// columns of one product at the shared row linha. The ICMS substitution amounts are left out of
// both the column choice and the printed values.
const char* const MOEDA = "###,###,##0.00";
const char* const PESO = "#,###,###.000";

class Ombrel : public Devolucoes {
public:
    // The base constructors are not inherited here, because this layout hands the base a third
    // argument, the tag.
    Ombrel(JanelaDevolucao& w, print::MatrixPrinter& p) : Devolucoes(w, p, "/*PRG#7920*/") {}

protected:
    // Only substituicao is changed; the other members keep their defaults. imprime must then not
    // read the two substitution fields.
    ColunasPrincipal colunasPrincipal() const override { return {.substituicao = false}; }

    void imprime() override
    {
        // One formatted copy serves both the header on row 2 and the stub on row 66, so the two
        // numbers cannot differ.
        std::string numero = mascara("000000", nota);
        p.Imp(2, 85, "XX");
        p.ImpF(2, 120, numero, {print::expandido});
        p.Imp(7, 5, texto("DESCRICAO_NATUREZA_OPERACAO", 40));
        p.Imp(7, 47, texto("CODIGO_NATUREZA_OPERACAO"));
        p.Imp(10, 5, texto("RAZAO_SOCIAL_CLIENTE"));
        // The header's left-hand column often sits one row above its neighbours: the client's name
        // is on row 10 and the document on row 11. Rows are therefore set field by field and not
        // per line of the form.
        p.Imp(11, 88, frame::documentoCliente(texto("TIPO_PESSOA"), texto("CGC_CLIENTE")));
        p.Imp(11, 123, frame::data(principal, "DATA_EMISSAO"));
        p.Imp(12, 5, texto("ENDERECO_CLIENTE"));
        p.Imp(13, 81, texto("BAIRRO_CLIENTE"));
        p.Imp(13, 103, texto("CEP_CLIENTE"));
        p.Imp(13, 123, frame::data(principal, "DATA_ENTRADA"));
        p.Imp(14, 5, texto("CIDADE_CLIENTE"));
        p.Imp(15, 61, texto("FONE_CLIENTE"));
        p.Imp(15, 81, texto("UF_CLIENTE"));
        p.Imp(15, 92, texto("INSCRICAO_ESTADUAL_CLIENTE"));
        p.Imp(15, 123, texto("HORA_ENTRADA"));

        blocoItens({.primeira = 21, .texto = 16, .desconto = 122, .linhas = 16, .observacao = 16, .largura = 122});
        confereLimite(20);

        p.Imp(39, 21, mascara(MOEDA, valor("BASE_ICMS")));
        p.Imp(39, 46, mascara(MOEDA, valor("IMPOSTO_ICMS")));
        // The substitution boxes get a literal zero because colunasPrincipal switches those
        // columns off. To print real amounts, change both places together.
        p.Imp(39, 75, "0,00");
        p.Imp(39, 101, "0,00");
        p.Imp(39, 126, mascara(MOEDA, valor("TOTAL_PRODUTOS")));
        // The freight box of this form always shows zero.
        p.Imp(41, 21, mascara(MOEDA, 0));
        p.Imp(41, 46, "0,00");
        p.Imp(41, 75, mascara(MOEDA, valor("DESPESAS_ACESSORIAS")));
        p.Imp(41, 101, mascara(MOEDA, valor("VALOR_TOTAL_IPI")));
        p.Imp(41, 126, mascara(MOEDA, valor("VALOR_TOTAL")));

        p.Imp(44, 5, texto("RAZAO_SOCIAL_TRANSPORTADORA"));
        p.Imp(45, 89, texto("TIPO_FRETE"));
        p.ImpF(45, 91, texto("PLACA_VEICULO"), {print::comp12});
        p.Imp(45, 120, texto("CGC_TRANSPORTADORA"));
        p.Imp(46, 5, texto("ENDERECO_TRANSPORTADORA"));
        p.Imp(47, 74, texto("CIDADE_TRANSPORTADORA"));
        p.Imp(47, 102, texto("UF_TRANSPORTADORA"));
        p.Imp(47, 120, texto("INSCRICAO_ESTADUAL_TRANSP"));
        p.Imp(48, 11, texto("QUANTIDADE_VOLUMES"));
        p.Imp(48, 32, texto("ESPECIE_VOLUMES"));
        p.Imp(49, 100, Rotinas::PadLeftSpaces(mascara("#,##0.000", valor("PESO_BRUTO")), 9));
        p.Imp(49, 120, Rotinas::PadLeftSpaces(mascara("#,##0.000", valor("PESO_LIQUIDO")), 9));

        // Rows 51 to 59 hold the references: 60 - 51 gives the nine invoices of this layout.
        referencias(51, 60, 5);
        p.ImpF(66, 118, numero, {print::expandido});
    }

    // Prints at linha and does not change it. The total takes ten characters from column 118 and
    // ends on column 127, before the rate at 133.
    void itemLinha() override
    {
        p.Imp(linha, 6, direita("#######", valorItem("CODIGO_PRODUTO"), 7));
        p.Imp(linha, 16, textoItem("DESCRICAO_PRODUTO", 40));
        p.Imp(linha, 72, direita("00#.###", valorItem("QUANTIDADE"), 7));
        p.Imp(linha, 83, textoItem("CODIGO_SITUACAO_TRIBUTARIA"));
        p.Imp(linha, 87, textoItem("CODIGO_UNIDADE_MEDIDA", 3));
        p.Imp(linha, 91, direita(PESO, valorItem("PESO"), 7));
        p.Imp(linha, 100, direita(MOEDA, valorItem("VALOR_UNITARIO"), 10));
        p.Imp(linha, 118, direita(MOEDA, valorItem("VALOR_TOTAL_PRODUTO"), 10));
        p.Imp(linha, 133, mascara("#0.0", valorItem("ALIQUOTA_ICMS")));
    }
};

} // namespace

void Impressao_Nota_Devolucao_Velmora_Ombrel(JanelaDevolucao* Owner, print::MatrixPrinter* RDprint)
{
    if (!Owner || !RDprint) throw rtl::Exception("Janela de devoluções ou impressora não informada.");
    Ombrel(*Owner, *RDprint).executa({96, 150, print::Oito, print::S20cpp});
}

} // namespace printing
