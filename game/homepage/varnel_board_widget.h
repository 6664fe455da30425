#pragma once
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "game/homepage/varnel_widget.h"

// The Varnel standing on the world's board, made of sprites: an available look, and a look shown
// while the tutorial has not introduced the Varnel yet. The downloaded picture is fitted into the
// placeholder picture's box.
class VarnelBoardWidget : public VarnelWidget {
public:
    engine::Ref<engine::GameObject> availableHolder;
    engine::Ref<engine::GameObject> notAvailableHolder;
    engine::Ref<engine::SpriteRenderer> playerIconSR;
    engine::Ref<engine::SpriteRenderer> playerIconGenericSR;
    std::vector<engine::Ref<engine::SpriteRenderer>> multiplierColorSRs;

    void UpdateUI() override;
    void UpdateIcon() override;
    void UpdateMultiplierColors() override;

    void ShowAvailable(bool show);
    void OnTextureSet(engine::SpriteRenderer* renderer);
    // Whether the player's tutorial step lets the Varnel show.
    static bool IsVarnelAvailable();
};
