#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace tollis::calendarproviders {

// What the opener did about a store that an operation found damaged.
struct StrovaRepairNotice
{
    enum class Outcome {
        // Every record went into a new store; the damaged files lie aside.
        Repaired,
        // A repair would have lost records (or could not tell): the damaged
        // store stays where it is, a copy of it aside.
        Refused,
    };

    Outcome outcome = Outcome::Repaired;
    // The store file.
    QString storePath;
    // Records in the new store (Repaired) or that could be read (Refused).
    qint64 kept = 0;
    // Records the damaged store held; nothing when that is unknown (or the
    // copy itself failed, which tells nothing of what a repair would keep).
    std::optional<qint64> held;
    // Where the damaged files (or their copy) lie; empty when no copy could
    // be made.
    QString damagedCopyPath;
};

// The process-wide sink of repair notices: the opener posts each repair or
// refusal from whatever thread met the damage, and the application shows
// them. Notices posted while nobody listens are kept (the latest few) and
// handed to the next listener. Thread-safe.
class StrovaRepairNotices
{
public:
    using Listener = std::function<void(const StrovaRepairNotice &)>;

    StrovaRepairNotices() = delete;

    // Called on the posting thread, outside any lock of the stores: a
    // listener hands the notice on to its own thread and returns.
    static void setListener(Listener listener);
    static void post(const StrovaRepairNotice &notice);
};

} // namespace tollis::calendarproviders
