#pragma once
// What the program around the game does with level codes: the desktop app copies a code to the clipboard
// and reads one back; the web page shares a link to the level (the browser's share sheet, or the link
// copied); and either starts the game again on a shared level once it is proven (LevelProof), which
// needs the game stopped. The game asks through this one interface. Until a program installs its own,
// the host is a clipboard held in memory that plays nothing (the headless runner, tests).
//
// The host also tells the game what it started it on: the shared level it plays, if any, and the notice
// a refused code left for the player (a localization key).

#include <memory>
#include <string>
#include <string_view>

namespace Orrery::Source {

class ShareHost {
  public:
    /// How a code was handed out, for what the player is told.
    enum class Handed { CodeCopied, LinkCopied, Shared, Failed };

    virtual ~ShareHost() = default;

    /// Hands out the code of the level named `levelName`.
    virtual Handed Share(const std::string& code, const std::string& levelName) = 0;
    /// True where the player can paste a code into the game (the paste button shows).
    virtual bool CanPaste() const = 0;
    /// The text to read a code from.
    virtual std::string Paste() = 0;
    /// Starts the game again: on the level of `code` (a code Decode reads) once its proof wins, or on the
    /// game's own levels when `code` is empty. The game may stop at once or after the current frame.
    virtual void Play(const std::string& code) = 0;

    /// The host in use (the memory host until one is set).
    static ShareHost& Current();
    /// Installs `host`; nullptr puts the memory host back.
    static void Set(std::unique_ptr<ShareHost> host);

    /// The shared level the game plays (its name), or "" for the game's own levels.
    static const std::string& PlayingShared() noexcept;
    static void SetPlayingShared(std::string levelName);
    /// A notice for the player (a localization key) left before the game started, taken once.
    static void LeaveNotice(std::string key);
    static std::string TakeNotice();
};

/// A clipboard in memory; Play keeps what it was asked to play.
class MemoryShareHost : public ShareHost {
  public:
    Handed Share(const std::string& code, const std::string&) override {
        clipboard = code;
        return Handed::CodeCopied;
    }
    bool CanPaste() const override { return true; }
    std::string Paste() override { return clipboard; }
    void Play(const std::string& code) override {
        played = code;
        playAsked = true;
    }

    std::string clipboard;
    std::string played;
    bool playAsked = false;
};

}  // namespace Orrery::Source
