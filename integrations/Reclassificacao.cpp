/*
 * Builds one JSON document describing products that changed code and hands it to the web service
 * connection. A header query decides whether there is anything to send, an item query lists the
 * moves, and their rows become the "dados" object and its "itens" array. Both queries take the
 * same id and type, and each branch tests the type itself, so one statement serves the four types.
 * The SQL fragments are shared between the two queries to keep their joins alike. The outcome,
 * errors included, comes back as text.
 */
#include "integrations/Reclassificacao.h"

#include <nlohmann/json.hpp>

#include "platform/data/Query.h"
#include "integrations/ConexaoApi.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"

using data::Value;

namespace integrations {

namespace {

const char* const kApi = "VarquelWebhooks";
const char* const kRecurso = "Reclassificacao";

// Per type, the rows of a document whose products moved: the joins, then the condition.
// A reclassification production order: its order's product (with an EFD item type), the
// table's items and their entry lots.
const char* const kOrdemReclassificacao =
    "  FROM KALDO_PCP.TABELA_PCP T"
    "  JOIN KALDO_PCP.ORDEM_PRODUCAO OP ON OP.ID_ORDEM_PRODUCAO = T.ID_ORDEM_PRODUCAO"
    "  JOIN KALDO_VEN.PRODUTO PO ON PO.SEQUENCIAL_PRODUTO = OP.SEQUENCIAL_PRODUTO"
    "  JOIN KALDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = PO.CODIGO_MATERIAL"
    "  JOIN KALDO_FIS.TIPO_ITEM_EFD TE ON TE.ID_TIPO_ITEM_EFD = M.ID_TIPO_ITEM_EFD"
    "  JOIN KALDO_PCP.ITEM_TABELA_PCP IT ON IT.ID_TABELA_PCP = T.ID_TABELA_PCP"
    "  JOIN KALDO_PCP.LOTE_ENTRADA LE ON LE.ID_TABELA_PCP = IT.ID_TABELA_PCP"
    "   AND LE.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO";
// Kept apart from the joins because the item query puts one more JOIN between them, and a JOIN
// can't follow the WHERE. The test on :tipo switches the whole branch off for the other types,
// whose ids could otherwise match a table here by coincidence.
const char* const kOrdemReclassificacaoOnde =
    " WHERE :tipo = 'OP' AND T.OPERACAO = 'C' AND T.ID_TABELA_PCP = :id_reclassificacao";

// A purchase invoice: the items of its product reception (same number, series and supplier).
const char* const kNotaRecebida =
    "  FROM KALDO_MAT.NOTA_ENTRADA NE"
    "  JOIN KALDO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = NE.CODIGO_FORNECEDOR"
    "  JOIN KALDO_VEN.RECEPCAO_PRODUTO R ON R.NUMERO_NOTA_ENTRADA = NE.NOTA_ENTRADA AND R.SERIE = NE.SERIE"
    "   AND R.ID_ENTIDADE = F.ID_ENTIDADE"
    "  JOIN KALDO_VEN.ITEM_RECEPCAO_PRODUTO IR ON IR.ID_RECEPCAO_PRODUTO = R.ID_RECEPCAO_PRODUTO";
// Both queries may add to this condition or to the joins before it: the header appends an AND
// EXISTS that asks for a composition parent on the invoice, while the item query joins the
// received product ahead of it.
const char* const kNotaRecebidaOnde =
    " WHERE :tipo = 'NF' AND NE.SEQUENCIAL_NOTA_ENTRADA = :id_reclassificacao";

// The composition parents of a received item (the item as parent or as child) whose material
// is among the invoice's items.
const char* const kPaiNaNota =
    "  FROM KALDO_VEN.COMPOSICAO C"
    "  JOIN KALDO_VEN.PRODUTO PP ON PP.SEQUENCIAL_PRODUTO = C.SEQUENCIAL_PRODUTO"
    " WHERE (C.SEQUENCIAL_PRODUTO = IR.SEQUENCIAL_PRODUTO OR C.SEQUENCIAL_PRODUTO_FILHO = IR.SEQUENCIAL_PRODUTO)"
    "   AND EXISTS (SELECT 1 FROM KALDO_MAT.ITEM_ENTRADA IE WHERE IE.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA"
    "                  AND IE.CODIGO_MATERIAL = PP.CODIGO_MATERIAL)";

// A billed load list: its orders' items that left an entry stock movement.
const char* const kItensComLote =
    "  FROM KALDO_VEN.PEDIDO PD"
    "  JOIN KALDO_VEN.ITEM_PEDIDO IP ON IP.SEQUENCIAL_PEDIDO = PD.SEQUENCIAL_PEDIDO"
    "  JOIN KALDO_VEN.CONTA_CORRENTE_PRODUTO CC ON CC.SEQ_CONTA_CORRENTE = IP.SEQ_CONTA_CORRENTE_ENTRADA"
    "  JOIN KALDO_VEN.PRODUTO PE ON PE.SEQUENCIAL_PRODUTO = CC.SEQUENCIAL_PRODUTO";

// A deboning table: its order's product, that product's composition and the order's weighings.
const char* const kDesossa =
    "  FROM KALDO_PCP.TABELA_PCP T"
    "  JOIN KALDO_PCP.ORDEM_PRODUCAO OP ON OP.ID_ORDEM_PRODUCAO = T.ID_ORDEM_PRODUCAO"
    "  JOIN KALDO_VEN.PRODUTO PO ON PO.SEQUENCIAL_PRODUTO = OP.SEQUENCIAL_PRODUTO"
    "  JOIN KALDO_VEN.COMPOSICAO C ON C.SEQUENCIAL_PRODUTO = OP.SEQUENCIAL_PRODUTO"
    "  JOIN KALDO_PEC.PESAGEM_DESOSSA PS ON PS.ID_ORDEM_PRODUCAO = OP.ID_ORDEM_PRODUCAO";
// The joins pair each composition child with each weighing of the order, so 2 children and 3
// weighings make 6 rows. The header's UNION folds them into one; the item query keeps only the
// pairs that have a matching stock movement, so that counts and weights are not multiplied.
const char* const kDesossaOnde =
    " WHERE :tipo = 'EP' AND T.ID_TABELA_PCP = :id_reclassificacao";

// The header of a document: company, date and document text; only the branch of :tipo yields rows.
std::vector<std::string> sqlCabecalho() {
    // UNION, not UNION ALL, removes the repeats the joins produce: a table with three lots still
    // gives one header row. Several rows can remain for a load list whose orders differ in company
    // or issue date; the ordering then matters, since only the first row is read. With orders
    // issued on 3 and 5 May, the document carries 3 May. The quoted aliases become the JSON member
    // names.
    return {"SELECT CODIGO_EMPRESA \"codigo_empresa\", DATA \"data\", DOCUMENTO \"documento\" FROM (",
            " SELECT T.CODIGO_EMPRESA, T.DATA_CRIACAO DATA, 'OP' || T.ID_TABELA_PCP DOCUMENTO",
            std::string(kOrdemReclassificacao) + kOrdemReclassificacaoOnde,
            " UNION",
            " SELECT NE.CODIGO_EMPRESA, NE.DATA_ENTRADA, 'NE' || NE.SEQUENCIAL_NOTA_ENTRADA",
            std::string(kNotaRecebida) + kNotaRecebidaOnde,
            "   AND EXISTS (SELECT 1 " + std::string(kPaiNaNota) + ")",
            " UNION",
            " SELECT PD.CODIGO_EMPRESA, PD.DATA_EMISSAO, 'ROM' || PD.SEQUENCIAL_ROMANEIO",
            "   FROM KALDO_VEN.PEDIDO PD",
            "  WHERE :tipo = 'FAT' AND PD.SEQUENCIAL_ROMANEIO = :id_reclassificacao",
            "    AND EXISTS (SELECT 1 " + std::string(kItensComLote) +
                "  JOIN KALDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = PE.CODIGO_MATERIAL"
                "  JOIN KALDO_FIS.TIPO_ITEM_EFD TE ON TE.ID_TIPO_ITEM_EFD = M.ID_TIPO_ITEM_EFD"
                " WHERE IP.SEQUENCIAL_PEDIDO = PD.SEQUENCIAL_PEDIDO AND PD.SEQUENCIAL_ROMANEIO = :id_reclassificacao"
                "   AND EXISTS (SELECT 1 FROM KALDO_VEN.ITEM_PEDIDO_LOTE L WHERE L.SEQUENCIAL_ITEM_PEDIDO = IP.SEQUENCIAL_ITEM_PEDIDO))",
            " UNION",
            " SELECT T.CODIGO_EMPRESA, T.DATA_CRIACAO, 'EP' || T.ID_TABELA_PCP",
            std::string(kDesossa) + kDesossaOnde,
            ") ORDER BY DATA, DOCUMENTO"};
}

// The products that moved, grouped by origin, destination and warehouse.
std::vector<std::string> sqlItens() {
    // Only one branch yields rows for a given type, so UNION ALL loses nothing by not removing
    // duplicates. The outer ORIGEM <> DESTINO drops unchanged products and also rows with a null
    // origin, such as a received item with no composition parent on the invoice, because a
    // comparison with null is not true. An invoice item counts as the sum of its composition's
    // quantities when ROMANEIO_COMPOSICAO is 1, as 1 when its product is not tallied by quantity,
    // and otherwise as its own quantity, with null or 0 taken as 1.
    return {"SELECT ORIGEM \"codigo_produto_origem\", ALMOXARIFADO \"codigo_almoxarifado_origem\",",
            "       ' ' \"id_endereco_origem\", DESTINO \"codigo_produto_destino\",",
            "       ALMOXARIFADO \"codigo_almoxarifado_destino\", ' ' \"id_endereco_destino\",",
            "       QUANTIDADE \"quantidade\", PESO \"peso\" FROM (",
            // the order's product becomes the table's items
            " SELECT PO.CODIGO_PRODUTO ORIGEM, PI.CODIGO_PRODUTO DESTINO, LE.CODIGO_ALMOXARIFADO ALMOXARIFADO,",
            "        COUNT(*) QUANTIDADE, SUM(LE.PESO) PESO",
            std::string(kOrdemReclassificacao) +
                "  JOIN KALDO_VEN.PRODUTO PI ON PI.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO" + kOrdemReclassificacaoOnde,
            "  GROUP BY PO.CODIGO_PRODUTO, PI.CODIGO_PRODUTO, LE.CODIGO_ALMOXARIFADO",
            " UNION ALL",
            // the composition parent on the invoice becomes the received product
            " SELECT ORIGEM, DESTINO, ALMOXARIFADO, SUM(QUANTIDADE), SUM(PESO) FROM (",
            "  SELECT (SELECT TO_CHAR(MAX(PP.CODIGO_MATERIAL)) " + std::string(kPaiNaNota) + ") ORIGEM,",
            "         TO_CHAR(PR.CODIGO_MATERIAL) DESTINO, IR.CODIGO_ALMOXARIFADO ALMOXARIFADO, IR.PESO,",
            "         CASE WHEN PR.ROMANEIO_COMPOSICAO = 1",
            "              THEN (SELECT SUM(CP.QUANTIDADE) FROM KALDO_VEN.COMPOSICAO CP",
            "                     WHERE CP.SEQUENCIAL_PRODUTO = PR.SEQUENCIAL_PRODUTO)",
            "              WHEN NVL(PR.APURACAO_QUANTIDADE_EXPEDIDA, 0) = 0 THEN 1",
            "              ELSE DECODE(NVL(IR.QUANTIDADE, 0), 0, 1, IR.QUANTIDADE) END QUANTIDADE",
            std::string(kNotaRecebida) +
                "  JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IR.SEQUENCIAL_PRODUTO" + kNotaRecebidaOnde,
            " ) GROUP BY ORIGEM, DESTINO, ALMOXARIFADO",
            " UNION ALL",
            // the lot's product becomes the product of the item's entry movement
            " SELECT PL.CODIGO_PRODUTO, PE.CODIGO_PRODUTO, L.CODIGO_ALMOXARIFADO, COUNT(*), SUM(L.PESO)",
            std::string(kItensComLote),
            "  JOIN KALDO_VEN.ITEM_PEDIDO_LOTE L ON L.SEQUENCIAL_ITEM_PEDIDO = IP.SEQUENCIAL_ITEM_PEDIDO",
            "  JOIN KALDO_VEN.PRODUTO PL ON PL.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO",
            " WHERE :tipo = 'FAT' AND PD.SEQUENCIAL_ROMANEIO = :id_reclassificacao",
            " GROUP BY PL.CODIGO_PRODUTO, PE.CODIGO_PRODUTO, L.CODIGO_ALMOXARIFADO",
            " UNION ALL",
            // the composition's child becomes the order's product, by weighings moved out as reclassified
            " SELECT TO_CHAR(PF.CODIGO_MATERIAL), PO.CODIGO_PRODUTO, PO.CODIGO_ALMOXARIFADO, COUNT(*), SUM(PS.PESO)",
            std::string(kDesossa) +
                "  JOIN KALDO_VEN.PRODUTO PF ON PF.SEQUENCIAL_PRODUTO = C.SEQUENCIAL_PRODUTO_FILHO" + kDesossaOnde,
            "   AND EXISTS (SELECT 1 FROM KALDO_VEN.CONTA_CORRENTE_PRODUTO CS",
            "                 JOIN KALDO_MAT.TIPO_MOVIMENTACAO TM ON TM.ID_TIPO_MOVIMENTACAO = CS.ID_TIPO_MOVIMENTACAO",
            "                WHERE CS.OPERACAO = 'S' AND CS.QUANTIDADE > 0 AND CS.QUANTIDADE2 > 0",
            "                  AND CS.DOCUMENTO = TO_CHAR(T.ID_TABELA_PCP) AND CS.SEQUENCIAL_PRODUTO = C.SEQUENCIAL_PRODUTO_FILHO",
            "                  AND CS.ID_PESAGEM_DESOSSA = PS.ID_PESAGEM_DESOSSA AND TM.CLASSIFICACAO = 'R')",
            " GROUP BY PF.CODIGO_MATERIAL, PO.CODIGO_PRODUTO, PO.CODIGO_ALMOXARIFADO",
            ") WHERE ORIGEM <> DESTINO",
            " ORDER BY ORIGEM, DESTINO"};
}

// A row as a JSON object: one member per column, in column order.
nlohmann::ordered_json objeto(data::Dataset& q) {
    // Starting from an explicit object makes a row without columns "{}" rather than null.
    nlohmann::ordered_json o = nlohmann::ordered_json::object();
    for (int i = 0; i < q.fieldCount(); ++i) {
        data::Field& f = q.field(i);
        // Lower case keeps the member names the same however the database reports the column's
        // case.
        const std::string nome = rtl::lower(f.fieldName());
        const Value v = f.value();
        // Null is tested before the type so that an empty column stays in the object as a JSON
        // null. In the date format "nn" stands for minutes, as "mm" is the month: 2024-03-05
        // 14:07:00. Types not listed are sent as text.
        if (v.isNull()) o[nome] = nullptr;
        else if (v.type() == data::ValueType::DateTime)
            o[nome] = rtl::formatDateTime("yyyy-mm-dd hh:nn:ss", v.dateTime());
        else if (v.type() == data::ValueType::Integer) o[nome] = v.integer();
        else if (v.type() == data::ValueType::Float) o[nome] = v.floating();
        else o[nome] = data::valueAsString(v);
    }
    return o;
}

// The caller's id written as a JSON number with its own digits.
nlohmann::ordered_json numero(const std::string& id) {
    try {
        // "1234" comes out as 1234, where a floating-point value would be written as 1234.0.
        return nlohmann::ordered_json::parse(rtl::trim(id));
    } catch (const std::exception&) {
        // Text that isn't valid JSON is sent as a string: "00123" lands here because JSON allows
        // no leading zeros, and so does an empty id.
        return rtl::trim(id);
    }
}

} // namespace

std::string TReclassificacao::Post_Reclassificacao(const std::string& AId_Reclassificacao, const std::string& AOperacao,
                                                   const std::string& ATipoReclassificacao,
                                                   const std::string& AJsonRetorno) {
    try {
        TConexao conexao;
        if (!TConexao::RecursoHabilitado(kApi, kRecurso)) return "OK";
        // An id that isn't numeric is searched as 0 instead of raising; the original text still
        // goes into the messages and the JSON.
        const Value id(rtl::strToFloatDef(AId_Reclassificacao, 0));
        auto cabecalho = std::make_unique<data::Query>();
        cabecalho->sql = sqlCabecalho();
        cabecalho->paramByName("id_reclassificacao").setValue(id);
        cabecalho->paramByName("tipo").setValue(Value(ATipoReclassificacao));
        cabecalho->open();
        // No header means nothing to report, which counts as success. A type that none of the
        // branches knows ends here too.
        if (cabecalho->isEmpty()) return "OK";
        auto itens = std::make_unique<data::Query>();
        itens->sql = sqlItens();
        itens->paramByName("id_reclassificacao").setValue(id);
        itens->paramByName("tipo").setValue(Value(ATipoReclassificacao));
        itens->open();
        // Unlike a missing header, this is reported: the document qualified, but no move was left,
        // for example because each origin equals its destination.
        if (itens->isEmpty()) return "Não foi encontrado o item para a Reclassificacao informada: " + AId_Reclassificacao;

        nlohmann::ordered_json doc;
        doc["documento"] = "Reclassificacao";
        doc["operacao"] = TConexao::RetornaOperacao(AOperacao);
        doc["id_integracao"] = numero(AId_Reclassificacao);
        // Reads the row the query stands on after opening, the first. The items are added to this
        // object afterwards, so "itens" follows the header members in the output.
        nlohmann::ordered_json dados = objeto(*cabecalho);
        nlohmann::ordered_json lista = nlohmann::ordered_json::array();
        for (itens->first(); !itens->eof(); itens->next()) lista.push_back(objeto(*itens));
        dados["itens"] = lista;
        doc["dados"] = dados;
        int status = 0;
        // The document holds the operation as translated by RetornaOperacao, while the call also
        // gets the caller's own value.
        return conexao.RequestJson(kApi, "I", TConexao::RetornaNomeServico(kApi, kRecurso), AId_Reclassificacao, doc,
                                   status, AOperacao, AJsonRetorno);
    } catch (const std::exception& e) {
        // Errors from the queries, the JSON building or the request leave as the returned text, so
        // a caller sees no exception derived from std::exception and has to tell failure from "OK"
        // by the string.
        return e.what();
    }
}

} // namespace integrations
