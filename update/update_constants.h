#pragma once
// Names, limits and time-outs of the update formats, in one place for both programs.

#include <cstdint>
#include <string_view>

namespace halcyra::update {

// Executables of an installation; every text that names them uses these.
inline constexpr std::string_view kClientExecutableName = "HalcyraArena";
inline constexpr std::string_view kUpdaterExecutableName = "ZEVUpdater";
inline constexpr std::string_view kManagedListName = "ZEV_MANAGED_FILES.txt";
inline constexpr std::string_view kReleaseFileName = "zev_release.txt";

inline constexpr std::string_view kManifestHeader = "ZEV-UPDATE/1";
inline constexpr std::string_view kInventoryHeader = "ZEV-FILES/1";
inline constexpr std::string_view kManifestFileName = "ZEV-alpha.manifest";
inline constexpr std::string_view kPackagePrefix = "ZEV-";
inline constexpr std::string_view kObjectPrefix = "ZEV-file-";
inline constexpr std::string_view kObjectSuffix = ".bin";
inline constexpr std::string_view kInventorySuffix = ".files";

// Work folder inside the installation and what it holds.
inline constexpr std::string_view kWorkFolderName = ".zev-update";
inline constexpr std::string_view kPackageFileName = "package.zip";
inline constexpr std::string_view kStagingFolderName = "staging";
inline constexpr std::string_view kBackupFolderName = "backup";
inline constexpr std::string_view kTransferFileName = "transfer.txt";
inline constexpr std::string_view kInventoryFileName = "inventory.txt";
// Present only while an install is under way: a run or a client start that finds it finishes or
// rolls back the interrupted install before anything else.
inline constexpr std::string_view kJournalFileName = "install.journal";

// Size limits in bytes.
inline constexpr std::uint64_t kManifestLimit = 8192;
inline constexpr std::uint64_t kManagedListLimit = 131072;
inline constexpr std::uint64_t kInventoryLimit = 393216;
inline constexpr std::uint64_t kPackageSizeLimit = 536870912;
inline constexpr std::uint64_t kInventoryTotalLimit = 2147483648ULL;
// What a complete package may unpack to: the same bound as the release's files on the
// incremental road, four times the package limit.
inline constexpr std::uint64_t kUnpackedSizeLimit = kInventoryTotalLimit;
// A plan of both lists' paths and one record per installed file.
inline constexpr std::uint64_t kJournalLimit = 1048576;
inline constexpr std::size_t kManagedPathLimit = 1024;
inline constexpr std::size_t kInventoryRecordLimit = 1024;
inline constexpr std::size_t kSafePathLengthLimit = 240;
inline constexpr std::size_t kVersionLengthLimit = 48;
inline constexpr std::size_t kNotesLengthLimit = 240;
inline constexpr std::size_t kUrlLengthLimit = 512;
inline constexpr std::size_t kArchiveOutputLimit = 262144;
inline constexpr std::size_t kArchiveListingEntryLimit = 2048;
inline constexpr std::size_t kTransferBufferSize = 65536;

// HTTPS time-outs in milliseconds.
inline constexpr std::uint32_t kResolveTimeoutMs = 2500;
inline constexpr std::uint32_t kConnectTimeoutMs = 2500;
inline constexpr std::uint32_t kSendTimeoutMs = 3000;
inline constexpr std::uint32_t kReceiveTimeoutMs = 5000;
// Bounds that a host sending a byte now and then cannot stretch. The manifest and the file
// inventory must arrive whole in a time: 8 KiB and 384 KiB at the lowest rate below take 2 s
// and 96 s, beside up to 5 s to connect and 5 s to the first byte. Packages and changed files,
// of any size up to 512 MiB, must keep up the lowest rate over every window instead: 4 KiB/s
// (32 kbit/s) is half of what a throttled mobile link still carries (64 kbit/s), and a 30 s
// window rides out the pauses that the stall time-out lets pass.
inline constexpr std::uint32_t kManifestTransferMs = 30000;
inline constexpr std::uint32_t kInventoryTransferMs = 120000;
inline constexpr std::uint32_t kLowestRateBytesPerSecond = 4096;
inline constexpr std::uint32_t kLowestRateWindowMs = 30000;

// How long the updater waits for the running client to end.
inline constexpr std::uint32_t kParentWaitMs = 120000;

inline constexpr std::string_view kUserAgent = "OstravelAlphaUpdater/1.0";

}  // namespace halcyra::update
