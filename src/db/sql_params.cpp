/*
 * Finds named parameters in SQL text and turns them into driver placeholders. parseSql scans the
 * text once and skips quoted runs and comments, so colons inside them are not taken as parameters.
 * It records each `:name` as a span (start at the colon, length including it) plus an index into
 * names, which are lower-cased and listed in order of first occurrence. rewrite() then copies the
 * text, putting placeholder(index+1) in place of each span.
 */
#include "db/sql_params.h"

namespace norva::db {

namespace {

bool isNameChar(QChar c) {
    // isLetterOrNumber accepts Unicode letters and digits, so `:1` yields the name "1".
    return c == QLatin1Char('_') || c.isLetterOrNumber();
}

// Index just past a quoted run that opened at `i` with `quote`; a doubled quote is an
// escaped one. An unterminated run ends with the text.
qsizetype skipQuoted(const QString& s, qsizetype i, QChar quote) {
    const qsizetype n = s.size();
    // Example: `'it''s'` from index 0 skips the doubled quote at 3-4 and returns 7.
    for (++i; i < n; ++i) {
        if (s[i] == quote) {
            if (i + 1 < n && s[i + 1] == quote)
                ++i;
            else
                return i + 1;
        }
    }
    return n;
}

}  // namespace

ParsedSql parseSql(const QString& text) {
    ParsedSql parsed;
    parsed.text = text;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        // Double-quoted identifiers are skipped too, so a colon inside a quoted name is not a
        // parameter.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            i = skipQuoted(text, i, c);
        } else if (c == QLatin1Char('-') && i + 1 < n && text[i + 1] == QLatin1Char('-')) {
            const qsizetype end = text.indexOf(QLatin1Char('\n'), i + 2);
            i = end < 0 ? n : end + 1;
        } else if (c == QLatin1Char('/') && i + 1 < n && text[i + 1] == QLatin1Char('*')) {
            const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == QLatin1Char(':')) {
            // Skipping both colons keeps `x::int` from reading as parameter "int".
            if (i + 1 < n && text[i + 1] == QLatin1Char(':')) {
                i += 2;  // a cast
                continue;
            }
            qsizetype end = i + 1;
            while (end < n && isNameChar(text[end]))
                ++end;
            if (end == i + 1) {
                ++i;  // a lone colon, such as ':='
                continue;
            }
            const QString name = text.mid(i + 1, end - i - 1).toLower();
            // Repeats share one index: `:Id OR :ID` give names [id] and spanName [0, 0], so both
            // become placeholder 1.
            qsizetype index = parsed.names.indexOf(name);
            if (index < 0) {
                index = parsed.names.size();
                parsed.names.append(name);
            }
            parsed.spans.emplace_back(int(i), int(end - i));
            parsed.spanName.push_back(int(index));
            i = end;
        } else {
            ++i;
        }
    }
    return parsed;
}

QString ParsedSql::rewrite(const std::function<QString(int)>& placeholder) const {
    if (spans.empty())
        return text;
    QString out;
    // Reserves four extra characters per span to limit reallocations.
    out.reserve(text.size() + qsizetype(spans.size()) * 4);
    qsizetype from = 0;
    for (size_t k = 0; k < spans.size(); ++k) {
        const auto [start, length] = spans[k];
        // Spans were appended in a single left-to-right scan, so they are in ascending order and
        // never overlap.
        out += QStringView(text).mid(from, start - from);
        out += placeholder(spanName[k] + 1);
        from = start + length;
    }
    out += QStringView(text).mid(from);
    return out;
}

}  // namespace norva::db
