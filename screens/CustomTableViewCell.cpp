/*
 * Makes the cell through engine::createNode, which can reach the protected constructor.
 */
#include "screens/CustomTableViewCell.h"

engine::RefPtr<CustomTableViewCell> CustomTableViewCell::create()
{
    return engine::createNode<CustomTableViewCell>();
}
