// The console's entries, selection, log, printer preference and card-payment checks.
#include "framework/routines/Chaves.h"
#include "platform/data/Field.h"
#include "edoc/U_eDocObservacao.h"
#include "tests/edoc/Fixture.h"

using data::Value;

TEST_F(Edoc, TheLoadListEntryWithNothingToShowStillClearsItsKey) {
    U_KALDO::InsereClausulaIn(14, Value(99));
    console().gerenciarRomaneio();
    EXPECT_TRUE(ui.windows().empty());
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO.CLAUSULA_IN WHERE CHAVE = 14"), "0");
}

TEST_F(Edoc, TheNoteEntryShowsOneNoteAndHandsBackItsState) {
    auto ids = romaneioFaturado(1, 1);
    ui.onModal<TF_eDoc>([&](TF_eDoc& f) {
        EXPECT_FALSE(f.tela().TabSheetRomaneio->tabVisible());
        EXPECT_TRUE(f.tela().Panel1->visible());
        EXPECT_EQ(f.height(), 605);
        EXPECT_EQ(f.tela().edtSituacao->text(), "Digitação");
        f.tela().btnEnvia->userClick();
        f.setModalResult(ui::Result_OK);
    });
    edoc::TNFe r = console().gerenciarNFe(ids[0]);
    EXPECT_EQ(r.id_nota, ids[0]);
    EXPECT_EQ(r.situacao, "A");
    EXPECT_EQ(r.descricao_situacao, "Autorizada");

    console().gerenciarNFe(777);
    EXPECT_EQ(ui.messages().back().text, "Nenhum documento eletrônico (Próprio) a ser gerenciado");
}

TEST_F(Edoc, ACompanyWithoutNfeGetsOnlyThePrintPanel) {
    auto ids = romaneioFaturado(1, 1);
    exec("UPDATE KALDO_VEN.PARAMETROS SET UTILIZA_NFE = 0");
    ui.onModal<TF_eDoc>([&](TF_eDoc& f) {
        EXPECT_FALSE(f.tela().Panel1->visible());
        EXPECT_TRUE(f.tela().Pnl_Impressao->visible());
        EXPECT_FALSE(f.tela().BtnCancelaFormulario->enabled());
        f.setModalResult(ui::Result_OK);
    });
    console().gerenciarNFe(ids[0]);
}

TEST_F(Edoc, ResultLinesAreColouredByStateAndMode) {
    struct Caso {
        const char* situacao;
        const char* modo;
        ui::Color cor;
        const char* texto;
    };
    auto& f = console();
    for (Caso c : {Caso{"A", "", ui::clGreen, "NFe: 10 : motivo"}, {"C", "", ui::clGreen, "NFe: 10 : motivo"},
                   {"P", "FS-DA", ui::clGreen, "NFe: 10 : motivo"}, {"P", "", ui::clRed, "NFe: 10 : Código 204  motivo"},
                   {"D", "", ui::clRed, "NFe: 10 : Código 204  motivo"},
                   {"ENVIADA", "", ui::clBlack, "NFe: 10 : Código 204  motivo"}}) {
        edoc::TRetornoManager r;
        r.situacao = c.situacao;
        r.descricaoFormaEmissao = c.modo;
        r.numero_documento = "10";
        r.codigoRetorno = " 204 ";
        r.descricaoRetorno = "motivo";
        f.exibirRetorno(r, "NFe");
        auto* log = f.tela().RichProgresso;
        EXPECT_EQ(log->lines().back(), c.texto) << c.situacao;
        EXPECT_EQ(log->lineColor(log->lineCount() - 1), c.cor) << c.situacao;
        EXPECT_EQ(log->lineBold(log->lineCount() - 1), c.cor != ui::clBlack) << c.situacao;
    }
}

TEST_F(Edoc, CteAndMdfeResultLinesKnowTheirOwnContingencyAndClosedState) {
    struct Caso {
        bool mdfe;
        const char* situacao;
        const char* modo;
        ui::Color cor;
        const char* texto;
    };
    auto& f = console();
    for (Caso c : {Caso{false, "P", "FS-DA", ui::clGreen, "CTe: 10 : Resultado: motivo"},
                   {false, "P", "CONTINGENCIA", ui::clRed, "CTe: 10 : Resultado: 204  motivo"},
                   {false, "E", "", ui::clBlack, "CTe: 10 : Resultado: 204  motivo"},
                   {true, "P", "CONTINGENCIA", ui::clGreen, "MDFe: 10 : Resultado: motivo"},
                   {true, "P", "FS-DA", ui::clRed, "MDFe: 10 : Resultado: 204  motivo"},
                   {true, "E", "", ui::clGreen, "MDFe: 10 : Resultado: 204  motivo"},
                   {true, "G", "", ui::clRed, "MDFe: 10 : Resultado: 204  motivo"}}) {
        edoc::TRetornoManager r;
        r.situacao = c.situacao;
        r.descricaoFormaEmissao = c.modo;
        r.numero_documento = "10";
        r.codigoRetorno = " 204 ";
        r.descricaoRetorno = "motivo";
        if (c.mdfe) f.exibirResultadoMDFe(r);
        else f.exibirRetornoCTe(r);
        auto* log = f.tela().RichProgresso;
        EXPECT_EQ(log->lines().back(), c.texto) << c.situacao << c.modo;
        EXPECT_EQ(log->lineColor(log->lineCount() - 1), c.cor) << c.situacao << c.modo;
    }
}

TEST_F(Edoc, InCountry5860OnlyErrorLinesAlsoShowABox) {
    exec("INSERT INTO KALDO.CONFIG_KALDO (CODIGO_PAIS_EMPRESA) VALUES (5860)");
    auto& f = console();
    size_t antes = ui.messages().size();
    f.exibirLog("");
    f.exibirLog("Consultando...");
    EXPECT_EQ(ui.messages().size(), antes);
    EXPECT_EQ(f.tela().RichProgresso->lines(), (std::vector<std::string>{"", "Consultando..."}));
    f.exibirLog("falhou", ui::clRed);
    EXPECT_EQ(ui.messages().back().text,
              "Ocorreu um erro ao tentar executar o processo solicitado. Segue abaixo o erro retornado.\rfalhou");
}

// Only the rows the load-list grid shows are read: a ticked note inside a collapsed group is
// not, and the clerk's groups stay as they are.
TEST_F(Edoc, LoadListNotesInsideACollapsedGroupAreNotSelected) {
    auto ids = romaneioFaturado(1, 2);
    std::vector<std::int64_t> selecionados;
    bool continuaFechado = false;
    abreRomaneio({1}, [&](TF_eDoc& f) {
        ui::GridView* v = f.tela().cxGridRomaneio->view();
        v->columnByFieldName("NUMERO_DOCUMENTO")->setGroupIndex(0);
        v->fullCollapse();
        const std::string aberto = texto("SELECT NUMERO_DOCUMENTO FROM KALDO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :id",
                                         binds({{"id", ids[1]}}));
        int fechado = -1;
        for (const auto& r : v->viewRows())
            if (r.isGroup) {
                if (r.groupText.find(aberto) != std::string::npos) v->setExpanded(r.groupId, true);
                else fechado = r.groupId;
            }
        ASSERT_NE(fechado, -1);
        data::Query* q = f.selecionarNFe();
        for (q->first(); !q->eof(); q->next()) selecionados.push_back(q->fieldByName("ID_NOTA_FISCAL").asInteger());
        continuaFechado = !v->expanded(fechado);
    });
    EXPECT_EQ(selecionados, (std::vector<std::int64_t>{ids[1]}));
    EXPECT_TRUE(continuaFechado);
}

TEST_F(Edoc, SelectingTheLoadListGridWritesKeyOneAndCountsRedeliveries) {
    auto ids = romaneioFaturado(1, 3);
    exec("UPDATE KALDO_VEN.PEDIDO SET REENTREGA = 1 WHERE SEQUENCIAL_PEDIDO = 12");
    exec("INSERT INTO KALDO_VEN.CONTROLE_PEDIDO_ENTREGAS (ID_CONTROLE_PEDIDO_ENTREGAS, SEQUENCIAL_PEDIDO, SITUACAO, "
         "SEQUENCIAL_ROMANEIO_REENTREGA) VALUES (1, 12, 'F', 1)");
    exec("UPDATE KALDO_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL = :id", binds({{"id", ids[2]}}));
    abreRomaneio({1}, [&](TF_eDoc& f) {
        data::Query* sel = f.selecionarNFe();
        EXPECT_EQ(sel->recordCount(), 2);   // typing and processing are marked when the list opens
        EXPECT_EQ(f.tela().V_QtdeReentradaSelecionado, 1);
        f.inverterRomaneio();
        EXPECT_EQ(f.selecionarNFe()->recordCount(), 1);
        EXPECT_EQ(f.tela().V_QtdeReentradaSelecionado, 0);
        EXPECT_EQ(texto("SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 1"), std::to_string(ids[2]));
        f.marcarRomaneio(0);
        EXPECT_TRUE(f.selecionarNFe()->isEmpty());
        // The observation check: none selected, only authorised, authorised with a cancelled one.
        EXPECT_THROW(f.observacoes(), rtl::Abort);
        EXPECT_EQ(ui.messages().back().text, "Selecione uma nota para prosseguir!");
        f.inverterRomaneio();
        exec("UPDATE KALDO_NFE.NOTA_FISCAL SET SITUACAO = 'A'");
        EXPECT_THROW(f.observacoes(), rtl::Abort);
        EXPECT_EQ(ui.messages().back().text, "Somente é permitido alterar observações de notas fiscais em digitaçao!");
        exec("UPDATE KALDO_NFE.NOTA_FISCAL SET SITUACAO = 'C' WHERE ID_NOTA_FISCAL = :id", binds({{"id", ids[0]}}));
        // With a cancelled note the dialog opens, read-only on the cancelled first note.
        bool aberto = false;
        ui.onModal<TF_eDocObservacao>([&](TF_eDocObservacao& d) {
            aberto = true;
            EXPECT_TRUE(d.DBMemo1->readOnly());
            d.setModalResult(ui::Result_Cancel);
        });
        f.observacoes();
        EXPECT_TRUE(aberto);
    });
}

// The user's printer for the manager ------------------------------------------------

class Preferencia : public Edoc {
protected:
    Preferencia() { romaneioFaturado(1, 1); }
    void impressoras(const char* lista) {
        exec("UPDATE KALDO_NFE.PARAMETROS SET IMPRESSORAS_EDOC = :l", binds({{"l", lista ? Value(lista) : Value()}}));
    }
    void preferencia(int usa, const char* impressora, int entidade = 0) {
        exec("INSERT INTO KALDO.USUARIO_PREFERENCIAS (ID_USUARIO_PREFERENCIAS, UTILIZA_IMPRESSAO_EDOC, IMPRESSORA, "
             "ID_ENTIDADE) VALUES (50, :u, :i, :e)",
             binds({{"u", usa}, {"i", impressora}, {"e", entidade}}));
    }
    std::string gravado() {
        return texto("SELECT UTILIZA_IMPRESSAO_EDOC || '/' || IMPRESSORA || '/' || ID_ENTIDADE FROM "
                     "KALDO.USUARIO_PREFERENCIAS");
    }
};

TEST_F(Preferencia, TheStoredPrinterIsChosenAmongTheCompanysPrinters) {
    struct Caso {
        const char* lista;
        const char* guardada;
        std::vector<std::string> itens;
        int escolhida;
    };
    const Caso casos[] = {{"A; ;B", "B", {"A", "B"}, 1},
                          {"A;B;A", "A", {"A", "B", "A"}, 2},
                          {"A;B", "C", {"A", "B"}, 0},
                          {"", "B", {}, -1}};
    for (const Caso& c : casos) {
        exec("DELETE FROM KALDO.USUARIO_PREFERENCIAS");
        impressoras(c.lista);
        preferencia(1, c.guardada);
        if (w) {
            w->release();
            w = nullptr;
        }
        abreRomaneio({1}, [&](TF_eDoc& f) {
            EXPECT_TRUE(f.tela().CheckUtilizaImpressaoEdoc->checked()) << c.lista;
            EXPECT_EQ(f.tela().ComboBoxImpressoras->items(), c.itens) << c.lista;
            EXPECT_EQ(f.tela().ComboBoxImpressoras->itemIndex(), c.escolhida) << c.lista;
        });
    }
    // An empty list keeps the stored name when the console closes.
    EXPECT_EQ(gravado(), "1/B/0");
}

TEST_F(Preferencia, AUserWithoutARowGetsOneOfEntityZeroOnClosing) {
    impressoras("Padrão;Expedição");
    abreRomaneio({1}, [](TF_eDoc& f) { EXPECT_FALSE(f.tela().CheckUtilizaImpressaoEdoc->checked()); });
    EXPECT_EQ(gravado(), "0//0");

    // Checking the box offers the list; the chosen printer and the employee's entity are stored.
    exec("INSERT INTO KALDO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, USERNAME, NOME, ID_ENTIDADE) VALUES "
         "(1, 'faturista', 'FATURISTA', 1021)");
    exec("DELETE FROM KALDO.USUARIO_PREFERENCIAS");
    abreRomaneio({1}, [](TF_eDoc& f) {
        f.tela().CheckUtilizaImpressaoEdoc->setChecked(true);
        EXPECT_TRUE(f.tela().ComboBoxImpressoras->visible());
        f.tela().ComboBoxImpressoras->select(1);
        EXPECT_EQ(f.impressoraEdocSelecionada(), "Expedição");
        f.tela().CheckUtilizaImpressaoEdoc->setChecked(false);
        EXPECT_TRUE(f.tela().ComboBoxImpressoras->items().empty());
        f.tela().CheckUtilizaImpressaoEdoc->setChecked(true);
        EXPECT_EQ(f.tela().ComboBoxImpressoras->text(), "Expedição");
        f.tela().ComboBoxImpressoras->select(0);
        EXPECT_EQ(f.impressoraEdocSelecionada(), "");
    });
    EXPECT_EQ(gravado(), "1/Padrão/1021");
}

// Card payments --------------------------------------------------------------------

class Cartao : public Edoc {
protected:
    Cartao() {
        exec("INSERT INTO KALDO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, TIPO, DESCRICAO, TIPO_INTEGRACAO_API) VALUES "
             "(2, 'CT', 'CARTAO', 1)");
        ids = romaneioFaturado(1, 4);
        exec("UPDATE KALDO_VEN.PEDIDO SET ID_ESPECIE_COBRANCA = 2");
        // Order 11 valid; 12 expired; 13 denied; 14 one cent short.
        historico(11, "13/06/2024 10:00", 7, 12450);
        historico(12, "12/06/2024 10:29", 7, 12450);
        historico(13, "20/06/2024 10:00", 3, 12450);
        historico(14, "20/06/2024 10:00", 2, 12449.99);
    }
    void historico(int pedido, const char* vigencia, int status, double valor) {
        exec("INSERT INTO KALDO_VEN.HISTORICO_TRANSACAO_CARTAO (ID_HISTORICO_TRANSACAO_CARTAO, SEQUENCIAL_PEDIDO, OPERACAO, "
             "DATA, VIGENCIA_AUTORIZACAO, VALOR, STATUS) VALUES (:p, :p, 'F', SYSDATE, TO_DATE(:v, 'DD/MM/YYYY HH24:MI'), "
             ":valor, :s)",
             binds({{"p", pedido}, {"v", vigencia}, {"valor", valor}, {"s", status}}));
        // An older row of the order is not looked at.
        exec("INSERT INTO KALDO_VEN.HISTORICO_TRANSACAO_CARTAO (ID_HISTORICO_TRANSACAO_CARTAO, SEQUENCIAL_PEDIDO, OPERACAO, "
             "DATA, VIGENCIA_AUTORIZACAO, VALOR, STATUS) VALUES (:id, :p, 'F', SYSDATE - 30, SYSDATE + 30, 99999, 7)",
             binds({{"id", pedido + 100}, {"p", pedido}}));
    }
    std::vector<std::int64_t> ids;
    std::vector<std::string> capturas;
    std::string respostaCaptura = "OK";
};

// Before the send only the selection's authorised invoices are checked: those being typed go
// out unchecked and are captured once authorised.
TEST_F(Cartao, TheCheckBeforeTheSendLooksAtAuthorisedInvoicesOnly) {
    int consultas = 0;
    abreRomaneio({1}, [&](TF_eDoc& f) {
        f.criarClienteCartao = [&] {
            auto c = std::make_unique<TF_eDoc::ClienteCartao>();
            c->ConsultarPagamentoCheckoutOrderNumber = [&](const std::string&, std::string&, std::string& r) {
                ++consultas;
                r = "OK";
            };
            c->CapturarTransacao = [this](const std::string& pedido, std::string&, std::string& r) {
                capturas.push_back(pedido);
                r = respostaCaptura;
            };
            return c;
        };
        f.marcarRomaneio(1);
        f.tela().btnEnvia->userClick();
    });
    EXPECT_EQ(consultas, 0);
    for (std::int64_t id : ids) EXPECT_EQ(situacao(id), "A") << id;
    EXPECT_EQ(capturas, (std::vector<std::string>{"11", "12", "13", "14"}));
}

// A pre-authorisation that does not cover its invoice puts the invoice into processing with
// the transmitting user, and the reason in red.
TEST_F(Cartao, AnUncoveredPreAuthorisationPutsTheInvoiceIntoProcessing) {
    exec("UPDATE KALDO_NFE.NOTA_FISCAL SET SITUACAO = 'A', USUARIO_TRANSMISSAO = NULL");
    auto& f = console();
    f.criarClienteCartao = [] {
        auto c = std::make_unique<TF_eDoc::ClienteCartao>();
        c->ConsultarPagamentoCheckoutOrderNumber = [](const std::string&, std::string&, std::string& r) { r = "OK"; };
        return c;
    };
    U_KALDO::LimpaClausulaIn(1);
    for (std::int64_t id : ids) U_KALDO::InsereClausulaIn(1, Value(id));
    f.verificarPreAutorizacaoCartao();
    EXPECT_EQ(situacao(ids[0]), "A");
    for (int i : {1, 2, 3}) {
        EXPECT_EQ(situacao(ids[size_t(i)]), "P") << i;
        EXPECT_NE(texto("SELECT USUARIO_TRANSMISSAO FROM KALDO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :id",
                        binds({{"id", ids[size_t(i)]}})),
                  "")
            << i;
    }
    std::vector<std::string> log = f.tela().RichProgresso->lines();
    auto tem = [&](const std::string& t) { return std::find(log.begin(), log.end(), t) != log.end(); };
    EXPECT_TRUE(tem("A Pré Autorização do Cartão de Crédito do Pedido 12 expirou!"));
    EXPECT_TRUE(tem("A Pré Autorização do Cartão de Crédito do Pedido 13 está com status (Negado)"));
    EXPECT_TRUE(tem("O Valor da Nota Fiscal (12.450,00) ultrapassa o valor Pré Autorizado no Cartão de Crédito "
                    "(12.449,99)"));
}

TEST_F(Cartao, AFailedCaptureSendsTheInvoiceBackToProcessing) {
    exec("DELETE FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO > 11");
    exec("UPDATE KALDO_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL = :id", binds({{"id", ids[0]}}));
    respostaCaptura = "Transação não encontrada";
    auto& f = console();
    f.criarClienteCartao = [this] {
        auto c = std::make_unique<TF_eDoc::ClienteCartao>();
        c->CapturarTransacao = [this](const std::string&, std::string&, std::string& r) { r = respostaCaptura; };
        return c;
    };
    U_KALDO::LimpaClausulaIn(1);
    U_KALDO::InsereClausulaIn(1, Value(ids[0]));
    f.capturarTransacoesCartao();
    EXPECT_EQ(situacao(ids[0]), "P");
    EXPECT_EQ(f.tela().RichProgresso->lines().back(), "Transação não encontrada");
    EXPECT_EQ(f.tela().RichProgresso->lineColor(f.tela().RichProgresso->lineCount() - 1), ui::clRed);
}

// A note resolved on the NF-e tab has its card transaction captured too.
TEST_F(Cartao, AResolvedNoteIsCapturedOnAnyTab) {
    autoriza(ids[0]);
    exec("UPDATE KALDO_NFE.NOTA_FISCAL SET SITUACAO = 'P' WHERE ID_NOTA_FISCAL = :id", binds({{"id", ids[0]}}));
    ui.onModal<TF_eDoc>([this](TF_eDoc& f) {
        f.criarClienteCartao = [this] {
            auto c = std::make_unique<TF_eDoc::ClienteCartao>();
            c->CapturarTransacao = [this](const std::string& pedido, std::string&, std::string& r) {
                capturas.push_back(pedido);
                r = "OK";
            };
            return c;
        };
        f.tela().btnResolve->userClick();
        f.setModalResult(ui::Result_OK);
    });
    console().gerenciarNFe(ids[0]);
    EXPECT_EQ(situacao(ids[0]), "A");
    EXPECT_EQ(capturas, (std::vector<std::string>{"11"}));
}

// The manager's parameters are read again at every set-up and taken as they are stored: only
// a missing one is refused.
TEST_F(Edoc, TheManagerParametersAreReadAgainAtEverySetUpAndTakenAsStored) {
    romaneioFaturado(1, 1);
    abreRomaneio({1}, [&](TF_eDoc& f) {
        exec("UPDATE KALDO_NFE.PARAMETROS SET EDOC_GRUPO = ' FILIAL ', EDOC_USUARIO = 'outro '");
        f.configurarParametrosEdoc(Value());
        f.cliente().get("/ManagerAPIWeb/nfe/status");
        EXPECT_NE(manager.servidor().lastRequest().header("Cookie").find("&grupo= FILIAL &usuario=outro &"),
                  std::string::npos);
        size_t mensagens = ui.messages().size();
        exec("UPDATE KALDO_NFE.PARAMETROS SET EDOC_HOST = NULL");
        f.configurarParametrosEdoc(Value());
        ASSERT_EQ(ui.messages().size(), mensagens + 1);
        EXPECT_EQ(ui.messages().back().text, "Ocorreu um erro ao configurar os Parâmetros do eDoc. Segue abaixo o erro "
                                             "retornado.\rAtenção! Host não configurado!");
    });
}
