/*
 * Swaps a settings card for a page of its own and back. Open hides the cover and opens the page's
 * panel, and Close does the reverse; both first ask IsOpen, which reads the panel's state instead
 * of keeping a flag here. Setup ties Open to one button, and Close to both the back button and the
 * owner panel's hide event.
 */
#include "game/ui/MonoSettingsPage.h"

#include "engine/core/FieldTraits.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoSettingsPage, "Orrery.Source.MonoSettingsPage") {
    type.Field("page", &MonoSettingsPage::page);
    type.Field("owner", &MonoSettingsPage::owner);
    type.Field("cover", &MonoSettingsPage::cover);
    type.Field("buttonOpen", &MonoSettingsPage::buttonOpen);
    type.Field("buttonBack", &MonoSettingsPage::buttonBack);
}

void MonoSettingsPage::Setup() {
    if (Button* b = buttonOpen.Get()) b->OnClick() += Action::Member<&MonoSettingsPage::Open>(this);
    if (Button* b = buttonBack.Get()) b->OnClick() += Action::Member<&MonoSettingsPage::Close>(this);
    // The owner can hide while its page is still open; closing the page here also brings the card
    // back for the next time the settings are shown.
    if (MonoPanel* p = owner.Get()) p->OnPanelHide() += Action::Member<&MonoSettingsPage::Close>(this);
}

bool MonoSettingsPage::IsOpen() const noexcept {
    const MonoPanel* p = page.Get();
    // Only the Opened state counts; a missing page or a panel in another state reads as not open.
    return p && p->CurState() == MonoPanel::State::Opened;
}

void MonoSettingsPage::Open() {
    if (IsOpen()) return;
    if (SceneObject* c = cover.Get()) c->SetActive(false);
    if (MonoPanel* p = page.Get()) p->OpenPanel();
}

void MonoSettingsPage::Close() {
    // The owner's hide event also arrives when the page was never opened; this keeps the cover and
    // the page's panel untouched then.
    if (!IsOpen()) return;
    if (MonoPanel* p = page.Get()) p->ClosePanel();
    if (SceneObject* c = cover.Get()) c->SetActive(true);
}

void MonoSettingsPage::CheckContent(ContentCheck& check) const {
    if (!page.Get()) check.FieldError("page", "the page's panel is not set");
    if (!owner.Get()) check.FieldError("owner", "the settings panel the page belongs to is not set");
    if (!cover.Get()) check.FieldError("cover", "the card the page takes the place of is not set");
    if (!buttonOpen.Get()) check.FieldError("buttonOpen", "the button that opens the page is not set");
    if (!buttonBack.Get()) check.FieldError("buttonBack", "the page's back button is not set");
}

}  // namespace Orrery::Source
