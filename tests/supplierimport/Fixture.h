#pragma once
// The supplier import's tests: a company, two suppliers, materials, tax codes and the
// category mappings, and the V3 form on a fixture document.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "framework/bases/U_Pesquisa.h"
#include "framework/bases/U_Preview.h"
#include "platform/data/Field.h"
#include "platform/files/FileIO.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "purchases/Importacao.h"
#include "supplierimport/AbreImportacao.h"
#include "purchases/RegraImpostoEntrada.h"
#include "supplierimport/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"
#include "supplierimport/U_Nota_Entrada_Detalhe_Item_RegrasImposto.h"
#include "supplierimport/U_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3.h"
#include "tests/support/StandInTest.h"

using data::Value;


namespace {

std::string fixture(const char* nome) { return files::readTextFile(std::string(SUPPLIERIMPORT_FIXTURES) + "/" + nome); }

class Importacao : public StandInTest {
protected:
    Importacao() {
        mem.session().setUser("COMPRADOR", 7);
        mem.session().set("PKG_KALDO.EMPRESA", Value(1));
        mem.session().setSysdate(Value(rtl::DateTime::encode(2024, 6, 12, 10, 30)));
        ui.acknowledgeOkBoxes();
        for (const char* sql : {
                 "INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC, UF) VALUES (1, 'FRIGORIFICO DEMO', "
                 "'11222333000181', 'SP')",
                 "INSERT INTO KALDO_MAT.PARAMETRO_MATERIAIS (CODIGO_EMPRESA, SEQUENCIAL_ESPECIE_DEFAULT) VALUES (1, 3)",
                 "INSERT INTO KALDO_FIS.MODELO_DOCUMENTO_EFD (ID_MODELO_DOCUMENTO_EFD, CODIGO_MODELO, ESPECIE) VALUES "
                 "(55, '55', 'NFE')",
                 "INSERT INTO KALDO_FIS.MODELO_DOCUMENTO_EFD (ID_MODELO_DOCUMENTO_EFD, CODIGO_MODELO, ESPECIE) VALUES "
                 "(57, '57', 'CTE')",
                 "INSERT INTO KALDO_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, DESCRICAO, DEVOLUCAO) "
                 "VALUES (1, 'COMPRA DE INSUMOS', 0)",
                 "INSERT INTO KALDO_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, DESCRICAO, DEVOLUCAO, "
                 "RELACIONAR_DOCUMENTOS) VALUES (3, 'FRETE SOBRE COMPRAS', 0, 1)",
                 "INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME, CPF_CNPJ, UF, ATIVA) VALUES (901, 'FRIGOMAQ "
                 "EMBALAGENS LTDA', '99888777000100', 'SP', 1)",
                 "INSERT INTO KALDO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, CGC, ID_ENTIDADE, UF) VALUES (501, "
                 "'FRIGOMAQ EMBALAGENS LTDA', '99888777000100', 901, 'SP')",
                 "INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME, CPF_CNPJ, UF, ATIVA) VALUES (902, 'TRANSPORTES "
                 "RAPIDO LTDA', '55444333000100', 'SP', 1)",
                 "INSERT INTO KALDO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, CGC, ID_ENTIDADE, UF) VALUES (502, "
                 "'TRANSPORTES RAPIDO LTDA', '55444333000100', 902, 'SP')",
                 "INSERT INTO KALDO_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('UN', 'UNIDADE')",
                 "INSERT INTO KALDO_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('RL', 'ROLO')",
                 "INSERT INTO KALDO_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('SV', 'SERVICO')",
                 "INSERT INTO KALDO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, CODIGO_UNIDADE_MEDIDA, "
                 "CODIGO_ALMOXARIFADO) VALUES (1001, 'CAIXA PAPELAO 60X40', 'UN', 10)",
                 "INSERT INTO KALDO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, CODIGO_UNIDADE_MEDIDA, "
                 "CODIGO_ALMOXARIFADO) VALUES (1002, 'FITA ADESIVA', 'RL', 10)",
                 "INSERT INTO KALDO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, CODIGO_UNIDADE_MEDIDA, "
                 "CODIGO_ALMOXARIFADO) VALUES (2001, 'FRETE SOBRE COMPRAS', 'SV', 10)",
                 "INSERT INTO KALDO_MAT.ESTOQUE (CODIGO_ALMOXARIFADO, CODIGO_MATERIAL) VALUES (10, 1001)",
                 "INSERT INTO KALDO_MAT.ESTOQUE (CODIGO_ALMOXARIFADO, CODIGO_MATERIAL) VALUES (10, 1002)",
                 "INSERT INTO KALDO_MAT.ESTOQUE (CODIGO_ALMOXARIFADO, CODIGO_MATERIAL) VALUES (10, 2001)",
                 "INSERT INTO KALDO_MAT.CONVERSAO_UNIDADE (CODIGO_MATERIAL, UNIDADE_MEDIDA_CONVERSAO, FATOR_CONVERSAO, UNIDADE_DEFAULT) VALUES (1001, 'UN', 1, 1)",
                 "INSERT INTO KALDO_MAT.CONVERSAO_UNIDADE (CODIGO_MATERIAL, UNIDADE_MEDIDA_CONVERSAO, FATOR_CONVERSAO, UNIDADE_DEFAULT) VALUES (1002, 'RL', 1, 1)",
                 "INSERT INTO KALDO_MAT.CONVERSAO_UNIDADE (CODIGO_MATERIAL, UNIDADE_MEDIDA_CONVERSAO, FATOR_CONVERSAO, UNIDADE_DEFAULT) VALUES (2001, 'SV', 1, 1)",
                 "INSERT INTO KALDO_MAT.MATERIAL_FORNECEDOR (SEQUENCIAL_MATERIAL_FORNECEDOR, CODIGO_FORNECEDOR, "
                 "CODIGO_MATERIAL, CODIGO_MATERIAL_FORNECEDOR) VALUES (100, 501, 1001, 'CX-100')",
                 "INSERT INTO KALDO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, TIPO_NATUREZA, OPERACAO) VALUES "
                 "(1102, 'DE', 'E')",
                 "INSERT INTO KALDO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, TIPO_NATUREZA, OPERACAO) VALUES "
                 "(2102, 'FE', 'E')",
                 "INSERT INTO KALDO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, TIPO_NATUREZA, OPERACAO) VALUES "
                 "(1353, 'DE', 'E')",
                 "INSERT INTO KALDO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, TIPO_NATUREZA, OPERACAO) VALUES "
                 "(5102, 'DE', 'S')",
                 "INSERT INTO KALDO_MAT.DEPARA_NATUREZA_OPERACAO VALUES (1, '5102', '1102')",
                 "INSERT INTO KALDO_MAT.DEPARA_SITUACAO_TRIBUTARIA VALUES (1, '000', '000')",
                 "INSERT INTO KALDO_MAT.DEPARA_SITUACAO_TRIBUTARIA_IPI VALUES (1, '050', '050')",
                 "INSERT INTO KALDO_MAT.DEPARA_SITUACAO_TRIBUTARIA_IPI VALUES (1, '053', '053')",
                 "INSERT INTO KALDO_MAT.DEPARA_ST_PIS_COFINS VALUES (1, '01', '50')",
                 "INSERT INTO KALDO_MAT.DEPARA_ST_PIS_COFINS VALUES (1, '07', '70')",
                 "INSERT INTO KALDO_MAT.DEPARA_NATUREZA_OPERACAO VALUES (3, '6353', '1353')",
                 "INSERT INTO KALDO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, CODIGO_TIPO_TRIBUTACAO) VALUES "
                 "('000', 1)",
                 "INSERT INTO KALDO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, CODIGO_TIPO_TRIBUTACAO) VALUES "
                 "('090', 3)",
                 "INSERT INTO KALDO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, CODIGO_TIPO_TRIBUTACAO) VALUES "
                 "('020', 1)",
                 "INSERT INTO KALDO_FIS.SITUACAO_TRIBUTARIA_IPI (CODIGO_SITUACAO_IPI, DESCRICAO, OPERACAO, CODIGO_TIPO_TRIBUTACAO) VALUES ('050', 'TRIBUTADA', 'E', 1)",
                 "INSERT INTO KALDO_FIS.SITUACAO_TRIBUTARIA_IPI (CODIGO_SITUACAO_IPI, DESCRICAO, OPERACAO, CODIGO_TIPO_TRIBUTACAO) VALUES ('053', 'NAO TRIBUTADA', 'E', 2)",
                 "INSERT INTO KALDO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS (CODIGO_SITUACAO_PIS_COFINS, OPERACAO, "
                 "CODIGO_TIPO_TRIBUTACAO) VALUES ('50', 'E', 1)",
                 "INSERT INTO KALDO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS (CODIGO_SITUACAO_PIS_COFINS, OPERACAO, "
                 "CODIGO_TIPO_TRIBUTACAO) VALUES ('70', 'E', 2)",
                 "INSERT INTO KALDO_MAT.PARAMETRO_IMPORT_XML_CTE (ID_PARAMETRO_IMPORT_XML_CTE, "
                 "SEQUENCIAL_CATEGORIA_ENTRADA, MATERIAL_DESCRICAO_DE, CODIGO_MATERIAL, UNIDADE_MEDIDA, CST_ICMS, "
                 "CST_IPI, CST_PIS_COFINS, ALIQUOTA_ICMS) VALUES (1, 3, 'Frete', 2001, 'SV', '000', '053', '70', 12)",
             })
            exec(sql);
    }

    ~Importacao() override {
        delete F_PesquisaGlobal5;
        F_PesquisaGlobal5 = nullptr;
    }
    // The lookup dialog of the grid buttons, released with the test.
    void abrePesquisas() { F_PesquisaGlobal5 = new TF_PesquisaGlobal5(nullptr); }

    // The form of a generation (the V3 one unless told) loaded on a fixture document.
    template <class Forma = TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo>
    std::unique_ptr<Forma> forma(const char* arquivo, const char* especie) {
        return formaDoXml<Forma>(fixture(arquivo), especie);
    }
    // The same on a document the test has changed.
    template <class Forma = TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo>
    std::unique_ptr<Forma> formaDoXml(const std::string& xml, const char* especie) {
        auto f = std::make_unique<Forma>(nullptr);
        f->CodigoEmpresa = 1;
        f->UfEmpresa = "SP";
        f->XMLDocument1.XML = xml;
        f->ExecutaWS(especie);
        f->nEspecie = especie;
        f->HabilitaDesabilitaImpostoEntradaAutomatico();
        f->CarregaDadosNotaFiscal();
        return f;
    }
    // The 4.00 document loaded, category 1 confirmed and the tape row completed.
    std::unique_ptr<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo> formaCompleta() {
        auto f = forma("nfe400.xml", "NFE");
        categoria(*f, "1");
        completaFita(*f);
        return f;
    }
    // The tape row (supplier's code FT-7) in edit.
    data::Dataset& editaFita(TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo& f) {
        data::Dataset& d = *f.RxMemoryData;
        if (!d.locate("ProdutoDe", Value("FT-7")))
            throw std::runtime_error("no FT-7 row");
        d.edit();
        return d;
    }
    // Entry date (the server's day) and category confirmed.
    void categoria(TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo& f, const char* c) {
        f.edt_Data->setText("12/06/2024");
        f.edt_CategoriaEntrada->setText(c);
        f.edt_CategoriaEntradaExit();
    }
    // The user completes the row of the supplier's code FT-7.
    void completaFita(TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo& f) {
        data::Dataset& d = *f.RxMemoryData;
        ASSERT_TRUE(d.locate("ProdutoDe", Value("FT-7")));
        d.edit();
        d.fieldByName("ProdutoPara").setString("1002");
        d.edit();
        for (auto [c, v] : {std::pair{"CfopPara", "1102"}, {"IcmsPara", "090"}, {"IpiPara", "053"}, {"CofinsPara", "70"}})
            d.fieldByName(c).setString(v);
        d.post();
    }
    // The given fields of every row of a dataset, as text.
    static std::vector<std::vector<std::string>> linhasDe(data::Dataset& d, std::initializer_list<const char*> campos) {
        std::vector<std::vector<std::string>> r;
        for (d.first(); !d.eof(); d.next()) {
            r.emplace_back();
            for (const char* c : campos) r.back().push_back(d.fieldByName(c).asString());
        }
        return r;
    }
    // An advance title of the supplier 501 in company 1.
    void adiantamento(int seq, const char* numero, int valor, bool liquidado, int ordem) {
        exec("INSERT INTO KALDO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, NUMERO_TITULO, CODIGO_FORNECEDOR, "
               "CODIGO_EMPRESA, ORIGEM, VALOR, DATA_VENCIMENTO, DATA_BAIXA, SITUACAO_APROVACAO) VALUES (" +
               std::to_string(seq) + ", '" + numero + "', 501, 1, 'A', " + std::to_string(valor) +
               ", DATE '2024-03-01', " + (liquidado ? "DATE '2024-03-01'" : "NULL") + ", 'A')");
        exec("INSERT INTO KALDO_FIN.ADIANTAMENTO_FORNECEDOR (ID_ADIANTAMENTO_FORNECEDOR, SEQUENCIAL_TITULO_PAGAR, "
               "CODIGO_FORNECEDOR, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA) VALUES (" + std::to_string(seq) + ", " +
               std::to_string(seq) + ", 501, 2024, " + std::to_string(ordem) + ")");
    }
    // The fields of a grid row, by the supplier's code.
    std::string campo(TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo& f, int idItem, const char* nome) {
        data::Dataset& d = *f.RxMemoryData;
        if (!d.locate("id_item", Value(idItem))) return "<sem linha>";
        return d.fieldByName(nome).asString();
    }
};

} // namespace
