#pragma once
// One settlement line of an open receivable title: gross and net values, the fine and
// interest as additions and the early-payment discount and rebate as deductions, as the
// company's financial parameters switch them.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/rtl/DateTime.h"

namespace receber {

struct TituloAberto {
    double valorAberto = 0;
    double valorAtualizado = 0;
    double valorMulta = 0;
    double valorMora = 0;
    int diasAtraso = 0;
    std::optional<rtl::DateTime> dataDesconto;   // last day of the early-payment discount
    double desconto = 0;                         // that discount, in percent
    double abatimento = 0;
};

// The switches of KALDO_FIN.PARAMETROS (1 = on) and the default accounts' visible numbers
// (0 when the parameter is empty).
struct ParametrosBaixa {
    std::int64_t contaAcrescimo1 = 0, contaAcrescimo2 = 0, contaDesconto1 = 0, contaDesconto2 = 0;
    bool acrescimo1Multa = false, acrescimo1Mora = false, acrescimo2Multa = false, acrescimo2Mora = false;
    bool desconto1DescontoAte = false, desconto1Abatimento = false;
    bool desconto2DescontoAte = false, desconto2Abatimento = false;
};

struct LinhaBaixa {
    double valorBruto = 0, valorLiquido = 0;
    double acrescimo1 = 0, acrescimo2 = 0, desconto1 = 0, desconto2 = 0;
    std::int64_t contaCa1 = 0, contaCa2 = 0, contaCd1 = 0, contaCd2 = 0;
};

// The net value stays the database's updated value whatever the switches add or deduct.
LinhaBaixa preparaLinhaBaixa(const TituloAberto& t, const ParametrosBaixa& p, rtl::DateTime dataBase);

// Kinds of settlement type: 'D', 'F', 'N' settle one title directly; 'B', 'C', 'V' a batch.
bool tipoBaixaDireto(const std::string& tipo);
bool tipoBaixaLote(const std::string& tipo);
// The name the lookup shows for a kind; empty for any other letter.
std::string nomeTipoBaixa(const std::string& tipo);

} // namespace receber
