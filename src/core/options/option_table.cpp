/*
 * Moves option values between a section store and the variables that a table points to. The
 * variant in each row tells which of three types is behind the pointer: Read and Text branch on
 * it, and Write goes through Text.
 */
#include "core/options/option_table.h"

#include <algorithm>

#include "platform/system/error.h"
#include "platform/system/section_store.h"

namespace korvel {

QString Option::Text() const {
    if (const auto* flag = std::get_if<bool*>(&member))
        return **flag ? "1" : "0";
    if (const auto* number = std::get_if<int*>(&member))
        return QString::number(**number);
    return *std::get<QString*>(member);
}

void Option::CopyFrom(const Option& other) const {
    // Both rows must hold the same type, or std::get throws std::bad_variant_access. The value is
    // copied; the pointers stay as they are.
    std::visit([&](auto* value) { *value = *std::get<decltype(value)>(other.member); }, member);
}

void OptionTable::Read(const SectionStore& store, unsigned skipped) const {
    for (const Option& option : options) {
        // One shared bit is enough to pass a row over, and its member then keeps what it held.
        if (option.traits & (skipped | kNotRead))
            continue;
        if (const auto* flag = std::get_if<bool*>(&option.member))
            **flag = store.ReadBool(section, option.name, **flag);
        else if (const auto* number = std::get_if<int*>(&option.member))
            **number = store.ReadInteger(section, option.name, **number);
        else if (const auto text = store.Find(section, option.name))
            *std::get<QString*>(option.member) = *text;
    }
}

void OptionTable::Write(SectionStore& store, unsigned skipped) const {
    for (const Option& option : options) {
        if (!(option.traits & (skipped | kNotWritten)))
            store.WriteString(section, option.name, option.Text());
    }
}

// The reference points into `options`, so it lasts only while the table lives and its vector is
// not changed.
const Option& OptionTable::Named(const QString& name) const {
    const auto found = std::ranges::find_if(options, [&](const Option& option) { return name == option.name; });
    if (found == options.end())
        throw Error("There is no option " + name);
    return *found;
}

}  // namespace korvel
