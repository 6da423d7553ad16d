// A small .NET class registered for the bridge's tests: Kaleidra.Tests.Gadget, with
// constructors, properties of every converted kind, overloaded methods, static members, an
// indexer, children (so the collector must follow them) and two events.
#pragma once

#include <string>
#include <vector>

#include "host/dotnet/DotNet.h"

class Gadget : public dotnet::Object {
public:
    Gadget();
    ~Gadget() override;
    int count = 0;
    std::wstring label;
    bool enabled = true;
    float ratio = 0.5f;
    std::int64_t dock = 0;
    dotnet::NetValue tag;
    std::vector<dotnet::ObjectRef> children;
    void each_child(const std::function<void(const dotnet::ObjectRef&)>& visit) const override;

    // Gadgets alive now.
    static int live;
};

// Registers the type (once) and the bridge; call before running scripts.
void install_test_types();
