/*
 * Finds, opens, searches and copies the price book whose path the context holds as current.
 * Opening and saving both change that path only after the work on the file has succeeded, so a
 * failure leaves the former choice in place.
 */
#include "pricebook/price_books.h"

#include "core/context.h"
#include "core/folders.h"
#include "core/price_book.h"
#include "data/catalogue/search_words.h"
#include "data/open/own_file.h"
#include "platform/db/data_set.h"
#include "platform/db/database_file.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/prompts.h"
#include "tessellib/files.h"
#include "tessellib/message_boxes.h"
#include "tessellib/text.h"

namespace korvel {

std::unique_ptr<Connection> OpenCurrentPriceBook(const Context& context) {
    const QString path = CurrentPriceBook(context);
    const QString example = context.folders.exeFolder + "examples\\" + kDefaultPriceBook;
    // The example stands in only for the default book in the user's own folder; another path that
    // is missing gives null without a message.
    if (!FileExists(path) && path == context.folders.userDataFolder + kDefaultPriceBook && FileExists(example))
        CopyFileChecked(context.prompts, example, path);
    if (!FileExists(path))
        return nullptr;
    try {
        auto book = OpenOwnFile(context.prompts, path);
        // Counting `Qty` proves that the file has a `Parts` table with that column, so some other
        // database fails here and not later in the grid.
        book->Scalar("SELECT COUNT(Qty) FROM Parts");
        SetCurrentPriceBook(context, path);
        return book;
    } catch (const ConversionDeclined&) {
    } catch (const DatabaseError& error) {
        ShowInfo(context.prompts, MessageOf(error), "Can Not open price book");
    }
    return nullptr;
}

void BuildSearchFilter(const TModDB& db, DataSet& parts, const QString& words) {
    QStringList descriptions;
    // Books differ in which of these columns they have, and naming a missing one would make the
    // query fail.
    for (const QString column : {"Desc", "Desc_Spanish", "ImportedDesc"}) {
        if (parts.Columns()->Find(column) >= 0)
            descriptions << QuoteName(column);
    }
    // The blank between the columns keeps the end of one description from running into the start
    // of the next. When no condition results, the query lists the whole table.
    const SqlCondition found = SqlWordsClause(db, "(" + descriptions.join(" & ' ' & ") + ")", words);
    parts.Reopen("SELECT * FROM Parts" + (found.sql.isEmpty() ? "" : " WHERE " + found.sql), found.params);
}

QString PriceBookName(const QString& typed) {
    // The name ends at its first dot, so "Book 2.5" gives "Book 2.prb". With nothing before the
    // dot just ".prb" is left, which the Save As dialog does not accept.
    return SafeFileName(typed.trimmed()).section(u'.', 0, 0) + ".prb";
}

QString PriceBookTarget(const QString& folder, const QString& typed) {
    // `folder` is joined as it stands, so it must end in a separator.
    if (!IsFullPath(typed.trimmed()))
        return folder + PriceBookName(typed);
    const QString path = StoredPath(typed.trimmed());
    return ExtractPathPart(path) + PriceBookName(ExtractNamePart(path));
}

bool SavePriceBookAs(const Context& context, const QString& target) {
    const QString source = CurrentPriceBook(context);
    const bool replacing = FileExists(target) && !IsSameFile(source, target);
    if (replacing &&
        !context.prompts.Confirm(
            "The " + ExtractNamePart(target) + " file currently exists\r\nDo you wish to replace it?", "Over Write"))
        return false;
    try {
        CopyDatabase(source, target);
    } catch (const Error&) {
        context.prompts.Tell(replacing ? "Could not replace existing file" : "Could not copy file", "PROBLEM");
        return false;
    }
    SetCurrentPriceBook(context, target);
    return true;
}

}  // namespace korvel
