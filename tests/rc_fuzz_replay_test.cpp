// Replays every input that ever crashed the resource compiler's fuzz target through that
// target, in the normal build: each must now be refused or compiled without a fault.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

TEST(RcFuzzRegressions, EveryKeptInputRunsCleanly) {
    const std::filesystem::path folder = KALEIDRA_SOURCE_DIR "/tests/fuzz_regressions/rc_fuzzer";
    std::size_t replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().string());
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string input{std::istreambuf_iterator<char>(file),
                                std::istreambuf_iterator<char>()};
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()),
                                         input.size()),
                  0);
        ++replayed;
    }
    // A moved or misspelt folder must not pass as "nothing crashed".
    EXPECT_GT(replayed, 0u) << folder;
}

}  // namespace
