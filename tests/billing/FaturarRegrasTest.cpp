// The billing checks apart from the window: what "Faturar" and the billing run refuse, the
// weighing band, the release justification and the grouping comparisons.
#include <gtest/gtest.h>

#include "billing/Faturar.h"

using billing::Recusa;
using rtl::DateTime;

namespace {

// Checks the billing rules as plain functions, with neither a window nor a database. The rules
// take filled structs and return an optional refusal, or for the weight band a number. Most tests
// are tables: a row starts from data that passes or from defaults, changes what one rule looks at
// and names the exact text expected. This helper turns "no refusal" into an empty string, so
// accepted and refused rows go through the same comparison.
std::string texto(const std::optional<Recusa>& r) { return r ? r->texto : ""; }

} // namespace

TEST(FaturarRegras, FaturarRefusesDepartureStateAndBillingDay) {
    // The accepted starting point: a departure time is required and given, and the state is A. Day
    // control is left at its default, so the rows about the billing day switch it on themselves.
    const billing::RomaneioFaturar apto{.horaSaidaFaturamento = 1, .horarioSaida = "08:00", .tipoRomaneio = "A"};
    struct Case {
        const char* nome;
        billing::RomaneioFaturar r;
        std::string recusa;
    };
    // Works on a copy, so a change made for one row cannot reach another.
    auto com = [&](auto f) {
        billing::RomaneioFaturar r = apto;
        f(r);
        return r;
    };
    const std::string saida = "O horário de saída deve ser preenchido manualmente no Romaneio antes de faturar\".";
    // A departure time of blanks or " 0 " counts as missing, but only while the time is required.
    // An export list is refused even with 08:00 filled in, because it asks for a departure time of
    // its own. Under day control only state A passes; a day with no state is treated like a
    // pending one, and a closed day has its own message.
    const Case cases[] = {
        {"apto", apto, ""},
        {"sem horário", com([](auto& r) { r.horarioSaida = "  "; }), saida},
        {"horário zero", com([](auto& r) { r.horarioSaida = " 0 "; }), saida},
        {"sem exigência", com([](auto& r) { r.horaSaidaFaturamento = 0, r.horarioSaida = ""; }), ""},
        {"remessa de exportação", com([](auto& r) { r.exportacao = 1; }),
         "O horário de saída \"Simples Remessa\" deve ser preenchido manualmente no Romaneio antes de faturar\"."},
        {"pendente", com([](auto& r) { r.tipoRomaneio = "P"; }),
         "Para faturar o Romaneio deve estar com a situação \"Apto a Faturar\"."},
        {"faturado", com([](auto& r) { r.tipoRomaneio = "F"; }),
         "Para faturar o Romaneio deve estar com a situação \"Apto a Faturar\"."},
        {"autorizado", com([](auto& r) { r.tipoRomaneio = "I"; }),
         "Para faturar o Romaneio deve estar com a situação \"Apto a Faturar\"."},
        {"dia sem controle", com([](auto& r) { r.controleDataFaturamento = 1; }),
         "Operação não permitida! A Data de Faturamento escolhida não foi aberta!"},
        {"dia pendente", com([](auto& r) { r.controleDataFaturamento = 1, r.situacaoDataFaturamento = "P"; }),
         "Operação não permitida! A Data de Faturamento escolhida não foi aberta!"},
        {"dia fechado", com([](auto& r) { r.controleDataFaturamento = 1, r.situacaoDataFaturamento = "F"; }),
         "Operação não permitida! A Data de Faturamento escolhida está Fechada!"},
        {"dia aberto", com([](auto& r) { r.controleDataFaturamento = 1, r.situacaoDataFaturamento = "A"; }), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(texto(billing::validaFaturar(c.r)), c.recusa) << c.nome;
}

TEST(FaturarRegras, BillingRunRefusalsInTheirOrder) {
    using P = billing::ProdutoExportado;
    struct Case {
        const char* nome;
        billing::DadosFaturamento d;
        std::string recusa;
        // Most refusals are warnings, so only rows with another box type name it.
        ui::MsgType tipo = ui::MsgType::Warning;
    };
    // Fields a row leaves out keep their defaults, and those it names must follow the order of
    // declaration in DadosFaturamento. In the second export row PICANHA matches at 10 and 10 and
    // is passed over, while ALCATRA with 5 exported against 4.5 to bill is reported. The freight
    // rules need their parameter and do not apply to modality 1. A distribution is demanded only
    // under "A", and 'C' counts only for a frigorífico. A weighing without gross weight is
    // reported with its number and day.
    const Case cases[] = {
        {"nada a recusar", {.romaneio = 7}, ""},
        {"produto exportado sem item", {.exportados = {P{"PICANHA", 10, std::nullopt}}},
         "ATENÇÃO! Produto : PICANHA, não encontrato para o Faturamento!"},
        {"exportado diferente do peso", {.exportados = {P{"PICANHA", 10, 10}, P{"ALCATRA", 5, 4.5}}},
         "ATENÇÃO! O produto: ALCATRA, possui a quantidade a faturar de ( 4,5 ) e a quantidade exportada de ( 5 ) !"},
        {"frete sem valor", {.fechamentoFreteFaturamento = 1, .freteSemValor = true, .freteFechado = true},
         "ATENÇÃO! Valor do Frete não informado no Romaneio."},
        {"frete sem valor, outra modalidade",
         {.fechamentoFreteFaturamento = 1, .freteSemValor = true, .modalidadeFrete = 1}, ""},
        {"frete não calculado", {.romaneio = 12, .fechamentoFreteFaturamento = 1},
         "ATENÇÃO! É necessário calcular o frete na tela de fechamento, antes de realizar o faturamento do Romaneio: 12"},
        {"frete só conferido com o parâmetro", {.romaneio = 12}, ""},
        {"zazadari sem distribuição", {.distribuicaoZazadari = "A", .zazadari = 1}, "É necessário fazer a distribuição! ",
         ui::MsgType::Custom},
        {"distribuir 'C' de frigorífico", {.distribuicaoZazadari = "A", .distribuir = "C", .frigorifico = true},
         "É necessário fazer a distribuição! ", ui::MsgType::Custom},
        {"distribuir 'C' de outro ramo", {.distribuicaoZazadari = "A", .distribuir = "C"}, ""},
        {"distribuição feita", {.distribuicaoZazadari = "A", .zazadari = 1, .possuiDistribuicao = true}, ""},
        {"distribuição manual", {.distribuicaoZazadari = "M", .zazadari = 1}, ""},
        {"pesagem sem peso bruto", {.idPesagem = 31, .pesagemSemPesoBruto = DateTime::encode(2024, 6, 11, 7, 0)},
         "ATENÇÃO! A Pesagem número 31 do dia 11/06/2024 não possui \"Peso Bruto\" informado!"},
        {"pesagem obrigatória", {.obrigaConferenciaPesagem = 1},
         "Atenção! Para este romaneio é obrigatório a pesagem do caminhão. Por favor, informe a pesagem para continuar "
         "com o faturamento!",
         ui::MsgType::Error},
        {"pesagem desligada", {.desabilitarPesagemBalancao = 1, .obrigaConferenciaPesagem = 1}, ""},
    };
    for (const Case& c : cases) {
        auto r = billing::validaFaturamento(c.d);
        EXPECT_EQ(texto(r), c.recusa) << c.nome;
        // The box type exists only when there is a refusal; reading it from an empty optional
        // would be undefined.
        if (r) { EXPECT_EQ(r->tipo, c.tipo) << c.nome; }
    }
}

TEST(FaturarRegras, WeightBandAndRecordedDifference) {
    struct Case {
        double liquido, expedido, maximo, minimo;
        // The fleet's own limits; when present and complete they replace the general ones.
        std::optional<billing::BandaPeso> frota;
        double diferenca;
    };
    // Both limits still count as within the band. Beyond them the whole difference is recorded,
    // not just the excess: 1101 against 1000 gives 101, not 1. A difference of 50 fits the general
    // band of 100 and 50 but exceeds the fleet's 20, so it is recorded; with a fleet minimum of 0
    // the general band applies again and the result is 0.
    const Case cases[] = {
        {1100, 1000, 100, 50, std::nullopt, 0},        // exactly the maximum
        {1101, 1000, 100, 50, std::nullopt, 101},
        {950, 1000, 100, 50, std::nullopt, 0},         // exactly minus the minimum
        {949.5, 1000, 100, 50, std::nullopt, -50.5},
        {1050, 1000, 100, 50, billing::BandaPeso{20, 10}, 50},    // the fleet's band
        {1050, 1000, 100, 50, billing::BandaPeso{20, 0}, 0},      // the fleet needs both limits
    };
    for (const Case& c : cases) {
        // The band is chosen first, and the difference is then measured against it alone.
        auto banda = billing::bandaPeso(c.maximo, c.minimo, c.frota);
        EXPECT_DOUBLE_EQ(billing::diferencaPeso(c.liquido, c.expedido, banda), c.diferenca) << c.liquido;
    }
}

TEST(FaturarRegras, JustificationNeedsTenCharactersBesidesBlanks) {
    // Thirteen characters in all, but only nine once the outer blanks are gone.
    EXPECT_EQ(texto(billing::validaJustificativa("  123456789  ")),
              "A justificativa deverá conter pelo menos 10 (Dez) caracteres!");
    // Seven letters, a blank and two more letters make exactly ten, so the blank inside the text
    // counts and only the outer ones are dropped.
    EXPECT_EQ(texto(billing::validaJustificativa("balança ok")), "");   // accents count as one
}

TEST(FaturarRegras, GroupingComparesEveryListWithTheFirst) {
    // Filled by position with text literals only, so the compiler would not notice two values that
    // were swapped or shifted by a new member.
    const billing::RomaneioAgrupar ref{"12/06/2024", "12/06/2024", "ABC1D23", "4", "5", "6", "I", "", "", "0"};
    struct Case {
        // A plain function pointer is enough because the lambdas capture nothing; one with a
        // capture would not convert.
        void (*muda)(billing::RomaneioAgrupar&);
        std::string recusa;
    };
    const std::string p = "Para continuar todos os romaneios selecionados devem ";
    // The first row compares the reference with an unchanged copy and must pass. An empty billing
    // date counts as different, not as unknown. The last three rows are not comparisons: a
    // manifest, a master list or being a master is refused whatever the reference holds, and the
    // reference's own rm of "0" means it is not one.
    const Case cases[] = {
        {[](auto&) {}, ""},
        {[](auto& r) { r.data = "13/06/2024"; }, p + "ser da mesma \"Data\"."},
        {[](auto& r) { r.dataFaturamento = ""; }, p + "ser da mesma \"Data Faturamento\"."},
        {[](auto& r) { r.placa = "XYZ"; }, p + "ter a mesma \"Placa\"."},
        {[](auto& r) { r.veiculo = "9"; }, p + "ter o mesmo \"Veículo\"."},
        {[](auto& r) { r.transportadora = "9"; }, p + "ser a mesma \"Transportadora\"."},
        {[](auto& r) { r.motorista = "9"; }, p + "o mesmo \"Motorista\"."},
        {[](auto& r) { r.tipoRomaneio = "F"; }, p + "estar \"Faturados\" e \"Autorizados\"."},
        {[](auto& r) { r.idMdfe = " 3 "; }, "Para continuar nenhum romaneio selecionado pode ter MDF-e relacionado."},
        {[](auto& r) { r.mestre = "10"; }, "Para continuar nenhum romaneio selecionado pode ter \"Romaneio Mestre\"."},
        {[](auto& r) { r.rm = "1"; }, "Para continuar nenhum romaneio selecionado pode ser um \"Romaneio Mestre\"."},
    };
    for (const Case& c : cases) {
        // A fresh copy for every row, so that exactly one field differs from the reference.
        billing::RomaneioAgrupar r = ref;
        c.muda(r);
        EXPECT_EQ(texto(billing::validaAgrupamento(ref, r)), c.recusa) << c.recusa;
    }
}
