// The captions by which the lines of an options file are known.
#pragma once

#include <QString>
#include <span>

namespace korvel {

struct OptionTable;

struct OptionCaption {
    enum class Kind {
        ReportOption,
        NippleLength,
        StoredAtOnce,  ///< A report option that is stored as soon as its line is read.
        LabelDots,     ///< Only when the user asks for the label offsets too.
        WeldSize,      ///< The job's main size.
        Heading,       ///< Read so that no later caption takes it, and left alone.
        Ordering,
        SizeBreak,
        ListingDefault,
        ListingOption,
    };

    const char* caption;  ///< Null for the report option's own line of the file.
    const char* target;   ///< The option's name in the settings, a column of the listing defaults, or an ordering list.
    Kind kind = Kind::ReportOption;

    bool OfListing() const { return kind == Kind::ListingDefault || kind == Kind::ListingOption; }
    /// `options` is the table of the report options.
    QString Text(const OptionTable& options) const;
};

std::span<const OptionCaption> MainOptionCaptions();
std::span<const OptionCaption> BarcodeOptionCaptions();

/// The caption of a listing default ("Finish") or a listing option ("OptionsSizeDrop").
QString ListingCaption(const QString& target);

}  // namespace korvel
