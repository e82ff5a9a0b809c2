#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QSize>
#include <QString>
#include <QToolButton>
#include <QWidget>

class QHBoxLayout;

namespace norva {

// Pictures of the tool-bar buttons, drawn in code so no image files ship with the library.
enum class Glyph {
    None,
    Exit,
    Search,
    Save,
    Details,
    Print,
    Chart,
    Preview,
    Export,
    Mail,
    Folder,
    FirstPage,
    PriorPage,
    NextPage,
    LastPage,
};

QIcon glyphIcon(Glyph glyph);

// Colour of tool-bar captions.
inline QColor toolBarCaptionColor() {
    return QColor(0, 0, 128);
}

// The font of the library's windows: a small sans serif, 8 points.
QFont windowFont();

// A flat tool-bar button: bold navy caption under its glyph, raised while the mouse is over
// it. Like the speed buttons it stands for, it never takes the keyboard focus; its caption's
// '&' letter gives an Alt shortcut.
class ToolBarButton : public QToolButton {
    Q_OBJECT

  public:
    explicit ToolBarButton(QWidget* parent = nullptr);

    Glyph glyph() const { return glyph_; }
    void setGlyph(Glyph glyph);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Glyph glyph_ = Glyph::None;
};

// A tool-bar button with its object name, caption, hint (tool tip) and fixed size.
ToolBarButton* makeToolBarButton(const QString& name, const QString& caption, const QString& hint,
                                 Glyph glyph, QSize size = QSize(65, 26),
                                 QWidget* parent = nullptr);

// The white tool bar: its items sit left to right in the order they were added; a hidden
// item takes no room, as in the tool bars the windows were drawn with.
class ToolBar : public QWidget {
    Q_OBJECT

  public:
    explicit ToolBar(QWidget* parent = nullptr, QSize buttonSize = QSize(70, 26));

    // Size a button gets when none is given.
    QSize buttonSize() const { return buttonSize_; }

    // `index` counts the items already on the bar; -1 appends.
    ToolBarButton* addButton(const QString& name, const QString& caption, const QString& hint,
                             Glyph glyph, QSize size = QSize(), int index = -1);
    // A divider: an etched vertical line in a gap `width` pixels wide.
    QWidget* addDivider(const QString& name, int width = 8, int index = -1);
    void insertWidget(int index, QWidget* widget);
    int count() const;
    int indexOf(QWidget* widget) const;

  private:
    QSize buttonSize_;
    QHBoxLayout* layout_;
};

// The tool-bar strip every window of the system carries at its top.
struct ToolBarStrip {
    QWidget* Panel_ToolBar = nullptr;      // white, 37 pixels, follows the window's width
    QWidget* Panel_TopToolBar = nullptr;   // 5-pixel white margin above the buttons
    ToolBar* ToolBar1 = nullptr;           // 30 pixels high
    QWidget* Bevel_Panel = nullptr;        // line under the strip
    QWidget* Panel_Separator_1 = nullptr;  // 1-pixel white first item of ToolBar1
};

// Builds the strip into `window` at its top and adds its height to the window's top contents
// margin, so a layout set on the window fills the area below it while children placed by hand
// keep window coordinates.
ToolBarStrip buildToolBarStrip(QWidget* window, QSize buttonSize = QSize(70, 26));

}  // namespace norva
