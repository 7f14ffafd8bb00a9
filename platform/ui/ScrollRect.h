#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"

namespace engine {

// A vertical scroll view: its own rectangle is the viewport, `content` moves inside it. Dragging
// moves the content with the finger, and on release it glides on and slows down; it is held
// within both ends. The normalized position runs from 0 (bottom of the content showing) to
// 1 (top showing); a linked scroll bar follows it and moves it.
class ScrollRect : public Behaviour {
  public:
    Ref<RectTransform> content;
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed left after one second of gliding
    bool clip = true;                 // children draw only inside the viewport

    void setVerticalScrollbar(Scrollbar* bar);
    Scrollbar* verticalScrollbar() const { return scrollbar_.get(); }

    float verticalNormalizedPosition() const;
    void setVerticalNormalizedPosition(float value);
    float velocity() const { return velocity_; }  // layout pixels per second, up is positive
    float scrollRange() const;                    // how far the content can move

    // Pointer drags in canvas pixels, from the UI event handling.
    void beginDrag(Vec2 canvas);
    void dragTo(Vec2 canvas);
    void endDrag();
    bool dragging() const { return dragging_; }

    // Holds the content within both ends and brings the scroll bar in line.
    void refresh();

    void Awake() override;
    void Update() override;

  private:
    struct Extent {
        float offset = 0;  // how far the content's top lies above the viewport's top
        float range = 0;
        float viewHeight = 0, contentHeight = 0;
    };
    Extent extent() const;
    void moveContent(float by);  // positive moves the content up
    void syncScrollbar();
    float pixelScale() const;  // canvas pixels per layout pixel of the content

    Ref<Scrollbar> scrollbar_;
    float velocity_ = 0;
    bool dragging_ = false;
    Vec2 last_;
};

}  // namespace engine
