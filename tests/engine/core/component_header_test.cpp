#include <gtest/gtest.h>

#include "engine/core/app.h"
#include "tests/engine/core/component_header_probe.h"

// A unit that includes only component.h and looks up a sibling component links in every build
// configuration: the template's definition comes with the header that declares it.
TEST(ComponentHeaderTest, LookupFromAUnitThatSeesOnlyTheComponentHeader) {
    engine::App app;
    auto* go = engine::GameObject::Create("holder");
    auto* neighbour = go->AddComponent<HeaderOnlyNeighbour>();
    EXPECT_EQ(neighbour->FindProbe(), nullptr);
    auto* probe = go->AddComponent<HeaderOnlyProbe>();
    EXPECT_EQ(neighbour->FindProbe(), probe);
}
