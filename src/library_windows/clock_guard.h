#pragma once

#include <cmath>
#include <cstdint>
#include <functional>

#include "core/datetime.h"

class QDialog;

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

// The clocks the guard compares; tests give fixed ones.
struct Clocks {
    std::function<core::DateTime()> server;
    std::function<core::DateTime()> workstation;
};

// The plant server's clock (a query on the library's database) and the workstation's.
Clocks systemClocks();

struct ClockReading {
    core::DateTime server;
    core::DateTime workstation;
};

// Reads the server's clock first: when that fails, the failure leaves before anything else.
ClockReading readClocks(const Clocks& clocks);

// Runs `form` modally unless the reading is too far apart; then only a warning is shown.
// True when the form ran.
bool execIfClocksAgree(QDialog& form, const ClockReading& reading);

}  // namespace norva::host
