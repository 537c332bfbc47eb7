/*
 * Builds named debug options and keeps them in a list that can be shown in order or changed by
 * name. The factories wrap typed getters and setters into functions on DebugValue, so the list
 * handles the kinds alike. SetValue, Step, Toggle and Run look an option up, check that its kind
 * allows the request, and then call its functions; a refusal returns false with a message in
 * error, which success leaves untouched. Numbers pass through SetNumber, which clamps them and
 * converts them to the type the wrapped setter expects. Entries keep the order number of their
 * first Add, which breaks ties in sorting.
 */
#include "ui/debug/DebugOption.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

namespace Game::UI::Debug {

namespace {

// Both limits of int32_t are exact as doubles, so clamping to them loses nothing.
constexpr double INT_LOW = std::numeric_limits<int32_t>::min();
constexpr double INT_HIGH = std::numeric_limits<int32_t>::max();

// The words complete the refusal text in SetValue, as in: "Speed" takes a number, got fast.
const char* KindName(DebugOptionKind kind) {
    switch (kind) {
    case DebugOptionKind::Bool:
        return "true or false";
    case DebugOptionKind::Int:
        return "a whole number";
    case DebugOptionKind::Float:
        return "a number";
    case DebugOptionKind::String:
        return "a text";
    case DebugOptionKind::Action:
        break;
    }
    return "nothing";
}

// The option's own range applies first, then the integer limits, so even a range wider than
// int32_t gives a value that fits. An Int without a range turns 3000000000 into 2147483647. Range
// needs Min no greater than Max, as std::clamp requires.
double Clamp(const DebugOption& option, double value) {
    if (option.Range) {
        value = std::clamp(value, option.Range->Min, option.Range->Max);
    }
    if (option.Kind == DebugOptionKind::Int) {
        value = std::clamp(value, INT_LOW, INT_HIGH);
    }
    return value;
}

// The number a value holds, if it is one.
std::optional<double> NumberOf(const DebugValue& value) {
    // Both int32_t and float convert to double exactly, so callers can compute in one type. A bool
    // or a text gives nullopt and is not read as a number.
    if (const int32_t* whole = std::get_if<int32_t>(&value)) {
        return *whole;
    }
    if (const float* real = std::get_if<float>(&value)) {
        return *real;
    }
    return std::nullopt;
}

// Writes a number into the option, clamped; the option is an integer or a float option.
void SetNumber(const DebugOption& option, double value) {
    const double clamped = Clamp(option, value);
    if (option.Kind == DebugOptionKind::Int) {
        // A fractional Step can leave a fraction, which llround rounds with halves away from zero:
        // 3 + 0.5 becomes 4. The value passed must be an int32_t, because the wrapper made by
        // Int() reads exactly that alternative.
        option.Set(static_cast<int32_t>(std::llround(clamped)));
    } else {
        option.Set(static_cast<float>(clamped));
    }
}

} // namespace

// Get and Set stay empty, as an action has no value; Run holds what it does.
DebugOption DebugOption::Action(std::string name, std::string category, int sortPriority, std::function<void()> run,
                                std::string note) {
    DebugOption option;
    option.Name = std::move(name);
    option.Category = std::move(category);
    option.SortPriority = sortPriority;
    option.Kind = DebugOptionKind::Action;
    option.Run = std::move(run);
    option.Note = std::move(note);
    return option;
}

DebugOption DebugOption::Bool(std::string name, std::string category, int sortPriority, std::function<bool()> get,
                              std::function<void(bool)> set) {
    DebugOption option;
    option.Name = std::move(name);
    option.Category = std::move(category);
    option.SortPriority = sortPriority;
    option.Kind = DebugOptionKind::Bool;
    option.Get = [get = std::move(get)] { return DebugValue(get()); };
    // Set is filled only when there is a setter. Wrapping an empty function would give a Set that
    // looks usable but throws std::bad_function_call when called.
    if (set) {
        // std::get throws if the value holds another type, so callers must pass a bool; SetValue
        // checks this first and Toggle builds one itself.
        option.Set = [set = std::move(set)](const DebugValue& value) { set(std::get<bool>(value)); };
    }
    return option;
}

// Range and Step are stored here but not applied: the wrapped setter passes on what it gets, and
// clamping happens in SetNumber. Calling Set directly therefore bypasses the range.
DebugOption DebugOption::Int(std::string name, std::string category, int sortPriority, std::function<int32_t()> get,
                             std::function<void(int32_t)> set, std::optional<DebugRange> range, double step) {
    DebugOption option;
    option.Name = std::move(name);
    option.Category = std::move(category);
    option.SortPriority = sortPriority;
    option.Kind = DebugOptionKind::Int;
    option.Range = range;
    option.Step = step;
    option.Get = [get = std::move(get)] { return DebugValue(get()); };
    if (set) {
        option.Set = [set = std::move(set)](const DebugValue& value) { set(std::get<int32_t>(value)); };
    }
    return option;
}

// Like Int(), but the setter's wrapper accepts only a float, which is why SetNumber converts its
// double back before the call.
DebugOption DebugOption::Float(std::string name, std::string category, int sortPriority, std::function<float()> get,
                               std::function<void(float)> set, std::optional<DebugRange> range, double step) {
    DebugOption option;
    option.Name = std::move(name);
    option.Category = std::move(category);
    option.SortPriority = sortPriority;
    option.Kind = DebugOptionKind::Float;
    option.Range = range;
    option.Step = step;
    option.Get = [get = std::move(get)] { return DebugValue(get()); };
    if (set) {
        option.Set = [set = std::move(set)](const DebugValue& value) { set(std::get<float>(value)); };
    }
    return option;
}

// A text takes neither Range nor Step, and SetValue passes it on unchanged, including an empty
// one.
DebugOption DebugOption::String(std::string name, std::string category, int sortPriority,
                                std::function<std::string()> get, std::function<void(std::string)> set) {
    DebugOption option;
    option.Name = std::move(name);
    option.Category = std::move(category);
    option.SortPriority = sortPriority;
    option.Kind = DebugOptionKind::String;
    option.Get = [get = std::move(get)] { return DebugValue(get()); };
    if (set) {
        option.Set = [set = std::move(set)](const DebugValue& value) { set(std::get<std::string>(value)); };
    }
    return option;
}

std::string FormatDebugValue(const DebugValue& value) {
    if (const bool* flag = std::get_if<bool>(&value)) {
        return *flag ? "true" : "false";
    }
    if (const int32_t* whole = std::get_if<int32_t>(&value)) {
        return std::to_string(*whole);
    }
    if (const float* real = std::get_if<float>(&value)) {
        char digits[32];
        // to_chars writes the shortest digits that read back as the same float, so 0.1f gives 0.1,
        // not 0.100000. It adds no terminating zero, so the string is built from the end pointer.
        const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, *real);
        return std::string(digits, written.ptr);
    }
    return std::get<std::string>(value);
}

// Names are unique: adding a known name replaces the option in place and keeps its order number,
// so it does not move behind later ones of equal priority. The version rises in both cases. A new
// entry may make the vector reallocate, which invalidates pointers from Find, InCategory and
// Ordered.
void DebugOptionList::Add(DebugOption option) {
    ++_version;
    for (Entry& entry : _options) {
        if (entry.Option.Name == option.Name) {
            entry.Option = std::move(option);
            return;
        }
    }
    _options.push_back({std::move(option), _nextOrder++});
}

const DebugOptionList::Entry* DebugOptionList::FindEntry(std::string_view name) const {
    for (const Entry& entry : _options) {
        if (entry.Option.Name == name) {
            return &entry;
        }
    }
    return nullptr;
}

const DebugOption* DebugOptionList::Find(std::string_view name) const {
    const Entry* entry = FindEntry(name);
    return entry ? &entry->Option : nullptr;
}

// The copy owns its functions too, so the one being called stays alive even if it replaces its own
// option through Add.
std::optional<DebugOption> DebugOptionList::Copy(std::string_view name) const {
    const DebugOption* option = Find(name);
    return option ? std::optional<DebugOption>(*option) : std::nullopt;
}

std::vector<std::string> DebugOptionList::Categories() const {
    struct Category {
        std::string Name;
        int Priority;
        uint64_t Order;
    };
    std::vector<Category> categories;
    for (const Entry& entry : _options) {
        const auto found = std::find_if(categories.begin(), categories.end(),
                                        [&entry](const Category& c) { return c.Name == entry.Option.Category; });
        if (found == categories.end()) {
            categories.push_back({entry.Option.Category, entry.Option.SortPriority, entry.Order});
        } else {
            // A category ranks by its lowest priority and its earliest order number, which may
            // come from different options. With priorities 5 and 1 in A and 3 in B, A ranks as 1
            // and comes first.
            found->Priority = std::min(found->Priority, entry.Option.SortPriority);
            found->Order = std::min(found->Order, entry.Order);
        }
    }
    std::stable_sort(categories.begin(), categories.end(), [](const Category& a, const Category& b) {
        return a.Priority != b.Priority ? a.Priority < b.Priority : a.Order < b.Order;
    });
    std::vector<std::string> names;
    for (Category& category : categories) {
        names.push_back(std::move(category.Name));
    }
    return names;
}

// Sorts pointers, so the stored entries stay where they are: lower priority first, then earlier
// added. An unknown category gives an empty result.
std::vector<const DebugOption*> DebugOptionList::InCategory(std::string_view category) const {
    std::vector<const Entry*> entries;
    for (const Entry& entry : _options) {
        if (entry.Option.Category == category) {
            entries.push_back(&entry);
        }
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry* a, const Entry* b) {
        return a->Option.SortPriority != b->Option.SortPriority ? a->Option.SortPriority < b->Option.SortPriority
                                                                : a->Order < b->Order;
    });
    std::vector<const DebugOption*> options;
    for (const Entry* entry : entries) {
        options.push_back(&entry->Option);
    }
    return options;
}

// Categories() names each category once and an option has just one category, so no option appears
// twice. Category rank comes first: an option of priority 5 in the leading category precedes one
// of priority 3 in the next.
std::vector<const DebugOption*> DebugOptionList::Ordered() const {
    std::vector<const DebugOption*> options;
    for (const std::string& category : Categories()) {
        for (const DebugOption* option : InCategory(category)) {
            options.push_back(option);
        }
    }
    return options;
}

// Each call below works on a copy of the option: a getter, setter or action may add options, which moves the entries.
bool DebugOptionList::SetValue(std::string_view name, const DebugValue& value, std::string& error) {
    const std::optional<DebugOption> copy = Copy(name);
    const DebugOption* option = copy ? &*copy : nullptr;
    if (!option) {
        error = "no debug option is named \"" + std::string(name) + "\"";
        return false;
    }
    // Tested before the read-only case because an action has no Set either, and its message should
    // say to run it.
    if (option->IsAction()) {
        error = "\"" + option->Name + "\" is an action: run it, without a value";
        return false;
    }
    if (option->IsReadOnly()) {
        error = "\"" + option->Name + "\" can only be read";
        return false;
    }
    const auto refuse = [&] {
        error = "\"" + option->Name + "\" takes " + KindName(option->Kind) + ", got " + FormatDebugValue(value);
        return false;
    };
    switch (option->Kind) {
    case DebugOptionKind::Bool:
        if (!std::holds_alternative<bool>(value)) {
            return refuse();
        }
        option->Set(value);
        return true;
    case DebugOptionKind::String:
        if (!std::holds_alternative<std::string>(value)) {
            return refuse();
        }
        option->Set(value);
        return true;
    case DebugOptionKind::Int:
    case DebugOptionKind::Float: {
        const std::optional<double> number = NumberOf(value);
        // Int and Float options accept either number type, but an Int needs a whole value: 2.0 is
        // stored as 2, while 2.5 is refused. Infinity and NaN are refused before any clamping or
        // rounding.
        if (!number || !std::isfinite(*number) ||
            (option->Kind == DebugOptionKind::Int && *number != std::floor(*number))) {
            return refuse();
        }
        // A number outside the range is clamped, not refused: 50 with a range of 0 to 10 stores
        // 10, and the call still returns true.
        SetNumber(*option, *number);
        return true;
    }
    case DebugOptionKind::Action:
        break;
    }
    return refuse();
}

// Moves a number by steps times its Step; negative steps go down. An unknown name and an option of
// another kind share one message.
bool DebugOptionList::Step(std::string_view name, int steps, std::string& error) {
    const std::optional<DebugOption> copy = Copy(name);
    const DebugOption* option = copy ? &*copy : nullptr;
    if (!option || (option->Kind != DebugOptionKind::Int && option->Kind != DebugOptionKind::Float)) {
        error = "no number option is named \"" + std::string(name) + "\"";
        return false;
    }
    if (option->IsReadOnly()) {
        error = "\"" + option->Name + "\" can only be read";
        return false;
    }
    const std::optional<double> current = NumberOf(option->Get());
    // The sum is made in double, so an Int at its upper limit cannot overflow before the clamp.
    // With value 9, Step 2 and a range of 0 to 10, one step gives 11, stored as 10.
    SetNumber(*option, current.value_or(0) + option->Step * steps);
    return true;
}

bool DebugOptionList::Toggle(std::string_view name, std::string& error) {
    const std::optional<DebugOption> copy = Copy(name);
    const DebugOption* option = copy ? &*copy : nullptr;
    if (!option || option->Kind != DebugOptionKind::Bool) {
        error = "no true-or-false option is named \"" + std::string(name) + "\"";
        return false;
    }
    if (option->IsReadOnly()) {
        error = "\"" + option->Name + "\" can only be read";
        return false;
    }
    // Reads the current value through the getter at the moment of the call, so the result follows
    // the game's state and not a remembered one.
    option->Set(DebugValue(!std::get<bool>(option->Get())));
    return true;
}

bool DebugOptionList::Run(std::string_view name, std::string& error) {
    const std::optional<DebugOption> copy = Copy(name);
    const DebugOption* option = copy ? &*copy : nullptr;
    if (!option) {
        error = "no debug option is named \"" + std::string(name) + "\"";
        return false;
    }
    if (!option->IsAction()) {
        error = "\"" + option->Name + "\" is a value: give it one";
        return false;
    }
    // An action without a function does nothing and still counts as run; calling an empty
    // std::function would throw.
    if (option->Run) {
        option->Run();
    }
    return true;
}

} // namespace Game::UI::Debug
