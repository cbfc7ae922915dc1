// The main of the library checks probe, compiled as test code: it uses the
// containers' functions correctly, then lets the library side misuse them as
// its argument says ("storage", "elements", "type"). A sanitizer report ends
// the process; "not reported" on stdout means the check was lost.
#include "LibraryChecksProbe.h"

#include <cstdio>
#include <cstring>

using namespace ZOR;
using namespace ZOR::Probe;

int main(int argc, char** argv)
{
    const char* mistake = argc > 1 ? argv[1] : "";
    Numbers numbers;
    numbers.Init(4);
    numbers[3] = 3;
    Holder holder;
    holder.m_values.push_back(10);
    i32 sum = holder.m_values[0] + static_cast<i32>(holder.m_values.find(10)) + numbers[3];
    i32& (FixedArray<i32, 4>::*element)(u32) = &FixedArray<i32, 4>::operator[];
    sum += (holder.m_values.*element)(0);
    Squares squares;
    squares.push_back(Square());
    squares.clear();
    squares.push_back(Square());
    std::printf("the test side ran (%d)\n", sum);
    std::fflush(stdout); // a sanitizer report ends the process without flushing

    if (std::strcmp(mistake, "storage") == 0)
        sum += readPastTheStorage(numbers);
    else if (std::strcmp(mistake, "elements") == 0)
        sum += readPastTheElements(holder, 5);
    else if (std::strcmp(mistake, "type") == 0)
        clearAfterTypeConfusion(squares);
    else
        return 2;
    std::printf("not reported: %s (%d)\n", mistake, sum);
    return 0;
}
