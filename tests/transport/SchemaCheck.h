#pragma once
// Checks a request text against the wire schema (schema/types.txt), on its own reading of
// the schema and of XML Schema's value rules: every parameter and field element in its
// namespace and in wire order, xsi:nil only where the schema lets an element be nil, required
// fields present, and every value a lexical value of its type (dates on the calendar).
#include <chrono>
#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

namespace transport::soap::testing {

// The lines of the schema file that say something, each with its words.
struct SchemaLine {
    std::string text;
    std::vector<std::string> words;
};
inline std::vector<SchemaLine> schemaLines(const std::string& path) {
    std::vector<SchemaLine> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        std::istringstream ws(line);
        std::vector<std::string> w;
        for (std::string t; ws >> t;) w.push_back(t);
        if (!w.empty() && w[0][0] != '#') out.push_back({line, std::move(w)});
    }
    return out;
}

class SchemaCheck {
public:
    explicit SchemaCheck(const std::string& path, std::string customerSegment = "Cliente")
        : customer_(std::move(customerSegment)) {
        Contract* contract = nullptr;
        Operation* op = nullptr;
        for (const SchemaLine& l : schemaLines(path)) {
            const std::vector<std::string>& w = l.words;
            if (w[0] == "enum") {
                std::vector<std::string> v(w.begin() + 4, w.end());
                enums_[w[2] + "@" + w[1]] = v == std::vector<std::string>{"text"} ? std::vector<std::string>() : v;
                contract = nullptr;
            } else if (w[0] == "array") {
                contract = nullptr;
            } else if (w[0] == "contract") {
                contract = &contracts_[w[2] + "@" + w[1]];
                contract->ns = w[1];
                contract->base = w.size() > 4 && w[3] == ":" ? w[4] : "";
            } else if (w[0] == "service") {
                contract = nullptr;
            } else if (w[0] == "op") {
                op = &operations_[w[1]];
            } else if (w[0] == "param") {
                op->params.push_back(typeOf(w[1], std::vector<std::string>(w.begin() + 2, w.end())));
                op->params.back().nillable = nillableParam(op->params.back());
            } else if (contract) {
                std::vector<std::string> rest(w.begin() + 1, w.end()), marks;
                while (!rest.empty() && (rest.back() == "optional" || rest.back() == "required" ||
                                         rest.back() == "nillable")) {
                    marks.insert(marks.begin(), rest.back());
                    rest.pop_back();
                }
                Element e = typeOf(w[0], rest);
                e.required = std::find(marks.begin(), marks.end(), "required") != marks.end();
                e.nillable = marks.empty() || std::find(marks.begin(), marks.end(), "nillable") != marks.end();
                contract->fields.push_back(e);
            }
        }
    }

    // What in the request breaks the schema; empty when it conforms.
    std::vector<std::string> check(const std::string& request) const {
        std::vector<std::string> out;
        pugi::xml_document doc;
        if (!doc.load_string(request.c_str())) return {"not XML"};
        pugi::xml_node body;
        for (pugi::xml_node n : doc.document_element().children())
            if (local(n) == "Body") body = n;
        pugi::xml_node op = firstElement(body);
        if (!op) return {"no operation"};
        auto it = operations_.find(local(op));
        if (it == operations_.end()) return {"unknown operation " + local(op)};
        if (nsOf(op) != kService) out.push_back("operation " + local(op) + " in " + nsOf(op));
        std::size_t next = 0;
        for (pugi::xml_node p = firstElement(op); p; p = nextElement(p)) {
            const auto& params = it->second.params;
            std::size_t i = next;
            while (i < params.size() && params[i].name != local(p)) ++i;
            if (i == params.size()) {
                out.push_back("parameter " + local(p) + " unknown or out of order");
                continue;
            }
            next = i + 1;
            // a nil parameter is written in no namespace, as the client's wire rules have it
            if (nsOf(p) != kService && !(nsOf(p).empty() && nil(p)))
                out.push_back("parameter " + local(p) + " in namespace '" + nsOf(p) + "'");
            value(p, params[i], local(op) + "/" + local(p), out);
        }
        return out;
    }

private:
    static constexpr const char* kService = "http://tempuri.org/";
    static constexpr const char* kXsi = "http://www.w3.org/2001/XMLSchema-instance";

    struct Element {
        std::string name, type, item;   // type: a simple name, StreamBody or Name@ns
        bool array = false, required = false, nillable = true;
    };
    struct Contract {
        std::string ns, base;
        std::vector<Element> fields;
    };
    struct Operation {
        std::vector<Element> params;
    };

    static Element typeOf(const std::string& name, std::vector<std::string> w) {
        Element e;
        e.name = name;
        if (!w.empty() && w[0] == "array") {
            e.array = true;
            w.erase(w.begin());
        }
        e.type = w.at(0);
        if (w.size() == 3 && w[1] == "item") e.item = w[2];
        return e;
    }
    bool nillableParam(const Element& p) const {
        // value types (numbers, booleans, enumerations) cannot be nil as parameters
        if (p.array || p.type == "string" || p.type == "StreamBody" || p.type == "decimal" || p.type == "dateTime")
            return true;
        return contracts_.count(p.type) != 0;
    }

    std::string uri(const std::string& ns) const {
        const std::string base = "http://schemas.datacontract.org/2004/07/";
        if (ns == "arrays") return "http://schemas.microsoft.com/2003/10/Serialization/Arrays";
        if (ns == "customer") return base + "Dominio.ObjetosDeValor.WebService.Rest." + customer_;
        if (ns == "Dominio.ObjetosDeValor" || ns == "Dominio.ObjetosDeValor.CTe" || ns == "Dominio.Enumeradores" ||
            ns == "SGT.WebService")
            return base + ns;
        return base + "Dominio.ObjetosDeValor." + ns;
    }
    static std::string nsPart(const std::string& type) {
        auto at = type.find('@');
        return at == std::string::npos ? std::string("arrays") : type.substr(at + 1);
    }

    static std::string local(pugi::xml_node n) {
        const char* c = std::strchr(n.name(), ':');
        return c ? c + 1 : n.name();
    }
    static std::string bound(pugi::xml_node n, const std::string& prefix) {
        std::string attr = prefix.empty() ? "xmlns" : "xmlns:" + prefix;
        for (; n && n.type() == pugi::node_element; n = n.parent())
            if (pugi::xml_attribute a = n.attribute(attr.c_str())) return a.value();
        return {};
    }
    static std::string nsOf(pugi::xml_node n) {
        std::string q = n.name();
        auto c = q.find(':');
        return bound(n, c == std::string::npos ? "" : q.substr(0, c));
    }
    static pugi::xml_node firstElement(pugi::xml_node n) {
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_element) return c;
        return {};
    }
    static pugi::xml_node nextElement(pugi::xml_node n) {
        for (pugi::xml_node c = n.next_sibling(); c; c = c.next_sibling())
            if (c.type() == pugi::node_element) return c;
        return {};
    }
    static bool nil(pugi::xml_node n) {
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
            std::string q = a.name();
            auto c = q.find(':');
            if (c != std::string::npos && q.substr(c + 1) == "nil" && bound(n, q.substr(0, c)) == kXsi)
                return std::string(a.value()) == "true" || std::string(a.value()) == "1";
        }
        return false;
    }

    static bool lexical(const std::string& type, const std::string& t) {
        static const std::regex integer(R"([+-]?[0-9]+)"), boolean("true|false|1|0"),
            decimal(R"([+-]?([0-9]+(\.[0-9]*)?|\.[0-9]+))"),
            real(R"([+-]?([0-9]+(\.[0-9]*)?|\.[0-9]+)([eE][+-]?[0-9]+)?|INF|-INF|NaN)"),
            dateTime(R"((-?[0-9]{4,})-([0-9]{2})-([0-9]{2})T([0-9]{2}):([0-9]{2}):([0-9]{2})(\.[0-9]+)?)"
                     R"((Z|[+-](0[0-9]|1[0-4]):[0-5][0-9])?)");
        if (type == "int" || type == "long") {
            if (!std::regex_match(t, integer)) return false;
            long long v = 0;
            std::istringstream(t) >> v;
            return type == "long" || (v >= -2147483648LL && v <= 2147483647LL);
        }
        if (type == "boolean") return std::regex_match(t, boolean);
        if (type == "decimal") return std::regex_match(t, decimal);
        if (type == "double") return std::regex_match(t, real);
        if (type == "dateTime") {
            std::smatch m;
            if (!std::regex_match(t, m, dateTime)) return false;
            int y = std::stoi(m[1]), mo = std::stoi(m[2]), d = std::stoi(m[3]);
            int h = std::stoi(m[4]), mi = std::stoi(m[5]), s = std::stoi(m[6]);
            using namespace std::chrono;
            bool day = y != 0 && year_month_day(year(y), month(unsigned(mo)), std::chrono::day(unsigned(d))).ok();
            return day && mi < 60 && s < 60 && (h < 24 || (h == 24 && mi == 0 && s == 0));
        }
        return true;   // string, anyType
    }

    void value(pugi::xml_node e, const Element& def, const std::string& path, std::vector<std::string>& out) const {
        if (nil(e)) {
            if (!def.nillable) out.push_back(path + ": xsi:nil on an element that may not be nil");
            if (firstElement(e) || *e.text().get()) out.push_back(path + ": nil with content");
            return;
        }
        if (def.array) {
            const std::string item = def.item.empty() ? def.type.substr(0, def.type.find('@')) : def.item;
            Element one = def;
            one.array = false;
            one.nillable = true;
            for (pugi::xml_node c = firstElement(e); c; c = nextElement(c)) {
                if (local(c) != item) out.push_back(path + ": item " + local(c) + " where " + item + " belongs");
                if (nsOf(c) != uri(nsPart(def.type)))
                    out.push_back(path + "/" + local(c) + ": item in namespace '" + nsOf(c) + "'");
                value(c, one, path + "/" + item, out);
            }
            return;
        }
        auto en = enums_.find(def.type);
        if (en != enums_.end()) {
            std::string t = e.text().get();
            if (!en->second.empty() && std::find(en->second.begin(), en->second.end(), t) == en->second.end())
                out.push_back(path + ": '" + t + "' is no value of " + def.type);
            return;
        }
        auto ct = contracts_.find(def.type);
        if (ct == contracts_.end()) {
            if (def.type != "StreamBody" && !lexical(def.type, e.text().get()))
                out.push_back(path + ": '" + std::string(e.text().get()) + "' is no " + def.type);
            return;
        }
        contract(e, ct->second, path, out);
    }

    void contract(pugi::xml_node e, const Contract& c, const std::string& path, std::vector<std::string>& out) const {
        std::vector<std::pair<const Contract*, const Element*>> fields;   // base fields first
        std::vector<const Contract*> chain;
        for (const Contract* k = &c; k; k = k->base.empty() ? nullptr : &contracts_.at(k->base))
            chain.insert(chain.begin(), k);
        for (const Contract* k : chain)
            for (const Element& f : k->fields) fields.push_back({k, &f});
        std::vector<bool> seen(fields.size());
        std::size_t next = 0;
        for (pugi::xml_node f = firstElement(e); f; f = nextElement(f)) {
            std::size_t i = next;
            while (i < fields.size() && fields[i].second->name != local(f)) ++i;
            if (i == fields.size()) {
                out.push_back(path + "/" + local(f) + ": no field of the contract, or out of order");
                continue;
            }
            next = i + 1;
            seen[i] = true;
            if (nsOf(f) != uri(fields[i].first->ns))
                out.push_back(path + "/" + local(f) + ": in namespace '" + nsOf(f) + "'");
            value(f, *fields[i].second, path + "/" + local(f), out);
        }
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (fields[i].second->required && !seen[i])
                out.push_back(path + "/" + fields[i].second->name + ": required and missing");
    }

    std::string customer_;
    std::map<std::string, std::vector<std::string>> enums_;
    std::map<std::string, Contract> contracts_;
    std::map<std::string, Operation> operations_;
};

} // namespace transport::soap::testing
