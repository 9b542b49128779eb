// Reading through the typed models against a plain pugixml walk of the same nodes;
// both take each value as a string, as the models return it. A first read binds
// anew and makes every wrapper; a re-read goes through wrappers already made.
// Activating a document (parsing; elements are listed for the lookups as these
// reach them) is measured apart, against a plain parse; opening a document from
// its text and a first read, against a plain parse and walk.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "bench/Ratios.h"
#include "fiscalxml/procCTe_v200/procCTe_v200.h"
#include "fiscalxml/procNFe_v400/procNFe_v400.h"

namespace {

// Binary mode keeps the fixture's bytes as they are, line ends included. A file that can't be
// opened gives an empty string here, with no error raised.
std::string readFile(const std::string& name) {
    std::ifstream in(std::string(FISCALXML_FIXTURES) + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A printf format with three conversions, all fed the item number by bigNfe: item 7 becomes
// nItem="7", cProd 00007 and xProd PRODUTO 7. A literal percent sign added here must be doubled.
// The amounts agree with each other: 12.5 x 31.90 = 398.75, and 12% of that is the 47.85 of vICMS.
// The closing newline puts whitespace between one det and the next.
const char* Item =
    "<det nItem=\"%d\"><prod><cProd>%05d</cProd><cEAN>SEM GTIN</cEAN><xProd>PRODUTO %d</xProd><NCM>02013000</NCM>"
    "<CFOP>5101</CFOP><uCom>KG</uCom><qCom>12.5000</qCom><vUnCom>31.9000</vUnCom><vProd>398.75</vProd>"
    "<vFrete>4.10</vFrete><vDesc>1.00</vDesc><vOutro>0.50</vOutro><indTot>1</indTot></prod><imposto><ICMS><ICMS00>"
    "<orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>398.75</vBC><pICMS>12.00</pICMS><vICMS>47.85</vICMS></ICMS00>"
    "</ICMS><IPI><cEnq>999</cEnq><IPITrib><CST>50</CST><vBC>398.75</vBC><pIPI>5.00</pIPI><vIPI>19.94</vIPI>"
    "</IPITrib></IPI><PIS><PISAliq><CST>01</CST><vBC>398.75</vBC><pPIS>1.65</pPIS><vPIS>6.58</vPIS></PISAliq></PIS>"
    "<COFINS><COFINSAliq><CST>01</CST><vBC>398.75</vBC><pCOFINS>7.60</pCOFINS><vCOFINS>30.31</vCOFINS>"
    "</COFINSAliq></COFINS></imposto></det>\n";

// Builds the document in memory, so its size is set by the argument alone. Items are numbered from
// 1; with zero items infNFe holds just its ide.
std::string bigNfe(int items) {
    std::string text = "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><NFe><infNFe "
                       "versao=\"4.00\" Id=\"NFe1\"><ide><nNF>1</nNF></ide>\n";
    // One expanded item takes roughly half of this buffer. snprintf cuts what does not fit instead
    // of overrunning, and a cut item would leave the XML malformed, so a longer template may need
    // a larger buffer.
    char buf[2048];
    for (int i = 1; i <= items; ++i) {
        std::snprintf(buf, sizeof buf, Item, i, i, i);
        text += buf;
    }
    return text + "</infNFe></NFe></nfeProc>";
}

// Sums the byte lengths of the values, which gives the reads a result that the benchmark can keep
// alive. Item 1 adds 87: 53 from nItem and prod, 18 from ICMS, 7 from IPI, 4 from vPIS and 5 from
// vCOFINS. Items 10 to 99 add 89 and items 100 to 500 add 91, as nItem and xProd each grow by a
// digit, so 500 items give 45284. plainNfeItems must read the same fields, or the two times no
// longer measure equal work.
size_t readItems(const fiscalxml::procNFe_v400::IXMLTNfeProc& root) {
    size_t total = 0;
    auto dets = root->Get_NFe()->Get_InfNFe()->Get_Det();
    // The count is taken once, before the first item, so the loop does not pay for it at each
    // step.
    for (int i = 0, n = dets->count(); i < n; ++i) {
        auto det = dets->Get_Item(i);
        total += det->Get_NItem().size();
        auto prod = det->Get_Prod();
        total += prod->Get_CProd().size() + prod->Get_XProd().size() + prod->Get_CFOP().size() +
                 prod->Get_UCom().size() + prod->Get_QCom().size() + prod->Get_VUnCom().size() +
                 prod->Get_VProd().size() + prod->Get_VFrete().size() + prod->Get_VDesc().size() +
                 prod->Get_VOutro().size();
        auto tax = det->Get_Imposto();
        auto icms = tax->Get_ICMS()->Get_ICMS00();
        total += icms->Get_CST().size() + icms->Get_VBC().size() + icms->Get_PICMS().size() + icms->Get_VICMS().size();
        auto ipi = tax->Get_IPI()->Get_IPITrib();
        total += ipi->Get_CST().size() + ipi->Get_VIPI().size();
        total += tax->Get_PIS()->Get_PISAliq()->Get_VPIS().size();
        total += tax->Get_COFINS()->Get_COFINSAliq()->Get_VCOFINS().size();
    }
    return total;
}

// Binding and a first read of every item: the node wrappers are made as the walk goes.
void NfeItemsThroughModel(benchmark::State& state) {
    auto doc = fiscalxml::binding::Document::create();
    doc->setXml(bigNfe(500));
    // Activated ahead of the loop, which keeps the parse out of the time measured.
    doc->setActive(true);
    // GetnfeProc stands inside the loop on purpose: calling it on every pass is what makes each
    // one a first read. Moved out, this would measure the same as NfeItemsThroughBoundModel.
    for (auto _ : state) benchmark::DoNotOptimize(readItems(fiscalxml::procNFe_v400::GetnfeProc(doc)));
}
BENCHMARK(NfeItemsThroughModel);

// Reading again through a binding whose wrappers exist.
void NfeItemsThroughBoundModel(benchmark::State& state) {
    auto doc = fiscalxml::binding::Document::create();
    doc->setXml(bigNfe(500));
    // The root is obtained once and held for the whole run, so the wrappers made during the first
    // pass serve the later ones.
    auto root = fiscalxml::procNFe_v400::GetnfeProc(doc);
    for (auto _ : state) benchmark::DoNotOptimize(readItems(root));
}
BENCHMARK(NfeItemsThroughBoundModel);

// The baseline for readItems: the same fields in the same order, summed the same way. Nothing here
// compares the two totals, so a field added to one function has to be added to the other by hand.
size_t plainNfeItems(const pugi::xml_document& dom) {
    // The std::string looks needless but is part of the measure: it pays for the copy that the
    // models' getters also make. A missing element is a null node in pugixml, whose child_value is
    // an empty string, so it adds 0.
    auto size = [](pugi::xml_node n) { return std::string(n.child_value()).size(); };
    size_t total = 0;
    pugi::xml_node inf = dom.child("nfeProc").child("NFe").child("infNFe");
    // Stepping by name passes over the whitespace nodes between items; the loop ends at the null
    // node after the last det.
    for (pugi::xml_node det = inf.child("det"); det; det = det.next_sibling("det")) {
        total += std::string(det.attribute("nItem").value()).size();
        pugi::xml_node prod = det.child("prod");
        for (const char* f : {"cProd", "xProd", "CFOP", "uCom", "qCom", "vUnCom", "vProd", "vFrete", "vDesc", "vOutro"})
            total += size(prod.child(f));
        pugi::xml_node tax = det.child("imposto");
        pugi::xml_node icms = tax.child("ICMS").child("ICMS00");
        for (const char* f : {"CST", "vBC", "pICMS", "vICMS"}) total += size(icms.child(f));
        pugi::xml_node ipi = tax.child("IPI").child("IPITrib");
        total += size(ipi.child("CST")) + size(ipi.child("vIPI"));
        total += size(tax.child("PIS").child("PISAliq").child("vPIS"));
        total += size(tax.child("COFINS").child("COFINSAliq").child("vCOFINS"));
    }
    return total;
}

void NfeItemsPlainWalk(benchmark::State& state) {
    std::string text = bigNfe(500);
    pugi::xml_document dom;
    // parse_default drops text made only of whitespace; parse_ws_pcdata keeps it, so the newlines
    // between items become nodes in this tree. The parse is done before timing starts.
    dom.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata);
    for (auto _ : state) benchmark::DoNotOptimize(plainNfeItems(dom));
}
BENCHMARK(NfeItemsPlainWalk);

// The CT-e counterpart of readItems, over a smaller document with more varied paths: attributes,
// single groups and three repeated lists (Comp, infNFe and dup). plainCte has to follow any change
// in the fields read here.
size_t readCte(const fiscalxml::procCTe_v200::IXMLCteProc& root) {
    size_t total = 0;
    auto inf = root->Get_CTe()->Get_InfCte();
    auto ide = inf->Get_Ide();
    total += root->Get_Versao().size() + inf->Get_Id().size() + ide->Get_DhEmi().size() + ide->Get_NCT().size() +
             ide->Get_Serie().size() + ide->Get_CFOP().size() + ide->Get_CMunIni().size() +
             ide->Get_CMunFim().size() + ide->Get_UFIni().size() + ide->Get_UFFim().size();
    total += inf->Get_Emit()->Get_CNPJ().size() + inf->Get_Dest()->Get_CPF().size() +
             inf->Get_Rem()->Get_EnderReme()->Get_XMun().size();
    auto v = inf->Get_VPrest();
    total += v->Get_VTPrest().size();
    // Each component is fetched by index twice, once per field, so the lookup in the list is part
    // of the time measured; the plain walk holds on to the node instead.
    for (int i = 0, n = v->Get_Comp()->count(); i < n; ++i)
        total += v->Get_Comp()->Get_Item(i)->Get_XNome().size() + v->Get_Comp()->Get_Item(i)->Get_VComp().size();
    auto g = inf->Get_Imp()->Get_ICMS()->Get_ICMS90();
    total += g->Get_CST().size() + g->Get_VBC().size() + g->Get_PICMS().size() + g->Get_VICMS().size();
    auto nfes = inf->Get_InfCTeNorm()->Get_InfDoc()->Get_InfNFe();
    for (int i = 0, n = nfes->count(); i < n; ++i) total += nfes->Get_Item(i)->Get_Chave().size();
    auto dups = inf->Get_InfCTeNorm()->Get_Cobr()->Get_Dup();
    for (int i = 0, n = dups->count(); i < n; ++i)
        total += dups->Get_Item(i)->Get_VDup().size() + dups->Get_Item(i)->Get_DVenc().size();
    total += root->Get_ProtCTe()->Get_InfProt()->Get_NProt().size();
    return total;
}

// Binding and a first read of the fields.
void CteThroughModel(benchmark::State& state) {
    auto doc = fiscalxml::binding::Document::create();
    doc->setXml(readFile("cte200_proc.xml"));
    doc->setActive(true);
    // Binds anew on each pass, on a document already active, as in the NF-e first read.
    for (auto _ : state) benchmark::DoNotOptimize(readCte(fiscalxml::procCTe_v200::GetcteProc(doc)));
}
BENCHMARK(CteThroughModel);

// Reading again through a binding whose wrappers exist.
void CteThroughBoundModel(benchmark::State& state) {
    auto doc = fiscalxml::binding::Document::create();
    doc->setXml(readFile("cte200_proc.xml"));
    auto root = fiscalxml::procCTe_v200::GetcteProc(doc);
    for (auto _ : state) benchmark::DoNotOptimize(readCte(root));
}
BENCHMARK(CteThroughBoundModel);

// Reads what readCte reads, with the attributes versao and Id taken apart from the element values.
// An absent group yields null nodes all the way down and adds 0, without any check.
size_t plainCte(const pugi::xml_document& dom) {
    auto size = [](pugi::xml_node n) { return std::string(n.child_value()).size(); };
    size_t total = 0;
    pugi::xml_node root = dom.child("cteProc");
    pugi::xml_node inf = root.child("CTe").child("infCte");
    pugi::xml_node ide = inf.child("ide");
    total += std::string(root.attribute("versao").value()).size() + std::string(inf.attribute("Id").value()).size();
    for (const char* f : {"dhEmi", "nCT", "serie", "CFOP", "cMunIni", "cMunFim", "UFIni", "UFFim"})
        total += size(ide.child(f));
    total += size(inf.child("emit").child("CNPJ")) + size(inf.child("dest").child("CPF")) +
             size(inf.child("rem").child("enderReme").child("xMun"));
    pugi::xml_node v = inf.child("vPrest");
    total += size(v.child("vTPrest"));
    for (pugi::xml_node c = v.child("Comp"); c; c = c.next_sibling("Comp"))
        total += size(c.child("xNome")) + size(c.child("vComp"));
    pugi::xml_node g = inf.child("imp").child("ICMS").child("ICMS90");
    for (const char* f : {"CST", "vBC", "pICMS", "vICMS"}) total += size(g.child(f));
    pugi::xml_node norm = inf.child("infCTeNorm");
    // Repeated elements are followed from sibling to sibling, with no count or index as in the
    // model.
    for (pugi::xml_node c = norm.child("infDoc").child("infNFe"); c; c = c.next_sibling("infNFe"))
        total += size(c.child("chave"));
    for (pugi::xml_node c = norm.child("cobr").child("dup"); c; c = c.next_sibling("dup"))
        total += size(c.child("vDup")) + size(c.child("dVenc"));
    total += size(root.child("protCTe").child("infProt").child("nProt"));
    return total;
}

void CtePlainWalk(benchmark::State& state) {
    // The fixture is read from disk once, outside the timed loop.
    std::string text = readFile("cte200_proc.xml");
    pugi::xml_document dom;
    dom.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata);
    for (auto _ : state) benchmark::DoNotOptimize(plainCte(dom));
}
BENCHMARK(CtePlainWalk);

// The text is built once; creating the document, handing it the text, activating it and letting it
// go at the end of the pass are all timed.
void NfeActivate(benchmark::State& state) {
    std::string text = bigNfe(500);
    for (auto _ : state) {
        auto doc = fiscalxml::binding::Document::create();
        doc->setXml(text);
        doc->setActive(true);
        benchmark::DoNotOptimize(doc.get());
    }
}
BENCHMARK(NfeActivate);

void NfePlainParse(benchmark::State& state) {
    std::string text = bigNfe(500);
    for (auto _ : state) {
        // Declared inside the loop so that each pass starts from an empty document and also pays
        // for freeing the tree, as NfeActivate does with its own.
        pugi::xml_document dom;
        dom.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata);
        // Hands the address of the first node to the benchmark, so that the parse counts as used.
        benchmark::DoNotOptimize(dom.first_child().internal_object());
    }
}
BENCHMARK(NfePlainParse);


// Opening from the text and a first read, as a window that imports a document does.
void NfeOpenAndRead(benchmark::State& state) {
    std::string text = bigNfe(500);
    for (auto _ : state) {
        auto doc = fiscalxml::binding::Document::create();
        // There is no setActive call here: the binding below starts from a document that has been
        // given just its text.
        doc->setXml(text);
        benchmark::DoNotOptimize(readItems(fiscalxml::procNFe_v400::GetnfeProc(doc)));
    }
}
BENCHMARK(NfeOpenAndRead);

void NfePlainParseAndWalk(benchmark::State& state) {
    std::string text = bigNfe(500);
    for (auto _ : state) {
        pugi::xml_document dom;
        dom.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata);
        // Parse and walk are timed together, the same span of work as NfeOpenAndRead.
        benchmark::DoNotOptimize(plainNfeItems(dom));
    }
}
BENCHMARK(NfePlainParseAndWalk);

void CteOpenAndRead(benchmark::State& state) {
    std::string text = readFile("cte200_proc.xml");
    for (auto _ : state) {
        auto doc = fiscalxml::binding::Document::create();
        doc->setXml(text);
        benchmark::DoNotOptimize(readCte(fiscalxml::procCTe_v200::GetcteProc(doc)));
    }
}
BENCHMARK(CteOpenAndRead);

void CtePlainParseAndWalk(benchmark::State& state) {
    std::string text = readFile("cte200_proc.xml");
    for (auto _ : state) {
        pugi::xml_document dom;
        dom.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata);
        benchmark::DoNotOptimize(plainCte(dom));
    }
}
BENCHMARK(CtePlainParseAndWalk);

}  // namespace

int main(int argc, char** argv) {
    // Each row names a model benchmark and the plain one it is set against. The names are strings
    // that must match the functions registered with BENCHMARK, so renaming a function means
    // changing its row too. The two plain walks each serve two rows, first read and re-read,
    // because a walk over a parsed tree has no binding step to tell apart.
    return bench::runWithRatios(argc, argv,
                                {{"NF-e first read", "NfeItemsThroughModel", "NfeItemsPlainWalk", 2},
                                 {"NF-e re-read", "NfeItemsThroughBoundModel", "NfeItemsPlainWalk", 1.5},
                                 {"CT-e first read", "CteThroughModel", "CtePlainWalk", 2},
                                 {"CT-e re-read", "CteThroughBoundModel", "CtePlainWalk", 1.5},
                                 {"NF-e activation", "NfeActivate", "NfePlainParse", 0},
                                 {"NF-e opened and read", "NfeOpenAndRead", "NfePlainParseAndWalk", 2},
                                 {"CT-e opened and read", "CteOpenAndRead", "CtePlainParseAndWalk", 2}});
}
