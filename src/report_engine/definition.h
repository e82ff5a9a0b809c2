#pragma once

#include <QColor>
#include <QString>
#include <memory>
#include <vector>

namespace norva::db {
class Query;
}

namespace norva::engine {

// All lengths of a definition are millimetres; component positions are relative to the
// top-left corner of their band.

struct PageSetup {
    double width = 210.0;
    double height = 297.0;
    double marginLeft = 12.7;
    double marginTop = 12.7;
    double marginRight = 12.7;
    double marginBottom = 12.7;

    static PageSetup a4Portrait(double margin = 12.7);
    static PageSetup a4Landscape(double margin = 12.7);
    bool landscape() const { return width > height; }
    double bandWidth() const { return width - marginLeft - marginRight; }
};

// "Arial" is drawn with a metric-compatible font (see fonts.h).
struct FontSpec {
    QString family = QStringLiteral("Arial");
    double pointSize = 8.0;
    bool bold = false;
    bool italic = false;

    static FontSpec arial(double size, bool bold = false, bool italic = false) {
        return FontSpec{QStringLiteral("Arial"), size, bold, italic};
    }
};

enum class Align { Left, Center, Right };

// How a text wider than its cell is drawn. Every output draws it so; the element keeps the
// whole text (the dump and the spreadsheet show it).
enum class TextFit {
    Auto,    // numbers and dates shrink, other texts are cut
    Shrink,  // at the largest size that fits, alignment and baseline kept: no digit lost
    Elide,   // cut at the cell's edge with an ellipsis
};

// Kept clear inside each side of a text's cell, so the texts of neighbouring cells never
// touch (millimetres).
constexpr double kTextMargin = 0.15;

enum class ComponentKind {
    Label,           // fixed caption, changeable by callbacks
    DataText,        // a field of the band's pipeline
    Sum,             // running sum of a field
    Line,            // horizontal or vertical rule
    Shape,           // filled rectangle
    CheckBox,        // ticked or empty box
    SystemVariable,  // print date and time, page numbers
    Memo,            // caption or field text wrapped to the width, growing downward
    SubReport,       // a child report printed in full each time its band prints
    Chart,           // lines and bars over categories (Report::setChart), drawn as plain elements
};

enum class SystemVariable { PrintDateTime, PageNumber, PageCount, PageNofM };

// Where a sum starts again from zero.
enum class SumReset { Group, Report, Page };

struct ReportDefinition;

struct Component {
    QString name;
    ComponentKind kind = ComponentKind::Label;
    double left = 0, top = 0, width = 0, height = 0;
    FontSpec font;
    Align align = Align::Left;
    TextFit fit = TextFit::Auto;
    bool visible = true;

    QString caption;  // Label, Memo without a field
    QString field;    // DataText, Sum, Memo, CheckBox bound to a field
    QString mask;     // display mask of numbers and dates
    bool blankWhenZero = false;
    SumReset sumReset = SumReset::Group;
    QString resetGroup;  // SumReset::Group: the group's name; empty = the band's own group
    SystemVariable variable = SystemVariable::PrintDateTime;
    bool vertical = false;                          // Line
    double penWidth = 0.25;                         // Line, CheckBox frame
    QColor color = Qt::black;                       // Line pen, Shape fill
    bool checked = false;                           // CheckBox without a field
    std::shared_ptr<const ReportDefinition> child;  // SubReport

    static Component label(const QString& name, const QString& caption);
    static Component dataText(const QString& name, const QString& field);
    static Component sum(const QString& name, const QString& field);
    static Component line(const QString& name);
    static Component shape(const QString& name, const QColor& fill);
    static Component checkBox(const QString& name);
    static Component systemVariable(const QString& name, SystemVariable variable);
    static Component memo(const QString& name);
    static Component subReport(const QString& name, std::shared_ptr<const ReportDefinition> child);
    static Component chartOf(const QString& name);

    // Fluent setters for building a definition.
    Component& at(double l, double t, double w, double h) {
        left = l, top = t, width = w, height = h;
        return *this;
    }
    Component& withFont(const FontSpec& f) {
        font = f;
        return *this;
    }
    Component& aligned(Align a) {
        align = a;
        return *this;
    }
    Component& fitting(TextFit f) {
        fit = f;
        return *this;
    }
    Component& withMask(const QString& m) {
        mask = m;
        return *this;
    }
    Component& blankZero(bool on = true) {
        blankWhenZero = on;
        return *this;
    }
    Component& resetBy(SumReset reset, const QString& group = QString()) {
        sumReset = reset, resetGroup = group;
        return *this;
    }
    Component& hidden() {
        visible = false;
        return *this;
    }
    Component& boundTo(const QString& f) {
        field = f;
        return *this;
    }
};

enum class BandKind { PageHeader, Detail, PageFooter, Summary, GroupHeader, GroupFooter };

struct Band {
    QString name;
    BandKind kind = BandKind::Detail;
    // Every band grows to hold its contents (memos, sub-reports); below a sub-report it takes
    // what the sub-report printed, so it also shrinks with it.
    double height = 0;
    bool visible = true;
    std::vector<Component> components;

    Band& add(const Component& component) {
        components.push_back(component);
        return *this;
    }
    bool empty() const { return name.isEmpty() && components.empty() && height <= 0; }
};

struct Group {
    QString name;
    QString breakField;
    Band header;                // kind GroupHeader (may be empty)
    Band footer;                // kind GroupFooter (may be empty)
    bool newPage = false;       // each group starts on a new page
    bool keepTogether = false;  // start on a new page when the group would not fit here
    bool reprintHeader = true;  // header printed again at the top of following pages
};

// A report or a sub-report. Sub-reports print their groups, detail and summary; their page
// header and footer are not used (the enclosing report's print on every page).
struct ReportDefinition {
    QString name;
    PageSetup page;
    db::Query* pipeline = nullptr;  // not owned; a closed query prints no rows
    Band pageHeader;
    Band detail;
    Band pageFooter;
    Band summary;
    std::vector<Group> groups;  // outermost first
    bool summaryWhenEmpty = true;
};

}  // namespace norva::engine
