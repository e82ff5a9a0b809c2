/*
 * Checks formatDateTime against a table of masks, one date-time value each and the text expected.
 * Each row is formatted with a dash as date separator. The rows cover lower- and upper-case
 * fields, short and padded fields, milliseconds, quoted literals and the empty mask.
 */
#include <QTest>

#include "core/format_datetime.h"

using norva::core::DateTime;
using norva::core::FormatSettings;

// Registers DateTime with Qt's metatype system, which QTest::addColumn<DateTime> and QFETCH need
// to store it in a row.
Q_DECLARE_METATYPE(norva::core::DateTime)

class TestFormatDateTime : public QObject {
    Q_OBJECT

  private slots:
    void formatDateTime_data();
    void formatDateTime();
};

void TestFormatDateTime::formatDateTime_data() {
    QTest::addColumn<QString>("mask");
    QTest::addColumn<DateTime>("value");
    QTest::addColumn<QString>("expected");
    // Year, month, day, hour, minute, second and millisecond, as the expected "05-03-2026 14:07"
    // and "14:07:09.045" show.
    const DateTime afternoon = DateTime::fromDate(2026, 3, 5, 14, 7, 9, 45);
    const auto row = [](const char* name, const char* mask, DateTime v, const char* expected) {
        QTest::newRow(name) << QString::fromUtf8(mask) << v << QString::fromUtf8(expected);
    };
    row("emission", "dd/mm/yyyy hh:nn", afternoon, "05-03-2026 14:07");
    row("upper case", "DD/MM/YYYY HH:NN", afternoon, "05-03-2026 14:07");
    // "mm" right after an hour field reads as minutes, not the month: 14:07 rather than 14:03.
    row("minutes after hour", "hh:mm", afternoon, "14:07");
    row("short fields", "d/m/yy h:n:s", afternoon, "5-3-26 14:7:9");
    row("seconds and millis", "hh:nn:ss.zzz", afternoon, "14:07:09.045");
    row("quoted literal", "\"dia\" d 'de' mm", afternoon, "dia 5 de 03");
    row("midnight", "dd/mm/yyyy hh:nn", DateTime::fromDate(2026, 12, 31), "31-12-2026 00:00");
    // The empty mask prints only the date when the time is midnight, and adds hh:nn:ss otherwise
    // (next row).
    row("empty mask, date", "", DateTime::fromDate(2026, 12, 31), "31-12-2026");
    row("empty mask, moment", "", afternoon, "05-03-2026 14:07:09");
    row("before the epoch", "dd/mm/yyyy", DateTime::fromDate(1899, 12, 29), "29-12-1899");
}

void TestFormatDateTime::formatDateTime() {
    QFETCH(QString, mask);
    QFETCH(DateTime, value);
    QFETCH(QString, expected);
    // A dash as date separator shows that '/' stands for the workstation's separator.
    FormatSettings fs;
    fs.dateSeparator = QLatin1Char('-');
    QCOMPARE(norva::core::formatDateTime(mask, value, fs), expected);
}

QTEST_APPLESS_MAIN(TestFormatDateTime)
#include "tst_format_datetime.moc"
