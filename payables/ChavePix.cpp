/*
 * Checks and shapes a PIX key by its kind, from single keystrokes to the rules for saving. The
 * functions share no state and change nothing themselves: a check returns a Recusa with its
 * message, or nullopt when the input passes, and the caller acts on it.
 */
#include "payables/ChavePix.h"

#include "platform/rtl/Text.h"

namespace pagar {

namespace {

bool digito(char32_t c) { return c >= U'0' && c <= U'9'; }

Recusa erro(const std::string& texto) { return Recusa{texto + "\r\nFavor verificar.", ui::MsgType::Error}; }

} // namespace

bool AceitaTeclaChavePix(const std::string& tipo, char32_t tecla) {
    // Tested before the kind, since '\b' is no digit and the numeric kinds would refuse it.
    if (tecla == U'\b') return true;
    if (tipo == ChaveTelefone || tipo == ChaveCpfCnpj) return digito(tecla);
    return true;
}

std::optional<std::string> PrefixoTelefone(const std::string& tipo, const std::string& chave) {
    // The test for length 1 makes the prefix go in once: "5" becomes "+555", whose four characters
    // no longer match.
    if (tipo != ChaveTelefone || chave.size() != 1 || !digito(char32_t(chave[0]))) return std::nullopt;
    return "+55" + chave;
}

int TamanhoMaximoChavePix(const std::string& tipo) {
    // "+55" and 11 digits make 14 characters, the same as a 14-digit CNPJ.
    if (tipo == ChaveTelefone || tipo == ChaveCpfCnpj) return 14;
    if (tipo == ChaveEmail) return 77;
    return 40;
}

std::optional<Recusa> ValidaChavePix(const std::string& tipo, const std::string& chave) {
    std::string t = rtl::trim(chave);
    if (t.empty()) return std::nullopt;
    if (tipo == ChaveEmail && chave.find('@') == std::string::npos)
        return erro("O padrão do Tipo Chave E-mail está incorreto");
    if (tipo == ChaveCpfCnpj && rtl::length(t) != 11 && rtl::length(t) != 14)
        return erro("Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!");
    return std::nullopt;
}

std::string NormalizaChavePix(const std::string&, const std::string& chave) { return rtl::upper(chave); }

std::optional<Recusa> ValidaPixBanrisul(const std::string& modalidade, const std::string& compensacao,
                                        const std::string& tipoChave, const std::string& chave) {
    // This test must precede the early return below, which would let "009" through with any other
    // modality.
    if (compensacao == "009" && modalidade != "45")
        return Recusa{"Atenção: Somente é permitido PIX para Forma de Lançamento = \"Transferências via PIX\"",
                      ui::MsgType::Information};
    if (modalidade != "45") return std::nullopt;
    if (rtl::trim(tipoChave).empty())
        return Recusa{"Atenção: para Forma de Lançamento = \"Transferências via PIX\" é obrigatório o campo \"Tipo PIX\" "
                      "prenchido! Por favor verifique",
                      ui::MsgType::Information};
    if (tipoChave != ChaveDadosBancarios && rtl::trim(chave).empty())
        return Recusa{"Atenção: para Forma de Lançamento = \"Transferências via PIX\" é obrigatório o campo \"CHAVE PIX\" "
                      "prenchido! Por favor verifique",
                      ui::MsgType::Information};
    return std::nullopt;
}

} // namespace pagar
