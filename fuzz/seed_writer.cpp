// Writes the starting inputs of every fuzz target, one folder per target, at build time: valid
// files of each format as the tests build them, and a few near misses. Nothing here is checked
// in as bytes, so the seeds follow the formats when those change.
//   seed_writer <folder>

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "client/game_client.h"
#include "fuzz/fuzz_support.h"
#include "platform/protect/protect.h"
#include "platform/transport/secure_session.h"
#include "shell/passkey_file.h"
#include "shell/routing/module_hotkeys.h"
#include "shell/settings.h"
#include "tests/audio/wav_fixture.h"

namespace {

using namespace halcyra;
namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// One target's folder of seeds. Each instance starts from an empty folder and numbers its files
// from zero, so a second instance for the same root and target would delete what the first one
// wrote. The text and selector overloads build a byte vector and end in the plain byte form, the
// one place that writes a file.
class SeedFolder {
public:
    SeedFolder(const fs::path& root, const char* target) : folder_(root / target) {
        // Seeds of an earlier run go first; otherwise a run that writes fewer seeds would leave
        // old, higher-numbered ones among the new.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void add(const Bytes& bytes) {
        fuzzing::writeBytes(folder_ / ("seed-" + std::to_string(next_++)), bytes);
    }
    void add(const std::string& text) { add(Bytes(text.begin(), text.end())); }
    // The target's selector byte in front of the rest.
    void add(uint8_t selector, const Bytes& rest) {
        // The braces matter: they make one element holding the selector, where parentheses would
        // make that many zero bytes.
        Bytes bytes{selector};
        bytes.insert(bytes.end(), rest.begin(), rest.end());
        add(bytes);
    }
    void add(uint8_t selector, const std::string& rest) {
        add(selector, Bytes(rest.begin(), rest.end()));
    }

private:
    fs::path folder_;
    int next_ = 0;
};

// Runs one handshake in memory, so the hello and reply seeds belong together: the client starts
// against the server's public key, and the server answers that very hello. The public key must
// therefore be derived before the client starts.
void writeTransportSeeds(const fs::path& root) {
    using namespace transport;
    SeedFolder seeds(root, "transport");
    KeyPair server;
    server.secretKey.fill(0x5c);
    publicKeyOf(server.secretKey, &server.publicKey);
    ClientHandshake handshake;
    std::array<uint8_t, kClientHelloBytes> hello;
    startClientHandshake(server.publicKey, &handshake, &hello);
    SessionKeys keys;
    std::array<uint8_t, kServerHelloBytes> reply;
    answerClientHello(server, hello, &keys, &reply);
    wipeHandshake(&handshake);

    seeds.add(0, Bytes(hello.begin(), hello.end()));
    Bytes otherVersion(hello.begin(), hello.end());
    // A near miss: this hello differs from the valid one only in byte 1, which holds the next
    // protocol version.
    otherVersion[1] = transport::kProtocolVersion + 1;
    seeds.add(0, otherVersion);
    seeds.add(1, Bytes(reply.begin(), reply.end()));
    // Two zero-filled inputs for selector 2: one five bytes longer than both hellos together, the
    // other exactly that long with only its last byte set.
    seeds.add(2, Bytes(kClientHelloBytes + kServerHelloBytes + 5, 0));
    Bytes flipped(kClientHelloBytes + kServerHelloBytes, 0);
    flipped.back() = 1;
    seeds.add(2, flipped);
    // A session: reliable, unreliable out of order, a replay, a jump past the window, a close,
    // a damaged frame and raw bytes.
    seeds.add(3,
              Bytes{1,  1, 0, 3, 'a', 'b', 'c', 2, 5, 0,   0,   2,    3,  0,    1, 'x', 2, 5,    0,
                    0,  2, 0, 8, 0,   3,   7,   0, 2, 'b', 'y', 0x21, 9,  0,    1, 'z', 4, 0x80, 0,
                    12, 1, 2, 3, 4,   5,   6,   7, 8, 9,   10,  11,   12, 0x52, 1, 0,   0});
}

// Joins the manifest fields, ending each line, the last one too, with the given line end. The
// address starts with the downloads address that the manifest target passes to the parser, and the
// digest is 64 lower-case hex digits, as that target requires of an accepted manifest.
std::string manifestText(const std::string& lineEnd) {
    const std::vector<std::string> fields = {
        "ZEV-UPDATE/1",
        "release=229",
        "version=0.9.1 alpha",
        "protocol=139",
        "mandatory=1",
        "size=1048576",
        "sha256=" + std::string(64, 'a'),
        "url=" + std::string(fuzzing::kDownloadsAddress) + "ZEV-alpha-229.zip",
        "notes=Faster docking."};
    std::string text;
    for (const std::string& field : fields)
        text += field + lineEnd;
    return text;
}

// Runs of messages for the protocol target's receive dispatcher (selector 4): the own pilot and
// zone instance, then each message with its 16-bit length.
void writeProtocolSeeds(const fs::path& root) {
    SeedFolder seeds(root, "protocol");
    const auto u32 = [](Bytes& b, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    // Builds a zero-filled message whose length includes the 8-byte header. Bytes 5 and 7 stay
    // zero, the high halves of version and type. The fill step runs last, so it may also overwrite
    // the header, as the version mismatch below does.
    const auto message = [&](uint16_t type, size_t length, auto fill) {
        Bytes m(length, 0);
        m[0] = 'H', m[1] = 'C', m[2] = 'A', m[3] = 'R', m[4] = 139;
        m[6] = static_cast<uint8_t>(type);
        fill(m);
        return m;
    };
    // Overwrites four bytes in place, low byte first: 4242 is 0x1092 and becomes 92 10 00 00. The
    // offset plus four must stay within the message, since nothing here checks it.
    const auto at = [](Bytes& m, size_t offset, uint32_t v) {
        for (size_t i = 0; i < 4; ++i)
            m[offset + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    const std::vector<Bytes> messages = {
        message(37, 16, [&](Bytes& m) { at(m, 8, 1), m[12] = 40; }),
        message(7, 37,
                [&](Bytes& m) {
                    at(m, 8, 1), m[12] = 3, at(m, 13, 77), at(m, 17, 4242), at(m, 21, 500);
                }),
        message(38, 70,
                [&](Bytes& m) {
                    at(m, 8, 1), at(m, 12, 600), at(m, 16, 4242), at(m, 20, 77);
                    at(m, 20 + 28, 0x42c80000),
                        at(m, 20 + 36, 0x42c80000);  // 100.0 maximum shields, hull
                    // Offset 20 + 49 is 69, the last byte of this 70-byte message, so the length
                    // cannot shrink without moving these writes.
                    m[20 + 40] = 1, m[20 + 41] = 255, m[20 + 49] = 255;
                }),
        message(3, 28, [&](Bytes& m) { at(m, 8, 600), at(m, 12, 4242); }),
        message(58, 28, [&](Bytes& m) { at(m, 8, 1), at(m, 12, 5000), at(m, 20, 5000); }),
        message(2, 12, [&](Bytes& m) { at(m, 8, 1234); }),
    };
    Bytes run;
    // The dispatcher run takes these first eight bytes as own pilot id and zone instance. The
    // messages of types 7, 38 and 3 carry the same 4242, and the last message carries the same
    // 1234.
    u32(run, 1234);
    u32(run, 4242);
    for (const Bytes& m : messages) {
        // Low byte first, as the target reads it, and counting the header: the 70-byte message is
        // preceded by 46 00 in hex.
        run.push_back(static_cast<uint8_t>(m.size()));
        run.push_back(static_cast<uint8_t>(m.size() >> 8));
        run.insert(run.end(), m.begin(), m.end());
    }
    seeds.add(4, run);
    // The same run behind a message of another protocol version.
    Bytes mismatch(run.begin(), run.begin() + 8);
    const Bytes old = message(37, 16, [&](Bytes& m) { m[4] = 138; });
    // The length must equal the size of the old message, 16; otherwise the target would split
    // every following message at the wrong place.
    mismatch.push_back(16), mismatch.push_back(0);
    mismatch.insert(mismatch.end(), old.begin(), old.end());
    mismatch.insert(mismatch.end(), run.begin() + 8, run.end());
    seeds.add(4, mismatch);
}

void writeUpdateSeeds(const fs::path& root) {
    SeedFolder manifests(root, "manifest");
    manifests.add(manifestText("\n"));
    manifests.add(manifestText("\r\n"));
    // Cuts the text just before the notes field, so the manifest ends after the line end of its
    // address line.
    manifests.add(manifestText("\n").substr(0, manifestText("\n").find("notes=")));

    const std::string required = "ZEV_MANAGED_FILES.txt\nHalcyraArena\nZEVUpdater\n";
    SeedFolder lists(root, "managed_file_list");
    lists.add(required + "zev_release.txt\nassets/ships/hull_01.png\nassets/audio/laser.wav\n");
    // Mixes CRLF line ends, an empty line and CON.txt, whose stem is a reserved device name on
    // Windows.
    lists.add("ZEV_MANAGED_FILES.txt\r\nHalcyraArena\r\n\r\nZEVUpdater\r\nCON.txt\r\n");

    const auto record = [](const std::string& path, const std::string& size) {
        return std::string(64, 'd') + "\t" + size + "\t" + path + "\n";
    };
    const std::string records = record("ZEV_MANAGED_FILES.txt", "10") +
                                record("HalcyraArena", "2048") + record("ZEVUpdater", "1024") +
                                record("zev_release.txt", "4") + record("assets/a.png", "0");
    SeedFolder inventories(root, "file_inventory");
    // Selector 0 passes the text on as it is, so the header is written out here. Selector 1 makes
    // the target add the header itself, so the seeds after this one hold records only.
    inventories.add(0, fuzzing::inventoryHeader() + records);
    inventories.add(1, records);
    // Here "assets" is named as a file although the records before it already use it as the folder
    // of assets/a.png.
    inventories.add(1, records + record("assets", "1"));
    // 2147483648 is 2^31, one more than a signed 32-bit number can hold.
    inventories.add(1, records + record("big", "2147483648"));

    SeedFolder listings(root, "archive_listing");
    listings.add(required + "zev_release.txt\nassets/\nassets/ships/\nassets/ships/hull_01.png\n");
    // Near misses: two names that differ only in letter case, one folder with and without its
    // slash, and a path that climbs out of the root.
    listings.add("HalcyraArena\nhalcyraarena\nassets/\nassets\n../outside\n");
}

void writeShellSeeds(const fs::path& root) {
    SeedFolder settings(root, "settings");
    GameClient client;
    client.savedPilotName = "ACE PILOT";
    settings.add(formatSettings(client));
    settings.add(
        "player_name=  old pilot!\r\ncompanion_enabled=1\r\nsound_enabled=0\r\ncamera_zoom=0.72\r\n"
        "module_hotkeys_revision=2\r\nmodule_hotkeys=112,113,114,115,116,117,118,119,120,121,81,87,"
        "69\r\n");
    // 1e999 is beyond the range of a double, so the zoom is a number that cannot be represented,
    // beside a hotkey list in the current format.
    settings.add("camera_zoom=1e999\nmodule_hotkeys_revision=3\nmodule_hotkeys=" +
                 formatModuleHotkeys(client.moduleHotkeys) + "\n");

    SeedFolder hotkeys(root, "module_hotkeys");
    ModuleHotkeyTable table;
    defaultModuleHotkeys(&table);
    hotkeys.add(0, formatModuleHotkeys(table));
    // An accepted table holds 112 to 121 in its first ten slots, so only later slots can vary. The
    // next line combines the shift flag and the letter in one code.
    table.codes[12] = 'Y';
    table.codes[13] = kHotkeyShift | 'K';
    hotkeys.add(0, formatModuleHotkeys(table));
    hotkeys.add(1, std::string("112,113,114,115,116,117,118,119,120,121,81,87,69"));
    // Seventeen values in the older layout, starting with a negative number and the largest signed
    // 32-bit one.
    hotkeys.add(1, std::string("-1,2147483647,49,50,51,52,53,65,66,67,68,69,70,71,72,73,74"));

    // The passkey record: tag, NUL-ended pilot name in its field, 32-byte key.
    Bytes record = {'Z', 'E', 'V', 'P', 'A', 'S', 'S', '1'};
    const std::string name = "ACE PILOT";
    record.insert(record.end(), name.begin(), name.end());
    // Pads the name field with zeros to its fixed width, which also supplies the ending NUL. "ACE
    // PILOT" fills bytes 8 to 16, and the key must start at 8 + kPasskeyNameFieldSize. A name
    // longer than the field would be cut here.
    record.resize(8 + kPasskeyNameFieldSize, 0);
    for (int i = 0; i < 32; ++i)
        record.push_back(static_cast<uint8_t>(i * 7 + 1));
    SeedFolder passkeys(root, "passkey_file");
    // An odd selector makes the target seal the record itself, so it is stored in plain form.
    passkeys.add(1, record);
    Bytes unnamed = record;
    // Byte 8 is the first of the name, so a NUL there makes the name read as empty while the key
    // stays whole.
    unnamed[8] = 0;
    passkeys.add(1, unnamed);
    fuzzing::ScratchFolder scratch("seeds");
    platform::ProtectKeyStore keys;
    // The key file has to be in place before sealing, because with the keyring off the store looks
    // for it in this folder. The passkey target installs the same key, so it can open the blob. An
    // even selector then hands the blob over as the file itself.
    keys.keyFolder = fuzzing::installPasskeyMasterKey(scratch.path());
    keys.useKeyring = false;
    Bytes blob;
    if (platform::protectData(keys, record, kPasskeyRecordContext, &blob)) passkeys.add(0, blob);
}

void writeWavSeeds(const fs::path& root) {
    using namespace halcyra::testing;
    SeedFolder seeds(root, "wav");
    seeds.add(wavFile({}, {{"data", pcm16(4, 1000)}}));
    // The numbers follow the WAV format fields, where the frame size is channels times bits
    // divided by 8, here 2 * 16 / 8 = 4. The LIST chunk has an odd size, and RIFF pads chunks to
    // even length, so a reader must step over the pad byte to find the samples.
    seeds.add(wavFile({1, 2, 44100, 4, 16}, {{"LIST", Bytes(5, 'x')}, {"data", pcm16(6, -3)}}));
    seeds.add(wavFile({1, 1, 8000, 1, 8}, {{"data", Bytes(9, 0x80)}}));
    seeds.add(wavFile({1, 2, 48000, 6, 24}, {{"data", Bytes(12, 1)}, {"junk", Bytes(3, 0)}}));
    seeds.add(wavFile({3, 1, 22050, 4, 32}, {{"data", Bytes(8, 0)}}));
    seeds.add(wavFile({}, {{"data", pcm16(2, 5), 400}}));
    seeds.add(wavFile({}, {{"LIST", Bytes(4, 'x'), 1000}, {"data", pcm16(2, 5)}}));
}

// Encodes a patterned picture into memory with libpng and returns the file's bytes, or an empty
// vector when libpng reports an error. Palette pictures get four colours, so every 2-bit index is
// valid.
Bytes encodePng(int width, int height, int colorType, int bitDepth, int interlace,
                bool transparentIndex) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back to this point, so it must be set before the calls
    // below that can fail.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t length) {
            auto* bytes = static_cast<Bytes*>(png_get_io_ptr(p));
            bytes->insert(bytes->end(), data, data + length);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                 bitDepth, colorType, interlace, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_color palette[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
        png_set_PLTE(png, info, palette, 4);
        if (transparentIndex) {
            // One alpha entry covers index 0 only; the PNG format treats palette entries without
            // one as opaque.
            png_byte alpha[1] = {0};
            png_set_tRNS(png, info, alpha, 1, nullptr);
        }
    }
    png_write_info(png, info);
    const int channels = png_get_channels(png, info);
    // Rounds the row up to whole bytes: 9 pixels of one 1-bit channel give (9 + 7) / 8 = 2 bytes.
    const size_t rowBytes = (static_cast<size_t>(width) * channels * bitDepth + 7) / 8;
    Bytes row(rowBytes);
    const int passes = png_set_interlace_handling(png);
    // Adam7 takes seven passes, and libpng wants every full row again in each one, picking out the
    // pixels it needs. The pattern therefore depends only on column and row, never on the pass.
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < height; ++y) {
            for (size_t i = 0; i < rowBytes; ++i)
                row[i] = static_cast<uint8_t>((i * 37 + static_cast<size_t>(y) * 11) & 0xFF);
            png_write_row(png, row.data());
        }
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

void writePngSeeds(const fs::path& root) {
    SeedFolder seeds(root, "png");
    // The sizes are uneven on purpose of the mip chain: 5 by 3 halves to 2 by 1 and then 1 by 1,
    // each side rounded down but never below 1.
    seeds.add(encodePng(5, 3, PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_NONE, false));
    seeds.add(encodePng(1, 1, PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, false));
    seeds.add(encodePng(9, 4, PNG_COLOR_TYPE_GRAY, 1, PNG_INTERLACE_NONE, false));
    seeds.add(encodePng(4, 4, PNG_COLOR_TYPE_GRAY_ALPHA, 16, PNG_INTERLACE_NONE, false));
    seeds.add(encodePng(6, 2, PNG_COLOR_TYPE_PALETTE, 2, PNG_INTERLACE_NONE, true));
    seeds.add(encodePng(7, 7, PNG_COLOR_TYPE_RGB, 16, PNG_INTERLACE_ADAM7, false));
    Bytes cut = encodePng(8, 8, PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_NONE, false);
    // Half the file is dropped, so the picture ends without its closing chunk.
    cut.resize(cut.size() / 2);
    seeds.add(cut);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: seed_writer <folder>\n");
        return 2;
    }
    // The writers use separate folders below this root and clear only their own, so their order
    // does not matter and other content of the root stays.
    const fs::path root = argv[1];
    writeTransportSeeds(root);
    writeProtocolSeeds(root);
    writeUpdateSeeds(root);
    writeShellSeeds(root);
    writeWavSeeds(root);
    writePngSeeds(root);
    return 0;
}
