// Registration of the live effects and the filter with the host.
#include "effects/effect_registration.hpp"

#include "core/suite_set.hpp"

namespace vtg {

ErrorCode RegisterLiveEffects(PluginRef plugin) {
    gGlobals->effectCount = 0;
    for (const EffectDescriptor* effect : Effects()) {
        const int i = effect->index;
        const EffectRegistration& r = effect->registration;
        LiveEffectDefinition definition{};
        definition.name = r.name;
        definition.title = r.title;
        definition.majorVersion = 1;
        definition.minorVersion = 0;
        definition.inputKinds = kEffectInputGroup | kEffectInputPath | kEffectInputCompoundPath;
        definition.styleFlags = r.styleFlags;
        ErrorCode err = sLiveEffect->AddLiveEffect(plugin, &definition, &gGlobals->effects[i]);
        if (err != kNoErr)
            return err;
        err = sLiveEffect->AddLiveEffectMenuItem(gGlobals->effects[i], r.category, r.menuTitle, 0);
        if (err != kNoErr)
            return err;
    }
    gGlobals->effectCount = kEffects;
    return kNoErr;
}

ErrorCode RegisterEffectFilter(PluginRef plugin, void* token) {
    const EffectDescriptor* effect = FilterEffect();
    if (effect == nullptr)
        return kNoErr;
    const EffectFilter& f = *effect->filter;
    if (ErrorCode err =
            sFilter->AddFilter(plugin, f.category, f.menuTitle, f.name, token, &gGlobals->filter))
        return err;
    return f.registerAction != nullptr ? f.registerAction(plugin) : kNoErr;
}

int EffectIndexOf(LiveEffectHandle effect) {
    if (effect == nullptr || gGlobals == nullptr)
        return -1;
    for (int i = 0; i < kEffects; ++i)
        if (gGlobals->effects[i] == effect)
            return i;
    return -1;
}

} // namespace vtg
