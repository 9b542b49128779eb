#pragma once
// Runs a test in the process locale of a Brazilian workstation (pt_BR.UTF-8: a decimal comma
// for the C library), and puts the previous locale back afterwards. Skips the test when the
// machine has no such locale (run.sh generates it).
#include <gtest/gtest.h>

#include <clocale>
#include <string>

class BrazilianLocale {
public:
    BrazilianLocale() {
        const char* atual = std::setlocale(LC_ALL, nullptr);
        anterior_ = atual ? atual : "C";
        ativo_ = std::setlocale(LC_ALL, "pt_BR.UTF-8") != nullptr;
    }
    ~BrazilianLocale() { std::setlocale(LC_ALL, anterior_.c_str()); }
    BrazilianLocale(const BrazilianLocale&) = delete;
    BrazilianLocale& operator=(const BrazilianLocale&) = delete;
    bool active() const { return ativo_; }

private:
    std::string anterior_;
    bool ativo_ = false;
};

#define REQUIRE_BRAZILIAN_LOCALE(l) \
    if (!(l).active()) GTEST_SKIP() << "the pt_BR.UTF-8 locale is not generated on this machine"
