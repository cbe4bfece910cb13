#pragma once
// The game-server client: a facade over a private Impl that owns the connection, the connection
// and login state, the request counters and all replicated server state.
#include <memory>
#include <string_view>

namespace halcyra {

class NetworkClient {
public:
    NetworkClient();
    ~NetworkClient();
    NetworkClient(const NetworkClient&) = delete;
    NetworkClient& operator=(const NetworkClient&) = delete;

    // Ends the connection for good; safe to call when networking never started, and twice.
    void shutdown();

    bool isOnline() const;
    std::string_view pilotName() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace halcyra
