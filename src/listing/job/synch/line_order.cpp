/*
 * Repairs the links between combined lines and puts the lines into an order that keeps each chain
 * together. AddFitToID points from a fitting to the line that carries it, AddFitFromID from the
 * carrier to the fitting, and a chain starts at a line that nothing carries. MendCombinedLinks
 * must run before LinesInChainOrder, which finds chains only by their heads.
 */
#include "listing/job/synch/line_order.h"

#include <unordered_set>

#include "listing/job/job_session.h"
#include "schema/job.h"

namespace korvel {
namespace {

bool IsAnswered(const JobSession& job, const Row& line, const Column<int>& link, const Column<int>& answer) {
    const Row* other = job.FindLine(line[link]);
    return other && other != &line && (*other)[answer] == line[Line::ID];
}

void DropUnanswered(JobSession& job, const Column<int>& link, const Column<int>& answer) {
    for (int position = 0; position < job.lines.RecordCount(); ++position) {
        const Row& line = job.lines.RowAt(position);
        if (line[link] != 0 && !IsAnswered(job, line, link, answer))
            job.lines.Update(job.lines.IdAt(position), [&](Row& row) { row.Set(link, 0); });
    }
}

/// A circle is what no walk from a chain's head reaches. It is opened at its first line.
void OpenCircles(JobSession& job) {
    std::unordered_set<const Row*> reached;
    const auto walk = [&](const Row* line) {
        while (line && reached.insert(line).second)
            line = job.FindLine((*line)[Line::AddFitFromID]);
    };
    for (int position = 0; position < job.lines.RecordCount(); ++position) {
        if (const Row& line = job.lines.RowAt(position); line[Line::AddFitToID] == 0)
            walk(&line);
    }
    for (int position = 0; position < job.lines.RecordCount(); ++position) {
        if (const Row& line = job.lines.RowAt(position); !reached.contains(&line)) {
            // Walked before its link is cut, so that the whole circle counts as reached and its
            // other lines are not opened too.
            walk(&line);
            job.lines.Update(job.lines.IdAt(position), [](Row& row) { row.Set(Line::AddFitToID, 0); });
        }
    }
}

}  // namespace

void MendCombinedLinks(JobSession& job) {
    DropUnanswered(job, Line::AddFitToID, Line::AddFitFromID);
    DropUnanswered(job, Line::AddFitFromID, Line::AddFitToID);
    OpenCircles(job);
    DropUnanswered(job, Line::AddFitFromID, Line::AddFitToID);
}

std::vector<RowId> LinesInChainOrder(const JobSession& job) {
    const auto linkedInGroup = [&](const Row& line, const Column<int>& link) {
        const Row* other = job.FindLine(line[link]);
        return other && (*other)[Line::PipeID] == line[Line::PipeID] ? other : nullptr;
    };
    std::vector<RowId> order;
    for (int position = 0; position < job.lines.RecordCount(); ++position) {
        const Row* line = &job.lines.RowAt(position);
        if (linkedInGroup(*line, Line::AddFitToID))
            continue;
        for (; line; line = linkedInGroup(*line, Line::AddFitFromID))
            order.push_back(job.lines.FindAll({Line::ID}, {(*line)[Line::ID]}).front());
    }
    return order;
}

}  // namespace korvel
