#include "plantdb/demo.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

#include "core/error.h"
#include "plantdb/internal.h"
#include "plantdb/plantdb.h"
#include "plantdb/replace.h"

namespace norva::plantdb {

namespace {

constexpr double kMaxScale = 100.0;
constexpr int kMainCompany = 1;
constexpr int kBranchCompany = 2;

// Fixed ids of the reference rows the volume data points at.
enum Line { kLineFore = 1, kLineHind = 2, kLineMixed = 3, kLineTrimmings = 4, kLineBranch = 5 };
enum Origin { kFromSlaughter = 1, kFromThirdParty = 2, kFromReprocess = 3, kFromTransfer = 4 };
enum Quality { kNovilho = 1, kBoi = 2, kBoiPesado = 3, kVaca = 4, kBubalino = 5 };
enum LotParameter {
    kLotProduction = 1,
    kLotExport,
    kLotLeftover,
    kLotSlaughter,
    kLotThirdParty,
    kLotReprocessInput,
    kLotRepack,
    kLotNoNumber,
    kLotBranchProduction,
    kLotBranchLeftover,
    kLotBranchInput,
};
enum Warehouse {
    kWhQuarters = 1,
    kWhChilled = 2,
    kWhFrozen = 3,
    kWhByproducts = 4,
    kWhBranch = 10,
    kWhBranchQuarters = 11,
};
constexpr int kMovementClosing = 510;  // entries posted when an order is closed
constexpr int kMovementOther = 999;    // an entry kind no yield group measures

// xoshiro256** seeded through splitmix64: the same seed gives the same stream everywhere.
class Rng {
  public:
    explicit Rng(quint64 seed) {
        for (quint64& s : s_) {
            seed += 0x9e3779b97f4a7c15ULL;
            quint64 z = seed;
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
            s = z ^ (z >> 31);
        }
    }
    quint64 next() {
        const quint64 result = rotl(s_[1] * 5, 7) * 9;
        const quint64 t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = rotl(s_[3], 45);
        return result;
    }
    double uniform() { return double(next() >> 11) * 0x1.0p-53; }
    double uniform(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    int below(int n) { return n <= 1 ? 0 : int(((next() >> 32) * quint64(n)) >> 32); }
    bool chance(double p) { return uniform() < p; }
    // Irwin-Hall: sums only, so no libm difference can change a value.
    double normal() {
        double sum = 0.0;
        for (int i = 0; i < 12; ++i)
            sum += uniform();
        return sum - 6.0;
    }
    double normal(double mean, double sd) { return mean + sd * normal(); }
    int pick(const std::vector<double>& weights) {
        double total = 0.0;
        for (double w : weights)
            total += w;
        double x = uniform() * total;
        for (size_t i = 0; i < weights.size(); ++i) {
            if (x < weights[i])
                return int(i);
            x -= weights[i];
        }
        return int(weights.size()) - 1;
    }

  private:
    static quint64 rotl(quint64 x, int k) { return (x << k) | (x >> (64 - k)); }
    quint64 s_[4];
};

double round2(double v) {
    return std::round(v * 100.0) / 100.0;
}
double round1(double v) {
    return std::round(v * 10.0) / 10.0;
}
double clamp(double v, double lo, double hi) {
    return std::min(hi, std::max(lo, v));
}

// Day numbers count from 2026-01-01; moments are seconds from its midnight.
class Calendar {
  public:
    Calendar() {
        for (int d = 0; d < 800; ++d) {
            const QDate date = base().addDays(d);
            iso_.push_back(date.toString(Qt::ISODate).toLatin1());
            dmy_.push_back(date.toString(QStringLiteral("dd/MM/yyyy")).toLatin1());
        }
    }
    static QDate base() { return QDate(2026, 1, 1); }
    static int dayOf(const QDate& date) { return int(base().daysTo(date)); }
    const QByteArray& date(int day) const { return iso_.at(size_t(day)); }
    const QByteArray& dmy(int day) const { return dmy_.at(size_t(day)); }
    QByteArray stamp(qint64 seconds) const {
        const int day = int(seconds / 86400);
        const int s = int(seconds % 86400);
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%s %02d:%02d:%02d", iso_.at(size_t(day)).constData(),
                      s / 3600, s / 60 % 60, s % 60);
        return QByteArray(buffer);
    }

  private:
    std::vector<QByteArray> iso_, dmy_;
};

// A value or SQL null. Both members are always set, which std::optional does not promise
// the optimiser.
template <class T>
struct Nullable {
    T value{};
    bool null = true;
    Nullable() = default;
    Nullable(T v) : value(std::move(v)), null(false) {}
};

class Statement {
  public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
            fail();
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    template <class... Args>
    void row(const Args&... args) {
        int index = 0;
        (bind(++index, args), ...);
        if (sqlite3_step(stmt_) != SQLITE_DONE)
            fail();
        sqlite3_reset(stmt_);
    }

  private:
    [[noreturn]] void fail() { throw core::Error(QString::fromUtf8(sqlite3_errmsg(db_))); }
    void bind(int i, int v) { sqlite3_bind_int64(stmt_, i, v); }
    void bind(int i, qint64 v) { sqlite3_bind_int64(stmt_, i, v); }
    void bind(int i, double v) { sqlite3_bind_double(stmt_, i, v); }
    void bind(int i, std::nullptr_t) { sqlite3_bind_null(stmt_, i); }
    void bind(int i, const char* v) { sqlite3_bind_text(stmt_, i, v, -1, SQLITE_TRANSIENT); }
    void bind(int i, const QByteArray& v) {
        sqlite3_bind_text(stmt_, i, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    }
    template <class T>
    void bind(int i, const Nullable<T>& v) {
        if (v.null)
            sqlite3_bind_null(stmt_, i);
        else
            bind(i, v.value);
    }

    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// ---- Catalogue: the same for every seed and scale.

struct Cut {
    const char* name;
    double pieceKg;
};

const std::vector<Cut> kForeCuts = {{"ACÉM", 4.5},
                                    {"PALETA", 6.0},
                                    {"PEITO", 3.5},
                                    {"CUPIM", 2.5},
                                    {"MÚSCULO DIANTEIRO", 1.8},
                                    {"PESCOÇO", 3.0},
                                    {"RAQUETE", 1.4},
                                    {"MIOLO DA PALETA", 2.6}};
const std::vector<Cut> kHindCuts = {
    {"PICANHA", 1.3}, {"FILÉ MIGNON", 2.2},     {"CONTRAFILÉ", 4.5}, {"ALCATRA", 5.0},
    {"MAMINHA", 1.2}, {"COXÃO MOLE", 7.0},      {"COXÃO DURO", 5.5}, {"PATINHO", 4.5},
    {"LAGARTO", 2.5}, {"MÚSCULO TRASEIRO", 1.9}};
const std::vector<Cut> kFlankCuts = {
    {"FRALDINHA", 1.1}, {"COSTELA SEM OSSO", 4.0}, {"VAZIO", 2.0}, {"MATAMBRE", 1.6}};
const std::vector<Cut> kCowCuts = {
    {"ACÉM DE VACA", 4.0},        {"PALETA DE VACA", 5.5},  {"PEITO DE VACA", 3.2},
    {"CONTRAFILÉ DE VACA", 4.0},  {"ALCATRA DE VACA", 4.5}, {"COXÃO MOLE DE VACA", 6.0},
    {"COXÃO DURO DE VACA", 5.0},  {"PATINHO DE VACA", 4.0}, {"LAGARTO DE VACA", 2.2},
    {"FILÉ MIGNON DE VACA", 1.9}, {"MÚSCULO DE VACA", 1.7}, {"CUPIM DE VACA", 1.8}};
const std::vector<Cut> kBuffaloCuts = {{"ACÉM BUBALINO", 4.8},       {"PALETA BUBALINA", 6.2},
                                       {"PEITO BUBALINO", 3.6},      {"CONTRAFILÉ BUBALINO", 4.8},
                                       {"ALCATRA BUBALINA", 5.2},    {"COXÃO MOLE BUBALINO", 7.2},
                                       {"COXÃO DURO BUBALINO", 5.6}, {"PATINHO BUBALINO", 4.6},
                                       {"LAGARTO BUBALINO", 2.6},    {"FILÉ MIGNON BUBALINO", 2.3}};
const std::vector<Cut> kIndustrialCuts = {{"RETALHO 90VL", 25.0},
                                          {"RETALHO 80VL", 25.0},
                                          {"RETALHO 65VL", 25.0},
                                          {"CARNE INDUSTRIAL", 25.0}};
const std::vector<Cut> kGroundCuts = {
    {"CARNE MOÍDA DE PRIMEIRA", 1.0}, {"CARNE MOÍDA DE SEGUNDA", 1.0},
    {"CARNE PARA ESPETINHO", 0.8},    {"CUBOS PARA ENSOPADO", 1.0},
    {"TIRAS PARA STROGONOFF", 1.0},   {"CARNE PARA HAMBÚRGUER", 2.0}};
const std::vector<Cut> kBlockCuts = {{"BLOCO 90VL", 25.0},  {"BLOCO 80VL", 25.0},
                                     {"BLOCO 70VL", 25.0},  {"BLOCO DE GORDURA", 25.0},
                                     {"APARA LIMPA", 25.0}, {"CARNE DE CABEÇA", 25.0}};

const std::vector<const char*> kExport4 = {"EXP CONGELADO", "EXP CHINA", "EXP UE", "EXP HALAL"};
const std::vector<const char*> kExport3 = {"EXP CONGELADO", "EXP CHINA", "EXP HALAL"};
const std::vector<const char*> kDomestic4 = {"RESFRIADO VÁCUO", "CONGELADO", "PORCIONADO",
                                             "FOOD SERVICE"};
const std::vector<const char*> kDomestic3 = {"RESFRIADO VÁCUO", "CONGELADO", "PORCIONADO"};
const std::vector<const char*> kIndustrialPacks = {"CONGELADO", "RESFRIADO"};
const std::vector<const char*> kGroundPacks = {"RESFRIADO", "CONGELADO", "FOOD SERVICE"};
const std::vector<const char*> kBlockPacks = {"CONGELADO", "RESFRIADO", "EXPORTAÇÃO"};

struct FamilyDef {
    int code;
    const char* name;
    bool active;
    const char* of;  // "DO DIANTEIRO": completes group and by-product names
    int base;        // parent code of the family's cut groups
    const char* firstName;
    const std::vector<Cut>* firstCuts;
    const std::vector<const char*>* firstPacks;
    double firstTarget, firstReprocess;
    bool firstIsExport;
    const char* secondName;  // null: no second cut group
    const std::vector<Cut>* secondCuts;
    const std::vector<const char*>* secondPacks;
    double secondTarget, secondReprocess;
    const char* industrialSuffix;  // null: no industrial group
    double industrialTarget, industrialReprocess;
    const char* byproductName;  // the stock-measured group
    double byproductTarget;
    int movement;
    double standardTarget;  // 0: no standard-yield group
    double lossTarget;
};

const std::vector<FamilyDef> kFamilies = {
    {1,           "DESOSSA DIANTEIRO BOVINO",
     true,        "DO DIANTEIRO",
     10,          "CORTES DO DIANTEIRO - EXPORTAÇÃO",
     &kForeCuts,  &kExport4,
     38,          52,
     true,        "CORTES DO DIANTEIRO - MERCADO INTERNO",
     &kForeCuts,  &kDomestic4,
     24,          31,
     "DIANTEIRO", 7,
     10,          "OSSOS E SEBO DO DIANTEIRO",
     20,          501,
     5.5,         4.0},
    {2,          "DESOSSA TRASEIRO BOVINO",
     true,       "DO TRASEIRO",
     20,         "CORTES DO TRASEIRO - EXPORTAÇÃO",
     &kHindCuts, &kExport4,
     40,         55,
     true,       "CORTES DO TRASEIRO - MERCADO INTERNO",
     &kHindCuts, &kDomestic4,
     26,         30,
     "TRASEIRO", 5,
     8,          "OSSOS E SEBO DO TRASEIRO",
     18,         502,
     6.0,        4.0},
    {3,
     "DESOSSA PONTA DE AGULHA",
     true,
     "DA PONTA DE AGULHA",
     30,
     "CORTES DA PONTA DE AGULHA - EXPORTAÇÃO",
     &kFlankCuts,
     &kExport4,
     30,
     45,
     true,
     "CORTES DA PONTA DE AGULHA - MERCADO INTERNO",
     &kFlankCuts,
     &kDomestic4,
     28,
     35,
     "PONTA DE AGULHA",
     12,
     12,
     "OSSOS E SEBO DA PONTA DE AGULHA",
     15,
     503,
     9.0,
     5.0},
    {4,         "DESOSSA DE VACA",
     true,      "DA VACA",
     40,        "CORTES DE VACA - EXPORTAÇÃO",
     &kCowCuts, &kExport3,
     30,        45,
     true,      "CORTES DE VACA - MERCADO INTERNO",
     &kCowCuts, &kDomestic3,
     27,        33,
     "VACA",    8,
     10,        "OSSOS E SEBO DA VACA",
     22,        504,
     7.0,       5.0},
    {5,
     "APARAS E MANIPULADOS",
     true,
     "DAS APARAS",
     50,
     "CARNE MOÍDA E PREPARADOS",
     &kGroundCuts,
     &kGroundPacks,
     55,
     55,
     false,
     "BLOCOS INDUSTRIAIS",
     &kBlockCuts,
     &kBlockPacks,
     33,
     33,
     nullptr,
     0,
     0,
     "GORDURA E SEBO DAS APARAS",
     8,
     505,
     0.0,
     3.0},
    {6,
     "DESOSSA BUBALINOS",
     false,
     "BUBALINO",
     60,
     "CORTES BUBALINOS - EXPORTAÇÃO",
     &kBuffaloCuts,
     &kExport3,
     45,
     55,
     true,
     nullptr,
     nullptr,
     nullptr,
     0,
     0,
     "BUBALINO",
     20,
     12,
     "OSSOS E SEBO BUBALINO",
     22,
     506,
     7.0,
     5.0},
};

enum class RawKind { Slaughter, Cow, Buffalo, ThirdParty, Damaged, Reprocess, Trimmings };

struct RawDef {
    const char* name;
    int rawGroup;  // index into kRawGroups, -1: none
    int family;    // family code
    double mean, sd, lo, hi;
    RawKind kind;
};

const std::vector<const char*> kRawGroups = {"QUARTOS BOVINOS", "MATÉRIA-PRIMA PARA REPROCESSO",
                                             "APARAS E RECORTES", "QUARTOS BUBALINOS"};

const std::vector<RawDef> kRaws = {
    {"DIANTEIRO BOVINO", 0, 1, 100, 8, 70, 135, RawKind::Slaughter},
    {"DIANTEIRO BOVINO DE TERCEIROS", 0, 1, 97, 9, 65, 135, RawKind::ThirdParty},
    {"DIANTEIRO BOVINO AVARIADO", -1, 1, 90, 11, 55, 130, RawKind::Damaged},
    {"TRASEIRO BOVINO", 0, 2, 112, 9, 80, 150, RawKind::Slaughter},
    {"TRASEIRO BOVINO DE TERCEIROS", 0, 2, 109, 10, 75, 150, RawKind::ThirdParty},
    {"PONTA DE AGULHA BOVINA", 0, 3, 34, 4, 20, 50, RawKind::Slaughter},
    {"DIANTEIRO DE VACA", 0, 4, 78, 7, 55, 105, RawKind::Cow},
    {"TRASEIRO DE VACA", 0, 4, 84, 7, 60, 110, RawKind::Cow},
    {"CORTES DO DIANTEIRO PARA REPROCESSO", 1, 1, 21, 3, 12, 30, RawKind::Reprocess},
    {"CORTES DO TRASEIRO PARA REPROCESSO", 1, 2, 21, 3, 12, 30, RawKind::Reprocess},
    {"APARAS BOVINAS", 2, 5, 20, 2.5, 12, 30, RawKind::Trimmings},
    {"DIANTEIRO BUBALINO", 3, 6, 95, 9, 65, 130, RawKind::Buffalo},
    {"TRASEIRO BUBALINO", 3, 6, 105, 9, 75, 140, RawKind::Buffalo},
};

struct Product {
    int seq = 0;
    int group = -1;  // index into groups
    double target = 0.0;
    Nullable<double> reprocess;
    int material = 0;
    double pieceKg = 1.0;
    double boxKg = 18.0;
};

struct Group {
    int id = 0;
    double code = 0.0;
    int family = 0;   // family code, 0 for raw-material groups
    char kind = 'P';  // 'P' cuts, 'M' stock-measured, 'R' standard, 'D' complementary
    double target = 0.0;
    double reprocess = 0.0;
    bool exportGroup = false;
    int movement = 0;
    std::vector<int> products;
    int bone = -1, cartilage = -1, cso = -1, bulk = -1;  // roles in a stock-measured group
    int ownProduct = -1;                                 // product of an R or D group
};

struct Family {
    int id = 0;
    const FamilyDef* def = nullptr;
    std::vector<int> cutGroups;  // 'P'
    int byproduct = -1, standard = -1, loss = -1;
    std::vector<int> mainFeeds;  // groups the family's quarters feed
};

struct Raw {
    int product = 0;  // sequencial_produto
    const RawDef* def = nullptr;
    std::vector<int> feeds;     // as written to grupo_materia_prima
    std::vector<int> yieldsTo;  // where its meat really goes, mapped or not
};

// A stream of orders: one line, family and operation on given weekdays.
struct Stream {
    int company;
    int line;
    int family;
    char operation;
    double dailyWeighings;
    double ordersPerDay;
    int weekdays;  // bit n set: QDate::dayOfWeek() == n works
    bool octoberOnly;
    int startHour, hours;
    std::vector<std::pair<int, double>> mix;  // raw index, share
    bool mother;
};

constexpr int kMonSat = 0b1111110;
constexpr int kMonFri = 0b0111110;
constexpr int bit(int dow) {
    return 1 << dow;
}

struct Leftover {
    qint64 lot;
    int product;
    double weight;
};

class Builder {
  public:
    Builder(sqlite3* db, const DemoOptions& options)
        : rng_(options.seed),
          scale_(options.scale),
          empresa_(db, "INSERT INTO norva_fis.empresa (codigo_empresa, razao_social) VALUES (?,?)"),
          permitida_(db, "INSERT INTO norva.empresas_permitidas (codigo_empresa) VALUES (?)"),
          parametros_(db,
                      "INSERT INTO norva_pcp.parametros (codigo_empresa, "
                      "metodo_rendimento_ponderado, relaciona_recepcao_com_op) VALUES (?,?,?)"),
          linha_(db,
                 "INSERT INTO norva_pcp.linha_producao (id_linha_producao, descricao, "
                 "codigo_empresa, tipo_processo) VALUES (?,?,?,?)"),
          familia_(db,
                   "INSERT INTO norva_pcp.familia (id_familia, codigo_familia, descricao, ativo) "
                   "VALUES (?,?,?,?)"),
          parametroLote_(db,
                         "INSERT INTO norva_pcp.parametro_lote (id_parametro_lote, numero_lote, "
                         "descricao, origem, rendimento, sobra_producao, codigo_empresa) "
                         "VALUES (?,?,?,?,?,?,?)"),
          familiaLote_(db,
                       "INSERT INTO norva_pcp.familia_lote (id_parametro_lote, id_familia) "
                       "VALUES (?,?)"),
          procedencia_(db,
                       "INSERT INTO norva_pcp.procedencia (id_procedencia, descricao) "
                       "VALUES (?,?)"),
          qualidade_(db,
                     "INSERT INTO norva_pec.qualidade_carcaca (id_qualidade_carcaca, descricao) "
                     "VALUES (?,?)"),
          linhaAbate_(db,
                      "INSERT INTO norva_pec.linha_abate (id_linha_abate, descricao) "
                      "VALUES (?,?)"),
          registroAbate_(db,
                         "INSERT INTO norva_pec.registro_abate (id_registro_abate, "
                         "id_linha_abate, data_abate) VALUES (?,?,?)"),
          almoxarifado_(db,
                        "INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, descricao, "
                        "codigo_empresa) VALUES (?,?,?)"),
          grupo_(db,
                 "INSERT INTO norva_pcp.grupo (id_grupo, codigo_grupo, descricao, tipo_grupo, "
                 "apuracao_rendimento, rendimento_padrao, id_familia, sequencial_produto, "
                 "codigo_tipo_movimentacao) VALUES (?,?,?,?,?,?,?,?,?)"),
          produto_(db,
                   "INSERT INTO norva_ven.produto (sequencial_produto, codigo_produto, descricao, "
                   "id_grupo, rendimento_padrao, rendimento_reprocesso, codigo_material, "
                   "tipo_classificacao) VALUES (?,?,?,?,?,?,?,?)"),
          grupoMp_(db,
                   "INSERT INTO norva_pcp.grupo_materia_prima (sequencial_produto, id_grupo) "
                   "VALUES (?,?)"),
          meta_(db,
                "INSERT INTO norva_pcp.ppl_meta_redimento_ponderada (id_grupo, meta_ponderada) "
                "VALUES (?,?)"),
          cliente_(db, "INSERT INTO norva_fin.cliente (codigo_cliente, razao_social) VALUES (?,?)"),
          entidade_(db, "INSERT INTO norva_ven.entidade (id_entidade, nome) VALUES (?,?)"),
          ordemVenda_(db,
                      "INSERT INTO norva_ven.ordem_venda (id_ordem_venda, "
                      "numero_referencia_frigorifico, codigo_cliente) VALUES (?,?,?)"),
          recepcao_(db,
                    "INSERT INTO norva_ven.recepcao_produto (id_recepcao_produto, id_entidade, "
                    "data_recepcao, numero_nota_entrada, codigo_empresa) VALUES (?,?,?,?,?)"),
          mae_(db,
               "INSERT INTO norva_pcp.tabela_pcp_mae (id_tabela_pcp_mae, descricao, "
               "codigo_empresa, data_programacao, id_linha_producao) VALUES (?,?,?,?,?)"),
          tabela_(db,
                  "INSERT INTO norva_pcp.tabela_pcp (id_tabela_pcp, descricao, operacao, origem, "
                  "id_familia, id_linha_producao, data_programacao, id_tabela_pcp_mae) "
                  "VALUES (?,?,?,?,?,?,?,?)"),
          ordem_(db,
                 "INSERT INTO norva_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, "
                 "id_procedencia, id_recepcao_produto) VALUES (?,?,?,?)"),
          pesagem_(db,
                   "INSERT INTO norva_pec.pesagem_desossa (id_pesagem_desossa, "
                   "sequencial_produto, peso, id_lote_entrada, id_parametro_lote, "
                   "id_ordem_producao, id_qualidade_carcaca, id_registro_abate, data_pesagem) "
                   "VALUES (?,?,?,?,?,?,?,?,?)"),
          retorno_(db,
                   "INSERT INTO norva_pec.entrada_desossa_retorno (id_entrada_desossa_retorno, "
                   "id_lote_entrada_lido, peso_retorno) VALUES (?,?,?)"),
          lote_(db,
                "INSERT INTO norva_pcp.lote_entrada (id_lote_entrada, sequencial_produto, "
                "id_parametro_lote, codigo_almoxarifado, id_tabela_pcp, quantidade, peso, "
                "cancelado, data_cancelamento, data_producao, id_ordem_venda) "
                "VALUES (?,?,?,?,?,?,?,?,?,?,?)"),
          condenacao_(db,
                      "INSERT INTO norva_pcp.movimento_condenacao (id_movimento_condenacao, "
                      "sequencial_produto, id_tabela_pcp, data_movimento, quantidade, peso) "
                      "VALUES (?,?,?,?,?,?)"),
          estoque_(db,
                   "INSERT INTO norva_mat.conta_corrente_estoque (sequencial_material, "
                   "codigo_material, codigo_empresa, operacao, quantidade, quantidade2, "
                   "data_saldo, codigo_tipo_movimentacao) VALUES (?,?,?,?,?,?,?,?)"),
          estoqueProduto_(db,
                          "INSERT INTO norva_ven.conta_corrente_produto "
                          "(sequencial_conta_corrente, conta_corrente_estoque, id_tabela_pcp, "
                          "sequencial_produto) VALUES (?,?,?,?)"),
          fechamento_(db,
                      "INSERT INTO norva_pcp.tabela_pcp_rendimento (id_tabela_pcp_rendimento, "
                      "id_tabela_pcp, sequencial_conta_corrente) VALUES (?,?,?)"),
          pesagemProduto_(db,
                          "INSERT INTO norva_pcp.pesagem_produto (id_pesagem_produto, "
                          "sequencial_produto, id_parametro_lote, id_linha_producao, "
                          "codigo_empresa, data_movimento, quantidade_pecas, peso) "
                          "VALUES (?,?,?,?,?,?,?,?)") {}

    void run() {
        writeCompanies();
        writeCatalogue();
        writeSales();
        defineStreams();
        int position = 0;
        for (int day : workingDays())
            writeDay(day, position++);
    }

  private:
    // ---- Reference data

    void writeCompanies() {
        empresa_.row(kMainCompany, "FRIGORÍFICO VALE DO PIRAÍ S/A");
        empresa_.row(kBranchCompany, "FRIGORÍFICO VALE DO PIRAÍ - FILIAL SERRANA");
        permitida_.row(kMainCompany);
        permitida_.row(kBranchCompany);
        // The branch has no settings row: it stays out of the report's company list.
        parametros_.row(kMainCompany, 0, 1);

        linha_.row(int(kLineFore), "DESOSSA 01 - DIANTEIRO", kMainCompany, "D");
        linha_.row(int(kLineHind), "DESOSSA 02 - TRASEIRO", kMainCompany, "D");
        linha_.row(int(kLineMixed), "DESOSSA 03 - PONTA DE AGULHA E VACA", kMainCompany, "D");
        linha_.row(int(kLineTrimmings), "MANIPULADOS - APARAS", kMainCompany, "M");
        linha_.row(int(kLineBranch), "DESOSSA FILIAL SERRANA", kBranchCompany, "D");

        procedencia_.row(int(kFromSlaughter), "ABATE PRÓPRIO");
        procedencia_.row(int(kFromThirdParty), "COMPRA DE TERCEIROS");
        procedencia_.row(int(kFromReprocess), "REPROCESSO INTERNO");
        procedencia_.row(int(kFromTransfer), "TRANSFERÊNCIA ENTRE FILIAIS");

        qualidade_.row(int(kNovilho), "NOVILHO PRECOCE");
        qualidade_.row(int(kBoi), "BOI PADRÃO");
        qualidade_.row(int(kBoiPesado), "BOI PESADO");
        qualidade_.row(int(kVaca), "VACA");
        qualidade_.row(int(kBubalino), "BUBALINO");

        linhaAbate_.row(1, "ABATE - LINHA 01");
        linhaAbate_.row(2, "ABATE - LINHA 02");

        almoxarifado_.row(int(kWhQuarters), "CÂMARA DE QUARTOS", kMainCompany);
        almoxarifado_.row(int(kWhChilled), "CÂMARA DE PRODUTO ACABADO RESFRIADO", kMainCompany);
        almoxarifado_.row(int(kWhFrozen), "TÚNEL E CÂMARA DE CONGELADOS", kMainCompany);
        almoxarifado_.row(int(kWhByproducts), "DEPÓSITO DE SUBPRODUTOS", kMainCompany);
        almoxarifado_.row(int(kWhBranch), "CÂMARA DE PRODUTO ACABADO - FILIAL", kBranchCompany);
        almoxarifado_.row(int(kWhBranchQuarters), "CÂMARA DE QUARTOS - FILIAL", kBranchCompany);

        using L = Nullable<int>;
        struct Param {
            int id;
            L number;
            const char* name;
            const char* origin;
            int yield, leftover, company;
        };
        const Param params[] = {
            {kLotProduction, 100, "PRODUÇÃO DESOSSA", "P", 1, 0, kMainCompany},
            {kLotExport, 110, "PRODUÇÃO DESOSSA EXPORTAÇÃO", "P", 1, 0, kMainCompany},
            {kLotLeftover, 150, "SOBRA DE PRODUÇÃO", "P", 1, 1, kMainCompany},
            {kLotSlaughter, 200, "QUARTOS DE ABATE PRÓPRIO", "A", 0, 0, kMainCompany},
            {kLotThirdParty, 210, "MATÉRIA-PRIMA DE TERCEIROS", "C", 0, 0, kMainCompany},
            {kLotReprocessInput, 250, "MATÉRIA-PRIMA DE REPROCESSO", "R", 0, 0, kMainCompany},
            {kLotRepack, 300, "REEMBALAGEM", "P", 0, 0, kMainCompany},
            {kLotNoNumber, L(), "PESAGEM AVULSA", "P", 1, 0, kMainCompany},
            {kLotBranchProduction, 500, "PRODUÇÃO DESOSSA FILIAL", "P", 1, 0, kBranchCompany},
            {kLotBranchLeftover, 550, "SOBRA DE PRODUÇÃO FILIAL", "P", 1, 1, kBranchCompany},
            {kLotBranchInput, 600, "QUARTOS RECEBIDOS FILIAL", "T", 0, 0, kBranchCompany},
        };
        for (const Param& p : params)
            parametroLote_.row(p.id, p.number, p.name, p.origin, p.yield, p.leftover, p.company);

        for (const FamilyDef& def : kFamilies) {
            Family family;
            family.id = int(families_.size()) + 1;
            family.def = &def;
            families_.push_back(family);
            familia_.row(family.id, def.code, def.name, def.active ? 1 : 0);
        }
        // Production lot parameters serve every family; the raw-material ones none.
        for (int param : {int(kLotProduction), int(kLotExport), int(kLotLeftover), int(kLotRepack),
                          int(kLotNoNumber), int(kLotBranchProduction), int(kLotBranchLeftover)})
            for (const Family& family : families_)
                familiaLote_.row(param, family.id);
    }

    int addGroup(double code, const QByteArray& name, char tipo, const char* method, double target,
                 int family, int product = 0, int movement = 0) {
        Group group;
        group.id = int(groups_.size()) + 1;
        group.code = code;
        group.family = family;
        group.kind = method ? method[0] : 'P';
        group.target = target;
        group.movement = movement;
        groups_.push_back(group);
        const char tipoText[2] = {tipo, 0};
        grupo_.row(group.id, code, name, tipoText,
                   method ? Nullable<QByteArray>(method) : Nullable<QByteArray>(), target,
                   family ? Nullable<int>(familyId(family)) : Nullable<int>(),
                   product ? Nullable<int>(product) : Nullable<int>(),
                   movement ? Nullable<int>(movement) : Nullable<int>());
        return group.id - 1;
    }

    int familyId(int code) const {
        for (const Family& f : families_)
            if (f.def->code == code)
                return f.id;
        return 0;
    }
    Family& familyOf(int code) { return families_.at(size_t(familyId(code) - 1)); }

    int addProduct(int code, const QByteArray& name, int group, double target,
                   Nullable<double> reprocess, const char* classification = nullptr,
                   int material = 0) {
        Product p;
        p.seq = int(products_.size()) + 1;
        p.group = group;
        p.target = target;
        p.reprocess = reprocess;
        p.material = material ? material : 700000 + p.seq;
        products_.push_back(p);
        produto_.row(
            p.seq, code, name,
            group >= 0 ? Nullable<int>(groups_[size_t(group)].id) : Nullable<int>(), target,
            reprocess, p.material,
            classification ? Nullable<QByteArray>(classification) : Nullable<QByteArray>());
        if (group >= 0)
            groups_[size_t(group)].products.push_back(p.seq - 1);
        return p.seq - 1;
    }

    void addCuts(int group, const std::vector<Cut>& cuts, const std::vector<const char*>& packs,
                 const char* suffix, double reprocessBase, double boxKg) {
        Group& g = groups_[size_t(group)];
        int n = 0;
        for (const Cut& cut : cuts) {
            for (const char* pack : packs) {
                QByteArray name(cut.name);
                if (suffix)
                    name += QByteArray(" ") + suffix;
                name += QByteArray(" ") + pack;
                const int code = int(std::lround(g.code * 10)) * 1000 + ++n;
                // A product's target is the yield its group reaches when it makes only that
                // product; the presentation moves it a little.
                double target = round2(g.target + catalogue_.uniform(-2.5, 2.5));
                Nullable<double> reprocess = round2(reprocessBase + catalogue_.uniform(-2, 2));
                if (catalogue_.chance(0.1))
                    reprocess = {};
                if (catalogue_.chance(0.012))
                    target = 0.0;  // not configured yet
                const int p = addProduct(code, name, group, target, reprocess);
                products_[size_t(p)].pieceKg = cut.pieceKg;
                products_[size_t(p)].boxKg = boxKg;
            }
        }
        g.reprocess = reprocessBase;
    }

    void writeCatalogue() {
        int rawCode = 9001;
        std::vector<int> rawGroups;
        for (size_t i = 0; i < kRawGroups.size(); ++i)
            rawGroups.push_back(addGroup(double(i + 1), kRawGroups[i], 'M', nullptr, 0.0, 0));

        for (const FamilyDef& def : kFamilies) {
            Family& family = familyOf(def.code);
            const QByteArray of(def.of);
            const double base = def.base;
            addGroup(base, "CARNES " + of, 'P', "P",
                     def.firstTarget + def.secondTarget + def.industrialTarget, def.code);

            const int first =
                addGroup(base + 0.1, def.firstName, 'P', "P", def.firstTarget, def.code);
            groups_[size_t(first)].exportGroup = def.firstIsExport;
            addCuts(first, *def.firstCuts, *def.firstPacks, nullptr, def.firstReprocess,
                    def.firstIsExport ? 18.0 : 16.8);
            family.cutGroups.push_back(first);
            if (def.secondName) {
                const int second =
                    addGroup(base + 0.2, def.secondName, 'P', "P", def.secondTarget, def.code);
                addCuts(second, *def.secondCuts, *def.secondPacks, nullptr, def.secondReprocess,
                        def.secondCuts == &kBlockCuts ? 25.0 : 16.8);
                family.cutGroups.push_back(second);
            }
            if (def.industrialSuffix) {
                // Industrial meat is measured from lots like the cuts, with no method set.
                const int industrial = addGroup(base + 1, "CARNE INDUSTRIAL " + of, 'P', nullptr,
                                                def.industrialTarget, def.code);
                addCuts(industrial, kIndustrialCuts, kIndustrialPacks, def.industrialSuffix,
                        def.industrialReprocess, 25.0);
                family.cutGroups.push_back(industrial);
            }

            const int byproduct = addGroup(base + 5, def.byproductName, 'S', "M",
                                           def.byproductTarget, def.code, 0, def.movement);
            family.byproduct = byproduct;
            const int code = int(base + 5) * 10000;
            Group* g = &groups_[size_t(byproduct)];
            if (def.code == 5) {
                g->bone = addProduct(code + 1, "GORDURA BOVINA DAS APARAS", byproduct,
                                     def.byproductTarget, {});
                g = &groups_[size_t(byproduct)];
                g->cartilage =
                    addProduct(code + 2, "SEBO DAS APARAS", byproduct, def.byproductTarget, {});
            } else {
                const QByteArray bovine = def.code == 6 ? "" : "BOVINO ";
                const int bone =
                    addProduct(code + 1, "OSSO " + bovine + of, byproduct, def.byproductTarget, {});
                const int cartilage = addProduct(code + 2, "CARTILAGEM E NERVOS " + of, byproduct,
                                                 def.byproductTarget, {});
                int cso = -1, bulk = -1;
                if (def.code != 6)
                    cso = addProduct(code + 3, "OSSO " + of + " CSO", byproduct,
                                     def.byproductTarget, {}, "CSO");
                if (def.code == 1)
                    // Same material as the bone: one stock entry maps to two products.
                    bulk = addProduct(code + 4, "OSSO BOVINO " + of + " A GRANEL", byproduct,
                                      def.byproductTarget, {}, nullptr,
                                      products_[size_t(bone)].material);
                g = &groups_[size_t(byproduct)];
                g->bone = bone;
                g->cartilage = cartilage;
                g->cso = cso;
                g->bulk = bulk;
            }

            if (def.standardTarget > 0) {
                // The tallow posted at closing belongs to the stock-measured group: the
                // closing entry is what keeps it from counting twice.
                const int tallow =
                    addProduct(code + 5, "SEBO " + QByteArray(def.code == 6 ? "" : "BOVINO ") + of,
                               byproduct, def.byproductTarget, {});
                family.standard =
                    addGroup(base + 6, "SEBO " + of + " - RENDIMENTO PADRÃO", 'S', "R",
                             def.standardTarget, def.code, products_[size_t(tallow)].seq);
                groups_[size_t(family.standard)].ownProduct = tallow;
            }
            const int lossCode = int(base + 9) * 10000 + 1;
            const int lossProduct = int(products_.size());  // the next product
            family.loss = addGroup(base + 9, "QUEBRA DA DESOSSA " + of, 'S', "D", def.lossTarget,
                                   def.code, lossProduct + 1);
            addProduct(lossCode, "QUEBRA DA DESOSSA " + of, family.loss, 0.0, {});
            groups_[size_t(family.loss)].ownProduct = lossProduct;

            family.mainFeeds = family.cutGroups;
            family.mainFeeds.push_back(family.byproduct);
            if (family.standard >= 0)
                family.mainFeeds.push_back(family.standard);
            family.mainFeeds.push_back(family.loss);
        }

        // Products made now and then that no group claims.
        looseProduct_ = addProduct(990001, "AMOSTRA PARA ANÁLISE LABORATORIAL", -1, 0.0, {});
        addProduct(990002, "MIÚDOS DIVERSOS", -1, 0.0, {});

        for (const RawDef& def : kRaws) {
            Raw raw;
            raw.def = &def;
            const int p =
                addProduct(rawCode++, def.name,
                           def.rawGroup >= 0 ? rawGroups[size_t(def.rawGroup)] : -1, 0.0, {});
            raw.product = products_[size_t(p)].seq;
            const Family& family = familyOf(def.family);
            if (def.kind == RawKind::Reprocess) {
                raw.feeds = family.cutGroups;
                raw.feeds.push_back(family.loss);
            } else if (def.kind != RawKind::Damaged) {
                raw.feeds = family.mainFeeds;
            }
            // Damaged quarters have no mapping, yet their meat still comes out.
            raw.yieldsTo = def.kind == RawKind::Damaged ? family.mainFeeds : raw.feeds;
            for (int g : raw.feeds)
                grupoMp_.row(raw.product, groups_[size_t(g)].id);
            raws_.push_back(raw);
        }

        // Weighted targets supplied by the database for a few groups.
        const std::pair<double, double> metas[] = {
            {10.2, 24.5}, {25, 18.2}, {36, 9.5}, {40.1, 30.8}};
        for (const auto& [code, meta] : metas)
            for (const Group& g : groups_)
                if (std::abs(g.code - code) < 1e-9)
                    meta_.row(g.id, meta);
    }

    void writeSales() {
        const char* customers[] = {"ORIENTE DISTANT FOODS TRADING LTD",
                                   "IMPORTADORA MAR DO NORTE B.V.",
                                   "AL WADI MEAT TRADING LLC",
                                   "PACIFIC BLUE PROVISIONS CO.",
                                   "DISTRIBUIDORA SABOR DO CAMPO LTDA",
                                   "ATACADO RIO CLARO DE ALIMENTOS LTDA",
                                   "EURO-CARNES HANDELSGESELLSCHAFT",
                                   "SUL AMERICANA FOOD SERVICE LTDA",
                                   "DRAGÃO VERMELHO IMPORT & EXPORT LTD",
                                   "MEDITERRÂNEO ALIMENTOS S.R.L.",
                                   "HALAL CRESCENTE DISTRIBUTION FZE"};
        int code = 0;
        for (const char* name : customers)
            cliente_.row(++code, name);
        for (int i = 1; i <= kContracts; ++i) {
            const QByteArray reference = "CT-" + QByteArray::number(4100 + i) + "/2026";
            // The last one is a sample shipment whose customer is not registered yet.
            ordemVenda_.row(i, reference,
                            i == kContracts ? Nullable<int>() : Nullable<int>((i - 1) % 11 + 1));
        }
        const char* suppliers[] = {"FAZENDA SANTA HELENA",
                                   "AGROPECUÁRIA TRÊS LAGOAS LTDA",
                                   "FAZENDA BOA ESPERANÇA",
                                   "COOPERATIVA DOS PECUARISTAS DO VALE",
                                   "FAZENDA SÃO JOÃO DO ARAGUAIA",
                                   "AGRO PECUÁRIA CAMPO VERDE S/A",
                                   "FRIGORÍFICO PARCEIRO DO OESTE LTDA"};
        for (const char* name : suppliers)
            entidade_.row(++suppliers_, name);
    }

    void defineStreams() {
        auto raw = [](const char* name) {
            for (size_t i = 0; i < kRaws.size(); ++i)
                if (qstrcmp(kRaws[i].name, name) == 0)
                    return int(i);
            return -1;
        };
        const int fore = raw("DIANTEIRO BOVINO"), foreThird = raw("DIANTEIRO BOVINO DE TERCEIROS"),
                  foreDamaged = raw("DIANTEIRO BOVINO AVARIADO"), hind = raw("TRASEIRO BOVINO"),
                  hindThird = raw("TRASEIRO BOVINO DE TERCEIROS"),
                  flank = raw("PONTA DE AGULHA BOVINA"), cowFore = raw("DIANTEIRO DE VACA"),
                  cowHind = raw("TRASEIRO DE VACA"),
                  foreReprocess = raw("CORTES DO DIANTEIRO PARA REPROCESSO"),
                  hindReprocess = raw("CORTES DO TRASEIRO PARA REPROCESSO"),
                  trimmings = raw("APARAS BOVINAS"), bufFore = raw("DIANTEIRO BUBALINO"),
                  bufHind = raw("TRASEIRO BUBALINO");
        streams_ = {
            {kMainCompany,
             kLineFore,
             1,
             'P',
             1400,
             2,
             kMonSat,
             false,
             6,
             16,
             {{fore, 0.90}, {foreThird, 0.09}, {foreDamaged, 0.01}},
             true},
            {kMainCompany,
             kLineHind,
             2,
             'P',
             1350,
             2,
             kMonSat,
             false,
             6,
             16,
             {{hind, 0.92}, {hindThird, 0.08}},
             true},
            {kMainCompany, kLineMixed, 3, 'P', 350, 1, kMonSat, false, 6, 4, {{flank, 1.0}}, true},
            {kMainCompany,
             kLineMixed,
             4,
             'P',
             550,
             1,
             kMonSat,
             false,
             10,
             6,
             {{cowFore, 0.5}, {cowHind, 0.5}},
             true},
            // Reprocessing runs without a mother order; reclassification always uses code C.
            {kMainCompany,
             kLineMixed,
             1,
             'R',
             60,
             1,
             bit(2) | bit(4),
             false,
             16,
             2,
             {{foreReprocess, 1.0}},
             false},
            {kMainCompany,
             kLineMixed,
             2,
             'C',
             60,
             1,
             bit(3) | bit(5),
             false,
             18,
             2,
             {{hindReprocess, 1.0}},
             true},
            {kMainCompany,
             kLineHind,
             2,
             'R',
             40,
             1,
             bit(6),
             false,
             22,
             1,
             {{hindReprocess, 1.0}},
             false},
            {kMainCompany,
             kLineTrimmings,
             5,
             'P',
             80,
             1,
             bit(1) | bit(3) | bit(5),
             false,
             7,
             5,
             {{trimmings, 1.0}},
             true},
            {kBranchCompany,
             kLineBranch,
             2,
             'P',
             150,
             1,
             kMonFri,
             false,
             6,
             8,
             {{hind, 1.0}},
             true},
            {kMainCompany,
             kLineFore,
             6,
             'P',
             200,
             1,
             kMonSat,
             true,
             22,
             2,
             {{bufFore, 0.5}, {bufHind, 0.5}},
             true},
        };
        leftovers_.assign(streams_.size(), {});
    }

    // Two working days of October, then November without Sundays and its two holidays.
    static std::vector<int> workingDays() {
        std::vector<int> days = {Calendar::dayOf(QDate(2026, 10, 30)),
                                 Calendar::dayOf(QDate(2026, 10, 31))};
        for (QDate d(2026, 11, 1); d.month() == 11; d = d.addDays(1))
            if (d.dayOfWeek() != 7 && d.day() != 2 && d.day() != 20)
                days.push_back(Calendar::dayOf(d));
        return days;
    }

    // ---- Volume data

    int scaled(double n, int minimum) const {
        return std::max(minimum, int(std::lround(n * scale_)));
    }

    qint64 moment(int day, double hour) const { return qint64(day) * 86400 + qint64(hour * 3600); }

    void writeDay(int day, int position) {
        const QDate date = Calendar::base().addDays(day);
        const bool october = date.month() == 10;

        // Received the day before from a supplier, for the quarters bought this day.
        const int reception = ++receptions_;
        recepcao_.row(reception, (reception - 1) % suppliers_ + 1, calendar_.date(day - 1),
                      48000 + reception, kMainCompany);

        // Animals slaughtered the day before, one record per carcass.
        bulls_.clear();
        cows_.clear();
        buffaloes_.clear();
        auto slaughter = [&](std::vector<std::pair<int, int>>& pool, int count, int quality) {
            for (int i = 0; i < count; ++i) {
                const int id = ++carcasses_;
                registroAbate_.row(id, rng_.chance(0.6) ? 1 : 2, calendar_.date(day - 1));
                int q = quality;
                if (!q) {
                    const double u = rng_.uniform();
                    q = u < 0.3 ? int(kNovilho) : u < 0.85 ? int(kBoi) : int(kBoiPesado);
                }
                pool.emplace_back(id, q);
            }
        };
        slaughter(bulls_, scaled(560, 2), 0);
        slaughter(cows_, scaled(120, 1), kVaca);
        if (october)
            slaughter(buffaloes_, scaled(50, 1), kBubalino);

        const int week = position / 6;
        for (size_t s = 0; s < streams_.size(); ++s) {
            const Stream& stream = streams_[s];
            if (!(stream.weekdays & bit(date.dayOfWeek())) || (stream.octoberOnly && !october))
                continue;
            const int orders = scaled(stream.ordersPerDay, 1);
            const double perOrder = stream.dailyWeighings * scale_ / orders;
            for (int k = 0; k < orders; ++k) {
                const double from = stream.startHour + double(stream.hours) * k / orders;
                const double to = stream.startHour + double(stream.hours) * (k + 1) / orders;
                const int weighings =
                    std::max(2, int(std::lround(perOrder * rng_.uniform(0.9, 1.1))));
                writeOrder(int(s), day, k, orders, from, to, weighings, reception, week);
            }
        }

        // Stock of "CSO" by-products posted without a production order.
        const int entries = 1 + rng_.below(1 + int(std::lround(3 * scale_)));
        for (int i = 0; i < entries; ++i) {
            const Family& family = families_[size_t(rng_.below(4))];
            const Group& g = groups_[size_t(family.byproduct)];
            const int movement = rng_.chance(0.1) ? kMovementOther : g.movement;
            stockEntry(products_[size_t(g.cso)], kMainCompany, "E", round2(rng_.uniform(150, 700)),
                       day, movement);
        }
        if (rng_.chance(0.3)) {
            const Group& g = groups_[size_t(families_[size_t(rng_.below(4))].byproduct)];
            stockEntry(products_[size_t(g.cso)], kMainCompany, "S", round2(rng_.uniform(100, 500)),
                       day, g.movement);
        }
    }

    int motherOrder(const Stream& stream, int day) {
        const int key = stream.line * 1000 + day;
        auto it = mothers_.find(key);
        if (it != mothers_.end())
            return it->second;
        const int id = ++motherOrders_;
        QByteArray name =
            "PROGRAMAÇÃO LINHA " + QByteArray::number(stream.line) + " - " + calendar_.dmy(day);
        mae_.row(id, name, stream.company, calendar_.date(day), stream.line);
        mothers_.emplace(key, id);
        return id;
    }

    qint64 stockEntry(const Product& product, int company, const char* operation, double weight,
                      int day, int movement) {
        const qint64 id = ++stockEntries_;
        const double pieces = std::max(1.0, std::round(weight / 30.0));
        estoque_.row(id, product.material, company, operation, weight, pieces, calendar_.date(day),
                     movement);
        return id;
    }

    qint64 linkEntry(qint64 entry, int order, const Product& product) {
        const qint64 id = ++entryLinks_;
        estoqueProduto_.row(id, entry, order, product.seq);
        return id;
    }

    std::vector<int> pickDistinct(const std::vector<int>& from, int count) {
        std::vector<int> pool = from;
        count = std::min(count, int(pool.size()));
        for (int i = 0; i < count; ++i)
            std::swap(pool[size_t(i)], pool[size_t(i + rng_.below(int(pool.size()) - i))]);
        pool.resize(size_t(count));
        return pool;
    }

    void writeOrder(int streamIndex, int day, int shift, int shifts, double fromHour, double toHour,
                    int weighings, int reception, int week) {
        const Stream& stream = streams_[size_t(streamIndex)];
        const Family& family = familyOf(stream.family);
        const bool home = stream.company == kMainCompany;
        const bool reprocessing = stream.operation != 'P';
        const int order = ++orders_;

        QByteArray name;
        if (reprocessing)
            name = stream.operation == 'R' ? "REPROCESSO " : "RECLASSIFICAÇÃO ";
        name += QByteArray(family.def->name) + " " + calendar_.dmy(day);
        if (shifts > 1)
            name += " - TURNO " + QByteArray::number(shift + 1);
        const Nullable<int> mother =
            stream.mother ? Nullable<int>(motherOrder(stream, day)) : Nullable<int>();
        const char operation[2] = {stream.operation, 0};
        tabela_.row(order, name, operation, "P", family.id, stream.line, calendar_.date(day),
                    mother);

        const int mainLine = ++orderLines_;
        ordem_.row(mainLine, order,
                   reprocessing ? int(kFromReprocess)
                   : home       ? int(stream.family == 5 ? kFromReprocess : kFromSlaughter)
                                : int(kFromTransfer),
                   nullptr);
        int thirdPartyLine = 0;

        const qint64 from = moment(day, fromHour), to = moment(day, toHour);
        const double span = double(to - from);
        std::vector<double> fed(groups_.size(), 0.0);
        double netInput = 0.0;
        std::map<int, double> carriedIn;  // product -> weight re-boxed here

        // Leftovers of the stream's previous order come back in as input first.
        for (const Leftover& left : leftovers_[size_t(streamIndex)]) {
            pesagem_.row(++weighings_, products_[size_t(left.product)].seq, left.weight, left.lot,
                         home ? int(kLotLeftover) : int(kLotBranchLeftover), mainLine, nullptr,
                         nullptr, calendar_.stamp(from + rng_.below(900)));
            carriedIn[left.product] += left.weight;
        }
        leftovers_[size_t(streamIndex)].clear();

        std::vector<double> shares;
        for (const auto& m : stream.mix)
            shares.push_back(m.second);
        for (int i = 0; i < weighings; ++i) {
            const Raw& raw = raws_[size_t(stream.mix[size_t(rng_.pick(shares))].first)];
            const RawDef& def = *raw.def;
            const double weight = round1(clamp(rng_.normal(def.mean, def.sd), def.lo, def.hi));
            const qint64 when = from + qint64(span * (i + rng_.uniform()) / weighings);

            int line = mainLine;
            int lotParam = home ? int(kLotSlaughter) : int(kLotBranchInput);
            Nullable<int> carcass, quality;
            int warehouse = home ? int(kWhQuarters) : int(kWhBranchQuarters);
            qint64 lotMade = moment(day - 1, rng_.uniform(6, 18));
            const std::vector<std::pair<int, int>>* pool = nullptr;
            switch (def.kind) {
                case RawKind::Slaughter:
                case RawKind::Damaged:
                    if (home)
                        pool = &bulls_;
                    else
                        quality = int(kBoi);
                    break;
                case RawKind::Cow:
                    pool = &cows_;
                    break;
                case RawKind::Buffalo:
                    pool = &buffaloes_;
                    break;
                case RawKind::ThirdParty:
                    if (!thirdPartyLine) {
                        thirdPartyLine = ++orderLines_;
                        ordem_.row(thirdPartyLine, order, int(kFromThirdParty), reception);
                    }
                    line = thirdPartyLine;
                    lotParam = kLotThirdParty;
                    if (rng_.chance(0.5))
                        quality = int(kBoi);
                    break;
                case RawKind::Reprocess:
                case RawKind::Trimmings:
                    lotParam = kLotReprocessInput;
                    warehouse = kWhChilled;
                    lotMade = moment(day - 1 - rng_.below(4), rng_.uniform(6, 22));
                    break;
            }
            if (pool && !pool->empty()) {
                const auto& animal = (*pool)[size_t(rng_.below(int(pool->size())))];
                carcass = animal.first;
                quality = animal.second;
            }
            // The quarter's label: the lot the weighing reads.
            const qint64 lot = ++lots_;
            lote_.row(lot, raw.product, lotParam, warehouse, nullptr, 1,
                      round1(weight * rng_.uniform(1.002, 1.008)), 0, nullptr,
                      calendar_.stamp(lotMade), nullptr);
            // A few weighings go under a lot parameter that has no lot number.
            const int weighingParam = home && rng_.chance(0.005) ? int(kLotNoNumber) : lotParam;
            pesagem_.row(++weighings_, raw.product, weight, lot, weighingParam, line, quality,
                         carcass, calendar_.stamp(when));

            double returned = 0.0;
            if (rng_.chance(0.002)) {
                // Sent back whole: nothing of it entered.
                returned = weight;
                retorno_.row(++returns_, lot, weight);
            } else if (rng_.chance(0.015)) {
                const int parts = 1 + rng_.below(2);
                for (int r = 0; r < parts; ++r) {
                    const double part = round1(weight * rng_.uniform(0.03, 0.18));
                    retorno_.row(++returns_, lot, part);
                    returned += part;
                }
            }
            const double net = std::max(0.0, weight - returned);
            netInput += net;
            for (int g : raw.yieldsTo)
                fed[size_t(g)] += net;
        }

        // Sales contracts this order's export cuts are packed for.
        std::vector<int> contracts;
        if (home && !reprocessing && stream.family != 5) {
            const int count = 1 + rng_.below(3);
            for (int j = 0; j < count; ++j)
                contracts.push_back((week * 4 + rng_.below(6)) % (kContracts - 1) + 1);
            if (rng_.chance(0.05))
                contracts.push_back(kContracts);
        } else if (home && stream.operation == 'C') {
            contracts.push_back((week * 4 + rng_.below(6)) % (kContracts - 1) + 1);
        }

        // Cuts: each group gives its fed weight times the mix's target, with some noise.
        std::map<int, double> made;  // product -> weight for the yield
        std::map<int, Nullable<int>> contractOf;
        double output = 0.0;
        for (int g : family.cutGroups) {
            const Group& group = groups_[size_t(g)];
            if (fed[size_t(g)] <= 0.0)
                continue;
            const std::vector<int> chosen = pickDistinct(group.products, 2 + rng_.below(6));
            std::vector<double> weights;
            double total = 0.0, mix = 0.0;
            for (size_t i = 0; i < chosen.size(); ++i) {
                weights.push_back(0.3 + rng_.uniform());
                total += weights.back();
            }
            for (size_t i = 0; i < chosen.size(); ++i) {
                const Product& product = products_[size_t(chosen[i])];
                double target = reprocessing ? (product.reprocess.null ? group.reprocess
                                                                       : product.reprocess.value)
                                             : product.target;
                if (target <= 0.0)
                    target = reprocessing ? group.reprocess : group.target;
                mix += weights[i] / total * target;
            }
            const double groupOut = fed[size_t(g)] * mix / 100.0 * (1.0 + 0.035 * rng_.normal());
            output += groupOut;
            for (size_t i = 0; i < chosen.size(); ++i) {
                made[chosen[i]] += groupOut * weights[i] / total;
                if (group.exportGroup && !contracts.empty() && rng_.chance(0.75))
                    contractOf[chosen[i]] = contracts[i % contracts.size()];
            }
        }

        // Leftovers of this order stay for the stream's next one.
        std::map<int, double> leftOut;
        if (!made.empty() && rng_.chance(0.75)) {
            const int count = 1 + rng_.below(5);
            std::vector<int> candidates;
            for (const auto& [p, w] : made)
                if (w >= 60.0)
                    candidates.push_back(p);
            for (int i = 0; i < count && !candidates.empty(); ++i) {
                const int p = candidates[size_t(rng_.below(int(candidates.size())))];
                const double w = round2(rng_.uniform(6, 25));
                if (made[p] - leftOut[p] - w < 30.0)
                    continue;
                leftOut[p] += w;
                const qint64 lot = ++lots_;
                const Product& product = products_[size_t(p)];
                const auto contract = contractOf.count(p) ? contractOf[p] : Nullable<int>();
                lote_.row(lot, product.seq, home ? int(kLotLeftover) : int(kLotBranchLeftover),
                          home ? int(kWhChilled) : int(kWhBranch), order, pieces(product, w), w, 0,
                          nullptr, calendar_.stamp(to - 1 - rng_.below(1200)), contract);
                leftovers_[size_t(streamIndex)].push_back({lot, p, w});
            }
        }

        // Boxes: production plus the leftovers re-boxed, less what stays over.
        for (const auto& [p, w] : carriedIn)
            made[p] += w;
        for (const auto& [p, w] : made) {
            const double weight = w - leftOut[p];
            const auto contract = contractOf.count(p) ? contractOf[p] : Nullable<int>();
            writeBoxes(products_[size_t(p)], weight, order, home, from, to, contract);
        }
        if (home && !reprocessing && stream.family == 1 && rng_.chance(0.3))
            writeBoxes(products_[size_t(looseProduct_)], rng_.uniform(15, 20), order, home, from,
                       to, Nullable<int>());

        // Stock-measured by-products: bins posted to stock, tied to the order.
        if (fed[size_t(family.byproduct)] > 0.0) {
            const Group& group = groups_[size_t(family.byproduct)];
            const double total =
                fed[size_t(family.byproduct)] * group.target / 100.0 * (1.0 + 0.04 * rng_.normal());
            output += total;
            const int bins = std::max(1, int(std::lround(total / 650.0)));
            for (int b = 0; b < bins; ++b) {
                const double u = rng_.uniform();
                int p = group.bone;
                if (u < 0.1 && group.cso >= 0)
                    p = group.cso;
                else if (u < 0.3 && group.cartilage >= 0)
                    p = group.cartilage;
                else if (u < 0.4 && group.bulk >= 0)
                    p = group.bulk;
                const double w =
                    round2(std::max(20.0, total / bins * (1.0 + 0.12 * rng_.normal())));
                const int postedOn = rng_.chance(0.1) ? day + 1 : day;
                const Product& product = products_[size_t(p)];
                linkEntry(stockEntry(product, stream.company, "E", w, postedOn, group.movement),
                          order, product);
            }
        }

        // Closing: standard yield posted as its product, the rest of the input as loss.
        if (family.standard >= 0 && fed[size_t(family.standard)] > 0.0) {
            const Group& group = groups_[size_t(family.standard)];
            const double w = round2(fed[size_t(family.standard)] * group.target / 100.0);
            output += w;
            closingEntry(products_[size_t(group.ownProduct)], stream.company, w, day, order);
        }
        const double loss = round2(netInput - output);
        if (fed[size_t(family.loss)] > 0.0 && loss > 0.0)
            closingEntry(products_[size_t(groups_[size_t(family.loss)].ownProduct)], stream.company,
                         loss, day, order);

        // Condemned cuts: out of the yield, shown beside it.
        std::vector<int> madeProducts;
        for (const auto& entry : made)
            madeProducts.push_back(entry.first);
        if (!madeProducts.empty()) {
            const int condemned = rng_.below(2 + int(std::lround(3 * scale_)));
            for (int i = 0; i < condemned; ++i) {
                const Product& product =
                    products_[size_t(madeProducts[size_t(rng_.below(int(madeProducts.size())))])];
                const double w = round2(rng_.uniform(2, 28));
                condenacao_.row(++condemnations_, product.seq, order, calendar_.date(day),
                                pieces(product, w), w);
            }
            if (!reprocessing && rng_.chance(0.5)) {
                const int direct = 1 + rng_.below(1 + int(std::lround(6 * scale_)));
                for (int i = 0; i < direct; ++i) {
                    const Product& product = products_[size_t(
                        madeProducts[size_t(rng_.below(int(madeProducts.size())))])];
                    const double w = round2(rng_.uniform(15, 30));
                    pesagemProduto_.row(++productWeighings_, product.seq,
                                        home ? int(kLotProduction) : int(kLotBranchProduction),
                                        stream.line, stream.company,
                                        calendar_.stamp(from + qint64(span * rng_.uniform())),
                                        pieces(product, w), w);
                }
            }
        }
    }

    void closingEntry(const Product& product, int company, double weight, int day, int order) {
        const qint64 link = linkEntry(
            stockEntry(product, company, "E", weight, day, kMovementClosing), order, product);
        fechamento_.row(++closings_, order, link);
    }

    int pieces(const Product& product, double weight) {
        return std::max(1,
                        int(std::lround(weight / product.pieceKg * (1.0 + 0.08 * rng_.normal()))));
    }

    // Frozen blocks are filled to about 25 kg; boxes of cuts hold whole pieces, so most
    // stay a little above the 15 kg minimum and a few run much heavier.
    double boxWeight(double mean) {
        if (mean >= 22.0)
            return clamp(rng_.normal(mean, 1.5), 15, 30);
        double s = 0.0;
        for (int i = 0; i < 4; ++i)
            s += rng_.uniform();
        return clamp(15.0 + (mean - 15.0) * s * s * 3.0 / 13.0, 15, 30);
    }

    void writeBoxes(const Product& product, double weight, int order, bool home, qint64 from,
                    qint64 to, Nullable<int> contract) {
        if (weight < 15.0)
            return;
        const int count = std::max(1, int(std::lround(weight / product.boxKg)));
        std::vector<double> boxes;
        double sum = 0.0;
        for (int i = 0; i < count; ++i) {
            boxes.push_back(boxWeight(product.boxKg));
            sum += boxes.back();
        }
        const bool exportLot = product.group >= 0 && groups_[size_t(product.group)].exportGroup;
        const int param = !home       ? int(kLotBranchProduction)
                          : exportLot ? int(kLotExport)
                                      : int(kLotProduction);
        const double span = double(to - from);
        for (double box : boxes) {
            const double w = round2(clamp(box * weight / sum, 15, 30));
            const qint64 made = from + qint64(span * rng_.uniform());
            int warehouse = !home              ? int(kWhBranch)
                            : rng_.chance(0.5) ? int(kWhFrozen)
                                               : int(kWhChilled);
            // A handful sit in the branch's cold store and fail the warehouse check.
            if (home && rng_.chance(0.0005))
                warehouse = kWhBranch;
            const qint64 lot = ++lots_;
            if (rng_.chance(0.003)) {
                // Cancelled long after it was made (some in December): it still counts.
                const qint64 cancelled = made + qint64(rng_.uniform(4.0, 25.0) * 86400);
                lote_.row(lot, product.seq, param, warehouse, order, pieces(product, w), w, 1,
                          calendar_.stamp(cancelled), calendar_.stamp(made), contract);
            } else {
                lote_.row(lot, product.seq, param, warehouse, order, pieces(product, w), w, 0,
                          nullptr, calendar_.stamp(made), contract);
            }
            if (rng_.chance(0.004)) {
                // A box labelled twice: the second label is cancelled within the days that
                // let it drop out of the yield.
                const qint64 cancelled = made + qint64(rng_.uniform(0.02, 3.98) * 86400);
                lote_.row(++lots_, product.seq, param, warehouse, order, pieces(product, w), w, 1,
                          calendar_.stamp(cancelled), calendar_.stamp(made), contract);
            }
            if (home && rng_.chance(0.0015)) {
                // Repacked, weighed without a lot number, or an old row with no cancellation
                // flag at all: none of them is part of the yield.
                const double u = rng_.uniform();
                const int extra = u < 0.4 ? int(kLotRepack) : u < 0.8 ? int(kLotNoNumber) : param;
                const Nullable<int> cancelled = u < 0.8 ? Nullable<int>(0) : Nullable<int>();
                lote_.row(++lots_, product.seq, extra, warehouse, order, pieces(product, w), w,
                          cancelled, nullptr, calendar_.stamp(made), contract);
            }
        }
    }

    static constexpr int kContracts = 36;

    Rng rng_;
    Rng catalogue_{0x6e6f7276615f6361ULL};  // the catalogue does not follow the seed
    double scale_;
    Calendar calendar_;

    std::vector<Family> families_;
    std::vector<Group> groups_;
    std::vector<Product> products_;
    std::vector<Raw> raws_;
    std::vector<Stream> streams_;
    std::vector<std::vector<Leftover>> leftovers_;
    std::vector<std::pair<int, int>> bulls_, cows_, buffaloes_;  // carcass, quality
    std::map<int, int> mothers_;
    int looseProduct_ = -1;

    int suppliers_ = 0, receptions_ = 0, carcasses_ = 0, motherOrders_ = 0, orders_ = 0,
        orderLines_ = 0;
    qint64 weighings_ = 0, returns_ = 0, lots_ = 0, condemnations_ = 0, stockEntries_ = 0,
           entryLinks_ = 0, closings_ = 0, productWeighings_ = 0;

    Statement empresa_, permitida_, parametros_, linha_, familia_, parametroLote_, familiaLote_,
        procedencia_, qualidade_, linhaAbate_, registroAbate_, almoxarifado_, grupo_, produto_,
        grupoMp_, meta_, cliente_, entidade_, ordemVenda_, recepcao_, mae_, tabela_, ordem_,
        pesagem_, retorno_, lote_, condenacao_, estoque_, estoqueProduto_, fechamento_,
        pesagemProduto_;
};

// ---- Files

QString schemaFile(const QString& folder, const QString& schema) {
    return QDir(folder).filePath(schema + QStringLiteral(".db"));
}

struct Connection {
    sqlite3* db = nullptr;
    ~Connection() { sqlite3_close(db); }
    void exec(const QByteArray& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            const QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(db));
            sqlite3_free(error);
            throw core::Error(message);
        }
    }
    qint64 count(const QByteArray& sql) {
        sqlite3_stmt* stmt = nullptr;
        qint64 n = -1;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            n = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
        if (n < 0)
            throw core::Error(QString::fromUtf8(sqlite3_errmsg(db)));
        return n;
    }
};

// Fills the empty plant in `folder` and counts every table's rows.
QList<QPair<QString, qint64>> fill(const QString& folder, const DemoOptions& options) {
    Connection c;
    if (sqlite3_open_v2(":memory:", &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK)
        throw core::Error(QString::fromUtf8(sqlite3_errmsg(c.db)));
    for (const QString& schema : schemaNames()) {
        sqlite3_stmt* stmt = nullptr;
        const QByteArray sql = "ATTACH DATABASE ?1 AS " + schema.toUtf8();
        const QByteArray path = schemaFile(folder, schema).toUtf8();
        int rc = sqlite3_prepare_v2(c.db, sql.constData(), -1, &stmt, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, path.constData(), int(path.size()), SQLITE_TRANSIENT);
            rc = sqlite3_step(stmt);
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE)
            throw core::Error(QString::fromUtf8(sqlite3_errmsg(c.db)));
        // The staging files are thrown away on failure, so no journal is worth its cost.
        c.exec("PRAGMA " + schema.toUtf8() + ".journal_mode = OFF");
        c.exec("PRAGMA " + schema.toUtf8() + ".synchronous = OFF");
        c.exec("PRAGMA " + schema.toUtf8() + ".cache_size = -131072");
    }
    // Counting the rows below reads the session tables too.
    registerSessionTables(c.db);
    // The report's wide indexes are built once after the load: cheaper than row by row.
    dropAddedIndexes(c.db);
    c.exec("BEGIN");
    {
        Builder builder(c.db, options);
        builder.run();
    }
    c.exec("COMMIT");
    createAddedIndexes(c.db);
    // Back to write-ahead logging, as every plant file is made (plantdb::create).
    for (const QString& schema : schemaNames())
        c.exec("PRAGMA " + schema.toUtf8() + ".journal_mode = WAL");

    QList<QPair<QString, qint64>> counts;
    for (const QString& schema : schemaNames()) {
        sqlite3_stmt* stmt = nullptr;
        const QByteArray sql = "SELECT name FROM " + schema.toUtf8() +
                               ".sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                               "ORDER BY name";
        QStringList tables;
        if (sqlite3_prepare_v2(c.db, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK)
            while (sqlite3_step(stmt) == SQLITE_ROW)
                tables << QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        for (const QString& table : tables) {
            const QString name = schema + QLatin1Char('.') + table;
            counts.append({name, c.count("SELECT count(*) FROM " + name.toUtf8())});
        }
    }
    return counts;
}

}  // namespace

DemoSummary makeDemo(const QString& folder, const DemoOptions& options) {
    if (!std::isfinite(options.scale) || options.scale <= 0.0 || options.scale > kMaxScale)
        throw core::Error(QStringLiteral("Escala inválida para a planta de demonstração: %1. "
                                         "Informe um número maior que zero e até %2.")
                              .arg(options.scale)
                              .arg(kMaxScale));
    if (folder.trimmed().isEmpty())
        throw core::Error(QStringLiteral("Informe a pasta da planta de demonstração."));
    const QString target = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QFileInfo info(target);
    if (info.exists() && !info.isDir())
        throw core::Error(
            QStringLiteral("'%1' não é uma pasta.").arg(QDir::toNativeSeparators(target)));
    if (!options.force && exists(target))
        throw core::Error(QStringLiteral("A pasta '%1' já contém um banco de dados da planta.")
                              .arg(QDir::toNativeSeparators(target)));
    const QString parent = info.absolutePath();
    if (!QDir().mkpath(parent))
        throw core::Error(QStringLiteral("Não foi possível criar a pasta '%1'.")
                              .arg(QDir::toNativeSeparators(parent)));

    // Built beside the target so the final move stays on one file system.
    QTemporaryDir staging(
        QDir(parent).filePath(QLatin1Char('.') + info.fileName() + QStringLiteral(".demo-XXXXXX")));
    if (!staging.isValid())
        throw core::Error(QStringLiteral("Não foi possível criar uma pasta temporária em '%1': %2")
                              .arg(QDir::toNativeSeparators(parent), staging.errorString()));

    DemoSummary summary;
    summary.firstDay = QDate(2026, 11, 1);
    summary.lastDay = QDate(2026, 11, 30);
    summary.mainCompany = kMainCompany;
    create(staging.path(), false);
    try {
        summary.rowCounts = fill(staging.path(), options);
    } catch (const core::Error& e) {
        throw core::Error(
            QStringLiteral("Falha ao gerar a planta de demonstração: %1").arg(e.message()));
    }
    if (!options.force && exists(target))
        throw core::Error(QStringLiteral("A pasta '%1' já contém um banco de dados da planta.")
                              .arg(QDir::toNativeSeparators(target)));
    if (replacePlant(staging.path(), target))
        staging.setAutoRemove(false);
    return summary;
}

}  // namespace norva::plantdb
