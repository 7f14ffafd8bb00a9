#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/content/Resources.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/social/Social.h"

namespace engine {
class Text;
}  // namespace engine

using BoardRow = engine::social::BoardEntry;

// The leaderboard panel behind the menu's star: the overall board (best completed level) and
// one board per level, as rows in a scrolling list with the player's own row highlighted. With
// no server (or no answer) it says "offline" and lists the player's own bests from this device. On
// its first opening it asks for a display name, offering generated ones (keeping one is skipping).
class BoardPanel : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> panel, prompt, content;
    engine::Ref<engine::Text> title, status, promptName;
    engine::PrefabRef row;
    int levels = 1;  // the per-level boards run 1..levels
    static constexpr float kRowHeight = 44;
    static constexpr int kTopRows = 50;

    void Open();
    void Close();
    void ShowBest();
    void NextLevel();
    void PreviousLevel();
    void AnotherName();
    void KeepName();

    int board() const { return board_; }  // 0: overall, else the level
    // Fills the list; names are shown as they are, never read as markup.
    void show(const std::vector<BoardRow>& rows, const std::string& statusLine);
    static std::string playerName();  // the kept name, or "" before one is kept

  private:
    void showBoard(int board);
    std::vector<BoardRow> localRows() const;
    void place(const BoardRow& r, int index);
    int board_ = 0;
    int offered_ = 0;  // the generated name on offer, as its number
};
