#pragma once
// What the supplier-document import reads of a bound NF-e (layout 4.00) or CT-e: the
// header texts, the items with their tax groups, the duplicatas and the documents a CT-e
// refers to. Values stay texts in the document's notation (decimal point); a missing
// element reads as an empty text.
#include <string>
#include <vector>

#include "fiscalxml/binding/XmlBinding.h"
#include "purchases/DocumentoRecebido.h"

namespace supplierimport {

/// @name Conversions of document texts
// An amount of the document ("1234.56") read with the decimal comma; rtl::ConvertError
// when the text is no number (an empty one too).
double ValorXml(const std::string& texto);
// The same, 0 for an empty text.
double ValorXmlOuZero(const std::string& texto);
// "2024-03-07T10:15:00-03:00" -> "07/03/2024" (characters 9-10, 6-7 and 1-4); "//" when empty.
std::string DataXmlTexto(const std::string& texto);
// Every occurrence of `de` in the text replaced by `para`.
std::string Substitui(std::string texto, const std::string& de, const std::string& para);
// The text left-padded with "0" to three characters (tax situation codes).
std::string Zeros3(const std::string& codigo);

/// @name Tax groups of an item (the readers of the import form)
struct TributosICMS {
    std::string CstICMS, AliquotaICMS, BaseICMS, ValorICMS, AliquotaICMSST, BaseICMSST, ValorICMSST,
        AliquotaICMSReducao, AliquotaICMSReducaoST;
};
struct TributosIPI {
    std::string CstIPI, AliquotaIPI, BaseIPI, ValorIPI;
};
struct TributosPisCofins {
    std::string Cst, Aliquota, Base, Valor;
};
// The ICMS element of an NF-e item's imposto: the first group of the layout's order whose
// code (CST, or CSOSN for the simplified regime) is not empty; ICMSSN900 without a test.
TributosICMS retornaICMSNFe(fiscalxml::binding::NodePtr icms);
// The imp element of a CT-e: ICMS00, ICMS20, ICMS45, ICMS60, ICMS90.
TributosICMS retornaICMSCTe(fiscalxml::binding::NodePtr imp);
TributosIPI retornaIPI(fiscalxml::binding::NodePtr ipi);
// PIS (prefixo "PIS") or COFINS ("COFINS"): Aliq, NT, Outr, Qtde.
TributosPisCofins retornaPisCofins(fiscalxml::binding::NodePtr grupo, const std::string& prefixo);

/// @name The document
struct ItemDocumento {
    std::string cProd, xProd, nItem, qCom, uCom, vUnCom, vProd, vFrete, vDesc, vOutro, CFOP, xPed;
    TributosICMS icms;
    TributosIPI ipi;
    TributosPisCofins pis, cofins;
};
struct DuplicataDocumento {
    std::string nDup, dVenc, vDup;
};
struct CobrancaCTe {
    std::string vOrig;
};
// A paper invoice a CT-e carries (infNF): its model, series, number, emission day and value.
struct NotaPapelCTe {
    std::string mod, serie, nDoc, dEmi, vNF;
};
struct ComponenteCTe {
    std::string xNome, vComp;
};
struct Documento {
    bool nfe = true;
    std::string versao;
    std::string ChaveAcessoNFe, DataEmissao, NumeroNota, Serie, Especie;
    std::string DespesasAcessorias, ValorTotal, Descontos, TotalProdutos, valorServico, ValorIPINota, ValorFrete,
        SubstituicaoICMS;
    std::string PesoBruto, PesoLiquido, EspVol, PlacaTransporte, UFTransportadora, modFrete;
    std::string cMunicipioOrigem, cMunicipioDestino, UFIni, UFFim;
    std::string CNPJEmitente, CNPJDestinatario;
    std::vector<ItemDocumento> itens;        // NF-e
    std::vector<DuplicataDocumento> duplicatas;   // NF-e cobr/dup
    std::vector<CobrancaCTe> cobrancaCTe;    // CT-e cobr: fat and the elements after it
    std::string vCompPrimeiro;               // CT-e: vComp of the first Comp
    std::vector<ComponenteCTe> componentes;  // CT-e vPrest/Comp
    std::string CFOPCTe;                     // CT-e ide/CFOP
    TributosICMS icmsCTe;
    std::vector<std::string> chavesNFeReferenciadas;   // CT-e infDoc/infNFe/chave
    std::string chaveCTeComplementado;       // CT-e infCteComp/chCTe
    std::vector<NotaPapelCTe> notasPapel;    // CT-e infDoc/infNF (layout 1.04: rem/infNF, else infCTeNorm/infNF)
    purchases::TomadorCTe Tomador;           // CT-e: the taker, its CNPJ and role ("Remetente", ..., "Tomador")
};

// The import form's generation and its layouts: V3 NF-e 4.00 and CT-e 3.00/4.00, V2 NF-e
// 3.10 and CT-e 2.00, V1 NF-e 2.00 and CT-e 1.04.
enum class Geracao { V3, V2, V1 };

// Binds an NF-e ("NFE") or, for any other kind, a CT-e processed document of the
// generation's layout and reads it. Raises
// fiscalxml::binding::XmlParseError for a text that is not XML, and rtl::Exception, before it is
// bound, for a text no layout allows, and for a field read longer than its layout allows.
Documento LeDocumento(const std::string& xml, const std::string& especie, Geracao g = Geracao::V3);

} // namespace supplierimport
