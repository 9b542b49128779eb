// What the ERP's table triggers do for the derived columns the windows read and no window
// writes. Each rule is one statement in the Oracle dialect with the changed row's key as
// :CHAVE; each engine makes its own triggers of it (the embedded one in its file, the server
// with the brenvo extension's row trigger).
#include <sqlite3.h>

#include <string>
#include <vector>

#include "database/StandIn.h"
#ifdef BRENVO_POSTGRES
#include "platform/postgres/Postgres.h"
#endif

namespace standin {

namespace {

struct Regra {
    std::string nome;       // the trigger's name in its table's schema
    std::string tabela;     // SCHEMA.TABELA whose rows fire it
    std::string eventos;    // "INSERT OR UPDATE OR DELETE", ...
    std::string mudou;      // UPDATE alone: only when this column changes
    std::string chave;      // the changed row's column that is :CHAVE
    std::string comando;    // the statement, in the Oracle dialect
};

// The received value of a title is the principal of its settlements (bank and cheque
// receipts); the title is settled (date, kind and user of its last settlement) once they
// cover its value less the rebate, and open again when they no longer do.
std::string recalculaTitulo() {
    const std::string baixas =
        "(SELECT VALOR_BRUTO, DATA, CODIGO_TIPO_BAIXA, USUARIO, ID_RECEBIMENTO_TITULO ID_BAIXA "
        "FROM KALDO_FIN.RECEBIMENTO_TITULO WHERE SEQUENCIAL_TITULO_RECEBER = :CHAVE "
        "UNION ALL SELECT VALOR_BRUTO, DATA, CODIGO_TIPO_BAIXA, NULL, ID_RECEBIMENTO_TITULO_CHEQUE "
        "FROM KALDO_FIN.RECEBIMENTO_TITULO_CHEQUE WHERE SEQUENCIAL_TITULO_RECEBER = :CHAVE) B";
    const std::string recebido = "(SELECT NVL(SUM(NVL(VALOR_BRUTO, 0)), 0) FROM " + baixas + ")";
    const std::string quitado = "(EXISTS (SELECT 1 FROM " + baixas + ") AND " + recebido +
                                " >= ROUND(NVL(VALOR, 0) - NVL(ABATIMENTO, 0), 2) - 0.005)";
    auto ultima = [&](const std::string& coluna) {
        return "(SELECT " + coluna + " FROM (SELECT " + coluna + " FROM " + baixas +
               " ORDER BY DATA DESC, ID_BAIXA DESC) U WHERE ROWNUM = 1)";
    };
    return "UPDATE KALDO_FIN.TITULO_RECEBER SET VALOR_RECEBIDO = " + recebido +
           ", DATA_BAIXA = CASE WHEN " + quitado + " THEN " + ultima("DATA") + " END" +
           ", CODIGO_TIPO_BAIXA = CASE WHEN " + quitado + " THEN " + ultima("CODIGO_TIPO_BAIXA") + " END" +
           ", USUARIO_BAIXA = CASE WHEN " + quitado + " THEN NVL(" + ultima("USUARIO") + ", USUARIO_BAIXA) END" +
           " WHERE SEQUENCIAL_TITULO_RECEBER = :CHAVE";
}

// An order is dispatched when every one of its items is; an order left without items keeps
// its flag.
std::string recalculaPedido() {
    return "UPDATE KALDO_VEN.PEDIDO SET EXPEDIDO = CASE WHEN EXISTS (SELECT 1 FROM KALDO_VEN.ITEM_PEDIDO I "
           "WHERE I.SEQUENCIAL_PEDIDO = :CHAVE AND NVL(I.EXPEDIDO, 0) <> 1) THEN 0 "
           "WHEN EXISTS (SELECT 1 FROM KALDO_VEN.ITEM_PEDIDO I WHERE I.SEQUENCIAL_PEDIDO = :CHAVE) THEN 1 "
           "ELSE EXPEDIDO END WHERE SEQUENCIAL_PEDIDO = :CHAVE";
}

const std::vector<Regra>& regras() {
    static const std::vector<Regra> r{
        {"TRG_ITEM_PEDIDO_EXPEDIDO", "KALDO_VEN.ITEM_PEDIDO", "UPDATE", "EXPEDIDO", "SEQUENCIAL_PEDIDO", recalculaPedido()},
        // an item added or removed counts too (a new undispatched item reopens the order)
        {"TRG_ITEM_PEDIDO_EXPEDIDO_ID", "KALDO_VEN.ITEM_PEDIDO", "INSERT OR DELETE", "", "SEQUENCIAL_PEDIDO",
         recalculaPedido()},
        {"TRG_RECEBIMENTO_TITULO", "KALDO_FIN.RECEBIMENTO_TITULO", "INSERT OR UPDATE OR DELETE", "",
         "SEQUENCIAL_TITULO_RECEBER", recalculaTitulo()},
        {"TRG_RECEBIMENTO_CHEQUE", "KALDO_FIN.RECEBIMENTO_TITULO_CHEQUE", "INSERT OR UPDATE OR DELETE", "",
         "SEQUENCIAL_TITULO_RECEBER", recalculaTitulo()},
    };
    return r;
}

std::string substitui(std::string texto, const std::string& de, const std::string& por) {
    for (size_t p = texto.find(de); p != std::string::npos; p = texto.find(de, p + por.size())) texto.replace(p, de.size(), por);
    return texto;
}

std::string plana(const std::string& nome) { return substitui(nome, ".", "__"); }

// The text the file holds for a trigger ("" when there is none).
std::string textoGuardado(sqlite3* h, const std::string& nome) {
    sqlite3_stmt* st = nullptr;
    std::string texto;
    if (sqlite3_prepare_v2(h, "SELECT sql FROM main.sqlite_master WHERE type = 'trigger' AND name = ?1", -1, &st,
                           nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, nome.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW)
            if (const unsigned char* t = sqlite3_column_text(st, 0)) texto = reinterpret_cast<const char*>(t);
    }
    sqlite3_finalize(st);
    return texto;
}

// The embedded engine: one trigger per event, the statement in its own dialect with the row's
// key in place of the bind; on UPDATE the new row's key counts only when it differs.
void instalaNoArquivo(sqlite::Session& s, const Regra& r) {
    std::string texto = s.engineText(r.comando);
    // a trigger's UPDATE names its table without an alias (the rules' columns are unqualified)
    size_t alias = texto.find(" AS "), set = texto.find(" SET ");
    if (texto.rfind("UPDATE ", 0) == 0 && alias != std::string::npos && set != std::string::npos && alias < set)
        texto.erase(alias, set - alias);
    const std::string schema = r.tabela.substr(0, r.tabela.find('.'));
    std::vector<std::string> eventos;
    for (size_t i = 0;;) {
        size_t e = r.eventos.find(" OR ", i);
        eventos.push_back(r.eventos.substr(i, e == std::string::npos ? std::string::npos : e - i));
        if (e == std::string::npos) break;
        i = e + 4;
    }
    for (const auto& evento : eventos) {
        std::string nome = schema + "__" + r.nome;
        if (eventos.size() > 1) nome += evento == "INSERT" ? "_INS" : evento == "UPDATE" ? "_UPD" : "_DEL";
        std::string quando = "AFTER " + evento + (r.mudou.empty() ? "" : " OF " + r.mudou) + " ON " + plana(r.tabela);
        if (!r.mudou.empty()) quando += " WHEN NEW." + r.mudou + " IS NOT OLD." + r.mudou;
        std::string corpo;
        const std::string velha = "OLD." + r.chave, nova = "NEW." + r.chave;
        if (evento != "INSERT") corpo += substitui(texto, ":CHAVE", velha) + "; ";
        if (evento == "INSERT") corpo += substitui(texto, ":CHAVE", nova) + "; ";
        if (evento == "UPDATE")
            corpo += substitui(texto, ":CHAVE", "(CASE WHEN " + velha + " IS NOT " + nova + " THEN " + nova + " END)") + "; ";
        const std::string sql = "CREATE TRIGGER " + nome + " " + quando + " BEGIN " + corpo + "END";
        // a trigger an older build made otherwise is made again
        sqlite3* h = static_cast<sqlite3*>(s.nativeHandle());
        const std::string guardado = textoGuardado(h, nome);
        if (guardado == sql) continue;
        const bool aberta = !sqlite3_get_autocommit(h);
        const std::string troca = "DROP TRIGGER IF EXISTS " + nome + "; " + sql;
        char* erro = nullptr;
        if (sqlite3_exec(h, (aberta ? troca : "BEGIN IMMEDIATE; " + troca + "; COMMIT").c_str(), nullptr, nullptr,
                         &erro) != SQLITE_OK) {
            if (!aberta && !sqlite3_get_autocommit(h)) sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
            std::string m = erro ? erro : "erro";
            sqlite3_free(erro);
            if (!guardado.empty()) continue;   // a file that cannot be changed now keeps the one it has
            throw data::DatabaseError("ORA-04098", "gatilho inválido: " + m, sql);
        }
    }
}

} // namespace

std::string triggerDefinitions() {
    std::string out;
    for (const auto& r : regras()) out += r.nome + "|" + r.tabela + "|" + r.eventos + "|" + r.mudou + "|" + r.chave + "|" + r.comando + "\n";
    return out;
}

void installTriggers(data::Connection& c) {
    if (sqlite::Session* s = sqlite::sessionOf(c)) {
        for (const auto& r : regras()) instalaNoArquivo(*s, r);
        return;
    }
#ifdef BRENVO_POSTGRES
    if (onServer(c)) {
        for (const auto& r : regras())
            postgres::createRowTrigger(c, {r.nome, r.tabela, r.eventos, r.mudou, r.chave, r.comando});
        return;
    }
#endif
    throw data::DatabaseError("ORA-03114", "not connected to the stand-in database");
}

} // namespace standin
