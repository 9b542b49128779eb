#pragma once
// The demo database of the host: the stand-in installed on a database file, demo rows on
// first use, and the session hand-off rows that the library reads.
#include <string>
#include <vector>

#include "platform/data/Connection.h"

namespace host {

// Tables that the library's shell uses and the stand-in does not provide: part of the install
// (and of the schema's version, through their text).
void completaEsquema(data::Connection& c);
const std::string& ddlHost();
// The routines of the same kind: every session.
void completaRotinas(data::Connection& c);
// Both.
void completaStandIn(data::Connection& c);

// Demo rows (a company, users, clients, products, orders and load lists in every state);
// false when the database already had them.
bool semeiaDemo(data::Connection& c);

// Every demo row of the host and of the stand-in, each written once: the demo company first (its
// mark tells a demo database), then the demo users DEMO and SUPERVISOR (their password made up
// once and kept in the settings), then the rows of every window's demo. The route planner's export
// folder is set to `pastaRoteirizacao` each time. Prints a line when it made the demo company.
void semeiaDemonstracao(data::Connection& c, const std::string& db, const std::string& pastaRoteirizacao);

// An installation setting holding a password: `atual` when set, else made up once and kept in the
// settings file, which only its owner may read.
std::string senhaGuardada(const std::string& nome, const std::string& atual);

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

// The last boleto filed so far (0 when none): the run writes only those filed after it.
long long ultimoBoletoArquivado(data::Connection& c);
// The boletos filed during the run (after `desde`), written into `pasta` as "boleto-<file>" with
// a line each naming the file and the typeable line; the files written.
std::vector<std::string> gravaBoletosDaExecucao(data::Connection& c, const std::string& pasta, long long desde);

} // namespace host
