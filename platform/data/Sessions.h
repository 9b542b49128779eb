#pragma once
// The database sessions of the process: the windows' main one and the others they open (the
// e-document service's, a login confirmation's), each a data::Database.
#include <vector>

namespace data {

class Database;

// The databases connected now whose session holds a change or lock neither committed nor rolled
// back (Connection::changesHeld),
// one per session (databases sharing a handle count once), in the order they were made.
std::vector<const Database*> databasesWithOpenChanges();

} // namespace data
