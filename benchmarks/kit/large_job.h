// The job that the benchmarks work on, entered through the program's own rules, and the floor that it gives them.
#pragma once

#include <QString>
#include <functional>

#include "kit/shop.h"
#include "platform/db/connection.h"

namespace korvel {

class Trial;
struct Context;

/// With them go 2,000 lines, 10,000 pieces of pipe, 3,000 outlets and 2,000 hangers, all for branch 2567.
inline constexpr int kLargeJobGroups = 100;
/// The scale of a benchmark on a job of 20,000 lines, the size of the largest jobs that the shop has seen.
inline constexpr int kTwentyThousandLines = 10;
/// The scale of a benchmark on a job of 100,000 lines, five times the largest: there, what each line costs shows.
inline constexpr int kHundredThousandLines = 50;

/// Puts a copy of the job, at the trial's size, into the shop's folder in place of any earlier one; returns its path.
/// It has no problem flag and owes no resynchronisation. It is built once, and kept in the build folder.
/// From then on the shop's notice keeps no list of the statuses that the passes over the job set for each line.
QString CopyLargeJob(Installation& shop, const Trial& trial, const QString& name = "Large.job");

/// The shop's user is a branch user of warehouse 2567, which the large job is for.
void ActAsBranchUser(Shop& shop);
/// Reads the job's header flags and sets its internal values, as every output does first. Throws when it cannot.
void PrepareForOutput(Shop& shop, Connection& job);

/// A shop whose user is a branch user of warehouse 2567, with a copy of the large job open and prepared for output.
/// `choose` sets the shop's options before the job is copied.
struct LargeJobShop : Shop {
    explicit LargeJobShop(const Trial& trial, const std::function<void(Context&)>& choose = {});

    Connection job;
};

/// Plain SQLite reading every row of the job and writing it back in one durable transaction.
void LargeJobFloor(Trial& trial);

}  // namespace korvel
