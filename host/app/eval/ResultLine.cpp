#include "host/app/eval/ResultLine.h"

#include "host/app/eval/FloatText.h"

namespace {

std::string JsonFloat(float x) {
    const std::string text = FloatText(x);
    return text.back() == 'n' || text.back() == 'f' ? "\"" + text + "\"" : text;
}

}  // namespace

std::string ResultLine(const SampleResult& r) {
    const AColor& c = r.color;
    const Point3& p = r.perturb;
    return "{\"color\":[" + JsonFloat(c.r) + "," + JsonFloat(c.g) + "," + JsonFloat(c.b) + "," +
           JsonFloat(c.a) + "],\"mono\":" + JsonFloat(r.mono) + ",\"perturb\":[" + JsonFloat(p.x) +
           "," + JsonFloat(p.y) + "," + JsonFloat(p.z) + "]}\n";
}
