/*
 * Builds a self-contained report for the preview tests. An SQLite connection held in memory feeds
 * a Database through its connector, and a Query generates numbered rows. A Report definition lays
 * out those rows. The fixture owns all four objects and tears them down in reverse order of how
 * they depend on one another.
 */
#pragma once

#include <sqlite3.h>

#include <memory>

#include "db/database.h"
#include "db/query.h"
#include "db/sqlite_driver.h"
#include "report_engine/report.h"

// An in-memory database with a query of `rows` numbered rows and a report over it whose
// detail band (50 mm) fits five rows on an A4 page: 20 rows make four pages.
class ReportFixture {
  public:
    explicit ReportFixture(int rows) {
        sqlite3_open(":memory:", &raw_);
        database_ = std::make_unique<norva::db::Database>(QStringLiteral("Data_Base"));
        // The connector captures a copy of the handle, so it never reaches back into the fixture.
        sqlite3* raw = raw_;
        database_->setConnector(
            [raw](const norva::db::Database&) { return norva::db::wrapSqlite(raw, false); });
        // The recursive query yields i from 1 to rows with texto 'Linha i'. For rows = 3 that
        // gives (1, Linha 1), (2, Linha 2) and (3, Linha 3).
        query_.setSql(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 "
                                     "from n where i < %1) select i, 'Linha ' || i as texto "
                                     "from n")
                          .arg(rows));
        query_.open();

        using namespace norva::engine;
        auto def = std::make_shared<ReportDefinition>();
        def->name = QStringLiteral("rpt");
        def->page = PageSetup::a4Portrait(10);
        // The definition keeps a plain pointer to query_, so the query must outlive report_.
        def->pipeline = &query_;
        def->pageHeader = Band{QStringLiteral("PH"), BandKind::PageHeader, 10, true, {}};
        def->pageHeader.add(
            Component::label(QStringLiteral("lTitle"), QStringLiteral("Relação")).at(0, 0, 100, 6));
        def->detail = Band{QStringLiteral("D"), BandKind::Detail, 50, true, {}};
        def->detail.add(
            Component::dataText(QStringLiteral("tTexto"), QStringLiteral("TEXTO")).at(0, 0, 80, 6));
        def->pageFooter = Band{QStringLiteral("PF"), BandKind::PageFooter, 5, true, {}};
        def->pageFooter.add(
            Component::systemVariable(QStringLiteral("vPage"), SystemVariable::PageNofM)
                .at(100, 0, 90, 5)
                .aligned(Align::Right));
        report_ = std::make_unique<Report>(def);
    }
    // The report goes first because it points at query_. The raw handle is closed last, after
    // everything that could reach it through the connector.
    ~ReportFixture() {
        report_.reset();
        query_.close();
        database_.reset();
        sqlite3_close(raw_);
    }
    // Copying is barred because two fixtures would close the same raw handle.
    ReportFixture(const ReportFixture&) = delete;
    ReportFixture& operator=(const ReportFixture&) = delete;

    norva::engine::Report& report() { return *report_; }
    norva::db::Query& query() { return query_; }

  private:
    sqlite3* raw_ = nullptr;
    std::unique_ptr<norva::db::Database> database_;
    norva::db::Query query_;
    std::unique_ptr<norva::engine::Report> report_;
};
