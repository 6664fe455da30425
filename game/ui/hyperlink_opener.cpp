/*
 * Turns a click on a rich text into opening the link under the pointer; the link's id is taken as
 * its address and must pass the address check first.
 */
#include "game/ui/hyperlink_opener.h"

#include "engine/input/pointer_event_data.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "game/core/debug_logs.h"
#include "game/ui/web_links.h"

void HyperlinkOpener::OnPointerClick(engine::PointerEventData& eventData) {
    auto* text = GetComponent<engine::Text>();
    if (!text) return;
    const int index = text->FindIntersectingLink(eventData.position, engine::Camera::main());
    // A negative index must stop here: cast to size_t below, it would become a huge one.
    if (index < 0 || index >= static_cast<int>(text->textInfo().linkInfo.size())) return;
    const std::string address = text->textInfo().linkInfo[static_cast<size_t>(index)].GetLinkID();
    if (!WebLinks::IsHyperlinkAddress(address)) {
        DebugLogs::LogWarning("Link not opened: not a web or mail address");
        return;
    }
    WebLinks::Open(address);
}
