#pragma once
// Base64 of the standard alphabet, padded.
#include <string>
#include <string_view>

namespace net {

// lineLength > 0 puts a CR LF pair after every lineLength characters (not after the last).
std::string base64Encode(std::string_view data, std::size_t lineLength = 0);
// Skips line breaks and blanks and takes missing padding; throws rtl::ConvertError on any other
// character outside the alphabet, and on data after the padding.
std::string base64Decode(std::string_view text);

} // namespace net
