// The other taxes of a purchase invoice: the checks of a line, what a post writes and
// regenerates, and the withheld-tax check before titles are generated.
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "purchases/Importacao.h"
#include "purchases/U_Nota_Entrada_Detalhe_Outra_Tributacao_Novo.h"
#include "tests/purchases/Detalhe.h"

using data::Value;

namespace {

// Drives the other-tax lines of an invoice window against a small tax catalogue seeded before the
// window opens. Most tests pick a country with pais(), which reopens the line query, and then post
// lines through lanca(), which returns the text of a refusal or an empty string. Others go through
// the editor, either scripted as a modal window or used directly, and one calls the title check on
// rows inserted straight into the table. All fixture tests share the window, its line query and
// the recorded messages, so a posted line stays current for the checks that follow it.
class Impostos : public Detalhe {
protected:
    // Taxes of Brazil (55) and Uruguay (598): ICMS 1, PIS 3, tax 8, ISS 11, IRRF 20 (withheld,
    // code 1708 allowed), CSLL 23 (cumulative base), FUNRURAL 22 (category 2 only).
    void SetUp() override {
        notaComItem("A");
        exec("INSERT INTO KALDO_FIS.PAIS (CODIGO_PAIS, NOME) VALUES (55, 'BRASIL')");
        exec("INSERT INTO KALDO_FIS.TIPO_IMPOSTO (CODIGO_TIPO_IMPOSTO, DESCRICAO, ENTRADA, RETENCAO_FONTE, "
             "PERMITIR_TODAS_CATEGORIAS, BASE_CALCULO_CUMULATIVA, GERA_TITULO_PAGAR) VALUES "
             "(1, 'ICMS', 1, 0, 1, 0, 0), (3, 'PIS', 1, 0, 1, 0, 0), (8, 'OUTRO', 1, 0, 1, 0, 0), "
             "(11, 'ISS', 1, 0, NULL, 0, 0), (20, 'IRRF', 1, 1, 1, 0, 1), (22, 'FUNRURAL', 1, 1, 0, 0, 1), "
             "(23, 'CSLL', 1, 1, 1, 1, 1), (24, 'SAIDA', 0, 0, 1, 0, 0)");
        // Every tax is linked to both countries, so a refusal for 55 or 598 never comes from a
        // missing link; it has to come from the tax's own flags, the category or the country's
        // rule.
        for (int pais : {55, 598})
            for (int tipo : {1, 3, 8, 11, 20, 22, 23, 24})
                exec("INSERT INTO KALDO_FIS.PAIS_TIPO_IMPOSTO (CODIGO_PAIS, CODIGO_TIPO_IMPOSTO) VALUES (:p, :t)",
                     binds({{"p", pais}, {"t", tipo}}));
        // Tax 22 has PERMITIR_TODAS_CATEGORIAS 0, so this row is what ties it to category 2 alone.
        exec("INSERT INTO KALDO_FIS.TIPO_IMPOSTO_CATEGORIA_ENTRADA (CODIGO_TIPO_IMPOSTO, SEQUENCIAL_CATEGORIA_ENTRADA) "
             "VALUES (22, 2)");
        exec("INSERT INTO KALDO_FIS.TIPO_RETENCAO_IRRF (ID_TIPO_RETENCAO_IRRF, CODIGO_RETENCAO, DESCRICAO) VALUES "
             "(1, 1708, 'SERVICOS PROFISSIONAIS'), (2, 5952, 'CSRF')");
        // Only retention type 1 (code 1708) is allowed for tax 20. Code 5952 exists in the
        // catalogue but has no row here, which lets a test tell "not permitted" from "unknown".
        exec("INSERT INTO KALDO_FIS.TIPO_IMPOSTO_RET_PERMITIDO (ID_TIPO_RETENCAO_IRRF, CODIGO_TIPO_IMPOSTO) VALUES (1, 20)");
        // The window opens after the catalogue is filled, so that what it loads on opening already
        // finds these rows.
        abre();
        // While this panel shows, a withheld tax without a retention code is refused. Hiding it
        // lets tests post tax 20 or 23 with no code.
        editor().PanelCodigoRetencao->setVisible(false);
    }
    data::Query& linhas() { return *tela().Q_Outra_Tributacao; }
    TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo& editor() { return *w->F_Nota_Entrada_Detalhe_Outra_Tributacao_Novo; }
    // Sets the freight flag on the invoice as well as in the query, so both agree. The query is
    // closed first and reopened because new parameter values only count at the next open.
    void pais(int codigo, int frete = 0) {
        b->Q_Nota_Entrada->fieldByName("EH_FRETE").setInteger(frete);
        linhas().close();
        linhas().paramByName("codigo_pais").setInteger(codigo);
        linhas().paramByName("frete").setInteger(frete);
        linhas().open();
    }
    // Posts a new line; "" when accepted, else the message of the refusal.
    std::string lanca(int tipo, double base, Value retencao = Value()) {
        // The default retention is an empty Value, which leaves CODIGO_RETENCAO null. Only
        // rtl::Abort is taken as a refusal; another exception leaves the helper and fails the
        // test.
        data::Query& l = linhas();
        l.append();
        l.fieldByName("CODIGO_TIPO_IMPOSTO").setInteger(tipo);
        l.fieldByName("BASE_CALCULO").setFloat(base);
        l.fieldByName("CODIGO_RETENCAO").setValue(retencao);
        try {
            l.post();
        } catch (const rtl::Abort&) {
            // "?" stands for an abort without a message, so a silent refusal cannot be mistaken
            // for acceptance, which is "".
            std::string m = ui.lastMessage() ? ui.lastMessage()->text : "?";
            // Drops the refused line, which is still being inserted, so that the next append
            // starts from a clean state.
            l.cancel();
            return m;
        }
        return "";
    }
};

} // namespace

TEST_F(Impostos, TheTaxMustBeAnEntryTaxOfTheCountryAndTheCategory) {
    const std::string invalido = "Tipo imposto inválido !";
    struct Case {
        int pais, frete, tipo;
        bool aceito;
    } cases[] = {
        {55, 0, 1, false},  {55, 0, 3, false},  {55, 0, 8, false},  {55, 0, 11, false}, {55, 1, 11, true},
        {55, 1, 8, false},  {55, 0, 20, true},  {55, 0, 22, false}, {55, 0, 24, false}, {598, 0, 1, true},
        {598, 0, 8, true},  {598, 0, 11, true}, {598, 0, 22, false}, {1058, 0, 20, false},
    };
    // For Brazil, taxes 1, 3, 8 and 11 are refused although linked to the country, and freight
    // opens only 11. Uruguay takes 1, 8 and 11, the last with a null PERMITIR_TODAS_CATEGORIAS.
    // Tax 22 fails on its category, 24 because ENTRADA is 0, and 20 under 1058 because that
    // country has no link.
    for (const Case& c : cases) {
        pais(c.pais, c.frete);
        EXPECT_EQ(lanca(c.tipo, 10), c.aceito ? "" : invalido) << c.pais << "/" << c.frete << "/" << c.tipo;
    }
}

TEST_F(Impostos, AWithheldTaxIsNotHighlightedAndTheRetentionCodeIsCheckedOrCleared) {
    pais(55);
    // The permission check runs even with the panel hidden: a code that was given must be allowed
    // for the tax, whether or not giving one is mandatory.
    EXPECT_EQ(lanca(20, 100, Value(5952)),
              "Atenção! Este tipo de retenção não é permitido para este imposto! Verifique o cadastro de Tipo Imposto!");
    editor().PanelCodigoRetencao->setVisible(true);
    EXPECT_EQ(lanca(20, 100), "Atenção! É obrigatório informar o Código de Retenção. Por favor verifique.");
    EXPECT_EQ(lanca(20, 100, Value(1708)), "");
    EXPECT_EQ(linhas().fieldByName("DESTACADO").asInteger(), 0);
    // The post resolves code 1708 to its catalogue id 1; the line keeps both.
    EXPECT_EQ(linhas().fieldByName("ID_TIPO_RETENCAO_IRRF").asInteger(), 1);
    EXPECT_EQ(linhas().fieldByName("LIBERADO_IMPOSTO_CREDITADO").asInteger(), 0);
    // With the panel still showing, the post below would be refused for its missing code instead
    // of clearing the id.
    editor().PanelCodigoRetencao->setVisible(false);
    linhas().edit();
    linhas().fieldByName("CODIGO_RETENCAO").clear();
    linhas().post();
    // Clearing the code must clear the resolved id too, or the line would keep pointing at a
    // retention type that is no longer chosen.
    EXPECT_TRUE(linhas().fieldByName("ID_TIPO_RETENCAO_IRRF").isNull());
    // Counter-case: tax 1 has RETENCAO_FONTE 0, so its line is highlighted, where tax 20 gave 0.
    pais(598);
    EXPECT_EQ(lanca(1, 100), "");
    EXPECT_EQ(linhas().fieldByName("DESTACADO").asInteger(), 1);
}

TEST_F(Impostos, TheBaseMayNotExceedTheInvoiceTotalUnlessTheTaxBaseIsCumulative) {
    pais(55);   // the invoice's total is 1500.50
    // The limit is inclusive and works in cents: 1500.50 equals the total, 1500.504 is above it by
    // less than half a cent and still passes, and 1500.51 is the first whole cent refused.
    EXPECT_EQ(lanca(20, 1500.5, Value(1708)), "");
    EXPECT_EQ(lanca(20, 1500.504, Value(1708)), "");
    EXPECT_EQ(lanca(20, 1500.51, Value(1708)),
              "ATENÇÃO: a base de cálculo informada (1500,51) está maior que o total da nota (1500,50)");
    // Tax 23 has BASE_CALCULO_CUMULATIVA 1, so a base far above 1500.50 is accepted.
    EXPECT_EQ(lanca(23, 99999), "");
}

TEST_F(Impostos, APostedLineIsWrittenAndTheAutomaticLinesRegenerated) {
    exec("UPDATE KALDO.CONFIG_KALDO SET DATA_SISTEMA_CUSTO_NE = TO_DATE('2024-07-01', 'YYYY-MM-DD')");
    pais(55);
    // The nature typed here is expected in the stored line as CODIGO_NATUREZA_OPERACAO, so it must
    // be set before the post.
    tela().Edit1->setText("1102");
    EXPECT_EQ(lanca(20, 1000, Value(1708)), "");
    EXPECT_FALSE(tela().DBDateEdit1->enabled());
    // The lines use cached updates: post() changes only the dataset, applyUpdates() writes to the
    // table and commitUpdates() empties the cache. The SELECT below needs the first, the reopening
    // further down needs both.
    linhas().applyUpdates();
    linhas().commitUpdates();
    EXPECT_EQ(texto("SELECT CODIGO_TIPO_TRIBUTACAO || ':' || CODIGO_NATUREZA_OPERACAO || ':' || DESTACADO || ':' || "
                    "ORIGEM FROM KALDO_MAT.TRIBUTACAO_ENTRADA WHERE CODIGO_TIPO_IMPOSTO = 20"),
              "1:1102:0:M");
    linhas().close();
    linhas().open();
    // After reopening, the value comes from the stored row, shown with a point for thousands and a
    // comma for decimals.
    EXPECT_EQ(linhas().fieldByName("BASE_CALCULO").displayText(), "1.000,00");
    EXPECT_TRUE(tela().b_modifica_tributacao->enabled());
}

TEST_F(Impostos, TitlesWaitForTheTitleSettingsOfEveryWithheldTaxThatGeneratesThem) {
    // With no withheld line inserted yet, there is nothing to configure and the check passes.
    EXPECT_TRUE(w->Valida_GeracaoTitPagar_ImpostosRetidos(Value(1)));
    // Tax 20 is given two lines to show that the message names each tax once. Tax 3 is neither
    // withheld nor title-generating, so it must not be named.
    exec("INSERT INTO KALDO_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_TRIBUTACAO_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, "
         "CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, IMPOSTO_CREDITADO, ORIGEM) VALUES "
         "(1, 1, 20, 1, 15, 'M'), (2, 1, 20, 1, 5, 'M'), (3, 1, 23, 1, 9, 'M'), (4, 1, 22, 1, 3, 'M'), (5, 1, 3, 1, 2, 'A')");
    // Settings count per company: tax 22 has them for company 1 and drops out of the message,
    // while tax 23 has them only for company 2 and is still reported. Tax 20 has none at all.
    exec("INSERT INTO KALDO_FIS.TIPO_IMPOSTO_TITULO (CODIGO_TIPO_IMPOSTO, CODIGO_EMPRESA) VALUES (22, 1), (23, 2)");
    EXPECT_FALSE(w->Valida_GeracaoTitPagar_ImpostosRetidos(Value(1)));
    EXPECT_EQ(ui.lastMessage()->text, "Configure os parâmetros para Geração do Título a Pagar Em Detalhes do Cadastro "
                                      "Tipo Imposto!\rTipo Imposto: \r20-IRRF\r23-CSLL");
    EXPECT_EQ(ui.lastMessage()->title, "Atenção");
}

// At two places 0.125 is midway and goes down to the even 0.12, while 0.375 goes up to 0.38. At
// four places 0.00125 goes to 0.0012 even though a double cannot hold it exactly. The other two
// are not ties; EXPECT_DOUBLE_EQ treats -0.0 and 0.0 as equal.
TEST(ArredondaValor, RoundsTiesToEven) {
    struct Case {
        int casas;
        double valor, esperado;
    } cases[] = {{2, 0.125, 0.12}, {2, 0.375, 0.38}, {2, 1500.504, 1500.5}, {2, -2.5e-3, -0.0}, {4, 0.00125, 0.0012}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(TF_Nota_Entrada_Detalhe_Novo::ArredondaValor(c.casas, c.valor), c.esperado) << c.valor;
}

TEST_F(Impostos, AddingSavesTheInvoiceFirstAndChangingEndsTheImportsUnattendedBooking) {
    // Tax 20 is refused for country 1058 without this link, as the first test shows; pais() is not
    // called here.
    exec("INSERT INTO KALDO_FIS.PAIS_TIPO_IMPOSTO (CODIGO_PAIS, CODIGO_TIPO_IMPOSTO) VALUES (1058, 20)");
    b->Q_Nota_Entrada->fieldByName("OBSERVACOES").setString("SERVICO DE MANUTENCAO");
    std::string gravada;
    // The handler is registered before the click because the editor runs modally inside it.
    // Reading the table from within the handler proves the invoice was saved before the editor
    // opened, not after it closed.
    ui.onModal<TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo>([&](TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo& t) {
        gravada = texto("SELECT OBSERVACOES FROM KALDO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 1");
        linhas().fieldByName("CODIGO_TIPO_IMPOSTO").setInteger(20);
        linhas().fieldByName("CODIGO_RETENCAO").setInteger(1708);
        linhas().fieldByName("BASE_CALCULO").setFloat(100);
        // Setting fields from code moves no focus, so the exit handler of the edit is called by
        // hand before saving.
        t.DBEdit4Exit();
        t.B_Grava->click();
    });
    tela().grd_OutrosImpostos->popupMenu()->items().at(0)->onClick();
    EXPECT_EQ(gravada, "SERVICO DE MANUTENCAO");
    // The change entry works on the current line, so the cursor is put on the one just added.
    ASSERT_TRUE(linhas().locate("CODIGO_TIPO_IMPOSTO", Value(20)));
    ImportacaoGravando = true;
    // The editor is closed without touching a field: choosing to change a line is enough to reset
    // ImportacaoGravando.
    ui.onModal<TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo>([](TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo& t) {
        t.close();
    });
    tela().grd_OutrosImpostos->popupMenu()->items().at(1)->onClick();
    EXPECT_FALSE(ImportacaoGravando);
}

// Adding an other-tax line ends with the editor: the tax grids and the nature's checks are
// not run again (a nature that does not fit the issuer's state is not told once more).
TEST_F(Impostos, AddingALineDoesNotRunTheNaturesChecksAgain) {
    exec("INSERT INTO KALDO_FIS.PAIS_TIPO_IMPOSTO (CODIGO_PAIS, CODIGO_TIPO_IMPOSTO) VALUES (1058, 20)");
    exec("INSERT INTO KALDO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, OPERACAO) VALUES (6102, 'E')");
    tela().Edit1->setText("6102");
    ui.onModal<TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo>([&](TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo& t) {
        linhas().fieldByName("CODIGO_TIPO_IMPOSTO").setInteger(20);
        linhas().fieldByName("CODIGO_RETENCAO").setInteger(1708);
        linhas().fieldByName("BASE_CALCULO").setFloat(100);
        t.DBEdit4Exit();
        t.B_Grava->click();
    });
    ui.acknowledgeOkBoxes();
    // Setting the nature may already have raised the message once. Clearing the records leaves the
    // loop below only what the adding itself says.
    ui.clearRecords();
    w->b_add_tributacaoClick();
    for (const auto& m : ui.messageTexts()) EXPECT_EQ(m.find("Não pode utilizar esta CFOP"), std::string::npos) << m;
    // Guards against a hollow pass: without an added line, the absence of the message would prove
    // nothing.
    EXPECT_TRUE(linhas().locate("CODIGO_TIPO_IMPOSTO", Value(20)));
}

TEST_F(Impostos, GravaLeavesTheMissingRetentionCodeToTheLinesCheck) {
    pais(55);
    linhas().append();
    linhas().fieldByName("CODIGO_TIPO_IMPOSTO").setInteger(20);
    linhas().fieldByName("BASE_CALCULO").setFloat(100);
    editor().PanelCodigoRetencao->setVisible(true);
    // The editor is used here without being opened modally, so its table is assigned by hand
    // before B_Grava is clicked.
    editor().MainTable = &linhas();
    // The abort of the line's post must travel out through the click, and the last message must be
    // the line's own text.
    EXPECT_THROW(editor().B_Grava->click(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "Atenção! É obrigatório informar o Código de Retenção. Por favor verifique.");
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.TRIBUTACAO_ENTRADA WHERE CODIGO_TIPO_IMPOSTO = 20"), "0");
}
