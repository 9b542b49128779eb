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

// The orders of a load list whose items left an entry stock movement and have lots.
const char* const kItensComLote =
    "  FROM KALDO_VEN.PEDIDO PD"
    "  JOIN KALDO_VEN.ITEM_PEDIDO IP ON IP.SEQUENCIAL_PEDIDO = PD.SEQUENCIAL_PEDIDO"
    "  JOIN KALDO_VEN.CONTA_CORRENTE_PRODUTO CC ON CC.SEQ_CONTA_CORRENTE = IP.SEQ_CONTA_CORRENTE_ENTRADA"
    "  JOIN KALDO_VEN.PRODUTO PE ON PE.SEQUENCIAL_PRODUTO = CC.SEQUENCIAL_PRODUTO";

// The header of a document: company, date and document text.
std::vector<std::string> sqlCabecalho() {
    return {"SELECT CODIGO_EMPRESA \"codigo_empresa\", DATA \"data\", DOCUMENTO \"documento\" FROM (",
            " SELECT PD.CODIGO_EMPRESA, PD.DATA_EMISSAO DATA, 'ROM' || PD.SEQUENCIAL_ROMANEIO DOCUMENTO",
            "   FROM KALDO_VEN.PEDIDO PD",
            "  WHERE :tipo = 'FAT' AND PD.SEQUENCIAL_ROMANEIO = :id_reclassificacao",
            "    AND EXISTS (SELECT 1 " + std::string(kItensComLote) +
                "  JOIN KALDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = PE.CODIGO_MATERIAL"
                "  JOIN KALDO_FIS.TIPO_ITEM_EFD TE ON TE.ID_TIPO_ITEM_EFD = M.ID_TIPO_ITEM_EFD"
                " WHERE IP.SEQUENCIAL_PEDIDO = PD.SEQUENCIAL_PEDIDO AND PD.SEQUENCIAL_ROMANEIO = :id_reclassificacao"
                "   AND EXISTS (SELECT 1 FROM KALDO_VEN.ITEM_PEDIDO_LOTE L WHERE L.SEQUENCIAL_ITEM_PEDIDO = IP.SEQUENCIAL_ITEM_PEDIDO))",
            ") ORDER BY DATA, DOCUMENTO"};
}

// The products that moved: lot's product to the product of the item's entry movement.
std::vector<std::string> sqlItens() {
    return {"SELECT PL.CODIGO_PRODUTO \"codigo_produto_origem\", L.CODIGO_ALMOXARIFADO \"codigo_almoxarifado_origem\",",
            "       ' ' \"id_endereco_origem\", PE.CODIGO_PRODUTO \"codigo_produto_destino\",",
            "       L.CODIGO_ALMOXARIFADO \"codigo_almoxarifado_destino\", ' ' \"id_endereco_destino\",",
            "       COUNT(*) \"quantidade\", SUM(L.PESO) \"peso\"",
            std::string(kItensComLote),
            "  JOIN KALDO_VEN.ITEM_PEDIDO_LOTE L ON L.SEQUENCIAL_ITEM_PEDIDO = IP.SEQUENCIAL_ITEM_PEDIDO",
            "  JOIN KALDO_VEN.PRODUTO PL ON PL.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO",
            " WHERE :tipo = 'FAT' AND PD.SEQUENCIAL_ROMANEIO = :id_reclassificacao",
            "   AND PL.CODIGO_PRODUTO <> PE.CODIGO_PRODUTO",
            " GROUP BY PL.CODIGO_PRODUTO, PE.CODIGO_PRODUTO, L.CODIGO_ALMOXARIFADO",
            " ORDER BY 1, 4"};
}

// A row as a JSON object: one member per column, in column order.
nlohmann::ordered_json objeto(data::Dataset& q) {
    nlohmann::ordered_json o = nlohmann::ordered_json::object();
    for (int i = 0; i < q.fieldCount(); ++i) {
        data::Field& f = q.field(i);
        const std::string nome = rtl::lower(f.fieldName());
        const Value v = f.value();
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
        return nlohmann::ordered_json::parse(rtl::trim(id));
    } catch (const std::exception&) {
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
        const Value id(rtl::strToFloatDef(AId_Reclassificacao, 0));
        auto cabecalho = std::make_unique<data::Query>();
        cabecalho->sql = sqlCabecalho();
        cabecalho->paramByName("id_reclassificacao").setValue(id);
        cabecalho->paramByName("tipo").setValue(Value(ATipoReclassificacao));
        cabecalho->open();
        if (cabecalho->isEmpty()) return "OK";
        auto itens = std::make_unique<data::Query>();
        itens->sql = sqlItens();
        itens->paramByName("id_reclassificacao").setValue(id);
        itens->paramByName("tipo").setValue(Value(ATipoReclassificacao));
        itens->open();
        if (itens->isEmpty()) return "Não foi encontrado o item para a Reclassificacao informada: " + AId_Reclassificacao;

        nlohmann::ordered_json doc;
        doc["documento"] = "Reclassificacao";
        doc["operacao"] = TConexao::RetornaOperacao(AOperacao);
        doc["id_integracao"] = numero(AId_Reclassificacao);
        nlohmann::ordered_json dados = objeto(*cabecalho);
        nlohmann::ordered_json lista = nlohmann::ordered_json::array();
        for (itens->first(); !itens->eof(); itens->next()) lista.push_back(objeto(*itens));
        dados["itens"] = lista;
        doc["dados"] = dados;
        int status = 0;
        return conexao.RequestJson(kApi, "I", TConexao::RetornaNomeServico(kApi, kRecurso), AId_Reclassificacao, doc,
                                   status, AOperacao, AJsonRetorno);
    } catch (const std::exception& e) {
        return e.what();
    }
}

} // namespace integrations
