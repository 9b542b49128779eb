// "Detalhes Documentos Relacionados": the reference rows of a purchase invoice, one tab per kind.
#include "platform/data/Field.h"
#include "platform/data/UpdateSql.h"
#include "platform/rtl/Exceptions.h"
#include "purchases/U_Nota_entrada_Detalhe_Documento_Referenciados_Novo.h"
#include "tests/purchases/Fixture.h"

using data::Value;

namespace {

struct Referenciados : Compras {
    data::Query notaQ, refs;
    data::UpdateSql upd;
    data::DataSource ds;
    std::unique_ptr<TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo> w;

    // Invoice 1 of supplier 501 whose references are of `tipo`.
    void abre(const std::string& tipo) {
        nota(1, 101, "A");
        exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET TIPO_DOCUMENTOS_RELACIONADOS = :t", binds({{"t", Value(tipo)}}));
        notaQ.sql = {"SELECT N.*, 'FRIGORIFICO UM LTDA' RAZAO_SOCIAL_EMPRESA FROM KALDO_MAT.NOTA_ENTRADA N",
                     " WHERE N.SEQUENCIAL_NOTA_ENTRADA = 1"};
        notaQ.open();
        refs.sql = {"SELECT D.*, TO_CHAR(NULL) CODIGO_FORNECEDOR, TO_CHAR(NULL) CLIENTE_FORNECEDOR,",
                    "       TO_DATE(NULL) DATA_ENTRADA, TO_CHAR(NULL) DESCRICAO_FORNECEDOR, TO_CHAR(NULL) DESCRICAO_NOTA,",
                    "       TO_NUMBER(NULL) VALOR_TOTAL, TO_NUMBER(NULL) VALOR_FRETE, TO_NUMBER(NULL) CODIGO_ENTIDADE,",
                    "       TO_CHAR(NULL) DESC_PROPRIEDADE_RURAL",
                    "  FROM KALDO_MAT.NOTA_ENTRADA_DOCUMENTOS D WHERE D.SEQUENCIAL_NOTA_ENTRADA = 1"};
        upd.insertSql = {"INSERT INTO KALDO_MAT.NOTA_ENTRADA_DOCUMENTOS (ID_NOTA_ENTRADA_DOCUMENTOS, SEQUENCIAL_NOTA_ENTRADA,",
                         " TIPO, NOTA_SAIDA_RELACIONADA, SEQUENCIAL_ROMANEIO, NUMERO_DOCUMENTO, ID_CTE) VALUES",
                         " (:ID_NOTA_ENTRADA_DOCUMENTOS, 1, :TIPO, :NOTA_SAIDA_RELACIONADA, :SEQUENCIAL_ROMANEIO,",
                         "  :NUMERO_DOCUMENTO, :ID_CTE)"};
        refs.setCachedUpdates(true);
        refs.setUpdateObject(&upd);
        refs.open();
        ds.setDataSet(&refs);
        w = std::make_unique<TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo>(nullptr, &ds, &notaQ);
    }
    ~Referenciados() override { w.reset(); }
    std::string campo(const char* n) { return refs.fieldByName(n).isNull() ? "" : refs.fieldByName(n).asString(); }
};

} // namespace

TEST_F(Referenciados, ACTeOfThePartnerFillsTheRowAndOneOfAnotherInvoiceIsNotOffered) {
    exec("INSERT INTO KALDO_FIS.CTE (ID_CTE, SITUACAO, NUMERO_DOCUMENTO, SERIE, ESPECIE, CHAVE_ACESSO, DATA_EMISSAO, "
         "REMETENTE_ID_ENTIDADE) VALUES (71, 'A', 3388, '1', 'CTE', 'K71', TO_DATE('2024-06-03', 'YYYY-MM-DD'), 901), "
         "(72, 'A', 3389, '1', 'CTE', 'K72', TO_DATE('2024-06-04', 'YYYY-MM-DD'), 901)");
    exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA_DOCUMENTOS (ID_NOTA_ENTRADA_DOCUMENTOS, SEQUENCIAL_NOTA_ENTRADA, ID_CTE) "
         "VALUES (500, 99, 72)");
    abre("CT");
    refs.append();
    w->FormShow();
    EXPECT_TRUE(w->TabCTe->tabVisible());
    EXPECT_FALSE(w->ts_nota_entrada->tabVisible());
    w->edtNumeroCTe->enter();
    w->edtNumeroCTe->setText("71");
    w->edtNumeroCTe->exit();
    EXPECT_EQ(campo("NUMERO_DOCUMENTO"), "3388");
    EXPECT_EQ(campo("CHAVE_ACESSO"), "K71");
    EXPECT_EQ(campo("TIPO"), "C");
    EXPECT_EQ(campo("CLIENTE_FORNECEDOR"), "CASA DAS EMBALAGENS LTDA");
    w->edtNumeroCTe->enter();
    w->edtNumeroCTe->setText("72");
    w->edtNumeroCTe->exit();
    EXPECT_EQ(campo("CHAVE_ACESSO"), "K71");
}

TEST_F(Referenciados, ALoadListTheSupplierNeverCarriedIsRefusedAndCleared) {
    exec("INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA) VALUES (1001, 1, SYSDATE)");
    abre("NS");
    refs.append();
    w->FormShow();
    w->edt_romaneio_ns->enter();
    w->edt_romaneio_ns->setText("1001");
    EXPECT_THROW(w->edt_romaneio_ns->exit(), rtl::Abort);
    EXPECT_NE(ui.lastMessage()->text.find("O Romaneio informado não foi transportado pela transportadora informada na nota"),
              std::string::npos);
    EXPECT_TRUE(refs.fieldByName("SEQUENCIAL_ROMANEIO").isNull());
}

TEST_F(Referenciados, ATypedProducerNoteFollowsItsModelAndItsRancher) {
    exec("INSERT INTO KALDO_VEN.TIPO_ENTIDADE (ID_TIPO_ENTIDADE, CODIGO_TIPO_ENTIDADE, DESCRICAO) VALUES (1, 5, 'PECUARISTA')");
    exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, ATIVA) VALUES (950, 950, 'JOSÉ DO GADO', 1)");
    exec("INSERT INTO KALDO_VEN.RELACIONAMENTO_ENTIDADE (ID_ENTIDADE, ID_TIPO_ENTIDADE) VALUES (950, 1)");
    abre("NP");
    refs.append();
    w->FormShow();
    EXPECT_TRUE(w->TabNP->tabVisible());
    EXPECT_EQ(campo("ESPECIE"), "NFP");
    EXPECT_FALSE(w->DBEdit10ChaveAcesso->enabled());
    refs.fieldByName("NP_MODELO_DOCUMENTO_FISCAL").setInteger(5);
    w->DBLookupComboBox1CloseUp();
    EXPECT_EQ(campo("ESPECIE"), "NFe");
    EXPECT_TRUE(w->DBEdit10ChaveAcesso->enabled());
    refs.fieldByName("CHAVE_ACESSO").setString("123");
    refs.fieldByName("NP_MODELO_DOCUMENTO_FISCAL").setInteger(6);
    w->DBLookupComboBox1CloseUp();
    EXPECT_EQ(campo("ESPECIE"), "NF");
    EXPECT_EQ(campo("CHAVE_ACESSO"), "");
    EXPECT_FALSE(w->DBEdit10ChaveAcesso->enabled());

    exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, ATIVA) VALUES (951, 951, 'MARIA DO GADO', 1)");
    exec("INSERT INTO KALDO_VEN.RELACIONAMENTO_ENTIDADE (ID_ENTIDADE, ID_TIPO_ENTIDADE) VALUES (951, 1)");
    exec("INSERT INTO KALDO_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, DESCRICAO, ID_ENTIDADE) VALUES (31, 'FAZENDA BOA VISTA', 951)");
    refs.fieldByName("CODIGO_ENTIDADE").setInteger(951);
    w->DBEdit2Exit();
    EXPECT_EQ(campo("CLIENTE_FORNECEDOR"), "MARIA DO GADO");
    EXPECT_EQ(campo("NP_ID_PROPRIEDADE_RURAL"), "31");
    EXPECT_EQ(campo("DESC_PROPRIEDADE_RURAL"), "FAZENDA BOA VISTA");
    refs.fieldByName("CODIGO_ENTIDADE").setInteger(950);
    w->DBEdit2Exit();
    EXPECT_EQ(ui.lastMessage()->text, "Não existe Propriedade Rural cadastrada para o Pecuarista! ");
    EXPECT_TRUE(refs.fieldByName("NP_ID_PROPRIEDADE_RURAL").isNull());
    refs.fieldByName("CODIGO_ENTIDADE").setInteger(901);
    w->DBEdit2Exit();
    EXPECT_EQ(ui.lastMessage()->text, "O Código selecionado não é um pecuarista válido! ");
}

TEST_F(Referenciados, SwitchingTabsEmptiesTheReferenceAndTheRememberedKeys) {
    abre("");
    refs.append();
    w->FormShow();
    refs.fieldByName("NUMERO_DOCUMENTO").setInteger(55);
    refs.fieldByName("SERIE").setString("1");
    w->nota_entrada_relacionada = Value(7);
    w->pc_Notas->setActivePage(w->ts_nota_saida);
    w->limparCampos();
    EXPECT_EQ(campo("NUMERO_DOCUMENTO"), "");
    EXPECT_EQ(campo("SERIE"), "");
    EXPECT_TRUE(w->nota_entrada_relacionada.isNull());
}

TEST_F(Referenciados, SavingOnALoadListDropsItsPlaceholderRows) {
    abre("NS");
    exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA_DOCUMENTOS (ID_NOTA_ENTRADA_DOCUMENTOS, SEQUENCIAL_NOTA_ENTRADA, TIPO, "
         "NOTA_SAIDA_RELACIONADA, SEQUENCIAL_ROMANEIO) VALUES (1, 1, 'S', 0, 1001), (2, 1, 'S', 4001, 1001)");
    int id = 3;
    refs.afterInsert = [&id](data::Dataset& d) {   // as the invoice window's list numbers its rows
        d.fieldByName("ID_NOTA_ENTRADA_DOCUMENTOS").setInteger(id++);
        d.fieldByName("SEQUENCIAL_NOTA_ENTRADA").setInteger(1);
    };
    ui.onModal<TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo>([](TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo& f) {
        f.linhaReferencia().fieldByName("NOTA_SAIDA_RELACIONADA").setInteger(4002);
        f.B_Grava->click();
    });
    w->NovoRegistro(refs);
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.NOTA_ENTRADA_DOCUMENTOS WHERE SEQUENCIAL_NOTA_ENTRADA = 1 "
                    "AND NVL(NOTA_SAIDA_RELACIONADA, 0) = 0"),
              "0");
    EXPECT_EQ(texto("SELECT SUM(NOTA_SAIDA_RELACIONADA) FROM KALDO_MAT.NOTA_ENTRADA_DOCUMENTOS "
                    "WHERE SEQUENCIAL_NOTA_ENTRADA = 1"),
              "8003");
}

// A typed outgoing invoice without a load list qualifies when its client is the supplier's
// entity or its load list was carried by the supplier: one merely on a load list with an
// invoice to the supplier's client does not.
TEST_F(Referenciados, ATypedOutgoingInvoiceQualifiesByItsClientOrItsCarrier) {
    exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME) VALUES (902, 'OUTRO')");
    exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, ID_ENTIDADE) VALUES (201, 'CASA CLIENTE', 901)");
    exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, ID_ENTIDADE) VALUES (202, 'OUTRO CLIENTE', 902)");
    exec("INSERT INTO KALDO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, ID_ENTIDADE) VALUES (5, 'CASA', 901)");
    exec("INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA) VALUES (1002, 1, SYSDATE)");
    exec("INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, SEQUENCIAL_TRANSPORTADORA) "
         "VALUES (1003, 1, SYSDATE, 5)");
    struct Nota {
        int seq, numero, cliente;
        const char* romaneio;
    } notas[] = {{81, 801, 201, "NULL"}, {82, 802, 202, "1002"}, {83, 803, 201, "1002"}, {84, 804, 202, "1003"}};
    for (const Nota& n : notas)
        exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, CODIGO_CLIENTE, SERIE, ESPECIE, "
             "SITUACAO, SEQUENCIAL_ROMANEIO) VALUES (" + std::to_string(n.seq) + ", " + std::to_string(n.numero) + ", " +
             std::to_string(n.cliente) + ", '1', 'NFE', 'F', " + n.romaneio + ")");
    abre("NS");
    for (auto [numero, achada] : {std::pair{801, true}, {802, false}, {804, true}}) {
        SCOPED_TRACE(numero);
        refs.cancel();
        refs.append();
        w->FormShow();
        w->edt_numero_nota_ns->enter();
        refs.fieldByName("NUMERO_DOCUMENTO").setInteger(numero);
        w->edt_numero_nota_ns->exit();
        EXPECT_EQ(campo("SERIE"), achada ? "1" : "");
    }
}

// A referenced purchase invoice brings the access key of its NF-e row; a typed one without
// such a row brings none.
TEST_F(Referenciados, AReferencedPurchaseInvoiceBringsTheKeyOfItsNFeRow) {
    exec("INSERT INTO KALDO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, SITUACAO, CHAVE_ACESSO) VALUES (40, 'A', 'KNF')");
    nota(2, 202, "F", "2024-06-05", ", CHAVE_ACESSO_NFE", ", 'KDIGITADA'");
    nota(3, 203, "F", "2024-06-05", ", CHAVE_ACESSO_NFE, ID_NOTA_FISCAL", ", 'KDIGITADA3', 40");
    abre("NE");
    for (auto [numero, chave] : {std::pair{202, ""}, {203, "KNF"}}) {
        SCOPED_TRACE(numero);
        refs.cancel();
        refs.append();
        w->FormShow();
        refs.fieldByName("CODIGO_FORNECEDOR").setString("44555666000181");
        w->edt_numero_nota_ne->enter();
        refs.fieldByName("NUMERO_DOCUMENTO").setInteger(numero);
        w->edt_numero_nota_ne->exit();
        EXPECT_EQ(campo("SERIE"), "1");
        EXPECT_EQ(campo("CHAVE_ACESSO"), chave);
    }
}
