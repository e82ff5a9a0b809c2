#pragma once

#include <QChar>
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace norva {

// Lets a window see the character keys typed in its controls before the controls do. The
// handler receives the window as sender and the character (Enter as '\r'); setting it to the
// null character swallows the key, another character reaches the control in its place. The
// handler runs through dispatch(); a failure swallows the key.
class KeyPreview : public QObject {
    Q_OBJECT

  public:
    using Handler = std::function<void(QObject* sender, QChar& key)>;

    KeyPreview(QWidget* window, Handler handler);
    ~KeyPreview() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPointer<QWidget> window_;
    Handler handler_;
    bool replaying_ = false;
};

// Moves the focus to the next control of `window` in tab order, as Tab would.
void focusNextControl(QWidget* window);

// Enter-key navigation of the library's windows, for a character key previewed by `window`:
// in a data grid (TDBGrid) the selected column moves one to the right, wrapping to the first,
// and the grid gets the key too; in a memo or another item view the key is left alone;
// anywhere else the key is swallowed and the focus moves to the next control.
void enterKeyNavigation(QWidget* window, QChar& key);

}  // namespace norva
