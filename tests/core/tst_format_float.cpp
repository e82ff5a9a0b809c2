/*
 * Checks the number formatting and parsing functions of norva::core against tables of expected
 * text. Most slots are QTest data-driven pairs: a _data slot fills named columns row by row, and
 * its partner fetches them, calls formatFloat, spreadsheetNumberFormat, decimalValue, floatToStr
 * or strToFloat with explicit settings, and compares. The mask tables share addMaskColumns and
 * checkMask, so their column names must stay in step. processSettings and languageConvention
 * instead change the process-wide object returned by formatSettings(), which the overloads without
 * settings read, and copy it back at the end so later slots see it unchanged.
 */
#include <QLocale>
#include <QTest>
#include <cmath>
#include <limits>

#include "core/format_float.h"
#include "core/format_settings.h"

using norva::core::FormatSettings;

class TestFormatFloat : public QObject {
    Q_OBJECT

  private slots:
    void formatFloat_data();
    void formatFloat();
    void zeroAndSections_data();
    void zeroAndSections();
    void otherSeparators();
    void processSettings();
    void spreadsheetNumberFormat_data();
    void spreadsheetNumberFormat();
    void decimalValue_data();
    void decimalValue();
    void floatToStr_data();
    void floatToStr();
    void strToFloat_data();
    void strToFloat();
    void fromLocale_data();
    void fromLocale();
    void languageConvention();

  private:
    // Declares the mask, value and expected columns shared by every mask table; checkMask fetches
    // them by these exact names.
    static void addMaskColumns();
    static void checkMask();
};

void TestFormatFloat::addMaskColumns() {
    QTest::addColumn<QString>("mask");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
}

// Must run inside a slot whose _data partner called addMaskColumns, since QFETCH looks the columns
// up by name in the current row.
void TestFormatFloat::checkMask() {
    QFETCH(QString, mask);
    QFETCH(double, value);
    QFETCH(QString, expected);
    // Brazilian settings put ',' as decimal and '.' as thousands separator in the output, while
    // the mask itself keeps '.' for the point and ',' for grouping.
    QCOMPARE(norva::core::formatFloat(mask, value, FormatSettings::brazilian()), expected);
}

// Brazilian separators throughout; every row agrees with Free Pascal's FormatFloat but those
// where the 15-digit decimal form decides.
void TestFormatFloat::formatFloat_data() {
    addMaskColumns();
    const auto row = [](const char* name, const char* mask, double value, const char* expected) {
        QTest::newRow(name) << QString::fromUtf8(mask) << value << QString::fromUtf8(expected);
    };

    // The report's own masks.
    row("weight", "#,0.000;-#,0.000", 1234567.8, "1.234.567,800");
    row("weight negative", "#,0.000;-#,0.000", -1234.5, "-1.234,500");
    row("weight below one", "#,0.000;-#,0.000", 0.5, "0,500");
    row("weight zero", "#,0.000;-#,0.000", 0, "0,000");
    // A trailing comma only groups; the value is not scaled.
    row("pieces grouped", "0,;-0,", 1234567, "1.234.567");
    row("pieces negative", "0,;-0,", -1234567, "-1.234.567");
    row("pieces zero", "0,;-0,", 0, "0");
    // In mask syntax the first '.' is the point, so "#.###.###,#" has one optional integer digit
    // and seven optional decimals, with the comma grouping; 1234567.8 keeps its one decimal.
    row("boxes", "#.###.###,#;-#.###.###,#", 1234567.8, "1.234.567,8");
    row("boxes integer", "#.###.###,#;-#.###.###,#", 15, "15");
    row("boxes negative", "#.###.###,#;-#.###.###,#", -15, "-15");
    row("boxes seven decimals", "#.###.###,#;-#.###.###,#", -12345678.55, "-12.345.678,55");
    // The '#' before the point drops the leading zero, leaving "-,04".
    row("boxes small", "#.###.###,#;-#.###.###,#", -0.04, "-,04");
    row("boxes zero is empty", "#.###.###,#;-#.###.###,#", 0, "");
    // '%' is a plain literal: 40 prints as 40, not 4000.
    row("percent not multiplied", "0.000 %", 40, "40,000 %");
    row("percent rounded", "0.000 %", 12.3456, "12,346 %");
    row("percent zero", "0.000 %", 0, "0,000 %");
    row("percent negative", "0.00 %", -3.14159, "-3,14 %");
    row("percent tight", "0.00%", 97.5, "97,50%");
    // With no placeholder the value is not printed at all; only the literal remains, with a '-'
    // for negatives as row "no placeholders negative" shows.
    row("percent alone", "%", 5, "%");

    // Placeholders.
    row("grouping and decimals", "#,##0.00", 1234.5, "1.234,50");
    row("grouping large", "#,##0.00", 1234567890.12, "1.234.567.890,12");
    row("grouping below thousand", "#,##0.00", 123, "123,00");
    row("leading zero under 0", "#,##0.00", 0.5, "0,50");
    row("no leading zero under #", "#.00", 0.5, ",50");
    row("zero under # is empty", "#", 0, "");
    row("zero under #.## is empty", "#.##", 0, "");
    row("zero under #,### is empty", "#,###", 0, "");
    row("zero under #.00", "#.00", 0, ",00");
    row("padded integer", "0000", 12, "0012");
    // Four required digits pad 12 to 0012, and grouping then splits it as "0.012".
    row("padded grouped", "#,0000", 12, "0.012");
    // Every placeholder from the first '0' on prints a digit, so "0#" pads 5 to "05".
    row("first 0 sets the width", "0#", 5, "05");
    row("optional decimals trimmed", "#.##", 1.5, "1,5");
    // 1.004 rounds to 1,00 under two decimals; optional trailing zeros drop, and the decimal
    // separator drops with them.
    row("optional decimals dropped", "#.##", 1.004, "1");
    row("optional decimals rounded", "#,##0.##", 1234.5678, "1.234,57");
    row("required then optional", "0.0#", 0.5, "0,5");
    row("required then optional full", "0.0#", 0.123, "0,12");
    row("point without decimals", "0.", 5, "5");
    // Only the first point starts the decimals; the second is ignored, leaving two decimal
    // placeholders.
    row("later points ignored", "0.0.0", 5, "5,00");
    row("comma anywhere groups", "0.0,0", 1234567, "1.234.567,00");
    row("trailing comma groups", "0,", 1234, "1.234");
    row("leading comma groups", ",0", 1234, "1.234");
    row("no integer placeholder", ".00", 5.25, "5,25");
    row("no integer placeholder below one", ".00", 0.25, ",25");

    // Literals.
    row("literals around", "abc0def", 5, "abc5def");
    // Integer digits beyond the placeholders go to the first one, so 12345 fills as "1234" then
    // the literal then "5".
    row("literal between integer digits", "0-0", 12345, "1234-5");
    row("literal in each gap", "0-0-0", 123, "1-2-3");
    // The literal stays even though the first '#' prints nothing; the '-' here is the literal, not
    // a sign.
    row("literal kept without digit", "#-#", 5, "-5");
    row("literal between decimals", "0.0x0", 5.25, "5,2x5");
    // The trimmed optional decimal loses its digit but the literal after it is kept: "5,2x".
    row("literal after trimmed decimal", "0.#x#", 5.2, "5,2x");
    row("literal without decimals", "0.#x#", 5, "5x");
    row("double-quoted placeholder", "\"#\"0", 5, "#5");
    row("single-quoted placeholder", "'0'0", 5, "05");
    // A quoted point is a literal, so the mask has no decimals and prints 0, '.', then 5.
    row("quoted point", "0'.'0", 5, "0.5");
    row("quoted semicolon", "\"ab;c\"0", 5, "ab;c5");
    // An unclosed quote runs to the end of the mask.
    row("unclosed quote", "\"abc", 5, "abc");
    // The sign goes before the whole section's text, literal prefix included.
    row("sign before literal prefix", "R$ #,##0.00", -5, "-R$ 5,00");
    row("no placeholders", "x", 5, "x");
    row("no placeholders negative", "x", -5, "-x");

    // Rounding: halves away from zero on exact binary halves.
    row("half up", "0", 2.5, "3");
    row("half down negative", "0", -2.5, "-3");
    row("half under #", "#", 0.5, "1");
    // 0.125 is exact in binary, so it is a true half and rounds away to 0,13.
    row("half of the last decimal", "0.00", 0.125, "0,13");
    row("half carries into integer", "#,##0", 99999.5, "100.000");
    row("half of the third decimal", "0.000", 0.0625, "0,063");
    row("half on a negative", "0,;-0,", -1234.5, "-1.235");
    row("below half", "0,;-0,", 1234.4, "1.234");

    // Rounding: the 15-significant-digit form decides, so a half that a sum left a hair below
    // or above rounds as the decimal figure does; from 1e15 on the double's own digits stand.
    row("sum's half a hair below", "#,0.000;-#,0.000", 174602.56549999997, "174.602,566");
    row("sum's half a hair above", "#,0.000;-#,0.000", 174602.56550000003, "174.602,566");
    // Its 15-digit form is 1.00500000000000, a half at the second decimal, giving 1,01.
    row("decimal half below its double", "0.00", 1.0049999999999997, "1,01");
    row("decimal half below, negative", "0.00;-0.00", -1.0049999999999997, "-1,01");
    row("sum's noise", "#,0.000;-#,0.000", 8157.099999999997, "8.157,100");
    // The 16th digit, 4, rounds away in the 15-digit form, leaving 999999999999999.
    row("below 1e15, sixteenth digit rounds", "0", 999999999999999.4, "999999999999999");
    row("sixteen-digit integer keeps its last digit", "#,##0", 1234567890123457.0,
        "1.234.567.890.123.457");
    // The double holds the half exactly, and it rounds away to ...001.
    row("exact half from 1e15", "0", 1000000000000000.5, "1000000000000001");

    // Sections.
    row("negative section writes the sign", "0.00;(0.00)", -5, "(5,00)");
    row("zero section", "0.00;(0.00);zero", 0, "zero");
    row("quoted zero section", "#,##0.00;(#,##0.00);\"-\"", 0, "-");
    row("zero without zero section", "0.00;-0.00", 0, "0,00");
    // -0.0 counts as zero and takes the zero section.
    row("negative zero is zero", "0.00;(0.00);zero", -0.0, "zero");
    // An empty first section prints the general form (5 gives "5"), while a negative value still
    // uses the second section and gets no sign.
    row("empty first section", ";0.00", 5, "5");
    row("empty first section negative", ";0.00", -5, "5,00");
    row("literal negative section", "#;x", -5, "x");
    // Sections after the third are ignored; zero takes the third, whose '2' is a literal.
    row("fourth section ignored", "0;1;2;3", 0, "2");
    row("quoted semicolon in negative", "0;\"a;b\"0", -5, "a;b5");

    // Scientific.
    row("scientific", "0.00E+00", 1234.5, "1,23E+03");
    row("scientific negative", "0.00E+00", -1234.5, "-1,23E+03");
    row("scientific small", "0.00E-00", 0.00012, "1,20E-04");
    // "E-" writes a sign only for negative exponents, so +3 appears as "03".
    row("scientific minus form", "0.0E-00", 1234, "1,2E03");
    row("scientific zero", "0.00E+00", 0, "0,00E+00");
    row("scientific tiny", "0.00E+00", 1e-300, "1,00E-300");
    row("scientific one digit", "0E+0", 1234, "1E+3");
    // Three integer placeholders let the mantissa hold 123.45 with exponent 1; one decimal gives
    // "123,5E+1".
    row("scientific integer places", "##0.0E+0", 1234.5, "123,5E+1");
    row("scientific optional decimals", "0.##E+00", 1200, "1,2E+03");
    // 9.99 rounds to 10,0, which is renormalised to 1,0 with the exponent raised to 1.
    row("scientific carry", "0.0E+0", 9.99, "1,0E+1");
    row("scientific lower case", "0.00e+00", 1234, "1,23e+03");
    row("scientific wide exponent", "0.00E+0000", 5, "5,00E+0000");
    row("scientific trailing literal", "0.00E+00x", 1234, "1,23E+03x");
    row("scientific negative section", "0.0E+00;(0.0E+00)", -1234, "(1,2E+03)");
    // "E+" becomes an exponent only when a '0' follows; otherwise it is printed as text.
    row("E+ without digit is literal", "0.00E+", 5, "5,00E+");
    row("quoted E+0", "0\"E+0\"", 5, "5E+0");

    // Extremes and the empty mask.
    row("seventeen digits", "0", 12345678901234567, "12345678901234568");
    row("many decimals", "0.00000000000000000000", 0.1, "0,10000000000000000000");
    // At 1e17 and 1e20 the mask gives way to the general exponent form, grouping included.
    row("1e17 general form", "0", 1e17, "1E17");
    row("1e20 grouped general form", "#,##0", 1e20, "1E20");
    row("tiny to zero places", "0.0", 1e-20, "0,0");
    // The empty mask prints the general form, the same text floatToStr gives (checked again in
    // floatToStr()).
    row("empty mask", "", 123.456, "123,456");
    row("empty mask negative", "", -123.456, "-123,456");
    row("empty mask zero", "", 0, "0");
}

void TestFormatFloat::formatFloat() {
    checkMask();
}

// Free Pascal differs on these rows; the values here are what a report reader expects.
void TestFormatFloat::zeroAndSections_data() {
    addMaskColumns();
    const auto row = [](const char* name, const char* mask, double value, const char* expected) {
        QTest::newRow(name) << QString::fromUtf8(mask) << value << QString::fromUtf8(expected);
    };
    // An empty negative or zero section uses the first section (fpc: general number form).
    row("empty negative section", "0.00;", -5, "-5,00");
    row("empty negative before zero section", "0.00;;zero", -5, "-5,00");
    row("empty zero section", "0.00;;", 0, "0,00");
    row("empty zero after negative", "0.00;-0.00;", 0, "0,00");
    // A value that rounds to zero is zero: no "-0,00" (fpc keeps the sign or the section).
    row("no minus zero", "#,0.000;-#,0.000", -1e-10, "0,000");
    row("no minus zero under 0", "0", -0.4, "0");
    row("negative section skipped", "0.00;(0.00)", -0.001, "0,00");
    // -0.001 rounds to zero under two decimals, so the zero section "-" wins over the negative
    // one.
    row("rounds into zero section", "#,##0.00;(#,##0.00);\"-\"", -0.001, "-");
    row("positive rounds into zero section", "0.00;(0.00);z", 0.001, "z");
    // Optional digits stay optional when the value rounds to zero (fpc: ",00" and "0,00").
    row("rounded zero under #.##", "#.##", 0.004, "");
    // The required integer '0' stays while the optional decimals vanish, giving "0".
    row("rounded zero under 0.##", "0.##", 0.004, "0");
    row("negative rounded zero under #", "#", -0.004, "");
    // Text after the exponent digits is literal (fpc appends it to the exponent).
    row("placeholder after exponent", "0.00E+00#", 1234, "1,23E+03#");
}

void TestFormatFloat::zeroAndSections() {
    checkMask();
}

// Separators come only from the settings passed, while the mask keeps its own '.' and ','
// meanings; any QChar works, such as the no-break space U+00A0 below.
void TestFormatFloat::otherSeparators() {
    FormatSettings us;
    us.decimalSeparator = QLatin1Char('.');
    us.thousandSeparator = QLatin1Char(',');
    QCOMPARE(norva::core::formatFloat("#,##0.00", 1234567.5, us), QString("1,234,567.50"));
    QCOMPARE(norva::core::floatToStr(15.5, us), QString("15.5"));

    FormatSettings french = us;
    french.decimalSeparator = QLatin1Char(',');
    french.thousandSeparator = QChar(0x00A0);
    QCOMPARE(norva::core::formatFloat("#,##0.00", 1234.5, french),
             QString("1") + QChar(0x00A0) + QString("234,50"));
}

// formatSettings() returns one shared object, as the identical addresses show; the overloads
// without settings read it at each call, so the change of separators shows at once in the next
// formatFloat.
void TestFormatFloat::processSettings() {
    FormatSettings& settings = norva::core::formatSettings();
    QCOMPARE(&settings, &norva::core::formatSettings());
    // A copy is kept and written back at the end so slots run later in the process see the
    // original settings.
    const FormatSettings saved = settings;
    settings = FormatSettings::brazilian();
    QCOMPARE(norva::core::formatFloat("#,##0.00", 1234.5), QString("1.234,50"));
    QCOMPARE(norva::core::floatToStr(0.1), QString("0,1"));
    // strToFloat returns an empty optional on failure; value_or turns that into 0.
    QCOMPARE(norva::core::strToFloat("2,5").value_or(0.0), 2.5);
    settings.decimalSeparator = QLatin1Char('.');
    settings.thousandSeparator = QLatin1Char(' ');
    QCOMPARE(norva::core::formatFloat("#,##0.00", 1234.5), QString("1 234.50"));
    settings = saved;
}

// A display mask as a spreadsheet's number format: what the sheet shows for the value reads
// as the report prints it.
void TestFormatFloat::spreadsheetNumberFormat_data() {
    addMaskColumns();
    const auto row = [](const char* name, const char* mask, double value, const char* expected) {
        QTest::newRow(name) << QString::fromUtf8(mask) << value << QString::fromUtf8(expected);
    };
    row("weight", "#,0.000;-#,0.000", 1234.5, "#,##0.000;-#,##0.000");
    row("weight negative", "#,0.000;-#,0.000", -1234.5, "#,##0.000;-#,##0.000");
    row("pieces: a trailing comma groups, never divides", "0,;-0,", 1234, "#,##0;-#,##0");
    row("boxes, whole", "#.###.###,#;-#.###.###,#", 15, "#,###;-#,###");
    row("boxes, the decimals printed", "#.###.###,#;-#.###.###,#", 1.25, "#,###.00;-#,###");
    row("percent in points", "0.000 %", 40, "0.000\" %\"");
    row("percent without blank", "0.00%", 97.5, "0.00\"%\"");
    row("computed weight label", "###,##0.000", 2.5, "#,##0.000");
    row("padded integer", "0000", 12, "0000");
    row("grouped padding", "#,0000", 12, "0,000");
    row("no leading zero", "#.00", 0.5, "#.00");
    row("prefix literal", "R$ #,##0.00", 5, "\"R$ \"#,##0.00");
    row("quote in a literal", "0'\"'", 5, "0\"\"\\\"\"\"");
    row("zero section", "0.00;(0.00);zero", 0, "0.00;\"(\"0.00\")\";\"zero\"");
    // An empty negative section is written as '-' followed by the first section.
    row("empty negative before a zero section", "0.00;;zero", 0, "0.00;-0.00;\"zero\"");
    row("scientific is general", "0.00E+00", 5, "");
    row("empty mask is general", "", 5, "");
}

void TestFormatFloat::spreadsheetNumberFormat() {
    QFETCH(QString, mask);
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(norva::core::spreadsheetNumberFormat(mask, value), expected);
}

// decimalValue returns the double named by the value's 15-significant-digit decimal form, which
// removes a sum's binary noise: 0.1 + 0.2 gives 0.3.
void TestFormatFloat::decimalValue_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<double>("expected");
    const QString weight = QStringLiteral("#,0.000;-#,0.000");
    QTest::newRow("sum's noise") << 8157.099999999997 << QString() << 8157.1;
    QTest::newRow("noise below a half") << 174602.56549999997 << QString() << 174602.5655;
    QTest::newRow("tenths added") << 0.1 + 0.2 << QString() << 0.3;
    QTest::newRow("negative") << -1.0049999999999997 << QString() << -1.005;
    QTest::newRow("sixteen digits kept") << 1234567890123457.0 << QString() << 1234567890123457.0;
    QTest::newRow("zero") << 0.0 << weight << 0.0;
    // With a mask the 15th-digit noise also goes: the 15-digit form is 442616.399999999, yet
    // 442616.4 is returned.
    QTest::newRow("noise in the 15th digit, masked") << 442616.39999999898 << weight << 442616.4;
    QTest::newRow("negative noise, masked") << -442616.39999999898 << weight << -442616.4;
    // The mask's three decimals do not round the result; the 15-digit form 90.2288235294118 is
    // kept.
    QTest::newRow("a real fraction is kept") << 90.22882352941176 << weight << 90.2288235294118;
    QTest::newRow("optional decimals") << 14.999999999999998 << "#.###.###,#" << 15.0;
    QTest::newRow("percent") << 31.659999999999997 << "0.00 %" << 31.66;
}

void TestFormatFloat::decimalValue() {
    QFETCH(double, value);
    QFETCH(QString, mask);
    QFETCH(double, expected);
    QCOMPARE(norva::core::decimalValue(value, mask), expected);
}

// Brazilian separators; every row agrees with Free Pascal's FloatToStr.
void TestFormatFloat::floatToStr_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("integer") << 15.0 << "15";
    QTest::newRow("one decimal") << 15.5 << "15,5";
    QTest::newRow("tenth") << 0.1 << "0,1";
    QTest::newRow("negative tenth") << -0.1 << "-0,1";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("binary noise hidden") << 0.30000000000000004 << "0,3";
    QTest::newRow("fifteen digits") << 1.23456789012345678 << "1,23456789012346";
    QTest::newRow("half rounds away") << 123456789012344.5 << "123456789012345";
    QTest::newRow("largest fixed") << 999999999999999.0 << "999999999999999";
    // The 15-digit form of 999999999999999.5 is 1000000000000000, which from 1E15 on takes the
    // exponent form.
    QTest::newRow("rounds up to exponent form") << 999999999999999.5 << "1E15";
    QTest::newRow("1e15") << 1e15 << "1E15";
    QTest::newRow("sixteen digits") << 1234567890123456.0 << "1,23456789012346E15";
    QTest::newRow("huge") << 1.7976931348623157e308 << "1,79769313486232E308";
    QTest::newRow("smallest fixed") << 1e-5 << "0,00001";
    // Fixed form still holds down to 1e-5, so this value prints all its digits without an
    // exponent.
    QTest::newRow("small fixed") << 9.99999999999999e-5 << "0,0000999999999999999";
    QTest::newRow("exponent form below 1e-5") << 1e-6 << "1E-6";
    QTest::newRow("small with mantissa") << -1.5e-10 << "-1,5E-10";
    QTest::newRow("denormal") << 5e-324 << "4,94065645841247E-324";
    // Non-finite values give "Nan", "+Inf" and "-Inf".
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << "Nan";
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "+Inf";
    QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << "-Inf";
}

void TestFormatFloat::floatToStr() {
    QFETCH(double, value);
    QFETCH(QString, expected);
    const FormatSettings br = FormatSettings::brazilian();
    QCOMPARE(norva::core::floatToStr(value, br), expected);
    // formatFloat is compared only for finite values, since the table's text for NaN and
    // infinities is floatToStr's.
    if (std::isfinite(value)) {
        // The empty mask is the same general form.
        QCOMPARE(norva::core::formatFloat(QString(), value, br), expected);
    }
}

// Only the settings' decimal separator is accepted, blanks only at the ends, no grouping, no hex,
// NaN or infinity, and an out-of-range exponent fails; every failing row expects an empty
// optional.
void TestFormatFloat::strToFloat_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    QTest::newRow("integer") << "15" << true << 15.0;
    QTest::newRow("decimal comma") << "15,5" << true << 15.5;
    QTest::newRow("signs") << "-0,25" << true << -0.25;
    QTest::newRow("plus") << "+7" << true << 7.0;
    QTest::newRow("no integer digits") << ",5" << true << 0.5;
    QTest::newRow("no decimal digits") << "5," << true << 5.0;
    QTest::newRow("exponent") << "1,5E-2" << true << 0.015;
    QTest::newRow("exponent plus") << "2e+3" << true << 2000.0;
    QTest::newRow("surrounding blanks") << "  1,5 " << true << 1.5;
    // "0,1" must parse to exactly the double 0.1, so that floatToStr's shortest text reads back
    // unchanged.
    QTest::newRow("shortest text round trip") << "0,1" << true << 0.1;
    QTest::newRow("point is not the separator") << "1.5" << false << 0.0;
    QTest::newRow("grouping refused") << "1.234,5" << false << 0.0;
    QTest::newRow("two separators") << "1,,5" << false << 0.0;
    QTest::newRow("trailing garbage") << "1,5x" << false << 0.0;
    QTest::newRow("inner blank") << "- 5" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("blank") << "   " << false << 0.0;
    QTest::newRow("sign only") << "-" << false << 0.0;
    QTest::newRow("separator only") << "," << false << 0.0;
    QTest::newRow("exponent without digits") << "1e" << false << 0.0;
    QTest::newRow("exponent without mantissa") << "E5" << false << 0.0;
    QTest::newRow("two exponent signs") << "1e+-5" << false << 0.0;
    QTest::newRow("sign after digits") << "5-" << false << 0.0;
    QTest::newRow("hex") << "0x10" << false << 0.0;
    QTest::newRow("nan") << "nan" << false << 0.0;
    QTest::newRow("inf") << "inf" << false << 0.0;
    QTest::newRow("overflow") << "1e999" << false << 0.0;
}

void TestFormatFloat::strToFloat() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    const std::optional<double> parsed = norva::core::strToFloat(text, FormatSettings::brazilian());
    QCOMPARE(parsed.has_value(), ok);
    if (ok) {
        QCOMPARE(*parsed, value);
    }
}

// fromLocale takes the decimal, thousands and date separators from the locale, while
// shortDateFormat stays "dd/mm/yyyy" for every row.
void TestFormatFloat::fromLocale_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QChar>("decimal");
    QTest::addColumn<QChar>("thousands");
    QTest::addColumn<QChar>("date");
    QTest::newRow("pt_BR") << QLocale(QLocale::Portuguese, QLocale::Brazil) << QChar(',')
                           << QChar('.') << QChar('/');
    QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << QChar('.')
                           << QChar(',') << QChar('/');
    QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << QChar(',') << QChar('.')
                           << QChar('.');
    QTest::newRow("sv_SE") << QLocale(QLocale::Swedish, QLocale::Sweden) << QChar(',')
                           << QChar(0x00A0) << QChar('-');
    // "d MMM yyyy" has no separator between numbers: keep the library's '/'.
    QTest::newRow("C") << QLocale::c() << QChar('.') << QChar(',') << QChar('/');
}

void TestFormatFloat::fromLocale() {
    QFETCH(QLocale, locale);
    QFETCH(QChar, decimal);
    QFETCH(QChar, thousands);
    QFETCH(QChar, date);
    const FormatSettings fs = FormatSettings::fromLocale(locale);
    QCOMPARE(fs.decimalSeparator, decimal);
    QCOMPARE(fs.thousandSeparator, thousands);
    QCOMPARE(fs.dateSeparator, date);
    QCOMPARE(fs.shortDateFormat, QString("dd/mm/yyyy"));
}

// Under a locale without a convention of its own the process takes the separators of the
// session's language; settings the program set itself stay.
void TestFormatFloat::languageConvention() {
    // The C locale has no convention of its own; en_US does.
    QVERIFY(!norva::core::hasOwnConvention(QLocale::c()));
    QVERIFY(norva::core::hasOwnConvention(QLocale(QLocale::English, QLocale::UnitedStates)));
    // The rest only holds when the process runs under a locale without its own convention, as
    // under LC_ALL=C.
    if (norva::core::hasOwnConvention(QLocale::system()))
        QSKIP("the system locale has a convention of its own (the tests run under LC_ALL=C)");
    FormatSettings& settings = norva::core::formatSettings();
    const FormatSettings saved = settings;
    const auto shown = [] { return norva::core::formatFloat("#,##0.000", 1092927.6); };
    // Brazilian Portuguese sets '.' grouping, ',' decimal and '/' as date separator.
    norva::core::followLanguageConvention(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QCOMPARE(shown(), QString("1.092.927,600"));
    QCOMPARE(settings.dateSeparator, QChar('/'));
    // Spanish gives the same number separators as Brazilian Portuguese.
    norva::core::followLanguageConvention(QLocale(QLocale::Spanish, QLocale::Spain));
    QCOMPARE(shown(), QString("1.092.927,600"));
    norva::core::followLanguageConvention(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(shown(), QString("1,092,927.600"));
    settings.decimalSeparator = QLatin1Char(',');
    settings.thousandSeparator = QLatin1Char(' ');
    // With the separators set just above, 1092927.6 still prints as "1 092 927,600".
    norva::core::followLanguageConvention(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QCOMPARE(shown(), QString("1 092 927,600"));
    // Writes the saved settings back for the slots that run later in the process.
    settings = saved;
}

QTEST_GUILESS_MAIN(TestFormatFloat)
#include "tst_format_float.moc"
