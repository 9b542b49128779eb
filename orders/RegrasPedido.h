#pragma once
// Rules of sales order entry that need no database: the list's period and search, freight
// type, discounts, delivery limit, the order window's minimum-value, closing and card
// decisions, price rounding and the credit limits of an order.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "billing/Faturar.h"
#include "platform/data/Value.h"
#include "platform/rtl/DateTime.h"

namespace orders {

using billing::Recusa;

// Order list ---------------------------------------------------------------------------

// Period box items: "Hoje", "Ontem", "Esta Semana", "Semana Passada", "Este Mês", "Mês Passado",
// "Periodo Personalizado".
const std::vector<std::string>& itensPeriodo();
struct Periodo {
    rtl::DateTime inicio, fim;
};
// The whole days of a period item from the server's day; "Periodo Personalizado" (6) and any
// other item take the two dates given.
Periodo periodo(int item, rtl::DateTime hoje, rtl::DateTime inicio, rtl::DateTime fim);

// Search field items ("Número Pedido" .. "Região de Venda") and operator items.
const std::vector<std::string>& itensCampo();
const std::vector<std::string>& itensOperador();
// The condition of a search on one field: the marker it replaces, the text (the value as the
// parameter :VALOR_PESQUISA) and the value to bind.
struct CondicaoPesquisa {
    std::string marcador;
    std::string condicao;
    data::Value valor;
};
// Nothing for an empty text; a number field with a text that is no number gives a value of
// 0 (the order list never raises on what the clerk types).
std::optional<CondicaoPesquisa> condicaoPesquisa(int campo, const std::string& operador, const std::string& texto);
// Search by order number or load list with a text: the period and situations do not apply.
bool pesquisaIgnoraPeriodo(int campo, const std::string& texto);

// The eight situations in the order of their boxes.
inline constexpr std::array<const char*, 8> kSituacoes = {"Incompleto", "Pendente",  "Expedido",  "Em Expedição",
                                                          "Aprovado",   "Cancelado", "Faturado",  "Reprovado"};
// " AND (SITUACAO_PED IN ( 'A' , 'B' ) ) " for 1 to 7 checked boxes, "" for none or all.
std::string filtroSituacoes(const std::array<bool, 8>& marcadas);

// Days before an open order of the user is cancelled automatically (never below 0).
int diasParaCancelamento(rtl::DateTime entrega, rtl::DateTime emissao, std::optional<int> diasAgente,
                         std::optional<int> diasEmpresa, rtl::DateTime hoje);

// Order record ---------------------------------------------------------------------------

// "F" for freight modalities 1, 2 and 4, else "C".
std::string tipoFrete(const data::Value& modalidade);
// The issue date of a new order: the server's day unless the list's day is later.
rtl::DateTime dataEmissaoNovoPedido(rtl::DateTime servidor, rtl::DateTime dataLista);
// The sequence an order takes its key from.
std::string sequenciaPedido(const data::Value& configurada);

// Typed discounts above a non-zero maximum.
struct Descontos {
    double promocional = 0, especial = 0, financeiro = 0;
};
std::optional<Recusa> recusaDescontos(const Descontos& informados, const Descontos& maximos);

// The last delivery day allowed: the issue date plus the days, or that many working days
// when `uteis` (each step the next working day on or after the following day).
rtl::DateTime limiteEntrega(rtl::DateTime emissao, int dias, bool uteis,
                            const std::function<rtl::DateTime(rtl::DateTime)>& diaUtil);
std::optional<Recusa> recusaDataEntrega(rtl::DateTime entrega, rtl::DateTime emissao, rtl::DateTime limite, int dias,
                                        bool uteis);

// A category changed on a shipped order must keep its entry-consistency setting.
std::string textoCategoriaConsistencia(const std::string& antiga, const std::string& nova);

// Order window ---------------------------------------------------------------------------

// Decimal places the prices work with, halves to even; the other cuts toward zero.
double arredondaValor(int casas, double valor);
double truncaValor(int casas, double valor);

// The negotiated quantity a mix order stores when it closes: the items' total, halves to even.
double quantidadePrevistaFechada(double totalItens);

// Whether the items of an order may still be changed.
struct EstadoPedido {
    bool temOrigem = false;              // SEQUENCIAL_PEDIDO_ORIGEM set
    bool fechado = false;
    std::string situacaoPed;             // SITUACAO_PED
    std::string condicaoPedido;          // CONDICAO_PEDIDO
    bool refaturado = false;             // PEDIDO_REFATURADO 1
    bool distribuicaoGerada = false;     // orders have it as their origin
    bool lacrado = false;                // its load list has a seal
};
bool alterarPedido(const EstadoPedido& e);

// Minimum order value of the representative's species.
enum class PedidoMinimo { NaoAplica, Atende, Recusa };
PedidoMinimo pedidoMinimo(bool clienteTemEspecies, bool temLinhaRepresentante, bool temItens, int itensSemQuantidade,
                          double minimo, double total, bool gravandoOuFechando);
std::string textoPedidoMinimo(double minimo, const data::Value& especie);

// The discounts tab of an order, from its discount row.
struct LinhaDesconto {
    bool temLinha = false;                         // the order has a representative and a client
    int representantePromocional = 0, representanteConcedido = 0, representanteEspecial = 0;
    int clientePermiteEspecial = 0;
    double valorPromocional = 0, promocionalAte = 0;
    double valorEspecial = 0, especialAte = 0;
    double financeiro = 0, financeiroAte = 0;
    bool temSuframa = false;
    rtl::DateTime validadeSuframa;                  // day only
    double aliquotaSuframa = 0;
};
struct AbaDescontos {
    bool visivel = false;
    bool linhaPromocional = false, promocionalHabilitado = false, notaSuframa = false;
    bool linhaFinanceiro = false, financeiroHabilitado = true;
    bool linhaEspecial = false, especialHabilitado = true;
    // Values to store into the order (none: keep what it has).
    std::optional<double> promocional, financeiro, especial;
    Descontos maximos;
};
AbaDescontos abaDescontos(const LinhaDesconto& l, rtl::DateTime emissao);

// The maximum-price rule of an item.
enum class PrecoMaximo { Aceita, Aprovacao, Recusa };
struct DecisaoPrecoMaximo {
    PrecoMaximo decisao = PrecoMaximo::Aceita;
    double limite = 0;
};
DecisaoPrecoMaximo precoMaximo(double unitario, double tabela, double liberado, double maximo, bool campanhaFifo,
                               bool necessitaAprovacao, const std::string& calculoFaturamento);
// "O valor máximo permitido é de R$ 12,3457".
std::string textoPrecoMaximo(double limite);

// Credit of an order: the per-order limit (the chain's when the client's is 0; 0 = none).
double limitePedidoEfetivo(double limiteCliente, double limiteRede);

} // namespace orders
