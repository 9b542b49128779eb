/*
 * Reports a box that is about to wait while a database session still has uncommitted changes.
 * checkOpenWrites asks the data layer for such sessions, builds one message and gives it to the
 * handler in the slot, or to standard error when the slot is empty. A living
 * BoxesInHeldTransaction turns the check off through a shared depth counter.
 */
#include "platform/ui/OpenWrites.h"

#include <cstdio>

#include "platform/data/Database.h"
#include "platform/data/Sessions.h"
#include "platform/ui/Form.h"

namespace ui {

namespace {
std::function<void(const std::string&)>& handlerSlot() {
    static std::function<void(const std::string&)> h;
    return h;
}
// A count and not a flag, so with nested guards the check stays off until the outermost one is
// destroyed.
int heldDepth = 0;
} // namespace

void setOpenWriteHandler(std::function<void(const std::string&)> handler) { handlerSlot() = std::move(handler); }

BoxesInHeldTransaction::BoxesInHeldTransaction(const char* reason) : reason_(reason) { ++heldDepth; }
BoxesInHeldTransaction::~BoxesInHeldTransaction() { --heldDepth; }

void checkOpenWrites(const std::string& box) {
    if (heldDepth > 0) return;
    const auto abertas = data::databasesWithOpenChanges();
    if (abertas.empty()) return;
    std::string sessoes;
    for (const data::Database* d : abertas) sessoes += (sessoes.empty() ? "" : ", ") + d->databaseName();
    const Form* janela = currentWindow();
    std::string janelaNome = !janela ? std::string("nenhuma janela")
                                     : !janela->className().empty() ? janela->className() : janela->name();
    const std::string message = "caixa de mensagem com gravação aberta em " + janelaNome + ": " + box +
                                " (a sessão " + sessoes +
                                " tem uma alteração sem commit nem rollback: os registros que ela prende esperam "
                                "enquanto a caixa fica aberta)";
    if (handlerSlot()) handlerSlot()(message);
    else std::fprintf(stderr, "brenvo: %s\n", message.c_str());
}

} // namespace ui
