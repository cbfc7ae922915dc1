#pragma once

// The network transport of the loopback tests (plain HTTP to 127.0.0.1
// allowed): one for the whole test program, its workers started once. A suite
// installs it in SetUpTestSuite, with the background session made afresh from
// it, and removes both in TearDownTestSuite (TransferSession.h). Its
// temporary folder is its own, made with it and removed when the process ends.

#include "TransferSession.h"
#include "platform/transfer/CurlTransferTransport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace ZOR::Test
{
class LoopbackTransport
{
public:
    // Installs the program's loopback transport, made by the first call.
    static CurlTransferTransport& install()
    {
        static LoopbackTransport shared;
        installTransferTransport(shared.m_transport);
        return shared.m_transport;
    }
    // Forgets it and the session made from it.
    static void remove() { removeTransferTransport(); }

private:
    struct TempFolder
    {
        TempFolder()
        {
            char pattern[] = "/tmp/zor_loopback_transport_XXXXXX";
            const char* made = mkdtemp(pattern);
            EXPECT_NE(made, nullptr);
            if (made)
                path = std::string(made) + "/";
        }
        ~TempFolder()
        {
            std::error_code ignored;
            if (!path.empty())
                std::filesystem::remove_all(path, ignored);
        }
        std::string path;
    };

    static CurlTransferTransport::Settings settings(const std::string& tempFolder)
    {
        CurlTransferTransport::Settings settings;
        settings.tempFolder = tempFolder;
        settings.allowLoopbackHttp = true;
        return settings;
    }

    LoopbackTransport() : m_transport(settings(m_tempFolder.path)) {}

    // Declared first: the folder goes after the transport's workers stopped.
    TempFolder m_tempFolder;
    CurlTransferTransport m_transport;
};
} // namespace ZOR::Test
