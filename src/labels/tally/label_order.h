// The sections of the report of the labels as they were written, one for each chosen kind of label.
#pragma once

#include <functional>

#include "labels/zpl/label_options.h"
#include "platform/db/row.h"

namespace korvel {

class Connection;
class TModDB;

struct LabelOrderScope {
    LabelKinds kinds;  ///< The kinds that the run wrote.
    bool allPiecesMode = true;
    bool combineWeldMain = false;
    bool sameAsLabels = false;  ///< In the order of the roll, rather than grouped by pipe.
    int branch = 0;
};

struct LabelOrderSection {
    QString word;  ///< "Lines", "Vorlet", "Nipples", "NipplesGxG", "Welds", "CutList", "Mains", "Hangers", ...
    std::function<Rows()> open;
    /// The pipes with welds near their ends, which the roll holds apart at its end.
    bool nearEndPass = false;
};

/// In the order of the roll.
std::vector<LabelOrderSection> LabelOrderSections(const TModDB& db, Connection& job, const LabelOrderScope& scope);

}  // namespace korvel
