/*
 * Holds the named database connections of the program and groups their statements into
 * transactions. A Database registers itself by name when built, so code can look it up by that
 * name, and opens or wraps a session through the one installed Driver. Queries open on it are
 * listed in open_ and are closed before the connection goes. The run methods decide who ends a
 * transaction: a caller that already holds one keeps it.
 */
#include "platform/data/Database.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>

#include "platform/data/Query.h"
#include "platform/data/Sessions.h"
#include "platform/rtl/Exceptions.h"

namespace data {

namespace {

Driver& driverSlot()
{
    static Driver d;
    return d;
}

// Built on first use, so a Database constructed during static initialisation finds it ready.
std::map<std::string, Database*, NameLess>& registry()
{
    static std::map<std::string, Database*, NameLess> r;
    return r;
}

// Every database alive, in the order made (the registry keeps one per name).
std::vector<Database*>& everyDatabase()
{
    static std::vector<Database*> r;
    return r;
}

} // namespace

void setDriver(Driver d)
{
    driverSlot() = std::move(d);
}

const Driver& driver()
{
    return driverSlot();
}

Database::Database(std::string databaseName, std::string aliasName)
    : name_(std::move(databaseName)), alias_(std::move(aliasName))
{
    // A second database of the same name takes over the entry, which is why the destructor and
    // setDatabaseName erase it only when it still points to this object.
    registry()[name_] = this;
    everyDatabase().push_back(this);
}

Database::~Database()
{
    for (Query* q : open_) q->openOn_ = nullptr;
    auto& r = registry();
    auto it = r.find(name_);
    if (it != r.end() && it->second == this) r.erase(it);
    std::erase(everyDatabase(), this);
}

std::vector<const Database*> databasesWithOpenChanges()
{
    std::vector<const Database*> abertas;
    std::vector<void*> sessoes;
    for (const Database* d : everyDatabase()) {
        if (!d->connected() || !d->connection().changesHeld()) continue;
        void* h = d->handle();
        // Databases wrapping the same host handle share one session, so only the first is
        // reported. Null handles say nothing about sharing, and each such database is listed.
        if (h && std::find(sessoes.begin(), sessoes.end(), h) != sessoes.end()) continue;
        sessoes.push_back(h);
        abertas.push_back(d);
    }
    return abertas;
}

Database* Database::find(const std::string& databaseName)
{
    auto& r = registry();
    auto it = r.find(databaseName);
    return it == r.end() ? nullptr : it->second;
}

Database& Database::byName(const std::string& databaseName)
{
    Database* d = find(databaseName);
    if (!d) throw rtl::Exception("Database '" + databaseName + "' not found");
    return *d;
}

void Database::setDatabaseName(const std::string& name)
{
    if (name == name_) return;
    auto& r = registry();
    auto it = r.find(name_);
    if (it != r.end() && it->second == this) r.erase(it);
    name_ = name;
    r[name_] = this;
}

void Database::attach(void* handle)
{
    if (!driver().attach) throw rtl::Exception(name_ + ": no database driver installed");
    attach(driver().attach(handle));
}

void Database::attach(std::unique_ptr<Connection> c)
{
    // The new connection already exists here, so a driver that throws in attach(void*) leaves the
    // old one in place.
    close();
    conn_ = std::move(c);
}

void Database::open()
{
    if (conn_) return;
    if (!driver().login) throw rtl::Exception(name_ + ": no database driver installed");
    LoginRequest req;
    req.server = params.value("SERVER NAME");
    req.user = params.value("USER NAME");
    req.password = params.value("PASSWORD");
    req.params = &params;
    // With an empty alias aliasName() is the database's own name, so the lookup normally finds
    // this object and no peer handle is passed.
    if (Database* peer = find(aliasName()); peer && peer != this && peer->connected()) req.peerHandle = peer->handle();
    conn_ = driver().login(req);
    if (!conn_) throw rtl::Exception(name_ + ": the connection could not be opened");
    if (afterConnect) {
        try {
            afterConnect(*this);
        } catch (...) {
            // A session that could not be prepared is not left open.
            conn_.reset();
            throw;
        }
    }
}

void Database::close()
{
    // Runs even without a connection, because queries may be listed all the same. beforeDisconnect
    // comes later but still sees a live connection.
    closeDataSets();
    if (!conn_) return;
    if (beforeDisconnect) beforeDisconnect(*this);
    conn_.reset();
}

void Database::closeDataSets()
{
    // Takes the last entry afresh each round, since closing a query may change the list under the
    // loop.
    while (!open_.empty()) {
        Query* q = open_.back();
        q->close();
        removeDataSet(q);   // also one whose opening failed half-way
        q->openOn_ = nullptr;
    }
}

void Database::addDataSet(Query* q)
{
    if (std::find(open_.begin(), open_.end(), q) == open_.end()) open_.push_back(q);
}

void Database::removeDataSet(Query* q)
{
    open_.erase(std::remove(open_.begin(), open_.end(), q), open_.end());
}

void* Database::handle() const
{
    return conn_ ? conn_->nativeHandle() : nullptr;
}

Connection& Database::connection() const
{
    if (!conn_) throw rtl::Exception(name_ + ": database not connected");
    return *conn_;
}

void Database::startTransaction()
{
    if (!conn_) open();
    conn_->startTransaction();
}

void Database::commit()
{
    connection().commit();
}

void Database::rollback()
{
    connection().rollback();
}

bool Database::inTransaction() const
{
    return conn_ && conn_->inTransaction();
}

bool Database::transactionActive() const
{
    return conn_ && conn_->transactionActive();
}

void Database::commitActive()
{
    if (transactionActive()) commit();
}

void Database::rollbackActive()
{
    if (transactionActive()) rollback();
}

void Database::runAutoCommit(const std::function<void()>& step)
{
    // Sampled before the step, because afterwards a transaction left open by the step could not be
    // told from the caller's.
    const bool held = inTransaction();
    try {
        step();
    } catch (...) {
        if (!held) {
            try {
                commitActive();
            } catch (...) {
                rollbackActive();
            }
        }
        // Raises the step's own failure, even when the commit above failed and was rolled back.
        throw;
    }
    if (!held) commitActive();
}

void Database::runInTransaction(const std::function<void()>& step)
{
    const bool held = inTransaction();
    try {
        step();
    } catch (...) {
        if (!held) rollbackActive();
        throw;
    }
    if (!held) commitActive();
}

long long Database::execute(const std::string& sql, Params& p, ResultSet* out)
{
    // Connects on first use, unlike commit and rollback, which raise when there is no connection.
    if (!conn_) open();
    return conn_->execute(sql, p, out);
}

} // namespace data
