// Reading a processed NF-e of layout 4.00 through its model.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "fiscalxml/procCTe_v200/procCTe_v200.h"
#include "fiscalxml/procNFe_v400/procNFe_v400.h"

using namespace fiscalxml::procNFe_v400;
using fiscalxml::testing::documentWith;
using fiscalxml::testing::fixture;
using fiscalxml::testing::occurrences;
namespace binding = fiscalxml::binding;

// Checks the layout 4.00 model by parsing an XML document, binding its root with GetnfeProc and
// walking getters down to text that is compared as strings. The tests on this class share one
// processed document, and GoogleTest builds a fresh object for each of them, so what one test
// writes is not seen by the next. The tests after them build their own small documents. Getters
// and setters work on the live tree: a write shows up in the serialised XML, and reading a missing
// single child adds an empty element, so the order of reads can matter.
class Nfe400 : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, and each of these three uses the one
    // before it, so doc, root and inf must stay in this sequence.
    binding::DocumentPtr doc = documentWith(fixture("nfe400_proc.xml"));
    IXMLTNfeProc root = GetnfeProc(doc);
    IXMLInfNFe inf = root->Get_NFe()->Get_InfNFe();

    // The index counts from zero while the document's nItem counts from one, so tax(0) is the item
    // with nItem "1". The walk starts again from inf on each call, which lets a test confirm an
    // earlier write by fetching the value afresh.
    IXMLImposto tax(int item) { return inf->Get_Det()->Get_Item(item)->Get_Imposto(); }
};

TEST_F(Nfe400, HeaderAndReferences) {
    EXPECT_EQ(root->Get_Versao(), "4.00");
    EXPECT_EQ(inf->Get_Versao(), "4.00");
    // The Id is "NFe" followed by 44 digits, and values checked elsewhere recur in it: the
    // issuer's 03456789000188, model 55, series 1 as 001 and number 7788 as 000007788. The same
    // digits without the prefix come back in ProtocolAndSignature.
    EXPECT_EQ(inf->Get_Id(), "NFe52191103456789000188550010000077881123456783");
    auto ide = inf->Get_Ide();
    EXPECT_EQ(ide->Get_DhEmi(), "2019-11-05T14:32:10-03:00");
    EXPECT_EQ(ide->Get_NNF(), "7788");
    EXPECT_EQ(ide->Get_Serie(), "1");
    EXPECT_EQ(ide->Get_Mod(), "55");
    auto refs = ide->Get_NFref();
    // ASSERT rather than EXPECT, because the lines below index into the list and the test has to
    // stop here if an entry is missing.
    ASSERT_EQ(refs->count(), 2);
    EXPECT_EQ(refs->Get_Item(0)->Get_RefNFe(), "52191003456789000188550010000077001123456780");
    EXPECT_EQ(refs->Get_Item(1)->Get_RefNFP()->Get_CPF(), "01234567890");
    EXPECT_EQ(refs->Get_Item(1)->Get_RefNFP()->Get_AAMM(), "1910");
    EXPECT_EQ(refs->Get_Item(0)->Get_RefNF()->Get_NNF(), "");  // absent alternative
    ide->Set_NatOp("VENDA DE PRODUCAO");
    EXPECT_EQ(ide->Get_NatOp(), "VENDA DE PRODUCAO");
    // Add appends a new NFref and returns it for filling. The list held in refs sees it at once,
    // so the count goes from 2 to 3. The read of refNF just above worked inside the first NFref
    // and does not add to that count.
    refs->Add()->Set_RefCTe("52191012345678000195570010000045671000045670");
    EXPECT_EQ(refs->count(), 3);
    EXPECT_EQ(occurrences(doc->xml(), "<NFref>"), 3);
}

TEST_F(Nfe400, Parties) {
    auto emit = inf->Get_Emit();
    EXPECT_EQ(emit->Get_CNPJ(), "03456789000188");
    EXPECT_EQ(emit->Get_EnderEmit()->Get_Fone(), "6235550101");
    EXPECT_EQ(emit->Get_CRT(), "3");
    auto dest = inf->Get_Dest();
    EXPECT_EQ(dest->Get_CNPJ(), "01987654000113");
    EXPECT_EQ(dest->Get_EnderDest()->Get_XCpl(), "KM 8");
    EXPECT_EQ(dest->Get_Email(), "nfe@valeverde.com.br");
    auto entrega = inf->Get_Entrega();
    EXPECT_EQ(entrega->Get_CNPJ(), "01987654000202");
    EXPECT_EQ(entrega->Get_UF(), "MS");
    // Goes past the typed getters to the generic child list, which finds the same element by its
    // tag name.
    EXPECT_EQ(entrega->childNodes().findNode("fone")->text(), "6730001111");
    // Both sides are cast to the common Node base so that the comparison is one of node identity:
    // the two address blocks must be bound to separate elements.
    EXPECT_NE(static_cast<binding::Node*>(inf->Get_Retirada().get()), static_cast<binding::Node*>(entrega.get()));
    EXPECT_EQ(inf->Get_AutXML()->Get_CNPJ(), "11222333000262");
    // an alphanumeric CNPJ is held as any other
    dest->Set_CNPJ("12ABC34501DE35");
    // Serialises the edited document, parses the text and walks down again, so the check covers
    // the written XML and not just the value held in memory.
    EXPECT_EQ(GetnfeProc(documentWith(doc->xml()))->Get_NFe()->Get_InfNFe()->Get_Dest()->Get_CNPJ(), "12ABC34501DE35");
}

TEST_F(Nfe400, ItemsAndProducts) {
    auto dets = inf->Get_Det();
    ASSERT_EQ(dets->count(), 4);
    auto first = dets->Get_Item(0);
    EXPECT_EQ(first->Get_NItem(), "1");
    auto prod = first->Get_Prod();
    EXPECT_EQ(prod->Get_CProd(), "00123");
    EXPECT_EQ(prod->Get_CEAN(), "07891234567895");
    EXPECT_EQ(prod->Get_NCM(), "25010020");
    // Numbers stay as the text in the document, with trailing zeros kept: "400.0000" would not
    // match "400".
    EXPECT_EQ(prod->Get_QCom(), "400.0000");
    EXPECT_EQ(prod->Get_VUnCom(), "18.5000000000");
    EXPECT_EQ(prod->Get_VFrete(), "320.00");
    EXPECT_EQ(prod->Get_VDesc(), "74.00");
    auto nve = prod->Get_NVE();
    ASSERT_EQ(nve->count(), 3);
    // NVE holds plain text, so this list's Get_Item gives the string itself, where the list of
    // items gives a node with getters of its own.
    EXPECT_EQ(nve->Get_Item(2), "AC0003");
    EXPECT_EQ(prod->Get_Rastro()->Get_Item(0)->Get_DVal(), "2021-10-01");
    // A repeated element that does not occur gives an empty list, not a null. Asking that list for
    // an item throws ListError, unlike a missing single child, which reads as empty text.
    EXPECT_EQ(prod->Get_DetExport()->count(), 0);
    EXPECT_EQ(prod->Get_Arma()->count(), 0);
    EXPECT_THROW(prod->Get_Arma()->Get_Item(0), binding::ListError);

    auto second = dets->Get_Item(1);
    EXPECT_EQ(second->Get_Prod()->Get_VOutro(), "25.00");
    EXPECT_EQ(second->Get_InfAdProd(), "LOTE ETQ-77");
    // Writes to the second item, then reads it through the list again to show that the element
    // itself changed, and reads the third to show that its neighbour did not.
    second->Set_NItem("20");
    EXPECT_EQ(dets->Get_Item(1)->Get_NItem(), "20");
    EXPECT_EQ(dets->Get_Item(2)->Get_NItem(), "3");
}

TEST_F(Nfe400, NveItems) {
    auto prod = inf->Get_Det()->Get_Item(0)->Get_Prod();
    auto nve = prod->Get_NVE();
    auto added = nve->Add("AD0004");
    EXPECT_EQ(added->nodeName(), "NVE");
    EXPECT_EQ(nve->count(), 4);
    // The new NVE becomes the last child of prod and is not placed beside the three existing ones.
    // The list counts NVE elements in document order whatever lies between them, so it is still
    // found at index 3.
    EXPECT_EQ(prod->childNodes().get(prod->childNodes().count() - 1).get(), added.get());
    EXPECT_EQ(nve->Get_Item(3), "AD0004");
    // Position 0 puts the empty element ahead of the other NVE elements, so it takes index 0 in
    // the list and the earlier entries move up by one.
    prod->addChild("NVE", 0);  // an empty element: no text, a null value
    EXPECT_THROW(nve->Get_Item(0), binding::VariantCastError);
    // The EXPECT_THROW above already proves that the call throws. This second call exists to reach
    // the exception's message, which names both the source and the target type.
    try {
        nve->Get_Item(0);
    } catch (const binding::VariantCastError& e) {
        EXPECT_EQ(e.message(), "Could not convert variant of type (Null) into type (OleStr)");
    }
    // Three from the fixture, one from Add and the empty one: an element whose value cannot be
    // read still counts.
    EXPECT_EQ(nve->count(), 5);
    // Single children are found by name, so the two insertions into prod do not disturb this
    // lookup.
    EXPECT_EQ(prod->Get_XProd(), "SAL GROSSO PARA CHARQUE 25KG");
}

TEST_F(Nfe400, IcmsOfTheItems) {
    auto g00 = tax(0)->Get_ICMS()->Get_ICMS00();
    EXPECT_EQ(g00->Get_CST(), "00");
    // The item's figures agree with ItemsAndProducts: 400 x 18.50 + 320.00 - 74.00 = 7646.00, and
    // 917.52 is 12 percent of that. The model computes none of it; the values are read as stored.
    EXPECT_EQ(g00->Get_VICMS(), "917.52");
    // A field missing from a group that is present reads as empty text, just as one in a missing
    // group does further down.
    EXPECT_EQ(g00->Get_PFCP(), "");
    auto g20 = tax(1)->Get_ICMS()->Get_ICMS20();
    EXPECT_EQ(g20->Get_PRedBC(), "33.33");
    EXPECT_EQ(g20->Get_VBC(), "3808.16");
    auto icms3 = tax(2)->Get_ICMS();
    EXPECT_EQ(icms3->Get_ICMS60()->Get_VBCSTRet(), "3400.00");
    EXPECT_EQ(icms3->Get_ICMS60()->Get_PST(), "17.00");
    EXPECT_EQ(icms3->Get_ICMS60()->Get_VICMSSTRet(), "156.40");
    EXPECT_EQ(icms3->Get_ICMS00()->Get_CST(), "");  // absent group
    auto g90 = tax(3)->Get_ICMS()->Get_ICMS90();
    EXPECT_EQ(g90->Get_Orig(), "2");
    EXPECT_EQ(g90->Get_PRedBC(), "0.00");
    EXPECT_EQ(g90->Get_PICMS(), "4.00");
    EXPECT_EQ(tax(0)->Get_VTotTrib(), "1850.12");
}

TEST_F(Nfe400, OtherTaxesOfTheItems) {
    auto ipi1 = tax(0)->Get_IPI();
    EXPECT_EQ(ipi1->Get_CEnq(), "999");
    EXPECT_EQ(ipi1->Get_IPINT()->Get_CST(), "53");
    auto trib = tax(1)->Get_IPI()->Get_IPITrib();
    EXPECT_EQ(trib->Get_PIPI(), "5.00");
    EXPECT_EQ(trib->Get_VIPI(), "285.65");
    trib->Set_VIPI("285.66");
    // Fetches the value by a new path from inf, which shows that the setter changed the document
    // and not a copy held by trib.
    EXPECT_EQ(tax(1)->Get_IPI()->Get_IPITrib()->Get_VIPI(), "285.66");

    EXPECT_EQ(tax(0)->Get_PIS()->Get_PISAliq()->Get_VPIS(), "126.16");
    auto outr = tax(1)->Get_PIS()->Get_PISOutr();
    EXPECT_EQ(outr->Get_QBCProd(), "120.0000");
    EXPECT_EQ(outr->Get_VAliqProd(), "0.1500");
    // This item's group carries a quantity and a value per unit, and no vBC, so the getter gives
    // empty text rather than a zero.
    EXPECT_EQ(outr->Get_VBC(), "");
    EXPECT_EQ(tax(2)->Get_PIS()->Get_PISNT()->Get_CST(), "04");
    EXPECT_EQ(tax(0)->Get_COFINS()->Get_COFINSAliq()->Get_VCOFINS(), "581.10");
    EXPECT_EQ(tax(1)->Get_COFINS()->Get_COFINSNT()->Get_CST(), "06");
    EXPECT_EQ(tax(3)->Get_COFINS()->Get_COFINSOutr()->Get_PCOFINS(), "7.60");

    // IPI under impostoDevol is another class over another element
    auto det2 = inf->Get_Det()->Get_Item(1);
    auto devol = det2->Get_ImpostoDevol();
    EXPECT_EQ(devol->Get_PDevol(), "10.00");
    // The type is spelled out where other lines use auto, so the build fails if this getter's
    // result stops converting to IXMLIPI.
    IXMLIPI returned = devol->Get_IPI();
    EXPECT_EQ(returned->Get_VIPIDevol(), "28.57");
    // Reads the IPI under imposto of the same item, to show that the two elements sharing a tag
    // name are kept apart by their parents.
    EXPECT_EQ(det2->Get_Imposto()->Get_IPI()->Get_CEnq(), "999");
}

TEST_F(Nfe400, TotalsTransportBillingPayment) {
    auto tot = inf->Get_Total()->Get_ICMSTot();
    EXPECT_EQ(tot->Get_VProd(), "16965.60");
    EXPECT_EQ(tot->Get_VFrete(), "500.00");
    EXPECT_EQ(tot->Get_VIPI(), "285.65");
    // The total ties in with values from other tests: 16965.60 + 500.00 + 285.65, less the 74.00
    // discount, plus 25.00 of vOutro and 28.57 of vIPIDevol, gives 17730.82. An edit to one of
    // them in the fixture would leave the others out of step.
    EXPECT_EQ(tot->Get_VNF(), "17730.82");

    auto transp = inf->Get_Transp();
    EXPECT_EQ(transp->Get_ModFrete(), "0");
    EXPECT_EQ(transp->Get_Transporta()->Get_UF(), "SP");
    EXPECT_EQ(transp->Get_VeicTransp()->Get_Placa(), "ABC1D23");
    ASSERT_EQ(transp->Get_Reboque()->count(), 2);
    EXPECT_EQ(transp->Get_Reboque()->Get_Item(1)->Get_Placa(), "QWE4R56");
    auto vols = transp->Get_Vol();
    ASSERT_EQ(vols->count(), 2);
    EXPECT_EQ(vols->Get_Item(0)->Get_Esp(), "SACOS");
    EXPECT_EQ(vols->Get_Item(1)->Get_PesoB(), "1405.250");
    // Seals are counted within their own vol, 2 and 3, and not as five across the transport block.
    EXPECT_EQ(vols->Get_Item(0)->Get_Lacres()->count(), 2);
    EXPECT_EQ(vols->Get_Item(1)->Get_Lacres()->count(), 3);
    EXPECT_EQ(vols->Get_Item(1)->Get_Lacres()->Get_Item(2)->Get_NLacre(), "C-03");

    auto cobr = inf->Get_Cobr();
    EXPECT_EQ(cobr->Get_Fat()->Get_VLiq(), "17730.82");
    // Get_Dup is bound to a single element and gives the first of several. The others are reached
    // through the node tree, as below.
    EXPECT_EQ(cobr->Get_Dup()->Get_NDup(), "001");
    // the import's walk over every dup, skipping the white space between them
    std::vector<std::string> dups;
    // The loop starts at the first dup and follows siblings until nextSibling gives null. The name
    // test is needed because text nodes lie between the elements. The three amounts, 5910.28 +
    // 5910.27 + 5910.27, add up to the 17730.82 of vLiq.
    for (auto n = cobr->childNodes().findNode("dup"); n; n = n->nextSibling())
        if (n->nodeName() == "dup") dups.push_back(n->childNodes()["nDup"]->text() + " " + n->childNodes()["vDup"]->text());
    EXPECT_EQ(dups, (std::vector<std::string>{"001 5910.28", "002 5910.27", "003 5910.27"}));

    auto pag = inf->Get_Pag();
    EXPECT_EQ(pag->Get_DetPag()->Get_TPag(), "15");
    EXPECT_EQ(pag->Get_DetPag()->Get_Card()->Get_TBand(), "");  // the first detail's card
    EXPECT_EQ(pag->Get_VTroco(), "");

    auto adic = inf->Get_InfAdic();
    EXPECT_EQ(adic->Get_InfCpl(), "PEDIDO PC-5521; ENTREGA EM DOCA 4");
    EXPECT_EQ(adic->Get_ObsCont()->Get_XCampo(), "PEDIDO");
    adic->Get_ObsCont()->Set_XCampo("PED");
    // Looks for the whole opening tag, which proves that xCampo was written as an attribute of
    // obsCont and not as a child element.
    EXPECT_NE(doc->xml().find("<obsCont xCampo=\"PED\">"), std::string::npos);
}

TEST_F(Nfe400, ProtocolAndSignature) {
    auto ip = root->Get_ProtNFe()->Get_InfProt();
    EXPECT_EQ(ip->Get_ChNFe(), "52191103456789000188550010000077881123456783");
    EXPECT_EQ(ip->Get_NProt(), "152190000123456");
    EXPECT_EQ(ip->Get_XMotivo(), "Autorizado o uso da NF-e");
    auto sig = root->Get_NFe()->Get_Signature();
    EXPECT_EQ(sig->Get_SignedInfo()->Get_Reference()->Get_DigestValue(), "nfeDigest4Q2rPq1/9w0oAbCdEfG=");
    EXPECT_EQ(sig->Get_KeyInfo()->Get_X509Data()->Get_X509Certificate(), "MIIHxTCCBa2gAwIBAgIIbmZlY2VydA==");
    // the protocol has no signature: reading creates one in the signature namespace
    auto protSig = root->Get_ProtNFe()->Get_Signature();
    // The lookup must stay under protNFe. Were it to search the whole document, it would return
    // the signature of NFe instead of a new one.
    EXPECT_NE(protSig.get(), sig.get());
    EXPECT_EQ(protSig->namespaceURI(), binding::SignatureNamespace);
    EXPECT_EQ(protSig->Get_SignatureValue()->Get_Id(), "");
}

TEST(Nfe400Minimal, ReadsAndCreatesWhatIsMissing) {
    auto doc = documentWith(fixture("nfe400_minimal.xml"));
    auto inf = GetnfeProc(doc)->Get_NFe()->Get_InfNFe();
    EXPECT_EQ(inf->Get_Dest()->Get_CNPJ(), "00000000000191");
    EXPECT_EQ(inf->Get_Emit()->Get_CNPJ(), "");
    EXPECT_EQ(inf->Get_Emit()->Get_CPF(), "12345678909");
    auto det = inf->Get_Det()->Get_Item(0);
    EXPECT_EQ(det->Get_Prod()->Get_XProd(), "BOVINO VIVO");
    EXPECT_EQ(det->Get_Imposto()->Get_ICMS()->Get_ICMSSN102()->Get_CSOSN(), "102");
    // This read adds an empty vFrete to prod, and the text comparison at the end depends on it:
    // reading another missing field of prod afterwards would put a further element before the
    // closing tag and break the match.
    EXPECT_EQ(det->Get_Prod()->Get_VFrete(), "");
    EXPECT_EQ(det->Get_Imposto()->Get_IPI()->Get_IPITrib()->Get_VIPI(), "");
    EXPECT_EQ(inf->Get_Transp()->Get_Vol()->count(), 0);
    EXPECT_EQ(inf->Get_Cobr()->Get_Dup()->Get_VDup(), "");
    EXPECT_EQ(inf->Get_Total()->Get_ICMSTot()->Get_VNF(), "3500.00");
    // reads left their empty elements, in order of reading, at the end of each parent
    std::string xml = doc->xml();
    // The new element sits on its own indented line, but the parent's closing tag follows it
    // directly, so the expected text has no line break before it. On failure the whole document is
    // printed.
    EXPECT_NE(xml.find("<vProd>3500.00</vProd>\n\t\t\t\t\t<vFrete></vFrete></prod>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<IPI>\n\t\t\t\t\t\t<IPITrib>\n\t\t\t\t\t\t\t<vIPI></vIPI></IPITrib></IPI>"), std::string::npos) << xml;
}

TEST(Nfe400Write, BuildingADocumentThroughTheModel) {
    auto doc = binding::Document::create();
    // Switched off before the first element is added, so that the result is one unbroken run of
    // text that can be compared whole.
    doc->options.nodeAutoIndent = false;
    // On an empty document, binding creates the nfeProc root together with its default namespace.
    // A document that already has a different root is refused instead, as Nfe400Root shows.
    auto root = GetnfeProc(doc);
    root->Set_Versao("4.00");
    auto inf = root->Get_NFe()->Get_InfNFe();
    inf->Set_Versao("4.00");
    inf->Set_Id("NFe1");
    inf->Get_Ide()->Set_NNF("10");
    auto det = inf->Get_Det()->Add();
    det->Set_NItem("1");
    det->Get_Prod()->Set_CProd("A");
    // Get_Prod is called twice but the output has one prod: the first call creates the element and
    // the second finds it.
    det->Get_Prod()->Get_NVE()->Add("AA0001");
    det->Get_Imposto()->Get_ICMS()->Get_ICMS00()->Set_CST("00");
    inf->Get_Transp()->Set_ModFrete("9");
    // Elements and attributes appear in the order of the calls above, so versao comes before Id.
    // Moving a call changes the expected text.
    EXPECT_EQ(doc->xml(),
              "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><NFe><infNFe versao=\"4.00\" "
              "Id=\"NFe1\"><ide><nNF>10</nNF></ide><det nItem=\"1\"><prod><cProd>A</cProd><NVE>AA0001</NVE></prod>"
              "<imposto><ICMS><ICMS00><CST>00</CST></ICMS00></ICMS></imposto></det><transp><modFrete>9</modFrete>"
              "</transp></infNFe></NFe></nfeProc>");
}

TEST(Nfe400Root, OnlyAProcessedNfeBinds) {
    auto bare = documentWith("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe/></NFe>");
    // The namespace is the expected one, but the root is a bare NFe rather than nfeProc, and that
    // is enough for the cast to fail.
    EXPECT_THROW(GetnfeProc(bare), binding::InterfaceCastError);
    auto cte = documentWith(fixture("cte200_proc.xml"));
    EXPECT_THROW(GetnfeProc(cte), binding::InterfaceCastError);
    auto nfe = documentWith(fixture("nfe400_proc.xml"));
    // The refusal works in the other direction too: the CT-e binding does not accept an NF-e root.
    EXPECT_THROW(fiscalxml::procCTe_v200::GetcteProc(nfe), binding::InterfaceCastError);
}

// The module's own signature block, under NFe and under protNFe.
TEST(Nfe400Signature, DocumentAndProtocolSignaturesAndTheirTransforms) {
    const std::string ds = binding::SignatureNamespace;
    // The two signatures carry different digests, D1 and D2, so a getter that looked under the
    // wrong parent would show itself. The first Transform has no XPath and the second has two, the
    // last of them empty, to cover both ends of the list checks below.
    auto doc = documentWith(
        "<nfeProc xmlns=\"" + fiscalxml::testing::NfeNs + "\" versao=\"4.00\"><NFe><infNFe/><Signature xmlns=\"" + ds +
        "\" Id=\"S1\"><SignedInfo><Reference URI=\"#NFe1\"><Transforms><Transform Algorithm=\"A1\"/>"
        "<Transform Algorithm=\"A2\"><XPath>x</XPath><XPath/></Transform></Transforms><DigestValue>D1</DigestValue>"
        "</Reference></SignedInfo><SignatureValue>SV</SignatureValue></Signature></NFe><protNFe versao=\"4.00\">"
        "<infProt/><Signature xmlns=\"" + ds + "\"><SignedInfo><Reference><DigestValue>D2</DigestValue></Reference>"
        "</SignedInfo></Signature></protNFe></nfeProc>");
    auto root = GetnfeProc(doc);
    auto sig = root->Get_NFe()->Get_Signature();
    EXPECT_EQ(sig->Get_Id(), "S1");
    // SignatureValue is bound as a node because it can carry an Id as well as content, so its
    // content is read with text().
    EXPECT_EQ(sig->Get_SignatureValue()->text(), "SV");
    auto ref = sig->Get_SignedInfo()->Get_Reference();
    EXPECT_EQ(ref->Get_URI(), "#NFe1");
    EXPECT_EQ(ref->Get_DigestValue(), "D1");
    auto protSig = root->Get_ProtNFe()->Get_Signature();
    EXPECT_NE(protSig.get(), sig.get());
    EXPECT_EQ(protSig->Get_SignedInfo()->Get_Reference()->Get_DigestValue(), "D2");

    auto transforms = ref->Get_Transforms();
    ASSERT_EQ(transforms->count(), 2);
    EXPECT_EQ(transforms->Get_Transform(0)->Get_Algorithm(), "A1");
    EXPECT_EQ(transforms->Get_Transform(1)->Get_Algorithm(), "A2");
    // With two entries, index 2 is the first one past the end, and the message repeats the index
    // that was asked for.
    EXPECT_EQ(fiscalxml::testing::errorOf([&] { transforms->Get_Transform(2); }), "List index out of bounds (2)");
    auto bare = transforms->Get_Transform(0);
    // A Transform is itself the list of its XPath children: count, Add and Get_XPath work on those
    // directly, with no list object in between.
    EXPECT_EQ(bare->count(), 0);
    EXPECT_EQ(bare->Add("p")->nodeName(), "XPath");
    EXPECT_EQ(bare->Get_XPath(0), "p");
    // Differs from the NVE list, where an empty element throws on conversion from null.
    EXPECT_EQ(transforms->Get_Transform(1)->Get_XPath(1), "");  // an empty XPath is empty text
}

// Repeated elements bound as one child, alternatives side by side, attributes
// beside child elements, and content the model does not know.
TEST(Nfe400Groups, FirstOccurrencesAlternativesAndUnknownGroups) {
    // Repeated elements hold different values here, so a getter that took a later occurrence would
    // fail. nfeProc receives the version, the Id and the content to place in the document.
    auto doc = documentWith(fiscalxml::testing::nfeProc(
        "4.00", "NFe1",
        "<ide><cUF>52</cUF></ide><autXML><CPF>11</CPF></autXML><autXML><CNPJ>22</CNPJ></autXML>"
        "<autXML><CNPJ>33</CNPJ></autXML><det nItem=\"1\"><prod><DI><nDI>D1</nDI><adi><nAdicao>1</nAdicao></adi>"
        "<adi><nAdicao>2</nAdicao></adi></DI><DI><nDI>D2</nDI></DI><comb><cProdANP>210203001</cProdANP>"
        "<CIDE><vCIDE>1.50</vCIDE></CIDE><encerrante><nBico>3</nBico></encerrante></comb></prod><imposto><ICMS>"
        "<ICMS00><CST>00</CST><vBCFCP>5.00</vBCFCP></ICMS00><ICMS99><x/></ICMS99></ICMS><PISST><vPIS>2.00</vPIS>"
        "</PISST><COFINSST><vCOFINS>3.00</vCOFINS></COFINSST><ICMSUFDest><vBCUFDest>100.00</vBCUFDest>"
        "<pICMSInterPart>100.00</pICMSInterPart><vICMSUFRemet>0.00</vICMSUFRemet></ICMSUFDest></imposto></det>"
        "<transp><vagao>VG-1</vagao><balsa>BL-1</balsa></transp><pag><detPag><tPag>03</tPag><card><tBand>01</tBand>"
        "</card></detPag><detPag><tPag>01</tPag></detPag><vTroco>1.00</vTroco></pag><infAdic>"
        "<obsFisco xCampo=\"F\"><xTexto>T</xTexto></obsFisco></infAdic><cana><forDia dia=\"1\"><qtde>5</qtde>"
        "</forDia><forDia dia=\"2\"><qtde>7</qtde></forDia></cana>"));
    auto inf = GetnfeProc(doc)->Get_NFe()->Get_InfNFe();
    EXPECT_EQ(inf->Get_Ide()->Get_NFref()->count(), 0);
    EXPECT_EQ(inf->Get_AutXML()->Get_CPF(), "11");

    auto prod = inf->Get_Det()->Get_Item(0)->Get_Prod();
    EXPECT_EQ(prod->Get_DI()->Get_NDI(), "D1");
    // First occurrences nest: this is the first adi of the first DI, so neither the second adi nor
    // the DI holding D2 is seen.
    EXPECT_EQ(prod->Get_DI()->Get_Adi()->Get_NAdicao(), "1");
    EXPECT_EQ(prod->Get_Comb()->Get_CIDE()->Get_VCIDE(), "1.50");
    EXPECT_EQ(prod->Get_Comb()->Get_Encerrante()->Get_NBico(), "3");
    EXPECT_EQ(prod->Get_Arma()->count(), 0);

    auto tax = inf->Get_Det()->Get_Item(0)->Get_Imposto();
    auto icms = tax->Get_ICMS();
    // Content without a getter is kept in the tree and can still be read by its tag name.
    EXPECT_EQ(icms->Get_ICMS00()->childNodes()["vBCFCP"]->text(), "5.00");  // no member in ICMS00
    // ICMS99 is present but is not bound to the ICMS00 class, so castTo throws rather than hand
    // back a node of the wrong type.
    EXPECT_THROW(binding::castTo<TXMLICMS00>(icms->childNodes().findNode("ICMS99")), binding::InterfaceCastError);
    EXPECT_EQ(tax->Get_PISST()->Get_VPIS(), "2.00");
    EXPECT_EQ(tax->Get_COFINSST()->Get_VCOFINS(), "3.00");
    EXPECT_EQ(tax->Get_ICMSUFDest()->Get_PICMSInterPart(), "100.00");
    EXPECT_EQ(tax->Get_ICMSUFDest()->Get_VICMSUFRemet(), "0.00");

    auto transp = inf->Get_Transp();
    // Both alternatives are present in this document and both are returned: the model does not
    // make one exclude the other.
    EXPECT_EQ(transp->Get_Vagao(), "VG-1");
    EXPECT_EQ(transp->Get_Balsa(), "BL-1");
    EXPECT_EQ(transp->Get_Reboque()->count(), 0);
    EXPECT_EQ(transp->Get_Vol()->count(), 0);

    auto pag = inf->Get_Pag();
    EXPECT_EQ(pag->Get_DetPag()->Get_TPag(), "03");
    EXPECT_EQ(pag->Get_DetPag()->Get_Card()->Get_TBand(), "01");
    EXPECT_EQ(pag->Get_VTroco(), "1.00");
    auto fisco = inf->Get_InfAdic()->Get_ObsFisco();
    // An attribute, xCampo, and a child element, xTexto, of the same node are read through getters
    // of the same form.
    EXPECT_EQ(fisco->Get_XCampo(), "F");
    EXPECT_EQ(fisco->Get_XTexto(), "T");
    auto days = inf->Get_Cana()->Get_ForDia();
    ASSERT_EQ(days->count(), 2);
    EXPECT_EQ(days->Get_Item(1)->Get_Dia(), "2");
    EXPECT_EQ(days->Get_Item(1)->Get_Qtde(), "7");
}

TEST(Nfe400Items, WeaponsProductGroupsAndIcms60) {
    // Each arma fills a different set of fields, so a mistaken index gives a wrong or empty value.
    // nSerie also occurs under veicProd, with a value of its own, to show that the lookup stays
    // within its parent.
    auto doc = documentWith(fiscalxml::testing::nfeProc(
        "4.00", "NFe1",
        "<avulsa><vDAR>10.50</vDAR></avulsa><dest><CPF>01234567890</CPF></dest>"
        "<det nItem=\"1\"><prod><arma><tpArma>0</tpArma><nSerie>S1</nSerie></arma><arma><nSerie>S2</nSerie>"
        "<descr>D2</descr></arma><arma><nCano>C3</nCano></arma><med><vPMC>9.90</vPMC></med>"
        "<veicProd><chassi>CH</chassi><nSerie>VS</nSerie></veicProd></prod><imposto><vTotTrib>1.00</vTotTrib>"
        "<ICMS><ICMS60><orig>0</orig><CST>60</CST><vBCSTRet>100.00</vBCSTRet><pST>18.0000</pST>"
        "<vICMSSTRet>18.00</vICMSSTRet></ICMS60></ICMS></imposto></det>"));
    auto inf = GetnfeProc(doc)->Get_NFe()->Get_InfNFe();
    EXPECT_EQ(inf->Get_Avulsa()->Get_VDAR(), "10.50");
    EXPECT_EQ(inf->Get_Dest()->Get_CPF(), "01234567890");
    EXPECT_EQ(inf->Get_Dest()->Get_CNPJ(), "");
    auto prod = inf->Get_Det()->Get_Item(0)->Get_Prod();
    auto arma = prod->Get_Arma();
    ASSERT_EQ(arma->count(), 3);
    EXPECT_EQ(arma->Get_Item(0)->Get_NSerie(), "S1");
    EXPECT_EQ(arma->Get_Item(1)->Get_Descr(), "D2");
    EXPECT_EQ(arma->Get_Item(2)->Get_NCano(), "C3");
    EXPECT_EQ(prod->Get_Med()->Get_VPMC(), "9.90");
    EXPECT_EQ(prod->Get_VeicProd()->Get_NSerie(), "VS");
    auto tax = inf->Get_Det()->Get_Item(0)->Get_Imposto();
    auto g60 = tax->Get_ICMS()->Get_ICMS60();
    EXPECT_EQ(g60->Get_VBCSTRet(), "100.00");
    EXPECT_EQ(g60->Get_PST(), "18.0000");
    EXPECT_EQ(g60->Get_VICMSSTRet(), "18.00");
    // This read adds an empty ICMS00 beside the ICMS60 that is present, so the ICMS element holds
    // both groups afterwards.
    EXPECT_EQ(tax->Get_ICMS()->Get_ICMS00()->Get_CST(), "");
    tax->Set_VTotTrib("2.00");
    EXPECT_EQ(tax->Get_VTotTrib(), "2.00");
    // The setter replaced the text of the existing element. Had it appended a second one, the
    // count would be 2.
    EXPECT_EQ(occurrences(doc->xml(), "<vTotTrib>"), 1);
}
