/*
 * Opens a level's card over an open menu, fills it with the level's texts, and hands the start of
 * play to the start menu's click handler. Show either begins at once, for a won level whose intro
 * is skipped, or refreshes and opens the card; from there Close returns to the menu, while the
 * menu's own hiding takes the card along. These paths share the shown flag, and menuShownFrame
 * tells Show whether the menu opened in the same frame. The subscriptions made in Setup keep both
 * in step with the menu.
 */
#include "game/ui/MonoLevelIntro.h"

#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RichTextLabel.h"
#include "game/core/LayerDefault.h"
#include "game/core/LevelProgress.h"
#include "game/core/MonoLevelPar.h"
#include "game/services/SaveGuard.h"
#include "game/ui/LevelTexts.h"
#include "game/ui/MonoPanelStartMenu.h"
#include "game/ui/localization/LocalizationManager.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoLevelIntro, "Orrery.Source.MonoLevelIntro") {
    type.Field("menu", &MonoLevelIntro::menu);
    type.Field("card", &MonoLevelIntro::card);
    type.Field("startMenu", &MonoLevelIntro::startMenu);
    type.Field("buttonPlay", &MonoLevelIntro::buttonPlay);
}

namespace {
/// The object at `path` ("Card/Name") under `root`, or nullptr.
SceneObject* Under(Transform& root, std::string_view path) {
    Transform* node = &root;
    // Takes one name per pass: "Card/Targets/Three" looks up Card, then Targets, then Three, whose
    // missing slash empties the path and ends the loop. A name that is not found ends it too, with
    // nullptr; an empty path gives the root's own object.
    while (node && !path.empty()) {
        const std::size_t slash = path.find('/');
        node = node->Find(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return node ? &node->Owner() : nullptr;
}

/// Writes `text` on the label at `path`; a label without text is hidden.
void SetLine(Transform& root, std::string_view path, const std::string& text) {
    SceneObject* object = Under(root, path);
    if (!object) return;
    if (RichTextLabel* label = object->GetComponent<RichTextLabel>()) label->SetText(text);
    // Switched both ways, so a line hidden for one level comes back when the next level has text
    // for it.
    object->SetActive(!text.empty());
}
}  // namespace

MonoLevelIntro::MonoLevelIntro() {
    _default.Reset(this);
}

Event<>& MonoLevelIntro::OnShown() noexcept {
    static Event<> event;
    return event;
}

Event<>& MonoLevelIntro::OnClosedToMenu() noexcept {
    static Event<> event;
    return event;
}

bool MonoLevelIntro::SkipWonIntros() {
    return SaveGuard::LoadPP<bool>(SaveKeySkipWonIntros, false);
}

void MonoLevelIntro::SetSkipWonIntros(bool skip) {
    SaveGuard::SavePP<bool>(SaveKeySkipWonIntros, skip);
}

void MonoLevelIntro::Setup() {
    MonoPanel* menuPanel = menu.Get();
    // buttonPlay is not required here: without it the card can still be opened through Show or
    // HandleSpace.
    if (!menuPanel || !card.Get() || !startMenu.Get())
        throw EngineError(ToString() + ": menu, card and startMenu must be set");
    menuPanel->OnPanelShow() += Action::Member<&MonoLevelIntro::HandleMenuShow>(this);
    menuPanel->OnPanelHide() += Action::Member<&MonoLevelIntro::HandleMenuHide>(this);
    // A menu that is already open raised its show event before this subscription, so its frame is
    // recorded here instead.
    if (menuPanel->CurState() == MonoPanel::State::Opened) menuShownFrame = Time::FrameCount();
    if (Button* play = buttonPlay.Get()) play->OnClick() += Action::Member<&MonoLevelIntro::Show>(this);
    SetBlocksRaycasts(false);
}

void MonoLevelIntro::CheckContent(ContentCheck& check) const {
    if (!menu.Get()) check.FieldError("menu", "the menu's panel is not set");
    if (!card.Get()) check.FieldError("card", "the card's panel is not set");
    if (!startMenu.Get())
        check.FieldError("startMenu", "the start menu, whose button begins the run, is not set");
}

void MonoLevelIntro::SetBlocksRaycasts(bool blocks) {
    // A closed card stays on screen, invisible, until its deferred deactivation; it must not take the
    // menu's taps meanwhile.
    if (MonoPanel* panel = card.Get())
        if (CanvasGroup* group = panel->Owner().GetComponent<CanvasGroup>()) group->SetBlocksRaycasts(blocks);
}

void MonoLevelIntro::FadeQuietly(MonoPanel::FadeMode mode) {
    MonoPanel& panel = *card;
    // The panel's own setting is saved and put back below, so that fades made elsewhere, as in
    // Close, still follow it.
    const bool sound = panel.playShowHideAudio;
    panel.playShowHideAudio = false;
    if (mode == MonoPanel::FadeMode::In)
        panel.OpenPanel();
    else
        panel.PanelFade(mode);
    panel.playShowHideAudio = sound;
}

void MonoLevelIntro::Show() {
    const LayerDefault* layer = LayerDefault::DefaultOrNull();
    const MonoPanel* menuPanel = menu.Get();
    // Testing shown first keeps a repeated call from opening the card and raising OnShown twice.
    if (shown || !layer || !menuPanel || menuPanel->CurState() != MonoPanel::State::Opened) return;
    // A best time of 0 or more counts as won; a negative one still gets the card. On this path
    // shown stays false and OnShown is not raised.
    if (SkipWonIntros() && LevelProgress::BestTime(layer->CurLevelIndex()) >= 0.0f) {
        Begin();
        return;
    }
    Refresh();
    // Opened with the menu in the same frame (the next level, a level chosen while paused), the card
    // comes in with the menu's own sound and animation.
    if (menuShownFrame == Time::FrameCount())
        FadeQuietly(MonoPanel::FadeMode::In);
    else
        card->OpenPanel();
    // Setup, Close and HandleMenuHide turn this off, so each opening has to turn it on again or
    // the card would take no taps.
    SetBlocksRaycasts(true);
    shown = true;
    OnShown().Invoke();
}

void MonoLevelIntro::Close() {
    if (!shown) return;
    // Cleared before the event, so that its handlers find the card closed, and a later hiding of
    // the menu does not fade it a second time.
    shown = false;
    SetBlocksRaycasts(false);
    card->PanelFade(MonoPanel::FadeMode::Out);
    OnClosedToMenu().Invoke();
}

void MonoLevelIntro::Begin() {
    MonoPanelStartMenu* start = startMenu.Get();
    if (!start) throw EngineError(ToString() + ": startMenu is not set");
    // The shown flag is left alone here; HandleMenuHide clears it once the menu hides.
    start->HandleButtonStartClick();
}

void MonoLevelIntro::HandleSpace() {
    if (shown)
        Begin();
    else
        Show();
}

void MonoLevelIntro::HandleMenuShow() {
    menuShownFrame = Time::FrameCount();
}

void MonoLevelIntro::HandleMenuHide() {
    if (!shown) return;
    // Ends the card without OnClosedToMenu, since the player is not going back to the menu.
    shown = false;
    SetBlocksRaycasts(false);
    FadeQuietly(MonoPanel::FadeMode::Out);
}

void MonoLevelIntro::Tick(float /*dt*/) {
    if (shown && LocalizationManager::Language() != shownLanguage) Refresh();
}

void MonoLevelIntro::Refresh() {
    const LayerDefault* layer = LayerDefault::DefaultOrNull();
    MonoPanel* panel = card.Get();
    if (!layer || !panel) return;
    // Recorded only past the check above, so if the layer or the panel is absent while the card is
    // shown, Tick tries again on the next frame.
    shownLanguage = LocalizationManager::Language();
    const int level = layer->CurLevelIndex();
    Transform& root = panel->GetTransform();
    SetLine(root, "Card/Set", LevelTexts::SetName(level));
    SetLine(root, "Card/Level", LevelTexts::Title(level));
    SetLine(root, "Card/Name", LevelTexts::Name(level));
    SetLine(root, "Card/New", LevelTexts::New(level));
    const MonoLevelPar* par = LevelTexts::Par(level);
    if (SceneObject* targets = Under(root, "Card/Targets")) targets->SetActive(par != nullptr);
    // Without a par the two lines keep their old text, unseen because their parent was just
    // hidden.
    if (!par) return;
    SetLine(root, "Card/Targets/Three", LocalizationManager::Localize("intro_three", {par->parSeconds}));
    SetLine(root, "Card/Targets/Two", LocalizationManager::Localize("intro_two", {2.0f * par->parSeconds}));
}

}  // namespace Orrery::Source
