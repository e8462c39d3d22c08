#pragma once

#include "engine/core/Component.h"
#include "engine/graphics/Contacts.h"

/// Logs every contact its object hears of, to find out which shapes touch: "<contact> <what it carries>".
class QxCollisionFinderHelper : public Engine::Component, public Engine::ContactListener {
public:
    void OnContact(Engine::ContactKind kind, const Engine::ContactData& data) override;
};
