/*
 * Binds wrapper objects to the elements of a pugixml tree and keeps the two in step while the tree
 * changes. Opening a document parses the text and lists its top elements; lower levels are listed
 * on demand, and a node about to change its children first takes a list of its own. Lookups search
 * these lists by name key and namespace, wrappers are made on first use and kept by position, and
 * collections refill their positions when the layout count of their host moves. Tree, lists, pool
 * and interned namespaces sit in one counted core, which each wrapper keeps alive.
 */
#include "fiscalxml/binding/XmlBinding.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unordered_set>

namespace fiscalxml::binding {

namespace {

// The prefix "xml" is bound to this namespace by the standard and needs no declaration, so
// resolvePrefix answers it without a walk.
constexpr std::string_view XmlNamespace = "http://www.w3.org/XML/1998/namespace";
// "#" cannot start an XML name, so no parsed element can be mistaken for the holder of removed
// elements.
constexpr const char* RemovedTag = "#removed";

// The view points into the tree's own name, so it lasts only while that name does. Without a colon
// it is empty, which the callers read as the default namespace.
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
    // The attribute "ds:Id" answers to "ds:Id" and to "Id", but not to "ds:ID".
    if (name == qname) return true;
    const char* colon = std::strchr(qname, ':');
    return colon && name == colon + 1;
}

// Compares namespaces ignoring ASCII case. Interned strings share their data, so equal ones
// usually end at the pointer test.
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
    // An empty prefix looks for "xmlns", any other for "xmlns:" and the prefix. The flag tells
    // xmlns="" (declared as no namespace) from no declaration at all; both give an empty view.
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
    // The nearest declaration wins, even an empty one. The walk stops at the document node, and a
    // prefix declared nowhere gives an empty namespace rather than an error.
    for (; el && el.type() == pugi::node_element; el = el.parent()) {
        bool found;
        std::string_view ns = declaredOn(el, prefix, found);
        if (found) return ns;
    }
    return {};
}

// Counts the element ancestors: 0 for the main element, 1 for its children.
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

// Names of an element; its namespace is resolved later. One pass over the name
// finds the local name and makes its key (nameKey).
// (into an entry as default-made)
const char* describeElement(pugi::xml_node el, ChildEntry& entry) {
    entry.el = rawNode(el);
    const char* qname = el.name();
    std::uint64_t key = 0;
    int at = 0;
    for (const char* p = qname; *p; ++p) {
        if (*p == ':') {
            // Only the first colon sets the start of the local name; 0 keeps its meaning of no
            // prefix.
            if (!entry.localAt) entry.localAt = std::uint16_t(p - qname + 1);
            // What was gathered so far was the prefix, so the key starts again with the local
            // name.
            key = 0;
            at = 0;
        } else if (at < 8) {
            // The key packs the first eight bytes of the local name, the first in the lowest byte.
            // "transporta" and "transporte" both give the key of "transpor", so equal keys still
            // need the names compared, while different keys prove different names.
            key |= std::uint64_t(static_cast<unsigned char>(*p)) << (8 * at++);
        }
    }
    entry.key = key;
    return qname;
}

ChildEntry describeElement(pugi::xml_node el) {
    ChildEntry entry;
    describeElement(el, entry);
    return entry;
}

// The multiplication spreads the letters over the upper bits, which are the ones kept. The mask
// has to be a power of two less one, or some buckets could never be reached.
std::uint32_t bucketOf(std::uint64_t key, std::uint32_t mask) {
    return std::uint32_t((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

// Leaves the colon out, as the caller searches for it. Bytes from 0x80 up count as name
// characters, so accented names in UTF-8 are followed whole.
bool nameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.' || static_cast<unsigned char>(c) >= 0x80;
}

// Whether a tag in the text may name an element with a prefix: some colon ends a
// run of name characters right after "<" or "</" (also in comments and CDATA).
bool mayHavePrefixedElement(std::string_view text) {
    // Jumps from colon to colon and walks back over the name before each. In "<ds:Signature" the
    // walk ends at "<" and the answer is yes; in " xmlns:ds=" it ends at a space and the search
    // goes on.
    const char* begin = text.data();
    const char* end = begin + text.size();
    for (const char* p = begin; (p = static_cast<const char*>(std::memchr(p, ':', std::size_t(end - p)))); ++p) {
        const char* q = p;
        while (q > begin && nameChar(q[-1])) --q;
        // A "/" counts without a look at what precedes it, so text such as "a/b:c" also answers
        // yes. That only turns off the direct reads of parsedChild; a wrong no would give wrong
        // lookups.
        if (q > begin && (q[-1] == '<' || q[-1] == '/')) return true;
    }
    return false;
}

[[noreturn]] void notSingleText(pugi::xml_node el) {
    throw XmlDocError(std::string("Element \"") + el.name() + "\" does not contain a single text node");
}

// The single text or CDATA node of an element; an empty one is added when the
// element has no child at all.
pugi::xml_node textNodeOf(pugi::xml_node el) {
    pugi::xml_node first = el.first_child();
    pugi::xml_node_type type = first.type();  // node_null when there is no child
    if (type == pugi::node_null) return el.append_child(pugi::node_pcdata);
    // Text broken by a comment, as in "a<!-- x -->b", is three nodes and is refused, as is an
    // element holding other elements.
    if ((type != pugi::node_pcdata && type != pugi::node_cdata) || first.next_sibling().type() != pugi::node_null)
        notSingleText(el);
    return first;
}

// The child of parent before which a node added at index goes (null: at the end,
// as for index -1); an index past the children is refused.
pugi::xml_node insertionPoint(pugi::xml_node parent, int index) {
    // Counts nodes of every kind, text and comments included, not only elements. With three
    // children, 0 to 2 go before that child, 3 and -1 go at the end, and 4 or -2 throws.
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

// Chunks of memory for the wrappers and the lists of a document. Those of the
// documents gone are kept for the next ones on the thread, which are often opened
// one after another, up to a bound; the sanitizer sees every chunk come and go.
// Chunks start on a cache line: the lists in them take no more lines than their size.
constexpr std::align_val_t ChunkAlignment{64};

// Memory from the aligned new has to go back through the aligned delete with the same alignment,
// so chunks pass only through this pair.
void* newChunk(std::size_t size) { return ::operator new(size, ChunkAlignment); }
void deleteChunk(void* chunk) { ::operator delete(chunk, ChunkAlignment); }

class SpareChunks {
public:
    static constexpr std::size_t Size = 64 * 1024;
    // Documents can outlive this object when the thread ends. The flag is a plain bool with
    // nothing to destroy, so it can still be read then and sends their chunks straight to the
    // heap.
    ~SpareChunks() {
        for (void* chunk : spare_) deleteChunk(chunk);
        gone = true;
    }
    void* take() {
        if (spare_.empty()) return newChunk(Size);
        void* chunk = spare_.back();
        spare_.pop_back();
        return chunk;
    }
    void give(void* chunk) {
        // At most 64 chunks of 64 KiB wait here, 4 MiB for each thread.
        if (Keeping && spare_.size() < Kept) spare_.push_back(chunk);
        else deleteChunk(chunk);
    }
    static thread_local bool gone;  // after the thread's chunks went: chunks are freed at once

private:
#if defined(__SANITIZE_ADDRESS__)
    static constexpr bool Keeping = false;
#else
    static constexpr bool Keeping = true;
#endif
    static constexpr std::size_t Kept = 64;
    std::vector<void*> spare_;
};

thread_local bool SpareChunks::gone = false;
thread_local SpareChunks spareChunks;

// The flag is tested before spareChunks is touched, since using a thread-local object after its
// destruction is undefined.
void* takeChunk() { return SpareChunks::gone ? newChunk(SpareChunks::Size) : spareChunks.take(); }

void giveChunk(void* chunk) {
    if (SpareChunks::gone) deleteChunk(chunk);
    else spareChunks.give(chunk);
}

}  // namespace

// ---------------------------------------------------------------- NodePool

// A block from the current chunk, or a new chunk; larger blocks from the heap.
void* NodePool::allocateNew(std::size_t bytes) {
    if (!pooled(bytes)) return ::operator new(bytes);
    // The end of a chunk is reckoned with ChunkSize while takeChunk hands out SpareChunks::Size
    // bytes; if the two differed, blocks could run past the chunk.
    static_assert(ChunkSize == SpareChunks::Size);
    // The size comes from the slot and not from the bytes asked for, so blocks of one slot are
    // interchangeable.
    std::size_t size = (slotOf(bytes) + 1) * Granule;
    // When the rest of the chunk is too short it is left unused and a new chunk becomes the
    // current one.
    if (std::size_t(end_ - next_) < size) {
        chunks_.push_back(takeChunk());
        next_ = static_cast<std::byte*>(chunks_.back());
        end_ = next_ + ChunkSize;
    }
    void* block = next_;
    next_ += size;
    return block;
}

NodePool::~NodePool() {
    // Gives back raw memory and runs no destructors, so objects in the pool must be destroyed
    // before it goes.
    for (void* chunk : chunks_) giveChunk(chunk);
}

// ---------------------------------------------------------------- EntryBlocks

// Room for n entries: in a new chunk, or on its own when a chunk cannot hold them.
ChildEntry* EntryBlocks::grow(std::size_t n) {
    constexpr std::size_t PerChunk = SpareChunks::Size / sizeof(ChildEntry);
    // A list too long for a chunk leaves the current chunk as it is, and later small lists go on
    // filling it.
    if (n > PerChunk) {
        large_.push_back(::operator new(n * sizeof(ChildEntry)));
        return static_cast<ChildEntry*>(large_.back());
    }
    chunks_.push_back(takeChunk());
    next_ = static_cast<ChildEntry*>(chunks_.back());
    // Holds only because n is at most PerChunk here; a larger n would wrap around.
    left_ = PerChunk - n;
    ChildEntry* at = next_;
    next_ += n;
    return at;
}

EntryBlocks::~EntryBlocks() {
    // The entries get no destructor call, so ChildEntry must own nothing that needs one.
    for (void* chunk : chunks_) giveChunk(chunk);
    for (void* block : large_) ::operator delete(block);
}

// ---------------------------------------------------------------- WrapperSlots

void WrapperSlots::assign(NodePool& pool, std::uint32_t size) {
    // Drops the old slots first. Size 0 leaves the object empty; otherwise each slot starts as a
    // null pointer, meaning no wrapper made yet.
    clear(pool);
    if (!size) return;
    data_ = static_cast<NodePtr*>(pool.allocate(size * sizeof(NodePtr)));
    for (std::uint32_t i = 0; i < size; ++i) new (data_ + i) NodePtr();
    size_ = size;
}

void WrapperSlots::insert(NodePool& pool, std::uint32_t at) {
    auto* data = static_cast<NodePtr*>(pool.allocate((size_ + 1) * sizeof(NodePtr)));
    // The index j moves only when an old slot is taken. With three slots and at = 1, old 0, 1 and
    // 2 land in 0, 2 and 3, and slot 1 is null.
    for (std::uint32_t i = 0, j = 0; i <= size_; ++i) new (data + i) NodePtr(i == at ? NodePtr() : std::move(data_[j++]));
    std::uint32_t size = size_ + 1;
    // The old slots are moved from by now, so this destroys emptied pointers and returns the old
    // block; clear also zeroes size_, hence the copy taken before it.
    clear(pool);
    data_ = data;
    size_ = size;
}

void WrapperSlots::erase(NodePool& pool, std::uint32_t at) {
    // Held until the function returns, so the wrapper's destructor, if this was its last holder,
    // runs when the slots are already consistent.
    NodePtr gone = std::move(data_[at]);
    if (size_ == 1) {
        clear(pool);
        return;
    }
    auto* data = static_cast<NodePtr*>(pool.allocate((size_ - 1) * sizeof(NodePtr)));
    for (std::uint32_t i = 0, j = 0; i < size_; ++i)
        if (i != at) new (data + j++) NodePtr(std::move(data_[i]));
    std::uint32_t size = size_ - 1;
    clear(pool);
    data_ = data;
    size_ = size;
}

void WrapperSlots::clear(NodePool& pool) {
    if (!data_) return;
    for (std::uint32_t i = 0; i < size_; ++i) data_[i].~NodePtr();
    // The pool is told the size the block was asked for with, so size_ must still be that count.
    pool.deallocate(data_, size_ * sizeof(NodePtr));
    data_ = nullptr;
    size_ = 0;
}

// ---------------------------------------------------------------- Node

Node::Node(const NodeInit& init)
    : core_(init.core),
      node_(init.node),
      factory_(init.factory),
      parsed_(init.entry != NoEntry ? init.core->entries[init.entry] : nullptr),
      wrappers_() {
    // Keeps the tree and the pool alive as long as this wrapper; dispose makes the matching
    // release.
    core_->retain();
    parent_ = init.parent;
    element_ = init.ns || node_.type() == pugi::node_element;  // a namespace given is an element's
    // A namespace given must be an interned string, since the pointer is kept. Otherwise it is
    // resolved from the tree, and nodes that are not elements get the interned empty string, so
    // ns_ is set in each case.
    if (init.ns)
        ns_ = init.ns;
    else if (element_)
        ns_ = core_->intern(resolvePrefix(node_, prefixOf(node_.name())));
    else
        ns_ = core_->intern("");
}

Node::~Node() {
    // children that outlive this node lose their way up
    for (NodePtr& w : wrappers_)
        if (w && w->parent_ == this) w->parent_ = nullptr;
    // The slots cannot free themselves without the pool. This comes after the loop above, as it
    // may drop the last holder of a child.
    wrappers_.clear(core_->pool);
    // Wrappers of text, comments and the like are kept apart from the slots and lose their parent
    // in the same way.
    if (others_)
        for (auto& entry : *others_)
            if (entry.second->parent_ == this) entry.second->parent_ = nullptr;
}

std::string_view Node::namePrefix() const { return element_ ? prefixOf(node_.name()) : std::string_view(); }

// The last holder is gone: the wrapper leaves the pool, then lets go of the core.
void Node::dispose() noexcept {
    // Core and size are copied out because the members are gone after the destructor call.
    DocCore* core = core_;
    std::uint32_t size = size_;
    // For a derived class this gives the start of the whole object, which is the address the pool
    // handed out.
    void* block = dynamic_cast<void*>(this);
    this->~Node();
    core->pool.deallocate(block, size);
    // Comes last: this may destroy the core, and with it the pool that the line above uses.
    core->release();
}

// A class that registers nothing has its children wrapped as plain nodes.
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

// True only for exactly one child that is text or CDATA; an element without children gives false.
bool Node::isTextElement() const {
    if (node_.type() != pugi::node_element) return false;
    pugi::xml_node first = node_.first_child();
    return first && !first.next_sibling() &&
           (first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata);
}

// Reading an element without children adds an empty text node to it, through textNodeOf; nodeValue
// reads without adding.
std::string Node::text() {
    if (node_.type() != pugi::node_element) return node_.value();
    return textNodeOf(node_).value();
}

void Node::setText(const std::string& value) {
    if (node_.type() != pugi::node_element) {
        node_.set_value(value.c_str());
        return;
    }
    // Replaces the text in place and keeps a CDATA section as CDATA. An element holding child
    // elements throws rather than losing them.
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

// A namespace declaration on this element changes the namespaces of what is under it.
void Node::declarationAdded(const char* attrName) {
    // The five letters cover both "xmlns" and "xmlns:" with a prefix.
    if (std::strncmp(attrName, "xmlns", 5) != 0) return;
    core_->markDeclaring(node_);
    core_->declarationsChanged();
}

std::string Node::attrText(const char* name) {
    pugi::xml_attribute a = findAttribute(name);
    if (!a) {
        // With nodeAutoCreate a read of a missing attribute leaves an empty one in the document;
        // without it the read throws.
        if (!core_->options.nodeAutoCreate)
            throw XmlDocError(std::string("Node \"") + name + "\" not found");
        a = node_.append_attribute(name);
        declarationAdded(name);
    }
    return a.value();
}

void Node::setAttrText(const char* name, const std::string& value) {
    pugi::xml_attribute a = findAttribute(name);
    if (!a) a = node_.append_attribute(name);
    a.set_value(value.c_str());
    // Called for an attribute that was already there too, because a new value for a declaration
    // moves the elements beneath to another namespace.
    declarationAdded(name);
}

// ---- the child index

bool Node::ownCurrent() const {
    // The stamp is the document version at which the list was last known good. If the document has
    // moved on, the core is asked whether this element was among what changed.
    return own_->stamp == core_->version || core_->unchangedSince(own_->stamp, node_.internal_object());
}

bool Node::stillParsed() {
    // Version 0 means that nothing has changed since the parse. The version checked is kept in
    // parsedAt_, so that parsedChild asks again only when the document has moved.
    if (core_->version == 0 && parsed_) return parsedAt_ = 0, true;
    if (!core_->asParsed(parsed_)) return false;
    parsedAt_ = core_->version;
    return true;
}

Node::Children Node::ownView() {
    if (!own_ || !ownCurrent()) index();
    // Renewing the stamp lets the next check pass on the version alone.
    own_->stamp = core_->version;
    return Children(own_->entries);
}

// Lists the element children from the document, keeping the wrappers already made.
void Node::index() {
    // The wrapper slots follow the positions of this old list. It may be a view of own_->entries,
    // so it has to be used up before those are replaced below.
    Children old = view();
    bool carry = !wrappers_.empty();
    std::vector<ChildEntry> list;
    std::vector<std::uint32_t> from;  // the old position of each, NoEntry for new ones
    std::uint32_t next = 0;  // elements keep their order, so the old entries are found going forward
    for (pugi::xml_node c = node_.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        ChildEntry entry = describeElement(c);
        from.push_back(NoEntry);
        // From old A B C to new A X C, A matches 0, X runs to the end without a match and leaves
        // next at 1, and C matches 2.
        for (std::uint32_t k = next; k < old.size(); ++k) {
            if (old[k].el == entry.el) {
                // Keeps the link to the entry made at the parse, by which a cached text node is
                // found.
                entry.entry = old[k].entry;
                from.back() = k;
                next = k + 1;
                break;
            }
        }
        list.push_back(entry);
    }
    WrapperSlots wrappers;
    if (carry) {
        wrappers.assign(core_->pool, std::uint32_t(list.size()));
        for (std::uint32_t i = 0; i < from.size(); ++i)
            if (from[i] != NoEntry) wrappers[i] = std::move(wrappers_[from[i]]);
    }
    // What is still in the old slots belongs to elements no longer among the children; callers may
    // hold these wrappers, so they must forget this parent.
    for (NodePtr& w : wrappers_)
        if (w && w->parent_ == this) w->parent_ = nullptr;
    wrappers_.swap(wrappers);
    wrappers.clear(core_->pool);
    if (!own_) own_ = std::make_unique<OwnChildren>();
    own_->entries = std::move(list);
    own_->stamp = core_->version;
    // Collections compare this count and refill their positions; the hint pointed into the old
    // order.
    ++layout_;
    hint_ = 0;
}

// Makes the children a list of the node's own, before a change through it.
void Node::ownChildren() {
    // A list of the node's own is only refreshed when stale. Otherwise the parsed list is copied
    // if it still holds, or the children are read anew from the tree.
    if (own_) {
        if (!ownCurrent()) index();
        return;
    }
    if (!core_->asParsed(parsed_)) {
        index();
        return;
    }
    own_ = std::make_unique<OwnChildren>();
    const ChildEntry& e = core_->listed(*parsed_);
    // A copy, since the parsed list is shared through the core and must not be edited. Positions
    // stay the same, so wrappers and collections remain right and the layout count does not move.
    own_->entries.assign(e.children, e.children + e.count);
    own_->stamp = core_->version;
}

std::string_view Node::childNamespace(const ChildEntry& child) const {
    std::string_view prefix = child.localAt ? std::string_view(child.qname(), child.localAt - 1) : std::string_view();
    bool found;
    // the element's own declarations first: it may not have been listed before
    std::string_view own = declaredOn(pugi::xml_node(child.el), prefix, found);
    if (found) return own;
    // The same prefix as this element, with no declaration on the child, means the same namespace;
    // this spares the walk up the tree.
    if (element_ && prefix == namePrefix()) return *ns_;
    return resolvePrefix(node_, prefix);
}

const std::string& Node::resolveNs(ChildEntry& child) {
    std::string_view ns = childNamespace(child);
    // A view of this node's own namespace is told by its address and reuses the pointer, which
    // lets find compare pointers later.
    child.ns = ns.data() == ns_->data() ? ns_ : core_->intern(ns);
    return *child.ns;
}

// Lookups tend to follow the document, so the scan starts after the last child
// found; a match there is the first of its name only when no earlier sibling
// has that name, else the scan goes back to the start.
std::uint32_t Node::find(Name name, bool signatureNs) {
    Children kids = children();
    std::string_view wanted = signatureNs ? std::string_view(SignatureNamespace) : std::string_view(*ns_);
    const std::string* own = signatureNs ? nullptr : ns_;
    auto matches = [&](ChildEntry& c) {
        // The name is tested first, as the namespace may have yet to be resolved. A node without a
        // namespace accepts a child of any.
        return c.is(name) && (wanted.empty() || (own && c.ns == own) || nsEqual(nsOf(c), wanted));
    };
    auto scan = [&](std::uint32_t from, std::uint32_t to) {
        // The hint is left just past the match, where the next lookup begins.
        for (std::uint32_t i = from; i < to; ++i)
            if (matches(kids[i])) return hint_ = i + 1, i;
        return NoEntry;
    };
    std::uint32_t n = std::uint32_t(kids.size()), from = std::min(hint_, n);
    // Buckets describe the parsed list only; once the node has a list of its own they no longer
    // fit its positions.
    const ChildEntry* self = own_ ? nullptr : parsed_;
    if (self && self->hasBuckets() && name.key) {
        // the first child with the name's key, if any child has it
        const std::uint32_t mask = self->mask();
        const std::uint32_t* slots = core_->buckets.data() + self->buckets;
        // Walks on from the key's bucket until the key or a free bucket. There are more buckets
        // than children, so a free one is always met and the loop ends.
        for (std::uint32_t b = bucketOf(name.key, mask);; b = (b + 1) & mask) {
            std::uint32_t slot = slots[b];
            // Buckets hold position + 1 and 0 marks a free one: no child has this key.
            if (!slot) return NoEntry;
            if (kids[slot - 1].key != name.key) continue;
            if (matches(kids[slot - 1])) return hint_ = slot, slot - 1;
            // Earlier children do not have this key, so starting just after this one misses none.
            // slot is already the next position.
            return scan(slot, n);  // a longer name, or another namespace: the rest in order
        }
    }
    for (std::uint32_t i = from; i < n; ++i) {
        if (!matches(kids[i])) continue;
        // With children A B C B and the hint at 3, a search for B meets position 3 first. It is
        // not the first of its name, so the scan from the start returns 1.
        if (kids[i].firstOfName) return hint_ = i + 1, i;
        return scan(0, i + 1);
    }
    // Nothing from the hint on, so only the children before it remain.
    return scan(0, from);
}

std::uint32_t Node::positionOf(pugi::xml_node_struct* el, Children kids) {
    // Begins at the hint and wraps around, which finds a child just added or just visited at the
    // first step. An element that is not listed gives NoEntry and leaves the hint alone.
    std::uint32_t n = std::uint32_t(kids.size()), from = std::min(hint_, n);
    for (std::uint32_t i = from; i < n; ++i)
        if (kids[i].el == el) return hint_ = i + 1, i;
    for (std::uint32_t i = 0; i < from; ++i)
        if (kids[i].el == el) return hint_ = i + 1, i;
    return NoEntry;
}

// The first registration for the child's name whose namespace is the child's.
NodeFactory Node::classOf(ChildEntry& child) {
    // Registration order decides when several would fit. A tag may be registered for the signature
    // namespace instead of this node's own, and an empty namespace accepts any child of the name.
    for (const ChildClass& r : childClasses()) {
        if (!child.is(r.tag)) continue;
        std::string_view ns = r.signatureNs ? std::string_view(SignatureNamespace) : std::string_view(*ns_);
        if (!ns.empty() && !nsEqual(ns, nsOf(child))) continue;
        return r.factory;
    }
    return &make<Node>;
}

Node* Node::wrapAt(std::uint32_t position, NodeFactory factory) {
    Children kids = view();
    // The slots are made on the first wrap, so a node read only for texts never pays for them.
    if (wrappers_.empty()) wrappers_.assign(core_->pool, std::uint32_t(kids.size()));
    // The same child gives the same wrapper while it is kept here; the factory asked for counts
    // only the first time.
    if (wrappers_[position]) return wrappers_[position].get();
    ChildEntry& child = kids[position];
    NodeInit init{core_,
                  pugi::xml_node(child.el),
                  this,
                  &nsOf(child),
                  factory ? factory : classOf(child),
                  child.entry};
    // The slot holds the reference and the caller gets a bare pointer, which must be put in a
    // NodePtr before anything that can remove the child.
    wrappers_[position] = init.factory(init);
    return wrappers_[position].get();
}

pugi::xml_node Node::createElement(const char* localName, pugi::xml_node before, bool signatureNs, bool ownPrefix) {
    const DocumentOptions& o = core_->options;
    // Must come before the tree changes: the list then differs from the tree by just the new
    // element, which is entered below without a rebuild.
    ownChildren();
    // Signature elements carry no prefix and declare their namespace themselves; others take this
    // element's prefix only when asked.
    std::string prefix = signatureNs || !ownPrefix ? std::string() : std::string(namePrefix());
    std::string_view ns = signatureNs ? std::string_view(SignatureNamespace) : std::string_view(*ns_);
    std::string qname = prefix.empty() ? std::string(localName) : prefix + ":" + localName;
    pugi::xml_node el = before ? node_.insert_child_before(pugi::node_element, before)
                               : node_.append_child(pugi::node_element);
    el.set_name(qname.c_str());
    // A declaration is written only where the prefix does not already lead to the namespace.
    // Beneath <n:a xmlns:n="U">, a child n:b needs none, while an unprefixed b gets xmlns="U".
    if (signatureNs || (o.namespaceDecl && !nsEqual(resolvePrefix(node_, prefix), ns))) {
        std::string attr = prefix.empty() ? std::string("xmlns") : "xmlns:" + prefix;
        el.append_attribute(attr.c_str()).set_value(std::string(ns).c_str());
        core_->markDeclaring(el);
    }
    if (o.nodeAutoIndent && node_.type() == pugi::node_element) {
        std::string indent = indentText(o, depthOf(el));
        // The white space already there leads up to the place of the new element, so on an
        // insertion the added indent goes after it and leads to the following sibling; at the end
        // it goes before.
        if (before)
            node_.insert_child_after(pugi::node_pcdata, el).set_value(indent.c_str());
        else
            node_.insert_child_before(pugi::node_pcdata, el).set_value(indent.c_str());
    }
    // the new entry goes before the entry of the next element
    std::vector<ChildEntry>& entries = own_->entries;
    std::uint32_t at = std::uint32_t(entries.size());
    // The next element in the tree gives the position in the list, since white space and comments
    // are not listed; with no later element the entry goes last.
    for (pugi::xml_node s = el.next_sibling(); s; s = s.next_sibling()) {
        if (s.type() != pugi::node_element) continue;
        std::uint32_t next = positionOf(s.internal_object(), Children(entries));
        if (next != NoEntry) at = next;
        break;
    }
    ChildEntry added = describeElement(el);
    for (ChildEntry& c : entries)
        if (c.key == added.key) c.firstOfName = false;  // the new one may come before it
    entries.insert(entries.begin() + at, added);
    // Slots and entries share their positions, so each insertion has to be made in both.
    if (!wrappers_.empty()) wrappers_.insert(core_->pool, at);
    // Leaves the hint on the new entry, so the caller's positionOf finds it at once.
    changed(at);
    return el;
}

void Node::removeChild(pugi::xml_node el) {
    ownChildren();
    std::uint32_t at = positionOf(el.internal_object(), Children(own_->entries));
    // The element is moved under the hidden holder and not destroyed, so a wrapper or entry still
    // pointing to it keeps a valid node.
    core_->removed.append_move(el);
    if (at != NoEntry) {
        if (!wrappers_.empty()) {
            NodePtr gone = std::move(wrappers_[at]);
            // The wrapper may live on with a caller, but no longer as a child of this node.
            if (gone && gone->parent_ == this) gone->parent_ = nullptr;
            wrappers_.erase(core_->pool, at);
        }
        // A later sibling of the same name keeps firstOfName false though it may now be the first;
        // find then only makes one more scan, with the same result.
        own_->entries.erase(own_->entries.begin() + at);
    }
    changed(at);
}

// After this node changed its children: the document and the own list know.
void Node::changed(std::uint32_t hint) {
    // Needs own_, so ownChildren must have run. The core is told first and the stamp taken after,
    // or this very change would make the list look stale.
    core_->childrenChanged(node_);
    if (parsed_) parsed_->changed = true;
    own_->stamp = core_->version;
    ++layout_;
    hint_ = hint == NoEntry ? 0 : hint;
}

// The position of the child, which is created or refused when missing.
std::uint32_t Node::elementByName(Name name, bool signatureNs) {
    std::uint32_t at = find(name, signatureNs);
    if (at != NoEntry) return at;
    if (!core_->options.nodeAutoCreate)
        throw XmlDocError("Node \"" + std::string(name.text) + "\" not found");
    // A created child goes at the end, so with nodeAutoCreate even the first read of a missing
    // child settles its place among its siblings.
    pugi::xml_node el = createElement(name.text, pugi::xml_node(), signatureNs);
    return positionOf(el.internal_object(), view());
}

NodePtr Node::childByName(const std::string& name) {
    return NodePtr(wrapAt(elementByName(Name(name.c_str()), false), nullptr));
}

NodePtr Node::findChild(const std::string& name) {
    // Never creates: a missing child is null whatever the options.
    std::uint32_t at = find(Name(name.c_str()), false);
    return at != NoEntry ? NodePtr(wrapAt(at, nullptr)) : nullptr;
}

// The text node of a child, kept in the child's entry while the child is as parsed.
pugi::xml_node Node::textOf(const ChildEntry& child) {
    // An entry made after the parse has no place for a cached node, and once the child has changed
    // the cached one might be gone; both cases read the tree.
    if (child.entry == NoEntry || (core_->version != 0 && !core_->asParsed(child.entry)))
        return textNodeOf(pugi::xml_node(child.el));
    ChildEntry& e = *core_->entries[child.entry];
    if (!e.text) e.text = rawNode(textNodeOf(pugi::xml_node(child.el)));
    return pugi::xml_node(e.text);
}

// The child a lookup by name finds, taken straight from the parsed tree while the
// element is as parsed and its children are not listed yet: in a text without
// prefixes the first element of the name is the one, unless it declares a
// namespace (null then, and when the tree cannot tell). Each such lookup walks
// the children, so an element read more than a few times is listed instead.
pugi::xml_node Node::parsedChild(Name name) {
    constexpr std::uint8_t DirectReads = 16;
    // A list already made is the faster way. Key 0 means an empty name.
    if (!parsed_ || parsed_->listed || own_ || !core_->unprefixedText || !name.key) return {};
    // After 16 direct reads the caller falls through to the list, which bounds the time spent
    // walking the children again.
    if (parsed_->directReads >= DirectReads) return {};
    if (parsedAt_ != core_->version && !stillParsed()) return {};
    ++parsed_->directReads;
    pugi::xml_node child = node_.child(name.text);
    // Null here tells the caller to ask the list, not that the child is missing; a processing
    // instruction can share the name.
    if (!rawNode(child) || child.type() != pugi::node_element) return {};
    for (pugi::xml_attribute a = child.first_attribute(); rawAttribute(a); a = a.next_attribute())
        if (std::strncmp(a.name(), "xmlns", 5) == 0) return {};
    return child;
}

std::string Node::childText(Name name) {
    // The direct read comes first because elementByName would list the children. Missing children
    // also go on to elementByName, which creates or throws.
    if (parsed_ && !parsed_->listed)
        if (pugi::xml_node child = parsedChild(name); rawNode(child)) return textNodeOf(child).value();
    std::uint32_t at = elementByName(name, false);
    // The view is taken after the lookup, as creating the child may have replaced the list.
    return textOf(view()[at]).value();
}

void Node::setChildText(Name name, const std::string& value) {
    std::uint32_t at = elementByName(name, false);
    textOf(view()[at]).set_value(value.c_str());
}

NodePtr Node::wrap(pugi::xml_node child) {
    if (!child) return nullptr;
    if (child.type() == pugi::node_element) {
        std::uint32_t at = positionOf(child.internal_object(), children());
        if (at != NoEntry) return NodePtr(wrapAt(at, nullptr));
        // An element that is not a child of this node gets a plain wrapper without a parent, a new
        // one at each call.
        return make<Node>(NodeInit{core_, child, nullptr, nullptr, &make<Node>});
    }
    if (!others_) others_ = std::make_unique<std::vector<std::pair<pugi::xml_node_struct*, NodePtr>>>();
    // Searched so that the same text or comment gives the same wrapper each time.
    for (auto& entry : *others_)
        if (entry.first == child.internal_object()) return entry.second;
    NodePtr node = make<Node>(NodeInit{core_, child, this, nullptr, &make<Node>});
    others_->emplace_back(child.internal_object(), node);
    return node;
}

ChildNodeList Node::childNodes() { return ChildNodeList(NodePtr(this)); }

NodePtr Node::siblingWrapper(pugi::xml_node sibling) {
    if (!sibling) return nullptr;
    // Going through the parent gives the wrapper it already holds, with the registered class.
    // Without a parent the wrapper is plain and new at each call.
    if (parent_) return parent_->wrap(sibling);
    return make<Node>(NodeInit{core_, sibling, nullptr, nullptr, &make<Node>});
}

NodePtr Node::nextSibling() { return siblingWrapper(node_.next_sibling()); }
NodePtr Node::previousSibling() { return siblingWrapper(node_.previous_sibling()); }
// Null when the parent's wrapper is gone, even if the element still has a parent in the tree.
NodePtr Node::parentNode() { return NodePtr(parent_); }

NodePtr Node::addChild(const std::string& name, int index) {
    // The index counts nodes of every kind, as insertionPoint does; wrap then picks the class
    // registered for the name.
    return wrap(createElement(name.c_str(), insertionPoint(node_, index)));
}

// ---------------------------------------------------------------- ChildNodeList

int ChildNodeList::count() const {
    int n = 0;
    // Counts text and comments as well as elements, and walks the children at each call.
    for (pugi::xml_node c = host_->domNode().first_child(); c; c = c.next_sibling()) ++n;
    return n;
}

NodePtr ChildNodeList::get(int index) const {
    // A negative index starts from null and so ends in the same error as one past the end.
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

NodeCollection::~NodeCollection() {
    if (!items_) return;
    // The items were built in place in pool memory, so they are destroyed by hand and returned
    // with the size asked for; their positions use the same pool.
    NodePool& p = pool();
    items_->~Items();
    p.deallocate(items_, sizeof(Items));
}

bool NodeCollection::isItem(ChildEntry& child) const {
    // The key settles nearly any mismatch cheaply; the text comparison is for names alike in their
    // first eight letters.
    if (child.key != itemKey_ || !sameText(child.qname() + child.localAt, itemTag_)) return false;
    // Items of text are plain nodes: where neither the child nor the item tag has a
    // prefix the name alone decides. Complex items must be of their registered
    // class, so in the owner's namespace.
    bool tagPrefixed = host_->core()->options.autoPrefix && !host_->namePrefix().empty();
    if (!itemClass_ && !child.localAt && !tagPrefixed) return true;
    const std::string& ns = host_->namespaceRef();
    return ns.empty() || child.ns == &ns || nsEqual(host_->nsOf(child), ns);
}

const std::vector<std::uint32_t, PoolAllocator<std::uint32_t>>& NodeCollection::items() {
    // Has to come first: it may list the children again and so move the layout count compared
    // below.
    Node::Children children = host_->children();
    if (!items_) {
        items_ = new (pool().allocate(sizeof(Items))) Items{
            // One less than the current count, so that the first use always fills the positions.
            std::vector<std::uint32_t, PoolAllocator<std::uint32_t>>(PoolAllocator<std::uint32_t>(&pool())),
            host_->layout_ - 1};
    }
    if (items_->layout != host_->layout_) {
        auto& positions = items_->positions;
        positions.clear();
        std::uint32_t n = 0;
        // Counts by key alone, which can only be too many, so the positions need no second
        // allocation.
        for (ChildEntry& c : children) n += c.key == itemKey_;
        positions.reserve(n);
        for (std::uint32_t i = 0; i < children.size(); ++i)
            if (children[i].key == itemKey_ && isItem(children[i])) positions.push_back(i);
        items_->layout = host_->layout_;
    }
    return items_->positions;
}

int NodeCollection::count() { return int(items().size()); }

std::uint32_t NodeCollection::item(int index) {
    const auto& list = items();
    // Checked against the items and not the children; the result is a position among the host's
    // element children.
    if (index < 0 || index >= int(list.size()))
        throw ListError("List index out of bounds (" + std::to_string(index) + ")");
    return list[size_t(index)];
}

Node* NodeCollection::itemNode(int index) {
    std::uint32_t at = item(index);
    return host_->wrapAt(at, itemClass_);
}

NodePtr NodeCollection::nodes(int index) { return NodePtr(itemNode(index)); }

Node* NodeCollection::addItem(int index) {
    if (!*itemTag_) throw ListError("ItemTag property is not initialized");
    // The index counts child nodes of the host, of every kind, and not items of this collection;
    // -1 adds at the end.
    pugi::xml_node before = insertionPoint(host_->domNode(), index);
    pugi::xml_node el = host_->createElement(itemTag_, before, false, host_->core()->options.autoPrefix);
    return host_->wrapAt(host_->positionOf(el.internal_object(), host_->children()), itemClass_);
}

void NodeCollection::deleteItem(int index) {
    std::uint32_t at = item(index);
    // Changes the host's layout count, so the next call of items refills the positions.
    host_->removeChild(pugi::xml_node(host_->view()[at].el));
}

// Takes the first item until none is left, as each removal shifts the others down.
void NodeCollection::clear() {
    while (count() > 0) deleteItem(0);
}

int NodeCollection::remove(const NodePtr& node) {
    if (!node) return -1;
    const auto& list = items();
    for (size_t i = 0; i < list.size(); ++i) {
        if (host_->view()[list[i]].el == node->domNode().internal_object()) {
            // The list may be refilled after this, so it is not read again; the index returned is
            // the one the item had.
            deleteItem(int(i));
            return int(i);
        }
    }
    return -1;
}

// ---------------------------------------------------------------- TextNodeList

NodePtr TextNodeList::Add(const std::string& text) {
    NodePtr item(addItem(-1));
    item->setText(text);
    return item;
}

NodePtr TextNodeList::Insert(int index, const std::string& text) {
    NodePtr item(addItem(index));
    item->setText(text);
    return item;
}

// An item with empty text reads as "" through text, but through nodeValue it is null and raises
// the conversion error.
std::string TextNodeList::Get_Item(int index) {
    Node* item = itemNode(index);
    if (!readNodeValue_) return item->text();
    std::optional<std::string> value = item->nodeValue();
    if (!value) throw VariantCastError("Could not convert variant of type (Null) into type (OleStr)");
    return *value;
}

// ---------------------------------------------------------------- Document

namespace {

// Marks the children whose name no earlier sibling has (names sharing a key count
// as the same).
void markFirstOfName(std::span<ChildEntry> children) {
    // Up to 16 children are compared pair by pair, at most 120 comparisons and no allocation;
    // longer lists use a set.
    if (children.size() <= 16) {
        for (size_t i = 0; i < children.size(); ++i) {
            children[i].firstOfName = true;
            for (size_t k = 0; k < i && children[i].firstOfName; ++k)
                children[i].firstOfName = children[k].key != children[i].key;
        }
        return;
    }
    std::unordered_set<std::uint64_t> seen;
    for (ChildEntry& c : children) c.firstOfName = seen.insert(c.key).second;
}

// Buckets for the children of an element: twice as many as children, each child
// with a key no earlier sibling has in the first free one from its key's.
void addBuckets(DocCore& core, ChildEntry& parent) {
    const std::uint32_t mask = parent.mask();
    // Kept as an offset, since the shared vector moves its data as it grows; the pointer below is
    // taken only after the resize.
    parent.buckets = std::uint32_t(core.buckets.size());
    core.buckets.resize(core.buckets.size() + mask + 1, 0);
    std::uint32_t* slots = core.buckets.data() + parent.buckets;
    for (std::uint32_t i = 0; i < parent.count; ++i) {
        const ChildEntry& c = parent.children[i];
        // A later child with the same key is left out: find reaches it by scanning on from the
        // first.
        if (!c.firstOfName) continue;
        std::uint32_t b = bucketOf(c.key, mask);
        while (slots[b]) b = (b + 1) & mask;
        // Position + 1, so the first child is stored as 1 and 0 stays free for an empty bucket.
        slots[b] = i + 1;
    }
}

}  // namespace

std::uint32_t DocCore::listChildren(pugi::xml_node parent, std::string_view parentPrefix, const std::string* parentNs,
                                    ChildEntry*& first) {
    // made in place in the room of the current chunk, in the scratch list once it outgrows it
    std::size_t left;
    // The room is only looked at here and taken at the end, when the count is known; nothing else
    // may draw from blocks in between.
    ChildEntry* room = blocks.room(left);
    std::uint32_t n = 0;
    bool outgrown = false;
    for (pugi::xml_node el = parent.first_child(); rawNode(el); el = el.next_sibling()) {
        if (el.type() != pugi::node_element) continue;
        ChildEntry* entry;
        if (!outgrown && n < left) {
            entry = new (room + n) ChildEntry();
        } else {
            // The entries made so far move to the scratch list, and the room they were in is not
            // taken. From here entry points into a vector that may move, so it is used only within
            // its own turn of the loop.
            if (!outgrown) scratch.assign(room, room + n);
            outgrown = true;
            entry = &scratch.emplace_back();
        }
        ++n;
        const char* qname = describeElement(el, *entry);
        std::string_view prefix = entry->localAt ? std::string_view(qname, entry->localAt - 1) : std::string_view();
        bool found = false;
        std::string_view ns;
        for (pugi::xml_attribute a = el.first_attribute(); rawAttribute(a); a = a.next_attribute())
            if (std::strncmp(a.name(), "xmlns", 5) == 0) {
                markDeclaring(el);
                ns = declaredOn(el, prefix, found);
                break;
            }
        // A child with its parent's prefix and no declaration inherits the parent's namespace
        // without a walk up the tree.
        if (!found) ns = parentNs && prefix == parentPrefix ? std::string_view(*parentNs) : resolvePrefix(el, prefix);
        entry->ns = parentNs && ns.data() == parentNs->data() ? parentNs : intern(ns);
    }
    if (outgrown) {
        first = blocks.allocate(n);
        // Copied as bytes without constructors, so ChildEntry must remain a plain block of data.
        std::memcpy(static_cast<void*>(first), scratch.data(), n * sizeof(ChildEntry));
        scratch.clear();
    } else {
        first = n ? room : nullptr;
        blocks.take(n);
    }
    markFirstOfName(std::span<ChildEntry>(first, n));
    for (std::uint32_t i = 0; i < n; ++i) {
        ChildEntry* e = first + i;
        // The entry number is its index in entries, the number later kept by nodes and own lists.
        // The vector holds pointers, so its growth does not move the entries.
        e->entry = std::uint32_t(entries.size());
        entries.push_back(e);
    }
    return n;
}

void DocCore::list(ChildEntry& parent) {
    std::string_view prefix = parent.localAt ? std::string_view(parent.qname(), parent.localAt - 1) : std::string_view();
    // Lists one level only. The parent's namespace must be resolved by now, since the children
    // inherit it.
    parent.count = listChildren(pugi::xml_node(parent.el), prefix, parent.ns, parent.children);
    if (parent.hasBuckets()) addBuckets(*this, parent);
    // Set last, when children, count and buckets are complete, because readers rely on it.
    parent.listed = true;
}


void Document::setXml(const std::string& text) {
    text_ = text;
    // An open document is parsed again at once. If the new text is refused it stays closed, with
    // the new text kept; a closed document only stores the text.
    if (active()) {
        setActive(false);
        setActive(true);
    }
}

namespace {

// The reader's fault in Portuguese.
const char* descricao(pugi::xml_parse_status s) {
    switch (s) {
    case pugi::status_ok: return "";
    case pugi::status_file_not_found: return "arquivo não encontrado";
    case pugi::status_io_error: return "erro de leitura";
    case pugi::status_out_of_memory: return "memória insuficiente";
    case pugi::status_internal_error: return "erro interno do leitor";
    case pugi::status_unrecognized_tag: return "marca não reconhecida";
    case pugi::status_bad_pi: return "instrução de processamento inválida";
    case pugi::status_bad_comment: return "comentário inválido";
    case pugi::status_bad_cdata: return "seção CDATA inválida";
    case pugi::status_bad_doctype: return "declaração de tipo de documento inválida";
    case pugi::status_bad_pcdata: return "texto inválido";
    case pugi::status_bad_start_element: return "marca de início inválida";
    case pugi::status_bad_attribute: return "atributo inválido";
    case pugi::status_bad_end_element: return "marca de fim inválida";
    case pugi::status_end_element_mismatch: return "a marca de fim não corresponde à de início";
    case pugi::status_append_invalid_root:
    case pugi::status_no_document_element: return "sem elemento principal";
    }
    return "erro de leitura";
}

} // namespace

InterfaceCastError::InterfaceCastError() : rtl::Exception("Interface not supported") {}

void Document::loadFromFile(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    // Reported before anything is dropped, so a file that cannot be opened leaves the current
    // document as it was.
    if (!in) throw XmlParseError("Não foi possível abrir o arquivo XML \"" + fileName + "\" (Cannot open file)");
    std::ostringstream s;
    s << in.rdbuf();
    setActive(false);
    text_ = s.str();
    setActive(true);
}

void Document::setActive(bool on) {
    if (!on) {
        // Wrappers held by callers keep the old core alive, so they go on working on the old tree.
        root_.reset();
        core_.reset();
        return;
    }
    // Opening twice changes nothing; options and text take effect only from closed.
    if (core_) return;
    // Built aside and handed over on the last line, so a fault on the way leaves the document
    // closed and not half made.
    Ref<DocCore> core(new DocCore);
    core->options = options;
    unsigned flags = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol | pugi::parse_wconv_attribute |
                     pugi::parse_comments | pugi::parse_pi | pugi::parse_declaration | pugi::parse_doctype;
    if (options.preserveWhiteSpace) flags |= pugi::parse_ws_pcdata;
    // Blank text opens an empty document instead of failing, and getDocBinding can then create the
    // main element.
    bool blank = text_.find_first_not_of(" \t\r\n") == std::string::npos;
    if (!blank) {
        pugi::xml_parse_result r = core->dom.load_buffer(text_.data(), text_.size(), flags, pugi::encoding_auto);
        if (!r)
            throw XmlParseError(std::string("O texto não é um XML válido: ") + descricao(r.status) + ", na posição " +
                                std::to_string(r.offset) + " (" + r.description() + ")");
        // names as written in the text when it reads as ASCII
        core->unprefixedText = (r.encoding == pugi::encoding_utf8 || r.encoding == pugi::encoding_latin1) &&
                               !mayHavePrefixedElement(text_);
        bool hasElement = false;
        for (pugi::xml_node c = core->dom.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_element) hasElement = true;
        if (!hasElement) throw XmlParseError("O texto não é um XML válido: sem elemento principal (No document element found)");
    }
    // room for a small document's lists from the start
    core->entries.reserve(256);
    ChildEntry* top = nullptr;
    // Runs before the holder of removed elements is added, which thus never gets an entry.
    std::uint32_t tops = core->listChildren(core->dom, {}, nullptr, top);
    // The last top element counts as the main one, the same choice that rootElement makes.
    if (tops) core->rootEntry = top[tops - 1].entry;
    core->removed = core->dom.prepend_child(RemovedTag);
    core_ = std::move(core);
}

std::string Document::xml() const {
    // A closed document gives its text just as it was set; an open one is written from the tree.
    if (!core_) return text_;
    // top-level nodes keep no white space between them: one line break each
    std::ostringstream out;
    bool first = true;
    for (pugi::xml_node c = core_->dom.first_child(); c; c = c.next_sibling()) {
        // Removed elements are kept in the tree only for their wrappers and must not reach the
        // output.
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
    // Reading the main element opens the document, so a parse fault can surface here.
    if (!core_) setActive(true);
    if (root_) return root_;
    pugi::xml_node el = rootElement();
    if (!el) return nullptr;
    NodeInit init{core_.get(), el, nullptr, nullptr, &make<Node>};
    std::string_view local, ns;
    // The entry from the parse serves only while it is still the main element; one added later has
    // its names read from the tree.
    if (core_->rootEntry != NoEntry && core_->entries[core_->rootEntry]->el == el.internal_object()) {
        const ChildEntry& root = *core_->entries[core_->rootEntry];
        init.ns = root.ns;
        init.entry = core_->rootEntry;
        local = root.qname() + root.localAt;
        ns = *root.ns;
    } else {
        local = localOf(el.name());
        ns = resolvePrefix(el, prefixOf(el.name()));
    }
    for (const RootClass& r : roots_) {
        // The tag may be given with or without its prefix, and a registration without a namespace
        // fits any. The first that fits wins.
        if ((r.tag == el.name() || r.tag == local) && (r.ns.empty() || nsEqual(r.ns, ns))) {
            init.factory = r.factory;
            break;
        }
    }
    root_ = init.factory(init);
    return root_;
}

NodePtr Document::getDocBinding(std::string_view tag, NodeFactory factory, std::string_view ns) {
    bool replaced = false;
    // The same tag and namespace replaces its factory in place; a second entry would never be
    // reached, as the first fit wins.
    for (RootClass& r : roots_) {
        if (r.tag == tag && r.ns == ns) {
            r.factory = factory;
            replaced = true;
        }
    }
    if (!replaced) roots_.push_back({std::string(tag), std::string(ns), factory});
    if (!core_)
        setActive(true);
    else
        root_.reset();
    // Only a document without a main element gets one. An existing root of another name is kept
    // and wrapped by whatever registration fits it, or as a plain node.
    if (!rootElement()) {
        pugi::xml_node el = core_->dom.append_child(std::string(tag).c_str());
        if (options.namespaceDecl && !ns.empty()) {
            el.append_attribute("xmlns").set_value(std::string(ns).c_str());
            core_->markDeclaring(el);
        }
        // The element was added straight to the tree, outside any node, so the core has to be told
        // here.
        core_->childrenChanged(core_->dom);
    }
    return documentElement();
}

}  // namespace fiscalxml::binding
