// A fresh folder of the test's own under the system's temporary folder, and the small file
// chores of tests of the file library on Windows, with names given as UTF-8.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class WindowsFileFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        root = std::filesystem::temp_directory_path() /
               (std::string("kaleidra-") + test->test_suite_name() + "-" + test->name() + "-" +
                std::to_string(GetCurrentProcessId()));
        Reset();
    }
    // Uses the error_code overload so a failed cleanup, such as a file still held open, never
    // throws from TearDown; the folder may then remain on disk.
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    // Empties the test's folder.
    void Reset() {
        // Clears first so a folder of the same name left by an earlier run starts empty;
        // create_directories has no error_code here and throws on failure, which fails the test.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
        std::filesystem::create_directories(root);
    }

    const std::filesystem::path& Root() const { return root; }
    std::filesystem::path Path(const std::string& utf8) const { return root / Wide(utf8); }

    static std::wstring Wide(const std::string& utf8) {
        // The first call, with no buffer, returns the count of wide characters needed, and the
        // second fills them. The length is passed explicitly, so no terminator is counted and an
        // empty string gives an empty result.
        const int n =
            MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(n), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
        return wide;
    }
    static std::string Utf8(const std::filesystem::path& p) {
        const std::wstring wide = p.wstring();
        const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                          nullptr, 0, nullptr, nullptr);
        std::string utf8(static_cast<std::size_t>(n), '\0');
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), n,
                            nullptr, nullptr);
        return utf8;
    }

    static void Save(const std::filesystem::path& p, const std::string& bytes) {
        std::ofstream out(p, std::ios::binary);
        out << bytes;
        // An ASSERT inside a void helper returns only from Save, so the calling test records the
        // failure but carries on.
        ASSERT_TRUE(out.good()) << Utf8(p);
    }
    static std::string Contents(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        // Reads the bytes unchanged; a missing file gives an empty string, just as an empty file
        // does.
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The names in a folder (UTF-8), sorted: a temporary file left behind shows here.
    static std::vector<std::string> Listing(const std::filesystem::path& folder) {
        std::vector<std::string> names;
        // Lists only the folder's direct entries, so files in subfolders do not show.
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.push_back(Utf8(entry.path().filename()));
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path root;
};
