#include "platform/ui/NumberKinds.h"

#include <cctype>
#include <unordered_map>
#include <vector>

#include "platform/rtl/Format.h"

namespace ui {

namespace {
constexpr const char* kMoney = ",0.00";
constexpr const char* kWeight = ",0.000";

// The three formats a name can have (the kinds' cache points at them).
const std::string kFormatoDinheiro = kMoney, kFormatoPeso = kWeight, kSemFormato;

const std::string& formatOfName(const std::string& fieldName) {
    std::vector<std::string> words(1);
    for (char ch : fieldName) {
        if (ch == '_' || ch == '.') words.emplace_back();
        else words.back() += char(std::toupper(static_cast<unsigned char>(ch)));
    }
    bool money = false, weight = false;
    for (const std::string& w : words) {
        // rates and counts are no money, whatever else the name says
        if (w == "PERC" || w == "PERCENTUAL" || w == "ALIQUOTA" || w == "ALIQ" || w == "INDICE" || w == "QTD" ||
            w == "QTDE" || w == "QUANTIDADE" || w == "ID" || w == "CODIGO" || w == "SEQUENCIAL" || w == "NUMERO")
            return kSemFormato;
        if (w == "PESO") weight = true;
        if (w == "VALOR" || w == "VLR" || w == "VL" || w == "PRECO" || w == "CUSTO" || w == "SALDO") money = true;
    }
    return weight ? kFormatoPeso : money ? kFormatoDinheiro : kSemFormato;
}

} // namespace

const std::string& kindFormat(const std::string& fieldName) {
    // a grid asks for each of its cells: each name is read once per thread
    thread_local std::unordered_map<std::string, const std::string*> lidos;
    auto it = lidos.find(fieldName);
    if (it != lidos.end()) return *it->second;
    if (lidos.size() > 4096) lidos.clear();
    return *lidos.emplace(fieldName, &formatOfName(fieldName)).first->second;
}

std::string moneyText(double value) { return rtl::formatFloat(kMoney, value); }

std::string weightText(double value) { return rtl::formatFloat(kWeight, value); }

namespace {
// A number the field formats by nothing of its own, in its kind's format; empty when none applies.
std::string porTipo(const data::Field& f, bool edicao) {
    const data::Value& v = f.value();
    bool number = v.type() == data::ValueType::Integer || v.type() == data::ValueType::Float;
    if (!number || !f.displayFormat().empty() || (edicao && !f.editFormat().empty()) || f.onGetText) return {};
    const std::string& fmt = kindFormat(f.fieldName());
    if (fmt.empty()) return {};
    return rtl::formatFloat(fmt, v.type() == data::ValueType::Integer ? double(v.integer()) : v.floating());
}
} // namespace

std::string fieldDisplayText(const data::Field& f) {
    std::string s = porTipo(f, false);
    return s.empty() ? f.displayText() : s;
}

std::string fieldEditText(const data::Field& f) {
    std::string s = porTipo(f, true);
    return s.empty() ? f.text() : s;
}

} // namespace ui
