// The documents a purchase invoice relates to: finding them, refusing repeats and the
// invoice itself, and the manual apportionment of the invoice's value.
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "purchases/U_Nota_entrada_Detalhe_Documento_Referenciados_Novo.h"
#include "tests/purchases/Detalhe.h"

using data::Value;

namespace {

// Relates documents to invoice 1 through the modal window and checks what ends up in
// NOTA_ENTRADA_DOCUMENTOS. relaciona() scripts one complete visit to that window and reports
// whether the save went through, and relacionadas() reads the stored result back as text. The
// window writes into docs(), a dataset of the invoice window, so a refused row must be cancelled
// there before the window closes. The tests set the document type and the apportionment flag with
// SQL before abre(), because they decide which page and which controls appear.
class DocumentosRelacionados : public Detalhe {
protected:
    void SetUp() override {
        notaComItem("A");
        // The target of most tests: an invoice with sequential 2 and number 102. The window
        // searches by the number but stores the sequential.
        nota(2, 102, "F", "2024-06-05");
        // Has no WHERE and so marks both invoices. A test that wants another type for invoice 1
        // updates it again before opening.
        exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET TIPO_DOCUMENTOS_RELACIONADOS = 'NE'");
    }
    data::Query& docs() { return *tela().q_DocumentosRelacionados; }
    // Relates the incoming invoice of that number (series 1, NFE) and saves; false when refused.
    bool relaciona(int numero, double rateio = 0) {
        bool gravou = false;
        ui.onModal<TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo>(
            [&](TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo& j) {
                // The page follows from the type 'NE' set in SetUp, so this helper works only for
                // that type.
                EXPECT_EQ(j.pc_Notas->activePage(), j.ts_nota_entrada);
                docs().fieldByName("NUMERO_DOCUMENTO").setInteger(numero);
                docs().fieldByName("SERIE").setString("1");
                docs().fieldByName("ESPECIE").setString("NFE");
                // With 0 the field is not touched and keeps whatever the window proposed.
                if (rateio) docs().fieldByName("VALOR_RATEIO").setFloat(rateio);
                try {
                    j.B_GravaClick();
                    gravou = true;
                } catch (const rtl::Abort&) {
                    // A refused save leaves the window open with its row pending. Both must be
                    // ended here, or the click that opened the window would not return.
                    docs().cancel();
                    j.close();
                }
            });
        w->b_addDocumentosRelacionadosClick();
        return gravou;
    }
    std::string relacionadas() {
        // One entry per row as sequential:type:value in the order of creation, with 0 for an empty
        // value: "2:E:1000" is invoice 102 with 1000 apportioned. Without rows the text is empty.
        return texto("SELECT LISTAGG(NOTA_ENTRADA_RELACIONADA || ':' || TIPO || ':' || NVL(VALOR_RATEIO, 0), ',') "
                     "WITHIN GROUP (ORDER BY ID_NOTA_ENTRADA_DOCUMENTOS) FROM KALDO_MAT.NOTA_ENTRADA_DOCUMENTOS "
                     "WHERE SEQUENCIAL_NOTA_ENTRADA = 1");
    }
};

} // namespace

TEST_F(DocumentosRelacionados, AnIncomingInvoiceIsFoundByNumberOnceAndNeverTheInvoiceItself) {
    abre();
    // The two refusals run while nothing is related yet, so the single entry "2:E:0" further down
    // also proves that they stored nothing.
    EXPECT_FALSE(relaciona(101));
    EXPECT_EQ(ui.lastMessage()->text,
              "Operação não permitida! A Nota Fiscal que está sendo editada não pode ser relacionada a ela mesma!");
    EXPECT_FALSE(relaciona(555));
    EXPECT_EQ(ui.lastMessage()->text, "A nota de entrada informada não foi localizada. Por favor, verifique os dados!");
    EXPECT_TRUE(relaciona(102));
    EXPECT_EQ(relacionadas(), "2:E:0");
    EXPECT_FALSE(tela().dbcomboTipo->enabled());   // the type is fixed while documents exist
    EXPECT_EQ(docs().fieldByName("DESCRICAO_TIPO").asString(), "Entrada");
    EXPECT_FALSE(relaciona(102));
    EXPECT_EQ(ui.lastMessage()->text, "Documento já relacionado!");
    ui.answerNext("Confirma exclusão do registro?", ui::Result_Yes);
    // Deleting the last document must free the type again, the reverse of the lock checked above.
    w->b_delDocumentosRelacionadosClick();
    EXPECT_EQ(relacionadas(), "");
    EXPECT_TRUE(tela().dbcomboTipo->enabled());
}

TEST_F(DocumentosRelacionados, AManualApportionmentProposesTheRestAndMayNotPassTheInvoiceTotal) {
    // A third invoice is needed because 102 cannot be related twice. It is created after SetUp's
    // update, so it does not get the type 'NE'; only invoice 1 needs it.
    nota(3, 103, "F", "2024-06-05");
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET RATEIO_MANUAL = 1 WHERE SEQUENCIAL_NOTA_ENTRADA = 1");
    abre();
    EXPECT_TRUE(relaciona(102, 1000));
    double proposto = -1;
    ui.onModal<TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo>(
        [&](TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo& j) {
            // Read before the script replaces it: 1500.5 - 1000 already apportioned gives the
            // 500.5 expected below.
            proposto = docs().fieldByName("VALOR_RATEIO").asFloat();
            docs().fieldByName("NUMERO_DOCUMENTO").setInteger(103);
            docs().fieldByName("SERIE").setString("1");
            docs().fieldByName("ESPECIE").setString("NFE");
            // 1000 + 600 = 1600 passes the invoice's 1500.5, and the message quotes that sum.
            docs().fieldByName("VALOR_RATEIO").setFloat(600);
            EXPECT_THROW(j.B_GravaClick(), rtl::Abort);
            docs().cancel();
            j.close();
        });
    w->b_addDocumentosRelacionadosClick();
    EXPECT_DOUBLE_EQ(proposto, 500.5);
    EXPECT_EQ(ui.lastMessage()->text.rfind("Atenção! O valor do Rateio dos documentos referenciados de Entrada R$ 1600", 0),
              0u);
    EXPECT_EQ(relacionadas(), "2:E:1000");
}

// Entering the tab of an invoice that already relates documents keeps the type and the manual
// apportionment locked, and shows the entry date of the related invoices, not the emission.
TEST_F(DocumentosRelacionados, EnteringTheTabWithRelatedDocumentsKeepsTheTypeAndApportionmentLocked) {
    abre();
    ASSERT_TRUE(relaciona(102));
    tela().PageControl1->setActivePage(tela().TabSheetDocumentos);
    // The handler is called by hand after the page is set, as it is what sets the controls and the
    // columns checked below.
    w->PageControl1Change();
    EXPECT_FALSE(tela().checkRateioManual->enabled());
    EXPECT_FALSE(tela().dbcomboTipo->enabled());
    EXPECT_TRUE(tela().grdDocumentos->view()->columnByFieldName("DATA_ENTRADA")->visible);
    EXPECT_FALSE(tela().grdDocumentos->view()->columnByFieldName("DATA_EMISSAO")->visible);
}

// A load list relates its outgoing invoices that are neither cancelled nor denied; one
// without a situation is not taken either.
TEST_F(DocumentosRelacionados, ALoadListRelatesOnlyItsInvoicesOfAKnownLiveSituation) {
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET TIPO_DOCUMENTOS_RELACIONADOS = 'NS' WHERE SEQUENCIAL_NOTA_ENTRADA = 1");
    exec("INSERT INTO KALDO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, ID_ENTIDADE) "
         "VALUES (5, 'CASA DAS EMBALAGENS LTDA', 901)");
    exec("INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, SEQUENCIAL_TRANSPORTADORA) VALUES (1001, 5)");
    // One invoice of each kind on the same load list: live, without a situation and cancelled.
    // Only 4001 may be related.
    exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SEQUENCIAL_ROMANEIO, SITUACAO) VALUES "
         "(4001, 41, 1001, 'A'), (4002, 42, 1001, NULL), (4003, 43, 1001, 'C')");
    abre();
    ui.onModal<TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo>(
        [&](TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo& j) {
            j.pc_Notas->setActivePage(j.ts_nota_saida);
            // Only the load list is entered and no document number: the window has to find the
            // invoices itself.
            docs().fieldByName("SEQUENCIAL_ROMANEIO").setInteger(1001);
            // Either ending of the save is accepted, since the test judges only the rows stored in
            // the end.
            try {
                j.B_GravaClick();
            } catch (const rtl::Abort&) {
                docs().cancel();
                j.close();
            }
        });
    w->b_addDocumentosRelacionadosClick();
    EXPECT_EQ(texto("SELECT LISTAGG(NOTA_SAIDA_RELACIONADA, ',') WITHIN GROUP (ORDER BY NOTA_SAIDA_RELACIONADA) "
                    "FROM KALDO_MAT.NOTA_ENTRADA_DOCUMENTOS WHERE SEQUENCIAL_NOTA_ENTRADA = 1 "
                    "AND NVL(NOTA_SAIDA_RELACIONADA, 0) <> 0"),
              "4001");
}

// Another type than "NE" writes 0 into the apportionment flag, also over an empty one.
TEST_F(DocumentosRelacionados, AnotherTypeWritesAZeroApportionmentFlag) {
    // Starting from an empty flag, the "0" expected below can only have been written by the
    // handler.
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET RATEIO_MANUAL = NULL WHERE SEQUENCIAL_NOTA_ENTRADA = 1");
    abre();
    tela().dbcomboTipo->setText("NS");
    w->dbcomboTipoCloseUp();
    // Reads the invoice dataset shared with the window, so the value is checked before any save.
    EXPECT_EQ(b->Q_Nota_Entrada->fieldByName("RATEIO_MANUAL").asString(), "0");
    EXPECT_FALSE(tela().checkRateioManual->visible());
}
