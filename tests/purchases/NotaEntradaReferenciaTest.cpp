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

#include <algorithm>

using data::Value;

namespace {

// The defaults describe the search as the form opens for company 1, so an entry names only what it
// changes. Entries are filled by position: { name, true, 2 } is a year of company 2, and a field
// inserted in the middle would shift them.
struct Busca {
    const char* nome;
    bool ano = false;       // a year of every situation
    int empresa = 1;        // the company combo's code (0 every company)
    std::string chave{};      // an access key typed in the search bar
};

class NotasComoAntes : public Compras {
protected:
    // These rows exist before the body of each test, so the rows a test adds take the ids after
    // them: manifestations from 3, customer returns from 2.
    NotasComoAntes() {
        // Indexed by n % 8: invoice 1 is F, 4 is C, 8 is A. Company 2 gets the multiples of 4, and
        // therefore only A and C.
        const char* situacoes[] = {"A", "F", "D", "V", "C", "R", "O", "L"};
        for (int n = 1; n <= 60; ++n) {
            // Runs from 1 day (n = 43, 301 % 300) to 294 (n = 42), so a year's search covers all
            // sixty invoices and none is dated today.
            const int dias = (n * 7) % 300;
            // The optional columns are filled at different multiples, so they occur alone,
            // together and null. Invoice 30, a multiple of both 5 and 6, gets connection type 01
            // (1 + 30 % 3) and voltage group 04 (1 + 30 % 9).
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
        // Two events for the key of invoice 3: a plain join on the key would list that invoice
        // twice.
        exec("INSERT INTO KALDO_NFE.HISTORICO_MANIFESTO (ID_HISTORICO_MANIFESTO, CHAVE_ACESSO, EVENTO) VALUES (1, :k, '2')",
             binds({{"k", Value(chaveNFe(3))}}));
        exec("INSERT INTO KALDO_NFE.HISTORICO_MANIFESTO (ID_HISTORICO_MANIFESTO, CHAVE_ACESSO, EVENTO) VALUES (2, :k, 'CO')",
             binds({{"k", Value(chaveNFe(3))}}));
        exec("INSERT INTO KALDO_VEN.DEVOLUCAO_CLIENTE (ID_DEVOLUCAO_CLIENTE, SEQUENCIAL_NOTA_ENTRADA) VALUES (1, 9)");
    }

    // With texto the list runs that SQL in place of its own; null keeps the browser's. A reference
    // text left over from an earlier call would make the comparison one of the reference with
    // itself.
    support::Linhas procura(const Busca& b, const std::vector<std::string>* texto = nullptr) {
        auto& w = browser(false);
        if (texto) {
            data::Strings t;
            t = *texto;
            w.SQLOriginalNotaEntrada = t.text();
        }
        // The SQL is set before the form shows and the filters after it, so whatever a search
        // doesn't name stays as the form left it.
        w.FormShow();
        auto& t = w.tela();
        if (b.ano) {
            t.DataInicialEd->setDate(rtl::DateTime(rtl::date().value - 365));
            for (ui::CheckBox* c : {t.CkbFechadas, t.CkbCanceladas, t.CkbDenegadas}) c->setChecked(true);
        }
        // EXPECT and not ASSERT, which GoogleTest allows only in functions returning void. Code 0
        // has to be a row of the company query too.
        EXPECT_TRUE(w.Q_Empresa->locate("CODIGO_EMPRESA", Value(b.empresa))) << b.nome;
        if (!b.chave.empty()) {
            // The enumerator serves directly as the item index, so the combo's items must keep the
            // enumeration's order; the operator below is likewise chosen by position.
            t.ComboCampo->setItemIndex(purchases::cpChaveAcesso);
            t.ComboOperador->setItemIndex(3);
            t.Word_Search->setText(b.chave);
        }
        w.btnLocalizaClick();
        // Sorted by the invoice's unique number, so a different row order between the two queries
        // doesn't count as a difference.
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
        // Two empty lists would compare equal, so the reference has to find something for the
        // comparison to mean anything.
        EXPECT_FALSE(antes.linhas.empty()) << b.nome;
        support::esperaMesmasLinhas(procura(b), antes, b.nome);
    }
}

TEST_F(NotasComoAntes, AYearsSearchReadsTheInvoicesOfTheCompanyAndPeriodOnly) {
    procura({"a year", true});
    // The query still holds the text of the search just made, which is what the plan is asked for.
    data::Query& q = *b->Q_Nota_Entrada;
    EXPECT_EQ(support::varreduras(mem.session(), q), std::vector<std::string>{}) << support::planoDe(mem.session(), q.text());
    const std::string plano = support::planoDe(mem.session(), q.text());
    // Equality on the company followed by both ends of the date range. The text is matched
    // literally, so renaming the index or reordering its columns fails here.
    EXPECT_NE(plano.find("IX_NOTA_ENTRADA_EMPRESA_DATA (CODIGO_EMPRESA=? AND DATA_ENTRADA>? AND DATA_ENTRADA<?)"),
              std::string::npos)
        << plano;
}

// What the list reads beside the invoice: its own electronic document (issued by the company
// or not), the customer of a return and the entities' tax regime, the return bulletin and its
// order, the received documents, manifestations and freight documents of the key (several,
// and one without event), and the customer returns of an invoice.
TEST_F(NotasComoAntes, TheLinkedRecordsGiveTheValuesOfTheQueryTheyReplaced) {
    exec("UPDATE KALDO_VEN.ENTIDADE SET OPTANTE_SIMPLES = 1 WHERE ID_ENTIDADE = 901");
    exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME, OPTANTE_SIMPLES, CONSUMIDOR_FINAL) VALUES (902, 'ANA', 0, 1)");
    exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME, OPTANTE_SIMPLES) VALUES (903, 'BETO', 1)");
    exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, RAZAO_SOCIAL, CGC, UF) VALUES (601, 902, 'ANA', '123', 'MG')");
    exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, RAZAO_SOCIAL, CGC, UF) VALUES (602, 903, 'BETO', '456', 'PR')");
    exec("INSERT INTO KALDO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, EMITENTE, SITUACAO, FORMA_EMISSAO, USUARIO_CRIACAO, DATA_CRIACAO) "
         "VALUES (1, 0, 'A', NULL, 'ANA', TRUNC(SYSDATE) - 2)");
    exec("INSERT INTO KALDO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, EMITENTE, SITUACAO, FORMA_EMISSAO) VALUES (2, 0, 'C', 3)");
    exec("INSERT INTO KALDO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, EMITENTE, SITUACAO, FORMA_EMISSAO) VALUES (3, 1, 'A', 1)");
    // Each document goes to two invoices, n and n + 16: document 2, with emission form 3, belongs
    // to 2 and 18.
    for (int n = 1; n <= 3; ++n)
        exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET ID_NOTA_FISCAL = :n WHERE SEQUENCIAL_NOTA_ENTRADA IN (:n, :n + 16)",
             binds({{"n", n}}));
    // Even invoices get customer 601 and odd ones 602, so 4 leads to entity 902, a final consumer
    // outside the simplified regime.
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET SEQUENCIAL_CATEGORIA_ENTRADA = 2, CODIGO_FORNECEDOR = NULL, "
         "CODIGO_CLIENTE = 600 + MOD(SEQUENCIAL_NOTA_ENTRADA, 2) + 1 WHERE SEQUENCIAL_NOTA_ENTRADA IN (4, 5, 20, 21)");
    // The same category with the supplier kept and no customer.
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET SEQUENCIAL_CATEGORIA_ENTRADA = 2 WHERE SEQUENCIAL_NOTA_ENTRADA = 6");
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET IMPORTADA = 1 WHERE SEQUENCIAL_NOTA_ENTRADA IN (7, 23)");
    exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO) VALUES (1, 4455)");
    exec("INSERT INTO KALDO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, SEQUENCIAL_PEDIDO, OPERACAO) VALUES (1, 1, 'I')");
    exec("INSERT INTO KALDO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, SEQUENCIAL_PEDIDO, OPERACAO) VALUES (2, 1, 'P')");
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET ID_BOLETIM_OCORRENCIA_DEV = SEQUENCIAL_NOTA_ENTRADA - 9 "
         "WHERE SEQUENCIAL_NOTA_ENTRADA IN (10, 11)");
    // Invoice 12 has two states, and the one with the higher id is expected. It belongs to company
    // 2 while these rows are stored under company 1, so the key alone must link them.
    const std::pair<int, const char*> recebidos[] = {{12, "AUTORIZADA"}, {12, "CANCELADA"}, {13, "AUTORIZADA"}, {29, "DENEGADA"}};
    int id = 0;
    for (auto [n, situacao] : recebidos)
        exec("INSERT INTO KALDO_FIS.MDE_CONSULTARETORNO (ID_MDECONSULTARETORNO, CODIGO_EMPRESA, CHAVE, SITUACAO_NFE, "
             "TIPO_CONSULTA) VALUES (:id, 1, :k, :s, 'NFE')",
             binds({{"id", ++id}, {"k", Value(chaveNFe(n))}, {"s", Value(situacao)}}));
    exec("INSERT INTO KALDO_NFE.HISTORICO_MANIFESTO (ID_HISTORICO_MANIFESTO, CHAVE_ACESSO, EVENTO) VALUES (3, :k, NULL)",
         binds({{"k", Value(chaveNFe(15))}}));
    exec("INSERT INTO KALDO_NFE.HISTORICO_MANIFESTO (ID_HISTORICO_MANIFESTO, CHAVE_ACESSO, EVENTO) VALUES (4, :k, '1')",
         binds({{"k", Value(chaveNFe(31))}}));
    // One freight document for invoice 16 and two for 17, which must still read as a single "Sim".
    const int multi[] = {16, 17, 17};
    for (int m = 0; m < 3; ++m)
        exec("INSERT INTO KALDO_VEN.ITEM_MULTICTE (ID_ITEM_MULTICTE, CTE_CHAVE_ACESSO) VALUES (:id, :k)",
             binds({{"id", m + 1}, {"k", Value(chaveNFe(multi[m]))}}));
    for (int d = 2; d <= 3; ++d)
        exec("INSERT INTO KALDO_VEN.DEVOLUCAO_CLIENTE (ID_DEVOLUCAO_CLIENTE, SEQUENCIAL_NOTA_ENTRADA) VALUES (:d, 14)",
             binds({{"d", d}}));

    const Busca buscas[] = {
        {"a year of every situation", true},
        {"a year of every company", true, 0},
    };
    const auto antigo = nota_entrada::referencia::sqlNotaEntrada();
    // Reads the fields of the latest search, so the reference's types have to be taken before the
    // next procura. Comparing the vectors also checks the columns' names and order.
    auto tipos = [this] {
        std::vector<std::pair<std::string, int>> t;
        for (auto* f : this->b->Q_Nota_Entrada->fields()) t.emplace_back(f->fieldName(), int(f->dataType()));
        return t;
    };
    for (const Busca& busca : buscas) {
        support::Linhas antes = procura(busca, &antigo);
        const auto tiposAntes = tipos();
        support::esperaMesmasLinhas(procura(busca), antes, busca.nome);
        EXPECT_EQ(tipos(), tiposAntes) << busca.nome;   // each column keeps its field type
    }
    // the cases are in the list: an own document's description, a bulletin's, a return's regime,
    // a received document's latest state, and the invoice with customer returns left out
    support::Linhas agora = procura({"every company", true, 0});
    // An unknown name gives the number of columns, an index past the end that valor tests before
    // reading.
    auto coluna = [&](const std::string& nome) {
        return size_t(std::find(agora.colunas.begin(), agora.colunas.end(), nome) - agora.colunas.begin());
    };
    auto valor = [&](int sequencial, const std::string& nome) -> Value {
        const size_t s = coluna("SEQUENCIAL_NOTA_ENTRADA"), c = coluna(nome);
        for (const auto& l : agora.linhas)
            if (c < l.size() && data::valueAsInteger(l[s]) == sequencial) return l[c];
        // A text no column holds, so a missing invoice is told apart from a null value.
        return Value("<sem linha>");
    };
    EXPECT_EQ(data::valueAsString(valor(2, "DESC_FORMA_EMISSAO")), "Contingência SCAN");
    EXPECT_EQ(data::valueAsString(valor(10, "DESC_BOLETIM")), "Pedido: 4455 - Integral");
    EXPECT_EQ(data::valueAsString(valor(12, "SITUACAO_MDE")), "CANCELADA");
    EXPECT_EQ(data::valueAsString(valor(17, "MULTICTE")), "Sim");
    EXPECT_EQ(data::valueAsInteger(valor(4, "ENQUADRAMENTO")), 1);
    // Asking for the number itself leaves no doubt: if invoice 14 were listed, this would be 14.
    // It is 98 days old, within the period.
    EXPECT_EQ(data::valueAsString(valor(14, "SEQUENCIAL_NOTA_ENTRADA")), "<sem linha>");
}
