// Tax routines of a purchase-invoice item on an item record in memory.
#include <gtest/gtest.h>

#include "database/StandIn.h"
#include "platform/data/Database.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/data/MemTable.h"
#include "platform/sqlite/Sqlite.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/testing/ScriptedDriver.h"
#include "purchases/TributosEntrada.h"

using data::Value;
using namespace purchases;

namespace {

// Each test gets a fresh database and one appended record. The edits are bound to that record
// through fonte, so a test sets figures with valores, hands the edits to a routine and reads back
// with campo what the routine left in the fields.
class Tributos : public ::testing::Test {
protected:
    Tributos() {
        // The routines are called without a database argument. The register rows they look up are
        // the ones inserted through mem, because db is attached to the same handle.
        db.attach(sqlite::attach(mem.handle()));
        // Refusals show a message box. Acknowledging OK boxes up front lets a test read the text
        // afterwards with mensagem instead of scripting every answer.
        ui.acknowledgeOkBoxes();
        // The seed gives each tax register at least one taxed code (type 1) and one untaxed code
        // (type 2). IPI, PIS/COFINS and CFOP also get an exit row ('S') beside the entry rows
        // ('E'). Supplier 10 leads to entity 1, a natural person ('F'), and supplier 20 to entity
        // 2, a company ('J') whose DIFAL form is null.
        for (const char* sql : {
                 "INSERT INTO KALDO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, CODIGO_TIPO_TRIBUTACAO, DIFERIMENTO) "
                 "VALUES ('000', 1, 0), ('051', 1, 1), ('040', 2, 0), ('090', 2, 0)",
                 "INSERT INTO KALDO_FIS.SITUACAO_TRIBUTARIA_IPI (CODIGO_SITUACAO_IPI, OPERACAO, CODIGO_TIPO_TRIBUTACAO, "
                 "TRIBUTADO_ALIQUOTA_ZERO) VALUES ('00', 'E', 1, 0), ('50', 'S', 1, 0), ('03', 'E', 2, 0)",
                 "INSERT INTO KALDO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS (CODIGO_SITUACAO_PIS_COFINS, OPERACAO, "
                 "CODIGO_TIPO_TRIBUTACAO, TRIBUTADO_ALIQUOTA_ZERO, PERMITE_PESSOA_FISICA) VALUES ('50', 'E', 1, 0, 0), "
                 "('70', 'E', 2, 0, 1), ('01', 'S', 1, 0, 1), ('99', 'E', 4, 0, 1)",
                 "INSERT INTO KALDO_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, DESCRICAO, RESSARCIMENTO_ST) "
                 "VALUES (1, 'COMPRA', 0), (2, 'RESSARCIMENTO ST', 1)",
                 "INSERT INTO KALDO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, OPERACAO) VALUES (1102, 'E'), (5102, 'S')",
                 "INSERT INTO KALDO_FIS.TIPO_CREDITO_PIS_COFINS (CODIGO_CREDITO, DESCRICAO) VALUES (101, 'AQUISICAO NO MERCADO')",
                 "INSERT INTO KALDO_FIS.TIPO_CREDITO_CFOP (CODIGO_TIPO_CREDITO, CODIGO_NATUREZA_OPERACAO) VALUES (101, 1102)",
                 "INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME, TIPO_ENTIDADE) VALUES (1, 'JOAO', 'F'), (2, 'ALFA', 'J')",
                 "INSERT INTO KALDO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, ID_ENTIDADE, FORMA_CALCULO_DIFAL) VALUES "
                 "(10, 1, 'D'), (20, 2, NULL)",
             })
            exec(sql);
        // The fields are defined before open, and append then supplies the record that every
        // setFloat below writes to.
        item.addField("ALIQUOTA", data::FieldType::Float);
        item.addField("VALOR", data::FieldType::Float);
        item.addField("ALIQUOTA_COFINS", data::FieldType::Float);
        item.addField("VALOR_COFINS", data::FieldType::Float);
        item.addField("BASE", data::FieldType::Float);
        item.addField("DESCRICAO_CREDITO", data::FieldType::String);
        item.open();
        item.append();
        fonte.setDataSet(&item);
        for (auto [e, f] : {std::pair{&aliquota, "ALIQUOTA"}, {&valor, "VALOR"}, {&aliquotaCofins, "ALIQUOTA_COFINS"},
                            {&valorCofins, "VALOR_COFINS"}, {&base, "BASE"}}) {
            e->setDataSource(&fonte);
            e->setDataField(f);
        }
        descricao.setDataSource(&fonte);
        descricao.setDataField("DESCRICAO_CREDITO");
    }
    // Commits after each statement, so no seeded row is left in a pending transaction when a
    // routine runs.
    void exec(const std::string& sql) {
        mem.exec(sql, {});
        mem.connection().commit();
    }
    // Writes only ALIQUOTA and VALOR. A test that needs the COFINS pair or BASE sets those fields
    // itself.
    void valores(double a, double v) {
        item.fieldByName("ALIQUOTA").setFloat(a);
        item.fieldByName("VALOR").setFloat(v);
    }
    double campo(const char* f) { return item.fieldByName(f).asFloat(); }
    // An empty string means that no box was shown, since lastMessage gives a null pointer then.
    // Tests that loop over cases clear the records first, or an accepted case would show the text
    // of the refusal before it.
    std::string mensagem() { return ui.lastMessage() ? ui.lastMessage()->text : ""; }

    // Declaration order matters: members are built from top to bottom and destroyed in reverse.
    // The database handle therefore outlives db, and the record and its source outlive the edits
    // bound to them.
    standin::MemoryDatabase mem = standin::memoryDatabase();
    data::Database db{"Data_Base"};
    ui::testing::ScriptedDriver ui;
    data::MemTable item;
    data::DataSource fonte;
    ui::DbEdit aliquota{nullptr}, valor{nullptr}, aliquotaCofins{nullptr}, valorCofins{nullptr}, base{nullptr};
    ui::CheckBox liberado{nullptr}, liberadoCofins{nullptr};
    ui::DbLabel descricao{nullptr};
};

} // namespace

TEST_F(Tributos, UnregisteredCodesAreRefusedAndTouchNothing) {
    valores(12, 0);
    liberado.setChecked(true);
    // The check is strict and the value is 0, yet the message is about the unregistered code, so
    // the lookup comes before the amount checks.
    EXPECT_FALSE(ValidaSituacaoTributariaICMS("999", true, &aliquota, 0, &valor, &liberado, "1", 0));
    EXPECT_EQ(mensagem(), "Código Situação Tributária de ICMS não cadastrado. Por Favor verifique!");
    EXPECT_FALSE(ValidaSituacaoTributariaIPI("77", false, &aliquota, &valor, &liberado));
    EXPECT_EQ(mensagem(), "Código Situação Tributária de IPI não cadastrado. Por Favor verifique!");
    EXPECT_FALSE(ValidaSituacaoTributariaPisCofins("77", false, &aliquota, &valor, &aliquotaCofins, &valorCofins,
                                                   &liberado, &liberadoCofins));
    EXPECT_EQ(mensagem(), "Código Situação Tributária de PIS/Cofins não cadastrado. Por Favor verifique!");
    // After three refusals the box is still ticked and the rate is still open at 12: an unknown
    // code must not clear what the clerk has typed.
    EXPECT_TRUE(liberado.checked());
    EXPECT_TRUE(aliquota.enabled());
    EXPECT_DOUBLE_EQ(campo("ALIQUOTA"), 12);
}

TEST_F(Tributos, AStrictIcmsCheckNeedsRateAndValueUnlessDeferredOrReimbursed) {
    // The rate is examined before the value: the row with category "x" has both at 0 and gets the
    // rate message. A category that is not a number does not count as reimbursement, while
    // category 2, seeded with RESSARCIMENTO_ST 1, lets a taxed code pass with both at 0. Code 051
    // passes without a value because it is seeded as deferred.
    struct Caso {
        const char* nome;
        const char* codigo;
        const char* categoria;
        double aliquota, valor;
        bool aceita;
        const char* msg;
    } casos[] = {
        {"taxed without rate", "000", "1", 0, 10, false, "A alíquota de ICMS deve ser maior que zero. Por favor verifique!"},
        {"taxed without value", "000", "1", 12, 0, false, "O valor de ICMS deve ser maior que zero. Por favor verifique!"},
        {"deferred without value", "051", "1", 12, 0, true, ""},
        {"ST reimbursement category", "000", "2", 0, 0, true, ""},
        {"category not a number", "000", "x", 0, 0, false, "A alíquota de ICMS deve ser maior que zero. Por favor verifique!"},
        {"taxed complete", "000", "1", 12, 12, true, ""},
    };
    for (const Caso& c : casos) {
        ui.clearRecords();
        valores(c.aliquota, c.valor);
        // No release box is passed here, so the strict check also has to work with a null one.
        EXPECT_EQ(ValidaSituacaoTributariaICMS(c.codigo, true, &aliquota, 0, &valor, nullptr, c.categoria, 0), c.aceita)
            << c.nome;
        EXPECT_EQ(mensagem(), c.msg) << c.nome;
    }
}

TEST_F(Tributos, UntaxedIcmsClosesTheRateUnless090InASpecialCategory) {
    // aberta is the expected state of the rate edit, and caixa that of the release box. They
    // differ in one row only: a strict check of an ordinary 040 keeps rate and value at 12 and
    // 14.4 but still closes the box. In a transfer category 040 loses its figures even when
    // strict, whereas 090 keeps them there and in a special regime.
    struct Caso {
        const char* nome;
        const char* codigo;
        double transferencia, regime;
        bool estrito, aberta, caixa;
    } casos[] = {
        {"090 in a transfer category", "090", 1, 0, false, true, true},
        {"090 in a special regime", "090", 0, 1, false, true, true},
        {"040 in a transfer category", "040", 1, 0, true, false, false},
        {"040 ordinary, not strict", "040", 0, 0, false, false, false},
        {"040 ordinary, strict", "040", 0, 0, true, true, false},
        {"000 taxed", "000", 0, 0, false, true, true},
    };
    for (const Caso& c : casos) {
        valores(12, 14.4);
        // Box and rate are reopened on every round, because an untaxed case leaves them closed and
        // would decide the result of the next one.
        liberado.setEnabled(true);
        liberado.setChecked(true);
        aliquota.setEnabled(true);
        EXPECT_TRUE(ValidaSituacaoTributariaICMS(c.codigo, c.estrito, &aliquota, c.transferencia, &valor, &liberado,
                                                 "1", c.regime))
            << c.nome;
        EXPECT_EQ(aliquota.enabled(), c.aberta) << c.nome;
        EXPECT_DOUBLE_EQ(campo("ALIQUOTA"), c.aberta ? 12 : 0) << c.nome;
        EXPECT_DOUBLE_EQ(campo("VALOR"), c.aberta ? 14.4 : 0) << c.nome;
        EXPECT_EQ(liberado.enabled(), c.caixa) << c.nome;
        EXPECT_EQ(liberado.checked(), c.caixa) << c.nome;
        // The value edit is locked through readOnly and mirrors the box: ticked means it can be
        // typed in, cleared means it cannot.
        EXPECT_EQ(valor.readOnly(), !c.caixa) << c.nome;
    }
}

TEST_F(Tributos, IpiOfAnExitCodeIsRefusedAndTheReleaseFollowsTheTaxType) {
    valores(5, 5);
    liberado.setChecked(true);
    EXPECT_FALSE(ValidaSituacaoTributariaIPI("50", false, &aliquota, &valor, &liberado));
    EXPECT_EQ(mensagem(),
              "Código Situação Tributária de IPI informado não é de operações de entrada. Por Favor verifique!");
    // Code 50 is refused for its operation, but its tax type is 1, so the tick survives. Code 03
    // below is type 2 and clears it.
    EXPECT_TRUE(liberado.checked());
    EXPECT_TRUE(ValidaSituacaoTributariaIPI("03", false, &aliquota, &valor, &liberado));
    EXPECT_FALSE(aliquota.enabled());
    EXPECT_FALSE(liberado.checked());
    EXPECT_DOUBLE_EQ(campo("VALOR"), 0);
    // With rate and value both at 0, the strict check of a taxed code reports the rate, the same
    // order as for ICMS.
    valores(0, 0);
    EXPECT_FALSE(ValidaSituacaoTributariaIPI("00", true, &aliquota, &valor, nullptr));
    EXPECT_EQ(mensagem(), "A alíquota de IPI deve ser maior que zero. Por favor verifique!");
}

TEST_F(Tributos, PisCofinsCodesSetTheFourEditsByTaxType) {
    // The COFINS rate starts at 7.6 so that the 0 expected after the untaxed code proves the
    // routine wrote it.
    item.fieldByName("ALIQUOTA_COFINS").setFloat(7.6);
    valores(1.65, 16.5);
    EXPECT_TRUE(ValidaSituacaoTributariaPisCofins("70", false, &aliquota, &valor, &aliquotaCofins, &valorCofins,
                                                  &liberado, &liberadoCofins));
    for (ui::Control* c : std::initializer_list<ui::Control*>{&aliquota, &valor, &aliquotaCofins, &valorCofins})
        EXPECT_FALSE(c->enabled());
    EXPECT_DOUBLE_EQ(campo("ALIQUOTA_COFINS"), 0);
    // Code 50 is type 1 and must reopen the edits that code 70 has just closed, so the order of
    // these two calls is part of the test.
    EXPECT_TRUE(ValidaSituacaoTributariaPisCofins("50", false, &aliquota, &valor, &aliquotaCofins, &valorCofins,
                                                  &liberado, &liberadoCofins));
    EXPECT_TRUE(valorCofins.enabled());
    EXPECT_TRUE(liberadoCofins.enabled());
    // an exit code: refused, yet the boxes follow the tax type
    liberado.setChecked(true);
    EXPECT_FALSE(ValidaSituacaoTributariaPisCofins("01", false, &aliquota, &valor, &aliquotaCofins, &valorCofins,
                                                   &liberado, &liberadoCofins));
    EXPECT_NE(mensagem().find("não é de operações de entrada"), std::string::npos);
    // The value stays editable because the box was ticked before the call and code 01 is type 1.
    EXPECT_FALSE(valor.readOnly());
    // type 4: false, no message, edits as they were
    ui.clearRecords();
    // The rate is closed beforehand so that an edit wrongly reopened by type 4 would show.
    aliquota.setEnabled(false);
    EXPECT_FALSE(ValidaSituacaoTributariaPisCofins("99", false, &aliquota, &valor, &aliquotaCofins, &valorCofins,
                                                   nullptr, nullptr));
    // The pointer itself is compared, which tells no box at all from a box with an empty text.
    EXPECT_EQ(ui.lastMessage(), nullptr);
    EXPECT_FALSE(aliquota.enabled());
}

TEST_F(Tributos, TheValueReleaseNeedsBaseAndRate) {
    item.fieldByName("BASE").setFloat(100);
    valores(0, 0);
    liberado.setChecked(true);
    // The base is 100 but the rate is 0. One missing factor is enough to clear and close the box
    // and to lock and grey the value.
    HabilitaDesabilitaLiberacaoValor(&base, &aliquota, &valor, &liberado);
    EXPECT_FALSE(liberado.enabled());
    EXPECT_FALSE(liberado.checked());
    EXPECT_TRUE(valor.readOnly());
    EXPECT_EQ(valor.color(), ui::clBtnFace);
    valores(12, 0);
    HabilitaDesabilitaLiberacaoValor(&base, &aliquota, &valor, &liberado);
    // The first call cleared the tick, so it has to be set again before the second routine can
    // open the value.
    liberado.setChecked(true);
    HabilitaDesabilitaCampoLiberado(&valor, &liberado);
    EXPECT_FALSE(valor.readOnly());
    EXPECT_EQ(valor.color(), ui::rgb(255, 255, 174));
    // Without a box the routine still returns true, so a caller that has none can use the result
    // as it stands.
    EXPECT_TRUE(HabilitaDesabilitaCampoLiberado(&valor, nullptr));
}

TEST_F(Tributos, CfopAndCreditCodesAreCheckedAgainstTheRegisters) {
    EXPECT_TRUE(ValidaCFOPEntrada(1102));
    EXPECT_FALSE(ValidaCFOPEntrada(5102));
    EXPECT_EQ(mensagem(), "O CFOP informado não é de Entrada! Por favor, verifique! ");
    // A CFOP missing from the register gets a different message from one registered for exits,
    // such as 5102 above.
    EXPECT_FALSE(ValidaCFOPEntrada(1999));
    EXPECT_EQ(mensagem(), "É necessário informar um CFOP válido! Por favor verifique!");
    // Credit 101 is accepted only through its TIPO_CREDITO_CFOP row for CFOP 1102. CFOP 1556 has
    // no such row.
    EXPECT_TRUE(ValidaTipoCreditoPisCofins(&descricao, 1102, 101));
    EXPECT_EQ(item.fieldByName("DESCRICAO_CREDITO").asString(), "AQUISICAO NO MERCADO");
    EXPECT_FALSE(ValidaTipoCreditoPisCofins(&descricao, 1556, 101));
    EXPECT_EQ(mensagem(), "Tipo de Crédito não permitido para o CFOP 1556! ");
    // The refusal also empties the description filled by the accepted call, so the item does not
    // keep the text of a credit it may not use.
    EXPECT_TRUE(item.fieldByName("DESCRICAO_CREDITO").isNull());
    EXPECT_FALSE(ValidaBaseCreditoPisCofins(&descricao, 1102, 0));
    EXPECT_EQ(mensagem(), "Base de Crédito não permitido para o CFOP 1102! ");
}

TEST_F(Tributos, ANaturalPersonSupplierNeedsACodeAllowedForIt) {
    // Code 50 is seeded with PERMITE_PESSOA_FISICA 0 and supplier 10 is a natural person, so both
    // conditions for a refusal are met. The three calls further down each take one away: a code
    // that permits it, a company, and a supplier that is not registered.
    EXPECT_FALSE(ValidaPisCofinsPessoaFisica("50", 10));
    EXPECT_EQ(ui.lastMessage()->title, "..:: Atenção ::..");
    EXPECT_EQ(mensagem(), "Situação Tributária 50 de Pis/Cofins não permitida para pessoa física!\rVerifique o "
                          "parâmetro \"Permite Lançamento para Pessoa Fisica\" no cadastro de Situação Tributária de "
                          "Pis/Cofins.");
    EXPECT_TRUE(ValidaPisCofinsPessoaFisica("70", 10));
    EXPECT_TRUE(ValidaPisCofinsPessoaFisica("50", 20));
    EXPECT_TRUE(ValidaPisCofinsPessoaFisica("50", 999));
}

TEST_F(Tributos, RelievedIcmsAndTheRateDifferential) {
    // 12% of 1000 is 120.00. The relief of 10% takes 12.00 of it and leaves 108.00 as the tax.
    IcmsDesonerado d = CalculaIcmsDesonerado(1000, 12, 10);
    EXPECT_DOUBLE_EQ(d.valorIcms, 108.00);
    EXPECT_DOUBLE_EQ(d.valorDesonerado, 12.00);
    d = CalculaIcmsDesonerado(1000, 12, 0);
    EXPECT_DOUBLE_EQ(d.valorIcms, 120.00);
    EXPECT_DOUBLE_EQ(d.valorDesonerado, 0);
    d = CalculaIcmsDesonerado(1.25, 10, 0);   // 0.125 exactly: the tie goes to the even cent
    EXPECT_DOUBLE_EQ(d.valorIcms, 0.12);
    // The differential is the distance between the two rates, so the order of the arguments does
    // not change the 6.
    EXPECT_DOUBLE_EQ(CalculaDiferencialAliquota(12, 18), 6);
    EXPECT_DOUBLE_EQ(CalculaDiferencialAliquota(18, 12), 6);
    // Form "U" leaves the base at 1000, and the 6% differential on it gives 60.
    Difal f = CalculaDifal("U", 1000, 6, 12, 18, 0, 0);
    EXPECT_DOUBLE_EQ(f.base, 1000);
    EXPECT_DOUBLE_EQ(f.valor, 60);
}

TEST_F(Tributos, TheDifalFormComesFromTheMostSpecificRuleThenTheClassThenTheSupplier) {
    ItemDifal i{.codigoSituacao = "000", .ufOrigem = "PR", .ufDestino = "SP", .codigoFornecedor = 20,
                .codigoMaterial = 7, .categoria = 1, .naturezaEstabelecimento = 2, .classificacaoFiscal = 5,
                .cfop = 2102, .dataEntrada = rtl::DateTime::encode(2024, 6, 10)};
    EXPECT_EQ(RetornaFormaCalculoDifal(i), "");   // supplier found, form null
    // An unknown supplier falls back to "U", while a known supplier without a form gives an empty
    // string. Callers have to tell the two apart.
    i.codigoFornecedor = 999;
    EXPECT_EQ(RetornaFormaCalculoDifal(i), "U");
    exec("INSERT INTO KALDO_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, FORMA_CALCULO_DIFAL, "
         "POSSUI_EXCECAO_REGRA_DIFAL) VALUES (5, 'B', 1)");
    // The class is reached through the material: item material 7 points to class 5, whose form is
    // 'B'.
    exec("INSERT INTO KALDO_MAT.MATERIAL (CODIGO_MATERIAL, ID_CLASSIFICACAO_FISCAL) VALUES (7, 5)");
    EXPECT_EQ(RetornaFormaCalculoDifal(i), "B");
    // A null column in a rule matches any item. Rule 1 fixes the states and the category, rule 2
    // adds the establishment's nature, and rule 3 adds the fiscal class and a starting date.
    exec("INSERT INTO KALDO_FIS.PARAMETRO_IMP_ENT_ICMS (ID_PARAMETRO_IMP_ENT_ICMS, UF_ORIGEM, UF_DESTINO, "
         "SEQUENCIAL_CATEGORIA_ENTRADA, NATUREZA_ESTABELECIMENTO, ID_CLASSIFICACAO_FISCAL, DATA_INICIAL, "
         "DIFAL_FORMA_CALCULO) VALUES (1, 'PR', 'SP', 1, NULL, NULL, NULL, 'S'), "
         "(2, 'PR', 'SP', 1, 2, NULL, NULL, 'D'), (3, 'PR', 'SP', 1, 2, 5, TO_DATE('2024-07-01', 'YYYY-MM-DD'), 'X')");
    EXPECT_EQ(RetornaFormaCalculoDifal(i), "B");   // rules only with automatic entry taxes
    // The configuration is replaced whole, leaving one row. Its start of automatic entry taxes, 1
    // January 2024, lies before the entry of 10 June, which brings the rules into play.
    exec("DELETE FROM KALDO.CONFIG_KALDO");
    exec("INSERT INTO KALDO.CONFIG_KALDO (ATIVA_NOTA_ENTRADA_UNIFICADA, INICIO_IMPOSTO_ENTRADA_AUTO) VALUES "
         "(1, TO_DATE('2024-01-01', 'YYYY-MM-DD'))");
    EXPECT_EQ(RetornaFormaCalculoDifal(i), "D");   // rule 3 starts after the entry
    // From 2 July all three rules match, and rule 3 wins because it fixes the most columns.
    i.dataEntrada = rtl::DateTime::encode(2024, 7, 2);
    EXPECT_EQ(RetornaFormaCalculoDifal(i), "X");
}
