// The TX2 block of a retail coupon, as NFC-e or as NF-e made at the point of sale: the
// head, the totals, the items, the payments with the intermediary part, the printer line
// and the e-mail lines; and the storage of the text on the coupon. The tags are the
// column aliases of the queries below; values are formatted by the database, times by the
// column writer (in the issuer's zone).
#include "edoc/ArquivoExpedicao.h"
#include "edoc/U_eDoc.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"

using data::Value;
using edoc::TTipoEnvioNFCe;

namespace {

// Pastes a SQL expression into the formatting call with 2 as the second argument. It works by
// joining adjacent string literals, so x must itself be a literal; a std::string would not
// compile. Quantities and unit prices in the item query call the same function with 4 instead.
#define VALOR(x) "KALDO_PDV.FORMAT_VALOR_NFCE(" x ", 2)"

// Whether a technical note is in force today for the company, model and environment.
#define VIGENTE(nota, versao)                                                                                       \
    "TRUNC(SYSDATE) >= NVL(KALDO_PDV.DATAVIGENCIANOTATECNICA('" nota "', :EMPRESA, NVL(:MODELO_DOC, '65'), " versao \
    ", :AMBIENTE), TRUNC(SYSDATE) + 1)"

// Returns one row for the coupon; renaming an alias renames a tag. The operation name comes from
// the CFOP with the largest summed value: with 80.00 under 5102 and 20.00 under 5405, the text of
// 5102 is used, and the outer MAX settles a tie. CNF_B03 takes key digits 36 to 43 and CDV_B23
// digit 44; without a key the coupon id serves as CNF_B03. The phone is padded to 12 digits and
// cut to the last 11, so 10 digits gain a leading zero and 11 pass unchanged. The CNPJ and CPF
// cases exclude each other.
const data::Strings kTagsNFCe = {
    "SELECT :PTIPO_ENVIO || C.CHAVE_ACESSO ID_A03,",
    "       DECODE(:PTIPO_ENVIO, 'NFE', :PVERSAO_XML_NFE, :PVERSAO_XML) VERSAO_A02,",
    "       SUBSTR(E.CODIGO_MUNICIPIO, 1, 2) CUF_B02,",
    "       NVL(SUBSTR(C.CHAVE_ACESSO, 36, 8), TO_CHAR(C.ID_CUPOM)) CNF_B03,",
    "       (SELECT SUBSTR(MAX(X.CFOP || ' ' || N.DESCRICAO), 1, 60)",
    "          FROM (SELECT I.CFOP, SUM(I.QUANTIDADE * I.VALOR_UNITARIO) TOTAL FROM KALDO_PDV.CUPOM_ITEM I",
    "                 WHERE I.ID_CUPOM = :P_ID_CUPOM GROUP BY I.CFOP) X",
    "          LEFT JOIN KALDO_MAT.NATUREZA_OPERACAO N ON N.CODIGO_NATUREZA_OPERACAO = X.CFOP",
    "         WHERE X.TOTAL = (SELECT MAX(Y.TOTAL) FROM (SELECT SUM(I2.QUANTIDADE * I2.VALOR_UNITARIO) TOTAL",
    "                                                      FROM KALDO_PDV.CUPOM_ITEM I2 WHERE I2.ID_CUPOM = :P_ID_CUPOM",
    "                                                     GROUP BY I2.CFOP) Y)) NATOP_B04,",
    "       CASE WHEN SUBSTR(DECODE(:PTIPO_ENVIO, 'NFE', :PVERSAO_XML_NFE, :PVERSAO_XML), 1, 4) = '3.10' THEN '0' END",
    "         INDPAG_B05,",
    "       NVL(:MODELO_DOC, '65') MOD_B06,",
    "       DECODE(:PTIPO_ENVIO, 'NFE', P.SERIE_NFE, P.SERIE_NOTA) SERIE_B07,",
    "       TO_CHAR(DECODE(:PTIPO_ENVIO, 'NFE', C.NUMERO_DOCUMENTO, C.NUMERO_CUPOM)) NNF_B08,",
    "       C.DATA_EMISSAO DHEMI_B09,",
    "       CASE WHEN :PTIPO_ENVIO = 'NFE' AND SUBSTR(:PVERSAO_XML_NFE, 1, 1) = '2'",
    "            THEN TO_CHAR(C.DATA_EMISSAO, 'YYYY-MM-DD') END DEMI_B09,",
    "       '1' TPNF_B11, '1' IDDEST_B11A, E.CODIGO_MUNICIPIO CMUNFG_B12,",
    "       DECODE(:PTIPO_ENVIO, 'NFE', '1', '4') TPIMP_B21, TO_CHAR(NVL(C.TIPO_EMISSAO_NFCE, 1)) TPEMIS_B22,",
    "       SUBSTR(C.CHAVE_ACESSO, 44, 1) CDV_B23, TO_CHAR(NVL(PE.IDENTIFICACAO_AMBIENTE_NFCE, 2)) TPAMB_B24,",
    "       '1' FINNFE_B25, '1' INDFINAL_B25A, '1' INDPRES_B25B,",
    "       CASE WHEN " VIGENTE("2020.006", "1") " THEN TO_CHAR(NVL(CP.UTILIZA_INTERMEDIADOR, 0)) END indIntermed_b25c,",
    "       '0' PROCEMI_B26, '0' VERPROC_B27,",
    "       KALDO.SO_NUMERO(E.CGC) CNPJ_C02, E.RAZAO_SOCIAL XNOME_C03, E.ENDERECO XLGR_C06,",
    "       NVL(E.NUMERO, 'SN') NRO_C07, E.BAIRRO XBAIRRO_C09, E.CODIGO_MUNICIPIO CMUN_C10, E.CIDADE XMUN_C11,",
    "       E.UF UF_C12, KALDO.SO_NUMERO(E.CEP) CEP_C13, '1058' CPAIS_C14, 'BRASIL' XPAIS_C15,",
    "       SUBSTR(LPAD(KALDO.SO_NUMERO(E.FONE), 12, '0'), 2, 11) FONE_C16, KALDO.SO_NUMERO(E.INSCRICAO) IE_C17,",
    "       TO_CHAR(E.CRT) CRT_C21,",
    // a rural producer's coupon goes to the property: its CNPJ and address
    "       CASE WHEN PR.CNPJ_PROPRIEDADE IS NOT NULL THEN KALDO.SO_NUMERO(PR.CNPJ_PROPRIEDADE)",
    "            WHEN LENGTH(C.CPF_CNPJ) = 14 THEN C.CPF_CNPJ END CNPJ_E02,",
    "       CASE WHEN PR.CNPJ_PROPRIEDADE IS NULL AND LENGTH(C.CPF_CNPJ) = 11 AND C.CPF_CNPJ <> '00000000000'",
    "            THEN C.CPF_CNPJ END CPF_E03,",
    "       CASE WHEN NVL(C.CPF_CNPJ, '00000000000') = '00000000000' THEN NULL",
    "            WHEN NVL(PE.IDENTIFICACAO_AMBIENTE_NFCE, 2) = 2",
    "            THEN 'NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL'",
    "            ELSE CL.RAZAO_SOCIAL END XNOME_E04,",
    "       CASE WHEN NVL(C.CPF_CNPJ, '00000000000') <> '00000000000' THEN NVL(PR.ENDERECO, CL.ENDERECO) END XLGR_E06,",
    "       CASE WHEN NVL(C.CPF_CNPJ, '00000000000') <> '00000000000' THEN NVL(NVL(PR.NUMERO, CL.NUMERO), 'S/N') END NRO_E07,",
    "       CASE WHEN NVL(C.CPF_CNPJ, '00000000000') <> '00000000000' THEN NVL(PR.BAIRRO, CL.BAIRRO) END XBAIRRO_E09,",
    "       CASE WHEN NVL(C.CPF_CNPJ, '00000000000') <> '00000000000'",
    "            THEN CASE WHEN PR.ID_PROPRIEDADE_RURAL IS NOT NULL THEN CPR.CODIGO_IBGE ELSE CI.CODIGO_IBGE END END CMUN_E10,",
    "       CASE WHEN NVL(C.CPF_CNPJ, '00000000000') <> '00000000000'",
    "            THEN CASE WHEN PR.ID_PROPRIEDADE_RURAL IS NOT NULL THEN CPR.DESCRICAO ELSE CL.CIDADE END END XMUN_E11,",
    "       CASE WHEN NVL(C.CPF_CNPJ, '00000000000') <> '00000000000'",
    "            THEN CASE WHEN PR.ID_PROPRIEDADE_RURAL IS NOT NULL THEN CPR.UF ELSE CL.UF END END UF_E12,",
    "       CASE WHEN :PTIPO_ENVIO = 'NFCE' AND NVL(:PVERSAO_XML, ' ') <> '3.00' THEN '9' END INDIEDEST_E16A,",
    "       C.OBSERVACAO INFCPL_Z03,",
    "       CASE WHEN :PVERSAO_XML_NFE <> '3.10' THEN '0.00' END VICMSDESON_W04A,",
    "       CASE WHEN :PVERSAO_XML_NFE <> '3.10' THEN '0.00' END VFCP_W04H,",
    "       P.CNPJ_RESP_TECNICO CNPJ_ZD02, P.CONTATO_RESP_TECNICO XCONTATO_ZD04, P.EMAIL_RESP_TECNICO EMAIL_ZD05,",
    "       P.FONE_RESP_TECNICO FONE_ZD06, C.ID_CUPOM",
    "  FROM KALDO_PDV.CUPOM C",
    "  LEFT JOIN KALDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = C.CODIGO_EMPRESA",
    "  LEFT JOIN KALDO_PDV.PARAMETROS P ON P.CODIGO_EMPRESA = C.CODIGO_EMPRESA",
    "  LEFT JOIN KALDO_PDV.EMPRESA PE ON PE.CODIGO_EMPRESA = C.CODIGO_EMPRESA",
    "  LEFT JOIN KALDO_PDV.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = C.SEQUENCIAL_CATEGORIA_PEDIDO",
    "  LEFT JOIN KALDO_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = C.CODIGO_CLIENTE",
    "  LEFT JOIN KALDO_PEC.PROPRIEDADE_RURAL PR ON PR.ID_PROPRIEDADE_RURAL = C.ID_PROPRIEDADE_RURAL",
    "  LEFT JOIN KALDO_FIN.CEP CEP ON CEP.CEP = PR.CEP",
    "  LEFT JOIN KALDO_FIN.CIDADE CPR ON CPR.ID_CIDADE = CEP.CODIGO_CIDADE",
    "  LEFT JOIN KALDO_FIN.CIDADE CI ON CI.DESCRICAO = CL.CIDADE AND CI.UF = CL.UF",
    " WHERE C.ID_CUPOM = :P_ID_CUPOM"};

// Each product is rounded before it is summed, so VPROD_W07 equals the sum of the VPROD_I11 values
// of the item query: two lines of 1.5 x 0.33 give 0.50 each and 1.00 in total, not 0.99. VNF_W16
// starts from that same sum, less discounts, plus surcharges. For an issuer with CRT 1 the ICMS
// base is written as 0.00 unless :PEXISTECST900 is 1. There is no GROUP BY, so one row comes back
// even when the join finds no items.
const data::Strings kTagsNFCeTotais = {
    "SELECT CASE WHEN NVL(SUM(I.ICMS_BASE), 0) = 0 OR (MAX(E.CRT) = 1 AND :PEXISTECST900 = 0) THEN '0.00'",
    "            ELSE " VALOR("SUM(I.ICMS_BASE)") " END VBC_W03,",
    "       " VALOR("SUM(I.ICMS_VALOR)") " VICMS_W04, '0.00' VBCST_W05, '0.00' VST_W06,",
    "       CASE WHEN :PVERSAO_XML_NFE <> '3.10' THEN '0.00' END VFCPST_W06A,",
    "       CASE WHEN :PVERSAO_XML_NFE <> '3.10' THEN '0.00' END VFCPSTRET_W06B,",
    "       " VALOR("SUM(ROUND(I.QUANTIDADE * I.VALOR_UNITARIO, 2))") " VPROD_W07, '0.00' VII_W11, '0.00' VIPI_W12,",
    "       CASE WHEN :PVERSAO_XML_NFE <> '3.10' THEN '0.00' END VIPIDEVOL_W12A,",
    "       " VALOR("SUM(I.PIS_VALOR)") " VPIS_W13, " VALOR("SUM(I.COFINS_VALOR)") " VCOFINS_W14,",
    "       " VALOR("SUM(NVL(I.VALOR_ACRESCIMO, 0))") " VOUTRO_W15,",
    "       " VALOR("SUM(NVL(I.VALOR_DESCONTO, 0))") " VDESC_W10,",
    "       " VALOR("SUM(ROUND(I.QUANTIDADE * I.VALOR_UNITARIO, 2)) - SUM(NVL(I.VALOR_DESCONTO, 0)) + "
    "SUM(NVL(I.VALOR_ACRESCIMO, 0))") " VNF_W16,",
    "       CASE WHEN NVL(SUM(I.VALOR_TRIBUTOS_APROXIMADO), 0) > 0 THEN " VALOR("SUM(I.VALOR_TRIBUTOS_APROXIMADO)"),
    "            ELSE " VALOR("SUM(I.VALOR_TRIBUTOS)") " END vTotTrib_W16a,",
    "       CASE WHEN :PVERSAO_XML_NFE <> '3.10' THEN '0.00' END vICMSDeson_W04a,",
    "       CASE WHEN :PVERSAO_XML_NFE <> '3.10' THEN '0.00' END VFCP_W04H,",
    "       '0.00' VFRETE_W08, '0.00' VSEG_W09, '9' MODFRETE_X02, MAX(C.ID_CUPOM) ID_CUPOM",
    "  FROM KALDO_PDV.CUPOM C",
    "  JOIN KALDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = C.CODIGO_EMPRESA",
    "  JOIN KALDO_PDV.CUPOM_ITEM I ON I.ID_CUPOM = C.ID_CUPOM",
    " WHERE C.ID_CUPOM = :P_ID_CUPOM"};

// Returns one row per item, in item order. With CRT 1 the whole ICMS_CST goes out as CSOSN_N12A;
// otherwise it is padded to 3 and its last two digits become CST_N12, so both '60' and '160' give
// '60'. PIS and COFINS carry base, rate and value only for codes 01 and 02, and a missing code
// counts as 07. An NCM of seven digits gains a leading zero, while '99' stays as it is. The NVL
// pairs in the WHERE clause compare a parameter with itself and filter nothing; they put the names
// bound by gerarItensNFCe into the statement.
const data::Strings kTagsNFCeItem = {
    "SELECT TO_CHAR(I.NUMERO_ITEM) NITEM_H02, 'SEM GTIN' CEAN_I03, NVL(I.CODIGO_PRODUTO, TO_CHAR(I.SEQUENCIAL_PRODUTO))",
    "         CPROD_I02,",
    "       CASE WHEN I.NUMERO_ITEM = 1 AND NVL(PE.IDENTIFICACAO_AMBIENTE_NFCE, 2) = 2",
    "            THEN 'NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL' ELSE I.DESCRICAO END XPROD_I04,",
    "       CASE WHEN KALDO.SO_NUMERO(I.NCM) = '99' THEN '99' ELSE LPAD(KALDO.SO_NUMERO(I.NCM), 8, '0') END NCM_I05,",
    "       CASE WHEN I.CEST IS NOT NULL THEN LPAD(KALDO.SO_NUMERO(I.CEST), 7, '0') END CEST_I05c,",
    "       TO_CHAR(I.CFOP) CFOP_I08, I.UNIDADE UCOM_I09,",
    "       KALDO_PDV.FORMAT_VALOR_NFCE(I.QUANTIDADE, 4) QCOM_I10,",
    "       KALDO_PDV.FORMAT_VALOR_NFCE(I.VALOR_UNITARIO, 4) VUNCOM_I10A,",
    "       " VALOR("ROUND(I.QUANTIDADE * I.VALOR_UNITARIO, 2)") " VPROD_I11, 'SEM GTIN' cEANTrib_I12,",
    "       I.UNIDADE UTRIB_I13, KALDO_PDV.FORMAT_VALOR_NFCE(I.QUANTIDADE, 4) QTRIB_I14,",
    "       KALDO_PDV.FORMAT_VALOR_NFCE(I.VALOR_UNITARIO, 4) VUNTRIB_I14A,",
    "       TO_CHAR(DECODE(NVL(I.ICMS_ORIGEM, 0), 9, 0, NVL(I.ICMS_ORIGEM, 0))) ORIG_N11,",
    "       CASE WHEN E.CRT <> 1 THEN SUBSTR(LPAD(I.ICMS_CST, 3, '0'), 2, 2) END CST_N12,",
    "       CASE WHEN E.CRT <> 1 AND NVL(I.ICMS_BASE, 0) > 0 THEN '3' END MODBC_N13,",
    "       CASE WHEN E.CRT <> 1 AND NVL(I.ICMS_BASE, 0) > 0 THEN " VALOR("I.ICMS_BASE") " END VBC_N15,",
    "       CASE WHEN E.CRT <> 1 AND NVL(I.ICMS_BASE, 0) > 0 THEN " VALOR("I.ICMS_ALIQUOTA") " END PICMS_N16,",
    "       CASE WHEN E.CRT <> 1 AND NVL(I.ICMS_BASE, 0) > 0 THEN " VALOR("I.ICMS_VALOR") " END VICMS_N17,",
    "       CASE WHEN E.CRT = 1 THEN I.ICMS_CST END CSOSN_N12A,",
    "       NVL(I.PIS_CST, '07') CST_Q06,",
    "       CASE WHEN NVL(I.PIS_CST, '07') IN ('01', '02') THEN " VALOR("I.PIS_BASE") " END VBC_Q07,",
    "       CASE WHEN NVL(I.PIS_CST, '07') IN ('01', '02') THEN " VALOR("I.PIS_ALIQUOTA") " END PPIS_Q08,",
    "       CASE WHEN NVL(I.PIS_CST, '07') IN ('01', '02') THEN " VALOR("I.PIS_VALOR") " END VPIS_Q09,",
    "       NVL(I.COFINS_CST, '07') CST_S06,",
    "       CASE WHEN NVL(I.COFINS_CST, '07') IN ('01', '02') THEN " VALOR("I.COFINS_BASE") " END VBC_S07,",
    "       CASE WHEN NVL(I.COFINS_CST, '07') IN ('01', '02') THEN " VALOR("I.COFINS_ALIQUOTA") " END PCOFINS_S08,",
    "       CASE WHEN NVL(I.COFINS_CST, '07') IN ('01', '02') THEN " VALOR("I.COFINS_VALOR") " END VCOFINS_S11,",
    "       CASE WHEN NVL(I.VALOR_DESCONTO, 0) > 0 THEN " VALOR("I.VALOR_DESCONTO") " END VDESC_I17,",
    "       CASE WHEN NVL(I.VALOR_ACRESCIMO, 0) > 0 THEN " VALOR("I.VALOR_ACRESCIMO") " END VOUTRO_I17A,",
    "       '1' INDTOT_I17B,",
    "       CASE WHEN NVL(I.VALOR_TRIBUTOS_APROXIMADO, 0) > 0 THEN " VALOR("I.VALOR_TRIBUTOS_APROXIMADO"),
    "            ELSE " VALOR("I.VALOR_TRIBUTOS") " END vTotTrib_M02,",
    "       I.ID_CUPOM",
    "  FROM KALDO_PDV.CUPOM_ITEM I",
    "  JOIN KALDO_PDV.CUPOM C ON C.ID_CUPOM = I.ID_CUPOM",
    "  JOIN KALDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = C.CODIGO_EMPRESA",
    "  LEFT JOIN KALDO_PDV.EMPRESA PE ON PE.CODIGO_EMPRESA = C.CODIGO_EMPRESA",
    " WHERE I.ID_CUPOM = :P_ID_CUPOM AND NVL(:EMPRESA, 0) = NVL(:EMPRESA, 0)",
    "   AND NVL(:MODELO_DOC, ' ') = NVL(:MODELO_DOC, ' ') AND NVL(:AMBIENTE, ' ') = NVL(:AMBIENTE, ' ')",
    " ORDER BY I.NUMERO_ITEM"};

// The card brand's code by its name (first match in this order), 99 for any other.
#define BANDEIRAS                                                                                                     \
    "CASE WHEN INSTR(UPPER(T.BANDEIRA), 'VISA') > 0 THEN '01' WHEN INSTR(UPPER(T.BANDEIRA), 'MASTERCARD') > 0 THEN '02' " \
    "WHEN INSTR(UPPER(T.BANDEIRA), 'AMERICAN EXPRESS') > 0 THEN '03' "                                               \
    "WHEN INSTR(UPPER(T.BANDEIRA), 'SOROCRED') > 0 THEN '04' WHEN INSTR(UPPER(T.BANDEIRA), 'DINERS CLUB') > 0 THEN '05' " \
    "WHEN INSTR(UPPER(T.BANDEIRA), 'ELO') > 0 THEN '06' WHEN INSTR(UPPER(T.BANDEIRA), 'HIPERCARD') > 0 THEN '07' "   \
    "WHEN INSTR(UPPER(T.BANDEIRA), 'AURA') > 0 THEN '08' WHEN INSTR(UPPER(T.BANDEIRA), 'CABAL') > 0 THEN '09' "      \
    "WHEN INSTR(UPPER(T.BANDEIRA), 'ALELO') > 0 THEN '10' WHEN INSTR(UPPER(T.BANDEIRA), 'BANES CARD') > 0 THEN '11' " \
    "WHEN INSTR(UPPER(T.BANDEIRA), 'CALCARD') > 0 THEN '12' WHEN INSTR(UPPER(T.BANDEIRA), 'CREDZ') > 0 THEN '13' "   \
    "WHEN INSTR(UPPER(T.BANDEIRA), 'DISCOVER') > 0 THEN '14' WHEN INSTR(UPPER(T.BANDEIRA), 'GOODCARD') > 0 THEN '15' " \
    "WHEN INSTR(UPPER(T.BANDEIRA), 'GREENCARD') > 0 THEN '16' WHEN INSTR(UPPER(T.BANDEIRA), 'HIPER') > 0 THEN '17' " \
    "WHEN INSTR(UPPER(T.BANDEIRA), 'JCB') > 0 THEN '18' WHEN INSTR(UPPER(T.BANDEIRA), 'MAIS') > 0 THEN '19' "        \
    "WHEN INSTR(UPPER(T.BANDEIRA), 'MAXVAN') > 0 THEN '20' WHEN INSTR(UPPER(T.BANDEIRA), 'POLICARD') > 0 THEN '21' " \
    "WHEN INSTR(UPPER(T.BANDEIRA), 'REDECOMPRAS') > 0 THEN '22' WHEN INSTR(UPPER(T.BANDEIRA), 'SODEXO') > 0 THEN '23' " \
    "WHEN INSTR(UPPER(T.BANDEIRA), 'VALECARD') > 0 THEN '24' WHEN INSTR(UPPER(T.BANDEIRA), 'VEROCHEQUE') > 0 THEN '25' " \
    "WHEN INSTR(UPPER(T.BANDEIRA), 'VR') > 0 THEN '26' WHEN INSTR(UPPER(T.BANDEIRA), 'TICKET') > 0 THEN '27' "       \
    "ELSE '99' END"

// Returns one row per accepted payment. For cash (01), when the XML version does not start with 3,
// the change is added back: 47.50 received with 2.50 change gives vPag 50.00 and vTroco 2.50. Both
// columns must keep the same version test, or the two amounts stop matching. A payment with origin
// 'M' or none is taken as it is; another needs a 'CRT' card record and no 'CNC' record for the
// same payment. In the brand list HIPERCARD must stay ahead of HIPER, or it would become 17
// instead of 07.
const data::Strings kParteNFCe = {
    "SELECT F.CODIGO_FORMA_PGTO_SEFAZ tPag_YA02,",
    "       CASE WHEN F.CODIGO_FORMA_PGTO_SEFAZ = '99' AND " VIGENTE("2020.006", "1.20") " THEN F.DESCRICAO END",
    "         xPag_YA02a,",
    "       " VALOR("R.VALOR + CASE WHEN F.CODIGO_FORMA_PGTO_SEFAZ = '01' AND SUBSTR(:PVERSAO_XML, 1, 1) <> '3' "
    "THEN NVL(C.VALOR_TROCO, 0) ELSE 0 END") " vPag_YA03,",
    "       '1' tpIntegra_YA04a,",
    "       CASE WHEN " VIGENTE("2020.006", "1.10") " THEN NVL(:CNPJ_INTERMED, T.CNPJ_CREDENCIADORA) END CNPJ_YA05,",
    "       " BANDEIRAS " tBand_YA06,",
    "       T.CODIGO_AUTORIZACAO cAut_YA07,",
    "       CASE WHEN F.CODIGO_FORMA_PGTO_SEFAZ = '01' AND NVL(C.VALOR_TROCO, 0) > 0 AND SUBSTR(:PVERSAO_XML, 1, 1) <> '3'",
    "            THEN " VALOR("C.VALOR_TROCO") " END vTroco_YA09,",
    "       CASE WHEN " VIGENTE("2023.004", "1.11") " THEN KALDO.SO_NUMERO(E.CGC) END CNPJPag_YA03c,",
    "       CASE WHEN " VIGENTE("2023.004", "1.11") " THEN E.UF END UFPag_YA03d,",
    "       CASE WHEN " VIGENTE("2023.004", "1.11") " THEN T.CNPJ_CREDENCIADORA END CNPJReceb_YA07a,",
    "       C.ID_CUPOM",
    "  FROM KALDO_PDV.CUPOM_RECEBIMENTO R",
    "  JOIN KALDO_PDV.CUPOM C ON C.ID_CUPOM = R.ID_CUPOM",
    "  JOIN KALDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = C.CODIGO_EMPRESA",
    "  JOIN KALDO_PDV.FORMA_PAGAMENTO F ON F.ID_FORMA_PAGAMENTO = R.ID_FORMA_PAGAMENTO",
    "  LEFT JOIN KALDO_PDV.CUPOM_RECEBIMENTO_TEF T ON T.ID_CUPOM_RECEBIMENTO = R.ID_CUPOM_RECEBIMENTO AND T.OPERACAO = 'CRT'",
    " WHERE R.ID_CUPOM = :P_ID_CUPOM AND NVL(:ENVIOU_B25C, '0') = NVL(:ENVIOU_B25C, '0')",
    "   AND ((NVL(R.ORIGEM, 'M') = 'M')",
    "        OR (T.ID_CUPOM_RECEBIMENTO_TEF IS NOT NULL",
    "            AND NOT EXISTS (SELECT 1 FROM KALDO_PDV.CUPOM_RECEBIMENTO_TEF X",
    "                             WHERE X.ID_CUPOM_RECEBIMENTO = R.ID_CUPOM_RECEBIMENTO AND X.OPERACAO = 'CNC')))",
    " ORDER BY R.ID_CUPOM_RECEBIMENTO"};

// Gives the change as a tag of its own, 0 when the coupon has none. gerarNFCe runs it only for
// NF-e version 3.10.
const data::Strings kTagsNFCeExtra = {
    "SELECT " VALOR("NVL(C.VALOR_TROCO, 0)") " ValorTroco, C.ID_CUPOM FROM KALDO_PDV.CUPOM C WHERE C.ID_CUPOM = :P_ID_CUPOM"};

// MAX without GROUP BY returns one row even when no item has code 900, with EXISTE null. The
// caller must therefore test the value for null; testing for an empty result is not enough.
const data::Strings kExisteCST900 = {
    "SELECT MAX(I.ID_CUPOM) EXISTE FROM KALDO_PDV.CUPOM_ITEM I",
    " WHERE I.ID_CUPOM = :P_ID_CUPOM AND I.ICMS_CST = '900'"};

// Scope guard that closes a query when the block ends, also when an exception leaves it. It only
// holds a reference, so the query must outlive the guard.
struct Fecha {
    data::Query& q;
    // Runs on the normal end of a method and on the Abort in gerarPagamentosNFCe alike, so the
    // methods need no close calls on their exits.
    ~Fecha() { q.close(); }
};

// The text has two uses: it is bound as PTIPO_ENVIO, which the head query puts before the access
// key, and its length tells gerarNFCe how much to cut off again. Any value other than teNFCE gives
// "NFE".
std::string tipoEnvio(TTipoEnvioNFCe t) { return t == TTipoEnvioNFCe::teNFCE ? "NFCE" : "NFE"; }

} // namespace

// Returns the first letter of the environment, or an empty string when it cannot be found. The
// caption on the form comes first; the manager is asked only when that is blank. Callers must
// handle the empty result: gerarPagamentosNFCe turns it into "P", while gerarNFCe binds it as it
// is.
std::string TF_eDoc::ambienteNFCe() {
    std::string a = rtl::trim(lblAmbiente->caption());
    if (a.empty()) {
        try {
            a = ValidarStatusNFCe(manager_.get("/ManagerAPIWeb/nfce/status")).Ambiente;
        } catch (const std::exception&) {
            // A status request that fails leaves the environment unknown and does not stop the
            // coupon.
            a.clear();
        }
    }
    return rtl::copy(a, 1, 1);
}

// Fills nfce.NFCe and nfce.chave_acesso from nfce.id_NFCe and nfce.TipoEnvio. The order of the
// calls matters: the head must be in the list before the payments, because gerarPagamentosNFCe
// searches it for the intermediary tag and may remove that line. Nothing is stored here;
// gravarTX2NFCe writes the finished list to the coupon.
void TF_eDoc::gerarNFCe(edoc::TNFCe& nfce, ui::Memo* mmFita) {
    const double id = nfce.id_NFCe;
    const std::string ambiente = ambienteNFCe();
    // Replaces whatever the list held, so generating the same coupon again does not append a
    // second block.
    nfce.NFCe = {"INCLUIR"};
    const double empresa = empresaCupom(id);
    const std::string modelo = edoc::modeloDocumentoCupom(id, bancoPDV());
    data::Query& cst = consultaPDV("Q_existeCST900_NFCe", kExisteCST900);
    cst.close();
    cst.paramByName("P_ID_CUPOM").setFloat(id);
    cst.open();
    // Both tests are needed: the MAX query returns a row with a null when no item has the code.
    const bool cst900 = !cst.isEmpty() && !cst.fieldByName("EXISTE").isNull();

    // The parameter set is shared by the methods of the form and is reused while it is open. The
    // next statement dereferences the pointer, so abrirParametrosPDV must have set it by then.
    if (!Q_Parametros_NFCe_DBE || !Q_Parametros_NFCe_DBE->active())
        abrirParametrosPDV(int(empresa), 0);
    data::Query& par = *Q_Parametros_NFCe_DBE;
    // Two versions are kept apart: VERSAO_XML_NFCE for the NFC-e and VERSAO_XML for the NF-e.
    // Without a parameter row both are empty, so the later tests for "4.00" and "3.10" fail: an
    // NF-e then gets no payments and the change line is not added.
    const std::string versaoNFCe = par.isEmpty() ? std::string() : par.fieldByName("VERSAO_XML_NFCE").asString();
    const std::string versaoNFe = par.isEmpty() ? std::string() : par.fieldByName("VERSAO_XML").asString();

    data::Query& cab = consultaPDV("Q_TagsNFCe", kTagsNFCe);
    // Declared before open(), so the query is closed even if opening it or a later step throws.
    // The rows stay readable until the end of the method, where the tags are copied from them.
    Fecha fecha{cab};
    cab.close();
    cab.paramByName("P_ID_CUPOM").setFloat(id);
    cab.paramByName("PVERSAO_XML").setString(versaoNFCe);
    cab.paramByName("PVERSAO_XML_NFE").setString(versaoNFe);
    // This must be the same text whose length is cut from ID_A03 below; otherwise chave_acesso
    // would begin with part of the prefix or lose digits.
    cab.paramByName("PTIPO_ENVIO").setString(tipoEnvio(nfce.TipoEnvio == TTipoEnvioNFCe::teNFCE ? TTipoEnvioNFCe::teNFCE
                                                                                                : TTipoEnvioNFCe::TeNFE));
    cab.paramByName("AMBIENTE").setString(ambiente);
    cab.paramByName("EMPRESA").setFloat(empresa);
    // A missing model is bound as null, so that the NVL in the head query falls back to '65'.
    cab.paramByName("MODELO_DOC").setValue(modelo.empty() ? Value() : Value(modelo));
    cab.open();

    data::Query& tot = consultaPDV("Q_TagsNFCe_Soma_Totais", kTagsNFCeTotais);
    Fecha fechaTot{tot};
    tot.close();
    tot.paramByName("P_ID_CUPOM").setFloat(id);
    tot.paramByName("PVERSAO_XML_NFE").setString(versaoNFe);
    // The flag goes in as a number because the totals query compares it with 0.
    tot.paramByName("PEXISTECST900").setInteger(cst900 ? 1 : 0);
    tot.open();

    std::string id03 = cab.fieldByName("ID_A03").asString();
    // Cuts the prefix off the identifier: four characters for "NFCE", three for "NFE". The min
    // keeps substr within the string, which would otherwise throw when ID_A03 is empty.
    nfce.chave_acesso = id03.substr(std::min(id03.size(), tipoEnvio(nfce.TipoEnvio == TTipoEnvioNFCe::teNFCE
                                                                        ? TTipoEnvioNFCe::teNFCE
                                                                        : TTipoEnvioNFCe::TeNFE)
                                                              .size()));
    // The state code goes along with the head because DHEMI_B09 is a time and has to be written in
    // the issuer's zone. The totals have no time column and need none.
    adicionarTags(nfce.NFCe, cab, cab.fieldByName("CUF_B02").asString());
    adicionarTags(nfce.NFCe, tot);
    gerarItensNFCe(nfce.NFCe, mmFita, id);
    // An NFC-e gets its payments in every version, an NF-e only when its version is exactly
    // "4.00". The items are already in the list at this point, so the payment parts follow them.
    if (nfce.TipoEnvio == TTipoEnvioNFCe::teNFCE || (versaoNFe == "4.00" && nfce.TipoEnvio == TTipoEnvioNFCe::TeNFE))
        gerarPagamentosNFCe(nfce.NFCe, id);
    // The printer line is for an NFC-e with print form "E" and a printer name that is not blank.
    // The trim serves the test only; the name is written as it is stored.
    if (nfce.TipoEnvio == TTipoEnvioNFCe::teNFCE && !par.isEmpty() && par.fieldByName("FORMA_IMPRESSAO").asString() == "E" &&
        !rtl::trim(par.fieldByName("NFCE_IMPRESSORA").asString()).empty())
        nfce.NFCe.push_back("Impressora=" + par.fieldByName("NFCE_IMPRESSORA").asString());
    gerarEmailNFCe(nfce.NFCe, mmFita, nfce.TipoEnvio, id);
    nfce.NFCe.push_back("SALVAR");
    // The change line follows SALVAR and so lies outside the block that INCLUIR opened. The test
    // reads the NF-e version, whichever type is being sent.
    if (versaoNFe == "3.10") {
        data::Query& extra = consultaPDV("Q_TagsNFCeExtra", kTagsNFCeExtra);
        Fecha fechaExtra{extra};
        extra.close();
        extra.paramByName("P_ID_CUPOM").setFloat(id);
        extra.open();
        adicionarTags(nfce.NFCe, extra);
    }
}

// Appends one block from INCLUIRITEM to SALVARITEM for each row, in the order of the query. A
// coupon without items adds nothing to the list.
void TF_eDoc::gerarItensNFCe(std::vector<std::string>& lista, ui::Memo* mmFita, double idCupom) {
    (void)mmFita;
    data::Query& itens = consultaPDV("Q_TagsNFCeItem", kTagsNFCeItem);
    Fecha fecha{itens};
    itens.close();
    std::string modelo = edoc::modeloDocumentoCupom(idCupom, bancoPDV());
    itens.paramByName("MODELO_DOC").setValue(modelo.empty() ? Value() : Value(modelo));
    // The value has no effect on the rows, since the item query only compares this parameter with
    // itself. The test-environment text on item 1 depends on the company's stored setting instead.
    itens.paramByName("AMBIENTE").setString("P");
    itens.paramByName("EMPRESA").setFloat(empresaCupom(idCupom));
    itens.paramByName("P_ID_CUPOM").setFloat(idCupom);
    itens.open();
    for (itens.first(); !itens.eof(); itens.next()) {
        lista.push_back("INCLUIRITEM");
        adicionarTags(lista, itens);
        lista.push_back("SALVARITEM");
    }
}

// Appends a YA part for each payment and at most one YB part for the intermediary. It reads its
// flag from the head already in the list, so it relies on gerarNFCe having added those tags first.
void TF_eDoc::gerarPagamentosNFCe(std::vector<std::string>& lista, double idCupom) {
    std::string flag = "0";
    auto linhaIntermediador = lista.end();
    for (auto it = lista.begin(); it != lista.end(); ++it)
        if (rtl::sameText(it->substr(0, it->find('=')), "indIntermed_b25c")) {
            // The position is kept so that the line can be erased below. It stays valid only while
            // the list is unchanged, so the erase has to come before the first push_back.
            linhaIntermediador = it;
            // "indIntermed_b25c=1" sets the flag; with "=0", or with no such line, it stays "0"
            // and no YB part is written.
            if (it->substr(it->find('=') + 1) == "1") flag = "1";
        }
    const double categoria = retornaCategoriaCupom(idCupom);
    const std::string cnpj = retornaCNPJIntermediadorPDV(categoria);
    const std::string perfil = retornaIdentificacaoPerfilPDV(categoria);
    std::string ambiente = ambienteNFCe();
    if (ambiente.empty()) ambiente = "P";
    const double empresa = empresaCupom(idCupom);
    std::string modelo = edoc::modeloDocumentoCupom(idCupom, bancoPDV());
    // Uses the same note, the same version 1 and the same default model 65 as the intermediary
    // column of the head query. Change them together, or the tag and the YB part could follow
    // different dates.
    rtl::DateTime vigencia = dataVigenciaNotaTecnicaPDV("2020.006", empresa, modelo.empty() ? "65" : modelo, 1,
                                                        ambiente, bancoPDV());
    // A date up to 1 January 2021 counts as no date at all. Otherwise the note applies from the
    // moment the server clock reaches it: with 5 April 2021, the last second of 4 April is still
    // outside and midnight is inside.
    bool vigente = vigencia > rtl::DateTime::encode(2021, 1, 1) && !(U_KALDO::ServerDateTime() < vigencia);
    if (!vigente) {
        // Takes the tag out of the head and resets the flag together with it, so that the head and
        // the YB part agree.
        if (linhaIntermediador != lista.end()) lista.erase(linhaIntermediador);
        flag = "0";
    }

    data::Query& partes = consultaPDV("Q_ParteNFCe", kParteNFCe);
    Fecha fecha{partes};
    partes.close();
    partes.paramByName("P_ID_CUPOM").setFloat(idCupom);
    // Without a parameter row the version is empty, which Oracle treats as null. The version test
    // in the payment query then does not hold, and the change is neither added to the cash amount
    // nor written as vTroco.
    partes.paramByName("PVERSAO_XML").setString(Q_Parametros_NFCe_DBE && !Q_Parametros_NFCe_DBE->isEmpty()
                                                    ? Q_Parametros_NFCe_DBE->fieldByName("VERSAO_XML_NFCE").asString()
                                                    : std::string());
    partes.paramByName("ENVIOU_B25C").setString(flag);
    // Bound as null when there is no intermediary, so that the NVL in the query falls back to the
    // CNPJ on the card record.
    partes.paramByName("CNPJ_INTERMED").setValue(cnpj.empty() ? Value() : Value(cnpj));
    partes.paramByName("EMPRESA").setFloat(empresa);
    partes.paramByName("MODELO_DOC").setValue(modelo.empty() ? Value() : Value(modelo));
    partes.paramByName("AMBIENTE").setString(ambiente);
    partes.open();
    if (!partes.isEmpty()) {
        std::string codigo = partes.fieldByName("tPag_YA02").asString();
        // These codes exist only from the date of the note. With a date of 5 April 2021, code 17
        // is refused on 4 April and accepted on 5 April, because rtl::date() has no time part.
        if ((codigo == "16" || codigo == "17" || codigo == "18" || codigo == "19") && rtl::date() < vigencia) {
            exibirLog("Atenção! Os Códigos de Meio de Pagamento (16, 17, 18 e 19) só estarão válidos a partir do dia " +
                          rtl::dateTimeToStr(vigencia) + " para o ambiente de " + ambiente + ".",
                      ui::clRed);
            // Leaves gerarNFCe as well, which does not catch it. The list then stays without its
            // payment parts and without SALVAR, so it must not be used after this exception. The
            // reason is logged first because Abort carries no message of its own.
            throw rtl::Abort();
        }
    }
    // Opened even when the flag is "0"; the flag is passed to it as a parameter and tested again
    // before the part is written.
    data::Query& yb = *Q_Parte_YB;
    Fecha fechaYB{yb};
    yb.close();
    yb.paramByName("ENVIOU_B25C").setString(flag);
    yb.paramByName("CNPJ_INTERMED").setValue(cnpj.empty() ? Value() : Value(cnpj));
    yb.paramByName("ID_PERFIL").setValue(perfil.empty() ? Value() : Value(perfil));
    yb.open();
    for (partes.first(); !partes.eof(); partes.next()) {
        lista.push_back("INCLUIRPARTE=YA");
        adicionarTags(lista, partes);
        lista.push_back("SALVARPARTE=YA");
    }
    // The intermediary part comes after the last payment and needs both the flag and a row from
    // the query.
    if (flag == "1" && !yb.isEmpty()) {
        lista.push_back("INCLUIRPARTE=YB");
        adicionarTags(lista, yb);
        lista.push_back("SALVARPARTE=YB");
    }
}

// Appends address, subject, text and the PDF switch, worded for the type being sent. A coupon with
// no address, or a blank one, gets none of these lines, so an e-mail section is either complete or
// absent.
void TF_eDoc::gerarEmailNFCe(std::vector<std::string>& lista, ui::Memo* mmFita, TTipoEnvioNFCe TipoEnvio,
                             double idCupom) {
    (void)mmFita;
    data::Query& q = consultaPDV("Q_EmailCupom", {"SELECT EMAIL FROM KALDO_PDV.CUPOM WHERE ID_CUPOM = :ID_CUPOM"});
    q.close();
    q.paramByName("ID_CUPOM").setFloat(idCupom);
    q.open();
    std::string email = q.isEmpty() ? std::string() : rtl::trim(q.field(0).asString());
    if (email.empty()) return;
    lista.push_back("EmailDestinatario=" + email);
    if (TipoEnvio == TTipoEnvioNFCe::teNFCE) {
        lista.push_back("Assunto= Você recebeu uma NFC-e!");
        lista.push_back("Texto=Segue em anexo o XML e o PDF da NFC-e");
    } else {
        lista.push_back("Assunto= Você recebeu uma NF-e!");
        lista.push_back("Texto=Segue em anexo o XML e o PDF da NF-e");
    }
    lista.push_back("AnexaPDF=1");
}

// Stores the list in TXT2 of the coupon given by id_NFCe. A database error is swallowed: the
// caller carries on and is not told that the text was not stored.
void TF_eDoc::gravarTX2NFCe(const edoc::TNFCe& nfce) {
    try {
        std::string texto;
        // The line break goes before each element except the first, so the text does not end with
        // one: INCLUIR and SALVAR become "INCLUIR\r\nSALVAR". An empty list gives an empty text.
        for (size_t i = 0; i < nfce.NFCe.size(); ++i) texto += (i ? "\r\n" : "") + nfce.NFCe[i];
        data::Query& q = consultaPDV("Q_GravaTX2Cupom", {"UPDATE KALDO_PDV.CUPOM SET TXT2 = :TXT2 WHERE ID_CUPOM = :ID_CUPOM"});
        q.close();
        q.paramByName("TXT2").setMemo(texto);
        q.paramByName("ID_CUPOM").setFloat(nfce.id_NFCe);
        q.execSql();
    } catch (const std::exception&) {
    }
}
