// The host's one UTF-8 module: text that converts cleanly round-trips, and every kind of faulty
// input is found at its first fault and becomes U+FFFD instead of passing on as other text.
#include <gtest/gtest.h>

#include <string>

#include "host/text/Utf8.h"
#include "tests/support/CaseName.h"

namespace {

struct DecodeCase {
    const char* what;
    std::string bytes;
    std::u32string expected;  // what decoding gives, U+FFFD for each faulty part
    std::size_t firstInvalid;
};

std::u32string CodePoints(const std::wstring& text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<char32_t>(static_cast<std::make_unsigned_t<wchar_t>>(text[i]));
        if (sizeof(wchar_t) == 2 && c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) {
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(text[++i]) - 0xDC00);
        }
        out += c;
    }
    return out;
}

class Utf8Decoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decoding, FindsTheFirstFaultAndReplacesEachFaultyPart) {
    const DecodeCase& c = GetParam();
    std::size_t invalid = 0;
    EXPECT_EQ(CodePoints(FromUtf8(c.bytes, &invalid)), c.expected);
    EXPECT_EQ(invalid, c.firstInvalid);
    // UTF-16 has the same characters, a character past U+FFFF as a surrogate pair.
    std::size_t invalid16 = 0;
    const std::u16string utf16 = Utf16FromUtf8(c.bytes, &invalid16);
    EXPECT_EQ(invalid16, c.firstInvalid);
    std::size_t units = 0;
    for (char32_t cp : c.expected) {
        units += cp >= 0x10000 ? 2 : 1;
    }
    EXPECT_EQ(utf16.size(), units);
}

constexpr std::size_t kClean = kUtf8AllValid;

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Decoding,
    ::testing::Values(DecodeCase{"ascii", "a b", U"a b", kClean},
                      DecodeCase{"every length", "\x24\xC2\xA2\xE2\x82\xAC\xF0\x90\x8D\x88",
                                 U"\u0024\u00A2\u20AC\U00010348", kClean},
                      DecodeCase{"largest scalar value", "\xF4\x8F\xBF\xBF", U"\U0010FFFF", kClean},
                      DecodeCase{"encoded surrogate",
                                 "a\xED\xA0\x80"
                                 "b",
                                 U"a\uFFFDb", 1},
                      DecodeCase{"overlong slash", "\xC0\xAF", U"\uFFFD", 0},
                      DecodeCase{"overlong three bytes", "x\xE0\x80\xAF", U"x\uFFFD", 1},
                      DecodeCase{"past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD", 0},
                      DecodeCase{"stray continuation",
                                 "ab\x80"
                                 "c",
                                 U"ab\uFFFDc", 2},
                      DecodeCase{"truncated at the end", "ab\xE2\x82", U"ab\uFFFD", 2},
                      DecodeCase{"truncated before ascii",
                                 "\xE2\x82"
                                 "a",
                                 U"\uFFFDa", 0},
                      DecodeCase{"invalid lead byte",
                                 "\xFF"
                                 "a\xFE",
                                 U"\uFFFDa\uFFFD", 0}),
    NameFromWhat());

TEST(Utf8Encoding, RoundTripsEveryKindOfCharacter) {
    const std::wstring text = L"a\u00E9\u20AC\U0001F600z";
    std::size_t invalid = 0;
    const std::string bytes = ToUtf8(text, &invalid);
    EXPECT_EQ(invalid, kUtf8AllValid);
    EXPECT_EQ(bytes, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z");
    EXPECT_EQ(FromUtf8(bytes), text);
}

TEST(Utf8Encoding, ACharacterWithNoUtf8FormIsFoundAndReplaced) {
    std::wstring text = L"ab";
    text += static_cast<wchar_t>(0xDC00);  // a low surrogate with nothing before it
    text += L'c';
    std::size_t invalid = 0;
    EXPECT_EQ(ToUtf8(text, &invalid),
              "ab\xEF\xBF\xBD"
              "c");
    EXPECT_EQ(invalid, 2u);
    // Without asking, the text is still converted.
    EXPECT_EQ(ToUtf8(text),
              "ab\xEF\xBF\xBD"
              "c");
}

}  // namespace
