// The printed deboning-yield report on a small hand-built plant: pages, bands, the computed
// lines of standard-yield and difference groups, and the page header's filter texts, read
// from the filled document's element dump.
#include <QtTest>

#include "core/format_float.h"
#include "core/format_settings.h"
#include "plantdb/dialect.h"
#include "report_fixture.h"
#include "report_plant.h"
#include "reports/deboning_yield/report_run.h"

using namespace norva;
using deboning_yield::ComponentesProducao;
using deboning_yield::LayoutRelatorio;
using deboning_yield::ParametrosRelatorio;
using deboning_yield::RelatorioDados;
using deboning_yield::RelatorioRendimentoDesossa;

namespace {

ParametrosRelatorio novembro() {
    ParametrosRelatorio p;
    p.filtros.empresa = 1;
    p.filtros.dataInicial = core::DateTime::fromDate(2026, 11, 1);
    p.filtros.dataFinal = core::DateTime::fromDate(2026, 11, 30);
    return p;
}

engine::FillOptions opcoes() {
    engine::FillOptions o;
    o.formatSettings = core::FormatSettings::brazilian();
    o.printDateTime = core::DateTime::fromDate(2026, 12, 1, 10, 0);
    return o;
}

struct Linha {
    int page;
    QString band, component, text;
};

QList<Linha> linhas(const engine::Document& doc) {
    QList<Linha> out;
    for (const QString& line : doc.serializePrinted()) {
        const QStringList f = line.split(QLatin1Char('|'));
        out.append({f[0].toInt(), f[1], f[2], f[5]});
    }
    return out;
}

// Texts of a component, in print order.
QStringList textos(const QList<Linha>& doc, const QString& component) {
    QStringList out;
    for (const Linha& l : doc)
        if (l.component == component)
            out << l.text;
    return out;
}

QSet<QString> bandasDaPagina(const QList<Linha>& doc, int page) {
    QSet<QString> out;
    for (const Linha& l : doc)
        if (l.page == page)
            out.insert(l.band);
    return out;
}

}  // namespace

class TestReportLayout : public QObject {
    Q_OBJECT

    std::unique_ptr<PlantFixture> plant_;

    static engine::Document gerar(const ParametrosRelatorio& p) {
        RelatorioDados dados;
        RelatorioRendimentoDesossa relatorio(dados);
        return relatorio.executar(p, opcoes());
    }

  private slots:
    void initTestCase() {
        core::formatSettings() = core::FormatSettings::brazilian();
        plant_ = std::make_unique<PlantFixture>();
        plant_->exec(planta());
        sessionCompany(1);
    }
    void cleanupTestCase() { plant_.reset(); }

    // The whole document against its golden dump (NORVA_UPDATE_GOLDEN=1 rewrites it).
    void golden() {
        ParametrosRelatorio p = novembro();
        deboning_yield::completarParametros(p);
        const QString dump = gerar(p).serializePrinted().join(QLatin1Char('\n')) + '\n';
        const QString path = QStringLiteral(NORVA_TEST_DIR "/golden/report_fixture.elements");
        if (qEnvironmentVariableIsSet("NORVA_UPDATE_GOLDEN")) {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(dump.toUtf8());
        }
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        const QStringList expected = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        const QStringList actual = dump.split(QLatin1Char('\n'));
        for (int i = 0; i < std::min(expected.size(), actual.size()); ++i)
            QCOMPARE(actual[i], expected[i]);
        QCOMPARE(actual.size(), expected.size());
    }

    // What the layout hands the handlers names bands and components of that twin's own
    // sub-report, each once, and nothing of the other twin.
    void componentsHandedBack() {
        db::Query relatorio, producao, contrato;
        const LayoutRelatorio layout =
            deboning_yield::layoutRelatorio(relatorio, producao, contrato);
        const auto nomesDe = [](const engine::ReportDefinition& d) {
            QStringList nomes;
            const auto banda = [&](const engine::Band& b) {
                nomes << b.name;
                for (const engine::Component& c : b.components)
                    nomes << c.name;
            };
            for (const engine::Group& g : d.groups)
                banda(g.header), banda(g.footer);
            banda(d.detail);
            banda(d.summary);
            return nomes;
        };
        QHash<QString, QStringList> filhos;
        const engine::Group& tipo = layout.definicao->groups.at(2);
        for (const engine::Component& c : tipo.footer.components)
            if (c.child)
                filhos.insert(c.name, nomesDe(*c.child));
        QCOMPARE(filhos.size(), 2);
        for (const bool gemeo : {false, true}) {
            const ComponentesProducao& k = layout.gemeo(gemeo);
            QCOMPARE(k.contrato, gemeo);
            QVERIFY(filhos.contains(k.subRelatorio));
            const QStringList proprios = filhos.value(k.subRelatorio);
            const QStringList outros = filhos.value(layout.gemeo(!gemeo).subRelatorio);
            QStringList usados = {k.cabecalhoTipo,
                                  k.tipo,
                                  k.detalhe,
                                  k.rodapeGrupo,
                                  k.rodapeGrupoPai,
                                  k.descricaoGrupoPai,
                                  k.rodapeTipo,
                                  k.resumo,
                                  k.grupoPai.peso,
                                  k.grupoPai.pesoMedioPcEntrada,
                                  k.grupoPai.rendimento,
                                  k.tipoRodape.legendaTotal,
                                  k.tipoRodape.pesoTotal,
                                  k.tipoRodape.rendimentoQuebra,
                                  k.totalGeral.pesoTotal,
                                  k.totalGeral.pesoMedioPc,
                                  k.totalGeral.pesoMedioCx,
                                  k.totalGeral.somaPecas,
                                  k.totalGeral.somaCaixas};
            QCOMPARE(k.grupoPai.medidos.size(), size_t(6));
            QVERIFY(std::count(k.grupoPai.medidos.begin(), k.grupoPai.medidos.end(),
                               k.grupoPai.somaPeso) == 1);
            QCOMPARE(k.tipoRodape.cortes.size(), size_t(17));
            for (const QString* corte :
                 {&k.tipoRodape.quebraCortes, &k.tipoRodape.somaRendimentoCortes})
                QVERIFY(std::count(k.tipoRodape.cortes.begin(), k.tipoRodape.cortes.end(),
                                   *corte) == 1);
            usados << QStringList(k.grupoPai.medidos.begin(), k.grupoPai.medidos.end())
                   << QStringList(k.tipoRodape.cortes.begin(), k.tipoRodape.cortes.end());
            for (const QString& nome : usados) {
                QVERIFY2(proprios.count(nome) == 1, qPrintable(nome));
                QVERIFY2(!outros.contains(nome), qPrintable(nome));
            }
        }
    }

    // A family starts a new page; on its following pages the operation header and the
    // sub-report's type titles repeat, the family header does not.
    void pagesAndRepeatedHeaders() {
        ParametrosRelatorio p = novembro();
        deboning_yield::completarParametros(p);
        const QList<Linha> doc = linhas(gerar(p));
        QCOMPARE(textos(doc, "NOME_FAMILIA"),
                 QStringList({"[ Bovinos ]", "[ Aves ]", "[ Suínos ]"}));
        QList<int> familyPages;
        for (const Linha& l : doc)
            if (l.component == QLatin1String("NOME_FAMILIA"))
                familyPages << l.page;
        QCOMPARE(familyPages.size(), 3);
        QVERIFY(familyPages[1] > familyPages[0] + 1);  // family 10 spans pages
        QVERIFY(familyPages[2] > familyPages[1]);
        const QSet<QString> second = bandasDaPagina(doc, familyPages[0] + 1);
        QVERIFY(second.contains("ppGroupHeaderBand11"));
        QVERIFY(second.contains("ppGroupHeaderBand1"));
        QVERIFY(!second.contains("ppGroupHeaderBand6"));
        QVERIFY(!second.contains("ppGroupHeaderBand4"));
        // One production sub-report per "Total Geral", never the contract one.
        QCOMPARE(textos(doc, "ppLblTotalGeral").size(), 3);
        QCOMPARE(textos(doc, "ppLblTotalGeralProducao").size(), 3);
        QCOMPARE(textos(doc, "ppLblTotalGeralProducaoContrato").size(), 0);
        QCOMPARE(textos(doc, "ppSystemVariablePagina").last(),
                 QStringLiteral("Página %1 de %1").arg(doc.last().page));
    }

    // The computed lines: family 10's difference group takes 1 000 - (700 + 100) = 200 kg;
    // family 20 produced more than entered, so its difference is 0 and 0 %; family 30 has no
    // computed group and its total is P plus the unexplained rest.
    void computedGroups() {
        ParametrosRelatorio p = novembro();
        deboning_yield::completarParametros(p);
        const QList<Linha> doc = linhas(gerar(p));
        QCOMPARE(textos(doc, "ppPesoGrupoPadrao"),
                 QStringList({"100,000", "200,000", "0,625", "1,875", "0,000"}));
        QCOMPARE(textos(doc, "ppRendPai"),
                 QStringList({"10,00%", "20,00%", "0,13%", "0,38%", "0,00%"}));
        QCOMPARE(textos(doc, "ppPesoMedioPcEntGrupoPadrao"), textos(doc, "ppPesoGrupoPadrao"));
        // By-product type lines: G + S and Q (0.125 enters as 0.12, 0.375 as 0.38).
        QCOMPARE(textos(doc, "ppLblTotalCorte"),
                 QStringList({"Total Rendimento (Cortes %)", "Total Rendimento (Quebra)",
                              "Total Rendimento (Cortes %)", "Total Rendimento (Cortes %)",
                              "Total Rendimento (Quebra)"}));
        QCOMPARE(textos(doc, "ppPesoTotalTipo"), QStringList({"300,000", "22,500"}));
        QCOMPARE(textos(doc, "ppRendTipo"), QStringList({"30,00%", "4,50%"}));
        // "Quebra:" on the product type: 100 less the summed yields of its rows.
        QCOMPARE(textos(doc, "ppLabel55"), QStringList(3, QStringLiteral("Quebra:")));
        QCOMPARE(textos(doc, "ppLabel57"), QStringList({"30,000 %", "20,000 %", "-20,000 %"}));
        QCOMPARE(textos(doc, "ppPesoTotalGeral"), QStringList({"1.000,000", "100,000", "622,500"}));
        QCOMPARE(textos(doc, "ppPesoMedioPcTotalGeral"),
                 QStringList({"12,500", "12,500", "44,464"}));
        // Rows and group lines of R and D groups never print; their parent lines do.
        QVERIFY(!textos(doc, "subCODIGO_PRODUTO").contains("1101"));
        QVERIFY(!textos(doc, "subCODIGO_PRODUTO").contains("2601"));
        QVERIFY(!textos(doc, "subGRUPO").contains("Sebo Padrão"));
        QVERIFY(textos(doc, "ppdbGrupoPai").contains("Sebo Padrão"));
    }

    // Boxes show only where the operation is not "P"; a zero kilogram variation is blank
    // while a zero percentage prints.
    void boxesAndBlankZeros() {
        ParametrosRelatorio p = novembro();
        deboning_yield::completarParametros(p);
        const QList<Linha> doc = linhas(gerar(p));
        QCOMPARE(textos(doc, "ppLblCaixas"), QStringList({"Caixas"}));  // family 20 only
        QCOMPARE(textos(doc, "ppDBCalc41"), QStringList({"1"}));
        QCOMPARE(textos(doc, "ppDBCalcCaixas").size(), 1);
        int peito = -1;
        for (int i = 0; i < doc.size(); ++i)
            if (doc[i].component == "subCODIGO_PRODUTO" && doc[i].text == "3001")
                peito = i;
        QVERIFY(peito >= 0);
        QStringList linha;
        for (int i = peito; i < doc.size() && doc[i].band == doc[peito].band; ++i)
            linha << doc[i].component + '=' + doc[i].text;
        QVERIFY2(linha.contains("subVARIACAO_PRODUTO_PERCENTUAL=0,000 %"),
                 qPrintable(linha.join(' ')));
        QVERIFY(!linha.join(' ').contains("subVARIACAO_PRODUTO_KG"));
    }

    // The page header's filter texts and the slaughter-line bands.
    void pageHeader_data() {
        QTest::addColumn<QString>("ordens");
        QTest::addColumn<bool>("porLinhaAbate");
        QTest::addColumn<QString>("ordensImpressas");
        QTest::addColumn<int>("classificacoes");
        QTest::addColumn<double>("opMae");
        QTest::newRow("period") << "" << false << "<Todas>" << 0 << 0.0;
        QTest::newRow("order list") << "  101\n\n102\n" << false << "101, 102" << 0 << 0.0;
        QTest::newRow("slaughter line") << "" << true << "<Todas>" << 1 << 0.0;
        // An empty list takes the mother order's orders, printed as the numbers read.
        QTest::newRow("mother order's orders") << "" << false << "101, 103" << 0 << 5.0;
        QTest::newRow("typed list over the mother order") << "102" << false << "102" << 0 << 5.0;
    }
    void pageHeader() {
        QFETCH(QString, ordens);
        QFETCH(bool, porLinhaAbate);
        QFETCH(QString, ordensImpressas);
        QFETCH(int, classificacoes);
        QFETCH(double, opMae);
        ParametrosRelatorio p = novembro();
        p.filtros.opMae = opMae;
        p.textoOrdens = ordens;
        p.filtros.ordens = deboning_yield::lerOrdens(ordens);
        p.filtros.quebraLinhaAbate = porLinhaAbate;
        p.filtros.familia = 10;
        deboning_yield::completarParametros(p);
        const QList<Linha> doc = linhas(gerar(p));
        QCOMPARE(textos(doc, "ppLabel41").first(), ordensImpressas);
        QCOMPARE(textos(doc, "ppLabel32").first(), QStringLiteral("10 - Bovinos"));
        QCOMPARE(textos(doc, "ppLabel33").first(), QStringLiteral("0 - <Todos>"));
        QCOMPARE(textos(doc, "ppLabel30").first(), QStringLiteral("<Todas>"));
        QCOMPARE(textos(doc, "ppLabel40").size(), 0);  // the company hides receptions
        QCOMPARE(textos(doc, "DESCRICAO_LINHA_ABATE").size(), classificacoes);
        bool ticked = false;
        for (const QString& line : gerar(p).serializePage(0))
            if (line.contains("|mChkBxQuebrarLinhaAbate|"))
                ticked = line.endsWith("|x");
        QCOMPARE(ticked, porLinhaAbate);
    }

    // A reversed period or an unknown family prints the page header alone, on one page.
    void emptyReports_data() {
        QTest::addColumn<int>("familia");
        QTest::addColumn<bool>("invertido");
        QTest::newRow("reversed period") << 0 << true;
        QTest::newRow("unknown family") << 77 << false;
    }
    void emptyReports() {
        QFETCH(int, familia);
        QFETCH(bool, invertido);
        ParametrosRelatorio p = novembro();
        p.filtros.familia = familia;
        if (invertido)
            std::swap(p.filtros.dataInicial, p.filtros.dataFinal);
        deboning_yield::completarParametros(p);
        const engine::Document doc = gerar(p);
        QCOMPARE(doc.pageCount(), 1);
        const QList<Linha> l = linhas(doc);
        QCOMPARE(bandasDaPagina(l, 1), QSet<QString>({"ppHeaderBand1", "ppFooterBand1"}));
        QCOMPARE(textos(l, "ppLabel32").first(),
                 familia ? QStringLiteral("77 - ") : QStringLiteral("0 - <Todas>"));
    }

    // Contract option: the contract sub-report prints in place of the production one and its
    // summary reads only the contract query.
    void contractSubReport() {
        ParametrosRelatorio p = novembro();
        p.quebraContrato = true;
        deboning_yield::completarParametros(p);
        const QList<Linha> doc = linhas(gerar(p));
        QCOMPARE(textos(doc, "ppLblTotalGeralProducao").size(), 0);
        QCOMPARE(textos(doc, "ppLblTotalGeral").size(), 3);
        QVERIFY(!textos(doc, "ppLblTotalGeralProducaoContrato").isEmpty());
        for (const Linha& l : doc)
            QVERIFY2(!l.band.startsWith("ppDetailBand3"), qPrintable(l.component));
        // Without contracts in the plant the twins give the production sub-report's figures.
        QCOMPARE(textos(doc, "ppPesoTotalGeralContrato"),
                 QStringList({"1.000,000", "100,000", "622,500"}));
        QCOMPARE(textos(doc, "ppPesoTotalTipoContrato"), QStringList({"300,000", "22,500"}));
        QCOMPARE(textos(doc, "ppRendTipoContrato"), QStringList({"30,00%", "4,50%"}));
        QCOMPARE(textos(doc, "ppLabel59"), QStringList({"30,000 %", "20,000 %", "-20,000 %"}));
        // Only the type's yield drops the blank before '%'; its loss keeps it.
        QCOMPARE(textos(doc, "ppDBRendTipoTotalContrato"),
                 QStringList({"70,00%", "80,00%", "120,00%"}));
        QCOMPARE(textos(doc, "ppDBText43"), QStringList({"30,00 %", "20,00 %", "-20,00 %"}));
    }

    // The difference group's guards: never below zero, and no division when nothing entered
    // (production and computed weight below zero leave a rest over an empty entry).
    void differenceGuards_data() {
        QTest::addColumn<double>("entrada");
        QTest::addColumn<double>("producao");
        QTest::addColumn<double>("computado");
        QTest::addColumn<double>("peso");
        QTest::addColumn<double>("percentual");
        QTest::newRow("rest") << 1000.0 << 700.0 << 100.0 << 200.0 << 20.0;
        QTest::newRow("production above entry") << 500.0 << 600.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("exactly used") << 500.0 << 450.0 << 50.0 << 0.0 << 0.0;
        QTest::newRow("nothing entered") << 0.0 << -50.0 << 0.0 << 50.0 << 0.0;
    }
    void differenceGuards() {
        QFETCH(double, entrada);
        QFETCH(double, producao);
        QFETCH(double, computado);
        const auto [peso, percentual] =
            deboning_yield::diferencaGrupo(entrada, producao, computado);
        QTEST(peso, "peso");
        QTEST(percentual, "percentual");
    }

    // Parent-group yields enter the break total rounded to two places, ties to even.
    void round2TiesToEven_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("expected");
        QTest::newRow("0.125") << 0.125 << 0.12;
        QTest::newRow("0.375") << 0.375 << 0.38;
        QTest::newRow("-0.125") << -0.125 << -0.12;
        QTest::newRow("2.5") << 2.5 << 2.5;
    }
    void round2TiesToEven() {
        QFETCH(double, x);
        QFETCH(double, expected);
        QCOMPARE(deboning_yield::round2(x), expected);
    }
};

QTEST_MAIN(TestReportLayout)
#include "tst_report_layout.moc"
