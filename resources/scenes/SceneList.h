// The scenes of the main storyboard, one VORREL_SCENE(function) line each, naming a
// `Scene function()` defined in this folder. Included by resources/MainStoryboard.cpp (no include
// guard: it is included more than once, with different definitions of VORREL_SCENE).
VORREL_SCENE(rootScene)
VORREL_SCENE(unlockScene)
VORREL_SCENE(selectionScene)
VORREL_SCENE(browsingScene)
VORREL_SCENE(outlineScene)
VORREL_SCENE(detailScene)
VORREL_SCENE(webFormScene)
VORREL_SCENE(unsupportedScene)
VORREL_SCENE(fieldsScene)
VORREL_SCENE(popoverScene)
VORREL_SCENE(preferencesScene)
VORREL_SCENE(healthReportScene)
