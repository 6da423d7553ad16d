// The fast allocator the program links (jemalloc) gives a thread an arena of its own the first
// time the thread allocates, opening a new one while there are fewer than four per core. Opening
// one maps memory; when an address-space limit (ulimit -v) leaves none, the allocator carries on
// without an arena and crashes in that thread (one of the image library's pool, a render
// worker). Under such a limit every arena is opened at the start, while there is room, so a
// later thread only ever joins one.
#pragma once

// Opens the allocator's arenas when an address-space limit is set and the allocator is the fast
// one; nothing otherwise (no limit, the system's allocator, a sanitizer's).
void OpenAllocatorArenasUnderAddressSpaceLimit();
