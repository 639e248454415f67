// The label service's label of each bundle whose ID sheet is printed, with the bundle's contents attached.
#pragma once

#include <QString>

namespace korvel {

class BitRipClient;
class Connection;
struct Context;
struct TagSummary;

struct BitRipLabelJob {
    const Context& context;
    Connection& job;
    BitRipClient& client;
    QString projectId;
    QString warehouseText;  ///< "GR (Grand Rapids), by JS"
};

/// A bundle already labelled in this project gets its contents updated; another gets a new label. Attachments
/// that are missing are added. Each failed request asks whether to try again.
void CreateBitRipLabel(const BitRipLabelJob& job, const TagSummary& bundle);

}  // namespace korvel
