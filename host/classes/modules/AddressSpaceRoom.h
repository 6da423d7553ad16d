#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The address space a module needs when it loads, against what an address-space limit
// (ulimit -v) leaves. Libraries that cannot map themselves or start their threads while they
// load fail inside the loader, where nothing can catch them (some hang, some crash), so a load
// the limit cannot hold is refused before it starts.
struct AddressSpaceShortfall {
    std::uint64_t needed = 0;  // bytes the load would map: its libraries and its threads
    std::uint64_t left = 0;    // bytes the limit leaves
};

// Bytes the loadable segments of the module at path and of every library it needs, directly or
// not, take once mapped, leaving out libraries the process has loaded already. Libraries that
// cannot be found count nothing: the loader then reports them itself.
std::uint64_t MappingSizeOfModule(const std::string& path);

// What the load of the module at path would lack under the current address-space limit; none
// without a limit (nothing is read then) or when it fits.
std::optional<AddressSpaceShortfall> AddressSpaceShortfallLoading(const std::string& path);
