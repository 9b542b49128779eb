#include "transport/soap/Remotable.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

#include "platform/files/Settings.h"
#include "platform/net/Base64.h"
#include "platform/net/Soap.h"
#include "platform/rtl/Text.h"

namespace transport::soap {

namespace {

constexpr int kMaxDepth = 200;
constexpr const char* kXsiNs = "http://www.w3.org/2001/XMLSchema-instance";
constexpr const char* kXsdNs = "http://www.w3.org/2001/XMLSchema";

std::string customerNsUri(const std::string& segment) {
    return std::string(kDataContractBase) + "Dominio.ObjetosDeValor.WebService.Rest." + segment;
}

std::string customerSegmentSetting() {
    return rtl::trim(files::installationSetting("BRENVO_MULTICTE_NAMESPACE_REST", "MultiCTeNamespaceRest"));
}

Ns& customerNsObject() {
    static Ns ns{"customer", customerNsUri(customerSegmentSetting())};
    return ns;
}

const char* localPart(const char* qname) {
    const char* colon = std::strchr(qname, ':');
    return colon ? colon + 1 : qname;
}

// The URI bound to prefix in scope at node ("" prefix: the default namespace).
std::string lookupPrefix(pugi::xml_node node, std::string_view prefix) {
    std::string attr = prefix.empty() ? std::string("xmlns") : "xmlns:" + std::string(prefix);
    for (auto n = node; n && n.type() == pugi::node_element; n = n.parent())
        if (auto a = n.attribute(attr.c_str()))
            return a.value();
    return {};
}

// The attribute of e with that local name in the schema-instance namespace.
pugi::xml_attribute xsiAttribute(pugi::xml_node e, const char* local) {
    for (auto a = e.first_attribute(); a; a = a.next_attribute()) {
        const char* n = a.name();
        const char* colon = std::strchr(n, ':');
        if (!colon || std::strcmp(colon + 1, local) != 0)
            continue;
        if (lookupPrefix(e, std::string_view(n, std::size_t(colon - n))) == kXsiNs)
            return a;
    }
    return {};
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

template <class T>
T parseInteger(std::string_view text) {
    std::string_view s = trim(text);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    T v{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size())
        throw rtl::ConvertError::integer(std::string(text));
    return v;
}

bool digits(std::string_view s, std::size_t pos, std::size_t n) {
    if (pos + n > s.size())
        return false;
    for (std::size_t i = pos; i < pos + n; ++i)
        if (s[i] < '0' || s[i] > '9')
            return false;
    return true;
}

int number(std::string_view s, std::size_t pos, std::size_t n) {
    int v = 0;
    for (std::size_t i = pos; i < pos + n; ++i)
        v = v * 10 + (s[i] - '0');
    return v;
}

} // namespace

// --- namespaces and types -------------------------------------------------------

const Ns& serviceNs() {
    static const Ns ns{"", kServiceNs};
    return ns;
}
const Ns& messageNs() {
    static const Ns ns{"", kMessageNs};
    return ns;
}
const Ns& noNs() {
    static const Ns ns{"", ""};
    return ns;
}
const Ns& customerNs() { return customerNsObject(); }

void setCustomerRestNamespace(const std::string& segment) {
    customerNsObject().uri = customerNsUri(segment.empty() ? customerSegmentSetting() : segment);
}

bool ContractType::derivesFrom(const ContractType& other) const {
    for (const ContractType* t = this; t; t = t->base)
        if (t == &other)
            return true;
    return false;
}

const char* EnumType::nameOf(int value) const {
    if (value < 0 || value >= count)
        throw SoapError("O valor " + std::to_string(value) + " está fora dos valores da enumeração " + name);
    return names[value];
}

int EnumType::valueOf(std::string_view n) const {
    for (int i = 0; i < count; ++i)
        if (n == names[i])
            return i;
    return -1;
}

void registerAllTypes();   // generated

namespace {
std::multimap<std::string, const ContractType*>& registry() {
    static std::multimap<std::string, const ContractType*> r;
    return r;
}

void ensureTypes() {
    static const bool done = (registerAllTypes(), true);
    (void)done;
}
} // namespace

void registerContract(const ContractType& type) {
    auto [b, e] = registry().equal_range(type.name);
    for (auto it = b; it != e; ++it)
        if (it->second == &type)
            return;
    registry().emplace(type.name, &type);
}

const ContractType* findContract(std::string_view nsUri, std::string_view name) {
    ensureTypes();
    auto [b, e] = registry().equal_range(std::string(name));
    for (auto it = b; it != e; ++it)
        if (it->second->ns->uri == nsUri)
            return it->second;
    return nullptr;
}

bool isRegistered(const ContractType& type) {
    ensureTypes();
    auto [b, e] = registry().equal_range(type.name);
    for (auto it = b; it != e; ++it)
        if (it->second == &type)
            return true;
    return false;
}

// --- values ----------------------------------------------------------------------

std::string formatDouble(double v) { return net::soap::formatDouble(v); }

std::string localName(pugi::xml_node e) { return localPart(e.name()); }

std::unique_ptr<Decimal> Decimal::fromNumber(double value) {
    if (!std::isfinite(value))
        throw SoapError("Invalid Bcd Precision (0) or Scale (0)");
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", value);   // d.dddddddddddddde+XX
    std::string_view s(buf);
    bool negative = s.front() == '-';
    if (negative)
        s.remove_prefix(1);
    auto epos = s.find('e');
    std::string mant;
    for (char c : s.substr(0, epos))
        if (c != '.')
            mant += c;
    int exp = std::atoi(std::string(s.substr(epos + 1)).c_str());
    while (mant.size() > 1 && mant.back() == '0')
        mant.pop_back();
    std::string intPart, fracPart;
    int pointAt = exp + 1;   // digits before the point
    if (pointAt <= 0) {
        intPart = "0";
        fracPart = std::string(std::size_t(-pointAt), '0') + mant;
    } else if (std::size_t(pointAt) >= mant.size()) {
        intPart = mant + std::string(std::size_t(pointAt) - mant.size(), '0');
    } else {
        intPart = mant.substr(0, std::size_t(pointAt));
        fracPart = mant.substr(std::size_t(pointAt));
    }
    if (value == 0)
        intPart = "0", fracPart.clear(), negative = false;
    int scale = int(fracPart.size());
    int precision = (intPart == "0" ? 0 : int(intPart.size())) + scale;
    if (precision == 0)
        precision = 1;
    if (precision > 64) {
        char msg[96];
        std::snprintf(msg, sizeof msg, "Invalid Bcd Precision (%d) or Scale (%d)", precision, scale);
        throw SoapError(msg);
    }
    std::string text = negative ? "-" : "";
    text += intPart;
    if (!fracPart.empty())
        text += "." + fracPart;
    return std::make_unique<Decimal>(text);
}

namespace {

// "[-]YYYY-MM-DD" from position p (moved past it); false when it is no calendar day.
bool datePart(std::string_view s, std::size_t& p) {
    if (p < s.size() && s[p] == '-')
        ++p;
    std::size_t y = p;
    while (p < s.size() && s[p] >= '0' && s[p] <= '9')
        ++p;
    if (p - y < 4 || (p - y > 4 && s[y] == '0') || p >= s.size() || s[p] != '-')
        return false;
    long long year = 0;
    for (std::size_t i = y; i < p && i < y + 12; ++i)
        year = year * 10 + (s[i] - '0');
    ++p;
    if (!digits(s, p, 2) || p + 2 >= s.size() || s[p + 2] != '-' || !digits(s, p + 3, 2))
        return false;
    int month = number(s, p, 2), day = number(s, p + 3, 2);
    p += 5;
    static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year == 0 || month < 1 || month > 12 || day < 1 || day > days[month - 1])
        return false;
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    return !(month == 2 && day == 29 && !leap);
}

// The optional time zone at p: nothing, "Z" or "(+|-)hh:mm" up to the end.
bool zonePart(std::string_view s, std::size_t p) {
    if (p == s.size())
        return true;
    if (s[p] == 'Z')
        return p + 1 == s.size();
    if (s[p] != '+' && s[p] != '-')
        return false;
    return p + 6 == s.size() && digits(s, p + 1, 2) && s[p + 3] == ':' && digits(s, p + 4, 2) &&
           number(s, p + 1, 2) * 60 + number(s, p + 4, 2) <= 14 * 60 && number(s, p + 4, 2) < 60;
}

} // namespace

bool DateTime::isValid(std::string_view s) {
    // [-]YYYY-MM-DDThh:mm:ss[.f+][Z|(+|-)hh:mm]
    std::size_t p = 0;
    if (!datePart(s, p) || p >= s.size() || s[p] != 'T')
        return false;
    ++p;
    if (!digits(s, p, 2) || p + 2 >= s.size() || s[p + 2] != ':' || !digits(s, p + 3, 2) || p + 5 >= s.size() ||
        s[p + 5] != ':' || !digits(s, p + 6, 2))
        return false;
    int hour = number(s, p, 2), minute = number(s, p + 3, 2), second = number(s, p + 6, 2);
    p += 8;
    if (hour > 24 || minute > 59 || second > 59)
        return false;
    bool fraction = false, zeroFraction = true;
    if (p < s.size() && s[p] == '.') {
        ++p;
        std::size_t f = p;
        for (; p < s.size() && s[p] >= '0' && s[p] <= '9'; ++p)
            zeroFraction = zeroFraction && s[p] == '0';
        if (p == f)
            return false;
        fraction = true;
    }
    if (hour == 24 && (minute != 0 || second != 0 || (fraction && !zeroFraction)))
        return false;
    return zonePart(s, p);
}

std::string AnyType::text() const {
    struct V {
        std::string operator()(const Null&) const { return {}; }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(std::int64_t i) const { return std::to_string(i); }
        std::string operator()(double d) const { return formatDouble(d); }
        std::string operator()(bool b) const { return b ? "1" : "0"; }
        std::string operator()(const Date& d) const { return d.text; }
    };
    return std::visit(V{}, value_);
}

bool AnyType::operator==(const AnyType& o) const {
    if (value_.index() != o.value_.index())
        return false;
    if (isNull())
        return true;
    return text() == o.text();
}

// --- writing ---------------------------------------------------------------------

pugi::xml_node Writer::element(const Ns& ns, const char* name) {
    pugi::xml_node e = node_.append_child(name);
    if (&ns.uri != scope_ && ns.uri != *scope_)
        e.append_attribute("xmlns").set_value(ns.uri.c_str());
    return e;
}

pugi::xml_node Writer::nilWithoutNamespace(const char* name) {
    pugi::xml_node e = node_.append_child(name);
    e.append_attribute("xmlns").set_value("");
    e.append_attribute("xsi:nil").set_value("true");
    return e;
}

void Writer::string(const Ns& ns, const char* name, const std::string& v) {
    pugi::xml_node e = element(ns, name);
    if (!v.empty())
        e.append_child(pugi::node_pcdata).set_value(v.c_str());
}

void Writer::integer(const Ns& ns, const char* name, std::int64_t v) {
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf - 1, v);
    *end = 0;
    element(ns, name).append_child(pugi::node_pcdata).set_value(buf);
}

void Writer::boolean(const Ns& ns, const char* name, bool v) {
    element(ns, name).append_child(pugi::node_pcdata).set_value(v ? "true" : "false");
}

void Writer::real(const Ns& ns, const char* name, double v) {
    element(ns, name).append_child(pugi::node_pcdata).set_value(formatDouble(v).c_str());
}

void Writer::decimal(const Ns& ns, const char* name, const Decimal* v) {
    if (!v) {
        element(ns, name).append_attribute("xsi:nil").set_value("true");
        return;
    }
    string(ns, name, v->text());
}

void Writer::dateTime(const Ns& ns, const char* name, const DateTime* v) {
    if (!v) {
        element(ns, name).append_attribute("xsi:nil").set_value("true");
        return;
    }
    string(ns, name, v->text());
}

void Writer::anyType(const Ns& ns, const char* name, const AnyType& v) {
    if (v.isNull()) {
        nilWithoutNamespace(name);
        return;
    }
    string(ns, name, v.text());
}

void Writer::enumeration(const Ns& ns, const char* name, const EnumType& type, int v) {
    element(ns, name).append_child(pugi::node_pcdata).set_value(type.nameOf(v));
}

void Writer::contract(const Ns& ns, const char* name, const Remotable* v, const ContractType& declared) {
    pugi::xml_node e = element(ns, name);
    if (!v) {
        e.append_attribute("xsi:nil").set_value("true");
        return;
    }
    writeContract(e, ns, *v, declared);
}

void Writer::contractParam(const Ns& ns, const char* name, const Remotable* v, const ContractType& declared) {
    if (!v) {
        nilWithoutNamespace(name);
        return;
    }
    writeContract(element(ns, name), ns, *v, declared);
}

void Writer::writeContract(pugi::xml_node e, const Ns& ns, const Remotable& v, const ContractType& declared) {
    const ContractType& actual = v.remotableType();
    if (std::find(ctx_.path.begin(), ctx_.path.end(), &v) != ctx_.path.end())
        throw SoapError(std::string("Must enable multiref output for objects when serializing a graph of objects - (") +
                        actual.name + ")");
    if (&actual != &declared) {
        if (!isRegistered(actual))
            throw SoapError(std::string("Remotable Type ") + actual.name + " not registered");
        e.append_attribute("xmlns:ns1").set_value(actual.ns->uri.c_str());
        e.append_attribute("xsi:type").set_value((std::string("ns1:") + actual.name).c_str());
    }
    if (ctx_.path.size() >= std::size_t(kMaxDepth))
        throw SoapError(std::string("Contratos aninhados em excesso - (") + actual.name + ")");
    ctx_.path.push_back(&v);
    Writer sub(e, &ns.uri, ctx_);
    v.writeFields(sub);
    ctx_.path.pop_back();
}

void Writer::bytes(const Ns& ns, const char* name, const std::string& data) {
    if (data.empty()) {
        nilWithoutNamespace(name);
        return;
    }
    string(ns, name, net::base64Encode(data, 76));
}

Writer Writer::arrayElement(const Ns& ns, const char* name) {
    pugi::xml_node e = element(ns, name);
    return Writer(e, &ns.uri, ctx_);
}

void Writer::stringArray(const Ns& ns, const char* name, const ArrayType& at, const std::vector<std::string>& v) {
    Writer items = arrayElement(ns, name);
    for (const auto& s : v)
        items.string(*at.ns, at.itemName, s);
}

void Writer::intArray(const Ns& ns, const char* name, const ArrayType& at, const std::vector<std::int32_t>& v) {
    Writer items = arrayElement(ns, name);
    for (auto i : v)
        items.integer(*at.ns, at.itemName, i);
}

void Writer::anyArray(const Ns& ns, const char* name, const ArrayType& at, const std::vector<AnyType>& v) {
    Writer items = arrayElement(ns, name);
    for (const auto& a : v)
        items.anyType(*at.ns, at.itemName, a);
}

// --- reading ---------------------------------------------------------------------

FieldIndex::FieldIndex(std::initializer_list<const char*> names) {
    std::size_t size = 8;
    while (size < names.size() * 2)
        size *= 2;
    slots_.resize(size);
    int field = 0;
    for (const char* n : names) {
        auto length = std::uint32_t(std::strlen(n));
        std::size_t i = std::hash<std::string_view>()(std::string_view(n, length)) & (size - 1);
        while (slots_[i].name && !(slots_[i].length == length && std::memcmp(slots_[i].name, n, length) == 0))
            i = (i + 1) & (size - 1);
        if (!slots_[i].name)
            slots_[i] = {n, length, field};
        ++field;
    }
    count_ = field;
}

int FieldIndex::find(const char* local) const {
    auto length = std::uint32_t(std::strlen(local));
    std::size_t mask = slots_.size() - 1;
    for (std::size_t i = std::hash<std::string_view>()(std::string_view(local, length)) & mask; slots_[i].name;
         i = (i + 1) & mask)
        if (slots_[i].length == length && std::memcmp(slots_[i].name, local, length) == 0)
            return slots_[i].field;
    return -1;
}

Reader::Fields::Fields(const Reader& r, const FieldIndex& index)
    : index_(index), next_(r.element_.first_child()) {
    if (index.size() > 512)
        seen_.resize(std::size_t(index.size()));
}

bool Reader::Fields::next() {
    for (; next_; next_ = next_.next_sibling()) {
        if (next_.type() != pugi::node_element)
            continue;
        int f = index_.find(localPart(next_.name()));
        if (f < 0)
            continue;
        if (seen_.empty()) {
            std::uint64_t bit = std::uint64_t(1) << (f & 63);
            if (small_[f >> 6] & bit)
                continue;
            small_[f >> 6] |= bit;
        } else {
            if (seen_[std::size_t(f)])
                continue;
            seen_[std::size_t(f)] = true;
        }
        field_ = f;
        node_ = next_;
        next_ = next_.next_sibling();
        return true;
    }
    return false;
}

bool Reader::nil(pugi::xml_node e) {
    for (auto a = e.first_attribute(); a; a = a.next_attribute()) {
        const char* n = a.name();
        if (std::strcmp(localPart(n), "nil") == 0 && n != localPart(n)) {
            std::string_view v = a.value();
            return v == "true" || v == "1";
        }
    }
    return false;
}

bool Reader::string(pugi::xml_node e, std::string& v) {
    if (!e)
        return false;
    v = e.text().get();
    return true;
}

bool Reader::integer(pugi::xml_node e, std::int32_t& v) {
    if (!e || nil(e))
        return false;
    v = parseInteger<std::int32_t>(e.text().get());
    return true;
}

bool Reader::integer(pugi::xml_node e, std::int64_t& v) {
    if (!e || nil(e))
        return false;
    v = parseInteger<std::int64_t>(e.text().get());
    return true;
}

bool Reader::boolean(pugi::xml_node e, bool& v) {
    if (!e || nil(e))
        return false;
    v = net::soap::parseBool(trim(e.text().get()));
    return true;
}

bool Reader::real(pugi::xml_node e, double& v) {
    if (!e || nil(e))
        return false;
    v = net::soap::parseDouble(trim(e.text().get()));
    return true;
}

bool Reader::decimal(pugi::xml_node e, std::unique_ptr<Decimal>& v) {
    if (!e || nil(e))
        return false;
    v = std::make_unique<Decimal>(e.text().get());
    return true;
}

bool Reader::dateTime(pugi::xml_node e, std::unique_ptr<DateTime>& v) {
    if (!e || nil(e))
        return false;
    std::string text = e.text().get();
    if (!DateTime::isValid(trim(text)))
        throw rtl::ConvertError::dateTime(text);
    v = std::make_unique<DateTime>(std::move(text));
    return true;
}

namespace {
AnyType readAny(pugi::xml_node e) {
    if (Reader::nil(e))
        return {};
    std::string text = e.text().get();
    pugi::xml_attribute t = xsiAttribute(e, "type");
    if (!t)
        return AnyType(text);
    std::string_view q = t.value();
    auto colon = q.find(':');
    std::string_view prefix = colon == std::string_view::npos ? std::string_view() : q.substr(0, colon);
    std::string_view type = colon == std::string_view::npos ? q : q.substr(colon + 1);
    if (lookupPrefix(e, prefix) != kXsdNs)
        return AnyType(text);
    if (type == "int" || type == "long" || type == "short" || type == "byte" || type == "integer" ||
        type == "unsignedInt" || type == "unsignedShort" || type == "unsignedByte")
        return AnyType(parseInteger<std::int64_t>(text));
    if (type == "double" || type == "float")
        return AnyType(net::soap::parseDouble(trim(text)));
    if (type == "boolean")
        return AnyType(net::soap::parseBool(trim(text)));
    if (type == "dateTime") {
        if (!DateTime::isValid(trim(text)))
            throw rtl::ConvertError::dateTime(text);
        return AnyType::date(text);
    }
    return AnyType(text);
}
} // namespace

bool Reader::anyType(pugi::xml_node e, AnyType& v) {
    if (!e)
        return false;
    v = readAny(e);
    return true;
}

int Reader::enumValue(pugi::xml_node e, const EnumType& type) {
    const char* text = e.text().get();
    int i = type.valueOf(text);
    if (i < 0)
        throw rtl::ConvertError("'" + std::string(text) + "' não é um valor da enumeração " + type.name);
    return i;
}

bool Reader::enumeration(pugi::xml_node e, const EnumType& type, int& v) {
    if (!e || nil(e))
        return false;
    v = enumValue(e, type);
    return true;
}

std::unique_ptr<Remotable> Reader::readContract(pugi::xml_node e, const ContractType& declared) {
    if (nil(e))
        return nullptr;
    const ContractType* type = &declared;
    if (pugi::xml_attribute t = xsiAttribute(e, "type")) {
        std::string_view q = t.value();
        auto colon = q.find(':');
        std::string_view prefix = colon == std::string_view::npos ? std::string_view() : q.substr(0, colon);
        std::string_view local = colon == std::string_view::npos ? q : q.substr(colon + 1);
        const ContractType* named = findContract(lookupPrefix(e, prefix), local);
        if (named && named->derivesFrom(declared))
            type = named;
    }
    if (ctx_.depth >= kMaxDepth)
        throw SoapError("Resposta SOAP inválida: contratos aninhados em excesso");
    std::unique_ptr<Remotable> obj(type->create());
    ++ctx_.depth;
    struct Leave {
        int& d;
        ~Leave() { --d; }
    } leave{ctx_.depth};
    Reader sub(e, ctx_);
    obj->readFields(sub);
    return obj;
}

bool Reader::stringArray(pugi::xml_node e, std::vector<std::string>& v) {
    return readArray(e, v, [](pugi::xml_node c) { return std::string(c.text().get()); });
}

bool Reader::intArray(pugi::xml_node e, std::vector<std::int32_t>& v) {
    return readArray(e, v, [](pugi::xml_node c) { return parseInteger<std::int32_t>(c.text().get()); });
}

bool Reader::anyArray(pugi::xml_node e, std::vector<AnyType>& v) {
    return readArray(e, v, [](pugi::xml_node c) { return readAny(c); });
}

} // namespace transport::soap
