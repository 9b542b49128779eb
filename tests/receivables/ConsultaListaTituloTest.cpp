// The receivable titles list's main query against the query it replaced (kept in
// TituloReceberReferencia.cpp): the same titles and the same values in every column, for
// titles in the national currency, in a foreign one, in one without today's rate and in
// none, with boletos, inconsistencies, related documents and returns, over the list's
// searches; and the searches read no large table whole.
#include "tests/receivables/TituloFixture.h"
#include "receivables/TituloReceberSql.h"
#include "tests/receivables/TituloReceberReferencia.h"
#include "tests/support/MesmasLinhas.h"
#include "tests/support/PlanoConsulta.h"

#include <algorithm>
#include <tuple>

using data::Value;
using rtl::DateTime;

namespace {

struct Busca {
    const char* nome;
    bool abertos = true, liquidados = true, vencidos = true;
    const char* campo = nullptr;   // ComboBox1's item
    const char* operador = "";
    const char* texto = "";
    int empresa = 0;               // Combo_Empresa's code
};

} // namespace

// titulos writes the data, and procura runs one search with whichever query text it is given.
// Sending the old and the new text through the same window means both get the same filters, so a
// difference in the result comes from the query.
class ListaReceber : public Receber {
protected:
    // Fifteen titles that tell the values of the list apart, and the tables around them.
    void titulos() {
        // The rows the titles refer to are written first. Client 10 gets its city through the CEP:
        // 74000000 leads to city 52, GOIANIA.
        for (const char* sql : {
                 "INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CODIGO_INDICE, CGC, UF, CIDADE) "
                 "VALUES (2, 'FRIGORIFICO DOIS', 1, '22333444000181', 'GO', 'ANAPOLIS')",
                 "INSERT INTO KALDO_FIN.INDICE (CODIGO_INDICE, DESCRICAO, MASCARA, CIFRA) VALUES (2, 'Dólar', ',0.00', 'US$')",
                 "INSERT INTO KALDO_FIN.INDICE (CODIGO_INDICE, DESCRICAO, MASCARA, CIFRA) VALUES (4, 'Euro', ',0.00', '€')",
                 "INSERT INTO KALDO_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, RAZAO_SOCIAL) VALUES (5, 'AGENTE SUL')",
                 "INSERT INTO KALDO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, TIPO, DESCRICAO) VALUES (1, 'CO', 'COBRANCA')",
                 "INSERT INTO KALDO_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO) VALUES (8, 'ABATE')",
                 "INSERT INTO KALDO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF) VALUES (52, 'GOIANIA', 'GO')",
                 "INSERT INTO KALDO_FIN.CEP (CEP, CODIGO_CIDADE) VALUES ('74000000', 52)",
                 "UPDATE KALDO_FIN.CLIENTE SET CEP = '74000000' WHERE CODIGO_CLIENTE = 10",
             })
            exec(sql);
        // No currency gets a usable rate for today. Index 2 was last quoted three days ago at
        // 5.1234, with an older 4.9 behind it; index 4 does have a row for today, but its value is
        // 0 and the last real one is 3.3 from two days ago.
        for (auto [indice, dias, valor] : {std::tuple{2, -3, 5.1234}, {2, -30, 4.9}, {4, -2, 3.3}, {4, 0, 0.0}})
            exec("INSERT INTO KALDO_FIN.COTACAO_INDICE (CODIGO_INDICE, DATA, VALOR) VALUES (:i, :d, :v)",
                 binds({{"i", indice}, {"d", hoje.addDays(dias)}, {"v", valor}}));
        // The remainders spread the cases over the keys. Title 4, for example, is worth 400.37, is
        // eight days overdue, belongs to client 10 and is the only one of origin F. Titles 5, 10
        // and 15 are settled, the multiples of 3 belong to client 11, 13 has no client and 15
        // alone has a bank account.
        for (int k = 1; k <= 15; ++k)
            titulo({.chave = k,
                    .numero = k % 2 ? "A-1" : "B-2",
                    .valor = 100.0 * k + 0.37,
                    .cliente = k == 13 ? std::nullopt : std::optional<int>(k % 3 ? 10 : 11),
                    .vencimento = hoje.addDays(k % 4 == 0 ? -8 : 6 * k),
                    .origem = k == 4 ? "F" : "D",
                    .situacao = k % 3 == 0 ? "A" : k % 3 == 1 ? "P" : "N",
                    .baixa = k % 5 == 0 ? std::optional<DateTime>(hoje.addDays(-1)) : std::nullopt,
                    .banco = k == 15 ? std::optional<int>(237) : std::nullopt,
                    .conta = k == 15 ? std::optional<int>(2371) : std::nullopt});
        // The order of these statements matters. Title 15 loses its SITUACAO_APROVACAO before the
        // approvals are dated, so it gets neither date nor user. Title 9 has lost its DATA_EMISSAO
        // by then, and null plus 1 stays null, so it has an approving user without a date. Titles
        // 2 and 4 are partly paid: 200.37 - 50 leaves 150.37 and 400.37 - 50 leaves 350.37.
        for (const char* sql : {
                 "UPDATE KALDO_FIN.TITULO_RECEBER SET VALOR_RECEBIDO = VALOR WHERE DATA_BAIXA IS NOT NULL",
                 "UPDATE KALDO_FIN.TITULO_RECEBER SET VALOR_RECEBIDO = 50, MULTA = 2, MORA_DIARIA = 0.5 "
                 "WHERE SEQUENCIAL_TITULO_RECEBER IN (2, 4)",
                 "UPDATE KALDO_FIN.TITULO_RECEBER SET CODIGO_INDICE = 2 WHERE SEQUENCIAL_TITULO_RECEBER IN (4, 5, 6, 9)",
                 "UPDATE KALDO_FIN.TITULO_RECEBER SET VALOR_CAMBIO_FATURAMENTO = 5.5 WHERE SEQUENCIAL_TITULO_RECEBER = 4",
                 "UPDATE KALDO_FIN.TITULO_RECEBER SET VALOR_LUCRO_PERDA = 123.45, CODIGO_INDICE_LUCRO_PERDA = 1 "
                 "WHERE SEQUENCIAL_TITULO_RECEBER = 6",
                 "UPDATE KALDO_FIN.TITULO_RECEBER SET CODIGO_INDICE = 4 WHERE SEQUENCIAL_TITULO_RECEBER = 7",
                 "UPDATE KALDO_FIN.TITULO_RECEBER SET CODIGO_INDICE = NULL WHERE SEQUENCIAL_TITULO_RECEBER = 8",
                 "UPDATE KALDO_FIN.TITULO_RECEBER SET DATA_EMISSAO = NULL WHERE SEQUENCIAL_TITULO_RECEBER = 9",
                 "UPDATE KALDO_FIN.TITULO_RECEBER SET CODIGO_EMPRESA = 2, CODIGO_EMPRESA_LOCAL = 2 "
                 "WHERE SEQUENCIAL_TITULO_RECEBER = 10",
                 "UPDATE KALDO_FIN.TITULO_RECEBER SET CODIGO_EMPRESA_LOCAL = 2 WHERE SEQUENCIAL_TITULO_RECEBER = 11",
                 "UPDATE KALDO_FIN.TITULO_RECEBER SET SEQUENCIAL_NOTA_SAIDA = 902 WHERE SEQUENCIAL_TITULO_RECEBER = 12",
                 "UPDATE KALDO_FIN.TITULO_RECEBER SET SEQUENCIAL_ESPECIE_TITULO = 2, CODIGO_REPRESENTANTE = 5 "
                 "WHERE SEQUENCIAL_TITULO_RECEBER = 13",
                 "UPDATE KALDO_FIN.TITULO_RECEBER SET CODIGO_EMPENHO = 999 WHERE SEQUENCIAL_TITULO_RECEBER = 14",
                 "UPDATE KALDO_FIN.TITULO_RECEBER SET CODIGO_CLIENTE_EMITENTE = 11, CODIGO_CEDENTE = 10, "
                 "SEQ_CONTA_CORRESPONDENTE = 11, BANCO_CORRESPONDENTE = 1, ID_ESPECIE_COBRANCA = 1, CODIGO_OBJETO_CUSTO = 8, "
                 "RETORNADO_CARTEIRA_COBRANCA = 1, SITUACAO_APROVACAO = NULL, CODIGO_REPRESENTANTE = 5 "
                 "WHERE SEQUENCIAL_TITULO_RECEBER = 15",
                 "UPDATE KALDO_FIN.TITULO_RECEBER SET DATA_APROVACAO = DATA_EMISSAO + 1, USUARIO_APROVACAO = 'GERENTE' "
                 "WHERE SITUACAO_APROVACAO IN ('A', 'N')",
                 // boletos: 1 and 3 clean, 2 with an inconsistency, 5 only an inconsistency
                 "INSERT INTO KALDO_FIN.TITULO_RECEBER_BOLETO (ID_TITULO_RECEBER_BOLETO, SEQUENCIAL_TITULO_RECEBER) VALUES (1, 1)",
                 "INSERT INTO KALDO_FIN.TITULO_RECEBER_BOLETO (ID_TITULO_RECEBER_BOLETO, SEQUENCIAL_TITULO_RECEBER) VALUES (2, 1)",
                 "INSERT INTO KALDO_FIN.TITULO_RECEBER_BOLETO (ID_TITULO_RECEBER_BOLETO, SEQUENCIAL_TITULO_RECEBER) VALUES (3, 2)",
                 "INSERT INTO KALDO_FIN.TITULO_RECEBER_BOLETO (ID_TITULO_RECEBER_BOLETO, SEQUENCIAL_TITULO_RECEBER) VALUES (4, 3)",
                 "INSERT INTO KALDO_FIN.TITULO_RECEB_INCONSISTENCIA (ID_TITULO_RECEB_INCONSISTENCIA, "
                 "SEQUENCIAL_TITULO_RECEBER, MENSAGEM) VALUES (1, 2, 'SEM CONTA')",
                 "INSERT INTO KALDO_FIN.TITULO_RECEB_INCONSISTENCIA (ID_TITULO_RECEB_INCONSISTENCIA, "
                 "SEQUENCIAL_TITULO_RECEBER, MENSAGEM) VALUES (2, 5, 'SEM CEP')",
                 "INSERT INTO KALDO_FIN.TITULO_RECEB_INCONSISTENCIA (ID_TITULO_RECEB_INCONSISTENCIA, "
                 "SEQUENCIAL_TITULO_RECEBER, MENSAGEM) VALUES (3, 5, 'SEM BANCO')",
                 // title 11: an export order with two containers of one invoice; title 12: an invoice returned
                 "INSERT INTO KALDO_VEN.ORDEM_VENDA (ID_ORDEM_VENDA, NUMERO_REFERENCIA_FRIGORIFICO, NUMERO_REFERENCIA_CLIENTE) "
                 "VALUES (700, 'FR-700', 'CLI-9')",
                 "INSERT INTO KALDO_VEN.INVOICE (ID_INVOICE, ID_ORDEM_VENDA) VALUES (77, 700)",
                 "INSERT INTO KALDO_VEN.CONTAINER (ID_CONTAINER, ID_INVOICE, SEQUENCIAL_PEDIDO) VALUES (1, 77, 5000)",
                 "INSERT INTO KALDO_VEN.CONTAINER (ID_CONTAINER, ID_INVOICE, SEQUENCIAL_PEDIDO) VALUES (2, 77, 5000)",
                 "INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, ESPECIE, SERIE) VALUES (901, 9001, 'NFE', '1')",
                 "INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, ESPECIE, SERIE) VALUES (902, 9002, 'NFE', '2')",
                 "INSERT INTO KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_PEDIDO, SEQUENCIAL_NOTA_SAIDA, "
                 "SEQUENCIAL_TITULO_RECEBER) VALUES (5000, 901, 11)",
                 "INSERT INTO KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_PEDIDO, SEQUENCIAL_NOTA_SAIDA, "
                 "SEQUENCIAL_TITULO_RECEBER) VALUES (NULL, 902, 12)",
                 "INSERT INTO KALDO_MAT.NOTA_DEVOLUCAO (SEQUENCIAL_NOTA_DEVOLUCAO, SEQUENCIAL_NOTA_SAIDA) VALUES (40, 902)",
                 "INSERT INTO KALDO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, ESPECIE, SERIE) "
                 "VALUES (60, 6006, 'NFE', '3')",
                 "INSERT INTO KALDO_MAT.ENTRADA_NOTA_DEVOLUCAO (ID_ENTRADA_NOTA_DEVOLUCAO, SEQUENCIAL_NOTA_DEVOLUCAO, "
                 "SEQUENCIAL_NOTA_ENTRADA) VALUES (1, 40, 60)",
             })
            exec(sql);
    }

    // The list's search with the text `sql` as the window's design text.
    support::Linhas procura(const Busca& b, const std::string& sql) {
        TF_Titulo_Receber_Novo& l = *lista;
        // B_PesquisaClick builds its search on this text, so it has to be replaced before the
        // click. It stays replaced afterwards, which is why a caller that wants the window's own
        // text must read it before the first search.
        l.sql_anterior = sql;
        l.CheckBox1->setChecked(b.abertos);
        l.CheckBox2->setChecked(b.liquidados);
        l.CheckBox3->setChecked(b.vencidos);
        // The combo is matched by code and not by position. A code that is not in the list leaves
        // the previous choice standing.
        for (size_t i = 0; i < l.Combo_Empresa->values.size(); ++i)
            if (l.Combo_Empresa->values[i] == std::to_string(b.empresa)) l.Combo_Empresa->setItemIndex(int(i));
        const auto& itens = l.ComboBox1->items();
        // The field is selected before anything below is read, because the operators offered and
        // the visibility of the period panel depend on it. Without a field the first item is
        // selected, which also undoes the choice of the search before, as the window is reused.
        l.ComboBox1->select(b.campo ? int(std::find(itens.begin(), itens.end(), b.campo) - itens.begin()) : 0);
        const auto& ops = l.ComboBox2->items();
        // An empty operator leaves whatever selecting the field has set.
        if (*b.operador) l.ComboBox2->setItemIndex(int(std::find(ops.begin(), ops.end(), b.operador) - ops.begin()));
        if (l.PanelPeriodo->visible()) {
            // Due dates lie 6 days apart per key, so the range from 10 to 40 days ahead takes in
            // titles 2, 3, 5 and 6 (12, 18, 30 and 36 days). Title 4 would fall at 24 but is
            // overdue instead.
            l.DataInicial->setDate(hoje.addDays(10));
            l.DataFinal->setDate(hoje.addDays(40));
        } else {
            // Also written when empty, so the text of an earlier search does not stay behind.
            l.Word_Search->setText(b.texto);
        }
        l.B_PesquisaClick();
        // Sorted by key, so that two queries returning the same rows in a different order count as
        // equal.
        return support::ordenadas(support::linhasDe(*l.Q_Titulo_Receber), "CHAVE");
    }
};

// Compares the two texts twice: over the window's searches, then opened directly on single titles.
TEST_F(ListaReceber, TheListsQueryReturnsTheRowsAndValuesOfTheQueryItReplaced) {
    titulos();
    // Each search is meant to reach at least one title by its own path: 9002 is the number of
    // invoice 902 on title 12, while 77, 700, "fr-" and CLI-9 lead to title 11 through order 5000
    // and its containers. "a-" and "fr-" are typed in lower case against A-1 and FR-700.
    const Busca buscas[] = {
        {"Abertos", true, false, false},
        {"Todos"},
        {"Vencidos e liquidados", false, true, true},
        {"Liquidados", false, true, false},
        {"Empresa 2", true, true, true, nullptr, "", "", 2},
        {"Número", true, true, true, "Numero Titulo", "Iniciado", "a-"},
        {"Nome fantasia", true, true, true, "Nome Fantasia Cliente", "Contendo", "eta"},
        {"Agente", true, true, true, "Agente", "=", "AGENTE SUL"},
        {"Nota de saída", true, true, true, "Nota Saida", "=", "9002"},
        {"Invoice", true, true, true, "Invoice", "=", "77"},
        {"Ordem de venda", true, true, true, "No. Ordem Venda", "=", "700"},
        {"Referência do frigorífico", true, true, true, "No. Referência Frigorífico", "Contendo", "fr-"},
        {"Referência do cliente", true, true, true, "No. Referência Cliente", "=", "CLI-9"},
        {"Boleto gerado", true, true, true, "Boleto Gerado", "=", "Sim"},
        {"Boleto não gerado", true, true, true, "Boleto Gerado", "=", "Não"},
        {"Período", true, true, true, "Data Vencimento (Período)"},
    };
    // Read before the first call of procura, which overwrites sql_anterior with the text under
    // test.
    const std::string novo = mostra().sql_anterior;
    data::Strings antigo;
    antigo = receber::referencia::SqlTituloReceber();
    for (const Busca& b : buscas) {
        support::Linhas esperado = procura(b, antigo.text());
        // Two empty results would be equal and prove nothing, so each search must find something
        // with the old query.
        EXPECT_FALSE(esperado.linhas.empty()) << b.nome;
        support::esperaMesmasLinhas(procura(b, novo), esperado, b.nome);
    }
    // the values that tell a title apart: the search above compares them
    support::Linhas todos = procura({"Todos"}, novo);
    // Fifteen titles are written and only 14, whose CODIGO_EMPENHO 999 has no row, drops out.
    // Title 11 has two containers of one invoice and still counts once; a doubled row would make
    // this 15.
    EXPECT_EQ(todos.linhas.size(), 14u) << "the title without accounting item is not listed";
    // one title, as the calling windows open it
    lista->release();
    lista = nullptr;
    // These keys hold the unusual values: partial payments (2, 4), foreign currencies (4, 7, 9),
    // no currency (8), no issue date (9), an export order (11), a returned invoice (12) and nearly
    // all the optional links (15).
    for (int chave : {2, 4, 7, 8, 9, 11, 12, 15}) {
        naChave(chave);
        // The dataset is closed before its text is replaced, here and again for the new query.
        // Both texts run on the same dataset after one naChave, so they look for the same title.
        lista->Q_Titulo_Receber->close();
        lista->Q_Titulo_Receber->sql.setText(antigo.text());
        lista->Q_Titulo_Receber->open();
        support::Linhas esperado = support::linhasDe(*lista->Q_Titulo_Receber);
        // Stops if the old query does not give exactly one row, as there would be nothing sound to
        // compare the new one with.
        ASSERT_EQ(esperado.linhas.size(), 1u) << chave;
        lista->Q_Titulo_Receber->close();
        lista->Q_Titulo_Receber->sql = receber::SqlTituloReceber();
        lista->Q_Titulo_Receber->open();
        support::esperaMesmasLinhas(support::linhasDe(*lista->Q_Titulo_Receber), esperado, "chave " + std::to_string(chave));
        // The next key needs a fresh list, so this one is released and nulled at the end of each
        // round.
        lista->release();
        lista = nullptr;
    }
}

// titulos is not called here, because the checks look at how the queries reach their tables and
// not at the rows they return. An empty list from varreduras means that no large table is read
// whole; on failure the plan is printed.
TEST_F(ListaReceber, TheListsSearchesReadNoLargeTableWhole) {
    auto& l = mostra();
    EXPECT_EQ(support::varreduras(mem.session(), *l.Q_Titulo_Receber), std::vector<std::string>{})
        << "Abertos\n" << support::planoDe(mem.session(), l.Q_Titulo_Receber->text());
    // Adds the settled and overdue titles to the open ones, which widens the search as far as the
    // boxes allow.
    for (ui::CheckBox* c : {l.CheckBox2, l.CheckBox3}) c->setChecked(true);
    l.B_PesquisaClick();
    // "Todos" reads every title of the companies: through the company index
    EXPECT_EQ(support::varreduras(mem.session(), *l.Q_Titulo_Receber), std::vector<std::string>{})
        << "Todos\n" << support::planoDe(mem.session(), l.Q_Titulo_Receber->text());
    // Narrows the same search to company 1, found by its code since its position in the combo is
    // not fixed.
    for (size_t i = 0; i < l.Combo_Empresa->values.size(); ++i)
        if (l.Combo_Empresa->values[i] == "1") l.Combo_Empresa->setItemIndex(int(i));
    l.B_PesquisaClick();
    EXPECT_EQ(support::varreduras(mem.session(), *l.Q_Titulo_Receber), std::vector<std::string>{})
        << "one company\n" << support::planoDe(mem.session(), l.Q_Titulo_Receber->text());
    // a number typed whole is found through the number, not among all the company's titles
    l.ComboBox1->select(0);   // "Numero Titulo"
    const auto& ops = l.ComboBox2->items();
    // The operator is looked up only after the field was selected, because the list of operators
    // goes with the field.
    l.ComboBox2->setItemIndex(int(std::find(ops.begin(), ops.end(), "=") - ops.begin()));
    l.Word_Search->setText("NF-12");
    l.B_PesquisaClick();
    EXPECT_EQ(support::varreduras(mem.session(), *l.Q_Titulo_Receber), std::vector<std::string>{}) << "number";
    // A search that goes through the company index passes the check above and yet reads all titles
    // of that company. This second check makes sure that the number itself is used to find the
    // row.
    EXPECT_EQ(support::soPorEmpresa(mem.session(), l.Q_Titulo_Receber->text()), std::vector<std::string>{})
        << support::planoDe(mem.session(), l.Q_Titulo_Receber->text());
}
