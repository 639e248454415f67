// The help window, which shows the pages of help/.
#pragma once

#include <QString>

class QWidget;

namespace korvel {

/// "Job_Files.htm" is help/job_files.md; pages link to each other by their file names.
/// A page that does not exist gives the welcome page.
void ShowHtmlHelp(QWidget* owner, const QString& page);
bool HasHelpPage(const QString& page);

}  // namespace korvel
