// The purchase-invoice browser's list query against the query it replaced (kept in
// NotaEntradaReferencia.cpp): the same invoices and values in every column over the
// browser's searches (the opening one, a year of every situation, the other company, every
// company, an access key), and the searches read the invoices through the company and
// period index.
#include "tests/purchases/Fixture.h"
#include "tests/purchases/NotaEntradaReferencia.h"
#include "tests/support/MesmasLinhas.h"
#include "tests/support/PlanoConsulta.h"

#include "platform/ui/Controls.h"

using data::Value;

namespace {

struct Busca {
    const char* nome;
    bool ano = false;       // a year of every situation
    int empresa = 1;        // the company combo's code (0 every company)
    std::string chave;      // an access key typed in the search bar
};

class NotasComoAntes : public Compras {
protected:
    NotasComoAntes() {
        const char* situacoes[] = {"A", "F", "D", "V", "C", "R", "O", "L"};
        for (int n = 1; n <= 60; ++n) {
            const int dias = (n * 7) % 300;
            exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, CODIGO_FORNECEDOR, "
                 "NOTA_ENTRADA, SERIE, ESPECIE, DATA_EMISSAO, DATA_ENTRADA, SEQUENCIAL_CATEGORIA_ENTRADA, SITUACAO, "
                 "ORIGEM, CODIGO_INDICE, VALOR_TOTAL, ID_MODELO_DOCUMENTO_EFD, CHAVE_ACESSO_NFE, CODIGO_TIPO_LIGACAO, "
                 "CODIGO_GRUPO_TENSAO, DATA_BAIXA_DIVERGENCIA) VALUES (:s, :e, 501, :s, '1', 'NFE', TRUNC(SYSDATE) - :d - 1, "
                 "TRUNC(SYSDATE) - :d, 1, :sit, :o, 1, 1000 + :s, 55, :k, :tl, :gt, :bx)",
                 binds({{"s", n},
                        {"e", n % 4 ? 1 : 2},
                        {"d", dias},
                        {"sit", Value(situacoes[n % 8])},
                        {"o", Value(n % 11 ? "M" : "D")},
                        {"k", Value(chaveNFe(n))},
                        {"tl", n % 5 ? Value() : Value("0" + std::to_string(1 + n % 3))},
                        {"gt", n % 6 ? Value() : Value("0" + std::to_string(1 + n % 9))},
                        {"bx", n % 13 ? Value() : Value(rtl::DateTime::encode(2024, 6, 1))}}));
        }
        exec("INSERT INTO KALDO_NFE.HISTORICO_MANIFESTO (ID_HISTORICO_MANIFESTO, CHAVE_ACESSO, EVENTO) VALUES (1, :k, '2')",
             binds({{"k", Value(chaveNFe(3))}}));
        exec("INSERT INTO KALDO_NFE.HISTORICO_MANIFESTO (ID_HISTORICO_MANIFESTO, CHAVE_ACESSO, EVENTO) VALUES (2, :k, 'CO')",
             binds({{"k", Value(chaveNFe(3))}}));
        exec("INSERT INTO KALDO_VEN.DEVOLUCAO_CLIENTE (ID_DEVOLUCAO_CLIENTE, SEQUENCIAL_NOTA_ENTRADA) VALUES (1, 9)");
    }

    support::Linhas procura(const Busca& b, const std::vector<std::string>* texto = nullptr) {
        auto& w = browser(false);
        if (texto) {
            data::Strings t;
            t = *texto;
            w.SQLOriginalNotaEntrada = t.text();
        }
        w.FormShow();
        auto& t = w.tela();
        if (b.ano) {
            t.DataInicialEd->setDate(rtl::DateTime(rtl::date().value - 365));
            for (ui::CheckBox* c : {t.CkbFechadas, t.CkbCanceladas, t.CkbDenegadas}) c->setChecked(true);
        }
        EXPECT_TRUE(w.Q_Empresa->locate("CODIGO_EMPRESA", Value(b.empresa))) << b.nome;
        if (!b.chave.empty()) {
            t.ComboCampo->setItemIndex(purchases::cpChaveAcesso);
            t.ComboOperador->setItemIndex(3);
            t.Word_Search->setText(b.chave);
        }
        w.btnLocalizaClick();
        return support::ordenadas(support::linhasDe(*w.Q_Nota_Entrada), "SEQUENCIAL_NOTA_ENTRADA");
    }
};

} // namespace

TEST_F(NotasComoAntes, TheSearchesReturnTheInvoicesAndValuesOfTheQueryTheyReplaced) {
    const Busca buscas[] = {
        {"the opening search"},
        {"a year of every situation", true},
        {"a year of company 2", true, 2},
        {"a year of every company", true, 0},
        {"an access key", false, 1, chaveNFe(58)},
    };
    const auto antigo = nota_entrada::referencia::sqlNotaEntrada();
    for (const Busca& b : buscas) {
        support::Linhas antes = procura(b, &antigo);
        EXPECT_FALSE(antes.linhas.empty()) << b.nome;
        support::esperaMesmasLinhas(procura(b), antes, b.nome);
    }
}

TEST_F(NotasComoAntes, AYearsSearchReadsTheInvoicesOfTheCompanyAndPeriodOnly) {
    procura({"a year", true});
    data::Query& q = *b->Q_Nota_Entrada;
    EXPECT_EQ(support::varreduras(mem.session(), q), std::vector<std::string>{}) << support::planoDe(mem.session(), q.text());
    const std::string plano = support::planoDe(mem.session(), q.text());
    EXPECT_NE(plano.find("IX_NOTA_ENTRADA_EMPRESA_DATA (CODIGO_EMPRESA=? AND DATA_ENTRADA>? AND DATA_ENTRADA<?)"),
              std::string::npos)
        << plano;
}
