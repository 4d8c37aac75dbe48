/*
 * Empties a frame's lists and counts; matrices and light keep their values.
 */
#include "render/DrawList.h"

namespace rb {

void WorldFrame::clear() {
    hasCamera = false;
    instances.clear();
    poses.clear();
    batches.clear();
    itemsSeen = 0;
    itemsCulled = 0;
}

}  // namespace rb
