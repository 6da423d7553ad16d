// Whole files as text and bytes: read at once (how file streams and profile files see a file)
// and written at once through the host's atomic writer, so that a failed write leaves the old
// file whole and an interrupted one leaves no temporary file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace mxs::detail {

// The file's bytes, or nullopt when nothing is at `p` (or a folder on its way is missing).
// Raises a script error "<fn_name>: <name>: <what failed>" when something is
// there but cannot be read whole: no permission, a read error, no regular file, a file too
// large to hold as a string.
std::optional<std::string> read_file_bytes(const std::filesystem::path& p, const wchar_t* fn_name);

// The file's text, in the encoding it was saved in (DecodeSourceText: UTF-16 or UTF-8 by their
// mark, UTF-8 when valid, else Windows-1252; the mark is dropped), or false when it cannot be
// opened (missing, no permission).
// Raises a script error (naming fn_name) for a file too large to hold as a string or one whose
// reading fails once opened.
bool read_text_file(const std::filesystem::path& p, std::wstring& text,
                    const wchar_t* fn_name = L"Reading a file");

// Replaces the file at `p` (or the file a symbolic link at `p` leads to) with `bytes`, keeping
// the old file's permissions; false when anything fails (`p` is then as it was) or when what is
// at `p` is no regular file. On false, `why` (when given) says what failed.
bool replace_file_bytes(const std::filesystem::path& p, const std::string& bytes,
                        std::wstring* why = nullptr);

// Adds `bytes` at the end of the file at `p` (made when missing; a symbolic link is followed),
// all of them or none, without rewriting the bytes there; false, with `why` when given, when
// that fails.
bool append_file_bytes(const std::filesystem::path& p, const std::string& bytes,
                       std::wstring* why = nullptr);

// replace_file_bytes with `text` as UTF-8.
bool replace_file_text(const std::filesystem::path& p, const std::wstring& text);

}  // namespace mxs::detail
