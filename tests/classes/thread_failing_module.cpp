// A module whose loading fails as a library fails that cannot start its threads when the address
// space is nearly used up: its initialiser throws the error std::thread throws then.
#include <cerrno>
#include <system_error>

namespace {

struct StartsAThread {
    StartsAThread() { throw std::system_error(EAGAIN, std::generic_category(), "thread"); }
};

const StartsAThread starts;

}  // namespace

extern "C" int kaleidra_test_entry() {
    return 1;
}
