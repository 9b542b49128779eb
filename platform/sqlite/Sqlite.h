#pragma once
// The SQLite stand-in driver: data::Connection over a sqlite3 handle, speaking the
// Oracle dialect (translated on prepare), with C++ package routines and session state.
//
// Session language settings are the Brazilian ones: dates as text "DD/MM/YYYY" (a time
// "HH24:MI:SS" may follow when read), decimal comma and group point, Portuguese month
// and day names. "SET ROLE r IDENTIFIED BY p" calls the routine "SYS.SET_ROLE"(ROLE,
// PASSWORD) (ORA-01919 when none is registered); the password never appears in errors.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/Connection.h"
#include "platform/dialect/Session.h"

struct sqlite3;

namespace sqlite {

// How long a session waits for another session's write lock before it gives up with
// ORA-00054 (sessions opened from now on; 30 seconds unless set).
void setBusyTimeout(int milliseconds);

// A fresh private in-memory database.
std::unique_ptr<data::Connection> openMemory();
// How much of a file is checked when it is opened: its header and schema (a cost that does not
// grow with the rows), or every page.
enum class FileCheck { Quick, Full };
// A database file, created when missing. A damaged file (or one that is no database) is refused
// with ORA-01578 before anything is written into it: the header and the schema at every opening;
// every page when asked, after an unclean end of the last session on the file (the engine
// recovered its log), and on a file this driver never set up. The tables of a file made by an
// older build get the constraints that keep their columns' lengths and precision (ORA-12899,
// ORA-01438) as it opens; CREATE TABLE of a table the file has widens the columns the new
// definition declares wider, and CREATE INDEX of an index it has with another definition makes
// it again (the install of the stand-in brings an older file up to date so). The file's
// schema stays within what the stock sqlite3 tool evaluates, but for views that call Oracle
// functions: the module brenvo_oracle of this folder gives them to the tool.
std::unique_ptr<data::Connection> openFile(const std::string& path, FileCheck check = FileCheck::Quick);
// The tables and views of a database file, read without writing anything into it (opening a
// session writes the driver's own tables): none for a file that is missing or empty; nothing
// (no list) for one that cannot be read as a database.
std::optional<std::vector<std::string>> fileTables(const std::string& path);
// Every page of the connection's file checked, as before writing into a file that is about to be
// installed or seeded: ORA-01578 when it is damaged (nothing is written).
void checkFile(data::Connection& c);
// A second connection on a handle that another connection opened: it shares the
// session (transaction, package state, routines, sequences). The handle stays owned
// by whoever opened it.
std::unique_ptr<data::Connection> attach(sqlite3* handle);
// A separate session on the database of `peer` (its own transaction, package state and
// session-private tables; the same routines), logged on as `user`. The logon is checked
// by the routine "SYS.LOGON"(USER_NAME, PASSWORD) when one is registered: a refusal raises
// ORA-01017.
std::unique_ptr<data::Connection> openSession(sqlite3* peer, const std::string& user, const std::string& password);

// The routines and sessions of the Oracle dialect, shared with the server driver.
using dialect::Routine;
using dialect::RoutineBody;
using dialect::RoutineCall;
using dialect::RoutineParam;
using dialect::Session;
using dialect::raiseApplicationError;

// The planner statistics of the connection's file kept out of its session's plans (and of the
// sessions opened on it later by openSession): dropped now, on a connection of their own, and
// dropped again before the session's next statement whenever another program wrote some
// meanwhile (the stock sqlite3 tool's ANALYZE), so the session plans as it did when it opened.
// Nothing for a database in memory or another driver's connection.
void keepStatisticsOut(data::Connection& c);

// The session behind a connection made by this driver (nullptr for other connections).
Session* sessionOf(data::Connection& c);
// The session of a handle opened by this driver (nullptr when none).
Session* sessionOf(sqlite3* handle);
// The SQLite text a session runs for a statement in the Oracle dialect.
inline std::string sqliteText(Session& s, const std::string& sql) { return s.engineText(sql); }

} // namespace sqlite
