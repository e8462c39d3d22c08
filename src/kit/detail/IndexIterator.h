#pragma once

#include <cstddef>
#include <iterator>

namespace QxDetail {

/// Walks a container by position and asks for its count at every step, so that no change to it can leave this dangling.
template <class Container>
class IndexIterator {
public:
    using value_type = typename Container::value_type;
    using difference_type = std::ptrdiff_t;

    IndexIterator() = default;
    explicit IndexIterator(Container& container) : container(&container) {}

    auto& operator*() const { return (*container)[index]; }
    auto* operator->() const { return &**this; }
    bool operator==(const IndexIterator&) const = default;
    bool operator==(std::default_sentinel_t) const { return index >= container->Count(); }

    IndexIterator& operator++() {
        ++index;
        return *this;
    }

    IndexIterator operator++(int) {
        const IndexIterator before = *this;
        ++index;
        return before;
    }

private:
    Container* container = nullptr;
    int index = 0;
};

} // namespace QxDetail
