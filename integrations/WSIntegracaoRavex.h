#pragma once
// Client of the delivery-monitoring SOAP service (SiviraFullWebService, document style):
// trips with their deliveries, invoices and items, and the trip's withdrawal. Only the
// operations the system calls are declared.
//
// Occurrence of the elements on the wire: std::optional texts are sent only when set;
// std::optional decimals and date-times are always sent, as nil when unset; plain
// numbers and Booleans are always sent.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/rtl/DateTime.h"

namespace integrations {

using Texto = std::optional<std::string>;
using Decimal = std::optional<double>;
using DataHora = std::optional<rtl::DateTime>;

struct Item {
    std::uint8_t Sequencia = 0;
    Texto Codigo, Descricao, Unidade;
    double Quantidade = 0, ValorUnitario = 0, PesoUnitario = 0, PesoTotalBruto = 0, PesoTotalLiquido = 0,
           PesoLiquidoUnitario = 0, CubagemUnitaria = 0;
    Texto Lote;
    DataHora ValidoAte, FabricadoEm;
    int DiasValidade = 0;
};

struct NotaFiscal {
    std::int16_t Sequencia = 0;
    Texto Numero;
    int Serie = 0;
    Texto TipoOperacao, Referencia;
    rtl::DateTime EstimativaInicio, EstimativaFim;
    Decimal Peso, PesoLiquido, Cubagem, Valor;
    Texto Observacoes, CodigoVendedor, CodigoPromotor, CodigoSupervisor, CodigoGerente, IdVendedor, NomeVendedor,
        FoneVendedor, EmailVendedor, NomeSupervisor, FoneSupervisor, EmailSupervisor, IdPromotor, NomePromotor,
        FonePromotor, EmailPromotor, IdGerente, NomeGerente, FoneGerente, EmailGerente;
    std::optional<std::vector<Item>> Itens;
    int DivisaoEmpresarial = 0;
    Texto NumeroOrdem;
    int QtdCaixas = 0;
    bool OrdemEspecial = false;
    int NumeroPedido = 0;
};

struct Entrega {
    std::int16_t Sequencia = 0;
    Texto Codigo, Referencia;
    Decimal Latitude, Longitude;
    rtl::DateTime EstimativaInicio, EstimativaFim;
    Decimal Peso, Cubagem, Valor;
    Texto Endereco, Bairro, Cidade, TipoCliente;
    std::optional<std::vector<NotaFiscal>> NotasFiscais;
    int QtdCaixas = 0;
    int TempoEntrega = 0;
    Texto IniRecebManha, FimRecebManha, IniRecebTarde, FimRecebTarde;
};

struct Viagem {
    Texto Identificador;
    rtl::DateTime EstimativaInicio, EstimativaFim;
    int IdCliente = 0, IdEmbarcador = 0, IdUnidade = 0;
    Texto CNPJUnidade;
    int IdCooperativa = 0, IdTransportadora = 0;
    Texto CodigoOrigem, Origem, CodigoDestino, Destino;
    int TemperaturaMinima = 0, TemperaturaMaxima = 0;
    Texto Produto, Observacoes, Motorista, Placa, FoneMotorista, Tipo;
    Decimal Peso, Valor, Cubagem;
    int ViagemPrioritaria = 0;
    std::optional<std::vector<Entrega>> Entregas;
    Texto NumeroOrdemCarregamento;
    int QtdCaixas = 0;
    bool PossuiOrdemEspecial = false;
    DataHora InicioCarregamento, FimCarregamento, InicioPreFrio;
};

struct Retorno {
    int Id = 0;
    Texto Mensagem, Identificador;
};

class SiviraFullWebServiceSoap {
public:
    virtual ~SiviraFullWebServiceSoap() = default;
    virtual Retorno ImportarViagem(const std::string& Login, const std::string& Senha, const Viagem& viagem) = 0;
    virtual Retorno CancelarViagem(const std::string& Login, const std::string& Senha, int IdViagem,
                                   const std::string& Identificador, const std::string& Cnpj,
                                   const std::string& Anomalia) = 0;
};

// The service's namespace, which is also its published address.
inline constexpr const char* kRavexNamespace = "http://sivirafull.ravex.com.br/sivirafull/Service.asmx";

// A client posting to `addr` (the published address when empty); with `useWSDL` the
// client reads the description there and posts to the port it names.
std::shared_ptr<SiviraFullWebServiceSoap> CriaServicoMonitoramento(bool useWSDL, const std::string& addr);

// Serialization of the contract types, in contract order, for any writer that offers
// texto/decimal/dataHora/inteiro/logico/lista (see WSIntegracaoRavex.cpp and the copies).
template <class W> void campos(W& w, const Item& o) {
    w.inteiro("Sequencia", o.Sequencia);
    w.texto("Codigo", o.Codigo);
    w.texto("Descricao", o.Descricao);
    w.texto("Unidade", o.Unidade);
    w.decimal("Quantidade", o.Quantidade);
    w.decimal("ValorUnitario", o.ValorUnitario);
    w.decimal("PesoUnitario", o.PesoUnitario);
    w.decimal("PesoTotalBruto", o.PesoTotalBruto);
    w.decimal("PesoTotalLiquido", o.PesoTotalLiquido);
    w.decimal("PesoLiquidoUnitario", o.PesoLiquidoUnitario);
    w.decimal("CubagemUnitaria", o.CubagemUnitaria);
    w.texto("Lote", o.Lote);
    w.dataHora("ValidoAte", o.ValidoAte);
    w.dataHora("FabricadoEm", o.FabricadoEm);
    w.inteiro("DiasValidade", o.DiasValidade);
}

template <class W> void campos(W& w, const NotaFiscal& o) {
    w.inteiro("Sequencia", o.Sequencia);
    w.texto("Numero", o.Numero);
    w.inteiro("Serie", o.Serie);
    w.texto("TipoOperacao", o.TipoOperacao);
    w.texto("Referencia", o.Referencia);
    w.dataHora("EstimativaInicio", o.EstimativaInicio);
    w.dataHora("EstimativaFim", o.EstimativaFim);
    w.decimal("Peso", o.Peso);
    w.decimal("PesoLiquido", o.PesoLiquido);
    w.decimal("Cubagem", o.Cubagem);
    w.decimal("Valor", o.Valor);
    w.texto("Observacoes", o.Observacoes);
    w.texto("CodigoVendedor", o.CodigoVendedor);
    w.texto("CodigoPromotor", o.CodigoPromotor);
    w.texto("CodigoSupervisor", o.CodigoSupervisor);
    w.texto("CodigoGerente", o.CodigoGerente);
    w.texto("IdVendedor", o.IdVendedor);
    w.texto("NomeVendedor", o.NomeVendedor);
    w.texto("FoneVendedor", o.FoneVendedor);
    w.texto("EmailVendedor", o.EmailVendedor);
    w.texto("NomeSupervisor", o.NomeSupervisor);
    w.texto("FoneSupervisor", o.FoneSupervisor);
    w.texto("EmailSupervisor", o.EmailSupervisor);
    w.texto("IdPromotor", o.IdPromotor);
    w.texto("NomePromotor", o.NomePromotor);
    w.texto("FonePromotor", o.FonePromotor);
    w.texto("EmailPromotor", o.EmailPromotor);
    w.texto("IdGerente", o.IdGerente);
    w.texto("NomeGerente", o.NomeGerente);
    w.texto("FoneGerente", o.FoneGerente);
    w.texto("EmailGerente", o.EmailGerente);
    w.lista("Itens", "Item", o.Itens);
    w.inteiro("DivisaoEmpresarial", o.DivisaoEmpresarial);
    w.texto("NumeroOrdem", o.NumeroOrdem);
    w.inteiro("QtdCaixas", o.QtdCaixas);
    w.logico("OrdemEspecial", o.OrdemEspecial);
    w.inteiro("NumeroPedido", o.NumeroPedido);
}

template <class W> void campos(W& w, const Entrega& o) {
    w.inteiro("Sequencia", o.Sequencia);
    w.texto("Codigo", o.Codigo);
    w.texto("Referencia", o.Referencia);
    w.decimal("Latitude", o.Latitude);
    w.decimal("Longitude", o.Longitude);
    w.dataHora("EstimativaInicio", o.EstimativaInicio);
    w.dataHora("EstimativaFim", o.EstimativaFim);
    w.decimal("Peso", o.Peso);
    w.decimal("Cubagem", o.Cubagem);
    w.decimal("Valor", o.Valor);
    w.texto("Endereco", o.Endereco);
    w.texto("Bairro", o.Bairro);
    w.texto("Cidade", o.Cidade);
    w.texto("TipoCliente", o.TipoCliente);
    w.lista("NotasFiscais", "NotaFiscal", o.NotasFiscais);
    w.inteiro("QtdCaixas", o.QtdCaixas);
    w.inteiro("TempoEntrega", o.TempoEntrega);
    w.texto("IniRecebManha", o.IniRecebManha);
    w.texto("FimRecebManha", o.FimRecebManha);
    w.texto("IniRecebTarde", o.IniRecebTarde);
    w.texto("FimRecebTarde", o.FimRecebTarde);
}

template <class W> void campos(W& w, const Viagem& o) {
    w.texto("Identificador", o.Identificador);
    w.dataHora("EstimativaInicio", o.EstimativaInicio);
    w.dataHora("EstimativaFim", o.EstimativaFim);
    w.inteiro("IdCliente", o.IdCliente);
    w.inteiro("IdEmbarcador", o.IdEmbarcador);
    w.inteiro("IdUnidade", o.IdUnidade);
    w.texto("CNPJUnidade", o.CNPJUnidade);
    w.inteiro("IdCooperativa", o.IdCooperativa);
    w.inteiro("IdTransportadora", o.IdTransportadora);
    w.texto("CodigoOrigem", o.CodigoOrigem);
    w.texto("Origem", o.Origem);
    w.texto("CodigoDestino", o.CodigoDestino);
    w.texto("Destino", o.Destino);
    w.inteiro("TemperaturaMinima", o.TemperaturaMinima);
    w.inteiro("TemperaturaMaxima", o.TemperaturaMaxima);
    w.texto("Produto", o.Produto);
    w.texto("Observacoes", o.Observacoes);
    w.texto("Motorista", o.Motorista);
    w.texto("Placa", o.Placa);
    w.texto("FoneMotorista", o.FoneMotorista);
    w.texto("Tipo", o.Tipo);
    w.decimal("Peso", o.Peso);
    w.decimal("Valor", o.Valor);
    w.decimal("Cubagem", o.Cubagem);
    w.inteiro("ViagemPrioritaria", o.ViagemPrioritaria);
    w.lista("Entregas", "Entrega", o.Entregas);
    w.texto("NumeroOrdemCarregamento", o.NumeroOrdemCarregamento);
    w.inteiro("QtdCaixas", o.QtdCaixas);
    w.logico("PossuiOrdemEspecial", o.PossuiOrdemEspecial);
    w.dataHora("InicioCarregamento", o.InicioCarregamento);
    w.dataHora("FimCarregamento", o.FimCarregamento);
    w.dataHora("InicioPreFrio", o.InicioPreFrio);
}

template <class W> void campos(W& w, const Retorno& o) {
    w.inteiro("Id", o.Id);
    w.texto("Mensagem", o.Mensagem);
    w.texto("Identificador", o.Identificador);
}

} // namespace integrations
