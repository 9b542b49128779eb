/*
 * Holds the decisions of order entry as plain functions: values go in, and a result, a text or a
 * refusal comes out. For the order list, the positions of the box items select the period and the
 * search column, and the typed text travels as a bound value. For the order record and window, the
 * functions check dates, discounts, minimum value and maximum price, and tell whether items may
 * still change. The caller supplies the current day and, for delivery limits, the working-day
 * rule, so no clock or database is read here.
 */
#include "orders/RegrasPedido.h"

#include <cmath>

#include "platform/data/Field.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"

namespace orders {

// The positions are the case numbers in periodo, so a new or moved item has to be changed in both
// places.
const std::vector<std::string>& itensPeriodo() {
    static const std::vector<std::string> v = {"Hoje",     "Ontem",       "Esta Semana",          "Semana Passada",
                                               "Este Mês", "Mês Passado", "Periodo Personalizado"};
    return v;
}

Periodo periodo(int item, rtl::DateTime hoje, rtl::DateTime inicio, rtl::DateTime fim) {
    hoje = hoje.dateOnly();
    // Monday of the week of a day (Sunday belongs to the week that began six days before).
    auto segunda = [](rtl::DateTime d) { return d.addDays(-((d.dayOfWeek() + 5) % 7)); };
    switch (item) {
    case 0: return {hoje, hoje};
    case 1: return {hoje.addDays(-1), hoje.addDays(-1)};
    // A week or month still running ends today, not on its last day.
    case 2: return {segunda(hoje), hoje};
    case 3: {
        rtl::DateTime s = segunda(hoje).addDays(-7);
        return {s, s.addDays(6)};
    }
    case 4: return {rtl::firstDayOfMonth(hoje), hoje};
    case 5: {
        // The day before the 1st is the last day of the previous month, so any day in March gives
        // the 1st to the last of February.
        rtl::DateTime anterior = rtl::firstDayOfMonth(hoje).addDays(-1);
        return {rtl::firstDayOfMonth(anterior), anterior};
    }
    default: return {inicio.dateOnly(), fim.dateOnly()};
    }
}

// The positions index the campos table in condicaoPesquisa, and pesquisaIgnoraPeriodo relies on 0
// and 2, so the order must not change alone.
const std::vector<std::string>& itensCampo() {
    static const std::vector<std::string> v = {"Número Pedido",    "Categoria",       "Romaneio",       "Cliente",
                                               "CNPJ/CPF Cliente", "Equipe de Venda", "Região de Venda"};
    return v;
}

const std::vector<std::string>& itensOperador() {
    static const std::vector<std::string> v = {"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"};
    return v;
}

std::optional<CondicaoPesquisa> condicaoPesquisa(int campo, const std::string& operador, const std::string& texto) {
    struct Campo {
        const char* marcador;
        const char* coluna;
        bool texto;
    };
    // Order number and load list have markers of their own; the other fields share one. The last
    // member chooses between comparing as text and as a number.
    static const Campo campos[] = {{"/*FILTRO_PEDIDO*/", "PEDIDO.NUMERO_PEDIDO", true},
                                   {"/*FILTRO*/", "SEQUENCIAL_CATEGORIA_PEDIDO", false},
                                   {"/*FILTRO_ROMANEIO*/", "ROMANEIO.SEQUENCIAL_ROMANEIO", false},
                                   {"/*FILTRO*/", "CODIGO_CLIENTE", false},
                                   {"/*FILTRO*/", "CGC_CLIENTE", true},
                                   {"/*FILTRO*/", "CODIGO_EQUIPE_VENDA", false},
                                   {"/*FILTRO*/", "SEQUENCIAL_REGIAO_VENDA", false}};
    if (campo < 0 || campo >= int(std::size(campos))) return std::nullopt;
    std::string valor = rtl::trim(texto);
    if (campo == 5) valor = rtl::digitsOnly(valor);
    if (valor.empty()) return std::nullopt;
    const Campo& c = campos[campo];
    CondicaoPesquisa r;
    r.marcador = c.marcador;
    const std::string coluna = std::string(c.coluna);
    if (operador == "Contendo" || operador == "Iniciado" || operador == "Finalizado") {
        // "Iniciado" with 123 binds 123%, "Finalizado" %123 and "Contendo" %123%. TO_CHAR lets
        // number columns be searched by part as well.
        std::string padrao = operador == "Iniciado" ? valor + "%" : operador == "Finalizado" ? "%" + valor : "%" + valor + "%";
        r.condicao = " AND TO_CHAR(" + coluna + ") LIKE :VALOR_PESQUISA ";
        r.valor = data::Value(padrao);
        return r;
    }
    static const std::vector<std::string> comparacoes = {"=", "<", "<=", ">", ">=", "<>"};
    // Only an operator found in the list enters the SQL text; anything else falls back to
    // equality.
    std::string op = "=";
    for (const auto& o : comparacoes)
        if (o == operador) op = o;
    if (c.texto) {
        r.condicao = " AND TO_CHAR(" + coluna + ") " + op + " :VALOR_PESQUISA ";
        r.valor = data::Value(valor);
    } else {
        // Bound as a number, 9 is below 10; compared as text it would be above.
        r.condicao = " AND " + coluna + " " + op + " :VALOR_PESQUISA ";
        r.valor = data::Value(rtl::strToFloatDef(valor, 0));
    }
    return r;
}

bool pesquisaIgnoraPeriodo(int campo, const std::string& texto) {
    return (campo == 0 || campo == 2) && !rtl::trim(texto).empty();
}

std::string filtroSituacoes(const std::array<bool, 8>& marcadas) {
    std::string lista;
    int n = 0;
    for (size_t i = 0; i < kSituacoes.size(); ++i) {
        if (!marcadas[i]) continue;
        lista += std::string(n++ ? "," : "") + " '" + kSituacoes[i] + "' ";
    }
    // None and all both mean no filter, and the 8 must follow the size of kSituacoes.
    if (n == 0 || n == 8) return "";
    return " AND (SITUACAO_PED IN ( " + lista + " ) ) ";
}

int diasParaCancelamento(rtl::DateTime entrega, rtl::DateTime emissao, std::optional<int> diasAgente,
                         std::optional<int> diasEmpresa, rtl::DateTime hoje) {
    rtl::DateTime base = (entrega.value != 0 ? entrega : emissao).dateOnly();
    // The agent's days win over the company's even when they are 0. Delivery on the 10th with 5
    // days leaves 3 on the 12th, and 0 from the 15th on.
    int dias = diasAgente ? *diasAgente : diasEmpresa ? *diasEmpresa : 0;
    int resta = int(std::lround(base.value + dias - hoje.dateOnly().value));
    return resta < 0 ? 0 : resta;
}

std::string tipoFrete(const data::Value& modalidade) {
    if (modalidade.isNull()) return "C";
    std::int64_t m = data::valueAsInteger(modalidade);
    return m == 1 || m == 2 || m == 4 ? "F" : "C";
}

rtl::DateTime dataEmissaoNovoPedido(rtl::DateTime servidor, rtl::DateTime dataLista) {
    servidor = servidor.dateOnly();
    dataLista = dataLista.dateOnly();
    return servidor >= dataLista ? servidor : dataLista;
}

std::string sequenciaPedido(const data::Value& configurada) {
    std::string nome = configurada.isNull() ? std::string() : rtl::trim(data::valueAsString(configurada));
    return nome.empty() ? "Kaldo_Ven.SQ_Pedido" : nome;
}

std::optional<Recusa> recusaDescontos(const Descontos& d, const Descontos& m) {
    using ui::MsgType;
    // A maximum of 0 means no limit. The checks run in this order and only the first breach is
    // reported.
    if (m.promocional != 0 && d.promocional > m.promocional)
        return Recusa{"O desconto promocional informado é maior que o desconto promocional máximo permitido.", MsgType::Error};
    if (m.especial != 0 && d.especial > m.especial)
        return Recusa{"O desconto especial informado é maior que o desconto especial máximo permitido.", MsgType::Error};
    if (m.financeiro != 0 && d.financeiro > m.financeiro)
        return Recusa{"O desconto financeiro informado é maior que o desconto financeiro máximo permitido.", MsgType::Error};
    return std::nullopt;
}

rtl::DateTime limiteEntrega(rtl::DateTime emissao, int dias, bool uteis,
                            const std::function<rtl::DateTime(rtl::DateTime)>& diaUtil) {
    emissao = emissao.dateOnly();
    if (dias <= 0) return emissao;
    if (!uteis) return emissao.addDays(dias);
    rtl::DateTime d = emissao;
    // Each step starts from the day after the last result. With a rule that skips weekends, 2 days
    // from a Friday end on Tuesday: Saturday moves to Monday, then comes Tuesday.
    for (int i = 0; i < dias; ++i) d = diaUtil(d.addDays(1)).dateOnly();
    return d;
}

std::optional<Recusa> recusaDataEntrega(rtl::DateTime entrega, rtl::DateTime emissao, rtl::DateTime limite, int dias,
                                        bool uteis) {
    entrega = entrega.dateOnly();
    // Both the issue day and the limit day are accepted; dias and uteis only word the message.
    if (entrega <= limite && entrega >= emissao.dateOnly()) return std::nullopt;
    return Recusa{"Data de Entrega ultrapassou o limite permitido de " + std::to_string(dias) + " dias" +
                      (uteis ? " úteis" : "") +
                      "! Verificar o Parametro \"Dias Máximo Entrega\" nos cadastro de Parametro Comercial!",
                  ui::MsgType::Error};
}

std::string textoCategoriaConsistencia(const std::string& antiga, const std::string& nova) {
    return "Não é permitido alterar a Categoria Pedido " + antiga + " para categoria " + nova +
           ", pois divergem no parâmetro Gera Consistência Entrada.\rInforme uma categoria com o parâmetro Gera "
           "Consistência Entrada, parametrizado conforme a categoria anterior, ou caso \rseja necessário gere um novo "
           "pedido com a categoria desejada, e transfira as caixas expedidas pelo programa de \"Exportação Produtos "
           "Expedidos\".";
}

double arredondaValor(int casas, double valor) {
    double f = std::pow(10.0, casas);
    // At 2 places 0.125 gives 0.12 and 0.375 gives 0.38.
    return rtl::roundHalfEven(valor * f) / f;
}

double truncaValor(int casas, double valor) {
    double f = std::pow(10.0, casas);
    // a product a hair below the true value (0.29 * 100) keeps its last digit
    return std::trunc(valor * f + (valor < 0 ? -1e-9 : 1e-9)) / f;
}

double quantidadePrevistaFechada(double totalItens) { return rtl::roundHalfEven(totalItens); }

bool alterarPedido(const EstadoPedido& e) {
    if (e.temOrigem || e.fechado || e.situacaoPed == "Faturado" || e.refaturado || e.condicaoPedido == "FATURADO")
        return false;
    // A cancelled order stays editable only when other orders have it as their origin, and a seal
    // still blocks it.
    if (e.condicaoPedido == "CANCELADO" && !e.distribuicaoGerada) return false;
    return !e.lacrado;
}

PedidoMinimo pedidoMinimo(bool clienteTemEspecies, bool temLinhaRepresentante, bool temItens, int itensSemQuantidade,
                          double minimo, double total, bool gravandoOuFechando) {
    if (clienteTemEspecies) return PedidoMinimo::NaoAplica;
    if ((!temLinhaRepresentante || !temItens) && itensSemQuantidade == 0) return PedidoMinimo::NaoAplica;
    // A single item without quantity prevents the refusal, and outside saving or closing a total
    // that is too low is reported as Atende.
    if (minimo > total && itensSemQuantidade == 0 && gravandoOuFechando) return PedidoMinimo::Recusa;
    return PedidoMinimo::Atende;
}

std::string textoPedidoMinimo(double minimo, const data::Value& especie) {
    return "O Valor do pedido está abaixo do valor mínimo ( " + rtl::formatFloat("##,###,##0.00", minimo) +
           " ) para a Espécie Pagamento ( " + (especie.isNull() ? std::string() : data::valueAsString(especie)) + " )!";
}

AbaDescontos abaDescontos(const LinhaDesconto& l, rtl::DateTime emissao) {
    AbaDescontos a;
    a.maximos = {l.promocionalAte, l.especialAte, l.financeiroAte};
    const bool suframa = l.temSuframa && emissao.dateOnly() <= l.validadeSuframa.dateOnly();
    const bool especialPermitido = l.clientePermiteEspecial == 1 && l.representanteEspecial == 1;
    // The early return leaves the three values empty, which keeps what the order has, but the
    // maxima are already filled.
    if (l.representantePromocional != 1 && l.valorPromocional <= 0 && l.representanteConcedido != 1 && l.financeiro <= 0 &&
        !suframa && !especialPermitido)
        return a;
    a.visivel = true;
    if (suframa) {
        a.linhaPromocional = true;
        a.promocionalHabilitado = false;
        a.notaSuframa = true;
        a.promocional = l.aliquotaSuframa;
    } else if (l.representantePromocional != 1) {
        a.promocional = 0;
    } else {
        a.linhaPromocional = true;
        a.promocionalHabilitado = true;
    }
    // This block must follow the Suframa one, because a promotional value in the row replaces the
    // rate and locks the field: rate 7 and value 5 store 5, with the Suframa note still on.
    if (l.valorPromocional > 0) {
        a.promocional = l.valorPromocional;
        a.linhaPromocional = true;
        a.promocionalHabilitado = false;
    }
    // Unless representanteConcedido is 1, a 0 is stored over the order's earlier discount. A value
    // in the row then wins over either case and locks the field. The special discount below
    // follows the same pattern.
    if (l.representanteConcedido != 1) a.financeiro = 0;
    else a.linhaFinanceiro = true;
    if (l.financeiro > 0) {
        a.financeiro = l.financeiro;
        a.linhaFinanceiro = true;
        a.financeiroHabilitado = false;
    }
    if (!especialPermitido) a.especial = 0;
    else a.linhaEspecial = true;
    if (l.valorEspecial > 0) {
        a.especial = l.valorEspecial;
        a.linhaEspecial = true;
        a.especialHabilitado = false;
    }
    return a;
}

DecisaoPrecoMaximo precoMaximo(double unitario, double tabela, double liberado, double maximo, bool campanhaFifo,
                               bool necessitaAprovacao, const std::string& calculoFaturamento) {
    (void)tabela;
    unitario = arredondaValor(4, unitario);
    liberado = arredondaValor(4, liberado);
    maximo = arredondaValor(4, maximo);
    DecisaoPrecoMaximo d;
    // A unit price of 0 is not judged, but a maximum of 0 is a real limit. When accepted here,
    // limite stays 0.
    if (unitario == 0 || maximo >= unitario || campanhaFifo) return d;
    // Above the maximum, a released price takes its place: for 12 against a maximum of 10,
    // released 12.5 accepts, while released 11 leaves the price over a limit of 11.
    d.limite = liberado > 0 ? liberado : maximo;
    if (d.limite >= unitario) return d;
    d.decisao = necessitaAprovacao && calculoFaturamento == "METODO_O" ? PrecoMaximo::Aprovacao : PrecoMaximo::Recusa;
    return d;
}

std::string textoPrecoMaximo(double limite) {
    return "O valor máximo permitido é de " + rtl::formatSettings().currencyString + " " +
           rtl::formatFixed(arredondaValor(4, limite), 4, true);
}

double limitePedidoEfetivo(double limiteCliente, double limiteRede) {
    if (limiteCliente > 0) return limiteCliente;
    // The chain's limit steps in only for a client limit of exactly 0; a client limit of -1 with a
    // chain limit of 500 gives 0.
    if (limiteCliente == 0 && limiteRede > 0) return limiteRede;
    return 0;
}

} // namespace orders
