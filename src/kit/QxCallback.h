#pragma once

#include <functional>

/// A listener of the message bus. Two callbacks are of one kind only if their argument types are the very same.
template <class... Args>
using QxCallback = std::function<void(Args...)>;
