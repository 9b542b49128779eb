/*
 * Builds the search condition of the purchase-invoice lists from a tab, a field, an operator and a
 * typed text. The field and tab pick a fixed SQL column, the operator picks a LIKE pattern or a
 * comparison, and the text travels only as a bound value. ValidaValorPesquisa supplies the message
 * for a non-numeric text; MontaCondicao on its own gives just no condition, so a caller that wants
 * to tell the user asks for the validation too.
 */
#include "purchases/PesquisaNotaEntrada.h"

#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"

namespace purchases {

namespace {

// The searched column of each field on each tab. F is the supplier and C the customer
// joined to the rows, N the purchase invoice, MDE the received document, I the CT-e row.
const char* coluna(AbaNotaEntrada aba, int campo) {
    // The three arrays follow the order of CampoPesquisa. DECODE treats two NULLs as equal, so a
    // row with no supplier CGC takes the customer's column.
    static const char* const notas[] = {
        "N.NOTA_ENTRADA", "N.CHAVE_ACESSO_NFE",
        "DECODE(F.CGC, NULL, N.CODIGO_CLIENTE, N.CODIGO_FORNECEDOR)",
        "NVL(F.CGC, C.CGC)",
        "DECODE(F.CGC, NULL, C.RAZAO_SOCIAL, F.RAZAO_SOCIAL)"};
    // A customer issuer is matched by its code through the customer of the issuer's CNPJ.
    static const char* const recebidos[] = {"MDE.NNF", "MDE.CHAVE", "NVL(F.CODIGO_FORNECEDOR, C.CODIGO_CLIENTE)",
                                            "MDE.CNPJ_EMITENTE", "MDE.NOME_EMITENTE"};
    // "Documento" searches the CT-e's own number.
    static const char* const multicte[] = {
        "I.CTE_NUMERO", "I.CTE_CHAVE_ACESSO", "DECODE(F.CGC, NULL, C.CODIGO_CLIENTE, F.CODIGO_FORNECEDOR)",
        "C.CGC", "DECODE(F.CGC, NULL, C.RAZAO_SOCIAL, F.RAZAO_SOCIAL)"};
    // Keeps the index inside the five-element arrays; MontaCondicao turns the nullptr into no
    // condition.
    if (campo < 0 || campo > 4) return nullptr;
    switch (aba) {
    case AbaNotaEntrada::NotasEntrada: return notas[campo];
    case AbaNotaEntrada::ImportacaoXML: return recebidos[campo];
    case AbaNotaEntrada::MultiCTe: return multicte[campo];
    }
    return nullptr;
}

bool numerico(int campo) { return campo == cpDocumento || campo == cpCodigoEmitente; }
bool soDigitos(int campo) { return campo == cpChaveAcesso || campo == cpCpfCnpjEmitente; }

} // namespace

// The check ignores the operator, so "12a" is refused for "Documento" under "Contendo" as well.
// Empty text passes, since it means no filter.
std::optional<ValorInvalido> ValidaValorPesquisa(int campo, std::string_view texto) {
    std::string t = rtl::trim(texto);
    double n = 0;
    if (t.empty() || !numerico(campo) || rtl::tryStrToFloat(t, n)) return std::nullopt;
    // Only the two numeric fields get here, so the index into kCamposPesquisa is in range.
    return ValorInvalido{std::string("Conteúdo digitado é inválido para pesquisar o campo \"") + kCamposPesquisa[campo] +
                         "\"."};
}

std::optional<CondicaoPesquisa> MontaCondicao(AbaNotaEntrada aba, int campo, std::string_view operador,
                                              std::string_view texto) {
    std::string t = rtl::trim(texto);
    const char* col = coluna(aba, campo);
    if (t.empty() || !col) return std::nullopt;
    // Keys and CPF/CNPJ are searched by digits alone: "12.345-6" becomes "123456".
    if (soDigitos(campo)) t = rtl::digitsOnly(t);
    const std::string p = std::string(":") + kParametroPesquisa;
    CondicaoPesquisa c;
    if (operador == "Contendo" || operador == "Iniciado" || operador == "Finalizado") {
        // With "45" the patterns are "%45%", "45%" and "%45". They are bound as text, even for
        // numeric fields.
        std::string padrao = operador == "Contendo" ? "%" + t + "%" : operador == "Iniciado" ? t + "%" : "%" + t;
        c.sql = std::string(" AND ") + col + " LIKE " + p;
        c.valor = data::Value(padrao);
        return c;
    }
    // The operator is concatenated into the SQL, so only one found in this list gets there;
    // another text falls through to no condition.
    static const char* const comparacoes[] = {"=", "<", "<=", ">", ">=", "<>"};
    for (const char* op : comparacoes)
        if (operador == op) {
            c.sql = std::string(" AND ") + col + " " + op + " " + p;
            // Numeric fields bind a number, so the comparison is by value: as texts, "9" would
            // come after "10".
            if (numerico(campo)) {
                double n = 0;
                if (!rtl::tryStrToFloat(t, n)) return std::nullopt;
                c.valor = data::Value(n);
            } else {
                c.valor = data::Value(t);
            }
            return c;
        }
    return std::nullopt;
}

} // namespace purchases
