#include "menu/BoardPanel.h"

#include <algorithm>
#include <array>

#include "platform/core/Engine.h"
#include "platform/social/Social.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "state/PlayerPrefsControll.h"

using namespace engine;

namespace {

constexpr std::array<const char*, 8> kWords = {"Happy", "Swift", "Lucky",  "Brave",
                                               "Sunny", "Jolly", "Clever", "Merry"};
constexpr std::array<const char*, 6> kFruits = {"Peach",  "Bean",  "Corn",
                                                "Pepper", "Onion", "Pineapple"};
constexpr int kNumbers = 100;
constexpr int kNames = static_cast<int>(kWords.size() * kFruits.size()) * kNumbers;

// Generated names are numbered 1..kNames, so that the store keeps one as a number.
std::string generatedName(int n) {
    const int i = n - 1;
    const int number = i % kNumbers;
    const int fruit = i / kNumbers % static_cast<int>(kFruits.size());
    const int word = i / kNumbers / static_cast<int>(kFruits.size());
    return std::string(kWords[word]) + kFruits[fruit] + std::to_string(number);
}

const Color kOwnRow{1.0f, 0.86f, 0.35f, 1};
const Color kOtherRow{1, 1, 1, 0.75f};

}  // namespace

std::string BoardPanel::playerName() {
    const int n = PlayerPrefsControll::GetName();
    return n >= 1 && n <= kNames ? generatedName(n) : "";
}

void BoardPanel::Open() {
    panel->SetActive(true);
    if (playerName().empty()) {
        prompt->SetActive(true);
        AnotherName();
        return;
    }
    prompt->SetActive(false);
    showBoard(0);
}

void BoardPanel::Close() {
    panel->SetActive(false);
}

void BoardPanel::ShowBest() {
    showBoard(0);
}

void BoardPanel::NextLevel() {
    showBoard(board_ % levels + 1);
}

void BoardPanel::PreviousLevel() {
    showBoard(board_ <= 1 ? levels : board_ - 1);
}

void BoardPanel::AnotherName() {
    offered_ = Engine::current().random().Range(1, kNames + 1);
    promptName->text = generatedName(offered_);
}

void BoardPanel::KeepName() {
    PlayerPrefsControll::SaveName(offered_);
    engine::social::Social::Active().SetDisplayName(playerName());
    prompt->SetActive(false);
    showBoard(0);
}

void BoardPanel::showBoard(int board) {
    board_ = board;
    title->text = board == 0 ? "Best level" : "Level " + std::to_string(board);
    status->text = "Loading...";
    auto answered = [self = ref<BoardPanel>(), board](bool online, std::vector<BoardRow> rows) {
        BoardPanel* panel = self.get();
        if (!panel || panel->board_ != board) return;  // closed, or another board asked since
        if (online) return panel->show(rows, "");
        panel->show(panel->localRows(), "Offline: your bests on this device");
    };
    engine::social::Social::Active().LoadBoard(board, answered);
}

std::vector<BoardRow> BoardPanel::localRows() const {
    const int score =
        board_ == 0 ? PlayerPrefsControll::GetBest() : PlayerPrefsControll::GetHigh(board_);
    if (score <= 0) return {};
    return {{1, playerName(), score, true}};
}

void BoardPanel::show(const std::vector<BoardRow>& rows, const std::string& statusLine) {
    for (GameObject* old : content->children()) Engine::current().DestroyImmediate(*old);
    const int count = std::min(static_cast<int>(rows.size()), kTopRows);
    for (int i = 0; i < count; ++i) place(rows[i], i);
    rectTransformOf(*content).sizeDelta.y = kRowHeight * static_cast<float>(count);
    status->text = rows.empty() ? statusLine + "\nNo score yet" : statusLine;
}

void BoardPanel::place(const BoardRow& r, int index) {
    GameObject& o = Engine::current().Instantiate(*row, {});
    o.SetParent(content.get());
    o.name = "Row" + std::to_string(index + 1);
    auto& rect = rectTransformOf(o);
    rect.anchorMin = {0, 1};
    rect.anchorMax = {1, 1};
    rect.pivot = {0.5f, 1};
    rect.sizeDelta = {0, kRowHeight - 4};
    rect.anchoredPosition = {0, -kRowHeight * static_cast<float>(index)};
    if (Image* back = o.GetComponent<Image>()) back->color = r.you ? kOwnRow : kOtherRow;
    const std::array<std::pair<const char*, std::string>, 3> cells = {
        {{"Rank", std::to_string(r.rank)}, {"Name", r.name}, {"Score", std::to_string(r.score)}}};
    for (GameObject* child : o.children())
        for (const auto& [name, value] : cells)
            if (child->name == name)
                if (Text* t = child->GetComponent<Text>()) t->text = value;
}
