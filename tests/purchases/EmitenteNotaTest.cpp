// The issuer of the purchase invoice typed by code or CNPJ, and its rural property.
#include "framework/bases/U_Pesquisa.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "tests/purchases/Detalhe.h"

using data::Value;

namespace {

// Drives the issuer fields of an open purchase invoice through their enter and exit handlers and
// checks what lands in the record. The constructor adds a producer with a rural property and a
// supplier whose entity is inactive, then creates the invoice that each test opens with abre().
// Tests write values straight into the dataset and call the handlers by hand, so the order of
// those calls is part of what is tested. A search dialog is answered by a callback registered
// before the call that opens it.
class Emitente : public Detalhe {
protected:
    Emitente() {
        exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME, CPF_CNPJ, ATIVA) VALUES "
             "(902, 'SITIO BOA VISTA', '12345678909', 1)");
        exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME, CPF_CNPJ, ATIVA) VALUES "
             "(903, 'FRIGO INATIVO', '33444555000181', 0)");
        exec("INSERT INTO KALDO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, CGC, ID_ENTIDADE, UF, SITUACAO) VALUES "
             "(502, 'JOAO DA SILVA PRODUTOR', '12345678909', 902, 'MG', 'A')");
        // Supplier 503 is itself active (SITUACAO 'A') and only its entity 903 has ATIVA 0, so a
        // refusal of this CNPJ comes from the entity.
        exec("INSERT INTO KALDO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, CGC, ID_ENTIDADE, UF, SITUACAO) VALUES "
             "(503, 'FRIGO INATIVO LTDA', '33444555000181', 903, 'PR', 'A')");
        exec("INSERT INTO KALDO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF) VALUES (77, 'UBERABA', 'MG'), (78, 'RIO VERDE', 'GO')");
        exec("INSERT INTO KALDO_FIN.CEP (CEP, CODIGO_CIDADE) VALUES ('38000000', 77), ('75900000', 78)");
        // The property's CEP 75900000 leads to city 78 in GO, while its owner, supplier 502, is in
        // MG. The two states differ so that a test can tell which of them supplied the invoice's
        // UF.
        exec("INSERT INTO KALDO_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, DESCRICAO, ENDERECO, CEP, "
             "INSCRICAO_PRODUTOR, ID_ENTIDADE) VALUES (60, 'FAZENDA SANTA RITA', 'ROD. BR 050 KM 12', '75900000', "
             "'P-123', 902)");
        notaComItem("A");
        ui.acknowledgeOkBoxes();
    }
    data::Query& n() { return *b->Q_Nota_Entrada; }
    std::string s(const char* c) { return n().fieldByName(c).asString(); }
    // The user enters the CNPJ edit, types `cnpj` and leaves it.
    void digitaCnpj(const std::string& cnpj) {
        // Entering comes first because the exit's lookup depends on whether a supplier code was
        // present at entry. A test that wants a lookup must therefore clear CODIGO_FORNECEDOR
        // before calling this helper.
        w->DBEdit1Enter();
        n().fieldByName("CGC_FORNECEDOR").setString(cnpj);
        w->DBEdtCNPJPessoaExit();
    }
};

} // namespace

TEST_F(Emitente, TheCnpjFindsTheSupplierUnlessTheCodeWasAlreadyThere) {
    abre();
    digitaCnpj("12345678909");   // supplier 501 was there when the edit was entered: nothing is looked up
    EXPECT_EQ(s("CODIGO_FORNECEDOR"), "501");

    struct Caso {
        const char* cnpj;
        const char* codigo;
        const char* uf;
        // Null means the CNPJ is handled silently; a text means the exit shows it and then raises
        // rtl::Abort.
        const char* mensagem;
    } casos[] = {
        {"12345678909", "502", "MG", nullptr},
        {"99999999000191", "", "", nullptr},
        {"33444555000181", "", "",
         "Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
        {"", "", "", nullptr},
    };
    // The order of the cases matters. The first leaves 502 and MG behind and the loop clears only
    // CODIGO_FORNECEDOR, so the unknown CNPJ in the second also proves that
    // CODIGO_CLIENTE_FORNECEDOR and the UF are emptied.
    for (const Caso& c : casos) {
        n().fieldByName("CODIGO_FORNECEDOR").clear();
        ui.clearRecords();
        if (c.mensagem) EXPECT_THROW(digitaCnpj(c.cnpj), rtl::Abort) << c.cnpj;
        else digitaCnpj(c.cnpj);
        EXPECT_EQ(s("CODIGO_FORNECEDOR"), c.codigo) << c.cnpj;
        EXPECT_EQ(s("CODIGO_CLIENTE_FORNECEDOR"), c.codigo) << c.cnpj;
        EXPECT_EQ(s("UF_CLIENTE_FORNECEDOR"), c.uf) << c.cnpj;
        // Stops the whole test when no message was recorded, because the next line dereferences
        // it.
        if (c.mensagem) { ASSERT_TRUE(ui.lastMessage()) << c.cnpj; }
        if (c.mensagem) EXPECT_EQ(ui.lastMessage()->text, c.mensagem);
        else EXPECT_TRUE(ui.messages().empty()) << c.cnpj;
        // The field is compared with the supplier code, not the CNPJ: it holds 502 after the first
        // case and is empty after the other three.
        EXPECT_EQ(w->vCGCFornecedorold, c.codigo);
    }
}

TEST_F(Emitente, SuppliersSharingACnpjAreChosenAndCancellingLeavesNone) {
    exec("INSERT INTO KALDO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, CGC, ID_ENTIDADE, UF, SITUACAO) VALUES "
         "(504, 'JOAO DA SILVA FILIAL', '12345678909', 902, 'SP', 'A')");
    abre();
    // Two suppliers now carry this CNPJ, so leaving the edit opens the search instead of filling
    // the code directly. A failed ASSERT in here returns from the callback only, leaving B_OK
    // unclicked.
    ui.onModal<TF_PesquisaGlobal5>([](TF_PesquisaGlobal5& f) {
        f.B_Localiza->click();
        EXPECT_EQ(f.Query->recordCount(), 2);
        ASSERT_TRUE(f.Query->locate("Código", Value(504)));
        f.B_OK->click();
    });
    n().fieldByName("CODIGO_FORNECEDOR").clear();
    digitaCnpj("12345678909");
    EXPECT_EQ(s("CODIGO_FORNECEDOR"), "504");
    EXPECT_EQ(s("RAZAO_SOCIAL_FORNECEDOR"), "JOAO DA SILVA FILIAL");
    EXPECT_EQ(s("UF_CLIENTE_FORNECEDOR"), "SP");

    ui.onModal<TF_PesquisaGlobal5>([](TF_PesquisaGlobal5& f) { f.B_Cancela->click(); });
    // The first lookup left 504 in the record; without this clear the next exit would look nothing
    // up.
    n().fieldByName("CODIGO_FORNECEDOR").clear();
    digitaCnpj("12345678909");
    EXPECT_EQ(s("CODIGO_FORNECEDOR"), "");
    EXPECT_EQ(s("RAZAO_SOCIAL_FORNECEDOR"), "");
    // Cancelling empties the code and the name but keeps the CNPJ as typed.
    EXPECT_EQ(s("CGC_FORNECEDOR"), "12345678909");
}

TEST_F(Emitente, AProducersPropertyShowsAndGivesTheInvoiceItsState) {
    abre();
    EXPECT_FALSE(tela().pnPropriedadeRural->visible());
    n().fieldByName("CODIGO_FORNECEDOR").setInteger(502);
    w->DBEdit1Exit();
    EXPECT_TRUE(tela().pnPropriedadeRural->visible());
    EXPECT_TRUE(tela().b_propriedade->enabled());
    // Until a property is chosen, the state is the supplier's own.
    EXPECT_EQ(s("UF_CLIENTE_FORNECEDOR"), "MG");

    ui.onModal<TF_PesquisaGlobal5>([](TF_PesquisaGlobal5& f) {
        f.B_Localiza->click();
        ASSERT_TRUE(f.Query->locate("Inscrição", Value("P-123")));
        f.B_OK->click();
    });
    w->b_propriedadeClick();
    EXPECT_EQ(s("ID_PROPRIEDADE_RURAL"), "60");
    EXPECT_EQ(s("DESC_PROPRIEDADE_RURAL"), "FAZENDA SANTA RITA");
    // The state now follows the property: CEP 75900000, city 78, GO.
    EXPECT_EQ(s("UF_CLIENTE_FORNECEDOR"), "GO");

    n().fieldByName("ID_PROPRIEDADE_RURAL").setInteger(999);   // unknown: nothing changes
    w->DBEdit32Exit();
    EXPECT_EQ(s("DESC_PROPRIEDADE_RURAL"), "FAZENDA SANTA RITA");

    // back to a supplier without property: the property goes
    n().fieldByName("ID_PROPRIEDADE_RURAL").setInteger(60);
    // The property id was put back to 60 first, replacing the unknown 999, so the empty fields
    // below result from changing to a supplier without property.
    n().fieldByName("CODIGO_FORNECEDOR").setInteger(501);
    w->DBEdit1Exit();
    EXPECT_FALSE(tela().pnPropriedadeRural->visible());
    EXPECT_EQ(s("ID_PROPRIEDADE_RURAL"), "");
    EXPECT_EQ(s("DESC_PROPRIEDADE_RURAL"), "");
}

TEST_F(Emitente, AReturnsIssuerIsTheCustomerLookedUpOnlyOnceShown) {
    exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, CGC, UF, ID_ENTIDADE) VALUES "
         "(9, 'MERCADO BOM PRECO', '55666777000181', 'RS', 901)");
    abre();
    // With 1 the same edits are bound to the customer's fields, and with 0 to the supplier's
    // again, as the last check shows.
    w->HabilitaFornecedorOuCliente(1);
    EXPECT_EQ(tela().DBEdit1->dataField(), "CODIGO_CLIENTE");
    EXPECT_EQ(tela().DBText1->dataField(), "RAZAO_SOCIAL_CLIENTE");
    n().fieldByName("CODIGO_CLIENTE").setInteger(9);
    w->V_Carrega_CPF_CNPJ = false;
    w->DBEdit1Exit();
    EXPECT_EQ(s("CODIGO_FORNECEDOR"), "501");   // still being filled: untouched
    w->V_Carrega_CPF_CNPJ = true;
    w->DBEdit1Exit();
    // Once the customer is loaded the supplier code is dropped, so the invoice is left with one
    // issuer.
    EXPECT_EQ(s("CODIGO_FORNECEDOR"), "");
    EXPECT_EQ(s("RAZAO_SOCIAL_CLIENTE"), "MERCADO BOM PRECO");
    EXPECT_EQ(s("CGC_CLIENTE"), "55666777000181");
    EXPECT_EQ(s("UF_CLIENTE_FORNECEDOR"), "RS");
    w->HabilitaFornecedorOuCliente(0);
    EXPECT_EQ(tela().DBEdtCNPJPessoa->dataField(), "CGC_FORNECEDOR");
}
