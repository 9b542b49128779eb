#pragma once
// The SQL texts of the payable-title record: the list's main query with its tagged blocks
// and the statements that write a title back.
#include <string>
#include <vector>

namespace pagar {

// The main query of the payables list, as designed (every block switched off).
std::vector<std::string> SqlTituloPagar();
// Update, insert and delete of KALDO_FIN.TITULO_PAGAR by the record's fields.
std::vector<std::string> SqlAlteraTituloPagar();
std::vector<std::string> SqlInsereTituloPagar();
std::vector<std::string> SqlExcluiTituloPagar();

} // namespace pagar
