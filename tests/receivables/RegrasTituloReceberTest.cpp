// Rules of the receivable titles that need no database.
#include <gtest/gtest.h>

#include "platform/rtl/Exceptions.h"
#include "receivables/RegrasTituloReceber.h"

using namespace receber;

// Input is trimmed and matched without regard to case, and "nao" passes with or without its
// accent, so " SIM " gives "Sim". A word that is neither yes nor no, such as "talvez", comes back
// as typed instead of being turned into one of them.
TEST(RegrasReceber, TheBoletoStateIsWrittenAsTheListStoresIt) {
    struct Caso {
        const char *digitado, *esperado;
    } casos[] = {{"sim", "Sim"}, {" SIM ", "Sim"}, {"nao", "Não"}, {"NÃO", "Não"}, {"talvez", "talvez"}};
    for (const Caso& c : casos) EXPECT_EQ(NormalizaGerado(c.digitado), c.esperado) << c.digitado;
}

// Each line names its criterion in a leading marker and holds "==" where the operator goes.
// "Iniciado" is a choice of the list that becomes LIKE, so "N == :N" turns into "N LIKE :N" while
// the markers around it stay.
TEST(RegrasReceber, TheOperatorSlotTakesLikeOrTheOperatorOnlyInTheLinesOfItsCriterion) {
    std::vector<std::string> l{"/*CRITERIO-00(I)*/ AND N == :N /*CRITERIO-00(F)*/", "/*CRITERIO-11(R) AND V == ::V"};
    EXPECT_EQ(AplicaOperador(l, "CRITERIO-00", "Iniciado")[0], "/*CRITERIO-00(I)*/ AND N LIKE :N /*CRITERIO-00(F)*/");
    EXPECT_EQ(AplicaOperador(l, "CRITERIO-00", "<=")[1], l[1]);
    EXPECT_EQ(AplicaOperador(l, "CRITERIO-11", "<>")[1], "/*CRITERIO-11(R) AND V <> ::V");
    // only the operators of the list reach the SQL
    for (const char* ataque : {"= 1 OR 1 = 1 OR ID =", "", "= 2 UNION SELECT 9, NULL, SENHA FROM X WHERE SENHA <>"})
        EXPECT_THROW(AplicaOperador(l, "CRITERIO-00", ataque), rtl::Exception) << ataque;
}

// Removed lines are emptied, not erased, so the lines before the marker keep their positions. The
// continuation "  , 2" belongs to the order and is emptied with it. In the nested case only an
// ORDER BY outside all parentheses counts, in either letter case, and the parenthesis inside the
// quoted ')ORDER BY' must not count as closing one.
TEST(RegrasReceber, ATextWithoutTheOrderMarkerLosesItsOrderByAndGetsTheMarker) {
    EXPECT_EQ(GaranteMarcadorOrdenacao({"SELECT 1", "ORDER BY 1", "  , 2"}),
              (std::vector<std::string>{"SELECT 1", "", "", "/*ORDENACAO*/"}));
    // an inner query's order (the global filter's wrapping, a window function) is kept
    EXPECT_EQ(GaranteMarcadorOrdenacao({"SELECT * FROM ( SELECT A, ROW_NUMBER() OVER (ORDER BY B) R", "ORDER BY A) X",
                                        "where (X.A = ')ORDER BY')", "order by A"}),
              (std::vector<std::string>{"SELECT * FROM ( SELECT A, ROW_NUMBER() OVER (ORDER BY B) R", "ORDER BY A) X",
                                        "where (X.A = ')ORDER BY')", "", "", "/*ORDENACAO*/"}));
    // A text that already has the marker comes back unchanged, with no second marker.
    std::vector<std::string> com{"SELECT 1", "/*ORDENACAO*/"};
    EXPECT_EQ(GaranteMarcadorOrdenacao(com), com);
    EXPECT_EQ(Ordenacao({{"A", false}, {"B", true}}), "A ASC,B DESC ");
}

// The limit is inclusive: 600 paid, 300 in titles and a new 100.00 make exactly 1000, which
// passes; 100.01 makes 1000.01 and is refused. The message gives the titles and the new value
// together, 300 + 100.01 = 400,01, and the paid 600 apart.
TEST(RegrasReceber, ReimbursementsMayReachTheAdvanceButNotPassIt) {
    const Adiantamento a{.valorPago = 600, .totalTitulo = 300, .valorAdiantamento = 1000, .dataCriacao = "03/06/2024"};
    EXPECT_FALSE(RessarcimentoExcedido(100.00, a));
    auto r = RessarcimentoExcedido(100.01, a);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, "Este título pertence a um Adiantamento de Fornecedores do dia 03/06/2024.A somatória dos "
                  "ressarcimentos: 400,01 com valor compensado :600,00, ultrapassa o valor do adiantamento:1000,00. "
                  "Por Favor, verifique!");
}

TEST(RegrasReceber, TheApprovalPanelFollowsTheSituation) {
    struct Caso {
        const char* situacao;
        const char *botao, *rotulo;
        ui::Color fundo;
    } casos[] = {
        {"P", "Enviar Aprovação", "Aprovação", ui::rgb(43, 120, 228)},
        {"", "Retornar Edição", "Aprovação", ui::rgb(43, 120, 228)},   // pending colour, return button
        {"N", "Retornar Edição", "Aprovação", ui::clYellow},
        {"A", "Retornar Edição", "Aprovação", ui::rgb(0, 158, 15)},
        {"R", "Retornar Edição", "Reprovação", ui::clRed},
    };
    // Only "P" offers to send; the other states, the empty one included, offer the return to
    // editing.
    for (const Caso& c : casos) {
        PainelAprovacao p = Aprovacao(c.situacao);
        EXPECT_EQ(p.botao, c.botao) << c.situacao;
        EXPECT_EQ(p.rotulo, c.rotulo) << c.situacao;
        EXPECT_EQ(p.fundo, c.fundo) << c.situacao;
    }
}
