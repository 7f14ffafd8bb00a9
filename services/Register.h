#pragma once

// Registers the loaders of the services' components ("AdsManager", "MyBoard", "ScreenShot",
// "ReadTXT") for scene files.
void registerServiceComponents();
