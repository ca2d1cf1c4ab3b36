/*
 * vtg_symbol_suite.h - the optional "Host Symbol Palette Suite" 3 (the
 * document's symbol library, the symbol panel's selection, definition art
 * and instances) and the optional "Host Expand Suite" 4 (art expanded into
 * plain art).
 *
 * A symbol is a named piece of art kept once in the document's library; an
 * instance (kVtgArtSymbolInstance) shows the symbol's definition art placed
 * by a matrix, so editing the definition changes every instance. The
 * definition art is a group that lies in no layer; its coordinates are
 * document points like any art's. A file keeps each symbol as a <symbol>
 * element and each instance as a <use> that names it.
 */
#ifndef VTG_API_SYMBOL_SUITE_H
#define VTG_API_SYMBOL_SUITE_H
#include "host/api/vtg_base.h"
#include "host/api/vtg_math_suite.h"
#include "host/api/vtg_optional_suites.h"
#ifdef __cplusplus
extern "C" {
#endif

/* --- "Host Art Symbol Set Detailed Change Notifier" ---------------------
 * The notification's data: the symbols that changed since the last report,
 * each with what happened to it. */
#define kVtgSymbolAdded 1
#define kVtgSymbolDeleted 2
#define kVtgSymbolDefinitionChanged 3 /* the definition art was edited or replaced */

typedef struct VtgSymbolChange {
    SymbolHandle symbol; /* dead for kVtgSymbolDeleted */
    int32_t kind;        /* kVtgSymbol... */
} VtgSymbolChange;

typedef struct VtgSymbolSetChange {
    int32_t count;
    const VtgSymbolChange* changes;
} VtgSymbolSetChange;

typedef struct SymbolPaletteSuite {
    /* CountSymbols / GetNthSymbol: the symbols of the current document in
     * library order. Errors: kNoDocumentErr, kBadParameterErr (index out of
     * range). */
    ErrorCode (*CountSymbols)(int32_t* count);
    ErrorCode (*GetNthSymbol)(int32_t index, SymbolHandle* symbol);
    /* GetSymbolName: the symbol's name (its id in the file), copied into
     * buffer (kBufferTooSmallErr when cut). Errors: kDeadHandleErr. */
    ErrorCode (*GetSymbolName)(SymbolHandle symbol, char* buffer, size_t size);
    /* IsSymbolAlive: *alive = 1 for a symbol of an open document that has not
     * been deleted. Never fails but for a null out pointer. */
    ErrorCode (*IsSymbolAlive)(SymbolHandle symbol, int32_t* alive);

    /* CountSelectedSymbols / IsSymbolSelected: the selection of the symbol
     * panel. */
    ErrorCode (*CountSelectedSymbols)(int32_t* count);
    ErrorCode (*IsSymbolSelected)(SymbolHandle symbol, int32_t* selected);

    /* GetSymbolDefinition: the definition art (a group in no layer). Reading
     * it is free; changing it changes every instance and is reported to the
     * symbol set notifiers after the message. Errors: kDeadHandleErr. */
    ErrorCode (*GetSymbolDefinition)(SymbolHandle symbol, ArtHandle* definition);
    /* CopySymbolDefinition: a copy of the definition art (a group) placed at
     * `paintOrder` relative to `reference` as the art suite's NewArt places. */
    ErrorCode (*CopySymbolDefinition)(SymbolHandle symbol, int32_t paintOrder, ArtHandle reference,
                                      ArtHandle* art);
    /* NewSymbolInstance: a new instance of `symbol` placed by `matrix` (from
     * the definition's coordinates to the document's; null: identity) at
     * `paintOrder` relative to `reference`. */
    ErrorCode (*NewSymbolInstance)(SymbolHandle symbol, const VtgMatrix* matrix, int32_t paintOrder,
                                   ArtHandle reference, ArtHandle* art);
    /* GetInstanceSymbol: the symbol an instance shows (null when its symbol
     * is gone) and its matrix. Errors: kWrongArtKindErr for other art. */
    ErrorCode (*GetInstanceSymbol)(ArtHandle instance, SymbolHandle* symbol, VtgMatrix* matrix);
} SymbolPaletteSuite;

/* --- "Host Expand Suite" 4 ------------------------------------------------ */
/* Expansion options (bits). */
#define kVtgExpandPluginArt 0x01 /* live objects become their result art        */
#define kVtgExpandText 0x02      /* text becomes the outlines of its glyphs     */
#define kVtgExpandSymbols 0x40   /* symbol instances become their definition art */
#define kVtgExpandEverything 0x43

typedef struct ExpandSuite {
    /* ExpandArt: expands `art`, or with a group or compound path every art
     * inside it (at any depth), as `options` say; `steps` is the number of
     * rounds (an expansion can bring out art to expand again). Expanded art
     * is replaced in place by a group holding plain copies. Errors:
     * kDeadHandleErr, kBadParameterErr (steps < 1), and the art converter's
     * errors for text. */
    ErrorCode (*ExpandArt)(ArtHandle art, int32_t options, int32_t steps);
} ExpandSuite;

#ifdef __cplusplus
}
#endif
#endif
