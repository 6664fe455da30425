#include "game/board/wave_object.h"

#include "game/board/board_object_behaviour_wave.h"
#include "game/board/board_object_model.h"

void WaveObject::Awake() {
    boardObjectModel = staticModel;
    if (BoardObjectModel* model = staticModel.Get()) model->parentObject = this;
    if (BoardObjectBehaviourWave* wave = waveBehaviour.Get()) {
        wave->SetParentObject(this);
        // Its targets are the board's: found once the board is known.
        if (wave->behaviourData) wave->SetData(*wave->behaviourData);
    }
}
