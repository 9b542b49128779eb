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
#include "tests/supplierimport/Cadastro.h"

using data::Value;


namespace {

std::string fixture(const char* nome) { return files::readTextFile(std::string(SUPPLIERIMPORT_FIXTURES) + "/" + nome); }

// The transport platform's CT-e 3.00 of the fixtures, to be booked unattended in company 1.
inline supplierimport::ImportacaoOculta cteDaPlataforma() {
    supplierimport::ImportacaoOculta o;
    o.empresa = 1;
    o.ufEmpresa = "SP";
    o.chave = "35240655444333000100570010000008881000008881";
    o.xml = fixture("cte300.xml");
    o.categoria = 3;
    o.conta = 4100;
    o.objetoCusto = 12;
    return o;
}

class Importacao : public StandInTest {
protected:
    Importacao() {
        mem.session().setUser("COMPRADOR", 7);
        mem.session().set("PKG_KALDO.EMPRESA", Value(1));
        mem.session().setSysdate(Value(rtl::DateTime::encode(2024, 6, 12, 10, 30)));
        ui.acknowledgeOkBoxes();
        for (const char* sql : supplierimport::teste::cadastro()) exec(sql);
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
        return supplierimport::teste::formaDoXml<Forma>(xml, especie);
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
    void categoria(TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo& f, const char* c) { supplierimport::teste::categoria(f, c); }
    // The user completes the row of the supplier's code FT-7.
    void completaFita(TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo& f) { supplierimport::teste::completaFita(f); }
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
