/*
 * Edits the SQL text held by queries and manages the state of datasets around a reopen or a close.
 * Block switching, line-wise replacement and plain text replacement share one replace loop, which
 * never rescans what it has just inserted. The two routines that edit a query write the SQL back
 * only when it really changed.
 */
#include "framework/routines/SqlTexto.h"

#include "platform/data/Field.h"
#include "platform/rtl/Text.h"

namespace U_KALDO {

namespace {

// The search resumes after the inserted text; otherwise replacing ":" by "::" would find its own
// output and never end. An empty search text matches at every position, so it is refused first.
void trocaTudo(std::string& s, const std::string& de, const std::string& para)
{
    if (de.empty()) return;
    for (size_t p = s.find(de); p != std::string::npos; p = s.find(de, p + para.size())) s.replace(p, de.size(), para);
}

} // namespace

void AtivaBlocoSQL(data::Query& query, const std::vector<std::string>& blocos, bool ativa)
{
    std::string texto = query.sql.text();
    for (const std::string& t : blocos) {
        const std::string a = ativa ? "/*" + t + "(R)" : "/*" + t + "(I)*/";
        const std::string b = ativa ? t + "(R)*/" : "/*" + t + "(F)*/";
        const std::string c = ativa ? "/*" + t + "(I)*/" : "/*" + t + "(R)";
        const std::string d = ativa ? "/*" + t + "(F)*/" : t + "(R)*/";
        size_t inicio = 0;
        for (;;) {
            const size_t pa = texto.find(a, inicio);
            if (pa == std::string::npos) break;
            const size_t pb = texto.find(b, pa + a.size());
            // An opening marker without its closing one leaves the rest of the text unchanged for
            // this tag.
            if (pb == std::string::npos) break;
            std::string bloco = texto.substr(pa, pb + b.size() - pa);
            trocaTudo(bloco, a, c);
            trocaTudo(bloco, b, d);
            // Applies to every colon in the block, not only those of parameters: 'HH24:MI' becomes
            // 'HH24::MI' when switched off and returns to its old form when switched on.
            if (ativa) trocaTudo(bloco, "::", ":");
            else trocaTudo(bloco, ":", "::");
            texto = texto.substr(0, pa) + bloco + texto.substr(pb + b.size());
            // Continues behind the rewritten block, whose length may differ from the old one.
            inicio = pa + bloco.size();
        }
    }
    if (texto != query.sql.text()) query.sql.setText(texto);
}

void SubstituiTextoSQL(data::Query& query, const std::string& antigo, const std::string& novo)
{
    // Lines are handled one at a time, so a search text that runs across a line break is not
    // found.
    std::vector<std::string> linhas = query.sql.lines();
    for (auto& l : linhas) trocaTudo(l, antigo, novo);
    if (linhas != query.sql.lines()) query.sql = linhas;
}

std::string SubstituiTexto(const std::string& texto, const std::string& antigo, const std::string& novo)
{
    std::string s = texto;
    trocaTudo(s, antigo, novo);
    return s;
}

std::string TextoEmLinhaUnica(const std::string& texto)
{
    data::Strings linhas;
    linhas.setText(texto);
    std::string out;
    for (const auto& l : linhas.lines()) out += rtl::trim(l) + " ";
    return rtl::trim(out);
}

// Empty pieces are kept: "a;;b" split at ";" gives "a", "" and "b", and "a;" gives "a" and "". A
// text with nothing but line breaks gives an empty list. Working in UTF-32 lets an accented
// character serve as one separator.
std::vector<std::string> SeparaTexto(const std::string& texto, const std::string& separadores)
{
    std::vector<std::string> out;
    std::u32string s;
    for (char32_t c : rtl::toUtf32(texto))
        if (c != U'\r' && c != U'\n') s += c;
    if (s.empty()) return out;
    const std::u32string seps = rtl::toUtf32(separadores);
    std::u32string atual;
    for (char32_t c : s) {
        if (seps.find(c) != std::u32string::npos) {
            out.push_back(rtl::toUtf8(atual));
            atual.clear();
        } else {
            atual += c;
        }
    }
    out.push_back(rtl::toUtf8(atual));
    return out;
}

data::Query& AbreQuery(std::unique_ptr<data::Query>& query, const std::string& sql)
{
    auto q = std::make_unique<data::Query>("Data_Base");
    q->sql.setText(sql);
    q->open();
    // Assigned only after a successful open: if the SQL fails, the caller keeps its previous
    // query. The returned reference lasts as long as that query stays in the pointer.
    query = std::move(q);
    return *query;
}

void ReabreDataSet(data::Dataset& dataset)
{
    // The position must be taken before the close. If the record is gone after reopening, the
    // dataset stays where open put it.
    const data::Bookmark marca = dataset.active() ? dataset.bookmark() : data::Bookmark{};
    dataset.close();
    dataset.open();
    if (!dataset.isEmpty() && marca.valid() && dataset.bookmarkValid(marca)) dataset.gotoBookmark(marca);
}

bool RegistroAlterado(const data::Dataset* query)
{
    if (!query || !query->active()) return false;
    // A new row in an empty dataset still counts, hence the exception for the Insert state.
    if (query->isEmpty() && query->state() != data::DatasetState::Insert) return false;
    for (data::Field* f : query->fields()) {
        // Blob and memo fields are judged by their modified flag, in any state, instead of
        // comparing their contents.
        if (f->dataType() == data::FieldType::Blob || f->dataType() == data::FieldType::Memo) {
            if (f->modified()) return true;
            continue;
        }
        switch (query->state()) {
        case data::DatasetState::Edit:
            if (data::valueAsString(f->newValue()) != data::valueAsString(f->oldValue())) return true;
            break;
        case data::DatasetState::Insert:
            if (!f->isNull()) return true;
            break;
        default: break;
        }
    }
    return false;
}

void FechaQueries(const std::vector<data::Dataset*>& queries)
{
    for (data::Dataset* q : queries)
        if (q && q->active()) q->close();
}

} // namespace U_KALDO
