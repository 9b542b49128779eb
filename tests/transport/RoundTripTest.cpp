// Every contract of the schema read from a reply with all its fields set and
// written back: the same elements, values and namespaces come out.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "transport/soap/Contracts.h"
#include "transport/soap/HttpRio.h"
#include "SchemaCheck.h"

namespace transport::soap {
namespace {

struct FieldDef {
    std::string name, type, ns, item;   // type: simple name or Name@ns
    bool array = false, optional = true;
};
struct ContractDef {
    std::string ns, name;
    std::vector<FieldDef> fields;
};

struct Schema {
    std::map<std::string, std::vector<std::string>> enums;   // Name@ns -> values (empty: text)
    std::map<std::string, ContractDef> contracts;             // Name@ns
    std::vector<std::string> order;

    explicit Schema(const std::string& path) {
        ContractDef* cur = nullptr;
        for (const testing::SchemaLine& l : testing::schemaLines(path)) {
            const std::string& line = l.text;
            const std::vector<std::string>& w = l.words;
            if (w[0] == "enum") {
                std::vector<std::string> v(w.begin() + 4, w.end());
                if (v == std::vector<std::string>{"text"})
                    v.clear();
                enums[w[2] + "@" + w[1]] = v;
            } else if (w[0] == "contract") {
                std::string key = w[2] + "@" + w[1];
                contracts[key] = {w[1], w[2], {}};
                order.push_back(key);
                cur = &contracts[key];
            } else if (w[0] == "service" || w[0] == "array") {
                cur = nullptr;
            } else if (cur && line.rfind("  ", 0) == 0 && w[0] != "op" && w[0] != "param") {
                FieldDef f;
                f.name = w[0];
                std::size_t i = 1;
                if (w[i] == "array") {
                    f.array = true;
                    ++i;
                }
                f.type = w[i++];
                for (; i < w.size(); ++i)
                    if (w[i] == "required")
                        f.optional = false;
                auto at = f.type.find('@');
                f.ns = at == std::string::npos ? "" : f.type.substr(at + 1);
                cur->fields.push_back(f);
            }
        }
    }
};

std::string uri(const std::string& ns) {
    const std::string base = kDataContractBase;
    if (ns == "arrays")
        return kArraysNs;
    if (ns == "customer")
        return base + "Dominio.ObjetosDeValor.WebService.Rest.Cliente";
    if (ns == "Dominio.ObjetosDeValor" || ns == "Dominio.ObjetosDeValor.CTe" || ns == "Dominio.Enumeradores" ||
        ns == "SGT.WebService")
        return base + ns;
    return base + "Dominio.ObjetosDeValor." + ns;
}

class Sample {
public:
    explicit Sample(const Schema& s) : s_(s) {}

    // An element named name in namespace ns (scope: the default in force) holding text or children.
    static std::string element(const std::string& name, const std::string& ns, const std::string& scope,
                               const std::string& inner) {
        std::string open = "<" + name + (ns != scope ? " xmlns=\"" + ns + "\"" : "");
        return inner.empty() ? open + "/>" : open + ">" + inner + "</" + name + ">";
    }

    // scope: the namespace of the contract's own element
    std::string contractBody(const ContractDef& c, int depth, const std::string& scope) const {
        std::string out;
        const std::string cns = uri(c.ns);
        for (const auto& f : c.fields) {
            std::string v;
            if (f.array) {
                std::string itemNs, itemName = f.type.substr(0, f.type.find('@'));
                if (f.ns.empty())
                    itemNs = uri("arrays");
                else
                    itemNs = uri(f.ns);
                bool isContract = s_.contracts.count(f.type) != 0;
                if (isContract && depth >= 2) {
                    out += element(f.name, cns, scope, "");
                    continue;
                }
                for (int i = 0; i < 2; ++i)
                    v += isContract ? element(itemName, itemNs, cns, contractBody(s_.contracts.at(f.type), depth + 1, itemNs))
                                    : element(itemName, itemNs, cns, value(f, i));
                out += element(f.name, cns, scope, v);
                continue;
            }
            if (s_.contracts.count(f.type)) {
                if (depth >= 2)
                    continue;
                const ContractDef& nested = s_.contracts.at(f.type);
                std::string body = contractBody(nested, depth + 1, cns);
                out += element(f.name, cns, scope, body);
                continue;
            }
            out += element(f.name, cns, scope, value(f, 0));
        }
        return out;
    }

    std::string value(const FieldDef& f, int i) const {
        const std::string& t = f.type;
        if (t == "string")
            return "t" + f.name + std::to_string(i);
        if (t == "int")
            return std::to_string(7 + i);
        if (t == "long")
            return "8589934592";
        if (t == "boolean")
            return i ? "false" : "true";
        if (t == "double")
            return "1.5";
        if (t == "decimal")
            return "12.34";
        if (t == "dateTime")
            return "2024-05-06T07:08:09";
        if (t == "anyType")
            return "x";
        auto e = s_.enums.find(t);
        if (e == s_.enums.end())
            throw std::runtime_error("unknown type " + t);
        if (e->second.empty())
            return "Qualquer";
        return e->second[e->second.size() - 1 - std::size_t(i) % e->second.size()];
    }

private:
    const Schema& s_;
};

std::string raw(pugi::xml_node n) {
    struct W : pugi::xml_writer {
        std::string out;
        void write(const void* d, std::size_t n) override { out.append(static_cast<const char*>(d), n); }
    } w;
    n.print(w, "", pugi::format_raw);
    return w.out;
}

TEST(RoundTrip, EveryContractKeepsEveryField) {
    setCustomerRestNamespace("Cliente");
    Schema schema(TRANSPORT_SCHEMA);
    ASSERT_GT(schema.contracts.size(), 290u);
    Sample sample(schema);
    const std::string xsi = " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";
    int checked = 0;
    std::size_t largest = 0;
    for (const auto& key : schema.order) {
        const ContractDef& c = schema.contracts.at(key);
        largest = std::max(largest, c.fields.size());
        const ContractType* type = findContract(uri(c.ns), c.name);
        ASSERT_TRUE(type) << key;
        std::string expected = Sample::element(c.name, uri(c.ns), "", sample.contractBody(c, 0, uri(c.ns)));

        pugi::xml_document in;
        ASSERT_TRUE(in.load_string(("<r" + xsi + ">" + expected + "</r>").c_str())) << key;
        std::unique_ptr<Remotable> obj = readContract(in.first_child().first_child(), *type);
        ASSERT_TRUE(obj) << key;

        pugi::xml_document out;
        pugi::xml_node root = out.append_child("r");
        WriteContext ctx;
        Writer w(root, &noNs().uri, ctx);
        w.contract(*type->ns, c.name.c_str(), obj.get(), *type);
        std::string got = raw(root.first_child());
        if (got != expected) {
            std::size_t i = 0;
            while (i < got.size() && i < expected.size() && got[i] == expected[i])
                ++i;
            ADD_FAILURE() << key << " differs at " << i << ":\n  got      " << got.substr(i > 80 ? i - 80 : 0, 240)
                          << "\n  expected " << expected.substr(i > 80 ? i - 80 : 0, 240);
        }
        ++checked;
    }
    EXPECT_EQ(checked, 295);
    EXPECT_GE(largest, 269u);   // the load contract
}

} // namespace
} // namespace transport::soap
