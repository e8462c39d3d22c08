/*
 * Blocks SIGINT and SIGTERM in the creating thread and collects them with sigwait on a waiter
 * thread; the destructor requests the stop before its wake-up signal, so that signal ends the loop
 * without calling onStop.
 */
#include "app/program/StopSignals.h"

#include <pthread.h>

#include <csignal>
#include <utility>

StopSignals::StopSignals(std::function<void()> onStop) {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    waiter = std::jthread([signals, onStop = std::move(onStop)](const std::stop_token& token) {
        int signal = 0;
        while (sigwait(&signals, &signal) == 0 && !token.stop_requested()) {
            onStop();
        }
    });
}

StopSignals::~StopSignals() {
    waiter.request_stop();
    pthread_kill(waiter.native_handle(), SIGINT);
}
