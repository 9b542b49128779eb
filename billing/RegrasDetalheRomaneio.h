#pragma once
// Rules of the load-list detail window that need no database: credit-limit tests of an
// item's change, the checks of closing a list, freight figures, the checks of a freight
// payment and the reading of dispatch and warehouse files.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/rtl/DateTime.h"

namespace billing {

// Credit limits -----------------------------------------------------------------------

// The value an item adds on posting: price × dispatched quantity for unit type 'U' of a
// product not sold by 'KG', price × weight otherwise.
double ValorItemPostado(const std::string& tipoUnidade, const std::string& unidadeProduto, double valorUnitario,
                        double quantidadeExpedida, double peso);
// The client's credit is exceeded when the category and the client block by limit and the
// pending value is above what is available.
bool LimiteCreditoUltrapassado(bool bloqueioCategoria, bool bloqueioCliente, double pendente, double disponivel);
// A limit per order (> 0) below the order's value.
bool LimitePedidoUltrapassado(double limite, double valorPedido);
// A limit per day (> 0): what the client's other orders of the day leave is below the value
// plus the pending value; nothing is left means the test passes.
bool LimiteDiaUltrapassado(double limite, double totalDia, double valorTotal, double pendente);

// Closing a load list -------------------------------------------------------------------

struct ItemEncerramento {
    std::string numeroPedido, codigoProduto, descricao;
    bool cancelado = false;
    double quantidadePeso = 0, quantidadeExpedida = 0, pesoLiquido = 0;
};
// The first complaint of the closing checks over the items, in their order; none when the
// list may close. `consistePesoLiquido`: the dispatched quantity must agree with the weight.
std::optional<std::string> RecusaEncerramento(const std::vector<ItemEncerramento>& itens, bool consistePesoLiquido);

// Freight ------------------------------------------------------------------------------

// Unloading: the rate per tonne over the vehicle's capacity when it holds the load (and the
// calculation does not ignore it), over the gross weight otherwise; not rounded.
double ValorDescarga(double descargaTonelada, double capacidade, double pesoBruto, bool desconsideraCapacidade);
// Bonus per kilometre beyond the band's start.
double BonusKm(double valorBonusKm, double distancia, double faixaInicial);
// Bonus per kilometre for a load heavier than the agreed weight (only with an agreed weight).
double BonusPeso(double valorBonusKmPeso, double distancia, double faixaInicial, double pesoMaximo, double pesoBruto);
// "(Acima Peso Combinado 12.000,000 Kg)".
std::string LabelPesoAcima(double pesoMaximo);
// Retained ICMS: rate / 100 × base, 2 decimals, halves to even.
double RetencaoICMSFrete(double aliquota, double base);

// Freight payment -----------------------------------------------------------------------

struct PagamentoFrete {
    bool temResponsavel = false, temTipo = false, temValorTotal = false;
    std::string cnpj, banco, agencia, chavePix;    // as typed
    std::optional<double> valorContrato;
};
// The first complaint of a payment row before it is stored; `cnpjValido` checks a filled CNPJ.
std::optional<std::string> RecusaPagamentoFrete(const PagamentoFrete& p, bool (*cnpjValido)(const std::string&));

struct FechamentoPagamento {
    int tipoPagamento = 0;                         // 1 deferred
    double valorContrato = 0, valorAdiantamento = 0;
    double somaComponentes = 0, somaParcelas = 0;
    int parcelas = 0;
};
// The first complaint when the payment dialog closes (stored components and instalments).
std::optional<std::string> RecusaFechamentoPagamento(const FechamentoPagamento& f);

// Dispatch weight files -----------------------------------------------------------------

// One weighed box of a dispatch file line.
struct CaixaExpedicao {
    std::int64_t pedido = 0;
    std::string caixa;           // box number
    std::string idLote;          // batch id
    std::string codigoProduto;   // as read
    double peso = 0, pesoEmbalagem = 0, quantidade = 0;
    rtl::DateTime producao;
};
// Reads a line in the fixed columns of the weighing station; a field that is not a number or
// a date raises rtl::Exception naming the file, the line and the field.
CaixaExpedicao LeLinhaExpedicao(const std::string& linha, int numero, const std::string& arquivo);

// Warehouse return files ----------------------------------------------------------------

struct CampoLayout {
    std::string nome;
    int posicao = 1, tamanho = 0;
};
struct LinhaArmazem {
    std::optional<std::int64_t> pedido;
    std::optional<std::string> produto;            // without leading zeros
    double quantidade = 1;                         // 1 when the layout has no quantity
    std::optional<double> peso;
    std::optional<std::string> codigoBarras, unidade, carga, linhaEntrega;
};
// Cuts a line by the layout (fields trimmed; numbers with '.' as decimal separator). An order
// or product that is not a number raises rtl::Exception naming the line and the field; an
// unreadable quantity or weight counts 0.
LinhaArmazem LeLinhaArmazem(const std::vector<CampoLayout>& layout, const std::string& linha, int numero);

} // namespace billing
