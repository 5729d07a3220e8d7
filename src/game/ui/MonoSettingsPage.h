#pragma once
// A page of the settings panel: a panel of more rows opened from a button on the settings card, in the
// card's place (the card is hidden while the page shows, so a phone shows one card of rows at a time).
// Its back button, or the settings panel closing, closes it and brings the card back.
//
//   {"type": "MonoSettingsPage", "page": ".#MonoPanel", "owner": "..#MonoPanel", "cover": "../Card",
//    "buttonOpen": "../Card/ButtonSoundPage#Button", "buttonBack": "./Card/ButtonSoundBack#Button"}

#include "engine/content/ContentCheck.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/ui/MonoPanel.h"

namespace Orrery::Source {

class MonoSettingsPage : public Engine::CachedBehaviour, public Engine::IContentCheck {
    ORRERY_TYPE(MonoSettingsPage, Engine::CachedBehaviour)

    /// The page's own panel.
    Engine::Handle<MonoPanel> page;
    /// The settings panel the page belongs to.
    Engine::Handle<MonoPanel> owner;
    /// What the page takes the place of while it shows.
    Engine::Handle<Engine::SceneObject> cover;
    Engine::Handle<Engine::Button> buttonOpen;
    Engine::Handle<Engine::Button> buttonBack;

    /// Hides the cover and opens the page.
    void Open();
    /// Closes the page and shows the cover again; nothing when the page is not open.
    void Close();
    bool IsOpen() const noexcept;
    void CheckContent(Engine::ContentCheck& check) const override;

  protected:
    void Setup() override;
};

}  // namespace Orrery::Source
