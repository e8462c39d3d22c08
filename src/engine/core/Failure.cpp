/*
 * Makes sure a failure is built around a real exception and reads its text by throwing it again,
 * as an exception_ptr gives no direct access.
 */
#include "engine/core/Failure.h"

#include "engine/core/Errors.h"

namespace Engine {

Failure::Failure(std::exception_ptr caught) : exception(std::move(caught)) {
    // Outside a catch, std::current_exception is null, and rethrowing null is undefined.
    if (!exception) {
        throw InvalidOperationError("no exception is being handled");
    }
}

std::string Failure::Message() const {
    try {
        Rethrow();
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown failure";
    }
}

} // namespace Engine
