#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/PrefsManager.h"

namespace Game::Controllers {

// Reports the entries of one stored container that parse but hold a value outside what it can mean, while the
// container is being restored. Each report is one error line naming the key, what was expected and the value found
// (PrefsManager::ReportDamaged). The first report keeps the stored text aside under the key + ".corrupt" (the first
// free damaged-copy name); later ones name that copy and keep no second one.
//
// The restorer uses the first-run value for what was damaged and, once done, stores the container it restored
// (StoreRepaired), so the good entries are back under the key at once rather than at the next save.
class DamagedStateReport {
public:
    explicit DamagedStateReport(std::string_view key) : _key(key) {}

    // expected: what the value had to be, naming the entry and the value found ("... for slot \"3\", got 0").
    void Report(std::string_view expected);
    bool Any() const { return _aside.has_value(); }

    // After at least one report: the restored container under the key. Nothing otherwise.
    template <typename Container>
    void StoreRepaired(const Container& container) const {
        if (Any()) {
            PlayerDataSystem::PrefsManager::SetObject(_key, container);
        }
    }

    // A float as the save writes it (shortest text that reads back the same), "inf" and "nan" included.
    static std::string Number(float value);

private:
    std::string_view _key;
    std::optional<std::string> _aside; // where the first report kept the stored text
};

} // namespace Game::Controllers
