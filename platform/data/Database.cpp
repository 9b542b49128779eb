#include "platform/data/Database.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>

#include "platform/data/Query.h"
#include "platform/rtl/Exceptions.h"

namespace data {

namespace {

Driver& driverSlot()
{
    static Driver d;
    return d;
}

std::map<std::string, Database*, NameLess>& registry()
{
    static std::map<std::string, Database*, NameLess> r;
    return r;
}

} // namespace

std::string hidePasswords(std::string text)
{
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    auto word = [&](size_t at, const char* w) {
        size_t n = std::strlen(w);
        if (text.size() - at < n) return false;
        for (size_t k = 0; k < n; ++k)
            if (std::toupper(static_cast<unsigned char>(text[at + k])) != w[k]) return false;
        return true;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        if (!word(i, "IDENTIFIED")) continue;
        size_t p = i + 10;
        size_t blanks = p;
        while (p < text.size() && isBlank(text[p])) ++p;
        if (p == blanks || !word(p, "BY")) continue;
        p += 2;
        blanks = p;
        while (p < text.size() && isBlank(text[p])) ++p;
        if (p == blanks || p >= text.size()) continue;
        size_t end = p;
        if (text[p] == '"') {
            end = text.find('"', p + 1);
            end = end == std::string::npos ? text.size() : end + 1;
        } else {
            while (end < text.size() && !isBlank(text[end]) && text[end] != ';' && text[end] != '\'') ++end;
        }
        text.replace(p, end - p, "********");
        i = p + 8;
    }
    return text;
}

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
    registry()[name_] = this;
}

Database::~Database()
{
    for (Query* q : open_) q->openOn_ = nullptr;
    auto& r = registry();
    auto it = r.find(name_);
    if (it != r.end() && it->second == this) r.erase(it);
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
    closeDataSets();
    if (!conn_) return;
    if (beforeDisconnect) beforeDisconnect(*this);
    conn_.reset();
}

void Database::closeDataSets()
{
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
        throw;
    }
    if (!held) commitActive();
}

long long Database::execute(const std::string& sql, Params& p, ResultSet* out)
{
    if (!conn_) open();
    return conn_->execute(sql, p, out);
}

} // namespace data
