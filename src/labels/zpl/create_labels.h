// The label run: from a job to its label file, the plain-text twin and the saw's file.
#pragma once

#include <functional>
#include <optional>

#include "labels/zpl/depth_reminders.h"
#include "labels/zpl/label_options.h"

namespace korvel {

class Connection;
class TModDB;

/// Sends a label file to the printer, waits, and tells the user if that failed.
using LabelFilePrinter = std::function<void(const QString& path)>;

/// Writes, reverses, copies, shows and prints as the options say. The job's internal values must be up to date,
/// and each line must have its own ID in OldID.
/// Failures are told to the user. Returns the finished label file, empty when there is none, and nothing when the
/// labels could not be written.
std::optional<QString> CreateLabels(const TModDB& db, Connection& job, const LabelOptions& options,
                                    DepthReminders& reminders, const LabelFilePrinter& print);

}  // namespace korvel
