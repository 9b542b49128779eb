#pragma once
// Translation dispatcher: the active language (1 Portuguese, 2 Spanish, 3 English) and
// the translation components of the windows, retranslated when the language changes.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/Component.h"

namespace ui {

class MenuItem;

constexpr int LangPortuguese = 1, LangSpanish = 2, LangEnglish = 3;

int activeLanguage();
// Sets the language (values outside 1..3 become 1) and retranslates every live translator.
void setActiveLanguage(int lang);

struct Texts {
    std::string pt, es, en;
    // The text in a language; an empty translation gives the Portuguese text.
    const std::string& in(int lang) const;
};

// The translation component of one window.
class Translator : public Component {
public:
    explicit Translator(Component* owner);
    ~Translator() override;

    // Translatable properties: a control's caption or hint, a menu item's caption.
    void addCaption(Control* c, Texts t);
    void addHint(Control* c, Texts t);
    void addCaption(MenuItem* m, Texts t);
    // Any other text property (grid column captions, tab captions set by code).
    void addProperty(std::function<void(const std::string&)> setter, Texts t);
    // Free strings ("IDS_0").
    void addString(const std::string& id, Texts t);
    // A string in the active language; "" when unknown.
    std::string string(const std::string& id) const;

    // Applies a language to the registered properties.
    void translate(int lang);

private:
    enum class What { Caption, Hint, MenuCaption, Setter };
    struct Entry { What what; Component* target; Texts texts; std::function<void(const std::string&)> setter; };
    std::vector<Entry> entries_;
    std::map<std::string, Texts> strings_;
};

} // namespace ui
