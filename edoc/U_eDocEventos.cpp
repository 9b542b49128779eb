// The queries of what the console does with a sent document, created with the window.
#include "edoc/U_eDoc.h"
#include "edoc/U_Inutilizacao_CTe.h"
#include "edoc/U_Inutilizacao_eDoc.h"
#include "edoc/U_eDocObservacao.h"
#include "framework/routines/Chaves.h"
#include "platform/data/Field.h"
#include "platform/ui/Driver.h"
#include "printing/guides/JanelaDuplicata.h"

namespace {

// Creates a query owned by the given component and sets its text, without opening it. The owner
// destroys it, so the pointer returned must not be deleted.
data::Query* consulta(ui::Component& dono, const char* nome, data::Strings sql) {
    auto* q = dono.create<data::Query>(nome);
    q->sql = std::move(sql);
    return q;
}

} // namespace

// Runs once, before any routine uses these queries. They are created closed: whoever opens one
// must first fill its parameters or the CLAUSULA_IN keys named in its text. The keys are shared by
// several queries, so their content must belong to the query about to be opened.
void TF_eDoc::criaEventos() {
    // Cancellation.
    Q_cancelamento = consulta(*this, "Q_cancelamento", {
        "SELECT NF.CHAVE_ACESSO, NF.ID_NOTA_FISCAL, NF.NUMERO_DOCUMENTO, NF.SERIE, NF.SITUACAO,",
        "       NF.JUSTIFICATIVA_CANCELAMENTO, NF.DATA_EMISSAO, NVL(NF.DATA_CANCELAMENTO, SYSDATE) DATA_CANCELAMENTO_NFE,",
        "       NF.CODIGO_EMPRESA",
        "  FROM KALDO_NFE.NOTA_FISCAL NF",
        " WHERE NF.ID_NOTA_FISCAL = :id_nota_fiscal"});
    // DATA_CANCELAMENTO stays null for a CT-e not yet cancelled, while DATA_CANCELAMENTO_CTE then
    // gives the database's current time. The left joins keep the row when sender, company or
    // category is missing; without a category, DOCUMENTO_EMITIDO_FORA_SISTEMA is 0.
    Q_CancelamentoCTe = consulta(*this, "Q_CancelamentoCTe", {
        "SELECT C.ID_CTE, C.JUSTIFICATIVA_CANCELAMENTO, C.DATA_CANCELAMENTO, C.SITUACAO, C.CHAVE_ACESSO,",
        "       KALDO.SO_NUMERO(E.CPF_CNPJ) CNPJ, NVL(C.DATA_CANCELAMENTO, SYSDATE) DATA_CANCELAMENTO_CTE,",
        "       EM.UF, NVL(CC.DOCUMENTO_EMITIDO_FORA_SISTEMA, 0) DOCUMENTO_EMITIDO_FORA_SISTEMA",
        "  FROM KALDO_FIS.CTE C",
        "  LEFT JOIN KALDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = C.EMITENTE_ID_ENTIDADE",
        "  LEFT JOIN KALDO_FIS.EMPRESA EM ON EM.CODIGO_EMPRESA = C.CODIGO_EMPRESA",
        "  LEFT JOIN KALDO_FIS.CATEGORIA_CTE CC ON CC.ID_CATEGORIA_CTE = C.ID_CATEGORIA_CTE",
        " WHERE C.ID_CTE = :id_cte"});

    // Observations.
    Q_Observacoes = consulta(*this, "Q_Observacoes", {
        "SELECT 'ne' TIPO, NE.OBSERVACOES_ADICIONAIS OBSERVACOES, NE.ID_NOTA_FISCAL ID_DOCUMENTO",
        "  FROM KALDO_MAT.NOTA_ENTRADA NE WHERE NE.ID_NOTA_FISCAL = :id_nota_fiscal",
        "UNION ALL",
        "SELECT 'ns' TIPO, NS.OBSERVACOES_CORPO OBSERVACOES, NS.ID_NOTA_FISCAL ID_DOCUMENTO",
        "  FROM KALDO_MAT.NOTA_SAIDA NS WHERE NS.ID_NOTA_FISCAL = :id_nota_fiscal",
        "UNION ALL",
        "SELECT 'ct' TIPO, C.OBSERVACOES_GERAIS OBSERVACOES, C.ID_CTE ID_DOCUMENTO",
        "  FROM KALDO_FIS.CTE C WHERE C.ID_CTE = :id_cte",
        "UNION ALL",
        "SELECT 'mdf' TIPO, M.INFORMACAO_COMPLEMENTAR OBSERVACOES, M.ID_MDFE ID_DOCUMENTO",
        "  FROM KALDO_FIS.MDFE M WHERE M.ID_MDFE = :id_mdfe"});
    // One source serves all document kinds, because the union gives them the same three columns.
    // TIPO tells the table a row came from: ne and ns for incoming and outgoing notes, ct for the
    // CT-e, mdf for the MDF-e.
    DS_Observacoes = create<data::DataSource>("DS_Observacoes");
    DS_Observacoes->setDataSet(Q_Observacoes);

    // The invoice addresses of a recipient.
    Q_email = consulta(*this, "Q_email", {
        "SELECT DISTINCT TRIM(EMAIL) EMAIL FROM KALDO_VEN.ENTIDADE_EMAIL",
        " WHERE ID_ENTIDADE = :id_entidade AND TIPO_MAIL = 'FA' AND TRIM(EMAIL) IS NOT NULL",
        " ORDER BY 1"});

    // Conference DANFE of the notes of key 5, and the received documents' XML.
    Q_DanfeConferencia = consulta(*this, "Q_DanfeConferencia", {
        "SELECT V.*, SUBSTR(KALDO_NFE.DESCRICAO_SITUACAO(V.SITUACAO), 1, 100) DESCRICAO_SITUACAO",
        "  FROM KALDO_NFE.VW_NFE2 V",
        " WHERE V.ID_NOTA_FISCAL IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 5)",
        " ORDER BY V.NUMERO_DOCUMENTO"});
    // Takes the note as a parameter, unlike the heading query, which reads a whole list from key
    // 5; it must be reopened for each note.
    Q_DanfeConferenciaItem = consulta(*this, "Q_DanfeConferenciaItem", {
        "SELECT * FROM KALDO_NFE.VW_ITEM_NFE2 WHERE ID_NOTA_FISCAL = :id_nota_fiscal ORDER BY NUMERO_ITEM"});
    // Records whose XML is still missing are left out, so an empty result means either an unknown
    // key or one without its XML.
    Q_XMLMDeExportados = consulta(*this, "Q_XMLMDeExportados", {
        "SELECT M.ARQUIVO_XML, M.ARQUIVO_ZIP_NOME FROM KALDO_FIS.MDE_XMLNFE M",
        " WHERE M.CHAVE = :chave AND M.ARQUIVO_XML IS NOT NULL"});

    // Documents after authorisation. The duplicata texts end inside their WHERE clause: the
    // duplicata routines append the invoice filter and the order.
    const data::Strings duplicata = {
        "SELECT T.SEQUENCIAL_TITULO_RECEBER, T.DATA_EMISSAO, T.NUMERO_TITULO, T.DATA_VENCIMENTO, T.DESCONTO, T.VALOR,",
        "       TO_CHAR(T.DATA_DESCONTO, 'DD/MM/YYYY') DATA_DESCONTO, nf.SEQUENCIAL_NOTA_SAIDA, nf.NOTA_SAIDA,",
        "       C.RAZAO_SOCIAL, C.ENDERECO || ', ' || C.NUMERO ENDERECO, C.CEP, C.CGC, C.INSCRICAO_ESTADUAL,",
        "       C.CIDADE DESCRICAO, C.UF",
        "  FROM KALDO_MAT.NOTA_SAIDA nf",
        "  JOIN KALDO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_NOTA_SAIDA = nf.SEQUENCIAL_NOTA_SAIDA",
        "  JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = nf.CODIGO_CLIENTE",
        " WHERE NVL(T.SITUACAO, 'A') <> 'C'"};
    // These two start from the same text but are separate objects, since text appended to one must
    // not reach the other. What is appended has to begin with AND and can refer only to the
    // aliases nf, T and C.
    Q_Impressao_Duplicata = consulta(*this, "Q_Impressao_Duplicata", duplicata);
    Q_Impressao_Duplicata_MetodoC = consulta(*this, "Q_Impressao_Duplicata_MetodoC", duplicata);
    // Works on a copy, so the extra condition does not reach the two queries above. The text still
    // ends inside the WHERE clause, as the appending routines need.
    data::Strings zazadari = duplicata;
    zazadari.add("   AND EXISTS (SELECT 1 FROM KALDO_VEN.DISTRIBUICAO_ZAZADARI Z WHERE Z.SEQUENCIAL_ROMANEIO = nf.SEQUENCIAL_ROMANEIO)");
    Q_Duplicata_Zazadari = consulta(*this, "Q_Duplicata_Zazadari", zazadari);
    // Returns the same column names as the texts above, so the same printing can read it: the
    // title number and discount date are null and the discount is 0, because these instalments
    // come from the note and not from a receivable title. WHERE 1 = 1 is there so that an appended
    // AND is valid SQL.
    Q_DuplicataSemTitulo = consulta(*this, "Q_DuplicataSemTitulo", {
        "SELECT NULL SEQUENCIAL_TITULO_RECEBER, nf.DATA_EMISSAO, D.NUMERO NUMERO_TITULO, D.VENCIMENTO DATA_VENCIMENTO, 0 DESCONTO,",
        "       D.VALOR, NULL DATA_DESCONTO, nf.SEQUENCIAL_NOTA_SAIDA, nf.NOTA_SAIDA, C.RAZAO_SOCIAL,",
        "       C.ENDERECO || ', ' || C.NUMERO ENDERECO, C.CEP, C.CGC, C.INSCRICAO_ESTADUAL, C.CIDADE DESCRICAO, C.UF",
        "  FROM KALDO_MAT.NOTA_SAIDA nf",
        "  JOIN KALDO_NFE.DUPLICATA D ON D.ID_NOTA_FISCAL = nf.ID_NOTA_FISCAL",
        "  JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = nf.CODIGO_CLIENTE",
        " WHERE 1 = 1"});
    // A count gives one row even when no order matches, so test QUANTIDADE and not whether the
    // query is empty.
    Q_VerificaZazadari = consulta(*this, "Q_VerificaZazadari", {
        "SELECT COUNT(1) QUANTIDADE FROM KALDO_VEN.PEDIDO P",
        " WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO AND P.SITUACAO = 'Z'"});
    // Lists return vouchers still open for the order of the note: option 'C' and not yet used, a
    // null flag counting as unused. The return must have its incoming note, as that join is not a
    // left join, whereas a missing client only leaves the name blank.
    QVoucher = consulta(*this, "QVoucher", {
        "SELECT B.ID_BOLETIM_OCORRENCIA, B.SEQUENCIAL_PEDIDO, NE.NOTA_ENTRADA, NE.VALOR_TOTAL, C.RAZAO_SOCIAL,",
        "       NS.NOTA_SAIDA",
        "  FROM KALDO_MAT.NOTA_SAIDA NS",
        "  JOIN KALDO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM B ON B.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO",
        "  JOIN KALDO_MAT.NOTA_ENTRADA NE ON NE.SEQUENCIAL_NOTA_ENTRADA = B.SEQUENCIAL_NOTA_ENTRADA",
        "  LEFT JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NS.CODIGO_CLIENTE",
        " WHERE NS.ID_NOTA_FISCAL = :id_nota_fiscal AND B.OPCAO = 'C' AND NVL(B.VOUCHER_UTILIZADO, 0) = 0"});
    // NVL gives an invoice without a situation the letter G, so it stays in the list; comparing
    // null with 'C' would drop it. The load lists are read from key 14.
    Q_Relatorio = consulta(*this, "Q_Relatorio", {
        "SELECT NS.SEQUENCIAL_ROMANEIO, NS.NOTA_SAIDA, NS.SERIE, NS.DATA_EMISSAO, NS.VALOR_TOTAL, C.RAZAO_SOCIAL,",
        "       NF.CHAVE_ACESSO",
        "  FROM KALDO_MAT.NOTA_SAIDA NS",
        "  JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NS.CODIGO_CLIENTE",
        "  LEFT JOIN KALDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL",
        " WHERE NS.SEQUENCIAL_ROMANEIO IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 14)",
        "   AND NVL(NS.SITUACAO, 'G') <> 'C'",
        " ORDER BY C.RAZAO_SOCIAL, NS.DATA_EMISSAO, NS.NOTA_SAIDA"});
    Q_VerificaControle = consulta(*this, "Q_VerificaControle", {
        "SELECT ID_CONTROLE_ICMSST_RETIDO, SEQUENCIAL_NOTA_SAIDA FROM KALDO_VEN.CONTROLE_ICMSST_RETIDO",
        " WHERE SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida"});
    janelaDuplicata_ = std::make_shared<printing::JanelaDuplicata>();

    // Delivery receipts: chunks of :linhas items per invoice (the last chunk counted by 13).
    Q_ComprovanteQuebra = consulta(*this, "Q_ComprovanteQuebra", {
        "SELECT I.ID_NOTA_FISCAL, CEIL(I.NUMERO_ITEM / :linhas) QUEBRA,",
        "       (SELECT CEIL(COUNT(*) / 13) FROM KALDO_NFE.ITEM_NOTA I2 WHERE I2.ID_NOTA_FISCAL = I.ID_NOTA_FISCAL) QUEBRA_FINAL,",
        "       CEIL(I.NUMERO_ITEM / :linhas) * :linhas - (:linhas - 1) INICIO_SELECAO,",
        "       CEIL(I.NUMERO_ITEM / :linhas) * :linhas FIM_SELECAO",
        "  FROM KALDO_NFE.ITEM_NOTA I",
        "  JOIN KALDO_MAT.NOTA_SAIDA NS ON NS.ID_NOTA_FISCAL = I.ID_NOTA_FISCAL",
        " WHERE I.ID_NOTA_FISCAL IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 1)",
        " GROUP BY I.ID_NOTA_FISCAL, CEIL(I.NUMERO_ITEM / :linhas)",
        " ORDER BY I.ID_NOTA_FISCAL, 2"});
    // The item range has the shape of INICIO_SELECAO and FIM_SELECAO above. With 10 lines per
    // receipt, item 14 falls in chunk CEIL(14 / 10) = 2, which runs from 2 * 10 - 9 = 11 to 20.
    // TOTAL adds the ICMS-ST to quantity times price: 3 at 10.50 plus 1.20 gives 32.70. The order,
    // agent and load list are left joins, so an invoice without an order still prints.
    Q_Comprovante = consulta(*this, "Q_Comprovante", {
        "SELECT E.CODIGO_EMPRESA, E.RAZAO_SOCIAL NOME_EMPRESA, NS.NOTA_SAIDA, NS.ESPECIE || ' ' || NS.NOTA_SAIDA DOCUMENTO,",
        "       C.CGC CNPJ_CLIENTE, C.CODIGO_CLIENTE || ' - ' || C.RAZAO_SOCIAL CLIENTE, C.NOME_FANTAZIA FANTASIA,",
        "       C.ENDERECO || ', ' || C.NUMERO ENDERECO1,",
        "       'CEP ' || C.CEP || ' - ' || C.BAIRRO || ' - ' || C.CIDADE || ' - ' || C.UF ENDERECO2, C.FONE,",
        "       NS.DATA_EMISSAO, P.NUMERO_PEDIDO, CP.DESCRICAO CATEGORIA,",
        "       R.CODIGO_REPRESENTANTE || ' - ' || R.RAZAO_SOCIAL AGENTE, EC.DESCRICAO ESPECIE_COBRANCA,",
        "       CPG.DESCRICAO CONDICAO_PAGAMENTO, I.NUMERO_ITEM, I.CODIGO_PRODUTO, I.DESCRICAO PRODUTO, I.QUANTIDADE,",
        "       I.UNIDADE_MEDIDA, I.VALOR_UNITARIO, NVL(I.VALOR_ICMS_ST, 0) VALOR_ICMS_ST, P.ORDEM_CARREGAMENTO,",
        "       RO.NOME_MOTORISTA, RO.PLACA_VEICULO, NS.SEQUENCIAL_ROMANEIO,",
        "       ROUND(I.QUANTIDADE * I.VALOR_UNITARIO + NVL(I.VALOR_ICMS_ST, 0), 2) TOTAL, P.SEQUENCIAL_PEDIDO",
        "  FROM KALDO_NFE.ITEM_NOTA I",
        "  JOIN KALDO_MAT.NOTA_SAIDA NS ON NS.ID_NOTA_FISCAL = I.ID_NOTA_FISCAL",
        "  JOIN KALDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = NS.CODIGO_EMPRESA",
        "  JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NS.CODIGO_CLIENTE",
        "  LEFT JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO",
        "  LEFT JOIN KALDO_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO",
        "  LEFT JOIN KALDO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE",
        "  LEFT JOIN KALDO_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA",
        "  LEFT JOIN KALDO_VEN.CONDICAO_PAGAMENTO CPG ON CPG.SEQUENCIAL_CONDICAO_PAGAMENTO = P.SEQUENCIAL_CONDICAO_PAGAMENTO",
        "  LEFT JOIN KALDO_VEN.ROMANEIO RO ON RO.SEQUENCIAL_ROMANEIO = NS.SEQUENCIAL_ROMANEIO",
        " WHERE I.ID_NOTA_FISCAL = :id_nota_fiscal AND I.NUMERO_ITEM BETWEEN :inicio AND :fim",
        " ORDER BY I.NUMERO_ITEM"});
    // Reads the titles through the invoice, by due date and then by number, which keeps the order
    // stable when two fall on the same day. An invoice without titles gives no rows.
    Q_ComprovanteTitulos = consulta(*this, "Q_ComprovanteTitulos", {
        "SELECT T.NUMERO_TITULO, T.DATA_VENCIMENTO, T.VALOR",
        "  FROM KALDO_FIN.TITULO_RECEBER T",
        "  JOIN KALDO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = T.SEQUENCIAL_NOTA_SAIDA",
        " WHERE NS.ID_NOTA_FISCAL = :id_nota_fiscal",
        " ORDER BY T.DATA_VENCIMENTO, T.NUMERO_TITULO"});
    // The receipt sentence: the total with the database's mask "999,999.99", then the
    // separators swapped to the Brazilian form.
    Q_ComprovanteTotal = consulta(*this, "Q_ComprovanteTotal", {
        "SELECT X.*, 'Recebemos de ' || X.RAZAO_SOCIAL || ' (' || X.CNPJ || ')' || ' a importância de ' || 'R$ ' ||",
        "       TRANSLATE(TRIM(TO_CHAR(ROUND(X.VALOR_TOTAL, 2), '999,999.99')), ',.', '.,') FRASE_RECIBO",
        "  FROM (SELECT COUNT(*) ITENS, MAX(NS.QUANTIDADE_VOLUMES) VOLUMES, MAX(NS.PESO_BRUTO) PESO,",
        "               MAX(NS.VALOR_TOTAL) VALOR_TOTAL, MAX(C.RAZAO_SOCIAL) RAZAO_SOCIAL, MAX(C.CGC) CNPJ,",
        "               MAX(NS.ESPECIE || ' ' || NS.NOTA_SAIDA) DOCUMENTO, MAX(NS.DATA_EMISSAO) DATA_EMISSAO,",
        "               MAX(P.NUMERO_PEDIDO) NUMERO_PEDIDO, SUM(I.QUANTIDADE) QUANTIDADE",
        "          FROM KALDO_MAT.NOTA_SAIDA NS",
        "          JOIN KALDO_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL",
        "          JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NS.CODIGO_CLIENTE",
        "          LEFT JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO",
        "         WHERE NS.ID_NOTA_FISCAL = :id_nota_fiscal) X"});
    // Per shipped batch of the printed orders, its slaughter record (through the batch's
    // entry lot and quarter), with the client, the order and its selected invoice.
    Q_ComprovanteRastreabilidade = consulta(*this, "Q_ComprovanteRastreabilidade", {
        "SELECT RA.ESPECIE, RA.SEQUENCIAL_ABATE, LA.DATA_ABATE, L.QUANTIDADE, PR.DESCRICAO PRODUTO, L.PESO,",
        "       I.VALOR_UNITARIO, ROUND(L.PESO * I.VALOR_UNITARIO, 2) TOTAL, C.CODIGO_CLIENTE, C.RAZAO_SOCIAL,",
        "       C.CGC CNPJ, C.CIDADE, C.UF, CPG.DESCRICAO CONDICAO_PAGAMENTO, P.SEQUENCIAL_PEDIDO, P.NUMERO_PEDIDO,",
        "       NS.NOTA_SAIDA, NS.DATA_EMISSAO",
        "  FROM KALDO_VEN.PEDIDO P",
        "  JOIN KALDO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO",
        "  JOIN KALDO_VEN.ITEM_PEDIDO_LOTE L ON L.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO",
        "  JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
        "  JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE",
        "  JOIN KALDO_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = P.CODIGO_EMPRESA",
        "  LEFT JOIN KALDO_PCP.LOTE_ENTRADA LE ON LE.ID_LOTE = L.ID_LOTE",
        "  LEFT JOIN KALDO_PCP.QUARTEIO Q ON Q.ID_QUARTEIO = LE.ID_QUARTEIO",
        "  LEFT JOIN KALDO_PEC.REGISTRO_ABATE RA ON RA.ID_REGISTRO_ABATE = Q.ID_REGISTRO_ABATE",
        "  LEFT JOIN KALDO_PEC.LOTE_ABATE LA ON LA.ID_LOTE_ABATE = RA.ID_LOTE_ABATE",
        "  LEFT JOIN KALDO_VEN.CONDICAO_PAGAMENTO CPG ON CPG.SEQUENCIAL_CONDICAO_PAGAMENTO = P.SEQUENCIAL_CONDICAO_PAGAMENTO",
        "  LEFT JOIN KALDO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO",
        "       AND NS.ID_NOTA_FISCAL IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 1)",
        " WHERE P.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 13)",
        "   AND PA.IMP_RASTREAB_COMPROV_ENTREGA = 1",
        " ORDER BY C.RAZAO_SOCIAL, RA.SEQUENCIAL_ABATE"});
    // Key 13 holds note ids here, but order ids in Q_ComprovanteRastreabilidade above, so it must
    // be refilled between the two. Order number and billing type are shown only for invoices of
    // origin 'A'. A note without a model counts as 55, the plate falls back to that of the load
    // list, and companies the user has no permission for are left out.
    Q_Canhotos = consulta(*this, "Q_Canhotos", {
        "SELECT C.CGC CNPJ, C.RAZAO_SOCIAL, NS.NOTA_SAIDA, NS.SERIE, NS.DATA_EMISSAO, NS.VALOR_TOTAL,",
        "       NVL(NS.PLACA_VEICULO, RO.PLACA_VEICULO) PLACA_VEICULO, NS.SEQUENCIAL_ROMANEIO, C.UF, NF.CHAVE_ACESSO,",
        "       E.RAZAO_SOCIAL NOME_EMPRESA, R.RAZAO_SOCIAL REPRESENTANTE,",
        "       DECODE(NS.ORIGEM, 'A', P.NUMERO_PEDIDO, NULL) NUMERO_PEDIDO,",
        "       DECODE(NS.ORIGEM, 'A', EC.DESCRICAO, NULL) ESPECIE_COBRANCA,",
        "       'SÉRIE : ' || NS.SERIE SERIE_TEXTO, 'No. ' || NS.NOTA_SAIDA NUMERO_TEXTO, USER USUARIO",
        "  FROM KALDO_NFE.NOTA_FISCAL NF",
        "  JOIN KALDO_MAT.NOTA_SAIDA NS ON NS.ID_NOTA_FISCAL = NF.ID_NOTA_FISCAL",
        "  JOIN KALDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = NS.CODIGO_EMPRESA",
        "  JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NS.CODIGO_CLIENTE",
        "  LEFT JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO",
        "  LEFT JOIN KALDO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE",
        "  LEFT JOIN KALDO_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA",
        "  LEFT JOIN KALDO_VEN.ROMANEIO RO ON RO.SEQUENCIAL_ROMANEIO = NS.SEQUENCIAL_ROMANEIO",
        " WHERE NF.ID_NOTA_FISCAL IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 13)",
        "   AND NVL(NF.MODELO, '55') = '55'",
        "   AND NS.CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM KALDO_FIS.EMPRESA WHERE KALDO.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1)",
        " ORDER BY NS.SEQUENCIAL_ROMANEIO, NS.DATA_EMISSAO, NS.NOTA_SAIDA"});

    // Freight letters of the selected CT-e (key 1) not yet printed (key 6) and printed (key 5);
    // a subcontracted entity of the group's own fleet has none.
    auto cartaFrete = [](int chave) {
        // The balance is the subcontracted total less INSS, SEST/SENAT, advance, toll, IRRF and
        // insurance: 5000 - 100 - 50 - 2000 - 150 - 200 - 30 = 2470. Each part goes through NVL,
        // as one null would make the whole balance null. The letter's number joins series and
        // number, padded to 13: series 1 and number 4567 give 0000000014567. The MIN subselects
        // pick one driver, vehicle and cargo, so several of them do not multiply the letter. A
        // document without a number takes it from positions 26 to 34 of its access key.
        data::Strings sql{
            "SELECT CF.SEQUENCIAL_CARTA_FRETE, C.ID_CTE, C.SERIE, C.NUMERO_DOCUMENTO, C.CHAVE_ACESSO, C.DATA_EMISSAO,",
            "       C.ID_CTE_VIAGEM, LPAD(TO_NUMBER(C.SERIE || C.NUMERO_DOCUMENTO), 13, '0') NUMERO_CARTA_FRETE,",
            "       VP.REGISTRO_CIOT, CF.TOTAL_SUBCONTRATACAO, CF.VALOR_COMBINADO, NVL(VP.VALOR_SEGURO, 0) VALOR_SEGURO,",
            "       NVL(VP.VALOR_PEDAGIO, 0) VALOR_PEDAGIO, NVL(VP.VALOR_INSS, 0) VALOR_INSS,",
            "       NVL(VP.VALOR_SESTSENAT, 0) VALOR_SISTSENAT, NVL(VP.VALOR_IRRF, 0) VALOR_IRRF,",
            "       NVL(C.SUBCONTRATADO_ADIANTAMENTO, 0) SUBCONTRATADO_ADIANTAMENTO, NVL(CF.OUTROS_DESCONTOS, 0) OUTROS_DESCONTOS,",
            "       NVL(CF.TOTAL_SUBCONTRATACAO, 0) - NVL(VP.VALOR_INSS, 0) - NVL(VP.VALOR_SESTSENAT, 0)",
            "         - NVL(C.SUBCONTRATADO_ADIANTAMENTO, 0) - NVL(VP.VALOR_PEDAGIO, 0) - NVL(VP.VALOR_IRRF, 0)",
            "         - NVL(VP.VALOR_SEGURO, 0) SALDO_RECEBER,",
            "       CF.QUANTIDADE_ENTREGUE, CF.PERCENTUAL_TOLERANCIA, CF.TIPO_TOLERANCIA,",
            "       (SELECT MAX(F.NOME) FROM KALDO_RH.FUNCIONARIO F WHERE UPPER(F.USERNAME) = USER) FUNCINARIO,",
            "       EM.NOME EMITENTE_RAZAO_SOCIAL, EM.CPF_CNPJ EMITENTE_CNPJ, EM.RG_INSCRICAO EMITENTE_INSCRICAO_ESTADUAL,",
            "       EM.ENDERECO || ' - ' || EM.NUMERO EMITENTE_LOGRADOURO_COMPLETO,",
            "       EM.CEP || ' - ' || EM.CIDADE || ' - ' || EM.NUMERO EMITENTE_CEP_COMPLETO, C.EMITENTE_ID_ENTIDADE,",
            "       TM.NOME TOMADOR_NOME, TM.CPF_CNPJ TOMADOR_CNPJ, SC.NOME SUBCONTRATADO_NOME,",
            "       SC.CPF_CNPJ SUBCONTRATADO_CPF_CNPJ, SC.ENDERECO || ' - ' || SC.NUMERO SUBCONTRATADO_ENDERECO,",
            "       SC.CIDADE SUBCONTRATADO_CIDADE, SC.UF SUBCONTRATADO_UF, SC.FONE SUBCONTRATADO_FONE,",
            "       SC.RG_INSCRICAO SUBCONTRATADO_RG_INSCRICAO,",
            "       MO.NOME MOTORISTA_NOME, MO.CPF MOTORISTA_CPF, ME.RG_INSCRICAO MOTORISTA_RG, ME.FONE MOTORISTA_FONE,",
            "       ME.CIDADE MOTORISTA_CIDADE, ME.UF MOTORISTA_UF, MF.CNH MOTORISTA_CNH,",
            "       MF.VALIDADE_CNH MOTORISTA_VALIDADE_CNH, MF.PIS MOTORISTA_PIS,",
            "       C.PRODUTO_PREDOMINANTE, C.VALOR_TOTAL_CARGA,",
            "       (SELECT CC.QUANTIDADE || ' ' || CC.TIPO_MEDIDA FROM KALDO_FIS.CTE_CARGA CC",
            "         WHERE CC.ID_CTE_CARGA = (SELECT MIN(C2.ID_CTE_CARGA) FROM KALDO_FIS.CTE_CARGA C2",
            "                                   WHERE C2.ID_CTE = C.ID_CTE)) QUANTIDADE_CARGA,",
            "       NVL(EQ1.NUMERO_PLACA, VE.PLACA) VEICULO1_PLACA, EQ1.CIDADE_PLACA VEICULO1_CIDADE,",
            "       NVL(EQ1.UF_PLACA, VE.UF) VEICULO1_UF, NVL(MB1.DESCRICAO, SUBSTR(EQ1.DESCRICAO, 1, 30)) VEICULO1_MARCA,",
            "       EQ2.NUMERO_PLACA VEICULO2_PLACA, EQ2.CIDADE_PLACA VEICULO2_CIDADE, EQ2.UF_PLACA VEICULO2_UF,",
            "       NVL(MB2.DESCRICAO, SUBSTR(EQ2.DESCRICAO, 1, 30)) VEICULO2_MARCA,",
            "       EQ3.NUMERO_PLACA VEICULO3_PLACA, EQ3.CIDADE_PLACA VEICULO3_CIDADE, EQ3.UF_PLACA VEICULO3_UF,",
            "       NVL(MB3.DESCRICAO, SUBSTR(EQ3.DESCRICAO, 1, 30)) VEICULO3_MARCA,",
            "       EQ4.NUMERO_PLACA VEICULO4_PLACA, EQ4.CIDADE_PLACA VEICULO4_CIDADE, EQ4.UF_PLACA VEICULO4_UF,",
            "       NVL(MB4.DESCRICAO, SUBSTR(EQ4.DESCRICAO, 1, 30)) VEICULO4_MARCA,",
            "       (SELECT LISTAGG(NVL(D.NUMERO, SUBSTR(D.CHAVE_ACESSO, 26, 9)), ',')",
            "                 WITHIN GROUP (ORDER BY D.ID_CTE_DOCUMENTO)",
            "          FROM KALDO_FIS.CTE_DOCUMENTO D WHERE D.ID_CTE = C.ID_CTE) NOTAS_FISCAIS",
            "  FROM KALDO_FIS.CTE C",
            "  JOIN KALDO_FIS.CTE_CARTA_FRETE CF ON CF.ID_CTE = C.ID_CTE",
            "  LEFT JOIN KALDO_FIS.CTE_VIAGEM_PEDIDO VP ON VP.ID_CTE = C.ID_CTE",
            "  LEFT JOIN KALDO_VEN.ENTIDADE EM ON EM.ID_ENTIDADE = C.EMITENTE_ID_ENTIDADE",
            "  LEFT JOIN KALDO_VEN.ENTIDADE SC ON SC.ID_ENTIDADE = CF.SUBCONTRATADO_ID_ENTIDADE",
            "  LEFT JOIN KALDO_VEN.ENTIDADE TM ON TM.ID_ENTIDADE = DECODE(C.TOMADOR_PAPEL, 0, C.REMETENTE_ID_ENTIDADE,",
            "       1, C.EXPEDIDOR_ID_ENTIDADE, 2, C.RECEBEDOR_ID_ENTIDADE, 3, C.DESTINATARIO_ID_ENTIDADE, C.TOMADOR_ID_ENTIDADE)",
            "  LEFT JOIN KALDO_FIS.CTE_MOTORISTA MO ON MO.ID_CTE_MOTORISTA =",
            "       (SELECT MIN(M2.ID_CTE_MOTORISTA) FROM KALDO_FIS.CTE_MOTORISTA M2 WHERE M2.ID_CTE = C.ID_CTE)",
            "  LEFT JOIN KALDO_RH.FUNCIONARIO MF ON MF.CODIGO_FUNCIONARIO = MO.CODIGO_FUNCIONARIO",
            "  LEFT JOIN KALDO_VEN.ENTIDADE ME ON ME.ID_ENTIDADE = MF.ID_ENTIDADE",
            "  LEFT JOIN KALDO_FIS.CTE_VEICULO VE ON VE.ID_CTE_VEICULO =",
            "       (SELECT MIN(V2.ID_CTE_VEICULO) FROM KALDO_FIS.CTE_VEICULO V2 WHERE V2.ID_CTE = C.ID_CTE)",
            "  LEFT JOIN KALDO_FIS.CTE_VIAGEM VG ON VG.ID_CTE_VIAGEM = C.ID_CTE_VIAGEM",
        };
        // The trip's vehicles 1 to 4: the asset's make, else the equipment's description.
        for (int n = 1; n <= 4; ++n) {
            // The aliases must match those written in the select list above, EQ1 to EQ4 and MB1 to
            // MB4; changing the count here means changing the columns there.
            const std::string v = std::to_string(n), eq = "EQ" + v, bem = "BE" + v, mb = "MB" + v;
            // The first vehicle's column has no digit: n = 1 joins on CODIGO_VEICULO, n = 2 on
            // CODIGO_VEICULO2. These lines follow the join of VG, which they refer to, and being
            // left joins they keep a trip with fewer than four vehicles.
            sql.add("  LEFT JOIN KALDO_FRO.EQUIPAMENTO " + eq + " ON " + eq + ".CODIGO_EQUIPAMENTO = VG.CODIGO_VEICULO" +
                    (n == 1 ? "" : v));
            sql.add("  LEFT JOIN KALDO_FIS.BEM " + bem + " ON " + bem + ".CODIGO_BEM = " + eq + ".CODIGO_BEM");
            // The make hangs on the asset and the asset on the equipment, so the three joins have
            // to stay in this order. Where a link is missing the select list uses the equipment's
            // description, cut to 30 characters.
            sql.add("  LEFT JOIN KALDO_FIS.MARCA_BEM " + mb + " ON " + mb + ".ID_MARCA_BEM = " + bem + ".ID_MARCA_BEM");
        }
        // Added after the loop because SQL wants all joins before the WHERE. A CT-e must be under
        // key 1 and also under the key passed in, so cartaFrete(6) yields only those present in
        // both lists.
        for (const std::string& linha : std::initializer_list<std::string>{
            " WHERE C.ID_CTE IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 1)",
            "   AND C.ID_CTE IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = " + std::to_string(chave) + ")",
            "   AND NOT EXISTS (SELECT 1 FROM KALDO_VEN.TRANSPORTADORA T JOIN KALDO_FIS.EMPRESA E2",
            "                     ON KALDO.SO_NUMERO(E2.CGC) = KALDO.SO_NUMERO(SC.CPF_CNPJ)",
            "                    WHERE T.ID_ENTIDADE = SC.ID_ENTIDADE)",
            " ORDER BY C.NUMERO_DOCUMENTO"})
            sql.add(linha);
        return sql;
    };
    // Both queries come from one builder and differ only in the second key. Keys 1, 5 and 6 must
    // therefore be filled before either result is relied on.
    Q_CartaFrete = consulta(*this, "Q_CartaFrete", cartaFrete(6));
    Q_CartaFreteImpressa = consulta(*this, "Q_CartaFreteImpressa", cartaFrete(5));
    DS_CartaFrete = create<data::DataSource>("DS_CartaFrete");
    DS_CartaFrete->setDataSet(Q_CartaFrete);
    dsCartaFreteImpressa = create<data::DataSource>("dsCartaFreteImpressa");
    dsCartaFreteImpressa->setDataSet(Q_CartaFreteImpressa);
    qryImpressaocartaFrete = consulta(*this, "qryImpressaocartaFrete", {
        "SELECT ID_CTE_CARTA_FRETE_EMISSAO, ID_CTE_CARTA_FRETE, USUARIO, DATA FROM KALDO_FIS.CTE_CARTA_FRETE_EMISSAO",
        " WHERE ID_CTE_CARTA_FRETE = :sequencial_carta_frete"});
    // With cached updates a posted row stays in memory until the updates are applied, and the
    // statement that writes it then comes from the update object below.
    qryImpressaocartaFrete->setCachedUpdates(true);
    UPD_ImpressaocartaFrete = create<data::UpdateSql>("UPD_ImpressaocartaFrete");
    // The parameters bear the names of the query's columns, which is how the update object finds
    // their values; renaming a column in the select means renaming it here. Only an insert is
    // given, as this set records new emissions.
    UPD_ImpressaocartaFrete->insertSql = {
        "INSERT INTO KALDO_FIS.CTE_CARTA_FRETE_EMISSAO (ID_CTE_CARTA_FRETE_EMISSAO, ID_CTE_CARTA_FRETE, USUARIO, DATA)",
        "VALUES (:ID_CTE_CARTA_FRETE_EMISSAO, :ID_CTE_CARTA_FRETE, :USUARIO, :DATA)"};
    qryImpressaocartaFrete->setUpdateObject(UPD_ImpressaocartaFrete);

    // Invoices printed on forms: the stored layout of the category.
    ppQ_Reports = consulta(*this, "ppQ_Reports", {
        "SELECT * FROM KALDO_FIS.LAYOUT_NOTA_FISCAL L WHERE L.ID_LAYOUT_NOTA_FISCAL = :ID_LAYOUT_NOTA_FISCAL"});
    // No data source is created for these two at this point; they start as null, so code that uses
    // them has to assign them first.
    DS_NotaFiscal = DS_ItemNota = nullptr;

    // Follow-ups.
    Q_SupplierPayClientes = consulta(*this, "Q_SupplierPayClientes", {
        "SELECT DISTINCT NF.ID_NOTA_FISCAL, NF.ESPECIE || ' ' || NF.NUMERO_DOCUMENTO DOCUMENTO",
        "  FROM KALDO_NFE.NOTA_FISCAL NF",
        "  JOIN KALDO_MAT.NOTA_SAIDA NS ON NS.ID_NOTA_FISCAL = NF.ID_NOTA_FISCAL",
        "  JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NS.CODIGO_CLIENTE",
        "  LEFT JOIN KALDO_FIN.TIPO_ANALISE_CREDITO TA ON TA.FORMA_ANALISE_CREDITO = C.FORMA_ANALISE_CREDITO",
        " WHERE NF.ID_NOTA_FISCAL IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 1)",
        "   AND NVL(C.FORMA_ANALISE_CREDITO, 0) = 2",
        "   AND (:filtrarAutorizada = 0",
        "        OR (NF.SITUACAO = 'A' AND NF.FORMA_EMISSAO <> 5)",
        "        OR (NF.FORMA_EMISSAO = 5 AND TA.SUPPLIER_ENVIO_NFE_FSDA = 0 AND NF.SITUACAO = 'A')",
        "        OR (NF.FORMA_EMISSAO = 5 AND TA.SUPPLIER_ENVIO_NFE_FSDA = 1 AND NF.SITUACAO IN ('P', 'A')))",
        " ORDER BY NF.ID_NOTA_FISCAL"});
    // Returns the note only while its cancellation still has to be passed on: it has a transaction
    // code and a cancellation date, but SUPPLIER_PAY_DATA_CANCELADA is empty. Once that date is
    // written the query comes back empty, which prevents a second notice. A note without an order
    // gives no row either.
    Q_SupplierNotaCancelamento = consulta(*this, "Q_SupplierNotaCancelamento", {
        "SELECT NF.ID_NOTA_FISCAL FROM KALDO_NFE.NOTA_FISCAL NF",
        "  JOIN KALDO_MAT.NOTA_SAIDA NS ON NS.ID_NOTA_FISCAL = NF.ID_NOTA_FISCAL",
        "  JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO",
        "  JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NS.CODIGO_CLIENTE",
        " WHERE NF.ID_NOTA_FISCAL = :id_nota_fiscal AND P.SUPPLIER_CODIGO_TRANSACAO IS NOT NULL",
        "   AND NF.DATA_CANCELAMENTO IS NOT NULL AND NF.SUPPLIER_PAY_DATA_CANCELADA IS NULL",
        "   AND NVL(C.FORMA_ANALISE_CREDITO, 0) = 2"});
    // Per load list of the invoices, a transshipment under its master: the master's carrier,
    // state and protocol, and the invoices of the master and of its transshipments.
#define GRUPO_ROMANEIO(r) "DECODE(NVL(" r ".TRANSBORDO_CARGA, 0), 1, " r ".SEQUENCIAL_ROMANEIO_MESTRE, " r ".SEQUENCIAL_ROMANEIO)"
    // The macro gives a transshipment the number of its master and any other load list its own. If
    // list 20 is a transshipment of list 10, both become 10, DISTINCT leaves one row, and the two
    // subselects count the invoices of both lists. POSSUI_NOTA_PENDENTES and POSSUI_NOTA_APROVADAS
    // are counts and not flags: the first takes situation G or none, the second I. The macro's
    // argument must be a string literal, since it is joined to its neighbours at compile time.
    Q_RomaneioEnvioXMLMonitoramento = consulta(*this, "Q_RomaneioEnvioXMLMonitoramento", {
        "SELECT NVL(T.UTILIZA_SISTEMA_MONITORAMENTO, 0) UTILIZA_SISTEMA_MONITORAMENTO, X.SEQUENCIAL_ROMANEIO,",
        "       M.POSSUI_ROMANEIO_TRANSBORDO,",
        "       (SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA N2",
        "          JOIN KALDO_VEN.ROMANEIO R2 ON R2.SEQUENCIAL_ROMANEIO = N2.SEQUENCIAL_ROMANEIO",
        "         WHERE " GRUPO_ROMANEIO("R2") " = X.SEQUENCIAL_ROMANEIO",
        "           AND NVL(N2.SITUACAO, 'G') = 'G') POSSUI_NOTA_PENDENTES,",
        "       (SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA N2",
        "          JOIN KALDO_VEN.ROMANEIO R2 ON R2.SEQUENCIAL_ROMANEIO = N2.SEQUENCIAL_ROMANEIO",
        "         WHERE " GRUPO_ROMANEIO("R2") " = X.SEQUENCIAL_ROMANEIO",
        "           AND N2.SITUACAO = 'I') POSSUI_NOTA_APROVADAS,",
        "       NVL(M.STATUS_MONITORAMENTO, 'P') STATUS_MONITORAMENTO, M.PROTOCOLO_ENVIO_MONI",
        "  FROM (SELECT DISTINCT " GRUPO_ROMANEIO("R") " SEQUENCIAL_ROMANEIO",
        "          FROM KALDO_MAT.NOTA_SAIDA NS",
        "          JOIN KALDO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = NS.SEQUENCIAL_ROMANEIO",
        "         WHERE NS.ID_NOTA_FISCAL IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 1)) X",
        "  LEFT JOIN KALDO_VEN.ROMANEIO M ON M.SEQUENCIAL_ROMANEIO = X.SEQUENCIAL_ROMANEIO",
        "  LEFT JOIN KALDO_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = M.SEQUENCIAL_TRANSPORTADORA"});
#undef GRUPO_ROMANEIO
    Q_RomaneioXMLSafeTrace = consulta(*this, "Q_RomaneioXMLSafeTrace", {
        "SELECT DISTINCT NS.SEQUENCIAL_ROMANEIO FROM KALDO_MAT.NOTA_SAIDA NS",
        "  JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NS.CODIGO_CLIENTE",
        " WHERE NS.ID_NOTA_FISCAL IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 1)",
        "   AND NS.SITUACAO = 'I' AND NVL(C.ATIVO_SAFE_TRACE, 0) = 1"});

    // The trip tab's observations.
    auto* pnlViagem = create<ui::Panel>("pnlBotoesViagem", TabSheetViagem);
    pnlViagem->setAlign(ui::Align::Bottom);
    btnObservacoesViagem = create<ui::Button>("btnObservacoesViagem", pnlViagem, "Observações");
    // The handler captures this window, which also owns the button's parents, and ends in an Abort
    // when the selection is refused.
    btnObservacoesViagem->onClick = [this] { btnObservacoesViagemClick(); };

    // The report builders come last, so the query pointers assigned above are already valid when
    // they run.
    criaRelatorioConferencia();
    criaConferenciaDacte();
    criaConferenciaNFSe();
    criaRelatoriosDocumentos();
    criaRelatoriosComprovante();
    criaRelatorioCartaFrete();
}

// Observations ----------------------------------------------------------------------------

void TF_eDoc::abrirObservacoes(const data::Value& idNota, const data::Value& idCte, const data::Value& idMdfe) {
    // Closed before the parameters change, then all three are set on each call, so that an id from
    // the previous document does not remain. A null id equals nothing in SQL, so its branch of the
    // union returns no rows and only the document asked for is left.
    Q_Observacoes->close();
    Q_Observacoes->paramByName("id_nota_fiscal").setValue(idNota);
    Q_Observacoes->paramByName("id_cte").setValue(idCte);
    Q_Observacoes->paramByName("id_mdfe").setValue(idMdfe);
    Q_Observacoes->open();
    auto* dialogo = new TF_eDocObservacao(this, *this);
    // Releases the dialog when the method ends, also when showModal throws.
    struct Libera {
        TF_eDocObservacao* d;
        ~Libera() { d->release(); }
    } libera{dialogo};
    dialogo->showModal();
}

// Accepts the selection only if it has rows and all of them are in "D". The first row in another
// situation gives one warning and ends the walk, leaving the cursor on that row.
bool TF_eDoc::verificaSelecaoObservacoesCTe(data::Query& q) {
    if (q.isEmpty()) {
        ui::messageDlg("Selecione um conhecimento para prosseguir!", ui::MsgType::Warning, ui::Buttons_OK);
        return false;
    }
    for (q.first(); !q.eof(); q.next())
        if (q.fieldByName("SITUACAO").asString() != "D") {
            ui::messageDlg("Somente é permitido alterar observações de conhecimento de transporte em digitaçao!",
                           ui::MsgType::Warning, ui::Buttons_OK);
            return false;
        }
    // The walk ended past the last row; going back to the first lets the caller read ID_CTE from a
    // real row.
    q.first();
    return true;
}

void TF_eDoc::btnObservacoesViagemClick() {
    data::Query* sel = selecionarCTe();
    // The check has already shown its warning, so the click ends with an Abort, which adds no
    // message of its own.
    if (!verificaSelecaoObservacoesCTe(*sel)) throw rtl::Abort();
    // Passes a null note id, and leaves the MDF-e to its default argument, so only the CT-e branch
    // of the union can match. The id is that of the first selected row.
    abrirObservacoes(data::Value(), sel->fieldValue("ID_CTE"));
}

// Number voiding ---------------------------------------------------------------------------

void TF_eDoc::inutilizarFacade() {
    RichProgresso->clear();
    if (mdfeTabAtiva()) {
        ui::messageDlg("Falta Desenvolver!", ui::MsgType::Warning, ui::Buttons_OK);
        return;
    }
    // The tab in front decides which dialog opens. This branch returns by itself, so the invoice
    // dialog below serves whatever tab is neither MDF-e nor CT-e.
    if (abaCTeAtiva()) {
        auto* d = new TF_Inutilizacao_CTe(this);
        // Releases the dialog on the way out, after showModal has returned or thrown; the invoice
        // branch below does the same for its own class.
        struct Libera {
            TF_Inutilizacao_CTe* d;
            ~Libera() { d->release(); }
        } libera{d};
        d->showModal();
        return;
    }
    auto* d = new TF_Inutilizacao_eDoc(this);
    struct Libera {
        TF_Inutilizacao_eDoc* d;
        ~Libera() { d->release(); }
    } libera{d};
    // Set before the dialog is shown, because showModal does not return until it closes: 1 when
    // the NFS-e tab is showing, 0 otherwise.
    d->setarTipoInutilizacao(mostrando(TabSheetNFSe) ? 1 : 0);
    d->showModal();
}
