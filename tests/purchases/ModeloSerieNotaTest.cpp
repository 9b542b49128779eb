// The purchase-invoice window's document model and series: the model edit's exit (transport,
// energy and SEFAZ switches), the series formatting and the model's defaults taken by the
// entry category.
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "tests/purchases/Detalhe.h"

using data::Value;

namespace {

// Seeds the document-model rows that the window's model edit looks up, before a window is opened.
// The tests then type a model code, leave the edit and read the outcome from the header query,
// which belongs to the browser and is the same record the window works on. Model 55 gets a series
// format and model 01 gets none here, and the formatting and default tests depend on that
// difference.
class ModeloSerie : public Detalhe {
protected:
    ModeloSerie() {
        exec("UPDATE KALDO_FIS.MODELO_DOCUMENTO_EFD SET ESPECIE_PADRAO = 'NFE', SERIE_PADRAO = '1', "
             "FORMATO_SERIE = '000' WHERE CODIGO_MODELO = '55'");
        // No FORMATO_SERIE is set for model 01, so its default 'U' and a typed "5" are expected to
        // come out unpadded, while model 55 turns "1" into "001".
        exec("UPDATE KALDO_FIS.MODELO_DOCUMENTO_EFD SET ESPECIE_PADRAO = 'NF', SERIE_PADRAO = 'U' "
             "WHERE CODIGO_MODELO = '01'");
        exec("INSERT INTO KALDO_FIS.MODELO_DOCUMENTO_EFD (ID_MODELO_DOCUMENTO_EFD, CODIGO_MODELO, ESPECIE, DESCRICAO, "
             "ELETRONICO) VALUES (6, '06', 'NFCEE', 'NOTA FISCAL DE ENERGIA ELETRICA', 0)");
        exec("INSERT INTO KALDO_MAT.MODALIDADE_TRANSPORTE (ID_MODALIDADE_TRANSPORTE, CODIGO, DESCRICAO, UTILIZA_PLACA) "
             "VALUES (3, 'R', 'RODOVIARIO', 0)");
    }
    // Goes through b, so a test must have called abre() or browser() first. The reference belongs
    // to that browser and must not be kept after the browser is replaced.
    data::Query& n() { return *b->Q_Nota_Entrada; }
    // Types the model code and leaves its edit.
    void modelo(const std::string& codigo) {
        tela().DBEdtModeloDocumento->setText(codigo);
        // Leaving the edit is what runs the lookup, so a refusal of the code comes out of this
        // call as rtl::Abort.
        tela().DBEdtModeloDocumento->exit();
    }
    std::string campo(const char* nome) { return n().fieldByName(nome).asString(); }
};

} // namespace

// Each row first makes `antes` the current model, then fills the four transport fields, then
// changes to `depois`. With 57 -> 55 the tab disappears and the fields are emptied. With 01 -> 55
// the tab is hidden too, but the fields stay, because the former model was not a transport one.
TEST_F(ModeloSerie, ChangingTheModelSetsTheTransportTabAndClearsAFormerCTesModalities) {
    notaComItem("A");
    abre();
    struct Caso {
        const char* antes;
        const char* depois;
        int estorno;
        bool transporte;    // the tab shown after the change
        bool limpa;         // freight and transport modality cleared
        const char* id;
    } casos[] = {
        {"57", "55", 0, false, true, "55"},
        {"57", "55", 1, true, false, "55"},   // a reversal NF-e keeps its transport
        {"01", "55", 0, false, false, "55"},  // not coming from a transport model
        {"55", "57", 0, true, false, "57"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.antes) + " -> " + c.depois);
        // Set before both exits, because the switch reads it: the same change 57 -> 55 clears the
        // fields with 0 and keeps both tab and fields with 1.
        w->NFeEstorno = c.estorno;
        modelo(c.antes);
        // Filled after the first model is in place, so an empty field at the end can only come
        // from the second change.
        n().fieldByName("TIPO_FRETE").setString("1");
        n().fieldByName("ID_MODALIDADE_TRANSPORTE").setInteger(3);
        n().fieldByName("CODIGO_MODALIDADE_TRANSPORTE").setString("R");
        n().fieldByName("DESCRICAO_MODALIDADE_TRANSP").setString("RODOVIARIO");
        modelo(c.depois);
        EXPECT_EQ(tela().tbsTransporte->tabVisible(), c.transporte);
        EXPECT_EQ(tela().PageControl2->visible(), c.transporte);
        for (const char* f :
             {"TIPO_FRETE", "ID_MODALIDADE_TRANSPORTE", "CODIGO_MODALIDADE_TRANSPORTE", "DESCRICAO_MODALIDADE_TRANSP"})
            EXPECT_EQ(campo(f).empty(), c.limpa) << f;
        EXPECT_EQ(campo("ID_MODELO_DOCUMENTO_EFD"), c.id);
        EXPECT_EQ(campo("CODIGO_MODELO_DOCUMENTO"), c.depois);
    }
    // The last row ends on model 57, so the description left in the header is that of the
    // transport document.
    EXPECT_EQ(campo("DESCRICAO_MODELO_DOCUMENTO"), "CONHECIMENTO DE TRANSPORTE");
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(ModeloSerie, AnUnknownModelIsRefusedAndAnEmptyOneClearsWithoutAWord) {
    notaComItem("A");
    abre();
    // Shown by hand so the check after the refusal has something to lose: had the exit gone on to
    // the transport switch, the tab's state could have changed.
    tela().tbsTransporte->setTabVisible(true);
    tela().DBEdtModeloDocumento->setText("99");
    EXPECT_THROW(tela().DBEdtModeloDocumento->exit(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "Modelo do Documento inválido ou não cadastrado!");
    EXPECT_EQ(campo("CODIGO_MODELO_DOCUMENTO"), "99");   // the typed code stays
    EXPECT_EQ(campo("DESCRICAO_MODELO_DOCUMENTO"), "");
    EXPECT_TRUE(n().fieldByName("ID_MODELO_DOCUMENTO_EFD").isNull());
    EXPECT_TRUE(tela().tbsTransporte->tabVisible());     // nothing further ran

    // Drops the box of the refused code, otherwise the check for no messages would see it.
    ui.clearRecords();
    modelo("");
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_EQ(campo("DESCRICAO_MODELO_DOCUMENTO"), "");
    EXPECT_TRUE(n().fieldByName("ID_MODELO_DOCUMENTO_EFD").isNull());
    EXPECT_FALSE(tela().DBEdit_ChaveAcessoNFe->enabled());   // no electronic model, no key
}

// Shows that the key edit and the SEFAZ panel follow different conditions. With model 55 the key
// may be typed unless the company prints the invoice, while the panel and its timer also need an
// invoice that was not imported: 55 with IMPORTADA 1 leaves the key enabled and the panel hidden.
TEST_F(ModeloSerie, TheModelDecidesTheAccessKeyAndTheSefazPanel) {
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA_PARAMETROS SET CONSULTA_CHAVE_ACESSO_SEFAZ = 1 WHERE CODIGO_EMPRESA = 1");
    nota(1, 101, "A");
    abre();
    w->auxT = 0;   // as for a new invoice
    struct Caso {
        const char* modelo;
        int imprime, importada;
        bool chave, painel;
    } casos[] = {
        {"55", 0, 0, true, true},
        {"55", 0, 1, true, false},    // booked from the supplier's XML
        {"55", 1, 0, false, false},   // printed by the company: no key typed
        {"57", 0, 0, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modelo + std::to_string(c.imprime) + std::to_string(c.importada));
        // Both flags are written before the model is typed, because the edit's exit reads them
        // when it switches the controls.
        n().fieldByName("IMPRIME_NOTA").setInteger(c.imprime);
        n().fieldByName("IMPORTADA").setInteger(c.importada);
        modelo(c.modelo);
        EXPECT_EQ(tela().DBEdit_ChaveAcessoNFe->enabled(), c.chave);
        EXPECT_EQ(tela().PnConsultaChaveAcesso->visible(), c.painel);
        EXPECT_EQ(tela().TimerSefaz->enabled(), c.painel);
        EXPECT_EQ(w->ErroChaveAcessoSefaz(), "N");
    }
}

TEST_F(ModeloSerie, AnElectricityBillTakesTheCompanysDefaultsOnlyWhereTheHeaderHasNone) {
    exec("INSERT INTO KALDO_MAT.PARAMETRO_MATERIAIS (CODIGO_EMPRESA, CODIGO_TIPO_LIGACAO, CODIGO_GRUPO_TENSAO) "
         "VALUES (1, '0', '3')");
    nota(1, 101, "A");
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET ID_MODELO_DOCUMENTO_EFD = 6");
    abre();
    // One field filled and one empty, to show both outcomes in a single exit: the connection type
    // keeps its "2" and the voltage group takes the company's "3".
    n().fieldByName("CODIGO_TIPO_LIGACAO").setString("2");
    n().fieldByName("CODIGO_GRUPO_TENSAO").clear();
    modelo("06");
    EXPECT_TRUE(tela().tbsEnergia->tabVisible());
    EXPECT_TRUE(tela().PageControl2->visible());
    EXPECT_EQ(campo("CODIGO_TIPO_LIGACAO"), "2");   // the company's 0 does not replace it
    EXPECT_EQ(campo("CODIGO_GRUPO_TENSAO"), "3");
    // Leaving the electricity model does not restore what was there before: both codes become "0",
    // even the "2" that was typed.
    modelo("55");
    EXPECT_FALSE(tela().tbsEnergia->tabVisible());
    EXPECT_EQ(campo("CODIGO_TIPO_LIGACAO"), "0");
    EXPECT_EQ(campo("CODIGO_GRUPO_TENSAO"), "0");
}

TEST_F(ModeloSerie, AnUnchangedModelLeavesTheTabButProposesTheNewIssuersCarrier) {
    // The carrier is linked to entity 501, and that link is how the window gets from the invoice's
    // issuer to carrier 9.
    exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (501, 'CASA DAS EMBALAGENS LTDA', 1)");
    exec("INSERT INTO KALDO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, ID_ENTIDADE) "
         "VALUES (9, 'CASA DAS EMBALAGENS LTDA', 501)");
    nota(1, 101, "A");
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET ID_MODELO_DOCUMENTO_EFD = 57");
    abre();
    ASSERT_EQ(campo("CODIGO_MODELO_DOCUMENTO"), "57");
    // Hidden by hand against what model 57 would show, so the exit with an unchanged code proves
    // that it does not touch the tab.
    tela().tbsTransporte->setTabVisible(false);
    modelo("57");
    EXPECT_FALSE(tela().tbsTransporte->tabVisible());
    tela().tbsTransporte->setTabVisible(true);
    w->v_codigo_fornecedor_old = Value();   // the issuer changed
    modelo("57");
    EXPECT_TRUE(tela().tbsTransporte->tabVisible());
    EXPECT_EQ(campo("SEQUENCIAL_TRANSPORTADORA"), "9");
}

// Padding applies only to a typed value: "1" gives "001" and "007" stays, but an empty series
// stays empty and does not become "000". Field and edit are both checked, since the formatted
// value has to reach the screen as well as the record.
TEST_F(ModeloSerie, TheSeriesIsFormattedWithTheModelLastLoaded) {
    nota(1, 101, "A");
    abre();   // the show loads model 55, format 000
    ui::DbEdit& serie = *tela().DBEdit3;
    auto digita = [&serie](const std::string& s) {
        serie.setText(s);
        serie.exit();
    };
    struct Caso {
        const char* digitada;
        const char* gravada;
    } casos[] = {{"1", "001"}, {"12", "012"}, {"007", "007"}, {"", ""}};
    for (const Caso& c : casos) {
        digita(c.digitada);
        EXPECT_EQ(campo("SERIE"), c.gravada) << c.digitada;
        EXPECT_EQ(serie.text(), c.gravada) << c.digitada;
    }
    // a series that is no number is refused by the database and stays as typed
    serie.setText("A");
    EXPECT_ANY_THROW(serie.exit());
    EXPECT_EQ(campo("SERIE"), "A");
    // a new model in the edit formats with the previous one until it is loaded again
    modelo("01");
    digita("5");
    EXPECT_EQ(campo("SERIE"), "005");
    // Reopening reads the row of model 01, which has no format, so the same "5" that was stored as
    // "005" a moment before now stays "5".
    w->Q_EspecieSerie->close();
    w->Q_EspecieSerie->open();
    digita("5");
    EXPECT_EQ(campo("SERIE"), "5");
}

TEST_F(ModeloSerie, TheCategoryGivesTheModelsDefaultSeriesAndSpecies) {
    exec("INSERT INTO KALDO_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, DESCRICAO, ATIVA, DEVOLUCAO, "
         "IMPRIME_NOTA_DEVOLUCAO, ID_MODELO_DOCUMENTO_EFD, UTILIZA_PERMISSAO_USUARIO) "
         "VALUES (4, 'COMPRA SEM NFE', 1, 0, 0, 1, 0)");
    nota(1, 101, "A");
    nota(2, 102, "F");
    // Values that no default produces, so the checks can tell a series or species that was kept
    // from one that was filled in.
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET SERIE = '9', ESPECIE = 'X'");
    struct Caso {
        int categoria;
        const char* modelo, *serie, *especie;
    } casos[] = {
        {1, "55", "001", "NFe"},   // formatted default; an NF-e's species wins
        {4, "01", "U", "NF"},      // no format: the default as it is
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.categoria);
        abre();
        // abre() leaves the found invoice in edit. That edit is cancelled before the append so the
        // category's defaults are tested on a new record.
        n().cancel();
        n().append();
        n().fieldByName("CODIGO_EMPRESA").setInteger(1);
        n().fieldByName("SEQUENCIAL_CATEGORIA_ENTRADA").setInteger(c.categoria);
        w->DBEdit28Exit();
        EXPECT_EQ(campo("CODIGO_MODELO_DOCUMENTO"), c.modelo);
        EXPECT_EQ(campo("SERIE"), c.serie);
        EXPECT_EQ(campo("ESPECIE"), c.especie);
        EXPECT_EQ(campo("ORIGEM"), "M");
        // The next abre() has to build a fresh window, so the one of this round is destroyed
        // first.
        w.reset();
    }
    // an invoice being edited takes the default series again, never the species
    abre();
    w->DBEdit28Exit();
    EXPECT_EQ(campo("SERIE"), "001");
    EXPECT_EQ(campo("ESPECIE"), "X");
    // a closed one keeps its series
    w.reset();
    browser();
    // Lets the search bring closed invoices too, since invoice 102 is stored as 'F' and has to be
    // located before the window is built on it.
    for (ui::CheckBox* c : {b->tela().CkbFechadas, b->tela().CkbAdvertencia}) c->setChecked(true);
    b->btnLocalizaClick();
    ASSERT_TRUE(n().locate("NOTA_ENTRADA", Value(102)));
    w = std::make_unique<TF_Nota_Entrada_Detalhe_Novo>(nullptr, *b);
    w->MainTable = &n();
    n().edit();
    w->FormShow();
    w->DBEdit28Exit();
    EXPECT_EQ(campo("SERIE"), "9");
}
