// The CT-e as TX2 text: the batch envelope, the head block and the repeatable groups, each
// from a tag query built from a table of (tag, expression). Queries read the CT-e with its
// parties (KALDO_FIS.V_CTE) and decide by the company's CT-e layout (3.00, 4.00 or older);
// the last column of each query is its key and never becomes a line.
#include "edoc/Tx2Consultas.h"
#include "edoc/U_eDoc.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Hash.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/files/Settings.h"
#include "platform/net/Base64.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"

using data::Value;
using edoc::tx2::abre;
using edoc::tx2::Fecha;

namespace {

// The company's CT-e layout and the decisions the queries take on it.
#define LAYOUT "NVL(TRIM(P.VERSAO_CTE_MODAL), ' ')"
// LAYOUT turns a null or blank version into one space, so these comparisons give true or false and
// never unknown. All of them need the alias P for the parameters in the query that uses them.
#define V3 LAYOUT " = '3.00'"
#define V4 LAYOUT " = '4.00'"
#define V34 LAYOUT " IN ('3.00', '4.00')"
// A company with no version, or with no parameters row at all, counts as an older layout: ' ' is
// not in the list. Without the NVL in LAYOUT the NOT IN would be unknown and each tag of the older
// layouts would come out null.
#define ANTIGO LAYOUT " NOT IN ('3.00', '4.00')"
// There is no ELSE, so the column is NULL when the condition fails. The writer relies on this: a
// null MOD_605 or XCAMPO_89 selects the group name. The arguments are pasted as adjacent string
// literals, so each must be a literal or a macro that yields one.
#define SE(cond, expr) "CASE WHEN " cond " THEN " expr " END"
#define VALOR(c) "TO_CHAR(" c ", 'FM99999999999990.00')"
#define TAXA(c) "TO_CHAR(" c ", 'FM999999999990.00')"
// Drops the time of day: 5 March 2024 14:30 gives "2024-03-05".
#define DATA(c) "TO_CHAR(" c ", 'YYYY-MM-DD')"
// A null type counts as 0, a normal CT-e. Types 1 (complement) and 2 (annulment) fail the test, so
// tags and groups guarded by it are left out for them.
#define NORMAL_OU_SUBST "NVL(V.TIPO_CTE, 0) IN (0, 3)"
// A null environment, or a company without a parameters row, counts as homologation; only an
// explicit 1 puts the real names in the document.
#define HOMOLOGACAO "NVL(P.IDENTIFICACAO_AMBIENTE_NFE, 2) <> 1"
// A party's name in a homologation environment: the fixed text, or in 4.00 the sender's name.
#define NOME(c)                                                                                                       \
    "CASE WHEN " HOMOLOGACAO " THEN CASE WHEN " V4 " THEN V.REM_NOME ELSE "                                          \
    "'CT-E EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL' END ELSE " c " END"
// A field of the party that pays, by its role.
#define TOMA(f)                                                                                                       \
    "DECODE(V.TOMADOR_PAPEL, 0, V.REM_" f ", 1, V.EXPED_" f ", 2, V.RECEB_" f ", 3, V.DEST_" f ", V.TOM_" f ")"
// With TOMADOR_PAPEL = 1 this reads V.EXPED_CONTRIBUINTE_ICMS = 1; a role outside 0 to 3, or a
// null one, falls to the V.TOM_ column. A null flag satisfies neither this test nor its NOT.
#define CONTRIBUINTE TOMA("CONTRIBUINTE_ICMS") " = 1"
// CNPJ and CPF pick the tag by length, so at most one of the two is filled for a party, and
// neither for a document of another length. The test needs bare digits: a CPF with its punctuation
// also has 14 characters and would pass as a CNPJ.
#define CNPJ(p) "CASE WHEN LENGTH(V." p "_CPF_CNPJ) = 14 THEN V." p "_CPF_CNPJ END"
#define CPF(p) "CASE WHEN LENGTH(V." p "_CPF_CNPJ) = 11 THEN V." p "_CPF_CNPJ END"
// True when the CT-e is not under Simples Nacional and its tax situation is in the list. The
// argument is a list of quoted codes pasted into the IN; its commas sit inside one string literal,
// so the preprocessor still sees a single argument. A null CST matches no list.
#define ICMS(cst) "NVL(V.ICMS_SIMPLES_NACIONAL, 0) <> 1 AND V.CST_ICMS IN (" cst ")"
// Expands to two rows of the column table, the exempted value and the benefit code, for layouts
// 3.00 and 4.00 only. The arguments v and b are the tag names, which differ from one ICMS group to
// the next.
#define DESONERACAO(cst, v, b) {v, SE(V34 " AND " ICMS(cst), VALOR("V.VALOR_ICMS_DESONERADO"))}, {b, SE(V34 " AND " ICMS(cst), "V.CODIGO_BENEFICIO_FISCAL")}
// The rate is stored as text, so it is converted before the comparison: "12.5" becomes "12,5" and
// then a number. This needs a session whose decimal sign is the comma; with another one TO_NUMBER
// raises an error and the head query fails. A null rate counts as 0 and leaves the whole group
// out.
#define DIFAL "NVL(TO_NUMBER(REPLACE(V.DIFA_ALIQUOTA_UF_DESTINO, '.', ',')), 0) > 0"
// Guards both technician hash tags. gerarTX2CTe tests the same flag before it computes the value
// bound to :hashCSRT; with the flag off, the id and the hash are both null.
#define HASH "NVL(P.ENVIA_HASH_RESP_TECNICO, 0) = 1"

// A party's address tags, by its prefix in V_CTE.
#define ENDERECO(p, lgr, nro, cpl, bairro, cmun, xmun, cep, uf)                                                         \
    {lgr, "V." p "_ENDERECO"}, {nro, "V." p "_NUMERO"}, {cpl, "V." p "_COMPLEMENTO"}, {bairro, "V." p "_BAIRRO"},      \
        {cmun, "V." p "_CODIGO_MUNICIPIO"}, {xmun, "V." p "_CIDADE"}, {cep, "V." p "_CEP"}, {uf, "V." p "_UF"}

using Colunas = std::vector<std::pair<std::string, std::string>>;

// The head block: identification, payer, issuer, parties, values, ICMS, types and technician.
const Colunas& colunasCabecalho() {
    // Built once, on the first call, and shared afterwards. The order of the rows is the order of
    // the columns, and id_cte must stay last because the last column is the key. The number after
    // each underscore keeps columns apart that share a tag name, such as cnpj_95 and cnpj_112.
    // gerarTX2CTe reads id_3, cUF_5 and versao_2 by name, so renaming one of these breaks it.
    static const Colunas c = {
        // Identification.
        {"versao_2", "CASE WHEN " V34 " THEN TRIM(P.VERSAO_CTE_MODAL) ELSE '2.00' END"},
        {"id_3", "'CTe' || V.CHAVE_ACESSO"},
        {"cUF_5", "SUBSTR(V.CHAVE_ACESSO, 1, 2)"},
        {"cCT_6", "SUBSTR(V.CHAVE_ACESSO, 36, 8)"},
        {"CFOP_7", "V.CFOP"},
        {"natOp_8", "V.NATUREZA_OPERACAO"},
        {"forpag_9", SE(ANTIGO, "NVL(V.FORMA_PAGAMENTO, 0)")},
        {"mod_10", "NVL(V.MODELO_DOCUMENTO_FISCAL, '57')"},
        {"serie_11", "V.SERIE"},
        {"nCT_12", "V.NUMERO_DOCUMENTO"},
        {"dhEmi_13", "V.DATA_EMISSAO"},
        {"tpImp_14", "NVL(V.TIPO_IMPRESSAO, 1)"},
        {"tpEmis_15", "NVL(V.FORMA_EMISSAO, 1)"},
        {"cDV_16", "SUBSTR(V.CHAVE_ACESSO, 44, 1)"},
        {"tpAmb_17", "NVL(P.IDENTIFICACAO_AMBIENTE_NFE, 2)"},
        {"tpCTE_18", "NVL(V.TIPO_CTE, 0)"},
        {"chCTE_1414", SE(V3 " AND V.TIPO_CTE = 1", "V.CHAVE_CTE_COMPLEMENTADO")},
        {"procEmi_19", "0"},
        {"verProc_20", "NVL(P.VERSAO_PROCESSO, 'Brenvo')"},
        {"RefCTE_21", SE(ANTIGO, "V.CHAVE_CTE_REFERENCIADO")},
        {"cMunEnv_672", "V.EMIT_CODIGO_MUNICIPIO"},
        {"xMunEnv_673", "V.EMIT_CIDADE"},
        {"UFEnv_674", "V.EMIT_UF"},
        {"modal_25", "NVL(V.MODAL, '01')"},
        {"tpServ_26", "NVL(V.TIPO_SERVICO, 0)"},
        {"cMunIni_27", "V.MUNICIPIO_INICIO_CODIGO"},
        {"xMunIni_28", "V.MUNICIPIO_INICIO_NOME"},
        {"UFini_29", "V.MUNICIPIO_INICIO_UF"},
        {"cMunFim_30", "V.MUNICIPIO_FIM_CODIGO"},
        {"xMunFim_31", "V.MUNICIPIO_FIM_NOME"},
        {"UFFim_32", "V.MUNICIPIO_FIM_UF"},
        {"retira_33", "NVL(V.RETIRA, 1)"},
        {"indIEToma_1406", SE(V34, "CASE WHEN NVL(" TOMA("CONTRIBUINTE_ICMS") ", 1) <> 1 THEN 9 WHEN UPPER(TRIM(" TOMA(
                                       "IE") ")) = 'ISENTO' THEN 2 ELSE 1 END")},
        // Payer: its role, or another party's own data.
        {"toma_36", SE("V.TOMADOR_PAPEL BETWEEN 0 AND 3", "V.TOMADOR_PAPEL")},
        {"toma_38", SE("V.TOMADOR_PAPEL = 4", "4")},
        {"cnpj_39", SE("V.TOMADOR_PAPEL = 4", CNPJ("TOM"))},
        {"cpf_40", SE("V.TOMADOR_PAPEL = 4", CPF("TOM"))},
        {"IE_41", SE("V.TOMADOR_PAPEL = 4", "V.TOM_IE")},
        {"xNome_42", SE("V.TOMADOR_PAPEL = 4", "V.TOM_NOME")},
        {"xFant_43", SE("V.TOMADOR_PAPEL = 4", "V.TOM_FANTASIA")},
        {"fone_44", SE("V.TOMADOR_PAPEL = 4", "V.TOM_FONE")},
        {"xlgr_46", SE("V.TOMADOR_PAPEL = 4", "V.TOM_ENDERECO")},
        {"nro_47", SE("V.TOMADOR_PAPEL = 4", "V.TOM_NUMERO")},
        {"xcpl_48", SE("V.TOMADOR_PAPEL = 4", "V.TOM_COMPLEMENTO")},
        {"xBairro_49", SE("V.TOMADOR_PAPEL = 4", "V.TOM_BAIRRO")},
        {"cMun_50", SE("V.TOMADOR_PAPEL = 4", "V.TOM_CODIGO_MUNICIPIO")},
        {"xMun_51", SE("V.TOMADOR_PAPEL = 4", "V.TOM_CIDADE")},
        {"cep_52", SE("V.TOMADOR_PAPEL = 4", "V.TOM_CEP")},
        {"uf_53", SE("V.TOMADOR_PAPEL = 4", "V.TOM_UF")},
        {"cPais_54", SE("V.TOMADOR_PAPEL = 4", "V.TOM_CODIGO_PAIS")},
        {"xPais_55", SE("V.TOMADOR_PAPEL = 4", "V.TOM_PAIS")},
        {"Email_601", SE("V.TOMADOR_PAPEL = 4", "V.TOM_EMAIL")},
        // Contingency and remarks.
        {"dhCont_602", "V.CONTINGENCIA_DATA"},
        {"xJust_603", "V.CONTINGENCIA_JUSTIFICATIVA"},
        {"xObs_87", "V.OBSERVACOES_GERAIS"},
        // Issuer.
        {"cnpj_95", "V.EMIT_CPF_CNPJ"},
        {"ie_96", "V.EMIT_IE"},
        {"xNome_97", NOME("V.EMIT_NOME")},
        {"xFant_98", "V.EMIT_FANTASIA"},
        ENDERECO("EMIT", "xLgr_100", "nro_101", "xCpl_102", "xBairro_103", "cMun_104", "xMun_105", "cep_106", "uf_107"),
        {"fone_110", "V.EMIT_FONE"},
        {"CRT_1573", SE(V4, "V.EMIT_CRT")},
        // Sender.
        {"cnpj_112", CNPJ("REM")},
        {"cpf_113", CPF("REM")},
        {"ie_114", "V.REM_IE"},
        {"xNome_115", "CASE WHEN " HOMOLOGACAO " AND NOT " V4
                      " THEN 'CT-E EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL' ELSE V.REM_NOME END"},
        {"xFant_116", "V.REM_FANTASIA"},
        {"fone_117", "V.REM_FONE"},
        ENDERECO("REM", "xLgr_119", "nro_120", "xCpl_121", "xBairro_122", "cMun_123", "xMun_124", "cep_125", "uf_126"),
        {"cPais_127", SE("V.REMETENTE_ID_ENTIDADE IS NOT NULL", "V.REM_CODIGO_PAIS")},
        {"xPais_128", SE("V.REMETENTE_ID_ENTIDADE IS NOT NULL", "V.REM_PAIS")},
        {"email_604", "V.REM_EMAIL"},
        // Dispatcher.
        {"cnpj_165", CNPJ("EXPED")},
        {"cpf_166", CPF("EXPED")},
        {"ie_167", "V.EXPED_IE"},
        {"xNome_168", SE("V.EXPED_CPF_CNPJ IS NOT NULL", NOME("V.EXPED_NOME"))},
        {"fone_169", "V.EXPED_FONE"},
        ENDERECO("EXPED", "xLgr_171", "nro_172", "xCpl_173", "xBairro_174", "cMun_175", "xMun_176", "CEP_177", "UF_178"),
        {"cpais_179", SE("V.EXPEDIDOR_ID_ENTIDADE IS NOT NULL", "V.EXPED_CODIGO_PAIS")},
        {"xPais_180", SE("V.EXPEDIDOR_ID_ENTIDADE IS NOT NULL", "V.EXPED_PAIS")},
        // Receiver.
        {"cnpj_182", CNPJ("RECEB")},
        {"cpf_183", CPF("RECEB")},
        {"ie_184", "V.RECEB_IE"},
        {"xNome_185", SE("V.RECEB_CPF_CNPJ IS NOT NULL", NOME("V.RECEB_NOME"))},
        {"fone_186", "V.RECEB_FONE"},
        ENDERECO("RECEB", "xLgr_188", "nro_189", "xCpl_190", "xBairro_191", "cMun_192", "xMun_193", "CEP_194", "UF_195"),
        {"cpais_196", SE("V.RECEBEDOR_ID_ENTIDADE IS NOT NULL", "V.RECEB_CODIGO_PAIS")},
        {"xPais_197", SE("V.RECEBEDOR_ID_ENTIDADE IS NOT NULL", "V.RECEB_PAIS")},
        // Recipient.
        {"cnpj_199", CNPJ("DEST")},
        {"cpf_200", CPF("DEST")},
        {"ie_201", "V.DEST_IE"},
        {"xNome_202", NOME("V.DEST_NOME")},
        {"fone_203", "V.DEST_FONE"},
        {"isuf_204", "V.DEST_SUFRAMA"},
        ENDERECO("DEST", "xLgr_206", "nro_207", "xCpl_208", "xBairro_209", "cMun_210", "xMun_211", "cep_212", "uf_213"),
        {"cPais_214", SE("V.DESTINATARIO_ID_ENTIDADE IS NOT NULL", "V.DEST_CODIGO_PAIS")},
        {"xPais_215", SE("V.DESTINATARIO_ID_ENTIDADE IS NOT NULL", "V.DEST_PAIS")},
        {"email_608", "V.DEST_EMAIL"},
        // Pickup place (older layouts).
        {"cnpj_217", SE(ANTIGO " AND V.RETIRADA_DIFERENTE = 1", "V.RETIRADA_CNPJ")},
        {"xNome_219", SE(ANTIGO " AND V.RETIRADA_DIFERENTE = 1", "V.RETIRADA_NOME")},
        {"xLgr_220", SE(ANTIGO " AND V.RETIRADA_DIFERENTE = 1", "V.RETIRADA_ENDERECO")},
        {"nro_221", SE(ANTIGO " AND V.RETIRADA_DIFERENTE = 1", "V.RETIRADA_NUMERO")},
        {"xBairro_223", SE(ANTIGO " AND V.RETIRADA_DIFERENTE = 1", "V.RETIRADA_BAIRRO")},
        {"cMun_224", SE(ANTIGO " AND V.RETIRADA_DIFERENTE = 1", "V.RETIRADA_CODIGO_MUNICIPIO")},
        {"xMun_225", SE(ANTIGO " AND V.RETIRADA_DIFERENTE = 1", "V.RETIRADA_CIDADE")},
        {"uf_226", SE(ANTIGO " AND V.RETIRADA_DIFERENTE = 1", "V.RETIRADA_UF")},
        // Service value.
        {"vTPrest_228", VALOR("NVL(V.VALOR_PREST_SERVICO_TOTAL, 0)")},
        {"vRec_229", VALOR("NVL(V.VALOR_RECEBER, V.VALOR_PREST_SERVICO_TOTAL)")},
        // ICMS, one group by the tax situation.
        {"cst_609", SE(ICMS("'00'"), "V.CST_ICMS")},
        {"vBC_610", SE(ICMS("'00'"), VALOR("V.BASE_ICMS"))},
        {"pICMS_611", SE(ICMS("'00'"), TAXA("V.ALIQUOTA_ICMS"))},
        {"vICMS_612", SE(ICMS("'00'"), VALOR("V.VALOR_ICMS"))},
        {"cst_613", SE(ICMS("'20'"), "V.CST_ICMS")},
        {"pRedBC_614", SE(ICMS("'20'"), TAXA("NVL(V.PERCENTUAL_REDUCAO_BC, 0)"))},
        {"vBC_615", SE(ICMS("'20'"), VALOR("V.BASE_ICMS"))},
        {"pICMS_616", SE(ICMS("'20'"), TAXA("V.ALIQUOTA_ICMS"))},
        {"vICMS_617", SE(ICMS("'20'"), VALOR("V.VALOR_ICMS"))},
        DESONERACAO("'20'", "vICMSDeson_522", "cBenef_523"),
        {"cst_618", SE(ICMS("'40', '41', '51'"), "V.CST_ICMS")},
        DESONERACAO("'40', '41', '45', '51'", "vICMSDeson_524", "cBenef_525"),
        {"cst_619", SE(ICMS("'60'"), "V.CST_ICMS")},
        {"vBCSTRet_620", SE(ICMS("'60'"), VALOR("V.BASE_ICMS_ST_RETIDO"))},
        {"vICMSSTRet_621", SE(ICMS("'60'"), VALOR("V.VALOR_ICMS_ST_RETIDO"))},
        {"pICMSSTRet_622", SE(ICMS("'60'"), TAXA("V.ALIQUOTA_ICMS_ST_RETIDO"))},
        DESONERACAO("'60'", "vICMSDeson_526", "cBenef_527"),
        {"cst_624", SE(ICMS("'90'") " AND V.MUNICIPIO_INICIO_UF = V.EMIT_UF", "V.CST_ICMS")},
        {"pRedBC_625", SE(ICMS("'90'") " AND V.MUNICIPIO_INICIO_UF = V.EMIT_UF", TAXA("NVL(V.PERCENTUAL_REDUCAO_BC, 0)"))},
        {"vBC_626", SE(ICMS("'90'") " AND V.MUNICIPIO_INICIO_UF = V.EMIT_UF", VALOR("V.BASE_ICMS"))},
        {"pICMS_627", SE(ICMS("'90'") " AND V.MUNICIPIO_INICIO_UF = V.EMIT_UF", TAXA("V.ALIQUOTA_ICMS"))},
        {"vICMS_628", SE(ICMS("'90'") " AND V.MUNICIPIO_INICIO_UF = V.EMIT_UF", VALOR("V.VALOR_ICMS"))},
        {"vICMSDeson_528", SE(V34 " AND " ICMS("'90'") " AND V.MUNICIPIO_INICIO_UF = V.EMIT_UF",
                              VALOR("V.VALOR_ICMS_DESONERADO"))},
        {"cBenef_529", SE(V34 " AND " ICMS("'90'") " AND V.MUNICIPIO_INICIO_UF = V.EMIT_UF", "V.CODIGO_BENEFICIO_FISCAL")},
        {"cst_630", SE(ICMS("'90'") " AND NVL(V.MUNICIPIO_INICIO_UF, ' ') <> NVL(V.EMIT_UF, ' ')", "V.CST_ICMS")},
        {"pRedBCOutraUF_631", SE(ICMS("'90'") " AND NVL(V.MUNICIPIO_INICIO_UF, ' ') <> NVL(V.EMIT_UF, ' ')",
                                 TAXA("NVL(V.PERCENTUAL_REDUCAO_BC, 0)"))},
        {"vBCOutraUF_632", SE(ICMS("'90'") " AND NVL(V.MUNICIPIO_INICIO_UF, ' ') <> NVL(V.EMIT_UF, ' ')",
                              VALOR("V.BASE_ICMS"))},
        {"pICMSOutraUF_633", SE(ICMS("'90'") " AND NVL(V.MUNICIPIO_INICIO_UF, ' ') <> NVL(V.EMIT_UF, ' ')",
                                TAXA("V.ALIQUOTA_ICMS"))},
        {"vICMSOutraUF_634", SE(ICMS("'90'") " AND NVL(V.MUNICIPIO_INICIO_UF, ' ') <> NVL(V.EMIT_UF, ' ')",
                                VALOR("V.VALOR_ICMS"))},
        {"vICMSDeson_530", SE(V34 " AND " ICMS("'90'") " AND NVL(V.MUNICIPIO_INICIO_UF, ' ') <> NVL(V.EMIT_UF, ' ')",
                              VALOR("V.VALOR_ICMS_DESONERADO"))},
        {"cBenef_531", SE(V34 " AND " ICMS("'90'") " AND NVL(V.MUNICIPIO_INICIO_UF, ' ') <> NVL(V.EMIT_UF, ' ')",
                          "V.CODIGO_BENEFICIO_FISCAL")},
        {"indSN_635", SE("NVL(V.ICMS_SIMPLES_NACIONAL, 0) = 1", "1")},
        {"infAdFisco_267", "V.INFORMACAO_ADICIONAL_FISCO"},
        // Cargo and invoice (normal and substitute CT-e).
        {"vCarga_671", SE(NORMAL_OU_SUBST, VALOR("NVL(V.VALOR_TOTAL_CARGA, 0)"))},
        {"proPred_271", SE(NORMAL_OU_SUBST, "V.PRODUTO_PREDOMINANTE")},
        {"versaoModal_636", SE(NORMAL_OU_SUBST, "CASE WHEN " V34 " THEN TRIM(P.VERSAO_CTE_MODAL) ELSE '2.00' END")},
        {"nfat_637", SE(NORMAL_OU_SUBST, "TO_CHAR(V.NUMERO_DOCUMENTO)")},
        {"vOrig_638", SE(NORMAL_OU_SUBST, VALOR("NVL(V.VALOR_PREST_SERVICO_TOTAL, 0)"))},
        {"vDesc_639", "NULL"},
        {"vLiq_640", SE(NORMAL_OU_SUBST, VALOR("NVL(V.VALOR_PREST_SERVICO_TOTAL, 0)"))},
        // Substitute CT-e.
        {"chcte_452", SE("V.TIPO_CTE = 3", "S.CHAVE_ACESSO")},
        {"indAlteraToma_1412",
         SE("V.TIPO_CTE = 3 AND " V4 " AND (NVL(S.TOMADOR_PAPEL, -1) <> NVL(V.TOMADOR_PAPEL, -1) OR "
            "NVL(DECODE(S.TOMADOR_PAPEL, 0, S.REMETENTE_ID_ENTIDADE, 1, S.EXPEDIDOR_ID_ENTIDADE, 2, S.RECEBEDOR_ID_ENTIDADE, "
            "3, S.DESTINATARIO_ID_ENTIDADE, S.TOMADOR_ID_ENTIDADE), -1) <> NVL(DECODE(V.TOMADOR_PAPEL, 0, "
            "V.REMETENTE_ID_ENTIDADE, 1, V.EXPEDIDOR_ID_ENTIDADE, 2, V.RECEBEDOR_ID_ENTIDADE, 3, V.DESTINATARIO_ID_ENTIDADE, "
            "V.TOMADOR_ID_ENTIDADE), -1))",
            "1")},
        {"refNFe_454", SE("V.TIPO_CTE = 3 AND " CONTRIBUINTE " AND V.SUBST_TIPO_DOC_TOMADOR = 'NFE'", "V.SUBST_CHAVE_DOC_TOMADOR")},
        {"refCTe_463", SE("V.TIPO_CTE = 3 AND NOT " V4 " AND " CONTRIBUINTE " AND V.SUBST_TIPO_DOC_TOMADOR = 'CTE'",
                          "V.SUBST_CHAVE_DOC_TOMADOR")},
        {"cnpj_456", SE("V.TIPO_CTE = 3 AND " CONTRIBUINTE " AND V.SUBST_TIPO_DOC_TOMADOR = 'PAPEL'", "V.SUBST_DOC_CNPJ")},
        {"mod_457", SE("V.TIPO_CTE = 3 AND " CONTRIBUINTE " AND V.SUBST_TIPO_DOC_TOMADOR = 'PAPEL'", "V.SUBST_DOC_MODELO")},
        {"serie_458", SE("V.TIPO_CTE = 3 AND " CONTRIBUINTE " AND V.SUBST_TIPO_DOC_TOMADOR = 'PAPEL'", "V.SUBST_DOC_SERIE")},
        {"nro_460", SE("V.TIPO_CTE = 3 AND " CONTRIBUINTE " AND V.SUBST_TIPO_DOC_TOMADOR = 'PAPEL'", "V.SUBST_DOC_NUMERO")},
        {"valor_461",
         SE("V.TIPO_CTE = 3 AND " CONTRIBUINTE " AND V.SUBST_TIPO_DOC_TOMADOR = 'PAPEL'", VALOR("V.SUBST_DOC_VALOR"))},
        {"dEmi_462",
         SE("V.TIPO_CTE = 3 AND " CONTRIBUINTE " AND V.SUBST_TIPO_DOC_TOMADOR = 'PAPEL'", DATA("V.SUBST_DOC_DATA_EMISSAO"))},
        {"refCTeAnu_465", SE("V.TIPO_CTE = 3 AND " ANTIGO " AND NOT " CONTRIBUINTE, "V.CHAVE_CTE_ANULACAO")},
        // Annulment CT-e.
        {"chCTe_509", SE("V.TIPO_CTE = 2 AND NOT " V4, "V.CHAVE_CTE_ANULADO")},
        {"dEmi_510", SE("V.TIPO_CTE = 2 AND NOT " V4, DATA("V.DATA_DECLARACAO_ANULACAO"))},
        // Road modal.
        {"rntrc_305", SE(NORMAL_OU_SUBST, "NVL(V.RNTRC, V.EMIT_RNTRC)")},
        {"dPrev_306", SE(ANTIGO, DATA("V.DATA_PREVISTA_ENTREGA"))},
        {"lota_307", SE(ANTIGO, "NVL(V.LOTACAO, 0)")},
        {"CIOT_1001", SE(ANTIGO, "V.CIOT")},
        {"xNome_354", "(SELECT M.NOME FROM KALDO_FIS.CTE_MOTORISTA M WHERE M.ID_CTE_MOTORISTA = "
                      "(SELECT MIN(M2.ID_CTE_MOTORISTA) FROM KALDO_FIS.CTE_MOTORISTA M2 WHERE M2.ID_CTE = V.ID_CTE))"},
        {"cpf_355", "(SELECT LPAD(KALDO.SO_NUMERO(M.CPF), 11, '0') FROM KALDO_FIS.CTE_MOTORISTA M WHERE M.ID_CTE_MOTORISTA = "
                    "(SELECT MIN(M2.ID_CTE_MOTORISTA) FROM KALDO_FIS.CTE_MOTORISTA M2 WHERE M2.ID_CTE = V.ID_CTE))"},
        {"chave_467", SE(ANTIGO, "V.CHAVE_CTE_COMPLEMENTADO")},
        // Interstate difference.
        {"vBCUFFim_676", SE(DIFAL, VALOR("V.DIFA_BASE_CALCULO"))},
        {"pICMSUFFim_677", SE(DIFAL, TAXA("TO_NUMBER(REPLACE(V.DIFA_ALIQUOTA_UF_DESTINO, '.', ','))"))},
        {"pICMSInter_678", SE(DIFAL, TAXA("V.DIFA_ALIQUOTA_INTERESTADUAL"))},
        {"pICMSInterPart_679", SE(DIFAL, TAXA("V.DIFA_PERCENTUAL_PARTILHA"))},
        {"vICMSUFFim_680", SE(DIFAL, VALOR("V.DIFA_VALOR_UF_DESTINO"))},
        {"vICMSUFIni_681", SE(DIFAL, VALOR("V.DIFA_VALOR_UF_INICIO"))},
        {"pFCPUFFim_682", SE(DIFAL, TAXA("V.DIFA_PERCENTUAL_FCP"))},
        {"vFCPUFFim_683", SE(DIFAL, VALOR("V.DIFA_VALOR_FCP"))},
        // Responsible technician.
        {"CNPJ_471", "P.CNPJ_RESP_TECNICO"},
        {"xContato_472", "P.NOME_RESP_TECNICO"},
        {"email_473", "P.EMAIL_RESP_TECNICO"},
        {"fone_474", "P.FONE_RESP_TECNICO"},
        {"idCSRT_475", SE(HASH, "P.ID_CSRT_RESP_TECNICO")},
        {"hashCSRT_476", SE(HASH, ":hashCSRT")},
        {"id_cte", "V.ID_CTE"},
    };
    // The ICMS rows exclude one another. CST '20' fills cst_613 to vICMS_617 and leaves the other
    // groups null. CST '90' fills cst_624 onwards when the trip starts in the issuer's state, and
    // cst_630 onwards when it starts in another. Under Simples Nacional these are all null and
    // only indSN_635 is set. A new group needs a condition that keeps this true.
    return c;
}

// The common FROM of the tag queries. The macros refer to its aliases V and P, so both names must
// stay. The LEFT JOIN keeps the CT-e of a company without parameters; the NVL defaults then decide
// for it: older layout, homologation, no hash.
const std::vector<std::string> kDeCTe = {"  FROM KALDO_FIS.V_CTE V",
                                         "  LEFT JOIN KALDO_NFE.PARAMETROS P ON P.CODIGO_EMPRESA = V.CODIGO_EMPRESA"};

// Takes the first list by value, so the shared kDeCTe is copied and never altered. The lines are
// joined in the order given: further JOINs have to come before the WHERE, and ORDER BY last.
std::vector<std::string> mais(std::vector<std::string> a, std::initializer_list<std::string> b) {
    a.insert(a.end(), b);
    return a;
}

// The previous documents' keys of a CT-e with the role of their issuer: those of its trip
// order, or its own when it has no trip order.
const char* const kDocumentosAnteriores =
    "(SELECT VP.ID_CTE, VP.EMISSOR_DOC_ANTERIOR_PAPEL PAPEL, VD.CHAVE_ACESSO CHAVE"
    "   FROM KALDO_FIS.CTE_VIAGEM_PEDIDO VP"
    "   JOIN KALDO_FIS.VIAGEM_PEDIDO_DOCANTERIOR VD ON VD.ID_CTE_VIAGEM_PEDIDO = VP.ID_CTE_VIAGEM_PEDIDO"
    "  WHERE VP.ID_CTE = :id_cte"
    "  UNION ALL"
    " SELECT CD.ID_CTE, C2.EMISSOR_DOC_ANTERIOR_PAPEL, CD.CHAVE_ACESSO"
    "   FROM KALDO_FIS.CTE_DOCANTERIOR CD"
    "   JOIN KALDO_FIS.CTE C2 ON C2.ID_CTE = CD.ID_CTE"
    "  WHERE CD.ID_CTE = :id_cte"
    "    AND NOT EXISTS (SELECT 1 FROM KALDO_FIS.CTE_VIAGEM_PEDIDO VP2 WHERE VP2.ID_CTE = CD.ID_CTE)) K";

// A field of the previous documents' issuer by its role (0 sender ... 4 payer).
#define EMISSOR(f) "DECODE(K.PAPEL, 0, V.REM_" f ", 1, V.EXPED_" f ", 2, V.RECEB_" f ", 3, V.DEST_" f ", 4, " TOMA(f) ")"

} // namespace

// Creates the query objects and gives them their SQL; nothing is opened here. The writer methods
// dereference these members without a test, so this must have run before gerarTX2CTe. Each group
// has its own query because some are read while another is still open, such as the head during all
// the groups.
void TF_eDoc::criaConsultasCTe() {
    using edoc::tx2::tags;
    auto q = [this](const char* nome, data::Strings sql) {
        auto* r = create<data::Query>(nome);
        r->sql = std::move(sql);
        return r;
    };
    // S is the CT-e being replaced. It is joined with LEFT because most types have none, and an
    // inner join would leave them without a head row. It feeds the replaced key (chcte_452) and
    // the comparison of the two payers (indAlteraToma_1412).
    Q_TagsCTe = q("Q_TagsCTe", tags(colunasCabecalho(),
                                    mais(kDeCTe, {"  LEFT JOIN KALDO_FIS.CTE S ON S.ID_CTE = V.ID_CTE_SUBSTITUIDO",
                                                  " WHERE V.ID_CTE = :id_cte"})));
    // Leaves out complement and annulment CT-es, and service types 3 and 4. Nulls count as 0 and
    // so pass. It is a run-time string, so it is added with + and not pasted like the macros
    // around it.
    const std::string documento = "NVL(V.TIPO_CTE, 0) NOT IN (1, 2) AND NVL(V.TIPO_SERVICO, 0) NOT IN (3, 4)";
// Pads the model to two digits, so that a stored "1" compares equal to '01'.
#define MODELO "LPAD(D.MODELO, 2, '0')"
// Within this query the model is 01, 04 or 55, so "not 55" means a paper invoice, which is
// described by its values and not by a key.
#define PAPEL_DOC "LPAD(D.MODELO, 2, '0') <> '55'"
#define RETIRADA_DOC PAPEL_DOC " AND " ANTIGO " AND D.RETIRADA_DIFERENTE = 1"
    // Each document gives one row with one of two sets of columns. Model 04 fills mod_605 to
    // nCFOP_141 and leaves chave_156 null; model 55 fills chave_156 and pin_157 and leaves mod_605
    // null. adicionarDocumentosCTe reads that null to name the block, so mod_605 must keep the
    // same condition as the other paper columns. The constant "chave" fills the place of the key
    // column.
    Q_TagsCTeInfNFe = q("Q_TagsCTeInfNFe",
                        tags({{"mod_605", SE(PAPEL_DOC, MODELO)},
                              {"serie_132", SE(PAPEL_DOC, "D.SERIE")},
                              {"nDoc_133", SE(PAPEL_DOC, "D.NUMERO")},
                              {"dEmi_134", SE(PAPEL_DOC, DATA("D.DATA_EMISSAO"))},
                              {"vBC_135", SE(PAPEL_DOC, VALOR("NVL(D.BASE_ICMS, 0)"))},
                              {"vICMS_136", SE(PAPEL_DOC, VALOR("NVL(D.VALOR_ICMS, 0)"))},
                              {"vBCST_137", SE(PAPEL_DOC, VALOR("NVL(D.BASE_ICMS_ST, 0)"))},
                              {"vST_138", SE(PAPEL_DOC, VALOR("NVL(D.VALOR_ICMS_ST, 0)"))},
                              {"vProd_139", SE(PAPEL_DOC, VALOR("NVL(D.VALOR_PRODUTOS, 0)"))},
                              {"vNF_140", SE(PAPEL_DOC, VALOR("NVL(D.VALOR_NOTA, 0)"))},
                              {"nCFOP_141", SE(PAPEL_DOC, "D.CFOP")},
                              {"cnpj_145", SE(RETIRADA_DOC, "D.RETIRADA_CNPJ")},
                              {"xNome_147", SE(RETIRADA_DOC, "D.RETIRADA_NOME")},
                              {"xLgr_148", SE(RETIRADA_DOC, "D.RETIRADA_ENDERECO")},
                              {"nro_149", SE(RETIRADA_DOC, "D.RETIRADA_NUMERO")},
                              {"xBairro_151", SE(RETIRADA_DOC, "D.RETIRADA_BAIRRO")},
                              {"cMun_152", SE(RETIRADA_DOC, "D.RETIRADA_CODIGO_MUNICIPIO")},
                              {"xMun_153", SE(RETIRADA_DOC, "D.RETIRADA_CIDADE")},
                              {"uf_154", SE(RETIRADA_DOC, "D.RETIRADA_UF")},
                              {"chave_156", SE(MODELO " = '55'", "D.CHAVE_ACESSO")},
                              {"pin_157", SE(MODELO " = '55'", "D.PIN_SUFRAMA")},
                              {"chave", "0"}},
                             mais(kDeCTe, {"  JOIN KALDO_FIS.CTE_DOCUMENTO D ON D.ID_CTE = V.ID_CTE",
                                           " WHERE V.ID_CTE = :id_cte AND " + documento,
                                           "   AND " MODELO " IN ('01', '04', '55')",
                                           " ORDER BY D.ID_CTE_DOCUMENTO"})));
    // Models 00, 10 and 99 do not overlap with the 01, 04 and 55 of the query above, so a document
    // is never written in both groups. A document of yet another model appears in neither. Only 99
    // gets a description.
    Q_TagsCTeInfOutros = q("Q_TagsCTeInfOutros",
                           tags({{"tpDoc_159", MODELO},
                                 {"descOutros_160", SE(MODELO " = '99'", "'Outros'")},
                                 {"nDoc_161", "D.NUMERO"},
                                 {"dEmi_162", DATA("D.DATA_EMISSAO")},
                                 {"vDocFisc_163", VALOR("D.VALOR_NOTA")},
                                 {"dPrev_801", DATA("D.DATA_PREVISTA")},
                                 {"chave", "0"}},
                                mais(kDeCTe, {"  JOIN KALDO_FIS.CTE_DOCUMENTO D ON D.ID_CTE = V.ID_CTE",
                                              " WHERE V.ID_CTE = :id_cte AND NVL(V.TIPO_CTE, 0) <> 1",
                                              "   AND NVL(V.TIPO_SERVICO, 0) NOT IN (3, 4)",
                                              "   AND " MODELO " IN ('00', '10', '99')",
                                              " ORDER BY D.ID_CTE_DOCUMENTO"})));
#undef MODELO
#undef PAPEL_DOC
#undef RETIRADA_DOC
    // The name is cut to 15 characters. Materials are joined with LEFT, so a component without one
    // keeps its row and its value, with a null name. A complement CT-e gives no rows here; its
    // components come from Q_TagsCTeComplementoCompPrest.
    Q_TagsCTeCompPrest = q("Q_TagsCTeCompPrest",
                           tags({{"xNome_231", "SUBSTR(M.DESCRICAO, 1, 15)"}, {"vComp_232", VALOR("NVL(SC.VALOR, 0)")},
                                 {"chave", "0"}},
                                mais(kDeCTe,
                                     {"  JOIN KALDO_FIS.CTE_SERVICO_COMPONENTE SC ON SC.ID_CTE = V.ID_CTE",
                                      "  JOIN KALDO_FIS.CTE_COMPONENTE_TRANSPORTE CT",
                                      "    ON CT.ID_CTE_COMPONENTE_TRANSPORTE = SC.ID_CTE_COMPONENTE_TRANSPORTE",
                                      "  LEFT JOIN KALDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = CT.CODIGO_MATERIAL",
                                      " WHERE V.ID_CTE = :id_cte AND NVL(V.TIPO_CTE, 0) <> 1",
                                      " ORDER BY SC.ID_CTE_SERVICO_COMPONENTE"})));
    // The measure type set for the unit wins over the one stored with the cargo, which serves only
    // when the unit has none. Quantities have four decimals: 12.5 gives "12.5000", and a null
    // gives "0.0000".
    Q_TagsCTeCarga = q("Q_TagsCTeCarga",
                       tags({{"cUnid_274", "CG.CODIGO_UNIDADE"},
                             {"tpMed_275", "NVL(TM.TIPO_MEDIDA, CG.TIPO_MEDIDA)"},
                             {"qCarga_276", "TO_CHAR(NVL(CG.QUANTIDADE, 0), 'FM999999999990.0000')"},
                             {"chave", "0"}},
                            mais(kDeCTe, {"  JOIN KALDO_FIS.CTE_CARGA CG ON CG.ID_CTE = V.ID_CTE",
                                          "  LEFT JOIN KALDO_FIS.V_CTE_TIPO_MEDIDA TM ON TM.CODIGO_UNIDADE = CG.CODIGO_UNIDADE",
                                          " WHERE V.ID_CTE = :id_cte AND " NORMAL_OU_SUBST, " ORDER BY CG.ID_CTE_CARGA"})));
    // Gives rows only in the older layouts, so 3.00 and 4.00 get no insurance block. The
    // endorsement number is for type 0 alone, which leaves it null in a substitute CT-e. A cargo
    // value of zero becomes null instead of "0.00".
    Q_TagsCTeSeguro = q("Q_TagsCTeSeguro",
                        tags({{"respSeg_299", "SG.RESPONSAVEL_SEGURO"},
                              {"xSeg_300", "SG.NOME_SEGURADORA"},
                              {"nApol_301", "SG.NUMERO_APOLICE"},
                              {"nAver_302", SE("NVL(V.TIPO_CTE, 0) = 0", "SG.NUMERO_AVERBACAO")},
                              {"vCarga_675", SE("NVL(SG.VALOR_CARGA, 0) <> 0", VALOR("SG.VALOR_CARGA"))},
                              {"chave", "0"}},
                             mais(kDeCTe, {"  JOIN KALDO_FIS.CTE_SEGURO SG ON SG.ID_CTE = V.ID_CTE",
                                           " WHERE V.ID_CTE = :id_cte AND " NORMAL_OU_SUBST " AND " ANTIGO,
                                           " ORDER BY SG.ID_CTE_SEGURO"})));
    // The shared FROM of the three queries on previous documents. It has no alias P, so the layout
    // macros and those for homologation or hash cannot be used in a query built on it; EMISSOR
    // works because it reads only K and V.
    const std::vector<std::string> anteriores = {"  FROM " + std::string(kDocumentosAnteriores),
                                                 "  JOIN KALDO_FIS.V_CTE V ON V.ID_CTE = K.ID_CTE"};
    // Issuers of the previous documents: one row per distinct issuer.
    data::Strings emissor = tags({{"CNPJ_284", "CASE WHEN K.PAPEL IS NULL THEN KALDO.SO_NUMERO(EN.CPF_CNPJ) WHEN K.PAPEL BETWEEN 0 AND 4 THEN " EMISSOR(
                               "CPF_CNPJ") " ELSE SUBSTR(K.CHAVE, 7, 14) END"},
              {"IE_286", "CASE WHEN K.PAPEL IS NULL THEN EN.RG_INSCRICAO WHEN K.PAPEL BETWEEN 0 AND 4 THEN " EMISSOR("IE") " END"},
              {"UF_287", "CASE WHEN K.PAPEL IS NULL THEN EN.UF WHEN K.PAPEL BETWEEN 0 AND 4 THEN " EMISSOR("UF") " END"},
              {"xNome_288", "CASE WHEN K.PAPEL IS NULL THEN EN.NOME WHEN K.PAPEL BETWEEN 0 AND 4 THEN " EMISSOR("NOME") " END"},
              {"ID_CTE", "V.ID_CTE"}},
             mais(anteriores, {"  LEFT JOIN KALDO_VEN.ENTIDADE EN ON K.PAPEL IS NULL",
                               "       AND KALDO.SO_NUMERO(EN.CPF_CNPJ) = SUBSTR(K.CHAVE, 7, 14)",
                               " WHERE K.CHAVE IS NOT NULL AND NVL(V.TIPO_SERVICO, 0) NOT IN (3, 4)",
                               "   AND (K.PAPEL IS NOT NULL OR EN.ID_ENTIDADE IS NOT NULL)",
                               " ORDER BY 1"}));
    // Replaces the first seven characters, "SELECT ", with "SELECT DISTINCT ". This holds only
    // while tags() starts its first line with exactly that word and one space. ID_CTE is the same
    // on all rows, so two documents of one issuer collapse into one row.
    emissor.set(0, "SELECT DISTINCT " + emissor[0].substr(7));
    // With a role from 0 to 4 the issuer's data comes from that party of the CT-e. With no role
    // the CNPJ is taken from positions 7 to 20 of the document's key and looked up among the
    // registered entities; a document whose CNPJ is not found there gives no issuer row.
    Q_CTeDocAnteeriorEmissor = q("Q_CTeDocAnteeriorEmissor", emissor);
    // One row per previous document key, with no rows for service types 3 and 4. Its rows are
    // written inside the issuer block, so they appear only when the issuer query has found one.
    Q_CteDocAnterior = q("Q_CteDocAnterior",
                         tags({{"chCTe_1410", "K.CHAVE"}, {"ID_CTE", "V.ID_CTE"}},
                              mais(anteriores, {" WHERE K.CHAVE IS NOT NULL AND NVL(V.TIPO_SERVICO, 0) NOT IN (3, 4)"})));
    // Reads the same keys as the query above, but for service type 4. The two conditions exclude
    // each other: type 4 writes its keys here, types 0 to 2 write them as previous documents, and
    // type 3 writes neither.
    Q_TagsCTeDocMultimodal = q("Q_TagsCTeDocMultimodal",
                               tags({{"ChCTeMultimodal_1415", "K.CHAVE"}, {"ID_CTE", "V.ID_CTE"}},
                                    mais(anteriores, {" WHERE K.CHAVE IS NOT NULL AND NVL(V.TIPO_SERVICO, 0) = 4"})));
    // Two sources in one result. The first half lists the complement records, with their id; the
    // second adds the complemented key under the 4.00 tag, without an id. SUBSTR compares the
    // first digit: '4.00' passes, '3.00' and a blank version do not. Nulls sort last in ORDER BY
    // 3, so the row without an id closes the list. The 3.00 form of chCTE_1414 is written by the
    // head block.
    Q_TagsCTeComplemento = q(
        "Q_TagsCTeComplemento",
        {"SELECT CC.CHAVE_ACESSO chave_467, NULL chCTE_1414, CC.ID_CTE_COMPLEMENTO id_cte_complemento",
         "  FROM KALDO_FIS.V_CTE V",
         "  JOIN KALDO_FIS.CTE_COMPLEMENTO CC ON CC.ID_CTE = V.ID_CTE",
         " WHERE V.ID_CTE = :id_cte AND V.TIPO_CTE = 1",
         "UNION",
         "SELECT NULL, V.CHAVE_CTE_COMPLEMENTADO, NULL",
         "  FROM KALDO_FIS.V_CTE V",
         "  LEFT JOIN KALDO_NFE.PARAMETROS P ON P.CODIGO_EMPRESA = V.CODIGO_EMPRESA",
         " WHERE V.ID_CTE = :id_cte AND V.TIPO_CTE = 1 AND SUBSTR(" LAYOUT ", 1, 1) >= '4'",
         " ORDER BY 3"});
    // Bound to a complement record and not to the CT-e, so its parameter is id_cte_complemento. It
    // runs once for each such row while Q_TagsCTeComplemento is still open, which is why it has to
    // be a query of its own.
    Q_TagsCTeComplementoCompPrest = q(
        "Q_TagsCTeComplementoCompPrest",
        tags({{"xNome_471", "M.DESCRICAO"}, {"vComp_472", VALOR("NVL(CP.VALOR, 0)")}, {"chave", "0"}},
             {"  FROM KALDO_FIS.CTE_COMPLEMENTO_COMPONENTE CP",
              "  JOIN KALDO_FIS.CTE_COMPONENTE_TRANSPORTE CT ON CT.ID_CTE_COMPONENTE_TRANSPORTE = CP.ID_CTE_COMPONENTE_TRANSPORTE",
              "  LEFT JOIN KALDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = CT.CODIGO_MATERIAL",
              " WHERE CP.ID_CTE_COMPLEMENTO = :id_cte_complemento",
              " ORDER BY CP.ID_CTE_COMPLEMENTO_COMPONENTE"}));
    // Gives rows only for normal and substitute CT-es in the older layouts. The CNPJs are reduced
    // to digits and padded with blanks on the left, unlike the vehicle owners' documents below,
    // which are padded with zeros.
    Q_TagsCTeValePedagio = q("Q_TagsCTeValePedagio",
                             tags({{"CNPJForn_1002", "LPAD(KALDO.SO_NUMERO(VP.CNPJ_FORNECEDOR), 14, ' ')"},
                                   {"nCompra_1003", "VP.NUMERO_COMPRA"},
                                   {"CNPJPg_1004", "LPAD(KALDO.SO_NUMERO(VP.CNPJ_PAGADOR), 14, ' ')"},
                                   {"chave", "0"}},
                                  mais(kDeCTe, {"  JOIN KALDO_FIS.CTE_VALE_PEDAGIO VP ON VP.ID_CTE = V.ID_CTE",
                                                " WHERE V.ID_CTE = :id_cte AND " NORMAL_OU_SUBST " AND " ANTIGO,
                                                " ORDER BY VP.ID_CTE_VALE_PEDAGIO"})));
// The owner's columns are filled only for a vehicle of type 'T'; for any other type they stay
// null.
#define TERCEIRO "VE.TIPO_PROPRIEDADE_VEICULO = 'T'"
    // Keeps at most four vehicles, those with TIPO_RODADO '00' or null first. Oracle numbers rows
    // before it sorts them, so the ORDER BY has to sit in the inner query and the ROWNUM limit
    // outside. Example: of vehicles 1 to 5 where only 5 has type '00', the result is 5, 1, 2, 3.
    // In 3.00 and 4.00 only xCampo_89 and xTexto_90 are filled, next to the key.
    Q_TagsCTeVeiculos = q(
        "Q_TagsCTeVeiculos",
        {"SELECT X.cInt_332, X.renavam_333, X.placa_334, X.tara_335, X.capKG_336, X.capM3_337, X.tpProp_338,",
         "       X.tpVeic_339, X.tpRod_340, X.tpCar_341, X.uf_342, X.CPF_344, X.CNPJ_345, X.RNTRC_346, X.xNome_347,",
         "       X.IE_348, X.UF_349, X.tpProp_350, X.xCampo_89, X.xTexto_90, X.id_cte_veiculo",
         "  FROM (SELECT " SE(ANTIGO, "VE.CODIGO_INTERNO") " cInt_332,",
         "               " SE(ANTIGO, "LPAD(VE.RENAVAM, 9, '0')") " renavam_333,",
         "               " SE(ANTIGO, "VE.PLACA") " placa_334,",
         "               " SE(ANTIGO, "NVL(VE.TARA, 0)") " tara_335,",
         "               " SE(ANTIGO, "NVL(VE.CAPACIDADE_KG, '0')") " capKG_336,",
         "               " SE(ANTIGO, "NVL(VE.CAPACIDADE_M3, 0)") " capM3_337,",
         "               " SE(ANTIGO, "VE.TIPO_PROPRIEDADE_VEICULO") " tpProp_338,",
         "               " SE(ANTIGO, "CASE WHEN NVL(VE.TIPO_RODADO, '00') = '00' THEN 1 ELSE 0 END") " tpVeic_339,",
         "               " SE(ANTIGO, "NVL(VE.TIPO_RODADO, '00')") " tpRod_340,",
         "               " SE(ANTIGO, "NVL(VE.TIPO_CARROCERIA, '00')") " tpCar_341,",
         "               " SE(ANTIGO, "VE.UF") " uf_342,",
         "               " SE(ANTIGO " AND " TERCEIRO " AND VE.PROPRIETARIO_TIPO_PESSOA = 'F'",
                               "LPAD(KALDO.SO_NUMERO(VE.PROPRIETARIO_CPF_CNPJ), 11, '0')") " CPF_344,",
         "               " SE(ANTIGO " AND " TERCEIRO " AND VE.PROPRIETARIO_TIPO_PESSOA = 'J'",
                               "LPAD(KALDO.SO_NUMERO(VE.PROPRIETARIO_CPF_CNPJ), 14, '0')") " CNPJ_345,",
         "               " SE(ANTIGO " AND " TERCEIRO, "LPAD(VE.PROPRIETARIO_RNTRC, 8, '0')") " RNTRC_346,",
         "               " SE(ANTIGO " AND " TERCEIRO, "VE.PROPRIETARIO_NOME") " xNome_347,",
         "               " SE(ANTIGO " AND " TERCEIRO, "CASE WHEN UPPER(TRIM(VE.PROPRIETARIO_IE)) = 'ISENTO' THEN 'ISENTO' "
                                                       "ELSE KALDO.SO_NUMERO(VE.PROPRIETARIO_IE) END") " IE_348,",
         "               " SE(ANTIGO " AND " TERCEIRO, "VE.UF_PROPRIETARIO") " UF_349,",
         "               " SE(ANTIGO " AND " TERCEIRO, "2") " tpProp_350,",
         "               " SE(V34, "'PLACA'") " xCampo_89,",
         "               " SE(V34, "VE.PLACA") " xTexto_90,",
         "               VE.ID_CTE_VEICULO id_cte_veiculo,",
         "               CASE WHEN NVL(VE.TIPO_RODADO, '00') = '00' THEN 1 ELSE 0 END ORDEM",
         "          FROM KALDO_FIS.V_CTE V",
         "          LEFT JOIN KALDO_NFE.PARAMETROS P ON P.CODIGO_EMPRESA = V.CODIGO_EMPRESA",
         "          JOIN KALDO_FIS.CTE_VEICULO VE ON VE.ID_CTE = V.ID_CTE",
         "         WHERE V.ID_CTE = :id_cte AND " NORMAL_OU_SUBST,
         "         ORDER BY ORDEM DESC, VE.ID_CTE_VEICULO) X",
         " WHERE ROWNUM <= 4"});
#undef TERCEIRO
    // Like the vehicles, each row serves one of two forms: name and CPF in the older layouts, or
    // the pair 'MOTORISTA' and name in 3.00 and 4.00. XCAMPO_89 is null exactly in the older form,
    // and the writer chooses the block by it. There is no limit on the number of drivers.
    Q_TagsCTeMotoristas = q("Q_TagsCTeMotoristas",
                            tags({{"xNome_354", SE(ANTIGO, "M.NOME")},
                                  {"CPF_355", SE(ANTIGO, "LPAD(KALDO.SO_NUMERO(M.CPF), 11, '0')")},
                                  {"xCampo_89", SE(V34, "'MOTORISTA'")},
                                  {"xTexto_90", SE(V34, "M.NOME")},
                                  {"id_cte_motorista", "M.ID_CTE_MOTORISTA"}},
                                 mais(kDeCTe, {"  JOIN KALDO_FIS.CTE_MOTORISTA M ON M.ID_CTE = V.ID_CTE",
                                               " WHERE V.ID_CTE = :id_cte AND " NORMAL_OU_SUBST,
                                               " ORDER BY M.ID_CTE_MOTORISTA"})));
}

// The writer --------------------------------------------------------------------------

std::string TF_eDoc::hashCSRT(const std::string& idCsrt, const std::string& chave) {
    files::Settings cfg;
    // The secret is looked up by its id, one entry per id under this settings key.
    std::string csrt = cfg.readString("Software\\Varquel\\Brenvo\\CSRT", idCsrt);
    // With no secret stored the result is empty, and gerarTX2CTe then binds a null. The CT-e is
    // still generated, without a hash value.
    if (csrt.empty()) return {};
    // The order counts: the secret first, then the access key. Swapping them gives a different
    // digest.
    Rotinas::Digest d = Rotinas::HashSHA1(csrt + chave);
    // Encodes the raw bytes of the digest and not its hexadecimal text: the 20 bytes of a SHA-1
    // give 28 characters.
    return net::base64Encode(std::string_view(reinterpret_cast<const char*>(d.data()), d.size()));
}

// Draws a batch number and adds the envelope to the list where the layout has one. The number is
// returned in both cases, so the caller has an id for a 4.00 batch too.
double TF_eDoc::adicionarLoteCTe(std::vector<std::string>& lista) {
    double n = double(U_KALDO::ProximoSequencial("kaldo_fis.sq_cte_numero_lote"));
    // Reads the parameters only if they are already open; unlike gerarTX2CTe, this method does not
    // open them. With none open the version is empty and the envelope is still written.
    std::string versao = Q_Parametros->active() && !Q_Parametros->isEmpty()
                             ? Q_Parametros->fieldByName("VERSAO_CTE_MODAL").asString()
                             : std::string();
    // Layout 4.00 has no envelope block, so the list is left as it was. The sequence number has
    // been used up by then all the same.
    if (rtl::trim(versao) == "4.00") return n;
    // Example: layout 3.00 and number 57 give the four lines incluirenviCTe, idLote=57,
    // versao=3.00 and salvarenviCTe.
    lista.push_back("incluirenviCTe");
    lista.push_back("idLote=" + rtl::floatToStr(n));
    lista.push_back("versao=" + versao);
    lista.push_back("salvarenviCTe");
    return n;
}

// One block of a group per row: "incluir" + group, the row's tags, "salvar" + group.
void TF_eDoc::adicionarGrupoCTe(edoc::TCTe& cte, data::Query& q, const std::string& grupo, const Value& chave,
                                const char* parametro) {
    // The guard is set up before the query is opened, so it also acts if the opening or one of the
    // rows throws.
    Fecha fecha{q};
    // The name of the parameter is an argument because the components of a complement are bound by
    // id_cte_complemento and not by the CT-e.
    abre(q, {{parametro, chave}});
    // A query without rows writes nothing at all, not even an empty pair of lines. The conditions
    // in the SQL can therefore switch a whole group off by layout or type, and the callers need no
    // test of their own.
    for (q.first(); !q.eof(); q.next()) {
        cte.CTe.push_back("incluir" + grupo);
        adicionarTags(cte.CTe, q);
        cte.CTe.push_back("salvar" + grupo);
    }
}

// Does not use adicionarGrupoCTe for the invoices because the name of the block can change from
// row to row. The other documents have one fixed name and go through it, after all the invoices.
void TF_eDoc::adicionarDocumentosCTe(edoc::TCTe& cte) {
    data::Query& q = *Q_TagsCTeInfNFe;
    {
        // The inner block ends the guard's life, and with it the use of this query, before the
        // next one is opened.
        Fecha fecha{q};
        abre(q, {{"id_cte", Value(cte.id_cte)}});
        for (q.first(); !q.eof(); q.next()) {
            // A null MOD_605 means model 55, so the row is an electronic invoice: model 55 gives
            // InfNFe, models 01 and 04 give InfNF.
            std::string grupo = q.fieldByName("MOD_605").isNull() ? "InfNFe" : "InfNF";
            cte.CTe.push_back("incluir" + grupo);
            adicionarTags(cte.CTe, q);
            cte.CTe.push_back("salvar" + grupo);
        }
    }
    adicionarGrupoCTe(cte, *Q_TagsCTeInfOutros, "InfOutros", Value(cte.id_cte));
}

void TF_eDoc::adicionarComponentesCTe(edoc::TCTe& cte) {
    adicionarGrupoCTe(cte, *Q_TagsCTeCompPrest, "Comp", Value(cte.id_cte));
}

void TF_eDoc::adicionarCargaCTe(edoc::TCTe& cte) { adicionarGrupoCTe(cte, *Q_TagsCTeCarga, "infQ", Value(cte.id_cte)); }

// Writes nothing in 3.00 and 4.00, where the query returns no rows.
void TF_eDoc::adicionarSeguroCTe(edoc::TCTe& cte) { adicionarGrupoCTe(cte, *Q_TagsCTeSeguro, "seg", Value(cte.id_cte)); }

void TF_eDoc::adicionarDocumentoAnteriorCTe(edoc::TCTe& cte) {
    data::Query& e = *Q_CTeDocAnteeriorEmissor;
    Fecha fecha{e};
    abre(e, {{"id_cte", Value(cte.id_cte)}});
    // Without an issuer the keys are not written either: idDocAntEle exists only inside an
    // emiDocAnt block.
    if (e.isEmpty()) return;
    e.first();
    cte.CTe.push_back("incluiremiDocAnt");
    adicionarTags(cte.CTe, e);
    // The keys are written between the "incluir" and the "salvar" of the issuer, so that they are
    // nested in its block. Moving this call below the closing line would detach them from the
    // issuer.
    adicionarGrupoCTe(cte, *Q_CteDocAnterior, "idDocAntEle", Value(cte.id_cte));
    cte.CTe.push_back("salvaremiDocAnt");
}

// Gives lines for service type 4 only; adicionarDocumentoAnteriorCTe writes nothing for that type,
// so the same keys never go out twice.
void TF_eDoc::adicionarMultimodalCTe(edoc::TCTe& cte) {
    adicionarGrupoCTe(cte, *Q_TagsCTeDocMultimodal, "infCTeMultimodal", Value(cte.id_cte));
}

// Writes one infCTeComp block per row, each followed at once by its own components, so that a
// component stays next to the complement it belongs to.
void TF_eDoc::adicionarComplementosCTe(edoc::TCTe& cte) {
    data::Query& q = *Q_TagsCTeComplemento;
    Fecha fecha{q};
    abre(q, {{"id_cte", Value(cte.id_cte)}});
    for (q.first(); !q.eof(); q.next()) {
        cte.CTe.push_back("incluirinfCTeComp");
        adicionarTags(cte.CTe, q);
        cte.CTe.push_back("salvarinfCTeComp");
        // The row that comes from the 4.00 half of the query has no complement record and
        // therefore no components to read. Here the compComp blocks follow the closed infCTeComp
        // block; they are not nested in it as the keys are in emiDocAnt.
        if (q.fieldByName("ID_CTE_COMPLEMENTO").asFloat() > 0)
            adicionarComponentesComplementoCTe(q.fieldByName("ID_CTE_COMPLEMENTO").asInteger(), cte);
    }
}

// Called while the complement query is still on its current row; it uses another query and leaves
// that position alone.
void TF_eDoc::adicionarComponentesComplementoCTe(std::int64_t id_cte_complemento, edoc::TCTe& cte) {
    adicionarGrupoCTe(cte, *Q_TagsCTeComplementoCompPrest, "compComp", Value(id_cte_complemento), "id_cte_complemento");
}

void TF_eDoc::adicionarValePedagioCTe(edoc::TCTe& cte) {
    adicionarGrupoCTe(cte, *Q_TagsCTeValePedagio, "valePed", Value(cte.id_cte));
}

// Vehicles and drivers: their own blocks in the older layouts, remarks (ObsCont) in 3.00 and 4.00.
void TF_eDoc::adicionarVeiculosCTe(edoc::TCTe& cte) { adicionarVeiculosOuMotoristasCTe(cte, *Q_TagsCTeVeiculos, "veic"); }

void TF_eDoc::adicionarMotoristasCTe(edoc::TCTe& cte) {
    adicionarVeiculosOuMotoristasCTe(cte, *Q_TagsCTeMotoristas, "moto");
}

// Shared by vehicles and drivers, whose queries both have an XCAMPO_89 column and take id_cte. A
// new query passed in here needs that column as well.
void TF_eDoc::adicionarVeiculosOuMotoristasCTe(edoc::TCTe& cte, data::Query& q, const std::string& grupo) {
    Fecha fecha{q};
    abre(q, {{"id_cte", Value(cte.id_cte)}});
    for (q.first(); !q.eof(); q.next()) {
        // Example: a vehicle in 4.00 has 'PLACA' in XCAMPO_89 and is written between
        // incluirObsCont and salvarObsCont; in an older layout the column is null and the lines
        // are incluirveic and salvarveic. The same name must open and close the block, so it is
        // worked out once per row.
        std::string g = q.fieldByName("XCAMPO_89").isNull() ? grupo : std::string("ObsCont");
        cte.CTe.push_back("incluir" + g);
        adicionarTags(cte.CTe, q);
        cte.CTe.push_back("salvar" + g);
    }
}

// Builds the whole text of one CT-e in cte.CTe, sets its access key and stores the result. Needs
// cte.id_cte to be set and the queries to have been created. An exception on the way leaves a
// partial text in cte.CTe, but nothing is stored, since gravarTX2CTe comes last.
void TF_eDoc::gerarTX2CTe(edoc::TCTe& cte) {
    // Starts from an empty list, so generating the same CT-e again does not add a second copy of
    // its lines.
    cte.CTe = {};
    // Opened only if needed and left open, so later calls, and adicionarLoteCTe, read the same
    // parameters without a new query.
    if (!Q_Parametros->active()) {
        Q_Parametros->paramByName("codigo_empresa").setInteger(empresaAtiva());
        Q_Parametros->open();
    }
    std::string hash;
    // The key is read from the table here because the head query cannot supply it: that query
    // needs the finished hash as a parameter before it is opened.
    if (!Q_Parametros->isEmpty() && Q_Parametros->fieldByName("ENVIA_HASH_RESP_TECNICO").asInteger() == 1) {
        // The CT-e's own key, as the hash rule asks (not the key of the CT-e built before).
        std::string chave = data::valueAsString(U_KALDO::detail::valor(
            {"SELECT CHAVE_ACESSO FROM KALDO_FIS.CTE WHERE ID_CTE = :id"}, {{"id", Value(cte.id_cte)}}));
        hash = hashCSRT(Q_Parametros->fieldByName("ID_CSRT_RESP_TECNICO").asString(), chave);
    }
    {
        data::Query& cab = *Q_TagsCTe;
        Fecha fecha{cab};
        // An empty hash is bound as a null. The parameter is set in every case, because the SQL
        // names it even when the flag is off.
        abre(cab, {{"id_cte", Value(cte.id_cte)}, {"hashCSRT", hash.empty() ? Value() : Value(hash)}});
        std::string id = cab.isEmpty() ? std::string() : cab.fieldByName("ID_3").asString();
        // ID_3 is "CTe" followed by the key, so copying 44 characters from position 4 drops the
        // prefix. A CT-e without a key gives just "CTe" and the copy is empty; a missing CT-e
        // gives an empty id. Both cases end in the exception below, before any line is written.
        cte.chave_acesso = rtl::copy(id, 4, 44);
        if (rtl::trim(cte.chave_acesso).empty())
            throw rtl::Exception("Atenção! A Chave de acesso não foi gerada corretamente!");
        cte.CTe.push_back("incluirCTe");
        // Layout 2.00 states its times without an offset.
        adicionarTags(cte.CTe, cab, cab.fieldByName("cUF_5").asString(), cab.fieldByName("versao_2").asString() != "2.00");
        cte.CTe.push_back("salvarCTe");
        // The groups come after the closed head block, in this fixed order. They are called
        // without a condition: each query decides by type, service and layout whether it has rows.
        // The head query stays open meanwhile, which works because none of these methods uses it.
        adicionarDocumentosCTe(cte);
        adicionarComponentesCTe(cte);
        adicionarCargaCTe(cte);
        adicionarSeguroCTe(cte);
        adicionarDocumentoAnteriorCTe(cte);
        adicionarMultimodalCTe(cte);
        adicionarComplementosCTe(cte);
        adicionarValePedagioCTe(cte);
        adicionarVeiculosCTe(cte);
        adicionarMotoristasCTe(cte);
        incluirEmailsDestinatarioCTe(cte);
    }
    // Runs after the block above has ended, and only when the head, all groups and the e-mails
    // were added without an exception.
    gravarTX2CTe(cte);
}
