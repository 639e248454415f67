// Handing the job to the plant by e-mail, and its current item to the web browser.
#pragma once

#include <QString>

namespace korvel {

class JobSession;

/// Whether each of the addresses, separated by commas, semicolons or blanks, ends in the domain ("@shop.example").
bool AllInDomain(const QString& addresses, const QString& domain);
/// Lets the user write the message, and sends it with a copy of the job as it stands, named `fileName`.
void SendJobMail(JobSession& job, const QString& fileName);

/// Of the item that the branch ships for the current line.
void ShowTechSpec(const JobSession& job);

}  // namespace korvel
