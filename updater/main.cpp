// ZEVUpdater: started by the client with --apply --install <folder> --parent <pid>
// --current <release>; the exit code is the update run's.

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/process/process.h"
#include "updater/arguments.h"
#include "updater/progress_channel.h"
#include "updater/progress_window.h"
#include "updater/update_run.h"

namespace {

using namespace halcyra::updater;

void printLine(std::FILE* stream, const std::string& text) {
    std::fprintf(stream, "%s\n", text.c_str());
    std::fflush(stream);
}

// Without a display the console shows the same view as the window.
int presentOnConsole(const Arguments& arguments) {
    UpdaterMailbox mailbox;
    std::thread worker;
    startUpdateWorker(arguments, productionEnvironment(), mailbox, worker);
    ProgressView view;
    printLine(stdout, view.status);
    while (view.busy) {
        UpdaterMessage message;
        if (!takeUpdaterMessage(mailbox, message, 1000)) continue;
        applyUpdaterMessage(view, message, arguments.noRelaunch);
        if (view.busy) {
            printLine(stdout, view.status + " (" + std::to_string(view.percent) + "%)");
        } else {
            printLine(view.exitCode == 0 ? stdout : stderr, view.status);
            printLine(view.exitCode == 0 ? stdout : stderr, view.explanation);
        }
    }
    if (worker.joinable()) worker.join();
    return view.exitCode;
}

}  // namespace

int main(int argc, char** argv) {
    // A full disk or a file-size limit must fail a write, not end the updater mid-install.
    halcyra::platform::ignoreFileSizeSignal();
    const std::vector<std::string> arguments(argv, argv + argc);
    Arguments parsed;
    std::string error;
    if (!parseArguments(arguments, parsed, error)) {
        printLine(stderr, "Ostravel Updater: " + error);
        return 2;
    }
    // A recovery is waited for by the client, which shows its outcome itself.
    if (parsed.testWithoutWindow || parsed.recover) {
        const int exitCode = runUpdate(parsed, error, {}, productionEnvironment());
        if (exitCode != 0) printLine(stderr, error);
        return exitCode;
    }
    ProgressWindowHooks hooks;
    hooks.startWorker = [&parsed](UpdaterMailbox& mailbox, std::thread& worker) {
        return startUpdateWorker(parsed, productionEnvironment(), mailbox, worker);
    };
    int exitCode = 1;
    switch (runProgressWindow(parsed, hooks, &exitCode)) {
        case ProgressWindowResult::Finished:
            return exitCode;
        case ProgressWindowResult::NoWindow:
            return 4;
        case ProgressWindowResult::NoWindowing:
            // Started where no display answers: the update still runs, reported on the console.
            return presentOnConsole(parsed);
    }
    return exitCode;
}
