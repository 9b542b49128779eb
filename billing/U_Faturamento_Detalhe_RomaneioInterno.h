#pragma once
// What the source files of the load-list detail window share: one-off queries, the item
// value at closing in SQL, control colours and the stopping message.
#include <initializer_list>
#include <string>
#include <utility>

#include "framework/routines/Consulta.h"
#include "platform/data/Dataset.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Component.h"
#include "platform/ui/Driver.h"

namespace detalhe_romaneio {

using U_KALDO::detail::abre;
using U_KALDO::detail::executa;
using U_KALDO::detail::valor;

// V: the item's value at closing (ip: item, pr: product), before rounding, with `unidade`
// as the product's unit.
std::string ValorItemSql(const std::string& unidade = "pr.codigo_unidade_medida");
// The value of an item not dispatched yet: by the product's net weight for 'U' items of a 'KG'
// product, else quantity × price.
extern const std::string kValorItemPendente;
// The gross weight of item I (product PR, packaging EMB) as the freight sees it.
extern const std::string kPesoBrutoItem;

inline bool editando(const data::Dataset& d) {
    return d.state() == data::DatasetState::Edit || d.state() == data::DatasetState::Insert;
}

// Editable look (window colour) or read-only look (button face, or menu colour).
inline void editavel(ui::Control* c, bool sim, ui::Color cinza = ui::clBtnFace) {
    c->setReadOnly(!sim);
    c->setColor(sim ? ui::clWindow : cinza);
}

// Shows the message and ends the action silently.
[[noreturn]] inline void recusa(const std::string& texto, ui::MsgType tipo) {
    ui::messageDlg(texto, tipo, ui::Buttons_OK);
    throw rtl::Abort();
}

} // namespace detalhe_romaneio
