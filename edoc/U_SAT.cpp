#include "edoc/U_SAT.h"
#include "platform/data/Database.h"

#include <filesystem>
#include <fstream>

#include "framework/routines/Arquivos.h"
#include "framework/routines/CodificaURL.h"
#include "framework/routines/SqlTexto.h"
#include "platform/data/Field.h"
#include "platform/files/Settings.h"
#include "platform/files/Shell.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"

using data::Value;

TF_SAT* F_SAT = nullptr;

namespace {

// Clients alive: the shared window goes with the last of them.
int clientesSAT = 0;

#define VALOR(x) "KALDO_PDV.FORMAT_VALOR_NFCE(" x ", 2)"

const data::Strings kCupom = {
    "SELECT C.SEQUENCIAL_PDV, C.NUMERO_CUPOM, C.CHAVE_ACESSO, C.SITUACAO, C.CRIACAO_USER, C.TIPO_EMISSAO_NFCE,",
    "       V.NFCE_IMPRESSORA, V.SAT_SERIE, V.SAT_PORTA, V.SAT_IP, V.SAT_VERSAO, V.SAT_SIGN_AC, V.FORMA_IMPRESSAO,",
    "       P.SAT_DELIMITADOR, P.CNPJ_SOFTWARE_HOUSE, PE.SAT_ID_MODELO_DOCUMENTO,",
    "       CASE WHEN NVL(C.CPF_CNPJ, '00000000000') = '00000000000' THEN 0 ELSE 1 END INFORMADO_CLIENTE,",
    "       NVL(PR.ENDERECO, CL.ENDERECO) CLI_END, NVL(PR.BAIRRO, CL.BAIRRO) CLI_BAIRRO,",
    "       INITCAP(CI.DESCRICAO) CLI_MUNI, CI.UF CLI_UF",
    "  FROM KALDO_PDV.CUPOM C",
    "  LEFT JOIN KALDO_PDV.PDV V ON V.SEQUENCIAL_PDV = C.SEQUENCIAL_PDV",
    "  LEFT JOIN KALDO_PDV.PARAMETROS P ON P.CODIGO_EMPRESA = C.CODIGO_EMPRESA",
    "  LEFT JOIN KALDO_PDV.PARAMETRO_EMPRESA PE ON PE.CODIGO_EMPRESA = C.CODIGO_EMPRESA",
    "  LEFT JOIN KALDO_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = C.CODIGO_CLIENTE",
    "  LEFT JOIN KALDO_PEC.PROPRIEDADE_RURAL PR ON PR.ID_PROPRIEDADE_RURAL = C.ID_PROPRIEDADE_RURAL",
    "  LEFT JOIN KALDO_FIN.CEP CE ON CE.CEP = NVL(PR.CEP, CL.CEP)",
    "  LEFT JOIN KALDO_FIN.CIDADE CI ON CI.ID_CIDADE = CE.CODIGO_CIDADE",
    " WHERE C.ID_CUPOM = :id_cupom"};

const data::Strings kTagsSAT = {
    "SELECT TRIM(V.SAT_VERSAO) versaoDadosEnt_A03,",
    "       CASE WHEN PE.IDENTIFICACAO_AMBIENTE_NFCE = 2 THEN '22222222222222' ELSE P.CNPJ_SOFTWARE_HOUSE END",
    "         CNPJ_B11,",
    "       TRIM(V.SAT_SIGN_AC) signAC_B12, LPAD(TO_CHAR(C.SEQUENCIAL_PDV), 3, '0') numeroCaixa_B14,",
    "       CASE WHEN PE.IDENTIFICACAO_AMBIENTE_NFCE = 2 THEN '11111111111111'",
    "            ELSE LPAD(KALDO.SO_NUMERO(E.CGC), 14, '0') END CNPJ_C02,",
    "       CASE WHEN PE.IDENTIFICACAO_AMBIENTE_NFCE = 2 THEN '111111111111'",
    "            ELSE NVL(KALDO.SO_NUMERO(E.INSCRICAO), ' ') END IE_C12,",
    "       ' ' IM_C13, ' ' cRegTribISSQN_C15, 'N' indRatISSQN_C16,",
    // The rural property's CNPJ stands for the consumer's document.
    "       CASE WHEN PR.CNPJ_PROPRIEDADE IS NOT NULL THEN KALDO.SO_NUMERO(PR.CNPJ_PROPRIEDADE)",
    "            WHEN LENGTH(C.CPF_CNPJ) = 14 THEN C.CPF_CNPJ END CNPJ_E02,",
    "       CASE WHEN PR.CNPJ_PROPRIEDADE IS NULL AND LENGTH(C.CPF_CNPJ) = 11 AND C.CPF_CNPJ <> '00000000000'",
    "            THEN C.CPF_CNPJ END CPF_E03,",
    "       CASE WHEN NVL(C.CPF_CNPJ, '00000000000') <> '00000000000' THEN CL.RAZAO_SOCIAL END XNOME_E04,",
    "       CASE WHEN NVL(C.CPF_CNPJ, '00000000000') <> '00000000000' THEN NVL(PR.ENDERECO, CL.ENDERECO) END xLgr_G02,",
    "       CASE WHEN NVL(C.CPF_CNPJ, '00000000000') <> '00000000000' THEN NVL(NVL(PR.NUMERO, CL.NUMERO), 'S/N') END",
    "         nro_G03,",
    "       NULL xCpl_G04,",
    "       CASE WHEN NVL(C.CPF_CNPJ, '00000000000') <> '00000000000' THEN NVL(PR.BAIRRO, CL.BAIRRO) END xBairro_G05,",
    "       CASE WHEN NVL(C.CPF_CNPJ, '00000000000') <> '00000000000' THEN INITCAP(CI.DESCRICAO) END xMun_G06,",
    "       CASE WHEN NVL(C.CPF_CNPJ, '00000000000') <> '00000000000' THEN CI.UF END UF_G07,",
    "       (SELECT CASE WHEN NVL(SUM(I.VALOR_TRIBUTOS_APROXIMADO), 0) > 0 THEN " VALOR("SUM(I.VALOR_TRIBUTOS_APROXIMADO)"),
    "                    ELSE " VALOR("SUM(I.VALOR_TRIBUTOS)") " END",
    "          FROM KALDO_PDV.CUPOM_ITEM I WHERE I.ID_CUPOM = C.ID_CUPOM) vCFeLei12741_W22,",
    "       '#FIM TAGS#' FIM",
    "  FROM KALDO_PDV.CUPOM C",
    "  JOIN KALDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = C.CODIGO_EMPRESA",
    "  LEFT JOIN KALDO_PDV.PDV V ON V.SEQUENCIAL_PDV = C.SEQUENCIAL_PDV",
    "  LEFT JOIN KALDO_PDV.PARAMETROS P ON P.CODIGO_EMPRESA = C.CODIGO_EMPRESA",
    "  LEFT JOIN KALDO_PDV.EMPRESA PE ON PE.CODIGO_EMPRESA = C.CODIGO_EMPRESA",
    "  LEFT JOIN KALDO_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = C.CODIGO_CLIENTE",
    "  LEFT JOIN KALDO_PEC.PROPRIEDADE_RURAL PR ON PR.ID_PROPRIEDADE_RURAL = C.ID_PROPRIEDADE_RURAL",
    "  LEFT JOIN KALDO_FIN.CEP CE ON CE.CEP = NVL(PR.CEP, CL.CEP)",
    "  LEFT JOIN KALDO_FIN.CIDADE CI ON CI.ID_CIDADE = CE.CODIGO_CIDADE",
    " WHERE C.ID_CUPOM = :P_ID_CUPOM"};

const data::Strings kTagsSatItem = {
    "SELECT TO_CHAR(ROWNUM) nItem_H02, X.* FROM (",
    "SELECT NVL(I.CODIGO_PRODUTO, TO_CHAR(I.SEQUENCIAL_PRODUTO)) cProd_I02, NULL cEAN_I03, I.DESCRICAO xProd_I04,",
    "       CASE WHEN KALDO.SO_NUMERO(I.NCM) = '99' THEN '99' ELSE LPAD(KALDO.SO_NUMERO(I.NCM), 8, '0') END NCM_I05,",
    "       CASE WHEN I.CEST IS NOT NULL THEN LPAD(KALDO.SO_NUMERO(I.CEST), 7, '0') END CEST_I05C,",
    "       TO_CHAR(I.CFOP) CFOP_I06, I.UNIDADE uCom_I07, KALDO_PDV.FORMAT_VALOR_NFCE(I.QUANTIDADE, 4) qCom_I08,",
    "       " VALOR("I.VALOR_UNITARIO") " vUnCom_I09, 'A' indRegra_I11,",
    "       CASE WHEN NVL(I.VALOR_DESCONTO, 0) > 0 THEN " VALOR("I.VALOR_DESCONTO") " END vDesc_I12,",
    "       CASE WHEN NVL(I.VALOR_ACRESCIMO, 0) > 0 THEN " VALOR("I.VALOR_ACRESCIMO") " END vOutro_I13,",
    "       CASE WHEN NVL(I.VALOR_TRIBUTOS_APROXIMADO, 0) > 0 THEN " VALOR("I.VALOR_TRIBUTOS_APROXIMADO"),
    "            ELSE " VALOR("I.VALOR_TRIBUTOS") " END VITEM12741_M02,",
    "       TO_CHAR(DECODE(NVL(I.ICMS_ORIGEM, 0), 9, 0, NVL(I.ICMS_ORIGEM, 0))) Orig_N06,",
    "       CASE WHEN E.CRT <> 1 THEN SUBSTR(LPAD(I.ICMS_CST, 3, '0'), 2, 2) END CST_N07,",
    "       CASE WHEN E.CRT <> 1 AND NVL(I.ICMS_ALIQUOTA, 0) > 0 THEN " VALOR("I.ICMS_ALIQUOTA") " END pICMS_N08,",
    "       CASE WHEN E.CRT = 1 THEN I.ICMS_CST END CSOSN_N10,",
    "       NVL(I.PIS_CST, '07') CST_Q07,",
    "       CASE WHEN NVL(I.PIS_CST, '07') IN ('01', '02') THEN " VALOR("I.PIS_BASE") " END vBC_Q08,",
    "       CASE WHEN NVL(I.PIS_CST, '07') IN ('01', '02') THEN KALDO_PDV.FORMAT_VALOR_NFCE(I.PIS_ALIQUOTA / 100, 4) END",
    "         pPIS_Q09,",
    "       NULL qBCProd_Q11, NULL vAliqProd_Q12,",
    "       NVL(I.COFINS_CST, '07') CST_S07,",
    "       CASE WHEN NVL(I.COFINS_CST, '07') IN ('01', '02') THEN " VALOR("I.COFINS_BASE") " END vBC_S08,",
    "       CASE WHEN NVL(I.COFINS_CST, '07') IN ('01', '02') THEN KALDO_PDV.FORMAT_VALOR_NFCE(I.COFINS_ALIQUOTA / 100, 4) END",
    "         pCOFINS_S09,",
    "       NULL qBCProd_S11, NULL vAliqProd_S12, NULL vDeducISSQN_U02, NULL vAliq_U04, NULL cMunFG_U06,",
    "       NULL cListServ_U07, NULL cServTribMun_U08, NULL cNatOp_U09, NULL indIncFisc_U10, NULL infAdProd_V01,",
    "       '#FIM TAGS#' FIM",
    "  FROM KALDO_PDV.CUPOM_ITEM I",
    "  JOIN KALDO_PDV.CUPOM C ON C.ID_CUPOM = I.ID_CUPOM",
    "  JOIN KALDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = C.CODIGO_EMPRESA",
    " WHERE I.ID_CUPOM = :P_ID_CUPOM",
    " ORDER BY I.NUMERO_ITEM) X"};

const data::Strings kTagsRecebCupom = {
    "SELECT F.CODIGO_FORMA_PGTO_SEFAZ cMP_WA03,",
    "       " VALOR("R.VALOR + CASE WHEN F.CODIGO_FORMA_PGTO_SEFAZ = '01' THEN NVL(C.VALOR_TROCO, 0) ELSE 0 END")
    " vMP_WA04,",
    "       NULL cAdmC_WA05, '#FIM TAGS#' FIM",
    "  FROM KALDO_PDV.CUPOM_RECEBIMENTO R",
    "  JOIN KALDO_PDV.CUPOM C ON C.ID_CUPOM = R.ID_CUPOM",
    "  JOIN KALDO_PDV.FORMA_PAGAMENTO F ON F.ID_FORMA_PAGAMENTO = R.ID_FORMA_PAGAMENTO",
    "  LEFT JOIN KALDO_PDV.CUPOM_RECEBIMENTO_TEF T ON T.ID_CUPOM_RECEBIMENTO = R.ID_CUPOM_RECEBIMENTO AND T.OPERACAO = 'CRT'",
    " WHERE R.ID_CUPOM = :P_ID_CUPOM",
    "   AND ((NVL(R.ORIGEM, 'M') = 'M')",
    "        OR (T.ID_CUPOM_RECEBIMENTO_TEF IS NOT NULL",
    "            AND NOT EXISTS (SELECT 1 FROM KALDO_PDV.CUPOM_RECEBIMENTO_TEF X",
    "                             WHERE X.ID_CUPOM_RECEBIMENTO = R.ID_CUPOM_RECEBIMENTO AND X.OPERACAO = 'CNC')))",
    " ORDER BY CASE WHEN T.ID_CUPOM_RECEBIMENTO_TEF IS NOT NULL THEN 0",
    "               WHEN F.CODIGO_FORMA_PGTO_SEFAZ <> '01' THEN 1 ELSE 2 END, R.ID_CUPOM_RECEBIMENTO"};

const data::Strings kSomaTotais = {
    "SELECT " VALOR("SUM(NVL(I.VALOR_DESCONTO, 0))") " vDescSubTot_W20, "
    VALOR("SUM(NVL(I.VALOR_ACRESCIMO, 0))") " vAcresSubtot_W21,",
    "       " VALOR("SUM(I.VALOR_TRIBUTOS)") " vCFeLei12741_W22, '#FIM TAGS#' FIM",
    "  FROM KALDO_PDV.CUPOM_ITEM I WHERE I.ID_CUPOM = :P_ID_CUPOM"};

data::Query* criaQuery(ui::Component& dono, const char* nome, const std::string& banco, data::Strings sql) {
    data::Query* q = dono.create<data::Query>(nome);
    q->setDatabaseName(banco);
    q->sql = std::move(sql);
    return q;
}

std::string juntaLinhas(const std::vector<std::string>& linhas) {
    std::string t;
    for (size_t i = 0; i < linhas.size(); ++i) t += (i ? "\r\n" : "") + linhas[i];
    return t;
}

const char* const kDelimitadorDiferente =
    "O Delimitador de arquivo, para documentos do tipo CFE, configurado no sitema está diferente do Delimitador "
    "configurado no NeverStop, por favor verifique.";

} // namespace

// The hidden window ------------------------------------------------------------------

TF_SAT::TF_SAT(ui::Component* owner) : ui::Form(owner) {
    setCaption("SAT");
    const std::string pdv = edoc::kConexaoPDV;
    Q_PDV_CUPOM = criaQuery(*this, "Q_PDV_CUPOM", pdv, kCupom);
    Q_PDV_CUPOM_DBE = criaQuery(*this, "Q_PDV_CUPOM_DBE", "Data_Base", kCupom);
    Q_PARAMETRO_PDV = criaQuery(*this, "Q_PARAMETRO_PDV", pdv,
                                {"SELECT SAT_PORTA, SAT_IP, SEQUENCIAL_PDV, NFCE_IMPRESSORA, SAT_SERIE, FORMA_IMPRESSAO",
                                 "  FROM KALDO_PDV.PDV WHERE SEQUENCIAL_PDV = :sequencial_pdv"});
    Q_TagsSAT = criaQuery(*this, "Q_TagsSAT", pdv, kTagsSAT);
    Q_TagsSatItem = criaQuery(*this, "Q_TagsSatItem", pdv, kTagsSatItem);
    Q_TagsRecebCupom = criaQuery(*this, "Q_TagsRecebCupom", pdv, kTagsRecebCupom);
    Q_TagsSAT_Soma_Totais = criaQuery(*this, "Q_TagsSAT_Soma_Totais", pdv, kSomaTotais);
}

void TF_SAT::GerarTags(std::vector<std::string>& arquivo, data::Dataset& Q_Tags) {
    for (int i = 0; i < Q_Tags.fieldCount(); ++i) {
        data::Field& f = Q_Tags.field(i);
        if (rtl::sameText(f.fieldName(), "FIM")) break;
        if (f.isNull()) continue;
        arquivo.push_back(f.fieldName() + "=" +
                          rtl::trim(U_KALDO::TextoEmLinhaUnica(ReplaceCaracteres(f.asString()))));
    }
}

// The client ---------------------------------------------------------------------------

void TSAT::criaJanela() {
    if (!F_SAT) F_SAT = new TF_SAT(nullptr);
    ++clientesSAT;
}

TSAT::~TSAT() { liberaJanela(); }

void TSAT::liberaJanela() {
    if (--clientesSAT > 0 || !F_SAT) return;
    for (data::Query* q : {F_SAT->Q_PDV_CUPOM, F_SAT->Q_PDV_CUPOM_DBE, F_SAT->Q_PARAMETRO_PDV, F_SAT->Q_TagsSAT,
                           F_SAT->Q_TagsSatItem, F_SAT->Q_TagsSAT_Soma_Totais, F_SAT->Q_TagsRecebCupom})
        q->close();
    F_SAT->release();
    F_SAT = nullptr;
}

data::Query& TSAT::consultaCupom() const {
    return tipoConexao_ == edoc::TTipoConexao::tcDBE ? *F_SAT->Q_PDV_CUPOM : *F_SAT->Q_PDV_CUPOM_DBE;
}

void TSAT::configurarCliente() {
    // The SAT manager's identification: installation settings of the SAT client.
    files::Settings cfg;
    const char* secao = "Software\\Varquel\\Brenvo\\SAT";
    edoc::ConexaoManager c;
    c.host = FIpSat;
    c.porta = FPortaSat;
    c.cnpj = cfg.readString(secao, "Cnpj");
    c.grupo = cfg.readString(secao, "Grupo");
    c.usuario = cfg.readString(secao, "Usuario");
    c.senha = cfg.readString(secao, "Senha");
    c.delimitador = FDelimitador;
    F_SAT->IdHTTP1.configurar(c);
}

TSAT::TSAT(double id_cupom, edoc::TTipoConexao tipoConexao) : tipoConexao_(tipoConexao) {
    criaJanela();
    try {
        data::Query& q = consultaCupom();
        q.close();
        q.paramByName("id_cupom").setFloat(id_cupom);
        q.open();
        auto t = [&](const char* c) { return q.isEmpty() ? std::string() : rtl::trim(q.fieldByName(c).asString()); };
        FPortaSat = t("SAT_PORTA");
        FIpSat = t("SAT_IP");
        FSequencialPDV = q.isEmpty() ? 0 : q.fieldByName("SEQUENCIAL_PDV").asFloat();
        FNumeroCupom = t("NUMERO_CUPOM");
        FDelimitador = q.isEmpty() ? std::string() : q.fieldByName("SAT_DELIMITADOR").asString();
        FNomeImpressora = t("NFCE_IMPRESSORA");
        FSerie = t("SAT_SERIE");
        FFormaImpressao = t("FORMA_IMPRESSAO");
        FIdCupom = rtl::floatToStr(id_cupom);
        if (FPortaSat.empty() || FIpSat.empty())
            throw rtl::Exception("Os parâmetros de comunicação do SAT não estão informados na Tela Parametros de PDV, aba SAT.");
        if (FDelimitador.empty())
            throw rtl::Exception("O delimitador de campo utilizado na leitura do arquivo de retorno não está configurado "
                                 "na kaldo_pdv.parametros campo sat_delimitador.");
        if (t("CNPJ_SOFTWARE_HOUSE").empty()) throw rtl::Exception("O CNPJ da Software House não está parametrizado.");
        if (t("SAT_VERSAO").empty()) throw rtl::Exception("A versão do SAT utilizado não está parametrizada.");
        if (t("SAT_ID_MODELO_DOCUMENTO").empty())
            throw rtl::Exception("O modelo de documento utilizado para o SAT não está parametrizado.");
        if (t("SAT_SIGN_AC").empty()) throw rtl::Exception("A assinatura do SAT não está parametrizada.");
        if (q.fieldByName("INFORMADO_CLIENTE").asInteger() == 1) {
            if (t("CLI_UF").empty())
                throw rtl::Exception("A UF do cliente não foi informada. Por favor verifique se o CEP do cliente está "
                                     "cadastrado.");
            if (t("CLI_MUNI").empty())
                throw rtl::Exception("O município do cliente não foi informado. Por favor verifique se o município está "
                                     "informado no cadastro do cliente.");
            if (t("CLI_BAIRRO").empty())
                throw rtl::Exception("O bairro do cliente não foi informado. Por favor verifique se o bairro está "
                                     "informado no cadastro do cliente.");
            if (t("CLI_END").empty())
                throw rtl::Exception("O endereço do cliente não foi informado. Por favor verifique se o endereço está "
                                     "informado no cadastro do cliente.");
        }
        configurarCliente();
    } catch (...) {
        liberaJanela();
        throw;
    }
}

TSAT::TSAT(double sequencialPDV) : tipoConexao_(edoc::TTipoConexao::tcDBE) {
    criaJanela();
    try {
        data::Query& q = *F_SAT->Q_PARAMETRO_PDV;
        q.close();
        q.paramByName("sequencial_pdv").setFloat(sequencialPDV);
        q.open();
        auto t = [&](const char* c) { return q.isEmpty() ? std::string() : rtl::trim(q.fieldByName(c).asString()); };
        FPortaSat = t("SAT_PORTA");
        FIpSat = t("SAT_IP");
        FSequencialPDV = sequencialPDV;
        FNomeImpressora = t("NFCE_IMPRESSORA");
        FSerie = t("SAT_SERIE");
        FFormaImpressao = t("FORMA_IMPRESSAO");
        if (FPortaSat.empty() || FIpSat.empty())
            throw rtl::Exception("Os parâmetros de comunicação do SAT não estão informados na Tela Parametros de PDV, aba SAT.");
        configurarCliente();
    } catch (...) {
        liberaJanela();
        throw;
    }
}

// Send ---------------------------------------------------------------------------------

void TSAT::GerarTX2Sat(bool vExisteCST900, edoc::TNFCe& rCFe, data::Dataset& q_Parametros, ui::Memo* mmFita) {
    (void)vExisteCST900;
    (void)mmFita;
    data::Query& cab = *F_SAT->Q_TagsSAT;
    struct Fecha {
        data::Query& q;
        ~Fecha() { q.close(); }
    } fecha{cab};
    auto abre = [&](data::Query& q) {
        q.close();
        q.setDatabaseName(consultaCupom().databaseName());
        q.paramByName("P_ID_CUPOM").setFloat(rCFe.id_NFCe);
        q.open();
    };
    rCFe.NFCe = {"Formato=tx2", "IdIntegracao=" + FIdCupom, "INCLUIR"};
    abre(cab);
    TF_SAT::GerarTags(rCFe.NFCe, cab);
    data::Query& itens = *F_SAT->Q_TagsSatItem;
    abre(itens);
    for (itens.first(); !itens.eof(); itens.next()) {
        rCFe.NFCe.push_back("INCLUIRITEM");
        TF_SAT::GerarTags(rCFe.NFCe, itens);
        rCFe.NFCe.push_back("SALVARITEM");
    }
    data::Query& pagamentos = *F_SAT->Q_TagsRecebCupom;
    abre(pagamentos);
    for (pagamentos.first(); !pagamentos.eof(); pagamentos.next()) {
        rCFe.NFCe.push_back("INCLUIRPARTE=PAGAMENTO");
        TF_SAT::GerarTags(rCFe.NFCe, pagamentos);
        rCFe.NFCe.push_back("SALVARPARTE=PAGAMENTO");
    }
    if (!q_Parametros.isEmpty() && q_Parametros.fieldByName("FORMA_IMPRESSAO").asString() == "E" &&
        !rtl::trim(q_Parametros.fieldByName("NFCE_IMPRESSORA").asString()).empty())
        rCFe.NFCe.push_back("Impressora=" + q_Parametros.fieldByName("NFCE_IMPRESSORA").asString());
    rCFe.NFCe.push_back("SALVAR");
}

edoc::TRetornoManager TSAT::enviarCFESat(bool vExisteCST900, edoc::TNFCe& rCFe, data::Dataset& q_Parametros,
                                         ui::Memo* mmFita, edoc::TRetornoManager resultado) {
    try {
        GerarTX2Sat(vExisteCST900, rCFe, q_Parametros, mmFita);
        std::string texto = juntaLinhas(rCFe.NFCe);
        std::string retorno = F_SAT->IdHTTP1.postTexto("/ManagerAPIWeb/nfce/envia", Rotinas::CodificaURL(texto));
        gravarTX2(texto);
        verificarExcecao(retorno);
        if (rtl::trim(retorno).empty())
            throw rtl::Exception("Problema ao Enviar CFe ao SAT: O retorno não foi preenchido pelo SAT");
        if (lerRetornoEnvio(retorno) != "06000") throw rtl::Exception("Problema ao Enviar CFe ao SAT: " + retorno);
        resultado = ConsultarCFeSAT(resultado);
        ImprimirCFE(FChave);
        return resultado;
    } catch (const std::exception& e) {
        throw rtl::Exception(std::string("Ocorreu um erro ao enviar o CF-e ao SAT. Segue abaixo o erro retornado.\r") +
                             e.what());
    }
}

bool TSAT::gravarTX2(const std::string& texto) {
    try {
        data::Query q(consultaCupom().databaseName());
        q.sql = {"BEGIN UPDATE KALDO_PDV.CUPOM SET TXT2 = :TXT2 WHERE ID_CUPOM = :ID_CUPOM; END;"};
        q.paramByName("TXT2").setMemo(texto);
        q.paramByName("ID_CUPOM").setString(FIdCupom);
        q.execSql();
        return true;
    } catch (const std::exception& e) {
        throw rtl::Exception(std::string("Erro ao atualizar o TX2!\r") + e.what());
    }
}

// Replies ------------------------------------------------------------------------------

std::vector<std::string> TSAT::campos(const std::string& retorno) const {
    if (FDelimitador.empty() || retorno.find(FDelimitador) == std::string::npos) throw rtl::Exception(kDelimitadorDiferente);
    std::string t = retorno;
    while (!t.empty() && (t.back() == '\r' || t.back() == '\n')) t.pop_back();
    return edoc::campos(t, FDelimitador);
}

void TSAT::verificarExcecao(const std::string& retorno) {
    if (rtl::upper(retorno).find("EXCEPTION") == std::string::npos) return;
    std::vector<std::string> c = campos(retorno);
    std::string resto;
    for (size_t i = 2; i < c.size(); ++i) resto += (i > 2 ? FDelimitador : "") + c[i];
    throw rtl::Exception(" " + resto);
}

std::string TSAT::lerRetornoEnvio(const std::string& retorno) {
    std::vector<std::string> c = campos(retorno);
    FProtocolo = c.size() > 0 ? c[0] : "";
    FChave = c.size() > 1 ? c[1] : "";
    FStat = c.size() > 2 ? c[2] : "";
    FDescricao.clear();
    for (size_t i = 3; i < c.size(); ++i) FDescricao += (i > 3 ? FDelimitador : "") + c[i];
    return FStat;
}

std::string TSAT::lerRetornoCancelamento(const std::string& retorno) {
    std::vector<std::string> c = campos(retorno);
    FProtocolo = c.size() > 0 ? c[0] : "";
    FStat = c.size() > 1 ? c[1] : "";
    FDescricao.clear();
    for (size_t i = 2; i < c.size(); ++i) FDescricao += (i > 2 ? FDelimitador : "") + c[i];
    return FStat;
}

void TSAT::lerRetornoConsulta(const std::string& retorno) {
    std::vector<std::string> c = campos(retorno);
    auto campo = [&](size_t i) { return i < c.size() ? c[i] : std::string(); };
    FChave = campo(0);
    FStat = campo(2);
    std::string data = rtl::stringReplace(campo(4), "-", "", rtl::ReplaceAll);
    FDataEmissao = data.size() >= 8 ? data.substr(6, 2) + "/" + data.substr(4, 2) + "/" + data.substr(0, 4) : data;
    FHoraEmissao = campo(5);
    FNumeroCupomConsulta = campo(6);
    FNumeroCupom = campo(6);
    FDescricao = campo(9);
}

edoc::TRetornoManager TSAT::ConsultarCFeSAT(edoc::TRetornoManager resultado) {
    std::string retorno =
        F_SAT->IdHTTP1.get("/ManagerAPIWeb/nfce/consultaoffline?consulta=sat&filtro=idintegracao=" + FIdCupom);
    if (rtl::trim(retorno).empty())
        throw rtl::Exception("Problema ao Consultar CFe no SAT: O retorno não foi preenchido pelo SAT");
    if (rtl::upper(retorno).find(rtl::upper("Nenhum registro foi encontrado")) != std::string::npos)
        throw TRegistroNaoEncontrado("O Cupom Consultado não foi encontrado no SAT.");
    verificarExcecao(retorno);
    lerRetornoConsulta(retorno);
    resultado.numero_documento = FNumeroCupomConsulta;
    resultado.chaveAcesso = FChave;
    if (FStat == "06000") {
        resultado.situacao = "A";
        resultado.codigoRetorno = "100";
        resultado.descricaoRetorno = "Autorizado o uso da CFe pelo SAT.";
    } else if (FStat == "07000") {
        resultado.situacao = "C";
        resultado.codigoRetorno = "101";
        resultado.descricaoRetorno = "Cancelamento Homologado pelo SAT.";
    }
    atualizarCupom(resultado.situacao);
    return resultado;
}

bool TSAT::atualizarCupom(const std::string& situacao) {
    // A status the SAT has not settled brings no state: the coupon stays as it is.
    if (situacao.empty()) return false;
    try {
        data::Query q(consultaCupom().databaseName());
        q.sql = {"BEGIN",
                 "  UPDATE KALDO_PDV.CUPOM",
                 "     SET SITUACAO = :SITUACAO, CHAVE_ACESSO = :CHAVE, NUMERO_DOCUMENTO = :NUMERO, SERIE_NFE = :SERIE,",
                 "         DATA_AUTORIZACAO = CASE WHEN :SITUACAO = 'A' AND DATA_AUTORIZACAO IS NULL",
                 "                                 THEN TO_DATE(:DATA_AUTORIZACAO, 'DD/MM/YYYY HH24:MI:SS')",
                 "                                 ELSE DATA_AUTORIZACAO END",
                 "   WHERE ID_CUPOM = :ID_CUPOM AND NVL(SITUACAO, ' ') <> NVL(:SITUACAO, ' ');",
                 "END;"};
        q.paramByName("SITUACAO").setString(situacao);
        q.paramByName("CHAVE").setString(FChave);
        q.paramByName("NUMERO").setString(FNumeroCupomConsulta);
        q.paramByName("SERIE").setString(FSerie);
        std::string hora = FHoraEmissao;
        if (hora.size() == 6 && hora.find(':') == std::string::npos)
            hora = hora.substr(0, 2) + ":" + hora.substr(2, 2) + ":" + hora.substr(4, 2);
        q.paramByName("DATA_AUTORIZACAO").setString(FDataEmissao + " " + hora);
        q.paramByName("ID_CUPOM").setString(FIdCupom);
        data::Database::byName(consultaCupom().databaseName()).runAutoCommit([&] { q.execSql(); });
        return true;
    } catch (const std::exception& e) {
        throw rtl::Exception(std::string("Falha ao atualizar o cupom! ") + e.what());
    }
}

edoc::TRetornoManager TSAT::CancelarCFESAT(const std::string& Chave_Acesso, const std::string& justificativa) {
    (void)justificativa;
    edoc::TRetornoManager r;
    std::string retorno =
        F_SAT->IdHTTP1.postTexto("/ManagerAPIWeb/nfce/cancela", Rotinas::CodificaURL("chavenota=" + Chave_Acesso));
    verificarExcecao(retorno);
    lerRetornoCancelamento(retorno);
    if (FStat == "07000") {
        r.situacao = "C";
        r.descricaoRetorno = FDescricao;
    } else {
        r.situacao.clear();
        r.descricaoRetorno = "\r Problema ao Cancelar CFe pelo SAT. \r" + FStat + ": " + FDescricao;
    }
    return r;
}

std::string TSAT::ImprimirCFE(const std::string& chave) {
    try {
        if (FFormaImpressao != "E") {
            std::string url = rtl::trim(F_SAT->IdHTTP1.get("/ManagerAPIWeb/nfce/imprime?ChaveNota=" + Rotinas::CodificaURL(chave) +
                                                           "&Url=1&ModoImpressao=PDF"));
            std::string digitos;
            for (char c : chave)
                if (c >= '0' && c <= '9') digitos += c;
            if (digitos.empty()) throw rtl::Exception("Chave de acesso inválida: " + chave);
            std::string arquivo = U_KALDO::PastaTemporaria() + digitos + ".pdf";
            F_SAT->IdHTTP1.baixar(url, arquivo);
            files::printFile(arquivo);
            return url;
        }
        return F_SAT->IdHTTP1.get("/ManagerAPIWeb/nfce/imprime?ChaveNota=" + Rotinas::CodificaURL(chave) +
                                  "&Url=0&ModoImpressao=impressora" +
                                  (FNomeImpressora.empty() ? std::string()
                                                           : "&Impressora=" + Rotinas::CodificaURL(FNomeImpressora)) +
                                  "&quantidade=1");
    } catch (const std::exception& e) {
        throw rtl::Exception(e.what());
    }
}
