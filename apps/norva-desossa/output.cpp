/*
 * Writes the tool's results to files or to standard output: CSV built in memory from query rows,
 * and rendered documents as PDF, XLSX, PNG pages or a text dump of the printed pages, through
 * core::OutputFile writes and commits. Status lines normally go to standard output, but
 * closingLine sends them to standard error when the data itself goes to standard output, so the
 * two never mix. WriterNotesHeld redirects file descriptor 2 into a temporary file while the XLSX
 * writer runs, and on destruction replays only the lines that do not start with "[ERROR]" or
 * "[WARNING]".
 */
#include "output.h"

#include <unistd.h>

#include <QBuffer>
#include <QFileInfo>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "options.h"
#include "report_engine/render.h"
#include "spreadsheet/document_xlsx.h"

namespace norva::desossa {

core::StandardOutput& standardOutput() {
    // Function-local statics: out() and writeStandardOutput share this one device for the whole
    // run.
    static core::StandardOutput device;
    return device;
}

QTextStream& out() {
    static QTextStream stream(&standardOutput());
    return stream;
}

QTextStream& err() {
    static QTextStream stream(stderr);
    return stream;
}

void writeStandardOutput(const QByteArray& bytes) {
    // Flushing out() first makes text already buffered there come before these bytes.
    out().flush();
    core::OutputFile output(QStringLiteral("-"));
    output.write(bytes);
    output.commit();
}

bool toStandardOutput(const QString& output) {
    // An empty output counts as standard output, matching formats allowed to omit -o.
    return output.isEmpty() || core::isStandardOutput(output);
}

QTextStream& closingLine(const QString& output) {
    return toStandardOutput(output) ? err() : out();
}

void appendCsvField(QByteArray& out, const db::Value& value) {
    switch (value.type()) {
        case db::Type::Null:
            return;
        case db::Type::Integer: {
            // 24 characters hold any 64-bit integer with its sign.
            char buffer[24];
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, value.toInt());
            out.append(buffer, int(result.ptr - buffer));
            return;
        }
        case db::Type::Double: {
            // Shortest text that reads back as the same double, '.' as the decimal point.
            char buffer[32];
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, value.toDouble());
            out.append(buffer, int(result.ptr - buffer));
            return;
        }
        case db::Type::DateTime:
            out += value.toDateTime().toIso().toUtf8();
            return;
        case db::Type::Boolean:
            out += value.toBool() ? '1' : '0';
            return;
        case db::Type::Text:
            break;
    }
    // Text is quoted only when it holds a comma, a quote, CR or LF, with inner quotes doubled: a"b
    // becomes "a""b". Nulls give an empty field; dates are written unquoted as ISO text.
    QByteArray text = value.toString().toUtf8();
    if (text.contains(',') || text.contains('"') || text.contains('\n') || text.contains('\r')) {
        text.replace("\"", "\"\"");
        text = '"' + text + '"';
    }
    out += text;
}

namespace {

// "report.png" → "report-3.png".
QString pagePath(const QString& path, int page) {
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    // "out/report.png" with page 3 gives "out/report-3.png", "report" gives "report-3", and
    // "a.tar.gz" gives "a.tar-3.gz", since suffix() is only the last extension.
    const QString base = suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
    return QStringLiteral("%1-%2%3").arg(base).arg(page).arg(
        suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
}

// One page as PNG bytes.
QByteArray pageImage(const engine::Document& document, int page, double dpi) {
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    if (!engine::renderPageImage(document, page, dpi).save(&png, "PNG"))
        throw core::Error(Texto::tr("Não foi possível gerar a imagem da página %1.").arg(page + 1));
    return png.data();
}

// The numbered pages an earlier, longer run left past `pageCount` ("report-5.png" on after a
// run of four), up to the first number missing; only regular files.
QStringList removeStalePages(const QString& output, int pageCount) {
    QStringList removed;
    for (int page = pageCount + 1;; ++page) {
        const QString path = pagePath(output, page);
        const QFileInfo info(path);
        // Stops at the first missing number, at a symbolic link or at anything that is not a
        // regular file; later pages are left alone.
        if (info.isSymLink() || !info.isFile())
            break;
        if (::unlink(QFile::encodeName(path).constData()) != 0)
            throw core::WriteError(
                Texto::tr("As páginas novas foram gravadas, mas não foi possível remover a "
                          "página antiga '%1': %2")
                    .arg(path, core::systemReason(errno)));
        removed << path;
    }
    return removed;
}

}  // namespace

void writeCsvHeader(QByteArray& out, const db::Query& q, bool withRun) {
    QStringList names;
    if (withRun)
        names << QStringLiteral("RUN");
    for (int c = 0; c < q.fieldCount(); ++c)
        names << q.fieldName(c).toUpper();
    out += names.join(QLatin1Char(',')).toUtf8() + '\n';
}

void writeCsvRows(QByteArray& out, const db::Query& q, int run) {
    for (int r = 0; r < q.recordCount(); ++r) {
        // A run of 0 or less adds no leading column, matching writeCsvHeader with withRun false.
        if (run > 0)
            out += QByteArray::number(run) + ',';
        for (int c = 0; c < q.fieldCount(); ++c) {
            if (c > 0)
                out += ',';
            appendCsvField(out, q.value(r, c));
        }
        out += '\n';
    }
}

// `rows` is used only in the message; nothing reports a count when the CSV goes to standard
// output.
void writeCsvBytes(const QByteArray& csv, const QString& output, qsizetype rows) {
    if (toStandardOutput(output)) {
        writeStandardOutput(csv);
        return;
    }
    core::OutputFile file(output);
    file.write(csv);
    file.commit();
    out() << Texto::tr("%1 linha(s) gravada(s) em %2").arg(rows).arg(output) << "\n";
}

void writeCsvOutput(const db::Query& table, const QString& output, qsizetype rows) {
    QByteArray csv;
    writeCsvHeader(csv, table, false);
    writeCsvRows(csv, table, 0);
    writeCsvBytes(csv, output, rows);
}

WriterNotesHeld::WriterNotesHeld() {
    // Flushing first keeps earlier text out of the capture. If tmpfile or dup2 fails, saved_ ends
    // at -1 and stderr is left as it was.
    std::fflush(stderr);
    held_ = std::tmpfile();
    saved_ = held_ ? ::dup(STDERR_FILENO) : -1;
    if (saved_ >= 0 && ::dup2(::fileno(held_), STDERR_FILENO) < 0) {
        ::close(saved_);
        saved_ = -1;
    }
}

WriterNotesHeld::~WriterNotesHeld() {
    // The flush puts the writer's buffered text into the file before the real stderr is restored
    // and the kept lines are replayed.
    std::fflush(stderr);
    if (saved_ >= 0) {
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        std::rewind(held_);
        char line[1024];
        while (std::fgets(line, sizeof line, held_))
            if (std::strncmp(line, "[ERROR]", 7) != 0 && std::strncmp(line, "[WARNING]", 9) != 0)
                std::fputs(line, stderr);
    }
    if (held_)
        std::fclose(held_);
}

int writeDocument(const engine::Document& document, const QString& format, const QString& output,
                  double dpi) {
    QString written = output;
    QStringList removed;
    // Any format other than pdf, xlsx or png falls to the text dump of the printed pages.
    if (format == QLatin1String("pdf")) {
        engine::writePdf(document, output);
    } else if (format == QLatin1String("xlsx")) {
        const WriterNotesHeld notes;
        spreadsheet::writeDocumentXlsx(document, output, QStringLiteral("Report"));
    } else if (format == QLatin1String("png")) {
        // When writesInPlace holds for the target, every page's PNG goes into that one output, one
        // after another, with no page numbers in the name.
        if (core::writesInPlace(output)) {
            core::OutputFile file(output);
            for (int i = 0; i < document.pageCount(); ++i)
                file.write(pageImage(document, i, dpi));
            file.commit();
        } else {
            // Each page's temporary takes its place only once every page is written.
            std::vector<std::unique_ptr<core::OutputFile>> files;
            for (int i = 0; i < document.pageCount(); ++i) {
                files.push_back(std::make_unique<core::OutputFile>(pagePath(output, i + 1)));
                files.back()->write(pageImage(document, i, dpi));
            }
            // Commits start only after every page has rendered, so a render failure leaves earlier
            // files untouched.
            for (auto& file : files)
                file->commit();
            removed = removeStalePages(output, document.pageCount());
            written = pagePath(output, 1);
            // The status names the first page, or the range "report-1.png … report-4.png" for a
            // longer document.
            if (document.pageCount() > 1)
                written += QStringLiteral(" … ") + pagePath(output, document.pageCount());
        }
    } else {
        // The dump ends in a newline unless it is empty. On standard output, the page count goes
        // to standard error and the function returns early.
        QByteArray dump = document.serializePrinted().join(QLatin1Char('\n')).toUtf8();
        if (!dump.isEmpty())
            dump += '\n';
        if (toStandardOutput(output)) {
            writeStandardOutput(dump);
            err() << Texto::tr("%1 página(s)").arg(document.pageCount()) << "\n";
            return Ok;
        }
        core::OutputFile file(output);
        file.write(dump);
        file.commit();
    }
    QTextStream& line = closingLine(output);
    line << Texto::tr("%1 página(s) gravada(s) em %2").arg(document.pageCount()).arg(written);
    if (!removed.isEmpty()) {
        // Shows one path for a single removed page, or "first … last" for several.
        const QString range = removed.size() == 1
                                  ? removed.first()
                                  : removed.first() + QStringLiteral(" … ") + removed.last();
        line
            << Texto::tr("; %1 página(s) antiga(s) removida(s): %2").arg(removed.size()).arg(range);
    }
    line << "\n";
    return Ok;
}

}  // namespace norva::desossa
