#pragma once

// The demo plant's builder: reference data (demo_reference.cpp) complete at any scale, and the
// volume data of every working day (demo_volume.cpp), written through prepared statements on
// the staging plant.
#include <sqlite3.h>

#include <QByteArray>
#include <QtGlobal>
#include <map>
#include <utility>
#include <vector>

#include "plantdb/demo.h"
#include "plantdb/demo_catalogue.h"
#include "plantdb/demo_support.h"

namespace norva::plantdb::demo {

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
    Builder(sqlite3* db, const DemoOptions& options, DemoProgress progress = {});

    void run();

  private:
    // ---- Reference data
    void writeCompanies();
    int addGroup(double code, const QByteArray& name, char tipo, const char* method, double target,
                 int family, int product = 0, int movement = 0);
    int familyId(int code) const;
    Family& familyOf(int code) { return families_.at(size_t(familyId(code) - 1)); }
    int addProduct(int code, const QByteArray& name, int group, double target,
                   Nullable<double> reprocess, const char* classification = nullptr,
                   int material = 0);
    void addCuts(int group, const std::vector<Cut>& cuts, const std::vector<const char*>& packs,
                 const char* suffix, double reprocessBase, double boxKg);
    void writeCatalogue();
    void writeSales();
    void defineStreams();
    // Two working days of October, then November without Sundays and its two holidays.
    static std::vector<int> workingDays();

    // ---- Volume data
    // One production order as it is written: what each step leaves for the next.
    struct Order;
    int scaled(double n, int minimum) const;
    qint64 moment(int day, double hour) const { return qint64(day) * 86400 + qint64(hour * 3600); }
    void writeDay(int day, int position);
    int motherOrder(const Stream& stream, int day);
    qint64 stockEntry(const Product& product, int company, const char* operation, double weight,
                      int day, int movement);
    qint64 linkEntry(qint64 entry, int order, const Product& product);
    std::vector<int> pickDistinct(const std::vector<int>& from, int count);
    void writeOrder(int streamIndex, int day, int shift, int shifts, double fromHour, double toHour,
                    int weighings, int reception, int week);
    Order openOrder(int streamIndex, int day, int shift, int shifts, double fromHour, double toHour,
                    int reception, int week);
    void weighInput(Order& o, int weighings);
    void chooseContracts(Order& o);
    void makeCuts(Order& o);
    void keepLeftovers(Order& o);
    void boxOutput(Order& o);
    void postByproducts(Order& o);
    void closeOrder(Order& o);
    void condemn(Order& o);
    void closingEntry(const Product& product, int company, double weight, int day, int order);
    int pieces(const Product& product, double weight);
    double boxWeight(double mean);
    void writeBoxes(const Product& product, double weight, int order, bool home, qint64 from,
                    qint64 to, Nullable<int> contract);

    static constexpr int kContracts = 36;

    Rng rng_;
    Rng catalogue_{0x6e6f7276615f6361ULL};  // the catalogue does not follow the seed
    double scale_;
    std::function<void(int, int)> progress_;
    Calendar calendar_;

    std::vector<Family> families_;
    std::vector<Group> groups_;
    std::vector<Product> products_;
    std::vector<Raw> raws_;
    std::vector<Stream> streams_;
    std::vector<std::vector<Leftover>> leftovers_;
    std::vector<std::pair<int, int>> bulls_, cows_, buffaloes_;  // carcass, quality
    std::map<int, int> mothers_;
    // Net weight the main company's reprocessing orders of a family took in today, keyed by
    // the family's by-product group; the day's loose "CSO" stock is a small part of it.
    std::map<int, double> reprocessFedToday_;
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

}  // namespace norva::plantdb::demo
