#pragma once

#include "adapters/Adapter_WWISE/LowLevelIO/AkDefaultIOHookBlocking.h"
#include "adapters/Adapter_WWISE/LowLevelIO/AkFilePackageLUT.h"

// The audio adapter's file device: the blocking device extended by the loaded
// file packages, searched first (the newest first). A package keeps its file
// open and its header block, with the lookup tables, in memory.

namespace ZOR
{
class CAkFilePackage
{
public:
    ~CAkFilePackage();
    u32 id = 0;
    u64 fileSize = 0;
    u8* header = nullptr;
    u64 headerSize = 0;
    SoundEngine::StreamMgr::StdStream* stream = nullptr;
    CAkFilePackageLUT lut;
    CAkFilePackage* next = nullptr;
};

class CAkFilePackageLowLevelIOBlocking : public CAkDefaultIOHookBlocking
{
public:
    ~CAkFilePackageLowLevelIOBlocking() override;

    // Loads the package at path (found through the base folders). Success,
    // or 22 when it lacks the current language (kept all the same); any
    // other result leaves nothing loaded. A damaged header is refused with a
    // log line: a bad tag, a header size of 0 or past the file's end, tables
    // or counts that do not fit, names outside the language map.
    [[nodiscard]] SoundEngine::Result LoadFilePackage(const char* path, u32& outID);
    SoundEngine::Result UnloadFilePackage(u32 id);
    void UnloadAllFilePackages();
    void Term();
    u32 getPackageCount() const { return m_count; }
    const CAkFilePackage* findPackage(u32 id) const;

    [[nodiscard]] SoundEngine::Result Open(const char* name, SoundEngine::StreamMgr::OpenMode mode,
                                           const SoundEngine::StreamMgr::FileSystemFlags* flags, bool& syncOpen,
                                           SoundEngine::StreamMgr::FileDesc& desc) override;
    [[nodiscard]] SoundEngine::Result Open(u32 fileID, SoundEngine::StreamMgr::OpenMode mode,
                                           const SoundEngine::StreamMgr::FileSystemFlags* flags, bool& syncOpen,
                                           SoundEngine::StreamMgr::FileDesc& desc) override;
    SoundEngine::Result Close(SoundEngine::StreamMgr::FileDesc& desc) override;

    // A file of the packages: the first hit from the newest package.
    bool findInPackages(u32 fileID, const SoundEngine::StreamMgr::FileSystemFlags* flags,
                        SoundEngine::StreamMgr::FileDesc& desc) const;
    bool findExternalInPackages(u64 fileID, const SoundEngine::StreamMgr::FileSystemFlags* flags,
                                SoundEngine::StreamMgr::FileDesc& desc) const;

private:
    static void onLanguageChange(const char* language, void* cookie);
    bool fillDesc(const CAkFilePackage& package, const CAkFilePackageLUT::FileEntry& entry,
                  SoundEngine::StreamMgr::FileDesc& desc) const;
    bool isPackageFile(const void* handle) const;

    CAkFilePackage* m_packages = nullptr; // newest first
    u32 m_count = 0;
    bool m_observing = false;
};
} // namespace ZOR
