#pragma once
// The stand-in for the ERP's database: the KALDO schemas, their packages written in C++,
// database users and the KALDO_USER role, on the SQLite driver.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/data/Connection.h"
#include "platform/data/Database.h"
#include "platform/sqlite/Sqlite.h"

namespace standin {

// Creates the tables, views and sequences of the KALDO schemas and registers the packages on the
// connection's session: on the embedded database the routines run in the workstation, on a
// PostgreSQL server in the server (the brenvo extension's module has them; their SQL functions
// are made here). Over an older install it brings the schema up to date: what is there is kept
// with its rows, and its tables get the columns they lack. Writes no install mark.
void install(data::Connection& c);

// What a session needs on a database the stand-in is installed on at the current version: on the
// embedded engine its session tables and packages (a server session has them from the server).
void useInstalled(data::Connection& c);

// The version of the schema `install` makes (a digest of its DDL and triggers, and of `more`,
// the caller's own DDL): a database marked with another one is brought up to date.
std::string schemaVersion(const std::string& more = {});

// What a database holds of the stand-in, read without writing anything.
struct InstallState {
    bool started = false;               // some table of the stand-in is there
    std::optional<std::string> mark;    // the version of its finished install, when it has one
    bool companies = false;             // KALDO_FIS.EMPRESA has rows
    bool demo = false;                  // the demo data's mark (KALDO.PARAMETERS "DEMO")
    bool unreadable = false;            // a table of these the login may not read (no grants yet)
};
InstallState installState(data::Connection& c);

// Whose a database is, by its tables (as sqlite::fileTables or postgres::tables name them):
// none but the drivers' own (empty), some of this system's (the KALDO schemas' or the install's
// own tables: an install whole or half-done, or an older program's), or only another program's.
enum class Owner { Empty, ThisSystem, Another };
Owner ownerOf(const std::vector<std::string>& tables);
// The tables of that list that this system does not make.
std::vector<std::string> foreignTables(const std::vector<std::string>& tables);

// The planner's statistics of the tables gathered again after an install or a load of rows (on a
// server; the embedded engine plans without them: statistics an ANALYZE of the file wrote for the
// KALDO tables are taken out, as every install and session opening the file does). Commits.
void analyze(data::Connection& c);

// The install mark: the last step of an install (and of the data that goes with it) or of an
// update, so that an install stopped half-way is known as such; the statistics of the rows it
// leaves are gathered. Commits.
void markInstalled(data::Connection& c, const std::string& version);

// The triggers of the ERP's tables whose derived columns the windows read, on either engine (installed by
// `install`; see the README).
void installTriggers(data::Connection& c);
// The session of a connection of either driver (nullptr for others); whether it is a
// server's (PostgreSQL).
dialect::Session* sessionOf(data::Connection& c);
bool onServer(data::Connection& c);

// Registers the packages only (a session on a database that is already installed).
void installPackages(sqlite::Session& s);

// A database user of the stand-in; the password is kept as a salted PBKDF2 hash. Commits,
// as CREATE USER does.
void createUser(data::Connection& c, const std::string& name, const std::string& password, long long uid);

// The password of the KALDO_USER role (what ALTER ROLE KALDO_USER IDENTIFIED BY sets), kept as a
// salted PBKDF2 hash; a role without one cannot be enabled. Commits.
void setRolePassword(data::Connection& c, const std::string& password);
bool hasRolePassword(data::Connection& c);

// The user's permissions that KALDO.PKG_KALDO.get_NO_INSERT / _UPDATE / _DELETE report
// for the session (true forbids; all allowed until set).
void setPermissions(sqlite::Session& s, bool noInsert, bool noUpdate, bool noDelete);


// A fresh in-memory database with the schemas and packages and no rows.
class MemoryDatabase {
public:
    MemoryDatabase();
    data::Connection& connection() { return *conn_; }
    sqlite3* handle() const { return static_cast<sqlite3*>(conn_->nativeHandle()); }
    sqlite::Session& session() { return *sqlite::sessionOf(*conn_); }

    long long exec(const std::string& sql);
    long long exec(const std::string& sql, data::Params params);
    data::ResultSet query(const std::string& sql, data::Params params = {});

private:
    std::unique_ptr<data::Connection> conn_;
};

MemoryDatabase memoryDatabase();

// The data layer's driver on the stand-in: shares a host's handle, and logs a second session
// on to the database of the same alias (as the host's own driver does).
data::Driver sessionDriver();

// The state of the demo's company 1, whose zone the demo data's days keep.
inline constexpr const char* kUfEmpresaDemo = "SP";

// Demo rows for the billing window: a company with its parameters, clients, products,
// carrier, vehicle and crew, and load lists in each state (pending, ready to bill, billed,
// authorised), a master with a child list and a list with an MDF-e. Does nothing when the
// demo load lists are there already; returns whether it wrote anything.
bool seedDemo(data::Connection& c);

// Demo rows of the billed-invoice windows, after seedDemo: load list 1021 billed with two
// invoices (items, batches, tax lines, a discount, titles), banks and accounts for the
// boletos, and company 2 ("AGRI") with load list 2001 and an invoice with prescriptions.
// Does nothing when they are there already; returns whether it wrote anything.
bool seedDemoNotasFaturadas(data::Connection& c);

// Demo rows for the e-document console (after seedDemo): the company's NF-e parameters and
// fiscal data, and load list 1008 billed today with its NF-e in typing. Does nothing when
// they are there already; returns whether it wrote anything.
bool seedDemoEDoc(data::Connection& c);

// Demo rows of the purchase invoices (after seedDemo): the unified browser switched on,
// suppliers, entry categories, invoices of the last weeks in several situations, received
// documents with manifestations and a transport-platform CT-e. Does nothing when they are
// there already; returns whether it wrote anything.
bool seedDemoNotasEntrada(data::Connection& c);
// The stored NF-e 4.00 of the received document 77502 (after seedDemoNotasEntrada), with the
// materials, supplier links and category mappings its import finds.
bool seedDemoImportacao(data::Connection& c);
// The fiscal registry of purchases from other states (after seedDemoImportacao): entry and exit
// CFOPs, the entry situation codes of ICMS, IPI and PIS/COFINS, the purchase and freight
// categories' mappings, a packaging supplier and a carrier of Minas Gerais with the materials
// and the freight service their documents are booked with. Writes them once.
bool seedDemoCadastroFiscal(data::Connection& c);
// The reasons of sales-order cancellation. Writes them once.
bool seedDemoMotivosCancelamento(data::Connection& c);
// Demo rows of the payables (after the company): suppliers, a title species, commitments,
// cost objects and five payable titles, open, overdue and settled, with cost lines, an
// occurrence and a payment. Does nothing when they are there already; returns whether it
// wrote anything.
bool seedDemoPagar(data::Connection& c);
// Receivable titles of the demo company (after the billed invoices): manual titles in every
// state, and the billed ones completed with their species and accounting item.
bool seedDemoReceber(data::Connection& c);
// The title of the authorised invoice 11051 on the homologated account, without a boleto (after
// seedDemoReceber): the receivables list turns it into a boleto. Writes it once.
bool seedDemoBoletoLista(data::Connection& c);
// The collection instructions and the promissory-note species.
bool seedDemoInstrucoes(data::Connection& c);
// Demo rows of the document templates and the expedition file (after seedDemoEDoc): the
// commitment-term template of the console for DEMO and SUPERVISOR, and client 201's CSV
// expedition layout with the boxes read for load list 1008. Does nothing the second time.
bool seedDemoDocumentos(data::Connection& c);
// The boxes the expedition reader records for the invoices of a billed load list (two per
// invoice that has none yet); returns whether it wrote anything.
bool seedDemoLeituraExpedicao(data::Connection& c, long long romaneio);

// Demo rows for the route-planning window (after seedDemo): the company's planner and its
// export folder, the clients' addresses, closed orders for the planner, vehicles, families
// and groups. The folder is set again on every call; the rows are written once.
bool seedDemoRoteirizacao(data::Connection& c, const std::string& pastaExportacao);

// Demo rows of the freight bills (after the billed-invoice rows): the company as sender, its
// freight supplier, cargo natures, a price and the CFOP between states, and one printed bill
// of load list 1021; the billed-invoice window offers "Gerar CTRC". Writes them once.
bool seedDemoFrete(data::Connection& c);
// Demo rows of the returns (after seedDemoNotasFaturadas): the reasons of sales returns, the
// company's instruction codes for returns and the commission account of the returned order 10211.
bool seedDemoDevolucao(data::Connection& c);
// Demo rows of the box transfer between plants (after seedDemo): the plant's open order 10301
// with three shipped boxes (those a run moved away written again). seedDemoMatriz: the master
// plant's database gets the company, the client and product and order 20301 that takes a box
// (and loses the boxes an earlier run moved there). Each returns whether it wrote anything.
bool seedDemoPlantaMestre(data::Connection& c);
bool seedDemoMatriz(data::Connection& c);
// Demo rows of the main road (after seedDemo): the transport operation types a load list is
// closed with. Writes them once.
bool seedDemoEstrada(data::Connection& c);

// Moves the sequences past the keys already written with values of their own (demo rows, a
// load of a plant's rows), so that each sequence's next key is free in its table.
void advanceSequences(data::Connection& c);
// Moves one sequence past the largest value of a table's key column (SCHEMA.NAME names); a
// table without rows leaves it as it is.
void advanceSequence(data::Connection& c, const std::string& sequence, const std::string& table,
                     const std::string& column);
// The sequences of the DDL with the table they number: SCHEMA.SQ_X numbers SCHEMA.X, whose
// primary key is one column of numbers.
struct ChaveSequencia {
    std::string sequencia, tabela, coluna;
};
const std::vector<ChaveSequencia>& sequenceKeys();

// The DDL files (schema name, text) in the order they are loaded.
const std::vector<std::pair<std::string, std::string>>& ddlFiles();
// The statements of a DDL file (each ends with ';' at the end of a line).
std::vector<std::string> statements(const std::string& ddlText);
// The supplier documents the demo receives (name without extension, XML text).
const std::vector<std::pair<std::string, std::string>>& documentosDemo();

// The user's message in the text of a database error: the application error's own text
// (ORA-20000..20999) without its code and without the stack lines; empty when there is none.
std::string applicationMessage(const std::string& errorText);

} // namespace standin
