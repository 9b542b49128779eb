// Package routines the route-planning library calls: the phone of an entity, the undo of
// an import of planned routes and the loading sequence of a load list.
#include "database/Rotina.h"
#include "database/StandIn.h"
#include "platform/data/Field.h"

namespace standin {

namespace {

using data::ParamDir;
using data::Value;
using sqlite::RoutineCall;

// The reason an import cannot be undone, or "" when it can: one of its load lists has
// billed orders, was shipped or has loading started.
std::string motivoNaoDesfazer(sqlite::Session& s, const Value& retorno) {
    auto r = select(s,
                    "SELECT R.SEQUENCIAL_ROMANEIO, NVL(R.EXPEDIDO, 0),"
                    "       (SELECT COUNT(*) FROM KALDO_VEN.PEDIDO P2 WHERE P2.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO"
                    "           AND (P2.SITUACAO = 'F' OR P2.DATA_FATURAMENTO IS NOT NULL)),"
                    "       (SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO_LOTE L"
                    "          JOIN KALDO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_ITEM_PEDIDO = L.SEQUENCIAL_ITEM_PEDIDO"
                    "          JOIN KALDO_VEN.PEDIDO P3 ON P3.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO"
                    "         WHERE P3.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO)"
                    "  FROM KALDO_VEN.ROMANEIO R"
                    " WHERE R.SEQUENCIAL_ROMANEIO IN (SELECT P.SEQUENCIAL_ROMANEIO"
                    "          FROM KALDO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO RP"
                    "          JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = RP.SEQUENCIAL_PEDIDO"
                    "         WHERE RP.ID_RETORNO_ROTEIRIZADOR = :r)"
                    " ORDER BY R.SEQUENCIAL_ROMANEIO",
                    {{"r", retorno}});
    for (const auto& row : r.rows) {
        const std::string romaneio = data::valueAsString(row[0]);
        if (data::valueAsInteger(row[2]) > 0) return "O romaneio " + romaneio + " possui pedidos faturados.";
        if (data::valueAsInteger(row[1]) != 0) return "O romaneio " + romaneio + " já foi expedido.";
        if (data::valueAsInteger(row[3]) > 0) return "O romaneio " + romaneio + " já possui carregamento iniciado.";
    }
    return {};
}

const char* const kRomaneiosDoRetorno =
    "SELECT P.SEQUENCIAL_ROMANEIO FROM KALDO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO RP"
    "  JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = RP.SEQUENCIAL_PEDIDO"
    " WHERE RP.ID_RETORNO_ROTEIRIZADOR = :r";

} // namespace

void installPackagesRoteirizacao(sqlite::Session& s) {
    // The entity's phone (the kind of phone is not kept apart by the stand-in).
    s.addRoutine(routine("KALDO_VEN.PKG_ENTIDADE.TELEFONE_ENTIDADE",
                         {{"P_ID_ENTIDADE", ParamDir::In}, {"P_TIPO", ParamDir::In, true, Value()}}, true,
                         [](RoutineCall& c) {
                             return first(select(c.session, "SELECT FONE FROM KALDO_VEN.ENTIDADE WHERE ID_ENTIDADE = :e",
                                                 {{"e", c.arg(0)}}));
                         }));

    // Undoes an import of planned routes: its orders leave their load lists, which go with
    // their toll expenses, and the import is deleted. An import whose load lists were billed,
    // shipped or started loading stays, with the reason in INCONSISTENCIAS. Commits.
    s.addRoutine(routine(
        "KALDO_VEN.PKG_ROMANEIO.DESFAZER_ROTEIRIZADOS", {{"P_ID_RETORNO_ROTEIRIZADOR", ParamDir::In}}, false,
        [](RoutineCall& c) {
            sqlite::Session& s = c.session;
            const Value retorno = c.arg(0);
            if (first(select(s, "SELECT COUNT(*) FROM KALDO_VEN.RETORNO_ROTEIRIZADOR WHERE ID_RETORNO_ROTEIRIZADOR = :r",
                             {{"r", retorno}})) == Value(0))
                sqlite::raiseApplicationError(-20001, "Importação de rotas não encontrada.");
            const std::string motivo = motivoNaoDesfazer(s, retorno);
            if (!motivo.empty()) {
                exec(s,
                     "UPDATE KALDO_VEN.RETORNO_ROTEIRIZADOR SET INCONSISTENCIAS = :m WHERE ID_RETORNO_ROTEIRIZADOR = :r",
                     {{"m", Value(motivo)}, {"r", retorno}});
                s.execute("COMMIT");
                return Value();
            }
            const std::string romaneios = std::string("(") + kRomaneiosDoRetorno + ")";
            exec(s,
                 "DELETE FROM KALDO_FRO.ITEM_LANCAMENTO_DESPESA WHERE SEQUENCIAL_CONTROLE IN (SELECT SEQUENCIAL_CONTROLE"
                 " FROM KALDO_FRO.LANCAMENTO_DESPESA WHERE SEQUENCIAL_ROMANEIO IN " + romaneios + ")",
                 {{"r", retorno}});
            exec(s, "DELETE FROM KALDO_FRO.LANCAMENTO_DESPESA WHERE SEQUENCIAL_ROMANEIO IN " + romaneios,
                 {{"r", retorno}});
            auto lista = select(s, kRomaneiosDoRetorno, {{"r", retorno}});
            exec(s,
                 "UPDATE KALDO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = NULL, ORDEM_CARREGAMENTO = NULL,"
                 " USUARIO_INCLUSAO_ROMANEIO = NULL, DATA_INCLUSAO_ROMANEIO = NULL"
                 " WHERE SEQUENCIAL_PEDIDO IN (SELECT SEQUENCIAL_PEDIDO FROM KALDO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO"
                 " WHERE ID_RETORNO_ROTEIRIZADOR = :r)",
                 {{"r", retorno}});
            for (const auto& row : lista.rows)
                exec(s, "DELETE FROM KALDO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :n", {{"n", row[0]}});
            exec(s, "DELETE FROM KALDO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO WHERE ID_RETORNO_ROTEIRIZADOR = :r",
                 {{"r", retorno}});
            exec(s, "DELETE FROM KALDO_VEN.RETORNO_ROTEIRIZADOR WHERE ID_RETORNO_ROTEIRIZADOR = :r", {{"r", retorno}});
            s.execute("COMMIT");
            return Value();
        }));

    // The loading sequence of a load list numbered 1, 2, 3, ... in its current order (orders
    // without one last, then by order number).
    s.addRoutine(routine("KALDO_VEN.PKG_ROMANEIO.AJUSTA_SEQUENCIA_PEDIDOS", {{"P_SEQUENCIAL_ROMANEIO", ParamDir::In}},
                         false, [](RoutineCall& c) {
                             auto pedidos = select(c.session,
                                                   "SELECT SEQUENCIAL_PEDIDO FROM KALDO_VEN.PEDIDO"
                                                   " WHERE SEQUENCIAL_ROMANEIO = :r"
                                                   " ORDER BY ORDEM_CARREGAMENTO, SEQUENCIAL_PEDIDO",
                                                   {{"r", c.arg(0)}});
                             int ordem = 0;
                             for (const auto& row : pedidos.rows)
                                 exec(c.session,
                                      "UPDATE KALDO_VEN.PEDIDO SET ORDEM_CARREGAMENTO = :o WHERE SEQUENCIAL_PEDIDO = :p",
                                      {{"o", Value(++ordem)}, {"p", row[0]}});
                             return Value();
                         }));
}

} // namespace standin
