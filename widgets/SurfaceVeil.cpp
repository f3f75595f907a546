#include "widgets/SurfaceVeil.h"

#include "engine/DesignSize.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/MenuItemSprite.h"
#include "engine/Renderer.h"

using engine::RefPtr;

RefPtr<SurfaceVeil> SurfaceVeil::create(uint8_t alpha, engine::MenuItem::Callback onTouch)
{
    RefPtr<SurfaceVeil> veil = engine::createNode<SurfaceVeil>();
    if (!veil)
        return nullptr;
    veil->m_shade = engine::LayerColor::create(engine::Color4B(0, 0, 0, alpha));
    veil->m_item = engine::MenuItemSprite::create(veil->m_shade, nullptr, nullptr, std::move(onTouch));
    if (!veil->m_shade || !veil->m_item)
        return nullptr;
    veil->addChild(veil->m_item);
    veil->setPosition(engine::kDesignSize.width / 2, engine::kDesignSize.height / 2);
    veil->fit();
    return veil;
}

void SurfaceVeil::fit()
{
    const engine::Size size = engine::Director::getInstance().getSurfaceRect().size;
    const engine::Size now = m_shade->getContentSize();
    if (now.width == size.width && now.height == size.height)
        return;
    m_shade->setContentSize(size);
    m_item->setNormalImage(m_shade); // the item takes the shade's size: that is where touches land
}

void SurfaceVeil::visit(engine::Renderer& renderer, const engine::AffineTransform& parentWorld,
                        uint8_t parentOpacity, engine::Color3B parentColor)
{
    renderer.pushOutputClip();
    engine::Menu::visit(renderer, parentWorld, parentOpacity, parentColor);
    renderer.popClip();
}

void SurfaceVeil::onEnter()
{
    engine::Menu::onEnter();
    fit();
    // The services look at the surface at the end of a frame, before it is drawn. The service holds the veil,
    // so a service that closes the popup in the same round cannot leave it pointing at nothing.
    if (!m_service)
        m_service = engine::Director::getInstance().addFrameService([self = RefPtr<SurfaceVeil>(this)] { self->fit(); });
}

void SurfaceVeil::onExit()
{
    if (m_service)
        engine::Director::getInstance().removeFrameService(m_service);
    m_service = 0;
    engine::Menu::onExit();
}
