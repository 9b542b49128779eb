#pragma once
// The importers of each planner's answer: Pathfind and Roadnet return files, the Visilog
// route service's JSON.
#include <string>

#include "routing/C_ImportacaoRotas.h"

class TF_ImportacaoPathFindRotas : public TCF_ImportacaoRotas {
public:
    explicit TF_ImportacaoPathFindRotas(ui::Component* owner);
    // Standard layout and the layout with trip-monitoring route identifiers.
    double processaRetorno(const std::string& caminho, int codigo_empresa);
    double processaRetorno14_6(const std::string& caminho, int codigo_empresa);

private:
    double processa(const std::string& caminho, int codigo_empresa, bool monitoramento);
    void lancarDespesaPedagio(const std::string& placa, int& erros, double dataFinal, double dataInicial,
                              double valorPedagio, int entregas, double kmFinal, double kmInicial, double empresa,
                              std::int64_t veiculo, double romaneio);
};

class TF_ImportacaoRoadnetRotas : public TCF_ImportacaoRotas {
public:
    explicit TF_ImportacaoRoadnetRotas(ui::Component* owner);
    double processaRetorno(const std::string& caminho, int codigo_empresa);
};

class TF_ImportacaoVisilogRotas : public TCF_ImportacaoRotas {
public:
    explicit TF_ImportacaoVisilogRotas(ui::Component* owner);
    // The service's reply text (a JSON list of routes); the company is the one selected
    // in the route-planning window.
    double processaRetorno(const std::string& arquivoJSon);
};
