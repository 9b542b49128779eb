// The files attached to a purchase invoice and to the titles that pay it, and the receivable
// titles offset against it.
#include <filesystem>
#include <fstream>

#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "purchases/U_Nota_Entrada_Detalhe_Anexos_Novo.h"
#include "purchases/U_Nota_Entrada_Detalhe_Titulos_Compensacao.h"
#include "tests/purchases/Detalhe.h"

using data::Value;

namespace {

class AnexosNota : public Detalhe {
protected:
    data::Query& anexos() { return *tela().Q_NotaEntradaAnexos; }
    // Writes a file into the test's folder and returns its full path. The temporary stream closes
    // before the return, so the form can read the file at once; binary mode keeps the byte count
    // equal to the text's length.
    std::string arquivo(const std::string& nome, const std::string& conteudo) {
        std::string caminho = (std::filesystem::path(tmp) / nome).string();
        std::ofstream(caminho, std::ios::binary) << conteudo;
        return caminho;
    }
};

} // namespace

TEST_F(AnexosNota, AFileIsStoredWithItsNameAndAChangedDescriptionKeepsItsBytes) {
    notaComItem("A");
    abre();
    std::string caminho = arquivo("laudo-camara.pdf", "%PDF-1.4 laudo");
    // The script is registered before B_AdicionaAnexosClick, since the window opens and closes
    // inside that call. It can capture the test's locals by reference because they outlive the
    // click.
    ui.onModal<TF_Nota_Entrada_Detalhe_Anexos_Novo>([&](TF_Nota_Entrada_Detalhe_Anexos_Novo& j) {
        // The file answer has to be queued before the click that asks for it.
        ui.answerFile(caminho);
        j.B_AnexoClick();
        // Only the file name is taken over, without its folder.
        EXPECT_EQ(anexos().fieldByName("NOME_ARQUIVO").asString(), "laudo-camara.pdf");
        // Posting without a description is refused with a message, but the new row stays open, so
        // the description can be filled in and the save repeated.
        EXPECT_THROW(anexos().post(), rtl::Abort);
        EXPECT_EQ(ui.lastMessage()->text,
                  "OPERAÇÃO NÃO PERMITIDA! É Obrigatório informar a Descrição do Arquivo. Por favor verifique.");
        anexos().fieldByName("DESCRICAO").setString("Laudo técnico");
        j.B_Grava->click();
    });
    w->B_AdicionaAnexosClick();
    // "%PDF-1.4 laudo" has 14 bytes: 8 for the marker, a blank and 5 for the word.
    EXPECT_EQ(texto("SELECT NOME_ARQUIVO || ':' || DESCRICAO || ':' || LENGTH(ARQUIVO) FROM KALDO_MAT.NOTA_ENTRADA_ANEXOS"),
              "laudo-camara.pdf:Laudo técnico:14");
    // Closing and opening reads the row back from the database, so the second edit starts from
    // stored data and not from the row just typed.
    anexos().close();
    anexos().open();
    ASSERT_EQ(anexos().recordCount(), 1);
    ui.onModal<TF_Nota_Entrada_Detalhe_Anexos_Novo>([&](TF_Nota_Entrada_Detalhe_Anexos_Novo& j) {
        anexos().fieldByName("DESCRICAO").setString("Laudo da câmara 2");
        j.B_Grava->click();
    });
    // The button is switched on by hand, so this step does not depend on the state the form worked
    // out after the reopening.
    tela().B_ModificaAnexos->setEnabled(true);
    w->B_ModificaAnexosClick();
    // The description is new and the length is still 14: saving a row whose file was not chosen
    // again must not empty or replace the stored file.
    EXPECT_EQ(texto("SELECT DESCRICAO || ':' || LENGTH(ARQUIVO) FROM KALDO_MAT.NOTA_ENTRADA_ANEXOS"), "Laudo da câmara 2:14");
    // Fails if a scripted window or answer was left unused, for instance when a click did not open
    // its window.
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(AnexosNota, ATitlesAttachmentIsListedWithItsNumberAndOnlyOpened) {
    notaComItem("A");
    // Two titles of invoice 1 with one attachment each. They are stored before abre, which loads
    // the list.
    exec("INSERT INTO KALDO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, NUMERO_TITULO, SEQUENCIAL_NOTA_ENTRADA, VALOR, ORIGEM) "
         "VALUES (70, '101/1', 1, 100, 'M'), (71, '101/2', 1, 100, 'M')");
    exec("INSERT INTO KALDO_FIN.TITULO_PAGAR_ANEXOS (ID_TITULO_PAGAR_ANEXOS, SEQUENCIAL_TITULO_PAGAR, DESCRICAO, "
         "NOME_ARQUIVO) VALUES (5, 70, 'Boleto', 'boleto.pdf'), (6, 71, 'Boleto 2', 'boleto2.pdf')");
    abre();
    // The invoice has no due-date rows yet, so both titles count through their own link to it.
    ASSERT_EQ(anexos().recordCount(), 2);
    EXPECT_EQ(anexos().fieldByName("ORIGEM").asString(), "Título - 101/1");
    // An attachment that comes from a title can be neither changed nor removed from the invoice.
    EXPECT_FALSE(tela().B_ModificaAnexos->enabled());
    EXPECT_FALSE(tela().B_ExcluiAnexos->enabled());
    // with due-date rows, a title none of them names is not listed
    exec("INSERT INTO KALDO_MAT.VENCIMENTOS_NOTA (SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_TITULO_PAGAR, VALOR_PAGO) "
         "VALUES (1, 71, 100)");
    // The open query does not see rows inserted behind it, so it is reopened after each change to
    // the tables.
    anexos().close();
    anexos().open();
    // Only title 71 is named by a due-date row, so the attachment of title 70 drops out.
    ASSERT_EQ(anexos().recordCount(), 1);
    EXPECT_EQ(anexos().fieldByName("ORIGEM").asString(), "Título - 101/2");
    // a title named by two due-date rows, and paying a settlement of the invoice, is listed once
    exec("INSERT INTO KALDO_MAT.VENCIMENTOS_NOTA (SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_TITULO_PAGAR, VALOR_PAGO) "
         "VALUES (1, 71, 50)");
    // Builds the second way to the same title: invoice 1 has fiscal key 900, settlement 30 covers
    // 900, and the settlement is paid with title 71.
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET ID_NOTA_FISCAL = 900 WHERE SEQUENCIAL_NOTA_ENTRADA = 1");
    exec("INSERT INTO KALDO_PEC.ACERTO (ID_ACERTO) VALUES (30)");
    exec("INSERT INTO KALDO_PEC.ACERTO_NOTA_FISCAL (ID_ACERTO, ID_NOTA_FISCAL) VALUES (30, 900)");
    exec("INSERT INTO KALDO_PEC.ACERTO_FORMA_PAGAMENTO (ID_ACERTO, SEQUENCIAL_TITULO_PAGAR, ID_ACERTO_FORMA_PAGAMENTO) "
         "VALUES (30, 71, 1)");
    anexos().close();
    anexos().open();
    // Title 71 is now reached through two due-date rows and the settlement, and its single
    // attachment must still give one row.
    EXPECT_EQ(anexos().recordCount(), 1);
}

namespace {

// Five receivable titles of one client, of which three may be offered for invoice 1, together with
// helpers to open the window and to read what it wrote.
class Compensacao : public Detalhe {
protected:
    void SetUp() override {
        exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL) VALUES (801, 'CASA DAS EMBALAGENS LTDA')");
        exec("INSERT INTO KALDO_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO) VALUES (1101, 'VENDAS')");
        exec("INSERT INTO KALDO_FIN.ESPECIE_TITULO (ID_ESPECIE_TITULO, CODIGO_ESPECIE, DESCRICAO) VALUES (4, 'DP', 'DUPLICATA')");
        // Each title tests one condition. 90 is fully open, 91 has 80 - 30 = 50 left, and 94 is
        // received in full, 60 of 60. None has a settlement date, so 94 can be told apart only by
        // its amounts.
        exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, CODIGO_CLIENTE, CODIGO_EMPRESA, "
             "CODIGO_INDICE, CODIGO_EMPENHO, ID_ESPECIE_TITULO, VALOR, VALOR_RECEBIDO, DATA_VENCIMENTO, DATA_BAIXA) VALUES "
             "(90, 'R-90', 801, 1, 1, 1101, 4, 100, 0, TO_DATE('2024-07-10', 'YYYY-MM-DD'), NULL), "
             "(91, 'R-91', 801, 1, 1, 1101, 4, 80, 30, TO_DATE('2024-07-01', 'YYYY-MM-DD'), NULL), "
             "(92, 'R-92', 801, 1, 1, 1101, 4, 70, 0, TO_DATE('2024-07-02', 'YYYY-MM-DD'), NULL), "
             "(93, 'R-93', 801, 1, 1, 1101, 4, 60, 0, TO_DATE('2024-07-03', 'YYYY-MM-DD'), NULL), "
             "(94, 'R-94', 801, 1, 1, 1101, 4, 60, 60, TO_DATE('2024-07-04', 'YYYY-MM-DD'), NULL)");
        // Title 92 is already offset against invoice 1 and must not be offered again. Title 93 is
        // offset against another invoice, which does not exclude it here.
        exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA_COMPENSACAO (SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_TITULO_RECEBER) "
             "VALUES (1, 92), (2, 93)");
    }
    // Opens the window for client 801 and invoice 1. The invoice's key is a member set before
    // Abre, not one of its arguments. The window has no owner, so the returned pointer is what
    // destroys it.
    std::unique_ptr<TF_Nota_Entrada_Detalhe_Titulos_Compensacao> janela() {
        auto j = std::make_unique<TF_Nota_Entrada_Detalhe_Titulos_Compensacao>(nullptr);
        j->vSequencialNotaEntrada = Value(1);
        j->Abre(Value(801), Value(1), Value(1));
        return j;
    }
    // Keys offset against invoice 1, ordered by ROWID to show the order in which the rows were
    // written and not the order of the keys.
    std::string compensados() {
        return texto("SELECT LISTAGG(SEQUENCIAL_TITULO_RECEBER, ',') WITHIN GROUP (ORDER BY ROWID) "
                     "FROM KALDO_MAT.NOTA_ENTRADA_COMPENSACAO WHERE SEQUENCIAL_NOTA_ENTRADA = 1");
    }
};

} // namespace

TEST_F(Compensacao, OpenTitlesNotYetOffsetAgainstTheInvoiceAreListedByDueDate) {
    auto j = janela();
    data::Query& q = *j->Q_Titulo_Compensacao;
    std::vector<std::string> chaves;
    for (q.first(); !q.eof(); q.next()) chaves.push_back(q.fieldByName("SEQUENCIAL_TITULO_RECEBER").asString());
    EXPECT_EQ(chaves, (std::vector<std::string>{"91", "93", "90"}));   // 92 offset here, 94 fully received
    q.first();
    // The list starts with title 91, and its open value is what remains after the partial receipt,
    // not the full 80.
    EXPECT_DOUBLE_EQ(q.fieldByName("VALOR_ABERTO").asFloat(), 50);
}

TEST_F(Compensacao, OkWritesThePickedTitlesInDueDateOrderAndCancelWritesNothing) {
    auto j = janela();
    // Pressing OK with nothing ticked aborts with a message and leaves the window usable, as the
    // steps below go on with it.
    EXPECT_THROW(j->btnAdicionaClick(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "Não há Títulos selecionados!");
    // 1 ticks the listed titles and -1 turns each tick over, so the two calls together leave
    // nothing ticked. Title 93 has to be off again, or it would appear in the result.
    j->Marca(1);
    j->Q_Titulo_Compensacao->locate("SEQUENCIAL_TITULO_RECEBER", Value(93));
    j->Marca(-1);   // inverted: all off
    // 90 is ticked before 91, against the due-date order. The rows are still written as 91, 90, so
    // the list's order decides and not the order of picking.
    j->Q_Titulo_Compensacao->locate("SEQUENCIAL_TITULO_RECEBER", Value(90));
    data::Query& q = *j->Q_Titulo_Compensacao;
    q.edit();
    q.fieldByName("SELECIONADO").setInteger(1);
    q.post();
    q.locate("SEQUENCIAL_TITULO_RECEBER", Value(91));
    q.edit();
    q.fieldByName("SELECIONADO").setInteger(1);
    q.post();
    j->btnAdicionaClick();
    // The flag tells the caller that rows were written; the cancelled window below leaves it
    // false.
    EXPECT_TRUE(j->InseriuCompensacao);
    EXPECT_EQ(compensados(), "92,91,90");
    // In a new window 91 and 90 are offset too, so Marca has 93 left to tick. Leaving by B_Sair
    // must drop that tick and leave the table as it was.
    auto k = janela();
    k->Marca(1);
    k->B_SairClick();
    EXPECT_FALSE(k->InseriuCompensacao);
    EXPECT_EQ(compensados(), "92,91,90");
}
