#pragma once
// PIX keys of a payment modality: what may be typed for each kind of key, the check on
// leaving the key, and the Banrisul rule that PIX goes only with "Transferências via PIX".
#include <optional>
#include <string>

#include "payables/Regras.h"

namespace pagar {

// Kinds of key (TIPO_CHAVE).
inline const std::string ChaveTelefone = "01", ChaveEmail = "02", ChaveCpfCnpj = "03", ChaveAleatoria = "04",
                         ChaveDadosBancarios = "05";

// Whether the key typed is kept: telephone and CPF/CNPJ keys take digits only; backspace always.
bool AceitaTeclaChavePix(const std::string& tipo, char32_t tecla);
// A telephone key holding one digit gets "+55" in front of it before the next key lands.
std::optional<std::string> PrefixoTelefone(const std::string& tipo, const std::string& chave);
// The longest key of a kind: 14 telephone and CPF/CNPJ, 77 e-mail, 40 any other or none.
int TamanhoMaximoChavePix(const std::string& tipo);
// The key on leaving it: an e-mail needs its "@", a CPF/CNPJ 11 or 14 characters once
// trimmed (as pasted, punctuation included); an empty key and the other kinds pass.
std::optional<Recusa> ValidaChavePix(const std::string& tipo, const std::string& chave);
// The key as stored: its upper-case form, whatever the kind.
std::string NormalizaChavePix(const std::string& tipo, const std::string& chave);

// Banrisul's save rule: the "PIX" clearing only with modality "45", and "45" with its key.
std::optional<Recusa> ValidaPixBanrisul(const std::string& modalidade, const std::string& compensacao,
                                        const std::string& tipoChave, const std::string& chave);

} // namespace pagar
