#pragma once
// A text file as an asset (localization tables, for example): its whole text, read as UTF-8.

#include <memory>
#include <string>

#include "engine/core/Asset.h"

namespace Orrery::Engine {

class AssetSource;

class TextAsset : public Asset {
    ORRERY_TYPE(TextAsset, Asset)

    TextAsset() = default;
    explicit TextAsset(std::string text) : text_(std::move(text)) {}

    /// The file's text (a leading UTF-8 byte order mark removed).
    const std::string& Text() const noexcept { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    /// The file name without its folder and extension ("Localization/ui.csv" gives "ui").
    std::string Name() const;

    /// The loader of text assets: any file, read whole.
    static std::unique_ptr<Asset> Load(const AssetSource& source);

  private:
    std::string text_;
};

}  // namespace Orrery::Engine
