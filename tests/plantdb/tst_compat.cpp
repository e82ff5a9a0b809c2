/*
 * Checks the compatibility SQL functions (decode, nvl, trunc, round, to_char, days_between,
 * add_days, end_of_day, upper and lower) on a plant database that initTestCase creates in a
 * temporary directory and opens once. Every slot in between shares that single connection, which
 * cleanupTestCase closes. Most data functions fill "expression" and "expected" through addColumns,
 * and the slot then calls check, which runs quote(expression) and compares the resulting literal
 * text. Error cases instead require the message to start with the function's name, and
 * decodeAsFilter counts rows in a temporary table.
 */
#include <sqlite3.h>

#include <QTemporaryDir>
#include <QtTest>

#include "plant_fixture.h"
#include "plantdb/internal.h"
#include "plantdb/plantdb.h"

using namespace norva;
using plant_fixture::errorOf;
using plant_fixture::scalar;

// Each expression runs through the engine on a real plant connection; results are compared
// as SQL literals (quote()), so the storage class counts too: 10 is not 10.0, nor '10'.
class TestCompat : public QObject {
    Q_OBJECT

  private:
    // Holds the database files for the whole test case; they go away with the test object.
    QTemporaryDir dir_;
    sqlite3* db_ = nullptr;

    // quote() turns the result into SQL literal text, which keeps the storage class visible:
    // integer 10 gives "10", real 10.0 gives "10.0", text gives "'10'" and null gives "NULL".
    QString literal(const QString& expression) {
        return scalar(db_, QStringLiteral("SELECT quote(%1)").arg(expression)).toString();
    }

    void addColumns() {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("expected");
    }

    // Reads the current data row, so it only works in slots whose _data function called
    // addColumns.
    void check() {
        QFETCH(QString, expression);
        QFETCH(QString, expected);
        QCOMPARE(literal(expression), expected);
    }

  private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // The database is created first and then opened; db_ then serves every slot until
        // cleanupTestCase.
        plantdb::create(dir_.path());
        db_ = plantdb::open(dir_.path());
    }

    void cleanupTestCase() { sqlite3_close(db_); }

    void decode_data() {
        addColumns();
        // decode(expr, search1, result1, ..., default) walks the pairs and returns the first
        // result whose search equals expr, otherwise the trailing default.
        QTest::newRow("first match") << "decode(1, 1, 'um', 2, 'dois', 'outro')"
                                     << "'um'";
        QTest::newRow("later match") << "decode(2, 1, 'um', 2, 'dois', 'outro')"
                                     << "'dois'";
        QTest::newRow("default") << "decode(3, 1, 'um', 2, 'dois', 'outro')"
                                 << "'outro'";
        // With an even number of arguments after expr there is no default, so no match gives NULL.
        QTest::newRow("no default") << "decode(3, 1, 'um', 2, 'dois')"
                                    << "NULL";
        // Unlike SQL "=", NULL matches a NULL search, but a NULL on only one side never matches.
        QTest::newRow("null matches null") << "decode(NULL, 1, 'um', NULL, 'nulo', 'x')"
                                           << "'nulo'";
        QTest::newRow("null expr vs value") << "decode(NULL, 0, 'zero', 'x')"
                                            << "'x'";
        QTest::newRow("value vs null search") << "decode(0, NULL, 'nulo', 'x')"
                                              << "'x'";
        // Numbers compare by value across storage classes, and numeric text counts as a number
        // when the other side is one.
        QTest::newRow("integer vs real") << "decode(1, 1.0, 'igual', 'x')"
                                         << "'igual'";
        QTest::newRow("numeric text vs number") << "decode('2', 2, 'igual', 'x')"
                                                << "'igual'";
        QTest::newRow("number vs numeric text") << "decode(2.5, '2.50', 'igual', 'x')"
                                                << "'igual'";
        QTest::newRow("word vs number") << "decode('a', 0, 'zero', 'x')"
                                        << "'x'";
        // When both sides are text they are compared as strings, so '1' and '1.0' differ; letter
        // case matters too.
        QTest::newRow("texts exactly") << "decode('1', '1.0', 'igual', 'x')"
                                       << "'x'";
        QTest::newRow("letter case counts") << "decode('a', 'A', 'igual', 'x')"
                                            << "'x'";
        // The chosen result keeps its own storage class: real 5.5 stays 5.5 rather than becoming
        // text.
        QTest::newRow("result keeps its type") << "decode(1, 1, 5.5, 0)"
                                               << "5.5";
        QTest::newRow("filter value zero keeps the column") << "decode(0, 0, 17, 0)"
                                                            << "17";
    }
    void decode() { check(); }

    void decodeNeedsThreeArguments() {
        // Fewer than three arguments raise an error whose message names decode.
        QVERIFY(errorOf(db_, "SELECT decode(1, 1)").contains("decode"));
    }

    // The report filters: "col = decode(:p, 0, col, :p)"; a null column never passes.
    void decodeAsFilter_data() {
        QTest::addColumn<int>("parametro");
        QTest::addColumn<qlonglong>("linhas");
        // Traced through the filter: p = 0 makes decode return c, so "c = c" holds for 1 and 2 but
        // is NULL for the NULL row, giving 2; p = 2 returns 2 and keeps one row; p = 9 keeps none.
        QTest::newRow("zero means all non-null") << 0 << 2LL;
        QTest::newRow("a value restricts") << 2 << 1LL;
        QTest::newRow("no such value") << 9 << 0LL;
    }
    void decodeAsFilter() {
        QFETCH(int, parametro);
        QFETCH(qlonglong, linhas);
        // The temp table lives on the shared connection across data rows, so IF NOT EXISTS plus
        // DELETE gives each row the same three values.
        plant_fixture::rows(db_, "CREATE TEMP TABLE IF NOT EXISTS filtro (c INTEGER)");
        plant_fixture::rows(db_, "DELETE FROM filtro");
        plant_fixture::rows(db_, "INSERT INTO filtro VALUES (1), (2), (NULL)");
        // count(*) comes back as qlonglong, which is why the "linhas" column is qlonglong: the two
        // QVariants must have the same type to compare equal. The int parameter binds as a 64-bit
        // integer.
        QCOMPARE(scalar(db_, "SELECT count(*) FROM filtro WHERE c = decode(:p, 0, c, :p)",
                        {{":p", parametro}}),
                 QVariant(linhas));
    }

    // nvl returns the second argument when the first is NULL, keeping each argument's own type.
    void nvl_data() {
        addColumns();
        QTest::newRow("null") << "nvl(NULL, 0)"
                              << "0";
        QTest::newRow("value") << "nvl(3.5, 0)"
                               << "3.5";
        QTest::newRow("both null") << "nvl(NULL, NULL)"
                                   << "NULL";
        QTest::newRow("text") << "nvl(NULL, 'Não Identificada')"
                              << "'Não Identificada'";
    }
    void nvl() { check(); }

    void trunc_data() {
        addColumns();
        // trunc cuts toward zero, so -10.7 gives -10.0; a real stays real and an integer stays
        // integer.
        QTest::newRow("real") << "trunc(10.7)"
                              << "10.0";
        QTest::newRow("toward zero") << "trunc(-10.7)"
                                     << "-10.0";
        QTest::newRow("integer stays integer") << "trunc(7)"
                                               << "7";
        QTest::newRow("group code to parent") << "trunc(10.2)"
                                              << "10.0";
        // 0.29 times 100 is just below 29 in binary floating point, so this row only passes if
        // truncation works on the decimal value rather than the raw double.
        QTest::newRow("decimals on the decimal value") << "trunc(0.29, 2)"
                                                       << "0.29";
        QTest::newRow("decimals") << "trunc(-1.99, 1)"
                                  << "-1.9";
        // Negative decimals cut to the left of the point: 1278.9 at -2 gives 1200.0, still a real.
        QTest::newRow("negative decimals") << "trunc(1278.9, -2)"
                                           << "1200.0";
        QTest::newRow("negative decimals integer") << "trunc(-1278, -2)"
                                                   << "-1200";
        QTest::newRow("numeric text") << "trunc('12.7')"
                                      << "12.0";
        QTest::newRow("null") << "trunc(NULL)"
                              << "NULL";
        QTest::newRow("null decimals") << "trunc(1.5, NULL)"
                                       << "NULL";
        // Date text loses its time part, whichever separator it uses; a format such as 'MM',
        // 'yyyy' or 'HH24' truncates to that unit instead, e.g. month gives the first day.
        QTest::newRow("date and time") << "trunc('2024-03-05 17:45:10')"
                                       << "'2024-03-05'";
        QTest::newRow("date") << "trunc('2024-03-05')"
                              << "'2024-03-05'";
        QTest::newRow("T separator") << "trunc('2024-03-05T08:00:00')"
                                     << "'2024-03-05'";
        QTest::newRow("month") << "trunc('2024-03-05 17:45:10', 'MM')"
                               << "'2024-03-01'";
        QTest::newRow("year") << "trunc('2024-03-05', 'yyyy')"
                              << "'2024-01-01'";
        QTest::newRow("hour") << "trunc('2024-03-05 17:45:10', 'HH24')"
                              << "'2024-03-05 17:00:00'";
        // 2024-03-05 to 2024-03-08 12:00 is 3.5 days, and trunc makes it 3.0.
        QTest::newRow("days between dates") << "trunc(days_between('2024-03-08 12:00:00', "
                                               "'2024-03-05'))"
                                            << "3.0";
    }
    void trunc() { check(); }

    void round_data() {
        addColumns();
        // round goes half away from zero, so 2.5 becomes 3.0 and -2.5 becomes -3.0.
        QTest::newRow("half away from zero") << "round(2.5)"
                                             << "3.0";
        QTest::newRow("negative half") << "round(-2.5)"
                                       << "-3.0";
        // 2.675 is stored slightly below itself in binary, so getting 2.68 shows rounding acts on
        // the decimal value.
        QTest::newRow("decimal half") << "round(2.675, 2)"
                                      << "2.68";
        // 700.0 / 3 = 233.3333..., rounded to three places gives 233.333.
        QTest::newRow("three decimals") << "round(100 * 7.0 / 3, 3)"
                                        << "233.333";
        QTest::newRow("integer") << "round(7)"
                                 << "7";
        // Rounding 1250 to hundreds goes away from zero to 1300, and the integer stays an integer.
        QTest::newRow("negative decimals") << "round(1250, -2)"
                                           << "1300";
        QTest::newRow("null") << "round(NULL, 2)"
                              << "NULL";
    }
    void round() { check(); }

    void toCharNumber_data() {
        addColumns();
        // Output is one character wider than the format: the leading slot holds the sign, blank
        // for positives; a 0 position forces a digit, so 5 with '09' gives ' 05'.
        QTest::newRow("09 leading blank") << "to_char(5, '09')"
                                          << "' 05'";
        QTest::newRow("09 negative") << "to_char(-5, '09')"
                                     << "'-05'";
        QTest::newRow("09 two digits") << "to_char(12, '09')"
                                       << "' 12'";
        QTest::newRow("09 zero") << "to_char(0, '09')"
                                 << "' 00'";
        // A value too large for its digits turns the whole field into '#': '09' is three wide, so
        // 123 gives '###'.
        QTest::newRow("09 overflow") << "to_char(123, '09')"
                                     << "'###'";
        QTest::newRow("09 from real") << "to_char(7.0, '09')"
                                      << "' 07'";
        QTest::newRow("999.9") << "to_char(10.1, '999.9')"
                               << "'  10.1'";
        QTest::newRow("999.9 whole") << "to_char(10, '999.9')"
                                     << "'  10.0'";
        // 10.25 at one decimal rounds half up to 10.3; for 999.96 the rounding reaches 1000.0,
        // which no longer fits, so the output is '######'.
        QTest::newRow("999.9 rounds half up") << "to_char(10.25, '999.9')"
                                              << "'  10.3'";
        QTest::newRow("999.9 negative") << "to_char(-10.25, '999.9')"
                                        << "' -10.3'";
        // A 9 position before the point prints no zero, so 0.5 shows as '    .5'.
        QTest::newRow("999.9 below one") << "to_char(0.5, '999.9')"
                                         << "'    .5'";
        QTest::newRow("999.9 full") << "to_char(999.9, '999.9')"
                                    << "' 999.9'";
        QTest::newRow("999.9 rounds over") << "to_char(999.96, '999.9')"
                                           << "'######'";
        QTest::newRow("999.9 overflow") << "to_char(1000, '999.9')"
                                        << "'######'";
        QTest::newRow("numeric text") << "to_char('10.1', '999.9')"
                                      << "'  10.1'";
        // Zero with only 9s still prints its last digit: '   0' is four wide for '999'.
        QTest::newRow("zero with 9s") << "to_char(0, '999')"
                                      << "'   0'";
        // The 0 in '9099' forces zeros from its position rightward, so 5 becomes 005 in a
        // five-wide field.
        QTest::newRow("inner zero") << "to_char(5, '9099')"
                                    << "'  005'";
        QTest::newRow("groups") << "to_char(1234567.891, '9,999,999.99')"
                                << "' 1,234,567.89'";
        // A group comma before the first printed digit becomes a blank, keeping the width at six.
        QTest::newRow("unused group") << "to_char(123, '9,999')"
                                      << "'   123'";
        // FM drops the padding and the trailing zeros in 9 positions, even the whole fractional
        // part for 10, while 0 positions are kept.
        QTest::newRow("FM") << "to_char(10.5, 'FM999.99')"
                            << "'10.5'";
        QTest::newRow("FM whole") << "to_char(10, 'FM999.99')"
                                  << "'10.'";
        QTest::newRow("FM keeps 0 positions") << "to_char(5, 'FM999.90')"
                                              << "'5.00'";
        // S prints an explicit '+' for positives in the sign slot; MI moves the sign to the end,
        // leaving a blank in front.
        QTest::newRow("S") << "to_char(5, 'S99')"
                           << "' +5'";
        QTest::newRow("MI") << "to_char(-5, '99MI')"
                            << "' 5-'";
        QTest::newRow("null") << "to_char(NULL, '09')"
                              << "NULL";
        // The one-argument form gives plain text: a whole real loses '.0', a fraction loses its
        // leading zero, and text passes through unchanged.
        QTest::newRow("text form integer") << "to_char(5)"
                                           << "'5'";
        QTest::newRow("text form whole real") << "to_char(10.0)"
                                              << "'10'";
        QTest::newRow("text form fraction") << "to_char(0.5)"
                                            << "'.5'";
        QTest::newRow("text form negative") << "to_char(-2.50)"
                                            << "'-2.5'";
        QTest::newRow("text form of text") << "to_char('abc')"
                                           << "'abc'";
    }
    void toCharNumber() { check(); }

    void toCharDate_data() {
        addColumns();
        // The elements here use 2024-03-05 07:08:09: day of year 31 + 29 + 5 = 65, a Tuesday
        // counted as day 3, in quarter 1.
        const QString moment = QStringLiteral("'2024-03-05 07:08:09'");
        QTest::newRow("short date") << "to_char(" + moment + ", 'DD/MM/YYYY')"
                                    << "'05/03/2024'";
        QTest::newRow("iso") << "to_char(" + moment + ", 'YYYY-MM-DD')"
                             << "'2024-03-05'";
        QTest::newRow("time") << "to_char(" + moment + ", 'HH24:MI:SS')"
                              << "'07:08:09'";
        // HH gives the 12-hour clock, so 19:08 becomes 07:08 PM.
        QTest::newRow("afternoon 12h") << "to_char('2024-03-05 19:08:00', 'HH:MI PM')"
                                       << "'07:08 PM'";
        QTest::newRow("midnight of a date") << "to_char('2024-03-05', 'DD/MM/YY HH24:MI')"
                                            << "'05/03/24 00:00'";
        // FM drops leading zeros from the day and month; double-quoted text is copied as it
        // stands, and lower-case elements work the same as upper case.
        QTest::newRow("fill mode") << "to_char(" + moment + ", 'FMDD/MM/YYYY')"
                                   << "'5/3/2024'";
        QTest::newRow("quoted text") << "to_char(" + moment + ", '\"dia\" DD')"
                                     << "'dia 05'";
        QTest::newRow("lower-case elements") << "to_char(" + moment + ", 'dd/mm/yyyy')"
                                             << "'05/03/2024'";
        QTest::newRow("day of year and week") << "to_char(" + moment + ", 'DDD D Q')"
                                              << "'065 3 1'";
    }
    void toCharDate() { check(); }

    void toCharErrors_data() {
        QTest::addColumn<QString>("expression");
        QTest::newRow("number format letter") << "to_char(5, '99X')";
        QTest::newRow("format without digits") << "to_char(5, 'FM')";
        QTest::newRow("date format word") << "to_char('2024-03-05', 'MONTH')";
        QTest::newRow("unclosed quote") << "to_char('2024-03-05', '\"dia')";
        QTest::newRow("word with number format") << "to_char('abc', '99')";
        QTest::newRow("invalid date") << "to_char('2024-02-30', 'DD/MM/YYYY')";
        QTest::newRow("trunc of a word") << "trunc('abc')";
        QTest::newRow("trunc date format") << "trunc('2024-03-05', 'XX')";
        QTest::newRow("round of a date") << "round('2024-03-05')";
        QTest::newRow("days_between bad date") << "days_between('2024-13-01', '2024-01-01')";
        QTest::newRow("add_days bad date") << "add_days('ontem', 1)";
        QTest::newRow("add_days bad count") << "add_days('2024-01-01', 'um')";
    }
    // The function name is the text before the first '(': for "add_days('ontem', 1)" the message
    // must start with "add_days: ".
    void toCharErrors() {
        QFETCH(QString, expression);
        const QString function = expression.left(expression.indexOf('('));
        const QString message = errorOf(db_, "SELECT " + expression);
        QVERIFY2(message.startsWith(function + ": "), qPrintable(message));
    }

    void dateHelpers_data() {
        addColumns();
        // days_between returns fractional days: noon on the 5th minus the 1st is 4.5.
        QTest::newRow("days between") << "days_between('2024-03-05 12:00:00', '2024-03-01')"
                                      << "4.5";
        QTest::newRow("days between negative") << "days_between('2024-03-01', '2024-03-02')"
                                               << "-1.0";
        // 2024 is a leap year, so February 28 to March 1 spans 2 days.
        QTest::newRow("days across leap day") << "days_between('2024-03-01', '2024-02-28')"
                                              << "2.0";
        QTest::newRow("days between null") << "days_between(NULL, '2024-03-01')"
                                           << "NULL";
        // 3.5 days truncates to 3, which is not greater than 3, so the comparison gives integer 0.
        QTest::newRow("cancelled after 3.5 days") << "trunc(days_between('2024-03-04 12:00:00', "
                                                     "'2024-03-01')) > 3"
                                                  << "0";
        QTest::newRow("cancelled after 4 days") << "trunc(days_between('2024-03-05', "
                                                   "'2024-03-01')) > 3"
                                                << "1";
        QTest::newRow("add a day") << "add_days('2024-03-05', 1)"
                                   << "'2024-03-06'";
        // A fraction of a day adds time; when the result falls on midnight it is written without
        // the time, as the next-year row shows.
        QTest::newRow("add half a day") << "add_days('2024-03-05', 0.5)"
                                        << "'2024-03-05 12:00:00'";
        QTest::newRow("back over leap day") << "add_days('2024-03-01', -1)"
                                            << "'2024-02-29'";
        QTest::newRow("to midnight of next year") << "add_days('2024-12-31 23:00:00', 1/24.0)"
                                                  << "'2025-01-01'";
        // 0.99999 days is 86399.136 seconds, which prints as 23:59:59.
        QTest::newRow("trunc plus 0.99999") << "add_days(trunc('2024-03-05 10:00:00'), 0.99999)"
                                            << "'2024-03-05 23:59:59'";
        QTest::newRow("add null") << "add_days('2024-03-05', NULL)"
                                  << "NULL";
        QTest::newRow("end of day") << "end_of_day('2024-03-05 10:00:00')"
                                    << "'2024-03-05 23:59:59'";
        QTest::newRow("end of day null") << "end_of_day(NULL)"
                                         << "NULL";
        // Bound dates without time take the last day only at midnight; end_of_day takes it all.
        QTest::newRow("between date bounds") << "'2024-03-05 10:00:00' BETWEEN '2024-03-01' "
                                                "AND '2024-03-05'"
                                             << "0";
        QTest::newRow("last day at midnight") << "'2024-03-05' BETWEEN '2024-03-01' AND "
                                                 "'2024-03-05'"
                                              << "1";
        QTest::newRow("between whole days") << "'2024-03-05 10:00:00' BETWEEN "
                                               "trunc('2024-03-01') AND end_of_day('2024-03-05')"
                                            << "1";
    }
    void dateHelpers() { check(); }

    void caseFolding_data() {
        addColumns();
        // Accented letters are folded as well, beyond plain ASCII.
        QTest::newRow("upper accented") << "upper('ção Égua ñ')"
                                        << "'ÇÃO ÉGUA Ñ'";
        QTest::newRow("lower accented") << "lower('PRODUÇÃO ÁGUA')"
                                        << "'produção água'";
        QTest::newRow("null") << "upper(NULL)"
                              << "NULL";
    }
    void caseFolding() { check(); }

    // The library registers again on the connection it adopts.
    void registeringAgainIsHarmless() {
        // The functions are registered and the connection prepared a second time on the already
        // set-up connection; both functions must still give ' 05' and 'x', so the concatenation is
        // ' 05x'.
        plantdb::registerCompatFunctions(db_);
        plantdb::prepareConnection(db_);
        QCOMPARE(literal("to_char(5, '09') || decode(NULL, NULL, 'x')"), QString("' 05x'"));
    }
};

// Runs the tests without creating a GUI application.
QTEST_GUILESS_MAIN(TestCompat)
#include "tst_compat.moc"
