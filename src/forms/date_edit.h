#pragma once

#include <QDate>
#include <QLineEdit>
#include <QString>

class QCalendarWidget;

namespace norva {

// A date field shown as dd/mm/yyyy that takes a date the way it is typed: digits overwrite
// from the caret, passing over the separators; a separator ends the part being typed (a
// single day or month digit gets its zero) and is ignored where a part was just completed.
// A whole date typed over a selection, from the start, with or without separators, gives
// exactly that date. A click selects the part under the pointer, so typing replaces it.
// While the text is incomplete the field keeps its last date; on leaving it (or on Enter) a
// two-digit year is read as 20yy, and a text that is no date beeps and shows that last date
// again. Alt+Down or F4 opens a calendar.
class TDateEdit : public QLineEdit {
    Q_OBJECT

  public:
    explicit TDateEdit(QWidget* parent = nullptr);

    QDate date() const { return date_; }
    void setDate(const QDate& date);
    QString displayFormat() const { return QStringLiteral("dd/MM/yyyy"); }

    // The calendar, while it is open (for tests).
    QCalendarWidget* calendar() const { return calendar_; }
    void showCalendar();

  signals:
    void dateChanged(const QDate& date);
    // A text that is no date was left; the field shows its last date again.
    void rejected();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void typeDigit(QChar digit);
    void typeSeparator();
    // Takes the text as the date when it is a whole valid one.
    void takeText();
    // Completes partial parts, then takes the text or puts the last date back.
    void finishEditing();
    void commit(const QDate& date);

    QDate date_;
    QCalendarWidget* calendar_ = nullptr;
};

}  // namespace norva
