/*
 * Gives the trip-monitoring window one way to create, open and read its queries. The column
 * readers take a closed or empty query as an empty value, so a request body can be built without
 * first checking for a row. No state is kept here: the current row of the query passed in decides
 * the result.
 */
#include "integrations/MonitoramentoViagemDados.h"

#include "integrations/MonitoramentoViagemJson.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"

namespace integrations::monitoramento {

std::string txt(data::Query* q, const char* coluna) {
    return q->active() && !q->isEmpty() ? q->fieldByName(coluna).asString() : std::string();
}

bool nulo(data::Query* q, const char* coluna) {
    return !q->active() || q->isEmpty() || q->fieldByName(coluna).isNull();
}

std::string dec(data::Query* q, const char* coluna) { return decimalPonto(txt(q, coluna)); }

std::string dataIso(data::Query* q, const char* coluna) {
    return nulo(q, coluna) ? std::string() : isoZ(q->fieldByName(coluna).asDateTime());
}

std::string numero(double v) { return rtl::formatFloat("0", v); }

data::Value textoOuNulo(const std::string& s) { return s.empty() ? data::Value() : data::Value(s); }

// Closed first so that the new parameter values take effect on the next open, even when the query
// is already showing another load list.
void abre(data::Query* q, int empresa, double romaneio) {
    q->close();
    q->paramByName("CODIGO_EMPRESA").setInteger(empresa);
    q->paramByName("SEQUENCIAL_ROMANEIO").setFloat(romaneio);
    q->open();
}

void abrePedido(data::Query* q, int empresa, double pedido) {
    q->close();
    q->paramByName("CODIGO_EMPRESA").setInteger(empresa);
    q->paramByName("SEQUENCIAL_PEDIDO").setFloat(pedido);
    q->open();
}

// `dono` owns the query, so callers keep the pointer but don't delete it.
data::Query* consulta(ui::Component& dono, const char* nome, std::vector<std::string> sql) {
    auto* q = dono.create<data::Query>(nome);
    q->sql = std::move(sql);
    return q;
}

} // namespace integrations::monitoramento
