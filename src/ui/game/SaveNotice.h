#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class World;
} // namespace Engine

namespace Engine::UI {
class Canvas;
class Text;
} // namespace Engine::UI

namespace Game::UI {

// A line at the top of the game screen while the player's progress cannot reach the disk (a read-only folder, a
// full disk): the store then keeps the values in memory and writes them once it can, and the line goes again. It
// looks at the current store every frame; the store's own log lines say why.
class SaveNotice final : public Engine::Component {
public:
    static constexpr std::string_view TEXT = "Progress can't be saved right now";
    static constexpr std::string_view OBJECT_NAME = "SaveNotice";
    static constexpr std::string_view TEXT_OBJECT_NAME = "SaveNoticeText";

    explicit SaveNotice(Engine::UI::Text* label);

    bool IsShown() const { return _shown; }

protected:
    void Start() override { Refresh(); }
    void Update() override { Refresh(); }

private:
    void Refresh();

    Engine::Handle<Engine::UI::Text> _label;
    bool _shown = false;
};

// Builds the notice as the last child of canvas, so it draws over the panels; its text starts hidden.
SaveNotice& BuildSaveNotice(Engine::World& world, Engine::UI::Canvas& canvas);

} // namespace Game::UI
