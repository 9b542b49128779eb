#include "orders/PedidoRefaturado.h"

#include <stdexcept>

#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/rtl/Text.h"

namespace orders {

using data::Value;
namespace consulta = U_KALDO::detail;

namespace {

void commita() {
    if (data::Database* db = data::Database::find("Data_Base")) db->commit();
}

// Runs `passos` and wraps a failure's text after `texto` and a carriage return.
template <class F> void envolve(const std::string& texto, F passos) {
    try {
        passos();
    } catch (const std::exception& e) {
        throw std::runtime_error(texto + "\r" + e.what());
    }
}

} // namespace

Value placaFormatada(const Value& placa) {
    if (placa.isNull()) return placa;
    std::string p = rtl::trim(data::valueAsString(placa));
    if (rtl::length(p) != 7) return placa;
    return Value(rtl::copy(p, 1, 3) + " " + rtl::copy(p, 4, 4));
}

double RetornaRomaneioBoletim(ui::Component*, double boletim) {
    auto q = consulta::abre({"/*PRG# 8339*/ SELECT B.SEQUENCIAL_ROMANEIO FROM KALDO_VEN.BOLETIM_PEDIDO_REFATURADO B",
                             " WHERE B.ID_BOLETIM_OCORRENCIA_DEV = :boletim",
                             "   AND NOT EXISTS (SELECT 1 FROM KALDO_VEN.PEDIDO P WHERE P.SEQUENCIAL_PEDIDO = B.SEQUENCIAL_PEDIDO",
                             "                      AND P.SITUACAO = 'F')",
                             "   AND NOT EXISTS (SELECT 1 FROM KALDO_MAT.NOTA_SAIDA N WHERE N.SEQUENCIAL_PEDIDO = B.SEQUENCIAL_PEDIDO",
                             "                      AND N.SITUACAO = 'C')"},
                            {{"boletim", Value(boletim)}});
    return q->isEmpty() ? 0 : q->fieldByName("SEQUENCIAL_ROMANEIO").asFloat();
}

void GeraRomaneioPedidoRefaturado(ContextoBoletim& c, double boletim, double pedido) {
    double romaneio = RetornaRomaneioBoletim(nullptr, boletim);
    if (romaneio == 0) {
        envolve("Problemas ao Gerar o Romaneio! ", [&] {
            romaneio = double(U_KALDO::ProximoSequencial("Kaldo_Ven.SQ_Romaneio"));
            data::Query& r = *c.romaneio;
            data::Query& p = *c.pedido;
            consulta::executa(
                {"/*PRG# 8339*/ INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, DATA_SAIDA,",
                 "  SEQUENCIAL_REGIAO_VENDA, USUARIO_VISTO, PLACA_VEICULO, NUMERO_LACRE, SEQUENCIAL_TRANSPORTADORA, LIBERADO,",
                 "  UF_PLACA, PLACA_CARRETA, PLACA_CARRETA2, CODIGO_VEICULO, EXPEDIDO)",
                 "VALUES (:romaneio, :empresa, :data, :saida, :regiao, USER, :placa, :lacre, :transportadora, 1, :uf,",
                 "  :carreta, :carreta2, :veiculo, 1)"},
                {{"romaneio", Value(romaneio)},
                 {"empresa", p.fieldValue("CODIGO_EMPRESA")},
                 {"data", Value(U_KALDO::ServerDateTime())},
                 {"saida", p.fieldValue("DATA_EMISSAO")},
                 {"regiao", p.fieldValue("SEQUENCIAL_REGIAO_VENDA")},
                 {"placa", placaFormatada(r.fieldValue("PLACA_VEICULO"))},
                 {"lacre", r.fieldValue("NUMERO_LACRE")},
                 {"transportadora", r.fieldValue("SEQUENCIAL_TRANSPORTADORA")},
                 {"uf", r.fieldValue("UF_PLACA")},
                 {"carreta", placaFormatada(r.fieldValue("PLACA_CARRETA"))},
                 {"carreta2", placaFormatada(r.fieldValue("PLACA_CARRETA2"))},
                 {"veiculo", r.fieldValue("CODIGO_VEICULO")}});
            commita();
        });
    }
    if (romaneio <= 0) return;
    RelacionaPedidoRefaturado(nullptr, boletim, pedido, romaneio);
    envolve("Problemas ao Relacionar o Pedido com o Romaneio! ", [&] {
        consulta::executa({"BEGIN /*PRG# 8339*/",
                           "  UPDATE KALDO_VEN.PEDIDO SET FECHADO = 1 WHERE SEQUENCIAL_PEDIDO = :pedido;",
                           "  UPDATE KALDO_VEN.PEDIDO SET ORDEM_CARREGAMENTO = 0, SEQUENCIAL_ROMANEIO = :romaneio",
                           "   WHERE SEQUENCIAL_PEDIDO = :pedido;",
                           "  COMMIT;",
                           "END;"},
                          {{"pedido", Value(pedido)}, {"romaneio", Value(romaneio)}});
    });
}

void RelacionaPedidoRefaturado(ui::Component*, double boletim, double pedido, double romaneio) {
    envolve("Problemas ao Relacionar o Pedido Refaturado ao Boletim de Ocorrência! ", [&] {
        consulta::executa({"BEGIN /*PRG# 8339*/",
                           "  UPDATE KALDO_VEN.BOLETIM_PEDIDO_REFATURADO SET SEQUENCIAL_PEDIDO = SEQUENCIAL_PEDIDO",
                           "   WHERE ID_BOLETIM_OCORRENCIA_DEV = :boletim AND SEQUENCIAL_ROMANEIO = :romaneio",
                           "     AND SEQUENCIAL_PEDIDO = :pedido;",
                           "  IF SQL%NOTFOUND THEN",
                           "    INSERT INTO KALDO_VEN.BOLETIM_PEDIDO_REFATURADO (ID_BOLETIM_PEDIDO_REFATURADO,",
                           "      ID_BOLETIM_OCORRENCIA_DEV, SEQUENCIAL_ROMANEIO, SEQUENCIAL_PEDIDO)",
                           "    VALUES (KALDO_VEN.SQ_BOLETIM_PEDIDO_REFATURADO.NEXTVAL, :boletim, :romaneio, :pedido);",
                           "  END IF;",
                           "  COMMIT;",
                           "END;"},
                          {{"boletim", Value(boletim)}, {"romaneio", Value(romaneio)}, {"pedido", Value(pedido)}});
    });
}

void DesfazPedidoRefaturado(ContextoBoletim& c, double pedido) {
    const bool secaoVisivel = c.secaoRefaturamentoVisivel && c.secaoRefaturamentoVisivel();
    data::Database* db = data::Database::find("Data_Base");
    try {
        if (!secaoVisivel)
            consulta::executa({"/*PRG# 8339*/ UPDATE KALDO_VEN.BOLETIM_OCORRENCIA_DEV SET PENDENTE_REFATURAMENTO = 0",
                               " WHERE ID_BOLETIM_OCORRENCIA_DEV = :boletim"},
                              {{"boletim", c.boletim->fieldValue("ID_BOLETIM_OCORRENCIA_DEV")}});
        const Value p(pedido);
        consulta::executa({"/*PRG# 8321*/ DELETE FROM KALDO_VEN.BOLETIM_PEDIDO_REFATURADO WHERE SEQUENCIAL_PEDIDO = :pedido"},
                          {{"pedido", p}});
        consulta::executa({"/*PRG# 8339*/ UPDATE KALDO_VEN.ITEM_PEDIDO SET EXPEDIDO = 0, QUANTIDADE_EXPEDIDO = 0,",
                           "  QUANTIDADE_PESO = 0 WHERE SEQUENCIAL_PEDIDO = :pedido"},
                          {{"pedido", p}});
        consulta::executa({"/*PRG# 8339*/ DELETE FROM KALDO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :pedido"}, {{"pedido", p}});
        consulta::executa({"/*PRG# 8339*/ DELETE FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :pedido"}, {{"pedido", p}});
        if (db) db->commit();
    } catch (...) {
        if (db) db->rollback();
        throw;
    }
    AtualizaSituacaoRefaturamento(c);
}

void AtualizaSituacaoRefaturamento(ContextoBoletim& c) {
    data::Query& b = *c.boletim;
    auto q = consulta::abre({"/*PRG# 8339*/ SELECT PENDENTE_REFATURAMENTO,",
                             "       CASE WHEN REFATURAMENTO = 1 AND PENDENTE_REFATURAMENTO = 0 THEN 'SIM'",
                             "            ELSE 'NÃO' END DESC_RAFATURAMENTO",
                             "  FROM KALDO_VEN.BOLETIM_OCORRENCIA_DEV WHERE ID_BOLETIM_OCORRENCIA_DEV = :boletim"},
                            {{"boletim", b.fieldValue("ID_BOLETIM_OCORRENCIA_DEV")}});
    if (q->isEmpty()) return;
    if (b.state() != data::DatasetState::Edit && b.state() != data::DatasetState::Insert) return;
    b.fieldByName("PENDENTE_REFATURAMENTO").setValue(q->fieldValue("PENDENTE_REFATURAMENTO"));
    b.fieldByName("DESC_RAFATURAMENTO").setValue(q->fieldValue("DESC_RAFATURAMENTO"));
}

} // namespace orders
