// The notification queue and the composer "Notificação": addresses, tags, attachments per
// entity, what is queued and what is refused.
#include "Fixture.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "integrations/U_Notify.h"

namespace {

using Linhas = std::vector<std::vector<std::string>>;

TEST(NotifyRegras, AddressesTheQueueAccepts) {
    const std::pair<const char*, bool> casos[] = {
        {"a@b.com", false},          // 7 characters
        {"ab@cd.com", true},         // 9, one "@", a "." after it
        {"ana.@loja.com", false},    {"ana@.loja.com", false}, {".ana@loja.com", false},
        {"ana@loja.com.", false},    {"@analoja.com", false},  {"ana@loja.com@", false},
        {"ana@lo@ja.com", false},    {"joão@loja.com", false}, {"ana@lojacom", false},
        {"ana;b@loja.com", false},
    };
    for (auto [email, aceito] : casos) EXPECT_EQ(validarEmail(email), aceito) << email;
}

TEST(NotifyRegras, TagsReplaceEveryOccurrenceIgnoringCase) {
    // The tag is written once in each case and both must change, so one pair in the map serves
    // every spelling of the tag in the text.
    EXPECT_EQ(SubstituiVariavelMensagem({{"<EMPRESA_CNPJ>", "11.222"}, {"<NOME>", "Ana"}},
                                        "CNPJ <empresa_cnpj>, <EMPRESA_CNPJ>; <Nome>"),
              "CNPJ 11.222, 11.222; Ana");
}

TEST(NotifyRegras, FileSizesInWords) {
    // The process id keeps test processes running side by side out of each other's directory.
    const auto pasta = std::filesystem::temp_directory_path() / ("notify_" + std::to_string(getpid()));
    std::filesystem::create_directories(pasta);
    // 1536 / 1024 = 1.5, written with a decimal comma. The Kb range includes its upper end:
    // 1048576 bytes is still "1024 Kb", and one byte more becomes "1 Mb", with the tiny fraction
    // dropped.
    const std::pair<size_t, const char*> casos[] = {
        {500, "500 bytes"}, {1536, "1,5 Kb"}, {1048576, "1024 Kb"}, {1048577, "1 Mb"}};
    for (auto [bytes, texto] : casos) {
        const auto f = pasta / std::to_string(bytes);
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before its size is read.
        std::ofstream(f, std::ios::binary) << std::string(bytes, 'x');
        EXPECT_EQ(getTamanhoArquivoFormatado(f.string()), texto) << bytes;
    }
    // A missing file gives -1, which can't be confused with the size of an empty one.
    EXPECT_EQ(TamanhoArquivoBytes((pasta / "nenhum").string()), -1);
    std::filesystem::remove_all(pasta);
}

// Seeds the rows the composer reads: three processes, one user with a sender address, and three
// customers. Customer 11 has both FI and CP addresses, while 12 and 13 have FI only, so the
// process chosen decides what 11 shows. GoogleTest builds a new fixture object for each test.
class Notify : public Integracoes {
protected:
    Notify() {
        ui.acknowledgeOkBoxes();
        pasta = std::filesystem::temp_directory_path() / ("notify_" + std::to_string(getpid()));
        std::filesystem::create_directories(pasta);
        exec("INSERT INTO KALDO.PROCESSO_NOTIFICACAO (ID_PROCESSO_NOTIFICACAO, DESCRICAO, REMETENTE_DEFAULT) "
             "VALUES (1, 'FINANCEIRO', 'cobranca@frigo.com')");
        exec("INSERT INTO KALDO.PROCESSO_NOTIFICACAO (ID_PROCESSO_NOTIFICACAO, DESCRICAO, REMETENTE_DEFAULT) "
             "VALUES (2, 'COMPRAS', 'compras@frigo.com')");
        exec("INSERT INTO KALDO.PROCESSO_NOTIFICACAO (ID_PROCESSO_NOTIFICACAO, DESCRICAO, REMETENTE_DEFAULT) "
             "VALUES (5, 'OUTROS', 'outros@frigo.com')");
        exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME) VALUES (90, 90, 'FATURISTA')");
        // Ties the user name to entity 90, whose PE address below becomes the second item in the
        // sender list, after the process's default.
        exec("INSERT INTO KALDO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, USERNAME, ID_ENTIDADE) VALUES (1, 'FATURISTA', 90)");
        // Ids start at 1001 and grow through the lambda's reference capture, leaving those below
        // 1000 free to recognise rows written later by a test or by the composer.
        int id = 1001;
        auto email = [&](int entidade, const char* tipo, const char* endereco) {
            exec("INSERT INTO KALDO_VEN.ENTIDADE_EMAIL (ID_ENTIDADE_EMAIL, ID_ENTIDADE, TIPO_MAIL, EMAIL) "
                 "VALUES (:id, :e, :t, :m)",
                 binds({{"id", id++}, {"e", entidade}, {"t", tipo}, {"m", endereco}}));
        };
        email(90, "PE", "faturista@frigo.com");
        // The code differs from the id (1012 for 12), so the expected text "12 - MERCADO DOZE"
        // proves that messages show the id.
        for (auto [e, nome] : {std::pair{11, "MERCADO ONZE"}, {12, "MERCADO DOZE"}, {13, "MERCADO TREZE"}})
            exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME) VALUES (:e, :c, :n)",
                 binds({{"e", e}, {"c", e + 1000}, {"n", nome}}));
        email(11, "FI", "fin1@onze.com");
        // The CP row sits between the two FI rows, so process 1 has to skip it and still join fin1
        // and fin2.
        email(11, "CP", "compras@onze.com");
        email(11, "FI", "fin2@onze.com");
        email(12, "FI", "fin@doze.com");
        email(13, "FI", "fin@treze.com");
    }
    ~Notify() override { std::filesystem::remove_all(pasta); }

    // Returns the full path of a file that is already closed on disk, ready to be attached.
    std::string arquivo(const std::string& nome, const std::string& conteudo) {
        auto f = pasta / nome;
        std::ofstream(f, std::ios::binary) << conteudo;
        return f.string();
    }
    // Gives every entity a different <CLIENTE> value, so a text built with another recipient's
    // tags would show. <LISTA_ANEXO> is expected to come out as the names of the files that
    // recipient receives.
    static std::vector<TEntidade> entidades(std::initializer_list<int> ids) {
        std::vector<TEntidade> r;
        for (int id : ids) {
            TEntidade e;
            e.idEntidade = id;
            e.adicionarTag("<CLIENTE>", "cliente " + std::to_string(id));
            e.adicionarTag("<LISTA_ANEXO>", "");
            r.push_back(e);
        }
        return r;
    }
    // Walks the dataset to its end and leaves the cursor there; reposition it before editing a
    // record afterwards.
    std::vector<std::string> destinatarios(TF_Notify& w) {
        std::vector<std::string> r;
        for (w.qryDestinatario->first(); !w.qryDestinatario->eof(); w.qryDestinatario->next())
            r.push_back(w.qryDestinatario->fieldByName("EMAIL").asString());
        return r;
    }

    std::filesystem::path pasta;
};

TEST_F(Notify, TheRecipientsAddressesAreThoseOfTheProcesssType) {
    // For customer 11, process 1 picks the FI addresses and joins them with ";", and process 2
    // picks the CP one. Process 5 matches neither, yet the customer keeps its row in the list.
    const std::pair<double, std::vector<std::string>> casos[] = {
        {1, {"fin1@onze.com;fin2@onze.com"}}, {2, {"compras@onze.com"}}, {5, {""}}};
    for (const auto& [processo, esperado] : casos) {
        TF_Notify w(nullptr);
        w.gerenciarNotificacoes(processo, "KALDO_FIN.TITULO_RECEBER", entidades({11}), 1, false);
        EXPECT_EQ(destinatarios(w), esperado) << processo;
        // The process's sender first, then the user's own addresses.
        EXPECT_EQ(w.cmbRemetente->items().size(), 2u);
        EXPECT_EQ(w.cmbRemetente->text(), valor("SELECT REMETENTE_DEFAULT FROM KALDO.PROCESSO_NOTIFICACAO "
                                                "WHERE ID_PROCESSO_NOTIFICACAO = " + std::to_string(int(processo))));
        EXPECT_FALSE(w.pnlAnexo->visible());
    }
}

TEST_F(Notify, SendingQueuesOneMessagePerCheckedRecipientWithItsOwnTagsAndAttachments) {
    TF_Notify w(nullptr);
    w.gerenciarNotificacoes(1, "KALDO_FIN.TITULO_RECEBER", entidades({11, 12, 13}), 1, true);
    EXPECT_TRUE(w.adicionarAnexo({"todos.pdf", arquivo("todos.pdf", "PDF-1"), "5 bytes", 0}, 0));
    EXPECT_TRUE(w.adicionarAnexo({"doze.pdf", arquivo("doze.pdf", "PDF-12"), "6 bytes", 0}, 12));
    // The name is already attached for 12, so adding it for everyone is refused too, and the list
    // stays at two.
    EXPECT_FALSE(w.adicionarAnexo({"doze.pdf", arquivo("doze.pdf", "PDF-12"), "6 bytes", 0}, 0));
    EXPECT_EQ(w.anexos().size(), 2u);
    EXPECT_EQ(ui.lastMessage()->text, "ATENÇÃO: O Arquivo \" doze.pdf\" já foi anexado. Por favor verifique.");
    w.edtAssunto->setText("Boleto de <cliente>");
    w.meMensagens->setText("Prezado <CLIENTE>, anexos: <LISTA_ANEXO>");
    // A new address typed for 13 is kept among its addresses, in small letters.
    w.qryDestinatario->last();
    // Entities keep the order they were passed in, so the last record is 13. The edit must be
    // posted before the click for the new address to be sent.
    w.qryDestinatario->edit();
    w.qryDestinatario->fieldByName("EMAIL").setString("fin@treze.com;Novo@Treze.com");
    w.qryDestinatario->post();

    // The answer has to be waiting before the click, because the question is asked while the click
    // is handled.
    ui.answerNext("Deseja Enviar as Notificações?", ui::Result_Yes);
    w.btnEnviar->click();
    EXPECT_EQ(ui.lastMessage()->text, "Notificações Geradas com Sucesso!");
    // CHAVE holds the entity id, and DESTINATARIO keeps the address as typed, capitals included;
    // only the copy saved among the customer's addresses is lowercased.
    EXPECT_EQ(linhas("SELECT CHAVE, DESTINATARIO, ASSUNTO, MENSAGEM, REMETENTE, TABELA, TIPO, ENVIADO "
                     "FROM KALDO.NOTIFICACAO ORDER BY ID_NOTIFICACAO"),
              (Linhas{{"11", "fin1@onze.com;fin2@onze.com", "Boleto de cliente 11", "Prezado cliente 11, anexos: todos.pdf",
                       "cobranca@frigo.com", "KALDO_FIN.TITULO_RECEBER", "E", "0"},
                      {"12", "fin@doze.com", "Boleto de cliente 12", "Prezado cliente 12, anexos: todos.pdf; doze.pdf",
                       "cobranca@frigo.com", "KALDO_FIN.TITULO_RECEBER", "E", "0"},
                      {"13", "fin@treze.com;Novo@Treze.com", "Boleto de cliente 13", "Prezado cliente 13, anexos: todos.pdf",
                       "cobranca@frigo.com", "KALDO_FIN.TITULO_RECEBER", "E", "0"}}));
    EXPECT_EQ(linhas("SELECT N.CHAVE, A.NOME_ARQUIVO, A.ANEXO FROM KALDO.NOTIFICACAO_ANEXO A "
                     "JOIN KALDO.NOTIFICACAO N ON N.ID_NOTIFICACAO = A.ID_NOTIFICACAO ORDER BY A.ID_NOTIFICACAO_ANEXO"),
              (Linhas{{"11", "todos.pdf", "PDF-1"}, {"12", "todos.pdf", "PDF-1"}, {"12", "doze.pdf", "PDF-12"},
                      {"13", "todos.pdf", "PDF-1"}}));
    // The fixture's own addresses start at 1001, so an id below 1000 is the one added by sending.
    // It takes the type of process 1, FI.
    EXPECT_EQ(valor("SELECT TIPO_MAIL || ' ' || EMAIL FROM KALDO_VEN.ENTIDADE_EMAIL WHERE ID_ENTIDADE_EMAIL < 1000"),
              "FI novo@treze.com");
}

TEST_F(Notify, RefusedSendsQueueNothing) {
    struct Caso {
        const char* nome;
        // Spoils one thing in a composer that is otherwise ready to send, so the warning can have
        // only one cause.
        std::function<void(TF_Notify&)> prepara;
        std::string aviso;
    };
    const Caso casos[] = {
        {"nenhum marcado", [](TF_Notify& w) { w.b_DesmarcarTodosClick(); },
         "ATENÇÃO! Não existe(m) destinatário(s) selecionado(s). Por favor verifique."},
        {"sem mensagem", [](TF_Notify& w) { w.meMensagens->setText("  "); },
         "É Necessário Informar uma Mensagem para a Entidade: 12 - MERCADO DOZE!"},
        {"sem assunto", [](TF_Notify& w) { w.edtAssunto->setText(""); },
         "É Necessário Informar o Assunto para a Entidade: 12 - MERCADO DOZE!"},
        {"sem email",
         [](TF_Notify& w) {
             // Only entity 12 was loaded, so the cursor is already on the record to change.
             w.qryDestinatario->edit();
             w.qryDestinatario->fieldByName("EMAIL").setString("");
             w.qryDestinatario->post();
         },
         "É Necessário informar o Email para a Entidade: 12 - MERCADO DOZE!"},
        {"ponto-e-vírgula no fim",
         [](TF_Notify& w) {
             w.qryDestinatario->edit();
             // A trailing ";" makes the whole entry invalid, even though the address before it is
             // good, and gives a different warning from a blank entry.
             w.qryDestinatario->fieldByName("EMAIL").setString("fin@doze.com;");
             w.qryDestinatario->post();
         },
         "Email Inválido para a Entidade: 12 - MERCADO DOZE!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TF_Notify w(nullptr);
        w.gerenciarNotificacoes(1, "KALDO_FIN.TITULO_RECEBER", entidades({12}), 1, false);
        // Valid texts go in before prepara runs; set afterwards, they would overwrite what the
        // case spoiled.
        w.edtAssunto->setText("Assunto");
        w.meMensagens->setText("Mensagem");
        c.prepara(w);
        // With Yes ready, a refusal comes from the checks and not from a declined question.
        ui.answerNext("Deseja Enviar as Notificações?", ui::Result_Yes);
        w.btnEnviar->click();
        EXPECT_EQ(ui.lastMessage()->text, c.aviso);
    }
    // The database is shared by all five cases, so one count at the end covers them all.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO.NOTIFICACAO"), "0");
}

// A failed notification undoes only itself: what its caller had pending is kept.
TEST_F(Notify, AFailedNotificationKeepsTheCallersPendingWork) {
    data::Database& db = data::Database::byName("Data_Base");
    db.startTransaction();
    mem.exec("INSERT INTO KALDO_VEN.ENTIDADE_EMAIL (ID_ENTIDADE_EMAIL, ID_ENTIDADE, EMAIL, TIPO_MAIL) "
             "VALUES (900, 12, 'pendente@doze.com', 'FI')");
    TNotificacoes falha;
    falha.remetente = std::string(201, 'r');   // longer than the column
    falha.destinatario = "fin@doze.com";
    falha.idProcesso = data::Value(1);
    // The two differ only in the sender, so its 201 characters are the sole reason for the
    // failure.
    TNotificacoes boa = falha;
    boa.remetente = "cobranca@frigo.com";
    // the last notification fails: the caller's row is not lost with it
    EXPECT_FALSE(integrations::notificar({falha}));
    // rfind with position 0 tests only the start of the text, leaving the database's own error
    // wording free to vary.
    EXPECT_EQ(ui.messageTexts().at(0).rfind("Erro ao gerar Notificação. Erro: ", 0), 0u);
    // notificar ends the transaction its caller opened even when it returns false, and the pending
    // row is committed. A caller can't roll its work back afterwards.
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.ENTIDADE_EMAIL WHERE ID_ENTIDADE_EMAIL = 900"), "1");
    // a failure before a good one: both rows are queued with the good one
    db.startTransaction();
    mem.exec("INSERT INTO KALDO_VEN.ENTIDADE_EMAIL (ID_ENTIDADE_EMAIL, ID_ENTIDADE, EMAIL, TIPO_MAIL) "
             "VALUES (901, 12, 'outro@doze.com', 'FI')");
    // True comes back although the first notification failed, so it doesn't mean that every one
    // was queued.
    EXPECT_TRUE(integrations::notificar({falha, boa}));
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.ENTIDADE_EMAIL WHERE ID_ENTIDADE_EMAIL IN (900, 901)"), "2");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO.NOTIFICACAO"), "1");
}

TEST_F(Notify, AnAttachmentThatCannotBeReadIsReportedAndTheMessageStaysQueued) {
    TNotificacoes n;
    n.remetente = "cobranca@frigo.com";
    n.destinatario = "fin@doze.com";
    n.assunto = "Boleto";
    n.mensagem = "Segue.";
    n.idProcesso = data::Value(1);
    n.Entidade.idEntidade = 12;
    // The path lies in the test's directory, but no file is created there, so reading it must
    // fail.
    n.ListaAnexos.push_back({"sumiu.pdf", (pasta / "sumiu.pdf").string(), "", 0});
    // False here doesn't mean nothing was queued: the message row stays without its attachment,
    // and calling again would queue a second message.
    EXPECT_FALSE(integrations::notificar({n}));
    EXPECT_EQ(ui.lastMessage()->text.rfind("Erro ao gerar Anexo Notificação. Erro: ", 0), 0u);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO.NOTIFICACAO"), "1");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO.NOTIFICACAO_ANEXO"), "0");
}

} // namespace
