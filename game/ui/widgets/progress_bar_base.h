#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"

// A progress bar drawn as the filled share of a picture.
class ProgressBarBase : public engine::Component {
public:
    engine::Ref<engine::Image> fillImage;

    void SetProgress(float progress) {
        if (auto* image = fillImage.Get()) image->SetFillAmount(progress);
    }
};
