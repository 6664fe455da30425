/*
 * Lets a new breakable ride a wave and land in its own place. Once the model exists the object
 * picks a wave and AddToWave hangs its picture, hidden, on the wave's model; the wave calls
 * ActivateDrop when it reappears, and a live touch of a wave's collider leads to OnDropEffect.
 * Only the picture travels: the board object stays where it is, which is why the touch marks its
 * place. dropActive tells whether the picture is showing on the wave.
 */
#include "game/board/board_object_behaviour_wave_drop.h"

#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "game/board/board.h"
#include "game/board/board_object.h"
#include "game/board/board_object_behaviour_destroyable.h"
#include "game/board/board_object_behaviour_dynamic.h"
#include "game/board/board_object_behaviour_save.h"
#include "game/board/board_object_behaviour_wave.h"
#include "game/board/board_object_model.h"

void BoardObjectBehaviourWaveDrop::SubscribeToParent(BoardObject& parent) {
    parent.OnTriggerEnterAction.Add(this, &BoardObjectBehaviourWaveDrop::OnTriggerEnter);
    parent.OnAllBehavioursCreatedAction.Add(this, &BoardObjectBehaviourWaveDrop::OnAllBehavioursCreated);
    parent.OnModelInstantiateCompletedAction.Add(this,
                                                 &BoardObjectBehaviourWaveDrop::OnModelInstantiateCompleted);
}

void BoardObjectBehaviourWaveDrop::UnsubscribeFromParent(BoardObject& parent) {
    parent.OnTriggerEnterAction.Remove(this, &BoardObjectBehaviourWaveDrop::OnTriggerEnter);
    parent.OnAllBehavioursCreatedAction.Remove(this, &BoardObjectBehaviourWaveDrop::OnAllBehavioursCreated);
    parent.OnModelInstantiateCompletedAction.Remove(
        this, &BoardObjectBehaviourWaveDrop::OnModelInstantiateCompleted);
}

// The links are taken only now because the sibling behaviours may not exist when this one
// subscribes.
void BoardObjectBehaviourWaveDrop::OnAllBehavioursCreated() {
    if (BoardObject* object = parentObject()) {
        behaviourDestroyable = object->behaviourDestroyable;
        behaviourSave = object->behaviourSave;
    }
}

// Null when the parent, its model or the picture holder is absent; callers check for it.
engine::GameObject* BoardObjectBehaviourWaveDrop::Asset2D() const {
    BoardObject* object = parentObject();
    BoardObjectModel* model = object ? object->boardObjectModel.Get() : nullptr;
    return model ? model->asset2DHolder.Get() : nullptr;
}

void BoardObjectBehaviourWaveDrop::OnModelInstantiateCompleted(BoardObjectModel*) {
    BoardObject* object = parentObject();
    if (!object) return;
    Board* board = object->board.Get();
    // A wave that is already set is kept; otherwise one is drawn at random from those registered
    // with the board.
    if (!behaviourWave && board) {
        std::vector<BoardObjectBehaviourWave*> waves;
        // Empty references are left out first, so the draw can only hit a wave that still exists.
        for (auto& ref : board->boardObjectBehaviourWaves)
            if (auto* wave = ref.Get()) waves.push_back(wave);
        // With no wave to choose from the draw is skipped and the object stays an ordinary
        // breakable in its place.
        if (!waves.empty())
            behaviourWave =
                waves[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(waves.size())))];
    }
    BoardObjectBehaviourWave* wave = behaviourWave.Get();
    if (!wave) return;
    // Only a breakable that is new on this board rides.
    if (!object->behaviourSave || !object->HasSaveContext()) return;
    const WorldBoardObjectSaveData* record = object->GetSaveData();
    // An object saved as Active or Destroyed has had its turn and does not ride again.
    if (!record || record->saveState != WorldBoardObjectSaveData::ObjectSaveState::Init) return;
    AddToWave(wave);
}

void BoardObjectBehaviourWaveDrop::AddToWave(BoardObjectBehaviourWave* wave) {
    behaviourWave = wave;
    if (wave) wave->AddDrop(this);
    dropActive = false;
    BoardObject* waveObject = wave ? wave->parentObject() : nullptr;
    BoardObjectModel* waveModel = waveObject ? waveObject->boardObjectModel.Get() : nullptr;
    // If the wave has no model yet, the drop is still listed but its picture stays where it is.
    if (engine::GameObject* asset2D = Asset2D(); asset2D && waveModel) {
        asset2D->transform()->SetParent(waveModel->transform(), true);
        // Keeps the sideways offset and puts the picture on the wave's own line: a local (2, 0.3,
        // 5) becomes (2, 0, 0).
        asset2D->transform()->SetLocalPosition({asset2D->transform()->localPosition().x, 0.0f, 0.0f});
        asset2D->SetActive(false);
    }
    // Off for the whole ride; OnDropEffect turns it on again.
    if (auto* destroyable = behaviourDestroyable.Get()) destroyable->SetEnabled(false);
}

void BoardObjectBehaviourWaveDrop::ActivateDrop() {
    dropActive = true;
    if (engine::GameObject* asset2D = Asset2D()) asset2D->SetActive(true);
}

void BoardObjectBehaviourWaveDrop::OnTriggerEnter(engine::Collider* other) {
    // The landing is seen by the player and saved: never during the simulated throw.
    if (!HasTag(other, "Wave") || !BoardObjectBehaviourDynamic::IsLive()) return;
    OnDropEffect();
}

void BoardObjectBehaviourWaveDrop::OnDropEffect() {
    BoardObjectBehaviourWave* wave = behaviourWave.Get();
    if (!wave) return;
    // Must come before dropActive is cleared below, because RemoveDrop refuses a drop that is not
    // active.
    if (wave->RemoveDrop(this)) {
        BoardObject* object = parentObject();
        BoardObjectModel* model = object ? object->boardObjectModel.Get() : nullptr;
        if (engine::GameObject* asset2D = Asset2D(); asset2D && model && dropActive) {
            // Back under its own model at zero offset, which undoes the reparenting and the
            // sideways offset of AddToWave.
            asset2D->transform()->SetParent(model->transform(), true);
            asset2D->transform()->SetLocalPosition(engine::Vector3::Zero());
            asset2D->SetActive(true);
        }
        dropActive = false;
        // With the link gone, further touches by a wave stop at the null check above, so the drop
        // lands once.
        behaviourWave.Reset();
    }
    if (auto* destroyable = behaviourDestroyable.Get()) destroyable->SetEnabled(true);
    // Saved as Active so that the Init check at the next model load keeps it off the waves.
    if (auto* save = behaviourSave.Get())
        save->SetSaveState(WorldBoardObjectSaveData::ObjectSaveState::Active);
}
