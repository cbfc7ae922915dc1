#include "LKF/Basic/LKF_ItemTypeRules.h"

namespace ZOR::ItemTypeRules
{
namespace
{
constexpr u32 Dog = 0x01u;
constexpr u32 Player = 0x02u;

template <u32 N>
bool isOneOf(u32 value, const u32 (&values)[N])
{
    for (u32 v : values)
    {
        if (v == value)
            return true;
    }
    return false;
}
} // namespace

bool isThrowable(u32 itemType)
{
    static constexpr u32 types[] = {1, 2, 7, 28, 29, 30, 31, 32, 35};
    return isOneOf(itemType, types);
}

bool canBeKeptAtWaist(u32 itemType)
{
    static constexpr u32 types[] = {4, 13, 17, 18};
    return !isOneOf(itemType, types);
}

u32 pickUpMask(u32 itemType)
{
    static constexpr u32 both[] = {10, 23, 28, 29, 30, 31, 35, 56};
    switch (itemType)
    {
    case 2:
        return 27;
    case 6:
        return 1;
    case 7:
        return 11;
    case 8:
        return 7;
    case 58:
        return 6;
    default:
        return isOneOf(itemType, both) ? 3u : 9u;
    }
}

u32 computeMask(u32 kind, u32 itemType, u32 customMask, bool playerBit, bool heavy)
{
    u32 mask = Player;
    switch (kind)
    {
    case 8:
        // Type 1 takes the custom mask as it is; the player bit goes on the
        // table value only.
        if (itemType == 1)
            mask = customMask;
        else
            mask = pickUpMask(itemType) | (playerBit ? Player : 0u);
        break;
    case 9:
    {
        static constexpr u32 custom[] = {6, 20, 25, 26};
        mask = isOneOf(itemType, custom) ? customMask : Player;
        break;
    }
    case 10:
        mask = 17;
        break;
    case 11:
        mask = Player;
        break;
    case 14:
    case 15:
    case 16:
    case 20:
    case 21:
        mask = Dog;
        break;
    case 17:
    {
        static constexpr u32 player[] = {16, 22, 47, 48};
        mask = isOneOf(itemType, player) ? Player : (itemType == 21 ? Dog : 0u);
        break;
    }
    case 18:
        mask = 0;
        break;
    case 22:
        mask = Dog | Player;
        break;
    default:
        break;
    }
    if (heavy && kind != 22)
        mask &= ~Dog;
    return mask;
}

bool highlightsActor(u32 kind)
{
    static constexpr u32 plain[] = {10, 11, 15, 16, 18};
    return !isOneOf(kind, plain);
}

PriorityRule priorityRule(u32 itemType, u32& value)
{
    struct Row
    {
        u32 priority;
        u32 types[9];
        u32 count;
    };
    static constexpr Row fixed[] = {
        {1, {0, 11, 25}, 3},
        {10, {21}, 1},
        {15, {49}, 1},
        {20, {6, 12, 24, 26, 27, 50, 53, 54, 57}, 9},
        {30, {8, 58}, 2},
        {50, {17, 18, 55}, 3},
        {60, {5, 13, 20, 51}, 4},
        {70, {14, 33}, 2},
        {80, {15}, 1},
        {88, {9, 16, 22, 47, 48}, 5},
        {110, {52}, 1},
        {5, {60}, 1},
    };
    value = 0;
    if (itemType > 60)
        return PriorityRule::Fixed;
    for (const Row& row : fixed)
    {
        for (u32 i = 0; i < row.count; ++i)
        {
            if (row.types[i] == itemType)
            {
                value = row.priority;
                return PriorityRule::Fixed;
            }
        }
    }
    if (itemType == 34)
        return PriorityRule::Receiver;
    static constexpr u32 lighter[] = {1, 28, 29, 30, 31, 32, 35};
    value = isOneOf(itemType, lighter) ? 90u : 100u;
    return PriorityRule::HeldItem;
}
} // namespace ZOR::ItemTypeRules
