/*
 * Turns a scene value into its name through the generated table.
 */
#include "game/core/global_enums.h"

std::string_view GlobalEnums::SceneName(Scenes scene) {
    return engine::EnumToName(scene);
}
