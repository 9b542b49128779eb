#pragma once
// What the host's walks check after each step, from a second session of the database, as
// another workstation sees it: that the windows' session holds no transaction open (on the
// server no session of the host "idle in transaction"; on a file another connection takes the
// write lock at once), and that what a step wrote is there for others to read.
#include <functional>
#include <memory>
#include <string>

#include "platform/data/Connection.h"
#include "platform/ui/Component.h"

namespace host {

class Conferencia {
public:
    // `janelas`: the session handed to the library (the second session opens on its database;
    // on a server with the address `db` and the installation's password); `falha`: where a
    // fault found is told (the run then fails).
    Conferencia(const std::string& db, data::Connection& janelas, std::function<void(const std::string&)> falha);
    ~Conferencia();
    Conferencia(const Conferencia&) = delete;
    Conferencia& operator=(const Conferencia&) = delete;

    // After `passo`: false, and told, when a transaction of the windows' session is still open.
    bool semTransacaoAberta(const std::string& passo);
    // After each of the clerk's actions (a click, a key): the same, told once for a transaction
    // until it is ended. Installed as the window model's user-action observer while this lives.
    void confereAcao(const ui::Component* origem);
    // What holds the windows' session in a transaction now ("" when nothing does).
    std::string transacaoAberta();

    // The first column of the first row `sql` gives on the second session (0 for none or null).
    long long valor(const std::string& sql);
    // After `passo`, the second session reads what it wrote: `sql` counts it (> 0); else false,
    // and `oQue` is told as not seen by the other workstations.
    bool leu(const std::string& passo, const std::string& sql, const std::string& oQue);

private:
    data::Connection& janelas_;
    std::function<void(const std::string&)> falha_;
    std::unique_ptr<data::Connection> outra_;
    void* trava_ = nullptr;   // a file: a connection of its own that tries the write lock
    bool avisado_ = false;
    bool aberta(const std::string& passo, bool repete);
};

} // namespace host
