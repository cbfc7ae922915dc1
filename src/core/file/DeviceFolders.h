#pragma once

#include "core/types.h"

// Where the device keeps the game's files, as the core's file layer sees it.
//
// The device information (the application home and the Documents and
// Application Support folders derived from it) lives above the core, and the
// lookup of a resource inside the application package is a platform service.
// Neither can be reached from here, so the layers that own them fill these
// hooks at start-up:
// - the device information calls setFolders whenever its home folder is set;
// - the application (or its shell) installs the platform's resource lookup.
// Until the folders are set, hwFile finds package resources only and refuses
// to write.

namespace ZOR
{
class String8;

namespace DeviceFolders
{
// Largest folder text kept, terminator included.
constexpr u32 MaxFolderLength = 2048;

// Stores the Documents and Application Support folders (full texts, ending
// with '/'). A null or empty Documents folder forgets both: files are then
// placed nowhere but in the package. A text of MaxFolderLength characters or
// more is refused with a log line and forgets both as well.
void setFolders(const char* documents, const char* applicationSupport);
// Forgets both folders.
void clearFolders();

// True once a Documents folder is set.
bool hasFolders();
// Copies of the stored folders ("" when unset).
void getDocumentsFolder(String8& out);
void getApplicationSupportFolder(String8& out);

// Lookup of a package resource: name without extension, extension (text
// after the first '.', "" for none) and subdirectory ("" for none). Answers
// true with the resource's full file-system path when the package holds it;
// false (fullPath untouched or emptied) otherwise.
using ResourceLookup = bool (*)(const char* name, const char* extension, const char* subdirectory, String8& fullPath);

// Installs the lookup; null removes it (no file is then a package resource).
// Returns the previous one.
ResourceLookup setResourceLookup(ResourceLookup lookup);
ResourceLookup getResourceLookup();
} // namespace DeviceFolders
} // namespace ZOR
