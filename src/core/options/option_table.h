// An option is one row of a table. Loading, saving, the preferences file and the copy in each job all follow from it.
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace korvel {

inline constexpr char kSettingsSection[] = "Settings";

/// Where options are kept as text: the user's settings, or an INI file. Both use the same sections and names.
class OptionStore {
public:
    template <class Store>
    requires(!std::is_same_v<std::remove_const_t<Store>, OptionStore>) OptionStore(Store& store)
        : Find([&store](const QString& section, const QString& name) { return store.Find(section, name); }),
          Write([&store](const QString& section, const QString& name, const QString& text) {
              store.WriteString(section, name, text);
          }) {}

    const std::function<std::optional<QString>(const QString& section, const QString& name)> Find;
    const std::function<void(const QString& section, const QString& name, const QString& text)> Write;
};

enum OptionTrait : unsigned {
    kNotWritten = 1 << 0,   ///< Saving leaves it alone: something else stores it.
    kNotRead = 1 << 1,      ///< Only ever written.
    kRoleOnly = 1 << 2,     ///< Written only for a user with a role.
    kUnsharedOnly = 1 << 3, ///< Not written in a shared installation.
    kKeptInForce = 1 << 4,  ///< Edited and imported from the value in force, and not from the store.
};

/// How an option travels into a job and back.
enum JobRule : unsigned {
    kBarcode = 1 << 0,  ///< Restored only when the user asks for barcode options too.
    kAdminRestores = 1 << 1,
    kNotRestored = 1 << 2,
    kNotSaved = 1 << 3,
    kFromMemory = 1 << 4,  ///< The value in force is saved, whatever is stored.
    kOnUnlessStored = 1 << 5,
    kOffUnlessStored = 1 << 6,
    kKeptWhenNull = 1 << 7,    ///< Older jobs have no value for it.
    kAsNumber = 1 << 8,        ///< A text that the job holds as a number.
    kWholeNumber = 1 << 9,     ///< Saved without its decimals.
    kNippleIndex = 1 << 10,    ///< The job holds the place in the table of nipple lengths.
    kPrinterNumber = 1 << 11,  ///< Ends up in printer commands, so only its number is restored.
};

struct JobColumn {
    const char* table = nullptr;
    const char* name = nullptr;
    unsigned rules = 0;
    const char* nullColumn = nullptr;  ///< For `kKeptWhenNull`, when another column tells.
};

/// A table is made for one set of values, and points into it. What a member holds before reading is its default.
struct Option {
    const char* name;
    std::variant<bool*, int*, QString*> member;
    JobColumn job = {};
    unsigned traits = 0;

    /// Booleans are "1" and "0".
    QString Text() const;
    /// A number or a Boolean keeps its value when the text is no whole number.
    void SetText(const QString& text) const;
};

struct OptionTable {
    const char* section;
    std::vector<Option> options;

    /// These pass over the options that have any of the traits in `skipped`.
    void Read(const OptionStore& store, unsigned skipped = 0) const;
    void Write(const OptionStore& store, unsigned skipped = 0) const;
};

}  // namespace korvel
