// studio_server.hpp - the studio's web server: the page's files over HTTP and
// one WebSocket to the page, on 127.0.0.1 only, every request bearing the
// session's token. Network I/O runs on a thread of its own; what the page
// sends is handed over through a callback, never touching the host.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace app::studio {

// A random token of 128 bits as 32 hex digits (std::random_device, which
// reads the kernel's random source).
std::string MakeToken();

// What a request must show to be served, tested before anything else.
struct RequestFacts {
    std::string target; // "/path?query"
    std::string host;   // the Host header ("" when absent)
    std::string origin; // the Origin header ("" when absent)
    std::string cookie; // the Cookie header ("" when absent)
    bool websocket = false;
};
// The HTTP status a request is refused with (400, 403, 404), or 0 when it
// may be served. The token comes in the query ("token=") or the cookie the
// page got with its first answer; Host must name this server, Origin (which
// a WebSocket must send) this server's page.
int CheckRequest(const RequestFacts& request, const std::string& token, int port);
// The value of `name` in a query ("a=1&token=x"), "" when absent.
std::string QueryValue(const std::string& target, const std::string& name);

class Server {
public:
    struct Options {
        int port = 0;           // 0: a free port
        std::string pageFolder; // the page's files
        std::string token;
    };
    // `message` gets each text the page sends and `interrupted` each Ctrl+C;
    // both are called on the network thread.
    Server(Options options, std::function<void(std::string)> message,
           std::function<void()> interrupted);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Listens and starts the network thread; "" on success, else the reason.
    std::string start();
    int port() const;
    // Sends a text to every open page (any thread).
    void send(std::string text);
    // Closes everything and joins the network thread.
    void stop();

    struct State; // the network thread's own

private:
    std::shared_ptr<State> state_;
};

} // namespace app::studio
