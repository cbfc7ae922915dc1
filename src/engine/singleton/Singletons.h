#pragma once

#include "core/types.h"

// The manager registry: holds the engine managers and adapters created at
// start-up and destroys them, in a fixed order, at shutdown. The string slot
// pools are destroyed last, after every manager that could still release a
// string.

namespace ZOR
{
class IdServer;
class FileServer;

class Singletons
{
public:
    // The one registry of the process.
    static Singletons* m_this;
    static Singletons& get() { return *m_this; }

    constexpr Singletons() = default;

    Singletons(const Singletons&) = delete;
    Singletons& operator=(const Singletons&) = delete;

    // Creates the registry's managers and sets the initialised flag.
    void init();
    // Creates the engine managers (id server, file server), memory category 10.
    void initInternal();
    void preDestroy();
    // When initialised: destroys every manager in the fixed order, then the
    // string pools, and clears the flag.
    void destroy();
    // When initialised: releases only what must be released (the process is
    // about to end) and clears the flag.
    void fastDestroy();

    bool isInitialized() const { return m_initialized; }

    IdServer* getIdServer() const { return m_idServer; }
    FileServer* getFileServer() const { return m_fileServer; }

private:
    IdServer* m_idServer = nullptr;
    FileServer* m_fileServer = nullptr;
    bool m_initialized = false;
};
} // namespace ZOR
