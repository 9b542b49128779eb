#pragma once
#include <fstream>
#include <sstream>
#include <string>

#include "fiscalxml/binding/XmlBinding.h"
#include "platform/rtl/Exceptions.h"

namespace fiscalxml::testing {

inline std::string fixture(const std::string& name) {
    std::ifstream in(std::string(BRENVO_TEST_DIR) + "/fixtures/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A document set up as the callers set theirs up, holding the text.
inline binding::DocumentPtr documentWith(const std::string& text) {
    auto doc = binding::Document::create();
    doc->setXml(text);
    return doc;
}

// Number of occurrences of a piece of text.
inline int occurrences(const std::string& text, const std::string& piece) {
    int n = 0;
    for (size_t p = text.find(piece); p != std::string::npos; p = text.find(piece, p + piece.size())) ++n;
    return n;
}

// The message of the error the call raises, or "no error".
template <class F>
std::string errorOf(F&& f) {
    try {
        f();
    } catch (const rtl::Exception& e) {
        return e.message();
    }
    return "no error";
}

inline const std::string NfeNs = "http://www.portalfiscal.inf.br/nfe";

// An nfeProc of the given layout around the given content of infNFe.
inline std::string nfeProc(const std::string& versao, const std::string& id, const std::string& infNFeContent) {
    return "<nfeProc xmlns=\"" + NfeNs + "\" versao=\"" + versao + "\"><NFe><infNFe versao=\"" + versao + "\" Id=\"" +
           id + "\">" + infNFeContent + "</infNFe></NFe></nfeProc>";
}

}  // namespace fiscalxml::testing
