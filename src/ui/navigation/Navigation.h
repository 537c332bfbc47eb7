#pragma once

namespace Quill::Navigation {

class OverlayManager;
class PanelManager;
class PopupManager;

// The access point to the three managers of the loaded scene. Each is looked up in the current world's scenes the
// first time it is asked for and remembered by a checked handle: a manager that was destroyed (its scene replaced,
// its world gone) is looked up again, so no stale pointer survives a scene change. None when the scene has no such
// manager; the game's scene always has all three.
class Navigation {
public:
    Navigation() = delete;

    static PanelManager* Panel();
    static PopupManager* Popup();
    static OverlayManager* Overlay();
};

} // namespace Quill::Navigation
