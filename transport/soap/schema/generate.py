#!/usr/bin/env python3
"""Generates the contract classes, enumerations, array types and service
interfaces of the transport-platform client from types.txt.

usage: generate.py <types.txt>[,<more tables>] <output folder> <number of contract sources> [--list]
The tables are read as one schema. With --list it prints the files it would write,
separated by semicolons.
"""
import os
import sys
import unicodedata

SIMPLE = {'string', 'int', 'long', 'boolean', 'double', 'decimal', 'dateTime', 'anyType', 'short', 'unsignedByte'}
INTS = ('int', 'short', 'unsignedByte')   # held as std::int32_t
URIS = {}   # namespaces whose URI a table states ("namespace <short> <uri>")
WHOLE = {'Dominio.ObjetosDeValor', 'Dominio.ObjetosDeValor.CTe', 'Dominio.Enumeradores', 'SGT.WebService'}
ROOT = 'soap'   # names are qualified: a member function may share a type's name


def fail(msg):
    sys.exit('types.txt: ' + msg)


def cpp_ns(ns):
    if ns == 'customer':
        return 'WebService_Rest_Customer'
    if ns == 'arrays':
        return 'Arrays'
    if ns == 'Dominio.ObjetosDeValor':
        return 'ObjetosDeValor'
    if ns == 'Dominio.ObjetosDeValor.CTe':
        return 'ObjetosDeValor_CTe'
    return ns.replace('.', '_')


def ns_uri(ns):
    if ns in URIS:
        return URIS[ns]
    if ns in WHOLE:
        return 'http://schemas.datacontract.org/2004/07/' + ns
    return 'http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.' + ns


def ns_ref(ns):
    if ns == 'customer':
        return 'customerNs()'
    return 'ns_' + cpp_ns(ns)


def ident(name):
    s = unicodedata.normalize('NFKD', name).encode('ascii', 'ignore').decode()
    return s


class Type:
    def __init__(self, text, where):
        w = text.split()
        self.array = False
        self.item = None
        if w[0] == 'array':
            self.array = True
            w = w[1:]
            if len(w) == 3 and w[1] == 'item':
                self.item = w[2]
                w = w[:1]
        if len(w) != 1:
            fail('bad type %r in %s' % (text, where))
        t = w[0]
        if '@' in t:
            self.name, self.ns = t.split('@', 1)
            self.simple = None
        else:
            if t not in SIMPLE and t != 'StreamBody':
                fail('unknown type %r in %s' % (text, where))
            self.simple = t
            self.name, self.ns = t, None


class Schema:
    def __init__(self, path):
        self.enums = {}        # (ns, name) -> list of values or None
        self.arrays = {}       # (ns, name) -> item name
        self.contracts = {}    # (ns, name) -> dict
        self.order = []
        self.services = []
        cur = None
        svc = None
        op = None
        lines = []
        for one in path.split(','):
            lines += [(os.path.basename(one), n, l) for n, l in enumerate(open(one, encoding='utf-8'), 1)]
        for name, n, line in lines:
            line = line.rstrip('\n')
            if not line.strip() or line.lstrip().startswith('#'):
                continue
            w = line.split()
            where = '%s line %d' % (name, n)
            if w[0] == 'namespace':
                URIS[w[1]] = '' if w[2] == '-' else w[2]
                cur = None
            elif w[0] == 'enum':
                if w[3] != ':':
                    fail('bad enum at ' + where)
                self.enums[(w[1], w[2])] = None if w[4:] == ['text'] else w[4:]
            elif w[0] == 'array':
                self.arrays[(w[1], w[2])] = w[2][len('ArrayOf'):]
            elif w[0] == 'contract':
                base = None
                if len(w) == 5 and w[3] == ':':
                    bn, bns = w[4].split('@')
                    base = (bns, bn)
                key = (w[1], w[2])
                if key in self.contracts:
                    fail('contract %s@%s twice' % (w[2], w[1]))
                cur = {'ns': w[1], 'name': w[2], 'base': base, 'fields': []}
                self.contracts[key] = cur
                self.order.append(key)
                svc = None
            elif w[0] == 'service':
                svc = {'name': w[1], 'file': w[2], 'wsdl': w[3], 'port': w[4], 'guid': w[5], 'ops': []}
                for opt in w[6:]:
                    k, _, v = opt.partition('=')
                    svc[k] = v
                self.services.append(svc)
                cur = None
            elif w[0] == 'op':
                rest = w[2:]
                element = None
                if rest and rest[-1].startswith('result='):
                    element = rest.pop()[len('result='):]
                array = bool(rest) and rest[0] == 'array'
                if array:
                    rest = rest[1:]
                r = rest[0]
                if r != '-' and '@' not in r:
                    r = r + '@SGT.WebService'
                op = {'name': w[1], 'result': None if r == '-' else tuple(reversed(r.split('@'))), 'array': array,
                      'element': element or w[1] + 'Result', 'params': []}
                svc['ops'].append(op)
            elif w[0] == 'param':
                op['params'].append((w[1], Type(' '.join(w[2:]), where)))
            elif cur is not None:
                marks = []
                rest = w[1:]
                while rest and rest[-1] in ('optional', 'required', 'nillable', 'repeated'):
                    marks.insert(0, rest.pop())
                repeated = 'repeated' in marks
                if repeated:
                    marks.remove('repeated')
                t = Type(' '.join(rest), where)
                t.repeated = repeated
                optional = 'required' not in marks
                nillable = not marks or 'nillable' in marks
                cur['fields'].append({'name': w[0], 'type': t, 'optional': optional, 'nillable': nillable})
            else:
                fail('unexpected ' + where)
        self.check()

    def resolve(self, t, where):
        if t.simple:
            return
        key = (t.ns, t.name)
        if key in self.enums:
            t.kind = 'enum'
        elif key in self.contracts:
            t.kind = 'contract'
        else:
            fail('%s@%s unknown in %s' % (t.name, t.ns, where))

    def array_of(self, t, where):
        if t.simple in ('string', 'int', 'anyType'):
            return ('arrays', 'ArrayOf' + t.simple)
        key = (t.ns, 'ArrayOf' + t.name)
        if key not in self.arrays:
            fail('no array type %s@%s for %s' % (key[1], key[0], where))
        return key

    def check(self):
        for c in self.contracts.values():
            for f in c['fields']:
                t = f['type']
                self.resolve(t, c['name'])
                if t.array and not t.repeated:
                    t.arraykey = self.array_of(t, c['name'])
            if c['base'] and c['base'] not in self.contracts:
                fail('unknown base of ' + c['name'])
        for s in self.services:
            for op in s['ops']:
                if op['result'] and op['result'] not in self.contracts:
                    fail('unknown result %s@%s' % (op['result'][1], op['result'][0]))
                for _, t in op['params']:
                    self.resolve(t, op['name'])
                    if t.array:
                        t.arraykey = self.array_of(t, op['name'])


def qual(ns, name):
    return '%s::%s::%s' % (ROOT, cpp_ns(ns), name)


def enum_qual(s, t):
    return qual(t.ns, t.name)


def is_text_enum(s, t):
    return t.simple is None and t.kind == 'enum' and s.enums[(t.ns, t.name)] is None


def field_cpp_type(s, t):
    if t.array:
        if t.simple == 'string':
            return 'std::vector<std::string>'
        if t.simple == 'int':
            return 'std::vector<std::int32_t>'
        if t.simple == 'anyType':
            return 'std::vector<' + ROOT + '::AnyType>'
        if t.kind == 'enum':
            if is_text_enum(s, t):
                return 'std::vector<std::string>'
            return 'std::vector<%s>' % enum_qual(s, t)
        return 'std::vector<std::unique_ptr<%s>>' % qual(t.ns, t.name)
    if t.simple:
        return {'string': 'std::string', 'int': 'std::int32_t', 'short': 'std::int32_t', 'unsignedByte': 'std::int32_t',
                'long': 'std::int64_t', 'boolean': 'bool',
                'double': 'double', 'decimal': 'std::unique_ptr<%s::Decimal>' % ROOT,
                'dateTime': 'std::unique_ptr<%s::DateTime>' % ROOT, 'anyType': ROOT + '::AnyType'}[t.simple]
    if t.kind == 'enum':
        return 'std::string' if is_text_enum(s, t) else enum_qual(s, t)
    return 'std::unique_ptr<%s>' % qual(t.ns, t.name)


def init_of(s, t):
    if t.array:
        return ''
    if t.simple in INTS + ('long', 'double'):
        return ' = 0'
    if t.simple == 'boolean':
        return ' = false'
    if t.simple is None and t.kind == 'enum' and not is_text_enum(s, t):
        return '{}'
    return ''


def array_ref(s, key):
    return '%s::%s::%s_type' % (ROOT, cpp_ns(key[0]), key[1])


def enum_ref(t):
    return '%s::%s::%s_type' % (ROOT, cpp_ns(t.ns), t.name)


def owning(t):
    """Fields whose setter hands back the former value."""
    if t.array:
        return t.simple is None and t.kind == 'contract'
    return t.simple in ('decimal', 'dateTime') or (t.simple is None and t.kind == 'contract')


def absent_test(f):
    """The test that a value which may be absent is there; None for values always there."""
    t = f['type']
    if t.array:
        return None
    if owning(t):
        return '%s_' % f['name']
    if t.simple == 'anyType':
        return '!%s_.isNull()' % f['name']
    return None


def write_call(s, f, ns):
    t = f['type']
    n = f['name']
    m = n + '_'
    if t.array and t.repeated:
        return 'w.contractList(%s, "%s", %s);' % (ns, n, m)
    if t.array:
        ar = array_ref(s, t.arraykey)
        if t.simple == 'string' or (t.simple is None and t.kind == 'enum' and is_text_enum(s, t)):
            return 'w.stringArray(%s, "%s", %s, %s);' % (ns, n, ar, m)
        if t.simple == 'int':
            return 'w.intArray(%s, "%s", %s, %s);' % (ns, n, ar, m)
        if t.simple == 'anyType':
            return 'w.anyArray(%s, "%s", %s, %s);' % (ns, n, ar, m)
        if t.kind == 'enum':
            return 'w.enumArray(%s, "%s", %s, %s, %s);' % (ns, n, ar, enum_ref(t), m)
        return 'w.contractArray(%s, "%s", %s, %s);' % (ns, n, ar, m)
    if t.simple == 'string':
        return 'w.string(%s, "%s", %s);' % (ns, n, m)
    if t.simple in INTS + ('long',):
        return 'w.integer(%s, "%s", %s);' % (ns, n, m)
    if t.simple == 'boolean':
        return 'w.boolean(%s, "%s", %s);' % (ns, n, m)
    if t.simple == 'double':
        return 'w.real(%s, "%s", %s);' % (ns, n, m)
    if t.simple == 'decimal':
        return 'w.decimal(%s, "%s", %s.get());' % (ns, n, m)
    if t.simple == 'dateTime':
        return 'w.dateTime(%s, "%s", %s.get());' % (ns, n, m)
    if t.simple == 'anyType':
        return 'w.anyType(%s, "%s", %s);' % (ns, n, m)
    if t.kind == 'enum':
        if is_text_enum(s, t):
            return 'w.string(%s, "%s", %s);' % (ns, n, m)
        return 'w.enumeration(%s, "%s", %s, static_cast<int>(%s));' % (ns, n, enum_ref(t), m)
    return 'w.contract(%s, "%s", %s.get(), %s::staticType());' % (ns, n, m, qual(t.ns, t.name))


def read_call(s, f):
    t = f['type']
    m = f['name'] + '_'
    e = 'f.node()'
    if t.array and t.repeated:
        return 'r.contractList(%s, %s)' % (e, m)
    if t.array:
        if t.simple == 'string' or (t.simple is None and t.kind == 'enum' and is_text_enum(s, t)):
            return 'r.stringArray(%s, %s)' % (e, m)
        if t.simple == 'int':
            return 'r.intArray(%s, %s)' % (e, m)
        if t.simple == 'anyType':
            return 'r.anyArray(%s, %s)' % (e, m)
        if t.kind == 'enum':
            return 'r.enumArray(%s, %s, %s)' % (e, enum_ref(t), m)
        return 'r.contractArray(%s, %s)' % (e, m)
    if t.simple == 'string' or (t.simple is None and t.kind == 'enum' and is_text_enum(s, t)):
        return 'r.string(%s, %s)' % (e, m)
    if t.simple in INTS + ('long',):
        return 'r.integer(%s, %s)' % (e, m)
    if t.simple == 'boolean':
        return 'r.boolean(%s, %s)' % (e, m)
    if t.simple == 'double':
        return 'r.real(%s, %s)' % (e, m)
    if t.simple in ('decimal', 'dateTime', 'anyType'):
        return 'r.%s(%s, %s)' % (t.simple, e, m)
    if t.kind == 'enum':
        return 'r.enumeration(%s, %s, %s)' % (e, enum_ref(t), m)
    return 'r.contract(%s, %s)' % (e, m)


def getter_type(s, t):
    ct = field_cpp_type(s, t)
    if t.array or t.simple in ('string', 'anyType'):
        return 'const %s&' % ct
    if t.simple in ('decimal', 'dateTime'):
        return '%s::%s*' % (ROOT, 'Decimal' if t.simple == 'decimal' else 'DateTime')
    if t.simple is None and t.kind == 'enum' and is_text_enum(s, t):
        return 'const std::string&'
    if t.simple is None and t.kind == 'contract':
        return qual(t.ns, t.name) + '*'
    return ct


HEADER = '// Generated from the tables of transport/soap/schema by generate.py; do not edit.\n'


def gen_types_h(s):
    o = [HEADER, '#pragma once', '#include <cstdint>', '#include <string>', '#include <string_view>', '',
         '#include "transport/soap/Remotable.h"', '', 'namespace transport::soap {', '']
    nss = sorted(({k[0] for k in s.contracts} | {k[0] for k in s.enums} | {k[0] for k in s.arrays} |
                  {v['ns'] for v in s.services if v.get('ns')}) - {'customer', 'arrays'})
    for ns in nss:
        o.append('extern const Ns %s;   // %s' % (ns_ref(ns), ns))
    o.append('extern const Ns ns_Arrays;')
    o.append('')
    allns = sorted({k[0] for k in s.contracts} | {k[0] for k in s.enums} | {k[0] for k in s.arrays})
    for ns in allns:
        o.append('namespace %s {' % cpp_ns(ns))
        for (ens, name), vals in sorted(s.enums.items()):
            if ens != ns:
                continue
            if vals is None:
                o.append('// %s travels as text, passed through unchanged.' % name)
                o.append('extern const EnumType %s_type;' % name)
                continue
            o.append('enum class %s : int { %s };' % (name, ', '.join(ident(v) for v in vals)))
            o.append('extern const EnumType %s_type;' % name)
            o.append('inline const char* wireName(%s v) { return %s_type.nameOf(static_cast<int>(v)); }' % (name, name))
            o.append('bool fromWireName(std::string_view name, %s& v);' % name)
        for (ans, name) in sorted(s.arrays):
            if ans == ns:
                o.append('extern const ArrayType %s_type;' % name)
        for key in s.order:
            if key[0] == ns:
                o.append('class %s;' % key[1])
        o.append('} // namespace %s' % cpp_ns(ns))
        o.append('')
    o.append('} // namespace transport::soap')
    return '\n'.join(o) + '\n'


def gen_types_cpp(s):
    o = [HEADER, '#include "transport/soap/Contracts.h"', '', 'namespace transport::soap {', '']
    nss = sorted(({k[0] for k in s.contracts} | {k[0] for k in s.enums} | {k[0] for k in s.arrays} |
                  {v['ns'] for v in s.services if v.get('ns')}) - {'customer', 'arrays'})
    for ns in nss:
        o.append('const Ns %s{"%s", "%s"};' % (ns_ref(ns), ns, ns_uri(ns)))
    o.append('const Ns ns_Arrays{"arrays", kArraysNs};')
    o.append('')
    for (ns, name), vals in sorted(s.enums.items()):
        c = cpp_ns(ns)
        if vals is None:
            o.append('const EnumType %s::%s_type{"%s", &%s, nullptr, 0};' % (c, name, name, ns_ref(ns)))
            continue
        o.append('namespace { const char* const %s_%s_names[] = {%s}; }' % (c, name, ', '.join('"%s"' % v for v in vals)))
        o.append('const EnumType %s::%s_type{"%s", &%s, %s_%s_names, %d};' % (c, name, name, ns_ref(ns), c, name, len(vals)))
        o.append('bool %s::fromWireName(std::string_view name, %s& v) {' % (c, name))
        o.append('    int i = %s_type.valueOf(name);' % name)
        o.append('    if (i < 0)')
        o.append('        return false;')
        o.append('    v = static_cast<%s>(i);' % name)
        o.append('    return true;')
        o.append('}')
    o.append('')
    for (ns, name), item in sorted(s.arrays.items()):
        nsr = 'ns_Arrays' if ns == 'arrays' else ns_ref(ns)
        o.append('const ArrayType %s::%s_type{"%s", &%s, "%s"};' % (cpp_ns(ns), name, name, nsr, item))
    o.append('')
    o.append('void registerAllTypes() {')
    for key in s.order:
        o.append('    registerContract(%s::staticType());' % qual(*key))
    o.append('}')
    o.append('')
    o.append('} // namespace transport::soap')
    return '\n'.join(o) + '\n'


def class_decl(s, c):
    name = c['name']
    base = qual(c['base'][0], c['base'][1]) if c['base'] else ROOT + '::Remotable'
    o = ['class %s : public %s {' % (name, base), 'public:']
    o.append('    %s();' % name)
    o.append('    ~%s() override;' % name)
    o.append('    %s(const %s&) = delete;' % (name, name))
    o.append('    %s& operator=(const %s&) = delete;' % (name, name))
    o.append('    static const %s::ContractType& staticType();' % ROOT)
    o.append('    const %s::ContractType& remotableType() const override { return staticType(); }' % ROOT)
    o.append('    void writeFields(%s::Writer& w) const override;' % ROOT)
    o.append('    void readFields(%s::Reader& r) override;' % ROOT)
    o.append('')
    priv = []
    for f in c['fields']:
        t = f['type']
        n = f['name']
        ct = field_cpp_type(s, t)
        gt = getter_type(s, t)
        if t.simple is None and t.kind == 'contract' and not t.array:
            o.append('    %s %s() const { return %s_.get(); }' % (gt, n, n))
        elif t.simple in ('decimal', 'dateTime') and not t.array:
            o.append('    %s %s() const { return %s_.get(); }' % (gt, n, n))
        else:
            o.append('    %s %s() const { return %s_; }' % (gt, n, n))
        if owning(t):
            o.append('    %s set%s(%s v);   // returns the former value' % (ct, n, ct))
        elif gt.startswith('const '):
            o.append('    void set%s(%s v) { %s_ = std::move(v);%s }' % (n, ct, n, (' %sSpecified_ = true;' % n) if f['optional'] else ''))
        else:
            o.append('    void set%s(%s v) { %s_ = v;%s }' % (n, ct, n, (' %sSpecified_ = true;' % n) if f['optional'] else ''))
        if f['optional']:
            o.append('    bool is%sSpecified() const { return %sSpecified_; }' % (n, n))
        priv.append('    %s %s_%s;' % (ct, n, init_of(s, t)))
        if f['optional']:
            priv.append('    bool %sSpecified_ = false;' % n)
    if priv:
        o.append('')
        o.append('private:')
        o += priv
    o.append('};')
    return o


def ordered_keys(s):
    """Contracts with each base before its derived types."""
    done = set()
    ordered = []

    def visit(key):
        if key in done:
            return
        c = s.contracts[key]
        if c['base']:
            visit(c['base'])
        done.add(key)
        ordered.append(key)
    for key in s.order:
        visit(key)
    return ordered


def contract_namespaces(s):
    seen = []
    for key in ordered_keys(s):
        if key[0] not in seen:
            seen.append(key[0])
    return seen


def gen_namespace_h(s, ns):
    o = [HEADER, '#pragma once', '#include <cstdint>', '#include <memory>', '#include <string>', '#include <vector>', '',
         '#include "transport/soap/Types.h"']
    bases = sorted({s.contracts[k]['base'][0] for k in s.order if k[0] == ns and s.contracts[k]['base']} - {ns})
    for b in bases:
        o.append('#include "transport/soap/%s.h"' % cpp_ns(b))
    o += ['', 'namespace transport::soap::%s {' % cpp_ns(ns), '']
    for key in ordered_keys(s):
        if key[0] != ns:
            continue
        o += class_decl(s, s.contracts[key])
        o.append('')
    o.append('} // namespace transport::soap::%s' % cpp_ns(ns))
    return '\n'.join(o) + '\n'


def gen_contracts_h(s):
    o = [HEADER, '#pragma once', '// Every contract of the transport-platform services.', '']
    for ns in contract_namespaces(s):
        o.append('#include "transport/soap/%s.h"' % cpp_ns(ns))
    o += ['', 'namespace transport::soap {', '', 'void registerAllTypes();', '', '} // namespace transport::soap']
    return '\n'.join(o) + '\n'


def class_defs(s, c):
    name = c['name']
    ns = c['ns']
    cn = cpp_ns(ns)
    q = '%s::%s' % (cn, name)
    o = []
    o.append('%s::%s() = default;' % (q, name))
    o.append('%s::~%s() = default;' % (q, name))
    o.append('')
    base = '&%s::staticType()' % qual(*c['base']) if c['base'] else 'nullptr'
    o.append('const ContractType& %s::staticType() {' % q)
    o.append('    static const ContractType type{"%s", &%s, %s, []() -> Remotable* { return new %s(); }};' % (
        name, ns_ref(ns), base, name))
    o.append('    return type;')
    o.append('}')
    o.append('')
    for f in c['fields']:
        t = f['type']
        if owning(t):
            ct = field_cpp_type(s, t)
            n = f['name']
            o.append('%s %s::set%s(%s v) {' % (ct, q, n, ct))
            o.append('    %s old = std::move(%s_);' % (ct, n))
            o.append('    %s_ = std::move(v);' % n)
            if f['optional']:
                o.append('    %sSpecified_ = true;' % n)
            o.append('    return old;')
            o.append('}')
            o.append('')
    nsr = ns_ref(ns)
    o.append('void %s::writeFields(Writer&%s) const {' % (q, ' w' if c['base'] or c['fields'] else ''))
    if c['base']:
        o.append('    %s::writeFields(w);' % qual(*c['base']))
    if c['fields']:
        o.append('    const Ns& ns = %s;' % nsr)
    for f in c['fields']:
        call = write_call(s, f, 'ns')
        if f['optional']:
            # an absent value of an element that may not be nil is left out
            present = absent_test(f)
            if present and not f['nillable']:
                o.append('    if (%sSpecified_ && %s)' % (f['name'], present))
            else:
                o.append('    if (%sSpecified_)' % f['name'])
            o.append('        ' + call)
        else:
            o.append('    ' + call)
    o.append('}')
    o.append('')
    o.append('void %s::readFields(Reader& r) {' % q)
    if c['base']:
        o.append('    %s::readFields(r);' % qual(*c['base']))
    if c['fields']:
        o.append('    static const FieldIndex index{')
        line = '       '
        for f in c['fields']:
            item = ' "%s",' % f['name']
            if len(line) + len(item) > 110:
                o.append(line)
                line = '       '
            line += item
        o.append(line)
        o.append('    };')
        o.append('    Reader::Fields f(r, index);')
        o.append('    while (f.next()) {')
        o.append('        switch (f.field()) {')
        for i, f in enumerate(c['fields']):
            call = read_call(s, f)
            o.append('        case %d:' % i)
            if f['optional']:
                o.append('            if (%s)' % call)
                o.append('                %sSpecified_ = true;' % f['name'])
            else:
                o.append('            %s;' % call)
            o.append('            break;')
        o.append('        }')
        o.append('    }')
    if not c['fields'] and not c['base']:
        o.append('    (void)r;')
    o.append('}')
    o.append('')
    return o


def gen_contracts_cpp(s, chunk, nchunks):
    keys = s.order
    size = (len(keys) + nchunks - 1) // nchunks
    part = keys[chunk * size:(chunk + 1) * size]
    o = [HEADER, '#include "transport/soap/Contracts.h"', '', 'namespace transport::soap {', '']
    for key in part:
        o += class_defs(s, s.contracts[key])
    o.append('} // namespace transport::soap')
    return '\n'.join(o) + '\n'


def param_decl(s, name, t):
    if t.array:
        return 'const %s& %s' % (field_cpp_type(s, t), name)
    if t.simple == 'StreamBody':
        return 'const std::string& %s' % name
    if t.simple == 'string':
        return 'const std::string& %s' % name
    if t.simple in INTS:
        return 'std::int32_t %s' % name
    if t.simple == 'long':
        return 'std::int64_t %s' % name
    if t.simple == 'boolean':
        return 'bool %s' % name
    if t.simple == 'double':
        return 'double %s' % name
    if t.simple == 'decimal':
        return 'const %s::Decimal* %s' % (ROOT, name)
    if t.simple == 'dateTime':
        return 'const %s::DateTime* %s' % (ROOT, name)
    if t.kind == 'enum':
        return '%s %s' % (enum_qual(s, t), name)
    return 'const %s* %s' % (qual(t.ns, t.name), name)


def service_ns(svc):
    return ns_ref(svc['ns']) if svc.get('ns') else 'serviceNs()'


def param_write(s, name, t, ns):
    p = 'call.params().'
    if t.array:
        ar = array_ref(s, t.arraykey)
        if t.simple == 'string':
            return p + 'stringArray(%s, "%s", %s, %s);' % (ns, name, ar, name)
        if t.simple == 'int':
            return p + 'intArray(%s, "%s", %s, %s);' % (ns, name, ar, name)
        if t.kind == 'enum':
            return p + 'enumArray(%s, "%s", %s, %s, %s);' % (ns, name, ar, enum_ref(t), name)
        return p + 'contractArray(%s, "%s", %s, %s);' % (ns, name, ar, name)
    if t.simple == 'StreamBody':
        return p + 'bytes(%s, "%s", %s);' % (ns, name, name)
    if t.simple == 'string':
        return p + 'string(%s, "%s", %s);' % (ns, name, name)
    if t.simple in INTS + ('long',):
        return p + 'integer(%s, "%s", %s);' % (ns, name, name)
    if t.simple == 'boolean':
        return p + 'boolean(%s, "%s", %s);' % (ns, name, name)
    if t.simple == 'double':
        return p + 'real(%s, "%s", %s);' % (ns, name, name)
    if t.simple == 'decimal':
        return p + 'decimal(%s, "%s", %s);' % (ns, name, name)
    if t.simple == 'dateTime':
        return p + 'dateTime(%s, "%s", %s);' % (ns, name, name)
    if t.kind == 'enum':
        return p + 'enumeration(%s, "%s", %s, static_cast<int>(%s));' % (ns, name, enum_ref(t), name)
    return p + 'contractParam(%s, "%s", %s, %s::staticType());' % (ns, name, name, qual(t.ns, t.name))


def param_info(s, name, t):
    if t.array:
        ns, arr = t.arraykey
        nsr = 'ns_Arrays' if ns == 'arrays' else ns_ref(ns)
        item = s.arrays[t.arraykey]
        return '{"%s", "%s", &%s, "%s"}' % (name, arr, nsr, item)
    if t.simple == 'StreamBody':
        return '{"%s", "StreamBody", &messageNs(), nullptr}' % name
    if t.simple:
        return '{"%s", "%s", nullptr, nullptr}' % (name, t.simple)
    return '{"%s", "%s", &%s, nullptr}' % (name, t.name, ns_ref(t.ns))


def result_type(op):
    if not op['result']:
        return 'void'
    r = qual(*op['result'])
    return 'std::vector<std::unique_ptr<%s>>' % r if op['array'] else 'std::unique_ptr<%s>' % r


def result_info(op):
    if not op['result']:
        return 'nullptr'
    return '[] { return &%s::staticType(); }' % qual(*op['result'])


def gen_service_h(s, svc):
    n = svc['name']
    o = [HEADER, '#pragma once', '#include <memory>', '#include <string>', '#include <vector>', '',
         '#include "transport/soap/Contracts.h"', '#include "transport/soap/HttpRio.h"', '',
         'namespace transport::soap {', '']
    o.append('// Service "%s"; every method posts one request and returns a new result' % svc['file'])
    o.append('// that the caller owns (null when the reply carries no result element).')
    o.append('class %s {' % n)
    o.append('public:')
    o.append('    static const ServiceInfo& info();')
    o.append('    static const std::vector<OperationInfo>& operations();   // in interface order')
    o.append('    explicit %s(Binding binding);' % n)
    o.append('    virtual ~%s();' % n)
    o.append('    HttpRio& rio() const { return *rio_; }')
    o.append('')
    for op in svc['ops']:
        params = ', '.join(param_decl(s, pn, pt) for pn, pt in op['params'])
        o.append('    virtual %s %s(%s);' % (result_type(op), op['name'], params))
    o.append('')
    o.append('private:')
    o.append('    HttpRio* rio_;')
    o.append('    std::unique_ptr<HttpRio> owned_;')
    o.append('};')
    o.append('')
    o.append('// Binds the service to HTTPRIO (a new transport when null, which the interface then owns);')
    o.append('// an empty Addr is the service\'s own address, or the configured base address followed by the file.')
    o.append('std::shared_ptr<%s> Get%s(bool UseWSDL = false, const std::string& Addr = {}, HttpRio* HTTPRIO = nullptr);' % (n, n))
    o.append('')
    o.append('} // namespace transport::soap')
    return '\n'.join(o) + '\n'


def gen_services_h(s):
    o = [HEADER, '#pragma once', '// The SOAP services of the schema.', '']
    for svc in s.services:
        o.append('#include "transport/soap/%s.h"' % svc['name'])
    o += ['', 'namespace transport::soap {', '', 'void registerAllInterfaces();', '', '} // namespace transport::soap']
    return '\n'.join(o) + '\n'


def gen_services_cpp(s):
    o = [HEADER, '#include "transport/soap/Services.h"', '', 'namespace transport::soap {', '']
    for svc in s.services:
        n = svc['name']
        o.append('const ServiceInfo& %s::info() {' % n)
        extra = ''
        if svc.get('ns') or 'action' in svc or svc.get('url'):
            extra = ', %s, %s, %s' % ('&' + ns_ref(svc['ns']) if svc.get('ns') else 'nullptr',
                                      '"%s"' % svc['action'] if 'action' in svc else 'nullptr',
                                      '"%s"' % svc['url'] if svc.get('url') else 'nullptr')
        o.append('    static const ServiceInfo i{"%s", "%s", "%s", "%s", "%s"%s};' % (n, svc['guid'], svc['file'], svc['wsdl'], svc['port'], extra))
        o.append('    return i;')
        o.append('}')
        o.append('')
        o.append('const std::vector<OperationInfo>& %s::operations() {' % n)
        o.append('    static const std::vector<OperationInfo> ops = {')
        for op in svc['ops']:
            ps = ', '.join(param_info(s, pn, pt) for pn, pt in op['params'])
            o.append('        {"%s", "%s", %s, {%s}},' % (op['name'], op['element'], result_info(op), ps))
        o.append('    };')
        o.append('    return ops;')
        o.append('}')
        o.append('')
        o.append('%s::%s(Binding binding) : rio_(binding.rio), owned_(std::move(binding.owned)) {}' % (n, n))
        o.append('%s::~%s() = default;' % (n, n))
        o.append('')
        o.append('std::shared_ptr<%s> Get%s(bool UseWSDL, const std::string& Addr, HttpRio* HTTPRIO) {' % (n, n))
        o.append('    return std::make_shared<%s>(bindService(%s::info(), UseWSDL, Addr, HTTPRIO));' % (n, n))
        o.append('}')
        o.append('')
        for op in svc['ops']:
            params = ', '.join(param_decl(s, pn, pt) for pn, pt in op['params'])
            o.append('%s %s::%s(%s) {' % (result_type(op), n, op['name'], params))
            ns = service_ns(svc)
            o.append('    Call call(*rio_, "%s"%s);' % (op['name'], '' if ns == 'serviceNs()' else ', ' + ns))
            pns = ns_ref(svc['params']) if svc.get('params') else ns
            for pn, pt in op['params']:
                o.append('    ' + param_write(s, pn, pt, pns))
            if not op['result']:
                o.append('    call.invokeNone();')
            elif op['array']:
                o.append('    return call.invokeArray<%s>("%s");' % (qual(*op['result']), op['element']))
            else:
                o.append('    return call.invoke<%s>("%s");' % (qual(*op['result']), op['element']))
            o.append('}')
            o.append('')
    o.append('void registerAllInterfaces() {')
    for svc in s.services:
        o.append('    registerInterface(%s::info());' % svc['name'])
    o.append('}')
    o.append('')
    o.append('} // namespace transport::soap')
    return '\n'.join(o) + '\n'


def write(path, text):
    try:
        if open(path, encoding='utf-8').read() == text:
            return
    except OSError:
        pass
    with open(path, 'w', encoding='utf-8') as f:
        f.write(text)


def outputs(s, n):
    files = ['Types.h', 'Types.cpp', 'Contracts.h', 'Services.h', 'Services.cpp']
    files += ['%s.h' % cpp_ns(ns) for ns in contract_namespaces(s)]
    files += ['%s.h' % svc['name'] for svc in s.services]
    files += ['Contracts_%d.cpp' % i for i in range(n)]
    return files


def main():
    args = [a for a in sys.argv[1:] if a != '--list']
    src, out, n = args[0], args[1], int(args[2])
    s = Schema(src)
    if '--list' in sys.argv:
        print(';'.join(outputs(s, n)))
        return
    d = os.path.join(out, 'transport', 'soap')
    os.makedirs(d, exist_ok=True)
    write(os.path.join(d, 'Types.h'), gen_types_h(s))
    write(os.path.join(d, 'Types.cpp'), gen_types_cpp(s))
    write(os.path.join(d, 'Contracts.h'), gen_contracts_h(s))
    for ns in contract_namespaces(s):
        write(os.path.join(d, '%s.h' % cpp_ns(ns)), gen_namespace_h(s, ns))
    for i in range(n):
        write(os.path.join(d, 'Contracts_%d.cpp' % i), gen_contracts_cpp(s, i, n))
    for svc in s.services:
        write(os.path.join(d, '%s.h' % svc['name']), gen_service_h(s, svc))
    write(os.path.join(d, 'Services.h'), gen_services_h(s))
    write(os.path.join(d, 'Services.cpp'), gen_services_cpp(s))


if __name__ == '__main__':
    main()
