// Asks for the conversion of a design program's file into a new job.
#pragma once

#include <QString>

#include "core/context.h"
#include "core/flag_files.h"
#include "core/folders.h"
#include "core/roles.h"

namespace korvel {

/// The conversion dialog.
struct ConvertCadFile {
    using Result = QString;  ///< The new job's path; empty when none was made.
};

/// DAT listings, the one kind of file that the program converts, are for staff and for those whom the shop lets.
inline bool MayConvertCadFiles(const Context& context) {
    return context.roles.HasRole() || HasFlagFile(context.folders, FlagFile::DatImporting);
}

}  // namespace korvel
