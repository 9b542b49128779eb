// The title window: approval of manual titles, the bank-account check, the origin choices,
// the instruction locks, re-reading a title and the exits of its codes.
#include "tests/receivables/TituloFixture.h"

#include "framework/routines/Controles.h"
#include "platform/data/UpdateSql.h"
#include "platform/files/FileIO.h"
#include "platform/report/Output.h"
#include "platform/rtl/Exceptions.h"
#include "receivables/U_GerarParcelasContasReceber.h"

using data::Value;


class TituloReceber : public Receber {
protected:
    // The window opened by "Altera" on the title; `fn` runs while it is shown.
    void altera(int chave, std::function<void(TF_Titulo_Receber_Novo_Detalhe&)> fn) {
        naChave(chave);
        ui.onModal<TF_Titulo_Receber_Novo_Detalhe>([&](TF_Titulo_Receber_Novo_Detalhe& w) {
            fn(w);
            if (w.visible()) {
                if (editando()) lista->Q_Titulo_Receber->cancel();
                w.close();
            }
        });
        lista->B_AlteraClick();
    }
    bool editando() {
        auto s = lista->Q_Titulo_Receber->state();
        return s == data::DatasetState::Edit || s == data::DatasetState::Insert;
    }
};

TEST_F(TituloReceber, AManualTitleIsSentToApprovalAndCannotBeSentTwice) {
    // the manual-title report kept with the title: its PDF as a stub here
    const report::Backend antigo = report::currentBackend();
    report::Backend pdf;
    pdf.writePdf = [](const report::Document&, const std::string& caminho) { files::writeTextFile(caminho, "%PDF"); };
    report::setBackend(pdf);
    struct Restaura {
        report::Backend b;
        ~Restaura() { report::setBackend(b); }
    } restaura{antigo};
    exec("INSERT INTO KALDO_FIN.PARAMETROS (CODIGO_EMPRESA, OBRIG_APROV_RECEBER_MANUAIS) VALUES (1, 1)");
    titulo({.chave = 1});
    altera(1, [&](TF_Titulo_Receber_Novo_Detalhe& w) {
        ASSERT_TRUE(w.B_EnviarAprovacao->visible());
        EXPECT_EQ(w.B_EnviarAprovacao->caption(), "Enviar Aprovação");
        ui.answerNext("Deseja Enviar para Aprovação o Título à Receber?", ui::Result_Yes);
        w.B_EnviarAprovacao->click();
        EXPECT_EQ(w.B_EnviarAprovacao->caption(), "Retornar Edição");
        EXPECT_EQ(campo("DESCRICAO_SITUACAO_APROVACAO").asString(), "Aguardando Aprovação");
        EXPECT_TRUE(w.edtValor->readOnly());   // sent: the document is locked
        EXPECT_THROW(w.B_EnviarAprovacao->click(), rtl::Abort);
        EXPECT_EQ(ui.lastMessage()->text,
                  "Existem Solicitações Pendentes de Aprovação para este Título! Aguarde passar pelo processo de "
                  "Aprovação para Reabrir e realizar novas alterações!.");
    });
    EXPECT_EQ(data::valueAsString(valor("SELECT SITUACAO_APROVACAO FROM KALDO_FIN.TITULO_RECEBER")), "N");
    EXPECT_EQ(data::valueAsString(valor("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER_ANEXO WHERE SEQUENCIAL_TITULO_RECEBER = 1")),
              "1");
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(TituloReceber, AnApprovedTitleReturnsToEditingAndASettledOneRefusesBoth) {
    exec("INSERT INTO KALDO_FIN.PARAMETROS (CODIGO_EMPRESA, OBRIG_APROV_RECEBER_MANUAIS) VALUES (1, 1)");
    titulo({.chave = 1, .situacao = "A"});
    titulo({.chave = 2, .situacao = "A", .baixa = hoje});
    altera(1, [&](TF_Titulo_Receber_Novo_Detalhe& w) {
        ui.answerNext("Título a Receber já Aprovado! Deseja Deseja remover a aprovação?", ui::Result_Yes);
        w.B_EnviarAprovacao->click();
        EXPECT_EQ(w.B_EnviarAprovacao->caption(), "Enviar Aprovação");
    });
    EXPECT_EQ(data::valueAsString(valor("SELECT SITUACAO_APROVACAO FROM KALDO_FIN.TITULO_RECEBER WHERE "
                                        "SEQUENCIAL_TITULO_RECEBER = 1")),
              "P");
    lista->release();
    lista = nullptr;
    altera(2, [&](TF_Titulo_Receber_Novo_Detalhe& w) {
        EXPECT_THROW(w.B_EnviarAprovacao->click(), rtl::Abort);
        EXPECT_EQ(ui.lastMessage()->text, "Operação não permitida! O Título já foi baixado.");
    });
}

// The return wizard's title is not saved before it is sent: its insert stays pending and is
// written when the wizard's save applies it.
TEST_F(TituloReceber, AReturnTitleSentToApprovalIsStillWrittenWhenTheWizardSavesIt) {
    exec("INSERT INTO KALDO_FIN.PARAMETROS (CODIGO_EMPRESA, OBRIG_APROV_RECEBER_MANUAIS) VALUES (1, 1)");
    naChave(0);
    janela().ModoDevolucao = true;
    ui.onModal<TF_Titulo_Receber_Novo_Detalhe>([&](TF_Titulo_Receber_Novo_Detalhe& w) {
        campo("NUMERO_TITULO").setString("900");
        campo("CODIGO_EMPENHO").setValue(Value(310));
        campo("CODIGO_CLIENTE").setValue(Value(10));
        campo("VALOR").setFloat(50);
        db.startTransaction();   // the wizard's
        ui.answerNext("Deseja Enviar para Aprovação o Título à Receber?", ui::Result_Yes);
        w.B_EnviarAprovacaoClick();
        EXPECT_EQ(campo("SITUACAO_APROVACAO").asString(), "N");
        w.B_GravaClick();
        EXPECT_EQ(data::valueAsString(valor("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = '900'")),
                  "1");
        db.commit();
    });
    lista->B_NovoClick();
    EXPECT_TRUE(ui.scriptDone());
}

// The "Boleto" tab enables its buttons for a collection title, then the supplier
// authorization code leaves only "Visualiza" and "Envia"; a window made read-only by its
// opener keeps them off when it shows a title without that code.
TEST_F(TituloReceber, TheBoletoButtonsFollowTheTabAndTheSupplierAuthorisation) {
    exec("INSERT INTO KALDO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO) VALUES (1, 'COBRANCA', 'CO')");
    titulo({.chave = 1});
    titulo({.chave = 2});
    exec("UPDATE KALDO_FIN.TITULO_RECEBER SET ID_ESPECIE_COBRANCA = 1");
    exec("UPDATE KALDO_FIN.TITULO_RECEBER SET SUPPLIER_CODIGO_AUTORIZACAO = 'AUT-9' WHERE SEQUENCIAL_TITULO_RECEBER = 1");
    altera(1, [&](TF_Titulo_Receber_Novo_Detalhe& w) {
        w.PageControl1->setActivePage(w.TabSheetBoleto);
        w.PageControl1Change();
        EXPECT_TRUE(w.btnVisualizaBoleto->enabled());
        EXPECT_TRUE(w.btnEnvia->enabled());
        EXPECT_FALSE(w.btnNovoBoleto->enabled());
        EXPECT_FALSE(w.btnSubstituirBoleto->enabled());
        EXPECT_FALSE(w.btnComplementar->enabled());
    });
    lista->release();
    lista = nullptr;
    naChave(2);
    U_KALDO::HabilitaControles(janela(), false);
    ui.onModal<TF_Titulo_Receber_Novo_Detalhe>([&](TF_Titulo_Receber_Novo_Detalhe& w) {
        EXPECT_FALSE(w.btnNovoBoleto->enabled());
        EXPECT_FALSE(w.btnVisualizaBoleto->enabled());
        lista->Q_Titulo_Receber->cancel();
        w.close();
    });
    lista->B_AlteraClick();
}

TEST_F(TituloReceber, TheBankAccountMustBelongToTheTitlesBank) {
    titulo({.chave = 1, .banco = 237, .conta = 2371});
    titulo({.chave = 2, .baixa = hoje, .banco = 237, .conta = 2371});
    altera(1, [&](TF_Titulo_Receber_Novo_Detalhe& w) {
        campo("SEQUENCIAL_CONTA_CORRENTE").setValue(Value(11));   // an account of another bank
        EXPECT_THROW(w.ValidaContaCorrente(), rtl::Abort);
        EXPECT_EQ(ui.lastMessage()->text, "Conta corrente inválida ou não pertence ao banco informado!");
        EXPECT_TRUE(campo("SEQUENCIAL_CONTA_CORRENTE").isNull());
        EXPECT_TRUE(w.PesquisarConta);
    });
    lista->release();
    lista = nullptr;
    altera(2, [&](TF_Titulo_Receber_Novo_Detalhe& w) {
        campo("SEQUENCIAL_CONTA_CORRENTE").setValue(Value(11));
        EXPECT_NO_THROW(w.ValidaContaCorrente());   // a settled title is only remembered
        EXPECT_EQ(w.old_conta, 11);
    });
}

TEST_F(TituloReceber, AnAccountWithACorrespondentMovesTheTitleToIt) {
    exec("UPDATE KALDO_FIN.BANCO SET BANCO_CORRESPONDENTE = 1 WHERE CODIGO_BANCO = 237");
    exec("UPDATE KALDO_FIN.CONTA_CORRENTE SET SEQ_CONTA_CORRESPONDENTE = 11 WHERE SEQUENCIAL_CONTA_CORRENTE = 2371");
    titulo({.chave = 1});
    altera(1, [&](TF_Titulo_Receber_Novo_Detalhe& w) {
        campo("CODIGO_BANCO").setValue(Value(237));
        campo("SEQUENCIAL_CONTA_CORRENTE").setValue(Value(2371));
        campo("NUMERO_CONTA").setString("23710");
        w.ValidaContaCorrente();
        EXPECT_EQ(campo("CODIGO_BANCO").asInteger(), 1);
        EXPECT_EQ(campo("SEQUENCIAL_CONTA_CORRENTE").asInteger(), 11);
        EXPECT_EQ(campo("NUMERO_CONTA").asString(), "00110");
        EXPECT_EQ(campo("BANCO_CORRESPONDENTE").asInteger(), 237);
        EXPECT_EQ(campo("SEQ_CONTA_CORRESPONDENTE").asInteger(), 2371);
        EXPECT_EQ(campo("NOME_CONTA_CORRES").asString(), "COBRANCA BRADESCO");
    });
}

TEST_F(TituloReceber, TheOriginChoicesFollowTheTitle) {
    titulo({.chave = 1, .origem = "F"});
    altera(1, [&](TF_Titulo_Receber_Novo_Detalhe& w) {
        ASSERT_EQ(w.AdrockDBRadioGroup1->items().size(), 6u);
        EXPECT_EQ(w.AdrockDBRadioGroup1->items()[5], "Conversão");
        for (int i = 0; i < 6; ++i) EXPECT_FALSE(w.AdrockDBRadioGroup1->itemEnabled(i)) << i;
        EXPECT_TRUE(w.edtNumero->readOnly());   // billed: the document is locked
    });
    lista->release();
    lista = nullptr;
    exec("UPDATE KALDO.CONFIG_KALDO SET UTILIZA_ACADEMICO = 1");
    mostra();
    ui.onModal<TF_Titulo_Receber_Novo_Detalhe>([&](TF_Titulo_Receber_Novo_Detalhe& w) {
        ASSERT_EQ(w.AdrockDBRadioGroup1->items().size(), 7u);
        EXPECT_EQ(w.AdrockDBRadioGroup1->items()[6], "Conversão");
        std::vector<bool> habilitados;
        for (int i = 0; i < 7; ++i) habilitados.push_back(w.AdrockDBRadioGroup1->itemEnabled(i));
        EXPECT_EQ(habilitados, (std::vector<bool>{true, true, false, false, false, false, false}));
        // saved and back in edit (as an instruction does): a "Diversos" title may still
        // become a "Previsões" one; a billed one may not
        for (const char* origem : {"D", "F"}) {
            campo("ORIGEM").setString(origem);
            lista->vSelecao = true;
            lista->Q_Titulo_Receber->post();
            lista->Q_Titulo_Receber->edit();
            EXPECT_EQ(w.AdrockDBRadioGroup1->itemEnabled(0), std::string(origem) == "D") << origem;
            EXPECT_EQ(w.AdrockDBRadioGroup1->itemEnabled(1), std::string(origem) == "D") << origem;
            for (int i = 2; i < 7; ++i) EXPECT_FALSE(w.AdrockDBRadioGroup1->itemEnabled(i)) << origem << i;
        }
        lista->Q_Titulo_Receber->cancel();
        lista->Q_Titulo_Receber->cancelUpdates();
        w.close();
    });
    lista->B_NovoClick();
}

// A user without the right to change titles gets a title of another origin with its document
// locked; the title's species stays writable.
TEST_F(TituloReceber, WithoutTheRightToChangeTheDocumentIsLockedButNotTheSpecies) {
    exec("UPDATE KALDO_RH.FUNCIONARIO SET ALTERAR_TITULO = '0'");
    titulo({.chave = 1, .origem = "D"});
    altera(1, [&](TF_Titulo_Receber_Novo_Detalhe& w) {
        EXPECT_TRUE(w.edtNumero->readOnly());
        EXPECT_TRUE(w.edtValor->readOnly());
        EXPECT_FALSE(w.edtEspecie->readOnly());
    });
}

TEST_F(TituloReceber, InstructionsOnTheDiscountOrTheLocalCompanyLockThem) {
    exec("INSERT INTO KALDO_FIN.INSTRUCAO_COBRANCA (CODIGO_INSTRUCAO_COBRANCA, DESCRICAO, CAMPO_MODIFICACAO) "
         "VALUES (9, 'CONCEDER DESCONTO', 'T')");
    titulo({.chave = 1});
    titulo({.chave = 2});
    exec("INSERT INTO KALDO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_TITULO_RECEBER, CODIGO_INSTRUCAO_COBRANCA) VALUES (1, 9)");
    altera(1, [&](TF_Titulo_Receber_Novo_Detalhe& w) {
        EXPECT_FALSE(w.edtDesconto->enabled());
        EXPECT_FALSE(w.dtDesconto->enabled());
        EXPECT_TRUE(w.edtLocal->enabled());
    });
    lista->release();
    lista = nullptr;
    altera(2, [&](TF_Titulo_Receber_Novo_Detalhe& w) { EXPECT_TRUE(w.edtDesconto->enabled()); });
}

TEST_F(TituloReceber, ReReadingATitleTakesTheDatabasesValuesWithoutWritingThem) {
    titulo({.chave = 1});
    altera(1, [&](TF_Titulo_Receber_Novo_Detalhe& w) {
        exec("UPDATE KALDO_FIN.TITULO_RECEBER SET VALOR = 750, ABATIMENTO = 250 WHERE SEQUENCIAL_TITULO_RECEBER = 1");
        const auto modifica = lista->Upd_Titulo_Receber->modifySql.text();
        w.AtualizaTituloReceber();
        EXPECT_EQ(campo("VALOR").asFloat(), 750);
        EXPECT_EQ(campo("ABATIMENTO").asFloat(), 250);
        EXPECT_EQ(lista->Upd_Titulo_Receber->modifySql.text(), modifica);
        EXPECT_TRUE(editando());
    });
    EXPECT_EQ(data::valueAsFloat(valor("SELECT VALOR FROM KALDO_FIN.TITULO_RECEBER")), 750);
}

TEST_F(TituloReceber, TheExitsOfTheCodesFillNamesAndRefuseUnusableCodes) {
    exec("INSERT INTO KALDO_FIN.INDICE (CODIGO_INDICE, DESCRICAO, MASCARA, CIFRA) VALUES (2, 'Dólar', ',0.00', 'US$')");
    exec("INSERT INTO KALDO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, TIPO, DESCRICAO, CODIGO_BANCO, "
         "PERCENTUAL_MORA_DIARIA, MULTA) VALUES (5, 'CO', 'COBRANCA BRADESCO', 237, 0.2, 2)");
    titulo({.chave = 1, .cliente = std::nullopt});
    altera(1, [&](TF_Titulo_Receber_Novo_Detalhe& w) {
        campo("CODIGO_CLIENTE").setValue(Value(11));
        w.edtCliente->setText("11");
        EXPECT_THROW(w.ClienteExit(), rtl::Abort);
        EXPECT_EQ(ui.lastMessage()->text,
                  "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");
        campo("CODIGO_CLIENTE").setValue(Value(10));
        w.edtCliente->setText("10");
        w.ClienteExit();
        EXPECT_EQ(campo("CODIGO_CEDENTE").asInteger(), 10);   // its own assignor
        EXPECT_EQ(campo("RAZAO_SOCIAL_CEDENTE").asString(), "Açougue Alfa");
        EXPECT_EQ(w.lblCgc->caption(), "11444777000161");
        // a registered-collection species fixes the bank and brings its mora and fine
        campo("ID_ESPECIE_COBRANCA").setValue(Value(5));
        w.EspecieCobrancaExit();
        EXPECT_EQ(campo("CODIGO_BANCO").asInteger(), 237);
        EXPECT_FALSE(w.edtBanco->enabled());
        campo("VALOR").setFloat(1000);
        w.ValorExit();
        EXPECT_DOUBLE_EQ(campo("MORA_DIARIA").asFloat(), 2);   // 0.2 % of the value a day
        EXPECT_DOUBLE_EQ(campo("MULTA").asFloat(), 2);
        // a value in another currency shows the summary's title-currency column with its symbol
        for (auto [indice, visivel, cifra] : {std::tuple{2, true, "US$"}, std::tuple{1, false, ""}}) {
            campo("CODIGO_INDICE").setValue(Value(indice));
            w.ValorExit();
            EXPECT_EQ(w.lblMoedaTitulo->visible(), visivel) << indice;
            EXPECT_EQ(w.lblMoedaTitulo->caption(), cifra) << indice;
            EXPECT_EQ(w.findComponent("edtCotacao") && static_cast<ui::Control*>(w.findComponent("edtCotacao"))->visible(),
                      visivel);
        }
        // leaving the discount at 0 empties and locks its date
        campo("DATA_DESCONTO").setDateTime(hoje);
        campo("DESCONTO").setFloat(0);
        w.DescontoExit();
        EXPECT_TRUE(campo("DATA_DESCONTO").isNull());
        EXPECT_TRUE(w.dtDesconto->readOnly());
    });
}

// Leaving the collection species runs the tab's own refresh: on the "Boleto" tab its buttons
// follow the species just chosen.
TEST_F(TituloReceber, LeavingTheCollectionSpeciesRefreshesTheBoletoTab) {
    exec("INSERT INTO KALDO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO) VALUES (1, 'CARTEIRA', 'CA')");
    exec("INSERT INTO KALDO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO, CODIGO_BANCO) "
         "VALUES (2, 'COBRANCA', 'CO', 237)");
    titulo({.chave = 1});
    exec("UPDATE KALDO_FIN.TITULO_RECEBER SET ID_ESPECIE_COBRANCA = 1");
    altera(1, [&](TF_Titulo_Receber_Novo_Detalhe& w) {
        w.PageControl1->setActivePage(w.TabSheetBoleto);
        w.PageControl1Change();
        EXPECT_FALSE(w.btnNovoBoleto->enabled());
        for (auto [especie, habilita] : {std::pair{2, true}, std::pair{1, false}}) {
            campo("ID_ESPECIE_COBRANCA").setValue(Value(especie));
            w.EspecieCobrancaExit();
            EXPECT_EQ(w.btnNovoBoleto->enabled(), habilita) << especie;
            EXPECT_EQ(w.btnVisualizaBoleto->enabled(), habilita) << especie;
        }
    });
}

TEST_F(TituloReceber, ALookupWritesTheChosenCodeAndRunsItsExit) {
    titulo({.chave = 1, .cliente = std::nullopt});
    altera(1, [&](TF_Titulo_Receber_Novo_Detalhe& w) {
        ui.onModal<TF_PesquisaGlobal>([](TF_PesquisaGlobal& p) {
            p.Word_Search->setText("alf");
            p.B_Pesquisa->click();
            ASSERT_EQ(p.Query->recordCount(), 1);
            p.B_OK->click();
        });
        w.btnCliente->click();
        EXPECT_EQ(campo("CODIGO_CLIENTE").asInteger(), 10);
        EXPECT_EQ(campo("RAZAO_SOCIAL_CLIENTE").asString(), "Açougue Alfa");
    });
    EXPECT_TRUE(ui.scriptDone());
}

// The counter follows the number's instalment field; a number without separator is all
// instalment field, and a field that is no whole number, or a company without parameters,
// starts the count at 1.
TEST(ParcelasReceber, TheFirstNewInstalmentFollowsTheNumbersInstalmentField) {
    struct Caso {
        const char *numero, *separador, *prefixo;
        long long contador;
    } casos[] = {{"123/1", "-", "123", 2}, {"500", "-", "", 501}, {"AB", "-", "", 1},
                 {"77.2", ".", "77", 3},    {"9-X", "-", "9", 1},  {"123/1", "", "123", 1}};
    for (const Caso& c : casos) {
        receber::ProximaParcela p = receber::SeparaParcela(c.numero, c.separador);
        EXPECT_EQ(p.prefixo, c.prefixo) << c.numero;
        EXPECT_EQ(p.contador, c.contador) << c.numero;
    }
}

class ParcelasTituloReceber : public TituloReceber {
protected:
    // The dialog run on title 500 with `qtde` instalments, the rule and the answer given.
    void gera(const char* qtde, int regra, int resposta = ui::Result_Yes) {
        altera(500, [&](TF_Titulo_Receber_Novo_Detalhe& w) {
            ui.onModal<TF_GerarParcelasContasReceber>([&](TF_GerarParcelasContasReceber& d) {
                EXPECT_EQ(d.Edit1->text(), "1");
                EXPECT_EQ(d.Label7->caption(), "400,00");
                d.Edit1->setText(qtde);
                d.Edit1Exit();
                EXPECT_EQ(d.Label7->caption(), "400,00");   // the value of each instalment
                d.AdrockRadioGroup1->setItemIndex(regra);
                ui.answerNext("Confirma a criação das parcelas?", resposta);
                d.B_OKClick();
                d.close();
            });
            w.b_parcelaClick();
        });
    }
    std::vector<std::vector<data::Value>> titulos() {
        return mem.query("SELECT NUMERO_TITULO, DATA_VENCIMENTO, DATA_VENCIMENTO_ORIGINAL, VALOR, CODIGO_EMPENHO "
                         "FROM KALDO_FIN.TITULO_RECEBER ORDER BY DECODE(SEQUENCIAL_TITULO_RECEBER, 500, 0, 600, 1, 2), "
                         "SEQUENCIAL_TITULO_RECEBER")
            .rows;
    }
    const rtl::DateTime venc = rtl::DateTime::encode(2024, 6, 20);
};

// Three instalments of a 400,00 title are three new titles of 400,00 each, numbered after it
// and due 30, 60 and 90 days after it (or all on its date under "Fixo"); the title is left as
// it was.
TEST_F(ParcelasTituloReceber, InstalmentsCopyTheTitleWithTheirNumbersAndDueDates) {
    for (int regra : {1, 0}) {
        SCOPED_TRACE(regra);
        exec("DELETE FROM KALDO_FIN.TITULO_RECEBER");
        exec("DELETE FROM KALDO.CLAUSULA_IN");
        exec("DELETE FROM KALDO_FIN.PARAMETROS");
        exec("INSERT INTO KALDO_FIN.PARAMETROS (CODIGO_EMPRESA, SEPARADOR_SUFIXO_PARCELA) VALUES (1, '-')");
        titulo({.chave = 500, .numero = "123/1", .valor = 400});
        if (lista) lista->release();
        lista = nullptr;
        gera("3", regra);
        EXPECT_EQ(ui.lastMessage()->text, "Parcelas geradas com sucesso !");
        auto r = titulos();
        ASSERT_EQ(r.size(), 4u);
        const char* numeros[] = {"123/1", "123-2", "123-3", "123-4"};
        for (int i = 0; i < 4; ++i) {
            const auto& t = r[size_t(i)];
            EXPECT_EQ(data::valueAsString(t[0]), numeros[i]);
            EXPECT_EQ(data::valueAsDateTime(t[1]).value, venc.addDays(regra == 1 ? 30 * i : 0).value);
            EXPECT_EQ(data::valueAsDateTime(t[2]).value, data::valueAsDateTime(t[1]).value);
            EXPECT_NEAR(data::valueAsFloat(t[3]), 400, 1e-9);
            EXPECT_EQ(data::valueAsInteger(t[4]), 310);
        }
        EXPECT_EQ(data::valueAsInteger(valor("SELECT COUNT(*) FROM KALDO.CLAUSULA_IN WHERE CHAVE = 33")), 3);
        EXPECT_FALSE(db.inTransaction());     // each instalment committed
    }
}

// A paid title has instalments too; a count of 0 makes none and still reports success;
// answering No makes none and says nothing.
TEST_F(ParcelasTituloReceber, CountZeroAndNoMakeNothing) {
    titulo({.chave = 500, .numero = "500", .valor = 400, .baixa = rtl::DateTime::encode(2024, 6, 1)});
    gera("0", 1);
    EXPECT_EQ(ui.lastMessage()->text, "Parcelas geradas com sucesso !");
    EXPECT_EQ(titulos().size(), 1u);
    const size_t mensagens = ui.messages().size();
    lista->release();
    lista = nullptr;
    gera("2", 1, ui::Result_No);
    EXPECT_EQ(ui.messages().size(), mensagens + 1);   // only the question
    EXPECT_EQ(titulos().size(), 1u);
    lista->release();
    lista = nullptr;
    gera("1", 1);
    auto r = titulos();
    ASSERT_EQ(r.size(), 2u);   // no parameter row: the count starts at 1
    EXPECT_EQ(data::valueAsString(r[1][0]), "1");
}

// A second instalment whose number exists stops the run; the first one stays committed.
TEST_F(ParcelasTituloReceber, AnExistingNumberStopsTheRunAfterTheInstalmentsMade) {
    exec("INSERT INTO KALDO_FIN.PARAMETROS (CODIGO_EMPRESA, SEPARADOR_SUFIXO_PARCELA) VALUES (1, '-')");
    titulo({.chave = 500, .numero = "123/1", .valor = 400});
    titulo({.chave = 600, .numero = "123-3", .valor = 50});
    gera("3", 1);
    EXPECT_EQ(ui.lastMessage()->text, "Operação não permitida! Já existe um título a receber com este mesmo número, "
                                      "cliente, data emissão, espécie e empresa!");
    auto r = titulos();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(data::valueAsString(r[2][0]), "123-2");
    EXPECT_EQ(data::valueAsInteger(valor("SELECT COUNT(*) FROM KALDO.CLAUSULA_IN WHERE CHAVE = 33")), 1);
}

// "Atualizar" makes the boleto of the title as saved: a change typed into the title is
// saved first, and the title stays open for more.
TEST_F(TituloReceber, UpdatingTheBoletoSavesTheTitleFirst) {
    titulo({.chave = 1});
    altera(1, [&](TF_Titulo_Receber_Novo_Detalhe& w) {
        campo("VALOR").setFloat(777);
        w.btnNovoBoletoClick();   // stops at the homologation of its account
        EXPECT_TRUE(editando());
    });
    EXPECT_EQ(data::valueAsFloat(valor("SELECT VALOR FROM KALDO_FIN.TITULO_RECEBER")), 777);
}
