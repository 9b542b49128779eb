/*
 * Computes the figures and checks of a load list from its arguments alone; nothing is kept between
 * calls, so no order of calls is needed. The checks that return an optional text give the first
 * message that applies, and nullopt when nothing objects, so the order of the tests decides what
 * the user reads. The two line readers cut fields with `trecho` and convert them with
 * `numeroPonto` or `inteiro`, which answer nullopt for text that is not entirely a number. The
 * readers turn that nullopt into an exception naming the line, or into 0 for a warehouse quantity
 * or weight.
 */
#include "billing/RegrasDetalheRomaneio.h"

#include <charconv>
#include <cmath>

#include "framework/routines/Texto.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"

namespace billing {

namespace {

// The extra 1e-9 absorbs binary rounding: 100.01 - 100.00 comes out slightly above 0.01 and would
// be refused without it.
constexpr double kCentavo = 0.01 + 1e-9;   // a difference of one cent passes

bool vazio(const std::string& s) { return rtl::trim(s).empty(); }

// A number written with '.' as the decimal separator (an optional sign); nothing else.
std::optional<double> numeroPonto(const std::string& texto) {
    std::string t = rtl::trim(texto);
    if (t.empty()) return std::nullopt;
    double v = 0;
    const char* fim = t.data() + t.size();
    // from_chars takes a minus but no plus, so a leading '+' is stepped over. The fixed format
    // leaves an exponent unread: "1e3" stops at the 'e', p is not the end, and the text is
    // refused.
    auto [p, ec] = std::from_chars(t.data() + (t[0] == '+' ? 1 : 0), fim, v, std::chars_format::fixed);
    if (ec != std::errc() || p != fim) return std::nullopt;
    return v;
}

std::optional<std::int64_t> inteiro(const std::string& texto) {
    std::string t = rtl::trim(texto);
    if (t.empty()) return std::nullopt;
    std::int64_t v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || p != t.data() + t.size()) return std::nullopt;
    return v;
}

// The characters of a line from `inicio` (1-based), `tamanho` of them, trimmed.
std::string trecho(const std::string& linha, int inicio, int tamanho) {
    // A line shorter than the layout gives an empty field here, where substr would throw for a
    // start past the end. A field cut short by the end of the line keeps the characters it has.
    if (inicio < 1 || size_t(inicio) > linha.size() || tamanho <= 0) return {};
    return rtl::trim(linha.substr(size_t(inicio - 1), size_t(tamanho)));
}

std::string fixo(std::int64_t v, int digitos) {
    std::string s = std::to_string(v < 0 ? -v : v);
    if (int(s.size()) < digitos) s.insert(0, size_t(digitos) - s.size(), '0');
    return v < 0 ? "-" + s : s;
}

} // namespace

// Credit limits ----------------------------------------------------------------------

double ValorItemPostado(const std::string& tipoUnidade, const std::string& unidadeProduto, double valorUnitario,
                        double quantidadeExpedida, double peso) {
    if (tipoUnidade == "U" && unidadeProduto != "KG") return valorUnitario * quantidadeExpedida;
    return valorUnitario * peso;
}

bool LimiteCreditoUltrapassado(bool bloqueioCategoria, bool bloqueioCliente, double pendente, double disponivel) {
    return bloqueioCategoria && bloqueioCliente && pendente > disponivel;
}

bool LimitePedidoUltrapassado(double limite, double valorPedido) { return limite > 0 && limite < valorPedido; }

bool LimiteDiaUltrapassado(double limite, double totalDia, double valorTotal, double pendente) {
    double resta = limite - totalDia;
    // A limit of 1000 with 800 used leaves 200, so 150 plus 60 pending exceeds it. With 1000 used
    // nothing is left, and the answer is false whatever the amounts.
    if (resta <= 0) return false;
    return resta < valorTotal + pendente;
}

// Closing ----------------------------------------------------------------------------

std::optional<std::string> RecusaEncerramento(const std::vector<ItemEncerramento>& itens, bool consistePesoLiquido) {
    for (const auto& i : itens) {
        const std::string produto = i.codigoProduto + " - " + i.descricao;
        if (i.quantidadePeso == 0 && !i.cancelado) return "Atenção! Informe o Peso para o Produto " + produto;
        if (i.quantidadeExpedida == 0 && !i.cancelado) return "Atenção! Informe a Quantidade para o Produto " + produto;
        if (!consistePesoLiquido) continue;
        // This test must stay ahead of the division by `pesoLiquido`.
        if (i.pesoLiquido == 0) return "Atenção! Informe o Peso Líquido para o Produto " + produto;
        double prevista = i.quantidadePeso / i.pesoLiquido;
        // One unit of difference is accepted: a weight of 100 at 8 net predicts 12.5, so 12 and 13
        // pass and 14 is refused.
        if (std::fabs(i.quantidadeExpedida - prevista) > 1 + 1e-9) {
            // Adding 0.4999 before rounding to nearest lifts nearly every fraction to the next
            // whole number for the message: 12.5 becomes 12.9999 and prints 13, while 12 becomes
            // 12.4999 and stays 12.
            double p = std::nearbyint(prevista + 0.4999);
            double q = Rotinas::ArredondaDecimais(2, i.quantidadeExpedida);
            return "Atenção! Quantidade x Peso divergente. Pedido: " + i.numeroPedido + ", Produto " + produto +
                   ". Quantidade Prevista " + rtl::floatToStr(p) + " quantidade informada " + rtl::floatToStr(q);
        }
    }
    return std::nullopt;
}

// Freight ----------------------------------------------------------------------------

double ValorDescarga(double descargaTonelada, double capacidade, double pesoBruto, bool desconsideraCapacidade) {
    // The rate is per tonne, so both weights must be in kilograms. A rate of 50 with capacity
    // 12000 and gross weight 10000 gives 0.05 × 12000 = 600, or 500 when the capacity is ignored.
    double base = capacidade >= pesoBruto && !desconsideraCapacidade ? capacidade : pesoBruto;
    return descargaTonelada / 1000.0 * base;
}

double BonusKm(double valorBonusKm, double distancia, double faixaInicial) {
    return faixaInicial < distancia ? valorBonusKm * (distancia - faixaInicial) : 0;
}

double BonusPeso(double valorBonusKmPeso, double distancia, double faixaInicial, double pesoMaximo, double pesoBruto) {
    // The weight only decides whether the bonus is due; its size comes from the distance. With
    // 12000 agreed, 12500 and 20000 both give 0.5 × (350 - 300) = 25.
    return pesoMaximo > 0 && pesoMaximo < pesoBruto ? valorBonusKmPeso * (distancia - faixaInicial) : 0;
}

std::string LabelPesoAcima(double pesoMaximo) {
    rtl::FormatSettings fs = rtl::formatSettings();
    fs.decimalSeparator = ',';
    fs.thousandSeparator = '.';
    return "(Acima Peso Combinado " + rtl::formatFloat(",0.000", pesoMaximo, fs) + " Kg)";
}

double RetencaoICMSFrete(double aliquota, double base) { return Rotinas::ArredondaDecimais(2, aliquota / 100.0 * base); }

// Freight payment --------------------------------------------------------------------

std::optional<std::string> RecusaPagamentoFrete(const PagamentoFrete& p, bool (*cnpjValido)(const std::string&)) {
    if (!p.temResponsavel) return "É necessário informar o Responsável Pagamento. Por favor, verifique!";
    if (!p.temTipo) return "É necessário informar o Tipo do Pagamento. Por favor, verifique!";
    if (!p.temValorTotal) return "É necessário informar o Valor Total do Frete. Por favor, verifique!";
    bool semBanco = vazio(p.banco), semAgencia = vazio(p.agencia), semCnpj = vazio(p.cnpj), semPix = vazio(p.chavePix);
    if (semBanco && semAgencia && semCnpj) return "É necessário informar o CNPJ da IPEF. Por favor, verifique!";
    if (!semBanco && !semAgencia && !semCnpj)
        return "Atenção! O Campo \"CNPJ da IPEF\" só deverá ser informado quando os campo \"Banco\" e \"Agencia\" não "
               "forem informados. ";
    // Without a Pix key, only bank and agency together, with no CNPJ, get past this block and the
    // test after it. With a Pix key, any one of bank, agency or CNPJ is enough.
    if (semPix) {
        if (semBanco && semCnpj) return "É obrigatório informar o Código do Banco. Por favor, verifique!";
        if (semAgencia && semCnpj) return "É obrigatório informar a Agência. Por favor, verifique!";
    }
    if (!semCnpj && semPix)
        return "Atenção! Quando o campo \"CNPJ da IPEF\" for informado é necessário informar o campo \"Chave PIX\".";
    // A null `cnpjValido` skips this check; otherwise it gets the text as typed, untrimmed.
    if (!semCnpj && cnpjValido && !cnpjValido(p.cnpj)) return "CNPJ Inválido. Por favor, verifique!";
    if (!p.valorContrato) return "É necessário informar o Valor Contrato. Por favor, verifique!";
    if (*p.valorContrato <= 0) return "É necessário que o Valor Contrato seja Maior que Zero. Por favor, verifique!";
    return std::nullopt;
}

std::optional<std::string> RecusaFechamentoPagamento(const FechamentoPagamento& f) {
    if (std::fabs(f.valorContrato - f.somaComponentes) > kCentavo)
        return "O Valor Total dos Componentes deve ser igual ao Valor do Contrato. Por favor, verifique!";
    if (f.tipoPagamento != 1) return std::nullopt;
    if (f.parcelas == 0)
        return "Quando o Tipo Pagamento for a Prazo é Necessário ter Pelo Menos uma Parcela. Por favor, verifique!";
    // With a contract of 1000 and an advance of 400, instalments of 599.99 pass and 599.98 are
    // refused.
    if (std::fabs(f.valorContrato - (f.somaParcelas + f.valorAdiantamento)) > kCentavo)
        return "Quando o Tipo Pagamento for a Prazo é Necessário que a Somatória do Valor Parcelas mais o Adiantamento "
               "ser igual ao Valor do Contrato. Por favor, verifique!";
    return std::nullopt;
}

// Dispatch weight files --------------------------------------------------------------

CaixaExpedicao LeLinhaExpedicao(const std::string& linha, int numero, const std::string& arquivo) {
    // Always throws, which is why the two converters below can read *v right after calling it.
    auto falha = [&](const char* campo, const std::string& texto) -> void {
        throw rtl::Exception("Arquivo " + arquivo + ", linha " + std::to_string(numero) + ": o campo " + campo +
                             " não é válido (\"" + texto + "\").");
    };
    auto numeroVirgula = [&](const char* campo, const std::string& texto) {
        std::string t = texto;
        // `numeroPonto` expects a point, so commas are turned into points, and a point into 'x' to
        // make it fail: "12,345" reads as 12.345, while "12.345" raises the exception.
        for (char& c : t)
            if (c == ',') c = '.';
            else if (c == '.') c = 'x';   // the decimal separator is the comma
        auto v = numeroPonto(t);
        if (!v) falha(campo, texto);
        return *v;
    };
    auto inteiroDe = [&](const char* campo, const std::string& texto) {
        auto v = inteiro(texto);
        if (!v) falha(campo, texto);
        return *v;
    };
    CaixaExpedicao c;
    c.pedido = inteiroDe("pedido", trecho(linha, 1, 6));
    std::string caixa1 = trecho(linha, 8, 8), caixa2 = trecho(linha, 17, 3);
    c.codigoProduto = trecho(linha, 29, 4);
    std::int64_t produto = inteiroDe("produto", c.codigoProduto);
    std::string pesoTexto = trecho(linha, 39, 8);
    c.peso = numeroVirgula("peso", pesoTexto);
    c.pesoEmbalagem = numeroVirgula("peso da embalagem", trecho(linha, 48, 7));
    c.quantidade = numeroVirgula("quantidade", trecho(linha, 56, 3));
    std::string ano = trecho(linha, 63, 4), mes = trecho(linha, 67, 2), dia = trecho(linha, 69, 2);
    std::string data = ano + "-" + mes + "-" + dia + " " + trecho(linha, 72, 2) + ":" + trecho(linha, 74, 2);
    std::int64_t a = inteiroDe("data de produção", ano), m = inteiroDe("data de produção", mes),
                 d = inteiroDe("data de produção", dia), h = inteiroDe("data de produção", trecho(linha, 72, 2)),
                 mi = inteiroDe("data de produção", trecho(linha, 74, 2));
    // The month is tested before daysInMonth receives it. The year needs four characters because
    // trimming can shorten it and the batch id takes its last two.
    if (ano.size() != 4 || m < 1 || m > 12 || d < 1 || d > rtl::daysInMonth(int(a), int(m)) || h > 23 || mi > 59 ||
        h < 0 || mi < 0)
        falha("data de produção", data);
    c.producao = rtl::DateTime::encode(int(a), int(m), int(d), int(h), int(mi));
    // A box field of eight zeros gets a number built here: "9", the product in 4 digits, then the
    // first 6 of the 7 digits of weight × 1000. Product 123 at 12.345 gives "9" + "0123" +
    // "001234".
    c.caixa = caixa1 != "00000000"
                  ? caixa1 + caixa2
                  : "9" + fixo(produto, 4) + fixo(std::llround(c.peso * 1000), 7).substr(0, 6);
    // The fifth character of the weight text is dropped; in "0012,345" that is the comma, leaving
    // "0012345". The size test keeps substr from starting past the end of a short text. A
    // production date of 2024-03-07 ends the id with "0240307".
    c.idLote = c.caixa + "000000000" + c.codigoProduto + pesoTexto.substr(0, 4) +
               (pesoTexto.size() > 5 ? pesoTexto.substr(5) : std::string()) + "0" + ano.substr(2, 2) + mes + dia;
    return c;
}

// Warehouse return files -------------------------------------------------------------

LinhaArmazem LeLinhaArmazem(const std::vector<CampoLayout>& layout, const std::string& linha, int numero) {
    LinhaArmazem l;
    for (const auto& c : layout) {
        std::string t = trecho(linha, c.posicao, c.tamanho);
        auto falha = [&](const char* campo) {
            throw rtl::Exception("Linha " + std::to_string(numero) + ": o campo " + campo + " não é um número (\"" + t +
                                 "\").");
        };
        if (c.nome == "SEQUENCIAL_PEDIDO") {
            auto v = numeroPonto(t);
            // Reading through `numeroPonto` lets "00045.00" count as 45, while 45.5 is refused.
            if (!v || *v != std::floor(*v)) falha("SEQUENCIAL_PEDIDO");
            l.pedido = std::int64_t(*v);
        } else if (c.nome == "CODIGO_PRODUTO") {
            auto v = numeroPonto(t);
            if (!v || *v != std::floor(*v)) falha("CODIGO_PRODUTO");
            l.produto = std::to_string(std::int64_t(*v));
        } else if (c.nome == "QUANTIDADE") {
            // A field that is in the layout but blank gives 0; the default of 1 survives only when
            // the layout lacks the field.
            l.quantidade = numeroPonto(t).value_or(0);
        } else if (c.nome == "PESO") {
            l.peso = numeroPonto(t).value_or(0);
        } else if (c.nome == "CODIGO_BARRA") {
            // The text fields are set even when blank, so an empty string means the layout has the
            // field and nullopt that it does not.
            l.codigoBarras = t;
        } else if (c.nome == "UNIDADE") {
            l.unidade = t;
        } else if (c.nome == "CARGA") {
            l.carga = t;
        } else if (c.nome == "LINHA_ENTREGA") {
            l.linhaEntrega = t;
        }
    }
    return l;
}

} // namespace billing
