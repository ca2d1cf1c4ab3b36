// symbolpath_generator.hpp - Live Symbol Path's generator: instances of up to
// 16 symbols strewn along every path of the source, each one measured,
// placed, varied, faded and recoloured from one seeded random sequence.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/api/vtg_base.h"
#include "host/api/vtg_math_suite.h"
#include "live/live_object.hpp"
#include "params/live_params.hpp"

namespace vtg {

// The most symbols an object uses, and the most instances one path gets.
inline constexpr int kMaxSymbols = 16;
inline constexpr int32_t kMaxInstances = 32767;
// The name of the host block that holds a path's instances.
inline constexpr const char* kSymbolInstancesBlock = "Symbol instances";

// One instance of a path as the measuring chose it.
struct SymbolInstance {
    int16_t symbol;
    double sx, sy;
    double offsetH, offsetV; // points, in the instance's own axes
    double turn;             // radians
    double shearH, shearV;
    double distortionH, distortionV; // points
    double colour[8];                // C, M, Y, K, R, G, B, gray
    double width;                    // the path's stroke width there, -1 when not measured
    double direction;                // the path's direction there, radians
};

// The matrix of one instance: the symbol's centre to the origin, the scales
// (sx, sy), the shears, the turn `phi`, then the move to `at` plus the
// turned offset (ox, oy) scaled by (sx, sy).
VtgMatrix SymbolInstanceMatrix(VtgPoint centre, double sx, double sy, double shearH, double shearV,
                               double phi, VtgPoint at, VtgPoint offset);

// The generation over every path in `group` (groups and compound paths
// descended), the instances of each path in a group on top of `result`.
// `symbols` is the object's list (at most kMaxSymbols are used); an empty
// list makes no instances. `record.instanceCount` is set. The first host
// error ends it (-108 when a path's instance table cannot be had); the
// work group of prepared symbols is deleted in any case.
ErrorCode GenerateSymbolPath(ArtHandle result, ArtHandle group, MetaBrushPGParams& record,
                             const std::vector<SymbolHandle>& symbols);

// The warning about pattern paint in expanded symbols: armed by Apply and
// by the expand check box, shown once and disarmed by a generation.
void ArmPatternWarning();
bool PatternWarningArmed();

// The dictionary keys of an object's symbol list.
inline constexpr const char* kSymbolCountKey = "MbrPG_SymbolCount";
// "MbrPG_SymbolEntry_%d" with i.
std::string SymbolEntryKey(int i);
// Writes the list into the object's dictionary (at most kMaxSymbols),
// replacing what was there.
ErrorCode StoreSymbolList(ArtHandle object, const std::vector<SymbolHandle>& symbols);
// Reads the list: a missing count gives none; at most kMaxSymbols entries
// are read and an entry that cannot be read (its symbol deleted) is left
// out, the others keeping their order. `leftOut` (when given) tells
// whether an entry was left out.
ErrorCode LoadSymbolList(ArtHandle object, std::vector<SymbolHandle>& symbols,
                         bool* leftOut = nullptr);

// The symbols selected in the host's symbol panel, in library order (at
// most kMaxSymbols); `selected` is how many were selected in all.
ErrorCode GatherSelectedSymbols(std::vector<SymbolHandle>& symbols, int32_t& selected);

// The list Apply writes into each object it makes (at most kMaxSymbols).
void SetPendingSymbols(const std::vector<SymbolHandle>& symbols);

// The kind's regeneration: `changed` null for "Host Update", else the symbol
// whose definition changed (objects that do not use it are left alone).
ErrorCode UpdateSymbolPath(ArtHandle object, SymbolHandle changed);

// Symbol Path's part of the live-object operations.
const LiveKindOps& SymbolPathKindOps();

} // namespace vtg
