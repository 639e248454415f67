// The links from a family of items to its maker's data sheet.
#pragma once

#include <QString>

namespace korvel {

class TModDB;

/// Whether the family has a link.
bool GetTechSpecURL(const TModDB& db, const QString& abbr);
/// Shows the link of the current branch's version of the family in the web browser.
void OpenTechSpecURL(const TModDB& db, const QString& abbr);
/// Marks the family's items in the file as having a link or not. The caller reloads the items when it is done.
void TechSpecURLavail(const TModDB& db, const QString& abbr, bool available);

}  // namespace korvel
