#pragma once

// Menus and items for the game manager's menu tests: a menu whose children
// are the UI components a test gives it, and an item whose display is the
// one asked for.

#include "core/string/StringID.h"
#include "engine/UI/UIMenu.h"
#include "gameplay/Components/UI/UIComponent.h"

#include <map>
#include <memory>

namespace ZOR::GameManagerTest
{
// A menu whose children are the components the test gives it.
class ItemMenu : public UIMenuInterface
{
public:
    // The identity is the virtual base's, which this class constructs.
    explicit ItemMenu(const StringID& id) : UIItemInterface(id), UIMenuInterface(id) {}

    template <class T = UIComponent>
    T* add(const StringID& id)
    {
        auto item = std::make_unique<T>();
        T* raw = item.get();
        children[id.getId()] = std::move(item);
        return raw;
    }
    UIItemInterface* getChildComponent(const StringID& id, bool) const override
    {
        const auto found = children.find(id.getId());
        return found != children.end() ? found->second.get() : nullptr;
    }
    std::map<u32, std::unique_ptr<UIComponent>> children;
};

// An item whose display is the one asked for (a UI component's display
// otherwise follows its actor, which these items have none of).
class ShownItem : public UIComponent
{
public:
    void setIsDisplay(bool display) override { shown = display; }
    bool getIsDisplay() const override { return shown; }
    bool shown = false;
};
} // namespace ZOR::GameManagerTest
