// The device passkey file, read at every start-up from the user's settings folder. An even first
// byte makes the rest the file itself; an odd one makes it the record inside, sealed under the
// test master key first, so the checks after the seal are searched too.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "net/login/pilot_name.h"
#include "net/wire/wire_fields.h"
#include "platform/protect/protect.h"
#include "shell/passkey_file.h"

using namespace halcyra;
using fuzzing::require;

namespace {

fuzzing::ScratchFolder* scratch = nullptr;
platform::ProtectKeyStore keys;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static fuzzing::ScratchFolder folder("passkey");
    scratch = &folder;
    keys.keyFolder = fuzzing::installPasskeyMasterKey(folder.path());
    keys.useKeyring = false;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::span<const uint8_t> rest(data + 1, size - 1);
    const std::filesystem::path file = scratch->path() / "device.passkey";
    if ((data[0] & 1) != 0) {
        std::vector<uint8_t> blob;
        require(platform::protectData(keys, rest, kPasskeyRecordContext, &blob));
        fuzzing::writeBytes(file, blob);
    } else {
        fuzzing::writeBytes(file, rest);
    }

    DevicePasskey passkey;
    passkey.pilotName = "EARLIER PILOT";
    passkey.passkey.fill(0x77);
    if (!loadDevicePasskey(file, &passkey, keys)) {
        // Whatever was held before is gone: a failed read never leaves an old or half record.
        require(passkey.pilotName.empty() && allZero(passkey.passkey));
        return 0;
    }
    // A record that loads names a pilot the login accepts and holds a key; saving it again
    // needs exactly that.
    require(passkey.pilotName.size() < kPasskeyNameFieldSize);
    require(checkPilotName(passkey.pilotName) == PilotNameOk);
    require(!allZero(passkey.passkey));
    return 0;
}
