/*
 * Holds a few values of independent types as public fields and joins their text forms through one
 * shared helper. The general template is only declared, so any count other than two, three or four
 * fails to compile.
 */
#pragma once

#include "kit/detail/TextForm.h"

#include <string>

/// A plain record of two, three or four values. Its text form is "<3,4>".
template <class... Fields>
struct QxTuple;

// Deduction looks at the general template, which has no body, so this guide is what lets
// `QxTuple{3, 4}` become `QxTuple<int, int>`.
template <class... Fields>
QxTuple(Fields...) -> QxTuple<Fields...>;

namespace QxDetail {

std::string TupleText(const auto& first, const auto&... others) {
    // The fold runs from the left: "<3", then "<3,4", then the closing bracket. An absent value
    // leaves its place empty, as in "<3,>".
    return (("<" + TextForm(first)) + ... + ("," + TextForm(others))) + ">";
}

} // namespace QxDetail

template <class A, class B>
struct QxTuple<A, B> {
    A a{};
    B b{};

    const A& x() const { return a; }
    const B& y() const { return b; }
    std::string ToString() const { return QxDetail::TupleText(a, b); }
};

template <class A, class B, class C>
struct QxTuple<A, B, C> {
    A a{};
    B b{};
    C c{};

    const A& x() const { return a; }
    const B& y() const { return b; }
    const C& z() const { return c; }
    std::string ToString() const { return QxDetail::TupleText(a, b, c); }
};

template <class A, class B, class C, class D>
struct QxTuple<A, B, C, D> {
    A a{};
    B b{};
    C c{};
    D d{};

    std::string ToString() const { return QxDetail::TupleText(a, b, c, d); }
};
