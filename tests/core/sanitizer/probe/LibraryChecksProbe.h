#pragma once

// The library checks probe (see ../LibraryChecks_test.cpp): project
// containers that its library side, compiled as the libraries are, misuses,
// and that its main, compiled as test code, also uses (correctly), so that
// the program holds both copies of their functions.

#include "core/container/FixedArray.h"
#include "core/container/vector.h"

namespace ZOR::Probe
{
struct Shape
{
    virtual ~Shape() = default;
    virtual i32 sides() const { return 0; }
    i32 m_id = 0;
};

struct Square : Shape
{
    i32 sides() const override { return 4; }
};

struct Circle : Shape
{
    i32 sides() const override { return 1; }
};

using Squares = vector<Square>;
using Numbers = vector<i32>;

struct Holder
{
    FixedArray<i32, 4> m_values;
    i32 m_after = 0;
};

// Library side. Each makes one mistake that a sanitizer must report.
i32 readPastTheStorage(Numbers& numbers);           // one element past the heap storage
i32 readPastTheElements(Holder& holder, u32 index); // an index past the in-object array
void clearAfterTypeConfusion(Squares& squares);     // a Circle destroyed as a Square
} // namespace ZOR::Probe
