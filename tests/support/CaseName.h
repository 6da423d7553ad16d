// Readable names for table-driven tests: the case's `what` text made an identifier, with the
// row number to keep names unique ("arrays_are_1_based_3" rather than the row's bytes).
#pragma once

#include <cctype>
#include <string>

#include <gtest/gtest.h>

struct NameFromWhat {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        std::string name;
        for (const char* c = info.param.what; *c; ++c) {
            const auto ch = static_cast<unsigned char>(*c);
            name += std::isalnum(ch) ? static_cast<char>(ch) : '_';
        }
        return name + "_" + std::to_string(info.index);
    }
};
