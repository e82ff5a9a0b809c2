// Display-mask formatter: any mask with any double, in a few separator settings.
#include <fuzzer/FuzzedDataProvider.h>

#include <QString>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/format_float.h"

using namespace norva::core;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    // Raw bits, so NaNs, infinities and subnormals come up as often as ordinary values.
    double value = 0;
    const auto bits = input.ConsumeBytes<uint8_t>(sizeof value);
    if (!bits.empty()) {
        std::memcpy(&value, bits.data(), bits.size());
    }
    FormatSettings fs;
    if (input.ConsumeBool()) {
        fs = FormatSettings::brazilian();
    }
    const std::string mask = input.ConsumeRemainingBytesAsString();
    const QString text =
        formatFloat(QString::fromUtf8(mask.data(), qsizetype(mask.size())), value, fs);
    // An empty mask is the general format.
    if (mask.empty() && text != floatToStr(value, fs)) {
        std::abort();
    }
    return 0;
}
