#pragma once

// The parent-child links between actors that link components declare. A
// single manager, made by create() at start-up and released by destroy().

namespace ZOR
{
class LinkManager
{
public:
    // Allocates the manager (null when no memory) into s_instance.
    static void create();
    // Releases it when set and clears s_instance.
    static void destroy();

    static LinkManager* s_instance;
};
} // namespace ZOR
