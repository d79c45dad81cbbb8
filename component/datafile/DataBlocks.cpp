#include "DataBlocks.h"

#include <algorithm>
#include <cmath>

bool ExtentOf(const std::vector<DataBlock>& blocks, DataExtent& extent)
{
    bool found = false;
    for (const DataBlock& block : blocks)
        for (std::size_t i = 0; i < block.Size(); ++i) {
            const float x = block.x[i], depth = block.depth[i], height = block.height[i];
            if (std::isnan(height))
                continue;
            if (!found) {
                extent = {x, x, depth, depth, height, height};
                found = true;
                continue;
            }
            extent.xmin = std::min(extent.xmin, x);
            extent.xmax = std::max(extent.xmax, x);
            extent.depthmin = std::min(extent.depthmin, depth);
            extent.depthmax = std::max(extent.depthmax, depth);
            extent.heightmin = std::min(extent.heightmin, height);
            extent.heightmax = std::max(extent.heightmax, height);
        }
    return found;
}
