/*
 * Holds helpers that the SVG reader and writer share: building colors, hashing art and gradients
 * into fingerprints, inverting matrices, turning colors and dictionary entries into text and back,
 * base64, UTF-8 decoding, and checking and escaping XML text. Text scanning goes through
 * PrintableRunEnd, which skips plain ASCII sixteen bytes at a time with SSE2, then eight at a time
 * in a 64-bit word, then byte by byte. XmlText and AppendEscaped both use it and fall back to
 * DecodeUtf8 only at the bytes where a run stops. None of the functions keeps state between calls.
 */
#include "host/svg/svg_codec.hpp"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <sstream>

#include "host/svg/svg_style.hpp"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace hostapp::svg {

// Components past the third, tint and spot fields stay zero from value-initialisation.
VtgColor RgbColor(double r, double g, double b) {
    VtgColor c{};
    c.kind = kVtgColorRGB;
    c.c[0] = r;
    c.c[1] = g;
    c.c[2] = b;
    c.paintMatrix = doc::kIdentity;
    return c;
}

VtgColor NoColor() {
    VtgColor c{};
    c.kind = kVtgColorNone;
    c.paintMatrix = doc::kIdentity;
    return c;
}

namespace {

// Each add folds one word in by xor, a multiply, and a shift of the high half down, so the result
// depends on the order of the additions as well as on the values.
struct Hasher {
    uint64_t h = 0x9E3779B97F4A7C15ULL;
    [[gnu::always_inline]] void add(uint64_t v) {
        h = (h ^ v) * 0xFF51AFD7ED558CCDULL;
        h ^= h >> 32;
    }
    [[gnu::always_inline]] void add(double v) {
        add(std::bit_cast<uint64_t>(v == 0 ? 0.0 : v));
    } // either zero
    void add(const VtgMatrix& m) {
        for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty})
            add(v);
    }
    void add(const doc::Segments& segments, bool closed) {
        // Segments still as their path data gave them stand for that data,
        // which need not be parsed to tell that.
        if (const void* read = segments.asRead()) {
            // The address, doubled with the closed flag in its low bit, stands for the content:
            // equal path data held at two addresses hashes differently.
            add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(read)) * 2 + (closed ? 1 : 0));
            return;
        }
        const std::vector<PathSegment>& g = segments;
        // The count and closed flag go in before any point, so a path and the same path with one
        // more segment start from different seeds.
        add(static_cast<uint64_t>(g.size()) * 2 + (closed ? 1 : 0));
        // Four independent chains (anchors, in handles, out handles,
        // corners), so that the processor runs them side by side.
        Hasher lanes[4] = {{h}, {h ^ 1}, {h ^ 2}, {h ^ 3}};
        for (const PathSegment& p : g) {
            lanes[0].add(p.anchor.x);
            lanes[0].add(p.anchor.y);
            lanes[1].add(p.in.x);
            lanes[1].add(p.in.y);
            lanes[2].add(p.out.x);
            lanes[2].add(p.out.y);
            lanes[3].add(static_cast<uint64_t>(p.corner));
        }
        for (const Hasher& lane : lanes)
            add(lane.h);
    }
};

} // namespace

// Only the kind, the frame and the geometry (or, for art that is not a path, its matrix) enter the
// hash; other fields of the state do not change it.
uint64_t Fingerprint(const doc::ArtState& s, const VtgMatrix& frame) {
    Hasher h;
    h.add(static_cast<uint64_t>(static_cast<uint32_t>(s.kind)));
    h.add(frame);
    // Children are hashed in order by their segments and closed flag alone; their kind and matrix
    // are not included.
    if (s.kind == kVtgArtCompoundPath) {
        for (const doc::ArtNode* c : s.children)
            h.add(c->s.segments, c->s.closed);
    } else if (s.kind == kVtgArtPath || s.kind == kVtgArtBrushedPath) {
        h.add(s.segments, s.closed);
    } else {
        h.add(s.matrix);
    }
    return h.h;
}

uint64_t Fingerprint(const doc::GradientNode& g) {
    Hasher h;
    // Type and spread share one word: type in the high 32 bits, spread in the low.
    h.add(static_cast<uint64_t>(static_cast<uint32_t>(g.type)) << 32 |
          static_cast<uint32_t>(g.spread));
    h.add(g.focus.x);
    h.add(g.focus.y);
    for (const VtgGradientStop& s : g.stops) {
        for (double v : {s.offset, s.midpoint, s.opacity, s.color.c[0], s.color.c[1], s.color.c[2],
                         s.color.c[3], s.color.tint})
            h.add(v);
        h.add(static_cast<uint64_t>(static_cast<uint32_t>(s.color.kind)) << 32 |
              static_cast<uint32_t>(s.color.spotKind));
        // The name is read no further than its array even when it has no terminating NUL.
        for (const char* c = s.color.spotName; c < s.color.spotName + sizeof s.color.spotName && *c;
             ++c)
            h.add(static_cast<uint64_t>(static_cast<unsigned char>(*c)));
    }
    h.add(static_cast<uint64_t>(g.stops.size()));
    for (char c : g.name)
        h.add(static_cast<uint64_t>(static_cast<unsigned char>(c)));
    return h.h;
}

// Inverts the matrix with the adjugate divided by the determinant. A singular or non-finite matrix
// gives the identity instead. Example: a = d = 2, tx = 4 gives det 4, a = d = 0.5 and tx = (0 -
// 2*4)/4 = -2.
VtgMatrix Inverse(const VtgMatrix& m) {
    const double det = m.a * m.d - m.b * m.c;
    if (det == 0 || !std::isfinite(det))
        return doc::kIdentity;
    return {m.d / det,
            -m.b / det,
            -m.c / det,
            m.a / det,
            (m.c * m.ty - m.d * m.tx) / det,
            (m.b * m.tx - m.a * m.ty) / det};
}

std::string ExactNumber(double v) {
    if (!std::isfinite(v))
        v = 0; // the writer refuses such values before they get here
    char buf[64];
    // With no format argument, to_chars writes the shortest text that reads back to the same
    // double; 64 bytes is more than any double needs.
    const auto r = std::to_chars(buf, buf + sizeof buf, v); // shortest exact form
    return std::string(buf, r.ptr);
}

// Writes "kind c0 c1 c2 c3 tint spotKind|name". The name part is at most the array's length and
// stops at its first NUL.
std::string EncodeColor(const VtgColor& c) {
    std::string s = std::to_string(c.kind);
    for (double v : {c.c[0], c.c[1], c.c[2], c.c[3], c.tint})
        s += " " + ExactNumber(v);
    s += " " + std::to_string(c.spotKind);
    s += "|";
    s += std::string(c.spotName, strnlen(c.spotName, sizeof c.spotName));
    return s;
}

// Reads the numbers before the bar, refuses kinds outside gray..none and the gradient and pattern
// kinds, and refuses non-finite components. On any failure `c` is left as it was.
bool DecodeColor(const std::string& text, VtgColor& c) {
    const size_t bar = text.find('|');
    std::istringstream in(text.substr(0, bar));
    VtgColor out = NoColor();
    if (!(in >> out.kind >> out.c[0] >> out.c[1] >> out.c[2] >> out.c[3] >> out.tint >>
          out.spotKind))
        return false;
    if (out.kind < kVtgColorGray || out.kind > kVtgColorNone || out.kind == kVtgColorGradient ||
        out.kind == kVtgColorPattern)
        return false;
    for (double v : out.c)
        if (!std::isfinite(v))
            return false;
    if (bar != std::string::npos) {
        std::string name = text.substr(bar + 1);
        size_t n = std::min(name.size(), sizeof out.spotName - 1);
        // When the name must be cut, n backs up while the byte at n is a UTF-8 continuation byte,
        // so the cut lands before a lead byte. One byte is always kept free for the NUL.
        while (n > 0 && n < name.size() && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80)
            --n; // cut on a character boundary
        std::memcpy(out.spotName, name.data(), n);
        out.spotName[n] = '\0';
    }
    c = out;
    return true;
}

// Gray stores the amount of ink, so 0 gives white. Process converts CMYK as (1 - c)(1 - k). A spot
// color is first faded toward white by keep = 1 - tint and then shown through its base kind.
// Example: tint 0.25 gives keep 0.75, so process cyan 0.8 becomes 0.6. Every other kind shows
// black.
void DisplayRgb(const VtgColor& c, double rgb[3]) {
    switch (c.kind) {
    case kVtgColorGray:
        rgb[0] = rgb[1] = rgb[2] = 1 - c.c[0];
        return;
    case kVtgColorProcess:
        for (int i = 0; i < 3; ++i)
            rgb[i] = (1 - c.c[i]) * (1 - c.c[3]);
        return;
    case kVtgColorSpot: {
        VtgColor p = c;
        p.kind = c.spotKind == kVtgColorRGB ? kVtgColorRGB : kVtgColorProcess;
        const double keep = 1 - std::clamp(c.tint, 0.0, 1.0);
        for (int i = 0; i < 4; ++i)
            p.c[i] = p.kind == kVtgColorRGB ? 1 - (1 - c.c[i]) * keep : c.c[i] * keep;
        DisplayRgb(p, rgb);
        return;
    }
    case kVtgColorRGB:
        for (int i = 0; i < 3; ++i)
            rgb[i] = c.c[i];
        return;
    default:
        rgb[0] = rgb[1] = rgb[2] = 0;
    }
}

// Returns false when the key is empty, the type is unknown, a symbol has no name, or a number does
// not parse over the whole value (or a real is not finite). Booleans become 0 or 1 whatever
// integer was written.
bool ReadEntry(pugi::xml_node e, std::string& key, doc::Entry& entry) {
    key = e.attribute("key").value();
    const std::string type = e.attribute("type").value();
    const std::string value = e.attribute("value").value();
    entry = {};
    if (key.empty())
        return false;
    if (type == "string") {
        entry.type = kVtgEntryString;
        entry.text = value;
        return true;
    }
    if (type == "symbol") { // a symbol of the library, by name
        entry.type = kVtgEntrySymbol;
        entry.text = value;
        return !value.empty();
    }
    if (type == "real") {
        entry.type = kVtgEntryReal;
        const auto r = std::from_chars(value.data(), value.data() + value.size(), entry.real);
        return r.ec == std::errc() && r.ptr == value.data() + value.size() &&
               std::isfinite(entry.real);
    }
    if (type == "integer" || type == "boolean") {
        entry.type = type == "integer" ? kVtgEntryInteger : kVtgEntryBoolean;
        const auto r = std::from_chars(value.data(), value.data() + value.size(), entry.integer);
        if (entry.type == kVtgEntryBoolean)
            entry.integer = entry.integer != 0 ? 1 : 0;
        return r.ec == std::errc() && r.ptr == value.data() + value.size();
    }
    return false;
}

// The counterpart of ReadEntry. Any entry type other than integer, boolean, real and symbol is
// written as a string.
void AppendEntry(std::string& out, const std::string& key, const doc::Entry& entry) {
    out += "<vtg:entry key=\"";
    AppendEscaped(out, key);
    out += "\" type=\"";
    switch (entry.type) {
    case kVtgEntryInteger:
        out += "integer\" value=\"" + std::to_string(entry.integer);
        break;
    case kVtgEntryBoolean:
        out += "boolean\" value=\"" + std::to_string(entry.integer);
        break;
    case kVtgEntryReal:
        out += "real\" value=\"" + ExactNumber(entry.real);
        break;
    case kVtgEntrySymbol:
        out += "symbol\" value=\"";
        AppendEscaped(out, entry.text);
        break;
    default:
        out += "string\" value=\"";
        AppendEscaped(out, entry.text);
        break;
    }
    out += "\"/>";
}

namespace {
constexpr char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}

// Every three bytes become four characters; a final group of one or two bytes is padded with "=="
// or "=". Example: a single byte 0x4D gives "TQ==".
std::string Base64Encode(const std::vector<uint8_t>& d) {
    std::string s;
    s.reserve((d.size() + 2) / 3 * 4);
    for (size_t i = 0; i < d.size(); i += 3) {
        const uint32_t v = (static_cast<uint32_t>(d[i]) << 16) |
                           (i + 1 < d.size() ? static_cast<uint32_t>(d[i + 1]) << 8 : 0) |
                           (i + 2 < d.size() ? d[i + 2] : 0);
        s.push_back(kB64[(v >> 18) & 63]);
        s.push_back(kB64[(v >> 12) & 63]);
        s.push_back(i + 1 < d.size() ? kB64[(v >> 6) & 63] : '=');
        s.push_back(i + 2 < d.size() ? kB64[v & 63] : '=');
    }
    return s;
}

// Whitespace is skipped anywhere. Once a '=' has been seen, any later data character fails. Bits
// left over below a whole byte are dropped, and more than two '=' fail.
bool Base64Decode(const std::string& t, std::vector<uint8_t>& out) {
    out.clear();
    uint32_t v = 0;
    int bits = 0;
    size_t pad = 0;
    for (char c : t) {
        if (c == '=') {
            ++pad;
            continue;
        }
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t')
            continue;
        // strchr also finds the terminating NUL of kB64, which is why a NUL character is refused
        // separately.
        const char* p = std::strchr(kB64, c);
        if (p == nullptr || c == '\0' || pad != 0)
            return false;
        v = (v << 6) | static_cast<uint32_t>(p - kB64);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>((v >> bits) & 0xFF));
        }
    }
    return pad <= 2;
}

// Returns the length of the sequence, or 0 for empty input, a stray continuation or invalid lead
// byte, a truncated sequence, or an overlong, out-of-range or surrogate value. `code` may be
// changed even when 0 is returned. Example: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9 with length 2.
size_t DecodeUtf8(const char* p, size_t n, uint32_t& code) {
    const auto b = [&](size_t i) { return static_cast<unsigned char>(p[i]); };
    if (n == 0)
        return 0;
    const unsigned char c = b(0);
    if (c < 0x80) {
        code = c;
        return 1;
    }
    size_t len = 0;
    uint32_t min = 0;
    if ((c & 0xE0) == 0xC0) {
        len = 2;
        code = c & 0x1F;
        min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        len = 3;
        code = c & 0x0F;
        min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        len = 4;
        code = c & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (n < len)
        return 0;
    for (size_t i = 1; i < len; ++i) {
        if ((b(i) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (b(i) & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0; // overlong, beyond Unicode, or a surrogate
    return len;
}

namespace {

constexpr uint64_t kEveryByte = 0x0101010101010101ULL;
constexpr uint64_t kHighBits = 0x8080808080808080ULL;

// The high bit of each byte of `w` below `n` (n at most 0x80) is set where
// such a byte is, and may be above it: only "none" is certain.
uint64_t BytesBelow(uint64_t w, unsigned char n) {
    // Subtracting n from a byte below n borrows into its high bit; "& ~w" drops bytes whose high
    // bit was already set. A borrow can carry into the next byte up and flag it falsely, so
    // callers act only on a zero result.
    return (w - kEveryByte * n) & ~w & kHighBits;
}

uint64_t BytesEqual(uint64_t w, char c) {
    // XOR turns bytes equal to c into zero, and "below 1" then finds the zero bytes.
    return BytesBelow(w ^ (kEveryByte * static_cast<unsigned char>(c)), 1);
}

bool Printable(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return u >= 0x20 && u < 0x80;
}

} // namespace

// Returns the first index from i whose byte is below 0x20, 0x80 or above, or one of the four given
// bytes; it returns the text's size when no byte stops the run.
size_t PrintableRunEnd(std::string_view text, size_t i, char a, char b, char c, char d) {
    const size_t n = text.size();
    const char* p = text.data();
#ifdef __SSE2__
    // Sixteen bytes at a time: a byte below 0x20 or from 0x80 (negative as
    // a signed byte) or one of the four ends the run.
    const __m128i below = _mm_set1_epi8(0x20);
    const __m128i ea = _mm_set1_epi8(a), eb = _mm_set1_epi8(b), ec = _mm_set1_epi8(c),
                  ed = _mm_set1_epi8(d);
    for (; i + 16 <= n; i += 16) {
        const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i stop =
            _mm_or_si128(_mm_or_si128(_mm_cmplt_epi8(w, below), _mm_cmpeq_epi8(w, ea)),
                         _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(w, eb), _mm_cmpeq_epi8(w, ec)),
                                      _mm_cmpeq_epi8(w, ed)));
        // Bit k of the mask stands for byte k, so the lowest set bit is the first byte that stops
        // the run.
        if (const int mask = _mm_movemask_epi8(stop); mask != 0)
            return i + static_cast<size_t>(std::countr_zero(static_cast<unsigned>(mask)));
    }
#endif
    for (; i + 8 <= n; i += 8) {
        uint64_t w = 0;
        std::memcpy(&w, p + i, 8);
        // BytesBelow ignores bytes with the high bit set, so those are tested apart. A hit only
        // ends the word loop; the byte loop below finds the exact position.
        if (((w & kHighBits) | BytesBelow(w, 0x20) | BytesEqual(w, a) | BytesEqual(w, b) |
             BytesEqual(w, c) | BytesEqual(w, d)) != 0)
            break;
    }
    while (i < n && Printable(p[i]) && p[i] != a && p[i] != b && p[i] != c && p[i] != d)
        ++i;
    return i;
}

// The Char production of XML 1.0: tab, newline, carriage return, and the Unicode ranges without
// surrogates, U+FFFE and U+FFFF.
bool XmlChar(uint32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Skips printable runs and decodes each sequence where a run stops. It fails on invalid UTF-8 or a
// code point that XML cannot hold; empty text passes.
bool XmlText(std::string_view text) {
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        i = PrintableRunEnd(text, i, 0);
        if (i >= n)
            break;
        uint32_t code = 0;
        const size_t len = DecodeUtf8(text.data() + i, text.size() - i, code);
        if (len == 0 || !XmlChar(code))
            return false;
        i += len;
    }
    return true;
}

// Copies valid characters and puts U+FFFD in place of invalid UTF-8 or characters XML cannot hold.
// Markup characters and the double quote become entities. Newline, carriage return and tab become
// character references, because an XML reader would turn them into spaces inside an attribute
// value.
void AppendEscaped(std::string& out, std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        // A run of bytes that stand for themselves goes in at once.
        const size_t end = PrintableRunEnd(text, i, '&', '<', '>', '"');
        if (end > i) {
            out.append(text.data() + i, end - i);
            // After a run, the byte at `end` is handled in the same pass, and the loop's ++i then
            // steps past it.
            i = end;
            if (i >= text.size())
                break;
        }
        const char c = text[i];
        if (static_cast<unsigned char>(c) >= 0x80 ||
            (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\r' && c != '\t')) {
            uint32_t code = 0;
            const size_t len = DecodeUtf8(text.data() + i, text.size() - i, code);
            if (len > 0 && XmlChar(code))
                out.append(text.data() + i, len);
            else
                out += "\xEF\xBF\xBD"; // U+FFFD
            // When decoding fails, a single byte is replaced and skipped, so a stray 0x80 0x80
            // gives two U+FFFD.
            if (len > 0)
                i += len - 1;
            continue;
        }
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\n':
            out += "&#10;";
            break;
        case '\r':
            out += "&#13;";
            break;
        case '\t':
            out += "&#9;";
            break;
        default:
            out.push_back(c);
        }
    }
}

// Collects the ids that url(...) references and double-quoted href="#..." attributes point to.
// Each scan stops at the first url( without a closing parenthesis, or the first href without a
// closing quote.
void ReferencedIds(const std::string& text, std::set<std::string>& ids) {
    // "url(" in any case, as paint is read.
    const auto url = [&](size_t from) {
        for (size_t open = text.find('(', from); open != std::string::npos;
             open = text.find('(', open + 1))
            if (open >= 3 && (text[open - 3] | 0x20) == 'u' && (text[open - 2] | 0x20) == 'r' &&
                (text[open - 1] | 0x20) == 'l')
                return open - 3;
        return std::string::npos;
    };
    // The next search starts just past "url(", so a url( nested inside this one is still found.
    for (size_t at = url(0); at != std::string::npos; at = url(at + 4)) {
        const size_t close = text.find(')', at);
        if (close == std::string::npos)
            return;
        if (std::string id = UrlId(text.substr(at, close - at + 1)); !id.empty())
            ids.insert(std::move(id));
    }
    for (size_t at = text.find("href=\"#"); at != std::string::npos;
         at = text.find("href=\"#", at + 7)) {
        const size_t end = text.find('"', at + 7);
        if (end == std::string::npos)
            return;
        ids.insert(text.substr(at + 7, end - at - 7));
    }
}

} // namespace hostapp::svg
