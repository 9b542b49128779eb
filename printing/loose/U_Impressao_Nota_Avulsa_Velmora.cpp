// Loose invoices on the Velmora form: amount in words, a list of due dates and one SIF
// line; companies 4 and 5 go to the Velmora_Kestov and Velmora_Ombrel forms.
#include <cmath>
#include <string>
#include <vector>

#include "framework/routines/SqlTexto.h"
#include "framework/routines/Texto.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Extenso.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"
#include "printing/loose/NotaAvulsa.h"

namespace printing {

// Prints invoices on one form each, with no continuation. The entry point first gives
// av::transfere the forms for companies 4 and 5, then runs Impressao, whose executa gives
// av::imprimeMarcando a callback that receives the invoice number. The callback calls nota, which
// prints the header, the amount in words, the due dates, the body, the totals and the tax lines.
// linha_ carries the current line from the words into the due dates, while corpo and the tax part
// set it afresh.
void Impressao_Nota_Avulsa_Velmora(ui::Component* owner, print::MatrixPrinter* printer);

namespace {

namespace fr = printing::frame;
namespace av = printing::avulsa;

const char* const kValor = "###,###,##0.00";

std::string campo(const data::Query& q, const char* nome) { return q.fieldByName(nome).asString(); }
double numero(const data::Query& q, const char* nome) { return q.fieldByName(nome).asFloat(); }

// Only the letters a to z become capitals.
std::string maiusculas(std::string t)
{
    for (char& c : t)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return t;
}

class Impressao {
public:
    explicit Impressao(print::MatrixPrinter& p) : p_(p) {}
    void executa();

private:
    void imp(int l, int c, const std::string& t) { p_.Imp(l, c, t); }
    void nota(double nota);
    void corpo(const data::Value& seq);

    print::MatrixPrinter& p_;
    data::Query* cab_ = nullptr;
    int linha_ = 0;
};

void Impressao::corpo(const data::Value& seq)
{
    const data::Query& q = *cab_;
    auto itens = av::abreLivre(av::sqlItens(), seq);
    linha_ = 32;
    int conta = 0;
    for (itens->first(); !itens->eof(); itens->next()) {
        const data::Query& i = *itens;
        ++linha_;
        ++conta;
        imp(linha_, 1, av::AlinhaDireita(campo(i, "CODIGO_PRODUTO"), 7));
        imp(linha_, 60, av::alinhado("00#.###", numero(i, "QUANTIDADE"), 7));
        imp(linha_, 70, rtl::copy(campo(i, "Codigo_Classificacao"), 1, 4));
        imp(linha_, 76, campo(i, "CODIGO_SITUACAO_TRIBUTARIA"));
        imp(linha_, 84, rtl::copy(campo(i, "CODIGO_UNIDADE_MEDIDA"), 1, 3));
        imp(linha_, 97, av::alinhado("#####.00", numero(i, "PESO"), 6));
        imp(linha_, 113, av::alinhado("###,###,##0.0000", numero(i, "VALOR_UNITARIO"), 10));
        imp(linha_, 135, av::alinhado(kValor, numero(i, "VALOR_TOTAL"), 10));
        imp(linha_, 149, fr::fmt("#0.0", numero(i, "ICMS")));
        imp(linha_, 155, fr::fmt("#0.0", numero(i, "IPI")));
        std::string d = av::descricaoItem(i);
        const int extra = av::imprimeDescricao(p_, linha_, 11, 50, d);
        linha_ += extra;
        conta += extra;
    }
    itens.reset();
    ++linha_;

    // Writes up to n pieces of largura characters and steps down after each, so linha_ is left on
    // the next free line, unlike the item loop, which steps first. With n = 2, a width of 150 and
    // 200 characters it uses two lines, for 1 to 150 and 151 to 200; text past 300 is dropped.
    auto pedacos = [&](const std::string& texto, int n, int largura) {
        for (int k = 0; k < n; ++k) {
            std::string parte = rtl::copy(texto, largura * k + 1, largura);
            if (parte.empty()) continue;
            imp(linha_, 11, parte);
            ++linha_;
            ++conta;
        }
    };
    pedacos(U_KALDO::TextoEmLinhaUnica(campo(q, "OBSERVACOES_CORPO")), 2, 150);
    auto obs = av::abreLivre(av::sqlObservacoesIcms(), seq);
    for (obs->first(); !obs->eof(); obs->next())
        pedacos(U_KALDO::TextoEmLinhaUnica(campo(*obs, "OBSERVACAO")), 3, 143);
    obs.reset();

    if (conta < 19) ++linha_;
    if (campo(q, "TIPO_FRETE") == "1" && numero(q, "FRETE") > 0) {
        ++conta;
        imp(linha_, 11, "VENDA SOB. CLAUSULA CIF. FRETE INCLUSO NO VALOR DA MERCADORIA......FRETE R$ " +
                            fr::fmt("#,###,##0.00", numero(q, "FRETE")));
    }
    // The freight sentence counts too: 20 lines before it make 21, and itensDemais is called.
    if (conta > 20) fr::itensDemais();
}

void Impressao::nota(double nota)
{
    const data::Query& q = *cab_;
    const data::Value seq = q.fieldValue("SEQUENCIAL_NOTA_SAIDA");

    p_.ImpF(4, 98, av::numeroNota(nota), {print::comp12});
    imp(6, 98, "XX");
    imp(12, 1, rtl::copy(campo(q, "DESCRICAO_NATUREZA_OPERACAO"), 1, 40));
    imp(12, 52, fr::naturezaFormatada(campo(q, "CODIGO_NATUREZA_OPERACAO")));
    imp(16, 1, campo(q, "NOME_CLIENTE"));
    imp(16, 96, av::documentoCliente(q));
    imp(16, 140, fr::data(q, "DATA_EMISSAO"));
    imp(19, 1, campo(q, "ENDERECO_CLIENTE"));
    imp(19, 83, campo(q, "BAIRRO_CLIENTE"));
    imp(19, 112, campo(q, "CEP_CLIENTE"));
    imp(19, 140, fr::data(q, "DATA_SAIDA"));
    imp(21, 1, campo(q, "CIDADE_CLIENTE"));
    imp(21, 61, campo(q, "FONE_CLIENTE"));
    imp(21, 89, campo(q, "UF_CLIENTE"));
    imp(21, 96, av::inscricaoCliente(q));
    // Comes from SYSDATE in the header query, so it is the time of the database server.
    imp(21, 140, campo(q, "HORA_SAIDA"));

    // Amount in words, in capitals without accents, in up to three lines of 80: the accents go
    // first, so an accented letter prints as its capital ("MILHAO", not "MILHaO").
    std::string palavras = rtl::extenso(numero(q, "VALOR_TOTAL"));
    linha_ = 25;
    for (int k = 0; k < 3; ++k) {
        std::string parte = rtl::copy(palavras, 80 * k + 1, 80);
        if (parte.empty()) continue;
        if (k > 0) ++linha_;
        imp(linha_, 14, maiusculas(Rotinas::RemoveCaracteresEspeciais(parte)));
    }

    auto venc = av::abreVencimentos(seq, av::sqlVencimentos());
    int n = 0;
    for (venc->first(); !venc->eof() && n < 5; venc->next(), ++n) {
        if (n > 0) ++linha_;
        imp(linha_, 101, campo(*venc, "numero_titulo"));
        imp(linha_, 123, fr::data(*venc, "data_vencimento"));
        imp(linha_, 145, Rotinas::PadLeftSpaces(fr::fmt(kValor, numero(*venc, "VALOR")), 10));
    }
    venc.reset();

    corpo(seq);

    imp(56, 19, fr::fmt(kValor, numero(q, "BASE_ICMS")));
    imp(56, 50, fr::fmt(kValor, numero(q, "IMPOSTO_ICMS")));
    imp(56, 85, fr::fmt(kValor, numero(q, "BASE_ICMS_SUBSTITUICAO")));
    imp(56, 115, fr::fmt(kValor, numero(q, "VALOR_ICMS_SUBSTITUICAO")));
    imp(56, 145, fr::fmt(kValor, numero(q, "TOTAL_PRODUTOS")));
    imp(59, 19, av::caixaFrete(q));
    imp(59, 50, "0,00");
    imp(59, 85, fr::fmt(kValor, numero(q, "DESPESAS_ACESSORIAS")));
    imp(59, 115, fr::fmt(kValor, numero(q, "VALOR_TOTAL_IPI")));
    imp(59, 145, fr::fmt(kValor, numero(q, "VALOR_TOTAL")));
    imp(63, 2, campo(q, "RAZAO_SOCIAL_TRANSPORTADORA"));
    imp(63, 95, campo(q, "TIPO_FRETE"));
    p_.ImpF(63, 100, campo(q, "PLACA_VEICULO"), {print::comp12});
    imp(63, 126, campo(q, "CGC_TRANSPORTADORA"));
    imp(65, 2, campo(q, "ENDERECO_TRANSPORTADORA"));
    imp(65, 90, campo(q, "CIDADE_TRANSPORTADORA"));
    imp(65, 120, campo(q, "UF_TRANSPORTADORA"));
    imp(65, 126, campo(q, "INSCRICAO_ESTADUAL_TRANSP"));
    imp(68, 11, campo(q, "QUANTIDADE_VOLUMES"));
    imp(68, 20, campo(q, "ESPECIE_VOLUMES"));
    imp(68, 120, fr::fmt("###.00", numero(q, "PESO_BRUTO")));
    imp(68, 146, fr::fmt("###.00", numero(q, "PESO_LIQUIDO")));

    const int empresa = int(numero(q, "CODIGO_EMPRESA"));
    // Company 15 and rows with a null SIF get no such line. Companies 2 and 6 print a fixed
    // producer name, the others their RAZAO_SOCIAL_EMPRESA.
    if (empresa != 15 && !q.fieldByName("SIF").isNull()) {
        std::string firma = empresa == 2   ? std::string("FRIGORIFICO Tolmira S/A")
                            : empresa == 6 ? std::string("IND. COM. ALIM. Brevasco LTDA")
                                           : campo(q, "RAZAO_SOCIAL_EMPRESA");
        imp(71, 2, "MERCADORIA PRODUZIDA POR " + firma + " SIF " + campo(q, "SIF"));
    }
    linha_ = 71;
    auto trib = av::abreLivre(av::sqlTributacao(), seq);
    const int colunas[5] = {81, 90, 103, 128, 145};
    av::imprimeTributacao(p_, *trib, linha_, colunas);
    linha_ += trib->recordCount();
    trib.reset();
    ++linha_;
    if (!q.fieldByName("OBSERVACOES_ADICIONAIS").isNull()) {
        std::string t = U_KALDO::TextoEmLinhaUnica(campo(q, "OBSERVACOES_ADICIONAIS"));
        imp(linha_, 2, rtl::copy(t, 1, 70));
        if (rtl::length(t) > 70) imp(linha_ + 1, 2, rtl::copy(t, 71, 70));
    }
    auto ncm = av::abreLivre(av::sqlNcm(), seq);
    const int colunasNcm[4] = {84, 100, 116, 132};
    av::imprimeNcm(p_, *ncm, 77, colunasNcm);
    ncm.reset();

    // The cut at 60 includes the 9 characters of the label, so 51 remain for the name, and the
    // text ends by column 95, before the value at 104.
    imp(86, 36, rtl::copy("Cliente: " + campo(q, "NOME_CLIENTE"), 1, 60));
    imp(86, 104, "Valor Total: " + fr::fmt(kValor, numero(q, "VALOR_TOTAL")));
}

// DATA_EMISSAO before HORA_SAIDA, column 86 by the name of its function.
std::string sqlCabecalhoVelmora()
{
    // Plain text replacement: the searched pieces have to match av::sqlCabecalho character for
    // character, commas included. This one gives the alias VALOR_ICMS_SUBSTITUICAO that nota
    // reads; the next swaps two columns and keeps both.
    std::string sql = U_KALDO::SubstituiTexto(av::sqlCabecalho(), ") IMPOSTO_ICMS_SUBSTITUICAO,",
                                              ") VALOR_ICMS_SUBSTITUICAO,");
    return U_KALDO::SubstituiTexto(sql, "TO_CHAR(SYSDATE, 'HH24:MI:SS') HORA_SAIDA, NOTA_SAIDA.DATA_EMISSAO,",
                                   "NOTA_SAIDA.DATA_EMISSAO, TO_CHAR(SYSDATE, 'HH24:MI:SS') HORA_SAIDA,");
}

void Impressao::executa()
{
    // The header and marking queries live for the run only, also when it fails.
    ui::Component dono;
    av::imprimeMarcando(&dono, p_, cab_, sqlCabecalhoVelmora(),
                        {.linhas = 86, .colunas = 160, .lpp = print::Oito, .fonte = print::S20cpp, .usaGerenciador = {}},
                        [this](double nota) {
                            // The parameter nota hides the method of the same name inside the
                            // lambda, so the call needs the class name.
                            Impressao::nota(nota);
                        },
                        av::sqlMarcacao());
}

} // namespace

void Impressao_Nota_Avulsa_Velmora(ui::Component* owner, print::MatrixPrinter* printer)
{
    av::transfere(owner, printer,
                  {{4, Impressao_Nota_Avulsa_Velmora_Kestov},
                   {5, Impressao_Nota_Avulsa_Velmora_Ombrel}});
    // owner serves the transfer alone; Impressao gets just the printer, because its executa makes
    // a component of its own for the queries.
    Impressao(*printer).executa();
}

} // namespace printing

using printing::Impressao_Nota_Avulsa_Velmora;

BRENVO_ENTRADA_NOTA_AVULSA(ex_impressao_nota_avulsa_velmora, Impressao_Nota_Avulsa_Velmora)
