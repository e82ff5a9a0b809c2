#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "db/connection.h"

namespace norva::plantdb {

// What a plant holds, as `info` shows it: its companies, its deboning lines, its production
// orders and the rows of each table of the schema.
struct PlantSummary {
    struct Company {
        QString code;
        QString name;
    };
    struct Line {
        QString id;
        QString description;
        QString company;
    };
    QList<Company> companies;
    QList<Line> deboningLines;
    QString orders;    // how many
    QString firstDay;  // ISO day of the first programmed order; empty without orders
    QString lastDay;
    // "schema.table" -> rows, for every table the plant holds, by schema and name.
    QList<QPair<QString, qint64>> tableRows;
};

// The tables of a schema as the plant on `connection` holds them, in the engine's order: every
// name is the plant's own, never run as SQL unquoted.
QStringList heldTables(db::Connection& connection, const QString& schema);

// Reads the plant on `connection` (a plant folder or a server); reads only.
PlantSummary summarizePlant(db::Connection& connection);

}  // namespace norva::plantdb
