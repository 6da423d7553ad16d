// System.Math and System.Environment. Math's overloads take Int32 before Double, so that a
// script integer keeps its kind (Math.Max 2 3 is 3, Math.Max 2 3.5 is 3.5); Round rounds half
// to even, as .NET's does.
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "host/dotnet/FileErrors.h"
#include "host/dotnet/NewLine.h"
#include "host/dotnet/SystemTypes.h"

namespace dotnet {

namespace {

using Args = const std::vector<NetValue>&;

double arg(Args a, std::size_t i) {
    return number_of(a[i]);
}

void define_math() {
    const wchar_t* I = L"System.Int32";
    const wchar_t* D = L"System.Double";
    TypeBuilder b = define_type(L"System.Math", TypeKind::Class);
    b.static_property(L"PI", D, [](Object*) -> NetValue { return 3.14159265358979323846; })
        .static_property(L"E", D, [](Object*) -> NetValue { return 2.7182818284590452354; })
        .static_method(
            L"Abs", {I}, I,
            [](Object*, Args a) -> NetValue {
                if (int_of(a[0]) == std::numeric_limits<std::int32_t>::min()) {
                    throw NetException{
                        L"Negating the minimum value of a twos complement number is invalid."};
                }
                return std::abs(int_of(a[0]));
            })
        .static_method(L"Abs", {D}, D,
                       [](Object*, Args a) -> NetValue { return std::fabs(arg(a, 0)); })
        .static_method(
            L"Max", {I, I}, I,
            [](Object*, Args a) -> NetValue { return std::max(int_of(a[0]), int_of(a[1])); })
        .static_method(L"Max", {D, D}, D,
                       [](Object*, Args a) -> NetValue {
                           return std::isnan(arg(a, 0)) || std::isnan(arg(a, 1))
                                      ? std::nan("")
                                      : std::max(arg(a, 0), arg(a, 1));
                       })
        .static_method(
            L"Min", {I, I}, I,
            [](Object*, Args a) -> NetValue { return std::min(int_of(a[0]), int_of(a[1])); })
        .static_method(L"Min", {D, D}, D,
                       [](Object*, Args a) -> NetValue {
                           return std::isnan(arg(a, 0)) || std::isnan(arg(a, 1))
                                      ? std::nan("")
                                      : std::min(arg(a, 0), arg(a, 1));
                       })
        .static_method(
            L"Sign", {I}, I,
            [](Object*, Args a) -> NetValue { return (int_of(a[0]) > 0) - (int_of(a[0]) < 0); })
        .static_method(L"Sign", {D}, I,
                       [](Object*, Args a) -> NetValue {
                           if (std::isnan(arg(a, 0))) {
                               throw NetException{
                                   L"Function does not accept floating point Not-a-Number values."};
                           }
                           return (arg(a, 0) > 0) - (arg(a, 0) < 0);
                       })
        .static_method(L"Round", {D}, D,
                       [](Object*, Args a) -> NetValue { return std::nearbyint(arg(a, 0)); })
        .static_method(L"Round", {D, I}, D, [](Object*, Args a) -> NetValue {
            const int digits = int_of(a[1]);
            if (digits < 0 || digits > 15) {
                throw NetException{L"Rounding digits must be between 0 and 15, inclusive."};
            }
            const double scale = std::pow(10.0, digits);
            const double scaled = arg(a, 0) * scale;
            return std::isfinite(scaled) ? std::nearbyint(scaled) / scale : arg(a, 0);
        });
    struct Unary {
        const wchar_t* name;
        double (*fn)(double);
    };
    static const Unary unary[] = {
        {L"Sqrt", [](double x) { return std::sqrt(x); }},
        {L"Floor", [](double x) { return std::floor(x); }},
        {L"Ceiling", [](double x) { return std::ceil(x); }},
        {L"Truncate", [](double x) { return std::trunc(x); }},
        {L"Sin", [](double x) { return std::sin(x); }},
        {L"Cos", [](double x) { return std::cos(x); }},
        {L"Tan", [](double x) { return std::tan(x); }},
        {L"Asin", [](double x) { return std::asin(x); }},
        {L"Acos", [](double x) { return std::acos(x); }},
        {L"Atan", [](double x) { return std::atan(x); }},
        {L"Exp", [](double x) { return std::exp(x); }},
        {L"Log", [](double x) { return std::log(x); }},
        {L"Log10", [](double x) { return std::log10(x); }},
    };
    for (const Unary& u : unary) {
        auto fn = u.fn;
        b.static_method(u.name, {D}, D,
                        [fn](Object*, Args a) -> NetValue { return fn(arg(a, 0)); });
    }
    b.static_method(L"Pow", {D, D}, D,
                    [](Object*, Args a) -> NetValue { return std::pow(arg(a, 0), arg(a, 1)); })
        .static_method(L"Atan2", {D, D}, D,
                       [](Object*, Args a) -> NetValue { return std::atan2(arg(a, 0), arg(a, 1)); })
        .static_method(L"Log", {D, D}, D, [](Object*, Args a) -> NetValue {
            return std::log(arg(a, 0)) / std::log(arg(a, 1));
        });
}

std::wstring from_env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::wstring(v, v + std::char_traits<char>::length(v)) : L"";
}

// A folder of the user's home ($HOME, the XDG folders), as .NET gives them on this platform;
// folders it has no place for give "".
std::wstring special_folder(std::int64_t which) {
    const std::wstring home = from_env("HOME");
    auto xdg = [&home](const char* var, const wchar_t* fallback) {
        const std::wstring set = from_env(var);
        return set.empty() ? home + fallback : set;
    };
    switch (which) {
        case 0:
        case 16:
            return home + L"/Desktop";
        case 5:
        case 40:
            return home;
        case 13:
            return home + L"/Music";
        case 14:
            return home + L"/Videos";
        case 21:
            return home + L"/Templates";
        case 26:
            return xdg("XDG_CONFIG_HOME", L"/.config");
        case 28:
            return xdg("XDG_DATA_HOME", L"/.local/share");
        case 35:
            return L"/usr/share";
        case 39:
            return home + L"/Pictures";
        default:
            return L"";
    }
}

void define_special_folders() {
    TypeBuilder b = define_type(L"System.Environment+SpecialFolder", TypeKind::Enum);
    const std::pair<const wchar_t*, std::int64_t> members[] = {
        {L"Desktop", 0},          {L"Programs", 2},
        {L"MyDocuments", 5},      {L"Personal", 5},
        {L"Favorites", 6},        {L"Startup", 7},
        {L"Recent", 8},           {L"SendTo", 9},
        {L"StartMenu", 11},       {L"MyMusic", 13},
        {L"MyVideos", 14},        {L"DesktopDirectory", 16},
        {L"MyComputer", 17},      {L"Templates", 21},
        {L"ApplicationData", 26}, {L"LocalApplicationData", 28},
        {L"InternetCache", 32},   {L"CommonApplicationData", 35},
        {L"Windows", 36},         {L"System", 37},
        {L"ProgramFiles", 38},    {L"MyPictures", 39},
        {L"UserProfile", 40},     {L"CommonDocuments", 46},
    };
    for (const auto& [name, value] : members) {
        b.enum_member(name, value);
    }
}

void define_environment() {
    const wchar_t* S = L"System.String";
    define_special_folders();
    define_type(L"System.Environment", TypeKind::Class)
        // This platform's line end, as .NET gives it here (the host's platform writes "\r\n").
        .static_property(L"NewLine", S, [](Object*) -> NetValue { return std::wstring(kNewLine); })
        .static_property(L"MachineName", S,
                         [](Object*) -> NetValue {
                             char name[256] = {};
                             if (gethostname(name, sizeof name - 1) != 0) {
                                 return std::wstring(L"localhost");
                             }
                             return std::wstring(name, name + std::char_traits<char>::length(name));
                         })
        .static_property(L"UserName", S,
                         [](Object*) -> NetValue {
                             std::wstring user = from_env("USER");
                             return user.empty() ? from_env("LOGNAME") : user;
                         })
        // Milliseconds since the system started, wrapping as .NET's Int32 count does.
        .static_property(L"TickCount", L"System.Int32",
                         [](Object*) -> NetValue {
                             const auto ms =
                                 std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count();
                             return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms));
                         })
        .static_property(L"ProcessorCount", L"System.Int32",
                         [](Object*) -> NetValue {
                             const long n = sysconf(_SC_NPROCESSORS_ONLN);
                             return static_cast<std::int32_t>(n > 0 ? n : 1);
                         })
        .static_property(
            L"CurrentDirectory", S,
            [](Object*) -> NetValue {
                std::error_code ec;
                const std::filesystem::path here = std::filesystem::current_path(ec);
                if (ec) {
                    throw file_exception(ec.value(), L".");
                }
                return script_name(here);
            },
            [](Object*, const NetValue& v) {
                std::error_code ec;
                std::filesystem::current_path(native(string_of(v)), ec);
                if (ec) {
                    // A missing folder, or a file in the way, is a part of the path not found.
                    const int error =
                        ec == std::errc::no_such_file_or_directory ? ENOTDIR : ec.value();
                    throw file_exception(error, string_of(v));
                }
            })
        .static_method(L"GetFolderPath", {L"System.Environment+SpecialFolder"}, S,
                       [](Object*, Args a) -> NetValue { return special_folder(enum_of(a[0])); })
        .static_method(L"GetEnvironmentVariable", {S}, S, [](Object*, Args a) -> NetValue {
            const std::string name(string_of(a[0]).begin(), string_of(a[0]).end());
            const char* v = std::getenv(name.c_str());
            if (!v) {
                return NetValue{};
            }
            return std::wstring(v, v + std::char_traits<char>::length(v));
        });
}

}  // namespace

void define_math_environment_types() {
    define_math();
    define_environment();
}

}  // namespace dotnet
