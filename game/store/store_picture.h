#pragma once
#include <functional>
#include <string>

#include "engine/core/coroutine.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"

// Puts the picture of the address on the image once it is cached (downloaded first when it is
// not), unless the view has moved on to another order by then (stillWanted false); a picture that
// cannot be had leaves the image as it was. Run as a coroutine of the view.
engine::Coroutine LoadStorePicture(engine::Ref<engine::Image> image, std::string address,
                                   std::function<bool()> stillWanted);
