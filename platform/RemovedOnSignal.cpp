#include "RemovedOnSignal.h"

#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace {
// More than the files one process writes at once.
constexpr int slotCount = 16;
constexpr int freeSlot = -1, fillingSlot = -2;

// A signal handler may only read what is complete: the folder is published after the name.
struct Slot {
    std::atomic<int> folder{freeSlot};
    char name[NAME_MAX + 1];
};
Slot registered[slotCount];

constexpr int endingSignals[] = {SIGINT, SIGTERM, SIGHUP};

void removeAndEnd(int signal)
{
    for (Slot& slot : registered) {
        const int folder = slot.folder.load(std::memory_order_acquire);
        if (folder >= 0)
            unlinkat(folder, slot.name, 0);
    }
    // SA_RESETHAND has put the default action back; the signal, blocked while this handler
    // runs, takes it as soon as the handler returns.
    raise(signal);
}

void installHandlers()
{
    for (int signal : endingSignals) {
        struct sigaction present {};
        if (sigaction(signal, nullptr, &present) != 0 || (present.sa_flags & SA_SIGINFO)
            || present.sa_handler != SIG_DFL)
            continue;
        struct sigaction removing {};
        removing.sa_handler = removeAndEnd;
        removing.sa_flags = SA_RESETHAND;
        sigfillset(&removing.sa_mask);
        sigaction(signal, &removing, nullptr);
    }
}
} // namespace

RemovedOnSignal::RemovedOnSignal(int folder, const QByteArray& name)
    : slot_(-1)
{
    // Each time: a program may have put a signal back to its default action since.
    installHandlers();
    if (name.size() > NAME_MAX)
        return;
    for (int i = 0; i < slotCount; ++i) {
        int expected = freeSlot;
        if (!registered[i].folder.compare_exchange_strong(expected, fillingSlot, std::memory_order_acquire))
            continue;
        std::memcpy(registered[i].name, name.constData(), size_t(name.size()) + 1);
        registered[i].folder.store(folder, std::memory_order_release);
        slot_ = i;
        return;
    }
}

RemovedOnSignal::~RemovedOnSignal()
{
    if (slot_ >= 0)
        registered[slot_].folder.store(freeSlot, std::memory_order_release);
}

EndingSignalsHeld::EndingSignalsHeld()
{
    sigset_t ending;
    sigemptyset(&ending);
    for (int signal : endingSignals)
        sigaddset(&ending, signal);
    pthread_sigmask(SIG_BLOCK, &ending, &previous_);
}

EndingSignalsHeld::~EndingSignalsHeld()
{
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}
