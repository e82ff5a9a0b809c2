/*
 * Drives the report engine end to end over an in-memory SQLite database. Most tests build a
 * ReportDefinition of page header and footer, groups, detail and summary bands over a Query. They
 * fill it into a Document and check its serialized elements, the texts per band and page, or the
 * PDF and images written from it. init opens a fresh connection for each test. Queries made
 * through query() stay owned by queries_ until cleanup, which drops them before the Database and
 * closes the connection last. Shared helpers fix the page layout, the print time and Brazilian
 * formatting so outputs repeat exactly. The PDF checks read files back with external command-line
 * tools started by run().
 */
#include <sqlite3.h>

#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "db/database.h"
#include "db/query.h"
#include "db/sqlite_driver.h"
#include "report_engine/render.h"
#include "report_engine/report.h"
#include "report_windows/printing.h"

using namespace norva::engine;
using norva::core::DateTime;
using norva::db::Database;
using norva::db::Query;

namespace {

using DefPtr = std::shared_ptr<ReportDefinition>;

// A4 portrait with 10 mm margins: the body runs from y 20 (after a 10 mm page header) to
// y 282 (before a 5 mm page footer), 262 mm.
DefPtr baseDefinition(Query* pipeline) {
    // The page header is 10 mm and the footer 5 mm. On a 297 mm A4 page with 10 mm margins, the
    // body runs from 10 + 10 = 20 mm down to 297 − 10 − 5 = 282 mm, which is 262 mm. Several tests
    // count on that.
    auto def = std::make_shared<ReportDefinition>();
    def->name = QStringLiteral("rpt");
    def->page = PageSetup::a4Portrait(10);
    def->pipeline = pipeline;
    def->pageHeader = Band{QStringLiteral("PH"), BandKind::PageHeader, 10, true, {}};
    def->pageHeader.add(
        Component::label(QStringLiteral("lTitle"), QStringLiteral("Título")).at(0, 0, 100, 5));
    def->pageFooter = Band{QStringLiteral("PF"), BandKind::PageFooter, 5, true, {}};
    // At x 100 with width 90, the right-aligned page counter ends at 190 mm, which is the full 210
    // − 2×10 mm content width.
    def->pageFooter.add(Component::systemVariable(QStringLiteral("vPage"), SystemVariable::PageNofM)
                            .at(100, 0, 90, 5)
                            .aligned(Align::Right));
    return def;
}

// This makes a band with only a name, kind and height; components are added afterwards.
Band band(const char* name, BandKind kind, double height) {
    return Band{QString::fromLatin1(name), kind, height, true, {}};
}

// A fixed print time and Brazilian formatting make dates, masks and "Página N de M" come out the
// same on every run. pdfReadBackAndFonts compares the PDF creation date with this time.
FillOptions fixedOptions() {
    FillOptions o;
    o.printDateTime = DateTime::fromDate(2026, 3, 5, 14, 7);
    o.formatSettings = norva::core::FormatSettings::brazilian();
    return o;
}

// "band:text" of every text element, page by page, page bands left out.
QStringList bodyTexts(const Document& doc, int page = -1) {
    // Passing page −1 takes every page. Texts are prefixed with their band so tests can assert
    // which band printed what and in what order.
    QStringList out;
    for (int p = 0; p < doc.pageCount(); ++p) {
        if (page >= 0 && p != page) {
            continue;
        }
        for (const Element& e : doc.pages[p].elements) {
            if (e.kind == Element::Kind::Text && e.band != QLatin1String("PH") &&
                e.band != QLatin1String("PF")) {
                out << e.band + QLatin1Char(':') + e.text;
            }
        }
    }
    return out;
}

// The band of the first element below the page header of each page.
QStringList firstBodyBands(const Document& doc) {
    // A page holding only page-band elements yields an empty string in its slot.
    QStringList out;
    for (const Page& page : doc.pages) {
        QString first;
        for (const Element& e : page.elements) {
            if (e.band != QLatin1String("PH") && e.band != QLatin1String("PF")) {
                first = e.band;
                break;
            }
        }
        out << first;
    }
    return out;
}

// The pointers refer into doc and stay valid only while it lives. page must be a valid index.
QList<const Element*> elementsOf(const Document& doc, const QString& component, int page) {
    QList<const Element*> out;
    for (const Element& e : doc.pages.at(page).elements) {
        if (e.component == component) {
            out << &e;
        }
    }
    return out;
}

// The process gets 30 s. On timeout or a nonzero exit, a "<program failed: stderr>" marker is
// returned instead of output, so the caller's QVERIFY2 fails and prints the tool's error.
QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        return QStringLiteral("<%1 failed: %2>")
            .arg(program, QString::fromUtf8(p.readAllStandardError()));
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

class TestReportEngine : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void groupsGolden();
    void newPagePerGroupAndRepeatedHeaders();
    void keepTogetherMovesAGroupThatWouldSplit();
    void subReportInFooterFlowsOverThreePages();
    void callbackOrderAndStateChanges();
    void dataKeyFollowsTheBand();
    void hiddenRowsCountAndMovedBandsPrintOnce();
    void bandTallerThanPage();
    void bandThatCanNeverFit_data();
    void bandThatCanNeverFit();
    void emptyPipeline();
    void badDefinitions_data();
    void badDefinitions();
    void cancelStopsTheFill();
    void pdfReadBackAndFonts();
    void printerAndImageOutput();
    void textFitsItsCell();
    void textsDrawnAlikeOnEveryPage();

  private:
    Query* query(const QString& sql);

    // This handle is opened in init and closed in cleanup for each test function. The connector
    // only borrows it.
    sqlite3* raw_ = nullptr;
    std::unique_ptr<Database> database_;
    // Each Query handed to a definition as its pipeline is owned here, so those raw pointers stay
    // valid until cleanup.
    std::vector<std::unique_ptr<Query>> queries_;
};

void TestReportEngine::init() {
    // ":memory:" gives each test function an empty database, so tables made by one test never
    // reach another.
    QCOMPARE(sqlite3_open(":memory:", &raw_), SQLITE_OK);
    database_ = std::make_unique<Database>(QStringLiteral("Data_Base"));
    // Only the raw handle is captured, so every connection the Database asks for wraps this same
    // in-memory database. That is what lets tables created through sqlite3_exec be seen by
    // queries.
    sqlite3* raw = raw_;
    database_->setConnector([raw](const Database&) { return norva::db::wrapSqlite(raw, false); });
}

void TestReportEngine::cleanup() {
    // Queries go first and the Database second, so no statement is left open. sqlite3_close
    // returns SQLITE_BUSY, not SQLITE_OK, while prepared statements are unfinalized.
    queries_.clear();
    database_.reset();
    QCOMPARE(sqlite3_close(raw_), SQLITE_OK);
}

// The query is only given its SQL. Callers open it themselves, or reopen it from a callback as the
// sub-report test does.
Query* TestReportEngine::query(const QString& sql) {
    queries_.push_back(std::make_unique<Query>());
    queries_.back()->setSql(sql);
    return queries_.back().get();
}

// Two nested groups over four rows: header order, reverse footer order, footers and the
// summary seeing the last row, sums per group and over the run, masks and blank-when-zero.
void TestReportEngine::groupsGolden() {
    // Four rows: a = 1 with b x, x, y, then a = 2 with b y. The values are 1234.5, 0, −2.25 and
    // 10.
    QVERIFY(
        sqlite3_exec(raw_,
                     "create table mov (a integer, b text, v numeric, d timestamp);"
                     "insert into mov values (1, 'x', 1234.5, '2026-03-01 08:30:00'),"
                     "  (1, 'x', 0, '2026-03-02 09:00:00'), (1, 'y', -2.25, '2026-03-03 10:00:00'),"
                     "  (2, 'y', 10, '2026-03-04 11:15:00');",
                     nullptr, nullptr, nullptr) == SQLITE_OK);
    // Ordering by rowid keeps insert order, which the group breaks and running sums below depend
    // on.
    Query* q = query(QStringLiteral("select a, b, v, d from mov order by rowid"));
    q->open();
    DefPtr def = baseDefinition(q);
    // Components name fields in upper case ("A", "V") while the columns are lower case, and gB
    // breaks on "b". The expected output shows that field names match whatever their case.
    Group ga{QStringLiteral("gA"), QStringLiteral("A"), band("HA", BandKind::GroupHeader, 6),
             band("FA", BandKind::GroupFooter, 5)};
    ga.header.add(Component::dataText(QStringLiteral("tA"), QStringLiteral("A")).at(0, 0, 20, 5));
    // sA sits in A's footer and restarts with each A group: 1234.5 + 0 − 2.25 = 1232.25 prints
    // "1.232,25", then group 2 prints "10,00".
    ga.footer.add(Component::sum(QStringLiteral("sA"), QStringLiteral("V"))
                      .at(10, 0, 30, 5)
                      .withMask(QStringLiteral("#,0.00"))
                      .aligned(Align::Right));
    ga.footer.add(
        Component::dataText(QStringLiteral("tALast"), QStringLiteral("B")).at(50, 0, 10, 5));
    Group gb{QStringLiteral("gB"), QStringLiteral("b"), band("HB", BandKind::GroupHeader, 5),
             band("FB", BandKind::GroupFooter, 5)};
    gb.header.add(Component::dataText(QStringLiteral("tB"), QStringLiteral("B")).at(5, 0, 20, 5));
    // The part after ';' formats negatives, so B's y sum inside A = 1 prints "-2,25". blankZero
    // would blank a zero sum.
    gb.footer.add(Component::sum(QStringLiteral("sB"), QStringLiteral("V"))
                      .at(10, 0, 30, 5)
                      .withMask(QStringLiteral("#,0.00;-#,0.00"))
                      .blankZero());
    def->groups = {ga, gb};
    def->detail = band("D", BandKind::Detail, 4);
    // blankZero makes the second row (v = 0) print an empty text, as the expected tV line at y
    // 132.3 shows.
    def->detail.add(Component::dataText(QStringLiteral("tV"), QStringLiteral("V"))
                        .at(10, 0, 30, 4)
                        .withMask(QStringLiteral("#,0.00"))
                        .blankZero());
    // SumReset::Report keeps a running total over the whole run: 1234.5, 1234.5, then 1232.25,
    // which the one-decimal mask rounds to "1232,3", then 1242.25, which prints "1242,3".
    def->detail.add(Component::sum(QStringLiteral("sRun"), QStringLiteral("V"))
                        .at(50, 0, 30, 4)
                        .withMask(QStringLiteral("0.0"))
                        .resetBy(SumReset::Report));
    def->detail.add(Component::dataText(QStringLiteral("tD"), QStringLiteral("D"))
                        .at(90, 0, 40, 4)
                        .withMask(QStringLiteral("dd/mm/yyyy hh:nn")));
    def->summary = band("S", BandKind::Summary, 5);
    // With no mask, the grand total 1242.25 prints as "1242,25": a decimal comma and no grouping.
    def->summary.add(Component::sum(QStringLiteral("sAll"), QStringLiteral("V")).at(10, 0, 30, 5));
    // Printed in the summary, the unmasked timestamp comes from the last row and includes seconds.
    def->summary.add(
        Component::dataText(QStringLiteral("tLast"), QStringLiteral("D")).at(50, 0, 30, 5));

    Report report(def);
    const Document doc = report.fill(fixedOptions());
    // x/y/w/h are pixels at 96 dpi: 10 mm = 37.8 px, 4 mm = 15.1 px, 5 mm = 18.9 px.
    const QStringList expected{
        "1|PH|lTitle|text|37.8,37.8,378.0,18.9|Título",
        "1|HA|tA|text|37.8,75.6,75.6,18.9|1",
        "1|HB|tB|text|56.7,98.3,75.6,18.9|x",
        "1|D|tV|text|75.6,117.2,113.4,15.1|1.234,50",
        "1|D|sRun|text|226.8,117.2,113.4,15.1|1234,5",
        "1|D|tD|text|378.0,117.2,151.2,15.1|01/03/2026 08:30",
        "1|D|tV|text|75.6,132.3,113.4,15.1|",
        "1|D|sRun|text|226.8,132.3,113.4,15.1|1234,5",
        "1|D|tD|text|378.0,132.3,151.2,15.1|02/03/2026 09:00",
        "1|FB|sB|text|75.6,147.4,113.4,18.9|1.234,50",
        "1|HB|tB|text|56.7,166.3,75.6,18.9|y",
        "1|D|tV|text|75.6,185.2,113.4,15.1|-2,25",
        "1|D|sRun|text|226.8,185.2,113.4,15.1|1232,3",
        "1|D|tD|text|378.0,185.2,151.2,15.1|03/03/2026 10:00",
        "1|FB|sB|text|75.6,200.3,113.4,18.9|-2,25",
        "1|FA|sA|text|75.6,219.2,113.4,18.9|1.232,25",
        "1|FA|tALast|text|226.8,219.2,37.8,18.9|y",
        "1|HA|tA|text|37.8,238.1,75.6,18.9|2",
        "1|HB|tB|text|56.7,260.8,75.6,18.9|y",
        "1|D|tV|text|75.6,279.7,113.4,15.1|10,00",
        "1|D|sRun|text|226.8,279.7,113.4,15.1|1242,3",
        "1|D|tD|text|378.0,279.7,151.2,15.1|04/03/2026 11:15",
        "1|FB|sB|text|75.6,294.8,113.4,18.9|10,00",
        "1|FA|sA|text|75.6,313.7,113.4,18.9|10,00",
        "1|FA|tALast|text|226.8,313.7,37.8,18.9|y",
        "1|S|sAll|text|75.6,332.6,113.4,18.9|1242,25",
        "1|S|tLast|text|226.8,332.6,113.4,18.9|04/03/2026 11:15:00",
        "1|PF|vPage|text|415.7,1065.8,340.2,18.9|Página 1 de 1",
    };
    // Rects serialize in pixels at 96 dpi, though layout is in mm. HA at 20 mm is 75.6 px, HB at
    // 26 mm is 98.3 px and the first detail at 31 mm is 117.2 px, each row 4 mm below the last.
    // Inner footers (FB) print before outer ones (FA), and tALast shows the B value of the group's
    // last row.
    QCOMPARE(doc.serialize(), expected);
    // Elements keep their raw values: an exporter can write the number, not its text.
    const Element* first = elementsOf(doc, QStringLiteral("tV"), 0).first();
    // The element keeps the raw 1234.5 next to its formatted text "1.234,50".
    QCOMPARE(first->value, norva::db::Value(1234.5));
    QCOMPARE(first->bandKind, BandKind::Detail);
}

// A family group starting a new page with its header not repeated, an inner group whose
// header is repeated, and a page-scoped sum in the page footer.
void TestReportEngine::newPagePerGroupAndRepeatedHeaders() {
    // 130 rows: FAM is 1 for i ≤ 120 and 2 after. TIPO is T1 for i ≤ 60 and T2 after. ONE is 1 on
    // every row, so a sum of it counts rows.
    Query* q = query(QStringLiteral(
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 130) "
        "select case when i <= 120 then 1 else 2 end fam, case when i <= 60 then 'T1' else 'T2' "
        "end tipo, "
        "i, 1 one from n"));
    q->open();
    DefPtr def = baseDefinition(q);
    // The footer sum restarts with each page, so it counts the detail rows printed on that page.
    def->pageFooter.add(Component::sum(QStringLiteral("sPage"), QStringLiteral("ONE"))
                            .at(0, 0, 20, 5)
                            .resetBy(SumReset::Page));
    // Band{} as footer means the family group prints no footer band.
    Group fam{QStringLiteral("gFam"),
              QStringLiteral("FAM"),
              band("HF", BandKind::GroupHeader, 5),
              Band{},
              true,
              false,
              false};
    fam.header.add(
        Component::dataText(QStringLiteral("tFam"), QStringLiteral("FAM")).at(0, 0, 20, 5));
    Group tipo{QStringLiteral("gTipo"), QStringLiteral("TIPO"),
               band("HT", BandKind::GroupHeader, 5), Band{}};
    tipo.header.add(
        Component::dataText(QStringLiteral("tTipo"), QStringLiteral("TIPO")).at(0, 0, 20, 5));
    def->groups = {fam, tipo};
    def->detail = band("D", BandKind::Detail, 5);
    def->detail.add(Component::dataText(QStringLiteral("tI"), QStringLiteral("I")).at(0, 0, 20, 5));

    // Report is a temporary here; fill returns a Document that outlives it.
    const Document doc = Report(def).fill(fixedOptions());
    // 262 mm hold 52 bands of 5 mm. Page 1: HF, HT, 50 rows; page 2: HT again, rows 51–60,
    // HT (T2), rows 61–100; page 3: HT, rows 101–120; page 4: family 2 on its own page.
    QCOMPARE(doc.pageCount(), 4);
    // Page 4 starts with HF because family 2 forces a new page. Pages 2 and 3 start with the
    // repeated HT.
    QCOMPARE(firstBodyBands(doc), (QStringList{"HF", "HT", "HT", "HF"}));
    QCOMPARE(bodyTexts(doc, 1).first(), QStringLiteral("HT:T1"));
    QCOMPARE(bodyTexts(doc, 1).at(1), QStringLiteral("D:51"));
    QCOMPARE(bodyTexts(doc, 2).first(), QStringLiteral("HT:T2"));
    QCOMPARE(bodyTexts(doc, 3).mid(0, 3), (QStringList{"HF:2", "HT:T2", "D:121"}));
    QCOMPARE(bodyTexts(doc).count(QStringLiteral("HF:1")), 1);
    QStringList pageSums;
    for (int p = 0; p < doc.pageCount(); ++p) {
        pageSums << elementsOf(doc, QStringLiteral("sPage"), p).first()->text;
    }
    // Each page holds 52 bands of 5 mm. Page 1 is HF + HT + 50 rows. Page 2 is HT + rows 51–60 +
    // HT + rows 61–100, so 50 rows. Page 3 holds rows 101–120, so 20. Page 4 holds rows 121–130,
    // so 10.
    QCOMPARE(pageSums, (QStringList{"50", "50", "20", "10"}));
    // Nothing below the page footer's top.
    for (const Page& page : doc.pages) {
        for (const Element& e : page.elements) {
            if (e.band != QLatin1String("PF")) {
                // Element rects are in millimetres, so 282 is the page footer's top from
                // baseDefinition.
                QVERIFY2(e.rect.bottom() <= 282.0 + 1e-6, qPrintable(serializeElement(0, e)));
            }
        }
    }
}

void TestReportEngine::keepTogetherMovesAGroupThatWouldSplit() {
    // g = (i − 1) / 30 in integer division, giving 0 for rows 1–30 and 1 for rows 31–60.
    Query* q = query(QStringLiteral(
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 60) "
        "select (i - 1) / 30 g, i from n"));
    q->open();
    DefPtr def = baseDefinition(q);
    Group g{QStringLiteral("gG"),
            QStringLiteral("G"),
            band("HG", BandKind::GroupHeader, 5),
            Band{},
            false,
            true,
            true};
    g.header.add(Component::dataText(QStringLiteral("tG"), QStringLiteral("G")).at(0, 0, 20, 5));
    def->groups = {g};
    def->detail = band("D", BandKind::Detail, 5);
    def->detail.add(Component::dataText(QStringLiteral("tI"), QStringLiteral("I")).at(0, 0, 20, 5));
    // 155 mm per group: the second one would split across the page break, so it moves whole.
    const Document doc = Report(def).fill(fixedOptions());
    // Group 0 uses 155 of the 262 mm, leaving 107 mm, too little for group 1's 155. So page 1 ends
    // at D:30 and group 1 starts page 2 with its header.
    QCOMPARE(doc.pageCount(), 2);
    QCOMPARE(bodyTexts(doc, 0).last(), QStringLiteral("D:30"));
    QCOMPARE(bodyTexts(doc, 1).mid(0, 2), (QStringList{"HG:1", "D:31"}));
}

// A sub-report placed in a group footer: re-queried by the group header's callback, printing
// all its rows each time, flowing over three pages with its repeated header, the band's own
// components before and after it, and page N of M on every page.
void TestReportEngine::subReportInFooterFlowsOverThreePages() {
    // Key 1 gets n = 1..150, with tipo T0 for 1–100 and T1 for 101–150. Key 2 gets n = 1..3 under
    // T0. The sums follow: 5050, 6275 and 11325 in all; then 6.
    QVERIFY(
        sqlite3_exec(raw_,
                     "create table item (k integer, tipo text, n integer);"
                     "with recursive s(i) as (select 1 union all select i + 1 from s where i < 150)"
                     "  insert into item select 1, 'T' || ((i - 1) / 100), i from s;"
                     "insert into item values (2, 'T0', 1), (2, 'T0', 2), (2, 'T0', 3);",
                     nullptr, nullptr, nullptr) == SQLITE_OK);
    Query* main = query(QStringLiteral("select 1 k union all select 2"));
    main->open();
    // Left closed here. The HK callback opens it once the group's key is known.
    Query* sub = query(QStringLiteral("select tipo, n from item where k = :k order by n"));

    // The child definition has no page header or footer. Its group, detail and summary print
    // inside the parent's footer band.
    auto child = std::make_shared<ReportDefinition>();
    child->name = QStringLiteral("child");
    child->page = PageSetup::a4Portrait(10);
    child->pipeline = sub;
    Group st{QStringLiteral("gSubTipo"), QStringLiteral("TIPO"),
             band("SH", BandKind::GroupHeader, 4), band("SF", BandKind::GroupFooter, 4)};
    st.header.add(
        Component::dataText(QStringLiteral("tSubTipo"), QStringLiteral("TIPO")).at(0, 0, 20, 4));
    st.footer.add(Component::sum(QStringLiteral("sSubN"), QStringLiteral("N")).at(0, 0, 20, 4));
    child->groups = {st};
    child->detail = band("SD", BandKind::Detail, 4);
    child->detail.add(
        Component::dataText(QStringLiteral("tSubN"), QStringLiteral("N")).at(5, 0, 20, 4));
    child->summary = band("SS", BandKind::Summary, 4);
    child->summary.add(
        Component::sum(QStringLiteral("sSubAll"), QStringLiteral("N")).at(0, 0, 20, 4));

    DefPtr def = baseDefinition(main);
    // The 20 mm footer stacks the "Total" label at 0, the 10 mm sub-report at 5 and "Fim" at 15.
    // The sub-report's rows push "Fim" past all of them.
    Group gk{QStringLiteral("gK"),
             QStringLiteral("K"),
             band("HK", BandKind::GroupHeader, 5),
             band("FK", BandKind::GroupFooter, 20),
             false,
             false,
             false};
    gk.header.add(Component::dataText(QStringLiteral("tK"), QStringLiteral("K")).at(0, 0, 20, 5));
    gk.footer.add(
        Component::label(QStringLiteral("lTotal"), QStringLiteral("Total")).at(0, 0, 20, 5));
    gk.footer.add(Component::subReport(QStringLiteral("sub"), child).at(10, 5, 150, 10));
    gk.footer.add(
        Component::label(QStringLiteral("lAfter"), QStringLiteral("Fim")).at(0, 15, 20, 5));
    def->groups = {gk};
    // A zero-height detail with no components, so main rows print only through their group bands.
    def->detail = band("D", BandKind::Detail, 0);

    Report report(def);
    int opens = 0;
    // Runs once per K group before its header. It reopens the sub query with the current K, so the
    // footer's sub-report prints that key's rows. opens counts the two groups.
    report.onBeforePrint(QStringLiteral("HK"), [&](Report&) {
        sub->close();
        sub->setParam(QStringLiteral("k"), main->fieldByName(QStringLiteral("K")));
        sub->open();
        ++opens;
    });
    const Document doc = report.fill(fixedOptions());
    QCOMPARE(opens, 2);
    QCOMPARE(doc.pageCount(), 3);
    // The sub-report's header repeats at the top of each following page, indented by the
    // sub-report's left.
    QCOMPARE(firstBodyBands(doc), (QStringList{"HK", "SH", "SH"}));
    // The repeated child header stands at 20 mm: the 10 mm page margin plus the sub-report's left
    // of 10.
    QCOMPARE(elementsOf(doc, QStringLiteral("tSubTipo"), 1).first()->rect.x(), 20.0);
    const QStringList all = bodyTexts(doc);
    QStringList rows;
    for (const QString& t : all) {
        if (t.startsWith(QLatin1String("SD:"))) {
            rows << t.mid(3);
        }
    }
    QStringList expectedRows;
    for (int i = 1; i <= 150; ++i) {
        expectedRows << QString::number(i);
    }
    // All 150 rows of key 1 come first, then key 2's rows 1–3.
    expectedRows << "1"
                 << "2"
                 << "3";
    QCOMPARE(rows, expectedRows);
    // Sums of the sub-report restart with each run and each of its groups.
    QCOMPARE(all.filter(QRegularExpression("^(SF|SS):")),
             (QStringList{"SF:5050", "SF:6275", "SS:11325", "SF:6", "SS:6"}));
    // These indexes check order in the flow: the Total label before the first sub row, the sub
    // summary before "Fim", and "Fim" before key 2's header.
    const qsizetype total1 = all.indexOf(QStringLiteral("FK:Total"));
    const qsizetype firstRow = all.indexOf(QStringLiteral("SD:1"));
    const qsizetype after1 = all.indexOf(QStringLiteral("FK:Fim"));
    QVERIFY(total1 < firstRow && firstRow < all.indexOf(QStringLiteral("SS:11325")));
    QVERIFY(all.indexOf(QStringLiteral("SS:11325")) < after1);
    QVERIFY(after1 < all.indexOf(QStringLiteral("HK:2")));
    // "de 3" on every page means the page total was filled in after the last page was known.
    for (int p = 0; p < 3; ++p) {
        QCOMPARE(elementsOf(doc, QStringLiteral("vPage"), p).first()->text,
                 QStringLiteral("Página %1 de 3").arg(p + 1));
    }
}

// Before-print runs before the band's components print, component print callbacks after it;
// callbacks change captions and visibility, which persist into the next fill.
void TestReportEngine::callbackOrderAndStateChanges() {
    // Three rows with G = R1, D1, R1 and C = a, b, c.
    Query* q = query(QStringLiteral(
        "select 'R1' g, 'a' c union all select 'D1', 'b' union all select 'R1', 'c'"));
    q->open();
    DefPtr def = baseDefinition(q);
    def->detail = band("D", BandKind::Detail, 4);
    def->detail.add(Component::dataText(QStringLiteral("tC"), QStringLiteral("C")).at(0, 0, 20, 4));
    def->detail.add(Component::label(QStringLiteral("lRow"), QStringLiteral("?")).at(30, 0, 20, 4));
    def->summary = band("S", BandKind::Summary, 4);
    // lHidden starts hidden and is shown for the second fill only.
    def->summary.add(Component::label(QStringLiteral("lHidden"), QStringLiteral("hidden"))
                         .at(0, 0, 20, 4)
                         .hidden());

    Report report(def);
    QStringList log;
    report.onStart([&](Report&) { log << "start"; });
    // The page header's before-print sets the title from currentPage(). The log shows the title's
    // print callback runs after it.
    report.onBeforePrint(QStringLiteral("PH"), [&](Report& r) {
        log << "PH";
        r.setCaption(QStringLiteral("lTitle"),
                     QStringLiteral("Página ") + QString::number(r.currentPage()));
    });
    report.onPrint(QStringLiteral("lTitle"), [&](Report&) { log << "lTitle"; });
    // Rows whose G starts with 'D' hide the detail band. lRow's caption is set to the lower-cased
    // G before the band's components print.
    report.onBeforePrint(QStringLiteral("D"), [&](Report& r) {
        const QString g = q->fieldByName(QStringLiteral("G")).toString();
        log << "D:" + g;
        r.setVisible(QStringLiteral("D"), !g.startsWith(QLatin1Char('D')));
        r.setCaption(QStringLiteral("lRow"), g.toLower());
    });
    report.onPrint(QStringLiteral("tC"), [&](Report&) { log << "tC"; });
    report.onPrint(QStringLiteral("lRow"),
                   [&](Report& r) { log << "lRow:" + r.caption(QStringLiteral("lRow")); });
    report.onBeforePrint(QStringLiteral("S"), [&](Report&) { log << "S"; });
    report.onBeforePrint(QStringLiteral("PF"), [&](Report&) { log << "PF"; });

    Document doc = report.fill(fixedOptions());
    // The hidden D1 row logs its before-print, but neither tC nor lRow prints for it. The page
    // footer's callback comes last.
    QCOMPARE(log, (QStringList{"start", "PH", "lTitle", "D:R1", "tC", "lRow:r1", "D:D1", "D:R1",
                               "tC", "lRow:r1", "S", "PF"}));
    // No S texts appear because the summary's only component, lHidden, is still hidden.
    QCOMPARE(bodyTexts(doc), (QStringList{"D:a", "D:r1", "D:c", "D:r1"}));
    QCOMPARE(elementsOf(doc, QStringLiteral("lTitle"), 0).first()->text,
             QStringLiteral("Página 1"));

    // State set by callbacks and by the caller persists into the next fill.
    report.setVisible(QStringLiteral("lHidden"), true);
    // The same Report fills again, with the visibility and captions left from the first fill.
    doc = report.fill(fixedOptions());
    QCOMPARE(bodyTexts(doc).last(), QStringLiteral("S:hidden"));
    // The last row, R1, set D visible, and that value is what remains.
    QVERIFY(report.isVisible(QStringLiteral("D")));  // as the last row's callback left it
    QCOMPARE(report.caption(QStringLiteral("lRow")), QStringLiteral("r1"));
}

// Elements carry the data key their band's callback set for the row they print; bands nobody
// keyed carry none, and outputs read nothing of it.
void TestReportEngine::dataKeyFollowsTheBand() {
    Query* q = query(QStringLiteral("select 'a' c union all select 'b'"));
    q->open();
    DefPtr def = baseDefinition(q);
    def->detail = band("D", BandKind::Detail, 4);
    def->detail.add(Component::dataText(QStringLiteral("tC"), QStringLiteral("C")).at(0, 0, 20, 4));
    def->detail.add(Component::label(QStringLiteral("lX"), QStringLiteral("x")).at(30, 0, 20, 4));
    Report report(def);
    // This first fill runs before any callback is registered, so no element is keyed.
    const Document unkeyed = report.fill(fixedOptions());
    report.onBeforePrint(QStringLiteral("D"), [&](Report& r) {
        r.setDataKey(QStringLiteral("D"),
                     {{QStringLiteral("produto"), q->fieldByName(QStringLiteral("C")).toString()}});
    });
    // Data keys belong to bands, so naming the component tC is refused.
    QVERIFY_THROWS_EXCEPTION(EngineError, report.setDataKey(QStringLiteral("tC"), QVariantMap{}));
    const Document doc = report.fill(fixedOptions());
    QStringList keys;
    for (const Element& e : doc.pages.at(0).elements)
        keys << e.band + QLatin1Char(':') + e.dataKey.value(QStringLiteral("produto")).toString();
    // Each detail row gives two elements (tC and lX), both carrying that row's key. Page header
    // and footer elements carry none.
    QCOMPARE(keys, (QStringList{"PH:", "D:a", "D:a", "D:b", "D:b", "PF:"}));
    // Keys leave the serialized output unchanged, so keyed and unkeyed fills compare equal.
    QCOMPARE(doc.serialize(), unkeyed.serialize());
}

// A sum counts the rows whose detail band a callback hid; a footer that no longer fits moves
// to the next page with its print event run once, and a caption set in a band's before-print
// is what its component's print event and the page show.
void TestReportEngine::hiddenRowsCountAndMovedBandsPrintOnce() {
    // Group A: 1, 2 (hidden), 4; group B: 8. After A's two printed 128 mm rows the body
    // (262 mm) has no room left for A's footer.
    Query* q =
        query(QStringLiteral("select 'A' g, 1 v union all select 'A', 2 union all select 'A', 4 "
                             "union all select 'B', 8"));
    q->open();
    DefPtr def = baseDefinition(q);
    // Two printed 128 mm rows take 256 of the 262 mm, leaving 6 mm, less than the 10 mm footer. So
    // A's footer moves to page 2.
    def->detail = band("D", BandKind::Detail, 128);
    def->detail.add(Component::dataText(QStringLiteral("tV"), QStringLiteral("V")).at(0, 0, 20, 4));
    Group g;
    g.name = QStringLiteral("gG");
    g.breakField = QStringLiteral("G");
    g.footer = band("GF", BandKind::GroupFooter, 10);
    g.footer.add(Component::sum(QStringLiteral("sV"), QStringLiteral("V")).at(0, 0, 20, 4));
    g.footer.add(Component::label(QStringLiteral("lLast"), QString()).at(30, 0, 20, 4));
    def->groups.push_back(g);

    Report report(def);
    report.onBeforePrint(QStringLiteral("D"), [&](Report& r) {
        r.setVisible(QStringLiteral("D"), q->fieldByName(QStringLiteral("V")).toInt() != 2);
    });
    // At footer time the query stands on the group's last row, so lLast shows 4 for A and 8 for B.
    report.onBeforePrint(QStringLiteral("GF"), [&](Report& r) {
        r.setCaption(QStringLiteral("lLast"), q->fieldByName(QStringLiteral("V")).toString());
    });
    QStringList printed;
    report.onPrint(QStringLiteral("lLast"), [&](Report& r) {
        printed << r.caption(QStringLiteral("lLast")) + "=" +
                       QString::number(r.sumValue(QStringLiteral("sV")));
    });
    const Document doc = report.fill(fixedOptions());
    // "GF:7" is A's sum: 1 + 2 + 4, counting the hidden row. "GF:4" is the caption. B prints
    // "GF:8" twice.
    QCOMPARE(bodyTexts(doc), (QStringList{"D:1", "D:4", "GF:7", "GF:4", "D:8", "GF:8", "GF:8"}));
    // Each footer's print callback runs once, even for A's footer that moved.
    QCOMPARE(printed, (QStringList{"4=7", "8=8"}));
    // Page 2 holds A's moved footer, row 8 and B's footer: 10 + 128 + 10 = 148 mm. Both sV
    // elements are therefore on page index 1.
    QCOMPARE(elementsOf(doc, QStringLiteral("sV"), 1).size(), 2);  // A's footer moved to page 2
}

// A memo taller than a page splits between its lines across pages; a band that does not fit
// the rest of a page moves whole to the next one.
void TestReportEngine::bandTallerThanPage() {
    QStringList paragraphs;
    for (int i = 1; i <= 150; ++i) {
        paragraphs << QStringLiteral("linha %1").arg(i);
    }
    // Three rows: "antes", a memo row bound to the :m parameter, and "depois".
    Query* q =
        query(QStringLiteral("select 'antes' t, '' memo union all select 'memo', :m union all "
                             "select 'depois', ''"));
    q->setParam(QStringLiteral("m"), paragraphs.join(QLatin1Char('\n')));
    q->open();
    DefPtr def = baseDefinition(q);
    def->detail = band("D", BandKind::Detail, 5);
    def->detail.add(Component::dataText(QStringLiteral("tT"), QStringLiteral("T")).at(0, 0, 20, 5));
    // 150 lines at 14 pt cannot fit in one 262 mm body, so the memo must split between lines.
    def->detail.add(Component::memo(QStringLiteral("mMemo"))
                        .boundTo(QStringLiteral("MEMO"))
                        .at(30, 0, 100, 5)
                        .withFont(FontSpec::arial(14)));
    // A 200 mm summary filled by one 200 mm shape.
    def->summary = band("S", BandKind::Summary, 200);
    def->summary.add(
        Component::shape(QStringLiteral("shBig"), QColor("#f3f3f3")).at(0, 0, 150, 200));

    const Document doc = Report(def).fill(fixedOptions());
    QStringList lines;
    for (const QString& t : bodyTexts(doc)) {
        if (t.startsWith(QLatin1String("D:linha"))) {
            lines << t.mid(2);
        }
    }
    QCOMPARE(lines, paragraphs);
    QVERIFY(doc.pageCount() >= 3);
    for (const Page& page : doc.pages) {
        for (const Element& e : page.elements) {
            if (e.band != QLatin1String("PF")) {
                // Nothing may rise above the 10 mm top margin or pass the 282 mm footer line.
                QVERIFY2(e.rect.bottom() <= 282.0 + 1e-6 && e.rect.top() >= 10.0,
                         qPrintable(serializeElement(0, e)));
            }
        }
    }
    // The 200 mm summary does not fit below the last memo lines: it starts a page of its own.
    const int last = doc.pageCount() - 1;
    QCOMPARE(firstBodyBands(doc).last(), QStringLiteral("S"));
    // 20 mm is the body's top under the page header, where a band that moved to a fresh page
    // begins.
    QCOMPARE(elementsOf(doc, QStringLiteral("shBig"), last).first()->rect.top(), 20.0);
}

void TestReportEngine::bandThatCanNeverFit_data() {
    QTest::addColumn<double>("shapeHeight");
    QTest::addColumn<double>("headerHeight");
    QTest::addColumn<QString>("error");
    // The first row's 263 mm shape exceeds the 262 mm body. In the second row, 297 − 20 − 272 − 5
    // = 0 mm is left for the body.
    QTest::newRow("element taller than the body")
        << 263.0 << 10.0 << "Report 'rpt': 'shTall' in band 'D' is taller than a page";
    QTest::newRow("header leaves no room")
        << 5.0 << 272.0 << "Report 'rpt': page header and footer leave no room";
}

void TestReportEngine::bandThatCanNeverFit() {
    QFETCH(double, shapeHeight);
    QFETCH(double, headerHeight);
    QFETCH(QString, error);
    Query* q = query(QStringLiteral("select 1 a"));
    q->open();
    DefPtr def = baseDefinition(q);
    def->pageHeader.height = headerHeight;
    def->detail = band("D", BandKind::Detail, 5);
    def->detail.add(Component::shape(QStringLiteral("shTall"), Qt::gray).at(0, 0, 10, shapeHeight));
    Report report(def);
    // Fill must refuse with an EngineError carrying exactly the expected message.
    try {
        report.fill(fixedOptions());
        QFAIL("fill did not refuse");
    } catch (const EngineError& e) {
        QCOMPARE(e.message(), error);
    }
}

// No rows: the page header, the summary and the page footer; no group band at all. A closed
// pipeline prints the same.
void TestReportEngine::emptyPipeline() {
    // The same definition is filled over an open empty query and over one never opened.
    for (bool open : {true, false}) {
        Query* q = query(QStringLiteral("select 1 a, 2 b where 0"));
        if (open) {
            q->open();
        }
        DefPtr def = baseDefinition(q);
        Group g{QStringLiteral("gA"), QStringLiteral("A"), band("HA", BandKind::GroupHeader, 5),
                band("FA", BandKind::GroupFooter, 5)};
        g.header.add(
            Component::label(QStringLiteral("lHA"), QStringLiteral("cab")).at(0, 0, 10, 5));
        g.footer.add(Component::sum(QStringLiteral("sB"), QStringLiteral("B")).at(0, 0, 10, 5));
        def->groups = {g};
        def->detail = band("D", BandKind::Detail, 5);
        def->detail.add(
            Component::dataText(QStringLiteral("tB"), QStringLiteral("B")).at(0, 0, 10, 5));
        def->summary = band("S", BandKind::Summary, 5);
        def->summary.add(
            Component::label(QStringLiteral("lS"), QStringLiteral("fim")).at(0, 0, 10, 5));
        def->summary.add(
            Component::sum(QStringLiteral("sAll"), QStringLiteral("B")).at(20, 0, 10, 5));
        // The run's parameters stand in for the fields of the missing row.
        def->pageHeader.add(
            Component::dataText(QStringLiteral("tHB"), QStringLiteral("B")).at(110, 0, 10, 5));
        def->pageHeader.add(
            Component::dataText(QStringLiteral("tHA"), QStringLiteral("A")).at(130, 0, 10, 5));
        Report report(def);
        // The lower-case parameter "b" feeds the page header's "B" field, which prints 7. "A" has
        // no parameter, so it prints an empty text.
        report.setParameter(QStringLiteral("b"), norva::db::Value(7));
        const Document doc = report.fill(fixedOptions());
        QCOMPARE(doc.pageCount(), 1);
        QStringList bands;
        for (const Element& e : doc.pages[0].elements) {
            bands << e.band + ':' + e.text;
        }
        // No group or detail band prints. The summary sum over no rows prints "0", and the group
        // footer's sum does not appear.
        QCOMPARE(bands,
                 (QStringList{"PH:Título", "PH:7", "PH:", "S:fim", "S:0", "PF:Página 1 de 1"}));
    }
}

void TestReportEngine::badDefinitions_data() {
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("error");
    // Each fault number picks one definition error in badDefinitions, which expects the matching
    // message.
    QTest::newRow("duplicate name") << 0 << "Name 'tA' is used twice in the report";
    QTest::newRow("unnamed band") << 1 << "Report 'rpt': a summary band has no name";
    QTest::newRow("unknown reset group") << 2 << "Sum 'sX' restarts with unknown group 'gNone'";
    QTest::newRow("unknown callback target")
        << 3 << "Report 'rpt' has no band or component named 'nada'";
    QTest::newRow("missing break field") << 4 << "Group 'gA': field 'NADA' not found";
    QTest::newRow("sub-report without report") << 5 << "Sub-report 'sub' has no report";
}

void TestReportEngine::badDefinitions() {
    QFETCH(int, fault);
    QFETCH(QString, error);
    Query* q = query(QStringLiteral("select 1 a"));
    q->open();
    DefPtr def = baseDefinition(q);
    def->detail = band("D", BandKind::Detail, 5);
    def->detail.add(Component::dataText(QStringLiteral("tA"), QStringLiteral("A")).at(0, 0, 10, 5));
    // Fault 3 leaves the definition intact and instead registers a callback for an unknown name
    // after the Report is built.
    switch (fault) {
        case 0:
            def->summary = band("S", BandKind::Summary, 5);
            // Reuses the detail component's name "tA" in the summary.
            def->summary.add(Component::label(QStringLiteral("tA"), QStringLiteral("x")));
            break;
        case 1:
            // The summary gets a height and a component but keeps an empty name.
            def->summary.height = 5;
            def->summary.add(Component::label(QStringLiteral("lS"), QStringLiteral("x")));
            break;
        case 2:
            def->detail.add(Component::sum(QStringLiteral("sX"), QStringLiteral("A"))
                                .resetBy(SumReset::Group, QStringLiteral("gNone")));
            break;
        case 4:
            // The break field "NADA" is not a column of "select 1 a".
            def->groups = {Group{QStringLiteral("gA"), QStringLiteral("NADA"), Band{}, Band{}}};
            break;
        case 5:
            def->detail.add(Component::subReport(QStringLiteral("sub"), nullptr));
            break;
    }
    try {
        // The Report is built inside the try so that an error from the constructor, the callback
        // registration or fill is caught alike.
        Report report(def);
        if (fault == 3) {
            report.onBeforePrint(QStringLiteral("nada"), [](Report&) {});
        }
        report.fill(fixedOptions());
        QFAIL("no error");
    } catch (const EngineError& e) {
        QCOMPARE(e.message(), error);
    }
}

void TestReportEngine::cancelStopsTheFill() {
    // 300 rows of 5 mm at 52 per page need 6 pages: 5 × 52 = 260, plus 40 more.
    Query* q =
        query(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where "
                             "i < 300) select i from n"));
    q->open();
    DefPtr def = baseDefinition(q);
    def->detail = band("D", BandKind::Detail, 5);
    def->detail.add(Component::dataText(QStringLiteral("tI"), QStringLiteral("I")).at(0, 0, 20, 5));
    Report report(def);
    FillOptions options = fixedOptions();
    QList<int> seen;
    // Progress is reported with the page count. Returning false once pages reaches 2 cancels the
    // fill, so only 1 and 2 are seen.
    options.progress = [&](int pages) {
        seen << pages;
        return pages < 2;
    };
    QVERIFY_THROWS_EXCEPTION(FillCancelled, report.fill(options));
    QCOMPARE(seen, (QList<int>{1, 2}));
    // After a cancelled fill, currentPage is back to 0, and a fresh fill of the same report gives
    // all 6 pages.
    QCOMPARE(report.currentPage(), 0);
    QCOMPARE(report.fill(fixedOptions()).pageCount(), 6);
}

// A landscape report written to PDF and read back by poppler's tools.
void TestReportEngine::pdfReadBackAndFonts() {
    Query* q = query(
        QStringLiteral("select 'Picanha' produto, 1234.5 peso, 12 caixas union all "
                       "select 'Alcatra', 0.25, 0 union all select 'Fraldinha', 98765.432, 3"));
    q->open();
    DefPtr def = baseDefinition(q);
    def->page = PageSetup::a4Landscape(12.7);
    // Replaces the base title label with a larger bold right-aligned one.
    def->pageHeader.components[0] =
        Component::label(QStringLiteral("lTitle"), QStringLiteral("Rendimento Desossa"))
            .at(150, 0, 100, 7)
            .withFont(FontSpec::arial(14, true))
            .aligned(Align::Right);
    def->pageHeader.add(
        Component::systemVariable(QStringLiteral("vNow"), SystemVariable::PrintDateTime)
            .at(0, 0, 60, 5)
            .withFont(FontSpec::arial(8, false, true)));
    def->detail = band("D", BandKind::Detail, 5);
    def->detail.add(
        Component::dataText(QStringLiteral("tProd"), QStringLiteral("PRODUTO")).at(0, 0, 50, 5));
    def->detail.add(Component::dataText(QStringLiteral("tPeso"), QStringLiteral("PESO"))
                        .at(60, 0, 40, 5)
                        .withMask(QStringLiteral("#,0.000;-#,0.000"))
                        .aligned(Align::Right));
    def->detail.add(Component::dataText(QStringLiteral("tCx"), QStringLiteral("CAIXAS"))
                        .at(110, 0, 20, 5)
                        .withMask(QStringLiteral("0,;-0,"))
                        .blankZero()
                        .aligned(Align::Right));
    def->summary = band("S", BandKind::Summary, 6);
    // The grey shape comes before the total's label in the band, so it lies behind the total row.
    def->summary.add(Component::shape(QStringLiteral("shSum"), QColor("#efefef")).at(0, 0, 130, 6));
    def->summary.add(Component::label(QStringLiteral("lTot"), QStringLiteral("Total Geral"))
                         .at(0, 0, 50, 5)
                         .withFont(FontSpec::arial(8, true)));
    // 1234.5 + 0.25 + 98765.432 = 100000.182, which the mask prints as "100.000,182".
    def->summary.add(Component::sum(QStringLiteral("sPeso"), QStringLiteral("PESO"))
                         .at(60, 0, 40, 5)
                         .withMask(QStringLiteral("#,0.000;-#,0.000"))
                         .aligned(Align::Right));
    Document doc = Report(def).fill(fixedOptions());
    // Fill sets the title from the definition name and the creation time from the print time given
    // in FillOptions.
    QCOMPARE(doc.info.title, QStringLiteral("rpt"));
    QCOMPARE(doc.info.created, DateTime::fromDate(2026, 3, 5, 14, 7));
    // Info fields changed after fill are what writePdf writes into the file.
    doc.info.title = QStringLiteral("Rendimento Desossa");
    doc.info.subject = QStringLiteral("1 -  FRIGORÍFICO, 01/03/2026 a 31/03/2026");
    doc.info.author = QStringLiteral("Ana Auditora");
    doc.info.creator = QStringLiteral("Norva Rendimento Desossa");

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("relatorio.pdf"));
    writePdf(doc, path);
    // What the document says of itself, in the file's information dictionary.
    const QString info = run(QStringLiteral("pdfinfo"), {path});
    for (const QString& field :
         {QStringLiteral("Title:\\s+Rendimento Desossa\\n"),
          QStringLiteral("Subject:\\s+1 -  FRIGORÍFICO, 01/03/2026 a 31/03/2026\\n"),
          QStringLiteral("Author:\\s+Ana Auditora\\n"),
          QStringLiteral("Creator:\\s+Norva Rendimento Desossa\\n"),
          QStringLiteral("CreationDate:\\s+Thu Mar  5 14:07:00 2026"),
          QStringLiteral("Pages:\\s+1\\n")}) {
        QVERIFY2(info.contains(QRegularExpression(field)), qPrintable(field + '\n' + info));
    }
    // -layout keeps each row on one text line, so the regex can check the columns in order.
    // Alcatra's zero CAIXAS is blanked, so nothing follows its "0,250".
    const QString text =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    const QStringList expected{"05/03/2026 14:07",
                               "Rendimento Desossa",
                               "Picanha",
                               "1.234,500",
                               "12",
                               "Alcatra",
                               "0,250",
                               "Fraldinha",
                               "98.765,432",
                               "3",
                               "Total Geral",
                               "100.000,182",
                               "Página 1 de 1"};
    const QRegularExpression row(QStringLiteral(
        "05/03/2026 14:07\\s+Rendimento Desossa\\n(.*\\n)*?\\s*Picanha\\s+1\\.234,500\\s+12\\n"
        "\\s*Alcatra\\s+0,250\\n\\s*Fraldinha\\s+98\\.765,432\\s+3\\n\\s*Total "
        "Geral\\s+100\\.000,182\\n"
        "(.*\\n)*\\s*Página 1 de 1"));
    QVERIFY2(row.match(text).hasMatch(), qPrintable(text));

    // The first two lines of pdffonts output are column headers. Every font row after them must
    // say "yes" in the embedded column.
    const QString fonts = run(QStringLiteral("pdffonts"), {path});
    QVERIFY2(fonts.contains(QLatin1String("LiberationSans")), qPrintable(fonts));
    for (const QString& line : fonts.split(QLatin1Char('\n')).mid(2)) {
        if (!line.trimmed().isEmpty()) {
            QVERIFY2(line.contains(QRegularExpression(
                         QStringLiteral("\\byes\\s+(yes|no)\\s+(yes|no)\\s+\\d+"))),
                     qPrintable(fonts));  // emb and sub columns
        }
    }

    // A path that cannot be written is refused and leaves the existing file as it was.
    QFile existing(path);
    // The size is taken before the refused writes, so the check shows the existing file is
    // untouched. dir.path() is a directory, not a file.
    const qint64 size = existing.size();
    QVERIFY_THROWS_EXCEPTION(EngineError,
                             writePdf(doc, dir.filePath(QStringLiteral("no/such/dir/x.pdf"))));
    QVERIFY_THROWS_EXCEPTION(EngineError, writePdf(doc, dir.path()));
    QCOMPARE(QFile(path).size(), size);
}

// The printer path (a QPrinter writing a file, no dialog) and image pages.
void TestReportEngine::printerAndImageOutput() {
    // 120 rows of 5 mm at 52 per page make 3 pages: 52, 52 and 16.
    Query* q =
        query(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where "
                             "i < 120) select i from n"));
    q->open();
    DefPtr def = baseDefinition(q);
    def->detail = band("D", BandKind::Detail, 5);
    def->detail.add(Component::dataText(QStringLiteral("tI"), QStringLiteral("I")).at(0, 0, 20, 5));
    def->detail.add(Component::shape(QStringLiteral("shRow"), QColor("#9fc5f8")).at(100, 0, 50, 4));
    const Document doc = Report(def).fill(fixedOptions());
    QCOMPARE(doc.pageCount(), 3);

    QTemporaryDir dir;
    // Writing through a QPrinter in PDF mode lets the printing path be checked with pdfinfo,
    // without a printer or dialog.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("impresso.pdf")));
    norva::report_windows::printDocument(doc, printer);
    const QString info = run(QStringLiteral("pdfinfo"), {printer.outputFileName()});
    // 595 x 842 pt is A4 portrait: 210 by 297 mm at 72 pt per inch.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))), qPrintable(info));
    QVERIFY2(
        info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595 x 842 pts \\(A4\\)"))),
        qPrintable(info));
    const QString text = run(
        QStringLiteral("pdftotext"),
        {QStringLiteral("-f"), QStringLiteral("3"), printer.outputFileName(), QStringLiteral("-")});
    QVERIFY2(text.contains(QLatin1String("120")) && text.contains(QStringLiteral("Página 3 de 3")),
             qPrintable(text));

    const QImage image = renderPageImage(doc, 0, 96);
    // At 96 dpi, 210 mm is 793.7 px, rounded to 794, and 297 mm is 1122.5 px, rounded to 1123.
    QCOMPARE(image.size(), QSize(794, 1123));
    // Middle of the first row's shade: (10 + 125) mm, (20 + 2) mm.
    QCOMPARE(image.pixelColor(qRound(135 * 96 / 25.4), qRound(22 * 96 / 25.4)), QColor("#9fc5f8"));
    // (5, 5) lies inside the page margin, so it shows the white page background.
    QCOMPARE(image.pixelColor(5, 5), QColor(Qt::white));
}

// A number wider than its cell shrinks, keeping every digit, its alignment and its baseline;
// a text is cut with an ellipsis; each stays inside its cell's margins; the element keeps the
// whole text.
// The PDF keeps a page's laid-out texts for the next page only: a text dropped after page 2
// and drawn again on page 3 stands where it stood on page 1.
void TestReportEngine::textsDrawnAlikeOnEveryPage() {
    // The Document is built by hand, with no Report, so the exact order of texts per page is under
    // the test's control.
    Document doc;
    doc.name = QStringLiteral("pages");
    doc.page = PageSetup::a4Landscape(12.7);
    // Every text sits in a 60 mm cell from x 20 at Arial 9. Only the top and the alignment vary.
    const auto text = [](const char* s, double top, Align align) {
        Element e;
        e.text = QString::fromUtf8(s);
        e.rect = QRectF(20, top, 60, 5);
        e.font = FontSpec::arial(9);
        e.align = align;
        return e;
    };
    doc.pages.resize(3);
    // Page 3 repeats page 1's texts in reverse order, with page 2 in between.
    doc.pages[0].elements = {text("Alcatra Miolo", 20, Align::Right),
                             text("Picanha", 30, Align::Left)};
    doc.pages[1].elements = {text("Fraldinha", 20, Align::Center)};
    doc.pages[2].elements = {text("Picanha", 30, Align::Left),
                             text("Alcatra Miolo", 20, Align::Right)};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pages.pdf"));
    writePdf(doc, path);
    const QString html =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    // Per page, each word and its box.
    const QRegularExpression wordRe(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"[\\d.]+\">([^<]*)</word>"));
    // Per page, each word maps to "xMin yMin xMax" in points. QMap sorts by word, so the drawing
    // order does not affect the comparison.
    QList<QMap<QString, QString>> pages;
    for (const QString& page : html.split(QStringLiteral("<page ")).mid(1)) {
        QMap<QString, QString> words;
        for (auto it = wordRe.globalMatch(page); it.hasNext();) {
            const auto m = it.next();
            words.insert(m.captured(4), m.captured(1) + ' ' + m.captured(2) + ' ' + m.captured(3));
        }
        pages << words;
    }
    QCOMPARE(pages.size(), 3);
    QCOMPARE(pages[0].keys(), (QStringList{"Alcatra", "Miolo", "Picanha"}));
    QCOMPARE(pages[1].keys(), QStringList{"Fraldinha"});
    // Identical coordinate strings mean page 3 drew its texts exactly where page 1 did.
    QCOMPARE(pages[2], pages[0]);
    // Where the widths put them: flush with the cell's margins on their side.
    const auto mm = [&](const QString& word, int field) {
        // Field 0 is xMin and field 2 is xMax, turned from points to mm by 25.4 / 72.
        return pages[2].value(word).split(' ').value(field).toDouble() * 25.4 / 72;
    };
    // Right-aligned "Miolo" must end within 0.3 mm of the cell's right edge (80 mm) minus
    // kTextMargin. Left-aligned "Picanha" must start at 20 + kTextMargin.
    QVERIFY2(qAbs(mm(QStringLiteral("Miolo"), 2) - (80 - kTextMargin)) < 0.3,
             qPrintable(pages[2].value(QStringLiteral("Miolo"))));
    QVERIFY2(qAbs(mm(QStringLiteral("Picanha"), 0) - (20 + kTextMargin)) < 0.3,
             qPrintable(pages[2].value(QStringLiteral("Picanha"))));
}

void TestReportEngine::textFitsItsCell() {
    // A ten-digit number and a long description, both meant to overflow narrow cells.
    Query* q = query(
        QStringLiteral("select 1234567891 peso, 'PESCOÇO RESFRIADO VÁCUO EXPORTAÇÃO' descricao"));
    q->open();
    DefPtr def = baseDefinition(q);
    def->detail = band("D", BandKind::Detail, 6);
    const FontSpec f = FontSpec::arial(8);
    // No separators: a comma would reach below the baseline the digits stand on.
    const QString mask = QStringLiteral("0");
    // Cells, left and right in mm from the page's left edge (10 mm margin).
    struct Cell {
        const char* name;
        double left;
        double right;
    };
    const Cell narrow{"tNarrow", 20, 28}, wide{"tWide", 40, 80}, text{"tText", 90, 115},
        caption{"lCaption", 125, 131};
    // Component x is the cell's page position minus the 10 mm margin. The 8 mm narrow cell is too
    // small for ten digits at 8 pt, while the 40 mm wide cell holds them.
    def->detail.add(Component::dataText(QStringLiteral("tNarrow"), QStringLiteral("PESO"))
                        .at(narrow.left - 10, 0, narrow.right - narrow.left, 5)
                        .withFont(f)
                        .withMask(mask)
                        .aligned(Align::Right));
    def->detail.add(Component::dataText(QStringLiteral("tWide"), QStringLiteral("PESO"))
                        .at(wide.left - 10, 0, wide.right - wide.left, 5)
                        .withFont(f)
                        .withMask(mask)
                        .aligned(Align::Right));
    def->detail.add(Component::dataText(QStringLiteral("tText"), QStringLiteral("DESCRICAO"))
                        .at(text.left - 10, 0, text.right - text.left, 5)
                        .withFont(f));
    def->detail.add(Component::label(QStringLiteral("lCaption"), QStringLiteral("Caixas"))
                        .at(caption.left - 10, 0, caption.right - caption.left, 5)
                        .withFont(f)
                        .aligned(Align::Center)
                        .fitting(TextFit::Shrink));
    const Document doc = Report(def).fill(fixedOptions());

    const auto element = [&](const char* name) { return *elementsOf(doc, name, 0).at(0); };
    // The element keeps the full text and records the fit chosen: Shrink for the number, Elide for
    // the description.
    QCOMPARE(element("tNarrow").text, QStringLiteral("1234567891"));
    QCOMPARE(element("tNarrow").fit, TextFit::Shrink);
    QCOMPARE(element("tText").text, QStringLiteral("PESCOÇO RESFRIADO VÁCUO EXPORTAÇÃO"));
    QCOMPARE(element("tText").fit, TextFit::Elide);

    // Read back: every word of each cell within the cell's margins.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fit.pdf"));
    writePdf(doc, path);
    const QString html =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    const QRegularExpression wordRe(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"[\\d.]+\" xMax=\"([\\d.]+)\" "
                       "yMax=\"[\\d.]+\">([^<]*)</word>"));
    // Joins, across the whole file, every word whose box overlaps the cell horizontally. It also
    // returns the leftmost start and rightmost end in mm.
    const auto words = [&](const Cell& cell) {
        QString joined;
        double from = 1e9, to = -1e9;
        for (auto it = wordRe.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            const double x0 = m.captured(1).toDouble() * 25.4 / 72;
            const double x1 = m.captured(2).toDouble() * 25.4 / 72;
            if (x1 > cell.left && x0 < cell.right) {
                joined += (joined.isEmpty() ? QString() : QStringLiteral(" ")) + m.captured(3);
                from = std::min(from, x0);
                to = std::max(to, x1);
            }
        }
        return std::tuple(joined, from, to);
    };
    // The 0.01 mm slack absorbs rounding in pdftotext's coordinates.
    const double margin = kTextMargin - 0.01;
    for (const Cell& cell : {narrow, wide, text, caption}) {
        const auto [shown, from, to] = words(cell);
        QVERIFY2(from >= cell.left + margin && to <= cell.right - margin,
                 qPrintable(QStringLiteral("%1: '%2' spans %3–%4 mm")
                                .arg(QLatin1String(cell.name), shown)
                                .arg(from)
                                .arg(to)));
    }
    QCOMPARE(std::get<0>(words(narrow)), QStringLiteral("1234567891"));
    QCOMPARE(std::get<0>(words(wide)), QStringLiteral("1234567891"));
    QCOMPARE(std::get<0>(words(caption)), QStringLiteral("Caixas"));
    const QString cut = std::get<0>(words(text));
    // The shown description is cut: it keeps its start, ends with an ellipsis character and is
    // shorter than the element's full text.
    QVERIFY2(cut.startsWith(QStringLiteral("PESCOÇO")) && cut.endsWith(QChar(0x2026)) &&
                 cut.size() < element("tText").text.size(),
             qPrintable(cut));

    // On the page the shrunk number stands on the same baseline as the one that fits, and
    // ends at the same distance from its cell's right edge.
    const QImage image = renderPageImage(doc, 0, 600);
    // Scans the detail line from 20 to 26 mm at 600 dpi for dark pixels. It returns the lowest
    // inked row, which is the baseline since mask "0" has no descenders, and the gap from the
    // rightmost ink to the cell's right edge.
    const auto ink = [&](const Cell& cell) {
        int bottom = -1, right = -1;
        const int x0 = qRound(cell.left * 600 / 25.4), x1 = qRound(cell.right * 600 / 25.4);
        // The detail line: 20 to 26 mm from the top.
        for (int y = qRound(20 * 600 / 25.4); y < qRound(26 * 600 / 25.4); ++y) {
            for (int x = x0; x < x1; ++x) {
                if (qGray(image.pixel(x, y)) < 128) {
                    bottom = std::max(bottom, y);
                    right = std::max(right, x - x0);
                }
            }
        }
        return std::pair(bottom, (x1 - x0) - right);
    };
    const auto [narrowBottom, narrowGap] = ink(narrow);
    const auto [wideBottom, wideGap] = ink(wide);
    QVERIFY(narrowBottom > 0);
    // 2 px at 600 dpi is about 0.085 mm, so the shrunk and unshrunk numbers must share a baseline
    // within that.
    QVERIFY2(std::abs(narrowBottom - wideBottom) <= 2,
             qPrintable(QStringLiteral("%1 vs %2").arg(narrowBottom).arg(wideBottom)));
    QVERIFY2(std::abs(narrowGap - wideGap) <= 3,
             qPrintable(QStringLiteral("%1 vs %2").arg(narrowGap).arg(wideGap)));
}

QTEST_MAIN(TestReportEngine)
#include "tst_report_engine.moc"
