/*
 * Builds list rows through createNode, since their constructor is protected.
 */
#include "engine/TableViewCell.h"

namespace engine {

RefPtr<TableViewCell> TableViewCell::create() { return createNode<TableViewCell>(); }

} // namespace engine
