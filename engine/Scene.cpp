/*
 * Makes scenes that start out as large as the director's window.
 */
#include "engine/Scene.h"

#include "engine/Director.h"

namespace engine {

RefPtr<Scene> Scene::create() { return createNode<Scene>(); }

Scene::Scene() { m_contentSize = Director::getInstance().getWinSize(); }

} // namespace engine
