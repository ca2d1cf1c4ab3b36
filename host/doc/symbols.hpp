// symbols.hpp - the symbol library of a document: lookup, the placement of
// instances, expansion into plain art, deletion and the changes the symbol
// set notifiers hear of.
#pragma once

#include <string>
#include <vector>

#include "host/api/vtg_symbol_suite.h"
#include "host/doc/document.hpp"

namespace hostapp::doc {

// The living symbol named `name`, or null.
SymbolNode* FindSymbol(const Document& document, const std::string& name);
// The living symbol an instance shows, or null.
SymbolNode* SymbolOf(const ArtNode* instance);

// An instance's matrix from its definition's coordinates to the document:
// the file's transform, its x and y, and the flip of the symbol's y axis.
VtgMatrix InstancePlacement(const ArtNode* instance);
// Makes `instance` show `symbol` placed by `placement`.
void SetInstance(ArtNode* instance, const SymbolNode& symbol, const VtgMatrix& placement);

// A copy of the definition (a group without parent, not yet placed).
ArtNode* CopyDefinition(Document& document, const SymbolNode& symbol);

// Replaces `art` (or, for a group or compound path, every art inside it)
// by plain art as `options` (kVtgExpand...) say, `steps` rounds. Text goes
// through `outline` (the art converter), which may be empty to leave text.
using TextOutliner = ErrorCode (*)(ArtNode*& text);
ErrorCode ExpandArt(ArtNode* art, int32_t options, int32_t steps, TextOutliner outline);

// Deletes a symbol from the library; instances that show it then show
// nothing. Returns the number of instances left without their symbol.
int DeleteSymbol(Document& document, SymbolNode* symbol);

// The symbol panel's selection: the symbols named (in library order), or
// none for an empty list. False with the reason when a name is unknown
// (the selection is then unchanged).
bool SelectSymbols(Document& document, const std::vector<std::string>& names, std::string& reason);

// Sets the fill of every path in the symbol's definition to `color` (a
// user's edit of the definition; every instance shows it).
void FillSymbol(SymbolNode& symbol, const VtgColor& color);

// The changes since the last call: symbols added, deleted, or whose
// definition art changed (compared with what was last reported).
std::vector<VtgSymbolChange> TakeSymbolChanges(Document& document);
// Notes every symbol as reported (a document just read).
void MarkSymbolsReported(Document& document);

} // namespace hostapp::doc
