#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/asset_registry.h"
#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/math/vector3.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/image.h"
#include "game/core/property_table.h"

// Static helpers shared across the game.
class Utils {
public:
    // One entry of the localised country list "TXT_COUNTRIES_INFOS".
    struct CountryInfo {
        std::string name;
        std::string alpha2;
        std::string countryCode;
    };

    template <class T>
    using LoadCallback = std::function<void(const engine::AssetResult<T>&)>;

    // Load a picture or material by asset address onto a target, as cooperative tasks. Without a target
    // or with an empty address they end at once and never call back; otherwise the callback gets the
    // load's outcome when it ends, before the target is set. A failed load leaves the target as it was.
    static engine::Coroutine LoadSpriteOnImage(engine::Ref<engine::Image> image, std::string address,
                                               LoadCallback<engine::Sprite> onComplete = {});
    static engine::Coroutine LoadSpriteOnSpriteRenderer(engine::Ref<engine::SpriteRenderer> renderer,
                                                        std::string address,
                                                        LoadCallback<engine::Sprite> onComplete = {});
    static engine::Coroutine LoadMaterialOnSpriteRenderer(engine::Ref<engine::Renderer> renderer,
                                                          std::string address,
                                                          LoadCallback<engine::Material> onComplete = {});

    // Downloads a picture into the image cache (the cache's own download task).
    static engine::Coroutine LoadTextureFromServer(std::string address);

    // Where an element under the canvas has to stand to appear over a scene position seen by the main
    // camera; the zero vector without a canvas or a main camera.
    static engine::Vector3 WorldToUISpace(const engine::Canvas* parentCanvas, engine::Vector3 worldPos);

    // Sets the layer of the object and of everything below it, depth first in child order.
    static void ChangeLayerRecursive(engine::GameObject* object, int layer);

    // Every entry of a, then every entry of b, each in its own order; an absent table adds nothing.
    // Callers never share keys; should they, the first table's value stays and a warning is logged,
    // so an analytics event is never lost over it.
    static PropertyTable CombineDicionaries(const std::optional<PropertyTable>& a,
                                            const std::optional<PropertyTable>& b);

    // The country's display name for an exact, case-sensitive two-letter code, or "" when unknown.
    // The table is built from the localised list on first use, and again on every call while it is
    // empty, so a list that was missing or unreadable is retried.
    static std::string GetCountryName(const std::string& alpha2);
    // Forgets the country table so the next lookup builds it again (after a language change).
    static void ClearCountryNames();

    // Pictures of other players are fetched only from https addresses.
    static bool IsHttpsAddress(std::string_view address);

private:
    static void BuildCountryNames();

    static std::optional<std::map<std::string, std::string, std::less<>>> countryNames;
};

class RendererExtensions {
public:
    // True when at least one corner of the element lies on the screen (depth ignored). Elements of
    // screen-space canvases are placed in screen pixels already; others are projected with the camera.
    static bool IsVisibleFrom(const engine::RectTransform* rectTransform, const engine::Camera* camera);
};
