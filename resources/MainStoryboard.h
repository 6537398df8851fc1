#pragma once

class Storyboard;

// The application's scene graph (scenes in resources/scenes/, one line each in SceneList.h),
// made on first use and kept until the process ends; "Root" is the initial scene.
const Storyboard& mainStoryboard();

// Registers the Qt resource of this folder: the named images under :/images/ and the bundled
// application icon under :/icons/. Idempotent; call it before the application icon is made.
void registerMainResources();
