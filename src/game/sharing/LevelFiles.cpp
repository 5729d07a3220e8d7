/*
 * Turns a level object's name into the paths of its level file and solution, both built from one
 * key, with the folder chosen in Of by what ShareHost says is playing.
 */
#include "game/sharing/LevelFiles.h"

#include "game/sharing/ShareHost.h"

namespace Orrery::Source {

namespace {
LevelFiles In(std::string_view folder, std::string_view name) {
    const std::string base = std::string(folder) + "/" + LevelFiles::Key(name);
    return {base + ".json", base + ".solution.json"};
}
}  // namespace

// Other characters are dropped, those outside ASCII too, so "Level 12" and "level-12" share a key
// and "!?" becomes "level".
std::string LevelFiles::Key(std::string_view name) {
    std::string key;
    for (const char c : name) {
        if (c >= 'A' && c <= 'Z') key += static_cast<char>(c - 'A' + 'a');
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) key += c;
    }
    return key.empty() ? "level" : key;
}

LevelFiles LevelFiles::Shipped(std::string_view name) {
    return In("levels", name);
}

LevelFiles LevelFiles::Shared(std::string_view name) {
    return In("shared", name);
}

LevelFiles LevelFiles::Of(std::string_view name) {
    return ShareHost::PlayingShared() == name ? Shared(name) : Shipped(name);
}

}  // namespace Orrery::Source
