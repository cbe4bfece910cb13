/*
 * Turns an install plan into journal text and back, and manages the journal file while a
 * transaction runs. The text from formatJournal goes to startJournal, which replaces the whole
 * file and opens it for appending; appendJournalRecord and flushJournalRecords then work on that
 * open output until closeJournal or removeJournal ends it. After an interruption, parseJournal
 * rebuilds the plan and the records from the text. A failed write or sync sets the shared broken
 * flag, which refuses further records until startJournal writes a fresh file.
 */
#include "updater/install_journal.h"

#include "platform/process/process.h"
#include "update/managed_file_list.h"
#include "update/update_constants.h"
#include "update/update_text.h"

namespace halcyra::updater {
namespace {

constexpr std::string_view kHeader = "ZEV-INSTALL/1";
constexpr std::string_view kSourcePrefix = "source=";
constexpr std::string_view kBackupPrefix = "backup=";
constexpr std::string_view kInstalledPrefix = "installed\t";
constexpr std::string_view kUndoRecord = "undo";

struct ChangeName {
    PlannedChange change;
    std::string_view prefix;
};
// Used for both writing and reading. A kind of change without a row here would be written as a
// bare path, with no prefix for parsePlanLine to recognise.
constexpr ChangeName kChangeNames[] = {{PlannedChange::Replace, "replace\t"},
                                       {PlannedChange::Add, "add\t"},
                                       {PlannedChange::Drop, "drop\t"}};

// A folder beside the journal: one safe component.
bool isFolderName(std::string_view name) {
    // Recovery joins this name to the journal's own folder, so a slash must not lead it further
    // down.
    return name.find('/') == std::string_view::npos && update::isSafeRelativePath(name, false);
}

bool parsePlanLine(std::string_view line, PlannedPath& planned) {
    for (const ChangeName& name : kChangeNames) {
        if (!line.starts_with(name.prefix)) continue;
        planned.change = name.change;
        // Filled in before the path is checked, so planned counts only when the result is true.
        planned.path = std::string(line.substr(name.prefix.size()));
        return update::isSafeRelativePath(planned.path, false);
    }
    return false;
}

}  // namespace

std::string formatJournal(std::string_view sourceName, std::string_view backupName,
                          const std::vector<PlannedPath>& plan) {
    std::string text(kHeader);
    text += '\n';
    text += kSourcePrefix;
    text += sourceName;
    text += '\n';
    text += kBackupPrefix;
    text += backupName;
    text += '\n';
    for (const PlannedPath& planned : plan) {
        for (const ChangeName& name : kChangeNames) {
            if (name.change == planned.change) text += name.prefix;
        }
        text += planned.path;
        text += '\n';
    }
    return text;
}

bool parseJournal(std::string_view text, JournalContents& contents) {
    contents = JournalContents{};
    // Cuts after the last line feed: "undo\ninstal" keeps "undo\n". Text without a line feed
    // becomes empty and fails the header check.
    const std::size_t end = text.rfind('\n');
    text = end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
    if (update::takeLine(text) != kHeader) return false;
    const std::string_view source = update::takeLine(text);
    const std::string_view backup = update::takeLine(text);
    if (!source.starts_with(kSourcePrefix) || !backup.starts_with(kBackupPrefix)) return false;
    contents.sourceName = std::string(source.substr(kSourcePrefix.size()));
    contents.backupName = std::string(backup.substr(kBackupPrefix.size()));
    if (!isFolderName(contents.sourceName) || !isFolderName(contents.backupName) ||
        contents.sourceName == contents.backupName)
        return false;

    std::set<std::string> planned;
    std::set<std::string> incoming;  // paths that get a new file
    // Set by the first line that is not a plan line. From then on "add\tx" is refused, so the plan
    // is complete before any record is checked against it.
    bool records = false;
    while (!text.empty()) {
        const std::string_view line = update::takeLine(text);
        PlannedPath entry;
        if (!records && parsePlanLine(line, entry)) {
            // The plan merges the old and the new file list, hence twice the limit. A path planned
            // twice would have two conflicting ways back.
            if (!planned.insert(entry.path).second ||
                planned.size() > 2 * update::kManagedPathLimit)
                return false;
            if (entry.change != PlannedChange::Drop) incoming.insert(entry.path);
            contents.plan.push_back(std::move(entry));
            continue;
        }
        records = true;
        // Nothing follows an undo: the install is over once it is taken back.
        if (contents.undo) return false;
        if (line == kUndoRecord) {
            contents.undo = true;
        } else if (line.starts_with(kInstalledPrefix)) {
            const std::string path(line.substr(kInstalledPrefix.size()));
            // Refuses a path that is unplanned, planned as a drop, or already recorded.
            if (incoming.count(path) == 0 || !contents.installed.insert(path).second) return false;
        } else {
            return false;
        }
    }
    return !contents.plan.empty();
}

void countFileOperation(TransactionJournal& journal) {
    // Called after the operation is done. Starting the journal counts too, so from zero a
    // stopAfter of 1 ends the process before any game file moves.
    ++journal.operations;
    if (journal.stopAfter != 0 && journal.operations == journal.stopAfter)
        platform::killCurrentProcess();
}

void closeJournal(TransactionJournal& journal) {
    int code = 0;
    if (journal.output.fd >= 0) platform::closeOutputFile(journal.output, code);
}

bool startJournal(TransactionJournal& journal, std::string_view text) {
    int code = 0;
    closeJournal(journal);
    // The whole text is written anew, so a line cut short earlier does not survive to spoil later
    // records.
    journal.broken = false;
    if (!platform::writeFileAtomically(journal.file, text, code) ||
        !platform::openAppendFile(journal.output, journal.file, code))
        return false;
    countFileOperation(journal);
    return true;
}

bool appendJournalRecord(TransactionJournal& journal, std::string_view record, RecordFlush flush) {
    int code = 0;
    if (journal.broken || journal.output.fd < 0) return false;
    std::string line(record);
    line += '\n';
    // A short line in one write: a kill leaves it whole or absent. A power cut or a full disk
    // may cut it short; the reader leaves out a last line without its line feed.
    if (!platform::writeOutputFile(journal.output, line.data(), line.size(), code) ||
        (flush == RecordFlush::Now && !platform::syncOutputFile(journal.output, code))) {
        // After a failed sync it is unknown what reached the disk, so this stops later records
        // just as a failed write does.
        journal.broken = true;
        return false;
    }
    countFileOperation(journal);
    return true;
}

bool flushJournalRecords(TransactionJournal& journal) {
    int code = 0;
    if (journal.broken || journal.output.fd < 0) return false;
    if (!platform::syncOutputFile(journal.output, code)) {
        journal.broken = true;
        return false;
    }
    return true;
}

void removeJournal(TransactionJournal& journal) {
    closeJournal(journal);
    std::error_code ec;
    std::filesystem::remove(journal.file, ec);
    // Without this, a power cut could bring the removed journal back, and the next start would
    // treat a finished install as interrupted.
    platform::syncFolder(journal.file.parent_path());
    countFileOperation(journal);
}

}  // namespace halcyra::updater
