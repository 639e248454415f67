// Adding the parts that were given a quantity in the price book to the job.
#pragma once

#include <QStringList>

namespace korvel {

class JobSession;

struct PartText {
    QStringList sizes;
    QString desc;
    QString finish;
};
/// A customer's book often has the sizes and the finish in the description: "2X1-1/2 BLK TEE".
PartText ReadPartText(const QString& sizes, const QString& desc, const QString& finish);

/// One command. Parts with a list number become loose picks, and the others extra items.
/// Leaves the last new line current, and answers whether there is one.
bool AddPriceBookQuantities(JobSession& job);

}  // namespace korvel
