/*
 * Answers from the database which payment conditions a client may use with a price table, what the
 * table charges for a product, and whether the current user may release a price below that. Both
 * condition functions build their SQL from the same two text pieces, so the check and the lookup
 * admit the same conditions. VerificaFaixaLiberacao takes plain prices and compares the shortfall,
 * in percent or in money, with the bands of the logged-on database user. A user outside the bands
 * can still pass through a flag in the employee record.
 */
#include "orders/RegrasLiberacaoPreco.h"

#include <vector>

#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/Texto.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Driver.h"

namespace orders {

using data::Value;
namespace consulta = U_KALDO::detail;

namespace {

// The conditions of the client's situation that the table admits by its price type.
const char* kSituacaoCliente =
    "  FROM KALDO_FIN.CLIENTE C"
    "  JOIN KALDO_FIN.CONDICAO_SITUACAO CS ON CS.SEQUENCIAL_SITUACAO_CLIENTE = C.SEQUENCIAL_SITUACAO_CLIENTE";
// Each branch of the union serves one TIPO_PRECO: 'CA' needs the condition listed for the table,
// 'CO' needs a price item with it, and 'UN' takes whatever the client's situation has. A table of
// another type matches no branch and so admits no condition. The text relies on the aliases C and
// CS and opens the WHERE, so joins must be added before it and further tests after it.
const char* kCondicoesPermitidas =
    " WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE"
    "   AND EXISTS (SELECT 1 FROM KALDO_VEN.TABELA_PRECO T JOIN KALDO_VEN.TABELA_PRECO_CONDICAO TC"
    "                 ON TC.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO"
    "              WHERE T.SEQUENCIAL_TABELA_PRECO = :SEQUENCIAL_TABELA_PRECO AND T.TIPO_PRECO = 'CA'"
    "                AND TC.SEQUENCIAL_CONDICAO_PAGAMENTO = CS.SEQUENCIAL_CONDICAO_PAGAMENTO"
    "              UNION ALL"
    "              SELECT 1 FROM KALDO_VEN.TABELA_PRECO T JOIN KALDO_VEN.ITEM_PRECO I"
    "                 ON I.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO"
    "              WHERE T.SEQUENCIAL_TABELA_PRECO = :SEQUENCIAL_TABELA_PRECO AND T.TIPO_PRECO = 'CO'"
    "                AND I.SEQUENCIAL_CONDICAO_PAGAMENTO = CS.SEQUENCIAL_CONDICAO_PAGAMENTO"
    "              UNION ALL"
    "              SELECT 1 FROM KALDO_VEN.TABELA_PRECO T"
    "              WHERE T.SEQUENCIAL_TABELA_PRECO = :SEQUENCIAL_TABELA_PRECO AND T.TIPO_PRECO = 'UN')";

struct Faixa {
    double minimo, maximo;
    bool valor;   // a band of money discounts
};

// MAX without grouping returns one row even for a user with no employee record, and NVL turns its
// null into 0, so such a user gets no exemption.
bool permiteForaDaFaixa() {
    return data::valueAsInteger(consulta::valor({"SELECT NVL(MAX(PERMITE_PREC_FORA_FX_LIBERACAO), 0) FROM KALDO_RH.FUNCIONARIO",
                                                 " WHERE USERNAME = TRIM(USER)"})) != 0;
}

} // namespace

bool CondicaoPermitida(const Value& cliente, const Value& tabela, const Value& condicao) {
    return data::valueAsInteger(consulta::valor({std::string("SELECT COUNT(*)") + kSituacaoCliente + kCondicoesPermitidas,
                                                 "   AND CS.SEQUENCIAL_CONDICAO_PAGAMENTO = :SEQUENCIAL_CONDICAO_PAGAMENTO"},
                                                {{"CODIGO_CLIENTE", cliente},
                                                 {"SEQUENCIAL_TABELA_PRECO", tabela},
                                                 {"SEQUENCIAL_CONDICAO_PAGAMENTO", condicao}})) > 0;
}

std::string SqlCondicoesPermitidas() {
    return std::string("SELECT DISTINCT CP.DESCRICAO \"Descrição\", CP.CODIGO_CONDICAO_PAGAMENTO \"Código\"") +
           kSituacaoCliente +
           "  JOIN KALDO_VEN.CONDICAO_PAGAMENTO CP ON CP.SEQUENCIAL_CONDICAO_PAGAMENTO = CS.SEQUENCIAL_CONDICAO_PAGAMENTO" +
           kCondicoesPermitidas;
}

std::optional<PrecoTabela> PrecoTabelaProduto(const Value& tabela, const Value& produto, const Value& condicao,
                                              double quantidade) {
    // Having the condition in the join instead of the WHERE keeps the price row when the table has
    // no entry for that condition; the addition and the limit then count as 0.
    auto q = consulta::abre(
        {"SELECT V.PRECO, V.PRECO_CUSTO, V.PERMITE_DESCONTO, V.DESCONTO, V.VARIACAO_UNIDADE_VENDIDA, V.VENDA_LIBERADA,",
         "       V.FAIXA1, V.FAIXA2, V.FAIXA3, V.FAIXA4, V.FAIXA5, V.FAIXA6, V.VLR_DESCONTO_FAIXA, V.VLR_DESCONTO_FAIXA2,",
         "       V.VLR_DESCONTO_FAIXA3, V.VLR_DESCONTO_FAIXA4, V.VLR_DESCONTO_FAIXA5, V.VLR_DESCONTO_FAIXA6,",
         "       NVL(TC.ACRESCIMO, 0) ACRESCIMO, NVL(TC.PRECISAO, 0) PRECISAO, NVL(TC.LIMITE_DESCONTO, 0) LIMITE_DESCONTO",
         "  FROM KALDO_VEN.V_TABELA_PRECO_VARIACAO V",
         "  LEFT JOIN KALDO_VEN.TABELA_PRECO_CONDICAO TC ON TC.SEQUENCIAL_TABELA_PRECO = V.SEQUENCIAL_TABELA_PRECO",
         "        AND TC.SEQUENCIAL_CONDICAO_PAGAMENTO = :condicao",
         " WHERE V.SEQUENCIAL_TABELA_PRECO = :tabela AND V.SEQUENCIAL_PRODUTO = :produto"},
        {{"tabela", tabela}, {"produto", produto}, {"condicao", condicao}});
    if (q->isEmpty()) return std::nullopt;
    auto num = [&q](const std::string& f) { return q->fieldByName(f).asFloat(); };
    const double preco = num("PRECO");
    // This discount reaches the result only through the band branch below; a product without unit
    // variation keeps PRECO as it is.
    const double base = q->fieldByName("PERMITE_DESCONTO").asInteger() == 1 ? preco - preco * num("DESCONTO") / 100 : preco;
    double p = preco;
    if (q->fieldByName("VARIACAO_UNIDADE_VENDIDA").asInteger() == 1) {
        const char* valores[] = {"VLR_DESCONTO_FAIXA", "VLR_DESCONTO_FAIXA2", "VLR_DESCONTO_FAIXA3", "VLR_DESCONTO_FAIXA4",
                                 "VLR_DESCONTO_FAIXA5"};
        p = base + num("VLR_DESCONTO_FAIXA6");
        // The first limit that covers the quantity picks the band, and a missing next limit ends
        // the search. With limits 10 and 50 and the third null, a quantity of 80 takes the second
        // value. The sixth value stands only when FAIXA2 to FAIXA6 are filled and the quantity
        // passes the fifth.
        for (int i = 1; i <= 5; ++i) {
            data::Field& limite = q->fieldByName("FAIXA" + std::to_string(i));
            data::Field& proxima = q->fieldByName("FAIXA" + std::to_string(i + 1));
            if ((!limite.isNull() && quantidade <= limite.asFloat()) || proxima.isNull()) {
                p = base + num(valores[i - 1]);
                break;
            }
        }
    }
    // The condition's addition and discount limit, each rounded half away from zero.
    const int casas = int(num("PRECISAO"));
    auto arredonda = [casas](double v) { return data::valueAsFloat(consulta::valor({"SELECT ROUND(:v, :c) FROM DUAL"},
                                                                                    {{"v", Value(v)}, {"c", Value(casas)}})); };
    // Both amounts are taken from the same price, not one after the other: 100 with a 5% addition
    // and a 2% limit gives 103. Testing for 0 first saves a query.
    const double acrescimo = num("ACRESCIMO") != 0 ? arredonda(p * num("ACRESCIMO") / 100) : 0;
    const double limite = num("LIMITE_DESCONTO") != 0 ? arredonda(p * num("LIMITE_DESCONTO") / 100) : 0;
    return PrecoTabela{p + acrescimo - limite, num("PRECO_CUSTO"), q->fieldValue("VENDA_LIBERADA")};
}

Alcada VerificaFaixaLiberacao(double precoTabela, double precoLiberado, ModoFaixa modo) {
    // With prices that are not negative, this also keeps a zero table price away from the
    // division.
    if (precoTabela <= precoLiberado) return Alcada::Dentro;
    const double percentual = Rotinas::ArredondaDecimais(2, (precoTabela - precoLiberado) / precoTabela * 100);
    const double valor = Rotinas::ArredondaDecimais(2, precoTabela - precoLiberado);
    // Blocking mode folds the bands into one row per type, so percentages 0 to 5 and 10 to 20
    // become 0 to 20, and 7 passes. Ordering by the minimum puts the type with the higher one
    // last, and that row is the one tested.
    auto q = modo == ModoFaixa::Aviso
                 ? consulta::abre({"SELECT F.PERCENTUAL_MINIMO, F.PERCENTUAL_MAXIMO, NVL(F.TIPO_FAIXA, 'P') TIPO_FAIXA",
                                   "  FROM KALDO_VEN.FAIXA_LIBERACAO_PRECO F JOIN KALDO_VEN.FAIXA_LIBERACAO_PRECO_USER U",
                                   "    ON U.ID_FAIXA_LIBERACAO_PRECO = F.ID_FAIXA_LIBERACAO_PRECO",
                                   " WHERE TRIM(U.USUARIO) = TRIM(USER) ORDER BY F.PERCENTUAL_MINIMO"})
                 : consulta::abre({"SELECT MIN(F.PERCENTUAL_MINIMO) PERCENTUAL_MINIMO, MAX(F.PERCENTUAL_MAXIMO) PERCENTUAL_MAXIMO,",
                                   "       DECODE(F.TIPO_FAIXA, 'V', 'V', 'P') TIPO_FAIXA",
                                   "  FROM KALDO_VEN.FAIXA_LIBERACAO_PRECO F JOIN KALDO_VEN.FAIXA_LIBERACAO_PRECO_USER U",
                                   "    ON U.ID_FAIXA_LIBERACAO_PRECO = F.ID_FAIXA_LIBERACAO_PRECO",
                                   " WHERE TRIM(U.USUARIO) = TRIM(USER)",
                                   " GROUP BY DECODE(F.TIPO_FAIXA, 'V', 'V', 'P') ORDER BY 1"});
    std::vector<Faixa> faixas;
    for (q->first(); !q->eof(); q->next())
        faixas.push_back({q->fieldByName("PERCENTUAL_MINIMO").asFloat(), q->fieldByName("PERCENTUAL_MAXIMO").asFloat(),
                          q->fieldByName("TIPO_FAIXA").asString() == "V"});
    auto casa = [&](const Faixa& f) {
        // For table price 10 and released price 9, a 'V' band is tested with 1.00 and another band
        // with 10. Both ends of a band count as inside.
        const double d = f.valor ? valor : percentual;
        return f.minimo <= d && d <= f.maximo;
    };
    auto recusa = [](const std::string& texto) {
        ui::messageDlg(texto, ui::MsgType::Warning, ui::Buttons_OK);
        return Alcada::Recusado;
    };
    // This return must stay ahead of the tests below, which read the last band and need at least
    // one.
    if (faixas.empty())
        return permiteForaDaFaixa() ? Alcada::ForaPermitido : recusa("Usuário não tem permissão para liberação de preço.");
    if (modo == ModoFaixa::Aviso) {
        for (const Faixa& f : faixas)
            if (casa(f)) return Alcada::Dentro;
    } else if (casa(faixas.back())) {
        return Alcada::Dentro;
    }
    if (permiteForaDaFaixa()) return Alcada::ForaPermitido;
    return recusa("Usuário não tem permissão de liberação de preço de " +
                  (faixas.back().valor ? rtl::formatFloat("R$ ##,###,##0.0000", precoLiberado)
                                       : rtl::floatToStr(percentual) + "%"));
}

} // namespace orders
