/*
 * Opens a database for writing, after converting it if it is still an Access file. Declining
 * leaves by exception, so no connection is made to an unconverted file.
 */
#include "data/open/own_file.h"

#include "platform/db/access_file.h"
#include "tessellib/message_boxes.h"

namespace korvel {

void ConvertIfAccess(Prompts& prompts, const QString& path) {
    if (!IsAccessFile(path))
        return;
    const QString question = path +
                             "\r\nis in Microsoft Access format, and must be converted before it can be changed."
                             "\r\nPrograms that need an Access file cannot open it afterwards; "
                             "the original is kept beside it.\r\n\r\nConvert it now?";
    // Any answer but Yes counts as a refusal, and the file is not touched.
    if (MessageBoxTop(prompts, question, "Convert File", Buttons::YesNo, BoxIcon::Question) != Answer::Yes)
        throw ConversionDeclined("The file was left in Access format: " + path);
    ConvertAccessFile(path);
}

std::unique_ptr<Connection> OpenOwnFile(Prompts& prompts, const QString& path) {
    ConvertIfAccess(prompts, path);
    return std::make_unique<Connection>(path);
}

}  // namespace korvel
