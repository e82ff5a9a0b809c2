/*
 * Tests DateTime, a count of days from day 0 (1899-12-30) whose fraction is the time of day, by
 * building it from fields, ISO text, Qt types and the clock, and by formatting it back. Data slots
 * feed rows to the slots of the same name: fromDate and iso print a canonical text, parse it again
 * and must get the same day count. The QString reader and the byte reader must accept and reject
 * the same texts. Rounding to the millisecond, NaN and infinity, and formatShortDate under changed
 * FormatSettings are checked at the end.
 */
#include <QTest>
#include <limits>

#include "core/datetime.h"
#include "core/error.h"
#include "core/format_settings.h"

using norva::core::DateTime;

class TestDateTime : public QObject {
    Q_OBJECT

  private slots:
    void fromDate_data();
    void fromDate();
    void invalidFields();
    void iso_data();
    void iso();
    void malformedIso_data();
    void malformedIso();
    void isoMoment();
    void millisecondRounding();
    void qtConversions();
    void now();
    void shortDate();
};

// Day numbers checked against Free Pascal's EncodeDateTime.
void TestDateTime::fromDate_data() {
    // The list is passed whole to fromDate, so every row must hold all seven fields.
    QTest::addColumn<QList<int>>("fields");  // year, month, day, hour, minute, second, msec
    QTest::addColumn<double>("days");
    QTest::addColumn<QString>("iso");
    QTest::newRow("day zero") << QList<int>{1899, 12, 30, 0, 0, 0, 0} << 0.0 << "1899-12-30";
    QTest::newRow("day one") << QList<int>{1899, 12, 31, 0, 0, 0, 0} << 1.0 << "1899-12-31";
    // From 1899-12-30, Jan 1 is day 2 and Feb 28 is 2+31+27 = 60; without a Feb 29, March 1 is 61.
    QTest::newRow("1900-02-28") << QList<int>{1900, 2, 28, 0, 0, 0, 0} << 60.0 << "1900-02-28";
    // 1900 is not a leap year: March follows February 28.
    QTest::newRow("1900-03-01") << QList<int>{1900, 3, 1, 0, 0, 0, 0} << 61.0 << "1900-03-01";
    QTest::newRow("2000-01-01") << QList<int>{2000, 1, 1, 0, 0, 0, 0} << 36526.0 << "2000-01-01";
    QTest::newRow("noon") << QList<int>{2026, 3, 15, 12, 0, 0, 0} << 46096.5
                          << "2026-03-15 12:00:00";
    QTest::newRow("leap day evening")
        << QList<int>{2024, 2, 29, 18, 0, 0, 0} << 45351.75 << "2024-02-29 18:00:00";
    // 9999-12-31 is day 2958465, and 23:59:59.999 is 86399999 of the 86400000 ms in a day;
    // QCOMPARE compares doubles fuzzily.
    QTest::newRow("last millisecond")
        << QList<int>{9999, 12, 31, 23, 59, 59, 999} << 2958465.0 + 86399999.0 / 86400000.0
        << "9999-12-31 23:59:59.999";
    // Before day 0 the fraction still runs forward from midnight.
    QTest::newRow("day before zero, 06:00")
        << QList<int>{1899, 12, 29, 6, 0, 0, 0} << -1.25 << "1899-12-29 06:00:00";
    QTest::newRow("1800-01-01") << QList<int>{1800, 1, 1, 0, 0, 0, 0} << -36522.0 << "1800-01-01";
}

void TestDateTime::fromDate() {
    QFETCH(QList<int>, fields);
    QFETCH(double, days);
    QFETCH(QString, iso);
    const DateTime dt = DateTime::fromDate(fields[0], fields[1], fields[2], fields[3], fields[4],
                                           fields[5], fields[6]);
    QCOMPARE(dt.days(), days);
    QCOMPARE(dt.toIso(), iso);
    QCOMPARE(dt.toIsoDate(), iso.left(10));
    QCOMPARE(dt.toQDate(), QDate(fields[0], fields[1], fields[2]));
    // hasTime is true exactly when the canonical text is longer than the 10-character date.
    QCOMPARE(dt.hasTime(), iso.size() > 10);
    QCOMPARE(dt.datePart().days(), DateTime::fromDate(fields[0], fields[1], fields[2]).days());
    const std::optional<DateTime> parsed = DateTime::fromIso(iso);
    QVERIFY(parsed.has_value());
    QCOMPARE(parsed->days(), days);
}

void TestDateTime::invalidFields() {
    // Each out-of-range field throws Error: month 13, Feb 29 in 2023, hour 24 and msec 1000, as do
    // an invalid QDate or QDateTime.
    QVERIFY_THROWS_EXCEPTION(norva::core::Error, DateTime::fromDate(2026, 13, 1));
    QVERIFY_THROWS_EXCEPTION(norva::core::Error, DateTime::fromDate(2023, 2, 29));
    QVERIFY_THROWS_EXCEPTION(norva::core::Error, DateTime::fromDate(2026, 3, 15, 24));
    QVERIFY_THROWS_EXCEPTION(norva::core::Error, DateTime::fromDate(2026, 3, 15, 10, 0, 0, 1000));
    QVERIFY_THROWS_EXCEPTION(norva::core::Error, DateTime::fromQDate(QDate()));
    QVERIFY_THROWS_EXCEPTION(norva::core::Error, DateTime::fromQDateTime(QDateTime()));
    try {
        DateTime::fromDate(2026, 2, 30);
        QFAIL("no error for February 30");
    } catch (const norva::core::Error& e) {
        // The message shows the fields as given, without zero padding: "2026-2-30".
        QCOMPARE(e.message(), QString::fromUtf8("Data inválida: 2026-2-30"));
    }
}

void TestDateTime::iso_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("days");
    QTest::addColumn<QString>("canonical");
    QTest::newRow("date") << "2026-03-15" << 46096.0 << "2026-03-15";
    // Seconds may be left out; a midnight time prints as the bare date, and a fraction of .000 is
    // dropped.
    QTest::newRow("minutes") << "2026-03-15 12:00" << 46096.5 << "2026-03-15 12:00:00";
    QTest::newRow("T separator") << "2026-03-15T06:00:00" << 46096.25 << "2026-03-15 06:00:00";
    QTest::newRow("explicit midnight") << "2026-03-15 00:00:00" << 46096.0 << "2026-03-15";
    // 08:30:15.250 is 30615.25 s out of the 86400 s in a day.
    QTest::newRow("milliseconds") << "2026-03-15 08:30:15.250" << 46096.0 + (30615.250 / 86400.0)
                                  << "2026-03-15 08:30:15.250";
    // One fraction digit means tenths: .5 is 500 ms, printed as .500.
    QTest::newRow("one fraction digit")
        << "2026-03-15 18:00:00.5" << 46096.0 + 64800.5 / 86400.0 << "2026-03-15 18:00:00.500";
    QTest::newRow("zero milliseconds dropped")
        << "2026-03-15 18:00:00.000" << 46096.75 << "2026-03-15 18:00:00";
    QTest::newRow("leap day") << "2024-02-29" << 45351.0 << "2024-02-29";
    // Year one lies 693593 days before day 0.
    QTest::newRow("year one") << "0001-01-01" << -693593.0 << "0001-01-01";
}

void TestDateTime::iso() {
    QFETCH(QString, text);
    QFETCH(double, days);
    QFETCH(QString, canonical);
    const std::optional<DateTime> dt = DateTime::fromIso(text);
    QVERIFY(dt.has_value());
    QCOMPARE(dt->days(), days);
    QCOMPARE(dt->toIso(), canonical);
    const std::optional<DateTime> again = DateTime::fromIso(canonical);
    QVERIFY(again.has_value());
    QCOMPARE(again->days(), days);
    // The byte reader, used on database cells, reads the same.
    const QByteArray bytes = text.toLatin1();
    const std::optional<DateTime> fromBytes = DateTime::fromIso(QByteArrayView(bytes));
    QVERIFY(fromBytes.has_value());
    QCOMPARE(fromBytes->days(), days);
}

void TestDateTime::malformedIso_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("month 13") << "2026-13-01";
    QTest::newRow("month 0") << "2026-00-10";
    QTest::newRow("February 30") << "2026-02-30";
    QTest::newRow("not a leap year") << "2023-02-29";
    QTest::newRow("hour 24") << "2026-03-15 24:00";
    QTest::newRow("minute 60") << "2026-03-15 12:60";
    QTest::newRow("second 60") << "2026-03-15 12:00:60";
    // Each field needs its exact width with zero padding; the fraction takes one to three digits
    // and only after seconds.
    QTest::newRow("short month") << "2026-3-15";
    QTest::newRow("slashes") << "2026/03/15";
    QTest::newRow("Brazilian order") << "15/03/2026";
    QTest::newRow("hour only") << "2026-03-15 12";
    QTest::newRow("bad separator") << "2026-03-15X12:00";
    QTest::newRow("empty fraction") << "2026-03-15 12:00:00.";
    QTest::newRow("four fraction digits") << "2026-03-15 12:00:00.1234";
    QTest::newRow("fraction without seconds") << "2026-03-15 12:00.5";
    QTest::newRow("time zone") << "2026-03-15T12:00:00Z";
    QTest::newRow("offset") << "2026-03-15 12:00:00+01:00";
    QTest::newRow("leading blank") << " 2026-03-15";
    QTest::newRow("trailing blank") << "2026-03-15 ";
    QTest::newRow("letters") << "abcd-ef-gh";
    QTest::newRow("signed field") << "2026-+3-15";
    QTest::newRow("empty") << "";
    QTest::newRow("five fraction digits") << "2026-03-15 12:00:00.12345";
    QTest::newRow("year zero") << "0000-01-01";
    QTest::newRow("signed hour") << "2026-03-15 -1:00";
    QTest::newRow("blank in a field") << "2026-03-15 1 :00";
    // Only ASCII digits count: other Unicode digit forms are refused.
    QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("٢٠٢٦-٠٣-١٥");
    QTest::newRow("fullwidth digits") << QString::fromUtf8("２０２６-03-15");
    // The string keeps its tenth character, a NUL, because the length is given explicitly.
    QTest::newRow("NUL in the date") << QString::fromLatin1("2026-03-1\0", 10);
}

void TestDateTime::malformedIso() {
    QFETCH(QString, text);
    QVERIFY(!DateTime::fromIso(text).has_value());
    // toUtf8 sends the non-ASCII digits to the byte reader as multibyte sequences, which it must
    // refuse as well.
    const QByteArray bytes = text.toUtf8();
    QVERIFY(!DateTime::fromIso(QByteArrayView(bytes)).has_value());
}

void TestDateTime::isoMoment() {
    // parseIso returns the Julian day and the milliseconds since midnight: 8 h 30 m 15.250 s is
    // 30,615,250 ms.
    const auto moment = norva::core::parseIso(QByteArrayView("2026-03-15 08:30:15.250"));
    QVERIFY(moment.has_value());
    QCOMPARE(moment->julianDay, QDate(2026, 3, 15).toJulianDay());
    QCOMPARE(moment->msec, 30'615'250);
    // The single tenth .9 becomes 900 ms, so the last second of the day gives 86,399,900.
    const auto last = norva::core::parseIso(QStringView(u"9999-12-31T23:59:59.9"));
    QVERIFY(last.has_value());
    QCOMPARE(last->julianDay, QDate(9999, 12, 31).toJulianDay());
    QCOMPARE(last->msec, 86'399'900);
}

void TestDateTime::millisecondRounding() {
    QCOMPARE(DateTime(0.5).toIso(), QString("1899-12-30 12:00:00"));
    QCOMPARE(DateTime(46096.0 + 1.0 / 3.0).toIso(), QString("2026-03-15 08:00:00"));
    // A fraction is rounded to whole milliseconds: 0.4 ms falls back to midnight and prints as the
    // date only, while 0.6 ms becomes .001.
    QCOMPARE(DateTime(46096.0 + 1.0 / 86400000.0 * 0.4).toIso(), QString("2026-03-15"));
    QCOMPARE(DateTime(46096.0 + 1.0 / 86400000.0 * 0.6).toIso(),
             QString("2026-03-15 00:00:00.001"));

    // A hair before midnight is the next day once rounded, everywhere.
    const DateTime almostMidnight(45000.999999999);
    QCOMPARE(almostMidnight.toIso(), QString("2023-03-16"));
    QCOMPARE(almostMidnight.toQDate(), QDate(2023, 3, 16));
    QVERIFY(!almostMidnight.hasTime());
    QCOMPARE(almostMidnight.datePart().days(), 45001.0);

    QCOMPARE(DateTime(46096.75).datePart().days(), 46096.0);
    QCOMPARE(DateTime(-1.25).datePart().days(), -1.0);
    QCOMPARE(DateTime(-0.25).toIso(), QString("1899-12-30 06:00:00"));

    // NaN yields an invalid QDate and empty ISO text, and 1e300 an invalid QDateTime, instead of
    // throwing.
    const DateTime broken(std::numeric_limits<double>::quiet_NaN());
    QVERIFY(!broken.toQDate().isValid());
    QVERIFY(broken.toIso().isEmpty());
    QVERIFY(!DateTime(1e300).toQDateTime().isValid());
}

void TestDateTime::qtConversions() {
    const DateTime date = DateTime::fromQDate(QDate(2026, 3, 15));
    QCOMPARE(date.days(), 46096.0);

    const QDateTime wallClock(QDate(2026, 3, 15), QTime(8, 30, 15, 250));
    const DateTime moment = DateTime::fromQDateTime(wallClock);
    QCOMPARE(moment.toIso(), QString("2026-03-15 08:30:15.250"));
    QCOMPARE(moment.toQDateTime(), wallClock);
    QCOMPARE(moment.datePart().days(), date.days());
    // Ordering follows the day count, so a date comes before a later time on the same day.
    QVERIFY(date < moment);

    // A UTC moment is read as the workstation's wall clock.
    const QDateTime utc = wallClock.toUTC();
    QCOMPARE(DateTime::fromQDateTime(utc).days(), moment.days());
}

void TestDateTime::now() {
    // now is read between two clock readings, and <= allows them to land on the same millisecond.
    const QDateTime before = QDateTime::currentDateTime();
    const DateTime now = DateTime::now();
    const QDateTime after = QDateTime::currentDateTime();
    QVERIFY(DateTime::fromQDateTime(before) <= now);
    QVERIFY(now <= DateTime::fromQDateTime(after));
}

void TestDateTime::shortDate() {
    using norva::core::FormatSettings;
    using norva::core::formatShortDate;
    const DateTime date = DateTime::fromDate(2026, 3, 5, 14, 30);
    // Brazilian settings give a zero-padded day/month/year, and the time of day is left out.
    QCOMPARE(formatShortDate(date, FormatSettings::brazilian()), QString("05/03/2026"));

    FormatSettings dotted = FormatSettings::brazilian();
    // The '/' of the format is written as the dateSeparator, so the same format gives 05.03.2026.
    dotted.dateSeparator = QLatin1Char('.');
    QCOMPARE(formatShortDate(date, dotted), QString("05.03.2026"));

    FormatSettings shortYear = FormatSettings::brazilian();
    // With d/m/yy the day and month are not padded and the year keeps two digits.
    shortYear.shortDateFormat = QStringLiteral("d/m/yy");
    QCOMPARE(formatShortDate(date, shortYear), QString("5/3/26"));

    // An infinite value formats as an empty string.
    QVERIFY(formatShortDate(DateTime(std::numeric_limits<double>::infinity()),
                            FormatSettings::brazilian())
                .isEmpty());
}

QTEST_GUILESS_MAIN(TestDateTime)
#include "tst_datetime.moc"
