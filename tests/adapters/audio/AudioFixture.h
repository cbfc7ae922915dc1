#pragma once

#include "adapters/Adapter_WWISE/Adapter_WWISE.h"
#include "adapters/Adapter_WWISE/Helper/WWISE_AkGameObject.h"
#include "core/object/IdServer.h"
#include "core/string/String8.h"
#include "core/thread/Thread.h"
#include "platform/shell/ShellProcess.h"
#include "platform/soundengine/SoundEngine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// A fresh sound engine, an id server and a temporary data root (the
// adapter's first base path) for the audio adapter's tests.
namespace ZOR::Test
{
class AudioFixture : public ::testing::Test
{
protected:
    AudioFixture()
    {
        ThreadInfo::registerThreadEngineIndex(0);
        String8::createThreadsData();
        m_idServer = std::make_unique<IdServer>();
        SoundEngine::Stage::reset();
        char pattern[] = "/tmp/zor_audio_XXXXXX";
        m_root = mkdtemp(pattern);
        m_root += "/";
        std::snprintf(WWISE_dataRoot, sizeof(WWISE_dataRoot), "%s", m_root.c_str());
    }
    ~AudioFixture() override
    {
        m_audio.reset();
        // An adapter whose engine stopped (a refused language) or never
        // started leaves its game-object factory behind: the next adapter's
        // init would keep it, with objects of an engine that is gone.
        Wwise::AkGameObjectFactory::s_destroySingleton();
        SoundEngine::Stage::reset();
        WWISE_dataRoot[0] = 0;
        const std::string command = "rm -rf '" + m_root + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        m_idServer.reset();
        String8::deleteThreadsData();
        ThreadInfo::unregisterThreadEngineIndex();
    }

    Adapter_WWISE& start()
    {
        m_audio = std::make_unique<Adapter_WWISE>();
        m_audio->init(false);
        EXPECT_TRUE(m_audio->isRunning());
        SoundEngine::Stage::clearJournal();
        return *m_audio;
    }

    void writeFile(const std::string& name, const std::vector<u8>& bytes) const
    {
        const std::string path = m_root + name;
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr) << path;
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }

    void writeBank(const char* name) const
    {
        const std::string text = std::string("BANK:") + name;
        writeFile(std::string(name) + ".bnk", std::vector<u8>(text.begin(), text.end()));
    }

    // Journal lines that start with the prefix.
    static std::vector<std::string> lines(const char* prefix)
    {
        std::vector<std::string> found;
        for (const std::string& line : SoundEngine::Stage::journal())
        {
            if (line.compare(0, std::strlen(prefix), prefix) == 0)
                found.push_back(line);
        }
        return found;
    }

    std::unique_ptr<IdServer> m_idServer;
    std::string m_root;
    std::unique_ptr<Adapter_WWISE> m_audio;
};
} // namespace ZOR::Test
