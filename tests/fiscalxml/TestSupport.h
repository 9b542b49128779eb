#pragma once
#include <fstream>
#include <sstream>
#include <string>

#include "fiscalxml/binding/XmlBinding.h"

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

}  // namespace fiscalxml::testing
