// gen_icons: draws the game's icon at the given sizes in the colours of its own materials, as a
// freedesktop icon theme tree: OUT/<size>x<size>/apps/NAME.png.
//
//   gen_icons ASSETS OUT NAME SIZE...

#include <stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "IconPainter.h"
#include "engine/content/AssetDatabase.h"
#include "engine/render/Material.h"

using namespace Orrery;

namespace {

// Needs the asset root, which GamePalette sets before its first call.
Engine::Color MaterialColor(const char* path) {
    return Engine::AssetDatabase::Load<Engine::Material>(path).GetColor();
}

Tools::IconPalette GamePalette(const std::filesystem::path& assets) {
    Engine::AssetDatabase::SetRoot(assets);
    // The sky is loaded here and not through MaterialColor because its gradient needs two colours
    // from one material.
    const Engine::Material& sky = Engine::AssetDatabase::Load<Engine::Material>("materials/sky_1.json");
    Tools::IconPalette p;
    p.skyTop = sky.TopColor();
    p.skyBottom = sky.BottomColor();
    p.floor = MaterialColor("materials/floor_1.json");
    p.wall = MaterialColor("materials/wall.json");
    p.field = MaterialColor("materials/field.json");
    p.fieldEdge = MaterialColor("materials/field_edge.json");
    p.fieldArrow = MaterialColor("materials/field_arrow.json");
    p.receiver = MaterialColor("materials/receiver.json");
    p.receiverRim = MaterialColor("materials/receiver_rim.json");
    p.ball = MaterialColor("materials/ball.json");
    return p;
}

}  // namespace

// Exits with 2 for bad arguments and 1 when loading or writing fails. The minimum of 5 counts the
// program's name, the three fixed arguments and one size.
int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr,
                     "usage: gen_icons ASSETS OUT NAME SIZE...   (writes OUT/<size>x<size>/apps/NAME.png)\n");
        return 2;
    }
    try {
        // Loaded once, before any folder is made, so a missing material leaves OUT untouched.
        const Tools::IconPalette palette = GamePalette(argv[1]);
        for (int i = 4; i < argc; ++i) {
            char* end = nullptr;
            const long size = std::strtol(argv[i], &end, 10);
            // Rejects text without a number, trailing characters as in "64x", and sizes out of
            // range. The range is checked on the long, before the cast to int; strtol clamps a
            // huge number to the limits of long, which fails here too. Sizes are checked one by
            // one, so icons for those before a bad one are already written.
            if (end == argv[i] || *end != '\0' || size < 8 || size > 1024) {
                std::fprintf(stderr, "gen_icons: a size is a whole number from 8 to 1024, not '%s'\n",
                             argv[i]);
                return 2;
            }
            const int s = static_cast<int>(size);
            const std::filesystem::path dir =
                std::filesystem::path(argv[2]) / (std::to_string(s) + "x" + std::to_string(s)) / "apps";
            // The PNG writer does not create folders; one that already exists is no error.
            std::filesystem::create_directories(dir);
            const std::filesystem::path file = dir / (std::string(argv[3]) + ".png");
            const std::vector<unsigned char> pixels = Tools::IconPainter::Paint(palette, s);
            // The 4 is the number of channels and s * 4 the bytes per row, matching the unpadded
            // RGBA rows from Paint. A result of 0 means failure.
            if (!stbi_write_png(file.c_str(), s, s, 4, pixels.data(), s * 4)) {
                std::fprintf(stderr, "gen_icons: %s: cannot write\n", file.c_str());
                return 1;
            }
        }
    } catch (const std::exception& e) {
        // Exceptions from loading the materials or creating the folders end here.
        std::fprintf(stderr, "gen_icons: %s\n", e.what());
        return 1;
    }
    return 0;
}
