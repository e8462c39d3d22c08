#pragma once

#include "kit/QxQueue.h"

#include <concepts>
#include <functional>
#include <optional>
#include <utility>

/// Keeps objects for reuse, with whatever memory they own. They are moved in and out, never copied and never reset.
/// A pool belongs to one thread.
template <class T>
class QxObjectPool {
public:
    /// For a `T`, or what a `T` points to, that wants to know when it is taken and returned.
    class IObj {
    public:
        virtual ~IObj() = default;
        virtual void OnPoolSpawn() = 0;
        virtual void OnPoolDespawn() = 0;
    };

    /// Borrows one object for as long as it lives. The pool must outlive it.
    class [[nodiscard]] Scope {
    public:
        explicit Scope(QxObjectPool& pool) : pool(pool), obj(pool.Get()) {}
        Scope(const Scope&) = delete;
        ~Scope() { pool.Put(std::move(obj)); }

        T& Obj() { return obj; }

    private:
        QxObjectPool& pool;
        T obj;
    };

    std::function<T()> factory;

    explicit QxObjectPool(std::function<T()> factory) : factory(std::move(factory)) {}

    /// The object that was returned longest ago, or else a new one.
    T Get() {
        T obj = unused.Count() > 0 ? *unused.Dequeue() : factory();
        Notify(obj, &IObj::OnPoolSpawn);
        return obj;
    }

    void Put(T obj) {
        Notify(obj, &IObj::OnPoolDespawn);
        unused.Enqueue(std::move(obj));
    }

    Scope ScopedObj() { return Scope(*this); }

private:
    static void Notify(T& obj, void (IObj::*notice)()) {
        if constexpr (std::derived_from<T, IObj>) {
            (obj.*notice)();
        } else if constexpr (requires { ((*obj).*notice)(); }) {
            if (obj) {
                ((*obj).*notice)();
            }
        }
    }

    /// Optional, so that a spare slot holds no `T`.
    QxQueue<std::optional<T>> unused;
};
