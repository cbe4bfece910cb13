/*
 * Turns the values behind the status displays into words, a link colour and finished lines of
 * text. The text makers write into a string the caller owns, so one kept string can be refilled
 * whenever its value changes. Ping and loss go through pingLossOf first, which folds unmeasured
 * readings into -1 that pingLossText then recognises.
 */
#include "hud/status/status_texts.h"

#include <algorithm>

#include "hud/status/status_look.h"
#include "rules/number_format.h"

namespace halcyra {
std::string_view uplinkWord(bool online) {
    return online ? "UPLINK ONLINE" : "UPLINK OFFLINE";
}

// Offline outranks the level, so a stale healthy level cannot colour a lost link green. Negative
// levels end in the interrupted colour too.
Color linkColour(bool snapshotOnline, int32_t qualityLevel) {
    if (!snapshotOnline) return status_look::kLinkInterrupted;
    if (qualityLevel == 0) return status_look::kLinkHealthy;
    if (qualityLevel == 1) return status_look::kLinkDegraded;
    return status_look::kLinkInterrupted;
}

void presenceCountText(bool presenceKnown, uint32_t pilotsOnline, std::string* out) {
    out->clear();
    if (!presenceKnown) {
        out->append("PRESENCE UNAVAILABLE");
        return;
    }
    appendDecimal(pilotsOnline, out);
    out->append(pilotsOnline == 1 ? " PILOT ONLINE" : " PILOTS ONLINE");
}

PingLoss pingLossOf(int32_t pingMs, float lossLocalPercent, float lossRemotePercent) {
    // A loss that is not a number counts as not measured.
    const float local = lossLocalPercent >= 0.0f ? lossLocalPercent : -1.0f;
    const float remote = lossRemotePercent >= 0.0f ? lossRemotePercent : -1.0f;
    // With -1 for unmeasured, the maximum picks the measured side: -1 and 0.5 give 0.5, and only
    // two unmeasured sides give -1.
    return {pingMs < 0 ? -1 : pingMs, std::max(local, remote)};
}

void pingLossText(const PingLoss& figures, std::string* out) {
    out->clear();
    out->append("PING ");
    if (figures.pingMs < 0) {
        out->append(kNotANumberText);
    } else {
        appendDecimal(static_cast<uint64_t>(figures.pingMs), out);
        out->append(" ms");
    }
    out->append(" \xC2\xB7 LOSS ");
    if (figures.lossPercent < 0.0f) {
        out->append(kNotANumberText);
        return;
    }
    thread_local std::string loss;  // keeps its capacity for the next change
    formatNumber(figures.lossPercent, 1, &loss);
    out->append(loss).append("%");
}

void burstBalanceText(uint64_t balance, std::string* out) {
    formatThousands(balance, out);
    out->append(" BURST");
}

void serverRestartText(uint16_t seconds, std::string* out) {
    out->clear();
    // Zero leaves the cleared string empty, so no "0 SECONDS" is ever written.
    if (seconds == 0) return;
    out->append("SERVER RESTART IN ");
    appendDecimal(seconds, out);
    out->append(" SECONDS  -  DOCK NOW");
}

}  // namespace halcyra
