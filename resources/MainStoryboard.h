#pragma once

class Storyboard;

// The application's scene graph (scenes in resources/scenes/, one line each in SceneList.h),
// made on first use and kept until the process ends; "Root" is the initial scene.
const Storyboard& mainStoryboard();
