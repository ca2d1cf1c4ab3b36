// The studio's web server (Boost.Beast): the page's files and its WebSocket,
// with every request checked for the token, Host and Origin first.
#include "app/studio/studio_server.hpp"

// Boost 1.74's asio uses std::exchange without including <utility>.
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <chrono>
#include <csignal>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <thread>
#include <vector>

namespace app::studio {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;

namespace {

// The largest request header and body, and the largest message of the page.
constexpr std::uint32_t kMaxHeader = 16 * 1024;
// Header and body limits bound what one HTTP request may make the server buffer; the message limit
// bounds one WebSocket message read from the page.
constexpr std::uint64_t kMaxBody = 64 * 1024;
constexpr std::size_t kMaxMessage = 1 << 20;

// Equal texts, in a time that does not tell how much of them matched.
bool SameSecret(const std::string& a, const std::string& b) {
    // An empty text never matches, so a request with no token in its query or cookie cannot pass
    // even if the expected token were empty; differing lengths return at once.
    if (a.size() != b.size() || a.empty())
        return false;
    // Every byte pair is XORed into one accumulator, so the loop runs the full length whatever the
    // first mismatch; "abc" against "abd" leaves diff at 7 and gives false.
    unsigned char diff = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// The port is part of the name, so studios on different ports keep separate cookies on the same
// loopback host.
std::string CookieName(int port) {
    return "vtg_studio_" + std::to_string(port);
}

// The value of cookie `name` in a Cookie header.
std::string CookieValue(const std::string& header, const std::string& name) {
    // Walks the header pair by pair at each ';', drops leading spaces and returns the first pair
    // starting with "name="; for "a=1; vtg_studio_8123=ff" and port 8123 it yields "ff", and ""
    // when no pair matches.
    std::size_t at = 0;
    while (at < header.size()) {
        std::size_t end = header.find(';', at);
        if (end == std::string::npos)
            end = header.size();
        std::string pair = header.substr(at, end - at);
        const std::size_t first = pair.find_first_not_of(' ');
        pair = first == std::string::npos ? "" : pair.substr(first);
        if (pair.rfind(name + "=", 0) == 0)
            return pair.substr(name.size() + 1);
        at = end + 1;
    }
    return {};
}

// The page file a request path names: one plain file name of the page's
// folder, or index.html for "/"; "" for anything else.
std::string PageFileName(const std::string& target) {
    // Only the part before any '?' counts; "/" alone maps to index.html.
    std::string path = target.substr(0, target.find('?'));
    if (path == "/")
        return "index.html";
    // Rejects "" and a lone "/"-less or one-character path before the slash is dropped.
    if (path.size() < 2 || path[0] != '/')
        return {};
    path = path.substr(1);
    const std::size_t dot = path.rfind('.');
    // A name without an extension, or one that is only an extension such as "/.js", names no file.
    if (dot == std::string::npos || dot == 0)
        return {};
    // Every character before the last dot must be a letter, digit, '_' or '-', so "/../x.js" and
    // "/a.b.js" are refused and no path can leave the page's folder.
    for (std::size_t i = 0; i < dot; ++i) {
        const char c = path[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-'))
            return {};
    }
    const std::string ext = path.substr(dot);
    // Only these five extensions are served; ContentType relies on that set.
    if (ext != ".html" && ext != ".js" && ext != ".css" && ext != ".svg" && ext != ".png")
        return {};
    return path;
}

std::string ContentType(const std::string& name) {
    // Called only with names from PageFileName, which always contain a dot; anything not matched
    // above is one of the five kinds and must be .png.
    const std::string ext = name.substr(name.rfind('.'));
    if (ext == ".html")
        return "text/html; charset=utf-8";
    if (ext == ".js")
        return "text/javascript; charset=utf-8";
    if (ext == ".css")
        return "text/css; charset=utf-8";
    if (ext == ".svg")
        return "image/svg+xml";
    return "image/png";
}

} // namespace

std::string MakeToken() {
    // Four 32-bit draws give eight hex digits each, so the token is always 32 characters; each
    // value is written low nibble first, so 0x1234abcd becomes "dcba4321".
    std::random_device source;
    static const char kHex[] = "0123456789abcdef";
    std::string token;
    for (int i = 0; i < 4; ++i) {
        std::uint32_t v = source();
        for (int k = 0; k < 8; ++k, v >>= 4)
            token += kHex[v & 15];
    }
    return token;
}

std::string QueryValue(const std::string& target, const std::string& name) {
    // Without a '?' there is no query; otherwise pairs split at '&' are tried in order and the
    // first with the "name=" prefix wins, its value taken as sent, without percent-decoding.
    const std::size_t q = target.find('?');
    if (q == std::string::npos)
        return {};
    std::size_t at = q + 1;
    // The bound is <= so an empty last pair after a trailing '&' is still looked at; the loop ends
    // once at passes the end.
    while (at <= target.size()) {
        std::size_t end = target.find('&', at);
        if (end == std::string::npos)
            end = target.size();
        const std::string pair = target.substr(at, end - at);
        if (pair.rfind(name + "=", 0) == 0)
            return pair.substr(name.size() + 1);
        at = end + 1;
    }
    return {};
}

// Returns 0 when the request may proceed, else the HTTP status to answer with: 400 for a target
// not starting with '/', 403 for a foreign Host, a foreign or missing Origin on a WebSocket, a
// foreign Origin on any request, or no matching token in either the query or the cookie.
int CheckRequest(const RequestFacts& r, const std::string& token, int port) {
    if (r.target.empty() || r.target[0] != '/')
        return 400;
    const std::string p = std::to_string(port);
    if (r.host != "127.0.0.1:" + p && r.host != "localhost:" + p)
        return 403;
    const bool ownOrigin =
        r.origin == "http://127.0.0.1:" + p || r.origin == "http://localhost:" + p;
    // A WebSocket upgrade must carry our own Origin; a plain request may omit Origin but, if it
    // sends one, it must be ours.
    if ((r.websocket || !r.origin.empty()) && !ownOrigin)
        return 403;
    if (!SameSecret(QueryValue(r.target, "token"), token) &&
        !SameSecret(CookieValue(r.cookie, CookieName(port)), token))
        return 403;
    return 0;
}

class PageSocket;

struct Server::State {
    Options options;
    std::function<void(std::string)> message;
    std::function<void()> interrupted;
    // The hint of 1 matches the single thread that runs this context, so every handler here runs
    // on that network thread.
    net::io_context io{1};
    tcp::acceptor acceptor{io};
    net::signal_set signals{io};
    // Weak pointers, so a closed page's socket is freed once its handlers finish; Server::send
    // prunes the expired ones.
    std::vector<std::weak_ptr<PageSocket>> sockets; // network thread only
    std::thread thread;
    int port = 0;

    void accept();
    void waitForSignal();
};

// One page's WebSocket: reads the page's messages, writes ours in order.
class PageSocket : public std::enable_shared_from_this<PageSocket> {
public:
    // The raw State pointer stays valid because the State is held by the Server and its thread is
    // joined before the State goes.
    PageSocket(tcp::socket socket, Server::State* state) : ws_(std::move(socket)), state_(state) {}

    void accept(http::request<http::string_body> request) {
        request_ = std::move(request);
        ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
        ws_.read_message_max(kMaxMessage);
        ws_.async_accept(request_, [self = shared_from_this()](beast::error_code ec) {
            if (ec)
                return;
            // The socket joins the broadcast list only once the handshake succeeded, so send never
            // writes to an unopened WebSocket.
            self->state_->sockets.push_back(self);
            self->read();
        });
    }

    void send(std::shared_ptr<const std::string> text) {
        queue_.push_back(std::move(text));
        // A queue of one means no write is in flight; otherwise the running write's handler picks
        // the new text up, keeping one async_write at a time and messages in order.
        if (queue_.size() == 1)
            write();
    }

private:
    void read() {
        // Each handler holds a shared pointer to the socket, so the read chain keeps it alive; an
        // error ends the chain and lets it go.
        ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec)
                return;
            // Only text messages reach the studio; binary ones are read and dropped. The callback
            // runs on the network thread.
            if (self->ws_.got_text())
                self->state_->message(beast::buffers_to_string(self->buffer_.data()));
            self->buffer_.consume(self->buffer_.size());
            self->read();
        });
    }
    void write() {
        ws_.text(true);
        ws_.async_write(net::buffer(*queue_.front()),
                        [self = shared_from_this()](beast::error_code ec, std::size_t) {
                            // After a failed write every queued text is dropped; a later send
                            // finds the queue empty and starts writing again.
                            if (ec) {
                                self->queue_.clear();
                                return;
                            }
                            self->queue_.pop_front();
                            if (!self->queue_.empty())
                                self->write();
                        });
    }

    websocket::stream<beast::tcp_stream> ws_;
    Server::State* state_;
    http::request<http::string_body> request_;
    beast::flat_buffer buffer_;
    std::deque<std::shared_ptr<const std::string>> queue_;
};

// One HTTP connection: requests answered in turn until it closes or
// becomes a WebSocket.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    HttpSession(tcp::socket socket, Server::State* state)
        : stream_(std::move(socket)), state_(state) {}

    void read() {
        // A parser serves one message, so each request gets a fresh one carrying the limits and a
        // 30-second deadline.
        parser_.emplace();
        parser_->header_limit(kMaxHeader);
        parser_->body_limit(kMaxBody);
        stream_.expires_after(std::chrono::seconds(30));
        http::async_read(
            stream_, buffer_, *parser_,
            [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onRead(ec); });
    }

private:
    void onRead(beast::error_code ec) {
        // A closed, stopped or idle connection is just shut without an answer.
        if (ec == http::error::end_of_stream || ec == net::error::operation_aborted ||
            ec == beast::error::timeout)
            return close();
        if (ec) {
            // A request that does not parse gets its answer, then the line closes.
            if (ec.category() == make_error_code(http::error::bad_target).category())
                return reply(400, "bad request\n", "text/plain; charset=utf-8", false);
            return close();
        }
        http::request<http::string_body> request = parser_->release();
        RequestFacts facts;
        facts.target = std::string(request.target());
        facts.host = std::string(request[http::field::host]);
        facts.origin = std::string(request[http::field::origin]);
        facts.cookie = std::string(request[http::field::cookie]);
        facts.websocket = websocket::is_upgrade(request);
        // Every request, including the WebSocket upgrade, passes the token, Host and Origin checks
        // before anything is served.
        if (const int status = CheckRequest(facts, state_->options.token, state_->port))
            return reply(status, status == 403 ? "forbidden\n" : "bad request\n",
                         "text/plain; charset=utf-8", false);
        if (facts.websocket) {
            if (facts.target.substr(0, facts.target.find('?')) != "/socket")
                return reply(404, "not found\n", "text/plain; charset=utf-8", false);
            // The WebSocket has its own timeouts, so the HTTP deadline is lifted before the socket
            // is handed over; this session then ends once nothing holds it.
            stream_.expires_never();
            std::make_shared<PageSocket>(stream_.release_socket(), state_)
                ->accept(std::move(request));
            return;
        }
        if (request.method() != http::verb::get)
            return reply(405, "only GET\n", "text/plain; charset=utf-8", false);
        const std::string name = PageFileName(facts.target);
        std::error_code fec;
        const std::filesystem::path file = std::filesystem::path(state_->options.pageFolder) / name;
        std::string body;
        // An unknown name or a file that is not a regular file yields the same 404 as a failed
        // read.
        if (!name.empty() && std::filesystem::is_regular_file(file, fec)) {
            std::ifstream in(file, std::ios::binary);
            body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            if (!in.bad()) {
                // The page's first answer leaves the token in a cookie, for the
                // module files its imports load without the query.
                const bool first =
                    name == "index.html" && !QueryValue(facts.target, "token").empty();
                return reply(200, std::move(body), ContentType(name), request.keep_alive(), first);
            }
        }
        return reply(404, "not found\n", "text/plain; charset=utf-8", false);
    }

    void reply(int status, std::string body, const std::string& type, bool keepAlive,
               bool setCookie = false) {
        // The response lives in a shared pointer held by the write handler, because async_write
        // needs it until it completes; 11 selects HTTP/1.1.
        auto response = std::make_shared<http::response<http::string_body>>(
            static_cast<http::status>(status), 11);
        response->set(http::field::server, "vertigon-studio");
        response->set(http::field::content_type, type);
        response->set(http::field::cache_control, "no-store");
        response->set("X-Content-Type-Options", "nosniff");
        // The policy lets the page load only its own files and open WebSockets only to this
        // server's port.
        response->set("Content-Security-Policy",
                      "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; "
                      "img-src 'self' data: blob:; connect-src 'self' ws://127.0.0.1:" +
                          std::to_string(state_->port) + " ws://localhost:" +
                          std::to_string(state_->port) + "; frame-ancestors 'none'");
        if (setCookie)
            response->set(http::field::set_cookie, CookieName(state_->port) + "=" +
                                                       state_->options.token +
                                                       "; Path=/; HttpOnly; SameSite=Strict");
        response->keep_alive(keepAlive);
        response->body() = std::move(body);
        response->prepare_payload();
        http::async_write(stream_, *response,
                          [self = shared_from_this(), response](beast::error_code ec, std::size_t) {
                              // A write error or a response without keep-alive ends the
                              // connection; otherwise the next request is read on the same
                              // connection.
                              if (ec || !response->keep_alive())
                                  return self->close();
                              self->read();
                          });
    }

    void close() {
        beast::error_code ec;
        // Only the sending half is shut; the socket itself closes when the session is freed.
        stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
    }

    beast::tcp_stream stream_;
    Server::State* state_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
};

void Server::State::accept() {
    acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
        // Aborted means the context is stopping, so accepting ends; any other error drops that one
        // connection and accepting goes on.
        if (ec == net::error::operation_aborted)
            return;
        if (!ec)
            std::make_shared<HttpSession>(std::move(socket), this)->read();
        accept();
    });
}

void Server::State::waitForSignal() {
    // The wait is rearmed after every signal, so each Ctrl+C reaches the studio, which counts
    // them.
    signals.async_wait([this](beast::error_code ec, int) {
        if (ec)
            return;
        interrupted();
        waitForSignal();
    });
}

// The State sits behind a shared pointer so its address, handed to sessions and sockets as a raw
// pointer, never moves.
Server::Server(Options options, std::function<void(std::string)> message,
               std::function<void()> interrupted)
    : state_(std::make_shared<State>()) {
    state_->options = std::move(options);
    state_->message = std::move(message);
    state_->interrupted = std::move(interrupted);
}

Server::~Server() {
    // Joining the network thread here keeps handlers from running after the State is gone.
    stop();
}

std::string Server::start() {
    State& s = *state_;
    beast::error_code ec;
    // Listens on loopback only; port 0 lets the system pick one, read back below.
    const tcp::endpoint at(net::ip::make_address_v4("127.0.0.1"),
                           static_cast<unsigned short>(s.options.port));
    s.acceptor.open(at.protocol(), ec);
    if (!ec)
        s.acceptor.set_option(net::socket_base::reuse_address(true), ec);
    if (!ec)
        s.acceptor.bind(at, ec);
    if (!ec)
        s.acceptor.listen(net::socket_base::max_listen_connections, ec);
    if (ec)
        return "cannot listen on 127.0.0.1:" + std::to_string(s.options.port) + ": " + ec.message();
    s.port = s.acceptor.local_endpoint().port();
    // Signals are caught only when an interrupt callback was given.
    if (s.interrupted) {
        s.signals.add(SIGINT, ec);
        s.signals.add(SIGTERM, ec);
        s.waitForSignal();
    }
    s.accept();
    s.thread = std::thread([&s] { s.io.run(); });
    return {};
}

int Server::port() const {
    return state_->port;
}

// Callable from any thread: the text is shared by all pages and the broadcast runs on the network
// thread, which alone touches the socket list.
void Server::send(std::string text) {
    auto shared = std::make_shared<const std::string>(std::move(text));
    State* s = state_.get();
    net::post(s->io, [s, shared] {
        std::vector<std::weak_ptr<PageSocket>> alive;
        for (auto& weak : s->sockets)
            if (auto socket = weak.lock()) {
                socket->send(shared);
                alive.push_back(weak);
            }
        s->sockets = std::move(alive);
    });
}

void Server::stop() {
    State& s = *state_;
    // A second call, such as the destructor's after an explicit stop, finds the thread already
    // joined and does nothing.
    if (!s.thread.joinable())
        return;
    // Stopping the context abandons pending handlers, so queued texts not yet written are lost.
    s.io.stop();
    s.thread.join();
}

} // namespace app::studio
