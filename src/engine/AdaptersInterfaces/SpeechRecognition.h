#pragma once

#include "core/types.h"

// Speech commands. Gameplay code may enable commands and ask whether one was
// raised; this platform has no speech input, so no command ever fires.

namespace ZOR
{
class SpeechRecognition
{
public:
    enum Cmd : u32
    {
        Cmd_None = 0,
    };

    static void enableCmd(u32 cmd, bool enable)
    {
        (void)cmd;
        (void)enable;
    }
    static bool isCmdRaised(Cmd cmd)
    {
        (void)cmd;
        return false;
    }
};
} // namespace ZOR
