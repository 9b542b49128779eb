// Generates the C++ node classes of a fiscal document model from its table.
//
// Table syntax (one statement per line; indented lines continue the previous one;
// '#' starts a comment):
//   module <name>                 C++ namespace fiscalxml::<name>
//   namespace <uri>               target namespace of the root
//   root <tag> <class>            root operation Get<tag>, the module's only entry
//   include <file>                another table (relative to this one)
//   <class>: <members>            node class
//   <class>= <members>            pure repetition: attributes and one repeated item
// Members, in schema order:
//   @name          attribute text      name          element text
//   name:Class     typed child         name*:Class   list of Class items
//   name*          list of text items
//
// Usage: xbindgen <table> <output directory>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

enum class Kind { Attribute, Text, Child, List, TextList };

struct Member {
    Kind kind;
    std::string name;
    std::string cls;  // typed child or item class
};

struct NodeClass {
    std::string name;
    bool repetition = false;
    std::vector<Member> members;
};

struct Model {
    struct Root {
        std::string tag, cls;
    };
    std::string module, ns;
    std::vector<Root> roots;
    std::vector<NodeClass> classes;
};

[[noreturn]] void fail(const std::string& where, const std::string& what) {
    std::cerr << where << ": " << what << "\n";
    std::exit(1);
}

std::string cap(const std::string& s) {
    std::string r = s;
    if (!r.empty()) r[0] = char(std::toupper(static_cast<unsigned char>(r[0])));
    return r;
}

std::string intf(const std::string& cls) { return "IXML" + cls.substr(4); }

std::string listClass(const Member& m) {
    return m.kind == Kind::TextList ? "TXML" + cap(m.name) + "List" : m.cls + "List";
}

std::string dirOf(const std::string& path) {
    auto p = path.find_last_of('/');
    return p == std::string::npos ? std::string(".") : path.substr(0, p);
}

void parse(const std::string& path, Model& model) {
    std::ifstream in(path);
    if (!in) fail(path, "cannot open");
    std::vector<std::pair<int, std::string>> statements;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        auto hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        if ((line[0] == ' ' || line[0] == '\t') && !statements.empty())
            statements.back().second += " " + line;
        else
            statements.emplace_back(lineNo, line);
    }
    for (auto& [no, text] : statements) {
        std::string where = path + ":" + std::to_string(no);
        std::istringstream s(text);
        std::string head;
        s >> head;
        if (head == "module") {
            s >> model.module;
        } else if (head == "namespace") {
            s >> model.ns;
        } else if (head == "root") {
            Model::Root r;
            s >> r.tag >> r.cls;
            model.roots.push_back(r);
        } else if (head == "include") {
            std::string file;
            s >> file;
            parse(dirOf(path) + "/" + file, model);
        } else if (head.size() > 1 && (head.back() == ':' || head.back() == '=')) {
            NodeClass c;
            c.repetition = head.back() == '=';
            c.name = head.substr(0, head.size() - 1);
            if (c.name.rfind("TXML", 0) != 0) fail(where, "class names begin with TXML");
            std::string tok;
            while (s >> tok) {
                Member m;
                if (tok[0] == '@') {
                    m = {Kind::Attribute, tok.substr(1), ""};
                } else {
                    auto colon = tok.find(':');
                    std::string name = tok.substr(0, colon);
                    std::string cls = colon == std::string::npos ? "" : tok.substr(colon + 1);
                    bool star = !name.empty() && name.back() == '*';
                    if (star) name.pop_back();
                    if (star)
                        m = {cls.empty() ? Kind::TextList : Kind::List, name, cls};
                    else
                        m = {cls.empty() ? Kind::Text : Kind::Child, name, cls};
                }
                c.members.push_back(m);
            }
            if (c.repetition) {
                int items = 0;
                for (auto& m : c.members) {
                    if (m.kind == Kind::List || m.kind == Kind::TextList) ++items;
                    else if (m.kind != Kind::Attribute) fail(where, "a repetition holds attributes and one item");
                }
                if (items != 1) fail(where, "a repetition holds one repeated item");
            }
            for (auto& other : model.classes)
                if (other.name == c.name) fail(where, "class defined twice: " + c.name);
            model.classes.push_back(std::move(c));
        } else {
            fail(where, "unknown statement: " + head);
        }
    }
}

const Member* repeatedItem(const NodeClass& c) {
    for (auto& m : c.members)
        if (m.kind == Kind::List || m.kind == Kind::TextList) return &m;
    return nullptr;
}

std::string itemBase(const NodeClass& c) {
    const Member* item = repeatedItem(c);
    return item->kind == Kind::TextList ? "binding::TextNodeList" : "binding::NodeList<" + item->cls + ">";
}

void writeHeader(const Model& m, const std::string& table, std::ostream& h) {
    h << "#pragma once\n// Generated from " << table << " by xbindgen; edit the table, not this file.\n";
    h << "#include <memory>\n#include <string>\n\n#include \"fiscalxml/binding/XmlBinding.h\"\n\n";
    h << "namespace fiscalxml::" << m.module << " {\n\n";
    h << "inline constexpr const char* TargetNamespace = \"" << m.ns << "\";\n\n";
    for (auto& c : m.classes) h << "class " << c.name << ";\n";
    h << "\n";
    for (auto& c : m.classes) h << "using " << intf(c.name) << " = binding::Ref<" << c.name << ">;\n";
    h << "\n";
    std::set<std::string> lists;
    for (auto& c : m.classes) {
        if (c.repetition) continue;
        for (auto& mem : c.members) {
            if (mem.kind != Kind::List && mem.kind != Kind::TextList) continue;
            std::string lc = listClass(mem);
            if (!lists.insert(lc).second) continue;
            if (mem.kind == Kind::List) {
                h << "class " << lc << " : public binding::NodeList<" << mem.cls << "> {\npublic:\n"
                  << "    using NodeList::NodeList;\n};\n";
            } else {
                h << "class " << lc << " : public binding::TextNodeList {\npublic:\n"
                  << "    " << lc << "(binding::Node* host, binding::Name itemTag) : TextNodeList(host, itemTag, true) {}\n};\n";
            }
            h << "using " << intf(lc) << " = binding::ListRef<" << lc << ">;\n\n";
        }
    }
    for (auto& c : m.classes) {
        h << "class " << c.name << " : public binding::Node";
        if (c.repetition) h << ", public " << itemBase(c);
        h << " {\npublic:\n    explicit " << c.name << "(const binding::NodeInit& init);\n";
        for (auto& mem : c.members) {
            switch (mem.kind) {
            case Kind::Attribute:
            case Kind::Text: h << "    std::string Get_" << cap(mem.name) << "();\n"; break;
            case Kind::Child: h << "    " << intf(mem.cls) << " Get_" << cap(mem.name) << "();\n"; break;
            case Kind::List:
                if (c.repetition)
                    h << "    " << intf(mem.cls) << " Get_" << cap(mem.name) << "(int index);\n";
                else
                    h << "    " << intf(listClass(mem)) << " Get_" << cap(mem.name) << "();\n";
                break;
            case Kind::TextList:
                if (c.repetition)
                    h << "    std::string Get_" << cap(mem.name) << "(int index);\n";
                else
                    h << "    " << intf(listClass(mem)) << " Get_" << cap(mem.name) << "();\n";
                break;
            }
        }
        for (auto& mem : c.members)
            if (mem.kind == Kind::Attribute || mem.kind == Kind::Text)
                h << "    void Set_" << cap(mem.name) << "(const std::string& value);\n";
        bool registers = false;
        for (auto& mem : c.members) registers |= mem.kind == Kind::Child || mem.kind == Kind::List;
        bool fields = false;
        if (!c.repetition)
            for (auto& mem : c.members) fields |= mem.kind == Kind::List || mem.kind == Kind::TextList;
        if (registers) h << "\nprotected:\n    const binding::ChildClasses& childClasses() const override;\n";
        if (fields) {
            h << "\nprivate:\n";
            for (auto& mem : c.members)
                if (mem.kind == Kind::List || mem.kind == Kind::TextList)
                    h << "    " << listClass(mem) << " F" << cap(mem.name) << ";\n";
        }
        h << "};\n\n";
    }
    for (auto& r : m.roots) h << intf(r.cls) << " Get" << r.tag << "(const binding::DocumentPtr& doc);\n";
    h << "\n";
    h << "}  // namespace fiscalxml::" << m.module << "\n";
}

void writeSource(const Model& m, const std::string& header, std::ostream& s) {
    s << "// Generated by xbindgen; edit the table, not this file.\n#include \"" << header << "\"\n\n";
    s << "namespace fiscalxml::" << m.module << " {\n\n";
    for (auto& c : m.classes) {
        const std::string& C = c.name;
        s << C << "::" << C << "(const binding::NodeInit& init)\n    : Node(init)";
        for (auto& mem : c.members) {
            if (mem.kind != Kind::List && mem.kind != Kind::TextList) continue;
            if (c.repetition) {
                s << ", " << (mem.kind == Kind::TextList ? "TextNodeList(this, \"" + mem.name + "\", false)"
                                                         : "NodeList(this, \"" + mem.name + "\")");
            } else {
                s << ", F" << cap(mem.name) << "(this, \"" << mem.name << "\")";
            }
        }
        s << " {}\n\n";
        bool registers = false;
        for (auto& mem : c.members) registers |= mem.kind == Kind::Child || mem.kind == Kind::List;
        if (registers) {
            s << "const binding::ChildClasses& " << C << "::childClasses() const {\n"
              << "    static const binding::ChildClasses classes{\n";
            for (auto& mem : c.members)
                if (mem.kind == Kind::Child || mem.kind == Kind::List)
                    s << "        {\"" << mem.name << "\", &binding::make<" << mem.cls << ">, "
                      << (mem.name == "Signature" ? "true" : "false") << "},\n";
            s << "    };\n    return classes;\n}\n\n";
        }
        for (auto& mem : c.members) {
            std::string N = cap(mem.name);
            switch (mem.kind) {
            case Kind::Attribute:
                s << "std::string " << C << "::Get_" << N << "() { return attrText(\"" << mem.name << "\"); }\n";
                break;
            case Kind::Text:
                s << "std::string " << C << "::Get_" << N << "() { return childText(\"" << mem.name << "\"); }\n";
                break;
            case Kind::Child:
                s << intf(mem.cls) << " " << C << "::Get_" << N << "() { return typedChild<" << mem.cls << ">(\""
                  << mem.name << "\"" << (mem.name == "Signature" ? ", true" : "") << "); }\n";
                break;
            case Kind::List:
                if (c.repetition)
                    s << intf(mem.cls) << " " << C << "::Get_" << N << "(int index) { return Get_Item(index); }\n";
                else
                    s << intf(listClass(mem)) << " " << C << "::Get_" << N << "() { return {binding::NodePtr(this), &F"
                      << N << "}; }\n";
                break;
            case Kind::TextList:
                if (c.repetition)
                    s << "std::string " << C << "::Get_" << N << "(int index) { return Get_Item(index); }\n";
                else
                    s << intf(listClass(mem)) << " " << C << "::Get_" << N << "() { return {binding::NodePtr(this), &F"
                      << N << "}; }\n";
                break;
            }
        }
        for (auto& mem : c.members) {
            std::string N = cap(mem.name);
            if (mem.kind == Kind::Attribute)
                s << "void " << C << "::Set_" << N << "(const std::string& value) { setAttrText(\"" << mem.name
                  << "\", value); }\n";
            else if (mem.kind == Kind::Text)
                s << "void " << C << "::Set_" << N << "(const std::string& value) { setChildText(\"" << mem.name
                  << "\", value); }\n";
        }
        s << "\n";
    }
    for (auto& r : m.roots)
        s << intf(r.cls) << " Get" << r.tag << "(const binding::DocumentPtr& doc) {\n"
          << "    return binding::bindRoot<" << r.cls << ">(doc, \"" << r.tag << "\", TargetNamespace);\n}\n\n";
    s << "}  // namespace fiscalxml::" << m.module << "\n";
}

void check(const Model& m) {
    std::set<std::string> names;
    for (auto& c : m.classes) names.insert(c.name);
    if (m.module.empty() || m.roots.empty()) fail(m.module, "module and root are required");
    if (m.roots.size() > 1) fail(m.module, "a module has one root operation");
    for (auto& r : m.roots)
        if (!names.count(r.cls)) fail(m.module, "unknown root class " + r.cls);
    for (auto& c : m.classes)
        for (auto& mem : c.members)
            if (!mem.cls.empty() && !names.count(mem.cls)) fail(c.name, "unknown class " + mem.cls);
}

void writeIfChanged(const std::string& path, const std::string& text) {
    std::ifstream old(path);
    if (old) {
        std::stringstream s;
        s << old.rdbuf();
        if (s.str() == text) return;
    }
    std::ofstream out(path);
    out << text;
    if (!out) fail(path, "cannot write");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: xbindgen <table> <output directory>\n";
        return 2;
    }
    Model model;
    parse(argv[1], model);
    check(model);
    std::string table = argv[1];
    table = table.substr(table.find_last_of('/') + 1);
    std::ostringstream h, s;
    writeHeader(model, table, h);
    writeSource(model, "fiscalxml/" + model.module + "/" + model.module + ".h", s);
    std::string dir = argv[2];
    writeIfChanged(dir + "/" + model.module + ".h", h.str());
    writeIfChanged(dir + "/" + model.module + ".cpp", s.str());
    return 0;
}
