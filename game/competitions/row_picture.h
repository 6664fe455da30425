#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/texture.h"
#include "engine/ui/image.h"

// The picture slot of a row or button that shows another player's picture by its address. Rows
// are re-bound while a download is on its way, so each binding takes a token and a download that
// ends after a newer binding is dropped: the picture lands on the row it was asked for or not at
// all. Only https addresses are fetched (through the image cache, within its size limits); any other
// address shows the fallback.
class RowPicture {
public:
    // Shows the picture at the address, at once when cached, else when its download ends; the
    // fallback for an address that is empty or not https.
    void Show(engine::Image* image, const std::string& address,
              const std::shared_ptr<engine::Sprite>& fallback);
    // Shows the fallback and drops whatever download is still on its way.
    void ShowFallback(engine::Image* image, const std::shared_ptr<engine::Sprite>& fallback);

    static bool IsFetchable(const std::string& address);

private:
    std::shared_ptr<uint64_t> binding_ = std::make_shared<uint64_t>(0);
};
