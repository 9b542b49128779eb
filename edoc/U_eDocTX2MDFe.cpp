// The MDF-e as TX2 text: the document's own fields inside "incluirenviMDFe" ... "salvarenviMDFe",
// then its groups in the manager's order, the unloading municipalities holding their
// documents. Each group is a tag query whose last column is its key and never a line.
#include "edoc/Tx2Consultas.h"
#include "edoc/U_eDoc.h"
#include "framework/routines/Consulta.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"

using data::Value;
using edoc::tx2::abre;
using edoc::tx2::Fecha;
using edoc::tx2::tags;

namespace {

// A null amount stays null here, since TO_CHAR of NULL is NULL, and adicionarTags then writes no
// line for the tag. A stored 0 still gives "0.00", and 1234.5 gives "1234.50". Columns that must
// go out even without a value wrap the argument in NVL before it reaches this macro, as
// vContrato_189 does.
#define VALOR2(c) "REPLACE(TO_CHAR(" c ", 'FM99999999990.00'), ',', '.')"
#define DIGITOS(c) "KALDO.SO_NUMERO(" c ")"
// Another owner's document of vehicle n, by the owner's kind.
#define OUTRO(n) "NVL(V.VEICULO" n "_OUTRO_PROPRIETARIO, 0) <> 0"
// The vehicle number is joined into the column names by literal concatenation at compile time, so
// n has to be a quoted literal such as "1". With tipo "F" the owner's number fills a CPF column
// and with "J" a CNPJ column. One person type cannot match both, so at most one of the two tags of
// a vehicle gets a value.
#define PROPRIETARIO(n, tipo) "CASE WHEN " OUTRO(n) " AND V.VEICULO" n "_PROP_TIPO_PESSOA = '" tipo "' THEN " DIGITOS("V.VEICULO" n "_PROP_CPF_CNPJ") " END"
// Yields NULL when the vehicle has no other owner recorded, which removes the owner's tags from
// the text. The test is the same as in PROPRIETARIO, so the name, state and registration tags
// appear under the same condition as the owner's document.
#define SE_OUTRO(n, expr) "CASE WHEN " OUTRO(n) " THEN " expr " END"

// One trailer (vehicle n of the MDF-e), when its code is set.
std::vector<std::string> reboque(const char* n, bool primeiro) {
    std::string v = n;
    // Does at run time what the macros above do with literals, because the trailer number comes
    // from a loop. With n = "2" and col = "PLACA" the result is "V.VEICULO2_PLACA". The view
    // therefore has to offer the same set of column suffixes for each of the vehicles passed in.
    auto c = [&](const std::string& col) { return "V.VEICULO" + v + "_" + col; };
    auto outro = "NVL(" + c("OUTRO_PROPRIETARIO") + ", 0) <> 0";
    auto doc = [&](const char* tipo) {
        return "CASE WHEN " + outro + " AND " + c("PROP_TIPO_PESSOA") + " = '" + tipo + "' THEN KALDO.SO_NUMERO(" +
               c("PROP_CPF_CNPJ") + ") END";
    };
    auto seOutro = [&](const std::string& e) { return "CASE WHEN " + outro + " THEN " + e + " END"; };
    // Every arm but the first starts with UNION ALL, so the pieces can be appended one after
    // another. UNION ALL pairs columns by position and not by name, so a column added here shifts
    // the whole list and must also be named in the outer SELECT of Q_TagsMDFeReboque. The vehicle
    // number itself closes the list as "ordem": it is the key column and also the sort order. A
    // trailer without a code yields no row.
    return {std::string(primeiro ? "" : "UNION ALL ") + "SELECT " + c("CODIGO") + " cInt_rodo_16, " + c("PLACA") +
                " placa_rodo_17, " + c("TARA") + " tara_rodo_18, " + c("CAPACIDADE_KG") + " capKG_rodo_19, " +
                c("CAPACIDADE_M3") + " capM3_rodo_20,",
            "       " + doc("F") + " CPF_rodo_37, " + doc("J") + " CNPJ_rodo_38, " + seOutro("LPAD(" + c("PROP_RNTRC") + ", 8, '0')") +
                " RNTRC_rodo_22, " + seOutro(c("PROPRIETARIO")) + " xNome_rodo_39,",
            "       " + seOutro(c("PROP_IE")) + " IE_rodo_40, " + seOutro(c("PROP_UF")) + " UF_rodo_41, " + seOutro("'2'") +
                " tpProp_42, " + c("TIPO_CARROCERIA") + " tpCar_rodo_43, " + c("UF") + " UF_rodo_44, " + v + " ordem",
            "  FROM KALDO_FIS.V_MDFE V WHERE V.ID_MDFE = :ID_MDFE AND " + c("CODIGO") + " IS NOT NULL"};
}

} // namespace

// Only builds the queries and stores their SQL; none is opened here. gerarTX2MDFe dereferences
// these members without testing them, so this has to run first. In each SELECT the alias is the
// name written to the left of "=" in the output, and the last column is skipped by adicionarTags.
// A tag appended after the key would push the key into the text and lose the new tag.
void TF_eDoc::criaConsultasMDFe() {
    auto q = [this](const char* nome, data::Strings sql) {
        auto* r = create<data::Query>(nome);
        r->sql = std::move(sql);
        return r;
    };
    // One row for the whole MDF-e. The two LEFT JOINs keep that row when the fiscal classification
    // or the company's parameters are absent; NCM_203 and the technician's tags are then null and
    // left out. NULLIF turns a document count of 0 into null, so "qNFe_71=0" is not written. id_3
    // carries the four letters "MDFe" before the key, and gerarTX2MDFe depends on that prefix when
    // it cuts the key out. The issue date is left unformatted for adicionarTags.
    Q_TagsMDFe = q(
        "Q_TagsMDFe",
        tags({{"versao_2", "'3.00'"},
              {"id_3", "'MDFe' || V.CHAVE_ACESSO"},
              {"cUF_5", "LPAD(V.EMITENTE_UF_CODIGO_IBGE, 2, '0')"},
              {"tpAmb_6", "V.TIPO_AMBIENTE"},
              {"tpEmit_7", "V.TIPO_EMITENTE"},
              {"tpTransp_20", "DECODE(V.TIPO_TRANSPORTADOR, 'ETC', 1, 'TAC', 2, 'CTC', 3)"},
              {"mod_8", "LPAD(V.MODELO_CODIGO_DOCUMENTO, 2, '0')"},
              {"serie_9", "V.SERIE"},
              {"nMDF_10", "V.NUMERO_MDFE"},
              {"cMDF_11", "LPAD(V.ID_MDFE, 8, '0')"},
              {"cDV_12", "V.CHAVE_ACESSO_DIGITO"},
              {"modal_13", "V.MODALIDADE_TRANSPORTE"},
              {"dhEmi_14", "V.DATA_EMISSAO"},
              {"tpEmis_15", "V.FORMA_EMISSAO"},
              {"procEmi_16", "V.PROCESSO_EMISSAO"},
              {"verProc_17", "V.PROCESSO_EMISSAO_VERSAO"},
              {"UFIni_18", "V.UF_CARREGAMENTO_INICIAL"},
              {"UFFim_19", "V.UF_DESCARREGAMENTO_FINAL"},
              {"CNPJ_26", "V.EMITENTE_CNPJ"},
              {"IE_27", "V.EMITENTE_IE"},
              {"xNome_28", "V.EMITENTE_RAZAO_SOCIAL"},
              {"xFant_29", "V.EMITENTE_FANTASIA"},
              {"xLgr_31", "V.EMITENTE_ENDERECO"},
              {"nro_32", "V.EMITENTE_NUMERO"},
              {"xCpl_33", "V.EMITENTE_COMPLEMENTO"},
              {"xBairro_34", "V.EMITENTE_BAIRRO"},
              {"cMun_35", "LPAD(V.EMITENTE_MUNICIPIO_CODIGO, 7, '0')"},
              {"xMun_36", "V.EMITENTE_MUNICIPIO_NOME"},
              {"CEP_37", DIGITOS("V.EMITENTE_CEP")},
              {"UF_38", "V.EMITENTE_UF"},
              {"fone_39", "V.EMITENTE_FONE"},
              {"email_40", "V.EMITENTE_EMAIL"},
              {"versaoModal_42", "V.PROCESSO_EMISSAO_VERSAO"},
              {"qCTe_69", "REPLACE(TO_CHAR(NULLIF(V.QUANTIDADE_CTE, 0)), ',', '.')"},
              {"qCT_70", "REPLACE(TO_CHAR(NULLIF(V.QUANTIDADE_CT, 0)), ',', '.')"},
              {"qNFe_71", "REPLACE(TO_CHAR(NULLIF(V.QUANTIDADE_NFE, 0)), ',', '.')"},
              {"qNF_72", "REPLACE(TO_CHAR(NULLIF(V.QUANTIDADE_NF, 0)), ',', '.')"},
              {"vCarga_73", VALOR2("V.TOTAL_VALOR_MERCADORIA_TRANSP")},
              {"cUnid_74", "V.TOTAL_UNIDADE_MEDIDA_CARGA"},
              {"qCarga_75", "REPLACE(TO_CHAR(V.TOTAL_PESO_BRUTO_CARGA + 0.0001, 'FM99999999990.0000'), ',', '.')"},
              {"infAdFisco_79", "V.INFORMACAO_FISCO"},
              {"infCpl_80", "V.INFORMACAO_COMPLEMENTAR"},
              {"tpCarga_200", "LPAD(V.TIPO_CARGA, 2, '0')"},
              {"xProd_201", "V.PRODUTO_PREDOMINANTE"},
              {"cEAN_202", "V.CEAN"},
              {"NCM_203", DIGITOS("C.CODIGO_NCM")},
              {"CEP_204", DIGITOS("V.CEP_INICIAL")},
              {"CEP_207", DIGITOS("V.CEP_FINAL")},
              {"CNPJ_179", "PNFE.CNPJ_RESP_TECNICO"},
              {"XCONTATO_180", "PNFE.NOME_RESP_TECNICO"},
              {"EMAIL_181", "PNFE.EMAIL_RESP_TECNICO"},
              {"FONE_182", "PNFE.FONE_RESP_TECNICO"},
              {"idCSRT_183", "CASE WHEN NVL(PNFE.ENVIA_HASH_RESP_TECNICO, 0) = 1 THEN PNFE.ID_CSRT_RESP_TECNICO END"},
              {"hashCSRT_184", "CASE WHEN NVL(PNFE.ENVIA_HASH_RESP_TECNICO, 0) = 1 THEN :hashCSRT END"},
              {"ID_MDFE", "V.ID_MDFE"}},
             {"  FROM KALDO_FIS.V_MDFE V",
              "  LEFT JOIN KALDO_FIS.CLASSIFICACAO_FISCAL C ON C.ID_CLASSIFICACAO_FISCAL = V.ID_CLASSIFICACAO_FISCAL",
              "  LEFT JOIN KALDO_NFE.PARAMETROS PNFE ON PNFE.CODIGO_EMPRESA = V.CODIGO_EMPRESA",
              " WHERE V.ID_MDFE = :ID_MDFE /* campo chave sempre na ultima posicao */"}));
    // DISTINCT gives one row for a municipality that was recorded twice with the same code and
    // name. The constant 0 named "chave" fills the place of the key: nothing reads it, but
    // adicionarTags drops the last column, and without the filler the municipality's name would be
    // the one dropped.
    Q_TagsMDFeMunCarrega = q("Q_TagsMDFeMunCarrega",
                             {"SELECT DISTINCT LPAD(L.MUNICIPIO_CODIGO, 7, '0') cMunCarrega_21,",
                              "       SUBSTR(L.MUNICIPIO_NOME, 1, 60) xMunCarrega_22, 0 chave",
                              "  FROM KALDO_FIS.MDFE_LOCAL_CARREGAMENTO L",
                              " WHERE L.ID_MDFE = :ID_MDFE /* campo chave sempre na ultima posicao */",
                              " ORDER BY 1"});
    // Sorted by the id of the row and not by the state's letters, so the route keeps the sequence
    // of its records. An alphabetical sort would turn a route SP, MG, BA into BA, MG, SP.
    Q_TagsMDFePercurso = q("Q_TagsMDFePercurso", {"SELECT U.UF UFPer_24, 0 chave",
                                                  "  FROM KALDO_FIS.MDFE_UF_PERCURSO U",
                                                  " WHERE U.ID_MDFE = :ID_MDFE /* campo chave sempre na ultima posicao */",
                                                  " ORDER BY U.ID_MDFE_UF_PERCURSO"});
    // Grouping by the city code gives one unloading block per city, however many documents are
    // unloaded there; MAX picks one description for the group. The code is left exactly as the
    // table holds it, because gerarTX2MDFe binds it back to find the documents of that city.
    // Padding or formatting it here could make that comparison fail and leave the blocks without
    // documents.
    Q_TagsMDFeMunDescarga = q("Q_TagsMDFeMunDescarga",
                              {"SELECT CI.CODIGO_IBGE cMunDescarga_46, MAX(CI.DESCRICAO) xMunDescarga_47, 0 chave",
                               "  FROM KALDO_FIS.MDFE_DOCUMENTO D",
                               "  JOIN KALDO_FIN.CIDADE CI ON CI.ID_CIDADE = D.MUNICIPIO_DESCARREGAMENTO_ID",
                               " WHERE D.ID_MDFE = :ID_MDFE /* campo chave sempre na ultima posicao */",
                               " GROUP BY CI.CODIGO_IBGE",
                               " ORDER BY CI.CODIGO_IBGE"});
    // Shared tail of the four document queries. The CT-e and NF-e joins are LEFT joins so that a
    // document typed in by key or number, with no linked record, is still listed. The city join is
    // an inner one: a document without an unloading city belongs to no block. The filter on the
    // city code is what nests the documents under their municipality.
    const std::vector<std::string> documentos = {
        "  FROM KALDO_FIS.MDFE_DOCUMENTO D",
        "  JOIN KALDO_FIN.CIDADE CI ON CI.ID_CIDADE = D.MUNICIPIO_DESCARREGAMENTO_ID",
        "  LEFT JOIN KALDO_FIS.CTE C ON C.ID_CTE = D.ID_CTE",
        "  LEFT JOIN KALDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = D.ID_NOTA_FISCAL",
        " WHERE D.ID_MDFE = :ID_MDFE AND CI.CODIGO_IBGE = :CODIGO_MUNICIPIO_IBGE /* campo chave sempre na ultima posicao */"};
    // Copies the shared tail before adding to it, so each query gets its own type filter and sort.
    // The type is placed in the SQL as a number: "1" for the chCTe query, "2" for nCT, "3" for
    // chNFe and "4" for nNF. The filter has to come before ORDER BY, which is why both lines are
    // added here and not kept in the shared part.
    auto documentosDo = [&](const char* tipo) {
        std::vector<std::string> r = documentos;
        r.push_back(std::string("   AND D.MODELO_TIPO = ") + tipo);
        r.push_back(" ORDER BY D.ID_MDFE_DOCUMENTO");
        return r;
    };
    // The key of the linked CT-e wins, and the key stored on the document row is the fallback when
    // there is no link or the linked CT-e has no key yet. The NF-e query below follows the same
    // rule.
    Q_TagsMDFeInfCTe = q("Q_TagsMDFeInfCTe",
                         tags({{"chCTe_49", "NVL(C.CHAVE_ACESSO, D.CHAVE_ACESSO)"}, {"chave", "0"}}, documentosDo("1")));
    Q_TagsMDFeInfCT = q("Q_TagsMDFeInfCT", tags({{"nCT_52", "D.NUMERO"},
                                                 {"serie_53", "D.SERIE"},
                                                 {"dEmi_55", "TO_CHAR(D.DATA_EMISSAO, 'YYYY-MM-DD')"},
                                                 {"vCarga_56", VALOR2("D.VALOR_TOTAL_CARGA")},
                                                 {"chave", "0"}},
                                                documentosDo("2")));
    // The second bar code is asked for only when the linked note has emission form 5. Without a
    // linked note FORMA_EMISSAO is null, the CASE gives null and the tag is left out.
    Q_TagsMDFeInfNFe = q("Q_TagsMDFeInfNFe",
                         tags({{"chNFe_58", "NVL(NF.CHAVE_ACESSO, D.CHAVE_ACESSO)"},
                               {"SegCodBarra_59",
                                "CASE WHEN NF.FORMA_EMISSAO = 5 THEN KALDO_NFE.CHAVE_ACESSO_CONTINGENCIA(NF.ID_NOTA_FISCAL) END"},
                               {"chave", "0"}},
                              documentosDo("3")));
    Q_TagsMDFeInfNF = q("Q_TagsMDFeInfNF", tags({{"CNPJ_61", "D.EMITENTE_CNPJ"},
                                                 {"UF_62", "CI.UF"},
                                                 {"nNF_63", "D.NUMERO"},
                                                 {"serie_64", "D.SERIE"},
                                                 {"dEmi_65", "TO_CHAR(D.DATA_EMISSAO, 'YYYY-MM-DD')"},
                                                 {"vNF_66", VALOR2("D.VALOR_TOTAL_CARGA")},
                                                 {"PIN_67", "D.EMITENTE_PIN_SUFRAMA"},
                                                 {"chave", "0"}},
                                                documentosDo("4")));
    Q_TagsMDFeLacres = q("Q_TagsMDFeLacres", {"SELECT L.NUMERO_LACRE nLacre_77, 0 chave",
                                              "  FROM KALDO_FIS.MDFE_LACRE L",
                                              " WHERE L.ID_MDFE = :ID_MDFE /* campo chave sempre na ultima posicao */",
                                              " ORDER BY L.ID_MDFE_LACRE"});
    // Vehicle 1 goes in this group and vehicles 2 to 4 in the trailer query.
    // CATEGCOMBVEIC_RODO_213 looks into the toll vouchers with MAX, because an MDF-e may have
    // several and a scalar subquery must not return more than one row. Without vouchers, or with
    // :NT_2021_001 = 0, the value is null and the tag does not go out.
    Q_TagsMDFeRodo = q(
        "Q_TagsMDFeRodo",
        tags({{"RNTRC_rodo_2", "LPAD(V.RNTRC, 8, '0')"},
              {"cInt_rodo_5", "V.VEICULO1_CODIGO"},
              {"placa_rodo_6", "V.VEICULO1_PLACA"},
              {"tara_rodo_7", "V.VEICULO1_TARA"},
              {"capKG_rodo_8", "V.VEICULO1_CAPACIDADE_KG"},
              {"capM3_rodo_9", "V.VEICULO1_CAPACIDADE_M3"},
              {"CPF_rodo_28", PROPRIETARIO("1", "F")},
              {"CNPJ_rodo_29", PROPRIETARIO("1", "J")},
              {"RNTRC_rodo_11", SE_OUTRO("1", "LPAD(V.VEICULO1_PROP_RNTRC, 8, '0')")},
              {"xNome_rodo_30", SE_OUTRO("1", "V.VEICULO1_PROPRIETARIO")},
              {"IE_rodo_31", SE_OUTRO("1", "V.VEICULO1_PROP_IE")},
              {"UF_rodo_32", SE_OUTRO("1", "V.VEICULO1_PROP_UF")},
              {"tpProp_33", SE_OUTRO("1", "'2'")},
              {"tpRod_rodo_34", "V.VEICULO1_TIPO_RODADO"},
              {"tpCar_rodo_35", "V.VEICULO1_TIPO_CARROCERIA"},
              {"UF_rodo_36", "V.VEICULO1_UF"},
              {"CATEGCOMBVEIC_RODO_213",
               "CASE WHEN :NT_2021_001 = 1 THEN (SELECT LPAD(MAX(VP.COMBINACAO_VEICULAR), 2, '0') FROM "
               "KALDO_FIS.MDFE_VALE_PEDAGIO VP WHERE VP.ID_MDFE = V.ID_MDFE) END"},
              {"ID_MDFE", "V.ID_MDFE"}},
             {"  FROM KALDO_FIS.V_MDFE V", " WHERE V.ID_MDFE = :ID_MDFE /* campo chave sempre na ultima posicao */"}));
    Q_TagsMDFeCondutor = q("Q_TagsMDFeCondutor",
                           {"SELECT M.NOME xNome_rodo_13, KALDO.SO_NUMERO(M.CPF) CPF_rodo_14, M.ID_MDFE_MOTORISTA chave",
                            "  FROM KALDO_FIS.MDFE_MOTORISTA M",
                            " WHERE M.ID_MDFE = :ID_MDFE /* campo chave sempre na ultima posicao */",
                            " ORDER BY M.ID_MDFE_MOTORISTA"});
    {
        std::vector<std::string> r = {"SELECT X.cInt_rodo_16, X.placa_rodo_17, X.tara_rodo_18, X.capKG_rodo_19,",
                                      "       X.capM3_rodo_20, X.CPF_rodo_37, X.CNPJ_rodo_38, X.RNTRC_rodo_22, X.xNome_rodo_39,",
                                      "       X.IE_rodo_40, X.UF_rodo_41, X.tpProp_42, X.tpCar_rodo_43, X.UF_rodo_44, X.ordem",
                                      "  FROM ("};
        // Leaves the first arm without UNION ALL. It turns false after vehicle 2, so the arms of
        // vehicles 3 and 4 are the ones that carry the keyword.
        bool primeiro = true;
        for (const char* n : {"2", "3", "4"}) {
            for (auto& l : reboque(n, primeiro)) r.push_back(l);
            primeiro = false;
        }
        r.push_back(") X /* campo chave sempre na ultima posicao */");
        r.push_back(" ORDER BY X.ordem");
        data::Strings sql;
        sql = r;
        Q_TagsMDFeReboque = q("Q_TagsMDFeReboque", sql);
    }
    // The type of voucher goes out only when the caller found technical note 2021.001 in force.
    // With the bind at 0 the column still exists but is null, so the layout of the query does not
    // change with the date.
    Q_TagsMDFeValePedagio = q("Q_TagsMDFeValePedagio",
                              tags({{"CNPJForn_rodo_25", "VP.CNPJ_FORNECEDOR"},
                                    {"CNPJPg_rodo_26", "VP.CNPJ_PAGADOR"},
                                    {"nCompra_rodo_27", "VP.NUMERO_COMPROVANTE"},
                                    {"vValePed_rodo_71", VALOR2("VP.VALOR")},
                                    {"tpValePed_rodo_212", "CASE WHEN :NT_2021_001 = 1 THEN VP.TIPO END"},
                                    {"chave", "0"}},
                                   {"  FROM KALDO_FIS.MDFE_VALE_PEDAGIO VP",
                                    " WHERE VP.ID_MDFE = :ID_MDFE /* campo chave sempre na ultima posicao */",
                                    " ORDER BY VP.ID_MDFE_VALE_PEDAGIO"}));
#define NT1 ":NT_2021_001 = 1"
// Decides between the PIX key and the bank data. With the note in force and a key filled in,
// PIX_215 has a value and the bank, agency and IPEF tags are null. With the note not in force, the
// PIX key is held back and the bank tags go out even if a key is stored. The macro uses the alias
// PF, so it fits just the payment query and is undefined right after it.
#define SEM_PIX "NOT (" NT1 " AND PF.CHAVE_PIX IS NOT NULL)"
    // The person type chooses one of the three identification tags: F gives the CPF, J the CNPJ
    // and E the foreign id, the last one without going through SO_NUMERO. The advance,
    // vAdiant_216, needs both note 2021.002 and payment type 1; a null advance then goes out as
    // "0.00". For any other payment type the tag is absent, not zero.
    Q_TagsMDFePagamento = q(
        "Q_TagsMDFePagamento",
        tags({{"xnome_185", "E.NOME"},
              {"CPF_186", "CASE WHEN E.TIPO_ENTIDADE = 'F' THEN KALDO.SO_NUMERO(E.CPF_CNPJ) END"},
              {"CNPJ_187", "CASE WHEN E.TIPO_ENTIDADE = 'J' THEN KALDO.SO_NUMERO(E.CPF_CNPJ) END"},
              {"idEstrangeiro_188", "CASE WHEN E.TIPO_ENTIDADE = 'E' THEN E.CPF_CNPJ END"},
              {"vContrato_189", VALOR2("NVL(PF.VALOR_CONTRATO, 0)")},
              {"indAltoDesemp_214", "CASE WHEN " NT1 " AND PF.TRANSPORTE_ALTO_DESEMPENHO = 1 THEN PF.TRANSPORTE_ALTO_DESEMPENHO END"},
              {"indPag_190", "PF.TIPO_PAGAMENTO"},
              {"PIX_215", "CASE WHEN " NT1 " THEN PF.CHAVE_PIX END"},
              {"codBanco_191", "CASE WHEN " SEM_PIX " THEN LPAD(PF.CODIGO_BANCO, 3, '0') END"},
              {"codAgencia_192", "CASE WHEN " SEM_PIX " THEN PF.AGENCIA || PF.DIGITO_AGENCIA END"},
              {"CNPJIPEF_193", "CASE WHEN " SEM_PIX " THEN PF.CNPJ_EPEF END"},
              {"vAdiant_216", "CASE WHEN :NT_2021_002 = 1 AND PF.TIPO_PAGAMENTO = 1 THEN " VALOR2("NVL(PF.VALOR_ADIANTAMENTO, 0)") " END"},
              {"indAntecipaAdiant_217",
               "CASE WHEN :NT_2022_001 = 1 AND PF.PERMITE_ANTECIPAR_ADIANTAMENTO > 0 THEN PF.PERMITE_ANTECIPAR_ADIANTAMENTO END"},
              {"tpAntecip_218", "CASE WHEN :NT_2022_001 = 1 THEN NVL(PF.ANTECIPACAO_PARCELA, 0) END"},
              {"chave", "0"}},
             {"  FROM KALDO_FIS.MDFE_PAGAMENTO_FRETE PF",
              "  LEFT JOIN KALDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = PF.ID_RESPONSAVEL_PAGAMENTO",
              " WHERE PF.ID_MDFE = :ID_MDFE /* campo chave sempre na ultima posicao */",
              " ORDER BY PF.ID_MDFE_PAGAMENTO_FRETE"}));
#undef NT1
#undef SEM_PIX
    // The view T supplies no column. Its inner join works as a filter: a component whose code,
    // padded to two digits, is not in the view is left out. Type 1 is compared, and written, as
    // "01".
    Q_TagsMDFeComponentes = q("Q_TagsMDFeComponentes",
                              tags({{"tpComp_194", "LPAD(C.TIPO_COMPONENTE, 2, '0')"},
                                    {"vComp_195", VALOR2("C.VALOR_COMPONENTE")},
                                    {"xComp_196", "SUBSTR(C.DESCRICAO, 1, 60)"},
                                    {"chave", "0"}},
                                   {"  FROM KALDO_FIS.MDFE_COMPONENTES_PAG_FRETE C",
                                    "  JOIN KALDO_FIS.MDFE_PAGAMENTO_FRETE PF",
                                    "    ON PF.ID_MDFE_PAGAMENTO_FRETE = C.ID_MDFE_PAGAMENTO_FRETE",
                                    "  JOIN KALDO_FIS.V_TIPO_COMPONENTE_FRETE T ON T.CODIGO = LPAD(C.TIPO_COMPONENTE, 2, '0')",
                                    " WHERE PF.ID_MDFE = :ID_MDFE /* campo chave sempre na ultima posicao */",
                                    " ORDER BY C.ID_MDFE_COMPONENTES_PAG_FRETE"}));
    // The sort is done in the inner query and the numbering in the outer one, since Oracle assigns
    // ROWNUM before it applies an ORDER BY of the same level. Instalments due in March and in
    // January thus come out as 002 and 001. Only payments of type 1 have their instalments listed.
    Q_TagsMDFePrazo = q("Q_TagsMDFePrazo",
                        {"SELECT LPAD(ROWNUM, 3, '0') nParcela_197, X.dVenc_198, X.vParcela_199, 0 chave",
                         "  FROM (SELECT TO_CHAR(P.DATA_VENCIMENTO, 'YYYY-MM-DD') dVenc_198,",
                         "               " VALOR2("P.VALOR_PARCELA") " vParcela_199",
                         "          FROM KALDO_FIS.MDFE_PAGAMENTO_PRAZO P",
                         "          JOIN KALDO_FIS.MDFE_PAGAMENTO_FRETE PF",
                         "            ON PF.ID_MDFE_PAGAMENTO_FRETE = P.ID_MDFE_PAGAMENTO_FRETE",
                         "         WHERE PF.ID_MDFE = :ID_MDFE AND PF.TIPO_PAGAMENTO = 1",
                         "         ORDER BY P.DATA_VENCIMENTO, P.ID_MDFE_PAGAMENTO_PRAZO) X",
                         " /* campo chave sempre na ultima posicao */"});
}

// Starts from an empty list, so calling it again does not duplicate lines. It fills
// mdfe.chave_acesso along the way, throws when there is no key, and stores the finished text as
// its last step. The sequence of the calls below is the sequence of the groups in the text.
void TF_eDoc::gerarTX2MDFe(edoc::TMDFe& mdfe, double lote) {
    mdfe.MDFe = {};
    std::vector<std::string>& l = mdfe.MDFe;
    const Value id(mdfe.id_mdfe);
    std::string hash;
    auto par = U_KALDO::detail::abre({"SELECT NVL(P.ENVIA_HASH_RESP_TECNICO, 0) ENVIA, P.ID_CSRT_RESP_TECNICO, M.CHAVE_ACESSO",
                                      "  FROM KALDO_FIS.MDFE M",
                                      "  LEFT JOIN KALDO_NFE.PARAMETROS P ON P.CODIGO_EMPRESA = M.CODIGO_EMPRESA",
                                      " WHERE M.ID_MDFE = :id"},
                                     {{"id", id}});
    // The hash is worked out only when the company's parameters ask for it. A company without
    // parameters has ENVIA = 0 through the LEFT JOIN and NVL, the hash stays empty and is bound as
    // null, and hashCSRT_184 is not written.
    if (!par->isEmpty() && par->fieldByName("ENVIA").asInteger() == 1)
        hash = hashCSRT(par->fieldByName("ID_CSRT_RESP_TECNICO").asString(), par->fieldByName("CHAVE_ACESSO").asString());
    const double idMdfe = double(mdfe.id_mdfe);
    // The dates of the technical notes are settled once per document and reach the SQL as 1 or 0.
    // The queries can then switch a tag on or off with a plain comparison, and all groups of one
    // MDF-e see the same answer for a note.
    const Value nt2021001(notaTecnicaVigente("2021.001", 1.01, idMdfe) ? 1 : 0);
    const Value nt2021002(notaTecnicaVigente("2021.002", 1.02, idMdfe) ? 1 : 0);
    const Value nt2022001(notaTecnicaVigente("2022.001", 1, idMdfe) ? 1 : 0);

    // Writes one opening line, the row's tags and one closing line for each row. A query without
    // rows adds nothing at all, so an optional group vanishes together with its markers.
    auto grupo = [&](data::Query& q, const std::string& inclui, const std::string& salva,
                     std::initializer_list<std::pair<const char*, Value>> binds) {
        Fecha fecha{q};
        abre(q, binds);
        for (q.first(); !q.eof(); q.next()) {
            l.push_back(inclui);
            adicionarTags(l, q);
            l.push_back(salva);
        }
    };
    {
        data::Query& cab = *Q_TagsMDFe;
        Fecha fecha{cab};
        abre(cab, {{"ID_MDFE", id}, {"hashCSRT", hash.empty() ? Value() : Value(hash)}});
        std::string idTag = cab.isEmpty() ? std::string() : cab.fieldByName("ID_3").asString();
        // The prefix "MDFe" takes positions 1 to 4, so the 44 digits of the key start at 5. If the
        // query has no row, or the key is null and id_3 holds the bare prefix, the result is empty
        // and the exception stops the work before the first line is added.
        mdfe.chave_acesso = rtl::trim(rtl::copy(idTag, 5, 44));
        if (mdfe.chave_acesso.empty()) throw rtl::Exception("Atenção! A Chave de acesso não foi gerada corretamente!");
        l.push_back("incluirenviMDFe");
        l.push_back("idLote=" + rtl::floatToStr(lote));
        l.push_back("versao=3.00");
        // The header is the call that passes the issuer's state code, which adicionarTags hands to
        // the date routines that write the emission time. The groups below use the default of that
        // argument.
        adicionarTags(l, cab, cab.fieldByName("cUF_5").asString());
        l.push_back("salvarenviMDFe");
    }
    grupo(*Q_TagsMDFeMunCarrega, "incluirinfMunCarrega", "salvarinfMunCarrega", {{"ID_MDFE", id}});
    grupo(*Q_TagsMDFePercurso, "incluirinfPercurso", "salvarinfPercurso", {{"ID_MDFE", id}});
    {
        data::Query& m = *Q_TagsMDFeMunDescarga;
        Fecha fecha{m};
        abre(m, {{"ID_MDFE", id}});
        for (m.first(); !m.eof(); m.next()) {
            l.push_back("incluirinfMunDescarga");
            adicionarTags(l, m);
            // The code of the current city is kept as a Value and bound to the four document
            // queries. Their groups are written between the opening and closing lines of the
            // municipality, which is how the text shows where each document is unloaded.
            Value municipio = m.fieldValue("CMUNDESCARGA_46");
            grupo(*Q_TagsMDFeInfCTe, "incluirinfCTe", "salvarinfCTe", {{"ID_MDFE", id}, {"CODIGO_MUNICIPIO_IBGE", municipio}});
            grupo(*Q_TagsMDFeInfCT, "incluirinfCT", "salvarinfCT", {{"ID_MDFE", id}, {"CODIGO_MUNICIPIO_IBGE", municipio}});
            grupo(*Q_TagsMDFeInfNFe, "incluirinfNFe", "salvarinfNFe", {{"ID_MDFE", id}, {"CODIGO_MUNICIPIO_IBGE", municipio}});
            grupo(*Q_TagsMDFeInfNF, "incluirinfNF", "salvarinfNF", {{"ID_MDFE", id}, {"CODIGO_MUNICIPIO_IBGE", municipio}});
            l.push_back("salvarinfMunDescarga");
        }
    }
    grupo(*Q_TagsMDFeLacres, "incluirlacres", "salvarlacres", {{"ID_MDFE", id}});
    grupo(*Q_TagsMDFeRodo, "incluirRodo", "salvarRodo", {{"ID_MDFE", id}, {"NT_2021_001", nt2021001}});
    // The queries behind the CIOT, contractor and insurance groups are created in criaConsultasTX2
    // and not in criaConsultasMDFe, so both have to have run before an MDF-e can be written.
    incluirInfCIOT(mdfe);
    grupo(*Q_TagsMDFeCondutor, "incluircondutor", "salvarcondutor", {{"ID_MDFE", id}});
    grupo(*Q_TagsMDFeReboque, "incluirveicReboque", "salvarveicReboque", {{"ID_MDFE", id}});
    grupo(*Q_TagsMDFeValePedagio, "incluirdisp", "salvardisp", {{"ID_MDFE", id}, {"NT_2021_001", nt2021001}});
    incluirInfContratante(mdfe);
    incluirSeguroMDFe(mdfe);
    {
        data::Query& pg = *Q_TagsMDFePagamento;
        Fecha fecha{pg};
        abre(pg, {{"ID_MDFE", id}, {"NT_2021_001", nt2021001}, {"NT_2021_002", nt2021002}, {"NT_2022_001", nt2022001}});
        for (pg.first(); !pg.eof(); pg.next()) {
            l.push_back("incluirinfPag");
            adicionarTags(l, pg);
            l.push_back("salvarinfPag");
        }
    }
    grupo(*Q_TagsMDFeComponentes, "incluirComp", "salvarComp", {{"ID_MDFE", id}});
    grupo(*Q_TagsMDFePrazo, "incluirinfPrazo", "salvarinfPrazo", {{"ID_MDFE", id}});
    gravarTX2MDFe(mdfe);
}

// Joins the lines with CR LF between them and none at either end: "a" and "b" become "a", a break,
// "b". The COMMIT sits inside the PL/SQL block, so the update is made permanent by the statement
// itself, along with anything else pending in the same session. An exception ends here, and the
// caller goes on with the lines it has in memory.
void TF_eDoc::gravarTX2MDFe(const edoc::TMDFe& mdfe) {
    try {
        std::string texto;
        for (size_t i = 0; i < mdfe.MDFe.size(); ++i) texto += (i ? "\r\n" : "") + mdfe.MDFe[i];
        data::Query q;
        q.sql = {"BEGIN", "  UPDATE KALDO_FIS.MDFE SET ARQUIVO_TX2 = :arquivo WHERE ID_MDFE = :id;", "  COMMIT;", "END;"};
        q.paramByName("arquivo").setMemo(texto);
        q.paramByName("id").setInteger(mdfe.id_mdfe);
        q.execSql();
    } catch (const std::exception&) {
    }
}
