#include "platform/Backend.h"

namespace engine {

// A page is closed by the browser, not signalled.
void watchTermination() {}

int terminationSignal() {
    return 0;
}

}  // namespace engine
