// Reading a processed NF-e of layout 2.00 through its model.
#include <gtest/gtest.h>

#include <vector>

#include "TestSupport.h"
#include "fiscalxml/procNFe_v200/procNFe_v200.h"
#include "fiscalxml/procNFe_v310/procNFe_v310.h"

using namespace fiscalxml::procNFe_v200;
using fiscalxml::testing::documentWith;
using fiscalxml::testing::fixture;
using fiscalxml::testing::occurrences;
namespace binding = fiscalxml::binding;

namespace {

std::string nfe(const std::string& infNFeContent) { return fiscalxml::testing::nfeProc("2.00", "NFe2", infNFeContent); }

}  // namespace

class Nfe200 : public ::testing::Test {
protected:
    binding::DocumentPtr doc = documentWith(fixture("nfe200_proc.xml"));
    IXMLTNfeProc root = GetnfeProc(doc);
    IXMLInfNFe inf = root->Get_NFe()->Get_InfNFe();

    IXMLDet det(int i) { return inf->Get_Det()->Get_Item(i); }
    IXMLICMS icms(int i) { return det(i)->Get_Imposto()->Get_ICMS(); }
};

TEST_F(Nfe200, EnvelopeAndIdentification) {
    EXPECT_EQ(root->Get_Versao(), "2.00");
    EXPECT_EQ(inf->Get_Versao(), "2.00");
    EXPECT_EQ(inf->Get_Id(), "NFe35130604567890000179550010000012341000012349");
    auto ide = inf->Get_Ide();
    EXPECT_EQ(ide->Get_CUF(), "35");
    EXPECT_EQ(ide->Get_CNF(), "00001234");
    EXPECT_EQ(ide->Get_NatOp(), "VENDA");
    EXPECT_EQ(ide->Get_IndPag(), "0");
    EXPECT_EQ(ide->Get_Mod(), "55");
    EXPECT_EQ(ide->Get_Serie(), "1");
    EXPECT_EQ(ide->Get_NNF(), "1234");
    EXPECT_EQ(ide->Get_DSaiEnt(), "2013-06-11");
    EXPECT_EQ(ide->Get_HSaiEnt(), "08:30:00");
    EXPECT_EQ(ide->Get_TpNF(), "1");
    EXPECT_EQ(ide->Get_CMunFG(), "3550308");
    EXPECT_EQ(ide->Get_TpImp(), "1");
    EXPECT_EQ(ide->Get_TpEmis(), "3");
    EXPECT_EQ(ide->Get_CDV(), "9");
    EXPECT_EQ(ide->Get_TpAmb(), "2");
    EXPECT_EQ(ide->Get_FinNFe(), "1");
    EXPECT_EQ(ide->Get_ProcEmi(), "0");
    EXPECT_EQ(ide->Get_VerProc(), "EMISSOR 2.0");
    EXPECT_EQ(ide->Get_DhCont(), "2013-06-10T10:00:00");
    EXPECT_EQ(ide->Get_XJust(), "FALHA DE COMUNICACAO COM A SEFAZ DE ORIGEM");

    // NFref stands between cMunFG and tpImp
    auto refs = ide->Get_NFref();
    ASSERT_EQ(refs->count(), 2);
    auto nfp = refs->Get_Item(0)->Get_RefNFP();
    EXPECT_EQ(nfp->Get_CUF(), "35");
    EXPECT_EQ(nfp->Get_AAMM(), "1305");
    EXPECT_EQ(nfp->Get_CPF(), "98765432100");
    EXPECT_EQ(nfp->Get_IE(), "ISENTO");
    EXPECT_EQ(nfp->Get_Mod(), "04");
    EXPECT_EQ(nfp->Get_Serie(), "0");
    EXPECT_EQ(nfp->Get_NNF(), "77");
    EXPECT_EQ(refs->Get_Item(1)->Get_RefCTe(), "35130512345678000195570010000045671000045674");
}

// The 2.00 model reads the emission date from dhEmi; a dEmi element is reached by no member.
TEST_F(Nfe200, EmissionDateIsBoundToDhEmi) {
    auto ide = inf->Get_Ide();
    EXPECT_EQ(ide->Get_DhEmi(), "");
    EXPECT_NE(doc->xml().find("<dEmi>2013-06-10</dEmi>"), std::string::npos);
    auto last = ide->childNodes().get(ide->childNodes().count() - 1);
    EXPECT_EQ(last->nodeName(), "dhEmi");

    auto other = documentWith(nfe("<ide><dhEmi>2013-06-10</dhEmi><dhSaiEnt>X</dhSaiEnt></ide>"
                                  "<avulsa><nDAR>1</nDAR><dEmi>2013-01-01</dEmi><dhEmi>2013-01-02</dhEmi></avulsa>"));
    auto inf2 = GetnfeProc(other)->Get_NFe()->Get_InfNFe();
    EXPECT_EQ(inf2->Get_Ide()->Get_DhEmi(), "2013-06-10");
    EXPECT_EQ(inf2->Get_Ide()->Get_DSaiEnt(), "");
    EXPECT_EQ(inf2->Get_Avulsa()->Get_DhEmi(), "2013-01-02");
    inf2->Get_Avulsa()->Set_DhEmi("2013-02-02");
    EXPECT_NE(other->xml().find("<dEmi>2013-01-01</dEmi><dhEmi>2013-02-02</dhEmi>"), std::string::npos);
    // the 3.10 model reads the avulsa date from dEmi
    auto same = documentWith(other->xml());
    EXPECT_EQ(fiscalxml::procNFe_v310::GetnfeProc(same)->Get_NFe()->Get_InfNFe()->Get_Avulsa()->Get_DEmi(),
              "2013-01-01");
}

TEST_F(Nfe200, Parties) {
    auto emit = inf->Get_Emit();
    EXPECT_EQ(emit->Get_CNPJ(), "04567890000179");
    EXPECT_EQ(emit->Get_XNome(), "CURTUME PAULISTA LTDA");
    EXPECT_EQ(emit->Get_EnderEmit()->Get_XLgr(), "RUA DOS COUROS");
    EXPECT_EQ(emit->Get_EnderEmit()->Get_Nro(), "77");
    EXPECT_EQ(emit->Get_EnderEmit()->Get_XBairro(), "INDUSTRIAL");
    EXPECT_EQ(emit->Get_EnderEmit()->Get_CMun(), "3550308");
    EXPECT_EQ(emit->Get_EnderEmit()->Get_XMun(), "SAO PAULO");
    EXPECT_EQ(emit->Get_IE(), "110042490114");
    EXPECT_EQ(emit->Get_CRT(), "1");
    auto dest = inf->Get_Dest();
    EXPECT_EQ(dest->Get_CNPJ(), "01987654000113");
    EXPECT_EQ(dest->Get_XNome(), "FRIGORIFICO VALE VERDE S.A.");
    EXPECT_EQ(dest->Get_EnderDest()->Get_XCpl(), "KM 8");
    EXPECT_EQ(dest->Get_EnderDest()->Get_UF(), "MS");
    EXPECT_EQ(dest->Get_IE(), "283001234");
    EXPECT_EQ(dest->Get_ISUF(), "123456789");
    EXPECT_EQ(dest->Get_Email(), "nfe@valeverde.com.br");
    // writing CPF keeps the CNPJ
    dest->Set_CPF("12345678909");
    EXPECT_EQ(dest->Get_CNPJ(), "01987654000113");
    EXPECT_EQ(dest->Get_CPF(), "12345678909");
}

TEST_F(Nfe200, ItemsAndProducts) {
    ASSERT_EQ(inf->Get_Det()->count(), 11);
    auto prod = det(0)->Get_Prod();
    EXPECT_EQ(prod->Get_CProd(), "C-01");
    EXPECT_EQ(prod->Get_XProd(), "COURO WET BLUE");
    EXPECT_EQ(prod->Get_NCM(), "41041011");
    EXPECT_EQ(prod->Get_EXTIPI(), "01");
    EXPECT_EQ(prod->Get_CFOP(), "6101");
    EXPECT_EQ(prod->Get_UCom(), "M2");
    EXPECT_EQ(prod->Get_QCom(), "500.0000");
    EXPECT_EQ(prod->Get_VUnCom(), "10.0000");
    EXPECT_EQ(prod->Get_VProd(), "5000.00");
    EXPECT_EQ(prod->Get_VFrete(), "100.00");
    EXPECT_EQ(prod->Get_VDesc(), "50.00");
    EXPECT_EQ(prod->Get_XPed(), "PC-200");
    EXPECT_EQ(prod->Get_NItemPed(), "1");
    EXPECT_EQ(det(0)->Get_InfAdProd(), "CLASSE A");
    auto di = prod->Get_DI();
    EXPECT_EQ(di->Get_NDI(), "1311111111");
    EXPECT_EQ(di->Get_DDesemb(), "2013-05-05");
    EXPECT_EQ(di->Get_CExportador(), "EXP-20");
    EXPECT_EQ(di->Get_Adi()->Get_CFabricante(), "FAB-20");
    EXPECT_EQ(di->Get_Adi()->Get_VDescDI(), "5.00");
    EXPECT_EQ(prod->Get_Med()->count(), 0);
    EXPECT_EQ(prod->Get_Arma()->count(), 0);

    auto comb = det(2)->Get_Prod()->Get_Comb();
    EXPECT_EQ(comb->Get_CProdANP(), "820101001");
    EXPECT_EQ(comb->Get_CODIF(), "CODIF-2");
    EXPECT_EQ(comb->Get_QTemp(), "199.0000");
    EXPECT_EQ(comb->Get_UFCons(), "MS");
    EXPECT_EQ(comb->Get_CIDE()->Get_VCIDE(), "14.00");
}

TEST_F(Nfe200, RegularIcmsGroups) {
    auto g10 = icms(0)->Get_ICMS10();
    EXPECT_EQ(g10->Get_Orig() + g10->Get_CST(), "010");
    EXPECT_EQ(g10->Get_ModBC(), "3");
    EXPECT_EQ(g10->Get_VBC(), "5050.00");
    EXPECT_EQ(g10->Get_PICMS(), "12.00");
    EXPECT_EQ(g10->Get_VICMS(), "606.00");
    EXPECT_EQ(g10->Get_ModBCST(), "4");
    EXPECT_EQ(g10->Get_PMVAST(), "35.00");
    EXPECT_EQ(g10->Get_PRedBCST(), "0.00");
    EXPECT_EQ(g10->Get_VBCST(), "6817.50");
    EXPECT_EQ(g10->Get_PICMSST(), "18.00");
    EXPECT_EQ(g10->Get_VICMSST(), "621.15");
    auto g20 = icms(1)->Get_ICMS20();
    EXPECT_EQ(g20->Get_PRedBC(), "33.33");
    EXPECT_EQ(g20->Get_VBC(), "200.01");
    EXPECT_EQ(g20->Get_VICMS(), "24.00");
    auto g30 = icms(2)->Get_ICMS30();
    EXPECT_EQ(g30->Get_CST(), "30");
    EXPECT_EQ(g30->Get_PMVAST(), "30.00");
    EXPECT_EQ(g30->Get_VBCST(), "650.00");
    EXPECT_EQ(g30->Get_VICMSST(), "110.50");
    auto g40 = icms(3)->Get_ICMS40();
    EXPECT_EQ(g40->Get_VICMS(), "4.80");
    EXPECT_EQ(g40->Get_MotDesICMS(), "7");
    auto g60 = icms(4)->Get_ICMS60();
    EXPECT_EQ(g60->Get_Orig() + g60->Get_CST(), "060");
    EXPECT_EQ(g60->Get_VBCSTRet(), "100.00");
    EXPECT_EQ(g60->Get_VICMSSTRet(), "18.00");
    auto g90 = icms(5)->Get_ICMS90();
    EXPECT_EQ(g90->Get_Orig(), "1");
    EXPECT_EQ(g90->Get_VBC(), "10.00");
    EXPECT_EQ(g90->Get_PRedBC(), "0.00");
    EXPECT_EQ(g90->Get_PICMS(), "4.00");
    EXPECT_EQ(g90->Get_VICMS(), "0.40");
    EXPECT_EQ(g90->Get_VBCST(), "12.00");
    EXPECT_EQ(g90->Get_PICMSST(), "18.00");
    EXPECT_EQ(g90->Get_VICMSST(), "1.76");
    EXPECT_NE(doc->xml().find("<vICMSDeson>1.00</vICMSDeson>"), std::string::npos);  // no 2.00 member
    auto st = icms(6)->Get_ICMSST();
    EXPECT_EQ(st->Get_CST(), "41");
    EXPECT_EQ(st->Get_VBCSTRet(), "20.00");
    EXPECT_EQ(st->Get_VICMSSTRet(), "3.40");
    EXPECT_EQ(st->Get_VBCSTDest(), "20.00");
    EXPECT_EQ(st->Get_VICMSSTDest(), "3.60");
    // members of a group read their own element only
    EXPECT_EQ(icms(6)->Get_ICMS60()->Get_VICMSSTRet(), "");
}

TEST_F(Nfe200, SimpleNationalIcmsGroups) {
    auto sn101 = icms(7)->Get_ICMSSN101();
    EXPECT_EQ(sn101->Get_CSOSN(), "101");
    EXPECT_EQ(sn101->Get_PCredSN(), "1.25");
    EXPECT_EQ(sn101->Get_VCredICMSSN(), "0.38");
    auto sn102 = icms(8)->Get_ICMSSN102();
    EXPECT_EQ(sn102->Get_Orig() + "/" + sn102->Get_CSOSN(), "0/400");
    auto sn202 = icms(9)->Get_ICMSSN202();
    EXPECT_EQ(sn202->Get_CSOSN(), "203");
    EXPECT_EQ(sn202->Get_ModBCST(), "4");
    EXPECT_EQ(sn202->Get_PMVAST(), "70.00");
    EXPECT_EQ(sn202->Get_PRedBCST(), "0.00");
    EXPECT_EQ(sn202->Get_VBCST(), "42.50");
    EXPECT_EQ(sn202->Get_PICMSST(), "18.00");
    EXPECT_EQ(sn202->Get_VICMSST(), "7.65");
    auto sn500 = icms(10)->Get_ICMSSN500();
    EXPECT_EQ(sn500->Get_CSOSN(), "500");
    EXPECT_EQ(sn500->Get_VBCSTRet(), "60.00");
    EXPECT_EQ(sn500->Get_VICMSSTRet(), "10.80");

    // the import's search over a simple national item
    auto g = icms(9);
    std::vector<std::string> codes = {g->Get_ICMS00()->Get_CST(),       g->Get_ICMS10()->Get_CST(),
                                      g->Get_ICMS20()->Get_CST(),       g->Get_ICMS30()->Get_CST(),
                                      g->Get_ICMS40()->Get_CST(),       g->Get_ICMS51()->Get_CST(),
                                      g->Get_ICMS60()->Get_CST(),       g->Get_ICMS70()->Get_CST(),
                                      g->Get_ICMS90()->Get_CST(),       g->Get_ICMSSN101()->Get_CSOSN(),
                                      g->Get_ICMSSN102()->Get_CSOSN(),  g->Get_ICMSSN201()->Get_CSOSN(),
                                      g->Get_ICMSSN202()->Get_CSOSN()};
    std::vector<std::string> expected(12, "");
    expected.push_back("203");
    EXPECT_EQ(codes, expected);
    EXPECT_EQ(icms(9)->Get_ICMSSN900()->Get_CSOSN(), "");
}

TEST_F(Nfe200, OtherTaxes) {
    // the item's IPI is the 2.00 IXMLIPI, with the seven members of the 3.10 item IPI
    IXMLIPI ipi = det(0)->Get_Imposto()->Get_IPI();
    EXPECT_EQ(ipi->Get_ClEnq(), "B2");
    EXPECT_EQ(ipi->Get_CEnq(), "999");
    EXPECT_EQ(ipi->Get_CNPJProd(), "");
    auto trib = ipi->Get_IPITrib();
    EXPECT_EQ(trib->Get_CST(), "50");
    EXPECT_EQ(trib->Get_QUnid(), "500.0000");
    EXPECT_EQ(trib->Get_VUnid(), "0.1000");
    EXPECT_EQ(trib->Get_VIPI(), "50.00");
    EXPECT_EQ(det(1)->Get_Imposto()->Get_IPI()->Get_IPINT()->Get_CST(), "53");

    auto imposto = det(10)->Get_Imposto();
    EXPECT_EQ(imposto->Get_II()->Get_VII(), "6.00");
    EXPECT_EQ(imposto->Get_II()->Get_VBC(), "60.00");
    auto iss = imposto->Get_ISSQN();
    EXPECT_EQ(iss->Get_VBC(), "60.00");
    EXPECT_EQ(iss->Get_VAliq(), "2.00");
    EXPECT_EQ(iss->Get_VISSQN(), "1.20");
    EXPECT_EQ(iss->Get_CMunFG(), "3550308");
    EXPECT_EQ(iss->Get_CListServ(), "1401");
    EXPECT_EQ(iss->Get_CSitTrib(), "N");

    auto t0 = det(0)->Get_Imposto();
    EXPECT_EQ(t0->Get_PIS()->Get_PISAliq()->Get_VPIS(), "82.50");
    EXPECT_EQ(t0->Get_PISST()->Get_VBC(), "5000.00");
    EXPECT_EQ(t0->Get_PISST()->Get_PPIS(), "0.65");
    EXPECT_EQ(t0->Get_PISST()->Get_VPIS(), "32.50");
    EXPECT_EQ(t0->Get_COFINS()->Get_COFINSAliq()->Get_VBC(), "5000.00");
    EXPECT_EQ(t0->Get_COFINS()->Get_COFINSAliq()->Get_VCOFINS(), "380.00");
    EXPECT_EQ(t0->Get_COFINSST()->Get_QBCProd(), "500.0000");
    EXPECT_EQ(t0->Get_COFINSST()->Get_VAliqProd(), "0.0200");
    EXPECT_EQ(t0->Get_COFINSST()->Get_VCOFINS(), "10.00");
    EXPECT_EQ(det(1)->Get_Imposto()->Get_PIS()->Get_PISNT()->Get_CST(), "06");
    EXPECT_EQ(det(1)->Get_Imposto()->Get_COFINS()->Get_COFINSNT()->Get_CST(), "06");
    EXPECT_EQ(det(2)->Get_Imposto()->Get_PIS()->Get_PISQtde()->Get_VPIS(), "20.00");
    EXPECT_EQ(det(2)->Get_Imposto()->Get_COFINS()->Get_COFINSOutr()->Get_VAliqProd(), "0.4000");
    EXPECT_EQ(det(3)->Get_Imposto()->Get_PIS()->Get_PISOutr()->Get_PPIS(), "1.65");
    EXPECT_EQ(det(3)->Get_Imposto()->Get_COFINS()->Get_COFINSQtde()->Get_QBCProd(), "10.0000");
}

TEST_F(Nfe200, TotalsTransportAndBilling) {
    auto tot = inf->Get_Total()->Get_ICMSTot();
    std::vector<std::pair<std::string, std::string>> got = {
        {tot->Get_VBC(), "5260.01"},  {tot->Get_VICMS(), "630.40"}, {tot->Get_VBCST(), "7520.00"},
        {tot->Get_VST(), "741.06"},   {tot->Get_VProd(), "6090.00"}, {tot->Get_VFrete(), "100.00"},
        {tot->Get_VSeg(), "0.00"},    {tot->Get_VDesc(), "50.00"},  {tot->Get_VII(), "6.00"},
        {tot->Get_VIPI(), "50.00"},   {tot->Get_VPIS(), "103.16"},  {tot->Get_VCOFINS(), "463.00"},
        {tot->Get_VOutro(), "0.00"},  {tot->Get_VNF(), "6931.06"},
    };
    for (auto& [value, expected] : got) EXPECT_EQ(value, expected);
    auto iss = inf->Get_Total()->Get_ISSQNtot();
    EXPECT_EQ(iss->Get_VServ(), "60.00");
    EXPECT_EQ(iss->Get_VBC(), "60.00");
    EXPECT_EQ(iss->Get_VISS(), "1.20");
    EXPECT_EQ(iss->Get_VPIS(), "0.99");
    EXPECT_EQ(iss->Get_VCOFINS(), "4.56");
    EXPECT_EQ(inf->Get_Total()->Get_RetTrib()->Get_VRetPIS(), "0.39");
    EXPECT_EQ(inf->Get_Total()->Get_RetTrib()->Get_VIRRF(), "0.90");

    auto transp = inf->Get_Transp();
    EXPECT_EQ(transp->Get_ModFrete(), "1");
    EXPECT_EQ(transp->Get_Transporta()->Get_CPF(), "22233344455");
    EXPECT_EQ(transp->Get_Transporta()->Get_UF(), "SP");
    EXPECT_EQ(transp->Get_VeicTransp()->Get_Placa(), "CDE4321");
    EXPECT_EQ(transp->Get_Reboque()->count(), 0);
    EXPECT_EQ(transp->Get_Vagao(), "VG-0101");
    auto vols = transp->Get_Vol();
    ASSERT_EQ(vols->count(), 2);
    EXPECT_EQ(vols->Get_Item(0)->Get_Lacres()->Get_Item(0)->Get_NLacre(), "S-1");
    EXPECT_EQ(vols->Get_Item(1)->Get_Esp(), "TAMBORES");
    EXPECT_EQ(vols->Get_Item(1)->Get_PesoB(), "230.000");

    // a bill without instalments: the import's walk finds no dup
    auto cobr = inf->Get_Cobr();
    EXPECT_FALSE(cobr->childNodes().findNode("dup"));
    EXPECT_EQ(cobr->Get_Fat()->Get_NFat(), "1234");
    EXPECT_EQ(cobr->Get_Fat()->Get_VOrig(), "6981.06");
    EXPECT_EQ(cobr->Get_Fat()->Get_VLiq(), "6931.06");
}

TEST_F(Nfe200, AdditionalInformationExportPurchaseAndCane) {
    auto adic = inf->Get_InfAdic();
    EXPECT_EQ(adic->Get_InfCpl(), "DOCUMENTO EMITIDO EM CONTINGENCIA");
    EXPECT_EQ(adic->Get_ObsCont()->Get_XCampo(), "LOTE");
    EXPECT_EQ(adic->Get_ObsCont()->Get_XTexto(), "WB-0613");
    EXPECT_EQ(adic->Get_ObsFisco()->Get_XTexto(), "SIMPLES NACIONAL");
    // in 2.00 procRef is a list
    auto procs = adic->Get_ProcRef();
    ASSERT_EQ(procs->count(), 2);
    EXPECT_EQ(procs->Get_Item(0)->Get_NProc(), "0001/2013");
    EXPECT_EQ(procs->Get_Item(1)->Get_IndProc(), "3");
    procs->Add()->Set_NProc("0003/2013");
    EXPECT_EQ(procs->count(), 3);

    EXPECT_EQ(inf->Get_Exporta()->Get_UFEmbarq(), "SP");
    EXPECT_EQ(inf->Get_Exporta()->Get_XLocEmbarq(), "PORTO DE SANTOS");
    EXPECT_EQ(inf->Get_Compra()->Get_XNEmp(), "NE-13");
    EXPECT_EQ(inf->Get_Compra()->Get_XPed(), "PED-200");
    EXPECT_EQ(inf->Get_Compra()->Get_XCont(), "CONTRATO-7");
    auto cana = inf->Get_Cana();
    EXPECT_EQ(cana->Get_Safra(), "2012/2013");
    EXPECT_EQ(cana->Get_QTotAnt(), "500.0000000000");
    EXPECT_EQ(cana->Get_VLiqFor(), "0.00");
    EXPECT_EQ(cana->Get_ForDia()->count(), 0);
}

TEST_F(Nfe200, ProtocolAndSignature) {
    auto ip = root->Get_ProtNFe()->Get_InfProt();
    EXPECT_EQ(root->Get_ProtNFe()->Get_Versao(), "2.00");
    EXPECT_EQ(ip->Get_ChNFe(), "35130604567890000179550010000012341000012349");
    EXPECT_EQ(ip->Get_NProt(), "135130000987654");
    EXPECT_EQ(ip->Get_VerAplic(), "SP_NFE_PL_006q");
    EXPECT_EQ(ip->Get_CStat(), "100");
    EXPECT_EQ(ip->Get_Id(), "");  // absent attribute, added empty
    auto sig = root->Get_NFe()->Get_Signature();
    EXPECT_EQ(sig->Get_SignatureValue()->Get_Id(), "SV-1");
    EXPECT_EQ(sig->Get_SignedInfo()->Get_Reference()->Get_DigestValue(), "ZGlnZXN0byAyLjAw");
    EXPECT_EQ(sig->Get_SignedInfo()->Get_Reference()->Get_Transforms()->count(), 2);
    EXPECT_EQ(sig->Get_KeyInfo()->Get_X509Data()->Get_X509Certificate(), "MIIHcertificado200==");
}

TEST(Nfe200Edges, ElementsOfLayout310AreNotReached) {
    auto doc = documentWith(nfe("<dest><CNPJ>1</CNPJ><idEstrangeiro>E</idEstrangeiro><indIEDest>9</indIEDest>"
                                "<IM>5</IM><email>a@b</email></dest><autXML><CNPJ>7</CNPJ></autXML>"
                                "<pag><tPag>01</tPag></pag>"));
    auto before = doc->xml();
    auto inf = GetnfeProc(doc)->Get_NFe()->Get_InfNFe();
    EXPECT_EQ(inf->Get_Dest()->Get_CNPJ(), "1");
    EXPECT_EQ(inf->Get_Dest()->Get_Email(), "a@b");
    EXPECT_EQ(doc->xml(), before);  // nothing read was absent, nothing added
    EXPECT_EQ(occurrences(before, "<autXML>") + occurrences(before, "<pag>"), 2);
}

TEST(Nfe200Edges, DeferralGroupEndsAtTheTax) {
    auto doc = documentWith(nfe("<det nItem=\"1\"><imposto><ICMS><ICMS51><orig>0</orig><CST>51</CST><modBC>3</modBC>"
                                "<pRedBC>10.00</pRedBC><vBC>90.00</vBC><pICMS>12.00</pICMS><vICMS>10.80</vICMS>"
                                "</ICMS51></ICMS></imposto></det>"));
    auto before = doc->xml();
    auto g51 = GetnfeProc(doc)->Get_NFe()->Get_InfNFe()->Get_Det()->Get_Item(0)->Get_Imposto()->Get_ICMS()->Get_ICMS51();
    EXPECT_EQ(g51->Get_Orig() + g51->Get_CST(), "051");
    EXPECT_EQ(g51->Get_ModBC(), "3");
    EXPECT_EQ(g51->Get_PRedBC(), "10.00");
    EXPECT_EQ(g51->Get_VBC(), "90.00");
    EXPECT_EQ(g51->Get_PICMS(), "12.00");
    EXPECT_EQ(g51->Get_VICMS(), "10.80");
    EXPECT_EQ(doc->xml(), before);
}
