#include "engine/actors/ColorAlphaReceivers.h"

namespace ZOR
{
namespace
{
ColorAlphaReceiver s_receivers[MaxColorAlphaReceivers];
u32 s_receiverCount = 0;
} // namespace

bool addColorAlphaReceiver(const ColorAlphaReceiver& receiver)
{
    if (receiver.classId == 0)
        return false;
    for (u32 i = 0; i < s_receiverCount; ++i)
    {
        if (s_receivers[i].classId == receiver.classId)
        {
            s_receivers[i] = receiver;
            return true;
        }
    }
    if (s_receiverCount >= MaxColorAlphaReceivers)
        return false;
    s_receivers[s_receiverCount++] = receiver;
    return true;
}

void removeColorAlphaReceiver(u32 classId)
{
    for (u32 i = 0; i < s_receiverCount; ++i)
    {
        if (s_receivers[i].classId == classId)
        {
            for (u32 j = i + 1; j < s_receiverCount; ++j)
                s_receivers[j - 1] = s_receivers[j];
            --s_receiverCount;
            s_receivers[s_receiverCount] = ColorAlphaReceiver();
            return;
        }
    }
}

u32 getColorAlphaReceiverCount()
{
    return s_receiverCount;
}

const ColorAlphaReceiver& getColorAlphaReceiver(u32 index)
{
    return s_receivers[index < s_receiverCount ? index : 0];
}
} // namespace ZOR
