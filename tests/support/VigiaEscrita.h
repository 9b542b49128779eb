#pragma once
// Fails the running test when a user action driven on a window (a click, a key, a cell click,
// a menu entry, a window shown modally by the script) returns with a change of the database
// neither committed nor rolled back: another clerk's connection would wait on its lock.
// The window fixtures keep one; `confere` also checks at the end of the test, for handlers a
// test calls directly.
#include <gtest/gtest.h>

#include <string>

#include "platform/data/Connection.h"
#include "platform/ui/Form.h"

class VigiaEscrita {
public:
    explicit VigiaEscrita(data::Connection& c) : c_(c) {
        ui::setUserActionObserver([this](const ui::Component* origem) {
            std::string nome = !origem ? std::string() : origem->name();
            if (auto* f = dynamic_cast<const ui::Form*>(origem); f && nome.empty()) nome = f->className();
            confere("depois de " + (origem ? "\"" + nome + "\"" : std::string("uma ação do usuário")));
        });
    }
    ~VigiaEscrita() { ui::setUserActionObserver(nullptr); }
    VigiaEscrita(const VigiaEscrita&) = delete;
    VigiaEscrita& operator=(const VigiaEscrita&) = delete;

    // Reports an open transaction once (the first action that leaves it).
    void confere(const std::string& quando) {
        if (!c_.transactionActive()) {
            avisado_ = false;
            return;
        }
        if (avisado_) return;
        avisado_ = true;
        ADD_FAILURE() << "escrita sem commit nem rollback " << quando
                      << ": outra conexão ficaria bloqueada (database is locked)";
    }

private:
    data::Connection& c_;
    bool avisado_ = false;
};
