// The casts the bridge makes on every member call: an object to the C++ class of the member's
// type (exactly that class, a subclass of it, or an unfit object raising .NET's exception), and
// a script value to a dotNetObject.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "host/dotnet/Conversions.h"
#include "host/dotnet/NetObject.h"
#include "host/dotnet/ScriptValues.h"
#include "tests/support/dotnet_test_types.h"

namespace {

using namespace dotnet;

class Part : public Object {
public:
    Part() : Object(type_named(L"System.Object")) {}
};
class SpecialPart final : public Part {};
class OtherPart final : public Object {
public:
    OtherPart() : Object(type_named(L"System.Object")) {}
};

class ObjectCast : public ::testing::Test {
protected:
    void SetUp() override { install_test_types(); }
};

TEST_F(ObjectCast, ObjectOfTheClassOrASubclassIsThatObject) {
    Part part;
    SpecialPart special;
    EXPECT_EQ(&self_as<Part>(&part, L"Part"), &part);
    EXPECT_EQ(&self_as<Part>(&special, L"Part"), static_cast<Part*>(&special));
    EXPECT_EQ(&self_as<SpecialPart>(&special, L"SpecialPart"), &special);
    EXPECT_EQ(&self_as<Object>(&special, L"Object"), static_cast<Object*>(&special));
}

TEST_F(ObjectCast, UnfitObjectRaisesInvalidCast) {
    Part part;
    OtherPart other;
    const struct {
        const char* what;
        std::function<void()> cast;
    } cases[] = {
        {"base class object as its subclass",
         [&] { self_as<SpecialPart>(&part, L"Kaleidra.Special"); }},
        {"unrelated class", [&] { self_as<Part>(&other, L"Kaleidra.Special"); }},
        {"no object", [&] { self_as<Part>(nullptr, L"Kaleidra.Special"); }},
    };
    for (const auto& c : cases) {
        try {
            c.cast();
            ADD_FAILURE() << c.what << ": no exception";
        } catch (const NetException& e) {
            EXPECT_EQ(e.message, L"Unable to cast object to type 'Kaleidra.Special'.") << c.what;
        }
    }
}

TEST_F(ObjectCast, ScriptValueIsADotNetObjectByItsTag) {
    auto* object = new DotNetObjectValue(ObjectRef(std::make_shared<Part>()));
    EXPECT_EQ(DotNetObjectValue::of(object), object);
    EXPECT_EQ(DotNetObjectValue::of(DotNetClassValue::of(type_named(L"System.Object"))), nullptr);
    EXPECT_EQ(DotNetObjectValue::of(Integer::intern(3)), nullptr);
    EXPECT_EQ(DotNetObjectValue::of(&undefined), nullptr);
    EXPECT_NE(object_behind(object), nullptr);
    EXPECT_EQ(object_behind(Integer::intern(3)), nullptr);
}

}  // namespace
