/*
 * Keeps the one installed window callback in a function-local static, created on first use, so
 * setter and getter share it.
 */
#include "billing/TitulosNotaSaida.h"

namespace billing {

namespace {
JanelaTitulosNota& janela() {
    static JanelaTitulosNota j;
    return j;
}
} // namespace

void setJanelaTitulosNota(JanelaTitulosNota f) { janela() = std::move(f); }
const JanelaTitulosNota& janelaTitulosNota() { return janela(); }

} // namespace billing
