/*
 * Answers small questions about the running session and its company, mostly with one short SELECT
 * per call. Single values go through valor, while abre or a Query object serves where the row
 * count or several columns matter. Names that cannot be bound are joined into the statement text,
 * and values travel as parameters. The time zone routines work together: one picks the zone from
 * the setting or the state, the other looks up the state and applies the result to the
 * workstation. Failures are handled per routine: some let the database error pass, some replace it
 * with their own message, and the logo lookup turns it into an empty result.
 */
#include "framework/routines/Sessao.h"

#include "platform/files/Settings.h"

#include <unistd.h>

#include <cctype>
#include <cstdlib>

#include "framework/routines/Consulta.h"
#include "framework/routines/Texto.h"
#include "platform/data/Field.h"
#include "platform/files/Settings.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"
#include "platform/rtl/TimeZone.h"
#include "platform/ui/Driver.h"

namespace U_KALDO {

using detail::abre;
using detail::valor;
using data::Value;

namespace {

// Null is passed through instead of being converted, so a caller can tell "no company set" from a
// company code of 0.
Value comoInteiro(const Value& v)
{
    return v.isNull() ? v : Value(static_cast<long long>(data::valueAsInteger(v)));
}

// Accepts letters, digits and the characters _ . $ #, so "KALDO.SEQ_X" passes while a blank,
// quote, parenthesis or semicolon fails. The loop variable is unsigned because std::isalnum is
// undefined for negative char values, which UTF-8 accents can produce.
bool identificador(const std::string& nome)
{
    if (nome.empty()) return false;
    for (unsigned char c : nome)
        if (!(std::isalnum(c) || c == '_' || c == '.' || c == '$' || c == '#')) return false;
    return true;
}

} // namespace

Value ConfigValue(const std::string& coluna)
{
    return valor({"SELECT " + coluna + " FROM KALDO.CONFIG_KALDO"});
}

std::vector<Value> ConfigValues(const std::vector<std::string>& colunas)
{
    // Sized before anything is read, so every normal return has one entry per requested column,
    // null where nothing was read.
    std::vector<Value> valores(colunas.size());
    // With no columns the statement would have an empty select list, which the database rejects.
    if (colunas.empty()) return valores;
    std::string lista;
    for (const auto& c : colunas) lista += (lista.empty() ? "" : ", ") + c;
    auto q = abre({"SELECT " + lista + " FROM KALDO.CONFIG_KALDO"});
    // Values are matched to columns by position, not by name, so the result keeps the caller's
    // order even if a column is requested twice.
    if (!q->isEmpty())
        for (size_t i = 0; i < colunas.size() && int(i) < q->fieldCount(); ++i) valores[i] = q->field(int(i)).value();
    return valores;
}

Value CurrentCompany() { return comoInteiro(valor({"SELECT KALDO.PKG_KALDO.GET_EMPRESA FROM DUAL"})); }

rtl::DateTime ServerDateTime() { return data::valueAsDateTime(valor({"SELECT SYSDATE FROM DUAL"})); }

std::string UsuarioAtual() { return data::valueAsString(valor({"SELECT USER FROM DUAL"})); }

std::int64_t CodigoUsuario() { return data::valueAsInteger(valor({"SELECT UID FROM DUAL"})); }

// The setting wins over the state. A name the zone database doesn't know raises an exception
// instead of falling back to the state, so a typing mistake is noticed and does not quietly shift
// the records' dates.
std::string FusoDaPlanta(const std::string& ufEmpresa) {
    const std::string ajuste = rtl::trim(files::installationSetting("BRENVO_FUSO_HORARIO", "FusoHorario"));
    if (!ajuste.empty() && !rtl::isKnownZone(ajuste))
        throw rtl::Exception("o fuso horário da planta (FusoHorario) \"" + ajuste +
                             "\" não existe no banco de fusos desta estação (tzdata): use um nome como "
                             "\"America/Sao_Paulo\", ou deixe-o vazio para o fuso do estado da empresa");
    return rtl::plantZone(ajuste, ufEmpresa);
}

// Works on the connection it is given instead of going through valor. A missing company row leaves
// the state empty, and then only the setting can supply a zone. If FusoDaPlanta throws, the
// workstation's zone has not been touched yet.
std::string AjustaFusoDaPlanta(data::Connection& c) {
    data::Params p;
    data::ResultSet r;
    c.execute("SELECT E.UF FROM KALDO_FIS.EMPRESA E WHERE E.CODIGO_EMPRESA = NVL(KALDO.PKG_KALDO.GET_EMPRESA, 1)", p, &r);
    const std::string uf = r.rows.empty() ? std::string() : data::valueAsString(r.rows[0].at(0));
    // without a setting or a company's state the workstation keeps the zone it has
    const std::string zona = FusoDaPlanta(uf);
    if (!zona.empty()) rtl::setWorkstationZone(zona);
    return rtl::workstationZone();
}

// MIN without GROUP BY yields exactly one row even for an empty table, in which case the value is
// null.
std::string NomeInstalacao()
{
    return data::valueAsString(valor({"SELECT UPPER(MIN(NAME)) FROM KALDO.PARAMETERS"}));
}

std::string NomeEstacao()
{
    const char* env = std::getenv("ClientName");
    std::string cliente = rtl::trim(env ? env : "");
    // The variable counts as a machine name only when it has at least 4 characters, is neither of
    // the two fixed texts and contains no "?" or "ÿ". Anything else falls through to the local
    // host name.
    if (!cliente.empty() && cliente != "Console" && cliente != "MS Sans Serif" && rtl::length(cliente) >= 4 &&
        cliente.find('?') == std::string::npos && cliente.find("ÿ") == std::string::npos)
        return rtl::upperAccents(cliente);
    // The zeroed buffer and the size less one leave a terminating zero whatever gethostname
    // writes.
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0) return std::string();
    // Positions start at 1 here: the first 15 characters are kept, so a longer host name is
    // shortened.
    return rtl::upperAccents(rtl::copy(host, 1, 15));
}

// The key is always sent as text, so for a numeric key column the database does the conversion.
// Without an ORDER BY, a key that matches several rows yields whichever one arrives first.
Value RetornaCampo(const std::string& tabela, const std::string& campo, const std::string& campoChave,
                   const std::string& condicao, const Value& chave)
{
    auto q = std::make_unique<data::Query>("Data_Base");
    q->sql.add("SELECT " + campo + " FROM " + tabela + " WHERE " + campoChave + " = :1");
    // The parentheses keep an OR inside the condition from escaping the key test: "A = 1 OR B = 2"
    // would otherwise also match rows with a different key.
    if (!condicao.empty()) q->sql.add("AND (" + condicao + ")");
    q->paramByName("1").setString(data::valueAsString(chave));
    q->open();
    if (q->isEmpty()) return Value();
    return q->field(0).value();
}

// Copies the first row into a parameter list of its own, so the result stays usable after the
// query is destroyed on return. Unlike RetornaCampo, it binds the key with the type the caller
// gave it.
std::unique_ptr<data::QueryParams> RetornaRegistro(const std::string& tabela, const std::string& campos,
                                                   const std::string& campoChave, const std::string& condicao,
                                                   const Value& chave)
{
    auto q = std::make_unique<data::Query>("Data_Base");
    q->sql.add("SELECT " + campos + " FROM " + tabela + " WHERE " + campoChave + " = :1");
    if (!condicao.empty()) q->sql.add("AND (" + condicao + ")");
    q->paramByName("1").setValue(chave);
    q->open();
    // nullptr means that no row matched; a row full of nulls still returns a list, with empty
    // texts.
    if (q->isEmpty()) return nullptr;
    auto lista = std::make_unique<data::QueryParams>();
    for (data::Field* f : q->fields()) {
        auto& p = lista->add(f->fieldName(), data::ParamDir::InOut, data::FieldType::String);
        p.setValue(Value(f->isNull() ? std::string() : f->asString()));
    }
    return lista;
}

// A role is enabled per session, so every new session needs this call again. SET ROLE also
// replaces the set of enabled roles: those not named in the statement are switched off for the
// session.
void HabilitaPapel(data::Database& db)
{
    std::string senha = files::rolePassword();
    if (senha.empty()) throw rtl::Exception("A senha do papel KALDO_USER não está configurada nesta instalação.");
    // The role password cannot be bound: it goes in as a quoted identifier, which it may not end.
    for (unsigned char ch : senha)
        if (ch == '"' || ch < 0x20) throw rtl::Exception("A senha do papel KALDO_USER configurada contém caracteres inválidos.");
    data::Params none;
    db.execute("SET ROLE KALDO_USER IDENTIFIED BY \"" + senha + "\"", none);
}

// Each successful call uses up a number: NEXTVAL is not undone by a rollback, so gaps in the
// series are normal.
std::int64_t ProximoSequencial(const std::string& sequence)
{
    const std::string nome = rtl::trim(sequence);
    // The name check sits inside the try so that a malformed name ends in the same message as a
    // sequence the database can't read.
    try {
        // The name goes into the statement text: only a plain (dotted) name is accepted.
        if (!identificador(nome)) throw rtl::Exception("invalid sequence name");
        return data::valueAsInteger(valor({"SELECT " + nome + ".NEXTVAL FROM DUAL"}));
    } catch (const std::exception&) {
        throw rtl::Exception("Sequence " + nome + " não existe!");
    }
}

std::string RazaoSocialEmpresa(std::int64_t empresa)
{
    // Zero and negative codes stand for all companies and are answered without a query.
    if (empresa <= 0) return "<Todas>";
    Value v = valor({"SELECT RAZAO_SOCIAL FROM KALDO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :EMPRESA"},
                    {{"EMPRESA", Value(static_cast<long long>(empresa))}});
    return rtl::upperAccents(data::valueAsString(v));
}

// Takes the image from a binary or a text column value, copying the text's bytes unchanged. An
// empty value, another type and a database error all end in nullopt, so the caller has a single
// "no logo" case to handle.
std::optional<data::Blob> LogotipoEmpresa()
{
    try {
        Value v = valor({"SELECT LOGOTIPO FROM KALDO_FIS.EMPRESA",
                         " WHERE CODIGO_EMPRESA = KALDO.PKG_KALDO.GET_EMPRESA"});
        if (v.type() == data::ValueType::Blob && !v.blob().empty()) return v.blob();
        if (v.type() == data::ValueType::String && !v.string().empty())
            return data::Blob(v.string().begin(), v.string().end());
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

std::string RamoAtividadeEmpresa(std::int64_t empresa)
{
    return data::valueAsString(valor({"SELECT RAMO_ATIVIDADE FROM KALDO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :EMPRESA"},
                                     {{"EMPRESA", Value(static_cast<long long>(empresa))}}));
}

int EntidadeAtiva(std::int64_t idEntidade)
{
    Value v = valor({"SELECT ATIVA FROM KALDO_VEN.ENTIDADE WHERE ID_ENTIDADE = :ID_ENTIDADE"},
                    {{"ID_ENTIDADE", Value(static_cast<long long>(idEntidade))}});
    return int(data::valueAsInteger(v));
}

std::string MensagemErroPkg(const std::string& texto)
{
    std::string m = data::valueAsString(valor({"SELECT KALDO.PKG_ERRO.MENSAGEM_PKG(:TEXTO) FROM DUAL"},
                                              {{"TEXTO", Value(texto)}}));
    // RemoveEspacos is used only for the test: a translated message is returned with its own
    // blanks, and one made of blanks alone gives way to the original text.
    return Rotinas::RemoveEspacos(m).empty() ? texto : m;
}

int VerificaLiberacaoVencimento(const std::string& numeroTitulo, const std::string& usuarioLiberacao,
                                rtl::DateTime vencimento, std::int64_t fornecedor, std::int64_t empresa)
{
    Value v = valor({"SELECT KALDO_FIN.PKG_TITULO_PAGAR.LiberacaoVencimentoPagar(:EMPRESA, :FORNECEDOR,",
                     " :TITULO, :USUARIO, :VENCIMENTO) FROM KALDO.DUAL"},
                    {{"EMPRESA", Value(static_cast<long long>(empresa))},
                     {"FORNECEDOR", Value(static_cast<long long>(fornecedor))},
                     {"TITULO", Value(numeroTitulo)},
                     {"USUARIO", Value(usuarioLiberacao)},
                     {"VENCIMENTO", Value(vencimento)}});
    return int(data::valueAsInteger(v));
}

// The package function is evaluated once per row of KALDO.CONFIG_KALDO, so that table needs a row
// for a formatted number to come back.
std::string FormataNumeroTituloReceber(const std::string& numeroTitulo, const std::string& separador,
                                       const std::string& formato, int parcela, std::int64_t empresa)
{
    Value v = valor({"SELECT KALDO_FIN.PKG_TITULO_RECEBER.formatanumerotituloreceber(:EMPRESA, :NUMERO,",
                     " :PARCELA, :SEPARADOR, :FORMATO) FROM KALDO.CONFIG_KALDO"},
                    {{"EMPRESA", Value(static_cast<long long>(empresa))},
                     {"NUMERO", Value(numeroTitulo)},
                     {"PARCELA", Value(parcela)},
                     {"SEPARADOR", Value(separador)},
                     {"FORMATO", Value(formato)}});
    return data::valueAsString(v);
}

// The all-nines placeholder is turned down without asking the database. For other texts only the
// answer "N" means invalid.
bool CNPJValido(const std::string& cnpj)
{
    if (cnpj == "99.999.999/9999-99") return false;
    Value v = valor({"/*PRG#4370*/ SELECT KALDO_MAT.CNPJ(:CNPJ) VALIDO FROM DUAL"}, {{"CNPJ", Value(cnpj)}});
    return data::valueAsString(v) != "N";
}

// The resource name must match in full, the API name only in part, both ignoring case: "frete"
// finds an API named "API FRETE SUL". An API without a URL does not count as configured.
bool IntegracaoApiConfigurada(const std::string& api, const std::string& recurso)
{
    Value v = valor({"SELECT COUNT(*) FROM KALDO_MAT.INTEGRACAO_API A",
                     " JOIN KALDO_MAT.INTEGRACAO_RECURSO R ON R.ID_INTEGRACAO_API = A.ID_INTEGRACAO_API",
                     " WHERE UPPER(R.NOME_RECURSO) = UPPER(:RECURSO)",
                     "   AND INSTR(UPPER(A.NOME), UPPER(:API)) > 0",
                     "   AND A.URL IS NOT NULL"},
                    {{"RECURSO", Value(recurso)}, {"API", Value(api)}});
    return data::valueAsInteger(v) > 0;
}

bool CategoriaPedidoAtiva(std::int64_t categoria)
{
    if (categoria == 0) return true;
    // Opened as a query, not read through valor, because a missing row and an ATIVA of 0 lead to
    // different messages. A null ATIVA is read as 0, hence as disabled.
    auto q = abre({"SELECT NVL(ATIVA, 0) ATIVA FROM KALDO_VEN.CATEGORIA_PEDIDO",
                   " WHERE SEQUENCIAL_CATEGORIA_PEDIDO = :CATEGORIA"},
                  {{"CATEGORIA", Value(static_cast<long long>(categoria))}});
    if (q->isEmpty()) {
        ui::messageBox("Categoria não cadastrada!", "Atenção", ui::MsgType::Warning, ui::Buttons_OK);
        return false;
    }
    if (q->fieldByName("ATIVA").asInteger() == 0) {
        ui::messageBox("Atenção! Esta categoria está desativada!", "Atenção", ui::MsgType::Error, ui::Buttons_OK);
        return false;
    }
    return true;
}

bool VerificaPermissao(const std::string&, const std::string&) { return true; }

void VerificaPermissaoCTe()
{
    Value v = valor({"SELECT NVL(CTE_PERMITIR_FATURAR, 1) FROM KALDO_RH.FUNCIONARIO WHERE USERNAME = USER"});
    // Refusal takes an employee row holding 0. A null column becomes 1 in the query, and a user
    // without a row gives null; both return here.
    if (!v.isNull() && data::valueAsInteger(v) != 0) return;
    ui::messageDlg("O seu Usuário não tem Permissão para Manifestar um CTe (Cadastro de Funcionário aba "
                   "\"Permissões\" sub-aba \"CTe\". Por Favor Verifique!",
                   ui::MsgType::Warning, ui::Buttons_OK);
    // Raised after the dialog is closed, so the caller's action stops with the reason already
    // shown.
    throw rtl::Abort();
}

// An ordinary function, unlike the ?: operator: both alternatives are evaluated before the call,
// so neither may rely on the condition to be valid.
Value IIf(const Value& condicao, const Value& verdadeiro, const Value& falso)
{
    return data::valueAsBoolean(condicao) ? verdadeiro : falso;
}

Value Nvl(const Value& v, const Value& padrao) { return v.isNull() ? padrao : v; }

} // namespace U_KALDO
