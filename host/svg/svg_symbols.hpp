// svg_symbols.hpp - the symbol library in SVG: each symbol a <symbol>
// element (its id the symbol's name) in a <defs vtg:kind="symbols">, each
// instance a <use href="#name">, as browsers and other editors show them.
// A symbol's content is written in the symbol's own space, y pointing down
// from the definition's origin.
#pragma once

#include <functional>
#include <set>
#include <string>

#include <pugixml.hpp>

#include "host/doc/document.hpp"

namespace hostapp::svg {

// The matrix from a <symbol>'s content space to the definition's
// coordinates (and back: it is its own inverse).
constexpr VtgMatrix kSymbolSpace{1, 0, 0, -1, 0, 0};

// Reads the content of one <symbol> into the definition group; false (with
// the reader's fault set) on bad input.
using SymbolContentReader = std::function<bool(pugi::xml_node symbol, doc::ArtNode* definition)>;

// Refuses the file at `element` for `reason`; returns false.
using SymbolRefusal = std::function<bool(pugi::xml_node element, const std::string& reason)>;

// Takes every <symbol> with an id out of the tree under `root` into the
// document's library, in document order; a <defs> of this host left empty
// goes too. False when a symbol's content cannot be read, or through
// `refuse` when a symbol shows itself (directly or through other symbols).
bool ReadSymbols(pugi::xml_node root, doc::DocStore& store, doc::Document& document,
                 const SymbolContentReader& content, const SymbolRefusal& refuse);

// Writes the library as one <defs vtg:kind="symbols"> (nothing for an empty
// one); `content` writes a definition's children at a depth.
using SymbolContentWriter = std::function<void(const doc::ArtNode* definition, int depth)>;
void WriteSymbols(const doc::Document& document, std::string& out,
                  const SymbolContentWriter& content);

// The ids the library's <symbol> elements take.
void SymbolIds(const doc::Document& document, std::set<std::string>& ids);

} // namespace hostapp::svg
