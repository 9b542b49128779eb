#pragma once
// The database the host works on: a file of the embedded database, or a PostgreSQL server,
// opened as it is. Only an empty database gets the stand-in and the demo data, as one install
// marked whole at its end; a plant's database is brought up to date when its schema is older
// and otherwise read, never written, at start-up.
#include <functional>
#include <memory>
#include <string>

#include "platform/data/Connection.h"

namespace host {

// The value of --db, or without it the installation's server (DatabaseServer,
// BRENVO_DB_SERVER), else the demo file in the user's data folder.
std::string baseEscolhida(const std::string& db);

// Whether --db names a server rather than a file: a URI ("postgresql://" or "postgres://",
// the scheme in any case; any other "scheme://" is refused, never made a file) or libpq's
// "key=value" pairs ("host=servidor dbname=brenvo user=maria"). A file's name with '=' in its
// first word goes as "./name".
bool ehServidor(const std::string& db);

// The server address names a password: "user:password@" or a parameter whose name holds
// "password" (password=, sslpassword=, the name percent-decoded as libpq reads it), in a URI
// or among "key=value" pairs (a quoted value with its quotes).
bool temSenha(const std::string& endereco);
// The address as it may be printed or logged: each password in it shown as "***".
std::string semSenha(const std::string& endereco);

// What the host found in the database.
enum class Conteudo {
    Demonstracao,   // the demo data (or nothing: the host installed the demo)
    Planta,         // a plant's own data
};

struct Abertura {
    // The demo asked for ("--demo", "--print"; empty: none): on a plant's database it is refused
    // before anything is written; on a demo database the demo data is completed.
    std::string demo;
    // Every page of a file checked at opening (--verifica-base).
    bool verifica = false;
    // Opened without the workstation's database links (the demo's master plant).
    bool semLigacoes = false;
    // Writes the demo data: into an empty database (or one whose install did not end) before its
    // install is marked whole, and into a demo database when the demo is asked for.
    std::function<void(data::Connection&)> semeia;
};

struct Base {
    std::unique_ptr<data::Connection> conexao;
    Conteudo conteudo = Conteudo::Planta;
};

// Opens the database. A file is created when missing; on a server
// ("postgresql://user@host:port/database") the password is the installation's setting
// (DatabasePassword, BRENVO_DB_PASSWORD) or the user's password file, never the address (one
// with a password, temSenha, is refused before anything is tried). One host at a time installs or updates a database: another
// one waits, then opens what the first made.
// - Empty, or an install that did not end (no install mark): the stand-in (on a server with the
//   brenvo extension, the routines, views, triggers and grants), the role's password, the demo
//   data, then the mark. What an interrupted install left is kept and completed.
// - Marked with an older schema (or, on a server, an older extension): brought up to date over
//   its rows (ALTER EXTENSION brenvo UPDATE, the tables and columns it lacks, triggers, grants).
// - Otherwise opened as it is. A file is checked (header and schema) at every opening, and whole
//   before anything is installed, updated or seeded into it.
// A database with a plant's data and the demo asked for is refused in Portuguese.
Base abreBase(const std::string& db, const Abertura& a);

// The version the host marks an install with: the stand-in's schema and the host's own tables.
std::string versaoEsquema();

// What a host that installs, updates or opens a database holds, so that another one waits: a
// file's folder lock, or on a server the session's advisory lock kTravaAberturaServidor; and
// while it installs or updates, also the lock of arquivoAvisoInstalacao(db) (a file beside the
// database, there only meanwhile) or the server's advisory lock kTravaInstalacaoServidor. A
// host that waits says so only while the second is held.
inline constexpr long long kTravaAberturaServidor = 4242424242;
inline constexpr long long kTravaInstalacaoServidor = 4242424243;
std::string arquivoAvisoInstalacao(const std::string& db);

} // namespace host
