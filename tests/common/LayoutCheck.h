#pragma once
// Judges a panel as a player sees it on one of the PhoneShapes, the screen running that shape:
//
// - every element drawn (an image or a label with something to show) lies inside the screen's safe
//   area, backdrops that cover the whole safe area aside, and inside the element it is drawn on (its
//   nearest drawn ancestor: a button's caption inside the button, a card's parts inside the card);
// - no two elements overlap, unless one lies wholly on the other and that one is a plain image drawn
//   first (a band, a badge, a shade under the text and buttons on it); a label's drop shadow (the same
//   text drawn just before it, a few units off) is part of the label;
// - no text runs past its box or ends in an ellipsis it was not written with;
// - every text is at least MinTextCss CSS pixels and every button and slider at least MinButtonCss CSS pixels
//   tall.
//
// Each fault is one test failure naming the element's path and what is wrong; wrap the call in a
// SCOPED_TRACE that names the shape and the panel. Elements are measured where they are drawn now, so
// let a panel finish sliding in first.

#include "common/PhoneShapes.h"

namespace Orrery::Engine {
class SceneObject;
}

namespace Orrery::Testing {

void ExpectLaidOut(const Engine::SceneObject& panel, const PhoneShape& shape);

}  // namespace Orrery::Testing
