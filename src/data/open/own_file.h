// The door through which a job, or one of Korvel's own databases, is opened to be changed.
#pragma once

#include "platform/db/connection.h"
#include "platform/db/errors.h"

namespace korvel {

class Prompts;

/// The user would rather keep the file in Access format, and needs no further message.
struct ConversionDeclined : AccessFormatError {
    using AccessFormatError::AccessFormatError;
};

/// An Access file is converted first, if the user agrees; its original is kept beside it.
/// Never use it for a file that belongs to another program. To read only, open with `OpenMode::ReadOnly`.
std::unique_ptr<Connection> OpenOwnFile(Prompts& prompts, const QString& path);

/// The question and the conversion alone. Does nothing to any other file; throws `ConversionDeclined`.
void ConvertIfAccess(Prompts& prompts, const QString& path);

}  // namespace korvel
