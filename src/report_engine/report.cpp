/*
 * Turns a report definition into a Document of positioned page elements. Report's constructor
 * walks the definition tree through Registrar, which builds one State per non-empty band and per
 * component in a map keyed by lower-cased name. Callers then attach callbacks, captions,
 * visibility, charts and parameters by name. fill() creates a Filler that walks each level's query
 * row by row, detects group breaks, keeps sums, runs callbacks before bands and components print,
 * and places blocks on pages with a moving cursor, breaking or splitting pages as needed.
 * Sub-reports are filled as nested levels at the point in their band where they sit. Page-number
 * variables are written only after the last page exists, once the total is known.
 */
#include "report_engine/report.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/format_datetime.h"
#include "core/format_float.h"
#include "db/query.h"
#include "report_engine/fonts.h"

namespace norva::engine {

// Thrown from finishPage when the progress callback returns false; the message is translated under
// the Report context.
FillCancelled::FillCancelled()
    : EngineError(QCoreApplication::translate("norva::engine::Report",
                                              "Geração do relatório cancelada.")) {}

namespace {

// Tolerance for comparing page coordinates, so rounding in summed heights does not push a block to
// the next page or put a component on the wrong side of a sub-report's top.
constexpr double kEps = 1e-6;

// Decides whether two break-field values belong to the same group. Values of the same type compare
// directly. Non-text values that convert to numbers compare as doubles, so Integer 1 and Double
// 1.0 match. Any other mix, such as Text against Integer, compares their string forms.
bool sameKey(const db::Value& a, const db::Value& b) {
    if (a.type() == b.type()) {
        return a == b;
    }
    // An integer column read once as 1 and once as 1.0 is still the same group.
    double x = 0, y = 0;
    if (a.tryToDouble(x) && b.tryToDouble(y) && a.type() != db::Type::Text &&
        b.type() != db::Type::Text) {
        return x == y;
    }
    return a.toString() == b.toString();
}

// Used only for the error message about an unnamed band; the trailing empty return covers a value
// outside the enum.
QString bandKindName(BandKind kind) {
    switch (kind) {
        case BandKind::PageHeader:
            return QStringLiteral("page header");
        case BandKind::Detail:
            return QStringLiteral("detail");
        case BandKind::PageFooter:
            return QStringLiteral("page footer");
        case BandKind::Summary:
            return QStringLiteral("summary");
        case BandKind::GroupHeader:
            return QStringLiteral("group header");
        case BandKind::GroupFooter:
            return QStringLiteral("group footer");
    }
    return QString();
}

}  // namespace

// Matching ignores case and surrounding spaces, so " PDF " and "PdfFile" both give PdfFile. An
// unknown name gives nullopt, not a default device.
std::optional<Device> deviceFromName(const QString& name) {
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("screen")) {
        return Device::Screen;
    }
    if (n == QLatin1String("printer")) {
        return Device::Printer;
    }
    if (n == QLatin1String("pdffile") || n == QLatin1String("pdf")) {
        return Device::PdfFile;
    }
    return std::nullopt;
}

// Each returned name parses back to the same device through deviceFromName; for example "PDFFile"
// lowers to "pdffile".
QString deviceName(Device device) {
    switch (device) {
        case Device::Screen:
            return QStringLiteral("Screen");
        case Device::Printer:
            return QStringLiteral("Printer");
        case Device::PdfFile:
            return QStringLiteral("PDFFile");
    }
    return QString();
}

// Runtime state of one band or component, stored in states_ under its lower-cased name. A band's
// state has component null; a component's state has both component and its containing band set.
// owner is the definition it belongs to, which may be a sub-report's, so sums can be handled per
// level.
struct Report::State {
    const ReportDefinition* owner = nullptr;
    const Band* band = nullptr;
    const Component* component = nullptr;
    int groupIndex = -1;       // band: the group it heads or foots
    int resetGroupIndex = -1;  // sum reset by group: index in owner's groups
    QString caption;
    db::Value captionValue;  // typed value behind a computed caption; null = the caption
    QString captionMask;
    bool visible = true;
    bool checked = false;
    // Running total of a Sum component; Filler resets and accumulates it, and sumValue reads it.
    double sum = 0;
    // Set only through setChart; while it is null the chart prints nothing.
    std::shared_ptr<const ChartData> chart;
    QVariantMap dataKey;  // band: what its elements were printed from
    // Run with the report before the band prints or the component renders; they may change any
    // state, including this one's visibility.
    std::vector<Callback> callbacks;
    std::function<QString(const QString&)> valueText;  // data text: what a text value shows
};

// ---------------------------------------------------------------------------------------
// Registration and validation of the definition tree.

namespace {

// Walks a definition and its sub-reports once, validating them and adding a State for every
// non-empty band and each of its components. Any problem throws EngineError, so the Report
// constructor fails as a whole.
struct Registrar {
    std::unordered_map<QString, std::unique_ptr<Report::State>>& states;

    // Names are unique regardless of case, so "Total" and "TOTAL" collide.
    QString key(const QString& name) const { return name.toLower(); }

    void fail(const QString& message) const { throw EngineError(message); }

    // An empty band is skipped and gets no State, so naming it later through Report throws. group
    // is the index of the group the band heads or foots, or -1.
    void addBand(const ReportDefinition& def, const Band& band, BandKind expected, int group) {
        if (band.empty()) {
            return;
        }
        if (band.name.isEmpty()) {
            fail(QStringLiteral("Report '%1': a %2 band has no name")
                     .arg(def.name, bandKindName(expected)));
        }
        if (band.height < 0) {
            fail(QStringLiteral("Band '%1' has a negative height").arg(band.name));
        }
        auto state = std::make_unique<Report::State>();
        state->owner = &def;
        state->band = &band;
        state->groupIndex = group;
        state->visible = band.visible;
        insert(band.name, std::move(state));
        for (const Component& c : band.components) {
            addComponent(def, band, c, group);
        }
    }

    void addComponent(const ReportDefinition& def, const Band& band, const Component& c,
                      int group) {
        if (c.name.isEmpty()) {
            fail(QStringLiteral("Band '%1' has a component without a name").arg(band.name));
        }
        if (c.width < 0 || c.height < 0) {
            fail(QStringLiteral("Component '%1' has a negative size").arg(c.name));
        }
        auto state = std::make_unique<Report::State>();
        state->owner = &def;
        state->component = &c;
        state->band = &band;
        state->caption = c.caption;
        state->visible = c.visible;
        state->checked = c.checked;
        // A Sum must name a field. A group reset resolves here to a group index in the owning
        // definition; -1 means the sum restarts once per run of its level.
        if (c.kind == ComponentKind::Sum) {
            if (c.field.isEmpty()) {
                fail(QStringLiteral("Sum '%1' names no field").arg(c.name));
            }
            if (c.sumReset == SumReset::Group) {
                if (c.resetGroup.isEmpty()) {
                    state->resetGroupIndex = group;  // none outside group bands: whole run
                } else {
                    // The named group is looked up case-insensitively among this definition's
                    // groups only, so a sum inside a sub-report cannot restart with a parent's
                    // group.
                    const auto it =
                        std::find_if(def.groups.begin(), def.groups.end(), [&](const Group& g) {
                            return g.name.compare(c.resetGroup, Qt::CaseInsensitive) == 0;
                        });
                    if (it == def.groups.end()) {
                        fail(QStringLiteral("Sum '%1' restarts with unknown group '%2'")
                                 .arg(c.name, c.resetGroup));
                    }
                    state->resetGroupIndex = int(it - def.groups.begin());
                }
            }
        }
        if ((c.kind == ComponentKind::DataText) && c.field.isEmpty()) {
            fail(QStringLiteral("Data text '%1' names no field").arg(c.name));
        }
        // Inserted before recursing into a sub-report, so the child's names go into the same map
        // and must not clash with any name in the parent.
        insert(c.name, std::move(state));
        if (c.kind == ComponentKind::SubReport) {
            if (!c.child) {
                fail(QStringLiteral("Sub-report '%1' has no report").arg(c.name));
            }
            addReport(*c.child);
        }
    }

    // Registration follows print order: page header, group headers outer to inner, detail, group
    // footers inner to outer, summary, page footer. The order only affects which duplicate gets
    // reported. A group without a break field fails even when its bands are empty.
    void addReport(const ReportDefinition& def) {
        addBand(def, def.pageHeader, BandKind::PageHeader, -1);
        for (std::size_t g = 0; g < def.groups.size(); ++g) {
            const Group& group = def.groups[g];
            if (group.breakField.isEmpty()) {
                fail(QStringLiteral("Group '%1' has no break field").arg(group.name));
            }
            addBand(def, group.header, BandKind::GroupHeader, int(g));
        }
        addBand(def, def.detail, BandKind::Detail, -1);
        // Counts down with g-- > 0 so the unsigned index reaches 0 without wrapping.
        for (std::size_t g = def.groups.size(); g-- > 0;) {
            addBand(def, def.groups[g].footer, BandKind::GroupFooter, int(g));
        }
        addBand(def, def.summary, BandKind::Summary, -1);
        addBand(def, def.pageFooter, BandKind::PageFooter, -1);
    }

    // On a duplicate, emplace keeps the existing State and the throw stops registration.
    void insert(const QString& name, std::unique_ptr<Report::State> state) {
        if (!states.emplace(key(name), std::move(state)).second) {
            fail(QStringLiteral("Name '%1' is used twice in the report").arg(name));
        }
    }
};

}  // namespace

// Rejects a null definition and margins that leave no band width or body height, then registers
// everything. definition_ keeps the tree alive, so the States' pointers into it remain usable for
// the Report's life.
Report::Report(std::shared_ptr<const ReportDefinition> definition)
    : definition_(std::move(definition)) {
    if (!definition_) {
        throw EngineError(QStringLiteral("Report without a definition"));
    }
    const PageSetup& p = definition_->page;
    if (p.bandWidth() <= 0 || p.height - p.marginTop - p.marginBottom <= 0) {
        throw EngineError(QStringLiteral("Report '%1': the margins leave no room on the page")
                              .arg(definition_->name));
    }
    Registrar{states_}.addReport(*definition_);
}

Report::~Report() = default;

// Lower-cases the name the same way as Registrar::key. Every name-based accessor goes through
// here, so an unknown name, or the name of an empty band, throws rather than creating state.
Report::State& Report::state(const QString& name) {
    const auto it = states_.find(name.toLower());
    if (it == states_.end()) {
        throw EngineError(QStringLiteral("Report '%1' has no band or component named '%2'")
                              .arg(definition_->name, name));
    }
    return *it->second;
}

// Reuses the non-const lookup; that lookup only finds and never inserts, so the cast writes
// nothing.
const Report::State& Report::state(const QString& name) const {
    return const_cast<Report*>(this)->state(name);
}

// Start callbacks run at the beginning of each fill, before the first page starts, in the order
// they were added.
void Report::onStart(Callback callback) {
    startCallbacks_.push_back(std::move(callback));
}

// Band callbacks run every time the band is about to print, including each page's header and
// footer and each repeated group header. They run before the visibility test, so a callback can
// hide the band for that one print.
void Report::onBeforePrint(const QString& bandName, Callback callback) {
    State& s = state(bandName);
    if (s.component) {
        throw EngineError(QStringLiteral("'%1' is a component, not a band").arg(bandName));
    }
    s.callbacks.push_back(std::move(callback));
}

// Component callbacks run only while the component is visible, and visibility is checked again
// afterwards. A callback can hide the component for this print but cannot unhide it.
void Report::onPrint(const QString& componentName, Callback callback) {
    State& s = state(componentName);
    if (!s.component) {
        throw EngineError(QStringLiteral("'%1' is a band, not a component").arg(componentName));
    }
    s.callbacks.push_back(std::move(callback));
}

// Copied into every element baseElement builds for this band, until it is set again.
void Report::setDataKey(const QString& bandName, const QVariantMap& key) {
    State& s = state(bandName);
    if (s.component) {
        throw EngineError(QStringLiteral("'%1' is a component, not a band").arg(bandName));
    }
    s.dataKey = key;
}

// Clears any typed value and mask, so a Label's element then carries its caption text as its
// value.
void Report::setCaption(const QString& name, const QString& caption) {
    setCaption(name, caption, db::Value(), QString());
}

// A non-null value replaces the caption text as the value of a Label's element. mask replaces the
// component's own mask on that element.
void Report::setCaption(const QString& name, const QString& caption, const db::Value& value,
                        const QString& mask) {
    State& s = state(name);
    s.caption = caption;
    s.captionValue = value;
    s.captionMask = mask;
}

// Applied only to DataText values of Text type, before formatting. Its result becomes both the
// shown text and the element's value.
void Report::setValueText(const QString& name, std::function<QString(const QString&)> show) {
    state(name).valueText = std::move(show);
}

QString Report::caption(const QString& name) const {
    return state(name).caption;
}

void Report::setVisible(const QString& name, bool visible) {
    state(name).visible = visible;
}

bool Report::isVisible(const QString& name) const {
    return state(name).visible;
}

void Report::setChecked(const QString& name, bool checked) {
    state(name).checked = checked;
}

bool Report::isChecked(const QString& name) const {
    return state(name).checked;
}

// The data is stored behind a shared pointer to const. Setting it again, even from a callback,
// affects only later prints.
void Report::setChart(const QString& name, ChartData data) {
    Report::State& s = state(name);
    if (!s.component || s.component->kind != ComponentKind::Chart) {
        throw EngineError(QStringLiteral("'%1' is not a chart").arg(name));
    }
    s.chart = std::make_shared<const ChartData>(std::move(data));
}

// Reads the total at the moment of the call. In a detail callback, report and group sums already
// include the current row, but page sums do not yet.
double Report::sumValue(const QString& name) const {
    const State& s = state(name);
    if (!s.component || s.component->kind != ComponentKind::Sum) {
        throw EngineError(QStringLiteral("'%1' is not a sum").arg(name));
    }
    return s.sum;
}

// Names are case-insensitive. fieldValue also reads parameters in place of fields when a level has
// no current row.
void Report::setParameter(const QString& name, const db::Value& value) {
    parameters_[name.toLower()] = value;
}

// A missing parameter reads as a null Value, not an error.
db::Value Report::parameter(const QString& name) const {
    const auto it = parameters_.find(name.toLower());
    return it == parameters_.end() ? db::Value() : it->second;
}

// On an unknown name it throws and leaves the current device unchanged.
void Report::setDeviceType(const QString& name) {
    const auto device = deviceFromName(name);
    if (!device) {
        throw EngineError(QStringLiteral("Unknown report device '%1'").arg(name));
    }
    device_ = *device;
}

// ---------------------------------------------------------------------------------------
// Fill.

class Filler {
  public:
    // Uses the format settings and print time from options when given, else the global settings
    // and the current time, so every element in one fill shows the same print time. All Sum states
    // are grouped by their owning definition, so each level resets and accumulates only its own
    // sums.
    Filler(Report& report, const FillOptions& options)
        : report_(report),
          root_(report.definition()),
          page_(root_.page),
          fs_(options.formatSettings ? *options.formatSettings : core::formatSettings()),
          printTime_(options.printDateTime ? *options.printDateTime : core::DateTime::now()),
          progress_(options.progress) {
        for (auto& [name, state] : report_.states_) {
            if (state->component && state->component->kind == ComponentKind::Sum) {
                sums_[state->owner].push_back(state.get());
            }
        }
    }

    // The page footer's height is reserved once: contentBottom_ is both where the body must stop
    // and where the footer is placed. After the root level fills, the last page is finished
    // (footer drawn, progress reported), and page variables are resolved with the final count.
    Document run() {
        doc_.name = root_.name;
        doc_.page = page_;
        doc_.info.title = root_.name;
        doc_.info.created = printTime_;
        footerHeight_ = root_.pageFooter.empty() ? 0.0 : root_.pageFooter.height;
        contentBottom_ = page_.height - page_.marginBottom - footerHeight_;
        for (const auto& callback : report_.startCallbacks_) {
            callback(report_);
        }
        fillLevel(root_, page_.marginLeft, true);
        finishPage();
        resolvePageVariables();
        return std::move(doc_);
    }

    // Counts pages started so far, including the one being filled.
    int currentPage() const { return doc_.pageCount(); }

  private:
    // One level being filled: the root report or an active sub-report. open marks the groups whose
    // header has printed and whose footer has not, which lets startPage reprint those headers.
    struct Level {
        const ReportDefinition* def = nullptr;
        db::Query* query = nullptr;
        double x = 0;  // page x of the level's band origin
        std::vector<bool> open;
    };

    struct Block {
        std::vector<Element> elements;  // y relative to the block's top
        double height = 0;
    };

    // A missing or inactive query counts as zero rows.
    static int rowCount(const Level& level) {
        return level.query && level.query->active() ? level.query->recordCount() : 0;
    }

    // With no usable row, the field name is read as a report parameter, so bands printed for an
    // empty level, such as a summary, can still show values.
    db::Value fieldValue(const Level& level, const QString& field) const {
        if (!level.query || !level.query->active() || level.query->isEmpty()) {
            return report_.parameter(field);
        }
        return level.query->fieldByName(field);
    }

    void runCallbacks(Report::State& state) {
        for (const auto& callback : state.callbacks) {
            callback(report_);
        }
    }

    // -- levels ---------------------------------------------------------------------------

    void fillLevel(const ReportDefinition& def, double x, bool startsDocument) {
        // fillLevel pushes the level on levels_ for the length of its fill. The scope guard pops
        // it even when an exception escapes, so startPage always sees the chain of active levels,
        // outermost first.
        Level level;
        level.def = &def;
        level.query = def.pipeline;
        level.x = x;
        level.open.assign(def.groups.size(), false);
        levels_.push_back(&level);
        const auto pop = qScopeGuard([this] { levels_.pop_back(); });

        // Break columns are resolved by name only when there are rows, so a wrong break field
        // fails only for a non-empty level.
        const int rows = rowCount(level);
        const int groupCount = int(def.groups.size());
        std::vector<int> breakColumns;
        if (rows > 0) {
            level.query->setRecNo(0);
            for (const Group& g : def.groups) {
                const int column = level.query->fieldIndex(g.breakField);
                if (column < 0) {
                    throw EngineError(QStringLiteral("Group '%1': field '%2' not found")
                                          .arg(g.name, g.breakField));
                }
                breakColumns.push_back(column);
            }
        }
        // Report-wide sums, and group sums with no group to restart on, start over at each run of
        // this level; for a sub-report that is each time its parent band prints it.
        resetSums(def, [](const Report::State& s) {
            return s.component->sumReset == SumReset::Report ||
                   (s.component->sumReset == SumReset::Group && s.resetGroupIndex < 0);
        });
        // Only the root level starts a page; sub-reports continue on the current page.
        if (startsDocument) {
            startPage();
        }

        // breakAt is the outermost group whose key differs from the previous row; row 0 opens
        // every group. Example with groups Region and City: rows (N,A) then (N,B) give breakAt 1
        // on the second row, so only City closes and reopens.
        for (int row = 0; row < rows; ++row) {
            int breakAt = row == 0 ? 0 : groupCount;
            for (int g = 0; row > 0 && g < groupCount; ++g) {
                if (!sameKey(level.query->value(row, breakColumns[g]),
                             level.query->value(row - 1, breakColumns[g]))) {
                    breakAt = g;
                    break;
                }
            }
            if (row > 0 && breakAt < groupCount) {
                // Footers print with the previous row current, so they show the closing group's
                // values, innermost first.
                level.query->setRecNo(row - 1);
                for (int g = groupCount - 1; g >= breakAt; --g) {
                    printBand(level, def.groups[g].footer);
                    level.open[g] = false;
                }
            }
            level.query->setRecNo(row);
            if (breakAt < groupCount) {
                startGroups(level, breakAt, row, breakColumns);
            }
            // Report and group sums add the row before its detail prints, so a Sum in the detail
            // shows the running total including this row.
            accumulate(level, false);
            printBand(level, def.detail);
            // A row counts on the page its detail landed on.
            accumulate(level, true);
        }
        if (rows > 0) {
            level.query->setRecNo(rows - 1);
            for (int g = groupCount - 1; g >= 0; --g) {
                printBand(level, def.groups[g].footer);
                level.open[g] = false;
            }
        }
        // The summary prints after all footers. For an empty level it prints only when
        // summaryWhenEmpty is set.
        if (rows > 0 || def.summaryWhenEmpty) {
            printBand(level, def.summary);
        }
    }

    // Before opening groups from 'from' inward: any newPage flag among them forces a break.
    // Otherwise the outermost keepTogether group moves to a fresh page when its estimate does not
    // fit the rest of this page but does fit a fresh one. Nothing breaks when already at the page
    // top.
    void startGroups(Level& level, int from, int row, const std::vector<int>& breakColumns) {
        const auto& groups = level.def->groups;
        bool newPage = false;
        int keepFrom = -1;
        for (int g = from; g < int(groups.size()); ++g) {
            newPage = newPage || groups[g].newPage;
            if (groups[g].keepTogether && keepFrom < 0) {
                keepFrom = g;
            }
        }
        if (!atPageTop()) {
            if (newPage) {
                newPageBreak();
            } else if (keepFrom >= 0) {
                // The group's height is estimated from its rows and the bands' own heights;
                // a group that could not fit on a fresh page anyway just flows.
                const double needed = estimateGroupHeight(level, from, keepFrom, row, breakColumns);
                // A fresh page's body is estimated with the page header's defined height only;
                // repeated group headers are not subtracted.
                const double freshBody = contentBottom_ - page_.marginTop - root_.pageHeader.height;
                if (needed > contentBottom_ - y_ + kEps && needed <= freshBody + kEps) {
                    newPageBreak();
                }
            }
        }
        // Each opened group resets its group sums before its header prints, so a Sum in that
        // header reads zero.
        for (int g = from; g < int(groups.size()); ++g) {
            resetSums(*level.def, [g](const Report::State& s) {
                return s.component->sumReset == SumReset::Group && s.resetGroupIndex == g;
            });
            printBand(level, groups[g].header);
            level.open[g] = true;
        }
    }

    // Finds the last row from 'row' on whose keys match for every group up to keepGroup, then adds
    // one detail height per row plus header and footer heights for groups from 'from' inward.
    // Example: detail 5, three matching rows, one group with header 10 and footer 8 gives 3*5+10+8
    // = 33. Growth from sub-reports or memos is not counted.
    double estimateGroupHeight(const Level& level, int from, int keepGroup, int row,
                               const std::vector<int>& breakColumns) const {
        const auto& groups = level.def->groups;
        const int rows = rowCount(level);
        int last = row;
        while (last + 1 < rows) {
            bool same = true;
            for (int g = 0; g <= keepGroup && same; ++g) {
                same = sameKey(level.query->value(last + 1, breakColumns[g]),
                               level.query->value(row, breakColumns[g]));
            }
            if (!same) {
                break;
            }
            ++last;
        }
        double height = (last - row + 1) * level.def->detail.height;
        for (int g = from; g < int(groups.size()); ++g) {
            height += groups[g].header.height + groups[g].footer.height;
        }
        return height;
    }

    // -- sums -----------------------------------------------------------------------------

    template <class Pred>
    void resetSums(const ReportDefinition& def, Pred pred) {
        // Only sums owned by this definition are checked; a definition without sums has no entry.
        const auto it = sums_.find(&def);
        if (it == sums_.end()) {
            return;
        }
        for (Report::State* s : it->second) {
            if (pred(*s)) {
                s->sum = 0;
            }
        }
    }

    // Page sums of every level restart on each new page, including levels that are not filling
    // right now.
    void resetPageSums() {
        for (auto& [def, list] : sums_) {
            for (Report::State* s : list) {
                if (s->component->sumReset == SumReset::Page) {
                    s->sum = 0;
                }
            }
        }
    }

    // Called twice per row. false adds report and group sums before the detail prints; true adds
    // page sums after it, so a row whose detail moved to a new page counts in that page's sums.
    void accumulate(const Level& level, bool pageSums) {
        const auto it = sums_.find(level.def);
        if (it == sums_.end()) {
            return;
        }
        for (Report::State* s : it->second) {
            if ((s->component->sumReset == SumReset::Page) != pageSums) {
                continue;
            }
            s->sum += fieldValue(level, s->component->field).toDouble();
        }
    }

    // -- bands ----------------------------------------------------------------------------

    void printBand(Level& level, const Band& band) {
        // Empty bands print nothing and run no callbacks; callbacks run before the visibility
        // test.
        if (band.empty()) {
            return;
        }
        Report::State& bandState = report_.state(band.name);
        runCallbacks(bandState);
        if (!bandState.visible) {
            return;
        }
        // While group headers repeat on a new page, sub-reports are skipped, so only the band's
        // other components repeat.
        std::vector<const Component*> subReports;
        if (!reprinting_) {
            for (const Component& c : band.components) {
                if (c.kind == ComponentKind::SubReport && report_.state(c.name).visible) {
                    subReports.push_back(&c);
                }
            }
            // Sub-reports are handled top to bottom; stable_sort keeps definition order for equal
            // tops.
            std::stable_sort(
                subReports.begin(), subReports.end(),
                [](const Component* a, const Component* b) { return a->top < b->top; });
        }
        // cursor is the band y already handled. Each sub-report first flushes the components above
        // it, then fills its child level at the current page position, possibly across pages. The
        // rest of the band continues below wherever the child ended.
        double cursor = 0;
        for (const Component* sub : subReports) {
            Block before = render(level, band, cursor, sub->top);
            // The slice above a sub-report keeps its full height down to the sub-report's top,
            // even if its components end higher, so the spacing stays. An overlapping sub-report
            // gives height 0.
            before.height = std::max(0.0, sub->top - cursor);
            place(before);
            Report::State& subState = report_.state(sub->name);
            runCallbacks(subState);
            if (subState.visible) {
                fillLevel(*sub->child, level.x + sub->left, false);
            }
            // Overlapping sub-reports never move the cursor back up.
            cursor = std::max(cursor, sub->top + sub->height);
        }
        // Example: a band of height 40 with a sub-report ending at 30 leaves a rest block of at
        // least 10, more if its components reach lower.
        Block rest = render(level, band, cursor, std::numeric_limits<double>::infinity());
        // Below its sub-reports a band takes what it prints, so it grows and shrinks with them.
        rest.height = std::max(rest.height, band.height - cursor);
        place(rest);
    }

    // Components whose top lies in [from, to), sub-reports excepted, as a block whose origin
    // is the band's y = from.
    Block render(Level& level, const Band& band, double from, double to) {
        // Components are taken in definition order. The kEps comparison puts a component whose top
        // equals a sub-report's top into the block below it. Block height is the lowest element
        // bottom, so hidden components take no space.
        Block block;
        for (const Component& c : band.components) {
            if (c.kind == ComponentKind::SubReport || c.top < from - kEps || c.top >= to - kEps) {
                continue;
            }
            Report::State& cs = report_.state(c.name);
            if (!cs.visible) {
                continue;
            }
            runCallbacks(cs);
            if (!cs.visible) {
                continue;
            }
            const std::size_t first = block.elements.size();
            emitComponent(level, band, c, cs, c.top - from, block.elements);
            for (std::size_t i = first; i < block.elements.size(); ++i) {
                block.height = std::max(block.height, block.elements[i].rect.bottom());
            }
        }
        return block;
    }

    // x is absolute on the page (level origin plus component left); y is relative to the block
    // until put moves it to page position.
    Element baseElement(const Level& level, const Band& band, const Component& c, double y) {
        Element e;
        e.rect = QRectF(level.x + c.left, y, c.width, c.height);
        e.font = c.font;
        e.align = c.align;
        e.mask = c.mask;
        e.band = band.name;
        e.bandKind = band.kind;
        e.component = c.name;
        e.report = level.def->name;
        e.dataKey = report_.state(band.name).dataKey;
        return e;
    }

    // Numbers use the mask when one is set, else integer text or float text from the format
    // settings. blankWhenZero blanks numeric zero and date-times on day zero; for example, Integer
    // 0 then prints empty.
    QString formatValue(const db::Value& v, const Component& c) const {
        switch (v.type()) {
            case db::Type::Null:
                return QString();
            case db::Type::Integer:
            case db::Type::Double: {
                const double d = v.toDouble();
                if (c.blankWhenZero && d == 0) {
                    return QString();
                }
                if (!c.mask.isEmpty()) {
                    return core::formatFloat(c.mask, d, fs_);
                }
                return v.type() == db::Type::Integer ? QString::number(v.toInt())
                                                     : core::floatToStr(d, fs_);
            }
            case db::Type::DateTime: {
                const core::DateTime dt = v.toDateTime();
                if (c.blankWhenZero && dt.days() == 0) {
                    return QString();
                }
                return core::formatDateTime(c.mask, dt, fs_);
            }
            case db::Type::Text:
                // A date bound into a statement comes back as ISO text on some engines; a
                // date mask still shows it as a date.
                if (c.mask.contains(QLatin1String("yy"), Qt::CaseInsensitive)) {
                    if (const auto dt = core::DateTime::fromIso(v.toString())) {
                        return core::formatDateTime(c.mask, *dt, fs_);
                    }
                }
                return v.toString();
            // Boolean text comes straight from the value; the mask is not applied.
            case db::Type::Boolean:
                return v.toString();
        }
        return QString();
    }

    // Auto fit picks Shrink for numbers and dates and Elide for everything else. A component with
    // no height gets one line of its font.
    void emitText(const Level& level, const Band& band, const Component& c, double y,
                  const QString& text, const db::Value& value, std::vector<Element>& out) {
        Element e = baseElement(level, band, c, y);
        e.kind = Element::Kind::Text;
        e.text = text;
        e.value = value;
        e.fit = c.fit;
        if (e.fit == TextFit::Auto) {
            const db::Type type = value.type();
            const bool number =
                type == db::Type::Integer || type == db::Type::Double || type == db::Type::DateTime;
            e.fit = number ? TextFit::Shrink : TextFit::Elide;
        }
        if (e.rect.height() <= 0) {
            e.rect.setHeight(measurer_.lineHeight(c.font));
        }
        out.push_back(std::move(e));
    }

    void emitComponent(const Level& level, const Band& band, const Component& c, Report::State& cs,
                       double y, std::vector<Element>& out) {
        switch (c.kind) {
            case ComponentKind::Label:
                // The element's value is the typed caption value when one was set, else the
                // caption text. The mask is the caption mask, empty unless setCaption gave one.
                emitText(level, band, c, y, cs.caption,
                         cs.captionValue.isNull() ? db::Value(cs.caption) : cs.captionValue, out);
                out.back().mask = cs.captionMask;
                break;
            case ComponentKind::DataText: {
                // The mapped text is still Text, so it is formatted through the Text case.
                db::Value v = fieldValue(level, c.field);
                if (cs.valueText && v.type() == db::Type::Text) {
                    v = db::Value(cs.valueText(v.toString()));
                }
                emitText(level, band, c, y, formatValue(v, c), v, out);
                break;
            }
            case ComponentKind::Sum: {
                // The total is wrapped as a double, so without a mask it is printed through
                // floatToStr.
                const db::Value v(cs.sum);
                emitText(level, band, c, y, formatValue(v, c), v, out);
                break;
            }
            case ComponentKind::SystemVariable: {
                // The print time is known now. Page variables are left empty and flagged, and
                // resolvePageVariables writes them after the last page.
                if (c.variable == SystemVariable::PrintDateTime) {
                    emitText(level, band, c, y, core::formatDateTime(c.mask, printTime_, fs_),
                             db::Value(printTime_), out);
                } else {
                    emitText(level, band, c, y, QString(), db::Value(), out);
                    out.back().pageVariable = true;
                    out.back().variable = c.variable;
                }
                break;
            }
            case ComponentKind::Memo: {
                // A memo without a field prints its caption. Text wraps to the width less a text
                // margin on each side. The first line's element carries the whole text as its
                // value; the others carry their own line.
                const QString text =
                    c.field.isEmpty() ? cs.caption : fieldValue(level, c.field).toString();
                const double lineHeight = measurer_.lineHeight(c.font);
                const QStringList lines = measurer_.wrap(c.font, text, c.width - 2 * kTextMargin);
                // One element per line lets a memo taller than a page split between lines.
                for (qsizetype i = 0; i < lines.size(); ++i) {
                    emitText(level, band, c, y + i * lineHeight, lines[i],
                             db::Value(i == 0 ? text : lines[i]), out);
                    out.back().rect.setHeight(lineHeight);
                    out.back().continuation = i > 0;
                }
                break;
            }
            // A line keeps one dimension: a vertical one has zero width, a horizontal one zero
            // height.
            case ComponentKind::Line: {
                Element e = baseElement(level, band, c, y);
                e.kind = Element::Kind::Line;
                e.color = c.color;
                e.penWidth = c.penWidth;
                if (c.vertical) {
                    e.rect.setWidth(0);
                } else {
                    e.rect.setHeight(0);
                }
                out.push_back(std::move(e));
                break;
            }
            case ComponentKind::Shape: {
                Element e = baseElement(level, band, c, y);
                e.kind = Element::Kind::Rect;
                e.color = c.color;
                out.push_back(std::move(e));
                break;
            }
            case ComponentKind::CheckBox: {
                Element e = baseElement(level, band, c, y);
                e.kind = Element::Kind::CheckBox;
                // A bound field decides the box; otherwise the state's checked flag is used, which
                // callbacks can set.
                e.checked = c.field.isEmpty() ? cs.checked : fieldValue(level, c.field).toBool();
                e.value = db::Value(e.checked);
                e.penWidth = c.penWidth;
                out.push_back(std::move(e));
                break;
            }
            case ComponentKind::Chart: {
                // A chart with no data set prints nothing and takes no space.
                if (!cs.chart) {
                    break;
                }
                const Element base = baseElement(level, band, c, y);
                // Each chart element gets the band and component names from the base element.
                for (Element& e : chartElements(*cs.chart, base.rect, c.font, fs_)) {
                    e.band = base.band;
                    e.bandKind = base.bandKind;
                    e.component = base.component;
                    out.push_back(std::move(e));
                }
                break;
            }
            case ComponentKind::SubReport:
                break;
        }
    }

    // -- pages ----------------------------------------------------------------------------

    bool atPageTop() const { return y_ <= bodyTop_ + kEps; }

    // Moves block-relative elements to page y 'top' on the last page and marks them repeated when
    // group headers are being reprinted. The block is left empty.
    void put(Block& block, double top) {
        auto& elements = doc_.pages.back().elements;
        for (Element& e : block.elements) {
            e.rect.translate(0, top);
            e.repeated = reprinting_;
            elements.push_back(std::move(e));
        }
        block.elements.clear();
    }

    // Puts a band's block at the cursor: on this page when it fits, else on the next page;
    // a block taller than a whole page is split between its elements.
    void place(Block& block) {
        // Loop: put the block here if it fits; otherwise break to a new page unless already at the
        // top. At the top, cut above the first element that straddles the body bottom, put the
        // head and carry the tail. Example: with 100 available and elements at 0–40, 40–60 and
        // 90–120, the cut is 90; the head takes the first two and the tail restarts at 0 with
        // height block−90.
        for (;;) {
            const double available = contentBottom_ - y_;
            if (block.height <= available + kEps) {
                put(block, y_);
                y_ += block.height;
                return;
            }
            // Repeated headers can neither split nor move to another page, since a new page would
            // reprint them again.
            if (reprinting_) {
                throw EngineError(
                    QStringLiteral("Report '%1': the repeated group headers do not fit on a page")
                        .arg(root_.name));
            }
            if (!atPageTop()) {
                newPageBreak();
                continue;
            }
            double cut = available;
            for (const Element& e : block.elements) {
                if (e.rect.top() < available - kEps && e.rect.bottom() > available + kEps) {
                    cut = std::min(cut, e.rect.top());
                }
            }
            // A cut at the top means an element starting there is taller than the body, so
            // splitting cannot progress.
            if (cut <= kEps) {
                const auto it = std::find_if(
                    block.elements.begin(), block.elements.end(),
                    [&](const Element& e) { return e.rect.height() > available + kEps; });
                throw EngineError(
                    QStringLiteral("Report '%1': '%2' in band '%3' is taller than a page")
                        .arg(root_.name, it == block.elements.end() ? QString() : it->component,
                             it == block.elements.end() ? QString() : it->band));
            }
            Block head;
            Block tail;
            for (Element& e : block.elements) {
                if (e.rect.top() < cut - kEps) {
                    head.elements.push_back(std::move(e));
                } else {
                    e.rect.translate(0, -cut);
                    tail.elements.push_back(std::move(e));
                }
            }
            put(head, y_);
            tail.height = block.height - cut;
            block = std::move(tail);
            newPageBreak();
        }
    }

    // Starts the body at the top margin, resets page sums and draws the page header from the root
    // level's current row. It then reprints the open group headers marked reprintHeader for every
    // active level. bodyTop_ is set after these, so atPageTop treats a page holding only headers
    // as empty.
    void startPage() {
        doc_.pages.emplace_back();
        y_ = page_.marginTop;
        bodyTop_ = y_;
        resetPageSums();
        if (!root_.pageHeader.empty()) {
            Level& rootLevel = *levels_.front();
            Report::State& s = report_.state(root_.pageHeader.name);
            runCallbacks(s);
            if (s.visible) {
                Block header =
                    render(rootLevel, root_.pageHeader, 0, std::numeric_limits<double>::infinity());
                header.height = std::max(header.height, root_.pageHeader.height);
                // The header must leave some body above the reserved footer, else nothing could be
                // placed on any page.
                if (header.height >= contentBottom_ - y_) {
                    throw EngineError(
                        QStringLiteral("Report '%1': page header and footer leave no room")
                            .arg(root_.name));
                }
                put(header, y_);
                y_ += header.height;
            }
        }
        // Open groups whose header repeats, outer reports first.
        reprinting_ = true;
        // The guard clears reprinting_ even if a repeated header throws.
        const auto reset = qScopeGuard([this] { reprinting_ = false; });
        for (Level* level : levels_) {
            for (std::size_t g = 0; g < level->def->groups.size(); ++g) {
                const Group& group = level->def->groups[g];
                if (level->open[g] && group.reprintHeader) {
                    printBand(*level, group.header);
                }
            }
        }
        bodyTop_ = y_;
    }

    // The footer goes at contentBottom_, the top of the reserved area, however much of the body
    // was filled. The progress callback receives the page count; returning false aborts the fill
    // with FillCancelled.
    void finishPage() {
        if (!root_.pageFooter.empty()) {
            Report::State& s = report_.state(root_.pageFooter.name);
            runCallbacks(s);
            if (s.visible) {
                // After the root level has finished, levels_ is empty, so the final footer reads
                // from a level built on the root definition and its query.
                Level* level = levels_.empty() ? rootLevelForFooter() : levels_.front();
                Block footer =
                    render(*level, root_.pageFooter, 0, std::numeric_limits<double>::infinity());
                put(footer, contentBottom_);
            }
        }
        if (progress_ && !progress_(doc_.pageCount())) {
            throw FillCancelled();
        }
    }

    Level* rootLevelForFooter() {
        footerLevel_.def = &root_;
        footerLevel_.query = root_.pipeline;
        footerLevel_.x = page_.marginLeft;
        return &footerLevel_;
    }

    void newPageBreak() {
        finishPage();
        startPage();
    }

    // Runs once the last page exists. PageNumber is 1-based; on page 2 of 5, PageNofM fills its
    // translated pattern with 2 and 5. Each element's value is set to its text.
    void resolvePageVariables() {
        const int count = doc_.pageCount();
        for (int p = 0; p < count; ++p) {
            for (Element& e : doc_.pages[p].elements) {
                if (!e.pageVariable) {
                    continue;
                }
                switch (e.variable) {
                    case SystemVariable::PageNumber:
                        e.text = QString::number(p + 1);
                        break;
                    case SystemVariable::PageCount:
                        e.text = QString::number(count);
                        break;
                    case SystemVariable::PageNofM:
                        e.text =
                            QCoreApplication::translate("norva::engine::Report", "Página %1 de %2")
                                .arg(p + 1)
                                .arg(count);
                        break;
                    case SystemVariable::PrintDateTime:
                        break;
                }
                e.value = db::Value(e.text);
            }
        }
    }

    Report& report_;
    const ReportDefinition& root_;
    PageSetup page_;
    core::FormatSettings fs_;
    core::DateTime printTime_;
    std::function<bool(int)> progress_;
    TextMeasurer measurer_;
    std::unordered_map<const ReportDefinition*, std::vector<Report::State*>> sums_;
    std::vector<Level*> levels_;
    Level footerLevel_;
    Document doc_;
    double y_ = 0;
    double bodyTop_ = 0;
    double contentBottom_ = 0;
    double footerHeight_ = 0;
    bool reprinting_ = false;
};

// Zero outside a fill; during one, the number of pages started so far.
int Report::currentPage() const {
    return activeFill_ ? activeFill_->currentPage() : 0;
}

// Refuses a second fill while one is running, for example from a callback. activeFill_ lets
// currentPage reach the running Filler, and the guard clears it even when the fill throws.
// Captions, visibility and checked flags changed by callbacks remain for later fills.
Document Report::fill(const FillOptions& options) {
    if (activeFill_) {
        throw EngineError(
            QStringLiteral("Report '%1' is already being filled").arg(definition_->name));
    }
    Filler filler(*this, options);
    activeFill_ = &filler;
    const auto clear = qScopeGuard([this] { activeFill_ = nullptr; });
    return filler.run();
}

namespace {

// Gathers every band, group bands included, and replaces each non-empty Label caption with its
// translation in the given context, recursing into sub-reports. The lookup key is the caption's
// UTF-8 text, so it must match the source text exactly.
void translateDefinition(Report& report, const ReportDefinition& def, const char* context) {
    std::vector<const Band*> bands{&def.pageHeader, &def.detail, &def.pageFooter, &def.summary};
    for (const Group& g : def.groups) {
        bands.push_back(&g.header);
        bands.push_back(&g.footer);
    }
    for (const Band* band : bands) {
        for (const Component& c : band->components) {
            if (c.kind == ComponentKind::Label && !c.caption.isEmpty()) {
                const QByteArray source = c.caption.toUtf8();
                report.setCaption(c.name, QCoreApplication::translate(context, source.constData()));
            } else if (c.kind == ComponentKind::SubReport && c.child) {
                translateDefinition(report, *c.child, context);
            }
        }
    }
}

}  // namespace

// Reads captions from the definition, not the current state, so calling it again gives the same
// result.
void translateCaptions(Report& report, const char* context) {
    translateDefinition(report, report.definition(), context);
}

}  // namespace norva::engine
