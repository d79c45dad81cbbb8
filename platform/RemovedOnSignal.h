#pragma once
// A temporary file's name that goes with the process when SIGINT, SIGTERM or SIGHUP ends it:
// the handler removes every name registered, then the signal ends the process as it would
// have. Signals that the process ignores or handles itself are left as they are.
#include <QByteArray>

#include <csignal>

class RemovedOnSignal {
public:
    // `name` lies in the folder that `folder` names, which stays open while registered.
    RemovedOnSignal(int folder, const QByteArray& name);
    ~RemovedOnSignal();
    RemovedOnSignal(const RemovedOnSignal&) = delete;
    RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;

private:
    int slot_; // -1 when every slot was taken: the name is then not removed
};

// Holds the ending signals back while alive, so that one cannot come between creating a
// file and registering its name.
class EndingSignalsHeld {
public:
    EndingSignalsHeld();
    ~EndingSignalsHeld();
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

private:
    sigset_t previous_;
};
