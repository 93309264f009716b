#include "link/StatusCommand.h"

#include "link/app/LinkState.h"
#include "platform/Files.h"
#include "platform/SingleInstance.h"

namespace {
// A state file is a few dozen short lines.
constexpr size_t kMaxStateFile = 64 * 1024;
}  // namespace

int RunStatusCommand(const std::filesystem::path& runtimeFolder, std::ostream& out) {
    const auto text = platform::UntrustedFile(runtimeFolder / kStateFileName).Read(kMaxStateFile);
    const auto state = text ? ReadStateFile(*text) : std::nullopt;
    // A file left by a link that was killed, or one that is not the lock holder's, tells
    // nothing about now.
    const auto holder = platform::SingleInstance::HolderOf(platform::kLinkInstanceLock);
    if (!state || !holder || *holder != state->header.pid) {
        out << "Tavorix: not running\n";
        return 3;
    }
    out << StatusText(*state);
    return 0;
}
