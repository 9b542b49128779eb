#pragma once
// The demo database of the host: the stand-in installed on a database file, demo rows on
// first use, and the session hand-off rows that the library reads.
#include <string>

#include "platform/data/Connection.h"

namespace host {

// Tables and routines that the library's shell uses and the stand-in does not provide.
void completaStandIn(data::Connection& c);

// Demo rows (a company, users, clients, products, orders and load lists in every state);
// false when the database already had them.
bool semeiaDemo(data::Connection& c);

// The billed demo invoice that the host prints (sequential 1, its items and titles) and
// the views its print queries read; a database that has them already is left as it is.
void semeiaNotaDemo(data::Connection& c);

// Views of the demo database in the shape of the billed-invoice window's print sources.
inline constexpr const char* kCabecalhoNota = "KALDO_MAT.IMPRESSAO_CABECALHO_NOTA";
inline constexpr const char* kItemNota = "KALDO_MAT.IMPRESSAO_ITEM_NOTA";
inline constexpr const char* kObservacaoNota = "KALDO_MAT.IMPRESSAO_OBSERVACAO_NOTA";
inline constexpr const char* kFreteNota = "KALDO_MAT.IMPRESSAO_FRETE_NOTA";
inline constexpr const char* kEmpresaNota = "KALDO_MAT.IMPRESSAO_EMPRESA_NOTA";
inline constexpr long long kNotaDemo = 1;

struct HandOff {
    int language = 1;
    int defaultCompany = 1;
    std::string serverName;     // the database file
    std::string userName;
};

// Writes the hand-off rows of KALDO.KALDO_SESSION in order: LANGUAGE, DEFAULT COMPANY,
// SERVER NAME, USER NAME. No password is ever written there.
void escreveHandOff(data::Connection& c, const HandOff& h);

} // namespace host
