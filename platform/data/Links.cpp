/*
 * Keeps one map of database links for its callers, guarded by a mutex and keyed by upper-case
 * name, so that lookups ignore case. Each change also raises a version counter, which a caller can
 * compare with the one it saw last to learn that its copies are stale.
 */
#include "platform/data/Links.h"

#include <atomic>
#include <cctype>
#include <map>
#include <mutex>

namespace data {

namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, DatabaseLink> links;
    // Raised under the mutex but atomic, so databaseLinksVersion can read it without locking.
    std::atomic<unsigned long long> version{0};
};

Registry& registry() {
    // Built on first use, which C++ makes thread-safe.
    static Registry r;
    return r;
}

std::string upperName(const std::string& s) {
    std::string r;
    // The cast matters: toupper is undefined for a negative char.
    for (char c : s) r += char(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

} // namespace

bool validLinkName(const std::string& name) {
    if (name.empty() || name.size() > 63) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

void setDatabaseLink(const std::string& name, const std::string& address, const std::string& password) {
    Registry& r = registry();
    std::lock_guard<std::mutex> g(r.mutex);
    const std::string key = upperName(name);
    r.links[key] = DatabaseLink{key, address, password};
    ++r.version;
}

void removeDatabaseLink(const std::string& name) {
    Registry& r = registry();
    std::lock_guard<std::mutex> g(r.mutex);
    // Removing an unknown name leaves the version alone.
    if (r.links.erase(upperName(name))) ++r.version;
}

void clearDatabaseLinks() {
    Registry& r = registry();
    std::lock_guard<std::mutex> g(r.mutex);
    // Tested before the clear, after which the map would look empty.
    if (!r.links.empty()) ++r.version;
    r.links.clear();
}

std::optional<DatabaseLink> databaseLink(const std::string& name) {
    Registry& r = registry();
    std::lock_guard<std::mutex> g(r.mutex);
    auto it = r.links.find(upperName(name));
    if (it == r.links.end()) return std::nullopt;
    // Returns a copy, which stays valid once the lock is released.
    return it->second;
}

std::vector<DatabaseLink> databaseLinks() {
    Registry& r = registry();
    std::lock_guard<std::mutex> g(r.mutex);
    std::vector<DatabaseLink> out;
    for (const auto& [k, v] : r.links) out.push_back(v);
    return out;
}

unsigned long long databaseLinksVersion() { return registry().version.load(); }

} // namespace data
