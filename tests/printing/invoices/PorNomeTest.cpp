#include <gtest/gtest.h>

#include "Impressao.h"
#include "framework/routines/Sessao.h"
#include "framework/shell/Library.h"

namespace teste {
namespace {

using PorNome = Impressao;

// The name configured in imprime_nota_saida reaches the routine; a wrong name does not.
TEST_F(PorNome, ConfiguredNameRunsTheLayout)
{
    insere({.seq = 1});
    itens(1, {{.codigo = 101, .descricao = "PICANHA", .peso = 1, .unitario = 1, .total = 1}});
    seleciona({1});
    exec("UPDATE KALDO.CONFIG_KALDO SET IMPRIME_NOTA_SAIDA = ' ex_ImpressaoNotaSaidaQuistal '");
    shell::ImprimePorNome(U_KALDO::ConfigValue("imprime_nota_saida"), &F_Nota_Faturada);
    ASSERT_EQ(janela.RDprint.jobs().size(), 1u);
    EXPECT_EQ(janela.RDprint.lastJob().pages[0].grid()[3].substr(127, 6), "000123");
    EXPECT_EQ(valor("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA").string(), "I");

    for (const char* nome : {"", "ex_impressaonotasaidaquistal", "ImpressaoNotaSaidaQuistal"})
        EXPECT_THROW(shell::ImprimePorNome(data::Value(nome), &F_Nota_Faturada), shell::ErroCarregandoDll) << nome;
}

} // namespace
} // namespace teste
