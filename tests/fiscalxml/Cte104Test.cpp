// Reading a processed CT-e of layout 1.04 through its model.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "fiscalxml/procCTe_v104/procCTe_v104.h"
#include "fiscalxml/procCTe_v200/procCTe_v200.h"

using namespace fiscalxml::procCTe_v104;
using fiscalxml::testing::documentWith;
using fiscalxml::testing::fixture;
namespace binding = fiscalxml::binding;

class Cte104 : public ::testing::Test {
protected:
    binding::DocumentPtr doc = documentWith(fixture("cte104_proc.xml"));
    IXMLCteProc root = GetcteProc(doc);
    IXMLInfCte inf = root->Get_CTe()->Get_InfCte();
};

TEST_F(Cte104, HeaderPartiesAndValues) {
    EXPECT_EQ(root->Get_Versao(), "1.04");
    EXPECT_EQ(inf->Get_Ide()->Get_NCT(), "987");
    EXPECT_EQ(inf->Get_Ide()->Get_Toma03()->Get_Toma(), "3");
    EXPECT_EQ(inf->Get_Emit()->Get_EnderEmit()->Get_Fone(), "4130304040");
    EXPECT_EQ(inf->Get_Dest()->Get_LocEnt()->Get_XNome(), "FRIGORIFICO PANTANAL - ABATE");
    auto v = inf->Get_VPrest();
    EXPECT_EQ(v->Get_VTPrest(), "2100.00");
    ASSERT_EQ(v->Get_Comp()->count(), 2);
    EXPECT_EQ(v->Get_Comp()->Get_Item(0)->Get_XNome(), "FRETE VALOR");
    EXPECT_EQ(v->Get_Comp()->Get_Item(1)->Get_VComp(), "200.00");
    EXPECT_EQ(inf->Get_Imp()->Get_ICMS()->Get_ICMS00()->Get_VICMS(), "252.00");
}

TEST_F(Cte104, DocumentsCarriedUnderTheSender) {
    auto rem = inf->Get_Rem();
    ASSERT_EQ(rem->Get_InfNF()->count(), 2);
    ASSERT_EQ(rem->Get_InfNFe()->count(), 1);
    EXPECT_EQ(rem->Get_InfOutros()->count(), 0);
    auto nf = rem->Get_InfNF()->Get_Item(0);
    EXPECT_EQ(nf->Get_NDoc(), "33210");
    EXPECT_EQ(nf->Get_VProd(), "15200.50");
    EXPECT_EQ(nf->Get_LocRet()->Get_XMun(), "PINHAIS");
    EXPECT_EQ(rem->Get_InfNF()->Get_Item(1)->Get_NDoc(), "33211");
    EXPECT_EQ(rem->Get_InfNFe()->Get_Item(0)->Get_Chave(), "41110187654321000198550010000332121000332128");

    // a new infNF goes after the infNFe, as the last child of rem
    rem->Get_InfNF()->Add()->Set_NDoc("1");
    EXPECT_EQ(rem->Get_InfNF()->count(), 3);
    auto last = rem->childNodes().get(rem->childNodes().count() - 1);
    EXPECT_EQ(last->nodeName(), "infNF");
    EXPECT_EQ(static_cast<binding::Node*>(rem->Get_InfNF()->Get_Item(2).get()), last.get());
}

TEST_F(Cte104, ContainersAndSeals) {
    auto norm = inf->Get_InfCTeNorm();
    auto cont = norm->Get_ContQt();
    ASSERT_EQ(cont->count(), 2);
    EXPECT_EQ(cont->Get_Item(0)->Get_NCont(), "CONT-1");
    EXPECT_EQ(cont->Get_Item(0)->Get_LacContQt()->count(), 2);
    EXPECT_EQ(cont->Get_Item(1)->Get_LacContQt()->count(), 1);
    EXPECT_EQ(cont->Get_Item(1)->Get_LacContQt()->Get_Item(0)->Get_NLacre(), "B1");
    EXPECT_EQ(cont->Get_Item(0)->Get_DPrev(), "2011-01-17");
    EXPECT_EQ(norm->Get_InfModal()->Get_VersaoModal(), "1.04");
}

TEST(Cte104Comp, ComplementaryCte) {
    auto doc = documentWith(
        "<cteProc xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"1.04\"><CTe><infCte versao=\"1.04\">"
        "<infCteComp><chave>41110198765432000198570010000009871000009876</chave>"
        "<vPresComp><vTPrest>150.00</vTPrest><compComp><xNome>DIFERENCA FRETE</xNome><vComp>100.00</vComp></compComp>"
        "<compComp><xNome>PEDAGIO</xNome><vComp>50.00</vComp></compComp></vPresComp>"
        "<impComp><ICMSComp><ICMS20><CST>20</CST><pRedBC>10.00</pRedBC><vBC>135.00</vBC><pICMS>12.00</pICMS>"
        "<vICMS>16.20</vICMS></ICMS20></ICMSComp><vTotTrib>16.20</vTotTrib><infAdFisco>COMPL</infAdFisco></impComp>"
        "</infCteComp></infCte></CTe></cteProc>");
    auto comp = GetcteProc(doc)->Get_CTe()->Get_InfCte()->Get_InfCteComp();
    EXPECT_EQ(comp->Get_Chave(), "41110198765432000198570010000009871000009876");
    EXPECT_EQ(comp->Get_VPresComp()->Get_VTPrest(), "150.00");
    ASSERT_EQ(comp->Get_VPresComp()->Get_CompComp()->count(), 2);
    EXPECT_EQ(comp->Get_VPresComp()->Get_CompComp()->Get_Item(1)->Get_XNome(), "PEDAGIO");
    IXMLTImp icms = comp->Get_ImpComp()->Get_ICMSComp();
    EXPECT_EQ(icms->Get_ICMS20()->Get_PRedBC(), "10.00");
    EXPECT_EQ(icms->Get_ICMS20()->Get_VICMS(), "16.20");
    EXPECT_EQ(comp->Get_ImpComp()->Get_InfAdFisco(), "COMPL");
}

TEST_F(Cte104, SignatureAndProtocol) {
    auto sig = root->Get_CTe()->Get_Signature();
    EXPECT_EQ(sig->Get_SignedInfo()->Get_Reference()->Get_DigestValue(), "Zm9vYmFyZGlnZXN0MTA0");
    EXPECT_EQ(sig->Get_SignedInfo()->Get_Reference()->Get_Transforms()->count(), 2);
    EXPECT_EQ(sig->Get_KeyInfo()->Get_X509Data()->Get_X509Certificate(), "MIIDcert104");
    auto ip = root->Get_ProtCTe()->Get_InfProt();
    EXPECT_EQ(ip->Get_Id(), "ID141110000098765");
    EXPECT_EQ(ip->Get_DhRecbto(), "2011-01-14T10:03:00");
    EXPECT_EQ(ip->Get_CStat(), "100");
}

TEST(Cte104Cross, LayoutsBindThroughEitherModule) {
    // a 2.00 document through 1.04: rem has no document lists there
    auto doc = documentWith(fixture("cte200_proc.xml"));
    auto old = GetcteProc(doc);
    EXPECT_EQ(old->Get_CTe()->Get_InfCte()->Get_Rem()->Get_InfNFe()->count(), 0);
    // a 1.04 document through 2.00: the carried documents have no member
    auto doc2 = documentWith(fixture("cte104_proc.xml"));
    auto v2 = fiscalxml::procCTe_v200::GetcteProc(doc2);
    auto rem = v2->Get_CTe()->Get_InfCte()->Get_Rem();
    EXPECT_EQ(rem->Get_XNome(), "INSUMOS PARANA LTDA");
    EXPECT_EQ(rem->childNodes().findNode("infNF")->childNodes()["nDoc"]->text(), "33210");
}

TEST_F(Cte104, InsertAmongTheSendersChildrenAndPlaces) {
    auto rem = inf->Get_Rem();
    auto inserted = rem->Get_InfOutros()->Insert(0);
    EXPECT_EQ(rem->childNodes().get(0).get(), static_cast<binding::Node*>(inserted.get()));
    EXPECT_EQ(rem->Get_InfOutros()->count(), 1);
    EXPECT_EQ(rem->Get_InfNF()->Get_Item(1)->Get_LocRet()->Get_CNPJ(), "");
    EXPECT_NE(static_cast<binding::Node*>(rem->Get_InfNF()->Get_Item(0)->Get_LocRet().get()),
              static_cast<binding::Node*>(rem->Get_InfNF()->Get_Item(1)->Get_LocRet().get()));
}

TEST(Cte104Groups, NoContainersAndReferencedNoteWithoutCpf) {
    auto doc = documentWith(
        "<cteProc xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"1.04\"><CTe><infCte versao=\"1.04\">"
        "<infCTeNorm><infCteSub><tomaICMS><refNF><CNPJ>1</CNPJ><CPF>2</CPF><mod>01</mod></refNF></tomaICMS>"
        "</infCteSub></infCTeNorm></infCte></CTe></cteProc>");
    auto norm = GetcteProc(doc)->Get_CTe()->Get_InfCte()->Get_InfCTeNorm();
    EXPECT_EQ(norm->Get_ContQt()->count(), 0);
    auto ref = norm->Get_InfCteSub()->Get_TomaICMS()->Get_RefNF();
    EXPECT_EQ(ref->Get_CNPJ(), "1");
    EXPECT_EQ(ref->Get_Mod(), "01");
    EXPECT_EQ(ref->childNodes().findNode("CPF")->text(), "2");
}
