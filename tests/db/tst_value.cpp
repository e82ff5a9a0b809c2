/*
 * Checks Value, which keeps the type it was built with (null, integer, double, text, date-time or
 * boolean) and converts to text, numbers, date-times and booleans on request. initTestCase
 * installs the Brazilian format settings before any row runs, so the conversions use comma
 * decimals and day/month/year dates. Each data function pairs a Value with its expected results,
 * and the matching slot fetches and compares them. keepsTheTypeItArrivedWith checks the stored
 * type, equality and the boolean reading of text and numbers.
 */
#include <QtTest>

#include "core/format_settings.h"
#include "db/value.h"

using norva::core::DateTime;
using norva::db::Type;
using norva::db::Value;

// Registering Value as a metatype lets it serve as a QTest data column.
Q_DECLARE_METATYPE(norva::db::Value)

class TestValue : public QObject {
    Q_OBJECT

  private slots:
    // formatSettings returns a reference that is assigned here, so the setting is global and must
    // be in place before the rows that expect comma decimals and dd/MM/yyyy.
    void initTestCase() {
        norva::core::formatSettings() = norva::core::FormatSettings::brazilian();
    }
    void toText_data();
    void toText();
    void toNumber_data();
    void toNumber();
    void toDateTime_data();
    void toDateTime();
    void keepsTheTypeItArrivedWith();
};

void TestValue::toText_data() {
    QTest::addColumn<Value>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("null") << Value() << "";
    QTest::newRow("integer") << Value(std::int64_t(-12345678901)) << "-12345678901";
    // With the Brazilian settings the decimal separator is a comma, and a double with no fraction
    // prints without decimals.
    QTest::newRow("double") << Value(15.5) << "15,5";
    QTest::newRow("whole double") << Value(15.0) << "15";
    QTest::newRow("text") << Value("Patinho") << "Patinho";
    QTest::newRow("date") << Value(DateTime::fromDate(2026, 3, 5)) << "05/03/2026";
    QTest::newRow("date and time")
        << Value(DateTime::fromDate(2026, 3, 5, 7, 8, 9)) << "05/03/2026 07:08:09";
    QTest::newRow("true") << Value(true) << "True";
    QTest::newRow("false") << Value(false) << "False";
}

void TestValue::toText() {
    QFETCH(Value, value);
    QFETCH(QString, text);
    QCOMPARE(value.toString(), text);
}

void TestValue::toNumber_data() {
    QTest::addColumn<Value>("value");
    QTest::addColumn<qint64>("integer");
    QTest::addColumn<double>("number");
    QTest::addColumn<bool>("isNumber");
    QTest::newRow("null") << Value() << qint64(0) << 0.0 << false;
    // toInt rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3, while 2.49 gives 2.
    QTest::newRow("half up") << Value(2.5) << qint64(3) << 2.5 << true;
    QTest::newRow("negative half") << Value(-2.5) << qint64(-3) << -2.5 << true;
    QTest::newRow("below half") << Value(2.49) << qint64(2) << 2.49 << true;
    // A double beyond the qint64 range clamps to the maximum instead of wrapping.
    QTest::newRow("huge double saturates")
        << Value(1e300) << std::numeric_limits<qint64>::max() << 1e300 << true;
    // Text is trimmed before parsing, and both the point decimal and the comma decimal are read:
    // "1.5" is 1.5 and rounds to 2.
    QTest::newRow("integer text") << Value(" 42 ") << qint64(42) << 42.0 << true;
    QTest::newRow("engine decimal") << Value("1.5") << qint64(2) << 1.5 << true;
    QTest::newRow("workstation decimal") << Value("1,25") << qint64(1) << 1.25 << true;
    // Text that cannot be parsed, or empty text, gives 0, and tryToDouble returns false.
    QTest::newRow("not a number") << Value("doze") << qint64(0) << 0.0 << false;
    QTest::newRow("empty text") << Value("") << qint64(0) << 0.0 << false;
    QTest::newRow("true") << Value(true) << qint64(1) << 1.0 << true;
    // A date converts to its day count: noon on 1 January 1900 gives 2.5, which rounds to 3.
    QTest::newRow("date") << Value(DateTime::fromDate(1900, 1, 1, 12)) << qint64(3) << 2.5 << true;
}

void TestValue::toNumber() {
    QFETCH(Value, value);
    QFETCH(qint64, integer);
    QFETCH(double, number);
    QFETCH(bool, isNumber);
    QCOMPARE(value.toInt(), integer);
    QCOMPARE(value.toDouble(), number);
    // out starts at -1, so the comparison below proves that tryToDouble writes 0 even when it
    // returns false.
    double out = -1;
    QCOMPARE(value.tryToDouble(out), isNumber);
    QCOMPARE(out, number);
}

void TestValue::toDateTime_data() {
    QTest::addColumn<Value>("value");
    QTest::addColumn<double>("days");
    // Both the ISO form and the short day/month/year form parse, with an optional time; expected
    // values come from DateTime::fromDate, so no epoch is hard-coded.
    QTest::newRow("iso date") << Value("2026-03-15") << DateTime::fromDate(2026, 3, 15).days();
    QTest::newRow("iso date and time")
        << Value("2026-03-15 10:20:30") << DateTime::fromDate(2026, 3, 15, 10, 20, 30).days();
    QTest::newRow("short date") << Value("15/03/2026") << DateTime::fromDate(2026, 3, 15).days();
    QTest::newRow("short date and time")
        << Value("15/03/2026 10:20") << DateTime::fromDate(2026, 3, 15, 10, 20).days();
    // An impossible date such as 31 February, or text that is not a date, converts to day count 0.
    QTest::newRow("invalid day") << Value("31/02/2026") << 0.0;
    QTest::newRow("not a date") << Value("amanhã") << 0.0;
    // A number is taken directly as a day count, and its fraction is kept as the time of day.
    QTest::newRow("day count") << Value(46000.25) << 46000.25;
    QTest::newRow("null") << Value() << 0.0;
}

void TestValue::toDateTime() {
    QFETCH(Value, value);
    QFETCH(double, days);
    QCOMPARE(value.toDateTime().days(), days);
}

void TestValue::keepsTheTypeItArrivedWith() {
    // The stored type follows the C++ argument: int gives Integer, 3.0 gives Double, and a string
    // gives Text.
    QCOMPARE(Value(3).type(), Type::Integer);
    QCOMPARE(Value(3.0).type(), Type::Double);
    QCOMPARE(Value("3").type(), Type::Text);
    QCOMPARE(Value(DateTime(3)).type(), Type::DateTime);
    QCOMPARE(Value(false).type(), Type::Boolean);
    // Equality takes the type into account, so integer 3 and double 3.0 differ.
    QVERIFY(Value(3) != Value(3.0));
    // For text, "1" and "TRUE" read as true and "0" and "false" as false; null is false, and a
    // nonzero double such as 0.5 is true.
    QVERIFY(Value("1").toBool() && !Value("0").toBool() && Value("TRUE").toBool());
    QVERIFY(!Value("false").toBool() && !Value().toBool() && Value(0.5).toBool());
}

QTEST_APPLESS_MAIN(TestValue)
#include "tst_value.moc"
