// Reading a processed NF-e of layout 3.10 through its model.
#include <gtest/gtest.h>

#include <vector>

#include "TestSupport.h"
#include "fiscalxml/procNFe_v200/procNFe_v200.h"
#include "fiscalxml/procNFe_v310/procNFe_v310.h"

using namespace fiscalxml::procNFe_v310;
using fiscalxml::testing::documentWith;
using fiscalxml::testing::errorOf;
using fiscalxml::testing::fixture;
using fiscalxml::testing::occurrences;
namespace binding = fiscalxml::binding;

namespace {

const std::string& Ns = fiscalxml::testing::NfeNs;

// Wraps the given XML as the direct content of infNFe in a 3.10 envelope whose Id is NFe1. The
// content is passed on untouched, so the order of the elements in a test's string is the order of
// the nodes that the bindings and the child indexes see.
std::string nfe(const std::string& infNFeContent) { return fiscalxml::testing::nfeProc("3.10", "NFe1", infNFeContent); }

}  // namespace

// GoogleTest builds a new fixture object for each TEST_F, so each test parses its own copy of the
// sample and may edit it freely. Those edits, and the empty elements that some plain reads leave
// behind, never reach another test. Within one test the order of statements does matter, because
// all the handles look at one live document: what is set or added through one handle shows up in
// lists fetched earlier and in the serialised text.
class Nfe310 : public ::testing::Test {
protected:
    // These three members initialise in the order they are declared, and each one is computed from
    // the one before: the document, then its bound root, then infNFe. Moving root or inf above doc
    // would read a member that is not yet constructed.
    binding::DocumentPtr doc = documentWith(fixture("nfe310_proc.xml"));
    IXMLTNfeProc root = GetnfeProc(doc);
    IXMLInfNFe inf = root->Get_NFe()->Get_InfNFe();

    // The index counts from 0 while the nItem attribute counts from 1, so det(3) is the item with
    // nItem "4". The list is fetched again on each call, so an item added during the test is
    // counted as well.
    IXMLDet det(int i) { return inf->Get_Det()->Get_Item(i); }
    IXMLImposto tax(int i) { return det(i)->Get_Imposto(); }
};

// Reads the ide group, whose fields come back as plain text, and then the list of referenced
// documents, whose items each hold one of several alternative groups.
TEST_F(Nfe310, EnvelopeAndIdentification) {
    EXPECT_EQ(root->Get_Versao(), "3.10");
    EXPECT_EQ(inf->Get_Versao(), "3.10");
    // The Id is "NFe" followed by the 44 digit access key, which repeats values asserted below: 50
    // (cUF), 1708 (year and month), 01987654000113 (emit CNPJ), 55 (mod), 002 (serie), 000004567
    // (nNF), 1 (tpEmis), 20456789 (cNF), 8 (cDV). The key pads with zeros while the fields do not,
    // so serie reads as "2" and not "002". A change to one of these fields in the sample has to be
    // carried into the key too.
    EXPECT_EQ(inf->Get_Id(), "NFe50170801987654000113550020000045671204567898");
    auto ide = inf->Get_Ide();
    // The getters all run while this table is built, before the first comparison. A getter that
    // throws therefore ends the test here, whereas a wrong value is reported by the loop and the
    // remaining pairs are still checked.
    std::vector<std::pair<std::string, std::string>> got = {
        {ide->Get_CUF(), "50"},     {ide->Get_CNF(), "20456789"},
        {ide->Get_IndPag(), "1"},   {ide->Get_Mod(), "55"},
        {ide->Get_Serie(), "2"},    {ide->Get_NNF(), "4567"},
        {ide->Get_DhEmi(), "2017-08-14T09:15:00-04:00"},
        {ide->Get_DhSaiEnt(), "2017-08-14T11:00:00-04:00"},
        {ide->Get_TpNF(), "1"},     {ide->Get_IdDest(), "2"},
        {ide->Get_CMunFG(), "5002704"}, {ide->Get_TpImp(), "1"},
        {ide->Get_TpEmis(), "1"},   {ide->Get_CDV(), "8"},
        {ide->Get_TpAmb(), "1"},    {ide->Get_FinNFe(), "1"},
        {ide->Get_IndFinal(), "0"}, {ide->Get_IndPres(), "9"},
        {ide->Get_ProcEmi(), "0"},  {ide->Get_VerProc(), "FAT 3.2"},
        {ide->Get_NatOp(), "VENDA DE PRODUCAO DO ESTABELECIMENTO"},
    };
    for (auto& [value, expected] : got) EXPECT_EQ(value, expected);

    auto refs = ide->Get_NFref();
    // Asking twice must give the same list object, not an equal copy. The code further down relies
    // on this when it keeps refs and adds to it.
    EXPECT_EQ(refs.get(), ide->Get_NFref().get());
    // ASSERT rather than EXPECT, because the fixed indexes below would be out of bounds in a
    // shorter list. The same guard stands before the indexed reads of the other lists.
    ASSERT_EQ(refs->count(), 3);
    EXPECT_EQ(refs->Get_Item(0)->Get_RefNFe(), "50170701987654000113550020000045001204567895");
    auto refNF = refs->Get_Item(1)->Get_RefNF();
    EXPECT_EQ(refNF->Get_AAMM(), "1706");
    EXPECT_EQ(refNF->Get_CNPJ(), "01987654000113");
    EXPECT_EQ(refNF->Get_Mod(), "01");
    EXPECT_EQ(refNF->Get_NNF(), "881");  // its own nNF, not that of ide
    auto ecf = refs->Get_Item(2)->Get_RefECF();
    EXPECT_EQ(ecf->Get_Mod(), "2D");
    EXPECT_EQ(ecf->Get_NECF(), "003");
    EXPECT_EQ(ecf->Get_NCOO(), "045123");
    // an item that holds refNFe alone: the other alternatives read as absent
    EXPECT_EQ(refs->Get_Item(0)->Get_RefCTe(), "");
    // RefNFP is a group and not a text, so the chain goes through an object even when the item has
    // no such group. The getter hands back something usable instead of null, and the absence shows
    // only as empty text at the end of the chain.
    EXPECT_EQ(refs->Get_Item(0)->Get_RefNFP()->Get_CPF(), "");

    // The new NFref goes to the end, so its index is the old count, 3. The list fetched before the
    // addition reports it without being fetched again, and the serialised document holds it as a
    // fourth opening tag.
    auto added = refs->Add();
    added->Get_RefNFP()->Set_CPF("98765432100");
    EXPECT_EQ(refs->count(), 4);
    EXPECT_EQ(refs->Get_Item(3)->Get_RefNFP()->Get_CPF(), "98765432100");
    EXPECT_EQ(occurrences(doc->xml(), "<NFref>"), 4);
    // Both ide and the refNF below it have an nNF, "4567" and "881". Reading ide again after the
    // list has grown shows that the lookup takes the direct child and not a namesake deeper down.
    EXPECT_EQ(ide->Get_NNF(), "4567");
}

// Covers the groups that describe people and places. Several of them share field names such as
// CNPJ, CPF and xLgr, so each value must come from its own group.
TEST_F(Nfe310, Parties) {
    auto emit = inf->Get_Emit();
    EXPECT_EQ(emit->Get_CNPJ(), "01987654000113");
    EXPECT_EQ(emit->Get_XFant(), "VALE VERDE");
    EXPECT_EQ(emit->Get_IEST(), "110042490114");
    EXPECT_EQ(emit->Get_IM(), "99887");
    EXPECT_EQ(emit->Get_CNAE(), "1011201");
    EXPECT_EQ(emit->Get_CRT(), "3");
    auto ender = emit->Get_EnderEmit();
    EXPECT_EQ(ender->Get_XCpl(), "KM 8");
    EXPECT_EQ(ender->Get_CEP(), "79100000");
    EXPECT_EQ(ender->Get_XPais(), "BRASIL");
    EXPECT_EQ(ender->Get_Fone(), "6733334444");

    auto avulsa = inf->Get_Avulsa();
    EXPECT_EQ(avulsa->Get_XOrgao(), "AGENFA CAMPO GRANDE");
    EXPECT_EQ(avulsa->Get_Matr(), "77123");
    EXPECT_EQ(avulsa->Get_XAgente(), "FISCAL DE RENDAS");
    EXPECT_EQ(avulsa->Get_NDAR(), "000123456");
    EXPECT_EQ(avulsa->Get_DEmi(), "2017-08-14");
    EXPECT_EQ(avulsa->Get_VDAR(), "150.00");
    EXPECT_EQ(avulsa->Get_RepEmi(), "CAMPO GRANDE");
    EXPECT_EQ(avulsa->Get_DPag(), "2017-08-15");

    // the import's reading: CNPJ first, CPF where it is empty
    auto dest = inf->Get_Dest();
    EXPECT_EQ(dest->Get_CNPJ(), "");
    // Reading is not free of side effects: Get_CNPJ on the line before returned empty text and
    // left an empty CNPJ element as the last child of dest. This check depends on running straight
    // after that read, since another read of an absent member could append something behind it.
    auto last = dest->childNodes().get(dest->childNodes().count() - 1);
    EXPECT_EQ(last->nodeName(), "CNPJ");
    // The empty CNPJ created by the fallback read does not hide the CPF, which is what allows a
    // caller to try one and then the other.
    EXPECT_EQ(dest->Get_CPF(), "12345678909");
    EXPECT_EQ(dest->Get_IndIEDest(), "9");
    EXPECT_EQ(dest->Get_IM(), "555444");
    EXPECT_EQ(dest->Get_Email(), "joao@exemplo.com.br");
    EXPECT_EQ(dest->Get_EnderDest()->Get_Fone(), "1130001234");
    EXPECT_EQ(dest->Get_EnderDest()->Get_UF(), "SP");
    // Setting one identifier does not clear the others. The binding does not enforce a choice
    // between CNPJ, CPF and idEstrangeiro, so code that switches from one to another has to remove
    // the old one itself.
    dest->Set_IdEstrangeiro("X-1");
    EXPECT_EQ(dest->Get_IdEstrangeiro(), "X-1");
    EXPECT_EQ(dest->Get_CPF(), "12345678909");

    auto retirada = inf->Get_Retirada();
    auto entrega = inf->Get_Entrega();
    // The casts bring both handles to the common node type, so that the addresses of the nodes are
    // compared. The two groups have the same fields, and the write to retirada below must not show
    // up in entrega.
    EXPECT_NE(static_cast<binding::Node*>(retirada.get()), static_cast<binding::Node*>(entrega.get()));
    EXPECT_EQ(retirada->Get_CNPJ(), "01987654000202");
    EXPECT_EQ(entrega->Get_CPF(), "12345678909");
    retirada->Set_XLgr("AV NOVA");
    EXPECT_EQ(retirada->Get_XLgr(), "AV NOVA");
    EXPECT_EQ(entrega->Get_XLgr(), "FAZENDA BOA VISTA");
    EXPECT_EQ(entrega->Get_XMun(), "SAO PAULO");

    // several autXML: the member reaches the first
    EXPECT_EQ(inf->Get_AutXML()->Get_CNPJ(), "11222333000262");
    EXPECT_EQ(inf->Get_AutXML()->Get_CPF(), "");
    // The second autXML stays in the document even though this member cannot reach it, and the two
    // reads above added no third one. To get at the others, code has to walk the sibling nodes, as
    // is done for dup in the billing test.
    EXPECT_EQ(occurrences(doc->xml(), "<autXML>"), 2);
}

// Checks the item list and the general product fields. DI and adi are single members here while
// detExport is a list, so the first two are read directly and the last one by index.
TEST_F(Nfe310, ItemsAndProducts) {
    auto dets = inf->Get_Det();
    ASSERT_EQ(dets->count(), 7);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(det(i)->Get_NItem(), std::to_string(i + 1));
    auto prod = det(0)->Get_Prod();
    EXPECT_EQ(prod->Get_CProd(), "1001");
    EXPECT_EQ(prod->Get_CEAN(), "7891234000017");
    EXPECT_EQ(prod->Get_XProd(), "CARNE BOVINA DESOSSADA CONGELADA");
    EXPECT_EQ(prod->Get_NCM(), "02023000");
    EXPECT_EQ(prod->Get_CFOP(), "6101");
    EXPECT_EQ(prod->Get_UCom(), "KG");
    // Quantities and prices are text, with the decimals as they stand in the document: four for
    // the quantity, ten for the unit price, two for the total. Converting to a number and back
    // would lose the trailing zeros. The figures agree with each other: 1200.0000 times
    // 18.5000000000 is 22200.00.
    EXPECT_EQ(prod->Get_QCom(), "1200.0000");
    EXPECT_EQ(prod->Get_VUnCom(), "18.5000000000");
    EXPECT_EQ(prod->Get_VProd(), "22200.00");
    EXPECT_EQ(prod->Get_CEANTrib(), "7891234000017");
    EXPECT_EQ(prod->Get_UTrib(), "KG");
    EXPECT_EQ(prod->Get_QTrib(), "1200.0000");
    EXPECT_EQ(prod->Get_VUnTrib(), "18.5000000000");
    EXPECT_EQ(prod->Get_VFrete(), "300.00");
    EXPECT_EQ(prod->Get_VSeg(), "40.00");
    EXPECT_EQ(prod->Get_VDesc(), "222.00");
    EXPECT_EQ(prod->Get_VOutro(), "12.00");
    EXPECT_EQ(prod->Get_IndTot(), "1");
    EXPECT_EQ(prod->Get_XPed(), "PC-9001");
    EXPECT_EQ(prod->Get_NItemPed(), "10");
    EXPECT_EQ(prod->Get_NFCI(), "B01F70AF-10BF-4B1F-848C-65FF57F616FE");
    EXPECT_EQ(prod->Get_NRECOPI(), "20170814123456789012");
    EXPECT_EQ(det(0)->Get_InfAdProd(), "LOTE 0817-A");
    // An absent element reads as empty text too, as the CNPJ of dest does, so the returned value
    // alone cannot tell an empty element from a missing one.
    EXPECT_EQ(det(1)->Get_Prod()->Get_CEAN(), "");  // an empty element reads as empty text

    // two DI: the member reaches the first, and its first adi
    auto di = prod->Get_DI();
    EXPECT_EQ(di->Get_NDI(), "1712345678");
    EXPECT_EQ(di->Get_DDI(), "2017-07-20");
    EXPECT_EQ(di->Get_XLocDesemb(), "SANTOS");
    EXPECT_EQ(di->Get_UFDesemb(), "SP");
    EXPECT_EQ(di->Get_DDesemb(), "2017-07-25");
    EXPECT_EQ(di->Get_TpViaTransp(), "1");
    EXPECT_EQ(di->Get_VAFRMM(), "85.40");
    EXPECT_EQ(di->Get_TpIntermedio(), "2");
    EXPECT_EQ(di->Get_CNPJ(), "04567890000179");
    EXPECT_EQ(di->Get_UFTerceiro(), "PR");
    EXPECT_EQ(di->Get_CExportador(), "EXP-77");
    auto adi = di->Get_Adi();
    EXPECT_EQ(adi->Get_NAdicao(), "1");
    EXPECT_EQ(adi->Get_NSeqAdic(), "1");
    EXPECT_EQ(adi->Get_CFabricante(), "FAB-1");
    EXPECT_EQ(adi->Get_VDescDI(), "0.00");
    EXPECT_EQ(adi->Get_NDraw(), "20170000001");

    auto exports = prod->Get_DetExport();
    ASSERT_EQ(exports->count(), 2);
    EXPECT_EQ(exports->Get_Item(0)->Get_NDraw(), "20179999999");
    auto ind = exports->Get_Item(0)->Get_ExportInd();
    EXPECT_EQ(ind->Get_NRE(), "170123456789");
    EXPECT_EQ(ind->Get_ChNFe(), "50170801987654000113550020000045001204567899");
    EXPECT_EQ(ind->Get_QExport(), "600.0000");
    EXPECT_EQ(exports->Get_Item(1)->Get_NDraw(), "20178888888");
    exports->Add()->Set_NDraw("3");
    EXPECT_EQ(exports->count(), 3);
    // An item with no detExport gives an empty list and not a null one, so callers can loop over
    // it without a check.
    EXPECT_EQ(det(2)->Get_Prod()->Get_DetExport()->count(), 0);
}

// NVE is a list of plain texts. Get_Item returns the string itself and not a node, and Add takes
// the text as its argument, unlike the lists of groups, where Add returns an object to be filled
// in.
TEST_F(Nfe310, NveCodes) {
    auto prod = det(0)->Get_Prod();
    auto nve = prod->Get_NVE();
    ASSERT_EQ(nve->count(), 2);
    EXPECT_EQ(nve->Get_Item(0), "AA0001");
    EXPECT_EQ(nve->Get_Item(1), "AB0002");
    auto added = nve->Add("AC0003");
    EXPECT_EQ(added->nodeName(), "NVE");
    EXPECT_EQ(nve->count(), 3);
    EXPECT_EQ(nve->Get_Item(2), "AC0003");
    // Fetching the list again from prod also gives three, so Add wrote to the document and not
    // merely to the list object in hand.
    EXPECT_EQ(prod->Get_NVE()->count(), 3);
    EXPECT_EQ(det(1)->Get_Prod()->Get_NVE()->count(), 0);
    // an NVE without text is a null value, which does not read as text
    auto empty = det(1)->Get_Prod()->Get_NVE();
    // Two ways to get an NVE without text: through the list with an empty string, and as a bare
    // child added to the product node behind the list's back. The list counts both, so it follows
    // the children of the node and not only its own additions.
    empty->Add("");
    det(1)->Get_Prod()->addChild("NVE");
    EXPECT_EQ(empty->count(), 2);
    // Here an empty element makes the read throw, in contrast to an ordinary text member such as
    // cEAN, where it reads as "". Code that walks NVE codes has to be ready for this error on an
    // item that count() includes.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(errorOf([&] { empty->Get_Item(i); }), "Could not convert variant of type (Null) into type (OleStr)");
    // The list of the first item holds three codes at this point, indexes 0 to 2, so 3 is the
    // first index past the end. A bad index raises ListError, separate from the conversion error
    // of an item without text.
    EXPECT_THROW(nve->Get_Item(3), binding::ListError);
}

// Each kind of product detail is read from the item that carries it: the vehicle from index 1,
// medicines from 2, fuel from 3 and weapons from 4. Vehicle and fuel are single groups, while
// medicines and weapons are lists.
TEST_F(Nfe310, SpecificProductGroups) {
    auto veic = det(1)->Get_Prod()->Get_VeicProd();
    std::vector<std::pair<std::string, std::string>> got = {
        {veic->Get_TpOp(), "1"},        {veic->Get_Chassi(), "9BWZZZ377VT004251"},
        {veic->Get_CCor(), "05"},       {veic->Get_XCor(), "BRANCA"},
        {veic->Get_Pot(), "280"},       {veic->Get_Cilin(), "7200"},
        {veic->Get_PesoL(), "8500.0000"}, {veic->Get_PesoB(), "9200.0000"},
        {veic->Get_NSerie(), "VS-123"}, {veic->Get_TpComb(), "03"},
        {veic->Get_NMotor(), "MTR998877"}, {veic->Get_CMT(), "23000.0000"},
        {veic->Get_Dist(), "4800"},     {veic->Get_AnoMod(), "2017"},
        {veic->Get_AnoFab(), "2017"},   {veic->Get_TpPint(), "M"},
        {veic->Get_TpVeic(), "14"},     {veic->Get_EspVeic(), "2"},
        {veic->Get_VIN(), "N"},         {veic->Get_CondVeic(), "1"},
        {veic->Get_CMod(), "123456"},   {veic->Get_CCorDENATRAN(), "16"},
        {veic->Get_Lota(), "3"},        {veic->Get_TpRest(), "0"},
    };
    for (auto& [value, expected] : got) EXPECT_EQ(value, expected);

    auto meds = det(2)->Get_Prod()->Get_Med();
    ASSERT_EQ(meds->count(), 3);
    EXPECT_EQ(meds->Get_Item(0)->Get_NLote(), "L-01");
    EXPECT_EQ(meds->Get_Item(1)->Get_DFab(), "2017-02-10");
    EXPECT_EQ(meds->Get_Item(2)->Get_DVal(), "2018-03-10");
    EXPECT_EQ(meds->Get_Item(2)->Get_QLote(), "10.000");
    EXPECT_EQ(meds->Get_Item(2)->Get_VPMC(), "46.50");
    meds->Add()->Set_NLote("L-04");
    EXPECT_EQ(meds->count(), 4);
    EXPECT_EQ(meds->Get_Item(3)->Get_NLote(), "L-04");
    EXPECT_EQ(det(0)->Get_Prod()->Get_Med()->count(), 0);

    auto armas = det(4)->Get_Prod()->Get_Arma();
    ASSERT_EQ(armas->count(), 2);
    EXPECT_EQ(armas->Get_Item(1)->Get_NSerie(), "PA-0002");
    EXPECT_EQ(armas->Get_Item(1)->Get_NCano(), "C-0002");
    EXPECT_EQ(armas->Get_Item(0)->Get_TpArma(), "0");
    EXPECT_EQ(armas->Get_Item(0)->Get_Descr(), "PISTOLA PNEUMATICA DE DARDO CATIVO");

    auto comb = det(3)->Get_Prod()->Get_Comb();
    EXPECT_EQ(comb->Get_CProdANP(), "820101012");
    EXPECT_EQ(comb->Get_PMixGN(), "0.0000");
    EXPECT_EQ(comb->Get_CODIF(), "CODIF-5");
    EXPECT_EQ(comb->Get_QTemp(), "498.7000");
    EXPECT_EQ(comb->Get_UFCons(), "MS");
    // CIDE is a group inside comb, reached in two steps. Its figures fit together: 500.0000 times
    // 0.0500 is 25.00.
    EXPECT_EQ(comb->Get_CIDE()->Get_QBCProd(), "500.0000");
    EXPECT_EQ(comb->Get_CIDE()->Get_VAliqProd(), "0.0500");
    EXPECT_EQ(comb->Get_CIDE()->Get_VCIDE(), "25.00");
}

// Reads a different ICMS group from each item. Each getter looks for its own element name below
// ICMS, so the caller has to know which group an item holds; picking the wrong one gives empty
// text and not an error.
TEST_F(Nfe310, IcmsGroups) {
    EXPECT_EQ(tax(0)->Get_VTotTrib(), "5120.44");
    auto g00 = tax(0)->Get_ICMS()->Get_ICMS00();
    // Both members are strings, so the plus joins them: an origin of "0" and a CST of "00" give
    // "000". One comparison checks the two fields, and the leading zeros matter.
    EXPECT_EQ(g00->Get_Orig() + g00->Get_CST(), "000");
    EXPECT_EQ(g00->Get_ModBC(), "3");
    // The base follows from the product fields of the same item: 22200.00 plus freight 300.00,
    // insurance 40.00 and other costs 12.00, less the discount of 222.00, is 22330.00. At 12.00
    // percent that gives the 2679.60 read below.
    EXPECT_EQ(g00->Get_VBC(), "22330.00");
    EXPECT_EQ(g00->Get_PICMS(), "12.00");
    EXPECT_EQ(g00->Get_VICMS(), "2679.60");

    auto g51 = tax(1)->Get_ICMS()->Get_ICMS51();
    EXPECT_EQ(g51->Get_PRedBC(), "0.00");
    // Deferred tax: 33.33 percent of 30000.00 is 9999.00, and what is left, 20001.00, is the
    // vICMS. The three amounts have similar names, so a getter bound to the wrong element would
    // show up here.
    EXPECT_EQ(g51->Get_VICMSOp(), "30000.00");
    EXPECT_EQ(g51->Get_PDif(), "33.33");
    EXPECT_EQ(g51->Get_VICMSDif(), "9999.00");
    EXPECT_EQ(g51->Get_VICMS(), "20001.00");

    auto g70 = tax(2)->Get_ICMS()->Get_ICMS70();
    EXPECT_EQ(g70->Get_PRedBC(), "20.00");
    EXPECT_EQ(g70->Get_VBC(), "960.00");
    EXPECT_EQ(g70->Get_VICMS(), "115.20");
    EXPECT_EQ(g70->Get_ModBCST(), "4");
    EXPECT_EQ(g70->Get_PMVAST(), "30.00");
    EXPECT_EQ(g70->Get_PRedBCST(), "0.00");
    // The substitution base is the reduced base with the margin added: 960.00 times 1.30 is
    // 1248.00.
    EXPECT_EQ(g70->Get_VBCST(), "1248.00");
    EXPECT_EQ(g70->Get_PICMSST(), "17.00");
    EXPECT_EQ(g70->Get_VICMSST(), "97.00");
    EXPECT_EQ(g70->Get_VICMSDeson(), "24.00");
    EXPECT_EQ(g70->Get_MotDesICMS(), "9");

    auto g40 = tax(4)->Get_ICMS()->Get_ICMS40();
    EXPECT_EQ(g40->Get_CST(), "41");
    EXPECT_EQ(g40->Get_VICMSDeson(), "840.00");
    EXPECT_EQ(g40->Get_MotDesICMS(), "9");

    auto part = tax(5)->Get_ICMS()->Get_ICMSPart();
    EXPECT_EQ(part->Get_CST(), "90");
    EXPECT_EQ(part->Get_VBC(), "600.00");
    EXPECT_EQ(part->Get_PRedBC(), "0.00");
    EXPECT_EQ(part->Get_VICMS(), "72.00");
    EXPECT_EQ(part->Get_PBCOp(), "100.00");
    EXPECT_EQ(part->Get_UFST(), "SP");

    auto sn900 = tax(3)->Get_ICMS()->Get_ICMSSN900();
    EXPECT_EQ(sn900->Get_CSOSN(), "900");
    EXPECT_EQ(sn900->Get_VBC(), "1600.00");
    EXPECT_EQ(sn900->Get_PRedBC(), "10.00");
    EXPECT_EQ(sn900->Get_PICMS(), "17.00");
    // The reduction applies before the rate: 1600.00 less 10 percent is 1440.00, and 17 percent of
    // that is 244.80. The substitution tax is 17 percent of 1700.00, which is 289.00, less those
    // 244.80, leaving 44.20. The credit is taken on the unreduced base: 2.56 percent of 1600.00 is
    // 40.96.
    EXPECT_EQ(sn900->Get_VICMS(), "244.80");
    EXPECT_EQ(sn900->Get_VBCST(), "1700.00");
    EXPECT_EQ(sn900->Get_VICMSST(), "44.20");
    EXPECT_EQ(sn900->Get_PCredSN(), "2.56");
    EXPECT_EQ(sn900->Get_VCredICMSSN(), "40.96");

    auto sn201 = tax(6)->Get_ICMS()->Get_ICMSSN201();
    EXPECT_EQ(sn201->Get_CSOSN(), "201");
    EXPECT_EQ(sn201->Get_PMVAST(), "40.00");
    EXPECT_EQ(sn201->Get_VBCST(), "140.00");
    EXPECT_EQ(sn201->Get_VICMSST(), "11.80");
    EXPECT_EQ(sn201->Get_PCredSN(), "1.25");
    EXPECT_EQ(sn201->Get_VCredICMSSN(), "1.25");
}

// The import's search: the codes of the groups in member order, the first that is not empty.
TEST_F(Nfe310, SearchForTheIcmsGroupLeavesEmptyGroupsBehind) {
    auto icms = tax(1)->Get_ICMS();
    // The elements of a braced list are evaluated from left to right, and this order becomes the
    // order in which the missing groups are created. Passing the same calls as ordinary function
    // arguments would leave that order open and could break the comparison of names below.
    std::vector<std::string> codes = {icms->Get_ICMS00()->Get_CST(), icms->Get_ICMS10()->Get_CST(),
                                      icms->Get_ICMS20()->Get_CST(), icms->Get_ICMS30()->Get_CST(),
                                      icms->Get_ICMS40()->Get_CST(), icms->Get_ICMS51()->Get_CST()};
    EXPECT_EQ(codes, (std::vector<std::string>{"", "", "", "", "", "51"}));
    std::vector<std::string> names;
    for (int i = 0; i < icms->childNodes().count(); ++i) {
        auto n = icms->childNodes().get(i);
        // childNodes can also hold nodes that are not elements, such as the text between tags, so
        // they are filtered out before the names are compared.
        if (n->nodeType() == binding::NodeType::Element) names.push_back(n->nodeName());
    }
    // ICMS51 comes first because it was in the document before the search. The five groups that
    // were missing follow in the order they were asked for, and asking for ICMS51 last found the
    // existing element instead of adding a second one. Anyone who saves a document after such a
    // search saves these empty groups with it.
    EXPECT_EQ(names, (std::vector<std::string>{"ICMS51", "ICMS00", "ICMS10", "ICMS20", "ICMS30", "ICMS40"}));
    // The group left behind is not bare: reading its CST put an empty CST element inside it as
    // well. A test for the mere presence of ICMS00 would now give the wrong answer, so the search
    // has to go by the code and not by the element.
    EXPECT_EQ(occurrences(icms->Get_ICMS00()->xml(), "<CST></CST>"), 1);
    EXPECT_EQ(icms->Get_ICMS51()->Get_VICMS(), "20001.00");
    // an absent simple national group reads an empty CSOSN
    EXPECT_EQ(tax(0)->Get_ICMS()->Get_ICMSSN101()->Get_CSOSN(), "");
    EXPECT_EQ(tax(0)->Get_ICMS()->Get_ICMSSN500()->Get_VICMSSTRet(), "");
}

// Covers the remaining taxes of an item, among them two groups that share the element name IPI but
// sit under different parents and have different classes.
TEST_F(Nfe310, IpiImportTaxIssqnAndReturnedTax) {
    // The type is spelled out here, as it is for the returned IPI below, so that the compiler
    // checks which of the two IPI interfaces each getter gives. With auto a mix-up would compile
    // as long as the members used existed.
    IXMLTIpi ipi = tax(0)->Get_IPI();
    EXPECT_EQ(ipi->Get_ClEnq(), "A1");
    EXPECT_EQ(ipi->Get_CNPJProd(), "01987654000113");
    EXPECT_EQ(ipi->Get_CSelo(), "SELO-1");
    EXPECT_EQ(ipi->Get_QSelo(), "12");
    EXPECT_EQ(ipi->Get_CEnq(), "999");
    auto trib = ipi->Get_IPITrib();
    EXPECT_EQ(trib->Get_CST(), "50");
    EXPECT_EQ(trib->Get_VBC(), "22330.00");
    EXPECT_EQ(trib->Get_PIPI(), "5.00");
    // 5.00 percent of the base of 22330.00 is 1116.50, the same amount that the totals carry as
    // vIPI, since this is the one item with a taxed IPI among those read.
    EXPECT_EQ(trib->Get_VIPI(), "1116.50");
    // IPINT first, then IPITrib, as the import reads them
    EXPECT_EQ(tax(1)->Get_IPI()->Get_IPINT()->Get_CST(), "53");
    EXPECT_EQ(tax(1)->Get_IPI()->Get_IPITrib()->Get_CST(), "");

    auto ii = tax(0)->Get_II();
    EXPECT_EQ(ii->Get_VBC(), "1000.00");
    EXPECT_EQ(ii->Get_VDespAdu(), "50.00");
    EXPECT_EQ(ii->Get_VII(), "140.00");
    EXPECT_EQ(ii->Get_VIOF(), "3.80");

    auto iss = tax(2)->Get_ISSQN();
    std::vector<std::pair<std::string, std::string>> got = {
        {iss->Get_VBC(), "100.00"},      {iss->Get_VAliq(), "5.00"},     {iss->Get_VISSQN(), "5.00"},
        {iss->Get_CMunFG(), "5002704"},  {iss->Get_CListServ(), "14.01"}, {iss->Get_VDeducao(), "1.00"},
        {iss->Get_VOutro(), "2.00"},     {iss->Get_VDescIncond(), "3.00"}, {iss->Get_VDescCond(), "4.00"},
        {iss->Get_VISSRet(), "0.50"},    {iss->Get_IndISS(), "1"},       {iss->Get_CServico(), "1401"},
        {iss->Get_CMun(), "5002704"},    {iss->Get_CPais(), "1058"},     {iss->Get_NProcesso(), "PROC-1"},
        {iss->Get_IndIncentivo(), "2"},
    };
    for (auto& [value, expected] : got) EXPECT_EQ(value, expected);

    // the IPI under impostoDevol is the returned IPI, a class of its own
    auto devol = det(1)->Get_ImpostoDevol();
    EXPECT_EQ(devol->Get_PDevol(), "100.00");
    IXMLIPI returned = devol->Get_IPI();
    EXPECT_EQ(returned->Get_VIPIDevol(), "1250.00");
    // The cast goes by the class of the node and not by its element name, so although both
    // elements are called IPI each is refused as the other, in both directions. It throws instead
    // of returning null.
    EXPECT_THROW(binding::castTo<TXMLTIpi>(returned), binding::InterfaceCastError);
    EXPECT_THROW(binding::castTo<TXMLIPI>(tax(1)->Get_IPI()), binding::InterfaceCastError);
    returned->Set_VIPIDevol("1300.00");
    // The path is walked again from the item to show that the setter changed the node in the
    // document. The ordinary IPI of the same item keeps its cEnq, and the single vIPIDevol tag
    // shows that the value was replaced and not added beside the old one.
    EXPECT_EQ(det(1)->Get_ImpostoDevol()->Get_IPI()->Get_VIPIDevol(), "1300.00");
    EXPECT_EQ(tax(1)->Get_IPI()->Get_CEnq(), "999");
    EXPECT_EQ(occurrences(doc->xml(), "<vIPIDevol>"), 1);
}

// The same tax comes either as a percentage of a value or as an amount per unit, and the group
// holding it differs. The ST variants are siblings of PIS and COFINS below imposto, not children
// of them.
TEST_F(Nfe310, PisAndCofins) {
    auto aliq = tax(0)->Get_PIS()->Get_PISAliq();
    EXPECT_EQ(aliq->Get_CST(), "01");
    EXPECT_EQ(aliq->Get_VBC(), "22330.00");
    EXPECT_EQ(aliq->Get_PPIS(), "1.65");
    // 1.65 percent of 22330.00 is 368.445, which the document carries rounded to 368.45.
    EXPECT_EQ(aliq->Get_VPIS(), "368.45");
    auto st = tax(0)->Get_PISST();
    EXPECT_EQ(st->Get_QBCProd(), "1200.0000");
    EXPECT_EQ(st->Get_VAliqProd(), "0.0100");
    // This one is charged by quantity: 1200.0000 units at 0.0100 is 12.00. The PISQtde and PISOutr
    // groups below work the same way, with 30.0000 times 0.5000 and 500.0000 times 0.1000.
    EXPECT_EQ(st->Get_VPIS(), "12.00");
    EXPECT_EQ(tax(1)->Get_PIS()->Get_PISNT()->Get_CST(), "07");
    auto qtde = tax(2)->Get_PIS()->Get_PISQtde();
    EXPECT_EQ(qtde->Get_QBCProd(), "30.0000");
    EXPECT_EQ(qtde->Get_VAliqProd(), "0.5000");
    EXPECT_EQ(qtde->Get_VPIS(), "15.00");
    auto outr = tax(3)->Get_PIS()->Get_PISOutr();
    EXPECT_EQ(outr->Get_QBCProd(), "500.0000");
    EXPECT_EQ(outr->Get_VAliqProd(), "0.1000");
    EXPECT_EQ(outr->Get_VPIS(), "50.00");
    // PISOutr can hold either form. Here it holds the quantity form, so base and percentage read
    // as empty text, and a caller that turns them into numbers has to allow for that.
    EXPECT_EQ(outr->Get_VBC(), "");
    EXPECT_EQ(outr->Get_PPIS(), "");

    auto caliq = tax(0)->Get_COFINS()->Get_COFINSAliq();
    EXPECT_EQ(caliq->Get_PCOFINS(), "7.60");
    EXPECT_EQ(caliq->Get_VCOFINS(), "1697.08");
    auto cst = tax(0)->Get_COFINSST();
    EXPECT_EQ(cst->Get_VBC(), "22330.00");
    EXPECT_EQ(cst->Get_PCOFINS(), "3.00");
    EXPECT_EQ(cst->Get_VCOFINS(), "669.90");
    EXPECT_EQ(tax(1)->Get_COFINS()->Get_COFINSNT()->Get_CST(), "07");
    EXPECT_EQ(tax(2)->Get_COFINS()->Get_COFINSQtde()->Get_VAliqProd(), "2.0000");
    EXPECT_EQ(tax(2)->Get_COFINS()->Get_COFINSQtde()->Get_VCOFINS(), "60.00");
    auto coutr = tax(3)->Get_COFINS()->Get_COFINSOutr();
    // The COFINS of this item uses the value form, 7.60 percent of 1600.00 being 121.60, while its
    // PIS uses the quantity form. The two taxes of one item have to be examined separately.
    EXPECT_EQ(coutr->Get_VBC(), "1600.00");
    EXPECT_EQ(coutr->Get_VCOFINS(), "121.60");
    // the PIS group holding PISNT: PISAliq is an absent group
    EXPECT_EQ(tax(1)->Get_PIS()->Get_PISAliq()->Get_CST(), "");
}

// The three groups of totals share member names such as vBC, vPIS and vOutro, and each must read
// its own children.
TEST_F(Nfe310, Totals) {
    auto tot = inf->Get_Total()->Get_ICMSTot();
    // Many totals can be traced to the items. vICMS is 2679.60 + 20001.00 + 115.20 + 72.00 +
    // 244.80 = 23112.60, vST is 97.00 + 44.20 + 11.80 = 153.00, and vPIS is 368.45 + 15.00 + 50.00
    // = 433.45, without the PISST. vNF is 282700.00 - 222.00 + 153.00 + 300.00 + 40.00 + 12.00 +
    // 1116.50 = 284099.50, so vII and the relieved ICMS do not enter it. An amount changed in the
    // sample has to be followed through to here.
    std::vector<std::pair<std::string, std::string>> got = {
        {tot->Get_VBC(), "276490.00"}, {tot->Get_VICMS(), "23112.60"}, {tot->Get_VICMSDeson(), "864.00"},
        {tot->Get_VBCST(), "3088.00"}, {tot->Get_VST(), "153.00"},     {tot->Get_VProd(), "282700.00"},
        {tot->Get_VFrete(), "300.00"}, {tot->Get_VSeg(), "40.00"},     {tot->Get_VDesc(), "222.00"},
        {tot->Get_VII(), "140.00"},    {tot->Get_VIPI(), "1116.50"},   {tot->Get_VPIS(), "433.45"},
        {tot->Get_VCOFINS(), "1878.68"}, {tot->Get_VOutro(), "12.00"}, {tot->Get_VNF(), "284099.50"},
        {tot->Get_VTotTrib(), "5120.44"},
    };
    for (auto& [value, expected] : got) EXPECT_EQ(value, expected);
    auto iss = inf->Get_Total()->Get_ISSQNtot();
    std::vector<std::pair<std::string, std::string>> issGot = {
        {iss->Get_VServ(), "100.00"},     {iss->Get_VBC(), "100.00"},     {iss->Get_VISS(), "5.00"},
        {iss->Get_VPIS(), "1.65"},        {iss->Get_VCOFINS(), "7.60"},   {iss->Get_DCompet(), "2017-08-14"},
        {iss->Get_VDeducao(), "1.00"},    {iss->Get_VOutro(), "2.00"},    {iss->Get_VDescIncond(), "3.00"},
        {iss->Get_VDescCond(), "4.00"},   {iss->Get_VISSRet(), "0.50"},   {iss->Get_CRegTrib(), "6"},
    };
    for (auto& [value, expected] : issGot) EXPECT_EQ(value, expected);
    auto ret = inf->Get_Total()->Get_RetTrib();
    EXPECT_EQ(ret->Get_VRetPIS(), "10.00");
    EXPECT_EQ(ret->Get_VRetCOFINS(), "30.00");
    EXPECT_EQ(ret->Get_VRetCSLL(), "10.00");
    EXPECT_EQ(ret->Get_VBCIRRF(), "1000.00");
    EXPECT_EQ(ret->Get_VIRRF(), "15.00");
    EXPECT_EQ(ret->Get_VBCRetPrev(), "500.00");
    EXPECT_EQ(ret->Get_VRetPrev(), "55.00");
}

// Walks the transport groups, including a list inside a list: each volume has its own list of
// seals.
TEST_F(Nfe310, Transport) {
    auto transp = inf->Get_Transp();
    EXPECT_EQ(transp->Get_ModFrete(), "0");
    auto carrier = transp->Get_Transporta();
    EXPECT_EQ(carrier->Get_CNPJ(), "09876543000141");
    EXPECT_EQ(carrier->Get_XNome(), "TRANSPORTES FRIOS DO OESTE LTDA");
    EXPECT_EQ(carrier->Get_IE(), "283555666");
    EXPECT_EQ(carrier->Get_XEnder(), "AV DOS TRANSPORTES 900");
    EXPECT_EQ(carrier->Get_XMun(), "CAMPO GRANDE");
    EXPECT_EQ(carrier->Get_UF(), "MS");
    auto ret = transp->Get_RetTransp();
    EXPECT_EQ(ret->Get_VServ(), "300.00");
    EXPECT_EQ(ret->Get_VBCRet(), "300.00");
    EXPECT_EQ(ret->Get_PICMSRet(), "12.00");
    EXPECT_EQ(ret->Get_VICMSRet(), "36.00");
    EXPECT_EQ(ret->Get_CFOP(), "5352");
    EXPECT_EQ(ret->Get_CMunFG(), "5002704");

    auto veic = transp->Get_VeicTransp();
    EXPECT_EQ(veic->Get_Placa(), "HTR1234");
    EXPECT_EQ(veic->Get_RNTC(), "12345678");
    auto reboques = transp->Get_Reboque();
    // As with NFref, a second call returns the same list object.
    EXPECT_EQ(reboques.get(), transp->Get_Reboque().get());
    ASSERT_EQ(reboques->count(), 2);
    EXPECT_EQ(reboques->Get_Item(0)->Get_Placa(), "HTR5678");
    EXPECT_EQ(reboques->Get_Item(1)->Get_RNTC(), "87654321");
    // A trailer and the towing vehicle have the same members, placa and RNTC among them, but they
    // are separate nodes. The cast to the base type lets their addresses be compared.
    EXPECT_NE(static_cast<binding::Node*>(reboques->Get_Item(0).get()), static_cast<binding::Node*>(veic.get()));

    auto vols = transp->Get_Vol();
    ASSERT_EQ(vols->count(), 3);
    std::vector<std::string> read;
    for (int i = 0; i < vols->count(); ++i) {
        auto v = vols->Get_Item(i);
        // Joining the three fields of a volume into one string lets a single comparison check the
        // values, their number and their order.
        read.push_back(v->Get_Esp() + " " + v->Get_PesoL() + " " + v->Get_PesoB());
    }
    EXPECT_EQ(read, (std::vector<std::string>{"CAIXAS 1200.000 1260.000", "VEICULO 8500.000 9200.000",
                                              "FARDOS 80.000 85.500"}));
    EXPECT_EQ(vols->Get_Item(0)->Get_QVol(), "40");
    EXPECT_EQ(vols->Get_Item(0)->Get_Marca(), "VALE VERDE");
    EXPECT_EQ(vols->Get_Item(0)->Get_NVol(), "1-40");
    EXPECT_EQ(vols->Get_Item(0)->Get_Lacres()->count(), 0);
    EXPECT_EQ(vols->Get_Item(1)->Get_Lacres()->count(), 2);
    EXPECT_EQ(vols->Get_Item(1)->Get_Lacres()->Get_Item(1)->Get_NLacre(), "L-101");
    EXPECT_EQ(vols->Get_Item(2)->Get_Lacres()->count(), 0);
    // The third volume had no seals, yet its empty list accepts an addition and places it under
    // that volume. The second volume still counts two afterwards, so the inner lists are kept
    // apart by parent.
    vols->Get_Item(2)->Get_Lacres()->Add()->Set_NLacre("L-200");
    EXPECT_EQ(vols->Get_Item(2)->Get_Lacres()->count(), 1);
    EXPECT_EQ(vols->Get_Item(1)->Get_Lacres()->count(), 2);
    EXPECT_EQ(transp->Get_Vagao(), "");
}

// Here dup and pag are single members although the document repeats them. The test shows how to
// reach the others through the sibling nodes.
TEST_F(Nfe310, BillingAndPayment) {
    auto cobr = inf->Get_Cobr();
    auto fat = cobr->Get_Fat();
    EXPECT_EQ(fat->Get_NFat(), "4567");
    EXPECT_EQ(fat->Get_VOrig(), "284321.50");
    EXPECT_EQ(fat->Get_VDesc(), "222.00");
    EXPECT_EQ(fat->Get_VLiq(), "284099.50");
    auto first = cobr->Get_Dup();
    EXPECT_EQ(first->Get_NDup(), "4567/1");
    // the import walks every dup from the first, by name
    std::vector<std::string> dups;
    // nextSibling steps over all kinds of nodes, so the name check is needed: text between the
    // tags and other elements would otherwise reach the cast, which throws on a node of another
    // class. The loop ends when there is no further sibling.
    for (auto n = cobr->childNodes().findNode("dup"); n; n = n->nextSibling()) {
        if (n->nodeName() != "dup") continue;
        auto dup = binding::castTo<TXMLDup>(n);
        dups.push_back(dup->Get_NDup() + " " + dup->Get_DVenc() + " " + dup->Get_VDup());
    }
    // The instalments add up to the net amount of the invoice: 94699.84 + 94699.83 + 94699.83 =
    // 284099.50, with the odd cent on the first one.
    EXPECT_EQ(dups, (std::vector<std::string>{"4567/1 2017-09-13 94699.84", "4567/2 2017-10-13 94699.83",
                                              "4567/3 2017-11-12 94699.83"}));
    // The handle taken before the walk still stands for the first dup, so this replaces 94699.84.
    // The two counts below show that the others, which share one value, were not touched.
    first->Set_VDup("1.00");
    EXPECT_EQ(occurrences(doc->xml(), "<vDup>1.00</vDup>"), 1);
    EXPECT_EQ(occurrences(doc->xml(), "<vDup>94699.83</vDup>"), 2);

    // two pag: the member reaches the first, which has no card
    auto pag = inf->Get_Pag();
    EXPECT_EQ(pag->Get_TPag(), "15");
    EXPECT_EQ(pag->Get_VPag(), "284000.00");
    EXPECT_EQ(pag->Get_Card()->Get_TBand(), "");
    // Two steps are needed because one other node lies between the two pag elements in this
    // sample. In a document without it the second step would go too far, so general code should go
    // by name, like the dup loop above.
    auto second = binding::castTo<TXMLPag>(pag->nextSibling()->nextSibling());
    // The handle is checked before it is used, because the lines below go straight through it.
    ASSERT_TRUE(second);
    auto card = second->Get_Card();
    EXPECT_EQ(card->Get_CNPJ(), "01027058000191");
    EXPECT_EQ(card->Get_TBand(), "01");
    EXPECT_EQ(card->Get_CAut(), "AUT778899");
}

// Covers the closing groups of the note. Some of their members are attributes and others are child
// elements, which the getters and setters hide from the caller; the serialised text shows the
// difference.
TEST_F(Nfe310, AdditionalInformationExportPurchaseAndCane) {
    auto adic = inf->Get_InfAdic();
    EXPECT_EQ(adic->Get_InfAdFisco(), "ICMS DIFERIDO NOS TERMOS DO RICMS");
    EXPECT_EQ(adic->Get_InfCpl(), "PEDIDO PC-9001; MANTER A -18 C");
    EXPECT_EQ(adic->Get_ObsCont()->Get_XCampo(), "PEDIDO");
    EXPECT_EQ(adic->Get_ObsCont()->Get_XTexto(), "PC-9001");
    EXPECT_EQ(adic->Get_ObsFisco()->Get_XCampo(), "GTA");
    EXPECT_EQ(adic->Get_ObsFisco()->Get_XTexto(), "GTA 123456");
    adic->Get_ObsFisco()->Set_XCampo("GTA-E");
    // The text confirms that xCampo is written as an attribute in the opening tag and that setting
    // it replaced the old value.
    EXPECT_NE(doc->xml().find("<obsFisco xCampo=\"GTA-E\">"), std::string::npos);
    // in 3.10 procRef is a single child: the first
    IXMLProcRef proc = adic->Get_ProcRef();
    EXPECT_EQ(proc->Get_NProc(), "PROC-2017-01");
    EXPECT_EQ(proc->Get_IndProc(), "0");

    auto exporta = inf->Get_Exporta();
    EXPECT_EQ(exporta->Get_UFSaidaPais(), "SP");
    EXPECT_EQ(exporta->Get_XLocExporta(), "PORTO DE SANTOS");
    EXPECT_EQ(exporta->Get_XLocDespacho(), "EADI CAMPO GRANDE");
    auto compra = inf->Get_Compra();
    EXPECT_EQ(compra->Get_XNEmp(), "NE-2017-55");
    EXPECT_EQ(compra->Get_XPed(), "COMPRA-88");
    EXPECT_EQ(compra->Get_XCont(), "CT-2017-9");

    auto cana = inf->Get_Cana();
    EXPECT_EQ(cana->Get_Safra(), "2017/2018");
    EXPECT_EQ(cana->Get_Ref(), "08/2017");
    auto days = cana->Get_ForDia();
    ASSERT_EQ(days->count(), 3);
    EXPECT_EQ(days->Get_Item(1)->Get_Dia(), "2");
    EXPECT_EQ(days->Get_Item(1)->Get_Qtde(), "120.5000000000");
    EXPECT_EQ(days->Get_Item(2)->Get_Dia(), "3");
    EXPECT_EQ(cana->Get_QTotMes(), "310.7500000000");
    EXPECT_EQ(cana->Get_QTotAnt(), "1000.0000000000");
    // The sugar cane figures fit together: 310.75 for the month and 1000.00 brought forward give
    // 1310.75, and the supply value of 3500.00 less deductions of 75.00 gives 3425.00.
    EXPECT_EQ(cana->Get_QTotGer(), "1310.7500000000");
    EXPECT_EQ(cana->Get_Deduc()->Get_XDed(), "TAXA DE ARMAZENAGEM");
    EXPECT_EQ(cana->Get_Deduc()->Get_VDed(), "50.00");
    EXPECT_EQ(cana->Get_VFor(), "3500.00");
    EXPECT_EQ(cana->Get_VTotDed(), "75.00");
    EXPECT_EQ(cana->Get_VLiqFor(), "3425.00");
    auto day = days->Add();
    day->Set_Dia("4");
    day->Set_Qtde("10.0000000000");
    EXPECT_EQ(days->count(), 4);
    // The tag closes right after dia, so dia is an attribute while qtde went in as content of the
    // element.
    EXPECT_NE(doc->xml().find("<forDia dia=\"4\">"), std::string::npos);
}

// Reads the authorisation protocol and the XML signature. Three values tie them to the note: the
// chNFe of the protocol is the Id of infNFe without its "NFe" prefix, the URI of the signature's
// Reference is that Id behind a "#", and digVal repeats DigestValue.
TEST_F(Nfe310, ProtocolAndSignature) {
    auto prot = root->Get_ProtNFe();
    EXPECT_EQ(prot->Get_Versao(), "3.10");
    auto ip = prot->Get_InfProt();
    EXPECT_EQ(ip->Get_Id(), "ID150170000654321");
    EXPECT_EQ(ip->Get_TpAmb(), "1");
    EXPECT_EQ(ip->Get_VerAplic(), "MS_3.10");
    EXPECT_EQ(ip->Get_ChNFe(), "50170801987654000113550020000045671204567898");
    EXPECT_EQ(ip->Get_DhRecbto(), "2017-08-14T09:16:02-04:00");
    EXPECT_EQ(ip->Get_NProt(), "150170000654321");
    EXPECT_EQ(ip->Get_DigVal(), "dGVzdGUgZGUgZGlnZXN0bzMxMA==");
    EXPECT_EQ(ip->Get_CStat(), "100");
    EXPECT_EQ(ip->Get_XMotivo(), "Autorizado o uso da NF-e");

    auto sig = root->Get_NFe()->Get_Signature();
    auto si = sig->Get_SignedInfo();
    EXPECT_EQ(si->Get_CanonicalizationMethod()->Get_Algorithm(), "http://www.w3.org/TR/2001/REC-xml-c14n-20010315");
    EXPECT_EQ(si->Get_SignatureMethod()->Get_Algorithm(), "http://www.w3.org/2000/09/xmldsig#rsa-sha1");
    auto ref = si->Get_Reference();
    EXPECT_EQ(ref->Get_URI(), "#NFe50170801987654000113550020000045671204567898");
    EXPECT_EQ(ref->Get_DigestMethod()->Get_Algorithm(), "http://www.w3.org/2000/09/xmldsig#sha1");
    EXPECT_EQ(ref->Get_DigestValue(), "dGVzdGUgZGUgZGlnZXN0bzMxMA==");
    auto transforms = ref->Get_Transforms();
    ASSERT_EQ(transforms->count(), 2);
    EXPECT_EQ(transforms->Get_Transform(1)->Get_Algorithm(), "http://www.w3.org/TR/2001/REC-xml-c14n-20010315");
    // A Transform is itself a list, of XPath texts. This one has none, so its count is 0 even
    // though it carries an Algorithm.
    EXPECT_EQ(transforms->Get_Transform(0)->count(), 0);
    EXPECT_THROW(transforms->Get_Transform(2), binding::ListError);
    auto added = transforms->Add();
    // The two Add calls work on different levels: the first appended a Transform to the list, and
    // this one appends an XPath text to that Transform, where it gets index 0.
    added->Add("not(ancestor-or-self::ds:Signature)");
    EXPECT_EQ(added->Get_XPath(0), "not(ancestor-or-self::ds:Signature)");
    EXPECT_EQ(transforms->count(), 3);
    EXPECT_EQ(sig->Get_SignatureValue()->text(), "YXNzaW5hdHVyYSAzLjEw");
    EXPECT_EQ(sig->Get_KeyInfo()->Get_X509Data()->Get_X509Certificate(), "MIIHcertificado310==");
    // the protocol has no signature of its own: one is created, of the same class
    auto protSig = prot->Get_Signature();
    EXPECT_NE(protSig.get(), sig.get());
    // The created signature is in the namespace for signatures and not in that of the protocol
    // around it. Had it taken over the namespace of its parent, it would be a different element to
    // a reader that is aware of namespaces.
    EXPECT_EQ(protSig->namespaceURI(), binding::SignatureNamespace);
}

// Pins down what GetnfeProc accepts as the root: the local name and the namespace must both fit,
// while the prefix and the letter case of the namespace do not matter. An empty document is given
// a root instead of being refused.
TEST(Nfe310Root, BindsOnlyAProcessedNfe) {
    // The right namespace with the wrong root. A note without its nfeProc envelope is refused when
    // it is bound, and not later through empty members.
    auto bare = documentWith("<NFe xmlns=\"" + Ns + "\"><infNFe versao=\"3.10\"/></NFe>");
    EXPECT_EQ(errorOf([&] { GetnfeProc(bare); }),
              "Interface not supported");
    // The right root name without a namespace is refused in the same way, so the name alone is not
    // enough.
    auto noNs = documentWith("<nfeProc versao=\"3.10\"><NFe/></nfeProc>");
    EXPECT_THROW(GetnfeProc(noNs), binding::InterfaceCastError);

    // With a prefix on each element the children must be found as well, so lookup below the root
    // does not compare the qualified names as written.
    auto prefixed = documentWith("<n:nfeProc xmlns:n=\"" + Ns + "\" versao=\"3.10\"><n:NFe><n:infNFe Id=\"NFe9\">"
                                 "<n:emit><n:CNPJ>1</n:CNPJ></n:emit></n:infNFe></n:NFe></n:nfeProc>");
    auto inf = GetnfeProc(prefixed)->Get_NFe()->Get_InfNFe();
    EXPECT_EQ(inf->Get_Id(), "NFe9");
    EXPECT_EQ(inf->Get_Emit()->Get_CNPJ(), "1");
    auto upper = documentWith("<nfeProc xmlns=\"HTTP://WWW.PORTALFISCAL.INF.BR/NFE\" versao=\"3.10\"/>");
    EXPECT_EQ(GetnfeProc(upper)->Get_Versao(), "3.10");

    auto empty = binding::Document::create();
    auto root = GetnfeProc(empty);
    EXPECT_EQ(root->namespaceURI(), Ns);
    EXPECT_EQ(root->Get_Versao(), "");
    // The new root carries the namespace and, after the read of versao above, an empty versao
    // attribute.
    EXPECT_EQ(empty->xml(), "<nfeProc xmlns=\"" + Ns + "\" versao=\"\"/>");
}

TEST(Nfe310Edges, ItemsListAndAttributes) {
    auto doc = documentWith(nfe("<ide><mod>55</mod></ide><total><ICMSTot><vNF>1.00</vNF></ICMSTot></total>"));
    // Indentation is switched off before anything is added, so that new nodes bring no line
    // breaks. Otherwise the exact text compared at the end would not match, and child index 0
    // could be white space.
    doc->options.nodeAutoIndent = false;
    auto inf = GetnfeProc(doc)->Get_NFe()->Get_InfNFe();
    auto dets = inf->Get_Det();
    EXPECT_EQ(dets, inf->Get_Det());
    EXPECT_EQ(dets->count(), 0);
    EXPECT_EQ(errorOf([&] { dets->Get_Item(0); }), "List index out of bounds (0)");
    dets->Add()->Set_NItem("2");  // after total, at the end
    // Index 0 puts the element ahead of all the children of infNFe and not merely before the first
    // det, as the check on the next line shows. Add and Insert do not look for the place that the
    // layout prescribes for det, so the caller answers for the order.
    dets->Insert(0)->Set_NItem("1");  // before ide
    EXPECT_EQ(inf->childNodes().get(0)->nodeName(), "det");
    // List indexes follow the order in the document and not the order of creation: the item made
    // second is now item 0.
    EXPECT_EQ(dets->Get_Item(0)->Get_NItem(), "1");
    EXPECT_EQ(dets->Get_Item(1)->Get_NItem(), "2");
    // Setting an attribute to empty text keeps it, and the expected string below therefore
    // contains Id="". The attribute also keeps its place after versao.
    inf->Set_Id("");
    EXPECT_EQ(doc->xml(), "<nfeProc xmlns=\"" + Ns + "\" versao=\"3.10\"><NFe><infNFe versao=\"3.10\" Id=\"\">"
                          "<det nItem=\"1\"/><ide><mod>55</mod></ide><total><ICMSTot><vNF>1.00</vNF></ICMSTot>"
                          "</total><det nItem=\"2\"/></infNFe></NFe></nfeProc>");
}

// The 3.10 members look for their own element names and never fall back on the 2.00 ones: dSaiEnt
// does not answer for dhSaiEnt, nor vICMS in ICMS40 for vICMSDeson. Code that handles both layouts
// has to choose the binding by version.
TEST(Nfe310Edges, MembersOfTheOtherLayoutAreNotReached) {
    // 2.00 elements in a 3.10 document stay as they are
    auto doc = documentWith(nfe("<ide><dSaiEnt>2017-01-01</dSaiEnt><hSaiEnt>10:00:00</hSaiEnt></ide>"
                                "<exporta><UFEmbarq>SP</UFEmbarq></exporta>"
                                "<det nItem=\"1\"><imposto><ICMS><ICMS40><orig>0</orig><CST>40</CST>"
                                "<vICMS>5.00</vICMS></ICMS40></ICMS></imposto></det>"));
    auto inf = GetnfeProc(doc)->Get_NFe()->Get_InfNFe();
    EXPECT_EQ(inf->Get_Ide()->Get_DhSaiEnt(), "");
    EXPECT_EQ(inf->Get_Exporta()->Get_UFSaidaPais(), "");
    auto g40 = inf->Get_Det()->Get_Item(0)->Get_Imposto()->Get_ICMS()->Get_ICMS40();
    EXPECT_EQ(g40->Get_VICMSDeson(), "");
    EXPECT_EQ(g40->Get_CST(), "40");
    // The text is taken after the reads, to show that reading through the newer binding neither
    // converts nor drops the elements it does not know.
    std::string xml = doc->xml();
    EXPECT_NE(xml.find("<dSaiEnt>2017-01-01</dSaiEnt><hSaiEnt>10:00:00</hSaiEnt>"), std::string::npos);
    EXPECT_NE(xml.find("<vICMS>5.00</vICMS>"), std::string::npos);
}

// The members that both layouts have read the same through either binding.
TEST(Nfe310Edges, BothLayoutsBindTheSameDocument) {
    // Each binding gets its own parsed copy of the sample, so nothing that the reads through the
    // first one may add can influence the second.
    auto doc = documentWith(fixture("nfe310_proc.xml"));
    auto inf310 = GetnfeProc(doc)->Get_NFe()->Get_InfNFe();
    std::vector<std::string> a = {inf310->Get_Id(), inf310->Get_Ide()->Get_NNF(), inf310->Get_Emit()->Get_CNPJ(),
                                  inf310->Get_Dest()->Get_CPF(),
                                  inf310->Get_Det()->Get_Item(2)->Get_Imposto()->Get_ICMS()->Get_ICMS70()->Get_VICMSST(),
                                  inf310->Get_Cobr()->Get_Dup()->Get_VDup(), inf310->Get_Total()->Get_ICMSTot()->Get_VNF()};
    auto doc2 = documentWith(fixture("nfe310_proc.xml"));
    auto root200 = fiscalxml::procNFe_v200::GetnfeProc(doc2);
    // The 2.00 binding accepts a root that says 3.10. The versao attribute is not checked when
    // binding, so it is up to the caller to read it and pick the layout.
    EXPECT_EQ(root200->Get_Versao(), "3.10");
    auto inf200 = root200->Get_NFe()->Get_InfNFe();
    std::vector<std::string> b = {inf200->Get_Id(), inf200->Get_Ide()->Get_NNF(), inf200->Get_Emit()->Get_CNPJ(),
                                  inf200->Get_Dest()->Get_CPF(),
                                  inf200->Get_Det()->Get_Item(2)->Get_Imposto()->Get_ICMS()->Get_ICMS70()->Get_VICMSST(),
                                  inf200->Get_Cobr()->Get_Dup()->Get_VDup(), inf200->Get_Total()->Get_ICMSTot()->Get_VNF()};
    EXPECT_EQ(a, b);
    // a node of one layout does not answer for the other layout's class
    EXPECT_THROW(binding::castTo<TXMLInfNFe>(inf200), binding::InterfaceCastError);
}

// The values are the digits 1 to 9, each used once in the first three groups. Joining three
// members gives "123", "456" or "789" only if each getter read its own child in the right group,
// so a single swap changes the string.
TEST(Nfe310Edges, ReliefMembersOfTheRegularGroups) {
    auto doc = documentWith(nfe("<det nItem=\"1\"><imposto><ICMS>"
                                "<ICMS20><CST>20</CST><vICMS>1</vICMS><vICMSDeson>2</vICMSDeson><motDesICMS>3</motDesICMS></ICMS20>"
                                "<ICMS30><CST>30</CST><vICMSST>4</vICMSST><vICMSDeson>5</vICMSDeson><motDesICMS>6</motDesICMS></ICMS30>"
                                "<ICMS90><CST>90</CST><vICMSST>7</vICMSST><vICMSDeson>8</vICMSDeson><motDesICMS>9</motDesICMS></ICMS90>"
                                "<ICMS10><CST>10</CST><vICMSST>10</vICMSST></ICMS10>"
                                "</ICMS></imposto></det>"));
    auto icms = GetnfeProc(doc)->Get_NFe()->Get_InfNFe()->Get_Det()->Get_Item(0)->Get_Imposto()->Get_ICMS();
    auto g20 = icms->Get_ICMS20();
    auto g30 = icms->Get_ICMS30();
    auto g90 = icms->Get_ICMS90();
    EXPECT_EQ(g20->Get_VICMS() + g20->Get_VICMSDeson() + g20->Get_MotDesICMS(), "123");
    EXPECT_EQ(g30->Get_VICMSST() + g30->Get_VICMSDeson() + g30->Get_MotDesICMS(), "456");
    EXPECT_EQ(g90->Get_VICMSST() + g90->Get_VICMSDeson() + g90->Get_MotDesICMS(), "789");
    EXPECT_EQ(icms->Get_ICMS10()->Get_VICMSST(), "10");
    // a group without the relief members reads them as absent
    EXPECT_EQ(icms->Get_ICMS70()->Get_VICMSDeson(), "");
    EXPECT_EQ(icms->Get_ICMS20()->Get_CST(), "20");
}

// Members of one name in sibling groups read their own group's child, alike in both layouts.
TEST(Nfe310Edges, NamesakeMembersOfSiblingGroupsReadTheirOwnChild) {
    // The numbered values differ from one another, so a wrong result also tells which element was
    // read by mistake. The content is limited to members that both bindings offer. ICMSSN102
    // carries CSOSN 103 on purpose for the comparison: the member must return the code inside the
    // group and not one derived from its name.
    const std::string content =
        "<ide><cMunFG>1</cMunFG></ide><det nItem=\"1\"><prod><xPed>2</xPed></prod><imposto>"
        "<ICMS><ICMSSN900><CSOSN>900</CSOSN><vBCST>3</vBCST></ICMSSN900>"
        "<ICMSSN201><CSOSN>201</CSOSN><vBCST>4</vBCST><pCredSN>5</pCredSN></ICMSSN201>"
        "<ICMSSN102><CSOSN>103</CSOSN></ICMSSN102></ICMS>"
        "<PIS><PISAliq><CST>01</CST><vBC>6</vBC></PISAliq></PIS><PISST><vBC>7</vBC></PISST>"
        "<COFINS><COFINSNT><CST>04</CST></COFINSNT><COFINSAliq><CST>02</CST><vBC>8</vBC></COFINSAliq></COFINS>"
        "</imposto></det>"
        "<total><ICMSTot><vOutro>9</vOutro></ICMSTot><ISSQNtot><vBC>10</vBC></ISSQNtot></total>"
        "<transp><transporta><UF>MS</UF></transporta><retTransp><cMunFG>11</cMunFG></retTransp>"
        "<veicTransp><UF>PR</UF></veicTransp><reboque><UF>SC</UF></reboque></transp>"
        "<compra><xPed>12</xPed></compra>";
    // A generic lambda, because the interfaces of the two layouts are separate types; the compiler
    // instantiates it once for each. A member that one layout lacks would stop the compilation
    // here.
    auto read = [](auto inf) {
        auto imposto = inf->Get_Det()->Get_Item(0)->Get_Imposto();
        auto icms = imposto->Get_ICMS();
        auto transp = inf->Get_Transp();
        return std::vector<std::string>{
            icms->Get_ICMSSN201()->Get_VBCST(),  icms->Get_ICMSSN900()->Get_VBCST(),
            icms->Get_ICMSSN201()->Get_PCredSN(), icms->Get_ICMSSN900()->Get_PCredSN(),
            icms->Get_ICMSSN102()->Get_CSOSN(),  imposto->Get_PIS()->Get_PISAliq()->Get_VBC(),
            imposto->Get_PISST()->Get_VBC(),     imposto->Get_COFINS()->Get_COFINSAliq()->Get_VBC(),
            imposto->Get_COFINS()->Get_COFINSNT()->Get_CST(), imposto->Get_COFINS()->Get_COFINSAliq()->Get_CST(),
            inf->Get_Total()->Get_ICMSTot()->Get_VBC(), inf->Get_Total()->Get_ISSQNtot()->Get_VBC(),
            inf->Get_Total()->Get_ICMSTot()->Get_VOutro(), transp->Get_Transporta()->Get_UF(),
            transp->Get_VeicTransp()->Get_UF(),  transp->Get_Reboque()->Get_Item(0)->Get_UF(),
            transp->Get_RetTransp()->Get_CMunFG(), inf->Get_Ide()->Get_CMunFG(),
            inf->Get_Compra()->Get_XPed(),       inf->Get_Det()->Get_Item(0)->Get_Prod()->Get_XPed(),
        };
    };
    // Entries match the calls above by position, so the two lists must be changed together. The
    // empty ones are the real test: ICMSSN900 has no pCredSN although ICMSSN201 has "5", and
    // ICMSTot has no vBC although ISSQNtot has "10". A lookup that strayed into a sibling group
    // would return those numbers instead.
    const std::vector<std::string> expected = {"4", "3", "5", "", "103", "6", "7", "8", "04", "02",
                                               "", "10", "9", "MS", "PR", "SC", "11", "1", "12", "2"};
    auto doc310 = documentWith(fiscalxml::testing::nfeProc("3.10", "NFe1", content));
    EXPECT_EQ(read(GetnfeProc(doc310)->Get_NFe()->Get_InfNFe()), expected);
    // The same content goes into an envelope marked 2.00 and through the other binding, and has to
    // meet the same expectations.
    auto doc200 = documentWith(fiscalxml::testing::nfeProc("2.00", "NFe1", content));
    EXPECT_EQ(read(fiscalxml::procNFe_v200::GetnfeProc(doc200)->Get_NFe()->Get_InfNFe()), expected);
}
