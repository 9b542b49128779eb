#pragma once
// The SQL texts of the receivable-title record: the titles list's main query with its tagged
// criteria and the statements that write a title back.
#include <string>
#include <vector>

namespace receber {

// The main query of the titles list, as designed (every criterion switched off).
std::vector<std::string> SqlTituloReceber();
// Update, insert and delete of KALDO_FIN.TITULO_RECEBER by the record's fields.
std::vector<std::string> SqlAlteraTituloReceber();
std::vector<std::string> SqlInsereTituloReceber();
std::vector<std::string> SqlExcluiTituloReceber();

} // namespace receber
