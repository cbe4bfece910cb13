#pragma once
// The journal of an install. It is written and synced before the first file of the installation
// changes, extended as each new file is renamed into place, and removed when the install
// commits; one found later names an install that was interrupted (killed, power lost).
//
// Text with line feeds:
//   ZEV-INSTALL/1
//   source=<folder beside the journal that the new files come from>
//   backup=<folder beside the journal that keeps the files they replace>
//   the plan, one line a path, in byte order:
//     replace<TAB>path   there before and in the new build: the old file is linked into backup,
//                        then the new one is renamed over it
//     add<TAB>path       only in the new build
//     drop<TAB>path      there before, not in the new build: moved into backup
//   records, appended as the install goes:
//     installed<TAB>path the new file now stands at path
//     undo               the install is being taken back; whoever finds the journal finishes that

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/files.h"

namespace halcyra::updater {

enum class PlannedChange { Replace, Add, Drop };

struct PlannedPath {
    PlannedChange change = PlannedChange::Replace;
    std::string path;
};

struct JournalContents {
    std::string sourceName;
    std::string backupName;
    std::vector<PlannedPath> plan;
    std::set<std::string> installed;
    bool undo = false;
};

std::string formatJournal(std::string_view sourceName, std::string_view backupName,
                          const std::vector<PlannedPath>& plan);

// False for anything but what this program writes. A last line without its line feed is an
// append that a power cut stopped short, and is left out.
bool parseJournal(std::string_view text, JournalContents& contents);

// The journal of the transaction under way, and the count of its file operations.
struct TransactionJournal {
    std::filesystem::path file;
    // Test only (--test-kill-after): the process ends with SIGKILL right after this many file
    // operations, as a kill or power cut would end it. 0: never.
    std::uint32_t stopAfter = 0;
    std::uint32_t operations = 0;
    platform::OutputFile output;  // open for records once written or found
    bool broken = false;          // an append failed: nothing more is added after a cut line
};

// Every change on disk of a transaction or a recovery counts once.
void countFileOperation(TransactionJournal& journal);

// Writes text as the whole journal, atomically and synced, and keeps it open for records.
bool startJournal(TransactionJournal& journal, std::string_view text);
// When a record reaches the disk: before the caller goes on, or with the next flush of the
// journal (a kill never loses it; a power cut may lose the last ones, which only makes the next
// run take the install back instead of keeping it).
enum class RecordFlush { Now, Later };

// One record, in one write.
bool appendJournalRecord(TransactionJournal& journal, std::string_view record,
                         RecordFlush flush = RecordFlush::Now);
// Every record appended so far reaches the disk.
bool flushJournalRecords(TransactionJournal& journal);
// The transaction's result stands: the journal is closed and removed.
void removeJournal(TransactionJournal& journal);
void closeJournal(TransactionJournal& journal);

}  // namespace halcyra::updater
