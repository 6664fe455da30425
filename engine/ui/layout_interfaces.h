#pragma once

namespace engine {

// A component that reports sizes to the layout. Negative values mean "not set". The layout asks
// for the horizontal inputs, sets horizontal sizes, then asks for the vertical inputs (which may
// depend on the widths just set) and sets vertical sizes.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() = 0;
    virtual void CalculateLayoutInputVertical() = 0;
    virtual float minWidth() const = 0;
    virtual float preferredWidth() const = 0;
    virtual float flexibleWidth() const = 0;
    virtual float minHeight() const = 0;
    virtual float preferredHeight() const = 0;
    virtual float flexibleHeight() const = 0;
    // Among several elements on one object, the highest priority that sets a value wins.
    virtual int layoutPriority() const = 0;
};

// A component that sets rectangles during the layout passes (of its children, or its own).
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

// Sets its children's rectangles; a chain of nested groups is laid out from the outermost.
class ILayoutGroup : public ILayoutController {};
// Sets its own rectangle; runs before the other controllers of its object.
class ILayoutSelfController : public ILayoutController {};

// An element that may ask to be left out of its parent group's layout.
class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool ignoreLayout() const = 0;
};

}  // namespace engine
