// The client's expedition file: the formatting routines of the database, the writers of
// each layout format against golden files, and the console's step after a send.
#include <algorithm>
#include <filesystem>

#include "edoc/ArquivoExpedicao.h"
#include "platform/data/Field.h"
#include "platform/data/MemTable.h"
#include "tests/edoc/Fixture.h"

using data::Value;

// Checks what a client's layout makes of the dispatch readings of one billed note, from single
// masks up to the queued e-mail. The constructor bills the note and stores two box readings for
// it. layout() then puts a layout both in the tables and in campos_, and escreve() builds the
// query from campos_, runs it and returns the bytes of the written file. layout() has to come
// before escreve() or a console call, because campos_ is null until then. The later tests go
// through the console instead and look at its log, the notification tables and the temporary
// directory.
class Expedicao : public Edoc {
protected:
    Expedicao() {
        // Load 1 with one note gives order and outgoing note 11 (1 * 10 + 1) and note number 1011,
        // which is why the readings below refer to 11 and the console tests to "1011".
        ids = romaneioFaturado(1, 1);
        // The box number holds a comma here and a semicolon in the second reading, so the golden
        // files show how each format treats separator characters inside a value.
        exec("INSERT INTO KALDO_VEN.LEITURA_EXPEDICAO (ID_LEITURA_EXPEDICAO, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PRODUTO, "
             "CODIGO_BARRAS, NUMERO_CAIXA, QUANTIDADE, PESO_LIQUIDO, PESO_BRUTO, DATA_PRODUCAO, DATA_VALIDADE, "
             "DATA_LEITURA) VALUES (1, 11, 301, '7891234560012', 'CX,01', 1, 25.5, 26, "
             "TO_DATE('16/12/2026', 'DD/MM/YYYY'), TO_DATE('16/03/2027', 'DD/MM/YYYY'), "
             "TO_DATE('12/06/2024 08:05:09', 'DD/MM/YYYY HH24:MI:SS'))");
        // The net weight and the expiry date are null in this reading; the edge case tests rely on
        // that null weight.
        exec("INSERT INTO KALDO_VEN.LEITURA_EXPEDICAO (ID_LEITURA_EXPEDICAO, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PRODUTO, "
             "CODIGO_BARRAS, NUMERO_CAIXA, QUANTIDADE, PESO_LIQUIDO, PESO_BRUTO, DATA_PRODUCAO, DATA_VALIDADE, "
             "DATA_LEITURA) VALUES (2, 11, 301, '7891234560029', 'CX;02', 1, NULL, 31.25, "
             "TO_DATE('17/12/2026', 'DD/MM/YYYY'), NULL, TO_DATE('12/06/2024 08:06:00', 'DD/MM/YYYY HH24:MI:SS'))");
        // Already catalogued, so layout() leaves this description alone: the catalogue says
        // "Código Barras" while the tests' own field list says "Codigo".
        exec("INSERT INTO KALDO_VEN.EXP_EXPEDICAO_CAMPOS_DISP (CAMPO, DESCRICAO) VALUES ('CODIGO_BARRAS', 'Código Barras')");
    }

    // Only pointers are kept, so the texts must outlive the struct; the tests pass string
    // literals.
    struct Campo {
        const char* campo;
        const char* descricao;
        const char* formato;
    };
    // A layout with these fields, in order, of the format letter.
    void layout(const std::string& letra, std::vector<Campo> campos) {
        // The previous layout goes first, because a test may call this several times and the
        // layout number is always 5. The field catalogue is not emptied, so its entries pile up
        // over the calls.
        exec("DELETE FROM KALDO_VEN.LAYOUT_ARQUIVO_EXP_REC");
        exec("DELETE FROM KALDO_VEN.LAYOUT_EXP_REC_CAMPOS");
        exec("INSERT INTO KALDO_VEN.LAYOUT_ARQUIVO_EXP_REC (ID_LAYOUT_ARQUIVO_EXP_REC, DESCRICAO, FORMATO, ATIVO, "
             "EXPEDICAO) VALUES (5, 'LAYOUT CLIENTE', :f, 1, 1)",
             binds({{"f", Value(letra)}}));
        // A new table replaces the one of the previous call, and any reference into the old one
        // ends here.
        campos_ = std::make_unique<data::MemTable>();
        campos_->addField("CAMPO", data::FieldType::String);
        campos_->addField("DESCRICAO", data::FieldType::String);
        campos_->addField("FORMATO", data::FieldType::String);
        campos_->open();
        int ordem = 0;
        for (const Campo& c : campos) {
            // The order goes up in tens: three fields get 10, 20 and 30. Names and formats are
            // bound, so even a field name that is not a valid column can be stored.
            exec("INSERT INTO KALDO_VEN.LAYOUT_EXP_REC_CAMPOS (ID_LAYOUT_ARQUIVO_EXP_REC, CAMPO, FORMATO, ORDEM) "
                 "VALUES (5, :c, :f, :o)",
                 binds({{"c", Value(c.campo)}, {"f", Value(c.formato)}, {"o", Value(++ordem * 10)}}));
            // Inserts only a field that the catalogue lacks, so repeated calls with the same
            // fields add no duplicates.
            exec("INSERT INTO KALDO_VEN.EXP_EXPEDICAO_CAMPOS_DISP (CAMPO, DESCRICAO) SELECT :c, :d FROM DUAL "
                 "WHERE NOT EXISTS (SELECT 1 FROM KALDO_VEN.EXP_EXPEDICAO_CAMPOS_DISP WHERE CAMPO = :c)",
                 binds({{"c", Value(c.campo)}, {"d", Value(c.descricao)}}));
            campos_->append();
            campos_->fieldByName("CAMPO").setString(c.campo);
            campos_->fieldByName("DESCRICAO").setString(c.descricao);
            campos_->fieldByName("FORMATO").setString(c.formato);
            campos_->post();
        }
    }
    // The file the layout writes for the note.
    std::string escreve(const std::string& letra) {
        data::Query dados;
        edoc::montarConsultaExpedicao(dados, *campos_, double(ids[0]));
        dados.open();
        // The process number keeps test processes that run side by side from writing to the same
        // file.
        std::string arquivo = (std::filesystem::temp_directory_path() /
                               ("expedicao_" + std::to_string(::getpid()) + edoc::extensaoArquivoExpedicao(letra)))
                                  .string();
        edoc::gravarArquivoExpedicao(dados, letra, 5, arquivo);
        // lerArquivo() gives an empty text for a file that does not exist, and remove() accepts a
        // missing file, so a letter that writes nothing comes back as "" and not as an error.
        std::string t = lerArquivo(arquivo);
        std::filesystem::remove(arquivo);
        return t;
    }
    // One field for each kind of mask: text, a decimal comma, a decimal point, a date, a time, a
    // fixed text and zeros. The fixed text itself contains ";" and "|", again to show what happens
    // to separators.
    std::vector<Campo> completo() {
        return {{"CODIGO_BARRAS", "Codigo", "XXXXXXXXXXXXXXX"},
                {"NUMERO_CAIXA", "Caixa", "XXXXXXXX"},
                {"PESO_LIQUIDO", "Peso Liquido", "99990,000"},
                {"PESO_BRUTO", "Peso Bruto", "00000.00"},
                {"DATA_PRODUCAO", "Data Producao", "yyyymmdd"},
                {"HORA_LEITURA", "Hora Leitura", "HH24MI"},
                {"TEXTO_FIXO", "Texto Fixo 1", "FRIG;UM|SA"},
                {"ZEROS", "Zeros Reserva", "0000"}};
    }

    // Fiscal note numbers as romaneioFaturado() returns them, not the outgoing note number 11 that
    // the readings carry.
    std::vector<std::int64_t> ids;
    std::unique_ptr<data::MemTable> campos_;
};

TEST_F(Expedicao, TheDatabaseFormatsNumbersDatesAndWidthsByTheLayoutsMasks) {
    // A 9 drops leading zeros and a 0 keeps them: 25.5 under "99990,000" is "25,500", while 42
    // under "000000" is "000042". The decimal mark follows the mask.
    EXPECT_EQ(edoc::formatarNumero("99990,000", Value(25.5)), "25,500");
    EXPECT_EQ(edoc::formatarNumero("99990.00", Value(1234.5)), "1234.50");
    EXPECT_EQ(edoc::formatarNumero("000000", Value(42.0)), "000042");
    EXPECT_EQ(edoc::formatarData("12/06/2024 08:05:09", "HH24:MI"), "08:05");
    // Commas in a date mask come out as points.
    EXPECT_EQ(edoc::formatarData("12/06/2024 08:05:09", "DD,MM,YYYY"), "12.06.2024");
    // Text is cut to the width of the mask, and a null is filled with blanks to that same width,
    // which keeps fixed columns aligned.
    EXPECT_EQ(edoc::formatarTextoLayout("XXXX", Value("ABCDEF")), "ABCD");
    EXPECT_EQ(edoc::formatarTextoLayout("XXXX", Value()), "    ");
    EXPECT_EQ(edoc::modeloDocumentoNota(double(ids[0])), "55");
    EXPECT_EQ(edoc::tipoDocumentoNota(double(ids[0])), 1);
}

TEST_F(Expedicao, EachFormatWritesItsGoldenFile) {
    for (const char* letra : {"F", "P", "I", "T", "E", "J"}) {
        layout(letra, completo());
        // The extension belongs to the golden file's name, so a changed extension for a letter
        // also needs a renamed golden file.
        confereGolden(escreve(letra), std::string("expedicao_") + letra + edoc::extensaoArquivoExpedicao(letra));
    }
}

TEST_F(Expedicao, AFieldMissingFromTheCatalogueShiftsNoLaterFormat) {
    layout("P", {{"CODIGO_BARRAS", "Codigo", "XXXXXXXXXXXXXXX"},
                 {"NUMERO_CAIXA", "Caixa", "XXXXXXXX"},
                 {"PESO_BRUTO", "Peso Bruto", "00000.00"}});
    // Leaves three fields in the layout but two in the catalogue. The gross weight must still get
    // "00000.00" and not the "XXXXXXXX" of the field that dropped out.
    exec("DELETE FROM KALDO_VEN.EXP_EXPEDICAO_CAMPOS_DISP WHERE CAMPO = 'NUMERO_CAIXA'");
    // the columns as the console lists them: the catalogued fields only
    data::Query& campos = *console().tela().Q_LayoutArquivoCampos;
    campos.close();
    campos.paramByName("id_layout").setFloat(5);
    campos.open();
    data::Query dados;
    edoc::montarConsultaExpedicao(dados, campos, double(ids[0]));
    dados.open();
    const std::string arquivo =
        (std::filesystem::temp_directory_path() / ("expedicao_" + std::to_string(::getpid()) + ".txt")).string();
    // The writer receives the layout number and not the field list, so the two sides have to agree
    // on which format belongs to which column.
    edoc::gravarArquivoExpedicao(dados, "P", 5, arquivo);
    // Each line has two columns: 26 becomes 00026.00 and 31.25 becomes 00031.25, with nothing left
    // in place of the missing box number.
    EXPECT_EQ(lerArquivo(arquivo), "7891234560012;00026.00\r\n7891234560029;00031.25\r\n");
    std::filesystem::remove(arquivo);
}

TEST_F(Expedicao, EdgeCasesOfTheCsvAndJsonFiles) {
    // One field: no separator on any line.
    layout("E", {{"CODIGO_BARRAS", "Codigo", "XXXXXXXXXXXXXXX"}});
    EXPECT_EQ(escreve("E"), "Codigo\r\n7891234560012\r\n7891234560029\r\n");
    // A null float with a format beginning with "9": a blank in the CSV, 0 in the JSON.
    layout("E", {{"PESO_LIQUIDO", "Peso", "999"}});
    // The mask "999" has no decimals, so 25.5 is rounded to 26.
    EXPECT_EQ(escreve("E"), "Peso\r\n26\r\n \r\n");
    layout("J", {{"PESO_LIQUIDO", "Peso", "999"}, {"TEXTO_FIXO", "Texto Fixo A", "CONSTANTE"}});
    // JSON keeps the number unmasked, 25.5 and not 26, and takes its keys from the descriptions.
    // For the fixed text field, the format is the value itself.
    EXPECT_EQ(escreve("J"), R"([{"Peso":25.5,"Texto Fixo A":"CONSTANTE"},{"Peso":0.0,"Texto Fixo A":"CONSTANTE"}])");
    // Another letter writes nothing.
    layout("X", completo());
    EXPECT_EQ(escreve("X"), "");
}

TEST_F(Expedicao, ALayoutFieldThatIsNotAPlainColumnNeverReachesTheStatement) {
    layout("E", {{"CODIGO_BARRAS", "Codigo", "X"}, {"1 FROM DUAL --", "Injetado", "X"}});
    data::Query dados;
    EXPECT_THROW(edoc::montarConsultaExpedicao(dados, *campos_, double(ids[0])), rtl::Exception);
    // The position counts from 1 and is followed by the rejected field name, not by its
    // description "Injetado".
    EXPECT_EQ(edoc::campoAtualExpedicao(), "2 - 1 FROM DUAL --");
    // The description is checked as well: a double quote in it is refused even though the column
    // name is valid.
    layout("E", {{"CODIGO_BARRAS", "Co\"digo", "X"}});
    EXPECT_THROW(edoc::montarConsultaExpedicao(dados, *campos_, double(ids[0])), rtl::Exception);
}

TEST_F(Expedicao, TheConsoleStepBuildsTheFileAndReportsAClientWithoutAddresses) {
    layout("E", completo());
    console().enviarArquivoExpedicao(*campos_, "1011", 1, "MERCADO CENTRAL LTDA", 5, double(ids[0]), 1021);
    EXPECT_TRUE(logContem("Este cliente não possui email parametrizado no cadastro de entidade, para o recebimento do "
                          "documento 1011!"));
    // The client has no address at this point, and the file must not stay behind in the temporary
    // directory.
    EXPECT_FALSE(std::filesystem::exists(console().GetNomeDiretorioTemp() + "EXPEDICAO_NF1011.csv"));

    // Without expedition readings: the red line and no file.
    exec("DELETE FROM KALDO_VEN.LEITURA_EXPEDICAO");
    console().enviarArquivoExpedicao(*campos_, "1011", 1, "MERCADO CENTRAL LTDA", 5, double(ids[0]), 1021);
    EXPECT_TRUE(logContem("Arquivo Layout Da Expedição não foi gerado, pois não existe dados de Expedição por Leitora"));
    // A company that dispatches by hand gets the same red line.
    exec("UPDATE KALDO_VEN.PARAMETROS SET EXPEDICAO_MANUAL_SIMPLIFICADA = 1 WHERE CODIGO_EMPRESA = 1");
    // Counts the lines instead of only looking for one, because the previous step already logged
    // the same text and a plain search would pass without a new line.
    auto semDados = [&] {
        const auto l = log();
        return std::count_if(l.begin(), l.end(), [](const std::string& x) {
            return x.find("Arquivo Layout Da Expedição não foi gerado, pois não existe dados de Expedição por Leitora "
                          "para envio do Arquivo por E-mail!") != std::string::npos;
        });
    };
    const auto antes = semDados();
    console().enviarArquivoExpedicao(*campos_, "1012", 1, "MERCADO CENTRAL LTDA", 5, double(ids[0]), 1021);
    EXPECT_EQ(semDados(), antes + 1);
    EXPECT_FALSE(logContem("expedida sem leitora"));
}

TEST_F(Expedicao, TheFileIsQueuedWithTheCompanysTextToEachAddressAndThenDeleted) {
    // Four rows lead to two e-mails: type CO is left out and the repeated address counts once.
    exec("INSERT INTO KALDO_VEN.ENTIDADE_EMAIL (ID_ENTIDADE_EMAIL, ID_ENTIDADE, TIPO_MAIL, EMAIL) VALUES "
         "(1, 1021, 'FA', 'compras@mercado.com.br'), (2, 1021, 'FA', 'edi@mercado.com.br'), (3, 1021, 'CO', 'x@y.com'), "
         "(4, 1021, 'FA', 'edi@mercado.com.br')");   // an address registered twice gets one e-mail
    exec("INSERT INTO KALDO.PROCESSO_NOTIFICACAO (ID_PROCESSO_NOTIFICACAO, REMETENTE_DEFAULT) VALUES (7, 'exp@frig.com.br')");
    exec("INSERT INTO KALDO.AUTO_TEXTO (ID_AUTO_TEXTO, ASSUNTO, MENSAGEM) VALUES (2, 'Expedição', 'Segue o arquivo.')");
    // No WHERE is needed, since the fixture seeds a single company.
    exec("UPDATE KALDO_VEN.PARAMETROS SET ID_AUTO_TEXTO_EXPED_FAT_EMAIL = 2");
    layout("E", {{"CODIGO_BARRAS", "Codigo", "XXXXXXXXXXXXX"}});
    console().enviarArquivoExpedicao(*campos_, "1011", 1, "MERCADO CENTRAL LTDA", 5, double(ids[0]), 1021);
    auto r = query("SELECT N.DESTINATARIO, N.TABELA, N.CHAVE, A.NOME_ARQUIVO, A.ANEXO FROM KALDO.NOTIFICACAO N "
                   "JOIN KALDO.NOTIFICACAO_ANEXO A ON A.ID_NOTIFICACAO = N.ID_NOTIFICACAO ORDER BY N.ID_NOTIFICACAO");
    // Stops the test here if the count differs, before the rows are indexed below.
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(data::valueAsString(r.rows[0][0]), "compras@mercado.com.br");
    EXPECT_EQ(data::valueAsString(r.rows[1][0]), "edi@mercado.com.br");
    EXPECT_EQ(data::valueAsString(r.rows[0][1]), "KALDO_NFE.NOTA_FISCAL");
    // The notification points at the fiscal note's number, matching the table name checked above.
    EXPECT_EQ(data::valueAsString(r.rows[0][2]), std::to_string(ids[0]));
    EXPECT_EQ(data::valueAsString(r.rows[0][3]), "EXPEDICAO_NF1011.csv");
    EXPECT_EQ(data::valueAsString(r.rows[0][4]), "Codigo\r\n7891234560012\r\n7891234560029\r\n");
    // The flag is 1 once the file has been queued; the format error test expects 0.
    EXPECT_EQ(console().tela().FcontrolaExibicaoMSGExpedicao, 1);
    EXPECT_FALSE(std::filesystem::exists(console().GetNomeDiretorioTemp() + "EXPEDICAO_NF1011.csv"));
}

TEST_F(Expedicao, AFormatTheDatabaseCannotApplyIsReportedWithTheFieldAndTheSendGoesOn) {
    // With an address on file, a failed send can only be put down to the format and not to a
    // missing recipient.
    exec("INSERT INTO KALDO_VEN.ENTIDADE_EMAIL (ID_ENTIDADE_EMAIL, ID_ENTIDADE, TIPO_MAIL, EMAIL) VALUES (1, 1021, 'FA', "
         "'compras@mercado.com.br')");
    // "QQ99" is no time mask. The error appears when the database applies it, so it has to be
    // caught inside the console step, and the log names field 2 by its description.
    layout("E", {{"CODIGO_BARRAS", "Codigo", "X"}, {"HORA_LEITURA", "Hora Leitura", "QQ99"}});
    EXPECT_NO_THROW(console().enviarArquivoExpedicao(*campos_, "1011", 1, "MERCADO CENTRAL LTDA", 5, double(ids[0]), 1021));
    EXPECT_TRUE(logContem("possui o campo 2 - Hora Leitura com problema de formato."));
    EXPECT_EQ(console().tela().FcontrolaExibicaoMSGExpedicao, 0);
}
