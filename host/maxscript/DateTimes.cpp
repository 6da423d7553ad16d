// `localTime`: the local date and time as text, read anew at each use.
#include "host/maxscript/DateTimes.h"

#include <chrono>
#include <cstdio>

#include "host/maxscript/BuiltinArgs.h"
#include "host/maxscript/LibraryBuiltins.h"
#include "host/maxscript/SystemGlobals.h"

namespace mxs::detail {

namespace {

std::tm local_parts(std::time_t t) {
    std::tm parts{};
#ifdef _WIN32
    localtime_s(&parts, &t);
#else
    localtime_r(&t, &parts);
#endif
    return parts;
}

Value* local_time_global(Value**, int) {
    return new String(date_time_text(std::time(nullptr)));
}

}  // namespace

std::wstring date_time_text(std::time_t t) {
    const std::tm p = local_parts(t);
    const int hour12 = p.tm_hour % 12 == 0 ? 12 : p.tm_hour % 12;
    wchar_t buf[64];
    std::swprintf(buf, 64, L"%d/%d/%d %d:%02d:%02d %ls", p.tm_mon + 1, p.tm_mday, p.tm_year + 1900,
                  hour12, p.tm_min, p.tm_sec, p.tm_hour < 12 ? L"AM" : L"PM");
    return buf;
}

LocalClock local_clock_now() {
    const auto now = std::chrono::system_clock::now();
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    return {local_parts(std::chrono::system_clock::to_time_t(now)), static_cast<int>(ms)};
}

void define_time_builtins() {
    define_system_global(L"localTime", local_time_global);
}

}  // namespace mxs::detail
