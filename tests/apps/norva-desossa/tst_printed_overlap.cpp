// No text of the printed report drawn over another: the demo month rendered to PDF by
// `norva-desossa render`, at scale 1 and at a scale where group weights reach seven digits,
// in both production layouts and two languages, read back glyph by glyph with pdfminer.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "../../support/readers.h"

namespace {

// The tool under test, its path fixed at build time by the NORVA_DESOSSA_PATH definition; every
// render and make-demo below runs it.
const QString kTool = QStringLiteral(NORVA_DESOSSA_PATH);
// A fixed interpreter path: hasPdfminer probes this same interpreter, so the probe and the glyph
// reader see the same installed modules.
const QString kPython = QStringLiteral("/usr/bin/python3");

// For each PDF: how many pairs of glyphs from different texts overlap, on which pages, and a
// few of them. A text is what one drawing call wrote (one BT … ET block of the writer); two
// of its own glyphs may touch through kerning. Glyph boxes are pdfminer's: the advance width
// across, the font's descent to ascent up. PDFs are read in parallel.
const char* const kGlyphReader = R"PY(
import sys, json, logging
from multiprocessing import Pool
from pdfminer.pdfpage import PDFPage
from pdfminer.pdfinterp import PDFResourceManager, PDFPageInterpreter
from pdfminer.converter import PDFPageAggregator
from pdfminer.layout import LTChar

TOLERANCE = 0.01  # points
logging.disable(logging.DEBUG)  # pdfminer asks for every token otherwise

class Interpreter(PDFPageInterpreter):
    texts = 0
    def do_BT(self):
        Interpreter.texts += 1
        super().do_BT()

class Collector(PDFPageAggregator):
    def render_char(self, *args, **kwargs):
        advance = super().render_char(*args, **kwargs)
        self.cur_item._objs[-1].text_id = Interpreter.texts
        return advance

def check(path):
    resources = PDFResourceManager(caching=True)
    device = Collector(resources, laparams=None)
    interpreter = Interpreter(resources, device)
    pairs, pages, examples = 0, set(), []
    with open(path, "rb") as f:
        for number, page in enumerate(PDFPage.get_pages(f), 1):
            interpreter.process_page(page)
            glyphs = [c for c in device.get_result() if isinstance(c, LTChar)]
            text = {}
            for c in glyphs:
                text[c.text_id] = text.get(c.text_id, "") + c.get_text()
            boxes = sorted((c.x0, c.x1, c.y0, c.y1, c.text_id)
                           for c in glyphs if c.get_text().strip())
            active = []
            for b in boxes:
                active = [a for a in active if a[1] > b[0] + TOLERANCE]
                for a in active:
                    if (a[4] != b[4] and min(a[1], b[1]) - max(a[0], b[0]) > TOLERANCE
                            and min(a[3], b[3]) - max(a[2], b[2]) > TOLERANCE):
                        pairs += 1
                        pages.add(number)
                        if len(examples) < 10:
                            examples.append([number, text[a[4]], text[b[4]]])
                active.append(b)
    return {"pairs": pairs, "pages": sorted(pages), "examples": examples}

if __name__ == "__main__":
    with Pool() as pool:
        results = pool.map(check, sys.argv[1:])
    print(json.dumps(dict(zip(sys.argv[1:], results))))
)PY";

// One rendered PDF: name labels the data row and, through pdfPath, names the file; plant picks the
// demo folder under work_; arguments follow the arguments every render shares.
struct Case {
    QString name;
    QString plant;  // "scale1" or "scale4"
    // Always --language with its code, then --contract only for the contract layout.
    QStringList arguments;
};

// Absent unless the interpreter starts, imports pdfminer's interpreter module and exits normally
// with status 0 within 30 seconds; a missing interpreter or a timeout counts as absent.
bool hasPdfminer() {
    QProcess probe;
    probe.start(kPython, {QStringLiteral("-c"), QStringLiteral("import pdfminer.pdfinterp")});
    return probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit &&
           probe.exitCode() == 0;
}

}  // namespace

class TestPrintedOverlap : public QObject {
    Q_OBJECT

  private:
    // Holds both demo plants, every rendered PDF and the glyph script; it lives as long as the
    // test object, so the files made in initTestCase stay for every row.
    QTemporaryDir work_;
    // Given to every tool run as XDG_RUNTIME_DIR.
    QTemporaryDir runtime_;
    // The glyph reader's JSON keyed by each PDF path exactly as passed to it, so rows must look
    // results up with the same pdfPath string.
    QJsonObject results_;
    QStringList failures_;  // renders that did not finish well

    // Both layouts in both languages at scale 1; at scale 4, where most group weights of the
    // demo have seven digits before the point, each layout once: the captions are the same at
    // every scale, the figures the same in every language.
    static QList<Case> cases() {
        // Six cases in all: four at scale1 (two layouts times two languages) and two at scale4.
        QList<Case> out;
        // The language word in the name looks only at the first character of the code: "1" gives
        // Portuguese, any other code English.
        const auto add = [&out](const char* plant, bool contract, const char* language) {
            Case c;
            c.plant = QString::fromLatin1(plant);
            c.name = QStringLiteral("%1, %2, %3")
                         .arg(c.plant,
                              contract ? QStringLiteral("contract") : QStringLiteral("production"),
                              QLatin1String(*language == '1' ? "Portuguese" : "English"));
            c.arguments = {"--language", QString::fromLatin1(language)};
            if (contract)
                c.arguments << QStringLiteral("--contract");
            out << c;
        };
        // Layout is the outer loop, so rows come as production Portuguese, production English,
        // contract Portuguese, contract English.
        for (const bool contract : {false, true})
            for (const char* language : {"1", "3"})
                add("scale1", contract, language);
        // At scale4 production is read in Portuguese and contract in English, so each layout and
        // each language meets the seven-digit weights once.
        add("scale4", false, "1");
        add("scale4", true, "3");
        return out;
    }

    // "scale1, contract, English" becomes scale1-contract-English.pdf in work_; the same string is
    // the render's -o, a reader argument and the key into results_.
    QString pdfPath(const Case& c) const {
        return work_.filePath(QString(c.name).replace(QStringLiteral(", "), QStringLiteral("-")) +
                              QStringLiteral(".pdf"));
    }

    // Runs the commands at most `parallel` at a time; the failures' stderr, one per command.
    QStringList runAll(const QList<QStringList>& commands) {
        // Copied per call, so the runtime folder is set only for these child processes and not for
        // the test itself.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        // At least two at a time even where Qt reports one core; commands run in batches of this
        // size, each batch awaited fully before the next starts.
        const int parallel = std::max(2, QThread::idealThreadCount());
        QStringList failures;
        for (qsizetype from = 0; from < commands.size(); from += parallel) {
            // Owns the batch's processes; they are destroyed when the batch's loop pass ends,
            // after each has been waited on.
            std::vector<std::unique_ptr<QProcess>> running;
            for (qsizetype i = from; i < std::min(commands.size(), from + parallel); ++i) {
                auto process = std::make_unique<QProcess>();
                process->setProcessEnvironment(env);
                process->start(kTool, commands[i]);
                running.push_back(std::move(process));
            }
            for (auto& process : running) {
                // Ten minutes per command; a command that did not start, timed out, crashed or
                // exited non-zero yields one entry of its arguments joined by spaces, a colon and
                // its stderr.
                if (!process->waitForFinished(600000) ||
                    process->exitStatus() != QProcess::NormalExit || process->exitCode() != 0)
                    failures << process->arguments().join(' ') + ": " +
                                    QString::fromUtf8(process->readAllStandardError());
            }
        }
        // Empty only when every command exited normally with status 0.
        return failures;
    }

    // Writes the script into work_ and reads every given PDF in one interpreter run; an empty
    // object comes back when the script cannot be written, the reader runs past twenty minutes or
    // exits non-zero, and callers treat empty as failure.
    QJsonObject readGlyphs(const QStringList& pdfs) {
        // Rewritten at the same path on each call, since readerFindsOverlaps calls this again
        // after initTestCase.
        const QString script = work_.filePath(QStringLiteral("glyphs.py"));
        QFile file(script);
        if (!file.open(QIODevice::WriteOnly) || file.write(kGlyphReader) < 0)
            return {};
        file.close();
        QProcess reader;
        // The script path comes first, so the script's argument list holds only the PDFs, which
        // also become the keys of its JSON.
        reader.start(kPython, QStringList{script} + pdfs);
        if (!reader.waitForFinished(1200000) || reader.exitCode() != 0) {
            // The reader's traceback goes to the test log, since the empty result alone would not
            // say why.
            qWarning("%s", reader.readAllStandardError().constData());
            return {};
        }
        // Output that is not a JSON object also gives an empty object.
        return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
    }

  private slots:
    // The order matters: both plants must exist before any render, and every render must end
    // before the PDFs are read.
    void initTestCase() {
        QVERIFY(work_.isValid());
        QVERIFY(runtime_.isValid());
        // Every later step needs pdfminer; the macro is given the probe's answer and what to
        // install.
        NORVA_REQUIRE_READER(hasPdfminer(), "/usr/bin/python3 with pdfminer (python3-pdfminer)");
        // Both demo plants are built in one batch, scale 1 and scale 4, each in its own folder
        // named like Case::plant.
        failures_ =
            runAll({{"make-demo", work_.filePath(QStringLiteral("scale1")), "--scale", "1"},
                    {"make-demo", work_.filePath(QStringLiteral("scale4")), "--scale", "4"}});
        // With a plant missing every render would fail, so the run stops here with the demo's
        // stderr.
        QVERIFY2(failures_.isEmpty(), qPrintable(failures_.join('\n')));

        QList<QStringList> renders;
        QStringList pdfs;
        // Each case shares company, demo month and user, then adds its own language and layout
        // arguments after -o.
        for (const Case& c : cases()) {
            renders << QStringList{"render",
                                   "--db",
                                   work_.filePath(c.plant),
                                   "--company",
                                   "1",
                                   "--from",
                                   "2026-11-01",
                                   "--to",
                                   "2026-11-30",
                                   "--user",
                                   "Ana Auditora",
                                   "-o",
                                   pdfPath(c)} +
                           c.arguments;
            pdfs << pdfPath(c);
        }
        // Render failures are kept in failures_ rather than verified here; noGlyphOverlaps reports
        // them on every row.
        failures_ = runAll(renders);
        results_ = readGlyphs(pdfs);
        // Empty means the reader failed as a whole, whatever any single PDF held.
        QVERIFY(!results_.isEmpty());
    }

    // The reader itself: two texts drawn over each other are found, two side by side are not.
    void readerFindsOverlaps() {
        const QString path = work_.filePath(QStringLiteral("reader.pdf"));
        {
            // The inner scope ends the painter and the writer, so the PDF is complete on disk
            // before the reader opens it.
            QPdfWriter writer(path);
            QPainter painter(&writer);
            QFont font(QStringLiteral("Liberation Sans"));
            font.setPointSizeF(8);
            painter.setFont(font);
            const QFontMetricsF metrics(font, &writer);
            // The first text's advance in the writer's device units, the same units drawText
            // positions use.
            const double width = metrics.horizontalAdvance(QStringLiteral("1,210,922.120"));
            // Four separate drawText calls, so the reader sees four texts with distinct ids.
            painter.drawText(QPointF(1000, 1000), QStringLiteral("1,210,922.120"));
            // Starts halfway across the first text on the same baseline, so their glyph boxes must
            // overlap.
            painter.drawText(QPointF(1000 + width / 2, 1000), QStringLiteral("18.000"));
            painter.drawText(QPointF(1000, 3000), QStringLiteral("42,122.920"));
            // Starts exactly where the third text's advance ends: the boxes touch but share no
            // width beyond the reader's 0.01-point tolerance.
            painter.drawText(
                QPointF(1000 + metrics.horizontalAdvance(QStringLiteral("42,122.920")), 3000),
                QStringLiteral("18.009"));
        }
        const QJsonObject found = readGlyphs({path}).value(path).toObject();
        // At least one pair must come from the first two texts, or the reader misses real
        // overlaps.
        QVERIFY2(found.value("pairs").toInt() > 0, qPrintable(QJsonDocument(found).toJson()));
        // Each example is page, earlier text, later text in x order; the side-by-side pair would
        // list the text starting "42," first, so no example may.
        for (const QJsonValue& example : found.value("examples").toArray())
            QVERIFY2(!example.toArray().at(1).toString().startsWith(QStringLiteral("42,")),
                     qPrintable(QJsonDocument(found).toJson()));
    }

    // One row per case, labelled by its name, holding the path used as the key into results_.
    void noGlyphOverlaps_data() {
        QTest::addColumn<QString>("pdf");
        for (const Case& c : cases())
            QTest::newRow(qPrintable(c.name)) << pdfPath(c);
    }
    void noGlyphOverlaps() {
        QFETCH(QString, pdf);
        // Any failed render fails every row, with the failed commands' stderr in the message.
        QVERIFY2(failures_.isEmpty(), qPrintable(failures_.join('\n')));
        // A PDF absent from the reader's output gives an empty object, reported as not read.
        const QJsonObject result = results_.value(pdf).toObject();
        QVERIFY2(!result.isEmpty(), qPrintable(pdf + QStringLiteral(" was not read")));
        // Zero pairs across all pages; otherwise the message gives the count, the pages and up to
        // ten example pairs of texts.
        QVERIFY2(
            result.value("pairs").toInt() == 0,
            qPrintable(QStringLiteral("%1 pairs of glyphs overlap on pages %2, such as %3")
                           .arg(result.value("pairs").toInt())
                           .arg(QString::fromUtf8(QJsonDocument(result.value("pages").toArray())
                                                      .toJson(QJsonDocument::Compact)))
                           .arg(QString::fromUtf8(QJsonDocument(result.value("examples").toArray())
                                                      .toJson(QJsonDocument::Compact)))));
    }
};

// A GUI-capable main, which QPainter and QFontMetricsF in readerFindsOverlaps need, unlike the
// render test's GUI-less main.
QTEST_MAIN(TestPrintedOverlap)
#include "tst_printed_overlap.moc"
