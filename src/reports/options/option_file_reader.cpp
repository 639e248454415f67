/*
 * Reads a saved options file line by line, matches each line to a caption and puts its value into
 * working copies of the report options, listing options and listing defaults. Retrieval works in
 * two phases: Read changes only those copies and queues the database updates, and Store writes the
 * queue and then the settings. A line whose value cannot be used is noted while the rest is taken.
 * ReadOptionsFile gives the options back to its caller only after Store has succeeded;
 * RetrieveOptionsFile commits them as well, and TellRetrieval reports the outcome.
 */
#include "reports/options/option_file_reader.h"

#include <cmath>
#include <limits>
#include <map>

#include "core/context.h"
#include "core/folders.h"
#include "core/listing_options.h"
#include "core/options/listing_settings.h"
#include "core/options/ranges.h"
#include "core/options/report_option_table.h"
#include "core/options/report_settings.h"
#include "core/preferences.h"
#include "core/report_options.h"
#include "core/sizes.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/catalogue.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/listing_defaults.h"
#include "platform/db/connection.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/settings.h"
#include "platform/system/shown_paths.h"
#include "platform/system/text_file.h"
#include "reports/options/option_captions.h"
#include "schema/catalogue.h"
#include "schema/sorting.h"
#include "tessellib/inches.h"
#include "tessellib/message_boxes.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

using Kind = OptionCaption::Kind;

constexpr char kNotSet[] = "Some options not set due to a problem when reading the file.";

/// The step between the places of an ordering list.
constexpr int kListStep = 16;

bool LineIsTrue(const QString& line) {
    return line.contains("True");
}

/// What follows the caption, so that a value of several words ("Cast Iron", "1 1/2") stays whole.
QString ValueAfter(const QString& line, const QString& caption) {
    return line.mid(line.indexOf(caption) + caption.size()).trimmed();
}

// Writes through the option's pointer, so the struct that the table was built on changes. A yes or
// no is read from the whole line, not from the value.
void Assign(const Option& option, const QString& line, const QString& value) {
    if (const auto* flag = std::get_if<bool*>(&option.member))
        **flag = LineIsTrue(line);
    else if (const auto* number = std::get_if<int*>(&option.member))
        **number = TextToIntParsed(value);
    else
        *std::get<QString*>(option.member) = value;
}

/// A plain number is so many feet.
QString AsFeetAndInches(const QString& text, FractionMode mode) {
    // "15" has no dash and becomes 15 * 12 = 180 inches, while "4-0" is read as feet and inches
    // and gives 48.
    const double inches = text.contains('-') ? FeetInchesTextToInches(text) : TextToFloatParsed(text) * 12;
    return InchesToFeetInchesText(static_cast<float>(inches), mode);
}

/// A number as files hold it, "15", "-30", ".125", "1 1/2" or "4-0", and no larger than a setting can hold.
bool IsNumber(const QString& value) {
    const QString number = LeadingNumberText(value);
    return !number.isEmpty() && std::abs(number.toDouble()) <= std::numeric_limits<int>::max();
}

/// The whole file is read and checked before anything is stored, so that a value that cannot be used stops
/// nothing halfway: it is named, and keeps its value, and the rest is stored in one go.
class Retrieval {
public:
    // Starts from the caller's values, so an option that the file does not mention keeps them. The
    // four combining options are the exception: they are on unless a line of the file says
    // otherwise.
    Retrieval(const TModDB& db, const OptionsRetrieval& from) : db_(db), read_(from) {
        ReportOptions& o = read_.options;
        o.combineLabelWeldsMains = o.combineTallyWeldsMains = o.combineFabWeldsMains = o.combineCutlistWeldsMains =
            true;
    }

    /// Reads every line. Writes nothing.
    void Read(const QStringList& lines) {
        for (const QString& line : lines) {
            const QString trimmed = line.trimmed();
            if (!trimmed.isEmpty())
                ApplyFirstMatch(MainOptionCaptions(), trimmed);
            if (context_.preferences.retrieveBarcodeOptions)
                ApplyFirstMatch(BarcodeOptionCaptions(), trimmed);
        }
        // Runs after the last line because it adjusts whatever the options then hold, including
        // those the file did not name.
        Correct();
    }

    /// The orderings, size breaks and listing defaults in one go, then what is held in memory and in the settings.
    /// Throws, with nothing stored, when a write fails.
    void Store() {
        Transaction transaction(sorting_);
        // Run in the order they were queued, so of two placings for the same row the later one
        // stands. A nipple's own line relies on that to replace the place it was given with the
        // branch line.
        for (const Placing& placing : placings_)
            sorting_.Execute("UPDATE Ordering SET [Top] = ?, Checked = ? WHERE ID = ?",
                             {placing.top, placing.checked, placing.id});
        for (const auto& [id, checked] : sizeBreaks_)
            sorting_.Execute("UPDATE SizeNewPages SET Checked = ? WHERE ID = ?", {checked, id});
        if (context_.preferences.retrieveListingOptions)
            StoreListingDefaults(transaction);
        else
            transaction.Commit();
        context_.listing = listing_;
        for (const QString& name : listingSettings_)
            context_.settings.WriteString(listingTable_.section, name, listingTable_.Named(name).Text());
        // These alone go into the options in force here; the other report options are left for the
        // caller to commit.
        for (const QString& name : storedAtOnce_) {
            const Option& option = table_.Named(name);
            inForce_.Named(name).CopyFrom(option);
            context_.settings.WriteString(kSettingsSection, name, option.Text());
        }
    }

    const OptionsRetrieval& Result() const { return read_; }
    /// The lines whose values could not be used, as the file has them.
    const QStringList& Refused() const { return refused_; }

private:
    struct Placing {
        int id;
        int top;
        bool checked;
    };

    /// The corrections that typing the values into the window would have made.
    void Correct() {
        ReportOptions& o = read_.options;
        o.xmlUrlReal = context_.report.xmlUrlReal;
        for (QString* length : {&o.rackShortPipeLenText, &o.labelShortPipeLenText, &o.labelShortPipeLenMainsText})
            *length = AsFeetAndInches(*length, context_.fractionMode);
        o.labelHorAdjust = ClampPercent(QString::number(o.labelHorAdjust)).toInt();
        o.labelVerAdjust = ClampPercent2(QString::number(o.labelVerAdjust)).toInt();
        o.barcodeMaxLabelChars = ClampRange8To12(QString::number(o.barcodeMaxLabelChars)).toInt();
        o.barcoderatio = FixDecimalPlace(o.barcoderatio);
        o.barcodebarwidth = ClampRange1To2(o.barcodebarwidth.trimmed());
        for (QString* ratio : {&o.bcReportVerticalRatioText, &o.bcReportHorizontalRatioText})
            *ratio = ClampRange1To20(*ratio);
        for (QString* ratio : {&o.bcReportVerticalRatioPDFText, &o.bcReportHorizontalRatioPDFText})
            *ratio = ClampRange1To5(*ratio);
    }

    // The defaults are saved first and the orderings committed after, so a failure can fall
    // between the two. If either step throws, the old defaults are put back in memory and saved
    // again, and the first error goes on to the caller.
    void StoreListingDefaults(Transaction& sorting) {
        ListingDefaults& defaults = db_.Defaults();
        const ListingDefaults before = defaults;
        defaults = defaults_;
        try {
            SaveListingDefaults(db_);
            sorting.Commit();
        } catch (const Error&) {
            defaults = before;
            try {
                // The defaults may be stored while the orderings are not.
                SaveListingDefaults(db_);
            } catch (const Error&) {
                // Then they were not stored either.
            }
            throw;
        }
    }

    bool Applies(const OptionCaption& entry) const {
        if (entry.OfListing())
            return context_.preferences.retrieveListingOptions;
        return entry.kind != Kind::LabelDots || read_.labelDots;
    }

    // The order of the captions matters: a line goes to the first one it contains, so a caption
    // that is part of a longer one has to stand after it. One that does not apply is passed over
    // and the search goes on, and a line that matches none is ignored.
    void ApplyFirstMatch(std::span<const OptionCaption> captions, const QString& line) {
        for (const OptionCaption& entry : captions) {
            const QString caption = entry.Text(table_);
            if (line.contains(caption) && Applies(entry))
                return Apply(entry, line, ValueAfter(line, caption));
        }
    }

    void Apply(const OptionCaption& entry, const QString& line, const QString& value) {
        switch (entry.kind) {
            case Kind::ReportOption:
            case Kind::LabelDots: return SetReportOption(entry.target, line, value);
            case Kind::StoredAtOnce: return StoreAtOnce(entry.target, line);
            case Kind::NippleLength: return SetNippleLength(entry.target, line, value);
            case Kind::WeldSize: return SetWeldSize(line, value);
            case Kind::Heading: return;
            case Kind::Ordering: return PlaceInOrdering(entry.target, line);
            case Kind::SizeBreak: return SetSizeBreak(line);
            case Kind::ListingDefault: return SetListingDefault(entry.target, line, value);
            case Kind::ListingOption: return SetListingOption(entry.target, line, value);
        }
    }

    /// Every option but a yes or no is a number. Answers false, and names the line, when the value is none.
    bool Usable(const Option& option, const QString& line, const QString& value) {
        if (std::holds_alternative<bool*>(option.member) || IsNumber(value))
            return true;
        refused_ << line;
        return false;
    }

    void SetReportOption(const QString& name, const QString& line, const QString& value) {
        const Option& option = table_.Named(name);
        if (!Usable(option, line, value))
            return;
        Assign(option, line, value);
        ReportOptions& o = read_.options;
        // A barcode is of one kind only.
        if (name == "BarcodeIncludeCode128" && o.barcodeIncludeCode128)
            o.barcodeIncludeCode39 = false;
        if (name == "BarcodeIncludeCode39" && o.barcodeIncludeCode39)
            o.barcodeIncludeCode128 = false;
    }

    /// The chop saw's options take effect for the labels as soon as the file is stored.
    void StoreAtOnce(const QString& name, const QString& line) {
        // The value is passed empty because a yes or no is read from the line, so only yes or no
        // options can be of this kind.
        Assign(table_.Named(name), line, {});
        storedAtOnce_ << name;
    }

    void SetNippleLength(const QString& name, const QString& line, const QString& value) {
        // The place in the table is stored less one, so the first entry is kept as -1 and the
        // third as 1. A text that is not in the table is refused.
        if (const auto place = NippleLengthTable().indexOf(value); place >= 0)
            *std::get<int*>(table_.Named(name).member) = static_cast<int>(place) - 1;
        else
            refused_ << line;
    }

    /// Only a window with a job takes the job's main size, and only a size that the mains can be told by.
    void SetWeldSize(const QString& line, const QString& value) {
        if (!read_.weldSize)
            return;
        if (IsNumber(value))
            read_.weldSize = value;
        else
            refused_ << line;
    }

    // Only queues the change, for the first row of the list with that description. False means
    // that the list has no such row, and PlaceInOrdering then keeps the place for the next line.
    bool Place(const QString& list, const QString& description, int top, bool checked) {
        for (const Row& row : sorting_.Query("SELECT * FROM Ordering WHERE Type = ? ORDER BY [Top]", {list})) {
            if (row[sorting::Ordering::OptDescription] == description) {
                placings_.push_back({row[sorting::Ordering::ID], top, checked});
                return true;
            }
        }
        return false;
    }

    void PlaceInOrdering(QString list, const QString& line) {
        QString description = line.section(':', 0, 0).trimmed().replace("Order Label by", "Order Branchline Label by");
        // The order of the file's lines makes the order of the list: each list starts from 0, so
        // its rows get 16, 32, 48 and so on. A line whose description is unknown uses up no place
        // and is not noted as refused.
        const int top = lastTops_[list] + kListStep;
        if (!Place(list, description, top, LineIsTrue(line)))
            return;
        // Noted before the code below renames list, or the place would be kept for the nipples'
        // list instead.
        lastTops_[list] = top;
        // Nipples follow the branch lines, unless the file goes on to order them too.
        if (list.endsWith("Line"))
            Place(list.replace("Line", "Nipple"), description.replace("Branchline", "Nipple"), top, LineIsTrue(line));
    }

    void SetSizeBreak(const QString& line) {
        for (const Row& row : sorting_.ReadTable("SizeNewPages")) {
            // The space and the colon keep a break of 2 from matching a line for 12. The first row
            // that fits is taken, and a line that fits none is dropped without notice.
            if (line.contains(' ' + row[sorting::SizeNewPages::SizeBreak] + ':')) {
                sizeBreaks_.emplace_back(row[sorting::SizeNewPages::ID], LineIsTrue(line));
                return;
            }
        }
    }

    QString KnownTenKeyKind(const QString& kind) const {
        // An unknown kind is replaced by the first in the table; with an empty table there is
        // nothing to fall back on, and the file's kind is kept.
        const Rows& kinds = db_.Tables().Table(cat::TKkinds::kTable);
        return db_.Abbrs().TenKeyKindExists(kind) || kinds.empty() ? kind : kinds.front().Trimmed("Kind");
    }

    void SetListingDefault(const QString& name, const QString& line, const QString& value) {
        // A listing default that is plain text needs an entry here, as at() throws for a name that
        // is missing. Kind and MinOutletDist are handled apart because one is checked against the
        // catalogue and the other is a number that gets rounded.
        static const std::map<QString, QString ListingDefaults::*> kTexts = {
            {"Finish", &ListingDefaults::listDefFinish},
            {"Endop", &ListingDefaults::listDefEndop},
            {"PipeCode", &ListingDefaults::listDefPipeCode},
            {"WeldOutlet", &ListingDefaults::listDefWeldOutlet},
            {"WeldOutletSize", &ListingDefaults::listDefWeldOutletSize}};
        if (name == "Kind") {
            defaults_.listDefKind = KnownTenKeyKind(value);
        } else if (name != "MinOutletDist") {
            defaults_.*kTexts.at(name) = value;
        } else if (IsNumber(value)) {
            defaults_.minOutletDist =
                RoundInchesToIncrement(static_cast<float>(TextToFloatParsed(value)), context_.fractionMode);
        } else {
            refused_ << line;
        }
    }

    void SetListingOption(const QString& name, const QString& line, const QString& value) {
        const Option& option = listingTable_.Named(name);
        if (!Usable(option, line, value))
            return;
        Assign(option, line, value);
        // This one changes in memory with the rest but is not written to the settings.
        if (name != "Showsizesfor10key")
            listingSettings_ << name;
    }

    // The order of these members matters, as they are built from top to bottom: context_ needs
    // db_, table_ points into read_.options and listingTable_ into listing_. Because of those
    // pointers a copied object would write into the original's options, so it is used where it is
    // made.
    const TModDB& db_;
    const Context& context_ = db_.context;
    OptionsRetrieval read_;

    Connection& sorting_ = *db_.Files().sorting;
    const OptionTable table_ = ReportOptionTable(read_.options);
    const OptionTable inForce_ = ReportOptionTable(context_.report);
    ListingOptions listing_ = context_.listing;
    const OptionTable listingTable_ = ListingOptionTable(listing_);
    ListingDefaults defaults_ = db_.Defaults();
    std::map<QString, int> lastTops_;
    std::vector<Placing> placings_;
    std::vector<std::pair<int, bool>> sizeBreaks_;
    QStringList listingSettings_;
    QStringList storedAtOnce_;
    QStringList refused_;
};

/// The lines after the heading; nothing when the user has been told why the file is of no use.
std::optional<QStringList> OptionLines(Prompts& prompts, const QString& path) {
    const auto refuse = [&](const QString& text, const QString& caption) {
        ShowInfo(prompts, text, caption);
        return std::nullopt;
    };
    if (!FileExists(path))
        return refuse("Could not open file " + ShownPath(path), "File Not Found");
    QStringList lines;
    try {
        lines = ReadLines(path);
    } catch (const FileError&) {
        return refuse("Unable to open file.\r\nPlease try again.", "Error reading file");
    }
    // value(0) gives an empty string for a file without lines, so takeFirst below is reached only
    // when there is a line to take.
    if (lines.value(0).trimmed().isEmpty())
        return refuse("There appears to be no data in this file", "Error reading file");
    if (!lines.takeFirst().contains("Option settings:"))
        return refuse("This appears to be not be an Options file", "Invalid file");
    return lines;
}

}  // namespace

RetrievalResult ReadOptionsFile(const TModDB& db, const QString& path, OptionsRetrieval& into) {
    const Context& context = db.context;
    // Only the name part of the path counts: the file is read from the options folder, and "shop"
    // becomes "shop.OPT" while "shop.opt" stays as it is.
    QString name = ExtractNamePart(path);
    if (!name.endsWith(".OPT", Qt::CaseInsensitive))
        name += ".OPT";
    const auto lines = OptionLines(context.prompts, context.folders.optFolder + name);
    if (!lines)
        return RetrievalResult::Refused;

    Retrieval retrieval(db, into);
    try {
        retrieval.Read(*lines);
        retrieval.Store();
    } catch (const Error& error) {
        ShowInfo(context.prompts, kNotSet + QString("\r\n\r\n") + MessageOf(error), "Retrieval NOT complete");
        return RetrievalResult::Refused;
    }
    // Reached only when everything is stored, so after a refusal the caller's options are as they
    // were.
    into = retrieval.Result();
    into.refused = retrieval.Refused();
    return into.refused.isEmpty() ? RetrievalResult::Complete : RetrievalResult::Partial;
}

// Says nothing for Refused, since ReadOptionsFile has already shown why.
void TellRetrieval(const TModDB& db, RetrievalResult result, const QString& shownName, const QStringList& refused) {
    const Context& context = db.context;
    if (result == RetrievalResult::Partial) {
        ShowInfo(context.prompts, kNotSet + QString("\r\n\r\n") + refused.join("\r\n"), "Retrieval NOT complete");
    } else if (result == RetrievalResult::Complete) {
        const QString note = context.preferences.retrieveBarcodeOptions ? "\r\nIncluding Barcode options" : "";
        ShowInfo(context.prompts,
                 "Retrieved options have been set" + note + (shownName.isEmpty() ? "" : "\r\n\r\n" + shownName),
                 "Retrieval complete");
    }
}

// Starts from the report options in the settings and commits them unless the file was refused, so
// a partial result is committed too. withMessages governs only the closing message; the reason for
// a refusal is shown either way.
void RetrieveOptionsFile(const TModDB& db, const QString& path, const QString& shownName, bool withMessages) {
    const Context& context = db.context;
    OptionsRetrieval retrieval{ReadReportOptions(context, context.settings)};
    const RetrievalResult result = ReadOptionsFile(db, path, retrieval);
    if (result == RetrievalResult::Refused)
        return;
    CommitReportOptions(context, retrieval.options);
    if (withMessages)
        TellRetrieval(db, result, shownName, retrieval.refused);
}

}  // namespace korvel
