#pragma once

// Registers the component types of this folder for scene and template files.
void registerMenuComponents();
