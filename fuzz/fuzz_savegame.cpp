// Reads arbitrary bytes as a save file of the cloud container and of the
// documents folder. A load either succeeds with exactly the data after the
// 280-byte header, or answers "damaged" (5); listing never deletes a file,
// and lists it whether it can read it or not.
#include "FuzzSupport.h"
#include "adapters/Adapter_Savegame_iOS/Adapter_Savegame_iOS.h"
#include "adapters/SystemAdapter_iOS/SystemAdapter_iOS.h"
#include "core/string/String8.h"
#include "platform/files/CloudContainer.h"
#include "platform/files/HomeFolders.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace ZOR;
using Fuzz::check;

namespace
{
struct Setup
{
    std::string home;
    std::string documents;
    std::string cloudDocuments;
    SystemAdapter_iOS* system = nullptr;
    Adapter_Savegame_iOS* saves = nullptr;

    Setup()
    {
        String8::createThreadsData();
        char pattern[] = "/tmp/zor_fuzz_saves_XXXXXX";
        home = mkdtemp(pattern);
        HomeFolders::create(home.c_str());
        system = new SystemAdapter_iOS();
        system->getDeviceInfo().setAppHomeDirectory(home.c_str());
        documents = home + "/Documents/";
        CloudContainer::setFolder((home + "/cloud").c_str());
        saves = new Adapter_Savegame_iOS();
        saves->CheckiCloudAvailable();
        cloudDocuments = home + "/cloud/Documents/";
        mkdir(cloudDocuments.c_str(), 0755);
        saves->prepareInit(0x40000, 30, 0, String8(), String8());
    }
    ~Setup()
    {
        delete saves;
        delete system;
        std::error_code error;
        std::filesystem::remove_all(home, error);
    }
};

void writeFile(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    check(file != nullptr);
    check(size == 0 || std::fwrite(data, 1, size, file) == size);
    std::fclose(file);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    static Setup setup;
    if (size > 0x40000 + 1024)
        return 0;
    writeFile(setup.cloudDocuments + "FUZZ.sav", data, size);
    vector<u8> out;
    const u32 result = setup.saves->startiCloudLoadLocal(0, 0, String8("FUZZ"), out);
    check(result == 0 || result == 5);
    if (result == 0)
    {
        check(size >= 280 && out.size() == size - 280);
        check(out.size() == 0 || std::memcmp(out.data(), data + 280, out.size()) == 0);
    }

    // The same bytes in the documents folder, listed under the version they name.
    writeFile(setup.documents + "FUZZ.sav", data, size);
    u32 version = 0;
    if (size >= 264)
        std::memcpy(&version, data + 260, 4);
    setup.saves->setCurrentVersionWord(version);
    setup.saves->startSavegameEnumerationUpdate(0);
    check(access((setup.documents + "FUZZ.sav").c_str(), F_OK) == 0);
    check(setup.saves->findBasenameAmongEnumerated(String8("FUZZ")) == 0);
    const vector<u8>& loaded = setup.saves->getLoadedData();
    const std::vector<u8> before(loaded.begin(), loaded.end());
    const u32 local = setup.saves->startLoad(0, 0, String8("FUZZ"));
    check(local == 0 || local == 5);
    // A failed load leaves what an earlier load left.
    check(local == 0 || std::vector<u8>(loaded.begin(), loaded.end()) == before);
    return 0;
}
