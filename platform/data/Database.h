#pragma once
// The database connection that queries name by its database name ("Data_Base").
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/Connection.h"
#include "platform/data/Strings.h"

namespace data {

class Query;

// What a driver needs to log on by itself.
struct LoginRequest {
    std::string server;               // "SERVER NAME"
    std::string user;                 // "USER NAME"
    std::string password;             // "PASSWORD"
    const Strings* params = nullptr;  // the whole parameter list
    // Handle of the open database of the same alias (the server to log on to), or nullptr.
    void* peerHandle = nullptr;
};

struct Driver {
    // Wraps a host's open handle (shares its session).
    std::function<std::unique_ptr<Connection>(void* handle)> attach;
    // Opens a separate session; throws DatabaseError on a refused login.
    std::function<std::unique_ptr<Connection>(const LoginRequest&)> login;
};

// Installs the driver that every Database uses (the stand-in or a server driver).
void setDriver(Driver d);
const Driver& driver();

class Database {
public:
    // Registers itself under its database name (case-insensitive); aliasName names the
    // database whose server a second connection logs on to (defaults to the name).
    explicit Database(std::string databaseName = "Data_Base", std::string aliasName = {});
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // The database registered under this name, or nullptr.
    static Database* find(const std::string& databaseName);
    // Like find, but raises rtl::Exception "Database 'X' not found" when missing.
    static Database& byName(const std::string& databaseName);

    const std::string& databaseName() const { return name_; }
    void setDatabaseName(const std::string& name);
    const std::string& aliasName() const { return alias_.empty() ? name_ : alias_; }
    void setAliasName(std::string alias) { alias_ = std::move(alias); }
    std::string driverName = "ORACLE";
    bool loginPrompt = false;
    std::string sessionName = "Default";

    // "NAME=VALUE" lines: "SERVER NAME", "USER NAME", "PASSWORD", "DEFAULT COMPANY", ...
    Strings params;

    // Shares a host's open handle (no afterConnect) or takes a connection made elsewhere.
    void attach(void* handle);
    void attach(std::unique_ptr<Connection> c);
    // Logs on by itself from params (through the driver), then runs afterConnect.
    void open();
    // Closes its open datasets, then the connection.
    void close();

    /// @name Queries open on this database (they register themselves when they open)
    int dataSetCount() const { return int(open_.size()); }
    Query* dataSet(int i) const { return open_.at(size_t(i)); }
    void closeDataSets();
    bool connected() const { return conn_ != nullptr; }
    void setConnected(bool on) { on ? open() : close(); }
    void* handle() const;                      // nativeHandle of the connection, nullptr when closed

    std::function<void(Database&)> afterConnect;
    std::function<void(Database&)> beforeDisconnect;

    // Transactions of the session.
    void startTransaction();
    void commit();
    void rollback();
    bool inTransaction() const;
    // Also true while a change of the session is neither committed nor rolled back: what
    // "commit when a transaction is active" ends.
    bool transactionActive() const;
    // Commits when a transaction is active; rolls back when one is active (on failure).
    void commitActive();
    void rollbackActive();
    // Runs a step whose statements are stored as they are sent (no enclosing transaction):
    // unless the caller holds a transaction, what the step wrote is committed when it ends,
    // also when it fails half-way (then the failure is raised again).
    void runAutoCommit(const std::function<void()>& step);
    // Runs a step as one transaction: unless the caller holds a transaction, what the step
    // wrote is committed when it ends and rolled back when it fails (then the failure is
    // raised again).
    void runInTransaction(const std::function<void()>& step);

    // Runs one statement on the connection (raises when not connected).
    long long execute(const std::string& sql, Params& params, ResultSet* out = nullptr);
    long long execute(const std::string& sql) { Params p; return execute(sql, p); }
    Connection& connection() const;

private:
    friend class Query;
    void addDataSet(Query* q);
    void removeDataSet(Query* q);

    std::string name_;
    std::string alias_;
    std::unique_ptr<Connection> conn_;
    std::vector<Query*> open_;
};

} // namespace data
