#pragma once

#include "core/container/SafeArray.h"
#include "core/container/vector.h"
#include "core/object/ObjectRef.h"
#include "core/types.h"
#include "engine/zinput/TouchData.h"

// The touch-surface manager, a member of the input adapter: the registered
// touch surfaces and two listener lists, one per environment (the interface:
// menus, HUD, overlays; the gameplay: touches into the world). Once per frame
// it lets every surface update, gathers every surface's new records into one
// batch and gives that batch to the listeners of each environment that is
// active and not paused, in priority order (lower first; equal priorities in
// registration order). Main thread only.

namespace ZOR
{
class TouchSurface;

class TouchSurfacesManager
{
public:
    enum Environment : u32
    {
        Environment_Interface = 0,
        Environment_Gameplay = 1,
        Environment_Count = 2,
    };

    struct ListenerEntry
    {
        ITouchListener* listener = nullptr;
        ObjectRef owner; // kept with the entry, not used by dispatch
        u32 priority = 0;
    };

    TouchSurfacesManager() = default;
    ~TouchSurfacesManager() = default;

    TouchSurfacesManager(const TouchSurfacesManager&) = delete;
    TouchSurfacesManager& operator=(const TouchSurfacesManager&) = delete;

    // Appends the surface unless it is registered; then, when the input
    // manager exists, creates the touch input device of its controller id.
    void registerTouchSurface(TouchSurface* surface);
    // Removes the surface (the last one takes its place); then, when the input
    // manager exists, deletes the touch devices of its controller id.
    void unregisterTouchSurface(TouchSurface* surface);

    // Environments outside 0 and 1 are ignored by these four.
    void addListener(ITouchListener* listener, ObjectRef owner, u32 priority, Environment environment);
    // Removes the first entry of the listener in that environment.
    void removeListener(ITouchListener* listener, Environment environment);
    void setEnvironmentActive(bool active, Environment environment);
    void pauseEnvironment(bool paused, Environment environment);

    // Every surface's update, then the dispatch of the frame's batch.
    void update();
    void postUpdate();
    void dispatchEventsToListeners();

    u32 getSurfaceCount() const { return m_surfaces.size(); }
    TouchSurface* getSurface(u32 i) const { return m_surfaces[i]; }
    u32 getListenerCount(Environment environment) const;
    const ListenerEntry& getListenerEntry(Environment environment, u32 i) const { return m_listeners[environment][i]; }
    bool isEnvironmentActive(Environment environment) const;
    bool isEnvironmentPaused(Environment environment) const;
    // Gives the batch to every enabled listener of the environment, in list
    // order (the pad cursor's tap goes this way too).
    void dispatchToEnvironment(const TouchDataList& batch, Environment environment);

private:
    vector<TouchSurface*, MemoryId::mId_Vector> m_surfaces;
    SafeArray<ListenerEntry, 8, MemoryId::mId_SafeArray> m_listeners[Environment_Count];
    bool m_active[Environment_Count] = {true, true};
    bool m_activityChanged[Environment_Count] = {false, false};
    bool m_paused[Environment_Count] = {false, false};
    // The frame's batch and the altered copy of an activity change, kept so
    // that a frame allocates nothing once they have grown.
    TouchDataList m_batch;
    TouchDataList m_changedBatch;
};
} // namespace ZOR
