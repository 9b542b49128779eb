#include "integrations/WSIntegracaoSafeTrace.h"

#include <pugixml.hpp>

#include "platform/net/Soap.h"

namespace integrations {

namespace {

void campo(pugi::xml_node pai, const char* nome, const std::string& v) { pai.append_child(nome).text().set(v.c_str()); }
void campo(pugi::xml_node pai, const char* nome, long long v) {
    pai.append_child(nome).text().set(std::to_string(v).c_str());
}

void escreve(pugi::xml_node pai, const entrada& e) {
    pugi::xml_node n = pai.append_child("entrada");
    campo(n, "codigoArquivo", e.codigoArquivo);
    campo(n, "numeroPedido", e.numeroPedido);
    campo(n, "dataAbate", e.dataAbate);
    campo(n, "loteAbate", e.loteAbate);
    campo(n, "sequencialAbateLote", e.sequencialAbateLote);
    campo(n, "sexo", e.sexo);
    campo(n, "idBanda", e.idBanda);
    campo(n, "qtdeDentes", e.qtdeDentes);
    campo(n, "acabamento", e.acabamento);
    campo(n, "pesoCarcacaQuente", e.pesoCarcacaQuente);
    campo(n, "dataDesossa", e.dataDesossa);
    campo(n, "loteDesossa", e.loteDesossa);
    campo(n, "nomeQuarto", e.nomeQuarto);
    campo(n, "sifFrigorifico", e.sifFrigorifico);
    campo(n, "razaosocialFrigorifico", e.razaosocialFrigorifico);
    campo(n, "cnpjFrigorifico", e.cnpjFrigorifico);
    campo(n, "ufFrigorifico", e.ufFrigorifico);
    campo(n, "municipioFrigorifico", e.municipioFrigorifico);
    campo(n, "nomePropriedade", e.nomePropriedade);
    campo(n, "razaoSocialPropriedade", e.razaoSocialPropriedade);
    campo(n, "cnpjPropriedade", e.cnpjPropriedade);
    campo(n, "ufPropriedade", e.ufPropriedade);
    campo(n, "nirfPropriedade", e.nirfPropriedade);
    campo(n, "municipioPropriedade", e.municipioPropriedade);
    campo(n, "latitudePropriedade", e.latitudePropriedade);
    campo(n, "longitudePropriedade", e.longitudePropriedade);
    campo(n, "CAR", e.CAR);
    campo(n, "codPropriedade", e.codPropriedade);
    campo(n, "nfPropriedade", e.nfPropriedade);
    campo(n, "GTA", e.GTA);
    campo(n, "sifDesossa", e.sifDesossa);
}

void escreve(pugi::xml_node pai, const caixa& c) {
    pugi::xml_node n = pai.append_child("caixa");
    campo(n, "codigoArquivo", c.codigoArquivo);
    campo(n, "numeroPedido", c.numeroPedido);
    campo(n, "codigoProduto", c.codigoProduto);
    campo(n, "nomeProduto", c.nomeProduto);
    campo(n, "pesoLiquidoProduto", c.pesoLiquidoProduto);
    campo(n, "idCaixa", c.idCaixa);
    campo(n, "dataDesossa", c.dataDesossa);
    campo(n.append_child("loteDesossa"), "inter", c.loteDesossa.inter);
    campo(n, "sifFrigorifico", c.sifFrigorifico);
    campo(n, "numeroNota", c.numeroNota);
    campo(n, "palete", c.palete);
    campo(n, "cnpjDestino", c.cnpjDestino);
}

void escreve(pugi::xml_node pai, const pedido& p) {
    pugi::xml_node n = pai.append_child("pedido");
    campo(n, "tipoProteina", p.tipoProteina);
    campo(n, "numeroPedido", p.numeroPedido);
    campo(n, "emailRetorno", p.emailRetorno);
    campo(n, "sifFrigorifico", p.sifFrigorifico);
    campo(n, "siglaWebService", p.siglaWebService);
    pugi::xml_node es = n.append_child("entradas");
    for (const entrada& e : p.entradas) escreve(es, e);
    pugi::xml_node cs = n.append_child("caixas");
    for (const caixa& c : p.caixas) escreve(cs, c);
}

void escreve(pugi::xml_node pai, const romaneio& r) {
    pugi::xml_node n = pai.append_child("romaneio");
    pugi::xml_node ps = n.append_child("pedidos");
    for (const pedido& p : r.pedidos) escreve(ps, p);
}

void removeUmaVez(std::string& s, const std::string& parte) {
    std::size_t i = s.find(parte);
    if (i != std::string::npos) s.erase(i, parte.size());
}

template <class T> std::string documento(const T& objeto) {
    pugi::xml_document doc;
    doc.append_child(pugi::node_declaration).append_attribute("version") = "1.0";
    escreve(doc.append_child("Envelope").append_child("Body"), objeto);
    struct Saida : pugi::xml_writer {
        std::string s;
        void write(const void* data, size_t size) override { s.append(static_cast<const char*>(data), size); }
    } saida;
    doc.save(saida, "", pugi::format_raw | pugi::format_no_empty_element_tags, pugi::encoding_utf8);
    for (const char* p : {"<Envelope><Body><romaneio>", "</romaneio></Body></Envelope>", "<Envelope><Body>",
                          "</Body></Envelope>"})
        removeUmaVez(saida.s, p);
    return saida.s;
}

} // namespace

std::string GeraXMLSafeTrace(const romaneio& r) { return documento(r); }
std::string GeraXMLSafeTrace(const pedido& p) { return documento(p); }

std::string envioXML(const std::string& url, const std::string& xml, const std::string& usuario,
                     const std::string& senha) {
    net::soap::Client cliente("Safe Trace", url);
    net::soap::Envelope env;
    pugi::xml_node op = env.operation("xml", kSafeTraceNamespace);
    net::soap::addText(op, "xml", kSafeTraceNamespace, xml);
    net::soap::addText(op, "codigoEmpresa", kSafeTraceNamespace, usuario);
    net::soap::addText(op, "senha", kSafeTraceNamespace, senha);
    net::soap::Reply r = cliente.call(env, "");
    return net::soap::text(r.result("return"));
}

} // namespace integrations
