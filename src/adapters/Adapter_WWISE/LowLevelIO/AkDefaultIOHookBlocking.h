#pragma once

#include "platform/soundengine/SoundEngine.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

// The sound engine's blocking file device: loose files found in a list of
// base folders (the newest first), read with the C library.

namespace ZOR
{
class CAkFileHelpers
{
public:
    static constexpr u32 MaxPath = 260;
    // "r", "w", "w+" or "a" for modes 0 to 3; 31 for a null path or a mode
    // above 3, 66 when the file cannot be opened.
    [[nodiscard]] static SoundEngine::Result OpenFile(const char* path, SoundEngine::StreamMgr::OpenMode mode,
                                                      FILE*& file);
    // OpenFile, then the file's size into desc (2 when it cannot be read).
    [[nodiscard]] static SoundEngine::Result Open(const char* path, SoundEngine::StreamMgr::OpenMode mode,
                                                  SoundEngine::StreamMgr::FileDesc& desc);
    // Reads up to size bytes at position; read is the count really read.
    // Success only when all size bytes came.
    [[nodiscard]] static SoundEngine::Result ReadBlocking(FILE* file, void* buffer, u64 position, u32 size, u32& read);
};

class CAkMultipleFileLocation
{
public:
    // Fails (2) when the path, a separator and the current language name
    // would reach MaxPath; a path that is no folder is kept but reported (2).
    SoundEngine::Result AddBasePath(const char* path);
    // Base folder + (language + "/" when language-specific and reading) +
    // name; 31 for a null or too long name, 2 when the path gets too long.
    SoundEngine::Result GetFullFilePath(const char* name, const SoundEngine::StreamMgr::FileSystemFlags* flags,
                                        SoundEngine::StreamMgr::OpenMode mode, const char* base,
                                        std::string& out) const;
    [[nodiscard]] SoundEngine::Result OpenByName(const char* name, SoundEngine::StreamMgr::OpenMode mode,
                                                 const SoundEngine::StreamMgr::FileSystemFlags* flags,
                                                 SoundEngine::StreamMgr::FileDesc& desc);
    // "%u.bnk" for banks (codec 0), "%u.wem" otherwise; companies above 1 fail.
    [[nodiscard]] SoundEngine::Result OpenByID(u32 id, SoundEngine::StreamMgr::OpenMode mode,
                                               const SoundEngine::StreamMgr::FileSystemFlags* flags,
                                               SoundEngine::StreamMgr::FileDesc& desc);
    void Term() { m_bases.clear(); }
    const std::vector<std::string>& getBasePaths() const { return m_bases; }

private:
    std::vector<std::string> m_bases; // newest first
};

class CAkDefaultIOHookBlocking : public SoundEngine::StreamMgr::IOHook
{
public:
    ~CAkDefaultIOHookBlocking() override;
    // Fails (2) unless the settings ask for the blocking scheduler or when
    // the device cannot be made; becomes the resolver when none is set.
    [[nodiscard]] SoundEngine::Result Init(const SoundEngine::StreamMgr::DeviceSettings& settings, bool asyncOpen);
    void Term();
    SoundEngine::Result AddBasePath(const char* path) { return m_location.AddBasePath(path); }

    [[nodiscard]] SoundEngine::Result Open(const char* name, SoundEngine::StreamMgr::OpenMode mode,
                                           const SoundEngine::StreamMgr::FileSystemFlags* flags, bool& syncOpen,
                                           SoundEngine::StreamMgr::FileDesc& desc) override;
    [[nodiscard]] SoundEngine::Result Open(u32 fileID, SoundEngine::StreamMgr::OpenMode mode,
                                           const SoundEngine::StreamMgr::FileSystemFlags* flags, bool& syncOpen,
                                           SoundEngine::StreamMgr::FileDesc& desc) override;
    [[nodiscard]] SoundEngine::Result Read(SoundEngine::StreamMgr::FileDesc& desc, void* buffer,
                                           const SoundEngine::StreamMgr::Transfer& transfer) override;
    // Positions, writes and flushes; fails when positioning fails or nothing
    // is written.
    [[nodiscard]] SoundEngine::Result Write(SoundEngine::StreamMgr::FileDesc& desc, const void* data,
                                            const SoundEngine::StreamMgr::Transfer& transfer) override;
    SoundEngine::Result Close(SoundEngine::StreamMgr::FileDesc& desc) override;
    u32 GetBlockSize(SoundEngine::StreamMgr::FileDesc& desc) override;
    // Leaves the description as the caller filled it.
    void GetDeviceDesc(SoundEngine::StreamMgr::DeviceDesc& desc) override;
    // The asynchronous-open flag.
    u32 GetDeviceData() override;

    SoundEngine::DeviceID getDeviceID() const { return m_deviceID; }
    CAkMultipleFileLocation& getLocation() { return m_location; }

protected:
    SoundEngine::DeviceID m_deviceID = SoundEngine::Device_Invalid;
    bool m_asyncOpen = false;
    CAkMultipleFileLocation m_location;
    // One file may be read from the engine's thread and a loading thread,
    // and every file of a package shares the package's one handle: a
    // transfer positions and reads (or writes) it whole under this lock.
    std::mutex m_readLock;
};
} // namespace ZOR
