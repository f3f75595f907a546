/*
 * Gives a new layer the director's window size as content size.
 */
#include "engine/Layer.h"

#include "engine/Director.h"

namespace engine {

RefPtr<Layer> Layer::create() { return createNode<Layer>(); }

Layer::Layer() { m_contentSize = Director::getInstance().getWinSize(); }

} // namespace engine
