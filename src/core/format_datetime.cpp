/*
 * Turns a DateTime into text by walking a date-time mask left to right, grouping each run of one
 * letter (case ignored) into a single field and appending that field's value. The moment is first
 * converted to a QDateTime, and an invalid one yields an empty string. An empty mask falls back to
 * formatShortDate with the given settings, plus the time only when the value carries one.
 */
#include "core/format_datetime.h"

#include <QDateTime>

namespace norva::core {

namespace {

QString padded(int value, int width) {
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

}  // namespace

QString formatDateTime(const QString& mask, const DateTime& value, const FormatSettings& fs) {
    const QDateTime moment = value.toQDateTime();
    if (!moment.isValid()) {
        return QString();
    }
    if (mask.isEmpty()) {
        QString text = formatShortDate(value, fs);
        if (value.hasTime()) {
            text += QLatin1Char(' ') + moment.time().toString(QStringLiteral("hh:mm:ss"));
        }
        return text;
    }
    const QDate date = moment.date();
    const QTime time = moment.time();
    QString text;
    bool afterHour = false;  // an 'm' right after an hour field means minutes
    for (qsizetype i = 0; i < mask.size();) {
        const QChar raw = mask.at(i);
        // An unclosed quote makes the rest of the mask literal; i then moves past the end and the
        // loop stops.
        if (raw == QLatin1Char('"') || raw == QLatin1Char('\'')) {
            const qsizetype end = mask.indexOf(raw, i + 1);
            const qsizetype stop = end < 0 ? mask.size() : end;
            text += mask.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        const QChar c = raw.toLower();
        qsizetype run = 1;
        while (i + run < mask.size() && mask.at(i + run).toLower() == c) {
            ++run;
        }
        // Runs longer than two still print two digits, so 'ddd' on the fifth gives 05.
        const int width = run >= 2 ? 2 : 1;
        if (c == QLatin1Char('d')) {
            text += padded(date.day(), width);
            afterHour = false;
        } else if (c == QLatin1Char('m')) {
            text += afterHour ? padded(time.minute(), width) : padded(date.month(), width);
            afterHour = false;
        } else if (c == QLatin1Char('y')) {
            // One or two y's give the last two digits (2024 gives 24); three or more give all
            // four.
            text += run <= 2 ? padded(date.year() % 100, 2) : padded(date.year(), 4);
            afterHour = false;
        } else if (c == QLatin1Char('h')) {
            text += padded(time.hour(), width);
            afterHour = true;
        } else if (c == QLatin1Char('n')) {
            text += padded(time.minute(), width);
            afterHour = false;
        } else if (c == QLatin1Char('s')) {
            text += padded(time.second(), width);
            afterHour = false;
        } else if (c == QLatin1Char('z')) {
            // Fewer than three z's print the milliseconds unpadded, so 7 ms gives 7 rather than
            // 007.
            text += run >= 3 ? padded(time.msec(), 3) : QString::number(time.msec());
            afterHour = false;
        } else if (c == QLatin1Char('/')) {
            // Each '/' of the run becomes the settings' date separator.
            text += QString(run, fs.dateSeparator);
        } else {
            text += mask.mid(i, run);
        }
        i += run;
    }
    return text;
}

}  // namespace norva::core
