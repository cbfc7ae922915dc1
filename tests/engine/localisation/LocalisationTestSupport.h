#pragma once

// Serves localisation files from memory under the alias "localisation", with
// a system adapter whose region and language the test sets, and keeps the
// lines the engine logs.

#include "LogLineCapture.h"
#include "MemoryFileManager.h"
#include "TestData.h"

#include "core/file/Path.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/aliasmanager/AliasManager.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace ZOR::Test
{
inline std::string readLocalisationFixture(const std::string& name)
{
    std::ifstream in(testDataFolder() + "/localisation/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class RegionSystemAdapter : public SystemAdapter
{
public:
    String8 userName() const override { return String8("tester"); }
    String8 dateTime() const override { return String8("now"); }
    int getSystemRegion() const override { return m_region; }
    ZOR_LANGUAGE getSystemLanguage(const ZOR_LANGUAGE*, u32, ZOR_LANGUAGE) const override { return m_language; }
    int m_region = 0;
    ZOR_LANGUAGE m_language = ZOR_LANGUAGE_ENGLISH;
};

class LocalisationFiles
{
public:
    static constexpr const char* FilePath = "enginedata/localisation/localisation.loc";

    LocalisationFiles()
    {
        if (!String8::threadsDataExist())
            String8::createThreadsData();
        aliasSlot slot;
        slot.m_path = Path(FilePath);
        m_aliases.getContainer().setSlot(String8("localisation"), slot);
    }

    void serve(const std::string& bytes) { m_files.put(Path(FilePath), bytes); }
    void serveFixture(const std::string& name) { serve(readLocalisationFixture(name)); }

    InMemoryFileManager m_files;
    AliasManager m_aliases;
    RegionSystemAdapter m_system;
    LogLineCapture m_log;
};
} // namespace ZOR::Test
