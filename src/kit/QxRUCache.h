#pragma once

#include "engine/core/Errors.h"
#include "kit/QxList.h"

#include <concepts>

/// A cache of a few entries, searched in line. Once full it overwrites them in rotation, however often they were used.
template <class TKey, class TValue>
class QxRUCache {
public:
    explicit QxRUCache(int cacheCapacity) : cacheCapacity(cacheCapacity) {
        if (cacheCapacity < 1) {
            throw Engine::ArgumentOutOfRangeError("a cache needs room for an entry");
        }
    }

    /// `callback` computes the value on a miss.
    TValue Get(const TKey& key, std::invocable<const TKey&> auto&& callback) {
        for (const Entry& entry : cache) {
            if (entry.Key == key) {
                return entry.Value;
            }
        }
        TValue value = callback(key);
        if (cache.Count() < cacheCapacity) {
            cache.Add({key, value});
        } else {
            cache[nextAddIndex] = {key, value};
            nextAddIndex = (nextAddIndex + 1) % cacheCapacity;
        }
        return value;
    }

    /// Once the cache is full again, the rotation goes on where it stood.
    void Clear() { cache.Clear(); }

private:
    struct Entry {
        TKey Key;
        TValue Value;
    };

    int cacheCapacity;
    QxList<Entry> cache;
    int nextAddIndex = 0;
};
