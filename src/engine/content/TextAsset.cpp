/*
 * Reads a file whole into a text asset, and derives the asset's name from its path each time it is
 * asked.
 */
#include "engine/content/TextAsset.h"

#include "engine/content/AssetDatabase.h"
#include "engine/core/FieldTraits.h"

namespace Orrery::Engine {

ORRERY_DEFINE_TYPE(TextAsset, "Orrery.Engine.TextAsset") {}

std::string TextAsset::Name() const {
    const std::string& path = Path();
    const std::size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Only the last extension goes ("ui.en.csv" gives "ui.en"); a leading dot is kept, so ".csv"
    // does not become empty.
    if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

std::unique_ptr<Asset> TextAsset::Load(const AssetSource& source) {
    std::string text = source.ReadBytes();
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    return std::make_unique<TextAsset>(std::move(text));
}

}  // namespace Orrery::Engine
