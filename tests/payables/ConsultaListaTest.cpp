// The payables list's main query against the query it replaced (kept in
// TituloPagarReferencia.cpp): the same titles and the same values in every column, for
// national and foreign titles with approvals, settlements, modalities, exchange contracts
// and export invoices, over the list's searches.
#include "tests/payables/Fixture.h"
#include "tests/payables/TituloPagarReferencia.h"
#include "tests/support/MesmasLinhas.h"
#include "tests/support/PlanoConsulta.h"

#include <tuple>

using data::Value;
using rtl::DateTime;

namespace {

// One search as the clerk would set it up in the list window. The defaults leave the field and its
// text out and keep the company box on the item whose value is "0", so a row in the table names
// only what it changes.
struct Busca {
    const char* nome;
    // These go to CheckBox1, CheckBox2 and CheckBox3 in this order.
    bool abertos, liquidados, vencidos;
    int campo = -1;               // ComboBox1's item, -1 for none
    const char* texto = "";
    int empresa = 0;              // Combo_Empresa's code
};

} // namespace

// Fills one set of titles, then runs each search twice through the same window, once with the old
// text and once with the new, and compares the two results column by column. The titles differ on
// purpose, so that a wrong join or a wrong choice among several rows shows up as a differing
// value.
TEST_F(Pagar, TheListsQueryReturnsTheRowsAndValuesOfTheQueryItReplaced) {
    // Two quotes of currency 2 with different values, so the queries have more than one rate
    // before them for the foreign titles 6 to 8.
    exec("INSERT INTO KALDO_FIN.COTACAO_INDICE (CODIGO_INDICE, DATA, VALOR) VALUES (2, :d, 5.1234)",
         binds({{"d", hoje.addDays(-3)}}));
    exec("INSERT INTO KALDO_FIN.COTACAO_INDICE (CODIGO_INDICE, DATA, VALOR) VALUES (2, :d, 4.9)",
         binds({{"d", hoje.addDays(-30)}}));
    // The remainders spread the cases over twelve titles. For example, k = 4, 8 and 12 fell due
    // eight days ago, k = 5 and 10 were settled yesterday, and k = 12 alone belongs to company 2.
    // Title 5 is worth 500.37 and title 10 is worth 1000.37, the exact sums paid below.
    for (int k = 1; k <= 12; ++k)
        titulo({.chave = k,
                .numero = k % 2 ? "A-1" : "B-2",
                .valor = 100.0 * k + 0.37,
                .fornecedor = k % 3 ? 10 : 11,
                .vencimento = hoje.addDays(k % 4 == 0 ? -8 : 6 * k),
                .origem = k == 7 || k == 8 ? "T" : "D",
                .especie = k == 11 ? 2 : 1,
                .situacao = k % 2 ? "A" : "N",
                .baixa = k % 5 == 0 ? std::optional<DateTime>(hoje.addDays(-1)) : std::nullopt,
                .empresa = k == 12 ? 2 : 1,
                .nota = k == 4 || k == 5 ? 500 : 0,
                .indice = k >= 6 && k <= 8 ? 2 : 1});
    // Penalty, daily interest and a discount still open for two days, on title 4, which is
    // overdue, and on titles 3 and 6, which are not yet due. Title 6 is also in the foreign
    // currency.
    exec("UPDATE KALDO_FIN.TITULO_PAGAR SET MULTA = 2, MORA_DIARIA = 0.5, DESCONTO = 10, DATA_DESCONTO = :d "
         "WHERE SEQUENCIAL_TITULO_PAGAR IN (3, 4, 6)",
         binds({{"d", hoje.addDays(2)}}));
    // Title 7 gets two contracts with different values, while title 8, of the same origin and
    // currency, has none.
    exec("INSERT INTO KALDO_FIN.CONTRATO_CAMBIO (ID_CONTRATO_CAMBIO, SEQUENCIAL_TITULO_PAGAR, VALOR_CAMBIO) VALUES (1, 7, 5.5)");
    exec("INSERT INTO KALDO_FIN.CONTRATO_CAMBIO (ID_CONTRATO_CAMBIO, SEQUENCIAL_TITULO_PAGAR, VALOR_CAMBIO) VALUES (2, 7, 5.25)");
    // approvals and visas: title 1 twice approved (the later one counts), title 2 visaed by two at once
    for (auto [id, chave, tipo, usuario, dias] :
         {std::tuple{1, 1, "A", "CARLA", -5}, {2, 1, "A", "BRUNO", -2}, {3, 1, "V", "ANA", -6}, {4, 2, "V", "DIEGO", -1},
          {5, 2, "V", "CAIO", -1}, {6, 6, "A", "ANA", -4}, {7, 9, "X", "ZECA", -1}})
        exec("INSERT INTO KALDO_FIN.TITULO_PAGAR_APROVACAO (ID_TITULO_PAGAR_APROVACAO, SEQUENCIAL_TITULO_PAGAR, TIPO, "
             "USUARIO, DATA) VALUES (:id, :k, :t, :u, :d)",
             binds({{"id", id}, {"k", chave}, {"t", tipo}, {"u", usuario}, {"d", hoje.addDays(dias + 0.25)}}));
    // Account 1 is complete. Account 2 below has no NUMERO_CONTA, so a null account number passes
    // through the payment columns as well.
    exec("INSERT INTO KALDO_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, CODIGO_BANCO, CODIGO_AGENCIA, NUMERO_CONTA) "
         "VALUES (1, 237, '1234', '5678')");
    exec("INSERT INTO KALDO_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, CODIGO_BANCO, CODIGO_AGENCIA) VALUES (2, 341, '9')");
    // Movements 1 and 3 belong to account 1, movement 2 to account 2. Title 1 is therefore paid
    // through two accounts and title 2 through one.
    for (auto [m, conta, doc] : {std::tuple{1, 1, "77"}, {2, 2, "78"}, {3, 1, "99"}})
        exec("INSERT INTO KALDO_FIN.MOVIMENTO_BANCARIO (SEQUENCIAL_MOVIMENTO_BANCARIO, SEQUENCIAL_CONTA_CORRENTE, ESPECIE, "
             "DOCUMENTO) VALUES (:m, :c, 'CH', :d)",
             binds({{"m", m}, {"c", conta}, {"d", doc}}));
    // Title 1 is worth 100.37 and receives 50 and 25 gross, so it stays partly paid. The second
    // payment's net value is 24, which keeps gross and net apart.
    pagamento(1, 1, 50, 50, hoje.addDays(-2), 1);
    pagamento(2, 1, 25, 24, hoje.addDays(-1), 2);
    pagamento(3, 2, 40, 40, hoje, 3);
    pagamento(4, 5, 500.37, 500.37, hoje.addDays(-1), 3);
    // No movement is given, so this payment has no bank account behind it.
    pagamento(5, 6, 100, 98, hoje.addDays(-1));
    pagamento(6, 10, 1000.37, 1000.37, hoje.addDays(-1));
    // The pagamento helper leaves the rate out. It is set here because title 6 is in currency 2
    // while the helper writes its payments in currency 1.
    exec("UPDATE KALDO_FIN.PAGAMENTO_TITULO SET VALOR_COTACAO = 5 WHERE ID_PAGAMENTO_TITULO = 5");
    // Title 1 has two modalities, titles 2 and 3 have one, and the others have none.
    for (auto [id, chave, descricao] : {std::tuple{1, 1, "BOLETO"}, {2, 1, "PIX"}, {3, 2, "BOLETO"}, {4, 3, "TED"}})
        exec("INSERT INTO KALDO_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, SEQUENCIAL_TITULO_PAGAR, "
             "DESCRICAO_MODALIDADE) VALUES (:id, :k, :d)",
             binds({{"id", id}, {"k", chave}, {"d", descricao}}));
    for (auto [ov, frig] : {std::pair{7, "F-7"}, {8, "F-8"}})
        exec("INSERT INTO KALDO_VEN.ORDEM_VENDA (ID_ORDEM_VENDA, NUMERO_REFERENCIA_FRIGORIFICO) VALUES (:o, :f)",
             binds({{"o", ov}, {"f", frig}}));
    // Invoices 1 and 2 belong to orders 7 and 8 (iv + 6), and both hang on entry note 500.
    for (int iv : {1, 2}) {
        exec("INSERT INTO KALDO_VEN.INVOICE (ID_INVOICE, ID_ORDEM_VENDA) VALUES (:i, :o)", binds({{"i", iv}, {"o", iv + 6}}));
        exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA_INVOICE (SEQUENCIAL_NOTA_ENTRADA, ID_INVOICE) VALUES (500, :i)",
             binds({{"i", iv}}));
    }
    // Title 5 carries note 500 itself, but its due-date row names 501. Title 6 has no note of its
    // own and reaches 500 only through such a row.
    exec("INSERT INTO KALDO_MAT.VENCIMENTOS_NOTA (SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_TITULO_PAGAR) VALUES (501, 5)");
    exec("INSERT INTO KALDO_MAT.VENCIMENTOS_NOTA (SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_TITULO_PAGAR) VALUES (500, 6)");
    // An electronic payment item without a RETORNO value, for title 4.
    exec("INSERT INTO KALDO_FIN.ITEM_PAGAMENTO_ELETRONICO (ID_ITEM_PAGAMENTO_ELETRONICO, SEQUENCIAL_TITULO_PAGAR) VALUES (1, 4)");
    exec("INSERT INTO KALDO_FIN.CONTA_CORRENTE_ENTIDADE (ID_CONTA_CORRENTE_ENTIDADE, ID_ENTIDADE_FAVORECIDO) VALUES (1, 110)");
    // Supplier 11 belongs to entity 110, the holder of the account inserted just above.
    exec("UPDATE KALDO_FIN.TITULO_PAGAR SET ID_CONTA_CORRENTE_ENTIDADE = 1, CODIGO_FAVORECIDO = 11 "
         "WHERE SEQUENCIAL_TITULO_PAGAR = 3");

    // The searches without a field come first because a campo of -1 leaves ComboBox1 as it stands.
    // Placed after "Número", such a search would run with that field still chosen.
    const Busca buscas[] = {
        {"Abertos", true, false, false},
        {"Todos", true, true, true},
        {"Vencidos e liquidados", false, true, true},
        {"Empresa 2", true, true, true, -1, "", 2},
        {"Número", true, true, true, 0, "A-1"},
        {"Ordem de venda", true, true, true, 11, "7, 8"},
    };
    // The new text is read from the window before procura overwrites it. The call also creates the
    // list that procura works on.
    const std::string novo = mostra().sql_titulo_pagar;
    data::Strings antigo;
    antigo = pagar::referencia::SqlTituloPagar();
    // Puts the given text into the list, sets the controls and presses search as the clerk would.
    // The rows come back ordered by key, so the comparison does not depend on the order in which a
    // query returns them.
    auto procura = [&](const Busca& b, const std::string& texto) {
        TF_Titulo_Pagar& l = *lista;
        l.sql_titulo_pagar = texto;
        controle<ui::CheckBox>(l, "CheckBox1")->setChecked(b.abertos);
        controle<ui::CheckBox>(l, "CheckBox2")->setChecked(b.liquidados);
        controle<ui::CheckBox>(l, "CheckBox3")->setChecked(b.vencidos);
        auto* empresa = controle<ui::ComboBox>(l, "Combo_Empresa");
        // The company is found by its code in values, since the item's position is not the code.
        for (size_t i = 0; i < empresa->values.size(); ++i)
            if (empresa->values[i] == std::to_string(b.empresa)) empresa->setItemIndex(int(i));
        if (b.campo >= 0) controle<ui::ComboBox>(l, "ComboBox1")->select(b.campo);
        controle<ui::Edit>(l, "Word_Search")->setText(b.texto);
        l.B_PesquisaClick();
        return support::ordenadas(support::linhasDe(*l.Q_TituloPagar), "SEQUENCIAL_TITULO_PAGAR");
    };
    for (const Busca& b : buscas) {
        support::Linhas esperado = procura(b, antigo.text());
        // Two empty results would be equal and prove nothing, so a search has to find at least one
        // title.
        EXPECT_FALSE(esperado.linhas.empty()) << b.nome;
        support::esperaMesmasLinhas(procura(b, novo), esperado, b.nome);
    }
    // one title, as the calling windows open it
    for (int chave : {1, 6, 7}) {
        // naChave opens the query directly, without a search, so the text must also be put into
        // the query's own sql. Title 1 has payments and approvals, title 6 is foreign and partly
        // paid, and title 7 has the exchange contracts.
        lista->sql_titulo_pagar = antigo.text();
        lista->Q_TituloPagar->sql.setText(antigo.text());
        support::Linhas esperado = support::linhasDe(*naChave(chave).Q_TituloPagar);
        // naChave closes the query, gives the three parameters their values again and reopens it,
        // so the rows now come from the new text.
        lista->Q_TituloPagar->sql.setText(novo);
        support::esperaMesmasLinhas(support::linhasDe(*naChave(chave).Q_TituloPagar), esperado, "chave " + std::to_string(chave));
    }
}

// Runs the list's real searches and expects no table name back from varreduras. The first check
// uses the boxes as the window sets them when shown.
TEST_F(Pagar, TheListsSearchesReadNoLargeTableWhole) {
    auto& l = mostra();
    EXPECT_EQ(support::varreduras(mem.session(), *l.Q_TituloPagar), std::vector<std::string>{}) << "Abertos";
    // CheckBox1 is still checked from the start, so the three situations are now on together.
    for (const char* c : {"CheckBox2", "CheckBox3"}) controle<ui::CheckBox>(l, c)->setChecked(true);
    l.B_PesquisaClick();
    // "Todos" reads every title of the companies: through the company index
    EXPECT_EQ(support::varreduras(mem.session(), *l.Q_TituloPagar), std::vector<std::string>{}) << "Todos";
}

// Guards the test above: if varreduras reported nothing whatever the query, that test would pass
// for no reason. A read without a condition must be named, with the schema and the table joined by
// two underscores.
TEST_F(Pagar, TheScanCheckSeesATableReadWhole) {
    EXPECT_EQ(support::varreduras(mem.session(), "SELECT NUMERO_TITULO FROM KALDO_FIN.TITULO_PAGAR"),
              std::vector<std::string>{"KALDO_FIN__TITULO_PAGAR"});
    // The same table read by its key must not be reported.
    EXPECT_EQ(support::varreduras(mem.session(), "SELECT NUMERO_TITULO FROM KALDO_FIN.TITULO_PAGAR "
                                                 "WHERE SEQUENCIAL_TITULO_PAGAR = 1"),
              std::vector<std::string>{});
}
