// The boleto batch of the titles list: what it asks, and the reasons it records for titles
// that cannot have a boleto, new or existing.
#include "tests/receivables/TituloFixture.h"

#include "platform/rtl/Exceptions.h"
#include "receivables/U_Titulo_Receber_Inconsistencias.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe_Boleto.h"

using data::Value;

namespace {

// Adds to the titles fixture two collection species, 5 of type 'CO' with a bank and 6 of type
// 'CA', of which only the first may have a boleto. The helpers write straight to the tables, so
// the tests call them before showing the list.
class LoteBoleto : public Receber {
protected:
    LoteBoleto() {
        exec("INSERT INTO KALDO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, TIPO, DESCRICAO, CODIGO_BANCO) "
             "VALUES (5, 'CO', 'COBRANCA BRADESCO', 237)");
        exec("INSERT INTO KALDO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, TIPO, DESCRICAO) VALUES (6, 'CA', 'CARTEIRA')");
    }
    // Updates a title that must already exist; for an unknown key it changes no row and reports
    // nothing.
    void especie(int chave, int especie) {
        exec("UPDATE KALDO_FIN.TITULO_RECEBER SET ID_ESPECIE_COBRANCA = " + std::to_string(especie) +
             " WHERE SEQUENCIAL_TITULO_RECEBER = " + std::to_string(chave));
    }
    // The boleto takes the title's key as its own id, so call it once for each title.
    void boleto(int chave) {
        exec("INSERT INTO KALDO_FIN.TITULO_RECEBER_BOLETO (ID_TITULO_RECEBER_BOLETO, SEQUENCIAL_TITULO_RECEBER) VALUES (" +
             std::to_string(chave) + ", " + std::to_string(chave) + ")");
    }
    // Ordered by id, so the reasons come in the order in which they were numbered. A title without
    // reasons gives an empty vector.
    std::vector<std::string> motivos(int chave) {
        std::vector<std::string> v;
        auto r = mem.query("SELECT MENSAGEM FROM KALDO_FIN.TITULO_RECEB_INCONSISTENCIA WHERE SEQUENCIAL_TITULO_RECEBER = " +
                           std::to_string(chave) + " ORDER BY ID_TITULO_RECEB_INCONSISTENCIA");
        for (auto& l : r.rows) v.push_back(data::valueAsString(l[0]));
        return v;
    }
};

TEST_F(LoteBoleto, NothingCheckedIsRefused) {
    titulo({.chave = 1});
    auto& l = mostra();
    // No answer is queued for a confirmation, because the batch stops before it asks.
    l.B_Boleto->click();
    EXPECT_EQ(ui.lastMessage()->text, "Nenhum título foi selecionado.");
}

TEST_F(LoteBoleto, TitlesThatCannotHaveABoletoGetTheirReasonsAndTheListShowsThem) {
    titulo({.chave = 1, .numero = "1"});                                    // new, not a collection species
    titulo({.chave = 2, .numero = "2", .vencimento = hoje.addDays(3), .baixa = hoje});   // has a boleto, settled
    titulo({.chave = 3, .numero = "3"});                                    // new, collection, no account
    titulo({.chave = 4, .numero = "4"});                                    // has a boleto, not collection
    especie(1, 6);
    especie(2, 5);
    especie(3, 5);
    especie(4, 6);
    boleto(2);
    boleto(4);
    // A reason left by an earlier batch. Title 2 is expected to end with the new reason alone, so
    // the batch must clear the former ones before it records its own.
    exec("INSERT INTO KALDO_FIN.TITULO_RECEB_INCONSISTENCIA (ID_TITULO_RECEB_INCONSISTENCIA, SEQUENCIAL_TITULO_RECEBER, "
         "MENSAGEM) VALUES (900, 2, 'motivo antigo')");
    auto& l = mostra();
    // Title 2 is settled; without this box it would not be listed, and selecting all would leave
    // it out of the batch.
    l.CheckBox2->setChecked(true);
    l.B_PesquisaClick();
    l.btnSelecionarTodosClick();
    ui.answerNext("Confirma a geração dos boletos dos Títulos selecionados?", ui::Result_Yes);
    l.B_Boleto->click();   // the reasons are recorded, the list shows them; no box of its own
    EXPECT_EQ(motivos(1),
              std::vector<std::string>{"Somente é permitido gerar boletos para títulos de Espécie Cobrança do Tipo Cobrança!"});
    EXPECT_EQ(motivos(2), std::vector<std::string>{"Não é permitido gerar boleto de títulos liquidados!"});
    // Title 3 has the right species, so it gets past that check and stops at the next thing
    // missing, its account. Each title ends with one reason, the first that applies.
    EXPECT_EQ(motivos(3), std::vector<std::string>{"Não foi informado a Conta Corrente no Título a Receber!"});
    EXPECT_EQ(motivos(4),
              std::vector<std::string>{"Somente é permitido gerar boletos para títulos de Espécie Cobrança do Tipo Cobrança!"});
    // reopened: every title shows "Não" with its reasons, none checked
    data::Query& q = *l.Q_Titulo_Receber;
    for (q.first(); !q.eof(); q.next()) {
        SCOPED_TRACE(q.fieldByName("CHAVE").asString());
        // Titles 2 and 4 still have their boleto rows, but a recorded reason makes the list show
        // them as not generated.
        EXPECT_EQ(q.fieldByName("GERADO").asString(), "Não");
        EXPECT_EQ(q.fieldByName("QTDE_INCONSISTENCIAS").asInteger(), 1);
        EXPECT_EQ(q.fieldByName("check").asInteger(), 0);
    }
    // The batch must leave its mode: the flag is off and the list enabled again, even though every
    // title failed.
    EXPECT_FALSE(janela().ImpressaoBoletoPelaTelaTituloReceber);
    EXPECT_TRUE(l.enabled());
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(LoteBoleto, ATitleOfAnInvoiceNotAuthorisedHasItsReasonRecorded) {
    titulo({.chave = 1, .numero = "11052-1"});
    especie(1, 5);
    // The reason is found by following the title to its outgoing invoice 88 and from there to
    // fiscal document 77, whose state is not the authorised one. The message names the document's
    // number, 11052.
    exec("INSERT INTO KALDO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, SITUACAO, NUMERO_DOCUMENTO) VALUES (77, 'D', 11052)");
    exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, ID_NOTA_FISCAL) VALUES (88, 11052, 77)");
    exec("INSERT INTO KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA) "
         "VALUES (1, 88)");
    auto& l = mostra();
    l.btnSelecionarTodosClick();
    ui.answerNext("Confirma a geração do boleto do Título selecionado?", ui::Result_Yes);
    l.B_Boleto->click();
    EXPECT_TRUE(ui.scriptDone());
    // Stops the test if there is no reason, since front() on an empty vector is undefined.
    ASSERT_FALSE(motivos(1).empty());
    EXPECT_EQ(motivos(1).front(), "Só é possível visualizar o boleto se a Nota Fiscal 11052 estiver Autorizada!");
    EXPECT_EQ(mem.query("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER_BOLETO").rows[0][0], Value(0LL));
}

TEST_F(LoteBoleto, OneCheckedTitleIsAskedInTheSingularAndNoStopsTheBatch) {
    titulo({.chave = 1});
    // This species would be refused with a reason if the batch ran, so the empty list of reasons
    // below shows that "No" stopped it before any check.
    especie(1, 6);
    auto& l = mostra();
    data::Query& q = *l.Q_Titulo_Receber;
    // Set before the edit, because the row posted here changes only its check box and is not a
    // title being saved.
    l.vSelecao = true;
    q.edit();
    q.fieldByName("check").setValue(Value(1));
    q.post();
    ui.answerNext("Confirma a geração do boleto do Título selecionado?", ui::Result_No);
    l.B_Boleto->click();
    EXPECT_TRUE(motivos(1).empty());
    EXPECT_TRUE(ui.scriptDone());
}

} // namespace

namespace {

// The inconsistency viewer on the small record base: only "&Sair", and "&Novo" of the base
// shows the window again.
TEST_F(LoteBoleto, TheInconsistencyViewerShowsOnlyExitAndItsBaseReshowsOnNew) {
    titulo({.chave = 1});
    // Inserted in reverse, so that "primeiro" comes first only if the viewer sorts by id.
    exec("INSERT INTO KALDO_FIN.TITULO_RECEB_INCONSISTENCIA (ID_TITULO_RECEB_INCONSISTENCIA, SEQUENCIAL_TITULO_RECEBER, "
         "MENSAGEM) VALUES (2, 1, 'segundo'), (1, 1, 'primeiro')");
    // The viewer is built without being told a title; the list is shown first so that title 1 is
    // its current row.
    mostra();
    TF_Titulo_Receber_Inconsistencias v(nullptr);
    int mostrou = 0;
    // Keeps the window's own handler, which the counting one calls in turn. From here on the name
    // hides the fixture's mostra.
    auto mostra = v.onShow;
    v.onShow = [&] {
        ++mostrou;
        mostra();
    };
    v.show();
    EXPECT_FALSE(v.B_Novo->visible());
    EXPECT_FALSE(v.B_Grava->visible());
    EXPECT_TRUE(v.B_Sair->visible());
    EXPECT_EQ(v.DBGrid1->view()->columnByFieldName("MENSAGEM")->kind, ui::ColumnKind::Memo);
    ASSERT_EQ(v.Q_Inconsistencias->recordCount(), 2);
    v.Q_Inconsistencias->first();
    EXPECT_EQ(v.Q_Inconsistencias->fieldByName("MENSAGEM").asString(), "primeiro");
    v.Novo1->click();
    // Once for show and once for "&Novo", which runs the show handler again instead of starting a
    // record.
    EXPECT_EQ(mostrou, 2);
    v.Sair1->click();
    EXPECT_FALSE(v.visible());
}

} // namespace
