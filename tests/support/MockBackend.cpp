#include "support/MockBackend.h"

// Out of line: the mocked operations make these the costliest code to compile, once rather than in every test.
MockBackend::MockBackend(Tovaro::Game game) : BackendAbstract(std::move(game)) {
    ON_CALL(*this, GetGame()).WillByDefault(testing::Return(this->game));
}

MockBackend::~MockBackend() = default;
