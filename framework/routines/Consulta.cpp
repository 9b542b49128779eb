/*
 * Every statement passes through prepara, which creates a query, sets its lines and binds each
 * value by name; abre then opens it, valor reads one value from it and executa runs it without
 * rows. The query lives in a unique_ptr, so it is freed even when a call throws. semTransacao and
 * emTransacao wrap a step that may call any of these.
 */
#include "framework/routines/Consulta.h"

#include "platform/data/Database.h"

namespace U_KALDO::detail {

namespace {

std::unique_ptr<data::Query> prepara(const std::vector<std::string>& sql, std::initializer_list<Bind> binds)
{
    auto q = std::make_unique<data::Query>("Data_Base");
    q->sql = sql;
    for (auto& [nome, v] : binds) q->paramByName(nome).setValue(v);
    return q;
}

} // namespace

std::unique_ptr<data::Query> abre(std::initializer_list<std::string> sql, std::initializer_list<Bind> binds)
{
    auto q = prepara(sql, binds);
    q->open();
    return q;
}

data::Value valor(std::initializer_list<std::string> sql, std::initializer_list<Bind> binds)
{
    auto q = abre(sql, binds);
    // The emptiness test must come before field(0), which needs a row and a column.
    if (q->isEmpty() || q->fieldCount() == 0) return data::Value();
    return q->field(0).value();
}

void executa(std::initializer_list<std::string> sql, std::initializer_list<Bind> binds)
{
    prepara(sql, binds)->execSql();
}

void executa(const std::vector<std::string>& sql, std::initializer_list<Bind> binds)
{
    prepara(sql, binds)->execSql();
}

void semTransacao(const std::function<void()>& passo)
{
    data::Database::byName("Data_Base").runAutoCommit(passo);
}

void emTransacao(const std::function<void()>& passo)
{
    data::Database::byName("Data_Base").runInTransaction(passo);
}

} // namespace U_KALDO::detail
