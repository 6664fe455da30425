/*
 * Adds two things to the plain mover: registration with the board, where drops look for a wave to
 * ride, and the list of drops riding it. Drops join through AddDrop, are shown when the wave
 * reappears, and leave through RemoveDrop.
 */
#include "game/board/board_object_behaviour_wave.h"

#include <algorithm>

#include "game/board/board.h"
#include "game/board/board_object.h"
#include "game/board/board_object_behaviour_wave_drop.h"

void BoardObjectBehaviourWave::SetParentObject(BoardObject* parent) {
    BoardObjectBehaviourDynamicMoving::SetParentObject(parent);
    Board* board = parent ? parent->board.Get() : nullptr;
    // Setting a parent on the same board again does not register twice, and a null parent keeps
    // the present registration until OnDestroy.
    if (!board || waveBoard_ == board) return;
    if (Board* old = waveBoard_.Get()) old->UnregisterWaveBehaviour(this);
    board->RegisterWaveBehaviour(this);
    waveBoard_ = board;
}

void BoardObjectBehaviourWave::OnDestroy() {
    if (Board* board = waveBoard_.Get()) board->UnregisterWaveBehaviour(this);
    waveBoard_.Reset();
    BoardObjectBehaviourDynamicMoving::OnDestroy();
}

// Reached live or in the replay, not while simulating, so drops do not show during the hidden
// throw.
void BoardObjectBehaviourWave::OnTeleportedUI() {
    BoardObjectBehaviourDynamicMoving::OnTeleportedUI();
    for (auto& ref : drops)
        if (BoardObjectBehaviourWaveDrop* drop = ref.Get()) drop->ActivateDrop();
}

void BoardObjectBehaviourWave::AddDrop(BoardObjectBehaviourWaveDrop* drop) {
    if (drop) drops.emplace_back(drop);
}

bool BoardObjectBehaviourWave::RemoveDrop(BoardObjectBehaviourWaveDrop* drop) {
    // A drop not yet shown is refused and stays listed, so a later reappearance can still show it.
    if (!drop || !drop->dropActive) return false;
    auto it = std::find_if(drops.begin(), drops.end(), [drop](const auto& ref) { return ref == drop; });
    if (it == drops.end()) return false;
    drops.erase(it);
    return true;
}
