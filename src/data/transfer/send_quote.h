// The command "Send to Quote Tracking System", which two windows have.
#pragma once

namespace korvel {

class TModDB;
struct JobToSend;

void SendQuote(const TModDB& db, const JobToSend& job);

}  // namespace korvel
