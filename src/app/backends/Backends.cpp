#include "app/backends/Backends.h"

#include "backend/Factory.h"
#include "config/Settings.h"
#include "rules/SOFields.h"
#include "server/local/Factory.h"
#include "server/validation/CommandProcessor.h"
#include "tutorial/BackendTutorial.h"

#include <memory>
#include <vector>

namespace Backends {
namespace {

std::unique_ptr<Tovaro::BackendAbstract> WrapForTheTutorial(std::unique_ptr<Tovaro::BackendAbstract> main) {
    return std::make_unique<BackendTutorial>(std::move(main));
}

} // namespace

TApi::Backends MakeLocal(const Tovaro::Game& game) {
    // Read here, on the main thread; the worker only reads its own copy.
    auto validate = [fields = SOFields::Load().ActiveFields()](const Tovaro::JsonRequest& request,
                                                               const Tovaro::Game& served) {
        return CommandProcessor::Process(request, served, fields);
    };
    return {
        .Main = Factory::BootstrapLocal(game, std::move(validate)),
        .Tracking = Factory::BootstrapTracking(game, {.TRACK_URL = Settings::Current()->TrackUrl}),
        .Wrap = WrapForTheTutorial,
    };
}

void StartLocal() {
    TApi::Initialise(Settings::Current()->GameId, MakeLocal);
}

} // namespace Backends
