// Key lists, audit log and user preferences.
#include <filesystem>
#include <fstream>

#include "Banco.h"
#include "framework/routines/Arquivos.h"
#include "framework/routines/Chaves.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Controls.h"

using namespace U_KALDO;
using data::Value;

using Chaves = Banco;

// The value's type picks the column, whatever the key: 12.5 and 7 land in NUMERO, the date in DATA
// and the text in CARACTER. The null NUMERO of the date row shows that a row fills the column of
// its own type.
TEST_F(Chaves, KeyListMembersGoToTheColumnOfTheirType)
{
    const rtl::DateTime dia = rtl::DateTime::encode(2024, 3, 1, 10, 30);
    InsereClausulaIn(0, 12.5);
    InsereClausulaIn(0, 7);
    InsereClausulaIn(0, dia);
    InsereClausulaIn(0, "ABC");
    // A row under a second key, to show that reading and clearing key 0 leave other lists alone.
    InsereClausulaIn(3, 1);
    // ROWID order stands in for insertion order, so r.rows[n] answers to the n-th call above.
    auto r = query("SELECT NUMERO, DATA, CARACTER FROM KALDO.CLAUSULA_IN WHERE CHAVE = 0 ORDER BY ROWID");
    ASSERT_EQ(r.rows.size(), 4u);
    EXPECT_DOUBLE_EQ(data::valueAsFloat(r.rows[0][0]), 12.5);
    EXPECT_EQ(data::valueAsInteger(r.rows[1][0]), 7);
    EXPECT_EQ(data::valueAsDateTime(r.rows[2][1]), dia);
    EXPECT_TRUE(r.rows[2][0].isNull());
    EXPECT_EQ(r.rows[3][2], Value("ABC"));
    // Readers select the members with a subquery on the key.
    EXPECT_EQ(count("DUAL WHERE 12.5 IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 0)"), 1);

    // Neither a null nor a blob has a column in the list, so both must be refused with the same
    // message. ADD_FAILURE is reached only when the call returns without throwing.
    for (const Value& v : {Value(), Value(data::Blob{1, 2})}) {
        try {
            InsereClausulaIn(0, v);
            ADD_FAILURE();
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.message(), "Tipo de dado inválido!");
        }
    }
    // Four rows of key 0 and one of key 3: the two refused values left nothing behind.
    EXPECT_EQ(count("KALDO.CLAUSULA_IN"), 5);

    LimpaClausulaIn(0);
    EXPECT_EQ(count("KALDO.CLAUSULA_IN WHERE CHAVE = 0"), 0);
    EXPECT_EQ(count("KALDO.CLAUSULA_IN WHERE CHAVE = 3"), 1);
}

TEST_F(Chaves, AListOfMembersGoesInInOrderEachToTheColumnOfItsType)
{
    const rtl::DateTime dia = rtl::DateTime::encode(2024, 3, 1);
    // The two numbers are kept apart by a text and a date, so a version that grouped the members
    // by type would give another row order.
    InsereClausulaIn(2, std::vector<Value>{Value(5), Value("XY"), Value(dia), Value(6)});
    auto r = query("SELECT NUMERO, DATA, CARACTER FROM KALDO.CLAUSULA_IN WHERE CHAVE = 2 ORDER BY ROWID");
    ASSERT_EQ(r.rows.size(), 4u);
    EXPECT_EQ(data::valueAsInteger(r.rows[0][0]), 5);
    EXPECT_EQ(r.rows[1][2], Value("XY"));
    EXPECT_EQ(data::valueAsDateTime(r.rows[2][1]), dia);
    EXPECT_EQ(data::valueAsInteger(r.rows[3][0]), 6);
    try {
        // The valid 7 comes before the null on purpose. The count stays at 4, so one bad member
        // keeps the whole list out, including the members ahead of it.
        InsereClausulaIn(2, std::vector<Value>{Value(7), Value()});
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.message(), "Tipo de dado inválido!");
    }
    EXPECT_EQ(count("KALDO.CLAUSULA_IN WHERE CHAVE = 2"), 4);
    // A long list must go in whole: the values run from 0 to 249, and the last one is looked up by
    // value to show that the end was not cut off.
    std::vector<Value> muitos;
    for (int k = 0; k < 250; ++k) muitos.push_back(Value(k));
    InsereClausulaIn(4, muitos);
    EXPECT_EQ(count("KALDO.CLAUSULA_IN WHERE CHAVE = 4"), 250);
    EXPECT_EQ(count("DUAL WHERE 249 IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 4)"), 1);
}

// Sets up the state in which a log row is written: a configuration row, the ordinary user VENDAS
// from the base fixture and the mark of the list window. Each test then takes away or breaks what
// it needs to.
class Auditoria : public Banco {
protected:
    Auditoria()
    {
        // Here 0 means that auditing is on; the "auditing off" case below sets 1.
        exec("INSERT INTO KALDO.CONFIG_KALDO (ATIVA_LOG_AUDITORIA) VALUES (0)");
        db.commit();
        mem.session().setSysdate(agora);
        MarcaJanelaListaCriada();
    }
    // The mark is set by a free function and does not belong to the fixture object, so it has to
    // be cleared here or the next test would start with it.
    ~Auditoria() override { LimpaJanelaListaCriada(); }
    // Members are initialised before the constructor's body runs, so setSysdate(agora) already
    // sees this value although it is declared further down.
    const rtl::DateTime agora = rtl::DateTime::encode(2024, 8, 1, 9, 15);
};

TEST_F(Auditoria, WritesOneRowOnlyWhenLoggingApplies)
{
    // The arguments come as observation, action, form, while the query lists form, action,
    // observation.
    Registra_Log_Kaldo("Pedido 10 alterado", "update", "F_Pedido");
    auto r = query("SELECT USUARIO, DATA, FORM, ACTION, OBSERVACAO FROM KALDO.LOG_KALDO");
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][0], Value("VENDAS"));
    EXPECT_EQ(data::valueAsDateTime(r.rows[0][1]), agora);
    EXPECT_EQ(r.rows[0][2], Value("F_Pedido"));
    EXPECT_EQ(r.rows[0][3], Value("update"));
    EXPECT_EQ(r.rows[0][4], Value("Pedido 10 alterado"));

    // Each case breaks one single condition for logging; quando names it in the failure message.
    struct Case { const char* quando; std::function<void()> prepara; } cases[] = {
        {"auditing off", [&] { exec("UPDATE KALDO.CONFIG_KALDO SET ATIVA_LOG_AUDITORIA = 1"); }},
        {"no configuration row", [&] { exec("DELETE FROM KALDO.CONFIG_KALDO"); }},
        {"user KALDO", [&] { mem.session().setUser("KALDO", 1); }},
        {"no list window yet", [&] { LimpaJanelaListaCriada(); }},
    };
    // The full logging state is rebuilt before each case. Without that, the last case would still
    // run as user KALDO from the one before it and pass for the wrong reason.
    for (auto& c : cases) {
        exec("DELETE FROM KALDO.CONFIG_KALDO");
        exec("INSERT INTO KALDO.CONFIG_KALDO (ATIVA_LOG_AUDITORIA) VALUES (0)");
        mem.session().setUser("VENDAS", 42);
        MarcaJanelaListaCriada();
        c.prepara();
        Registra_Log_Kaldo("x", "insert", "F_X");
        // The one row is that of the first call at the top of the test; no case may add a second.
        EXPECT_EQ(count("KALDO.LOG_KALDO"), 1) << c.quando;
    }
}

TEST_F(Auditoria, JoinsTheCallersTransactionAndOutsideOneIsCommittedAtOnce)
{
    db.startTransaction();
    // With a transaction open, exec does not commit, so this row is still pending when the log row
    // joins it.
    exec("INSERT INTO KALDO.PARAMETERS (NAME) VALUES ('PENDENTE')");
    Registra_Log_Kaldo("dentro", "insert", "F_X");
    // Logging must leave the caller's transaction open: the caller decides how it ends.
    EXPECT_TRUE(db.inTransaction());
    EXPECT_EQ(count("KALDO.LOG_KALDO"), 1);
    db.rollback();
    EXPECT_EQ(count("KALDO.PARAMETERS"), 0);        // the caller's work is undone ...
    EXPECT_EQ(count("KALDO.LOG_KALDO"), 0);         // ... and the row that joined it

    // No transaction: the row is committed before the caller goes back to the clerk, with the
    // session's other pending changes.
    exec("DELETE FROM KALDO.PARAMETERS");
    // Goes straight to mem.exec because the fixture's exec would commit at once, and the row has
    // to be pending when the log is written.
    mem.exec("INSERT INTO KALDO.PARAMETERS (NAME) VALUES ('SOLTO')");
    Registra_Log_Kaldo("fora", "insert", "F_X");
    EXPECT_FALSE(db.transactionActive());
    // An empty transaction rolled back: rows that were still uncommitted would vanish with it, so
    // the two counts below prove the commit.
    db.startTransaction();
    db.rollback();
    EXPECT_EQ(count("KALDO.LOG_KALDO"), 1);
    EXPECT_EQ(count("KALDO.PARAMETERS"), 1);
}

TEST_F(Auditoria, AFailingInsertIsSwallowed)
{
    // Without its table the insert is bound to fail; the action being logged must go on all the
    // same.
    exec("DROP TABLE KALDO.LOG_KALDO");
    EXPECT_NO_THROW(Registra_Log_Kaldo("x", "insert", "F_X"));
}

TEST_F(Chaves, CheckBoxPreferencesPerUserAndWindow)
{
    ui::GroupBox grupo(nullptr);
    auto* a = grupo.create<ui::CheckBox>("CB_Abertos", &grupo);
    auto* painel = grupo.create<ui::Panel>("Painel", &grupo);
    // This box sits one level down, inside the panel, so saving and loading have to reach nested
    // containers.
    auto* b = grupo.create<ui::CheckBox>("CB_Fechados", painel);
    a->setChecked(true);

    CarregaPreferenciaUsuario("F_Lista", grupo);          // never saved: states kept
    EXPECT_TRUE(a->checked());
    EXPECT_FALSE(b->checked());

    GravaPreferenciaUsuario("F_Lista", grupo);
    auto r = query("SELECT USERNAME, FORM, PREFERENCIA FROM KALDO.PREFERENCIA_USUARIO");
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][0], Value("VENDAS"));
    EXPECT_EQ(r.rows[0][1], Value("F_Lista"));
    // The stored text is compared byte for byte: one section per box named after the control, CR
    // LF line ends and a blank line after each section.
    const std::string ini = "[CB_Abertos]\r\nChecked=True\r\n\r\n[CB_Fechados]\r\nChecked=False\r\n\r\n";
    EXPECT_EQ(r.rows[0][2], Value(data::Blob(ini.begin(), ini.end())));

    a->setChecked(false);
    b->setChecked(true);
    GravaPreferenciaUsuario("F_Lista", grupo);            // the same row again
    EXPECT_EQ(count("KALDO.PREFERENCIA_USUARIO"), 1);
    // Both boxes are turned to the opposite of what was saved, so the load has to change each of
    // them for the checks to hold.
    a->setChecked(true);
    b->setChecked(false);
    CarregaPreferenciaUsuario("F_Lista", grupo);
    EXPECT_FALSE(a->checked());
    EXPECT_TRUE(b->checked());
    EXPECT_TRUE(std::filesystem::exists(PastaTemporaria() + "F_Lista.INI"));

    // A value that is not a boolean leaves its box alone; the others still apply.
    const std::string torto = "[CB_Abertos]\r\nChecked=talvez\r\n\r\n[cb_fechados]\r\nchecked=false\r\n";
    exec("UPDATE KALDO.PREFERENCIA_USUARIO SET PREFERENCIA = :p", binds({{"p", data::Blob(torto.begin(), torto.end())}}));
    CarregaPreferenciaUsuario("F_Lista", grupo);
    EXPECT_FALSE(a->checked());
    EXPECT_FALSE(b->checked());

    // Another user sees nothing of it.
    mem.session().setUser("OUTRO", 7);
    a->setChecked(true);
    CarregaPreferenciaUsuario("F_Lista", grupo);
    EXPECT_TRUE(a->checked());
    // The INI file lies on disk, outside the in-memory database, and would not go away with the
    // fixture.
    std::filesystem::remove(PastaTemporaria() + "F_Lista.INI");
}
