// vtg_code_text.hpp - an ErrorCode as users read it, the same in the host's
// lines and in a plug-in's alerts. Header-only, standard library only.
#pragma once

#include <cstdint>
#include <string>

#include "host/api/vtg_base.h"

namespace host {

// A four-character code as its characters when all four are printable
// ("GRP?", "EPN "), else the number ("-108", "0").
inline std::string CodeText(ErrorCode code) {
    const auto u = static_cast<std::uint32_t>(code);
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((u >> shift) & 0xFF);
        if (c < 0x20 || c > 0x7E)
            return std::to_string(code);
        text += c;
    }
    return text;
}

} // namespace host
