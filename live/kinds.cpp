// kinds.cpp - the list of the live-object kinds: the one place that names
// them all. Adding a kind is its folder and one line here.
#include <cstddef>
#include <iterator>

#include "live/border/border_kind.hpp"
#include "live/circle/circle_kind.hpp"
#include "live/cutout/cutout_kind.hpp"
#include "live/emboss/emboss_kind.hpp"
#include "live/explosion/explosion_kind.hpp"
#include "live/frame/frame_kind.hpp"
#include "live/galaxy/galaxy_kind.hpp"
#include "live/generation/generation_kind.hpp"
#include "live/live_kind.hpp"
#include "live/neon/neon_kind.hpp"
#include "live/path3d/path3d_kind.hpp"
#include "live/reflections/reflections_kind.hpp"
#include "live/symbolpath/symbolpath_kind.hpp"
#include "live/tiling/tiling_kind.hpp"
#include "live/trail/trail_kind.hpp"

namespace vtg {
namespace {

// In index order: a kind's place here is its stable index.
constexpr const LiveKindDescriptor* kKinds[] = {
    &kPath3DKind, &kExplosionKind,  &kEmbossKind, &kCutoutKind,     &kGalaxyKind,
    &kCircleKind, &kGenerationKind, &kShadowKind, &kSymbolPathKind, &kTilingKind,
    &kTrailKind,  &kNeonKind,       &kFrameKind,  &kBorderKind,     &kReflectionsKind,
};

// Every index in its place, every registration rank taken once.
constexpr bool IndexesInOrder() {
    for (std::size_t i = 0; i < std::size(kKinds); ++i)
        if (kKinds[i]->index != static_cast<LiveObjectKind>(i))
            return false;
    return true;
}
constexpr bool RanksUnique() {
    for (std::size_t i = 0; i < std::size(kKinds); ++i) {
        if (kKinds[i]->registrationRank < 0 ||
            kKinds[i]->registrationRank >= static_cast<int>(std::size(kKinds)))
            return false;
        for (std::size_t j = 0; j < i; ++j)
            if (kKinds[j]->registrationRank == kKinds[i]->registrationRank)
                return false;
    }
    return true;
}
static_assert(std::size(kKinds) == kLiveObjectKindCount, "every kind is listed once");
static_assert(IndexesInOrder(), "a kind's index is its place in the list");
static_assert(RanksUnique(), "registration ranks are 0 .. count-1, each once");

} // namespace

std::span<const LiveKindDescriptor* const> LiveKinds() {
    return kKinds;
}

} // namespace vtg
