#pragma once

#include "engine/core/Errors.h"
#include "kit/detail/IndexIterator.h"

#include <memory>
#include <utility>

/// First in, first out, over a ring that grows by 8 slots and never shrinks: once at its working size it allocates no
/// more. A walk visits the items that are enqueued during it, but growth moves them, so keep no reference across one.
template <class T>
class QxQueue {
public:
    using value_type = T;

    QxQueue() = default;
    QxQueue(QxQueue&& other) noexcept { Swap(other); }

    QxQueue& operator=(QxQueue other) noexcept {
        Swap(other);
        return *this;
    }

    int Count() const { return count; }
    int Capacity() const { return capacity; }

    /// The head is at 0. Checked against the capacity, not the count: callers stay below `Count()`.
    T& operator[](int index) { return Slot(index); }
    const T& operator[](int index) const { return Slot(index); }

    auto begin() { return QxDetail::IndexIterator(*this); }
    auto begin() const { return QxDetail::IndexIterator(*this); }
    std::default_sentinel_t end() const { return {}; }

    void Enqueue(T item) {
        ResizeIfNecessary();
        Slot(count) = std::move(item);
        ++count;
    }

    /// Like `Peek` and `Last`, an `InvalidOperationError` on an empty queue.
    T Dequeue() {
        RequireItem();
        T item = std::move(Slot(0));
        nextDequeue = (nextDequeue + 1) % capacity;
        --count;
        return item;
    }

    const T& Peek() const {
        RequireItem();
        return Slot(0);
    }

    const T& Last() const {
        RequireItem();
        return Slot(count - 1);
    }

    /// Keeps the buffer and what is in it: the old items live until they are overwritten.
    void Clear() { nextDequeue = count = 0; }

private:
    static constexpr int CHUNK_SIZE = 8;

    void ResizeIfNecessary() {
        if (count < capacity) {
            return;
        }
        auto larger = std::make_unique<T[]>(capacity + CHUNK_SIZE);
        for (int i = 0; i < count; ++i) {
            larger[i] = std::move(Slot(i));
        }
        buffer = std::move(larger);
        capacity += CHUNK_SIZE;
        nextDequeue = 0;
    }

    T& Slot(int index) const {
        if (index < 0 || index >= capacity) {
            throw Engine::IndexOutOfRangeError();
        }
        return buffer[(nextDequeue + index) % capacity];
    }

    void RequireItem() const {
        if (count == 0) {
            throw Engine::InvalidOperationError();
        }
    }

    void Swap(QxQueue& other) noexcept {
        std::swap(buffer, other.buffer);
        std::swap(capacity, other.capacity);
        std::swap(nextDequeue, other.nextDequeue);
        std::swap(count, other.count);
    }

    std::unique_ptr<T[]> buffer;
    int capacity = 0;
    /// The slot of the head.
    int nextDequeue = 0;
    int count = 0;
};
