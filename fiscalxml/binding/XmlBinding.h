#pragma once
// XML document layer under the fiscal document models: a document that parses
// and keeps the text (white space and comments included), node wrappers with
// namespace-aware lookup, auto-created members, list views and text lists.
//
//   auto doc = fiscalxml::binding::Document::create();
//   doc->setXml(text);
//   auto root = fiscalxml::procNFe_v400::GetnfeProc(doc);       // IXMLTNfeProc
//   std::string cnpj = root->Get_NFe()->Get_InfNFe()->Get_Dest()->Get_CNPJ();
//
// The model classes are generated from the tables in fiscalxml/<module>/*.xbind.
#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/rtl/Exceptions.h"

namespace fiscalxml::binding {

// Absent node without auto-creation, or text access on mixed content.
class XmlDocError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};
// A node that does not implement the asked interface (a document of another kind).
class InterfaceCastError : public rtl::Exception {
public:
    InterfaceCastError();
};
// Index outside a list, or a list without item tag.
class ListError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};
// A null node value read as text.
class VariantCastError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};
// A position outside the child nodes of an element.
class ArgumentOutOfRange : public rtl::Exception {
public:
    ArgumentOutOfRange() : rtl::Exception("Argument out of range") {}
};
// Text that does not parse as XML, or a file that cannot be read: in Portuguese, the reader's
// own words after it.
class XmlParseError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

inline constexpr const char* SignatureNamespace = "http://www.w3.org/2000/09/xmldsig#";

// What a handle stands for (null for none), read without a call into the library.
static_assert(sizeof(pugi::xml_node) == sizeof(pugi::xml_node_struct*) &&
              std::is_trivially_copyable_v<pugi::xml_node>);
static_assert(sizeof(pugi::xml_attribute) == sizeof(pugi::xml_attribute_struct*) &&
              std::is_trivially_copyable_v<pugi::xml_attribute>);
inline pugi::xml_node_struct* rawNode(pugi::xml_node node) noexcept {
    return std::bit_cast<pugi::xml_node_struct*>(node);
}
inline pugi::xml_attribute_struct* rawAttribute(pugi::xml_attribute attribute) noexcept {
    return std::bit_cast<pugi::xml_attribute_struct*>(attribute);
}

// The first eight bytes of the part of a name after its last colon, as one number
// (zero past the end): names are compared by it before their text.
constexpr std::uint64_t nameKey(const char* name) {
    const char* part = name;
    for (const char* p = name; *p; ++p)
        if (*p == ':') part = p + 1;
    std::uint64_t key = 0;
    for (int i = 0; i < 8 && part[i]; ++i) key |= std::uint64_t(static_cast<unsigned char>(part[i])) << (8 * i);
    return key;
}

constexpr bool hasColon(const char* name) {
    for (; *name; ++name)
        if (*name == ':') return true;
    return false;
}

// An element name to look up, with its key (two words, passed in registers): the
// models' names are keyed when compiled. A name with a prefix has key 0 and is
// compared by its text alone.
struct Name {
    const char* text;
    std::uint64_t key;
    template <std::size_t N>
    consteval Name(const char (&literal)[N]) : text(literal), key(hasColon(literal) ? 0 : nameKey(literal)) {}
    explicit Name(const char* name) : text(name), key(hasColon(name) ? 0 : nameKey(name)) {}
};

struct DocumentOptions {
    bool nodeAutoCreate = true;      // absent members are created on access
    bool nodeAutoIndent = true;      // created elements are framed by indentation text
    bool autoPrefix = true;          // list items take the owner's prefix
    bool namespaceDecl = true;       // created elements declare a namespace not in scope
    bool preserveWhiteSpace = true;  // white space between elements stays as text nodes
    std::string indentStr = "\t";
};

// Memory of the node wrappers: blocks kept on free lists by size, so that making
// and dropping wrappers stays out of malloc. Every wrapper holds the document
// core that holds the pool, until its block is back.
class NodePool {
public:
    NodePool() = default;
    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;
    ~NodePool();
    void* allocate(std::size_t bytes) {
        if (pooled(bytes)) {
            FreeBlock*& head = free_[slotOf(bytes)];
            if (FreeBlock* b = head) {
                head = b->next;
                return b;
            }
        }
        return allocateNew(bytes);
    }
    void deallocate(void* block, std::size_t bytes) noexcept {
        if (!pooled(bytes)) return ::operator delete(block);
        FreeBlock*& head = free_[slotOf(bytes)];
        head = new (block) FreeBlock{head};
    }

private:
    // Under the address sanitizer every block is its own allocation, so that the
    // sanitizer sees each one.
#if defined(__SANITIZE_ADDRESS__)
    static constexpr bool Pooling = false;
#else
    static constexpr bool Pooling = true;
#endif
    static constexpr std::size_t Granule = 16, Largest = 1024, ChunkSize = 64 * 1024;
    struct FreeBlock {
        FreeBlock* next;
    };
    static bool pooled(std::size_t bytes) { return Pooling && bytes <= Largest; }
    static std::size_t slotOf(std::size_t bytes) { return (bytes + Granule - 1) / Granule - 1; }
    void* allocateNew(std::size_t bytes);

    std::array<FreeBlock*, Largest / Granule> free_{};
    std::vector<void*> chunks_;
    std::byte* next_ = nullptr;
    std::byte* end_ = nullptr;
};

template <class T>
struct PoolAllocator {
    using value_type = T;
    NodePool* pool;
    explicit PoolAllocator(NodePool* p) noexcept : pool(p) {}
    template <class U>
    PoolAllocator(const PoolAllocator<U>& other) noexcept : pool(other.pool) {}
    T* allocate(std::size_t n) { return static_cast<T*>(pool->allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { pool->deallocate(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PoolAllocator<U>& other) const noexcept {
        return pool == other.pool;
    }
};

// A counted reference to a node or a document core. Wrappers and cores count
// their holders themselves; they are used from one thread, so counts are plain.
template <class T>
class Ref {
public:
    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}
    explicit Ref(T* p) noexcept : p_(p) {
        if (p_) p_->retain();
    }
    Ref(const Ref& other) noexcept : Ref(other.p_) {}
    Ref(Ref&& other) noexcept : p_(other.detach()) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) noexcept : Ref(other.get()) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(Ref<U>&& other) noexcept : p_(other.detach()) {}
    ~Ref() {
        if (p_) p_->release();
    }
    Ref& operator=(Ref other) noexcept {
        std::swap(p_, other.p_);
        return *this;
    }

    T* get() const noexcept { return p_; }
    T* operator->() const noexcept { return p_; }
    T& operator*() const noexcept { return *p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }
    void reset() noexcept { Ref().swap(*this); }
    void swap(Ref& other) noexcept { std::swap(p_, other.p_); }
    // Gives up the reference without counting it down.
    T* detach() noexcept {
        T* p = p_;
        p_ = nullptr;
        return p;
    }

private:
    T* p_ = nullptr;
};

template <class A, class B>
bool operator==(const Ref<A>& a, const Ref<B>& b) noexcept {
    return a.get() == b.get();
}
template <class A>
bool operator==(const Ref<A>& a, std::nullptr_t) noexcept {
    return !a;
}

inline constexpr std::uint32_t NoEntry = ~std::uint32_t(0);

inline bool sameText(const char* a, const char* b) {
    while (*a && *a == *b) ++a, ++b;
    return *a == *b;
}

// An element child as lookups see it: the element, the key of its local
// name, its namespace once resolved and its number among the elements listed.
struct ChildEntry {
    pugi::xml_node_struct* el = nullptr;
    std::uint64_t key = 0;            // nameKey of its name
    const std::string* ns = nullptr;  // null until resolved
    ChildEntry* children = nullptr;   // its own children, once listed
    pugi::xml_node_struct* text = nullptr;  // its one text or CDATA child, once read
    std::uint32_t entry = NoEntry;    // NoEntry for an element made after the parse
    std::uint32_t count = 0;
    std::uint32_t buckets = 0;        // its children by key in the core's buckets, when hasBuckets
    std::uint16_t localAt = 0;        // the local name's offset in the qualified name
    bool firstOfName : 1 = false;     // no earlier sibling has the same name (false when not known)
    bool listed : 1 = false;          // its own children are listed (in the document's entry of it)
    bool changed : 1 = false;         // its children or their order changed since the parse
    std::uint8_t directReads = 0;     // members read straight from the tree (Node::parsedChild)
    // Children listed with buckets: those of more than a few, in as many buckets
    // as a power of two at least twice their count.
    static constexpr std::uint32_t BucketsFrom = 9;
    bool hasBuckets() const { return count >= BucketsFrom; }
    std::uint32_t mask() const { return std::bit_ceil(std::max<std::uint32_t>(16, 2 * count)) - 1; }
    const char* qname() const { return pugi::xml_node(el).name(); }
    // qualified name or local name equal to the name
    bool is(Name name) const {
        if (!name.key) {
            const char* q = qname();
            return sameText(q + localAt, name.text) || (localAt && sameText(q, name.text));
        }
        if (key != name.key) return false;
        if (!localAt) return (key >> 56) == 0 || sameText(qname() + 8, name.text + 8);
        return sameText(qname() + localAt, name.text);
    }
};

static_assert(std::is_trivially_copyable_v<ChildEntry> && std::is_trivially_destructible_v<ChildEntry>);
static_assert(sizeof(ChildEntry) == 56);

// Room for the lists of children, in chunks that never move (entries are plain
// data: they are never destroyed).
class EntryBlocks {
public:
    EntryBlocks() = default;
    EntryBlocks(const EntryBlocks&) = delete;
    EntryBlocks& operator=(const EntryBlocks&) = delete;
    ~EntryBlocks();
    ChildEntry* allocate(std::size_t n) {
        if (n > left_) return grow(n);
        ChildEntry* at = next_;
        next_ += n;
        left_ -= n;
        return at;
    }
    // The room left in the current chunk, where a list can be made in place and
    // then taken (nothing else is allocated meanwhile).
    ChildEntry* room(std::size_t& left) const {
        left = left_;
        return next_;
    }
    void take(std::size_t n) {
        next_ += n;
        left_ -= n;
    }

private:
    ChildEntry* grow(std::size_t n);
    std::vector<void*> chunks_, large_;
    ChildEntry* next_ = nullptr;
    std::size_t left_ = 0;
};

// The parsed tree, shared by a document and every node wrapper made over it.
struct DocCore {
    DocCore() = default;
    DocCore(const DocCore&) = delete;
    DocCore& operator=(const DocCore&) = delete;
    void retain() noexcept { ++refs; }
    void release() noexcept {
        if (--refs == 0) delete this;
    }

    // what every lookup reads comes first
    std::uint32_t refs = 0;
    std::uint64_t version = 0;  // structural changes so far
    // The elements of the parsed text as far as they are listed: an element's
    // element children are listed together the first time they are looked up (its
    // entry's children), with their namespaces. An element whose children or
    // namespace declarations change leaves its list for one of its own.
    std::vector<ChildEntry*> entries;  // by number
    EntryBlocks blocks;
    std::vector<ChildEntry> scratch;  // a list that outgrew the room of its chunk
    // For elements with many children: open addressing by key, each slot the
    // position (plus one) of the first child with that key.
    std::vector<std::uint32_t> buckets;
    std::uint32_t rootEntry = NoEntry;
    bool asParsed(const ChildEntry* entry) const {
        return entry && declarationsVersion == 0 && !entry->changed;
    }
    bool asParsed(std::uint32_t entry) const { return entry != NoEntry && asParsed(entries[entry]); }
    // The children of a parsed element, listed when first asked for.
    ChildEntry& listed(ChildEntry& entry) {
        if (!entry.listed) list(entry);
        return entry;
    }
    void list(ChildEntry& parent);
    // Lists the element children of a node of the parsed text (the document's own
    // for its top-level elements) after the elements listed so far.
    std::uint32_t listChildren(pugi::xml_node parent, std::string_view parentPrefix, const std::string* parentNs,
                               ChildEntry*& first);

    NodePool pool;
    pugi::xml_document dom;
    pugi::xml_node removed;  // holds elements taken out, so wrappers over them stay valid
    DocumentOptions options;
    // Structural changes: each adds or takes out children of one element. Own
    // child lists read the recent ones to know whether their element changed.
    static constexpr std::uint64_t ChangesKept = 64;
    std::uint64_t declarationsVersion = 0;  // the last namespace declaration added to an element
    std::array<pugi::xml_node_struct*, ChangesKept> changed{};
    std::deque<std::string> names;  // namespace URIs and prefixes, shared by the wrappers
    std::vector<pugi::xml_node_struct*> declaring;  // elements with namespace declarations
    bool manyDeclaring = false;
    // No element of the parsed text has a prefix (the text was searched for one).
    bool unprefixedText = false;

    void markDeclaring(pugi::xml_node el) {
        if (manyDeclaring || mayDeclare(el)) return;
        if (declaring.size() >= 32)
            manyDeclaring = true;
        else
            declaring.push_back(el.internal_object());
    }
    bool mayDeclare(pugi::xml_node el) const {
        if (manyDeclaring) return true;
        for (pugi::xml_node_struct* d : declaring)
            if (d == el.internal_object()) return true;
        return false;
    }

    void childrenChanged(pugi::xml_node el) {
        ++version;
        changed[version % ChangesKept] = el.internal_object();
    }
    void declarationsChanged() {
        ++version;
        changed[version % ChangesKept] = nullptr;
        declarationsVersion = version;
    }
    // Whether the children of el, and the namespaces in scope, are as at version stamp.
    bool unchangedSince(std::uint64_t stamp, pugi::xml_node_struct* el) const {
        if (stamp < declarationsVersion || version - stamp >= ChangesKept) return false;
        for (std::uint64_t v = stamp + 1; v <= version; ++v)
            if (changed[v % ChangesKept] == el) return false;
        return true;
    }

    const std::string* intern(std::string_view text) {
        for (const std::string& s : names)
            if (s == text) return &s;
        return &names.emplace_back(text);
    }
};

class Node;
class Document;
using NodePtr = Ref<Node>;
using DocumentPtr = std::shared_ptr<Document>;

using NodeFactory = NodePtr (*)(const struct NodeInit&);

struct NodeInit {
    DocCore* core;
    pugi::xml_node node;
    Node* parent;  // null for the document element
    const std::string* ns = nullptr;  // known namespace of an element, else resolved
    NodeFactory factory = nullptr;    // the factory that made the wrapper
    std::uint32_t entry = NoEntry;    // the element's entry in the document's list
};

// The factory of a model class: the wrapper in a block of the document's pool.
template <class T>
NodePtr make(const NodeInit& init) {
    void* block = init.core->pool.allocate(sizeof(T));
    T* node;
    try {
        node = new (block) T(init);
    } catch (...) {
        init.core->pool.deallocate(block, sizeof(T));
        throw;
    }
    node->size_ = sizeof(T);
    return NodePtr(node);
}

// One registration of a child class: element name and wrapper class. The
// namespace is the registering node's own, or the signature namespace.
struct ChildClass {
    Name tag;
    NodeFactory factory;
    bool signatureNs;
};
using ChildClasses = std::vector<ChildClass>;

// A node as the class of a model; fails when the node is not of that class.
template <class T>
Ref<T> castTo(Node* node);
template <class T>
Ref<T> castTo(const NodePtr& node) {
    return castTo<T>(node.get());
}

enum class NodeType { Element, Text, CData, Comment, ProcessingInstruction, Declaration, DocType, Other };

class ChildNodeList;
class NodeCollection;

// The wrappers of an element's children by position, in one block of the pool.
class WrapperSlots {
public:
    std::uint32_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    NodePtr& operator[](std::uint32_t i) { return data_[i]; }
    NodePtr* begin() { return data_; }
    NodePtr* end() { return data_ + size_; }
    void assign(NodePool& pool, std::uint32_t size);  // empty slots
    void insert(NodePool& pool, std::uint32_t at);    // an empty slot
    void erase(NodePool& pool, std::uint32_t at);
    void clear(NodePool& pool);
    void swap(WrapperSlots& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
    }

private:
    NodePtr* data_ = nullptr;
    std::uint32_t size_ = 0;
};

// Wrapper of one node of the document. Reads and writes go to the document
// at the moment of the call; nothing is copied. An element looks its element
// children up in the document's list (its own list once they change) and keeps
// their wrappers by position. Wrappers live in the document's pool and count
// their holders.
class Node {
public:
    explicit Node(const NodeInit& init);
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    virtual ~Node();

    void retain() noexcept { ++refs_; }
    void release() noexcept {
        if (--refs_ == 0) dispose();
    }

    std::string nodeName() const;
    std::string localName() const;
    std::string prefix() const { return std::string(namePrefix()); }
    std::string namespaceURI() const { return *ns_; }
    const std::string& namespaceRef() const { return *ns_; }
    NodeType nodeType() const;
    bool hasChildNodes() const;
    bool isTextElement() const;

    // Text of an attribute or of a text element (empty text node added when none).
    std::string text();
    void setText(const std::string& value);
    // Value of a text node; of an element, its text when it is a text element, else null.
    std::optional<std::string> nodeValue() const;
    std::string xml() const;

    std::string attribute(const std::string& name);  // created empty when absent
    bool hasAttribute(const std::string& name) const;
    void setAttribute(const std::string& name, const std::string& value);

    ChildNodeList childNodes();
    NodePtr nextSibling();
    NodePtr previousSibling();
    NodePtr parentNode();
    // New element child at a child position (-1 appends), in this node's namespace.
    NodePtr addChild(const std::string& name, int index = -1);

    // Child element by name in this node's namespace, created at the end when
    // absent and auto-creation is on.
    NodePtr childByName(const std::string& name);
    NodePtr findChild(const std::string& name);

    pugi::xml_node domNode() const { return node_; }
    NodeFactory factory() const { return factory_; }
    DocCore* core() const { return core_; }

    // Wrapper of a child node of this node, made once and kept.
    NodePtr wrap(pugi::xml_node child);

protected:
    virtual const ChildClasses& childClasses() const;

    std::string childText(Name name);
    void setChildText(Name name, const std::string& value);
    std::string attrText(const char* name);
    void setAttrText(const char* name, const std::string& value);
    // A member's child: its class is the one registered for its name.
    template <class T>
    Ref<T> typedChild(Name name, bool signatureNs = false) {
        return castTo<T>(wrapAt(elementByName(name, signatureNs), &make<T>));
    }

private:
    friend class NodeCollection;
    template <class T>
    friend NodePtr make(const NodeInit& init);

    using Children = std::span<ChildEntry>;
    // The element children in document order: the document's list while the
    // element is as parsed, else a list of the node's own, made again when
    // another wrapper changed them. Positions below count in it.
    Children children() {
        if (!own_ && (parsedAt_ == core_->version || stillParsed())) {
            const ChildEntry& e = core_->listed(*parsed_);
            return Children(e.children, e.count);
        }
        return ownView();
    }
    Children ownView();
    bool stillParsed();
    // What children() last gave, unchecked.
    Children view() const {
        if (own_) return Children(own_->entries);
        if (!parsed_) return Children();
        return Children(parsed_->children, parsed_->count);
    }
    bool ownCurrent() const;
    void index();
    void ownChildren();
    void changed(std::uint32_t hint);
    std::uint32_t find(Name name, bool signatureNs);
    std::uint32_t elementByName(Name name, bool signatureNs);
    std::uint32_t positionOf(pugi::xml_node_struct* el, Children children);
    std::string_view childNamespace(const ChildEntry& child) const;
    const std::string& nsOf(ChildEntry& child) { return child.ns ? *child.ns : resolveNs(child); }
    const std::string& resolveNs(ChildEntry& child);
    NodeFactory classOf(ChildEntry& child);
    pugi::xml_node textOf(const ChildEntry& child);
    pugi::xml_node parsedChild(Name name);
    // The wrapper of the child at a position, made when missing; held by this node.
    Node* wrapAt(std::uint32_t position, NodeFactory factory);
    // New element in this node's namespace (or the signature namespace), under this
    // node's prefix unless told otherwise, before a child or at the end.
    pugi::xml_node createElement(const char* localName, pugi::xml_node before, bool signatureNs = false,
                                 bool ownPrefix = true);
    void removeChild(pugi::xml_node el);
    pugi::xml_attribute findAttribute(std::string_view name) const;
    void declarationAdded(const char* attrName);
    NodePtr siblingWrapper(pugi::xml_node sibling);
    void dispose() noexcept;
    std::string_view namePrefix() const;

    std::uint32_t refs_ = 0;
    std::uint32_t size_ = 0;  // of the block
    DocCore* core_;       // counted
    pugi::xml_node node_;
    Node* parent_ = nullptr;  // the node whose child list holds this one; cleared when it goes
    NodeFactory factory_;
    bool element_ = false;
    const std::string* ns_;
    ChildEntry* parsed_ = nullptr;  // this element's entry in the document's lists
    std::uint64_t parsedAt_ = ~std::uint64_t(0);  // the document version it was last found as parsed at
    struct OwnChildren {
        std::vector<ChildEntry> entries;
        std::uint64_t stamp = 0;  // the document version they were last checked at
    };
    std::unique_ptr<OwnChildren> own_;  // the children once the element changed
    // wrappers of the element children, by position; sized at the first one
    WrapperSlots wrappers_;
    std::uint32_t layout_ = 0;  // changes whenever the children change
    std::uint32_t hint_ = 0;    // where the next lookup by element starts
    // wrappers of text, comments and other non-element children
    std::unique_ptr<std::vector<std::pair<pugi::xml_node_struct*, NodePtr>>> others_;
};

template <class T>
Ref<T> castTo(Node* node) {
    if (!node) return nullptr;
    if (node->factory() == &make<T>) return Ref<T>(static_cast<T*>(node));
    T* typed = dynamic_cast<T*>(node);
    if (!typed) throw InterfaceCastError();
    return Ref<T>(typed);
}

// A list view, holding its owner node.
template <class L>
class ListRef {
public:
    ListRef() noexcept = default;
    ListRef(NodePtr owner, L* list) noexcept : owner_(std::move(owner)), list_(list) {}
    L* get() const noexcept { return list_; }
    L* operator->() const noexcept { return list_; }
    L& operator*() const noexcept { return *list_; }
    explicit operator bool() const noexcept { return list_ != nullptr; }
    friend bool operator==(const ListRef& a, const ListRef& b) noexcept { return a.list_ == b.list_; }

private:
    NodePtr owner_;
    L* list_ = nullptr;
};

// The child list of a node: every child node in document order.
class ChildNodeList {
public:
    explicit ChildNodeList(NodePtr host) : host_(std::move(host)) {}
    int count() const;
    NodePtr get(int index) const;
    NodePtr operator[](int index) const { return get(index); }
    NodePtr operator[](const std::string& name) const { return host_->childByName(name); }
    NodePtr findNode(const std::string& name) const { return host_->findChild(name); }
    int indexOf(const NodePtr& node) const;

private:
    NodePtr host_;
};

// Collection of the host's child elements of one item tag, in document order.
// A list view is hosted on its owner node; a pure repetition on itself.
class NodeCollection {
public:
    // itemClass: the class registered for the items, null for plain nodes
    NodeCollection(Node* host, Name itemTag, NodeFactory itemClass = nullptr)
        : host_(host), itemTag_(itemTag.text), itemKey_(itemTag.key), itemClass_(itemClass) {}
    NodeCollection(const NodeCollection&) = delete;
    NodeCollection& operator=(const NodeCollection&) = delete;
    ~NodeCollection();

    int count();
    NodePtr nodes(int index);
    void clear();
    void deleteItem(int index);
    int remove(const NodePtr& node);  // index it had among the items, -1 when none
    const char* itemTag() const { return itemTag_; }

protected:
    Node* addItem(int index);
    Node* itemNode(int index);

private:
    // positions of the items among the host's element children
    const std::vector<std::uint32_t, PoolAllocator<std::uint32_t>>& items();
    NodePool& pool() const { return host_->core()->pool; }
    std::uint32_t item(int index);
    bool isItem(ChildEntry& child) const;

    Node* host_;
    const char* itemTag_;
    std::uint64_t itemKey_;
    NodeFactory itemClass_;
    struct Items {
        std::vector<std::uint32_t, PoolAllocator<std::uint32_t>> positions;
        std::uint32_t layout;  // the host's layout they belong to
    };
    Items* items_ = nullptr;  // in the pool, from the first use
};

// List of complex items of one class.
template <class Item>
class NodeList : public NodeCollection {
public:
    NodeList(Node* host, Name itemTag) : NodeCollection(host, itemTag, &make<Item>) {}
    Ref<Item> Add() { return castTo<Item>(addItem(-1)); }
    Ref<Item> Insert(int index) { return castTo<Item>(addItem(index)); }
    Ref<Item> Get_Item(int index) { return castTo<Item>(itemNode(index)); }
};

// List of simple items read and written as text. With readNodeValue an item
// without text is a null value and does not read as text.
class TextNodeList : public NodeCollection {
public:
    TextNodeList(Node* host, Name itemTag, bool readNodeValue)
        : NodeCollection(host, itemTag), readNodeValue_(readNodeValue) {}
    NodePtr Add(const std::string& text);
    NodePtr Insert(int index, const std::string& text);
    std::string Get_Item(int index);

private:
    bool readNodeValue_;
};

// The XML document: text, options, root bindings and the tree of wrappers.
class Document : public std::enable_shared_from_this<Document> {
public:
    static DocumentPtr create() { return DocumentPtr(new Document()); }

    DocumentOptions options;  // taken when the document is activated

    void setXml(const std::string& text);  // reparses when active
    std::string xml() const;               // the tree as text when active, else the text given
    void loadFromFile(const std::string& fileName);
    void setActive(bool active);
    bool active() const { return core_ != nullptr; }

    NodePtr documentElement();
    // Registers the root class for a tag and namespace, activates the document
    // (or discards its wrappers), creates a missing document element, returns its node.
    NodePtr getDocBinding(std::string_view tag, NodeFactory factory, std::string_view ns);

private:
    Document() = default;
    struct RootClass {
        std::string tag;
        std::string ns;
        NodeFactory factory;
    };
    pugi::xml_node rootElement() const;

    std::string text_;
    Ref<DocCore> core_;
    std::vector<RootClass> roots_;
    NodePtr root_;
};

// Binds the document element through the root operation of a model.
template <class T>
Ref<T> bindRoot(const DocumentPtr& doc, const char* tag, const char* ns) {
    return castTo<T>(doc->getDocBinding(tag, &make<T>, ns));
}

}  // namespace fiscalxml::binding
