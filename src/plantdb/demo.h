#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QtGlobal>
#include <functional>

namespace norva::plantdb {

struct DemoOptions {
    double scale = 1.0;  // volume multiplier: 1 is one month of a mid-size beef plant
    quint64 seed = 1;    // the same seed writes the same rows
    bool force = false;  // replace a plant already in the folder
};

struct DemoSummary {
    QDate firstDay, lastDay;  // the demo's main month
    int mainCompany = 0;
    QList<QPair<QString, qint64>> rowCounts;  // "schema.table" -> rows, every table
};

// Writes a deterministic demo plant into `folder`: reference data (companies, lines,
// families, groups, products) complete at any scale, and a month of production whose volume
// follows `scale`. The plant is built beside `folder` and moved in only when complete; on any
// failure `folder` is left as it was. Refuses a folder that already holds a plant unless
// `force`, and a scale that is not a positive number. Raises core::Error. `progress`, when
// given, is called after each working day is written, with the days so far and their number.
using DemoProgress = std::function<void(int days, int total)>;
DemoSummary makeDemo(const QString& folder, const DemoOptions& options,
                     const DemoProgress& progress = {});

}  // namespace norva::plantdb
