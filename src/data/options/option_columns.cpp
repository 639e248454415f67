/*
 * Carries options both ways between the user's settings and a job's row, steered by the rule bits
 * of each option's job column. Saving takes a setting, or the variable behind the option, and
 * shapes it in SavedValue. Restoring sifts the columns through IsWanted, IsUsable and IsUnset, has
 * RestoredText turn the rest into text, and writes that to the settings or the variable. A change
 * to how SavedValue encodes a value needs its counterpart in RestoredText.
 */
#include "data/options/option_columns.h"

#include "core/context.h"
#include "core/options/ranges.h"
#include "core/preferences.h"
#include "core/roles.h"
#include "core/sizes.h"
#include "platform/system/settings.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

/// A customer never sees the bin locations, and must not switch them off for the shop that gets the job.
bool IsForcedOn(const Context& context, const Option& option) {
    return (option.traits & kRoleOnly) && !context.roles.HasRole();
}

Value SavedValue(const Context& context, const char* section, const Option& option) {
    const unsigned rules = option.job.rules;
    const Settings& settings = context.settings;
    if (const auto* flag = std::get_if<bool*>(&option.member)) {
        if (rules & kFromMemory)
            return **flag;
        // With kOnUnlessStored the fallback is true even when the variable is false. Without it
        // the variable counts, unless kOffUnlessStored makes the fallback false.
        const bool fallback = (rules & kOnUnlessStored) || (**flag && !(rules & kOffUnlessStored));
        return IsForcedOn(context, option) || settings.ReadBool(section, option.name, fallback);
    }
    // A kNippleIndex value lies in the job one higher than in the settings: 3 is saved as 4, and
    // RestoredText takes the 1 off again. The sum is done in 64 bits, so even the largest int does
    // not overflow.
    if (const auto* number = std::get_if<int*>(&option.member))
        return qint64{settings.ReadInteger(section, option.name, **number)} + (rules & kNippleIndex ? 1 : 0);

    const QString text = settings.ReadString(section, option.name, option.Text());
    if (rules & kAsNumber)
        return TextToFloatParsed(text);
    return rules & kWholeNumber ? QString::number(TextToIntParsed(text)) : text;
}

// The first rule that matches decides alone: a kBarcode column follows the preference even if it
// also carries kNotRestored.
bool IsWanted(const Context& context, const JobColumn& column) {
    if (column.rules & kBarcode)
        return context.preferences.retrieveBarcodeOptions;
    if (column.rules & kAdminRestores)
        return context.roles.adminMode;
    return !(column.rules & kNotRestored);
}

/// A nipple length that does not exist would stay in the settings, and be complained of at every start.
bool IsUsable(const JobColumn& column, const Row& row) {
    if (!row.Has(column.name))
        return false;
    const int index = row.Get(column.name).ToInt();
    return !(column.rules & kNippleIndex) || (index >= 0 && index < NippleLengthTable().size());
}

bool IsUnset(const JobColumn& column, const Row& row) {
    return (column.rules & kKeptWhenNull) && row.IsNull(column.nullColumn ? column.nullColumn : column.name);
}

QString RestoredText(const Context& context, const Option& option, const Value& value) {
    const unsigned rules = option.job.rules;
    if (std::holds_alternative<bool*>(option.member))
        return IsForcedOn(context, option) || value.ToBool() ? "1" : "0";
    if (std::holds_alternative<int*>(option.member))
        return QString::number(value.ToInt() - (rules & kNippleIndex ? 1 : 0));
    if (rules & kAsNumber)
        return Value(value.ToDouble()).ToText();
    return rules & kPrinterNumber ? LeadingNumberText(value.ToText()) : VarToStrTrim(value);
}

}  // namespace

void FillOptionColumns(const Context& context, const OptionTable& options, const QString& jobTable, Row& row) {
    for (const Option& option : options.options) {
        if (option.job.table == jobTable && !(option.job.rules & kNotSaved) && row.Has(option.job.name))
            row.Set(option.job.name, SavedValue(context, options.section, option));
    }
}

bool RestoreOptionColumns(const Context& context, const OptionTable& options, const QString& jobTable, const Row& row) {
    bool complete = true;
    for (const Option& option : options.options) {
        if (option.job.table != jobTable || !IsWanted(context, option.job))
            continue;
        // One bad column makes the result false, but the columns after it are still restored.
        // Those that IsWanted turned down do not count against the result.
        if (!IsUsable(option.job, row)) {
            complete = false;
            continue;
        }
        // The user's own setting stays as it is, and the result is not spoilt.
        if (IsUnset(option.job, row))
            continue;
        // For a switch this is "1" or "0", which the comparison below relies on. Of the options
        // restored to memory, each must be a bool, since std::get throws for another type.
        const QString text = RestoredText(context, option, row.Get(option.job.name));
        // A switch that was saved from memory goes back there, unless it is the administrator's to store.
        if ((option.job.rules & (kFromMemory | kAdminRestores)) == kFromMemory)
            *std::get<bool*>(option.member) = text == "1";
        else
            context.settings.WriteString(options.section, option.name, text);
    }
    return complete;
}

}  // namespace korvel
