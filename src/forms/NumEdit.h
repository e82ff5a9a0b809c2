#pragma once

#include <QChar>
#include <QLineEdit>
#include <QString>

#include "forms/numedit_model.h"

namespace norva {

// Single-line edit box for numbers. The number lives in the text: Value() parses it and
// SetValue() rewrites it. While the control is being edited it shows the plain number; the
// rest of the time it paints the value formatted with the workstation's separators. Keys are
// filtered one typed character at a time by numEditKey; a rejected key beeps.
class TNumEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(double Value READ Value WRITE SetValue)
    Q_PROPERTY(quint8 Decimals READ Decimals WRITE SetDecimals)
    Q_PROPERTY(TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(bool ShowSeparator READ ShowSeparator WRITE SetShowSeparator)
    Q_PROPERTY(double MinValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(double MaxValue READ MaxValue WRITE SetMaxValue)

  public:
    enum TAlignment { taLeftJustify, taRightJustify, taCenter };
    Q_ENUM(TAlignment)

    explicit TNumEdit(QWidget* parent = nullptr);
    ~TNumEdit() override;

    // The number in the text (TextoParaValor); 0 when the text holds no digits.
    double Value() const;
    // Replaces the text with the value in fixed format.
    void SetValue(double value);

    quint8 Decimals() const { return FDecimals; }
    void SetDecimals(quint8 decimals);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment alignment);
    bool ShowSeparator() const { return FShowSeparator; }
    void SetShowSeparator(bool show);
    // Both bounds 0 turn the exit check off; otherwise a bound left at 0 still counts as 0.
    double MinValue() const { return FMinValue; }
    void SetMinValue(double value) { FMinValue = value; }
    double MaxValue() const { return FMaxValue; }
    void SetMaxValue(double value) { FMaxValue = value; }

    // The value without thousands separators and with exactly Decimals() decimals, rounded
    // (1234,50 with a comma as decimal separator).
    QString FixedText() const;
    // As FixedText(), grouped by thousands (1.234,50).
    QString NumberText() const;
    // What the control paints while it is not being edited.
    QString UnfocusedText() const { return FShowSeparator ? NumberText() : FixedText(); }

    // The exit check: true when the value lies within [MinValue, MaxValue] or no range is set.
    bool ValidaFaixa() const;

    // Reading of a text as the control reads its own (exposed for callers that hold a text).
    static double TextoParaValor(const QString& text, const QString& componentName = QString());

  signals:
    void OnEnter();
    void OnExit();
    // The exit check failed; the focus stays in the control. Without a receiver the control
    // beeps instead.
    void OnOutOfRange(norva::TNumEdit* sender);
    // Every key press before the control handles it; setting `key` to 0 swallows the key.
    void OnKeyDown(int& key, Qt::KeyboardModifiers shift);
    // Every typed character before the filters; setting `key` to a null QChar swallows it.
    void OnKeyPress(QChar& key);
    // The control sounded the default beep (rejected key, failed exit check).
    void beeped();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void handleKeyPress(QKeyEvent* event);
    NumEditState editState() const;
    NumEditOptions keyOptions() const;
    void applyState(const NumEditState& state);
    void deliverKey(const NumEditKeyResult& result);
    bool fitsWidth(const QString& candidate) const;
    void handleFocusIn(QFocusEvent* event);
    void handleFocusOut(QFocusEvent* event);
    void paintUnfocused();
    void beep();

    int selStart() const;
    int selLength() const;
    void selectAllIfFocused();

    quint8 FDecimals = 2;
    TAlignment FAlignment = taRightJustify;
    bool FShowSeparator = true;
    double FMinValue = 0;
    double FMaxValue = 0;

    // Between focus entry and a real exit: a window losing activation or a popup taking the
    // focus for a moment is not an exit.
    bool entered_ = false;
    // The focus came with a mouse press that has not been handled yet.
    bool clickEntry_ = false;
};

}  // namespace norva
