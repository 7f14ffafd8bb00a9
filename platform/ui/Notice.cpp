/*
 * Builds on-screen messages from ordinary UI objects: a canvas kept through scene loads, a
 * coloured image inside it and a text filling that image. Both kinds of message start with an
 * element stretched over the whole canvas and then narrow its anchors to a strip or a corner. The
 * strip's root is given a time to be destroyed; the marker's root is not.
 */
#include "platform/ui/Notice.h"

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine {

namespace {

constexpr int kAboveEverything = 1 << 21;  // above the house ads' canvas too
constexpr float kStripHeight = 44;
constexpr float kMarkerWidth = 92, kMarkerHeight = 28, kMarkerMargin = 6;

GameObject& stretched(Engine& engine, GameObject& parent, const char* name) {
    GameObject& o = engine.CreateObject(name);
    o.SetParent(&parent);
    RectTransform& rt = rectTransformOf(o);
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    // Size counts beyond the anchors' span, so zero matches the parent exactly. The default of 100
    // would stick out by 50 on each side.
    rt.sizeDelta = {0, 0};
    return o;
}

// A text filling `parent`, white, centred, shrinking to fit up to `size`.
Text& label(Engine& engine, GameObject& parent, const std::string& text, float size) {
    Text& line = stretched(engine, parent, "Text").AddComponent<Text>();
    line.text = text;
    line.color = {1, 1, 1, 1};
    line.fontSize = size;
    line.bestFitMin = 10;
    line.bestFitMax = size;
    line.alignment = HAlign::Center;
    line.verticalAlignment = VAlign::Middle;
    return line;
}

// A canvas above everything else that lasts through scene loads.
GameObject& topCanvas(Engine& engine, const char* name) {
    GameObject& root = engine.CreateObject(name);
    engine.DontDestroyOnLoad(root);
    root.AddComponent<Canvas>().sortingOrder = kAboveEverything;
    return root;
}

}  // namespace

void showNotice(Engine& engine, const std::string& text) {
    GameObject& root = topCanvas(engine, "Notice");
    GameObject& strip = stretched(engine, root, "Strip");
    RectTransform& rt = rectTransformOf(strip);
    // With anchorMax still at (1, 1) this spans the top edge from left to right, and pivot y 1
    // makes the 44 pixels of height hang down from it.
    rt.anchorMin = {0, 1};
    rt.pivot = {0.5f, 1};
    rt.sizeDelta = {0, kStripHeight};
    Image& band = strip.AddComponent<Image>();
    band.color = {0.1f, 0.07f, 0.2f, 0.88f};
    band.raycastTarget = false;  // the game below goes on taking presses
    label(engine, strip, text, 16);
    engine.Destroy(root, kNoticeSeconds);
}

void showMarker(Engine& engine, const std::string& text) {
    GameObject& root = topCanvas(engine, "Marker");
    GameObject& badge = stretched(engine, root, "Badge");
    RectTransform& rt = rectTransformOf(badge);
    // Anchors that coincide have no span, so sizeDelta is the whole size: 92 by 28, with its top
    // left corner 6 pixels in from both edges.
    rt.anchorMin = rt.anchorMax = {0, 1};
    rt.pivot = {0, 1};
    rt.anchoredPosition = {kMarkerMargin, -kMarkerMargin};
    rt.sizeDelta = {kMarkerWidth, kMarkerHeight};
    Image& back = badge.AddComponent<Image>();
    back.color = {0.78f, 0.08f, 0.12f, 0.9f};
    back.raycastTarget = false;
    label(engine, badge, text, 18).bold = true;
}

}  // namespace engine
