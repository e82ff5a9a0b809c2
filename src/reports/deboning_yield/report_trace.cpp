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

// Positions of `campos` in the result of `q`, looked up once for all its rows.
std::vector<int> colunas(const db::Query& q, const QStringList& campos) {
    std::vector<int> posicoes;
    for (const QString& campo : campos)
        posicoes.push_back(q.fieldIndex(campo));
    return posicoes;
}

// A line's key as text: numbers by value whatever type the engine gave them.
QString chave(const db::Query& q, int row, const std::vector<int>& posicoes) {
    QString texto;
    for (const int c : posicoes) {
        const db::Value& v = q.value(row, c);
        texto += (v.isNull() ? QStringLiteral("\x01") : textoChave(v)) + QLatin1Char('\x02');
    }
    return texto;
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
    const std::vector<int> chavePesagem = colunas(pesagens, camposMP);
    for (int r = 0; r < pesagens.recordCount(); ++r)
        pesagensPorLinha[chave(pesagens, r, chavePesagem)] << r;

    // The production query is bound from the main query's current row, as the report binds it.
    if (main.recordCount() > 0)
        main.first();
    db::Query& producao = dados.abrirProducao(filtros, porContrato);
    db::Query fontes;
    fontes.setSql(dados.rastreioProducao(filtros, porContrato));
    const QStringList camposPR = camposLinhaProducao(porContrato);

    // What a row behind a line takes from its source row.
    struct Fonte {
        int kind, origem, data, tabela, lote, id, caixas, pecas, peso;
    };
    const auto fonte = [](const db::Query& q, bool entrada) {
        const auto c = [&](const char* nome) { return q.fieldIndex(QString::fromLatin1(nome)); };
        return Fonte{entrada ? -1 : c("KIND"),
                     c("ORIGEM"),
                     c("DATA"),
                     c("ID_TABELA_PCP"),
                     c("ID_LOTE_ENTRADA"),
                     c("ID_ORIGEM"),
                     c(entrada ? "QUANTIDADE" : "CAIXAS"),
                     c(entrada ? "QUANTIDADE" : "PECAS"),
                     c("PESO")};
    };
    const auto preencher = [](LinhaRastreio& l, const db::Query& q, int row, const Fonte& f) {
        l.kind = f.kind < 0 ? QStringLiteral("ENTRADA") : q.value(row, f.kind).toString();
        l.origem = q.value(row, f.origem).toString();
        l.data = dia(q.value(row, f.data));
        l.idTabelaPcp = q.value(row, f.tabela);
        l.idLoteEntrada = q.value(row, f.lote);
        l.idOrigem = q.value(row, f.id);
        l.caixas = q.value(row, f.caixas);
        l.pecas = q.value(row, f.pecas);
        l.peso = q.value(row, f.peso);
    };
    const Fonte fontePesagem = fonte(pesagens, true);
    const std::vector<int> chaveMP = colunas(main, camposMP);
    const std::vector<int> grupoMPColunas = colunas(main, chavesGrupoMateriaPrima());
    const auto mesmoGrupo = [&](int a, int b) {
        for (const int c : grupoMPColunas)
            if (!(main.value(a, c) == main.value(b, c)))
                return false;
        return true;
    };

    std::vector<LinhaRastreio> linhas;
    int run = 0;
    for (int m = 0; m < main.recordCount(); ++m) {
        if (m > 0 && !mesmoGrupo(m, m - 1)) {
            main.setRecNo(m);
            dados.reabrirProducao(porContrato);
        }
        if (m == 0 || !mesmoGrupo(m, m - 1))
            ++run;
        // What every row behind the run's lines names of it, and of this raw-material line.
        LinhaRastreio doRun;
        doRun.run = run;
        doRun.codigoFamilia = valor(main, m, "CODIGO_FAMILIA");
        doRun.operacao = texto(main, m, "OPERACAO");
        LinhaRastreio daLinha = doRun;
        daLinha.linha = m + 1;
        daLinha.tipo = texto(main, m, "TIPO");
        daLinha.grupo = texto(main, m, "GRUPO");
        daLinha.codigoProduto = valor(main, m, "CODIGO_PRODUTO");
        daLinha.descricaoProduto = texto(main, m, "DESCRICAO_PRODUTO");
        daLinha.procedencia = texto(main, m, "PROCEDENCIA");
        daLinha.classificacao = texto(main, m, "CLASSIFICACAO");
        daLinha.linhaAbate = texto(main, m, "DESCRICAO_LINHA_ABATE");
        for (const int r : pesagensPorLinha.value(chave(main, m, chaveMP))) {
            LinhaRastreio l = daLinha;
            preencher(l, pesagens, r, fontePesagem);
            linhas.push_back(std::move(l));
        }
        // The production lines print once per run, after its last raw-material row.
        if (m + 1 < main.recordCount() && mesmoGrupo(m + 1, m))
            continue;

        // The run's printed production lines, by what tells them apart.
        QHash<QString, qsizetype> linhaPorChave;
        std::vector<LinhaRastreio> impressas;
        const std::vector<int> chavePR = colunas(producao, camposPR);
        for (int r = 0; r < producao.recordCount(); ++r) {
            if (linhaComputada(texto(producao, r, "APURACAO_RENDIMENTO")))
                continue;
            LinhaRastreio l = doRun;
            l.linha = r + 1;
            l.tipo = texto(producao, r, "TIPO");
            l.grupo = texto(producao, r, "CODIGO_GRUPO");
            l.grupoPai = valor(producao, r, "GRUPO_PAI");
            l.codigoProduto = valor(producao, r, "CODIGO_PRODUTO");
            l.descricaoProduto = texto(producao, r, "DESCRICAO_PRODUTO");
            if (porContrato)
                l.contrato = valor(producao, r, "NUMERO_REFERENCIA_FRIGORIFICO");
            linhaPorChave.insert(chave(producao, r, chavePR), qsizetype(impressas.size()));
            impressas.push_back(std::move(l));
        }
        main.setRecNo(m);
        dados.vincularProducao(fontes, filtros);
        fontes.close();
        fontes.open();
        const std::vector<int> chaveFontes = colunas(fontes, camposPR);
        const Fonte fonteProducao = fonte(fontes, false);
        const size_t inicio = linhas.size();
        for (int s = 0; s < fontes.recordCount(); ++s) {
            const auto achada = linhaPorChave.constFind(chave(fontes, s, chaveFontes));
            if (achada == linhaPorChave.constEnd())
                continue;
            LinhaRastreio l = impressas[size_t(*achada)];
            preencher(l, fontes, s, fonteProducao);
            linhas.push_back(std::move(l));
        }
        fontes.close();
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
    // Every statement of the trace reads the same state of the plant.
    std::vector<LinhaRastreio> linhas;
    db::runInSnapshot(shared::dataBase(), [&](db::Snapshot&) {
        dados.carregarFiltro(parametros.filtros, parametros.ordemProducao);
        dados.abrirRelatorio(parametros.filtros);
        linhas = rastrear(dados, parametros.filtros, parametros.quebraContrato);
    });
    return linhas;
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
