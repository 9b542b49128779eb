#include "integrations/ApisulLog.h"

#include "platform/files/Settings.h"
#include "platform/net/Soap.h"
#include "platform/rtl/Exceptions.h"

namespace apisul {

namespace {

using net::soap::addElement;
using net::soap::addText;
using pugi::xml_node;

std::string modelo() { return namespaceContrato() + "ApisulLog.Integracao.Modelo"; }
std::string chamada() { return namespaceContrato() + "ApisulLog.Integracao.Modelo.Chamada"; }

void texto(xml_node pai, const char* nome, const std::string& ns, const std::optional<std::string>& v) {
    if (v) addText(pai, nome, ns, *v);
}
void inteiro(xml_node pai, const char* nome, const std::string& ns, const std::optional<long long>& v) {
    if (v) addText(pai, nome, ns, std::to_string(*v));
}
void logico(xml_node pai, const char* nome, const std::string& ns, const std::optional<bool>& v) {
    if (v) addText(pai, nome, ns, *v ? "true" : "false");
}
std::optional<long long> n(const std::optional<int>& v) {
    return v ? std::optional<long long>(*v) : std::nullopt;
}

template <class T, class F>
void lista(xml_node pai, const char* nome, const char* membro, const std::string& ns,
           const std::optional<std::vector<T>>& v, F escreve) {
    if (!v) return;
    xml_node l = addElement(pai, nome, ns);
    for (const T& x : *v) escreve(addElement(l, membro, ns), x);
}

void escreveSMP(xml_node e, const SMPModeloIntegracao& s) {
    const std::string ns = modelo();
    texto(e, "CNPJEmbarcador", ns, s.CNPJEmbarcador);
    texto(e, "CNPJTransportadora", ns, s.CNPJTransportadora);
    texto(e, "DataInicioViagem", ns, s.DataInicioViagem);
    inteiro(e, "IdTipoOperacao", ns, n(s.IdTipoOperacao));
    lista(e, "Motoristas", "MotoristaModeloIntegracao", ns, s.Motoristas,
          [&](xml_node m, const MotoristaModeloIntegracao& x) {
              inteiro(m, "IdTipoDocumento", ns, n(x.IdTipoDocumento));
              inteiro(m, "IdTipoMotorista", ns, n(x.IdTipoMotorista));
              texto(m, "Nome", ns, x.Nome);
              texto(m, "NumeroDocumento", ns, x.NumeroDocumento);
          });
    texto(e, "Observacao", ns, s.Observacao);
    lista(e, "Pontos", "SMPPontoModeloIntegracao", ns, s.Pontos, [&](xml_node p, const SMPPontoModeloIntegracao& x) {
        texto(p, "CEP", ns, x.CEP);
        lista(p, "Cargas", "SMPPontoCargaModeloIntegracao", ns, x.Cargas,
              [&](xml_node c, const SMPPontoCargaModeloIntegracao& y) {
                  texto(c, "Projeto", ns, y.Projeto);
                  texto(c, "TipoCarga", ns, y.TipoCarga);
                  texto(c, "ValorCarga", ns, y.ValorCarga);
              });
        texto(p, "Cidade", ns, x.Cidade);
        texto(p, "Endereco", ns, x.Endereco);
        texto(p, "Estado", ns, x.Estado);
        inteiro(p, "IdTipoPontoSMP", ns, n(x.IdTipoPontoSMP));
        texto(p, "Identificador", ns, x.Identificador);
        texto(p, "Pais", ns, x.Pais);
        inteiro(p, "TempoPermanencia", ns, n(x.TempoPermanencia));
    });
    texto(e, "Status", ns, s.Status);
    lista(e, "Veiculos", "VeiculoModeloIntegracao", ns, s.Veiculos, [&](xml_node v, const VeiculoModeloIntegracao& x) {
        logico(v, "Autonomo", ns, x.Autonomo);
        texto(v, "EmitenteCNPJ", ns, x.EmitenteCNPJ);
        inteiro(v, "IdPerfil", ns, n(x.IdPerfil));
        inteiro(v, "IdTipoClassificacao", ns, n(x.IdTipoClassificacao));
        inteiro(v, "IdTipoFaturamento", ns, n(x.IdTipoFaturamento));
        texto(v, "Placa", ns, x.Placa);
        texto(v, "TipoVeiculo", ns, x.TipoVeiculo);
    });
}

// Reading ----------------------------------------------------------------------------

std::string textoDe(xml_node pai, const char* nome) { return net::soap::text(net::soap::child(pai, nome)); }

long long inteiroDe(xml_node pai, const char* nome) {
    const std::string t = textoDe(pai, nome);
    if (t.empty()) return 0;
    try {
        return std::stoll(t);
    } catch (const std::exception&) {
        throw rtl::ConvertError::integer(t);
    }
}

bool logicoDe(xml_node pai, const char* nome) {
    const std::string t = textoDe(pai, nome);
    return !t.empty() && net::soap::parseBool(t);
}

std::vector<RetornoMensagem> mensagens(xml_node pai, const char* nome) {
    std::vector<RetornoMensagem> r;
    xml_node l = net::soap::child(pai, nome);
    if (!l || net::soap::isNil(l)) return r;
    for (xml_node m : net::soap::elements(l)) r.push_back({int(inteiroDe(m, "Codigo")), textoDe(m, "Mensagem")});
    return r;
}

void leBase(xml_node res, RetornoModelo& r) {
    r.MensagensErro = mensagens(res, "MensagensErro");
    r.TransacaoOk = logicoDe(res, "TransacaoOk");
}

std::string envelope(const std::string& operacao, int token, const std::function<void(xml_node)>& argumento) {
    net::soap::Envelope env;
    xml_node op = env.operation(operacao, namespaceServico());
    addText(op, "token", namespaceServico(), std::to_string(token));
    if (argumento) argumento(op);
    return env.toString();
}

xml_node resultado(const net::soap::Reply& reply, const std::string& operacao) {
    return reply.result(operacao + "Result");
}

} // namespace

std::string namespaceServico() {
    return files::installationSetting("BRENVO_APISUL_NAMESPACE", "ApisulNamespace", "http://tempuri.org/");
}

std::string namespaceContrato() {
    return files::installationSetting("BRENVO_APISUL_CONTRATO", "ApisulContrato",
                                      "http://schemas.datacontract.org/2004/07/");
}

std::string enderecoPadrao() {
    return files::installationSetting("BRENVO_APISUL_SMP_URL", "ApisulSmpUrl",
                                      "http://localhost/ApisulLog.Integracao.SMP.svc");
}

std::string ISMP::envelopeInsereSMP(int token, const SMPModeloIntegracao& smp) {
    return envelope("InsereSMP", token,
                    [&](xml_node op) { escreveSMP(addElement(op, "smp", namespaceServico()), smp); });
}

net::soap::Reply ISMP::chama(const std::string& operacao, const std::string& env) const {
    if (OnBeforeExecute) OnBeforeExecute(operacao, env);
    net::soap::Client c("SMP", endereco_);
    return c.call(env, namespaceServico() + "ISMP/" + operacao);
}

RetornoInsereSMP ISMP::InsereSMP(int token, const SMPModeloIntegracao& smp) const {
    const std::string env = envelopeInsereSMP(token, smp);
    const net::soap::Reply reply = chama("InsereSMP", env);
    xml_node res = resultado(reply, "InsereSMP");
    RetornoInsereSMP r;
    leBase(res, r);
    r.MensagensAviso = mensagens(res, "MensagensAviso");
    r.MensagensSucesso = mensagens(res, "MensagensSucesso");
    r.AnoSMP = int(inteiroDe(res, "AnoSMP"));
    r.IdSMP = inteiroDe(res, "IdSMP");
    r.NumeroSMP = int(inteiroDe(res, "NumeroSMP"));
    return r;
}

RetornoBuscaSMP ISMP::BuscaSMP(int token, const BuscaSMPModeloIntegracao& busca) const {
    const std::string env = envelope("BuscaSMP", token, [&](xml_node op) {
        const std::string ns = chamada();
        xml_node e = addElement(op, "buscaSMPModeloIntegracao", namespaceServico());
        inteiro(e, "AnoSMP", ns, n(busca.AnoSMP));
        inteiro(e, "IdSMP", ns, busca.IdSMP);
        inteiro(e, "NumeroSMP", ns, n(busca.NumeroSMP));
    });
    const net::soap::Reply reply = chama("BuscaSMP", env);
    xml_node res = resultado(reply, "BuscaSMP");
    RetornoBuscaSMP r;
    leBase(res, r);
    xml_node smp = net::soap::child(res, "SMP");
    if (smp && !net::soap::isNil(smp)) {
        r.SMP = SMPModeloIntegracao{};
        if (xml_node s = net::soap::child(smp, "Status")) r.SMP->Status = net::soap::text(s);
    }
    return r;
}

RetornoCancelaSMP ISMP::CancelaSMP(int token, const CancelaSMPModeloIntegracao& cancela) const {
    const std::string env = envelope("CancelaSMP", token, [&](xml_node op) {
        const std::string ns = chamada();
        xml_node e = addElement(op, "cancelaSMPModeloIntegracao", namespaceServico());
        inteiro(e, "AnoSMP", ns, n(cancela.AnoSMP));
        inteiro(e, "NumeroSMP", ns, n(cancela.NumeroSMP));
    });
    const net::soap::Reply reply = chama("CancelaSMP", env);
    xml_node res = resultado(reply, "CancelaSMP");
    RetornoCancelaSMP r;
    leBase(res, r);
    r.SMPCancelada = logicoDe(res, "SMPCancelada");
    return r;
}

ISMP GetISMP(bool useWSDL, const std::string& addr) {
    std::string endereco = addr.empty() ? enderecoPadrao() : addr;
    if (!useWSDL) return ISMP(endereco);
    net::soap::Client c("SMP", endereco);
    if (addr.empty()) endereco += "?wsdl";
    net::soap::WsdlBinding b = c.bindWsdl(endereco, "SMP", "BasicHttpBinding_ISMP", "InsereSMP");
    return ISMP(b.endpoint);
}

} // namespace apisul
