#pragma once
// A touchable item of a Menu: enabled/selected state, an integer id and a callback with the item as sender.
#include "engine/Node.h"

#include <functional>

namespace engine {

class MenuItem : public Node {
public:
    using Callback = std::function<void(MenuItem* sender)>;

    static RefPtr<MenuItem> create(Callback callback = {});
    const char* typeName() const override { return "MenuItem"; }

    // Calls the callback when enabled.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    bool isSelected() const { return m_selected; }
    void setCallback(Callback callback) { m_callback = std::move(callback); }

    // Integer user data, e.g. which button of a screen this is.
    void setId(int id) { m_id = id; }
    int getId() const { return m_id; }

    // Whether a point in world space is on the item.
    bool containsWorldPoint(Vec2 world) const;

    void dumpFields(std::vector<DumpField>& out) const override;

protected:
    MenuItem();
    template <typename T>
    friend RefPtr<T> createNode();

    Callback m_callback;
    bool m_enabled = true;
    bool m_selected = false;
    int m_id = 0;
};

} // namespace engine
