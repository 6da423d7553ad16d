#include "tests/support/script_file_cases.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

#include "host/text/Utf8.h"
#include "tests/script/script_expectations.h"
#include "tests/support/script_test_support.h"
#include "tests/support/utf8_text.h"

namespace fs = std::filesystem;

namespace {

std::wstring widen(const std::string& s) {
    return FromUtf8(s);
}

// A new, empty folder as the scripts' temporary folder (TMPDIR, which sysInfo.tempdir and
// getDir #temp report) for one script, removed with all it holds afterwards: the file tests
// write only there, and no two runs share one.
class FreshTempFolder {
public:
    FreshTempFolder() {
        const char* old = std::getenv("TMPDIR");
        had_old = old != nullptr;
        old_value = old ? old : "";
        const fs::path base = fs::temp_directory_path();
        std::random_device random;
        for (int attempt = 0; attempt < 100 && folder.empty(); ++attempt) {
            const fs::path candidate = base / ("kaleidra-script-" + std::to_string(random()));
            if (fs::create_directory(candidate)) {
                folder = candidate;
            }
        }
        set(folder.string());
    }
    ~FreshTempFolder() {
        if (had_old) {
            set(old_value);
        } else {
            unset();
        }
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    FreshTempFolder(const FreshTempFolder&) = delete;
    FreshTempFolder& operator=(const FreshTempFolder&) = delete;

private:
    static void set(const std::string& value) {
#ifdef _WIN32
        _putenv_s("TMPDIR", value.c_str());
#else
        setenv("TMPDIR", value.c_str(), 1);
#endif
    }
    static void unset() {
#ifdef _WIN32
        _putenv_s("TMPDIR", "");
#else
        unsetenv("TMPDIR");
#endif
    }
    fs::path folder;
    bool had_old = false;
    std::string old_value;
};

// Puts the globals back however the script ends.
struct GlobalsPutBack {
    ScriptGlobalsSnapshot before;
    ~GlobalsPutBack() { before.restore(); }
};

}  // namespace

std::vector<std::string> script_files(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".ms") {
            found.push_back(fs::relative(entry.path(), folder).generic_string());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::string script_file_test_name(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param.substr(0, info.param.size() - 3);  // without ".ms"
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    return name;
}

void check_script_file(const fs::path& folder, const std::string& name) {
    std::ifstream in(folder / name, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_TRUE(in.good() || in.eof()) << "cannot read " << name;
    // Test scripts are UTF-8, as script files are.
    std::size_t invalid = kUtf8AllValid;
    const std::wstring wide = FromUtf8(text, &invalid);
    ASSERT_EQ(invalid, kUtf8AllValid) << name << ": a test script must be UTF-8";

    const ReadExpectations read = read_expectations(wide);
    ASSERT_EQ(read.problem, "") << name << ": the expectations are malformed";
    const ScriptExpectations& expect = read.expectations;

    ScriptRun run;
    {
        FreshTempFolder temp;
        GlobalsPutBack put_back;
        // Run as the script file it is: getSourceFileName() gives its path from this folder.
        ScopedScriptSourceFile file(widen(name));
        run = run_script(wide, widen(name));
    }
    const std::string wanted_report =
        expect.error ? narrow(expected_report(*expect.error, widen(name))) : "";
    EXPECT_EQ(narrow(run.error), wanted_report) << "the error report of " << name;
    EXPECT_EQ(narrow(run.printed), narrow(expect.output)) << "what " << name << " printed";
    if (expect.result) {
        EXPECT_EQ(narrow(run.result), narrow(*expect.result)) << "the last value of " << name;
    }
}
