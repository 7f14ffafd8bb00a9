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

GameObject& stretched(Engine& engine, GameObject& parent, const char* name) {
    GameObject& o = engine.CreateObject(name);
    o.SetParent(&parent);
    RectTransform& rt = rectTransformOf(o);
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.sizeDelta = {0, 0};
    return o;
}

}  // namespace

void showNotice(Engine& engine, const std::string& text) {
    GameObject& root = engine.CreateObject("Notice");
    engine.DontDestroyOnLoad(root);
    root.AddComponent<Canvas>().sortingOrder = kAboveEverything;
    GameObject& strip = stretched(engine, root, "Strip");
    RectTransform& rt = rectTransformOf(strip);
    rt.anchorMin = {0, 1};
    rt.pivot = {0.5f, 1};
    rt.sizeDelta = {0, kStripHeight};
    Image& band = strip.AddComponent<Image>();
    band.color = {0.1f, 0.07f, 0.2f, 0.88f};
    band.raycastTarget = false;  // the game below goes on taking presses
    Text& line = stretched(engine, strip, "Text").AddComponent<Text>();
    line.text = text;
    line.color = {1, 1, 1, 1};
    line.fontSize = 16;
    line.bestFitMin = 10;
    line.bestFitMax = 16;
    line.alignment = HAlign::Center;
    line.verticalAlignment = VAlign::Middle;
    engine.Destroy(root, kNoticeSeconds);
}

}  // namespace engine
