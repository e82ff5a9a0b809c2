#include "reports/deboning_yield/report_trace.h"

#include <QHash>
#include <QScopeGuard>
#include <algorithm>

#include "core/datetime.h"
#include "db/database.h"
#include "db/query.h"
#include "reports/deboning_yield/report_layout.h"
#include "reports/deboning_yield/report_run.h"
#include "shared/dialect_sql.h"

namespace norva::deboning_yield {

namespace {

// A line's key as text: numbers by value whatever type the engine gave them.
QString chave(const db::Query& q, int row, const QStringList& campos) {
    QStringList partes;
    for (const QString& campo : campos) {
        const db::Value v = q.value(row, q.fieldIndex(campo));
        partes << (v.isNull() ? QStringLiteral("\x01") : textoChave(v));
    }
    return partes.join(QLatin1Char('\x02'));
}

QString texto(const db::Query& q, int row, const char* campo) {
    return q.value(row, q.fieldIndex(QString::fromLatin1(campo))).toString();
}

db::Value valor(const db::Query& q, int row, const char* campo) {
    return q.value(row, q.fieldIndex(QString::fromLatin1(campo)));
}

// The day of a row, whether the engine gives dates as dates or as ISO text.
db::Value dia(const db::Value& v) {
    if (v.type() == db::Type::DateTime)
        return db::Value(v.toDateTime().datePart());
    if (v.type() == db::Type::Text)
        if (const auto d = core::DateTime::fromIso(v.toString()))
            return db::Value(d->datePart());
    return v;
}

// Binds `trace` with the values bound on the report statement it traces.
void copiarParametros(db::Query& trace, const db::Query& origem) {
    for (const QString& nome : trace.paramNames())
        trace.setParam(nome, origem.param(nome));
    trace.close();
    trace.open();
}

// The columns that tell a production line from the others of its run.
QStringList camposLinhaProducao(bool contrato) {
    QStringList campos = {QStringLiteral("CODIGO_FAMILIA"), QStringLiteral("ID_GRUPO"),
                          QStringLiteral("SEQUENCIAL_PRODUTO"),
                          QStringLiteral("RENDIMENTO_PADRAO_PRODUTO"),
                          QStringLiteral("RENDIMENTO_PADRAO_GRUPO")};
    if (contrato)
        campos << QStringLiteral("NUMERO_REFERENCIA_FRIGORIFICO") << QStringLiteral("CLIENTE");
    return campos;
}

// The columns the main query groups its weighings by.
const QStringList& camposLinhaMateriaPrima() {
    static const QStringList campos = {QStringLiteral("CODIGO_FAMILIA"),
                                       QStringLiteral("ID_LINHA_ABATE"),
                                       QStringLiteral("DESCRICAO_LINHA_ABATE"),
                                       QStringLiteral("NOME_FAMILIA"),
                                       QStringLiteral("TIPO"),
                                       QStringLiteral("GRUPO"),
                                       QStringLiteral("CODIGO_PRODUTO"),
                                       QStringLiteral("DESCRICAO_PRODUTO"),
                                       QStringLiteral("PROCEDENCIA"),
                                       QStringLiteral("CLASSIFICACAO"),
                                       QStringLiteral("TIPO_PROCESSO"),
                                       QStringLiteral("OPERACAO")};
    return campos;
}

}  // namespace

std::vector<LinhaRastreio> rastrear(RelatorioDados& dados, const Filtros& filtros,
                                    bool porContrato) {
    db::Query& main = dados.Q_Relatorio;
    const QStringList camposMP = camposLinhaMateriaPrima();

    // The weighings, each under the main row whose line it makes.
    db::Query pesagens;
    pesagens.setSql(statementRastreio(QStringLiteral("Q_Relatorio")));
    copiarParametros(pesagens, main);
    QHash<QString, QList<int>> pesagensPorLinha;
    for (int r = 0; r < pesagens.recordCount(); ++r)
        pesagensPorLinha[chave(pesagens, r, camposMP)] << r;

    // The production query is bound from the main query's current row, as the report binds it.
    if (main.recordCount() > 0)
        main.first();
    db::Query& producao = dados.abrirProducao(filtros, porContrato);
    db::Query fontes;
    fontes.setSql(statementRastreio(porContrato ? QStringLiteral("Q_SubRelatorioContrato")
                                                : QStringLiteral("Q_SubRelatorio")));
    const QStringList camposPR = camposLinhaProducao(porContrato);
    const auto grupoMP = [&](int m) {
        QList<db::Value> valores;
        for (const QString& campo : chavesGrupoMateriaPrima())
            valores << main.value(m, main.fieldIndex(campo));
        return valores;
    };

    std::vector<LinhaRastreio> linhas;
    int run = 0;
    for (int m = 0; m < main.recordCount(); ++m) {
        if (m > 0 && !(grupoMP(m) == grupoMP(m - 1))) {
            main.setRecNo(m);
            dados.reabrirProducao(porContrato);
        }
        if (m == 0 || !(grupoMP(m) == grupoMP(m - 1)))
            ++run;
        const db::Value familia = valor(main, m, "CODIGO_FAMILIA");
        const QString operacao = texto(main, m, "OPERACAO");

        for (int r : pesagensPorLinha.value(chave(main, m, camposMP))) {
            LinhaRastreio l;
            l.run = run;
            l.linha = m + 1;
            l.codigoFamilia = familia;
            l.operacao = operacao;
            l.tipo = texto(main, m, "TIPO");
            l.grupo = texto(main, m, "GRUPO");
            l.codigoProduto = valor(main, m, "CODIGO_PRODUTO");
            l.descricaoProduto = texto(main, m, "DESCRICAO_PRODUTO");
            l.procedencia = texto(main, m, "PROCEDENCIA");
            l.classificacao = texto(main, m, "CLASSIFICACAO");
            l.linhaAbate = texto(main, m, "DESCRICAO_LINHA_ABATE");
            l.kind = QStringLiteral("ENTRADA");
            l.origem = texto(pesagens, r, "ORIGEM");
            l.data = dia(valor(pesagens, r, "DATA"));
            l.idTabelaPcp = valor(pesagens, r, "ID_TABELA_PCP");
            l.idLoteEntrada = valor(pesagens, r, "ID_LOTE_ENTRADA");
            l.idOrigem = valor(pesagens, r, "ID_ORIGEM");
            l.caixas = valor(pesagens, r, "QUANTIDADE");
            l.pecas = l.caixas;
            l.peso = valor(pesagens, r, "PESO");
            linhas.push_back(std::move(l));
        }
        // The production lines print once per run, after its last raw-material row.
        if (m + 1 < main.recordCount() && grupoMP(m + 1) == grupoMP(m))
            continue;

        QHash<QString, int> linhaPorChave;
        for (int r = 0; r < producao.recordCount(); ++r)
            if (!linhaComputada(texto(producao, r, "APURACAO_RENDIMENTO")))
                linhaPorChave.insert(chave(producao, r, camposPR), r);
        main.setRecNo(m);
        dados.vincularProducao(fontes, filtros);
        fontes.close();
        fontes.open();
        const size_t inicio = linhas.size();
        for (int s = 0; s < fontes.recordCount(); ++s) {
            const auto achada = linhaPorChave.constFind(chave(fontes, s, camposPR));
            if (achada == linhaPorChave.constEnd())
                continue;
            const int r = *achada;
            LinhaRastreio l;
            l.run = run;
            l.linha = r + 1;
            l.codigoFamilia = familia;
            l.operacao = operacao;
            l.tipo = texto(producao, r, "TIPO");
            l.grupo = texto(producao, r, "CODIGO_GRUPO");
            l.grupoPai = valor(producao, r, "GRUPO_PAI");
            l.codigoProduto = valor(producao, r, "CODIGO_PRODUTO");
            l.descricaoProduto = texto(producao, r, "DESCRICAO_PRODUTO");
            if (porContrato)
                l.contrato = valor(producao, r, "NUMERO_REFERENCIA_FRIGORIFICO");
            l.kind = texto(fontes, s, "KIND");
            l.origem = texto(fontes, s, "ORIGEM");
            l.data = dia(valor(fontes, s, "DATA"));
            l.idTabelaPcp = valor(fontes, s, "ID_TABELA_PCP");
            l.idLoteEntrada = valor(fontes, s, "ID_LOTE_ENTRADA");
            l.idOrigem = valor(fontes, s, "ID_ORIGEM");
            l.caixas = valor(fontes, s, "CAIXAS");
            l.pecas = valor(fontes, s, "PECAS");
            l.peso = valor(fontes, s, "PESO");
            linhas.push_back(std::move(l));
        }
        // In the order the lines print, each line's rows by kind.
        const auto posicao = [](const QString& kind) {
            return std::find_if(std::begin(kKindsRastreio), std::end(kKindsRastreio),
                                [&](const char* k) { return kind == QLatin1String(k); }) -
                   std::begin(kKindsRastreio);
        };
        std::stable_sort(linhas.begin() + qsizetype(inicio), linhas.end(),
                         [&](const LinhaRastreio& a, const LinhaRastreio& b) {
                             if (a.linha != b.linha)
                                 return a.linha < b.linha;
                             return posicao(a.kind) < posicao(b.kind);
                         });
    }
    return linhas;
}

std::vector<LinhaRastreio> rastrear(const ParametrosRelatorio& parametros) {
    RelatorioDados dados;
    const auto fecha = qScopeGuard([&] { dados.fecharConsultas(); });
    // The order list lives in the session: the queries read it where it was written.
    const db::SessionScope sessao(shared::dataBase());
    dados.carregarFiltro(parametros.filtros, parametros.ordemProducao);
    dados.abrirRelatorio(parametros.filtros);
    return rastrear(dados, parametros.filtros, parametros.quebraContrato);
}

QString textoChave(const db::Value& v) {
    switch (v.type()) {
        case db::Type::Integer:
        case db::Type::Double:
            return QString::number(v.toDouble(), 'g', 15);
        case db::Type::Null:
            return QString();
        default:
            return v.toString().trimmed();
    }
}

bool pertence(const LinhaRastreio& l, const QVariantMap& chaveLinha) {
    const auto igual = [&](const char* nome, const QString& valorLinha) {
        const auto it = chaveLinha.constFind(QString::fromLatin1(nome));
        return it == chaveLinha.constEnd() || it->toString().trimmed() == valorLinha.trimmed();
    };
    return igual("familia", textoChave(l.codigoFamilia)) && igual("operacao", l.operacao) &&
           igual("tipo", l.tipo) && igual("grupo", l.grupo) &&
           igual("grupo_pai", textoChave(l.grupoPai)) &&
           igual("produto", textoChave(l.codigoProduto)) &&
           igual("contrato", textoChave(l.contrato)) && igual("procedencia", l.procedencia) &&
           igual("classificacao", l.classificacao) && igual("linha_abate", l.linhaAbate);
}

db::Result tabelaRastreio(const std::vector<LinhaRastreio>& linhas, bool porContrato) {
    db::Result t;
    const auto coluna = [&](const char* nome, db::Type tipo) {
        t.columns << QString::fromLatin1(nome);
        t.columnTypes.push_back(tipo);
    };
    coluna("RUN", db::Type::Integer);
    coluna("LINHA", db::Type::Integer);
    coluna("CODIGO_PRODUTO", db::Type::Double);
    coluna("DESCRICAO_PRODUTO", db::Type::Text);
    if (porContrato)
        coluna("NUMERO_REFERENCIA_FRIGORIFICO", db::Type::Text);
    coluna("KIND", db::Type::Text);
    coluna("ORIGEM", db::Type::Text);
    coluna("DATA", db::Type::DateTime);
    coluna("ID_TABELA_PCP", db::Type::Integer);
    coluna("ID_LOTE_ENTRADA", db::Type::Integer);
    coluna("ID_ORIGEM", db::Type::Integer);
    coluna("CAIXAS", db::Type::Double);
    coluna("PECAS", db::Type::Double);
    coluna("PESO", db::Type::Double);
    for (const LinhaRastreio& l : linhas) {
        t.cells.push_back(db::Value(l.run));
        t.cells.push_back(db::Value(l.linha));
        t.cells.push_back(l.codigoProduto);
        t.cells.push_back(db::Value(l.descricaoProduto));
        if (porContrato)
            t.cells.push_back(l.contrato);
        t.cells.push_back(db::Value(l.kind));
        t.cells.push_back(db::Value(l.origem));
        t.cells.push_back(l.data);
        t.cells.push_back(l.idTabelaPcp);
        t.cells.push_back(l.idLoteEntrada);
        t.cells.push_back(l.idOrigem);
        t.cells.push_back(l.caixas);
        t.cells.push_back(l.pecas);
        t.cells.push_back(l.peso);
        ++t.rowCount;
    }
    return t;
}

}  // namespace norva::deboning_yield
