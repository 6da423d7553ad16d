#include "host/dotnet/StringLimit.h"

#include "host/dotnet/NetValue.h"
#include "maxscript/foundation/strings.h"

namespace dotnet {

std::size_t longest_net_string() {
    return kLongestString;
}

void check_string_length(std::size_t length) {
    if (length > kLongestString) {
        throw NetException{
            L"Insufficient memory to continue the execution of the program: a "
            L"string of " +
            std::to_wstring(length) + L" characters is longer than the " +
            std::to_wstring(kLongestString) + L" characters a string may have."};
    }
}

void append_within_limit(std::wstring& to, const std::wstring& more) {
    check_string_length(to.size() + more.size());
    to += more;
}

}  // namespace dotnet
