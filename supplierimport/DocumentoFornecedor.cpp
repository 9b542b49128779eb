/*
 * Turns the XML of a supplier's NF-e or CT-e into one Documento that looks the same for the
 * layouts it knows. LeDocumento checks the size, parses, picks the binding from the species and
 * the Geracao, lets leNFe or leCTe copy the fields, and passes the result through conferido before
 * returning it. The tax readers look for the group that is filled in and map its elements to
 * common fields. Amounts are kept as text; ValorXml and ValorXmlOuZero convert them when a number
 * is needed.
 */
#include "supplierimport/DocumentoFornecedor.h"

#include "fiscalxml/procCTe_v104/procCTe_v104.h"
#include "fiscalxml/procCTe_v200/procCTe_v200.h"
#include "fiscalxml/procNFe_v200/procNFe_v200.h"
#include "fiscalxml/procNFe_v310/procNFe_v310.h"
#include "fiscalxml/procNFe_v400/procNFe_v400.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

namespace supplierimport {

namespace binding = fiscalxml::binding;
using binding::NodePtr;

namespace {

// Text of a child element; "" when the element is absent (nothing is created).
std::string texto(const NodePtr& n, const char* nome) {
    // A null node gives "" too, so filho and texto can be chained over missing levels without a
    // test at each.
    if (!n) return {};
    NodePtr c = n->findChild(nome);
    return c ? c->text() : std::string();
}

NodePtr filho(const NodePtr& n, const char* nome) { return n ? n->findChild(nome) : nullptr; }

// The first child element named `nome` and every element after it, in document order.
std::vector<NodePtr> aPartirDe(const NodePtr& pai, const char* nome) {
    std::vector<NodePtr> r;
    NodePtr n = filho(pai, nome);
    // Siblings of other names are taken as well, and only nodes that are not elements are left
    // out; a caller that wants a single name checks localName itself.
    for (; n; n = n->nextSibling())
        if (n->nodeType() == binding::NodeType::Element) r.push_back(n);
    return r;
}

} // namespace

// XML writes a decimal point and the Brazilian settings expect a comma: "1234.56" becomes
// "1234,56" and reads as 1234.56. The settings are fixed here, so the machine's own locale has no
// part in it. Text that is no number raises rtl::ConvertError; ValorXmlOuZero is the one to use
// where an element may be absent.
double ValorXml(const std::string& texto) {
    static const rtl::FormatSettings virgula = rtl::brazilianFormatSettings();
    double v = 0;
    if (!rtl::tryStrToFloat(Substitui(texto, ".", ","), v, virgula))
        throw rtl::ConvertError("'" + texto + "' não é um valor numérico válido");
    return v;
}

double ValorXmlOuZero(const std::string& texto) { return texto.empty() ? 0 : ValorXml(texto); }

// Rearranges by position: "2024-03-05T10:20:00" gives "05/03/2024" and the time is dropped. Text
// that is too short loses the parts it lacks instead of throwing, so "" gives "//".
std::string DataXmlTexto(const std::string& t) {
    auto parte = [&t](size_t de, size_t n) { return de < t.size() ? t.substr(de, n) : std::string(); };
    return parte(8, 2) + "/" + parte(5, 2) + "/" + parte(0, 4);
}

std::string Substitui(std::string texto, const std::string& de, const std::string& para) {
    // An empty search text would match again and again without end. In the loop the search goes on
    // behind the inserted text, so a replacement that contains the searched text is not replaced
    // again: "." to ".." turns "a.b" into "a..b".
    if (de.empty()) return texto;
    for (size_t p = texto.find(de); p != std::string::npos; p = texto.find(de, p + para.size()))
        texto.replace(p, de.size(), para);
    return texto;
}

// Pads on the left to three characters, "7" to "007"; longer codes such as "1234" pass unchanged.
std::string Zeros3(const std::string& codigo) {
    return codigo.size() >= 3 ? codigo : std::string(3 - codigo.size(), '0') + codigo;
}

// Finds the tax group the item carries and copies its elements through a table with one row per
// group. An empty name in a row means nothing is read for that field, and it comes out empty. The
// code is origin and CST joined for the groups with a CST, "0" and "60" giving "060", and the bare
// CSOSN for the ICMSSN ones.
TributosICMS retornaICMSNFe(NodePtr icms) {
    TributosICMS t;
    struct Grupo {
        const char* nome;
        bool sn;
        const char *aliq, *base, *valor, *aliqST, *baseST, *valorST, *red, *redST;
    };
    static const Grupo grupos[] = {
        {"ICMS00", false, "pICMS", "vBC", "vICMS", "", "", "", "", ""},
        {"ICMS10", false, "pICMS", "vBC", "vICMS", "pICMSST", "vBCST", "vICMSST", "", "pRedBCST"},
        {"ICMS20", false, "pICMS", "vBC", "vICMS", "", "", "", "pRedBC", ""},
        {"ICMS30", false, "", "", "", "pICMSST", "vBCST", "vICMSST", "", "pRedBCST"},
        {"ICMS40", false, "", "", "vICMSDeson", "", "", "", "", ""},
        {"ICMS51", false, "pICMS", "vBC", "vICMS", "", "", "", "", ""},
        {"ICMS60", false, "", "", "", "", "", "", "", ""},
        {"ICMS70", false, "pICMS", "vBC", "vICMS", "pICMSST", "vBCST", "vICMSST", "pRedBC", "pRedBCST"},
        {"ICMS90", false, "pICMS", "vBC", "vICMS", "pICMSST", "vBCST", "vICMSST", "", "pRedBCST"},
        {"ICMSSN101", true, "pCredSN", "", "vCredICMSSN", "", "", "", "", ""},
        {"ICMSSN102", true, "", "", "", "", "", "", "", ""},
        {"ICMSSN201", true, "pCredSN", "", "vCredICMSSN", "", "", "", "", ""},
        {"ICMSSN202", true, "", "", "", "", "", "", "", ""},
        {"ICMSSN500", true, "", "vBCSTRet", "", "", "vICMSSTRet", "", "", ""},
    };
    static const Grupo ultimo = {"ICMSSN900", true, "pICMS", "vBC", "vICMS", "pICMSST", "vBCST", "vICMSST", "", "pRedBCST"};
    const Grupo* achou = &ultimo;
    NodePtr g;
    for (const Grupo& x : grupos) {
        NodePtr n = filho(icms, x.nome);
        // A group counts as present only when its code is filled in; the first such row wins.
        if (!texto(n, x.sn ? "CSOSN" : "CST").empty()) {
            achou = &x;
            g = n;
            break;
        }
    }
    // No row matched: ICMSSN900 is the last resort, and if it is absent too, g is null and the
    // fields come out empty.
    if (!g) g = filho(icms, ultimo.nome);
    auto le = [&g](const char* e) { return *e ? texto(g, e) : std::string(); };
    t.CstICMS = achou->sn ? texto(g, "CSOSN") : (g ? texto(g, "orig") + texto(g, "CST") : std::string());
    t.AliquotaICMS = le(achou->aliq);
    t.BaseICMS = le(achou->base);
    t.ValorICMS = le(achou->valor);
    t.AliquotaICMSST = le(achou->aliqST);
    t.BaseICMSST = le(achou->baseST);
    t.ValorICMSST = le(achou->valorST);
    t.AliquotaICMSReducao = le(achou->red);
    t.AliquotaICMSReducaoST = le(achou->redST);
    return t;
}

// Tries the groups in turn and stops at the first with a CST. Without a match the result comes
// back with its initial values.
TributosICMS retornaICMSCTe(NodePtr imp) {
    TributosICMS t;
    NodePtr icms = filho(imp, "ICMS");
    for (const char* nome : {"ICMS00", "ICMS20"})
        if (NodePtr g = filho(icms, nome); !texto(g, "CST").empty()) {
            t.CstICMS = texto(g, "CST");
            t.AliquotaICMS = texto(g, "pICMS");
            t.BaseICMS = texto(g, "vBC");
            t.ValorICMS = texto(g, "vICMS");
            return t;
        }
    if (NodePtr g = filho(icms, "ICMS45"); !texto(g, "CST").empty()) {
        t.CstICMS = texto(g, "CST");
        // No amounts are read from this group; the zeros are written as text that ValorXml can
        // convert.
        t.AliquotaICMS = t.BaseICMS = t.ValorICMS = "0";
        return t;
    }
    if (NodePtr g = filho(icms, "ICMS60"); !texto(g, "CST").empty()) {
        t.CstICMS = texto(g, "CST");
        return t;
    }
    if (NodePtr g = filho(icms, "ICMS90"); !texto(g, "CST").empty()) {
        t.CstICMS = texto(g, "CST");
        t.AliquotaICMS = texto(g, "pICMS");
        t.BaseICMS = texto(g, "vBC");
        t.ValorICMS = texto(g, "vICMS");
        t.AliquotaICMSST = texto(g, "pRedBC");
        t.BaseICMSST = texto(g, "vBC");
        t.ValorICMSST = texto(g, "vCred");
    }
    return t;
}

// From IPINT comes the code alone, from IPITrib also rate, base and value; with neither filled in,
// the result keeps its initial values.
TributosIPI retornaIPI(NodePtr ipi) {
    TributosIPI t;
    if (NodePtr g = filho(ipi, "IPINT"); !texto(g, "CST").empty()) {
        t.CstIPI = texto(g, "CST");
    } else if (NodePtr g = filho(ipi, "IPITrib"); !texto(g, "CST").empty()) {
        t.CstIPI = texto(g, "CST");
        t.AliquotaIPI = texto(g, "pIPI");
        t.BaseIPI = texto(g, "vBC");
        t.ValorIPI = texto(g, "vIPI");
    }
    return t;
}

// One reader serves both taxes because their element names differ by prefix alone: with "PIS" the
// groups are PISAliq, PISNT, PISOutr and PISQtde, the rate is pPIS and the value vPIS.
TributosPisCofins retornaPisCofins(NodePtr grupo, const std::string& prefixo) {
    TributosPisCofins t;
    const std::string aliq = "p" + prefixo, valor = "v" + prefixo;
    for (const char* sufixo : {"Aliq", "NT", "Outr", "Qtde"}) {
        NodePtr g = filho(grupo, (prefixo + sufixo).c_str());
        if (texto(g, "CST").empty()) continue;
        t.Cst = texto(g, "CST");
        const std::string s = sufixo;
        // NT ends with the code alone. Qtde is charged by quantity, so percentage and base are
        // passed over and just the value is read.
        if (s == "NT") return t;
        if (s != "Qtde") {
            t.Aliquota = texto(g, aliq.c_str());
            t.Base = texto(g, "vBC");
        }
        t.Valor = texto(g, valor.c_str());
        return t;
    }
    return t;
}

namespace {

// The same reading over each layout's binding (the element names are the layouts' own).
template <class Raiz>
void leNFe(const Raiz& root, Documento& d) {
    d.versao = root->Get_Versao();
    auto inf = root->Get_NFe()->Get_InfNFe();
    auto ide = inf->Get_Ide();
    d.ChaveAcessoNFe = inf->Get_Id();
    // layout 2.00 gives the emission day alone, in dEmi
    std::string emissao = ide->Get_DhEmi();
    if (emissao.empty()) emissao = texto(NodePtr(ide.get()), "dEmi");
    d.DataEmissao = DataXmlTexto(emissao);
    d.NumeroNota = ide->Get_NNF();
    d.Serie = ide->Get_Serie();
    d.Especie = ide->Get_Mod();
    auto tot = inf->Get_Total()->Get_ICMSTot();
    d.DespesasAcessorias = tot->Get_VOutro();
    d.ValorTotal = tot->Get_VNF();
    d.Descontos = tot->Get_VDesc();
    d.TotalProdutos = tot->Get_VProd();
    d.ValorIPINota = tot->Get_VIPI();
    d.ValorFrete = tot->Get_VFrete();
    d.SubstituicaoICMS = tot->Get_VST();
    auto transp = inf->Get_Transp();
    d.modFrete = transp->Get_ModFrete();
    auto vols = transp->Get_Vol();
    for (int i = 0; i < vols->count(); ++i) {
        auto v = vols->Get_Item(i);
        d.PesoBruto = v->Get_PesoB();
        d.EspVol = v->Get_Esp();
        d.PesoLiquido = v->Get_PesoL();
    }
    d.PlacaTransporte = transp->Get_VeicTransp()->Get_Placa();
    d.UFTransportadora = transp->Get_Transporta()->Get_UF();
    d.CNPJDestinatario = inf->Get_Dest()->Get_CNPJ();
    // A person has a CPF in place of a CNPJ, so either number ends up in the same field; the
    // issuer is handled likewise.
    if (d.CNPJDestinatario.empty()) d.CNPJDestinatario = inf->Get_Dest()->Get_CPF();
    d.CNPJEmitente = inf->Get_Emit()->Get_CNPJ();
    if (d.CNPJEmitente.empty()) d.CNPJEmitente = inf->Get_Emit()->Get_CPF();
    for (const NodePtr& dup : aPartirDe(NodePtr(inf->Get_Cobr().get()), "dup"))
        d.duplicatas.push_back({texto(dup, "nDup"), texto(dup, "dVenc"), texto(dup, "vDup")});
    auto dets = inf->Get_Det();
    for (int i = 0; i < dets->count(); ++i) {
        auto det = dets->Get_Item(i);
        auto p = det->Get_Prod();
        ItemDocumento it;
        it.nItem = det->Get_NItem();
        it.cProd = p->Get_CProd();
        it.xProd = p->Get_XProd();
        it.CFOP = p->Get_CFOP();
        it.uCom = p->Get_UCom();
        it.qCom = p->Get_QCom();
        it.vUnCom = p->Get_VUnCom();
        it.vProd = p->Get_VProd();
        it.vFrete = p->Get_VFrete();
        it.vDesc = p->Get_VDesc();
        it.vOutro = p->Get_VOutro();
        it.xPed = p->Get_XPed();
        auto imp = det->Get_Imposto();
        // Each tax block is passed on as a plain node, so one set of readers serves the bindings
        // of all three layouts.
        it.icms = retornaICMSNFe(NodePtr(imp->Get_ICMS().get()));
        it.ipi = retornaIPI(NodePtr(imp->Get_IPI().get()));
        it.pis = retornaPisCofins(NodePtr(imp->Get_PIS().get()), "PIS");
        it.cofins = retornaPisCofins(NodePtr(imp->Get_COFINS().get()), "COFINS");
        d.itens.push_back(std::move(it));
    }
}

template <class CTe>
void leCTe(const CTe& cte, const std::string& versao, Documento& d) {
    d.versao = versao;
    auto inf = cte->Get_InfCte();
    auto ide = inf->Get_Ide();
    std::string id = inf->Get_Id();
    // A full Id is "CTe" and a key of 44 digits, 47 characters in all; substr(3) leaves the key.
    // Ids of other lengths are kept unchanged.
    d.ChaveAcessoNFe = id.size() == 47 ? id.substr(3) : id;
    d.DataEmissao = DataXmlTexto(ide->Get_DhEmi());
    d.NumeroNota = ide->Get_NCT();
    d.Serie = ide->Get_Serie();
    d.Especie = "57";
    d.CFOPCTe = ide->Get_CFOP();
    auto prest = inf->Get_VPrest();
    d.ValorTotal = d.valorServico = prest->Get_VTPrest();
    // Guarded by the count because there may be no components, and then item 0 does not exist.
    if (prest->Get_Comp()->count() > 0) d.vCompPrimeiro = prest->Get_Comp()->Get_Item(0)->Get_VComp();
    for (int i = 0; i < prest->Get_Comp()->count(); ++i)
        d.componentes.push_back({prest->Get_Comp()->Get_Item(i)->Get_XNome(), prest->Get_Comp()->Get_Item(i)->Get_VComp()});
    // These fields are not read from a CT-e; "0" in place of "" lets a later ValorXml succeed.
    for (std::string* zero : {&d.DespesasAcessorias, &d.Descontos, &d.TotalProdutos, &d.ValorIPINota, &d.ValorFrete,
                              &d.SubstituicaoICMS, &d.PesoBruto, &d.PesoLiquido, &d.EspVol})
        *zero = "0";
    d.cMunicipioOrigem = ide->Get_CMunIni();
    d.cMunicipioDestino = ide->Get_CMunFim();
    d.UFIni = ide->Get_UFIni();
    d.UFFim = ide->Get_UFFim();
    d.CNPJDestinatario = inf->Get_Dest()->Get_CNPJ();
    if (d.CNPJDestinatario.empty()) d.CNPJDestinatario = inf->Get_Dest()->Get_CPF();
    d.CNPJEmitente = inf->Get_Emit()->Get_CNPJ();
    d.icmsCTe = retornaICMSCTe(NodePtr(inf->Get_Imp().get()));
    NodePtr infCte(inf.get());
    NodePtr norm = filho(infCte, "infCTeNorm");
    for (const NodePtr& c : aPartirDe(filho(norm, "cobr"), "fat")) d.cobrancaCTe.push_back({texto(c, "vOrig")});
    for (const NodePtr& n : aPartirDe(filho(norm, "infDoc"), "infNFe"))
        d.chavesNFeReferenciadas.push_back(texto(n, "chave"));
    // layouts before 2.00 keep the invoices under the sender
    for (const NodePtr& n : aPartirDe(filho(infCte, "rem"), "infNFe"))
        if (n->localName() == "infNFe") d.chavesNFeReferenciadas.push_back(texto(n, "chave"));
    d.chaveCTeComplementado = texto(filho(infCte, "infCteComp"), "chCTe");
    // paper invoices: under infDoc, or, in layout 1.04, under the sender (else under infCTeNorm)
    NodePtr papel = filho(norm, "infDoc");
    // If neither of the other places has an infNF either, papel stays as it is and the loop below
    // adds nothing.
    if (!filho(papel, "infNF")) {
        if (filho(filho(infCte, "rem"), "infNF")) papel = filho(infCte, "rem");
        else if (filho(norm, "infNF")) papel = norm;
    }
    for (const NodePtr& n : aPartirDe(papel, "infNF"))
        if (n->localName() == "infNF")
            d.notasPapel.push_back({texto(n, "mod"), texto(n, "serie"), texto(n, "nDoc"), DataXmlTexto(texto(n, "dEmi")),
                                    texto(n, "vNF")});
    d.Tomador = purchases::TomadorDoCTe(infCte);
}

} // namespace

namespace {

template <class Proc>
void leCTeProcessado(const Proc& proc, Documento& d) { leCTe(proc->Get_CTe(), proc->Get_Versao(), d); }

// A CT-e of layout 2.00 or later, processed: bound through its cteProc root (another root,
// such as a CT-e without the authority's protocol, fails).
void leCTeV200(const binding::DocumentPtr& doc, Documento& d) {
    leCTeProcessado(fiscalxml::procCTe_v200::GetcteProc(doc), d);
}

} // namespace

namespace {

// The fields the import converts or stores, within what their layouts allow (values: 13 digits
// and 2 decimals; quantities 11 and 4; unit prices 11 and 10).
void conferido(const Documento& d) {
    using purchases::ConfereCampoDocumento;
    // The limits count characters, decimal point included: 13 digits, the point and 2 decimals
    // make 16, and a unit price 11 + 1 + 10 = 22. The table refers to the strings of d without
    // copying them.
    const struct {
        const char* tag;
        const std::string& valor;
        int maximo;
    } cabecalho[] = {{d.nfe ? "nNF" : "nCT", d.NumeroNota, 9}, {"serie", d.Serie, 3}, {"Id", d.ChaveAcessoNFe, 47},
                     {"CNPJ", d.CNPJEmitente, 14}, {"CNPJ", d.CNPJDestinatario, 14}, {"vNF", d.ValorTotal, 16},
                     {"vProd", d.TotalProdutos, 16}, {"vDesc", d.Descontos, 16}, {"vOutro", d.DespesasAcessorias, 16},
                     {"vIPI", d.ValorIPINota, 16}, {"vFrete", d.ValorFrete, 16}, {"vST", d.SubstituicaoICMS, 16},
                     {"vTPrest", d.valorServico, 16}};
    for (const auto& c : cabecalho) ConfereCampoDocumento(c.tag, c.valor, c.maximo);
    for (const ItemDocumento& i : d.itens) {
        ConfereCampoDocumento("cProd", i.cProd, 60);
        ConfereCampoDocumento("xProd", i.xProd, 120);
        ConfereCampoDocumento("qCom", i.qCom, 16);
        ConfereCampoDocumento("uCom", i.uCom, 6);
        ConfereCampoDocumento("vUnCom", i.vUnCom, 22);
        ConfereCampoDocumento("vProd", i.vProd, 16);
        ConfereCampoDocumento("CFOP", i.CFOP, 4);
    }
    for (const DuplicataDocumento& u : d.duplicatas) {
        ConfereCampoDocumento("nDup", u.nDup, 60);
        ConfereCampoDocumento("vDup", u.vDup, 16);
    }
}

} // namespace

// Only the exact text "NFE" selects an invoice; any other species is read as a CT-e. The Geracao
// picks the layout: for NF-e V3 is 4.00, V2 is 3.10 and V1 is 2.00, while a CT-e goes through the
// 2.00 binding for V3 and V2 and the 1.04 one for V1.
Documento LeDocumento(const std::string& xml, const std::string& especie, Geracao g) {
    // Comes before parsing, so the size is checked before a tree is built from the text.
    purchases::ConfereTamanhoDocumento(xml);
    auto doc = binding::Document::create();
    doc->setXml(xml);
    Documento d;
    d.nfe = especie == "NFE";
    switch (g) {
    case Geracao::V3:
        if (d.nfe) leNFe(fiscalxml::procNFe_v400::GetnfeProc(doc), d);
        else leCTeV200(doc, d);
        break;
    case Geracao::V2:
        if (d.nfe) leNFe(fiscalxml::procNFe_v310::GetnfeProc(doc), d);
        else leCTeV200(doc, d);
        break;
    case Geracao::V1:
        if (d.nfe) leNFe(fiscalxml::procNFe_v200::GetnfeProc(doc), d);
        else leCTeProcessado(fiscalxml::procCTe_v104::GetcteProc(doc), d);
        break;
    }
    // Runs on the filled document, so the lengths are checked whichever branch read it.
    conferido(d);
    return d;
}

} // namespace supplierimport
