#pragma once

#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIKit.h"

#include <memory>
#include <string>
#include <vector>

// What the news views with a picture and invisible link buttons over it have
// in common: the picture, the buttons (each a rect, maybe a web address, and
// its UIButton, tagged with its index) and their clean-up. Derived is the
// view itself, whose clickButton(UIButton&) receives the buttons' touches.

namespace ZOR
{
template <class Derived, class Button>
class NewsButtonView : public UIKit::UIView
{
public:
    using UIView::UIView;

    void prepareDialogWithImage(std::unique_ptr<UIKit::UIImage> image, i32 numButtons)
    {
        tryClean();
        m_buttonArray.reserve(numButtons > 0 && numButtons < 64 ? static_cast<size_t>(numButtons) : 0u);
        m_backgroundImage = std::move(image);
    }

    void addButtonForRect(UIKit::CGRect rect, const char* url)
    {
        Button record;
        record.rect = rect;
        record.hasURL = url != nullptr;
        record.url = url ? url : "";
        record.button = std::make_unique<UIKit::UIButton>(rect);
        record.button->tag = static_cast<i64>(m_buttonArray.size());
        record.button->action = [this](UIKit::UIButton& button) { static_cast<Derived*>(this)->clickButton(button); };
        addSubview(record.button.get());
        m_buttonArray.push_back(std::move(record));
    }

    void tryClean()
    {
        for (Button& record : m_buttonArray)
            record.button->removeFromSuperview();
        m_buttonArray.clear();
        m_backgroundImage.reset();
    }

    const UIKit::UIImage* backgroundImage() const { return m_backgroundImage.get(); }
    const std::vector<Button>& buttons() const { return m_buttonArray; }

protected:
    // The button a touch came from; null for a tag out of range.
    const Button* buttonOf(const UIKit::UIButton& button) const
    {
        if (button.tag < 0 || static_cast<size_t>(button.tag) >= m_buttonArray.size())
            return nullptr;
        return &m_buttonArray[static_cast<size_t>(button.tag)];
    }

    // The view takes the picture's size.
    void fitBoundsToImage()
    {
        if (m_backgroundImage)
            setBounds(UIKit::CGRectMake(0, 0, m_backgroundImage->width(), m_backgroundImage->height()));
    }

    std::unique_ptr<UIKit::UIImage> m_backgroundImage;
    std::vector<Button> m_buttonArray;
};
} // namespace ZOR
