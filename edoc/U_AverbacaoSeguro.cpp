/*
 * Registers a CT-e, or its cancellation, with the insurer's web service and reads the answer.
 * AverbarCTe drives it: DadosEnvioAverbacao loads credentials and XML from the database, the
 * service is called only if the insurer uses it, and LeRetornoAverbacao turns the XML reply into
 * the result. Each step resets its output record first, so nothing from an earlier document
 * remains.
 */
#include "edoc/U_AverbacaoSeguro.h"

#include <pugixml.hpp>

#include "edoc/U_AverbacaoSeguroATM.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"

namespace edoc {

namespace {

std::string texto(pugi::xml_node pai, const char* caminho1, const char* caminho2 = nullptr) {
    // pugixml gives a null node for a missing child and an empty text for a null node, so absent
    // elements read as "".
    pugi::xml_node n = pai.child(caminho1);
    if (caminho2) n = n.child(caminho2);
    return n.text().as_string();
}

} // namespace

void DadosEnvioAverbacao(TEnvioAverbacao& envio, double id_cte) {
    envio = TEnvioAverbacao{};
    data::Query q;
    // NVL matters: a null state compared with 'C' would not be true, and a CT-e with no state yet
    // would drop out.
    q.sql = {"SELECT S.UTILIZA_WEB_SERVICE, S.USUARIO_WEB_SERVICE, S.SENHA_WEB_SERVICE, S.CODIGO_ATM, C.ARQUIVO_CTE,",
             "       C.XML_CANCELAMENTO",
             "  FROM KALDO_FIS.CTE C",
             "  JOIN KALDO_FIS.CTE_SEGURO CTE_S ON CTE_S.ID_CTE = C.ID_CTE",
             "  JOIN KALDO_FIS.SEGURADORA S ON S.ID_SEGURADORA = CTE_S.ID_SEGURADORA",
             " WHERE C.ID_CTE = :id_cte",
             "   AND C.TIPO_CTE = 0",
             "   AND CTE_S.RESPONSAVEL_SEGURO = 4",
             "   AND NVL(CTE_S.SITUACAO_AVERBACAO, 'P') <> 'C'"};
    q.paramByName("id_cte").setFloat(id_cte);
    q.open();
    // With no matching row `retorno` keeps its initial value, which AverbarCTe compares with -1 to
    // tell "no insurer" from "insurer without web service".
    if (q.isEmpty()) return;
    envio.utilizaWebService = q.fieldByName("UTILIZA_WEB_SERVICE").asInteger() == 1;
    envio.usuario = q.fieldByName("USUARIO_WEB_SERVICE").asString();
    envio.senha = q.fieldByName("SENHA_WEB_SERVICE").asString();
    envio.codAtm = q.fieldByName("CODIGO_ATM").asString();
    envio.xmlCte = q.fieldByName("ARQUIVO_CTE").asString();
    envio.xmlCteCancel = q.fieldByName("XML_CANCELAMENTO").asString();
    envio.retorno = envio.utilizaWebService ? 1 : 0;
}

void LeRetornoAverbacao(const std::string& retorno, TXMLAverbacao& r) {
    r = TXMLAverbacao{};
    std::string u = rtl::upper(retorno);
    // The kind is decided on the raw text, before parsing: "<AVERBADO>" wins over "<TESTE>", and
    // anything else is treated as an error reply.
    const char* tipo = u.find("<AVERBADO>") != std::string::npos ? "AVERBADO"
                       : u.find("<TESTE>") != std::string::npos  ? "TESTE"
                                                                 : "ERRO";
    // Stored before parsing, so the caller's record still holds the raw reply when one of the
    // exceptions below is raised.
    r.XML = retorno;
    pugi::xml_document doc;
    if (!doc.load_string(retorno.c_str()) || !doc.document_element())
        throw rtl::Exception("O retorno do serviço de averbação não é um XML válido.");
    pugi::xml_node e = doc.document_element().child(tipo);
    if (!e) throw rtl::Exception(std::string("O retorno do serviço de averbação não traz o elemento ") + tipo + ".");
    r.NumDoc = texto(e, "NUMDOC");
    r.SerieDoc = texto(e, "SERIEDOC");
    r.FilialDoc = texto(e, "FILIALDOC");
    r.CNPJEmissor = texto(e, "CNPJEMISSOR");
    // Shared because the protocol sits directly under the result element, or inside ERRODETALHE
    // for error code "001".
    auto protocolo = [&](pugi::xml_node p) {
        r.DataAverbacao = texto(p, "DATA");
        r.HoraAverbacao = texto(p, "HORA");
        r.ProtocoloAverbacao = texto(p, "PROTOCOLONUMERO");
    };
    if (std::string(tipo) != "ERRO") {
        protocolo(e.child("PROTOCOLO"));
        r.tipoRetorno = std::string(tipo) == "AVERBADO" ? trAverbado : trTeste;
        return;
    }
    pugi::xml_node d = e.child("ERRODETALHE");
    r.CodigoErro = texto(d, "CODIGO");
    r.ValorEnviado = texto(d, "VALORENVIADO");
    r.ValorEsperado = texto(d, "VALORESPERADO");
    r.Limite = texto(d, "LIMITE");
    r.DescCompletaErro = texto(d, "DESCCOMPLETA");
    r.tipoRetorno = trErroAverbacao;
    // Code "001" counts as registered and brings a protocol; the error fields read above stay
    // filled beside trAverbado.
    if (r.CodigoErro == "001") {
        protocolo(d.child("PROTOCOLO"));
        r.tipoRetorno = trAverbado;
    }
}

void AverbarCTe(int operacao, TXMLAverbacao& resultado, double id_cte) {
    resultado = TXMLAverbacao{};
    TEnvioAverbacao envio;
    DadosEnvioAverbacao(envio, id_cte);
    if (!envio.utilizaWebService) {
        resultado.tipoRetorno = envio.retorno == -1 ? trNaoPossuiSeguradora : trNaoUtilizaWebService;
        return;
    }
    std::unique_ptr<ATMWebSvrPortType> servico = GetATMWebSvrPortType(false, {}, nullptr);
    // Operation 0 sends the CT-e's XML; any other value sends the cancellation XML.
    std::string retorno =
        servico->averbaCTe20(envio.usuario, envio.senha, envio.codAtm, operacao == 0 ? envio.xmlCte : envio.xmlCteCancel);
    LeRetornoAverbacao(retorno, resultado);
}

} // namespace edoc
