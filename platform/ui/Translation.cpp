/*
 * Keeps one active language for the program and a list of the living translators. A translator
 * enters the list when constructed and leaves it when destroyed, and setActiveLanguage runs
 * through the list to apply the new language. Captions, hints and setters are pushed to their
 * targets; free strings are looked up when asked for.
 */
#include "platform/ui/Translation.h"

#include <algorithm>

#include "platform/ui/Controls.h"

namespace ui {

namespace {
int& language() {
    static int lang = LangPortuguese;
    return lang;
}
// The vector is never freed, so a translator destroyed late in program exit can still take itself
// off the list.
std::vector<Translator*>& live() {
    static auto* v = new std::vector<Translator*>;
    return *v;
}
} // namespace

int activeLanguage() { return language(); }

void setActiveLanguage(int lang) {
    if (lang < LangPortuguese || lang > LangEnglish) lang = LangPortuguese;
    // Stored before the loop, so a setter that asks for a string or registers a text already gets
    // the new language. The loop runs over a copy, which stays valid if a new translator joins the
    // list meanwhile.
    language() = lang;
    for (Translator* t : std::vector<Translator*>(live())) t->translate(lang);
}

const std::string& Texts::in(int lang) const {
    if (lang == LangSpanish && !es.empty()) return es;
    if (lang == LangEnglish && !en.empty()) return en;
    return pt;
}

Translator::Translator(Component* owner) : Component(owner) { live().push_back(this); }

Translator::~Translator() {
    auto& v = live();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

// Under Portuguese nothing is set, and the control keeps its present text until the language
// changes. Otherwise all entries are applied again, including the new one. The control is kept as
// a raw pointer and must be alive at each translate.
void Translator::addCaption(Control* c, Texts t) {
    entries_.push_back({What::Caption, c, std::move(t), {}});
    if (activeLanguage() != LangPortuguese) translate(activeLanguage());
}

void Translator::addHint(Control* c, Texts t) {
    entries_.push_back({What::Hint, c, std::move(t), {}});
    if (activeLanguage() != LangPortuguese) translate(activeLanguage());
}

void Translator::addCaption(MenuItem* m, Texts t) {
    entries_.push_back({What::MenuCaption, m, std::move(t), {}});
    if (activeLanguage() != LangPortuguese) translate(activeLanguage());
}

void Translator::addProperty(std::function<void(const std::string&)> setter, Texts t) {
    entries_.push_back({What::Setter, nullptr, std::move(t), std::move(setter)});
    if (activeLanguage() != LangPortuguese) translate(activeLanguage());
}

void Translator::addString(const std::string& id, Texts t) { strings_[id] = std::move(t); }

std::string Translator::string(const std::string& id) const {
    auto it = strings_.find(id);
    return it == strings_.end() ? std::string() : it->second.in(activeLanguage());
}

void Translator::translate(int lang) {
    for (Entry& e : entries_) {
        const std::string& s = e.texts.in(lang);
        switch (e.what) {
        // The casts rely on each add method storing a tag that fits its target; a Setter entry has
        // no target.
        case What::Caption: static_cast<Control*>(e.target)->setCaption(s); break;
        case What::Hint: static_cast<Control*>(e.target)->setHint(s); break;
        case What::MenuCaption: static_cast<MenuItem*>(e.target)->setCaption(s); break;
        case What::Setter: e.setter(s); break;
        }
    }
}

} // namespace ui
