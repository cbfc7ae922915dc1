#pragma once

// Checks on file names that come from data, options or downloads before they
// are appended to a folder: a name that climbs out of the folder or names a
// place of its own must not reach the file system.

namespace ZOR::RelativeName
{
// True when one of the name's components ('/' or '\\' separated) is "..".
bool hasDotDotComponent(const char* name);

// True for "/x", "\\x" and the drive-letter form "c:x".
bool isAbsolute(const char* name);
} // namespace ZOR::RelativeName
