/*
 * Keeps the process's one messaging service in a function-local static, which `Current` fills with
 * the desktop service whenever it finds it empty.
 */
#include "shell/services/Messaging.h"

#include "shell/services/DesktopMessaging.h"

#include <utility>

namespace {

std::shared_ptr<Messaging>& InUse() {
    static std::shared_ptr<Messaging> service;
    return service;
}

} // namespace

std::shared_ptr<Messaging> Messaging::Current() {
    if (!InUse()) {
        InUse() = std::make_shared<DesktopMessaging>();
    }
    return InUse();
}

void Messaging::Use(std::shared_ptr<Messaging> service) {
    InUse() = std::move(service);
}
