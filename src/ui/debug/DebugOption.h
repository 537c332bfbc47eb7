#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Game::UI::Debug {

// The value of a debug option, in the one type the option holds.
using DebugValue = std::variant<bool, int32_t, float, std::string>;

enum class DebugOptionKind { Bool, Int, Float, String, Action };

// The values the panel lets a number take; both ends included.
struct DebugRange {
    double Min = 0;
    double Max = 0;
};

// One entry of the debug panel: a value, read and written through its getter and setter at the moment of use, or an
// action. The panel groups options by category and orders them by sort priority, then by when they were added.
struct DebugOption {
    std::string Name;
    std::string Category;
    int SortPriority = 0;
    DebugOptionKind Kind = DebugOptionKind::Action;
    std::optional<DebugRange> Range;            // numbers only
    double Step = 1;                            // numbers: what one press of - or + changes
    std::string Note;                           // a short line the panel shows beside the option
    std::function<DebugValue()> Get;            // values
    std::function<void(const DebugValue&)> Set; // values; none for a value that can only be read
    std::function<void()> Run;                  // actions

    bool IsAction() const { return Kind == DebugOptionKind::Action; }
    bool IsReadOnly() const { return !IsAction() && !Set; }

    static DebugOption Action(std::string name, std::string category, int sortPriority, std::function<void()> run,
                              std::string note = {});
    static DebugOption Bool(std::string name, std::string category, int sortPriority, std::function<bool()> get,
                            std::function<void(bool)> set);
    static DebugOption Int(std::string name, std::string category, int sortPriority, std::function<int32_t()> get,
                           std::function<void(int32_t)> set, std::optional<DebugRange> range = std::nullopt,
                           double step = 1);
    static DebugOption Float(std::string name, std::string category, int sortPriority, std::function<float()> get,
                             std::function<void(float)> set, std::optional<DebugRange> range = std::nullopt,
                             double step = 1);
    static DebugOption String(std::string name, std::string category, int sortPriority,
                              std::function<std::string()> get, std::function<void(std::string)> set);
};

// A value as the panel and the dumps show it: "true", "12", "0.5", or the text itself.
std::string FormatDebugValue(const DebugValue& value);

class DebugOptionList;

// Something that puts options into the panel: the debug options object, or a widget of its own.
class IDebugOptionContainer {
public:
    virtual ~IDebugOptionContainer() = default;
    virtual void AddOptionsTo(DebugOptionList& list) = 0;
};

// The options of the debug panel, in panel order: categories in the order of their lowest sort priority (the
// earlier added first among equals), options within a category by sort priority, then by when they were added.
// Options are found by name; adding one under a name already there replaces it in place.
//
// Setting a value goes through the same limits as the panel's buttons: a number is clamped to its range, an integer
// option takes only whole numbers, and a value of another type is refused with a message.
class DebugOptionList {
public:
    void Add(DebugOption option);
    void AddContainer(IDebugOptionContainer& container) { container.AddOptionsTo(*this); }

    // In panel order. The pointers stay valid until the next Add.
    std::vector<const DebugOption*> Ordered() const;
    std::vector<std::string> Categories() const;
    std::vector<const DebugOption*> InCategory(std::string_view category) const;
    const DebugOption* Find(std::string_view name) const;
    size_t Count() const { return _options.size(); }
    // Grows by one with every Add, so a view can tell that the list changed.
    uint64_t Version() const { return _version; }

    // Sets the value of the option named; false, with error saying why, for an unknown name, an action, a value
    // that can only be read, or a value that does not fit the option's type. Numbers from JSON come as float or
    // int; an integer option takes a float only when it is whole.
    bool SetValue(std::string_view name, const DebugValue& value, std::string& error);
    // One press of - (steps -1) or + (steps 1) on a number, clamped to its range.
    bool Step(std::string_view name, int steps, std::string& error);
    // Flips a bool option.
    bool Toggle(std::string_view name, std::string& error);
    // Runs the action named; false, with error, for an unknown name or an option that is a value.
    bool Run(std::string_view name, std::string& error);

private:
    struct Entry {
        DebugOption Option;
        uint64_t Order; // when it was first added
    };
    const Entry* FindEntry(std::string_view name) const;
    std::optional<DebugOption> Copy(std::string_view name) const;

    std::vector<Entry> _options;
    uint64_t _nextOrder = 0;
    uint64_t _version = 0;
};

} // namespace Game::UI::Debug
