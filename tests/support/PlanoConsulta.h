#pragma once
// The large tables a query reads whole, from the program the engine makes of its translated
// text. A list window's
// search on a year of a plant must find its rows through indexes.
#include <sqlite3.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/data/Query.h"
#include "platform/sqlite/Sqlite.h"

namespace support {

// Tables that hold a year of a plant's traffic (translated names).
inline const std::set<std::string>& tabelasGrandes() {
    static const std::set<std::string> t = {
        "KALDO_VEN__PEDIDO",        "KALDO_VEN__ITEM_PEDIDO",       "KALDO_VEN__ROMANEIO",
        "KALDO_VEN__CONTROLE_PEDIDO_ENTREGAS", "KALDO_VEN__ITEM_MULTICTE", "KALDO_MAT__NOTA_SAIDA",
        "KALDO_MAT__NOTA_ENTRADA",  "KALDO_MAT__ITEM_NOTA_ENTRADA", "KALDO_MAT__NOTA_DEVOLUCAO",
        "KALDO_FIN__TITULO_PAGAR",  "KALDO_FIN__PAGAMENTO_TITULO",  "KALDO_FIN__TITULO_PAGAR_APROVACAO",
        "KALDO_FIN__TITULO_RECEBER", "KALDO_FIN__RECEBIMENTO_TITULO", "KALDO_NFE__NOTA_FISCAL",
        "KALDO_NFE__ITEM_NOTA",     "KALDO_FIS__MDE_CONSULTARETORNO", "KALDO_FIS__CTE_VIAGEM_PEDIDO",
        "KALDO_FIS__MDFE",          "KALDO_PEC__PESAGEM",            "KALDO_PEC__FRETE_CTRC"};
    return t;
}

// The large tables the program of `oracle` reads whole (a cursor on the table or one of its
// indexes rewound to walk it all), each once; an unprepared text comes back as its error.
// Automatic indexes the engine builds on a materialised subquery are not tables read.
inline std::vector<std::string> varreduras(sqlite::Session& s, const std::string& oracle) {
    const std::string texto = s.engineText(data::sqlForDatabase(oracle));
    sqlite3* h = static_cast<sqlite3*>(s.nativeHandle());
    std::map<long long, std::string> raiz;   // root page -> table
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, "SELECT rootpage, tbl_name FROM sqlite_schema WHERE rootpage > 0", -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            raiz[sqlite3_column_int64(st, 0)] = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    sqlite3_finalize(st);
    const std::string programa = "EXPLAIN " + texto;
    if (sqlite3_prepare_v2(h, programa.c_str(), -1, &st, nullptr) != SQLITE_OK) return {sqlite3_errmsg(h)};
    std::map<int, std::string> cursor;       // cursor -> table it reads
    std::set<std::string> achadas;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const std::string op = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        const int p1 = sqlite3_column_int(st, 2);
        if (op == "OpenRead" && sqlite3_column_int(st, 4) == 0) {
            auto t = raiz.find(sqlite3_column_int64(st, 3));
            cursor[p1] = t == raiz.end() ? std::string() : t->second;
        } else if (op == "Rewind" || op == "Last") {
            auto c = cursor.find(p1);
            if (c != cursor.end() && tabelasGrandes().count(c->second)) achadas.insert(c->second);
        }
    }
    sqlite3_finalize(st);
    return {achadas.begin(), achadas.end()};
}

// EXPLAIN QUERY PLAN of `oracle`, a step a line (for a failure's message).
inline std::string planoDe(sqlite::Session& s, const std::string& oracle) {
    const std::string texto = "EXPLAIN QUERY PLAN " + s.engineText(data::sqlForDatabase(oracle));
    sqlite3* h = static_cast<sqlite3*>(s.nativeHandle());
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, texto.c_str(), -1, &st, nullptr) != SQLITE_OK) return sqlite3_errmsg(h);
    std::string out;
    while (sqlite3_step(st) == SQLITE_ROW) out += reinterpret_cast<const char*>(sqlite3_column_text(st, 3)) + std::string("\n");
    sqlite3_finalize(st);
    return out;
}

// The large tables the plan of `oracle` reads through an index by the company alone (all the
// company's rows: legitimate for "every title", a fault for a search by a number).
inline std::vector<std::string> soPorEmpresa(sqlite::Session& s, const std::string& oracle) {
    std::map<std::string, std::string> tabela;   // index -> table
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(static_cast<sqlite3*>(s.nativeHandle()), "SELECT name, tbl_name FROM sqlite_schema WHERE type = 'index'",
                           -1, &st, nullptr) ==
        SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            tabela[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
                reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    sqlite3_finalize(st);
    std::set<std::string> achadas;
    const std::string plano = planoDe(s, oracle);
    const std::string marca = " INDEX ";
    for (size_t i = 0, e; i < plano.size(); i = e + 1) {
        e = plano.find('\n', i);
        if (e == std::string::npos) e = plano.size();
        const std::string passo = plano.substr(i, e - i);
        size_t k = passo.find(marca);
        if (passo.rfind("SEARCH ", 0) != 0 || k == std::string::npos) continue;
        size_t fim = passo.find(' ', k + marca.size());
        const std::string indice = passo.substr(k + marca.size(), fim - k - marca.size());
        auto t = tabela.find(indice);
        if (t != tabela.end() && tabelasGrandes().count(t->second) && passo.find("(CODIGO_EMPRESA=?)") != std::string::npos)
            achadas.insert(t->second);
    }
    return {achadas.begin(), achadas.end()};
}

inline std::vector<std::string> varreduras(sqlite::Session& s, data::Query& q) { return varreduras(s, q.text()); }

} // namespace support
