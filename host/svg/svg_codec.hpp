// svg_codec.hpp - the text forms of the host's own data in SVG files:
// exact colours, dictionary entries, private data bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "host/doc/document.hpp"

namespace hostapp::svg {

VtgColor RgbColor(double r, double g, double b);
VtgColor NoColor();

// A fingerprint of what a file's element gave an art in the model (its
// kind, the segments of its paths, its placing matrix) under the frame
// (local to document matrix) of its parent: equal fingerprints mean the
// element as read still says the same.
uint64_t Fingerprint(const doc::ArtState& s, const VtgMatrix& frame);

// A fingerprint of a gradient's type, stops, focus, spread and name.
uint64_t Fingerprint(const doc::GradientNode& g);

// The inverse of an affine matrix (the identity for a singular one).
VtgMatrix Inverse(const VtgMatrix& m);

// "KIND C0 C1 C2 C3 TINT SPOTKIND|SPOTNAME" with numbers exact to the bit
// (17 significant digits), so that a colour reopens as it was.
std::string EncodeColor(const VtgColor& c);
bool DecodeColor(const std::string& text, VtgColor& c);

// The display colour of any plain colour, as RGB components 0..1.
void DisplayRgb(const VtgColor& c, double rgb[3]);

// A real with 17 significant digits (reads back bit for bit).
std::string ExactNumber(double v);

// <vtg:entry key="K" type="integer|boolean|real|string" value="V"/>
bool ReadEntry(pugi::xml_node e, std::string& key, doc::Entry& entry);
void AppendEntry(std::string& out, const std::string& key, const doc::Entry& entry);

std::string Base64Encode(const std::vector<uint8_t>& data);
bool Base64Decode(const std::string& text, std::vector<uint8_t>& out);

// The length of the UTF-8 character at `p` (of `n` bytes left) with its
// code point, or 0 for a malformed sequence.
size_t DecodeUtf8(const char* p, size_t n, uint32_t& code);
// Where the run of printable ASCII bytes (0x20 to 0x7F) of `text` that
// starts at `i` ends; it ends at any of `a`, `b`, `c`, `d` too. Looks at
// eight bytes at a time: most of a file is such runs.
size_t PrintableRunEnd(std::string_view text, size_t i, char a, char b = 0, char c = 0, char d = 0);

// Whether a code point is a character XML 1.0 can hold.
bool XmlChar(uint32_t code);
// Whether a text is valid UTF-8 of characters XML 1.0 can hold.
bool XmlText(std::string_view text);

// Escapes a text for an attribute value in double quotes. What XML cannot
// hold (malformed UTF-8, most control characters) becomes U+FFFD.
void AppendEscaped(std::string& out, std::string_view text);

// Adds every id an XML or attribute text refers to ("url(#ID)" in any case,
// href="#ID"). The writer's ids avoid them, so that a reference to an
// element the file lacks never comes to name one of them once saved.
void ReferencedIds(const std::string& text, std::set<std::string>& ids);

} // namespace hostapp::svg
