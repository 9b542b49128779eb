/*
 * Keeps the installed order window in a function-local static, constructed on first use, so
 * installing it during start-up does not depend on initialisation order.
 */
#include "billing/DigitacaoPedido.h"

namespace billing {

namespace {
EdicaoPedido& edicao() {
    static EdicaoPedido f;
    return f;
}
} // namespace

void setEdicaoPedido(EdicaoPedido f) { edicao() = std::move(f); }
const EdicaoPedido& edicaoPedido() { return edicao(); }

} // namespace billing
