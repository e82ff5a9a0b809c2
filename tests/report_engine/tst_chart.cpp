// The chart component: what it draws, read back from the plain elements it fills into.
#include <QtTest>
#include <cmath>

#include "core/format_settings.h"
#include "db/query.h"
#include "report_engine/chart.h"
#include "report_engine/report.h"

using namespace norva;
using namespace norva::engine;

namespace {

// Each series is found in the output by its colour alone, so the line colour and the bar colour
// must differ from each other and from the black used for the frame rules.
const QColor kReal(QStringLiteral("#1f5fa8"));
const QColor kBar(QStringLiteral("#9cc36b"));
// Every chart in these tests is laid into this rect, at (10, 20) with size 200 x 80.
// pointsFollowValues checks that no element leaves it.
const QRectF kArea(10, 20, 200, 80);

using Values = std::vector<std::optional<double>>;

// Builds a "Real" line series on axis 0 and, only when bars are given, a "Kg" bar series on axis
// 1. One category is made per slot of the longer list, labelled P1, P2 and so on. For example,
// four line values and two bar values give P1 to P4.
ChartData chart(const Values& line, const Values& bars = {}) {
    ChartData c;
    // Taking the larger of the two sizes keeps every value of either series on a category, even
    // when the lists differ in length.
    for (size_t i = 0; i < std::max(line.size(), bars.size()); ++i)
        c.categories << QStringLiteral("P%1").arg(i + 1);
    c.series.push_back({QStringLiteral("Real"), ChartSeries::Style::Line, kReal, 0, line});
    if (!bars.empty())
        c.series.push_back({QStringLiteral("Kg"), ChartSeries::Style::Bar, kBar, 1, bars});
    // Only the bars' axis gets the "#,0" mask. ticksUseTheSettings relies on it to see a grouped
    // thousands tick such as "1.000".
    c.axisMask[1] = QStringLiteral("#,0");
    return c;
}

// Every test draws into the same area with Arial 7. The format settings default to the core ones
// and can be swapped for the Brazilian ones when separators are checked.
std::vector<Element> elements(const ChartData& c,
                              const core::FormatSettings& fs = core::FormatSettings()) {
    return chartElements(c, kArea, FontSpec::arial(7), fs);
}

// Segments of the series' colour inside the plot (the legend's sample sits above it).
int segments(const std::vector<Element>& es, const QColor& color, double plotTop) {
    // A segment here is a Line element in the series colour that starts at or below the plot top
    // and has a width beyond 1e-9. Vertical or zero-length lines are left out. The absolute value
    // keeps segments whose rect runs leftward.
    int n = 0;
    for (const Element& e : es)
        if (e.kind == Element::Kind::Line && e.color == color && e.rect.top() >= plotTop &&
            std::fabs(e.rect.width()) > 1e-9)
            ++n;
    return n;
}

// Markers and bars are both Rect elements in the series colour. The 1e-9 slack keeps a rect whose
// top lies exactly on the frame's top line.
std::vector<QRectF> rects(const std::vector<Element>& es, const QColor& color, double plotTop) {
    std::vector<QRectF> out;
    for (const Element& e : es)
        if (e.kind == Element::Kind::Rect && e.color == color && e.rect.top() >= plotTop - 1e-9)
            out.push_back(e.rect);
    return out;
}

// Top of the plot: the frame's top line (black, horizontal, the highest one).
double plotTop(const std::vector<Element>& es) {
    // 1e9 comes back when no wide black horizontal line exists, and linesBreakAtGaps checks for
    // it. The height test is exact, so only perfectly horizontal lines count.
    double top = 1e9;
    for (const Element& e : es)
        if (e.kind == Element::Kind::Line && e.color == QColor(Qt::black) && e.rect.height() == 0 &&
            e.rect.width() > 100)
            top = std::min(top, e.rect.top());
    return top;
}

}  // namespace

class TestChart : public QObject {
    Q_OBJECT

  private slots:
    // The expected segments are the links between neighbouring present values, and the expected
    // markers are the present values. For example, 70, 71, gap, 72, 73 gives two links (70–71 and
    // 72–73) and four markers. NaN counts as a gap, so 70, NaN, 72 gives no link and two markers.
    void linesBreakAtGaps_data() {
        QTest::addColumn<Values>("values");
        QTest::addColumn<int>("segments");
        QTest::addColumn<int>("markers");
        QTest::newRow("no gap") << Values{70, 71, 69, 72} << 3 << 4;
        QTest::newRow("gap inside") << Values{70, 71, std::nullopt, 72, 73} << 2 << 4;
        QTest::newRow("lone value between gaps")
            << Values{std::nullopt, 70, std::nullopt} << 0 << 1;
        QTest::newRow("only gaps") << Values{std::nullopt, std::nullopt} << 0 << 0;
        QTest::newRow("not a number is a gap") << Values{70, std::nan(""), 72} << 0 << 2;
    }
    void linesBreakAtGaps() {
        QFETCH(Values, values);
        QFETCH(int, segments);
        QFETCH(int, markers);
        const auto es = elements(chart(values));
        const double top = plotTop(es);
        QVERIFY(top < 1e9);
        QCOMPARE(::segments(es, kReal, top), segments);
        // Markers are counted as the line colour's Rect elements inside the plot.
        QCOMPARE(int(rects(es, kReal, top).size()), markers);
    }

    void pointsFollowValues() {
        const auto es = elements(chart({60, 80}));
        const auto markers = rects(es, kReal, plotTop(es));
        QCOMPARE(int(markers.size()), 2);
        // Left to right by category; the higher value higher on the page.
        QVERIFY(markers[0].center().x() < markers[1].center().x());
        // Page y grows downward, so the larger value, 80, must have the smaller centre y.
        QVERIFY(markers[1].center().y() < markers[0].center().y());
        // The area is widened by 0.01 on each side so that rounding at the edges does not fail the
        // check.
        const QRectF area = kArea.adjusted(-0.01, -0.01, 0.01, 0.01);
        for (const Element& e : es)
            QVERIFY2(area.contains(e.rect.topLeft()) && area.contains(e.rect.bottomRight()),
                     qPrintable(e.text));
    }

    // The bar values 500, -250, 0 and missing should give exactly two bars. The line series keeps
    // the plot's category count at four.
    void barsStandOnTheirZero() {
        const auto es = elements(chart({70, 71, 72, 73}, {500, -250, 0, std::nullopt}));
        const double top = plotTop(es);
        const auto bars = rects(es, kBar, top);
        // Zero and a missing value draw no bar.
        QCOMPARE(int(bars.size()), 2);
        // The zero line of the bars' axis lies inside the plot: the positive bar ends on it
        // from above, the negative one hangs from it. Wide black rules: frame top, zero, frame
        // bottom.
        std::vector<double> rules;
        // Only black horizontal lines wider than 100 count as rules. Once sorted top to bottom,
        // the expected three are the frame top, the bars' zero line and the frame bottom.
        for (const Element& e : es)
            if (e.kind == Element::Kind::Line && e.color == QColor(Qt::black) &&
                e.rect.height() == 0 && e.rect.width() > 100)
                rules.push_back(e.rect.top());
        std::sort(rules.begin(), rules.end());
        QCOMPARE(int(rules.size()), 3);
        QCOMPARE(rules[0], top);
        const double zero = rules[1];
        // These are exact comparisons: the positive bar's bottom and the negative bar's top must
        // both lie on the zero rule's y.
        QCOMPARE(bars[0].bottom(), zero);
        QCOMPARE(bars[1].top(), zero);
        // Both bars share the bar axis, so 500 must stand taller than -250 hangs.
        QVERIFY(bars[0].height() > bars[1].height());
    }

    void ticksUseTheSettings() {
        // With Brazilian settings, the bars' "#,0" ticks over -1500..2500 should show "1.000" or
        // "2.000". The line axis near 70–71 should give ticks such as "70,5".
        const auto es = elements(chart({70, 71}, {2500, -1500}), core::FormatSettings::brazilian());
        QStringList texts;
        for (const Element& e : es)
            if (e.kind == Element::Kind::Text)
                texts << e.text;
        // Thousands with '.', decimals with ','.
        QVERIFY2(texts.contains(QStringLiteral("1.000")) || texts.contains(QStringLiteral("2.000")),
                 qPrintable(texts.join('|')));
        // At least two texts of the form 7x,x are required, one decimal digit after a comma, for
        // the line axis ticks.
        QVERIFY2(texts.filter(QRegularExpression(QStringLiteral("^7\\d,\\d$"))).size() >= 2,
                 qPrintable(texts.join('|')));
        for (const QString& legend : {QStringLiteral("Real"), QStringLiteral("Kg"),
                                      QStringLiteral("P1"), QStringLiteral("P2")})
            QVERIFY(texts.contains(legend));
    }

    // Sixty categories cannot all be labelled in a 200-wide area. The labels drawn must be fewer
    // than 60, more than 5 and in left-to-right order without overlap. "Real" and "Kg" do not
    // start with 'P', so the legend is not counted.
    void manyCategoriesThinTheirLabels() {
        Values many(60, 70.0);
        const auto es = elements(chart(many));
        int labels = 0;
        std::vector<QRectF> boxes;
        for (const Element& e : es)
            if (e.kind == Element::Kind::Text && e.text.startsWith('P')) {
                ++labels;
                boxes.push_back(e.rect);
            }
        QVERIFY(labels < 60);
        QVERIFY(labels > 5);
        // Boxes are compared in element order, which assumes the labels are emitted left to right.
        for (size_t i = 1; i < boxes.size(); ++i)
            QVERIFY(boxes[i - 1].right() <= boxes[i].left() + 1e-6);
    }

    // In a report: a chart component set from a callback fills into its band's elements.
    void fillsThroughTheEngine() {
        // A two-row in-memory result with G = "a" and "b" is enough to break the group twice. With
        // newPage set, each row's header fills its own page.
        db::Query rows;
        db::Result r;
        r.columns = {QStringLiteral("G")};
        r.columnTypes = {db::Type::Text};
        r.cells = {db::Value("a"), db::Value("b")};
        r.rowCount = 2;
        rows.openWith(r);
        auto def = std::make_shared<ReportDefinition>();
        def->name = QStringLiteral("rpt");
        def->pipeline = &rows;
        Group g;
        g.name = QStringLiteral("grp");
        g.breakField = QStringLiteral("G");
        g.newPage = true;
        g.header.name = QStringLiteral("hdr");
        g.header.kind = BandKind::GroupHeader;
        g.header.height = 60;
        // The chart component "graf" takes almost the whole 60-tall header band.
        g.header.add(Component::chartOf(QStringLiteral("graf")).at(0, 0, 150, 55));
        def->groups.push_back(g);
        Report report(def);
        // "hdr" names a band, not a chart component, so setChart must refuse it with EngineError.
        QVERIFY_THROWS_EXCEPTION(EngineError, report.setChart(QStringLiteral("hdr"), {}));
        // Before each header prints, the chart is set from the current row: row "a" plots 10 and
        // 11, row "b" plots 20 and 21.
        report.onBeforePrint(QStringLiteral("hdr"), [&](Report& rep) {
            const double v = rows.fieldByName(QStringLiteral("G")).toString() == "a" ? 10 : 20;
            rep.setChart(QStringLiteral("graf"), chart({v, v + 1}));
        });
        const Document doc = report.fill();
        QCOMPARE(doc.pageCount(), 2);
        for (int p = 0; p < 2; ++p) {
            QStringList ticks;
            for (const Element& e : doc.pages[p].elements) {
                // The definition has no page header or footer, so every element on both pages must
                // come from the chart in "hdr".
                QCOMPARE(e.component, QStringLiteral("graf"));
                QCOMPARE(e.band, QStringLiteral("hdr"));
                if (e.kind == Element::Kind::Text)
                    ticks << e.text;
            }
            // Each page drew its own data: the axis reaches past its values.
            const QString expected = p == 0 ? QStringLiteral("10.0") : QStringLiteral("20.0");
            QVERIFY2(ticks.contains(expected), qPrintable(ticks.join('|')));
            // Serialized lines carry "|component|kind|", so this counts the chart's line elements
            // on the page.
            QVERIFY(doc.serializePage(p).filter(QStringLiteral("|graf|line|")).size() > 5);
        }
    }
};

QTEST_MAIN(TestChart)
#include "tst_chart.moc"
