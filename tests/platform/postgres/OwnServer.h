#pragma once
// A throwaway PostgreSQL server of a test's own (.ci/pg-server), with a database where the
// stand-in is installed, stopped at once and started again under the test; removed at the end.
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "database/StandIn.h"
#include "platform/postgres/Postgres.h"

namespace engines {

inline std::string shell(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[512];
        while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

class OwnServer {
public:
    // `preparadas`: its max_prepared_transactions (0: a server as Debian installs it).
    explicit OwnServer(int preparadas = 64) {
        const std::string env = shell("BRENVO_PG_PREPARED=" + std::to_string(preparadas) + " " + script() + " start");
        auto value = [&](const std::string& name) {
            auto at = env.find("export " + name + "=");
            if (at == std::string::npos) return std::string();
            at += name.size() + 8;
            return env.substr(at, env.find('\n', at) - at);
        };
        dir_ = value("BRENVO_PG_DIR");
        uri_ = value("BRENVO_PG_URI");
        std::ifstream f(dir_ + "/password");
        std::getline(f, password_);
        if (uri_.empty()) return;
        auto admin = postgres::open(uri_, password_);
        data::Params p;
        admin->execute("CREATE DATABASE brenvo_conexao", p);
        auto c = open();
        postgres::installExtension(*c, BRENVO_PG_MODULE);
        standin::install(*c);
        standin::setRolePassword(*c, "Papel-1");
        standin::createUser(*c, "MARIA", "Caixa-1", 200);
    }
    ~OwnServer() {
        if (!dir_.empty()) shell(script() + " stop " + dir_);
    }
    bool started() const { return !uri_.empty(); }
    std::unique_ptr<data::Connection> open() { return postgres::open(uri_, password_, "brenvo_conexao"); }
    // The address of another database of the server, and the superuser's password.
    std::string uriOf(const std::string& database) const { return uri_.substr(0, uri_.rfind('/') + 1) + database; }
    const std::string& password() const { return password_; }
    void down() { shell(script() + " down " + dir_); }
    // Every process of the server stopped where it is (SIGSTOP, by its id), as a server that
    // froze, and let go on again.
    void freeze() { signal("STOP"); }
    void thaw() { signal("CONT"); }
    void up() { shell(script() + " up " + dir_); }

private:
    void signal(const std::string& which) {
        shell("p=$(head -1 '" + dir_ + "/data/postmaster.pid') && kill -" + which + " $p $(ps -o pid= --ppid $p)");
    }
    static std::string script() { return std::string(BRENVO_SOURCE_DIR) + "/.ci/pg-server"; }
    std::string dir_, uri_, password_;
};

} // namespace engines
