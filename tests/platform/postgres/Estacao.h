#pragma once
// A clerk's workstation in a test of both engines: a session of its own on the test's database.
// While it acts its session is the one the library reaches as "Data_Base", and the one before
// it again afterwards, so that two workstations take turns in one test.
#include <string>
#include <utility>

#include "Engines.h"
#include "platform/data/Database.h"

namespace engines {

class Estacao {
public:
    Estacao(Db& db, std::string nome, const std::string& usuario, const data::Value& sysdate)
        : nome_(std::move(nome)), base_(nome_)
    {
        auto c = db.another();
        dialect::Session& s = db.sessionOf(*c);
        s.setUser(usuario, 100);
        s.setSysdate(sysdate);
        base_.attach(std::move(c));
    }

    // The workstation's turn: `f` runs with its session as "Data_Base", also inside another
    // workstation's turn inside its own.
    template <class F> void vez(F&& f)
    {
        data::Database* antes = data::Database::find("Data_Base");
        comoDataBase(base_);
        struct Volta {
            Estacao& e;
            data::Database* antes;
            ~Volta()
            {
                if (antes == &e.base_) return;
                e.base_.setDatabaseName(e.nome_);
                if (antes) comoDataBase(*antes);
            }
        } volta{*this, antes};
        f();
    }

    data::Database& base() { return base_; }

private:
    // `d` is the one the library finds as "Data_Base", also when another took the name over.
    static void comoDataBase(data::Database& d)
    {
        d.setDatabaseName("Data_Base~");
        d.setDatabaseName("Data_Base");
    }

    std::string nome_;
    data::Database base_;
};

} // namespace engines
