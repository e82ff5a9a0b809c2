#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <functional>
#include <memory>

#include "forms/C_Consult_Form5.h"

namespace norva {

class TF_Print_Form5;

namespace db {
class Query;
}
namespace engine {
class Report;
struct Document;
}  // namespace engine

// Small modal dialog that exports a report window's data to a spreadsheet or its report to
// a PDF file, through a report-form base instance it owns.
class TF_RelatorioExportar : public TF_Consult_Form5 {
    Q_OBJECT

  public:
    explicit TF_RelatorioExportar(QWidget* parent = nullptr);
    ~TF_RelatorioExportar() override;

    QLabel* Label1;
    QComboBox* cxComboFormaExportar;  // "Excel" (0), "PDF" (1)
    QLabel* Label11;
    QLineEdit* caminho;
    ToolBarButton* b_arquivo;

    // Set by the caller before the dialog is shown.
    db::Query* Q_Registro = nullptr;
    engine::Report* ppRelatorio = nullptr;
    int NumeroTotalColunas = 0;  // handed over, not used
    // A report already filled (the preview's): when set, it is what both formats write.
    const engine::Document* documento = nullptr;

    // The base whose export routines run the exports; exists between FormCreate and
    // FormDestroy. It puts the dialog's own message to the user too.
    TF_Print_Form5* F_Print_Form5() const { return printForm_.get(); }

    void FormCreate(QObject* Sender) override;
    void FormShow(QObject* Sender) override;
    void FormDestroy(QObject* Sender) override;
    void b_arquivoClick(QObject* Sender);
    void B_LocalizaClick(QObject* Sender) override;

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void retranslateUi();
    // The save dialog, its filter and default suffix those of the chosen format.
    QString SaveDialog1(bool pdf);

    std::unique_ptr<TF_Print_Form5> printForm_;
};

}  // namespace norva
