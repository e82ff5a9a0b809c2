/*
 * Lays out a chart of bar and line series on up to two value axes as a list of drawing elements
 * inside an area. Layout::build() first gathers each axis's finite values and fits a scale of five
 * nice steps to them. It measures the tick labels to cut the plot rectangle out of the area. It
 * then emits the legend, axis titles, grid with tick labels, category labels, bars and lines in
 * that order. Every drawing step places values through yOf and categories through xOf, so the
 * scales and plot_ must be set first. An area too small for the labels gives no elements.
 */
#include "report_engine/chart.h"

#include <algorithm>
#include <cmath>

#include "core/format_float.h"
#include "report_engine/fonts.h"

namespace norva::engine {

namespace {

constexpr int kIntervals = 5;  // grid intervals of the value axes
// Side of the square marker of a line point, in the area's units.
constexpr double kMarker = 1.2;
// Spacing between labels, legend items and the plot's edge.
constexpr double kGap = 1.0;

// The first of 1, 2, 5 × 10^n at or above x.
double niceStep(double x) {
    // x must be above zero, which scale() ensures by widening a flat range. For x = 0.34, power is
    // 0.1; 0.1 and 0.2 fall short, so 0.5 is returned. The 1e-9 slack keeps x = 2 at 2 instead of
    // 5.
    const double power = std::pow(10.0, std::floor(std::log10(x)));
    for (const double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= x * (1 - 1e-9))
            return m * power;
    return 10 * power;
}

// One axis's range: add() widens it over the values, then scale() turns it into the drawn scale.
// used stays false when no series has a finite value on the axis.
struct Axis {
    bool used = false;
    bool hasBars = false;
    double min = 0, max = 0;  // of the values, then of the scale
    double step = 1;

    void add(double v) {
        if (!used) {
            used = true;
            min = max = v;
        } else {
            min = std::min(min, v);
            max = std::max(max, v);
        }
    }

    // A scale of kIntervals nice steps that holds every value (and zero under bars).
    void scale() {
        // Bars grow from zero, so zero must be on their axis's scale.
        if (hasBars) {
            min = std::min(min, 0.0);
            max = std::max(max, 0.0);
        }
        // A flat range is widened: all values 200 give pad 10 and 190..210; all values 0 give
        // -1..1.
        if (max - min < 1e-9) {
            const double pad = std::max(1.0, std::fabs(max) * 0.05);
            min -= pad;
            max += pad;
        }
        // For min 0 and max 23, 23/5 = 4.6 gives step 5, lo 0 and top 25 ≥ 23, so the scale is
        // 0..25. When flooring min leaves the top below max, the next nice step is tried; the
        // factor 1.000001 keeps niceStep from returning the same step again.
        for (step = niceStep((max - min) / kIntervals);; step = niceStep(step * 1.000001)) {
            // The 1e-9 keeps a min of 10 with step 5 at 10 when the division gives 1.9999999.
            const double lo = std::floor(min / step + 1e-9) * step;
            if (lo + kIntervals * step >= max - 1e-9) {
                min = lo;
                max = lo + kIntervals * step;
                return;
            }
        }
    }
};

class Layout {
  public:
    Layout(const ChartData& chart, const QRectF& area, const FontSpec& font,
           const core::FormatSettings& settings)
        : chart_(chart), area_(area), font_(font), fs_(settings) {}

    std::vector<Element> build() {
        for (const ChartSeries& s : chart_.series) {
            // Any axis number other than 1 counts as the left axis, 0.
            Axis& axis = axes_[s.axis == 1 ? 1 : 0];
            axis.hasBars = axis.hasBars || s.style == ChartSeries::Style::Bar;
            for (const auto& v : s.values)
                if (v && std::isfinite(*v))
                    axis.add(*v);
        }
        for (Axis& axis : axes_)
            if (axis.used)
                axis.scale();

        const double line = measurer_.lineHeight(font_);
        // The widest of an axis's six tick labels sets the room kept beside the plot on its side.
        double labelWidth[2] = {0, 0};
        for (int a = 0; a < 2; ++a) {
            if (!axes_[a].used)
                continue;
            for (int i = 0; i <= kIntervals; ++i)
                labelWidth[a] = std::max(labelWidth[a], measurer_.width(font_, tick(a, i)));
        }
        // Legend, axis titles, then half a line for the top tick labels that centre on the
        // plot's top.
        plot_ =
            QRectF(QPointF(area_.left() + labelWidth[0] + kGap, area_.top() + 2.5 * line + kGap),
                   QPointF(area_.right() - labelWidth[1] - (axes_[1].used ? kGap : 0),
                           area_.bottom() - line - kGap - 0.8));
        // No room is left once labels, legend and titles are taken, so nothing is drawn.
        if (plot_.width() <= 0 || plot_.height() <= 0)
            return {};

        legend(area_.top());
        axisTitles(area_.top() + line);
        grid();
        categories();
        // Bars are emitted before lines, so lines and markers follow them in the output.
        bars();
        lines();
        return std::move(out_);
    }

  private:
    // For min -0.3 and step 0.1, i = 3 sums to about 5.5e-17; anything within a billionth of a
    // step of zero becomes 0, so it prints as zero.
    QString tick(int axis, int i) const {
        const Axis& a = axes_[axis];
        double v = a.min + i * a.step;
        if (std::fabs(v) < a.step * 1e-9)
            v = 0;
        return core::formatFloat(chart_.axisMask[axis], v, fs_);
    }

    // Linear from min at the plot's bottom to max at its top: with scale 0..25 and a plot from y
    // 10 to 60, v = 10 lies at 60 - 10/25*50 = 40. scale() guarantees max > min.
    double yOf(int axis, double v) const {
        const Axis& a = axes_[axis];
        return plot_.bottom() - (v - a.min) / (a.max - a.min) * plot_.height();
    }

    // Each category gets an equal slot, and with none the whole width is one slot. xOf is the
    // slot's centre: 4 categories on width 80 put category 1 at left + 30.
    double slot() const { return plot_.width() / std::max<qsizetype>(1, chart_.categories.size()); }
    double xOf(int category) const { return plot_.left() + (category + 0.5) * slot(); }

    void text(const QRectF& r, const QString& t, Align align, const db::Value& value) {
        Element e;
        e.kind = Element::Kind::Text;
        // Cells are laid out on the texts' measured widths: the inner margin goes outside them
        // (with a hair to spare) as far as the chart's area allows. A device that draws a text
        // wider than measured (a screen's hinting) shrinks it a little: a label is never cut.
        e.rect = r.adjusted(-kTextMargin - 0.05, 0, kTextMargin + 0.05, 0)
                     .intersected(QRectF(area_.left(), r.top(), area_.width(), r.height()));
        e.fit = TextFit::Shrink;
        e.text = t;
        e.value = value;
        e.font = font_;
        e.align = align;
        out_.push_back(std::move(e));
    }

    // A line from p to q (its rectangle's height is negative when it climbs).
    void segment(QPointF p, QPointF q, const QColor& color, double pen) {
        Element e;
        e.kind = Element::Kind::Line;
        e.rect = QRectF(p.x(), p.y(), q.x() - p.x(), q.y() - p.y());
        e.color = color;
        e.penWidth = pen;
        out_.push_back(std::move(e));
    }

    void rect(const QRectF& r, const QColor& color) {
        Element e;
        e.kind = Element::Kind::Rect;
        // Normalised so that a bar going down from zero, or a reversed legend box, still has
        // positive size.
        e.rect = r.normalized();
        e.color = color;
        out_.push_back(std::move(e));
    }

    void legend(double top) {
        const double line = measurer_.lineHeight(font_);
        const double swatch = 5.0;
        double width = 0;
        for (const ChartSeries& s : chart_.series)
            width += swatch + kGap + measurer_.width(font_, s.name) + 4 * kGap;
        double x = area_.center().x() - width / 2;
        const double mid = top + line / 2;
        for (const ChartSeries& s : chart_.series) {
            // Bar series show a small bar; line series show a short line with a marker at its
            // middle.
            if (s.style == ChartSeries::Style::Bar) {
                rect(QRectF(x + 1, mid - 1.2, swatch - 2, 2.4), s.color);
            } else {
                segment({x, mid}, {x + swatch, mid}, s.color, 0.5);
                rect(QRectF(x + swatch / 2 - kMarker / 2, mid - kMarker / 2, kMarker, kMarker),
                     s.color);
            }
            x += swatch + kGap;
            const double w = measurer_.width(font_, s.name);
            text(QRectF(x, top, w, line), s.name, Align::Left, db::Value(s.name));
            x += w + 4 * kGap;
        }
    }

    void axisTitles(double top) {
        const double line = measurer_.lineHeight(font_);
        // A title needs its axis in use. The left one is left-aligned at the area's left edge and
        // the right one right-aligned at its right edge, each up to half the plot's width.
        if (axes_[0].used && !chart_.axisTitle[0].isEmpty())
            text(QRectF(area_.left(), top, plot_.width() / 2, line), chart_.axisTitle[0],
                 Align::Left, db::Value(chart_.axisTitle[0]));
        if (axes_[1].used && !chart_.axisTitle[1].isEmpty())
            text(QRectF(area_.right() - plot_.width() / 2, top, plot_.width() / 2, line),
                 chart_.axisTitle[1], Align::Right, db::Value(chart_.axisTitle[1]));
    }

    void grid() {
        const double line = measurer_.lineHeight(font_);
        const QColor gridColor(QStringLiteral("#c8c8c8"));
        // Grid lines follow the left axis, or the right one when only it is used. Both scales have
        // kIntervals steps over the plot's height, so the other axis's tick labels land on the
        // same lines.
        const int reference = axes_[0].used ? 0 : 1;
        for (int i = 0; i <= kIntervals; ++i) {
            const double y = yOf(reference, axes_[reference].min + i * axes_[reference].step);
            // Only the four inner lines; the frame drawn below covers the top and bottom.
            if (i > 0 && i < kIntervals)
                segment({plot_.left(), y}, {plot_.right(), y}, gridColor, 0.15);
            for (int a = 0; a < 2; ++a) {
                if (!axes_[a].used)
                    continue;
                const double v = axes_[a].min + i * axes_[a].step;
                const QRectF r = a == 0 ? QRectF(area_.left(), y - line / 2,
                                                 plot_.left() - kGap - area_.left(), line)
                                        : QRectF(plot_.right() + kGap, y - line / 2,
                                                 area_.right() - plot_.right() - kGap, line);
                text(r, tick(a, i), a == 0 ? Align::Right : Align::Left, db::Value(v));
            }
        }
        // The zero of an axis with bars, where it lies inside the plot.
        for (int a = 0; a < 2; ++a) {
            // Only when zero lies strictly inside; at either end it already falls on the frame.
            if (axes_[a].used && axes_[a].hasBars && axes_[a].min < 0 && axes_[a].max > 0) {
                const double y = yOf(a, 0);
                segment({plot_.left(), y}, {plot_.right(), y}, Qt::black, 0.2);
            }
        }
        const QColor frame = Qt::black;
        segment(plot_.topLeft(), plot_.topRight(), frame, 0.25);
        segment(plot_.bottomLeft(), plot_.bottomRight(), frame, 0.25);
        segment(plot_.topLeft(), plot_.bottomLeft(), frame, 0.25);
        segment(plot_.topRight(), plot_.bottomRight(), frame, 0.25);
    }

    void categories() {
        const double line = measurer_.lineHeight(font_);
        double widest = 0;
        for (const QString& c : chart_.categories)
            widest = std::max(widest, measurer_.width(font_, c));
        // Every n-th label, so that labels never touch.
        const int every = std::max(1, int(std::ceil((widest + kGap) / slot())));
        // Each label box is centred on its category and is as wide as the larger of a slot and the
        // widest label.
        const double width = std::max(slot(), widest);
        for (int i = 0; i < int(chart_.categories.size()); ++i) {
            // A tick marks every category, labelled or not.
            segment({xOf(i), plot_.bottom()}, {xOf(i), plot_.bottom() + 0.8}, Qt::black, 0.25);
            if (i % every == 0)
                text(QRectF(xOf(i) - width / 2, plot_.bottom() + kGap, width, line),
                     chart_.categories[i], Align::Center, db::Value(chart_.categories[i]));
        }
    }

    void bars() {
        int count = 0;
        for (const ChartSeries& s : chart_.series)
            count += s.style == ChartSeries::Style::Bar ? 1 : 0;
        if (count == 0)
            return;
        // Bars of one category share 60% of its slot, side by side in series order: 2 bar series
        // in a slot of 20 get 6 each, starting 6 left of the centre.
        const double barWidth = slot() * 0.6 / count;
        int index = 0;
        for (const ChartSeries& s : chart_.series) {
            if (s.style != ChartSeries::Style::Bar)
                continue;
            const int a = s.axis == 1 ? 1 : 0;
            for (int i = 0; i < int(s.values.size()) && i < int(chart_.categories.size()); ++i) {
                // Missing, infinite and zero values draw no bar; values beyond the categories are
                // ignored.
                if (!s.values[i] || !std::isfinite(*s.values[i]) || *s.values[i] == 0)
                    continue;
                const double left = xOf(i) - slot() * 0.3 + index * barWidth;
                // From the axis's zero to the value; rect() normalises a bar that goes down.
                rect(QRectF(QPointF(left, yOf(a, 0)),
                            QPointF(left + barWidth, yOf(a, *s.values[i]))),
                     s.color);
            }
            ++index;
        }
    }

    void lines() {
        for (const ChartSeries& s : chart_.series) {
            if (s.style != ChartSeries::Style::Line)
                continue;
            const int a = s.axis == 1 ? 1 : 0;
            // Values past the end of the series count as missing, like empty and infinite ones.
            const auto value = [&](int i) -> std::optional<double> {
                if (i >= int(s.values.size()) || !s.values[i] || !std::isfinite(*s.values[i]))
                    return std::nullopt;
                return s.values[i];
            };
            for (int i = 0; i < int(chart_.categories.size()); ++i) {
                const auto v = value(i);
                if (!v)
                    continue;
                // Only neighbouring values that are both present are joined, so a gap breaks the
                // line; the last category has no neighbour to join.
                if (const auto w = value(i + 1))
                    segment({xOf(i), yOf(a, *v)}, {xOf(i + 1), yOf(a, *w)}, s.color, 0.5);
                rect(QRectF(xOf(i) - kMarker / 2, yOf(a, *v) - kMarker / 2, kMarker, kMarker),
                     s.color);
            }
        }
    }

    // Held by reference: the ChartData must outlive the Layout, which chartElements uses for one
    // call only.
    const ChartData& chart_;
    QRectF area_;
    FontSpec font_;
    core::FormatSettings fs_;
    TextMeasurer measurer_;
    Axis axes_[2];
    QRectF plot_;
    std::vector<Element> out_;
};

}  // namespace

std::vector<Element> chartElements(const ChartData& chart, const QRectF& area, const FontSpec& font,
                                   const core::FormatSettings& settings) {
    return Layout(chart, area, font, settings).build();
}

}  // namespace norva::engine
