// Whole files as text: read at once (how file streams and profile files see a file) and
// written at once through a temporary file, so that a failed write leaves the old file whole.
#pragma once

#include <filesystem>
#include <string>

namespace mxs::detail {

// The file's text (UTF-8; a file that is no UTF-8 is read as Latin-1, one character per byte;
// a byte-order mark is dropped), or false when it cannot be read. Raises a script error for a
// file too large to hold as a string.
bool read_text_file(const std::filesystem::path& p, std::wstring& text);

// Writes `text` as UTF-8 to a new file beside `p`, then renames it over `p`, keeping the old
// file's permissions. `p` must be a regular file or not exist, and its folder must exist;
// false when anything fails (the temporary file is then removed and `p` is as it was).
bool replace_file_text(const std::filesystem::path& p, const std::wstring& text);

}  // namespace mxs::detail
