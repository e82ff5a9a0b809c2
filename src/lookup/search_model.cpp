/*
 * Turns a search panel's choice into SQL. Predicado maps an operator and text to a predicate using
 * the :WordSearch placeholder plus the value to bind. whereLine folds the text and wraps the
 * column in Upper or Lower to match. withWhereLine splices the resulting line between the two
 * anchor comment lines of the statement. applySearch closes the query, swaps in the new statement
 * and binds the parameter, so the user's text reaches the database only as a bound value.
 * Hourglass shows a wait cursor for one scope.
 */
#include "lookup/search_model.h"

#include <QApplication>
#include <QCursor>
#include <QRegularExpression>

#include "core/error.h"
#include "db/query.h"

namespace norva::lookup {

QString whereAnchor() {
    return QStringLiteral("/* Clausula WHERE */");
}

QString orderByAnchor() {
    return QStringLiteral("/* Clausula ORDER BY */");
}

namespace {

const QStringList kComparisons = {QStringLiteral("="), QStringLiteral("<"),  QStringLiteral("<="),
                                  QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<>")};

// Strips every character at or below the space code point from both ends, so tabs, newlines and
// other control characters go as well as blanks; an all-blank text becomes empty.
QString trimControls(const QString& text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin] <= QChar(' '))
        ++begin;
    while (end > begin && text[end - 1] <= QChar(' '))
        --end;
    return text.mid(begin, end - begin);
}

}  // namespace

const QStringList& operatorsIniciadoFirst() {
    // Built once on the first call: the three LIKE operators lead, then the six comparisons in
    // kComparisons order.
    static const QStringList list =
        QStringList{QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
                    QStringLiteral("Contendo")} +
        kComparisons;
    return list;
}

const QStringList& operatorsContendoFirst() {
    static const QStringList list =
        QStringList{QStringLiteral("Contendo"), QStringLiteral("Iniciado"),
                    QStringLiteral("Finalizado")} +
        kComparisons;
    return list;
}

// For example, "Iniciado" with " abc\n" gives LIKE :WordSearch bound to "abc%", and "<=" with "5"
// gives "<= :WordSearch" bound to "5".
Predicate Predicado(const QString& operador, const QString& valor) {
    const QString value = trimControls(valor);
    const QString like = QStringLiteral("LIKE :WordSearch");
    if (operador == QLatin1String("Contendo"))
        return {like, QLatin1Char('%') + value + QLatin1Char('%')};
    if (operador == QLatin1String("Iniciado"))
        return {like, value + QLatin1Char('%')};
    if (operador == QLatin1String("Finalizado"))
        return {like, QLatin1Char('%') + value};
    if (kComparisons.contains(operador))
        return {operador + QStringLiteral(" :WordSearch"), value};
    throw core::Error(QStringLiteral("Operador de pesquisa desconhecido: \"%1\".").arg(operador));
}

QString quotedName(const QString& name) {
    // A plain upper-case name is the engine's folded form of an unquoted column: left
    // unquoted, each engine folds it back (a server that folds to lower case shows its
    // columns upper-case, and "DESCRICAO" would name no column there).
    static const QRegularExpression plain(QStringLiteral("^[A-Z_][A-Z0-9_]*$"));
    if (plain.match(name).hasMatch())
        return name;
    QString inner = name;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString foldCase(const QString& text, CaseMode mode) {
    switch (mode) {
        case CaseMode::Upper:
            return text.toUpper();
        case CaseMode::Lower:
            return text.toLower();
        case CaseMode::Identical:
            break;
    }
    return text;
}

QString columnExpression(const QString& fieldName, CaseMode mode) {
    switch (mode) {
        case CaseMode::Upper:
            return QStringLiteral("Upper(%1)").arg(quotedName(fieldName));
        case CaseMode::Lower:
            return QStringLiteral("Lower(%1)").arg(quotedName(fieldName));
        case CaseMode::Identical:
            break;
    }
    return quotedName(fieldName);
}

Predicate whereLine(const Search& search) {
    Predicate p = Predicado(search.operador, foldCase(search.text, search.mode));
    // Only comparisons in identical mode get to_number. With Upper or Lower the column is wrapped
    // in a text function, and LIKE stays a text match.
    if (search.numericField && search.mode == CaseMode::Identical &&
        kComparisons.contains(search.operador))
        p.text.replace(QStringLiteral(":WordSearch"), QStringLiteral("to_number(:WordSearch)"));
    // For example, field Descrição, Upper mode, Contendo and "ab" give WHERE Upper("Descrição")
    // LIKE :WordSearch bound to "%AB%".
    p.text = QStringLiteral("WHERE ") + columnExpression(search.fieldName, search.mode) +
             QLatin1Char(' ') + p.text;
    return p;
}

QStringList withWhereLine(const QStringList& sql, const QString& line) {
    const qsizetype where = sql.indexOf(whereAnchor());
    const qsizetype orderBy = sql.indexOf(orderByAnchor());
    // indexOf finds the first match of each anchor. A missing ORDER BY anchor gives -1, which is
    // below any found WHERE, so both a missing anchor and reversed anchors are rejected.
    if (where < 0 || orderBy < where)
        throw core::Error(
            QStringLiteral("A instrução da pesquisa não tem as marcas de WHERE e "
                           "ORDER BY."));
    // Lines up to the WHERE anchor and from the ORDER BY anchor on are kept, and everything
    // between them is dropped. That includes an earlier search's WHERE line, so repeated searches
    // replace each other instead of piling up.
    QStringList result = sql.mid(0, where + 1);
    if (!line.isEmpty())
        result.append(line);
    result.append(sql.mid(orderBy));
    return result;
}

void applySearch(db::Query& query, const Search& search) {
    const Predicate p = whereLine(search);
    // The query is closed before its statement changes; reopening is left to the caller.
    query.close();
    query.setSql(withWhereLine(query.sql(), p.text));
    query.setParam(QStringLiteral("WordSearch"), p.value);
}

Hourglass::Hourglass() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

Hourglass::~Hourglass() {
    QApplication::restoreOverrideCursor();
}

}  // namespace norva::lookup
