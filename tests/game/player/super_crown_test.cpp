/*
 * Checks the life points of two separate super crowns, the world board's and the tourney's: real
 * hits are counted and stop at zero, while simulated hits run on a second value that may go below
 * it.
 */
#include <gtest/gtest.h>

#include "tests/support/game_fixture.h"

namespace {

class SuperCrownTest : public testsupport::GameFixture {
protected:
    static SuperCrownData Crown(int32_t total, int32_t remaining) {
        SuperCrownData crown;
        crown.totalLifePoints = total;
        crown.remainingLifePoints = remaining;
        return crown;
    }
};

TEST_F(SuperCrownTest, WorldCrownRealAndSimulatedDamage) {
    player->superCrown = Crown(10, 1);
    player->crownHits = 0;
    player->SuperCrownTakeDamage();
    player->SuperCrownTakeDamage();
    EXPECT_EQ(player->superCrown->remainingLifePoints, 0) << "never below 0";
    EXPECT_EQ(player->crownHits, 2) << "every hit is reported";
    EXPECT_FLOAT_EQ(player->GetWorldSuperCrownHealth(), 0.0f);

    player->superCrown = Crown(10, 3);
    // The reset copies the real 3 points into the simulated value. Four hits bring that to -1, or
    // -0.1 of 10, while the real health stays at 3 / 10.
    player->SuperCrownSimulationReset();
    for (int i = 0; i < 4; ++i) player->SuperCrownTakeDamageSimulated();
    EXPECT_EQ(player->superCrown->simulatedRemainingLifePoints, -1);
    EXPECT_FLOAT_EQ(player->GetWorldSuperCrownHealthSimulated(), -0.1f);
    EXPECT_FLOAT_EQ(player->GetWorldSuperCrownHealth(), 0.3f);

    // With a total of 0 the health is 0, and no division of 3 by 0 takes place.
    player->superCrown = Crown(0, 3);
    EXPECT_FLOAT_EQ(player->GetWorldSuperCrownHealth(), 0.0f);
    player->superCrown.reset();
    player->SuperCrownTakeDamage();
    EXPECT_EQ(player->crownHits, 2) << "no crown, no hit";
}

TEST_F(SuperCrownTest, TourneyCrownNeedsASessionWithACrown) {
    player->TourneySuperCrownTakeDamage();
    EXPECT_FLOAT_EQ(player->GetTourneySuperCrownHealth(), 0.0f);
    // A session that carries no crown must ignore hits just as having no session does.
    player->playerTourneySessionData = PlayerTourneySessionUpdateData{};
    player->TourneySuperCrownTakeDamage();
    EXPECT_EQ(player->tourneyCrownHits, 0);
    player->playerTourneySessionData->superCrown = Crown(4, 2);
    player->TourneySuperCrownSimulationReset();
    // Both values go from 2 to 1 of 4. Had the simulated hit touched the real points, the real
    // health would be 0.
    player->TourneySuperCrownTakeDamageSimulated();
    player->TourneySuperCrownTakeDamage();
    EXPECT_EQ(player->tourneyCrownHits, 1);
    EXPECT_FLOAT_EQ(player->GetTourneySuperCrownHealth(), 0.25f);
    EXPECT_FLOAT_EQ(player->GetTourneySuperCrownHealthSimulated(), 0.25f);
    EXPECT_FLOAT_EQ(player->GetWorldSuperCrownHealth(), 0.0f) << "the two boards keep their own crowns";
}

}  // namespace
