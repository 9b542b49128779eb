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

} // namespace host
