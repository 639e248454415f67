// What the current customer brings to a job.
#pragma once

#include "platform/db/row.h"

namespace korvel {

class DataSet;
class TModDB;

/// The customer's row in the file list, as it is stored now.
std::optional<Row> CurrentCustomerRow(const TModDB& db);

/// Fills the job's header row, appending it if need be. The caller posts it.
void CustomerToHeader(const TModDB& db, DataSet& header);
/// Sets and posts the label options in the job's table JobOther.
void LabelCompanyOption(DataSet& jobOther, int jobVersion, bool omitNippleMakeOn);

/// Does nothing unless the program offers `CustomerInstructionsRequest`.
void ShowCustomerInstructions(const TModDB& db, bool showAddToHeader, const QString& workingPath = {});
inline void ShowCustomerInstructionsPlain(const TModDB& db) {
    ShowCustomerInstructions(db, false);
}

}  // namespace korvel
