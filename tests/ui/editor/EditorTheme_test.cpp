// Themes applied by the editor: a theme file lies over the built-in theme,
// names that leave the theme folder and unusable files give the built-in
// theme, and hostile theme numbers draw without a stuck context.
#include "tests/ui/editor/EditorFixture.h"

#include "core/util/FileUtils.h"
#include "plugin/services/DataFolders.h"
#include "plugin/theme/DefaultTheme.h"

#include <cctype>
#include <cstring>
#include <sstream>

namespace {

std::vector<uint8_t> Pixels(IGraphics& g) {
    const iplug::igraphics::IGraphicsImage image = g.GetImage();
    return std::vector<uint8_t>(image.data, image.data + image.stride * image.height);
}

// The default theme with every value_ entry's number replaced: on each line,
// what follows the first "value_<name>:" becomes the number. Plain string
// work rather than <regex>, whose inlined automaton GCC's sanitizer builds
// warn about.
std::string WithEveryValue(const std::string& number) {
    std::istringstream in{std::string(DefaultThemeText())};
    std::string out, line;
    while (std::getline(in, line)) {
        const size_t colon = line.find(':');
        if (line.rfind("value_", 0) == 0 && colon != std::string::npos)
            line = line.substr(0, colon + 1) + " " + number;
        out += line + "\n";
    }
    return out;
}

void PutTheme(const std::string& name, const std::string& text) {
    WriteStringToFile(text, GetThemeFolder() + name);
}

class EditorTheme : public EditorFixture {
protected:
    // The picture of a fresh editor after its first frames (the analyser at
    // rest, the mouse outside).
    std::vector<uint8_t> RestingPicture() {
        Open();
        Run(3.0);
        std::vector<uint8_t> pixels = Pixels(off->Graphics());
        Close();
        return pixels;
    }
};

TEST_F(EditorTheme, AThemeFileLiesOverTheBuiltInOne) {
    Make();
    const std::vector<uint8_t> builtIn = RestingPicture();
    PutTheme("Red.txt", "color_main_bg: #ff0000\n");
    plugin->SetSetting("ui_theme", "Red.txt");
    Open();
    Run(3.0);
    EXPECT_EQ(off->Pixel(300, 2), IColor(255, 255, 0, 0)); // background
    // The row panels keep the built-in theme's colour.
    const IColor panel = off->Pixel(150, 100);
    gui->SetTheme("Missing.txt");
    Run(3.0);
    EXPECT_EQ(off->Pixel(150, 100), panel);
    EXPECT_EQ(Pixels(off->Graphics()), builtIn);
    EXPECT_EQ(plugin->GetSetting("ui_theme"), "Red.txt"); // a missing file keeps the setting
}

TEST_F(EditorTheme, NamesOutsideTheThemeFolderCountAsMissing) {
    Make();
    // A file one folder up that a careless name would reach.
    WriteStringToFile("color_main_bg: #ff0000\n", GetDataFolder() + "Outside.txt");
    PutTheme("Sub/Inside.txt", "color_main_bg: #00ff00\n");
    Open();
    struct Case {
        const char* name;
        bool applies;
    };
    const Case cases[] = {
        {"../Outside.txt", false},
        {"Sub/../../Outside.txt", false},
        {"..\\Outside.txt", false},
        {"/etc/hostname", false},
        {"\\\\server\\x.txt", false},
        {"C:\\x.txt", false},
        {"", false},
        {"Sub/Inside.txt", true},
    };
    for (const Case& c : cases) {
        plugin->SetSetting("ui_theme", "Kept.txt");
        gui->SetTheme(c.name);
        Run(0.1);
        EXPECT_EQ(plugin->GetSetting("ui_theme"), c.applies ? c.name : "Kept.txt") << c.name;
        EXPECT_EQ(off->Pixel(300, 2) == IColor(255, 0, 255, 0), c.applies) << c.name;
        EXPECT_NE(off->Pixel(300, 2), IColor(255, 255, 0, 0)) << c.name;
    }
}

TEST_F(EditorTheme, HostileThemesDrawAndLaterFramesStillDo) {
    Make();
    const std::vector<uint8_t> builtIn = RestingPicture();
    std::string withNul = "color_main_bg: #123\n";
    withNul.push_back('\0');
    withNul += "color_device_bg: #456\n";
    const std::string themes[] = {
        WithEveryValue("1234567890123456789012345678901234567890"),
        WithEveryValue("-1234567890123456789012345678901234567890"),
        WithEveryValue("-3"),
        WithEveryValue("garbage"),
        WithEveryValue("1e39"),
        WithEveryValue("nan"),
        withNul,
        "color_main_bg: #12\nvalue_device_corner: 99999\n",
        std::string(4096, '#'),
    };
    int n = 0;
    for (const std::string& text : themes) {
        const std::string name = "Hostile" + std::to_string(n++) + ".txt";
        PutTheme(name, text);
        plugin->SetSetting("ui_theme", name);
        Open(n % 2 ? 1.f : 2.f);
        gui->SelectTab(1, true);
        Run(0.5);
        off->Graphics().SetAllControlsDirty();
        EXPECT_TRUE(off->Frame()) << name;
        off->WritePNG(Output("editor-" + name + ".png"));
        Close();
    }
    // The built-in theme afterwards gives the normal picture.
    plugin->SetSetting("ui_theme", "Missing.txt");
    EXPECT_EQ(RestingPicture(), builtIn);
}

} // namespace
