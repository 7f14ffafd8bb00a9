#pragma once

// Registers the loaders of the level screens: MainGame, LodingTime, targ, PanelGameOver,
// Pause and CentreRow.
void registerLevelScreens();
