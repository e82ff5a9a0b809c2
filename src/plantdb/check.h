#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "db/connection.h"

namespace norva::plantdb {

// An index the schema scripts declare for the report's access paths. Reading a plant never
// creates one; `make-demo` and `copy` write plants that have them all.
struct RecommendedIndex {
    QString schema;
    QString name;
    QString table;
    QString columns;  // the index's column list as the script declares it
    // The statement that creates it: on a server, in its schema; in a plant folder, run on
    // the schema's own file (<schema>.db).
    QString statement(NorvaDriverKind engine) const;
};
QList<RecommendedIndex> recommendedIndexes();
// The recommended indexes the plant on `connection` lacks (a plant folder or a server).
QList<RecommendedIndex> missingIndexes(db::Connection& connection);

// What `info --check` finds in a plant: the engine's integrity check of every plant file (on
// a server, which keeps its own pages, the columns' types against the schema's), and values
// whose type differs from their column's declared type, by table, column and row.
struct PlantCheck {
    QStringList integrity;   // one line a plant file; on a server, one line for the server
    QStringList problems;    // every finding, integrity and types, at most kListedPerTable a table
    qsizetype unlisted = 0;  // findings beyond those listed
    QList<RecommendedIndex> missingIndexes;  // recommendations, not findings
    bool clean() const { return problems.isEmpty() && unlisted == 0; }
};
constexpr qsizetype kListedPerTable = 50;
// Reads the plant only. Raises core::Error when the plant cannot be reached at all.
PlantCheck checkPlant(const QString& plant);

}  // namespace norva::plantdb
