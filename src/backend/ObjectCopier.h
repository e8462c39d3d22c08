#pragma once

#include "backend/detail/Shapes.h"

#include <map>
#include <memory>
#include <string>
#include <type_traits>

namespace ObjectCopier {
namespace Detail {

/// Points every `std::shared_ptr` inside a value at a copy of its target, made once for each target.
class Unsharer {
public:
    template <class T>
    void Visit(T& value) {
        namespace Shapes = Json::Detail;
        if constexpr (Shapes::IsA<T, std::shared_ptr>) {
            Unshare(value);
        } else if constexpr (Shapes::IsA<T, std::optional>) {
            if (value) {
                Visit(*value);
            }
        } else if constexpr (Shapes::Resizable<T> || Shapes::IsStdArray<T>) {
            for (auto& element : value) {
                Visit(element);
            }
        } else if constexpr (Shapes::Record<T>) {
            Shapes::ForEachField(value, [&](std::string_view, auto& field) { Visit(field); });
        } else {
            static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string>,
                          "The type must be serializable.");
        }
    }

private:
    template <class T>
    void Unshare(std::shared_ptr<T>& pointer) {
        if (!pointer) {
            return;
        }
        std::shared_ptr<void>& copy = copies[pointer.get()];
        if (!copy) {
            copy = std::make_shared<T>(*pointer);
            Visit(*static_cast<T*>(copy.get()));
        }
        pointer = std::static_pointer_cast<T>(copy);
    }

    std::map<const void*, std::shared_ptr<void>> copies;
};

} // namespace Detail

/// A copy that shares nothing with its source. What is shared within the source stays shared within the copy.
template <class T>
T Clone(const T& source) {
    T copy = source;
    Detail::Unsharer().Visit(copy);
    return copy;
}

} // namespace ObjectCopier
