#pragma once
// Rules of the purchase-invoice window that need no window: the invoice total, the
// tax authority's answer on a key, whether the titles' approval forbids reopening, and
// the reimbursement of the supplier's advances.
#include <functional>
#include <string>
#include <vector>

namespace purchases {

// The header amounts that make the invoice total (null amounts count as 0).
struct TotaisNota {
    double TOTAL_PRODUTOS = 0, DESCONTOS = 0, FRETE = 0, DESPESAS_ACESSORIAS = 0, VALOR_IPI = 0,
           SUBSTITUICAO_ICMS = 0, VALOR_SERVICO = 0;
};
// VALOR_TOTAL, rounded to cents.
double ValorTotalNota(const TotaisNota& t);

// The part of the text after its last "|" ("" when there is none).
std::string TextoAposUltimaBarra(const std::string& texto);
// "" when the tax authority's situation of the key is authorised; otherwise the refusal
// of closing the invoice.
std::string RecusaSituacaoSefaz(const std::string& notaEntrada, const std::string& chave,
                                const std::string& situacao);

// A payable title of the invoice as the reopening sees it.
struct TituloAprovacao {
    std::string SITUACAO_APROVACAO;   // "V" visaed, "A" approved, "C" cancelled, ...
    int NECESSITA_APROVACAO = 0;      // of the title's species
};
struct ParametrosAprovacao {
    int APROVA_TITULO_FECHAMENTO_NOTA = 0;
    int PERMITE_APROVACAO_CRIADOR = 0;
};
// Whether reopening is refused because the titles passed the financial approval; the
// titles are the listed ones (not cancelled, not advances); `usuarioTemAlcada` tells
// whether the user holds an approval level over them.
bool ReaberturaBloqueadaPorAprovacao(const std::vector<TituloAprovacao>& titulos, const ParametrosAprovacao& p,
                                     bool usuarioTemAlcada);

// Reimbursement of the supplier advances tied to the invoice, by the company's mode: "N"
// none, "P" the user is asked while the invoice has none yet, any other the full balance.
struct SaldoAdiantamentos {
    bool temTitulos = false;          // some advance leaves a balance to compensate
    double saldoCompensar = 0;        // TOTAL_SALDO_COMPENSAR
    double saldoAdiantamento = 0;     // SALDO_ADIANTAMENTO of the first advance
};
// The question of mode "P"; amounts as "#,###,##0.00".
std::string PerguntaRessarcimento(const SaldoAdiantamentos& s, double valorTotal);
// The new VALOR_RESSARCIMENTO; `confirma` asks the question and is called only when needed.
double ValorRessarcimento(const std::string& modo, const SaldoAdiantamentos& s, double valorRessarcimentoAtual,
                          double valorTotal, const std::function<bool(const std::string&)>& confirma);

} // namespace purchases
