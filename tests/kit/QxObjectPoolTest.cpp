#include "kit/QxObjectPool.h"

#include <gtest/gtest.h>

#include <string>

namespace {

/// Pooled by value and by pointer.
struct Noticing : QxObjectPool<Noticing>::IObj, QxObjectPool<std::unique_ptr<Noticing>>::IObj {
    std::string Notices;

    void OnPoolSpawn() override { Notices += "+"; }
    void OnPoolDespawn() override { Notices += "-"; }
};

} // namespace

TEST(QxObjectPool, HandsOutWhatCameBackFirstBeforeItMakesMore) {
    int made = 0;
    QxObjectPool<std::unique_ptr<int>> pool([&] { return std::make_unique<int>(++made); });
    {
        auto outer = pool.ScopedObj();
        auto inner = pool.ScopedObj();
        EXPECT_EQ(*inner.Obj(), 2);
    }
    EXPECT_EQ(*pool.Get(), 2);
    EXPECT_EQ(*pool.Get(), 1);
    EXPECT_EQ(*pool.Get(), 3);
}

TEST(QxObjectPool, TellsAnObjectWhenItIsTakenAndReturned) {
    QxObjectPool<Noticing> values([] { return Noticing(); });
    values.Put(values.Get());
    EXPECT_EQ(values.Get().Notices, "+-+");

    QxObjectPool<std::unique_ptr<Noticing>> pointers([] { return std::make_unique<Noticing>(); });
    pointers.Put(pointers.Get());
    EXPECT_EQ(pointers.Get()->Notices, "+-+");
}
