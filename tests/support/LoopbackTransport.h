#pragma once

// The network transport of the loopback tests (plain HTTP to 127.0.0.1
// allowed): one for the whole test program, its workers started once. A suite
// installs it in SetUpTestSuite, with the background session made afresh from
// it, and removes both in TearDownTestSuite (TransferSession.h). Its
// temporary folder is its own, made with it and removed when the process ends.

#include "TempFilePath.h"
#include "TransferSession.h"
#include "platform/transfer/CurlTransferTransport.h"

#include <gtest/gtest.h>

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
    static CurlTransferTransport::Settings settings(const std::string& tempFolder)
    {
        CurlTransferTransport::Settings settings;
        settings.tempFolder = tempFolder;
        settings.allowLoopbackHttp = true;
        return settings;
    }

    LoopbackTransport() : m_transport(settings(m_tempFolder.path())) { EXPECT_FALSE(m_tempFolder.path().empty()); }

    // Declared first: the folder goes after the transport's workers stopped.
    TempFolder m_tempFolder{"loopback_transport"};
    CurlTransferTransport m_transport;
};
} // namespace ZOR::Test
