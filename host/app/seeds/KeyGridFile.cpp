// ReadKeyGrid: a user's floor as a text grid of keys.
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "host/app/seeds/KeyLayout.h"
#include "host/app/seeds/QuotedInput.h"

namespace {

// A floor larger than this is no floor but a mistake (a wrong file); reading it whole would
// only cost memory.
constexpr std::uintmax_t kLargestKeyFile = 64u << 20;

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

[[noreturn]] void Refuse(const std::string& path, const std::string& what) {
    throw std::runtime_error(path + ": " + what);
}

}  // namespace

KeyLayout ReadKeyGrid(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        Refuse(path, std::filesystem::exists(path, error) ? "not a regular file"
                                                          : "cannot read the key file");
    }
    if (std::filesystem::file_size(path, error) > kLargestKeyFile) {
        Refuse(path, "larger than the " + std::to_string(kLargestKeyFile >> 20) +
                         " MiB a key file may be");
    }
    std::ifstream in(path);
    if (!in) {
        Refuse(path, "cannot read the key file");
    }

    KeyLayout layout;
    std::string line;
    long lineNumber = 0;
    // Cells of the row above, by column: a cell touches the one above it when that row reaches
    // its column.
    std::vector<std::int32_t> above;
    while (std::getline(in, line)) {
        ++lineNumber;
        // A byte-order mark opens the file, as editors save it; it is no part of the first key.
        if (lineNumber == 1 && line.rfind(kUtf8ByteOrderMark, 0) == 0) {
            line.erase(0, kUtf8ByteOrderMark.size());
        }
        std::istringstream cells(line);
        std::vector<std::int32_t> row;
        for (std::string cell; cells >> cell;) {
            std::int32_t key = 0;
            const char* end = cell.data() + cell.size();
            const std::from_chars_result r = std::from_chars(cell.data(), end, key);
            if (r.ec != std::errc() || r.ptr != end) {
                Refuse(path, "line " + std::to_string(lineNumber) + ", cell " +
                                 std::to_string(row.size() + 1) + ": " + QuotedInput(cell) +
                                 " is not a 32-bit integer key");
            }
            const auto index = static_cast<std::int32_t>(layout.keys.size());
            layout.keys.push_back(key);
            if (!row.empty()) {
                layout.neighbours.emplace_back(row.back(), index);
            }
            if (row.size() < above.size()) {
                layout.neighbours.emplace_back(above[row.size()], index);
            }
            row.push_back(index);
        }
        // A blank line is no row: it neither holds keys nor parts the rows around it.
        if (!row.empty()) {
            above = row;
            layout.rows.push_back(std::move(row));
        }
    }
    if (in.bad()) {
        Refuse(path, "cannot read the key file");
    }
    if (layout.keys.empty()) {
        Refuse(path, "holds no keys");
    }
    return layout;
}
