/*
 * Writes one demo day and each production order on it, drawing every value from one seeded Rng in
 * a fixed order, so a seed reproduces the same rows. writeDay records the day's reception and
 * slaughtered carcasses. Then, for each stream working that weekday, it splits the stream's hours
 * and weighings into orders. writeOrder takes each order through a fixed chain of steps that share
 * one Order record: input weighed, contracts, cuts, leftovers, boxes, by-products, closing,
 * condemnations. Leftovers pass between consecutive orders of a stream through leftovers_.
 * reprocessFedToday_ collects reprocessing input for the stock entries posted at the end of the
 * day.
 */
#include <QDate>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "plantdb/demo_builder.h"

namespace norva::plantdb::demo {

// Scales a daily count and keeps a floor: with scale_ 0.01, 560 becomes 6; with 0.001 it rounds to
// 1 and the minimum 2 wins.
int Builder::scaled(double n, int minimum) const {
    return std::max(minimum, int(std::lround(n * scale_)));
}

void Builder::writeDay(int day, int position) {
    const QDate date = Calendar::base().addDays(day);
    const bool october = date.month() == 10;

    // Received the day before from a supplier, for the quarters bought this day.
    const int reception = ++receptions_;
    // Suppliers take turns: with 3 suppliers, reception 4 goes to supplier 1. The date is the day
    // before, so day must be at least 1 for the calendar lookup.
    recepcao_.row(reception, (reception - 1) % suppliers_ + 1, calendar_.date(day - 1),
                  48000 + reception, kMainCompany);

    // Animals slaughtered the day before, one record per carcass.
    bulls_.clear();
    cows_.clear();
    buffaloes_.clear();
    // Each carcass gets the next id and is stored as (id, quality). A quality of 0 means one is
    // drawn: 30% novilho, 55% boi, 15% heavy boi.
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

    reprocessFedToday_.clear();
    // Every six positions count as one week, which chooseContracts uses to rotate contracts.
    const int week = position / 6;
    for (size_t s = 0; s < streams_.size(); ++s) {
        const Stream& stream = streams_[s];
        // QDate::dayOfWeek gives 1 for Monday through 7 for Sunday. October-only streams are
        // skipped in every other month.
        if (!(stream.weekdays & bit(date.dayOfWeek())) || (stream.octoberOnly && !october))
            continue;
        const int orders = scaled(stream.ordersPerDay, 1);
        const double perOrder = stream.dailyWeighings * scale_ / orders;
        for (int k = 0; k < orders; ++k) {
            // Orders split the stream's hours evenly: starting at 6 h with 8 hours and 2 orders,
            // order 0 runs 6 to 10 and order 1 runs 10 to 14.
            const double from = stream.startHour + double(stream.hours) * k / orders;
            const double to = stream.startHour + double(stream.hours) * (k + 1) / orders;
            // Each order gets its share of the weighings with ±10% noise and at least two.
            const int weighings = std::max(2, int(std::lround(perOrder * rng_.uniform(0.9, 1.1))));
            writeOrder(int(s), day, k, orders, from, to, weighings, reception, week);
        }
    }

    // Stock of "CSO" by-products posted without a production order: the bone and scraps of
    // the day's reprocessing (cuts opened and boxed again), a few per cent of what those
    // orders fed the family's by-product. The report counts them wherever the group shows,
    // so they stay in proportion to the reprocessing they come from.
    const int entries = 1 + rng_.below(1 + int(std::lround(3 * scale_)));
    for (int i = 0; i < entries; ++i) {
        const Family& family = families_[size_t(rng_.below(4))];
        const Group& g = groups_[size_t(family.byproduct)];
        const int movement = rng_.chance(0.1) ? kMovementOther : g.movement;
        // Each entry takes 2 to 6% of its share of the reprocessing input. Entries under 1 kg are
        // dropped, so days without reprocessing post none.
        const double weight =
            round2(reprocessFedToday_[family.byproduct] / entries * rng_.uniform(0.02, 0.06));
        if (weight >= 1.0)
            stockEntry(products_[size_t(g.cso)], kMainCompany, "E", weight, day, movement);
    }
    if (rng_.chance(0.3)) {
        const int byproduct = families_[size_t(rng_.below(4))].byproduct;
        const Group& g = groups_[size_t(byproduct)];
        const double weight = round2(reprocessFedToday_[byproduct] * rng_.uniform(0.005, 0.02));
        if (weight >= 1.0)
            stockEntry(products_[size_t(g.cso)], kMainCompany, "S", weight, day, g.movement);
    }
}

int Builder::motherOrder(const Stream& stream, int day) {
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

qint64 Builder::stockEntry(const Product& product, int company, const char* operation,
                           double weight, int day, int movement) {
    const qint64 id = ++stockEntries_;
    // Counts one piece per 30 kg, at least one: 95 kg gives 3.
    const double pieces = std::max(1.0, std::round(weight / 30.0));
    estoque_.row(id, product.material, company, operation, weight, pieces, calendar_.date(day),
                 movement);
    return id;
}

qint64 Builder::linkEntry(qint64 entry, int order, const Product& product) {
    const qint64 id = ++entryLinks_;
    estoqueProduto_.row(id, entry, order, product.seq);
    return id;
}

// Runs a partial shuffle in which each step swaps slot i with a random slot from i onward. The
// first count slots are then distinct picks. The count is capped at the pool size.
std::vector<int> Builder::pickDistinct(const std::vector<int>& from, int count) {
    std::vector<int> pool = from;
    count = std::min(count, int(pool.size()));
    for (int i = 0; i < count; ++i)
        std::swap(pool[size_t(i)], pool[size_t(i + rng_.below(int(pool.size()) - i))]);
    pool.resize(size_t(count));
    return pool;
}

// One production order on its way through the steps below; the random stream is drawn in
// the order of the steps, so a seed keeps giving the same rows.
struct Builder::Order {
    int streamIndex = 0;
    const Stream* stream = nullptr;
    const Family* family = nullptr;
    bool home = false;          // the main company's
    bool reprocessing = false;  // reprocessing or reclassification, not production
    int id = 0;                 // id_tabela_pcp
    int mainLine = 0;           // the order's first ordem_producao line
    int day = 0, reception = 0, week = 0;
    // Seconds from the calendar base, as passed to Calendar::stamp.
    qint64 from = 0, to = 0;
    double span = 0.0;
    std::vector<double> fed;  // net weight that entered, per group it feeds
    double netInput = 0.0;
    double output = 0.0;                      // weight made so far
    std::map<int, double> carriedIn;          // product -> weight re-boxed here
    std::vector<int> contracts;               // sales contracts the export cuts are packed for
    std::map<int, double> made;               // product -> weight for the yield
    std::map<int, Nullable<int>> contractOf;  // product -> its contract
    std::map<int, double> leftOut;            // product -> weight that stays over
};

// The order of the steps matters. Contracts must exist before makeCuts assigns them. Leftovers are
// taken from made before boxOutput subtracts leftOut. closeOrder computes loss as netInput minus
// output only after every step that adds output.
void Builder::writeOrder(int streamIndex, int day, int shift, int shifts, double fromHour,
                         double toHour, int weighings, int reception, int week) {
    Order o = openOrder(streamIndex, day, shift, shifts, fromHour, toHour, reception, week);
    weighInput(o, weighings);
    chooseContracts(o);
    makeCuts(o);
    keepLeftovers(o);
    boxOutput(o);
    postByproducts(o);
    closeOrder(o);
    condemn(o);
}

// The order and its first line.
Builder::Order Builder::openOrder(int streamIndex, int day, int shift, int shifts, double fromHour,
                                  double toHour, int reception, int week) {
    Order o;
    o.streamIndex = streamIndex;
    o.stream = &streams_[size_t(streamIndex)];
    o.family = &familyOf(o.stream->family);
    o.home = o.stream->company == kMainCompany;
    // Any operation other than 'P' is treated as reprocessing.
    o.reprocessing = o.stream->operation != 'P';
    o.id = ++orders_;
    o.day = day;
    o.reception = reception;
    o.week = week;
    const Stream& stream = *o.stream;

    QByteArray name;
    if (o.reprocessing)
        name = stream.operation == 'R' ? "REPROCESSO " : "RECLASSIFICAÇÃO ";
    name += QByteArray(o.family->def->name) + " " + calendar_.dmy(day);
    // Shifts get a suffix, such as "- TURNO 2" for shift index 1.
    if (shifts > 1)
        name += " - TURNO " + QByteArray::number(shift + 1);
    const Nullable<int> mother =
        stream.mother ? Nullable<int>(motherOrder(stream, day)) : Nullable<int>();
    // Null-terminated so the single character binds as a text parameter.
    const char operation[2] = {stream.operation, 0};
    tabela_.row(o.id, name, operation, "P", o.family->id, stream.line, calendar_.date(day), mother);

    o.mainLine = ++orderLines_;
    // The source of the main line: reprocessing orders use the reprocess source. Main-company
    // production uses slaughter, except family 5, which uses reprocess. Other companies use
    // transfer.
    ordem_.row(o.mainLine, o.id,
               o.reprocessing ? int(kFromReprocess)
               : o.home       ? int(stream.family == 5 ? kFromReprocess : kFromSlaughter)
                              : int(kFromTransfer),
               nullptr);

    o.from = moment(day, fromHour);
    o.to = moment(day, toHour);
    o.span = double(o.to - o.from);
    // One slot per group, filled by weighInput.
    o.fed.assign(groups_.size(), 0.0);
    return o;
}

// The stream's leftovers, then the raw material weighed in, with its lots and returns.
void Builder::weighInput(Order& o, int weighings) {
    const Stream& stream = *o.stream;
    const bool home = o.home;
    // Leftovers of the stream's previous order come back in as input first.
    for (const Leftover& left : leftovers_[size_t(o.streamIndex)]) {
        pesagem_.row(++weighings_, products_[size_t(left.product)].seq, left.weight, left.lot,
                     home ? int(kLotLeftover) : int(kLotBranchLeftover), o.mainLine, nullptr,
                     nullptr, calendar_.stamp(o.from + rng_.below(900)));
        o.carriedIn[left.product] += left.weight;
    }
    leftovers_[size_t(o.streamIndex)].clear();

    int thirdPartyLine = 0;
    std::vector<double> shares;
    for (const auto& m : stream.mix)
        shares.push_back(m.second);
    for (int i = 0; i < weighings; ++i) {
        // The raw material is chosen by the stream's mix shares.
        const Raw& raw = raws_[size_t(stream.mix[size_t(rng_.pick(shares))].first)];
        const RawDef& def = *raw.def;
        const double weight = round1(clamp(rng_.normal(def.mean, def.sd), def.lo, def.hi));
        // Weighing i falls at a random point inside the i-th equal slice of the order's span, so
        // the stamps keep their order.
        const qint64 when = o.from + qint64(o.span * (i + rng_.uniform()) / weighings);

        int line = o.mainLine;
        int lotParam = home ? int(kLotSlaughter) : int(kLotBranchInput);
        Nullable<int> carcass, quality;
        int warehouse = home ? int(kWhQuarters) : int(kWhBranchQuarters);
        qint64 lotMade = moment(o.day - 1, rng_.uniform(6, 18));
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
                // The first third-party weighing opens a second order line tied to the day's
                // reception; later ones reuse it.
                if (!thirdPartyLine) {
                    thirdPartyLine = ++orderLines_;
                    ordem_.row(thirdPartyLine, o.id, int(kFromThirdParty), o.reception);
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
                // The reprocess input lot was made 1 to 4 days earlier.
                lotMade = moment(o.day - 1 - rng_.below(4), rng_.uniform(6, 22));
                break;
        }
        // An empty pool leaves the carcass and quality null.
        if (pool && !pool->empty()) {
            const auto& animal = (*pool)[size_t(rng_.below(int(pool->size())))];
            carcass = animal.first;
            quality = animal.second;
        }
        // The quarter's label: the lot the weighing reads.
        const qint64 lot = ++lots_;
        // The label weight is 0.2 to 0.8% above the weighed weight.
        lote_.row(lot, raw.product, lotParam, warehouse, nullptr, 1,
                  round1(weight * rng_.uniform(1.002, 1.008)), 0, nullptr, calendar_.stamp(lotMade),
                  nullptr);
        // A few weighings go under a lot parameter that has no lot number.
        const int weighingParam = home && rng_.chance(0.005) ? int(kLotNoNumber) : lotParam;
        pesagem_.row(++weighings_, raw.product, weight, lot, weighingParam, line, quality, carcass,
                     calendar_.stamp(when));

        double returned = 0.0;
        // 0.2% are sent back whole. Otherwise 1.5% return one or two parts of 3 to 18% each.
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
        o.netInput += net;
        // Every group the raw material yields to is credited the full net weight, not a share of
        // it.
        for (int g : raw.yieldsTo)
            o.fed[size_t(g)] += net;
    }
}

// Sales contracts this order's export cuts are packed for.
void Builder::chooseContracts(Order& o) {
    // Main-company production outside family 5 gets 1 to 3 contracts from a window of six that
    // moves 4 per week, wrapped into 1..kContracts-1. Repeats are possible. Contract kContracts is
    // added only 5% of the time.
    if (o.home && !o.reprocessing && o.stream->family != 5) {
        const int count = 1 + rng_.below(3);
        for (int j = 0; j < count; ++j)
            o.contracts.push_back((o.week * 4 + rng_.below(6)) % (kContracts - 1) + 1);
        if (rng_.chance(0.05))
            o.contracts.push_back(kContracts);
    } else if (o.home && o.stream->operation == 'C') {
        o.contracts.push_back((o.week * 4 + rng_.below(6)) % (kContracts - 1) + 1);
    }
}

// Cuts: each group gives its fed weight times the mix's target, with some noise.
void Builder::makeCuts(Order& o) {
    for (int g : o.family->cutGroups) {
        const Group& group = groups_[size_t(g)];
        if (o.fed[size_t(g)] <= 0.0)
            continue;
        // Picks 2 to 7 distinct products, fewer if the group has fewer.
        const std::vector<int> chosen = pickDistinct(group.products, 2 + rng_.below(6));
        std::vector<double> weights;
        double total = 0.0, mix = 0.0;
        for (size_t i = 0; i < chosen.size(); ++i) {
            weights.push_back(0.3 + rng_.uniform());
            total += weights.back();
        }
        for (size_t i = 0; i < chosen.size(); ++i) {
            const Product& product = products_[size_t(chosen[i])];
            // The target is a percentage. Reprocessing uses the product's reprocess target, else
            // the group's. A missing or non-positive target falls back to the group's.
            double target = o.reprocessing ? (product.reprocess.null ? group.reprocess
                                                                     : product.reprocess.value)
                                           : product.target;
            if (target <= 0.0)
                target = o.reprocessing ? group.reprocess : group.target;
            mix += weights[i] / total * target;
        }
        // The group's output is its fed weight times the weighted target, with 3.5% noise: 1000 kg
        // at a mix of 70 gives about 700 kg.
        const double groupOut = o.fed[size_t(g)] * mix / 100.0 * (1.0 + 0.035 * rng_.normal());
        o.output += groupOut;
        for (size_t i = 0; i < chosen.size(); ++i) {
            o.made[chosen[i]] += groupOut * weights[i] / total;
            if (group.exportGroup && !o.contracts.empty() && rng_.chance(0.75))
                o.contractOf[chosen[i]] = o.contracts[i % o.contracts.size()];
        }
    }
}

// Leftovers of this order stay for the stream's next one.
void Builder::keepLeftovers(Order& o) {
    // Only 75% of orders with any cuts leave anything over.
    if (o.made.empty() || !rng_.chance(0.75))
        return;
    const int count = 1 + rng_.below(5);
    std::vector<int> candidates;
    for (const auto& [p, w] : o.made)
        if (w >= 60.0)
            candidates.push_back(p);
    for (int i = 0; i < count && !candidates.empty(); ++i) {
        const int p = candidates[size_t(rng_.below(int(candidates.size())))];
        const double w = round2(rng_.uniform(6, 25));
        // A pick is skipped unless 30 kg remain: with 60 kg made, taking 25 leaves 35, but a
        // further 10 would leave 25.
        if (o.made[p] - o.leftOut[p] - w < 30.0)
            continue;
        o.leftOut[p] += w;
        const qint64 lot = ++lots_;
        const Product& product = products_[size_t(p)];
        const auto contract = o.contractOf.count(p) ? o.contractOf[p] : Nullable<int>();
        // The leftover's lot is stamped within the last 20 minutes of the order.
        lote_.row(lot, product.seq, o.home ? int(kLotLeftover) : int(kLotBranchLeftover),
                  o.home ? int(kWhChilled) : int(kWhBranch), o.id, pieces(product, w), w, 0,
                  nullptr, calendar_.stamp(o.to - 1 - rng_.below(1200)), contract);
        leftovers_[size_t(o.streamIndex)].push_back({lot, p, w});
    }
}

// Boxes: production plus the leftovers re-boxed, less what stays over.
void Builder::boxOutput(Order& o) {
    // Re-boxed weight is added after cuts and leftovers, so it is boxed but has no output or
    // leftover share.
    for (const auto& [p, w] : o.carriedIn)
        o.made[p] += w;
    for (const auto& [p, w] : o.made) {
        const double weight = w - o.leftOut[p];
        const auto contract = o.contractOf.count(p) ? o.contractOf[p] : Nullable<int>();
        writeBoxes(products_[size_t(p)], weight, o.id, o.home, o.from, o.to, contract);
    }
    // Some main-company production orders of family 1 also box 15 to 20 kg of the loose product.
    if (o.home && !o.reprocessing && o.stream->family == 1 && rng_.chance(0.3))
        writeBoxes(products_[size_t(looseProduct_)], rng_.uniform(15, 20), o.id, o.home, o.from,
                   o.to, Nullable<int>());
}

// Stock-measured by-products: bins posted to stock, tied to the order.
void Builder::postByproducts(Order& o) {
    const Family& family = *o.family;
    // All groups' input of main-company reprocessing orders accrues to the family's by-product,
    // for the day-end stock entries in writeDay.
    if (o.stream->company == kMainCompany && o.reprocessing && family.byproduct >= 0)
        for (const double fed : o.fed)
            reprocessFedToday_[family.byproduct] += fed;
    if (o.fed[size_t(family.byproduct)] <= 0.0)
        return;
    const Group& group = groups_[size_t(family.byproduct)];
    const double total =
        o.fed[size_t(family.byproduct)] * group.target / 100.0 * (1.0 + 0.04 * rng_.normal());
    o.output += total;
    // One bin per 650 kg, at least one: 1400 kg gives two bins of about 700 kg, each with 12%
    // noise and a floor of 20 kg.
    const int bins = std::max(1, int(std::lround(total / 650.0)));
    for (int b = 0; b < bins; ++b) {
        const double u = rng_.uniform();
        // Bins of an order are never "CSO": that is stock posted without one.
        int p = group.bone;
        // Cartilage takes draws under 0.3 when it exists. Otherwise bulk takes draws under 0.4,
        // and the rest go to bone.
        if (u < 0.3 && group.cartilage >= 0)
            p = group.cartilage;
        else if (u < 0.4 && group.bulk >= 0)
            p = group.bulk;
        const double w = round2(std::max(20.0, total / bins * (1.0 + 0.12 * rng_.normal())));
        // 10% of bins are posted on the next day.
        const int postedOn = rng_.chance(0.1) ? o.day + 1 : o.day;
        const Product& product = products_[size_t(p)];
        linkEntry(stockEntry(product, o.stream->company, "E", w, postedOn, group.movement), o.id,
                  product);
    }
}

// Closing: standard yield posted as its product, the rest of the input as loss.
void Builder::closeOrder(Order& o) {
    const Family& family = *o.family;
    const int company = o.stream->company;
    if (family.standard >= 0 && o.fed[size_t(family.standard)] > 0.0) {
        const Group& group = groups_[size_t(family.standard)];
        // The standard group's yield has no noise: fed times its target percentage.
        const double w = round2(o.fed[size_t(family.standard)] * group.target / 100.0);
        o.output += w;
        closingEntry(products_[size_t(group.ownProduct)], company, w, o.day, o.id);
    }
    // Whatever input is not accounted for as output is posted as loss, and only when it is
    // positive and the loss group was fed.
    const double loss = round2(o.netInput - o.output);
    if (o.fed[size_t(family.loss)] > 0.0 && loss > 0.0)
        closingEntry(products_[size_t(groups_[size_t(family.loss)].ownProduct)], company, loss,
                     o.day, o.id);
}

// Condemned cuts: out of the yield, shown beside it; and products weighed on their own.
void Builder::condemn(Order& o) {
    std::vector<int> madeProducts;
    for (const auto& entry : o.made)
        madeProducts.push_back(entry.first);
    if (madeProducts.empty())
        return;
    const auto anyMade = [&]() -> const Product& {
        return products_[size_t(madeProducts[size_t(rng_.below(int(madeProducts.size())))])];
    };
    // At scale_ 1 this gives 0 to 4 condemned cuts.
    const int condemned = rng_.below(2 + int(std::lround(3 * scale_)));
    for (int i = 0; i < condemned; ++i) {
        const Product& product = anyMade();
        const double w = round2(rng_.uniform(2, 28));
        condenacao_.row(++condemnations_, product.seq, o.id, calendar_.date(o.day),
                        pieces(product, w), w);
    }
    // Half of production orders also get direct product weighings, stamped at random moments
    // within the order.
    if (!o.reprocessing && rng_.chance(0.5)) {
        const int direct = 1 + rng_.below(1 + int(std::lround(6 * scale_)));
        for (int i = 0; i < direct; ++i) {
            const Product& product = anyMade();
            const double w = round2(rng_.uniform(15, 30));
            pesagemProduto_.row(++productWeighings_, product.seq,
                                o.home ? int(kLotProduction) : int(kLotBranchProduction),
                                o.stream->line, o.stream->company,
                                calendar_.stamp(o.from + qint64(o.span * rng_.uniform())),
                                pieces(product, w), w);
        }
    }
}

// The closing row refers to the link between the stock entry and the order.
void Builder::closingEntry(const Product& product, int company, double weight, int day, int order) {
    const qint64 link =
        linkEntry(stockEntry(product, company, "E", weight, day, kMovementClosing), order, product);
    fechamento_.row(++closings_, order, link);
}

int Builder::pieces(const Product& product, double weight) {
    // 24 kg of a 4 kg piece gives about 6 pieces, with 8% noise and at least one.
    return std::max(1, int(std::lround(weight / product.pieceKg * (1.0 + 0.08 * rng_.normal()))));
}

// Frozen blocks are filled to about 25 kg; boxes of cuts hold whole pieces, so most
// stay a little above the 15 kg minimum and a few run much heavier.
double Builder::boxWeight(double mean) {
    // Heavy means get a normal spread with a standard deviation of 1.5 kg.
    if (mean >= 22.0)
        return clamp(rng_.normal(mean, 1.5), 15, 30);
    double s = 0.0;
    for (int i = 0; i < 4; ++i)
        s += rng_.uniform();
    // The sum s of four uniforms has E[s²] = 1/3 + 4 = 13/3, so s²·3/13 averages 1 and the box
    // averages mean before clamping, with a long upper tail.
    return clamp(15.0 + (mean - 15.0) * s * s * 3.0 / 13.0, 15, 30);
}

void Builder::writeBoxes(const Product& product, double weight, int order, bool home, qint64 from,
                         qint64 to, Nullable<int> contract) {
    // Under 15 kg makes no box.
    if (weight < 15.0)
        return;
    // 100 kg of a 20 kg box gives 5 boxes.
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
        // Raw weights are scaled by weight/sum so the boxes add up to the weight. The clamp to 15
        // to 30 kg can shift that total.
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
            lote_.row(lot, product.seq, param, warehouse, order, pieces(product, w), w, 0, nullptr,
                      calendar_.stamp(made), contract);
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
            // 40% are repack rows and 40% have no lot number, both with flag 0. The rest keep the
            // box's parameter with a null flag.
            const int extra = u < 0.4 ? int(kLotRepack) : u < 0.8 ? int(kLotNoNumber) : param;
            const Nullable<int> cancelled = u < 0.8 ? Nullable<int>(0) : Nullable<int>();
            lote_.row(++lots_, product.seq, extra, warehouse, order, pieces(product, w), w,
                      cancelled, nullptr, calendar_.stamp(made), contract);
        }
    }
}

}  // namespace norva::plantdb::demo
