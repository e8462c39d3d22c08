#include "kit/QxList.h"

#include <gmock/gmock.h>

#include <climits>
#include <numeric>
#include <ranges>

using testing::ElementsAre;

namespace {

static_assert(std::ranges::forward_range<QxList<int>> && std::ranges::forward_range<const QxList<int>>);

QxList<int> ListOf(const std::vector<int>& items) {
    QxList<int> list;
    list.AddRange(items);
    return list;
}

} // namespace

TEST(QxList, DoublesFrom32AndKeepsItsBufferUntilReleased) {
    std::vector<int> items(300);
    std::iota(items.begin(), items.end(), 1);
    QxList<int> list;
    for (const int item : items) {
        list.Add(item);
        ASSERT_EQ(list.Capacity(), std::bit_ceil<unsigned>(std::max(item, 32)));
    }
    EXPECT_EQ(list.ToArray(), items);

    list.Clear();
    EXPECT_FALSE(list.Contains(1));
    EXPECT_EQ(list.Capacity(), 512);
    list.Release();
    list.Add(1);
    EXPECT_EQ(list.Capacity(), 32);
}

TEST(QxList, InsertsAndRemovesInPlace) {
    QxList<int> list = ListOf({10, 20, 10});
    list.Insert(0, 5);
    list.Insert(4, 30);
    EXPECT_THAT(list.ToArray(), ElementsAre(5, 10, 20, 10, 30));
    list.Remove(list[3]);
    EXPECT_THAT(list.ToArray(), ElementsAre(5, 20, 10, 30));
    list.RemoveManyAt(1, 2);
    EXPECT_THAT(list.ToArray(), ElementsAre(5, 30));
    EXPECT_TRUE(list.Contains(30));
    list.RemoveManyAt(0, 2);
    EXPECT_EQ(list.Count(), 0);
}

TEST(QxList, MisuseChangesNothing) {
    QxList<int> list = ListOf({10, 20, 30});
    list.Remove(0);
    list.RemoveAt(3);
    for (const auto& [index, count] : {std::pair{2, 2}, {1, 0}, {1, -1}, {INT_MAX, INT_MAX}}) {
        list.RemoveManyAt(index, count);
    }
    EXPECT_THROW(list.RemoveAt(-1), Engine::IndexOutOfRangeError);
    EXPECT_THROW(list.Insert(-1, 0), Engine::ArgumentOutOfRangeError);
    EXPECT_THROW(list.Insert(4, 0), Engine::ArgumentOutOfRangeError);
    EXPECT_THROW(list[-1], Engine::IndexOutOfRangeError);
    EXPECT_THROW(list[32], Engine::IndexOutOfRangeError);
    EXPECT_THROW(QxList<int>()[0], Engine::IndexOutOfRangeError);
    list[31] = 7;
    EXPECT_THAT(list.ToArray(), ElementsAre(10, 20, 30));
}

TEST(QxList, AWalkSeesWhatIsAddedAndItsItemStaysWhereItIs) {
    QxList<std::unique_ptr<int>> list;
    list.Add(std::make_unique<int>(0));
    int visited = 0;
    for (const auto& item : list) {
        list.Add(std::make_unique<int>(*item + 1));
        ASSERT_EQ(&item, &list[visited]);
        ASSERT_EQ(*item, visited);
        if (++visited == 100) {
            list.Release();
        }
    }
    EXPECT_EQ(visited, 100);
}
