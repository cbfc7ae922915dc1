#pragma once

#include "core/types.h"

// The playable characters: the index of a character in the player's list of
// character descriptions (data). Default stands for the character that the
// caller configures (a swapper's own, the game's first).

namespace ZOR
{
enum e_LKF_MainChar : i32
{
    MainChar1 = 1,
    MainChar2 = 2,
    MainChar3 = 3,
    MainChar4 = 4,
    MainChar5 = 5,
    MainChar6 = 6,
    MainChar7 = 7,
    MainChar8 = 8,
    MainChar9 = 9,
    MainChar10 = 10,
    MainChar11 = 11,
    MainChar12 = 12,
    MainChar13 = 13,
    MainChar_Default = -1,
};
} // namespace ZOR
