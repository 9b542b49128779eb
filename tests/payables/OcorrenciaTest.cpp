// Occurrences and attachments of a payable title, through the editor's tabs.
#include "tests/payables/Fixture.h"

#include "platform/files/Folders.h"

#include <filesystem>
#include <fstream>

#include "payables/U_Titulo_Pagar_Detalhe_Anexos.h"
#include "payables/U_Titulo_Pagar_Detalhe_Ocorrencia.h"
#include "platform/files/Shell.h"
#include "platform/rtl/Exceptions.h"

using data::Value;
using rtl::DateTime;

namespace fs = std::filesystem;

// Drives the editor window over title 101 and then reads the tables back, so that both the
// dialogs' texts and the stored rows are checked. The constructor seeds the title and four
// occurrence kinds, historico writes history rows straight into the database, and noEditor runs a
// test's steps while the editor is open. Handlers and answers are registered in ui before the
// click or post that needs them.
class Ocorrencias : public Pagar {
protected:
    Ocorrencias() {
        titulo({.chave = 101, .numero = "NF-77"});
        // 1: complement copied from the title's number; 2: no complement; 3 and 4 change the title
        exec("INSERT INTO KALDO_FIN.OCORRENCIA_PAGAR (ID_OCORRENCIA_PAGAR, DESCRICAO, COMPLEMENTO, TIPO_COMPLEMENTO, "
             "CAMPO_MODIFICACAO, ATUALIZA_TITULO) VALUES (1, 'NUMERO', 1, 'C', 'U', 0)");
        exec("INSERT INTO KALDO_FIN.OCORRENCIA_PAGAR (ID_OCORRENCIA_PAGAR, DESCRICAO, COMPLEMENTO, ATUALIZA_TITULO) "
             "VALUES (2, 'AVISO', 0, 0)");
        // Kinds 3 and 4 differ only in their id, so one test can forbid 3 and leave 4 free, and
        // another can put two title-changing rows one after the other.
        for (int id : {3, 4})
            exec("INSERT INTO KALDO_FIN.OCORRENCIA_PAGAR (ID_OCORRENCIA_PAGAR, DESCRICAO, COMPLEMENTO, TIPO_COMPLEMENTO, "
                 "ATUALIZA_TITULO) VALUES (:i, 'PRORROGA', 1, 'U', 1)",
                 binds({{"i", id}}));
    }
    // DATA is the same for every row; only DATA_CRIACAO moves, by minutos, so it alone tells older
    // rows from newer ones.
    void historico(int id, int tipo, double minutos, int logistica = 0) {
        // addDays counts in days, hence the division by 1440: 5 minutes become about 0.0035 of a
        // day. minutos is a double, so the fraction isn't cut to zero.
        exec("INSERT INTO KALDO_FIN.HISTORICO_OCORRENCIA (ID_HISTORICO_OCORRENCIA, ID_OCORRENCIA_PAGAR, "
             "SEQUENCIAL_TITULO_PAGAR, DATA, USUARIO, COMPLEMENTO, DATA_CRIACAO) VALUES (:i, :t, 101, :d, 'PAGADOR', 'X', :c)",
             binds({{"i", id}, {"t", tipo}, {"d", hoje}, {"c", hoje.addDays(minutos / 1440)}}));
        // Zero means no link. Any other value becomes the id of a logistics occurrence that points
        // back at this history row.
        if (logistica)
            exec("INSERT INTO KALDO_FIN.OCORRENCIA_LOGISTICA (ID_OCORRENCIA_LOGISTICA, ID_HISTORICO_OCORRENCIA) VALUES (:l, :i)",
                 binds({{"l", logistica}, {"i", id}}));
    }
    // The editor on title 101 with these steps.
    void noEditor(std::function<void(TF_Titulo_Pagar_Detalhe&)> passos) {
        auto& l = mostra();
        // A failed ASSERT returns from noEditor only, so the calling test goes on with its own
        // checks.
        ASSERT_TRUE(l.Q_TituloPagar->locate("SEQUENCIAL_TITULO_PAGAR", Value(101)));
        // The handler must be in place before B_AlteraClick, because the steps run inside that
        // call, while the editor is open. The Cancel after them ends the editor.
        ui.onModal<TF_Titulo_Pagar_Detalhe>([&](TF_Titulo_Pagar_Detalhe& d) {
            passos(d);
            d.setModalResult(ui::Result_Cancel);
        });
        ui.answerWhen("Dados alterados", ui::Result_No);
        l.B_AlteraClick();
    }
    // Sorted by id, so a test can compare the result with a literal vector.
    std::vector<long long> historicos() {
        std::vector<long long> v;
        for (auto& r : query("SELECT ID_HISTORICO_OCORRENCIA FROM KALDO_FIN.HISTORICO_OCORRENCIA ORDER BY 1").rows)
            v.push_back(data::valueAsInteger(r[0]));
        return v;
    }
};

TEST_F(Ocorrencias, AKindSaysWhatGoesInTheComplement) {
    struct Caso {
        int tipo;
        const char* complemento;
        bool habilitado;
    } casos[] = {{1, "NF-77", true}, {2, ".", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        // Each kind starts from an empty history; otherwise the second round would find two rows
        // and the size check would fail.
        exec("DELETE FROM KALDO_FIN.HISTORICO_OCORRENCIA");
        // On the first round there may be no list yet. The pointer is cleared so that nothing
        // later uses the released window.
        if (lista) lista->release();
        lista = nullptr;
        noEditor([&](TF_Titulo_Pagar_Detalhe& d) {
            ui.onModal<TF_Titulo_Pagar_Detalhe_Ocorrencia>([&](TF_Titulo_Pagar_Detalhe_Ocorrencia& o) {
                d.Q_HistoricoOcorrencia->fieldByName("ID_OCORRENCIA_PAGAR").setInteger(c.tipo);
                // The kind was set from code, with no focus leaving the control, so the exit
                // handler is called by hand. The test types no complement: the text read back was
                // put there by the code under test.
                o.DBEdit1Exit();
                EXPECT_EQ(controle<ui::Edit>(o, "AdrockMaskEdit1")->enabled(), c.habilitado);
                controle<ui::Button>(o, "B_Grava")->userClick();
                // Ends the dialog when the save button has left no result of its own.
                if (o.modalResult() == ui::Result_None) o.setModalResult(ui::Result_OK);
            });
            d.b_add_ocorrenciaClick();
        });
        auto r = query("SELECT COMPLEMENTO, USUARIO, ID_OCORRENCIA_PAGAR FROM KALDO_FIN.HISTORICO_OCORRENCIA");
        ASSERT_EQ(r.rows.size(), 1u);
        EXPECT_EQ(r.rows[0][0], Value(c.complemento));
        EXPECT_EQ(r.rows[0][1], Value("PAGADOR"));
    }
}

// Kind 3 has a user list holding only OUTRO, so PAGADOR is refused; kind 4 has no list and fails
// just for its missing complement. Both refusals hit the same pending record, which stays editable
// after the first Abort.
TEST_F(Ocorrencias, AnOccurrenceWithoutComplementOrOfAForbiddenKindIsRefused) {
    exec("INSERT INTO KALDO_FIN.OCORRENCIA_PAGAR_USUARIO (ID_OCORRENCIA_PAGAR, USUARIO) VALUES (3, 'OUTRO')");
    noEditor([&](TF_Titulo_Pagar_Detalhe& d) {
        ui.onModal<TF_Titulo_Pagar_Detalhe_Ocorrencia>([&](TF_Titulo_Pagar_Detalhe_Ocorrencia& o) {
            data::Query& h = *d.Q_HistoricoOcorrencia;
            h.fieldByName("ID_OCORRENCIA_PAGAR").setInteger(4);
            ui.answerNext("Por Favor informe o Complemento!", ui::Result_OK);
            EXPECT_THROW(h.post(), rtl::Abort);
            h.fieldByName("ID_OCORRENCIA_PAGAR").setInteger(3);
            // With the complement filled in, the only thing left to stop the post is the user's
            // permission.
            h.fieldByName("COMPLEMENTO").setString("10/07/2024");
            ui.answerNext("Operação não permitida! Usuário: \"PAGADOR\", não tem permissão na oocorrencia a pagar: "
                          "\"PRORROGA\".  Por favor, verifique!",
                          ui::Result_OK);
            EXPECT_THROW(h.post(), rtl::Abort);
            // Drops the refused record, so that nothing is pending when the dialog closes.
            h.cancel();
            o.setModalResult(ui::Result_Cancel);
        });
        d.b_add_ocorrenciaClick();
    });
    EXPECT_TRUE(historicos().empty());
    EXPECT_TRUE(ui.scriptDone());
}

// Row 11 is refused while the newer 12 exists, and goes once 12 is deleted. Row 13 is newer still,
// but its kind leaves the title alone, so it doesn't hold 12 back.
TEST_F(Ocorrencias, OccurrencesThatChangeTheTitleAreDeletedLastInFirstOut) {
    historico(11, 3, 0);
    historico(12, 4, 5);
    historico(13, 2, 10, 900);   // written by the logistics occurrence window
    noEditor([&](TF_Titulo_Pagar_Detalhe& d) {
        data::Query& h = *d.Q_HistoricoOcorrencia;
        auto exclui = [&](int id) {
            ASSERT_TRUE(h.locate("ID_HISTORICO_OCORRENCIA", Value(id)));
            d.b_del_ocorrenciaClick();
        };
        // One deletion uses two answers, in this order: the confirmation, then the refusal.
        ui.answerNext("Deseja excluir registro?", ui::Result_Yes);
        ui.answerNext("Exclusão Não Permitida! As instruções que estão configuradas para atualizar dados do titulo",
                      ui::Result_OK);
        EXPECT_ANY_THROW(exclui(11));
        ui.answerNext("Deseja excluir registro?", ui::Result_Yes);
        exclui(12);
        ui.answerNext("Deseja excluir registro?", ui::Result_Yes);
        exclui(11);
        // No confirmation is queued here: the logistics link is refused before the question is
        // asked.
        ui.answerNext("A Ocorrência pertence a Ocorrência de Logística (900)", ui::Result_OK);
        EXPECT_THROW(exclui(13), rtl::Abort);
    });
    EXPECT_EQ(historicos(), (std::vector<long long>{13}));
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(Ocorrencias, AnAttachmentIsStoredWithItsBytesAndOpensUnderASafeNameInTheTemporaryFolder) {
    // The process id keeps two runs at the same time out of each other's folder.
    fs::path pasta = fs::temp_directory_path() / ("pagar-anexos-" + std::to_string(getpid()));
    fs::create_directories(pasta);
    const char* antigo = std::getenv("TMPDIR");
    // Copied because setenv may invalidate the pointer getenv returned; afterwards antigo only
    // tells whether the variable was set.
    std::string tmpAntigo = antigo ? antigo : "";
    setenv("TMPDIR", pasta.c_str(), 1);
    std::vector<std::string> aberto;
    // Records the command line instead of starting a program; true reports a successful launch.
    files::setShellLauncher([&](const std::vector<std::string>& argv) {
        aberto = argv;
        return true;
    });
    fs::path origem = pasta / "boleto.pdf";
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the attachment is read.
    std::ofstream(origem, std::ios::binary) << "%PDF-1.4 boleto";
    noEditor([&](TF_Titulo_Pagar_Detalhe& d) {
        // no description: refused, nothing stored; then stored with the file's bytes
        ui.onModal<TF_Titulo_Pagar_Detalhe_Anexos>([&](TF_Titulo_Pagar_Detalhe_Anexos& a) {
            ui.answerFile(origem.string());
            a.B_AnexoClick();
            EXPECT_EQ(d.Q_TituloPagarAnexos->fieldByName("NOME_ARQUIVO").asString(), "boleto.pdf");
            ui.answerNext("É Obrigatório informar a Descrição do Arquivo", ui::Result_OK);
            EXPECT_THROW(d.Q_TituloPagarAnexos->post(), rtl::Abort);
            EXPECT_EQ(data::valueAsInteger(valor("SELECT COUNT(*) FROM KALDO_FIN.TITULO_PAGAR_ANEXOS")), 0);
            d.Q_TituloPagarAnexos->fieldByName("DESCRICAO").setString("Boleto do fornecedor");
            controle<ui::Button>(a, "B_Grava")->userClick();
            if (a.modalResult() == ui::Result_None) a.setModalResult(ui::Result_OK);
        });
        d.B_AdicionaAnexosClick();
        // a stored name with folders is opened by its last part only
        exec("UPDATE KALDO_FIN.TITULO_PAGAR_ANEXOS SET NOME_ARQUIVO = '../../etc/passwd:x'");
        // The name was changed by SQL behind the dataset's back, so it's reopened to read the new
        // one.
        d.Q_TituloPagarAnexos->close();
        d.Q_TituloPagarAnexos->open();
        d.AbreArquivoAnexo();
    });
    auto r = query("SELECT DESCRICAO, ARQUIVO FROM KALDO_FIN.TITULO_PAGAR_ANEXOS");
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][0], Value("Boleto do fornecedor"));
    ASSERT_EQ(r.rows[0][1].type(), data::ValueType::Blob);
    EXPECT_EQ(std::string(r.rows[0][1].blob().begin(), r.rows[0][1].blob().end()), "%PDF-1.4 boleto");
    ASSERT_FALSE(aberto.empty());
    // Asked while TMPDIR still points at pasta; once the variable is restored the parent would
    // differ.
    const fs::path temporaria = files::tempFolder();
    EXPECT_EQ(temporaria.parent_path(), pasta);
    // '../../etc/passwd:x' loses its folders, leaving 'passwd:x', and the colon becomes a dash.
    EXPECT_EQ(aberto.back(), (temporaria / "passwd-x").string());
    EXPECT_TRUE(fs::exists(temporaria / "passwd-x"));
    // The launcher holds a reference to the local aberto, so it must be removed before the test
    // returns.
    files::setShellLauncher({});
    if (antigo) setenv("TMPDIR", tmpAntigo.c_str(), 1);
    else unsetenv("TMPDIR");
    fs::remove_all(pasta);
}
