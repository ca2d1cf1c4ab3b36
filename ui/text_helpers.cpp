/*
 * Converts lengths between points and the host's ruler units, and formats and parses numbers and
 * lengths for dialog fields. kUnits gives the points in one unit and the suffix for each unit
 * code. FormatDistance divides points by that factor. ParseDistance multiplies a typed number by
 * the factor of its typed or default unit, limits the result to a range, and gives back both the
 * value and its display text. The remaining helpers read and set control text and move controls.
 */
#include "ui/text_helpers.hpp"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/text_util.hpp"

namespace vtg {
namespace {

struct UnitRow {
    int32_t code;
    double points;
    const char* suffix;
};

// Feet are 12 x 72 = 864 points, yards 36 x 72 = 2592, and Q is a quarter millimetre;
// kRulerFeetInches uses the inch factor and suffix.
const UnitRow kUnits[] = {
    {kRulerInches, 72.0, "in"},
    {kRulerCentimeters, 72.0 / 2.54, "cm"},
    {kRulerPoints, 1.0, "pt"},
    {kRulerPicas, 12.0, "pc"},
    {kRulerMillimeters, 72.0 / 25.4, "mm"},
    {kRulerPixels, 1.0, "px"},
    {kRulerFeet, 864.0, "ft"},
    {kRulerFeetInches, 72.0, "in"},
    {kRulerYards, 2592.0, "yd"},
    {kRulerMeters, 72.0 / 0.0254, "m"},
    {kRulerQ, 72.0 / 25.4 / 4.0, "Q"},
};

const UnitRow& Unit(int32_t ruler) {
    for (const UnitRow& u : kUnits)
        if (u.code == ruler)
            return u;
    // An unknown code falls back to points, kUnits[2].
    return kUnits[2];
}

// The unit named by a typed suffix, or null.
const UnitRow* UnitBySuffix(const std::string& suffix) {
    std::string s;
    for (char c : suffix)
        s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Matching ignores case; "h" is read as Q, and "inch" or a double quote as inches.
    if (s == "q" || s == "h")
        return &Unit(kRulerQ);
    if (s == "inch" || s == "\"")
        return &Unit(kRulerInches);
    if (s == "pica")
        return &Unit(kRulerPicas);
    // The first matching row wins, so "in" finds kRulerInches before kRulerFeetInches; "px" gives
    // pixels at 1 point each.
    for (const UnitRow& u : kUnits) {
        std::string own;
        for (const char* p = u.suffix; *p != '\0'; ++p)
            own += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
        if (s == own)
            return &u;
    }
    return nullptr;
}

} // namespace

double PointsPerUnit(int32_t ruler) {
    return Unit(ruler).points;
}
const char* UnitSuffix(int32_t ruler) {
    return Unit(ruler).suffix;
}

bool GetControlText(platform::WindowId control, char* buffer, std::size_t size) {
    return CopyText(buffer, size, platform::GetText(control));
}

std::string GetControlText(platform::WindowId control) {
    return platform::GetText(control);
}

void SetControlText(platform::WindowId control, const char* text) {
    platform::SetText(control, text != nullptr ? text : "");
    platform::Redraw(control);
}

void SetControlInteger(long value, platform::WindowId control) {
    char text[32];
    // 32 bytes is enough for any long in decimal.
    std::snprintf(text, sizeof text, "%ld", value);
    SetControlText(control, text);
}

std::string FormatNumber(double value, int decimals) {
    // decimals is clamped to 0..12, and NaN or an infinity is shown as 0.
    if (decimals < 0)
        decimals = 0;
    if (decimals > 12)
        decimals = 12;
    if (!std::isfinite(value))
        value = 0.0;
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    // A value that rounds to zero is shown without a sign.
    if (text[0] == '-' && std::strspn(text + 1, "0.") == std::strlen(text + 1))
        return text + 1;
    return text;
}

void SetControlNumber(double value, int decimals, platform::WindowId control) {
    SetControlText(control, FormatNumber(value, decimals).c_str());
}

std::string FormatDistance(double points, int decimals, int32_t ruler) {
    // 108 points with 2 decimals in millimetres: 108 / (72 / 25.4) = 38.1, shown as "38.10 mm".
    return FormatNumber(points / PointsPerUnit(ruler), decimals) + " " + UnitSuffix(ruler);
}

void SetControlDistance(double points, int decimals, platform::WindowId control, int32_t ruler) {
    SetControlText(control, FormatDistance(points, decimals, ruler).c_str());
}

bool ParseTypedNumber(const char* text, double& value, const char** end) {
    value = 0.0;
    // end starts at text, so on failure it still points at the start of the text.
    if (end != nullptr)
        *end = text;
    if (text == nullptr)
        return false;
    char* stop = nullptr;
    const double number = std::strtod(text, &stop);
    // No number at the start ("abc", ""): nothing was typed to take.
    if (stop == text || std::isnan(number))
        return false;
    if (end != nullptr)
        *end = stop;
    value = number; // an overflow is already the infinity of its sign
    return true;
}

ErrorCode ParseDistance(const char* text, double minimum, double maximum, int decimals,
                        std::string& display, double& value, int32_t ruler) {
    if (text == nullptr)
        return kBadParameterErr;
    const char* p = text;
    // Leading spaces and tabs are skipped before the number.
    while (*p == ' ' || *p == '\t')
        ++p;
    const char* end = nullptr;
    double number = 0.0;
    // A text with no number at its start is rejected before any unit is looked at.
    if (!ParseTypedNumber(p, number, &end) || end == p)
        return kBadParameterErr;
    // The rest of the text after the number, with surrounding spaces and tabs trimmed, is taken as
    // the unit; "12 mm" gives "mm".
    std::string suffix = end;
    while (!suffix.empty() && (suffix.front() == ' ' || suffix.front() == '\t'))
        suffix.erase(suffix.begin());
    while (!suffix.empty() && (suffix.back() == ' ' || suffix.back() == '\t'))
        suffix.pop_back();
    double perUnit = PointsPerUnit(ruler);
    if (!suffix.empty()) {
        const UnitRow* u = UnitBySuffix(suffix);
        // An unknown unit rejects the whole text, so value and display stay as they were.
        if (u == nullptr)
            return kBadParameterErr;
        // A typed unit overrides the ruler: "1.5in" in millimetres is 1.5 x 72 = 108 points, then
        // shown in millimetres.
        perUnit = u->points;
    }
    double points = number * perUnit;
    // A reversed range is rejected; an infinity is not NaN and is clamped below to the nearer
    // limit.
    if (std::isnan(points) || minimum > maximum)
        return kBadParameterErr;
    if (points < minimum)
        points = minimum;
    if (points > maximum)
        points = maximum;
    value = points;
    display = FormatDistance(points, decimals, ruler);
    return kNoErr;
}

void MoveControlBy(platform::WindowId control, int dy) {
    platform::Rect r = platform::GetRect(control);
    r.top += dy;
    r.bottom += dy;
    platform::SetRect(control, r);
}

} // namespace vtg
