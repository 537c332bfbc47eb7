#pragma once

#include "engine/core/Component.h"
#include "engine/core/ListenerList.h"
#include "engine/core/Object.h"

namespace Engine::UI {
class Button;
class Text;
} // namespace Engine::UI

namespace Game::UI {

// The save's two buttons in the extended settings: "Export save" writes the whole save to the file in the data
// folder, "Import save" reads that file back in place of the save (PlayerDataSystem::Transfer::SaveTransferDesk);
// the line of text under them says how it went. An import the file allows restarts the game on the imported save
// after the frame, so the line is read again from the desk on every enable: opening the settings after the restart
// shows the import's result.
class SaveTransferButtons final : public Engine::Component {
public:
    SaveTransferButtons(Engine::UI::Button* exportButton, Engine::UI::Button* importButton,
                        Engine::UI::Text* resultText);

    void OnExportClick();
    void OnImportClick();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowResult();

    Engine::Handle<Engine::UI::Button> _exportButton;
    Engine::Handle<Engine::UI::Button> _importButton;
    Engine::Handle<Engine::UI::Text> _resultText;
    Engine::ListenerId _exportListener = 0;
    Engine::ListenerId _importListener = 0;
};

} // namespace Game::UI
