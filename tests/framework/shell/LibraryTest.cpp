// The real libBrenvo.so, loaded by a test host: exports, start-up, DBSync, executa_faturamento.
#include <filesystem>
#include <fstream>
#include <set>

#include "Biblioteca.h"
#include "Exportadas.h"
#include "framework/shell/EntryPoints.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Translation.h"

std::vector<std::string> objetosIniciais() { return objetosIniciaisVivos(); }

namespace {

class Library : public ::testing::Test {
protected:
    Library() : lib(Biblioteca::get()) { mem.session().setUser("KALDO", 1); }

    void handOff(const std::string& nome, const std::string& valor, int ordem) {
        mem.exec("INSERT INTO KALDO.KALDO_SESSION (NAME, C_VALUE, N_VALUE) VALUES (:n, :c, :o)",
                 {{"n", {data::Value(nome)}}, {"c", {data::Value(valor)}}, {"o", {data::Value(ordem)}}});
        mem.connection().commit();   // the host's rows are there before DBSync
    }
    std::vector<std::string> nomesNaSessao() {
        std::vector<std::string> r;
        for (auto& row : mem.query("SELECT NAME FROM KALDO.KALDO_SESSION ORDER BY NAME").rows)
            r.push_back(data::valueAsString(row.at(0)));
        return r;
    }
    const std::vector<std::string>& parametros() { return data::Database::byName("data_base").params.lines(); }

    Biblioteca& lib;
    standin::MemoryDatabase mem = standin::memoryDatabase();
    ui::testing::ScriptedDriver ui;
};

TEST_F(Library, ExportsTheEntryPointsUnderTheirExactNamesAndNoOtherFunctionOfItsOwn) {
    std::set<std::string> proprios;
    for (const std::string& n : funcoesExportadas(BRENVO_LIBRARY_PATH))
        if (n.rfind("_Z", 0) != 0) proprios.insert(n);   // the platform layer is shared as C++
    for (const std::string& n : proprios) {
        bool base = n == "DBSync" || n == "LibExit" || n == "executa_faturamento";
        EXPECT_TRUE(base || shell::entradaImpressao(n)) << n << " is exported but is no entry point";
        EXPECT_NE(dlsym(lib.handle, n.c_str()), nullptr) << n;
    }
    EXPECT_TRUE(proprios.count("DBSync") && proprios.count("LibExit") && proprios.count("executa_faturamento"));
    // Every print entry point of the table is there.
    for (const auto& e : shell::EntradasImpressao) EXPECT_EQ(proprios.count(std::string(e.nome)), 1u) << e.nome;
    EXPECT_EQ(proprios.size(), shell::EntradasImpressao.size() + 3);
    EXPECT_EQ(dlsym(lib.handle, "dbsync"), nullptr);
    EXPECT_EQ(dlsym(lib.handle, "Executa_Faturamento"), nullptr);
    for (const auto& e : shell::EntradasImpressao) {
        std::string maiusculo(e.nome);
        for (auto& ch : maiusculo) ch = char(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(dlsym(lib.handle, maiusculo.c_str()), nullptr) << maiusculo;
    }
}

TEST_F(Library, StartUpCreatesTheSixObjectsInOrderAndSetsTheDateFormat) {
    EXPECT_EQ(objetosIniciais(), (std::vector<std::string>{"TF_PesquisaGlobal", "TF_PesquisaGlobal2", "TF_PesquisaGlobal5",
                                        "TF_PesquisaGlobal5Report", "TF_Erro", "TDataModule_Library"}));
    EXPECT_EQ(rtl::formatSettings().shortDateFormat, "dd/mm/yyyy");
    EXPECT_NE(data::Database::find("DATA_BASE"), nullptr);
}

TEST_F(Library, DBSyncTakesTheHandOffRowsInOrderAndDeletesThem) {
    handOff("*BDE*SERVER NAME", "PROD", 2);
    handOff("*BDE*LANGUAGE", "2", 1);
    handOff("OUTRA", "fica", 0);
    lib.DBSync(nullptr, mem.handle(), nullptr);
    EXPECT_EQ(parametros(), (std::vector<std::string>{"LANGUAGE=2", "SERVER NAME=PROD"}));
    EXPECT_EQ(nomesNaSessao(), std::vector<std::string>{"OUTRA"});
    EXPECT_EQ(ui::activeLanguage(), ui::LangSpanish);
    // the library works on the host's session
    EXPECT_EQ(data::Database::byName("Data_Base").handle(), static_cast<void*>(mem.handle()));
}

TEST_F(Library, HandOffDeletionIsLeftToTheHostsTransaction) {
    handOff("*BDE*USER NAME", "DEMO", 1);
    mem.connection().startTransaction();
    lib.DBSync(nullptr, mem.handle(), nullptr);
    EXPECT_TRUE(nomesNaSessao().empty());
    mem.connection().rollback();
    EXPECT_EQ(nomesNaSessao(), std::vector<std::string>{"*BDE*USER NAME"});
}

TEST_F(Library, DBSyncLanguageFallsBackToPortuguese) {
    struct Caso { std::vector<std::pair<std::string, std::string>> linhas; std::vector<std::string> params; };
    for (const Caso& c : {Caso{{}, {}}, Caso{{{"*BDE*LANGUAGE", "espanhol"}}, {"LANGUAGE=espanhol"}},
                          Caso{{{"*BDE*DEFAULT COMPANY", "3"}}, {"DEFAULT COMPANY=3"}}}) {
        ui::setActiveLanguage(ui::LangEnglish);
        int ordem = 0;
        for (auto& [n, v] : c.linhas) handOff(n, v, ++ordem);
        lib.DBSync(nullptr, mem.handle(), nullptr);
        EXPECT_EQ(parametros(), c.params);
        EXPECT_EQ(ui::activeLanguage(), ui::LangPortuguese);
    }
}

TEST_F(Library, DBSyncInstallsTheErrorDialogAsTheExceptionHandler) {
    lib.DBSync(nullptr, mem.handle(), nullptr);
    std::string mostrado;
    ui.onModal("TF_Erro", [&](ui::Form& f) {
        mostrado = dynamic_cast<ui::Memo*>(f.findComponent("Memo1"))->text();
        f.setModalResult(ui::Result_OK);
    });
    ui::runUserAction([] { throw data::DatabaseError("ORA-20005", "Romaneio já faturado"); });
    EXPECT_TRUE(ui.scriptDone());
    EXPECT_EQ(mostrado, "Romaneio já faturado");
}

TEST_F(Library, BillingEntryPointShowsTheBillingWindowModalOrNot) {
    lib.DBSync(nullptr, mem.handle(), nullptr);
    bool aberta = false;
    ui.onModal("TF_Faturamento", [&](ui::Form& f) {
        aberta = true;
        f.setModalResult(ui::Result_Cancel);
    });
    lib.executa_faturamento(nullptr, 1);
    EXPECT_TRUE(aberta);
    EXPECT_TRUE(ui.scriptDone());

    lib.executa_faturamento(nullptr, 0);
    ASSERT_FALSE(ui.windows().empty());
    EXPECT_EQ(ui.windows().back().className, "TF_Faturamento");
    EXPECT_FALSE(ui.windows().back().modal);
    for (const auto& m : ui.messages()) ADD_FAILURE() << m.text;
}

} // namespace
