// The NF-e as TX2 text: the column writer's rules, one golden file per invoice kind, and the
// stand-in manager's refusal of a document that lacks a required field.
#include "framework/routines/CodificaURL.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/rtl/Text.h"
#include "platform/rtl/TimeZone.h"
#include "tests/edoc/Fixture.h"

using data::Value;
using Resultado = edoc::testing::ManagerStandin::Resultado;

namespace {

// Runs the select and hands the open query to the column writer. The column aliases serve as the
// tag names, so a test can try any mix of names and values against DUAL.
std::vector<std::string> tags(const std::string& select) {
    data::Query q;
    q.sql = {select};
    q.open();
    std::vector<std::string> lista;
    TF_eDoc::adicionarTags(lista, q);
    return lista;
}

// The break after each line lets the tests search for "\nTAG=value\n" and so match a line in full,
// not just its beginning.
std::string junta(const std::vector<std::string>& linhas) {
    std::string t;
    for (const auto& l : linhas) t += l + "\n";
    return t;
}

} // namespace

TEST_F(Edoc, TheColumnWriterSkipsTheKeyAndNullsAndMakesValuesOneLine) {
    // A select with nothing but CHAVE writes no line at all, not even an empty one.
    EXPECT_TRUE(tags("SELECT 1 CHAVE FROM DUAL").empty());
    EXPECT_EQ(tags("SELECT 'a' TAG_A01, 1 CHAVE FROM DUAL"), (std::vector<std::string>{"TAG_A01=a"}));
    // Line breaks and the blanks around them shrink to one space, giving "um dois tres". A value
    // that is only a blank keeps its tag with nothing after the sign, while the null IE_E17 writes
    // no line. CHAVE is skipped wherever it stands and whatever it holds.
    EXPECT_EQ(tags("SELECT 'um' || CHR(13) || CHR(10) || '  dois  ' || CHR(10) || 'tres' INFCPL_Z03, ' ' CNPJ_E02, "
                   "NULL IE_E17, 0 CHAVE FROM DUAL"),
              (std::vector<std::string>{"INFCPL_Z03=um dois tres", "CNPJ_E02="}));
}

class Tx2Nota : public Edoc {
protected:
    // The text of the note; the stand-in manager must accept it unless `soTexto`.
    std::string tx2(std::int64_t id, bool soTexto = false) {
        edoc::TNFe nfe;
        nfe.id_nota = id;
        // The environment label is set only when still empty, so a caption chosen by the test or
        // by the open console is kept.
        if (console().tela().lblAmbiente->caption().empty()) console().tela().lblAmbiente->setCaption("Homologação");
        console().gerarTX2NFe(nfe);
        // The key handed back in the record must be the one on the note's row, which tests change
        // directly.
        EXPECT_EQ(nfe.chave_acesso, texto("SELECT CHAVE_ACESSO FROM KALDO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :id",
                                           binds({{"id", id}})));
        std::string linhas = junta(nfe.NFe);
        std::string guardado = texto("SELECT ARQUIVO_TX2 FROM KALDO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :id",
                                     binds({{"id", id}}));
        // The stored text separates its lines with CRLF and has no break after the last one, while
        // junta uses "\n" and ends with it. Both differences are evened out before comparing.
        EXPECT_EQ(rtl::stringReplace(guardado, "\r\n", "\n", rtl::ReplaceAll) + "\n", linhas)
            << "the text sent is stored with the note";
        if (!soTexto) aceitoPeloManager(linhas);
        return linhas;
    }

    // The stand-in manager takes the document and authorises it: nothing it requires is missing
    // and it is valid for the NF-e 4.00 schema.
    void aceitoPeloManager(const std::string& texto) {
        auto d = enviado(texto);
        EXPECT_EQ(d.situacao, "AUTORIZADA") << d.motivo;
    }
    // The document as the stand-in manager holds it once sent.
    edoc::testing::ManagerStandin::Documento enviado(const std::string& texto) {
        edoc::ClienteManager c;
        c.configurar({"127.0.0.1", std::to_string(manager.port()), "MATRIZ", "faturista", "s3cr3t-edoc", "|",
                      "11222333000181"});
        std::string lote = std::to_string(900 + manager.documentos().size());
        edoc::validaException(c.post("/ManagerAPIWeb/nfe/envia",
                                     {{"arquivo", Rotinas::CodificaURL("NumLote=" + lote + "\r\nFormato=tx2\r\n" + texto)}}),
                              "|");
        auto docs = manager.documentos();
        // With no document held, an empty one is returned: the caller's check of the situation
        // then fails with a clear message instead of back() being called on an empty list.
        if (docs.empty()) return {};
        return docs.back();
    }

    // An outgoing sale with duplicatas, an authorised party, the recipient's and carrier's e-mails.
    std::int64_t saida() {
        std::int64_t id = romaneioFaturado(1, 1).front();
        // The second instalment is inserted first and gets the lower id, so the order of the ids
        // and that of the numbers differ in this data. The two amounts of 6225 add up to 12450.
        exec("INSERT INTO KALDO_NFE.DUPLICATA (ID_DUPLICATA, ID_NOTA_FISCAL, NUMERO, VENCIMENTO, VALOR) VALUES "
             "(1, :id, '1011-2', TO_DATE('12/08/2024', 'DD/MM/YYYY'), 6225)",
             binds({{"id", id}}));
        exec("INSERT INTO KALDO_NFE.DUPLICATA (ID_DUPLICATA, ID_NOTA_FISCAL, NUMERO, VENCIMENTO, VALOR) VALUES "
             "(2, :id, '1011-1', TO_DATE('12/07/2024', 'DD/MM/YYYY'), 6225)",
             binds({{"id", id}}));
        // The authorised party's number is stored with its punctuation, as a user would type it.
        exec("INSERT INTO KALDO_NFE.NOTA_FISCAL_AUTORIZA_XML (ID_NOTA_FISCAL_AUTORIZA_XML, ID_NOTA_FISCAL, CPF_CNPJ) "
             "VALUES (1, :id, '33.444.555/0001-81')",
             binds({{"id", id}}));
        // The recipient has two addresses of different types, 'FA' and 'CO', so the golden text
        // also fixes how the types are treated.
        exec("INSERT INTO KALDO_VEN.ENTIDADE_EMAIL (ID_ENTIDADE_EMAIL, ID_ENTIDADE, TIPO_MAIL, EMAIL) VALUES "
             "(1, 1021, 'FA', 'nfe@mercadocentral.com.br')");
        exec("INSERT INTO KALDO_VEN.ENTIDADE_EMAIL (ID_ENTIDADE_EMAIL, ID_ENTIDADE, TIPO_MAIL, EMAIL) VALUES "
             "(2, 1021, 'CO', 'compras@mercadocentral.com.br')");
        return id;
    }
};

TEST_F(Tx2Nota, AnOutgoingSaleInTheIssuersState) {
    confereGolden(tx2(saida()), "nfe_saida.tx2");
}

TEST_F(Tx2Nota, AnImportEntryWithItsDeclarationAndAdditions) {
    std::int64_t id = romaneioFaturado(1, 1, 202).front();
    // An ordinary billed note is turned into an import entry: the direction and origin change, and
    // the other party becomes a foreign one in 'EX' without a CNPJ or a state registration.
    exec("UPDATE KALDO_NFE.NOTA_FISCAL SET TIPO_DOCUMENTO = 0, ORIGEM = 'ES', NATUREZA_OPERACAO = 'COMPRA PARA "
         "INDUSTRIALIZACAO', DEST_UF = 'EX', DEST_CPF_CNPJ = NULL, NOME_DEST = 'PAMPAS EXPORT SA', DEST_CODIGO_PAIS = "
         "'0639', DEST_PAIS = 'ARGENTINA', DEST_INSCRICAO_ESTADUAL = NULL, DEST_INDICADOR_IE = 9 WHERE ID_NOTA_FISCAL = :id",
         binds({{"id", id}}));
    // The import declaration is kept on the items, so these columns are set on the items of the
    // note and not on its head.
    exec("UPDATE KALDO_NFE.ITEM_NOTA SET CFOP = 3101, NUMERO_DI = '2412345678', DATA_DI = TO_DATE('03/06/2024', "
         "'DD/MM/YYYY'), LOCAL_DESEMBARACO = 'PORTO DE SANTOS', UF_DESEMBARACO = 'SP', DATA_DESEMBARACO = "
         "TO_DATE('05/06/2024', 'DD/MM/YYYY'), VIA_TRANSPORTE = 1, VALOR_AFRMM = 310.5, TIPO_INTERMEDIO = 1, "
         "CODIGO_EXPORTADOR = 'PAMPAS' WHERE ID_NOTA_FISCAL = :id",
         binds({{"id", id}}));
    // The item's id is taken from the note by the select. The fixed addition id suits a note with
    // a single item; with more, the id would repeat. Addition 2 is inserted before addition 1, so
    // insertion order is not number order.
    exec("INSERT INTO KALDO_NFE.ITEM_NOTA_ADICAO (ID_ITEM_NOTA_ADICAO, ID_ITEM_NOTA, NUMERO_ADICAO, CODIGO_FABRICANTE, "
         "VALOR_DESCONTO) SELECT 2, ID_ITEM_NOTA, 2, 'FRIGOPAMPA', 0 FROM KALDO_NFE.ITEM_NOTA WHERE ID_NOTA_FISCAL = :id",
         binds({{"id", id}}));
    exec("INSERT INTO KALDO_NFE.ITEM_NOTA_ADICAO (ID_ITEM_NOTA_ADICAO, ID_ITEM_NOTA, NUMERO_ADICAO, CODIGO_FABRICANTE, "
         "VALOR_DESCONTO) SELECT 1, ID_ITEM_NOTA, 1, 'FRIGOPAMPA', 12.5 FROM KALDO_NFE.ITEM_NOTA WHERE ID_NOTA_FISCAL = :id",
         binds({{"id", id}}));
    confereGolden(tx2(id), "nfe_entrada_importacao.tx2");
}

TEST_F(Tx2Nota, AnExportWithPlaceOfShipmentDrawbackAndReferencedNote) {
    std::int64_t id = romaneioFaturado(1, 1).front();
    // The foreign buyer's identification has letters and punctuation and is no CNPJ, and the place
    // of shipment is on the note's head.
    exec("UPDATE KALDO_NFE.NOTA_FISCAL SET NATUREZA_OPERACAO = 'EXPORTACAO', DEST_UF = 'EX', DEST_CPF_CNPJ = 'CL-77.889', "
         "NOME_DEST = 'SANTIAGO MEATS SPA', DEST_CODIGO_PAIS = '1589', DEST_PAIS = 'CHILE', DEST_INSCRICAO_ESTADUAL = NULL, "
         "DEST_INDICADOR_IE = 9, UF_EMBARQUE = 'SP', LOCAL_EMBARQUE = 'PORTO DE SANTOS' WHERE ID_NOTA_FISCAL = :id",
         binds({{"id", id}}));
    // The base and the value of the ICMS are zeroed together with the change of CST, so the item
    // does not keep the tax amounts of the domestic sale it was made from.
    exec("UPDATE KALDO_NFE.ITEM_NOTA SET CFOP = 7101, CST_ICMS = '041', BASE_ICMS = 0, VALOR_ICMS = 0, "
         "NUMERO_DRAWBACK = '20240001234' WHERE ID_NOTA_FISCAL = :id",
         binds({{"id", id}}));
    // Unlike the drawback number, which is a column of the item, the indirect export has a row of
    // its own with its registration, key and quantity.
    exec("INSERT INTO KALDO_NFE.ITEM_NOTA_EXPORTACAO_INDIRETA (ID_ITEM_NOTA_EXPORTACAO, ID_ITEM_NOTA, "
         "NUMERO_REGISTRO_EXPORTACAO, CHAVE_NFE_EXPORTACAO, QUANTIDADE) SELECT 1, ID_ITEM_NOTA, '240012345001', "
         "'35240611222333000181550010000009991000000010', 250 FROM KALDO_NFE.ITEM_NOTA WHERE ID_NOTA_FISCAL = :id",
         binds({{"id", id}}));
    exec("INSERT INTO KALDO_NFE.NOTA_FISCAL_REFERENCIADA (ID_NOTA_FISCAL_REFERENCIADA, ID_NOTA_FISCAL, TIPO_REFERENCIA, "
         "CHAVE_ACESSO) VALUES (1, :id, 'EI', '35240511222333000181550010000008881000000018')",
         binds({{"id", id}}));
    confereGolden(tx2(id), "nfe_exportacao.tx2");
}

// The note's times are instants of the database's clock (the workstation's), stated as the wall
// clock of the issuer's state (the key's cUF) with the offset its zone's rules give that day; a
// date without a time stays its day.
TEST_F(Tx2Nota, TheTimesAreTheIssuersWallClockWithItsZonesOffsetOfThatDay) {
    struct Caso {
        const char* estacao;   // the workstation's zone
        rtl::DateTime emissao, saida;
        // Takes the place of the first two digits of the note's key, from which the writer learns
        // the issuer's state.
        const char* cuf;
        const char* dhEmi;
        const char* dhSaiEnt;
    };
    // The first case turns 13:30 in UTC into 10:30 with -03:00. In the third, 01:30 on 1 January
    // 2027 goes back to 22:30 on 31 December 2026, so day, month and year all change. The last
    // one, in January 2018, has -02:00 because summer time was in force.
    const Caso casos[] = {
        {"UTC", rtl::DateTime::encode(2024, 6, 12, 13, 30), rtl::DateTime::encode(2024, 6, 12, 14, 0), "35",
         "2024-06-12T10:30:00-03:00", "2024-06-12T11:00:00-03:00"},
        // an exit date without a time is that day in every zone
        {"America/Sao_Paulo", rtl::DateTime::encode(2024, 6, 12, 10, 30), rtl::DateTime::encode(2024, 6, 13), "13",
         "2024-06-12T09:30:00-04:00", "2024-06-13T00:00:00-04:00"},
        {"UTC", rtl::DateTime::encode(2027, 1, 1, 1, 30), rtl::DateTime::encode(2026, 12, 31), "35",
         "2026-12-31T22:30:00-03:00", "2026-12-31T00:00:00-03:00"},
        {"Asia/Tokyo", rtl::DateTime::encode(2026, 12, 31, 10, 0), rtl::DateTime::encode(2026, 12, 31), "13",
         "2026-12-30T21:00:00-04:00", "2026-12-31T00:00:00-04:00"},
        {"America/Manaus", rtl::DateTime::encode(2024, 6, 12, 9, 30), rtl::DateTime::encode(2024, 6, 12, 9, 45), "13",
         "2024-06-12T09:30:00-04:00", "2024-06-12T09:45:00-04:00"},
        {"America/Sao_Paulo", rtl::DateTime::encode(2018, 1, 15, 10, 0), rtl::DateTime::encode(2018, 1, 15, 11, 0), "35",
         "2018-01-15T10:00:00-02:00", "2018-01-15T11:00:00-02:00"},
    };
    std::int64_t id = romaneioFaturado(1, 1).front();
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.estacao) + " " + c.cuf);
        // The zone is changed before each text is made: the same stored date means another instant
        // on a workstation elsewhere.
        rtl::setWorkstationZone(c.estacao);
        exec("UPDATE KALDO_NFE.NOTA_FISCAL SET DATA_EMISSAO = :e, DATA_SAIDA_ENTRADA = :s, "
             "CHAVE_ACESSO = :cuf || SUBSTR(CHAVE_ACESSO, 3) WHERE ID_NOTA_FISCAL = :id",
             binds({{"e", c.emissao}, {"s", c.saida}, {"cuf", c.cuf}, {"id", id}}));
        std::string t = tx2(id, true);
        // Both tags are searched as one piece with their line breaks, so they must be neighbours
        // and nothing may follow the offset.
        EXPECT_NE(t.find(std::string("\nDHEMI_B09=") + c.dhEmi + "\nDHSAIENT_B10=" + c.dhSaiEnt + "\n"), std::string::npos)
            << t.substr(0, 400);
    }
    // A note without an exit date states none (no bare offset).
    exec("UPDATE KALDO_NFE.NOTA_FISCAL SET DATA_SAIDA_ENTRADA = NULL WHERE ID_NOTA_FISCAL = :id", binds({{"id", id}}));
    EXPECT_EQ(tx2(id, true).find("DHSAIENT_B10="), std::string::npos);
}

// The stand-in manager refuses what the authority refuses, with its code: a document the NF-e
// 4.00 schema does not accept, and a taxpayer number or access key whose check digit is wrong.
TEST_F(Tx2Nota, TheManagerRefusesWhatTheAuthorityRefusesWithItsCode) {
    // One valid text serves all the cases, each working on its own copy. It must be authorised
    // first, or the refusals below would prove nothing about the changes made.
    const std::string valido = tx2(saida(), true);
    ASSERT_EQ(enviado(valido).situacao, "AUTORIZADA");
    struct Caso {
        // Pairs of text to find and text to put in its place, applied in order.
        std::vector<std::pair<std::string, std::string>> trocas;   // in the valid text
        const char* cstat;
        const char* motivo;
    };
    // Each case breaks one thing. Removing the CEP line takes its break along, so no blank line is
    // left. The CNPJ cases alter only a last digit, such as 81 to 82. The key case changes the end
    // of the key and CDV_B23 together, so the two still agree and only the check digit is wrong.
    const Caso casos[] = {
        {{{"CEP_C13=01001000\n", ""}}, "225", "Rejeição: Falha no Schema XML da NFe. Element 'cPais': This element is not expected. Expected is ( CEP )."},
        {{{"NCM_I05=02012010", "NCM_I05=0201201"}}, "225", "Element 'NCM': [facet 'pattern'] The value '0201201'"},
        {{{"CNPJ_C02=11222333000181", "CNPJ_C02=11222333000182"}}, "207", "Rejeição: CNPJ do emitente inválido"},
        {{{"CNPJ_E02=45997418000153", "CNPJ_E02=45997418000154"}}, "208", "Rejeição: CNPJ do destinatário inválido"},
        {{{"MODFRETE_X02=9\n", "MODFRETE_X02=9\nCNPJ_X04=33444555000172\n"}}, "542",
         "Rejeição: CNPJ do Transportador inválido"},
        {{{"1000079195\n", "1000079196\n"}, {"CDV_B23=5\n", "CDV_B23=6\n"}}, "253",
         "Rejeição: Digito Verificador da chave de acesso composta inválida"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cstat);
        std::string texto = valido;
        for (const auto& [de, para] : c.trocas) {
            // Replaces the first occurrence only. A text that is not found stops the test, since
            // an unchanged document would still be valid and the failure would point to the wrong
            // cause.
            size_t p = texto.find(de);
            ASSERT_NE(p, std::string::npos) << de;
            texto.replace(p, de.size(), para);
        }
        auto d = enviado(texto);
        EXPECT_EQ(d.situacao, "REJEITADA");
        // The code must match exactly, but the reason only has to contain the expected part, as a
        // schema message can be longer.
        EXPECT_EQ(d.cstat, c.cstat);
        EXPECT_NE(d.motivo.find(c.motivo), std::string::npos) << d.motivo;
    }
}

TEST_F(Tx2Nota, ANaturalPersonIssuerMaySendOnlySeries920To969) {
    // The values lie on both sides of each limit: 919 and 970 are just outside, 920 and 969 are
    // the first and last accepted.
    for (auto [serie, aceita] : {std::pair{919, false}, {920, true}, {969, true}, {970, false}}) {
        if (aceita) EXPECT_NO_THROW(TF_eDoc::validarSerieEmitentePessoaFisica(serie, true)) << serie;
        else EXPECT_THROW(TF_eDoc::validarSerieEmitentePessoaFisica(serie, true), rtl::Exception) << serie;
    }
    // The range holds only when the second argument says the issuer is a natural person; series 1
    // passes without it.
    EXPECT_NO_THROW(TF_eDoc::validarSerieEmitentePessoaFisica(1, false));
}

TEST_F(Tx2Nota, ANoteWithoutAnInvoiceRowWritesNoDuplicata) {
    std::int64_t id = romaneioFaturado(1, 1).front();
    // The note does have a duplicata row, with a value of 0, and still no billing group may be
    // written. The text must also be authorised, as soTexto is not given.
    exec("INSERT INTO KALDO_NFE.DUPLICATA (ID_DUPLICATA, ID_NOTA_FISCAL, NUMERO, VENCIMENTO, VALOR) VALUES "
         "(1, :id, '1', SYSDATE, 0)",
         binds({{"id", id}}));
    EXPECT_EQ(tx2(id).find("INCLUIRCOBRANCA"), std::string::npos);
}

TEST_F(Tx2Nota, ThePrinterGoesOnlyWhenTheUserChoseOneOtherThanTheFirst) {
    std::int64_t id = saida();
    // The stored preference turns printing on and names the printer that the first text is
    // expected to carry.
    exec("INSERT INTO KALDO.USUARIO_PREFERENCIAS (ID_USUARIO_PREFERENCIAS, UTILIZA_IMPRESSAO_EDOC, IMPRESSORA, "
         "ID_ENTIDADE) VALUES (1, 1, 'Expedição', 0)");
    std::vector<std::string> textos;
    // The handler is registered before the window opens, because gerenciarNFe shows it modally and
    // the choice of printer can be changed only meanwhile.
    ui.onModal<TF_eDoc>([&](TF_eDoc& f) {
        textos.push_back(tx2(id, true));
        // Index 0 is the first printer of the list, and choosing it takes the IMPRESSORA line out
        // of the second text.
        f.tela().ComboBoxImpressoras->setItemIndex(0);
        textos.push_back(tx2(id, true));
        f.setModalResult(ui::Result_OK);
    });
    console().gerenciarNFe(id);
    // Makes sure the handler ran to its end before the two texts are read by index.
    ASSERT_EQ(textos.size(), 2u);
    EXPECT_NE(textos[0].find("\nIMPRESSORA=Expedição\n"), std::string::npos);
    EXPECT_EQ(textos[1].find("IMPRESSORA="), std::string::npos);
}

// The observation pair of the note: the branch's remark of the order, else the incentive map of
// a precocious batch bought, else the container's cover value; only the first one goes.
TEST_F(Tx2Nota, TheFirstObservationPairGoesWhicheverKindItIs) {
    std::int64_t venda = romaneioFaturado(1, 1).front();
    // The cover value needs both the company's parameter and a container of the note's order 11.
    // The stored 850.4 is written with two decimals, 850.40.
    exec("INSERT INTO KALDO_VEN.PARAMETRO_EXPORTACAO (CODIGO_EMPRESA, INFORMA_VALOR_CONTAINER_NFE) VALUES (1, 1)");
    exec("INSERT INTO KALDO_VEN.CONTAINER (ID_CONTAINER, SEQUENCIAL_PEDIDO, VALOR_CAPA) VALUES (1, 11, 850.4)");
    std::string t = tx2(venda, true);
    EXPECT_NE(t.find("XCAMPO_Z05=ValorContainer\nXTEXTO_Z06=850.40\n"), std::string::npos) << t;
    exec("UPDATE KALDO_VEN.PEDIDO SET OBS_CONT = 'FILIAL 02 - DOURADOS' WHERE SEQUENCIAL_PEDIDO = 11");
    // The remark was set on the order above, and the note now has origin 'F'. The container and
    // its parameter stay in place, so the missing ValorContainer line shows that the remark
    // displaced it.
    exec("UPDATE KALDO_NFE.NOTA_FISCAL SET ORIGEM = 'F' WHERE ID_NOTA_FISCAL = :id", binds({{"id", venda}}));
    t = tx2(venda, true);
    EXPECT_NE(t.find("XCAMPO_Z05=Filial\nXTEXTO_Z06=FILIAL 02 - DOURADOS\n"), std::string::npos) << t;
    EXPECT_EQ(t.find("ValorContainer"), std::string::npos);

    // A cattle purchase with a precocious-incentive batch names the settlement's incentive map.
    std::int64_t compra = romaneioFaturado(2, 1, 202).front();
    exec("UPDATE KALDO_NFE.NOTA_FISCAL SET TIPO_DOCUMENTO = 0, ORIGEM = 'FE' WHERE ID_NOTA_FISCAL = :id",
         binds({{"id", compra}}));
    // These rows lead from the note to its incentive: the entry note 501 points to the NF-e, and
    // its item is marked with INCENTIVO_PRECOCE.
    exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, CODIGO_EMPRESA, ID_NOTA_FISCAL) "
         "VALUES (501, 501, 1, :id)",
         binds({{"id", compra}}));
    exec("INSERT INTO KALDO_PEC.ITEM_ESPECIE_NOTA (ID_ITEM_ESPECIE_NOTA, SEQUENCIAL_NOTA_ENTRADA, INCENTIVO_PRECOCE) "
         "VALUES (1, 501, 1)");
    // The map number is on the settlement, which a separate row ties to the same NF-e with type
    // 'E'.
    exec("INSERT INTO KALDO_PEC.ACERTO (ID_ACERTO, NUMERO_MAPA_INCENTIVO) VALUES (1, 'MS-2024-0042')");
    exec("INSERT INTO KALDO_PEC.ACERTO_NOTA_FISCAL (ID_ACERTO, ID_NOTA_FISCAL, TIPO) VALUES (1, :id, 'E')",
         binds({{"id", compra}}));
    t = tx2(compra, true);
    EXPECT_NE(t.find("XCAMPO_Z05=Precoce_MS\nXTEXTO_Z06=MS-2024-0042\n"), std::string::npos) << t;
}

// A loose note's discounted item states its gross value (quantity times unit price); any other
// item its total.
TEST_F(Tx2Nota, ALooseNotesDiscountedItemStatesQuantityTimesUnitPrice) {
    std::int64_t id = romaneioFaturado(1, 1).front();
    // Three units at 10.5 make 31.50 gross, and the stored total of 21 is that less a discount of
    // 10.5. The two amounts differ, so the text shows which one was taken.
    exec("UPDATE KALDO_NFE.ITEM_NOTA SET QUANTIDADE = 3, VALOR_UNITARIO = 10.5, VALOR_TOTAL = 21 WHERE ID_NOTA_FISCAL = :id",
         binds({{"id", id}}));
    struct Caso {
        const char* origem;
        double desconto;
        const char* vProd;
    };
    // Only origin 'A' with a discount gives 31.50. Taking away the discount, or changing the
    // origin to 'F', brings back the stored total of 21.00.
    for (Caso c : {Caso{"A", 10.5, "31.50"}, {"A", 0, "21.00"}, {"F", 10.5, "21.00"}}) {
        SCOPED_TRACE(std::string(c.origem) + " " + std::to_string(c.desconto));
        exec("UPDATE KALDO_NFE.NOTA_FISCAL SET ORIGEM = :o WHERE ID_NOTA_FISCAL = :id",
             binds({{"o", std::string(c.origem)}, {"id", id}}));
        exec("UPDATE KALDO_NFE.ITEM_NOTA SET VALOR_DESCONTO = :d WHERE ID_NOTA_FISCAL = :id",
             binds({{"d", c.desconto}, {"id", id}}));
        std::string t = tx2(id, true);
        EXPECT_NE(t.find(std::string("\nVPROD_I11=") + c.vProd + "\n"), std::string::npos) << t;
    }
}

// Only a note marked to be shown makes a document: another one has no head, hence no key.
TEST_F(Tx2Nota, ANoteNotMarkedToBeShownHasNoKeyGenerated) {
    std::int64_t id = romaneioFaturado(1, 1).front();
    // A null mark and a 0 are treated alike: neither makes a document.
    for (const Value& v : {Value(), Value(0)}) {
        exec("UPDATE KALDO_NFE.NOTA_FISCAL SET VISUALIZAR = :v WHERE ID_NOTA_FISCAL = :id", binds({{"v", v}, {"id", id}}));
        edoc::TNFe nfe;
        nfe.id_nota = id;
        // The environment label is set here because this test calls the writer directly and not
        // through tx2, which would have done it.
        console().tela().lblAmbiente->setCaption("Homologação");
        try {
            console().gerarTX2NFe(nfe);
            // Records the failure without leaving the test, so the second value is tried as well.
            ADD_FAILURE() << "a document was made";
        } catch (const rtl::Exception& e) {
            EXPECT_STREQ(e.what(), "Atenção! A Chave de acesso não foi gerada corretamente!");
        }
    }
}
