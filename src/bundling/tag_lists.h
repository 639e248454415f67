// Bundle tags as texts: the tag list a line keeps in BundlingInfo, stepping a tag, and what a tag may hold.
#pragma once

#include <QString>

namespace korvel {

/// Adds one piece with this tag and initials: "2:`|1:BDL3`JS|" with BDL3 by JS gives "2:`|2:BDL3`JS|".
QString AddTagToList(const QString& list, const QString& tag, const QString& initials);

/// A tag holds no "|", backquote or ":", and initials no "|" or backquote: the list is built of them.
bool TagTextAllowed(const QString& tag);
bool InitialsTextAllowed(const QString& initials);
/// The same rules for the boxes they are typed into.
inline constexpr char kTagTextMask[] = "[^|`:]*";
inline constexpr char kInitialsTextMask[] = "[^|`]*";

/// The next tag up and the one before, trimmed and in upper case: BDL9 and BDL10.
QString TagUp(const QString& tag);
QString TagDown(const QString& tag);

/// The whole number the text begins with, 0 when there is none.
int LeadingWholeNumber(const QString& text);

}  // namespace korvel
