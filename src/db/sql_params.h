#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

namespace norva::db {

// A statement with its parameters found: `:name` and `:1`, outside string literals, quoted
// identifiers, comments and `::` casts. Names are folded to lower case; every occurrence of a
// name is the same parameter.
struct ParsedSql {
    QStringList names;  // distinct names, lower case, in order of first occurrence
    // The text with each occurrence replaced by placeholder(index of its name, 1-based).
    QString rewrite(const std::function<QString(int)>& placeholder) const;

    QString text;                            // original text
    std::vector<std::pair<int, int>> spans;  // [start, length) of each occurrence in text
    std::vector<int> spanName;               // index into names for each span
};

ParsedSql parseSql(const QString& text);

}  // namespace norva::db
