#pragma once
// The client of the boleto registration web service (REST, JSON): registers titles as
// boletos and keeps the service's id in the title, has the service render them as PDF,
// files the PDF with the title, and prints or opens the PDF of a batch.
#include <functional>
#include <string>

#include "platform/data/Dataset.h"
#include "platform/net/Http.h"
#include "platform/ui/Types.h"

// Where the service is and who calls it: settings of the installation (never in the code;
// the token is never written to a log or a message).
struct ConfiguracaoPlugBoleto {
    std::string urlBase, urlDownload, cnpjSh, tokenSh, cnpjCedente;
    int tempoLimiteMs = 30000;
    int esperaImpressaoMs = 5000, esperaLoteMs = 6000;   // the service renders the PDF meanwhile
};
// The installation's settings, or the configuration given to defineConfiguracaoPlugBoleto.
ConfiguracaoPlugBoleto configuracaoPlugBoleto();
void defineConfiguracaoPlugBoleto(const ConfiguracaoPlugBoleto* c);

// A progress log of the caller (text and colour); none: messages instead.
using LogPlugBoleto = std::function<void(const std::string&, ui::Color)>;

net::Request CabecalhoPlugBoleto(net::Method metodo, const std::string& url);
std::string UrlBoletosPlugBoleto();
std::string UrlLotePlugBoleto();
std::string UrlImpressaoLotePlugBoleto();
std::string UrlDownloadImpressaoPlugBoleto(const std::string& protocolo);

void EnviarBoletosPlugBoleto(data::Dataset& titulos, data::Dataset* observacao, const LogPlugBoleto& log);
void ImprimirBoletoPlugBoleto(data::Dataset& titulos, const std::string& sistema, const std::string& origem,
                              const std::string& justificativa);
void ImprimirBoletosLotePlugBoleto(data::Dataset& titulos, const std::string& acao, const LogPlugBoleto& log,
                                   const std::string& pasta);

bool BoletoNaoArquivado(double titulo);
std::string TipoRemessaConta(const data::Value& conta);
