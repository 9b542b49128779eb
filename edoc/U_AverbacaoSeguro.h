#pragma once
// The endorsement of one CT-e with its insurer: the CT-e's insurance data and XML read from
// the database, the insurer's service called (operation 0 endorses, 1 cancels the
// endorsement) and its reply read into a record. Nothing is written here.
#include <string>

namespace edoc {

enum TTipoRetorno { trAverbado, trErroAverbacao, trTeste, trNaoUtilizaWebService, trNaoPossuiSeguradora };

// What is sent. `retorno`: 1 the service is used, 0 not, -1 no insurance row qualifies.
struct TEnvioAverbacao {
    bool utilizaWebService = false;
    std::string usuario, senha, codAtm, xmlCte, xmlCteCancel;
    int retorno = -1;
};

struct TXMLAverbacao {
    std::string XML, NumDoc, SerieDoc, FilialDoc, CNPJEmissor, DataAverbacao, HoraAverbacao, ProtocoloAverbacao,
        CodigoErro, ValorEnviado, ValorEsperado, Limite, DescCompletaErro;
    TTipoRetorno tipoRetorno = trAverbado;
};

// A normal CT-e insured under the issuer's responsibility whose endorsement is not cancelled.
void DadosEnvioAverbacao(TEnvioAverbacao& envio, double id_cte);
// The insurer's reply: AVERBADO, TESTE or ERRO under its root. A reply that is not XML or
// lacks the element of its kind raises an error.
void LeRetornoAverbacao(const std::string& retorno, TXMLAverbacao& resultado);
void AverbarCTe(int operacao, TXMLAverbacao& resultado, double id_cte);

} // namespace edoc
