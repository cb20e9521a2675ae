#include "../AssetWriter.h"
KD_ASSET_SET(fancy) {}
KD_ASSET_SET(chaser) {}
