/*
 * Sends the invoices of one load list to a transport platform over SOAP, follows the load there
 * and brings its freight documents back. Sending adds the invoices one by one and stores the
 * protocols received. Resolving uploads and links the pending invoices, fetches CT-e and MDF-e and
 * hands authorised CT-e to the purchase import; cancelling makes the request and then reads its
 * outcome. FXMLRequest and FXMLResponse hold the last exchange for the integration log, and
 * B_LocalizaClick reloads the queries that the window and the next step read.
 */
#include "transport/multicte/U_MultiCTe.h"

#include <cmath>

#include <pugixml.hpp>

#include "framework/routines/Arquivos.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Database.h"
#include "platform/net/Base64.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "transport/multicte/ImportacaoCTe.h"
#include "transport/multicte/RegrasMultiCTe.h"
#include "transport/multicte/U_MultiCTeMotivoCancelamento.h"

using data::Value;
using ui::MsgType;
namespace ws = transport::soap;
using ws::Embarcador_Enumeradores::SituacaoCTeSefaz;

namespace {

// Identifiers are read as floating values; the format "0" writes 1234.0 as "1234". A null gives
// empty text instead of 0.
std::string num(const Value& v) { return v.isNull() ? "" : rtl::formatFloat("0", data::valueAsFloat(v)); }

std::string num(double v) { return rtl::formatFloat("0", v); }

// Statements outside a transaction of the window's are written at once.
void confirma() {
    // Inside an open transaction the commit is left to whoever opened it, and the statement just
    // run stays pending until then.
    data::Database& db = data::Database::byName("Data_Base");
    if (!db.inTransaction()) db.commit();
}

// Text of a failure for the progress box.
std::string mensagemDe(std::exception_ptr e) {
    // Rethrows the stored exception so that its type can be matched here. This lets the catch-all
    // handlers of the window show the text of a standard exception and a fixed text for anything
    // else.
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& x) {
        return x.what();
    } catch (...) {
        return "Erro desconhecido";
    }
}

// The decimal of a column as the platform reads it.
std::unique_ptr<ws::Decimal> decimal(const data::Field& f) {
    // A null column goes out as 0. An integer is written through its own digits and not through a
    // double, which holds whole numbers exactly only up to 2^53.
    if (f.isNull()) return ws::Decimal::fromText("0");
    if (f.value().type() == data::ValueType::Integer) return ws::Decimal::fromText(std::to_string(f.asInteger()));
    return ws::Decimal::fromNumber(f.asFloat());
}

} // namespace

// Builds the controls, then the SQL of the queries, then the handlers. No query is opened here:
// FormShow loads the data by FSequencialRomaneio, which must be set by then.
TF_MultiCTe::TF_MultiCTe(ui::Component* owner) : TF_Single_Form5(owner) {
    setCaption("Multi CTe");
    setWindowState(ui::WindowState::Maximized);
    B_Localiza = create<ui::Button>("B_Localiza", ToolBar1, "&Localiza");
    btnEnviarNFe = create<ui::Button>("btnEnviarNFe", ToolBar1, "Envia");
    btnResolveNFe = create<ui::Button>("btnResolveNFe", ToolBar1, "Resolve");
    btnCancelaNFe = create<ui::Button>("btnCancelaNFe", ToolBar1, "Cancela");
    pnlRomaneio = create<ui::Panel>("pnlRomaneio", this);
    pnlRomaneio->setAlign(ui::Align::Top);
    lblRomaneio = create<ui::Label>("lblRomaneio", pnlRomaneio);
    lblTransportadora = create<ui::Label>("lblTransportadora", pnlRomaneio);
    lblPlaca = create<ui::Label>("lblPlaca", pnlRomaneio);
    lblSituacao = create<ui::Label>("lblSituacao", pnlRomaneio);
    gbMDFe = create<ui::GroupBox>("gbMDFe", pnlRomaneio, "MDFe");
    lblMDFe = create<ui::Label>("lblMDFe", gbMDFe);
    lblSituacaoMDFe = create<ui::Label>("lblSituacaoMDFe", gbMDFe);
    btnVisualizaMDFe = create<ui::Button>("btnVisualizaMDFe", gbMDFe, "Visualizar");
    btnImprimeMDFe = create<ui::Button>("btnImprimeMDFe", gbMDFe, "Imprimir");
    gbCTe = create<ui::GroupBox>("gbCTe", pnlRomaneio, "CTe");
    btnVisualizaCTe = create<ui::Button>("btnVisualizaCTe", gbCTe, "Visualizar");
    btnImprimeCTe = create<ui::Button>("btnImprimeCTe", gbCTe, "Imprimir");
    b_SelecionarTodos = create<ui::Button>("b_SelecionarTodos", gbCTe, "Selecionar Todos");
    b_DesmarcarTodos = create<ui::Button>("b_DesmarcarTodos", gbCTe, "Desmarcar Todos");
    b_InverterSelecao = create<ui::Button>("b_InverterSelecao", gbCTe, "Inverter Seleção");
    RichProgresso = create<ui::Memo>("RichProgresso", this);
    RichProgresso->setAlign(ui::Align::Bottom);
    RichProgresso->setHeight(160);
    RichProgresso->setReadOnly(true);
    RichProgresso->scrollBars = true;
    grdNotas = create<ui::Grid>("grdNotas", this);
    grdNotas->setAlign(ui::Align::Client);
    grdNotas->setDataSource(&DS_NotasFiscais);
    {
        auto* v = grdNotas->view();
        // SEL is the one column left editable; those added in the loop below are read-only.
        auto* sel = v->addColumn("SEL", "");
        sel->kind = ui::ColumnKind::CheckBox;
        for (auto [c, t] : {std::pair{"NUMERO_DOCUMENTO", "NFe"}, std::pair{"SERIE", "Série"},
                            std::pair{"SITUACAO_NOTA", "Situação NFe"}, std::pair{"NOME_DEST", "Destinatário"},
                            std::pair{"NUMERO_PEDIDO", "Pedido"}, std::pair{"VALOR_TOTAL", "Valor Total"},
                            std::pair{"CTE_INTEGRADO", "Integrado"}, std::pair{"CTE_NUMERO", "CTe"},
                            std::pair{"DESCRICAO_CTE_SITUACAO", "Situação CTe"}, std::pair{"CTE_LOG_ERROS", "Erros"}})
            v->addColumn(c, t)->readOnly = true;
    }

    // A null cancellation state must count as active, and in SQL a null compared with 'C' is not
    // true, hence the NVL. The test sits in the join condition, so a load list whose platform
    // records are all cancelled still returns its row, with the RC columns null.
    const std::string cancelada = "NVL(RC.SITUACAO_CANCELAMENTO, ' ') <> 'C'";
    Q_Romaneio.name = "Q_Romaneio";
    // TIPO_TRANSPORTE comes out as 0 for 'PR' and 1 for the rest; GeraCarga casts that number
    // straight to the platform's ownership type. The spaces are removed from the vehicle's plate
    // for display.
    Q_Romaneio.sql = {
        "SELECT R.SEQUENCIAL_ROMANEIO, R.CODIGO_EMPRESA, R.SEQUENCIAL_TRANSPORTADORA,",
        "       R.SEQUENCIAL_TRANSPORTADORA || ' - ' || T.RAZAO_SOCIAL TRANSPORTADORA,",
        "       REPLACE(R.PLACA_VEICULO, ' ', '') PLACA_VEICULO, R.PLACA_CARRETA, R.PLACA_CARRETA2,",
        "       NVL(T.UF_PLACA, R.UF_PLACA) UF_PLACA, DECODE(R.TIPO_TRANSPORTE, 'PR', 0, 1) TIPO_TRANSPORTE,",
        "       TOP.CODIGO_INTEGRACAO_MULTICTE TIPO_OPERACAO, TOP.DESCRICAO DESCRICAO_TIPO_OPERACAO,",
        "       RC.ID_ROMANEIO_MULTICTE, RC.PROTOCOLO_INTEGRACAO, RC.SITUACAO_CARGA_MULTICTE, RC.MDFE_NUMERO, RC.MDFE_SERIE,",
        "       RC.MDFE_CHAVE_ACESSO, RC.MDFE_DATA_EMISSAO, RC.MDFE_SITUACAO, RC.SITUACAO_CANCELAMENTO,",
        "       RC.MOTIVO_REJEICAO_CANCELAMENTO, RC.MDFE_NUMERO || ' - ' || RC.MDFE_SERIE MDFE",
        "  FROM KALDO_VEN.ROMANEIO R",
        "  LEFT JOIN KALDO_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = R.SEQUENCIAL_TRANSPORTADORA",
        "  LEFT JOIN KALDO_VEN.TIPO_OPERACAO_TRANSP TOP ON TOP.ID_TIPO_OPERACAO_TRANSP = R.ID_TIPO_OPERACAO_TRANSP",
        "  LEFT JOIN KALDO_VEN.ROMANEIO_MULTICTE RC ON RC.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO AND " + cancelada,
        " WHERE R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO"};
    DS_Romaneio.setDataSet(&Q_Romaneio);

    // The order of an invoice; redeliveries count only with a finished delivery control.
    const std::string pedido = "NVL(NS.SQ_PEDIDO_REMESSA_CONTA_ORDEM, NS.SEQUENCIAL_PEDIDO)";
    const std::string notas =
        "  FROM KALDO_MAT.NOTA_SAIDA NS"
        "  JOIN KALDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL"
        "  JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = " + pedido;
    // The filter is pasted both into the main query and into the subquery that counts orders. A
    // change here reaches both, which keeps the delivery order in step with the invoices listed.
    const std::string filtro =
        " WHERE NS.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO"
        "   AND (NVL(P.REENTREGA, 0) <> 1 OR EXISTS (SELECT 1 FROM KALDO_VEN.CONTROLE_PEDIDO_ENTREGAS CE"
        "        WHERE CE.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND CE.SITUACAO = 'F'"
        "          AND CE.SEQUENCIAL_ROMANEIO_REENTREGA = NS.SEQUENCIAL_ROMANEIO))";
    // Finds the newest item row of the order, leaving out rows whose load record, matched by load
    // list and load protocol, was cancelled. After a cancellation the order shows no protocol or
    // CT-e until it is sent again, unless an older row is still valid.
    const std::string itemAtivo =
        "(SELECT MAX(IM2.ID_ITEM_MULTICTE) FROM KALDO_VEN.ITEM_MULTICTE IM2 WHERE IM2.SEQUENCIAL_PEDIDO = " + pedido +
        "   AND NOT EXISTS (SELECT 1 FROM KALDO_VEN.ROMANEIO_MULTICTE RC WHERE RC.SEQUENCIAL_ROMANEIO = IM2.SEQUENCIAL_ROMANEIO"
        "                     AND RC.PROTOCOLO_INTEGRACAO = IM2.PROTOCOLO_INTEGRACAO_CARGA AND RC.SITUACAO_CANCELAMENTO = 'C'))";
    Q_NotasFiscais.name = "Q_NotasFiscais";
    // ORDEM_ENTREGA turns the loading position round: of 5 orders, the one at position 1 gets 5 -
    // 1 + 1 = 5 and the one at position 5 gets 1. TOTAL_KM is the odometer difference, as in 12500
    // - 12000 = 500, or the delivery sector's distance when that difference is 0. CTE_COM_XML
    // tells only whether an XML is stored, so the list does not carry the documents themselves.
    Q_NotasFiscais.sql = {
        "SELECT X.*, ",
        // Authorised invoices still to be linked.
        "       SUM(CASE WHEN X.SITUACAO IN ('A', 'T') THEN 1 - NVL(X.INTEGRADO, 0) ELSE 0 END) OVER () TOTAL_NAO_INTEGRADO",
        "  FROM (SELECT CASE WHEN NF.SITUACAO IN ('P', 'D') THEN 1 ELSE 0 END SEL, NF.MODELO, NF.ESPECIE, NF.SERIE,",
        "       NF.NUMERO_DOCUMENTO, NF.SITUACAO, KALDO_NFE.DESCRICAO_SITUACAO(NF.SITUACAO) SITUACAO_NOTA,",
        "       NF.NOME_DEST, NF.DEST_CPF_CNPJ CNPJ_CPF_DEST, TRIM(NF.DEST_LOGRADOURO) LOGRADOURO_DEST,",
        "       NF.DEST_NUMERO NUMERO_DEST, NF.DEST_BAIRRO BAIRRO_DEST, NF.DEST_CEP CEP_DEST,",
        "       NF.DEST_CODIGO_MUNICIPIO CODIGO_MUNICIPIO_DEST, NF.DEST_MUNICIPIO MUNICIPIO_DEST,",
        "       NF.DEST_INSCRICAO_ESTADUAL INSCRICAO_ESTADUAL_DEST, CL.TIPO_PESSOA TIPO_DEST,",
        "       NF.CODIGO_ENTIDADE_DEST, 3 CODIGO_ATIVIDADE_DEST, '0' NUMERO_CARTAO_CIOT_DEST, NF.VALOR_TOTAL,",
        "       NF.PESO_BRUTO, NF.PESO_LIQUIDO, NF.ID_NOTA_FISCAL, NS.CODIGO_EMPRESA, NS.SEQUENCIAL_ROMANEIO,",
        "       " + pedido + " SEQUENCIAL_PEDIDO, P.NUMERO_PEDIDO,",
        "       (SELECT COUNT(DISTINCT " + pedido + ") " + notas + filtro + ") - NVL(P.ORDEM_CARREGAMENTO, 0) + 1 ORDEM_ENTREGA,",
        "       CASE WHEN ABS(NVL(R.KM_FINAL, 0) - NVL(R.KM_INICIAL, 0)) = 0 THEN NVL(SE.DISTANCIA_KM, 0)",
        "            ELSE ABS(NVL(R.KM_FINAL, 0) - NVL(R.KM_INICIAL, 0)) END TOTAL_KM,",
        "       FU.NOME NOME_MOTORISTA, EF.CPF_CNPJ CPF_MOTORISTA,",
        "       IM.ID_ITEM_MULTICTE, IM.INTEGRADO, IM.PROTOCOLO_INTEGRACAO, IM.PROTOCOLO_INTEGRACAO_CARGA, IM.TOKEN_NF,",
        "       IM.CTE_NUMERO, IM.CTE_SERIE, IM.CTE_CHAVE_ACESSO, IM.CTE_DATA_EMISSAO, IM.CTE_SITUACAO,",
        "       CASE WHEN IM.CTE_XML IS NULL THEN 0 ELSE 1 END CTE_COM_XML, IM.CTE_LOG_ERROS, IM.CTE_FINALIZADO,",
        "       DECODE(IM.INTEGRADO, 1, 'SIM', 'NÃO') CTE_INTEGRADO,",
        "       DECODE(IM.CTE_SITUACAO, 'A', 'Autorizada', 'C', 'Cancelada', 'G', 'Denegada', 'D', 'Digitação',",
        "              'P', 'Processamento', 'R', 'Rejeitada', 'T', 'Transmitida', 'V', 'Validada', 'I', 'Incompleta')",
        "              DESCRICAO_CTE_SITUACAO",
        notas,
        "  JOIN KALDO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = NS.SEQUENCIAL_ROMANEIO",
        "  LEFT JOIN KALDO_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = NS.CODIGO_CLIENTE",
        "  LEFT JOIN KALDO_VEN.SETOR_ENTREGA SE ON SE.ID_SETOR_ENTREGA = R.ID_SETOR_ENTREGA",
        "  LEFT JOIN KALDO_RH.FUNCIONARIO FU ON FU.CODIGO_FUNCIONARIO = R.CODIGO_MOTORISTA",
        "  LEFT JOIN KALDO_VEN.ENTIDADE EF ON EF.ID_ENTIDADE = FU.ID_ENTIDADE",
        "  LEFT JOIN KALDO_VEN.ITEM_MULTICTE IM ON IM.ID_ITEM_MULTICTE = " + itemAtivo,
        filtro + ") X",
        " ORDER BY X.NUMERO_DOCUMENTO"};
    Q_NotasFiscais.setCachedUpdates(true);   // the check column is the window's own
    DS_NotasFiscais.setDataSet(&Q_NotasFiscais);

    // Chilled goods give load type 1 and frozen goods 2; another conservation type, or none, is
    // sent as 3, MISTA. The order by item number matters because GeraCarga takes the load type
    // from the last row.
    Q_ItensNotaFiscal = create<data::Query>("Q_ItensNotaFiscal");
    Q_ItensNotaFiscal->sql = {
        "SELECT I.CODIGO_PRODUTO, I.DESCRICAO, I.QUANTIDADE, I.UNIDADE_MEDIDA, I.VALOR_UNITARIO,",
        "       M.PESO_LIQUIDO, M.PESO_BRUTO, G.CODIGO_GRUPO, G.DESCRICAO DESCRICAO_GRUPO,",
        "       CASE UPPER(TC.DESCRICAO) WHEN 'RESFRIADO' THEN 1 WHEN 'CONGELADO' THEN 2 ELSE 3 END CODIGO_TIPO_CARGA,",
        "       CASE WHEN UPPER(TC.DESCRICAO) IN ('RESFRIADO', 'CONGELADO') THEN UPPER(TC.DESCRICAO) ELSE 'MISTA' END",
        "       DESCRICAO_TIPO_CARGA",
        "  FROM KALDO_NFE.ITEM_NOTA I",
        "  LEFT JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
        "  LEFT JOIN KALDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = PR.CODIGO_MATERIAL",
        "  LEFT JOIN KALDO_MAT.GRUPO G ON G.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND G.CODIGO_GRUPO = M.CODIGO_GRUPO",
        "  LEFT JOIN KALDO_VEN.TIPO_CONSERVACAO TC ON TC.ID_TIPO_CONSERVACAO = PR.ID_TIPO_CONSERVACAO",
        " WHERE I.ID_NOTA_FISCAL = :ID_NOTA_FISCAL ORDER BY I.NUMERO_ITEM"};
    // The API is outer-joined, so a company without one still gives a row and
    // ValidaConfiguracaoAPI can tell which setting is missing.
    Q_DadosAPI = create<data::Query>("Q_DadosAPI");
    Q_DadosAPI->sql = {"SELECT P.CODIGO_FILIAL_INTEG_MULTI_CTE, P.ID_INTEGRACAO_API_MULTI_CTE, A.NOME, A.URL, A.TOKEN",
                       "  FROM KALDO_VEN.PARAMETROS P",
                       "  LEFT JOIN KALDO_MAT.INTEGRACAO_API A ON A.ID_INTEGRACAO_API = P.ID_INTEGRACAO_API_MULTI_CTE",
                       " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA"};
    // Besides the sender of the load, this row supplies the issuer's CNPJ and name when
    // btnResolveNFeClick registers a CT-e.
    Q_Remetente = create<data::Query>("Q_Remetente");
    Q_Remetente->sql = {"SELECT E.CGC CNPJ_CPF, E.ENDERECO, E.NUMERO, E.BAIRRO, E.CIDADE, E.CEP,",
                        "       CI.CODIGO_MUNICIPIO_IBGE, E.NOME_FANTASIA, E.RAZAO_SOCIAL, E.TIPO_PESSOA,",
                        "       E.INSCRICAO INSCRICAO_ESTADUAL, 2 CODIGO_ATIVIDADE, 0 NUMERO_CARTAO_CIOT",
                        "  FROM KALDO_FIS.EMPRESA E LEFT JOIN KALDO_FIN.CEP CP ON CP.CEP = E.CEP",
                        "  LEFT JOIN KALDO_FIN.CIDADE CI ON CI.ID_CIDADE = CP.CODIGO_CIDADE",
                        " WHERE E.CODIGO_EMPRESA = :CODIGO_EMPRESA"};
    // The city and its IBGE code are found through the postal code of the linked entity, and
    // through the carrier's own only when the entity has none.
    Q_Transportadora = create<data::Query>("Q_Transportadora");
    Q_Transportadora->sql = {"SELECT T.CGC CNPJ_CPF, T.ENDERECO, T.NUMERO, T.BAIRRO, T.CIDADE, T.CEP, T.RNTRC,",
                             "       NVL(T.LIBERACAO_PAGAMENTO, 0) LIBERACAO_PAGAMENTO, CI.CODIGO_MUNICIPIO_IBGE,",
                             "       EN.FANTASIA NOME_FANTASIA, T.RAZAO_SOCIAL, EN.TIPO_ENTIDADE TIPO_PESSOA, T.INSCRICAO_ESTADUAL",
                             "  FROM KALDO_VEN.TRANSPORTADORA T",
                             "  LEFT JOIN KALDO_VEN.ENTIDADE EN ON EN.ID_ENTIDADE = T.ID_ENTIDADE",
                             "  LEFT JOIN KALDO_FIN.CEP CP ON CP.CEP = NVL(EN.CEP, T.CEP)",
                             "  LEFT JOIN KALDO_FIN.CIDADE CI ON CI.ID_CIDADE = CP.CODIGO_CIDADE",
                             " WHERE T.SEQUENCIAL_TRANSPORTADORA = :SEQUENCIAL_TRANSPORTADORA"};
    // Builds the SELECT for one plate column of the load list. Plates are compared without spaces
    // and hyphens on both sides, so "ABC-1234" finds "ABC 1234". The equipment is outer-joined, so
    // an unregistered plate can still give a row, with 0 for the axle and body types.
    auto veiculo = [](int ordem, const char* placa, int tipo, int modelo, const char* placaMostrada) {
        std::string chave = std::string("REPLACE(REPLACE(R.") + placa + ", ' ', ''), '-', '')";
        return std::string("SELECT ") + std::to_string(ordem) + " ORDEM, " + placaMostrada + " PLACA_VEICULO, " +
               std::to_string(tipo) + " TIPO_VEICULO, " + std::to_string(modelo) +
               " TIPO_MODELO_VEICULAR_CARGA, TF.CODIGO_TIPO CODIGO_MODELO_VEICULAR,"
               " TF.DESCRICAO DESCRICAO_MODELO_VEICULAR,"
               " CASE WHEN EQ.TIPO_RODADO IN ('01','02','03','04','05','06') THEN TO_NUMBER(EQ.TIPO_RODADO) ELSE 0 END TIPO_RODADO,"
               " CASE WHEN EQ.TIPO_CARROCERIA IN ('01','02','03','04') THEN TO_NUMBER(EQ.TIPO_CARROCERIA)"
               "      WHEN EQ.TIPO_CARROCERIA = '05' THEN 6 ELSE 0 END TIPO_CARROCERIA,"
               " EQ.RNTRC, EQ.CAPACIDADE_CARGA, EQ.UF_PLACA, EQ.RENAVAM"
               " FROM KALDO_VEN.ROMANEIO R"
               " LEFT JOIN KALDO_FRO.EQUIPAMENTO EQ ON REPLACE(REPLACE(EQ.NUMERO_PLACA, ' ', ''), '-', '') = " + chave +
               " LEFT JOIN KALDO_FRO.TIPO_FROTA TF ON TF.CODIGO_TIPO = EQ.CODIGO_TIPO"
               " WHERE R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO AND R." + placa + " IS NOT NULL";
    };
    Q_Veiculo = create<data::Query>("Q_Veiculo");
    // ORDEM puts the vehicle before its trailers, and GeraCarga relies on that. The first two
    // plates are shown as the load list has them; the third is shown as the equipment table has
    // it, so without a match it is null and the outer filter drops the row.
    Q_Veiculo->sql = {"SELECT * FROM (",
                      veiculo(1, "PLACA_VEICULO", 0, 4, "REPLACE(REPLACE(R.PLACA_VEICULO, ' ', ''), '-', '')"),
                      " UNION ALL ", veiculo(2, "PLACA_CARRETA", 1, 3, "REPLACE(REPLACE(R.PLACA_CARRETA, ' ', ''), '-', '')"),
                      " UNION ALL ", veiculo(3, "PLACA_CARRETA2", 1, 3, "EQ.NUMERO_PLACA"),
                      ") WHERE PLACA_VEICULO IS NOT NULL ORDER BY ORDEM"};

    Q_ItemMultiCTe.name = "Q_ItemMultiCTe";
    // Leaves out cancelled loads as itemAtivo does, but looks within this load list. After a
    // cancellation the query comes back empty, and the next send appends a new row instead of
    // overwriting the cancelled one.
    Q_ItemMultiCTe.sql = {"SELECT IM.* FROM KALDO_VEN.ITEM_MULTICTE IM",
                         " WHERE IM.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO AND IM.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO",
                         "   AND NOT EXISTS (SELECT 1 FROM KALDO_VEN.ROMANEIO_MULTICTE RC",
                         "        WHERE RC.SEQUENCIAL_ROMANEIO = IM.SEQUENCIAL_ROMANEIO",
                         "          AND RC.PROTOCOLO_INTEGRACAO = IM.PROTOCOLO_INTEGRACAO_CARGA AND RC.SITUACAO_CANCELAMENTO = 'C')",
                         " ORDER BY IM.ID_ITEM_MULTICTE"};
    Q_ItemMultiCTe.setCachedUpdates(true);
    UPD_ItemMultiCTe.name = "UPD_ItemMultiCTe";
    // The insert and update cover the columns edited through the dataset. The CTE_ columns are not
    // among them: BuscarCTesCarga and GravaLogErroMultiCTE write those directly.
    UPD_ItemMultiCTe.insertSql = {
        "INSERT INTO KALDO_VEN.ITEM_MULTICTE (ID_ITEM_MULTICTE, SEQUENCIAL_ROMANEIO, SEQUENCIAL_PEDIDO, INTEGRADO,",
        "  PROTOCOLO_INTEGRACAO, PROTOCOLO_INTEGRACAO_CARGA, TOKEN_NF) VALUES (:ID_ITEM_MULTICTE, :SEQUENCIAL_ROMANEIO,",
        "  :SEQUENCIAL_PEDIDO, :INTEGRADO, :PROTOCOLO_INTEGRACAO, :PROTOCOLO_INTEGRACAO_CARGA, :TOKEN_NF)"};
    UPD_ItemMultiCTe.modifySql = {
        "UPDATE KALDO_VEN.ITEM_MULTICTE SET SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO, INTEGRADO = :INTEGRADO,",
        "  PROTOCOLO_INTEGRACAO = :PROTOCOLO_INTEGRACAO, PROTOCOLO_INTEGRACAO_CARGA = :PROTOCOLO_INTEGRACAO_CARGA,",
        "  TOKEN_NF = :TOKEN_NF WHERE ID_ITEM_MULTICTE = :OLD_ID_ITEM_MULTICTE"};
    Q_ItemMultiCTe.setUpdateObject(&UPD_ItemMultiCTe);
    // INTEGRADO starts at 0, which marks the order as added to the load but not yet linked to its
    // invoice; IntegrarNFe sets it to 1. The key is drawn from the sequence here, so the code that
    // appends has no need to set it.
    Q_ItemMultiCTe.afterInsert = [this](data::Dataset& d) {
        d.fieldByName("ID_ITEM_MULTICTE").setValue(Value(U_KALDO::ProximoSequencial("KALDO_VEN.SQ_ITEM_MULTICTE")));
        d.fieldByName("SEQUENCIAL_ROMANEIO").setValue(Value(FSequencialRomaneio));
        d.fieldByName("INTEGRADO").setValue(Value(0));
    };
    // With cached updates a post stays in memory. applyUpdates sends it through the update object
    // and commitUpdates clears the cache, so no change waits for a later step.
    Q_ItemMultiCTe.afterPost = [](data::Dataset& d) {
        d.applyUpdates();
        d.commitUpdates();
    };

    Q_RomaneioMultiCTe.name = "Q_RomaneioMultiCTe";
    // Uses the same not-cancelled rule as Q_Romaneio, so an edit through this query cannot reach a
    // cancelled record.
    Q_RomaneioMultiCTe.sql = {"SELECT * FROM KALDO_VEN.ROMANEIO_MULTICTE",
                              " WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO AND NVL(SITUACAO_CANCELAMENTO, ' ') <> 'C'",
                              " ORDER BY ID_ROMANEIO_MULTICTE"};
    Q_RomaneioMultiCTe.setCachedUpdates(true);
    UPD_RomaneioMultiCTe.name = "UPD_RomaneioMultiCTe";
    UPD_RomaneioMultiCTe.insertSql = {
        "INSERT INTO KALDO_VEN.ROMANEIO_MULTICTE (ID_ROMANEIO_MULTICTE, SEQUENCIAL_ROMANEIO, PROTOCOLO_INTEGRACAO,",
        "  SITUACAO_CARGA_MULTICTE, MDFE_NUMERO, MDFE_SERIE, MDFE_CHAVE_ACESSO, MDFE_DATA_EMISSAO, MDFE_SITUACAO,",
        "  SITUACAO_CANCELAMENTO) VALUES (:ID_ROMANEIO_MULTICTE, :SEQUENCIAL_ROMANEIO, :PROTOCOLO_INTEGRACAO,",
        "  :SITUACAO_CARGA_MULTICTE, :MDFE_NUMERO, :MDFE_SERIE, :MDFE_CHAVE_ACESSO, :MDFE_DATA_EMISSAO, :MDFE_SITUACAO,",
        "  :SITUACAO_CANCELAMENTO)"};
    // The MDFE_ columns are absent from this update. BuscarMDFesCarga writes them directly, and
    // posting a new load state does not put back values read earlier.
    UPD_RomaneioMultiCTe.modifySql = {
        "UPDATE KALDO_VEN.ROMANEIO_MULTICTE SET PROTOCOLO_INTEGRACAO = :PROTOCOLO_INTEGRACAO,",
        "  SITUACAO_CARGA_MULTICTE = :SITUACAO_CARGA_MULTICTE, SITUACAO_CANCELAMENTO = :SITUACAO_CANCELAMENTO,",
        "  DATA_CANCELAMENTO = :DATA_CANCELAMENTO, USUARIO_CANCELAMENTO = :USUARIO_CANCELAMENTO,",
        "  MOTIVO_CANCELAMENTO = :MOTIVO_CANCELAMENTO, MOTIVO_REJEICAO_CANCELAMENTO = :MOTIVO_REJEICAO_CANCELAMENTO",
        " WHERE ID_ROMANEIO_MULTICTE = :OLD_ID_ROMANEIO_MULTICTE"};
    Q_RomaneioMultiCTe.setUpdateObject(&UPD_RomaneioMultiCTe);
    // Sets the key and the load list, so editaRomaneioMultiCTe can append a row and leave just the
    // changing fields to its caller.
    Q_RomaneioMultiCTe.afterInsert = [this](data::Dataset& d) {
        d.fieldByName("ID_ROMANEIO_MULTICTE").setValue(Value(U_KALDO::ProximoSequencial("KALDO_VEN.SQ_ROMANEIO_MULTICTE")));
        d.fieldByName("SEQUENCIAL_ROMANEIO").setValue(Value(FSequencialRomaneio));
    };
    Q_RomaneioMultiCTe.afterPost = [](data::Dataset& d) {
        d.applyUpdates();
        d.commitUpdates();
    };

    Q_ParametroMultiCte = create<data::Query>("Q_ParametroMultiCte");
    // The NVLs turn missing parameters into 0, the value condicaoImportacao reads as not
    // configured.
    Q_ParametroMultiCte->sql = {
        "SELECT NVL(P.MULTICTE_CATEGORIA, 0) MULTICTE_CATEGORIA, NVL(P.MULTICTE_COMP_CATEGORIA, 0) MULTICTE_COMP_CATEGORIA,",
        "       NVL(P.MULTICTE_CONTA_CONTABIL, 0) MULTICTE_CONTA_CONTABIL, NVL(P.MULTICTE_OBJETO_CUSTO, 0) MULTICTE_OBJETO_CUSTO,",
        "       CC.DESCRICAO DESCR_CONTA_CONTABIL_MC, NVL(CC.POSSUI_CENTRO_CUSTO, 0) POSSUI_CENTRO_CUSTO, CC.CONTA,",
        "       O.DESCRICAO DESCR_OBJETO_CUSTO_MC",
        "  FROM KALDO_VEN.PARAMETROS P",
        "  LEFT JOIN KALDO_FIS.CONTA_CONTABIL CC ON CC.CODIGO_CONTA_CONTABIL = P.MULTICTE_CONTA_CONTABIL",
        "  LEFT JOIN KALDO_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = P.MULTICTE_OBJETO_CUSTO",
        " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA"};
    Q_ParametrosEDoc = create<data::Query>("Q_ParametrosEDoc");
    // Company code 0 is replaced by the one the database package returns; other codes are used as
    // given. The parameter appears twice in the statement but is bound once by name.
    Q_ParametrosEDoc->sql = {"SELECT E.UF FROM KALDO_FIS.EMPRESA E",
                             " WHERE E.CODIGO_EMPRESA = DECODE(:CODIGO_EMPRESA, 0, KALDO.PKG_KALDO.GET_EMPRESA, :CODIGO_EMPRESA)"};

    B_Localiza->onClick = [this] { B_LocalizaClick(); };
    btnEnviarNFe->onClick = [this] { btnEnviarNFeClick(); };
    // Handlers of buttons that depend on the load's state test enabled() themselves, so a call
    // that arrives while the button is off does nothing.
    btnCancelaNFe->onClick = [this] {
        if (btnCancelaNFe->enabled()) btnCancelaNFeClick();
    };
    btnResolveNFe->onClick = [this] {
        if (btnResolveNFe->enabled()) btnResolveNFeClick();
    };
    // The first argument is the action, 0 to print and 1 to open; the second is the document, 0
    // for CT-e and 1 for MDF-e.
    btnImprimeCTe->onClick = [this] { if (btnImprimeCTe->enabled()) AbrePDFDocumentos(0, 0); };
    btnVisualizaCTe->onClick = [this] { if (btnVisualizaCTe->enabled()) AbrePDFDocumentos(1, 0); };
    btnImprimeMDFe->onClick = [this] { if (btnImprimeMDFe->enabled()) AbrePDFDocumentos(0, 1); };
    btnVisualizaMDFe->onClick = [this] { if (btnVisualizaMDFe->enabled()) AbrePDFDocumentos(1, 1); };
    b_SelecionarTodos->onClick = [this] { MarcaTodas(1); };
    b_DesmarcarTodos->onClick = [this] { MarcaTodas(0); };
    b_InverterSelecao->onClick = [this] { InverteSelecao(); };
    onShow = [this] { FormShow(); };
    created();
}

TF_MultiCTe::~TF_MultiCTe() = default;

std::string TF_MultiCTe::romaneioTexto() const { return num(FSequencialRomaneio); }

// The sends run inside a click handler, so the message queue is pumped after each line to let the
// text appear while the work goes on. Other window messages can be handled at that point too,
// which is why long loops should not depend on a query staying where it was.
void TF_MultiCTe::exibirLog(const std::string& texto, ui::Color cor) {
    RichProgresso->addLine(texto, cor, cor != ui::clBlack);
    if (RichProgresso->canFocus()) RichProgresso->setFocus();
    ui::processMessages();
}

void TF_MultiCTe::FormShow() { B_LocalizaClick(); }

// The common reload: it runs when the window is shown, after sending, cancelling and resolving,
// and after each document search. The queries are closed and opened again, so ticks in the SEL
// column and the position in the list are lost. The load list comes first, because its row
// supplies the company and the carrier for the other queries.
void TF_MultiCTe::B_LocalizaClick() {
    for (data::Query* q : {&Q_Romaneio, &Q_NotasFiscais}) {
        q->close();
        q->paramByName("SEQUENCIAL_ROMANEIO").setValue(Value(FSequencialRomaneio));
        q->open();
    }
    // With an unknown load list the remaining queries, the captions and the buttons stay as they
    // were.
    if (Q_Romaneio.isEmpty()) return;
    Value empresa = Q_Romaneio.fieldValue("CODIGO_EMPRESA");
    for (data::Query* q : {Q_DadosAPI, Q_Remetente}) {
        q->close();
        q->paramByName("CODIGO_EMPRESA").setValue(empresa);
        q->open();
    }
    Q_Transportadora->close();
    Q_Transportadora->paramByName("SEQUENCIAL_TRANSPORTADORA").setValue(Q_Romaneio.fieldValue("SEQUENCIAL_TRANSPORTADORA"));
    Q_Transportadora->open();
    std::string situacao = Q_Romaneio.fieldByName("SITUACAO_CARGA_MULTICTE").asString();
    // The caption is also state: btnEnviarNFeClick reads "Reenvia" from it to include invoices
    // already linked. Resolving and cancelling need a load that is on the platform, so their
    // buttons follow the same test.
    btnEnviarNFe->setCaption(situacao.empty() ? "Envia" : "Reenvia");
    bool enviado = btnEnviarNFe->caption() == "Reenvia";
    btnResolveNFe->setEnabled(enviado);
    btnCancelaNFe->setEnabled(enviado);
    lblRomaneio->setCaption("Romaneio: " + romaneioTexto());
    lblTransportadora->setCaption(Q_Romaneio.fieldByName("TRANSPORTADORA").asString());
    lblPlaca->setCaption(Q_Romaneio.fieldByName("PLACA_VEICULO").asString());
    lblSituacao->setCaption(multicte::descricaoSituacaoCarga(situacao));
    // The number is tested on its own, because the joined MDFE column would still give " - " when
    // both number and series are null.
    lblMDFe->setCaption(Q_Romaneio.fieldByName("MDFE_NUMERO").isNull() ? "" : Q_Romaneio.fieldByName("MDFE").asString());
    lblSituacaoMDFe->setCaption(multicte::descricaoSituacaoMDFe(Q_Romaneio.fieldByName("MDFE_SITUACAO").asString()));
    bool cte = !Q_NotasFiscais.isEmpty() && Q_NotasFiscais.fieldByName("CTE_SITUACAO").asString() == "A";
    btnVisualizaCTe->setEnabled(cte);
    btnImprimeCTe->setEnabled(cte);
    bool mdfe = Q_Romaneio.fieldByName("MDFE_SITUACAO").asString() == "A";
    btnVisualizaMDFe->setEnabled(mdfe);
    btnImprimeMDFe->setEnabled(mdfe);
}

std::string TF_MultiCTe::EnderecoServico(int servico) {
    // The order of the names fixes the indices callers pass: 0 for loads, 1 for invoices, 2 for
    // CT-e and 3 for MDF-e. The separating slash is added here to the URL as it is stored.
    // Q_DadosAPI must be open.
    static const char* const nomes[] = {"Cargas.svc", "NFe.svc", "CTe.svc", "MDFe.svc"};
    return Q_DadosAPI->fieldByName("URL").asString() + "/" + nomes[servico];
}

namespace {

// The header element "Token" of the platform, in its own namespace.
class TSOAPCredentials : public ws::SoapHeader {
public:
    explicit TSOAPCredentials(std::string token) : token_(std::move(token)) {}
    void write(pugi::xml_node header) const override {
        // ajustaRequisicao searches the finished text for exactly this tag and rewrites it with
        // its own namespace, so the name here and the pattern there must change together.
        auto t = header.append_child("SOAP-ENV:Token");
        t.text().set(token_.c_str());
    }

private:
    std::string token_;
};

} // namespace

// Gives a connection with the token header and the two hooks that fill FXMLRequest and
// FXMLResponse. The hooks capture this, so the returned object must not outlive the window;
// callers keep it for the length of one function or loop pass. The token is copied into the hook
// and does not depend on Q_DadosAPI staying open.
std::unique_ptr<ws::HttpRio> TF_MultiCTe::CriaHTTPRIO() {
    auto rio = std::make_unique<ws::HttpRio>();
    std::string token = Q_DadosAPI->fieldByName("TOKEN").asString();
    rio->outboundHeaders.push_back(std::make_shared<TSOAPCredentials>(token));
    rio->onBeforeExecute = [this, token](const std::string&, std::string& request) {
        // The rewrite must come first: ocultaToken looks for the closing tag in the form this step
        // gives it. The request goes out with the real token; the masked copy is for the log.
        request = multicte::ajustaRequisicao(request);
        // The log keeps the request without the access token.
        FXMLRequest = multicte::ocultaToken(request, token);
    };
    rio->onAfterExecute = [this](const std::string&, std::string& response) { FXMLResponse = response; };
    return rio;
}

// Logs one exchange with the platform. A row still pending for the same key and resource is
// updated, otherwise a new one is inserted: a failed send of invoice 10 leaves a pending row, its
// later success turns that row into a concluded one, and a further send inserts another. It must
// run before the next service call replaces FXMLRequest and FXMLResponse.
void TF_MultiCTe::GravaLogIntegracao(const std::string& recurso, const std::string& chave,
                                     const std::string& identificador, const std::string& mensagem, bool pendente) {
    try {
        Value idRecurso = U_KALDO::detail::valor(
            {"SELECT ID_INTEGRACAO_RECURSO FROM KALDO_MAT.INTEGRACAO_RECURSO",
             " WHERE ID_INTEGRACAO_API = :api AND UPPER(NOME_RECURSO) = UPPER(:recurso)"},
            {{"api", Q_DadosAPI->fieldValue("ID_INTEGRACAO_API_MULTI_CTE")}, {"recurso", Value(recurso)}});
        // An API resource that is not registered ends in the handler below, so the user sees the
        // reason and no row is written.
        if (data::valueAsFloat(idRecurso) <= 0)
            throw rtl::Exception("Não foi possível gerar log do recurso:" + recurso +
                                 ". Verifique se está cadastrado no Console de Integração.");
        // Oracle treats an empty string as null, so a blank is stored when there is no request or
        // response text.
        auto texto = [](const std::string& s) { return Value(s.empty() ? std::string(" ") : s); };
        // The update and the insert use the same eight names, so one list serves whichever of them
        // runs.
        std::initializer_list<U_KALDO::detail::Bind> binds = {
            {"chave", Value(chave)},
            {"recurso", idRecurso},
            {"identificador", Value(identificador)},
            {"situacao", Value(pendente ? "Integração Pendente" : "Integração Concluída")},
            {"retorno", texto(FXMLResponse)},
            {"mensagem", Value(mensagem)},
            {"resolve", Value(pendente ? 1 : 0)},
            {"envio", texto(FXMLRequest)}};
        Value pendenteExiste = U_KALDO::detail::valor(
            {"SELECT 1 FROM KALDO_MAT.INTEGRACAO_LOG WHERE CHAVE = :chave AND ID_INTEGRACAO_RECURSO = :recurso",
             "   AND RESOLVE_INTEGRACAO = 1"},
            {{"chave", Value(chave)}, {"recurso", idRecurso}});
        if (!pendenteExiste.isNull())
            U_KALDO::detail::executa(
                {"UPDATE KALDO_MAT.INTEGRACAO_LOG SET TIMESTAMP_LOG = SYSTIMESTAMP, IDENTIFICADOR = :identificador,",
                 "  SITUACAO = :situacao, JSON_RETORNO = :retorno, MENSAGEM_RETORNO = :mensagem,",
                 "  RESOLVE_INTEGRACAO = :resolve, JSON_ENVIO = :envio",
                 " WHERE CHAVE = :chave AND ID_INTEGRACAO_RECURSO = :recurso AND RESOLVE_INTEGRACAO = 1"},
                binds);
        else
            U_KALDO::detail::executa(
                {"INSERT INTO KALDO_MAT.INTEGRACAO_LOG (ID_INTEGRACAO_LOG, ID_INTEGRACAO_RECURSO, TIMESTAMP_LOG,",
                 "  IDENTIFICADOR, SITUACAO, CAMPO1, JSON_RETORNO, MENSAGEM_RETORNO, RESOLVE_INTEGRACAO,",
                 "  ID_RESOLVE_INTEGRACAO, JSON_ENVIO, CHAVE, DATA_CRIACAO_LOG)",
                 " VALUES (KALDO_MAT.SQ_INTEGRACAO_LOG.NEXTVAL, :recurso, SYSTIMESTAMP, :identificador, :situacao, NULL,",
                 "  :retorno, :mensagem, :resolve, NULL, :envio, :chave, SYSDATE)"},
                binds);
        confirma();
    } catch (const std::exception& e) {
        // A failure to log is shown and goes no further. It neither stops the send nor hides the
        // platform's own error, which callers raise after logging.
        exibirLog(" ");
        exibirLog(std::string("Erro na Geração do Log. (\r\n") + e.what() + "\r\n)", ui::clRed);
    }
}

// Raises at the first setting that is missing, before anything is sent. A query without rows
// counts as 0 and fails the first test, so by the time the token is read there is a row to read it
// from.
void TF_MultiCTe::ValidaConfiguracaoAPI() {
    exibirLog("Iniciando Validação das configurações da API.");
    if (!Q_DadosAPI->active()) {
        Q_DadosAPI->paramByName("CODIGO_EMPRESA").setValue(Q_Romaneio.fieldValue("CODIGO_EMPRESA"));
        Q_DadosAPI->open();
    }
    auto n = [this](const char* c) { return Q_DadosAPI->isEmpty() ? 0.0 : Q_DadosAPI->fieldByName(c).asFloat(); };
    if (n("ID_INTEGRACAO_API_MULTI_CTE") <= 0)
        throw rtl::Exception("Processo abortado! É necessário configurar a API de Integração Multi CTe.");
    if (n("CODIGO_FILIAL_INTEG_MULTI_CTE") <= 0)
        throw rtl::Exception("Processo abortado! É necessário configurar o Código Filial da Integração Multi CTe.");
    if (Q_DadosAPI->fieldByName("TOKEN").asString().empty())
        throw rtl::Exception("Processo abortado! É necessário configurar o Token de Integração Multi CTe na API " +
                             Q_DadosAPI->fieldByName("NOME").asString() + ".");
    exibirLog("Validação das configurações da API concluído.", ui::clGreen);
}

void TF_MultiCTe::ValidaSituacaoNFe() {
    exibirLog("Realizando validação da situação das NFe(s).");
    for (Q_NotasFiscais.first(); !Q_NotasFiscais.eof(); Q_NotasFiscais.next()) {
        std::string s = Q_NotasFiscais.fieldByName("SITUACAO").asString();
        if (s == "P" || s == "V" || s == "I" || s == "D")
            throw rtl::Exception("Existe(m) Nota(s) com a situação \"" + Q_NotasFiscais.fieldByName("SITUACAO_NOTA").asString() +
                                 "\". Para o envio do Multi CTe todas as notas deverão estar com a situação \"Autorizada\".");
    }
    exibirLog("Validação da situação das NFe(s) concluída.", ui::clGreen);
}

// Opens the active record of one order within this load list. It may come back empty, so callers
// test isEmpty before they append, edit or skip.
void TF_MultiCTe::abreItem(const Value& pedido) {
    Q_ItemMultiCTe.close();
    Q_ItemMultiCTe.paramByName("SEQUENCIAL_ROMANEIO").setValue(Value(FSequencialRomaneio));
    Q_ItemMultiCTe.paramByName("SEQUENCIAL_PEDIDO").setValue(pedido);
    Q_ItemMultiCTe.open();
}

void TF_MultiCTe::abreRomaneioMultiCTe() {
    Q_RomaneioMultiCTe.close();
    Q_RomaneioMultiCTe.paramByName("SEQUENCIAL_ROMANEIO").setValue(Value(FSequencialRomaneio));
    Q_RomaneioMultiCTe.open();
}

// Leaves the dataset in insert or edit state, reopened so that the edit starts from the stored
// values. The caller has to set its fields and post, or cancel on an error.
void TF_MultiCTe::editaRomaneioMultiCTe() {
    abreRomaneioMultiCTe();
    if (Q_RomaneioMultiCTe.isEmpty()) Q_RomaneioMultiCTe.append();
    else Q_RomaneioMultiCTe.edit();
}

// Builds the request for the invoice row Q_NotasFiscais stands on, which the caller positions.
// Sender and carrier come from queries opened by B_LocalizaClick, while items and vehicles are
// read here. Each part is built on its own and moved into the load, which then owns it.
std::unique_ptr<ws::WebService_Carga::CargaIntegracao> TF_MultiCTe::GeraCarga(bool fechar) {
    auto& nf = Q_NotasFiscais;
    auto t = [](data::Query& q, const char* c) { return q.fieldByName(c).asString(); };
    // Puts the name of the part in front of the error, so the user knows whether to correct the
    // recipient, the sender, the carrier or the vehicle.
    auto falha = [](const char* oque, const std::exception& e) {
        return rtl::Exception(std::string("Erro na geração do ") + oque + ". (\r\n" + e.what() + ")");
    };
    // Takes column names because the invoice, the company and the carrier name their address
    // columns differently. It reads the current row of the query it is given.
    auto endereco = [&](data::Query& q, const char* bairro, const char* cep, const char* cidade, const char* ibge,
                        const char* ie, const char* logradouro, const char* numero) {
        auto e = std::make_unique<ws::Embarcador_Localidade::Endereco>();
        e->setBairro(t(q, bairro));
        e->setCEP(t(q, cep));
        auto l = std::make_unique<ws::ObjetosDeValor::Localidade>();
        l->setDescricao(t(q, cidade));
        l->setIBGE(std::int32_t(q.fieldByName(ibge).asInteger()));
        e->setCidade(std::move(l));
        e->setInscricaoEstadual(t(q, ie));
        e->setLogradouro(t(q, logradouro));
        e->setNumero(t(q, numero));
        return e;
    };
    auto carga = std::make_unique<ws::WebService_Carga::CargaIntegracao>();
    try {
        auto p = std::make_unique<ws::Embarcador_Pessoas::Pessoa>();
        std::string tipo = t(nf, "TIPO_DEST");
        p->setCPFCNPJ(t(nf, "CNPJ_CPF_DEST"));
        p->setCodigoAtividade(std::int32_t(nf.fieldByName("CODIGO_ATIVIDADE_DEST").asInteger()));
        p->setEndereco(endereco(nf, "BAIRRO_DEST", "CEP_DEST", "MUNICIPIO_DEST", "CODIGO_MUNICIPIO_DEST",
                                "INSCRICAO_ESTADUAL_DEST", "LOGRADOURO_DEST", "NUMERO_DEST"));
        p->setNumeroCartaoCIOT(t(nf, "NUMERO_CARTAO_CIOT_DEST"));
        p->setRGIE(t(nf, "INSCRICAO_ESTADUAL_DEST"));
        p->setRazaoSocial(t(nf, "NOME_DEST"));
        // Text beginning with F gives a natural person and everything else a legal one; a type
        // beginning with neither F nor J also marks the recipient as foreign. So "J" gives
        // Juridica and not foreign, while an empty type gives Juridica and foreign.
        p->setTipoPessoa(tipo.rfind("F", 0) == 0 ? ws::Dominio_Enumeradores::TipoPessoa::Fisica
                                                 : ws::Dominio_Enumeradores::TipoPessoa::Juridica);
        p->setClienteExterior(!(tipo.rfind("F", 0) == 0 || tipo.rfind("J", 0) == 0));
        carga->setDestinatario(std::move(p));
    } catch (const std::exception& e) {
        throw falha("Destinatário", e);
    }
    auto filial = std::make_unique<ws::Embarcador_Filial::Filial>();
    filial->setCodigoIntegracao(num(Q_DadosAPI->fieldValue("CODIGO_FILIAL_INTEG_MULTI_CTE")));
    carga->setFilial(std::move(filial));
    // Without a driver's name the load goes without a driver list, instead of with an entry that
    // has no data.
    if (!t(nf, "NOME_MOTORISTA").empty()) {
        auto m = std::make_unique<ws::Embarcador_Carga::Motorista>();
        m->setCPF(t(nf, "CPF_MOTORISTA"));
        std::vector<std::unique_ptr<ws::Embarcador_Carga::Motorista>> ms;
        ms.push_back(std::move(m));
        carga->setMotoristas(std::move(ms));
    }
    // The load number is the load list, the same for all invoices of one send, while the order
    // number changes with the invoice. Weights are those of the invoice, not of the load.
    carga->setNumeroCarga(num(nf.fieldValue("SEQUENCIAL_ROMANEIO")));
    carga->setNumeroPedidoEmbarcador(num(nf.fieldValue("SEQUENCIAL_PEDIDO")));
    carga->setPesoBruto(decimal(nf.fieldByName("PESO_BRUTO")));
    carga->setPesoLiquido(decimal(nf.fieldByName("PESO_LIQUIDO")));
    carga->setTipoPagamento(ws::Dominio_Enumeradores::TipoPagamento::Pago);
    carga->setTipoTomador(ws::Dominio_Enumeradores::TipoTomador::Remetente);
    try {
        auto& r = *Q_Remetente;
        auto p = std::make_unique<ws::Embarcador_Pessoas::Pessoa>();
        p->setCPFCNPJ(t(r, "CNPJ_CPF"));
        p->setCodigoAtividade(std::int32_t(r.fieldByName("CODIGO_ATIVIDADE").asInteger()));
        p->setEndereco(endereco(r, "BAIRRO", "CEP", "CIDADE", "CODIGO_MUNICIPIO_IBGE", "INSCRICAO_ESTADUAL", "ENDERECO",
                                "NUMERO"));
        p->setNumeroCartaoCIOT(t(r, "NUMERO_CARTAO_CIOT"));
        p->setRGIE(t(r, "INSCRICAO_ESTADUAL"));
        p->setRazaoSocial(t(r, "RAZAO_SOCIAL"));
        p->setNomeFantasia(t(r, "NOME_FANTASIA"));
        p->setAtualizarEnderecoPessoa(true);
        // The default here is the reverse of the recipient's: text that does not begin with J
        // gives a natural person.
        p->setTipoPessoa(t(r, "TIPO_PESSOA").rfind("J", 0) == 0 ? ws::Dominio_Enumeradores::TipoPessoa::Juridica
                                                               : ws::Dominio_Enumeradores::TipoPessoa::Fisica);
        carga->setRemetente(std::move(p));
    } catch (const std::exception& e) {
        throw falha("Remetente", e);
    }
    carga->setOrdemEntrega(std::int32_t(nf.fieldByName("ORDEM_ENTREGA").asInteger()));
    carga->setDistancia(decimal(nf.fieldByName("TOTAL_KM")));
    // Reopened for this invoice. The rows are walked once for the products and then revisited at
    // the last one for the load type.
    Q_ItensNotaFiscal->close();
    Q_ItensNotaFiscal->paramByName("ID_NOTA_FISCAL").setValue(nf.fieldValue("ID_NOTA_FISCAL"));
    Q_ItensNotaFiscal->open();
    std::vector<std::unique_ptr<ws::Embarcador_Pedido::Produto>> produtos;
    for (Q_ItensNotaFiscal->first(); !Q_ItensNotaFiscal->eof(); Q_ItensNotaFiscal->next()) {
        auto& i = *Q_ItensNotaFiscal;
        auto p = std::make_unique<ws::Embarcador_Pedido::Produto>();
        p->setCodigoProduto(t(i, "CODIGO_PRODUTO"));
        p->setDescricaoProduto(t(i, "DESCRICAO"));
        p->setCodigoGrupoProduto(t(i, "CODIGO_GRUPO"));
        p->setDescricaoGrupoProduto(t(i, "DESCRICAO_GRUPO"));
        // The item query has no dimensions, so they go as 0. Unit weights come from the material,
        // and decimal turns the null of a product without one into 0.
        p->setAltura(ws::Decimal::fromText("0"));
        p->setLargura(ws::Decimal::fromText("0"));
        p->setMetroCubito(ws::Decimal::fromText("0"));
        p->setPesoLiquidoUnitario(decimal(i.fieldByName("PESO_LIQUIDO")));
        p->setPesoUnitario(decimal(i.fieldByName("PESO_BRUTO")));
        p->setQuantidade(decimal(i.fieldByName("QUANTIDADE")));
        p->setUnidadeMedida(t(i, "UNIDADE_MEDIDA"));
        p->setValorUnitario(decimal(i.fieldByName("VALOR_UNITARIO")));
        p->setProdutoLotes({});
        produtos.push_back(std::move(p));
    }
    carga->setProdutos(std::move(produtos));
    auto op = std::make_unique<ws::Embarcador_Carga::TipoOperacao>();
    op->setCodigoIntegracao(t(Q_Romaneio, "TIPO_OPERACAO"));
    op->setDescricao(t(Q_Romaneio, "DESCRICAO_TIPO_OPERACAO"));
    carga->setTipoOperacao(std::move(op));
    // The loop above ended past the last row, so last() goes back to it: the item with the highest
    // number decides the load type of the whole invoice. Without items no type is set.
    if (!Q_ItensNotaFiscal->isEmpty()) {
        Q_ItensNotaFiscal->last();
        auto tc = std::make_unique<ws::Embarcador_Carga::TipoCargaEmbarcador>();
        tc->setCodigoIntegracao(t(*Q_ItensNotaFiscal, "CODIGO_TIPO_CARGA"));
        tc->setDescricao(t(*Q_ItensNotaFiscal, "DESCRICAO_TIPO_CARGA"));
        carga->setTipoCargaEmbarcador(std::move(tc));
    }
    try {
        auto& tr = *Q_Transportadora;
        // Raised inside the try so that the message gets the "Transportadora" heading like any
        // other failure of this part.
        if (!tr.active() || tr.isEmpty()) throw rtl::Exception("Transportadora não informada ou não localizada.");
        auto e = std::make_unique<ws::Embarcador_Pessoas::Empresa>();
        e->setCNPJ(t(tr, "CNPJ_CPF"));
        e->setEndereco(endereco(tr, "BAIRRO", "CEP", "CIDADE", "CODIGO_MUNICIPIO_IBGE", "INSCRICAO_ESTADUAL", "ENDERECO",
                                "NUMERO"));
        e->setLiberacaoParaPagamentoAutomatico(tr.fieldByName("LIBERACAO_PAGAMENTO").asInteger() == 1);
        e->setNomeFantasia(t(tr, "NOME_FANTASIA"));
        e->setRNTRC(t(tr, "RNTRC"));
        e->setRazaoSocial(t(tr, "RAZAO_SOCIAL"));
        carga->setTransportadoraEmitente(std::move(e));
    } catch (const std::exception& e) {
        throw falha("Transportadora", e);
    }
    try {
        auto& v = *Q_Veiculo;
        v.close();
        v.paramByName("SEQUENCIAL_ROMANEIO").setValue(Value(FSequencialRomaneio));
        v.open();
        std::unique_ptr<ws::Embarcador_Frota::Veiculo> veiculo;
        std::vector<std::unique_ptr<ws::Embarcador_Frota::Veiculo>> reboques;
        // Builds a vehicle or a trailer from the current row of Q_Veiculo. The type numbers are
        // cast straight to the platform's enumerations, so the values chosen in the SQL and those
        // of the enumerators must agree. Ownership comes from the load list and is the same for
        // all of them.
        auto gera = [&] {
            auto x = std::make_unique<ws::Embarcador_Frota::Veiculo>();
            x->setAtivo(true);
            x->setTipoVeiculo(ws::Embarcador_Enumeradores::TipoVeiculo(v.fieldByName("TIPO_VEICULO").asInteger()));
            x->setTipoRodado(ws::Embarcador_Enumeradores::TipoRodado(v.fieldByName("TIPO_RODADO").asInteger()));
            x->setTipoCarroceria(ws::Embarcador_Enumeradores::TipoCarroceria(v.fieldByName("TIPO_CARROCERIA").asInteger()));
            x->setTipoPropriedadeVeiculo(
                ws::Embarcador_Enumeradores::TipoPropriedadeVeiculo(Q_Romaneio.fieldByName("TIPO_TRANSPORTE").asInteger()));
            x->setPlaca(t(v, "PLACA_VEICULO"));
            x->setRenavam(t(v, "RENAVAM"));
            x->setRNTC(t(v, "RNTRC"));
            x->setCapacidadeKG(std::int32_t(v.fieldByName("CAPACIDADE_CARGA").asInteger()));
            x->setUF(t(v, "UF_PLACA"));
            auto m = std::make_unique<ws::Embarcador_Carga::ModeloVeicular>();
            m->setCodigoIntegracao(t(v, "CODIGO_MODELO_VEICULAR"));
            m->setDescricao(t(v, "DESCRICAO_MODELO_VEICULAR"));
            m->setTipoModeloVeicular(
                ws::Embarcador_Enumeradores::TipoModeloVeicularCarga(v.fieldByName("TIPO_MODELO_VEICULAR_CARGA").asInteger()));
            x->setModeloVeicular(std::move(m));
            return x;
        };
        for (v.first(); !v.eof(); v.next()) {
            // The vehicle's row comes first by ORDEM, which is why the trailers below can count on
            // it having been built.
            if (v.fieldByName("ORDEM").asInteger() == 1) {
                veiculo = gera();
                continue;
            }
            if (!veiculo) continue;   // trailers without a vehicle are not sent
            auto r = gera();
            // The vehicle carries the model of its last trailer.
            auto m = std::make_unique<ws::Embarcador_Carga::ModeloVeicular>();
            // The values are copied into a new object because the trailer keeps ownership of its
            // own model. With two trailers the second pass replaces what the first one set.
            m->setCodigoIntegracao(r->ModeloVeicular()->CodigoIntegracao());
            m->setDescricao(r->ModeloVeicular()->Descricao());
            m->setTipoModeloVeicular(r->ModeloVeicular()->TipoModeloVeicular());
            veiculo->setModeloVeicular(std::move(m));
            reboques.push_back(std::move(r));
        }
        // This runs after the loop, so the load gets the model code of the last trailer, or the
        // vehicle's own when there is none. The code has to be copied before veiculo is moved into
        // the load. Without a vehicle the load carries neither.
        if (veiculo) {
            veiculo->setReboques(std::move(reboques));
            auto m = std::make_unique<ws::Embarcador_Carga::ModeloVeicular>();
            m->setCodigoIntegracao(veiculo->ModeloVeicular()->CodigoIntegracao());
            carga->setModeloVeicular(std::move(m));
            carga->setVeiculo(std::move(veiculo));
        }
    } catch (const std::exception& e) {
        throw falha("Veiculo", e);
    }
    // True asks the platform to close the load with this invoice, so it must go with the last one
    // of a send.
    carga->setFecharCargaAutomaticamente(fechar);
    return carga;
}

// Sends the invoices one at a time in document order and stores the protocols as they arrive. An
// error ends the loop: orders already added keep their records, and the remaining invoices are not
// sent. After success or failure the load's state is asked for and the window reloaded.
void TF_MultiCTe::btnEnviarNFeClick() {
    bool reenvio = btnEnviarNFe->caption() == "Reenvia";
    const std::string envio = reenvio ? "reenvio" : "envio";
    RichProgresso->clear();
    exibirLog("Iniciando o Envio da Carga.");
    try {
        ValidaConfiguracaoAPI();
        ValidaSituacaoNFe();
        // Authorised invoices are added; a linked one only on a resend.
        auto adiciona = [this, reenvio] {
            std::string s = Q_NotasFiscais.fieldByName("SITUACAO").asString();
            return (s == "A" || s == "T") && (reenvio || Q_NotasFiscais.fieldByName("INTEGRADO").asInteger() == 0);
        };
        // The countdown runs over the invoices this send adds, so the last of them closes the load.
        long long contagem = 0;
        // A separate pass counts the invoices before the first call, because the platform has to
        // be told about the last one while it is being sent.
        for (Q_NotasFiscais.first(); !Q_NotasFiscais.eof(); Q_NotasFiscais.next())
            if (adiciona()) ++contagem;
        abreRomaneioMultiCTe();
        for (Q_NotasFiscais.first(); !Q_NotasFiscais.eof(); Q_NotasFiscais.next()) {
            if (!adiciona()) continue;
            std::string numero = num(Q_NotasFiscais.fieldValue("NUMERO_DOCUMENTO"));
            std::string idNota = num(Q_NotasFiscais.fieldValue("ID_NOTA_FISCAL"));
            Value pedido = Q_NotasFiscais.fieldValue("SEQUENCIAL_PEDIDO");
            // With three invoices to add, contagem is 3, 2 and 1, so fechar is false, false and
            // true. Skipped invoices do not reach this point and do not disturb the count.
            bool fechar = contagem == 1;
            --contagem;
            // rio is declared before the service that uses it and is therefore destroyed after it.
            // The SOAP 1.2 flags must be set before the call goes out.
            auto rio = CriaHTTPRIO();
            auto cargas = ws::GetICargas(false, EnderecoServico(0), rio.get());
            rio->soap12Envelope = rio->soap12Http = true;
            abreItem(pedido);
            exibirLog("Preparando o " + envio + " da NFe: " + numero);
            auto carga = GeraCarga(fechar);
            auto r = cargas->AdicionarCarga(carga.get());
            // A missing answer becomes -1, which sucesso refuses for all operations, so past the
            // test below r can be used without a null check. The other calls that write to the log
            // follow the same convention.
            int codigo = r ? r->CodigoMensagem() : -1;
            std::string mensagem = r ? r->Mensagem() : "";
            // an answer without its protocols is no success: there is nothing to record
            if (!multicte::sucesso(multicte::Operacao::AdicionarCarga, codigo) || !r->Objeto()) {
                // Logged as pending before raising, so that a later success for the same invoice
                // turns this row into a concluded one.
                GravaLogIntegracao("AdicionarCarga", idNota,
                                   "Adicionar Cargar: Romaneio(" + romaneioTexto() + ") Nota Fiscal (" + numero + ") )",
                                   std::to_string(codigo) + " - " + mensagem, true);
                throw rtl::Exception("Código Retorno: " + std::to_string(codigo) + " Mensagem: " + mensagem);
            }
            const ws::WebService_Carga::Protocolos* prot = r->Objeto();
            std::int32_t protCarga = prot->protocoloIntegracaoCarga();
            std::int32_t protPedido = prot->protocoloIntegracaoPedido();
            exibirLog("NFe: " + numero + " adicionada a carga com sucesso!", ui::clGreen);
            exibirLog(" ");
            GravaLogIntegracao("AdicionarCarga", idNota,
                               "Adicionar Cargar: Romaneio(" + romaneioTexto() + ") Nota Fiscal (" + numero +
                                   ") Protocolo Integracao (" + std::to_string(protPedido) + ")",
                               std::to_string(codigo) + " - " + (mensagem.empty() ? "Integração realizada com sucesso!" : mensagem),
                               false);
            // abreItem looked the order up before the call. An order sent before is edited and so
            // keeps one active row, which takes over the new protocols; a new one is appended with
            // the defaults of afterInsert.
            if (Q_ItemMultiCTe.isEmpty()) Q_ItemMultiCTe.append();
            else Q_ItemMultiCTe.edit();
            Q_ItemMultiCTe.fieldByName("SEQUENCIAL_PEDIDO").setValue(pedido);
            // A resend sets an already linked invoice back to 0, so btnResolveNFeClick uploads its
            // XML again and links it under the new protocols.
            Q_ItemMultiCTe.fieldByName("INTEGRADO").setValue(Value(0));
            Q_ItemMultiCTe.fieldByName("PROTOCOLO_INTEGRACAO").setValue(Value(protPedido));
            Q_ItemMultiCTe.fieldByName("PROTOCOLO_INTEGRACAO_CARGA").setValue(Value(protCarga));
            Q_ItemMultiCTe.post();
            // The load's own record takes the protocol from the invoice that closes the load.
            // Later state queries, cancellations and document searches identify the load by it.
            if (fechar) {
                editaRomaneioMultiCTe();
                Q_RomaneioMultiCTe.fieldByName("PROTOCOLO_INTEGRACAO").setValue(Value(protCarga));
                Q_RomaneioMultiCTe.post();
            }
        }
    } catch (...) {
        exibirLog(" ");
        exibirLog("Erro no " + envio + " da Carga. (\r\n" + mensagemDe(std::current_exception()) + ")", ui::clRed);
    }
    abreRomaneioMultiCTe();
    // The state must be stored before B_LocalizaClick runs, because the reload reads it to choose
    // between "Envia" and "Reenvia".
    AtualizarSituacaoCarga(Q_RomaneioMultiCTe.isEmpty() ? Value() : Q_RomaneioMultiCTe.fieldValue("PROTOCOLO_INTEGRACAO"));
    B_LocalizaClick();
}

// Stores the load's current state if the platform gives one. No answer, a refused code, an empty
// list or an exception leaves the window without a message, so callers can use it as a closing
// step even after a failure.
void TF_MultiCTe::AtualizarSituacaoCarga(const Value& protocoloCarga) {
    try {
        auto rio = CriaHTTPRIO();
        auto cargas = ws::GetICargas(false, EnderecoServico(0), rio.get());
        rio->soap12Envelope = rio->soap12Http = true;
        ws::WebService_Carga::Protocolos p;
        p.setprotocoloIntegracaoCarga(std::int32_t(data::valueAsInteger(protocoloCarga)));
        auto r = cargas->BuscarSituacaoCarga(&p);
        if (!r || !multicte::sucesso(multicte::Operacao::BuscarSituacaoCarga, r->CodigoMensagem()) || r->Objeto().empty())
            return;
        // The wire name is what gets stored. B_LocalizaClick later hands it to
        // descricaoSituacaoCarga, which shows "EmTransporte" as "Em Transporte".
        std::string situacao = ws::Embarcador_Enumeradores::wireName(r->Objeto().front()->SituacaoCarga());
        editaRomaneioMultiCTe();
        Q_RomaneioMultiCTe.fieldByName("SITUACAO_CARGA_MULTICTE").setValue(Value(situacao));
        Q_RomaneioMultiCTe.post();
    } catch (...) {
        // An error between edit and post would leave the dataset in edit or insert state; cancel
        // drops the half-made change.
        if (Q_RomaneioMultiCTe.active() && Q_RomaneioMultiCTe.state() != data::DatasetState::Browse)
            Q_RomaneioMultiCTe.cancel();
    }
}

// First step of resolving an invoice: uploads its stored XML and returns the token that
// IntegrarNFe links to the order. A missing XML or a refusal raises, so the caller always receives
// a token object, which it then owns.
std::unique_ptr<ws::Embarcador_NFe::TokenNF> TF_MultiCTe::EnviarXMLNFe(double pedido, double idNotaFiscal) {
    auto nota = U_KALDO::detail::abre({"SELECT ARQUIVO_NFE, NUMERO_DOCUMENTO FROM KALDO_NFE.NOTA_FISCAL",
                                       " WHERE ID_NOTA_FISCAL = :id"},
                                      {{"id", Value(idNotaFiscal)}});
    std::string numero = nota->isEmpty() ? "" : num(nota->fieldValue("NUMERO_DOCUMENTO"));
    if (nota->isEmpty() || nota->fieldByName("ARQUIVO_NFE").isNull())
        throw rtl::Exception("Não encontrado o Arquivo XML para a NFe: " + numero);
    // The stored text is turned into UTF-16 little-endian bytes, without a byte-order mark, before
    // the upload.
    std::string arquivo = multicte::utf16le(nota->fieldByName("ARQUIVO_NFE").asString());
    auto rio = CriaHTTPRIO();
    auto nfe = ws::GetINFe(false, EnderecoServico(1), rio.get());
    rio->soap12Envelope = rio->soap12Http = true;
    auto r = nfe->EnviarArquivoXMLNFe(arquivo);
    int codigo = r ? r->CodigoMensagem() : -1;
    std::string mensagem = r ? r->Mensagem() : "";
    std::string identificador = "EnviarArquivoXMLNFe: Romaneio(" + romaneioTexto() + ") Nota Fiscal(" + numero + ")";
    if (!multicte::sucesso(multicte::Operacao::EnviarArquivoXMLNFe, codigo)) {
        GravaLogIntegracao("EnviarArquivoXMLNFe", num(idNotaFiscal), identificador, std::to_string(codigo) + " - " + mensagem,
                           true);
        throw rtl::Exception("Código Retorno: " + std::to_string(codigo) + " Mensagem: " + mensagem);
    }
    auto token = std::make_unique<ws::Embarcador_NFe::TokenNF>();
    token->setToken(r->Objeto());
    token->setTipoNotaFiscalIntegrada(ws::Embarcador_Enumeradores::TipoNotaFiscalIntegrada::Faturamento);
    // Code 500 passes sucesso for this operation and the token is used as it came. The early
    // return skips the log row, the progress line and the TOKEN_NF update, which are left to codes
    // 0 to 299.
    if (codigo == 500) return token;
    GravaLogIntegracao("EnviarArquivoXMLNFe", num(idNotaFiscal), identificador, std::to_string(codigo) + " - " + mensagem,
                       false);
    exibirLog("Envio do XML da NFe: " + numero + " realizado com sucesso!", ui::clGreen);
    abreItem(Value(pedido));
    // Without an active item row there is nowhere to keep the token. The linking goes on
    // regardless, since it uses the returned object and not the stored column.
    if (!Q_ItemMultiCTe.isEmpty()) {
        Q_ItemMultiCTe.edit();
        Q_ItemMultiCTe.fieldByName("TOKEN_NF").setValue(Value(r->Objeto()));
        Q_ItemMultiCTe.post();
    }
    return token;
}

// Second step of resolving an invoice: links the uploaded XML, known by its token, to the order
// known by the two protocols. On success INTEGRADO becomes 1 and the invoice is no longer picked
// as pending. A refusal raises and so ends the resolving of the invoices that follow.
void TF_MultiCTe::IntegrarNFe(const ws::WebService_Carga::Protocolos& protocolos, const ws::Embarcador_NFe::TokenNF& token,
                              double pedido) {
    auto rio = CriaHTTPRIO();
    auto nfe = ws::GetINFe(false, EnderecoServico(1), rio.get());
    rio->soap12Envelope = rio->soap12Http = true;
    std::vector<std::unique_ptr<ws::Embarcador_NFe::TokenNF>> tokens;
    // The service takes a list that owns its tokens, while the caller keeps ownership of the one
    // passed in, hence the copy. The list holds this single token, so one call links one invoice.
    auto copia = std::make_unique<ws::Embarcador_NFe::TokenNF>();
    copia->setToken(token.Token());
    copia->setTipoNotaFiscalIntegrada(token.TipoNotaFiscalIntegrada());
    tokens.push_back(std::move(copia));
    auto r = nfe->IntegrarNotasFiscais(&protocolos, tokens);
    int codigo = r ? r->CodigoMensagem() : -1;
    std::string mensagem = r ? r->Mensagem() : "";
    std::string identificador = "IntegrarNotasFiscais: Romaneio(" + romaneioTexto() + ") Pedido(" + num(pedido) +
                                ") Protocolo Integracao (" + std::to_string(protocolos.protocoloIntegracaoPedido()) + ")";
    if (!multicte::sucesso(multicte::Operacao::IntegrarNotasFiscais, codigo)) {
        GravaLogIntegracao("IntegrarNotasFiscais", num(pedido), identificador, std::to_string(codigo) + " - " + mensagem,
                           false);
        throw rtl::Exception("Código Retorno: " + std::to_string(codigo) + " Mensagem: " + mensagem);
    }
    GravaLogIntegracao("IntegrarNotasFiscais", num(pedido), identificador,
                       std::to_string(codigo) + " - " + (mensagem.empty() ? "Integração realizada com sucesso!" : mensagem),
                       false);
    exibirLog("Token NFe integrado com sucesso!", ui::clGreen);
    abreItem(Value(pedido));
    if (!Q_ItemMultiCTe.isEmpty()) {
        Q_ItemMultiCTe.edit();
        // Set after the platform accepted the link, so an error before this point leaves the
        // invoice at 0, and the next resolve tries it again.
        Q_ItemMultiCTe.fieldByName("INTEGRADO").setValue(Value(1));
        Q_ItemMultiCTe.post();
    }
}

// ---------------------------------------------------------------- cancellation

void TF_MultiCTe::btnCancelaNFeClick() {
    // Taken before the dialog opens, so the request and the state query afterwards concern the
    // same load.
    Value protocolo = Q_Romaneio.fieldValue("PROTOCOLO_INTEGRACAO");
    {
        // The surrounding block releases the dialog before the state query and the reload. The
        // reason has to be read while the dialog still exists.
        ui::Released<TF_MultiCTeMotivoCancelamento> d(new TF_MultiCTeMotivoCancelamento(this));
        if (d->showModal() == ui::Result_OK) {
            try {
                SolicitarCancelamentoCarga(protocolo, d->Motivo(), U_KALDO::UsuarioAtual());
            } catch (...) {
                exibirLog(" ");
                exibirLog("Erro no cancelamento da Carga. (\r\n" + mensagemDe(std::current_exception()) + "\r\n)", ui::clRed);
            }
        }
    }
    // Runs also when the dialog was dismissed or the request failed, so the window ends on the
    // latest state obtained.
    AtualizarSituacaoCarga(protocolo);
    B_LocalizaClick();
}

// Cancels in two steps, the request and then the query for its outcome. A refused request raises
// before the load's record is touched.
void TF_MultiCTe::SolicitarCancelamentoCarga(const Value& protocoloCarga, const std::string& motivo,
                                             const std::string& usuario) {
    exibirLog("Iniciando o Cancelamento da Carga.");
    auto rio = CriaHTTPRIO();
    auto cargas = ws::GetICargas(false, EnderecoServico(0), rio.get());
    rio->soap12Envelope = rio->soap12Http = true;
    auto r = cargas->SolicitarCancelamentoDaCarga(std::int32_t(data::valueAsInteger(protocoloCarga)), motivo, usuario);
    int codigo = r ? r->CodigoMensagem() : -1;
    std::string mensagem = r ? r->Mensagem() : "";
    std::string identificador = "SolicitarCancelamentoDaCarga: Romaneio(" + romaneioTexto() + ") Protocolo Integracao (" +
                                num(protocoloCarga) + ")";
    if (!multicte::sucesso(multicte::Operacao::SolicitarCancelamentoDaCarga, codigo)) {
        GravaLogIntegracao("SolicitarCancelamentoDaCarga", romaneioTexto(), identificador,
                           std::to_string(codigo) + " - " + mensagem, false);
        throw rtl::Exception("Código Retorno: " + std::to_string(codigo) + " Mensagem: " + mensagem);
    }
    GravaLogIntegracao("SolicitarCancelamentoDaCarga", romaneioTexto(), identificador,
                       std::to_string(codigo) + " - " + (mensagem.empty() ? "Integração realizada com sucesso!" : mensagem),
                       false);
    exibirLog("Cancelamento de Carga realizada com sucesso!", ui::clGreen);
    exibirLog(" ");
    editaRomaneioMultiCTe();
    // "E" is stored before the outcome is asked for. If that query fails, the record keeps "E" and
    // btnResolveNFeClick asks again instead of resolving invoices.
    Q_RomaneioMultiCTe.fieldByName("SITUACAO_CANCELAMENTO").setValue(Value("E"));
    Q_RomaneioMultiCTe.post();
    ConsultarCancelamentoCarga(protocoloCarga);
}

// Copies date, user, reason and state of the cancellation to the load's record. It runs right
// after the request, and again from btnResolveNFeClick while the stored state is "E". An answer
// without details is a failure even with a success code, because there is nothing to copy.
void TF_MultiCTe::ConsultarCancelamentoCarga(const Value& protocoloCarga) {
    exibirLog("Iniciando a Consulta do Cancelamento da Carga.");
    auto rio = CriaHTTPRIO();
    auto cargas = ws::GetICargas(false, EnderecoServico(0), rio.get());
    rio->soap12Envelope = rio->soap12Http = true;
    auto r = cargas->ConsultarDetalhesCancelamentoDaCarga(std::int32_t(data::valueAsInteger(protocoloCarga)));
    int codigo = r ? r->CodigoMensagem() : -1;
    std::string mensagem = r ? r->Mensagem() : "";
    std::string identificador = "ConsultarDetalhesCancelamentoDaCarga: Romaneio(" + romaneioTexto() +
                                ") Protocolo Integracao (" + num(protocoloCarga) + ")";
    if (!multicte::sucesso(multicte::Operacao::ConsultarDetalhesCancelamentoDaCarga, codigo) || !r->Objeto()) {
        GravaLogIntegracao("ConsultarDetalhesCancelamentoDaCarga", romaneioTexto(), identificador,
                           std::to_string(codigo) + " - " + mensagem, true);
        throw rtl::Exception("Código Retorno: " + std::to_string(codigo) + " Mensagem: " + mensagem);
    }
    const auto& c = *r->Objeto();
    rtl::DateTime data = rtl::strToDateTime(c.DataCancelamento());   // read before anything is written
    GravaLogIntegracao("ConsultarDetalhesCancelamentoDaCarga", romaneioTexto(), identificador,
                       std::to_string(codigo) + " - " + (mensagem.empty() ? "Integração realizada com sucesso!" : mensagem),
                       false);
    exibirLog("Consulta do Cancelamento de Carga realizada com sucesso!", ui::clGreen);
    exibirLog(" ");
    // "C" takes the record out of the queries that skip cancelled loads, "R" leaves it active
    // together with the reason for the refusal, and "E" keeps it waiting for another query.
    auto estado = multicte::cancelamento(c.SituacaoCancelamento());
    editaRomaneioMultiCTe();
    Q_RomaneioMultiCTe.fieldByName("DATA_CANCELAMENTO").setValue(Value(data));
    Q_RomaneioMultiCTe.fieldByName("USUARIO_CANCELAMENTO").setValue(Value(c.UsuarioERP()));
    Q_RomaneioMultiCTe.fieldByName("MOTIVO_CANCELAMENTO").setValue(Value(c.MotivoCancelamento()));
    Q_RomaneioMultiCTe.fieldByName("SITUACAO_CANCELAMENTO").setValue(Value(estado));
    // When the new state is not "R", a reason left by an earlier refusal is cleared.
    Q_RomaneioMultiCTe.fieldByName("MOTIVO_REJEICAO_CANCELAMENTO")
        .setValue(estado == "R" ? Value(c.MotivoRejeicaoCancelamento()) : Value());
    Q_RomaneioMultiCTe.post();
}

// ---------------------------------------------------------------- resolve

void TF_MultiCTe::BuscarCTesCarga() {
    // Fetches the CT-e of the load with their XML and PDF and writes them to the item rows. It
    // ends with a reload, so the booking loop in btnResolveNFeClick sees the new letters and
    // access keys.
    exibirLog("Iniciando Busca de CTEs por Carga.");
    exibirLog(" ");
    Value protocolo = Q_Romaneio.fieldValue("PROTOCOLO_INTEGRACAO");
    auto rio = CriaHTTPRIO();
    auto cte = ws::GetICTe(false, EnderecoServico(2), rio.get());
    rio->soap12Envelope = rio->soap12Http = true;
    auto r = cte->BuscarCTesPorCarga(std::int32_t(data::valueAsInteger(protocolo)),
                                     ws::Embarcador_Enumeradores::TipoDocumentoRetorno::Todos, 0,
                                     std::int32_t(Q_NotasFiscais.recordCount()));
    int codigo = r ? r->CodigoMensagem() : -1;
    std::string mensagem = r ? r->Mensagem() : "";
    std::string identificador =
        "BuscarCTesPorCarga: Romaneio(" + romaneioTexto() + ") Protocolo Integracao (" + num(protocolo) + ")";
    if (!multicte::sucesso(multicte::Operacao::BuscarCTesPorCarga, codigo)) {
        GravaLogIntegracao("BuscarCTesPorCarga", romaneioTexto(), identificador, std::to_string(codigo) + " - " + mensagem,
                           true);
        throw rtl::Exception("Código Retorno: " + std::to_string(codigo) + " Mensagem: " + mensagem);
    }
    // The answer carries the documents themselves. It is emptied here so that the log row of a
    // successful search keeps a blank; a refused search was logged above with its full answer.
    FXMLResponse.clear();
    GravaLogIntegracao("BuscarCTesPorCarga", romaneioTexto(), identificador,
                       std::to_string(codigo) + " - " + (mensagem.empty() ? "Integração realizada com sucesso!" : mensagem),
                       false);
    exibirLog("Busca de CTEs por Carga realizada com sucesso!", ui::clGreen);
    exibirLog(" ");
    if (r->Objeto())
        for (const auto& c : r->Objeto()->Itens()) {
            // The order protocol is what ties a CT-e to its item row, so one that names no order
            // has no row to update.
            if (c->ProtocolosDePedidos().empty()) continue;
            // The PDF arrives as Base64 text. An empty one is stored as null, which
            // SalvaPDFDocumento takes as no file; an empty XML is stored as null too, and
            // CTE_COM_XML then reads 0.
            std::string pdf = net::base64Decode(c->PDF());
            // The columns are overwritten each time the CT-e is found, so another resolve
            // refreshes its state letter as well as its files.
            U_KALDO::detail::executa(
                {"UPDATE KALDO_VEN.ITEM_MULTICTE SET CTE_NUMERO = :numero, CTE_SERIE = :serie, CTE_CHAVE_ACESSO = :chave,",
                 "  CTE_DATA_EMISSAO = :emissao, CTE_SITUACAO = :situacao, CTE_XML = :xml, CTE_PDF = :pdf",
                 " WHERE PROTOCOLO_INTEGRACAO = :protocolo"},
                {{"numero", Value(c->Numero())},
                 {"serie", Value(c->Serie())},
                 {"chave", Value(c->Chave())},
                 {"emissao", Value(rtl::strToDateTime(c->DataEmissao()).dateOnly())},
                 {"situacao", Value(multicte::letraSituacaoCTe(c->SituacaoCTeSefaz()))},
                 {"xml", c->XML().empty() ? Value() : Value(c->XML())},
                 {"pdf", pdf.empty() ? Value() : Value(data::Blob(pdf.begin(), pdf.end()))},
                 {"protocolo", Value(c->ProtocolosDePedidos().front())}});
        }
    confirma();
    B_LocalizaClick();
}

void TF_MultiCTe::BuscarMDFesCarga() {
    // Works like BuscarCTesCarga, but a manifest belongs to the load, so its row is found by the
    // load protocol and not by an order's. The direct update is needed because the dataset's own
    // statement leaves the MDFE_ columns out.
    exibirLog("Iniciando Busca de MDFes por Carga.");
    exibirLog(" ");
    Value protocolo = Q_Romaneio.fieldValue("PROTOCOLO_INTEGRACAO");
    auto rio = CriaHTTPRIO();
    auto mdfe = ws::GetIMDFe(false, EnderecoServico(3), rio.get());
    rio->soap12Envelope = rio->soap12Http = true;
    auto r = mdfe->BuscarMDFesPorCarga(std::int32_t(data::valueAsInteger(protocolo)),
                                       ws::Embarcador_Enumeradores::TipoDocumentoRetorno::PDF, 0,
                                       std::int32_t(Q_NotasFiscais.recordCount()));
    int codigo = r ? r->CodigoMensagem() : -1;
    std::string mensagem = r ? r->Mensagem() : "";
    std::string identificador =
        "BuscarMDFesPorCarga: Romaneio(" + romaneioTexto() + ") Protocolo Integracao (" + num(protocolo) + ")";
    if (!multicte::sucesso(multicte::Operacao::BuscarMDFesPorCarga, codigo)) {
        GravaLogIntegracao("BuscarMDFesPorCarga", romaneioTexto(), identificador, std::to_string(codigo) + " - " + mensagem,
                           true);
        throw rtl::Exception("Código Retorno: " + std::to_string(codigo) + " Mensagem: " + mensagem);
    }
    // As in the CT-e search, an answer full of PDFs is kept out of the log.
    FXMLResponse.clear();
    GravaLogIntegracao("BuscarMDFesPorCarga", romaneioTexto(), identificador,
                       std::to_string(codigo) + " - " + (mensagem.empty() ? "Integração realizada com sucesso!" : mensagem),
                       false);
    exibirLog("Busca de MDFes por Carga realizada com sucesso!", ui::clGreen);
    exibirLog(" ");
    if (r->Objeto())
        for (const auto& m : r->Objeto()->Itens()) {
            std::string pdf = net::base64Decode(m->PDF());
            U_KALDO::detail::executa(
                {"UPDATE KALDO_VEN.ROMANEIO_MULTICTE SET MDFE_NUMERO = :numero, MDFE_SERIE = :serie,",
                 "  MDFE_CHAVE_ACESSO = :chave, MDFE_DATA_EMISSAO = :emissao, MDFE_SITUACAO = :situacao, MDFE_PDF = :pdf",
                 " WHERE PROTOCOLO_INTEGRACAO = :protocolo"},
                {{"numero", Value(m->Numero())},
                 {"serie", Value(m->Serie())},
                 {"chave", Value(m->Chave())},
                 {"emissao", Value(rtl::strToDateTime(m->DataEmissao()).dateOnly())},
                 {"situacao", Value(multicte::letraSituacaoMDFe(m->StatusMDFe()))},
                 {"pdf", pdf.empty() ? Value() : Value(data::Blob(pdf.begin(), pdf.end()))},
                 {"protocolo", protocolo}});
        }
    confirma();
    B_LocalizaClick();
}

// Writes the message on the item rows with this order protocol, where the grid's "Erros" column
// picks it up on the next reload. An empty message is stored as null and so clears an earlier one.
void TF_MultiCTe::GravaLogErroMultiCTE(const Value& protocoloIntegracao, const std::string& mensagem) {
    U_KALDO::detail::executa({"UPDATE KALDO_VEN.ITEM_MULTICTE SET CTE_LOG_ERROS = :m WHERE PROTOCOLO_INTEGRACAO = :p"},
                             {{"m", mensagem.empty() ? Value() : Value(mensagem)}, {"p", protocoloIntegracao}});
    confirma();
}

// Checks the stored XML of a CT-e and hands it to the registered import. Q_NotasFiscais must stand
// on that CT-e's row, Q_ParametroMultiCte must be open and id_categoria_MultiCTe set;
// btnResolveNFeClick sees to all three before the call.
void TF_MultiCTe::ImportaXmlMultiCTE(double CodigoEmpresa, const std::string& ChaveAcesso, double) {
    codEmpresa = CodigoEmpresa;
    Q_ParametrosEDoc->close();
    Q_ParametrosEDoc->paramByName("CODIGO_EMPRESA").setValue(Value(CodigoEmpresa));
    Q_ParametrosEDoc->open();
    // The list query tells only whether an XML exists, so the text is read here by the item's key.
    Value xml = U_KALDO::detail::valor({"SELECT CTE_XML FROM KALDO_VEN.ITEM_MULTICTE WHERE ID_ITEM_MULTICTE = :id"},
                                       {{"id", Q_NotasFiscais.fieldValue("ID_ITEM_MULTICTE")}});
    Value protocolo = Q_NotasFiscais.fieldValue("PROTOCOLO_INTEGRACAO");
    if (xml.isNull()) {
        GravaLogErroMultiCTE(protocolo, "Erro ao importar XML do CTe: Chave de Acesso: " + ChaveAcesso + " não encontrada!");
        return;
    }
    multicte::CTeParaImportar cte;
    cte.empresa = CodigoEmpresa;
    cte.ufEmpresa = Q_ParametrosEDoc->isEmpty() ? "" : Q_ParametrosEDoc->fieldByName("UF").asString();
    cte.chave = ChaveAcesso;
    cte.xml = data::valueAsString(xml);
    // the document must be a CT-e before the import is shown it
    pugi::xml_document doc;
    // Malformed text makes the result false and leaves the root name empty; the parser's
    // description then goes into the logged message.
    pugi::xml_parse_result lido = doc.load_string(cte.xml.c_str());
    std::string raiz = lido ? std::string(doc.document_element().name()) : "";
    // A namespace prefix is cut off before the comparison, so "ns:cteProc" is compared as
    // "cteProc". Both the CT-e wrapped with its protocol and the bare CTe element are accepted.
    if (size_t p = raiz.find(':'); p != std::string::npos) raiz = raiz.substr(p + 1);
    if (!lido || (raiz != "cteProc" && raiz != "CTe")) {
        GravaLogErroMultiCTE(protocolo, "Erro ao importar XML: " +
                                            std::string(lido ? "o documento não é um CT-e" : lido.description()) +
                                            " - Chave de Acesso: " + ChaveAcesso);
        return;
    }
    if (!Q_ParametroMultiCte->isEmpty()) {
        cte.categoria = id_categoria_MultiCTe;
        // The import gets the account's CONTA value, whereas condicaoImportacao tests the key in
        // MULTICTE_CONTA_CONTABIL.
        cte.conta = Q_ParametroMultiCte->fieldByName("CONTA").asFloat();
        cte.objetoCusto = Q_ParametroMultiCte->fieldByName("MULTICTE_OBJETO_CUSTO").asFloat();
        cte.descricaoConta = Q_ParametroMultiCte->fieldByName("DESCR_CONTA_CONTABIL_MC").asString();
        cte.descricaoObjetoCusto = Q_ParametroMultiCte->fieldByName("DESCR_OBJETO_CUSTO_MC").asString();
    }
    const multicte::ImportacaoCTe& importa = multicte::ImportacaoCTeRegistrada();
    // An empty function means that no import has registered itself. Calling it would raise a
    // bad_function_call, so this gives a clearer text, which btnResolveNFeClick writes on the CT-e
    // as its error.
    if (!importa) throw std::logic_error("the supplier-document import is not registered");
    importa(this, cte);
}

// Carries a load that was already sent one step further. While a cancellation awaits its outcome,
// the first part asks for that alone; otherwise it uploads and links the pending invoices and then
// fetches CT-e and MDF-e. The booking of authorised CT-e follows in either case, also after an
// error, on the rows the window holds by then.
void TF_MultiCTe::btnResolveNFeClick() {
    Value protocoloCarga = Q_Romaneio.fieldValue("PROTOCOLO_INTEGRACAO");
    try {
        if (Q_Romaneio.fieldByName("SITUACAO_CANCELAMENTO").asString() == "E") {
            ConsultarCancelamentoCarga(protocoloCarga);
        } else {
            // Reopened with the parameter it already has, to take in links and protocols stored
            // since the last reload.
            Q_NotasFiscais.close();
            Q_NotasFiscais.open();
            // The pending invoices are copied out before the first call. The progress lines pump
            // messages, and a reload started there would move or reopen the query under a loop
            // that still walked it.
            struct Pendente {
                double pedido, idNota;
                std::int32_t carga, protPedido;
            };
            std::vector<Pendente> pendentes;
            for (Q_NotasFiscais.first(); !Q_NotasFiscais.eof(); Q_NotasFiscais.next()) {
                std::string s = Q_NotasFiscais.fieldByName("SITUACAO").asString();
                // A null INTEGRADO means the order has no active item row and so no protocols to
                // link; it has to be sent first. A 0 means it was added to the load and still
                // waits for its XML.
                if ((s == "A" || s == "T") && !Q_NotasFiscais.fieldByName("INTEGRADO").isNull() &&
                    Q_NotasFiscais.fieldByName("INTEGRADO").asInteger() == 0)
                    pendentes.push_back({Q_NotasFiscais.fieldByName("SEQUENCIAL_PEDIDO").asFloat(),
                                         Q_NotasFiscais.fieldByName("ID_NOTA_FISCAL").asFloat(),
                                         std::int32_t(Q_NotasFiscais.fieldByName("PROTOCOLO_INTEGRACAO_CARGA").asInteger()),
                                         std::int32_t(Q_NotasFiscais.fieldByName("PROTOCOLO_INTEGRACAO").asInteger())});
            }
            for (const Pendente& p : pendentes) {
                // The token is needed by the very next call, so each invoice is uploaded and
                // linked before the next one starts. An error leaves the earlier ones linked.
                auto token = EnviarXMLNFe(p.pedido, p.idNota);
                ws::WebService_Carga::Protocolos prot;
                prot.setprotocoloIntegracaoCarga(p.carga);
                prot.setprotocoloIntegracaoPedido(p.protPedido);
                IntegrarNFe(prot, *token, p.pedido);
            }
            // These come after the linking and end in a reload, so Q_NotasFiscais holds fresh CT-e
            // data for the booking below.
            BuscarCTesCarga();
            BuscarMDFesCarga();
        }
    } catch (...) {
        exibirLog(" ");
        exibirLog("Erro ao resolver a Carga. (\r\n" + mensagemDe(std::current_exception()) + "\r\n)", ui::clRed);
    }
    // Booking: every authorised CT-e whose key is not registered yet.
    for (Q_NotasFiscais.first(); !Q_NotasFiscais.eof(); Q_NotasFiscais.next()) {
        std::string s = Q_NotasFiscais.fieldByName("SITUACAO").asString();
        // Two different states are tested: the invoice's own, A or T, and that of its CT-e, which
        // must be A.
        if ((s != "A" && s != "T") || Q_NotasFiscais.fieldByName("CTE_SITUACAO").asString() != "A") continue;
        std::string chave = Q_NotasFiscais.fieldByName("CTE_CHAVE_ACESSO").asString();
        Value protocolo = Q_NotasFiscais.fieldValue("PROTOCOLO_INTEGRACAO");
        // The access key identifies the CT-e. One that is already registered is passed over, so
        // resolving the same load again does not book it twice.
        if (data::valueAsInteger(U_KALDO::detail::valor(
                {"SELECT COUNT(*) FROM kaldo_fis.mde_consultaretorno WHERE chave = :chave"}, {{"chave", Value(chave)}})) > 0)
            continue;
        // Set when a booking condition fails, which ends the loop after this CT-e. An exception
        // leaves it false, and the next CT-e is tried.
        bool parar = false;
        try {
            U_KALDO::detail::executa(
                {"INSERT INTO kaldo_fis.mde_consultaretorno (id_mdeconsultaretorno, chave, codigo_empresa, dhemi, tipo_consulta, serie, nnf,",
                 "  situacao_nfe, valor_total, cnpj_emitente, nome_emitente, cienciaoperacao_confirmada, xml_download,",
                 "  xml_exportado, arquivo_xml_invalido, chave_importadamanual, webservice_retorno, data_hora_criacao)",
                 " VALUES (KALDO_FIS.SQ_MDE_CONSULTARETORNO.NEXTVAL, :chave, :empresa, :dhemi, 'CTE', :serie, :nnf, :situacao, :valor, :cnpj, :nome, 'S', 'S', 'S',",
                 "  'N', 'N', 'Inserção Multi Cte', SYSDATE)"},
                {{"chave", Value(chave)},
                 {"empresa", Q_NotasFiscais.fieldValue("CODIGO_EMPRESA")},
                 {"dhemi", Q_NotasFiscais.fieldValue("CTE_DATA_EMISSAO")},
                 {"serie", Q_NotasFiscais.fieldValue("CTE_SERIE")},
                 {"nnf", Q_NotasFiscais.fieldValue("CTE_NUMERO")},
                 {"situacao", Q_NotasFiscais.fieldValue("CTE_SITUACAO")},
                 {"valor", Q_NotasFiscais.fieldValue("VALOR_TOTAL")},
                 {"cnpj", Q_Remetente->fieldValue("CNPJ_CPF")},
                 {"nome", Q_Remetente->fieldValue("RAZAO_SOCIAL")}});
            confirma();
            try {
                exibirLog("Iniciando importação da Nota Fiscal de Entrada.");
                exibirLog(" ");
                // Clears the error of an earlier attempt before this one is judged.
                GravaLogErroMultiCTE(protocolo, "");
                multicte::CondicoesImportacao c;
                // The setting holds the date on which the automatic tax rules start, and its
                // absence means they are not active. condicaoImportacao tests that first, so the
                // empty start date given in that case is not compared.
                c.regrasAtivas = !U_KALDO::ConfigValue("inicio_imposto_entrada_auto").isNull();
                c.emissao = Q_NotasFiscais.fieldByName("CTE_DATA_EMISSAO").isNull()
                                ? rtl::DateTime()
                                : Q_NotasFiscais.fieldByName("CTE_DATA_EMISSAO").asDateTime().dateOnly();
                c.inicioRegras = c.regrasAtivas ? data::valueAsDateTime(U_KALDO::ConfigValue("inicio_imposto_entrada_auto")).dateOnly()
                                                : rtl::DateTime();
                Q_ParametroMultiCte->close();
                Q_ParametroMultiCte->paramByName("CODIGO_EMPRESA").setValue(Q_Romaneio.fieldValue("CODIGO_EMPRESA"));
                Q_ParametroMultiCte->open();
                // Without a parameter row the values read as 0, so an unconfigured company is
                // refused in condicaoImportacao and the import is not started.
                auto par = [this](const char* n) {
                    return Q_ParametroMultiCte->isEmpty() ? 0.0 : Q_ParametroMultiCte->fieldByName(n).asFloat();
                };
                c.categoria = par("MULTICTE_CATEGORIA");
                c.contaContabil = par("MULTICTE_CONTA_CONTABIL");
                c.objetoCusto = par("MULTICTE_OBJETO_CUSTO");
                c.possuiCentroCusto = par("POSSUI_CENTRO_CUSTO") == 1;
                // ImportaXmlMultiCTE takes the category from this member and not from an argument,
                // so it has to be set before the call.
                id_categoria_MultiCTe = c.categoria;
                if (auto falha = multicte::condicaoImportacao(c)) {
                    GravaLogErroMultiCTE(protocolo, *falha);
                    parar = true;
                } else {
                    ImportaXmlMultiCTE(Q_Romaneio.fieldByName("CODIGO_EMPRESA").asFloat(), chave,
                                       Q_NotasFiscais.fieldByName("NUMERO_DOCUMENTO").asFloat());
                    exibirLog("Nota Fiscal de Entrada importada com sucesso.", ui::clGreen);
                    exibirLog(" ");
                }
            } catch (...) {
                // This handler covers the conditions and the import: the text goes to the CT-e and
                // a short line to the progress box. The outer one covers the registration itself
                // and errors raised by these log writes.
                GravaLogErroMultiCTE(protocolo, mensagemDe(std::current_exception()));
                exibirLog("Houveram inconsistências na importação da Nota Fiscal de Entrada.", ui::clRed);
                exibirLog(" ");
            }
        } catch (...) {
            data::Database& db = Q_NotasFiscais.database();
            // The rollback comes first because confirma does not commit inside an open
            // transaction; the error text would otherwise wait there together with the failed
            // statement. If even that text cannot be written, the failure is dropped and the loop
            // goes on.
            if (db.inTransaction()) db.rollback();
            try {
                GravaLogErroMultiCTE(protocolo, mensagemDe(std::current_exception()));
            } catch (...) {
            }
        }
        if (parar) break;
    }
    // Uses the protocol read before the reloads above, so the query concerns the load this click
    // began with.
    AtualizarSituacaoCarga(protocoloCarga);
    B_LocalizaClick();
}

// ---------------------------------------------------------------- selection and PDFs

void TF_MultiCTe::MarcaTodas(int marca) {
    // Sets or clears the tick on the rows, starting from a fresh read that drops earlier ticks.
    // Above 50 rows, marking offers to stop at the first 50: with 120 invoices a yes marks rows 1
    // to 50 in document order, and a no marks all 120. Clearing is not limited.
    Q_NotasFiscais.close();
    Q_NotasFiscais.open();
    int limite = Q_NotasFiscais.recordCount();
    // Keeps the grid from following the cursor while the rows are edited one after another; it
    // must be matched by enableControls.
    Q_NotasFiscais.disableControls();
    if (marca == 1 && limite > 50 &&
        ui::messageBox("Deseja selecionar apenas as 50 primeiras NFe´s ?", "Atenção", MsgType::Confirmation,
                       ui::Buttons_YesNo) == ui::Result_Yes) {
        for (Q_NotasFiscais.first(); !Q_NotasFiscais.eof(); Q_NotasFiscais.next()) {
            std::string s = Q_NotasFiscais.fieldByName("SITUACAO").asString();
            if (s == "A" || s == "T") {
                Q_NotasFiscais.edit();
                Q_NotasFiscais.fieldByName("SEL").setValue(Value(0));
                Q_NotasFiscais.post();
            }
        }
        limite = 50;
    }
    int n = 0;
    // n counts rows visited and stops the loop at limite, which is the full row count unless the
    // user accepted the limit of 50. SEL is posted to the query's cache and not to the database.
    for (Q_NotasFiscais.first(); !Q_NotasFiscais.eof() && n < limite; Q_NotasFiscais.next(), ++n) {
        Q_NotasFiscais.edit();
        Q_NotasFiscais.fieldByName("SEL").setValue(Value(marca));
        Q_NotasFiscais.post();
    }
    Q_NotasFiscais.first();
    Q_NotasFiscais.enableControls();
}

void TF_MultiCTe::InverteSelecao() {
    // Works on the ticks as they stand and so, unlike MarcaTodas, does not reopen the query. A
    // value other than 1 becomes 1.
    Q_NotasFiscais.disableControls();
    for (Q_NotasFiscais.first(); !Q_NotasFiscais.eof(); Q_NotasFiscais.next()) {
        Q_NotasFiscais.edit();
        Q_NotasFiscais.fieldByName("SEL").setValue(Value(Q_NotasFiscais.fieldByName("SEL").asInteger() == 1 ? 0 : 1));
        Q_NotasFiscais.post();
    }
    Q_NotasFiscais.first();
    Q_NotasFiscais.enableControls();
}

// Reads the cached rows by index instead of moving the cursor, so the grid stays on its row.
// Ticked rows count even if they have no CT-e yet.
int TF_MultiCTe::QuantidadeSelecionada() const {
    int sel = Q_NotasFiscais.fieldByName("SEL").index(), n = 0;
    for (int i = 0; i < Q_NotasFiscais.recordCount(); ++i)
        if (data::valueAsInteger(Q_NotasFiscais.valueAt(i, sel)) == 1) ++n;
    return n;
}

// Writes one stored PDF to the temporary folder and returns its path. An empty result means there
// is no row or no PDF, which the caller treats as nothing to add; a failure to write the file
// raises. A null id matches no row.
std::string TF_MultiCTe::SalvaPDFDocumento(const Value& id, int tipo) {
    auto r = U_KALDO::detail::abre(
        {tipo == 0 ? "SELECT CTE_PDF PDF, 'CTe_' || CTE_NUMERO NOME_ARQUIVO FROM KALDO_VEN.ITEM_MULTICTE WHERE ID_ITEM_MULTICTE = :id"
                   : "SELECT MDFE_PDF PDF, 'MDFe_' || MDFE_NUMERO NOME_ARQUIVO FROM KALDO_VEN.ROMANEIO_MULTICTE "
                     "WHERE ID_ROMANEIO_MULTICTE = :id"},
        {{"id", id}});
    if (r->isEmpty() || r->fieldByName("PDF").isNull()) return "";
    // The folder is joined without a separator, so it must already end in one. CT-e number 123
    // gives "CTe_123.PDF", and a file of that name from an earlier click is overwritten.
    std::string caminho = U_KALDO::PastaTemporaria() + rtl::trim(r->fieldByName("NOME_ARQUIVO").asString()) + ".PDF";
    try {
        const data::Blob& b = r->fieldByName("PDF").value().blob();
        multicte::gravaArquivo(caminho, std::string(b.begin(), b.end()));
    } catch (const std::exception& e) {
        throw rtl::Exception(std::string("Falha ao gravar o arquivo PDF. ") + e.what());
    }
    return caminho;
}

// Prints or opens the PDFs of the ticked CT-e, or the one of the load's MDF-e. The stored
// documents are written to files, merged into one and passed on, so several CT-e give a single
// print job or view. Both arguments must be 0 or 1, as they also pick the error heading in the
// handler.
void TF_MultiCTe::AbrePDFDocumentos(int acao, int tipo) {
    try {
        std::vector<std::string> arquivos;
        if (tipo == 0) {
            if (QuantidadeSelecionada() == 0)
                throw rtl::Exception("Não foi selecionado nenhum CTe para está operação. Por favor selecione ao menos um CTe");
            int sel = Q_NotasFiscais.fieldByName("SEL").index(), numero = Q_NotasFiscais.fieldByName("CTE_NUMERO").index(),
                id = Q_NotasFiscais.fieldByName("ID_ITEM_MULTICTE").index();
            // Ticked rows without a CT-e number, or whose PDF is not stored, are left out in
            // silence. An error follows only if no file remains at all.
            for (int i = 0; i < Q_NotasFiscais.recordCount(); ++i)
                if (data::valueAsInteger(Q_NotasFiscais.valueAt(i, sel)) == 1 &&
                    data::valueAsFloat(Q_NotasFiscais.valueAt(i, numero)) > 0) {
                    std::string a = SalvaPDFDocumento(Q_NotasFiscais.valueAt(i, id), 0);
                    if (!a.empty()) arquivos.push_back(a);
                }
        } else {
            std::string a = SalvaPDFDocumento(Q_Romaneio.fieldValue("ID_ROMANEIO_MULTICTE"), 1);
            if (!a.empty()) arquivos.push_back(a);
        }
        if (arquivos.empty()) throw rtl::Exception("Nenhum arquivo pdf foi gerado.");
        // A single file goes through the merge as well, and an empty path from it counts as a
        // failure.
        std::string mesclado = U_KALDO::MesclaPDF(arquivos, "Merge.pdf");
        if (mesclado.empty()) throw rtl::Exception("Nenhum arquivo pdf foi gerado.");
        if (acao == 0) U_KALDO::ImprimeArquivo(mesclado);
        else U_KALDO::AbreArquivo(mesclado);
    } catch (...) {
        static const char* const textos[2][2] = {{"Erro ao Imprimir CTe. (", "Erro ao Imprimir MDFe. ("},
                                                 {"Erro ao Visualizar CTe. (", "Erro ao Visualizar MDFe. ("}};
        exibirLog(" ");
        exibirLog(std::string(textos[acao][tipo]) + "\r\n" + mensagemDe(std::current_exception()) + "\r\n)", ui::clRed);
    }
}

// The variable is created on the first call, so the import can register itself while libraries are
// still loading, whatever the order of static initialisation. Returning a reference lets one side
// assign the function and the other test and call it; until then it is empty.
multicte::ImportacaoCTe& multicte::ImportacaoCTeRegistrada() {
    static ImportacaoCTe importa;
    return importa;
}
