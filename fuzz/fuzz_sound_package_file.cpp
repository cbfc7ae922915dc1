// Reads arbitrary bytes as a sound file package on disk, through the audio
// adapter's file device (LoadFilePackage: the tag and header size, the header
// block read from the file, its lookup tables). A package that loads serves
// every file it finds for an id only from inside the package file: each is
// opened and read whole through the device, under every language.
#include "FuzzSupport.h"
#include "adapters/Adapter_WWISE/LowLevelIO/AkFilePackageLowLevelIOBlocking.h"
#include "platform/soundengine/SoundEngine.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <unistd.h>
#include <vector>

using namespace ZOR;
using namespace ZOR::SoundEngine;
using Fuzz::check;

namespace
{
struct Device
{
    Device()
    {
        char pattern[] = "/tmp/zor_fuzz_sound_XXXXXX";
        const char* made = mkdtemp(pattern);
        check(made != nullptr);
        folder = made;
        // The fuzzer only looks for crashes and leaks.
        static_cast<void>(MemoryMgr::Init(MemoryMgr::Settings{100}));
        StreamMgr::Settings stream;
        StreamMgr::GetDefaultSettings(stream);
        StreamMgr::Create(stream);
        StreamMgr::DeviceSettings settings;
        StreamMgr::GetDefaultDeviceSettings(settings);
        check(device.Init(settings, false) == Result_Success);
        check(device.AddBasePath((folder + "/").c_str()) == Result_Success);
    }

    // The package file and its folder go when the program ends.
    static void removeFolder()
    {
        if (s_folder == nullptr)
            return;
        std::remove((*s_folder + "/fuzz.pck").c_str());
        rmdir(s_folder->c_str());
    }
    static inline const std::string* s_folder = nullptr;

    std::string folder;
    CAkFilePackageLowLevelIOBlocking device;
};

// Opens the file the packages hold for the id and reads it whole.
void readThrough(CAkFilePackageLowLevelIOBlocking& device, u32 id, const StreamMgr::FileSystemFlags& flags,
                 u64 packageSize)
{
    // Ids the packages do not hold would be looked for on disk.
    StreamMgr::FileDesc desc;
    if (!device.findInPackages(id, &flags, desc))
        return;
    bool sync = true;
    check(device.Open(id, StreamMgr::OpenMode_Read, &flags, sync, desc) == Result_Success);
    check(desc.fileSize >= 0 && desc.blockSize > 0);
    const u64 start = u64(desc.sector) * desc.blockSize;
    check(start + u64(desc.fileSize) <= packageSize);
    std::vector<u8> bytes(size_t(desc.fileSize) + 1);
    StreamMgr::Transfer transfer;
    transfer.filePosition = start;
    transfer.requestedSize = u32(desc.fileSize);
    // The fuzzer only looks for crashes and leaks.
    static_cast<void>(device.Read(desc, bytes.data(), transfer));
    device.Close(desc);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    if (size > (1u << 16))
        return 0;
    static Device* shared = []
    {
        Device* made = new Device();
        Device::s_folder = &made->folder;
        std::atexit(&Device::removeFolder);
        return made;
    }();
    CAkFilePackageLowLevelIOBlocking& device = shared->device;

    const std::string path = shared->folder + "/fuzz.pck";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    check(file != nullptr);
    check(size == 0 || std::fwrite(data, 1, size, file) == size);
    std::fclose(file);

    StreamMgr::SetCurrentLanguage("English(US)");
    u32 id = 7;
    const Result result = device.LoadFilePackage("fuzz.pck", id);
    if (result != Result_Success && result != Result_InvalidLanguage)
    {
        check(id == 0 && device.getPackageCount() == 0);
        return 0;
    }
    check(device.getPackageCount() == 1);
    const CAkFilePackage* package = device.findPackage(id);
    check(package != nullptr && package->headerSize <= package->fileSize && package->fileSize == size);

    // Every id the tables hold, under each of their languages.
    std::vector<u32> ids = {0u, 77u, 1234u, 0xFFFFFFFFu};
    const u8* header = package->header;
    for (u64 at = 8; at + 4 <= package->headerSize && ids.size() < 64; at += 4)
        ids.push_back(u32(header[at]) | (u32(header[at + 1]) << 8) | (u32(header[at + 2]) << 16) |
                      (u32(header[at + 3]) << 24));
    for (const char* language : {"English(US)", "French(France)", "", "zz"})
    {
        StreamMgr::SetCurrentLanguage(language);
        for (const u32 codec : {u32(StreamMgr::CodecBank), 0u, 2u})
            for (const bool specific : {false, true})
                for (const u32 fileId : ids)
                    readThrough(device, fileId, StreamMgr::FileSystemFlags{0, codec, specific}, size);
    }
    check(device.UnloadFilePackage(id) == Result_Success);
    check(device.getPackageCount() == 0);
    return 0;
}
