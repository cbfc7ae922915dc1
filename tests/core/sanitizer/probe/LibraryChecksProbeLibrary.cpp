// The library side of the library checks probe: compiled with the libraries'
// options, every sanitizer check on.
#include "LibraryChecksProbe.h"

#include <new>

namespace ZOR::Probe
{
i32 readPastTheStorage(Numbers& numbers)
{
    return numbers[numbers.size()];
}

i32 readPastTheElements(Holder& holder, u32 index)
{
    // Called through a member pointer, so the probe uses the out-of-line copy
    // of the operator rather than one inlined here.
    i32& (FixedArray<i32, 4>::*element)(u32) = &FixedArray<i32, 4>::operator[];
    return (holder.m_values.*element)(index);
}

void clearAfterTypeConfusion(Squares& squares)
{
    static_assert(sizeof(Circle) == sizeof(Square));
    squares[0].~Square();
    ::new (static_cast<void*>(squares.data())) Circle;
    squares.clear();
}
} // namespace ZOR::Probe
