// Dates and times as the host prints them for scripts (`localTime`, `getFileModDate`).
#pragma once

#include <ctime>
#include <string>

namespace mxs::detail {

// The local date and time of `t` as the host writes it under its default (US English) regional
// settings: "4/14/2024 10:24:57 AM". The host follows the machine's regional settings; this
// host always uses the one form, so that scripts that take the text apart find what they
// expect.
std::wstring date_time_text(std::time_t t);

// The clock now, in local time, with its milliseconds (timeStamp, getLocalTime).
struct LocalClock {
    std::tm parts;
    int millisecond;
};
LocalClock local_clock_now();

}  // namespace mxs::detail
