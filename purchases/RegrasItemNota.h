#pragma once
// Rules of a purchase-invoice item that the invoice window applies on every item save: the
// ICMS substitution values and their refusals, and the check of the item's cost
// distribution against its value.
#include <optional>
#include <string>

namespace purchases {

// The ICMS substitution of an item, read from and written back to its row (null: nullopt).
struct IcmsStItem {
    double base = 0, aliquota = 0, reducao = 0;                    // BASE_CALCULO_ICMS_ST, ALIQUOTA_ICMS_ST, ALIQUOTA_REDUCAO_ICMS_ST
    std::optional<double> valor;                                   // VALOR_ICMS_ST
    std::optional<int> formato{};                                    // FORMATO_ICMS_ST_RETIDO
    double baseRetido = 0, aliquotaRetido = 0, reducaoRetido = 0;  // ..._ICMS_ST_RETIDO, ALIQUOTA_RED_ICMS_ST_RETIDO
    double valorRetido = 0;                                        // VALOR_ICMS_ST_RETIDO
};

// The control a refusal sends the user to on the item window's "ICMS ST" page.
enum class CampoIcmsSt { Base, Aliquota, Valor, Formato };

struct RecusaIcmsSt {
    std::string mensagem;
    CampoIcmsSt campo;
};

// Normalises the substitution values of an item whose ICMS situation has substitution with
// credit (`comCredito`) or not; the refusal, when there is one, names the control to focus.
std::optional<RecusaIcmsSt> NormalizaIcmsSt(IcmsStItem& i, bool comCredito);

// An item's values for its cost-distribution check, and the invoice's.
struct ValoresRateioItem {
    double valorMercadoria = 0, valorTotal = 0, descontoNota = 0, valorFrete = 0, despesas = 0;
    double valorIcmsSt = 0, valorIcmsStRetido = 0, quantidadeConversao = 0;
};
struct NotaRateioItem {
    double descontos = 0, totalProdutos = 0, valorServico = 0;
    bool exigeOsManutencao = false, fechada = false;
};
struct ConferenciaRateio {
    bool prossegue = true;   // false: the item goes back to editing
    std::string aviso;       // a warning ("" none)
    std::string erro;        // an error ("" none)
};
// Compares the distribution total and work-order quantity with the item (amounts as texts
// in the format "##,###,###,##0.00"); `temLinhas`: the item has distribution rows.
ConferenciaRateio ConfereRateioItem(const ValoresRateioItem& item, const NotaRateioItem& nota, double totalRateio,
                                    double quantidadeOs, bool temLinhas);

} // namespace purchases
