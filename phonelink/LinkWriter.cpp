#include "phonelink/LinkWriter.h"

bool LinkWriter::open(const std::string& volumePath, std::string& error)
{
    if (!sync_.open(volumePath, error))
        return false;
    sync_.announceAfter(sync_.newestReceiveTime());
    return true;
}

LinkWriter::Outcome LinkWriter::write(const LinkedMessage& message, std::string& error)
{
    const Outcome outcome = writeOnce(message, error);
    if (outcome == Outcome::failed)
        pending_.push_back(message);
    return outcome;
}

void LinkWriter::retryPending(const Report& report)
{
    std::vector<LinkedMessage> again;
    again.swap(pending_);
    for (const LinkedMessage& message : again) {
        std::string error;
        report(message, write(message, error), error);
    }
}

LinkWriter::Outcome LinkWriter::writeOnce(const LinkedMessage& message, std::string& error)
{
    if (skipReasonOf(message) != LinkSkip::none)
        return Outcome::skipped;
    const SyncCounts counts = sync_.storeMessages({backupMessageOf(message)}, true, error);
    if (!error.empty())
        return Outcome::failed;
    if (counts.announced > 0)
        return Outcome::announced;
    return counts.written > 0 ? Outcome::written : Outcome::alreadyPresent;
}

const char* outcomeText(LinkWriter::Outcome outcome)
{
    switch (outcome) {
    case LinkWriter::Outcome::skipped:
        return "skipped";
    case LinkWriter::Outcome::written:
        return "written (history)";
    case LinkWriter::Outcome::announced:
        return "written and announced";
    case LinkWriter::Outcome::alreadyPresent:
        return "already present";
    case LinkWriter::Outcome::failed:
        return "failed";
    }
    return "";
}
