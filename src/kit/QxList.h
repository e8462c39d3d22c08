#pragma once

#include "engine/core/Errors.h"
#include "kit/detail/IndexIterator.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <span>
#include <utility>
#include <vector>

/// A list that may be added to while it is walked, by index or by iterator; the walk then visits the new items too.
///
/// The capacity runs 32, 64, 128, ... Growing adds a block and moves nothing, so a reference to an item outlasts any
/// `Add`. A removal moves the later items down, which makes a walk under way skip one.
template <class T>
class QxList {
public:
    using value_type = T;

    QxList() = default;
    QxList(QxList&& other) noexcept : buffer(std::move(other.buffer)), size(std::exchange(other.size, 0)) {}

    QxList& operator=(QxList other) noexcept {
        std::swap(buffer, other.buffer);
        std::swap(size, other.size);
        return *this;
    }

    int Count() const { return size; }
    int Capacity() const { return buffer.empty() ? 0 : FirstCapacity << (buffer.size() - 1); }

    /// Checked against the capacity, not the count: callers stay below `Count()`.
    T& operator[](int index) { return Slot(index); }
    const T& operator[](int index) const { return Slot(index); }

    auto begin() { return QxDetail::IndexIterator(*this); }
    auto begin() const { return QxDetail::IndexIterator(*this); }
    std::default_sentinel_t end() const { return {}; }

    void Add(T item) {
        if (size == Capacity()) {
            AllocateMore();
        }
        Slot(size) = std::move(item);
        ++size;
    }

    void AddRange(std::span<const T> items) {
        for (const T& item : items) {
            Add(item);
        }
    }

    void Insert(int index, T item) {
        if (index < 0 || index > size) {
            throw Engine::ArgumentOutOfRangeError();
        }
        Add(T());
        for (int i = size - 1; i > index; --i) {
            Slot(i) = std::move(Slot(i - 1));
        }
        Slot(index) = std::move(item);
    }

    /// Removes the first item that equals `item`, if there is one.
    void Remove(const T& item) { RemoveAt(Find(item)); }

    /// Does nothing for an index past the last item.
    void RemoveAt(int index) { RemoveManyAt(index, 1); }

    /// Does nothing unless the whole range lies within the list.
    void RemoveManyAt(int index, int count) {
        if (index < 0) {
            throw Engine::IndexOutOfRangeError();
        }
        if (count <= 0 || count > size - index) {
            return;
        }
        for (int i = index; i < size; ++i) {
            Slot(i) = count < size - i ? std::move(Slot(i + count)) : T();
        }
        size -= count;
    }

    bool Contains(const T& item) const { return Find(item) < size; }

    std::vector<T> ToArray() const {
        std::vector<T> items;
        items.reserve(size);
        std::ranges::copy(*this, std::back_inserter(items));
        return items;
    }

    /// Keeps the buffer and what is in it: the old items live until they are overwritten.
    void Clear() { size = 0; }

    /// Empties the list and frees the buffer.
    void Release() { *this = {}; }

private:
    static constexpr int FirstCapacity = 32;

    void AllocateMore() { buffer.push_back(std::make_unique<T[]>(std::max(Capacity(), FirstCapacity))); }

    T& Slot(int index) const {
        if (index < 0 || index >= Capacity()) {
            throw Engine::IndexOutOfRangeError();
        }
        const auto slot = static_cast<unsigned>(index);
        const auto block = std::bit_width(slot / FirstCapacity);
        return buffer[block][block == 0 ? slot : slot - std::bit_floor(slot)];
    }

    /// `size` when there is no such item.
    int Find(const T& item) const {
        int index = 0;
        while (index < size && Slot(index) != item) {
            ++index;
        }
        return index;
    }

    /// Blocks of 32, 32, 64, 128, ... slots, so that each but the first starts at a power of two.
    std::vector<std::unique_ptr<T[]>> buffer;
    int size = 0;
};
