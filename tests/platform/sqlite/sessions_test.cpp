// Sessions on one database file: transactions as Oracle opens them, lock waits between
// clerks, sequences, and faults of the file itself.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "Helpers.h"
#include "Numbering.h"
#include "platform/data/Database.h"
#include "platform/rtl/Exceptions.h"
#include "platform/sqlite/Internal.h"
#include "tests/platform/files/TempDir.h"

using namespace sqlite::testing;
using data::Value;

namespace {

// A database file in a folder of its own, removed at the end.
struct FileDb {
    // Declared before path, because members are initialised in order and path is built from
    // dir.path.
    TempDir dir;
    std::string path = (dir.path / "base.db").string();
    // The wait is set through a free function that takes no connection, so a test's short value
    // would stay for the tests after it; the destructor puts 30000 back.
    ~FileDb() { sqlite::setBusyTimeout(30000); }
    std::unique_ptr<data::Connection> open() { return sqlite::openFile(path); }
};

// p is a copy, so a caller can pass the same set again and again, as the full disk test does in
// its loop.
long long exec(data::Connection& c, const std::string& sql, data::Params p = {}) { return c.execute(sql, p); }

// at(0) throws std::out_of_range when the query gives no row, so an empty result fails the test
// instead of reading past the end.
Value one(data::Connection& c, const std::string& sql) {
    data::Params p;
    data::ResultSet r;
    c.execute(sql, p, &r);
    return r.rows.at(0).at(0);
}

// Returns a copy of the error f raised, or one with an empty code when f ended normally; comparing
// code() with "" therefore asserts success. Only data::DatabaseError is caught, other exceptions
// go on to the test.
data::DatabaseError errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const data::DatabaseError& e) {
        return e;
    }
    return data::DatabaseError("", "no error");
}

} // namespace

TEST(SqliteSessions, AChangeOpensATransactionThatLastsUntilCommitOrRollback) {
    FileDb f;
    auto a = f.open(), b = f.open();
    exec(*a, "CREATE TABLE KALDO.T (X NUMBER)");
    // No startTransaction comes before it: the insert opens the transaction itself, which is why b
    // still counts 0 rows.
    exec(*a, "INSERT INTO KALDO.T (X) VALUES (1)");
    EXPECT_EQ(one(*b, "SELECT COUNT(*) FROM KALDO.T"), Value(0));
    a->rollback();
    // The query still finds the table, so the rollback undid the insert and not the CREATE TABLE
    // before it.
    EXPECT_EQ(one(*a, "SELECT COUNT(*) FROM KALDO.T"), Value(0));

    exec(*a, "INSERT INTO KALDO.T (X) VALUES (2)");
    a->commit();
    EXPECT_EQ(one(*b, "SELECT COUNT(*) FROM KALDO.T"), Value(1));
    // rows of session-private tables are not shared writes: they take no lock
    exec(*a, "CREATE GLOBAL TEMPORARY TABLE KALDO.CLAUSULA_IN (CHAVE NUMBER, NUMERO NUMBER)");
    exec(*a, "INSERT INTO KALDO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (0, 1)");
    // With no wait at all, a lock held by a's uncommitted temporary row would make c's insert fail
    // at once.
    sqlite::setBusyTimeout(0);
    auto c = f.open();
    EXPECT_NO_THROW(exec(*c, "INSERT INTO KALDO.T (X) VALUES (3)"));
}

TEST(SqliteSessions, ANewFileAndItsLogsAreReadableByTheOwnerOnly) {
    FileDb f;
    // Under 022 a file created with the common mode 0666 ends up as 0644, readable by everybody,
    // so the 0600 found below cannot come from the mask.
    mode_t antes = ::umask(022);   // a workstation's usual mask
    {
        auto a = f.open();
        exec(*a, "CREATE TABLE KALDO.T (X NUMBER)");
        exec(*a, "INSERT INTO KALDO.T (X) VALUES (1)");
        a->commit();
        auto b = f.open();   // the log files live while a session is open
        EXPECT_EQ(one(*b, "SELECT COUNT(*) FROM KALDO.T"), Value(1));
        // The empty suffix stands for the database file itself; the other two are SQLite's
        // write-ahead log and its shared memory index.
        for (const char* fim : {"", "-wal", "-shm"}) {
            struct stat st {};
            ASSERT_EQ(::stat((f.path + fim).c_str(), &st), 0) << fim;
            // The mask 0777 drops the file type bits that st_mode also carries.
            EXPECT_EQ(st.st_mode & 0777, 0600u) << fim;
        }
    }
    ::umask(antes);
}

TEST(SqliteSessions, CommitAfterATransactionLostToAFullDiskRaisesAndNothingIsSaved) {
    FileDb f;
    auto a = f.open();
    exec(*a, "CREATE TABLE KALDO.T (X NUMBER, PAD VARCHAR2(4000))");
    // Caps the file at 60 pages, so SQLite reports a full disk without filling one. With pages of
    // 4096 bytes that is 245,760 bytes, while 200 rows of 3000 characters need over 600,000.
    sqlite3_exec(static_cast<sqlite3*>(a->nativeHandle()), "PRAGMA max_page_count = 60", nullptr, nullptr, nullptr);
    a->startTransaction();
    data::Params p;
    p["pad"].value = std::string(3000, 'x');
    int saved = 0, failed = 0;
    std::string firstError;
    // The loop goes on after the first failure on purpose: a later insert must not slip into a new
    // transaction and be saved on its own.
    for (int i = 0; i < 200; ++i) {
        p["x"].value = (long long)i;
        try {
            exec(*a, "INSERT INTO KALDO.T (X, PAD) VALUES (:x, :pad)", p);
            ++saved;
        } catch (const data::DatabaseError& e) {
            // Keeps the first error only, the one raised when the space ran out; later inserts may
            // fail for another reason.
            if (firstError.empty()) firstError = e.code() + " " + e.what();
            ++failed;
        }
    }
    ASSERT_GT(failed, 0);
    EXPECT_NE(firstError.find("ORA-01653"), std::string::npos) << firstError;
    EXPECT_NE(firstError.find("disco cheio"), std::string::npos) << firstError;
    EXPECT_TRUE(a->inTransaction());   // the caller still has a transaction to end
    // The commit has to raise: a silent success would tell the caller that the rows counted in
    // saved are in the file.
    auto e = errorOf([&] { a->commit(); });
    EXPECT_EQ(e.code(), "ORA-02091");
    EXPECT_NE(std::string(e.what()).find("nada"), std::string::npos) << e.what();
    // The failed commit also ends the transaction, so the session can be used again without a
    // rollback.
    EXPECT_FALSE(a->inTransaction());
    EXPECT_EQ(one(*a, "SELECT COUNT(*) FROM KALDO.T"), Value(0)) << saved << " rows were reported saved";
}

TEST(SqliteSessions, AWriterWaitsForTheLockAndSaysSoWhenItGivesUp) {
    FileDb f;
    sqlite::setBusyTimeout(100);
    auto a = f.open(), b = f.open();
    exec(*a, "CREATE TABLE KALDO.T (X NUMBER)");
    exec(*a, "INSERT INTO KALDO.T (X) VALUES (1)");
    // a has not committed and holds the write lock, so b waits its 100 ms and then gives up.
    auto e = errorOf([&] { exec(*b, "INSERT INTO KALDO.T (X) VALUES (2)"); });
    EXPECT_EQ(e.code(), "ORA-00054");
    EXPECT_NE(std::string(e.what()).find("ocupada"), std::string::npos) << e.what();
    // The refused insert must not leave b inside a transaction; the same insert below then starts
    // afresh once a has committed.
    EXPECT_FALSE(b->inTransaction());
    a->commit();
    exec(*b, "INSERT INTO KALDO.T (X) VALUES (2)");
    b->commit();
    EXPECT_EQ(one(*a, "SELECT COUNT(*) FROM KALDO.T"), Value(2));
}

// A query calling a routine that may write takes the write lock first (so that it waits as
// any write does), and lets it go when the routine wrote nothing.
TEST(SqliteSessions, AQueryWhoseRoutineMayWriteKeepsTheLockOnlyWhenItWrote) {
    FileDb f;
    sqlite::setBusyTimeout(100);
    auto a = f.open(), b = f.open();
    exec(*a, "CREATE TABLE KALDO.T (X NUMBER)");
    // With an argument of 0 the routine only returns it; with another value it also inserts that
    // value through the calling session. One routine thus covers both the query that wrote and the
    // one that did not.
    sqlite::Routine toma{"KALDO.PKG_TESTE.TOMA", {{"P_X", data::ParamDir::In}}, true, [](sqlite::RoutineCall& c) {
        if (data::valueAsInteger(c.arg(0)) != 0) {
            data::Params p;
            p["x"].value = c.arg(0);
            c.session.execute("INSERT INTO KALDO.T (X) VALUES (:x)", p);
        }
        return c.arg(0);
    }};
    // Marks the routine as one that may write, before it is registered; the mark says nothing of
    // whether a given call does.
    toma.writes = true;
    // The routine is added to a's session, the one that calls it in this test.
    sqlite::sessionOf(*a)->addRoutine(toma);
    EXPECT_EQ(one(*a, "SELECT KALDO.PKG_TESTE.TOMA(0) FROM DUAL"), Value(0));
    EXPECT_FALSE(a->transactionActive());
    // behind another session's write it waits, and gives up when the wait is over
    exec(*b, "INSERT INTO KALDO.T (X) VALUES (9)");
    EXPECT_EQ(errorOf([&] { one(*a, "SELECT KALDO.PKG_TESTE.TOMA(1) FROM DUAL"); }).code(), "ORA-00054");
    // b commits after 30 ms, well within the 100 ms that a is ready to wait, so the query goes
    // through instead of failing. The main thread leaves b alone until the join.
    std::thread commits([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        b->commit();
    });
    Value tomado;
    // An empty code means that nothing was raised; the value is carried out of the lambda through
    // tomado.
    EXPECT_EQ(errorOf([&] { tomado = one(*a, "SELECT KALDO.PKG_TESTE.TOMA(1) FROM DUAL"); }).code(), "");
    commits.join();
    EXPECT_EQ(tomado, Value(1));
    // TOMA(1) inserted a row, so the transaction stays open and b's next insert is refused until a
    // commits.
    EXPECT_TRUE(a->transactionActive());
    EXPECT_EQ(errorOf([&] { exec(*b, "INSERT INTO KALDO.T (X) VALUES (8)"); }).code(), "ORA-00054");
    a->commit();
    // The two rows are the 9 from b and the 1 from the routine; the 8 was refused.
    EXPECT_EQ(one(*b, "SELECT COUNT(*) FROM KALDO.T"), Value(2));
}

TEST(SqliteSessions, SessionsOpenAndReadWhileAnotherWrites) {
    FileDb f;
    auto a = f.open();
    exec(*a, "CREATE TABLE KALDO.T (X NUMBER)");
    exec(*a, "CREATE OR REPLACE VIEW KALDO.V AS SELECT X FROM KALDO.T");
    exec(*a, "CREATE SEQUENCE KALDO.SQ_T");
    // Never committed in this test, so a holds the write lock through all the steps below.
    exec(*a, "INSERT INTO KALDO.T (X) VALUES (1)");
    sqlite::setBusyTimeout(0);
    std::unique_ptr<data::Connection> b;
    // With a wait of 0, an opening that asked for the write lock would fail here.
    ASSERT_NO_THROW(b = f.open());
    EXPECT_EQ(one(*b, "SELECT COUNT(*) FROM KALDO.T"), Value(0));
    // the same schema again changes nothing, so it needs no lock either
    EXPECT_NO_THROW(exec(*b, "CREATE OR REPLACE VIEW KALDO.V AS SELECT X FROM KALDO.T"));
    // The error is that the name is taken, not ORA-00054: the existing sequence is noticed
    // although the lock is held elsewhere.
    EXPECT_EQ(errorOf([&] { exec(*b, "CREATE SEQUENCE KALDO.SQ_T"); }).code(), "ORA-00955");
}

TEST(SqliteSessions, SequenceValuesHoldNoLockAndAreNotGivenTwice) {
    FileDb f;
    auto a = f.open(), b = f.open();
    exec(*a, "CREATE TABLE KALDO.T (X NUMBER)");
    exec(*a, "CREATE SEQUENCE KALDO.SQ_T");
    sqlite::setBusyTimeout(0);
    // The new connection is opened before the assignment closes the old one. The sequence is then
    // used by sessions other than the one that created it.
    a = f.open();
    b = f.open();
    a->startTransaction();
    EXPECT_EQ(one(*a, "SELECT KALDO.SQ_T.NEXTVAL FROM DUAL"), Value(1));
    // a has taken value 1 in a transaction that is still open; b can take 2 and write at once, so
    // the sequence left no lock behind.
    EXPECT_NO_THROW(exec(*b, "INSERT INTO KALDO.T (X) VALUES (KALDO.SQ_T.NEXTVAL)"));
    EXPECT_EQ(one(*b, "SELECT MAX(X) FROM KALDO.T"), Value(2));
    // a value taken inside a transaction that rolls back stays used
    b->rollback();
    // 2 went with b's rollback and is not handed out again, so the next value is 3.
    EXPECT_EQ(one(*a, "SELECT KALDO.SQ_T.NEXTVAL FROM DUAL"), Value(3));
    a->rollback();
    exec(*b, "INSERT INTO KALDO.T (X) VALUES (KALDO.SQ_T.NEXTVAL)");
    // The row before took 4. This statement takes 5 and then fails on the division by zero, and
    // the value is spent all the same, which is why the last check expects 6.
    EXPECT_EQ(errorOf([&] { exec(*b, "INSERT INTO KALDO.T (X) VALUES (KALDO.SQ_T.NEXTVAL / 0)"); }).code(),
              "ORA-01476");
    b->commit();
    EXPECT_EQ(one(*a, "SELECT KALDO.SQ_T.NEXTVAL FROM DUAL"), Value(6));
}

TEST(SqliteSessions, DamagedFullAndReadOnlyFilesSayWhatHappened) {
    FileDb f;
    // 8192 bytes of the letter Z lack the header SQLite expects at the start of a file, so the
    // opening itself has to fail.
    std::ofstream(f.path, std::ios::binary) << std::string(8192, 'Z');
    auto e = errorOf([&] { f.open(); });
    EXPECT_EQ(e.code(), "ORA-01578");
    EXPECT_NE(std::string(e.what()).find("danificado"), std::string::npos) << e.what();

    struct Case {
        int code;
        const char* oracle;
        const char* words;
    };
    // The faults are given as codes because most are hard to cause on a real file.
    // SQLITE_READONLY_DIRECTORY and SQLITE_IOERR_WRITE are extended codes that keep the primary
    // one in the low byte: 1544 & 0xFF is 8, SQLITE_READONLY.
    for (const Case& c : {Case{SQLITE_FULL, "ORA-01653", "disco cheio"},
                          Case{SQLITE_READONLY, "ORA-01031", "permissão"},
                          Case{SQLITE_READONLY_DIRECTORY, "ORA-01031", "permissão"},
                          Case{SQLITE_CANTOPEN, "ORA-01031", "permissão"},
                          Case{SQLITE_PERM, "ORA-01031", "permissão"},
                          Case{SQLITE_CORRUPT, "ORA-01578", "danificado"},
                          Case{SQLITE_NOTADB, "ORA-01578", "danificado"},
                          Case{SQLITE_IOERR_WRITE, "ORA-01115", "leitura ou gravação"},
                          Case{SQLITE_NOMEM, "ORA-04030", "memória"},
                          Case{SQLITE_BUSY, "ORA-00054", "ocupada"}}) {
        auto err = sqlite::detail::sqliteError(c.code, "engine text", "INSERT ...");
        EXPECT_EQ(err.code(), c.oracle) << c.code;
        EXPECT_NE(std::string(err.what()).find(c.words), std::string::npos) << err.what();
    }
}

// A page of rows damaged: the opening reads the header and the schema only (its cost does not
// grow with the rows); every page is read when asked, and after an unclean end of the last
// session on the file. A refused file is left as it was, its log too.
TEST(SqliteSessions, AFileIsReadWholeWhenAskedOrAfterAnUncleanEndAndADamagedOneIsLeftAsItWas) {
    // Gives an empty string for a file that does not exist, just as for an empty one; existence is
    // therefore checked apart below.
    auto le = [](const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    auto danificado = [&](const FileDb& f) {
        {
            // The inner block closes the connection before the file is read back. Closing the last
            // connection moves the log into the main file, so the rows are in the bytes about to
            // be damaged.
            auto c = sqlite::openFile(f.path);
            exec(*c, "CREATE TABLE KALDO.T (TEXTO VARCHAR2(400))");
            data::Params p;
            for (int i = 0; i < 300; ++i) {
                // 300 rows of 300 characters are 90,000 bytes, enough to pass the 65,536 asserted
                // below and to put rows on the page that is overwritten.
                p["t"].value = Value(std::string(300, char('a' + i % 26)));
                exec(*c, "INSERT INTO KALDO.T (TEXTO) VALUES (:t)", p);
            }
            c->commit();
        }
        std::string bytes = le(f.path);
        ASSERT_GT(bytes.size(), 16u * 4096);
        // Overwrites bytes 40,960 to 45,055, the eleventh page of 4096 bytes. The header on the
        // first page stays whole, so only a reading of every page meets the damage.
        std::fill(bytes.begin() + 10 * 4096, bytes.begin() + 11 * 4096, char(0xA5));
        std::ofstream(f.path, std::ios::binary | std::ios::trunc) << bytes;
    };
    // a writer of another process that ends without closing: its log stays beside the file
    auto terminaSemFechar = [](const std::string& path) {
        // A real process is needed, since a connection closed in this one would clear the log. No
        // connection is open here when it forks: SQLite connections must not be carried into a
        // child.
        pid_t pid = fork();
        if (pid == 0) {
            sqlite3* db = nullptr;
            sqlite3_open(path.c_str(), &db);
            int rc = sqlite3_exec(db, "INSERT INTO BRENVO_SEQUENCE VALUES ('SQ_X', 1, 1)", nullptr, nullptr, nullptr);
            // _exit runs no destructors or exit handlers and the handle is never closed, so the
            // committed insert stays in the log. The exit status tells the parent whether the
            // insert worked.
            _exit(rc == SQLITE_OK ? 0 : 1);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    struct Case {
        const char* nome;
        bool uncleanEnd;
        std::function<void(const std::string&)> abre;
        bool recusado;
    } casos[] = {
        {"every opening: header and schema", false, [](const std::string& p) { sqlite::openFile(p); }, false},
        {"every page asked", false, [](const std::string& p) { sqlite::openFile(p, sqlite::FileCheck::Full); }, true},
        {"every page of an open file", false,
         [](const std::string& p) {
             // The plain opening accepts the damaged file, so the error expected in this case
             // comes from checkFile.
             auto c = sqlite::openFile(p);
             sqlite::checkFile(*c);
         },
         true},
        {"after an unclean end", true, [](const std::string& p) { sqlite::openFile(p); }, true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        FileDb f;
        danificado(f);
        if (caso.uncleanEnd) { ASSERT_TRUE(terminaSemFechar(f.path)); }
        // Taken after the damage and the unclean end, and before the opening under test, so that
        // any byte it changes shows up.
        const std::string antes = le(f.path), log = le(f.path + "-wal");
        const bool comLog = std::filesystem::exists(f.path + "-wal"), comShm = std::filesystem::exists(f.path + "-shm");
        // Without a log that holds something, the case would not differ from an ordinary opening.
        if (caso.uncleanEnd) { ASSERT_FALSE(log.empty()); }
        // An accepted file ends its case here; the comparisons below are for refused files only.
        if (!caso.recusado) {
            EXPECT_NO_THROW(caso.abre(f.path));
            continue;
        }
        auto e = errorOf([&] { caso.abre(f.path); });
        EXPECT_EQ(e.code(), "ORA-01578") << e.what();
        EXPECT_NE(std::string(e.what()).find("danificado"), std::string::npos) << e.what();
        EXPECT_EQ(le(f.path), antes);
        EXPECT_EQ(le(f.path + "-wal"), log);
        // nothing left beside it that was not there (an empty -wal and its -shm were)
        EXPECT_EQ(std::filesystem::exists(f.path + "-wal"), comLog);
        EXPECT_EQ(std::filesystem::exists(f.path + "-shm"), comShm);
    }
}

TEST(SqliteSessions, TwoProcessesNumberDocumentsWithoutFailuresRepeatsOrGaps) {
    FileDb f;
    createNumbering(f.path);
    const int each = 300;
    // Two clerks of 300 documents each must give 600 commits and 600 rows; with no number repeated
    // and none skipped, the numbering has no gaps.
    NumberingTotals t = runClerks(f.path, 2, each);
    SCOPED_TRACE("committed " + std::to_string(t.committed) + ", failed " + std::to_string(t.failed) +
                 ", given twice " + std::to_string(t.repeated) + ", skipped " + std::to_string(t.skipped));
    EXPECT_EQ(t.committed, 2 * each);
    EXPECT_EQ(t.failed, 0);
    EXPECT_EQ(t.rows, 2 * each);
    EXPECT_EQ(t.repeated, 0);
    EXPECT_EQ(t.skipped, 0);
}

TEST(SqliteSessions, TheTransactionAChangeOpensIsActiveAndAStepSentAtOnceCommitsIt) {
    FileDb f;
    auto a = f.open(), b = f.open();
    exec(*a, "CREATE TABLE KALDO.T (X NUMBER)");
    data::Database db("Sessao_Teste");
    // db works on the same SQLite handle as a, so a change sent through a opens a transaction that
    // db sees too.
    db.attach(sqlite::attach(static_cast<sqlite3*>(a->nativeHandle())));
    exec(*a, "INSERT INTO KALDO.T (X) VALUES (1)");
    // inTransaction tells of a transaction started through db, transactionActive of one open on
    // the session however it began; the insert through a sets only the second.
    EXPECT_FALSE(db.inTransaction());
    EXPECT_TRUE(db.transactionActive()) << "the change opened the session's transaction";
    db.commitActive();
    EXPECT_FALSE(db.transactionActive());
    sqlite::setBusyTimeout(0);
    EXPECT_NO_THROW(exec(*b, "INSERT INTO KALDO.T (X) VALUES (2)")) << "the second clerk writes at once";
    b->commit();

    // a step sent without a transaction keeps what it wrote, also when it fails half-way
    EXPECT_THROW(db.runAutoCommit([&] {
        exec(*a, "INSERT INTO KALDO.T (X) VALUES (3)");
        throw rtl::Exception("falhou");
    }),
                 rtl::Exception);
    EXPECT_FALSE(db.transactionActive());
    EXPECT_EQ(one(*b, "SELECT COUNT(*) FROM KALDO.T"), Value(3));
    // inside a transaction the caller started, the step leaves it to the caller
    db.startTransaction();
    // Row 4 is written but not committed by the step, so the caller's rollback still removes it.
    db.runAutoCommit([&] { exec(*a, "INSERT INTO KALDO.T (X) VALUES (4)"); });
    EXPECT_TRUE(db.inTransaction());
    db.rollback();
    EXPECT_EQ(one(*b, "SELECT COUNT(*) FROM KALDO.T"), Value(3));

    // a step run as one transaction is committed when it ends, undone when it fails
    db.runInTransaction([&] { exec(*a, "INSERT INTO KALDO.T (X) VALUES (5)"); });
    EXPECT_FALSE(db.transactionActive());
    EXPECT_THROW(db.runInTransaction([&] {
        exec(*a, "INSERT INTO KALDO.T (X) VALUES (6)");
        throw rtl::Exception("falhou");
    }),
                 rtl::Exception);
    EXPECT_FALSE(db.transactionActive());
    // Row 5 was committed and row 6 undone: 1, 2, 3 and 5 remain.
    EXPECT_EQ(one(*b, "SELECT COUNT(*) FROM KALDO.T"), Value(4));
    // inside a transaction the caller started, the step leaves it to the caller
    db.startTransaction();
    // The failing step does not roll back a transaction it did not start, so row 7 is still there
    // for the caller to commit, giving five rows.
    EXPECT_THROW(db.runInTransaction([&] {
        exec(*a, "INSERT INTO KALDO.T (X) VALUES (7)");
        throw rtl::Exception("falhou");
    }),
                 rtl::Exception);
    EXPECT_TRUE(db.inTransaction());
    db.commit();
    EXPECT_EQ(one(*b, "SELECT COUNT(*) FROM KALDO.T"), Value(5));
}
