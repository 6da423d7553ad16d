#include "host/app/eval/SampleLine.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "host/classes/scene/BoundedJson.h"

namespace {

using json = SceneJson;

int IntField(const json& value, const char* name) {
    const bool fits =
        (value.is_number_unsigned() &&
         value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX)) ||
        (value.is_number_integer() && !value.is_number_unsigned() &&
         value.get<std::int64_t>() >= INT_MIN && value.get<std::int64_t>() <= INT_MAX);
    if (!fits) {
        throw std::runtime_error(std::string("\"") + name + "\" must be a 32-bit integer");
    }
    return static_cast<int>(value.get<std::int64_t>());
}

// A number beyond the float range becomes an infinity rather than an undefined conversion.
float NumberField(const json& value, const char* name) {
    if (!value.is_number()) {
        throw std::runtime_error(std::string("\"") + name + "\" must be a number");
    }
    const double d = value.get<double>();
    if (d > static_cast<double>(FLT_MAX)) {
        return HUGE_VALF;
    }
    if (d < -static_cast<double>(FLT_MAX)) {
        return -HUGE_VALF;
    }
    return static_cast<float>(d);
}

std::array<float, 3> CoordinatesField(const json& value, const std::string& name) {
    if (!value.is_array() || value.size() != 3) {
        throw std::runtime_error("\"" + name + "\" must be an array of three numbers");
    }
    std::array<float, 3> uvw{};
    for (std::size_t i = 0; i < 3; ++i) {
        uvw[i] = NumberField(value[i], name.c_str());
    }
    return uvw;
}

// The channel of a field "uvw1" .. "uvw99", or 0 for any other name.
int NamedChannel(const std::string& key) {
    if (key.size() < 4 || key.size() > 5 || key.compare(0, 3, "uvw") != 0 || key[3] == '0') {
        return 0;
    }
    int channel = 0;
    for (std::size_t i = 3; i < key.size(); ++i) {
        if (key[i] < '0' || key[i] > '9') {
            return 0;
        }
        channel = channel * 10 + (key[i] - '0');
    }
    return channel;
}

}  // namespace

SampleLine ParseSampleLine(const std::string& text) {
    json line;
    try {
        line = ParseBoundedJson(text);
    } catch (const JsonTextError& e) {
        throw std::runtime_error("column " + std::to_string(e.column) + ": " + e.what());
    }
    if (!line.is_object()) {
        throw std::runtime_error("a sample must be a JSON object");
    }
    SampleLine sample;
    bool namesUvw = false, namesUvw1 = false;
    for (const auto& [key, value] : line.items()) {
        if (key == "mtlNum") {
            sample.mtlNum = IntField(value, "mtlNum");
        } else if (key == "node") {
            sample.node = IntField(value, "node");
        } else if (key == "time") {
            sample.time = IntField(value, "time");
        } else if (key == "uvw99" && !value.is_array()) {
            sample.uvw99 = NumberField(value, "uvw99");
        } else if (key == "uvw") {
            sample.uvw = CoordinatesField(value, key);
            namesUvw = true;
        } else if (const int channel = NamedChannel(key)) {
            sample.channels.emplace_back(channel, CoordinatesField(value, key));
            namesUvw1 = namesUvw1 || channel == 1;
        } else {
            // A misspelt field would otherwise read as 0 without a word.
            throw std::runtime_error("unknown field \"" + ShortExcerpt(key) + "\"");
        }
    }
    if (namesUvw && namesUvw1) {
        throw std::runtime_error("\"uvw\" and \"uvw1\" both give channel 1");
    }
    return sample;
}
