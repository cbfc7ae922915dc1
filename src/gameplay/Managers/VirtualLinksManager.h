#pragma once

// Groups the actors of virtual links by channel. One instance is registered
// at a time: the constructed manager becomes it and its destruction clears
// it. The game interface creates it at start-up and deletes it at shutdown.

namespace ZOR
{
class VirtualLinksManager
{
public:
    VirtualLinksManager();
    virtual ~VirtualLinksManager();

    VirtualLinksManager(const VirtualLinksManager&) = delete;
    VirtualLinksManager& operator=(const VirtualLinksManager&) = delete;

    // The registered manager, or null.
    static VirtualLinksManager* getInstance() { return s_instance; }

private:
    static VirtualLinksManager* s_instance;
};
} // namespace ZOR
