#pragma once

class QWidget;

namespace norva {

// Gives every control (button, field, list, grid, page view; not a part inside another, such
// as a combo's list or a grid's scroll bars) of `root` (and of its children, in the same window)
// without an accessible name of its own one read from what the user sees: a button's caption, the
// text of the label that names it (its buddy), its tool tip, its placeholder. A name set by the
// window itself stays; a name derived here follows the texts at each call, so a window calls
// it at the end of its retranslation.
void nameControls(QWidget* root);

}  // namespace norva
