/*
 * Draws one tourney from its own copy of the data and passes button presses on to the parent tab.
 * SetData stores the data before it redraws, because the drawing code and the seats hook read the
 * stored copy. The number of seats takes a detour: UpdateUI has the Localize run again, and the
 * hook added in Awake writes the number into the fresh translation.
 */
#include "game/competitions/tourney_available_entry.h"

#include "game/competitions/competition_texts.h"
#include "game/competitions/varnels_cash_tourneys_tab.h"
#include "game/player/player_manager.h"
#include "game/ui/text/text_placeholders.h"

void TourneyAvailableEntry::Awake() {
    if (auto* seats = numberOfPlayersText.Get())
        seats->onLocalize.Add(this, &TourneyAvailableEntry::OnUpdateNumberOfPlayersText);
}

void TourneyAvailableEntry::SetData(const TourneyData& data, VarnelsCashScreenTourneysTab* screen) {
    tourneyData = data;
    parentScreen = screen;
    UpdateUI();
    StartCoroutine(RaiseDataEndAtEndOfFrame());
}

engine::Coroutine TourneyAvailableEntry::RaiseDataEndAtEndOfFrame() {
    // Listeners hear of the data only after the frame's other work. Two SetData calls in one frame
    // start two waits, so the event is raised twice, both times with the later data in place.
    co_await engine::WaitForEndOfFrame();
    OnUpdateDataEnd.Raise();
}

void TourneyAvailableEntry::UpdateUI() {
    if (!tourneyData) return;
    const auto& data = *tourneyData;
    for (auto& ref : tourneyNameText)
        if (auto* text = ref.Get()) text->SetText(data.name.value_or(""));
    // Without an asset name the image is left as it is.
    if (data.backgroundAsset && !data.backgroundAsset->empty())
        background_.Show(tourneyBackgroundImage.Get(), *data.backgroundAsset, nullptr);
    entryFeeText.SetText(std::to_string(data.entryFee));
    for (auto& ref : freeElements)
        if (auto* element = ref.Get()) element->SetActive(data.freeEntry);
    if (auto* mark = limitedTimeOnlyElement.Get()) mark->SetActive(data.limitedTimeOnly);
    if (auto* seats = numberOfPlayersText.Get()) seats->OnLocalize(true);
    UpdatePrizeLabel();
}

// Only the label of the headline prize's currency is written; none is shown or hidden here.
void TourneyAvailableEntry::UpdatePrizeLabel() {
    auto* player = PlayerManager::Instance();
    if (prizePoolRewards.empty() || !player || !tourneyData) return;
    const auto sums = player->GetTourneyPrizePoolSums(tourneyData->templateId.value_or(""));
    const RewardResultData* headline = TourneyHeadlinePrize(sums);
    if (!headline) return;
    for (const auto& label : prizePoolRewards) {
        // Labels are matched by the enum's name, so the code "ATM_CASH" finds the label whose
        // currencyType is ATM_CASH. A prize without a code matches none.
        if (!headline->currencyCode ||
            engine::EnumToName(label.currencyType) != std::string_view(*headline->currencyCode))
            continue;
        const bool cash = label.currencyType == GlobalEnums::CurrencyType::ATM_CASH;
        label.SetText(cash ? CompetitionTexts::ShortestDollars(headline->amount) : std::to_string(headline->amount));
        // Only the first label of that currency gets the amount.
        return;
    }
}

void TourneyAvailableEntry::OnUpdateNumberOfPlayersText(std::string& translation) {
    // The hook is attached in Awake, so it can run before SetData; {NB} then stays in the text.
    if (!tourneyData) return;
    TextPlaceholders::Fill(translation, kSeatsPlaceholder, std::to_string(tourneyData->numberOfPlayers));
}

void TourneyAvailableEntry::OnPlayButton() {
    // The tab is looked up at each press, and a press without one does nothing.
    if (auto* tab = parentScreen.Get()) tab->OnPlayTourneyButton(tourneyData, VarnelsCashScreenTourneysTab::kHomepageSource);
}

void TourneyAvailableEntry::OnEntryButton() {
    if (auto* tab = parentScreen.Get()) tab->OnEntryTourneyButton(tourneyData);
}

void TourneyAvailableEntry::ActivateCanvasOverrideSorting(bool activate) {
    if (auto* canvas = canvasOverrideSorting.Get()) canvas->overrideSorting = activate;
}

void TourneyAvailableEntry::ActivateNonPlayButtons(bool activate) {
    for (auto& ref : nonPlayButtons)
        if (auto* button = ref.Get()) button->interactable = activate;
}
