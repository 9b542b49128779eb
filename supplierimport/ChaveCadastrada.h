#pragma once
// A supplier's document is booked once in a company: the entry invoice that already carries
// its access key, told to the clerk who would book it again.
#include <optional>
#include <string>

#include "platform/data/Value.h"

namespace supplierimport {

// The text that refuses a second booking of the access key in the company, naming the
// invoice booked with it; nothing when none carries it.
std::optional<std::string> chaveJaCadastrada(const data::Value& empresa, const std::string& chave);

} // namespace supplierimport
