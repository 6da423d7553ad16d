#include "host/imageio/ThreadStartFailure.h"

#include <system_error>

bool IsThreadStartFailure(const std::exception& e) {
    const auto* failure = dynamic_cast<const std::system_error*>(&e);
    return failure != nullptr && (failure->code() == std::errc::resource_unavailable_try_again ||
                                  failure->code() == std::errc::not_enough_memory);
}
