/*
 * Connects the share panel's buttons to the sharing host and reports outcomes as a localized line.
 * Sharing goes from the current level's name through its two files to a code that ShareHost hands
 * out; pasting decodes the text here before the host is asked to play it. Setup has to run before
 * the buttons do anything, and which of the paste and leave buttons shows is worked out again at
 * each opening.
 */
#include "game/sharing/MonoPanelShare.h"

#include "engine/content/AssetDatabase.h"
#include "engine/content/TextAsset.h"
#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "game/core/MonoLevelController.h"
#include "game/sharing/LevelFiles.h"
#include "game/sharing/ShareHost.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

// The strings are the keys the scene file uses, so renaming one breaks the scenes that set it.
ORRERY_DEFINE_TYPE(MonoPanelShare, "Orrery.Source.MonoPanelShare") {
    type.Field("panel", &MonoPanelShare::panel);
    type.Field("buttonOpen", &MonoPanelShare::buttonOpen);
    type.Field("buttonShare", &MonoPanelShare::buttonShare);
    type.Field("buttonPaste", &MonoPanelShare::buttonPaste);
    type.Field("buttonLeave", &MonoPanelShare::buttonLeave);
    type.Field("buttonBack", &MonoPanelShare::buttonBack);
    type.Field("message", &MonoPanelShare::message);
}

namespace {
void ShowButton(const Handle<Button>& button, bool shown) {
    if (Button* b = button.Get()) b->Owner().SetActive(shown);
}
}  // namespace

MonoPanelShare::MonoPanelShare() {
    _default.Reset(this);
}

// Just these two are demanded: a missing button is passed over by Setup and Refresh.
void MonoPanelShare::CheckContent(ContentCheck& check) const {
    if (!panel) check.FieldError("panel", "the share panel needs its MonoPanel");
    if (!message) check.FieldError("message", "the share panel needs the line that says what happened");
}

void MonoPanelShare::Setup() {
    const auto wire = [](const Handle<Button>& button, Action action) {
        if (Button* b = button.Get()) b->OnClick() += std::move(action);
    };
    wire(buttonOpen, Action::Member<&MonoPanelShare::Open>(this));
    wire(buttonShare, Action::Member<&MonoPanelShare::ShareLevel>(this));
    wire(buttonPaste, Action::Member<&MonoPanelShare::PasteLevel>(this));
    wire(buttonLeave, Action::Member<&MonoPanelShare::LeaveShared>(this));
    wire(buttonBack, Action::Member<&MonoPanelShare::Close>(this));
    MonoGameFlow::OnOverlayChanged() +=
        ActionOf<MonoGameFlow::Overlay>::Member<&MonoPanelShare::HandleOverlayChanged>(this);
    // Tells OnDestroy that the handler was added and must come off again, since the event is
    // reached through the class and not through this object.
    subscribed = true;
    Refresh();
    if (const std::string notice = ShareHost::TakeNotice(); !notice.empty()) {
        // Open clears the line, so the notice is said after it; the other way round the panel
        // would open with no message.
        Open();
        Say(notice);
    }
}

void MonoPanelShare::OnDestroy() {
    if (subscribed)
        MonoGameFlow::OnOverlayChanged() -=
            ActionOf<MonoGameFlow::Overlay>::Member<&MonoPanelShare::HandleOverlayChanged>(this);
    subscribed = false;
}

void MonoPanelShare::HandleOverlayChanged(MonoGameFlow::Overlay overlay) {
    // The panel lies on the settings and goes with them.
    if (overlay != MonoGameFlow::Overlay::Settings) Close();
}

void MonoPanelShare::Open() {
    Say({});
    Refresh();
    if (MonoPanel* p = panel.Get()) p->OpenPanel();
}

// Does nothing unless the panel is in its Opened state, so HandleOverlayChanged can call it
// without asking first.
void MonoPanelShare::Close() {
    if (MonoPanel* p = panel.Get(); p && p->CurState() == MonoPanel::State::Opened) p->ClosePanel();
}

// Paste and leave never show together: while a shared level plays there is just the way back, and
// otherwise paste shows if the host can paste.
void MonoPanelShare::Refresh() {
    const bool shared = !ShareHost::PlayingShared().empty();
    ShowButton(buttonPaste, !shared && ShareHost::Current().CanPaste());
    ShowButton(buttonLeave, shared);
}

void MonoPanelShare::Say(std::string_view key) {
    // Kept before the check for a missing text line, so MessageKey reports it even then.
    messageKey = key;
    LocalizedRichText* line = message.Get();
    if (!line) return;
    line->Owner().SetActive(!key.empty());
    if (key.empty()) return;
    line->LocalizationKey = messageKey;
    line->Localize();
}

// The name goes to Encode as well, so the code carries the name the level is played under even
// when its file says another.
std::string MonoPanelShare::CodeOfLevel(const std::string& levelName) {
    const LevelFiles files = LevelFiles::Of(levelName);
    const std::string& level = AssetDatabase::Load<TextAsset>(files.level).Text();
    const std::string& solution = AssetDatabase::Load<TextAsset>(files.solution).Text();
    return ShareCode::Encode(level, solution, levelName);
}

void MonoPanelShare::ShareLevel() {
    const MonoLevelController* level = MonoLevelController::Current();
    if (!level) return;
    const std::string name = level->Owner().Name();
    std::string code;
    try {
        code = CodeOfLevel(name);
    } catch (const ContentError& e) {
        Log::Warning("share: " + name + " makes no code: " + e.what());
        Say("share_failed");
        return;
    }
    switch (ShareHost::Current().Share(code, name)) {
        case ShareHost::Handed::CodeCopied:
            Say("share_code_copied");
            break;
        case ShareHost::Handed::LinkCopied:
            Say("share_link_copied");
            break;
        case ShareHost::Handed::Shared:
            Say("share_shared");
            break;
        case ShareHost::Handed::Failed:
            Say("share_failed");
            break;
    }
}

void MonoPanelShare::PasteLevel() {
    const std::string text = ShareHost::Current().Paste();
    const ShareCode::Decoded decoded = ShareCode::Decode(text);
    if (!decoded.Ok()) {
        Log::Warning("share: the pasted code is refused: " + decoded.message);
        Say(RefusalKey(decoded.problem));
        return;
    }
    Say("share_checking");
    // The host gets the text as pasted; the decoded level served here just to refuse a bad code
    // with its reason.
    ShareHost::Current().Play(text);
}

void MonoPanelShare::LeaveShared() {
    ShareHost::Current().Play({});
}

// A problem without a case here gives an empty key, which Say takes as nothing to show, so a new
// one needs its own case. The views point at literals and stay valid.
std::string_view MonoPanelShare::RefusalKey(ShareCode::Problem problem) noexcept {
    switch (problem) {
        case ShareCode::Problem::NotACode:
            return "share_refused_not_code";
        case ShareCode::Problem::Damaged:
            return "share_refused_damaged";
        case ShareCode::Problem::TooLarge:
            return "share_refused_large";
        case ShareCode::Problem::UnknownVersion:
            return "share_refused_version";
        case ShareCode::Problem::NotALevel:
            return "share_refused_not_level";
        case ShareCode::Problem::None:
            break;
    }
    return {};
}

}  // namespace Orrery::Source
