#pragma once

class QLayout;

namespace LayoutUtils {

// Empties a layout that is built again: its widgets (and those of layouts inside it) leave the
// screen and their parent at once and are deleted once the event that may have led here (a press
// on one of them) is over.
void emptyLater(QLayout* layout);

}  // namespace LayoutUtils
