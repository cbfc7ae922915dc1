#pragma once

#include "core/container/vector.h"
#include "core/string/String8.h"
#include "core/types.h"

// The host's folder operations behind the download folder: recursive listing,
// existence, removal and moves. Paths are UTF-8 texts; no call throws or
// aborts: failures answer false with the system's description of the error.

namespace ZOR
{
namespace FolderItems
{
// Every entry under folder (files and folders, recursively), as paths relative
// to it without a leading separator. False when the folder cannot be read.
bool listTree(const char* folder, vector<String8>& relativePaths);
// Whether something exists at the path.
bool exists(const char* path);
// Whether a regular file exists at the path.
bool isFile(const char* path);
// Removes a file, or a folder with all it holds. On failure 'error' holds the
// reason.
bool removeItem(const char* path, String8& error);
// Moves (renames) an item; an existing file at 'to' is replaced.
bool moveItem(const char* from, const char* to, String8& error);
} // namespace FolderItems
} // namespace ZOR
