#pragma once
// Rules of the freight bills apart from their windows: the save checks, the freight value
// and totals, and the texts a bill shows and prints.
#include <optional>
#include <string>

namespace frete {

// A refused save: the message, the column whose field takes the focus, and whether the
// box is an error (else an information).
struct Recusa {
    std::string mensagem;
    std::string campo;
    bool erro = false;
};

// The bill being saved, as the save checks read it (texts empty and numbers 0 when null),
// with what the database says about its codes.
struct FreteEditado {
    bool numero = false, emissao = false;   // NUMERO_CTRC, DATA_EMISSAO filled
    double cidadeColeta = 0, cidadeEntrega = 0, remetente = 0, destinatario = 0, naturezaCarga = 0;
    bool totalFatura = false;               // TOTAL_FATURA filled
    std::string situacaoIcms;               // SITUACAO_TRIBUTACAO_ICMS
    bool icmsComReducao = false;            // the situation has a base reduction
    bool icmsExiste = false;                // the situation exists
    double aliquotaReducao = 0;             // the reduction rate shown
    bool cfop = false;                      // CODIGO_NATUREZA_OPERACAO filled
    bool cfopSaida = false;                 // it is an outgoing operation
    bool quemPaga = false;                  // QUEMPAGA filled
    bool veiculo = false;                   // CODIGO_VEICULO filled
    bool veiculoSemRntrc = false;           // the vehicle exists without RNTRC
};

// The checks that refuse a save outright, in their order (the questions about the trip and
// the Sintegra register are the window's). utilizaCte: the company issues CT-e.
// validaFrete: number, date and the CT-e fields; validaCampos, run once the observation,
// company and change marks are set: the parties, cargo, places and CFOP of every bill.
std::optional<Recusa> validaFrete(const FreteEditado& f, bool utilizaCte);
std::optional<Recusa> validaCampos(const FreteEditado& f);
// The vehicle's RNTRC, checked after the question about the trip.
std::optional<Recusa> validaVeiculo(const FreteEditado& f, bool utilizaCte);

// Rounds to n decimals, halves to the even neighbour.
double arredonda(double valor, int decimais);
// Freight value of a weight in kg at a price per tonne: the product rounded to 3 decimals,
// then to 2.
double valorFrete(double pesoKg, double valorTonelada);

struct Composicao {
    double subtotal = 0, secCat = 0, despesas = 0, pedagio = 0, outros = 0, icms = 0;
};
// BASE_CALCULO and VALOR_TOTAL of a bill; the total carries the ICMS when the taker pays it.
double baseCalculo(const Composicao& c);
double valorTotal(const Composicao& c, bool icmsPagoTomador);

// "Pago", "A Pagar", "Pago por" for QUEMPAGA 0, 1, 3.
std::string pagoPagar(int quemPaga);
// "M3", "KG", "TON", "UNIDADE", "LITROS" for UNIDADE_MEDIDA 0 to 4.
std::string descricaoUnidade(int unidade);
// "CARNE", "FARINHA", "SEBO" for freight types 1 to 3.
std::string tipoFrete(int tipo);

// The observation printed on the bill: its own text and the insurance data, on one line.
struct DadosObservacao {
    std::string observacao, rntrc, seguradora, apolice, averbacao;
    int responsavelSeguro = -1;
};
std::string observacaoImpressa(const DadosObservacao& d);

// Writes at once what the windows change outside a transaction of their own.
void confirma();

} // namespace frete
