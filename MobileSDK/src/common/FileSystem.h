#pragma once

#include <cstdint>

// The SDK's files, named by a file area and a name beginning with "/": the
// full path is the area's folder followed by the name. The active operations
// are replaceable through FileSystem_Register; the defaults use buffered
// files and directory streams.

enum msdk_FileArea : int32_t
{
    MSDK_AREA_PUBLIC_GAME_DATA = 0,
    MSDK_AREA_PUBLIC_USER_DATA = 1,
    MSDK_AREA_PRIVATE_USER_DATA = 2,
    MSDK_AREA_PRIVATE_CACHE = 3,
    MSDK_AREA_PUBLIC_CACHE = 4,
};

// File modes (bit set).
enum : int32_t
{
    MSDK_FILE_READ = 1,
    MSDK_FILE_WRITE = 2,
    MSDK_FILE_APPEND = 4,
    MSDK_FILE_BINARY = 8,
    MSDK_FILE_CREATE = 16,
};

struct msdk_File;
struct msdk_Directory;

struct msdk_DirectoryEntry
{
    const char* name;
    // 2 for a directory, 1 for anything else.
    int32_t kind;
};

struct msdk_Permissions
{
    int32_t areas[5];
};

struct msdk_FileSystem
{
    bool (*fileExist)(const char* name, msdk_FileArea area);
    msdk_File* (*fileOpen)(const char* name, int32_t mode, msdk_FileArea area);
    long long (*fileSize)(msdk_File* file);
    long long (*fileRead)(msdk_File* file, void* buffer, unsigned long long count);
    long long (*fileSeek)(msdk_File* file, long long offset, int32_t origin);
    long long (*fileWrite)(msdk_File* file, const void* data, unsigned long long count);
    bool (*fileClose)(msdk_File* file);
    bool (*directoryExist)(const char* name, msdk_FileArea area);
    bool (*directoryCreate)(const char* name, msdk_FileArea area, uint32_t permissions);
    msdk_Directory* (*directoryOpen)(const char* name, msdk_FileArea area);
    bool (*directoryClose)(msdk_Directory* directory);
    bool (*directoryGetFirst)(msdk_Directory* directory, msdk_DirectoryEntry* entry);
    bool (*directoryGetNext)(msdk_Directory* directory, msdk_DirectoryEntry* entry);
};

// The active operations.
extern bool (*msdk_FileExist)(const char* name, msdk_FileArea area);
extern msdk_File* (*msdk_FileOpen)(const char* name, int32_t mode, msdk_FileArea area);
extern long long (*msdk_FileSize)(msdk_File* file);
extern long long (*msdk_FileRead)(msdk_File* file, void* buffer, unsigned long long count);
extern long long (*msdk_FileSeek)(msdk_File* file, long long offset, int32_t origin);
extern long long (*msdk_FileWrite)(msdk_File* file, const void* data, unsigned long long count);
extern bool (*msdk_FileClose)(msdk_File* file);
extern bool (*msdk_DirectoryExist)(const char* name, msdk_FileArea area);
extern bool (*msdk_DirectoryCreate)(const char* name, msdk_FileArea area, uint32_t permissions);
extern msdk_Directory* (*msdk_DirectoryOpen)(const char* name, msdk_FileArea area);
extern bool (*msdk_DirectoryClose)(msdk_Directory* directory);
extern bool (*msdk_DirectoryGetFirst)(msdk_Directory* directory, msdk_DirectoryEntry* entry);
extern bool (*msdk_DirectoryGetNext)(msdk_Directory* directory, msdk_DirectoryEntry* entry);

// The area's folder, or null.
const char* PathPrefix(msdk_FileArea area);
// The fopen mode text of a file mode ("" when the mode has none).
const char* FileModeText(int32_t mode);

bool FileExist(const char* name, msdk_FileArea area);
msdk_File* FileOpen(const char* name, int32_t mode, msdk_FileArea area);
long long FileSize(msdk_File* file);
long long FileRead(msdk_File* file, void* buffer, unsigned long long count);
// Origin 2 end, 3 current, anything else start.
long long FileSeek(msdk_File* file, long long offset, int32_t origin);
long long FileWrite(msdk_File* file, const void* data, unsigned long long count);
bool FileClose(msdk_File* file);
bool DirectoryExist(const char* name, msdk_FileArea area);
bool DirectoryCreate(const char* name, msdk_FileArea area, uint32_t permissions);
msdk_Directory* DirectoryOpen(const char* name, msdk_FileArea area);
bool DirectoryClose(msdk_Directory* directory);
bool DirectoryGetFirst(msdk_Directory* directory, msdk_DirectoryEntry* entry);
bool DirectoryGetNext(msdk_Directory* directory, msdk_DirectoryEntry* entry);

// New table of the thirteen default operations (msdk_Free).
msdk_FileSystem* GetDefaultFileSystem();
// New permissions record: 9, 31, 31, 0, 31 (msdk_Free).
msdk_Permissions* GetDefaultPermissions();
// Installs the table's operations (null ones are kept, except the size
// operation) and keeps both records, freeing those registered before.
void FileSystem_Register(msdk_FileSystem* table, msdk_Permissions* permissions);
// Copies the shipped file source (area 0) to target in area through a
// temporary file that is flushed and then renamed over the target; false
// (the target as it was) when the source is missing or the copy failed.
bool PrepareFile(const char* source, msdk_FileArea area, const char* target);
