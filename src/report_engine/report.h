#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/datetime.h"
#include "core/error.h"
#include "core/format_settings.h"
#include "report_engine/chart.h"
#include "report_engine/definition.h"
#include "report_engine/document.h"

namespace norva::engine {

// A definition that cannot be filled (unknown name, a band that can never fit on a page), an
// output that cannot be written, or a fill that was stopped.
class EngineError : public core::Error {
  public:
    using core::Error::Error;
};

class FillCancelled : public EngineError {
  public:
    FillCancelled();
};

// Where a report goes, by the names report windows set: "Screen", "Printer", "PDFFile" (any case).
enum class Device { Screen, Printer, PdfFile };
std::optional<Device> deviceFromName(const QString& name);
QString deviceName(Device device);

struct FillOptions {
    // Print date and time shown by system variables; now when unset.
    std::optional<core::DateTime> printDateTime;
    std::optional<core::FormatSettings> formatSettings;  // the process settings when unset
    // Called after each finished page with the number of pages so far; returning false
    // stops the fill with FillCancelled.
    std::function<bool(int pages)> progress;
};

// The run-time side of a report: an immutable definition tree plus what callbacks change
// (captions, visibility, check marks), the callbacks themselves and the sums. Bands and
// components of the whole tree, sub-reports included, are addressed by their unique names.
// Captions and visibility persist from one band to the next and from one fill to the next.
class Report {
  public:
    using Callback = std::function<void(Report&)>;

    // Raises EngineError for duplicate or empty names and malformed definitions.
    explicit Report(std::shared_ptr<const ReportDefinition> definition);
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    const ReportDefinition& definition() const { return *definition_; }

    // Callbacks. onStart runs once before the first page; onBeforePrint before a band's
    // components print (it may hide the band); onPrint when a visible component is about to
    // print, after its band's before-print. Unknown names raise EngineError.
    void onStart(Callback callback);
    void onBeforePrint(const QString& bandName, Callback callback);
    void onPrint(const QString& componentName, Callback callback);

    // State that callbacks change. Names of bands and components; unknown ones raise.
    void setCaption(const QString& name, const QString& caption);
    // A caption computed from a number: exports see `value` (a real number) in its place,
    // shown with `mask`, the display mask the caption was formatted with.
    void setCaption(const QString& name, const QString& caption, const db::Value& value,
                    const QString& mask = QString());
    QString caption(const QString& name) const;
    void setVisible(const QString& name, bool visible);
    bool isVisible(const QString& name) const;
    void setChecked(const QString& name, bool checked);
    bool isChecked(const QString& name) const;
    // What a data text prints for a text value: `show` of it (say, a statement's code in the
    // session's language). The element carries the shown text as its value too; unset, the
    // value prints as it is.
    void setValueText(const QString& name, std::function<QString(const QString&)> show);
    // The data a chart component draws from now on; until it has some it draws nothing.
    void setChart(const QString& name, ChartData data);
    // The data key of a band: every element the band prints from then on carries it
    // (Element::dataKey). Callbacks set it before the band prints; it stays until changed.
    void setDataKey(const QString& bandName, const QVariantMap& key);
    // Current value of a sum component (0 before it has counted a row).
    double sumValue(const QString& name) const;

    // What a data text bound to the field `name` shows while its pipeline has no row (say, the
    // run's filters in the page header of a report that found nothing); null when unset.
    // Names without regard to case.
    void setParameter(const QString& name, const db::Value& value);
    db::Value parameter(const QString& name) const;

    // During a fill: 1-based page being filled; 0 outside a fill.
    int currentPage() const;

    Device device() const { return device_; }
    void setDevice(Device device) { device_ = device; }
    // Raises EngineError for a name that is not a device.
    void setDeviceType(const QString& name);

    // Walks the pipelines and lays out the pages. Raises EngineError (bad definition, a band
    // that can never fit, a missing field) or FillCancelled; callbacks' exceptions pass through.
    Document fill(const FillOptions& options = {});

    struct State;

  private:
    friend class Filler;
    State& state(const QString& name);
    const State& state(const QString& name) const;

    std::shared_ptr<const ReportDefinition> definition_;
    std::unordered_map<QString, std::unique_ptr<State>> states_;
    std::vector<Callback> startCallbacks_;
    std::unordered_map<QString, db::Value> parameters_;
    Device device_ = Device::Screen;
    class Filler* activeFill_ = nullptr;
};

// Gives every label of the definition, sub-reports included, its caption in the active
// language: the definition holds the source texts, translated in `context`. Captions that
// callbacks set afterwards take their place as usual.
void translateCaptions(Report& report, const char* context);

}  // namespace norva::engine
