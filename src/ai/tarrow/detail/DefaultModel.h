#pragma once

#include "ai/tarrow/Model.h"

#include <memory>

namespace Tarrow::Detail {

/// The model an agent was given, or a default one in place of none.
inline std::shared_ptr<Model> OrDefault(std::shared_ptr<Model> model) {
    return model ? std::move(model) : std::make_shared<Model>();
}

} // namespace Tarrow::Detail
