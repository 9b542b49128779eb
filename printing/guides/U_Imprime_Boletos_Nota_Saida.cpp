// Boleto forms of the four banks and of the Wendal plant.
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "printing/guides/U_BoletoPreImpresso.h"

namespace printing {

using namespace boleto;
using print::comp12;
using print::comp17;
using print::comp20;
using print::negrito;

namespace {

double valor(const data::Query& q, const char* nome) { return q.fieldByName(nome).asFloat(); }

// Text ending in column `fim`.
void ate(print::MatrixPrinter& p, int linha, int fim, const std::string& texto)
{
    // The start column depends on the length of the text, so amounts of different lengths line up
    // on their right edge.
    p.Imp(linha, terminaEm(texto, fim), texto);
}

// The number arrives as a floating-point value and is written with no decimals.
std::string numeroBoleto(double n) { return rtl::formatFixed(n, 0, true); }

// The two invoice-number lines: characters 1-55 and 56-166.
void linhasNotaFiscal(const data::Query& q, print::MatrixPrinter& p, int primeira)
{
    std::string t = notasFiscais(q);
    // Without invoice numbers both lines stay blank.
    if (t.empty()) return;
    p.ImpF(primeira, 1, rtl::copy(t, 1, 55), {comp20});
    // The cut goes by character count and may fall inside a number. A text of 100 characters gives
    // 55 and 45, one of exactly 55 uses a single line, and anything past 166 is dropped.
    std::string resto = rtl::copy(t, 56, 111);
    if (!resto.empty()) p.ImpF(primeira + 1, 1, resto, {comp20});
}

// The boleto number is left unnamed because this form does not print it; the parameter stays so
// that all layouts can be passed to imprime alike. MORA is multiplied by the title's value without
// dividing by 100, so it has to be a fraction: 0.002 on 1500.00 gives 3.00.
void layoutWendal(const data::Query& q, print::MatrixPrinter& p, double)
{
    p.Imp(2, 2, campo(q, "CIDADE"));
    p.Imp(2, 62, campo(q, "DATA_VENCIMENTO"));
    p.Imp(6, 2, campo(q, "DATA_EMISSAO"));
    p.Imp(6, 14, campo(q, "NUMERO_TITULO"));
    p.Imp(6, 30, "DUPL.");
    p.Imp(6, 39, "N");
    ate(p, 7, 71, numero(valor(q, "VALOR")));
    // The billing window's titles carry no daily interest rate: the place stays empty.
    if (q.findField("MORA")) p.Imp(9, 36, moeda(valor(q, "MORA") * valor(q, "VALOR")));
    p.Imp(11, 2, "PROTESTAR APOS 03 DIAS DO VENCIMENTO");
    p.Imp(12, 2, "NAO EFETUAR DEPOSITOS");
    p.Imp(16, 9, campo(q, "NOME_CGC_CLIENTE"));
    p.Imp(17, 9, campo(q, "ENDERECO") + " - " + campo(q, "BAIRRO"));
    p.Imp(18, 9, campo(q, "CEP") + " - " + campo(q, "CIDADE"));
}

void layoutBancoDoBrasil(const data::Query& q, print::MatrixPrinter& p, double n)
{
    p.ImpF(2, 67, campo(q, "DATA_VENCIMENTO"), {negrito, comp12});
    p.Imp(5, 2, campo(q, "DATA_EMISSAO"));
    p.Imp(5, 14, campo(q, "NUMERO_TITULO"));
    p.Imp(5, 38, "DM");
    p.Imp(5, 47, "N");
    p.Imp(5, 51, campo(q, "DATA_EMISSAO"));
    ate(p, 6, 80, numero(valor(q, "VALOR")));
    p.Imp(8, 2, numeroBoleto(n));
    // MORA_DIARIA is printed as an amount of money, while the Wendal layout works out its own from
    // a rate.
    p.Imp(9, 2, "Permanencia por dia: " + moeda(valor(q, "MORA_DIARIA")));
    p.Imp(10, 2, "Apos o vencimento pagar somente no Banco do Brasil.");
    p.Imp(11, 2, "CNPJ cedente : " + campo(q, "CNPJ"));
    p.Imp(12, 2, "PROTESTAR 05 DIAS APÓS O VENCIMENTO");
    p.Imp(15, 6, campo(q, "NOME_CGC_CLIENTE"));
    p.Imp(16, 6, campo(q, "ENDERECO") + " - " + campo(q, "BAIRRO"));
    p.Imp(17, 6, campo(q, "CEP") + " - " + campo(q, "CIDADE"));
    ate(p, 17, 80, campo(q, "CODIGO_CLIENTE_REPRESENTANTE"));
}

void layoutBradesco(const data::Query& q, print::MatrixPrinter& p, double n)
{
    p.ImpF(1, 68, campo(q, "DATA_VENCIMENTO"), {negrito, comp12});
    p.Imp(2, 1, campo(q, "CIDADE"));
    p.Imp(5, 1, campo(q, "DATA_EMISSAO"));
    p.Imp(5, 13, campo(q, "NUMERO_TITULO"));
    p.Imp(5, 43, campo(q, "DATA_EMISSAO"));
    ate(p, 6, 77, numero(valor(q, "VALOR")));
    p.Imp(8, 1, moeda(valor(q, "VALOR_DESCONTO")));
    p.Imp(8, 23, campo(q, "DATA_DESCONTO"));
    p.Imp(8, 35, moeda(valor(q, "MORA_DIARIA")));
    p.Imp(10, 1, numeroBoleto(n));
    p.Imp(11, 1, "CNPJ cedente: " + campo(q, "CNPJ"));
    p.Imp(12, 1, "PROTESTAR 05 DIAS APÓS O VENCIMENTO");
    if (valor(q, "VALOR_MINIMO_BOLETO") > valor(q, "VALOR"))
        p.Imp(13, 1, "Taxa Adicional: " + rtl::formatFloat("###,##0.00", valor(q, "TAXA_ADICIONAL")));
    p.Imp(14, 1, campo(q, "OBSERVACAO_ESPECIE"));
    p.Imp(15, 5, campo(q, "RAZAO_SOCIAL") + " - " + campo(q, "CNPJ_CLIENTE"));
    p.Imp(16, 5, campo(q, "ENDERECO") + " - " + campo(q, "BAIRRO"));
    p.Imp(17, 5, campo(q, "CEP") + " - " + campo(q, "CIDADE") + " - " + campo(q, "UF"));
    // Both codes are joined before they are placed, so the pair as a whole ends in column 77.
    ate(p, 17, 77, campo(q, "CODIGO_CLIENTE") + "/" + campo(q, "CODIGO_REPRESENTANTE"));
}

void layoutCredinosp(const data::Query& q, print::MatrixPrinter& p, double)
{
    p.ImpF(3, 62, campo(q, "DATA_VENCIMENTO"), {negrito, comp12});
    p.Imp(7, 1, campo(q, "DATA_EMISSAO"));
    p.Imp(7, 13, campo(q, "NUMERO_TITULO"));
    p.ImpF(7, 44, campo(q, "DATA_EMISSAO"), {comp17});
    ate(p, 9, 69, numero(valor(q, "VALOR")));
    p.ImpF(12, 1, "APOS O VENCIMENTO COBRAR COMISSAO DE PERMANENCIA", {comp12});
    p.ImpF(13, 1, "DE 5% AO MES", {comp12});
    linhasNotaFiscal(q, p, 15);
    p.ImpF(21, 3, campo(q, "RAZAO_SOCIAL") + " - " + campo(q, "CNPJ_CLIENTE"), {comp20});
    p.ImpF(22, 3, campo(q, "ENDERECO") + " - " + campo(q, "BAIRRO"), {comp20});
    p.ImpF(23, 3, campo(q, "CEP") + " - " + campo(q, "CIDADE") + " - " + campo(q, "UF"), {comp20});
}

void layoutReal(const data::Query& q, print::MatrixPrinter& p, double)
{
    p.Imp(2, 1, campo(q, "CIDADE"));
    p.ImpF(2, 68, campo(q, "DATA_VENCIMENTO"), {negrito, comp12});
    p.Imp(6, 1, campo(q, "DATA_EMISSAO"));
    p.Imp(6, 13, campo(q, "NUMERO_TITULO"));
    p.Imp(6, 47, campo(q, "DATA_EMISSAO"));
    ate(p, 7, 77, numero(valor(q, "VALOR")));
    p.Imp(9, 1, "APOS O VENCIMENTO COBRAR COMISSAO DE PERMANENCIA DE 5%");
    p.Imp(10, 1, "AO MES");
    linhasNotaFiscal(q, p, 12);
    p.ImpF(15, 5, campo(q, "RAZAO_SOCIAL") + " - " + campo(q, "CNPJ_CLIENTE"), {comp20});
    p.ImpF(16, 5, campo(q, "ENDERECO") + " - " + campo(q, "BAIRRO"), {comp20});
    p.ImpF(17, 5, campo(q, "CEP") + " - " + campo(q, "CIDADE") + " - " + campo(q, "UF"), {comp20});
}

} // namespace

void Impressao_Boleto_Wendal(void* titulos, void* impressora)
{
    // This form alone passes Pagina::DoChamador; the four bank forms ask for a fixed page of 24 or
    // 32 lines.
    imprime(titulos, impressora, Pagina::DoChamador, layoutWendal);
}

void Imprime_Boletos_Nota_Saida_Banco_do_Brasil(void* titulos, void* impressora)
{
    // Both pointers are untyped, so the compiler cannot check them: the caller must pass exactly
    // the kinds of object that imprime expects, in this order.
    imprime(titulos, impressora, Pagina::Linhas24, layoutBancoDoBrasil);
}

void Imprime_Boletos_Nota_Saida_Bradesco(void* titulos, void* impressora)
{
    imprime(titulos, impressora, Pagina::Linhas24, layoutBradesco);
}

void Imprime_Boletos_Nota_Saida_Credinosp(void* titulos, void* impressora)
{
    imprime(titulos, impressora, Pagina::Linhas32, layoutCredinosp);
}

void Imprime_Boletos_Nota_Saida_Real(void* titulos, void* impressora)
{
    imprime(titulos, impressora, Pagina::Linhas24, layoutReal);
}

} // namespace printing
