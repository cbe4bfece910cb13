// ZEVUpdater: started by the client with --apply --install <folder> --parent <pid>
// --current <release>; the exit code is the update run's.

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/process/process.h"
#include "updater/arguments.h"
#include "updater/progress_channel.h"
#include "updater/update_run.h"

namespace {

using namespace halcyra::updater;

void printLine(std::FILE* stream, const std::string& text) {
    std::fprintf(stream, "%s\n", text.c_str());
    std::fflush(stream);
}

// Until the progress window exists, the console shows the same view.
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
    if (parsed.testWithoutWindow) {
        const int exitCode = runUpdate(parsed, error, {}, productionEnvironment());
        if (exitCode != 0) printLine(stderr, error);
        return exitCode;
    }
    return presentOnConsole(parsed);
}
