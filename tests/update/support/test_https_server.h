/*
 * Starts a Python HTTPS server as a child process, waits until it reports its port, and gives
 * tests the addresses and options to reach it. The test and the server share two folders: put
 * writes files that the server serves, while the server leaves its port, certificates and log for
 * the test to read. Addresses and options hold the port, so start must have succeeded before they
 * are used.
 */
#pragma once
// A real HTTPS server on loopback for the update tests, with a certificate authority of its own
// that the tests trust through TransferOptions, never by turning verification off.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/files/files.h"
#include "platform/process/process.h"
#include "update/https_transfer.h"

namespace halcyra::testing {

struct TestHttpsServer {
    std::filesystem::path root;   // files served under "/"
    std::filesystem::path state;  // certificates, port, request log
    platform::ChildProcess child;
    // Zero until start has read the real port.
    int port = 0;

    bool start(const std::filesystem::path& folder) {
        root = folder / "www";
        state = folder / "server";
        std::filesystem::create_directories(root);
        std::filesystem::create_directories(state);
        // Both folders must exist by now, as the child gets their paths and its output goes to a
        // file in one of them.
        int code = 0;
        const std::string script =
            std::string(HALCYRA_TESTS_DIR) + "/update/support/https_server.py";
        if (!platform::startChild("/usr/bin/python3",
                                  {"/usr/bin/python3", script, root.string(), state.string()},
                                  folder, state / "server.out", child, code))
            return false;
        // Waits up to 300 times 20 ms, about 6 s. The file is opened anew in each round, because a
        // stream that once failed to read would go on failing; a missing or empty file counts as
        // not ready yet.
        for (int i = 0; i < 300; ++i) {
            std::ifstream in(state / "port");
            if (in >> port && port > 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // Runs after a failed start as well, so a child that never reported its port does not outlive
    // the test.
    ~TestHttpsServer() { platform::stopChild(child); }

    std::string address(const std::string& path) const {
        return "https://localhost:" + std::to_string(port) + path;
    }
    std::string downloadsAddress() const { return address("/downloads/"); }

    // Returns a new object each time, so a test can change its options without affecting others.
    // The downloads address is the prefix that manifest archive URLs must have.
    update::TransferOptions options() const {
        update::TransferOptions options;
        options.resolveTimeoutMs = 1000;
        options.connectTimeoutMs = 1000;
        options.sendTimeoutMs = 1000;
        options.receiveTimeoutMs = 1000;
        options.trustedAuthorityFile = (state / "ca.pem").string();
        options.downloadsAddress = downloadsAddress();
        return options;
    }

    // The path must not begin with a slash, unlike the one for address: joining an absolute path
    // would replace root and write elsewhere.
    void put(const std::string& path, const std::string& bytes) const {
        const std::filesystem::path file = root / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }

    // Gives an empty string when there is no log file yet.
    std::string requestLog() const {
        std::ifstream in(state / "requests.log");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

// A fresh folder under the system temporary folder, removed with its contents at the end.
struct TemporaryFolder {
    std::filesystem::path path;
    TemporaryFolder() {
        int code = 0;
        platform::makePrivateTempFolder("halcyra-test-", path, code);
    }
    ~TemporaryFolder() {
        // Passing an error code makes a failed removal report through it and not throw, which
        // would end the program from within a destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

}  // namespace halcyra::testing
