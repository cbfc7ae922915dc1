#pragma once

// The scripted transport serves the tests of this folder: each test installs
// it, with the background session made afresh from it, before its first
// controller, and removes both at its end (TransferSession.h). Each test gets
// a fresh application home (Documents, Application Support, tmp) under /tmp.

#include "TransferSession.h" // tests/support
#include "engine/AdaptersInterfaces/DeviceInfo.h"
#include "platform/files/HomeFolders.h"
#include "platform/transfer/ScriptedTransferTransport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace transfertest
{
inline ZOR::ScriptedTransferTransport& scripted()
{
    static ZOR::ScriptedTransferTransport transport("/tmp/");
    return transport;
}

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "<missing>";
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline bool exists(const std::string& path)
{
    std::ifstream in(path);
    return in.good();
}

class TransferTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZOR::Test::installTransferTransport(scripted());
        scripted().reset();
        char pattern[] = "/tmp/zor_download_XXXXXX";
        const char* home = mkdtemp(pattern);
        ASSERT_NE(home, nullptr);
        m_home = home;
        ASSERT_TRUE(ZOR::HomeFolders::create(m_home.c_str()));
        ZOR::gDeviceInfo.setAppHomeDirectory(m_home.c_str());
        m_support = ZOR::gDeviceInfo.applicationSupportDirectory.cStr();
    }

    void TearDown() override
    {
        ZOR::Test::removeTransferTransport();
        scripted().reset();
        ZOR::gDeviceInfo.setAppHomeDirectory("");
        const std::string command = "rm -rf '" + m_home + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }

    std::string m_home;
    std::string m_support;
};
} // namespace transfertest
