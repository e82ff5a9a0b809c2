/*
 * Builds page setups and the components of a report definition. The A4 factories give all four
 * margins one value. Landscape swaps the paper's width and height. Each Component factory starts
 * from a default component holding only a name and a kind, then sets the one field that kind
 * reads.
 */
#include "report_engine/definition.h"

namespace norva::engine {

// Width 210 and height 297, so landscape() is false; a margin of 10 gives a bandWidth() of 190.
PageSetup PageSetup::a4Portrait(double margin) {
    return PageSetup{210.0, 297.0, margin, margin, margin, margin};
}

// 297 wide by 210 high, so landscape() holds; with the default 12.7 margin bandWidth() is 271.6.
PageSetup PageSetup::a4Landscape(double margin) {
    return PageSetup{297.0, 210.0, margin, margin, margin, margin};
}

namespace {

// Every other field keeps the default from Component's declaration.
Component make(const QString& name, ComponentKind kind) {
    Component c;
    c.name = name;
    c.kind = kind;
    return c;
}

}  // namespace

Component Component::label(const QString& name, const QString& caption) {
    Component c = make(name, ComponentKind::Label);
    c.caption = caption;
    return c;
}

Component Component::dataText(const QString& name, const QString& field) {
    Component c = make(name, ComponentKind::DataText);
    c.field = field;
    return c;
}

Component Component::sum(const QString& name, const QString& field) {
    Component c = make(name, ComponentKind::Sum);
    c.field = field;
    return c;
}

Component Component::line(const QString& name) {
    return make(name, ComponentKind::Line);
}

Component Component::shape(const QString& name, const QColor& fill) {
    Component c = make(name, ComponentKind::Shape);
    c.color = fill;
    return c;
}

Component Component::checkBox(const QString& name) {
    return make(name, ComponentKind::CheckBox);
}

Component Component::systemVariable(const QString& name, SystemVariable variable) {
    Component c = make(name, ComponentKind::SystemVariable);
    c.variable = variable;
    // Only the print date gets a default mask; the page-number variables keep an empty one.
    if (variable == SystemVariable::PrintDateTime) {
        c.mask = QStringLiteral("dd/mm/yyyy hh:nn");
    }
    return c;
}

Component Component::memo(const QString& name) {
    return make(name, ComponentKind::Memo);
}

Component Component::subReport(const QString& name, std::shared_ptr<const ReportDefinition> child) {
    Component c = make(name, ComponentKind::SubReport);
    c.child = std::move(child);
    return c;
}

// A chart component holds only its name and kind; nothing else is set here.
Component Component::chartOf(const QString& name) {
    return make(name, ComponentKind::Chart);
}

}  // namespace norva::engine
