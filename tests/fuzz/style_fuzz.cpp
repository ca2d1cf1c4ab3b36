// A libFuzzer target for the readers of SVG values and of the host's own
// text forms in SVG files: paints, transforms, lengths, number lists, the
// "style" attribute, url references, exact colours and base64 data. Each
// reads the input; the host's own forms must write back to what they read.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/svg/svg_codec.hpp"
#include "host/svg/svg_style.hpp"

namespace {

using namespace hostapp::svg;

[[noreturn]] void Fault(const char* what, const std::string& detail) {
    std::fprintf(stderr, "style_fuzz: %s\n%s\n", what, detail.c_str());
    std::abort();
}

void Values(const std::string& text) {
    PaintKind kind{};
    VtgColor color{};
    if (ParsePaint(text, kind, color) && kind == PaintKind::Color)
        for (int i = 0; i < 3; ++i)
            if (!(color.c[i] >= 0 && color.c[i] <= 1))
                Fault("a paint gave a colour component outside 0..1", text);
    VtgMatrix m{};
    size_t offset = 0;
    std::string why;
    if (!ParseTransform(text, m, offset, why) && (offset > text.size() || why.empty()))
        Fault("a refused transform gave no place or reason", why);
    double length = 0;
    if (ParseLength(text, length) && !std::isfinite(length))
        Fault("a length is not finite", text);
    std::vector<double> numbers;
    if (ParseNumberList(text, numbers))
        for (double v : numbers)
            if (!std::isfinite(v))
                Fault("a number of a list is not finite", text);
    for (const auto& [name, value] : ParseStyleAttribute(text))
        if (name != Trim(name) || value != Trim(value))
            Fault("a style property is not trimmed", name + ": " + value);
    (void)UrlId(text);
}

// The exact colour form reads back as what it wrote.
void Colour(const std::string& text) {
    VtgColor c{};
    if (!DecodeColor(text, c))
        return;
    const std::string written = EncodeColor(c);
    VtgColor back{};
    if (!DecodeColor(written, back))
        Fault("a written colour does not read back", written);
    if (EncodeColor(back) != written)
        Fault("a colour writes differently once read back", written);
}

// Private data bytes read back as the same bytes.
void Bytes(const std::string& text) {
    std::vector<uint8_t> bytes;
    if (!Base64Decode(text, bytes))
        return;
    std::vector<uint8_t> back;
    const std::string written = Base64Encode(bytes);
    if (!Base64Decode(written, back) || back != bytes)
        Fault("base64 data read back differently", written);
}

// Escaped text is text an XML reader takes.
void Escaped(const std::string& text) {
    std::string out;
    AppendEscaped(out, text);
    if (!XmlText(out))
        Fault("an escaped text is not valid XML text", out);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Values(text);
    Colour(text);
    Bytes(text);
    Escaped(text);
    return 0;
}
