#include "framework/bases/Clausulas.h"

#include "platform/data/Database.h"
#include "platform/data/DataSource.h"
#include "platform/ui/Driver.h"
#include "platform/ui/Grid.h"

namespace bases {

std::string Aspas(const std::string& nome) {
    std::string r = "\"";
    for (char c : nome) {
        if (c == '"') r += '"';
        r += c;
    }
    return r + "\"";
}

int UltimaLinhaCom(const data::Strings& sql, const std::string& marca) {
    for (int i = sql.count() - 1; i >= 0; --i)
        if (sql[i].find(marca) != std::string::npos) return i;
    return -1;
}

bool ContemTexto(const data::Strings& sql, const std::string& texto) {
    return sql.text().find(texto) != std::string::npos;
}

void OrdenaPorCampo(data::Query& q, const std::string& campo, bool marcaWhereSempre, const std::string& direcao) {
    ui::BusyCursor espera;
    bool temWhere = ContemTexto(q.sql, MarcaWhere);
    std::vector<std::string> linhas = q.sql.lines();
    int o = UltimaLinhaCom(q.sql, MarcaOrderBy);
    bool cortou = o > 0;
    if (cortou) linhas.resize(size_t(o));
    if (marcaWhereSempre ? !cortou : !temWhere) linhas.push_back(MarcaWhere);
    linhas.push_back(MarcaOrderBy);
    std::string ordem = "ORDER BY " + Aspas(campo);
    if (!direcao.empty()) ordem += " " + direcao;
    linhas.push_back(ordem);
    q.close();
    q.sql = linhas;
    q.open();
}

data::Query* QueryDaGrade(const ui::GridView* view) {
    if (!view) return nullptr;
    return dynamic_cast<data::Query*>(view->dataSet());
}

Permissoes LePermissoes() {
    data::Query q;
    q.sql = {"SELECT NVL(kaldo.pkg_kaldo.get_NO_INSERT,0) NO_INSERT, NVL(kaldo.pkg_kaldo.get_NO_UPDATE,0) NO_UPDATE, "
             "NVL(kaldo.pkg_kaldo.get_NO_DELETE,0) NO_DELETE from DUAL"};
    q.open();
    auto um = [&](const char* c) {
        data::Field& f = q.fieldByName(c);
        return !f.isNull() && f.asString() == "1";
    };
    Permissoes p{um("NO_INSERT"), um("NO_UPDATE"), um("NO_DELETE")};
    q.close();
    return p;
}

} // namespace bases
