/*
 * Sets up a consultation window's toolbar and reorders a data grid's query when a column title is
 * clicked. orderByStatement rewrites the statement lines around two comment markers, and
 * CliqueTitulo sets the rewritten lines on the grid's query, reopens it and refreshes the grid
 * under a wait cursor. PrintDialog1 makes its dialog on first call, parented to the window.
 */
#include "forms/C_Consult_Form5.h"

#include <QGuiApplication>
#include <QPrintDialog>
#include <QScopeGuard>

#include "core/error.h"
#include "db/query.h"
#include "forms/db_grid.h"
#include "forms/dispatch.h"

namespace norva {

namespace {

const QString whereMarker = QStringLiteral("/* Clausula WHERE */");
const QString orderByMarker = QStringLiteral("/* Clausula ORDER BY */");

}  // namespace

QStringList orderByStatement(const QStringList& sql, const QString& fieldName) {
    QStringList lines = sql;
    qsizetype marker = -1;
    // Scanning from the end finds the last marker line, the one this function itself appended on
    // an earlier call.
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        if (lines[i].contains(orderByMarker)) {
            marker = i;
            break;
        }
    }
    // E.g. ["SELECT * FROM t"] and field a"b give the lines, the WHERE marker, the ORDER BY marker
    // and ORDER BY "a""b"; a second call drops the last two lines and appends new ones, so the
    // WHERE marker stays single.
    if (marker >= 0)
        lines.erase(lines.begin() + marker, lines.end());
    else
        lines.append(whereMarker);
    lines.append(orderByMarker);
    QString quoted = fieldName;
    // Doubling inner quotes keeps the whole field name one quoted identifier.
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    lines.append(QStringLiteral("ORDER BY \"%1\"").arg(quoted));
    return lines;
}

TF_Consult_Form5::TF_Consult_Form5(QWidget* parent) : TF_Single_Form5(parent) {
    setBorderIcons(true, true);
    setWindowTitle(QStringLiteral("F_Consult_Form5"));
    B_Sair->setToolTip(QStringLiteral("Fechar a janela"));

    const QSize size(65, 26);
    ToolButton1 = ToolBar1->addDivider(QStringLiteral("ToolButton1"), 8);
    B_Localiza = ToolBar1->addButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                                     QStringLiteral("Localiza um registro"), Glyph::Search, size);
    b_detalhe = ToolBar1->addButton(QStringLiteral("b_detalhe"), QStringLiteral("&Detalhes"),
                                    QStringLiteral("Exibir detalhes do item selecionado"),
                                    Glyph::Details, size);
    b_imprime =
        ToolBar1->addButton(QStringLiteral("b_imprime"), QStringLiteral("&Imprime"),
                            QStringLiteral("Imprimir os dados da consulta"), Glyph::Print, size);
    b_grafico =
        ToolBar1->addButton(QStringLiteral("b_grafico"), QStringLiteral("&Gráfico"),
                            QStringLiteral("Exibir o gráfico da consulta"), Glyph::Chart, size);
    b_grafico->hide();

    connectHandler(B_Localiza, &QToolButton::clicked, this,
                   [this] { B_LocalizaClick(B_Localiza); });
}

TF_Consult_Form5::~TF_Consult_Form5() = default;

QPrintDialog* TF_Consult_Form5::PrintDialog1() {
    // The dialog is a child of the window, so it is destroyed with it and never deleted here.
    if (!printDialog_) {
        printDialog_ = new QPrintDialog(this);
        printDialog_->setObjectName(QStringLiteral("PrintDialog1"));
    }
    return printDialog_;
}

void TF_Consult_Form5::B_LocalizaClick(QObject*) {
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
}

void TF_Consult_Form5::CliqueTitulo(TDBGrid* grid, const QString& fieldName) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard restores the cursor on every exit, including the throws below, so set and restore
    // stay paired.
    const auto restoreCursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });

    db::Query* query = grid ? grid->query() : nullptr;
    // This throws before the refresh guard exists, so a null grid is never dereferenced by it.
    if (!query)
        throw core::Error(QStringLiteral("A grade não está ligada a uma consulta."));
    // The new statement closes the query: the grid must show that even when reopening fails.
    const auto refreshGrid = qScopeGuard([grid] { grid->refresh(); });
    query->setSql(orderByStatement(query->sql(), fieldName));
    query->open();
}

}  // namespace norva
