// The V3 import form on a hand-made supplier NF-e and CT-e: loading, mapping by entry
// category and booking the purchase invoice.
#include "supplierimport/U_Nota_Entrada_DE_PARA_Produtos_V2_Novo.h"
#include "tests/supplierimport/Fixture.h"
#include "framework/routines/Sessao.h"
#include "platform/rtl/Text.h"
#include "purchases/U_Nota_Entrada_Novo.h"
#include "transport/multicte/ImportacaoCTe.h"

TEST_F(Importacao, LoadReadsTheHeaderAndTheDuplicatas) {
    auto f = forma("nfe400.xml", "NFE");
    EXPECT_EQ(f->L_Remetente->caption(), "FRIGOMAQ EMBALAGENS LTDA");
    EXPECT_EQ(f->codFornec, 501);
    EXPECT_EQ(f->L_Documento->caption(), "4567");
    EXPECT_EQ(f->L_Valor->caption(), "174,50");          // <vNF>174.50</vNF>, as money
    EXPECT_EQ(f->edt_DataEmi->text(), "07/03/2024");
    EXPECT_FALSE(f->edt_DataEmi->enabled());
    EXPECT_TRUE(f->lbPreenchimento->visible());
    EXPECT_FALSE(f->grpDocReferenciados->visible());
    EXPECT_TRUE(f->RxMemoryData->isEmpty());
    EXPECT_EQ(linhas("SELECT 1 FROM DUAL").size(), 1u);
    data::Dataset& t = *f->RxMTitulos;
    ASSERT_EQ(t.recordCount(), 2);
    t.last();
    EXPECT_DOUBLE_EQ(t.fieldByName("Valor").asFloat(), 74.5);
    EXPECT_EQ(t.fieldByName("NumeroDuplicata").asString(), "002");
    EXPECT_EQ(rtl::formatDateTime("dd/mm/yyyy", t.fieldByName("DataVencimento").asDateTime()), "06/05/2024");
    EXPECT_EQ(t.fieldByName("Fornecedor").asInteger(), 501);
}

// A duplicata's due date: its date, empty without one, and a text that is no date stops the load.
TEST_F(Importacao, ADuplicatasDueDateThatIsNoDateStopsTheLoad) {
    struct Caso {
        const char* vencimento;   // nullptr: no dVenc
        const char* esperado;     // nullptr: the load stops
    };
    for (const Caso& c : {Caso{"2024-04-07", "07/04/2024"}, Caso{nullptr, ""}, Caso{"2024-02-30", nullptr}}) {
        SCOPED_TRACE(c.vencimento ? c.vencimento : "(none)");
        std::string xml = fixture("nfe400.xml");
        const std::string de = "<dVenc>2024-04-06</dVenc>";
        xml.replace(xml.find(de), de.size(), c.vencimento ? std::string("<dVenc>") + c.vencimento + "</dVenc>" : "");
        if (!c.esperado) {
            EXPECT_THROW(formaDoXml(xml, "NFE"), rtl::ConvertError);
            continue;
        }
        auto f = formaDoXml(xml, "NFE");
        f->RxMTitulos->first();
        EXPECT_EQ(f->RxMTitulos->fieldByName("DataVencimento").asString(), c.esperado);
    }
}

TEST_F(Importacao, AnIssuerThatIsNoEntityStopsTheLoad) {
    exec("UPDATE KALDO_VEN.ENTIDADE SET CPF_CNPJ = '1' WHERE ID_ENTIDADE = 901");
    auto f = std::make_unique<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo>(nullptr);
    f->CodigoEmpresa = 1;
    f->XMLDocument1.XML = fixture("nfe400.xml");
    f->ExecutaWS("NFE");
    f->nEspecie = "NFE";
    EXPECT_THROW(f->CarregaDadosNotaFiscal(), rtl::Abort);
    ASSERT_TRUE(ui.lastMessage());
    EXPECT_EQ(ui.lastMessage()->text, "Entidade não cadastrada");
    EXPECT_EQ(ui.lastMessage()->title, "Importação XML");
    EXPECT_TRUE(f->RxMTitulos->isEmpty());
}

// The load goes from the header to the issuer: an NF-e addressed to another company and a
// CT-e another company takes are loaded as any other (the recipient is the dialog's check).
TEST_F(Importacao, TheLoadTakesADocumentOfAnotherCompany) {
    std::string tomado = fixture("cte300.xml");
    tomado.replace(tomado.find("<ide>"), 5, "<ide><toma3><toma>3</toma></toma3>");
    exec("UPDATE KALDO_FIS.EMPRESA SET CGC = '99888777000100' WHERE CODIGO_EMPRESA = 1");
    for (auto [xml, especie] : {std::pair{fixture("nfe400.xml"), "NFE"}, {tomado, "CTE"}}) {
        auto f = std::make_unique<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo>(nullptr);
        f->CodigoEmpresa = 1;
        f->XMLDocument1.XML = xml;
        f->ExecutaWS(especie);
        f->nEspecie = especie;
        ui.clearRecords();
        f->CarregaDadosNotaFiscal();
        EXPECT_TRUE(ui.messages().empty()) << especie;
        EXPECT_FALSE(f->RxMTitulos->isEmpty()) << especie;
    }
}

// A CT-e is bound through its processed root: one without the authority's protocol is not read.
TEST_F(Importacao, ACTeWithoutItsProtocolIsNotRead) {
    std::string xml = fixture("cte300.xml");
    const size_t inicio = xml.find("<CTe>"), fim = xml.find("</CTe>") + 6;
    std::string nua = xml.substr(inicio, fim - inicio);
    nua.replace(0, 5, "<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\">");
    auto f = std::make_unique<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo>(nullptr);
    f->CodigoEmpresa = 1;
    f->XMLDocument1.XML = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + nua;
    EXPECT_ANY_THROW(f->ExecutaWS("CTE"));
}

TEST_F(Importacao, TheCategoryMapsEveryItemOnce) {
    auto f = forma("nfe400.xml", "NFE");
    categoria(*f, "1");
    EXPECT_FALSE(f->lbPreenchimento->visible());
    EXPECT_EQ(f->lblCategoria->caption(), "COMPRA DE INSUMOS");
    ASSERT_EQ(f->RxMemoryData->recordCount(), 3);
    // Linked supplier code: own material, units and the category's codes.
    EXPECT_EQ(campo(*f, 1, "ProdutoPara"), "1001");
    EXPECT_EQ(campo(*f, 1, "DescricaoProdutoPara"), "CAIXA PAPELAO 60X40");
    EXPECT_EQ(campo(*f, 1, "UnidadeMaterial"), "UN");
    EXPECT_EQ(campo(*f, 1, "QuantidadeConvertida"), "10");
    EXPECT_EQ(campo(*f, 1, "CodigoAlmoxarifado"), "10");
    EXPECT_EQ(campo(*f, 1, "CfopPara"), "1102");
    EXPECT_EQ(campo(*f, 1, "IcmsDe"), "000");
    EXPECT_EQ(campo(*f, 1, "IcmsPara"), "000");
    EXPECT_EQ(campo(*f, 1, "IpiPara"), "050");
    EXPECT_EQ(campo(*f, 1, "CofinsPara"), "50");
    // Net value: gross + other expenses + the document's IPI; freight stays out.
    EXPECT_EQ(campo(*f, 1, "ProdutoValorLiquido"), "117,5");
    EXPECT_EQ(campo(*f, 2, "ProdutoValorLiquido"), "48");
    EXPECT_EQ(campo(*f, 3, "ProdutoValorLiquido"), "8");
    // An unlinked code keeps empty own codes for the user.
    EXPECT_EQ(campo(*f, 3, "ProdutoPara"), "");
    EXPECT_EQ(campo(*f, 3, "IcmsDe"), "102");
    EXPECT_EQ(campo(*f, 3, "IcmsPara"), "");
    // Another category afterwards leaves the mapped rows as they are.
    exec("INSERT INTO KALDO_MAT.DEPARA_NATUREZA_OPERACAO (SEQUENCIAL_CATEGORIA_ENTRADA, CODIGO_NATUREZA_OPERACAO_DE, CODIGO_NATUREZA_OPERACAO_PARA) VALUES (3, '5102', '1949')");
    categoria(*f, "3");
    EXPECT_EQ(f->RxMemoryData->recordCount(), 3);
    EXPECT_EQ(campo(*f, 1, "CfopPara"), "1102");
}

// Rates read as rates: "0,00" and "7,00", "1,6500" (they showed "00,00", "07,00", "01,6500").
TEST_F(Importacao, TheItemGridShowsRatesWithoutLeadingZeros) {
    auto f = forma("nfe400.xml", "NFE");
    categoria(*f, "1");
    data::Dataset& d = *f->RxMemoryData;
    d.first();
    d.edit();
    for (auto [campo, valor, texto] : {std::tuple{"AliquotaIcms", 0.0, "0,00"}, {"AliquotaIPI", 7.0, "7,00"},
                                       {"AliquotaPis", 1.65, "1,6500"}, {"AliquotaCofins", 0.0, "0,0000"}}) {
        d.fieldByName(campo).setFloat(valor);
        EXPECT_EQ(d.fieldByName(campo).displayText(), texto) << campo;
    }
    d.cancel();
}

TEST_F(Importacao, AnUnknownCategoryIsRefusedAndReadsNoItem) {
    auto f = forma("nfe400.xml", "NFE");
    f->edt_Data->setText("12/06/2024");
    f->edt_CategoriaEntrada->setText("77");
    try {
        f->edt_CategoriaEntradaExit();
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Categoria de entrada não cadastrada");
    }
    EXPECT_TRUE(f->RxMemoryData->isEmpty());
    EXPECT_EQ(f->old_Categoria, 0);
}

// A booked document whose close fails says which inconsistencies the close found (it said
// only "Importado com inconsistências!").
TEST_F(Importacao, ADocumentBookedWithInconsistenciesNamesThem) {
    auto f = formaCompleta();
    f->janelasNota.mostra = [](double) {};
    f->janelasNota.fecha = [] {
        ui::messageDlg("Divergencia entre Chave de Acesso e Informação Digitada na Nota: Estado inválido",
                       ui::MsgType::Warning, ui::Buttons_OK);
        ui::messageDlg("Atenção! Para os Modelos Documento 57, 63 e 67 é obrigatório informar o campo Município Origem. "
                       "Por favor, verifique!",
                       ui::MsgType::Error, ui::Buttons_OK);
        throw rtl::Abort();
    };
    f->B_GravaClick();
    ASSERT_GT(f->SequencialNotaEntrada, 0);
    EXPECT_EQ(ui.lastMessage()->text,
              "Documento 4567 - Importado com inconsistências!\r\rDivergencia entre Chave de Acesso e Informação Digitada "
              "na Nota: Estado inválido\rAtenção! Para os Modelos Documento 57, 63 e 67 é obrigatório informar o campo "
              "Município Origem. Por favor, verifique!");
}

// A supplier code without a digit gets no supplier-material link.
TEST_F(Importacao, ASupplierCodeWithoutDigitsGetsNoMaterialLink) {
    auto f = formaCompleta();
    f->janelasNota.mostra = [](double) {};
    data::Dataset& d = *f->RxMemoryData;
    for (d.first(); !d.eof(); d.next()) {
        d.edit();
        d.fieldByName("ProdutoDe").setString("FT-X");
        d.post();
    }
    f->B_GravaClick();
    ASSERT_GT(f->SequencialNotaEntrada, 0);
    // the supplier's one link of the register stays as it was
    EXPECT_EQ(linhas("SELECT CODIGO_MATERIAL, CODIGO_MATERIAL_FORNECEDOR FROM KALDO_MAT.MATERIAL_FORNECEDOR"),
              (std::vector<std::vector<std::string>>{{"1001", "CX-100"}}));
}

TEST_F(Importacao, BooksTheNFeWithItemsTitlesLinksAndMappings) {
    exec("INSERT INTO KALDO_FIN.PARAMETRO_LOCAL_COBRANCA (CODIGO_EMPRESA, USUARIO, CODIGO_EMPRESA_LOCAL) VALUES (1, "
         "'COMPRADOR', 2)");
    auto f = formaCompleta();
    f->janelasNota.mostra = [](double) {};
    f->B_GravaClick();
    ASSERT_GT(f->SequencialNotaEntrada, 0);
    EXPECT_EQ(ui.lastMessage()->text, "Documento 4567 - Dados Importados com sucesso.");
    EXPECT_EQ(linhas("SELECT NOTA_ENTRADA, SERIE, ESPECIE, CODIGO_FORNECEDOR, CHAVE_ACESSO_NFE, VALOR_TOTAL, "
                     "TOTAL_PRODUTOS, DESCONTOS, DESPESAS_ACESSORIAS, VALOR_IPI, PESO_BRUTO, TIPO_FRETE, SITUACAO, "
                     "ORIGEM, IMPORTADA, ID_MODELO_DOCUMENTO_EFD, SEQUENCIAL_CATEGORIA_ENTRADA, USUARIO, "
                     "TO_CHAR(DATA_EMISSAO, 'DD/MM/YYYY'), TO_CHAR(DATA_ENTRADA, 'DD/MM/YYYY') FROM KALDO_MAT.NOTA_ENTRADA"),
              (std::vector<std::vector<std::string>>{{"4567", "1", "NFe", "501",
                                                      "35240699888777000100550010000045671000045676", "174,5", "158", "2",
                                                      "12,5", "5", "22,5", "C", "A", "M", "1", "55", "1", "COMPRADOR",
                                                      "07/03/2024", "12/06/2024"}}));
    // Two rows of one material make one item whose tax codes are its last row's; the credit
    // flags follow the own tax codes.
    EXPECT_EQ(linhas("SELECT CODIGO_MATERIAL, QUANTIDADE, VALOR_MERCADORIA, CODIGO_NATUREZA_OPERACAO, "
                     "CODIGO_SITUACAO_TRIBUTARIA, CREDITA_ICMS, SITUACAO_TRIBUTARIA_IPI, CREDITA_IPI, "
                     "SITUACAO_TRIBUTARIA_PIS, CREDITA_PIS, CODIGO_ALMOXARIFADO, CODIGO_UNIDADE_MEDIDA "
                     "FROM KALDO_MAT.ITEM_ENTRADA ORDER BY CODIGO_MATERIAL"),
              (std::vector<std::vector<std::string>>{{"1001", "15", "148", "1102", "000", "1", "053", "0", "70", "0", "10", "UN"},
                                                     {"1002", "2", "8", "1102", "090", "0", "053", "0", "70", "0", "10", "RL"}}));
    EXPECT_EQ(linhas("SELECT NUMERO_TITULO, VALOR, CODIGO_FORNECEDOR, TO_CHAR(DATA_VENCIMENTO, 'DD/MM/YYYY'), "
                     "SEQUENCIAL_ESPECIE_TITULO, CODIGO_EMPRESA_LOCAL, SITUACAO_APROVACAO FROM KALDO_FIN.TITULO_PAGAR "
                     "ORDER BY NUMERO_TITULO"),
              (std::vector<std::vector<std::string>>{{"4567-1", "100", "501", "06/04/2024", "3", "2", "N"},
                                                     {"4567-2", "74,5", "501", "06/05/2024", "3", "2", "N"}}));
    // What the user settled is found without him next time (the supplier's code as it comes).
    EXPECT_EQ(valor("SELECT CODIGO_MATERIAL_FORNECEDOR FROM KALDO_MAT.MATERIAL_FORNECEDOR WHERE CODIGO_MATERIAL = 1002"),
              "FT-7");
    EXPECT_EQ(valor("SELECT CODIGO_ST_PARA FROM KALDO_MAT.DEPARA_SITUACAO_TRIBUTARIA WHERE CODIGO_ST_DE = '102'"), "090");
    // a new mapping row has its id from its sequence
    EXPECT_EQ(valor("SELECT ID_DEPARA_ST FROM KALDO_MAT.DEPARA_SITUACAO_TRIBUTARIA WHERE CODIGO_ST_DE = '102'"), "1");
    EXPECT_EQ(valor("SELECT CODIGO_ST_PIS_COFINS_PARA FROM KALDO_MAT.DEPARA_ST_PIS_COFINS WHERE CODIGO_ST_PIS_COFINS_DE "
                    "= '07'"),
              "70");
    EXPECT_NE(valor("SELECT LENGTH(ARQUIVO_XML) FROM KALDO_MAT.NOTA_ENTRADA"), "");
}

// The document is kept with the invoice while it has fewer than 5000 characters, however
// many bytes its accents take.
TEST_F(Importacao, TheDocumentIsKeptWithTheInvoiceUpTo4999Characters) {
    const std::string original = fixture("nfe400.xml");
    const std::string fim = "</nfeProc>";
    for (const auto& [caracteres, guardado] : {std::pair{4999, true}, {5000, false}}) {
        // a comment of accented letters (two bytes each) brings the document to its length
        const std::string casca = "<!--  -->";
        const int letras = caracteres - rtl::length(original) - int(casca.size());
        std::string comentario = "<!-- ";
        for (int i = 0; i < letras; ++i) comentario += "ç";
        comentario += " -->";
        std::string xml = original;
        xml.insert(xml.rfind(fim), comentario);
        ASSERT_EQ(rtl::length(xml), caracteres);
        ASSERT_GT(xml.size(), 5000u);
        auto f = formaDoXml(xml, "NFE");
        categoria(*f, "1");
        completaFita(*f);
        f->janelasNota.mostra = [](double) {};
        f->B_GravaClick();
        ASSERT_GT(f->SequencialNotaEntrada, 0) << caracteres;
        EXPECT_EQ(valor("SELECT NVL(LENGTH(ARQUIVO_XML), 0) FROM KALDO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = " +
                        std::to_string(int(f->SequencialNotaEntrada))),
                  guardado ? std::to_string(caracteres) : "0")
            << caracteres;
        // the next case books the same document: this one's key leaves it
        exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET CHAVE_ACESSO_NFE = NULL");
    }
}

// The header's tax and flag columns start at zero; the connection type and voltage group
// come from the company's materials parameters only for an energy, gas or water model.
TEST_F(Importacao, TheHeaderStartsItsTotalsAtZeroAndTakesTheEnergyCodesForItsModels) {
    exec("UPDATE KALDO_MAT.PARAMETRO_MATERIAIS SET CODIGO_TIPO_LIGACAO = '2', CODIGO_GRUPO_TENSAO = '3'");
    exec("INSERT INTO KALDO_FIS.MODELO_DOCUMENTO_EFD (ID_MODELO_DOCUMENTO_EFD, CODIGO_MODELO, ESPECIE) VALUES (6, '06', "
         "'NFEE')");
    const char* zeros = "SELECT ISENTOS_ICMS, OUTRAS_ICMS, BASE_IPI, ALIQUOTA_IPI, ISENTOS_IPI, OUTRAS_IPI, "
                        "VALOR_TRANSFERIDO, COMPLEMENTO, IMPRESSAO_BASE_ICMS, NECESSITA_AJUSTE_MANUAL, "
                        "ACERTO_PESSOA_JURIDICA, BASE_ICMS, ALIQUOTA_ICMS, VALOR_ICMS, VALOR_IMPOSTO_IMPORTACAO, "
                        "NVL(CODIGO_TIPO_LIGACAO, '-'), NVL(CODIGO_GRUPO_TENSAO, '-') FROM KALDO_MAT.NOTA_ENTRADA "
                        "WHERE SEQUENCIAL_NOTA_ENTRADA = ";
    struct Caso {
        const char* especie;
        const char* ligacao;
        const char* tensao;
    } casos[] = {{"55", "-", "-"}, {"06", "2", "3"}};
    for (const Caso& c : casos) {
        auto f = formaCompleta();
        f->doc.Especie = c.especie;
        f->B_GravaClick();
        ASSERT_GT(f->SequencialNotaEntrada, 0) << c.especie;
        std::vector<std::string> esperado(15, "0");
        esperado.push_back(c.ligacao);
        esperado.push_back(c.tensao);
        EXPECT_EQ(linhas(zeros + std::to_string(int(f->SequencialNotaEntrada))),
                  (std::vector<std::vector<std::string>>{esperado}))
            << c.especie;
        // without the purchase-invoice windows the document is not kept with the invoice
        EXPECT_EQ(valor("SELECT NVL(LENGTH(ARQUIVO_XML), 0) FROM KALDO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = " +
                        std::to_string(int(f->SequencialNotaEntrada))),
                  "0");
        // the next case books the same document: this one's key leaves it
        exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET CHAVE_ACESSO_NFE = NULL");
    }
}

// An item takes the smallest credit type and base of its CFOP and the material's IPI-in-base
// flag; its discount, surcharge, ISS, import and CIAP columns start at zero.
TEST_F(Importacao, TheItemRowsTakeTheCreditCodesOfTheirCfopAndStartTheRestAtZero) {
    for (const char* sql : {"INSERT INTO KALDO_FIS.TIPO_CREDITO_CFOP VALUES (7, 1102)",
                            "INSERT INTO KALDO_FIS.TIPO_CREDITO_CFOP VALUES (3, 1102)",
                            "INSERT INTO KALDO_FIS.BASE_CREDITO_CFOP VALUES (13, 1102)",
                            "INSERT INTO KALDO_FIS.BASE_CREDITO_CFOP VALUES (9, 1102)",
                            "UPDATE KALDO_MAT.MATERIAL SET DESTACA_IPI_BASE_CALCULO_ICMS = 1 WHERE CODIGO_MATERIAL = 1001"})
        exec(sql);
    auto f = formaCompleta();
    f->B_GravaClick();
    ASSERT_GT(f->SequencialNotaEntrada, 0);
    EXPECT_EQ(linhas("SELECT CODIGO_MATERIAL, CODIGO_TIPO_CREDITO, CODIGO_BASE_CREDITO, "
                     "NVL(DESTACA_IPI_BASE_CALCULO_ICMS, -1), LIBERADO_VALOR_ISS, PERCENTUAL_DESCONTO, "
                     "PERCENTUAL_ACRESCIMO, VALOR_DESCONTO, VALOR_ACRESCIMO, PERCENTUAL_DESCONTO_ITEM, ACRESCIMO_NOTA, "
                     "CREDITO_PRESUMIDO_PIS_COFINS, BASE_CALCULO_ISS, ALIQUOTA_ISS, VALOR_ISS, "
                     "TRIBUTACAO_ALTERADA_MANUAL, NUMERO_PARCELA_CIAP_BEM, VALOR_ORIGINAL_CIAP_BEM, DESPESAS_ADUANEIRAS, "
                     "BASE_CALCULO_IMPORTACAO, VALOR_IMPOSTO_IMPORTACAO, IOF, LIBERADO_VALOR_PIS_NFE, "
                     "LIBERADO_VALOR_COFINS_NFE FROM KALDO_MAT.ITEM_ENTRADA ORDER BY CODIGO_MATERIAL"),
              (std::vector<std::vector<std::string>>{
                  {"1001", "3", "9", "1", "1", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0",
                   "0", "0", "0", "0"},
                  {"1002", "3", "9", "-1", "1", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0",
                   "0", "0", "0", "0", "0"}}));
}

// A taxed IPI row keeps the supplier's IPI value as the item's, while the invoice's IPI value
// is recomputed from its base and rate.
TEST_F(Importacao, TheItemKeepsTheSuppliersIpiValueBesideTheRecomputedOne) {
    auto f = formaCompleta();
    data::Dataset& d = editaFita(*f);
    d.fieldByName("IpiPara").setString("050");
    d.fieldByName("AliquotaIPI").setFloat(5);
    d.fieldByName("BaseCalculoIPI").setFloat(10.33);
    d.fieldByName("ValorIPI").setFloat(0.51);
    d.post();
    f->B_GravaClick();
    ASSERT_GT(f->SequencialNotaEntrada, 0);
    EXPECT_EQ(linhas("SELECT VALOR_IPI, ROUND(VALOR_IPI_NFE, 4), CREDITA_IPI, VALOR_MERCADORIA, VALOR_TOTAL FROM "
                     "KALDO_MAT.ITEM_ENTRADA WHERE CODIGO_MATERIAL = 1002"),
              (std::vector<std::vector<std::string>>{{"0,51", "0,52", "1", "8", "8,51"}}));
}

// Titles are added and removed by hand on a CT-e only: a new one is posted at once with value
// 0, duplicata "0" and the emission day as its due date.
TEST_F(Importacao, TitlesAreAddedAndRemovedByHandOnACTeOnly) {
    auto nfe = forma("nfe400.xml", "NFE");
    const int duplicatas = nfe->RxMTitulos->recordCount();
    nfe->sbInserirTituloClick();
    EXPECT_EQ(nfe->RxMTitulos->state(), data::DatasetState::Browse);
    EXPECT_EQ(nfe->RxMTitulos->recordCount(), duplicatas);
    nfe->sbExcluirTituloClick();
    EXPECT_EQ(nfe->RxMTitulos->recordCount(), duplicatas);
    auto cte = forma("cte300.xml", "CTE");
    const int titulos = cte->RxMTitulos->recordCount();
    cte->sbInserirTituloClick();
    data::Dataset& t = *cte->RxMTitulos;
    EXPECT_EQ(t.state(), data::DatasetState::Browse);
    ASSERT_EQ(t.recordCount(), titulos + 1);
    EXPECT_EQ((std::vector<std::string>{t.fieldByName("Valor").asString(), t.fieldByName("NumeroDuplicata").asString(),
                                        t.fieldByName("DataVencimento").asString(), t.fieldByName("Fornecedor").asString()}),
              (std::vector<std::string>{"0", "0", cte->edt_DataEmi->text(), "502"}));
    cte->sbExcluirTituloClick();
    EXPECT_EQ(t.recordCount(), titulos);
    // the titles grid's menu does the same as the buttons
    ASSERT_EQ(cte->cxGrid2->popupMenu(), cte->PopupMenu2);
    cte->Adiciona1->click();
    EXPECT_EQ(t.recordCount(), titulos + 1);
    cte->Exclui1->click();
    EXPECT_EQ(t.recordCount(), titulos);
    EXPECT_EQ(cte->Adiciona1->shortCut, ui::shortCut(ui::key::Insert));
    EXPECT_EQ(cte->Exclui1->shortCut, ui::shortCut(ui::key::Delete, ui::ssCtrl));
    EXPECT_FALSE(cte->Modifica1->visible);
}

// The retained-ST form is chosen from its list and shown by its name.
TEST_F(Importacao, TheRetainedSTFormIsShownByItsName) {
    auto f = forma("nfe400.xml", "NFE");
    categoria(*f, "1");
    ui::GridView* v = f->cxGrid1DBBandedTableView1;
    ui::GridColumn* formato = v->columnByFieldName("FORMATO_ICMS_ST_RETIDO");
    data::Dataset& d = *f->RxMemoryData;
    d.first();
    d.edit();
    d.fieldByName("FORMATO_ICMS_ST_RETIDO").setFloat(2);
    d.post();
    EXPECT_EQ(v->displayText(v->focusedDataRow(), formato), "ICMS/ST Apurado no Momento da Entrada no Estabelecimento");
    EXPECT_EQ(linhasDe(*f->Q_FormatoST, {"ID", "DESCRICAO"}),
              (std::vector<std::vector<std::string>>{
                  {"", ""}, {"1", "ICMS Retido por ST"}, {"2", "ICMS/ST Apurado no Momento da Entrada no Estabelecimento"}}));
}

// The material's unit the user gives must be one of its conversions.
TEST_F(Importacao, AMaterialUnitMustBeOneOfItsConversions) {
    auto f = formaCompleta();
    data::Dataset& d = editaFita(*f);
    EXPECT_THROW(d.fieldByName("UnidadeMaterial").setString("UN"), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "Unidade de Medida não cadastrada para este material!");
    EXPECT_EQ(ui.lastMessage()->title, "Atenção");
    EXPECT_EQ(d.fieldByName("UnidadeMaterial").asString(), "RL");
    d.fieldByName("UnidadeMaterial").setString("RL");
    d.post();
}

TEST_F(Importacao, ChecksBeforeWritingStopWithTheirBox) {
    auto f = formaCompleta();
    f->edt_Data->setText("13/06/2024");
    EXPECT_THROW(f->B_GravaClick(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "Operação não realizada! Data Entrada não pode ser superior a data atual.");
    f->edt_Data->setText("12/06/2024");
    f->edt_CategoriaEntrada->setText("0");
    EXPECT_THROW(f->B_GravaClick(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "Operação não realizada! Categoria de Entrada deve ser informada.");
    // Titles of another supplier need the user's word.
    f->edt_CategoriaEntrada->setText("1");
    f->RxMTitulos->first();
    f->RxMTitulos->edit();
    f->RxMTitulos->fieldByName("Fornecedor").setFloat(502);
    f->RxMTitulos->post();
    ui.answerNext("O Fornecedor informado no Título a Pagar é diferente do Fornecedor da Nota de Entrada.", ui::Result_No);
    EXPECT_THROW(f->B_GravaClick(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "Operação não realizada!");
    // A title without a value counts in the titles' sum, which no longer matches the items.
    f->RxMTitulos->edit();
    f->RxMTitulos->fieldByName("Fornecedor").setFloat(501);
    f->RxMTitulos->fieldByName("Valor").clear();
    f->RxMTitulos->post();
    EXPECT_THROW(f->B_GravaClick(), rtl::Exception);
    EXPECT_EQ(ui.lastMessage()->text, "Valor dos Títulos não confere com os itens da nota.");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_MAT.NOTA_ENTRADA"), "0");
}

TEST_F(Importacao, AFailureInsideTheBookingLeavesNothingWritten) {
    struct Caso {
        const char* nome;
        std::function<void(TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo&)> estraga;
        const char* mensagem;
        const char* caixa = nullptr;  // the box before the failure ("" any box)
    };
    const Caso casos[] = {
        {"CFOP of another state",
         [](auto& f) {
             data::Dataset& d = *f.RxMemoryData;
             d.locate("id_item", Value(2));
             f.Confere = false;   // typed before the check was armed
             d.edit();
             d.fieldByName("CfopPara").setString("2102");
             d.post();
         },
         "Erro ao importar nota 4567 - O CFOP informado 2102 está inválido para esta operação! Somente é permitido "
         "gravar CFOP de Entrada para utilização Dentro do Estado! Por favor, verifique!"},
        {"titles against the total",
         [](auto& f) {
             f.RxMTitulos->first();
             f.RxMTitulos->edit();
             f.RxMTitulos->fieldByName("Valor").setFloat(99.99);
             f.RxMTitulos->post();
         },
         nullptr, "Valor dos Títulos não confere com os itens da nota."},
        {"warehouse not allowed", [this](auto&) { exec("DELETE FROM KALDO_MAT.ESTOQUE WHERE CODIGO_MATERIAL = 1002"); },
         nullptr, ""},
    };
    for (const Caso& c : casos) {
        auto f = formaCompleta();
        c.estraga(*f);
        // a raised failure comes wrapped; a refusal shown in its box too, with the cancel text
        const size_t caixas = ui.messages().size();
        try {
            f->B_GravaClick();
            ADD_FAILURE() << c.nome;
        } catch (const rtl::Abort&) {
            ADD_FAILURE() << c.nome << ": a silent stop";
        } catch (const rtl::Exception& e) {
            if (c.caixa) {
                EXPECT_EQ(std::string(e.what()), "Erro ao importar nota 4567 - Operação cancelada") << c.nome;
                if (*c.caixa) EXPECT_EQ(ui.lastMessage()->text, c.caixa) << c.nome;
                else EXPECT_GT(ui.messages().size(), caixas) << c.nome;
            } else {
                EXPECT_EQ(std::string(e.what()), c.mensagem) << c.nome;
            }
        }
        EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_MAT.NOTA_ENTRADA"), "0") << c.nome;
        EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_MAT.ITEM_ENTRADA"), "0") << c.nome;
        EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_FIN.TITULO_PAGAR"), "0") << c.nome;
        EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_MAT.MATERIAL_FORNECEDOR"), "1") << c.nome;
        exec("INSERT INTO KALDO_MAT.ESTOQUE (CODIGO_ALMOXARIFADO, CODIGO_MATERIAL) SELECT 10, 1002 FROM DUAL WHERE NOT "
             "EXISTS (SELECT 1 FROM KALDO_MAT.ESTOQUE WHERE CODIGO_MATERIAL = 1002)");
    }
}

TEST_F(Importacao, CTeLoadLooksTheReferencedKeysUp) {
    exec("INSERT INTO KALDO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, CHAVE_ACESSO) VALUES (77, "
         "'35240611222333000181550010000077771000077777')");
    exec("INSERT INTO KALDO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, MODELO_DOCUMENTO) VALUES (9, '01')");
    exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, CODIGO_EMPRESA, SERIE, SITUACAO, "
         "ID_NOTA_FISCAL, SEQUENCIAL_CATEGORIA_PEDIDO) VALUES (700, 7777, 1, '1', 'I', 77, 9)");
    auto f = forma("cte300.xml", "CTE");
    EXPECT_EQ(f->L_Valor->caption(), "350,00");
    EXPECT_TRUE(f->grpDocReferenciados->visible());
    EXPECT_FALSE(f->btnPreview->visible());
    data::Dataset& r = *f->RxMemoryDocRelacionados;
    ASSERT_EQ(r.recordCount(), 2);
    r.first();
    EXPECT_EQ(r.fieldByName("tipo_doc").asString(), "Saida");
    EXPECT_EQ(r.fieldByName("Nota").asString(), "7777");
    EXPECT_EQ(r.fieldByName("NotaNaoEncontrada").asInteger(), 0);
    EXPECT_EQ(r.fieldByName("Mod").asString(), "01");   // the document has no model: its order category's
    r.next();
    EXPECT_EQ(r.fieldByName("tipo_doc").asString(), "Não Encon.");
    EXPECT_EQ(r.fieldByName("serie").asString(), "002");
    EXPECT_EQ(r.fieldByName("Nota").asString(), "9999");
    EXPECT_EQ(r.fieldByName("Mod").asString(), "55");
    EXPECT_EQ(r.fieldByName("especie").asString(), "NFe");
    // The CT-e's billing gives its title.
    ASSERT_EQ(f->RxMTitulos->recordCount(), 1);
    EXPECT_DOUBLE_EQ(f->RxMTitulos->fieldByName("Valor").asFloat(), 350);
    // An entry invoice without its own model takes its category's; the document's own wins.
    exec("INSERT INTO KALDO_FIS.MODELO_DOCUMENTO_EFD (CODIGO_MODELO, ID_MODELO_DOCUMENTO_EFD) VALUES ('04', 4)");
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET ID_MODELO_DOCUMENTO_EFD = 4 WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 3");
    exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, CODIGO_EMPRESA, SITUACAO, "
         "SEQUENCIAL_CATEGORIA_ENTRADA, CHAVE_ACESSO_NFE) VALUES (50, 9999, 1, 'F', 3, "
         "'35240611222333000181550020000099991000099995')");
    for (const char* proprio : {"", "55"}) {
        if (*proprio) exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET ID_MODELO_DOCUMENTO_EFD = 55");
        auto g = forma("cte300.xml", "CTE");
        data::Dataset& e = *g->RxMemoryDocRelacionados;
        e.last();
        EXPECT_EQ(e.fieldByName("tipo_doc").asString(), "Entrada");
        EXPECT_EQ(e.fieldByName("Mod").asString(), *proprio ? "55" : "04");
    }
    // Each side is found with its category only.
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET SEQUENCIAL_CATEGORIA_ENTRADA = 999");
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET SEQUENCIAL_CATEGORIA_PEDIDO = 999");
    auto h = forma("cte300.xml", "CTE");
    std::vector<std::string> tipos;
    data::Dataset& s = *h->RxMemoryDocRelacionados;
    for (s.first(); !s.eof(); s.next()) tipos.push_back(s.fieldByName("tipo_doc").asString());
    EXPECT_EQ(tipos, (std::vector<std::string>{"Não Encon.", "Não Encon."}));
}

// A stored CT-e parameter whose material is gone is not found: the line is mapped as any other.
TEST_F(Importacao, ACTeParameterWhoseMaterialIsGoneIsNotFound) {
    exec("DELETE FROM KALDO_MAT.MATERIAL WHERE CODIGO_MATERIAL = 2001");
    auto f = forma("cte300.xml", "CTE");
    categoria(*f, "3");
    ASSERT_EQ(f->RxMemoryData->recordCount(), 1);
    EXPECT_EQ(campo(*f, 0, "ProdutoPara"), "");
    for (const auto& m : ui.messageTexts()) EXPECT_EQ(m.find("Material não existe"), std::string::npos) << m;
}

TEST_F(Importacao, BooksTheCTeFromItsStoredParameter) {
    exec("INSERT INTO KALDO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, CHAVE_ACESSO, CODIGO_EMPRESA, TIPO_DOCUMENTO) VALUES (77, "
         "'35240611222333000181550010000077771000077777', 1, 1)");
    exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, CODIGO_EMPRESA, SERIE, SITUACAO, "
         "ID_NOTA_FISCAL) VALUES (700, 7777, 1, '1', 'I', 77)");
    exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, CODIGO_EMPRESA, SITUACAO, "
         "CHAVE_ACESSO_NFE) VALUES (50, 9999, 1, 'A', '35240611222333000181550020000099991000099995')");
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET FRETE = 1, EMPENHO_FRETE = 3100, OBJETO_CUSTO_FRETE = 77 WHERE "
         "SEQUENCIAL_CATEGORIA_ENTRADA = 3");
    auto f = forma("cte300.xml", "CTE");
    categoria(*f, "3");
    ASSERT_EQ(f->RxMemoryData->recordCount(), 1);
    EXPECT_EQ(campo(*f, 0, "ProdutoPara"), "2001");
    EXPECT_EQ(campo(*f, 0, "DescricaoProdutoPara"), "Frete");
    EXPECT_EQ(campo(*f, 0, "CfopPara"), "1353");
    EXPECT_EQ(campo(*f, 0, "IcmsPara"), "000");
    // A referenced entry invoice still open stops the booking before anything is written.
    EXPECT_THROW(f->B_GravaClick(), rtl::Abort);
    EXPECT_NE(ui.lastMessage()->text.find("não está \"FECHADA\"!\rChave de acesso: "
                                          "35240611222333000181550020000099991000099995"),
              std::string::npos);
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET SITUACAO = 'F' WHERE SEQUENCIAL_NOTA_ENTRADA = 50");
    f->B_GravaClick();
    const std::string seq = std::to_string(int(f->SequencialNotaEntrada));
    EXPECT_EQ(linhas("SELECT ESPECIE, NOTA_ENTRADA, CODIGO_FORNECEDOR, VALOR_SERVICO, TOTAL_PRODUTOS, VALOR_TOTAL, "
                     "CHAVE_ACESSO_NFE, TIPO_FRETE FROM KALDO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = " + seq),
              (std::vector<std::vector<std::string>>{
                  {"CTe", "888", "502", "0", "0", "350", "35240655444333000100570010000008881000008881", "C"}}));
    // The CT-e's ICMS base is the document's total.
    EXPECT_EQ(linhas("SELECT CODIGO_MATERIAL, QUANTIDADE, VALOR_TOTAL, CODIGO_NATUREZA_OPERACAO, BASE_CALCULO_ICMS, ICMS, "
                     "CREDITA_ICMS, CODIGO_UNIDADE_MEDIDA FROM KALDO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = " +
                     seq),
              (std::vector<std::vector<std::string>>{{"2001", "1", "350", "1353", "350", "12", "1", "SV"}}));
    EXPECT_EQ(linhas("SELECT NUMERO_TITULO, VALOR, CODIGO_FORNECEDOR FROM KALDO_FIN.TITULO_PAGAR"),
              (std::vector<std::vector<std::string>>{{"888-1", "350", "502"}}));
    // The category relates the documents: the outgoing invoice found by its key, the other one as informed.
    EXPECT_EQ(linhas("SELECT TIPO, NOTA_SAIDA_RELACIONADA, MODELO, CHAVE_ACESSO FROM KALDO_MAT.NOTA_ENTRADA_DOCUMENTOS "
                     "ORDER BY CHAVE_ACESSO"),
              (std::vector<std::vector<std::string>>{{"S", "700", "NFE", "35240611222333000181550010000077771000077777"},
                                                     {"I", "", "NFE", "35240611222333000181550020000099991000099995"}}));
    EXPECT_EQ(valor("SELECT TIPO_DOCUMENTOS_RELACIONADOS FROM KALDO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = " +
                    seq),
              "NS");
    // A freight category distributes the freight to its account and cost object.
    EXPECT_EQ(linhas("SELECT CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, VALOR FROM "
                     "KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = " + seq),
              (std::vector<std::vector<std::string>>{{"2001", "10", "3100", "77", "350"}}));
    // The stored parameter of the line stays the only one.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_MAT.PARAMETRO_IMPORT_XML_CTE"), "1");
}

// A referenced outgoing invoice is found by the key of its electronic document and must be printed.
TEST_F(Importacao, AReferencedOutgoingInvoiceIsFoundByItsDocumentsKeyAndMustBePrinted) {
    exec("INSERT INTO KALDO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, CHAVE_ACESSO, CODIGO_EMPRESA, TIPO_DOCUMENTO) VALUES (77, "
         "'35240611222333000181550010000077771000077777', 1, 1)");
    exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, CODIGO_EMPRESA, SITUACAO, "
         "CHAVE_ACESSO_NFE) VALUES (50, 9999, 1, 'F', '35240611222333000181550020000099991000099995')");
    const std::string chave = "35240611222333000181550010000077771000077777";
    struct Caso {
        const char* nome;
        const char* saida;   // the outgoing invoice's company, state and document
        const char* mensagem;
    };
    const Caso casos[] = {
        {"not printed", "1, 'A', 77",
         "Atenção! A Nota de Saida correspondente a Nota informada em \"Documentos Referenciados\" não está "
         "\"AUTORIZADA\"!\rChave de acesso: "},
        {"another company's", "2, 'I', 77",
         "Atenção! Não foi encontrada a Nota de Entrada ou Saída correspondente a Nota informada em "
         "\"Documentos Referenciados\"!\rChave de acesso: "},
        {"without its document", "1, 'I', NULL",
         "Atenção! Não foi encontrada a Nota de Entrada ou Saída correspondente a Nota informada em "
         "\"Documentos Referenciados\"!\rChave de acesso: "},
    };
    for (const Caso& c : casos) {
        exec("DELETE FROM KALDO_MAT.NOTA_SAIDA");
        exec(std::string("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SERIE, CODIGO_EMPRESA, "
                         "SITUACAO, ID_NOTA_FISCAL) VALUES (700, 7777, '1', ") + c.saida + ")");
        auto f = forma("cte300.xml", "CTE");
        categoria(*f, "3");
        EXPECT_THROW(f->B_GravaClick(), rtl::Abort) << c.nome;
        ASSERT_TRUE(ui.lastMessage()) << c.nome;
        EXPECT_EQ(ui.lastMessage()->text.rfind(std::string(c.mensagem) + chave + "\r", 0), 0u)
            << c.nome << ": " << ui.lastMessage()->text;
        EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_MAT.NOTA_ENTRADA"), "1") << c.nome;
    }
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET ID_NOTA_FISCAL = 77");
    auto f = forma("cte300.xml", "CTE");
    categoria(*f, "3");
    f->B_GravaClick();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_MAT.NOTA_ENTRADA"), "2");
}

TEST_F(Importacao, AFreightCategoryTakesTheAccountsOfTheReferencedInvoice) {
    exec("INSERT INTO KALDO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, CHAVE_ACESSO, CODIGO_EMPRESA, TIPO_DOCUMENTO) VALUES (77, "
         "'35240611222333000181550010000077771000077777', 1, 1)");
    exec("INSERT INTO KALDO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO) VALUES (9)");
    exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, CODIGO_EMPRESA, SERIE, SITUACAO, "
         "ID_NOTA_FISCAL, SEQUENCIAL_CATEGORIA_PEDIDO) VALUES (700, 7777, 1, '1', 'I', 77, 9)");
    exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, CODIGO_EMPRESA, SITUACAO, "
         "CHAVE_ACESSO_NFE, SEQUENCIAL_CATEGORIA_ENTRADA) VALUES (50, 9999, 1, 'F', "
         "'35240611222333000181550020000099991000099995', 1)");
    // The referenced invoice: 70.00 and 30.00 of two groups with their own stock accounts.
    for (const char* sql : {
             "UPDATE KALDO_MAT.MATERIAL SET CODIGO_FAMILIA = 1, CODIGO_GRUPO = CODIGO_MATERIAL - 1000 WHERE "
             "CODIGO_MATERIAL IN (1001, 1002)",
             "INSERT INTO KALDO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, "
             "VALOR_TOTAL) VALUES (901, 50, 1001, 70)",
             "INSERT INTO KALDO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, "
             "VALOR_TOTAL) VALUES (902, 50, 1002, 30)",
             "INSERT INTO KALDO_MAT.GRUPO_CONTA_CONTABIL (CODIGO_EMPRESA, CODIGO_FAMILIA, CODIGO_GRUPO, CONTA_ESTOQUE) VALUES (1, 1, 1, 10)",
             "INSERT INTO KALDO_MAT.GRUPO_CONTA_CONTABIL (CODIGO_EMPRESA, CODIGO_FAMILIA, CODIGO_GRUPO, CONTA_ESTOQUE) VALUES (1, 1, 2, 20)",
             "INSERT INTO KALDO_MAT.GRUPO_CONTA_CONTABIL (CODIGO_EMPRESA, CODIGO_FAMILIA, CODIGO_GRUPO, CONTA_ESTOQUE) VALUES (2, 1, 2, 30)",
             "INSERT INTO KALDO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CONTA, CODIGO_EMPRESA) VALUES (10, 1150, 1)",
             "INSERT INTO KALDO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CONTA, CODIGO_EMPRESA) VALUES (20, 1160, 1)",
             "INSERT INTO KALDO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CONTA, CODIGO_EMPRESA) VALUES (30, 1170, 2)",
             "UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET FRETE = 1, EMPENHO_FRETE = 3100, OBJETO_CUSTO_FRETE = 77, "
             "OBTER_CONTA_DOC_REFERENCIADO = 1 WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 3",
         })
        exec(sql);
    auto f = forma("cte300.xml", "CTE");
    categoria(*f, "3");
    f->B_GravaClick();
    const std::string seq = std::to_string(int(f->SequencialNotaEntrada));
    // 350.00 of freight in the invoice's shares, on the CT-e's first item.
    EXPECT_EQ(linhas("SELECT CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, VALOR FROM "
                     "KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = " + seq + " ORDER BY VALOR"),
              (std::vector<std::vector<std::string>>{{"2001", "10", "1160", "77", "105"},
                                                     {"2001", "10", "1150", "77", "245"}}));
}

TEST_F(Importacao, ADirectApplicationMaterialIsBookedWithItsWholeCostDistributed) {
    for (const char* sql : {
             "UPDATE KALDO_MAT.MATERIAL SET APLICACAO_DIRETA = 1 WHERE CODIGO_MATERIAL = 1001",
             "INSERT INTO KALDO_FIS.FILIAL (CODIGO_EMPRESA, CODIGO_EMPRESA_FILIAL) VALUES (5, 1)",
             "INSERT INTO KALDO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CONTA, DESCRICAO, CODIGO_EMPRESA) VALUES "
             "(1, 3101, 'EMBALAGENS', 1)",
             "INSERT INTO KALDO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CONTA, DESCRICAO, CODIGO_EMPRESA) VALUES "
             "(2, 3205, 'MANUTENCAO', 9)",
             "INSERT INTO KALDO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CONTA, DESCRICAO, CODIGO_EMPRESA) VALUES "
             "(3, 3300, 'DESPESAS DA MATRIZ', 5)",
             "INSERT INTO KALDO_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO) VALUES (11, 'Desossa', 1)",
         })
        exec(sql);
    auto f = formaCompleta();
    data::Dataset& item = *f->RxMemoryData;
    data::Dataset& c = *f->RxMDistribuicaoCusto;
    ASSERT_TRUE(item.locate("id_item", Value(3)));
    EXPECT_FALSE(f->grpDistribuicao->visible());
    f->BExcluirDistribuicaoClick();   // nothing to delete
    ASSERT_TRUE(item.locate("id_item", Value(1)));
    EXPECT_TRUE(f->grpDistribuicao->visible());
    f->BIncluirDistribuicaoClick();
    ASSERT_EQ(c.recordCount(), 1);
    EXPECT_EQ(c.fieldByName("ProdutoPara").asString(), "1001");
    EXPECT_EQ(c.fieldByName("CodigoAlmoxarifado").asString(), "10");
    // Accounts of the company or of its head company only.
    struct {
        double conta;
        const char* descricao;   // nullptr: refused
    } const contas[] = {{9999, nullptr}, {3205, nullptr}, {3300, "DESPESAS DA MATRIZ"}, {3101, "EMBALAGENS"}};
    for (const auto& k : contas) {
        c.edit();
        if (!k.descricao) {
            try {
                c.fieldByName("CodigoContaContabil").setFloat(k.conta);
                ADD_FAILURE() << k.conta;
            } catch (const rtl::Exception& e) {
                EXPECT_STREQ(e.what(), "Conta Contábil não existe!");
            }
            c.cancel();
        } else {
            c.fieldByName("CodigoContaContabil").setFloat(k.conta);
            EXPECT_EQ(c.fieldByName("ContaContabil").asString(), k.descricao);
        }
    }
    try {
        c.fieldByName("CodigoObjetoCusto").setString("99");
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Objeto de Custo não existe!");
    }
    c.fieldByName("CodigoObjetoCusto").setString("11");
    EXPECT_EQ(c.fieldByName("ObjetoCusto").asString(), "Desossa");
    // An account without a value is not posted.
    try {
        c.post();
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "É necessário informar o Valor! ");
    }
    c.fieldByName("Valor").setFloat(165.49);
    c.post();
    // The other item of the material shares the list.
    ASSERT_TRUE(item.locate("id_item", Value(2)));
    EXPECT_TRUE(f->grpDistribuicao->visible());
    EXPECT_EQ(c.recordCount(), 1);
    // Both items of 1001 make 165.50: one cent short stops the booking.
    try {
        f->B_GravaClick();
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_NE(std::string(e.what()).find(" - Valor da Distribuição Financeira 165,49 não confere com os itens da "
                                             "nota. Item:1001 = 165,5"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_MAT.NOTA_ENTRADA"), "0");
    c.setFiltered(false);
    c.first();
    c.edit();
    c.fieldByName("Valor").setFloat(165.5);
    c.post();
    f->B_GravaClick();
    EXPECT_EQ(linhas("SELECT CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, VALOR FROM "
                     "KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA"),
              (std::vector<std::vector<std::string>>{{"1001", "10", "3101", "11", "165,5"}}));
}

TEST_F(Importacao, AnOfferedAdvanceIsTakenOffTheDuplicatasAndLinkedToTheInvoice) {
    adiantamento(8001, "ADT-1", 120, true, 1);
    ui.answerNext("Foi localizado um título de adiantamento", ui::Result_Yes);
    auto f = forma("nfe400.xml", "NFE");
    // 120.00 of advance: the first duplicata (100.00) is covered, 20.00 come off the second.
    EXPECT_EQ(linhasDe(*f->RxMTitulos, {"NumeroDuplicata", "Valor", "Adiantamento", "Aprovado", "AdiantamentoDescricao"}),
              (std::vector<std::vector<std::string>>{{"ADT-1", "120", "1", "1", "Adiantamento"},
                                                     {"002", "54,5", "0", "0", ""}}));
    // An advance row is not edited in the grid.
    f->RxMTitulos->first();
    EXPECT_FALSE(f->cxGrid2DBTableView1->canEdit(0, f->cxGrid2DBTableView1->columnByFieldName("Valor")));
    categoria(*f, "1");
    completaFita(*f);
    f->B_GravaClick();
    const std::string seq = std::to_string(int(f->SequencialNotaEntrada));
    EXPECT_EQ(linhas("SELECT NUMERO_TITULO, VALOR, SEQUENCIAL_NOTA_ENTRADA FROM KALDO_FIN.TITULO_PAGAR ORDER BY "
                     "DATA_VENCIMENTO"),
              (std::vector<std::vector<std::string>>{{"ADT-1", "120", seq}, {"4567-2", "54,5", seq}}));
}

// An advance already tied to an invoice without settlements is no longer offered.
TEST_F(Importacao, AnAdvanceOnAnInvoiceWithoutSettlementsIsNotOffered) {
    adiantamento(8001, "ADT-1", 60, true, 1);
    exec("UPDATE KALDO_FIN.TITULO_PAGAR SET SEQUENCIAL_NOTA_ENTRADA = 77 WHERE SEQUENCIAL_TITULO_PAGAR = 8001");
    adiantamento(8002, "ADT-2", 30, true, 2);
    ui.answerNext("Foi localizado um título de adiantamento", ui::Result_No);
    auto f = forma("nfe400.xml", "NFE");
    EXPECT_TRUE(ui.scriptDone());
    EXPECT_EQ(linhasDe(*f->Q_Titulo_Adiantamento, {"SEQUENCIAL_TITULO_PAGAR"}),
              (std::vector<std::vector<std::string>>{{"8002"}}));
}

TEST_F(Importacao, ThePickerAttachesSettledAdvancesOnly) {
    adiantamento(8001, "ADT-1", 60, true, 1);
    adiantamento(8002, "ADT-2", 30, false, 2);
    adiantamento(8003, "ADT-3", 500, true, 3);
    // neither another company's advance nor a purchase title is offered
    adiantamento(8004, "ADT-4", 10, true, 4);
    exec("UPDATE KALDO_FIN.TITULO_PAGAR SET CODIGO_EMPRESA = 9 WHERE SEQUENCIAL_TITULO_PAGAR = 8004");
    adiantamento(8005, "ADT-5", 10, true, 5);
    exec("UPDATE KALDO_FIN.TITULO_PAGAR SET ORIGEM = 'M' WHERE SEQUENCIAL_TITULO_PAGAR = 8005");
    ui.answerNext("Foram localizados adiantamentos", ui::Result_Yes);
    ui.onModal<TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3>([this](TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3& p) {
        EXPECT_DOUBLE_EQ(p.rVALOR_TOTAL, 174.5);
        ui::GridView* v = p.DBGrid1->view();
        ASSERT_EQ(v->displayBookmarks().size(), 3u);
        p.btnAdicionaVencimentoClick();
        EXPECT_EQ(ui.lastMessage()->text, "ATENÇÃO: É necessário selecionar o(s) Titulo(s) !");
        // Several above the total are refused as a whole.
        v->selectRow(0, true);
        v->selectRow(2, true);
        p.btnAdicionaVencimentoClick();
        EXPECT_NE(ui.lastMessage()->text.find("superior ao valor total da nota"), std::string::npos);
        v->unselectRow(2);
        v->selectRow(1, true);
        p.btnAdicionaVencimentoClick();
        EXPECT_EQ(ui.lastMessage()->text, "O adiantamento não está liquidado! Efetue a liquidação deste título (ADT-2) "
                                          "para poder inclui-lo nos Vencimentos desta Nota!");
        // The attached one leaves the list.
        EXPECT_EQ(p.DBGrid1->view()->displayBookmarks().size(), 2u);
        p.setModalResult(ui::Result_OK);
    });
    auto f = forma("nfe400.xml", "NFE");
    EXPECT_TRUE(ui.scriptDone());
    EXPECT_EQ(linhasDe(*f->RxMTitulos, {"NumeroDuplicata", "Valor", "Adiantamento", "SequencialTitulo"}),
              (std::vector<std::vector<std::string>>{{"ADT-1", "60", "1", "8001"},
                                                     {"001", "40", "0", ""},
                                                     {"002", "74,5", "0", ""}}));
}

TEST_F(Importacao, ACTeLineSettledByTheUserIsMappedTheNextTime) {
    exec("DELETE FROM KALDO_MAT.PARAMETRO_IMPORT_XML_CTE");
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET RELACIONAR_DOCUMENTOS = 0 WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 3");
    exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, SITUACAO, CHAVE_ACESSO_NFE) "
         "VALUES (51, 1, 'F', '35240611222333000181550010000077771000077777')");
    exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, SITUACAO, CHAVE_ACESSO_NFE) "
         "VALUES (60, 1, 'F', '35240611222333000181550020000099991000099995')");
    auto f = forma("cte300.xml", "CTE");
    categoria(*f, "3");
    data::Dataset& d = *f->RxMemoryData;
    d.first();
    EXPECT_EQ(d.fieldByName("ProdutoPara").asString(), "");
    EXPECT_EQ(d.fieldByName("CfopPara").asString(), "1353");
    d.edit();
    d.fieldByName("ProdutoPara").setString("2001");
    d.edit();
    for (auto [c, v] : {std::pair{"IcmsPara", "000"}, {"IpiPara", "053"}, {"CofinsPara", "70"}})
        d.fieldByName(c).setString(v);
    d.post();
    f->B_GravaClick();
    EXPECT_EQ(linhas("SELECT SEQUENCIAL_CATEGORIA_ENTRADA, MATERIAL_DESCRICAO_DE, CODIGO_MATERIAL, UNIDADE_MEDIDA, "
                     "CST_ICMS, ALIQUOTA_ICMS, CST_IPI, CST_PIS_COFINS FROM KALDO_MAT.PARAMETRO_IMPORT_XML_CTE"),
              (std::vector<std::vector<std::string>>{{"3", "FRETE", "2001", "SV", "000", "12", "053", "70"}}));
    auto outra = forma("cte300.xml", "CTE");
    categoria(*outra, "3");
    EXPECT_EQ(campo(*outra, 0, "ProdutoPara"), "2001");
    EXPECT_EQ(campo(*outra, 0, "IpiPara"), "053");
}

TEST_F(Importacao, TypedTaxCodesAreChecked) {
    auto f = forma("nfe400.xml", "NFE");
    categoria(*f, "1");
    struct Caso {
        const char *campo, *valor;
        const char* mensagem;   // the box, or the raised text
    };
    const Caso casos[] = {
        {"CfopPara", "2102",
         "O CFOP informado 2102 está inválido para esta operação! Somente é permitido gravar CFOP de Entrada para "
         "utilização Dentro do Estado! Por favor, verifique!"},
        {"CfopPara", "1949", "CFOP Inválido, ou não cadastrado!"},
        {"IcmsPara", "999", "ICMS inválido."},
        {"IpiPara", "099", "IPI inválido."},
        {"CofinsPara", "99", "PIS/Cofins inválido."},
    };
    data::Dataset& d = *f->RxMemoryData;
    for (const Caso& c : casos) {
        ASSERT_TRUE(d.locate("id_item", Value(1)));
        const std::string antes = d.fieldByName(c.campo).asString();
        ui.clearRecords();
        d.edit();
        std::string recusa;
        try {
            d.fieldByName(c.campo).setText(c.valor);
        } catch (const rtl::Abort&) {
            recusa = ui.lastMessage() ? ui.lastMessage()->text : "";
        } catch (const rtl::Exception& e) {
            recusa = e.what();
        }
        d.cancel();
        EXPECT_EQ(recusa, c.mensagem) << c.campo << " " << c.valor;
        EXPECT_EQ(d.fieldByName(c.campo).asString(), antes) << c.campo;
    }
    // The reduction goes with a reduced-base ICMS situation: another one, or none, refuses it,
    // clears the reduction the item had and sends the clerk to the ICMS code.
    auto& grade = *f->cxGrid1DBBandedTableView1;
    for (auto [icms, mensagem] :
         {std::pair{"000", "Não é possível informar o % Redução para o ICMS Informado. Por Favor, Verifique!"},
          {"", "Para informar uma % Redução é necessário informar o ICMS. Por Favor, Verifique!"}}) {
        ASSERT_TRUE(d.locate("id_item", Value(1)));
        d.edit();
        d.fieldByName("IcmsPara").setString("020");
        d.fieldByName("ReducaoIcms").setFloat(20);
        d.fieldByName("IcmsPara").setString(icms);
        grade.setFocusedColumn(grade.columnByFieldName("ReducaoIcms"));
        d.fieldByName("ReducaoIcms").setText("10");
        EXPECT_EQ(ui.lastMessage()->text, mensagem) << icms;
        EXPECT_TRUE(d.fieldByName("ReducaoIcms").isNull()) << icms;
        EXPECT_EQ(grade.focusedColumn(), grade.columnByFieldName("IcmsPara")) << icms;
        d.cancel();
    }
    d.edit();
    d.fieldByName("IcmsPara").setString("020");
    d.fieldByName("ReducaoIcms").setFloat(10);
    d.post();
    EXPECT_EQ(d.fieldByName("ReducaoIcms").asString(), "10");
}

TEST_F(Importacao, APisCofinsCodeBringsItsDefaultRates) {
    exec("UPDATE KALDO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS SET ALIQ_PIS_NAO_CUMULATIVO = 1.65, ALIQ_COFINS_NAO_CUMULATIVO = "
         "7.6 WHERE CODIGO_SITUACAO_PIS_COFINS = '50'");
    auto f = forma("nfe400.xml", "NFE");
    categoria(*f, "1");
    data::Dataset& d = *f->RxMemoryData;
    ASSERT_TRUE(d.locate("id_item", Value(3)));
    d.edit();
    d.fieldByName("CofinsPara").setString("50");
    d.post();
    EXPECT_EQ(d.fieldByName("AliquotaPis").asString(), "1,65");
    EXPECT_EQ(d.fieldByName("AliquotaCofins").asString(), "7,6");
    EXPECT_EQ(d.fieldByName("BaseCalculoPIS").asString(), "8");
    // The mapping applied default rates (row 1), so the rates stay open to the user.
    EXPECT_TRUE(f->permiteAlterarAliqPISCOFINS);
    EXPECT_FALSE(f->cxGrid1DBBandedTableView1->columnByFieldName("AliquotaPis")->readOnly);
}

TEST_F(Importacao, ACTeRowWithoutIcmsCreditHasNoRate) {
    auto f = forma("cte300.xml", "CTE");
    categoria(*f, "3");
    data::Dataset& d = *f->RxMemoryData;
    d.first();
    EXPECT_EQ(d.fieldByName("AliquotaIcms").asString(), "12");
    EXPECT_FALSE(f->cxGrid1DBBandedTableView1->columnByFieldName("AliquotaIcms")->readOnly);
    d.edit();
    d.fieldByName("IcmsPara").setString("090");
    d.post();
    EXPECT_EQ(d.fieldByName("AliquotaIcms").asString(), "0");
    EXPECT_TRUE(f->cxGrid1DBBandedTableView1->columnByFieldName("AliquotaIcms")->readOnly);
}

TEST_F(Importacao, GridButtonsWriteTheLookupsAnswer) {
    abrePesquisas();
    auto f = forma("nfe400.xml", "NFE");
    categoria(*f, "1");
    data::Dataset& d = *f->RxMemoryData;
    ASSERT_TRUE(d.locate("id_item", Value(3)));
    auto escolhe = [this](const char* coluna, const Value& valor, int linhas) {
        ui.onModal<TF_PesquisaGlobal5>([=](TF_PesquisaGlobal5& p) {
            EXPECT_EQ(p.Query->recordCount(), linhas) << coluna;
            ASSERT_TRUE(p.Query->locate(coluna, valor));
            p.B_OK->click();
        });
    };
    // Materials, then the units and warehouses of the chosen one; CFOPs of the supplier's direction.
    escolhe("Código Material", Value(1002), 3);
    f->cxGrid1DBBandedTableView1->columnByFieldName("ProdutoPara")->clickButton();
    EXPECT_EQ(d.fieldByName("ProdutoPara").asString(), "1002");
    EXPECT_EQ(d.fieldByName("DescricaoProdutoPara").asString(), "FITA ADESIVA");
    escolhe("Código", Value("RL"), 1);
    f->cxGrid1DBBandedTableView1->columnByFieldName("UnidadeMaterial")->clickButton();
    // the CFOPs by their short name
    exec("UPDATE KALDO_MAT.NATUREZA_OPERACAO SET NOME = 'COMPRA', DESCRICAO = 'COMPRA PARA INDUSTRIALIZACAO' WHERE "
         "CODIGO_NATUREZA_OPERACAO = 1102");
    ui.onModal<TF_PesquisaGlobal5>([](TF_PesquisaGlobal5& p) {
        EXPECT_EQ(p.Query->recordCount(), 2);
        ASSERT_TRUE(p.Query->locate("Código", Value(1102)));
        EXPECT_EQ(p.Query->fieldByName("Descrição").asString(), "COMPRA");
        p.B_OK->click();
    });
    f->cxGrid1DBBandedTableView1->columnByFieldName("CfopPara")->clickButton();
    EXPECT_EQ(d.fieldByName("CfopPara").asString(), "1102");
    ui.onModal<TF_PesquisaGlobal5>([](TF_PesquisaGlobal5& p) { p.setModalResult(ui::Result_Cancel); });
    f->cxGrid1DBBandedTableView1->columnByFieldName("IcmsPara")->clickButton();
    EXPECT_EQ(d.fieldByName("IcmsPara").asString(), "");
    EXPECT_TRUE(ui.scriptDone());
}

// The warehouse lookup offers the company's warehouses that stock the row's material.
TEST_F(Importacao, TheWarehouseLookupOffersTheCompanysWarehousesOfTheMaterial) {
    abrePesquisas();
    exec("INSERT INTO KALDO_MAT.ALMOXARIFADO (ID_ALMOXARIFADO, DESCRICAO, CODIGO_EMPRESA) VALUES (10, 'GERAL', 1), "
         "(30, 'OUTRA EMPRESA', 2), (40, 'SEM ESTOQUE', 1)");
    exec("INSERT INTO KALDO_MAT.ESTOQUE (CODIGO_ALMOXARIFADO, CODIGO_MATERIAL) VALUES (30, 1001)");
    auto f = forma("nfe400.xml", "NFE");
    categoria(*f, "1");
    ASSERT_TRUE(f->RxMemoryData->locate("id_item", Value(1)));
    ASSERT_EQ(f->RxMemoryData->fieldByName("ProdutoPara").asString(), "1001");
    std::vector<std::string> oferecidos;
    ui.onModal<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5& p) {
        for (p.Query->first(); !p.Query->eof(); p.Query->next()) oferecidos.push_back(p.Query->fieldByName("Código").asString());
        p.setModalResult(ui::Result_Cancel);
    });
    f->cxGrid1DBBandedTableView1->columnByFieldName("CodigoAlmoxarifado")->clickButton();
    EXPECT_EQ(oferecidos, std::vector<std::string>{"10"});
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(Importacao, CostLookupsOfferTheGroupsAccountsAndTheUsersCostObjects) {
    abrePesquisas();
    for (const char* sql : {
             "UPDATE KALDO_MAT.MATERIAL SET APLICACAO_DIRETA = 1, CODIGO_FAMILIA = 1, CODIGO_GRUPO = 1 WHERE "
             "CODIGO_MATERIAL = 1001",
             "INSERT INTO KALDO_MAT.GRUPO (CODIGO_FAMILIA, CODIGO_GRUPO) VALUES (1, 1)",
             "INSERT INTO KALDO_MAT.GRUPO_OBJETO_EMPENHO VALUES (1, 1, 3101)",
             "INSERT INTO KALDO_MAT.GRUPO_OBJETO_EMPENHO VALUES (1, 1, 3205)",
             "INSERT INTO KALDO_GER.GRUPO_EMPENHO (CODIGO_GRUPO_EMPENHO, TIPO) VALUES (1, 'D')",
             "INSERT INTO KALDO_GER.GRUPO_EMPENHO (CODIGO_GRUPO_EMPENHO, TIPO) VALUES (2, 'R')",
             "INSERT INTO KALDO_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, ATIVO, CODIGO_GRUPO_EMPENHO) VALUES (3101, "
             "'EMBALAGENS', 1, 1)",
             "INSERT INTO KALDO_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, ATIVO, CODIGO_GRUPO_EMPENHO) VALUES (3205, "
             "'MANUTENCAO', 1, 1)",
             "INSERT INTO KALDO_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, ATIVO, CODIGO_GRUPO_EMPENHO) VALUES (3300, "
             "'LIMPEZA', 1, 1)",
             "INSERT INTO KALDO_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, ATIVO, CODIGO_GRUPO_EMPENHO) VALUES (3400, "
             "'INATIVA', 0, 1)",
             "INSERT INTO KALDO_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, ATIVO, CODIGO_GRUPO_EMPENHO) VALUES (4100, "
             "'RECEITA', 1, 2)",
             "INSERT INTO KALDO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CONTA, DESCRICAO, CODIGO_EMPRESA) VALUES "
             "(1, 3101, 'EMBALAGENS', 1)",
             "INSERT INTO KALDO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CONTA, DESCRICAO, CODIGO_EMPRESA) VALUES "
             "(2, 3205, 'MANUTENCAO', 1)",
             "INSERT INTO KALDO_FIS.CONTA_CONTABIL_OBJETO_CUSTO VALUES (1, 11)",
             "INSERT INTO KALDO_FIS.CONTA_CONTABIL_OBJETO_CUSTO VALUES (2, 11)",
             "INSERT INTO KALDO_FIS.CONTA_CONTABIL_OBJETO_CUSTO VALUES (2, 12)",
             "INSERT INTO KALDO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, USERNAME) VALUES (40, 'COMPRADOR')",
         })
        exec(sql);
    for (int o : {11, 12, 13, 14}) {
        exec("INSERT INTO KALDO_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO) VALUES (" + std::to_string(o) +
             ", 'OBJETO', " + (o == 14 ? "0" : "1") + ")");
        exec("INSERT INTO KALDO_GER.OBJETO_CUSTO_FUNCIONARIO VALUES (" + std::to_string(o) + ", 40)");
    }
    auto f = forma("nfe400.xml", "NFE");
    categoria(*f, "1");
    ASSERT_TRUE(f->RxMemoryData->locate("id_item", Value(1)));
    f->BIncluirDistribuicaoClick();
    auto oferece = [&](const char* coluna, const char* campo) {
        std::vector<std::string> r;
        ui.onModal<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5& p) {
            for (p.Query->first(); !p.Query->eof(); p.Query->next()) r.push_back(p.Query->fieldByName(coluna).asString());
            p.setModalResult(ui::Result_Cancel);
        });
        f->cxGrid5DBTableView1->columnByFieldName(campo)->clickButton();
        return r;
    };
    using L = std::vector<std::string>;
    // Accounts: the group's list, its own account, or every active expense account.
    EXPECT_EQ(oferece("Conta Contábil", "CodigoContaContabil"), (L{"3101", "3205"}));
    exec("UPDATE KALDO_MAT.GRUPO SET CODIGO_EMPENHO = 3300");
    EXPECT_EQ(oferece("Conta Contábil", "CodigoContaContabil"), (L{"3300"}));
    exec("UPDATE KALDO_MAT.GRUPO SET PERMITE_TODAS_CONTAS_CONSUMO = 1");
    EXPECT_EQ(oferece("Conta Contábil", "CodigoContaContabil"), (L{"3101", "3205", "3300"}));
    // Cost objects: the user's active ones; an account with several restricts them to its own.
    data::Dataset& c = *f->RxMDistribuicaoCusto;
    c.edit();
    c.fieldByName("CodigoContaContabil").setFloat(3101);
    EXPECT_EQ(oferece("Código", "CodigoObjetoCusto"), (L{"11", "12", "13"}));
    c.fieldByName("CodigoContaContabil").setFloat(3205);
    EXPECT_EQ(oferece("Código", "CodigoObjetoCusto"), (L{"11", "12"}));
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(Importacao, ACattleCategoryBooksItsCattleOrders) {
    abrePesquisas();
    for (const char* sql : {
             "UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET EXIGE_ORDEM_COMPRA_ANIMAIS = 1 WHERE "
             "SEQUENCIAL_CATEGORIA_ENTRADA = 1",
             "INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (950, 'JOAO PECUARISTA', 1)",
             "INSERT INTO KALDO_PEC.PECUARISTA (ID_PECUARISTA, ID_ENTIDADE) VALUES (60, 950)",
             "INSERT INTO KALDO_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, DESCRICAO) VALUES (70, 'FAZENDA BOA VISTA')",
             "INSERT INTO KALDO_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, ID_PECUARISTA, ID_PROPRIEDADE_RURAL, "
             "VALOR_TOTAL, DATA_EMISSAO) VALUES (3001, 60, 70, 84500, DATE '2024-06-01')",
             "INSERT INTO KALDO_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, ID_PECUARISTA, VALOR_TOTAL) VALUES (3002, "
             "60, 0)",
             // without a rural property: not offered
             "INSERT INTO KALDO_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, ID_PECUARISTA, VALOR_TOTAL) VALUES (3003, "
             "60, 1000)",
         })
        exec(sql);
    auto f = forma("nfe400.xml", "NFE");
    categoria(*f, "1");
    EXPECT_TRUE(f->gbOrdemCompraAnimais->visible());
    completaFita(*f);
    EXPECT_THROW(f->B_GravaClick(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "Operação não realizada! Uma Ordem de Compra de Animais deve ser informada, pois "
                                      "na Categoria Informada é Obrigatório.");
    // Only orders with a total, a property and a rancher are offered.
    ui.onModal<TF_PesquisaGlobal5>([](TF_PesquisaGlobal5& p) {
        EXPECT_EQ(p.Query->recordCount(), 1);
        p.B_OK->click();
    });
    f->btnAdicionaOcAnimaisClick();
    data::Dataset& o = *f->RxMemoryOcAnimais;
    ASSERT_EQ(o.recordCount(), 1);
    EXPECT_EQ(o.fieldByName("PECUARISTA").asString(), "JOAO PECUARISTA");
    EXPECT_EQ(o.fieldByName("PROPRIEDADE").asString(), "FAZENDA BOA VISTA");
    ui.answerNext("Confirma exclusão", ui::Result_No);
    f->btnExcluiOcAnimaisClick();
    EXPECT_EQ(o.recordCount(), 1);
    f->B_GravaClick();
    EXPECT_EQ(linhas("SELECT SEQUENCIAL_NOTA_ENTRADA, ID_ORDEM_COMPRA_GADO FROM KALDO_MAT.NOTA_ENTRADA_ORDEM_COMPRA_GADO"),
              (std::vector<std::vector<std::string>>{{std::to_string(int(f->SequencialNotaEntrada)), "3001"}}));
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(Importacao, TheShipmentNoteMustBeAStorageShipmentToTheSupplierOfTheMaterial) {
    abrePesquisas();
    for (const char* sql : {
             "UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET REALIZAR_APONTAMENTO_RET_REM = 1 WHERE "
             "SEQUENCIAL_CATEGORIA_ENTRADA = 1",
             "INSERT INTO KALDO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, REMESSA_ARMAZENAGEM) VALUES (7, 1)",
             "INSERT INTO KALDO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, REMESSA_ARMAZENAGEM) VALUES (8, 0)",
             "INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE) VALUES (701, 901)",
             "INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_MATERIAL) VALUES (90, 1001)",
             "INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SITUACAO, SEQUENCIAL_CATEGORIA_PEDIDO, "
             "CODIGO_CLIENTE, DATA_SAIDA) VALUES (800, 5555, 'I', 7, 701, DATE '2024-05-02')",
             "INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SITUACAO, SEQUENCIAL_CATEGORIA_PEDIDO, "
             "CODIGO_CLIENTE) VALUES (801, 5556, 'I', 8, 701)",
             "INSERT INTO KALDO_VEN.ITEM_SAIDA_PRODUTO (ID_ITEM_SAIDA_PRODUTO, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PRODUTO) "
             "VALUES (1, 800, 90)",
             "INSERT INTO KALDO_VEN.ITEM_SAIDA_PRODUTO (ID_ITEM_SAIDA_PRODUTO, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PRODUTO) "
             "VALUES (2, 801, 90)",
         })
        exec(sql);
    auto f = forma("nfe400.xml", "NFE");
    categoria(*f, "1");
    EXPECT_TRUE(f->cxGrid1DBBandedTableView1->columnByFieldName("NotaRemessa")->visible);
    data::Dataset& d = *f->RxMemoryData;
    ASSERT_TRUE(d.locate("id_item", Value(1)));
    d.edit();
    EXPECT_THROW(d.fieldByName("NotaRemessa").setInteger(5556), rtl::Abort);   // not a storage shipment
    EXPECT_EQ(ui.lastMessage()->text, "Nota Remessa inválido ou não localizada.");
    ui.onModal<TF_PesquisaGlobal5>([](TF_PesquisaGlobal5& p) {
        EXPECT_EQ(p.Query->recordCount(), 1);
        p.B_OK->click();
    });
    d.cancel();
    f->cxGrid1DBBandedTableView1->columnByFieldName("NotaRemessa")->clickButton();
    EXPECT_EQ(d.fieldByName("NotaRemessa").asString(), "5555");
    EXPECT_EQ(d.fieldByName("SequencialNotaSaida").asString(), "800");
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(Importacao, AReturnCategoryBooksItsOccurrenceReportAndTheCardRefundRule) {
    abrePesquisas();
    for (const char* sql : {
             "UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET SOLICITAR_BOLETIM_OCORRENCIA = 1 WHERE "
             "SEQUENCIAL_CATEGORIA_ENTRADA = 1",
             "INSERT INTO KALDO.CONFIG_KALDO (INICIO_NOVA_DEV_FINANCEIRA) VALUES (DATE '2024-01-01')",
             "INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, RAZAO_SOCIAL, CGC) VALUES (701, 901, "
             "'FRIGOMAQ EMBALAGENS LTDA', '99888777000100')",
             "INSERT INTO KALDO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, TIPO) VALUES (5, 'CT')",
             "INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, ID_ESPECIE_COBRANCA) VALUES (900, 5)",
             "INSERT INTO KALDO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, SEQUENCIAL_PEDIDO, OPERACAO, "
             "DATA, CODIGO_EMPRESA, CODIGO_CLIENTE, NOTA_ENTRADA) VALUES (41, 900, 'I', DATE '2024-06-01', 1, 701, 0)",
             "INSERT INTO KALDO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM (ID_BOLETIM_OCORRENCIA_DEV_ITEM, ID_BOLETIM_OCORRENCIA) "
             "VALUES (1, 41)",
             "INSERT INTO KALDO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, OPERACAO, CODIGO_EMPRESA, "
             "CODIGO_CLIENTE, NOTA_ENTRADA) VALUES (42, 'R', 1, 701, 0)",
             "INSERT INTO KALDO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, OPERACAO, CODIGO_EMPRESA, "
             "CODIGO_CLIENTE, NOTA_ENTRADA) VALUES (43, 'P', 1, 701, 0)",
         })
        exec(sql);
    auto f = forma("nfe400.xml", "NFE");
    categoria(*f, "1");
    EXPECT_TRUE(f->gbBoletimOcorrencia->visible());
    EXPECT_TRUE(f->GRB_RegraFinanceira->visible());
    completaFita(*f);
    EXPECT_THROW(f->B_GravaClick(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "Operação não realizada! Um Boletim de Ocorrência deve ser informado, pois na "
                                      "Categoria Informada é Obrigatório.");
    // Reports of other operations are not offered; one without items is refused.
    for (int escolha : {43, 41})
        ui.onModal<TF_PesquisaGlobal5>([escolha](TF_PesquisaGlobal5& p) {
            EXPECT_EQ(p.Query->recordCount(), 2);
            ASSERT_TRUE(p.Query->locate("Número", Value(escolha)));
            p.B_OK->click();
        });
    f->btnAdicionaBOClick();
    EXPECT_EQ(ui.lastMessage()->text, "Não foram encontrados itens para este B.O. selecionado ! Favor verificar este B.O. ");
    EXPECT_TRUE(f->RxMemoryBO->isEmpty());
    f->btnAdicionaBOClick();
    ASSERT_EQ(f->RxMemoryBO->recordCount(), 1);
    EXPECT_EQ(f->RxMemoryBO->fieldByName("TIPO_DEVOLUCAO").asString(), "Integral");
    f->B_GravaClick();
    const std::string seq = std::to_string(int(f->SequencialNotaEntrada));
    EXPECT_EQ(linhas("SELECT ID_BOLETIM_OCORRENCIA_DEV, SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA FROM "
                     "KALDO_VEN.BOLETIM_OCORRENCIA_DEV ORDER BY 1"),
              (std::vector<std::vector<std::string>>{{"41", seq, "1"}, {"42", "", "0"}, {"43", "", "0"}}));
    // The order was paid by card: the refund rule is fixed.
    EXPECT_EQ(valor("SELECT REGRA_FINANCEIRA_DEVOLUCAO FROM KALDO_MAT.NOTA_ENTRADA"), "R");
    EXPECT_EQ(f->cxDB_RegraFinanceira->value(), "R");
    EXPECT_FALSE(f->cxDB_RegraFinanceira->enabled());
    EXPECT_TRUE(ui.scriptDone());
}

// The occurrence-report lookup: reports not yet on an invoice (0), of another operation than 'R'
// (a report without either is not offered), of the issuer's customer or of a customer whose
// matrix is the issuer's customer's CNPJ as stored.
TEST_F(Importacao, TheOccurrenceReportLookupOffersTheReportsByTheirStoredValues) {
    abrePesquisas();
    for (const char* sql : {
             "INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, RAZAO_SOCIAL, CGC) VALUES (701, 901, "
             "'FRIGOMAQ EMBALAGENS LTDA', '99.888.777/0001-00')",
             "INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, CGC_MATRIZ) VALUES (702, 'FRIGOMAQ FILIAL', "
             "'99.888.777/0001-00')",
             "INSERT INTO KALDO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, OPERACAO, CODIGO_EMPRESA, "
             "CODIGO_CLIENTE, NOTA_ENTRADA) VALUES (51, 'I', 1, 701, 0)",
             "INSERT INTO KALDO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, OPERACAO, CODIGO_EMPRESA, "
             "CODIGO_CLIENTE, NOTA_ENTRADA) VALUES (52, 'I', 1, 701, NULL)",
             "INSERT INTO KALDO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, CODIGO_EMPRESA, CODIGO_CLIENTE, "
             "NOTA_ENTRADA) VALUES (53, 1, 701, 0)",
             "INSERT INTO KALDO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, OPERACAO, CODIGO_EMPRESA, "
             "CODIGO_CLIENTE, NOTA_ENTRADA) VALUES (54, 'P', 1, 702, 0)",
         })
        exec(sql);
    auto f = forma("nfe400.xml", "NFE");
    std::vector<std::string> oferecidos;
    ui.onModal<TF_PesquisaGlobal5>([&oferecidos](TF_PesquisaGlobal5& p) {
        for (p.Query->first(); !p.Query->eof(); p.Query->next()) oferecidos.push_back(p.Query->field(0).asString());
        p.setModalResult(ui::Result_Cancel);
    });
    f->btnAdicionaBOClick();
    EXPECT_EQ(oferecidos, (std::vector<std::string>{"51", "54"}));
    EXPECT_EQ(f->ClienteBOCnpj, "99.888.777/0001-00");
    EXPECT_TRUE(f->RxMemoryBO->isEmpty());
}

TEST_F(Importacao, LeavingTheCategoryAgainDropsTheLinksAndSwitchesColumns) {
    exec("INSERT INTO KALDO_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, DESCRICAO, DEVOLUCAO, "
         "EXIGE_ORDEM_COMPRA_ANIMAIS, UTILIZA_QUANTIDADE_CAIXA) VALUES (4, 'COMPRA DE GADO', 0, 1, 1)");
    auto f = forma("nfe400.xml", "NFE");
    ui::GridColumn* caixas = f->cxGrid1DBBandedTableView1->columnByFieldName("QtdeCxPc");
    EXPECT_FALSE(caixas->visible);
    categoria(*f, "4");
    EXPECT_TRUE(caixas->visible);
    f->RxMemoryOcAnimais->appendRecord({Value(), Value(), Value(3001), Value("JOAO"), Value("FAZENDA"), Value(10)});
    categoria(*f, "4");
    EXPECT_TRUE(f->RxMemoryOcAnimais->isEmpty());
    EXPECT_EQ(f->ordem_compra_animais, 1);
    // "% Redução" follows the ICMS situation of the current row.
    ui::GridColumn* reducao = f->cxGrid1DBBandedTableView1->columnByFieldName("ReducaoIcms");
    exec("UPDATE KALDO_FIS.SITUACAO_TRIBUTARIA SET CODIGO_TIPO_REDUCAO = 1 WHERE CODIGO_SITUACAO_TRIBUTARIA = '000'");
    for (auto [item, visivel] : {std::pair{1, true}, {3, false}}) {
        ASSERT_TRUE(f->RxMemoryData->locate("id_item", Value(item)));
        f->edt_CategoriaEntradaExit();
        EXPECT_EQ(reducao->visible, visivel) << item;
    }
    categoria(*f, "1");
    EXPECT_FALSE(caixas->visible);
    EXPECT_FALSE(f->gbOrdemCompraAnimais->visible());
    EXPECT_EQ(f->ordem_compra_animais, 0);
}

// ---------------------------------------------------------------- automatic entry taxes


class RegrasAutomaticas : public Importacao {
protected:
    RegrasAutomaticas() {
        exec("INSERT INTO KALDO.CONFIG_KALDO (INICIO_IMPOSTO_ENTRADA_AUTO) VALUES (TO_DATE('01/06/2024', 'DD/MM/YYYY'))");
        exec("UPDATE KALDO_MAT.MATERIAL SET ID_CLASSIFICACAO_FISCAL = 48 WHERE CODIGO_MATERIAL = 1001");
    }
    // An ICMS rule of category 1 for SP to SP, with the given match keys and validity.
    void icms(int id, int natureza, int enquadramento, int classificacao, const char* cst,
              const char* validade = "NULL, NULL") {
        exec("INSERT INTO KALDO_FIS.PARAMETRO_IMP_ENT_ICMS (ID_PARAMETRO_IMP_ENT_ICMS, SEQUENCIAL_CATEGORIA_ENTRADA, "
             "UF_ORIGEM, UF_DESTINO, NATUREZA_ESTABELECIMENTO, ENQUADRAMENTO_ESTABELECIMENTO, ID_CLASSIFICACAO_FISCAL, "
             "DATA_INICIAL, DATA_FINAL, CODIGO_NATUREZA_OPERACAO, CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA, ALIQUOTA_REDUCAO) "
             "VALUES (" + std::to_string(id) + ", 1, 'SP', 'SP', " + std::to_string(natureza) + ", " +
             std::to_string(enquadramento) + ", " + std::to_string(classificacao) + ", " + validade + ", 1102, '" + cst +
             "', 18, 0)");
    }
    static double id(const TRetornaRegra& r) { return data::valueAsFloat(r.at(0)); }
    rtl::DateTime hoje = rtl::DateTime::encode(2024, 6, 12, 15, 0);
};

TEST_F(RegrasAutomaticas, TheBestLevelOfAValidRuleWins) {
    using purchases::RetornaRegraICMS;
    icms(1, 0, 0, 0, "000");
    icms(2, 2, 1, 48, "020");
    EXPECT_EQ(id(RetornaRegraICMS(1, "SP", "SP", 2, 1, 48, hoje)), 2);   // level 1 before level 8
    EXPECT_EQ(id(RetornaRegraICMS(1, "SP", "SP", 1, 1, 48, hoje)), 1);   // other nature: the general rule
    EXPECT_EQ(id(RetornaRegraICMS(1, "RJ", "SP", 2, 1, 48, hoje)), 0);   // other state: none
    exec("DELETE FROM KALDO_FIS.PARAMETRO_IMP_ENT_ICMS");
    icms(3, 2, 0, 0, "000");
    EXPECT_EQ(id(RetornaRegraICMS(1, "SP", "SP", 1, 0, 0, hoje)), 0);    // a set key never matches another value
    // Validity by days: ended yesterday is out, starting later today is in.
    icms(4, 0, 0, 0, "000", "NULL, TO_DATE('11/06/2024', 'DD/MM/YYYY')");
    icms(5, 0, 0, 0, "000", "TO_DATE('12/06/2024 23:00', 'DD/MM/YYYY HH24:MI'), NULL");
    EXPECT_EQ(id(RetornaRegraICMS(1, "SP", "SP", 0, 0, 0, hoje)), 5);
    // IPI: the classification's rule of another entity at level 2; PIS/COFINS: a null entity is 0.
    exec("INSERT INTO KALDO_FIS.PARAMETRO_IMP_ENT_IPI (ID_PARAMETRO_IMP_ENT_IPI, SEQUENCIAL_CATEGORIA_ENTRADA, "
         "ID_ENTIDADE, ID_CLASSIFICACAO_FISCAL, CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA) VALUES (7, 1, 555, 48, '050', 5)");
    EXPECT_EQ(id(purchases::RetornaRegraIPI(1, 48, 901, hoje)), 7);
    EXPECT_EQ(id(purchases::RetornaRegraIPI(1, 49, 901, hoje)), 0);
    exec("INSERT INTO KALDO_FIS.PARAMETRO_IMP_ENT_PISCOFINS (ID_PARAMETRO_IMP_ENT_PISCOFINS, SEQUENCIAL_CATEGORIA_ENTRADA, "
         "ID_CLASSIFICACAO_FISCAL, CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA_PIS, ALIQUOTA_COFINS) VALUES (8, 1, 48, '50', "
         "1.65, 7.6)");
    auto pis = purchases::RetornaRegraPISCOFINS(1, 48, 0, 0, hoje);
    ASSERT_EQ(pis.size(), 19u);
    EXPECT_EQ(id(pis), 8);
    EXPECT_EQ(data::valueAsString(pis[8]), "50");
}

TEST_F(RegrasAutomaticas, TheSwitchFollowsTheEntryDay) {
    auto f = forma("nfe400.xml", "NFE");
    EXPECT_FALSE(f->vImpostoEntradaAutomatico);   // no entry date yet
    f->edt_Data->setText("01/06/2024");
    EXPECT_TRUE(f->vImpostoEntradaAutomatico);
    EXPECT_TRUE(f->cxGrid1DBBandedTableView1->columnByFieldName("CfopPara")->readOnly);
    f->edt_Data->setText("31/05/2024");
    EXPECT_FALSE(f->vImpostoEntradaAutomatico);
    // the V2 form decides only when it is shown: a date typed or a category left later keep it
    auto v2 = forma<TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo>("nfe310.xml", "NFE");
    categoria(*v2, "1");
    EXPECT_FALSE(v2->vImpostoEntradaAutomatico);
    EXPECT_FALSE(v2->btnVisualizaRegrasImpostos->visible());
    v2->HabilitaDesabilitaImpostoEntradaAutomatico();
    EXPECT_TRUE(v2->vImpostoEntradaAutomatico);
    v2->edt_Data->setText("31/05/2024");
    EXPECT_TRUE(v2->vImpostoEntradaAutomatico);
}

TEST_F(RegrasAutomaticas, ItemsTakeTheirCodesFromTheRulesAndTheBookingKeepsThem) {
    icms(1, 0, 0, 0, "000");
    exec("INSERT INTO KALDO_FIS.PARAMETRO_IMP_ENT_IPI (ID_PARAMETRO_IMP_ENT_IPI, SEQUENCIAL_CATEGORIA_ENTRADA, "
         "CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA) VALUES (2, 1, '053', 0)");
    exec("INSERT INTO KALDO_FIS.PARAMETRO_IMP_ENT_PISCOFINS (ID_PARAMETRO_IMP_ENT_PISCOFINS, SEQUENCIAL_CATEGORIA_ENTRADA, "
         "CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA_PIS, ALIQUOTA_COFINS) VALUES (3, 1, '50', 1.65, 7.6)");
    exec("INSERT INTO KALDO_MAT.MATERIAL_FORNECEDOR (SEQUENCIAL_MATERIAL_FORNECEDOR, CODIGO_FORNECEDOR, CODIGO_MATERIAL, "
         "CODIGO_MATERIAL_FORNECEDOR) VALUES (101, 501, 1002, 'FT-7')");
    auto f = forma("nfe400.xml", "NFE");
    categoria(*f, "1");
    ASSERT_TRUE(f->vImpostoEntradaAutomatico);
    ASSERT_EQ(f->RxMemoryData->recordCount(), 3);
    EXPECT_EQ(campo(*f, 3, "CfopPara"), "1102");
    EXPECT_EQ(campo(*f, 3, "IcmsPara"), "000");
    EXPECT_EQ(campo(*f, 3, "AliquotaIcms"), "18");
    EXPECT_EQ(campo(*f, 3, "IpiPara"), "053");
    EXPECT_EQ(campo(*f, 3, "CofinsPara"), "50");
    EXPECT_EQ(campo(*f, 3, "AliquotaPis"), "1,65");
    EXPECT_EQ(campo(*f, 1, "BaseCalculoIcms"), "");   // no document values with the rules
    f->B_GravaClick();
    EXPECT_EQ(linhas("SELECT CODIGO_MATERIAL, IMPOSTO_AUTOMATICO, LIBERADO_VALOR_ICMS_NFE, ID_PARAMETRO_IMP_ENT_ICMS, "
                     "ID_PARAMETRO_IMP_ENT_IPI, ID_PARAMETRO_IMP_ENT_PISCOFINS FROM KALDO_MAT.ITEM_ENTRADA ORDER BY 1"),
              (std::vector<std::vector<std::string>>{{"1001", "0", "0", "1", "2", "3"}, {"1002", "0", "0", "1", "2", "3"}}));
}

// From the ICMS rule the V3 form also takes the reduction and the retained-ST form; the V2
// form its codes and rate alone.
TEST_F(RegrasAutomaticas, TheV2FormTakesOnlyTheCodesAndRateOfTheIcmsRule) {
    icms(1, 0, 0, 0, "000");
    exec("UPDATE KALDO_FIS.PARAMETRO_IMP_ENT_ICMS SET ALIQUOTA_REDUCAO = 10, FORMATO_ICMS_ST_RETIDO = 2");
    exec("INSERT INTO KALDO_FIS.PARAMETRO_IMP_ENT_IPI (ID_PARAMETRO_IMP_ENT_IPI, SEQUENCIAL_CATEGORIA_ENTRADA, "
         "CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA) VALUES (2, 1, '053', 0)");
    exec("INSERT INTO KALDO_FIS.PARAMETRO_IMP_ENT_PISCOFINS (ID_PARAMETRO_IMP_ENT_PISCOFINS, SEQUENCIAL_CATEGORIA_ENTRADA, "
         "CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA_PIS, ALIQUOTA_COFINS) VALUES (3, 1, '50', 1.65, 7.6)");
    auto v3 = forma("nfe400.xml", "NFE");
    auto v2 = forma<TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo>("nfe310.xml", "NFE");
    for (auto [f, reducao, formato] : {std::tuple<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo*, const char*, const char*>{
                                           v3.get(), "10", "2"},
                                       {v2.get(), "", ""}}) {
        f->edt_Data->setText("12/06/2024");
        f->HabilitaDesabilitaImpostoEntradaAutomatico();
        categoria(*f, "1");
        ASSERT_TRUE(f->vImpostoEntradaAutomatico);
        data::Dataset& d = *f->RxMemoryData;
        d.first();
        EXPECT_EQ(d.fieldByName("IcmsPara").asString(), "000");
        EXPECT_EQ(d.fieldByName("AliquotaIcms").asString(), "18");
        EXPECT_EQ(d.fieldByName("ReducaoIcms").asString(), reducao) << reducao;
        EXPECT_EQ(d.fieldByName("FORMATO_ICMS_ST_RETIDO").asString(), formato) << reducao;
    }
}

TEST_F(RegrasAutomaticas, TheViewerShowsTheRulesOfTheCurrentItem) {
    icms(1, 2, 1, 48, "000");
    exec("INSERT INTO KALDO_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, CODIGO_NCM) VALUES (48, '48191000')");
    exec("INSERT INTO KALDO_FIS.PARAMETRO_IMP_ENT_PISCOFINS (ID_PARAMETRO_IMP_ENT_PISCOFINS, SEQUENCIAL_CATEGORIA_ENTRADA, "
         "ID_ENTIDADE, CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA_PIS, ALIQUOTA_COFINS) VALUES (3, 1, 901, '50', 1.65, 7.6)");
    auto f = forma("nfe400.xml", "NFE");
    f->edt_Data->setText("12/06/2024");
    EXPECT_TRUE(f->btnVisualizaRegrasImpostos->visible());
    f->RxMemoryData->close();
    f->RxMemoryData->open();
    f->btnVisualizaRegrasImpostos->click();   // no item: nothing opens
    f->RxMemoryData->appendRecord({});
    f->RxMemoryData->edit();
    f->RxMemoryData->fieldByName("id_parametro_imp_ent_ICMS").setFloat(1);
    f->RxMemoryData->fieldByName("id_parametro_imp_ent_PISCOFINS").setFloat(3);
    f->RxMemoryData->post();
    ui.onModal<TF_Nota_Entrada_Detalhe_Item_RegrasImposto>([](TF_Nota_Entrada_Detalhe_Item_RegrasImposto& v) {
        auto valor = [](TF_Nota_Entrada_Detalhe_Item_RegrasImposto::Quadro& q, const char* titulo) {
            return q.linhas->locate("Campo", Value(std::string(titulo))) ? q.linhas->fieldByName("Valor").asString()
                                                                        : std::string("<sem linha>");
        };
        EXPECT_EQ(valor(v.ICMS, "Categoria"), "COMPRA DE INSUMOS");
        EXPECT_EQ(valor(v.ICMS, "Natureza"), "Fabricante");
        EXPECT_EQ(valor(v.ICMS, "Enquadramento"), "Consumidor");
        EXPECT_EQ(valor(v.ICMS, "NCM"), "48191000");
        EXPECT_EQ(valor(v.ICMS, "Alíquota"), "18,00");
        EXPECT_EQ(valor(v.ICMS, "Forma Cálculo"), "Base Única (Por Fora)");
        EXPECT_TRUE(v.IPI.linhas->isEmpty());   // no rule: an empty box
        EXPECT_EQ(valor(v.PISCOFINS, "Razão Social"), "FRIGOMAQ EMBALAGENS LTDA");
        EXPECT_EQ(valor(v.PISCOFINS, "Alíquota COFINS"), "7,60");
        v.setModalResult(ui::Result_Cancel);
    });
    f->btnVisualizaRegrasImpostos->click();
    EXPECT_TRUE(ui.scriptDone());
}

// The PIS/COFINS establishment class has its own texts, not the ICMS ones.
TEST_F(RegrasAutomaticas, TheViewerNamesThePisCofinsEstablishmentClass) {
    exec("INSERT INTO KALDO_FIS.PARAMETRO_IMP_ENT_PISCOFINS (ID_PARAMETRO_IMP_ENT_PISCOFINS, SEQUENCIAL_CATEGORIA_ENTRADA, "
         "CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA_PIS, ALIQUOTA_COFINS) VALUES (3, 1, '50', 1.65, 7.6)");
    icms(1, 2, 1, 0, "000");
    TF_Nota_Entrada_Detalhe_Item_RegrasImposto v(nullptr);
    for (auto [enquadramento, texto] : {std::pair<int, const char*>{1, "Pessoa Jurídica"},
                                        {2, "Pessoa Física"},
                                        {3, "Consumidor Final"},
                                        {0, ""}}) {
        exec("UPDATE KALDO_FIS.PARAMETRO_IMP_ENT_PISCOFINS SET ENQUADRAMENTO_ESTABELECIMENTO = " +
             std::to_string(enquadramento));
        v.vID_ParametroICMS = 1;
        v.vID_ParametroPISCOFINS = 3;
        v.FormShow();
        ASSERT_TRUE(v.PISCOFINS.linhas->locate("Campo", Value(std::string("Enquadramento"))));
        EXPECT_EQ(v.PISCOFINS.linhas->fieldByName("Valor").asString(), texto) << enquadramento;
        ASSERT_TRUE(v.ICMS.linhas->locate("Campo", Value(std::string("Enquadramento"))));
        EXPECT_EQ(v.ICMS.linhas->fieldByName("Valor").asString(), "Consumidor");
    }
}

TEST_F(RegrasAutomaticas, AMissingRuleStopsTheMappingWithWhatWasLookedFor) {
    auto f = forma("nfe400.xml", "NFE");
    try {
        categoria(*f, "1");
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Ocorreu um erro ao buscar as Regras de Impostos de ICMS: \rNão foi encontrado uma Regra de impostos de "
                  "ICMS para entrada desse produto: \r Produto: 1001 - CAIXA PAPELAO 60X40\r Categoria: 1 - COMPRA DE "
                  "INSUMOS\r UF Origem: SP\r UF Destino: SP\r Natureza: 0\r Enquadramento: Nulo\r Data Entrada: "
                  "12/06/2024");
    }
    EXPECT_EQ(f->old_Categoria, 1);   // not tried again in this form
}

// A rule's code that the grid refuses stops the mapping under the rule step's own words.
TEST_F(RegrasAutomaticas, ARuleCodeTheGridRefusesIsToldUnderTheRuleStep) {
    icms(1, 0, 0, 0, "000");
    exec("UPDATE KALDO_FIS.PARAMETRO_IMP_ENT_ICMS SET CODIGO_NATUREZA_OPERACAO = 2102");   // the supplier's is 5102
    auto f = forma("nfe400.xml", "NFE");
    try {
        categoria(*f, "1");
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Ocorreu um erro ao buscar as Regras de Impostos de ICMS: \rO CFOP informado 2102 está inválido para "
                  "esta operação! Somente é permitido gravar CFOP de Entrada para utilização Dentro do Estado! Por "
                  "favor, verifique!");
    }
}

TEST_F(Importacao, ACarriersPaymentRuleMakesTheCTeTitles) {
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET FRETE = 1, RELACIONAR_DOCUMENTOS = 0 WHERE "
         "SEQUENCIAL_CATEGORIA_ENTRADA = 3");
    exec("INSERT INTO KALDO.CONFIG_KALDO (UTILIZA_FECHAMENTO_FIN_FRETE) VALUES (1)");
    exec("INSERT INTO KALDO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, ID_ENTIDADE, "
         "ID_TRANSP_PARAMETROS_REGRAS, CRITERIO_APROVACAO_PARCELAS) VALUES (1, 'TRANSPORTES RAPIDO', 902, 5, 'S')");
    exec("INSERT INTO KALDO_VEN.TRANSP_PARAMETROS_PARCELAS (ID_TRANSP_PARAMETROS_PARCELAS, ID_TRANSP_PARAMETROS_REGRAS, NUMERO, PERCENTUAL, DIAS_VENCIMENTO) VALUES (1, 5, 1, 33.333, 10)");
    exec("INSERT INTO KALDO_VEN.TRANSP_PARAMETROS_PARCELAS (ID_TRANSP_PARAMETROS_PARCELAS, ID_TRANSP_PARAMETROS_REGRAS, NUMERO, PERCENTUAL, DIAS_VENCIMENTO) VALUES (2, 5, 2, 66.667, 40)");
    auto f = forma("cte300.xml", "CTE");
    // Before the category the CT-e's billing gives the title, and the user may change it.
    ASSERT_EQ(f->RxMTitulos->recordCount(), 1);
    EXPECT_TRUE(f->sbInserirTitulo->enabled());
    categoria(*f, "3");
    data::Dataset& t = *f->RxMTitulos;
    ASSERT_EQ(t.recordCount(), 2);
    t.first();
    EXPECT_DOUBLE_EQ(t.fieldByName("Valor").asFloat(), 116.67);   // 33.333 % of 350.00, halves away from zero
    EXPECT_EQ(rtl::formatDateTime("dd/mm/yyyy", t.fieldByName("DataVencimento").asDateTime()), "13/06/2024");
    EXPECT_EQ(t.fieldByName("Aprovado").asInteger(), 1);
    EXPECT_EQ(t.fieldByName("RazaoSocial").asString(), "TRANSPORTES RAPIDO");
    t.next();
    EXPECT_DOUBLE_EQ(t.fieldByName("Valor").asFloat(), 233.33);   // the last takes the rest
    EXPECT_EQ(t.fieldByName("Aprovado").asInteger(), 0);
    EXPECT_FALSE(f->sbInserirTitulo->enabled());
    EXPECT_TRUE(f->cxGrid2DBTableView1->readOnly);
}

// A carrier's rule of three instalments of 33.33 % on 350.00: at the load the carrier's criterion
// decides the rest and the approval, and the load sets the buttons only; made again by the
// category the last always takes the rest and the first is approved.
TEST_F(Importacao, TheCarriersRuleAtTheLoadFollowsTheCarriersCriterion) {
    struct Caso {
        const char* criterio;
        std::vector<std::vector<std::string>> carga;
    };
    const std::vector<std::vector<std::string>> refeitos = {{"116,66", "1"}, {"116,66", "0"}, {"116,68", "0"}};
    for (const Caso& c : {Caso{"S", refeitos}, Caso{"T", {{"116,66", "0"}, {"116,66", "0"}, {"116,66", "0"}}}}) {
        SCOPED_TRACE(c.criterio);
        exec("DELETE FROM KALDO_VEN.TRANSPORTADORA");
        exec("DELETE FROM KALDO_VEN.TRANSP_PARAMETROS_PARCELAS");
        exec("DELETE FROM KALDO.CONFIG_KALDO");
        exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET FRETE = 1, RELACIONAR_DOCUMENTOS = 0 WHERE "
             "SEQUENCIAL_CATEGORIA_ENTRADA = 3");
        exec("INSERT INTO KALDO.CONFIG_KALDO (UTILIZA_FECHAMENTO_FIN_FRETE) VALUES (1)");
        exec(std::string("INSERT INTO KALDO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, ID_ENTIDADE, "
                         "ID_TRANSP_PARAMETROS_REGRAS, CRITERIO_APROVACAO_PARCELAS) VALUES (1, 'TRANSPORTES RAPIDO', "
                         "902, 5, '") + c.criterio + "')");
        for (int n = 1; n <= 3; ++n)
            exec("INSERT INTO KALDO_VEN.TRANSP_PARAMETROS_PARCELAS (ID_TRANSP_PARAMETROS_PARCELAS, "
                 "ID_TRANSP_PARAMETROS_REGRAS, NUMERO, PERCENTUAL, DIAS_VENCIMENTO) VALUES (:n, 5, :n, 33.33, 10)",
                 binds({{"n", n}}));
        auto f = forma("cte300.xml", "CTE");
        f->SeqCategoriaEntrada = Value(3.0);
        f->CarregaDadosNotaFiscal();
        EXPECT_EQ(linhasDe(*f->RxMTitulos, {"Valor", "Aprovado"}), c.carga);
        EXPECT_EQ(linhasDe(*f->RxMTitulos, {"Sequencial"}), (std::vector<std::vector<std::string>>{{"1"}, {"2"}, {"3"}}));
        EXPECT_FALSE(f->sbInserirTitulo->enabled());
        EXPECT_FALSE(f->cxGrid2DBTableView1->readOnly);
        categoria(*f, "3");
        EXPECT_EQ(linhasDe(*f->RxMTitulos, {"Valor", "Aprovado"}), refeitos);
        EXPECT_TRUE(f->cxGrid2DBTableView1->readOnly);
    }
}

// Without a payment rule of a registered carrier the titles the category makes again keep the
// supplier's name (they showed it blank).
TEST_F(Importacao, TheCTeTitlesMadeAgainByTheCategoryKeepTheSuppliersName) {
    auto f = forma("cte300.xml", "CTE");
    data::Dataset& t = *f->RxMTitulos;
    ASSERT_EQ(t.recordCount(), 1);
    const std::string nome = t.fieldByName("RazaoSocial").asString();
    ASSERT_FALSE(nome.empty());
    categoria(*f, "3");
    ASSERT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.fieldByName("RazaoSocial").asString(), nome);
}

TEST_F(Importacao, TheDivergenceReportListsTodaysImports) {
    rtl::setNow(rtl::DateTime::encode(2024, 6, 12, 9, 0));
    exec("INSERT INTO KALDO_MAT.DIVERGENCIAS_SEFAZ VALUES (217, 'NF-e não consta na base de dados da SEFAZ')");
    exec("INSERT INTO KALDO_MAT.DIVERGENCIA_XML VALUES (1, 1, TO_DATE('12/06/2024', 'DD/MM/YYYY'), 'COMPRADOR', "
         "'35240699888777000100550010000045671000045676', 217)");
    exec("INSERT INTO KALDO_MAT.DIVERGENCIA_XML VALUES (2, 1, TO_DATE('11/06/2024', 'DD/MM/YYYY'), 'COMPRADOR', "
         "'35240699888777000100550010000045681000045681', 217)");
    auto f = forma("nfe400.xml", "NFE");
    std::vector<std::string> textos;
    std::vector<double> regua;   // the header's rules, top to bottom
    ui.onModal<TF_Preview>([&](TF_Preview& p) {
        p.NumEdit1->setFocus();
        ASSERT_NE(p.Documento(), nullptr);
        for (const report::Page& pg : p.Documento()->pages)
            for (const auto& e : pg.elements) {
                textos.push_back(e.text);
                if (pg.number == 1 && e.kind == report::Element::Line && e.band == "ppHeaderBand1") regua.push_back(e.y);
            }
        p.B_Sair->click();
    });
    f->Novo1->click();
    rtl::clearNow();
    auto tem = [&](const std::string& s) { return std::find(textos.begin(), textos.end(), s) != textos.end(); };
    EXPECT_TRUE(tem("RELATÓRIO DE DIVERGENCIAS DA IMPORTAÇÃO DO XML DA NFe - ENTRADA"));
    EXPECT_TRUE(tem("FRIGORIFICO DEMO"));
    EXPECT_TRUE(tem("35240699888777000100550010000045671000045676"));
    EXPECT_FALSE(tem("35240699888777000100550010000045681000045681"));   // another day
    EXPECT_TRUE(tem("COMPRADOR"));
    EXPECT_TRUE(tem("Usuário: " + U_KALDO::UsuarioAtual()));
    // a rule under the title, one under the company and one under the column captions
    ASSERT_EQ(regua.size(), 3u);
    EXPECT_TRUE(std::is_sorted(regua.begin(), regua.end()));
}

TEST_F(Importacao, ATransportPlatformCTeIsBookedUnattended) {
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET RELACIONAR_DOCUMENTOS = 0 WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 3");
    exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, SITUACAO, CHAVE_ACESSO_NFE) VALUES "
         "(51, 1, 'F', '35240611222333000181550010000077771000077777')");
    supplierimport::ImportacaoOculta o = cteDaPlataforma();
    // A referenced NF-e not booked yet: the refusal comes back as the error, nothing shown.
    try {
        supplierimport::ImportaCTeOculto(nullptr, o);
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(std::string(e.what()).find("Atenção! Não foi encontrada a Nota de Entrada ou Saída"), 0u);
        EXPECT_NE(std::string(e.what()).find("35240611222333000181550020000099991000099995"), std::string::npos);
    }
    EXPECT_TRUE(ui.messages().empty());
    exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, SITUACAO, CHAVE_ACESSO_NFE) VALUES "
         "(52, 1, 'F', '35240611222333000181550020000099991000099995')");
    supplierimport::ImportaCTeOculto(nullptr, o);
    EXPECT_FALSE(ImportacaoMultiCTeOculta);
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_EQ(linhas("SELECT N.NOTA_ENTRADA, N.CODIGO_FORNECEDOR, I.CODIGO_MATERIAL, C.CODIGO_EMPENHO, C.CODIGO_OBJETO_CUSTO, "
                     "C.VALOR FROM KALDO_MAT.NOTA_ENTRADA N JOIN KALDO_MAT.ITEM_ENTRADA I ON I.SEQUENCIAL_NOTA_ENTRADA = "
                     "N.SEQUENCIAL_NOTA_ENTRADA JOIN KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA C ON C.SEQUENCIAL_NOTA_ENTRADA = "
                     "N.SEQUENCIAL_NOTA_ENTRADA"),
              (std::vector<std::vector<std::string>>{{"888", "502", "2001", "4100", "12", "350"}}));
}

// Loading the import registers it with the purchase browser (window and hidden booking) and
// with the transport-platform window, so none of them has a fallback.
TEST(ImportacaoRegistro, TheImportIsRegisteredWhenItsCodeLoads) {
    EXPECT_TRUE(TF_Nota_Entrada_Novo::ImportacaoRegistrada());
    EXPECT_TRUE(TF_Nota_Entrada_Novo::ImportacaoOcultaRegistrada());
    EXPECT_TRUE(multicte::ImportacaoCTeRegistrada());
}

TEST_F(Importacao, AFailureAfterTheCommitKeepsTheInvoiceAndClosesTheForm) {
    auto f = forma("nfe400.xml", "NFE");
    f->show();
    categoria(*f, "1");
    completaFita(*f);
    f->janelasNota.mostra = [](double) { throw rtl::Exception("janela indisponível"); };
    EXPECT_THROW(f->B_GravaClick(), rtl::Exception);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_MAT.NOTA_ENTRADA"), "1");
    EXPECT_GT(f->SequencialNotaEntrada, 0);
    // left open, "Importar" would book the same document a second time
    EXPECT_FALSE(f->visible());
}

// A platform CT-e of layout 2.00 is booked unattended by the older form: no check of its
// referenced NF-e, a row per price component, no cost row of the parameters, and no box.
TEST_F(Importacao, APlatformCTeOfLayout200IsBookedByTheOlderForm) {
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET RELACIONAR_DOCUMENTOS = 0 WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 3");
    supplierimport::ImportacaoOculta o = cteDaPlataforma();
    o.xml = fixture("cte200.xml");
    o.chave = "35240655444333000100570010000002001000002008";
    // the older form wants an entry CFOP by the direction of the supplier's (6353): its grid's
    // refusal comes back as the text, no box
    try {
        supplierimport::ImportaCTeOculto(nullptr, o);
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(std::string(e.what()).find("O CFOP informado 1353 está inválido"), 0u) << e.what();
    }
    EXPECT_TRUE(ui.messages().empty());
    exec("UPDATE KALDO_MAT.DEPARA_NATUREZA_OPERACAO SET CODIGO_NATUREZA_OPERACAO_PARA = '2102' WHERE "
         "CODIGO_NATUREZA_OPERACAO_DE = '6353'");
    for (const char* linha : {"(2, 3, 'FRETE PESO'", "(3, 3, 'PEDAGIO'"})
        exec(std::string("INSERT INTO KALDO_MAT.PARAMETRO_IMPORT_XML_CTE (ID_PARAMETRO_IMPORT_XML_CTE, "
                         "SEQUENCIAL_CATEGORIA_ENTRADA, MATERIAL_DESCRICAO_DE, CODIGO_MATERIAL, UNIDADE_MEDIDA, CST_ICMS, "
                         "CST_IPI, CST_PIS_COFINS, ALIQUOTA_ICMS) VALUES ") +
             linha + ", 2001, 'SV', '000', '053', '70', 12)");
    supplierimport::ImportaCTeOculto(nullptr, o);
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_FALSE(ImportacaoMultiCTeOculta);
    EXPECT_EQ(linhas("SELECT N.NOTA_ENTRADA, I.CODIGO_MATERIAL, I.VALOR_MERCADORIA FROM KALDO_MAT.NOTA_ENTRADA N "
                     "JOIN KALDO_MAT.ITEM_ENTRADA I ON I.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA"),
              (std::vector<std::vector<std::string>>{{"200", "2001", "350"}}));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA"), "0");
}

// A platform CT-e of layout 3.00 goes through the current form with the cost row of the
// parameters, any other layout (4.00) through the older form without it; both take the
// emission and entry days the caller gives.
TEST_F(Importacao, APlatformCTeTakesItsFormByLayoutAndTheCallersDays) {
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET RELACIONAR_DOCUMENTOS = 0 WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 3");
    exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, SITUACAO, CHAVE_ACESSO_NFE) VALUES "
         "(51, 1, 'F', '35240611222333000181550010000077771000077777'), "
         "(52, 1, 'F', '35240611222333000181550020000099991000099995')");
    exec("INSERT INTO KALDO_MAT.DEPARA_NATUREZA_OPERACAO (SEQUENCIAL_CATEGORIA_ENTRADA, CODIGO_NATUREZA_OPERACAO_DE, "
         "CODIGO_NATUREZA_OPERACAO_PARA) VALUES (3, '5353', '1353')");
    for (const char* linha : {"(2, 3, 'FRETE PESO'", "(3, 3, 'PEDAGIO'", "(4, 3, 'FRETE VALOR'"})
        exec(std::string("INSERT INTO KALDO_MAT.PARAMETRO_IMPORT_XML_CTE (ID_PARAMETRO_IMPORT_XML_CTE, "
                         "SEQUENCIAL_CATEGORIA_ENTRADA, MATERIAL_DESCRICAO_DE, CODIGO_MATERIAL, UNIDADE_MEDIDA, CST_ICMS, "
                         "CST_IPI, CST_PIS_COFINS, ALIQUOTA_ICMS) VALUES ") +
             linha + ", 2001, 'SV', '000', '053', '70', 12)");
    struct Caso {
        const char* xml;
        const char* chave;
        int dia;
        const char* custos;
    };
    const Caso casos[] = {{"cte300.xml", "35240655444333000100570010000008881000008881", 8, "1"},
                          {"cte400.xml", "35240655444333000100570010000009121000009125", 9, "0"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.xml);
        exec("DELETE FROM KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA");
        supplierimport::ImportacaoOculta o = cteDaPlataforma();
        o.xml = fixture(c.xml);
        if (*c.chave) o.chave = c.chave;
        o.emissao = o.entrada = rtl::DateTime::encode(2024, 6, c.dia, 9, 30);
        try {
            supplierimport::ImportaCTeOculto(nullptr, o);
        } catch (const std::exception& e) {
            FAIL() << e.what();
        }
        EXPECT_TRUE(ui.messages().empty());
        EXPECT_EQ(linhas("SELECT TO_CHAR(DATA_EMISSAO, 'DD/MM/YYYY'), TO_CHAR(DATA_ENTRADA, 'DD/MM/YYYY') FROM "
                         "KALDO_MAT.NOTA_ENTRADA WHERE CHAVE_ACESSO_NFE = '" + o.chave + "'"),
                  (std::vector<std::vector<std::string>>{
                      {"0" + std::to_string(c.dia) + "/06/2024", "0" + std::to_string(c.dia) + "/06/2024"}}));
        EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA"), c.custos);
    }
}
