#include "core/options/option_table.h"

namespace korvel {

QString Option::Text() const {
    if (const auto* flag = std::get_if<bool*>(&member))
        return **flag ? "1" : "0";
    if (const auto* number = std::get_if<int*>(&member))
        return QString::number(**number);
    return *std::get<QString*>(member);
}

void Option::SetText(const QString& text) const {
    if (const auto* target = std::get_if<QString*>(&member)) {
        **target = text;
        return;
    }
    bool isWhole = false;
    const int number = text.toInt(&isWhole);
    if (!isWhole)
        return;
    if (const auto* flag = std::get_if<bool*>(&member))
        **flag = number != 0;
    else
        *std::get<int*>(member) = number;
}

void OptionTable::Read(const OptionStore& store, unsigned skipped) const {
    for (const Option& option : options) {
        if (option.traits & (skipped | kNotRead))
            continue;
        if (const auto text = store.Find(section, option.name))
            option.SetText(*text);
    }
}

void OptionTable::Write(const OptionStore& store, unsigned skipped) const {
    for (const Option& option : options) {
        if (!(option.traits & (skipped | kNotWritten)))
            store.Write(section, option.name, option.Text());
    }
}

}  // namespace korvel
