/*
 * Builds the white tool-bar strip across the top of a window and the buttons in it.
 * buildToolBarStrip creates a StripPanel that follows the window's width through an event filter.
 * The panel stacks a top margin, a ToolBar and a bevel line, then moves the window's contents down
 * by the strip's height. A ToolBar packs buttons and dividers to the left of a trailing stretch in
 * a horizontal layout. ToolBarButton paints its glyph and caption itself, with glyphs drawn as
 * vector shapes on a 16-unit grid and rendered into pixmaps at several sizes.
 */
#include "forms/toolbar_button.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace norva {

namespace {

// The heights overlap: 5 + 30 puts the bar on rows 5..34, and the 3-row bevel sits on rows 34..36.
// The bevel therefore covers the bar's last row, which is why it is raised.
constexpr int stripHeight = 37;
constexpr int topMarginHeight = 5;
constexpr int toolBarHeight = 30;
constexpr int bevelHeight = 3;

// The palette alone does not paint a plain QWidget; autoFillBackground makes it fill with the
// Window colour.
void whiteBackground(QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::white);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// Round caps and joins keep the ends of antialiased strokes smooth at small glyph sizes.
QPen pen(const QColor& color, qreal width = 1.0) {
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void drawPage(QPainter& p, const QRectF& r) {
    p.setPen(pen(QColor(90, 90, 90)));
    p.setBrush(Qt::white);
    p.drawRect(r);
}

// Draws a filled triangle 6 units wide between y 3 and 13, with its point at y 8; x is its left
// edge in both directions.
void drawTriangle(QPainter& p, qreal x, bool pointsRight) {
    QPainterPath path;
    if (pointsRight) {
        path.moveTo(x, 3);
        path.lineTo(x + 6, 8);
        path.lineTo(x, 13);
    } else {
        path.moveTo(x + 6, 3);
        path.lineTo(x, 8);
        path.lineTo(x + 6, 13);
    }
    path.closeSubpath();
    p.fillPath(path, toolBarCaptionColor());
}

// Draws a glyph on a 16 x 16 grid.
void drawGlyph(QPainter& p, Glyph glyph) {
    const QColor navy = toolBarCaptionColor();
    switch (glyph) {
        case Glyph::None:
            break;
        case Glyph::Exit: {
            p.setPen(pen(QColor(110, 70, 30)));
            p.setBrush(QColor(200, 150, 90));
            // On the 16-unit grid, the .5 offsets put 1-unit strokes on pixel centres, so lines
            // stay sharp at 16 pixels.
            p.drawRect(QRectF(2.5, 1.5, 7, 13));
            p.setPen(pen(QColor(200, 30, 30), 2));
            p.drawLine(QPointF(7, 8), QPointF(14, 8));
            p.drawLine(QPointF(11.5, 5), QPointF(14.5, 8));
            p.drawLine(QPointF(11.5, 11), QPointF(14.5, 8));
            break;
        }
        case Glyph::Search: {
            p.setPen(pen(QColor(120, 80, 40), 2.6));
            p.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
            p.setPen(pen(navy, 1.6));
            p.setBrush(QColor(200, 225, 255));
            p.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
            break;
        }
        case Glyph::Save: {
            p.setPen(pen(navy));
            p.setBrush(QColor(60, 90, 170));
            p.drawRect(QRectF(1.5, 1.5, 13, 13));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(4.5, 1.5, 7, 5));
            p.setBrush(QColor(220, 220, 220));
            p.drawRect(QRectF(3.5, 9.5, 9, 5));
            break;
        }
        case Glyph::Details: {
            drawPage(p, QRectF(2.5, 0.5, 11, 15));
            p.setPen(pen(navy));
            for (int y = 4; y <= 12; y += 3)
                p.drawLine(QPointF(4.5, y), QPointF(11.5, y));
            break;
        }
        case Glyph::Print: {
            drawPage(p, QRectF(4.5, 0.5, 7, 6));
            p.setPen(pen(QColor(70, 70, 70)));
            p.setBrush(QColor(150, 150, 160));
            p.drawRoundedRect(QRectF(0.5, 5.5, 15, 6), 1, 1);
            drawPage(p, QRectF(3.5, 9.5, 9, 6));
            p.setPen(pen(QColor(40, 170, 40), 1.5));
            p.drawPoint(QPointF(13, 7.5));
            break;
        }
        case Glyph::Chart: {
            p.fillRect(QRectF(3, 8, 3, 7), QColor(40, 120, 220));
            p.fillRect(QRectF(7, 3, 3, 12), QColor(220, 60, 50));
            p.fillRect(QRectF(11, 6, 3, 9), QColor(40, 170, 60));
            p.setPen(pen(QColor(60, 60, 60)));
            p.drawLine(QPointF(1.5, 1), QPointF(1.5, 15.5));
            p.drawLine(QPointF(1.5, 15.5), QPointF(15.5, 15.5));
            break;
        }
        case Glyph::Preview: {
            p.setPen(pen(QColor(50, 50, 50)));
            p.setBrush(QColor(120, 180, 240));
            p.drawRoundedRect(QRectF(0.5, 1.5, 15, 10), 1, 1);
            p.setBrush(QColor(90, 90, 90));
            p.drawRect(QRectF(5.5, 12.5, 5, 1));
            p.drawRect(QRectF(3.5, 14.5, 9, 1));
            break;
        }
        case Glyph::Export: {
            p.setPen(pen(QColor(30, 110, 50)));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(0.5, 0.5, 11, 13));
            for (int y = 4; y <= 10; y += 3)
                p.drawLine(QPointF(0.5, y + 0.5), QPointF(11.5, y + 0.5));
            p.drawLine(QPointF(4.5, 0.5), QPointF(4.5, 13.5));
            p.setPen(pen(QColor(30, 140, 60), 2));
            p.drawLine(QPointF(8, 12), QPointF(14.5, 12));
            p.drawLine(QPointF(12, 9.5), QPointF(14.5, 12));
            p.drawLine(QPointF(12, 14.5), QPointF(14.5, 12));
            break;
        }
        case Glyph::Mail: {
            p.setPen(pen(QColor(120, 100, 40)));
            p.setBrush(QColor(250, 235, 170));
            p.drawRect(QRectF(0.5, 3.5, 15, 10));
            p.drawLine(QPointF(0.5, 3.5), QPointF(8, 9.5));
            p.drawLine(QPointF(15.5, 3.5), QPointF(8, 9.5));
            break;
        }
        case Glyph::Folder: {
            p.setPen(pen(QColor(150, 110, 20)));
            p.setBrush(QColor(250, 210, 90));
            QPainterPath path;
            path.moveTo(0.5, 3.5);
            path.lineTo(5.5, 3.5);
            path.lineTo(7, 5);
            path.lineTo(15.5, 5);
            path.lineTo(15.5, 13.5);
            path.lineTo(0.5, 13.5);
            path.closeSubpath();
            p.drawPath(path);
            break;
        }
        // The four page glyphs balance around x 8: FirstPage is a bar at 3..5 plus a triangle at
        // 6..12, and LastPage mirrors it with a triangle at 4..10 and a bar at 11..13.
        case Glyph::FirstPage:
            p.fillRect(QRectF(3, 3, 2, 10), navy);
            drawTriangle(p, 6, false);
            break;
        case Glyph::PriorPage:
            drawTriangle(p, 5, false);
            break;
        case Glyph::NextPage:
            drawTriangle(p, 5, true);
            break;
        case Glyph::LastPage:
            drawTriangle(p, 4, true);
            p.fillRect(QRectF(11, 3, 2, 10), navy);
            break;
    }
}

QPixmap glyphPixmap(Glyph glyph, int size) {
    QPixmap pixmap(size, size);
    // A transparent fill lets everything outside the shapes show the button behind.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Maps the 16-unit grid onto the pixmap; a size of 24 scales by 1.5.
    p.scale(size / 16.0, size / 16.0);
    drawGlyph(p, glyph);
    return pixmap;
}

// The line under the strip: shadow then highlight on the last two rows.
class BevelLine : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    // Only the last two rows are painted, with the shadow above the white highlight; the bevel's
    // top row stays as it is.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(0, height() - 2, width() - 1, height() - 2);
        p.setPen(Qt::white);
        p.drawLine(0, height() - 1, width() - 1, height() - 1);
    }
};

// A divider of the tool bar: an etched vertical line in the middle of its gap.
class Divider : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // For a width of 8 the shadow falls on x 3 and the highlight on x 4. The line stops 2
        // pixels short of the top and 3 short of the bottom.
        const int x = width() / 2 - 1;
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(x, 2, x, height() - 3);
        p.setPen(Qt::white);
        p.drawLine(x + 1, 2, x + 1, height() - 3);
    }
};

// Panel_ToolBar: keeps the whole width of its window and stacks the top margin, the tool
// bar and the bevel.
class StripPanel : public QWidget {
  public:
    StripPanel(QWidget* window) : QWidget(window) {
        // Watching the window keeps the panel as wide as the window; the first geometry is set
        // here because no resize has happened yet.
        window->installEventFilter(this);
        setGeometry(0, 0, window->width(), stripHeight);
    }

    QWidget* top = nullptr;
    QWidget* bar = nullptr;
    QWidget* bevel = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            setGeometry(0, 0, parentWidget()->width(), stripHeight);
        // Returns false so the window still gets its own resize event.
        return false;
    }

    void resizeEvent(QResizeEvent*) override {
        // The child pointers stay null until buildToolBarStrip assigns them, so a resize before
        // then places nothing.
        if (top)
            top->setGeometry(0, 0, width(), topMarginHeight);
        if (bar)
            bar->setGeometry(0, topMarginHeight, width(), toolBarHeight);
        if (bevel) {
            bevel->setGeometry(0, height() - bevelHeight, width(), bevelHeight);
            bevel->raise();
        }
    }
};

}  // namespace

QIcon glyphIcon(Glyph glyph) {
    QIcon icon;
    // A None glyph gives a null icon, and ToolBarButton then keeps no space for a glyph.
    if (glyph == Glyph::None)
        return icon;
    // Four rendered sizes let QIcon pick the nearest one, so scaled glyphs blur less.
    for (const int size : {12, 16, 24, 32})
        icon.addPixmap(glyphPixmap(glyph, size));
    return icon;
}

QFont windowFont() {
    QFont font;
    // Built at run time: Qt's font cache keeps the names beyond an unload of this library.
    font.setFamilies({QString::fromLatin1("MS Sans Serif"), QString::fromLatin1("Liberation Sans"),
                      QString::fromLatin1("Arial")});
    // The families are tried in list order; the style hint decides if none of them is installed.
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    return font;
}

ToolBarButton::ToolBarButton(QWidget* parent) : QToolButton(parent) {
    setAutoRaise(true);
    // Without focus, a click leaves the keyboard focus on the window's controls.
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    QFont font = windowFont();
    font.setBold(true);
    setFont(font);
    QPalette palette = this->palette();
    // Only the Active and Inactive groups are recoloured, so a disabled button keeps the style's
    // disabled text colour.
    for (const auto group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::ButtonText, toolBarCaptionColor());
    setPalette(palette);
}

void ToolBarButton::setGlyph(Glyph glyph) {
    glyph_ = glyph;
    setIcon(glyphIcon(glyph));
}

void ToolBarButton::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    const bool sunken = option.state & (QStyle::State_Sunken | QStyle::State_On);
    // Only a hovered or pressed enabled button gets the button panel; otherwise the strip's white
    // shows through.
    if (isEnabled() && (sunken || (option.state & QStyle::State_MouseOver)))
        p.drawPrimitive(QStyle::PE_PanelButtonTool, option);

    // Glyph and caption centred as one block; the glyph takes what the caption leaves.
    const int textHeight = fontMetrics().height();
    // For a height of 50 with a 13-pixel font line: 50 - 13 - 2 = 35, bounded to 32, and y = (50 -
    // 32 - 13) / 2 = 2. For a height of 30 the glyph is 15 and y is 1.
    const int glyphSize = icon().isNull() ? 0 : qBound(8, height() - textHeight - 2, 32);
    // A sunken or checked button draws its contents one pixel right and down.
    const int shift = sunken ? 1 : 0;
    int y = (height() - glyphSize - textHeight) / 2 + shift;
    if (glyphSize > 0) {
        const QPixmap pixmap = icon().pixmap(QSize(glyphSize, glyphSize), devicePixelRatioF(),
                                             isEnabled() ? QIcon::Normal : QIcon::Disabled);
        p.drawPixmap((width() - glyphSize) / 2 + shift, y, pixmap);
        y += glyphSize;
    }
    // The caption spans the full width starting at x = shift, so a pressed caption moves with its
    // glyph.
    const QRect textRect(shift, y, width(), textHeight);
    style()->drawItemText(&p, textRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic,
                          palette(), isEnabled(), text(), QPalette::ButtonText);
}

ToolBarButton* makeToolBarButton(const QString& name, const QString& caption, const QString& hint,
                                 Glyph glyph, QSize size, QWidget* parent) {
    auto* button = new ToolBarButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setGlyph(glyph);
    // The fixed size stops the tool bar's layout from stretching or shrinking the button.
    button->setFixedSize(size);
    return button;
}

ToolBar::ToolBar(QWidget* parent, QSize buttonSize)
    : QWidget(parent), buttonSize_(buttonSize), layout_(new QHBoxLayout(this)) {
    whiteBackground(this);
    layout_->setContentsMargins(0, 2, 0, 2);
    layout_->setSpacing(0);
    // The stretch keeps every item packed to the left; insertWidget and count() both rely on it
    // staying the last layout item.
    layout_->addStretch(1);
}

ToolBarButton* ToolBar::addButton(const QString& name, const QString& caption, const QString& hint,
                                  Glyph glyph, QSize size, int index) {
    ToolBarButton* button =
        makeToolBarButton(name, caption, hint, glyph, size.isValid() ? size : buttonSize_, this);
    insertWidget(index, button);
    return button;
}

QWidget* ToolBar::addDivider(const QString& name, int width, int index) {
    auto* divider = new Divider(this);
    divider->setObjectName(name);
    // Dividers take the buttons' height so they line up with the top-aligned buttons.
    divider->setFixedSize(width, buttonSize_.height());
    insertWidget(index, divider);
    return divider;
}

void ToolBar::insertWidget(int index, QWidget* widget) {
    const int items = count();
    // With 3 items, index -1 or 7 becomes 3, so new widgets always go before the trailing stretch.
    layout_->insertWidget(index < 0 || index > items ? items : index, widget, 0, Qt::AlignTop);
}

int ToolBar::count() const {
    // With the trailing stretch as the layout's last item, count() gives the number of buttons and
    // dividers.
    return layout_->count() - 1;  // the trailing stretch is no item
}

int ToolBar::indexOf(QWidget* widget) const {
    // The stretch holds no widget, so this returns a position among the items, or -1 for a widget
    // that is not in the layout.
    return layout_->indexOf(widget);
}

ToolBarStrip buildToolBarStrip(QWidget* window, QSize buttonSize) {
    ToolBarStrip strip;
    auto* panel = new StripPanel(window);
    panel->setObjectName(QStringLiteral("Panel_ToolBar"));
    whiteBackground(panel);
    strip.Panel_ToolBar = panel;

    strip.Panel_TopToolBar = new QWidget(panel);
    strip.Panel_TopToolBar->setObjectName(QStringLiteral("Panel_TopToolBar"));
    whiteBackground(strip.Panel_TopToolBar);

    strip.ToolBar1 = new ToolBar(panel, buttonSize);
    strip.ToolBar1->setObjectName(QStringLiteral("ToolBar1"));

    strip.Panel_Separator_1 = new QWidget(strip.ToolBar1);
    strip.Panel_Separator_1->setObjectName(QStringLiteral("Panel_Separator_1"));
    whiteBackground(strip.Panel_Separator_1);
    strip.Panel_Separator_1->setFixedSize(1, buttonSize.height());
    // Inserted first, the 1-pixel white separator stays in front of every button added afterwards.
    strip.ToolBar1->insertWidget(-1, strip.Panel_Separator_1);

    strip.Bevel_Panel = new BevelLine(panel);
    strip.Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));

    panel->top = strip.Panel_TopToolBar;
    panel->bar = strip.ToolBar1;
    panel->bevel = strip.Bevel_Panel;
    panel->setGeometry(0, 0, window->width(), stripHeight);
    // A resize to the same size sends no event: place the children now.
    strip.Panel_TopToolBar->setGeometry(0, 0, panel->width(), topMarginHeight);
    strip.ToolBar1->setGeometry(0, topMarginHeight, panel->width(), toolBarHeight);
    strip.Bevel_Panel->setGeometry(0, stripHeight - bevelHeight, panel->width(), bevelHeight);
    // Raised so the bevel draws over the tool bar's last row, which it overlaps.
    strip.Bevel_Panel->raise();

    QMargins margins = window->contentsMargins();
    // The strip's height is added to the window's top contents margin, so window layouts start
    // below it. Each call adds the height again.
    margins.setTop(margins.top() + stripHeight);
    window->setContentsMargins(margins);
    return strip;
}

}  // namespace norva
