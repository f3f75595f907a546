/*
 * Holds the pressed and enabled state of a menu item and runs its callback. The state setters mark
 * the node dirty; activation checks the enabled flag itself, so a disabled item ignores direct
 * calls too.
 */
#include "engine/MenuItem.h"

namespace engine {

RefPtr<MenuItem> MenuItem::create(Callback callback)
{
    auto item = createNode<MenuItem>();
    if (item)
        item->m_callback = std::move(callback);
    return item;
}

MenuItem::MenuItem() { m_anchor = Vec2(0.5f, 0.5f); }

void MenuItem::activate()
{
    if (!m_enabled || !m_callback)
        return;
    // The callback may remove this item (and its menu) from the tree.
    RefPtr<MenuItem> keep(this);
    // Runs a copy, since the callback may call setCallback and would otherwise destroy the
    // function being executed.
    Callback callback = m_callback;
    callback(this);
}

void MenuItem::selected()
{
    m_selected = true;
    markDirty();
}

void MenuItem::unselected()
{
    m_selected = false;
    markDirty();
}

void MenuItem::setEnabled(bool enabled)
{
    m_enabled = enabled;
    markDirty();
}

bool MenuItem::containsWorldPoint(Vec2 world) const
{
    // Testing in the item's own space keeps the hit area right when it is scaled or rotated.
    Vec2 local = convertToNodeSpace(world);
    return Rect(0, 0, m_contentSize.width, m_contentSize.height).containsPoint(local);
}

void MenuItem::dumpFields(std::vector<DumpField>& out) const
{
    out.push_back({"id", std::to_string(m_id), true});
    out.push_back({"enabled", m_enabled ? "true" : "false", true});
}

} // namespace engine
