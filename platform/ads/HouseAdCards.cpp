#include "platform/ads/HouseAdCards.h"

#include <cmath>
#include <functional>
#include <sstream>
#include <string>

#include "platform/ads/HouseAdObjects.h"
#include "platform/ads/HouseAds.h"
#include "platform/content/Resources.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine::ads {

namespace {

constexpr Color kNight{0.17f, 0.11f, 0.34f, 1};
constexpr Color kInk{0.23f, 0.14f, 0.44f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kSun{1, 0.82f, 0.25f, 1};
constexpr Color kOrange{0.96f, 0.65f, 0.14f, 1};
// The game's fruit pictures, named as the card's other pictures are ("ui/logo"): the engine
// cannot see the game's kind table, and a house ad shows the game as it is shipped.
const char* const kFruits[] = {"Dau", "Dua", "Ot", "Tao", "Hanh", "Ngo"};

// Where an element sits in its parent: anchors, pivot, size and offset as RectTransform has them.
struct Place {
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
    Vec2 size{100, 100};
    Vec2 position;
    Vec2 pivot{0.5f, 0.5f};
};
Place at(Vec2 anchor, Vec2 size, Vec2 position = {}) {
    return {anchor, anchor, size, position};
}
Place stretch() {
    return {{0, 0}, {1, 1}, {0, 0}, {}};
}

GameObject& element(GameObject& parent, const std::string& name, const Place& p) {
    GameObject& o = Engine::current().CreateObject(name);
    o.SetParent(&parent);
    RectTransform& rt = rectTransformOf(o);
    rt.anchorMin = p.anchorMin;
    rt.anchorMax = p.anchorMax;
    rt.sizeDelta = p.size;
    rt.anchoredPosition = p.position;
    rt.pivot = p.pivot;
    return o;
}

// A picture (a plain rectangle of `color` when the picture is missing).
Image& image(GameObject& o, Resources& res, const std::string& picture, Color color = kWhite,
             bool takesPresses = false) {
    Image& i = o.AddComponent<Image>();
    if (!picture.empty()) i.sprite = res.sprite(picture);
    i.color = color;
    i.raycastTarget = takesPresses;
    i.preserveAspect = true;
    return i;
}

Image& panel(GameObject& o, Resources& res, const std::string& picture) {
    Image& i = image(o, res, picture, kWhite, true);
    i.type = ImageType::Sliced;
    i.border = {48, 48, 48, 48};
    i.preserveAspect = false;
    return i;
}

Image& plain(GameObject& o, Color color, bool takesPresses) {
    Image& i = o.AddComponent<Image>();
    i.color = color;
    i.raycastTarget = takesPresses;
    return i;
}

Text& label(GameObject& o, const std::string& text, float size, Color color) {
    Text& t = o.AddComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.color = color;
    t.alignment = HAlign::Center;
    t.verticalAlignment = VAlign::Middle;
    t.bold = true;
    return t;
}

Text& outlined(GameObject& o, const std::string& text, float size) {
    Text& t = label(o, text, size, kWhite);
    t.outlineWidth = 2;
    t.outlineColor = {0.3f, 0.1f, 0.05f, 1};
    t.shadowOffset = {0, -2};
    return t;
}

void onClick(GameObject& o, HouseAds& sdk, void (HouseAds::*action)()) {
    o.AddComponent<Button>().onClick.AddListener([s = sdk.ref<HouseAds>(), action] {
        if (HouseAds* house = s.get()) (house->*action)();
    });
}

// The small mark every ad carries.
void adTag(GameObject& parent, Place p) {
    GameObject& tag = element(parent, "AdTag", p);
    plain(tag, kSun, false);
    label(element(tag, "Text", stretch()), "AD", 11, kNight);
}

void ribbon(GameObject& card, Resources& res, const std::string& title) {
    GameObject& r = element(card, "Ribbon", at({0.5f, 1}, {400, 110}, {0, 6}));
    image(r, res, "ui/ribbon");
    outlined(element(r, "Title", {{0, 0}, {1, 1}, {-120, -40}, {0, 4}}), title, 30);
}

void closeButton(GameObject& screen, Resources& res, HouseAds& sdk, void (HouseAds::*close)()) {
    GameObject& c = element(screen, "Close", at({1, 1}, {64, 64}, {-44, -44}));
    image(c, res, "ui/btn_close", kWhite, true);
    onClick(c, sdk, close);
}

void setActive(const Ref<GameObject>& o, bool active) {
    if (GameObject* g = o.get()) g->SetActive(active);  // no change costs nothing
}

std::string decimal(double d) {
    std::ostringstream out;
    out << d;
    return out.str();
}

}  // namespace

HouseAdCards::HouseAdCards(GameObject& root, Resources& res, HouseAds& sdk) {
    buildBanner(root, res, sdk);
    buildInterstitial(root, res, sdk);
    buildVideo(root, res, sdk);
}

void HouseAdCards::buildBanner(GameObject& root, Resources& res, HouseAds& sdk) {
    GameObject& b = element(root, "Banner", {{0, 0}, {1, 0}, {0, kBannerHeight}, {}, {0.5f, 0}});
    plain(b, kNight, true);
    onClick(b, sdk, &HouseAds::tapBanner);
    plain(element(b, "Edge", {{0, 1}, {1, 1}, {0, 3}, {}, {0.5f, 1}}), kOrange, false);
    image(element(b, "Logo", at({0, 0.5f}, {84, 54}, {70, 0})), res, "ui/logo");
    outlined(element(b, "Line", {{0, 0}, {1, 1}, {-232, 0}, {0, 0}}), "Burst the fruit, win gold!",
             18);
    image(element(b, "Play", at({1, 0.5f}, {100, 44}, {-60, 0})), res, "ui/btn_play");
    adTag(b, {{0, 1}, {0, 1}, {26, 14}, {4, -7}, {0, 1}});
    banner_ = b.ref();
    b.SetActive(false);
}

void HouseAdCards::buildInterstitial(GameObject& root, Resources& res, HouseAds& sdk) {
    GameObject& screen = element(root, "Interstitial", stretch());
    plain(screen, {0.05f, 0.03f, 0.12f, 0.78f}, true);  // takes every press meant for the game
    GameObject& card = element(screen, "Card", at({0.5f, 0.5f}, {400, 580}, {0, -10}));
    panel(card, res, "ui/popup");
    ribbon(card, res, "NEW LEVELS!");
    image(element(card, "Logo", at({0.5f, 1}, {340, 234}, {0, -170})), res, "ui/logo");
    GameObject& row = element(card, "Fruits", at({0.5f, 1}, {360, 56}, {0, -318}));
    for (int i = 0; i < 6; ++i)
        image(element(row, kFruits[i], at({0.5f, 0.5f}, {52, 52}, {-150.0f + 60 * i, 0})), res,
              kFruits[i]);
    Text& pitch = label(element(card, "Pitch", at({0.5f, 1}, {330, 80}, {0, -392})),
                        "Burst groups of three, chain combos and beat the clock!", 21, kInk);
    pitch.bold = false;
    GameObject& play = element(card, "Play", at({0.5f, 0}, {220, 96}, {0, 78}));
    image(play, res, "ui/btn_play", kWhite, true);
    onClick(play, sdk, &HouseAds::tapInterstitial);
    closeButton(screen, res, sdk, &HouseAds::closeInterstitial);
    adTag(screen, {{0, 1}, {0, 1}, {26, 14}, {12, -12}, {0, 1}});
    interstitial_ = screen.ref();
    screen.SetActive(false);
}

void HouseAdCards::buildVideo(GameObject& root, Resources& res, HouseAds& sdk) {
    GameObject& screen = element(root, "Video", stretch());
    plain(screen, {0.03f, 0.02f, 0.08f, 0.88f}, true);
    GameObject& card = element(screen, "Card", at({0.5f, 0.5f}, {420, 600}, {0, -10}));
    panel(card, res, "ui/panel");
    ribbon(card, res, "WATCH & WIN");
    GameObject& show = element(card, "Screen", at({0.5f, 1}, {360, 300}, {0, -228}));
    panel(show, res, "ui/panel_inner");
    onClick(show, sdk, &HouseAds::tapVideo);
    for (const char* fruit : kFruits) {
        GameObject& f = element(show, fruit, at({0.5f, 0.5f}, {56, 56}));
        image(f, res, fruit);
        fruits_.push_back(f.ref());
    }
    GameObject& coin = element(show, "Coin", at({0.5f, 0.5f}, {96, 96}));
    image(coin, res, "ui/coin").preserveAspect = false;  // it spins by its x scale
    coin_ = coin.ref();
    reward_ =
        RefTo(&label(element(card, "Reward", at({0.5f, 1}, {360, 40}, {0, -408})), "", 24, kInk));
    GameObject& bar = element(card, "Bar", at({0.5f, 1}, {360, 36}, {0, -458}));
    image(bar, res, "ui/timebar_frame").preserveAspect = false;
    Image& fill = image(element(bar, "Fill", stretch()), res, "ui/timebar_fill");
    fill.preserveAspect = false;
    fill.type = ImageType::Filled;
    fill.fillMethod = FillMethod::Horizontal;
    fill.fillOrigin = 0;
    progress_ = RefTo(&fill);
    Text& countdown =
        label(element(card, "Countdown", at({0.5f, 1}, {360, 32}, {0, -500})), "", 19, kInk);
    countdown.bold = false;
    countdown_ = RefTo(&countdown);
    closeButton(screen, res, sdk, &HouseAds::closeVideo);
    adTag(screen, {{0, 1}, {0, 1}, {26, 14}, {12, -12}, {0, 1}});
    video_ = screen.ref();
    screen.SetActive(false);
}

void HouseAdCards::refresh(const HouseAds& sdk) {
    const HouseBanner* banner = sdk.bannerOnScreen();
    if (banner && banner_) {
        RectTransform& rt = rectTransformOf(*banner_.get());
        const float y = banner->position() == AdPosition::Top ? 1.0f : 0.0f;
        rt.anchorMin = {0, y};
        rt.anchorMax = {1, y};
        rt.pivot = {0.5f, y};
    }
    setActive(banner_, banner != nullptr);
    setActive(interstitial_, sdk.interstitialOnScreen() != nullptr);
    setActive(video_, sdk.videoOnScreen() != nullptr);
    animateVideo(sdk);
}

void HouseAdCards::animateVideo(const HouseAds& sdk) {
    const HouseRewardedVideo* video = sdk.videoOnScreen();
    if (!video) return;
    const double t = video->elapsed();
    const HouseAdsTuning& tuning = sdk.tuning();
    // Fruit falls through the screen in a loop, shrinking away at the bottom like a burst.
    for (size_t i = 0; i < fruits_.size(); ++i) {
        GameObject* f = fruits_[i].get();
        if (!f) continue;
        const double phase = std::fmod(t * 0.55 + static_cast<double>(i) / fruits_.size(), 1.0);
        rectTransformOf(*f).anchoredPosition = {-135.0f + 54.0f * static_cast<float>(i),
                                                static_cast<float>(116 - phase * 232)};
        const float s = phase < 0.85 ? 1.0f : static_cast<float>((1 - phase) / 0.15);
        f->localScale = {s, s, 1};
    }
    if (GameObject* coin = coin_.get()) {
        const float spin = std::max(0.15f, static_cast<float>(std::fabs(std::cos(t * 3))));
        const float pulse = 1 + 0.08f * static_cast<float>(std::sin(t * 6));
        coin->localScale = {spin * pulse, pulse, 1};
    }
    if (Image* p = progress_.get()) p->fillAmount = static_cast<float>(video->progress());
    if (Text* r = reward_.get())
        r->text = "+" + decimal(tuning.rewardAmount) + " " + tuning.rewardType;
    if (Text* c = countdown_.get()) {
        const int left = static_cast<int>(std::ceil(video->length() - t - 1e-9));
        c->text = left > 0 ? "Reward in " + std::to_string(left) + " s" : "Reward unlocked!";
    }
}

}  // namespace engine::ads
