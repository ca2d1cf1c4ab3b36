/*
 * Keeps the headless host's record of alerts and hands out the answers a script queued, oldest
 * first. It also stores and reads the kept answers of suppressible questions, and parses the
 * colour texts a script gives to the colour picker. alert() adds each text to alerts_ before
 * echoing it, so the text is recorded even with echo off. suppressed() and suppress() both go
 * through the Preferences singleton, under the section kSuppressedQuestionsSection.
 */
#include "host/user_agent.hpp"

#include <cstdio>
#include <sstream>

#include "host/preferences.hpp"
#include "platform/system.hpp"

namespace hostapp {

// Carriage returns are dropped and each newline becomes a backslash followed by n; every other
// character, backslashes included, is kept. For example "a\r\nb" becomes a, backslash, n, b.
std::string EscapeAlertText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c != '\r')
            out += c;
    }
    return out;
}

void UserAgent::alert(const std::string& text) {
    alerts_.push_back(text);
    if (echo_) {
        platform::ClearStatusLine();
        std::fprintf(stderr, "alert: %s\n", EscapeAlertText(text).c_str());
    }
}

std::optional<Answer> UserAgent::take() {
    if (answers_.empty())
        return std::nullopt;
    Answer a = std::move(answers_.front());
    answers_.pop_front();
    return a;
}

// `color` is written only on success, with an identity paint matrix. The hex form needs exactly 7
// characters, and each pair is read as hex and divided by 255: "#ff8000" gives 1, 0.502, 0.
bool ParseColorText(const std::string& text, VtgColor& color) {
    VtgColor c{};
    c.paintMatrix = {1, 0, 0, 1, 0, 0};
    if (text.size() == 7 && text[0] == '#') {
        c.kind = kVtgColorRGB;
        for (int i = 0; i < 3; ++i) {
            unsigned v = 0;
            if (std::sscanf(text.c_str() + 1 + 2 * i, "%2x", &v) != 1)
                return false;
            c.c[i] = v / 255.0;
        }
        color = c;
        return true;
    }
    // The word form takes a model word and then its n components. The negated range test also
    // rejects NaN, and any word left over fails, as in "rgb 1 0 0 0".
    std::istringstream in(text);
    std::string model;
    in >> model;
    int n = 0;
    if (model == "gray") {
        c.kind = kVtgColorGray;
        n = 1;
    } else if (model == "rgb") {
        c.kind = kVtgColorRGB;
        n = 3;
    } else if (model == "cmyk") {
        c.kind = kVtgColorProcess;
        n = 4;
    } else {
        return false;
    }
    for (int i = 0; i < n; ++i)
        if (!(in >> c.c[i]) || !(c.c[i] >= 0 && c.c[i] <= 1))
            return false;
    std::string rest;
    if (in >> rest)
        return false;
    color = c;
    return true;
}

std::optional<bool> UserAgent::suppressed(const std::string& key) const {
    return Preferences::instance().boolean(kSuppressedQuestionsSection, key);
}

bool UserAgent::suppress(const std::string& key, bool answer) {
    return Preferences::instance().setBoolean(kSuppressedQuestionsSection, key, answer);
}

} // namespace hostapp
