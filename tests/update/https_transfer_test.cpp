/*
 * Runs manifest fetches, file downloads and package copies, mostly against a real HTTPS server on
 * this machine, and compares the exact error texts, file sizes and digests. One server and one
 * folder serve the whole suite: a test puts files under the server's root or asks for a path such
 * as /length/8193 that needs no stored file, then checks what the transfer left in the folder.
 * Options come from the server, so that its own certificate authority and downloads address are
 * accepted. Files stay in place from test to test, so names must not clash where content matters.
 */
#include "update/https_transfer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/update/support/test_https_server.h"

namespace halcyra::update {
namespace {

using halcyra::testing::TemporaryFolder;
using halcyra::testing::TestHttpsServer;

// The SHA-256 of zero bytes, held as a literal so that the empty download is checked against a
// value this code did not compute.
constexpr const char* kEmptyDigest =
    "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

class HttpsTransfer : public ::testing::Test {
protected:
    // The folder has to exist before the server, which keeps its served files, certificates and
    // port file inside it. A failed start fails the suite here, before a test can use a server
    // without a port.
    static void SetUpTestSuite() {
        folder = std::make_unique<TemporaryFolder>();
        server = std::make_unique<TestHttpsServer>();
        ASSERT_TRUE(server->start(folder->path));
    }
    // The reverse order of the set-up: the server's destructor stops its process first, and only
    // then is the folder it works in removed.
    static void TearDownTestSuite() {
        server.reset();
        folder.reset();
    }
    // A manifest that parses: its url starts with the downloads address that server->options()
    // also carries, and that address holds a port known only once the server has started. The
    // digest of 64 'b's only has the right form, as no archive is fetched with it.
    std::string manifestBody() const {
        return "ZEV-UPDATE/1\nrelease=229\nversion=0.9.1\nprotocol=139\nmandatory=0\nsize=10\n"
               "sha256=" +
               std::string(64, 'b') + "\nurl=" + server->downloadsAddress() +
               "ZEV-alpha-229.zip\nnotes=\n";
    }
    static inline std::unique_ptr<TemporaryFolder> folder;
    static inline std::unique_ptr<TestHttpsServer> server;
};

TEST_F(HttpsTransfer, FetchesAndParsesTheManifest) {
    server->put("downloads/ZEV-alpha.manifest", manifestBody());
    Manifest manifest;
    std::string error;
    ASSERT_TRUE(fetchManifest(server->address("/downloads/ZEV-alpha.manifest"), manifest, error,
                              server->options()))
        << error;
    EXPECT_EQ(manifest.release, 229u);
    EXPECT_EQ(manifest.version, "0.9.1");
}

TEST_F(HttpsTransfer, ManifestFailures) {
    server->put("downloads/bad.manifest", "ZEV-UPDATE/1\nrelease=0\n");
    // Names a second authority from the server's state folder. The server's certificate is not
    // signed by it, so the TLS handshake must fail before any path is requested, and the case does
    // not depend on the file another test puts there.
    TransferOptions untrusted = server->options();
    untrusted.trustedAuthorityFile = (server->state / "other-ca.pem").string();
    struct Case {
        const char* name;
        std::string url;
        TransferOptions options;
        std::string error;
    };
    // The URL form is judged first, so the plain http case fails although a server does listen on
    // that port. A length of 8193 is one byte over the 8192 a manifest may have: when advertised
    // it is refused by its size, and when not advertised the excess is seen only while the body is
    // stored, hence the other message. The last row transfers well and fails in the parser, whose
    // own text must come through.
    const std::vector<Case> cases = {
        {"plain http", "http://localhost:" + std::to_string(server->port) + "/x", server->options(),
         "The update URL is not a valid HTTPS address."},
        {"no host", "https://", server->options(), "The update URL is not a valid HTTPS address."},
        {"redirect is not followed", server->address("/redirect"), server->options(),
         "The update host returned HTTP 302."},
        {"not found", server->address("/downloads/none.manifest"), server->options(),
         "The update host returned HTTP 404."},
        {"server error", server->address("/status/503"), server->options(),
         "The update host returned HTTP 503."},
        {"advertised length over the limit", server->address("/length/8193"), server->options(),
         "The update download is larger than the safety limit."},
        {"unadvertised length over the limit", server->address("/nolength/8193"), server->options(),
         "Unable to store the downloaded update."},
        {"body shorter than advertised", server->address("/short/100/50"), server->options(),
         "The HTTPS update download did not match its advertised size."},
        {"certificate of another authority", server->address("/downloads/ZEV-alpha.manifest"),
         untrusted, "The HTTPS update request failed (error 60)"},
        {"invalid manifest", server->address("/downloads/bad.manifest"), server->options(),
         "Manifest release is invalid."},
    };
    for (const Case& c : cases) {
        Manifest manifest;
        std::string error;
        EXPECT_FALSE(fetchManifest(c.url, manifest, error, c.options)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
}

// Covers a stall in a file download and one in a manifest fetch, which report different texts with
// the same error number.
TEST_F(HttpsTransfer, StalledServersAreAbandoned) {
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    EXPECT_FALSE(downloadHttpsFile(server->address("/stall"), folder->path / "stall.bin", 1000,
                                   DownloadBound::LowestRate, {}, error, server->options()));
    EXPECT_EQ(error, "The HTTPS update download ended unexpectedly (error 28)");
    error.clear();
    Manifest manifest;
    EXPECT_FALSE(
        fetchManifest(server->address("/stall-headers"), manifest, error, server->options()));
    EXPECT_EQ(error, "The HTTPS update request failed (error 28)");
    // One limit for both transfers together. With the one-second timeouts of the server's options
    // it leaves room for a slow machine, yet still fails if either transfer waits without end.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));
}

// A host that keeps a response alive with a few bytes now and then never stalls. The manifest
// and the file inventory must arrive whole in their time; packages and changed files may take
// as long as they need, but never fall below the lowest rate.
TEST_F(HttpsTransfer, HostsThatTrickleAreAbandonedAtTheirBound) {
    TransferOptions options = server->options();
    // Longer than any bound below, so that only the bound under test can end a transfer.
    options.receiveTimeoutMs = 3000;
    // Both times are 500 ms because the two late cases share one expected text that names this
    // figure.
    options.manifestTransferMs = 500;
    options.inventoryTransferMs = 500;
    // Rate and window work together: a transfer has to stay below 1000 bytes per second for a
    // whole 1000 ms before it is given up.
    options.lowestRateBytesPerSecond = 1000;
    options.lowestRateWindowMs = 1000;
    enum class Kind { Manifest, Inventory, Content };
    struct Case {
        const char* name;
        Kind kind;
        std::string path;  // /trickle/<bytes>/<bytes a piece>/<ms between pieces>
        std::string error;
    };
    const std::string late = "The HTTPS update transfer took longer than 500 ms.";
    // The first two send 200 bytes as 20 pieces 100 ms apart, about 2 s against a bound of 500 ms.
    // The slow package gets 50 bytes each 100 ms, which is 500 bytes per second. The last gets
    // 1000 bytes each 50 ms, so 20000 bytes take about 1 s: past both 500 ms times, but at twenty
    // times the lowest rate, so it must succeed.
    const std::vector<Case> cases = {
        {"manifest of 2 s", Kind::Manifest, "/trickle/200/10/100", late},
        {"inventory of 2 s", Kind::Inventory, "/trickle/200/10/100", late},
        {"package at half the lowest rate", Kind::Content, "/trickle/3000/50/100",
         "The HTTPS update download was slower than 1000 bytes per second for 1 second."},
        {"package well above the lowest rate, longer than either time", Kind::Content,
         "/trickle/20000/1000/50", ""},
    };
    for (const Case& c : cases) {
        std::string error;
        bool ok = false;
        // A manifest has its own call, which takes no bound argument; the other two kinds share
        // downloadHttpsFile and differ only in the bound passed.
        if (c.kind == Kind::Manifest) {
            Manifest manifest;
            ok = fetchManifest(server->address(c.path), manifest, error, options);
        } else {
            const DownloadBound bound = c.kind == Kind::Inventory ? DownloadBound::InventoryTime
                                                                  : DownloadBound::LowestRate;
            ok = downloadHttpsFile(server->address(c.path), folder->path / "trickled.bin", 100000,
                                   bound, {}, error, options);
        }
        // An empty expected text stands for success, so one column decides both the result and the
        // message.
        EXPECT_EQ(ok, c.error.empty()) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
}

TEST_F(HttpsTransfer, RefusedConnection) {
    TemporaryFolder other;
    // Starting a server and stopping it again yields a port that was really in use and now has no
    // listener, which a made-up number could not promise. It is declared after its folder so that
    // it is destroyed first.
    TestHttpsServer closed;
    ASSERT_TRUE(closed.start(other.path));
    const std::string url = closed.address("/x");
    platform::stopChild(closed.child);
    Manifest manifest;
    std::string error;
    EXPECT_FALSE(fetchManifest(url, manifest, error, server->options()));
    EXPECT_EQ(error, "Unable to connect to the update host (error 7)");
}

TEST_F(HttpsTransfer, DownloadsWithProgressAndStreamedDigest) {
    // The bytes run through all 256 values, zero and line ends included, so a text conversion or a
    // stop at a zero byte would show. For example i = 36 gives 252 and i = 37 gives 259, which
    // wraps to 3.
    std::string content(300000, '\0');
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 7);
    server->put("downloads/ZEV-big.zip", content);
    std::vector<std::pair<std::uint64_t, std::uint64_t>> reports;
    std::string error;
    std::string digest;
    const auto path = folder->path / "big.zip";
    // The limit equals the body's size, which is still allowed; the second download below lowers
    // it by one and must be refused.
    ASSERT_TRUE(downloadHttpsFile(
        server->address("/downloads/ZEV-big.zip"), path, content.size(), DownloadBound::LowestRate,
        [&](std::uint64_t received, std::uint64_t total) { reports.emplace_back(received, total); },
        error, server->options(), &digest))
        << error;
    EXPECT_EQ(std::filesystem::file_size(path), content.size());
    // Has to stop the test, since back() on an empty vector is undefined.
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().first, 300000u);
    EXPECT_EQ(reports.back().second, 300000u);
    std::string fileDigest;
    ASSERT_TRUE(sha256File(path, fileDigest, error));
    // The digest taken during the transfer must equal one from reading the finished file again, so
    // the bytes hashed are the bytes on disk.
    EXPECT_EQ(digest, fileDigest);

    error.clear();
    EXPECT_FALSE(downloadHttpsFile(server->address("/downloads/ZEV-big.zip"),
                                   folder->path / "limited.zip", content.size() - 1,
                                   DownloadBound::LowestRate, {}, error, server->options()));
    EXPECT_EQ(error, "The update download is larger than the safety limit.");
    // A refused download must not leave a partial file that could be taken for a package.
    EXPECT_FALSE(std::filesystem::exists(folder->path / "limited.zip"));
}

// The digest is taken on a second thread in pieces of a MiB: a body that ends on a piece's
// border, one that ends inside one and an empty one each hash exactly the bytes written.
TEST_F(HttpsTransfer, StreamedDigestCoversEveryByteWhereverTheBodyEnds) {
    for (const std::size_t size :
         {std::size_t{0}, std::size_t{1} << 20, (std::size_t{5} << 20) + 3}) {
        std::string error;
        // Starts with a wrong value so that a download which never sets the digest fails, above
        // all for the empty body.
        std::string digest = "stale";
        const auto path = folder->path / ("body" + std::to_string(size));
        ASSERT_TRUE(downloadHttpsFile(server->address("/length/" + std::to_string(size)), path,
                                      size, DownloadBound::LowestRate, {}, error, server->options(),
                                      &digest))
            << size << ": " << error;
        EXPECT_EQ(std::filesystem::file_size(path), size);
        EXPECT_EQ(digest, sha256Hex(std::string(size, 'x'))) << size;
    }
}

// A local package is hashed in the pass that copies it, by the same pieces, and the copy holds
// those bytes whatever becomes of the package's own file afterwards.
TEST_F(HttpsTransfer, CopiedPackageDigestCoversEveryByte) {
    for (const std::size_t size :
         {std::size_t{0}, std::size_t{1} << 20, (std::size_t{5} << 20) + 3}) {
        std::string content(size, '\0');
        // The second term moves the pattern on by one each 4096 bytes, so neighbouring blocks
        // differ: i = 0 gives 0 and i = 4096 gives 1 once cut to a byte. Blocks of 4096 swapped
        // with a neighbour would change the digest.
        for (std::size_t i = 0; i < size; ++i)
            content[i] = static_cast<char>(i * 13 + i / 4096);
        const auto from = folder->path / ("package" + std::to_string(size));
        const auto to = folder->path / ("copied" + std::to_string(size));
        std::ofstream(from, std::ios::binary) << content;
        std::string digest;
        int code = 0;
        ASSERT_TRUE(copyHashing(from, to, digest, code)) << size << ": " << code;
        EXPECT_EQ(digest, sha256Hex(content)) << size;
        // Opening with in as well keeps the file from being truncated, so the 18 bytes overwrite
        // the start of the same file. A copy that shared storage with it, such as a hard link,
        // would change too.
        std::ofstream(from, std::ios::binary | std::ios::in) << "rewritten in place";
        std::ifstream copied(to, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copied), {}), content) << size;
    }
}

TEST_F(HttpsTransfer, EmptyDownloadAndUncreatableFile) {
    std::string error;
    const auto path = folder->path / "empty.bin";
    ASSERT_TRUE(downloadHttpsFile(server->address("/length/0"), path, 10, DownloadBound::LowestRate,
                                  {}, error, server->options()))
        << error;
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    std::string digest;
    ASSERT_TRUE(sha256File(path, digest, error));
    EXPECT_EQ(digest, kEmptyDigest);

    error.clear();
    // The parent folders do not exist, so the file cannot be created.
    EXPECT_FALSE(downloadHttpsFile(server->address("/length/5"), folder->path / "no/such/dir", 10,
                                   DownloadBound::LowestRate, {}, error, server->options()));
    EXPECT_EQ(error, "Unable to create the temporary update archive.");
    error.clear();
    EXPECT_FALSE(sha256File(folder->path / "missing", digest, error));
    EXPECT_EQ(error, "Unable to read the downloaded update archive.");
    // The digest still held the empty file's value from above, so this shows that a failed read
    // clears it rather than leaving an old digest to be believed.
    EXPECT_TRUE(digest.empty());
}

}  // namespace
}  // namespace halcyra::update
