#pragma once
// Rewriting of list and search query texts around the marker lines, quoting of field
// names, and the permission flags that list and record windows read.
#include <string>
#include <vector>

#include "platform/data/Query.h"

namespace ui {
class GridColumn;
class GridView;
class Grid;
}

namespace bases {

inline const std::string MarcaWhere = "/* Clausula WHERE */";
inline const std::string MarcaOrderBy = "/* Clausula ORDER BY */";

// The name in double quotes, an inner double quote doubled.
std::string Aspas(const std::string& nome);
// Why a clerk's selection criterion may not run; empty when it may. A criterion names only
// the list's own fields (plain or in double quotes) and holds literals, parameters,
// comparisons, AND, OR, NOT, LIKE, BETWEEN, IN, IS NULL, arithmetic, parentheses and a few
// functions of values; another table, a query, a routine, a comment or a semicolon is refused.
std::string CriterioRecusado(const std::string& criterio, const std::vector<std::string>& campos);

// The SQL of an operator the search dialogs offer: "Contendo", "Iniciado" and "Finalizado"
// give LIKE; "=", "<", "<=", ">", ">=" and "<>" themselves; empty for any other text.
std::string OperadorPesquisa(const std::string& operador);
// Raises rtl::Exception unless `campo` is one of the query's fields (the search's field list).
void ConfereCampo(const data::Dataset& q, const std::string& campo);

// Index of the last line that contains `marca`; -1 when none.
int UltimaLinhaCom(const data::Strings& sql, const std::string& marca);
bool ContemTexto(const data::Strings& sql, const std::string& texto);

// Title-click sort of the list, record and consult windows: from the last ORDER BY
// marker (not on the first line) on, the text is replaced by the marker and
// "ORDER BY <field>"; a text without a WHERE marker gets one first. The query is opened.
// `marcaWhereSempre`: the record and consult windows add the WHERE marker whenever no
// ORDER BY marker was cut, the list windows only when the text has none anywhere.
void OrdenaPorCampo(data::Query& q, const std::string& campo, bool marcaWhereSempre = false,
                    const std::string& direcao = {});

// The query a grid shows (nullptr when it is not a query).
data::Query* QueryDaGrade(const ui::GridView* view);

// The user's insert, update and delete permissions (1 forbids; null allows).
struct Permissoes {
    bool NO_Insert = false, NO_Update = false, NO_Delete = false;
};
Permissoes LePermissoes();

} // namespace bases
