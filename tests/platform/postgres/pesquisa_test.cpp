// The search dialog on number and date columns, on both engines: with its upper-case option
// (the default), its lower-case one and the exact one it finds the same rows on the server
// as on the embedded database, the number or date read as Oracle writes it as text.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Engines.h"
#include "framework/bases/U_Pesquisa.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/ui/testing/ScriptedDriver.h"

using namespace engines;

namespace {

// The digits of the rows overlap on purpose, so a search has to match at the right place: 105
// starts with 10, and both 105 and 205 end in 05. Row 7 has neither value nor date, and no case
// expects it.
class PesquisaPorNumero : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The base set-up can leave db null, and everything below goes through it.
        if (!db) return;
        db->exec("CREATE TABLE KALDO.TESTE_CLIENTE (ID NUMBER(10) PRIMARY KEY, NOME VARCHAR2(40), VALOR NUMBER(12,2), "
                 "DATA_CADASTRO DATE)");
        for (const char* linha : {"10, 'ALFA', 12.5, '05/03/2024'", "105, 'BETA', 3, '06/03/2024'",
                                  "205, 'GAMA', 7.5, '05/03/2023'", "7, 'DELTA', NULL, NULL"})
            db->exec(std::string("INSERT INTO KALDO.TESTE_CLIENTE VALUES (") + linha + ")");
        // The dialog searches from a session of its own, which would not see uncommitted rows.
        db->conn().commit();
        base.attach(db->another());   // the dialog's session, as a window's
    }
    void TearDown() override {
        base.close();
        EngineTest::TearDown();
    }
    ui::testing::ScriptedDriver ui;
    data::Database base{"Data_Base"};
};

} // namespace

TEST_P(PesquisaPorNumero, FindsTheSameRowsOnANumberOrADateColumnWithEachCaseOption) {
    // The ids are in ascending order, as the found ones are sorted before they are compared.
    // Numbers are searched with a decimal comma: ",5" at the end finds 12,5 and 7,5 but not 3.
    struct Caso {
        const char *campo, *operador, *valor, *opcao;
        std::vector<long long> ids;
    } casos[] = {
        {"ID", "Iniciado", "10", "Maiusculas", {10, 105}},
        {"ID", "Contendo", "5", "Minusculas", {105, 205}},
        {"ID", "=", "205", "Maiusculas", {205}},
        {"ID", "Finalizado", "05", "Identico", {105, 205}},
        {"VALOR", "Finalizado", ",5", "Maiusculas", {10, 205}},
        {"DATA_CADASTRO", "Iniciado", "05/03", "Maiusculas", {10, 205}},
        {"DATA_CADASTRO", "Contendo", "/2024", "Identico", {10, 105}},
    };
    // One dialog serves all the cases, so each sets both combos, the case option and the word
    // again.
    TF_PesquisaGlobal5 d(nullptr);
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " " + c.operador + " " + c.valor + " " + c.opcao);
        std::vector<long long> achados;
        std::string erro;
        // Registered before Open, because the handler runs while the dialog is modal and fills
        // achados and erro for the checks after it.
        ui.onModal<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5& f) {
            f.ComboBox1->setText(c.campo);
            f.ComboBox2->setText(c.operador);
            (std::string(c.opcao) == "Maiusculas"   ? f.RadioMaiuscula
             : std::string(c.opcao) == "Minusculas" ? f.RadioMinuscula
                                                    : f.RadioIdentico)
                ->setChecked(true);
            f.Word_Search->setText(c.valor);
            // The error is kept rather than thrown on, so the handler still gets to close the
            // dialog.
            try {
                f.B_Localiza->click();
            } catch (const std::exception& e) {
                erro = e.what();
            }
            if (f.Query->active())
                for (f.Query->first(); !f.Query->eof(); f.Query->next()) achados.push_back(f.Query->fieldByName("ID").asInteger());
            // With no result set yet the dialog would stay open, so it is cancelled.
            if (f.modalResult() == ui::Result_None) f.B_Cancela->click();
        });
        ui.acknowledgeOkBoxes();
        d.Open("SELECT ID, NOME, VALOR, DATA_CADASTRO FROM KALDO.TESTE_CLIENTE", 1, 2, 3, pgWordSearch, "NOME");
        // The query has no ORDER BY, so the engines may return the rows in different orders.
        std::sort(achados.begin(), achados.end());
        EXPECT_EQ(erro, "");
        EXPECT_EQ(achados, c.ids);
        EXPECT_TRUE(ui.messages().empty()) << ui.messages().front().text;
        // Otherwise one case's messages would fail the next.
        ui.clearRecords();
    }
}

BRENVO_BOTH_ENGINES(PesquisaPorNumero);
