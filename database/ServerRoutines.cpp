// The stand-in's routines inside the PostgreSQL server: the same C++ bodies as on the
// embedded database, registered on the server module's session with the kinds of their
// results (the server's functions declare them).
#include "database/StandIn.h"
#include "platform/postgres/server/Routines.h"

namespace standin {
data::ValueType resultKind(const std::string& routine);
data::ValueType columnKind(const std::string& column);
bool readsOnly(const std::string& routine);
} // namespace standin

namespace postgres::server {

namespace {

// Passes everything to the module's session; a routine gets its result's kind (and whether
// it only reads) on the way.
class WithKinds : public dialect::Session {
public:
    explicit WithKinds(dialect::Session& s) : s_(s) {}
    void addRoutine(dialect::Routine r) override {
        r.result = standin::resultKind(upper(r.name));
        r.readsOnly = standin::readsOnly(upper(r.name));
        r.columnTypes.clear();
        for (const auto& c : r.columns) r.columnTypes.push_back(standin::columnKind(upper(c)));
        s_.addRoutine(std::move(r));
    }
    const dialect::Routine* findRoutine(const std::string& n) const override { return s_.findRoutine(n); }
    data::Value get(const std::string& k) const override { return s_.get(k); }
    void set(const std::string& k, data::Value v) override { s_.set(k, std::move(v)); }
    void setSysdate(data::Value v) override { s_.setSysdate(std::move(v)); }
    rtl::DateTime sysdate() const override { return s_.sysdate(); }
    std::string user() const override { return s_.user(); }
    void setUser(const std::string& n, long long uid) override { s_.setUser(n, uid); }
    const std::vector<std::string>& sessionSetup() const override { return s_.sessionSetup(); }
    long long execute(const std::string& sql, data::Params& p, data::ResultSet* out) override {
        return s_.execute(sql, p, out);
    }
    std::string engineText(const std::string& sql) override { return s_.engineText(sql); }
    void* nativeHandle() const override { return s_.nativeHandle(); }

private:
    static std::string upper(std::string s) {
        for (auto& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
        return s;
    }
    dialect::Session& s_;
};

} // namespace

void registerRoutines(dialect::Session& s) {
    WithKinds k(s);
    standin::installPackages(k);
}

} // namespace postgres::server
