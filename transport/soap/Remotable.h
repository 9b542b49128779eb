#pragma once
// Data contracts of the transport-platform services and the rules that turn
// them into XML and back. Every contract derives from Remotable; the contract
// classes themselves are generated from schema/types.txt.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <pugixml.hpp>

#include "platform/rtl/Exceptions.h"

namespace transport::soap {

// An XML namespace of the wire, by its short name ("Embarcador.Carga").
struct Ns {
    const char* shortName;
    std::string uri;
};

// WCF's own namespaces.
inline constexpr const char* kServiceNs = "http://tempuri.org/";
inline constexpr const char* kDataContractBase = "http://schemas.datacontract.org/2004/07/";
inline constexpr const char* kArraysNs = "http://schemas.microsoft.com/2003/10/Serialization/Arrays";
inline constexpr const char* kMessageNs = "http://schemas.microsoft.com/Message";

const Ns& serviceNs();
const Ns& messageNs();
const Ns& noNs();
const Ns& customerNs();   // the customer's REST namespace

// The last segment of the customer's REST namespace; empty: the installation's setting
// MultiCTeNamespaceRest, which is also taken when none was set here.
void setCustomerRestNamespace(const std::string& segment);

class Remotable;

struct ContractType {
    const char* name;                  // XML name
    const Ns* ns;
    const ContractType* base;          // null for a contract of no base
    Remotable* (*create)();
    bool derivesFrom(const ContractType& other) const;
};

struct EnumType {
    const char* name;
    const Ns* ns;
    const char* const* names;          // wire names in declared order
    int count;
    const char* nameOf(int value) const;
    int valueOf(std::string_view name) const;   // -1 when the name is no value
};

struct ArrayType {
    const char* name;                  // "ArrayOfProduto"
    const Ns* ns;                      // namespace of the items
    const char* itemName;
};

class Writer;
class Reader;

// Base of every contract. Destroying a contract destroys what it owns.
class Remotable {
public:
    virtual ~Remotable() = default;
    virtual const ContractType& remotableType() const = 0;
    virtual void writeFields(Writer& w) const = 0;
    virtual void readFields(Reader& r) = 0;
};

// An XML Schema decimal, held as its text.
class Decimal {
public:
    Decimal() = default;
    explicit Decimal(std::string text) : text_(std::move(text)) {}
    // Plain decimal text of the number; more than 64 digits is refused.
    static std::unique_ptr<Decimal> fromNumber(double value);
    static std::unique_ptr<Decimal> fromText(std::string text) { return std::make_unique<Decimal>(std::move(text)); }
    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }

private:
    std::string text_;
};

// An XML Schema dateTime, held as its text.
class DateTime {
public:
    DateTime() = default;
    explicit DateTime(std::string text) : text_(std::move(text)) {}
    static std::unique_ptr<DateTime> fromText(std::string text) { return std::make_unique<DateTime>(std::move(text)); }
    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    // An xs:dateTime lexical value that names a real instant (days of the month, leap years).
    static bool isValid(std::string_view text);

private:
    std::string text_;
};

// One simple value of any type, or none.
class AnyType {
public:
    struct Null {};
    struct Date { std::string text; };
    using Value = std::variant<Null, std::string, std::int64_t, double, bool, Date>;

    AnyType() = default;
    AnyType(std::string v) : value_(std::move(v)) {}
    AnyType(const char* v) : value_(std::string(v)) {}
    AnyType(std::int64_t v) : value_(v) {}
    AnyType(int v) : value_(std::int64_t(v)) {}
    AnyType(double v) : value_(v) {}
    AnyType(bool v) : value_(v) {}
    static AnyType date(std::string xmlText) { AnyType a; a.value_ = Date{std::move(xmlText)}; return a; }

    bool isNull() const { return std::holds_alternative<Null>(value_); }
    const Value& value() const { return value_; }
    std::string text() const;          // the wire text
    bool operator==(const AnyType& o) const;

private:
    Value value_;
};

// Errors with the texts of the SOAP run time.
class SoapError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

// What a serialization pass keeps across nested contracts.
struct WriteContext {
    std::vector<const Remotable*> path;   // contracts being written, outermost first
};

// Writes the fields of one contract (or the parameters of one operation)
// as children of one element. Elements carry no prefix; an element declares
// its namespace as default only where it differs from the one in scope.
class Writer {
public:
    Writer(pugi::xml_node element, const std::string* scopeNs, WriteContext& ctx)
        : node_(element), scope_(scopeNs), ctx_(ctx) {}

    pugi::xml_node node() const { return node_; }

    pugi::xml_node element(const Ns& ns, const char* name);
    // An empty element in no namespace, marked nil (its own empty default-namespace declaration).
    pugi::xml_node nilWithoutNamespace(const char* name);
    void string(const Ns& ns, const char* name, const std::string& v);
    void integer(const Ns& ns, const char* name, std::int64_t v);
    void boolean(const Ns& ns, const char* name, bool v);
    void real(const Ns& ns, const char* name, double v);
    void decimal(const Ns& ns, const char* name, const Decimal* v);
    // A text that is no xs:dateTime is refused (SoapError) before anything is sent.
    void dateTime(const Ns& ns, const char* name, const DateTime* v);
    void anyType(const Ns& ns, const char* name, const AnyType& v);
    void enumeration(const Ns& ns, const char* name, const EnumType& type, int v);
    // A null contract is an empty nil element in ns.
    void contract(const Ns& ns, const char* name, const Remotable* v, const ContractType& declared);
    // A null contract parameter: an empty nil element in ns.
    void contractParam(const Ns& ns, const char* name, const Remotable* v, const ContractType& declared);
    void bytes(const Ns& ns, const char* name, const std::string& data);

    template <class T>
    void contractArray(const Ns& ns, const char* name, const ArrayType& at, const std::vector<std::unique_ptr<T>>& v) {
        Writer items = arrayElement(ns, name);
        for (const auto& item : v)
            items.contract(*at.ns, at.itemName, item.get(), T::staticType());
    }
    // A list written without a wrapper: one element named name per item.
    template <class T>
    void contractList(const Ns& ns, const char* name, const std::vector<std::unique_ptr<T>>& v) {
        for (const auto& item : v)
            contract(ns, name, item.get(), T::staticType());
    }
    void stringArray(const Ns& ns, const char* name, const ArrayType& at, const std::vector<std::string>& v);
    void intArray(const Ns& ns, const char* name, const ArrayType& at, const std::vector<std::int32_t>& v);
    void anyArray(const Ns& ns, const char* name, const ArrayType& at, const std::vector<AnyType>& v);
    template <class E>
    void enumArray(const Ns& ns, const char* name, const ArrayType& at, const EnumType& et, const std::vector<E>& v) {
        Writer items = arrayElement(ns, name);
        for (E e : v)
            items.enumeration(*at.ns, at.itemName, et, static_cast<int>(e));
    }

private:
    Writer arrayElement(const Ns& ns, const char* name);
    void writeContract(pugi::xml_node e, const Ns& ns, const Remotable& v, const ContractType& declared);

    pugi::xml_node node_;
    const std::string* scope_;
    WriteContext& ctx_;
};

std::string localName(pugi::xml_node e);

// What a read pass keeps across nested contracts.
struct ReadContext {
    int depth = 0;
};

// The field names of a contract, for finding a field by an element's local name.
class FieldIndex {
public:
    FieldIndex(std::initializer_list<const char*> names);
    int find(const char* local) const;   // -1 when no field has that name
    int size() const { return count_; }

private:
    struct Slot {
        const char* name = nullptr;
        std::uint32_t length = 0;
        int field = -1;
    };
    std::vector<Slot> slots_;   // open addressing, a power of two in size
    int count_ = 0;
};

// Reads the fields of one contract from its element: each field takes the
// first element whose local name equals the field name (case counts,
// namespace not compared), so the order of a reply does not matter; elements
// that name no field are ignored.
class Reader {
public:
    Reader(pugi::xml_node element, ReadContext& ctx) : element_(element), ctx_(ctx) {}
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // One pass over the element children: each field of index once, with the
    // first element of its name.
    class Fields {
    public:
        Fields(const Reader& r, const FieldIndex& index);
        bool next();
        int field() const { return field_; }
        pugi::xml_node node() const { return node_; }

    private:
        const FieldIndex& index_;
        pugi::xml_node next_, node_;
        int field_ = -1;
        std::vector<bool> seen_;
        std::uint64_t small_[8] = {};
    };

    // Each stores the value of element e and returns true; a null e, or a nil
    // contract, decimal, dateTime or simple value, returns false.
    bool string(pugi::xml_node e, std::string& v);
    bool integer(pugi::xml_node e, std::int32_t& v);
    bool integer(pugi::xml_node e, std::int64_t& v);
    bool boolean(pugi::xml_node e, bool& v);
    bool real(pugi::xml_node e, double& v);
    bool decimal(pugi::xml_node e, std::unique_ptr<Decimal>& v);
    bool dateTime(pugi::xml_node e, std::unique_ptr<DateTime>& v);
    bool anyType(pugi::xml_node e, AnyType& v);
    bool enumeration(pugi::xml_node e, const EnumType& type, int& v);
    template <class E>
    bool enumeration(pugi::xml_node e, const EnumType& type, E& v) {
        int i = 0;
        if (!enumeration(e, type, i))
            return false;
        v = static_cast<E>(i);
        return true;
    }
    template <class T>
    bool contract(pugi::xml_node e, std::unique_ptr<T>& v) {
        if (!e)
            return false;
        std::unique_ptr<Remotable> obj = readContract(e, T::staticType());
        if (!obj)
            return false;
        v.reset(static_cast<T*>(obj.release()));
        return true;
    }
    template <class T>
    bool contractArray(pugi::xml_node e, std::vector<std::unique_ptr<T>>& v) {
        return readArray(e, v, [this](pugi::xml_node c) {
            return std::unique_ptr<T>(static_cast<T*>(readContract(c, T::staticType()).release()));
        });
    }
    // A list without a wrapper: e and every following element of e's name, in order.
    template <class T>
    bool contractList(pugi::xml_node e, std::vector<std::unique_ptr<T>>& v) {
        if (!e)
            return false;
        const std::string name = localName(e);
        for (pugi::xml_node c = e; c; c = c.next_sibling())
            if (c.type() == pugi::node_element && localName(c) == name)
                v.push_back(std::unique_ptr<T>(static_cast<T*>(readContract(c, T::staticType()).release())));
        return true;
    }
    bool stringArray(pugi::xml_node e, std::vector<std::string>& v);
    bool intArray(pugi::xml_node e, std::vector<std::int32_t>& v);
    bool anyArray(pugi::xml_node e, std::vector<AnyType>& v);
    template <class E>
    bool enumArray(pugi::xml_node e, const EnumType& type, std::vector<E>& v) {
        return readArray(e, v, [this, &type](pugi::xml_node c) { return static_cast<E>(enumValue(c, type)); });
    }

    // The contract of element e: of the type its xsi:type names when that is a
    // registered contract derived from declared, else of declared; null when nil.
    std::unique_ptr<Remotable> readContract(pugi::xml_node e, const ContractType& declared);
    static bool nil(pugi::xml_node e);

private:
    int enumValue(pugi::xml_node e, const EnumType& type);
    // The items of array e, each read by read(item element), stored in v; a null e
    // returns false, a nil one stores no items.
    template <class T, class ReadItem>
    bool readArray(pugi::xml_node e, std::vector<T>& v, ReadItem read) {
        if (!e)
            return false;
        std::vector<T> items;
        if (!nil(e))
            for (pugi::xml_node c = e.first_child(); c; c = c.next_sibling())
                if (c.type() == pugi::node_element)
                    items.push_back(read(c));
        v = std::move(items);
        return true;
    }

    pugi::xml_node element_;
    ReadContext& ctx_;
};

// Registry of contract types by namespace URI and XML name.
void registerContract(const ContractType& type);
const ContractType* findContract(std::string_view nsUri, std::string_view name);
bool isRegistered(const ContractType& type);

// Value texts of the wire.
std::string formatDouble(double v);
std::string localName(pugi::xml_node e);

} // namespace transport::soap
