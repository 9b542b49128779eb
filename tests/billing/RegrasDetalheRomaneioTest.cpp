// Rules of the load-list detail window without the database: dispatch and warehouse lines,
// closing checks, freight figures, credit limits and freight payments.
#include <gtest/gtest.h>

#include "billing/PesosExpedicao.h"
#include "billing/RegrasDetalheRomaneio.h"
#include "framework/routines/Texto.h"
#include "platform/rtl/Exceptions.h"

using namespace billing;

namespace {

// A dispatch line in the station's fixed columns.
std::string linhaExpedicao(const std::string& pedido, const std::string& caixa1, const std::string& caixa2,
                           const std::string& produto, const std::string& peso, const std::string& embalagem,
                           const std::string& quantidade, const std::string& data) {
    // Each field overwrites the blanks from its 1-based column on, so "000101" at column 1 fills
    // indexes 0 to 5. What no field covers stays blank. The replaced length equals the text's own
    // length, which keeps the later columns in place as long as the text ends by column 80.
    std::string l(80, ' ');
    auto poe = [&l](int coluna, const std::string& t) { l.replace(size_t(coluna - 1), t.size(), t); };
    poe(1, pedido);
    poe(8, caixa1);
    poe(17, caixa2);
    poe(29, produto);
    poe(39, peso);
    poe(48, embalagem);
    poe(56, quantidade);
    poe(63, data);   // yyyymmddhhmm from column 63 on (hour at 72)
    return l;
}

// The blank matters: eight date digits from column 63 end at 70, the blank takes 71, and the hour
// lands on 72.
std::string dataLinha(const char* ymd, const char* hm) { return std::string(ymd) + " " + hm; }

} // namespace

// Box fields that are all zeros give a derived number: "9", product "0057" and the first six
// weight digits "001234" make 90057001234. The batch id expected here is that number, nine zeros,
// the product, the weight digits 0012 and 345, a 0, and the production date as yymmdd.
TEST(RegrasDetalheRomaneio, DispatchLineGivesBoxNumberAndBatchIdFromItsFields) {
    auto c = LeLinhaExpedicao(linhaExpedicao("000101", "00000000", "000", "0057", "0012,345", "000,500", "001",
                                             dataLinha("20240307", "1430")),
                              1, "000101.EXP");
    EXPECT_EQ(c.pedido, 101);
    EXPECT_EQ(c.caixa, "90057001234");
    EXPECT_EQ(c.idLote, "90057001234000000000" "0057" "0012" "345" "0" "24" "03" "07");
    EXPECT_DOUBLE_EQ(c.peso, 12.345);
    EXPECT_DOUBLE_EQ(c.pesoEmbalagem, 0.5);
    EXPECT_EQ(c.producao, rtl::DateTime::encode(2024, 3, 7, 14, 30));

    // When the station did send a box number, its two fields are simply joined, 12345678 and 901,
    // and nothing is derived from product or weight.
    auto d = LeLinhaExpedicao(linhaExpedicao("000101", "12345678", "901", "0057", "0012,345", "000,500", "001",
                                             dataLinha("20240307", "1430")),
                              2, "000101.EXP");
    EXPECT_EQ(d.caixa, "12345678901");
}

// The expected texts are compared whole, so file name, line number, field label and quoted value
// are all fixed by this test.
TEST(RegrasDetalheRomaneio, DispatchLineThatCannotBeReadNamesFileLineAndField) {
    struct Caso {
        std::string linha, mensagem;
    };
    const std::string data = dataLinha("20240307", "1430");
    // Three cases spoil one field each: a letter in the order, a point where the weight needs a
    // comma, and month 13, which is quoted back in yyyy-mm-dd form. The last line stops after the
    // order number; the blank box fields raise nothing, and the product is the first field
    // refused.
    const Caso casos[] = {
        {linhaExpedicao("00A101", "00000000", "000", "0057", "0012,345", "000,500", "001", data),
         "Arquivo 000101.EXP, linha 3: o campo pedido não é válido (\"00A101\")."},
        {linhaExpedicao("000101", "00000000", "000", "0057", "0012.345", "000,500", "001", data),
         "Arquivo 000101.EXP, linha 3: o campo peso não é válido (\"0012.345\")."},
        {linhaExpedicao("000101", "00000000", "000", "0057", "0012,345", "000,500", "001", dataLinha("20241307", "1430")),
         "Arquivo 000101.EXP, linha 3: o campo data de produção não é válido (\"2024-13-07 14:30\")."},
        {"000101", "Arquivo 000101.EXP, linha 3: o campo produto não é válido (\"\")."},
    };
    for (const auto& c : casos) {
        try {
            LeLinhaExpedicao(c.linha, 3, "000101.EXP");
            // Reached only when the line was accepted. Without it a reader that stopped refusing
            // bad lines would pass unnoticed, since the checks sit in the catch block.
            ADD_FAILURE() << c.mensagem;
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.message(), c.mensagem);
        }
    }
}

TEST(RegrasDetalheRomaneio, DispatchFileGivesItsBoxesWithTheirLinesInFileOrder) {
    const std::string data = dataLinha("20240307", "1430");
    const std::string a = linhaExpedicao("000101", "00000000", "000", "0057", "0012,345", "000,500", "001", data);
    const std::string b = linhaExpedicao("000101", "12345678", "901", "0058", "0010,000", "000,500", "002", data);
    struct Caso {
        std::string texto;
        std::vector<std::pair<int, std::string>> caixas;   // line, product
    };
    const Caso casos[] = {
        {a + "\r\n" + b + "\r\n", {{1, "0057"}, {2, "0058"}}},
        {a + "\n\n   \r\n" + b, {{1, "0057"}, {4, "0058"}}},   // blank lines counted, the last without a break
        {"", {}},
        {"\r\n \n", {}},
    };
    for (const auto& c : casos) {
        std::vector<std::pair<int, std::string>> lidas;
        LeArquivoExpedicao(c.texto, "000101.EXP",
                           [&](CaixaExpedicao&& cx, int linha) { lidas.emplace_back(linha, cx.codigoProduto); });
        EXPECT_EQ(lidas, c.caixas) << c.texto;
    }

    // Each box is handed over before the next line is read; a bad line stops the file there.
    std::vector<int> lidas;
    try {
        LeArquivoExpedicao(a + "\n" + b.substr(0, 40) + "\n" + b, "000101.EXP",
                           [&](CaixaExpedicao&&, int linha) { lidas.push_back(linha); });
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.message(), "Arquivo 000101.EXP, linha 2: o campo peso da embalagem não é válido (\"\").");
    }
    EXPECT_EQ(lidas, std::vector<int>{1});
    // An exception raised by the receiver has to leave the reader too, so that a caller can refuse
    // a box while the file is being read. Only the exception type is checked here.
    EXPECT_THROW(LeArquivoExpedicao(a + "\n" + b, "000101.EXP",
                                    [](CaixaExpedicao&&, int linha) {
                                        if (linha == 1) throw rtl::Exception("o produto não consta no pedido");
                                    }),
                 rtl::Exception);
}

TEST(RegrasDetalheRomaneio, WarehouseLineIsCutByTheLayout) {
    // Each entry is a field name, a 1-based start column and a width: the quantity fills columns
    // 13 to 17 and the weight 18 to 25.
    const std::vector<CampoLayout> layout = {
        {"SEQUENCIAL_PEDIDO", 1, 6}, {"CODIGO_PRODUTO", 7, 6}, {"QUANTIDADE", 13, 5}, {"PESO", 18, 8}, {"CARGA", 26, 4}};
    struct Caso {
        std::string linha;
        std::int64_t pedido;
        std::string produto;
        double quantidade, peso;
    };
    // The product loses its leading zeros, "000123" becoming "123". A quantity or weight that is
    // not a number turns into 0 without an error, as "12,5" and "abc" show. The lines without a
    // CARGA value are accepted as well.
    const Caso casos[] = {
        {"000101000123   12  150.5 C1", 101, "123", 12, 150.5},
        {"000101000123 12.5 150.500C1", 101, "123", 12.5, 150.5},
        {"000101000123 12,5   150.5C1", 101, "123", 0, 150.5},   // a comma is not the decimal separator
        {"000101000123    3     abc", 101, "123", 3, 0},
    };
    for (const auto& c : casos) {
        auto l = LeLinhaArmazem(layout, c.linha, 1);
        EXPECT_EQ(*l.pedido, c.pedido) << c.linha;
        EXPECT_EQ(*l.produto, c.produto) << c.linha;
        EXPECT_DOUBLE_EQ(l.quantidade, c.quantidade) << c.linha;
        EXPECT_DOUBLE_EQ(*l.peso, c.peso) << c.linha;
    }
    // A layout that has no quantity field means one unit per line, while a missing weight field
    // leaves the weight unset. That differs from the 0 of an unreadable weight, so callers can
    // tell the two apart.
    auto semQuantidade = LeLinhaArmazem({{"SEQUENCIAL_PEDIDO", 1, 6}, {"CODIGO_PRODUTO", 7, 6}}, "000101000057", 1);
    EXPECT_DOUBLE_EQ(semQuantidade.quantidade, 1);
    EXPECT_FALSE(semQuantidade.peso);
    try {
        // Unlike quantity and weight, the order number is not allowed to fall back to 0: the line
        // is refused with its number, the field name and the raw text.
        LeLinhaArmazem(layout, "00010X000123", 7);
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.message(), "Linha 7: o campo SEQUENCIAL_PEDIDO não é um número (\"00010X\").");
    }
}

TEST(RegrasDetalheRomaneio, ClosingChecksEveryItemInOrder) {
    // With the default net weight of 20, a weight of 200 predicts 200 / 20 = 10 units, the figure
    // the quantity cases below are measured against.
    auto item = [](double peso, double quantidade, bool cancelado = false, double liquido = 20) {
        return ItemEncerramento{"55", "3001", "TRASEIRO", cancelado, peso, quantidade, liquido};
    };
    struct Caso {
        const char* nome;
        std::vector<ItemEncerramento> itens;
        bool consiste;
        std::optional<std::string> recusa;
    };
    // The `consiste` flag switches on the net weight and divergence checks. Cancelled items skip
    // the weight and quantity checks but not the net weight one. A difference of exactly one unit
    // (11 against 10) passes and 1.01 is refused. In the last case the first item passes, so the
    // refusal comes from the second.
    const Caso casos[] = {
        {"without weight", {item(0, 10)}, false, "Atenção! Informe o Peso para o Produto 3001 - TRASEIRO"},
        {"without quantity", {item(200, 0)}, false, "Atenção! Informe a Quantidade para o Produto 3001 - TRASEIRO"},
        {"cancelled without weight", {item(0, 0, true)}, false, std::nullopt},
        {"cancelled without net weight", {item(0, 0, true, 0)}, true,
         "Atenção! Informe o Peso Líquido para o Produto 3001 - TRASEIRO"},
        {"one unit off passes", {item(200, 11)}, true, std::nullopt},
        {"more than one off", {item(200, 11.01)}, true,
         "Atenção! Quantidade x Peso divergente. Pedido: 55, Produto 3001 - TRASEIRO. Quantidade Prevista 10 quantidade "
         "informada 11,01"},
        {"the first failing item", {item(200, 10), item(0, 5)}, false,
         "Atenção! Informe o Peso para o Produto 3001 - TRASEIRO"},
    };
    for (const auto& c : casos) EXPECT_EQ(RecusaEncerramento(c.itens, c.consiste), c.recusa) << c.nome;
}

TEST(RegrasDetalheRomaneio, FreightFiguresAndRounding) {
    struct Descarga {
        double capacidade, peso;
        bool desconsidera;
        double esperado;
    };
    // The rate applies per 1000 kg to the larger of capacity and weight: 30 x 12 = 360, and 30 x
    // 14 = 420 once the load exceeds the capacity. With the flag set the capacity is left out,
    // giving 30 x 9 = 270.
    for (auto c : {Descarga{12000, 9000, false, 360}, Descarga{12000, 9000, true, 270}, Descarga{12000, 14000, false, 420}})
        EXPECT_DOUBLE_EQ(ValorDescarga(30, c.capacidade, c.peso, c.desconsidera), c.esperado);
    // Only the distance beyond the agreed one is paid: (350 - 300) x 2.0 = 100. A shorter trip
    // gives 0, not a negative bonus.
    EXPECT_DOUBLE_EQ(BonusKm(2.0, 350, 300), 100);
    EXPECT_DOUBLE_EQ(BonusKm(2.0, 250, 300), 0);
    // An agreed weight of 0 means no weight bonus, however heavy the load. With 12000 agreed and
    // 14000 carried, the bonus is (350 - 300) x 1.5 = 75.
    EXPECT_DOUBLE_EQ(BonusPeso(1.5, 350, 300, 0, 50000), 0);
    EXPECT_DOUBLE_EQ(BonusPeso(1.5, 350, 300, 12000, 14000), 75);
    EXPECT_EQ(LabelPesoAcima(12000), "(Acima Peso Combinado 12.000,000 Kg)");
    EXPECT_DOUBLE_EQ(RetencaoICMSFrete(12, 1000), 120.00);
    // 7% of 333.33 is 23.3331, so the result must already be rounded to cents.
    EXPECT_DOUBLE_EQ(RetencaoICMSFrete(7, 333.33), 23.33);
    // Both values are exact in binary and so are true ties. They go to the even digit: 0.125 down
    // to 0.12, 0.375 up to 0.38. Rounding halves upward would give 0.13 for the first.
    EXPECT_DOUBLE_EQ(Rotinas::ArredondaDecimais(2, 0.125), 0.12);
    EXPECT_DOUBLE_EQ(Rotinas::ArredondaDecimais(2, 0.375), 0.38);
}

TEST(RegrasDetalheRomaneio, CreditLimitsOfAnItemChange) {
    // For KG the price multiplies the weight, 10 x 25 = 250; for CX it multiplies the quantity, 10
    // x 3 = 30.
    EXPECT_DOUBLE_EQ(ValorItemPostado("U", "KG", 10, 3, 25), 250);   // sold by weight
    EXPECT_DOUBLE_EQ(ValorItemPostado("U", "CX", 10, 3, 25), 30);
    EXPECT_TRUE(LimiteCreditoUltrapassado(true, true, 100.01, 100));
    EXPECT_FALSE(LimiteCreditoUltrapassado(false, true, 500, 100));
    EXPECT_FALSE(LimitePedidoUltrapassado(0, 5000));                 // no limit per order
    EXPECT_TRUE(LimitePedidoUltrapassado(1000, 1000.01));
    EXPECT_FALSE(LimiteDiaUltrapassado(0, 0, 5000, 10));             // no limit per day
    EXPECT_FALSE(LimiteDiaUltrapassado(1000, 1000, 5000, 10));       // the day is already used up
    // The three amounts are added before comparing: 400 + 590 + 20 = 1010 passes the limit of
    // 1000, while 400 + 580 + 20 = 1000 only reaches it and is accepted.
    EXPECT_TRUE(LimiteDiaUltrapassado(1000, 400, 590, 20));
    EXPECT_FALSE(LimiteDiaUltrapassado(1000, 400, 580, 20));
}

TEST(RegrasDetalheRomaneio, FreightPaymentRowChecksInOrder) {
    // Stands in for the real CNPJ check and accepts a single number, so the result depends on the
    // rule order and not on check digits.
    auto valido = [](const std::string& c) { return c == "11.222.333/0001-81"; };
    // Builds a row that passes every check. Each case then changes only what its rule needs, so a
    // refusal can be traced to that change.
    auto base = [] {
        PagamentoFrete p;
        p.temResponsavel = p.temTipo = p.temValorTotal = true;
        p.banco = "1";
        p.agencia = "123";
        p.valorContrato = 1000;
        return p;
    };
    struct Caso {
        const char* nome;
        void (*muda)(PagamentoFrete&);
        std::optional<std::string> recusa;
    };
    // Bank and agency, or a CNPJ with a PIX key, are the two ways to pay, and mixing CNPJ with
    // bank and agency is refused. A PIX key also excuses a missing agency when the bank is given.
    // The agency " " shows that blanks count as empty.
    const Caso casos[] = {
        {"bank and agency", [](PagamentoFrete&) {}, std::nullopt},
        {"no payer", [](PagamentoFrete& p) { p.temResponsavel = false; },
         "É necessário informar o Responsável Pagamento. Por favor, verifique!"},
        {"no bank nor agency, a PIX key", [](PagamentoFrete& p) { p.banco = p.agencia = ""; p.chavePix = "x@y"; },
         "É necessário informar o CNPJ da IPEF. Por favor, verifique!"},
        {"CNPJ with bank and agency", [](PagamentoFrete& p) { p.cnpj = "11.222.333/0001-81"; },
         "Atenção! O Campo \"CNPJ da IPEF\" só deverá ser informado quando os campo \"Banco\" e \"Agencia\" não forem "
         "informados. "},
        {"PIX and bank without agency", [](PagamentoFrete& p) { p.agencia = ""; p.chavePix = "x@y"; }, std::nullopt},
        {"bank without agency", [](PagamentoFrete& p) { p.agencia = " "; },
         "É obrigatório informar a Agência. Por favor, verifique!"},
        {"CNPJ without PIX", [](PagamentoFrete& p) { p.banco = p.agencia = ""; p.cnpj = "11.222.333/0001-81"; },
         "Atenção! Quando o campo \"CNPJ da IPEF\" for informado é necessário informar o campo \"Chave PIX\"."},
        {"wrong CNPJ", [](PagamentoFrete& p) { p.banco = p.agencia = ""; p.cnpj = "11.222.333/0001-82"; p.chavePix = "k"; },
         "CNPJ Inválido. Por favor, verifique!"},
        {"contract zero", [](PagamentoFrete& p) { p.valorContrato = 0; },
         "É necessário que o Valor Contrato seja Maior que Zero. Por favor, verifique!"},
    };
    for (const auto& c : casos) {
        PagamentoFrete p = base();
        c.muda(p);
        // The unary plus turns the captureless lambda into a plain function pointer.
        EXPECT_EQ(RecusaPagamentoFrete(p, +valido), c.recusa) << c.nome;
    }
}

TEST(RegrasDetalheRomaneio, FreightPaymentClosesWhenComponentsAndInstalmentsMatchTheContract) {
    struct Caso {
        FechamentoPagamento f;
        bool fecha;
    };
    // The third row closes because 1000 - 200 = 800 equals the instalments. A gap of 0.005 is
    // tolerated and one of 0.02 is not. With a leading 0 the instalments are not compared, since
    // the first row closes with none; with a leading 1, having none is refused.
    const Caso casos[] = {
        {{0, 1000, 0, 999.995, 0, 0}, true},
        {{0, 1000, 0, 999.98, 0, 0}, false},
        {{1, 1000, 200, 1000, 800, 2}, true},
        {{1, 1000, 200, 1000, 799.98, 2}, false},
        {{1, 1000, 0, 1000, 0, 0}, false},
    };
    for (const auto& c : casos) EXPECT_EQ(!RecusaFechamentoPagamento(c.f), c.fecha) << c.f.somaComponentes;
}
