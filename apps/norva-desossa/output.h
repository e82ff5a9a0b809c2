// Where the tool writes: standard output and error, CSV, the pages of a document, and the
// closing line that says what was written. Every write is checked.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTextStream>

#include "core/output_file.h"
#include "db/query.h"
#include "report_engine/document.h"

namespace norva::desossa {

// The standard output, every write checked: a full disk or a closed pipe is a failure.
core::StandardOutput& standardOutput();
QTextStream& out();
QTextStream& err();

// Bytes to the standard output after what the text stream holds, every write checked.
void writeStandardOutput(const QByteArray& bytes);

// Where a command says what it wrote: on standard error when the output itself went to
// standard output.
QTextStream& closingLine(const QString& output);

// Without a file or with "-": standard output.
bool toStandardOutput(const QString& output);

// Appends a value as a CSV field: numbers as their shortest exact text, '.' as the decimal
// point; text quoted where it must be.
void appendCsvField(QByteArray& out, const db::Value& value);
// A query's rows as CSV: '.' decimals that read back to the same double, ISO dates.
void writeCsvHeader(QByteArray& out, const db::Query& q, bool withRun);
void writeCsvRows(QByteArray& out, const db::Query& q, int run);

// CSV bytes to standard output without a file (or with "-"), else in place of the file once
// complete, with the closing line naming `rows`.
void writeCsvBytes(const QByteArray& csv, const QString& output, qsizetype rows);
// A table as CSV, the same way.
void writeCsvOutput(const db::Query& table, const QString& output, qsizetype rows);

// Writes the pages as pdf, png, xlsx or elements (standard output without a file). A device,
// a FIFO or "-" gets the bytes in place, a PNG's pages one after another.
int writeDocument(const engine::Document& document, const QString& format, const QString& output,
                  double dpi);

// The spreadsheet writer prints notes of its own on standard error before it reports a
// failure, which the tool's one line already says: they are held back while a workbook is
// written, and anything else written meanwhile is passed on.
class WriterNotesHeld {
  public:
    WriterNotesHeld();
    ~WriterNotesHeld();
    WriterNotesHeld(const WriterNotesHeld&) = delete;
    WriterNotesHeld& operator=(const WriterNotesHeld&) = delete;

  private:
    std::FILE* held_ = nullptr;
    int saved_ = -1;
};

}  // namespace norva::desossa
