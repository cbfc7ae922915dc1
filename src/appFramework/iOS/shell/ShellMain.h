#pragma once

#include "appFramework/hooks/ShellMainHooks.h"

// The process entry of the shell: prepares the folders the sound engine and
// the engine need, then hands the process to the application loop with the
// application delegate. The host's options (ShellPlatform::options()) say
// where the package and the home are, which device to be and how to run.

namespace ZOR
{
// Runs the application; returns the application loop's result (0 when the
// run ended as asked), or 1 when the script cannot be loaded.
int iOSMain(int argc, char** argv);
} // namespace ZOR
