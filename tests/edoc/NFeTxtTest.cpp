// The NF-e TXT layout: the blocks of a billed invoice against a golden file, the numbering
// imposed in homologation, the file and the stored texts, the missing-invoice list, the
// emitter that reads the database, and the records that other kinds decide.
#include <algorithm>
#include <filesystem>

#include "edoc/U_NFe.h"
#include "framework/bases/U_Preview.h"
#include "framework/routines/Chaves.h"
#include "platform/data/Field.h"
#include "platform/files/Settings.h"
#include "platform/files/Shell.h"
#include "platform/rtl/Text.h"
#include "tests/edoc/Fixture.h"

using data::Value;

// Fixture that gives each test a billed load list of invoices 11, 12 and 13, a temporary output
// folder and a recording shell launcher. The tests change rows, queue the answers to the dialogs
// and then call gera, which runs the whole generation. The order matters: the dialogs open inside
// gera, so handlers and answers must be in place before the call.
class NFeTxt : public Edoc {
protected:
    // Base parameters for the tests: environment 2, in which an imposed first number is honoured,
    // and emitter type 2, which writes a file. Tests that need production or the emitter that
    // reads the database update these columns again before they call gera.
    NFeTxt() {
        // The process id keeps test processes running side by side out of each other's folders.
        // Tests in one process reuse the same name, which works because the destructor removes the
        // folder after each test.
        pasta = std::filesystem::temp_directory_path() / ("nfetxt_" + std::to_string(::getpid()));
        std::filesystem::create_directories(pasta);
        // Launches are recorded instead of run, and true tells the caller that the launch worked.
        // The lambda captures this, so the launcher must not outlive the fixture; the destructor
        // clears it.
        files::setShellLauncher([this](const std::vector<std::string>& argv) {
            abertos.push_back(argv);
            return true;
        });
        exec("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); END;");
        // The host is stored with a space on each side on purpose: the test of the database
        // emitter expects a page address without them. The destination folder is the temporary
        // one, so the generated files go away with it.
        exec("UPDATE KALDO_VEN.PARAMETROS SET PASTA_DESTINO_NFE = :p, IDENTIFICACAO_AMBIENTE_NFE = 2, IP_NFE = ' 10.0.0.9 ', "
             "PORTA_NFE = 8080, TIPO_EMISSOR = 2, IMPRIME_DANFE_CONFERENCIA = 0, VERSAO_XML_NFE = '4.00', "
             "VERSAO_PROCESSO_EMISSAO_NFE = 'Brenvo 1.0', EXIBE_VALOR_FRETE_NFE = 1, CASA_DECIMAL_PESO_NFE = 3",
             binds({{"p", Value(pasta.string())}}));
        // The postal codes give the address blocks their municipality code and, where a record has
        // no city of its own, its name. Both map to city 1, which the tests see as 3550308.
        exec("INSERT INTO KALDO_FIN.CEP (CEP, CODIGO_CIDADE) VALUES ('01001-000', 1)");
        exec("INSERT INTO KALDO_FIN.CEP (CEP, CODIGO_CIDADE) VALUES ('01310-100', 1)");
        exec("UPDATE KALDO_FIS.EMPRESA SET NOME_FANTASIA = 'FRIGUM', INSCRICAO_MUNICIPAL = '998877', CNAE = '1011201'");
        // The entity holds the tax number as bare digits and the carrier holds it punctuated; the
        // X04 line is expected with digits only. The registration 'isento' comes out as a blank
        // field in the X03 line of the cattle purchase test.
        exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA, CPF_CNPJ) VALUES (500, 'TRANSPORTES RAPIDOS', 1, "
             "'33444555000181')");
        exec("INSERT INTO KALDO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, CGC, ID_ENTIDADE, ENDERECO, "
             "CIDADE, UF, INSCRICAO_ESTADUAL) VALUES (50, 'TRANSPORTES RAPIDOS LTDA', '33.444.555/0001-81', 500, "
             "'ROD BR 116 KM 10', 'GUARULHOS', 'SP', 'isento')");
        exec("INSERT INTO KALDO_FIN.LOCAL_ENTREGA (ID_LOCAL_ENTREGA, CODIGO_CLIENTE, CGC, ENDERECO, NUMERO, BAIRRO, "
             "CIDADE, UF, CODIGO_MUNICIPIO) VALUES (7, 201, '45997418000234', 'RUA DAS DOCAS', '12', 'PORTO', 'SANTOS', "
             "'SP', '3548500')");
        // Creates load list 1 with three billed invoices. Their sequences are 11 to 13 and their
        // numbers 1011 to 1013, so a sequence and a number can be told apart in the expected text.
        ids = romaneioFaturado(1, 3);
        for (int p : {11, 12, 13}) {
            // The same :p is both the item id and the invoice sequence, so item 12 belongs to
            // invoice 12; the batch test relies on this. The amounts agree with each other: 500 x
            // 24.9 = 12450, 12% ICMS is 1494 and 3% COFINS is 373.5.
            exec("INSERT INTO KALDO_VEN.ITEM_SAIDA_PRODUTO (ID_ITEM_SAIDA_PRODUTO, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PRODUTO, "
                 "QUANTIDADE, VALOR_UNITARIO, PESO, CODIGO_SITUACAO_TRIBUTARIA, CODIGO_NATUREZA_OPERACAO, "
                 "CODIGO_UNIDADE_MEDIDA, MODALIDADE_ICMS, BASE_ICMS, ALIQUOTA_ICMS, VALOR_ICMS, SITUACAO_IPI, "
                 "SITUACAO_PIS, SITUACAO_COFINS, BASE_COFINS, ALIQUOTA_COFINS, VALOR_COFINS) VALUES "
                 "(:p, :p, 301, 500, 24.9, 500, '000', 5101, 'KG', 0, 12450, 12, 1494, '052', '07', '01', 12450, 3, 373.5)",
                 binds({{"p", Value(p)}}));
            if (p != 13)   // the third invoice has no tax rows: the header query leaves it out
                exec("INSERT INTO KALDO_FIS.TRIBUTACAO_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_TIPO_IMPOSTO, "
                     "CODIGO_TIPO_TRIBUTACAO, CODIGO_NATUREZA_OPERACAO, BASE_CALCULO, ALIQUOTA, IMPOSTO_DEBITADO, OBSERVACOES) "
                     "VALUES (:p, 1, 1, 5101, 12450, 12, 1494, 'ICMS proprio')",
                     binds({{"p", Value(p)}}));
        }
        // Invoice 11: delivery place, carrier registered as exempt and two titles.
        exec("UPDATE KALDO_VEN.PEDIDO SET ID_LOCAL_ENTREGA = 7, ORDEM_CARREGAMENTO = 2 WHERE SEQUENCIAL_PEDIDO = 11");
        // Only invoice 11 gets a carrier, freight and a body remark. Invoice 12 stays plain, which
        // is why most tests of a single effect generate 12 alone.
        exec("UPDATE KALDO_MAT.NOTA_SAIDA SET SEQUENCIAL_TRANSPORTADORA = 50, TIPO_FRETE = 'C', FRETE = 1234.5, "
             "OBSERVACOES_CORPO = 'Carne resfriada, manter a 4 graus' WHERE SEQUENCIAL_NOTA_SAIDA = 11");
        exec("INSERT INTO KALDO_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, RAZAO_SOCIAL) VALUES (9, 'VENDEDOR')");
        // Two instalments of 6225 that add up to the invoice's 12450, numbered 1011/1 and 1011/2.
        // The offset 30 * (t - 1) makes the first due on the base date and the second 30 days
        // later.
        for (int t : {1, 2})
            exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, DATA_VENCIMENTO, VALOR, "
                 "CODIGO_REPRESENTANTE, SEQUENCIAL_NOTA_SAIDA, DATA_EMISSAO) VALUES (:t, :n, TO_DATE('12/07/2024', "
                 "'DD/MM/YYYY') + :d, 6225, 9, 11, SYSDATE)",
                 binds({{"t", Value(t)}, {"n", Value("1011/" + std::to_string(t))}, {"d", Value(30 * (t - 1))}}));
    }
    // The launcher is cleared first because its lambda points to this object. The error_code
    // overload of remove_all reports a failure through ec rather than by an exception, which must
    // not leave a destructor.
    ~NFeTxt() override {
        files::setShellLauncher({});
        std::error_code ec;
        std::filesystem::remove_all(pasta, ec);
    }
    // Builds the request array, which counts from 1: {11, 12} puts 11 in slot 1 and 12 in slot 2,
    // and slot 0 keeps its initial value. The number of invoices travels separately, as the second
    // argument of gerarNFe.
    TNronf nronf(std::vector<int> seqs) {
        TNronf n{};
        for (size_t i = 0; i < seqs.size(); ++i) n[i + 1] = seqs[i];
        return n;
    }
    // Runs a generation of the kind and returns the file written (empty when none).
    std::string gera(std::vector<int> seqs, const std::string& tipo, double nfini = -1) {
        // A new form for each run, so no state of the form passes from one generation to the next
        // when a test calls gera twice. What does carry over is the database and the folder.
        TF_NFe w(nullptr);
        // The default nfini of -1 stands for no imposed number. A test that passes 500 gets 500,
        // 501 and so on in homologation, while in production the invoices keep their own numbers.
        w.gerarNFe(nronf(seqs), int(seqs.size()), tipo, nfini, 1);
        // Kept in the fixture as well, because gera returns only the content and the first test
        // also checks the file's name. It is overwritten by each call, with an empty path when no
        // file came out.
        arquivo = w.arquivoGerado;
        return arquivo.empty() ? std::string() : lerArquivo(arquivo);
    }
    // Turns the CR line ends into LF for the golden comparison and for failure messages. The other
    // assertions search the raw text, where a leading \r pins a match to the start of a line.
    static std::string legivel(std::string t) {
        for (char& c : t)
            if (c == '\r') c = '\n';
        return t;
    }

    // A supplier with its entity, for the returns and the cattle purchases.
    void fornecedor() {
        // The tax number has 11 digits, a person's and not a company's, and so comes out in an X05
        // line instead of X04 when the supplier acts as carrier. The postal code is one of the two
        // the constructor registers, so the address finds its municipality.
        exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA, CPF_CNPJ, CEP, ENDERECO, UF) VALUES (600, "
             "'JOAO PECUARISTA', 1, '12345678909', '01310-100', 'RUA DO GADO', 'SP')");
        // Supplier 60 points to entity 600. A test must not call this helper and also insert those
        // keys itself, as the milk test does with its own producer.
        exec("INSERT INTO KALDO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, CGC, ID_ENTIDADE) VALUES (60, "
             "'JOAO PECUARISTA', '12345678909', 600)");
    }

    // Destination folder of the generated files, created in the constructor and deleted with its
    // content in the destructor.
    std::filesystem::path pasta;
    // Ids of the electronic documents of the billed invoices, in invoice order: ids[0] is the
    // document of invoice 11. They are used as ID_NOTA_FISCAL, which is not the invoice's
    // sequence.
    std::vector<std::int64_t> ids;
    // One entry per launch, holding its arguments in order. The page address is the last argument.
    std::vector<std::vector<std::string>> abertos;
    // Path written by the latest gera call, empty when the run produced no file.
    std::string arquivo;
};

TEST_F(NFeTxt, BilledInvoicesWriteTheirBlocksNumberedFromTheImposedNumberAndListTheMissingOne) {
    // Invoice 13 has no tax rows, so it must turn up here and not in the file. The number is
    // padded to nine digits and the series to three: 1013 shows as 000001013 and 1 as 001.
    ui.onModal<TF_NFe_Msg>([](TF_NFe_Msg& m) {
        ASSERT_EQ(m.Linhas.recordCount(), 1);
        EXPECT_EQ(m.Linhas.fieldByName("NOTA").asString(), "Nota: 000001013");
        EXPECT_EQ(m.Linhas.fieldByName("SERIE").asString(), "Série: 001");
        EXPECT_EQ(m.Linhas.fieldByName("DESTINATARIO").asString(), "Destinatário: 201 - MERCADO CENTRAL LTDA");
        m.setModalResult(ui::Result_OK);
    });
    ui.answerNext("gerado com sucesso!", ui::Result_OK);
    std::string t = gera({11, 12, 13}, "F", 500);
    // The name joins the first and last number written, the user, the moment and the load list.
    // Two invoices from 500 give 500-501; the missing third does not extend the range. The match
    // needs the fixture's clock to stand still at the moment spelled in the name.
    EXPECT_EQ(std::filesystem::path(arquivo).filename().string(), "NFe_500-501_FATURISTA_12062024103000(Romaneio_1).txt");
    EXPECT_EQ(t.find('\n'), std::string::npos);   // lines end with CR alone
    confereGolden(legivel(t), "nfe_txt_faturamento.txt");
    // Each invoice keeps its own block.
    std::string guardado = texto("SELECT NFE FROM KALDO_MAT.ARQUIVO_TEXTO_NFE WHERE SEQUENCIAL_NOTA_SAIDA = 12");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The stored block counts 1 invoice in its own heading although the run wrote two, so it can
    // stand as a file by itself.
    EXPECT_EQ(guardado.rfind("NOTA FISCAL|1|\rA|4.00|", 0), 0u);
    // The field after the state code is the invoice's sequence padded to nine digits, 12 here. It
    // is neither its number 1012 nor the imposed 501.
    EXPECT_NE(guardado.find("B|35|000000012|"), std::string::npos);
    EXPECT_EQ(texto("SELECT USUARIO_CRIACAO FROM KALDO_MAT.ARQUIVO_TEXTO_NFE WHERE SEQUENCIAL_NOTA_SAIDA = 11"), "FATURISTA");
    // Key 2 holds the requested invoices while a run lasts, and a run that ends normally empties
    // it. The test of the unwritable folder shows the other outcome.
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO.CLAUSULA_IN WHERE CHAVE = 2"), "0");
}

// The phrase about the producing plant needs two things at once: the company's tax number listed
// in the settings and an inspection number on the company. The cases take each away in turn and
// also try a listed plant with an empty name.
TEST_F(NFeTxt, AListedProducingPlantWithItsInspectionNumberOpensTheComplementaryText) {
    const char* anterior = std::getenv("XDG_CONFIG_HOME");
    // Copied into a string at once, because the pointer from getenv may stop being valid when
    // setenv changes the variable.
    const std::string guardado = anterior ? anterior : "";
    // Sends the settings to the test's own folder, so the run neither reads nor changes the
    // configuration of whoever runs the tests, and the destructor deletes what was written.
    setenv("XDG_CONFIG_HOME", (pasta / "config").c_str(), 1);
    exec("UPDATE KALDO_FIS.EMPRESA SET SIF = '4321'");
    const char* const secao = "Software\\Varquel\\Brenvo\\PlantasProdutoras";
    struct Caso {
        const char* produtor;   // nullptr: the plant is not listed
        const char* sif;
        std::string z;
    };
    // An empty name still counts as listed and falls back to the company's own name; only a
    // missing entry (nullptr) drops the phrase. Without an inspection number the phrase goes too,
    // even for a listed plant, and the text starts directly with the load list.
    const Caso casos[] = {
        {"FRIGORIFICO MODELO S/A", "4321", "\rZ||MERCADORIA PRODUZIDA POR FRIGORIFICO MODELO S/A SIF 4321. Romaneio: 1."},
        {"", "4321", "\rZ||MERCADORIA PRODUZIDA POR FRIGORIFICO UM LTDA SIF 4321. Romaneio: 1."},
        {"FRIGORIFICO MODELO S/A", nullptr, "\rZ||Romaneio: 1."},
        {nullptr, "4321", "\rZ||Romaneio: 1."},
    };
    for (const Caso& c : casos) {
        files::Settings cfg;
        // The key is the company's tax number in digits only. The last case has to delete the
        // entry, since the earlier cases left one under the same key.
        if (c.produtor) cfg.writeString(secao, "11222333000181", c.produtor);
        else cfg.deleteValue(secao, "11222333000181");
        exec("UPDATE KALDO_FIS.EMPRESA SET SIF = :s", binds({{"s", c.sif ? Value(c.sif) : Value()}}));
        ui.answerNext("gerado com sucesso!", ui::Result_OK);
        std::string t = gera({12}, "F");
        // Each expected text starts with the line's own \rZ||, so the match also proves that
        // nothing comes before the phrase in the complementary field.
        EXPECT_NE(t.find(c.z), std::string::npos) << (c.produtor ? c.produtor : "-") << "\n" << legivel(t);
    }
    // Unset and empty are different states for this variable, so one that was absent before the
    // test is removed again and not set to an empty string.
    if (anterior) setenv("XDG_CONFIG_HOME", guardado.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
}

TEST_F(NFeTxt, ABilledInvoiceAddsItsItemsIcmsRuleRemarksAndLeavesTheTaxLinesOutForFreightOrSerosaCategories) {
    // The client's state leads to region 3, and that number is what the DESTINO of an ICMS rule is
    // matched against. Without this row there would be no region to choose the rule by.
    exec("INSERT INTO KALDO_MAT.ESTADO (UF, NOME, CODIGO_REGIAO_UF) VALUES ('SP', 'SAO PAULO', 3)");
    exec("INSERT INTO KALDO_VEN.GRUPO_ICMS (SEQUENCIAL_GRUPO_ICMS, DESCRICAO) VALUES (5, 'CARNES')");
    exec("UPDATE KALDO_VEN.PRODUTO SET SEQUENCIAL_GRUPO_ICMS = 5 WHERE SEQUENCIAL_PRODUTO = 301");
    // Two rules of the same group and category that differ only in region. The first fits the
    // client's region 3, and the second, for region 4, must stay out, which shows that the region
    // really filters.
    for (auto [id, regiao, obs] : {std::tuple{1, 3, "ICMS diferido conforme RICMS"}, {2, 4, "Outra regiao"}})
        exec("INSERT INTO KALDO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, SEQUENCIAL_GRUPO_ICMS, DESTINO, "
             "SEQUENCIAL_CATEGORIA_PEDIDO, OBSERVACAO) VALUES (:i, 5, :r, 1, :o)",
             binds({{"i", Value(id)}, {"r", Value(regiao)}, {"o", Value(obs)}}));
    const std::string impostos = "Nat. Op.: 5101 Base Calc. Prod.: 12.450,00";
    // The first pass leaves the category as it is; the other two switch on one flag each. The
    // rule's remark is expected in all three, the tax line only in the first.
    for (const char* categoria : {"", "CALCULA_ICMS_SOBRE_FRETE", "CATEGORIA_SEROSA"}) {
        if (*categoria)
            exec(std::string("UPDATE KALDO_VEN.CATEGORIA_PEDIDO SET CALCULA_ICMS_SOBRE_FRETE = 0, CATEGORIA_SEROSA = 0, ") +
                 categoria + " = 1 WHERE SEQUENCIAL_CATEGORIA_PEDIDO = 1");
        ui.answerNext("gerado com sucesso!", ui::Result_OK);
        std::string t = gera({12}, "F");
        // Cuts the text at the complementary line so that item lines cannot satisfy the searches.
        // If there were no such line, find would give npos and substr would throw, which also
        // fails the test.
        std::string z = t.substr(t.find("\rZ|"));
        EXPECT_NE(z.find("ICMS diferido conforme RICMS |"), std::string::npos) << categoria << "\n" << z;
        EXPECT_EQ(z.find("Outra regiao"), std::string::npos);
        EXPECT_EQ(z.find(impostos) != std::string::npos, *categoria == 0) << categoria << "\n" << z;
    }
}

TEST_F(NFeTxt, TheBillOfAnInvoiceListsTheTitlesRelatedToItsOrderToo) {
    // Title 3 names no invoice at all. Its only link is the relation row to order 12, so it can
    // reach the bill of invoice 12 only through the order.
    exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, DATA_VENCIMENTO, VALOR, "
         "CODIGO_REPRESENTANTE, DATA_EMISSAO) VALUES (3, '1012/1', TO_DATE('20/07/2024', 'DD/MM/YYYY'), 12450, 9, SYSDATE)");
    exec("INSERT INTO KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_PEDIDO, SEQUENCIAL_TITULO_RECEBER) VALUES (12, 3)");
    ui.answerNext("gerado com sucesso!", ui::Result_OK);
    std::string t = gera({12}, "F");
    EXPECT_NE(t.find("\rY07|1012/1|2024-07-20|12450.00|\r"), std::string::npos) << legivel(t);
    // With no discount on the title the discount field is a single blank rather than 0.00, and the
    // net value equals the original.
    EXPECT_NE(t.find("\rY02|1012|12450.00| |12450.00|\r"), std::string::npos);
}

// The bill's discount is the original value times the titles' discount rates summed.
TEST_F(NFeTxt, TheBillsDiscountIsTheOriginalValueTimesTheTitlesDiscountRates) {
    // Title 1 gets 2 and title 2 gets 3, so the rates sum to 5%: 12450 x 0.05 = 622.50, leaving
    // 11827.50. Applying each rate to its own 6225 would give 311.25, so the figures tell the two
    // rules apart.
    exec("UPDATE KALDO_FIN.TITULO_RECEBER SET DESCONTO = SEQUENCIAL_TITULO_RECEBER + 1");
    ui.answerNext("gerado com sucesso!", ui::Result_OK);
    std::string t = gera({11}, "F");
    EXPECT_NE(t.find("\rY02|1011|12450.00|622.50|11827.50|\r"), std::string::npos) << legivel(t);
}

// COFINS by quantity takes the item's quantity, not the weight its commercial quantity shows.
TEST_F(NFeTxt, CofinsByQuantityTakesTheItemsQuantity) {
    // The item keeps its weight of 500 while its quantity becomes 20, and without a unit the
    // commercial quantity shows the weight. The two numbers must differ, or the S03 line could not
    // show which one it took.
    exec("UPDATE KALDO_VEN.ITEM_SAIDA_PRODUTO SET QUANTIDADE = 20, CODIGO_UNIDADE_MEDIDA = NULL, SITUACAO_COFINS = '03' "
         "WHERE SEQUENCIAL_NOTA_SAIDA = 12");
    ui.answerNext("gerado com sucesso!", ui::Result_OK);
    std::string t = gera({12}, "F");
    EXPECT_NE(t.find("\rS03|03|20.0000|"), std::string::npos) << legivel(t);
}

// The carrier is the invoice's own: one without, on a load list that names one, has none.
TEST_F(NFeTxt, AnInvoiceWithoutItsOwnCarrierHasNoneWhateverItsLoadList) {
    // The load list now names carrier 50, but invoice 12 has none of its own. Invoice 11 would not
    // do here, since the constructor gives it that same carrier.
    exec("UPDATE KALDO_VEN.ROMANEIO SET SEQUENCIAL_TRANSPORTADORA = 50");
    ui.answerNext("gerado com sucesso!", ui::Result_OK);
    std::string t = gera({12}, "F");
    EXPECT_NE(t.find("\rX05||\r"), std::string::npos) << legivel(t);
    EXPECT_EQ(t.find("TRANSPORTES RAPIDOS"), std::string::npos);
}

TEST_F(NFeTxt, InProductionTheInvoicesKeepTheirOwnNumbersAndAnEmptyRequestWritesNothing) {
    exec("UPDATE KALDO_VEN.PARAMETROS SET IDENTIFICACAO_AMBIENTE_NFE = 1");
    ui.answerNext("gerado com sucesso!", ui::Result_OK);
    // The 500 is passed on purpose and must have no effect: environment 1 keeps the invoice's own
    // 1012.
    std::string t = gera({12}, "F", 500);
    EXPECT_NE(t.find("|1012|"), std::string::npos);
    EXPECT_EQ(t.find("|500|"), std::string::npos);
    // The count is taken before the empty request, to prove that it ends without any message, not
    // even the one about success. No answer is queued for it.
    size_t mensagens = ui.messages().size();
    EXPECT_EQ(gera({}, "F"), "");
    EXPECT_EQ(ui.messages().size(), mensagens);
}

TEST_F(NFeTxt, AnEmitterThatReadsTheDatabaseGetsNoFileAndIsOfferedItsPage) {
    // Emitter type 1 takes the invoices from the database, so success means no file and no stored
    // text. The second flag makes the conference report open first, which is why a handler for the
    // preview is needed.
    exec("UPDATE KALDO_VEN.PARAMETROS SET TIPO_EMISSOR = 1, IMPRIME_DANFE_CONFERENCIA = 1");
    ui.onModal("TF_Preview", [](ui::Form& f) { f.setModalResult(ui::Result_OK); });
    // Answering yes is what leads to the launch checked below. The message contains a CR, and the
    // expected text has to carry it too.
    ui.answerNext("NF-e(s) gerada(s) com sucesso!\rDeseja transmití-la(s)?", ui::Result_Yes);
    EXPECT_EQ(gera({11, 12}, "F"), "");
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.ARQUIVO_TEXTO_NFE"), "0");
    // A fatal check, because the next line reads abertos[0] and must not do so on an empty list.
    ASSERT_EQ(abertos.size(), 1u);
    EXPECT_EQ(abertos[0].back(), "http://10.0.0.9:8080/kaldo-nfe/");
}

// Reads the conference report through the preview form. Figures are written only to the document
// of invoice 11, so finding them on the first page, and 1012 on the second, shows that the
// invoices are not mixed.
TEST_F(NFeTxt, TheConferenceReportShowsEachInvoicesTaxTotalsVolumesBillsAndItemTaxes) {
    exec("UPDATE KALDO_VEN.PARAMETROS SET TIPO_EMISSOR = 1, IMPRIME_DANFE_CONFERENCIA = 1");
    exec("UPDATE KALDO_NFE.NOTA_FISCAL SET VALOR_BASE_ICMS = 12450, VALOR_ICMS = 1494, QUANTIDADE_VOLUMES = 20, "
         "ESPECIE_VOLUMES = 'CAIXAS', PESO_LIQUIDO = 500, PESO_BRUTO = 512.5 WHERE ID_NOTA_FISCAL = :id",
         binds({{"id", Value(ids[0])}}));
    exec("INSERT INTO KALDO_NFE.DUPLICATA (ID_DUPLICATA, ID_NOTA_FISCAL, NUMERO, VENCIMENTO, VALOR) VALUES "
         "(1, :id, '1011/1', TO_DATE('12/07/2024', 'DD/MM/YYYY'), 6225)",
         binds({{"id", Value(ids[0])}}));
    // 5% IPI on 12450 is 622.5. The value is unlike any other amount in the test, so finding it on
    // the page can only mean the item's IPI was printed.
    exec("UPDATE KALDO_NFE.ITEM_NOTA SET BASE_ICMS = 12450, ALIQUOTA_ICMS = 12, VALOR_ICMS = 1494, ALIQUOTA_IPI = 5, "
         "VALOR_IPI = 622.5 WHERE ID_NOTA_FISCAL = :id",
         binds({{"id", Value(ids[0])}}));
    std::vector<std::vector<std::string>> paginas;
    // The report has to be produced and its texts copied while the dialog is open, since the form
    // belongs to the run. The cast to a reference throws if another form arrives under this name.
    ui.onModal("TF_Preview", [&](ui::Form& f) {
        auto& p = dynamic_cast<TF_Preview&>(f);
        p.ProduzRelatorio();
        for (const auto& pg : p.Documento()->pages) paginas.push_back(pg.texts());
        p.setModalResult(ui::Result_OK);
    });
    ui.answerNext("Deseja transmití-la(s)?", ui::Result_No);
    gera({11, 12}, "F");
    // Gives the index of the first page that holds exactly this text, or -1 when no page does. A
    // text inside a longer one does not count, so each expected value must match a printed cell in
    // full, separators included.
    auto pagina = [&](const std::string& t) {
        for (size_t i = 0; i < paginas.size(); ++i)
            if (std::find(paginas[i].begin(), paginas[i].end(), t) != paginas[i].end()) return int(i);
        return -1;
    };
    for (const char* t : {"Fatura", "Data Vencimento", "Valor", "1011/1", "12/07/2024", "6.225,00", "12.450,00",
                          "1.494,00", "CAIXAS", "622,50", "12,00", "5,00"})
        EXPECT_EQ(pagina(t), 0) << t;
    // Each invoice on a page of its own.
    EXPECT_EQ(pagina("1011"), 0);
    EXPECT_EQ(pagina("1012"), 1);
}

TEST_F(NFeTxt, AComplementaryLooseInvoiceReferencesTheInvoiceItComplements) {
    // The category's complement flag is what makes the loose invoice a complementary one; the
    // reference column below only says which document it completes.
    exec("INSERT INTO KALDO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, NOTA_COMPLEMENTO) VALUES "
         "(2, 'COMPLEMENTO', 1)");
    exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, CODIGO_EMPRESA, ESPECIE, SERIE, "
         "DATA_SAIDA, DATA_EMISSAO, TOTAL_PRODUTOS, VALOR_TOTAL, CODIGO_CLIENTE, SEQUENCIAL_CATEGORIA_PEDIDO, "
         "ID_NOTA_FISCAL_REFERENCIA, OBSERVACOES_CORPO, OBSERVACOES_ADICIONAIS) VALUES (90, 1090, 1, 'NFE', '1', SYSDATE, "
         "SYSDATE, 150, 150, 201, 2, :ref, 'Complemento de preco', 'Sem outras')",
         binds({{"ref", Value(ids[0])}}));
    exec("INSERT INTO KALDO_MAT.ITEM_NOTA_SERVICO (SEQUENCIAL_ITEM_NOTA_SERVICO, SEQUENCIAL_NOTA_SAIDA, DESCRICAO, "
         "QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL, CODIGO_SITUACAO_TRIBUTARIA, CODIGO_NATUREZA_OPERACAO) VALUES "
         "(1, 90, 'COMPLEMENTO DE PRECO', 1, 150, 150, '090', 5101)");
    ui.answerNext("gerado com sucesso!", ui::Result_OK);
    std::string t = gera({90}, "A");
    // The key is read back from the document instead of being written out here, so the test keeps
    // working if the fixture builds its keys in another way.
    std::string chave = texto("SELECT CHAVE_ACESSO FROM KALDO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :id",
                              binds({{"id", Value(ids[0])}}));
    EXPECT_NE(t.find("|2|2|3|Brenvo 1.0|\r"), std::string::npos);   // tpAmb 2, finNFe 2
    EXPECT_NE(t.find("\rB13|" + chave + "|\r"), std::string::npos);
    EXPECT_NE(t.find("Nota Complementar referente a: Nota fiscal Nro. 1011 emitida em: 12/06/2024|\r"), std::string::npos);
    // The item's situation '090' is split in two fields: its first digit, 0, and the situation
    // proper, 90.
    EXPECT_NE(t.find("\rN10|0|90|3|"), std::string::npos);
}

// The link is indirect: invoice 94 points to document 8002, settlement 7 holds 8002 as 'D' and
// 8001 as 'E', and the referenced invoice is the 'E' one. Its key, number and date are the ones
// expected in the text.
TEST_F(NFeTxt, ALooseInvoiceReturningCattleReferencesTheSettlementsEntryInvoices) {
    const std::string chave = "35240611222333000181550010000020851000020857";
    exec("INSERT INTO KALDO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, SITUACAO, ESPECIE, SERIE, NUMERO_DOCUMENTO, DATA_EMISSAO, "
         "CODIGO_EMPRESA, TIPO_DOCUMENTO, CHAVE_ACESSO) VALUES (8001, 'A', 'NFE', '1', 2085, "
         "TO_DATE('03/06/2024', 'DD/MM/YYYY'), 1, 0, :c)",
         binds({{"c", Value(chave)}}));
    exec("INSERT INTO KALDO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, SITUACAO, ESPECIE, SERIE, NUMERO_DOCUMENTO, DATA_EMISSAO, "
         "CODIGO_EMPRESA, TIPO_DOCUMENTO) VALUES (8002, 'D', 'NFE', '1', 1094, SYSDATE, 1, 1)");
    exec("INSERT INTO KALDO_PEC.ACERTO (ID_ACERTO) VALUES (7)");
    exec("INSERT INTO KALDO_PEC.ACERTO_NOTA_FISCAL (ID_ACERTO, ID_NOTA_FISCAL, TIPO) VALUES (7, 8001, 'E')");
    exec("INSERT INTO KALDO_PEC.ACERTO_NOTA_FISCAL (ID_ACERTO, ID_NOTA_FISCAL, TIPO) VALUES (7, 8002, 'D')");
    exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, CODIGO_EMPRESA, ESPECIE, SERIE, "
         "DATA_SAIDA, DATA_EMISSAO, TOTAL_PRODUTOS, VALOR_TOTAL, CODIGO_CLIENTE, ID_NOTA_FISCAL) VALUES (94, 1094, 1, "
         "'NFE', '1', SYSDATE, SYSDATE, 100, 100, 201, 8002)");
    ui.answerNext("gerado com sucesso!", ui::Result_OK);
    std::string t = gera({94}, "A");
    EXPECT_NE(t.find("\rB13|" + chave + "|\r"), std::string::npos) << legivel(t);
    EXPECT_NE(t.find("Saida devolucao referente a: Nota fiscal Nro. 2085 emitida em: 03/06/2024|\r"), std::string::npos);
}

TEST_F(NFeTxt, CooperatedProducersMilkIsExemptAndAClientReturnWithoutCarrierIsMissing) {
    // The update covers an existing configuration row and the insert below adds one only when the
    // table is empty. Either way the flag is set and there is no second row.
    exec("UPDATE KALDO.CONFIG_KALDO SET RECUPERA_IPI = 1");
    exec("INSERT INTO KALDO.CONFIG_KALDO (RECUPERA_IPI) SELECT 1 FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM KALDO.CONFIG_KALDO)");
    exec("INSERT INTO KALDO_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, DESCRICAO) VALUES (1, 'LEITE')");
    exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA, CPF_CNPJ, CEP, ENDERECO, UF) VALUES (600, "
         "'JOAO LEITEIRO', 1, '12345678909', '01310-100', 'SITIO BOA VISTA', 'SP')");
    exec("INSERT INTO KALDO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, CGC, ID_ENTIDADE) VALUES (60, 'JOAO LEITEIRO', "
         "'12345678909', 600)");
    exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, SERIE, DATA_EMISSAO, DATA_ENTRADA, "
         "CODIGO_FORNECEDOR, CODIGO_EMPRESA, TOTAL_PRODUTOS, VALOR_TOTAL, SEQUENCIAL_CATEGORIA_ENTRADA) VALUES "
         "(80, 2080, '1', SYSDATE, SYSDATE, 60, 1, 1000, 1000, 1)");
    exec("INSERT INTO KALDO_COOP.TIPO_LEITE (ID_TIPO_LEITE, DESCRICAO, IMPRIME_NOTA) VALUES (1, 'LEITE CRU REFRIGERADO', 1)");
    // 400 litres at 2.5 make 1000, the same total as the entry invoice. The items of this kind
    // come from the milk reception, as the invoice has no item rows of its own.
    exec("INSERT INTO KALDO_COOP.RECEPCAO_LEITE (ID_RECEPCAO_LEITE, SEQUENCIAL_NOTA_ENTRADA, ID_TIPO_LEITE, QUANTIDADE, "
         "PRECO) VALUES (1, 80, 1, 400, 2.5)");
    ui.answerNext("gerado com sucesso!", ui::Result_OK);
    std::string t = gera({80}, "EC");
    // The exemption shows as ICMS situation 40, IPI 52 and PIS 07, and no R line may appear.
    EXPECT_NE(t.find("\rN06|0|40|\r"), std::string::npos);
    EXPECT_NE(t.find("\rO08|52|\r"), std::string::npos);
    EXPECT_NE(t.find("\rQ04|07|\r"), std::string::npos);
    EXPECT_EQ(t.find("\rR|"), std::string::npos);

    // A client return needs its carrier.
    exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, SERIE, DATA_EMISSAO, CODIGO_EMPRESA, "
         "CODIGO_CLIENTE) VALUES (81, 2081, '1', SYSDATE, 1, 201)");
    exec("INSERT INTO KALDO_VEN.DEVOLUCAO_CLIENTE (ID_DEVOLUCAO_CLIENTE, SEQUENCIAL_NOTA_ENTRADA, CODIGO_CLIENTE) VALUES "
         "(1, 81, 201)");
    // The tax row is there so that missing taxes, the reason invoice 13 is left out, cannot be the
    // cause here. The absent carrier is what remains.
    exec("INSERT INTO KALDO_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_TIPO_IMPOSTO, CODIGO_NATUREZA_OPERACAO) "
         "VALUES (81, 1, 1202)");
    // The flag is checked after the run because a handler that was never called would otherwise
    // pass unnoticed.
    bool listada = false;
    ui.onModal<TF_NFe_Msg>([&](TF_NFe_Msg& m) {
        listada = m.Linhas.fieldByName("NOTA").asString() == "Nota: 000002081";
        m.setModalResult(ui::Result_OK);
    });
    // The only invoice requested is missing, so the run ends with an empty path and no success
    // message has to be answered.
    EXPECT_EQ(gera({81}, "DS"), "");
    EXPECT_TRUE(listada);
}

TEST_F(NFeTxt, AFolderThatCannotBeWrittenEndsTheRunWithTheFilesMessageAndKeepsTheStoredBlocks) {
    // The subfolder is never created, so opening the file fails after the invoice's block has been
    // built.
    exec("UPDATE KALDO_VEN.PARAMETROS SET PASTA_DESTINO_NFE = :p", binds({{"p", Value((pasta / "nao_existe").string())}}));
    // The form is used directly and not through gera, because its arquivoGerado must still be
    // readable after the exception.
    TF_NFe w(nullptr);
    EXPECT_THROW(w.gerarNFe(nronf({12}), 1, "F", -1, 1), rtl::Exception);
    EXPECT_TRUE(w.arquivoGerado.empty());
    // The block is stored before the file is written, and the failure does not undo it. Changing
    // that order would lose the text that this test expects to find.
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.ARQUIVO_TEXTO_NFE"), "1");
    // Key 2 stays filled until the next run clears it.
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO.CLAUSULA_IN WHERE CHAVE = 2"), "1");
}

TEST_F(NFeTxt, ABilledItemWithBatchesWritesOneItemPerBatchWithTheGuidelinePriceAndTheExportDescription) {
    exec("INSERT INTO KALDO.CONFIG_KALDO (TABELA_PAUTA) SELECT 3 FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM KALDO.CONFIG_KALDO)");
    exec("UPDATE KALDO.CONFIG_KALDO SET TABELA_PAUTA = 3");
    // Table 3 is the configured one, so the 99 of table 4 is ignored. Within table 3 the highest
    // price wins, 27 over 26.5; the -30 would win only if signs were dropped.
    for (auto [tabela, preco] : {std::pair{3, 26.5}, {3, 27.0}, {3, -30.0}, {4, 99.0}})
        exec("INSERT INTO KALDO_VEN.ITEM_PRECO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, PRECO) VALUES (:t, 301, :p)",
             binds({{"t", Value(tabela)}, {"p", Value(preco)}}));
    exec("UPDATE KALDO_VEN.PRODUTO SET DESCRICAO_EXPORTACAO = 'BONE-IN HINDQUARTER' WHERE SEQUENCIAL_PRODUTO = 301");
    // The state 'EX' marks the client as foreign, and this is what replaces the product's
    // description by its export one in the item line.
    exec("UPDATE KALDO_FIN.CLIENTE SET UF = 'EX' WHERE CODIGO_CLIENTE = 201");
    // The batches weigh 240.5 and 259.5, together the item's 500. They hang on item 12, which is
    // the item of invoice 12 because the constructor uses one number for both.
    for (auto [lote, peso] : {std::pair{1, 240.5}, {2, 259.5}})
        exec("INSERT INTO KALDO_VEN.ITEM_SAIDA_PRODUTO_LOTE (ID_ITEM_SAIDA_PRODUTO_LOTE, ID_ITEM_SAIDA_PRODUTO, PESO) VALUES "
             "(:l, 12, :p)",
             binds({{"l", Value(lote)}, {"p", Value(peso)}}));
    ui.answerNext("gerado com sucesso!", ui::Result_OK);
    std::string t = gera({12}, "F");
    // Each batch becomes an item with its own running number and its own weight as commercial
    // quantity, while the taxable quantity stays at the item's 500. The guideline price is
    // repeated in each H line.
    for (const char* linha :
         {"\rH|1|Pauta Fiscal: Prod.: 3001 Valor Pauta: 27.00.|\rI|3001| |BONE-IN HINDQUARTER (500)|02012010| | |5101|KG|"
          "240.5000|24.9000|12450.00| |KG|500.0000|24.9000| | | |\r",
          "\rH|2|Pauta Fiscal: Prod.: 3001 Valor Pauta: 27.00.|\rI|3001| |BONE-IN HINDQUARTER (500)|02012010| | |5101|KG|"
          "259.5000|24.9000|12450.00| |KG|500.0000|24.9000| | | |\r"})
        EXPECT_NE(t.find(linha), std::string::npos) << linha << "\n" << legivel(t);
    // The batches replace the original item; it must not be written a third time with its full
    // weight.
    EXPECT_EQ(t.find("\rH|3|"), std::string::npos);
}

TEST_F(NFeTxt, AnAgriculturalCompanyAddressesAnInvoiceToItsRuralPropertyAndOthersToTheClient) {
    exec("INSERT INTO KALDO_AGR.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, NOME, ENDERECO, CEP, CIDADE, UF, "
         "INSCRICAO_ESTADUAL, FONE) VALUES (40, 'SITIO ALEGRE', 'ESTRADA DO CAMPO KM 5', '01310-100', 'CAMPINAS', 'SP', "
         "'222333444555', '(19) 3333-4444')");
    // The property is set on the invoice before both runs, so the company's line of business is
    // the only thing that changes between them.
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET ID_PROPRIEDADE_RURAL = 40 WHERE SEQUENCIAL_NOTA_SAIDA = 12");
    const std::string cliente = "\rE05|AV PAULISTA|900| |BELA VISTA|3550308|Sao Paulo|SP|01310100|1058|BRASIL| |\r";
    ui.answerNext("gerado com sucesso!", ui::Result_OK);
    EXPECT_NE(gera({12}, "F").find(cliente), std::string::npos);   // not an agricultural company

    exec("UPDATE KALDO_FIS.EMPRESA SET RAMO_ATIVIDADE = 'AGRI'");
    ui.answerNext("gerado com sucesso!", ui::Result_OK);
    std::string t = gera({12}, "F");
    EXPECT_NE(t.find("\rE|MERCADO CENTRAL LTDA|"), std::string::npos);
    EXPECT_EQ(t.find("|111222333444|"), std::string::npos);   // the property's registration, not the client's
    // Name and tax number stay the client's, while address and registration come from the
    // property. Gaps are filled: no house number gives SN, no district gives Sem bairro. The phone
    // keeps its digits only, and the municipality code follows the postal code, not the city name.
    EXPECT_NE(t.find("\rE02|45997418000153|\r"
                     "E05|ESTRADA DO CAMPO KM 5|SN| |Sem bairro|3550308|Campinas|SP|01310100|1058|BRASIL|1933334444|\r"),
              std::string::npos)
        << legivel(t);
}

TEST_F(NFeTxt, ALooseItemTakesItsProductsWeightUnitAndItsReductionAndTheTextLosesItsTabs) {
    // The item is sold by the box, 10 boxes weighing 250.5. Once the product has a weight unit,
    // the line switches to KG with the weight as quantity: 250.5 x 10.00 = 2505.00. The boxes
    // survive only as the (10) after the description.
    exec("UPDATE KALDO_VEN.PRODUTO SET CODIGO_UNIDADE_PESO = 'KG' WHERE SEQUENCIAL_PRODUTO = 301");
    exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, CODIGO_EMPRESA, ESPECIE, SERIE, "
         "DATA_SAIDA, DATA_EMISSAO, TOTAL_PRODUTOS, VALOR_TOTAL, CODIGO_CLIENTE, OBSERVACOES_CORPO) VALUES (91, 1091, 1, "
         "'NFE', '1', SYSDATE, SYSDATE, 2505, 2505, 201, 'Carga' || CHR(9) || 'seca')");
    exec("INSERT INTO KALDO_MAT.ITEM_NOTA_SERVICO (SEQUENCIAL_ITEM_NOTA_SERVICO, SEQUENCIAL_NOTA_SAIDA, CODIGO_PRODUTO, "
         "DESCRICAO, CODIGO_UNIDADE_MEDIDA, QUANTIDADE, PESO, VALOR_UNITARIO, VALOR_TOTAL, ICMS, "
         "CODIGO_SITUACAO_TRIBUTARIA, CODIGO_NATUREZA_OPERACAO, REDUCAO_BASE_ICMS) VALUES "
         "(1, 91, '3001', 'TRASEIRO', 'CX', 10, 250.5, 10, 2505, 12, '020', 5101, 33.33)");
    ui.answerNext("gerado com sucesso!", ui::Result_OK);
    std::string t = gera({91}, "A");
    EXPECT_NE(t.find("\rI|3001| |TRASEIRO (10)| | | |5101|KG|250.5000|10.0000|2505.00| |KG|250.5000|"), std::string::npos)
        << legivel(t);
    EXPECT_NE(t.find("\rN04|0|20|3|33.33|"), std::string::npos);
    // The tab is removed and not replaced by a space, which is why the two words run together.
    EXPECT_NE(t.find("|Cargaseca. "), std::string::npos);
}

TEST_F(NFeTxt, AClientReturnTakesTheFreightOfTheReturnAndACarrierWithoutTaxNumberGivesTheCompany) {
    // Neither the entity nor the carrier has a tax number. That is the condition under which the
    // company takes the carrier's place when the freight is of type 'C'.
    exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (501, 'FROTA PROPRIA', 1)");
    exec("INSERT INTO KALDO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, ID_ENTIDADE) VALUES (51, "
         "'FROTA PROPRIA', 501)");
    // NVL keeps an entity the client already has and supplies 500 only when there is none.
    exec("UPDATE KALDO_FIN.CLIENTE SET ID_ENTIDADE = NVL(ID_ENTIDADE, 500) WHERE CODIGO_CLIENTE = 201");
    exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, SERIE, DATA_EMISSAO, CODIGO_EMPRESA, "
         "CODIGO_CLIENTE, TIPO_FRETE) VALUES (82, 2082, '1', SYSDATE, 1, 201, 'F')");
    // The entry invoice says 'F' and the return says 'C'. The expected X|0 belongs to 'C', since
    // 'F' gives X|1 in the supplier carrier test, so the return's own type must win.
    exec("INSERT INTO KALDO_VEN.DEVOLUCAO_CLIENTE (ID_DEVOLUCAO_CLIENTE, SEQUENCIAL_NOTA_ENTRADA, CODIGO_CLIENTE, "
         "SEQUENCIAL_TRANSPORTADORA, TIPO_FRETE) VALUES (2, 82, 201, 51, 'C')");
    exec("INSERT INTO KALDO_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_TIPO_IMPOSTO, CODIGO_NATUREZA_OPERACAO) "
         "VALUES (82, 1, 1202)");
    ui.answerNext("gerado com sucesso!", ui::Result_OK);
    std::string t = gera({82}, "DS");
    EXPECT_NE(t.find("\rX|0|\rX03|FRIGORIFICO UM LTDA|"), std::string::npos) << legivel(t);
    EXPECT_NE(t.find("\rX04|11222333000181|\r"), std::string::npos);
    // A client return is labelled as such even when it names no returned invoice.
    EXPECT_NE(t.find("Entrada devolucao referente a:|\r"), std::string::npos);
}

TEST_F(NFeTxt, APurchaseReturnGoesToTheAgriculturalPropertyAndKeepsAZeroReductionOutsideSituation90) {
    fornecedor();
    // The property has a complement but neither district nor city. The address line then shows
    // LOTE 7 where the district goes, and takes the city from the postal code.
    exec("INSERT INTO KALDO_AGR.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, NOME, ENDERECO, COMPLEMENTO, CEP, UF, "
         "INSCRICAO_ESTADUAL) VALUES (41, 'FAZENDA NOVA', 'ESTRADA VELHA', 'LOTE 7', '01310-100', 'SP', '555666777888')");
    // The invoice names no client, only the property. Unlike the billed invoice, a purchase return
    // uses the property without the company being marked as agricultural.
    exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, CODIGO_EMPRESA, ESPECIE, SERIE, "
         "DATA_SAIDA, DATA_EMISSAO, TOTAL_PRODUTOS, VALOR_TOTAL, ID_PROPRIEDADE_RURAL) VALUES (92, 1092, 1, 'NFE', '1', "
         "SYSDATE, SYSDATE, 100, 100, 41)");
    exec("INSERT INTO KALDO_MAT.NOTA_DEVOLUCAO (SEQUENCIAL_NOTA_DEVOLUCAO, SEQUENCIAL_NOTA_SAIDA, CODIGO_FORNECEDOR, "
         "CODIGO_NATUREZA_OPERACAO) VALUES (5, 92, 60, 5202)");
    // A reduction of 0 together with situation 20 must be written as 0.00 and not left blank, so
    // zero and absent are not treated alike here.
    exec("INSERT INTO KALDO_MAT.ITEM_NOTA_DEVOLUCAO (ID_ITEM_NOTA_DEVOLUCAO, SEQUENCIAL_NOTA_DEVOLUCAO, DESCRICAO, "
         "QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL, SITUACAO_ICMS, ALIQUOTA_REDUCAO) VALUES (1, 5, 'SAL MINERAL', 1, 100, "
         "100, '020', 0)");
    exec("INSERT INTO KALDO_FIS.TRIBUTACAO_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, "
         "CODIGO_NATUREZA_OPERACAO) VALUES (92, 1, 1, 5202)");
    ui.answerNext("gerado com sucesso!", ui::Result_OK);
    std::string t = gera({92}, "DE");
    EXPECT_NE(t.find("\rE|JOAO PECUARISTA|555666777888|"), std::string::npos) << legivel(t);
    EXPECT_NE(t.find("\rE05|ESTRADA VELHA|SN| |LOTE 7|3550308|Sao Paulo|SP|01310100|1058|BRASIL|"), std::string::npos);
    EXPECT_NE(t.find("\rN04|0|20|3|0.00|"), std::string::npos);
}

TEST_F(NFeTxt, ACattlePurchaseWritesTheCarrierAllItsReceiptsAgreeOnAndTheAdvance) {
    fornecedor();
    exec("INSERT INTO KALDO_PEC.ACERTO (ID_ACERTO, VALOR_ADIANTAMENTO) VALUES (3, 1500)");
    // Both receipts name carrier 50, and the entry invoice itself names none. The carrier in the
    // text can therefore come only from the receipts, which have to agree on it.
    for (int r : {1, 2})
        exec("INSERT INTO KALDO_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ACERTO, SEQUENCIAL_TRANSPORTADORA) VALUES "
             "(:r, 3, 50)",
             binds({{"r", Value(r)}}));
    exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, SERIE, DATA_EMISSAO, DATA_ENTRADA, "
         "CODIGO_FORNECEDOR, CODIGO_EMPRESA, TOTAL_PRODUTOS, VALOR_TOTAL, ID_ACERTO) VALUES (83, 2083, '1', SYSDATE, "
         "SYSDATE, 60, 1, 5000, 5000, 3)");
    ui.answerNext("gerado com sucesso!", ui::Result_OK);
    std::string t = gera({83}, "FE");
    EXPECT_NE(t.find("\rX03|TRANSPORTES RAPIDOS LTDA| |ROD BR 116 KM 10|SP|GUARULHOS|\rX04|33444555000181|\r"),
              std::string::npos)
        << legivel(t);
    EXPECT_NE(t.find("Adiantamento: 1.500,00. "), std::string::npos);
}

// A cattle purchase: the highest nature with its own name, the plate of the first weighing
// with one, the described items' quantity as volumes, and without a settlement the payment
// form by its payment condition's instalment days.
TEST_F(NFeTxt, ACattlePurchaseTakesItsNatureFirstPlateVolumesAndPaymentForm) {
    fornecedor();
    // The higher code has the name that sorts first. Taking the highest code and the highest name
    // separately would pair 1102 with ZEBU COMPRA, so the expected text proves that the name
    // belongs to the code.
    exec("INSERT INTO KALDO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, DESCRICAO) VALUES (1101, 'ZEBU COMPRA'), "
         "(1102, 'ABATE COMPRA')");
    exec("INSERT INTO KALDO_PEC.ACERTO (ID_ACERTO) VALUES (3)");
    exec("INSERT INTO KALDO_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ACERTO) VALUES (1, 3)");
    // The first weighing has no plate and the third has one that sorts lower. Only the rule of the
    // first weighing that has a plate gives ZZZ9Z99.
    exec("INSERT INTO KALDO_PEC.PESAGEM_GADO (ID_PESAGEM_GADO, ID_RECEBIMENTO_GADO, PLACA_CAMINHAO) VALUES "
         "(1, 1, NULL), (2, 1, 'ZZZ9Z99'), (3, 1, 'AAA1A11')");
    exec("INSERT INTO KALDO_VEN.CONDICAO_PAGAMENTO (SEQUENCIAL_CONDICAO_PAGAMENTO, DESCRICAO) VALUES (7, 'A VISTA')");
    exec("INSERT INTO KALDO_VEN.PARCELA_CONDICAO (SEQUENCIAL_PARCELA_CONDICAO, SEQUENCIAL_CONDICAO_PAGAMENTO, "
         "QUANTIDADE_DIAS) VALUES (1, 7, 0)");
    // Two invoices with the same payment condition of 0 days: 87 has a settlement and 88 has none.
    // 87 is written with payment form 2, because its settlement holds no payment forms, and 88
    // with 0, taken from the condition.
    for (int n : {87, 88}) {
        exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, SERIE, DATA_EMISSAO, DATA_ENTRADA, "
             "CODIGO_FORNECEDOR, CODIGO_EMPRESA, TOTAL_PRODUTOS, VALOR_TOTAL, ID_ACERTO, SEQUENCIAL_CONDICAO_PAGAMENTO) "
             "VALUES (:n, :n + 2000, '1', SYSDATE, SYSDATE, 60, 1, 5000, 5000, :a, 7)",
             binds({{"n", Value(n)}, {"a", n == 87 ? Value(3) : Value()}}));
        for (int natureza : {1101, 1102})
            exec("INSERT INTO KALDO_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_TIPO_IMPOSTO, "
                 "CODIGO_NATUREZA_OPERACAO) VALUES (:n, 1, :c)",
                 binds({{"n", Value(n)}, {"c", Value(natureza)}}));
    }
    // The 3 animals described here are the expected volume count of invoice 88. Only that invoice
    // has a described item.
    exec("INSERT INTO KALDO_PEC.ITEM_DESCRICAO_NOTA (ID_ITEM_DESCRICAO_NOTA, SEQUENCIAL_NOTA_ENTRADA, DESCRICAO, "
         "QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL) VALUES (1, 88, 'BEZERROS', 3, 100, 300)");
    ui.answerNext("gerado com sucesso!", ui::Result_OK);
    std::string t = gera({87}, "FE");
    EXPECT_NE(t.find("|1102 ABATE COMPRA|2|"), std::string::npos) << legivel(t);   // a settlement without payment forms
    EXPECT_NE(t.find("\rX18|ZZZ9Z99|"), std::string::npos) << legivel(t);
    ui.answerNext("gerado com sucesso!", ui::Result_OK);
    t = gera({88}, "FE");
    EXPECT_NE(t.find("|1102 ABATE COMPRA|0|"), std::string::npos) << legivel(t);
    EXPECT_NE(t.find("\rX26|3|"), std::string::npos) << legivel(t);
}

TEST_F(NFeTxt, ACattlePurchaseNamesTheProducerInvoicesOfItsOrderAndProperty) {
    fornecedor();
    exec("INSERT INTO KALDO_PEC.ACERTO (ID_ACERTO, ID_ORDEM_COMPRA_GADO) VALUES (4, 30)");
    exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, SERIE, DATA_EMISSAO, DATA_ENTRADA, "
         "CODIGO_FORNECEDOR, CODIGO_EMPRESA, TOTAL_PRODUTOS, VALOR_TOTAL, ID_ACERTO, ID_PROPRIEDADE_RURAL) VALUES "
         "(85, 2085, '1', SYSDATE, SYSDATE, 60, 1, 5000, 5000, 4, 42)");
    struct Caso {
        std::vector<std::pair<int, const char*>> notas;   // number, issue date
        std::string texto;
    };
    // One number stands alone, two are joined by "e", three become a range from the lowest to the
    // highest. The date is the latest of all: in the third case it comes from 102, although the
    // range ends at 103 and the rows are not in date order.
    const Caso casos[] = {
        {{{101, "03/06/2024"}}, "NFP n. 101 de 03/06/2024. "},
        {{{101, "03/06/2024"}, {102, "05/06/2024"}}, "NFP n. 101 e 102 de 05/06/2024. "},
        {{{101, "03/06/2024"}, {103, "04/06/2024"}, {102, "05/06/2024"}}, "NFP n. 101 a 103 de 05/06/2024. "},
    };
    // The counter runs on through all cases and is raised before each use, so every row inserted
    // gets a new id.
    int id = 0;
    for (const Caso& c : casos) {
        // Each case starts from an empty table; otherwise the numbers of the previous case would
        // join the range.
        exec("DELETE FROM KALDO_PEC.NOTA_FISCAL_PRODUTOR");
        for (auto [numero, data] : c.notas)
            exec("INSERT INTO KALDO_PEC.NOTA_FISCAL_PRODUTOR (ID_NOTA_FISCAL_PRODUTOR, ID_ORDEM_COMPRA_GADO, NUMERO, "
                 "DATA_EMISSAO, VALOR_TOTAL, ID_PROPRIEDADE_RURAL) VALUES (:id, 30, :n, TO_DATE(:d, 'DD/MM/YYYY'), 100, 42)",
                 binds({{"id", Value(++id)}, {"n", Value(numero)}, {"d", Value(data)}}));
        // another property's invoice of the order is not this invoice's
        exec("INSERT INTO KALDO_PEC.NOTA_FISCAL_PRODUTOR (ID_NOTA_FISCAL_PRODUTOR, ID_ORDEM_COMPRA_GADO, NUMERO, "
             "DATA_EMISSAO, VALOR_TOTAL, ID_PROPRIEDADE_RURAL) VALUES (:id, 30, 999, SYSDATE, 100, 43)",
             binds({{"id", Value(++id)}}));
        ui.answerNext("gerado com sucesso!", ui::Result_OK);
        std::string t = gera({85}, "FE");
        EXPECT_NE(t.find(c.texto), std::string::npos) << c.texto << "\n" << legivel(t);
    }
}

TEST_F(NFeTxt, AForeignProducersCattlePurchaseIsAddressedAbroadInItsEntitysCountry) {
    fornecedor();
    // The country code loses its leading zero, 0230 to 230, and the name is written in capitals.
    // The state 'EX' brings the fixed municipality 9999999 and the city EXTERIOR, while the postal
    // code is still the entity's.
    exec("UPDATE KALDO_VEN.ENTIDADE SET CODIGO_PAIS = '0230', NOME_PAIS = 'Alemanha', BAIRRO = 'MITTE', UF = 'EX' "
         "WHERE ID_ENTIDADE = 600");
    exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, SERIE, DATA_EMISSAO, DATA_ENTRADA, "
         "CODIGO_FORNECEDOR, CODIGO_EMPRESA, TOTAL_PRODUTOS, VALOR_TOTAL, UF) VALUES (86, 2086, '1', SYSDATE, SYSDATE, 60, "
         "1, 5000, 5000, 'EX')");
    ui.answerNext("gerado com sucesso!", ui::Result_OK);
    std::string t = gera({86}, "FE");
    EXPECT_NE(t.find("\rE05|RUA DO GADO|SN| |MITTE|9999999|EXTERIOR|EX|01310100|230|ALEMANHA|"), std::string::npos)
        << legivel(t);
}

TEST_F(NFeTxt, ASupplyPurchaseItemTakesItsEntryUnitAndTheNcmOfItsMaterialAndTheCarriersPlateComesFirst) {
    fornecedor();
    // Carrier and invoice have different plates, so the X18 line shows which comes first. The
    // invoice's AAA1111 must not appear there.
    exec("UPDATE KALDO_VEN.TRANSPORTADORA SET PLACA_VEICULO = 'BBB2222' WHERE SEQUENCIAL_TRANSPORTADORA = 50");
    exec("INSERT INTO KALDO_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, DESCRICAO) VALUES (1, 'COMPRAS')");
    exec("INSERT INTO KALDO_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, CODIGO_NCM) VALUES (8, '3824.99.89')");
    exec("INSERT INTO KALDO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, ID_CLASSIFICACAO_FISCAL) VALUES (700, "
         "'DETERGENTE ALCALINO', 8)");
    exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, SERIE, DATA_EMISSAO, DATA_ENTRADA, "
         "CODIGO_FORNECEDOR, CODIGO_EMPRESA, TOTAL_PRODUTOS, VALOR_TOTAL, SEQUENCIAL_CATEGORIA_ENTRADA, "
         "SEQUENCIAL_TRANSPORTADORA, PLACA_VEICULO) VALUES (84, 2084, '1', SYSDATE, SYSDATE, 60, 1, 300, 300, 1, 50, "
         "'AAA1111')");
    // The quantity is 6 boxes at 50, making 300, and the unit count is 24. The item line takes the
    // 6 and the volumes line the 24, so the two columns cannot be swapped unnoticed.
    exec("INSERT INTO KALDO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, "
         "QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL, UNIDADE_ENTRADA, QUANTIDADE_UND) VALUES (1, 84, 700, 6, 50, 300, 'CX', 24)");
    ui.answerNext("gerado com sucesso!", ui::Result_OK);
    std::string t = gera({84}, "ES");
    EXPECT_NE(t.find("\rI|700| |DETERGENTE ALCALINO|38249989| | |"), std::string::npos) << legivel(t);
    EXPECT_NE(t.find("|CX|6.0000|50.0000|300.00| |CX|"), std::string::npos);
    EXPECT_NE(t.find("\rX18|BBB2222|"), std::string::npos);
    EXPECT_NE(t.find("\rX26|24|"), std::string::npos);   // the items' unit counts

    // The item's details and its own taxes.
    exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET DETALHES = 'DETERGENTE ALCALINO 5L', CODIGO_SITUACAO_TRIBUTARIA = '000', "
         "BASE_CALCULO_ICMS = 300, ALIQUOTA_ICMS_NFE = 12, VALOR_ICMS_NFE = 36, SITUACAO_TRIBUTARIA_IPI = '050', "
         "VALOR_IPI_NFE = 15, BASE_CALCULO_IPI = 300, ALIQUOTA_IPI_NFE = 5, SITUACAO_TRIBUTARIA_PIS = '01', "
         "BASE_CALCULO_PIS = 300, ALIQUOTA_PERCENTUAL_PIS = 1.65, VALOR_PIS_NFE = 4.95, SITUACAO_TRIBUTARIA_COFINS = '01', "
         "BASE_CALCULO_COFINS = 300, ALIQUOTA_PERCENTUAL_COFINS = 7.6, VALOR_COFINS_NFE = 22.8");
    ui.answerNext("gerado com sucesso!", ui::Result_OK);
    // The same invoice again, now with details, which replace the material's description. Each tax
    // is computed on 300: 12% is 36.00, 1.65% is 4.95 and 7.6% is 22.80. Situation '000' is split
    // into 0 and 00.
    t = gera({84}, "ES");
    EXPECT_NE(t.find("\rI|700| |DETERGENTE ALCALINO 5L|"), std::string::npos) << legivel(t);
    EXPECT_NE(t.find("\rN02|0|00|3|300.00|12.00|36.00|\r"), std::string::npos) << legivel(t);
    EXPECT_NE(t.find("\rQ02|01|300.00|1.65|4.95|\r"), std::string::npos);
    EXPECT_NE(t.find("\rS02|01|300.00|7.60|22.80|\r"), std::string::npos);
}

TEST_F(NFeTxt, APurchaseReturnPaidByTheSupplierWithACarrierWithoutTaxNumberNamesTheSupplierAsCarrier) {
    fornecedor();
    // The supplier's own address is filled in because the carrier lines are expected to show it,
    // with street and number joined in one field.
    exec("UPDATE KALDO_MAT.FORNECEDOR SET ENDERECO = 'RUA DO GADO', NUMERO = '77', CIDADE = 'BARRETOS', UF = 'SP'");
    exec("INSERT INTO KALDO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL) VALUES (52, 'CAMINHAO DO FORNECEDOR')");
    exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, CODIGO_EMPRESA, ESPECIE, SERIE, "
         "DATA_SAIDA, DATA_EMISSAO, TOTAL_PRODUTOS, VALOR_TOTAL) VALUES (93, 1093, 1, 'NFE', '1', SYSDATE, SYSDATE, 100, 100)");
    // Freight type 'F' gives X|1 and puts the supplier in the carrier's place when the carrier has
    // no tax number. With type 'C' it is the company that steps in, as the client return test
    // shows.
    exec("INSERT INTO KALDO_MAT.NOTA_DEVOLUCAO (SEQUENCIAL_NOTA_DEVOLUCAO, SEQUENCIAL_NOTA_SAIDA, CODIGO_FORNECEDOR, "
         "SEQUENCIAL_TRANSPORTADORA, TIPO_FRETE, CODIGO_NATUREZA_OPERACAO) VALUES (6, 93, 60, 52, 'F', 5202)");
    exec("INSERT INTO KALDO_FIS.TRIBUTACAO_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, "
         "CODIGO_NATUREZA_OPERACAO) VALUES (93, 1, 1, 5202)");
    ui.answerNext("gerado com sucesso!", ui::Result_OK);
    std::string t = gera({93}, "DE");
    EXPECT_NE(t.find("\rX|1|\rX03|JOAO PECUARISTA| |RUA DO GADO 77|SP|BARRETOS|\rX05|12345678909|\r"), std::string::npos)
        << legivel(t);
}

// The ICMS rules of a purchase return's materials for its client's region, and the rule of the
// cattle parameters' group for a cattle purchase's return nature.
TEST_F(NFeTxt, APurchaseReturnAndACattlePurchaseAddTheirIcmsGroupsRemarks) {
    fornecedor();
    exec("INSERT INTO KALDO_MAT.ESTADO (UF, NOME, CODIGO_REGIAO_UF) VALUES ('SP', 'SAO PAULO', 3)");
    exec("INSERT INTO KALDO_VEN.GRUPO_ICMS (SEQUENCIAL_GRUPO_ICMS, DESCRICAO) VALUES (6, 'INSUMOS'), (8, 'GADO')");
    exec("INSERT INTO KALDO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, SEQUENCIAL_GRUPO_ICMS) VALUES (70, 'SAL', 6)");
    // Rules 1 and 2 share a group and differ in region; rules 3 and 4 share another group and
    // differ in nature. Each pair has one rule that fits and one that must stay out, so both
    // filters are tested.
    for (auto [id, grupo, regiao, natureza, obs] :
         {std::tuple{1, 6, 3, 0, "Devolucao com ICMS destacado"}, {2, 6, 4, 0, "Outra regiao"},
          {3, 8, 0, 1202, "ICMS diferido do gado"}, {4, 8, 0, 1101, "Outra natureza"}})
        exec("INSERT INTO KALDO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, SEQUENCIAL_GRUPO_ICMS, DESTINO, "
             "SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_NATUREZA_OPERACAO, OBSERVACAO) VALUES (:i, :g, :r, 1, :n, :o)",
             binds({{"i", Value(id)}, {"g", Value(grupo)}, {"r", Value(regiao)}, {"n", Value(natureza)}, {"o", Value(obs)}}));
    // This return also names client 201 and category 1. The client's state gives the region and
    // the category must match the rule's, so leaving out either would leave the remark without a
    // rule.
    exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, CODIGO_EMPRESA, ESPECIE, SERIE, "
         "DATA_SAIDA, DATA_EMISSAO, TOTAL_PRODUTOS, VALOR_TOTAL, CODIGO_CLIENTE, SEQUENCIAL_CATEGORIA_PEDIDO) VALUES "
         "(93, 1093, 1, 'NFE', '1', SYSDATE, SYSDATE, 100, 100, 201, 1)");
    exec("INSERT INTO KALDO_MAT.NOTA_DEVOLUCAO (SEQUENCIAL_NOTA_DEVOLUCAO, SEQUENCIAL_NOTA_SAIDA, CODIGO_FORNECEDOR, "
         "CODIGO_NATUREZA_OPERACAO) VALUES (6, 93, 60, 5202)");
    exec("INSERT INTO KALDO_MAT.ITEM_NOTA_DEVOLUCAO (ID_ITEM_NOTA_DEVOLUCAO, SEQUENCIAL_NOTA_DEVOLUCAO, CODIGO_MATERIAL, "
         "DESCRICAO, QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL, SITUACAO_ICMS) VALUES (2, 6, 70, 'SAL MINERAL', 1, 100, 100, '000')");
    exec("INSERT INTO KALDO_FIS.TRIBUTACAO_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, "
         "CODIGO_NATUREZA_OPERACAO) VALUES (93, 1, 1, 5202)");
    ui.answerNext("gerado com sucesso!", ui::Result_OK);
    std::string t = gera({93}, "DE");
    std::string z = t.substr(t.find("\rZ|"));
    EXPECT_NE(z.find("Devolucao com ICMS destacado|"), std::string::npos) << legivel(z);
    EXPECT_EQ(z.find("Outra regiao"), std::string::npos);

    // The group for cattle comes from the company's parameters and not from a material. The
    // invoice below then picks the rule by its own nature, 1202.
    exec("INSERT INTO KALDO_PEC.PARAMETRO_ORDEM_COMPRA_GADO (CODIGO_EMPRESA, SEQUENCIAL_GRUPO_ICMS) VALUES (1, 8)");
    exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, SERIE, DATA_EMISSAO, DATA_ENTRADA, "
         "CODIGO_FORNECEDOR, CODIGO_EMPRESA, TOTAL_PRODUTOS, VALOR_TOTAL, CODIGO_NATUREZA_OPERACAO) VALUES "
         "(89, 2089, '1', SYSDATE, SYSDATE, 60, 1, 5000, 5000, 1202)");
    ui.answerNext("gerado com sucesso!", ui::Result_OK);
    t = gera({89}, "FE");
    z = t.substr(t.find("\rZ|"));
    EXPECT_NE(z.find("ICMS diferido do gado;  |"), std::string::npos) << legivel(z);
    EXPECT_EQ(z.find("Outra natureza"), std::string::npos);
}

// A cattle purchase's texts: the Funrural of a marked producer, the ICMS from origin and a
// partial batch in its own text, and the producer invoices' total only of those that carry a
// species of the invoice.
TEST_F(NFeTxt, ACattlePurchaseWritesTheFunruralTheIcmsFromOriginAndTheTotalOfItsSpeciesProducerInvoices) {
    fornecedor();
    // The text and the rate are joined in the remark: 1.5% of the invoice's 5000 is 75,00, written
    // after the configured words.
    exec("INSERT INTO KALDO_PEC.PARAMETRO_ORDEM_COMPRA_GADO (CODIGO_EMPRESA, TEXTO_FUNRURAL, PERCENTUAL_FUNRURAL) "
         "VALUES (1, 'Funrural retido', 1.5)");
    exec("INSERT INTO KALDO_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, DESCRICAO, CEP) VALUES (42, 'FAZENDA BOA', "
         "'01310-100')");
    exec("INSERT INTO KALDO_PEC.ACERTO (ID_ACERTO, ID_ORDEM_COMPRA_GADO, VALOR_ICMS_ORIGEM, ENTRADA_PARCIAL) VALUES "
         "(4, 30, 120, 1)");
    exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, SERIE, DATA_EMISSAO, DATA_ENTRADA, "
         "CODIGO_FORNECEDOR, CODIGO_EMPRESA, TOTAL_PRODUTOS, VALOR_TOTAL, ID_ACERTO, ID_PROPRIEDADE_RURAL) VALUES "
         "(86, 2086, '1', SYSDATE, SYSDATE, 60, 1, 5000, 5000, 4, 42)");
    exec("INSERT INTO KALDO_PEC.ITEM_ESPECIE_NOTA (ID_ITEM_ESPECIE_NOTA, SEQUENCIAL_NOTA_ENTRADA, ID_ESPECIE, DESCRICAO, "
         "QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL) VALUES (1, 86, 7, 'BOI', 10, 500, 5000)");
    // Both producer invoices belong to the same order and property, but only 101 has an item of
    // species 7, the one on the purchase invoice. The text therefore names 101 and 102 while the
    // total counts only 1.234,50.
    for (auto [id, numero, total, especie] : {std::tuple{1, 101, 1234.5, 7}, {2, 102, 100.0, 8}}) {
        exec("INSERT INTO KALDO_PEC.NOTA_FISCAL_PRODUTOR (ID_NOTA_FISCAL_PRODUTOR, ID_ORDEM_COMPRA_GADO, NUMERO, "
             "DATA_EMISSAO, VALOR_TOTAL, ID_PROPRIEDADE_RURAL) VALUES (:id, 30, :n, TO_DATE('03/06/2024', 'DD/MM/YYYY'), "
             ":v, 42)",
             binds({{"id", Value(id)}, {"n", Value(numero)}, {"v", Value(total)}}));
        exec("INSERT INTO KALDO_PEC.ITEM_NOTA_FISCAL_PRODUTOR (ID_ITEM_NOTA_FISCAL_PRODUTOR, ID_NOTA_FISCAL_PRODUTOR, "
             "ID_ESPECIE, QUANTIDADE) VALUES (:id, :id, :e, 10)",
             binds({{"id", Value(id)}, {"e", Value(especie)}}));
    }
    // A case is a statement run before the generation, with the pieces of text that must and must
    // not appear in the complementary line.
    struct Caso {
        const char* nome;
        const char* preparo;
        std::vector<std::string> presentes, ausentes;
    };
    // The cases build on each other and must keep this order: the mark set in the second still
    // holds in the third. The opening bar of an expected text shows that it starts its field, so
    // in the first case no Funrural comes before the ICMS.
    const Caso casos[] = {
        {"producer not marked", "UPDATE KALDO_PEC.PROPRIEDADE_RURAL SET DESCONTA_FUNRURAL = NULL",
         {"|ICMS rec. na origem: 120,00. NFP n. 101 e 102 de 03/06/2024 ENTRADA PARCIAL. Total NFP.: 1.234,50;|"},
         {"Funrural"}},
        {"producer marked", "UPDATE KALDO_PEC.PROPRIEDADE_RURAL SET DESCONTA_FUNRURAL = 1",
         {"|Funrural retido 1,50%: 75,00. ICMS rec. na origem: 120,00. NFP n. 101"}, {}},
        {"no producer invoice of the species", "DELETE FROM KALDO_PEC.ITEM_NOTA_FISCAL_PRODUTOR WHERE ID_ESPECIE = 7",
         {"ENTRADA PARCIAL. |"}, {"Total NFP"}},
    };
    for (const Caso& c : casos) {
        exec(c.preparo);
        ui.answerNext("gerado com sucesso!", ui::Result_OK);
        std::string t = gera({86}, "FE");
        std::string z = t.substr(t.find("\rZ|"));
        for (const std::string& p : c.presentes) EXPECT_NE(z.find(p), std::string::npos) << c.nome << "\n" << legivel(z);
        for (const std::string& a : c.ausentes) EXPECT_EQ(z.find(a), std::string::npos) << c.nome << "\n" << legivel(z);
    }
}
