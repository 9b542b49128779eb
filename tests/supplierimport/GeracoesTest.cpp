// The older generations of the import form: NF-e 3.10 / CT-e 2.00 (V2) and NF-e 2.00 /
// CT-e 1.04 (V1), read by their own layouts and booked under their own rules.
#include "supplierimport/U_Nota_Entrada_DE_PARA_Produtos.h"
#include "supplierimport/U_Nota_Entrada_DE_PARA_Produtos_V2_Novo.h"
#include "tests/supplierimport/Fixture.h"
#include "purchases/Importacao.h"
#include "platform/files/FileIO.h"
#include "supplierimport/U_Dados_XML_Novo.h"

#include <unistd.h>
#include <filesystem>

#include <functional>

using supplierimport::Geracao;

TEST(LeituraGeracoes, EachGenerationReadsItsLayout) {
    struct Caso {
        const char* arquivo;
        const char* especie;
        Geracao geracao;
        const char *emissao, *numero;
        size_t itens;
        const char* pedido;
    };
    const Caso casos[] = {
        {"nfe400.xml", "NFE", Geracao::V3, "07/03/2024", "4567", 3, ""},
        {"nfe310.xml", "NFE", Geracao::V2, "20/05/2024", "3110", 2, "2024/15"},
        // layout 2.00 carries the emission day in dEmi
        {"nfe200.xml", "NFE", Geracao::V1, "14/02/2024", "2000", 1, ""},
    };
    for (const Caso& c : casos) {
        auto d = supplierimport::LeDocumento(fixture(c.arquivo), c.especie, c.geracao);
        EXPECT_EQ(d.DataEmissao, c.emissao) << c.arquivo;
        EXPECT_EQ(d.NumeroNota, c.numero) << c.arquivo;
        ASSERT_EQ(d.itens.size(), c.itens) << c.arquivo;
        EXPECT_EQ(d.itens[0].xPed, c.pedido) << c.arquivo;
    }
    auto cte = supplierimport::LeDocumento(fixture("cte200.xml"), "CTE", Geracao::V2);
    ASSERT_EQ(cte.componentes.size(), 2u);
    EXPECT_EQ(cte.componentes[1].xNome, "PEDAGIO");
    EXPECT_EQ(cte.componentes[1].vComp, "50.00");
}

TEST(LeituraGeracoes, TheCTeTakerByItsCode) {
    struct Caso {
        const char* ide;
        const char *cnpj, *papel;
    };
    const Caso casos[] = {
        {"<toma03><toma>1</toma></toma03>", "22", "Expedidor"},
        {"<toma3><toma>3</toma></toma3>", "44", "Destinatario"},
        {"<toma4><toma>4</toma><CNPJ>55</CNPJ></toma4><toma3><toma>4</toma></toma3>", "55", "Tomador"},
        {"", "11", "Remetente"},
    };
    for (const Caso& c : casos) {
        auto d = supplierimport::LeDocumento(
            std::string("<cteProc xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"1.04\"><CTe><infCte Id=\"CTe1\">"
                        "<ide><CFOP>5353</CFOP>") +
                c.ide +
                "</ide><rem><CNPJ>11</CNPJ></rem><exped><CNPJ>22</CNPJ></exped><receb><CNPJ>33</CNPJ></receb>"
                "<dest><CNPJ>44</CNPJ></dest></infCte></CTe></cteProc>",
            "CTE", Geracao::V1);
        EXPECT_EQ(d.Tomador.cnpj, c.cnpj) << c.ide;
        EXPECT_EQ(d.Tomador.tipo, c.papel) << c.ide;
        EXPECT_EQ(d.Tomador.informado, *c.ide != 0) << c.ide;
    }
}

namespace {

class Geracoes : public Importacao {
protected:
    Geracoes() {
        exec("INSERT INTO KALDO_FIN.INDICE (CODIGO_INDICE, DESCRICAO) VALUES (1, 'REAL')");
        exec("INSERT INTO KALDO_MAT.ORDEM_COMPRA (ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, CODIGO_EMPRESA, "
             "CODIGO_FORNECEDOR, NUMERO_ORDEM, ENVIADA, APROVADO, DIRETA, CODIGO_INDICE) VALUES (2024, 15, 1, 501, "
             "'2024/15', 1, 'S', 0, 1)");
    }
    // The tape row of the 3.10 document completed by the user.
    void completaFitaV2(TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo& f) { completaFita(f); }
};

} // namespace

TEST_F(Geracoes, TheV2FormListsTheDocumentsOrdersAndBooksWithoutClosingTheInvoice) {
    exec("UPDATE KALDO_MAT.MATERIAL SET DESTACA_IPI_BASE_CALCULO_ICMS = 1");
    auto f = forma<TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo>("nfe310.xml", "NFE");
    EXPECT_EQ(f->caption(), "Importação de XML CTe 2.00 e NFe 3.10");
    EXPECT_EQ(F_Nota_Entrada_DE_PARA_Produtos_V2_Novo, f.get());
    EXPECT_TRUE(f->Memo_OrdemCompra->visible());
    EXPECT_FALSE(f->cxGridOrdemCompra->visible());
    categoria(*f, "1");
    // the item's xPed became the memo's order; no category panel shows
    EXPECT_EQ(f->Memo_OrdemCompra->lines(), std::vector<std::string>{"2024/15"});
    EXPECT_FALSE(f->gbContratoDespesas->visible());
    completaFitaV2(*f);
    std::vector<std::string> janelas;
    f->janelasNota.mostra = [&](double) { janelas.push_back("mostra"); };
    f->janelasNota.fecha = [&] { janelas.push_back("fecha"); };
    f->janelasNota.edita = [&] { janelas.push_back("edita"); };
    // the box's purchase factor changed since: the unit quantity follows it
    exec("UPDATE KALDO_MAT.CONVERSAO_UNIDADE SET FATOR_CONVERSAO = 12 WHERE CODIGO_MATERIAL = 1001");
    // 108.00 of titles against 108.40 pass: both are 108 in whole numbers
    f->B_GravaClick();
    EXPECT_EQ(ui.lastMessage()->text, "Documento 3110 - Dados Importados com sucesso.");
    EXPECT_EQ(janelas, (std::vector<std::string>{"mostra", "edita"}));
    EXPECT_EQ(linhas("SELECT TO_CHAR(DATA_EMISSAO, 'DD/MM/YYYY'), TOTAL_PRODUTOS, VALOR_SERVICO, "
                     "ID_MODALIDADE_TRANSPORTE FROM KALDO_MAT.NOTA_ENTRADA"),
              (std::vector<std::vector<std::string>>{{"20/05/2024", "108,4", "0", ""}}));
    EXPECT_EQ(linhas("SELECT CODIGO_MATERIAL, QUANTIDADE, QUANTIDADE_UND, QUANTIDADE_CONVERSAO FROM "
                     "KALDO_MAT.ITEM_ENTRADA ORDER BY 1"),
              (std::vector<std::vector<std::string>>{{"1001", "10", "120", "10"}, {"1002", "2", "2", "2"}}));
    // the box's ICMS credit: unit costs recomputed before the commit over the unit quantity ((100 - 18) / 120)
    EXPECT_EQ(linhas("SELECT CODIGO_MATERIAL, ROUND(VALOR_UNITARIO, 4) FROM KALDO_MAT.ITEM_ENTRADA ORDER BY 1"),
              (std::vector<std::vector<std::string>>{{"1001", "0,6833"}, {"1002", "4,2"}}));
    // the V2 unit is kept as the supplier wrote it
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_MAT.CONVERSAO_UNIDADE WHERE UNIDADE_MEDIDA_CONVERSAO = 'un'"), "1");
    EXPECT_EQ(linhas("SELECT ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA FROM KALDO_MAT.ORDEM_COMPRA_ENTREGUE"),
              (std::vector<std::vector<std::string>>{{"2024", "15"}}));
    // no IPI-in-base flag of the material; the PIS and COFINS values released like the others
    EXPECT_EQ(linhas("SELECT DESTACA_IPI_BASE_CALCULO_ICMS, LIBERADO_VALOR_PIS_NFE, LIBERADO_VALOR_COFINS_NFE, "
                     "LIBERADO_VALOR_ISS FROM KALDO_MAT.ITEM_ENTRADA WHERE CODIGO_MATERIAL = 1001"),
              (std::vector<std::vector<std::string>>{{"0", "1", "1", "1"}}));
}

// The V2 booking keeps the document with the invoice inside its transaction, whatever
// windows took the invoice over.
// A direct-application material chosen in the V2 form while only the memo lists the orders:
// the memo's orders go to the order table and the material's cost rows come from them.
TEST_F(Geracoes, TheV2FormTakesTheMemosOrdersForADirectApplicationMaterial) {
    abrePesquisas();
    for (const char* sql : {
             "UPDATE KALDO_MAT.MATERIAL SET APLICACAO_DIRETA = 1 WHERE CODIGO_MATERIAL = 1001",
             "INSERT INTO KALDO_MAT.ITEM_COMPRA (ID_ITEM_COMPRA, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, CODIGO_MATERIAL, "
             "QUANTIDADE, QUANTIDADE_RECEBIDA, VALOR_UNITARIO, VALOR_TOTAL, APROVADO) VALUES (1, 2024, 15, 1001, 30, 0, "
             "10, 300, 1)",
             "INSERT INTO KALDO_MAT.SOLICITACAO_COMPRA (ID_SOLICITACAO_COMPRA, ID_ITEM_COMPRA, CODIGO_MATERIAL, TIPO, "
             "CODIGO_ALMOXARIFADO, CODIGO_EMPENHO, VALOR_TOTAL) VALUES (1, 1, 1001, 2, 10, 41, 300)",
         })
        exec(sql);
    auto f = forma<TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo>("nfe310.xml", "NFE");
    categoria(*f, "1");
    ASSERT_EQ(f->Memo_OrdemCompra->lines(), std::vector<std::string>{"2024/15"});
    f->RxMemoryOrdemCompra->close();
    f->RxMemoryOrdemCompra->open();
    f->RxMDistribuicaoCusto->close();
    f->RxMDistribuicaoCusto->open();
    data::Dataset& d = *f->RxMemoryData;
    d.first();
    ui.onModal<TF_PesquisaGlobal5>([](TF_PesquisaGlobal5& p) {
        ASSERT_TRUE(p.Query->locate("Código", Value(1001)));
        p.B_OK->click();
    });
    f->cxGrid1DBBandedTableView1->columnByFieldName("ProdutoPara")->clickButton();
    EXPECT_TRUE(ui.scriptDone());
    EXPECT_EQ(d.fieldByName("AplicacaoDireta").asInteger(), 1);
    EXPECT_EQ(linhasDe(*f->RxMemoryOrdemCompra, {"NUMERO_ORDEM_COMPRA"}), (std::vector<std::vector<std::string>>{{"2024/15"}}));
    f->RxMDistribuicaoCusto->setFiltered(false);
    EXPECT_EQ(linhasDe(*f->RxMDistribuicaoCusto, {"ProdutoPara", "CodigoContaContabil"}),
              (std::vector<std::vector<std::string>>{{"1001", "41"}}));
}

TEST_F(Geracoes, TheV2FormKeepsTheDocumentWithTheInvoiceBeforeItsCommit) {
    auto f = forma<TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo>("nfe310.xml", "NFE");
    categoria(*f, "1");
    completaFitaV2(*f);
    f->B_GravaClick();
    ASSERT_GT(f->SequencialNotaEntrada, 0);
    EXPECT_NE(valor("SELECT NVL(LENGTH(ARQUIVO_XML), 0) FROM KALDO_MAT.NOTA_ENTRADA"), "0");
}

// The V2 form stores the document before it moves the source dialog's file to its backup
// folder: a document that cannot be stored leaves the file where it was found.
TEST_F(Geracoes, AV2BookingThatCannotStoreTheDocumentLeavesTheSourceFileInPlace) {
    namespace fs = std::filesystem;
    const fs::path pasta = fs::temp_directory_path() / ("brenvo-v2-origem-" + std::to_string(getpid()));
    fs::create_directories(pasta / "lidos");
    const fs::path arquivo = pasta / "frete.xml";
    files::writeTextFile(arquivo, "<x/>");
    {
        TF_Dados_XML_Novo origem(nullptr);
        origem.RGPTIPO->setItemIndex(1);
        origem.RGTipoImportacao->setItemIndex(1);
        origem.CaminhoChaveAcesso = pasta.string();
        origem.CaminhoChaveAcessoBackup = (pasta / "lidos").string();
        origem.arquivoEncontrado = arquivo;
        origem.documentoImportado = "<x/>";
        auto f = forma<TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo>("nfe310.xml", "NFE");
        categoria(*f, "1");
        completaFitaV2(*f);
        exec("ALTER TABLE KALDO_MAT.NOTA_ENTRADA RENAME COLUMN ARQUIVO_XML TO ARQUIVO_XML_ANTIGO");
        try {
            f->B_GravaClick();
            ADD_FAILURE() << "booked";
        } catch (const rtl::Exception& e) {
            EXPECT_NE(std::string(e.what()).find("ARQUIVO_XML"), std::string::npos) << e.what();
        }
        EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_MAT.NOTA_ENTRADA"), "0");
        EXPECT_TRUE(fs::exists(arquivo));
    }
    std::error_code ec;
    fs::remove_all(pasta, ec);
}

TEST_F(Geracoes, TheV2ChecksShowTheirTextAndEndInItsFailure) {
    auto f = forma<TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo>("nfe310.xml", "NFE");
    f->edt_Data->setText("13/06/2024");
    EXPECT_THROW(f->B_GravaClick(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, " - Operação não realizada! Data Entrada não pode ser superior a data atual.");
    categoria(*f, "1");
    completaFitaV2(*f);
    // a CT-e or NF-e alike: 5102 needs an own CFOP of the state
    data::Dataset& d = *f->RxMemoryData;
    ASSERT_TRUE(d.locate("ProdutoDe", Value("FT-7")));
    d.edit();
    EXPECT_ANY_THROW(d.fieldByName("CfopPara").setString("2102"));
    // the grid's own check disarmed, the booking's catches it
    f->Confere = false;
    d.fieldByName("CfopPara").setString("2102");
    d.post();
    // the refusal's box, and no second one
    EXPECT_THROW(f->B_GravaClick(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "O CFOP informado 2102 está inválido para esta operação! Somente é permitido "
                                      "gravar CFOP de Entrada para utilização Dentro do Estado! Por favor, verifique!");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_MAT.NOTA_ENTRADA"), "0");
}

// After their first mapping the older forms neither check nor adopt another category.
TEST_F(Geracoes, TheOlderFormsKeepTheFirstMappedCategory) {
    auto f = forma<TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo>("nfe310.xml", "NFE");
    categoria(*f, "1");
    const int mensagens = int(ui.messages().size());
    f->edt_CategoriaEntrada->setText("999");
    EXPECT_NO_THROW(f->edt_CategoriaEntradaExit());
    EXPECT_EQ(int(ui.messages().size()), mensagens);
    EXPECT_EQ(data::valueAsString(f->SeqCategoriaEntrada), "1");
}

// The V2 booking has no unattended variant: a warehouse not allowed shows its dialog even then.
TEST_F(Geracoes, TheV2WarehouseRefusalShowsItsDialogAlsoUnattended) {
    auto f = forma<TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo>("nfe310.xml", "NFE");
    categoria(*f, "1");
    completaFitaV2(*f);
    exec("DELETE FROM KALDO_MAT.ESTOQUE WHERE CODIGO_MATERIAL = 1002");
    // the driver still hears of the failure
    ImportacaoMultiCTeOculta = true;
    EXPECT_THROW(f->B_GravaClick(), rtl::Exception);
    ImportacaoMultiCTeOculta = false;
    ASSERT_NE(ui.lastMessage(), nullptr);
    EXPECT_EQ(ui.lastMessage()->text, "ATENÇÃO: O almoxarifado 10 não está permitido para o material/produto 1002!\r\n"
                                      "Verifique no Cadastro de Materiais, aba Estoque, os almoxarifados permitidos.");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_MAT.NOTA_ENTRADA"), "0");
}

TEST_F(Geracoes, AV2CTeGetsARowPerComponent) {
    // the V2 form takes a CT-e's entry CFOP by the direction of the supplier's
    exec("UPDATE KALDO_MAT.DEPARA_NATUREZA_OPERACAO SET CODIGO_NATUREZA_OPERACAO_PARA = '2102' WHERE "
         "CODIGO_NATUREZA_OPERACAO_DE = '6353'");
    auto f = forma<TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo>("cte200.xml", "CTE");
    categoria(*f, "3");
    EXPECT_EQ(linhasDe(*f->RxMemoryData, {"id_item", "ProdutoDescricao", "ProdutoValor"}),
              (std::vector<std::vector<std::string>>{{"0", "FRETE PESO", "300"}, {"1", "PEDAGIO", "50"}}));
}

// The older forms list a CT-e's paper invoices (infNF) before its keyed ones, which they look up
// among the company's electronic documents; booked, a producer invoice found by its data is
// related as such, the others with the data the CT-e gave.
TEST_F(Geracoes, TheOlderFormsRelateTheCTesPaperAndProducerInvoices) {
    exec("INSERT INTO KALDO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, CHAVE_ACESSO, CODIGO_EMPRESA, TIPO_DOCUMENTO, SERIE, "
         "NUMERO_DOCUMENTO, DATA_EMISSAO) VALUES (77, '35240611222333000181550010000077771000077777', 1, 1, '1', 7777, "
         "DATE '2024-06-01')");
    exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, CODIGO_EMPRESA, SERIE, SITUACAO, "
         "ID_NOTA_FISCAL) VALUES (700, 7777, 1, '1', 'I', 77)");
    exec("INSERT INTO KALDO_PEC.NOTA_FISCAL_PRODUTOR (ID_NOTA_FISCAL_PRODUTOR, NUMERO, SERIE, ESPECIE, DATA_EMISSAO, "
         "VALOR_TOTAL) VALUES (41, 321, '2', 'NFP', DATE '2024-05-30', 150)");
    std::string xml = fixture("cte200.xml");
    xml.replace(xml.find("<infDoc>") + 8, 0,
                "<infNF><mod>04</mod><serie>2</serie><nDoc>321</nDoc><dEmi>2024-05-30</dEmi><vNF>150.00</vNF></infNF>"
                "<infNF><mod>01</mod><serie>3</serie><nDoc>654</nDoc><dEmi>2024-05-31</dEmi><vNF>80.00</vNF></infNF>");
    auto f = formaDoXml<TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo>(xml, "CTE");
    EXPECT_EQ(linhasDe(*f->RxMemoryDocRelacionados, {"chaveacesso", "Mod", "especie", "serie", "Nota", "DataEmissao", "Valor"}),
              (std::vector<std::vector<std::string>>{
                  {"", "04", "NFP", "2", "321", "30/05/2024", "150.00"},
                  {"", "01", "NF", "3", "654", "31/05/2024", "80.00"},
                  {"35240611222333000181550010000077771000077777", "NFe", "NFe", "1", "7777", "01/06/2024", ""},
                  {"35240611222333000181550020000099991000099995", "NFe", "NFe", "", "", "", ""}}));
    exec("UPDATE KALDO_MAT.PARAMETRO_IMPORT_XML_CTE SET ID_PARAMETRO_IMPORT_XML_CTE = 1000");
    // the V2 form takes a CT-e's entry CFOP by the direction of the supplier's
    exec("UPDATE KALDO_MAT.DEPARA_NATUREZA_OPERACAO SET CODIGO_NATUREZA_OPERACAO_PARA = '2102' WHERE "
         "CODIGO_NATUREZA_OPERACAO_DE = '6353'");
    // a CT-e's unit quantity is always by the purchase factor, whatever the category informs
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET INFORMAR_QTDE_AUX_MOV_ESTOQUE = 1 WHERE "
         "SEQUENCIAL_CATEGORIA_ENTRADA = 3");
    categoria(*f, "3");
    data::Dataset& d = *f->RxMemoryData;
    for (int id : {0, 1}) {
        ASSERT_TRUE(d.locate("id_item", Value(id)));
        d.edit();
        d.fieldByName("ProdutoPara").setString("2001");
        d.edit();
        for (auto [c, v] : {std::pair{"CfopPara", "2102"}, {"IcmsPara", "000"}, {"IpiPara", "053"}, {"CofinsPara", "70"}})
            d.fieldByName(c).setString(v);
        d.fieldByName("QuantidadeConvertida").setFloat(5);
        d.post();
    }
    f->B_GravaClick();
    ASSERT_GT(f->SequencialNotaEntrada, 0);
    EXPECT_EQ(linhas("SELECT QUANTIDADE, QUANTIDADE_UND, QUANTIDADE_CONVERSAO FROM KALDO_MAT.ITEM_ENTRADA"),
              (std::vector<std::vector<std::string>>{{"10", "2", "2"}}));
    EXPECT_EQ(linhas("SELECT TIPO, NVL(ID_NOTA_FISCAL_PRODUTOR, 0), NVL(NOTA_SAIDA_RELACIONADA, 0), MODELO, "
                     "CHAVE_ACESSO, SERIE, NUMERO_DOCUMENTO, TO_CHAR(DATA_EMISSAO, 'DD/MM/YYYY') "
                     "FROM KALDO_MAT.NOTA_ENTRADA_DOCUMENTOS ORDER BY ID_NOTA_ENTRADA_DOCUMENTOS"),
              (std::vector<std::vector<std::string>>{
                  {"R", "41", "0", "NFP", "", "", "", ""},
                  {"I", "0", "0", "NF", "", "3", "654", "31/05/2024"},
                  {"S", "0", "700", "NFE", "35240611222333000181550010000077771000077777", "", "", ""},
                  {"I", "0", "0", "NFE", "35240611222333000181550020000099991000099995", "", "", ""}}));
}

// A CT-e bill without its original value: the V3 load takes the first price component's, the
// older forms leave the title's value empty.
TEST_F(Geracoes, OnlyTheV3LoadFallsBackOnTheFirstPriceComponent) {
    std::string xml = fixture("cte200.xml");
    const std::string vOrig = "<vOrig>350.00</vOrig>";
    xml.replace(xml.find(vOrig), vOrig.size(), "");
    auto valor = [](auto f) {
        f->RxMTitulos->first();
        return f->RxMTitulos->fieldByName("Valor").asString();
    };
    EXPECT_EQ(valor(formaDoXml<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo>(xml, "CTE")), "300");
    EXPECT_EQ(valor(formaDoXml<TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo>(xml, "CTE")), "");
}

// The V1 grid takes entry CFOPs by the supplier's state alone: another one is refused in its
// own box; an allowed one with a default IPI situation brings it.
TEST_F(Geracoes, TheV1GridChecksTheCFOPByTheStatesAndBringsItsDefaultIpi) {
    exec("UPDATE KALDO_MAT.NATUREZA_OPERACAO SET CST_PADRAO_IPI = '050' WHERE CODIGO_NATUREZA_OPERACAO = 1102");
    auto f = forma<TF_Nota_Entrada_DE_PARA_Produtos>("nfe200.xml", "NFE");
    categoria(*f, "1");
    data::Dataset& d = *f->RxMemoryData;
    d.first();
    d.edit();
    EXPECT_THROW(d.fieldByName("CfopPara").setString("2102"), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "CFOP inválido.");
    EXPECT_EQ(ui.lastMessage()->title, "CFOP");
    d.fieldByName("IpiPara").setString("053");
    d.fieldByName("CfopPara").setString("1102");
    EXPECT_EQ(d.fieldByName("IpiPara").asString(), "050");
}

// The older forms' lookups without orders: materials by code and name only; the V1 CFOP lookup by the
// states alone, whatever the supplier's CFOP says (the V3 one would offer 1102 and 1353).
TEST_F(Geracoes, TheOlderFormsLookUpMaterialsByNameAndTheV1CfopsByTheStates) {
    abrePesquisas();
    std::vector<std::vector<std::string>> oferecidos;
    int busca = -1;
    auto oferece = [&](const char* coluna, const char* campo, auto& f) {
        ui.onModal<TF_PesquisaGlobal5>([&, coluna](TF_PesquisaGlobal5& p) {
            busca = p.ComboBox1->itemIndex();
            oferecidos = linhasDe(*p.Query, {coluna});
            EXPECT_EQ(p.Query->fieldCount(), 2) << campo;
            p.setModalResult(ui::Result_Cancel);
        });
        f.cxGrid1DBBandedTableView1->columnByFieldName(campo)->clickButton();
        EXPECT_TRUE(ui.scriptDone()) << campo;
    };
    using L = std::vector<std::vector<std::string>>;
    auto v1 = forma<TF_Nota_Entrada_DE_PARA_Produtos>("nfe200.xml", "NFE");
    categoria(*v1, "1");
    v1->RxMemoryData->first();
    oferece("Código", "ProdutoPara", *v1);
    EXPECT_EQ(oferecidos, (L{{"1001"}, {"1002"}, {"2001"}}));
    EXPECT_EQ(busca, 1);
    exec("UPDATE KALDO_MAT.FORNECEDOR SET UF = 'MG' WHERE CODIGO_FORNECEDOR = 501");
    oferece("Código", "CfopPara", *v1);
    EXPECT_EQ(oferecidos, (L{{"2102"}}));
}

// The V1 booking's refusals before anything is written: the grid is searched field by field
// (an empty CFOP of a later row before an empty ICMS of an earlier one), and its texts carry no
// prefix.
TEST_F(Geracoes, TheV1BookingRefusesInItsOwnWordsAndOrder) {
    std::string xml = fixture("nfe200.xml");
    const size_t de = xml.find("<det nItem=\"1\">"), ate = xml.find("</det>") + 6;
    std::string segundo = xml.substr(de, ate - de);
    segundo.replace(segundo.find("nItem=\"1\""), 9, "nItem=\"2\"");
    xml.insert(ate, segundo);
    struct Caso {
        std::function<void(TF_Nota_Entrada_DE_PARA_Produtos&)> estraga;
        const char *texto, *titulo;
    };
    auto campo = [](TF_Nota_Entrada_DE_PARA_Produtos& f, int linha, const char* nome) {
        data::Dataset& d = *f.RxMemoryData;
        d.first();
        d.moveBy(linha);
        d.edit();
        d.fieldByName(nome).clear();
        d.post();
    };
    const Caso casos[] = {
        {[&](auto& f) {
             campo(f, 0, "IcmsPara");
             campo(f, 1, "CfopPara");
         },
         "Existe campo Para do CFOP que deve ser informado.", "Informação"},
        {[&](auto& f) {
             campo(f, 0, "CofinsPara");
             campo(f, 1, "ProdutoPara");
         },
         "Existe campo Para do produto que deve ser informado.", "informação"},
        {[&](auto&) { exec("UPDATE KALDO_MAT.FORNECEDOR SET ID_ENTIDADE = NULL WHERE CODIGO_FORNECEDOR = 501"); },
         "Atenção! Para notas de entrada a entidade cadastrada deve ser um Fornecedor.", "Informação"},
    };
    for (const Caso& c : casos) {
        auto f = formaDoXml<TF_Nota_Entrada_DE_PARA_Produtos>(xml, "NFE");
        categoria(*f, "1");
        ASSERT_EQ(f->RxMemoryData->recordCount(), 2);
        c.estraga(*f);
        EXPECT_THROW(f->B_GravaClick(), rtl::Abort) << c.texto;
        EXPECT_EQ(ui.lastMessage()->text, c.texto);
        EXPECT_EQ(ui.lastMessage()->title, c.titulo) << c.texto;
        EXPECT_EQ(linhas("SELECT COUNT(*) FROM KALDO_MAT.NOTA_ENTRADA"), (std::vector<std::vector<std::string>>{{"0"}}));
    }
}

// A CT-e line without a stored parameter: the V1 form gives it the IPI code 053 and its
// mapping; the V2 form leaves the code empty and maps 000.
TEST_F(Geracoes, TheFreightLineWithoutParameterTakesTheIpiCodeOfItsGeneration) {
    exec("INSERT INTO KALDO_MAT.DEPARA_SITUACAO_TRIBUTARIA_IPI (SEQUENCIAL_CATEGORIA_ENTRADA, CODIGO_SITUACAO_IPI_DE, CODIGO_SITUACAO_IPI_PARA) VALUES (3, '053', '050')");
    exec("INSERT INTO KALDO_MAT.DEPARA_SITUACAO_TRIBUTARIA_IPI (SEQUENCIAL_CATEGORIA_ENTRADA, CODIGO_SITUACAO_IPI_DE, CODIGO_SITUACAO_IPI_PARA) VALUES (3, '000', '053')");
    // no own CFOP: the generations check it differently
    exec("DELETE FROM KALDO_MAT.DEPARA_NATUREZA_OPERACAO WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 3");
    auto v1 = forma<TF_Nota_Entrada_DE_PARA_Produtos>("cte200.xml", "CTE");
    auto v2 = forma<TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo>("cte200.xml", "CTE");
    for (auto [f, de, para] : {std::tuple<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo*, const char*, const char*>{
                                   v1.get(), "053", "050"},
                               {v2.get(), "", "053"}}) {
        categoria(*f, "3");
        data::Dataset& d = *f->RxMemoryData;
        ASSERT_TRUE(d.locate("ProdutoDescricao", Value("PEDAGIO"))) << de;
        EXPECT_EQ(d.fieldByName("IpiDe").asString(), de);
        EXPECT_EQ(d.fieldByName("IpiPara").asString(), para) << de;
    }
}

// The V1 form counts a material in its main unit, whatever conversions it has, takes the
// factor of the document's unit, and tells a blocked material in a box without failing.
TEST_F(Geracoes, TheV1FormAppliesAMaterialInItsMainUnitAndTellsABlockedOne) {
    exec("INSERT INTO KALDO_MAT.CONVERSAO_UNIDADE (CODIGO_MATERIAL, UNIDADE_MEDIDA_CONVERSAO, FATOR_CONVERSAO, "
         "UNIDADE_DEFAULT) VALUES (1002, 'UN', 2, 0)");
    exec("INSERT INTO KALDO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, CODIGO_UNIDADE_MEDIDA, SITUACAO) VALUES (1003, "
         "'BLOQUEADO', 'UN', 'B')");
    auto f = forma<TF_Nota_Entrada_DE_PARA_Produtos>("nfe200.xml", "NFE");
    categoria(*f, "1");
    data::Dataset& d = *f->RxMemoryData;
    d.first();
    ASSERT_EQ(d.fieldByName("UnidadeMedida").asString(), "UN");
    d.edit();
    d.fieldByName("ProdutoPara").setString("1002");
    EXPECT_EQ(d.fieldByName("UnidadeMaterial").asString(), "RL");
    EXPECT_EQ(d.fieldByName("FatorConversao").asString(), "2");
    d.edit();
    EXPECT_NO_THROW(d.fieldByName("ProdutoPara").setString("1003"));
    EXPECT_EQ(ui.lastMessage()->text, "Material não existe ou está bloqueado!");
    EXPECT_EQ(ui.lastMessage()->title, "Material");
    EXPECT_EQ(d.fieldByName("ProdutoPara").asString(), "");
    EXPECT_EQ(d.fieldByName("DescricaoProdutoPara").asString(), "");
    // a material without a situation is not one in use either
    exec("INSERT INTO KALDO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, CODIGO_UNIDADE_MEDIDA) VALUES (1004, 'SEM SITUACAO', "
         "'UN')");
    ui.clearRecords();
    d.edit();
    EXPECT_NO_THROW(d.fieldByName("ProdutoPara").setString("1004"));
    EXPECT_EQ(ui.lastMessage()->text, "Material não existe ou está bloqueado!");
    EXPECT_EQ(d.fieldByName("ProdutoPara").asString(), "");
}

// The V1 grid has no rate columns: an untaxed ICMS or PIS/COFINS code of a CT-e leaves the
// line's rates as they were (the newer forms zero them).
TEST_F(Geracoes, TheV1FormKeepsTheRatesOfAnUntaxedCodeOnACTe) {
    auto f = forma<TF_Nota_Entrada_DE_PARA_Produtos>("cte200.xml", "CTE");
    categoria(*f, "3");
    data::Dataset& d = *f->RxMemoryData;
    d.first();
    d.edit();
    for (const char* c : {"AliquotaIcms", "AliquotaPis", "AliquotaCofins"}) d.fieldByName(c).setFloat(7);
    d.fieldByName("IcmsPara").setString("090");
    d.fieldByName("CofinsPara").setString("70");
    d.post();
    for (const char* c : {"AliquotaIcms", "AliquotaPis", "AliquotaCofins"}) EXPECT_EQ(d.fieldByName(c).asString(), "7") << c;
}

// The category's box-count and shipment-note columns belong to the V3 grid: the older forms
// leave them hidden, and their "% Redução" as the grid has it.
TEST_F(Geracoes, TheOlderFormsShowNoColumnsOfTheCategoryFlags) {
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET UTILIZA_QUANTIDADE_CAIXA = 1, REALIZAR_APONTAMENTO_RET_REM = 1 "
         "WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 1");
    auto v3 = forma("nfe400.xml", "NFE");
    auto v2 = forma<TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo>("nfe310.xml", "NFE");
    auto v1 = forma<TF_Nota_Entrada_DE_PARA_Produtos>("nfe200.xml", "NFE");
    for (auto [f, mostra] : {std::pair<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo*, bool>{v3.get(), true},
                             {v2.get(), false},
                             {v1.get(), false}}) {
        ui::GridView* v = f->cxGrid1DBBandedTableView1;
        const bool reducao = v->columnByFieldName("ReducaoIcms")->visible;
        categoria(*f, "1");
        EXPECT_EQ(v->columnByFieldName("QtdeCxPc")->visible, mostra) << f->caption();
        EXPECT_EQ(v->columnByFieldName("NotaRemessa")->visible, mostra) << f->caption();
        if (!mostra) { EXPECT_EQ(v->columnByFieldName("ReducaoIcms")->visible, reducao) << f->caption(); }
        // neither reduction nor withheld ST in the older forms
        for (const char* c : {"FORMATO_ICMS_ST_RETIDO", "VALOR_ICMS_ST_RETIDO"})
            EXPECT_EQ(v->columnByFieldName(c)->visible, f == v3.get()) << f->caption() << " " << c;
        if (f != v3.get()) { EXPECT_FALSE(v->columnByFieldName("ReducaoIcms")->visible) << f->caption(); }
        // the V1 form: no net value, purchase quantity or rates, its own captions
        const bool v1Forma = f == v1.get();
        for (const char* c : {"ProdutoValorLiquido", "QuantidadeCompra", "AliquotaIcms", "AliquotaPis"})
            EXPECT_EQ(v->columnByFieldName(c)->visible, !v1Forma) << f->caption() << " " << c;
        EXPECT_EQ(v->columnByFieldName("ProdutoValor")->caption(), v1Forma ? "Valor" : "Valor Bruto");
        EXPECT_EQ(v->columnByFieldName("QuantidadeConvertida")->caption(), v1Forma ? "Quantidade" : "Qtde Estoque");
    }
}

// The older forms book no withheld ST, box quantity or shipment note with their items.
TEST_F(Geracoes, TheV2BookingWritesNoWithheldST) {
    auto f = forma<TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo>("nfe310.xml", "NFE");
    categoria(*f, "1");
    completaFitaV2(*f);
    data::Dataset& d = *f->RxMemoryData;
    for (d.first(); !d.eof(); d.next()) {
        d.edit();
        d.fieldByName("VALOR_ICMS_ST_RETIDO").setFloat(3);
        d.fieldByName("FORMATO_ICMS_ST_RETIDO").setFloat(1);
        d.post();
    }
    f->janelasNota.mostra = [](double) {};
    f->B_GravaClick();
    EXPECT_EQ(linhas("SELECT COUNT(*) FROM KALDO_MAT.ITEM_ENTRADA WHERE VALOR_ICMS_ST_RETIDO IS NOT NULL OR "
                     "FORMATO_ICMS_ST_RETIDO IS NOT NULL"),
              (std::vector<std::vector<std::string>>{{"0"}}));
    EXPECT_NE(valor("SELECT COUNT(*) FROM KALDO_MAT.ITEM_ENTRADA"), "0");
}

// The older forms map an NF-e item's taxes from the document alone: its IPI value stays out of the
// net value, a PIS/COFINS mapping brings no default rates, and no earlier entry gives the IPI code.
TEST_F(Geracoes, TheOlderFormsMapAnItemsTaxesFromTheDocumentAlone) {
    exec("UPDATE KALDO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS SET ALIQ_PIS_NAO_CUMULATIVO = 1.65, "
         "ALIQ_COFINS_NAO_CUMULATIVO = 7.6 WHERE CODIGO_SITUACAO_PIS_COFINS = '70'");
    exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_FORNECEDOR, CODIGO_EMPRESA, DATA_ENTRADA) "
         "VALUES (60, 501, 1, DATE '2024-01-10')");
    exec("INSERT INTO KALDO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, "
         "CODIGO_NATUREZA_OPERACAO, SITUACAO_TRIBUTARIA_IPI) VALUES (600, 60, 1001, 1102, '099')");
    // the boxes without an IPI group (only the V3 form looks an earlier entry up), the tape with its IPI
    std::string xml = fixture("nfe310.xml");
    const std::string ipi = "<IPI><IPINT><CST>53</CST></IPINT></IPI>";
    xml.replace(xml.find(ipi), ipi.size(), "");
    xml.insert(xml.find("<PIS>", xml.find("FT-7")),
               "<IPI><IPITrib><CST>50</CST><vBC>8.40</vBC><pIPI>5.00</pIPI><vIPI>0.42</vIPI></IPITrib></IPI>");
    auto f = formaDoXml<TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo>(xml, "NFE");
    categoria(*f, "1");
    EXPECT_EQ(linhasDe(*f->RxMemoryData, {"ProdutoDe", "ProdutoValorLiquido", "ValorIPI", "AliquotaPis", "CofinsPara", "IpiPara"}),
              (std::vector<std::vector<std::string>>{{"CX-100", "100", "", "0", "70", ""},
                                                     {"FT-7", "8,4", "0,42", "0", "70", "050"}}));
}

// The older forms show a row without quantity in a box, also for a return category.
TEST_F(Geracoes, TheV2FormShowsARowWithoutQuantityInABox) {
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET DEVOLUCAO = 1 WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 1");
    exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE) VALUES (801, 901)");
    auto f = forma<TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo>("nfe310.xml", "NFE");
    categoria(*f, "1");
    // the older forms have no quantity settings: a return category leaves the quantities locked
    for (const char* coluna : {"QuantidadeConvertida", "QuantidadeCompra"})
        EXPECT_TRUE(f->cxGrid1DBBandedTableView1->columnByFieldName(coluna)->readOnly) << coluna;
    completaFitaV2(*f);
    data::Dataset& d = *f->RxMemoryData;
    ASSERT_TRUE(d.locate("ProdutoDe", Value("FT-7")));
    d.edit();
    d.fieldByName("QuantidadeConvertida").setFloat(0);
    d.post();
    // the box ends the booking quietly
    EXPECT_THROW(f->B_GravaClick(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, " - Atenção! Existem itens sem quantidade informada!\r\nPara gravar o item é "
                                      "necessário que a quantidade esteja preenchida! Por Favor Verifique os itens!");
    EXPECT_EQ(ui.lastMessage()->title, "Informação");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_MAT.NOTA_ENTRADA"), "0");
}

// The V2 form tells an unknown material or cost code in its own box.
TEST_F(Geracoes, TheV2FormTellsUnknownMaterialsAndCostCodesInItsBoxes) {
    auto f = forma<TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo>("nfe310.xml", "NFE");
    categoria(*f, "1");
    data::Dataset& d = *f->RxMemoryData;
    d.first();
    d.edit();
    d.fieldByName("ProdutoPara").setString("9999");
    EXPECT_EQ(ui.lastMessage()->text, " - Material não existe ou está bloqueado!");
    EXPECT_EQ(ui.lastMessage()->title, "Material");
    EXPECT_EQ(d.fieldByName("ProdutoPara").asString(), "");
    d.cancel();
    data::Dataset& c = *f->RxMDistribuicaoCusto;
    c.append();
    EXPECT_THROW(c.fieldByName("CodigoContaContabil").setFloat(999), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, " - Conta Contábil não existe!");
    EXPECT_EQ(ui.lastMessage()->title, "Distribuição de Custo");
    EXPECT_THROW(c.fieldByName("CodigoObjetoCusto").setString("999"), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, " - Objeto de Custo não existe!");
    c.cancel();
}

// The V2 grid names the document in its tax-code refusals and brings no default PIS/COFINS rates.
TEST_F(Geracoes, TheV2GridRefusesTaxCodesWithTheDocumentAndBringsNoDefaultRates) {
    exec("UPDATE KALDO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS SET ALIQ_PIS_NAO_CUMULATIVO = 1.65, "
         "ALIQ_COFINS_NAO_CUMULATIVO = 7.6 WHERE CODIGO_SITUACAO_PIS_COFINS = '50'");
    auto f = forma<TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo>("nfe310.xml", "NFE");
    categoria(*f, "1");
    data::Dataset& d = *f->RxMemoryData;
    d.first();
    d.edit();
    struct Caso {
        const char *campo, *codigo, *texto, *titulo;
    } casos[] = {{"IcmsPara", "999", " - ICMS inválido.", "ICMS"},
                 {"IpiPara", "999", " - IPI inválido.", "IPI"},
                 {"CofinsPara", "99", " - PIS/Cofins inválido.", "PIS/Cofins"}};
    for (const Caso& c : casos) {
        EXPECT_THROW(d.fieldByName(c.campo).setString(c.codigo), rtl::Abort) << c.campo;
        EXPECT_EQ(ui.lastMessage()->text, c.texto);
        EXPECT_EQ(ui.lastMessage()->title, c.titulo);
    }
    d.fieldByName("AliquotaPis").setFloat(0);
    d.fieldByName("CofinsPara").setString("50");
    EXPECT_EQ(d.fieldByName("AliquotaPis").asFloat(), 0);
}

TEST_F(Geracoes, TheV1FormReadsAnNFe200AndComparesTheTitlesWithTheItems) {
    exec("UPDATE KALDO_MAT.MATERIAL SET DESTACA_IPI_BASE_CALCULO_ICMS = 1");
    exec("INSERT INTO KALDO_FIN.PARAMETROS (CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL_TIT_PAGAR) VALUES (1, 2)");
    auto f = forma<TF_Nota_Entrada_DE_PARA_Produtos>("nfe200.xml", "NFE");
    EXPECT_EQ(f->caption(), "Importação de XML");
    EXPECT_EQ(f->edt_DataEmi->text(), "14/02/2024");
    categoria(*f, "1");
    EXPECT_FALSE(f->vImpostoEntradaAutomatico);
    f->RxMTitulos->appendRecord({Value(501), Value("FRIGOMAQ"), Value("1"), Value(49.99), Value(1), Value(), Value(0)});
    // a stop stays silent: the V1 form raises its failures as they came
    EXPECT_THROW(f->B_GravaClick(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "Valor dos Títulos não confere com os itens da nota.");
    f->RxMTitulos->edit();
    f->RxMTitulos->fieldByName("Valor").setFloat(50);
    f->RxMTitulos->post();
    exec("UPDATE KALDO_MAT.MATERIAL SET APLICACAO_DIRETA = 1 WHERE CODIGO_MATERIAL = 1001");
    // the V1 form re-applies no rows: the material typed again takes its direct application
    f->RxMemoryData->first();
    f->RxMemoryData->edit();
    f->RxMemoryData->fieldByName("ProdutoPara").setString("1001");
    EXPECT_EQ(f->RxMemoryData->fieldByName("AplicacaoDireta").asString(), "1");
    // counted in boxes of the material
    exec("INSERT INTO KALDO_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('CX', 'CAIXA')");
    exec("INSERT INTO KALDO_MAT.CONVERSAO_UNIDADE (CODIGO_MATERIAL, UNIDADE_MEDIDA_CONVERSAO, FATOR_CONVERSAO, "
         "UNIDADE_DEFAULT) VALUES (1001, 'CX', 12, 0)");
    f->RxMemoryData->first();
    f->RxMemoryData->edit();
    f->RxMemoryData->fieldByName("UnidadeMaterial").setString("CX");
    f->RxMemoryData->post();
    f->B_GravaClick();
    ASSERT_GE(ui.messages().size(), 2u);
    EXPECT_EQ(ui.messages()[ui.messages().size() - 2].text, "Dados Importados com sucesso.");
    EXPECT_EQ(ui.lastMessage()->title, "Importação XML");
    EXPECT_EQ(linhas("SELECT NOTA_ENTRADA, SERIE, TO_CHAR(DATA_EMISSAO, 'DD/MM/YYYY') FROM KALDO_MAT.NOTA_ENTRADA"),
              (std::vector<std::vector<std::string>>{{"2000", "2", "14/02/2024"}}));
    // collected by the company the payables parameter names, the user having none
    EXPECT_EQ(linhas("SELECT VALOR, CODIGO_EMPRESA_LOCAL FROM KALDO_FIN.TITULO_PAGAR"),
              (std::vector<std::vector<std::string>>{{"50", "2"}}));
    // the item's entry unit is the material's unit it was counted in; the ICMS situation twice
    EXPECT_EQ(linhas("SELECT CODIGO_UNIDADE_MEDIDA, UNIDADE_ENTRADA, CODIGO_SITUACAO_TRIBUTARIA, SITUACAO_TRIBUTARIA_ICMS "
                     "FROM KALDO_MAT.ITEM_ENTRADA"),
              (std::vector<std::vector<std::string>>{{"CX", "CX", "000", "000"}}));
    // the document is kept after the commit; the items' values all released, no IPI-in-base flag
    EXPECT_NE(valor("SELECT NVL(LENGTH(ARQUIVO_XML), 0) FROM KALDO_MAT.NOTA_ENTRADA"), "0");
    EXPECT_EQ(linhas("SELECT DISTINCT DESTACA_IPI_BASE_CALCULO_ICMS, LIBERADO_VALOR_PIS_NFE, LIBERADO_VALOR_COFINS_NFE, "
                     "LIBERADO_VALOR_ISS FROM KALDO_MAT.ITEM_ENTRADA"),
              (std::vector<std::vector<std::string>>{{"0", "1", "1", "1"}}));
}

TEST_F(Geracoes, TheV1FormShowsTheChosenOrdersItems) {
    for (const char* sql : {
             "UPDATE KALDO_MAT.MATERIAL SET CODIGO_FAMILIA = 1, CODIGO_GRUPO = 1",
             "INSERT INTO KALDO_MAT.GRUPO (CODIGO_FAMILIA, CODIGO_GRUPO) VALUES (1, 1)",
             "INSERT INTO KALDO_MAT.ITEM_COMPRA (ID_ITEM_COMPRA, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, CODIGO_MATERIAL, "
             "QUANTIDADE, QUANTIDADE_RECEBIDA, VALOR_UNITARIO, VALOR_TOTAL, APROVADO) VALUES (1, 2024, 15, 1001, 20, 0, "
             "10, 200, 1)",
         })
        exec(sql);
    auto f = forma<TF_Nota_Entrada_DE_PARA_Produtos>("nfe200.xml", "NFE");
    EXPECT_TRUE(f->grpItensCompra->visible());
    categoria(*f, "1");
    ui.onModal<TF_PesquisaGlobal>([](TF_PesquisaGlobal& p) {
        ASSERT_TRUE(p.Query->locate("Ordem Compra", Value("2024/15")));
        p.B_OK->click();
    });
    f->B_OrdemCompraClick();
    EXPECT_EQ(f->Memo_OrdemCompra->lines(), std::vector<std::string>{"2024/15"});
    EXPECT_EQ(linhasDe(*f->qryItensCompra, {"ORDEM_COMPRA", "CODIGO_MATERIAL", "DESCRICAO_MATERIAL", "QUANTIDADE"}),
              (std::vector<std::vector<std::string>>{{"2024/15", "1001", "CAIXA PAPELAO 60X40", "20"}}));
    f->B_LimpaOCClick();
    EXPECT_TRUE(f->Memo_OrdemCompra->lines().empty());
    EXPECT_TRUE(f->qryItensCompra->isEmpty());
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(Geracoes, TheV1FormApportionsTheOrdersCostsPerBookedItemAndThenRecomputesTheUnitCost) {
    for (const char* sql : {
             "UPDATE KALDO_MAT.MATERIAL SET APLICACAO_DIRETA = 1 WHERE CODIGO_MATERIAL = 1001",
             "INSERT INTO KALDO_MAT.ITEM_COMPRA (ID_ITEM_COMPRA, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, CODIGO_MATERIAL, "
             "QUANTIDADE, QUANTIDADE_RECEBIDA, VALOR_UNITARIO, VALOR_TOTAL, APROVADO) VALUES (1, 2024, 15, 1001, 30, 0, "
             "10, 300, 1)",
             // three direct-application requests of equal value: a third each
             "INSERT INTO KALDO_MAT.SOLICITACAO_COMPRA (ID_SOLICITACAO_COMPRA, ID_ITEM_COMPRA, CODIGO_MATERIAL, TIPO, "
             "CODIGO_ALMOXARIFADO, CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, VALOR_TOTAL) VALUES (1, 1, 1001, 2, 10, 41, 7, 100)",
             "INSERT INTO KALDO_MAT.SOLICITACAO_COMPRA (ID_SOLICITACAO_COMPRA, ID_ITEM_COMPRA, CODIGO_MATERIAL, TIPO, "
             "CODIGO_ALMOXARIFADO, CODIGO_EMPENHO, VALOR_TOTAL) VALUES (2, 1, 1001, 2, 10, 42, 100)",
             "INSERT INTO KALDO_MAT.SOLICITACAO_COMPRA (ID_SOLICITACAO_COMPRA, ID_ITEM_COMPRA, CODIGO_MATERIAL, TIPO, "
             "CODIGO_ALMOXARIFADO, CODIGO_EMPENHO, VALOR_TOTAL) VALUES (3, 1, 1001, 2, 10, 43, 100)",
         })
        exec(sql);
    // the box twice on the document: one booked item of 100.00
    std::string xml = fixture("nfe200.xml");
    const size_t de = xml.find("<det nItem=\"1\">"), ate = xml.find("</det>") + 6;
    std::string segundo = xml.substr(de, ate - de);
    segundo.replace(segundo.find("nItem=\"1\""), 9, "nItem=\"2\"");
    xml.insert(ate, segundo);
    auto f = std::make_unique<TF_Nota_Entrada_DE_PARA_Produtos>(nullptr);
    f->CodigoEmpresa = 1;
    f->XMLDocument1.XML = xml;
    f->ExecutaWS("NFE");
    f->nEspecie = "NFE";
    f->CarregaDadosNotaFiscal();
    categoria(*f, "1");
    ASSERT_EQ(f->RxMemoryData->recordCount(), 2);
    f->Memo_OrdemCompra->addLine("2024/15");
    f->AtualizaProdutosItens();
    // the older form keeps no cost grid of its own
    EXPECT_TRUE(f->RxMDistribuicaoCusto->isEmpty());
    // a creditable IPI code on both rows, with the document's IPI values
    f->Confere = false;
    data::Dataset& d = *f->RxMemoryData;
    for (d.first(); !d.eof(); d.next()) {
        d.edit();
        d.fieldByName("IpiPara").setString("050");
        d.fieldByName("ValorIPI").setFloat(2.5);
        d.post();
    }
    f->B_GravaClick();
    EXPECT_EQ(ui.lastMessage()->title, "Importação XML");
    // each third of the item rounded on its own, never adjusted to add up (per row it would be 16.67 twice)
    EXPECT_EQ(linhas("SELECT CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, VALOR FROM "
                     "KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA ORDER BY CODIGO_EMPENHO"),
              (std::vector<std::vector<std::string>>{{"1001", "10", "41", "7", "33,33"},
                                                     {"1001", "10", "42", "", "33,33"},
                                                     {"1001", "10", "43", "", "33,33"}}));
    // the ICMS credit made the booking recompute the unit cost after the commit: (100 - 18) / 10
    EXPECT_EQ(linhas("SELECT QUANTIDADE_UND, VALOR_MERCADORIA, VALOR_UNITARIO, TOTAL_PRODUTOS_NOTA, CODIGO_EMPRESA FROM "
                     "KALDO_MAT.ITEM_ENTRADA"),
              (std::vector<std::vector<std::string>>{{"10", "100", "8,2", "50", "1"}}));
    // the taxes as grouped: the credited IPI out of VALOR_IPI, nothing recomputed from a rate, the
    // bases by the value formula and, still 0, the value less the discount; the supplier's quantity as it is
    EXPECT_EQ(linhas("SELECT VALOR_IPI, VALOR_IPI_NFE, CREDITA_IPI, BASE_CALCULO_IPI, BASE_CALCULO_ICMS, "
                     "BASE_CALCULO_ICMS_ST, BASE_CALCULO_PIS, BASE_CALCULO_COFINS, VALOR_PIS_NFE, QUANTIDADE, "
                     "QUANTIDADE_CONVERSAO FROM KALDO_MAT.ITEM_ENTRADA"),
              (std::vector<std::vector<std::string>>{{"0", "5", "1", "100", "100", "100", "100", "100", "0", "10", "10"}}));
}

TEST_F(Geracoes, TheOlderFormsShowAnUnknownCategoryInABoxAndStopSilently) {
    struct Caso {
        std::unique_ptr<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo> f;
        const char* texto;
    };
    Caso casos[] = {{forma<TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo>("nfe310.xml", "NFE"),
                     " - Categoria de entrada não cadastrada"},
                    {forma<TF_Nota_Entrada_DE_PARA_Produtos>("nfe200.xml", "NFE"), "Categoria de entrada não cadastrada"}};
    for (Caso& c : casos) {
        EXPECT_THROW(categoria(*c.f, "9"), rtl::Abort);
        EXPECT_EQ(ui.lastMessage()->text, c.texto);
        EXPECT_EQ(ui.lastMessage()->title, ".:: Informação ::.");
        // the known category afterwards maps the document
        categoria(*c.f, "1");
        EXPECT_FALSE(c.f->RxMemoryData->isEmpty());
    }
}

TEST_F(Geracoes, ATitlesTypedSupplierMustExistAndBringsItsName) {
    struct Caso {
        std::unique_ptr<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo> f;
        const char* caixa;   // the older forms' box; empty: the error is raised
    };
    Caso casos[] = {{forma<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo>("nfe400.xml", "NFE"), ""},
                    {forma<TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo>("nfe310.xml", "NFE"), " - Fornecedor não existe!"},
                    {forma<TF_Nota_Entrada_DE_PARA_Produtos>("nfe200.xml", "NFE"), "Fornecedor não existe!"}};
    const std::string nome = valor("SELECT RAZAO_SOCIAL FROM KALDO_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = 501");
    for (Caso& c : casos) {
        data::Dataset& t = *c.f->RxMTitulos;
        if (t.isEmpty()) {
            t.append();
            t.fieldByName("Valor").setFloat(10);
            t.post();
        }
        t.first();
        t.edit();
        if (*c.caixa) {
            EXPECT_THROW(t.fieldByName("Fornecedor").setFloat(999999), rtl::Abort);
            EXPECT_EQ(ui.lastMessage()->text, c.caixa);
            EXPECT_EQ(ui.lastMessage()->title, "Títulos");
        } else {
            try {
                t.fieldByName("Fornecedor").setFloat(999999);
                FAIL() << "accepted";
            } catch (const rtl::Abort&) {
                FAIL() << "silent";
            } catch (const rtl::Exception& e) {
                EXPECT_EQ(std::string(e.what()), "Fornecedor não existe!");
            }
        }
        t.fieldByName("RazaoSocial").setString("");
        t.fieldByName("Fornecedor").setFloat(501);
        EXPECT_EQ(t.fieldByName("RazaoSocial").asString(), nome);
        t.cancel();
    }
}
