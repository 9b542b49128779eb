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

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/rtl/Exceptions.h"

namespace fiscalxml::binding {

// Absent node without auto-creation, or text access on mixed content.
class XmlDocError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};
// A node that does not implement the asked interface.
class InterfaceCastError : public rtl::Exception {
public:
    InterfaceCastError() : rtl::Exception("Interface not supported") {}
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
// Text that does not parse as XML.
class XmlParseError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

inline constexpr const char* SignatureNamespace = "http://www.w3.org/2000/09/xmldsig#";

struct DocumentOptions {
    bool nodeAutoCreate = true;      // absent members are created on access
    bool nodeAutoIndent = true;      // created elements are framed by indentation text
    bool autoPrefix = true;          // list items take the owner's prefix
    bool namespaceDecl = true;       // created elements declare a namespace not in scope
    bool preserveWhiteSpace = true;  // white space between elements stays as text nodes
    std::string indentStr = "\t";
};

// The parsed tree, shared by a document and every node wrapper made over it.
struct DocCore {
    pugi::xml_document dom;
    pugi::xml_node removed;  // holds elements taken out, so wrappers over them stay valid
    DocumentOptions options;
    std::uint64_t version = 0;  // changes whenever an element is added or removed
    bool prefixed = false;      // some element name carries a prefix
    std::deque<std::string> names;  // namespace URIs and prefixes, shared by the wrappers
    std::vector<pugi::xml_node_struct*> declaring;  // elements with namespace declarations
    bool manyDeclaring = false;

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

    const std::string* intern(std::string_view text) {
        for (const std::string& s : names)
            if (s == text) return &s;
        return &names.emplace_back(text);
    }
};

class Node;
class Document;
using NodePtr = std::shared_ptr<Node>;
using DocumentPtr = std::shared_ptr<Document>;

using NodeFactory = NodePtr (*)(const struct NodeInit&);

struct NodeInit {
    const std::shared_ptr<DocCore>& core;
    pugi::xml_node node;
    Node* parent;  // null for the document element
    const std::string* ns = nullptr;  // known namespace and prefix of an element, else resolved
    const std::string* prefix = nullptr;
    NodeFactory factory = nullptr;    // the factory that made the wrapper
};

template <class T>
NodePtr make(const NodeInit& init) {
    return std::make_shared<T>(init);
}

// One registration of a child class: element name and wrapper class. The
// namespace is the registering node's own, or the signature namespace.
struct ChildClass {
    const char* tag;
    NodeFactory factory;
    bool signatureNs;
};
using ChildClasses = std::vector<ChildClass>;

// A node as the class of a model; fails when the node is not of that class.
template <class T>
std::shared_ptr<T> castTo(NodePtr node);

enum class NodeType { Element, Text, CData, Comment, ProcessingInstruction, Declaration, DocType, Other };

class ChildNodeList;

// Wrapper of one node of the document. Reads and writes go to the document
// at the moment of the call; nothing is copied.
class Node : public std::enable_shared_from_this<Node> {
public:
    explicit Node(const NodeInit& init);
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    virtual ~Node();

    std::string nodeName() const;
    std::string localName() const;
    std::string prefix() const { return *prefix_; }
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

    // Child element by name in this node's namespace (the signature namespace
    // when asked), created at the end when absent and auto-creation is on.
    NodePtr childByName(const char* name, bool signatureNs = false);
    NodePtr childByName(const std::string& name) { return childByName(name.c_str()); }
    NodePtr findChild(const std::string& name) const;

    pugi::xml_node domNode() const { return node_; }
    NodeFactory factory() const { return factory_; }
    const std::shared_ptr<DocCore>& core() const { return core_; }

    // Wrapper of a child node of this node, made once and kept.
    NodePtr wrap(pugi::xml_node child);
    void forget(pugi::xml_node child);
    std::string_view childNamespace(pugi::xml_node child) const;
    // New element in this node's namespace (or the signature namespace), under this
    // node's prefix unless told otherwise, before a child or at the end.
    pugi::xml_node createElement(const std::string& localName, pugi::xml_node before, bool signatureNs = false,
                                 bool ownPrefix = true);

protected:
    virtual const ChildClasses& childClasses() const;

    std::string childText(const char* name);
    void setChildText(const char* name, const std::string& value);
    std::string attrText(const char* name);
    void setAttrText(const char* name, const std::string& value);
    template <class T>
    std::shared_ptr<T> typedChild(const char* name, bool signatureNs = false) {
        return castTo<T>(childByName(name, signatureNs));
    }

private:
    pugi::xml_node findElement(const char* name, bool signatureNs) const;
    pugi::xml_node elementByName(const char* name, bool signatureNs);
    pugi::xml_attribute findAttribute(std::string_view name) const;
    NodePtr siblingWrapper(pugi::xml_node sibling);

    std::shared_ptr<DocCore> core_;
    pugi::xml_node node_;
    Node* parent_ = nullptr;  // the node whose child list holds this one; cleared when it goes
    NodeFactory factory_;
    bool element_ = false;
    const std::string* prefix_;
    const std::string* ns_;
    // child wrappers: a short list, then a map once there are many
    std::array<std::pair<pugi::xml_node_struct*, NodePtr>, 4> few_;
    int fewCount_ = 0;
    std::unique_ptr<std::unordered_map<pugi::xml_node_struct*, NodePtr>> many_;
};

template <class T>
std::shared_ptr<T> castTo(NodePtr node) {
    if (!node) return nullptr;
    if (node->factory() == &make<T>) return std::static_pointer_cast<T>(std::move(node));
    auto typed = std::dynamic_pointer_cast<T>(std::move(node));
    if (!typed) throw InterfaceCastError();
    return typed;
}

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
    NodeCollection(Node* host, const char* itemTag) : host_(host), itemTag_(itemTag) {}
    NodeCollection(const NodeCollection&) = delete;
    NodeCollection& operator=(const NodeCollection&) = delete;
    virtual ~NodeCollection() = default;

    int count();
    NodePtr nodes(int index);
    void clear();
    void deleteItem(int index);
    int remove(const NodePtr& node);  // index it had among the items, -1 when none
    const char* itemTag() const { return itemTag_; }

protected:
    pugi::xml_node itemElement(int index);
    pugi::xml_node addItem(int index);
    NodePtr wrapItem(pugi::xml_node item) { return host_->wrap(item); }

private:
    const std::vector<pugi::xml_node>& items();
    bool isItem(pugi::xml_node child) const;

    Node* host_;
    const char* itemTag_;
    std::vector<pugi::xml_node> items_;
    std::uint64_t seen_ = ~std::uint64_t(0);
};

// List of complex items of one class.
template <class Item>
class NodeList : public NodeCollection {
public:
    using NodeCollection::NodeCollection;
    std::shared_ptr<Item> Add() { return castTo<Item>(wrapItem(addItem(-1))); }
    std::shared_ptr<Item> Insert(int index) { return castTo<Item>(wrapItem(addItem(index))); }
    std::shared_ptr<Item> Get_Item(int index) { return castTo<Item>(wrapItem(itemElement(index))); }
};

// List of simple items read and written as text. With readNodeValue an item
// without text is a null value and does not read as text.
class TextNodeList : public NodeCollection {
public:
    TextNodeList(Node* host, const char* itemTag, bool readNodeValue)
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
    NodePtr getDocBinding(const std::string& tag, NodeFactory factory, const std::string& ns);

private:
    Document() = default;
    struct RootClass {
        std::string tag;
        std::string ns;
        NodeFactory factory;
    };
    pugi::xml_node rootElement() const;

    std::string text_;
    std::shared_ptr<DocCore> core_;
    std::vector<RootClass> roots_;
    NodePtr root_;
};

// Binds the document element through the root operation of a model.
template <class T>
std::shared_ptr<T> bindRoot(const DocumentPtr& doc, const char* tag, const char* ns) {
    return castTo<T>(doc->getDocBinding(tag, &make<T>, ns));
}

}  // namespace fiscalxml::binding
