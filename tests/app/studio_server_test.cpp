// The studio's server refuses what lacks the token or comes from elsewhere,
// answers malformed requests with an error and keeps serving.
#include <gtest/gtest.h>

#include <unistd.h>

#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "app/studio/studio_server.hpp"

namespace {

namespace net = boost::asio;
using tcp = net::ip::tcp;
using app::studio::CheckRequest;
using app::studio::RequestFacts;
using app::studio::Server;

TEST(StudioRequestCheck, TokenHostAndOriginDecide) {
    // Thirty-two characters, the length MakeToken gives, so a token one character short is a real
    // near miss.
    const std::string token = "0123456789abcdef0123456789abcdef";
    const std::string good = "/?token=" + token;
    struct Case {
        RequestFacts request;
        int status;
    };
    const Case cases[] = {
        {{good, "127.0.0.1:8000", "", "", false}, 0},
        {{good, "localhost:8000", "http://localhost:8000", "", false}, 0},
        {{"/main.js", "127.0.0.1:8000", "", "a=1; vtg_studio_8000=" + token, false}, 0},
        {{"/main.js", "127.0.0.1:8000", "", "vtg_studio_9000=" + token, false}, 403},
        {{"/", "127.0.0.1:8000", "", "", false}, 403},
        {{"/?token=", "127.0.0.1:8000", "", "", false}, 403},
        {{"/?token=" + token.substr(1), "127.0.0.1:8000", "", "", false}, 403},
        {{good, "", "", "", false}, 403},
        {{good, "evil.example:8000", "", "", false}, 403},
        {{good, "127.0.0.1:8001", "", "", false}, 403},
        {{good, "127.0.0.1:8000", "http://evil.example", "", false}, 403},
        {{good, "127.0.0.1:8000", "null", "", false}, 403},
        {{"/socket?token=" + token, "127.0.0.1:8000", "", "", true}, 403},
        {{"/socket?token=" + token, "127.0.0.1:8000", "http://127.0.0.1:8000", "", true}, 0},
        {{"*", "127.0.0.1:8000", "", "", false}, 400},
        {{"", "127.0.0.1:8000", "", "", false}, 400},
    };
    // On failure the target, host and origin are printed, since these are what tell the cases
    // apart.
    for (const Case& c : cases)
        EXPECT_EQ(CheckRequest(c.request, token, 8000), c.status)
            << c.request.target << " host " << c.request.host << " origin " << c.request.origin;
}

// Two calls in a row must differ, so each server gets its own token.
TEST(StudioRequestCheck, TokensAreLongAndFresh) {
    const std::string a = app::studio::MakeToken(), b = app::studio::MakeToken();
    EXPECT_EQ(a.size(), 32u); // 128 bits
    EXPECT_NE(a, b);
}

// Starts a real server on a free port over a temporary folder holding index.html and main.js.
// secret.js sits one level above the folder, so the path tests can show that escaping the folder
// never reaches it. Socket messages from clients are pushed into messages_ under mutex_, and
// arrived_ is signalled so a test can wait for them.
class StudioServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the folder name keeps test processes that run at the same time from
        // sharing files.
        folder_ = std::filesystem::temp_directory_path() /
                  ("vtg_studio_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        std::ofstream(folder_ / "index.html") << "<!doctype html><p>page</p>";
        std::ofstream(folder_ / "main.js") << "export {};";
        std::ofstream(folder_.parent_path() / "secret.js") << "secret";
        // Port 0 lets the system choose a free port; port() is read only after start() has bound
        // it.
        server_ = std::make_unique<Server>(
            Server::Options{0, folder_.string(), token_},
            [this](std::string message) {
                std::lock_guard<std::mutex> lock(mutex_);
                messages_.push_back(std::move(message));
                arrived_.notify_all();
            },
            nullptr);
        // start() reports success as an empty string and a failure as its text.
        ASSERT_EQ(server_->start(), "");
        port_ = std::to_string(server_->port());
    }
    void TearDown() override {
        // The server is stopped first, so it no longer serves files while they are removed.
        server_.reset();
        // The error_code overloads keep cleanup from throwing when a file is already gone.
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
        std::filesystem::remove(folder_.parent_path() / "secret.js", ec);
    }

    // Sends raw bytes and returns what came back until the server closed or
    // a whole response arrived.
    std::string Exchange(const std::string& bytes) {
        net::io_context io;
        tcp::socket socket(io);
        socket.connect(
            {net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(server_->port())});
        net::write(socket, net::buffer(bytes));
        boost::beast::flat_buffer buffer;
        boost::beast::http::response<boost::beast::http::string_body> response;
        boost::beast::error_code ec;
        // Any read error, whether the peer closed or the reply was unparsable, becomes "closed";
        // the malformed-input test accepts that in place of a 400.
        boost::beast::http::read(socket, buffer, response, ec);
        if (ec)
            return "closed";
        // The answer reads "status cookie|body", e.g. "200 vtg_studio_4312=…; Path=/;
        // HttpOnly|<!doctype…", so tests can check a prefix and search for the cookie.
        std::string out = std::to_string(response.result_int()) + " ";
        out += std::string(response[boost::beast::http::field::set_cookie]) + "|" + response.body();
        return out;
    }
    // Sends the server's own Host and closes after one reply; each header passed in extra must end
    // in CRLF.
    std::string Get(const std::string& target, const std::string& extra = "") {
        return Exchange("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + port_ + "\r\n" + extra +
                        "Connection: close\r\n\r\n");
    }

    // A fresh token for each test, shared by the server options and the requests.
    const std::string token_ = app::studio::MakeToken();
    std::filesystem::path folder_;
    std::unique_ptr<Server> server_;
    std::string port_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<std::string> messages_;
};

TEST_F(StudioServerTest, ServesThePageOnlyWithTheToken) {
    // The first visit carries the token in the query; the reply sets an HttpOnly cookie keyed by
    // the port. The next request then succeeds with that cookie alone.
    const std::string first = Get("/?token=" + token_);
    EXPECT_EQ(first.substr(0, 4), "200 ");
    EXPECT_NE(first.find("vtg_studio_" + port_ + "=" + token_ + "; Path=/; HttpOnly"),
              std::string::npos);
    EXPECT_NE(first.find("<p>page</p>"), std::string::npos);
    EXPECT_EQ(Get("/main.js", "Cookie: vtg_studio_" + port_ + "=" + token_ + "\r\n").substr(0, 4),
              "200 ");
    struct Case {
        std::string target, extra;
        std::string status;
    };
    // A good token does not make a bad path succeed. Going up a folder, plainly or
    // percent-encoded, a subfolder, a missing file and an unserved extension all give 404, and
    // none reaches secret.js.
    const Case cases[] = {
        {"/", "", "403"},
        {"/main.js", "", "403"},
        {"/?token=nope", "", "403"},
        {"/?token=" + token_, "Origin: http://evil.example\r\n", "403"},
        {"/../secret.js?token=" + token_, "", "404"},
        {"/%2e%2e/secret.js?token=" + token_, "", "404"},
        {"/sub/main.js?token=" + token_, "", "404"},
        {"/missing.js?token=" + token_, "", "404"},
        {"/main.exe?token=" + token_, "", "404"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Get(c.target, c.extra).substr(0, 3), c.status) << c.target;
    // Another host name (a page of some other site resolving to us) is refused.
    EXPECT_EQ(Exchange("GET /?token=" + token_ + " HTTP/1.1\r\nHost: evil.example:" + port_ +
                       "\r\nConnection: close\r\n\r\n")
                  .substr(0, 3),
              "403");
    // A valid POST is refused with 405, so only reads are served.
    EXPECT_EQ(Exchange("POST /?token=" + token_ + " HTTP/1.1\r\nHost: 127.0.0.1:" + port_ +
                       "\r\nContent-Length: 2\r\nConnection: close\r\n\r\nhi")
                  .substr(0, 3),
              "405");
}

// Each input must give 400 or a closed connection. The last Get proves the server still answers
// normally afterwards.
TEST_F(StudioServerTest, MalformedRequestsGetAnErrorAndTheServerGoesOn) {
    const std::string cases[] = {
        "NOT HTTP AT ALL\r\n\r\n",
        "GET / HTTP/9.9\r\n\r\n",
        "GET /?token=x HTTP/1.1\r\nHost: 127.0.0.1\r\n" + std::string(40000, 'X') + ": y\r\n\r\n",
        "GET / HTTP/1.1\r\nContent-Length: 99999999999\r\n\r\n",
        std::string("\0\0\0\xff\xfe", 5) + "\r\n\r\n",
    };
    for (const std::string& bytes : cases) {
        const std::string answer = Exchange(bytes);
        EXPECT_TRUE(answer.substr(0, 3) == "400" || answer == "closed") << answer;
    }
    EXPECT_EQ(Get("/?token=" + token_).substr(0, 3), "200");
}

TEST_F(StudioServerTest, TheSocketNeedsTokenAndOrigin) {
    namespace websocket = boost::beast::websocket;
    net::io_context io; // outlives every stream made on it
    // Returns whether the handshake worked, together with the stream, so a successful stream stays
    // open for the exchange below.
    auto handshake = [&](const std::string& target, const std::string& origin) {
        tcp::socket socket(io);
        socket.connect(
            {net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(server_->port())});
        // The stream is held in a unique_ptr so it can be moved out of the lambda in the pair.
        auto ws = std::make_unique<websocket::stream<tcp::socket>>(std::move(socket));
        // The decorator sets Origin only when one is given, so the first case sends no Origin at
        // all.
        ws->set_option(websocket::stream_base::decorator([&](websocket::request_type& r) {
            if (!origin.empty())
                r.set(boost::beast::http::field::origin, origin);
        }));
        boost::beast::error_code ec;
        ws->handshake("127.0.0.1:" + port_, target, ec);
        return std::make_pair(!ec, std::move(ws));
    };
    const std::string own = "http://127.0.0.1:" + port_;
    // Refused: no Origin, a foreign Origin, no token, and a path other than /socket.
    EXPECT_FALSE(handshake("/socket?token=" + token_, "").first);
    EXPECT_FALSE(handshake("/socket?token=" + token_, "http://evil.example").first);
    EXPECT_FALSE(handshake("/socket", own).first);
    EXPECT_FALSE(handshake("/other?token=" + token_, own).first);

    auto [ok, ws] = handshake("/socket?token=" + token_, own);
    ASSERT_TRUE(ok);
    // A text frame from the client reaches the server's message callback; the wait gives up after
    // five seconds instead of hanging.
    ws->write(net::buffer(std::string("{\"t\":\"hello\"}")));
    {
        std::unique_lock<std::mutex> lock(mutex_);
        ASSERT_TRUE(
            arrived_.wait_for(lock, std::chrono::seconds(5), [&] { return !messages_.empty(); }));
        EXPECT_EQ(messages_.front(), "{\"t\":\"hello\"}");
    }
    // send() pushes to the connected client; read blocks until the frame arrives.
    server_->send("{\"t\":\"state\"}");
    boost::beast::flat_buffer buffer;
    ws->read(buffer);
    EXPECT_EQ(boost::beast::buffers_to_string(buffer.data()), "{\"t\":\"state\"}");
}

} // namespace
