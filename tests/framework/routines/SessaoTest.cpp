// Session values, lookups and checks on the in-memory stand-in database.
#include <unistd.h>

#include <cctype>
#include <cstdlib>

#include "Banco.h"
#include "framework/routines/U_KALDO.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"
#include "platform/rtl/TimeZone.h"

using namespace U_KALDO;
using data::Value;

using Sessao = Banco;

TEST_F(Sessao, ConfigurationRowAndSessionValues)
{
    // A missing row gives null, but an unknown column raises an error, so a misspelt name cannot
    // pass for a setting that is not there.
    EXPECT_TRUE(ConfigValue("ativa_log_auditoria").isNull());          // no row yet
    EXPECT_THROW(ConfigValue("coluna_que_nao_existe"), data::DatabaseError);
    exec("INSERT INTO KALDO.CONFIG_KALDO (ATIVA_LOG_AUDITORIA, FORMA_FATURAMENTO) VALUES (0, 'P')");
    EXPECT_EQ(data::valueAsInteger(ConfigValue("ativa_log_auditoria")), 0);
    EXPECT_EQ(ConfigValue("forma_faturamento"), Value("P"));

    EXPECT_TRUE(CurrentCompany().isNull());
    // The company goes in as the floating-point 12.0 and must compare equal to the integer 12 when
    // read back.
    exec("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(:e); END;", binds({{"e", 12.0}}));
    EXPECT_EQ(CurrentCompany(), Value(12));

    const rtl::DateTime agora = rtl::DateTime::encode(2024, 5, 6, 7, 8, 9);
    mem.session().setSysdate(agora);
    EXPECT_EQ(ServerDateTime(), agora);
    EXPECT_EQ(UsuarioAtual(), "VENDAS");
    EXPECT_EQ(CodigoUsuario(), 42);

    // The expected name is the one inserted second, so insertion order does not decide; it comes
    // back in capitals.
    exec("INSERT INTO KALDO.PARAMETERS (NAME) VALUES ('zeta')");
    exec("INSERT INTO KALDO.PARAMETERS (NAME) VALUES ('Planta Alfa')");
    EXPECT_EQ(NomeInstalacao(), "PLANTA ALFA");
}

// The plant's zone: the setting, else the state of the session's company (company 1 while
// none is set), else the zone the clock keeps stays; a setting that names no zone is refused.
TEST_F(Sessao, ThePlantsZoneIsTheSettingElseTheCompanysState)
{
    // A setting already present in the environment would win over the company's state and spoil
    // the first checks.
    unsetenv("BRENVO_FUSO_HORARIO");
    exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, UF) VALUES (1, 'Matriz', 'AM')");
    exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, UF) VALUES (2, 'Filial', 'MT')");
    exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (3, 'Exterior')");
    // A known starting zone, so the change to Manaus is seen to come from the call.
    rtl::setWorkstationZone("UTC");
    EXPECT_EQ(AjustaFusoDaPlanta(db.connection()), "America/Manaus");
    EXPECT_EQ(rtl::workstationZone(), "America/Manaus");
    exec("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(:e); END;", binds({{"e", 2.0}}));
    EXPECT_EQ(AjustaFusoDaPlanta(db.connection()), "America/Cuiaba");
    // Company 3 has no state, so the zone left by company 2 stays in force.
    exec("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(:e); END;", binds({{"e", 3.0}}));
    EXPECT_EQ(AjustaFusoDaPlanta(db.connection()), "America/Cuiaba");
    // The blanks around the name must be trimmed off. The setting also wins over a state given
    // directly, as the "SP" call shows.
    setenv("BRENVO_FUSO_HORARIO", " Asia/Tokyo ", 1);
    EXPECT_EQ(AjustaFusoDaPlanta(db.connection()), "Asia/Tokyo");
    EXPECT_EQ(FusoDaPlanta("SP"), "Asia/Tokyo");
    setenv("BRENVO_FUSO_HORARIO", "America/Atlantida", 1);
    try {
        AjustaFusoDaPlanta(db.connection());
        ADD_FAILURE() << "an unknown zone was taken";
    } catch (const rtl::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("FusoHorario) \"America/Atlantida\" não existe"), std::string::npos) << e.what();
    }
    // The refused setting changed nothing: the last valid zone is still in use.
    EXPECT_EQ(rtl::workstationZone(), "Asia/Tokyo");
    // The environment belongs to the whole process, so the setting would reach the tests that run
    // later.
    unsetenv("BRENVO_FUSO_HORARIO");
}

TEST(NomeEstacao, ClientNameOfATerminalSessionOrThisComputer)
{
    char host[256] = {};
    // One byte less than the zeroed buffer, so the text ends in a null even if the host name fills
    // it.
    gethostname(host, sizeof host - 1);
    std::string proprio = host;
    // The computer's own name is expected in capitals and cut to 15 characters, so the expectation
    // is built the same way.
    proprio = proprio.substr(0, 15);
    // toupper is undefined for negative values, which a plain char may hold for letters outside
    // ASCII; hence the cast.
    for (auto& c : proprio) c = char(std::toupper((unsigned char)c));

    // Only the first name is taken, trimmed and in capitals. The others are fixed words, too
    // short, or hold a character not accepted in a station name, and fall back to this computer.
    struct Case { const char* cliente; std::string want; } cases[] = {
        {"  estacao01 ", "ESTACAO01"},
        {"Console", proprio},
        {"MS Sans Serif", proprio},
        {"abc", proprio},                 // shorter than 4
        {"PC?01", proprio},
        {"PCÿ01", proprio},
        {"", proprio},
    };
    for (auto& c : cases) {
        setenv("ClientName", c.cliente, 1);
        EXPECT_EQ(NomeEstacao(), c.want) << c.cliente;
    }
    // A missing variable must act like the empty one tested last in the table.
    unsetenv("ClientName");
    EXPECT_EQ(NomeEstacao(), proprio);
}

TEST_F(Sessao, RetornaCampoBindsTheKeyAsText)
{
    exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, RAMO_ATIVIDADE) VALUES (5, 'Alfa', 'FRIG')");
    exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, RAMO_ATIVIDADE) VALUES (6, 'Beta', NULL)");
    // The integer, the floating-point number and the text all find company 5, so 5.0 must become
    // "5" and not keep its decimals. A condition narrows the search further; when it does not
    // hold, the answer is null, as for an unknown key.
    struct Case { Value chave; const char* condicao; Value want; } cases[] = {
        {5, "", "Alfa"},
        {5.0, "", "Alfa"},
        {"5", "", "Alfa"},
        {5, "RAMO_ATIVIDADE = 'FRIG'", "Alfa"},
        {5, "RAMO_ATIVIDADE = 'SOAP'", Value()},
        {7, "", Value()},
    };
    for (auto& c : cases)
        EXPECT_EQ(RetornaCampo("KALDO_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", c.condicao, c.chave), c.want)
            << data::valueAsString(c.chave) << " " << c.condicao;

    // The column list is split into one parameter per column, named without the blank after the
    // comma.
    auto r = RetornaRegistro("KALDO_FIS.EMPRESA", "RAZAO_SOCIAL, RAMO_ATIVIDADE", "CODIGO_EMPRESA", "", 6);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->count(), 2);
    EXPECT_EQ((*r)[0].name(), "RAZAO_SOCIAL");
    EXPECT_EQ((*r)[0].asString(), "Beta");
    EXPECT_EQ((*r)[1].name(), "RAMO_ATIVIDADE");
    EXPECT_EQ((*r)[1].asString(), "");                                  // null column: empty text
    EXPECT_EQ((*r)[1].paramType(), data::ParamDir::InOut);
    // Without a matching row there is no record at all, which differs from a record whose column
    // is null.
    EXPECT_FALSE(RetornaRegistro("KALDO_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "", 99));
}

TEST_F(Sessao, ProximoSequencial)
{
    // Blanks and letter case do not matter: the second call, in lower case, goes on with the same
    // sequence and gets 2.
    EXPECT_EQ(ProximoSequencial("  KALDO.SQ_PREFERENCIA_USUARIO "), 1);
    EXPECT_EQ(ProximoSequencial("kaldo.sq_preferencia_usuario"), 2);
    // The second name runs on as SQL. It has to be refused as the name of a sequence that does not
    // exist, with the whole trimmed text quoted in the message, and not be run as part of a query.
    for (const char* nome : {" KALDO.SQ_NADA ", "KALDO.SQ_PREFERENCIA_USUARIO.NEXTVAL FROM DUAL --"}) {
        try {
            ProximoSequencial(nome);
            ADD_FAILURE() << nome;
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.message(), "Sequence " + rtl::trim(nome) + " não existe!");
        }
    }
}

TEST_F(Sessao, CompanyAndEntityLookups)
{
    exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, RAMO_ATIVIDADE, LOGOTIPO) "
         "VALUES (1, 'Frigorífico Alfa', 'SOAP', :logo)", binds({{"logo", data::Blob{0x89, 'P', 'N', 'G'}}}));
    exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (2, 'Beta')");
    // Codes of 0 and below stand for all companies; an unknown positive code gives an empty name
    // instead.
    EXPECT_EQ(RazaoSocialEmpresa(0), "<Todas>");
    EXPECT_EQ(RazaoSocialEmpresa(-3), "<Todas>");
    // Capitals must cover accented letters too: í becomes Í.
    EXPECT_EQ(RazaoSocialEmpresa(1), "FRIGORÍFICO ALFA");
    EXPECT_EQ(RazaoSocialEmpresa(9), "");
    EXPECT_EQ(RamoAtividadeEmpresa(1), "SOAP");
    EXPECT_EQ(RamoAtividadeEmpresa(2), "");
    EXPECT_EQ(RamoAtividadeEmpresa(9), "");

    // The result is empty both when no company is set and when the company has no logo, so callers
    // cannot tell the two apart.
    EXPECT_FALSE(LogotipoEmpresa());                                   // no current company
    exec("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); END;");
    EXPECT_EQ(LogotipoEmpresa(), (data::Blob{0x89, 'P', 'N', 'G'}));
    exec("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(2); END;");
    EXPECT_FALSE(LogotipoEmpresa());                                   // null logo

    exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (1, 'A', 1)");
    exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (2, 'B', 0)");
    exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (3, 'C', NULL)");
    // Only ATIVA = 1 counts as active: 0, null and the missing entity 4 all answer 0.
    for (auto [id, want] : {std::pair{1, 1}, {2, 0}, {3, 0}, {4, 0}}) EXPECT_EQ(EntidadeAtiva(id), want) << id;
}

TEST_F(Sessao, PackageFunctions)
{
    // The code in front and the lines after the first are dropped, leaving the text that the
    // package raised.
    EXPECT_EQ(MensagemErroPkg("ORA-20001: Romaneio já faturado!\nORA-06512: at line 1"), "Romaneio já faturado!");
    // A database error outside the range that packages raise themselves comes back unchanged, code
    // included.
    const std::string semMensagem = "ORA-00001: unique constraint (X) violated";
    EXPECT_EQ(MensagemErroPkg(semMensagem), semMensagem);

    // Keeps the arguments that reach the routine, so that their order can be checked.
    std::vector<Value> recebidos;
    addFunction("KALDO_FIN.PKG_TITULO_PAGAR.LIBERACAOVENCIMENTOPAGAR",
                {"P_EMPRESA", "P_FORNECEDOR", "P_TITULO", "P_USUARIO", "P_VENCIMENTO"},
                [&](sqlite::RoutineCall& c) { recebidos = c.args; return Value(1); });
    const rtl::DateTime venc = rtl::DateTime::encodeDate(2024, 7, 10);
    // The call takes title, user, date, supplier, company, while the routine wants company,
    // supplier, title, user, date. Two swapped numbers would raise no error, hence the different
    // values 77 and 3.
    EXPECT_EQ(VerificaLiberacaoVencimento("123/1", "GERENTE", venc, 77, 3), 1);
    ASSERT_EQ(recebidos.size(), 5u);
    EXPECT_EQ(data::valueAsInteger(recebidos[0]), 3);
    EXPECT_EQ(data::valueAsInteger(recebidos[1]), 77);
    EXPECT_EQ(recebidos[2], Value("123/1"));
    EXPECT_EQ(recebidos[3], Value("GERENTE"));
    EXPECT_EQ(data::valueAsDateTime(recebidos[4]), venc);

    addFunction("KALDO_FIN.PKG_TITULO_RECEBER.FORMATANUMEROTITULORECEBER",
                {"P_EMPRESA", "P_NUMERO", "P_PARCELA", "P_SEPARADOR", "P_FORMATO"}, [](sqlite::RoutineCall& c) {
                    // Joins the arguments so that the result shows where each one went: number,
                    // separator, instalment, then the company after "@". A call with instalment 2
                    // and company 1 must give "555/2@1".
                    return Value(data::valueAsString(c.arg(1)) + data::valueAsString(c.arg(3)) +
                                 data::valueAsString(c.arg(2)) + "@" + data::valueAsString(c.arg(0)));
                });
    // The routine is already there, yet the answer is empty until a configuration row exists.
    EXPECT_EQ(FormataNumeroTituloReceber("555", "/", "N", 2, 1), "");   // no configuration row
    exec("INSERT INTO KALDO.CONFIG_KALDO (ATIVA_LOG_AUDITORIA) VALUES (1)");
    EXPECT_EQ(FormataNumeroTituloReceber("555", "/", "N", 2, 1), "555/2@1");
}

TEST_F(Sessao, CnpjCheckOfTheDatabaseTakesAlphanumericNumbersAndRefusesRepeatedOnes)
{
    EXPECT_TRUE(CNPJValido("12.ABC.345/01DE-35"));
    EXPECT_TRUE(CNPJValido("11.222.333/0001-81"));
    // The check digits of all zeros work out as 0 and 0, so the arithmetic alone would accept this
    // number; it is refused for its repeated digit.
    EXPECT_FALSE(CNPJValido("00.000.000/0000-00"));
    EXPECT_FALSE(CNPJValido("11.222.333/0001-80"));
}

TEST_F(Sessao, YesNoChecks)
{
    // Counts the calls that reach the database, which the answer alone would not show.
    int chamadas = 0;
    addFunction("KALDO_MAT.CNPJ", {"P_CNPJ"}, [&](sqlite::RoutineCall& c) {
        ++chamadas;
        // This replacement says "S" to everything but the repeated ones, so a false answer for the
        // repeated nines below cannot come from it.
        return Value(data::valueAsString(c.arg(0)) == "11.111.111/1111-11" ? "N" : "S");
    });
    EXPECT_TRUE(CNPJValido("12.345.678/0001-95"));
    EXPECT_FALSE(CNPJValido("11.111.111/1111-11"));
    EXPECT_EQ(chamadas, 2);
    EXPECT_FALSE(CNPJValido("99.999.999/9999-99"));
    EXPECT_EQ(chamadas, 2);                                            // answered without the database

    exec("INSERT INTO KALDO_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME, URL) VALUES (1, 'VarquelWebhooks', 'http://127.0.0.1/hooks')");
    exec("INSERT INTO KALDO_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME, URL) VALUES (2, 'SemEndereco', NULL)");
    // Both interfaces get a resource of the same name, so the missing URL is all that sets
    // "SemEndereco" apart from the one that passes.
    exec("INSERT INTO KALDO_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, NOME_RECURSO) VALUES (1, 1, 'Reclassificacao')");
    exec("INSERT INTO KALDO_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, NOME_RECURSO) VALUES (2, 2, 'Reclassificacao')");
    struct Case { const char* api; const char* recurso; bool want; } cases[] = {
        {"VarquelWebhooks", "Reclassificacao", true},
        {"webhooks", "RECLASSIFICACAO", true},          // contains, any case
        {"VarquelWebhooks", "Reclass", false},          // the resource must be equal
        {"SemEndereco", "Reclassificacao", false},      // no URL
        {"Outra", "Reclassificacao", false},
        {"%", "Reclassificacao", false},                // no wildcards
    };
    for (auto& c : cases) EXPECT_EQ(IntegracaoApiConfigurada(c.api, c.recurso), c.want) << c.api << " " << c.recurso;

    // No permission was stored for this user or window, and the answer is still true.
    EXPECT_TRUE(VerificaPermissao("print", "TF_Qualquer"));
}

TEST_F(Sessao, OrderCategories)
{
    exec("INSERT INTO KALDO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, ATIVA) VALUES (1, 1)");
    exec("INSERT INTO KALDO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, ATIVA) VALUES (2, 0)");
    // Has the driver answer the OK boxes, so the calls below can return.
    ui.acknowledgeOkBoxes();
    // 0 stands for no category: it has no row, yet it passes without a message.
    EXPECT_TRUE(CategoriaPedidoAtiva(0));
    EXPECT_TRUE(CategoriaPedidoAtiva(1));
    EXPECT_TRUE(ui.messages().empty());
    // Both refusals return false, so the box is what tells them apart: an error for a disabled
    // category, a warning for one that does not exist.
    EXPECT_FALSE(CategoriaPedidoAtiva(2));
    EXPECT_FALSE(CategoriaPedidoAtiva(3));
    ASSERT_EQ(ui.messages().size(), 2u);
    EXPECT_EQ(ui.messages()[0].text, "Atenção! Esta categoria está desativada!");
    EXPECT_EQ(ui.messages()[0].title, "Atenção");
    EXPECT_EQ(ui.messages()[0].type, ui::MsgType::Error);
    EXPECT_EQ(ui.messages()[1].text, "Categoria não cadastrada!");
    EXPECT_EQ(ui.messages()[1].title, "Atenção");
    EXPECT_EQ(ui.messages()[1].type, ui::MsgType::Warning);
}

TEST_F(Sessao, CteIssuePermission)
{
    ui.acknowledgeOkBoxes();
    // The refusal shows its message first and then raises Abort, which stops the caller's action.
    EXPECT_THROW(VerificaPermissaoCTe(), rtl::Abort);                 // no employee row
    // The employee is found through USERNAME, which must match the fixture's user VENDAS. An
    // explicit 0 refuses just as the missing row did.
    exec("INSERT INTO KALDO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, USERNAME, CTE_PERMITIR_FATURAR) VALUES (1, 'VENDAS', 0)");
    EXPECT_THROW(VerificaPermissaoCTe(), rtl::Abort);
    ASSERT_EQ(ui.messages().size(), 2u);
    EXPECT_EQ(ui.messages()[1].text, "O seu Usuário não tem Permissão para Manifestar um CTe (Cadastro de Funcionário "
                                     "aba \"Permissões\" sub-aba \"CTe\". Por Favor Verifique!");
    EXPECT_EQ(ui.messages()[1].type, ui::MsgType::Warning);
    // A null permission allows the action, unlike a missing employee row.
    exec("UPDATE KALDO_RH.FUNCIONARIO SET CTE_PERMITIR_FATURAR = NULL");
    EXPECT_NO_THROW(VerificaPermissaoCTe());
    exec("UPDATE KALDO_RH.FUNCIONARIO SET CTE_PERMITIR_FATURAR = 1");
    EXPECT_NO_THROW(VerificaPermissaoCTe());
    // Still the two messages of the refusals: a granted permission shows nothing.
    EXPECT_EQ(ui.messages().size(), 2u);
}

TEST(Condicionais, IIfAndNvl)
{
    EXPECT_EQ(IIf(1, "a", "b"), Value("a"));
    EXPECT_EQ(IIf(0, "a", "b"), Value("b"));
    // The text "True" counts as a true condition, and in the next line null counts as false.
    EXPECT_EQ(IIf("True", 1, 2), Value(1));
    EXPECT_EQ(IIf(Value(), 1, 2), Value(2));
    EXPECT_EQ(Nvl(Value(), 5), Value(5));
    // Only null is replaced: 0 and the empty text are values of their own and stay.
    EXPECT_EQ(Nvl(0, 5), Value(0));
    EXPECT_EQ(Nvl("", 5), Value(""));
}
