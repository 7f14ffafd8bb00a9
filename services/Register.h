#pragma once

// Registers the loaders of the services' components ("AdsManager") for scene files.
void registerServiceComponents();
