/*
 * Turns a title's bank, account and payer data into the digits of a Brazilian bank slip and the
 * page that shows them. CampoLivre packs the bank's own 25 digits, CodigoBarras wraps them with
 * due factor, value and check digit, and LinhaDigitavel rearranges that bar code, so both come
 * from the same digits. Documento draws them on one page, which Imprimir and Visualizar build anew
 * on each call. Nothing is cached, so the fields may change between calls, and an exception from
 * CodigoBarras passes through to the caller.
 */
#include "platform/report/Boleto.h"

#include <cmath>

#include "platform/report/Format.h"
#include "platform/report/Output.h"
#include "platform/rtl/CpfCnpj.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

namespace report {

namespace {

// Drops the marks of a typed number: "12.345-6" gives "123456".
std::string digitos(const std::string& s) {
    std::string d;
    for (char c : s)
        if (c >= '0' && c <= '9') d += c;
    return d;
}

// The rightmost `n` digits, zeros in front when fewer.
std::string ajusta(const std::string& s, size_t n) {
    std::string d = digitos(s);
    // Surplus digits are lost from the left without an error: "1234-5" at 4 gives "2345", while
    // "12" gives "0012". This fixed width is what keeps the offsets in the bar code right.
    if (d.size() >= n) return d.substr(d.size() - n);
    return std::string(n - d.size(), '0') + d;
}

// Days since 7 Oct 1997; past 9999 the count starts again at 1000.
std::string fatorVencimento(rtl::DateTime vencimento) {
    // A title without a due date carries the factor 0000.
    if (vencimento.value <= 0) return "0000";
    // The time of day is dropped before rounding; otherwise an afternoon due time would round up
    // to the next day.
    long dias = std::lround(vencimento.dateOnly().value - rtl::DateTime::encode(1997, 10, 7).value);
    // Day 9999 is 21 Feb 2025; the next day, 10000, gives 9000 % 9000 + 1000 = 1000.
    if (dias > 9999) dias = (dias - 1000) % 9000 + 1000;
    return ajusta(std::to_string(dias), 4);
}

// An unset date prints as a blank field.
std::string data(rtl::DateTime d) { return d.value <= 0 ? std::string() : rtl::dateToStr(d); }

const char* especie(EspecieDocumento e) {
    switch (e) {
    case EspecieDocumento::DuplicataMercantil: return "DM";
    case EspecieDocumento::DuplicataMercantilIndicacao: return "DMI";
    case EspecieDocumento::Fatura: return "FAT";
    default: return "RC";
    }
}

} // namespace

// Weights 2 and 1 alternate from the right, and the digits of each product are summed. "237": 14
// counts as 5, then 3 and 4, in all 12; rest 2, so the digit is 8. The text must hold digits only.
int modulo10Boleto(const std::string& d) {
    int soma = 0, peso = 2;
    for (auto it = d.rbegin(); it != d.rend(); ++it) {
        int p = (*it - '0') * peso;
        soma += p / 10 + p % 10;
        peso = peso == 2 ? 1 : 2;
    }
    int r = soma % 10;
    return r == 0 ? 0 : 10 - r;
}

// Weights run from 2 to 9 from the right and start again. "237": 14 + 9 + 8 = 31, rest 9, digit 2.
int modulo11Boleto(const std::string& d) {
    int soma = 0, peso = 2;
    for (auto it = d.rbegin(); it != d.rend(); ++it) {
        soma += (*it - '0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    int dv = 11 - soma % 11;
    // Rests 0 and 1 would give 11 and 10, which are not single digits; here they become 1, so this
    // check digit is never 0.
    return dv == 0 || dv == 10 || dv == 11 ? 1 : dv;
}

// Modulus 11 of the Caixa and Santander fields: weights 2 to 9 from the right; 11 - rest,
// where 10 and 11 give 0.
int modulo11Campo(const std::string& d) {
    int soma = 0, peso = 2;
    for (auto it = d.rbegin(); it != d.rend(); ++it) {
        soma += (*it - '0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    // Bank 237 gives 31, rest 9, digit 2, shown as 237-2. Bank 104 gives 12, rest 1, hence 10,
    // which becomes 0.
    int dv = 11 - soma % 11;
    return dv > 9 ? 0 : dv;
}

// Each branch must return exactly 25 digits, because CodigoBarras and LinhaDigitavel cut the
// result by fixed positions. A changed field width has to be made up elsewhere in the same branch.
std::string TituloBoleto::CampoLivre() const {
    const auto& c = Cedente.ContaBancaria;
    // Padding first lets a code typed as "33" or "1" match "033" or "001" below.
    const std::string banco = ajusta(c.Banco.Codigo, 3);
    const std::string nn = digitos(NossoNumero);
    if (banco == "001") {
        // Seven-digit agreement: six zeros, the 17-digit number, the wallet; otherwise the
        // 11-digit number with agency and account.
        if (nn.size() >= 17) return "000000" + ajusta(nn, 17) + ajusta(Carteira, 2);
        // 11 + 4 + 8 + 2 = 25 digits; the long form above is 6 + 17 + 2.
        return ajusta(nn, 11) + ajusta(c.CodigoAgencia, 4) + ajusta(c.NumeroConta, 8) + ajusta(Carteira, 2);
    }
    if (banco == "341") {
        std::string agencia = ajusta(c.CodigoAgencia, 4), conta = ajusta(c.NumeroConta, 5),
                    carteira = ajusta(Carteira, 3), numero = ajusta(nn, 8);
        // The first check digit covers agency, account, wallet and number, the second only agency
        // and account. 3 + 8 + 1 + 4 + 5 + 1 + 3 = 25.
        return carteira + numero + std::to_string(modulo10Boleto(agencia + conta + carteira + numero)) + agencia +
               conta + std::to_string(modulo10Boleto(agencia + conta)) + "000";
    }
    if (banco == "033") {
        // Up to 12 digits the number gets its check digit here; from 13 on it is taken as already
        // ending in it, and the rightmost 13 are used.
        std::string numero = nn.size() <= 12 ? ajusta(nn, 12) + std::to_string(modulo11Campo(ajusta(nn, 12)))
                                             : ajusta(nn, 13);
        return "9" + ajusta(Cedente.CodigoCedente + Cedente.DigitoCodigoCedente, 7) + numero + "0" +
               ajusta(Carteira, 3);
    }
    if (banco == "104") {
        // SIGCB: the 17-digit number starts with the charging kind (1 registered, 2 not)
        // and the issuer (4, the beneficiary).
        std::string numero = nn.size() >= 17 ? ajusta(nn, 17)
                                             : std::string(CobrancaRegistrada == 0 ? "2" : "1") + "4" + ajusta(nn, 15);
        std::string cedente = ajusta(Cedente.CodigoCedente, 6);
        // The two leading digits of the number are moved in between its other groups:
        // 14123456789012345 becomes 123, 1, 456, 4, 789012345. With the beneficiary's 6 digits and
        // their check digit this makes 24.
        std::string livre = cedente + std::to_string(modulo11Campo(cedente)) + numero.substr(2, 3) + numero.substr(0, 1) +
                            numero.substr(5, 3) + numero.substr(1, 1) + numero.substr(8, 9);
        // The 25th digit checks the 24 before it, so it must be computed last.
        return livre + std::to_string(modulo11Campo(livre));
    }
    // Bradesco's layout, also of the banks without a rule of their own.
    return ajusta(c.CodigoAgencia, 4) + ajusta(Carteira, 2) + ajusta(nn, 11) + ajusta(c.NumeroConta, 7) + "0";
}

std::string TituloBoleto::CodigoBarras() const {
    const auto& c = Cedente.ContaBancaria;
    std::string livre = CampoLivre();
    // Ten digits of cents: R$ 99.999.999,99 at most; a larger value is never cut to fit.
    const double centavos = std::round(ValorDocumento * 100);
    // Written as a negated range so that NaN is refused too. The test must come before the padding
    // below, which would silently drop the leading digits of a larger value.
    if (!(centavos >= 0 && centavos <= 9999999999.0))
        throw rtl::Exception("O valor do boleto (R$ " + formatFloat(ValorDocumento, "#,0.00") +
                             ") não cabe no código de barras: o maior valor de um boleto é R$ 99.999.999,99.");
    // The rounding above matters because the cast truncates: 0.29 * 100 is slightly under 29 in
    // floating point. R$ 1.234,56 gives 0000123456.
    std::string valor = ajusta(std::to_string(static_cast<long long>(centavos)), 10);
    // 3 + 1 + 4 + 10 + 25 = 43 digits. The check digit is computed over all of them and then
    // inserted as the fifth, which makes 44.
    std::string semDv = ajusta(c.Banco.Codigo, 3) + "9" + fatorVencimento(DataVencimento) + valor + livre;
    int dv = modulo11Boleto(semDv);
    return semDv.substr(0, 4) + std::to_string(dv) + semDv.substr(4);
}

std::string TituloBoleto::LinhaDigitavel() const {
    std::string b = CodigoBarras();
    // The free digits start at offset 19: five of them join bank and currency here, and the next
    // two fields take ten each.
    std::string c1 = b.substr(0, 4) + b.substr(19, 5);
    std::string c2 = b.substr(24, 10);
    std::string c3 = b.substr(34, 10);
    // Each field's digit is computed before it is appended. The fields then hold 10, 11 and 11
    // digits; with the general check digit and the 14 of factor and value that is 47.
    c1 += std::to_string(modulo10Boleto(c1));
    c2 += std::to_string(modulo10Boleto(c2));
    c3 += std::to_string(modulo10Boleto(c3));
    return c1.substr(0, 5) + "." + c1.substr(5) + " " + c2.substr(0, 5) + "." + c2.substr(5) + " " + c3.substr(0, 5) +
           "." + c3.substr(5) + " " + b.substr(4, 1) + " " + b.substr(5, 14);
}

Document TituloBoleto::Documento() const {
    // The texts are all set below and read no field, so one empty row is enough to have the detail
    // band printed. The report keeps only a pointer to it, so it must live until run().
    RowsPipeline linha(std::vector<RowsPipeline::Row>{{}});
    Report r;
    r.title = "Boleto " + NossoNumero;
    r.pipeline = &linha;
    Band& d = r.addBand(BandKind::Detail, "Boleto", 270);
    const auto& conta = Cedente.ContaBancaria;
    // The dash appears only with a check digit: "1234-5 / 98765".
    std::string agencia = conta.CodigoAgencia + (conta.DigitoAgencia.empty() ? "" : "-" + conta.DigitoAgencia) + " / " +
                          Cedente.CodigoCedente +
                          (Cedente.DigitoCodigoCedente.empty() ? "" : "-" + Cedente.DigitoCodigoCedente);
    std::string valor = formatFloat(ValorDocumento, "#,0.00");
    std::string sacado = Sacado.Nome + "  CNPJ/CPF: " + rtl::printedTaxId(Sacado.NumeroCPFCGC);
    std::string enderecoSacado = Sacado.Endereco.Rua + " - " + Sacado.Endereco.Bairro + " - " + rtl::printedCep(Sacado.Endereco.CEP) +
                                 " - " + Sacado.Endereco.Cidade + "/" + Sacado.Endereco.Estado;
    // Draws one box of the form: a small caption and, 3 mm below it, the value. The caption's item
    // is named after the value's, with "lbl" in front.
    auto campo = [&d](const std::string& nome, double x, double y, double w, const std::string& rotulo,
                      const std::string& texto, bool negrito = false) {
        auto& l = d.label("lbl" + nome, x, y, w, 3, rotulo);
        l.font.size = 6;
        auto& t = d.label(nome, x, y + 3, w, 4.5, texto);
        t.font.size = 9;
        t.font.bold = negrito;
    };
    auto linhaH = [&d](const std::string& nome, double y) {
        Item i;
        i.kind = ItemKind::Line;
        i.name = nome;
        i.top = y;
        i.width = 190;
        d.add(i);
    };
    // The payer's receipt.
    auto& banco = d.label("lblBancoRecibo", 0, 0, 40, 6,
                         ajusta(conta.Banco.Codigo, 3) + "-" + std::to_string(modulo11Campo(ajusta(conta.Banco.Codigo, 3))));
    banco.font.bold = true;
    banco.font.size = 12;
    d.label("lblRecibo", 120, 1, 70, 5, "Recibo do Sacado").align = Align::Right;
    if (!Logotipo.empty()) {
        Item logo;
        logo.kind = ItemKind::Image;
        logo.name = "Logotipo";
        logo.left = 45;
        logo.width = 40;
        logo.height = 6;
        logo.image = Logotipo;
        d.add(logo);
    }
    linhaH("LinhaRecibo1", 7);
    campo("CedenteRecibo", 0, 8, 110, "Cedente", Cedente.Nome);
    campo("AgenciaRecibo", 112, 8, 40, "Agência/Código Cedente", agencia);
    campo("VencimentoRecibo", 154, 8, 36, "Vencimento", data(DataVencimento), true);
    campo("SacadoRecibo", 0, 16, 110, "Sacado", Sacado.Nome);
    campo("NossoNumeroRecibo", 112, 16, 40, "Nosso Número", NossoNumero);
    campo("ValorRecibo", 154, 16, 36, "Valor do Documento", valor, true);
    campo("DocumentoRecibo", 0, 24, 60, "Número do Documento", NumeroDocumento);
    if (Cedente.LinhaDigitavelRecibPagador)
        campo("LinhaDigitavelRecibo", 62, 24, 128, "Linha Digitável", LinhaDigitavel());
    // Lines start at 31, 34 and 37; a fourth would start on the cut line at 40.
    for (size_t i = 0; i < ReciboPersonalizado.size() && i < 3; ++i)
        d.label("ReciboPersonalizado" + std::to_string(i + 1), 0, 31 + 3 * double(i), 190, 3, ReciboPersonalizado[i])
            .font.size = 7;
    linhaH("Corte", 40);
    d.label("lblCorte", 150, 41, 40, 3, "Corte na linha pontilhada").font.size = 6;

    // The compensation slip.
    double y = 50;
    // Reads the receipt's bank text through the reference taken earlier, so that label must stay
    // in place while others are added.
    auto& bancoFicha = d.label("lblBancoFicha", 0, y, 30, 7, banco.text);
    bancoFicha.font.bold = true;
    bancoFicha.font.size = 14;
    auto& linhaDigitavel = d.label("LinhaDigitavel", 45, y + 1, 145, 6, LinhaDigitavel());
    linhaDigitavel.font.bold = true;
    linhaDigitavel.font.size = 11;
    linhaDigitavel.align = Align::Right;
    linhaH("LinhaFicha1", y + 8);
    campo("LocalPagamento", 0, y + 9, 150, "Local de Pagamento", LocalPagamento);
    campo("Vencimento", 152, y + 9, 38, "Vencimento", data(DataVencimento), true);
    campo("Cedente", 0, y + 18, 150,
          "Cedente",
          Cedente.Nome + (Cedente.EnderecoCedente.empty() ? "" : " - " + Cedente.EnderecoCedente));
    campo("Agencia", 152, y + 18, 38, "Agência/Código Cedente", agencia);
    campo("DataDocumento", 0, y + 27, 30, "Data do Documento", data(DataDocumento));
    campo("NumeroDocumento", 32, y + 27, 38, "Nº do Documento", NumeroDocumento);
    campo("EspecieDoc", 72, y + 27, 20, "Espécie Doc.", especie(Especie));
    campo("Aceite", 94, y + 27, 14, "Aceite", AceiteDocumento == Aceite::Sim ? "S" : "N");
    campo("DataProcessamento", 110, y + 27, 40, "Data Processamento", data(DataProcessamento));
    campo("NossoNumero", 152, y + 27, 38, "Nosso Número", NossoNumero);
    campo("UsoBanco", 0, y + 36, 30, "Uso do Banco", conta.UsoBanco);
    campo("Carteira", 32, y + 36, 20, "Carteira", Carteira);
    campo("EspecieMoeda", 54, y + 36, 20, "Espécie", "R$");
    campo("ValorDocumento", 152, y + 36, 38, "(=) Valor do Documento", valor, true);
    auto& inst = d.label("lblInstrucoes", 0, y + 45, 150, 3, "Instruções (texto de responsabilidade do cedente)");
    inst.font.size = 6;
    double yi = y + 49;
    int n = 0;
    // Each line takes 4 mm from y + 49: six end at y + 73, above the payer's box at y + 75.
    for (const std::string& l : Instrucoes) {
        d.label("Instrucao" + std::to_string(++n), 0, yi, 150, 4, l).font.size = 8;
        yi += 4;
    }
    // The three reductions are shown as one sum, and a zero sum leaves the box blank. The document
    // value above is not reduced by it.
    campo("Desconto", 152, y + 45, 38, "(-) Desconto / Abatimento",
          ValorDesconto + ValorAbatimento + DescontoAbatimento > 0
              ? formatFloat(ValorDesconto + ValorAbatimento + DescontoAbatimento, "#,0.00")
              : "");
    campo("MoraMulta", 152, y + 54, 38, "(+) Mora / Multa", "");
    campo("ValorCobrado", 152, y + 63, 38, "(=) Valor Cobrado", "");
    campo("Sacado", 0, y + 75, 190, "Sacado", sacado);
    d.label("EnderecoSacado", 0, y + 82, 190, 4.5, enderecoSacado).font.size = 9;
    if (!SacadoAvalista.Nome.empty())
        campo("SacadorAvalista", 0, y + 87, 190, "Sacador/Avalista",
              SacadoAvalista.Nome + "  CNPJ/CPF: " + rtl::printedTaxId(SacadoAvalista.NumeroCPFCGC));
    linhaH("LinhaFicha2", y + 96);
    Item barras;
    barras.kind = ItemKind::Barcode;
    barras.name = "CodigoBarras";
    barras.top = y + 98;
    // 44 digits of 9 narrow widths, 4 for the start and 5 for the stop are 405 widths; 405 x 0.254
    // = 102.87 mm.
    barras.width = 103;
    barras.height = 13;
    // The banks' readers: narrow elements of 0.254 mm, wide three times as wide, 103 mm in all.
    barras.narrowBar = 0.254;
    barras.wideRatio = 3;
    barras.text = CodigoBarras();
    d.add(barras);
    d.label("lblFicha", 120, y + 98, 70, 3, "Autenticação Mecânica - Ficha de Compensação").font.size = 6;
    // Shifts the finished page down, so it must follow the last item added; an item added after it
    // would stay unshifted.
    if (MargemSuperior > 0)
        for (const auto& i : d.items()) i->top += MargemSuperior;
    return r.run();
}

// The page is complete before printing begins, so a refused value throws before printDocument is
// called.
void TituloBoleto::Imprimir(const std::string& impressora) const { printDocument(Documento(), impressora); }

void TituloBoleto::Visualizar() const { preview(Documento()); }

} // namespace report
