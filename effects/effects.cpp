// effects.cpp - the list of the live effects: the one place that names them
// all. Adding an effect is its folder and one line here.
#include <cstddef>
#include <iterator>

#include "effects/effect_descriptor.hpp"
#include "effects/fractalize/fractalize_descriptor.hpp"
#include "effects/lens/lens_descriptor.hpp"
#include "effects/warp/warp_descriptor.hpp"
#include "effects/wave/wave_descriptor.hpp"

namespace vtg {
namespace {

// In index order, which is also the order the host registers them in.
constexpr const EffectDescriptor* kEffectList[] = {
    &kFractalizeEffect,
    &kWarpEffect,
    &kWaveEffect,
    &kLensEffect,
};

constexpr bool IndexesInOrder() {
    for (std::size_t i = 0; i < std::size(kEffectList); ++i)
        if (kEffectList[i]->index != static_cast<int>(i))
            return false;
    return true;
}
constexpr bool ListingRanksUnique() {
    for (std::size_t i = 0; i < std::size(kEffectList); ++i) {
        if (kEffectList[i]->listingRank < 0 ||
            kEffectList[i]->listingRank >= static_cast<int>(std::size(kEffectList)))
            return false;
        for (std::size_t j = 0; j < i; ++j)
            if (kEffectList[j]->listingRank == kEffectList[i]->listingRank)
                return false;
    }
    return true;
}
static_assert(std::size(kEffectList) == kEffects, "every effect is listed once");
static_assert(IndexesInOrder(), "an effect's index is its place in the list");
static_assert(ListingRanksUnique(), "listing ranks are 0 .. count-1, each once");

} // namespace

std::span<const EffectDescriptor* const> Effects() {
    return kEffectList;
}

} // namespace vtg
