/*
 * Checks parseSql, which finds parameters written as a colon and a name in SQL text and rewrites
 * them with placeholders made by a function the caller passes in. The data-driven parse test sends
 * each row's text through parseSql, compares the list of names, then rewrites with a "?N"
 * generator and compares the text. enginePlaceholders uses a "$N" generator on one statement and
 * also checks the spans and the vector that links each span to a name. The rows cover case folding
 * and order of first appearance. They also cover text the parser must leave as it is: literals,
 * quoted identifiers, comments, casts and assignments.
 */
#include <QtTest>

#include "db/sql_params.h"

using norva::db::parseSql;

class TestSqlParams : public QObject {
    Q_OBJECT

  private slots:
    void parse_data();
    void parse();
    void enginePlaceholders();
};

void TestSqlParams::parse_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("rewritten");

    QTest::newRow("single") << "select * from t where a = :a" << QStringList{"a"}
                            << "select * from t where a = ?1";
    // Names match without regard to case, and the list keeps the lowercase form, so the three
    // spellings become one entry and every occurrence gets ?1.
    QTest::newRow("repeat folds case")
        << "where a = :Empresa or b = :EMPRESA and c = :empresa" << QStringList{"empresa"}
        << "where a = ?1 or b = ?1 and c = ?1";
    // Numbers follow first appearance: b is 1, a is 2, B is a repeat of b and reuses 1, and c is
    // 3.
    QTest::newRow("order of first occurrence")
        << ":b, :a, :B, :c" << QStringList{"b", "a", "c"} << "?1, ?2, ?1, ?3";
    // A name may be made only of digits; its number comes from the order of first appearance,
    // which here happens to match the digits.
    QTest::newRow("numeric names") << "where x = :1 and y = :2 or z = :1" << QStringList{"1", "2"}
                                   << "where x = ?1 and y = ?2 or z = ?1";
    QTest::newRow("underscore and digits")
        << "between :data_ini1 and :_fim" << QStringList{"data_ini1", "_fim"}
        << "between ?1 and ?2";
    QTest::newRow("no space before colon")
        << "where x=:a and y<>:b" << QStringList{"a", "b"} << "where x=?1 and y<>?2";
    QTest::newRow("operators and parentheses")
        << "(:a+:b)*:c||:d,nvl(:e,0)" << QStringList{"a", "b", "c", "d", "e"}
        << "(?1+?2)*?3||?4,nvl(?5,0)";
    QTest::newRow("at end of text") << "where x = :fim" << QStringList{"fim"} << "where x = ?1";
    // A colon inside a single-quoted literal starts no parameter, so :x stays as written and only
    // :y is numbered.
    QTest::newRow("string literal")
        << "where a = ':x' and b = :y" << QStringList{"y"} << "where a = ':x' and b = ?1";
    // A doubled quote inside a literal does not close it: 'it''s :x' is one literal, and ''':z'''
    // starts with an escaped quote, so :z stays inside.
    QTest::newRow("escaped quote in literal")
        << "where a = 'it''s :x' and b = :y || ''':z'''" << QStringList{"y"}
        << "where a = 'it''s :x' and b = ?1 || ''':z'''";
    // The colons in a time written inside a literal must not be read as parameters.
    QTest::newRow("time inside literal") << "where h = '10:30:00' and d = :d" << QStringList{"d"}
                                         << "where h = '10:30:00' and d = ?1";
    // Double-quoted identifiers are skipped like literals, and a doubled double quote inside them
    // is an escape.
    QTest::newRow("quoted identifier")
        << "select \"a:b\", \"x\"\":y\" from t where c = :c" << QStringList{"c"}
        << "select \"a:b\", \"x\"\":y\" from t where c = ?1";
    // A line comment runs to the newline, so :x and :w are skipped, while :y on the next line is
    // numbered.
    QTest::newRow("line comment") << "select 1 -- :x and :w\nfrom t where a = :y"
                                  << QStringList{"y"}
                                  << "select 1 -- :x and :w\nfrom t where a = ?1";
    QTest::newRow("block comment")
        << "/* :x */ select :y /* multi\nline :z */ from t" << QStringList{"y"}
        << "/* :x */ select ?1 /* multi\nline :z */ from t";
    // Block comments on their own lines after the parameter pass through unchanged; only the
    // parameter is replaced.
    QTest::newRow("anchor lines") << "select * from t\nwhere a = :a\n/* Clausula WHERE */\n"
                                     "/* Clausula ORDER BY */"
                                  << QStringList{"a"}
                                  << "select * from t\nwhere a = ?1\n/* Clausula WHERE */\n"
                                     "/* Clausula ORDER BY */";
    // A double colon is a cast, so a::text gives no parameter, while :b before ::int is still a
    // parameter and keeps its cast suffix.
    QTest::newRow("cast") << "select a::text, :b::int from t" << QStringList{"b"}
                          << "select a::text, ?1::int from t";
    // In ":=" the colon is followed by '=', which is not a name character, so it is copied as it
    // is.
    QTest::newRow("assignment") << "begin x := :v; end;" << QStringList{"v"}
                                << "begin x := ?1; end;";
    // A colon as the last character gives no name and is copied unchanged.
    QTest::newRow("lone colon at end") << "select 1 :" << QStringList{} << "select 1 :";
    // An unterminated literal runs to the end of the text, so :x stays inside it, while parameters
    // before it still count.
    QTest::newRow("unterminated literal")
        << "select :a, 'abc :x" << QStringList{"a"} << "select ?1, 'abc :x";
    QTest::newRow("unterminated comment")
        << "select :a /* :x" << QStringList{"a"} << "select ?1 /* :x";
    QTest::newRow("minus is not a comment")
        << "select :a-:b" << QStringList{"a", "b"} << "select ?1-?2";
    QTest::newRow("slash is not a comment")
        << "select :a/:b" << QStringList{"a", "b"} << "select ?1/?2";
    QTest::newRow("no parameters") << "select 1 from dual" << QStringList{} << "select 1 from dual";
    QTest::newRow("empty") << "" << QStringList{} << "";
}

void TestSqlParams::parse() {
    QFETCH(QString, sql);
    QFETCH(QStringList, names);
    QFETCH(QString, rewritten);
    const auto parsed = parseSql(sql);
    QCOMPARE(parsed.names, names);
    // rewrite calls the generator with a number that starts at 1 for each occurrence and puts the
    // returned text in its place.
    QCOMPARE(parsed.rewrite([](int n) { return QStringLiteral("?%1").arg(n); }), rewritten);
}

void TestSqlParams::enginePlaceholders() {
    // Three occurrences but two names: spans has one entry per occurrence, and spanName holds each
    // occurrence's index into names, so {0,1,0} shows the second b pointing back to the first
    // name; the placeholder number is that index plus one.
    const auto parsed = parseSql(QStringLiteral("select :b, :A, :b"));
    QCOMPARE(parsed.rewrite([](int n) { return QStringLiteral("$%1").arg(n); }),
             QStringLiteral("select $1, $2, $1"));
    QCOMPARE(parsed.spans.size(), size_t(3));
    QCOMPARE(parsed.spanName, (std::vector<int>{0, 1, 0}));
}

QTEST_APPLESS_MAIN(TestSqlParams)
#include "tst_sql_params.moc"
