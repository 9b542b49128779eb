#pragma once
// Records of one export to a route planner: one per selected order (and per client),
// kept in lists keyed by the order number or client code text, as the builder makes them.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/DateTime.h"

namespace routing {

// Generic planner and Pathfind.
struct TPedidoRoteirizador {
    std::string idCliente;            // client code, blanks in front to 15
    std::string numeroPedido;         // order number, blanks in front to 15
    std::string pedidoInativo;        // "S" for a cancelled order, else one blank
    std::string peso;                 // "000000000,000000"
    std::string volume;
    std::string situacaoPedido;
    std::string situacaoIntegracao;   // "E"
};

// Roadnet: only the number and the situations are read (bookkeeping).
struct TPedidoRoadnet {
    std::string numeroPedido;
    std::string codigoCliente;
    std::string codigoRepresentante;
    std::string nomeRepresentante;
    std::string peso, quantidade, valor;
    std::string dataEntrega;
    std::string situacaoPedido;
    std::string situacaoIntegracao;
};

// Generic planner client.
struct TClienteRoteirizador {
    std::string id;         // 15, blanks in front
    std::string nome;       // 60, blanks after
    std::string endereco;   // 50
    std::string cidade;     // 30
    std::string estado;     // 20
    std::string cep;        // 10, blanks in front
    std::string telefone;   // 20, blanks in front
    std::string fax;        // 20, blanks in front
};

// Visilog order (fields in sheet order).
struct TPedidoRastreador {
    std::string Documento, CNPJCliente, Nome, DTRegistro;
    rtl::DateTime DTPrevistaOperacao;   // 0: none
    double Peso = 0, Volume = 0, Valor = 0, TempoServico = 0, InicioJanela = 0, FimJanela = 0;
    std::string Endereco, Numero, Bairro, Cidade, EstadoUF, CEP, Complemento, Referencia;
    double Longitude = 0, Latitude = 0;
    std::string Obs, TipoTrans, TipoOperacao;
    std::string situacaoPedido, situacaoIntegracao;
};

// Visilog client (fields in sheet order).
struct TClienteRastreador {
    std::string IDEntrada, CNPJ, Nome, Endereco, Numero, Referencia, Bairro, Cidade, EstadoUF, CEP, Interfac,
        Complemento;
    double Latitude = 0, Longitude = 0;
    std::string TipoTransp, DTRegistro;
    double InicioJanela = 0, FimJanela = 0, TempoServico = 0;
    std::string CodSetor, DescSetor, CodSubSetor, DescSubSetor, CodRegiao, DescRegiao, Obs, EndereTransp,
        NumTransp, CepTransp, BairroTransp, CidadeTransp, EstadoUFTransp, ComplemTransp, NomeTransp;
    double LatitudeTransp = 0, LongitudeTransp = 0;
    std::string situacaoIntegracao;
};

// A string list whose entries own their record: entries in the order added.
template <class T> class Lista {
public:
    T& adiciona(std::string chave, T registro) {
        itens_.emplace_back(std::move(chave), std::make_unique<T>(std::move(registro)));
        return *itens_.back().second;
    }
    const T* procura(const std::string& chave) const {
        for (const auto& [k, r] : itens_)
            if (k == chave) return r.get();
        return nullptr;
    }
    int quantidade() const { return int(itens_.size()); }
    bool vazia() const { return itens_.empty(); }
    const std::string& chave(int i) const { return itens_.at(size_t(i)).first; }
    const T& operator[](int i) const { return *itens_.at(size_t(i)).second; }
    auto begin() const { return itens_.begin(); }
    auto end() const { return itens_.end(); }

private:
    std::vector<std::pair<std::string, std::unique_ptr<T>>> itens_;
};

} // namespace routing
