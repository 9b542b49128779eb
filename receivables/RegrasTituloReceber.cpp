/*
 * Prepares the title window's search, ordering and approval display as plain data, and checks a
 * title against its supplier advance. A field's position in the table selects its operators, and
 * the chosen operator is then written into the tagged criterion lines of the SQL.
 * GaranteMarcadorOrdenacao separately leaves the query with a marker where an ordering can be
 * inserted.
 */
#include "receivables/RegrasTituloReceber.h"

#include <cctype>

#include "framework/bases/Clausulas.h"
#include "framework/routines/SqlTexto.h"
#include "payables/Regras.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"

namespace receber {

// The position is the field's identity: OperadoresCampo looks fields up by index, so reordering
// rows changes which operators a caller gets. The last row has no column because it is a period.
const std::array<CampoPesquisa, 22> kCamposPesquisa{{
    {"Numero Titulo", "NUMERO_TITULO", TipoCampo::Texto},
    {"Chave", "CHAVE", TipoCampo::Numero},
    {"Codigo Especie", "CODIGO_ESPECIE", TipoCampo::Texto},
    {"Numero Titulo Banco", "NUMERO_TITULO_BANCO", TipoCampo::Texto},
    {"Favorecido", "FAVORECIDO", TipoCampo::Texto},
    {"Nome Fantasia Cliente", "NOME_FANTAZIA", TipoCampo::Texto},
    {"Nota Saida", "nota_saida", TipoCampo::Numero},
    {"Data Emissao", "DATA_EMISSAO", TipoCampo::Data},
    {"Data Vencimento", "DATA_VENCIMENTO", TipoCampo::Data},
    {"Vencimento Original", "DATA_VENCIMENTO_ORIGINAL", TipoCampo::Data},
    {"Data Baixa", "DATA_BAIXA", TipoCampo::Data},
    {"Valor", "VALOR", TipoCampo::Numero},
    {"Agente", "AGENTE", TipoCampo::Texto},
    {"Conta Contabil - Empenho", "EMPENHO", TipoCampo::Texto},
    {"Borderô", "BORDERO", TipoCampo::NumeroOuZero},
    {"Código Cliente", "CODIGO_CLIENTE", TipoCampo::Texto},
    {"Invoice", "NUMERO_INVOICE", TipoCampo::Texto},
    {"No. Ordem Venda", "NUMERO_ORDEM_VENDA", TipoCampo::NumeroOuZero},
    {"No. Referência Frigorífico", "NUMERO_REFERENCIA_FRIGORIFICO", TipoCampo::Texto},
    {"No. Referência Cliente", "NUMERO_REFERENCIA_CLIENTE", TipoCampo::Texto},
    {"Boleto Gerado", "GERADO", TipoCampo::Texto},
    {"Data Vencimento (Período)", "", TipoCampo::Periodo},
}};

// An index outside the table, such as -1 for no selection, gives an empty list. Texts also get the
// three LIKE searches, a period only "Entre", and numbers and dates just the comparisons.
std::vector<std::string> OperadoresCampo(int indiceCampo) {
    if (indiceCampo < 0 || indiceCampo >= int(kCamposPesquisa.size())) return {};
    switch (kCamposPesquisa[size_t(indiceCampo)].tipo) {
    case TipoCampo::Texto: return {"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"};
    case TipoCampo::Periodo: return {"Entre"};
    default: return {"=", "<", "<=", ">", ">=", "<>"};
    }
}

// Built once on first use and shared afterwards. The blocks of fields 0 to 21 come first, then the
// lettered ones, with U between D and E.
const std::vector<std::string>& CriteriosPesquisa() {
    static const std::vector<std::string> todos = [] {
        std::vector<std::string> v;
        for (int i = 0; i <= 21; ++i) v.push_back(pagar::BlocoCampo(i));
        for (const char* t : {"A", "B", "C", "D", "U", "E", "F"}) v.push_back(std::string("CRITERIO-") + t);
        return v;
    }();
    return todos;
}

std::vector<std::string> AplicaOperador(std::vector<std::string> linhas, const std::string& tag,
                                        const std::string& operador) {
    // Checked before any line changes, so an unknown operator stops the search instead of leaving
    // "==" in the SQL.
    const std::string novo = bases::OperadorPesquisa(operador);
    if (novo.empty()) throw rtl::Exception("Selecione um operador da lista para a pesquisa!");
    // Only lines holding the tag change; the "==" of other criteria waits for its own call.
    for (std::string& l : linhas)
        if (l.find(tag) != std::string::npos) l = U_KALDO::SubstituiTexto(l, "==", novo);
    return linhas;
}

// Maps typed variants such as "sim" or " NAO " to the exact spelling; other text returns
// untouched, spaces included.
std::string NormalizaGerado(const std::string& texto) {
    const std::string t = rtl::upperAccents(rtl::trim(texto));
    if (t == "SIM") return "Sim";
    if (t == "NÃO" || t == "NAO") return "Não";
    return texto;
}

// The columns keep the order given, the first being the main one; an empty list gives empty text.
std::string Ordenacao(const std::vector<std::pair<std::string, bool>>& colunas) {
    std::string r;
    for (const auto& [campo, desc] : colunas) {
        if (!r.empty()) r += ",";
        r += campo + (desc ? " DESC " : " ASC");
    }
    return r;
}

namespace {

// Where the text's own ORDER BY starts: the first outside parentheses, strings and comments
// (one inside a wrapping SELECT * FROM (...) belongs to the inner query); npos when none.
std::pair<size_t, size_t> ordemExterna(const std::vector<std::string>& linhas) {
    // Depth and comment state live across lines, since a subquery or a block comment may span
    // several.
    int nivel = 0;
    bool comentario = false;
    for (size_t i = 0; i < linhas.size(); ++i) {
        const std::string& l = linhas[i];
        // Positions found in the uppercase copy are used on the original line, so both must have
        // the same length.
        const std::string u = rtl::upperAccents(l);
        for (size_t p = 0; p < l.size(); ++p) {
            if (comentario) {
                if (l.compare(p, 2, "*/") == 0) comentario = false, ++p;
                continue;
            }
            const char c = l[p];
            if (l.compare(p, 2, "/*") == 0) comentario = true, ++p;
            else if (l.compare(p, 2, "--") == 0) break;
            else if (c == '\'') {
                // Skips to the closing quote, so parentheses inside a string don't alter the
                // depth. A doubled quote simply ends one string and starts the next.
                for (++p; p < l.size() && l[p] != '\''; ++p) {}
            } else if (c == '(') ++nivel;
            else if (c == ')') --nivel;
            else if (nivel == 0 && u.compare(p, 8, "ORDER BY") == 0 &&
                     (p == 0 || !(std::isalnum(static_cast<unsigned char>(l[p - 1])) || l[p - 1] == '_')))
                return {i, p};
        }
    }
    return {std::string::npos, std::string::npos};
}

} // namespace

std::vector<std::string> GaranteMarcadorOrdenacao(std::vector<std::string> linhas) {
    // A text that already has the marker is returned as it is, its own ORDER BY included.
    for (const std::string& l : linhas)
        if (l.find("/*ORDENACAO*/") != std::string::npos) return linhas;
    auto [i, p] = ordemExterna(linhas);
    if (i != std::string::npos) {
        // Everything from the outer ORDER BY onwards goes, later lines too; otherwise the ordering
        // put at the marker would be a second one.
        linhas[i].erase(p);
        linhas.resize(i + 1);
    }
    linhas.push_back("");
    linhas.push_back("/*ORDENACAO*/");
    return linhas;
}

std::optional<std::string> RessarcimentoExcedido(double valorTitulo, const Adiantamento& a) {
    auto cent = [](double v) { return pagar::ArredondaValor(2, v); };
    // Rounded to cents so that binary residue can't cause a refusal. With 500 paid, 300 in other
    // titles and an advance of 1000, a title of 200 reaches exactly 1000 and passes; one of 250
    // gives the message.
    if (cent(valorTitulo + cent(a.valorPago) + cent(a.totalTitulo)) <= cent(a.valorAdiantamento)) return std::nullopt;
    auto f = [](double v) { return rtl::formatFloat("####0.00", v); };
    return "Este título pertence a um Adiantamento de Fornecedores do dia " + a.dataCriacao +
           ".A somatória dos ressarcimentos: " + f(cent(a.totalTitulo) + valorTitulo) +
           " com valor compensado :" + f(cent(a.valorPago)) + ", ultrapassa o valor do adiantamento:" +
           f(cent(a.valorAdiantamento)) + ". Por Favor, verifique!";
}

// An empty situation is shown with the label and colours of "P", yet its button offers the return
// to editing.
PainelAprovacao Aprovacao(const std::string& situacao) {
    const std::string s = situacao.empty() ? "P" : situacao;
    PainelAprovacao p;
    // the button reads the stored situation: an empty one is not "P" for it
    if (situacao == "P") {
        p.botao = "Enviar Aprovação";
        p.dica = "Enviar Título para Aprovação";
    } else {
        p.botao = "Retornar Edição";
        p.dica = "Retornar Enviar Título Edição";
    }
    p.rotulo = s == "R" ? "Reprovação" : "Aprovação";
    if (s == "N") {
        p.fundo = ui::clYellow;
        p.fonte = ui::clBlack;
    } else if (s == "A") {
        p.fundo = ui::rgb(0, 158, 15);
        p.fonte = ui::clWhite;
    } else if (s == "R") {
        p.fundo = ui::clRed;
        p.fonte = ui::clWhite;
    } else {
        // "P" and any unknown situation share this blue.
        p.fundo = ui::rgb(43, 120, 228);
        p.fonte = ui::clWhite;
    }
    return p;
}

} // namespace receber
