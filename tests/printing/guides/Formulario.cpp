/*
 * Attaches db to the SQLite handle of mem, so both work on one set of rows, and fixes user and
 * date for repeatable output.
 */
#include "Formulario.h"

#include "platform/sqlite/Sqlite.h"

namespace teste {

Formulario::Formulario()
{
    db.attach(sqlite::attach(mem.handle()));
    mem.session().setUser("VENDAS", 42);
    mem.session().setSysdate(data::Value(rtl::DateTime::encode(2026, 12, 16, 8, 45)));
}

void Formulario::confereGolden(const print::MatrixPrinter& p, const std::string& nome)
{
    suporte::confereGolden(paginas(p.jobs()), std::string(BRENVO_TEST_DIR) + "/golden/" + nome, nome);
}

} // namespace teste
