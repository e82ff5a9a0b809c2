#pragma once

#include <cmath>
#include <cstdint>

#include "core/datetime.h"

namespace norva::host {

// The most the server's clock and the workstation's may differ before the report window is
// refused: 0.125 day.
inline constexpr std::int64_t kMaxClockDifferenceSeconds = 3 * 60 * 60;

// A day count cut to the whole second. The tenth of a millisecond absorbs the rounding of the
// day fraction, so that 12:00:00 never reads as 11:59:59.
inline std::int64_t wholeSeconds(core::DateTime moment) {
    return std::int64_t(std::floor(moment.days() * 86400.0 + 1e-4));
}

// server - 0.125 > local, or server + 0.125 < local. The server's clock reads whole seconds,
// so the workstation's is compared at that resolution too: clocks exactly three hours apart
// pass in either direction instead of failing by the milliseconds the server cannot show.
inline bool clocksTooFarApart(core::DateTime server, core::DateTime local) {
    const std::int64_t difference = wholeSeconds(server) - wholeSeconds(local);
    return difference > kMaxClockDifferenceSeconds || difference < -kMaxClockDifferenceSeconds;
}

}  // namespace norva::host
