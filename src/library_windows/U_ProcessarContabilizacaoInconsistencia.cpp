/*
 * Window that lists the accounting postings the database recorded as inconsistent, with a button
 * that prints the same list. The constructor sets the query over
 * norva_fis.inconsistencia_contabilizacao and wraps it in a QueryModel and a ColunasModel that
 * shows six of its columns. It then binds a report definition to that same query and opens the
 * query, so a failure there fails the construction. FormCreate stores the company name and period,
 * which RelatorioBeforePrint writes into the report header whenever a print starts. refreshGrid
 * reloads the model and the row-count footer; TF_Erro::TranslateContabil closes and reopens the
 * query and calls it before showing the window.
 */
#include "library_windows/U_ProcessarContabilizacaoInconsistencia.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>
#include <array>

#include "core/format_float.h"
#include "core/format_settings.h"
#include "forms/accessible_names.h"
#include "forms/dispatch.h"
#include "forms/query_model.h"
#include "report_engine/definition.h"
#include "report_engine/report.h"
#include "report_windows/printing.h"
#include "shared/U_NORVA.h"
#include "shared/dialect_sql.h"

namespace norva {

namespace {

// One grid column: the query field it reads and its caption. The caption is kept as source text;
// headerData translates it on each call.
struct Coluna {
    const char* field;
    const char* caption;
};

// Grid order and captions. The last grid column is DESCRICAO, the query's 250-character cut of
// descricao_erro, while the report prints the full DESCRICAO_ERRO.
constexpr std::array<Coluna, 6> kColunas{{
    {"CODIGO_EMPRESA",
     QT_TRANSLATE_NOOP("norva::TF_ProcessarContabilizacaoInconsistencia", "Empresa")},
    {"DATA", QT_TRANSLATE_NOOP("norva::TF_ProcessarContabilizacaoInconsistencia", "Data")},
    {"CHAVE", QT_TRANSLATE_NOOP("norva::TF_ProcessarContabilizacaoInconsistencia", "Chave")},
    {"ESPECIE", QT_TRANSLATE_NOOP("norva::TF_ProcessarContabilizacaoInconsistencia", "Espécie")},
    {"DOCUMENTO",
     QT_TRANSLATE_NOOP("norva::TF_ProcessarContabilizacaoInconsistencia", "Documento")},
    {"DESCRICAO",
     QT_TRANSLATE_NOOP("norva::TF_ProcessarContabilizacaoInconsistencia", "Descrição")},
}};

// The grid shows a fixed choice of the query's columns, in its own order and with captions;
// the query model keeps the formatting of the values.
class ColunasModel : public QAbstractTableModel {
  public:
    // Source resets are forwarded as a pair. The column map is rebuilt between beginResetModel and
    // endResetModel, because a reopened query may hold its fields at other positions.
    ColunasModel(QueryModel* source, QObject* parent)
        : QAbstractTableModel(parent), source_(source) {
        connect(source_, &QAbstractItemModel::modelAboutToBeReset, this,
                [this] { beginResetModel(); });
        connect(source_, &QAbstractItemModel::modelReset, this, [this] {
            mapColumns();
            endResetModel();
        });
        // Any change in the source marks every cell as changed, since changed source columns are
        // not mapped back to grid columns. With no rows there is no valid range, so nothing is
        // emitted.
        connect(source_, &QAbstractItemModel::dataChanged, this, [this] {
            if (rowCount() > 0)
                emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        });
        // Mapping at once lets a source that already holds data show it without waiting for a
        // reset.
        mapColumns();
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : source_->rowCount();
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : int(kColunas.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // A column mapped to a negative source index shows nothing.
        if (!index.isValid() || sourceColumns_[index.column()] < 0)
            return QVariant();
        return source_->data(source_->index(index.row(), sourceColumns_[index.column()]), role);
    }
    // Only horizontal sections 0 to 5 get captions, centred. Because tr runs on every call, a
    // language change shows once headerDataChanged makes the view ask again.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
            return QAbstractTableModel::headerData(section, orientation, role);
        if (role == Qt::DisplayRole)
            return TF_ProcessarContabilizacaoInconsistencia::tr(kColunas[section].caption);
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        return QVariant();
    }
    // Cells can be selected but have no editable flag.
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren
                               : Qt::NoItemFlags;
    }

  private:
    // Looks each field up by name in the source. It runs at construction and after every source
    // reset.
    void mapColumns() {
        for (std::size_t i = 0; i < kColunas.size(); ++i)
            sourceColumns_[i] = source_->fieldIndex(QString::fromLatin1(kColunas[i].field));
    }

    QueryModel* source_;
    // Index i holds the source column for kColunas[i]. It is zero until mapColumns fills it.
    std::array<int, kColunas.size()> sourceColumns_{};
};

// A4 portrait, Arial throughout; positions in millimetres.
std::shared_ptr<engine::ReportDefinition> relatorioDefinition(db::Query* pipeline) {
    using namespace engine;
    // Builds the page header, detail and page footer bands. They are bound to `pipeline`, the
    // query the grid also shows.
    auto def = std::make_shared<ReportDefinition>();
    def->name = QStringLiteral("Relatorio");
    def->page = PageSetup::a4Portrait(6.35);
    def->page.marginBottom = 19.05;
    def->pipeline = pipeline;
    // width is read after the margins are set, and it sizes the title, the rules and the last
    // column.
    const double width = def->page.bandWidth();

    const FontSpec f8 = FontSpec::arial(8);
    const FontSpec f9 = FontSpec::arial(9);
    const FontSpec f9i = FontSpec::arial(9, false, true);

    struct Posicao {
        double left, width;
        Align align;
    };
    // Left edge, width and alignment of each column, shared by the header captions and the detail
    // fields so they line up. The last column takes what remains after 108 mm; for example, a band
    // width of 197.3 leaves 197.3 - 108 = 89.3 mm.
    const std::array<Posicao, 6> pos{{{0, 14, Align::Right},
                                      {17, 18, Align::Left},
                                      {37, 18, Align::Right},
                                      {58, 20, Align::Left},
                                      {80, 26, Align::Left},
                                      {108, width - 108, Align::Left}}};

    Band& header = def->pageHeader;
    header.name = QStringLiteral("ppHeaderBand1");
    header.kind = BandKind::PageHeader;
    header.height = 30;
    header.add(Component::label(QStringLiteral("ppLabelTitulo"),
                                QString::fromUtf8(QT_TRANSLATE_NOOP(
                                    "norva::TF_ProcessarContabilizacaoInconsistencia",
                                    "Relação Inconsistências Contabilização")))
                   .at(0, 1, width - 1, 7)
                   .withFont(FontSpec::arial(14, true))
                   .aligned(Align::Right));
    header.add(Component::line(QStringLiteral("ppLine1")).at(0, 9.5, width, 0));
    header.add(Component::label(QStringLiteral("ppLabelEmpresa"),
                                QString::fromUtf8(QT_TRANSLATE_NOOP(
                                    "norva::TF_ProcessarContabilizacaoInconsistencia", "Empresa:")))
                   .at(0, 11, 16, 4.5)
                   .withFont(f9));
    // pplbEmpresa and pplbPeriodo start empty. RelatorioBeforePrint fills them by name when a
    // print starts.
    header.add(Component::label(QStringLiteral("pplbEmpresa"), QString())
                   .at(17, 11, width - 17, 4.5)
                   .withFont(f9i));
    header.add(Component::label(QStringLiteral("ppLabelPeriodo"),
                                QString::fromUtf8(QT_TRANSLATE_NOOP(
                                    "norva::TF_ProcessarContabilizacaoInconsistencia", "Período:")))
                   .at(0, 16, 16, 4.5)
                   .withFont(f9));
    header.add(Component::label(QStringLiteral("pplbPeriodo"), QString())
                   .at(17, 16, width - 17, 4.5)
                   .withFont(f9i));
    header.add(Component::line(QStringLiteral("ppLine2")).at(0, 22, width, 0));
    // Captions are the kColunas source texts, named ppLabelColuna1 to ppLabelColuna6, at row 23
    // between the second and third rules.
    for (std::size_t i = 0; i < kColunas.size(); ++i)
        header.add(Component::label(QStringLiteral("ppLabelColuna%1").arg(i + 1),
                                    QString::fromUtf8(kColunas[i].caption))
                       .at(pos[i].left, 23, pos[i].width, 4)
                       .withFont(f8)
                       .aligned(pos[i].align));
    header.add(Component::line(QStringLiteral("ppLine3")).at(0, 28, width, 0));

    Band& detail = def->detail;
    detail.name = QStringLiteral("ppDetailBand1");
    detail.kind = BandKind::Detail;
    detail.height = 4.5;
    // The last column prints the whole description, not the grid's 250 characters.
    const std::array<const char*, 5> campos{"CODIGO_EMPRESA", "DATA", "CHAVE", "ESPECIE",
                                            "DOCUMENTO"};
    for (std::size_t i = 0; i < campos.size(); ++i) {
        const QString field = QString::fromLatin1(campos[i]);
        Component c = Component::dataText(field, field)
                          .at(pos[i].left, 0.5, pos[i].width, 3.5)
                          .withFont(f8)
                          .aligned(pos[i].align);
        // Only DATA gets a date mask.
        if (field == QLatin1String("DATA"))
            c.withMask(QStringLiteral("dd/mm/yyyy"));
        detail.add(c);
    }
    // The sixth column is a memo rather than a text field, placed where the grid's description
    // column is.
    detail.add(Component::memo(QStringLiteral("DESCRICAO_ERRO"))
                   .boundTo(QStringLiteral("DESCRICAO_ERRO"))
                   .at(pos[5].left, 0.5, pos[5].width, 3.5)
                   .withFont(f8));

    Band& footer = def->pageFooter;
    footer.name = QStringLiteral("ppFooterBand1");
    footer.kind = BandKind::PageFooter;
    footer.height = 8;
    footer.add(Component::line(QStringLiteral("ppLine4")).at(0, 0.5, width, 0));
    footer.add(Component::label(QStringLiteral("ppLabelSistema"),
                                QStringLiteral("Norva - Sistemas Corporativos - RB"))
                   .at(0, 1.5, 90, 4.5)
                   .withFont(f9));
    footer.add(Component::label(QStringLiteral("ppLabelEmissao"),
                                QString::fromUtf8(QT_TRANSLATE_NOOP(
                                    "norva::TF_ProcessarContabilizacaoInconsistencia", "Emissão:")))
                   .at(112, 1.5, 15, 4.5)
                   .withFont(f9));
    // The print date and the page number are system variables filled by the engine at print time.
    footer.add(Component::systemVariable(QStringLiteral("ppSystemVariableData"),
                                         SystemVariable::PrintDateTime)
                   .withMask(QStringLiteral("dd/mm/yyyy"))
                   .at(127, 1.5, 25, 4.5)
                   .withFont(f9));
    footer.add(Component::label(QStringLiteral("ppLabelPagina"),
                                QString::fromUtf8(QT_TRANSLATE_NOOP(
                                    "norva::TF_ProcessarContabilizacaoInconsistencia", "Pag.:")))
                   .at(165, 1.5, 10, 4.5)
                   .withFont(f9));
    // The page number runs from 175 mm to the band's right edge.
    footer.add(Component::systemVariable(QStringLiteral("ppSystemVariablePagina"),
                                         SystemVariable::PageNumber)
                   .at(175, 1.5, width - 175, 4.5)
                   .withFont(f9));
    return def;
}

}  // namespace

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* parent)
    : TF_Single_Form5(parent), Q_Inconsistencia(shared::dataBaseAlias()) {
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setBorderIcons(true, true);

    // Both the divider and the print button take index -1, so they are appended after the items
    // ToolBar1 already holds.
    ToolBar1->addDivider(QStringLiteral("ToolButton1"), 8);
    B_Imprime = ToolBar1->addButton(QStringLiteral("B_Imprime"), QString(), QString(), Glyph::Print,
                                    QSize(65, 26));
    // B_ImprimeClick receives the button itself as its sender.
    connectHandler(B_Imprime, &QToolButton::clicked, this, [this] { B_ImprimeClick(B_Imprime); });

    // Takes every column of the table plus descricao, the first 250 characters of descricao_erro,
    // ordered by data and then especie.
    Q_Inconsistencia.setSql(QStringList{
        QStringLiteral("select i.*,"),
        QStringLiteral("substr(i.descricao_erro, 1, 250) descricao"),
        QStringLiteral("from norva_fis.inconsistencia_contabilizacao i"),
        QStringLiteral("order by i.data,"),
        QStringLiteral("i.especie"),
    });

    // The grid sees the query only through QueryModel and then ColunasModel; ColunasModel is given
    // the grid as its parent.
    queryModel_ = new QueryModel(&Q_Inconsistencia, this);
    cxGrid1 = new QTableView(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setModel(new ColunasModel(queryModel_, cxGrid1));
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrid1->setAlternatingRowColors(true);
    cxGrid1->verticalHeader()->hide();
    cxGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    cxGrid1->horizontalHeader()->setStretchLastSection(true);
    // Widths of the first five columns; the sixth stretches to fill the rest of the grid.
    const std::array<int, 5> widths{70, 80, 80, 80, 110};
    for (std::size_t i = 0; i < widths.size(); ++i)
        cxGrid1->setColumnWidth(int(i), widths[i]);

    cxGrid1Footer = new QLabel(this);
    cxGrid1Footer->setObjectName(QStringLiteral("cxGrid1Footer"));
    cxGrid1Footer->setIndent(4);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->addWidget(cxGrid1, 1);
    layout->addWidget(cxGrid1Footer);

    // The top contents margin is added so that the area below it is 560 pixels high.
    resize(885, 560 + contentsMargins().top());

    // The report reads Q_Inconsistencia directly, so it prints the rows the grid shows. onStart
    // runs RelatorioBeforePrint each time a fill starts.
    Relatorio = std::make_unique<engine::Report>(relatorioDefinition(&Q_Inconsistencia));
    Relatorio->onStart([this](engine::Report& report) { RelatorioBeforePrint(report); });

    // Opened with the window, as a query stored active: a failure here fails the creation.
    retranslateUi();
    // The query is opened before refreshGrid; otherwise the footer would count zero rows.
    Q_Inconsistencia.open();
    refreshGrid();
}

void TF_ProcessarContabilizacaoInconsistencia::retranslateUi() {
    setWindowTitle(tr("Inconsistências Contábeis"));
    B_Sair->setText(tr("&Sair"));
    B_Sair->setToolTip(tr("Fechar a tela"));
    Sair1->setText(tr("&Sair"));
    B_Imprime->setText(tr("&Imprime"));
    B_Imprime->setToolTip(tr("Imprimir o relatório"));
    cxGrid1->setAccessibleName(tr("Lista de inconsistências"));
    nameControls(this);
    // This makes the header ask ColunasModel for its captions again, which are now translated into
    // the new language.
    if (QAbstractItemModel* model = cxGrid1->model())
        emit model->headerDataChanged(Qt::Horizontal, 0, model->columnCount() - 1);
}

void TF_ProcessarContabilizacaoInconsistencia::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    TF_Single_Form5::changeEvent(event);
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() = default;

void TF_ProcessarContabilizacaoInconsistencia::FormCreate(QObject* Sender) {
    TF_Single_Form5::FormCreate(Sender);
    sEmpresaContabil = BuscaNomeEmpresa(BuscaEmpresaAtual().toDouble());
    // Both ends are the server's current day, each read from the server.
    const QString inicio = core::formatShortDate(BuscaDataHoraServidor());
    // The period text follows the active language's wording of "%1 a %2". It waits in this field
    // until a print starts.
    const QString fim = core::formatShortDate(BuscaDataHoraServidor());
    sPeriodoContabil = tr("%1 a %2").arg(inicio, fim);
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow(QObject* Sender) {
    TF_Single_Form5::FormShow(Sender);
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick(QObject*) {
    Relatorio->setDeviceType(QStringLiteral("Printer"));
    // The definition is filled from the query's current rows, and the result is handed to the
    // print dialog.
    const engine::Document document = Relatorio->fill();
    report_windows::printWithDialog(document, this);
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint(engine::Report& report) {
    // Captions are translated first, then the two data labels get the values FormCreate stored. If
    // FormCreate has not run, those values are empty strings.
    engine::translateCaptions(report, "norva::TF_ProcessarContabilizacaoInconsistencia");
    report.setCaption(QStringLiteral("pplbEmpresa"), sEmpresaContabil);
    report.setCaption(QStringLiteral("pplbPeriodo"), sPeriodoContabil);
}

void TF_ProcessarContabilizacaoInconsistencia::refreshGrid() {
    queryModel_->refresh();
    // A closed query counts as zero rows, so the footer never reads from an inactive dataset.
    const int rows = Q_Inconsistencia.active() ? Q_Inconsistencia.recordCount() : 0;
    cxGrid1Footer->setText(core::formatFloat(QStringLiteral("Total:,0"), rows));
}

}  // namespace norva
