#include "widgets/InitOrder.h"

#include <algorithm>

Engine::Routine InitOrder::CoroWaitForStep(int step) {
    {
        const Engine::Ref<InitOrder> counter = Instance();
        counter->maxStep = std::max(counter->maxStep, step);
    }
    // The counter is looked up anew every frame: a scene change may have replaced it.
    while (Instance()->step < step) {
        co_yield Engine::NextFrame{};
    }
}

void InitOrder::Start() {
    QxSingleton::Start();
    StartRoutine(Count());
}

Engine::Routine InitOrder::Count() {
    while (maxStep == 0) {
        co_yield Engine::NextFrame{};
    }
    while (step < maxStep) {
        co_yield Engine::NextFrame{};
        ++step;
    }
    step = maxStep;
}
