#pragma once
#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"

// Base of an entry of a recycling list: the pool moves the entry between the ends of the list and
// hands it the record to show.
class ScrollRectPoolItem : public engine::Component {
public:
    // One record of the list; each list derives its own.
    struct Data {
        virtual ~Data() = default;
    };

    engine::Ref<engine::RectTransform> rt;  // the entry's own rectangle

    virtual void SetData(const Data& data) = 0;
    // The same with the record's index (the pool itself does not call it).
    virtual void SetData(const Data& data, int idx) = 0;

protected:
    void Awake() override { rt = engine::RectTransform::Of(transform()); }
};
