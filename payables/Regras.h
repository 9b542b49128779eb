#pragma once
// Rules of the payables windows that need no database: the search of the list, the
// emission-date window of loose titles, the cleaning of a typed title number, the numbers
// and due dates of instalments and the net value of an open title.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/ui/Driver.h"

namespace pagar {

// A check that refuses: its message and the kind of box that shows it.
struct Recusa {
    std::string texto;
    ui::MsgType tipo = ui::MsgType::Error;
};

// Search of the payables list ----------------------------------------------------------

enum class TipoCampo { Texto, Numero, Data };

// One choice of the field list: its item, the query parameter it fills and the value type.
struct CampoPesquisa {
    const char* item;
    const char* parametro;
    TipoCampo tipo;
};
extern const std::array<CampoPesquisa, 14> kCamposPesquisa;

// The operators of a field: numbers and dates compare only.
std::vector<std::string> OperadoresCampo(int indiceCampo);
// The blocks of the title's situation switched on for the three check boxes ("S"/"N");
// any other combination switches none.
std::vector<std::string> BlocosSituacao(const std::string& aberto, const std::string& liquidado,
                                        const std::string& vencido);
// Every tagged block of the list's query, switched off before each opening.
const std::vector<std::string>& BlocosPesquisa();
// "CRITERIO-" and the field's index in two digits.
std::string BlocoCampo(int indiceCampo);

enum class Caixa { Maiuscula, Minuscula, Identica };
// The typed text as the parameter gets it: case and blanks, then the percent signs of
// "Contendo", "Iniciado" and "Finalizado".
std::string ValorPesquisa(const std::string& texto, Caixa caixa, const std::string& operador);
// In every line holding the tag each "=" becomes LIKE (for the three text operators) or the
// chosen operator; an operator the search does not offer is refused.
std::vector<std::string> AplicaOperadorCriterio(std::vector<std::string> linhas, const std::string& tag,
                                                const std::string& operador);

// Titles ------------------------------------------------------------------------------

// A loose title's emission date lies from `dias` days before today to today.
bool EmissaoPermitida(rtl::DateTime emissao, rtl::DateTime hoje, int dias);
// "$", "@", "^", "`", "~", "ª", "´", "º" become "."; accented vowels lose the accent.
std::string LimpaNumeroTitulo(const std::string& numero);

// Instalments -------------------------------------------------------------------------

// A title number split into prefix, instalment and suffix ("500/3/A": "500", "3", "A"); a
// number without "-" or "/" is the prefix of instalment 1 ("1057": "1057", "1").
struct NumeroParcelado {
    std::string prefixo, parcela, sufixo;
};
NumeroParcelado SeparaNumeroParcela(const std::string& numero);
// The counter of the first new instalment: the instalment plus 1, or 1 when it is not a
// whole number.
long long PrimeiroContador(const NumeroParcelado& n);
// prefix "-" counter, and "/" suffix when there is one.
std::string NumeroDaParcela(const NumeroParcelado& n, long long contador);

enum class RegraVencimento { DataFixa, DiaFixo, ProjecaoDias };
// The due date of instalment i (1-based) from the base date and the previous due date.
rtl::DateTime VencimentoParcela(RegraVencimento regra, rtl::DateTime base, rtl::DateTime anterior, int i,
                                int diasProjecao);

// Net value ---------------------------------------------------------------------------

struct ValoresTitulo {
    double valor = 0, abatimento = 0, multa = 0, moraDiaria = 0, valorJuros = 0, desconto = 0,
           descontoDiario = 0, taxaBoleto = 0;
    bool descontoPercentual = false;   // DESC_TIPO_DESCONTO "%"
    bool baixado = false;              // DATA_BAIXA set
    std::optional<rtl::DateTime> vencimentoOriginal{}, dataDesconto{};
};
// The value an open title would be paid with today: fine and daily interest when late (a
// due date on the weekend before a Monday counts as Monday), interest value, the discount
// in time or the daily discount before the due date, the boleto fee; 0 once settled.
double ValorLiquidoCalculado(const ValoresTitulo& t, rtl::DateTime hoje);

// Round(10^n × x) / 100 with halves to the even neighbour (always called with n = 2).
double ArredondaValor(int n, double x);

// Whether two amounts print the same with "##,###,###,##0.00".
bool MesmoValorImpresso(double a, double b);

} // namespace pagar
