// ISO date-time reader, both widths, and the date-time mask formatter.
#include <fuzzer/FuzzedDataProvider.h>

#include <QString>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/datetime.h"
#include "core/format_datetime.h"

using namespace norva::core;

namespace {

void check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

bool same(const std::optional<IsoMoment>& a, const std::optional<IsoMoment>& b) {
    if (!a || !b) {
        return a.has_value() == b.has_value();
    }
    return a->julianDay == b->julianDay && a->msec == b->msec;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string text = input.ConsumeRandomLengthString(40);
    const QByteArrayView bytes(text.data(), qsizetype(text.size()));
    const auto moment = parseIso(bytes);

    // The UTF-16 reader agrees with the byte reader on the same code units.
    check(same(moment, parseIso(QString::fromLatin1(bytes))));
    if (moment) {
        const auto n = text.size();
        check(n == 10 || n == 16 || n == 19 || (n >= 21 && n <= 23));
        check(moment->msec >= 0 && moment->msec < 86'400'000);
        // The canonical text reads back as the same moment.
        const auto dt = DateTime::fromIso(bytes);
        check(dt.has_value());
        const QString canonical = dt->toIso();
        check(same(moment, parseIso(canonical)));
        check(dt->toQDate() == QDate::fromJulianDay(moment->julianDay));
    }

    // Arbitrary UTF-16, including surrogates and non-ASCII digits.
    std::u16string units;
    for (size_t n = input.ConsumeIntegralInRange<size_t>(0, 30); n > 0; --n) {
        units += input.ConsumeIntegral<char16_t>();
    }
    const QStringView wide(units);
    check(parseIso(wide).has_value() == DateTime::fromIso(wide).has_value());

    // Any moment, parsed or raw, through any mask.
    double days = 0;
    const auto bits = input.ConsumeBytes<uint8_t>(sizeof days);
    if (!bits.empty()) {
        std::memcpy(&days, bits.data(), bits.size());
    }
    const DateTime value = moment ? *DateTime::fromIso(bytes) : DateTime(days);
    const std::string mask = input.ConsumeRemainingBytesAsString();
    formatDateTime(QString::fromUtf8(mask.data(), qsizetype(mask.size())), value);
    return 0;
}
