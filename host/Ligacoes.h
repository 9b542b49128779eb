#pragma once
// The workstation's database links: read from its settings (files::databaseLinkSettings) into
// the process's list (data/Links.h) before the host opens its database.
#include <string>
#include <vector>

namespace host {

// The links of the settings, each checked: a name a statement can write after "@", and a
// server address without a password. Returns what was refused, one text per link (the link
// is left out and the host says so).
std::vector<std::string> configuraLigacoes();

} // namespace host
