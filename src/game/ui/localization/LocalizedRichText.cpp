/*
 * Fills a rich text label from LocalizationManager: Start does it once and then subscribes, so
 * each language change runs Localize again until OnDestroy unsubscribes. CheckContent is separate
 * and tests the key against the loaded tables.
 */
#include "game/ui/localization/LocalizedRichText.h"

#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RichTextLabel.h"
#include "game/ui/localization/LocalizationCheck.h"
#include "game/ui/localization/LocalizationManager.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(LocalizedRichText, "Orrery.Source.LocalizedRichText") {
    type.Field("LocalizationKey", &LocalizedRichText::LocalizationKey);
}

void LocalizedRichText::Localize() {
    RichTextLabel* label = GetComponent<RichTextLabel>();
    if (!label) throw EngineError(ToString() + ": no rich text label on the object");
    label->SetText(LocalizationManager::Localize(LocalizationKey));
    // Takes whatever font is current at this moment, so a new language's font shows only if
    // SetCurFont has already run.
    label->SetFont(LocalizationManager::CurFont());
}

void LocalizedRichText::CheckContent(ContentCheck& check) const {
    // Reports one error per language lacking the key; with no tables loaded the loop reports
    // nothing.
    for (const auto& [language, texts] : LocalizationCheck::Tables())
        if (texts.find(LocalizationKey) == texts.end())
            check.FieldError("LocalizationKey", "no text for \"" + LocalizationKey + "\" in " + language +
                                                    " in the Localization tables");
}

void LocalizedRichText::Start() {
    // A label whose first lookup fails does not subscribe.
    Localize();
    LocalizationManager::LocalizationChanged() += Action::Member<&LocalizedRichText::Localize>(this);
    subscribed_ = true;
}

void LocalizedRichText::OnDestroy() {
    // Start may have thrown before subscribing, so the flag limits removal to a delegate that was
    // added.
    if (subscribed_)
        LocalizationManager::LocalizationChanged() -= Action::Member<&LocalizedRichText::Localize>(this);
    subscribed_ = false;
}

}  // namespace Orrery::Source
