#include "app/BoardAccess.h"

namespace board_access {
std::optional<engine::Vec3> cellPosition(int, int) {
    return std::nullopt;
}
std::string dumpJson() {
    return "null";
}
void autoplay(double) {}
}  // namespace board_access
