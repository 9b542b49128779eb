// Reading a processed CT-e of layout 2.00 through its model.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "fiscalxml/procCTe_v200/procCTe_v200.h"

using namespace fiscalxml::procCTe_v200;
using fiscalxml::testing::documentWith;
using fiscalxml::testing::fixture;
namespace binding = fiscalxml::binding;

class Cte200 : public ::testing::Test {
protected:
    binding::DocumentPtr doc = documentWith(fixture("cte200_proc.xml"));
    IXMLCteProc root = GetcteProc(doc);
    IXMLInfCte inf = root->Get_CTe()->Get_InfCte();
};

TEST_F(Cte200, HeaderAndTaker) {
    EXPECT_EQ(root->Get_Versao(), "2.00");
    EXPECT_EQ(inf->Get_Id(), "CTe35141012345678000195570010000045671000045670");
    auto ide = inf->Get_Ide();
    EXPECT_EQ(ide->Get_CUF(), "35");
    EXPECT_EQ(ide->Get_CCT(), "00004567");
    EXPECT_EQ(ide->Get_DhEmi(), "2014-10-21T08:15:42");
    EXPECT_EQ(ide->Get_UFEnv(), "SP");
    EXPECT_EQ(ide->Get_CMunFim(), "5208707");
    EXPECT_EQ(ide->Get_UFFim(), "GO");
    auto toma4 = ide->Get_Toma4();
    EXPECT_EQ(toma4->Get_Toma(), "4");
    EXPECT_EQ(toma4->Get_CNPJ(), "03456789000188");
    EXPECT_EQ(toma4->Get_XNome(), "FRIGORIFICO BOA CARNE LTDA");
    EXPECT_EQ(toma4->Get_EnderToma()->Get_XPais(), "BRASIL");
    EXPECT_EQ(toma4->Get_Email(), "fiscal@boacarne.com.br");
    // the other taker group is appended, empty, at the end of ide
    EXPECT_EQ(ide->Get_Toma03()->Get_Toma(), "");
    EXPECT_EQ(ide->childNodes().get(ide->childNodes().count() - 1)->nodeName(), "toma03");
}

TEST_F(Cte200, ComplementRouteAndSchedule) {
    auto c = inf->Get_Compl();
    EXPECT_EQ(c->Get_XCaracAd(), "ENTREGA");
    EXPECT_EQ(c->Get_XObs(), "Carga refrigerada & lacrada  ");
    auto pass = c->Get_Fluxo()->Get_Pass();
    ASSERT_EQ(pass->count(), 3);
    EXPECT_EQ(pass->Get_Item(0)->Get_XPass(), "CPQ");
    EXPECT_EQ(pass->Get_Item(2)->Get_XPass(), "UBE");
    EXPECT_EQ(c->Get_Fluxo()->Get_XDest(), "GYN");
    auto entrega = c->Get_Entrega();
    EXPECT_EQ(entrega->Get_ComData()->Get_TpPer(), "2");
    EXPECT_EQ(entrega->Get_ComData()->Get_DProg(), "2014-10-24");
    EXPECT_EQ(entrega->Get_NoInter()->Get_HIni(), "08:00:00");
    EXPECT_EQ(entrega->Get_NoInter()->Get_HFim(), "17:30:00");
    EXPECT_EQ(c->Get_ObsCont()->Get_XCampo(), "PEDIDO");
    EXPECT_EQ(c->Get_ObsCont()->Get_XTexto(), "PED 88123");
    int obs = 0;
    for (int i = 0; i < c->childNodes().count(); ++i)
        if (c->childNodes().get(i)->nodeName() == "ObsCont") ++obs;
    EXPECT_EQ(obs, 2);
}

TEST_F(Cte200, Parties) {
    auto emit = inf->Get_Emit();
    EXPECT_EQ(emit->Get_CNPJ(), "12345678000195");
    EXPECT_EQ(emit->Get_EnderEmit()->Get_Fone(), "1136450000");
    EXPECT_EQ(emit->Get_EnderEmit()->Get_CEP(), "05311000");
    auto rem = inf->Get_Rem();
    EXPECT_EQ(rem->Get_XNome(), "EMBALAGENS PAULISTA SA");
    EXPECT_EQ(rem->Get_LocColeta()->Get_CNPJ(), "23456789000276");
    auto dest = inf->Get_Dest();
    EXPECT_EQ(dest->Get_CNPJ(), "");
    EXPECT_EQ(dest->Get_CPF(), "01234567890");
    EXPECT_EQ(dest->Get_EnderDest()->Get_XLgr(), "FAZENDA SANTA RITA");
    EXPECT_NE(static_cast<binding::Node*>(rem->Get_EnderReme().get()),
              static_cast<binding::Node*>(dest->Get_EnderDest().get()));
    EXPECT_EQ(inf->Get_AutXML()->Get_CNPJ(), "45678901000175");
}

TEST_F(Cte200, ValuesAndTaxes) {
    auto v = inf->Get_VPrest();
    EXPECT_EQ(v->Get_VTPrest(), "1850.00");
    ASSERT_EQ(v->Get_Comp()->count(), 3);
    EXPECT_EQ(v->Get_Comp()->Get_Item(1)->Get_XNome(), "PEDAGIO");
    EXPECT_EQ(v->Get_Comp()->Get_Item(1)->Get_VComp(), "230.00");
    auto icms = inf->Get_Imp()->Get_ICMS();
    // the callers' probe: first group whose CST is not empty
    std::string cst;
    for (auto probe : {+[](IXMLTImp i) { return i->Get_ICMS00()->Get_CST(); },
                       +[](IXMLTImp i) { return i->Get_ICMS20()->Get_CST(); },
                       +[](IXMLTImp i) { return i->Get_ICMS45()->Get_CST(); },
                       +[](IXMLTImp i) { return i->Get_ICMS60()->Get_CST(); },
                       +[](IXMLTImp i) { return i->Get_ICMS90()->Get_CST(); }}) {
        cst = probe(icms);
        if (!cst.empty()) break;
    }
    EXPECT_EQ(cst, "90");
    auto g90 = icms->Get_ICMS90();
    EXPECT_EQ(g90->Get_PRedBC(), "20.00");
    EXPECT_EQ(g90->Get_VICMS(), "177.60");
    EXPECT_EQ(g90->Get_VCred(), "0.00");
    EXPECT_EQ(inf->Get_Imp()->Get_InfAdFisco(), "BASE REDUZIDA CONF. RICMS");
}

TEST_F(Cte200, NormalCteGroup) {
    auto norm = inf->Get_InfCTeNorm();
    auto carga = norm->Get_InfCarga();
    EXPECT_EQ(carga->Get_VCarga(), "48500.00");
    ASSERT_EQ(carga->Get_InfQ()->count(), 2);
    EXPECT_EQ(carga->Get_InfQ()->Get_Item(1)->Get_QCarga(), "410.0000");

    auto doc_ = norm->Get_InfDoc();
    EXPECT_EQ(doc_->Get_InfNF()->count(), 0);
    EXPECT_EQ(doc_->Get_InfOutros()->count(), 0);
    auto nfes = doc_->Get_InfNFe();
    ASSERT_EQ(nfes->count(), 3);
    EXPECT_EQ(nfes->Get_Item(2)->Get_Chave(), "35141023456789000195550010000123471000123470");
    auto units = nfes->Get_Item(0)->Get_InfUnidTransp();
    ASSERT_EQ(units->count(), 2);
    auto second = units->Get_Item(1);
    EXPECT_EQ(second->Get_IdUnidTransp(), "XYZ9876");
    ASSERT_EQ(second->Get_LacUnidTransp()->count(), 2);
    EXPECT_EQ(second->Get_LacUnidTransp()->Get_Item(1)->Get_NLacre(), "L-002");
    auto cargo = second->Get_InfUnidCarga();
    ASSERT_EQ(cargo->count(), 1);
    EXPECT_EQ(cargo->Get_Item(0)->Get_IdUnidCarga(), "CONT-77");
    EXPECT_EQ(cargo->Get_Item(0)->Get_LacUnidCarga()->Get_Item(0)->Get_NLacre(), "C-9");

    auto ant = norm->Get_DocAnt();
    ASSERT_EQ(ant->count(), 2);
    EXPECT_EQ(ant->Get_EmiDocAnt(0)->Get_XNome(), "COLETA EXPRESS");
    auto pap = ant->Get_EmiDocAnt(1)->Get_IdDocAnt()->Get_Item(0)->Get_IdDocAntPap();
    EXPECT_EQ(pap->Get_Item(0)->Get_NDoc(), "552");
    EXPECT_EQ(ant->Get_EmiDocAnt(0)->Get_IdDocAnt()->Get_Item(0)->Get_IdDocAntEle()->Get_Item(0)->Get_Chave(),
              "35141034567890000130570010000001111000001118");

    EXPECT_EQ(norm->Get_Seg()->Get_Item(0)->Get_NApol(), "APL-2014-0099");
    EXPECT_EQ(norm->Get_InfModal()->Get_VersaoModal(), "2.00");
    EXPECT_EQ(norm->Get_Peri()->count(), 0);
    EXPECT_EQ(norm->Get_VeicNovos()->count(), 0);

    auto cobr = norm->Get_Cobr();
    EXPECT_EQ(cobr->Get_Fat()->Get_VOrig(), "1850.00");
    ASSERT_EQ(cobr->Get_Dup()->count(), 2);
    EXPECT_EQ(cobr->Get_Dup()->Get_Item(1)->Get_DVenc(), "2014-12-20");
    // the import's walk: fat and the elements after it
    std::vector<std::string> walk;
    for (auto n = cobr->childNodes().findNode("fat"); n; n = n->nextSibling())
        if (n->nodeType() == binding::NodeType::Element) walk.push_back(n->nodeName());
    EXPECT_EQ(walk, (std::vector<std::string>{"fat", "dup", "dup"}));
}

TEST_F(Cte200, DocAntAddAndInsert) {
    auto ant = inf->Get_InfCTeNorm()->Get_DocAnt();
    auto third = ant->Add();
    third->Set_XNome("NOVO");
    EXPECT_EQ(ant->count(), 3);
    EXPECT_EQ(ant->Get_EmiDocAnt(2)->Get_XNome(), "NOVO");
    auto first = ant->Insert(0);
    EXPECT_EQ(ant->childNodes().get(0).get(), static_cast<binding::Node*>(first.get()));
    EXPECT_EQ(ant->Get_EmiDocAnt(0).get(), first.get());
}

TEST_F(Cte200, ProtocolAndSignatures) {
    auto prot = root->Get_ProtCTe();
    EXPECT_EQ(prot->Get_Versao(), "2.00");
    auto ip = prot->Get_InfProt();
    EXPECT_EQ(ip->Get_Id(), "CTe351140000123456");
    EXPECT_EQ(ip->Get_ChCTe(), "35141012345678000195570010000045671000045670");
    EXPECT_EQ(ip->Get_NProt(), "135140001234567");
    EXPECT_EQ(ip->Get_CStat(), "100");
    EXPECT_EQ(ip->Get_XMotivo(), "Autorizado o uso do CT-e");

    auto sig = root->Get_CTe()->Get_Signature();
    auto ref = sig->Get_SignedInfo()->Get_Reference();
    EXPECT_EQ(ref->Get_URI(), "#CTe35141012345678000195570010000045671000045670");
    EXPECT_EQ(ref->Get_DigestValue(), "q3Vd8h2Xk5bRz1cP0mYt7uWn4sE=");
    EXPECT_EQ(ref->Get_DigestMethod()->Get_Algorithm(), "http://www.w3.org/2000/09/xmldsig#sha1");
    EXPECT_EQ(sig->Get_SignedInfo()->Get_SignatureMethod()->Get_Algorithm(),
              "http://www.w3.org/2000/09/xmldsig#rsa-sha1");
    auto transforms = ref->Get_Transforms();
    ASSERT_EQ(transforms->count(), 2);
    EXPECT_EQ(transforms->Get_Transform(0)->Get_Algorithm(), "http://www.w3.org/2000/09/xmldsig#enveloped-signature");
    EXPECT_EQ(transforms->Get_Transform(1)->Get_Algorithm(), "http://www.w3.org/TR/2001/REC-xml-c14n-20010315");
    EXPECT_EQ(transforms->Get_Transform(2 - 2)->count(), 0);
    EXPECT_THROW(transforms->Get_Transform(2), binding::ListError);
    EXPECT_EQ(sig->Get_SignatureValue()->text(), "aGVsbG8gd29ybGQgc2lnbmF0dXJlIHZhbHVl");
    EXPECT_EQ(sig->Get_KeyInfo()->Get_X509Data()->Get_X509Certificate(), "MIIFazCCBFOgAwIBAgIQYWJjZGVmZ2hpams=");

    auto protSig = prot->Get_Signature();
    EXPECT_NE(protSig.get(), sig.get());
    EXPECT_EQ(protSig->Get_SignedInfo()->Get_Reference()->Get_DigestValue(), "cHJvdG9jb2wgZGlnZXN0");
}

TEST_F(Cte200, TransformXPathItems) {
    auto t = root->Get_CTe()->Get_Signature()->Get_SignedInfo()->Get_Reference()->Get_Transforms()->Get_Transform(0);
    EXPECT_EQ(t->count(), 0);
    auto added = t->Add("not(ancestor-or-self::ds:Signature)");
    EXPECT_EQ(added->nodeName(), "XPath");
    EXPECT_EQ(added->namespaceURI(), binding::SignatureNamespace);
    t->Insert(0, "");
    ASSERT_EQ(t->count(), 2);
    EXPECT_EQ(t->Get_XPath(0), "");
    EXPECT_EQ(t->Get_XPath(1), "not(ancestor-or-self::ds:Signature)");
}

TEST(Cte200Later, Layout300ReadsWhatItShares) {
    auto doc = documentWith(
        "<cteProc xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"3.00\"><CTe><infCte versao=\"3.00\" Id=\"C\">"
        "<ide><cUF>35</cUF><nCT>10</nCT><dhEmi>2019-05-02T10:00:00-03:00</dhEmi><indIEToma>1</indIEToma></ide>"
        "<infCTeNorm><infCarga><vCarga>10.00</vCarga></infCarga><infDoc/></infCTeNorm></infCte></CTe></cteProc>");
    auto root = GetcteProc(doc);
    EXPECT_EQ(root->Get_Versao(), "3.00");
    auto ide = root->Get_CTe()->Get_InfCte()->Get_Ide();
    EXPECT_EQ(ide->Get_DhEmi(), "2019-05-02T10:00:00-03:00");
    EXPECT_EQ(ide->Get_ForPag(), "");  // dropped in 3.00
    EXPECT_EQ(ide->childNodes().findNode("indIEToma")->text(), "1");
}

TEST_F(Cte200, ReadingAnAbsentScheduleGroupAppendsItToEntrega) {
    auto entrega = inf->Get_Compl()->Get_Entrega();
    EXPECT_EQ(entrega->Get_SemData()->Get_TpPer(), "");
    auto last = entrega->childNodes().get(entrega->childNodes().count() - 1);
    EXPECT_EQ(last->nodeName(), "semData");
    EXPECT_EQ(last->namespaceURI(), "http://www.portalfiscal.inf.br/cte");
    EXPECT_EQ(entrega->Get_ComData()->Get_DProg(), "2014-10-24");
}

TEST_F(Cte200, ModalContentIsReachedOnlyThroughTheNode) {
    auto modal = inf->Get_InfCTeNorm()->Get_InfModal();
    EXPECT_EQ(modal->Get_VersaoModal(), "2.00");
    EXPECT_EQ(modal->childNodes().findNode("rodo")->childNodes()["RNTRC"]->text(), "12345678");
}

TEST(Cte200Groups, SubstitutionCargoUnitsAndNames) {
    auto doc = documentWith(
        "<cteProc xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"2.00\"><CTe><infCte versao=\"2.00\">"
        "<infCTeNorm><infDoc><infNF><nDoc>1</nDoc><infUnidCarga><idUnidCarga>U1</idUnidCarga></infUnidCarga></infNF>"
        "</infDoc><infCteSub><chCte>K1</chCte><tomaICMS><refNF><CPF>123</CPF><subserie>2</subserie></refNF></tomaICMS>"
        "<tomaNaoICMS><refCteAnu>K2</refCteAnu></tomaNaoICMS></infCteSub></infCTeNorm>"
        "<infCteAnu><chCte>K3</chCte><dEmi>2014-01-02</dEmi></infCteAnu></infCte></CTe>"
        "<protCTe versao=\"2.00\"><infProt Id=\"P\"><chCTe>K4</chCTe></infProt></protCTe></cteProc>");
    auto root = GetcteProc(doc);
    auto inf = root->Get_CTe()->Get_InfCte();
    IXMLTUnidCarga unit = inf->Get_InfCTeNorm()->Get_InfDoc()->Get_InfNF()->Get_Item(0)->Get_InfUnidCarga()->Get_Item(0);
    EXPECT_EQ(unit->Get_IdUnidCarga(), "U1");
    auto sub = inf->Get_InfCTeNorm()->Get_InfCteSub();
    EXPECT_EQ(sub->Get_ChCte(), "K1");
    EXPECT_EQ(sub->Get_TomaICMS()->Get_RefNF()->Get_CPF(), "123");
    EXPECT_EQ(sub->Get_TomaICMS()->Get_RefNF()->Get_Subserie(), "2");
    EXPECT_EQ(sub->Get_TomaNaoICMS()->Get_RefCteAnu(), "K2");
    EXPECT_EQ(inf->Get_InfCteAnu()->Get_ChCte(), "K3");
    EXPECT_EQ(root->Get_ProtCTe()->Get_InfProt()->Get_ChCTe(), "K4");
}
