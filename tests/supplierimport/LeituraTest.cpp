// Reading a supplier's NF-e and CT-e: conversions, tax groups and the document.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/files/FileIO.h"
#include "purchases/DocumentoRecebido.h"
#include "platform/rtl/Exceptions.h"
#include "supplierimport/DocumentoFornecedor.h"

using namespace supplierimport;

namespace {

// The folder comes from a macro that must expand to a string, and nome is a bare file name inside
// it, so the result does not depend on the working directory if the macro holds an absolute path.
std::string fixture(const char* nome) { return files::readTextFile(std::string(SUPPLIERIMPORT_FIXTURES) + "/" + nome); }

// An NF-e 4.00 with one item whose imposto is the given text.
Documento comImposto(const std::string& imposto) {
    // The text is spliced in unescaped, so it must be well-formed XML on its own. An empty text
    // leaves an empty imposto element, and the single det is why callers read itens.at(0).
    return LeDocumento("<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><NFe><infNFe Id=\"NFe1\">"
                       "<det nItem=\"1\"><prod><cProd>1</cProd></prod><imposto>" +
                           imposto + "</imposto></det></infNFe></NFe></nfeProc>",
                       "NFE");
}

} // namespace

TEST(LeituraDocumento, AmountsAndDatesOfTheDocument) {
    // ValorXml is strict: empty text and trailing letters both throw, and only ValorXmlOuZero
    // turns empty into 0.
    EXPECT_DOUBLE_EQ(ValorXml("1234.56"), 1234.56);
    EXPECT_DOUBLE_EQ(ValorXmlOuZero(""), 0);
    EXPECT_THROW(ValorXml(""), rtl::ConvertError);
    EXPECT_THROW(ValorXml("12a"), rtl::ConvertError);
    // The date is rearranged as text, with the time and offset dropped: 2024-03-07T10:15:00-03:00
    // becomes 07/03/2024. With nothing to rearrange, the two separators remain, giving "//".
    EXPECT_EQ(DataXmlTexto("2024-03-07T10:15:00-03:00"), "07/03/2024");
    EXPECT_EQ(DataXmlTexto("2024-03-07"), "07/03/2024");
    EXPECT_EQ(DataXmlTexto(""), "//");
    EXPECT_EQ(Zeros3("1"), "001");
    EXPECT_EQ(Zeros3("049"), "049");
}

TEST(LeituraDocumento, IcmsGroupsInTheLayoutsOrder) {
    struct Caso {
        const char* icms;
        // The rows below fill this by position: CST, rate, base and value, then the ST rate, base
        // and value, then the two reductions. Reordering the fields of TributosICMS would shift
        // the expectations.
        TributosICMS esperado;
    };
    // In the CST groups the code is orig followed by CST, so orig 1 with CST 10 gives "110"; in
    // the ICMSSN groups CSOSN stands alone, giving "101". Some outputs are filled from other tags:
    // vICMSDeson and vCredICMSSN land in ValorICMS, pCredSN in AliquotaICMS, and vBCSTRet in
    // BaseICMS while vICMSSTRet goes to ValorICMSST.
    const Caso casos[] = {
        {"<ICMS00><orig>0</orig><CST>00</CST><vBC>100.00</vBC><pICMS>18.00</pICMS><vICMS>18.00</vICMS></ICMS00>",
         {"000", "18.00", "100.00", "18.00", "", "", "", "", ""}},
        {"<ICMS10><orig>1</orig><CST>10</CST><vBC>10</vBC><pICMS>7</pICMS><vICMS>0.70</vICMS><vBCST>12</vBCST>"
         "<pICMSST>18</pICMSST><vICMSST>1.46</vICMSST><pRedBCST>5</pRedBCST></ICMS10>",
         {"110", "7", "10", "0.70", "18", "12", "1.46", "", "5"}},
        {"<ICMS20><orig>0</orig><CST>20</CST><pRedBC>33.33</pRedBC><vBC>66.67</vBC><pICMS>12</pICMS><vICMS>8</vICMS></ICMS20>",
         {"020", "12", "66.67", "8", "", "", "", "33.33", ""}},
        {"<ICMS40><orig>0</orig><CST>41</CST><vICMSDeson>3.00</vICMSDeson></ICMS40>", {"041", "", "", "3.00", "", "", "", "", ""}},
        {"<ICMSSN101><orig>0</orig><CSOSN>101</CSOSN><pCredSN>2.5</pCredSN><vCredICMSSN>1.25</vCredICMSSN></ICMSSN101>",
         {"101", "2.5", "", "1.25", "", "", "", "", ""}},
        {"<ICMSSN500><orig>0</orig><CSOSN>500</CSOSN><vBCSTRet>40</vBCSTRet><vICMSSTRet>4.4</vICMSSTRet></ICMSSN500>",
         {"500", "", "40", "", "", "4.4", "", "", ""}},
        // ICMSST is not a group the import reads: the outputs stay empty.
        {"<ICMSST><orig>0</orig><CST>41</CST></ICMSST>", {}},
    };
    for (const Caso& c : casos) {
        // The taxes are copied out by value because the Documento is a temporary that dies at the
        // end of this statement; a reference into its items would dangle.
        TributosICMS t = comImposto(std::string("<ICMS>") + c.icms + "</ICMS>").itens.at(0).icms;
        const TributosICMS& e = c.esperado;
        // Comparing the nine fields as one vector makes a failure print both complete rows, with
        // the XML group appended to identify the case.
        EXPECT_EQ(std::vector<std::string>({t.CstICMS, t.AliquotaICMS, t.BaseICMS, t.ValorICMS, t.AliquotaICMSST,
                                            t.BaseICMSST, t.ValorICMSST, t.AliquotaICMSReducao, t.AliquotaICMSReducaoST}),
                  std::vector<std::string>({e.CstICMS, e.AliquotaICMS, e.BaseICMS, e.ValorICMS, e.AliquotaICMSST,
                                            e.BaseICMSST, e.ValorICMSST, e.AliquotaICMSReducao, e.AliquotaICMSReducaoST}))
            << c.icms;
    }
}

TEST(LeituraDocumento, IpiPisAndCofinsGroups) {
    Documento d = comImposto("<IPI><IPINT><CST>53</CST></IPINT></IPI><PIS><PISQtde><CST>03</CST><vPIS>0.40</vPIS>"
                             "</PISQtde></PIS><COFINS><COFINSOutr><CST>99</CST><vBC>10</vBC><pCOFINS>3</pCOFINS>"
                             "<vCOFINS>0.30</vCOFINS></COFINSOutr></COFINS>");
    const ItemDocumento& i = d.itens.at(0);
    EXPECT_EQ(i.ipi.CstIPI, "53");
    EXPECT_EQ(i.ipi.AliquotaIPI, "");
    EXPECT_EQ(i.pis.Cst, "03");
    // PISQtde carries no percentage here, so the rate stays empty text rather than becoming zero.
    EXPECT_EQ(i.pis.Aliquota, "");
    EXPECT_EQ(i.pis.Valor, "0.40");
    EXPECT_EQ(i.cofins.Cst, "99");
    EXPECT_EQ(i.cofins.Aliquota, "3");
    EXPECT_EQ(i.cofins.Base, "10");
    // An imposto without groups still yields an item, with its tax fields empty.
    EXPECT_EQ(comImposto("").itens.at(0).ipi.CstIPI, "");
}

TEST(LeituraDocumento, NFeHeaderItemsAndDuplicatas) {
    Documento d = LeDocumento(fixture("nfe400.xml"), "NFE");
    // The NF-e key keeps the "NFe" prefix of its Id, unlike the CT-e key further down, which is
    // stored as its 44 digits alone.
    EXPECT_EQ(d.ChaveAcessoNFe, "NFe35240699888777000100550010000045671000045676");
    EXPECT_EQ(d.DataEmissao, "07/03/2024");
    EXPECT_EQ(d.NumeroNota, "4567");
    EXPECT_EQ(d.Especie, "55");
    EXPECT_EQ(d.ValorTotal, "174.50");
    // The last volume wins; nothing is summed.
    EXPECT_EQ(d.PesoBruto, "22.500");
    EXPECT_EQ(d.EspVol, "PALETE");
    EXPECT_EQ(d.PlacaTransporte, "ABC1D23");
    EXPECT_EQ(d.CNPJEmitente, "99888777000100");
    // A fatal assertion, since the lines after it index into the list and would run past its end
    // if items were missing.
    ASSERT_EQ(d.itens.size(), 3u);
    EXPECT_EQ(d.itens[2].icms.CstICMS, "102");
    EXPECT_EQ(d.itens[0].vOutro, "12.50");
    ASSERT_EQ(d.duplicatas.size(), 2u);
    EXPECT_EQ(d.duplicatas[1].vDup, "74.50");
}

TEST(LeituraDocumento, CTeHeaderAndReferencedKeys) {
    Documento d = LeDocumento(fixture("cte300.xml"), "CTE");
    EXPECT_FALSE(d.nfe);
    EXPECT_EQ(d.ChaveAcessoNFe, "35240655444333000100570010000008881000008881");
    EXPECT_EQ(d.Especie, "57");
    EXPECT_EQ(d.ValorTotal, "350.00");
    EXPECT_EQ(d.valorServico, "350.00");
    EXPECT_EQ(d.TotalProdutos, "0");
    EXPECT_EQ(d.UFFim, "MG");
    // The CT-e's CST has no origin digit in front, so it stays "00" where an NF-e item would show
    // "000".
    EXPECT_EQ(d.icmsCTe.CstICMS, "00");
    EXPECT_EQ(d.icmsCTe.ValorICMS, "42.00");
    EXPECT_EQ(d.chavesNFeReferenciadas.size(), 2u);
    ASSERT_EQ(d.cobrancaCTe.size(), 1u);
    EXPECT_EQ(d.cobrancaCTe[0].vOrig, "350.00");
    // An Id of another length is kept whole.
    Documento curto = LeDocumento("<cteProc xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"3.00\"><CTe>"
                                  "<infCte Id=\"CTe123\"/></CTe></cteProc>",
                                  "");
    EXPECT_EQ(curto.ChaveAcessoNFe, "CTe123");
    // With no emission date in the XML, the result is the same bare "//" that DataXmlTexto gives
    // for empty text.
    EXPECT_EQ(curto.DataEmissao, "//");
}

TEST(LeituraDocumento, TextThatIsNotXmlIsRefused) { EXPECT_ANY_THROW(LeDocumento("<nfeProc", "NFE")); }

// What no authority's layout allows is refused before the document is read whole: a text or a
// file beyond the largest document, a field longer than any, and the fields the import reads
// longer than theirs (an invoice number of 52 million digits was read).
TEST(LeituraDocumento, WhatNoLayoutAllowsIsRefusedBeforeItIsRead) {
    const std::string nfe = fixture("nfe400.xml");
    // Turns a refusal into its message and acceptance into an empty string. Only rtl::Exception is
    // caught, so any other exception type escapes and fails the test.
    auto recusa = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const rtl::Exception& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    // Replaces the content of the first nNF in a copy of the fixture; the 5 skips the length of
    // the opening tag. The fixture must contain that tag.
    auto comNumero = [&](const std::string& n) {
        std::string x = nfe;
        const size_t i = x.find("<nNF>") + 5;
        x.replace(i, x.find("</nNF>") - i, n);
        return x;
    };
    // Each oversized number trips a different limit, which pins the order of the checks: whole
    // document, then any field, then the field's own length. The 30000 digits also exceed nNF's 9,
    // yet the general limit answers first. In the expected size, the 4 subtracted is the length of
    // the replaced "4567". An empty mensagem means the text is accepted.
    struct Caso {
        const char* nome;
        std::string xml, mensagem;
    } casos[] = {
        {"a number beyond its 9 digits", comNumero("4567000000"),
         "O documento não segue o leiaute da SEFAZ: o campo nNF tem 10 caracteres, e o leiaute permite até 9."},
        {"a field longer than any", comNumero(std::string(30000, '9')),
         "O documento não segue o leiaute da SEFAZ e não foi lido: um campo tem 30000 bytes, e o leiaute não passa "
         "de 20000."},
        {"a text beyond the largest document", comNumero(std::string(2 * 1024 * 1024, '9')),
         "O documento não segue o leiaute da SEFAZ e não foi lido: tem " + std::to_string(nfe.size() - 4 + 2 * 1024 * 1024) +
             " bytes, e nenhum documento passa de 1048576 bytes."},
        {"within its layout", comNumero("4567"), ""},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(recusa([&] { LeDocumento(c.xml, "NFE"); }), c.mensagem) << c.nome;
        // For the second reader only refusal or acceptance must agree, not the wording.
        EXPECT_EQ(recusa([&] { purchases::LeDocumentoRecebido(c.xml); }).empty(), c.mensagem.empty()) << c.nome;
    }
    // a file is measured before it is read
    const auto arquivo = std::filesystem::temp_directory_path() / "brenvo_leitura_grande.xml";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is measured. Index 2 is the text beyond the largest document, so the order of
    // casos matters.
    std::ofstream(arquivo) << casos[2].xml;
    EXPECT_EQ(recusa([&] { purchases::LeArquivoDocumento(arquivo); }),
              "O arquivo " + arquivo.string() + " não segue o leiaute da SEFAZ e não foi lido: tem " +
                  std::to_string(casos[2].xml.size()) + " bytes, e nenhum documento passa de 1048576 bytes.");
    // The checks above are non-fatal, so a mismatch still reaches this removal.
    std::filesystem::remove(arquivo);
}
