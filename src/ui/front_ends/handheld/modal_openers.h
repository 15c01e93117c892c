#pragma once

namespace handpos {

// The hand-held's sheets open one another through hooks their pages offer (so that no page
// includes another's sheet): a combo tile on the menu opens the combo sheet, a tap on an order
// line the line sheet, the line sheet's edit the options sheet (or the combo sheet), a combo's
// chosen item its options, and an item discount the hand-held's discount pop-up. Installed once,
// by the hand-held's root.
void installModalOpeners();

}  // namespace handpos
