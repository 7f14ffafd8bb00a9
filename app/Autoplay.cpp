#include "app/Autoplay.h"

#include "board/BoardGroups.h"
#include "board/GameControll.h"
#include "platform/Api.h"
#include "platform/components/Camera.h"

namespace autoplay {

namespace {

class Bot : public engine::Behaviour {
  public:
    double interval = 0;                        // the interval bot; 0 with a model
    std::optional<player_models::Model> model;  // a simulated player
    player_models::Dice dice{0};
    void Update() override;

  private:
    std::optional<Cell> pick(const GameControll& board);
    double next_ = -1;  // < 0: the first tap waits one gap from when the board is ready
};

std::optional<Cell> Bot::pick(const GameControll& board) {
    return model ? player_models::choose(*model, board, dice) : choose(board);
}

void Bot::Update() {
    if (!model && interval <= 0) return;
    if (next_ >= 0 && engine::Time::time() + 1e-9 < next_) return;
    GameControll* board = GameControll::Current();
    auto* camera = engine::Camera::main();
    // A player waits for the board to take taps, like anyone whose finger is ready.
    if (!board || !camera || !board->acceptsTaps() || GameControll::isGameOver() ||
        GameControll::isPause())
        return;
    double gap = model ? player_models::nextGap(*model, *board, dice) : interval;
    if (next_ < 0 && model) {
        next_ = engine::Time::time() + gap;
        return;
    }
    auto cell = pick(*board);
    if (!cell) return;
    next_ = engine::Time::time() + gap;
    engine::Vec2 screen =
        camera->WorldToScreenPoint(board->keoAt(cell->row, cell->column)->position());
    // Pressed at the start of the next frame, released a frame later, as a finger would.
    engine::Engine::current().post([screen] {
        engine::Engine::current().input().press(screen);
        engine::Engine::current().post(
            [screen] { engine::Engine::current().input().release(screen); });
    });
}

Bot& bot() {
    engine::Engine& e = engine::Engine::current();
    if (Bot* found = e.FindObjectOfType<Bot>()) return *found;
    engine::GameObject& o = e.CreateObject("Autoplay");
    e.DontDestroyOnLoad(o);
    return o.AddComponent<Bot>();
}

}  // namespace

std::optional<Cell> choose(const GameControll& b) {
    const auto groups = board_groups::find(b, board_groups::Seen::All);
    if (groups.empty()) return std::nullopt;
    const auto& g = board_groups::best(groups, board_groups::stillNeeded());
    return Cell{g.row, g.column, g.size};
}

void set(double interval) {
    Bot& b = bot();
    b.model.reset();
    b.interval = interval;
}

void play(const player_models::Model& model, uint64_t seed) {
    Bot& b = bot();
    b.interval = 0;
    b.model = model;
    b.dice = player_models::Dice(seed);
}

}  // namespace autoplay
