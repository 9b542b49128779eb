// Invoices printed on forms by their category's stored layout and their cancellation, the
// layouts' windows, freight letters and the NFS-e e-mail resend.
#include <filesystem>
#include <map>
#include <optional>
#include <unistd.h>

#include "edoc/U_LayoutNotaFiscal.h"
#include "edoc/U_eDocCancelamento.h"
#include "edoc/U_eDocValidaNumeroNota.h"
#include "framework/bases/U_Preview.h"
#include "framework/routines/Chaves.h"
#include "platform/data/Field.h"
#include "platform/net/testing/SmtpStandin.h"
#include "platform/print/Forms.h"
#include "platform/report/Output.h"
#include "platform/report/Template.h"
#include "tests/edoc/Fixture.h"

using data::Value;

// Catches what would be printed: the report backend in force is swapped for one that stores each
// document with its printer name, and the destructor puts the old one back. A test queues its
// dialog answers first, with numero() and the driver, and then calls imprime(), which runs a
// console session over load list 1.
class Formulario : public Edoc {
protected:
    Formulario() {
        std::filesystem::create_directories(config);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        // The old backend is copied whole and only `print` is replaced, so the other outputs keep
        // working as before. The new function holds `this`, which is why it must not outlive the
        // fixture.
        anterior = report::currentBackend();
        report::Backend b = anterior;
        b.print = [this](const report::Document& d, const std::string& impressora) {
            impressos.push_back(d);
            impressoras.push_back(impressora);
        };
        report::setBackend(b);
    }
    ~Formulario() override {
        report::setBackend(anterior);
        unsetenv("XDG_CONFIG_HOME");
        std::filesystem::remove_all(config);
    }
    // The category's layout: the client's name from the invoice, one line per item.
    void layout() {
        report::Report r;
        r.title = "FACTURA";
        report::Band& t = r.addBand(report::BandKind::Title, "Cabecalho", 10);
        t.dataText("dbCliente", 0, 0, 120, 5, "RBpp_NotaFiscal.NOME_DEST");
        r.addBand(report::BandKind::Detail, "Itens", 5).dataText("dbProduto", 0, 0, 120, 5, "DESCRICAO");
        exec("INSERT INTO KALDO_FIS.LAYOUT_NOTA_FISCAL (ID_LAYOUT_NOTA_FISCAL, DESCRICAO, LAYOUT) VALUES (1, 'FACTURA', :l)",
             binds({{"l", report::saveTemplate(r, "RBpp_ItemNota")}}));
        // Without a WHERE the layout goes to every category that exists at this moment; one
        // inserted later stays without.
        exec("UPDATE KALDO_VEN.CATEGORIA_PEDIDO SET ID_LAYOUT_NOTA_FISCAL = 1");
    }
    void numero(const char* digitado) {
        // Has to be queued before the dialog opens. A refused number leaves the modal result at
        // None, and SpeedButton1 is then pressed to leave the dialog; otherwise nothing here would
        // close it.
        ui.onModal<TF_eDocValidaNumeroNota>([digitado](TF_eDocValidaNumeroNota& d) {
            d.edtNumero->setText(digitado);
            d.SpeedButton2->click();
            if (d.modalResult() == ui::Result_None) d.SpeedButton1->click();
        });
    }
    void imprime() {
        abreRomaneio({1}, [](TF_eDoc& f) {
            f.marcarRomaneio(1);
            f.tela().btnImprimeNota->userClick();
        });
    }
    // Initialised before the constructor's body, which creates the folder. The name varies only by
    // process id, so tests in one process reuse it one after the other.
    std::filesystem::path config = std::filesystem::temp_directory_path() / ("brenvo_cfg_" + std::to_string(getpid()));
    report::Backend anterior;
    std::vector<report::Document> impressos;
    std::vector<std::string> impressoras;
};

TEST_F(Formulario, InvoicesPrintOnTheirCategorysLayoutAndBecomePrinted) {
    exec("UPDATE KALDO_VEN.PARAMETROS SET UTILIZA_NFE = 0");
    auto ids = romaneioFaturado(1, 2);
    layout();
    // A wrong number on the form stops before anything prints.
    numero("1012");
    imprime();
    EXPECT_TRUE(mensagemContem("O Número de Documento informado (1012) não corresponde com a Sequencia correta de "
                               "Numeração das Notas (1011). Por favor, verifique!"));
    EXPECT_TRUE(impressos.empty());

    // The print dialog decides printer and copies.
    numero("01011");
    // The first invoice's dialog chooses FISCAL and two copies, the second's takes the defaults: 2
    // + 1 = 3 print calls, the last with an empty printer name.
    ui.answerPrinter("FISCAL", 2);
    ui.answerPrint();
    imprime();
    ASSERT_EQ(impressos.size(), 3u);
    EXPECT_EQ(impressoras, (std::vector<std::string>{"FISCAL", "FISCAL", ""}));
    // layout() sets no page size; the 180 by 180 millimetres expected here match the 180000
    // microns of the form checked below.
    for (const auto& d : impressos) {
        EXPECT_EQ(d.page.width, 180);
        EXPECT_EQ(d.page.height, 180);
        EXPECT_TRUE(d.pages.at(0).contains("MERCADO CENTRAL LTDA"));
        EXPECT_TRUE(d.pages.at(0).contains("TRASEIRO BOVINO COM OSSO"));
    }
    for (auto id : ids) EXPECT_EQ(situacao(id), "A");
    auto forma = print::PaperForms().selectedForm("");
    ASSERT_TRUE(forma);
    EXPECT_EQ(forma->name, "Custom");
    EXPECT_EQ(forma->widthMicrons, 180000);

    // The layouts read the two IVA totals and the exit mark.
    exec("UPDATE KALDO_NFE.ITEM_NOTA SET ALIQUOTA_ICMS = 10, VALOR_ICMS = 12.5 WHERE ID_NOTA_FISCAL = :id",
         binds({{"id", ids[0]}}));
    abreRomaneio({1}, [&](TF_eDoc& f) {
        f.criarPipelinesNotaFiscal(double(ids[0]));
        data::Query& q = *f.tela().Q_NotaFiscal;
        // All items of the note now have rate 10, so the 12.5 falls under VALOR_IVA_10. The total
        // without items reads 0.00, not null, whereas of the two marks the one that doesn't apply
        // is null.
        EXPECT_EQ(q.fieldByName("VALOR_IVA_5").asString(), "0.00");
        EXPECT_EQ(q.fieldByName("VALOR_IVA_10").asString(), "12.50");
        EXPECT_EQ(q.fieldByName("SAIDA").asString(), "X");
        EXPECT_TRUE(q.fieldByName("ENTRADA").isNull());
        EXPECT_EQ(q.fieldByName("ID_LAYOUT_NOTA_FISCAL").asInteger(), 1);
        f.removerPipelinesNotaFiscal();
    });

    // Printed notes are not printed again.
    imprime();
    // No dialog answer was queued for this run: the notes are at A by now and are expected to be
    // refused before any dialog.
    EXPECT_TRUE(mensagemContem("Atenção! Somente é permitido imprimir Notas em Digitação!"));
}

// An incoming invoice prints on the layout of its entry category, with the entry mark.
TEST_F(Formulario, AnIncomingInvoiceTakesTheLayoutOfItsEntryCategory) {
    exec("UPDATE KALDO_VEN.PARAMETROS SET UTILIZA_NFE = 0");
    auto ids = romaneioFaturado(1, 1);
    // Layout 2 has no row in LAYOUT_NOTA_FISCAL: the test reads only its id and prints nothing, so
    // none is needed.
    exec("INSERT INTO KALDO_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, DESCRICAO, ID_LAYOUT_NOTA_FISCAL) "
         "VALUES (4, 'COMPRA DE GADO', 2)");
    // TIPO_DOCUMENTO 0 makes the note an incoming one, and the NOTA_ENTRADA row below ties it to
    // entry category 4 through its id 9001.
    exec("INSERT INTO KALDO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, CODIGO_EMPRESA, TIPO_DOCUMENTO, NUMERO_DOCUMENTO, SITUACAO) "
         "VALUES (9001, 1, 0, 2001, 'D')");
    exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, CODIGO_EMPRESA, ID_NOTA_FISCAL, "
         "SEQUENCIAL_CATEGORIA_ENTRADA) VALUES (81, 2001, 1, 9001, 4)");
    abreRomaneio({1}, [&](TF_eDoc& f) {
        f.criarPipelinesNotaFiscal(9001);
        data::Query& q = *f.tela().Q_NotaFiscal;
        EXPECT_EQ(q.recordCount(), 1);
        EXPECT_EQ(q.fieldByName("ID_LAYOUT_NOTA_FISCAL").asInteger(), 2);
        EXPECT_EQ(q.fieldByName("DESC_CATEGORIA").asString(), "COMPRA DE GADO");
        EXPECT_EQ(q.fieldByName("ENTRADA").asString(), "X");
        EXPECT_TRUE(q.fieldByName("SAIDA").isNull());
        // Called again without removing the pipelines first: the same query must move to the
        // outgoing note and drop the entry category.
        f.criarPipelinesNotaFiscal(double(ids[0]));
        EXPECT_EQ(q.recordCount(), 1);
        EXPECT_EQ(q.fieldByName("DESC_CATEGORIA").asString(), "VENDA");
        f.removerPipelinesNotaFiscal();
    });
}

// A cancelled print dialog prints nothing and leaves the invoice in typing.
TEST_F(Formulario, CancellingThePrintDialogLeavesTheInvoiceInTyping) {
    exec("UPDATE KALDO_VEN.PARAMETROS SET UTILIZA_NFE = 0");
    auto ids = romaneioFaturado(1, 1);
    // The layout and the right number are both needed here, or the run would stop for another
    // reason and the cancelled dialog would prove nothing.
    layout();
    numero("1011");
    ui.cancelPrint();
    imprime();
    EXPECT_TRUE(impressos.empty());
    EXPECT_EQ(situacao(ids[0]), "D");
}

TEST_F(Formulario, ACategoryWithoutLayoutStopsTheRunWithItsName) {
    exec("UPDATE KALDO_VEN.PARAMETROS SET UTILIZA_NFE = 0");
    auto ids = romaneioFaturado(1, 1);
    // layout() is not called, so the category has no layout; the correct number rules out the
    // other reason for stopping.
    numero("1011");
    imprime();
    EXPECT_TRUE(mensagemContem("Layout não cadastrado na Categoria VENDA! Por favor, verifique!"));
    EXPECT_EQ(situacao(ids[0]), "D");
}

TEST_F(Formulario, APrintedInvoiceIsCancelledAsASpoiledFormOrInFull) {
    exec("UPDATE KALDO_VEN.PARAMETROS SET UTILIZA_NFE = 0");
    auto ids = romaneioFaturado(1, 1);
    // Puts the invoice straight into the state that printing leaves, A, so no print dialogs need
    // scripting.
    exec("UPDATE KALDO_NFE.NOTA_FISCAL SET SITUACAO = 'A'");
    // Each call is one console session. The confirmation and the typed reason are queued before
    // abreRomaneio, because the cancellation asks for them while it runs.
    auto cancela = [&](bool formulario) {
        ui.answerWhen("Deseja realmente Cancelar esta(s) Nota(s)?", ui::Result_Yes, 1);
        ui.onModal<TF_eDocCancelamento>([](TF_eDocCancelamento& d) {
            d.MemoJustificativaCancelamento->setText("Formulário amassado na impressora");
            d.B_Sair->click();
        });
        abreRomaneio({1}, [&](TF_eDoc& f) {
            f.marcarRomaneio(1);
            // "Formulário" waits for a first cancellation of the session.
            EXPECT_FALSE(f.tela().BtnCancelaFormulario->enabled());
            // The form cancellation is called directly, because its button is still disabled in a
            // new session. Either way of cancelling must enable it.
            if (formulario) f.cancelarImpressao(1);
            else f.tela().BtnCancelaIntegral->userClick();
            EXPECT_TRUE(f.tela().BtnCancelaFormulario->enabled());
        });
    };
    cancela(true);
    EXPECT_EQ(situacao(ids[0]), "D");   // back to typing: it prints again on a new form
    // The exit note gets G here and C after a full cancellation; with one invoice in the test the
    // query needs no WHERE.
    EXPECT_EQ(texto("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA"), "G");
    exec("UPDATE KALDO_NFE.NOTA_FISCAL SET SITUACAO = 'A'");
    cancela(false);
    EXPECT_EQ(situacao(ids[0]), "C");
    EXPECT_EQ(texto("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA"), "C");
}

TEST_F(Formulario, TheNumberDialogComparesTheTypedNumber) {
    struct Caso {
        const char* digitado;
        bool ok;
    };
    // Compared as numbers, so 0125 equals 125; 126 is refused as different and an empty edit as
    // missing, each with its own message, checked after the loop.
    for (Caso c : {Caso{"125", true}, {"0125", true}, {"126", false}, {"", false}}) {
        SCOPED_TRACE(c.digitado);
        // The dialog is never shown: its handler is called directly. v_numero_nota is the expected
        // number and has to be set before the handler runs.
        TF_eDocValidaNumeroNota d(nullptr);
        d.v_numero_nota = 125;
        d.edtNumero->setText(c.digitado);
        d.SpeedButton2Click();
        EXPECT_EQ(d.modalResult() == ui::Result_OK, c.ok);
    }
    EXPECT_TRUE(mensagemContem("O Número de Documento informado (126) não corresponde com a Sequencia correta de "
                               "Numeração das Notas (125). Por favor, verifique!"));
    EXPECT_TRUE(mensagemContem("É necessário informar o número da Nota!"));
    // Blanks are typed text, not an empty edit: the conversion refuses them.
    size_t mensagens = ui.messages().size();
    TF_eDocValidaNumeroNota d(nullptr);
    d.v_numero_nota = 125;
    d.edtNumero->setText("  ");
    // The exception has to come before any message or OK: the message count taken above must be
    // unchanged.
    EXPECT_THROW(d.SpeedButton2Click(), rtl::ConvertError);
    EXPECT_EQ(ui.messages().size(), mensagens);
    EXPECT_NE(d.modalResult(), ui::Result_OK);
}

TEST_F(Formulario, ALayoutIsDesignedAndStoredAsText) {
    // The flag outlives a single window, so it is cleared first; otherwise a true left from
    // earlier would pass the next check.
    U_KALDO::LimpaJanelaListaCriada();
    TF_LayoutNotaFiscal lista(nullptr);
    EXPECT_TRUE(U_KALDO::JanelaListaCriada());   // its creation runs the list base's first
    lista.show();
    // The windows nest, list to detail to designer, and each handler is queued before the click
    // that opens its window. The first B_AbrirArquivo click has no designer handler yet, since the
    // empty description must stop it.
    ui.onModal<TF_LayoutNotaFiscalDetalhe>([this](TF_LayoutNotaFiscalDetalhe& d) {
        d.B_AbrirArquivo->click();   // no description yet
        EXPECT_TRUE(mensagemContem("É necessário preencher o campo Descrição! Por favor, verifique!"));
        d.MainTable->fieldByName("DESCRICAO").setString("FACTURA PY");
        // The designer: a change asked about on closing; Cancel keeps it open, Yes stores it.
        ui.onModal<TF_GeradorRelatorios>([this](TF_GeradorRelatorios& g) {
            g.MemoModelo->setText("REPORT \"FACTURA PY\" page=180,180\nBAND Detail \"Itens\" height=5\n"
                                  "  DATA \"dbProduto\" at=0,0,100,5 field=\"DESCRICAO\"\n");
            // The same question is answered twice: closeQuery returns false on Cancel, and the
            // later Yes lets B_Fechar close the designer with the text kept.
            ui.answerNext("Deseja salvar as alterações?", ui::Result_Cancel);
            EXPECT_FALSE(g.closeQuery());
            ui.answerNext("Deseja salvar as alterações?", ui::Result_Yes);
            g.B_Fechar->click();
        });
        d.B_AbrirArquivo->click();
        d.setModalResult(ui::Result_OK);
    });
    lista.B_Novo->click();
    // Read from the table, not from the window, and then parsed: the stored text has to be a
    // template that loadTemplate accepts.
    std::string modelo = texto("SELECT LAYOUT FROM KALDO_FIS.LAYOUT_NOTA_FISCAL WHERE DESCRICAO = 'FACTURA PY'");
    EXPECT_NE(modelo.find("field=\"DESCRICAO\""), std::string::npos);
    report::Report r;
    EXPECT_NO_THROW(report::loadTemplate(r, modelo));
}

TEST_F(Formulario, AFreightLetterIsRecordedOnItsFirstPrintAndReprintedAsADraft) {
    // 5001 is the subcontracted owner, 5002 the emitter and 5003, further down, the driver. The
    // owner's address and RG are looked for on the letter.
    exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, CPF_CNPJ, ATIVA, ENDERECO, NUMERO, "
         "CIDADE, UF, FONE, RG_INSCRICAO) VALUES (5001, 51, 'JOAO CAMINHONEIRO', '123.456.789-09', 1, 'RUA DAS PALMAS', "
         "'77', 'BIRIGUI', 'SP', '18 3642-1111', '22.333.444-5')");
    exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, CPF_CNPJ, ATIVA, ENDERECO, NUMERO, CEP, "
         "CIDADE, UF) VALUES (5002, 52, 'TRANSPORTES UM LTDA', '11.222.333/0002-62', 1, 'RUA DO PORTO', '10', "
         "'15000-000', 'ARACATUBA', 'SP')");
    // The trip: a tractor whose asset has a make, and a trailer known by its equipment only.
    exec("INSERT INTO KALDO_FIS.MARCA_BEM (ID_MARCA_BEM, DESCRICAO) VALUES (3, 'SCANIA')");
    // Only vehicle 81 has a CODIGO_BEM, which leads to asset 40 and make 3, SCANIA. Vehicle 82 has
    // none, so its plate, town and description come from EQUIPAMENTO.
    exec("INSERT INTO KALDO_FIS.BEM (CODIGO_BEM, DESCRICAO, ID_MARCA_BEM) VALUES (40, 'CAVALO 1', 3)");
    exec("INSERT INTO KALDO_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, DESCRICAO, NUMERO_PLACA, UF_PLACA, CIDADE_PLACA, "
         "CODIGO_BEM) VALUES (81, 'CAVALO MECANICO', 'ABC1D23', 'SP', 'ARACATUBA', 40)");
    exec("INSERT INTO KALDO_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, DESCRICAO, NUMERO_PLACA, UF_PLACA, CIDADE_PLACA) "
         "VALUES (82, 'SEMIRREBOQUE FRIGORIFICO 3 EIXOS LS', 'XYZ9K87', 'MS', 'TRES LAGOAS')");
    exec("INSERT INTO KALDO_FIS.CTE_VIAGEM (ID_CTE_VIAGEM, CODIGO_VEICULO, CODIGO_VEICULO2) VALUES (9, 81, 82)");
    exec("INSERT INTO KALDO_FIS.CTE (ID_CTE, SITUACAO, CODIGO_EMPRESA, NUMERO_DOCUMENTO, SERIE, ESPECIE, FORMA_EMISSAO, "
         "EMITENTE_ID_ENTIDADE, FECHADO, ID_CTE_VIAGEM) VALUES (1, 'A', 1, 55, '1', 'CTE', 1, 5002, 1, 9)");
    exec("INSERT INTO KALDO_FIS.CTE_CARTA_FRETE (SEQUENCIAL_CARTA_FRETE, ID_CTE, SUBCONTRATADO_ID_ENTIDADE, "
         "TOTAL_SUBCONTRATACAO) VALUES (500, 1, 5001, 1800)");
    exec("INSERT INTO KALDO_FIS.CTE_VIAGEM_PEDIDO (ID_CTE, VALOR_PEDAGIO, VALOR_INSS) VALUES (1, 100, 50)");
    // The CT-e's own driver, an employee whose entity holds his RG, and the invoices it
    // carries (one known only by its key).
    exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, RG_INSCRICAO, FONE, CIDADE, UF) VALUES "
         "(5003, 53, 'JOSE DA BOLEIA', '11.222.333-4', '18 99777-0000', 'PENAPOLIS', 'SP')");
    // The driver is pieced together along a chain: CTE_MOTORISTA gives the employee code 300,
    // FUNCIONARIO the CNH and PIS, and its ID_ENTIDADE 5003 the RG.
    exec("INSERT INTO KALDO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, ID_ENTIDADE, CNH, PIS) VALUES "
         "(300, 'JOSE DA BOLEIA', 5003, '01234567890', '123.45678.90-1')");
    exec("INSERT INTO KALDO_FIS.CTE_MOTORISTA (ID_CTE_MOTORISTA, ID_CTE, NOME, CPF, CODIGO_FUNCIONARIO) VALUES "
         "(7, 1, 'JOSE DA BOLEIA', '987.654.321-00', 300)");
    exec("INSERT INTO KALDO_FIS.CTE_DOCUMENTO (ID_CTE_DOCUMENTO, ID_CTE, MODELO, NUMERO) VALUES (1, 1, '55', '4321')");
    // There is no NUMERO here, so the letter has to take it from the key: positions 26 to 34 are
    // 000001234, printed with their zeros after the 4321 of the first document.
    exec("INSERT INTO KALDO_FIS.CTE_DOCUMENTO (ID_CTE_DOCUMENTO, ID_CTE, MODELO, CHAVE_ACESSO) VALUES (2, 1, '55', "
         "'35240611222333000181550010000012341000012347')");
    exec("INSERT INTO KALDO_FIS.CTE_CARGA (ID_CTE_CARGA, ID_CTE, CODIGO_UNIDADE, TIPO_MEDIDA, QUANTIDADE) VALUES "
         "(1, 1, '01', 'KG', 520)");
    // The console is not opened through gerenciarCTe here, so the test itself fills list 15, shows
    // the CT-e tab and reopens the query. The reopening comes after the list is filled, so that
    // the query can see CT-e 1 before it is marked.
    TF_eDoc& f = console();
    U_KALDO::LimpaClausulaIn(15);
    U_KALDO::InsereClausulaIn(15, Value(1));
    f.tela().TabSheetCTe->setTabVisible(true);
    f.tela().PageControl1->setActivePage(f.tela().TabSheetCTe);
    f.tela().Q_Cte->close();
    f.tela().Q_Cte->open();
    f.marcarCTe(1);
    std::vector<std::string> textos;
    std::optional<report::Document> carta, ultima;
    // Serves every preview of the test, not just one. `carta` keeps the first letter, for the
    // golden file, while `ultima` is replaced each time. ProduzRelatorio comes before Documento is
    // read, since it produces that document. `textos` grows until the test clears it, which it
    // does before each reprint.
    ui.onEveryModal("TF_Preview", [&](ui::Form& w) {
        auto& p = dynamic_cast<TF_Preview&>(w);
        p.ProduzRelatorio();
        if (!carta) carta = *p.Documento();
        ultima = *p.Documento();
        for (const auto& pg : p.Documento()->pages)
            for (const auto& t : pg.texts()) textos.push_back(t);
        p.setModalResult(ui::Result_OK);
    });
    // Matches a whole element, not a part: the second vehicle's description is therefore looked
    // for as cut to 30 characters, SEMIRREBOQUE FRIGORIFICO 3 EIX.
    auto tem = [&](const std::string& t) { return std::find(textos.begin(), textos.end(), t) != textos.end(); };
    f.imprimeCartaFrete(false);
    EXPECT_EQ(texto("SELECT COUNT(*) || '/' || MAX(USUARIO) FROM KALDO_FIS.CTE_CARTA_FRETE_EMISSAO"), "1/FATURISTA");
    EXPECT_TRUE(tem("CARTA FRETE"));
    EXPECT_TRUE(tem("0000000000155"));
    EXPECT_TRUE(tem("1.650,00"));   // the balance: 1800 - 50 INSS - 100 toll
    EXPECT_TRUE(tem("JOSE DA BOLEIA"));
    EXPECT_TRUE(tem("4321,000001234"));
    EXPECT_FALSE(tem("Sem Valor"));
    // The emitter's postal line: postal code, city and street number.
    EXPECT_TRUE(tem(texto("SELECT EM.CEP || ' - ' || EM.CIDADE || ' - ' || EM.NUMERO FROM KALDO_FIS.CTE C "
                          "JOIN KALDO_VEN.ENTIDADE EM ON EM.ID_ENTIDADE = C.EMITENTE_ID_ENTIDADE WHERE C.ID_CTE = 1")));
    // The driver's documents, the owner's address and the trip's second vehicle.
    for (const char* t : {"11.222.333-4", "01234567890", "123.45678.90-1", "RUA DAS PALMAS - 77", "22.333.444-5",
                          "ABC1D23", "SCANIA", "XYZ9K87", "TRES LAGOAS", "MS", "SEMIRREBOQUE FRIGORIFICO 3 EIX", "520 KG"})
        EXPECT_TRUE(tem(t)) << t;
    ASSERT_TRUE(carta);
    confereGolden(paginas(*carta), "carta_frete.txt");

    // Printed already: a user without the second-copy right gets a draft at once.
    textos.clear();
    // No question is queued for this call, and the count checked below stays at 1: a draft leaves
    // no row in the emission table.
    f.imprimeCartaFrete(false);
    EXPECT_TRUE(tem("Sem Valor"));
    int marcas = 0;   // one light-grey watermark on each copy
    for (const auto& e : ultima->pages.at(0).elements)
        if (e.text == "Sem Valor") {
            ++marcas;
            EXPECT_EQ(e.font.color, 0xC0C0C0u);
        }
    EXPECT_EQ(marcas, 3);
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_FIS.CTE_CARTA_FRETE_EMISSAO"), "1");

    // A user with it is asked; without draft mode the copy is recorded.
    exec("INSERT INTO KALDO_FIS.PARAMETROS_USUARIO_2VIA (USUARIO) VALUES ('FATURISTA')");
    textos.clear();
    // The unticked box turns draft mode off, so this printing adds the second emission row. Both
    // answers are queued before the call that asks for them.
    ui.checkNextCheckBox(false);
    ui.answerNext("Carta Frete  Nº [155] já impressa.\rDeseja reimprimir?", ui::Result_Yes);
    f.imprimeCartaFrete(false);
    EXPECT_FALSE(tem("Sem Valor"));
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_FIS.CTE_CARTA_FRETE_EMISSAO"), "2");

    // The purchase entry note of the letter, once.
    f.geraNotaEntradaCartaFrete();
    // The second call must find the note of letter 500 and add nothing.
    f.geraNotaEntradaCartaFrete();
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_CARTA_FRETE = 500"), "1");
}

// The carrier's header rule: without a CIOT the emitter block leaves all three copies, with
// one it is in each.
TEST_F(Formulario, TheHeaderRuleTakesTheEmitterBlockFromEveryCopyOfALetterWithoutCiot) {
    exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, CPF_CNPJ, ATIVA) VALUES "
         "(5001, 51, 'JOAO CAMINHONEIRO', '123.456.789-09', 1)");
    exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, CPF_CNPJ, ATIVA) VALUES "
         "(5002, 52, 'TRANSPORTES UM LTDA', '11.222.333/0002-62', 1)");
    exec("INSERT INTO KALDO_FIS.CTE (ID_CTE, SITUACAO, CODIGO_EMPRESA, NUMERO_DOCUMENTO, SERIE, ESPECIE, FORMA_EMISSAO, "
         "EMITENTE_ID_ENTIDADE, FECHADO) VALUES (1, 'A', 1, 55, '1', 'CTE', 1, 5002, 1)");
    exec("INSERT INTO KALDO_FIS.CTE_CARTA_FRETE (SEQUENCIAL_CARTA_FRETE, ID_CTE, SUBCONTRATADO_ID_ENTIDADE, "
         "TOTAL_SUBCONTRATACAO) VALUES (500, 1, 5001, 1800)");
    exec("INSERT INTO KALDO_FIS.CTE_VIAGEM_PEDIDO (ID_CTE, VALOR_PEDAGIO, VALOR_INSS) VALUES (1, 100, 50)");
    // exec returns the number of rows changed; 0 means that no parameters row exists yet, and only
    // then is one inserted. The carrier named, 5002, is the emitter of the CT-e.
    if (exec("UPDATE KALDO_VEN.PARAMETROS SET SEQUENCIAL_TRANSPORTADORA = 5002, RETIRAR_CABECALHO_CARTA_FRETE = 1") == 0)
        exec("INSERT INTO KALDO_VEN.PARAMETROS (CODIGO_EMPRESA, SEQUENCIAL_TRANSPORTADORA, RETIRAR_CABECALHO_CARTA_FRETE) "
             "VALUES (1, 5002, 1)");
    TF_eDoc& f = console();
    U_KALDO::LimpaClausulaIn(15);
    U_KALDO::InsereClausulaIn(15, Value(1));
    f.tela().TabSheetCTe->setTabVisible(true);
    f.tela().PageControl1->setActivePage(f.tela().TabSheetCTe);
    f.tela().Q_Cte->close();
    f.tela().Q_Cte->open();
    f.marcarCTe(1);
    std::map<std::string, int> itens;
    std::map<std::string, size_t> imagens;   // bytes of each logo printed
    ui.onEveryModal("TF_Preview", [&](ui::Form& w) {
        auto& p = dynamic_cast<TF_Preview&>(w);
        p.ProduzRelatorio();
        // Cleared at each preview, so the counts describe the latest letter only.
        itens.clear();
        imagens.clear();
        for (const auto& pg : p.Documento()->pages)
            for (const auto& e : pg.elements) {
                ++itens[e.item];
                if (e.image) imagens[e.item] = e.image->size();
            }
        p.setModalResult(ui::Result_OK);
    });
    // Each copy has its own name for an item: as designed, then ending in 1 and 2.
    auto vias = [](const std::string& n) { return std::vector<std::string>{n, n + "1", n + "2"}; };
    exec("INSERT INTO KALDO_FIS.PARAMETROS_USUARIO_2VIA (USUARIO) VALUES ('FATURISTA')");
    exec("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); END;");
    exec("UPDATE KALDO_FIS.EMPRESA SET LOGOTIPO = :logo", binds({{"logo", data::Blob{0x89, 'P', 'N', 'G'}}}));
    f.imprimeCartaFrete(false);
    // Reading a name the map lacks adds it with 0, so an item absent from the letter counts as
    // zero.
    for (const char* base : {"ppLogoEmpresa", "ppDBEmitente", "ppDBEmitenteEndereco", "pplblcontrato"})
        for (const std::string& item : vias(base)) EXPECT_EQ(itens[item], 0) << item;
    for (const char* item : {"lblAdiantamento", "lblMotorista", "ppLabel278"}) EXPECT_EQ(itens[item], 0) << item;
    // The letter's number on each copy shows that all three were printed and only the block is
    // gone.
    for (const std::string& item : vias("dbNumeroCarta")) EXPECT_EQ(itens[item], 1) << item;

    exec("UPDATE KALDO_FIS.CTE_VIAGEM_PEDIDO SET REGISTRO_CIOT = '123456789012'");
    ui.checkNextCheckBox(true);
    ui.answerNext("Carta Frete  Nº [155] já impressa.\rDeseja reimprimir?", ui::Result_Yes);
    f.imprimeCartaFrete(false);
    for (const char* base : {"ppLogoEmpresa", "ppDBEmitente", "ppDBEmitenteEndereco"})
        for (const std::string& item : vias(base)) EXPECT_EQ(itens[item], 1) << item;
    for (const std::string& logo : vias("ppLogoEmpresa")) EXPECT_EQ(imagens[logo], 4u) << logo;
    for (const char* item : {"lblAdiantamento", "lblMotorista", "ppLabel278"}) EXPECT_EQ(itens[item], 1) << item;
    // pplblcontrato is missing with a CIOT too, unlike the emitter items above.
    for (const std::string& item : vias("pplblcontrato")) EXPECT_EQ(itens[item], 0) << item;

    // A CIOT of blanks is a CIOT.
    exec("UPDATE KALDO_FIS.CTE_VIAGEM_PEDIDO SET REGISTRO_CIOT = ' '");
    ui.checkNextCheckBox(true);
    ui.answerNext("Carta Frete  Nº [155] já impressa.\rDeseja reimprimir?", ui::Result_Yes);
    f.imprimeCartaFrete(false);
    for (const char* item : {"lblAdiantamento", "lblMotorista", "ppLabel278"}) EXPECT_EQ(itens[item], 1) << item;
}

TEST_F(Formulario, TheNfseEmailIsResentToEachAddressAndAMissingOneIsLogged) {
    net::testing::SmtpStandin smtp;
    manager.smtp("127.0.0.1", smtp.port());
    romaneioFaturado(1, 1);
    manager.documento("NFSE-77", "AUTORIZADA", "77", "1", "9001");
    // Three addresses for 1021 and none for 1022, the recipient of the second note: one note gives
    // three mails, the other a log line.
    exec("INSERT INTO KALDO_VEN.ENTIDADE_EMAIL (ID_ENTIDADE_EMAIL, ID_ENTIDADE, TIPO_MAIL, EMAIL) VALUES "
         "(1, 1021, 'FA', 'a@mercado.com.br'), (2, 1021, 'FA', 'b@mercado.com.br'), (3, 1021, 'FA', 'c@mercado.com.br')");
    std::vector<std::string> linhas;
    abreRomaneio({1}, [&](TF_eDoc& f) {
        data::Query q;
        // The rows are made up in the statement itself, and the first SELECT names the columns for
        // both. NFSE-77 is the document given to the manager above.
        q.sql = {"SELECT 9001 ID_NOTA_FISCAL, '77' NUMERO_DOCUMENTO, 'NFSE-77' CHAVE_ACESSO, 1021 ID_ENTIDADE_DEST,",
                 "       'MERCADO CENTRAL LTDA' NOME_DEST FROM DUAL",
                 "UNION ALL SELECT 9002, '78', 'NFSE-78', 1022, 'CHURRASCARIA GAUCHA ME' FROM DUAL"};
        q.open();
        f.gerenciaEnvioemailsNFSe(q);
        EXPECT_TRUE(q.eof());
        EXPECT_TRUE(f.tela().btnEnvia->enabled());
        // Taken while the window is open and before the refused query below can add lines to the
        // log.
        linhas = log();
        // A query without the access key is refused before its first mail, the buttons enabled.
        data::Query semChave;
        semChave.sql = {"SELECT 9001 ID_NOTA_FISCAL, '77' NUMERO_DOCUMENTO, 1021 ID_ENTIDADE_DEST,",
                        "       'MERCADO CENTRAL LTDA' NOME_DEST FROM DUAL"};
        semChave.open();
        // The missing column has to be noticed before sending starts: the three mails counted
        // after the session all come from the first query.
        EXPECT_THROW(f.gerenciaEnvioemailsNFSe(semChave), rtl::Exception);
        EXPECT_TRUE(f.tela().btnEnvia->enabled());
    });
    auto mails = smtp.mails();
    ASSERT_EQ(mails.size(), 3u);
    EXPECT_EQ(mails[0].header("Subject").empty(), false);
    EXPECT_EQ(mails[2].recipients, std::vector<std::string>{"c@mercado.com.br"});
    int verdes = 0;
    // The comparison adds 0 or 1, so this counts lines; one is expected per address, not per note.
    for (const auto& l : linhas) verdes += l.find("! Nota: 77 ! Destinatário :MERCADO CENTRAL LTDA") != std::string::npos;
    EXPECT_EQ(verdes, 3);
    bool semEmail = false;
    for (const auto& l : linhas)
        semEmail |= l == "Não existe email cadastrado para destinatário: CHURRASCARIA GAUCHA ME, nota :78";
    EXPECT_TRUE(semEmail);
}
