#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Engine {

// Clips under text keys ("miner_hit" -> the pick's clip). A plain object, owned by whoever fills it (the game's sound
// installer); it shares the clips with the sources playing them.
class AudioClipRegistry {
public:
    // Under the clip's own name.
    void Add(std::shared_ptr<const AudioClip> clip);
    // A later clip under the same key replaces the earlier one. A missing clip is reported and nothing is added.
    void Add(std::string key, std::shared_ptr<const AudioClip> clip);

    std::shared_ptr<const AudioClip> Find(std::string_view key) const; // none when the key is absent
    bool Contains(std::string_view key) const { return _clips.find(key) != _clips.end(); }
    std::vector<std::string> Keys() const; // sorted
    size_t Size() const { return _clips.size(); }

private:
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> _clips;
};

} // namespace Engine
