#pragma once
// The workstation's database links: read from its settings (files::databaseLinkSettings) into
// the process's list (data/Links.h) before the host opens its database.
#include <string>
#include <vector>

#include "platform/data/Connection.h"

namespace host {

// The links of the settings, each checked: a name a statement can write after "@", and a
// server address without a password. Returns what was refused, one text per link (the link
// is left out and the host says so).
std::vector<std::string> configuraLigacoes();

// On a server database: the links to other servers put in (postgres::installLinks) when the
// database was just installed or updated, or when it lacks one; a host that may not (a clerk's
// login) says so and goes on, as the link's statements will. Nothing for a file.
void instalaLigacoes(data::Connection& c, bool sempre);

// The demo's master plant: a database of its own beside the demo's (the file master.db in its
// folder, or the database <name>_matriz on its server, which the first login that may makes),
// with the stand-in and its demo rows (standin::seedDemoMatriz, which takes back the box a
// run moved there). The link MASTER leads there for the run, whatever the settings say (the
// demo never writes into a real master plant); on a server `planta` (the demo's database) gets
// the link's foreign tables when it lacks them. Returns its address. Raises rtl::Exception,
// making nothing, when the login may not make the database or the server takes no prepared
// transactions (the transfer commits in both databases in two phases), saying what it needs.
std::string preparaMatrizDemo(data::Connection& planta, const std::string& db);

} // namespace host
