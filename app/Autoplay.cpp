#include "app/Autoplay.h"

#include <vector>

#include "board/GameControll.h"
#include "board/Keo.h"
#include "platform/Api.h"
#include "platform/components/Camera.h"
#include "state/GameData.h"

namespace autoplay {

namespace {

// The kinds a collection mission still needs.
std::vector<GameData::KEOCOLLECTION> stillNeeded() {
    std::vector<GameData::KEOCOLLECTION> kinds;
    if (GameData::MissionType != GameData::COLLECTION || !GameData::KeoCollection) return kinds;
    const auto& targets = *GameData::KeoCollection;
    int counts[] = {GameData::NumKeo1, GameData::NumKeo2};
    for (size_t i = 0; i < targets.size() && i < 2; ++i)
        if (counts[i] < targets[i].Count) kinds.push_back(targets[i].KeoCollection);
    return kinds;
}

Keo* keoAt(const GameControll& b, int r, int c) {
    engine::GameObject* o = b.keoAt(r, c);
    return o ? o->GetComponent<Keo>() : nullptr;
}

// The size of the group at [r, c], marking its cells in `seen`.
int groupSize(const GameControll& b, int r, int c, std::vector<char>& seen) {
    const std::string kind = keoAt(b, r, c)->type;
    std::vector<std::pair<int, int>> stack{{r, c}};
    seen[r * b.columns() + c] = 1;
    int n = 0;
    while (!stack.empty()) {
        auto [x, y] = stack.back();
        stack.pop_back();
        ++n;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= b.rows() || ny >= b.columns()) continue;
                Keo* k = keoAt(b, nx, ny);
                if (!k || seen[nx * b.columns() + ny] || k->type != kind) continue;
                seen[nx * b.columns() + ny] = 1;
                stack.push_back({nx, ny});
            }
    }
    return n;
}

class Bot : public engine::Behaviour {
  public:
    double interval = 0;
    void Update() override;

  private:
    double next_ = 0;
};

void Bot::Update() {
    if (interval <= 0 || engine::Time::time() + 1e-9 < next_) return;
    auto* board = engine::Engine::current().FindObjectOfType<GameControll>();
    auto* camera = engine::Camera::main();
    if (!board || !camera || !board->acceptsTaps() || GameControll::isGameOver ||
        GameControll::isPause)
        return;
    auto cell = choose(*board);
    if (!cell) return;
    next_ = engine::Time::time() + interval;
    engine::Vec2 screen =
        camera->WorldToScreenPoint(board->keoAt(cell->row, cell->column)->position());
    // Pressed at the start of the next frame, released a frame later, as a finger would.
    engine::Engine::current().post([screen] {
        engine::Engine::current().input().press(screen);
        engine::Engine::current().post(
            [screen] { engine::Engine::current().input().release(screen); });
    });
}

}  // namespace

std::optional<Cell> choose(const GameControll& b) {
    const auto needed = stillNeeded();
    std::optional<Cell> best, bestNeeded;
    std::vector<char> seen(static_cast<size_t>(b.rows() * b.columns()), 0);
    for (int r = 0; r < b.rows(); ++r)
        for (int c = 0; c < b.columns(); ++c) {
            Keo* k = keoAt(b, r, c);
            if (!k || seen[r * b.columns() + c]) continue;
            Cell here{r, c, groupSize(b, r, c, seen)};
            if (!best || here.size > best->size) best = here;
            bool wanted =
                std::find(needed.begin(), needed.end(), k->NameCollection) != needed.end();
            if (wanted && here.size >= 3 && (!bestNeeded || here.size > bestNeeded->size))
                bestNeeded = here;
        }
    return bestNeeded ? bestNeeded : best;
}

void set(double interval) {
    engine::Engine& e = engine::Engine::current();
    Bot* bot = e.FindObjectOfType<Bot>();
    if (!bot) {
        engine::GameObject& o = e.CreateObject("Autoplay");
        e.DontDestroyOnLoad(o);
        bot = &o.AddComponent<Bot>();
    }
    bot->interval = interval;
}

}  // namespace autoplay
