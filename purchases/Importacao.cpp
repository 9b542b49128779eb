#include "purchases/Importacao.h"

#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"

bool ImportacaoGravando = false;
bool ImportacaoMultiCTeOculta = false;

bool ImpostoEntradaAutomaticoAtivo() { return InicioImpostoEntradaAutomatico().has_value(); }

std::optional<rtl::DateTime> InicioImpostoEntradaAutomatico() {
    data::Value v = U_KALDO::ConfigValue("INICIO_IMPOSTO_ENTRADA_AUTO");
    if (v.isNull()) return std::nullopt;
    return data::valueAsDateTime(v).dateOnly();
}
