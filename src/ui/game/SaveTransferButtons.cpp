/*
 * Links two buttons to the save transfer desk and copies the desk's result into a text. The
 * listeners live from OnEnable to OnDisable, and their ids record whether they are attached. No
 * result is kept here: each click and each enable asks the desk for it again.
 */
#include "ui/game/SaveTransferButtons.h"

#include "data/transfer/SaveFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Game::UI {

using PlayerDataSystem::Transfer::SaveTransferDesk;

SaveTransferButtons::SaveTransferButtons(Engine::UI::Button* exportButton, Engine::UI::Button* importButton,
                                         Engine::UI::Text* resultText)
    : _exportButton(exportButton), _importButton(importButton), _resultText(resultText) {}

void SaveTransferButtons::OnEnable() {
    // The listeners hold a handle instead of this, so a click that comes after the component is
    // gone does nothing.
    Engine::Handle<SaveTransferButtons> self(this);
    // An id of 0 means not attached, which keeps a repeated enable from adding a second listener
    // and running the export twice per click.
    if (Engine::UI::Button* button = _exportButton.Get(); button && _exportListener == 0) {
        _exportListener = button->OnClick().AddListener([self] {
            if (SaveTransferButtons* buttons = self.Get()) {
                buttons->OnExportClick();
            }
        });
    }
    if (Engine::UI::Button* button = _importButton.Get(); button && _importListener == 0) {
        _importListener = button->OnClick().AddListener([self] {
            if (SaveTransferButtons* buttons = self.Get()) {
                buttons->OnImportClick();
            }
        });
    }
    ShowResult();
}

void SaveTransferButtons::OnDisable() {
    if (Engine::UI::Button* button = _exportButton.Get()) {
        button->OnClick().RemoveListener(_exportListener);
    }
    if (Engine::UI::Button* button = _importButton.Get()) {
        button->OnClick().RemoveListener(_importListener);
    }
    // Back to 0, or the next OnEnable would take the old ids for live listeners and leave the
    // buttons dead.
    _exportListener = 0;
    _importListener = 0;
}

void SaveTransferButtons::OnExportClick() {
    SaveTransferDesk::Export();
    ShowResult();
}

void SaveTransferButtons::OnImportClick() {
    SaveTransferDesk::RequestImport();
    ShowResult();
}

void SaveTransferButtons::ShowResult() {
    if (Engine::UI::Text* text = _resultText.Get()) {
        text->SetText(SaveTransferDesk::Result());
    }
}

} // namespace Game::UI
