#pragma once

#include "core/types.h"

// Process entry services of the Linux shell: the package's resource folder
// (the host's data folder), the application's home folder, and the sound
// engine's two roots. The folders under the home are made by HomeFolders
// (platform/files).

// The sound engine's data root (resource folder + "/") and document root
// (home folder + "/Documents"), set by the process entry before any window
// exists; always zero-terminated.
extern char WWISE_dataRoot[1024];
extern char WWISE_documentRoot[1024];

namespace ZOR
{
namespace ShellProcess
{
// The package's resource folder: the host's data folder, without a trailing '/'.
const char* resourcePath();

// The application's home folder, without a trailing '/'.
const char* homeDirectory();

} // namespace ShellProcess
} // namespace ZOR
