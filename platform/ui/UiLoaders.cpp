/*
 * Creates the UI components of an object from its content fields, with one loader for each
 * component name. Loaders other than the canvas's first make sure the object has a RectTransform,
 * and loadRect fills in whichever one is there, so the rectangle may be loaded before or after the
 * component using it. Scroll views and scroll bars also refer to other objects, whose components
 * they add when those are not there yet.
 */
#include "platform/ui/UiLoaders.h"

#include "platform/components/FieldChoice.h"
#include "platform/content/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"

namespace engine {

namespace {

// A scroll view names its scroll bar, which may be loaded after it: both take it from here.
template <class T>
T& getOrAdd(GameObject& o) {
    if (auto* t = o.GetComponent<T>()) return *t;
    return o.AddComponent<T>();
}

void loadRect(GameObject& o, const Fields& f) {
    auto& r = rectTransformOf(o);
    // Stretch only sets a starting point; the fields read below still override it. Stretch with a
    // sizeDelta of [0, -20] fills the parent's width and is 20 pixels shorter than it.
    if (f.Bool("stretch", false)) {
        r.anchorMin = {0, 0};
        r.anchorMax = {1, 1};
        r.sizeDelta = {0, 0};
    }
    r.anchorMin = f.vec2("anchorMin", r.anchorMin);
    r.anchorMax = f.vec2("anchorMax", r.anchorMax);
    r.pivot = f.vec2("pivot", r.pivot);
    r.sizeDelta = f.vec2("sizeDelta", r.sizeDelta);
    r.anchoredPosition = f.vec2("anchoredPosition", r.anchoredPosition);
}

Border readBorder(const Fields& f) {
    auto v = f.floats("border");
    // No border means zero on all four sides. Otherwise the four numbers follow the order of
    // Border's own fields, with bottom before right.
    if (v.empty()) return {};
    if (v.size() != 4) f.fail("border", "must be [left, bottom, right, top]");
    return {v[0], v[1], v[2], v[3]};
}

void loadImage(GameObject& o, const Fields& f) {
    // Adds a default rectangle only when there is none; one loaded earlier keeps its layout.
    rectTransformOf(o);
    auto& i = o.AddComponent<Image>();
    i.sprite = f.spriteOrNull("sprite");
    i.color = f.color("color", i.color);
    i.type = choice(f, "imageType",
                    {{"simple", ImageType::Simple},
                     {"sliced", ImageType::Sliced},
                     {"filled", ImageType::Filled}},
                    i.type);
    i.border = readBorder(f);
    i.fillMethod = choice(f, "fillMethod",
                          {{"horizontal", FillMethod::Horizontal},
                           {"vertical", FillMethod::Vertical},
                           {"radial360", FillMethod::Radial360}},
                          i.fillMethod);
    i.fillOrigin = f.Int("fillOrigin", 0);
    // The four values are the edges a radial fill can start from. Linear fills test only for 1, so
    // 2 and 3 act as 0 there.
    if (i.fillOrigin < 0 || i.fillOrigin > 3) f.fail("fillOrigin", "must be 0 to 3");
    // Not limited here: the fill functions clamp it, so 1.5 shows the whole picture.
    i.fillAmount = f.Float("fillAmount", 1);
    i.fillClockwise = f.Bool("fillClockwise", true);
    i.preserveAspect = f.Bool("preserveAspect", false);
    i.coverScreen = f.Bool("coverScreen", false);
    i.raycastTarget = f.Bool("raycastTarget", true);
}

void loadText(GameObject& o, const Fields& f) {
    rectTransformOf(o);
    auto& t = o.AddComponent<Text>();
    t.text = f.String("text", "");
    t.fontSize = f.Float("fontSize", t.fontSize);
    Vec2 fit = f.vec2("bestFit", {0, 0});
    // [0, 0], also the default, turns best fit off and is let through. Of other ranges, [10, 24]
    // passes, while [0, 24] and [24, 10] are refused.
    if (fit != Vec2{0, 0} && (fit.x < 1 || fit.y < fit.x))
        f.fail("bestFit", "needs [smallest, largest] font sizes, 1 or more, smallest first");
    t.bestFitMin = fit.x;
    t.bestFitMax = fit.y;
    t.color = f.color("color", t.color);
    t.alignment =
        choice(f, "alignment",
               {{"left", HAlign::Left}, {"center", HAlign::Center}, {"right", HAlign::Right}},
               t.alignment);
    t.verticalAlignment =
        choice(f, "verticalAlignment",
               {{"top", VAlign::Top}, {"middle", VAlign::Middle}, {"bottom", VAlign::Bottom}},
               t.verticalAlignment);
    t.wrap = f.Bool("wrap", true);
    t.bold = f.Bool("bold", false);
    t.outlineWidth = f.Float("outlineWidth", 0);
    t.outlineColor = f.color("outlineColor", t.outlineColor);
    t.shadowOffset = f.vec2("shadowOffset", t.shadowOffset);
    t.shadowColor = f.color("shadowColor", t.shadowColor);
    // Off by default, unlike an image, so a label does not become the press target itself.
    t.raycastTarget = f.Bool("raycastTarget", false);
}

void loadButton(GameObject& o, const Fields& f) {
    rectTransformOf(o);
    auto& b = o.AddComponent<Button>();
    b.interactable = f.Bool("interactable", true);
    b.pressedScale = f.Float("pressedScale", b.pressedScale);
    b.pressedTint = f.color("pressedTint", b.pressedTint);
    b.disabledTint = f.color("disabledTint", b.disabledTint);
}

void loadScrollbar(GameObject& o, const Fields& f) {
    rectTransformOf(o);
    auto& s = getOrAdd<Scrollbar>(o);
    // The fallback is the bar's present size, not a fixed number: a scroll view loaded earlier may
    // already have set it through its link.
    s.size = f.Float("size", s.size);
    if (GameObject* h = f.objectOrNull("handle"))
        s.handle = Ref<RectTransform>(&rectTransformOf(*h));
    // Comes last because it also places the handle, which needs the size and the handle set above.
    // Without a value field, the present value is set again for the same purpose.
    s.SetValueWithoutNotify(f.Float("value", s.value()));
}

void loadScrollRect(GameObject& o, const Fields& f) {
    rectTransformOf(o);
    auto& s = o.AddComponent<ScrollRect>();
    // The content object may not have had its own rectangle loaded yet; it then gets a default
    // one, which loadRect later fills in place, so this reference stays right.
    s.content = Ref<RectTransform>(&rectTransformOf(*f.object("content")));
    s.inertia = f.Bool("inertia", true);
    s.decelerationRate = f.Float("decelerationRate", s.decelerationRate);
    s.clip = f.Bool("clip", true);
    if (GameObject* bar = f.objectOrNull("verticalScrollbar")) {
        rectTransformOf(*bar);
        // Linking updates the bar at once from the content's extent, so content has to be set
        // before this. Rectangles loaded later can change that extent; the refresh in Awake
        // measures it again.
        s.setVerticalScrollbar(&getOrAdd<Scrollbar>(*bar));
    }
}

void loadCanvas(GameObject& o, const Fields& f) {
    o.AddComponent<Canvas>().sortingOrder = f.Int("sortingOrder", 0);
}

}  // namespace

// The names are the ones content uses to ask for a component.
void registerUiComponents() {
    RegisterComponent("Canvas", loadCanvas, 0);
    RegisterComponent("RectTransform", loadRect, 0);
    RegisterComponent("Image", loadImage, 0);
    RegisterComponent("Text", loadText, 0);
    RegisterComponent("Button", loadButton, 0);
    RegisterComponent("Scrollbar", loadScrollbar, 0);
    RegisterComponent("ScrollRect", loadScrollRect, 0);
}

}  // namespace engine
