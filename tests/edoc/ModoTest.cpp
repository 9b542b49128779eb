// Emission modes, service status, the manager's mode at start-up, the failure panel,
// certificate expiry, technical-note dates and the EPEC control.
#include "framework/routines/Chaves.h"
#include "platform/data/Field.h"
#include "platform/net/testing/StandinServer.h"
#include "tests/edoc/Fixture.h"
#include "edoc/U_eDocContingenciaEPEC.h"

using net::testing::Reply;

class Modo : public Edoc {
protected:
    // Load list 1 has to exist before `abre` opens the console on it.
    Modo() { romaneioFaturado(1, 1); }
    // Runs `passos` on the console opened on load list 1.
    void abre(std::function<void(TF_eDoc&)> passos) { abreRomaneio({1}, std::move(passos)); }
    // Walks through all recorded requests and keeps the last match, so earlier calls to the same
    // path do not matter. The result is empty when the path was not requested, which looks the
    // same as a request without a query.
    std::string ultimaQuery(const char* caminho) {
        std::string q;
        for (const auto& r : manager.servidor().requests())
            if (r.path == caminho) q = r.query;
        return q;
    }
};

TEST_F(Modo, TheStatusQueryShowsTheServicesAndTheModeAndRestsForThreeMinutes) {
    manager.modo("SVCRS");
    abre([&](TF_eDoc& f) {
        auto& t = f.tela();
        f.btnAtualizaStatusClick();
        EXPECT_EQ(t.lblAmbiente->caption(), "Homologação");
        EXPECT_EQ(t.lblSefaz->caption(), "Serviço em Operação");
        EXPECT_EQ(t.lblScan->caption(), "Serviço SCAN inativo");
        // The manager said SVCRS, but the item is shared by both SVC modes and its text follows
        // the company's state.
        EXPECT_EQ(t.comboModo->itemIndex(), 2);
        EXPECT_EQ(t.comboModo->text(), "SVC-AN");   // the company's state (SP) gives SVC-AN
        EXPECT_TRUE(t.GroupBoxMotivoContingencia->visible());
        EXPECT_FALSE(t.btnAtualizaStatus->enabled());
        EXPECT_TRUE(t.TimerAtualizaStatus->enabled());
        // Fires the timer by hand in place of the three-minute wait.
        t.TimerAtualizaStatus->fire();
        EXPECT_TRUE(t.btnAtualizaStatus->enabled());

        // An expired certificate in the reply takes the panel; the next clean reply gives it back.
        manager.certificadoVencido(true);
        manager.vencimentoCertificado("01/05/2024 10:00:00");
        f.btnAtualizaStatusClick();
        EXPECT_TRUE(t.pnlStatusComunicacaoManager->visible());
        EXPECT_NE(t.MemoMensagemFalhaComunicacao->text().find("Atenção! Certificado vencido em 01/05/2024 10:00:00"),
                  std::string::npos);
        // An expired certificate blocks sending as well as showing the panel.
        EXPECT_FALSE(t.btnEnvia->enabled());
        EXPECT_FALSE(t.btnAtualizaStatus->enabled());
        EXPECT_FALSE(t.TimerAtualizaStatus->enabled());   // stopped before the timer
        manager.certificadoVencido(false);
        // The timer that enabled the button earlier is stopped in this state, so the test enables
        // it by hand before asking again.
        t.btnAtualizaStatus->setEnabled(true);
        f.btnAtualizaStatusClick();
        EXPECT_FALSE(t.pnlStatusComunicacaoManager->visible());
        EXPECT_TRUE(t.btnEnvia->enabled());
    });
}

TEST_F(Modo, InEpecModeTheStatusQueryDoesNothing) {
    manager.modo("EPEC");
    abre([&](TF_eDoc& f) {
        // Counted inside the open console, because opening it makes requests of its own; only
        // those of the click should show in the difference.
        size_t antes = manager.servidor().requestCount();
        f.btnAtualizaStatusClick();
        EXPECT_EQ(manager.servidor().requestCount(), antes);
    });
}

TEST_F(Modo, SwitchingTheModeAsksTheManagerFirst) {
    abre([&](TF_eDoc& f) {
        auto& t = f.tela();
        // The answer is queued before the selection because the question is asked while `select`
        // is still running.
        ui.answerNext("Deseja realmente mudar o Modo de Transmissão?", ui::Result_Yes);
        EXPECT_TRUE(t.comboModo->select(3));
        EXPECT_EQ(manager.modo(), "EPEC");
        // Any mode other than Normal needs a reason, so the reason box appears with the change.
        EXPECT_TRUE(t.GroupBoxMotivoContingencia->visible());
        EXPECT_EQ(ui.messages().back().text,
                  "Modo de Emissão alterado com sucesso para Contingência EPEC\rInforme o Motivo da Contingência.");

        // Declined: the combo stays on the manager's mode.
        ui.answerNext("Deseja realmente mudar o Modo de Transmissão?", ui::Result_No);
        ui::runUserAction([&] { t.comboModo->select(0); });
        // Item 3 is EPEC, left by the accepted change above, so the refused choice of Normal has
        // to be undone on screen.
        EXPECT_EQ(t.comboModo->itemIndex(), 3);

        // Refused by the manager: the error, and the combo shows the manager's real mode again.
        manager.servidor().queue("GET", "/ManagerAPIWeb/nfe/modo", Reply::text("Exception|EspdManModoException|Não"));
        ui.answerNext("Deseja realmente mudar o Modo de Transmissão?", ui::Result_Yes);
        t.comboModo->select(1);
        EXPECT_NE(ui.messages().back().text.find("Problemas ao alterar Modo! Verifique a mensagem em vermelho"),
                  std::string::npos);
        // The queued exception serves one request only. The combo must come back to EPEC, the mode
        // the manager still holds, not stay on the item just chosen.
        EXPECT_EQ(t.comboModo->itemIndex(), 3);
        EXPECT_EQ(manager.modo(), "EPEC");
    });
}

TEST_F(Modo, FsdaNotPermittedIsMarkedAndRefusedWhenChosen) {
    exec("UPDATE KALDO_VEN.PARAMETROS SET PERMITE_CONTIGENCIA_FSDA = 0");
    abre([&](TF_eDoc& f) {
        auto& t = f.tela();
        EXPECT_EQ(t.comboModo->items()[1], "FS-DA (Desabilitado)");
        // The entry was already marked when the console opened; disabling it again must not add
        // the suffix a second time.
        f.desabilitarModoEmissao(t.comboModo, 1, true);
        EXPECT_EQ(t.comboModo->items()[1], "FS-DA (Desabilitado)");
        // No answer is queued for the mode question: the parameter refuses the choice first, and
        // the manager stays in NORMAL.
        ui::runUserAction([&] { t.comboModo->select(1); });
        EXPECT_EQ(ui.messages().back().text, "O Modo \"FS-DA\" está desabilitado nos Parâmetros Comerciais.");
        EXPECT_EQ(t.comboModo->itemIndex(), 0);
        EXPECT_EQ(manager.modo(), "NORMAL");
    });
}

TEST_F(Modo, TheReasonListKeepsOnlyItsNonBlankEntries) {
    auto& f = console();
    f.carregarMotivosContingencia("Falha SEFAZ; ;Sem internet;");
    EXPECT_EQ(f.tela().ComboBoxMotivoContingencia->items(), (std::vector<std::string>{"Falha SEFAZ", "Sem internet"}));
    // Filling the list selects nothing, so the clerk has to choose a reason.
    EXPECT_EQ(f.motivoContingencia(), "");
}

TEST_F(Modo, TheEpecCounterAndItsTimer) {
    exec("UPDATE KALDO_NFE.PARAMETROS SET ATIVA_CONTROLE_EPEC = 1, CONTROLE_EPEC_INTERVALO = 5");
    abre([&](TF_eDoc& f) {
        auto& t = f.tela();
        // The parameter is in minutes and the timer in milliseconds: 5 x 60 x 1000 = 300000.
        EXPECT_EQ(t.TimerStandBy->interval(), 300000);
        EXPECT_TRUE(t.TimerStandBy->enabled());
        EXPECT_FALSE(t.pnlAlerta->visible());
        // Three notes in processing with form 4, which is what the counter looks for. The
        // 42-character prefix and a two-digit id make up the 44 characters of a key, so ids 90 to
        // 92 also keep the keys distinct.
        for (int i = 0; i < 3; ++i)
            exec("INSERT INTO KALDO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, SITUACAO, FORMA_EMISSAO, CODIGO_EMPRESA, CHAVE_ACESSO) "
                 "VALUES (:id, 'P', 4, 1, '352406112223330001815500100000090140000000' || :id)",
                 binds({{"id", 90 + i}}));
        t.TimerStandBy->fire();
        EXPECT_TRUE(t.pnlAlerta->visible());
        EXPECT_EQ(t.lblAlerta->caption(), "Documentos em Contingência não Autorizados: 3 (Transmitir)");
        bool lista = false;
        // Registered before the click, since the modal list opens during it and needs a handler to
        // close it. The flag proves the list was really shown.
        ui.onModal<TF_eDocContingenciaEPEC>([&](TF_eDocContingenciaEPEC& c) {
            lista = true;
            c.setModalResult(ui::Result_Cancel);
        });
        t.btnContingencia->userClick();
        EXPECT_TRUE(lista);
        // Sets the index directly, without the mode question, just to put the combo outside
        // Normal. The pending documents may only be sent in Normal mode.
        t.comboModo->setItemIndex(3);
        t.btnContingencia->userClick();
        EXPECT_EQ(ui.messages().back().text,
                  "A forma de emissão deve estar no Modo Normal para realizar as transmissões. Por Favor Verifique");
        exec("UPDATE KALDO_NFE.PARAMETROS SET CONTROLE_EPEC_INTERVALO = 0");
        // The query still holds the old interval; closing it makes the next use read the 0 just
        // written.
        t.Q_Parametros->close();
        EXPECT_THROW(f.HabilitarControleContingenciaEPEC(true), rtl::Abort);
        // The timer was running with the old interval, so the refusal must also stop it.
        EXPECT_FALSE(t.TimerStandBy->enabled());
    });
}

// A known word selects its item; a missing setting or an unknown word falls back to item 0 with
// the reason box hidden, and neither counts as a communication failure.
TEST_F(Modo, TheStartUpReadingSelectsTheManagersModeWord) {
    struct Caso {
        const char* resposta;
        int item;
    };
    for (Caso c : {Caso{"ModoOperacao=fs\r\n", 1}, {"Ambiente=2\r\n", 0}, {"ModoOperacao=CONTINGENCIA\r\n", 0}}) {
        if (w) {   // a console of its own for each reading
            w->release();
            w = nullptr;
        }
        // Two different questions reach this path. Only "getconfig" gets the mode under test; the
        // rest get an expiry far in the future, so no certificate warning disturbs the panel
        // checks.
        manager.servidor().on("GET", "/ManagerAPIWeb/nfe/modo", [&](const net::testing::RecordedRequest& r) {
            return Reply::text(r.query == "getconfig" ? c.resposta : "31/12/2099 23:59:59");
        });
        abre([&](TF_eDoc& f) {
            EXPECT_EQ(f.tela().comboModo->itemIndex(), c.item) << c.resposta;
            EXPECT_EQ(f.tela().GroupBoxMotivoContingencia->visible(), c.item != 0) << c.resposta;
            EXPECT_FALSE(f.tela().pnlStatusComunicacaoManager->visible());
            EXPECT_FALSE(f.tela().FSemControle);
        });
    }
}

TEST_F(Modo, TheFailurePanelShowsShortTextsLargeAndLongTextsAsTheyAre) {
    auto& f = console();
    auto& t = f.tela();
    // The two lengths sit on either side of the limit: 99 characters are still short, 100 are
    // long.
    std::string curto(99, 'x'), longo(100, 'y');
    f.exibirFalhaComunicacao(true, curto);
    // The two line breaks before a short text push it down in the memo; a long text gets none.
    EXPECT_EQ(t.MemoMensagemFalhaComunicacao->text(), "\r\n\r\n" + curto);
    EXPECT_EQ(t.MemoMensagemFalhaComunicacao->font().size, 12);
    EXPECT_TRUE(t.MemoMensagemFalhaComunicacao->font().bold());
    EXPECT_EQ(t.MemoMensagemFalhaComunicacao->alignment(), ui::TextAlign::Center);
    EXPECT_FALSE(t.GroupBoxProgresso->visible());
    EXPECT_TRUE(t.btnDocumentos->enabled());
    // During a failure the documents can still be looked at but not resolved; clearing the failure
    // enables the button again.
    EXPECT_FALSE(t.btnResolve->enabled());
    f.exibirFalhaComunicacao(true, longo);
    EXPECT_EQ(t.MemoMensagemFalhaComunicacao->text(), longo);
    EXPECT_EQ(t.MemoMensagemFalhaComunicacao->font().size, 8);
    EXPECT_EQ(t.MemoMensagemFalhaComunicacao->alignment(), ui::TextAlign::Left);
    f.exibirFalhaComunicacao(false, "");
    EXPECT_TRUE(t.GroupBoxEdoc->visible());
    EXPECT_TRUE(t.btnResolve->enabled());
}

// Whole days are counted from the fixture's day, the 12th of June. The 18 days left in June and 31
// in July make 49, which still warns; one day more gives no text. Later the same day is "today",
// not expired.
TEST_F(Modo, TheCertificatesExpiryIsCountedAgainstTheNotificationDays) {
    struct Caso {
        const char* vencimento;
        const char* aviso;
    };
    abre([&](TF_eDoc& f) {
        for (Caso c : {Caso{"31/07/2024 23:00:00", "Faltam 49 Dia(s) para vencer o Certificado Digital!"},
                       {"01/08/2024 08:00:00", ""},
                       {"12/06/2024 23:59:59", "O Certificado Digital Vence Hoje!"},
                       {"11/06/2024 10:00:00", "O Certificado Digital expirou!"}}) {
            manager.vencimentoCertificado(c.vencimento);
            f.VerificaVencimentoCertificado("nfe");
            EXPECT_EQ(f.tela().lblInfoCertificado->caption(), c.aviso) << c.vencimento;
            // The expiry itself is shown in each case, even when there is no warning beside it.
            EXPECT_EQ(f.tela().lblInfoDataCertificado->caption(), c.vencimento);
        }
        f.VerificaVencimentoCertificado("nfse");
        // The service invoice's manager is asked by city, group and CNPJ, and the blank in the
        // city name must be sent as %20.
        EXPECT_EQ(ultimaQuery("/ManagerAPIWeb/nfse/modo"),
                  "GETVENCIMENTOCERTIFICADO&nomecidade=SAO%20PAULO&Grupo=MATRIZ&CNPJ=11222333000181");
        manager.servidor().queue("GET", "/ManagerAPIWeb/nfe/modo", Reply::text("Exception|EspdManException|sem cadastro"));
        f.VerificaVencimentoCertificado("nfe");
        EXPECT_NE(ui.messages().back().text.find("Não foi possível localizar o certificado digital."), std::string::npos);
    });
}

TEST_F(Modo, ManagerSettingsAreReadFromItsConfigurationReplies) {
    abre([&](TF_eDoc& f) {
        EXPECT_EQ(f.retornaNumeroAutomatico("NFE"), "0");
        size_t antes = manager.servidor().requestCount();
        EXPECT_EQ(f.retornaNumeroAutomatico("NFSE"), "");
        // NFSE is answered with an empty text without asking the manager, as the unchanged request
        // count shows.
        EXPECT_EQ(manager.servidor().requestCount(), antes);

        manager.servidor().queue("GET", "/ManagerAPIWeb/cte/modo", Reply::text("ModoOperacao=FSDA\r\nAmbiente=2\r\n"));
        EXPECT_EQ(f.retornaModoCTe(), "CONTINGENCIA");
        EXPECT_EQ(f.tela().lblAmbiente->caption(), "Homologação");
        EXPECT_EQ(f.tela().comboModo->itemIndex(), 1);
        EXPECT_EQ(f.retornaModoCTe(), "NORMAL");

        // The numbered list of ids is kept outside the console, so it is emptied first; ids left
        // from earlier use would bring other notes into the comparison.
        U_KALDO::LimpaClausulaIn(1);
        U_KALDO::InsereClausulaIn(1, data::Value(std::stoll(texto("SELECT MAX(ID_NOTA_FISCAL) FROM KALDO_NFE.NOTA_FISCAL"))));
        f.definirImpressaoUnidadeTributada();
        EXPECT_EQ(ultimaQuery("/ManagerAPIWeb/nfe/modo"), "ImprimirUnidadeTributada=0");
        exec("UPDATE KALDO_NFE.ITEM_NOTA SET UNIDADE_TRIBUTAVEL = 'CX'");
        f.definirImpressaoUnidadeTributada();
        // The item's commercial unit now differs from its taxable unit, so both have to be
        // printed.
        EXPECT_EQ(ultimaQuery("/ManagerAPIWeb/nfe/modo"), "ImprimirUnidadeTributada=1");
        // A unit missing on either side is no difference.
        exec("UPDATE KALDO_NFE.ITEM_NOTA SET UNIDADE_TRIBUTAVEL = NULL");
        f.definirImpressaoUnidadeTributada();
        EXPECT_EQ(ultimaQuery("/ManagerAPIWeb/nfe/modo"), "ImprimirUnidadeTributada=0");
        exec("UPDATE KALDO_NFE.ITEM_NOTA SET UNIDADE_TRIBUTAVEL = UNIDADE_MEDIDA, UNIDADE_MEDIDA = NULL");
        f.definirImpressaoUnidadeTributada();
        EXPECT_EQ(ultimaQuery("/ManagerAPIWeb/nfe/modo"), "ImprimirUnidadeTributada=0");
        // Makes the units equal again, so the 1 expected below can come only from the parameter.
        exec("UPDATE KALDO_NFE.ITEM_NOTA SET UNIDADE_TRIBUTAVEL = UNIDADE_MEDIDA");
        exec("INSERT INTO KALDO.PARAMETERS (NAME, VALUE) VALUES ('strovak', '1')");
        f.definirImpressaoUnidadeTributada();
        EXPECT_EQ(ultimaQuery("/ManagerAPIWeb/nfe/modo"), "ImprimirUnidadeTributada=1");
    });
}

TEST_F(Modo, ATechnicalNoteIsInForceFromItsDateForItsMdfe) {
    exec("INSERT INTO KALDO_FIS.MDFE (ID_MDFE, CODIGO_EMPRESA) VALUES (7, 1)");
    exec("INSERT INTO KALDO_PDV.NOTA_TECNICA (ID_NOTA_TECNICA, CODIGO_TECNICO, MODELO_DOCUMENTO, VERSAO, AMBIENTE, "
         "DATA_VIGENCIA) VALUES (1, '2021.001', '58', 1.01, 'P', TO_DATE('01/03/2022', 'DD/MM/YYYY'))");
    // This note's date lies after the test's clock, so it must count as not yet in force.
    exec("INSERT INTO KALDO_PDV.NOTA_TECNICA (ID_NOTA_TECNICA, CODIGO_TECNICO, MODELO_DOCUMENTO, VERSAO, AMBIENTE, "
         "DATA_VIGENCIA) VALUES (2, '2022.001', '58', 1, 'P', TO_DATE('01/01/2025', 'DD/MM/YYYY'))");
    auto& f = console();
    double empresa = 0;
    std::string modelo;
    // ASSERT because the model and company filled in here are used by what follows; an MDF-e that
    // does not exist returns false.
    ASSERT_TRUE(TF_eDoc::dadosMDFe(7, empresa, modelo));
    EXPECT_EQ(modelo, "58");
    EXPECT_FALSE(TF_eDoc::dadosMDFe(8, empresa, modelo));
    EXPECT_TRUE(f.notaTecnica2021001Vigente(7));
    EXPECT_FALSE(f.notaTecnicaVigente("2022.001", 1, 7));   // not yet
    EXPECT_FALSE(f.notaTecnica2021001Vigente(8));           // no such MDF-e
    // With no MDF-e 8 there is no company or model to search with, so a fixed fallback date comes
    // back, not the one stored for the note.
    EXPECT_EQ(f.dataVigenciaNotaTecnicaMDFe("2021.001", 1.01, 8), rtl::DateTime::encode(2021, 1, 1));
    // Asked with company and model given directly, the same note gives its stored date.
    EXPECT_EQ(f.dataVigenciaNotaTecnicaPDV("2021.001", 1, "58", 1.01, "P", "Data_Base"), rtl::DateTime::encode(2022, 3, 1));
}
