#pragma once
// The database the host works on: a file of the embedded database, or a PostgreSQL server.
#include <memory>
#include <string>

#include "platform/data/Connection.h"

namespace host {

// The value of --db, or without it the installation's server (DatabaseServer,
// BRENVO_DB_SERVER), else the demo file in the user's data folder.
std::string baseEscolhida(const std::string& db);

// The server address names a password: "user:password@" or a parameter whose name holds
// "password" (password=, sslpassword=, the name percent-decoded as libpq reads it).
bool temSenha(const std::string& endereco);
// The address as it may be printed or logged: each password in it shown as "***".
std::string semSenha(const std::string& endereco);

// Opens the database and puts the stand-in on it: a file is created when missing; on a
// server ("postgresql://user@host:port/database") the password is the installation's
// setting (DatabasePassword, BRENVO_DB_PASSWORD) or the user's password file, never the
// address (one with a password, temSenha, is refused before anything is tried), and an empty database gets the brenvo
// extension, the schema, the routines and the views; a database whose extension is older than
// the program's is updated (ALTER EXTENSION brenvo UPDATE, by its owner) and the stand-in is
// installed again over it (its newer triggers and grants); a current one is used as it is.
std::unique_ptr<data::Connection> abreBase(const std::string& db);

} // namespace host
