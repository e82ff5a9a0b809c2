#pragma once

class QWidget;

namespace norva {

// Whether a widget is a control a user operates (button, field, list, grid, page view), as
// opposed to a label, a panel or a part inside another control (a combo's list, a grid's
// scroll bars and headers).
bool isControl(const QWidget* widget);

// Gives every control of `root` (and of its children, in the same window) without an
// accessible name of its own one read from what the user sees: a button's caption, the text
// of the label that names it (its buddy), its tool tip, its placeholder. A name set by the
// window itself stays; a name derived here follows the texts at each call, so a window calls
// it at the end of its retranslation.
void nameControls(QWidget* root);

}  // namespace norva
