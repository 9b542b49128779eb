#pragma once
#include "platform/rtl/Exceptions.h"

namespace files {

// A file, folder, device or document operation that failed; the message names the path.
class FileError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

} // namespace files
