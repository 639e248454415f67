/*
 * Reads an options text line by line and lets each line change the setting whose caption it holds.
 * RetrieveOptionsFile checks the file first, then hands its lines to a Retrieval, whose Read must
 * come before Store. Report options gather in a private copy and take effect in Store; orderings
 * and size breaks go to the sorting database in one transaction; listing options and defaults
 * change in place as their line is read. An Error ends the reading, yet Store still runs and keeps
 * the report options read so far.
 */
#include "mainwindow/customers/options_file.h"

#include <map>

#include "core/context.h"
#include "core/folders.h"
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
#include "mainwindow/customers/option_captions.h"
#include "platform/db/connection.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/settings.h"
#include "platform/system/text_file.h"
#include "schema/catalogue.h"
#include "schema/sorting.h"
#include "tessellib/inches.h"
#include "tessellib/message_boxes.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

using Kind = OptionCaption::Kind;

/// The step between the places of an ordering list.
constexpr int kListStep = 16;

// Case counts, and a line that lacks the word, one with an empty value included, is taken as
// false.
bool LineIsTrue(const QString& line) {
    return line.contains("True");
}

// With no blank in the line lastIndexOf gives -1, so the whole line is the value. In "Minimum: 12"
// the blank is at 8, and the text from 9 on is "12".
QString ValueAfterLastBlank(const QString& line) {
    return line.mid(line.lastIndexOf(' ') + 1);
}

// The reference points into `table.options`, so the table must outlive it. An unknown name throws,
// which ends the reading of the file.
const Option& OptionNamed(const OptionTable& table, const QString& name) {
    const auto found = std::ranges::find_if(table.options, [&](const Option& option) { return name == option.name; });
    if (found == table.options.end())
        throw Error("There is no option " + name);
    return *found;
}

// The member is a pointer into the settings that the table was built over, so this writes straight
// into them.
void Assign(const Option& option, const QString& line) {
    if (const auto* flag = std::get_if<bool*>(&option.member))
        **flag = LineIsTrue(line);
    else if (const auto* number = std::get_if<int*>(&option.member))
        **number = TextToIntParsed(ValueAfterLastBlank(line));
    else
        *std::get<QString*>(option.member) = ValueAfterLastBlank(line);
}

/// A plain number is so many feet.
QString AsFeetAndInches(const QString& text, FractionMode mode) {
    // "2" becomes 24 inches and "1.5" becomes 18, while "2-6" goes through the reader of feet and
    // inches because of its dash.
    const double inches = text.contains('-') ? FeetInchesTextToInches(text) : TextToFloatParsed(text) * 12;
    return InchesToFeetInchesText(static_cast<float>(inches), mode);
}

// Holds the state of one retrieval: the working copy of the report options and the place last
// given in each ordering list. Make a new one for each file, since the places count on from the
// lines already read.
class Retrieval {
public:
    explicit Retrieval(const TModDB& db) : db_(db) {
        // Files from before these options were written when welds and mains were always combined.
        options_.combineLabelWeldsMains = options_.combineTallyWeldsMains = true;
        options_.combineFabWeldsMains = options_.combineCutlistWeldsMains = true;
    }

    // Commit is reached only when no line has thrown, and the same goes for saving the listing
    // defaults.
    void Read(const QStringList& lines) {
        Transaction transaction(sorting_);
        for (const QString& line : lines) {
            ApplyFirstMatch(MainOptionCaptions(), line.trimmed());
            // The barcode captions get a search of their own over the same line, so one line can
            // set an option from both tables.
            if (context_.preferences.retrieveBarcodeOptions)
                ApplyFirstMatch(BarcodeOptionCaptions(), line.trimmed());
        }
        transaction.Commit();
        if (context_.preferences.retrieveListingOptions)
            SaveListingDefaults(db_);
    }

    // Runs after a failed Read too, when only some of the options have come from the file. The
    // three lengths are rewritten whether or not the file named them.
    void Store() {
        ReportOptions& o = options_;
        for (QString* length : {&o.rackShortPipeLenText, &o.labelShortPipeLenText, &o.labelShortPipeLenMainsText})
            *length = AsFeetAndInches(*length, context_.fractionMode);
        // The clamp works on text, hence the way through a string and back.
        o.barcodeMaxLabelChars = ClampRange8To12(QString::number(o.barcodeMaxLabelChars)).toInt();
        CommitReportOptions(context_, o);
    }

private:
    // The order of the table decides: a caption that is contained in a longer one must come after
    // it, or the longer one is never found. With listing options turned off their entries are
    // passed over, so such a line may still match a later entry. A line that matches none is
    // ignored.
    void ApplyFirstMatch(std::span<const OptionCaption> captions, const QString& line) {
        const auto match = std::ranges::find_if(captions, [&](const OptionCaption& entry) {
            const bool ofListing = entry.kind == Kind::ListingDefault || entry.kind == Kind::ListingOption;
            return line.contains(QLatin1String(entry.caption)) &&
                   (!ofListing || context_.preferences.retrieveListingOptions);
        });
        if (match == captions.end())
            return;
        switch (match->kind) {
            case Kind::ReportOption: return SetReportOption(match->target, line);
            case Kind::NippleLength: return SetNippleLength(match->target, line);
            case Kind::Ordering: return PlaceInOrdering(match->target, line);
            case Kind::SizeBreak: return SetSizeBreak(line);
            case Kind::ListingDefault: return SetListingDefault(match->target, ValueAfterLastBlank(line));
            case Kind::ListingOption: return SetListingOption(match->target, line);
        }
    }

    // The barcode flag last set to True wins: Code128 True followed by Code39 True leaves only
    // Code39. A False line clears its own flag and does not turn the other on.
    void SetReportOption(const QString& name, const QString& line) {
        Assign(OptionNamed(table_, name), line);
        // A barcode is of one kind only.
        if (name == "BarcodeIncludeCode128" && options_.barcodeIncludeCode128)
            options_.barcodeIncludeCode39 = false;
        if (name == "BarcodeIncludeCode39" && options_.barcodeIncludeCode39)
            options_.barcodeIncludeCode128 = false;
    }

    // The option holds the place in the table less one, so the first length is stored as -1 and
    // the second as 0. A length that is not in the table leaves the option as it was.
    void SetNippleLength(const QString& name, const QString& line) {
        if (const auto place = NippleLengthTable().indexOf(ValueAfterLastBlank(line)); place >= 0)
            *std::get<int*>(OptionNamed(table_, name).member) = static_cast<int>(place) - 1;
    }

    // Updates the first row of the list that has this description, and tells whether there was
    // one, so that the caller can leave its count alone for a line the list does not know.
    bool Place(const QString& list, const QString& description, int top, bool checked) {
        for (const Row& row : sorting_.Query("SELECT * FROM Ordering WHERE Type = ? ORDER BY [Top]", {list})) {
            if (row[sorting::Ordering::OptDescription] == description) {
                sorting_.Execute("UPDATE Ordering SET [Top] = ?, Checked = ? WHERE ID = ?",
                                 {top, checked, row[sorting::Ordering::ID]});
                return true;
            }
        }
        return false;
    }

    // The description is the text before the first colon. The first line found in a list gets
    // place 16, the next 32, and a line that is not in the list uses up no place. `list` is taken
    // by value because it is turned into the name of the nipple list below.
    void PlaceInOrdering(QString list, const QString& line) {
        QString description = line.section(':', 0, 0).trimmed().replace("Order Label by", "Order Branchline Label by");
        const int top = lastTops_[list] + kListStep;
        if (!Place(list, description, top, LineIsTrue(line)))
            return;
        // Must be done before `list` is rewritten below. The nipple list gets no entry here, so
        // nipple lines of its own start again at 16 and overwrite the copied places.
        lastTops_[list] = top;
        // Nipples follow the branch lines, unless the file goes on to order them too.
        if (list.endsWith("Line"))
            Place(list.replace("Line", "Nipple"), description.replace("Branchline", "Nipple"), top, LineIsTrue(line));
    }

    void SetSizeBreak(const QString& line) {
        for (const Row& row : sorting_.ReadTable("SizeNewPages")) {
            // The blank before and the colon after keep size 2 from being found in a line for size
            // 12.
            if (line.contains(' ' + row[sorting::SizeNewPages::SizeBreak] + ':')) {
                sorting_.Execute("UPDATE SizeNewPages SET Checked = ? WHERE ID = ?",
                                 {LineIsTrue(line), row[sorting::SizeNewPages::ID]});
                return;
            }
        }
    }

    // The || binds tighter than the ?:, so the kind is kept when it is known or when there are no
    // kinds at all; otherwise the first kind of the table takes its place.
    QString KnownTenKeyKind(const QString& kind) const {
        const Rows& kinds = db_.Tables().Table(cat::TKkinds::kTable);
        return db_.Abbrs().TenKeyKindExists(kind) || kinds.empty() ? kind : kinds.front().Trimmed("Kind");
    }

    // Changes the shared defaults at once; Read saves them after the last line, provided nothing
    // was thrown.
    void SetListingDefault(const QString& name, const QString& value) {
        static const std::map<QString, QString ListingDefaults::*> kTexts = {
            {"Finish", &ListingDefaults::listDefFinish},
            {"Endop", &ListingDefaults::listDefEndop},
            {"PipeCode", &ListingDefaults::listDefPipeCode},
            {"WeldOutlet", &ListingDefaults::listDefWeldOutlet},
            {"WeldOutletSize", &ListingDefaults::listDefWeldOutletSize}};
        ListingDefaults& defaults = db_.Defaults();
        if (name == "Kind") {
            defaults.listDefKind = KnownTenKeyKind(value);
        } else if (name == "MinOutletDist") {
            defaults.minOutletDist =
                RoundInchesToIncrement(static_cast<float>(TextToFloatParsed(value)), context_.fractionMode);
        } else {
            defaults.*kTexts.at(name) = value;
        }
    }

    // Works on the live listing settings, not on a copy as the report options do. The new value is
    // also written to the user's settings at once, except for Showsizesfor10key, which changes
    // only in `context_.listing`.
    void SetListingOption(const QString& name, const QString& line) {
        const OptionTable table = ListingOptionTable(context_.listing);
        const Option& option = OptionNamed(table, name);
        Assign(option, line);
        if (name != "Showsizesfor10key")
            context_.settings.WriteString(table.section, name, option.Text());
    }

    const TModDB& db_;
    const Context& context_ = db_.context;
    Connection& sorting_ = *db_.Files().sorting;
    // `table_` points into `options_`, and both are built from members declared above them, so the
    // order of declaration matters. A copied Retrieval would have a table that still writes to the
    // options of the first.
    ReportOptions options_ = ReadReportOptions(context_, context_.settings);
    const OptionTable table_ = ReportOptionTable(options_);
    // The place last given in each list; a list met for the first time starts from 0.
    std::map<QString, int> lastTops_;
};

/// The lines after the heading; nothing when the user has been told why the file is of no use.
std::optional<QStringList> OptionLines(Prompts& prompts, const QString& path) {
    const auto refuse = [&](const QString& text, const QString& caption) {
        ShowInfo(prompts, text, caption);
        return std::nullopt;
    };
    if (!FileExists(path))
        return refuse("Could not open file " + path, "File Not Found");
    QStringList lines;
    try {
        lines = ReadLines(path);
    } catch (const FileError&) {
        return refuse("Unable to open file.\r\nPlease try again.", "Error reading file");
    }
    // value(0) gives an empty string for an empty list, so a file without lines ends here and
    // takeFirst below has a line to take.
    if (lines.value(0).trimmed().isEmpty())
        return refuse("There appears to be no data in this file", "Error reading file");
    if (!lines.takeFirst().contains("Option settings:"))
        return refuse("This appears to be not be an Options file", "Invalid file");
    return lines;
}

}  // namespace

void RetrieveOptionsFile(const TModDB& db, const QString& path, const QString& shownName, bool withMessages) {
    const Context& context = db.context;
    QString name = ExtractNamePart(path);
    // "smith" becomes "smith.OPT", while "smith.opt" stays as it is.
    if (!name.endsWith(".OPT", Qt::CaseInsensitive))
        name += ".OPT";
    const auto lines = OptionLines(context.prompts, context.folders.optFolder + name);
    if (!lines)
        return;

    // Built only once the lines are known to be usable, so a refused file changes no setting.
    Retrieval retrieval(db);
    bool complete = true;
    try {
        retrieval.Read(*lines);
    } catch (const Error&) {
        complete = false;
    }
    retrieval.Store();

    if (withMessages && !complete) {
        ShowInfo(context.prompts, "Some options not set due to a problem when reading the file.",
                 "Retrieval NOT complete");
    } else if (withMessages) {
        const QString note = context.preferences.retrieveBarcodeOptions ? "\r\nIncluding Barcode options" : "";
        ShowInfo(context.prompts,
                 "Retrieved options have been set" + note + (shownName.isEmpty() ? "" : "\r\n\r\n" + shownName),
                 "Retrieval complete");
    }
}

}  // namespace korvel
