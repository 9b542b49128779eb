// The NF-e as TX2 text: the column writer, the batch number and the NF-e writer with its
// queries. Each tag query is built from a table of (tag, expression) in the layout's order;
// its last column is the block's key and never becomes a line.
#include "edoc/U_eDoc.h"
#include "platform/data/Database.h"
#include "edoc/Tx2Consultas.h"

#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/SqlTexto.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/rtl/TimeZone.h"

using data::Value;
using edoc::tx2::abre;
using edoc::tx2::Fecha;
using edoc::tx2::tags;

namespace {

// One tag of a query: its expression in the 4.00 layout and in layout 3 (nullptr: the same).
struct Tag {
    // Used both as the alias of the SQL column and as the text before "=" in the output line.
    // Renaming it also affects the code that looks a column up by name, such as ID_A03, cUF_B02 or
    // SERIE_B07.
    const char* nome;
    const char* v4;
    // Left out means that layout 3 uses the expression of v4. That is different from the text
    // "NULL", which is an SQL expression: the column is then null in layout 3 and its tag is not
    // written. A tag that exists in one layout only has "NULL" on the other side, so both arms of
    // the union keep the same number of columns.
    const char* v3 = nullptr;
};

// A null amount becomes "0.00" here, so the line is written in any case; 1234.5 gives "1234.50".
// To leave a tag out when there is no amount, the call has to stand inside a CASE without ELSE, as
// SE_CST and RETENCAO do.
#define VALOR(c) "TO_CHAR(NVL(" c ", 0), 'FM999999999990.00')"
// A note with no date on record counts as not in force: NVL replaces the null by SYSDATE + 1, and
// SYSDATE >= SYSDATE + 1 is false. The macro relies on a note aliased N and on the bind :AMBIENTE,
// so a query that uses it must have both.
#define NT_VIGENTE(nota, versao)                                                                                      \
    "SYSDATE >= NVL(KALDO_PDV.DATAVIGENCIANOTATECNICA('" nota "', N.CODIGO_EMPRESA, NVL(N.MODELO, '55'), " versao     \
    ", :AMBIENTE), SYSDATE + 1)"
#define ICMS_DESTINO "NVL(N.VALOR_ICMS_UF_DEST, 0) > 0"
// True when the issuer has CRT 1 and no item has CST 900, or when the note has a single-phase
// item; the total base and the ICMS then go out as "0". The two sides are joined by a bare OR, so
// the macro has to be the whole condition of its WHEN. An AND written after it would bind to the
// last comparison alone.
#define ZERA_ICMS "(N.EMIT_CRT = 1 AND :existeCST900 = 0) OR :existeCSTMonofasica = 1"
// Lets the carrier's tags through when a carrier document exists or the recipient is abroad. The
// outer parentheses matter, because CNPJ_X04 and CPF_X05 add an AND on the length of the document.
#define TRANSP "(N.TRANSP_CPF_CNPJ IS NOT NULL OR N.DEST_UF = 'EX')"
// Tells when layout 4 carries the vehicle. With the company's flag at 0 it does for a recipient
// abroad or in the issuer's own state; from MG to SP the plate is left out. With the flag at 1 the
// issuer and the recipient must share both state and municipality. Layout 3 does not test this and
// sends the vehicle whenever there is one.
#define VEICULO_V4                                                                                                    \
    "((:NAO_ENVIA_TRANSP = 0 AND (N.DEST_UF = 'EX' OR N.DEST_UF = N.EMIT_UF)) OR (:NAO_ENVIA_TRANSP = 1 AND "         \
    "N.DEST_UF = N.EMIT_UF AND N.DEST_CODIGO_MUNICIPIO = N.EMIT_CODIGO_MUNICIPIO))"
// The plate comes from the master load RM when the cargo is transhipped and from the load R
// otherwise. In both cases the second trailer is preferred and the first one is the fallback.
// Hyphens, blanks and dots are removed, so "ABC-1234" becomes "ABC1234". The same expression feeds
// the lookup of the plate's state, which keeps placa_X23 and UF_X24 about the same trailer.
#define CARRETA                                                                                                       \
    "REPLACE(REPLACE(REPLACE(CASE WHEN NVL(R.TRANSBORDO_CARGA, 0) = 1 THEN NVL(RM.PLACA_CARRETA2, RM.PLACA_CARRETA) " \
    "ELSE NVL(R.PLACA_CARRETA2, R.PLACA_CARRETA) END, '-', ''), ' ', ''), '.', '')"
// Keeps the withheld freight ICMS tags together: with a zero or null withheld amount all of them
// are null and the group is absent, even if a base or a CFOP was stored.
#define RETENCAO(c) "CASE WHEN NVL(N.VALOR_RETENCAO_ICMS_TRANSP, 0) <> 0 THEN " c " END"

// The NF-e head: identification, issuer, recipient, totals, transport, information, technician.
const Tag kCabecalho[] = {
    {"versao_A02", "'4.00'", "'3.10'"},
    {"ID_A03", "'NFe' || N.CHAVE_ACESSO"},
    {"cUF_B02", "SUBSTR(N.CHAVE_ACESSO, 1, 2)"},
    {"cNF_B03", "NVL(N.SENHA_CHAVE_ACESSO, TO_CHAR(N.ID_NOTA_FISCAL))"},
    {"natOp_B04", "N.NATUREZA_OPERACAO"},
    {"indPag_B05", "NULL", "NVL(N.INDICADOR_PAGAMENTO, 0)"},
    {"mod_B06", "NVL(N.MODELO, '55')"},
    {"serie_B07", "N.SERIE"},
    {"nNF_B08", "TO_CHAR(N.NUMERO_DOCUMENTO)"},
    {"dEmi_B09", "NULL"},
    {"dhEmi_B09", "N.DATA_EMISSAO"},
    {"dSaiEnt_B10", "NULL"},
    {"dhSaiEnt_B10", "N.DATA_SAIDA_ENTRADA"},
    {"hSaiEnt_B10a", "NULL"},
    {"tpNF_B11", "N.TIPO_DOCUMENTO"},
    {"cMunFG_B12", "N.EMIT_CODIGO_MUNICIPIO"},
    {"tpImp_B21", "1"},
    {"tpEmis_B22", "N.FORMA_EMISSAO"},
    {"cDV_B23", "SUBSTR(N.CHAVE_ACESSO, 44, 1)"},
    {"tpAmb_B24", "NVL(PN.IDENTIFICACAO_AMBIENTE_NFE, 2)"},
    {"finNFe_B25", "NVL(N.FINALIDADE, 1)"},
    {"indFinal_B25a", "CASE WHEN NVL(N.DEST_CONSUMIDOR_FINAL, 0) = 1 OR " ICMS_DESTINO
                      " OR N.DEST_INSCRICAO_ESTADUAL IS NULL OR NVL(N.DEST_INDICADOR_IE, 1) IN (9, 2) THEN 1 ELSE 0 END"},
    {"indPres_B25b", "CASE WHEN NVL(N.FINALIDADE, 1) IN (2, 3) THEN 0 ELSE 9 END"},
    {"indIntermed_b25c",
     "CASE WHEN SYSDATE >= NVL(NVL(KALDO_PDV.DATAVIGENCIANOTATECNICA('2020.006', N.CODIGO_EMPRESA, NVL(N.MODELO, '55'), "
     "1.10, :AMBIENTE), KALDO_PDV.DATAVIGENCIANOTATECNICA('2020.006', N.CODIGO_EMPRESA, NVL(N.MODELO, '55'), 1.00, "
     ":AMBIENTE)), SYSDATE + 1) THEN DECODE(N.TIPO_DOCUMENTO, 1, NVL(N.INDICADOR_INTERMEDIADOR, 0), 0) END",
     "NULL"},
    {"procEmi_B26", "0"},
    {"verProc_B27", "NVL(PN.VERSAO_PROCESSO, 'Brenvo')"},
    {"dhCont_B28", "CASE WHEN NVL(N.FORMA_EMISSAO, 1) <> 1 THEN N.DATA_CONTINGENCIA END"},
    {"xJust_B29", "CASE WHEN NVL(N.FORMA_EMISSAO, 1) <> 1 THEN N.JUSTIFICATIVA_CONTINGENCIA END"},
    {"CNPJ_C02", "CASE WHEN N.EMIT_TIPO_PESSOA = 'F' THEN NULL ELSE KALDO.SO_NUMERO(N.EMIT_CNPJ) END"},
    {"CPF_C02a", "CASE WHEN N.EMIT_TIPO_PESSOA = 'F' THEN KALDO.SO_NUMERO(N.EMIT_CNPJ) END"},
    {"xNome_C03", "N.EMIT_NOME"},
    {"xFant_C04", "N.EMIT_FANTASIA"},
    {"xLgr_C06", "N.EMIT_LOGRADOURO"},
    {"nro_C07", "NVL(N.EMIT_NUMERO, 'S/N')"},
    {"xCpl_C08", "N.EMIT_COMPLEMENTO"},
    {"xBairro_C09", "N.EMIT_BAIRRO"},
    {"cMun_C10", "N.EMIT_CODIGO_MUNICIPIO"},
    {"xMun_C11", "N.EMIT_MUNICIPIO"},
    {"UF_C12", "N.EMIT_UF"},
    {"CEP_C13", "KALDO.SO_NUMERO(N.EMIT_CEP)"},
    {"cPais_C14", "'1058'"},
    {"xPais_C15", "'BRASIL'"},
    {"fone_C16", "KALDO.SO_NUMERO(N.EMIT_FONE)"},
    {"IE_C17", "KALDO.SO_NUMERO(N.EMIT_INSCRICAO_ESTADUAL)"},
    {"IEST_C18", "KALDO.SO_NUMERO(N.EMIT_IEST)"},
    {"CRT_C21", "NVL(N.EMIT_CRT, 3)"},
    {"CNPJ_E02", "CASE WHEN N.DEST_CPF_CNPJ IS NULL OR N.DEST_UF = 'EX' THEN ' ' "
                 "WHEN LENGTH(KALDO.SO_NUMERO(N.DEST_CPF_CNPJ)) = 14 THEN KALDO.SO_NUMERO(N.DEST_CPF_CNPJ) END"},
    {"CPF_E03", "CASE WHEN NVL(N.DEST_UF, ' ') <> 'EX' AND LENGTH(KALDO.SO_NUMERO(N.DEST_CPF_CNPJ)) < 14 "
                "THEN KALDO.SO_NUMERO(N.DEST_CPF_CNPJ) END"},
    {"idEstrangeiro_E03a", "CASE WHEN N.DEST_UF = 'EX' THEN NVL(N.DEST_CPF_CNPJ, ' ') END"},
    {"xNome_E04", "CASE WHEN NVL(PN.IDENTIFICACAO_AMBIENTE_NFE, 2) = 2 "
                  "THEN 'NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL' ELSE N.NOME_DEST END"},
    {"indIEDest_E16a", "NVL(N.DEST_INDICADOR_IE, 1)"},
    {"xLgr_E06", "N.DEST_LOGRADOURO"},
    {"nro_E07", "NVL(N.DEST_NUMERO, 'S/N')"},
    {"xCpl_E08", "N.DEST_COMPLEMENTO"},
    {"xBairro_E09", "N.DEST_BAIRRO"},
    {"cMun_E10", "CASE WHEN N.DEST_UF = 'EX' THEN '9999999' ELSE N.DEST_CODIGO_MUNICIPIO END"},
    {"xMun_E11", "CASE WHEN N.DEST_UF = 'EX' THEN 'EXTERIOR' ELSE N.DEST_MUNICIPIO END"},
    {"UF_E12", "N.DEST_UF"},
    {"CEP_E13", "KALDO.SO_NUMERO(N.DEST_CEP)"},
    {"cPais_E14", "NVL(N.DEST_CODIGO_PAIS, '1058')"},
    {"xPais_E15", "NVL(N.DEST_PAIS, 'BRASIL')"},
    {"fone_E16", "KALDO.SO_NUMERO(N.DEST_FONE)"},
    {"IE_E17", "CASE WHEN N.DEST_INSCRICAO_ESTADUAL IS NULL OR NVL(N.DEST_INDICADOR_IE, 1) IN (9, 2) THEN NULL "
               "ELSE KALDO.SO_NUMERO(N.DEST_INSCRICAO_ESTADUAL) END"},
    {"ISUF_E18", "N.DEST_SUFRAMA"},
    {"email_E19", "SUBSTR(N.DEST_EMAIL, 1, 60)"},
    {"vBC_W03", "CASE WHEN " ZERA_ICMS " THEN '0' ELSE " VALOR("N.VALOR_BASE_ICMS") " END"},
    {"vICMS_W04", "CASE WHEN " ZERA_ICMS " THEN '0' ELSE " VALOR("NVL(N.VALOR_ICMS, 0) - NVL(N.VALOR_FCP, 0)") " END",
     "CASE WHEN " ZERA_ICMS " THEN '0' ELSE " VALOR("N.VALOR_ICMS") " END"},
    {"vICMSDeson_W04a", VALOR("N.VALOR_ICMS_DESONERADO")},
    {"vBCST_W05", VALOR("N.VALOR_BASE_ICMS_ST")},
    {"vST_W06", VALOR("NVL(N.VALOR_ICMS_ST, 0) - NVL(N.VALOR_FCP_ST, 0) - NVL(N.VALOR_FCP_ST_RETIDO, 0)"),
     VALOR("N.VALOR_ICMS_ST")},
    {"vFCPST_W06A", VALOR("N.VALOR_FCP_ST"), "NULL"},
    {"vFCPSTRet_W06b", VALOR("N.VALOR_FCP_ST_RETIDO"), "NULL"},
    {"qBCMono_W06b1", "NULL"},
    {"vICMSMono_W06c", "NULL"},
    {"qBCMonoReten_W06c1", "NULL"},
    {"vICMSMonoReten_W06d", "NULL"},
    {"qBCMonoRet_W06d1", "NULL"},
    {"vICMSMonoRet_W06e", "NULL"},
    {"vProd_W07", VALOR("N.VALOR_PRODUTOS")},
    {"vFrete_W08", VALOR("N.VALOR_FRETE")},
    {"vSeg_W09", VALOR("N.VALOR_SEGURO")},
    {"vDesc_W10", VALOR("N.VALOR_DESCONTO")},
    {"vII_W11", VALOR("N.VALOR_II")},
    {"vIPI_W12", VALOR("N.VALOR_IPI")},
    {"vIPIDevol_W12a", VALOR("N.VALOR_IPI_DEVOLVIDO"), "NULL"},
    {"vPIS_W13", VALOR("N.VALOR_PIS")},
    {"vCOFINS_W14", VALOR("N.VALOR_COFINS")},
    {"vOutro_W15", VALOR("N.VALOR_OUTROS")},
    {"vNF_W16", VALOR("N.VALOR_TOTAL")},
    {"vTotTrib_W16a", VALOR("N.VALOR_TOTAL_TRIBUTOS")},
    {"modFrete_X02", "NVL(N.MODALIDADE_FRETE, 9)"},
    {"CNPJ_X04", "CASE WHEN " TRANSP " AND LENGTH(KALDO.SO_NUMERO(N.TRANSP_CPF_CNPJ)) = 14 "
                 "THEN KALDO.SO_NUMERO(N.TRANSP_CPF_CNPJ) END"},
    {"CPF_X05", "CASE WHEN " TRANSP " AND LENGTH(KALDO.SO_NUMERO(N.TRANSP_CPF_CNPJ)) < 14 "
                "THEN KALDO.SO_NUMERO(N.TRANSP_CPF_CNPJ) END"},
    {"xNome_X06", "CASE WHEN " TRANSP " THEN N.TRANSP_NOME END"},
    {"IE_X07", "CASE WHEN " TRANSP " THEN KALDO.SO_NUMERO(N.TRANSP_INSCRICAO_ESTADUAL) END"},
    {"xEnder_X08", "CASE WHEN " TRANSP " THEN N.TRANSP_ENDERECO END"},
    {"xMun_X09", "CASE WHEN " TRANSP " THEN N.TRANSP_MUNICIPIO END"},
    {"UF_X10", "CASE WHEN " TRANSP " THEN N.TRANSP_UF END"},
    {"placa_X19", "CASE WHEN " VEICULO_V4 " THEN REPLACE(N.PLACA_VEICULO, '-', '') END",
     "REPLACE(N.PLACA_VEICULO, '-', '')"},
    {"UF_X20", "CASE WHEN " VEICULO_V4 " AND N.PLACA_VEICULO IS NOT NULL THEN N.UF_VEICULO END",
     "CASE WHEN N.PLACA_VEICULO IS NOT NULL THEN N.UF_VEICULO END"},
    {"RNTC_X21", "CASE WHEN " VEICULO_V4 " THEN N.RNTC END", "N.RNTC"},
    {"placa_X23", "CASE WHEN " VEICULO_V4 " THEN " CARRETA " END", CARRETA},
    {"UF_X24", "CASE WHEN " VEICULO_V4 " THEN KALDO_FRO.PKG_EQUIPAMENTO.UF_PLACA(" CARRETA ") END",
     "KALDO_FRO.PKG_EQUIPAMENTO.UF_PLACA(" CARRETA ")"},
    {"qVol_X27", "TO_CHAR(N.QUANTIDADE_VOLUMES)"},
    {"esp_X28", "N.ESPECIE_VOLUMES"},
    {"marca_X29", "N.MARCA_VOLUMES"},
    {"pesoL_X31", "TO_CHAR(N.PESO_LIQUIDO, 'FM999999999990.000')"},
    {"pesoB_X32", "TO_CHAR(N.PESO_BRUTO, 'FM999999999990.000')"},
    {"nLacre_X34", "N.NUMERO_LACRE"},
    {"infAdFisco_Z02", "N.INFORMACOES_FISCO"},
    {"infCpl_Z03", "N.INFORMACOES_COMPLEMENTARES"},
    {"impressora", ":impressora_edoc"},
    {"idDest_B11a", "CASE WHEN N.DEST_UF = 'EX' THEN 3 WHEN N.DEST_UF = N.EMIT_UF THEN 1 ELSE 2 END"},
    {"vFCPUFDest_W04c", "CASE WHEN " ICMS_DESTINO " THEN " VALOR("N.VALOR_FCP_UF_DEST") " END"},
    {"vICMSUFDest_W04e", "CASE WHEN " ICMS_DESTINO " THEN " VALOR("N.VALOR_ICMS_UF_DEST") " END"},
    {"vICMSUFRemet_W04g", "CASE WHEN " ICMS_DESTINO " THEN " VALOR("N.VALOR_ICMS_UF_REMET") " END"},
    {"vFCP_W04H", VALOR("N.VALOR_FCP"), "NULL"},
    {"vServ_X12", RETENCAO(VALOR("N.VALOR_SERVICO_TRANSP"))},
    {"vBCRet_X13", RETENCAO(VALOR("N.BASE_RETENCAO_ICMS_TRANSP"))},
    {"pICMSRet_X14", RETENCAO(VALOR("N.ALIQUOTA_RETENCAO_ICMS_TRANSP"))},
    {"vICMSRet_X15", RETENCAO(VALOR("N.VALOR_RETENCAO_ICMS_TRANSP"))},
    {"CFOP_X16", RETENCAO("TO_CHAR(N.CFOP_TRANSP)")},
    {"cMunFG_X17", RETENCAO("N.MUNICIPIO_FG_TRANSP")},
    {"CNPJ_ZD02", "N.CNPJ_RESP_TECNICO", "NULL"},
    {"XCONTATO_ZD04", "N.CONTATO_RESP_TECNICO", "NULL"},
    {"EMAIL_ZD05", "N.EMAIL_RESP_TECNICO", "NULL"},
    {"FONE_ZD06", "N.FONE_RESP_TECNICO", "NULL"},
    {"idCSRT_ZD08", "CASE WHEN NVL(PN.ENVIA_HASH_RESP_TECNICO, 0) = 1 AND " NT_VIGENTE("2020.005", "1.20")
                    " THEN PN.ID_CSRT_RESP_TECNICO END",
     "NULL"},
    {"hashCSRT_ZD09", "CASE WHEN NVL(PN.ENVIA_HASH_RESP_TECNICO, 0) = 1 AND " NT_VIGENTE("2020.005", "1.20")
                      " THEN :hashCSRT END",
     "NULL"},
    {"id_nota", "N.ID_NOTA_FISCAL"},
};

// The stored code has three characters, the origin first and the tax situation after it: "060"
// gives "60" here, while orig_N11 falls back to the first character, "0". Lists passed to SE_CST
// therefore hold two-digit codes.
#define CST "SUBSTR(I.CST_ICMS, 2, 2)"
// The whole list is one string literal, with the SQL quotes and commas inside it, because the
// preprocessor would take bare commas as separate macro arguments. An item outside the list gives
// NULL and so no line. For CST 40, for example, the base, rate and amount tags of both ICMS and
// ICMS-ST are missing.
#define SE_CST(lista, expr) "CASE WHEN " CST " IN (" lista ") THEN " expr " END"
// Rates go out with four decimals and null counts as zero: 18 gives "18.0000". The mask has room
// for three digits before the point.
#define TAXA(c) "TO_CHAR(NVL(" c ", 0), 'FM990.0000')"
// An item without an IPI code gets none of the IPI tags, including the framing code, whose default
// 999 applies only when the IPI code is there.
#define SE_IPI(expr) "CASE WHEN I.CST_IPI IS NOT NULL THEN " expr " END"
#define SE_DI(expr) "CASE WHEN I.NUMERO_DI IS NOT NULL THEN " expr " END"
// Base, rate and amount go out only for codes 01 and 02. CST_Q06 itself is written for every item
// and falls back to "08", so an item without a code shows the code line with no figures after it.
// SE_COFINS applies the same rule to COFINS.
#define SE_PIS(expr) "CASE WHEN I.CST_PIS IN ('01', '02') THEN " expr " END"
#define SE_COFINS(expr) "CASE WHEN I.CST_COFINS IN ('01', '02') THEN " expr " END"
// The fuel tags depend on the ANP code. The table holds the code and the state twice, under the L
// names for layout 3 and the LA names for layout 4, with "NULL" on the opposite side, so an item
// never shows both pairs.
#define SE_ANP(expr) "CASE WHEN I.CODIGO_ANP IS NOT NULL THEN " expr " END"
// The internal rate of the destination state decides whether the NA tags exist for an item. With a
// rate of zero or null the whole set is left out, whatever amounts are stored.
#define SE_NA(expr) "CASE WHEN NVL(I.ALIQUOTA_INTERNA_UF_DEST, 0) > 0 THEN " expr " END"

// The item: product, ICMS (N), IPI (O), II (P), PIS (Q), COFINS (S), fuel (LA), destination (NA).
const Tag kItem[] = {
    {"nItem_H02", "TO_CHAR(ROWNUM)"},
    {"cProd_I02", "I.CODIGO_PRODUTO"},
    {"cEAN_I03", "NVL(I.EAN, ' ')"},
    {"cBarra_I03a", "NULL"},
    {"xProd_I04", "CASE WHEN I.CODIGO_PRODUTO_CLIENTE IS NOT NULL THEN I.CODIGO_PRODUTO_CLIENTE || ' - ' || I.DESCRICAO "
                  "ELSE I.DESCRICAO END"},
    {"NCM_I05", "I.NCM"},
    {"CEST_I05c", "I.CEST"},
    {"indEscala_I05d", "NULL"},
    {"CNPJFab_I05e", "NULL"},
    {"cBenef_I05f", "NULL"},
    {"EXTIPI_I06", "I.EX_TIPI"},
    {"CFOP_I08", "TO_CHAR(I.CFOP)"},
    {"uCom_I09", "I.UNIDADE_MEDIDA"},
    {"qCom_I10", "TO_CHAR(NVL(I.QUANTIDADE, 0), 'FM99999999990.0000')"},
    {"vUnCom_I10a", "TO_CHAR(NVL(I.VALOR_UNITARIO, 0), 'FM99999999990.0000000000')"},
    // a loose note's discounted item: the gross value of its quantity and unit price
    {"vProd_I11", "CASE WHEN N.ORIGEM = 'A' AND NVL(I.VALOR_DESCONTO, 0) > 0 THEN " VALOR("I.QUANTIDADE * I.VALOR_UNITARIO")
                  " ELSE " VALOR("I.VALOR_TOTAL") " END"},
    {"cEANTrib_I12", "NVL(I.EAN_TRIBUTAVEL, ' ')"},
    {"cBarraTrib_I71", "NULL"},
    {"uTrib_I13", "NVL(I.UNIDADE_TRIBUTAVEL, I.UNIDADE_MEDIDA)"},
    {"qTrib_I14", "TO_CHAR(NVL(I.QUANTIDADE_TRIBUTAVEL, NVL(I.QUANTIDADE, 0)), 'FM99999999990.0000')"},
    {"vUnTrib_I14a", "TO_CHAR(NVL(I.VALOR_UNITARIO_TRIBUTAVEL, NVL(I.VALOR_UNITARIO, 0)), 'FM99999999990.0000000000')"},
    {"vFrete_I15", "CASE WHEN NVL(I.VALOR_FRETE, 0) > 0 THEN " VALOR("I.VALOR_FRETE") " END"},
    {"vSeg_I16", "CASE WHEN NVL(I.VALOR_SEGURO, 0) > 0 THEN " VALOR("I.VALOR_SEGURO") " END"},
    {"vDesc_I17", "CASE WHEN NVL(I.VALOR_DESCONTO, 0) > 0 THEN " VALOR("I.VALOR_DESCONTO") " END"},
    {"vOutro_I17a", "CASE WHEN NVL(I.VALOR_OUTROS, 0) > 0 THEN " VALOR("I.VALOR_OUTROS") " END"},
    {"indTot_I17b", "1"},
    {"pDevol_UA02", "NULL"},
    {"vIPIDevol_UA04", "NULL"},
    {"infAdProd_V01", "I.INFORMACOES_ADICIONAIS"},
    {"orig_N11", "NVL(TO_CHAR(I.ORIGEM_MERCADORIA), SUBSTR(I.CST_ICMS, 1, 1))"},
    {"CST_N12", "CASE WHEN I.CSOSN IS NULL THEN " CST " END"},
    {"modBC_N13", SE_CST("'00', '10', '20', '51', '70', '90'", "TO_CHAR(NVL(I.MODALIDADE_BC_ICMS, 3))")},
    {"vBC_N15", SE_CST("'00', '10', '20', '51', '70', '90'", VALOR("I.BASE_ICMS"))},
    {"pICMS_N16", SE_CST("'00', '10', '20', '51', '70', '90'", TAXA("I.ALIQUOTA_ICMS"))},
    {"vICMS_N17", SE_CST("'00', '10', '20', '51', '70', '90'", VALOR("I.VALOR_ICMS"))},
    {"vBCFCP_N17a", "NULL"},
    {"pFCP_N17b", "NULL"},
    {"vFCP_N17c", "NULL"},
    {"vBCFCPST_N23a", "NULL"},
    {"pFCPST_N23b", "NULL"},
    {"vFCPST_N23d", "NULL"},
    {"pST_N26a", "NULL"},
    {"vICMSSubstituto_N26b", "NULL"},
    {"vBCFCPSTRet_N27a", "NULL"},
    {"pFCPSTRet_N27b", "NULL"},
    {"vFCPSTRet_N27d", "NULL"},
    {"vICMSDeson_N28a", "NULL"},
    {"qBCMono_N37a", "NULL"},
    {"adRemICMS_N38", "NULL"},
    {"vICMSMono_N39", "NULL"},
    {"modBCST_N18", SE_CST("'10', '30', '70', '90'", "'4'")},
    {"pMVAST_N19", SE_CST("'10', '30', '70', '90'", TAXA("I.MVA_ICMS_ST"))},
    {"vBCST_N21", SE_CST("'10', '30', '70', '90'", VALOR("I.BASE_ICMS_ST"))},
    {"pICMSST_N22", SE_CST("'10', '30', '70', '90'", TAXA("I.ALIQUOTA_ICMS_ST"))},
    {"vICMSST_N23", SE_CST("'10', '30', '70', '90'", VALOR("I.VALOR_ICMS_ST"))},
    {"qBCMonoReten_N39a", "NULL"},
    {"adRemICMSReten_N40", "NULL"},
    {"vICMSMonoReten_N41", "NULL"},
    {"pRedAdRem_N47", "NULL"},
    {"motRedAdRem_N48", "NULL"},
    {"pRedBC_N14", SE_CST("'20', '70'", TAXA("I.PERCENTUAL_REDUCAO_BC"))},
    {"pRedBCST_N20", "NULL"},
    {"motDesICMS_N28", "NULL"},
    {"indDeduzDeson_N28b", "NULL"},
    {"VICMSOP_N16A", "NULL"},
    {"PDIF_N16B", "NULL"},
    {"VICMSDIF_N16C", "NULL"},
    {"cBenefRBC_N14a", "NULL"},
    {"vICMSMonoOP_N41a", "NULL"},
    {"pDif_n42", "NULL"},
    {"vICMSMonoDif_N43", "NULL"},
    {"vBCSTRet_N26", SE_CST("'60'", "'0.00'")},
    {"vICMSSTRet_N27", SE_CST("'60'", "'0.00'")},
    {"vBCSTDest_N31", "NULL"},
    {"vICMSSTDest_N32", "NULL"},
    {"vICMSDeson_N27a", "NULL"},
    {"qBCMonoRet_N43a", "NULL"},
    {"adRemICMSRet_N44", "NULL"},
    {"vICMSMonoRet_N45", "NULL"},
    {"CSOSN_N12a", "I.CSOSN"},
    {"pCredSN_N29", "NULL"},
    {"vCredICMSSN_N30", "NULL"},
    {"cEnq_O06", SE_IPI("NVL(I.CODIGO_ENQUADRAMENTO_IPI, '999')")},
    {"CST_O09", "I.CST_IPI"},
    {"vBC_O10", SE_IPI(VALOR("I.BASE_IPI"))},
    {"pIPI_O13", SE_IPI(TAXA("I.ALIQUOTA_IPI"))},
    {"vIPI_O14", SE_IPI(VALOR("I.VALOR_IPI"))},
    {"vBC_P02", SE_DI("'0.00'")},
    {"vDespAdu_P03", SE_DI("'0.00'")},
    {"vII_P04", SE_DI("'0.00'")},
    {"vIOF_P05", SE_DI("'0.00'")},
    {"CST_Q06", "NVL(I.CST_PIS, '08')"},
    {"vBC_Q07", SE_PIS(VALOR("I.BASE_PIS"))},
    {"pPis_Q08", SE_PIS(TAXA("I.ALIQUOTA_PIS"))},
    {"vPIS_Q09", SE_PIS(VALOR("I.VALOR_PIS"))},
    {"qBCProd_Q10", "NULL"},
    {"vAliqProd_Q11", "NULL"},
    {"CST_S06", "NVL(I.CST_COFINS, '08')"},
    {"vBC_S07", SE_COFINS(VALOR("I.BASE_COFINS"))},
    {"pcofins_S08", SE_COFINS(TAXA("I.ALIQUOTA_COFINS"))},
    {"vcofins_S11", SE_COFINS(VALOR("I.VALOR_COFINS"))},
    {"qBCProd_S09", "NULL"},
    {"vAliqProd_S10", "NULL"},
    {"cProdANP_L102", "NULL", SE_ANP("I.CODIGO_ANP")},
    {"UFCons_L120", "NULL", SE_ANP("I.UF_CONSUMO")},
    {"vTotTrib_M02", VALOR("I.VALOR_TOTAL_TRIBUTOS")},
    {"UFCons_LA06", SE_ANP("I.UF_CONSUMO"), "NULL"},
    {"cProdANP_LA02", SE_ANP("I.CODIGO_ANP"), "NULL"},
    {"descANP_LA03", SE_ANP("I.DESCRICAO_ANP"), "NULL"},
    {"pBio_LA17", SE_ANP("CASE WHEN NVL(I.PERCENTUAL_BIODIESEL, 0) > 0 THEN " TAXA("I.PERCENTUAL_BIODIESEL") " END"),
     "NULL"},
    {"nRECOPI_LB01", "NULL"},
    {"vBCUFDest_NA03", SE_NA(VALOR("I.BASE_ICMS_UF_DEST"))},
    {"vBCFCPUfDest_NA04", SE_NA(VALOR("I.BASE_ICMS_UF_DEST")), "NULL"},
    {"pFCPUFDest_NA05", SE_NA(TAXA("I.PERCENTUAL_FCP_UF_DEST"))},
    {"pICMSUFDest_NA07", SE_NA(TAXA("I.ALIQUOTA_INTERNA_UF_DEST"))},
    {"pICMSInter_NA09", SE_NA("TO_CHAR(NVL(I.ALIQUOTA_INTERESTADUAL, 0), 'FM990.00')")},
    {"pICMSInterPart_NA11", SE_NA(TAXA("NVL(I.PERCENTUAL_PARTILHA, 100)"))},
    {"vFCPUFDest_NA13", SE_NA(VALOR("I.VALOR_FCP_UF_DEST"))},
    {"vICMSUFDest_NA15", SE_NA(VALOR("I.VALOR_ICMS_UF_DEST"))},
    {"vICMSUFRemet_NA17", SE_NA(VALOR("I.VALOR_ICMS_UF_REMET"))},
    {"xPED_I30", "NULL"},
    {"nItemPed_I31", "NULL"},
    {"xPED_I60", "SUBSTR(I.PEDIDO_CLIENTE, 1, 15)"},
    {"nItemPed_I61", "CASE WHEN I.PEDIDO_CLIENTE IS NOT NULL THEN LPAD(TO_CHAR(NVL(I.ITEM_PEDIDO_CLIENTE, ROWNUM)), 6, '0') END"},
    {"id_item_nota", "I.ID_ITEM_NOTA"},
};

// The two unions of a tag table by the company's layout version.
data::Strings duasVersoes(const Tag* tags, size_t n, const std::vector<std::string>& de, const std::string& onde) {
    // Writes the tag table out twice, as a layout 4 arm and a layout 3 arm under UNION ALL. The
    // column names of the result come from the first arm and the values are paired by position;
    // both arms walk the same table, which keeps them aligned. The text in "de" has to define the
    // alias PN, and "onde" has to be a WHERE clause, since the version filter is added to it with
    // AND.
    data::Strings sql;
    for (int v = 0; v < 2; ++v) {
        bool v3 = v == 1;
        if (v3) sql.add("UNION ALL");
        for (size_t i = 0; i < n; ++i) {
            // Layout 3 takes its own expression when there is one and shares the layout 4
            // expression otherwise. A tag with the same rule in both layouts is thus written once
            // in the table.
            const char* expr = v3 && tags[i].v3 ? tags[i].v3 : tags[i].v4;
            // The first column opens the SELECT and each column but the last ends with a comma.
            // The last entry of the table is the key, so new tags go before it.
            sql.add(std::string(i == 0 ? "SELECT " : "       ") + expr + " " + tags[i].nome + (i + 1 < n ? "," : ""));
        }
        for (const auto& l : de) sql.add(l);
        sql.add(onde);
        // The first character of the company's version picks the arm. "3.10" gives "3" and
        // satisfies the second arm; "4.00", or a null version that NVL turns into "4.00",
        // satisfies the first. The two filters exclude each other, so a note does not come back
        // twice.
        sql.add(v3 ? "   AND SUBSTR(NVL(PN.VERSAO_XML, '4.00'), 1, 1) = '3'"
                   : "   AND SUBSTR(NVL(PN.VERSAO_XML, '4.00'), 1, 1) <> '3'");
    }
    return sql;
}

// The referenced documents of one kind, with the version-2 tags left null.
data::Strings referencias(const char* tipo, std::initializer_list<std::pair<const char*, const char*>> colunas) {
    // Runs on the reference rows of one type. The join to the referenced note is a LEFT JOIN,
    // since a reference may hold just a key or the data of a paper document, and REF_CHAVE and
    // REF_PAPEL both test whether RF was found. The caller has to end its columns with the key, as
    // for the other tag queries.
    return tags(colunas, {"  FROM KALDO_NFE.NOTA_FISCAL_REFERENCIADA R",
                          "  LEFT JOIN KALDO_NFE.NOTA_FISCAL RF ON RF.ID_NOTA_FISCAL = R.ID_NOTA_REFERENCIADA",
                          " WHERE R.ID_NOTA_FISCAL = :id_nota",
                          std::string("   AND R.TIPO_REFERENCIA = '") + tipo + "'",
                          " ORDER BY R.ID_NOTA_FISCAL_REFERENCIADA"});
}

// A referenced NF-e: its key when it is authorised, else its paper data.
#define REF_CHAVE "CASE WHEN RF.ID_NOTA_FISCAL IS NULL THEN R.CHAVE_ACESSO WHEN RF.SITUACAO = 'A' THEN RF.CHAVE_ACESSO END"
// Counterpart of REF_CHAVE, and the two never have a value for the same row. If the referenced
// note is not in the table, the key typed on the reference is used. If it is there with status A,
// its own key is used. With any other status, null included, the key is left out and the
// expression passed here supplies number, series and so on.
#define REF_PAPEL(c) "CASE WHEN RF.ID_NOTA_FISCAL IS NOT NULL AND NVL(RF.SITUACAO, ' ') <> 'A' THEN " c " END"

// A list line by name (the tag compared without regard to letter case); -1 when absent.
int linhaDoCampo(const std::vector<std::string>& lista, const std::string& nome) {
    // Compares only the text before the first "=", so a marker such as "INCLUIR", which has no
    // sign, is passed over. Ignoring letter case matters to incluirPagamentosNFe: it asks for
    // "indIntermed_B25c" while the table spells the tag "indIntermed_b25c". When a tag occurs more
    // than once the first line wins.
    for (size_t i = 0; i < lista.size(); ++i) {
        size_t p = lista[i].find('=');
        if (p != std::string::npos && rtl::sameText(lista[i].substr(0, p), nome)) return int(i);
    }
    return -1;
}

} // namespace

// Creates the queries once and leaves them closed; each writer opens its own with the binds of the
// document at hand. It has to run before any of the writers below, which use the members without
// testing them. Besides the NF-e it creates the CT-e recipient e-mail query and several MDF-e
// groups.
void TF_eDoc::criaConsultasTX2() {
    auto q = [this](const char* nome, data::Strings sql) {
        auto* r = create<data::Query>(nome);
        r->sql = std::move(sql);
        return r;
    };
    // The join to the company's parameters is an inner one, so a company without parameters gives
    // no row, and gerarTX2NFe then stops with its message about the access key. The load and its
    // master load are optional and only feed the trailer's plate. A note whose VISUALIZAR is not 1
    // gives no row either.
    Q_TagsNFe = q("Q_TagsNFe",
                  duasVersoes(kCabecalho, std::size(kCabecalho),
                              {"  FROM KALDO_NFE.VW_NFE2 N",
                               "  JOIN KALDO_NFE.PARAMETROS PN ON PN.CODIGO_EMPRESA = N.CODIGO_EMPRESA",
                               "  LEFT JOIN KALDO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = N.SEQUENCIAL_ROMANEIO",
                               "  LEFT JOIN KALDO_VEN.ROMANEIO RM ON RM.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO_MESTRE"},
                              " WHERE N.ID_NOTA_FISCAL = :id_nota AND N.VISUALIZAR = 1"));
    {
        // nItem_H02 is ROWNUM over a subquery already sorted by item number, so a note whose items
        // are stored as 10, 20 and 30 is numbered 1, 2, 3. The company and the model are compared
        // with the note. The test of :AMBIENTE against itself filters nothing for a real value but
        // would drop the rows if the bind were null.
        data::Strings sql = duasVersoes(
            kItem, std::size(kItem),
            {"  FROM (SELECT * FROM KALDO_NFE.VW_ITEM_NFE2 WHERE ID_NOTA_FISCAL = :id_nota_fiscal",
             "         ORDER BY NUMERO_ITEM, ID_ITEM_NOTA) I",
             "  JOIN KALDO_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = I.ID_NOTA_FISCAL",
             "  JOIN KALDO_NFE.PARAMETROS PN ON PN.CODIGO_EMPRESA = N.CODIGO_EMPRESA"},
            " WHERE :EMPRESA = N.CODIGO_EMPRESA AND :MODELO_DOC = NVL(N.MODELO, '55') AND :AMBIENTE = :AMBIENTE");
        // The union is wrapped so that the sort applies to its result. nItem_H02 is text, and
        // without TO_NUMBER item "10" would come before item "2".
        data::Strings ordenado;
        ordenado.add("SELECT * FROM (");
        for (const auto& l : sql.lines()) ordenado.add(l);
        ordenado.add(") ORDER BY TO_NUMBER(NITEM_H02)");
        Q_TagsNFeItem = q("Q_TagsNFeItem", ordenado);
    }
    // Gives a row only for an entry note (document type 0) whose item has an import declaration
    // number. The AFRMM amount is tied to transport way 1; for the others the tag is missing
    // rather than zero.
    Q_TagsNFeItemDI = q("Q_TagsNFeItemDI",
                        tags({{"nDI_I19", "I.NUMERO_DI"},
                              {"dDI_I20", "TO_CHAR(I.DATA_DI, 'YYYY-MM-DD')"},
                              {"xLocDesemb_I21", "I.LOCAL_DESEMBARACO"},
                              {"UFDesemb_I22", "I.UF_DESEMBARACO"},
                              {"ufTerceiro_I23e", "I.UF_ADQUIRENTE"},
                              {"dDesemb_I23", "TO_CHAR(I.DATA_DESEMBARACO, 'YYYY-MM-DD')"},
                              {"tpViaTransp_I23a", "TO_CHAR(I.VIA_TRANSPORTE)"},
                              {"vAFRMM_I23b", "CASE WHEN I.VIA_TRANSPORTE = 1 THEN " VALOR("I.VALOR_AFRMM") " END"},
                              {"tpIntermedio_I23c", "TO_CHAR(NVL(I.TIPO_INTERMEDIO, 1))"},
                              {"cnpj_I23d", "I.CNPJ_ADQUIRENTE"},
                              {"CPF_I23d1", "NULL"},
                              {"cExportador_I24", "I.CODIGO_EXPORTADOR"},
                              {"id_item_nota", "I.ID_ITEM_NOTA"}},
                             {"  FROM KALDO_NFE.ITEM_NOTA I",
                              "  JOIN KALDO_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = I.ID_NOTA_FISCAL",
                              " WHERE I.ID_ITEM_NOTA = :id_item_nota AND N.TIPO_DOCUMENTO = 0 AND I.NUMERO_DI IS NOT NULL"}));
    // The sequence number counts the rows of the sorted subquery, so it follows the number of the
    // addition. A discount of zero is left out, because the CASE has no ELSE.
    Q_TagsNFeItemDIAdicoes = q("Q_TagsNFeItemDIAdicoes",
                               tags({{"nAdicao_I26", "TO_CHAR(A.NUMERO_ADICAO)"},
                                     {"nSeqAdic_I27", "TO_CHAR(ROWNUM)"},
                                     {"cFabricante_I28", "A.CODIGO_FABRICANTE"},
                                     {"vDescDI_I29", "CASE WHEN NVL(A.VALOR_DESCONTO, 0) <> 0 THEN " VALOR("A.VALOR_DESCONTO") " END"},
                                     {"nDraw_I29a", "A.NUMERO_DRAWBACK"},
                                     {"chave", "0"}},
                                    {"  FROM (SELECT * FROM KALDO_NFE.ITEM_NOTA_ADICAO WHERE ID_ITEM_NOTA = :id_item_nota",
                                     "         ORDER BY NUMERO_ADICAO) A"}));
    // Three conditions have to hold before the block exists: a positive credit amount, a company
    // not on layout 3, and technical note 2019.001 in force for the given model and environment.
    // As in NT_VIGENTE, a missing date is replaced by tomorrow and counts as not in force.
    Q_TagsNFeItemCredPresumido = q(
        "Q_TagsNFeItemCredPresumido",
        tags({{"cCredPresumido_I05h", "I.CREDITO_PRESUMIDO_CODIGO"},
              {"pCredPresumido_I05i", "TO_CHAR(I.CREDITO_PRESUMIDO_PERCENTUAL, 'FM990.0000')"},
              {"vCredPresumido_I05j", "TO_CHAR(I.CREDITO_PRESUMIDO_VALOR, 'FM9999999999990.00')"},
              {"id_item_nota", "I.ID_ITEM_NOTA"}},
             {"  FROM KALDO_NFE.ITEM_NOTA I",
              "  JOIN KALDO_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = I.ID_NOTA_FISCAL",
              "  JOIN KALDO_NFE.PARAMETROS PN ON PN.CODIGO_EMPRESA = N.CODIGO_EMPRESA",
              " WHERE I.ID_ITEM_NOTA = :id_item_nota AND NVL(I.CREDITO_PRESUMIDO_VALOR, 0) > 0",
              "   AND SUBSTR(NVL(PN.VERSAO_XML, '4.00'), 1, 1) <> '3'",
              "   AND SYSDATE >= NVL(KALDO_PDV.DATAVIGENCIANOTATECNICA('2019.001', N.CODIGO_EMPRESA, :MODELO_DOC, 1.62,",
              "                      :AMBIENTE), SYSDATE + 1)"}));

    // For each reference either refNFe_BA02 or the set from BA04 to BA09 has values, as REF_CHAVE
    // and REF_PAPEL decide. The tags that are constant "NULL" hold a place in the column list and
    // give no line. A CT-e key on the reference goes out independently of that choice.
    Q_TagsNFeRefComplementoEntrada = q(
        "Q_TagsNFeRefComplementoEntrada",
        referencias("CE", {{"refNFe_B13", "NULL"}, {"cUF_B15", "NULL"}, {"AAMM_B16", "NULL"}, {"CNPJ_B17", "NULL"},
                           {"mod_B18", "NULL"}, {"serie_B19", "NULL"}, {"nNF_B20", "NULL"},
                           {"refNFe_BA02", REF_CHAVE}, {"cUF_BA04", REF_PAPEL("R.CODIGO_UF")},
                           {"AAMM_BA05", REF_PAPEL("R.ANO_MES")}, {"CNPJ_BA06", REF_PAPEL("R.CNPJ")},
                           {"mod_BA07", REF_PAPEL("R.MODELO")}, {"serie_BA08", REF_PAPEL("R.SERIE")},
                           {"nNF_BA09", REF_PAPEL("TO_CHAR(R.NUMERO)")}, {"cUF_BA11", "NULL"}, {"AAMM_BA12", "NULL"},
                           {"CNPJ_BA13", "NULL"}, {"CPF_BA14", "NULL"}, {"IE_BA15", "NULL"}, {"mod_BA16", "NULL"},
                           {"serie_BA17", "NULL"}, {"nNF_BA18", "NULL"}, {"refCTe_BA19", "R.CHAVE_CTE"},
                           {"refECF_BA20", "NULL"}, {"mod_BA21", "NULL"}, {"nECF_BA22", "NULL"}, {"nCOO_BA23", "NULL"},
                           {"chave", "0"}}));
    Q_nfRef_Exportacao_indireta = q("Q_nfRef_Exportacao_indireta",
                                    referencias("EI", {{"refNFe_BA02", REF_CHAVE}, {"chave", "0"}}));
    // The presence of a CPF on the reference splits the paper data. Without a CPF the values go to
    // BA04 to BA09, the ordinary paper note; with one they go to the tags from BA11 on, the rural
    // producer's note, along with the state registration. CNPJ_BA13 stays null here because the
    // producer is identified by the CPF. If the referenced note is authorised, neither set is
    // filled and its key is used.
    Q_TagsNFeRefDevolucao = q(
        "Q_TagsNFeRefDevolucao",
        referencias("DV", {{"refNFe_B13", "NULL"},
                           {"refNFe_BA02", REF_CHAVE},
                           {"cUF_B15", "NULL"},
                           {"cUF_BA04", REF_PAPEL("CASE WHEN R.CPF IS NULL THEN R.CODIGO_UF END")},
                           {"cUF_B20b", "NULL"},
                           {"cUF_BA11", REF_PAPEL("CASE WHEN R.CPF IS NOT NULL THEN R.CODIGO_UF END")},
                           {"AAMM_B16", "NULL"},
                           {"AAMM_BA05", REF_PAPEL("CASE WHEN R.CPF IS NULL THEN R.ANO_MES END")},
                           {"AAMM_B20c", "NULL"},
                           {"AAMM_BA12", REF_PAPEL("CASE WHEN R.CPF IS NOT NULL THEN R.ANO_MES END")},
                           {"CNPJ_B17", "NULL"},
                           {"CNPJ_BA06", REF_PAPEL("CASE WHEN R.CPF IS NULL THEN R.CNPJ END")},
                           {"CNPJ_B20d", "NULL"},
                           {"CNPJ_BA13", "NULL"},
                           {"CPF_B20e", "NULL"},
                           {"CPF_BA14", REF_PAPEL("R.CPF")},
                           {"IE_B20f", "NULL"},
                           {"IE_BA15", REF_PAPEL("CASE WHEN R.CPF IS NOT NULL THEN R.INSCRICAO_ESTADUAL END")},
                           {"mod_B18", "NULL"},
                           {"mod_BA07", REF_PAPEL("CASE WHEN R.CPF IS NULL THEN R.MODELO END")},
                           {"mod_B20g", "NULL"},
                           {"mod_BA16", REF_PAPEL("CASE WHEN R.CPF IS NOT NULL THEN R.MODELO END")},
                           {"serie_B19", "NULL"},
                           {"serie_BA08", REF_PAPEL("CASE WHEN R.CPF IS NULL THEN R.SERIE END")},
                           {"serie_B20h", "NULL"},
                           {"serie_BA17", REF_PAPEL("CASE WHEN R.CPF IS NOT NULL THEN R.SERIE END")},
                           {"nNF_B20", "NULL"},
                           {"nNF_BA09", REF_PAPEL("CASE WHEN R.CPF IS NULL THEN TO_CHAR(R.NUMERO) END")},
                           {"nNF_B20ha", "NULL"},
                           {"nNF_BA18", REF_PAPEL("CASE WHEN R.CPF IS NOT NULL THEN TO_CHAR(R.NUMERO) END")},
                           {"refCTe_BA19", "R.CHAVE_CTE"},
                           {"chave", "0"}}));
    Q_TagsNFeRefEntradaDocumentos =
        q("Q_TagsNFeRefEntradaDocumentos", referencias("DE", {{"refNFe_BA02", REF_CHAVE}, {"chave", "0"}}));
    Q_TagsNFeRefSaidaDocumentos =
        q("Q_TagsNFeRefSaidaDocumentos", referencias("DS", {{"refNFe_BA02", REF_CHAVE}, {"chave", "0"}}));
    Q_TagsNFeRefECF = q("Q_TagsNFeRefECF", referencias("EC", {{"mod_BA21", "R.MODELO_ECF"},
                                                              {"nECF_BA22", "TO_CHAR(R.NUMERO_ECF)"},
                                                              {"nCOO_BA23", "TO_CHAR(R.NUMERO_COO)"},
                                                              {"chave", "0"}}));
    // Takes the key straight from the reference row and does not look at the status of a linked
    // note, unlike the queries that use REF_CHAVE.
    Q_TagsNFeRefCupom = q("Q_TagsNFeRefCupom", referencias("CF", {{"refNFe_BA02", "R.CHAVE_ACESSO"}, {"chave", "0"}}));
    // A producer's note with an access key is referenced by that key alone. Without a key the
    // paper data go out instead, and a missing state registration is written as "ISENTO", so
    // IE_BA15 appears whenever the paper form is used.
    Q_TagsNFeRefNotasProdutor = q(
        "Q_TagsNFeRefNotasProdutor",
        referencias("PR", {{"cUF_B20b", "NULL"}, {"cUF_BA11", "CASE WHEN R.CHAVE_ACESSO IS NULL THEN R.CODIGO_UF END"},
                           {"AAMM_B20c", "NULL"}, {"AAMM_BA12", "CASE WHEN R.CHAVE_ACESSO IS NULL THEN R.ANO_MES END"},
                           {"CNPJ_B20d", "NULL"}, {"CNPJ_BA13", "CASE WHEN R.CHAVE_ACESSO IS NULL THEN R.CNPJ END"},
                           {"CPF_B20e", "NULL"}, {"CPF_BA14", "CASE WHEN R.CHAVE_ACESSO IS NULL THEN R.CPF END"},
                           {"IE_B20f", "NULL"},
                           {"IE_BA15", "CASE WHEN R.CHAVE_ACESSO IS NULL THEN NVL(R.INSCRICAO_ESTADUAL, 'ISENTO') END"},
                           {"mod_B20g", "NULL"}, {"mod_BA16", "CASE WHEN R.CHAVE_ACESSO IS NULL THEN R.MODELO END"},
                           {"serie_B20h", "NULL"}, {"serie_BA17", "CASE WHEN R.CHAVE_ACESSO IS NULL THEN R.SERIE END"},
                           {"nNF_B20ha", "NULL"},
                           {"nNF_BA18", "CASE WHEN R.CHAVE_ACESSO IS NULL THEN TO_CHAR(R.NUMERO) END"},
                           {"REFNFE_BA02", "R.CHAVE_ACESSO"}, {"chave", "0"}}));
    Q_TagsNFeRefDevolucaoExportIndireta = q("Q_TagsNFeRefDevolucaoExportIndireta",
                                            referencias("DX", {{"refNFe_BA02", REF_CHAVE}, {"chave", "0"}}));

    // The inner join to the sum of the instalments decides whether there is an invoice: a note
    // without an instalment above zero gives no row. The sum also replaces a missing original
    // amount. With instalments of 100 and 50, no original amount and a discount of 10, the lines
    // show 150.00, 10.00 and 140.00. In environment 1, a note issued before the cut-off date with
    // no discount omits vDesc_Y05; otherwise it is written as "0.00".
    Q_TagsNFeFatura = q(
        "Q_TagsNFeFatura",
        tags({{"nFat_Y03", "NVL(N.NUMERO_FATURA, TO_CHAR(N.NUMERO_DOCUMENTO))"},
              {"vOrig_Y04", VALOR("NVL(N.VALOR_ORIGINAL_FATURA, D.TOTAL)")},
              {"vDesc_Y05", "CASE WHEN NVL(N.VALOR_DESCONTO_FATURA, 0) = 0 AND :ambiente = 1 AND "
                            "N.DATA_EMISSAO < TO_DATE('03/09/2018', 'DD/MM/YYYY') THEN NULL ELSE "
                            VALOR("N.VALOR_DESCONTO_FATURA") " END"},
              {"vLiq_Y06", VALOR("NVL(N.VALOR_ORIGINAL_FATURA, D.TOTAL) - NVL(N.VALOR_DESCONTO_FATURA, 0)")},
              {"chave", "0"}},
             {"  FROM KALDO_NFE.NOTA_FISCAL N",
              "  JOIN (SELECT ID_NOTA_FISCAL, SUM(VALOR) TOTAL FROM KALDO_NFE.DUPLICATA",
              "         WHERE ID_NOTA_FISCAL = :id_nota AND VALOR > 0 GROUP BY ID_NOTA_FISCAL) D",
              "    ON D.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL",
              " WHERE N.ID_NOTA_FISCAL = :id_nota"}));
    // Instalments are renumbered 001, 002 and so on from the sorted subquery, so the number in the
    // text is the position and not the stored NUMERO. The filter VALOR > 0 is the same as in the
    // invoice query, which keeps the listed instalments in line with the invoice's fallback total.
    Q_TagsNFeDuplicatas = q("Q_TagsNFeDuplicatas",
                            tags({{"nDup_Y08", "TO_CHAR(ROWNUM, 'FM000')"},
                                  {"dVenc_Y09", "TO_CHAR(D.VENCIMENTO, 'YYYY-MM-DD')"},
                                  {"vDup_Y10", VALOR("D.VALOR")},
                                  {"chave", "0"}},
                                 {"  FROM (SELECT * FROM KALDO_NFE.DUPLICATA WHERE ID_NOTA_FISCAL = :id_nota AND VALOR > 0",
                                  "         ORDER BY NUMERO, VENCIMENTO, VALOR) D"}));
    // The same two stored values go out under different names: UFEmbarq and xLocEmbarq for layout
    // 3, UFSaidaPais and xLocExporta for the others. Opposite conditions on the version leave one
    // pair null. A note without a state of embarkation gives no row.
    Q_TagsNFeExportacao = q("Q_TagsNFeExportacao",
                            tags({{"UFEmbarq_ZA02", "CASE WHEN SUBSTR(NVL(PN.VERSAO_XML, '4.00'), 1, 1) = '3' THEN N.UF_EMBARQUE END"},
                                  {"UFSaidaPais_ZA02", "CASE WHEN SUBSTR(NVL(PN.VERSAO_XML, '4.00'), 1, 1) <> '3' THEN N.UF_EMBARQUE END"},
                                  {"xLocEmbarq_ZA03", "CASE WHEN SUBSTR(NVL(PN.VERSAO_XML, '4.00'), 1, 1) = '3' THEN N.LOCAL_EMBARQUE END"},
                                  {"xLocExporta_ZA03", "CASE WHEN SUBSTR(NVL(PN.VERSAO_XML, '4.00'), 1, 1) <> '3' THEN N.LOCAL_EMBARQUE END"},
                                  {"chave", "0"}},
                                 {"  FROM KALDO_NFE.NOTA_FISCAL N",
                                  "  JOIN KALDO_NFE.PARAMETROS PN ON PN.CODIGO_EMPRESA = N.CODIGO_EMPRESA",
                                  " WHERE N.ID_NOTA_FISCAL = :id_nota AND N.UF_EMBARQUE IS NOT NULL"}));
    // The observation pairs: the branch's remark, the incentive map of a precocious batch bought,
    // the container's cover value; only the first row present is written.
    Q_ObsCont = q("Q_ObsCont",
                  {"SELECT X.XCAMPO_Z05, X.XTEXTO_Z06, X.ID_NOTA FROM (",
                   "  SELECT 1 ORDEM, 'Filial' XCAMPO_Z05, P.OBS_CONT XTEXTO_Z06, N.ID_NOTA_FISCAL ID_NOTA",
                   "    FROM KALDO_NFE.NOTA_FISCAL N",
                   "    JOIN KALDO_MAT.NOTA_SAIDA NS ON NS.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL",
                   "    JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO",
                   "   WHERE N.ID_NOTA_FISCAL = :id_nota AND N.ORIGEM = 'F' AND TRIM(P.OBS_CONT) IS NOT NULL",
                   "  UNION ALL",
                   "  SELECT 2, 'Precoce_MS', MAX(A.NUMERO_MAPA_INCENTIVO), N.ID_NOTA_FISCAL",
                   "    FROM KALDO_NFE.NOTA_FISCAL N",
                   "    JOIN KALDO_PEC.ACERTO_NOTA_FISCAL AN ON AN.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL",
                   "    JOIN KALDO_PEC.ACERTO A ON A.ID_ACERTO = AN.ID_ACERTO",
                   "   WHERE N.ID_NOTA_FISCAL = :id_nota AND N.TIPO_DOCUMENTO = 0",
                   "     AND TRIM(A.NUMERO_MAPA_INCENTIVO) IS NOT NULL",
                   "     AND EXISTS (SELECT 1 FROM KALDO_MAT.NOTA_ENTRADA NE",
                   "                   JOIN KALDO_PEC.ITEM_ESPECIE_NOTA I ON I.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA",
                   "                  WHERE NE.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL AND NVL(I.INCENTIVO_PRECOCE, 0) = 1)",
                   "   GROUP BY N.ID_NOTA_FISCAL",
                   "  UNION ALL",
                   "  SELECT 3, 'ValorContainer', TO_CHAR(SUM(C.VALOR_CAPA), 'FM999999999990.00'), N.ID_NOTA_FISCAL",
                   "    FROM KALDO_NFE.NOTA_FISCAL N",
                   "    JOIN KALDO_MAT.NOTA_SAIDA NS ON NS.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL",
                   "    JOIN KALDO_VEN.CONTAINER C ON C.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO",
                   "    JOIN KALDO_VEN.PARAMETRO_EXPORTACAO PE ON PE.CODIGO_EMPRESA = N.CODIGO_EMPRESA",
                   "   WHERE N.ID_NOTA_FISCAL = :id_nota AND NVL(PE.INFORMA_VALOR_CONTAINER_NFE, 0) = 1",
                   "     AND NVL(C.VALOR_CAPA, 0) > 0",
                   "   GROUP BY N.ID_NOTA_FISCAL) X",
                   " ORDER BY X.ORDEM"});

    // The length of the number decides the tag: 14 digits go to the CNPJ tag and any other length
    // to the CPF tag.
    Q_TagsNFeAutorizaXML = q("Q_TagsNFeAutorizaXML",
                             tags({{"CNPJ_GA02", "CASE WHEN LENGTH(KALDO.SO_NUMERO(A.CPF_CNPJ)) = 14 THEN KALDO.SO_NUMERO(A.CPF_CNPJ) END"},
                                   {"CPF_GA03", "CASE WHEN LENGTH(KALDO.SO_NUMERO(A.CPF_CNPJ)) <> 14 THEN KALDO.SO_NUMERO(A.CPF_CNPJ) END"},
                                   {"chave", "0"}},
                                  {"  FROM KALDO_NFE.NOTA_FISCAL_AUTORIZA_XML A",
                                   " WHERE A.ID_NOTA_FISCAL = :id_nota",
                                   " ORDER BY A.ID_NOTA_FISCAL_AUTORIZA_XML"}));
    // NOT EXISTS keeps this query and Q_DetExportIndireta apart: an item with indirect export rows
    // is served by that query and gives nothing here. Removing the condition would write the
    // registration number of such an item twice.
    Q_TagsNFeItemExportacao = q("Q_TagsNFeItemExportacao",
                                tags({{"nDraw_I51", "I.NUMERO_DRAWBACK"},
                                      {"nRE_I53", "I.NUMERO_REGISTRO_EXPORTACAO"},
                                      {"chNFe_I54", "NULL"},
                                      {"qExport_I55", "NULL"},
                                      {"chave", "0"}},
                                     {"  FROM KALDO_NFE.ITEM_NOTA I",
                                      " WHERE I.ID_ITEM_NOTA = :id_item_nota",
                                      "   AND (I.NUMERO_DRAWBACK IS NOT NULL OR I.NUMERO_REGISTRO_EXPORTACAO IS NOT NULL)",
                                      "   AND NOT EXISTS (SELECT 1 FROM KALDO_NFE.ITEM_NOTA_EXPORTACAO_INDIRETA E",
                                      "                    WHERE E.ID_ITEM_NOTA = I.ID_ITEM_NOTA)"}));
    // One row for each indirect export of the item, with the key of the exported NF-e and its
    // quantity in four decimals. The drawback number is not among the columns;
    // incluirDetalheExportacao fetches it through Q_buscaDrawBack and writes it itself.
    Q_DetExportIndireta = q("Q_DetExportIndireta",
                            tags({{"nRE_I53", "SUBSTR(E.NUMERO_REGISTRO_EXPORTACAO, 1, 12)"},
                                  {"chNFe_I54", "E.CHAVE_NFE_EXPORTACAO"},
                                  {"qExport_I55", "TO_CHAR(E.QUANTIDADE, 'FM99999999990.0000')"},
                                  {"chave", "0"}},
                                 {"  FROM KALDO_NFE.ITEM_NOTA_EXPORTACAO_INDIRETA E",
                                  " WHERE E.ID_ITEM_NOTA = :id_item_nota",
                                  " ORDER BY E.ID_ITEM_NOTA_EXPORTACAO"}));
    // The alias NUMERO_DRAWNBACK is the name incluirDetalheExportacao asks for, so the two
    // spellings have to change together.
    Q_buscaDrawBack = q("Q_buscaDrawBack", {"SELECT I.NUMERO_DRAWBACK NUMERO_DRAWNBACK FROM KALDO_NFE.ITEM_NOTA I",
                                            " WHERE I.ID_ITEM_NOTA = :id_item_nota"});
    Q_TagsNFeItemIndicadorOrigemCombustivel =
        q("Q_TagsNFeItemIndicadorOrigemCombustivel",
          tags({{"indImport_LA19", "TO_CHAR(O.INDICADOR_IMPORTACAO)"},
                {"cUFOrig_LA20", "O.CODIGO_UF_ORIGEM"},
                {"pOrig_LA21", "TO_CHAR(O.PERCENTUAL, 'FM990.0000')"},
                {"chave", "0"}},
               {"  FROM KALDO_NFE.ITEM_NOTA_ORIGEM_COMBUSTIVEL O",
                " WHERE O.ID_ITEM_NOTA = :id_item_nota",
                " ORDER BY O.ID_ITEM_NOTA_ORIGEM"}));
    // The comparisons of a bind with itself filter nothing. They make this statement mention the
    // same parameters as the card query, so incluirPagamentosNFe can open either one with a single
    // list of binds. CNPJ_INTERMED may be null, and null = null is not true in SQL; without the
    // NVL on both sides a note with no intermediary would lose its payment row.
    const std::vector<std::string> deParametros = {
        "  FROM KALDO_NFE.NOTA_FISCAL N",
        " WHERE N.ID_NOTA_FISCAL = :id_nota AND :EMPRESA = N.CODIGO_EMPRESA AND :MODELO_DOC = :MODELO_DOC",
        "   AND :AMBIENTE = :AMBIENTE AND :ENVIOU_B25C = :ENVIOU_B25C AND NVL(:CNPJ_INTERMED, ' ') = NVL(:CNPJ_INTERMED, ' ')"};
    {
        std::vector<std::string> resto = {"  FROM KALDO_NFE.NOTA_FISCAL_PAGAMENTO G",
                                          "  JOIN KALDO_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = G.ID_NOTA_FISCAL",
                                          " WHERE G.ID_NOTA_FISCAL = :id_nota AND :EMPRESA = N.CODIGO_EMPRESA",
                                          "   AND :MODELO_DOC = :MODELO_DOC AND :AMBIENTE = :AMBIENTE",
                                          "   AND :ENVIOU_B25C = :ENVIOU_B25C AND NVL(:CNPJ_INTERMED, ' ') = NVL(:CNPJ_INTERMED, ' ')",
                                          " ORDER BY G.ID_NOTA_FISCAL_PAGAMENTO"};
        // Lists the payments recorded on the note. The details of the card company go out only for
        // types 03, 04 and 17, and the kind of integration falls back to 2 for them. With type 01,
        // for example, just the indicator, the type and the amount are written.
        Q_TagsNFePagamentoCartao = q(
            "Q_TagsNFePagamentoCartao",
            tags({{"indPag_YA01b", "TO_CHAR(G.INDICADOR_PAGAMENTO)"},
                  {"tPag_YA02", "G.TIPO_PAGAMENTO"},
                  {"vPag_YA03", VALOR("G.VALOR")},
                  {"tpIntegra_YA04a", "CASE WHEN G.TIPO_PAGAMENTO IN ('03', '04', '17') THEN TO_CHAR(NVL(G.TIPO_INTEGRACAO, 2)) END"},
                  {"CNPJ_YA05", "CASE WHEN G.TIPO_PAGAMENTO IN ('03', '04', '17') THEN G.CNPJ_CREDENCIADORA END"},
                  {"tBand_YA06", "CASE WHEN G.TIPO_PAGAMENTO IN ('03', '04', '17') THEN G.BANDEIRA END"},
                  {"cAut_YA07", "CASE WHEN G.TIPO_PAGAMENTO IN ('03', '04', '17') THEN G.AUTORIZACAO END"},
                  {"chave", "0"}},
                 resto));
    }
    // Stands in when the note has no payment rows, and makes up one payment for the full total.
    // Purposes 3 and 4 give type 90 with an amount of 0.00. Otherwise the order's collection type
    // is translated: CO to 15, CT to 03, CA to 05, and anything else, including no order at all,
    // to 01. MAX reduces several linked orders to a single value.
    Q_ParteNFe = q("Q_ParteNFe",
                   tags({{"indPag_YA01b", "TO_CHAR(NVL(N.INDICADOR_PAGAMENTO, 0))"},
                         {"tPag_YA02", "CASE WHEN NVL(N.FINALIDADE, 1) IN (3, 4) THEN '90' "
                                       "ELSE DECODE((SELECT MAX(EC.TIPO) FROM KALDO_MAT.NOTA_SAIDA NS "
                                       "JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO "
                                       "JOIN KALDO_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA "
                                       "WHERE NS.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL), 'CO', '15', 'CT', '03', 'CA', '05', '01') END"},
                         {"vPag_YA03", "CASE WHEN NVL(N.FINALIDADE, 1) IN (3, 4) THEN '0.00' ELSE " VALOR("N.VALOR_TOTAL") " END"},
                         {"chave", "0"}},
                        deParametros));
    // Reads no table: the values come from the binds, and the row exists only while :ENVIOU_B25C
    // is "1". With "0" the query is empty, so isEmpty is enough for the caller to know that there
    // is no intermediary block.
    Q_Parte_YB = q("Q_Parte_YB", tags({{"CNPJ_YB02", ":CNPJ_INTERMED"}, {"idCadIntTran_YB03", ":ID_PERFIL"}, {"chave", "0"}},
                                      {"  FROM DUAL",
                                       " WHERE :ENVIOU_B25C = '1' AND NVL(:CNPJ_INTERMED, ' ') = NVL(:CNPJ_INTERMED, ' ')"}));

    // Groups that the CT-e and MDF-e writers delegate (the CT-e's own queries: criaConsultasCTe).
    Q_EnvEmail = q("Q_EnvEmail",
                   {"SELECT X.ENTIDADE, X.ID_ENTIDADE, EN.NOME, EE.EMAIL",
                    "  FROM (SELECT DECODE(C.TOMADOR_PAPEL, 0, 'Remetente', 1, 'Expedidor', 2, 'Recebedor', 3, 'Destinatário',",
                    "                      'Tomador') ENTIDADE,",
                    "               DECODE(C.TOMADOR_PAPEL, 0, C.REMETENTE_ID_ENTIDADE, 1, C.EXPEDIDOR_ID_ENTIDADE,",
                    "                      2, C.RECEBEDOR_ID_ENTIDADE, 3, C.DESTINATARIO_ID_ENTIDADE, C.TOMADOR_ID_ENTIDADE) ID_ENTIDADE",
                    "          FROM KALDO_FIS.CTE C WHERE C.ID_CTE = :id_cte) X",
                    "  JOIN KALDO_VEN.ENTIDADE EN ON EN.ID_ENTIDADE = X.ID_ENTIDADE",
                    "  LEFT JOIN KALDO_VEN.ENTIDADE_EMAIL EE ON EE.ID_ENTIDADE = X.ID_ENTIDADE AND EE.TIPO_MAIL = 'FA'",
                    " ORDER BY EE.ID_ENTIDADE_EMAIL"});
    // A row needs both the CIOT and the CNPJ of the one responsible for it; an incomplete record
    // is left out. Q_TagsMDFeContratante repeats this pair of conditions, so a change here has to
    // be made there too.
    Q_TagsMDFeCiotRodoviario = q("Q_TagsMDFeCiotRodoviario",
                                 {"SELECT LPAD(C.CIOT, 12, '0') CIOT_rodo_3, C.CNPJ_RESPONSAVEL CNPJ_rodo_161, C.ID_MDFE_CIOT chave",
                                  "  FROM KALDO_FIS.MDFE_CIOT C",
                                  " WHERE C.ID_MDFE = :id_mdfe AND C.CIOT IS NOT NULL AND C.CNPJ_RESPONSAVEL IS NOT NULL",
                                  " ORDER BY C.ID_MDFE_CIOT"});
    // Contractors are listed only when the MDF-e has neither a complete CIOT record nor a toll
    // voucher. An incomplete CIOT does not hold them back, since it would not be written either.
    // The contract number and global amount depend on note 2022.001 and are null when its bind is
    // 0.
    Q_TagsMDFeContratante = q("Q_TagsMDFeContratante",
                              {"SELECT C.CPF CPF_rodo_172, C.CNPJ CNPJ_rodo_173, C.NOME xNome_210, C.ID_ESTRANGEIRO idEstrangeiro_211,",
                               "       CASE WHEN :NT_2022_001 = 1 THEN C.NUMERO_CONTRATO END NroContrato_219,",
                               "       CASE WHEN :NT_2022_001 = 1 THEN TO_CHAR(C.VALOR_CONTRATO_GLOBAL, 'FM999999999990.00') END",
                               "         vContratoGlobal_220,",
                               "       C.ID_MDFE_CONTRATANTE chave",
                               "  FROM KALDO_FIS.MDFE_CONTRATANTE C",
                               " WHERE C.ID_MDFE = :id_mdfe",
                               "   AND NOT EXISTS (SELECT 1 FROM KALDO_FIS.MDFE_CIOT T WHERE T.ID_MDFE = C.ID_MDFE",
                               "                      AND T.CIOT IS NOT NULL AND T.CNPJ_RESPONSAVEL IS NOT NULL)",
                               "   AND NOT EXISTS (SELECT 1 FROM KALDO_FIS.MDFE_VALE_PEDAGIO V WHERE V.ID_MDFE = C.ID_MDFE)",
                               " ORDER BY C.ID_MDFE_CONTRATANTE"});
    // The stored codes 4 and 5 for the responsible party are written as 1 and 2, and any other
    // code passes unchanged. The key column is not a filler in this query: incluirSeguroMDFe reads
    // it to find the endorsements of each insurance.
    Q_TagsMDFeSeguro = q("Q_TagsMDFeSeguro",
                         {"SELECT DECODE(S.RESPONSAVEL, 4, 1, 5, 2, S.RESPONSAVEL) respSeg_153, S.CNPJ_RESPONSAVEL CNPJ_154,",
                          "       S.NOME_SEGURADORA xSeg_156, S.CNPJ_SEGURADORA CNPJ_157, S.NUMERO_APOLICE nApol_158,",
                          "       S.ID_MDFE_SEGURO chave",
                          "  FROM KALDO_FIS.MDFE_SEGURO S",
                          " WHERE S.ID_MDFE = :id_mdfe",
                          " ORDER BY S.ID_MDFE_SEGURO"});
    Q_TagsMDFeAverbacao = q("Q_TagsMDFeAverbacao",
                            {"SELECT A.NUMERO_AVERBACAO nAver_159, A.ID_MDFE_SEGURO_AVERBACAO chave",
                             "  FROM KALDO_FIS.MDFE_SEGURO_AVERBACAO A",
                             " WHERE A.ID_MDFE_SEGURO = :id_mdfe_seguro AND TRIM(A.NUMERO_AVERBACAO) IS NOT NULL",
                             " ORDER BY A.ID_MDFE_SEGURO_AVERBACAO"});
}

// The column writer ---------------------------------------------------------------

void TF_eDoc::adicionarTags(std::vector<std::string>& lista, data::Dataset& query, const std::string& ufEmitente,
                            bool comFuso) {
    // Works on the row where the query stands and does not move it. The last column is the key and
    // is passed over, so a query with fewer than two columns has nothing to write. Null and blank
    // differ: a null column gives no line, while a single blank is trimmed and gives an empty tag.
    // That is why cEAN_I03 uses NVL with a blank, and an item without EAN yields "cEAN_I03=".
    int n = query.fieldCount();
    if (n < 2) return;
    for (int i = 0; i < n - 1; ++i) {
        data::Field& f = query.field(i);
        if (f.isNull()) continue;
        // Date tags are converted here only when the column arrives as a date. A value that the
        // SQL has already turned into text takes the other branch and is written as it came,
        // without any time zone.
        if (edoc::tx2::tagDataHora(f.fieldName()) && f.value().type() != data::ValueType::String) {
            // a date without a time is a calendar day: that day, not an instant to convert
            const rtl::DateTime d = f.asDateTime();
            // A time part of exactly zero marks a plain day. Converting it as an instant could
            // move it to the day before, so the two cases go to different routines, both given the
            // issuer's state and the time zone option.
            lista.push_back(f.fieldName() + "=" + (d.timeOnly().value == 0 ? rtl::fiscalDay(d, ufEmitente, comFuso)
                                                                           : rtl::fiscalDateTime(d, ufEmitente, comFuso)));
        } else
            lista.push_back(f.fieldName() + "=" + rtl::trim(U_KALDO::TextoEmLinhaUnica(f.asString())));
    }
}

// Takes the next value of a database sequence, so each call uses up a number even if the text is
// later abandoned. The number is returned as well as written, for the caller to keep.
double TF_eDoc::adicionarNumeroLote(std::vector<std::string>& lista) {
    double lote = double(U_KALDO::ProximoSequencial("kaldo_nfe.sq_numero_lote"));
    lista.push_back("NumLote=" + rtl::floatToStr(lote));
    return lote;
}

// Reduces the caption of the environment label to its first letter in upper case: "Homologação"
// becomes "H". A blank caption counts as "P". The letter feeds :AMBIENTE in the queries that ask
// for the date of a technical note.
std::string TF_eDoc::ambienteLetra() const {
    std::string a = rtl::trim(lblAmbiente->caption());
    return a.empty() ? std::string("P") : rtl::upper(rtl::copy(a, 1, 1));
}

// The NF-e writer -----------------------------------------------------------------

void TF_eDoc::gerarTX2NFe(edoc::TNFe& nfe) {
    // Builds the note from scratch between "INCLUIR" and "SALVAR": head and its groups, items,
    // payments, e-mail. The checks raise exceptions, and the text is stored at the very end, so a
    // note that fails one of them does not replace the text saved before. The list itself may then
    // be left half filled.
    nfe.NFe.clear();
    std::vector<std::string>& lista = nfe.NFe;
    lista.push_back("INCLUIR");
    const Value id(nfe.id_nota);

    // Answers 1 or 0 for whether any item of the note has one of the given CST codes. The list is
    // placed in the SQL as it stands, quotes included, so callers should pass fixed literals and
    // not data. MAX makes the query return one row even for a note without items, which gives 0.
    auto existe = [&](const char* csts) {
        return data::valueAsInteger(U_KALDO::detail::valor(
                   {std::string("SELECT CASE WHEN MAX(ID_NOTA_FISCAL) IS NULL THEN 0 ELSE 1 END EXISTE "
                                "FROM KALDO_NFE.ITEM_NOTA WHERE ID_NOTA_FISCAL = :id AND CST_ICMS IN (") +
                    csts + ")"},
                   {{"id", id}})) == 1
                   ? 1
                   : 0;
    };
    Value impressora;
    // The printer tag needs all of these: preferences loaded, the option switched on, and an entry
    // after the first one selected in the list. At index 0, or -1 for no selection, the bind stays
    // null and no "impressora" line is written. The name itself comes from the saved preferences
    // and not from the list.
    if (Q_UsuarioPreferencias->active() && !Q_UsuarioPreferencias->isEmpty() &&
        Q_UsuarioPreferencias->fieldByName("UTILIZA_IMPRESSAO_EDOC").asInteger() != 0 &&
        ComboBoxImpressoras->itemIndex() > 0) {
        std::string p = Q_UsuarioPreferencias->fieldByName("IMPRESSORA").asString();
        if (!p.empty()) impressora = Value(p);
    }
    // NVL over MAX returns a 0 even when the company has no row of sales parameters. A null bind
    // would make both sides of VEICULO_V4 false and the vehicle would disappear from every layout
    // 4 note.
    Value naoEnviaTransp = U_KALDO::detail::valor(
        {"SELECT NVL(MAX(P.NAO_ENVIAR_TRANSP_OP_INTERMUN), 0) FROM KALDO_VEN.PARAMETROS P",
         "  JOIN KALDO_NFE.NOTA_FISCAL N ON N.CODIGO_EMPRESA = P.CODIGO_EMPRESA WHERE N.ID_NOTA_FISCAL = :id"},
        {{"id", id}});

    // The responsible technician's hash: Base64 of SHA-1 of the CSRT code and the key.
    std::string hash;
    auto par = U_KALDO::detail::abre({"SELECT NVL(P.ENVIA_HASH_RESP_TECNICO, 0) ENVIA, P.ID_CSRT_RESP_TECNICO, N.CHAVE_ACESSO",
                                      "  FROM KALDO_NFE.NOTA_FISCAL N",
                                      "  LEFT JOIN KALDO_NFE.PARAMETROS P ON P.CODIGO_EMPRESA = N.CODIGO_EMPRESA",
                                      " WHERE N.ID_NOTA_FISCAL = :id"},
                                     {{"id", id}});
    // The hash needs the company's option; without parameters ENVIA is 0. An empty hash is bound
    // as null further down. The header query checks the option again and also requires note
    // 2020.005 to be in force, so a hash computed here may still not be written.
    if (!par->isEmpty() && par->fieldByName("ENVIA").asInteger() == 1)
        hash = hashCSRT(par->fieldByName("ID_CSRT_RESP_TECNICO").asString(), par->fieldByName("CHAVE_ACESSO").asString());

    data::Query& cab = *Q_TagsNFe;
    Fecha fecha{cab};
    abre(cab, {{"id_nota", id},
               {"existeCST900", Value(existe("'900'"))},
               {"existeCST51", Value(existe("'051', '151', '251'"))},
               {"existeCSTMonofasica", Value(existe("'002', '015', '053'"))},
               {"impressora_edoc", impressora},
               {"NAO_ENVIA_TRANSP", naoEnviaTransp},
               {"AMBIENTE", Value(ambienteLetra())},
               {"hashCSRT", hash.empty() ? Value() : Value(hash)}});
    std::string idA03 = cab.isEmpty() ? std::string() : cab.fieldByName("ID_A03").asString();
    // "NFe" fills positions 1 to 3, so the 44 digits start at 4. Oracle treats null as empty text
    // when it concatenates, so a note without a key yields the bare prefix and an empty result
    // here, the same as when the query has no row. Both cases end in the exception below.
    nfe.chave_acesso = rtl::copy(idA03, 4, 44);
    if (rtl::trim(nfe.chave_acesso).empty()) throw rtl::Exception("Atenção! A Chave de acesso não foi gerada corretamente!");

    bool pessoaFisica = Q_ParametrosVendas->active() && !Q_ParametrosVendas->isEmpty() &&
                        Q_ParametrosVendas->fieldByName("TIPO_PESSOA").asString() == "F";
    for (cab.first(); !cab.eof(); cab.next()) {
        // The entry category is checked for document type 0 only, and both checks come before the
        // first tag of the head is added.
        if (cab.fieldByName("TPNF_B11").asInteger() == 0) validarCategoriaNotaEntrada(nfe.id_nota);
        // A series that is not a number becomes 0, which lies outside the range allowed to an
        // individual and is therefore refused for that kind of issuer; for a company it passes.
        validarSerieEmitentePessoaFisica(int(rtl::strToIntDef(cab.fieldByName("SERIE_B07").asString(), 0)), pessoaFisica);
        // cUF_B02 holds the first two digits of the access key, the issuer's state code. It is
        // handed over so that the emission and departure times are written in the issuer's time
        // zone.
        adicionarTags(lista, cab, cab.fieldByName("cUF_B02").asString());
        adicionarReferenciasNFe(lista, nfe.id_nota);
        adicionarCobrancaNFe(lista, nfe.id_nota);
        adicionarExportacaoNFe(lista, nfe.id_nota);
        adicionarObsContNFe(lista, nfe.id_nota);
        incluirAutorizadosXML(lista, nfe.id_nota);
    }
    adicionarItensNFe(lista, nfe.id_nota);
    // Has to come after the head is in the list: it reads the indIntermed line that the head wrote
    // and may remove it again.
    incluirPagamentosNFe(lista, nfe.id_nota);
    adicionarEmailNFe(nfe);
    lista.push_back("SALVAR");
    gravarTX2NFe(nfe);
}

void TF_eDoc::validarCategoriaNotaEntrada(std::int64_t id_nota) {
    // Stops an entry note of origin ES whose category does not update the stock and has no
    // movement type for cancellation. The query looks for the offending case, so an empty result
    // means that the note passes, including notes of other origins or without an entry record. The
    // message names the category that has to be completed.
    exibirLog("Validando Categoria da Nota de Entrada");
    auto q = U_KALDO::detail::abre(
        {"SELECT C.SEQUENCIAL_CATEGORIA_ENTRADA, C.DESCRICAO",
         "  FROM KALDO_NFE.NOTA_FISCAL N",
         "  JOIN KALDO_MAT.NOTA_ENTRADA NE ON NE.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL",
         "  JOIN KALDO_MAT.CATEGORIA_NOTA_ENTRADA C ON C.SEQUENCIAL_CATEGORIA_ENTRADA = NE.SEQUENCIAL_CATEGORIA_ENTRADA",
         " WHERE N.ID_NOTA_FISCAL = :id AND N.ORIGEM = 'ES'",
         "   AND C.ATUALIZA_ESTOQUE_ENTRADA = 'N' AND C.TIPO_MOVIMENTACAO_CANCELAMENTO IS NULL"},
        {{"id", Value(id_nota)}});
    if (!q->isEmpty())
        throw rtl::Exception("Atenção! Operação não permitida! É necessário parametrizar o Tipo de Movimentação de "
                             "Estorno(Saída) na Categoria da Nota!\rCategoria de Entrada: " +
                             q->fieldByName("SEQUENCIAL_CATEGORIA_ENTRADA").asString() + "-" +
                             q->fieldByName("DESCRICAO").asString());
    exibirLog("Categoria da Nota de Entrada Validada!!");
}

void TF_eDoc::adicionarItensNFe(std::vector<std::string>& lista, std::int64_t id_nota) {
    // Each item is a block from "INCLUIRITEM" to "SALVARITEM", and the import, credit, export and
    // fuel parts are written inside it. They need the item's id, which is the key column of the
    // query and the one value that does not appear in the text.
    data::Query& q = *Q_TagsNFeItem;
    Fecha fecha{q};
    // Falls back to "55" in the same way as the NVL in the query's WHERE clause. The two defaults
    // have to agree, or a note with a null model would return no items.
    std::string modelo = data::valueAsString(U_KALDO::detail::valor(
        {"SELECT NVL(MAX(MODELO), '55') FROM KALDO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :id"}, {{"id", Value(id_nota)}}));
    // :EMPRESA is compared with the company of the note. If empresaNotaFiscal gave another
    // company, the query would return no items and raise no error.
    abre(q, {{"id_nota_fiscal", Value(id_nota)},
             {"MODELO_DOC", Value(modelo)},
             {"AMBIENTE", Value(ambienteLetra())},
             {"EMPRESA", Value(std::int64_t(empresaNotaFiscal(double(id_nota))))}});
    for (q.first(); !q.eof(); q.next()) {
        std::int64_t item = q.fieldByName("ID_ITEM_NOTA").asInteger();
        lista.push_back("INCLUIRITEM");
        adicionarTags(lista, q);
        adicionarDIItem(lista, item);
        adicionarCreditoPresumidoItem(lista, item);
        incluirTagsItemExportacao(lista, item);
        incluirDetalheExportacao(lista, item);
        incluirOrigemCombustivel(lista, item);
        lista.push_back("SALVARITEM");
    }
}

void TF_eDoc::adicionarDIItem(std::vector<std::string>& lista, std::int64_t id_item) {
    data::Query& q = *Q_TagsNFeItemDI;
    Fecha fecha{q};
    abre(q, {{"id_item_nota", Value(id_item)}});
    // Leaving before the opening marker avoids an empty DI part for the items that have no import
    // declaration.
    if (q.isEmpty()) return;
    lista.push_back("INCLUIRPARTE=DI");
    adicionarTags(lista, q);
    // The additions go between the DI markers, since they are parts of the declaration; after the
    // closing line they would belong to the item.
    adicionarAdicoesDI(lista, id_item);
    lista.push_back("SALVARPARTE=DI");
}

void TF_eDoc::adicionarAdicoesDI(std::vector<std::string>& lista, std::int64_t id_item) {
    data::Query& q = *Q_TagsNFeItemDIAdicoes;
    Fecha fecha{q};
    abre(q, {{"id_item_nota", Value(id_item)}});
    for (q.first(); !q.eof(); q.next()) {
        lista.push_back("INCLUIRPARTE=ADI");
        adicionarTags(lista, q);
        lista.push_back("SALVARPARTE=ADI");
    }
}

// The model is looked up from the item's note, because the query needs it to ask when the
// technical note starts to apply. The conditions on amount, layout and date are all in the SQL, so
// an empty result covers each of them and no marker is written.
void TF_eDoc::adicionarCreditoPresumidoItem(std::vector<std::string>& lista, std::int64_t id_item) {
    data::Query& q = *Q_TagsNFeItemCredPresumido;
    Fecha fecha{q};
    std::string modelo = data::valueAsString(U_KALDO::detail::valor(
        {"SELECT NVL(MAX(N.MODELO), '55') FROM KALDO_NFE.ITEM_NOTA I JOIN KALDO_NFE.NOTA_FISCAL N",
         "    ON N.ID_NOTA_FISCAL = I.ID_NOTA_FISCAL WHERE I.ID_ITEM_NOTA = :id"},
        {{"id", Value(id_item)}}));
    abre(q, {{"id_item_nota", Value(id_item)}, {"MODELO_DOC", Value(modelo)}, {"AMBIENTE", Value(ambienteLetra())}});
    if (q.isEmpty()) return;
    lista.push_back("INCLUIRPARTE=I05G");
    adicionarTags(lista, q);
    lista.push_back("SALVARPARTE=I05G");
}

void TF_eDoc::adicionarReferenciasNFe(std::vector<std::string>& lista, std::int64_t id_nota) {
    // The sequence of the list is the sequence in the text. All the queries share the bind
    // :id_nota and the "Nref" marker, so a new kind of reference needs just its query and a place
    // in this list. A note may have references of several kinds, and each row becomes its own
    // part.
    for (data::Query* q : {Q_TagsNFeRefComplementoEntrada, Q_nfRef_Exportacao_indireta, Q_TagsNFeRefDevolucao,
                           Q_TagsNFeRefEntradaDocumentos, Q_TagsNFeRefSaidaDocumentos, Q_TagsNFeRefECF,
                           Q_TagsNFeRefCupom, Q_TagsNFeRefNotasProdutor, Q_TagsNFeRefDevolucaoExportIndireta}) {
        Fecha fecha{*q};
        abre(*q, {{"id_nota", Value(id_nota)}});
        for (q->first(); !q->eof(); q->next()) {
            lista.push_back("INCLUIRPARTE=Nref");
            adicionarTags(lista, *q);
            lista.push_back("SALVARPARTE=Nref");
        }
    }
}

void TF_eDoc::adicionarCobrancaNFe(std::vector<std::string>& lista, std::int64_t id_nota) {
    data::Query& fatura = *Q_TagsNFeFatura;
    Fecha f1{fatura};
    // This is the numeric environment from the company's parameters, 2 when there is none, and not
    // the letter that ambienteLetra returns. The invoice query compares it with 1, so passing the
    // letter would not work.
    Value ambiente = U_KALDO::detail::valor(
        {"SELECT NVL(MAX(P.IDENTIFICACAO_AMBIENTE_NFE), 2) FROM KALDO_NFE.PARAMETROS P",
         "  JOIN KALDO_NFE.NOTA_FISCAL N ON N.CODIGO_EMPRESA = P.CODIGO_EMPRESA WHERE N.ID_NOTA_FISCAL = :id"},
        {{"id", Value(id_nota)}});
    abre(fatura, {{"id_nota", Value(id_nota)}, {"ambiente", ambiente}});
    // Also skips the instalments, and none is lost by that: the invoice row exists exactly when
    // the note has an instalment above zero, the same filter the instalment query uses.
    if (fatura.isEmpty()) return;
    lista.push_back("INCLUIRCOBRANCA");
    adicionarTags(lista, fatura);
    lista.push_back("SALVARCOBRANCA");
    data::Query& dup = *Q_TagsNFeDuplicatas;
    Fecha f2{dup};
    abre(dup, {{"id_nota", Value(id_nota)}});
    for (dup.first(); !dup.eof(); dup.next()) {
        // Each instalment gets a pair of COBRANCA markers of its own, after the pair that holds
        // the invoice.
        lista.push_back("INCLUIRCOBRANCA");
        adicionarTags(lista, dup);
        lista.push_back("SALVARCOBRANCA");
    }
}

void TF_eDoc::adicionarExportacaoNFe(std::vector<std::string>& lista, std::int64_t id_nota) {
    data::Query& q = *Q_TagsNFeExportacao;
    Fecha fecha{q};
    abre(q, {{"id_nota", Value(id_nota)}});
    // The tags are written without markers, as part of the head. The columns already carry the
    // names that fit the company's layout.
    if (!q.isEmpty()) adicionarTags(lista, q);
}

void TF_eDoc::adicionarObsContNFe(std::vector<std::string>& lista, std::int64_t id_nota) {
    data::Query& q = *Q_ObsCont;
    Fecha fecha{q};
    abre(q, {{"id_nota", Value(id_nota)}});
    // Takes the first row alone, and the query sorts by ORDEM. A branch remark is therefore
    // preferred to the incentive map, and that one to the container value; if a note has the first
    // and the third, the container value is not written.
    if (!q.isEmpty()) {
        q.first();
        adicionarTags(lista, q);
    }
}

void TF_eDoc::buscarEmailsNFe(std::int64_t id_nota, std::string& destinatarios, std::string& numero,
                              std::string& transportadora) {
    // Joins the first column of all rows with commas and passes over blank ones: "a", a blank and
    // "b" give "a,b". No rows give an empty text, which linhasEmail reads as nobody to write to.
    auto junta = [](data::Query& q) {
        std::string r;
        for (q.first(); !q.eof(); q.next()) {
            std::string e = rtl::trim(q.field(0).asString());
            if (e.empty()) continue;
            r += (r.empty() ? "" : ",") + e;
        }
        return r;
    };
    auto d = U_KALDO::detail::abre({"SELECT EE.EMAIL FROM KALDO_NFE.NOTA_FISCAL N",
                                    "  JOIN KALDO_VEN.ENTIDADE_EMAIL EE ON EE.ID_ENTIDADE = N.ID_ENTIDADE_DEST",
                                    " WHERE N.ID_NOTA_FISCAL = :id AND EE.TIPO_MAIL = 'FA'",
                                    " ORDER BY EE.ID_ENTIDADE_EMAIL"},
                                   {{"id", Value(id_nota)}});
    destinatarios = junta(*d);
    // The carrier's addresses hang on the entity behind the carrier record, hence the extra join.
    // Like the recipient's, they are limited to the mail type "FA".
    auto t = U_KALDO::detail::abre({"SELECT EE.EMAIL FROM KALDO_NFE.NOTA_FISCAL N",
                                    "  JOIN KALDO_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = N.SEQUENCIAL_TRANSPORTADORA",
                                    "  JOIN KALDO_VEN.ENTIDADE_EMAIL EE ON EE.ID_ENTIDADE = T.ID_ENTIDADE",
                                    " WHERE N.ID_NOTA_FISCAL = :id AND EE.TIPO_MAIL = 'FA'",
                                    " ORDER BY EE.ID_ENTIDADE_EMAIL"},
                                   {{"id", Value(id_nota)}});
    transportadora = junta(*t);
    numero = data::valueAsString(U_KALDO::detail::valor(
        {"SELECT NUMERO_DOCUMENTO FROM KALDO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :id"}, {{"id", Value(id_nota)}}));
}

namespace {

void linhasEmail(std::vector<std::string>& lista, const std::string& destinatarios, const std::string& transportadora,
                 const std::string& assunto, const std::string& texto, bool anexaPDF) {
    bool escreveu = false;
    // With both sides present the recipient gets the message and the carrier goes on the EmailCCo
    // line. With just one of them, that one becomes the main recipient, so a note that has only a
    // carrier address is still sent.
    if (!destinatarios.empty() && !transportadora.empty()) {
        lista.push_back("EmailDestinatario=" + destinatarios);
        lista.push_back("EmailCCo=" + transportadora);
        escreveu = true;
    } else if (!destinatarios.empty() || !transportadora.empty()) {
        lista.push_back("EmailDestinatario=" + (destinatarios.empty() ? transportadora : destinatarios));
        escreveu = true;
    }
    // Without any address the subject and the text are left out too, and the note carries no
    // e-mail lines at all.
    if (!escreveu) return;
    lista.push_back(assunto);
    lista.push_back(texto);
    if (anexaPDF) lista.push_back("AnexaPDF=1");
}

// Turns the comma list of buscarEmailsNFe into one separated by semicolons, the form used for the
// service note: "a,b" becomes "a;b".
std::string pontoEVirgula(std::string s) {
    for (char& c : s)
        if (c == ',') c = ';';
    return s;
}

} // namespace

void TF_eDoc::adicionarEmailNFe(edoc::TNFe& nfe) {
    std::string d, n, t;
    buscarEmailsNFe(nfe.id_nota, d, n, t);
    linhasEmail(nfe.NFe, d, t, "Assunto=NOTA FISCAL ELETRÔNICA : " + n,
                "Texto=Segue em anexo o XML e o PDF da Nota Fiscal Eletrônica ", true);
}

// Shares the address search with the NF-e and differs in three ways: the addresses are separated
// by semicolons, the subject and text speak of a service note, and the AnexaPDF line is not
// written.
void TF_eDoc::adicionarEmailNFSe(edoc::TNFe& nfe) {
    std::string d, n, t;
    buscarEmailsNFe(nfe.id_nota, d, n, t);
    linhasEmail(nfe.NFe, pontoEVirgula(d), pontoEVirgula(t), "Assunto=NOTA FISCAL DE SERVICO ELETRONICA : " + n,
                "Texto=Segue em anexo o XML e o PDF da Nota Fiscal de Serviço Eletrônica ", false);
}

// Stores the finished text on the note, joined by CR LF with no break after the last line. The
// update goes through runAutoCommit, unlike the MDF-e version, which commits inside its own PL/SQL
// block. An exception while storing does not reach the caller, who goes on with the lines in
// memory.
void TF_eDoc::gravarTX2NFe(const edoc::TNFe& nfe) {
    try {
        std::string texto;
        for (size_t i = 0; i < nfe.NFe.size(); ++i) texto += (i ? "\r\n" : "") + nfe.NFe[i];
        data::Query q;
        q.sql = {"UPDATE KALDO_NFE.NOTA_FISCAL SET ARQUIVO_TX2 = :arquivo WHERE ID_NOTA_FISCAL = :id"};
        q.paramByName("arquivo").setMemo(texto);
        q.paramByName("id").setInteger(nfe.id_nota);
        data::Database::byName("Data_Base").runAutoCommit([&] { q.execSql(); });
    } catch (const std::exception&) {
    }
}

void TF_eDoc::gravarTX2CTe(const edoc::TCTe& cte) {
    try {
        std::string texto;
        for (size_t i = 0; i < cte.CTe.size(); ++i) texto += (i ? "\r\n" : "") + cte.CTe[i];
        data::Query q;
        q.sql = {"UPDATE KALDO_FIS.CTE SET ARQUIVO_TX2 = :arquivo WHERE ID_CTE = :id"};
        q.paramByName("arquivo").setMemo(texto);
        q.paramByName("id").setInteger(cte.id_cte);
        data::Database::byName("Data_Base").runAutoCommit([&] { q.execSql(); });
    } catch (const std::exception&) {
    }
}

// Groups of the NF-e delegated to their own routines -----------------------------

void TF_eDoc::incluirAutorizadosXML(std::vector<std::string>& lista, std::int64_t id_nota) {
    // One AUTXML part for each person allowed to fetch the XML. The query fills either the CNPJ or
    // the CPF tag, so a part holds a single number.
    data::Query& q = *Q_TagsNFeAutorizaXML;
    Fecha fecha{q};
    abre(q, {{"id_nota", Value(id_nota)}});
    for (q.first(); !q.eof(); q.next()) {
        lista.push_back("INCLUIRPARTE=AUTXML");
        adicionarTags(lista, q);
        lista.push_back("SALVARPARTE=AUTXML");
    }
}

void TF_eDoc::incluirTagsItemExportacao(std::vector<std::string>& lista, std::int64_t id_item) {
    data::Query& q = *Q_TagsNFeItemExportacao;
    Fecha fecha{q};
    abre(q, {{"id_item_nota", Value(id_item)}});
    // Writes loose tags inside the item, without a part marker. The query is empty for an item
    // that has indirect export rows, and these are written by incluirDetalheExportacao.
    if (!q.isEmpty()) adicionarTags(lista, q);
}

void TF_eDoc::incluirDetalheExportacao(std::vector<std::string>& lista, std::int64_t id_item) {
    data::Query& q = *Q_DetExportIndireta;
    Fecha f1{q};
    abre(q, {{"id_item_nota", Value(id_item)}});
    data::Query& d = *Q_buscaDrawBack;
    Fecha f2{d};
    abre(d, {{"id_item_nota", Value(id_item)}});
    std::string drawback = d.isEmpty() ? std::string() : d.fieldByName("NUMERO_DRAWNBACK").asString();
    // Without indirect export rows the part is still written if the item has a drawback number,
    // and then holds that number alone. With neither of them nothing is added.
    if (q.isEmpty()) {
        if (drawback.empty()) return;
        lista.push_back("INCLUIRPARTE=detExport");
        lista.push_back("nDraw_I51=" + drawback);
        lista.push_back("SALVARPARTE=detExport");
        return;
    }
    for (q.first(); !q.eof(); q.next()) {
        // Each indirect export gets its own detExport part with an ExportInd part nested in it,
        // and the item's drawback number is repeated in each. An item with two such rows and a
        // drawback number has two detExport parts that both start with the nDraw line.
        lista.push_back("INCLUIRPARTE=detExport");
        if (!drawback.empty()) lista.push_back("nDraw_I51=" + drawback);
        lista.push_back("INCLUIRPARTE=ExportInd");
        adicionarTags(lista, q);
        lista.push_back("SALVARPARTE=ExportInd");
        lista.push_back("SALVARPARTE=detExport");
    }
}

void TF_eDoc::incluirOrigemCombustivel(std::vector<std::string>& lista, std::int64_t id_item) {
    data::Query& q = *Q_TagsNFeItemIndicadorOrigemCombustivel;
    Fecha fecha{q};
    abre(q, {{"id_item_nota", Value(id_item)}});
    // A fuel may have several origins, and each one goes out as a separate LA18 part with its
    // share in per cent, in the order of the record ids.
    for (q.first(); !q.eof(); q.next()) {
        lista.push_back("INCLUIRPARTE=LA18");
        adicionarTags(lista, q);
        lista.push_back("SALVARPARTE=LA18");
    }
}

void TF_eDoc::incluirPagamentosNFe(std::vector<std::string>& lista, std::int64_t id_nota) {
    std::string flag = "0";
    int linhaIntermed = linhaDoCampo(lista, "indIntermed_B25c");
    // Whether an intermediary was declared is read from the line already written in the head and
    // not from the database, so that the payment part agrees with what the text says. A missing
    // line or any value but "1" leaves the flag at "0".
    if (linhaIntermed >= 0 && rtl::trim(lista[size_t(linhaIntermed)].substr(lista[size_t(linhaIntermed)].find('=') + 1)) == "1")
        flag = "1";

    std::string ambiente = rtl::trim(lblAmbiente->caption());
    if (!ambiente.empty()) {
        ambiente = rtl::upper(rtl::copy(ambiente, 1, 1));
    } else {
        // With a blank label the manager's status is asked for the environment before "P" is
        // assumed. This goes one step further than ambienteLetra, which settles for "P" at once.
        std::string a = rtl::trim(edoc::lerStatus(manager_.get("/ManagerAPIWeb/nfce/status")).ambiente);
        ambiente = a.empty() ? std::string("P") : rtl::upper(rtl::copy(a, 1, 1));
    }
    double empresa = empresaNotaFiscal(double(id_nota));
    std::string modelo = data::valueAsString(U_KALDO::detail::valor(
        {"SELECT NVL(MAX(MODELO), '55') FROM KALDO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :id"}, {{"id", Value(id_nota)}}));
    rtl::DateTime vigencia = dataVigenciaNotaTecnica("2020.006", empresa, modelo, 1, ambiente);
    std::string cnpj = retornaCNPJIntermediadorNFe(id_nota);
    // The server's clock is used for the comparison with the start of the note, so a wrong date on
    // the workstation does not change which codes are accepted.
    const rtl::DateTime hoje = U_KALDO::ServerDateTime();
    bool saida = data::valueAsInteger(U_KALDO::detail::valor(
                     {"SELECT TIPO_DOCUMENTO FROM KALDO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :id"},
                     {{"id", Value(id_nota)}})) == 1;

    // One list of binds serves both payment queries. The lambda captures the flag by reference and
    // reads it when called, so the second use sees the value after the flag may have been reset.
    auto binds = [&](data::Query& q) {
        abre(q, {{"id_nota", Value(id_nota)},
                 {"ENVIOU_B25C", Value(flag)},
                 {"CNPJ_INTERMED", cnpj.empty() ? Value() : Value(cnpj)},
                 {"EMPRESA", Value(empresa)},
                 {"MODELO_DOC", Value(modelo)},
                 {"AMBIENTE", Value(ambiente)}});
    };
    auto verificaCodigos = [&](data::Query& q) {
        if (q.isEmpty()) return;
        std::string t = q.fieldByName("TPAG_YA02").asString();
        // Codes 16 to 19 are refused while the technical note has not started. The user gets a log
        // line with the date, the situation of the note is set, and rtl::Abort leaves the routine.
        // gerarTX2NFe is then left before gravarTX2NFe, so the text is not stored.
        if ((t == "16" || t == "17" || t == "18" || t == "19") && hoje < vigencia) {
            exibirLog("Atenção! Os Códigos de Meio de Pagamento (16, 17, 18 e 19) só estarão válidos a partir do dia " +
                          rtl::dateTimeToStr(vigencia) + " para o ambiente de " + ambiente + ".",
                      ui::clRed);
            setarSituacaoNFeProcessamento(id_nota);
            throw rtl::Abort();
        }
    };
    // The parameters are set by hand because the profile is looked up for this query alone. It has
    // to be called again after the flag changes: with "0" the query returns no row.
    auto abreYB = [&] {
        data::Query& yb = *Q_Parte_YB;
        yb.close();
        yb.paramByName("ENVIOU_B25C").setString(flag);
        yb.paramByName("CNPJ_INTERMED").setValue(cnpj.empty() ? Value() : Value(cnpj));
        std::string perfil = retornaIdentificacaoPerfilNFe(id_nota);
        yb.paramByName("ID_PERFIL").setValue(perfil.empty() ? Value() : Value(perfil));
        yb.open();
    };
    auto grupos = [&](data::Query& q, const char* nome) {
        for (q.first(); !q.eof(); q.next()) {
            lista.push_back(std::string("INCLUIRPARTE=") + nome);
            adicionarTags(lista, q);
            lista.push_back(std::string("SALVARPARTE=") + nome);
        }
    };

    data::Query& cartao = *Q_TagsNFePagamentoCartao;
    Fecha f1{cartao};
    Fecha f2{*Q_Parte_YB};
    binds(cartao);
    verificaCodigos(cartao);
    abreYB();
    // Recorded payments take precedence, and the made-up payment of Q_ParteNFe is then not used.
    // The intermediary part follows only if the flag is "1", the note is an outgoing one and the
    // technical note has already started.
    if (!cartao.isEmpty()) {
        grupos(cartao, "YA");
        if (flag == "1" && saida && !(hoje < vigencia) && !Q_Parte_YB->isEmpty()) grupos(*Q_Parte_YB, "YB");
        return;
    }
    vigencia = dataVigenciaNotaTecnica("2020.006", empresa, modelo, 1, ambiente);
    int linha = linhaDoCampo(lista, "indIntermed_B25c");
    // The index is looked up afresh, since it is used to erase. Position 0 holds "INCLUIR" and -1
    // means that the tag is absent, so only an index above 0 points to a real line. Once the line
    // is gone the flag goes back to "0", and the queries opened below then treat the note as one
    // without an intermediary.
    if ((!(vigencia > rtl::DateTime::encode(2021, 1, 1)) || vigencia > hoje) && linha > 0) {
        lista.erase(lista.begin() + linha);
        flag = "0";
    }
    data::Query& parte = *Q_ParteNFe;
    Fecha f3{parte};
    binds(parte);
    verificaCodigos(parte);
    abreYB();
    grupos(parte, "YA");
    if (flag == "1" && saida && !Q_Parte_YB->isEmpty()) grupos(*Q_Parte_YB, "YB");
}

void TF_eDoc::validarSerieEmitentePessoaFisica(int serie, bool pessoaFisica) {
    // Both limits are allowed: an individual may use 920 and 969, while 919 and 970 are refused.
    // The rule does not apply to companies, whatever their series.
    if (pessoaFisica && (serie < 920 || serie > 969))
        throw rtl::Exception("Atenção! Série " + rtl::intToStr(serie) +
                             " não permitida para emitente Pessoa Física. Para este tipo de emitente utilize série "
                             "entre 920 e 969");
}

void TF_eDoc::incluirEmailsDestinatarioCTe(edoc::TCTe& cte) {
    data::Query& q = *Q_EnvEmail;
    Fecha fecha{q};
    // The SQL picks the payer of the freight from the role stored on the CT-e and joins the
    // e-mails with a LEFT JOIN. An entity without an e-mail of type "FA" therefore still gives one
    // row, with a null address, and that row is what triggers the warnings below.
    abre(q, {{"id_cte", Value(cte.id_cte)}});
    std::string emails;
    for (q.first(); !q.eof(); q.next()) {
        std::string e = rtl::trim(q.fieldByName("EMAIL").asString());
        if (!e.empty()) {
            emails += (emails.empty() ? "" : ",") + e;
            continue;
        }
        const std::string entidade = q.fieldByName("ENTIDADE").asString();
        // A missing address does not stop the CT-e. The three log lines say who was left out,
        // where to register the address and which record is concerned, and the loop goes on with
        // the next row.
        exibirLog("Email não enviado ao " + entidade, ui::clRed);
        exibirLog("Informe o email do tipo Faturamento no cadastro de Entidade - Aba \"Email\"", ui::clRed);
        exibirLog(entidade + ": " + q.fieldByName("ID_ENTIDADE").asString() + " - " + q.fieldByName("NOME").asString(),
                  ui::clRed);
    }
    // Written even when no address was found, as "emaildestinatario=" with nothing after it. The
    // NF-e behaves differently and leaves its e-mail lines out.
    cte.CTe.push_back("emaildestinatario=" + emails);
}

void TF_eDoc::incluirInfCIOT(edoc::TMDFe& mdfe) {
    data::Query& q = *Q_TagsMDFeCiotRodoviario;
    Fecha fecha{q};
    abre(q, {{"id_mdfe", Value(mdfe.id_mdfe)}});
    // One INFCIOT block per complete CIOT record; gerarTX2MDFe calls this right after the road
    // group. With no records the list is left as it was.
    for (q.first(); !q.eof(); q.next()) {
        mdfe.MDFe.push_back("INCLUIRINFCIOT");
        adicionarTags(mdfe.MDFe, q);
        mdfe.MDFe.push_back("SALVARINFCIOT");
    }
}

void TF_eDoc::incluirInfContratante(edoc::TMDFe& mdfe) {
    data::Query& q = *Q_TagsMDFeContratante;
    Fecha fecha{q};
    // Works out note 2022.001 by itself, as the flags of gerarTX2MDFe are local to that method.
    // Both use the same version argument, so the contractor's tags and the payment's switch on
    // together.
    abre(q, {{"id_mdfe", Value(mdfe.id_mdfe)},
             {"NT_2022_001", Value(notaTecnicaVigente("2022.001", 1, double(mdfe.id_mdfe)) ? 1 : 0)}});
    for (q.first(); !q.eof(); q.next()) {
        mdfe.MDFe.push_back("INCLUIRINFCONTRATANTE");
        adicionarTags(mdfe.MDFe, q);
        mdfe.MDFe.push_back("SALVARINFCONTRATANTE");
    }
}

void TF_eDoc::incluirSeguroMDFe(edoc::TMDFe& mdfe) {
    data::Query& s = *Q_TagsMDFeSeguro;
    Fecha f1{s};
    abre(s, {{"id_mdfe", Value(mdfe.id_mdfe)}});
    for (s.first(); !s.eof(); s.next()) {
        mdfe.MDFe.push_back("incluirseg");
        adicionarTags(mdfe.MDFe, s);
        data::Query& a = *Q_TagsMDFeAverbacao;
        Fecha f2{a};
        // The key of the current insurance row, which adicionarTags leaves out of the text, links
        // the endorsements to it. The query is opened again for each insurance, and its lines go
        // between "incluirseg" and "salvarseg".
        abre(a, {{"id_mdfe_seguro", s.fieldValue("CHAVE")}});
        for (a.first(); !a.eof(); a.next()) {
            mdfe.MDFe.push_back("INCLUIRNAVER");
            adicionarTags(mdfe.MDFe, a);
            mdfe.MDFe.push_back("SALVARNAVER");
        }
        mdfe.MDFe.push_back("salvarseg");
    }
}

// Category lookups ----------------------------------------------------------------

namespace {

// Runs a lookup whose single parameter must be named :chave and turns a null into an empty text.
// Callers can then test with empty() and bind a null themselves, as incluirPagamentosNFe does with
// the CNPJ and the profile.
std::string texto(std::initializer_list<std::string> sql, const Value& chave) {
    Value v = U_KALDO::detail::valor(sql, {{"chave", chave}});
    return v.isNull() ? std::string() : data::valueAsString(v);
}

} // namespace

// NVL over MAX makes the query return one row in any case, so an unknown coupon, or one without a
// category, gives 0.
double TF_eDoc::retornaCategoriaCupom(double id_cupom) {
    return data::valueAsFloat(U_KALDO::detail::valor(
        {"SELECT NVL(MAX(SEQUENCIAL_CATEGORIA_PEDIDO), 0) FROM KALDO_PDV.CUPOM WHERE ID_CUPOM = :chave"},
        {{"chave", Value(id_cupom)}}));
}

// Goes from the note to its order category in KALDO_VEN. The PDV variant below starts from a
// category number instead and reads the KALDO_PDV table, so the two are not interchangeable even
// for equal numbers.
std::string TF_eDoc::retornaCNPJIntermediadorNFe(std::int64_t id_nota) {
    return texto({"SELECT C.CNPJ_INTERMEDIADOR FROM KALDO_NFE.NOTA_FISCAL N",
                  "  JOIN KALDO_VEN.CATEGORIA_PEDIDO C ON C.SEQUENCIAL_CATEGORIA_PEDIDO = N.CATEGORIA",
                  " WHERE N.ID_NOTA_FISCAL = :chave"},
                 Value(id_nota));
}

std::string TF_eDoc::retornaCNPJIntermediadorPDV(double categoria) {
    return texto({"SELECT CNPJ_INTERMEDIADOR FROM KALDO_PDV.CATEGORIA_PEDIDO WHERE SEQUENCIAL_CATEGORIA_PEDIDO = :chave"},
                 Value(categoria));
}

// Uses the same join as the CNPJ lookup, so the intermediary's CNPJ and the profile written in the
// YB part come from one category.
std::string TF_eDoc::retornaIdentificacaoPerfilNFe(std::int64_t id_nota) {
    return texto({"SELECT C.IDENTIFICACAO_PERFIL FROM KALDO_NFE.NOTA_FISCAL N",
                  "  JOIN KALDO_VEN.CATEGORIA_PEDIDO C ON C.SEQUENCIAL_CATEGORIA_PEDIDO = N.CATEGORIA",
                  " WHERE N.ID_NOTA_FISCAL = :chave"},
                 Value(id_nota));
}

std::string TF_eDoc::retornaIdentificacaoPerfilPDV(double categoria) {
    return texto({"SELECT IDENTIFICACAO_PERFIL FROM KALDO_PDV.CATEGORIA_PEDIDO WHERE SEQUENCIAL_CATEGORIA_PEDIDO = :chave"},
                 Value(categoria));
}
