// The window "XLS Brennic Import": one workbook in, one mode of work on it.
#pragma once

#include "core/requests/erp_spreadsheets.h"

namespace korvel {

class TModDB;

ImportErpWorkbook::Result ShowErpImportWindow(const TModDB& db, const ImportErpWorkbook& request);

}  // namespace korvel
