#pragma once

#include <QtTest>
#include <type_traits>

#include "report_fixture.h"
#include "reports/deboning_yield/report_data.h"

// The production statements (Q_SubRelatorio and its contract variant) opened alone on small
// hand-built plants, bound as a run binds them for one raw-material group.
namespace producao {

using Parametros = QList<QPair<QString, norva::db::Value>>;

// Company 1 with deboning lines 1 and 2; family 10 "Bovinos" (id 1) and family 20 (id 2). Lot
// parameters: 1 production (lot 100), 2 leftover (lot 200), 3 raw-material quarters.
// Warehouse 1 belongs to company 1, warehouse 2 to company 2. Production order 1 (operation P,
// family 10, programmed 2026-11-10) with order line 1 is in the production-order filter.
inline constexpr const char* kPlanta = R"(
insert into norva_fis.empresa values (1, 'Frigorífico Sul'), (2, 'Filial');
insert into norva_pcp.linha_producao values (1, 'Desossa 1', 1, 'D'), (2, 'Desossa 2', 1, 'D');
insert into norva_pcp.familia values (1, 10, 'Bovinos', 1), (2, 20, 'Suínos', 1);
insert into norva_pcp.parametro_lote (id_parametro_lote, numero_lote, origem, rendimento,
    sobra_producao, codigo_empresa) values
    (1, 100, 'P', 1, 0, 1), (2, 200, 'P', 1, 1, 1), (3, 300, 'A', 0, 0, 1);
insert into norva_mat.almoxarifado values (1, 'Câmara', 1), (2, 'Câmara Filial', 2);
insert into norva_pcp.procedencia values (1, 'Próprio');
insert into norva_pcp.tabela_pcp (id_tabela_pcp, descricao, operacao, origem, id_familia,
    id_linha_producao, data_programacao, id_tabela_pcp_mae) values
    (1, 'OP 1', 'P', 'P', 1, 1, '2026-11-10', null);
insert into norva_pcp.ordem_producao values (1, 1, 1, null);
insert into norva.clausula_in (chave, numero) values (1, 1);
)";

inline QString num(double v) {
    return QString::number(v, 'g', 15);
}

// A lot of `produto` made by production order `tabela` for sales order `venda` ("null":
// none), not cancelled.
inline QString lote(int id, int produto, double peso, int pecas = 1, int parametro = 1,
                    int tabela = 1, const QString& venda = QStringLiteral("null")) {
    return QStringLiteral(
               "insert into norva_pcp.lote_entrada (id_lote_entrada, sequencial_produto, "
               "id_parametro_lote, codigo_almoxarifado, id_tabela_pcp, quantidade, peso, "
               "cancelado, data_producao, id_ordem_venda) values (%1, %2, %3, 1, %4, %5, %6, "
               "0, '2026-11-10 08:00:00', %7);\n")
        .arg(id)
        .arg(produto)
        .arg(parametro)
        .arg(tabela)
        .arg(pecas)
        .arg(num(peso))
        .arg(venda);
}

// A weighing of raw material `produto` on order line `ordem`, reading input lot `loteLido`.
inline QString pesagem(int id, int produto, double peso,
                       const QString& loteLido = QStringLiteral("null"), int ordem = 1) {
    return QStringLiteral(
               "insert into norva_pec.pesagem_desossa (id_pesagem_desossa, sequencial_produto, "
               "peso, id_lote_entrada, id_parametro_lote, id_ordem_producao) values "
               "(%1, %2, %3, %4, 3, %5);\n")
        .arg(id)
        .arg(produto)
        .arg(num(peso))
        .arg(loteLido)
        .arg(ordem);
}

// The filters of a run over November 2026 for company 1, weighting targets by group.
inline norva::deboning_yield::Filtros novembro() {
    norva::deboning_yield::Filtros f;
    f.empresa = 1;
    f.metodoRendimentoPonderado = norva::db::Value(0);
    f.dataInicial = norva::core::DateTime::fromDate(2026, 11, 1);
    f.dataFinal = norva::core::DateTime::fromDate(2026, 11, 30);
    return f;
}

// The run a test opens a statement for: its filters, and values of the raw-material group
// (the main query's row gives family 10, operation P and 1000 kg) that `grupo` changes.
struct Execucao {
    norva::deboning_yield::Filtros filtros = novembro();
    Parametros grupo;
};

// The run over novembro() with one filter changed.
template <typename T>
Execucao comFiltro(T norva::deboning_yield::Filtros::*campo, std::type_identity_t<T> valor) {
    Execucao execucao;
    execucao.filtros.*campo = valor;
    return execucao;
}

// The run over novembro() with values of the raw-material group changed.
inline Execucao comGrupo(const Parametros& grupo) {
    return {novembro(), grupo};
}

// Opens the production statement (the contract one when `contrato`) bound by the report's own
// binding for the run `execucao` over the orders the plant lists under key 1.
inline void abrir(norva::db::Query& q, bool contrato, const Execucao& execucao = {}) {
    using norva::db::Value;
    const QString sql = PlantFixture::statement(contrato ? QStringLiteral("Q_SubRelatorioContrato")
                                                         : QStringLiteral("Q_SubRelatorio"));
    QVERIFY(!sql.isEmpty());
    q.setSql(sql);
    norva::deboning_yield::Filtros filtros = execucao.filtros;
    filtros.ordens = PlantFixture::ordensChaveUm();
    QVERIFY(!filtros.ordens.empty());  // else the run would take the period's orders
    norva::deboning_yield::RelatorioDados dados;
    dados.carregarFiltro(filtros);
    dados.vincularProducao(q, filtros);
    // What the main query's row of the group gives; the contract statement takes no weight.
    const Parametros grupo = {{QStringLiteral("CODIGO_FAMILIA"), Value(10)},
                              {QStringLiteral("OPERACAO"), Value("P")},
                              {QStringLiteral("peso_total"), Value(1000.0)}};
    for (const auto& [name, value] : grupo)
        if (q.hasParam(name))
            q.setParam(name, value);
    for (const auto& [name, value] : execucao.grupo)
        q.setParam(name, value);
    q.open();
}

// Puts the cursor on the line of product code `codigo`; false when there is none.
inline bool linha(norva::db::Query& q, int codigo) {
    for (q.first(); !q.eof(); q.next()) {
        if (q.fieldByName("CODIGO_PRODUTO").toInt() == codigo)
            return true;
    }
    return false;
}

inline double campo(const norva::db::Query& q, const char* nome) {
    return q.fieldByName(QLatin1String(nome)).toDouble();
}

// Fields of the current row as "a|b|c"; null is empty.
inline QString campos(const norva::db::Query& q, const QStringList& nomes) {
    QStringList out;
    for (const QString& n : nomes)
        out << q.fieldByName(n).toString();
    return out.join(QLatin1Char('|'));
}

// The given fields of every row, in query order.
inline QStringList linhas(norva::db::Query& q, const QStringList& nomes) {
    QStringList out;
    for (q.first(); !q.eof(); q.next())
        out << campos(q, nomes);
    return out;
}

// One column over all rows, in query order.
inline QStringList coluna(norva::db::Query& q, const char* nome) {
    return linhas(q, {QLatin1String(nome)});
}

}  // namespace producao

Q_DECLARE_METATYPE(producao::Execucao)
