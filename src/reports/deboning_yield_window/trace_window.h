#pragma once

#include <QDialog>
#include <vector>

#include "reports/deboning_yield/report_trace.h"

class QLabel;
class QPushButton;
class QTableView;
class QTableWidget;

namespace norva {

class TF_Print_Form5;
class ModeloRastreio;

// The rows behind one printed line of the deboning-yield report: lots, product weighings,
// condemnations, stock entries or weighings, each with its source, day, order and lot, and
// their sums per kind, which are the figures the line prints. Exportar writes the list to a
// spreadsheet through the report window's export routine.
class JanelaRastreio : public QDialog {
    Q_OBJECT

  public:
    // `chave` is the clicked line's data key: it tells what the header names.
    JanelaRastreio(deboning_yield::LinhasRastreio linhas, bool contrato, const QVariantMap& chave,
                   TF_Print_Form5& exportador, QWidget* parent = nullptr);
    ~JanelaRastreio() override;

    QLabel* lblLinha;
    QTableView* tabela;    // one row per row behind the line
    QTableWidget* totais;  // one row per kind: boxes, pieces, weight
    QPushButton* B_Exportar;
    QPushButton* B_Sair;

    const deboning_yield::LinhasRastreio& linhas() const { return linhas_; }

    // Asks for a file and writes the list there.
    void B_ExportarClick();

    // What Exportar writes: the rows of `norva-desossa trace`, their headers, kinds and
    // sources in the session's language.
    db::Result tabelaExportada() const;

    // The text of a row's cell in the column `coluna` of the table.
    QString texto(const deboning_yield::LinhaRastreio& linha, int coluna) const;

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void retranslateUi();
    void preencher();
    static QStringList titulosColunas();
    static QString nomeKind(const QString& kind);

    deboning_yield::LinhasRastreio linhas_;
    bool contrato_;
    QVariantMap chave_;
    TF_Print_Form5& exportador_;
    ModeloRastreio* modelo_ = nullptr;
};

}  // namespace norva
