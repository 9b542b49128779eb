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

struct HandOff {
    int language = 1;
    int defaultCompany = 1;
    std::string serverName;     // the database file
    std::string userName;
};

// Writes the hand-off rows of KALDO.KALDO_SESSION in order: LANGUAGE, DEFAULT COMPANY,
// SERVER NAME, USER NAME. No password is ever written there.
void escreveHandOff(data::Connection& c, const HandOff& h);

// Whether the installation names a real e-document manager: company 1's manager address is
// neither empty nor this machine's loopback (where the host runs its stand-in).
bool managerNomeado(data::Connection& c);

} // namespace host
