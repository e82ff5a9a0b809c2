/*
 * Builds demo plants with `makeDemo` and checks the result through SQL run directly on the plant.
 * Checks cover reproducibility by seed, refusal of existing plants and bad scales, all-or-nothing
 * replacement, the fixed reference data, the report paths that must have rows, references between
 * tables, typical weights, and one group's yield against its target. `initTestCase` builds one
 * shared plant with seed 7, keeps its summary and per-table digests, and holds `db_` open on it;
 * most slots only read that plant. Slots that write build their own plants under `root_`, and
 * several end by checking that `stray` finds no staging folder left beside them.
 */
#include <sqlite3.h>

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <limits>

#include "core/error.h"
#include "plant_fixture.h"
#include "plantdb/demo.h"
#include "plantdb/plantdb.h"
#include "plantdb/replace.h"

using norva::core::Error;
using norva::plantdb::DemoOptions;
using norva::plantdb::makeDemo;

namespace {

// One digest per table: every row, column types included, in storage order.
QMap<QString, QByteArray> digests(const QString& folder) {
    // Opens its own connection to the plant and closes it before returning. Keys are
    // "schema.table", read from each schema's `sqlite_master`, so a table added to any schema
    // shows up as a new key.
    sqlite3* db = norva::plantdb::open(folder);
    QMap<QString, QByteArray> result;
    for (const QString& schema : norva::plantdb::schemaNames()) {
        const auto tables = plant_fixture::rows(
            db,
            QStringLiteral("select name from %1.sqlite_master where type = 'table'").arg(schema));
        for (const QVariantList& t : tables) {
            const QString table = schema + QLatin1Char('.') + t.at(0).toString();
            QCryptographicHash hash(QCryptographicHash::Sha256);
            sqlite3_stmt* st = nullptr;
            // Reading in rowid order makes the digest depend on row order as well as content, so
            // two plants match only if they hold the same rows in the same storage order.
            sqlite3_prepare_v2(db, ("select * from " + table + " order by rowid").toUtf8(), -1, &st,
                               nullptr);
            while (sqlite3_step(st) == SQLITE_ROW)
                for (int i = 0; i < sqlite3_column_count(st); ++i) {
                    // The storage type code goes in before the text, so an integer 1 and a text
                    // '1' in the same column give different digests.
                    hash.addData(QByteArray::number(sqlite3_column_type(st, i)));
                    hash.addData(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
                    // The separator keeps neighbouring values from running together: without it,
                    // "ab" then "c" would hash the same as "a" then "bc".
                    hash.addData("|");
                }
            sqlite3_finalize(st);
            result.insert(table, hash.result());
        }
    }
    sqlite3_close(db);
    return result;
}

}  // namespace

// The slots share one demo plant built once in `initTestCase`; slots that need a plant in another
// state build it in their own folder under `root_`, so the shared plant and its digests stay valid
// for every slot.
class TestDemo : public QObject {
    Q_OBJECT

  private:
    // Every plant built by the slots lives under this temporary folder and is removed with it when
    // the test object goes away.
    QTemporaryDir root_;
    QString plant_;
    // Row counts and period that `makeDemo` reported for the shared plant;
    // `summaryCountsEveryTable` checks them against the tables themselves.
    norva::plantdb::DemoSummary summary_;
    // Baseline digests of the shared plant, compared against plants built again with the same or
    // another seed.
    QMap<QString, QByteArray> digests_;
    // Opened last in `initTestCase` and closed in `cleanupTestCase`; every `value` call reads
    // through it.
    sqlite3* db_ = nullptr;

    QString path(const QString& name) const { return root_.filePath(name); }
    // Returns the first column of the first row as a double, so the query must return at least one
    // row. Counts therefore come back as doubles, which is why comparisons use 2.0, 3.0 and so on.
    double value(const QString& sql) const {
        return plant_fixture::rows(db_, sql).at(0).at(0).toDouble();
    }
    // Staging folders left behind in the root.
    QStringList stray() const {
        // Both patterns begin with a dot, so the `Hidden` flag is needed to see them. Any entry
        // named like ".x.demo-…" or ".x.new-…" left in the root counts as a staging folder that
        // was not cleaned up.
        return QDir(root_.path())
            .entryList({QStringLiteral(".*.demo-*"), QStringLiteral(".*.new-*")},
                       QDir::AllEntries | QDir::Hidden);
    }

  private slots:
    void initTestCase() {
        QVERIFY(root_.isValid());
        plant_ = path(QStringLiteral("plant"));
        // Scale 0.05, seed 7, no forced replace; `refusesBadScale` and the seed tests use the same
        // field order.
        summary_ = makeDemo(plant_, {0.05, 7, false});
        digests_ = digests(plant_);
        // Opened after `digests` has closed its own connection, and kept open for the read-only
        // slots below.
        db_ = norva::plantdb::open(plant_);
    }
    void cleanupTestCase() { sqlite3_close(db_); }

    void sameSeedSameRowsOtherSeedOthers() {
        // A second plant with the same scale and seed, in another folder, must match the shared
        // one exactly: the same row counts and the same digest for every table.
        const auto again = makeDemo(path(QStringLiteral("again")), {0.05, 7, false});
        QCOMPARE(again.rowCounts, summary_.rowCounts);
        QCOMPARE(digests(path(QStringLiteral("again"))), digests_);

        // Seed 8 must change the generated movement tables, while the catalogue tables checked
        // below stay identical.
        makeDemo(path(QStringLiteral("other")), {0.05, 8, false});
        const auto other = digests(path(QStringLiteral("other")));
        QVERIFY(other.value("norva_pec.pesagem_desossa") !=
                digests_.value("norva_pec.pesagem_desossa"));
        QVERIFY(other.value("norva_pcp.lote_entrada") != digests_.value("norva_pcp.lote_entrada"));
        // The catalogue is the same whatever the seed.
        QCOMPARE(other.value("norva_ven.produto"), digests_.value("norva_ven.produto"));
        QCOMPARE(other.value("norva_pcp.grupo"), digests_.value("norva_pcp.grupo"));
        // Both extra builds in this slot must leave no staging folder in the root.
        QVERIFY(stray().isEmpty());
    }

    void summaryCountsEveryTable() {
        // The demo covers the whole of November, and company 1 is its main company.
        QCOMPARE(summary_.firstDay, QDate(2026, 11, 1));
        QCOMPARE(summary_.lastDay, QDate(2026, 11, 30));
        QCOMPARE(summary_.mainCompany, 1);
        // Every table that `digests` found has an entry in `rowCounts`, and each count agrees with
        // a live `count(*)`.
        QCOMPARE(summary_.rowCounts.size(), digests_.size());
        for (const auto& [table, rows] : summary_.rowCounts)
            QCOMPARE(qint64(value("select count(*) from " + table)), rows);
    }

    void refusesExistingPlantUnlessForced() {
        const QString target = path(QStringLiteral("existing"));
        QVERIFY(QDir().mkpath(target));
        QFile note(QDir(target).filePath(QStringLiteral("notas.txt")));
        QVERIFY(note.open(QIODevice::WriteOnly));
        note.write("mantido");
        note.close();

        // A folder without a plant takes one and keeps its other files.
        makeDemo(target, {0.05, 3, false});
        const auto first = digests(target);
        // Without force, a second build into a folder that now holds a plant throws, and the
        // digests show nothing was touched.
        QVERIFY_THROWS_EXCEPTION(Error, makeDemo(target, {0.05, 4, false}));
        QCOMPARE(digests(target), first);

        // With force the plant is replaced: seed 4 changes `lote_entrada`, and the folder ends up
        // with exactly one `.db` per schema plus the untouched note.
        const auto replaced = makeDemo(target, {0.05, 4, true});
        const auto second = digests(target);
        QVERIFY(second.value("norva_pcp.lote_entrada") != first.value("norva_pcp.lote_entrada"));
        QStringList files = QDir(target).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        QStringList expected;
        for (const QString& schema : norva::plantdb::schemaNames())
            expected << schema + QStringLiteral(".db");
        expected << QStringLiteral("notas.txt");
        // Sorted so the list lines up with the name order that `entryList` uses below.
        expected.sort();
        QCOMPARE(files, expected);
        QVERIFY(stray().isEmpty());
    }

    // Replacing a plant is one step: stale logs of the old files go with them, and a move
    // that fails part-way puts every old file back.
    void replacingAPlantIsOneStep() {
        const QString target = path(QStringLiteral("replaced"));
        // An empty plant made directly with `create`, with no demo rows, so the one row added
        // below marks the old files.
        norva::plantdb::create(target);
        // Opens a new connection for each query so the result reflects what is on disk at that
        // moment. Returns the first cell as text, or an empty string if the query gives no rows.
        const auto rowOf = [&](const char* sql) {
            sqlite3* db = norva::plantdb::open(target);
            const QString row =
                plant_fixture::rows(db, QString::fromLatin1(sql)).value(0).value(0).toString();
            sqlite3_close(db);
            return row;
        };
        {
            sqlite3* db = norva::plantdb::open(target);
            // Company 9 exists only in the old plant, so finding it later proves the old files are
            // still in place.
            QCOMPARE(sqlite3_exec(db, "insert into norva_fis.empresa values (9, 'Antiga')", nullptr,
                                  nullptr, nullptr),
                     SQLITE_OK);
            sqlite3_close(db);
        }
        // Logs a crash left beside the old files.
        for (const char* log : {"norva.db-wal", "norva.db-shm", "norva_fis.db-journal"}) {
            QFile stale(QDir(target).filePath(QString::fromLatin1(log)));
            QVERIFY(stale.open(QIODevice::WriteOnly));
            stale.write(QByteArray(4096, 'x'));
        }

        // Arms a failure inside the plant move so the replacement breaks part-way. It is set back
        // to 0 straight after, before the next `create` is expected to succeed.
        norva::plantdb::failPlantMoveForTesting(4);
        QVERIFY_THROWS_EXCEPTION(Error, norva::plantdb::create(target, true));
        norva::plantdb::failPlantMoveForTesting(0);
        // After the failed replacement, the old log and the old company row are both still there,
        // and no staging folder is left behind.
        QVERIFY(QFileInfo::exists(QDir(target).filePath(QStringLiteral("norva.db-wal"))));
        QCOMPARE(rowOf("select razao_social from norva_fis.empresa where codigo_empresa = 9"),
                 QStringLiteral("Antiga"));
        QVERIFY(stray().isEmpty());

        // A successful forced `create` leaves only the new `.db` files: the stale logs are gone
        // and `empresa` is empty.
        norva::plantdb::create(target, true);
        QStringList expected;
        for (const QString& schema : norva::plantdb::schemaNames())
            expected << schema + QStringLiteral(".db");
        expected.sort();
        QCOMPARE(QDir(target).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
        QCOMPARE(rowOf("select count(*) from norva_fis.empresa"), QStringLiteral("0"));
        QVERIFY(stray().isEmpty());
    }

    // Each row is a scale `makeDemo` must refuse: zero, negative, NaN, infinity, and a value far
    // beyond the demo's range.
    void refusesBadScale_data() {
        QTest::addColumn<double>("scale");
        QTest::newRow("zero") << 0.0;
        QTest::newRow("negative") << -1.0;
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity();
        QTest::newRow("huge") << 1e6;
    }
    void refusesBadScale() {
        QFETCH(double, scale);
        // Every row uses the same target, so the check that the folder does not exist depends on
        // no earlier row having created it.
        const QString target = path(QStringLiteral("bad"));
        try {
            // Force is on, so the only possible reason to refuse is the scale.
            makeDemo(target, {scale, 1, true});
            // Reached only if no exception was thrown; an exception of another type than `Error`
            // escapes the slot and fails it.
            QFAIL("scale accepted");
        } catch (const Error& e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("Escala inválida")),
                     qPrintable(e.message()));
        }
        // The scale is rejected before anything is written: neither the target nor a staging
        // folder appears.
        QVERIFY(!QFileInfo::exists(target));
        QVERIFY(stray().isEmpty());
    }

    void referenceData() {
        QCOMPARE(value("select count(*) from norva_fis.empresa"), 2.0);
        const auto settings = plant_fixture::rows(
            db_,
            "select codigo_empresa, metodo_rendimento_ponderado, relaciona_recepcao_com_op "
            "from norva_pcp.parametros");
        // `parametros` must hold exactly one row, for company 1, with these two flags.
        QCOMPARE(settings, (QList<QVariantList>{{1LL, 0LL, 1LL}}));
        QCOMPARE(value("select count(*) from norva_pcp.linha_producao "
                       "where tipo_processo = 'D' and codigo_empresa = 1"),
                 3.0);
        QCOMPARE(value("select count(*) from norva_pcp.familia"), 6.0);
        QCOMPARE(value("select count(*) from norva_pcp.familia where ativo = 0"), 1.0);
        // Each of the four codes P, M, R and D is used by at least one group.
        QCOMPARE(value("select count(distinct apuracao_rendimento) from norva_pcp.grupo "
                       "where apuracao_rendimento in ('P', 'M', 'R', 'D')"),
                 4.0);
        QVERIFY(value("select count(*) from norva_pcp.grupo "
                      "where tipo_grupo = 'P' and apuracao_rendimento is null") > 0);
        // `codigo_grupo` holds decimal codes, so 10.1 and 10.2 compare as numbers under group 10.
        QCOMPARE(
            value("select count(*) from norva_pcp.grupo where codigo_grupo in (10, 10.1, 10.2)"),
            3.0);
        // A raw material feeding both children of parent 10.
        QVERIFY(value("select count(*) from norva_pcp.grupo_materia_prima a "
                      "join norva_pcp.grupo_materia_prima b on b.sequencial_produto = "
                      "a.sequencial_produto "
                      "join norva_pcp.grupo ga on ga.id_grupo = a.id_grupo "
                      "join norva_pcp.grupo gb on gb.id_grupo = b.id_grupo "
                      "where ga.codigo_grupo = 10.1 and gb.codigo_grupo = 10.2") > 0);
        // Every group with code M carries a movement type, and every group with R or D carries a
        // product, so the report never meets a null there.
        QVERIFY(value("select count(*) from norva_pcp.grupo where apuracao_rendimento = 'M' "
                      "and codigo_tipo_movimentacao is null") == 0);
        QVERIFY(value("select count(*) from norva_pcp.grupo where apuracao_rendimento in "
                      "('R', 'D') and sequencial_produto is null") == 0);
        const double products = value("select count(*) from norva_ven.produto");
        // The product count depends on generation, so it is checked as a range and the actual
        // count is printed on failure.
        QVERIFY2(products >= 380 && products <= 440, qPrintable(QString::number(products)));
        QVERIFY(value("select count(*) from norva_ven.produto where tipo_classificacao = 'CSO'") >
                0);
    }

    // Each statement names a path of the report that the demo must feed with rows.
    void pathHasRows_data() {
        QTest::addColumn<QString>("sql");
        const QString november = QStringLiteral("between '2026-11-01' and '2026-11-30'");
        QTest::newRow("every operation in November")
            << "select count(distinct operacao) = 3 from norva_pcp.tabela_pcp "
               "where operacao in ('P', 'R', 'C') and data_programacao " +
                   november;
        QTest::newRow("leftover of the period")
            << "select count(*) from norva_pcp.lote_entrada le "
               "join norva_pcp.parametro_lote l on l.id_parametro_lote = le.id_parametro_lote "
               "join norva_pcp.tabela_pcp t on t.id_tabela_pcp = le.id_tabela_pcp "
               "where l.sobra_producao = 1 and t.data_programacao " +
                   november;
        QTest::newRow("leftover carried in from October") << QStringLiteral(
            "select count(*) from norva_pec.pesagem_desossa p "
            "join norva_pcp.ordem_producao o on o.id_ordem_producao = p.id_ordem_producao "
            "join norva_pcp.tabela_pcp t on t.id_tabela_pcp = o.id_tabela_pcp "
            "join norva_pcp.lote_entrada le on le.id_lote_entrada = p.id_lote_entrada "
            "join norva_pcp.parametro_lote l on l.id_parametro_lote = le.id_parametro_lote "
            "join norva_pcp.tabela_pcp made on made.id_tabela_pcp = le.id_tabela_pcp "
            "where l.sobra_producao = 1 and t.data_programacao >= '2026-11-01' "
            "and made.data_programacao < '2026-11-01'");
        // A cancellation counts as within 3 days when the Julian-day gap is under 4. For example,
        // production on the 1st and cancellation on the 4th give a gap of 3, which falls in this
        // row; the 5th gives 4, which falls in the next.
        QTest::newRow("cancelled within 3 days") << QStringLiteral(
            "select count(*) from norva_pcp.lote_entrada where cancelado = 1 "
            "and julianday(data_cancelamento) - julianday(data_producao) < 4");
        QTest::newRow("cancelled after 3 days") << QStringLiteral(
            "select count(*) from norva_pcp.lote_entrada where cancelado = 1 "
            "and julianday(data_cancelamento) - julianday(data_producao) >= 4");
        QTest::newRow("cancelled after the period") << QStringLiteral(
            "select count(*) from norva_pcp.lote_entrada where cancelado = 1 "
            "and data_cancelamento >= '2026-12-01'");
        QTest::newRow("lot without cancellation flag") << QStringLiteral(
            "select count(*) from norva_pcp.lote_entrada where cancelado is null");
        // A weighing with no return at all gets a NULL sum, and comparing with NULL is not true,
        // so such weighings count in neither of these two rows.
        QTest::newRow("weighing partly returned") << QStringLiteral(
            "select count(*) from norva_pec.pesagem_desossa p where p.peso > (select "
            "sum(peso_retorno) from norva_pec.entrada_desossa_retorno r "
            "where r.id_lote_entrada_lido = p.id_lote_entrada)");
        QTest::newRow("weighing wholly returned") << QStringLiteral(
            "select count(*) from norva_pec.pesagem_desossa p where p.peso <= (select "
            "sum(peso_retorno) from norva_pec.entrada_desossa_retorno r "
            "where r.id_lote_entrada_lido = p.id_lote_entrada)");
        QTest::newRow("weighings of both slaughter lines") << QStringLiteral(
            "select count(distinct r.id_linha_abate) = 2 "
            "from norva_pec.pesagem_desossa p join norva_pec.registro_abate r "
            "on r.id_registro_abate = p.id_registro_abate");
        // Leftover lots are left out here, and in the group-mapping row below, so only ordinary
        // weighings can satisfy these rows.
        QTest::newRow("weighing without slaughter record") << QStringLiteral(
            "select count(*) from norva_pec.pesagem_desossa where id_registro_abate is null "
            "and id_parametro_lote not in (select id_parametro_lote from "
            "norva_pcp.parametro_lote where sobra_producao = 1)");
        QTest::newRow("weighing under a lot parameter without number") << QStringLiteral(
            "select count(*) from norva_pec.pesagem_desossa p join norva_pcp.parametro_lote "
            "l on l.id_parametro_lote = p.id_parametro_lote where l.numero_lote is null");
        QTest::newRow("raw material without group mapping") << QStringLiteral(
            "select count(*) from norva_pec.pesagem_desossa p where p.sequencial_produto "
            "not in (select sequencial_produto from norva_pcp.grupo_materia_prima) "
            "and p.id_parametro_lote not in (select id_parametro_lote from "
            "norva_pcp.parametro_lote where sobra_producao = 1)");
        QTest::newRow("lot of a product without group") << QStringLiteral(
            "select count(*) from norva_pcp.lote_entrada le join "
            "norva_ven.produto pr on pr.sequencial_produto = le.sequencial_produto "
            "where pr.id_grupo is null and le.id_tabela_pcp is not null");
        QTest::newRow("lot in another company's warehouse") << QStringLiteral(
            "select count(*) from norva_pcp.lote_entrada le "
            "join norva_pcp.parametro_lote l on l.id_parametro_lote = le.id_parametro_lote "
            "join norva_mat.almoxarifado a on a.codigo_almoxarifado = "
            "le.codigo_almoxarifado where a.codigo_empresa <> l.codigo_empresa");
        QTest::newRow("lot for a sales contract with customer") << QStringLiteral(
            "select count(*) from norva_pcp.lote_entrada le join "
            "norva_ven.ordem_venda ov on ov.id_ordem_venda = le.id_ordem_venda "
            "join norva_fin.cliente c on c.codigo_cliente = ov.codigo_cliente");
        QTest::newRow("condemnation in November")
            << "select count(*) from norva_pcp.movimento_condenacao where data_movimento " +
                   november;
        QTest::newRow("stock entry of a stock-measured group tied to an order") << QStringLiteral(
            "select count(*) from norva_mat.v_conta_corrente_estoque cc "
            "join norva_ven.conta_corrente_produto cp on cp.conta_corrente_estoque = "
            "cc.sequencial_material join norva_ven.produto pr on pr.sequencial_produto = "
            "cp.sequencial_produto join norva_pcp.grupo g on g.id_grupo = pr.id_grupo "
            "where cc.operacao = 'E' and g.apuracao_rendimento = 'M' and not exists "
            "(select 1 from norva_pcp.tabela_pcp_rendimento t "
            "where t.sequencial_conta_corrente = cp.sequencial_conta_corrente)");
        QTest::newRow("closing entry of a stock-measured product") << QStringLiteral(
            "select count(*) from norva_pcp.tabela_pcp_rendimento t "
            "join norva_ven.conta_corrente_produto cp on cp.sequencial_conta_corrente = "
            "t.sequencial_conta_corrente join norva_ven.produto pr on "
            "pr.sequencial_produto = cp.sequencial_produto join norva_pcp.grupo g on "
            "g.id_grupo = pr.id_grupo where g.apuracao_rendimento = 'M'");
        QTest::newRow("CSO entry without an order, matching its group's movement")
            << QStringLiteral(
                   "select count(*) from norva_mat.conta_corrente_estoque cc "
                   "join norva_ven.produto pr on pr.codigo_material = cc.codigo_material "
                   "join norva_pcp.grupo g on g.id_grupo = pr.id_grupo "
                   "where pr.tipo_classificacao = 'CSO' and cc.operacao = 'E' "
                   "and g.codigo_tipo_movimentacao = cc.codigo_tipo_movimentacao and not exists "
                   "(select 1 from norva_ven.conta_corrente_produto cp "
                   "where cp.conta_corrente_estoque = cc.sequencial_material)");
        QTest::newRow("order line of a reception") << QStringLiteral(
            "select count(*) from norva_pcp.ordem_producao o join norva_ven.recepcao_produto "
            "r on r.id_recepcao_produto = o.id_recepcao_produto join norva_ven.entidade e "
            "on e.id_entidade = r.id_entidade");
        QTest::newRow("order under a mother order on a deboning line") << QStringLiteral(
            "select count(*) from norva_pcp.tabela_pcp t join norva_pcp.tabela_pcp_mae m "
            "on m.id_tabela_pcp_mae = t.id_tabela_pcp_mae join norva_pcp.linha_producao l "
            "on l.id_linha_producao = m.id_linha_producao where l.tipo_processo = 'D'");
        QTest::newRow("order without a mother order") << QStringLiteral(
            "select count(*) from norva_pcp.tabela_pcp where id_tabela_pcp_mae is null");
        QTest::newRow("product weighing in November")
            << "select count(*) from norva_pcp.pesagem_produto where data_movimento >= "
               "'2026-11-01' and data_movimento < '2026-12-01'";
        QTest::newRow("branch company weighing") << QStringLiteral(
            "select count(*) from norva_pec.pesagem_desossa p join norva_pcp.ordem_producao "
            "o on o.id_ordem_producao = p.id_ordem_producao join norva_pcp.tabela_pcp t on "
            "t.id_tabela_pcp = o.id_tabela_pcp join norva_pcp.linha_producao l on "
            "l.id_linha_producao = t.id_linha_producao where l.codigo_empresa = 2");
        QTest::newRow("weighted target of a group")
            << QStringLiteral("select count(*) from norva_pcp.ppl_meta_redimento_ponderada");
    }
    // Each path needs at least one row, or a true result for the rows that return a comparison.
    void pathHasRows() {
        QFETCH(QString, sql);
        QVERIFY(value(sql) > 0);
    }

    // No weighing, order or lot may refer to a row that does not exist. The last query counts lots
    // read by more than one weighing and must find none.
    void rowsPointAtExistingRows() {
        QCOMPARE(value("select count(*) from norva_pec.pesagem_desossa p where not exists "
                       "(select 1 from norva_pcp.ordem_producao o "
                       "where o.id_ordem_producao = p.id_ordem_producao)"),
                 0.0);
        QCOMPARE(value("select count(*) from norva_pcp.ordem_producao o where not exists "
                       "(select 1 from norva_pcp.tabela_pcp t where t.id_tabela_pcp = "
                       "o.id_tabela_pcp)"),
                 0.0);
        QCOMPARE(value("select count(*) from norva_pec.pesagem_desossa p where not exists "
                       "(select 1 from norva_pcp.lote_entrada le "
                       "where le.id_lote_entrada = p.id_lote_entrada)"),
                 0.0);
        QCOMPARE(value("select count(*) from norva_pcp.lote_entrada le where le.id_tabela_pcp is "
                       "not null and not exists (select 1 from norva_pcp.tabela_pcp t "
                       "where t.id_tabela_pcp = le.id_tabela_pcp)"),
                 0.0);
        // A leftover is read at most once.
        QCOMPARE(value("select count(*) from (select id_lote_entrada from "
                       "norva_pec.pesagem_desossa group by id_lote_entrada having count(*) > 1)"),
                 0.0);
    }

    void magnitudes() {
        // Average weight per forequarter weighing must lie strictly between 97 and 103; the actual
        // value is printed on failure.
        const double forequarter = value(
            "select avg(p.peso) from norva_pec.pesagem_desossa p join norva_ven.produto pr "
            "on pr.sequencial_produto = p.sequencial_produto "
            "where pr.descricao = 'DIANTEIRO BOVINO'");
        QVERIFY2(forequarter > 97 && forequarter < 103, qPrintable(QString::number(forequarter)));
        // Boxes are lots of origin P that are not leftovers: each weighs 15 to 30, and their
        // average lies strictly between 17 and 23.
        const auto boxes =
            plant_fixture::rows(db_,
                                "select min(le.peso), max(le.peso), avg(le.peso), count(*) "
                                "from norva_pcp.lote_entrada le join norva_pcp.parametro_lote l "
                                "on l.id_parametro_lote = le.id_parametro_lote "
                                "where l.origem = 'P' and l.sobra_producao = 0");
        QVERIFY(boxes.at(0).at(0).toDouble() >= 15.0);
        QVERIFY(boxes.at(0).at(1).toDouble() <= 30.0);
        QVERIFY(boxes.at(0).at(2).toDouble() > 17.0 && boxes.at(0).at(2).toDouble() < 23.0);
    }

    // Real yield of group 10.1 in November's forequarter production, counted as the report
    // counts it, lands near the group's target.
    void groupYieldNearTarget() {
        // A subquery text spliced into the `in (...)` clauses below: November production orders of
        // family code 1.
        const QString orders = QStringLiteral(
            "select t.id_tabela_pcp from norva_pcp.tabela_pcp t join norva_pcp.familia f "
            "on f.id_familia = t.id_familia where f.codigo_familia = 1 and t.operacao = 'P' "
            "and t.data_programacao between '2026-11-01' and '2026-11-30'");
        const QString group =
            QStringLiteral("select id_grupo from norva_pcp.grupo where codigo_grupo = 10.1");
        // Input is each raw-material weighing of the group minus what came back from that lot,
        // with coalesce making a lot with no return subtract 0. For example, 100 weighed with 20
        // returned counts as 80.
        const double input = value(
            "select sum(p.peso - coalesce((select sum(r.peso_retorno) from "
            "norva_pec.entrada_desossa_retorno r where r.id_lote_entrada_lido = "
            "p.id_lote_entrada), 0)) from norva_pec.pesagem_desossa p "
            "join norva_pcp.ordem_producao o on o.id_ordem_producao = p.id_ordem_producao "
            "where o.id_tabela_pcp in (" +
            orders +
            ") and p.sequencial_produto in (select sequencial_produto from "
            "norva_pcp.grupo_materia_prima where id_grupo in (" +
            group + "))");
        // Output counts numbered lots of origin P with `rendimento` = 1 for the group's products.
        // Lots cancelled under 4 days after production are left out; lots cancelled later still
        // count.
        const double made = value(
            "select sum(le.peso) from norva_pcp.lote_entrada le join norva_pcp.parametro_lote l "
            "on l.id_parametro_lote = le.id_parametro_lote join norva_ven.produto pr "
            "on pr.sequencial_produto = le.sequencial_produto where le.id_tabela_pcp in (" +
            orders + ") and pr.id_grupo in (" + group +
            ") and l.origem = 'P' and l.rendimento = 1 and l.numero_lote is not null "
            "and (le.cancelado = 0 or julianday(le.data_cancelamento) - "
            "julianday(le.data_producao) >= 4)");
        // Leftover lots from earlier days that these orders read back in are subtracted from the
        // output. The coalesce gives 0 when there are none.
        const double carried = value(
            "select coalesce(sum(le.peso), 0) from norva_pec.pesagem_desossa p "
            "join norva_pcp.ordem_producao o on o.id_ordem_producao = p.id_ordem_producao "
            "join norva_pcp.lote_entrada le on le.id_lote_entrada = p.id_lote_entrada "
            "join norva_pcp.parametro_lote l on l.id_parametro_lote = le.id_parametro_lote "
            "join norva_ven.produto pr on pr.sequencial_produto = le.sequencial_produto "
            "where l.sobra_producao = 1 and o.id_tabela_pcp in (" +
            orders + ") and pr.id_grupo in (" + group + ")");
        const double target = value(
            "select rendimento_padrao from norva_pcp.grupo "
            "where codigo_grupo = 10.1");
        QVERIFY(input > 0);
        // For example, made 60, carried 5 and input 80 give (60 - 5) * 100 / 80 = 68.75, which
        // must lie within 3 points of `rendimento_padrao`.
        const double yield = (made - carried) * 100.0 / input;
        QVERIFY2(std::abs(yield - target) < 3.0,
                 qPrintable(QStringLiteral("%1 vs %2").arg(yield).arg(target)));
    }
};

// No GUI application object is needed, since the slots only use files and SQL.
QTEST_GUILESS_MAIN(TestDemo)
#include "tst_demo.moc"
