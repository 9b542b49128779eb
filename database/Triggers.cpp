// What the ERP's table triggers do for the derived columns the windows read and no window
// writes, as triggers of the stand-in's file (the tables' flat names, schema "__" table).
#include <sqlite3.h>

#include <string>

#include "database/StandIn.h"

namespace standin {

namespace {

// The received value of a title is the principal of its settlements (bank and cheque
// receipts); the title is settled (date, kind and user of its last settlement) once they
// cover its value less the rebate, and open again when they no longer do.
std::string recalculaTitulo(const char* linha) {
    const std::string t = std::string(linha) + ".SEQUENCIAL_TITULO_RECEBER";
    const std::string baixas =
        "(SELECT VALOR_BRUTO, DATA, CODIGO_TIPO_BAIXA, USUARIO, ID_RECEBIMENTO_TITULO ID "
        "FROM KALDO_FIN__RECEBIMENTO_TITULO WHERE SEQUENCIAL_TITULO_RECEBER = " + t +
        " UNION ALL SELECT VALOR_BRUTO, DATA, CODIGO_TIPO_BAIXA, NULL, ID_RECEBIMENTO_TITULO_CHEQUE "
        "FROM KALDO_FIN__RECEBIMENTO_TITULO_CHEQUE WHERE SEQUENCIAL_TITULO_RECEBER = " + t + ")";
    const std::string recebido = "(SELECT IFNULL(SUM(IFNULL(VALOR_BRUTO, 0)), 0) FROM " + baixas + ")";
    const std::string quitado = "(EXISTS (SELECT 1 FROM " + baixas + ") AND " + recebido +
                                " >= ROUND(IFNULL(VALOR, 0) - IFNULL(ABATIMENTO, 0), 2) - 0.005)";
    const std::string ultima = " FROM " + baixas + " ORDER BY DATA DESC, ID DESC LIMIT 1)";
    return "UPDATE KALDO_FIN__TITULO_RECEBER SET VALOR_RECEBIDO = " + recebido +
           ", DATA_BAIXA = CASE WHEN " + quitado + " THEN (SELECT DATA" + ultima + " END" +
           ", CODIGO_TIPO_BAIXA = CASE WHEN " + quitado + " THEN (SELECT CODIGO_TIPO_BAIXA" + ultima + " END" +
           ", USUARIO_BAIXA = CASE WHEN " + quitado + " THEN IFNULL((SELECT USUARIO" + ultima +
           ", USUARIO_BAIXA) END WHERE SEQUENCIAL_TITULO_RECEBER = " + t + ";";
}

// An order is dispatched when every one of its items is.
std::string recalculaPedido(const char* linha) {
    const std::string p = std::string(linha) + ".SEQUENCIAL_PEDIDO";
    return "UPDATE KALDO_VEN__PEDIDO SET EXPEDIDO = CASE WHEN EXISTS (SELECT 1 FROM KALDO_VEN__ITEM_PEDIDO I "
           "WHERE I.SEQUENCIAL_PEDIDO = " + p + " AND IFNULL(I.EXPEDIDO, 0) <> 1) THEN 0 ELSE 1 END "
           "WHERE SEQUENCIAL_PEDIDO = " + p + ";";
}

std::string gatilho(const std::string& nome, const std::string& quando, const std::string& corpo) {
    return "CREATE TRIGGER IF NOT EXISTS " + nome + " " + quando + " BEGIN " + corpo + " END";
}

} // namespace

void installTriggers(data::Connection& c) {
    sqlite::Session* s = sqlite::sessionOf(c);
    if (!s) throw data::DatabaseError("ORA-03114", "not connected to the stand-in database");
    const std::string textos[] = {
        gatilho("KALDO_VEN__TRG_ITEM_PEDIDO_EXPEDIDO",
                "AFTER UPDATE OF EXPEDIDO ON KALDO_VEN__ITEM_PEDIDO WHEN NEW.EXPEDIDO IS NOT OLD.EXPEDIDO",
                recalculaPedido("NEW")),
        gatilho("KALDO_FIN__TRG_RECEBIMENTO_TITULO_INS", "AFTER INSERT ON KALDO_FIN__RECEBIMENTO_TITULO",
                recalculaTitulo("NEW")),
        gatilho("KALDO_FIN__TRG_RECEBIMENTO_TITULO_UPD", "AFTER UPDATE ON KALDO_FIN__RECEBIMENTO_TITULO",
                recalculaTitulo("OLD") + " " + recalculaTitulo("NEW")),
        gatilho("KALDO_FIN__TRG_RECEBIMENTO_TITULO_DEL", "AFTER DELETE ON KALDO_FIN__RECEBIMENTO_TITULO",
                recalculaTitulo("OLD")),
        gatilho("KALDO_FIN__TRG_RECEBIMENTO_CHEQUE_INS", "AFTER INSERT ON KALDO_FIN__RECEBIMENTO_TITULO_CHEQUE",
                recalculaTitulo("NEW")),
        gatilho("KALDO_FIN__TRG_RECEBIMENTO_CHEQUE_DEL", "AFTER DELETE ON KALDO_FIN__RECEBIMENTO_TITULO_CHEQUE",
                recalculaTitulo("OLD")),
    };
    for (const auto& sql : textos) {
        char* erro = nullptr;
        if (sqlite3_exec(static_cast<sqlite3*>(s->nativeHandle()), sql.c_str(), nullptr, nullptr, &erro) != SQLITE_OK) {
            std::string m = erro ? erro : "erro";
            sqlite3_free(erro);
            throw data::DatabaseError("ORA-04098", "gatilho inválido: " + m, sql);
        }
    }
}

} // namespace standin
