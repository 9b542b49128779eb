// Traceability of shipped boxes: the documents of a billed load list's orders, kept and
// handed to the traceability service; failures leave the load list pending and queue a
// notification.
#include "Fixture.h"

#include "integrations/SafeTrace.h"
#include "integrations/testing/SafeTraceStandin.h"
#include "platform/rtl/Exceptions.h"

namespace {

using namespace integrations;

class SafeTrace : public Integracoes {
protected:
    // The rows are tied together by their numbers alone, and some name a row inserted later:
    // quarter 40 points at slaughter record 50 before that exists. Follow the keys, not the order
    // of the statements.
    SafeTrace() {
        exec("UPDATE KALDO_FIS.EMPRESA SET SIF = '1234', UF = 'SP', CIDADE = 'BARRETOS' WHERE CODIGO_EMPRESA = 1");
        // User and password are stored with surrounding spaces on purpose: the first test expects
        // them to reach the service trimmed.
        exec("INSERT INTO KALDO_VEN.PARAMETROS (CODIGO_EMPRESA, INTEGRA_SAFE_TRACE, URL_SAFE_TRACE, USUARIO_SAFE_TRACE, "
             "SENHA_SAFE_TRACE, DESTINATARIO_SAFE_TRACE) VALUES (1, 1, :url, ' frigo ', ' segredo ', 'qualidade@frigo.com')",
             binds({{"url", servico.url()}}));
        // The leading zero and the punctuation matter: 01.234.567/0001-95 must come out as
        // 1234567000195 in cnpjDestino.
        cliente(10, "01.234.567/0001-95");
        exec("UPDATE KALDO_FIN.CLIENTE SET ATIVO_SAFE_TRACE = 1");
        exec("INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA) VALUES (500, 1)");
        // The description has 30 characters so that the cut shows: nomeProduto is expected to hold
        // the first 25, including the space after "EM".
        exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_MATERIAL) "
             "VALUES (1, '1001', 'CONTRA FILE RESFRIADO EM PECAS', 1)");
        // A second barcode, different from the one in PRODUTO_EAN below. The document must carry
        // the PRODUTO_EAN code while that row exists; the bad product code test deletes it to make
        // this one count.
        exec("INSERT INTO KALDO_MAT.MATERIAL (CODIGO_MATERIAL, CODIGO_BARRA) VALUES (1, '7890000000017')");
        exec("INSERT INTO KALDO_VEN.PRODUTO_EAN (ID_PRODUTO_EAN, CODIGO_PRODUTO, CODIGO_EMPRESA, CODIGO_EAN, PADRAO) "
             "VALUES (1, 1001, 1, '7891234567895', 13)");
        // The boning lot 300 of production order 30, fed by quarter 40 of animal 50 (lot 60 of
        // purchase order 70 from farm 80).
        exec("INSERT INTO KALDO_PCP.FAMILIA (ID_FAMILIA, DESCRICAO) VALUES (1, 'TRASEIRO')");
        // Date and SIF differ from those on the boxes (1 June, 1234), so a test can tell which
        // source was used. They are expected only when the boxes have no slaughter date and the
        // slaughter record is gone.
        exec("INSERT INTO KALDO_PCP.ORDEM_PRODUCAO (ID_ORDEM_PRODUCAO, DATA_ABATE, SIF) VALUES (30, :d, '777')",
             binds({{"d", rtl::DateTime::encode(2024, 6, 2)}}));
        exec("INSERT INTO KALDO_PCP.TABELA_PCP (ID_TABELA_PCP, ID_FAMILIA, ID_ORDEM_PRODUCAO) VALUES (300, 1, 30)");
        exec("INSERT INTO KALDO_PCP.QUARTEIO (ID_QUARTEIO, ID_REGISTRO_ABATE, BANDA) VALUES (40, 50, 'A')");
        // Lot 90 is raw material: it has a quarter and no boning lot. The boxes live in the same
        // table the other way round, with a boning lot and no quarter.
        exec("INSERT INTO KALDO_PCP.LOTE_ENTRADA (ID_LOTE, ID_QUARTEIO, CODIGO_SIF) VALUES (90, 40, '1234')");
        exec("INSERT INTO KALDO_PEC.PESAGEM_DESOSSA (ID_PESAGEM_DESOSSA, ID_ORDEM_PRODUCAO, ID_LOTE, DATA_MOVIMENTO) "
             "VALUES (31, 30, 90, :d)",
             binds({{"d", rtl::DateTime::encode(2024, 6, 3, 7, 15)}}));
        exec("INSERT INTO KALDO_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, ID_LOTE_ABATE, CODIGO_EMPRESA, SEQUENCIAL_ABATE, "
             "SEXO, QTDE_DENTES, ID_QUALIDADE_CARCACA) VALUES (50, 60, 1, 17, 'M', 4, 1)");
        exec("INSERT INTO KALDO_PEC.QUALIDADE_CARCACA (ID_QUALIDADE_CARCACA, DESCRICAO) VALUES (1, 'MEDIANO')");
        // The side is 1 here and 'A' on the quarter, yet the first test expects this weight and
        // idBanda A in the same entry.
        exec("INSERT INTO KALDO_PEC.CARCACA_PESAGEM (ID_CARCACA_PESAGEM, ID_REGISTRO_ABATE, BANDA, PESO1) "
             "VALUES (1, 50, 1, 1234.5)");
        // Six in the morning is expected as 09:00:00 UTC, three hours later. SEQUENCIA 3 is the
        // number shown as loteAbate, not the key 60.
        exec("INSERT INTO KALDO_PEC.LOTE_ABATE (ID_LOTE_ABATE, DATA_ABATE, SEQUENCIA, ID_ORDEM_COMPRA_GADO) "
             "VALUES (60, :d, 3, 70)",
             binds({{"d", rtl::DateTime::encode(2024, 6, 1, 6)}}));
        exec("INSERT INTO KALDO_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, ID_PROPRIEDADE_RURAL) VALUES (70, 80)");
        exec("INSERT INTO KALDO_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, DESCRICAO, CNPJ_PROPRIEDADE, NIRF) "
             "VALUES (80, 'FAZENDA BOA VISTA', '01.111.222/0001-44', 'N-9')");
        exec("INSERT INTO KALDO_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO) VALUES (1, 70)");
        exec("INSERT INTO KALDO_PEC.GTA (ID_GTA, ID_RECEBIMENTO_GADO, NUMERO_GTA) VALUES (1, 1, 445566)");
        exec("INSERT INTO KALDO_PEC.NOTA_FISCAL_PRODUTOR (ID_NOTA_FISCAL_PRODUTOR, ID_ORDEM_COMPRA_GADO, NUMERO) "
             "VALUES (1, 70, 3301)");
        exec("INSERT INTO KALDO_PEC.ITEM_RECEBIMENTO_GADO (ID_ITEM_RECEBIMENTO_GADO, ID_RECEBIMENTO_GADO, "
             "ID_ESPECIE_GADO) VALUES (1, 1, 1)");
        exec("INSERT INTO KALDO_PEC.ESPECIE_GADO (ID_ESPECIE_GADO, ID_GRUPO_ESPECIE) VALUES (1, 1)");
        exec("INSERT INTO KALDO_PEC.GRUPO_ESPECIE (ID_GRUPO_ESPECIE, DESCRICAO) VALUES (1, 'BOVINO')");
        // Creates lots 5101 and 5102 and invoice 7510, which the first test looks for by number.
        pedido(51, {100200301, 100200302});
    }

    // Order `seq` of load list 500 with one invoice and a box per name, all of boning lot 300.
    void pedido(int seq, std::vector<std::int64_t> caixas, int notas = 1) {
        exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, CODIGO_CLIENTE) "
             "VALUES (:p, 1, 500, 10)",
             binds({{"p", seq}}));
        // Invoice keys come from the order: order 51 gets id 510 and number 7510, and a second
        // invoice would get 511 and 7511. More than ten invoices would run into the keys of the
        // next order.
        for (int n = 0; n < notas; ++n)
            exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SEQUENCIAL_PEDIDO, SITUACAO) "
                 "VALUES (:id, :n, :p, 'I')",
                 binds({{"id", seq * 10 + n}, {"n", 7000 + seq * 10 + n}, {"p", seq}}));
        // The item takes the order's own number as its key, so an order has exactly one item and
        // the boxes below can refer to it by `seq`.
        exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO) "
             "VALUES (:p, :p, 1)",
             binds({{"p", seq}}));
        int i = 0;
        for (std::int64_t c : caixas) {
            // The counter is raised before use, so the first box of order 54 is lot 5401, the key
            // the last test updates. Keys stay apart from the next order's for up to 100 boxes.
            int lote = seq * 100 + ++i;
            // DATA_PRODUCAO at 07:15 gives the box's dataDesossa of 10:15:00 UTC, and DATA_ABATE
            // gives the date in loteDesossa.
            exec("INSERT INTO KALDO_PCP.LOTE_ENTRADA (ID_LOTE, NUMERO_CAIXA, ID_TABELA_PCP, DATA_PRODUCAO, DATA_ABATE, "
                 "CODIGO_SIF, ID_PALLET_EXPEDICAO, ID_ORDEM_PRODUCAO) VALUES (:l, :c, 300, :d, :a, '1234', 88, 30)",
                 binds({{"l", lote}, {"c", c}, {"d", rtl::DateTime::encode(2024, 6, 3, 7, 15)},
                        {"a", rtl::DateTime::encode(2024, 6, 1)}}));
            exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, ID_LOTE, PESO) "
                 "VALUES (:l, :p, :l, 1234.5)",
                 binds({{"l", lote}, {"p", seq}}));
        }
    }
    // Only rtl::Exception is turned into text; anything else escapes and fails the test. The
    // marker for success is not an empty string, so an exception with an empty message would still
    // be told apart.
    std::string falha() {
        try {
            EnviaSafeTrace(true, 500, 1);
        } catch (const rtl::Exception& e) {
            return e.what();
        }
        return "<sem falha>";
    }
    // One line per notification, ordered by recipient, with an empty result meaning that nothing
    // was queued. Comparing the whole text also catches an extra notification, not just a missing
    // one.
    std::string notificacoes() {
        std::string s;
        for (auto& l : linhas("SELECT DESTINATARIO, ASSUNTO, MENSAGEM, TABELA FROM KALDO.NOTIFICACAO ORDER BY 1"))
            s += l[0] + "|" + l[1] + "|" + l[2] + "|" + l[3] + "\n";
        return s;
    }
    // Counts occurrences by searching again one character after the last hit. Callers pass the
    // closing bracket too, so "<caixa>" does not count a longer tag that merely begins the same
    // way.
    static int conta(const std::string& texto, const std::string& parte) {
        int n = 0;
        for (std::size_t i = texto.find(parte); i != std::string::npos; i = texto.find(parte, i + 1)) ++n;
        return n;
    }

    // As a member it is built before the constructor's body runs, which needs its address for the
    // settings row. GoogleTest makes a new fixture per test, so received documents and prepared
    // replies do not carry over.
    integrations::testing::SafeTraceStandin servico;
};

TEST_F(SafeTrace, EachOrderIsStoredAndSentAndTheLoadListMarkedSent) {
    EXPECT_EQ(falha(), "<sem falha>");
    // An assertion that ends the test, because the next line indexes the list.
    ASSERT_EQ(servico.envios().size(), 1u);
    auto envio = servico.envios()[0];
    EXPECT_EQ(envio.usuario, "frigo");
    EXPECT_EQ(envio.senha, "segredo");
    // The stored document must be the very text that was sent, so what is kept can serve as a
    // record of the transmission.
    EXPECT_EQ(envio.xml, valor("SELECT XML_REMESSA FROM KALDO_VEN.SAFETRACE_PEDIDO WHERE SEQUENCIAL_PEDIDO = 51"));
    EXPECT_EQ(valor("SELECT SITUACAO || '/' || USUARIO_ENVIO || '/' || ENVIADO_MANUAL FROM KALDO_VEN.SAFETRACE "
                    "WHERE SEQUENCIAL_ROMANEIO = 500"),
              "E/FATURISTA/0");
    const std::string& x = envio.xml;
    // Searching backwards from position 0 can match only at the start, so a result of 0 means
    // "begins with". The full document is printed on failure.
    EXPECT_EQ(x.rfind("<?xml version=\"1.0\"?><pedido><tipoProteina>BOVINO</tipoProteina><numeroPedido>51</numeroPedido>"
                      "<emailRetorno>qualidade@frigo.com</emailRetorno><sifFrigorifico>1234</sifFrigorifico>"
                      "<siglaWebService>SAFETRACE</siglaWebService><entradas>",
                      0),
              0u)
        << x;
    // The box: EAN-13 of the company, the weight as "9G990D000", the client's digits.
    EXPECT_NE(x.find("<caixa><codigoArquivo>2</codigoArquivo><numeroPedido>51</numeroPedido>"
                     "<codigoProduto>7891234567895</codigoProduto><nomeProduto>CONTRA FILE RESFRIADO EM </nomeProduto>"
                     "<pesoLiquidoProduto>1,234.500</pesoLiquidoProduto><idCaixa>100200301</idCaixa>"
                     "<dataDesossa>2024-06-03 10:15:00 UTC</dataDesossa><loteDesossa><inter>2024-06-01 UTC</inter>"
                     "</loteDesossa><sifFrigorifico>1234</sifFrigorifico><numeroNota>7510</numeroNota>"
                     "<palete>88</palete><cnpjDestino>1234567000195</cnpjDestino></caixa>"),
              std::string::npos)
        << x;
    // Two boxes of one boning lot, its animal listed once; the farm's number loses its leading zero.
    EXPECT_EQ(conta(x, "<caixa>"), 2);
    // Both boxes lead to the same animal through lot 300; an entry written per box would give 2
    // here.
    EXPECT_EQ(conta(x, "<entrada>"), 1);
    EXPECT_NE(x.find("<dataAbate>2024-06-01 09:00:00 UTC</dataAbate><loteAbate>3</loteAbate>"
                     "<sequencialAbateLote>17</sequencialAbateLote><sexo>M</sexo><idBanda>A</idBanda>"
                     "<qtdeDentes>4</qtdeDentes><acabamento>MEDIANO</acabamento>"
                     "<pesoCarcacaQuente>1,234.500</pesoCarcacaQuente>"),
              std::string::npos)
        << x;
    EXPECT_NE(x.find("<cnpjPropriedade>1111222000144</cnpjPropriedade>"), std::string::npos) << x;
    EXPECT_NE(x.find("<nfPropriedade>3301</nfPropriedade><GTA>445566</GTA>"), std::string::npos) << x;
    EXPECT_EQ(notificacoes(), "");
}

// The cases go from switched off, which must end quietly, to one missing setting at a time, which
// must raise its own message. A user made only of blanks counts as missing.
TEST_F(SafeTrace, MissingSettingsStopBeforeAnythingIsWritten) {
    struct Caso {
        const char* ajuste;
        const char* mensagem;
    } casos[] = {
        {"INTEGRA_SAFE_TRACE = 0", "<sem falha>"},
        {"URL_SAFE_TRACE = NULL", "URL do webservice não está parametrizado!"},
        {"USUARIO_SAFE_TRACE = '  '", "O Usuário do webservice não está parametrizado!"},
        {"SENHA_SAFE_TRACE = NULL", "A Senha do webservice não está parametrizado!"},
        {"DESTINATARIO_SAFE_TRACE = NULL",
         "O email do destinatário de Notificação em caso de falha de envio/estrutura não está parametrizado!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ajuste);
        // Restores all five settings before each case, so that only the one changed next is
        // missing and an earlier case cannot cause the message.
        exec("UPDATE KALDO_VEN.PARAMETROS SET INTEGRA_SAFE_TRACE = 1, URL_SAFE_TRACE = :url, USUARIO_SAFE_TRACE = 'u', "
             "SENHA_SAFE_TRACE = 's', DESTINATARIO_SAFE_TRACE = 'd@x'",
             binds({{"url", servico.url()}}));
        // The fragment is joined into the statement because it contains a column name, which
        // cannot be a bind value.
        exec(std::string("UPDATE KALDO_VEN.PARAMETROS SET ") + c.ajuste);
        EXPECT_EQ(falha(), c.mensagem);
    }
    // Checked after the loop, so a document, row or notification left by any of the cases shows up
    // here.
    EXPECT_TRUE(servico.envios().empty());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.SAFETRACE"), "0");
    EXPECT_EQ(notificacoes(), "");
}

TEST_F(SafeTrace, AFailureReplyLeavesTheLoadListPendingAndQueuesTheTemplate) {
    exec("INSERT INTO KALDO.PROCESSO_NOTIFICACAO (ID_PROCESSO_NOTIFICACAO, REMETENTE_DEFAULT) VALUES (4, 'erp@frigo')");
    exec("INSERT INTO KALDO.AUTO_TEXTO (ID_AUTO_TEXTO, ASSUNTO, MENSAGEM, ID_PROCESSO_NOTIFICACAO) "
         "VALUES (9, 'Safe Trace', 'Romaneio <sequencial_romaneio> recusado: ', 4)");
    exec("UPDATE KALDO_VEN.PARAMETROS SET ID_AUTO_TEXTO_SAFE_TRACE = 9");
    pedido(52, {9});
    // Replies are used in the order given: the first answers order 51, the second order 52. The
    // accepted first order does not save the load list, which must still end as "P".
    servico.responde("ok");
    servico.responde("falha de estrutura no campo GTA");
    EXPECT_EQ(falha(), "Falha no envio do XML. Erro: falha de estrutura no campo GTA Pedido: 52");
    EXPECT_EQ(valor("SELECT SITUACAO FROM KALDO_VEN.SAFETRACE"), "P");
    // Both orders were stored; the load list keeps the last one's document.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.SAFETRACE_PEDIDO"), "2");
    EXPECT_NE(valor("SELECT XML_REMESSA FROM KALDO_VEN.SAFETRACE").find("<pedidos><pedido><tipoProteina>BOVINO"
                                                                       "</tipoProteina><numeroPedido>52<"),
              std::string::npos);
    // The message is the template with its tag replaced by 500, followed by the service's reply.
    // Unlike the exception text, it does not name the order.
    EXPECT_EQ(notificacoes(),
              "qualidade@frigo.com|Safe Trace|Romaneio 500 recusado: falha de estrutura no campo GTA|KALDO_VEN.SAFETRACE\n");
    EXPECT_EQ(valor("SELECT TO_CHAR(DATA_CRIACAO, 'DD/MM/YYYY HH24:MI') FROM KALDO.NOTIFICACAO"), "12/06/2024 00:00");
}

TEST_F(SafeTrace, AnUnreachableServiceAndABadProductCodeFailTheSameWay) {
    servico.indisponivel(true);
    std::string m = falha();
    // Only the beginning is compared, since the rest of the message describes the connection
    // error.
    EXPECT_EQ(m.rfind("Falha no envio do XML. Erro: Falha na comunicação com o WebService Safe Trace ", 0), 0u) << m;
    // No template is set in this test, so the built-in subject and message are expected.
    EXPECT_EQ(notificacoes(), "qualidade@frigo.com|Falha envio/estrutura Integração Safe Trace|Falha ao enviar o XML de "
                              "Integração Safe Trace para o romanenio 500.|KALDO_VEN.SAFETRACE\n");
    EXPECT_EQ(valor("SELECT SITUACAO FROM KALDO_VEN.SAFETRACE"), "P");

    servico.indisponivel(false);
    // Without this row the product code falls back to the material's barcode, which the next
    // statement makes non-numeric.
    exec("DELETE FROM KALDO_VEN.PRODUTO_EAN");
    exec("UPDATE KALDO_MAT.MATERIAL SET CODIGO_BARRA = 'SEM CODIGO'");
    m = falha();
    // the clerk reads the conversion error in Portuguese
    EXPECT_EQ(m, "Falha no envio do XML. Erro: Erro na geração dos dados de Integração Safe Trace: 'SEM CODIGO' não é "
                 "um valor inteiro válido");
    // Covers both halves: the unreachable service recorded nothing, and the conversion error
    // struck before any sending.
    EXPECT_TRUE(servico.envios().empty());
}

TEST_F(SafeTrace, APlantThatDoesNotSlaughterSendsTheRawMaterialsDateAndInspection) {
    // Both steps are needed to reach the production order's values: the slaughter record goes, and
    // the lots lose their own date. Order 30 then supplies 2 June and SIF 777.
    exec("DELETE FROM KALDO_PEC.REGISTRO_ABATE");
    exec("UPDATE KALDO_PCP.LOTE_ENTRADA SET DATA_ABATE = NULL");
    auto r = CarregaRomaneioSafeTrace(500, 0);
    ASSERT_EQ(r.pedidos.size(), 1u);
    ASSERT_EQ(r.pedidos[0].caixas.size(), 2u);
    EXPECT_EQ(r.pedidos[0].caixas[0].loteDesossa.inter, "2024-06-02 UTC");
    EXPECT_EQ(r.pedidos[0].caixas[0].sifFrigorifico, "777");
    // An order billed in two invoices lists each box once per invoice.
    pedido(53, {5}, 2);
    // Orders 51 and 53 both exist now, so the single result shows that a non-zero second argument
    // picks one order. The earlier call passed 0 and found order 51 without naming it.
    r = CarregaRomaneioSafeTrace(500, 53);
    ASSERT_EQ(r.pedidos.size(), 1u);
    ASSERT_EQ(r.pedidos[0].caixas.size(), 2u);
    EXPECT_EQ(r.pedidos[0].caixas[0].numeroNota, "7530");
    EXPECT_EQ(r.pedidos[0].caixas[1].numeroNota, "7531");
}

TEST_F(SafeTrace, ALotBonedFromAnIntermediateProductListsTheAnimalsOfTheEarlierBoning) {
    // Boning lot 400 weighed lot 95, which has no quarter: it came out of boning lot 300.
    exec("INSERT INTO KALDO_PCP.ORDEM_PRODUCAO (ID_ORDEM_PRODUCAO) VALUES (41)");
    exec("INSERT INTO KALDO_PCP.TABELA_PCP (ID_TABELA_PCP, ID_FAMILIA, ID_ORDEM_PRODUCAO) VALUES (400, 1, 41)");
    // With a boning lot and no quarter, lot 95 sends the search one step back: lot 300, order 30,
    // weighing 31, raw lot 90, quarter 40.
    exec("INSERT INTO KALDO_PCP.LOTE_ENTRADA (ID_LOTE, ID_TABELA_PCP, CODIGO_SIF) VALUES (95, 300, '1234')");
    // The later boning has its own weighing, 42 on 5 June. Neither may appear in the entry, which
    // must show 31 and 3 June.
    exec("INSERT INTO KALDO_PEC.PESAGEM_DESOSSA (ID_PESAGEM_DESOSSA, ID_ORDEM_PRODUCAO, ID_LOTE, DATA_MOVIMENTO) "
         "VALUES (42, 41, 95, :d)",
         binds({{"d", rtl::DateTime::encode(2024, 6, 5, 9, 0)}}));
    // The farm has no number of its own: the purchase order's owner stands for it.
    exec("INSERT INTO KALDO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF) VALUES (7, 'BARRETOS', 'SP')");
    exec("INSERT INTO KALDO_FIN.CEP (CEP, CODIGO_CIDADE) VALUES ('14780-000', 7)");
    exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME, CPF_CNPJ, TIPO_ENTIDADE) "
         "VALUES (81, 'JOSE PECUARISTA', '098.765.432-10', 'F')");
    exec("UPDATE KALDO_PEC.PROPRIEDADE_RURAL SET CNPJ_PROPRIEDADE = NULL, CEP = '14780-000'");
    exec("UPDATE KALDO_PEC.ORDEM_COMPRA_GADO SET ID_ENTIDADE_PROPRIETARIO = 81");
    pedido(54, {9});
    // `pedido` puts its boxes in lot 300, so the box has to be moved to lot 400 afterwards.
    exec("UPDATE KALDO_PCP.LOTE_ENTRADA SET ID_TABELA_PCP = 400 WHERE ID_LOTE = '5401'");

    auto r = CarregaRomaneioSafeTrace(500, 54);
    ASSERT_EQ(r.pedidos.size(), 1u);
    ASSERT_EQ(r.pedidos[0].entradas.size(), 1u);
    const entrada& e = r.pedidos[0].entradas[0];
    // In an entry numeroPedido holds the boning lot and loteDesossa the weighing, not the sales
    // order 54.
    EXPECT_EQ(e.numeroPedido, "300");
    EXPECT_EQ(e.loteDesossa, "31");
    EXPECT_EQ(e.dataDesossa, "2024-06-03 10:15:00 UTC");
    EXPECT_EQ(e.sequencialAbateLote, "17");
    EXPECT_EQ(e.razaoSocialPropriedade, "JOSE PECUARISTA");
    // The owner's 098.765.432-10 becomes a number and drops its leading zero; the value does not
    // fit in 32 bits.
    EXPECT_EQ(e.cnpjPropriedade, 9876543210);
    EXPECT_EQ(e.municipioPropriedade, "BARRETOS");
    EXPECT_EQ(r.pedidos[0].tipoProteina, "BOVINO");
}

} // namespace
