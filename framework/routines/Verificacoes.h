#pragma once
// Checks shared by several windows (U_KALDO): NF-e access key against the typed invoice
// data, boleto printing, weighings of load lists, DIEF substitution-tax operation code.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/data/Value.h"
#include "platform/rtl/DateTime.h"

namespace U_KALDO {

// A well-formed NF-e, CT-e or MDF-e access key: 44 characters, all digits but the issuer's
// alphanumeric CNPJ (its first 12 characters may be capital letters), with its check digit.
bool ChaveAcessoValida(std::string_view chave);

// The complaints (each followed by CR LF), empty when the key agrees; also stored in
// `reclamacoes`. The issuer's positions may hold an alphanumeric CNPJ; other non-digits
// raise rtl::ConvertError.
std::string ValidaChaveAcesso(const std::string& chave, int uf, const std::string& documento,
                              const std::string& documento2, int numero, int serie, int modelo,
                              rtl::DateTime emissao, std::string& reclamacoes);

// Whether boleto printing is homologated for the charging species and bank account;
// when not and `avisa`, a warning names the account and the species.
bool VerificaHomologacaoBoleto(const std::string& contaTexto, bool avisa, std::int64_t especieCobranca,
                               std::int64_t contaCorrente);
// Whether the receivable title's boleto may be printed (the origin letter is not used).
bool PermiteImprimirBoleto(const std::string& origem, std::int64_t tituloReceber);
// Every group of titles of the invoice (species and account) is asked; yes when all agree.
bool PermiteImprimirBoletosNota(std::int64_t notaSaida);

// Why the weighing cannot serve the load list (each message followed by CR LF except the
// last kind); empty when it can. Also stored in `mensagens`.
std::string ValidaPesagem(std::string& mensagens, std::int64_t romaneio, std::int64_t pesagem);

// OPERACAO_ST_DIEF_SEM (tax value 0) or OPERACAO_ST_DIEF of the nature of operation when
// it is of one of the types; null otherwise. `tipos` is a program constant list of quoted
// codes ("'DE','FE'") written into the statement.
data::Value OperacaoSTDief(const std::string& tipos, data::Value& resultado, double valorImposto,
                           std::int64_t naturezaOperacao);

} // namespace U_KALDO
