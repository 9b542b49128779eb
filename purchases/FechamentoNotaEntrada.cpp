/*
 * Works out the invoice total and decides whether a purchase invoice may close or reopen and how
 * much of the supplier's advances is reimbursed. The functions use only the values passed in and
 * keep no state, so they may be called in any order. A refusal comes back as text, with an empty
 * string meaning go ahead, and the one question to the user goes through a callback.
 */
#include "purchases/FechamentoNotaEntrada.h"

#include <cmath>

#include "platform/rtl/Format.h"

namespace purchases {

double ValorTotalNota(const TotaisNota& t) {
    double v = t.TOTAL_PRODUTOS - t.DESCONTOS + t.FRETE + t.DESPESAS_ACESSORIAS + t.VALOR_IPI + t.SUBSTITUICAO_ICMS +
               t.VALOR_SERVICO;
    // std::round takes ties away from zero, so a sum of 0.125 gives 0.13 here, while
    // RedondaValores gives 0.12.
    return std::round(v * 100.0) / 100.0;
}

std::string TextoAposUltimaBarra(const std::string& texto) {
    auto p = texto.rfind('|');
    return p == std::string::npos ? std::string() : texto.substr(p + 1);
}

std::string RecusaSituacaoSefaz(const std::string& notaEntrada, const std::string& chave,
                                const std::string& situacao) {
    if (situacao.find("AUTORIZADA") != std::string::npos) return {};
    return "Nota de Entrada " + notaEntrada + ", Chave de Acesso " + chave +
           " não pode ser fechada, pois encontra-se com a situação na sefaz de: " + TextoAposUltimaBarra(situacao) + "!";
}

bool ReaberturaBloqueadaPorAprovacao(const std::vector<TituloAprovacao>& titulos, const ParametrosAprovacao& p,
                                     bool usuarioTemAlcada) {
    if (titulos.empty() || p.APROVA_TITULO_FECHAMENTO_NOTA != 0) return false;
    bool precisaAprovacao = false, aprovado = false;
    // Both flags are gathered over the whole list, so the approved title and the one needing
    // approval may be different titles.
    for (const auto& t : titulos) {
        precisaAprovacao = precisaAprovacao || t.NECESSITA_APROVACAO == 1;
        aprovado = aprovado || t.SITUACAO_APROVACAO == "V" || t.SITUACAO_APROVACAO == "A";
    }
    if (!aprovado) return false;
    if (p.PERMITE_APROVACAO_CRIADOR == 0) return !precisaAprovacao;
    if (p.PERMITE_APROVACAO_CRIADOR == 1) return precisaAprovacao && !usuarioTemAlcada;
    return false;
}

std::string PerguntaRessarcimento(const SaldoAdiantamentos& s, double valorTotal) {
    auto r = [](double v) { return rtl::formatFloat("#,###,##0.00", v); };
    return "O(s) adiantamentos(s) selecionados(s) de (R$ " + r(s.saldoAdiantamento) +
           ") ultrapassam o Valor do Acerto (R$ " + r(valorTotal) + "), restando um Saldo a Compensar de (R$ " +
           r(s.saldoCompensar) + ").  Deseja gerar um ressarcimento neste valor?";
}

double ValorRessarcimento(const std::string& modo, const SaldoAdiantamentos& s, double valorRessarcimentoAtual,
                          double valorTotal, const std::function<bool(const std::string&)>& confirma) {
    if (modo == "N" || !s.temTitulos) return 0;
    // The order of the tests keeps the question to mode "P" with no reimbursement yet. With 50
    // already recorded and a balance of 80, the result is 80 without asking; with 0 recorded and a
    // "no", it is 0.
    if (modo == "P" && valorRessarcimentoAtual == 0 && !confirma(PerguntaRessarcimento(s, valorTotal))) return 0;
    return s.saldoCompensar;
}

} // namespace purchases
