// A supplier's NF-e 4.00 of several items booked against its purchase order, then the
// carrier's CT-e 4.00 that refers to it, each through the V3 form, and the rows both leave.
#include "tests/supplierimport/Fixture.h"

namespace {

// Adds to the base fixture the rows that the two bookings depend on: the accounts that freight is
// charged to, a freight category and an open purchase order. The test reads its expected figures
// from these rows, so a changed quantity, group or account here also changes what it must expect.
class PontaAPonta : public Importacao {
protected:
    PontaAPonta() {
        // Freight reaches an account through a chain of rows: material 1001 gets group 1001 - 1000
        // = 1, whose CONTA_ESTOQUE 10 is the key of account 1150; material 1002 goes through group
        // 2 and key 20 to 1160. Category 3 turns freight on with cost object 77 and maps operation
        // 5353 to 1353. The order asks for 20 of material 1001 at 10 each, 200 in all, with
        // nothing received yet.
        for (const char* sql : {
                 "UPDATE KALDO_MAT.MATERIAL SET CODIGO_FAMILIA = 1, CODIGO_GRUPO = CODIGO_MATERIAL - 1000 WHERE "
                 "CODIGO_MATERIAL IN (1001, 1002)",
                 "INSERT INTO KALDO_MAT.GRUPO (CODIGO_FAMILIA, CODIGO_GRUPO) VALUES (1, 1)",
                 "INSERT INTO KALDO_MAT.GRUPO (CODIGO_FAMILIA, CODIGO_GRUPO) VALUES (1, 2)",
                 "INSERT INTO KALDO_MAT.GRUPO_CONTA_CONTABIL (CODIGO_EMPRESA, CODIGO_FAMILIA, CODIGO_GRUPO, CONTA_ESTOQUE) VALUES (1, 1, 1, 10)",
                 "INSERT INTO KALDO_MAT.GRUPO_CONTA_CONTABIL (CODIGO_EMPRESA, CODIGO_FAMILIA, CODIGO_GRUPO, CONTA_ESTOQUE) VALUES (1, 1, 2, 20)",
                 "INSERT INTO KALDO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CONTA, CODIGO_EMPRESA) VALUES (10, 1150, 1)",
                 "INSERT INTO KALDO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CONTA, CODIGO_EMPRESA) VALUES (20, 1160, 1)",
                 "UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET FRETE = 1, OBJETO_CUSTO_FRETE = 77, "
                 "OBTER_CONTA_DOC_REFERENCIADO = 1 WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 3",
                 "INSERT INTO KALDO_MAT.DEPARA_NATUREZA_OPERACAO (SEQUENCIAL_CATEGORIA_ENTRADA, CODIGO_NATUREZA_OPERACAO_DE, CODIGO_NATUREZA_OPERACAO_PARA) VALUES (3, '5353', '1353')",
                 "INSERT INTO KALDO_MAT.ORDEM_COMPRA (ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, CODIGO_EMPRESA, "
                 "CODIGO_FORNECEDOR, NUMERO_ORDEM, ENVIADA, APROVADO, VALOR_TOTAL, DIRETA, CODIGO_INDICE) VALUES (2024, "
                 "15, 1, 501, 'OC-15', 1, 'S', 200, 0, 1)",
                 "INSERT INTO KALDO_FIN.INDICE (CODIGO_INDICE, DESCRICAO) VALUES (1, 'REAL')",
                 "INSERT INTO KALDO_MAT.ITEM_COMPRA (ID_ITEM_COMPRA, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, "
                 "CODIGO_MATERIAL, QUANTIDADE, QUANTIDADE_RECEBIDA, VALOR_UNITARIO, VALOR_TOTAL, APROVADO) VALUES "
                 "(1, 2024, 15, 1001, 20, 0, 10, 200, 1)",
             })
            exec(sql);
    }
};

} // namespace

// Both documents share one test because the CT-e depends on the rows that the NF-e leaves: its
// number, its situation and its item totals.
TEST_F(PontaAPonta, TheSuppliersNFeAndItsCarriersCTeAreBookedWithTheirRows) {
    // The NF-e: three items (two of the same box), its order chosen, the tape completed.
    auto nfe = forma("nfe400.xml", "NFE");
    categoria(*nfe, "1");
    // Makes the first item the current record before the order is chosen for it.
    ASSERT_TRUE(nfe->RxMemoryData->locate("id_item", Value(1)));
    // The answer to the search window is queued before the click that opens it, since the window
    // is modal and the click returns only after it closes. The text 2024/15 is the year and number
    // of the order inserted by the constructor.
    ui.onModal<TF_PesquisaGlobal>([](TF_PesquisaGlobal& p) {
        ASSERT_TRUE(p.Query->locate("Ordem Compra", Value("2024/15")));
        p.B_OK->click();
    });
    nfe->b_add_ordemClick();
    completaFita(*nfe);
    nfe->B_GravaClick();
    // Read after the save, as this key selects the booked rows in all the queries that follow.
    const std::string nota = std::to_string(int(nfe->SequencialNotaEntrada));
    EXPECT_EQ(linhas("SELECT ESPECIE, NOTA_ENTRADA, CODIGO_FORNECEDOR, VALOR_TOTAL, TOTAL_PRODUTOS, SITUACAO FROM "
                     "KALDO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = " + nota),
              (std::vector<std::vector<std::string>>{{"NFe", "4567", "501", "174,5", "158", "A"}}));
    // The three document items end as two rows, with the two lines of the same box summed under
    // material 1001.
    EXPECT_EQ(linhas("SELECT CODIGO_MATERIAL, QUANTIDADE, VALOR_MERCADORIA, VALOR_TOTAL FROM KALDO_MAT.ITEM_ENTRADA "
                     "WHERE SEQUENCIAL_NOTA_ENTRADA = " + nota + " ORDER BY 1"),
              (std::vector<std::vector<std::string>>{{"1001", "15", "148", "153"}, {"1002", "2", "8", "8"}}));
    // The two titles add up to the invoice total: 100 + 74.5 = 174.5.
    EXPECT_EQ(linhas("SELECT NUMERO_TITULO, VALOR FROM KALDO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_NOTA_ENTRADA = " + nota +
                     " ORDER BY 1"),
              (std::vector<std::vector<std::string>>{{"4567-1", "100"}, {"4567-2", "74,5"}}));
    // The order had 20 of material 1001 and the invoice brings 15, so the received quantity goes
    // from 0 to 15.
    EXPECT_EQ(linhas("SELECT E.NUMERO_ORDEM_COMPRA, I.QUANTIDADE_RECEBIDA FROM KALDO_MAT.ORDEM_COMPRA_ENTREGUE E "
                     "JOIN KALDO_MAT.ITEM_COMPRA I ON I.NUMERO_ORDEM_COMPRA = E.NUMERO_ORDEM_COMPRA WHERE "
                     "E.SEQUENCIAL_NOTA_ENTRADA = " + nota),
              (std::vector<std::vector<std::string>>{{"15", "15"}}));

    // The CT-e refers to it: refused while the invoice is open, booked once it is closed.
    auto cte = forma("cte400.xml", "CTE");
    categoria(*cte, "3");
    // The related invoice is already found by the form, still in situation A, which is what the
    // save below refuses.
    EXPECT_EQ(linhasDe(*cte->RxMemoryDocRelacionados, {"tipo_doc", "Nota", "situacao"}),
              (std::vector<std::vector<std::string>>{{"Entrada", "4567", "A"}}));
    EXPECT_THROW(cte->B_GravaClick(), rtl::Abort);
    EXPECT_NE(ui.lastMessage()->text.find("não está \"FECHADA\""), std::string::npos);
    exec("INSERT INTO KALDO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, CHAVE_ACESSO, CODIGO_EMPRESA, TIPO_DOCUMENTO) VALUES (88, "
         "'35240699888777000100550010000045671000045676', 1, 0)");
    // Sets the situation to F and links the invoice to the NOTA_FISCAL row 88 inserted just above,
    // which carries its access key.
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET SITUACAO = 'F', ID_NOTA_FISCAL = 88 WHERE SEQUENCIAL_NOTA_ENTRADA = " + nota);
    // A new form is opened because the earlier one loaded the related invoice while it was still
    // in situation A.
    cte = forma("cte400.xml", "CTE");
    categoria(*cte, "3");
    cte->B_GravaClick();
    const std::string frete = std::to_string(int(cte->SequencialNotaEntrada));
    EXPECT_EQ(linhas("SELECT ESPECIE, NOTA_ENTRADA, CODIGO_FORNECEDOR, VALOR_TOTAL, CHAVE_ACESSO_NFE, "
                     "TIPO_DOCUMENTOS_RELACIONADOS FROM KALDO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = " + frete),
              (std::vector<std::vector<std::string>>{
                  {"CTe", "912", "502", "180", "35240655444333000100570010000009121000009125", "NE"}}));
    // Operation 5353 is booked as 1353 through the mapping seeded for category 3.
    EXPECT_EQ(linhas("SELECT CODIGO_MATERIAL, VALOR_TOTAL, CODIGO_NATUREZA_OPERACAO FROM KALDO_MAT.ITEM_ENTRADA WHERE "
                     "SEQUENCIAL_NOTA_ENTRADA = " + frete),
              (std::vector<std::vector<std::string>>{{"2001", "180", "1353"}}));
    // 180.00 of freight by the shares of the NF-e's items (153 and 8 of 161) in their stock accounts
    EXPECT_EQ(linhas("SELECT CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, VALOR FROM KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA WHERE "
                     "SEQUENCIAL_NOTA_ENTRADA = " + frete + " ORDER BY 1"),
              (std::vector<std::vector<std::string>>{{"1150", "77", "171,06"}, {"1160", "77", "8,94"}}));
    EXPECT_EQ(linhas("SELECT TIPO, NOTA_ENTRADA_RELACIONADA, MODELO FROM KALDO_MAT.NOTA_ENTRADA_DOCUMENTOS WHERE "
                     "SEQUENCIAL_NOTA_ENTRADA = " + frete),
              (std::vector<std::vector<std::string>>{{"E", nota, "NFE"}}));
    // The title belongs to the carrier, 502, not to the supplier of the goods, 501.
    EXPECT_EQ(linhas("SELECT NUMERO_TITULO, VALOR, CODIGO_FORNECEDOR FROM KALDO_FIN.TITULO_PAGAR WHERE "
                     "SEQUENCIAL_NOTA_ENTRADA = " + frete),
              (std::vector<std::vector<std::string>>{{"912-1", "180", "502"}}));
    EXPECT_TRUE(ui.scriptDone());
}
