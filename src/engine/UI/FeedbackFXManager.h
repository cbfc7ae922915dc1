#pragma once

#include "core/container/vector.h"
#include "core/string/StringID.h"
#include "core/types.h"

// The feedback effects (the effects and sounds an interaction triggers,
// chosen by material and action). Created by start-up with memory category 10
// and initialised after the audio; the effect tables come with the effects.
//
// For the effect banks it keeps a table of additional effect descriptions by
// feedback name: a bank whose actor has an effect controller acquires the
// descriptions of the controller's feedback names when its template loads,
// and asks for a run-time descriptor of one when it plays it.

namespace ZOR
{
class Actor;
class FxDescriptor;
class FxDescriptor_Template;

class FeedbackFXManager
{
public:
    FeedbackFXManager() = default;
    ~FeedbackFXManager();
    FeedbackFXManager(const FeedbackFXManager&) = delete;
    FeedbackFXManager& operator=(const FeedbackFXManager&) = delete;

    void init() { m_initialized = true; }
    bool isInitialized() const { return m_initialized; }

    // Enters (a copy of) the description under the feedback name; a name
    // already entered keeps its first description. False when refused.
    bool addFeedbackFxDescriptor(StringID name, const FxDescriptor_Template& description);

    // Appends to out the description of each name the table holds (names it
    // does not hold add nothing) and counts one more user of each.
    void acquireAdditionnalFXDescriptors(const vector<StringID>& names, vector<FxDescriptor_Template*>& out);
    // One user less of each name's description.
    void releaseAdditionnalFXDescriptors(const vector<StringID>& names);
    u32 getUserCount(StringID name) const;

    // A new descriptor for the actor bound to the description, or null
    // without an actor or a description. The manager owns it until released.
    FxDescriptor* getNewFxDescriptor(const Actor* actor, const FxDescriptor_Template* description);
    // Deletes the actor's descriptor (null: all the actor's descriptors).
    void releaseFxDescriptors(const Actor* actor, FxDescriptor* descriptor);
    u32 getDescriptorCount(const Actor* actor) const;

private:
    struct Entry
    {
        StringID name;
        FxDescriptor_Template* description = nullptr;
        u32 users = 0;
    };
    struct ActorDescriptor
    {
        const Actor* actor = nullptr;
        FxDescriptor* descriptor = nullptr;
    };

    Entry* findEntry(StringID name);
    const Entry* findEntry(StringID name) const;

    vector<Entry> m_entries;
    vector<ActorDescriptor> m_descriptors;
    bool m_initialized = false;
};
} // namespace ZOR
