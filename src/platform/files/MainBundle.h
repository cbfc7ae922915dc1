#pragma once

#include "core/types.h"

// The application package's resources on this host. The package is a data
// folder given at process start; a resource (name, extension, subdirectory)
// is the regular file <data>/<subdirectory>/<name>.<extension> (no '.' and no
// extension when the extension is empty). Names, extensions and
// subdirectories holding a ".." component, or written as absolute paths, are
// refused, so a lookup never leaves the data folder.
//
// findResource has the shape of the core's resource-lookup hook
// (DeviceFolders::setResourceLookup); the process entry calls install with
// the data folder so that hwFile finds the package's files.

namespace ZOR
{
class String8;

namespace MainBundle
{
// Largest full path answered, terminator included.
constexpr u32 MaxPathLength = 2048;

// Sets the data folder (a trailing '/' is optional). Null or empty: no
// package, every lookup fails. A folder too long for a path is refused with a
// log line and leaves no package.
void setResourceFolder(const char* folder);
// Sets the data folder and makes findResource the core's resource lookup;
// a null or empty folder removes both.
void install(const char* folder);
// The data folder without trailing '/' ("" when none).
void getResourceFolder(String8& out);
// A second folder, searched for the resources the data folder lacks (the
// host's built-in shader groups when a data folder has none). Null or empty:
// none.
void setFallbackFolder(const char* folder);

// True with fullPath = the file's path when the package (or else the
// fallback folder) holds the resource; false with fullPath emptied otherwise.
bool findResource(const char* name, const char* extension, const char* subdirectory, String8& fullPath);

// The application's localised string tables: "Localizable.json" (a JSON
// object from keys to texts) in the folder "<language>.lproj" of the package.
constexpr u32 MaxStringTableBytes = 256 * 1024;
// The localised text of a key: from the table of the first preferred
// language, else of that language without its region, else of "en"; the key
// itself when none has a text for it (a missing, unreadable or oversized
// table counts as none, with a log line).
void localizedStringForKey(const char* key, String8& out);
// The text of a key in a table's bytes; false when the bytes are no JSON
// object or hold no text under the key.
[[nodiscard]] bool readStringTable(const char* bytes, u32 length, const char* key, String8& out);
} // namespace MainBundle
} // namespace ZOR
