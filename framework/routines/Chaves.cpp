#include "framework/routines/Chaves.h"

#include <filesystem>
#include <fstream>
#include <map>

#include "framework/routines/Arquivos.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Controls.h"

namespace U_KALDO {

using data::Value;

namespace {

bool listaCriada = false;

void paraCadaCaixa(ui::Control& grupo, const std::function<void(ui::CheckBox&)>& fn)
{
    ui::forEachControl(&grupo, [&](ui::Control* c) {
        if (c != &grupo)
            if (auto* cb = dynamic_cast<ui::CheckBox*>(c)) fn(*cb);
    });
}

// INI text: section -> key -> value (names case-insensitive, as INI files are read).
std::map<std::string, std::map<std::string, std::string>> leIni(const std::string& texto)
{
    std::map<std::string, std::map<std::string, std::string>> ini;
    std::string secao;
    size_t p = 0;
    while (p <= texto.size()) {
        size_t fim = texto.find('\n', p);
        std::string linha = rtl::trim(texto.substr(p, fim == std::string::npos ? std::string::npos : fim - p));
        p = fim == std::string::npos ? texto.size() + 1 : fim + 1;
        if (linha.empty() || linha[0] == ';') continue;
        if (linha.front() == '[' && linha.back() == ']') {
            secao = rtl::upper(linha.substr(1, linha.size() - 2));
            continue;
        }
        size_t igual = linha.find('=');
        if (igual != std::string::npos)
            ini[secao][rtl::upper(rtl::trim(linha.substr(0, igual)))] = rtl::trim(linha.substr(igual + 1));
    }
    return ini;
}

bool textoBooleano(const std::string& s, bool& out)
{
    if (rtl::sameText(s, "True")) { out = true; return true; }
    if (rtl::sameText(s, "False")) { out = false; return true; }
    int n = 0;
    if (rtl::tryStrToInt(s, n)) { out = n != 0; return true; }
    return false;
}

} // namespace

void LimpaClausulaIn(int chave)
{
    detail::executa({"DELETE KALDO.CLAUSULA_IN WHERE CHAVE = :Chave"}, {{"Chave", Value(chave)}});
}

namespace {

// The column of KALDO.CLAUSULA_IN that keeps a member of this kind.
std::string colunaDoMembro(const Value& valor)
{
    switch (valor.type()) {
    case data::ValueType::Integer:
    case data::ValueType::Float: return "NUMERO ) ";
    case data::ValueType::DateTime: return "DATA )";
    case data::ValueType::String: return "CARACTER ) ";
    default: throw rtl::Exception("Tipo de dado inválido!");
    }
}

} // namespace

void InsereClausulaIn(int chave, const Value& valor)
{
    // The member keeps its own type: the stored value does not depend on the session's
    // number and date settings.
    detail::executa({"INSERT INTO KALDO.CLAUSULA_IN ( CHAVE , ", colunaDoMembro(valor), "VALUES ( :CHAVE , :DADOS )"},
                    {{"CHAVE", Value(chave)}, {"DADOS", valor}});
}

void InsereClausulaIn(int chave, const std::vector<Value>& valores)
{
    std::vector<std::string> colunas;
    for (const Value& v : valores) colunas.push_back(colunaDoMembro(v));   // nothing written for a wrong member
    // Members of one kind, up to a hundred at a time, in one statement.
    constexpr size_t kPorVez = 100;
    for (size_t i = 0; i < valores.size();) {
        const std::string coluna = colunas[i];
        data::Query q("Data_Base");
        std::vector<std::string> sql = {"INSERT INTO KALDO.CLAUSULA_IN ( CHAVE , " + coluna};
        size_t n = 0;
        for (; i < valores.size() && n < kPorVez && colunas[i] == coluna; ++i, ++n)
            sql.push_back(std::string(n ? "UNION ALL " : "") + "SELECT :CHAVE, :DADOS" + std::to_string(n) + " FROM DUAL");
        q.sql = sql;
        q.paramByName("CHAVE").setValue(Value(chave));
        for (size_t k = 0; k < n; ++k) q.paramByName("DADOS" + std::to_string(k)).setValue(valores[i - n + k]);
        q.execSql();
    }
}

void MarcaJanelaListaCriada() { listaCriada = true; }
bool JanelaListaCriada() { return listaCriada; }
void LimpaJanelaListaCriada() { listaCriada = false; }

void Registra_Log_Kaldo(const std::string& log, const std::string& acao, const std::string& janela)
{
    Value ativa = ConfigValue("ativa_log_auditoria");
    if (ativa.isNull() || data::valueAsFloat(ativa) != 0) return;
    if (UsuarioAtual() == "KALDO") return;
    if (!listaCriada) return;
    // Inside the caller's transaction the row goes with it (a commit here would split the
    // caller's save); outside one it is committed at once, with what the session had pending,
    // so that no write is held when the caller goes back to the clerk.
    detail::semTransacao([&] {
        detail::executa({"begin",
                         " begin",
                         "  insert into KALDO.LOG_KALDO (USUARIO, DATA, FORM, ACTION, OBSERVACAO)",
                         "    values (USER, sysdate, :form, :action, :log ); ",
                         " EXCEPTION WHEN others THEN",
                         "   null;",
                         " end;",
                         "end;"},
                        {{"form", Value(janela)}, {"action", Value(acao)}, {"log", Value(log)}});
    });
}

void GravaPreferenciaUsuario(const std::string& janela, ui::Control& grupo)
{
    std::string ini;
    paraCadaCaixa(grupo, [&](ui::CheckBox& cb) {
        ini += "[" + cb.name() + "]\r\nChecked=" + (cb.checked() ? "True" : "False") + "\r\n\r\n";
    });
    auto q = std::make_unique<data::Query>("Data_Base");
    q->sql = {"BEGIN UPDATE KALDO.PREFERENCIA_USUARIO SET PREFERENCIA = :PREFERENCIA WHERE USERNAME = USER AND "
              "FORM = :FORM; IF SQL%NOTFOUND THEN INSERT INTO KALDO.PREFERENCIA_USUARIO ( ID_PREFERENCIA_USUARIO, "
              "USERNAME, FORM, PREFERENCIA) VALUES ( KALDO.SQ_PREFERENCIA_USUARIO.NEXTVAL, USER, :FORM, "
              ":PREFERENCIA ); END IF; END;"};
    q->paramByName("FORM").setString(janela);
    q->paramByName("PREFERENCIA").setBlob(data::Blob(ini.begin(), ini.end()));
    q->execSql();
}

void CarregaPreferenciaUsuario(const std::string& janela, ui::Control& grupo)
{
    Value v = detail::valor({"SELECT PREFERENCIA FROM KALDO.PREFERENCIA_USUARIO",
                             " WHERE USERNAME = USER AND FORM = :FORM"},
                            {{"FORM", Value(janela)}});
    std::string texto;
    if (v.type() == data::ValueType::Blob) texto.assign(v.blob().begin(), v.blob().end());
    else if (!v.isNull()) texto = data::valueAsString(v);

    // The text is also left in the temporary folder, as "<window>.INI".
    const std::string arquivo = PastaTemporaria() + NomeArquivoValido(janela) + ".INI";
    {
        std::ofstream out(arquivo, std::ios::binary | std::ios::trunc);
        out << texto;
        if (!out) throw rtl::Exception("Não foi possível gravar o arquivo " + arquivo);
    }

    auto ini = leIni(texto);
    paraCadaCaixa(grupo, [&](ui::CheckBox& cb) {
        auto s = ini.find(rtl::upper(cb.name()));
        if (s == ini.end()) return;
        auto k = s->second.find("CHECKED");
        bool marcado = false;
        if (k != s->second.end() && textoBooleano(k->second, marcado)) cb.setChecked(marcado);
    });
}

} // namespace U_KALDO
