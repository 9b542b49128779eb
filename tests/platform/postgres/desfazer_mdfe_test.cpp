// Undoing a load list's billing after its MDF-e was generated, or while it is generated, on both
// engines, read back from another session: an MDF-e only in typing and never handed to the
// manager goes with the invoices, whole; any other not cancelled refuses the undo and keeps it all.
// The generation and the undo hold the load list, so one waits for the other.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/data/Field.h"
#include "platform/dialect/LockWaits.h"
#include "tests/platform/postgres/Engines.h"

using namespace engines;
using data::Value;

namespace {

class DesfazerComMDFe : public StandInTest {
protected:
    void SetUp() override {
        StandInTest::SetUp();
        if (IsSkipped()) return;
        cadastraFaturamento(*db);
        db->exec("UPDATE KALDO_FIS.EMPRESA SET RAMO_ATIVIDADE = 'FRIG' WHERE CODIGO_EMPRESA = 1");
        db->exec("INSERT INTO KALDO.CONFIG_KALDO (FORMA_FATURAMENTO) VALUES ('P')");
        db->exec("INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, PLACA_VEICULO, NOME_MOTORISTA) "
                 "VALUES (1, 1, 'ABC1234', 'JOAO DA SILVA')");
        for (int p : {10, 11}) {
            db->exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, SITUACAO, "
                     "CODIGO_CLIENTE, SEQUENCIAL_CATEGORIA_PEDIDO, SEQUENCIAL_CONDICAO_PAGAMENTO, ORDEM_CARREGAMENTO) "
                     "VALUES (:p, 1, 1, 'A', 20, 1, 30, :p)",
                     params({{"p", p}}));
            db->exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
                     "QUANTIDADE_FATURAR, QUANTIDADE_PESO, TIPO_UNIDADE_MEDIDA, VALOR_UNITARIO) VALUES (:p, :p, 1, 40, 400, 'K', 20)",
                     params({{"p", p}}));
        }
        fatura();
        outra = db->another();
    }
    void TearDown() override {
        dialect::onLockWait(nullptr);
        outra.reset();
        StandInTest::TearDown();
    }

    void fatura() {
        db->exec("BEGIN KALDO_VEN.PKG_NOTA_SAIDA.FATURAMENTO(1); END;");
        // the clients' unloading municipality, which the MDF-e needs
        db->exec("UPDATE KALDO_NFE.NOTA_FISCAL SET DEST_CODIGO_MUNICIPIO = '3550308'");
        db->conn().commit();
    }
    // The load list's MDF-e, generated and committed; its id.
    long long geraMDFe() {
        db->exec("BEGIN KALDO_FIS.PKG_MDFE.FATURAR_MDFE_ROMANEIO(1, 1); END;");
        db->conn().commit();
        return data::valueAsInteger(db->one("SELECT MAX(ID_MDFE) FROM KALDO_FIS.MDFE"));
    }
    void apagaMDFes() {
        for (const char* t : {"MDFE_DOCUMENTO", "MDFE_LOCAL_CARREGAMENTO", "MDFE_MOTORISTA", "MDFE_LACRE", "MDFE"})
            db->exec(std::string("DELETE FROM KALDO_FIS.") + t);
        db->conn().commit();
    }
    // The undo of the load list (`pedido` null) or of one order in this session, committed: its refusal.
    std::string desfaz(const Value& pedido = Value()) {
        try {
            db->exec("BEGIN KALDO_VEN.PKG_NOTA_SAIDA.DESFAZER_FATURAMENTO(:r, :p); END;",
                     params({{"r", 1}, {"p", pedido}}));
            db->conn().commit();
        } catch (const data::DatabaseError& e) {
            db->conn().rollback();
            return e.what();
        }
        return "";
    }

    // What the other workstation reads.
    long long conta(const std::string& sql) {
        data::Params p;
        data::ResultSet r;
        outra->execute(sql, p, &r);
        return data::valueAsInteger(r.rows.at(0).at(0));
    }
    long long mdfes() { return conta("SELECT COUNT(*) FROM KALDO_FIS.MDFE"); }
    long long filhosDoMDFe() {
        long long n = 0;
        for (const char* t : {"MDFE_DOCUMENTO", "MDFE_LOCAL_CARREGAMENTO", "MDFE_MOTORISTA", "MDFE_LACRE"})
            n += conta(std::string("SELECT COUNT(*) FROM KALDO_FIS.") + t);
        return n;
    }
    long long notas() { return conta("SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = 1"); }

    std::unique_ptr<data::Connection> outra;
};

} // namespace

// An MDF-e in typing that never went to the manager goes with the invoices, with its documents,
// in the undo's transaction, and the list billed again gets a new one.
TEST_P(DesfazerComMDFe, AnMDFeOnlyInTypingGoesWholeWithTheUndoAndTheListGetsANewOne) {
    const Value pedidos[] = {Value(), Value(11)};
    for (const Value& pedido : pedidos) {
        SCOPED_TRACE(pedido.isNull() ? "the load list" : "one order");
        const long long id = geraMDFe();
        ASSERT_EQ(mdfes(), 1);
        ASSERT_EQ(conta("SELECT COUNT(*) FROM KALDO_FIS.MDFE_DOCUMENTO"), 2);
        ASSERT_GT(filhosDoMDFe(), 2);

        EXPECT_EQ(desfaz(pedido), "");
        EXPECT_EQ(notas(), pedido.isNull() ? 0 : 1);
        EXPECT_EQ(mdfes(), 0) << "an MDF-e listing invoices that no longer exist";
        EXPECT_EQ(filhosDoMDFe(), 0);

        // billed again, the list gets an MDF-e of its own
        fatura();
        EXPECT_GT(geraMDFe(), id);
        EXPECT_EQ(mdfes(), 1);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_FIS.MDFE_DOCUMENTO"), 2);
        apagaMDFes();
    }
}

// Any other MDF-e not cancelled (sent, authorised, closed, in typing but handed to the manager)
// refuses the undo, naming it and what to do first; nothing is undone. A cancelled one lets it go.
TEST_P(DesfazerComMDFe, AnMDFeSentOrAuthorisedRefusesTheUndoAndACancelledOneDoesNot) {
    struct Caso {
        const char* nome;
        const char* muda;
        const char* situacao;   // in the refusal; null: no refusal
    };
    const Caso casos[] = {
        {"authorised", "SITUACAO_MDFE = 'A', NUMERO_PROTOCOLO = '135260000000001'", "Autorizado"},
        {"in processing", "SITUACAO_MDFE = 'P', ARQUIVO_TX2 = 'INCLUIR'", "Processamento"},
        {"closed", "SITUACAO_MDFE = 'E', NUMERO_PROTOCOLO = '135260000000001'", "Encerrado"},
        {"in typing, sent to the manager", "ARQUIVO_TX2 = 'INCLUIR'", "Digitação"},
        {"cancelled", "SITUACAO_MDFE = 'C'", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const long long id = geraMDFe();
        db->exec(std::string("UPDATE KALDO_FIS.MDFE SET ") + c.muda + " WHERE ID_MDFE = :id", params({{"id", id}}));
        db->conn().commit();
        const long long numero = data::valueAsInteger(
            db->one("SELECT NUMERO_MDFE FROM KALDO_FIS.MDFE WHERE ID_MDFE = :id", params({{"id", id}})));

        for (const Value& pedido : {Value(), Value(10)}) {
            const std::string recusa = desfaz(pedido);
            if (!c.situacao) {
                EXPECT_EQ(recusa, "");
                break;
            }
            EXPECT_EQ(recusa, "ORA-20161: O romaneio 1 tem o MDF-e " + std::to_string(numero) + " (série 1) na situação \"" +
                                  c.situacao +
                                  "\", que lista as notas fiscais dele: o faturamento não pode ser desfeito. Cancele o "
                                  "MDF-e (ou descarte-o, se não foi autorizado) no console de documentos eletrônicos, "
                                  "aba \"MDFe\", e desfaça o faturamento de novo.");
            EXPECT_EQ(notas(), 2);
            EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER"), 2);
            EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_FIS.MDFE_DOCUMENTO"), 2);
        }
        EXPECT_EQ(mdfes(), 1) << "the MDF-e is kept";
        if (!c.situacao) {
            EXPECT_EQ(notas(), 0);
            break;   // the last case
        }
        apagaMDFes();
    }
}

// The generation and the undo at the same moment: whichever comes second waits for the first and
// sees what it did. The generation after the undo finds no invoice; the undo after the generation
// finds the MDF-e and takes it along.
TEST_P(DesfazerComMDFe, TheGenerationAndTheUndoWaitForEachOther) {
    {
        SCOPED_TRACE("the generation while the undo is not committed");
        data::Params p = params({{"r", 1}, {"p", Value()}});
        outra->execute("BEGIN KALDO_VEN.PKG_NOTA_SAIDA.DESFAZER_FATURAMENTO(:r, :p); END;", p);
        bool esperou = false;
        dialect::onLockWait([&] {
            if (esperou) return;
            esperou = true;
            outra->commit();
        });
        std::string erro;
        try {
            db->exec("BEGIN KALDO_FIS.PKG_MDFE.FATURAR_MDFE_ROMANEIO(1, 1); END;");
            db->conn().commit();
        } catch (const data::DatabaseError& e) {
            db->conn().rollback();
            erro = e.code();
        }
        dialect::onLockWait(nullptr);
        EXPECT_TRUE(esperou) << "the generation did not wait for the undo";
        EXPECT_EQ(erro, "ORA-20150");
        EXPECT_EQ(mdfes(), 0);
        EXPECT_EQ(notas(), 0);
    }
    fatura();
    {
        SCOPED_TRACE("the undo while the generation is not committed");
        data::Params p = params({{"r", 1}, {"o", 1}});
        outra->execute("BEGIN KALDO_FIS.PKG_MDFE.FATURAR_MDFE_ROMANEIO(:r, :o); END;", p);
        bool esperou = false;
        dialect::onLockWait([&] {
            if (esperou) return;
            esperou = true;
            outra->commit();
        });
        const std::string recusa = desfaz();
        dialect::onLockWait(nullptr);
        EXPECT_TRUE(esperou) << "the undo did not wait for the generation";
        EXPECT_EQ(recusa, "");
        EXPECT_EQ(notas(), 0);
        EXPECT_EQ(mdfes(), 0);
        EXPECT_EQ(filhosDoMDFe(), 0);
    }
}

BRENVO_BOTH_ENGINES(DesfazerComMDFe);
