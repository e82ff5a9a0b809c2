// trace: the rows behind every line the report prints.
#include <optional>
#include <vector>

#include "commands.h"
#include "core/output_file.h"
#include "db/database.h"
#include "db/query.h"
#include "output.h"
#include "progress.h"
#include "reports/deboning_yield/report_run.h"
#include "reports/deboning_yield/report_trace.h"
#include "spreadsheet/spreadsheet.h"

namespace norva::desossa {

namespace {

// The trace's rows as CSV, written as they come: to standard output, or to a file that takes
// the target's place once complete.
class TraceCsv : public deboning_yield::DestinoRastreio {
  public:
    // An empty output is stored as "-", the standard output, before start opens the file and
    // buffers the header.
    TraceCsv(const QString& output, bool contrato)
        : path_(output.isEmpty() ? QStringLiteral("-") : output), contrato_(contrato) {
        start();
    }
    void linha(const deboning_yield::LinhaRastreio& l) override {
        // cells_ is cleared instead of rebuilt, so a vector's storage is reused from row to row.
        cells_.clear();
        deboning_yield::celulasRastreio(l, contrato_, cells_);
        for (size_t c = 0; c < cells_.size(); ++c) {
            if (c > 0)
                buffer_ += ',';
            // Rows of a line mostly share their day: its text is made once.
            if (cells_[c].type() == db::Type::DateTime) {
                // A day equal to the previous one reuses its cached text. Only a different value
                // is formatted again, so 1000 rows of one day format it once.
                if (!(cells_[c] == lastDay_)) {
                    lastDay_ = cells_[c];
                    lastDayText_.clear();
                    appendCsvField(lastDayText_, lastDay_);
                }
                buffer_ += lastDayText_;
            } else {
                appendCsvField(buffer_, cells_[c]);
            }
        }
        buffer_ += '\n';
        ++rows_;
        // The buffer goes out once it reaches 1 << 20 = 1048576 bytes, which keeps memory bounded
        // however many rows the trace has.
        if (buffer_.size() >= (1 << 20))
            flush();
    }
    void recomecar() override {
        // A restart cannot be followed once bytes have reached an in-place output such as standard
        // output, since they cannot be taken back. Otherwise the file is dropped and start opens
        // it again, with a fresh header and a zero row count.
        if (file_->inPlace() && written_)
            throw core::Error(
                Texto::tr("A leitura da planta recomeçou depois de linhas já "
                          "escritas na saída: rode o comando de novo."));
        file_.reset();
        start();
    }
    void commit() {
        // Rows still in the buffer go out before the commit; without this flush, up to the last 1
        // MiB of rows would be lost.
        flush();
        file_->commit();
    }
    qsizetype rows() const { return rows_; }

  private:
    void start() {
        // Text already queued on out() goes first, so it reaches standard output ahead of any CSV
        // bytes.
        out().flush();
        file_.emplace(path_);
        buffer_.clear();
        rows_ = 0;
        QStringList names;
        for (const auto& column : deboning_yield::colunasRastreio(contrato_))
            names << column.first;
        // The header is the column names of the chosen layout (contract or not), joined by commas
        // without going through appendCsvField.
        buffer_ = names.join(QLatin1Char(',')).toUtf8() + '\n';
    }
    void flush() {
        file_->write(buffer_);
        // Stays true once any byte has gone out; an empty flush leaves it as it was.
        written_ = written_ || !buffer_.isEmpty();
        buffer_.clear();
    }

    QString path_;
    bool contrato_;
    std::optional<core::OutputFile> file_;
    QByteArray buffer_;
    std::vector<db::Value> cells_;
    db::Value lastDay_;
    QByteArray lastDayText_;
    qsizetype rows_ = 0;
    bool written_ = false;
};

// The trace's rows into a workbook written row by row in constant memory.
class TraceXlsx : public deboning_yield::DestinoRastreio {
  public:
    TraceXlsx(const QString& output, bool contrato) : path_(output), contrato_(contrato) {
        start();
    }
    void linha(const deboning_yield::LinhaRastreio& l) override {
        cells_.clear();
        deboning_yield::celulasRastreio(l, contrato_, cells_);
        writer_->addRow(cells_);
    }
    void recomecar() override {
        // Unlike the CSV, no check is made here: the writer is dropped and a new one starts again
        // with the header columns.
        writer_.reset();
        start();
    }
    void commit() { writer_->commit(); }
    int rows() const { return writer_->rows(); }

  private:
    void start() {
        writer_.emplace(path_, QStringLiteral("Relatório"), true,
                        deboning_yield::colunasRastreio(contrato_));
    }

    QString path_;
    bool contrato_;
    std::optional<spreadsheet::XlsxRowWriter> writer_;
    std::vector<db::Value> cells_;
};

// Shows on the progress line how many rows went to the output.
class RowsShown : public deboning_yield::DestinoRastreio {
  public:
    // Wraps another destination: each line is passed on first and only then counted for the
    // progress line.
    RowsShown(deboning_yield::DestinoRastreio& to, Progress& progress)
        : to_(to), progress_(progress) {}
    void linha(const deboning_yield::LinhaRastreio& l) override {
        to_.linha(l);
        if (progress_.enabled())
            progress_.show(Texto::tr("Linhas gravadas"), ++rows_);
    }
    void recomecar() override {
        // The count starts over with the destination, so the progress line shows the rows of the
        // current attempt only.
        rows_ = 0;
        to_.recomecar();
    }

  private:
    deboning_yield::DestinoRastreio& to_;
    Progress& progress_;
    qint64 rows_ = 0;
};

int trace(const QCommandLineParser& parser) {
    // Every argument is checked before the plant is opened.
    const auto [format, output] = formatAndOutput(
        parser, {"csv", "xlsx"}, Texto::tr("Formato desconhecido: '%1' (csv ou xlsx)"), "csv");
    // Left empty unless --product is given.
    std::optional<double> produto;
    if (parser.isSet(QStringLiteral("product")))
        produto = numberOption(parser, QStringLiteral("product"));

    deboning_yield::ParametrosRelatorio p;
    p.filtros = readFilters(parser, &p.textoOrdens);
    p.recepcaoProduto = codeOption(parser, QStringLiteral("reception"));
    p.quebraContrato = parser.isSet(QStringLiteral("contract"));

    db::Database database;
    // No user is passed, so openSession runs no user statement for trace.
    openSession(database, parser, p.filtros.empresa, QString());
    checkLine(p.filtros);
    deboning_yield::completarParametros(p);
    deboning_yield::RecorteRastreio recorte;
    recorte.produto = produto;
    Progress progress(quiet(parser));
    qsizetype linhas = 0;
    if (format == QLatin1String("xlsx")) {
        TraceXlsx destino(output, p.quebraContrato);
        {
            // The spreadsheet writer's notes stay held through both the trace and the commit, and
            // are released before the row count and the closing line.
            const WriterNotesHeld notes;
            {
                // The reading progress and the row counter end with this block, before the line is
                // cleared, so nothing redraws it after clear.
                const auto reading = readingProgress(database, progress);
                RowsShown shown(destino, progress);
                deboning_yield::rastrear(p, recorte, shown);
            }
            progress.clear();
            destino.commit();
        }
        linhas = destino.rows();
    } else {
        TraceCsv destino(output, p.quebraContrato);
        {
            const auto reading = readingProgress(database, progress);
            RowsShown shown(destino, progress);
            deboning_yield::rastrear(p, recorte, shown);
        }
        progress.clear();
        destino.commit();
        linhas = destino.rows();
        // CSV on standard output gets no closing line, so what the command prints is only the
        // rows.
        if (toStandardOutput(output))
            return Ok;
    }
    closingLine(output) << Texto::tr("%1 linha(s) gravada(s) em %2").arg(linhas).arg(output)
                        << "\n";
    return Ok;
}

}  // namespace

const Command& traceCommand() {
    static const Command command = {
        "trace",
        QT_TRANSLATE_NOOP("norva_desossa",
                          "Lista as pesagens, lotes, condenações e entradas de estoque que formam "
                          "cada linha impressa do relatório Rendimento Desossa."),
        {},
        join(
            {filterOptions(true),
             {{"product", QT_TRANSLATE_NOOP("norva_desossa", "CODIGO"),
               QT_TRANSLATE_NOOP("norva_desossa", "só as linhas deste produto")},
              contractOption(),
              {"format", "csv|xlsx", QT_TRANSLATE_NOOP("norva_desossa", "formato de saída"), "csv"},
              outputOption()}}),
        trace,
    };
    return command;
}

}  // namespace norva::desossa
