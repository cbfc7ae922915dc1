#pragma once

#include "core/object/IRTTIObject.h"
#include "core/types.h"
#include "engine/events/IEventListener.h"

// The common base of the sub-components every branch of a bezier tree
// carries (collision, drawing, bones, effects, growth, weight, heads): the
// shared template half and the per-branch half. A branch makes one
// component per template of its tree, in the templates' order, reusing the
// per-branch data read from cooked data when its class matches.
//
// Update modes: 0 updated at once; 1 in the branch's job when
// canUpdateInJob says so, otherwise at once followed by its post-update;
// 2 always in the branch's job (which runs inline on this platform). A job
// component prepares its results in update and publishes them in
// postJobUpdate.

namespace ZOR
{
class Actor;
class Event;
class QD2_BezierBranch;
class QD2_BezierBranchComponent;
class ResourceContainer;

class QD2_BezierBranchComponent_Template : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_BezierBranchComponent_Template, IRTTIObject)

public:
    QD2_BezierBranchComponent_Template() = default;
    ~QD2_BezierBranchComponent_Template() override = default;

    // A new runtime component of this kind with its defaults, owned by the
    // caller.
    virtual QD2_BezierBranchComponent* createInstance() const = 0;
    // The class id createInstance produces.
    virtual u32 getInstanceClassCRC() const = 0;
    // Loads the kind's resources; false when they could not be had.
    virtual bool onTemplateLoaded(bool keep)
    {
        (void)keep;
        return true;
    }
    virtual void onTemplateDelete(bool keep) { (void)keep; }

    static const char* getObjName() { return nullptr; }

    // The resources of the actor template that holds the tree (null outside
    // one), set before onTemplateLoaded; kinds add their files to it.
    void setTemplateResources(ResourceContainer* resources) { m_templateResources = resources; }
    ResourceContainer* getTemplateResources() const { return m_templateResources; }

protected:
    ResourceContainer* m_templateResources = nullptr;
};

class QD2_BezierBranchComponent : public IRTTIObject, public IEventListener
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_BezierBranchComponent, IRTTIObject)

public:
    enum UpdateMode : u32
    {
        UpdateMode_Now = 0,
        UpdateMode_JobWhenAllowed = 1,
        UpdateMode_Job = 2,
    };

    QD2_BezierBranchComponent() = default;
    QD2_BezierBranchComponent(const QD2_BezierBranchComponent&) = delete;
    QD2_BezierBranchComponent& operator=(const QD2_BezierBranchComponent&) = delete;
    ~QD2_BezierBranchComponent() override = default;

    // Hooks of the tree's life cycle, passed on by the branch.
    virtual void onLoaded() {}
    virtual void onFinalizeLoad() {}
    virtual void onStartDestroy() {}
    virtual void onDestroy() {}
    virtual void onResourceLoaded() {}
    virtual void onResourceReady() {}
    virtual void onBecomeActive() {}
    virtual void onBecomeInactive() {}
    virtual void onSceneActive() {}
    virtual void onSceneInactive() {}
    void onEvent(Event* event) override { (void)event; }
    virtual void onHeadLoaded(Actor* head) { (void)head; }
    virtual bool canUpdateInJob() const { return false; }
    virtual void update(f32 dt) = 0;
    virtual void postJobUpdate(f32 dt) { (void)dt; }

    static const char* getObjName() { return nullptr; }

    const QD2_BezierBranchComponent_Template* getTemplate() const { return m_template; }
    void setTemplate(const QD2_BezierBranchComponent_Template* tpl) { m_template = tpl; }
    QD2_BezierBranch* getBranch() const { return m_branch; }
    void setBranch(QD2_BezierBranch* branch) { m_branch = branch; }
    u32 getUpdateMode() const { return m_updateMode; }
    void setUpdateMode(u32 mode) { m_updateMode = mode; }

protected:
    const QD2_BezierBranchComponent_Template* m_template = nullptr;
    QD2_BezierBranch* m_branch = nullptr;
    u32 m_updateMode = UpdateMode_Now;
};
} // namespace ZOR
