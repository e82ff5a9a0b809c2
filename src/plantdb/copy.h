#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <functional>

namespace norva::plantdb {

// Copies a whole plant between a folder and a server, either way (or folder to folder,
// server to server). A server target is written in one transaction; a folder target is built
// beside it and moved in only when complete. Refuses a target that already holds a plant
// unless `force`. Returns "schema.table" -> rows copied. Raises core::Error; the messages
// never show a connection's password. `progress`, when given, is called as the rows of each
// table are written: the table ("schema.table"), its rows written and its rows.
using CopyProgress = std::function<void(const QString& table, qint64 rows, qint64 total)>;
QList<QPair<QString, qint64>> copyPlant(const QString& source, const QString& target, bool force,
                                        const CopyProgress& progress = {});

}  // namespace norva::plantdb
