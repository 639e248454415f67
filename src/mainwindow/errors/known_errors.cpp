/*
 * Decides whether an error is one the program has words for, and gives the box to show.
 * NoticeOfKnownError turns the error into text and searches it for the signs of two tables, with a
 * check for batch work and one for rejected input in between. The result has three meanings: a
 * notice with text is shown, an empty one keeps the error quiet, and no notice at all leaves it to
 * be handled as unknown.
 */
#include "mainwindow/errors/known_errors.h"

#include <QRegularExpression>

#include "core/context.h"
#include "core/current_job.h"
#include "core/program_info.h"
#include "core/run_flags.h"
#include "mainwindow/errors/error_log.h"
#include "platform/system/paths.h"
#include "platform/system/shown_paths.h"

namespace korvel {
namespace {

// One row of a table. A row without a notice makes its error known but silent. When `applies` is
// false the search goes on, so a later row with the same sign can answer instead.
struct KnownError {
    QStringList signs;  ///< Any one of them in the error's text. A class is named with its quotes.
    ErrorNotice notice = {};
    bool applies = true;
};
using KnownErrors = std::vector<KnownError>;

constexpr char kRestartAdvice[] =
    "It might be a good idea to restart the application or even Windows itself to clean up memory problems.";

// clang-format off
/// These are told even in the middle of batch work.
KnownErrors UrgentErrors() {
    // The names in single quotes match the class name as CaughtError::Text writes it, so its
    // wording and these signs must change together.
    return {
        {{"'std.bad_alloc'"}, {"Memory Corruption encountered", kRestartAdvice}},
        {{"Data provider or other service returned an EFAIL status"},
         {"Data connection interruption encountered",
          "You may need to wait or press the Refresh button (R) in the upper right corner to try again to display the data."}},
        {{"Record is deleted", "'DamagedError'"},
         {"Database Error", "A problem was encountered trying to read data.\r\n"
                            "You may need to Compact this job (Main screen, File menu) and try again."}},
    };
}

// Built anew for each error, because the texts name the current job folder or repeat the message,
// and some rows apply only when that folder is on the network.
KnownErrors OrdinaryErrors(const Context& context, const QString& message) {
    const QString& title = context.program.appTitle;
    const QString& jobFolder = context.job.jobFolder;
    const bool onNetwork = IsUncPath(jobFolder);
    const QString folder = ShownPath(jobFolder);
    const QString trouble = "A problem was encountered ";
    const QString networkFile = trouble + "working with a file on the Network";
    // Takes the digits, points, slashes and minus signs right before the closing quote: from
    // "'12.5' is not a valid integer value for field" it captures 12.5. It runs while the table is
    // built, whatever the error; for other messages it captures nothing, and its row is not
    // chosen.
    static const QRegularExpression kRejectedNumber(R"(([0-9./-]*)' is not a valid integer value for field)");
    // The order matters, for the first row that fits is taken. The BitRip failure must stand
    // before the plain "Connection failure", and the sign that begins with + before the general
    // one for integer fields, or they would never be reached. " is not a valid path" stands twice:
    // for a network folder the first row answers, otherwise the second. A network row without such
    // a twin, as for "Cannot create file", lets a local error pass on to the rows below.
    return {
        {{"ReportPrinter already printing"},
         {"ReportPrinter already printing", "Please try again when the current report is complete."}},
        {{"'ConversionDeclined'"}},
        {{"Row cannot be located for updating", "'RowGoneError'"},
         {"Database Error", trouble + "trying to save data.  You may need to close this job and try again."}},
        {{"edit value is invalid"}},
        {{"as type Text"},
         {"Database Error", trouble + "trying to edit data.\r\nYou may need to update " + title + " to the current version."}},
        {{"The database has been placed in a state by user"},
         {"Network Error", trouble + "working with a locked file on the Network.  Please try again later."}},
        {{"Disk or network error", "'NetworkError'"},
         {"Network Error", networkFile + ".  Make sure the other computer is ON and connected."}},
        {{"'MissingTableError'", "Cannot open database"},
         {"Network Error", networkFile + ".  Please close your work and try again."}, onNetwork},
        {{"is no longer there"}, {"FILE NOT FOUND", message}},
        {{" is not a valid path", "'MissingFileError'"},
         {"Network Error", networkFile + " at\r\n" + folder + "\r\n\r\nPlease close your work and try again."}, onNetwork},
        {{" is not a valid path", "'MissingFileError'"},
         {"Data access Error", trouble + "trying to open a file at " + folder + "\r\nPlease exit " + title + " and try again."}},
        {{"Cannot create file"}, {"Network Error", networkFile + ".  Please try again."}, onNetwork},
        {{"Connection failure with BitRip"}, {"Network Error", message}},
        {{"General network error", "Connection failure"}, {"Network Error", networkFile + ".  Please try again."}},
        {{"It is in use."}, {"Sharing Violation", trouble + "working with a file, possibly on the Network.."}},
        {{"No such device", "No medium found"}, {"Drive error", "The selected drive is not available."}},
        {{"Input/output error", "Disk error, "},
         {"Drive error", "The selected drive may no longer be valid (possible network error)."}},
        {{"'DiskError'", "No space left on device"}, {"Drive error", message}},
        {{"+' is not a valid integer value for field"},
         {"Invalid Input", "You can only include a + symbol at the beginning of a numeric input."}},
        {{" is not a valid integer value for field"},
         {"Invalid Input", kRejectedNumber.match(message).captured(1) + " is not a proper numeric input."}},
        {{"Could not update; currently locked", "'LockedError'"},
         {"File is currently locked", "Another user may have this file open simultaneously.", BoxIcon::Error, true}},
        {{"Invalid Printer"}, {"INVALID PRINTER", "Please select a different Windows Default Printer"}},
        {{"Invalid value for field"}},
        {{"Invalid Date", "' is not a valid date"},
         {"Not a valid date", "Please enter a Valid date or use the selection options on the Down arrow of the calendar",
          BoxIcon::Information}},
        {{"not a valid floating point value", "' is not a valid number"},
         {"Not a valid entry", "Please enter a Valid number", BoxIcon::Information}},
        {{"InvalidInput", "Printer index out of range"}},
        {{"'std.system_error'"}, {"Operating System Error encountered", kRestartAdvice}},
        {{"'std.bad_variant_access'"}, {"Memory Handling Error encountered", kRestartAdvice}},
        {{"Printer selected is not valid"},
         {"Please open Windows settings and define a Default printer",
          "Check that you have at least one printer installed and you have defined a default Windows printer"}},
    };
}
// clang-format on

std::optional<ErrorNotice> FirstMatch(const KnownErrors& table, const QString& text) {
    for (const KnownError& known : table) {
        // The comparison minds case, and one sign is enough.
        if (known.applies && std::ranges::any_of(known.signs, [&](const QString& sign) { return text.contains(sign); }))
            return known.notice;
    }
    // Not the same as an empty notice: this says that no row knows the error.
    return std::nullopt;
}

}  // namespace

std::optional<ErrorNotice> NoticeOfKnownError(const Context& context, const CaughtError& error) {
    // The signs are sought in the whole text, class name and module included, and not just in the
    // message.
    const QString text = error.Text();
    RunFlags& flags = context.flags;
    if (const auto urgent = FirstMatch(UrgentErrors(), text))
        return urgent;
    // During batch work or a move, whatever is not urgent gets an empty notice, so even unknown
    // errors pass without a box, a log or a mail.
    if (flags.inBatchOperation || flags.moveInProgress)
        return ErrorNotice{};
    if (text.contains("Invalid input value")) {
        // The hint serves once: exchange empties it, so that a later error cannot show a hint
        // meant for this one. Without a hint the general advice is given.
        const QString hint = std::exchange(flags.inputErrorHint, {});
        return ErrorNotice{"Invalid input value", hint.isEmpty() ? "Use Escape to abandon changes." : hint};
    }
    // The table gets the bare message to quote in its boxes, while the search runs over the full
    // text.
    return FirstMatch(OrdinaryErrors(context, error.message), text);
}

}  // namespace korvel
