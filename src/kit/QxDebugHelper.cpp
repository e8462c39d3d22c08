#include "kit/QxDebugHelper.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/graphics/Camera.h"

void QxDebugHelper::Add(Engine::Vec3 a, Engine::Vec3 b, Engine::Color color, float time) {
    if (!instance) {
        const auto mainCamera = Engine::Camera::Main();
        const auto camera = mainCamera ? mainCamera : Engine::Scene::Find<Engine::Camera>();
        if (!camera) {
            return;
        }
        instance = camera->Object().AddComponent<QxDebugHelper>();
    }
    const DebugLine line{.Line = {a, b, color}, .DeathTime = Engine::Time::Now() + time};
    if (instance->freeIdxs.Count() > 0) {
        instance->lines[instance->freeIdxs.Dequeue()] = line;
    } else {
        instance->lines.Add(line);
    }
}

void QxDebugHelper::Start() {
    if (!LineMat) {
        LineMat = Engine::Material::Find("DebugLineMat");
    }
}

void QxDebugHelper::DrawDebugLines(std::vector<Engine::DebugLine>& drawn) {
    if (!LineMat) {
        return;
    }
    for (int i = 0; i < lines.Count(); ++i) {
        DebugLine& slot = lines[i];
        if (slot.IsFree) {
            continue;
        }
        if (slot.DeathTime > Engine::Time::Now()) {
            drawn.push_back(slot.Line);
        } else {
            slot.IsFree = true;
            freeIdxs.Enqueue(i);
        }
    }
    if (freeIdxs.Count() == lines.Count()) {
        lines.Clear();
        freeIdxs.Clear();
    }
}
