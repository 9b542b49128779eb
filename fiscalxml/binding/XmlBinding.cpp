#include "fiscalxml/binding/XmlBinding.h"

#include <cstring>
#include <fstream>
#include <sstream>

namespace fiscalxml::binding {

namespace {

constexpr std::string_view XmlNamespace = "http://www.w3.org/XML/1998/namespace";
constexpr const char* RemovedTag = "#removed";

std::string_view prefixOf(const char* name) {
    const char* colon = std::strchr(name, ':');
    return colon ? std::string_view(name, colon - name) : std::string_view();
}

const char* localOf(const char* name) {
    const char* colon = std::strchr(name, ':');
    return colon ? colon + 1 : name;
}

// Qualified name or local name equal to the name, case included.
bool nameMatches(const char* qname, std::string_view name) {
    if (name == qname) return true;
    const char* colon = std::strchr(qname, ':');
    return colon && name == colon + 1;
}

bool nsEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    if (a.data() == b.data()) return true;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Namespace declared for the prefix on the element or its nearest ancestor.
std::string_view declaredOn(pugi::xml_node el, std::string_view prefix, bool& found) {
    for (pugi::xml_attribute a = el.first_attribute(); a; a = a.next_attribute()) {
        const char* n = a.name();
        if (prefix.empty() ? std::strcmp(n, "xmlns") == 0
                           : (std::strncmp(n, "xmlns:", 6) == 0 && prefix == n + 6)) {
            found = true;
            return a.value();
        }
    }
    found = false;
    return {};
}

std::string_view resolvePrefix(pugi::xml_node el, std::string_view prefix) {
    if (prefix == "xml") return XmlNamespace;
    for (; el && el.type() == pugi::node_element; el = el.parent()) {
        bool found;
        std::string_view ns = declaredOn(el, prefix, found);
        if (found) return ns;
    }
    return {};
}

int depthOf(pugi::xml_node el) {
    int depth = 0;
    for (pugi::xml_node p = el.parent(); p && p.type() == pugi::node_element; p = p.parent()) ++depth;
    return depth;
}

std::string indentText(const DocumentOptions& o, int depth) {
    std::string s = "\n";
    for (int i = 0; i < depth; ++i) s += o.indentStr;
    return s;
}

[[noreturn]] void notSingleText(pugi::xml_node el) {
    throw XmlDocError(std::string("Element \"") + el.name() + "\" does not contain a single text node");
}

// The single text or CDATA node of an element; an empty one is added when the
// element has no child at all.
pugi::xml_node textNodeOf(pugi::xml_node el) {
    pugi::xml_node first = el.first_child();
    if (!first) return el.append_child(pugi::node_pcdata);
    if (first.next_sibling() || (first.type() != pugi::node_pcdata && first.type() != pugi::node_cdata))
        notSingleText(el);
    return first;
}

// The child of parent before which a node added at index goes (null: at the end,
// as for index -1); an index past the children is refused.
pugi::xml_node insertionPoint(pugi::xml_node parent, int index) {
    int n = 0;
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) ++n;
    if (index < -1 || index > n) throw ArgumentOutOfRange();
    pugi::xml_node before;
    if (index >= 0 && index < n) {
        before = parent.first_child();
        for (int i = 0; i < index; ++i) before = before.next_sibling();
    }
    return before;
}

}  // namespace

// ---------------------------------------------------------------- Node

Node::Node(const NodeInit& init)
    : core_(init.core), node_(init.node), factory_(init.factory) {
    parent_ = init.parent;
    element_ = node_.type() == pugi::node_element;
    if (init.ns && init.prefix) {
        ns_ = init.ns;
        prefix_ = init.prefix;
    } else if (node_.type() == pugi::node_element) {
        std::string_view prefix = prefixOf(node_.name());
        prefix_ = core_->intern(prefix);
        ns_ = core_->intern(resolvePrefix(node_, prefix));
    } else {
        prefix_ = ns_ = core_->intern("");
    }
}

Node::~Node() {
    // children that outlive this node lose their way up
    for (int i = 0; i < fewCount_; ++i)
        if (few_[i].second->parent_ == this) few_[i].second->parent_ = nullptr;
    if (many_)
        for (auto& entry : *many_)
            if (entry.second->parent_ == this) entry.second->parent_ = nullptr;
}

const ChildClasses& Node::childClasses() const {
    static const ChildClasses none;
    return none;
}

std::string Node::nodeName() const {
    switch (node_.type()) {
    case pugi::node_element: return node_.name();
    case pugi::node_pcdata: return "#text";
    case pugi::node_cdata: return "#cdata-section";
    case pugi::node_comment: return "#comment";
    default: return node_.name();
    }
}

std::string Node::localName() const {
    return node_.type() == pugi::node_element ? localOf(node_.name()) : nodeName();
}

NodeType Node::nodeType() const {
    switch (node_.type()) {
    case pugi::node_element: return NodeType::Element;
    case pugi::node_pcdata: return NodeType::Text;
    case pugi::node_cdata: return NodeType::CData;
    case pugi::node_comment: return NodeType::Comment;
    case pugi::node_pi: return NodeType::ProcessingInstruction;
    case pugi::node_declaration: return NodeType::Declaration;
    case pugi::node_doctype: return NodeType::DocType;
    default: return NodeType::Other;
    }
}

bool Node::hasChildNodes() const { return bool(node_.first_child()); }

bool Node::isTextElement() const {
    if (node_.type() != pugi::node_element) return false;
    pugi::xml_node first = node_.first_child();
    return first && !first.next_sibling() &&
           (first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata);
}

std::string Node::text() {
    if (node_.type() != pugi::node_element) return node_.value();
    return textNodeOf(node_).value();
}

void Node::setText(const std::string& value) {
    if (node_.type() != pugi::node_element) {
        node_.set_value(value.c_str());
        return;
    }
    textNodeOf(node_).set_value(value.c_str());
}

std::optional<std::string> Node::nodeValue() const {
    if (node_.type() == pugi::node_element) {
        // an element without text, or with empty text, has a null value
        if (!isTextElement() || !*node_.first_child().value()) return std::nullopt;
        return std::string(node_.first_child().value());
    }
    return std::string(node_.value());
}

std::string Node::xml() const {
    std::ostringstream out;
    node_.print(out, "", pugi::format_raw, pugi::encoding_utf8);
    return out.str();
}

pugi::xml_attribute Node::findAttribute(std::string_view name) const {
    for (pugi::xml_attribute a = node_.first_attribute(); a; a = a.next_attribute())
        if (nameMatches(a.name(), name)) return a;
    return {};
}

std::string Node::attribute(const std::string& name) { return attrText(name.c_str()); }

bool Node::hasAttribute(const std::string& name) const { return bool(findAttribute(name)); }

void Node::setAttribute(const std::string& name, const std::string& value) {
    setAttrText(name.c_str(), value);
}

std::string Node::attrText(const char* name) {
    pugi::xml_attribute a = findAttribute(name);
    if (!a) {
        if (!core_->options.nodeAutoCreate)
            throw XmlDocError(std::string("Node \"") + name + "\" not found");
        a = node_.append_attribute(name);
        if (std::strncmp(name, "xmlns", 5) == 0) core_->markDeclaring(node_);
    }
    return a.value();
}

void Node::setAttrText(const char* name, const std::string& value) {
    pugi::xml_attribute a = findAttribute(name);
    if (!a) a = node_.append_attribute(name);
    if (std::strncmp(name, "xmlns", 5) == 0) core_->markDeclaring(node_);
    a.set_value(value.c_str());
}

std::string_view Node::childNamespace(pugi::xml_node child) const {
    std::string_view prefix = core_->prefixed ? prefixOf(child.name()) : std::string_view();
    bool found;
    if (core_->mayDeclare(child)) {
        std::string_view ns = declaredOn(child, prefix, found);
        if (found) return ns;
    }
    if (element_ && prefix == *prefix_) return *ns_;
    return resolvePrefix(node_, prefix);
}

pugi::xml_node Node::findElement(const char* name, bool signatureNs) const {
    std::string_view wanted = signatureNs ? std::string_view(SignatureNamespace) : std::string_view(*ns_);
    if (!core_->prefixed) {
        // no prefixes anywhere: the qualified name is the local name
        for (pugi::xml_node c = node_.child(name); c; c = c.next_sibling(name))
            if (wanted.empty() || nsEqual(childNamespace(c), wanted)) return c;
        return {};
    }
    for (pugi::xml_node c = node_.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element || !nameMatches(c.name(), name)) continue;
        if (wanted.empty() || nsEqual(childNamespace(c), wanted)) return c;
    }
    return {};
}

pugi::xml_node Node::createElement(const std::string& localName, pugi::xml_node before, bool signatureNs,
                                   bool ownPrefix) {
    const DocumentOptions& o = core_->options;
    std::string prefix = signatureNs || !ownPrefix ? std::string() : *prefix_;
    std::string_view ns = signatureNs ? std::string_view(SignatureNamespace) : std::string_view(*ns_);
    std::string qname = prefix.empty() ? localName : prefix + ":" + localName;
    if (qname.find(':') != std::string::npos) core_->prefixed = true;
    pugi::xml_node el = before ? node_.insert_child_before(pugi::node_element, before)
                               : node_.append_child(pugi::node_element);
    el.set_name(qname.c_str());
    if (signatureNs || (o.namespaceDecl && !nsEqual(resolvePrefix(node_, prefix), ns))) {
        std::string attr = prefix.empty() ? std::string("xmlns") : "xmlns:" + prefix;
        el.append_attribute(attr.c_str()).set_value(std::string(ns).c_str());
        core_->markDeclaring(el);
    }
    if (o.nodeAutoIndent && node_.type() == pugi::node_element) {
        std::string indent = indentText(o, depthOf(el));
        if (before)
            node_.insert_child_after(pugi::node_pcdata, el).set_value(indent.c_str());
        else
            node_.insert_child_before(pugi::node_pcdata, el).set_value(indent.c_str());
    }
    ++core_->version;
    return el;
}

pugi::xml_node Node::elementByName(const char* name, bool signatureNs) {
    pugi::xml_node el = findElement(name, signatureNs);
    if (el) return el;
    if (!core_->options.nodeAutoCreate)
        throw XmlDocError("Node \"" + std::string(name) + "\" not found");
    return createElement(std::string(name), pugi::xml_node(), signatureNs);
}

NodePtr Node::childByName(const char* name, bool signatureNs) {
    return wrap(elementByName(name, signatureNs));
}

NodePtr Node::findChild(const std::string& name) const {
    pugi::xml_node el = findElement(name.c_str(), false);
    return el ? const_cast<Node*>(this)->wrap(el) : nullptr;
}

std::string Node::childText(const char* name) {
    return textNodeOf(elementByName(name, false)).value();
}

void Node::setChildText(const char* name, const std::string& value) {
    textNodeOf(elementByName(name, false)).set_value(value.c_str());
}

NodePtr Node::wrap(pugi::xml_node child) {
    if (!child) return nullptr;
    pugi::xml_node_struct* key = child.internal_object();
    if (many_) {
        auto it = many_->find(key);
        if (it != many_->end()) return it->second;
    } else {
        for (int i = 0; i < fewCount_; ++i)
            if (few_[i].first == key) return few_[i].second;
    }
    NodeFactory factory = &make<Node>;
    NodeInit init{core_, child, this};
    if (child.type() == pugi::node_element) {
        const char* name = child.name();
        std::string_view childNs = childNamespace(child);
        std::string_view childPrefix = core_->prefixed ? prefixOf(name) : std::string_view();
        init.ns = childNs.data() == ns_->data() ? ns_ : core_->intern(childNs);
        init.prefix = childPrefix == *prefix_ ? prefix_ : core_->intern(childPrefix);
        for (const ChildClass& r : childClasses()) {
            if (core_->prefixed ? !nameMatches(name, r.tag) : (name[0] != r.tag[0] || std::strcmp(name, r.tag) != 0))
                continue;
            std::string_view ns = r.signatureNs ? std::string_view(SignatureNamespace) : std::string_view(*ns_);
            if (!ns.empty() && !nsEqual(ns, childNs)) continue;
            factory = r.factory;
            break;
        }
    }
    init.factory = factory;
    NodePtr node = factory(init);
    if (!many_ && fewCount_ == int(few_.size())) {
        many_ = std::make_unique<std::unordered_map<pugi::xml_node_struct*, NodePtr>>();
        for (auto& entry : few_) many_->emplace(entry.first, std::move(entry.second));
        fewCount_ = 0;
    }
    if (many_)
        many_->emplace(key, node);
    else
        few_[fewCount_++] = {key, node};
    return node;
}

void Node::forget(pugi::xml_node child) {
    pugi::xml_node_struct* key = child.internal_object();
    if (many_) many_->erase(key);
    for (int i = 0; i < fewCount_; ++i) {
        if (few_[i].first == key) {
            for (int j = i + 1; j < fewCount_; ++j) few_[j - 1] = std::move(few_[j]);
            few_[--fewCount_] = {};
            break;
        }
    }
}

ChildNodeList Node::childNodes() { return ChildNodeList(shared_from_this()); }

NodePtr Node::siblingWrapper(pugi::xml_node sibling) {
    if (!sibling) return nullptr;
    if (parent_) return parent_->wrap(sibling);
    return std::make_shared<Node>(NodeInit{core_, sibling, nullptr, nullptr, nullptr, &make<Node>});
}

NodePtr Node::nextSibling() { return siblingWrapper(node_.next_sibling()); }
NodePtr Node::previousSibling() { return siblingWrapper(node_.previous_sibling()); }
NodePtr Node::parentNode() { return parent_ ? parent_->shared_from_this() : nullptr; }

NodePtr Node::addChild(const std::string& name, int index) {
    return wrap(createElement(name, insertionPoint(node_, index)));
}

// ---------------------------------------------------------------- ChildNodeList

int ChildNodeList::count() const {
    int n = 0;
    for (pugi::xml_node c = host_->domNode().first_child(); c; c = c.next_sibling()) ++n;
    return n;
}

NodePtr ChildNodeList::get(int index) const {
    pugi::xml_node c = index >= 0 ? host_->domNode().first_child() : pugi::xml_node();
    for (int i = 0; c && i < index; ++i) c = c.next_sibling();
    if (!c) throw ListError("List index out of bounds (" + std::to_string(index) + ")");
    return host_->wrap(c);
}

int ChildNodeList::indexOf(const NodePtr& node) const {
    if (!node) return -1;
    int i = 0;
    for (pugi::xml_node c = host_->domNode().first_child(); c; c = c.next_sibling(), ++i)
        if (c == node->domNode()) return i;
    return -1;
}

// ---------------------------------------------------------------- NodeCollection

bool NodeCollection::isItem(pugi::xml_node child) const {
    if (child.type() != pugi::node_element) return false;
    const char* name = child.name();
    if (std::strcmp(host_->core()->prefixed ? localOf(name) : name, itemTag_) != 0) return false;
    const std::string& ns = host_->namespaceRef();
    return ns.empty() || nsEqual(host_->childNamespace(child), ns);
}

const std::vector<pugi::xml_node>& NodeCollection::items() {
    if (seen_ != host_->core()->version) {
        items_.clear();
        for (pugi::xml_node c = host_->domNode().first_child(); c; c = c.next_sibling())
            if (isItem(c)) items_.push_back(c);
        seen_ = host_->core()->version;
    }
    return items_;
}

int NodeCollection::count() { return int(items().size()); }

pugi::xml_node NodeCollection::itemElement(int index) {
    const auto& list = items();
    if (index < 0 || index >= int(list.size()))
        throw ListError("List index out of bounds (" + std::to_string(index) + ")");
    return list[size_t(index)];
}

NodePtr NodeCollection::nodes(int index) { return wrapItem(itemElement(index)); }

pugi::xml_node NodeCollection::addItem(int index) {
    if (!itemTag_ || !*itemTag_) throw ListError("ItemTag property is not initialized");
    pugi::xml_node before = insertionPoint(host_->domNode(), index);
    return host_->createElement(itemTag_, before, false, host_->core()->options.autoPrefix);
}

void NodeCollection::deleteItem(int index) {
    pugi::xml_node item = itemElement(index);
    const auto& core = host_->core();
    host_->forget(item);
    core->removed.append_move(item);
    ++core->version;
}

void NodeCollection::clear() {
    while (count() > 0) deleteItem(0);
}

int NodeCollection::remove(const NodePtr& node) {
    if (!node) return -1;
    const auto& list = items();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == node->domNode()) {
            deleteItem(int(i));
            return int(i);
        }
    }
    return -1;
}

// ---------------------------------------------------------------- TextNodeList

NodePtr TextNodeList::Add(const std::string& text) {
    NodePtr item = wrapItem(addItem(-1));
    item->setText(text);
    return item;
}

NodePtr TextNodeList::Insert(int index, const std::string& text) {
    NodePtr item = wrapItem(addItem(index));
    item->setText(text);
    return item;
}

std::string TextNodeList::Get_Item(int index) {
    NodePtr item = wrapItem(itemElement(index));
    if (!readNodeValue_) return item->text();
    std::optional<std::string> value = item->nodeValue();
    if (!value) throw VariantCastError("Could not convert variant of type (Null) into type (OleStr)");
    return *value;
}

// ---------------------------------------------------------------- Document

void Document::setXml(const std::string& text) {
    text_ = text;
    if (active()) {
        setActive(false);
        setActive(true);
    }
}

void Document::loadFromFile(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) throw XmlParseError("Cannot open file \"" + fileName + "\"");
    std::ostringstream s;
    s << in.rdbuf();
    setActive(false);
    text_ = s.str();
    setActive(true);
}

void Document::setActive(bool on) {
    if (!on) {
        root_.reset();
        core_.reset();
        return;
    }
    if (core_) return;
    auto core = std::make_shared<DocCore>();
    core->options = options;
    unsigned flags = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol | pugi::parse_wconv_attribute |
                     pugi::parse_comments | pugi::parse_pi | pugi::parse_declaration | pugi::parse_doctype;
    if (options.preserveWhiteSpace) flags |= pugi::parse_ws_pcdata;
    bool blank = text_.find_first_not_of(" \t\r\n") == std::string::npos;
    if (!blank) {
        pugi::xml_parse_result r = core->dom.load_buffer(text_.data(), text_.size(), flags, pugi::encoding_auto);
        if (!r) throw XmlParseError(std::string(r.description()) + " at offset " + std::to_string(r.offset));
        bool hasElement = false;
        for (pugi::xml_node c = core->dom.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_element) hasElement = true;
        if (!hasElement) throw XmlParseError("No document element found");
    }
    for (pugi::xml_node n = core->dom.first_child(); n;) {
        if (n.type() == pugi::node_element) {
            if (std::strchr(n.name(), ':')) core->prefixed = true;
            for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
                if (std::strncmp(a.name(), "xmlns", 5) == 0) core->markDeclaring(n);
        }
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n && !n.next_sibling()) n = n.parent();
        if (n) n = n.next_sibling();
    }
    core->removed = core->dom.prepend_child(RemovedTag);
    core_ = std::move(core);
}

std::string Document::xml() const {
    if (!core_) return text_;
    // top-level nodes keep no white space between them: one line break each
    std::ostringstream out;
    bool first = true;
    for (pugi::xml_node c = core_->dom.first_child(); c; c = c.next_sibling()) {
        if (c == core_->removed) continue;
        if (!first) out << "\n";
        first = false;
        c.print(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    }
    return out.str();
}

pugi::xml_node Document::rootElement() const {
    pugi::xml_node last;
    for (pugi::xml_node c = core_->dom.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && c != core_->removed) last = c;
    return last;
}

NodePtr Document::documentElement() {
    if (!core_) setActive(true);
    if (root_) return root_;
    pugi::xml_node el = rootElement();
    if (!el) return nullptr;
    NodeFactory factory = &make<Node>;
    std::string_view local = localOf(el.name());
    std::string_view ns = resolvePrefix(el, prefixOf(el.name()));
    for (const RootClass& r : roots_) {
        if ((r.tag == el.name() || r.tag == local) && (r.ns.empty() || nsEqual(r.ns, ns))) {
            factory = r.factory;
            break;
        }
    }
    root_ = factory(NodeInit{core_, el, nullptr, nullptr, nullptr, factory});
    return root_;
}

NodePtr Document::getDocBinding(const std::string& tag, NodeFactory factory, const std::string& ns) {
    bool replaced = false;
    for (RootClass& r : roots_) {
        if (r.tag == tag && r.ns == ns) {
            r.factory = factory;
            replaced = true;
        }
    }
    if (!replaced) roots_.push_back({tag, ns, factory});
    if (!core_)
        setActive(true);
    else
        root_.reset();
    if (!rootElement()) {
        pugi::xml_node el = core_->dom.append_child(tag.c_str());
        if (options.namespaceDecl && !ns.empty()) {
            el.append_attribute("xmlns").set_value(ns.c_str());
            core_->markDeclaring(el);
        }
        ++core_->version;
    }
    return documentElement();
}

}  // namespace fiscalxml::binding
