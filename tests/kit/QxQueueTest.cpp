#include "kit/QxQueue.h"

#include <gtest/gtest.h>

TEST(QxQueue, KeepsItsOrderWhileItWrapsAndGrowsByEight) {
    QxQueue<int> queue;
    int head = 0;
    int tail = 0;
    const struct {
        int Dequeues, Enqueues, Capacity;
    } rounds[] = {{0, 8, 8}, {5, 5, 8}, {0, 1, 16}, {9, 16, 16}, {3, 4, 24}};
    for (const auto& round : rounds) {
        for (int i = 0; i < round.Dequeues; ++i) {
            ASSERT_EQ(queue.Dequeue(), head++);
        }
        for (int i = 0; i < round.Enqueues; ++i) {
            queue.Enqueue(tail++);
        }
        EXPECT_EQ(queue.Capacity(), round.Capacity);
        EXPECT_EQ(queue.Peek(), head);
        EXPECT_EQ(queue[1], head + 1);
        EXPECT_EQ(queue.Last(), tail - 1);
    }

    for (const int item : queue) {
        ASSERT_EQ(item, head++);
        if (head == 20) {
            queue.Enqueue(tail++);
        }
    }
    EXPECT_EQ(head, tail);

    queue.Clear();
    EXPECT_EQ(queue.Count(), 0);
    EXPECT_EQ(queue.Capacity(), 24);
}

TEST(QxQueue, RefusesToReachOutsideItself) {
    QxQueue<int> queue;
    EXPECT_THROW(queue.Dequeue(), Engine::InvalidOperationError);
    EXPECT_THROW(queue[0], Engine::IndexOutOfRangeError);

    queue.Enqueue(1);
    queue.Dequeue();
    EXPECT_THROW(queue.Peek(), Engine::InvalidOperationError);
    EXPECT_THROW(queue.Last(), Engine::InvalidOperationError);
    EXPECT_THROW(queue[-1], Engine::IndexOutOfRangeError);
    EXPECT_THROW(queue[8], Engine::IndexOutOfRangeError);
}
