#include "menu/Register.h"

void registerMenuComponents() {}
