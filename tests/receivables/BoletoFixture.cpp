/*
 * Prepares the surroundings of the boleto engine and restores the process afterwards. The
 * constructor seeds the database, points TMPDIR at a folder named after the process id and records
 * shell actions; the destructor releases the engine before undoing these. Tests take an invoice's
 * titles from titulos and the engine from motor.
 */
#include "BoletoFixture.h"

#include <cstdlib>
#include <unistd.h>

#include "framework/routines/Chaves.h"
#include "platform/data/Field.h"
#include "platform/files/Shell.h"
#include "platform/qt/PageRender.h"
#include "platform/sqlite/Sqlite.h"

namespace fs = std::filesystem;

BoletoDemo::BoletoDemo() {
    db.attach(sqlite::attach(mem.handle()));
    mem.session().setUser("DEMO", 100);
    exec("INSERT INTO KALDO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, USERNAME, NOME) VALUES (1, 'DEMO', 'Usuário Demo')");
    standin::seedDemo(mem.connection());
    standin::seedDemoNotasFaturadas(mem.connection());
    pasta = fs::temp_directory_path() / ("boleto_" + std::to_string(getpid()));
    fs::create_directories(pasta);
    if (const char* t = std::getenv("TMPDIR")) tmpdirAntigo_ = t;
    setenv("TMPDIR", pasta.c_str(), 1);
    qt::installPageRendering();
    // The lambda holds `this`, so the destructor must remove it.
    files::setShellLauncher([this](const std::vector<std::string>& argv) {
        acoes.push_back(argv);
        return true;
    });
    ui.acknowledgeOkBoxes();
}

BoletoDemo::~BoletoDemo() {
    if (engine) engine->release();
    files::setShellLauncher(nullptr);
    // Empty means that TMPDIR was not set before, so it is unset again.
    if (tmpdirAntigo_.empty()) unsetenv("TMPDIR");
    else setenv("TMPDIR", tmpdirAntigo_.c_str(), 1);
    std::error_code ec;
    fs::remove_all(pasta, ec);
}

std::string BoletoDemo::valor(const std::string& sql) {
    auto r = mem.query(sql);
    // No row and a null value both give an empty string.
    return r.rows.empty() || r.rows[0][0].isNull() ? std::string() : data::valueAsString(r.rows[0][0]);
}

std::vector<long long> BoletoDemo::titulos(long long notaSaida) {
    std::vector<long long> t;
    for (const auto& r : mem.query("SELECT SEQUENCIAL_TITULO_RECEBER FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER "
                                   "WHERE SEQUENCIAL_NOTA_SAIDA = " +
                                   std::to_string(notaSaida) + " ORDER BY 1")
                            .rows)
        t.push_back(data::valueAsInteger(r[0]));
    return t;
}

TF_eDocImpressaoBoleto& BoletoDemo::motor(long long notaSaida) {
    // Clearing key 9 first makes a later call replace the invoice; the engine itself is reused.
    U_KALDO::LimpaClausulaIn(9);
    U_KALDO::InsereClausulaIn(9, data::Value(notaSaida));
    if (!engine) engine = new TF_eDocImpressaoBoleto(nullptr);
    return *engine;
}
