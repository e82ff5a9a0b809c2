#include "reports/deboning_yield/report_trace.h"

#include <QHash>
#include <QScopeGuard>
#include <algorithm>

#include "core/datetime.h"
#include "db/database.h"
#include "db/errors.h"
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

// A line's key: numbers by value whatever type the engine gave them (their bits, with no
// text made of them: a large line has hundreds of thousands of rows), text trimmed.
QByteArray chave(const db::Query& q, int row, const std::vector<int>& posicoes) {
    QByteArray bytes;
    for (const int c : posicoes) {
        const db::Value& v = q.value(row, c);
        switch (v.type()) {
            case db::Type::Null:
                bytes += '\x01';
                break;
            case db::Type::Integer:
            case db::Type::Double: {
                const double d = v.toDouble() + 0.0;  // -0 is 0
                bytes += '\x03';
                bytes.append(reinterpret_cast<const char*>(&d), sizeof d);
                break;
            }
            default:
                bytes += '\x04' + v.toString().trimmed().toUtf8();
        }
        bytes += '\x02';
    }
    return bytes;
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

// Binds `trace` with the values bound on the report statement it traces, and the line's keys.
void copiarParametros(db::Query& trace, const db::Query& origem, const QVariantMap* chave) {
    for (const QString& nome : trace.paramNames())
        if (origem.hasParam(nome))
            trace.setParam(nome, origem.param(nome));
    vincularChaveRastreio(trace, chave);
    trace.close();
    trace.open();
}

// Calls `progresso` every so many rows of a long loop; false from it cancels the reading.
class Passo {
  public:
    explicit Passo(const std::function<bool()>& progresso) : progresso_(progresso) {}
    void operator()() {
        if (progresso_ && ++contagem_ % 2048 == 0 && !progresso_())
            throw db::Interrupted();
    }

  private:
    const std::function<bool()>& progresso_;
    int contagem_ = 0;
};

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

std::vector<int> numerarRuns(const db::Query& principal) {
    const std::vector<int> grupo = colunas(principal, chavesGrupoMateriaPrima());
    std::vector<int> runs;
    runs.reserve(size_t(principal.recordCount()));
    for (int m = 0; m < principal.recordCount(); ++m) {
        bool mesmo = m > 0;
        for (size_t c = 0; mesmo && c < grupo.size(); ++c)
            mesmo = principal.value(m, grupo[c]) == principal.value(m - 1, grupo[c]);
        runs.push_back(m == 0 ? 1 : runs.back() + (mesmo ? 0 : 1));
    }
    return runs;
}

namespace {

// The rows behind the lines of the open run in `dados`: every line's, or only those of the
// printed line `linha` names (its run and keys), read for that line alone.
std::vector<LinhaRastreio> rastrearRun(RelatorioDados& dados, const Filtros& filtros,
                                       bool porContrato, const QVariantMap* linha,
                                       const std::function<bool()>& progresso) {
    db::Query& main = dados.Q_Relatorio;
    const QStringList camposMP = camposLinhaMateriaPrima();
    const std::vector<int> runs = numerarRuns(main);
    Passo passo(progresso);
    // A line names its run; a raw-material line reads only weighings, a production line
    // only its run's production.
    const int runLinha = linha ? linha->value(QStringLiteral("run")).toInt() : 0;
    const bool materiaPrima =
        linha && linha->value(QStringLiteral("tipo")).toString() == QStringLiteral("MATÉRIA-PRIMA");
    const auto doRunLido = [&](int run) { return !linha || run == runLinha; };

    // The weighings, each under the main row whose line it makes.
    db::Query pesagens;
    QHash<QByteArray, QList<int>> pesagensPorLinha;
    if (!linha || materiaPrima) {
        pesagens.setSql(statementRastreio(QStringLiteral("Q_Relatorio")));
        copiarParametros(pesagens, main, linha);
        const std::vector<int> chavePesagem = colunas(pesagens, camposMP);
        for (int r = 0; r < pesagens.recordCount(); ++r) {
            passo();
            pesagensPorLinha[chave(pesagens, r, chavePesagem)] << r;
        }
    }

    // The production query is bound from the main query's current row, as the report binds
    // it: the first row of the run read first.
    int primeira = 0;
    if (linha)
        primeira = int(std::find(runs.begin(), runs.end(), runLinha) - runs.begin());
    const bool leProducao = !materiaPrima && primeira < main.recordCount();
    db::Query* producaoAberta = nullptr;
    db::Query fontes;
    if (leProducao) {
        main.setRecNo(primeira);
        if (linha) {
            // The run the preview printed is still open: its tables serve the line.
            producaoAberta = &dados.reabrirProducao(porContrato);
        } else {
            producaoAberta = &dados.abrirProducao(filtros, porContrato);
        }
        fontes.setSql(dados.rastreioProducao(filtros, porContrato));
    }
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
    for (int m = 0; m < main.recordCount(); ++m) {
        const int run = runs[size_t(m)];
        if (!doRunLido(run))
            continue;
        if (m > primeira && !mesmoGrupo(m, m - 1) && leProducao) {
            main.setRecNo(m);
            dados.reabrirProducao(porContrato);
        }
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
        if (pesagens.active()) {
            for (const int r : pesagensPorLinha.value(chave(main, m, chaveMP))) {
                passo();
                LinhaRastreio l = daLinha;
                preencher(l, pesagens, r, fontePesagem);
                if (!linha || pertence(l, *linha))
                    linhas.push_back(std::move(l));
            }
        }
        // The production lines print once per run, after its last raw-material row.
        if (!leProducao || (m + 1 < main.recordCount() && mesmoGrupo(m + 1, m)))
            continue;
        db::Query& producao = *producaoAberta;

        // The run's printed production lines, by what tells them apart.
        QHash<QByteArray, qsizetype> linhaPorChave;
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
        vincularChaveRastreio(fontes, linha);
        fontes.close();
        fontes.open();
        const std::vector<int> chaveFontes = colunas(fontes, camposPR);
        const Fonte fonteProducao = fonte(fontes, false);
        const size_t inicio = linhas.size();
        for (int s = 0; s < fontes.recordCount(); ++s) {
            passo();
            const auto achada = linhaPorChave.constFind(chave(fontes, s, chaveFontes));
            if (achada == linhaPorChave.constEnd())
                continue;
            const LinhaRastreio& impressa = impressas[size_t(*achada)];
            if (linha && !pertence(impressa, *linha))
                continue;
            LinhaRastreio l = impressa;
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
        // Sorted by index, each row's place computed once: a large line has many rows.
        std::vector<std::pair<qint64, size_t>> ordem;
        ordem.reserve(linhas.size() - inicio);
        for (size_t i = inicio; i < linhas.size(); ++i)
            ordem.emplace_back(qint64(linhas[i].linha) * 16 + posicao(linhas[i].kind), i);
        std::stable_sort(ordem.begin(), ordem.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<LinhaRastreio> ordenadas;
        ordenadas.reserve(ordem.size());
        for (const auto& [lugar, i] : ordem)
            ordenadas.push_back(std::move(linhas[i]));
        std::move(ordenadas.begin(), ordenadas.end(), linhas.begin() + qsizetype(inicio));
        if (linha)
            break;  // the line's run is read
    }
    return linhas;
}

}  // namespace

std::vector<LinhaRastreio> rastrear(RelatorioDados& dados, const Filtros& filtros,
                                    bool porContrato) {
    return rastrearRun(dados, filtros, porContrato, nullptr, {});
}

std::vector<LinhaRastreio> rastrearLinha(RelatorioDados& dados, const Filtros& filtros,
                                         bool porContrato, const QVariantMap& linha,
                                         const std::function<bool()>& progresso) {
    return rastrearRun(dados, filtros, porContrato, &linha, progresso);
}

std::vector<LinhaRastreio> rastrear(const ParametrosRelatorio& parametros) {
    RelatorioDados dados;
    const auto fecha = qScopeGuard([&] { dados.fecharConsultas(); });
    // The order list lives in the session: the queries read it where it was written.
    const db::SessionScope sessao(shared::dataBase());
    // Every statement of the trace reads the same state of the plant.
    std::vector<LinhaRastreio> linhas;
    db::runInSnapshot(shared::dataBase(), [&](db::Snapshot&) {
        dados.carregarFiltro(parametros.filtros);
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
           igual("classificacao", l.classificacao) && igual("linha_abate", l.linhaAbate) &&
           igual("run", QString::number(l.run)) && igual("linha", QString::number(l.linha));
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
