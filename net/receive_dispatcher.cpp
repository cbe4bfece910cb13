#include "net/receive_dispatcher.h"

namespace halcyra {

// Stand-in, filled in later with the full dispatcher: it applies only the framing tests, the
// protocol-version end and the two login messages, so a client can connect and log in.
void NetworkClient::Impl::receiveMessages() {
    transport::Message batch[16];
    while (sockets && connection != transport::kInvalidConnection) {
        const int n = transport::receiveMessagesOnConnection(sockets, connection, batch, 16);
        if (n <= 0) return;
        for (int i = 0; i < n; ++i) {
            const std::span<const uint8_t> message = batch[i].data;
            ++messagesReceived;
            bytesReceived += message.size();
            if (connection == transport::kInvalidConnection) continue;  // released unread
            const FrameResult frame = checkReceivedFrame(message);
            if (frame.verdict == FrameVerdict::UpdateRequired) {
                endForUpdate();
            } else if (frame.verdict == FrameVerdict::Accept) {
                if (frame.type == MessageType::SessionHello) receiveSessionHello(message);
                if (frame.type == MessageType::LoginResult) receiveLoginResult(message);
            }
        }
    }
}

}  // namespace halcyra
