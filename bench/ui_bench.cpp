/*
 * Measures what a large UI screen costs in two cases: a frame in which nothing changes, and a
 * canvas update after the panel width and the label texts have changed. Each benchmark builds a
 * Screen500 before its timed loop, so building the screen counts neither in the time nor in the
 * allocations. Allocations are the growth of one global counter over the loop, averaged per
 * iteration. The benchmark argument decides whether the currency bar is added on top.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "engine/core/app.h"
#include "engine/core/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/vertical_layout_group.h"
#include "game/scenes/hud_templates.h"

using namespace engine;

namespace {

// A screen of 500 elements: a column of 25 rows, each a row layout of 4 cells (a picture and two
// rich-text labels in a column layout) and 3 decorations: 200 labels in nested layout groups.
struct Screen500 {
    App app;
    RectTransform* panel = nullptr;
    std::vector<Text*> labels;
    // Counts only what Element creates: 25 rows of 1 + 4 * 4 + 3 = 20 elements plus the panel give
    // 501. The canvas and the currency bar are left out.
    int elements = 0;

    RectTransform* Element(const std::string& name, GameObject* parent) {
        ++elements;
        return GameObject::Create(name, parent)->AddComponent<RectTransform>();
    }

    explicit Screen500(bool withHud = false) {
        Screen::SetResolution(1080, 1920);
        auto* canvasObject = GameObject::Create("Canvas");
        canvasObject->AddComponent<Canvas>();
        auto* scaler = canvasObject->AddComponent<CanvasScaler>();
        scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        // Equal to the resolution set above, so the width and height ratios are both 1.
        scaler->referenceResolution = {1080, 1920};
        panel = Element("Panel", canvasObject);
        panel->SetPlacement({0, 0}, {1, 1}, {-40, -40}, {0, 0});
        auto* column = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
        column->SetSpacing(4);
        column->SetPadding({10, 10, 10, 10});
        for (int r = 0; r < 25; ++r) {
            auto* row = Element("Row", panel->gameObject());
            auto* rowLayout = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
            rowLayout->SetSpacing(6);
            for (int c = 0; c < 4; ++c) {
                auto* cell = Element("Cell", row->gameObject());
                auto* cellLayout = cell->gameObject()->AddComponent<VerticalLayoutGroup>();
                cellLayout->SetChildForceExpandHeight(false);
                auto* icon = Element("Icon", cell->gameObject());
                icon->gameObject()->AddComponent<Image>();
                icon->gameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(24);
                for (int l = 0; l < 2; ++l) {
                    auto* label = Element("Label", cell->gameObject())->gameObject()->AddComponent<Text>();
                    label->SetFontSize(18);
                    // Two labels per cell in creation order, so an even index is a cell's first
                    // label and an odd one its second; SetTexts relies on this.
                    labels.push_back(label);
                }
            }
            for (int d = 0; d < 3; ++d) {
                auto* decoration = Element("Decoration", row->gameObject());
                decoration->gameObject()->AddComponent<Image>();
                decoration->gameObject()->AddComponent<LayoutElement>()->SetPreferredWidth(20);
            }
        }
        // The currency bar a menu screen carries on top of its content.
        if (withHud)
            HudTemplates::BuildCurrencyBar(
                *canvasObject, {GlobalEnums::CurrencyType::ROLLS, GlobalEnums::CurrencyType::TOKENS,
                                GlobalEnums::CurrencyType::ATM_CASH});
        SetTexts(0);
        // Runs the first frames here, with the texts already set, so the work on a new screen is
        // done before a benchmark reads the allocation counter.
        app.RunFrames(3);
    }

    // The round is part of every string, so a new round changes all labels: from round 0 to 1,
    // label 2 goes from +340 to +341 and label 3 from Level 3 to Level 4.
    void SetTexts(int round) {
        for (size_t i = 0; i < labels.size(); ++i)
            labels[i]->SetText(i % 2 ? "Level <size=80%>" + std::to_string(i + static_cast<size_t>(round)) +
                                           "</size>"
                                     : "<b>Item " + std::to_string(i) + "</b> <color=#FFD700>+" +
                                           std::to_string(340 + round) + "</color>");
    }
};

void BM_UIUnchangedFrame(benchmark::State& state) {
    Screen500 screen(state.range(0) != 0);
    // Read after the screen is built, so only the loop's allocations are counted.
    size_t before = g_allocations.load();
    for (auto _ : state) screen.app.RunFrame(1.0 / 60.0);
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(g_allocations.load() - before),
                                                  benchmark::Counter::kAvgIterations);
    state.counters["elements"] = screen.elements;
    state.counters["labels"] = static_cast<double>(screen.labels.size());
}
BENCHMARK(BM_UIUnchangedFrame)->ArgName("hud")->Arg(0)->Arg(1);

void BM_UIFullRelayoutAndText(benchmark::State& state) {
    Screen500 screen(state.range(0) != 0);
    int round = 0;
    size_t before = g_allocations.load();
    for (auto _ : state) {
        // Raised before use, so the first pass already differs from the SetTexts(0) of the
        // constructor. Odd rounds set -80 and even ones -40, so no pass repeats the width of the
        // one before.
        ++round;
        // A new width for the whole screen and new texts on every label.
        screen.panel->SetSizeDelta({round % 2 ? -80.0f : -40.0f, -40.0f});
        screen.SetTexts(round);
        Canvas::ForceUpdateCanvases();
    }
    // Includes the strings SetTexts joins, not just what the canvas update allocates.
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(g_allocations.load() - before),
                                                  benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_UIFullRelayoutAndText)->ArgName("hud")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
