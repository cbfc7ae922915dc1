#pragma once

#include "engine/display/Camera.h"
#include "engine/display/View.h"

// An active view with a camera whose frustum (planes of zero) takes in the
// whole world, for the object's life: skeletal animations judge themselves
// on screen and compute their whole pose, as in the game under its camera.

namespace ZOR::test
{
class OnScreenView
{
public:
    OnScreenView()
    {
        m_view = View::createView("onScreen", View::MASK_MAIN, false, 0, nullptr);
        if (m_view == nullptr)
            return;
        m_view->createCamera();
        m_view->setActive(true);
    }
    ~OnScreenView() { leave(); }
    OnScreenView(const OnScreenView&) = delete;
    OnScreenView& operator=(const OnScreenView&) = delete;

    // Removes the view (unless the test has deleted every view already):
    // only the test's own views judge what is seen.
    void leave()
    {
        View* view = m_view;
        m_view = nullptr;
        for (View* listed : View::m_views)
        {
            if (listed == view)
            {
                View::deleteView(view);
                View::deletePendingViews();
                return;
            }
        }
    }

private:
    View* m_view = nullptr;
};
} // namespace ZOR::test
