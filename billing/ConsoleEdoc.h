#pragma once
// The e-document console of one hand-over or one billing run: held in F_eDoc while it lives
// and released also on error.
#include "edoc/U_eDoc.h"

namespace billing {

struct ConsoleEdoc {
    TF_eDoc* f;
    explicit ConsoleEdoc(ui::Component* dono) : f(new TF_eDoc(dono)) { F_eDoc = f; }
    ~ConsoleEdoc() {
        F_eDoc = nullptr;
        f->release();
    }
    ConsoleEdoc(const ConsoleEdoc&) = delete;
    ConsoleEdoc& operator=(const ConsoleEdoc&) = delete;
};

} // namespace billing
