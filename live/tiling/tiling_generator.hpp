// tiling_generator.hpp - Live Tiling: copies of each source laid out in a
// grid of rows (or columns), offset like bricks, scaled and turned
// progressively, with random column scales, seeded jitter and an optional
// checkerboard, and an unpainted rectangle marking the tile area that can
// also clip the grid.
#pragma once

#include <cstdint>
#include <vector>

#include "host/api/vtg_base.h"
#include "live/live_object.hpp"
#include "params/live_params.hpp"

namespace vtg {

// One tile of the grid, as the generator places it: the row and column of
// its cell, its move, its two turns (the first before the scale, the second
// after it) and its scale, all about the source's centre. `preTurn` is set
// when the first turn goes in two steps (0.1 rad first, near a multiple of
// pi).
struct TilePlace {
    int32_t row = 0, column = 0;
    double dx = 0, dy = 0;
    double angle1 = 0, angle2 = 0;
    double scaleX = 1, scaleY = 1;
    bool preTurn = false;
};

// The tile area: a rectangle in document points.
struct TileArea {
    double left = 0, bottom = 0, right = 0, top = 0;
};

// The layout of one source with bounds `box` (without host art): every
// tile made, in the order made, and the tile area. Draws from the host's
// seeded generator as the generator does. False for a grid with no cells.
bool TilingLayout(const TilingPGParams& record, const VtgRect& box, std::vector<TilePlace>& tiles,
                  TileArea& area);

// Fills `group` with the tiles of `source` and the tile-area rectangle on
// top. Host errors stop the generation and are returned; what was made
// stays. A random scale table that cannot be allocated gives
// kOutOfMemoryErr. A grid of fewer than one column or row makes nothing.
ErrorCode GenerateTiling(ArtHandle group, ArtHandle source, const TilingPGParams& record);

// The tiles one source makes at most, or -1 for a count beyond the panel's
// range.
std::int64_t TilingCopies(const TilingPGParams& record);

// Tiling's part of the live-object operations.
const LiveKindOps& TilingKindOps();

} // namespace vtg
