#pragma once
// Tax computations of a purchase-invoice item that need no window: the relieved ICMS by
// the company's billing method, and the split of the DIFAL between the states and the
// poverty fund.
#include <functional>
#include <string>

namespace purchases {

/// @name Relieved ICMS
struct EntradaDesoneracao {
    std::string metodo;            // CONFIG_KALDO.CALCULO_FATURAMENTO ("METODO_M", ...)
    bool possuiSuframa = false;    // the issuer has a SUFRAMA registration
    bool suframaValida = false;    // ... not expired on the entry date
    bool orgaoPublico = false;
    bool qualifica = false;        // benefit required, rate > 0 and a benefit for the code
    double aliquota = 0, mercadoria = 0, base = 0, reducao = 0;
    int resolucao = 0, tipoTributacao = 0, diferimento = 0, tipoReducao = 0;
};
enum class AcaoDesoneracao {
    Mantem,            // nothing changes
    Define,            // value (and the reason when the value is above 0)
    DefineComCodigo,   // as Define, plus the adjustment code when the value is above 0
    Limpa              // a stored relief goes to 0 with its reason and code cleared
};
struct Desoneracao {
    AcaoDesoneracao acao = AcaoDesoneracao::Mantem;
    double valor = 0;   // not rounded
    int motivo = 0;     // 7 SUFRAMA, 8 public body, 9 other
};
Desoneracao CalculaDesoneracao(const EntradaDesoneracao& e);

/// @name DIFAL split
struct EntradaPartilhaDifal {
    std::string forma;          // "U" single base; anything else double base
    double baseIcms = 0;        // BI
    double aliquotaDestino = 0, aliquotaInterestadual = 0, percentualPartilha = 0, percentualPobreza = 0,
           reducaoDestino = 0;
    double base0 = 0, valor0 = 0;   // the database's DIFAL base and value
};
struct PartilhaDifal {
    double baseDestino = 0, valorInicio = 0, valorDestino = 0, valorPobreza = 0;
};
// `redondaBanco`: cents rounded by the database (half away from zero). Percentages already
// defaulted (an empty sharing percentage is 100, poverty below 0 is 0).
PartilhaDifal CalculaPartilhaDifal(const EntradaPartilhaDifal& e, const std::function<double(double)>& redondaBanco);

/// @name Unit cost
// Cents as formatting "0.00" and reading back gives them (half away from zero).
double R2(double valor);
// An item row of the unit cost (fields of the item and the invoice totals on the row).
struct LinhaCusto {
    double quantidadeUnd = 0, mercadoria = 0, descontoItem = 0, valorIpi = 0, ipi = 0, icms = 0, reducaoIcms = 0,
           valorPis = 0, valorCofins = 0, valorIcmsSt = 0, valorIcmsStRetido = 0, valorDifal = 0, frete = 0;
    bool creditaIpi = false, creditaIcms = false, creditaPis = false, creditaCofins = false, creditaIcmsSt = false;
    double totalProdutosNota = 0, descontosNota = 0, despesasNota = 0;
};
// The cost of the row in cents: goods and IPI, less the credited taxes and the invoice
// discount share, plus the expense share, freight, ICMS ST and DIFAL.
double CustoItemNota(const LinhaCusto& l);
// The same for the supplier import: the goods before the item discount, and the share of the
// invoice's products cut to two places.
double CustoItemNotaImportacao(const LinhaCusto& l);
// Drops what lies beyond the cents (with a guard of a hundredth of a cent for the binary error).
double TruncaDuasCasas(double x);

/// @name Financial distribution
// The line fits the item's balance: goods + expenses + IPI + freight - the other lines + ICMS
// ST, and the line, each in whole cents rounded half to even.
bool LinhaCabeNoSaldo(double mercadoria, double despesas, double ipi, double frete, double outrasLinhas,
                      double icmsSt, double linha);

} // namespace purchases
