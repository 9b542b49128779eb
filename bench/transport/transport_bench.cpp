// A load of 1,000 products written and read by the generated contracts,
// against building and walking the same XML with plain pugixml.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "transport/soap/Services.h"

using namespace transport::soap;

namespace {

constexpr int kItems = 1000;
// plainBuild writes these two by hand: kCarga on the children of the load, kPedido on each
// product.
const char* const kCarga = "http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.WebService.Carga";
const char* const kPedido = "http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.Embarcador.Pedido";

// Product codes run from 1000 to 1999 and the other fields are equal in every product.
// plainProducts holds the same product values as text, so a change to one belongs in the other as
// well, or the two sides stop being comparable.
std::unique_ptr<WebService_Carga::CargaIntegracao> makeLoad() {
    auto c = std::make_unique<WebService_Carga::CargaIntegracao>();
    c->setNumeroCarga("4711");
    c->setPesoBruto(Decimal::fromNumber(1250.75));
    std::vector<std::unique_ptr<Embarcador_Pedido::Produto>> items;
    for (int i = 0; i < kItems; ++i) {
        auto p = std::make_unique<Embarcador_Pedido::Produto>();
        p->setCodigoGrupoProduto("10");
        p->setCodigoProduto(std::to_string(1000 + i));
        p->setDescricaoGrupoProduto("Cortes");
        p->setDescricaoProduto("Picanha resfriada");
        p->setPesoLiquidoUnitario(Decimal::fromNumber(1.2));
        p->setPesoUnitario(Decimal::fromNumber(1.25));
        p->setQuantidade(Decimal::fromNumber(100));
        p->setUnidadeMedida("KG");
        p->setValorUnitario(Decimal::fromNumber(49.9));
        items.push_back(std::move(p));
    }
    c->setProdutos(std::move(items));
    return c;
}

// The envelope, context and writer are made anew in each call, so their cost is part of every
// timed pass. The document has to live until requestText has read it.
std::string serialize(const WebService_Carga::CargaIntegracao& c) {
    HttpRio rio;
    pugi::xml_document doc;
    WriteContext ctx;
    Writer w(buildEnvelope(doc, rio, "AdicionarCarga"), &serviceNs().uri, ctx);
    w.contractParam(serviceNs(), "cargaIntegracao", &c, WebService_Carga::CargaIntegracao::staticType());
    return requestText(doc);
}

// A field's position here is its index in kFields. A tenth field would change this array, the
// names, the two loops that count to 9 and the values in plainProducts.
struct PlainProduct {
    std::string fields[9];
};

const char* const kFields[] = {"CodigoGrupoProduto", "CodigoProduto", "DescricaoGrupoProduto", "DescricaoProduto",
                               "PesoLiquidoUnitario", "PesoUnitario", "Quantidade", "UnidadeMedida", "ValorUnitario"};

// pugixml does not manage namespaces, so each xmlns is added as an ordinary attribute. The product
// values are already text, so this side spends no time turning numbers into strings.
std::string plainBuild(const std::vector<PlainProduct>& products) {
    pugi::xml_document doc;
    auto env = doc.append_child("SOAP-ENV:Envelope");
    env.append_attribute("xmlns:SOAP-ENV") = "http://schemas.xmlsoap.org/soap/envelope/";
    env.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
    env.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
    auto op = env.append_child("SOAP-ENV:Body").append_child("AdicionarCarga");
    op.append_attribute("xmlns") = "http://tempuri.org/";
    auto c = op.append_child("cargaIntegracao");
    auto n = c.append_child("NumeroCarga");
    n.append_attribute("xmlns") = kCarga;
    n.text() = "4711";
    auto list = c.append_child("Produtos");
    list.append_attribute("xmlns") = kCarga;
    for (const auto& p : products) {
        auto e = list.append_child("Produto");
        e.append_attribute("xmlns") = kPedido;
        for (int f = 0; f < 9; ++f)
            e.append_child(kFields[f]).text() = p.fields[f].c_str();
    }
    // pugixml may deliver the output in several chunks, so write appends instead of assigning.
    struct W : pugi::xml_writer {
        std::string out;
        void write(const void* d, std::size_t s) override { out.append(static_cast<const char*>(d), s); }
    } w;
    // format_raw leaves out indentation and line breaks. The document has no declaration node of
    // its own, so save puts an XML declaration in front.
    doc.save(w, "", pugi::format_raw);
    return w.out;
}

std::vector<PlainProduct> plainParse(const std::string& xml) {
    pugi::xml_document doc;
    doc.load_buffer(xml.data(), xml.size());
    std::vector<PlainProduct> out;
    // Goes down by position: envelope, body, operation, load, and only then by name. The default
    // parse options drop the XML declaration, so the envelope is the first child. If a step finds
    // nothing, pugixml returns a null node, whose children are an empty range, and the result is
    // an empty vector.
    auto list = doc.first_child().first_child().first_child().first_child().child("Produtos");
    for (auto e : list.children()) {
        PlainProduct p;
        // Each element is compared with the names in turn until one matches; unknown names are
        // skipped. Nine elements in the order of kFields take 1 + 2 + ... + 9 = 45 comparisons for
        // a product. The comparison is on the whole name, so an element with a namespace prefix
        // would not match.
        for (auto f : e.children())
            for (int i = 0; i < 9; ++i)
                if (std::strcmp(f.name(), kFields[i]) == 0) {
                    p.fields[i] = f.text().get();
                    break;
                }
        out.push_back(std::move(p));
    }
    return out;
}

// The values follow the order of kFields; the outer braces are for the struct and the inner ones
// for its array.
std::vector<PlainProduct> plainProducts() {
    std::vector<PlainProduct> v(kItems);
    for (int i = 0; i < kItems; ++i)
        v[i] = {{"10", std::to_string(1000 + i), "Cortes", "Picanha resfriada", "1.2", "1.25", "100", "KG", "49.9"}};
    return v;
}

// The load is built before the loop, so filling the contracts is not timed, only writing them.
void BM_ContractsSerialize(benchmark::State& state) {
    auto load = makeLoad();
    for (auto _ : state)
        benchmark::DoNotOptimize(serialize(*load));
}
BENCHMARK(BM_ContractsSerialize)->Unit(benchmark::kMillisecond);

void BM_PlainPugixmlBuild(benchmark::State& state) {
    auto products = plainProducts();
    for (auto _ : state)
        benchmark::DoNotOptimize(plainBuild(products));
}
BENCHMARK(BM_PlainPugixmlBuild)->Unit(benchmark::kMillisecond);

void BM_ContractsParse(benchmark::State& state) {
    std::string xml = serialize(*makeLoad());
    for (auto _ : state) {
        pugi::xml_document doc;
        // load_buffer parses a copy, so xml stays intact for the next pass.
        doc.load_buffer(xml.data(), xml.size());
        // The fourth step down is the load element itself, which is what readContract is given.
        auto e = doc.first_child().first_child().first_child().first_child();
        auto load = readContract(e, WebService_Carga::CargaIntegracao::staticType());
        benchmark::DoNotOptimize(load.get());
    }
}
BENCHMARK(BM_ContractsParse)->Unit(benchmark::kMillisecond);

// Reads the same text as the contracts' parse, written by serialize and not by plainBuild, so both
// readers face identical input.
void BM_PlainPugixmlParse(benchmark::State& state) {
    std::string xml = serialize(*makeLoad());
    for (auto _ : state)
        benchmark::DoNotOptimize(plainParse(xml));
}
BENCHMARK(BM_PlainPugixmlParse)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
