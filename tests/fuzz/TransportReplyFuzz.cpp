// libFuzzer target: arbitrary reply texts through the envelope and contract reader.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "transport/soap/HttpRio.h"
#include "transport/soap/Services.h"

using namespace transport::soap;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    const ContractType* types[] = {
        &SGT_WebService::RetornoOfArrayOfCargaIntegracaoVQbIXuKl::staticType(),
        &SGT_WebService::RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU::staticType(),
        &SGT_WebService::RetornoOfPaginacaoOfMDFeUBGeyIFJ51p1vPsU::staticType(),
        &SGT_WebService::RetornoOfCargaCancelamentoVQbIXuKl::staticType(),
        &ObjetosDeValor::Cliente::staticType(),
    };
    try {
        net::soap::Reply reply = net::soap::Reply::parse(text);
        pugi::xml_node result = reply.result("Result");
        if (!result)
            return 0;
        for (const ContractType* t : types) {
            try {
                auto obj = readContract(result, *t);
                if (obj) {
                    pugi::xml_document out;
                    WriteContext ctx;
                    Writer w(out.append_child("r"), &noNs().uri, ctx);
                    w.contract(*t->ns, t->name, obj.get(), *t);
                }
            } catch (const std::exception&) {
            }
        }
    } catch (const std::exception&) {
    }
    return 0;
}
