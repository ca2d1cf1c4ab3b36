// code_text.hpp - an ErrorCode as the host prints it.
#pragma once

#include <string>

#include "host/api/vtg_art_converter_suite.h"
#include "host/api/vtg_base.h"
#include "host/api/vtg_code_text.hpp"

namespace hostapp {

// A four-character code as its characters when all four are printable,
// else the number (one rule with the plug-in's alerts).
inline std::string FormatCode(ErrorCode code) {
    return host::CodeText(code);
}

// A code as the reason in a message to the user: what the host knows it
// to mean, then the code ("out of memory (-108)").
inline std::string DescribeCode(ErrorCode code) {
    if (code == kOutOfMemoryErr)
        return "out of memory (-108)";
    if (FormatCode(code) == "GRP?")
        return "its stored data is damaged or of a version this program cannot read (GRP?)";
    if (code == kNoFontErr)
        return "no font with outlines found for the text (FNT?)";
    if (code == kEmptyTextErr)
        return "the text has no characters to outline (TXT0)";
    if (FormatCode(code) == "EPN ")
        return "the plug-in could not set itself up: its preset folder could not be prepared "
               "or read (EPN )";
    return "error " + FormatCode(code);
}

// A plug-in's answer in a failure line: the code, and its meaning where
// the user can act on it ("out of memory (-108)").
inline std::string AnswerText(ErrorCode code) {
    return "the plug-in answered " +
           (code == kOutOfMemoryErr ? DescribeCode(code) : FormatCode(code));
}

} // namespace hostapp
