#pragma once

// The game's object factories, filled once per fuzz program: the targets
// that read polymorphic cooked data (events, actor templates and their
// components) create their objects from them.

#include "LKF/Basic/LKF_GameInterface.h"
#include "core/string/String8.h"

namespace ZOR::Fuzz
{
inline void gameFactories()
{
    static const LKF_GameInterface* game = []
    {
        String8::createThreadsData();
        auto* made = new LKF_GameInterface();
        made->initFactories();
        return made;
    }();
    (void)game;
}
} // namespace ZOR::Fuzz
