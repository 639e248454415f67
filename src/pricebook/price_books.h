// Opening, searching and copying a customer's price book.
#pragma once

#include <QString>
#include <memory>

namespace korvel {

class Connection;
class DataSet;
class TModDB;
struct Context;

/// Null when there is no such book, or the user has been told why it cannot be opened.
/// A user who has no book yet gets a copy of the example.
std::unique_ptr<Connection> OpenCurrentPriceBook(const Context& context);

/// Shows the parts that have all the words in one of their descriptions.
void BuildSearchFilter(const TModDB& db, DataSet& parts, const QString& words);

/// "Copy of book.xyz" gives "Copy of book.prb".
QString PriceBookName(const QString& typed);
/// Where "Save As" puts the copy: in `folder` under `PriceBookName` of what is typed, or in the folder that a whole
/// path names when one is typed or pasted, in either form.
QString PriceBookTarget(const QString& folder, const QString& typed);
/// Copies the current book and makes the copy current. Asks before it replaces a file; a failure changes nothing.
bool SavePriceBookAs(const Context& context, const QString& target);

}  // namespace korvel
