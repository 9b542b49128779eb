// The notice of the NF-e numbers an undone billing leaves unused.
#include <gtest/gtest.h>

#include "framework/routines/NumerosSemUso.h"

using U_KALDO::NumeroSemUso;

// An empty list gives no text at all, and one number takes the singular wording. In the last case
// 1012 comes twice but is named once; series and numbers are sorted, so series 1 precedes series 2
// although it was given later. Each series starts after a carriage return.
TEST(NumerosSemUso, TheNoticeNamesEachNumberOnceBySeries) {
    const std::string um = "O número da NF-e abaixo ficou sem uso com o faturamento desfeito e deve ser inutilizado na "
                           "SEFAZ (\"Inutilizar\", no console de documentos eletrônicos):";
    const std::string varios = "Os números da NF-e abaixo ficaram sem uso com o faturamento desfeito e devem ser "
                               "inutilizados na SEFAZ (\"Inutilizar\", no console de documentos eletrônicos):";
    struct Caso {
        std::vector<NumeroSemUso> numeros;
        std::string aviso;
    } casos[] = {
        {{}, ""},
        {{{"1", 1011}}, um + "\rSérie 1: 1011"},
        {{{"2", 7}, {"1", 1012}, {"1", 1011}, {"1", 1012}}, varios + "\rSérie 1: 1011, 1012\rSérie 2: 7"},
    };
    for (const Caso& c : casos) EXPECT_EQ(U_KALDO::avisoInutilizacao(c.numeros), c.aviso);
}
