// Every listed live effect through the same checks: registered with the host
// under its names, found again by its handle, and served by a controller over
// its own settings block and table. A new effect is tested by being listed.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "core/plugin_globals.hpp"
#include "effects/effect_controllers.hpp"
#include "effects/effect_ctrlr.hpp"
#include "effects/effect_descriptor.hpp"
#include "effects/effect_registration.hpp"
#include "host/registry.hpp"
#include "params/param_types.hpp"
#include "support/document_fixture.hpp"

namespace {

class EveryEffect : public vtgtest::DocumentTest,
                    public ::testing::WithParamInterface<const vtg::EffectDescriptor*> {
protected:
    const vtg::EffectDescriptor& Effect() const { return *GetParam(); }
};

TEST_P(EveryEffect, RegisteredUnderItsNamesAndFoundByItsHandle) {
    const vtg::EffectDescriptor& effect = Effect();
    LiveEffectHandle handle = vtg::gGlobals->effects[effect.index];
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->name, effect.registration.name);
    EXPECT_EQ(handle->title, effect.registration.title);
    EXPECT_EQ(handle->styleFlags, effect.registration.styleFlags);
    EXPECT_EQ(handle->menuTitle, effect.registration.menuTitle);
    EXPECT_EQ(vtg::EffectIndexOf(handle), effect.index);
    EXPECT_EQ(vtg::EffectOf(effect.index), &effect);
}

TEST_P(EveryEffect, ControllerServesItsOwnBlockAndTable) {
    const vtg::EffectDescriptor& effect = Effect();
    vtg::EffectCtrlr* controller = vtg::EffectController(effect.index);
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller, vtg::EffectController(effect.index)); // made once
    EXPECT_EQ(controller->info().index, effect.index);
    EXPECT_EQ(controller->info().type, effect.type);
    EXPECT_EQ(controller->params(), effect.settings(*vtg::gGlobals));
    // The table is one of the listed preset types, once.
    int listed = 0;
    for (const vtg::PresetType* type : vtg::AllPresetTypes())
        listed += type == effect.type ? 1 : 0;
    EXPECT_EQ(listed, 1);
}

INSTANTIATE_TEST_SUITE_P(Effects, EveryEffect, ::testing::ValuesIn(vtg::Effects()),
                         [](const ::testing::TestParamInfo<const vtg::EffectDescriptor*>& info) {
                             std::string name = info.param->type->feature;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// The settings blocks are distinct: two effects sharing one would overwrite
// each other's settings.
TEST(EffectList, EveryEffectHasABlockOfItsOwn) {
    vtg::PluginGlobals globals{};
    std::set<void*> blocks;
    for (const vtg::EffectDescriptor* effect : vtg::Effects())
        EXPECT_TRUE(blocks.insert(effect->settings(globals)).second) << effect->type->feature;
}

} // namespace

// The host holds one filter: at most one effect may also serve as it. (Checked
// here rather than at compile time: a null test of an object's address is not
// a constant expression under the sanitizers.)
TEST(EffectList, OneEffectAtMostServesAsTheFilter) {
    int filters = 0;
    for (const vtg::EffectDescriptor* effect : vtg::Effects())
        filters += effect->filter != nullptr ? 1 : 0;
    EXPECT_LE(filters, 1);
}
