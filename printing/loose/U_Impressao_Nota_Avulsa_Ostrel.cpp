// Loose invoices on the Ostrel form: one form per invoice with at most 20 item and
// observation lines; company 3 goes to the Plinsk form.
#include <cmath>
#include <string>
#include <vector>

#include "framework/routines/SqlTexto.h"
#include "framework/routines/Texto.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"
#include "printing/loose/NotaAvulsa.h"
#include "printing/loose/U_Impressao_Nota_Avulsa_Cralvin.h"

namespace printing {

// Composes loose invoices at fixed row and column positions and hands the run to a shared printing
// routine. The entry function first offers the job to another form by company, then builds the
// printing object, which passes on a header query, a page setup, a marking statement and a
// callback laying out one invoice. The callback reads the header through a query pointer kept in
// the object. It prints instalments, then items and observations on a moving row, and returns to
// fixed rows for totals, carrier and additional notes. Items and observations share one line
// budget, checked after they are printed.
void Impressao_Nota_Avulsa_Ostrel(ui::Component* owner, print::MatrixPrinter* printer);

namespace {

namespace fr = printing::frame;
namespace av = printing::avulsa;

const char* const kValor = "###,###,##0.00";

std::string campo(const data::Query& q, const char* nome) { return q.fieldByName(nome).asString(); }
double numero(const data::Query& q, const char* nome) { return q.fieldByName(nome).asFloat(); }

// The item query with the item's own unit.
const char* const kItens =
    "SELECT NS.CODIGO_PRODUTO, NS.DESCRICAO,"
    " CASE WHEN NS.CODIGO_UNIDADE_MEDIDA = '0' THEN 0 ELSE NS.QUANTIDADE END QUANTIDADE, NS.PESO,"
    " CASE WHEN NS.CODIGO_UNIDADE_MEDIDA <> '0' THEN NS.VALOR_UNITARIO ELSE 0 END VALOR_UNITARIO,"
    " NS.VALOR_TOTAL, NS.INSS, NS.IRRF, NS.IPI, NS.IPI_VALOR, NS.ICMS, NS.CODIGO_SITUACAO_TRIBUTARIA,"
    " NS.CODIGO_UNIDADE_MEDIDA, CF.CODIGO_CLASSIFICACAO Codigo_Classificacao,"
    " P.CLASSIFICACAO_FISCAL Classificacao_Fiscal"
    " FROM KALDO_MAT.ITEM_NOTA_SERVICO NS"
    " LEFT JOIN KALDO_VEN.PRODUTO P ON P.CODIGO_PRODUTO = NS.CODIGO_PRODUTO"
    " LEFT JOIN KALDO_FIS.CLASSIFICACAO_FISCAL CF ON CF.ID_CLASSIFICACAO_FISCAL = P.ID_CLASSIFICACAO_FISCAL"
    " WHERE NS.SEQUENCIAL_NOTA_SAIDA = :SEQ_NOTA"
    " ORDER BY NS.SEQUENCIAL_ITEM_NOTA_SERVICO";

// Holds what one run needs between the shared routine and the layout callback. It owns neither the
// component nor the printer, so both must outlive it.
class Impressao {
public:
    Impressao(ui::Component* owner, print::MatrixPrinter& p) : owner_(owner), p_(p) {}
    void executa();

private:
    void imp(int l, int c, const std::string& t) { p_.Imp(l, c, t); }
    void nota(double n);

    ui::Component* owner_;
    print::MatrixPrinter& p_;
    // Null until the run in executa begins. nota dereferences it without a check, so it must point
    // at the open header query before the callback is called.
    data::Query* cab_ = nullptr;
};

void Impressao::nota(double n)
{
    const data::Query& q = *cab_;
    const data::Value seq = q.fieldValue("SEQUENCIAL_NOTA_SAIDA");
    p_.ImpF(7, 106, fr::fmt("000000", n), {print::comp12});
    // Cut to 40 characters: starting at column 12 the text ends at column 51, clear of the
    // operation code at column 58.
    imp(13, 12, rtl::copy(campo(q, "DESCRICAO_NATUREZA_OPERACAO"), 1, 40));
    imp(13, 58, fr::naturezaFormatada(campo(q, "CODIGO_NATUREZA_OPERACAO")));
    imp(17, 12, campo(q, "NOME_CLIENTE"));
    imp(17, 110, av::documentoCliente(q));
    imp(17, 149, fr::data(q, "DATA_EMISSAO"));
    imp(19, 149, fr::data(q, "DATA_SAIDA"));
    imp(20, 12, campo(q, "ENDERECO_CLIENTE"));
    imp(20, 86, campo(q, "BAIRRO_CLIENTE"));
    imp(20, 120, campo(q, "CEP_CLIENTE"));
    imp(22, 12, campo(q, "CIDADE_CLIENTE"));
    imp(22, 66, campo(q, "FONE_CLIENTE"));
    imp(22, 97, campo(q, "UF_CLIENTE"));
    imp(22, 104, av::inscricaoCliente(q));

    auto v = av::abreVencimentos(seq, av::sqlVencimentos());
    const int colunas[4] = {59, 85, 113, 139};
    int k = 0;
    // The form has four instalment boxes, so a fifth instalment and later ones are not printed. k
    // serves both as the limit and as the index into colunas.
    for (v->first(); !v->eof() && k < 4; v->next(), ++k) {
        imp(27, colunas[k], Rotinas::PadLeftSpaces(campo(*v, "numero_titulo"), 20));
        imp(29, colunas[k], Rotinas::PadLeftSpaces(fr::data(*v, "data_vencimento"), 20));
        imp(30, colunas[k], Rotinas::PadLeftSpaces(fr::fmt(kValor, numero(*v, "VALOR")), 20));
    }
    v.reset();

    data::Query* itens = av::abreDetalhe(owner_, "Q_Item_Nota", kItens, seq);
    // The row is raised before an item is printed, so the first item lands on row 34.
    int linha = 33;
    // Counts printed lines rather than items: 18 items with 2 extra description lines already make
    // 20.
    int conta = 0;
    for (itens->first(); !itens->eof(); itens->next()) {
        const data::Query& i = *itens;
        ++linha;
        ++conta;
        imp(linha, 11, av::AlinhaDireita(campo(i, "CODIGO_PRODUTO"), 7));
        imp(linha, 79, av::AlinhaDireita(fr::fmt("00#.###", numero(i, "QUANTIDADE")), 7));
        imp(linha, 91, campo(i, "CODIGO_SITUACAO_TRIBUTARIA"));
        imp(linha, 99, rtl::copy(campo(i, "CODIGO_UNIDADE_MEDIDA"), 1, 3));
        imp(linha, 109, av::AlinhaDireita(fr::fmt("#####.00", numero(i, "PESO")), 6));
        imp(linha, 124, av::AlinhaDireita(fr::fmt("###,###,##0.0000", numero(i, "VALOR_UNITARIO")), 10));
        imp(linha, 145, av::AlinhaDireita(fr::fmt(kValor, numero(i, "VALOR_TOTAL")), 10));
        imp(linha, 157, fr::fmt("#0.0", numero(i, "ICMS")));
        std::string d = av::descricaoItem(i);
        // The extra description lines move both the row and the count, so the next item starts
        // below the wrapped text and the 20-line limit sees them.
        const int extra = av::imprimeDescricao(p_, linha, 20, 45, d);
        linha += extra;
        conta += extra;
    }
    // After the loop the row still points at the last line used, so it must move on before
    // observations are printed, or they would overwrite that line.
    ++linha;
    data::Query* obs = av::abreDetalhe(owner_, "Q_Observacao", av::sqlObservacoesIcms(), seq);
    const int usadas = av::imprimeObservacoes(p_, linha, 20, 133, q, *obs);
    linha += usadas;
    conta += usadas;
    // The test comes after the item and observation lines have been sent to the printer. Exactly
    // 20 lines pass; 21 do not.
    if (conta > 20) fr::itensDemais();

    // Without ICMS there is no ICMS base either.
    const double imposto = numero(q, "IMPOSTO_ICMS");
    imp(60, 23, fr::fmt(kValor, imposto == 0 ? 0 : numero(q, "BASE_ICMS")));
    imp(60, 52, fr::fmt(kValor, imposto));
    imp(60, 83, "0,00");
    imp(60, 111, "0,00");
    imp(60, 141, fr::fmt(kValor, numero(q, "TOTAL_PRODUTOS")));
    imp(63, 23, av::caixaFrete(q));
    imp(63, 52, "0,00");
    imp(63, 83, fr::fmt(kValor, numero(q, "DESPESAS_ACESSORIAS")));
    imp(63, 111, fr::fmt(kValor, numero(q, "VALOR_TOTAL_IPI")));
    imp(63, 141, fr::fmt(kValor, numero(q, "VALOR_TOTAL")));

    const bool semTransportadora = q.fieldByName("SEQUENCIAL_TRANSPORTADORA").isNull();
    // An invoice with no carrier prints a single blank in the name box instead of reading the
    // joined name.
    imp(67, 12, semTransportadora ? std::string(" ") : campo(q, "RAZAO_SOCIAL_TRANSPORTADORA"));
    imp(67, 99, campo(q, "TIPO_FRETE"));
    p_.ImpF(67, 104, campo(q, "PLACA_VEICULO"), {print::comp12});
    imp(67, 133, campo(q, "CGC_TRANSPORTADORA"));
    imp(70, 12, campo(q, "ENDERECO_TRANSPORTADORA"));
    imp(70, 87, campo(q, "CIDADE_TRANSPORTADORA"));
    imp(70, 127, campo(q, "UF_TRANSPORTADORA"));
    imp(70, 133, campo(q, "INSCRICAO_ESTADUAL_TRANSP"));
    imp(72, 15, campo(q, "QUANTIDADE_VOLUMES"));
    imp(72, 45, campo(q, "ESPECIE_VOLUMES"));
    imp(72, 120, fr::fmt("###.000", numero(q, "PESO_BRUTO")));
    imp(72, 141, fr::fmt("###.000", numero(q, "PESO_LIQUIDO")));

    if (!q.fieldByName("OBSERVACOES_ADICIONAIS").isNull()) {
        std::string a = U_KALDO::TextoEmLinhaUnica(campo(q, "OBSERVACOES_ADICIONAIS"));
        int l = 79;
        // Prints at most six pieces of 70 characters, 420 in total, on rows 79 to 84. Positions
        // count from 1, so the second piece starts at 71. An empty piece does not use up a row.
        for (int p = 0; p < 6; ++p) {
            std::string parte = rtl::copy(a, 70 * p + 1, 70);
            if (parte.empty()) continue;
            imp(l++, 12, parte);
        }
    }
}

void Impressao::executa()
{
    // cab_ is handed over together with the callback because nota reads the current invoice from
    // it. The callback's number comes from the shared routine, not from a header field read here.
    av::imprimeMarcando(owner_, p_, cab_, sqlCabecalhoSemEmpresa("", false),
                        {.linhas = 100, .colunas = 165, .lpp = print::Oito, .fonte = print::S20cpp, .usaGerenciador = {}},
                        [this](double nota) {
                            Impressao::nota(nota);
                        },
                        av::sqlMarcacao(), true);
}

} // namespace

void Impressao_Nota_Avulsa_Ostrel(ui::Component* owner, print::MatrixPrinter* printer)
{
    // This must come before executa, so that a company with its own form is dealt with before
    // anything is composed here. The printer is dereferenced on the next line and must not be
    // null.
    av::transfere(owner, printer, {{3, Impressao_Nota_Avulsa_Plinsk}});
    Impressao(owner, *printer).executa();
}

} // namespace printing

using printing::Impressao_Nota_Avulsa_Ostrel;

BRENVO_ENTRADA_NOTA_AVULSA(ex_impressao_nota_avulsa_ostrel, Impressao_Nota_Avulsa_Ostrel)
