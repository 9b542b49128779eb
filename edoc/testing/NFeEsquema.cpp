/*
 * Builds the XML of an NF-e 4.00 from a tree of TX2 blocks and checks such XML against the
 * official schema files. preenche walks the blocks, placing each field by the two tables kGrupos
 * and kLugares and taking the element's exact spelling from Leiaute, which reads the schema files
 * with pugixml. ordena then puts the children in the schema's order, so the TX2 text may give its
 * fields in another one, and assinatura comes last. faltaNoEsquema works on finished text with
 * libxml2 and shares nothing with the builder but the schema folder. Both readings of the schema
 * are kept in function statics, made at first use.
 */
#include "edoc/testing/NFeEsquema.h"

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>

#include <pugixml.hpp>

#ifndef BRENVO_NFE_ESQUEMAS
#error "BRENVO_NFE_ESQUEMAS names the folder of the NF-e 4.00 schema files"
#endif

namespace edoc::testing {

namespace {

// Declared once on the root element, so the unprefixed elements below it inherit it. It is also
// the target namespace of the schema that Esquema puts together, and the two must agree for
// validation to find the root.
const char* const kNs = "http://www.portalfiscal.inf.br/nfe";

// The cast matters: toupper is undefined for a negative char, which a UTF-8 byte can be where char
// is signed.
std::string maiusculas(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Splits at any run of blanks. The tag lists in kGrupos are adjoining string literals, so each
// piece but the last must end in a blank or two tags would fuse into one.
std::vector<std::string> palavras(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> r;
    for (std::string p; in >> p;) r.push_back(p);
    return r;
}

// Where each tag of a block goes: the element path below the block's own element, and the tags,
// each named as its element (case aside) unless "TAG=name" ("@name" for an attribute). "{ICMS}",
// "{IPI}", "{PIS}" and "{COFINS}" are the tax group the item's CST chooses.
struct Grupo {
    // Compared exactly with the block's name; "" is the note's own block, whose element is infNFe.
    const char* bloco;
    // Spelled exactly as in the schema, since these parts are created as written, with no
    // case-blind lookup. Empty means the block's own element.
    const char* caminho;
    // The suffix after the last "_" is dropped to get the name: "CUF_B02" gives "CUF", which the
    // schema lookup then turns into "cUF".
    const char* tags;
};

// Searched from the top within the rows of one block, and the first equal tag wins. The order of
// rows and tags does not shape the XML, because ordena sorts the elements afterwards. A new field
// needs its full TX2 tag here and an element of that name in the schema below the row's path.
const Grupo kGrupos[] = {
    {"", "", "VERSAO_A02=@versao ID_A03=@Id"},
    {"", "ide",
     "CUF_B02 CNF_B03 NATOP_B04 INDPAG_B05 MOD_B06 SERIE_B07 NNF_B08 DEMI_B09 DHEMI_B09 DSAIENT_B10 DHSAIENT_B10 "
     "HSAIENT_B10A TPNF_B11 IDDEST_B11A CMUNFG_B12 TPIMP_B21 TPEMIS_B22 CDV_B23 TPAMB_B24 FINNFE_B25 INDFINAL_B25A "
     "INDPRES_B25B INDINTERMED_B25C PROCEMI_B26 VERPROC_B27 DHCONT_B28 XJUST_B29"},
    {"", "emit", "CNPJ_C02 CPF_C02A XNOME_C03 XFANT_C04 IE_C17 IEST_C18 CRT_C21"},
    {"", "emit/enderEmit",
     "XLGR_C06 NRO_C07 XCPL_C08 XBAIRRO_C09 CMUN_C10 XMUN_C11 UF_C12 CEP_C13 CPAIS_C14 XPAIS_C15 FONE_C16"},
    {"", "dest", "CNPJ_E02 CPF_E03 IDESTRANGEIRO_E03A XNOME_E04 INDIEDEST_E16A IE_E17 ISUF_E18 EMAIL_E19"},
    {"", "dest/enderDest",
     "XLGR_E06 NRO_E07 XCPL_E08 XBAIRRO_E09 CMUN_E10 XMUN_E11 UF_E12 CEP_E13 CPAIS_E14 XPAIS_E15 FONE_E16"},
    {"", "total/ICMSTot",
     "VBC_W03 VICMS_W04 VICMSDESON_W04A VFCPUFDEST_W04C VICMSUFDEST_W04E VICMSUFREMET_W04G VFCP_W04H VBCST_W05 VST_W06 "
     "VFCPST_W06A VFCPSTRET_W06B QBCMONO_W06B1 VICMSMONO_W06C QBCMONORETEN_W06C1 VICMSMONORETEN_W06D QBCMONORET_W06D1 "
     "VICMSMONORET_W06E VPROD_W07 VFRETE_W08 VSEG_W09 VDESC_W10 VII_W11 VIPI_W12 VIPIDEVOL_W12A VPIS_W13 VCOFINS_W14 "
     "VOUTRO_W15 VNF_W16 VTOTTRIB_W16A"},
    {"", "transp", "MODFRETE_X02"},
    {"", "transp/transporta", "CNPJ_X04 CPF_X05 XNOME_X06 IE_X07 XENDER_X08 XMUN_X09 UF_X10"},
    {"", "transp/retTransp", "VSERV_X12 VBCRET_X13 PICMSRET_X14 VICMSRET_X15 CFOP_X16 CMUNFG_X17"},
    {"", "transp/veicTransp", "PLACA_X19 UF_X20 RNTC_X21"},
    {"", "transp/reboque", "PLACA_X23 UF_X24 RNTC_X25"},
    {"", "transp/vol", "QVOL_X27 ESP_X28 MARCA_X29 NVOL_X30 PESOL_X31 PESOB_X32"},
    {"", "transp/vol/lacres", "NLACRE_X34"},
    {"", "infAdic", "INFADFISCO_Z02 INFCPL_Z03"},
    {"", "infAdic/obsCont", "XCAMPO_Z05=@xCampo XTEXTO_Z06"},
    {"", "exporta", "UFSAIDAPAIS_ZA02 UFEMBARQ_ZA02=UFEmbarq XLOCEXPORTA_ZA03 XLOCEMBARQ_ZA03=xLocEmbarq XLOCDESPACHO_ZA04"},
    {"", "infRespTec", "CNPJ_ZD02 XCONTATO_ZD04 EMAIL_ZD05 FONE_ZD06 IDCSRT_ZD08 HASHCSRT_ZD09"},

    {"ITEM", "", "NITEM_H02=@nItem"},
    {"ITEM", "prod",
     "CPROD_I02 CEAN_I03 CBARRA_I03A XPROD_I04 NCM_I05 CEST_I05C INDESCALA_I05D CNPJFAB_I05E CBENEF_I05F EXTIPI_I06 "
     "CFOP_I08 UCOM_I09 QCOM_I10 VUNCOM_I10A VPROD_I11 CEANTRIB_I12 CBARRATRIB_I12A CBARRATRIB_I71=cBarraTrib UTRIB_I13 "
     "QTRIB_I14 VUNTRIB_I14A VFRETE_I15 VSEG_I16 VDESC_I17 VOUTRO_I17A INDTOT_I17B XPED_I30 NITEMPED_I31 "
     "XPED_I60=xPed NITEMPED_I61=nItemPed NRECOPI_LB01"},
    {"ITEM", "prod/comb",
     "CPRODANP_LA02 CPRODANP_L102=cProdANP DESCANP_LA03 UFCONS_LA06 UFCONS_L120=UFCons PBIO_LA17"},
    {"ITEM", "imposto", "VTOTTRIB_M02"},
    {"ITEM", "imposto/ICMS/{ICMS}",
     "ORIG_N11 CST_N12 CSOSN_N12A MODBC_N13 PREDBC_N14 CBENEFRBC_N14A VBC_N15 PICMS_N16 VICMSOP_N16A PDIF_N16B "
     "VICMSDIF_N16C VICMS_N17 VBCFCP_N17A PFCP_N17B VFCP_N17C MODBCST_N18 PMVAST_N19 PREDBCST_N20 VBCST_N21 "
     "PICMSST_N22 VICMSST_N23 VBCFCPST_N23A PFCPST_N23B VFCPST_N23D VBCSTRET_N26 PST_N26A VICMSSUBSTITUTO_N26B "
     "VICMSSTRET_N27 VICMSDESON_N27A=vICMSDeson VBCFCPSTRET_N27A PFCPSTRET_N27B VFCPSTRET_N27D VICMSDESON_N28A "
     "MOTDESICMS_N28 INDDEDUZDESON_N28B PCREDSN_N29 VCREDICMSSN_N30 VBCSTDEST_N31 VICMSSTDEST_N32 QBCMONO_N37A "
     "ADREMICMS_N38 VICMSMONO_N39 QBCMONORETEN_N39A ADREMICMSRETEN_N40 VICMSMONORETEN_N41 VICMSMONOOP_N41A PDIF_N42 "
     "VICMSMONODIF_N43 QBCMONORET_N43A ADREMICMSRET_N44 VICMSMONORET_N45 PREDADREM_N47 MOTREDADREM_N48"},
    {"ITEM", "imposto/IPI", "CENQ_O06"},
    {"ITEM", "imposto/IPI/{IPI}", "CST_O09 VBC_O10 PIPI_O13 VIPI_O14"},
    {"ITEM", "imposto/II", "VBC_P02 VDESPADU_P03 VII_P04 VIOF_P05"},
    {"ITEM", "imposto/PIS/{PIS}", "CST_Q06 VBC_Q07 PPIS_Q08 VPIS_Q09 QBCPROD_Q10 VALIQPROD_Q11"},
    {"ITEM", "imposto/COFINS/{COFINS}", "CST_S06 VBC_S07 PCOFINS_S08 QBCPROD_S09 VALIQPROD_S10 VCOFINS_S11"},
    {"ITEM", "imposto/ICMSUFDest",
     "VBCUFDEST_NA03 VBCFCPUFDEST_NA04 PFCPUFDEST_NA05 PICMSUFDEST_NA07 PICMSINTER_NA09 PICMSINTERPART_NA11 "
     "VFCPUFDEST_NA13 VICMSUFDEST_NA15 VICMSUFREMET_NA17"},
    {"ITEM", "impostoDevol", "PDEVOL_UA02"},
    {"ITEM", "impostoDevol/IPI", "VIPIDEVOL_UA04"},
    {"ITEM", "", "INFADPROD_V01"},

    {"NREF", "", "REFNFE_BA02 REFNFE_B13=refNFe REFCTE_BA19"},
    {"NREF", "refNF",
     "CUF_BA04 CUF_B15=cUF AAMM_BA05 AAMM_B16=AAMM CNPJ_BA06 CNPJ_B17=CNPJ MOD_BA07 MOD_B18=mod SERIE_BA08 "
     "SERIE_B19=serie NNF_BA09 NNF_B20=nNF"},
    {"NREF", "refNFP",
     "CUF_BA11 CUF_B20B=cUF AAMM_BA12 AAMM_B20C=AAMM CNPJ_BA13 CNPJ_B20D=CNPJ CPF_BA14 CPF_B20E=CPF IE_BA15 "
     "IE_B20F=IE MOD_BA16 MOD_B20G=mod SERIE_BA17 SERIE_B20H=serie NNF_BA18 NNF_B20HA=nNF"},
    {"NREF", "refECF", "MOD_BA21 NECF_BA22 NCOO_BA23"},
    {"AUTXML", "", "CNPJ_GA02 CPF_GA03"},
    {"DI", "",
     "NDI_I19 DDI_I20 XLOCDESEMB_I21 UFDESEMB_I22 DDESEMB_I23 TPVIATRANSP_I23A VAFRMM_I23B TPINTERMEDIO_I23C CNPJ_I23D "
     "CPF_I23D1 UFTERCEIRO_I23E CEXPORTADOR_I24"},
    {"ADI", "", "NADICAO_I26 NSEQADIC_I27 CFABRICANTE_I28 VDESCDI_I29 NDRAW_I29A"},
    {"I05G", "", "CCREDPRESUMIDO_I05H PCREDPRESUMIDO_I05I VCREDPRESUMIDO_I05J"},
    {"DETEXPORT", "", "NDRAW_I51"},
    {"EXPORTIND", "", "NRE_I53 CHNFE_I54 QEXPORT_I55"},
    {"LA18", "", "INDIMPORT_LA19 CUFORIG_LA20 PORIG_LA21"},
    {"COBRANCA", "", "NFAT_Y03 VORIG_Y04 VDESC_Y05 VLIQ_Y06 NDUP_Y08 DVENC_Y09 VDUP_Y10"},
    {"YA", "", "INDPAG_YA01B TPAG_YA02 XPAG_YA02A VPAG_YA03"},
    {"YA", "card", "TPINTEGRA_YA04A CNPJ_YA05 TBAND_YA06 CAUT_YA07"},
    {"YB", "", "CNPJ_YB02 IDCADINTTRAN_YB03"},
};

// Where each kind of block puts its own element, below the element of the block it is in.
struct Lugar {
    // The nested block's name, compared exactly.
    const char* bloco;
    // Relative to the enclosing block's element: an ADI inside a DI inside an ITEM ends at
    // infNFe/det/prod/DI/adi.
    const char* caminho;
};
// COBRANCA is not listed because its place depends on its fields; preenche settles it. A nested
// block with no place makes preenche throw.
const Lugar kLugares[] = {
    {"ITEM", "det"},        {"NREF", "ide/NFref"},        {"AUTXML", "autXML"},       {"DI", "prod/DI"},
    {"ADI", "adi"},         {"I05G", "prod/gCred"},       {"DETEXPORT", "prod/detExport"}, {"EXPORTIND", "exportInd"},
    {"LA18", "prod/comb/origComb"}, {"YA", "pag/detPag"}, {"YB", "infIntermed"},
};

// Fields the layout lets be empty: an empty value makes an empty element; any other empty field
// is left out.
bool podeSerVazio(const std::string& tag) { return tag == "CEAN_I03" || tag == "CEANTRIB_I12" || tag == "IDESTRANGEIRO_E03A"; }

// The official schema as far as the mapping needs it: each complex type's child elements in
// the schema's order, found by the element path from NFe.
class Leiaute {
public:
    // Throws when a file cannot be loaded. The static in leiaute() then stays uninitialised, so
    // the next call tries again from the start.
    Leiaute() {
        for (const char* f : {"leiauteNFe_v4.00.xsd", "tiposBasico_v4.00.xsd", "DFeTiposBasicos_v1.00.xsd"}) {
            docs_.emplace_back();
            std::string caminho = std::string(BRENVO_NFE_ESQUEMAS) + "/" + f;
            if (!docs_.back().load_file(caminho.c_str()))
                throw std::runtime_error("Esquema da NF-e não encontrado: " + caminho);
            // Takes just the named types at the top level of each file. pugixml knows no
            // namespaces, so the prefix "xs:" is matched as plain text. A name met again in a
            // later file replaces the earlier one.
            for (pugi::xml_node n : docs_.back().document_element().children("xs:complexType"))
                tipos_[n.attribute("name").value()] = n;
        }
    }

    // The complex type of the element at `caminho` ("infNFe/det/prod"); null for a simple one.
    pugi::xml_node tipo(const std::string& caminho) const {
        // The walk starts at the type of NFe itself, so "infNFe/det/prod" looks up infNFe in it,
        // then det in the type found, then prod. An empty path returns TNFe; a step that is
        // missing or of simple type ends the walk with null.
        pugi::xml_node t = tipos_.at("TNFe");
        std::istringstream in(caminho);
        for (std::string parte; std::getline(in, parte, '/');) {
            pugi::xml_node e = filho(t, parte);
            if (!e) return {};
            t = tipoDe(e);
            if (!t) return {};
        }
        return t;
    }

    // The child element names of a complex type, in order.
    std::vector<std::string> filhos(pugi::xml_node tipo) const {
        std::vector<std::string> r;
        coleta(tipo, r);
        return r;
    }

    // The name of the child of `caminho` that `nome` is, case aside ("" when it has none).
    std::string nomeDoFilho(const std::string& caminho, const std::string& nome) const {
        // This gives the schema's spelling: "NNF" under "infNFe/ide" returns "nNF". An unknown
        // path and an unknown name both return "", and preenche reports either as a field without
        // a place.
        pugi::xml_node t = tipo(caminho);
        if (!t) return {};
        for (const std::string& f : filhos(t))
            if (maiusculas(f) == maiusculas(nome)) return f;
        return {};
    }

private:
    // An element either carries its type inline or names it in its type attribute. Simple types
    // are never put in tipos_, so they come out as null, which callers read as "has no children".
    pugi::xml_node tipoDe(pugi::xml_node elemento) const {
        if (pugi::xml_node c = elemento.child("xs:complexType")) return c;
        auto it = tipos_.find(elemento.attribute("type").value());
        return it == tipos_.end() ? pugi::xml_node() : it->second;
    }
    // Looks through sequences and choices but does not enter an element, so the list holds direct
    // children and no grandchildren. A name that stands in two branches of a choice is listed
    // twice; ordena uses its first position.
    static void coleta(pugi::xml_node n, std::vector<std::string>& r) {
        for (pugi::xml_node c : n.children()) {
            std::string nome = c.name();
            if (nome == "xs:element") r.push_back(c.attribute("name") ? c.attribute("name").value() : c.attribute("ref").value());
            else if (nome != "xs:annotation" && nome != "xs:attribute") coleta(c, r);
        }
    }
    // Same flattening as coleta, depth first. An element declared by ref has no name attribute and
    // so is not found here, though coleta lists it.
    static pugi::xml_node filho(pugi::xml_node n, const std::string& nome) {
        for (pugi::xml_node c : n.children()) {
            std::string tag = c.name();
            if (tag == "xs:element" && nome == c.attribute("name").value()) return c;
            if (tag != "xs:element" && tag != "xs:annotation" && tag != "xs:attribute")
                if (pugi::xml_node achado = filho(c, nome)) return achado;
        }
        return {};
    }

    // Owns the trees that the handles in tipos_ point into, so the documents must be kept as long
    // as the map is used.
    std::vector<pugi::xml_document> docs_;
    std::map<std::string, pugi::xml_node> tipos_;
};

// The files are parsed once and the result is only read afterwards; initialisation of a local
// static is safe between threads.
const Leiaute& leiaute() {
    static const Leiaute l;
    return l;
}

// The first field with the tag counts. An absent field and an empty one both give "", so callers
// cannot tell them apart.
std::string valor(const BlocoTx2& b, const char* tag) {
    for (const auto& [t, v] : b.campos)
        if (t == tag) return v;
    return {};
}

// The tax group an item's CST chooses.
std::string grupoImposto(const std::string& grupo, const BlocoTx2& item) {
    // CSOSN, when filled, wins over CST. Codes that share an element are folded together: 103 goes
    // to ICMSSN102, 203 to ICMSSN202, and the rest name their own, as 500 does ICMSSN500.
    if (grupo == "ICMS") {
        std::string csosn = valor(item, "CSOSN_N12A");
        if (!csosn.empty()) {
            if (csosn == "102" || csosn == "103" || csosn == "300" || csosn == "400") return "ICMSSN102";
            if (csosn == "203") return "ICMSSN202";
            return "ICMSSN" + csosn;
        }
        std::string cst = valor(item, "CST_N12");
        // Three digits are the origin followed by the CST: "060" becomes "60" and chooses ICMS60.
        // With neither code the result is plain "ICMS", which the layout does not have inside
        // ICMS, so preenche throws.
        if (cst.size() == 3) cst = cst.substr(1);
        if (cst == "41" || cst == "50") return "ICMS40";
        return "ICMS" + cst;
    }
    if (grupo == "IPI") {
        std::string cst = valor(item, "CST_O09");
        // Any other code, an empty one included, falls to IPINT.
        return cst == "00" || cst == "49" || cst == "50" || cst == "99" ? "IPITrib" : "IPINT";
    }
    // PIS and COFINS share the rule and differ in the tag read. The codes have two digits, so
    // comparing them as text orders them as numbers: "06" gives PISNT, "49" gives PISOutr. An
    // empty code also ends in Outr.
    std::string cst = valor(item, grupo == "PIS" ? "CST_Q06" : "CST_S06");
    if (cst == "01" || cst == "02") return grupo + "Aliq";
    if (cst == "03") return grupo + "Qtde";
    if (cst >= "04" && cst <= "09") return grupo + "NT";
    return grupo + "Outr";
}

struct Destino {
    std::string caminho;   // below the block's element, with the tax groups chosen
    std::string nome;      // element name, or "@attribute"
};

// Where a block's tag goes; nullopt-like empty nome for a tag the manager does not know.
Destino destino(const std::string& bloco, const std::string& tag, const BlocoTx2& b) {
    // Rows of other blocks are skipped, so the same tag could mean different things in two kinds
    // of block.
    for (const Grupo& g : kGrupos) {
        if (bloco != g.bloco) continue;
        for (const std::string& p : palavras(g.tags)) {
            size_t igual = p.find('=');
            // Without "=", igual is npos and substr yields the whole word, so both forms are
            // compared by the tag alone.
            if (p.substr(0, igual) != tag) continue;
            std::string caminho = g.caminho;
            // The braces are replaced by the group chosen from the same block: "imposto/PIS/{PIS}"
            // with CST_Q06 "01" becomes "imposto/PIS/PISAliq". Since the CST is looked up in the
            // whole block, fields that come before it still land in the right group.
            size_t a = caminho.find('{');
            if (a != std::string::npos) {
                size_t f = caminho.find('}', a);
                caminho = caminho.substr(0, a) + grupoImposto(caminho.substr(a + 1, f - a - 1), b) + caminho.substr(f + 1);
            }
            std::string nome = igual == std::string::npos ? tag.substr(0, tag.rfind('_')) : p.substr(igual + 1);
            return {caminho, nome};
        }
    }
    return {};
}

// Reuses the first child of each name and creates what is missing, so fields with one path gather
// in one element. With ultimoNovo the last part is always added: a second NREF reuses ide but gets
// its own NFref. An empty path returns pai itself.
pugi::xml_node filhoOuNovo(pugi::xml_node pai, const std::string& caminho, bool ultimoNovo) {
    std::istringstream in(caminho);
    std::vector<std::string> partes;
    for (std::string p; std::getline(in, p, '/');)
        if (!p.empty()) partes.push_back(p);
    for (size_t i = 0; i < partes.size(); ++i) {
        pugi::xml_node c = (ultimoNovo && i + 1 == partes.size()) ? pugi::xml_node() : pai.child(partes[i].c_str());
        pai = c ? c : pai.append_child(partes[i].c_str());
    }
    return pai;
}

// The path of an element from NFe ("infNFe/det/prod").
std::string caminhoDe(pugi::xml_node n) {
    // Stops at NFe, so a note inside nfeProc gives the same paths as a note alone. The names must
    // already be the schema's, as Leiaute compares path parts exactly.
    std::string r;
    for (; n && std::string(n.name()) != "NFe"; n = n.parent()) r = std::string(n.name()) + (r.empty() ? "" : "/") + r;
    return r;
}

// raiz is the element already made for this block; nested blocks recurse with their own. A field
// or block that cannot be placed throws std::runtime_error, and the half-built document goes with
// the caller's local.
void preenche(const BlocoTx2& b, pugi::xml_node raiz) {
    const std::string bloco = b.nome;
    for (const auto& [tag, v] : b.campos) {
        if (tag.find('_') == std::string::npos) continue;   // the manager's own lines (e-mail, printer)
        // Tested before the lookup, so an unknown tag is an error only when it has a value.
        if (v.empty() && !podeSerVazio(tag)) continue;
        Destino d = destino(bloco, tag, b);
        if (d.nome.empty()) throw std::runtime_error("Campo " + tag + " desconhecido no leiaute 4.00.");
        pugi::xml_node alvo = filhoOuNovo(raiz, d.caminho, false);
        // Attributes take the table's name as it stands; the schema lookup below covers elements
        // only.
        if (d.nome[0] == '@') {
            alvo.append_attribute(d.nome.substr(1).c_str()) = v.c_str();
            continue;
        }
        std::string nome = leiaute().nomeDoFilho(caminhoDe(alvo), d.nome);
        if (nome.empty()) throw std::runtime_error("Campo " + tag + " sem lugar no leiaute 4.00 (" + caminhoDe(alvo) + ").");
        alvo.append_child(nome.c_str()).text() = v.c_str();
    }
    for (const BlocoTx2& filho : b.blocos) {
        std::string lugar;
        if (filho.nome == "COBRANCA") {
            // An instalment number or value marks a duplicata; otherwise the block describes the
            // invoice and goes to fat.
            lugar = !valor(filho, "NDUP_Y08").empty() || !valor(filho, "VDUP_Y10").empty() ? "cobr/dup" : "cobr/fat";
        } else {
            for (const Lugar& l : kLugares)
                if (filho.nome == l.bloco) lugar = l.caminho;
        }
        if (lugar.empty()) throw std::runtime_error("Bloco " + filho.nome + " desconhecido no leiaute 4.00.");
        // Each nested block gets a fresh element, so two items make two det. cobr/fat is the
        // exception: it is reused, and several such blocks fill the same one.
        preenche(filho, filhoOuNovo(raiz, lugar, filho.nome != "COBRANCA" || lugar == "cobr/dup"));
    }
}

// Children in the schema's order (stable among equals), at every level.
void ordena(pugi::xml_node n) {
    // Sorting the levels below first is harmless to this loop, because it moves nothing among the
    // children of n itself.
    for (pugi::xml_node c : n.children()) ordena(c);
    pugi::xml_node tipo = leiaute().tipo(caminhoDe(n));
    // Text nodes and elements of simple type end here.
    if (!tipo) return;
    std::vector<std::string> ordem = leiaute().filhos(tipo);
    auto posicao = [&](const char* nome) {
        auto it = std::find(ordem.begin(), ordem.end(), nome);
        // A name the schema does not list sorts after all the known ones.
        return it == ordem.end() ? ordem.size() : size_t(it - ordem.begin());
    };
    // The handles are copied first because append_move relinks the siblings and would upset a loop
    // over them. Moving every child to the end in sorted order leaves them in that order.
    // Stability keeps repeated elements, such as det or dup, as the text gave them.
    std::vector<pugi::xml_node> filhos;
    for (pugi::xml_node c : n.children()) filhos.push_back(c);
    std::stable_sort(filhos.begin(), filhos.end(),
                     [&](pugi::xml_node a, pugi::xml_node b) { return posicao(a.name()) < posicao(b.name()); });
    for (pugi::xml_node c : filhos) n.append_move(c);
}

// The signature the real manager computes with the company's certificate: here its form only.
void assinatura(pugi::xml_node nfe, const std::string& id) {
    // Must follow ordena and the filling of infNFe: the schema wants Signature after infNFe, and
    // the reference needs its Id. No digest is computed, so the result has the shape the schema
    // asks for but would not pass a cryptographic check.
    pugi::xml_node s = nfe.append_child("Signature");
    s.append_attribute("xmlns") = "http://www.w3.org/2000/09/xmldsig#";
    pugi::xml_node si = s.append_child("SignedInfo");
    si.append_child("CanonicalizationMethod").append_attribute("Algorithm") = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
    si.append_child("SignatureMethod").append_attribute("Algorithm") = "http://www.w3.org/2000/09/xmldsig#rsa-sha1";
    pugi::xml_node r = si.append_child("Reference");
    // Points at the Id attribute of infNFe, which comes from the field ID_A03.
    r.append_attribute("URI") = ("#" + id).c_str();
    pugi::xml_node t = r.append_child("Transforms");
    t.append_child("Transform").append_attribute("Algorithm") = "http://www.w3.org/2000/09/xmldsig#enveloped-signature";
    t.append_child("Transform").append_attribute("Algorithm") = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
    r.append_child("DigestMethod").append_attribute("Algorithm") = "http://www.w3.org/2000/09/xmldsig#sha1";
    r.append_child("DigestValue").text() = "U1RBTkQtSU4gTUFOQUdFUiBPTkxZ";
    s.append_child("SignatureValue").text() = "U1RBTkQtSU4gTUFOQUdFUiBPTkxZ";
    s.append_child("KeyInfo").append_child("X509Data").append_child("X509Certificate").text() = "U1RBTkQtSU4gTUFOQUdFUiBPTkxZ";
}

std::string texto(const pugi::xml_document& d) {
    std::ostringstream out;
    // Raw format adds no line breaks or indentation between elements. Without a declaration the
    // text carries no encoding, so faltaNoEsquema names UTF-8 when it parses it.
    d.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

// The node passed in must be called NFe, as caminhoDe stops at that name. The steps depend on each
// other: the fields create the elements, ordena arranges them, and the signature reads the Id they
// set.
void montaNFe(const BlocoTx2& nota, pugi::xml_node nfe) {
    nfe.append_attribute("xmlns") = kNs;
    pugi::xml_node inf = nfe.append_child("infNFe");
    preenche(nota, inf);
    ordena(inf);
    assinatura(nfe, inf.attribute("Id").value());
}

} // namespace

std::string xmlNFe(const BlocoTx2& nota) {
    pugi::xml_document d;
    montaNFe(nota, d.append_child("NFe"));
    return texto(d);
}

std::string xmlNFeProcessada(const BlocoTx2& nota, const Protocolo& p) {
    pugi::xml_document d;
    pugi::xml_node proc = d.append_child("nfeProc");
    proc.append_attribute("xmlns") = kNs;
    proc.append_attribute("versao") = "4.00";
    montaNFe(nota, proc.append_child("NFe"));
    // nfeProc already declares the same namespace, so NFe inherits it and the second declaration
    // would be redundant.
    proc.child("NFe").remove_attribute("xmlns");
    pugi::xml_node prot = proc.append_child("protNFe");
    prot.append_attribute("versao") = "4.00";
    pugi::xml_node inf = prot.append_child("infProt");
    // ordena does not run on the protocol, so these lines must stay in the schema's order.
    inf.append_child("tpAmb").text() = p.ambiente.c_str();
    inf.append_child("verAplic").text() = "MANAGER-STANDIN";
    inf.append_child("chNFe").text() = p.chave.c_str();
    inf.append_child("dhRecbto").text() = p.dataHoraRecebimento.c_str();
    inf.append_child("nProt").text() = p.numero.c_str();
    // The same text as DigestValue in the signature, so the protocol and the note agree on the
    // digest.
    inf.append_child("digVal").text() = "U1RBTkQtSU4gTUFOQUdFUiBPTkxZ";
    inf.append_child("cStat").text() = p.cstat.c_str();
    inf.append_child("xMotivo").text() = p.motivo.c_str();
    return texto(d);
}

namespace {

// Holds the compiled schema for libxml2 and frees it. When compiling fails, esquema stays null and
// erro says why.
struct Esquema {
    xmlSchemaPtr esquema = nullptr;
    std::string erro;
    Esquema() {
        xmlInitParser();
        // Both documents' elements: the note alone and the processed note.
        const std::string pasta = BRENVO_NFE_ESQUEMAS;
        // A small schema that includes both files, so one compiled schema accepts either NFe or
        // nfeProc as root. It lives in memory and has no folder of its own, hence the folder in
        // each schemaLocation.
        const std::string ambos =
            "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"" + std::string(kNs) +
            "\" elementFormDefault=\"qualified\"><xs:include schemaLocation=\"" + pasta +
            "/nfe_v4.00.xsd\"/><xs:include schemaLocation=\"" + pasta + "/procNFe_v4.00.xsd\"/></xs:schema>";
        const std::string caminho = pasta + "/nfe_v4.00.xsd";
        // The context reads from the buffer of ambos without copying it, so the string must
        // outlive the parse.
        xmlSchemaParserCtxtPtr pc = xmlSchemaNewMemParserCtxt(ambos.data(), int(ambos.size()));
        if (pc) esquema = xmlSchemaParse(pc);
        if (pc) xmlSchemaFreeParserCtxt(pc);
        if (!esquema) erro = "Esquema da NF-e não encontrado ou inválido: " + caminho;
    }
    ~Esquema() {
        if (esquema) xmlSchemaFree(esquema);
    }
};

// A callback in libxml2's form: destino is the std::string given at registration. Only the first
// message is kept, since later ones often follow from the first fault.
void guardaPrimeiro(void* destino, const xmlError* e) {
    auto* msg = static_cast<std::string*>(destino);
    if (!msg->empty() || !e || !e->message) return;
    std::string m = e->message;
    for (const std::string ns : {"{http://www.portalfiscal.inf.br/nfe}", "{http://www.w3.org/2000/09/xmldsig#}"})
        for (size_t p; (p = m.find(ns)) != std::string::npos;) m.erase(p, ns.size());
    while (!m.empty() && (m.back() == '\n' || m.back() == ' ')) m.pop_back();
    *msg = m;
}

} // namespace

// Returns "" for a valid document, otherwise the first fault as text; it does not throw for bad
// XML.
std::string faltaNoEsquema(const std::string& xml) {
    static const Esquema esquema;
    // A schema that failed to compile is not tried again: every call returns the same error, so no
    // document passes as valid without a check.
    if (!esquema.esquema) return esquema.erro;
    std::string falta;
    // NONET keeps the parser from fetching anything over the network; the other two flags keep its
    // messages off stderr.
    xmlDocPtr doc = xmlReadMemory(xml.data(), int(xml.size()), "nfe.xml", "UTF-8", XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) return "XML mal formado.";
    xmlSchemaValidCtxtPtr vc = xmlSchemaNewValidCtxt(esquema.esquema);
    xmlSchemaSetValidStructuredErrors(vc, [](void* d, xmlErrorPtr e) { guardaPrimeiro(d, e); }, &falta);
    // 0 means valid, a positive value a schema fault and -1 an internal error. The last may come
    // without a message, which is why a general text is filled in below.
    int rc = xmlSchemaValidateDoc(vc, doc);
    // The context refers to the document, so it is released first; the shared schema stays for the
    // next call.
    xmlSchemaFreeValidCtxt(vc);
    xmlFreeDoc(doc);
    if (rc != 0 && falta.empty()) falta = "documento inválido para o esquema.";
    return rc == 0 ? std::string() : falta;
}

} // namespace edoc::testing
