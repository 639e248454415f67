// Asks for the conversion of a design program's file into a new job.
#pragma once

#include <QString>

namespace korvel {

/// The conversion dialog.
struct ConvertCadFile {
    using Result = QString;  ///< The new job's path; empty when none was made.
};

}  // namespace korvel
