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

std::wstring replaced_within_limit(const std::wstring& text, const std::wstring& from,
                                   const std::wstring& to) {
    if (from.empty()) {
        throw NetException{L"String cannot be of zero length.\nParameter name: oldValue"};
    }
    std::wstring out;
    std::size_t copied = 0;
    for (std::size_t at = text.find(from); at != std::wstring::npos; at = text.find(from, copied)) {
        check_string_length(out.size() + (at - copied) + to.size());
        out.append(text, copied, at - copied);
        out += to;
        copied = at + from.size();
    }
    check_string_length(out.size() + (text.size() - copied));
    out.append(text, copied, std::wstring::npos);
    return out;
}

void check_file_text_size(const std::filesystem::path& file) {
    std::error_code ec;
    const std::uintmax_t bytes = std::filesystem::file_size(file, ec);
    if (!ec && bytes / 4 > kLongestString) {
        check_string_length(static_cast<std::size_t>(bytes / 4));
    }
}

void check_utf8_text_length(const std::string& bytes) {
    // One character per byte that does not continue a sequence.
    std::size_t characters = 0;
    for (const char c : bytes) {
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    check_string_length(characters);
}

}  // namespace dotnet
