// The shared throw core's pieces that every board mode relies on: reading the face a die ended on
// and turning its mesh so the wanted face shows there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "game/gameplay/throw_simulator.h"
#include "game/scenes/dice_templates.h"
#include "tests/support/game_fixture.h"

namespace {

class ThrowSimulatorTest : public testsupport::GameFixture {
protected:
    Dice* NewDie() {
        auto* go = engine::Instantiate(DiceTemplates::DieTemplate());
        dice.emplace_back(go->GetComponent<Dice>());
        return dice.back().Get();
    }
    // Turns the die so the face of that value points straight up.
    static void PutOnTop(Dice& die, int value) {
        die.transform()->SetRotation(
            engine::Quaternion::FromToRotation(DiceTemplates::FaceDirection(value), engine::Vector3::Up()));
    }
    std::vector<engine::Ref<Dice>> dice;
};

TEST_F(ThrowSimulatorTest, TheHighestMarkerIsReadAndATieGoesToTheEarlierOne) {
    Dice* first = NewDie();
    Dice* second = NewDie();
    PutOnTop(*first, 4);
    // Synthetic markers: faces 2 and 5 at the same greatest height on the second die.
    for (int i = 0; i < Dice::kFaceCount; ++i)
        second->diceFaces()[static_cast<size_t>(i)]->transform()->SetLocalPosition({0, -1, 0});
    second->diceFaces()[1]->transform()->SetLocalPosition({0.3f, 1, 0});
    second->diceFaces()[4]->transform()->SetLocalPosition({-0.3f, 1, 0});
    dice.emplace_back(nullptr);  // a die that went away
    std::vector<int32_t> faces;
    ThrowSimulator::ReadFaces(dice, faces);
    EXPECT_EQ(faces, (std::vector<int32_t>{4, 2, 0}));
}

// Every simulated face against every wanted one, opposite faces included (a half turn about an
// axis the rotation has to choose).
TEST_F(ThrowSimulatorTest, TheMeshShowsTheWantedFaceWhereTheSimulatedOneLies) {
    Dice* die = NewDie();
    for (int simulated = 1; simulated <= 6; ++simulated)
        for (int wanted = 1; wanted <= 6; ++wanted) {
            PutOnTop(*die, simulated);
            die->diceMeshHolder()->transform()->SetLocalRotation(engine::Quaternion::Euler({30, 60, 90}));
            ThrowSimulator::CorrectDice(dice, {simulated}, {wanted});
            EXPECT_EQ(DiceTemplates::ShownValue(*die), wanted) << "simulated " << simulated << ", wanted " << wanted;
        }
}

TEST_F(ThrowSimulatorTest, AValueThatIsNoFaceLeavesTheMeshAndIsLogged) {
    Dice* die = NewDie();
    PutOnTop(*die, 3);
    for (int wanted : {0, 7, -1}) {
        logLines.clear();
        ThrowSimulator::CorrectDice(dice, {3}, {wanted});
        EXPECT_EQ(DiceTemplates::ShownValue(*die), 3) << wanted;
        bool logged = false;
        for (auto& line : logLines) logged = logged || line.find("wanted value " + std::to_string(wanted)) != std::string::npos;
        EXPECT_TRUE(logged) << wanted;
    }
    // A die that ended on no face keeps its pips too.
    ThrowSimulator::CorrectDice(dice, {0}, {5});
    EXPECT_EQ(DiceTemplates::ShownValue(*die), 3);
}

}  // namespace
