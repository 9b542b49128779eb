#pragma once
// CT-e in the console's world: a carrier issuing for the plant, its parties with their
// registry data, and closed CT-e with documents, components, cargo, insurance, vehicles and
// drivers, in the CT-e layout the company's parameters name.
#include <string>

#include "tests/edoc/Fixture.h"

class EdocCTe : public Edoc {
protected:
    EdocCTe();
    EdocCTe(data::Connection& dados, std::unique_ptr<data::Connection> janelas);
    ~EdocCTe() override;

    struct OpcoesCTe {
        int tipo = 0;            // 0 normal, 1 complement, 2 annulment, 3 substitute
        std::string situacao = "D";
        int fechado = 1;
        int categoria = 1;       // 1 issued here, 2 typed by hand
        int veiculos = 1;
        int viagem = 0;          // the trip (CTE_VIAGEM) it belongs to through a transport order
        int notaSaida = 0;       // the outgoing invoice of that order
        int forma = 1;
    };
    // A CT-e numbered `numero` (id 500 + numero) with its groups; returns its id.
    std::int64_t cte(int numero, OpcoesCTe o);
    std::int64_t cte(int numero) { return cte(numero, OpcoesCTe{}); }
    // The company's CT-e layout ("3.00", "4.00", "2.00", ...).
    void layoutCTe(const std::string& versao);
    std::string situacaoCTe(std::int64_t id);
    std::string campoCTe(std::int64_t id, const std::string& coluna);

    // The installation settings of this test (a folder of its own).
    std::string pastaConfiguracao;

    // Opens the console on the CT-e under key 15 and runs `acao` while it is shown.
    void abreCTe(std::vector<std::int64_t> ctes, std::function<void(TF_eDoc&)> acao);
    // Opens the console on the trips under key 14.
    void abreViagem(std::vector<int> viagens, std::function<void(TF_eDoc&)> acao);

private:
    void cadastra();
};
