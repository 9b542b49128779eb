#pragma once
// The checks of billing a load list, apart from the billing window: what "Faturar" refuses
// before the run, the run's own refusals, the weighing band, the grouping comparisons and
// the justification of a weight release. Each returns the refusal to show, or nothing.
#include <optional>
#include <string>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/ui/Driver.h"

namespace billing {

struct Recusa {
    std::string texto;
    ui::MsgType tipo = ui::MsgType::Warning;
};

// "Faturar" on the ticked load list: departure times, state, billing day.
struct RomaneioFaturar {
    int horaSaidaFaturamento = 0;        // company parameter HORA_SAIDA_FATURAMENTO
    std::string horarioSaida;            // as the list shows them
    std::string horarioSaidaRemessa{};
    int exportacao = 0;
    std::string tipoRomaneio;            // 'P', 'A', 'F', 'I'
    int controleDataFaturamento = 0;     // FparametroControleDataFaturamento
    std::string situacaoDataFaturamento{}; // of the controlled day; "" without a row
};
std::optional<Recusa> validaFaturar(const RomaneioFaturar& r);

// The billing run's refusals before it asks for confirmation.
struct ProdutoExportado {
    std::string descricao;
    double quantidadeExportada = 0;
    std::optional<double> quantidadeFaturar;   // QUANTIDADE_PESO of the order's item; none: not found
};
struct DadosFaturamento {
    double romaneio = 0;
    std::vector<ProdutoExportado> exportados{};
    int fechamentoFreteFaturamento = 0;
    bool freteSemValor = false;                // FRETE 'E' without a value on the list
    int modalidadeFrete = 0;                   // null counts 0
    bool freteFechado = false;                 // DATA_FECHAMENTO_FRETE set
    std::string distribuicaoZazadari{};
    int zazadari = 0;
    std::string distribuir{};
    bool frigorifico = false;                  // branch "FRIG" or "SOAP"
    bool possuiDistribuicao = false;
    int desabilitarPesagemBalancao = 0;
    std::optional<double> idPesagem{};
    std::optional<rtl::DateTime> pesagemSemPesoBruto{};   // the weighing's creation date when it has no gross weight
    int obrigaConferenciaPesagem = 0;
};
std::optional<Recusa> validaFaturamento(const DadosFaturamento& d);

// The weight band: the fleet type's when it has both limits above 0, else the company's.
struct BandaPeso {
    double maximo = 0, minimo = 0;
};
BandaPeso bandaPeso(double maximoEmpresa, double minimoEmpresa, std::optional<BandaPeso> frota);
// The difference to record on the weighing's lists: net weighed minus dispatched when it
// falls outside the band, else 0.
double diferencaPeso(double pesoLiquidoPesagem, double pesoTotalExpedido, BandaPeso banda);

// A weight release needs at least ten characters of justification besides blanks.
std::optional<Recusa> validaJustificativa(const std::string& justificativa);

// A load list ticked for grouping, its columns compared as texts.
struct RomaneioAgrupar {
    std::string data, dataFaturamento, placa, veiculo, transportadora, motorista, tipoRomaneio, idMdfe, mestre, rm;
};
// The checks of each list against the first ticked one, in order.
std::optional<Recusa> validaAgrupamento(const RomaneioAgrupar& referencia, const RomaneioAgrupar& r);

// What "Faturar" sends in its transaction, as texts with their binds: the invoices of the load
// list (`familia`: of its family, with the billing date; binds seq_romaneio and data) and the
// receivable titles' numbers after the invoices' (bind ROMANEIO).
std::vector<std::string> blocoFaturamento(bool familia);
std::vector<std::string> blocoNumeroTitulos();
// The load list's family in a query of KALDO_VEN.ROMANEIO R (bind ROMANEIO).
extern const char* const kFamilia;

// The optional blocks of the inconsistent-documents query that a dashboard counter
// (0 "Faturadas" .. 7 "Canceladas") switches on, and all of them.
const std::vector<std::string>& blocosPainel(int contador);
const std::vector<std::string>& todosBlocosPainel();

// "A ação "<acao>" ainda não está disponível nesta versão do sistema" and the rest.
std::string textoNaoDisponivel(const std::string& acao, const std::string& complemento = ".");
// The same text in an information box.
void avisaNaoDisponivel(const std::string& acao);

} // namespace billing
