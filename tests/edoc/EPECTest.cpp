// The EPEC contingency list: the NF-e listed, the ticks, a run through the console's
// resolve and the regeneration of an NF-e from its source.
#include "edoc/U_eDocContingenciaEPEC.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/Consulta.h"
#include "platform/data/Field.h"
#include "tests/edoc/Fixture.h"

using data::Value;

class EPEC : public Edoc {
protected:
    EPEC() {
        ids = romaneioFaturado(1, 3);
        // Two sent in EPEC still waiting, one already in typing.
        exec("UPDATE KALDO_NFE.NOTA_FISCAL SET FORMA_EMISSAO = 4, SITUACAO = 'P' WHERE ID_NOTA_FISCAL IN (:a, :b)",
             binds({{"a", Value(ids[0])}, {"b", Value(ids[1])}}));
        exec("UPDATE KALDO_NFE.NOTA_FISCAL SET FORMA_EMISSAO = 4, SITUACAO = 'D' WHERE ID_NOTA_FISCAL = :c",
             binds({{"c", Value(ids[2])}}));
    }
    std::unique_ptr<TF_eDocContingenciaEPEC> lista() {
        auto l = std::make_unique<TF_eDocContingenciaEPEC>(nullptr, console());
        l->FormShow();
        return l;
    }
    std::vector<std::int64_t> ids;
};

TEST_F(EPEC, TheListShowsPendingNotesTickedAndCountsThem) {
    // The model comes from the note's document model, "55" without one.
    exec("INSERT INTO KALDO_FIS.MODELO_DOCUMENTO_EFD (CODIGO_MODELO, ID_MODELO_DOCUMENTO_EFD) VALUES ('65', 7)");
    exec("UPDATE KALDO_NFE.NOTA_FISCAL SET ID_MODELO_DOCUMENTO_EFD = 7 WHERE ID_NOTA_FISCAL = :a", binds({{"a", Value(ids[0])}}));
    exec("UPDATE KALDO_NFE.NOTA_FISCAL SET ID_MODELO_DOCUMENTO_EFD = NULL WHERE ID_NOTA_FISCAL = :b",
         binds({{"b", Value(ids[1])}}));
    auto l = lista();
    EXPECT_EQ(l->Q_Nota->recordCount(), 2);
    ASSERT_TRUE(l->Q_Nota->locate("ID_NOTA_FISCAL", Value(ids[0])));
    EXPECT_EQ(l->Q_Nota->fieldByName("MODELO").asString(), "65");
    ASSERT_TRUE(l->Q_Nota->locate("ID_NOTA_FISCAL", Value(ids[1])));
    EXPECT_EQ(l->Q_Nota->fieldByName("MODELO").asString(), "55");
    EXPECT_EQ(l->lblErrosQTD->caption(), "2");
    EXPECT_EQ(l->lblTransmQTD->caption(), "0 / 2");
    // "Inverter Seleção" with two ticked leaves none; then invert again and untick one.
    l->b_InverterSelecao->click();
    EXPECT_EQ(l->Q_Nota->fieldByName("SEL").asInteger(), 0);
    l->b_SelecionarTodos->click();
    l->Q_Nota->first();
    l->Q_Nota->edit();
    l->Q_Nota->fieldByName("SEL").setInteger(0);
    l->Q_Nota->post();
    l->b_InverterSelecao->click();
    int marcados = 0;
    for (l->Q_Nota->first(); !l->Q_Nota->eof(); l->Q_Nota->next()) marcados += int(l->Q_Nota->fieldByName("SEL").asInteger());
    EXPECT_EQ(marcados, 1);
    // A note in typing shows only when it was sent from this list (key 2), and ticked.
    U_KALDO::InsereClausulaIn(2, Value(ids[2]));
    l->b_localiza->click();
    EXPECT_EQ(l->Q_Nota->recordCount(), 3);
    ASSERT_TRUE(l->Q_Nota->locate("ID_NOTA_FISCAL", Value(ids[2])));
    EXPECT_EQ(l->Q_Nota->fieldByName("SEL").asInteger(), 1);
}

TEST_F(EPEC, TheCreationColumnIsTheUserAndTheCreationTime) {
    exec("UPDATE KALDO_NFE.NOTA_FISCAL SET USUARIO_CRIACAO = 'FATURA', "
         "DATA_CRIACAO = TO_DATE('2026-12-16 09:30:15', 'YYYY-MM-DD HH24:MI:SS') WHERE ID_NOTA_FISCAL = :a",
         binds({{"a", Value(ids[0])}}));
    auto l = lista();
    ASSERT_TRUE(l->Q_Nota->locate("ID_NOTA_FISCAL", Value(ids[0])));
    EXPECT_EQ(l->Q_Nota->fieldByName("CRIACAO").asString(), "FATURA 16/12/2026 09:30:15");
}

TEST_F(EPEC, ARunResolvesTheListAndKeepsTheSentNotesListedWithTheirNewState) {
    abreRomaneio({1}, [&](TF_eDoc& f) {
        auto l = std::make_unique<TF_eDocContingenciaEPEC>(nullptr, f);
        l->FormShow();
        l->B_Grava->click();
        EXPECT_TRUE(l->B_Grava->enabled());
        EXPECT_FALSE(l->vEnviandoSefaz);
        ASSERT_GE(l->RichProgresso->lineCount(), 2);
        EXPECT_EQ(l->RichProgresso->lines().front(), f.tela().RichProgresso->lines().front());
        EXPECT_EQ(l->RichProgresso->lines().back(), "Processo Concluído");
        // The sent notes stay listed (key 2).
        EXPECT_EQ(data::valueAsInteger(U_KALDO::detail::valor({"SELECT COUNT(*) FROM KALDO.CLAUSULA_IN WHERE CHAVE = 2"})), 2);
        l->b_localiza->click();
        EXPECT_EQ(l->Q_Nota->recordCount(), 2);
    });
}

TEST_F(EPEC, RegeneratingTurnsTheReplicationModeOnAndAFailureTurnsItOffAndRaises) {
    TF_eDocContingenciaEPEC::ReprocessaNFe(ids[0]);
    EXPECT_EQ(texto("SELECT KALDO.PKG_RPL.REPLICATION_MODE FROM DUAL"), "1");
    // An NF-e whose source is gone: the database's error, the mode off.
    exec("DELETE FROM KALDO_MAT.NOTA_SAIDA WHERE ID_NOTA_FISCAL = :id", binds({{"id", Value(ids[1])}}));
    exec("UPDATE KALDO_NFE.NOTA_FISCAL SET SEQUENCIAL_NOTA = 999 WHERE ID_NOTA_FISCAL = :id", binds({{"id", Value(ids[1])}}));
    EXPECT_THROW(TF_eDocContingenciaEPEC::ReprocessaNFe(ids[1]), rtl::Exception);
    EXPECT_EQ(texto("SELECT KALDO.PKG_RPL.REPLICATION_MODE FROM DUAL"), "0");
}

TEST_F(EPEC, RegeneratingReadsTheSourceNoteOfTheNfeRowOnly) {
    // The NF-e row names its source note; without one there is nothing to regenerate from,
    // even while the invoice still points at the NF-e.
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_NFE.NOTA_FISCAL NF JOIN KALDO_MAT.NOTA_SAIDA NS "
                    "ON NS.SEQUENCIAL_NOTA_SAIDA = NF.SEQUENCIAL_NOTA AND NS.ID_NOTA_FISCAL = NF.ID_NOTA_FISCAL "
                    "WHERE NF.ID_NOTA_FISCAL = :id",
                    binds({{"id", Value(ids[0])}})),
              "1");
    exec("UPDATE KALDO_NFE.NOTA_FISCAL SET SEQUENCIAL_NOTA = NULL WHERE ID_NOTA_FISCAL = :id", binds({{"id", Value(ids[0])}}));
    EXPECT_THROW(TF_eDocContingenciaEPEC::ReprocessaNFe(ids[0]), rtl::Exception);
    EXPECT_EQ(texto("SELECT KALDO.PKG_RPL.REPLICATION_MODE FROM DUAL"), "0");
}

TEST_F(EPEC, TheConsoleOpensTheListOnlyInNormalMode) {
    abreRomaneio({1}, [&](TF_eDoc& f) {
        f.tela().comboModo->setItemIndex(3);
        ui.answerNext("A forma de emissão deve estar no Modo Normal para realizar as transmissões.", ui::Result_OK);
        EXPECT_THROW(f.btnContingenciaClick(), rtl::Abort);
        f.tela().comboModo->setItemIndex(0);
        ui.onModal<TF_eDocContingenciaEPEC>([](TF_eDocContingenciaEPEC& l) {
            EXPECT_EQ(l.Q_Nota->recordCount(), 2);
            l.setModalResult(ui::Result_Cancel);
        });
        f.btnContingenciaClick();
    });
}
