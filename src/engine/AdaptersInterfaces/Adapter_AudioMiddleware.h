#pragma once

#include "core/TemplateSingleton.h"
#include "core/object/ObjectRef.h"
#include "core/types.h"

// The engine's audio interface: all sound goes through one sound-engine
// adapter reached through this interface. The operations present here are
// the ones start-up, the frame and shutdown use; playing requests and banks
// come with the audio interface's full form.

namespace ZOR
{
using AudioPauseID = u32;

class Adapter_AudioMiddleware : public TemplateSingleton<Adapter_AudioMiddleware>
{
public:
    // Becomes the instance.
    Adapter_AudioMiddleware();
    virtual ~Adapter_AudioMiddleware();

    Adapter_AudioMiddleware(const Adapter_AudioMiddleware&) = delete;
    Adapter_AudioMiddleware& operator=(const Adapter_AudioMiddleware&) = delete;

    virtual void init(bool recordOutput) = 0;
    virtual void update(f32 dt) = 0;
    virtual void destroy() = 0;
    virtual void fastDestroy() = 0;
    virtual bool isRunning() const = 0;
    virtual void pauseImmediate(AudioPauseID id) = 0;
    virtual void resumeImmediate(AudioPauseID id) = 0;
    virtual void unregisterObjectRef(ObjectRef ref) = 0;
};
} // namespace ZOR
