#pragma once

#include <QDialog>
#include <QString>
#include <exception>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;

namespace norva {

// The shared error window: the library's exception handler shows the database's wording of
// an error here and keeps the raw message for support. One instance serves every error.
class TF_Erro : public QDialog {
    Q_OBJECT

  public:
    explicit TF_Erro(QWidget* parent = nullptr);
    ~TF_Erro() override;

    // Application exception handler (install it with setExceptionHandler). Shows the wording
    // of E modally, or its raw message when the wording cannot be read or is empty.
    void Translate(QObject* Sender, const std::exception& E);

    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();

    QLabel* Image1;
    QLabel* Image2;
    QPlainTextEdit* Memo1;
    QToolButton* SpeedButton1;
    QMenu* PopupMenu1;
    QAction* Copiarinformaestcnicas1;
    QAction* Fechar1;

    // Raw message of the last error shown.
    QString sMensagemTecnica;

  protected:
    // Errors of the plant's online accounting (message containing "CTB_ONLINE").
    virtual void TranslateContabil(QObject* Sender, const std::exception& E);

    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void retranslateUi();
    void MostraMensagem(const QString& mensagem);
};

// The instance the library creates at load; null before that and after it is destroyed.
extern TF_Erro* F_Erro;

}  // namespace norva
