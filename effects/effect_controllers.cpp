// The live-effect controllers, made from the effects list on first use.
#include "effects/effect_controllers.hpp"

#include <memory>

#include "core/plugin_globals.hpp"
#include "effects/effect_ctrlr.hpp"
#include "effects/effect_descriptor.hpp"

namespace vtg {
namespace {

// One controller slot per effect index, filled on first request and owned here until
// DestroyEffectControllers.
std::unique_ptr<EffectCtrlr> gControllers[kEffects];

} // namespace

// Null for an index outside 0 to kEffects-1, before the globals exist, or for an index with no
// effect; a slot left null is tried again on the next call.
EffectCtrlr* EffectController(int index) {
    if (index < 0 || index >= kEffects || gGlobals == nullptr)
        return nullptr;
    std::unique_ptr<EffectCtrlr>& c = gControllers[index];
    if (c == nullptr) {
        const EffectDescriptor* effect = EffectOf(index);
        if (effect == nullptr)
            return nullptr;
        c = effect->makeController(effect->settings(*gGlobals));
    }
    return c.get();
}

void DestroyEffectControllers() {
    for (auto& c : gControllers)
        c.reset();
}

} // namespace vtg
