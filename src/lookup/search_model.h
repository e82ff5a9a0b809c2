#pragma once

#include <QString>
#include <QStringList>

namespace norva {

namespace db {
class Query;
}

// Style of a lookup: pgSingle only lists, pgWordSearch also shows the search panel.
enum pgStyle { pgSingle = 0, pgWordSearch = 1 };

namespace lookup {

// The marker lines of a lookup statement where the condition and the ordering go.
QString whereAnchor();
QString orderByAnchor();

// Operator lists of the search panels, in their order on screen.
const QStringList& operatorsIniciadoFirst();  // "Iniciado", "Finalizado", "Contendo", ...
const QStringList& operatorsContendoFirst();  // "Contendo", "Iniciado", "Finalizado", ...

// Case mode of the comparison: both sides upper-cased, lower-cased, or left as they are.
enum class CaseMode { Upper, Lower, Identical };

// The predicate of the WHERE line for an operator and the value to bind to :WordSearch. The
// value is trimmed of blanks and control characters; the text never enters the statement.
// Raises core::Error for an operator outside the lists.
struct Predicate {
    QString text;
    QString value;
};
Predicate Predicado(const QString& operador, const QString& valor);

// A column name for a statement: a plain upper-case name as it is, any other in double
// quotes, inner double quotes doubled.
QString quotedName(const QString& name);

// The search text folded like the database folds the column (accented letters included).
QString foldCase(const QString& text, CaseMode mode);
QString columnExpression(const QString& fieldName, CaseMode mode);

// What a search asks for.
struct Search {
    QString fieldName;
    QString operador;
    QString text;
    CaseMode mode = CaseMode::Upper;
    // A numeric column compared with <, =, ... as it is: the text is converted by the
    // database, which refuses text that is not a number, instead of comparing across types.
    bool numericField = false;
};

// The WHERE line for a search, e.g. `WHERE Upper("Descrição") LIKE :WordSearch`, and the
// value to bind.
Predicate whereLine(const Search& search);

// `sql` with every line between the WHERE and ORDER BY anchors replaced by `line` (no line
// when empty). Raises core::Error when either anchor is missing.
QStringList withWhereLine(const QStringList& sql, const QString& line);

// Puts the search into the query's statement and binds :WordSearch; the query is left closed.
void applySearch(db::Query& query, const Search& search);

// The hourglass cursor for the lifetime of the object, restored on every way out.
class Hourglass {
  public:
    Hourglass();
    ~Hourglass();
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

}  // namespace lookup
}  // namespace norva
