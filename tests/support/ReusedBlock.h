#pragma once

// A release allocator hands a freed block to the next allocation of its size;
// the sanitizer build never does. A class deriving from ReusedBlock<T> is
// always allocated in T's one static block, so a test can show that a stale
// pointer or reference never reaches the object created after it at the same
// address.

#include <gtest/gtest.h>

#include <cstddef>
#include <new>

namespace ZOR::Test
{
template <class T>
struct ReusedBlock
{
    static void* operator new(std::size_t size)
    {
        if (s_taken || size > sizeof(s_block))
        {
            ADD_FAILURE() << "the reused block is taken or too small";
            return ::operator new(size);
        }
        s_taken = true;
        return s_block;
    }
    static void operator delete(void* block)
    {
        if (block == s_block)
            s_taken = false;
        else
            ::operator delete(block);
    }

    alignas(std::max_align_t) static inline unsigned char s_block[1024];
    static inline bool s_taken = false;
};
} // namespace ZOR::Test
