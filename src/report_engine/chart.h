#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/format_settings.h"
#include "report_engine/definition.h"
#include "report_engine/document.h"

namespace norva::engine {

// One series of a chart: a value per category, none where there is nothing to show.
struct ChartSeries {
    enum class Style { Line, Bar };
    QString name;  // the legend's text
    Style style = Style::Line;
    QColor color = Qt::black;
    int axis = 0;  // 0 the left value axis, 1 the right one
    std::vector<std::optional<double>> values;
};

// A chart over categories (periods, say): lines and bars against one or two value axes.
struct ChartData {
    QStringList categories;
    std::vector<ChartSeries> series;
    QString axisTitle[2];                                                // left, right
    QString axisMask[2] = {QStringLiteral("0.0"), QStringLiteral("0")};  // tick labels
};

// Lays a chart out in `area` (millimetres, page coordinates) as plain elements: the legend
// and the axis titles above the plot, the plot's frame, a grid line and a label at each tick
// of the axes in use (both axes share the grid), a label under each category (every n-th when
// they would overlap), bars from the zero of their axis, and for each line series a segment
// between each two neighbouring categories that both hold a value, with a marker at every
// value, so a category without a value is a gap. Labels take `font` and the format settings'
// separators.
std::vector<Element> chartElements(const ChartData& chart, const QRectF& area, const FontSpec& font,
                                   const core::FormatSettings& settings);

}  // namespace norva::engine
