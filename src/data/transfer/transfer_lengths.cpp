/*
 * Compares three names from the job's header with the limits of the receiving databases, and
 * gathers all that are too long so that the user can correct them in one go.
 */
#include "data/transfer/transfer_lengths.h"

#include "data/transfer/peers.h"
#include "schema/job.h"
#include "tessellib/message_boxes.h"

namespace korvel {

bool CheckTransferLengths(Prompts& prompts, const Row& jobHeader) {
    QStringList tooLong;
    // Spaces at the ends do not count, and a name of exactly the permitted length passes.
    if (jobHeader.Trimmed(JobHeader::Project_Name).size() > kPeerProjectLength)
        tooLong << "Project Name";
    if (jobHeader.Trimmed(JobHeader::CompanyName).size() > kPeerNameLength)
        tooLong << "Company Name";
    if (jobHeader.Trimmed(JobHeader::CustomerName).size() > kPeerNameLength)
        tooLong << "Customer Contact";
    if (tooLong.isEmpty())
        return true;
    // The placeholder %2 stands twice because company and contact share one limit.
    ShowInfo(prompts,
             "Maximum lengths have been exceeded for transferring for:\r\n" + tooLong.join(", ") +
                 QString("\r\n\r\nProject Name = %1\r\nCompany Name = %2\r\nCompany Contact = %2\r\n\r\n")
                     .arg(kPeerProjectLength)
                     .arg(kPeerNameLength) +
                 "Please edit and try again.",
             "Value(s) too long");
    return false;
}

}  // namespace korvel
