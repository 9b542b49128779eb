// The CT-e as TX2 text: golden texts of the layouts 3.00 and 2.00 (batch envelope), and the
// decisions the groups take by layout and data.
#include <algorithm>

#include "platform/data/Field.h"
#include "platform/rtl/TimeZone.h"
#include "tests/edoc/FixtureCTe.h"

using data::Value;

namespace {

// Every entry is closed with a line break, the last one too, so the text compared with a golden
// file ends in "\n"; an empty list gives an empty text.
std::string junta(const std::vector<std::string>& linhas) {
    std::string t;
    for (const auto& l : linhas) t += l + "\n";
    return t;
}

// Compares whole entries, upper and lower case apart: "incluirComp" does not count
// "incluircompComp", and a tag counts only with exactly the value given.
int conta(const std::vector<std::string>& linhas, const std::string& linha) {
    return int(std::count(linhas.begin(), linhas.end(), linha));
}

} // namespace

class Tx2CTe : public EdocCTe {
protected:
    // Only the id is filled in; the writer reads the rest from the database. A test can therefore
    // change rows with exec and call this again to see the effect on the same CT-e.
    std::vector<std::string> tx2(std::int64_t id) {
        edoc::TCTe cte;
        cte.id_cte = id;
        console().gerarTX2CTe(cte);
        chave = cte.chave_acesso;
        return cte.CTe;
    }
    // The key the writer left in the record at the last tx2 call; each call overwrites it.
    std::string chave;
};

TEST_F(Tx2CTe, Layout300WritesTheHeadTheGroupsAndVehiclesAndDriversAsRemarks) {
    auto id = cte(101);
    auto linhas = tx2(id);
    confereGolden(junta(linhas), "cte_300.tx2");
    // A stored CT-e key has 44 digits; the writer hands it back in the record besides writing the
    // text.
    EXPECT_EQ(chave.size(), 44u);
    // The text is stored on the CT-e.
    EXPECT_NE(campoCTe(id, "ARQUIVO_TX2").find("incluirCTe\r\n"), std::string::npos);
    // In 3.00 the vehicle and the driver must not come as blocks of their own; they show up as one
    // XCAMPO_89 remark each, counted below.
    for (const char* bloco : {"incluirseg", "incluirvalePed", "incluirveic", "incluirmoto"})
        EXPECT_EQ(conta(linhas, bloco), 0) << bloco;
    EXPECT_EQ(conta(linhas, "XCAMPO_89=PLACA"), 1);
    EXPECT_EQ(conta(linhas, "XCAMPO_89=MOTORISTA"), 1);
}

TEST_F(Tx2CTe, OlderLayoutsGetTheBatchEnvelopeAndTheirOwnBlocks) {
    // The layout is set before Q_Parametros opens, so that the open query already holds 2.00 when
    // the envelope is written.
    layoutCTe("2.00");
    auto id = cte(102, {.veiculos = 5});
    auto& f = console();
    f.tela().Q_Parametros->paramByName("codigo_empresa").setInteger(1);
    f.tela().Q_Parametros->open();
    std::vector<std::string> lista;
    // The call fills the list with the envelope and returns the batch number, which the idLote
    // line has to repeat. The number is a double, so it is cast before the comparison: to_string
    // would otherwise add decimals.
    double lote = f.adicionarLoteCTe(lista);
    // The golden text is put together in sending order: envelope, format line, then the document's
    // own lines.
    lista.push_back("Formato=tx2");
    auto linhas = tx2(id);
    lista.insert(lista.end(), linhas.begin(), linhas.end());
    EXPECT_EQ(lista[1], "idLote=" + std::to_string(std::int64_t(lote)));
    confereGolden(junta(lista), "cte_200_lote.tx2");
    // Five vehicles: four blocks, the traction one first.
    EXPECT_EQ(conta(linhas, "incluirveic"), 4);
    // rfind with position 0 is a prefix test, so this finds the first PLACA_334 line, the one of
    // the first vehicle block.
    EXPECT_EQ(*std::find_if(linhas.begin(), linhas.end(), [](auto& l) { return l.rfind("PLACA_334=", 0) == 0; }),
              "PLACA_334=FRZ2A12");
}

// The CT-e's times, on a UTC workstation: the issuer's wall clock with its offset in 3.00 (the
// contingency's too), the wall clock alone in 2.00.
TEST_F(Tx2CTe, TheTimesAreTheIssuersWallClockWithItsOffsetAndLayout200HasNone) {
    // With the workstation on UTC the stored 12:15 is an instant three hours ahead of the issuer's
    // clock: it is written as 09:15 with -03:00, and the contingency's 12:00 as 09:00.
    rtl::setWorkstationZone("UTC");
    auto id = cte(101);
    exec("UPDATE KALDO_FIS.CTE SET DATA_EMISSAO = TO_DATE('12/06/2024 12:15', 'DD/MM/YYYY HH24:MI'), "
         "CONTINGENCIA_DATA = TO_DATE('12/06/2024 12:00', 'DD/MM/YYYY HH24:MI') WHERE ID_CTE = :id",
         binds({{"id", id}}));
    auto linhas = tx2(id);
    EXPECT_EQ(conta(linhas, "DHEMI_13=2024-06-12T09:15:00-03:00"), 1) << junta(linhas);
    EXPECT_EQ(conta(linhas, "DHCONT_602=2024-06-12T09:00:00-03:00"), 1);
    // The same CT-e is written again in the older layout. As conta compares whole lines, the
    // expected line without an offset would not match one that still carried it.
    layoutCTe("2.00");
    linhas = tx2(id);
    EXPECT_EQ(conta(linhas, "DHEMI_13=2024-06-12T09:15:00"), 1) << junta(linhas);
}

TEST_F(Tx2CTe, TheSingleModeLayoutIsReadTrimmedAndTheEnvelopeCarriesItAsStored) {
    auto& f = console();
    struct Caso {
        const char* versao;
        std::vector<std::string> envelope;
    };
    // " 4.00 " is recognised despite its blanks and gets no envelope at all; "3.00 " gets one, and
    // its versao line keeps the trailing blank.
    for (const Caso& c : {Caso{" 4.00 ", {}}, Caso{"3.00 ", {"incluirenviCTe", "", "versao=3.00 ", "salvarenviCTe"}}}) {
        layoutCTe(c.versao);
        // The query must be closed and opened again for each case, or it would go on holding the
        // layout of the case before.
        f.tela().Q_Parametros->close();
        f.tela().Q_Parametros->paramByName("codigo_empresa").setInteger(1);
        f.tela().Q_Parametros->open();
        std::vector<std::string> lista;
        double n = f.adicionarLoteCTe(lista);
        std::vector<std::string> esperado = c.envelope;
        // The batch number is known only after the call, so the empty second entry is filled in
        // here. The 4.00 case expects an empty list and has no such entry.
        if (!esperado.empty()) esperado[1] = "idLote=" + std::to_string(std::int64_t(n));
        EXPECT_EQ(lista, esperado) << c.versao;
    }
}

TEST_F(Tx2CTe, PreviousDocumentsNeedTheirIssuerAndAComplementIn400GetsItsExtraBlock) {
    auto id = cte(103);
    // A previous document whose key names a CNPJ that no entity has, and no role: nothing.
    exec("INSERT INTO KALDO_FIS.CTE_DOCANTERIOR (ID_CTE_DOCANTERIOR, ID_CTE, CHAVE_ACESSO) VALUES (1, :id, "
         "'35240699888777000100570010000000011000000010')",
         binds({{"id", id}}));
    auto linhas = tx2(id);
    EXPECT_EQ(conta(linhas, "incluiremiDocAnt"), 0);
    EXPECT_EQ(conta(linhas, "incluiridDocAntEle"), 0);
    // With the sender's role the group is written with the key inside.
    exec("UPDATE KALDO_FIS.CTE SET EMISSOR_DOC_ANTERIOR_PAPEL = 0 WHERE ID_CTE = :id", binds({{"id", id}}));
    linhas = tx2(id);
    // The group's position matters as well as its presence: the line right after the opening one
    // must be the issuer's CNPJ. The ASSERT stops the test before an end iterator is read.
    auto i = std::find(linhas.begin(), linhas.end(), "incluiremiDocAnt");
    ASSERT_NE(i, linhas.end());
    EXPECT_EQ(*(i + 1), "CNPJ_284=11222333000181");
    EXPECT_EQ(conta(linhas, "CHCTE_1410=35240699888777000100570010000000011000000010"), 1);

    layoutCTe("4.00");
    auto complemento = cte(104, {.tipo = 1});
    // The complemented key is given twice, in the CT-e's own column and in a CTE_COMPLEMENTO row,
    // and two incluirinfCTeComp blocks are expected below. Only the row has a component.
    exec("UPDATE KALDO_FIS.CTE SET CHAVE_CTE_COMPLEMENTADO = '35240622333444000181570010000001011000000604' "
         "WHERE ID_CTE = :id",
         binds({{"id", complemento}}));
    exec("INSERT INTO KALDO_FIS.CTE_COMPLEMENTO (ID_CTE_COMPLEMENTO, ID_CTE, CHAVE_ACESSO) VALUES (7, :id, "
         "'35240622333444000181570010000001011000000604')",
         binds({{"id", complemento}}));
    exec("INSERT INTO KALDO_FIS.CTE_COMPLEMENTO_COMPONENTE (ID_CTE_COMPLEMENTO_COMPONENTE, ID_CTE_COMPLEMENTO, "
         "ID_CTE_COMPONENTE_TRANSPORTE, VALOR) VALUES (1, 7, 1, 120)");
    linhas = tx2(complemento);
    EXPECT_EQ(conta(linhas, "incluirinfCTeComp"), 2);
    EXPECT_EQ(conta(linhas, "incluircompComp"), 1);   // only for the complement row
    EXPECT_EQ(conta(linhas, "CHCTE_1414=35240622333444000181570010000001011000000604"), 1);
    EXPECT_EQ(conta(linhas, "XNOME_471=FRETE PESO LOTACAO COMPLETA"), 1);
    // A complement carries no documents, components of its own or cargo.
    EXPECT_EQ(conta(linhas, "incluirInfNFe"), 0);
    EXPECT_EQ(conta(linhas, "incluirComp"), 0);
}

TEST_F(Tx2CTe, HomologationNamesAndTheTechniciansHashFollowTheParameters) {
    auto id = cte(105);
    exec("UPDATE KALDO_NFE.PARAMETROS SET ENVIA_HASH_RESP_TECNICO = 1, ID_CSRT_RESP_TECNICO = '01'");
    auto linhas = tx2(id);
    const std::string texto = "CT-E EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";
    EXPECT_EQ(conta(linhas, "XNOME_97=" + texto), 1);
    EXPECT_EQ(conta(linhas, "XNOME_115=" + texto), 1);
    EXPECT_EQ(conta(linhas, "IDCSRT_475=01"), 1);
    // Without a CSRT code in the installation settings no hash is sent.
    EXPECT_TRUE(std::none_of(linhas.begin(), linhas.end(), [](auto& l) { return l.rfind("HASHCSRT_476=", 0) == 0; }));
    layoutCTe("4.00");
    linhas = tx2(id);
    EXPECT_EQ(conta(linhas, "XNOME_202=FRIGORIFICO UM LTDA"), 1);   // the sender's name
    EXPECT_EQ(conta(linhas, "XNOME_115=FRIGORIFICO UM LTDA"), 1);
    // Only the environment parameter changes between the two texts: the CT-e and the layout stay,
    // yet XNOME_202 goes from the sender's name to another party's.
    exec("UPDATE KALDO_NFE.PARAMETROS SET IDENTIFICACAO_AMBIENTE_NFE = 1");
    linhas = tx2(id);
    EXPECT_EQ(conta(linhas, "XNOME_202=MERCADO CENTRAL LTDA"), 1);
}

TEST_F(Tx2CTe, AMissingKeyStopsTheTextAndStoresNothing) {
    auto id = cte(106);
    exec("UPDATE KALDO_FIS.CTE SET CHAVE_ACESSO = NULL WHERE ID_CTE = :id", binds({{"id", id}}));
    edoc::TCTe c;
    c.id_cte = id;
    // Caught by hand because the message is checked too; FAIL ends the test if the writer returns
    // normally.
    try {
        console().gerarTX2CTe(c);
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Atenção! A Chave de acesso não foi gerada corretamente!");
    }
    // The failure must leave nothing behind: no partial text on the CT-e and no open tags query in
    // the console.
    EXPECT_EQ(campoCTe(id, "ARQUIVO_TX2"), "");
    EXPECT_FALSE(console().tela().Q_TagsCTe->active());
}
