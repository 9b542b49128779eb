// The numbering counters of the stand-in and what their and the fiscal documents' unique keys
// meet on a database of an older stand-in.
//
// A number is taken by updating the counter's row before it is read: the row stays locked
// until the transaction ends, so a second session taking the same key's next number waits and
// then reads the number after it; a transaction takes its numbers as late as it can. A key without a row gets one inserted; the unique key makes
// a second session's insert wait for the first one's transaction and then fail (ORA-00001),
// and that session updates the row the first one made.
#include "database/Numeracao.h"

#include <cctype>

#include "platform/data/Field.h"

namespace standin {

const Contador kNumeracaoNotaSaida{
    "KALDO_MAT.NUMERACAO_NOTA_SAIDA",
    {"CODIGO_EMPRESA", "SERIE"},
    "ULTIMO_NUMERO",
    // the series' invoices and the company's own entry invoices (returns it issues) share it
    "SELECT GREATEST(NVL((SELECT MAX(NOTA_SAIDA) FROM KALDO_MAT.NOTA_SAIDA WHERE CODIGO_EMPRESA = :C0 AND SERIE = :C1), 0), "
    "NVL((SELECT MAX(NOTA_ENTRADA) FROM KALDO_MAT.NOTA_ENTRADA WHERE CODIGO_EMPRESA = :C0 AND SERIE = :C1 "
    "AND ORIGEM = 'D'), 0)) FROM DUAL"};

const Contador kNumeracaoMDFe{
    "KALDO_FIS.NUMERACAO_MDFE",
    {"CODIGO_EMPRESA", "SERIE"},
    "ULTIMO_NUMERO",
    "SELECT MAX(NUMERO_MDFE) FROM KALDO_FIS.MDFE WHERE CODIGO_EMPRESA = :C0 AND SERIE = :C1"};

const Contador kNumeracaoCTRC{
    "KALDO_PEC.NUMERACAO_CTRC",
    {"CODIGO_EMPRESA"},
    "ULTIMO_NUMERO",
    "SELECT MAX(NUMERO_CTRC) FROM KALDO_PEC.FRETE_CTRC WHERE CODIGO_EMPRESA = :C0"};

const Contador kNossoNumeroBanco{"KALDO_FIN.BANCO", {"CODIGO_BANCO"}, "NUMERO_BOLETO", "", "0"};

const Contador kNossoNumeroConta{
    "KALDO_FIN.CONTA_CORRENTE", {"SEQUENCIAL_CONTA_CORRENTE"}, "NUMERO_BOLETO", "", "NVL(NOSSO_NUMERO_INI, 1) - 1"};

namespace {

// The counters whose rows the stand-in makes.
const Contador* const kContadores[] = {&kNumeracaoNotaSaida, &kNumeracaoMDFe, &kNumeracaoCTRC};

// The bind of the key's i-th column: C0, C1, ...
std::string nomeChave(size_t i) {
    std::string n = "C";
    n += std::to_string(i);
    return n;
}

std::string ondeChave(const Contador& c) {
    std::string w;
    for (size_t i = 0; i < c.chave.size(); ++i) w += (i ? " AND " : "") + c.chave[i] + " = :" + nomeChave(i);
    return w;
}

std::string valoresChave(const Contador& c) {
    std::string v;
    for (size_t i = 0; i < c.chave.size(); ++i) {
        v += ':';
        v += nomeChave(i);
        v += ", ";
    }
    return v;
}

std::string colunas(const std::vector<std::string>& cs) {
    std::string out;
    for (const auto& c : cs) out += (out.empty() ? "" : ", ") + c;
    return out;
}

std::string upper(std::string s) {
    for (auto& ch : s) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// CREATE UNIQUE INDEX S.NOME ON S.TABELA (A, B): the index's name, its table and columns (or
// expressions of one column: CASE WHEN ... THEN A END).
struct Chave {
    std::string nome, tabela;
    std::vector<std::string> colunas;
};

bool identificador(const std::string& s) {
    return !s.empty() && s.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") == std::string::npos;
}

// The column an expression of the key shows: CASE WHEN ... THEN A END shows A.
std::string nomeColuna(const std::string& e) {
    size_t then = e.rfind(" THEN "), fim = e.rfind(" END");
    if (e.rfind("CASE ", 0) == 0 && then != std::string::npos && fim != std::string::npos && fim > then) {
        std::string col = trim(e.substr(then + 6, fim - then - 6));
        if (identificador(col)) return col;
    }
    return e;
}

bool chaveDe(const std::string& ddl, Chave& k) {
    const std::string u = upper(ddl);
    const std::string inicio = "CREATE UNIQUE INDEX ";
    size_t a = u.find(inicio), on = u.find(" ON "), abre = u.find('('), fecha = u.rfind(')');
    if (a == std::string::npos || on == std::string::npos || abre == std::string::npos || fecha == std::string::npos ||
        abre > fecha)
        return false;
    k.nome = trim(u.substr(a + inicio.size(), on - a - inicio.size()));
    k.tabela = trim(u.substr(on + 4, abre - on - 4));
    std::string lista = u.substr(abre + 1, fecha - abre - 1);
    int nivel = 0;
    size_t i = 0;
    for (size_t v = 0; v <= lista.size(); ++v) {
        if (v < lista.size() && lista[v] == '(') ++nivel;
        else if (v < lista.size() && lista[v] == ')') --nivel;
        else if (v == lista.size() || (lista[v] == ',' && nivel == 0)) {
            std::string col = trim(lista.substr(i, v - i));
            if (col.empty()) return false;
            k.colunas.push_back(col);
            i = v + 1;
        }
    }
    return !k.colunas.empty();
}

const Contador* contadorDe(const std::string& tabela) {
    for (const Contador* c : kContadores)
        if (c->tabela == tabela) return c;
    return nullptr;
}

// A counter's keys held by more than one row become one row, with the highest last number.
void juntaRepetidos(data::Connection& c, const Contador& k) {
    data::Params nenhum;
    data::ResultSet r;
    const std::string cs = colunas(k.chave);
    c.execute("SELECT " + cs + ", MAX(" + k.ultimo + ") FROM " + k.tabela + " GROUP BY " + cs + " HAVING COUNT(*) > 1",
              nenhum, &r);
    for (const auto& linha : r.rows) {
        data::Params p;
        for (size_t i = 0; i < k.chave.size(); ++i) p[nomeChave(i)].value = linha[i];
        p["U"].value = linha.back();
        c.execute("DELETE FROM " + k.tabela + " WHERE " + ondeChave(k), p);
        c.execute("INSERT INTO " + k.tabela + " (" + cs + ", " + k.ultimo + ") VALUES (" + valoresChave(k) + ":U)", p);
    }
}

} // namespace

long long proximoNumero(dialect::Session& s, const Contador& c, const std::vector<data::Value>& chave, int quantos) {
    data::Params p;
    for (size_t i = 0; i < c.chave.size(); ++i) {
        if (i >= chave.size() || chave[i].isNull())
            throw data::DatabaseError("ORA-01400", "cannot insert NULL into (" + c.tabela + "." + c.chave[i] + ")");
        p[nomeChave(i)].value = chave[i];
    }
    p["QUANTOS"].value = data::Value(quantos);
    const std::string onde = ondeChave(c);
    const std::string atualiza =
        "UPDATE " + c.tabela + " SET " + c.ultimo + " = NVL(" + c.ultimo + ", " + c.vazio + ") + :QUANTOS WHERE " + onde;
    if (s.execute(atualiza, p) == 0) {
        if (c.usado.empty()) throw data::DatabaseError("ORA-01403", "no data found (" + c.tabela + ")", atualiza);
        try {
            s.execute("INSERT INTO " + c.tabela + " (" + colunas(c.chave) + ", " + c.ultimo + ") SELECT " + valoresChave(c) +
                          "NVL((" + c.usado + "), 0) + :QUANTOS FROM DUAL",
                      p);
        } catch (const data::DatabaseError& e) {
            // another session made the key's row meanwhile (and has ended): the numbers after its
            if (e.code() != "ORA-00001" || s.execute(atualiza, p) == 0) throw;
        }
    }
    data::ResultSet r;
    s.execute("SELECT " + c.ultimo + " FROM " + c.tabela + " WHERE " + onde, p, &r);
    return data::valueAsInteger(r.rows.at(0).at(0));
}

void chaveUnicaRecusada(data::Connection& c, const std::string& ddl, const data::DatabaseError& e) {
    Chave k;
    if ((e.code() != "ORA-00001" && e.code() != "ORA-01452") || !chaveDe(ddl, k)) throw e;
    if (const Contador* contador = contadorDe(k.tabela); contador && contador->chave == k.colunas) {
        juntaRepetidos(c, *contador);
        data::Params nenhum;
        c.execute(ddl, nenhum);
        return;
    }
    // Documents: which numbers repeat, for someone to correct.
    const std::string cs = colunas(k.colunas);
    std::string preenchidas;
    for (const auto& col : k.colunas) preenchidas += (preenchidas.empty() ? "" : " AND ") + col + " IS NOT NULL";
    data::Params nenhum;
    data::ResultSet r;
    c.execute("SELECT " + cs + ", COUNT(*) FROM " + k.tabela + " WHERE " + preenchidas + " GROUP BY " + cs +
                  " HAVING COUNT(*) > 1 ORDER BY " + cs,
              nenhum, &r);
    std::string repetidas, nomes;
    for (const auto& col : k.colunas) nomes += (nomes.empty() ? "" : ", ") + nomeColuna(col);
    for (size_t i = 0; i < r.rows.size() && i < 5; ++i) {
        std::string linha;
        for (size_t j = 0; j < k.colunas.size(); ++j)
            linha += (j ? ", " : "") + nomeColuna(k.colunas[j]) + " " + data::valueAsString(r.rows[i][j]);
        repetidas += (i ? "; " : "") + linha + " (" + data::valueAsString(r.rows[i].back()) + " linhas)";
    }
    if (r.rows.size() > 5) repetidas += "; e mais " + std::to_string(r.rows.size() - 5);
    throw data::DatabaseError(
        "ORA-01452",
        "A base de dados não pôde ser atualizada: a chave única " + k.nome + " de " + k.tabela + " (" + nomes +
            ") não pode ser criada porque há números repetidos: " + (repetidas.empty() ? std::string("?") : repetidas) +
            ". Cada documento fiscal tem o seu número: corrija os documentos repetidos e abra o programa de novo.",
        ddl);
}

} // namespace standin
