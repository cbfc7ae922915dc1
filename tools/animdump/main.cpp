#include "animdump/AnimDump.h"

#include "core/string/String8.h"

#include <iostream>

int main(int argc, char** argv)
{
    ZOR::String8::createThreadsData();
    const int result = ZOR::AnimDump::run(argc, argv, std::cout, std::cerr);
    ZOR::String8::deleteThreadsData();
    return result;
}
