// E-mails queued for the notification sender (the carrier's e-mail of a load list, the
// client's expedition file) and the Supplier Pay follow-ups of a send.
#include <filesystem>
#include <unistd.h>

#include "framework/routines/Chaves.h"
#include "platform/data/Field.h"
#include "platform/files/FileIO.h"
#include "tests/edoc/Fixture.h"

using data::Value;

// Queues carrier and expedition mails and runs Supplier Pay steps through the load-list console,
// then checks the rows left in the database and the progress log. A test first bills a load list,
// then adds the carrier data or credit settings it needs, and only then opens the console, since
// the helpers update rows that must already exist. The console's work runs inside a callback,
// which copies the log out for the checks that follow.
class Notificacao : public Edoc {
protected:
    // The carrier of load list `romaneio` wants the e-mail, with two addresses and a template.
    void transportadora(int romaneio) {
        exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (4001, 'RAPIDO SUL LTDA', 1)");
        exec("INSERT INTO KALDO_VEN.ENTIDADE_EMAIL (ID_ENTIDADE_EMAIL, ID_ENTIDADE, TIPO_MAIL, EMAIL) VALUES "
             "(10, 4001, 'FA', 'trafego@rapidosul.com.br'), (11, 4001, 'CO', 'gerente@rapidosul.com.br')");
        // The tags are written in upper, mixed and lower case, and the tests expect them replaced
        // whatever the case. CHR(13) and CHR(10) are joined in SQL, so the stored text holds a
        // real line break. Process number 3 must reappear in the queued row.
        exec("INSERT INTO KALDO.AUTO_TEXTO (ID_AUTO_TEXTO, ASSUNTO, MENSAGEM, ID_PROCESSO_NOTIFICACAO) VALUES (1, "
             "'Carga <SEQUENCIAL_ROMANEIO> placa <Placa_Veiculo>', "
             "'Prezada <razao_social_transportadora>, seguem as notas de <RAZAO_SOCIAL_EMPRESA>:' || CHR(13) || CHR(10) || "
             "'<lista_dados_notas>', 3)");
        // This row ties the pieces together: entity 4001 supplies the addresses, template 1 the
        // text, and the flag 1 asks for the e-mail.
        exec("INSERT INTO KALDO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, ID_ENTIDADE, "
             "ENVIAR_EMAIL_TRANSPORTADORA, ID_AUTO_TEXTO) VALUES (8, 'RAPIDO SUL LTDA', 4001, 1, 1)");
        exec("UPDATE KALDO_FIS.EMPRESA SET MAIL_FATURAMENTO_SAIDA = 'faturamento@frigorificoum.com.br'");
        // An update, not an insert: the load list must have been billed before this helper runs,
        // or no row changes and the list stays without carrier 8.
        exec("UPDATE KALDO_VEN.ROMANEIO SET SEQUENCIAL_TRANSPORTADORA = 8 WHERE SEQUENCIAL_ROMANEIO = :r",
             binds({{"r", romaneio}}));
    }
    // Calls the mail step directly instead of clicking the send button, so the notes keep whatever
    // state the test gave them.
    std::vector<std::string> envia(int romaneio) {
        std::vector<std::string> linhas;
        abreRomaneio({romaneio}, [&](TF_eDoc& f) {
            f.marcarRomaneio(1);
            f.EnviarEmailTransportadora(*f.selecionarNFe());
            linhas = log();
        });
        return linhas;
    }
    static bool contem(const std::vector<std::string>& linhas, const std::string& parte) {
        for (const auto& l : linhas)
            if (l.find(parte) != std::string::npos) return true;
        return false;
    }
};

TEST_F(Notificacao, ALoadListOfTwentyThreeInvoicesQueuesThreeMailsPerAddress) {
    auto ids = romaneioFaturado(1, 23);
    transportadora(1);
    autoriza(ids[0]);   // one authorised invoice lists the whole load list
    auto linhas = envia(1);
    auto r = query("SELECT ASSUNTO, MENSAGEM, DESTINATARIO, REMETENTE, TIPO, ENVIADO, TABELA, ID_PROCESSO_NOTIFICACAO "
                   "FROM KALDO.NOTIFICACAO ORDER BY ID_NOTIFICACAO");
    // Fatal on mismatch, because the checks below index the rows. Ordered by id, rows 0 and 1 are
    // the first group's two addresses, 2 and 3 the second's, 4 and 5 the last's.
    ASSERT_EQ(r.rows.size(), 6u);   // three groups, two addresses
    auto mensagem = [&](size_t i) { return data::valueAsString(r.rows[i][1]); };
    EXPECT_EQ(data::valueAsString(r.rows[0][0]), "Carga 1 placa FRZ2A19");
    // rfind with position 0 can match only at the start, so this is a "starts with" check.
    EXPECT_EQ(mensagem(0).rfind("Prezada RAPIDO SUL LTDA, seguem as notas de FRIGORIFICO UM LTDA:", 0), 0u);
    EXPECT_NE(mensagem(0).find("     Nota: 1011\r\n     Data: 12/06/2024\r\n     Chave de Acesso: "), std::string::npos);
    EXPECT_NE(mensagem(0).find("     Peso Bruto: 512,5 Kg \r\n     Valor Total: R$ 12450\r\n"), std::string::npos);
    EXPECT_NE(mensagem(0).find("CONTINUE..."), std::string::npos);
    EXPECT_NE(mensagem(2).find("CONTINUE..."), std::string::npos);
    // Only the last group lacks the continuation mark. Its list ends with note 1033, the 23rd
    // counting from 1011.
    EXPECT_EQ(mensagem(4).find("CONTINUE..."), std::string::npos);
    EXPECT_NE(mensagem(4).find("Nota: 1033"), std::string::npos);
    EXPECT_EQ(data::valueAsString(r.rows[0][2]), "trafego@rapidosul.com.br");
    EXPECT_EQ(data::valueAsString(r.rows[1][2]), "gerente@rapidosul.com.br");
    EXPECT_EQ(data::valueAsString(r.rows[0][3]), "faturamento@frigorificoum.com.br");
    EXPECT_EQ(data::valueAsString(r.rows[0][4]), "E");
    EXPECT_EQ(data::valueAsInteger(r.rows[0][5]), 0);
    EXPECT_EQ(data::valueAsString(r.rows[0][6]), "KALDO_NFE.NOTA_FISCAL");
    EXPECT_EQ(data::valueAsInteger(r.rows[0][7]), 3);
    // the queue row carries the server's date without time
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO.NOTIFICACAO WHERE DATA_CRIACAO <> TRUNC(DATA_CRIACAO)"), "0");
    EXPECT_TRUE(contem(linhas, "E-mail do Romaneio (1) enviado para Transportadora (8)."));
    EXPECT_EQ(linhas.back(), "Envio de email para Transportadora finalizado.");
}

TEST_F(Notificacao, NothingAuthorisedQueuesNothingAndAMissingTemplateIsSaid) {
    romaneioFaturado(1, 2);
    transportadora(1);
    auto linhas = envia(1);
    // With no authorised note the step ends without a word, not even its closing line.
    EXPECT_TRUE(linhas.empty());
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO.NOTIFICACAO"), "0");

    // Authorises both notes, so the second run gets past the check that stopped the first and
    // reaches the template lookup, where 99 matches no row.
    exec("UPDATE KALDO_NFE.NOTA_FISCAL SET SITUACAO = 'A'");
    exec("UPDATE KALDO_VEN.TRANSPORTADORA SET ID_AUTO_TEXTO = 99");
    linhas = envia(1);
    EXPECT_TRUE(contem(linhas, "Texto de E-mail da Transportadora (8) não configurado!"));
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO.NOTIFICACAO"), "0");
}

TEST_F(Notificacao, TheExpeditionFileIsQueuedWithItsAttachmentOrNotAtAll) {
    romaneioFaturado(1, 1);
    // The process id in the name keeps test processes running at the same time from sharing the
    // file.
    auto arquivo = std::filesystem::temp_directory_path() / ("EXP_" + std::to_string(getpid()) + ".txt");
    files::writeTextFile(arquivo, "PEDIDO;11\r\n");
    exec("INSERT INTO KALDO.PROCESSO_NOTIFICACAO (ID_PROCESSO_NOTIFICACAO, REMETENTE_DEFAULT) VALUES (7, 'exp@frig.com.br')");
    exec("INSERT INTO KALDO.AUTO_TEXTO (ID_AUTO_TEXTO, ASSUNTO, MENSAGEM) VALUES (2, 'Pedido <Numero_Pedido>', "
         "'Segue o arquivo do pedido <numero_pedido>.')");
    std::vector<std::string> linhas;
    abreRomaneio({1}, [&](TF_eDoc& f) {
        // No template is set yet, so this call only logs the missing Auto Texto.
        f.notificarArquivoExpedicao(arquivo.string(), "edi@mercado.com.br", 1, "1011");
        linhas = log();
        // Set while the console is already open: the next call succeeds only if the parameter is
        // read at each call.
        exec("UPDATE KALDO_VEN.PARAMETROS SET ID_AUTO_TEXTO_EXPED_FAT_EMAIL = 2");
        f.notificarArquivoExpedicao(arquivo.string(), "edi@mercado.com.br", 1, "1011");
        f.notificarArquivoExpedicao("/nao/existe.txt", "edi@mercado.com.br", 1, "1011");
        // Appended, so the first call's message is kept; a repeated line would not disturb the
        // substring checks.
        for (auto& l : log()) linhas.push_back(l);
    });
    std::filesystem::remove(arquivo);
    EXPECT_TRUE(contem(linhas, "porque o Auto Texto não foi configurado!"));
    EXPECT_TRUE(contem(linhas, "ocorreu um erro e não foi possível gerar na Notificação o Layout da Expedição"));
    // The inner join returns only notifications that have an attachment. The plain count at the
    // end of the test would also reveal one queued without its file.
    auto r = query("SELECT N.ASSUNTO, N.MENSAGEM, N.REMETENTE, A.NOME_ARQUIVO, A.ANEXO, N.ID_PROCESSO_NOTIFICACAO "
                   "FROM KALDO.NOTIFICACAO N JOIN KALDO.NOTIFICACAO_ANEXO A ON A.ID_NOTIFICACAO = N.ID_NOTIFICACAO");
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(data::valueAsString(r.rows[0][0]), "Pedido 11");
    EXPECT_EQ(data::valueAsString(r.rows[0][1]), "Segue o arquivo do pedido 11.");
    EXPECT_EQ(data::valueAsString(r.rows[0][2]), "exp@frig.com.br");
    EXPECT_EQ(data::valueAsString(r.rows[0][3]), arquivo.filename().string());
    auto conteudo = r.rows[0][4].blob();
    EXPECT_EQ(std::string(conteudo.begin(), conteudo.end()), "PEDIDO;11\r\n");
    // The failed one left no notification behind.
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO.NOTIFICACAO"), "1");
}

TEST_F(Notificacao, SupplierPayPreAuthorisationStopsTheSendAndTheBillingFailureKeepsTheNoteInProcessing) {
    auto ids = romaneioFaturado(1, 1);
    exec("UPDATE KALDO_FIN.CLIENTE SET FORMA_ANALISE_CREDITO = 2");
    std::vector<std::string> linhas;
    abreRomaneio({1}, [&](TF_eDoc& f) {
        f.tela().btnEnvia->userClick();
        linhas = log();
    });
    EXPECT_TRUE(contem(linhas, "Supplier Pay - Validando Pré-Autorizações...NFE 1011"));
    EXPECT_TRUE(contem(linhas, "não possui transação de crédito pré-autorizada"));
    // The note keeps its state, and the manager received no document, so the stop comes before
    // transmission and the same note can be sent again below.
    EXPECT_EQ(situacao(ids[0]), "D");
    EXPECT_TRUE(manager.documentos().empty());

    // With its transaction the note goes; billing and boletos follow the authorisation.
    exec("UPDATE KALDO_VEN.PEDIDO SET SUPPLIER_CODIGO_TRANSACAO = 'TX-1'");
    abreRomaneio({1}, [&](TF_eDoc& f) {
        f.tela().btnEnvia->userClick();
        linhas = log();
    });
    EXPECT_EQ(situacao(ids[0]), "A");
    EXPECT_TRUE(contem(linhas, "Supplier Pay - Faturamento OK"));
    EXPECT_TRUE(contem(linhas, "Supplier Pay - Boletos Ok"));
}

// Billing takes only the authorised notes of a known emission form; FS-DA by the analysis type.
TEST_F(Notificacao, SupplierPayBillingTakesTheNotesByStateAndEmissionForm) {
    auto ids = romaneioFaturado(1, 1);
    exec("UPDATE KALDO_FIN.CLIENTE SET FORMA_ANALISE_CREDITO = 2");
    TF_eDoc& f = console();
    // The list is emptied first so that this note is its sole entry when billing runs.
    U_KALDO::LimpaClausulaIn(1);
    U_KALDO::InsereClausulaIn(1, Value(ids[0]));
    // The state is quoted in the SQL but the form is pasted in bare, so "NULL" becomes a real SQL
    // NULL. The fourth and fifth cases are the same pair, A with form 5: 0 before the analysis
    // type row exists, 1 after it.
    struct Caso {
        const char* situacao;
        const char* forma;
        int contadas;
    } casos[] = {{"A", "1", 1}, {"D", "1", 0}, {"A", "NULL", 0}, {"A", "5", 0}, {"A", "5", 1}, {"P", "5", 0}};
    // The loop variable must stay a reference, since the body compares its address with the fifth
    // element; a copy would never match. Order matters too: the row inserted there remains for the
    // last case, where P alone keeps form 5 from being billed.
    for (const Caso& c : casos) {
        // FS-DA goes once the analysis type says so (no type row: never).
        if (&c == &casos[4])
            exec("INSERT INTO KALDO_FIN.TIPO_ANALISE_CREDITO (FORMA_ANALISE_CREDITO, SUPPLIER_ENVIO_NFE_FSDA) VALUES (2, 0)");
        exec(std::string("UPDATE KALDO_NFE.NOTA_FISCAL SET SITUACAO = '") + c.situacao + "', FORMA_EMISSAO = " + c.forma);
        // Without this, a line logged by an earlier case would make a later one look billed.
        f.tela().RichProgresso->clear();
        f.enviarFaturamentoSupplierPay();
        EXPECT_EQ(logContem("Supplier Pay - Enviando Faturamento ...NFE 1011"), c.contadas == 1) << c.situacao << " " << c.forma;
    }
}
