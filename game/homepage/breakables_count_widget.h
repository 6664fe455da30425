#pragma once
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/localize.h"

class BoardObject;
class GameplayManager;

// In a world: the breakables left on the board. The server's count at each throw's start, one less
// per breakable broken while the throw is replayed, the server's count again at the roll's end, and
// counting up while a cleared board is rebuilt.
class BreakablesCountWidget : public engine::Component {
public:
    engine::Ref<engine::GameObject> breakablesCounterHolder;
    // Carries "{BR}" and "{BR_MAX}".
    engine::Ref<engine::Localize> breakablesText;
    int32_t breakablesCount = 0;

    void OnDiceRollStart();
    void OnDiceRollEnd();
    void OnBreakableDestroyed();
    void OnBoardObjectCreated(BoardObject* boardObject);
    void OnBoardObjectsCreated(const std::string& objectsType);
    void UpdateBreakablesCountReal();
    void RefreshBreakablesCounter();
    void UpdateBreakablesText(std::string& translation);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<GameplayManager> subscribedSession_;
};
