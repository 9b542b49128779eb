/*
 * Decides whether a payment modality may be stored, handing back the first refusal met or an empty
 * optional when nothing objects. One entry point switches on the paying bank and applies its
 * document and PIX rules; the other compares amounts, looks at the supplier's account and then
 * treats the fields that depend on the bank. Both receive the row by reference and correct it on
 * the way, so whatever was changed before a refusal stays changed. The order of the checks
 * therefore decides both which message appears and what the row holds afterwards.
 */
#include "payables/RegrasModalidade.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "framework/routines/Digitos.h"
#include "payables/ChavePix.h"
#include "platform/rtl/CpfCnpj.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"

namespace pagar {

namespace {

using Resultado = std::optional<RecusaModalidade>;

RecusaModalidade recusa(std::string texto, ui::MsgType tipo = ui::MsgType::Warning,
                        FocoModalidade foco = FocoModalidade::Nenhum) {
    // The inner braces build the Recusa (text and box type), the outer ones add the focus.
    return {{std::move(texto), tipo}, foco};
}

// The modality as a number ("05" is 5); -1 when it is not one.
int numeroModalidade(const std::string& m) {
    // n has no starting value; it is read only when the conversion succeeded. The -1 is in none of
    // the bank lists below, so a modality that is not numeric gets the document check there.
    int n;
    return rtl::tryStrToInt(rtl::trim(m), n) ? n : -1;
}

bool entre(int n, std::initializer_list<int> lista) { return std::find(lista.begin(), lista.end(), n) != lista.end(); }
// Compares whole texts, unlike the numeric overload: "2" does not match "02".
bool entre(const std::string& s, std::initializer_list<const char*> lista) {
    for (const char* x : lista)
        if (s == x) return true;
    return false;
}

bool vazio(const std::string& s) { return rtl::trim(s).empty(); }

void contaComZero(ModalidadeEditada& m) {
    // "01", "02", an empty text and other values pass unchanged, so running it twice on a row does
    // no harm.
    if (m.tipoConta == "1") m.tipoConta = "01";
    else if (m.tipoConta == "2") m.tipoConta = "02";
}

// Set B (Bradesco) asks for the account type too; set I (Itaú) does not.
Resultado regrasPix45(ModalidadeEditada& m, bool conjuntoB) {
    if (!vazio(m.tipoChave) && vazio(m.chavePix))
        return recusa("O tipo de chave está marcado, necessário informar a chave pix.");
    if (!conjuntoB) contaComZero(m);
    // e-mail and CPF/CNPJ keys are checked as on leaving the key in the modality window
    if (m.tipoChave == ChaveEmail || m.tipoChave == ChaveCpfCnpj)
        if (auto r = ValidaChavePix(m.tipoChave, m.chavePix)) return recusa(r->texto, r->tipo);
    if (conjuntoB) contaComZero(m);
    if (conjuntoB) {
        // Stops at the first blank field; the message names all four, whichever is missing.
        for (const std::string* c : {&m.tipoChave, &m.chavePix, &m.tipoConta, &m.finalidadeDoc})
            if (vazio(*c))
                return recusa("Os Campos: Tipo de Chave, Chave Pix, Tipo de Conta e Tipo de serviço são obrigatórios "
                              "para a modalidade 45.\nFavor Verificar!");
    } else {
        for (const std::string* c : {&m.tipoChave, &m.chavePix, &m.finalidadeDoc})
            if (vazio(*c))
                return recusa("Os Campos: Tipo de Chave, Chave Pix e Tipo de serviço são obrigatórios para a "
                              "modalidade 45.\nFavor Verificar!");
    }
    return {};
}

Resultado regrasPix47(ModalidadeEditada& m, bool conjuntoB) {
    // Runs before the required fields are looked at, so the two-digit account type remains even
    // when the row is refused.
    contaComZero(m);
    if (conjuntoB) {
        for (const std::string* c : {&m.pixQrCode, &m.tipoConta, &m.finalidadeDoc})
            if (vazio(*c))
                return recusa("Os Campos: Pix QR-CODE, Tipo de Conta e Tipo de serviço são obrigatórios para a "
                              "modalidade 47.\nFavor Verificar!");
    } else {
        for (const std::string* c : {&m.pixQrCode, &m.finalidadeDoc})
            if (vazio(*c))
                return recusa("Os Campos: Pix QR-CODE e Tipo de serviço são obrigatórios para a modalidade 47.\n"
                              "Favor Verificar!");
    }
    return {};
}

Resultado documento(const ModalidadeEditada& m, const ContextoModalidade& c) {
    // Turns the plain refusal of the document check into one with a focus, here none.
    if (auto r = ValidaDocumentoFavorecido(m, c.validaDocumento)) return RecusaModalidade{*r, FocoModalidade::Nenhum};
    return {};
}

// Rounds to cents with halves to the even neighbour: 0.125 gives 12.5, then 12, then 0.12. Two
// amounts equal in cents end as the same double, which lets the caller compare them with !=.
double centavos(double v) { return rtl::roundHalfEven(v * 100) / 100; }

// The boleto of a bar-code bill needs its code and both dates.
Resultado boletoCompleto(const ModalidadeEditada& m) {
    if (vazio(m.codigoBarra))
        return recusa("Atenção! É obrigatório o preenchimento do código de barras. Por favor verique.",
                      ui::MsgType::Error);
    // A date holding the value zero counts as missing, just like an unset one.
    if (!m.vencimentoBoleto || m.vencimentoBoleto->value == 0)
        return recusa("Atenção! É obrigatório o preenchimento da data vencimento Por favor verique.", ui::MsgType::Error);
    if (!m.pagamentoBoleto || m.pagamentoBoleto->value == 0)
        return recusa("Atenção! É obrigatório o preenchimento da data pagamento Por favor verique.", ui::MsgType::Error);
    return {};
}

} // namespace

std::optional<Recusa> ValidaDocumentoFavorecido(const ModalidadeEditada& m, bool valida) {
    if (!valida) return {};
    // With neither name nor document there is no favoured party to check. A name alone goes on,
    // and for type "J" its blank document is refused.
    if (vazio(m.razaoFavorecido) && vazio(m.documentoFavorecido)) return {};
    // Only "J" leads to the CNPJ check; every other type, the empty one included, is checked as a
    // CPF.
    if (m.tipoPessoaFavorecido == "J") {
        if (vazio(m.documentoFavorecido) || !rtl::isValidCnpj(m.documentoFavorecido))
            return Recusa{"CNPJ do Favorecido inválido !", ui::MsgType::Error};
    } else if (!rtl::isValidCpf(m.documentoFavorecido)) {
        return Recusa{"CPF do Favorecido inválido !", ui::MsgType::Error};
    }
    return {};
}

std::optional<RecusaModalidade> ValidaModalidadeBanco(ModalidadeEditada& m, const ContextoModalidade& c) {
    // An unset bank becomes 0, which has no case, so the row passes here; ValidaModalidadeValores
    // is the one that demands a bank.
    long long banco = m.bancoModalidade.value_or(0);
    int mod = numeroModalidade(m.modalidade);
    switch (banco) {
    case 237:
        // Bank 237 checks PIX first and the document last; bank 341 below does it the other way
        // round, which changes the message shown when both are wrong.
        if (mod == 45)
            if (auto r = regrasPix45(m, true)) return r;
        if (mod == 47)
            if (auto r = regrasPix47(m, true)) return r;
        return documento(m, c);
    case 399:
        // This bank is decided by finalidadeDoc, not by the modality; the same conversion makes
        // "22" and "022" equal.
        if (numeroModalidade(m.finalidadeDoc) != 22) return documento(m, c);
        return {};
    case 1:
        // The listed modalities are the ones exempt from the document check; the lists of the next
        // banks work the same way.
        if (!entre(mod, {11, 16, 17, 18, 21, 22, 23, 24})) return documento(m, c);
        return {};
    case 275:
        if (!entre(mod, {16, 17, 18, 22, 23, 24, 25, 26, 27})) return documento(m, c);
        return {};
    case 409:
        if (!entre(mod, {5, 6, 7})) return documento(m, c);
        return {};
    case 341:
        if (!entre(mod, {16, 17, 18, 19, 22, 25, 27, 28}))
            if (auto r = documento(m, c)) return r;
        if (mod == 45)
            if (auto r = regrasPix45(m, false)) return r;
        if (mod == 47)
            if (auto r = regrasPix47(m, false)) return r;
        return {};
    default: return {};
    }
}

std::optional<RecusaModalidade> ValidaModalidadeValores(ModalidadeEditada& m, const ContextoModalidade& c) {
    double lancado = c.totalLancado - c.totalBaixado;
    // A changed row is already in the total, so its stored value comes off before the typed one
    // goes on. With 300 launched and 100 settled, a new row of 50 gives 250; changing a row from
    // 80 to 50 gives 170.
    double total = m.nova ? lancado + m.valor : lancado - m.valorAnterior + m.valor;
    // Both sides are rounded first, so a remainder below a cent left by the sums does not refuse
    // the row. Equal amounts pass.
    if (ArredondaValor(2, c.valorLiquido) < ArredondaValor(2, total))
        return recusa("O valor a pagar não pode ser maior que o valor do título!", ui::MsgType::Warning,
                      FocoModalidade::Valor);
    if (m.bancoFornecedor.value_or(0) != 33 && m.valorDocumento && centavos(*m.valorDocumento) > 0) {
        double d = centavos(*m.valorDocumento);
        // Agreeing with any one of the title's three amounts is enough.
        if (d != centavos(c.valor) && d != centavos(c.valorAberto) && d != centavos(c.valorAtualizado))
            return recusa("Atenção! O valor aberto do título é diferente do valor contido na linha digitável do Boleto. "
                          "Verifique!",
                          ui::MsgType::Warning, FocoModalidade::CodigoBarras);
    }
    if (m.bancoFornecedor.value_or(0) == 237 && m.modalidade == "31") {
        // Must come before the check digits are calculated, which replace those in the row.
        if (m.contaFornecedor.find_first_of(".-") != std::string::npos)
            return recusa("Atenção! A Conta Corrente informada(" + m.contaFornecedor +
                          ") possui caracteres especiais. Verifique o cadastro de Entidades!");
        m.digitoAgencia = Rotinas::DigitoAgenciaConta(m.agenciaFornecedor);
        m.digitoConta = Rotinas::DigitoAgenciaConta(m.contaFornecedor);
    }
    // From here on the rules depend on the paying bank, and the next line reads the optional
    // without a further test.
    if (!m.bancoModalidade) return recusa("É necessário informar o Banco! ", ui::MsgType::Error);
    long long banco = *m.bancoModalidade;
    if (banco == 409 && entre(m.modalidade, {"02", "03", "04"}) && m.bancoFornecedor.value_or(0) != 409)
        return recusa("Atenção! Esta modalidade de pagamento só é permitida entre contas do banco 409-Unibanco!.");
    // A supplier without a bank counts as bank 0, so it is refused here, while the rule for
    // different banks below lets it through.
    if (banco == 399 && entre(m.modalidade, {"01", "02", "05", "07", "34", "30"}) &&
        m.bancoFornecedor.value_or(0) != banco)
        return recusa("Atenção! Esta modalidade de pagamento só é permitida entre contas do mesmo banco");
    if (banco == 399 && entre(m.modalidade, {"03", "31"}) && m.bancoFornecedor.value_or(0) == banco)
        return recusa("Atenção! Esta modalidade de pagamento só é permitida entre contas de bancos diferentes");
    if (banco == 33 && !entre(m.modalidade, {"11", "30", "31"})) {
        // The text is emptied for the checks that follow, and the flag tells the caller to clear
        // the field of the record. The checks only raise such flags, never lower them.
        m.limpaCodigoBarra = true;
        m.codigoBarra.clear();
    }
    if (banco == 237 && c.leiautePagfor == "CNAB 240") {
        // Fills the boleto's bank only when none was given; this stays even if boletoCompleto then
        // refuses.
        if (!m.codigoBanco) m.codigoBanco = banco;
        if (m.modalidade == "11")
            if (auto r = boletoCompleto(m)) return r;
    }
    if (banco == 756) {
        // Bank 756 has no case in ValidaModalidadeBanco, so its document check is made here.
        if (auto r = documento(m, c)) return r;
        if (!m.codigoBanco) m.codigoBanco = banco;
        if (m.modalidade == "11")
            if (auto r = boletoCompleto(m)) return r;
        if (m.modalidade != "16") m.limpaTributoInss = true;
    }
    return {};
}

} // namespace pagar
