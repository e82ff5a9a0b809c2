#include "reports/deboning_yield/report_trace.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "core/datetime.h"
#include "core/error.h"
#include "db/database.h"
#include "db/errors.h"
#include "db/query.h"
#include "shared/dialect_sql.h"

namespace norva::db {
class Snapshot;
}

namespace norva::deboning_yield {

namespace {

// ---- reading the rows of a statement -----------------------------------------------------

// Position of `campo` among the columns of a result, as Query::fieldIndex finds it.
int coluna(const db::Result& r, const QString& campo) {
    for (qsizetype c = 0; c < r.columns.size(); ++c)
        if (r.columns.at(c).compare(campo, Qt::CaseInsensitive) == 0)
            return int(c);
    return -1;
}

std::vector<int> colunas(const db::Result& r, const QStringList& campos) {
    std::vector<int> posicoes;
    for (const QString& campo : campos)
        posicoes.push_back(coluna(r, campo));
    return posicoes;
}

// The cells of one row of a result.
const db::Value* celulas(const db::Result& r, qsizetype row) {
    return r.cells.data() + row * r.columns.size();
}

// A line's key: numbers by value whatever type the engine gave them (their bits, with no
// text made of them: a large line has hundreds of thousands of rows), text trimmed.
QByteArray chaveLinha(const db::Value* row, const std::vector<int>& posicoes) {
    QByteArray bytes;
    for (const int c : posicoes) {
        const db::Value& v = row[c];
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

// The day of a row, whether the engine gives dates as dates or as ISO text.
db::Value dia(const db::Value& v) {
    if (v.type() == db::Type::DateTime)
        return db::Value(v.toDateTime().datePart());
    if (v.type() == db::Type::Text)
        if (const auto d = core::DateTime::fromIso(v.toString()))
            return db::Value(d->datePart());
    return v;
}

// A row's moment, whether the engine gives dates as dates or as ISO text: kept as a date,
// not as one more text to remember.
db::Value instante(const db::Value& v) {
    if (v.type() == db::Type::Text)
        if (const auto d = core::DateTime::fromIso(v.toString()))
            return db::Value(*d);
    return v;
}

// A weight to the gram, as the report reads it: the same figure whatever binary noise the
// engine's arithmetic left in it.
db::Value aoGrama(const db::Value& v) {
    if (v.type() != db::Type::Double || !std::isfinite(v.toDouble()))
        return v;
    return db::Value(std::round(v.toDouble() * 1000.0) / 1000.0 + 0.0);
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

// Binds `trace` with the values bound on the report statement it traces.
void copiarParametros(db::Query& trace, const db::Query& origem) {
    for (const QString& nome : trace.paramNames())
        if (origem.hasParam(nome))
            trace.setParam(nome, origem.param(nome));
}

// The binding of a statement as text: two openings with the same text read the same rows.
QString chaveVinculo(const db::Query& q) {
    QStringList partes;
    for (const QString& nome : q.paramNames()) {
        const db::Value v = q.param(nome);
        partes << QString::number(int(v.type())) +
                      (v.type() == db::Type::Double ? QString::number(v.toDouble(), 'g', 17)
                       : v.type() == db::Type::DateTime
                           ? QString::number(v.toDateTime().days(), 'g', 17)
                           : v.toString());
    }
    return partes.join(QChar(0x1f));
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

// The place of a kind in a line's rows (kKindsRastreio).
int posicaoKind(const QString& kind) {
    for (int k = 0; k < int(std::size(kKindsRastreio)); ++k)
        if (kind == QLatin1String(kKindsRastreio[k]))
            return k;
    return int(std::size(kKindsRastreio));
}
constexpr int kKinds = int(std::size(kKindsRastreio)) + 1;

// ---- what a row behind a line takes from its source row ----------------------------------

// The row's own fields; the line's come from the printed line.
struct Origem {
    QString kind;
    QString origem;
    db::Value data, idTabelaPcp, idLoteEntrada, idOrigem, caixas, pecas, peso;
};

// Where those fields are in a source statement's rows.
struct ColunasOrigem {
    int kind, origem, data, tabela, lote, id, caixas, pecas, peso;

    // The weighings' trace has no KIND, and one quantity for boxes and pieces.
    ColunasOrigem(const db::Result& r, bool pesagem) {
        const auto c = [&](const char* nome) { return coluna(r, QString::fromLatin1(nome)); };
        kind = pesagem ? -1 : c("KIND");
        origem = c("ORIGEM");
        data = c("DATA");
        tabela = c("ID_TABELA_PCP");
        lote = c("ID_LOTE_ENTRADA");
        id = c("ID_ORIGEM");
        caixas = c(pesagem ? "QUANTIDADE" : "CAIXAS");
        pecas = c(pesagem ? "QUANTIDADE" : "PECAS");
        peso = c("PESO");
    }

    // The moment is kept whole, for the rows' order (made the day on reading back).
    Origem ler(const db::Value* row) const {
        const auto v = [&](int c) { return c < 0 ? db::Value() : row[c]; };
        return Origem{kind < 0 ? QString::fromLatin1(kKindsRastreio[0]) : v(kind).toString(),
                      v(origem).toString(),
                      instante(v(data)),
                      v(tabela),
                      v(lote),
                      v(id),
                      v(caixas),
                      v(pecas),
                      aoGrama(v(peso))};
    }
};

void preencher(LinhaRastreio& l, Origem o) {
    l.kind = std::move(o.kind);
    l.origem = std::move(o.origem);
    l.data = std::move(o.data);
    l.idTabelaPcp = std::move(o.idTabelaPcp);
    l.idLoteEntrada = std::move(o.idLoteEntrada);
    l.idOrigem = std::move(o.idOrigem);
    l.caixas = std::move(o.caixas);
    l.pecas = std::move(o.pecas);
    l.peso = std::move(o.peso);
}

// ---- rows waiting for their turn ---------------------------------------------------------

// Source rows kept in a temporary file as they are read, each under a numbered place (a
// printed line and kind), and read back place by place by source table, day and id, so the
// statements need not sort the month's rows. Memory holds where each place's runs of rows
// lie, the few texts the rows repeat, and while a place is read back its rows' sort keys.
class Reserva {
  public:
    Reserva() {
        arquivo_.setFileTemplate(QDir::temp().filePath(QStringLiteral("norva-rastreio-XXXXXX")));
        if (!arquivo_.open())
            throw core::Error(QCoreApplication::translate(
                                  "norva::deboning_yield::Rastreio",
                                  "Não foi possível criar um arquivo temporário em %1: %2")
                                  .arg(QDir::tempPath(), arquivo_.errorString()));
    }

    void guardar(int lugar, const Origem& o) {
        if (size_t(lugar) >= trechos_.size())
            trechos_.resize(size_t(lugar) + 1);
        auto& trechos = trechos_[size_t(lugar)];
        if (!trechos.empty() && trechos.back().first + trechos.back().second == linhas_)
            ++trechos.back().second;
        else
            trechos.emplace_back(linhas_, 1);
        ++linhas_;
        char registro[kRegistro];
        char* p = registro;
        escreverTexto(p, o.kind);
        escreverTexto(p, o.origem);
        for (const db::Value* v :
             {&o.data, &o.idTabelaPcp, &o.idLoteEntrada, &o.idOrigem, &o.caixas, &o.pecas, &o.peso})
            escreverValor(p, *v);
        buffer_.append(registro, kRegistro);
        if (buffer_.size() >= kBuffer)
            descarregar();
    }

    // The rows of `lugar` by source table, day and id (as kept when those tie), the day
    // made the row's day.
    void ler(int lugar, const std::function<void(Origem&&)>& linha) {
        if (size_t(lugar) >= trechos_.size())
            return;
        descarregar();
        // First the sort keys, a fraction of the rows' size, then the rows in that order.
        std::vector<Ordem> ordem;
        QByteArray bloco;
        for (const auto& [inicio, quantos] : trechos_[size_t(lugar)])
            for (std::uint64_t feito = 0; feito < quantos;) {
                const std::uint64_t agora = std::min<std::uint64_t>(quantos - feito, kLote);
                bloco.resize(qsizetype(agora * kRegistro));
                lerBloco(bloco.data(), (inicio + feito) * kRegistro, agora * kRegistro);
                for (std::uint64_t i = 0; i < agora; ++i)
                    ordem.push_back(ordemDe(bloco.constData() + i * kRegistro, inicio + feito + i));
                feito += agora;
            }
        const auto emOrdem = [this](const Ordem& a, const Ordem& b) { return antes(a, b); };
        // Rows often arrive in order already (an index read in that order).
        if (!std::is_sorted(ordem.begin(), ordem.end(), emOrdem))
            std::stable_sort(ordem.begin(), ordem.end(), emOrdem);
        const auto entregar = [&](const char* p) {
            Origem o;
            o.kind = lerTexto(p);
            o.origem = lerTexto(p);
            for (db::Value* v : {&o.data, &o.idTabelaPcp, &o.idLoteEntrada, &o.idOrigem, &o.caixas,
                                 &o.pecas, &o.peso})
                *v = lerValor(p);
            o.data = dia(o.data);
            linha(std::move(o));
        };
        if (ordem.size() <= kNaMemoria) {
            // The place's rows in memory at once, read where they lie in the file.
            QByteArray todas(qsizetype(ordem.size() * kRegistro), Qt::Uninitialized);
            qsizetype escrito = 0;
            for (const auto& [inicio, quantos] : trechos_[size_t(lugar)]) {
                lerBloco(todas.data() + escrito, inicio * kRegistro, quantos * kRegistro);
                escrito += qsizetype(quantos * kRegistro);
            }
            // The file's record numbers in the order read, to find each in `todas`.
            std::vector<std::pair<std::uint64_t, std::uint64_t>> lidos;
            std::uint64_t antesDoTrecho = 0;
            for (const auto& [inicio, quantos] : trechos_[size_t(lugar)]) {
                lidos.emplace_back(inicio, antesDoTrecho);
                antesDoTrecho += quantos;
            }
            for (const Ordem& o : ordem) {
                const auto trecho = std::prev(std::upper_bound(
                    lidos.begin(), lidos.end(), std::pair(o.registro, ~std::uint64_t(0))));
                entregar(todas.constData() +
                         (trecho->second + o.registro - trecho->first) * kRegistro);
            }
            return;
        }
        // A place too large for memory: read row by row, rows next to each other in one go.
        for (size_t i = 0; i < ordem.size();) {
            size_t fim = i + 1;
            while (fim < ordem.size() && fim - i < size_t(kLote) &&
                   ordem[fim].registro == ordem[fim - 1].registro + 1)
                ++fim;
            const std::uint64_t quantos = fim - i;
            bloco.resize(qsizetype(quantos * kRegistro));
            lerBloco(bloco.data(), ordem[i].registro * kRegistro, quantos * kRegistro);
            for (std::uint64_t k = 0; k < quantos; ++k)
                entregar(bloco.constData() + k * kRegistro);
            i = fim;
        }
    }

    bool vazia(int lugar) const {
        return size_t(lugar) >= trechos_.size() || trechos_[size_t(lugar)].empty();
    }

  private:
    // A record: two texts by number, then seven values of a type tag and 8 bytes each.
    static constexpr qsizetype kRegistro = 2 * 4 + 7 * 9;
    static constexpr qsizetype kBuffer = 1 << 20;
    static constexpr std::uint64_t kLote = 4096;
    // Rows of a place read back in memory at once (about 35 MB of them).
    static constexpr size_t kNaMemoria = size_t(1) << 19;

    // A row's place in its place's order: its source table's text, day and id as kept.
    struct Ordem {
        std::uint64_t registro;
        std::uint64_t data, id;
        std::uint32_t origem;
        char tipoData, tipoId;
    };
    static constexpr qsizetype kOrigem = 4, kData = 8, kId = 8 + 3 * 9;

    static Ordem ordemDe(const char* registro, std::uint64_t numero) {
        Ordem o{};
        o.registro = numero;
        std::memcpy(&o.origem, registro + kOrigem, 4);
        o.tipoData = registro[kData];
        std::memcpy(&o.data, registro + kData + 1, 8);
        o.tipoId = registro[kId];
        std::memcpy(&o.id, registro + kId + 1, 8);
        return o;
    }
    // Values in the order an ascending sort gives them: empty first, then numbers, days and
    // texts.
    int comparar(char tipoA, std::uint64_t a, char tipoB, std::uint64_t b) const {
        const auto classe = [](db::Type t) {
            switch (t) {
                case db::Type::Null:
                    return 0;
                case db::Type::Integer:
                case db::Type::Double:
                case db::Type::Boolean:
                    return 1;
                case db::Type::DateTime:
                    return 2;
                case db::Type::Text:
                    return 3;
            }
            return 4;
        };
        const auto ta = db::Type(tipoA), tb = db::Type(tipoB);
        const int ca = classe(ta), cb = classe(tb);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
        if (ca == 3)
            return textos_[qsizetype(a)].compare(textos_[qsizetype(b)]);
        const auto numero = [](db::Type t, std::uint64_t bits) {
            double d;
            std::int64_t i;
            switch (t) {
                case db::Type::Integer:
                    std::memcpy(&i, &bits, 8);
                    return double(i);
                case db::Type::Boolean:
                    return double(bits);
                default:
                    std::memcpy(&d, &bits, 8);
                    return d;
            }
        };
        if (ta == db::Type::Integer && tb == db::Type::Integer) {
            std::int64_t x, y;
            std::memcpy(&x, &a, 8);
            std::memcpy(&y, &b, 8);
            return x < y ? -1 : x > y ? 1 : 0;
        }
        const double x = numero(ta, a), y = numero(tb, b);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    bool antes(const Ordem& a, const Ordem& b) const {
        if (a.origem != b.origem) {
            const int c = textos_[qsizetype(a.origem)].compare(textos_[qsizetype(b.origem)]);
            if (c != 0)
                return c < 0;
        }
        if (const int c = comparar(a.tipoData, a.data, b.tipoData, b.data); c != 0)
            return c < 0;
        return comparar(a.tipoId, a.id, b.tipoId, b.id) < 0;
    }

    std::uint32_t numeroTexto(const QString& t) {
        const auto achado = numeros_.constFind(t);
        if (achado != numeros_.constEnd())
            return *achado;
        textos_.push_back(t);
        return *numeros_.insert(t, std::uint32_t(textos_.size() - 1));
    }
    void escreverTexto(char*& p, const QString& t) {
        const std::uint32_t n = numeroTexto(t);
        std::memcpy(p, &n, 4);
        p += 4;
    }
    QString lerTexto(const char*& p) const {
        std::uint32_t n;
        std::memcpy(&n, p, 4);
        p += 4;
        return textos_[n];
    }
    void escreverValor(char*& p, const db::Value& v) {
        *p++ = char(v.type());
        std::uint64_t bits = 0;
        switch (v.type()) {
            case db::Type::Null:
                break;
            case db::Type::Integer: {
                const std::int64_t i = v.toInt();
                std::memcpy(&bits, &i, 8);
                break;
            }
            case db::Type::Double: {
                const double d = v.toDouble();
                std::memcpy(&bits, &d, 8);
                break;
            }
            case db::Type::DateTime: {
                const double d = v.toDateTime().days();
                std::memcpy(&bits, &d, 8);
                break;
            }
            case db::Type::Boolean:
                bits = v.toBool() ? 1 : 0;
                break;
            case db::Type::Text:
                bits = numeroTexto(v.toString());
                break;
        }
        std::memcpy(p, &bits, 8);
        p += 8;
    }
    db::Value lerValor(const char*& p) const {
        const auto tipo = db::Type(*p++);
        std::uint64_t bits;
        std::memcpy(&bits, p, 8);
        p += 8;
        double d;
        std::int64_t i;
        switch (tipo) {
            case db::Type::Null:
                return {};
            case db::Type::Integer:
                std::memcpy(&i, &bits, 8);
                return db::Value(i);
            case db::Type::Double:
                std::memcpy(&d, &bits, 8);
                return db::Value(d);
            case db::Type::DateTime:
                std::memcpy(&d, &bits, 8);
                return db::Value(core::DateTime(d));
            case db::Type::Boolean:
                return db::Value(bits != 0);
            case db::Type::Text:
                return db::Value(textos_[qsizetype(bits)]);
        }
        return {};
    }

    void descarregar() {
        if (buffer_.isEmpty())
            return;
        if (arquivo_.write(buffer_) != buffer_.size() || !arquivo_.flush())
            falhar(arquivo_.errorString());
        buffer_.clear();
    }
    void lerBloco(char* destino, std::uint64_t onde, std::uint64_t quanto) {
        while (quanto > 0) {
            const ssize_t lido = ::pread(arquivo_.handle(), destino, quanto, off_t(onde));
            if (lido <= 0)
                falhar(lido < 0 ? QString::fromLocal8Bit(std::strerror(errno))
                                : QStringLiteral("EOF"));
            destino += lido;
            onde += std::uint64_t(lido);
            quanto -= std::uint64_t(lido);
        }
    }
    [[noreturn]] void falhar(const QString& motivo) const {
        throw core::Error(QCoreApplication::translate("norva::deboning_yield::Rastreio",
                                                      "Falha no arquivo temporário %1: %2")
                              .arg(arquivo_.fileName(), motivo));
    }

    QTemporaryFile arquivo_;
    QByteArray buffer_;
    std::uint64_t linhas_ = 0;
    // Per place, its runs of rows: first row and count.
    std::vector<std::vector<std::pair<std::uint64_t, std::uint64_t>>> trechos_;
    QStringList textos_;
    QHash<QString, std::uint32_t> numeros_;
};

// ---- one trace -----------------------------------------------------------------------------

class Rastreio {
  public:
    Rastreio(RelatorioDados& dados, const Filtros& filtros, bool porContrato,
             const RecorteRastreio& recorte, DestinoRastreio& destino)
        : dados_(dados),
          main_(dados.Q_Relatorio),
          filtros_(filtros),
          porContrato_(porContrato),
          destino_(destino),
          passo_(recorte.progresso) {
        if (recorte.produto)
            chave_.insert(QStringLiteral("produto"), textoChave(db::Value(*recorte.produto)));
        if (recorte.linha)
            chave_.insert(*recorte.linha);
        restrito_ = recorte.linha || recorte.produto;
        runLinha_ = recorte.linha ? recorte.linha->value(QStringLiteral("run")).toInt() : 0;
        // A raw-material line reads only weighings, a production line only its run's
        // production.
        const bool materiaPrima =
            recorte.linha && recorte.linha->value(QStringLiteral("tipo")).toString() ==
                                 QStringLiteral("MATÉRIA-PRIMA");
        lePesagens_ = !recorte.linha || materiaPrima;
        leProducao_ = !materiaPrima;
        // The run the preview printed is still open: its tables serve the line.
        reaberto_ = recorte.linha != nullptr;
    }

    void executar();

  private:
    void lerPesagens();
    void entregarPesagens(const GrupoMateriaPrima& g);
    void entregarProducao(db::Query& producao, const GrupoMateriaPrima& g);
    // The run's printed production lines, by what tells them apart.
    void linhasImpressas(const db::Query& producao, const LinhaRastreio& doRun);
    Reserva& fontesDoGrupo();
    const QVariantMap* chave() const { return restrito_ ? &chave_ : nullptr; }
    void entregar(const LinhaRastreio& l) {
        if (!restrito_ || pertence(l, chave_))
            destino_.linha(l);
    }

    RelatorioDados& dados_;
    db::Query& main_;
    const Filtros& filtros_;
    bool porContrato_;
    DestinoRastreio& destino_;
    Passo passo_;
    QVariantMap chave_;
    bool restrito_ = false;
    int runLinha_ = 0;
    bool lePesagens_ = true;
    bool leProducao_ = true;
    bool reaberto_ = false;

    // The weighings, each under the main row whose line it makes.
    std::optional<Reserva> pesagens_;
    // The current run's printed production lines and the line of each key.
    std::vector<LinhaRastreio> impressas_;
    QHash<QByteArray, int> linhaPorChave_;
    // The trace of the production statement, and what its bindings read: kept while a later
    // run (a family whose raw material has two origins) reads the same binding again.
    db::Query fontes_;
    std::map<QString, Reserva> lidas_;
    std::map<std::pair<QString, QString>, int> runsPorFamilia_;
};

void Rastreio::lerPesagens() {
    QHash<QByteArray, int> linhaPorChave;
    const std::vector<int> chaveMain = colunas(main_.result(), camposLinhaMateriaPrima());
    for (int m = 0; m < main_.recordCount(); ++m)
        linhaPorChave.insert(chaveLinha(celulas(main_.result(), m), chaveMain), m);
    db::Query pesagens;
    pesagens.setSql(statementRastreio(QStringLiteral("Q_Relatorio")));
    copiarParametros(pesagens, main_);
    vincularChaveRastreio(pesagens, chave());
    pesagens_.emplace();

    std::optional<ColunasOrigem> origem;
    std::vector<int> chavePesagem;
    pesagens.stream([&](const db::Result& lote) {
        if (!origem) {
            origem.emplace(lote, true);
            chavePesagem = colunas(lote, camposLinhaMateriaPrima());
        }
        for (qsizetype r = 0; r < lote.rowCount; ++r) {
            passo_();
            const db::Value* row = celulas(lote, r);
            const auto achada = linhaPorChave.constFind(chaveLinha(row, chavePesagem));
            if (achada != linhaPorChave.constEnd())
                pesagens_->guardar(*achada, origem->ler(row));
        }
    });
}

// What every row behind a main row's line names of it.
LinhaRastreio linhaMateriaPrima(const db::Query& main, int m, int run) {
    const auto texto = [&](const char* campo) {
        return main.value(m, main.fieldIndex(QString::fromLatin1(campo))).toString();
    };
    LinhaRastreio l;
    l.run = run;
    l.linha = m + 1;
    l.codigoFamilia = main.value(m, main.fieldIndex(QStringLiteral("CODIGO_FAMILIA")));
    l.operacao = texto("OPERACAO");
    l.tipo = texto("TIPO");
    l.grupo = texto("GRUPO");
    l.codigoProduto = main.value(m, main.fieldIndex(QStringLiteral("CODIGO_PRODUTO")));
    l.descricaoProduto = texto("DESCRICAO_PRODUTO");
    l.procedencia = texto("PROCEDENCIA");
    l.classificacao = texto("CLASSIFICACAO");
    l.linhaAbate = texto("DESCRICAO_LINHA_ABATE");
    return l;
}

void Rastreio::entregarPesagens(const GrupoMateriaPrima& g) {
    for (int m = g.primeira; m <= g.ultima; ++m) {
        if (pesagens_->vazia(m))
            continue;
        // One copy of the line's names for all its rows; each row fills in its own fields.
        LinhaRastreio l = linhaMateriaPrima(main_, m, g.run);
        pesagens_->ler(m, [&](Origem&& o) {
            passo_();
            preencher(l, std::move(o));
            entregar(l);
        });
    }
}

void Rastreio::linhasImpressas(const db::Query& producao, const LinhaRastreio& doRun) {
    impressas_.clear();
    linhaPorChave_.clear();
    const db::Result& r = producao.result();
    const auto c = [&](const char* nome) { return coluna(r, QString::fromLatin1(nome)); };
    const int apuracao = c("APURACAO_RENDIMENTO"), tipo = c("TIPO"), grupo = c("CODIGO_GRUPO"),
              grupoPai = c("GRUPO_PAI"), produto = c("CODIGO_PRODUTO"),
              descricao = c("DESCRICAO_PRODUTO"), contrato = c("NUMERO_REFERENCIA_FRIGORIFICO");
    const std::vector<int> chaveDaLinha = colunas(r, camposLinhaProducao(porContrato_));
    for (int row = 0; row < producao.recordCount(); ++row) {
        const db::Value* v = celulas(r, row);
        if (linhaComputada(v[apuracao].toString()))
            continue;
        LinhaRastreio l = doRun;
        l.linha = row + 1;
        l.tipo = v[tipo].toString();
        l.grupo = v[grupo].toString();
        l.grupoPai = v[grupoPai];
        l.codigoProduto = v[produto];
        l.descricaoProduto = v[descricao].toString();
        if (porContrato_)
            l.contrato = v[contrato];
        linhaPorChave_.insert(chaveLinha(v, chaveDaLinha), int(impressas_.size()));
        impressas_.push_back(std::move(l));
    }
}

Reserva& Rastreio::fontesDoGrupo() {
    if (fontes_.sql().isEmpty())
        fontes_.setSql(dados_.rastreioProducao(filtros_, porContrato_));
    dados_.vincularProducao(fontes_, filtros_);
    vincularChaveRastreio(fontes_, chave());
    const QString vinculo = chaveVinculo(fontes_);
    const auto lida = lidas_.find(vinculo);
    if (lida != lidas_.end())
        return lida->second;
    Reserva& reserva = lidas_[vinculo];
    std::optional<ColunasOrigem> origem;
    std::vector<int> chaveFonte;
    fontes_.stream([&](const db::Result& lote) {
        if (!origem) {
            origem.emplace(lote, false);
            chaveFonte = colunas(lote, camposLinhaProducao(porContrato_));
        }
        for (qsizetype s = 0; s < lote.rowCount; ++s) {
            passo_();
            const db::Value* row = celulas(lote, s);
            const auto achada = linhaPorChave_.constFind(chaveLinha(row, chaveFonte));
            if (achada == linhaPorChave_.constEnd())
                continue;
            if (restrito_ && !pertence(impressas_[size_t(*achada)], chave_))
                continue;
            Origem o = origem->ler(row);
            const int lugar = *achada * kKinds + posicaoKind(o.kind);
            reserva.guardar(lugar, o);
        }
    });
    return reserva;
}

void Rastreio::entregarProducao(db::Query& producao, const GrupoMateriaPrima& g) {
    LinhaRastreio doRun;
    doRun.run = g.run;
    doRun.codigoFamilia =
        main_.value(g.primeira, main_.fieldIndex(QStringLiteral("CODIGO_FAMILIA")));
    doRun.operacao =
        main_.value(g.primeira, main_.fieldIndex(QStringLiteral("OPERACAO"))).toString();
    linhasImpressas(producao, doRun);
    // Bound from the run's last raw-material row, as the report prints its production.
    main_.setRecNo(g.ultima);
    Reserva& reserva = fontesDoGrupo();
    for (int i = 0; i < int(impressas_.size()); ++i) {
        LinhaRastreio l = impressas_[size_t(i)];
        for (int k = 0; k < kKinds; ++k)
            reserva.ler(i * kKinds + k, [&](Origem&& o) {
                passo_();
                preencher(l, std::move(o));
                entregar(l);
            });
    }
    // A binding no later run reads again is let go.
    const auto familia = std::pair(doRun.codigoFamilia.toString(), doRun.operacao);
    if (--runsPorFamilia_[familia] <= 0)
        lidas_.erase(chaveVinculo(fontes_));
}

void Rastreio::executar() {
    if (lePesagens_)
        lerPesagens();
    if (main_.isEmpty())
        return;
    const std::vector<int> runs = numerarRuns(main_);
    for (size_t m = 0; m < runs.size(); ++m)
        if (m == 0 || runs[m] != runs[m - 1])
            ++runsPorFamilia_[std::pair(
                main_.value(int(m), main_.fieldIndex(QStringLiteral("CODIGO_FAMILIA"))).toString(),
                main_.value(int(m), main_.fieldIndex(QStringLiteral("OPERACAO"))).toString())];
    if (leProducao_ && !reaberto_) {
        main_.setRecNo(0);
        dados_.abrirProducao(filtros_, porContrato_);
    }
    const auto grupo = [&](db::Query& producao, const GrupoMateriaPrima& g) {
        if (lePesagens_)
            entregarPesagens(g);
        if (leProducao_)
            entregarProducao(producao, g);
    };
    if (leProducao_) {
        dados_.percorrerGrupos(porContrato_, grupo, runLinha_);
        return;
    }
    // Weighings only: the production query is not opened.
    for (size_t m = 0; m < runs.size(); ++m) {
        if (runLinha_ != 0 && runs[m] != runLinha_)
            continue;
        GrupoMateriaPrima g{runs[m], int(m), int(m)};
        entregarPesagens(g);
    }
}

// Keeps the rows in a vector.
class VetorRastreio : public DestinoRastreio {
  public:
    explicit VetorRastreio(std::vector<LinhaRastreio>& linhas) : linhas_(linhas) {}
    void linha(const LinhaRastreio& l) override { linhas_.push_back(l); }
    void recomecar() override { linhas_.clear(); }

  private:
    std::vector<LinhaRastreio>& linhas_;
};

}  // namespace

void rastrear(RelatorioDados& dados, const Filtros& filtros, bool porContrato,
              const RecorteRastreio& recorte, DestinoRastreio& destino) {
    Rastreio(dados, filtros, porContrato, recorte, destino).executar();
}

std::vector<LinhaRastreio> rastrear(RelatorioDados& dados, const Filtros& filtros,
                                    bool porContrato) {
    std::vector<LinhaRastreio> linhas;
    VetorRastreio lista(linhas);
    rastrear(dados, filtros, porContrato, RecorteRastreio{}, lista);
    return linhas;
}

std::vector<LinhaRastreio> rastrearLinha(RelatorioDados& dados, const Filtros& filtros,
                                         bool porContrato, const QVariantMap& linha,
                                         const std::function<bool()>& progresso) {
    std::vector<LinhaRastreio> linhas;
    VetorRastreio lista(linhas);
    RecorteRastreio recorte;
    recorte.linha = &linha;
    recorte.progresso = progresso;
    rastrear(dados, filtros, porContrato, recorte, lista);
    return linhas;
}

void rastrear(const ParametrosRelatorio& parametros, const RecorteRastreio& recorte,
              DestinoRastreio& destino) {
    RelatorioDados dados;
    const auto fecha = qScopeGuard([&] { dados.fecharConsultas(); });
    // The order list lives in the session: the queries read it where it was written.
    const db::SessionScope sessao(shared::dataBase());
    // Every statement of the trace reads the same state of the plant.
    bool primeira = true;
    db::runInSnapshot(shared::dataBase(), [&](db::Snapshot&) {
        if (!std::exchange(primeira, false))
            destino.recomecar();
        dados.carregarFiltro(parametros.filtros);
        dados.abrirRelatorio(parametros.filtros);
        rastrear(dados, parametros.filtros, parametros.quebraContrato, recorte, destino);
    });
}

std::vector<LinhaRastreio> rastrear(const ParametrosRelatorio& parametros) {
    std::vector<LinhaRastreio> linhas;
    VetorRastreio lista(linhas);
    rastrear(parametros, RecorteRastreio{}, lista);
    return linhas;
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

std::vector<std::pair<QString, db::Type>> colunasRastreio(bool porContrato) {
    std::vector<std::pair<QString, db::Type>> c = {
        {QStringLiteral("RUN"), db::Type::Integer},
        {QStringLiteral("LINHA"), db::Type::Integer},
        {QStringLiteral("CODIGO_PRODUTO"), db::Type::Double},
        {QStringLiteral("DESCRICAO_PRODUTO"), db::Type::Text}};
    if (porContrato)
        c.emplace_back(QStringLiteral("NUMERO_REFERENCIA_FRIGORIFICO"), db::Type::Text);
    for (const auto& [nome, tipo] : {std::pair{"KIND", db::Type::Text},
                                     {"ORIGEM", db::Type::Text},
                                     {"DATA", db::Type::DateTime},
                                     {"ID_TABELA_PCP", db::Type::Integer},
                                     {"ID_LOTE_ENTRADA", db::Type::Integer},
                                     {"ID_ORIGEM", db::Type::Integer},
                                     {"CAIXAS", db::Type::Double},
                                     {"PECAS", db::Type::Double},
                                     {"PESO", db::Type::Double}})
        c.emplace_back(QString::fromLatin1(nome), tipo);
    return c;
}

void celulasRastreio(const LinhaRastreio& l, bool porContrato, std::vector<db::Value>& c) {
    c.push_back(db::Value(l.run));
    c.push_back(db::Value(l.linha));
    c.push_back(l.codigoProduto);
    c.push_back(db::Value(l.descricaoProduto));
    if (porContrato)
        c.push_back(l.contrato);
    c.push_back(db::Value(l.kind));
    c.push_back(db::Value(l.origem));
    c.push_back(l.data);
    c.push_back(l.idTabelaPcp);
    c.push_back(l.idLoteEntrada);
    c.push_back(l.idOrigem);
    c.push_back(l.caixas);
    c.push_back(l.pecas);
    c.push_back(l.peso);
}

db::Result tabelaRastreio(const std::vector<LinhaRastreio>& linhas, bool porContrato) {
    db::Result t;
    for (const auto& [nome, tipo] : colunasRastreio(porContrato)) {
        t.columns << nome;
        t.columnTypes.push_back(tipo);
    }
    for (const LinhaRastreio& l : linhas) {
        celulasRastreio(l, porContrato, t.cells);
        ++t.rowCount;
    }
    return t;
}

}  // namespace norva::deboning_yield
