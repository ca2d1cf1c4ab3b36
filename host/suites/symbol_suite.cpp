// The optional symbol palette suite (the symbol library, the symbol panel's
// selection, definitions and instances) and the optional expand suite.
#include <algorithm>

#include "host/api/vtg_art_converter_suite.h"
#include "host/api/vtg_art_suite.h"
#include "host/api/vtg_symbol_suite.h"
#include "host/doc/symbols.hpp"
#include "host/suites/doc_helpers.hpp"
#include "host/suites/suites.hpp"

namespace hostapp {
namespace {

using doc::ArtNode;
using doc::SymbolNode;

// Clears out before anything else so that a failed lookup never leaves a stale pointer. Without an
// open document store, no handle can resolve.
ErrorCode Symbol(SymbolHandle h, SymbolNode*& out) {
    out = nullptr;
    if (docsuite::Store() == nullptr)
        return kNoDocumentErr;
    return docsuite::Store()->symbol(h, out);
}

// The count is zeroed before the document lookup, so a caller sees 0 when no document is open.
ErrorCode CountSymbols(int32_t* count) {
    doc::Document* d = nullptr;
    if (count == nullptr)
        return kBadParameterErr;
    *count = 0;
    if (ErrorCode e = docsuite::CurrentDoc(d))
        return e;
    *count = static_cast<int32_t>(d->symbols.size());
    return kNoErr;
}

ErrorCode GetNthSymbol(int32_t index, SymbolHandle* symbol) {
    doc::Document* d = nullptr;
    if (symbol == nullptr)
        return kBadParameterErr;
    *symbol = nullptr;
    if (ErrorCode e = docsuite::CurrentDoc(d))
        return e;
    // The index is a position in the current document's symbol list; a negative index or one at or
    // past the end fails before *symbol is set.
    if (index < 0 || static_cast<size_t>(index) >= d->symbols.size())
        return kBadParameterErr;
    *symbol = doc::DocStore::handle(d->symbols[static_cast<size_t>(index)]);
    return kNoErr;
}

ErrorCode GetSymbolName(SymbolHandle symbol, char* buffer, size_t size) {
    SymbolNode* s = nullptr;
    // The buffer is checked before the handle, so a null buffer is reported even for a dead
    // symbol. A name cut to fit still lands in the buffer, with kBufferTooSmallErr.
    if (buffer == nullptr)
        return kBadParameterErr;
    if (ErrorCode e = Symbol(symbol, s))
        return e;
    return CopyOut(s->name, buffer, size);
}

// A lookup failure is the answer here, not an error: any handle that does not resolve, null
// included, gives 0 with kNoErr.
ErrorCode IsSymbolAlive(SymbolHandle symbol, int32_t* alive) {
    if (alive == nullptr)
        return kBadParameterErr;
    SymbolNode* s = nullptr;
    *alive = symbol != nullptr && Symbol(symbol, s) == kNoErr ? 1 : 0;
    return kNoErr;
}

ErrorCode CountSelectedSymbols(int32_t* count) {
    doc::Document* d = nullptr;
    if (count == nullptr)
        return kBadParameterErr;
    *count = 0;
    if (ErrorCode e = docsuite::CurrentDoc(d))
        return e;
    *count = static_cast<int32_t>(d->selectedSymbols.size());
    return kNoErr;
}

ErrorCode IsSymbolSelected(SymbolHandle symbol, int32_t* selected) {
    SymbolNode* s = nullptr;
    if (selected == nullptr)
        return kBadParameterErr;
    *selected = 0;
    if (ErrorCode e = Symbol(symbol, s))
        return e;
    // The search uses the symbol's own document, not the current one, and compares by node
    // pointer.
    const auto& v = s->document->selectedSymbols;
    *selected = std::find(v.begin(), v.end(), s) != v.end() ? 1 : 0;
    return kNoErr;
}

ErrorCode GetSymbolDefinition(SymbolHandle symbol, ArtHandle* definition) {
    SymbolNode* s = nullptr;
    if (definition == nullptr)
        return kBadParameterErr;
    *definition = nullptr;
    if (ErrorCode e = Symbol(symbol, s))
        return e;
    *definition = doc::DocStore::handle(s->definition);
    return kNoErr;
}

// Places detached art as NewArt places; on failure the art dies.
ErrorCode PlaceNew(doc::Document& d, ArtNode* art, int32_t order, ArtHandle reference,
                   ArtHandle* out) {
    ArtNode* ref = nullptr;
    if (reference != nullptr)
        if (ErrorCode e = docsuite::Art(reference, ref))
            return e;
    if (ErrorCode e = doc::Place(d, art, order, ref)) {
        // When placement fails, every node of the detached art is marked dead, so its handles stop
        // resolving.
        doc::Walk(art, true, [](ArtNode* a) {
            a->s.alive = false;
            return true;
        });
        return e;
    }
    *out = doc::DocStore::handle(art);
    return kNoErr;
}

ErrorCode CopySymbolDefinition(SymbolHandle symbol, int32_t paintOrder, ArtHandle reference,
                               ArtHandle* art) {
    SymbolNode* s = nullptr;
    if (art == nullptr)
        return kBadParameterErr;
    *art = nullptr;
    if (ErrorCode e = Symbol(symbol, s))
        return e;
    // The copy is made in the symbol's own document and is placed there, relative to reference,
    // under the same rules as new art.
    return PlaceNew(*s->document, doc::CopyDefinition(*s->document, *s), paintOrder, reference,
                    art);
}

ErrorCode NewSymbolInstance(SymbolHandle symbol, const VtgMatrix* matrix, int32_t paintOrder,
                            ArtHandle reference, ArtHandle* art) {
    SymbolNode* s = nullptr;
    if (art == nullptr)
        return kBadParameterErr;
    *art = nullptr;
    if (ErrorCode e = Symbol(symbol, s))
        return e;
    doc::Document& d = *s->document;
    // A null matrix places the instance with the identity matrix.
    ArtNode* instance = d.store->newArt(d, kVtgArtSymbolInstance);
    doc::SetInstance(instance, *s, matrix != nullptr ? *matrix : doc::kIdentity);
    return PlaceNew(d, instance, paintOrder, reference, art);
}

ErrorCode GetInstanceSymbol(ArtHandle instance, SymbolHandle* symbol, VtgMatrix* matrix) {
    ArtNode* a = nullptr;
    if (ErrorCode e = docsuite::Art(instance, a))
        return e;
    // Both outputs are optional. The symbol comes back null when the instance has none, and the
    // art kind is checked before either output is written.
    if (a->s.kind != kVtgArtSymbolInstance)
        return kWrongArtKindErr;
    if (symbol != nullptr) {
        const SymbolNode* s = doc::SymbolOf(a);
        *symbol = s != nullptr ? doc::DocStore::handle(s) : nullptr;
    }
    if (matrix != nullptr)
        *matrix = doc::InstancePlacement(a);
    return kNoErr;
}

// The entries are positional, so their order must match the fields of SymbolPaletteSuite.
const SymbolPaletteSuite kSymbolPalette = {
    &CountSymbols,         &GetNthSymbol,      &GetSymbolName,       &IsSymbolAlive,
    &CountSelectedSymbols, &IsSymbolSelected,  &GetSymbolDefinition, &CopySymbolDefinition,
    &NewSymbolInstance,    &GetInstanceSymbol,
};

// Text through the art converter, when the host has it.
ErrorCode OutlineText(ArtNode*& text) {
    // When there is no host or no converter suite, text is left as it is and kNoErr is returned,
    // so expansion goes on without outlines. The suite is released before its result is resolved,
    // and on success text is replaced by the converted art.
    const void* table = nullptr;
    Host* host = Host::current();
    if (host == nullptr ||
        host->broker().acquire(kArtConverterSuiteName, kArtConverterSuiteVersion, &table) != kNoErr)
        return kNoErr;
    const auto* converter = static_cast<const ArtConverterSuite*>(table);
    ArtHandle converted = nullptr;
    ErrorCode e = converter->ConvertToPaths(doc::DocStore::handle(text), &converted);
    host->broker().release(kArtConverterSuiteName, kArtConverterSuiteVersion);
    if (e == kNoErr)
        e = docsuite::Art(converted, text);
    return e;
}

ErrorCode ExpandArt(ArtHandle art, int32_t options, int32_t steps) {
    ArtNode* a = nullptr;
    if (ErrorCode e = docsuite::Art(art, a))
        return e;
    // OutlineText is handed in as the hook that turns text into outlines.
    return doc::ExpandArt(a, options, steps, &OutlineText);
}

const ExpandSuite kExpand = {&ExpandArt};

} // namespace

void PublishSymbolSuites(SuiteBroker& broker) {
    // Both tables are published on every call.
    broker.publish(kSymbolPaletteSuiteName, kSymbolPaletteSuiteVersion, &kSymbolPalette);
    broker.publish(kExpandSuiteName, kExpandSuiteVersion, &kExpand);
}

} // namespace hostapp
