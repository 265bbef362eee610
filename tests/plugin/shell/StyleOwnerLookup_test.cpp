// Widgets find the theme through their graphics context's delegate.
#include "plugin/shell/StyleOwnerLookup.h"

#include "platform/graphics/IGraphics.h"
#include "tests/plugin/support/PluginFixture.h"

namespace {

// An editor delegate that is not the plug-in.
class OtherDelegate : public iplug::IEditorDelegate {
public:
    void SendParameterValueFromUI(int, double) override {}
    void BeginInformHostOfParamChangeFromUI(int) override {}
    void EndInformHostOfParamChangeFromUI(int) override {}
    // With no parameters declared, a null GetParam is consistent for whoever walks the list.
    int NParams() const override { return 0; }
    iplug::IParam* GetParam(int) override { return nullptr; }
};

using StyleOwnerLookup = PluginFixture;

TEST_F(StyleOwnerLookup, TheDelegateOfAGraphicsContextLeadsToThePluginsTheme) {
    Make();
    // Three-digit colours double each digit: #123 reads as 11, 22, 33 in hex, which is 17, 34, 51,
    // with full alpha. The key's color_ prefix is left off when the colour is asked for.
    plugin->LoadTheme("color_main_bg: #123", true);
    auto g = iplug::igraphics::MakeGraphics(*plugin, 644, 486, 60, 1.0f);
    StyleOwner* store = GetStyleOwner(*g);
    // The cast matters: a base class pointer may hold another address than the plug-in object
    // itself.
    ASSERT_EQ(store, static_cast<StyleOwner*>(plugin.get()));
    EXPECT_EQ(store->GetColor("main_bg"), IColor(255, 17, 34, 51));

    OtherDelegate other;
    auto otherGraphics = iplug::igraphics::MakeGraphics(other, 100, 100, 60, 1.0f);
    // A delegate that owns no theme yields null, so callers have to check the result.
    EXPECT_EQ(GetStyleOwner(*otherGraphics), nullptr);
}

} // namespace
