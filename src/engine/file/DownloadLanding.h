#pragma once

// Background downloads land in the downloaded-data folder under a temporary
// name, the file's own name followed by this suffix. The owner of the
// download checks the landed file and only then renames it into place, so a
// file under its own name is never one that nobody checked.

namespace ZOR
{
inline constexpr const char DownloadLandingSuffix[] = ".landing";
} // namespace ZOR
