// Rules of the binding layer, shown through the CT-e 2.00 model.
#include <gtest/gtest.h>
#include <vector>

#include "TestSupport.h"
#include "fiscalxml/procCTe_v104/procCTe_v104.h"
#include "fiscalxml/procCTe_v200/procCTe_v200.h"

using namespace fiscalxml;
using fiscalxml::testing::documentWith;
using fiscalxml::testing::errorOf;
using fiscalxml::testing::occurrences;
namespace c2 = fiscalxml::procCTe_v200;
namespace c1 = fiscalxml::procCTe_v104;

namespace {

// The checks compare against this constant, but several tests spell the same address out inside
// their XML literals, so a change here has to be carried into those strings as well.
const std::string Ns = "http://www.portalfiscal.inf.br/cte";

// Wraps the content in a fixed cteProc, CTe and infCte skeleton with no white space of its own, so
// child positions and whole-text comparisons depend on what the test passes in. The content is
// pasted in unescaped and must already be XML; rootAttrs follows the versao attribute directly and
// so has to begin with a space.
std::string cte(const std::string& infCteContent, const std::string& rootAttrs = "") {
    return "<cteProc xmlns=\"" + Ns + "\" versao=\"2.00\"" + rootAttrs + "><CTe><infCte versao=\"2.00\" Id=\"CTe1\">" +
           infCteContent + "</infCte></CTe></cteProc>";
}

}  // namespace

// Asking an empty document for its root builds one in the model's namespace instead of failing.
// After the binding and one read of the version, the text carries versao="", so a document that
// was merely looked at can already hold content.
TEST(Binding, DocumentWithoutElementGetsTheRoot) {
    auto doc = binding::Document::create();
    auto root = c2::GetcteProc(doc);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->namespaceURI(), Ns);
    EXPECT_EQ(root->Get_Versao(), "");
    EXPECT_EQ(doc->xml(), "<cteProc xmlns=\"" + Ns + "\" versao=\"\"/>");
}

// Name and namespace of the root must both fit. The cases go wrong in turn by root name, by a
// missing namespace, by a foreign namespace, and by both name and namespace. The version number
// takes no part: the 1.04 and the 2.00 model refuse the same texts, and another test binds versao
// 3.00 through the 2.00 model.
TEST(Binding, RootOfAnotherKindIsRefused) {
    const char* cases[] = {
        "<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte/></CTe>",
        "<cteProc versao=\"2.00\"><CTe/></cteProc>",
        "<cteProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"2.00\"/>",
        "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"/>",
    };
    // The second binding runs on the document the first one has just refused, so a refusal must
    // leave the document able to be asked again and to give the same answer.
    for (const char* text : cases) {
        auto doc = documentWith(text);
        EXPECT_THROW(c2::GetcteProc(doc), binding::InterfaceCastError) << text;
        EXPECT_EQ(errorOf([&] { c1::GetcteProc(doc); }), "Interface not supported") << text;
    }
}

// The reader's faults reach a clerk (the supplier import shows them): in Portuguese, the reader's
// own words after them; a document of another kind gives the platform's own words.
TEST(Binding, TheReadersFaultsAreToldInPortugueseWithItsWordsAfter) {
    auto doc = binding::Document::create();
    EXPECT_EQ(errorOf([&] { doc->loadFromFile("/nao/existe/nota.xml"); }),
              "Não foi possível abrir o arquivo XML \"/nao/existe/nota.xml\" (Cannot open file)");
    // The position is a zero-based offset into the text. The opening <cteProc> takes 9 characters
    // and <CTe> 5, so the faulty end tag starts at 14 and its name, after the two characters "</",
    // at 16.
    EXPECT_EQ(errorOf([&] { c2::GetcteProc(documentWith("<cteProc><CTe></cteProc>")); }),
              "O texto não é um XML válido: a marca de fim não corresponde à de início, na posição 16 (Start-end tags "
              "mismatch)");
    // The declaration is 21 characters long, so position 21 is the end of the text: the reader got
    // through it without meeting an element.
    EXPECT_EQ(errorOf([&] { c2::GetcteProc(documentWith("<?xml version=\"1.0\"?>")); }),
              "O texto não é um XML válido: sem elemento principal, na posição 21 (No document element found)");
    EXPECT_EQ(errorOf([&] { c2::GetcteProc(documentWith("<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\"/>")); }),
              "Interface not supported");
}

TEST(Binding, TextThatIsNotXmlFailsToParse) {
    const char* cases[] = {"not xml at all", "<cteProc xmlns=\"x\"><CTe>", "<a></b>", "\x01\x02<<>>", "<?xml version=\"1.0\"?>"};
    for (const char* text : cases) {
        // Creating the document stands outside the throwing expression, so handing over broken
        // text must not raise by itself. The parse fault comes out at the binding call, and the
        // document must then still report itself inactive.
        auto doc = documentWith(text);
        EXPECT_THROW(c2::GetcteProc(doc), binding::XmlParseError) << text;
        EXPECT_FALSE(doc->active());
    }
}

TEST(Binding, NamespaceLetterCaseIsIgnoredButNamesAreExact) {
    // Two rules meet in this text. The namespace differs from the model's in letter case and is
    // still accepted, while infCTe differs from infCte in one letter's case and is passed over, so
    // the Id comes from the second element.
    auto doc = documentWith("<cteProc xmlns=\"HTTP://www.PortalFiscal.inf.br/CTE\" versao=\"3.00\"><CTe><infCTe/>"
                            "<infCte Id=\"X\"/></CTe></cteProc>");
    auto root = c2::GetcteProc(doc);
    EXPECT_EQ(root->Get_Versao(), "3.00");
    EXPECT_EQ(root->Get_CTe()->Get_InfCte()->Get_Id(), "X");
}

TEST(Binding, PrefixedDocumentReadsLikeThePlainOne) {
    auto doc = documentWith("<c:cteProc xmlns:c=\"" + Ns + "\" versao=\"2.00\"><c:CTe><c:infCte Id=\"P\"><c:emit>"
                            "<c:CNPJ>123</c:CNPJ></c:emit><emit><CNPJ>999</CNPJ></emit></c:infCte></c:CTe></c:cteProc>");
    auto inf = c2::GetcteProc(doc)->Get_CTe()->Get_InfCte();
    // the unprefixed emit is in no namespace, so it is not the member
    EXPECT_EQ(inf->Get_Emit()->Get_CNPJ(), "123");
    EXPECT_EQ(inf->Get_Id(), "P");
    // IE is absent, so the write creates it. The new element takes over its parent's prefix and
    // becomes c:IE; without the prefix it would lie in no namespace here and would not be read
    // back as the member.
    inf->Get_Emit()->Set_IE("ISENTO");
    EXPECT_NE(doc->xml().find("<c:IE>ISENTO</c:IE>"), std::string::npos) << doc->xml();
    // vPrest is absent too and comes into being on the way to its list, so this one line adds both
    // vPrest and a Comp.
    auto comp = inf->Get_VPrest()->Get_Comp()->Add();
    comp->Set_VComp("1.00");
    EXPECT_EQ(comp->nodeName(), "c:Comp");
    EXPECT_EQ(inf->Get_VPrest()->Get_Comp()->count(), 1);
    // New nodes are indented by depth. Counting from the root, CTe is level 1, infCte 2, vPrest 3,
    // Comp 4 and vComp 5, hence the five tabs. The end tag of Comp follows directly, with no line
    // break before it.
    EXPECT_NE(doc->xml().find("<c:Comp>\n\t\t\t\t\t<c:vComp>1.00</c:vComp></c:Comp>"), std::string::npos) << doc->xml();
}

TEST(Binding, WithoutAutoPrefixListItemsDeclareTheNamespace) {
    auto doc = documentWith("<c:cteProc xmlns:c=\"" + Ns + "\"><c:CTe><c:infCte><c:vPrest/></c:infCte></c:CTe></c:cteProc>");
    // Both options must be set before Add, since they decide how the new element is written:
    // without the prefix it has to declare the namespace itself to count as a list item, and
    // without indenting the expected text has no white space.
    doc->options.autoPrefix = false;
    doc->options.nodeAutoIndent = false;
    auto comps = c2::GetcteProc(doc)->Get_CTe()->Get_InfCte()->Get_VPrest()->Get_Comp();
    auto comp = comps->Add();
    EXPECT_EQ(comp->nodeName(), "Comp");
    EXPECT_EQ(comp->namespaceURI(), Ns);
    EXPECT_EQ(comps->count(), 1);
    EXPECT_NE(doc->xml().find("<c:vPrest><Comp xmlns=\"" + Ns + "\"/></c:vPrest>"), std::string::npos) << doc->xml();
}

// Reading an absent text member returns an empty string but also adds the empty element, so a
// getter can change the document. The new element goes after the last child, wherever the schema
// would place it.
TEST(Binding, AbsentTextMemberIsCreatedAtTheEnd) {
    auto doc = documentWith(cte("<emit><CNPJ>1</CNPJ><enderEmit><UF>SP</UF></enderEmit></emit>"));
    auto emit = c2::GetcteProc(doc)->Get_CTe()->Get_InfCte()->Get_Emit();
    EXPECT_EQ(emit->Get_IE(), "");  // IE belongs before enderEmit, but goes last
    auto last = emit->childNodes().get(emit->childNodes().count() - 1);
    EXPECT_EQ(last->nodeName(), "IE");
    emit->Set_IE("123");
    // One occurrence shows that the write filled the element the earlier read had created and did
    // not add a second.
    EXPECT_EQ(occurrences(doc->xml(), "<IE>"), 1);
    EXPECT_EQ(emit->Get_IE(), "123");
    emit->Set_XFant("NOVO");  // written absent: also after everything
    EXPECT_EQ(emit->childNodes().get(emit->childNodes().count() - 1)->nodeName(), "xFant");
    EXPECT_NE(doc->xml().find("<IE>123</IE>"), std::string::npos);
}

// Trying the alternatives of a choice one after the other leaves an empty element behind for those
// that were absent, in the order they were asked for: ICMS45 from the input, then ICMS00, then
// ICMS20. Code that must not alter the document can probe with findNode on the child list, which
// returns an empty result for an absent name.
TEST(Binding, ReadingAlternativesLeavesEmptyElements) {
    auto doc = documentWith(cte("<imp><ICMS><ICMS45><CST>40</CST></ICMS45></ICMS></imp>"));
    auto icms = c2::GetcteProc(doc)->Get_CTe()->Get_InfCte()->Get_Imp()->Get_ICMS();
    EXPECT_EQ(icms->Get_ICMS00()->Get_CST(), "");
    EXPECT_EQ(icms->Get_ICMS20()->Get_CST(), "");
    EXPECT_EQ(icms->Get_ICMS45()->Get_CST(), "40");
    std::string xml = doc->xml();
    EXPECT_LT(xml.find("<ICMS45>"), xml.find("<ICMS00>"));
    EXPECT_LT(xml.find("<ICMS00>"), xml.find("<ICMS20>"));
}

TEST(Binding, TextOfAnElementWithOtherContentFails) {
    struct Case {
        const char* content;
        const char* error;
    } cases[] = {
        {"<compl><xObs><b>x</b></xObs></compl>", "Element \"xObs\" does not contain a single text node"},
        {"<compl><xObs>a<!--c--></xObs></compl>", "Element \"xObs\" does not contain a single text node"},
        {"<compl><xObs>a<![CDATA[b]]></xObs></compl>", "Element \"xObs\" does not contain a single text node"},
    };
    // Reading and writing fail alike, so a setter does not quietly replace mixed content. The
    // cases hold a child element, a text followed by a comment, and a text followed by a CDATA
    // section; the last two have two child nodes where one is allowed.
    for (const Case& c : cases) {
        auto doc = documentWith(cte(c.content));
        auto compl_ = c2::GetcteProc(doc)->Get_CTe()->Get_InfCte()->Get_Compl();
        EXPECT_EQ(errorOf([&] { compl_->Get_XObs(); }), c.error) << c.content;
        EXPECT_EQ(errorOf([&] { compl_->Set_XObs("z"); }), c.error) << c.content;
    }
    // A CDATA section standing alone counts as the single text node, and its content is returned
    // without the CDATA marks.
    auto doc = documentWith(cte("<compl><xObs><![CDATA[a < b]]></xObs></compl>"));
    EXPECT_EQ(c2::GetcteProc(doc)->Get_CTe()->Get_InfCte()->Get_Compl()->Get_XObs(), "a < b");
}

TEST(Binding, TextReadsBackExactly) {
    // Leading and trailing blanks, entities and a character reference are mixed on purpose: the
    // blanks must survive and the references must come back decoded. The amount is text as well,
    // so 0150.50 keeps its leading zero and its last digit.
    auto doc = documentWith(cte("<compl><xObs>  A &amp; B &lt;C&gt; &#231;  </xObs><xEmi></xEmi></compl>"
                                "<vPrest><vTPrest>0150.50</vTPrest></vPrest>"));
    auto inf = c2::GetcteProc(doc)->Get_CTe()->Get_InfCte();
    EXPECT_EQ(inf->Get_Compl()->Get_XObs(), "  A & B <C> ç  ");
    EXPECT_EQ(inf->Get_Compl()->Get_XEmi(), "");
    EXPECT_EQ(inf->Get_VPrest()->Get_VTPrest(), "0150.50");
    inf->Get_Compl()->Set_XEmi("x & <y>");
    EXPECT_EQ(inf->Get_Compl()->Get_XEmi(), "x & <y>");
    EXPECT_NE(doc->xml().find("<xEmi>x &amp; &lt;y&gt;</xEmi>"), std::string::npos);
}

// A typed member over an element that occurs several times stands for the first occurrence, for
// reading and for writing. The later ones stay untouched and are reached through the child list,
// here at position 1.
TEST(Binding, RepeatedElementAsTypedChildReachesTheFirst) {
    auto doc = documentWith(cte("<compl><ObsCont xCampo=\"A\"><xTexto>1</xTexto></ObsCont>"
                                "<ObsCont xCampo=\"B\"><xTexto>2</xTexto></ObsCont></compl>"));
    auto compl_ = c2::GetcteProc(doc)->Get_CTe()->Get_InfCte()->Get_Compl();
    EXPECT_EQ(compl_->Get_ObsCont()->Get_XCampo(), "A");
    compl_->Get_ObsCont()->Set_XTexto("9");
    EXPECT_NE(doc->xml().find("<xTexto>9</xTexto></ObsCont><ObsCont xCampo=\"B\"><xTexto>2</xTexto>"), std::string::npos);
    auto second = compl_->childNodes().get(1);
    EXPECT_EQ(second->attribute("xCampo"), "B");
}

// Within one binding an element has one wrapper, whichever way it is reached: by typed getter, by
// name in the child list or as the document element. Callers may therefore compare nodes by
// pointer, but not across two bindings of the same document, which give different wrappers.
TEST(Binding, SameElementGivesTheSameNode) {
    auto doc = documentWith(cte("<ide><cUF>35</cUF></ide>"));
    auto root = c2::GetcteProc(doc);
    auto a = root->Get_CTe()->Get_InfCte()->Get_Ide();
    auto b = root->Get_CTe()->Get_InfCte()->Get_Ide();
    EXPECT_EQ(a.get(), b.get());
    auto viaList = root->Get_CTe()->Get_InfCte()->childNodes().findNode("ide");
    EXPECT_EQ(viaList.get(), a.get());
    EXPECT_EQ(root.get(), doc->documentElement().get());
}

TEST(Binding, ListIndexesAndBounds) {
    auto doc = documentWith(cte("<compl><fluxo><xOrig>A</xOrig><pass><xPass>1</xPass></pass><pass><xPass>2</xPass>"
                                "</pass><pass><xPass>3</xPass></pass><xDest>B</xDest><xRota>R</xRota></fluxo></compl>"));
    auto fluxo = c2::GetcteProc(doc)->Get_CTe()->Get_InfCte()->Get_Compl()->Get_Fluxo();
    auto pass = fluxo->Get_Pass();
    ASSERT_EQ(pass->count(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(pass->Get_Item(i)->Get_XPass(), std::to_string(i + 1));
    // Item indexes run from 0 to count - 1, so with three items 3 is the first one refused. The
    // message carries the index that was asked for.
    EXPECT_EQ(errorOf([&] { pass->Get_Item(3); }), "List index out of bounds (3)");
    EXPECT_EQ(errorOf([&] { pass->Get_Item(-1); }), "List index out of bounds (-1)");
    EXPECT_THROW(pass->Get_Item(3), binding::ListError);
    // the same wrapper through the list and through the child list
    EXPECT_EQ(pass->Get_Item(1).get(), fluxo->childNodes().get(2).get());

    pass->Add()->Set_XPass("4");  // after xDest and xRota
    EXPECT_EQ(pass->count(), 4);
    EXPECT_EQ(pass->Get_Item(3)->Get_XPass(), "4");
    std::string xml = doc->xml();
    EXPECT_LT(xml.find("<xRota>"), xml.find("<xPass>4</xPass>"));

    // Insert takes a position among the children of the owner, not an index in the list. Position
    // 0 is therefore in front of xOrig, and the new pass also becomes item 0. With the three from
    // the input and the one added above, the count is 5.
    pass->Insert(0)->Set_XPass("0");  // before every child
    EXPECT_EQ(fluxo->childNodes().get(0)->nodeName(), "pass");
    EXPECT_EQ(pass->Get_Item(0)->Get_XPass(), "0");
    EXPECT_EQ(pass->count(), 5);
}

// A repeated member behaves unlike a single one: when there are no items it gives an empty list
// and adds nothing. The input has to contain compl and fluxo for this to hold, because the getters
// on the way would create them if they were absent.
TEST(Binding, ReadingAListCreatesNothing) {
    auto doc = documentWith(cte("<compl><fluxo><xOrig>A</xOrig></fluxo></compl>"));
    auto before = doc->xml();
    auto fluxo = c2::GetcteProc(doc)->Get_CTe()->Get_InfCte()->Get_Compl()->Get_Fluxo();
    EXPECT_EQ(fluxo->Get_Pass()->count(), 0);
    EXPECT_EQ(doc->xml(), before);
}

TEST(Binding, InsertCountsWhiteSpaceNodes) {
    auto doc = documentWith(cte("<compl>\n<fluxo>\n\t<xOrig>A</xOrig>\n\t<pass><xPass>1</xPass></pass>\n</fluxo></compl>"));
    auto fluxo = c2::GetcteProc(doc)->Get_CTe()->Get_InfCte()->Get_Compl()->Get_Fluxo();
    // children: ws, xOrig, ws, pass, ws
    ASSERT_EQ(fluxo->childNodes().count(), 5);
    // Child 2 is the white space before the existing pass. The new element takes that position,
    // which puts it ahead of the old pass and makes it item 0.
    auto inserted = fluxo->Get_Pass()->Insert(2);
    EXPECT_EQ(fluxo->childNodes().get(2).get(), inserted.get());
    EXPECT_EQ(fluxo->Get_Pass()->Get_Item(0).get(), inserted.get());
    // The count is taken again because the insert has changed it. A position equal to the count is
    // valid and appends, as the last insert shows; one more is out of range.
    int n = fluxo->childNodes().count();
    EXPECT_EQ(errorOf([&] { fluxo->Get_Pass()->Insert(n + 1); }), "Argument out of range");
    EXPECT_THROW(fluxo->Get_Pass()->Insert(-2), binding::ArgumentOutOfRange);
    auto appended = fluxo->Get_Pass()->Insert(fluxo->childNodes().count());
    EXPECT_EQ(fluxo->Get_Pass()->Get_Item(fluxo->Get_Pass()->count() - 1).get(), appended.get());
}

TEST(Binding, TextItemsAreTakenByNameUnlessAPrefixIsWritten) {
    // items of text are plain nodes: without prefixes their name alone makes them items
    const std::string sig = binding::SignatureNamespace;
    struct Case {
        std::string transform;
        std::vector<std::string> items;
    } cases[] = {
        {"<Transform><XPath>1</XPath><XPath xmlns=\"urn:other\">2</XPath><o:XPath xmlns:o=\"urn:other\">3</o:XPath>"
         "<o:XPath xmlns:o=\"" + sig + "\">4</o:XPath></Transform>",
         {"1", "2", "4"}},
        {"<s:Transform xmlns:s=\"" + sig + "\"><s:XPath>1</s:XPath><XPath xmlns=\"urn:other\">2</XPath>"
         "<XPath xmlns=\"" + sig + "\">3</XPath></s:Transform>",
         {"1", "3"}},
    };
    // When neither the parent nor the child has a prefix the name is enough, so item 2 is taken
    // although its namespace is foreign. Once one of them is prefixed the namespaces must match:
    // in the first case 3 drops out and 4 stays, in the second 2 drops out and 3 stays.
    for (const Case& c : cases) {
        auto doc = documentWith("<cteProc xmlns=\"" + Ns + "\"><CTe><Signature xmlns=\"" + sig +
                                "\"><SignedInfo><Reference><Transforms>" + c.transform +
                                "</Transforms></Reference></SignedInfo></Signature></CTe></cteProc>");
        auto t = c2::GetcteProc(doc)->Get_CTe()->Get_Signature()->Get_SignedInfo()->Get_Reference()->Get_Transforms()
                     ->Get_Transform(0);
        // This has to stop the test on a wrong count, since the loop below would otherwise index
        // past the end of the list.
        ASSERT_EQ(t->count(), int(c.items.size())) << c.transform;
        for (size_t i = 0; i < c.items.size(); ++i) EXPECT_EQ(t->Get_XPath(int(i)), c.items[i]) << c.transform;
    }
}

TEST(Binding, WithoutAutoCreationAbsentNodesAreErrors) {
    auto doc = documentWith(cte("<ide><cUF>35</cUF></ide>"));
    // With creation switched off, the getters that elsewhere add an empty element raise an error
    // naming the missing node. Members that are present read as before.
    doc->options.nodeAutoCreate = false;
    auto inf = c2::GetcteProc(doc)->Get_CTe()->Get_InfCte();
    EXPECT_EQ(inf->Get_Ide()->Get_CUF(), "35");
    EXPECT_EQ(errorOf([&] { inf->Get_Ide()->Get_CCT(); }), "Node \"cCT\" not found");
    EXPECT_EQ(errorOf([&] { inf->Get_Compl(); }), "Node \"compl\" not found");
    // The error names the first missing step on the path: toma03 fails before toma is asked for.
    EXPECT_EQ(errorOf([&] { inf->Get_Ide()->Get_Toma03()->Get_Toma(); }), "Node \"toma03\" not found");
    EXPECT_THROW(c2::GetcteProc(doc)->Get_ProtCTe()->Get_Versao(), binding::XmlDocError);
}

TEST(Binding, AbsentSignatureIsCreatedInItsNamespace) {
    auto doc = documentWith(cte("<ide/>"));
    auto cteNode = c2::GetcteProc(doc)->Get_CTe();
    // The member belongs to the signature namespace, not to the document's, so the created element
    // declares its own default namespace. The elements made below it by the next read need no
    // declaration again. If it were created in the document's namespace, the second Get_Signature
    // would not find it and would add another.
    auto sig = cteNode->Get_Signature();
    EXPECT_EQ(sig->namespaceURI(), binding::SignatureNamespace);
    EXPECT_EQ(sig->Get_SignedInfo()->Get_Reference()->Get_DigestValue(), "");
    EXPECT_EQ(cteNode->childNodes().get(cteNode->childNodes().count() - 1).get(), sig.get());
    EXPECT_NE(doc->xml().find("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"), std::string::npos);
    EXPECT_EQ(sig.get(), cteNode->Get_Signature().get());
}

TEST(Binding, SignatureInTheDocumentNamespaceIsNotTheMember) {
    std::string text = cte("<ide/>");
    // The inserted element has no declaration and so inherits the CT-e namespace. It shares the
    // member's name but not its namespace; the getter passes it by and creates a second Signature,
    // which explains the empty Id and the count of 2.
    text.insert(text.find("</CTe>"), "<Signature Id=\"wrong\"/>");
    auto doc = documentWith(text);
    auto cteNode = c2::GetcteProc(doc)->Get_CTe();
    EXPECT_EQ(cteNode->Get_Signature()->Get_Id(), "");
    EXPECT_EQ(occurrences(doc->xml(), "<Signature"), 2);
}

// A child that declares its own default namespace keeps it when its parent's children are
// first listed after a declaration was added elsewhere.
TEST(Binding, OwnDefaultNamespaceHoldsAfterADeclarationElsewhere) {
    const std::string sig = binding::SignatureNamespace;
    auto doc = documentWith("<cteProc xmlns=\"" + Ns + "\"><CTe><infCte/><Signature xmlns=\"" + sig +
                            "\" Id=\"S1\"/></CTe></cteProc>");
    auto root = c2::GetcteProc(doc);
    // The declaration must be added before Get_CTe is first called, because the case under test is
    // children that are listed after the change. If the Signature lost its own namespace there,
    // the getter would miss it, return an empty Id and add a second element.
    root->setAttribute("xmlns:d", Ns);
    EXPECT_EQ(root->Get_CTe()->Get_Signature()->Get_Id(), "S1");
    EXPECT_EQ(occurrences(doc->xml(), "<Signature"), 1);
}

TEST(Binding, BindingAgainDecidesTheRootClass) {
    auto doc = documentWith(cte("<ide><cUF>35</cUF></ide>"));
    auto v2 = c2::GetcteProc(doc);
    auto ide2 = v2->Get_CTe()->Get_InfCte()->Get_Ide();
    auto v1 = c1::GetcteProc(doc);
    // The two roots are of unrelated interface types, so both are cast to the common base before
    // the pointers can be compared.
    EXPECT_NE(static_cast<binding::Node*>(v1.get()), static_cast<binding::Node*>(v2.get()));
    // The latest binding decides the class of the document element: after the 1.04 model has been
    // bound, the same element no longer casts to the 2.00 root. The data underneath is shared, so
    // a write through either model is seen by both.
    EXPECT_THROW(binding::castTo<c2::TXMLCteProc>(doc->documentElement()), binding::InterfaceCastError);
    v1->Get_CTe()->Get_InfCte()->Get_Ide()->Set_CUF("41");
    EXPECT_EQ(ide2->Get_CUF(), "41");  // old nodes still address the same elements
    EXPECT_EQ(c2::GetcteProc(doc)->Get_CTe()->Get_InfCte()->Get_Ide()->Get_CUF(), "41");
}

// A held node keeps its own element and the children below it usable, but not its ancestors. Code
// that needs to walk upwards has to keep the document object as well.
TEST(Binding, NodesOutliveTheDocumentObject) {
    c2::IXMLIde ide;
    {
        auto doc = documentWith(cte("<ide><cUF>35</cUF></ide>"));
        ide = c2::GetcteProc(doc)->Get_CTe()->Get_InfCte()->Get_Ide();
    }
    EXPECT_EQ(ide->Get_CUF(), "35");
    EXPECT_FALSE(ide->parentNode());  // its parent went with the document object
    EXPECT_EQ(ide->childNodes().get(0)->nextSibling(), nullptr);
}

TEST(Binding, ReloadingKeepsOldNodesValid) {
    auto doc = documentWith(cte("<ide><cUF>35</cUF></ide>"));
    auto ide = c2::GetcteProc(doc)->Get_CTe()->Get_InfCte()->Get_Ide();
    // The document is closed before the new text is set. Nodes fetched earlier stay with the old
    // content, reading 35 while the new binding reads 41, so code that wants the new values must
    // fetch its nodes again.
    doc->setActive(false);
    doc->setXml(cte("<ide><cUF>41</cUF></ide>"));
    EXPECT_EQ(c2::GetcteProc(doc)->Get_CTe()->Get_InfCte()->Get_Ide()->Get_CUF(), "41");
    EXPECT_EQ(ide->Get_CUF(), "35");
}

TEST(Binding, WhiteSpaceAndCommentsAreKept) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- carrier export -->\n" +
                       cte("\n\t<ide>\n\t\t<cUF>35</cUF><!-- SP -->\n\t</ide>\n");
    auto doc = documentWith(text);
    auto ide = c2::GetcteProc(doc)->Get_CTe()->Get_InfCte()->Get_Ide();
    EXPECT_EQ(ide->Get_CUF(), "35");
    // Binding and reading a member that is present leave the text identical, including the
    // declaration, the comment ahead of the root and the line breaks. The children of ide are a
    // text node at 0, cUF at 1, the comment at 2 and closing white space at 3.
    EXPECT_EQ(doc->xml(), text);
    EXPECT_EQ(ide->childNodes().get(0)->nodeType(), binding::NodeType::Text);
    EXPECT_EQ(ide->childNodes().get(2)->nodeType(), binding::NodeType::Comment);
}

TEST(Binding, GenericOperationsWalkUnknownContent) {
    auto doc = documentWith(cte("<infCTeNorm><infModal versaoModal=\"2.00\"><rodo><RNTRC>1</RNTRC>"
                                "<lota>0</lota></rodo></infModal></infCTeNorm>"));
    auto modal = c2::GetcteProc(doc)->Get_CTe()->Get_InfCte()->Get_InfCTeNorm()->Get_InfModal();
    EXPECT_EQ(modal->Get_VersaoModal(), "2.00");
    // The content of infModal is walked here by element name, without typed getters. The generic
    // calls create nothing: findNode gives an empty result for an unknown name, nextSibling ends
    // in a null, and an index past the end raises the list error.
    auto rodo = modal->childNodes().findNode("rodo");
    ASSERT_TRUE(rodo);
    auto first = rodo->childNodes()["RNTRC"];
    EXPECT_EQ(first->text(), "1");
    EXPECT_EQ(first->nextSibling()->nodeName(), "lota");
    EXPECT_EQ(first->nextSibling()->nextSibling(), nullptr);
    EXPECT_EQ(first->parentNode().get(), rodo.get());
    EXPECT_FALSE(rodo->childNodes().findNode("nothing"));
    EXPECT_EQ(errorOf([&] { rodo->childNodes().get(5); }), "List index out of bounds (5)");
}

TEST(Binding, CollectionRemovalTakesItemsOut) {
    auto doc = documentWith(cte("<vPrest><vTPrest>1</vTPrest><Comp><xNome>A</xNome></Comp><Comp><xNome>B</xNome>"
                                "</Comp><Comp><xNome>C</xNome></Comp></vPrest>"));
    auto comps = c2::GetcteProc(doc)->Get_CTe()->Get_InfCte()->Get_VPrest()->Get_Comp();
    auto b = comps->Get_Item(1);
    // The return value is the index the item had in the list, 1, and not its position among the
    // children, which is 2 because vTPrest comes first.
    EXPECT_EQ(comps->remove(b), 1);
    EXPECT_EQ(comps->count(), 2);
    EXPECT_EQ(b->Get_XNome(), "B");  // the removed node is still usable
    // With B gone the list holds A and C, so deleting item 0 removes A and moves C to the front.
    comps->deleteItem(0);
    EXPECT_EQ(comps->Get_Item(0)->Get_XNome(), "C");
    comps->clear();
    EXPECT_EQ(comps->count(), 0);
    EXPECT_EQ(occurrences(doc->xml(), "<Comp>"), 0);
    // Taking items out must leave no internal marker behind in the text that is written.
    EXPECT_EQ(occurrences(doc->xml(), "#removed"), 0);
}

TEST(Binding, ListOutlivesItsOwnerReference) {
    auto doc = documentWith(cte("<vPrest><Comp><xNome>A</xNome></Comp></vPrest>"));
    c2::IXMLCompList comps = c2::GetcteProc(doc)->Get_CTe()->Get_InfCte()->Get_VPrest()->Get_Comp();
    // After this the list is the sole thing the test still holds, since the nodes on the way to it
    // were temporaries. It must keep its element alive by itself.
    doc.reset();
    EXPECT_EQ(comps->Get_Item(0)->Get_XNome(), "A");
}

// Children are looked up in lists made at the parse (keyed by name, with buckets for
// many children) until the model changes them; these show the lists follow the changes.

TEST(BindingLookup, AnElementAddedBeforeTheFirstOfItsNameBecomesTheMember) {
    // typed child over a repeated element, few siblings and many
    for (int extra : {0, 12}) {
        std::string fill;
        for (int i = 0; i < extra; ++i) fill += "<xCaracSer>" + std::to_string(i) + "</xCaracSer>";
        auto doc = documentWith(cte("<compl>" + fill + "<ObsCont xCampo=\"A\"/><ObsCont xCampo=\"B\"/></compl>"));
        auto compl_ = c2::GetcteProc(doc)->Get_CTe()->Get_InfCte()->Get_Compl();
        // This read comes before the change on purpose: the member has been looked up once, so the
        // next lookup shows whether an earlier answer is wrongly kept. With 12 fillers in front,
        // the first ObsCont sits at child position 12 and the new one still goes to 0.
        EXPECT_EQ(compl_->Get_ObsCont()->Get_XCampo(), "A") << extra;
        auto added = compl_->addChild("ObsCont", 0);
        added->setAttribute("xCampo", "N");
        EXPECT_EQ(compl_->Get_ObsCont().get(), added.get()) << extra;
        EXPECT_EQ(compl_->Get_ObsCont()->Get_XCampo(), "N") << extra;
    }
}

TEST(BindingLookup, ListsAndNamesFollowInsertsAndRemovals) {
    std::string comps;
    for (int i = 0; i < 10; ++i) comps += "<Comp><xNome>" + std::to_string(i) + "</xNome></Comp>";
    auto doc = documentWith(cte("<vPrest><vTPrest>1</vTPrest>" + comps + "<vRec>2</vRec></vPrest>"));
    auto vPrest = c2::GetcteProc(doc)->Get_CTe()->Get_InfCte()->Get_VPrest();
    auto list = vPrest->Get_Comp();
    auto first = list->Get_Item(0);
    // Position 1 counts children, with vTPrest at 0, so the new Comp lands directly before the
    // first one and becomes item 0.
    auto inserted = list->Insert(1);  // before the first Comp, after vTPrest
    inserted->Set_XNome("new");
    EXPECT_EQ(list->count(), 11);
    EXPECT_EQ(list->Get_Item(0).get(), inserted.get());
    EXPECT_EQ(list->Get_Item(1).get(), first.get());  // wrappers kept through the change
    EXPECT_EQ(vPrest->childNodes()["Comp"].get(), inserted.get());
    EXPECT_EQ(list->remove(inserted), 0);
    EXPECT_EQ(vPrest->childNodes()["Comp"].get(), first.get());
    // The inserted item is already gone, so this deletes the Comp named 0 and leaves the one named
    // 1 in front. Ten items plus one inserted, less two taken out, give the final count of 9.
    list->deleteItem(0);
    EXPECT_EQ(vPrest->childNodes()["Comp"]->childNodes()["xNome"]->text(), "1");
    EXPECT_EQ(vPrest->Get_VRec(), "2");
    EXPECT_EQ(list->count(), 9);
}

TEST(BindingLookup, ChangesThroughAnEarlierBindingAreSeenByTheLaterOne) {
    auto doc = documentWith(cte("<vPrest><vTPrest>1</vTPrest><Comp><xNome>A</xNome></Comp></vPrest>"));
    auto oldList = c1::GetcteProc(doc)->Get_CTe()->Get_InfCte()->Get_VPrest()->Get_Comp();
    auto newList = c2::GetcteProc(doc)->Get_CTe()->Get_InfCte()->Get_VPrest()->Get_Comp();
    // Counting first makes the newer list look up its items before the older one changes them.
    // Both lists belong to different models over the same element, and a change through one must
    // show in the other, in either direction.
    ASSERT_EQ(newList->count(), 1);
    oldList->Insert(0)->Set_XNome("old");
    ASSERT_EQ(newList->count(), 2);
    EXPECT_EQ(newList->Get_Item(0)->Get_XNome(), "old");
    newList->deleteItem(1);
    ASSERT_EQ(oldList->count(), 1);
    EXPECT_EQ(oldList->Get_Item(0)->Get_XNome(), "old");
}

TEST(BindingLookup, TextOfAnElementThatGainedAChildFails) {
    auto doc = documentWith(cte("<emit><CNPJ>1</CNPJ></emit>"));
    auto emit = c2::GetcteProc(doc)->Get_CTe()->Get_InfCte()->Get_Emit();
    EXPECT_EQ(emit->Get_CNPJ(), "1");
    // The value has already been read successfully, so a remembered text must be given up once the
    // element gains a child.
    emit->childNodes()["CNPJ"]->addChild("x");
    EXPECT_EQ(errorOf([&] { emit->Get_CNPJ(); }), "Element \"CNPJ\" does not contain a single text node");
}

TEST(BindingLookup, NamesAlikeInTheirFirstEightLettersAreTold) {
    std::string many;
    // Three children are tried alone and then behind ten fillers, to cover the lookup with few
    // siblings and with many. xCaracAd is exactly the eight letters the longer names share, and
    // xCaracAdicional begins two of them yet must match neither.
    for (int i = 0; i < 10; ++i) many += "<pad" + std::to_string(i) + "/>";
    for (const std::string& fill : {std::string(), many}) {
        auto doc = documentWith(cte("<compl>" + fill + "<xCaracAdicionalA>A</xCaracAdicionalA>"
                                    "<xCaracAdicionalB>B</xCaracAdicionalB><xCaracAd>C</xCaracAd></compl>"));
        auto compl_ = c2::GetcteProc(doc)->Get_CTe()->Get_InfCte()->Get_Compl();
        EXPECT_EQ(compl_->childNodes()["xCaracAdicionalB"]->text(), "B");
        EXPECT_EQ(compl_->childNodes()["xCaracAdicionalA"]->text(), "A");
        EXPECT_EQ(compl_->Get_XCaracAd(), "C");
        EXPECT_FALSE(compl_->childNodes().findNode("xCaracAdicional"));
    }
}

TEST(BindingLookup, PrefixedNamesAndLaterDeclarations) {
    auto doc = documentWith("<c:cteProc xmlns:c=\"" + Ns + "\"><c:CTe><c:infCte><c:emit><c:CNPJ>1</c:CNPJ>"
                            "</c:emit><d:dest><d:CNPJ>2</d:CNPJ></d:dest></c:infCte></c:CTe></c:cteProc>");
    auto inf = c2::GetcteProc(doc)->Get_CTe()->Get_InfCte();
    EXPECT_EQ(inf->childNodes()["c:emit"]->childNodes()["c:CNPJ"]->text(), "1");
    // d is not declared: dest is in no namespace, so the member is created
    EXPECT_EQ(inf->Get_Dest()->Get_CNPJ(), "");
    EXPECT_NE(doc->xml().find("<c:dest>"), std::string::npos);
    // once d names the document's namespace the first dest is d:dest
    inf->setAttribute("xmlns:d", Ns);
    // The c:dest created above was appended and therefore stands after d:dest. Now that both are
    // in the namespace the earlier one wins, and the value changes from empty to 2 without the
    // element itself being touched.
    EXPECT_EQ(inf->Get_Dest()->Get_CNPJ(), "2");
    EXPECT_EQ(c2::GetcteProc(doc)->Get_CTe()->Get_InfCte()->Get_Dest()->Get_CNPJ(), "2");
}

TEST(BindingLookup, ElementsFirstReadAfterChangesElsewhereAreReadAsTheyAre) {
    // children are listed when first looked up: here after other parts changed, and
    // again through a later binding and a second document opened after the first
    const std::string text = cte("<emit><CNPJ>1</CNPJ></emit><rem><CNPJ>2</CNPJ><xNome>R</xNome></rem>"
                                 "<vPrest><vTPrest>9</vTPrest><Comp><xNome>A</xNome></Comp></vPrest>");
    for (int round = 0; round < 2; ++round) {
        auto doc = documentWith(text);
        auto inf = c2::GetcteProc(doc)->Get_CTe()->Get_InfCte();
        inf->Get_Emit()->Set_CNPJ("10");
        inf->Get_VPrest()->Get_Comp()->Add()->Set_XNome("B");
        // rem is looked up here for the first time, through a new binding and after emit has
        // received a longer value and vPrest another item, so its values show whether it is still
        // read from the right place. In the second round the fresh document must show nothing of
        // the first round's changes.
        auto rem = c2::GetcteProc(doc)->Get_CTe()->Get_InfCte()->Get_Rem();
        EXPECT_EQ(rem->Get_CNPJ(), "2");
        EXPECT_EQ(rem->Get_XNome(), "R");
        auto again = c2::GetcteProc(doc)->Get_CTe()->Get_InfCte();
        EXPECT_EQ(again->Get_Emit()->Get_CNPJ(), "10");
        auto comps = again->Get_VPrest()->Get_Comp();
        ASSERT_EQ(comps->count(), 2);
        EXPECT_EQ(comps->Get_Item(1)->Get_XNome(), "B");
        EXPECT_EQ(again->Get_VPrest()->Get_VTPrest(), "9");
    }
}

TEST(BindingLookup, TextMembersReadStraightFromTheTextFollowTheLookupRules) {
    // the member is the first cUF in the document's namespace, whatever is written before it
    struct Case {
        const char* ide;
        const char* cuf;
    } cases[] = {
        {"<cUF>1</cUF><cUF>2</cUF>", "1"},
        {"<x:cUF xmlns:x=\"http://www.portalfiscal.inf.br/cte\">1</x:cUF><cUF>2</cUF>", "1"},
        {"<!-- <x:a/> --><cUF>2</cUF>", "2"},
        {"<cUF xmlns=\"urn:other\">1</cUF><cUF>2</cUF>", "2"},
        {"<?cUF pi?><cUF>2</cUF>", "2"},
        {"<cUFx>1</cUFx><cUF>2</cUF>", "2"},
    };
    // A prefixed cUF in the right namespace counts, so 1 wins in the second case. A tag inside a
    // comment, an unprefixed cUF in another namespace, a processing instruction named cUF and the
    // longer name cUFx are all passed over, giving 2. Reading dhEmi afterwards shows that the
    // member following these is found as well.
    for (const Case& c : cases) {
        auto doc = documentWith(cte(std::string("<ide>") + c.ide + "<dhEmi>D</dhEmi></ide>"));
        auto ide = c2::GetcteProc(doc)->Get_CTe()->Get_InfCte()->Get_Ide();
        EXPECT_EQ(ide->Get_CUF(), c.cuf) << c.ide;
        EXPECT_EQ(ide->Get_DhEmi(), "D") << c.ide;
        // after a change through the element the same members are read
        ide->Set_CUF("9");
        EXPECT_EQ(ide->Get_CUF(), "9") << c.ide;
        EXPECT_EQ(c2::GetcteProc(doc)->Get_CTe()->Get_InfCte()->Get_Ide()->Get_CUF(), "9") << c.ide;
    }
}

TEST(BindingLookup, TextReadStraightFromTheTextSeesChangesThroughOtherNodes) {
    auto doc = documentWith(cte("<ide><cUF>1</cUF></ide><emit><CNPJ>5</CNPJ></emit>"));
    auto inf = c2::GetcteProc(doc)->Get_CTe()->Get_InfCte();
    auto ide = inf->Get_Ide();
    EXPECT_EQ(ide->Get_CUF(), "1");
    // a wrapper of a later binding inserts a cUF before the first
    auto other = c2::GetcteProc(doc)->Get_CTe()->Get_InfCte()->Get_Ide();
    // Were both the same wrapper, the insertion below would prove nothing about changes made
    // through another node, so the test stops here.
    ASSERT_NE(other.get(), ide.get());
    other->addChild("cUF", 0)->setText("0");
    EXPECT_EQ(ide->Get_CUF(), "0");
    // a namespace declared on an element: a later binding no longer takes it for the member
    EXPECT_EQ(inf->Get_Emit()->Get_CNPJ(), "5");
    inf->Get_Emit()->setAttribute("xmlns", "urn:other");
    // The changed emit now lies in the other namespace, so the new binding finds no member and
    // creates an empty one. Its CNPJ reads as an empty string, while the 5 stays in the element
    // that was left out.
    EXPECT_EQ(c2::GetcteProc(doc)->Get_CTe()->Get_InfCte()->Get_Emit()->Get_CNPJ(), "");
}
