/*
 * Turns the codes and answer texts of a recipient's manifestation into what screens, queries and
 * requests use. One event table feeds both the description lookup and its SQL form, so the two
 * agree on codes and texts. The other functions depend on their arguments alone: there is no
 * shared mutable state and no order of calls. Input that matches no rule gets a neutral result,
 * such as an empty text, Outra or Nenhuma, not an exception.
 */
#include "purchases/Manifestacao.h"

#include "platform/rtl/Text.h"

namespace purchases {

namespace {

struct Evento {
    const char* codigo;
    const char* descricao;
};
// Each event has two rows, a digit or X code and a letter code, with the same description. The
// texts go unescaped into SQL literals in SqlDescricaoEvento, so an apostrophe in one would break
// that statement.
constexpr Evento kEventos[] = {
    {"1", "Confirmação da Operação"}, {"CO", "Confirmação da Operação"}, {"2", "Ciência da Operação"},
    {"CC", "Ciência da Operação"},     {"3", "Desconhecimento"},          {"DO", "Desconhecimento"},
    {"4", "Operação não Realizada"},  {"OR", "Operação não Realizada"},  {"X", "Desacordo"},
    {"CX", "Cancelamento Desacordo"},
};

// Only "CX" depends on the flag; without it the code counts as unknown, giving "" in the lookup
// and NULL in the SQL.
bool incluido(const Evento& e, bool comCancelamento) { return comCancelamento || std::string_view(e.codigo) != "CX"; }

bool contem(std::string_view texto, std::string_view parte) { return texto.find(parte) != std::string_view::npos; }

} // namespace

std::string DescricaoEvento(std::string_view evento, bool comCancelamentoDesacordo) {
    for (const Evento& e : kEventos)
        if (incluido(e, comCancelamentoDesacordo) && evento == e.codigo) return e.descricao;
    return {};
}

// Gives DECODE(col, '1', 'Confirmação da Operação', 'CO', ..., NULL). The column goes in as SQL
// text, so it must be a column or expression, not a user's value.
std::string SqlDescricaoEvento(const std::string& coluna, bool comCancelamentoDesacordo) {
    std::string s = "DECODE(" + coluna;
    for (const Evento& e : kEventos)
        if (incluido(e, comCancelamentoDesacordo)) s += std::string(", '") + e.codigo + "', '" + e.descricao + "'";
    return s + ", NULL)";
}

// The position follows kEventosDialogo, so reordering that list means reordering this one. Items 4
// and 5 send the same types as items 1 and 0, so the type alone does not tell which item was
// chosen.
std::string TipoEventoManifesto(int itemIndex) {
    static const char* const tipos[] = {"2", "1", "3", "4", "1", "2"};
    return itemIndex >= 0 && itemIndex < 6 ? tipos[itemIndex] : "";
}

bool EnviaJustificativa(std::string_view especie, int itemIndex) {
    if (especie == "CTE") return true;
    return itemIndex == 2 || itemIndex == 3;
}

RespostaManifesto InterpretaResposta(std::string_view resposta, std::string_view delimitador) {
    // An empty delimiter is skipped, because the bare word "AUTORIZADA" would then match anywhere
    // in the answer.
    if ((!delimitador.empty() && contem(resposta, std::string("AUTORIZADA") + std::string(delimitador))) ||
        contem(resposta, "AUTORIZADA,"))
        return RespostaManifesto::Sucesso;
    // Tested before "REJEITADA", so an answer holding both texts counts as already executed.
    if (contem(resposta, "Duplicidade de evento")) return RespostaManifesto::JaExecutada;
    if (contem(resposta, "REJEITADA")) return RespostaManifesto::Rejeitada;
    if (contem(resposta, "EXCEPTION")) return RespostaManifesto::Excecao;
    return RespostaManifesto::Outra;
}

// The rules exclude one another through mde, xml, evento and ciencia. For example, mde "Sim", xml
// and cadastrado "Não", evento "CC" and ciencia "S" give Manifestado; the same document with
// cadastrado "Sim" gives Nenhuma.
LegendaImportacao LegendaDocumento(const EstadoDocumentoRecebido& d) {
    const bool sim = d.mde == "Sim", confirmado = d.mde == "Sim/Confirmado";
    const bool semXml = d.xml == "Não", naoCadastrado = d.cadastrado == "Não";
    const bool ciente = d.ciencia == "S";
    const std::string& e = d.evento;
    if (d.mde == "Não" && semXml && naoCadastrado && d.ciencia == "N") return LegendaImportacao::Pendente;
    if (sim && semXml && naoCadastrado && (e == "2" || e == "CC") && ciente) return LegendaImportacao::Manifestado;
    if (confirmado && semXml && naoCadastrado && (e == "1" || e == "CO") && ciente)
        return LegendaImportacao::ManifestadoConfirmado;
    if (sim && semXml && naoCadastrado && (e == "3" || e == "4" || e == "DO" || e == "OR") && ciente)
        return LegendaImportacao::ManifestadoDesconhecimento;
    if ((sim || confirmado) && d.xml == "Sim" && naoCadastrado && ciente) return LegendaImportacao::XmlBaixado;
    if ((sim || confirmado) && d.ciencia == "N") return LegendaImportacao::Pendente;
    return LegendaImportacao::Nenhuma;
}

bool DocumentoRiscado(std::string_view situacao) { return rtl::upperAccents(situacao) != "AUTORIZADA"; }

std::string EnderecoManager(std::string_view host, std::string_view porta) {
    std::string h = rtl::trim(host);
    std::string base = rtl::sameText(h.substr(0, 4), "http") ? h : "http://" + h;
    return base + ":" + std::string(porta);
}

} // namespace purchases
