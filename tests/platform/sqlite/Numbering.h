#pragma once
// Clerks numbering documents at once on one database file, each in a process of its own:
// a document takes its key from a sequence, then the next number of the company under the
// numbering table's lock, and commits. Used by the tests and by the benchmark program.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/data/Connection.h"
#include "platform/data/Field.h"
#include "platform/sqlite/Sqlite.h"

namespace sqlite::testing {

inline void createNumbering(const std::string& path) {
    auto c = sqlite::openFile(path);
    data::Params p;
    c->execute("CREATE TABLE KALDO_MAT.NOTA_SAIDA_SEQUENCIA (CODIGO_EMPRESA NUMBER(5) NOT NULL, "
               "SEQUENCIA_NOTA NUMBER(10) NOT NULL, SEQUENCIAL_NOTA_SAIDA NUMBER(10) NOT NULL)",
               p);
    c->execute("CREATE SEQUENCE KALDO_MAT.SQ_NOTA_SAIDA START WITH 1 INCREMENT BY 1", p);
}

struct ClerkRun {
    int committed = 0;
    int failed = 0;
};

// One clerk's session numbering `count` documents; a failed document is rolled back.
inline ClerkRun numberDocuments(const std::string& path, int count) {
    ClerkRun run;
    auto c = sqlite::openFile(path);
    for (int i = 0; i < count; ++i) {
        try {
            data::Params p;
            data::ResultSet r;
            c->execute("SELECT KALDO_MAT.SQ_NOTA_SAIDA.NEXTVAL FROM DUAL", p, &r);
            p["k"].value = r.rows.at(0).at(0);
            c->execute("BEGIN LOCK TABLE KALDO_MAT.NOTA_SAIDA_SEQUENCIA IN EXCLUSIVE MODE; END;", p);
            c->execute("SELECT NVL(MAX(SEQUENCIA_NOTA), 0) + 1 FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA "
                       "WHERE CODIGO_EMPRESA = 1",
                       p, &r);
            p["n"].value = r.rows.at(0).at(0);
            c->execute("INSERT INTO KALDO_MAT.NOTA_SAIDA_SEQUENCIA (CODIGO_EMPRESA, SEQUENCIA_NOTA, "
                       "SEQUENCIAL_NOTA_SAIDA) VALUES (1, :n, :k)",
                       p);
            c->commit();
            ++run.committed;
        } catch (const data::DatabaseError&) {
            ++run.failed;
            try {
                c->rollback();
            } catch (const data::DatabaseError&) {
            }
        }
    }
    return run;
}

struct NumberingTotals {
    int committed = 0;       // documents the clerks committed
    int failed = 0;          // documents that failed
    long long rows = 0;      // numbers in the table
    long long repeated = 0;  // numbers given to more than one document
    long long skipped = 0;   // sequence keys lost between the first and the last one stored
};

// `clerks` processes number `count` documents each on the file made by createNumbering.
inline NumberingTotals runClerks(const std::string& path, int clerks, int count) {
    NumberingTotals t;
    std::vector<std::pair<pid_t, int>> children;
    for (int k = 0; k < clerks; ++k) {
        int fd[2];
        if (::pipe(fd) != 0) return t;
        pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fd[0]);
            ClerkRun r;
            try {
                r = numberDocuments(path, count);
            } catch (...) {
                r.failed = count;
            }
            int out[2] = {r.committed, r.failed};
            ssize_t ignored = ::write(fd[1], out, sizeof out);
            (void)ignored;
            ::_exit(0);
        }
        ::close(fd[1]);
        children.emplace_back(pid, fd[0]);
    }
    for (auto [pid, fd] : children) {
        int in[2] = {0, count};
        if (::read(fd, in, sizeof in) != sizeof in) in[1] = count;
        ::close(fd);
        int status = 0;
        ::waitpid(pid, &status, 0);
        t.committed += in[0];
        t.failed += in[1];
    }
    auto c = sqlite::openFile(path);
    data::Params p;
    data::ResultSet r;
    c->execute("SELECT COUNT(*), COUNT(DISTINCT SEQUENCIA_NOTA), COUNT(DISTINCT SEQUENCIAL_NOTA_SAIDA), "
               "NVL(MAX(SEQUENCIAL_NOTA_SAIDA) - MIN(SEQUENCIAL_NOTA_SAIDA) + 1, 0) "
               "FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA",
               p, &r);
    const auto& row = r.rows.at(0);
    t.rows = data::valueAsInteger(row.at(0));
    t.repeated = t.rows - data::valueAsInteger(row.at(1));
    t.skipped = data::valueAsInteger(row.at(3)) - data::valueAsInteger(row.at(2));
    return t;
}

} // namespace sqlite::testing
