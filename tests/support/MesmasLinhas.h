#pragma once
// Compares what two queries returned: the same rows in the same order, and in every column
// of the reference the same value (numbers equal to a millionth, texts and dates exactly).
// A rewritten query is checked this way against the text it replaced.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/data/Dataset.h"
#include "platform/data/Field.h"

namespace support {

struct Linhas {
    std::vector<std::string> colunas;
    std::vector<std::vector<data::Value>> linhas;
};

inline Linhas linhasDe(data::Dataset& q) {
    Linhas l;
    for (auto* f : q.fields()) l.colunas.push_back(f->fieldName());
    for (q.first(); !q.eof(); q.next()) {
        std::vector<data::Value> v;
        for (auto* f : q.fields()) v.push_back(f->value());
        l.linhas.push_back(std::move(v));
    }
    return l;
}

// The rows ordered by some columns, the first before the next (for queries without an ORDER
// BY of their own, or whose ties fall in any order); columns the rows lack are left out.
inline Linhas ordenadas(Linhas l, std::initializer_list<std::string> colunas) {
    std::vector<size_t> cs;
    for (const auto& coluna : colunas) {
        size_t c = std::find(l.colunas.begin(), l.colunas.end(), coluna) - l.colunas.begin();
        if (c < l.colunas.size()) cs.push_back(c);
    }
    std::stable_sort(l.linhas.begin(), l.linhas.end(), [&cs](const auto& a, const auto& b) {
        for (size_t c : cs) {
            std::string x = data::valueAsString(a[c]), y = data::valueAsString(b[c]);
            if (x != y) return x < y;
        }
        return false;
    });
    return l;
}

inline Linhas ordenadas(Linhas l, const std::string& coluna) { return ordenadas(std::move(l), {coluna}); }

inline bool mesmoValor(const data::Value& a, const data::Value& b) {
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
    auto numero = [](const data::Value& v, double& d) {
        switch (v.type()) {
        case data::ValueType::Integer: d = double(v.integer()); return true;
        case data::ValueType::Float: d = v.floating(); return true;
        case data::ValueType::DateTime: d = v.dateTime().value; return true;
        default: return false;
        }
    };
    double x, y;
    if (numero(a, x) && numero(b, y)) return std::fabs(x - y) <= 1e-6 * std::max(1.0, std::fabs(x));
    return data::valueAsString(a) == data::valueAsString(b);
}

// `novo` has every column of `referencia` (it may have more), the same rows in the same
// order and the same values; `caso` names the search in the failures.
inline void esperaMesmasLinhas(const Linhas& novo, const Linhas& referencia, const std::string& caso) {
    ASSERT_EQ(novo.linhas.size(), referencia.linhas.size()) << caso;
    for (size_t c = 0; c < referencia.colunas.size(); ++c) {
        size_t n = 0;
        while (n < novo.colunas.size() && novo.colunas[n] != referencia.colunas[c]) ++n;
        ASSERT_LT(n, novo.colunas.size()) << caso << ": no column " << referencia.colunas[c];
        for (size_t r = 0; r < referencia.linhas.size(); ++r)
            EXPECT_TRUE(mesmoValor(novo.linhas[r][n], referencia.linhas[r][c]))
                << caso << ", row " << r << ", " << referencia.colunas[c] << ": "
                << data::valueAsString(novo.linhas[r][n]) << " instead of " << data::valueAsString(referencia.linhas[r][c]);
    }
}

} // namespace support
