// An option is one row of a table. Loading, saving, the preferences file and the copy in each job all follow from it.
#pragma once

#include <QString>
#include <variant>
#include <vector>

namespace korvel {

class SectionStore;

inline constexpr char kSettingsSection[] = "Settings";

enum OptionTrait : unsigned {
    kNotWritten = 1 << 0,    ///< Saving leaves it alone: something else stores it.
    kNotRead = 1 << 1,       ///< Only ever written.
    kRoleOnly = 1 << 2,      ///< Written only for a user with a role.
    kUnsharedOnly = 1 << 3,  ///< Not written in a shared installation.
    kKeptInForce = 1 << 4,   ///< Edited and imported from the value in force, and not from the store.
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
    const char* caption = nullptr;   ///< Beside its control, where a window shows it.
    const char* fileText = nullptr;  ///< Its line in an options text file, up to the value.

    /// Booleans are "1" and "0".
    QString Text() const;
    /// Takes the value of the same option of another set.
    void CopyFrom(const Option& other) const;
};

struct OptionTable {
    const char* section;
    std::vector<Option> options;

    /// These pass over the options that have any of the traits in `skipped`.
    void Read(const SectionStore& store, unsigned skipped = 0) const;
    void Write(SectionStore& store, unsigned skipped = 0) const;
    /// The row of that name; throws `Error` when there is none.
    const Option& Named(const QString& name) const;
};

}  // namespace korvel
