// The console's yes/no lookups, the return log, the CT-e grid selection, the commitment
// term, the send-time checks and the TX2 groups of the CT-e and MDF-e writers.
#include <algorithm>

#include "framework/bases/U_Preview.h"
#include "framework/routines/Chaves.h"
#include "platform/data/Field.h"
#include "tests/edoc/Fixture.h"

using data::Value;

// The lookups are asked before and after the rows that change their answer are added, and later
// steps build on earlier rows, so the order of the statements matters.
TEST_F(Edoc, LookupsOfGuidesInvoicesAndTitles) {
    // A company without the cattle-purchase row: no guide counts.
    exec("INSERT INTO KALDO_PEC.ORDEM_COMPRA_GUIA_REC_ICMS (ID_ORDEM_COMPRA_GUIA, ID_ORDEM_COMPRA_GADO, NUMERO_GUIA) "
         "VALUES (1, 5, 'G-1')");
    // Purchase order 5 already has a guide here; the answer is still no because company 1 has no
    // parameter row.
    EXPECT_FALSE(TF_eDoc::existeGuiaRecolhimento(5, 1));
    exec("INSERT INTO KALDO_PEC.PARAMETRO_ORDEM_COMPRA_GADO (CODIGO_EMPRESA, INFORMAR_GUIA_RECOLHIMENTO) VALUES (1, 1)");
    EXPECT_TRUE(TF_eDoc::existeGuiaRecolhimento(5, 1));
    // With the parameter on, an order without a guide is still answered with no.
    EXPECT_FALSE(TF_eDoc::existeGuiaRecolhimento(6, 1));

    auto ids = romaneioFaturado(1, 1);
    EXPECT_EQ(TF_eDoc::empresaNotaFiscal(double(ids[0])), 1);
    EXPECT_FALSE(TF_eDoc::VerificaBO(ids[0]));
    // The occurrence report is tied to the order and not to the invoice: the note is found through
    // its order 11.
    exec("INSERT INTO KALDO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM (ID_BOLETIM_OCORRENCIA_DEV_ITEM, SEQUENCIAL_PEDIDO) VALUES (1, 11)");
    EXPECT_TRUE(TF_eDoc::VerificaBO(ids[0]));

    // Open titles of the invoices of key 9 (none listed: no open title).
    EXPECT_TRUE(TF_eDoc::notasSemTitulosEmAberto());
    // The title is open because it has no DATA_BAIXA, and the next row links it to exit note 11.
    // That note is then listed under key 9, which is where the lookup takes its invoices from.
    exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, VALOR) VALUES (1, 100)");
    exec("INSERT INTO KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_TITULO_RECEBER) VALUES (11, 1)");
    U_KALDO::InsereClausulaIn(9, Value(11));
    EXPECT_FALSE(TF_eDoc::notasSemTitulosEmAberto());
    // A settlement date is enough for the title to stop counting as open, although the invoice
    // stays listed.
    exec("UPDATE KALDO_FIN.TITULO_RECEBER SET DATA_BAIXA = SYSDATE");
    EXPECT_TRUE(TF_eDoc::notasSemTitulosEmAberto());

    // Title 1 was settled just above, so the CT-e linked to it counts as having received titles.
    // CT-e 4 has no row and gives no.
    exec("INSERT INTO KALDO_FIS.CTE (ID_CTE, CODIGO_EMPRESA) VALUES (3, 1)");
    exec("INSERT INTO KALDO_FIS.CTE_TITULO_RECEBER (ID_CTE, SEQUENCIAL_TITULO_RECEBER) VALUES (3, 1)");
    EXPECT_TRUE(TF_eDoc::CTeComTitulosRecebidos(3));
    EXPECT_FALSE(TF_eDoc::CTeComTitulosRecebidos(4));

    // The path ends in a slash, so a file name can be put straight after it.
    EXPECT_EQ(TF_eDoc::GetNomeDiretorioTemp().back(), '/');
    // The user is not among the arguments: the log takes the one who is logged in. The four
    // columns are joined with "|" to compare the row in one go.
    TF_eDoc::Registra_Log_Retorno("F_eDoc", "insert", "MDFe 1 enviado");
    EXPECT_EQ(texto("SELECT USUARIO || '|' || FORM || '|' || ACTION || '|' || OBSERVACAO FROM KALDO.LOG_KALDO"),
              "FATURISTA|F_eDoc|insert|MDFe 1 enviado");
}

TEST_F(Edoc, ALoadListWithAnOrderDrawnFromBatchStock) {
    romaneioFaturado(1, 1);
    EXPECT_FALSE(TF_eDoc::romaneioPossuiPedidoComLote(1));
    // From here on the missing links are added: the item type, the material, the product's
    // material, the stock entry and the batch row of the order item. They are all in place before
    // the second question, so the test proves that the whole chain is enough, not which link
    // decides.
    exec("INSERT INTO KALDO_FIS.TIPO_ITEM_EFD (ID_TIPO_ITEM_EFD, CODIGO) VALUES (1, '04')");
    exec("INSERT INTO KALDO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, ID_TIPO_ITEM_EFD) VALUES (9, 'CARNE', 1)");
    exec("UPDATE KALDO_VEN.PRODUTO SET CODIGO_MATERIAL = 9");
    exec("INSERT INTO KALDO_VEN.CONTA_CORRENTE_PRODUTO (SEQ_CONTA_CORRENTE, SEQUENCIAL_PRODUTO) VALUES (70, 301)");
    exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET SEQ_CONTA_CORRENTE_ENTRADA = 70");
    exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PRODUTO) "
         "VALUES (1, 11, 301)");
    EXPECT_TRUE(TF_eDoc::romaneioPossuiPedidoComLote(1));
}

TEST_F(Edoc, CreationSetsTheConsolesDefaults) {
    auto& f = console();
    // The creation handler is called by the test itself, and the values it leaves are read right
    // after.
    f.created();
    EXPECT_FALSE(f.tela().FSemControle);
    EXPECT_EQ(f.vParametroDataFaturamento, 0);
    EXPECT_EQ(f.vDataFaturamento, "");
    EXPECT_FALSE(f.tela().TabSheetDFe->tabVisible());
}

TEST_F(Edoc, TheLastSelectedCteDecidesTheButtons) {
    // Only the second CT-e gets this category, whose flag says the document was issued outside the
    // system; that flag is what keeps its cancel button enabled below.
    exec("INSERT INTO KALDO_FIS.CATEGORIA_CTE (ID_CATEGORIA_CTE, DOCUMENTO_EMITIDO_FORA_SISTEMA) VALUES (1, 1)");
    exec("INSERT INTO KALDO_FIS.CTE (ID_CTE, NUMERO_DOCUMENTO, ESPECIE, SITUACAO, CODIGO_EMPRESA, FECHADO) "
         "VALUES (1, 10, 'CTe', 'D', 1, 1)");
    exec("INSERT INTO KALDO_FIS.CTE (ID_CTE, NUMERO_DOCUMENTO, ESPECIE, SITUACAO, CODIGO_EMPRESA, ID_CATEGORIA_CTE, FECHADO) "
         "VALUES (2, 20, 'CT', 'D', 1, 1, 1)");
    // Both CT-e are listed under key 15 before Q_Cte opens, because the query takes its rows from
    // that list when it is opened.
    U_KALDO::InsereClausulaIn(15, Value(1));
    U_KALDO::InsereClausulaIn(15, Value(2));
    auto& f = console();
    auto& t = f.tela();
    t.Q_Cte->open();
    ui::GridView* v = t.cxGridCTeAvulso->view();
    // Only the first CT-e: every button.
    v->setCellValue(1, v->columnByFieldName("SEL"), Value(0));
    EXPECT_TRUE(t.btnEnvia->enabled());
    // The paper CT last: printing only; issued outside the system, it may still be cancelled.
    v->setCellValue(1, v->columnByFieldName("SEL"), Value(1));
    // Row 0 is still ticked at this point, so the buttons follow the CT-e ticked last and do not
    // add up what each selected one would allow.
    EXPECT_TRUE(t.btnImprime->enabled());
    EXPECT_FALSE(t.btnEnvia->enabled());
    EXPECT_FALSE(t.btnDocumentos->enabled());
    EXPECT_TRUE(t.btnCancela->enabled());
    EXPECT_FALSE(t.btnTermoCompromisso->visible());
}

TEST_F(Edoc, TheCommitmentTermNeedsItsDocumentAndTheSelectedLoadLists) {
    romaneioFaturado(1, 1);
    // The clicks run inside the open console with load list 1 selected, so a missing selection
    // cannot be the reason for either refusal.
    abreRomaneio({1}, [&](TF_eDoc& f) {
        // The user gets a message and the click then ends in an Abort, which carries no text for
        // the user. The reason is therefore read from the messages shown.
        EXPECT_THROW(f.btnTermoCompromissoClick(), rtl::Abort);
        EXPECT_EQ(ui.messages().back().text, "É necessário parametrizar o documento referente ao Termo de Compromisso nos "
                                             "Parâmetros Comerciais aba Faturamento. Verifique!");
        exec("UPDATE KALDO_VEN.PARAMETROS SET ID_DOCUMENTO_TERMO_COMPROMISSO = 3");
        // The parameters query is closed so that the next click reads the row again; left open, it
        // would still hold the empty document id.
        f.tela().Q_ParametrosVendas->close();
        EXPECT_THROW(f.btnTermoCompromissoClick(), rtl::Abort);
        // The template is printed by the document templates window, which looks it up.
        EXPECT_EQ(ui.messages().back().text, "Atenção! Documento não localizado. Por favor verifique.");
    });
}

TEST_F(Edoc, TheSlaughterAssessmentOfAPurchaseOrder) {
    // The order reaches its assessment in steps: order 40 has settlement 1, that has slaughter
    // batch 8, and batch 8 belongs to assessment 1.
    exec("INSERT INTO KALDO_PEC.ACERTO (ID_ACERTO, ID_ORDEM_COMPRA_GADO) VALUES (1, 40)");
    exec("INSERT INTO KALDO_PEC.LOTE_ABATE (ID_LOTE_ABATE, DATA_ABATE) VALUES (8, TO_DATE('10/06/2024', 'DD/MM/YYYY'))");
    exec("INSERT INTO KALDO_PEC.ACERTO_LOTE (ID_ACERTO, ID_LOTE_ABATE) VALUES (1, 8)");
    exec("INSERT INTO KALDO_PCP.SIGSIF_APURACAO_ABATE (ID_SIGSIF_APURACAO_ABATE, DATA_ABATE, SITUACAO) VALUES "
         "(1, TO_DATE('10/06/2024', 'DD/MM/YYYY'), 'F')");
    exec("INSERT INTO KALDO_PCP.SIGSIF_APURACAO_ABATE_LOTE (ID_SIGSIF_APURACAO_ABATE, ID_LOTE_ABATE) VALUES (1, 8)");
    // Situation 'F' alone is not enough: without a closing date the assessment does not count as
    // closed.
    EXPECT_FALSE(TF_eDoc::validaSigSifApuracaoFechamentoAbate(40));
    exec("UPDATE KALDO_PCP.SIGSIF_APURACAO_ABATE SET FECHAMENTO_DATA = SYSDATE");
    EXPECT_TRUE(TF_eDoc::validaSigSifApuracaoFechamentoAbate(40));
    // An assessment in situation 'A', or with no situation, does not count.
    for (const char* situacao : {"'A'", "NULL"}) {
        // The closing date set above stays, so the situation alone turns the answer to no. The
        // value is joined to the statement as SQL text because one case is a literal and the other
        // the keyword NULL.
        exec(std::string("UPDATE KALDO_PCP.SIGSIF_APURACAO_ABATE SET SITUACAO = ") + situacao);
        EXPECT_FALSE(TF_eDoc::validaSigSifApuracaoFechamentoAbate(40)) << situacao;
    }
}

TEST_F(Edoc, CteTagsAreCheckedBeforeTheySend) {
    exec("INSERT INTO KALDO_FIS.CTE (ID_CTE, CODIGO_EMPRESA, CST_ICMS, BASE_ICMS, ALIQUOTA_ICMS, VALOR_ICMS) "
         "VALUES (1, 1, '00', 1000, 12, 120)");
    auto& f = console();
    // A CT-e without a vehicle passes the check: the message is written to the progress list, but
    // the answer is still true.
    EXPECT_TRUE(f.validarTagsCTe("55", 1));
    EXPECT_EQ(f.tela().RichProgresso->lines().back(), "ERRO CTE: 55. É necessário informar um veículo.");

    // The capacity, the vehicle's state and its owner's state go into the row; the last two
    // members are the expected answer and, for a refusal, the expected message.
    struct Caso {
        const char *cap, *uf, *ufDono;
        bool ok;
        const char* erro;
    };
    // Six characters of capacity pass and seven are refused. After that each case has one wrong
    // field: 'PM' as the plate's state, then 'XX' as the owner's. The lower-case 'fn' of the first
    // case is accepted as an owner's state.
    for (Caso c : {Caso{"123456", "SP", "fn", true, ""},
                   {"1234567", "SP", "SP", false, "ERRO TAG CTe 55.O campo Capacidade (KG) do Veículo ABC1234 ultrapassou 6 caracteres."},
                   {"100", "PM", "SP", false, "ERRO TAG CTe 55.O campo UF Placa do Veículo ABC1234 está incorreto."},
                   {"100", "SP", "XX", false,
                    "ERRO TAG CTe 55.O campo UF do Proprietário do Veículo ABC1234 está incorreto."}}) {
        // Each case starts with a single vehicle, so an error can only come from the row just
        // inserted.
        exec("DELETE FROM KALDO_FIS.CTE_VEICULO");
        exec("INSERT INTO KALDO_FIS.CTE_VEICULO (ID_CTE_VEICULO, ID_CTE, PLACA, CAPACIDADE_KG, UF, UF_PROPRIETARIO, "
             "TIPO_PROPRIEDADE_VEICULO) VALUES (1, 1, 'ABC1234', :c, :u, :d, 'T')",
             binds({{"c", c.cap}, {"u", c.uf}, {"d", c.ufDono}}));
        // The list is cleared so that the comparison of all its lines sees this case only: an
        // empty line and one error, with no second complaint.
        f.tela().RichProgresso->clear();
        EXPECT_EQ(f.validarTagsCTe("55", 1), c.ok) << c.cap << c.uf << c.ufDono;
        if (!c.ok) { EXPECT_EQ(f.tela().RichProgresso->lines(), (std::vector<std::string>{"", c.erro})); }
    }
    // A reduced base needs its reduction rate.
    exec("UPDATE KALDO_FIS.CTE_VEICULO SET CAPACIDADE_KG = '1', UF = 'SP', UF_PROPRIETARIO = 'SP'");
    // The vehicle was made valid just before, so the only thing left to refuse is CST 20 with a
    // reduction of 0.
    exec("UPDATE KALDO_FIS.CTE SET CST_ICMS = '20', PERCENTUAL_REDUCAO_BC = 0");
    f.tela().RichProgresso->clear();
    EXPECT_FALSE(f.validarTagsCTe("55", 1));
    EXPECT_EQ(f.tela().RichProgresso->lines().back(), "ERRO TAG CTe 55.O campo Alíquota Redução ICMS deverá ser preenchido.");
    // This CT-e has no category, which is answered with 0 and not with an error.
    EXPECT_EQ(TF_eDoc::retornaDocumentoEmitidoForaSistema(1), 0);

    // An answer with code 109 is recognised as a stopped service and reported to the user in the
    // progress list, in the console's own words.
    EXPECT_TRUE(f.verificarSefazParalisado("109|Servico paralisado sem previsao"));
    EXPECT_EQ(f.tela().RichProgresso->lines().back(), "SEFAZ: Serviço paralizado sem Previsão");
    EXPECT_FALSE(f.verificarSefazParalisado("108|Lote em processamento"));
}

TEST_F(Edoc, RetainedIcmsStUnitsGoBackToTheOtherInvoicesOfThePurchaseItem) {
    // The purchase item supplies the 100 units against which the control rows below are reckoned.
    exec("INSERT INTO KALDO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, QUANTIDADE) "
         "VALUES (1, 500, 9, 100)");
    // Adds a control row for the same purchase item, always with 0 units available, so a different
    // value later can only come from the restoring.
    auto controle = [&](int id, int saida, double usadas) {
        exec("INSERT INTO KALDO_VEN.CONTROLE_ICMSST_RETIDO (ID_CONTROLE_ICMSST_RETIDO, SEQUENCIAL_NOTA_ENTRADA, "
             "CODIGO_MATERIAL, SEQUENCIAL_NOTA_SAIDA, UNIDADES_UTILIZADAS, UNIDADES_DISPONIVEIS) VALUES (:id, 500, 9, :s, :u, 0)",
             binds({{"id", id}, {"s", saida}, {"u", usadas}}));
    };
    controle(1, 71, 30);
    controle(2, 72, 50);
    // Note 71 gives back its units. The row of note 72 then has 50 available: the 100 bought less
    // the 50 it used itself, with the 30 of note 71 no longer counted.
    TF_eDoc::restaurarUnidadesICMSSTRetido("71");
    EXPECT_EQ(texto("SELECT UNIDADES_DISPONIVEIS FROM KALDO_VEN.CONTROLE_ICMSST_RETIDO WHERE ID_CONTROLE_ICMSST_RETIDO = 2"),
              "50");
    // Deleting comes after restoring, because restoring is given only the exit note and finds the
    // purchase item through that note's control row. Only the row of note 72 remains.
    TF_eDoc::excluirControleICMSSTRetido("71");
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_VEN.CONTROLE_ICMSST_RETIDO"), "1");
    // Fully used by the other invoice: nothing to give back.
    controle(3, 73, 0);
    // Note 72 now uses up the whole purchase, so restoring for note 73 works out 100 less 100 and
    // leaves 0 available.
    exec("UPDATE KALDO_VEN.CONTROLE_ICMSST_RETIDO SET UNIDADES_UTILIZADAS = 100, UNIDADES_DISPONIVEIS = 0 "
         "WHERE ID_CONTROLE_ICMSST_RETIDO = 2");
    TF_eDoc::restaurarUnidadesICMSSTRetido("73");
    EXPECT_EQ(texto("SELECT UNIDADES_DISPONIVEIS FROM KALDO_VEN.CONTROLE_ICMSST_RETIDO WHERE ID_CONTROLE_ICMSST_RETIDO = 2"),
              "0");
}

TEST_F(Edoc, ACouponNotTransmittedIsMarkedOnThePointOfSaleConnection) {
    exec("INSERT INTO KALDO_PDV.CUPOM (ID_CUPOM, CODIGO_EMPRESA, SITUACAO, SEQUENCIAL_CATEGORIA_PEDIDO) VALUES (8, 1, 'D', 4)");
    exec("INSERT INTO KALDO_PDV.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, CNPJ_INTERMEDIADOR, IDENTIFICACAO_PERFIL) "
         "VALUES (4, '12345678000195', 'loja-1')");
    // The second argument names the connection on which the coupon is updated; its situation goes
    // from 'D' to 'B'.
    TF_eDoc::marcarCupomNaoTransmitido(8, "Data_Base");
    EXPECT_EQ(texto("SELECT SITUACAO FROM KALDO_PDV.CUPOM"), "B");
    auto& f = console();
    // The lookups follow one another: the coupon gives category 4, and the category gives the
    // intermediary's CNPJ and the profile.
    EXPECT_EQ(f.retornaCategoriaCupom(8), 4);
    EXPECT_EQ(f.retornaCNPJIntermediadorPDV(4), "12345678000195");
    EXPECT_EQ(f.retornaIdentificacaoPerfilPDV(4), "loja-1");
    // A category without a row gives an empty text, not an exception.
    EXPECT_EQ(f.retornaIdentificacaoPerfilPDV(5), "");
    // With this connection name the call raises an exception, so a coupon that could not be marked
    // does not go unnoticed.
    EXPECT_THROW(TF_eDoc::marcarCupomNaoTransmitido(8, "PDV"), rtl::Exception);
}

TEST_F(Edoc, CteRecipientsEmailsAndTheMdfeGroups) {
    exec("INSERT INTO KALDO_FIS.CTE (ID_CTE, CODIGO_EMPRESA, TOMADOR_PAPEL, DESTINATARIO_ID_ENTIDADE) VALUES (1, 1, 3, 1021)");
    // A blank address is stored beside a good one of the same type, so that one call meets both
    // outcomes.
    exec("INSERT INTO KALDO_VEN.ENTIDADE_EMAIL (ID_ENTIDADE_EMAIL, ID_ENTIDADE, TIPO_MAIL, EMAIL) VALUES (1, 1021, 'FA', ' ')");
    exec("INSERT INTO KALDO_VEN.ENTIDADE_EMAIL (ID_ENTIDADE_EMAIL, ID_ENTIDADE, TIPO_MAIL, EMAIL) VALUES (2, 1021, 'FA', 'a@b.com')");
    auto& f = console();
    edoc::TCTe cte;
    cte.id_cte = 1;
    f.incluirEmailsDestinatarioCTe(cte);
    // The rows are judged one by one: the good address is written to the text, while the blank one
    // writes no line and leaves the three notices in the progress list.
    EXPECT_EQ(cte.CTe, (std::vector<std::string>{"emaildestinatario=a@b.com"}));
    EXPECT_EQ(f.tela().RichProgresso->lines(),
              (std::vector<std::string>{"Email não enviado ao Destinatário",
                                        "Informe o email do tipo Faturamento no cadastro de Entidade - Aba \"Email\"",
                                        "Destinatário: 1021 - MERCADO CENTRAL LTDA"}));

    exec("INSERT INTO KALDO_FIS.MDFE (ID_MDFE, CODIGO_EMPRESA) VALUES (7, 1)");
    exec("INSERT INTO KALDO_FIS.MDFE_CONTRATANTE (ID_MDFE_CONTRATANTE, ID_MDFE, CNPJ, NOME, NUMERO_CONTRATO) VALUES "
         "(1, 7, '45997418000153', 'MERCADO', 'C-9')");
    // The insurer's responsible party is stored as 4 but written as RESPSEG_153=1, so the column's
    // code is translated and not copied.
    exec("INSERT INTO KALDO_FIS.MDFE_SEGURO (ID_MDFE_SEGURO, ID_MDFE, RESPONSAVEL, CNPJ_RESPONSAVEL, NOME_SEGURADORA, "
         "CNPJ_SEGURADORA, NUMERO_APOLICE) VALUES (1, 7, 4, '11222333000181', 'SEGURA', '99888777000100', 'AP-1')");
    exec("INSERT INTO KALDO_FIS.MDFE_SEGURO_AVERBACAO (ID_MDFE_SEGURO_AVERBACAO, ID_MDFE_SEGURO, NUMERO_AVERBACAO) VALUES "
         "(1, 1, 'AV-1')");
    // An endorsement number that is only a blank gets no INCLUIRNAVER block; just AV-1 appears in
    // the expected lines.
    exec("INSERT INTO KALDO_FIS.MDFE_SEGURO_AVERBACAO (ID_MDFE_SEGURO_AVERBACAO, ID_MDFE_SEGURO, NUMERO_AVERBACAO) VALUES "
         "(2, 1, ' ')");
    edoc::TMDFe m;
    m.id_mdfe = 7;
    // Both calls append to the same list, so the order of the calls is the order of the groups in
    // the text.
    f.incluirInfContratante(m);
    f.incluirSeguroMDFe(m);
    EXPECT_EQ(m.MDFe, (std::vector<std::string>{"INCLUIRINFCONTRATANTE", "CNPJ_RODO_173=45997418000153", "XNOME_210=MERCADO",
                                                "SALVARINFCONTRATANTE", "incluirseg", "RESPSEG_153=1",
                                                "CNPJ_154=11222333000181", "XSEG_156=SEGURA", "CNPJ_157=99888777000100",
                                                "NAPOL_158=AP-1", "INCLUIRNAVER", "NAVER_159=AV-1", "SALVARNAVER",
                                                "salvarseg"}));
    // With a CIOT the contractor group is left out.
    exec("INSERT INTO KALDO_FIS.MDFE_CIOT (ID_MDFE_CIOT, ID_MDFE, CIOT, CNPJ_RESPONSAVEL) VALUES (1, 7, '123', '11222333000181')");
    // A new record is used so that its list starts empty; the contractor's row of MDF-e 7 is still
    // in the database.
    edoc::TMDFe c;
    c.id_mdfe = 7;
    f.incluirInfCIOT(c);
    f.incluirInfContratante(c);
    // The CIOT is filled with zeros on the left to twelve digits: 123 becomes 000000000123.
    EXPECT_EQ(c.MDFe, (std::vector<std::string>{"INCLUIRINFCIOT", "CIOT_RODO_3=000000000123", "CNPJ_RODO_161=11222333000181",
                                                "SALVARINFCIOT"}));
}

TEST_F(Edoc, PaymentCodesOfTheIntermediaryNoteWaitForItsDate) {
    auto ids = romaneioFaturado(1, 1);
    // Type 17 is one of the four codes that the technical note makes valid only from its date on.
    exec("UPDATE KALDO_NFE.NOTA_FISCAL_PAGAMENTO SET TIPO_PAGAMENTO = '17'");
    exec("INSERT INTO KALDO_PDV.NOTA_TECNICA (ID_NOTA_TECNICA, CODIGO_TECNICO, MODELO_DOCUMENTO, VERSAO, AMBIENTE, "
         "DATA_VIGENCIA) VALUES (1, '2020.006', '55', 1, 'H', TO_DATE('01/07/2024', 'DD/MM/YYYY'))");
    auto& f = console();
    // The label decides which row of the technical note applies: "Homologação" stands for the
    // environment stored as 'H', the letter shown in the message.
    f.tela().lblAmbiente->setCaption("Homologação");
    std::vector<std::string> lista{"INDINTERMED_B25C=1"};
    // The date of validity has not been reached in the test's calendar, so the user is told the
    // date and the writing is aborted.
    EXPECT_THROW(f.incluirPagamentosNFe(lista, ids[0]), rtl::Abort);
    EXPECT_EQ(f.tela().RichProgresso->lines().back(),
              "Atenção! Os Códigos de Meio de Pagamento (16, 17, 18 e 19) só estarão válidos a partir do dia 01/07/2024 "
              "para o ambiente de H.");
    // Without payment rows, before the note: the intermediary line goes and the note's own payment is written.
    exec("DELETE FROM KALDO_NFE.NOTA_FISCAL_PAGAMENTO");
    // The intermediary line is already in the list when the payments are added, so the method also
    // has to take out a line written earlier. "INCLUIR" is there to show that the other lines
    // stay.
    std::vector<std::string> semPagamento{"INCLUIR", "INDINTERMED_B25C=1"};
    f.incluirPagamentosNFe(semPagamento, ids[0]);
    // The payment is made up from the note itself, with its full value of 12450.00, since there
    // are no payment rows to take it from.
    EXPECT_EQ(semPagamento, (std::vector<std::string>{"INCLUIR", "INCLUIRPARTE=YA", "INDPAG_YA01B=1", "TPAG_YA02=15",
                                                       "VPAG_YA03=12450.00", "SALVARPARTE=YA"}));
}

TEST_F(Edoc, FuellingOrdersOfTheSelectedCte) {
    // The issuer's street number is null on purpose: the printed address must go from the street
    // to the district without an empty place between the commas.
    exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME, CPF_CNPJ, RG_INSCRICAO, ENDERECO, NUMERO, BAIRRO, CIDADE, UF, "
         "FONE) VALUES (901, 'TRANSPORTES SUL', '11.222.333/0001-81', '123456', 'RUA A', NULL, 'CENTRO', 'CAMPO GRANDE', "
         "'MS', '6733334444')");
    exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME, CIDADE, UF) VALUES (902, 'POSTO TREVO', 'DOURADOS', 'MS')");
    // An order names its supplier by code 50, and the supplier leads to entity 902, whose city is
    // printed.
    exec("INSERT INTO KALDO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, ID_ENTIDADE) VALUES (50, 902)");
    exec("INSERT INTO KALDO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO) VALUES (60, 'ÓLEO DIESEL S10')");
    // The fuel is not stated on the order: its name comes from the material set on the trip's
    // vehicle.
    exec("INSERT INTO KALDO_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, NUMERO_PLACA, CODIGO_MATERIAL_COMBUSTIVEL) "
         "VALUES (70, 'ABC1D23', 60)");
    exec("INSERT INTO KALDO_FIS.CATEGORIA_CTE (ID_CATEGORIA_CTE, DOCUMENTO_MANUAL) VALUES (1, 0)");
    // The second category marks a typed document. Its CT-e is selected as well, so leaving out
    // order 106 depends on this flag and not on the selection.
    exec("INSERT INTO KALDO_FIS.CATEGORIA_CTE (ID_CATEGORIA_CTE, DOCUMENTO_MANUAL) VALUES (2, 1)");
    for (int v : {7, 8})
        exec("INSERT INTO KALDO_FIS.CTE_VIAGEM (ID_CTE_VIAGEM, EMITENTE_ID_ENTIDADE, CODIGO_VEICULO, NOME_GERENTE) "
             "VALUES (:v, 901, 70, 'GERENTE')", binds({{"v", Value(v)}}));
    // Each CT-e has its own trip, 7 and 8, and the fuelling orders belong to the trips.
    exec("INSERT INTO KALDO_FIS.CTE (ID_CTE, NUMERO_DOCUMENTO, SITUACAO, CODIGO_EMPRESA, ID_CATEGORIA_CTE, ID_CTE_VIAGEM, "
         "FECHADO) VALUES (1, 10, 'D', 1, 1, 7, 1)");
    exec("INSERT INTO KALDO_FIS.CTE (ID_CTE, NUMERO_DOCUMENTO, SITUACAO, CODIGO_EMPRESA, ID_CATEGORIA_CTE, ID_CTE_VIAGEM, "
         "FECHADO) VALUES (2, 20, 'D', 1, 2, 8, 1)");
    // The first driver of the trip signs.
    exec("INSERT INTO KALDO_FIS.CTE_VIAGEM_MOTORISTA (ID_CTE_VIAGEM_MOTORISTA, ID_CTE_VIAGEM, NOME, CPF) "
         "VALUES (5, 7, 'JOÃO', '12345678901')");
    // A second driver with a higher id, whose name must not appear on any page.
    exec("INSERT INTO KALDO_FIS.CTE_VIAGEM_MOTORISTA (ID_CTE_VIAGEM_MOTORISTA, ID_CTE_VIAGEM, NOME, CPF) "
         "VALUES (6, 7, 'PEDRO', '99999999999')");
    // Orders: three valid ones out of order, one cancelled, one already an entry invoice, one of a typed CT-e.
    exec("INSERT INTO KALDO_FIS.CTE_VIAGEM_ABASTECIMENTO (ID_CTE_VIAGEM_ABASTECIMENTO, ID_CTE_VIAGEM, "
         "CODIGO_ORDEM_ABASTECIMENTO, CODIGO_FORNECEDOR, COMPLETAR_TANQUE, LITROS, DATA_CANCELAMENTO, "
         "SEQUENCIAL_NOTA_ENTRADA) SELECT 1, 7, 103, 50, 1, NULL, NULL, NULL FROM DUAL UNION ALL "
         "SELECT 2, 7, 101, 50, 0, 350.5, NULL, NULL FROM DUAL UNION ALL "
         "SELECT 3, 7, 102, 50, NULL, 100, NULL, NULL FROM DUAL UNION ALL "
         "SELECT 4, 7, 104, 50, 0, 10, SYSDATE, NULL FROM DUAL UNION ALL "
         "SELECT 5, 7, 105, 50, 0, 10, NULL, 33 FROM DUAL UNION ALL "
         "SELECT 6, 8, 106, 50, 0, 10, NULL, NULL FROM DUAL");
    // The selection is listed under key 15 before the query opens, as the grid shows what the
    // query read at that moment.
    U_KALDO::InsereClausulaIn(15, Value(1));
    U_KALDO::InsereClausulaIn(15, Value(2));
    auto& f = console();
    auto& t = f.tela();
    // The tab is made visible before it becomes the active page, so the console is on its CT-e
    // page when the preview is asked for.
    t.TabSheetCTe->setTabVisible(true);
    t.PageControl1->setActivePage(t.TabSheetCTe);
    t.Q_Cte->open();

    std::vector<report::Page> paginas;
    // Registered before the call below, which does not return until the preview is closed. All
    // that needs the open preview is done in here.
    ui.onModal<TF_Preview>([&](TF_Preview& p) {
        p.NumEdit1->setFocus();   // the report is produced at the first focus
        ASSERT_NE(p.Documento(), nullptr);
        // The pages are copied out because the preview is closed before they are examined.
        paginas = p.Documento()->pages;
        EXPECT_FALSE(t.btnEnvia->enabled());   // the console rests while the preview is open
        // Closes the preview; without it the modal call would not end.
        p.B_Sair->click();
    });
    f.previewAbastecimentoViagem(false);
    // The buttons that rested during the preview must be usable again after it.
    EXPECT_TRUE(t.btnEnvia->enabled());
    std::vector<std::string> textos;
    std::vector<std::string> linhas;   // order number and whether its dividing line printed
    // The elements are read in the order they were printed. An order number starts an entry and a
    // dividing line adds "+" to the latest one, so the number has to come before its line.
    for (const report::Page& p : paginas)
        for (const report::Element& e : p.elements) {
            textos.push_back(e.text);
            if (e.item == "dbNumero") linhas.push_back(e.text);
            if (e.item == "ppLinhaDivisoria") linhas.back() += "+";
        }
    // The orders were stored as 103, 101 and 102 and come out sorted by number. The dividing line
    // alternates: it follows the first and the third but not the second. Orders 104, 105 and 106
    // are missing because they are cancelled, already invoiced and of a typed CT-e.
    EXPECT_EQ(linhas, (std::vector<std::string>{"101+", "102", "103+"}));
    // Looks for an element whose whole text is the one given, so a longer text that merely
    // contains it is not enough.
    auto tem = [&](const std::string& s) { return std::find(textos.begin(), textos.end(), s) != textos.end(); };
    // The stored 350.5 is printed with a decimal comma. Order 103 has no litres but is marked to
    // fill the tank, so it prints the words checked next instead of a quantity.
    EXPECT_TRUE(tem("350,5 LITROS"));
    EXPECT_TRUE(tem("COMPLETAR O TANQUE"));
    // The driver's CPF is stored as bare digits and gets its punctuation when printed.
    EXPECT_TRUE(tem("123.456.789-01"));
    EXPECT_TRUE(tem("Motorista: JOÃO"));
    EXPECT_TRUE(tem("RUA A, CENTRO, CAMPO GRANDE - MS."));
    EXPECT_TRUE(tem("CNPJ: 11.222.333/0001-81 Insc. Estadual: 123456"));
    EXPECT_TRUE(tem("DOURADOS - MS"));
    EXPECT_TRUE(tem("ÓLEO DIESEL S10"));
    EXPECT_FALSE(tem("PEDRO"));

    // Nothing ticked: a warning, no preview.
    ui::GridView* v = t.cxGridCTeAvulso->view();
    // Unticks every row the grid shows, so the second call starts with the same data but no
    // selection.
    for (int linha : v->filteredRows()) v->setCellValue(linha, v->columnByFieldName("SEL"), Value(0));
    f.previewAbastecimentoViagem(false);
    EXPECT_EQ(ui.messages().back().text, "Não foi Encontrado Dados para a Impressão!");
}
