// trail_generator.hpp - Live Trail: a row of copies of each source running
// from the object to a tail end, each turned, scaled, recoloured and faded a
// little more than the one before, spaced by an easing curve.
#pragma once

#include <cstdint>
#include <vector>

#include "host/api/vtg_base.h"
#include "host/api/vtg_math_suite.h"
#include "host/api/vtg_paint_style_suite.h"
#include "live/live_object.hpp"
#include "params/live_params.hpp"

namespace vtg {

// The name of the host block that holds a generation's rows.
inline constexpr const char* kTrailRowsBlock = "Trail rows";

// One row of the trail: where the copy's centre lands, its scale and turn,
// and the progress of the colours and opacity.
struct TrailRow {
    double x, y, sx, sy, angle, progress;
};

// The n + 1 rows of a trail whose transform centre is `pc` (n = steps;
// none for n < 1). Row 0 is the source itself.
std::vector<TrailRow> TrailRows(const TrailPGParams& record, VtgPoint pc);
// The same into `rows` (room for steps + 1 rows).
void FillTrailRows(const TrailPGParams& record, VtgPoint pc, TrailRow* rows);

// The transform of a copy: translate by -pc, scale by the row's sx, sy,
// rotate by its angle, translate to its point.
VtgMatrix TrailCopyMatrix(const TrailRow& row, VtgPoint pc);

// What one copy applies to each of its paths.
struct TrailCopy {
    VtgMatrix m;
    double sx, sy;
    double progress;
};

// A target colour of the record as a host colour (identity paint matrix).
VtgColor TrailColour(const ColorSpec& stored);

// A colour at strength s: gray and process components times s; RGB
// components v + (1 - v) x (1 - s). Other kinds are unchanged.
void TrailStrength(VtgColor& colour, double s);

// The colour of a paint of kind gray, process or RGB moved towards its
// target. `mode` 3 switches the paint off; `ownMode` is the mode that
// means the paint's own colour (0 for a fill, 1 for a stroke), and the
// other of 0 and 1 takes `cross` (null: the paint is switched off). The
// target taken at `endDensity` must be of the paint's kind, else the paint
// stays as it is; the paint starts at `startDensity` and reaches the
// target at progress 1.
void TreatTrailColour(VtgColor& colour, int32_t& on, int32_t mode, int32_t ownMode,
                      const VtgColor& given, const VtgColor* cross, double progress,
                      double startDensity, double endDensity);

// The target kinds a paint is treated under: a gray paint turns into RGB
// (1 - gray each) against an RGB target, into process (0, 0, 0, gray)
// against any other kind but gray; a spot paint turns into its process
// form. True when the colour is one that can be treated.
bool PrepareTrailColour(VtgColor& colour, int32_t targetKind);

// Moves, fades and recolours one path (or compound path) of a copy.
// `work` is the generation's working record; its target colours may be
// turned into the kind of the paint they meet.
ErrorCode TrailPathStep(ArtHandle path, const TrailCopy& copy, TrailPGParams& work);

// The trail of `source` in `group`, then the centre mark when it is shown.
// The record is not changed: the generation works on a copy of it.
ErrorCode GenerateTrail(ArtHandle group, ArtHandle source, const TrailPGParams& record);

// The copies one source makes, -1 beyond the panel's range.
std::int64_t TrailCopies(const TrailPGParams& record);

// Trail's part of the live-object operations.
const LiveKindOps& TrailKindOps();

} // namespace vtg
