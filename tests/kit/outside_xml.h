// Whether an XML file that another system reads is well formed, as libxml2's own checker judges it.
#pragma once

#include <QString>

#include "platform/system/processes.h"

namespace korvel {

/// Empty when `xmllint` finds the file well formed, namespaces included; its complaint otherwise.
inline QString XmlLintErrors(const QString& localPath) {
    const ProcessResult result = RunProcess({"xmllint", {"--noout", localPath}, 20000});
    return result.Succeeded() ? QString() : "xmllint: " + QString::fromUtf8(result.errors + result.output);
}

}  // namespace korvel
