#pragma once
// Writes a record's checks decide on, kept for the save's transaction: it runs them once no
// check can refuse the record any more, so no refusal's box waits over them; a refusal (an
// exception leaving the checks) drops them.
#include <exception>
#include <functional>
#include <utility>
#include <vector>

class GravacoesAdiadas {
public:
    // While it lives the writes wait; an exception leaving its scope drops them.
    class Enquanto {
    public:
        explicit Enquanto(GravacoesAdiadas& g) : g_(g) { g_.adiando_ = true; }
        ~Enquanto() {
            g_.adiando_ = false;
            if (std::uncaught_exceptions() > erros_) g_.descarta();
        }
        Enquanto(const Enquanto&) = delete;
        Enquanto& operator=(const Enquanto&) = delete;
        // The checks are over: later writes run at once.
        void encerra() { g_.adiando_ = false; }

    private:
        GravacoesAdiadas& g_;
        const int erros_ = std::uncaught_exceptions();
    };

    // Kept while the checks run; else written at once.
    void adia(std::function<void()> escrita) {
        if (adiando_) escritas_.push_back(std::move(escrita));
        else escrita();
    }
    // The writes kept, in their order (the save's transaction runs them).
    void grava() {
        for (auto& e : std::exchange(escritas_, {})) e();
    }
    void descarta() { escritas_.clear(); }

private:
    bool adiando_ = false;
    std::vector<std::function<void()>> escritas_;
};
