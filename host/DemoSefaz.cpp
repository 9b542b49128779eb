#include "host/DemoSefaz.h"

#include <cstdio>
#include <string>

#include "platform/data/Field.h"

namespace host {

std::unique_ptr<purchases::testing::SefazStandin> iniciaSefazDemo(data::Connection& c, EnderecosDemo& enderecos) {
    data::Params p;
    data::ResultSet r;
    c.execute("SELECT P.MDE_URL FROM KALDO_NFE.PARAMETROS P WHERE P.CODIGO_EMPRESA = 1", p, &r);
    if (r.rows.empty()) return nullptr;
    // an address on this machine's loopback is the demo's stand-in
    const std::string atual = r.rows[0][0].isNull() ? std::string() : data::valueAsString(r.rows[0][0]);
    // An address that is filled in but gives no loopback port counts as a real service and is left
    // alone; an empty one goes on with port 0, which makes EnderecoDemo take a free port.
    if (!atual.empty() && portaLocal(atual) == 0) return nullptr;
    auto sefaz = std::make_unique<purchases::testing::SefazStandin>();
    // the received documents' XML, as its distribution service hands them out
    data::ResultSet docs;
    c.execute("SELECT CHAVE, ARQUIVO_XML FROM KALDO_FIS.MDE_XMLNFE WHERE ARQUIVO_XML IS NOT NULL", p, &docs);
    for (const auto& l : docs.rows) {
        std::string xml = l[1].type() == data::ValueType::Blob ? std::string(l[1].blob().begin(), l[1].blob().end())
                                                               : data::valueAsString(l[1]);
        sefaz->documento(data::valueAsString(l[0]), std::move(xml));
    }
    const EnderecoDemo& e = *enderecos.emplace_back(std::make_unique<EnderecoDemo>(portaLocal(atual), portaLocal(sefaz->url())));
    const std::string url = comPorta(sefaz->url(), e.porta());
    if (url != atual) {
        data::Params u;
        u["url"].value = url;
        c.execute("UPDATE KALDO_NFE.PARAMETROS SET MDE_URL = :url WHERE CODIGO_EMPRESA = 1", u);
    }
    std::printf("brenvo_host: serviços da SEFAZ (stand-in) em %s\n", url.c_str());
    if (!e.proprio()) std::printf("brenvo_host: atendidos por outra estação desta máquina enquanto ela roda\n");
    return sefaz;
}

} // namespace host
