// Settlement by pre-dated cheques: cheques entered by hand or read from their magnetic line by
// the serial cheque reader, the sums checked at two decimals, the settlement rows and links
// written in one transaction, and the operation's cheques removed again on Cancela.
#include "tests/receivables/BaixaFixture.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include "framework/routines/Sessao.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Controls.h"
#include "receivables/U_Recebimento_Titulo_Cheque.h"
#include "receivables/U_Recebimento_Titulo_Cheque_Detalhe.h"

namespace {

// 30 characters once ! : < > ? are taken out: bank 237, agency 1234, cheque 000123, account 654321.
const std::string kLinha = "2371234<5678000123>1234566543219";

// Runs settlements by cheque through two nested modal windows: the cheque dialog, opened by baixa,
// and the record window that its add and change buttons open for a single cheque. Both work on the
// query returned by cheques(), so a test types into the current record by setting that query's
// fields. Handlers for the inner window must be registered before the button that opens it is
// clicked. Tests of the reader call leitor before abre, so its configuration is in place when the
// windows open.
class BaixaCheque : public Baixa {
protected:
    using Dialogo = TF_Recebimento_Titulo_Cheque;
    using Detalhe = TF_Recebimento_Titulo_Cheque_Detalhe;

    // The cheque type on the titles of these grid rows (none: the title under the cursor).
    void baixa(std::function<void(Dialogo&)> fn, std::initializer_list<int> linhasGrade = {}) {
        if (!w) abre();
        tipo(6);
        for (int l : linhasGrade) w->DBGrid3->view()->selectRow(l, true);
        // Tells a dialog that ran from one that never opened, whose checks would otherwise be
        // skipped in silence.
        bool visto = false;
        ui.onModal<Dialogo>([&](Dialogo& d) {
            visto = true;
            fn(d);
        });
        w->b_baixarClick();
        EXPECT_TRUE(visto);
    }
    data::Query& cheques() { return *w->Q_Cheque_Pre; }
    // Adiciona: a cheque of this value typed and saved (with `antes` run on the record window first).
    void adiciona(Dialogo& d, double v, std::function<void(Detalhe&)> antes = {}) {
        ui.onModal<Detalhe>([&, v](Detalhe& r) {
            // Runs before any field is set, so the caller can still see the values that the window
            // itself proposed.
            if (antes) antes(r);
            data::Query& c = cheques();
            c.fieldByName("CODIGO_BANCO").setInteger(237);
            c.fieldByName("CODIGO_AGENCIA").setString("1234");
            c.fieldByName("NUMERO_CONTA").setString("99887");
            // The number follows the record count, so successive cheques of one operation get
            // different numbers.
            c.fieldByName("NUMERO_CHEQUE").setString(std::to_string(cheques().recordCount() + 100));
            c.fieldByName("VALOR").setFloat(v);
            // Thirty days ahead, clear of the refusal of due dates before today.
            c.fieldByName("VENCIMENTO_ORIGINAL").setValue(Value(hoje.addDays(30)));
            r.B_Grava->click();
        });
        d.b_adiciona->click();
    }
    // Turns the cheque reader on and, when a type is given, stores the parameters for this
    // workstation under its upper-case name. An empty type leaves the reader on with no
    // parameters, which is a case of its own. The speed of 115200 and the lower-case "nenhum" are
    // deliberate input for the serial test, which checks what the port makes of them.
    void leitor(const std::string& tipoLeitor, const std::string& porta = "") {
        exec("UPDATE KALDO.CONFIG_KALDO SET UTILIZA_LEITOR_CHEQUE = 1");
        if (!tipoLeitor.empty())
            exec("INSERT INTO KALDO_PCP.PARAMETRO_BALANCA (CODIGO_EMPRESA, ESTACAO, TIPO_LEITOR, PORTA_LEITOR, "
                 "BITS_SEGUNDOS_LEITOR, BITS_DADOS_LEITOR, BITS_PARADA_LEITOR, PARIDADE_LEITOR) "
                 "VALUES (1, :e, :t, :p, 115200, 8, 2, 'nenhum')",
                 binds({{"e", rtl::upper(U_KALDO::NomeEstacao())}, {"t", tipoLeitor}, {"p", porta}}));
    }
};

} // namespace

TEST_F(BaixaCheque, OneTitleWithTwoChequesWritesOneSettlementRowAndTwoLinks) {
    abre();
    posiciona(2);   // 50.00
    baixa([&](Dialogo& d) {
        EXPECT_EQ(d.Edit1->text(), "23710");
        EXPECT_EQ(d.L_NomeConta->caption(), "COBRANCA BRADESCO");
        EXPECT_FALSE(d.Edit1->readOnly()) << "the type lets the account change";
        EXPECT_EQ(d.L_TotalTitulos->caption(), "50,00");
        adiciona(d, 30, [&](Detalhe& r) {
            EXPECT_DOUBLE_EQ(cheques().fieldByName("VALOR").asFloat(), 50) << "the first cheque proposes the total";
            EXPECT_EQ(r.L_Cliente->caption(), "Açougue Alfa");
            EXPECT_TRUE(r.CODIGO_BARRA->readOnly()) << "no reader";
            EXPECT_FALSE(r.CODIGO_BANCO->readOnly());
        });
        EXPECT_TRUE(d.b_adiciona->enabled()) << "one title takes several cheques";
        adiciona(d, 20);
        // 30 + 20 equals the title's 50.00, so OK can go ahead.
        EXPECT_EQ(d.L_TotalCheques->caption(), "50,00");
        d.B_OK->click();
    });
    auto c = mem.query("SELECT SEQUENCIAL_CONTA_CORRENTE, SEQUENCIAL_AGENCIA, CODIGO_CLIENTE, NUMERO_COBRANCA, "
                       "CODIGO_EMPRESA, TIPO_PESSOA, DATA, CODIGO_EMPENHO FROM KALDO_FIN.CHEQUE_PRE");
    ASSERT_EQ(c.rows.size(), 2u);
    const auto& r = c.rows[0];
    EXPECT_EQ(data::valueAsInteger(r[0]), 2371);
    EXPECT_EQ(data::valueAsInteger(r[1]), 1);
    EXPECT_EQ(data::valueAsInteger(r[2]), 10);
    EXPECT_EQ(data::valueAsInteger(r[3]), 0);
    EXPECT_EQ(data::valueAsInteger(r[4]), 1);
    EXPECT_EQ(data::valueAsString(r[5]), "F");
    EXPECT_DOUBLE_EQ(data::valueAsFloat(r[6]), hoje.value);
    EXPECT_EQ(data::valueAsInteger(r[7]), 310);
    // The settlement is recorded per title and the link per cheque: one title with two cheques
    // gives one row of 50 and two links.
    EXPECT_EQ(conta("KALDO_FIN.RECEBIMENTO_TITULO_CHEQUE"), 1);
    EXPECT_DOUBLE_EQ(data::valueAsFloat(valor("SELECT VALOR_LIQUIDO FROM KALDO_FIN.RECEBIMENTO_TITULO_CHEQUE")), 50);
    EXPECT_EQ(conta("KALDO_FIN.LINK_RECEBIMENTO_CHEQUE"), 2);
    EXPECT_FALSE(mem.connection().inTransaction());
}

TEST_F(BaixaCheque, ChequesAndTitlesMustAddUpAtTwoDecimals) {
    abre();
    posiciona(2);
    baixa([&](Dialogo& d) {
        // One cent short of 50.00, a difference that is still visible at two decimals.
        adiciona(d, 49.99);
        // The refusal aborts OK but leaves the dialog open, so the same cheque can be corrected
        // below.
        EXPECT_THROW(d.B_OK->click(), rtl::Abort);
        EXPECT_EQ(ui.lastMessage()->text,
                  "Valores do(s) Recebimento(s) e do(s) Cheque(s) não podem ser diferentes !\nProcessamento Cancelado.");
        EXPECT_EQ(conta("KALDO_FIN.RECEBIMENTO_TITULO_CHEQUE"), 0);
        // 50.004 shows as 50,00: it proceeds
        ui.onModal<Detalhe>([&](Detalhe& r) {
            cheques().fieldByName("VALOR").setFloat(50.004);
            r.B_Grava->click();
        });
        // Opens the record window on the existing cheque, so its value is replaced and no second
        // cheque is added.
        d.b_modifica_cheque->click();
        d.B_OK->click();
    });
    EXPECT_EQ(conta("KALDO_FIN.RECEBIMENTO_TITULO_CHEQUE"), 1);
    EXPECT_EQ(conta("KALDO_FIN.LINK_RECEBIMENTO_CHEQUE"), 1);
}

TEST_F(BaixaCheque, SeveralTitlesArePaidByOneChequeOnly) {
    baixa(
        [&](Dialogo& d) {
            // "Novo" saves the first cheque; the second is not kept and the window closes
            ui.onModal<Detalhe>([&](Detalhe& r) {
                // Typed here and not through adiciona, because that helper ends with Grava and
                // this case needs "Novo".
                cheques().fieldByName("CODIGO_BANCO").setInteger(237);
                cheques().fieldByName("NUMERO_CHEQUE").setString("7");
                // Covers both titles: 102.50 + 50.
                cheques().fieldByName("VALOR").setFloat(152.5);
                r.B_Novo->click();
            });
            d.b_adiciona->click();
            EXPECT_EQ(cheques().recordCount(), 1);
            // With two titles selected, the first cheque closes the way to another; a single title
            // would leave the button enabled.
            EXPECT_FALSE(d.b_adiciona->enabled());
            d.B_OK->click();
        },
        {0, 1});
    EXPECT_EQ(conta("KALDO_FIN.CHEQUE_PRE"), 1);
    EXPECT_EQ(conta("KALDO_FIN.RECEBIMENTO_TITULO_CHEQUE"), 2);
    // The reverse of one title with two cheques: one cheque shared by two titles gives two
    // settlement rows, each with its link.
    EXPECT_EQ(conta("KALDO_FIN.LINK_RECEBIMENTO_CHEQUE"), 2);
}

// "Novo" from a cheque being changed runs the show steps in change mode: the new cheque takes
// nothing from the title line, and only then the window counts it as new.
TEST_F(BaixaCheque, NovoFromAChangedChequeTakesNothingFromTheLine) {
    abre();
    posiciona(2);
    baixa([&](Dialogo& d) {
        adiciona(d, 50);
        ui.onModal<Detalhe>([&](Detalhe& r) {
            r.B_Novo->click();
            // The cheque that was being changed has given way to an inserted record.
            EXPECT_EQ(cheques().state(), data::DatasetState::Insert);
            // A cheque added from the dialog shows the title's client; here the client is left
            // empty.
            EXPECT_TRUE(cheques().fieldByName("CODIGO_CLIENTE").isNull());
            EXPECT_EQ(d.operacao, "N");
            EXPECT_EQ(r.L_Cliente->caption(), "");
            // Sair asks about the unsaved record; answering No drops it.
            ui.answerNext("Dados alterados", ui::Result_No);
            r.B_Sair->click();
        });
        d.b_modifica_cheque->click();
        d.B_Cancela->click();
    });
}

TEST_F(BaixaCheque, CancelaRemovesTheChequesOfTheOperation) {
    // an earlier cheque of the day, its key drawn from the sequence
    exec("INSERT INTO KALDO_FIN.CHEQUE_PRE (SEQUENCIAL_CHEQUE_PRE, VALOR, DATA) "
         "VALUES (KALDO_FIN.SQ_CHEQUE_PRE.NEXTVAL, 10, :d)",
         binds({{"d", hoje}}));
    abre();
    posiciona(2);
    baixa([&](Dialogo& d) {
        adiciona(d, 25);
        adiciona(d, 25);
        // The earlier cheque plus the two just added, already in the table before OK.
        EXPECT_EQ(conta("KALDO_FIN.CHEQUE_PRE"), 3) << "each cheque is saved at once";
        d.B_Cancela->click();
    });
    // The earlier cheque carries the same date as the two removed, so removal by date would have
    // taken it as well.
    EXPECT_EQ(conta("KALDO_FIN.CHEQUE_PRE"), 1) << "an earlier cheque of the day stays";
    EXPECT_EQ(w->Q_Recebimento_Titulo->recordCount(), 0) << "the lines leave the list";
    EXPECT_EQ(conta("KALDO_FIN.RECEBIMENTO_TITULO_CHEQUE"), 0);
}

TEST_F(BaixaCheque, TheMagneticLineOfANewChequeMustHave30Characters) {
    leitor("L");
    abre();
    posiciona(2);
    baixa([&](Dialogo& d) {
        ui.onModal<Detalhe>([&](Detalhe& r) {
            EXPECT_FALSE(r.CODIGO_BARRA->readOnly()) << "a reader that types";
            // This reader types into the field like a keyboard, so the button that unlocks typing
            // is off and the bank code can't be entered by hand.
            EXPECT_FALSE(r.b_codbarra->enabled());
            EXPECT_TRUE(r.CODIGO_BANCO->readOnly());
            for (const std::string& curta : {kLinha.substr(1), kLinha.substr(0, 20)}) {   // 29 and 18 once stripped
                r.CODIGO_BARRA->setText(curta);
                // Leaving the field runs the length check, which counts characters after the
                // separators are taken out.
                EXPECT_THROW(r.CODIGO_BARRA->exit(), rtl::Abort) << curta;
                EXPECT_EQ(ui.lastMessage()->text, "Quantidade de caracteres inválida para o código de barras !");
            }
            // a short line is read as far as it goes
            EXPECT_EQ(cheques().fieldByName("CODIGO_BARRA").asString(), "237123456780001231");
            // The cheque number stands at characters 12 to 17, so 18 characters are enough to hold
            // it although the line is refused.
            EXPECT_EQ(cheques().fieldByName("NUMERO_CHEQUE").asString(), "000123");
            // Without < and > the 32 characters become 30: bank 237 at 1 to 3, agency 1234 at 4 to
            // 7, cheque 000123 at 12 to 17, account 654321 at 24 to 29.
            r.CODIGO_BARRA->setText(kLinha);
            r.CODIGO_BARRA->exit();
            data::Query& c = cheques();
            EXPECT_EQ(c.fieldByName("CODIGO_BANCO").asString(), "237");
            // The name is not part of the line; it is filled in from the bank code.
            EXPECT_EQ(c.fieldByName("BANCO").asString(), "BANCO BRADESCO");
            EXPECT_EQ(c.fieldByName("CODIGO_AGENCIA").asString(), "1234");
            EXPECT_EQ(c.fieldByName("NUMERO_CHEQUE").asString(), "000123");
            EXPECT_EQ(c.fieldByName("NUMERO_CONTA").asString(), "654321");
            EXPECT_EQ(rtl::length(c.fieldByName("CODIGO_BARRA").asString()), 30);
            r.B_Grava->click();
        });
        d.b_adiciona->click();
        // a cheque being changed takes a shorter line
        ui.onModal<Detalhe>([&](Detalhe& r) {
            // 29 characters, a length refused above for a new cheque. Here neither the exit nor
            // the save aborts.
            r.CODIGO_BARRA->setText("12345678901234567890123456789");
            r.CODIGO_BARRA->exit();
            r.B_Grava->click();
        });
        d.b_modifica_cheque->click();
        d.B_Cancela->click();
    });
}

TEST_F(BaixaCheque, ADueDateBeforeTodayIsRefused) {
    abre();
    posiciona(2);
    baixa([&](Dialogo& d) {
        ui.onModal<Detalhe>([&](Detalhe& r) {
            data::Query& c = cheques();
            c.fieldByName("VENCIMENTO_ORIGINAL").setValue(Value(hoje.addDays(-1)));
            // A past date brings a message but no Abort, and the due date that is derived from
            // this field stays empty.
            r.VENCIMENTO_ORIGINAL->exit();
            EXPECT_EQ(ui.lastMessage()->text, "Data de vencimento não pode ser menor que a data atual!");
            EXPECT_TRUE(c.fieldByName("VENCIMENTO").isNull());
            c.fieldByName("VENCIMENTO_ORIGINAL").setValue(Value(hoje.addDays(20)));
            r.VENCIMENTO_ORIGINAL->exit();
            // An accepted date is carried over to VENCIMENTO unchanged.
            EXPECT_DOUBLE_EQ(c.fieldByName("VENCIMENTO").asFloat(), hoje.addDays(20).value);
            ui.answerNext("Dados alterados", ui::Result_No);
            r.B_Sair->click();
        });
        d.b_adiciona->click();
        d.B_Cancela->click();
    });
}

TEST_F(BaixaCheque, WithoutParametersForTheWorkstationNoPortIsOpened) {
    // Reader switched on, but no parameter row for this workstation.
    leitor("");
    abre();
    posiciona(2);
    baixa([&](Dialogo& d) {
        ui.onModal<Detalhe>([&](Detalhe& r) {
            EXPECT_FALSE(r.PortaLeitor().connected());
            EXPECT_TRUE(r.CODIGO_BARRA->readOnly());
            EXPECT_TRUE(r.b_codbarra->enabled());
            // The cheque's own fields are locked because the reader is in use, even though no port
            // could be set up.
            for (ui::Control* c : std::initializer_list<ui::Control*>{r.CODIGO_BANCO, r.CODIGO_AGENCIA, r.NUMERO_CONTA,
                                                                      r.NUMERO_CHEQUE})
                EXPECT_TRUE(c->readOnly()) << c->name();
            r.b_codbarra->click();
            EXPECT_FALSE(r.CODIGO_BARRA->readOnly()) << "the button lets the line be typed";
            ui.answerNext("Dados alterados", ui::Result_No);
            r.B_Sair->click();
        });
        d.b_adiciona->click();
        d.B_Cancela->click();
    });
}

TEST_F(BaixaCheque, TheSerialReaderFillsTheChequeFromItsPacket) {
    // A pseudo-terminal stands in for the reader: the test writes to the master end while the
    // window opens the other end as its serial port.
    int mestre = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(mestre, 0);
    ASSERT_EQ(grantpt(mestre), 0);
    // The other end can't be opened until it has been granted and unlocked.
    ASSERT_EQ(unlockpt(mestre), 0);
    // ptsname returns a buffer that later calls may overwrite; passing it as a std::string copies
    // the path at once.
    leitor("S", ptsname(mestre));
    abre();
    posiciona(2);
    baixa([&](Dialogo& d) {
        ui.onModal<Detalhe>([&](Detalhe& r) {
            ASSERT_TRUE(r.PortaLeitor().connected());
            EXPECT_EQ(r.PortaLeitor().settings().baudRate, 2400) << "115200 is not offered";
            EXPECT_EQ(r.PortaLeitor().settings().dataBits, 8);
            EXPECT_EQ(r.PortaLeitor().settings().stopBits, files::StopBits::Two);
            EXPECT_EQ(r.PortaLeitor().settings().parity, files::Parity::Space) << "\"nenhum\" is not \"Nenhum\"";
            EXPECT_EQ(r.Lampada->hint(), "Leitor Ativado");
            // The line comes from the port, so the field itself stays closed to typing.
            EXPECT_TRUE(r.CODIGO_BARRA->readOnly());
            // The packet is framed by the control characters 2 and 3, and its extra < and : are
            // dropped like the separators. A hex escape takes in all hex digits that follow it,
            // and the < ends the first one.
            const std::string pacote = "\x02<" + kLinha + ":\x03";
            ASSERT_EQ(write(mestre, pacote.data(), pacote.size()), ssize_t(pacote.size()));
            auto* timer = dynamic_cast<ui::Timer*>(r.findComponent("ComDataPacket1"));
            // The bytes may take a moment to arrive, so the timer is fired by hand up to 50 times
            // with 2 ms between, about 100 ms at most. The loop ends as soon as the line is
            // filled.
            for (int i = 0; i < 50 && cheques().fieldByName("CODIGO_BARRA").isNull(); ++i) {
                usleep(2000);
                timer->fire();
            }
            EXPECT_EQ(cheques().fieldByName("NUMERO_CHEQUE").asString(), "000123");
            // The two literals join into the 30 characters of the stripped line, 29 + 1.
            EXPECT_EQ(cheques().fieldByName("CODIGO_BARRA").asString(), "23712345678000123123456654321" "9");
            ui.answerNext("Dados alterados", ui::Result_No);
            r.B_Sair->click();
        });
        d.b_adiciona->click();
        d.B_Cancela->click();
    });
    // Closed after the dialog has gone, so the port keeps its other end for as long as the window
    // uses it.
    close(mestre);
}
