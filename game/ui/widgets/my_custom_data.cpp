/*
 * Writes an element's title and second text to the log when it is opened.
 */
#include "game/ui/widgets/my_custom_data.h"

#include "engine/core/log.h"

void MyCustomData::LoadLevel() {
    engine::Log::Info("LoadingScene: " + levelData + ", Version: " + versionData);
}
