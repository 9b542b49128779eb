#pragma once
// The database links of the workstation: a link's name ("MASTER", a unit's DBLINK) names
// another database, at the address the workstation's settings give it (a file of the
// embedded engine, or a server's "postgresql://user@host:port/database"). Statements name
// that database's objects with "name@LINK"; each driver reaches it by its engine's own means.
// One list for the process (a host and the libraries it loads share it).
#include <optional>
#include <string>
#include <vector>

namespace data {

struct DatabaseLink {
    std::string name;       // upper case
    std::string address;    // a file path, or a server address without a password
    std::string password;   // the link's login password on a server (empty: the password file)
};

/// @name The workstation's links
// Adds or replaces a link (the name is case-insensitive).
void setDatabaseLink(const std::string& name, const std::string& address, const std::string& password = {});
void removeDatabaseLink(const std::string& name);
void clearDatabaseLinks();
std::optional<DatabaseLink> databaseLink(const std::string& name);
std::vector<DatabaseLink> databaseLinks();
// Changes each time a link is set or removed (drivers drop what they made of the old ones).
unsigned long long databaseLinksVersion();

// A name that may stand after "@" in a statement: letters, digits and "_" (what the
// statements' tokenizer reads as a link).
bool validLinkName(const std::string& name);

} // namespace data
